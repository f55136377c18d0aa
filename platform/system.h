// What the programs need from the operating system. One implementation per system:
// system_posix.cc, system_windows.cc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Decides the process's code page (its lead bytes) once, before any text is handled.
void platform_start();

// Writes the directory that holds the table file into directory, NUL-terminated, and returns its
// length. Returns 0 when the system gives no directory, and a length of size or more (with
// nothing usable written) when the directory does not fit.
uint32_t platform_table_directory(char* directory, uint32_t size);

// Where the table directory comes from, for the user: "HANLEX_DIR", "the built-in default" or
// "the system directory".
const char* platform_table_directory_origin();

// Tells the user, after a table that was not found, how to point the programs at one (POSIX; on
// Windows the message box is the whole message).
void platform_show_table_hint(const char* caption);

// The setting that chose the code page, for the user: "LC_CTYPE=zh_CN.GBK" or "ANSI code page 936".
void platform_code_page_setting(char* text, size_t size);

// How the user chooses a code page with double-byte characters.
extern const char PLATFORM_CODE_PAGE_ADVICE[];

// The code page's name as iconv knows it ("GBK", "CP936"); empty when the setting names none.
void platform_code_page_name(char* text, size_t size);

// Whether a lone argument asks for help: "--help", and on Windows also "/?".
bool platform_is_help_option(const char* argument);

// Separator between a directory and a file name.
extern const char PLATFORM_PATH_SEPARATOR;

// Shows the user a message that needs attention before the process ends.
void platform_show_message(const char* caption, const char* text);

// What a file name leads to, for telling whether two names are one file.
enum FileKind : uint8_t { FILE_MISSING, FILE_REGULAR, FILE_DIRECTORY, FILE_OTHER };

// A regular file's identity (device and inode on POSIX, volume serial number and file index on
// Windows) is the same whatever name, link or spelling leads to it.
struct FileIdentity {
    FileKind kind;
    uint64_t volume;
    uint64_t file;
};

// Identity of an open file.
FileIdentity platform_identity_of_open_file(FILE* file);

// Identity of the file that name leads to, links followed; FILE_MISSING when there is none.
FileIdentity platform_identity_of_name(const char* name);
