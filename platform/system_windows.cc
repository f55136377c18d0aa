// Windows: data lies in a system directory or beside the program, the code page is the system's
// ANSI code page, and a message that stops a program started from Explorer is also shown
// in a message box.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstring>

#include "platform/messages.h"
#include "platform/system.h"

const char PLATFORM_PATH_SEPARATOR = '\\';
const bool PLATFORM_HAS_ICONV = false;
const char PLATFORM_CODE_PAGE_ADVICE[] =
    "name the code page with --code-page (936, say), or choose a double-byte one as the language "
    "for non-Unicode programs, such as Chinese (Simplified), code page 936";

namespace {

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

uint32_t system_directory(char* text, uint32_t size) {
    return GetSystemDirectoryA(text, size);
}

// A 64-bit Windows has two system directories, and a 32-bit program sees SysWOW64 by the name
// System32: each build also searches the other one, under the name that reaches it.
uint32_t other_system_directory(char* text, uint32_t size) {
    if (sizeof(void*) == 8) {
        return GetSystemWow64DirectoryA(text, size);
    }
    BOOL wow64 = FALSE;
    if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64) {
        return 0;
    }
    uint32_t length = GetWindowsDirectoryA(text, size);
    int written =
        length > 0 && length < size ? snprintf(text + length, size - length, "\\Sysnative") : 0;
    return written > 0 ? length + written : 0;
}

// The directory of the program's file, with the separator at its end.
uint32_t program_directory(char* text, uint32_t size) {
    uint32_t length = GetModuleFileNameA(nullptr, text, size);
    if (length >= size) {
        return 0;
    }
    while (length > 0 && text[length - 1] != '\\') {
        --length;
    }
    return length;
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

void platform_start() {}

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
    return GetFileAttributesA(name) == INVALID_FILE_ATTRIBUTES &&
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
    uint32_t length = GetWindowsDirectoryA(windows, sizeof windows);
    bool protected_place =
        length > 0 && length < sizeof windows && _strnicmp(directory, windows, length) == 0;
    snprintf(text, size, "copy %s \"%s\\\"%s", file_name, directory,
             protected_place ? "   (in a cmd run as administrator)" : "");
}

// Messages carry characters as they stand for now: UTF-8 and wide console output are to come.
void platform_message_code_set(char* name, size_t size) {
    snprintf(name, size, "%s", "");
}

// The text is written as it is for now: UTF-8 file names and wide console output are to come.
void platform_write_error(const char* text, size_t length) {
    fwrite(text, 1, length, stderr);
}

// A console that holds this process alone was made for it: the program was started from
// Explorer, and its window closes when it ends, before anyone can read the message there.
void platform_show_report(const char* caption, const char* text) {
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) == 1) {
        MessageBoxA(nullptr, text, caption, 0);
    }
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
    HANDLE handle = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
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
    return fopen(name, writing ? "wb" : "rb");
}

FILE* platform_standard_stream(bool output) {
    FILE* stream = output ? stdout : stdin;
    _setmode(_fileno(stream), _O_BINARY);
    return stream;
}

bool platform_is_help_option(const char* argument) {
    return strcmp(argument, "--help") == 0 || strcmp(argument, "/?") == 0;
}
