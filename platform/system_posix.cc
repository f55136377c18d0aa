// POSIX: data is kept where the XDG base directories keep a user's and the system's data, the code
// page comes from the locale variables, and messages go to standard error.
#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/messages.h"
#include "platform/system.h"

// PHRASETOOLS_DATA_FROM_BIN: the data directory as seen from the programs' own ("../share").
// PHRASETOOLS_TABLE_DIR: a directory searched before that one beside the programs, or "" for none.
#if !defined(PHRASETOOLS_DATA_FROM_BIN) || !defined(PHRASETOOLS_TABLE_DIR)
#error "PHRASETOOLS_DATA_FROM_BIN and PHRASETOOLS_TABLE_DIR must be defined"
#endif

const char PLATFORM_PATH_SEPARATOR = '/';
const bool PLATFORM_HAS_ICONV = true;
const bool PLATFORM_MARKS_BYTES = false;
const char PLATFORM_CODE_PAGE_ADVICE[] =
    "name the code page with --code-page (GBK, say), or choose a double-byte one in the locale, "
    "for example LC_ALL=zh_CN.GBK";

namespace {

const char* set_variable(const char* name) {
    const char* value = getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// The first of the variables that is set and not empty, as the C library resolves a locale;
// nullptr when none is.
const char* locale_variable() {
    static const char* const NAMES[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* name : NAMES) {
        if (set_variable(name) != nullptr) {
            return name;
        }
    }
    return nullptr;
}

const char* locale_value() {
    const char* name = locale_variable();
    return name != nullptr ? getenv(name) : nullptr;
}

FileIdentity identity_of_status(const struct stat& status) {
    FileKind kind = S_ISREG(status.st_mode)   ? FILE_REGULAR
                    : S_ISDIR(status.st_mode) ? FILE_DIRECTORY
                                              : FILE_OTHER;
    return {kind, static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

// The user's own data directory: XDG_DATA_HOME when it is an absolute path (a relative one counts
// as unset under the XDG conventions), otherwise ~/.local/share. Without a home there is none.
bool data_home(DataPlace* place) {
    const char* value = getenv("XDG_DATA_HOME");
    const char* advice = "where it is looked for first";
    if (value != nullptr && value[0] == '/') {
        *place = {value, static_cast<uint32_t>(strlen(value)), "/phrasetools", "XDG_DATA_HOME",
                  advice};
        return true;
    }
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        return false;
    }
    const char* origin = value == nullptr   ? "XDG_DATA_HOME unset, so ~/.local/share"
                         : value[0] == '\0' ? "XDG_DATA_HOME empty, so ~/.local/share"
                                            : "XDG_DATA_HOME not absolute, so ~/.local/share";
    *place = {home, static_cast<uint32_t>(strlen(home)), "/.local/share/phrasetools", origin,
              advice};
    return true;
}

// The system's data directories: XDG_DATA_DIRS, or its default; *origin tells which.
const char* data_dirs(const char** origin) {
    const char* value = getenv("XDG_DATA_DIRS");
    if (value != nullptr && value[0] != '\0') {
        *origin = "XDG_DATA_DIRS";
        return value;
    }
    *origin = value == nullptr ? "XDG_DATA_DIRS unset, so its default"
                               : "XDG_DATA_DIRS empty, so its default";
    return "/usr/local/share:/usr/share";
}

// The next absolute directory of the list at walk->rest; walk->rest is nullptr after the last.
// Empty and relative entries name no data directory under the XDG conventions: passed over.
bool next_data_dir(DataPlaceWalk* walk, DataPlace* place) {
    const char* origin = nullptr;
    data_dirs(&origin);
    while (walk->rest != nullptr) {
        const char* start = walk->rest;
        const char* end = strchr(start, ':');
        walk->rest = end != nullptr ? end + 1 : nullptr;
        end = end != nullptr ? end : start + strlen(start);
        if (start[0] == '/') {
            *place = {start, static_cast<uint32_t>(end - start), "/phrasetools", origin, nullptr};
            return true;
        }
    }
    return false;
}

// Length of the directory part of path[0, length), without the separator; 0 for the root.
size_t parent_length(const char* path, size_t length) {
    while (length > 0 && path[length - 1] != '/') {
        --length;
    }
    while (length > 0 && path[length - 1] == '/') {
        --length;
    }
    return length;
}

// The data directory beside the running program's own directory, so that an unpacked archive
// or an install under any prefix finds its table without a rebuild; nullptr where the system
// does not tell where the program is (/proc/self/exe, with links resolved, is Linux's).
const char* find_data_beside_program(char* directory, size_t size) {
    ssize_t length = readlink("/proc/self/exe", directory, size);
    if (length <= 0 || static_cast<size_t>(length) >= size) {
        return nullptr;
    }
    size_t kept = parent_length(directory, static_cast<size_t>(length));
    const char* rest = PHRASETOOLS_DATA_FROM_BIN;
    while (rest[0] == '.' && rest[1] == '.' && (rest[2] == '/' || rest[2] == '\0')) {
        kept = parent_length(directory, kept);
        rest += rest[2] == '/' ? 3 : 2;
    }
    int written = snprintf(directory + kept, size - kept, "/%s%sphrasetools", rest,
                           rest[0] != '\0' ? "/" : "");
    return written > 0 && static_cast<size_t>(written) < size - kept ? directory : nullptr;
}

// Found once: every walk of the places hands out the same directory.
const char* data_beside_program() {
    static char directory[PLATFORM_PATH_BYTES];
    static bool looked = false;
    static const char* found = nullptr;
    if (!looked) {
        looked = true;
        found = find_data_beside_program(directory, sizeof directory);
    }
    return found;
}

enum PlaceStep : uint32_t {
    STEP_DATA_HOME,
    STEP_DATA_DIRS_BEGIN,
    STEP_DATA_DIRS,
    STEP_TABLE_DIR,
    STEP_BESIDE,
    STEP_END
};

// The place of a step that names one directory, when there is one.
bool single_place(uint32_t step, DataPlace* place) {
    if (step == STEP_DATA_HOME) {
        return data_home(place);
    }
    if (step == STEP_TABLE_DIR) {
        *place = {PHRASETOOLS_TABLE_DIR, sizeof PHRASETOOLS_TABLE_DIR - 1, "",
                  "chosen when the programs were built", nullptr};
        return PHRASETOOLS_TABLE_DIR[0] != '\0';
    }
    const char* beside = data_beside_program();
    *place = {beside, beside != nullptr ? static_cast<uint32_t>(strlen(beside)) : 0, "",
              "beside the program", nullptr};
    return beside != nullptr;
}

// Adds the bytes of added to text (of size bytes, *length of them taken), as far as they fit.
void add_text(char* text, size_t size, size_t* length, const char* added) {
    for (; *added != '\0' && *length + 1 < size; ++added) {
        text[(*length)++] = *added;
    }
    text[*length] = '\0';
}

// Adds a path between single quotes, in which a shell expands nothing ($, `, \, ! and blanks
// included): a quote inside is written '\'' (the quoted text ended, a quote escaped, the quoted
// text begun again). A path that begins with "-" gets "./" before it, or a command would take it
// for an option.
void add_quoted(char* text, size_t size, size_t* length, const char* path) {
    add_text(text, size, length, path[0] == '-' ? "'./" : "'");
    for (const char* at = path; *at != '\0'; ++at) {
        char byte[2] = {*at, '\0'};
        add_text(text, size, length, *at == '\'' ? "'\\''" : byte);
    }
    add_text(text, size, length, "'");
}

// Whether a shell takes name as it stands: letters, digits and . _ - / only.
bool plain_word(const char* name) {
    for (const char* at = name; *at != '\0'; ++at) {
        bool letter_or_digit =
            (*at >= 'a' && *at <= 'z') || (*at >= 'A' && *at <= 'Z') || (*at >= '0' && *at <= '9');
        if (!letter_or_digit && strchr("._-/", *at) == nullptr) {
            return false;
        }
    }
    return name[0] != '\0' && name[0] != '-';
}

}  // namespace

// A standard stream that the caller closed would hand its descriptor to the first file opened:
// the output would then receive the messages, or be read as the input. Each one closed is opened
// on /dev/null first.
void platform_start(int*, char***) {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
            if (opened != descriptor) {
                // /dev/null unusable, or a lower descriptor was open after all: stop rather than
                // write into a file that takes the stream's place.
                _exit(1);
            }
        }
    }
}

const char* platform_environment(const char* name) {
    return getenv(name);
}

SystemCodePage platform_system_code_page() {
    SystemCodePage system = {};
    system.locale = locale_value();
    return system;
}

bool platform_next_data_place(DataPlaceWalk* walk, DataPlace* place) {
    while (walk->step != STEP_END) {
        uint32_t step = walk->step;
        if (step == STEP_DATA_DIRS_BEGIN) {
            const char* origin = nullptr;
            walk->rest = data_dirs(&origin);
            walk->step = STEP_DATA_DIRS;
        } else if (step == STEP_DATA_DIRS) {
            if (next_data_dir(walk, place)) {
                return true;
            }
            walk->step = STEP_TABLE_DIR;
        } else {
            walk->step = step + 1;
            if (single_place(step, place)) {
                return true;
            }
        }
    }
    return false;
}

bool platform_cannot_look_for(const char* name) {
    struct stat status;
    return stat(name, &status) != 0 && errno == EACCES;
}

void platform_copy_command(const char* file_name, const char* directory, char* text, size_t size) {
    // A separator after the directory makes cp fail, rather than make a file of that name, should
    // the directory be missing after all.
    static char destination[PLATFORM_PATH_BYTES + 1];
    snprintf(destination, sizeof destination, "%s/", directory);
    size_t length = 0;
    add_text(text, size, &length, "mkdir -p ");
    add_quoted(text, size, &length, directory);
    add_text(text, size, &length, " && cp ");
    if (plain_word(file_name)) {
        add_text(text, size, &length, file_name);
    } else {
        add_quoted(text, size, &length, file_name);
    }
    add_text(text, size, &length, " ");
    add_quoted(text, size, &length, destination);
}

void platform_message_code_set(char* name, size_t size) {
    // The C library knows the locale's character set when the locale is installed; the programs
    // themselves keep the C locale, so that nothing else they do depends on it.
    if (setlocale(LC_CTYPE, "") != nullptr) {
        snprintf(name, size, "%s", nl_langinfo(CODESET));
        setlocale(LC_CTYPE, "C");
        return;
    }
    const char* value = locale_value();
    const char* dot = value != nullptr ? strchr(value, '.') : nullptr;
    snprintf(name, size, "%.*s", dot != nullptr ? static_cast<int>(strcspn(dot + 1, "@")) : 0,
             dot != nullptr ? dot + 1 : "");
}

void platform_use_code_page(uint32_t, bool) {}

void platform_write_error(const char* text, size_t length) {
    fwrite(text, 1, length, stderr);
}

void platform_write_answer(const char* text, size_t length) {
    fwrite(text, 1, length, stdout);
}

bool platform_write_output(const char* text, size_t length) {
    return fwrite(text, 1, length, stdout) == length;
}

void platform_manual_advice(const char* program, char* text, size_t size) {
    snprintf(text, size, "man %s, man 5 hanlex.tab", program);
}

void platform_report(const char* caption, const char* text) {
    tell("%s: %s\n", caption, text);
}

void platform_show_report(const char*, const char*) {}

void platform_code_page_setting(char* text, size_t size) {
    const char* name = locale_variable();
    if (name == nullptr) {
        snprintf(text, size, "none of LC_ALL, LC_CTYPE and LANG is set");
    } else {
        snprintf(text, size, "%s=%s", name, getenv(name));
    }
}

FILE* platform_open_file(const char* name, bool writing) {
    return fopen(name, writing ? "wb" : "rb");
}

FILE* platform_standard_stream(bool output) {
    return output ? stdout : stdin;
}

bool platform_is_help_option(const char* argument) {
    return strcmp(argument, "--help") == 0;
}

FileIdentity platform_identity_of_open_file(FILE* file) {
    struct stat status;
    if (fstat(fileno(file), &status) != 0) {
        return {FILE_OTHER, 0, 0};
    }
    return identity_of_status(status);
}

FileIdentity platform_identity_of_name(const char* name) {
    struct stat status;
    if (stat(name, &status) != 0) {
        return {FILE_MISSING, 0, 0};
    }
    return identity_of_status(status);
}
