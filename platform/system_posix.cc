// POSIX: the table is searched for where the XDG base directories keep a user's and the system's
// data, the code page comes from the locale variables, and messages go to standard error.
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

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
void add_data_home(TablePlaces* places) {
    const char* value = getenv("XDG_DATA_HOME");
    if (value != nullptr && value[0] == '/') {
        add_table_place(places, value, static_cast<uint32_t>(strlen(value)), "/phrasetools",
                        "XDG_DATA_HOME");
        return;
    }
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        return;
    }
    const char* origin = value == nullptr   ? "XDG_DATA_HOME unset, so ~/.local/share"
                         : value[0] == '\0' ? "XDG_DATA_HOME empty, so ~/.local/share"
                                            : "XDG_DATA_HOME not absolute, so ~/.local/share";
    add_table_place(places, home, static_cast<uint32_t>(strlen(home)), "/.local/share/phrasetools",
                    origin);
}

// The system's data directories: each absolute one of XDG_DATA_DIRS, or its default.
void add_data_dirs(TablePlaces* places) {
    const char* value = getenv("XDG_DATA_DIRS");
    const char* origin = "XDG_DATA_DIRS";
    if (value == nullptr || value[0] == '\0') {
        origin = value == nullptr ? "XDG_DATA_DIRS unset, so its default"
                                  : "XDG_DATA_DIRS empty, so its default";
        value = "/usr/local/share:/usr/share";
    }
    // Empty and relative entries name no data directory under the XDG conventions: passed over.
    for (const char* start = value;;) {
        const char* end = strchr(start, ':');
        end = end != nullptr ? end : start + strlen(start);
        if (start[0] == '/') {
            add_table_place(places, start, static_cast<uint32_t>(end - start), "/phrasetools",
                            origin);
        }
        if (end[0] == '\0') {
            return;
        }
        start = end + 1;
    }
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
const char* data_beside_program() {
    static char directory[PLATFORM_PATH_BYTES];
    ssize_t length = readlink("/proc/self/exe", directory, sizeof directory);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof directory) {
        return nullptr;
    }
    size_t kept = parent_length(directory, static_cast<size_t>(length));
    const char* rest = PHRASETOOLS_DATA_FROM_BIN;
    while (rest[0] == '.' && rest[1] == '.' && (rest[2] == '/' || rest[2] == '\0')) {
        kept = parent_length(directory, kept);
        rest += rest[2] == '/' ? 3 : 2;
    }
    int written = snprintf(directory + kept, sizeof directory - kept, "/%s%sphrasetools", rest,
                           rest[0] != '\0' ? "/" : "");
    return written > 0 && static_cast<size_t>(written) < sizeof directory - kept ? directory
                                                                                 : nullptr;
}

}  // namespace

void platform_start() {}

SystemCodePage platform_system_code_page() {
    SystemCodePage system = {};
    system.locale = locale_value();
    return system;
}

void platform_table_places(TablePlaces* places) {
    add_data_home(places);
    add_data_dirs(places);
    if (PHRASETOOLS_TABLE_DIR[0] != '\0') {
        add_table_place(places, PHRASETOOLS_TABLE_DIR, sizeof PHRASETOOLS_TABLE_DIR - 1, "",
                        "chosen when the programs were built");
    }
    const char* beside = data_beside_program();
    if (beside != nullptr) {
        add_table_place(places, beside, static_cast<uint32_t>(strlen(beside)), "",
                        "beside the program");
    }
}

void platform_copy_command(const char* directory, char* text, size_t size) {
    snprintf(text, size, "mkdir -p \"%s\" && cp hanlex.tab \"%s/\"", directory, directory);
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

void platform_write_error(const char* text, size_t length) {
    fwrite(text, 1, length, stderr);
}

void platform_report(const char* caption, const char* text) {
    tell("%s: %s\n", caption, text);
}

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
