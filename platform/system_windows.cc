// Windows: the table lies in the system directory, the code page is the system's ANSI code page,
// and the missing-table message is a message box.
#include <io.h>
#include <windows.h>

#include <cstring>

#include "platform/multibyte.h"
#include "platform/system.h"

const char PLATFORM_PATH_SEPARATOR = '\\';
const char PLATFORM_CODE_PAGE_ADVICE[] =
    "choose a double-byte one as the language for non-Unicode programs, such as Chinese "
    "(Simplified), code page 936";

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

}  // namespace

void platform_start() {
    CPINFO info;
    LeadByteRange ranges[MAX_LEADBYTES / 2];
    uint32_t count = 0;
    if (GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 1) {
        // LeadByte holds pairs of first and last byte, ended by a pair of zeros.
        for (uint32_t i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
            ranges[count++] = {info.LeadByte[i], info.LeadByte[i + 1]};
        }
    }
    set_lead_bytes(ranges, count);
}

uint32_t platform_table_directory(char* directory, uint32_t size) {
    return GetSystemDirectoryA(directory, size);
}

void platform_show_message(const char* caption, const char* text) {
    MessageBoxA(nullptr, text, caption, 0);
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

const char* platform_table_directory_origin() {
    return "the system directory";
}

void platform_show_table_hint(const char*) {}

void platform_code_page_setting(char* text, size_t size) {
    snprintf(text, size, "ANSI code page %u", GetACP());
}

void platform_code_page_name(char* text, size_t size) {
    snprintf(text, size, "CP%u", GetACP());
}

bool platform_is_help_option(const char* argument) {
    return strcmp(argument, "--help") == 0 || strcmp(argument, "/?") == 0;
}
