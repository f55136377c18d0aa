// Windows: the table lies in a system directory or beside the program, the code page is the
// system's ANSI code page, and a message that stops a program started from Explorer is also shown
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

// A directory the system wrote into directory, of length bytes; 0 when it wrote none, and a
// length of the buffer's size or more when it did not fit.
void add_directory(TablePlaces* places, const char* directory, uint32_t length,
                   const char* origin) {
    if (length > 0 && length < PLATFORM_PATH_BYTES) {
        add_table_place(places, directory, length, "", origin);
    }
}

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

// Input methods put the table in the system directory. A 64-bit Windows has two, and a 32-bit
// program sees SysWOW64 by the name System32: each build also searches the other one, under the
// name that reaches it, so that both find a table wherever the input method put it. Last comes
// the program's own directory, where an unpacked zip keeps it.
void platform_table_places(TablePlaces* places) {
    static char system[PLATFORM_PATH_BYTES];
    static char other[PLATFORM_PATH_BYTES];
    static char program[PLATFORM_PATH_BYTES];
    add_directory(places, system, GetSystemDirectoryA(system, sizeof system),
                  "the system directory");
    BOOL wow64 = FALSE;
    if (sizeof(void*) == 8) {
        add_directory(places, other, GetSystemWow64DirectoryA(other, sizeof other),
                      "the 32-bit system directory");
    } else if (IsWow64Process(GetCurrentProcess(), &wow64) && wow64) {
        uint32_t length = GetWindowsDirectoryA(other, sizeof other);
        int written = length > 0 && length < sizeof other
                          ? snprintf(other + length, sizeof other - length, "\\Sysnative")
                          : 0;
        add_directory(places, other, written > 0 ? length + written : 0,
                      "the 64-bit system directory");
    }
    uint32_t length = GetModuleFileNameA(nullptr, program, sizeof program);
    while (length > 0 && length < sizeof program && program[length - 1] != '\\') {
        --length;
    }
    add_directory(places, program, length < sizeof program ? length : 0, "the program's directory");
}

void platform_copy_command(const char* directory, char* text, size_t size) {
    // Only administrators may write below the Windows directory, where the system directories are.
    char windows[PLATFORM_PATH_BYTES];
    uint32_t length = GetWindowsDirectoryA(windows, sizeof windows);
    bool protected_place =
        length > 0 && length < sizeof windows && _strnicmp(directory, windows, length) == 0;
    snprintf(text, size, "copy hanlex.tab \"%s\\\"%s", directory,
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
void platform_report(const char* caption, const char* text) {
    tell("%s: %s\n", caption, text);
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) == 1) {
        MessageBoxA(nullptr, text, caption, 0);
    }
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
