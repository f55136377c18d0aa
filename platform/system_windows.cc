// Windows: data lies in a system directory or beside the program, the code page is the system's
// ANSI code page, and a message that stops a program started from Explorer is also shown in a
// message box. Names are UTF-8 in the programs and UTF-16 in every call to the system, so that any
// name a user gives can be opened; messages are UTF-8, shown in a console as wide characters and
// written to a file or pipe in the ANSI code page (windows_output.cc).
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/messages.h"
#include "platform/system.h"
#include "platform/windows_text.h"

const char PLATFORM_PATH_SEPARATOR = '\\';
const bool PLATFORM_HAS_ICONV = false;
const bool PLATFORM_MARKS_BYTES = true;
const char PLATFORM_CODE_PAGE_ADVICE[] =
    "name the code page with --code-page (936, say), or choose a double-byte one as the language "
    "for non-Unicode programs, such as Chinese (Simplified), code page 936";

namespace {

// A name as Windows takes one: UTF-16 of at most 32767 units.
const size_t NAME_UNITS = 32768;

// The name in UTF-16 for a call to the system, in a buffer that the next call reuses; nullptr
// when it is too long for any.
const wchar_t* wide_name(const char* name) {
    static wchar_t wide[NAME_UNITS];
    return wide_of_utf8(name, wide, NAME_UNITS) ? wide : nullptr;
}

// A directory that the system wrote in UTF-16 into wide (room units), as it returned its length:
// 0 when it wrote none, room or more when it did not fit. Writes it in UTF-8 into text (size
// bytes) and returns its length; 0 when there is none or it does not fit.
uint32_t utf8_directory(const wchar_t* wide, uint32_t length, uint32_t room, char* text,
                        uint32_t size) {
    size_t written = 0;
    if (length == 0 || length >= room || !utf8_of_wide(wide, length, text, size, &written)) {
        return 0;
    }
    return static_cast<uint32_t>(written);
}

// The command line in UTF-8: every argument after the one before, each NUL-terminated. A command
// line holds at most 32767 UTF-16 units, each at most 3 bytes in UTF-8, and an argument takes two
// of them with the blank after it.
const size_t ARGUMENTS_MAX = 16384;
const size_t ARGUMENT_BYTES = 3 * 32768 + ARGUMENTS_MAX;

// Takes the arguments from the wide command line, split by the system's rules for a command line
// (CommandLineToArgvW), in place of main's; keeps main's when the system cannot give them.
void take_wide_arguments(int* argc, char*** argv) {
    static char text[ARGUMENT_BYTES];
    static char* arguments[ARGUMENTS_MAX + 1];
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return;
    }
    size_t used = 0;
    int taken = 0;
    for (; taken < count && taken < static_cast<int>(ARGUMENTS_MAX); ++taken) {
        size_t length = 0;
        if (!utf8_of_wide(wide[taken], wcslen(wide[taken]), text + used, sizeof text - used,
                          &length)) {
            break;
        }
        arguments[taken] = text + used;
        used += length + 1;
    }
    LocalFree(wide);
    if (taken == count) {
        arguments[count] = nullptr;
        *argc = count;
        *argv = arguments;
    }
}

FileIdentity identity_of_handle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info)) {
        return {FILE_OTHER, 0, 0};
    }
    FileKind kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FILE_DIRECTORY
                    : GetFileType(handle) == FILE_TYPE_DISK                 ? FILE_REGULAR
                                                                            : FILE_OTHER;
    uint64_t file = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return {kind, info.dwVolumeSerialNumber, file};
}

// A directory that the system writes into text, of length bytes, once: every walk of the places
// hands out the same. Empty when the system wrote none, or it did not fit.
struct KnownDirectory {
    char text[PLATFORM_PATH_BYTES];
    uint32_t length;
    bool looked;
};

typedef uint32_t (*FindDirectory)(char* text, uint32_t size);

const KnownDirectory& known_directory(KnownDirectory* directory, FindDirectory find) {
    if (!directory->looked) {
        directory->looked = true;
        uint32_t length = find(directory->text, sizeof directory->text);
        directory->length = length < sizeof directory->text ? length : 0;
    }
    return *directory;
}

// Room for a directory as the system writes it, in UTF-16 units.
const uint32_t DIRECTORY_UNITS = PLATFORM_PATH_BYTES;

uint32_t system_directory(char* text, uint32_t size) {
    wchar_t wide[DIRECTORY_UNITS];
    return utf8_directory(wide, GetSystemDirectoryW(wide, DIRECTORY_UNITS), DIRECTORY_UNITS, text,
                          size);
}

// A 64-bit Windows has two system directories, and a 32-bit program sees SysWOW64 by the name
// System32: each build also searches the other one, under the name that reaches it.
uint32_t other_system_directory(char* text, uint32_t size) {
    wchar_t wide[DIRECTORY_UNITS];
    if (sizeof(void*) == 8) {
        return utf8_directory(wide, GetSystemWow64DirectoryW(wide, DIRECTORY_UNITS),
                              DIRECTORY_UNITS, text, size);
    }
    BOOL wow64 = FALSE;
    if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64) {
        return 0;
    }
    uint32_t length = utf8_directory(wide, GetWindowsDirectoryW(wide, DIRECTORY_UNITS),
                                     DIRECTORY_UNITS, text, size);
    int written =
        length > 0 && length < size ? snprintf(text + length, size - length, "\\Sysnative") : 0;
    return written > 0 ? length + written : 0;
}

// The directory of the program's file, with the separator at its end.
uint32_t program_directory(char* text, uint32_t size) {
    wchar_t wide[DIRECTORY_UNITS];
    uint32_t length = GetModuleFileNameW(nullptr, wide, DIRECTORY_UNITS);
    if (length >= DIRECTORY_UNITS) {
        return 0;
    }
    while (length > 0 && wide[length - 1] != L'\\') {
        --length;
    }
    return utf8_directory(wide, length, DIRECTORY_UNITS, text, size);
}

struct PlaceKind {
    FindDirectory find;
    const char* origin;
    const char* advice;
};

// Input methods put their data in the system directory, and in the other one on a 64-bit
// Windows, so that a program of either build finds it wherever the input method put it. Last
// comes the program's own directory, where an unpacked zip keeps it: the place to advise, where
// no administrator is needed.
const PlaceKind PLACE_KINDS[] = {
    {system_directory, "the system directory", nullptr},
    {other_system_directory,
     sizeof(void*) == 8 ? "the 32-bit system directory" : "the 64-bit system directory", nullptr},
    {program_directory, "the program's directory", "in the program's directory"},
};

KnownDirectory KnownDirectories[sizeof PLACE_KINDS / sizeof PLACE_KINDS[0]];

}  // namespace

void platform_start(int* argc, char*** argv) {
    take_wide_arguments(argc, argv);
}

// Each variable asked for keeps its value for the rest of the run; a few are ever asked for, and
// one past them takes the last place. The system's wide environment holds every value as it was
// set: the run-time's wide copy of a program with main is made from the ANSI one, which does not.
const char* platform_environment(const char* name) {
    struct Variable {
        char name[32];
        const char* found;
        char value[3 * NAME_UNITS];
    };
    const uint32_t VARIABLES = 4;
    static Variable variables[VARIABLES];
    static uint32_t count = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (strcmp(variables[i].name, name) == 0) {
            return variables[i].found;
        }
    }
    Variable& variable = variables[count < VARIABLES ? count++ : VARIABLES - 1];
    snprintf(variable.name, sizeof variable.name, "%s", name);
    variable.found = nullptr;
    static wchar_t wide_value[NAME_UNITS];
    wchar_t wide_variable[sizeof variable.name];
    if (!wide_of_utf8(name, wide_variable, sizeof variable.name)) {
        return nullptr;
    }
    // An empty value reads as a length of 0 too, without the error of a variable not set.
    SetLastError(ERROR_SUCCESS);
    DWORD length = GetEnvironmentVariableW(wide_variable, wide_value, NAME_UNITS);
    bool set = length > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
    size_t written = 0;
    if (set && length < NAME_UNITS &&
        utf8_of_wide(wide_value, length, variable.value, sizeof variable.value, &written)) {
        variable.found = variable.value;
    }
    return variable.found;
}

SystemCodePage platform_system_code_page() {
    SystemCodePage system = {};
    system.number = GetACP();
    CPINFO info;
    if (GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 1) {
        static_assert(sizeof system.lead_byte_pairs >= MAX_LEADBYTES, "room for the lead bytes");
        memcpy(system.lead_byte_pairs, info.LeadByte, MAX_LEADBYTES);
    }
    return system;
}

bool platform_next_data_place(DataPlaceWalk* walk, DataPlace* place) {
    const uint32_t kinds = sizeof PLACE_KINDS / sizeof PLACE_KINDS[0];
    while (walk->step < kinds) {
        const PlaceKind& kind = PLACE_KINDS[walk->step];
        const KnownDirectory& directory = known_directory(&KnownDirectories[walk->step], kind.find);
        ++walk->step;
        if (directory.length > 0) {
            *place = {directory.text, directory.length, "", kind.origin, kind.advice};
            return true;
        }
    }
    return false;
}

// Windows lets everyone pass through a directory to a file whose name is known (the right to
// bypass traverse checking), so a lookup is refused only where the file's attributes cannot be
// read: that is as far as anyone can tell.
bool platform_cannot_look_for(const char* name) {
    const wchar_t* wide = wide_name(name);
    return wide != nullptr && GetFileAttributesW(wide) == INVALID_FILE_ATTRIBUTES &&
           GetLastError() == ERROR_ACCESS_DENIED;
}

void platform_copy_command(const char* file_name, const char* directory, char* text, size_t size) {
    // cmd expands %NAME% even between double quotes, and nothing written on its command line
    // keeps a % from that: a directory with a % in its name is named for a copy by hand instead.
    // A ! expands only where delayed expansion was turned on, which it is not by default.
    if (strchr(directory, '%') != nullptr) {
        snprintf(text, size,
                 "copy %s there in Explorer (cmd would expand the %% in the directory's name): %s",
                 file_name, directory);
        return;
    }
    // Only administrators may write below the Windows directory, where the system directories are.
    char windows[PLATFORM_PATH_BYTES];
    wchar_t wide[PLATFORM_PATH_BYTES];
    uint32_t length = utf8_directory(wide, GetWindowsDirectoryW(wide, PLATFORM_PATH_BYTES),
                                     PLATFORM_PATH_BYTES, windows, sizeof windows);
    bool protected_place = length > 0 && _strnicmp(directory, windows, length) == 0;
    snprintf(text, size, "copy %s \"%s\\\"%s", file_name, directory,
             protected_place ? "   (in a cmd run as administrator)" : "");
}

void platform_manual_advice(const char* program, char* text, size_t size) {
    snprintf(text, size,
             "in the folder manuals beside the program, %s.1.txt and\n"
             "      hanlex.tab.5.txt",
             program);
}

void platform_report(const char* caption, const char* text) {
    tell("%s: %s\n", caption, text);
    platform_show_report(caption, text);
}

FileIdentity platform_identity_of_open_file(FILE* file) {
    return identity_of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))));
}

// Opening with no access right reads the file's information without locking anyone out; backup
// semantics lets a directory open too.
FileIdentity platform_identity_of_name(const char* name) {
    const wchar_t* wide = wide_name(name);
    if (wide == nullptr) {
        return {FILE_MISSING, 0, 0};
    }
    HANDLE handle = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {FILE_MISSING, 0, 0};
    }
    FileIdentity identity = identity_of_handle(handle);
    CloseHandle(handle);
    return identity;
}

void platform_code_page_setting(char* text, size_t size) {
    snprintf(text, size, "ANSI code page %u", GetACP());
}

FILE* platform_open_file(const char* name, bool writing) {
    const wchar_t* wide = wide_name(name);
    if (wide == nullptr) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    return _wfopen(wide, writing ? L"wb" : L"rb");
}

FILE* platform_standard_stream(bool output) {
    FILE* stream = output ? stdout : stdin;
    _setmode(_fileno(stream), _O_BINARY);
    return stream;
}

bool platform_is_help_option(const char* argument) {
    return strcmp(argument, "--help") == 0 || strcmp(argument, "/?") == 0;
}
