// What the programs need from the operating system. One implementation per system:
// system_posix.cc, system_windows.cc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Prepares the process before anything is read or written.
void platform_start();

// What the system says of the code page of the process's text: on POSIX the locale value the C
// library would use for characters (nullptr when none is set); on Windows the ANSI code page's
// number and its lead bytes, as pairs of first and last byte ended by a pair of zeros.
struct SystemCodePage {
    const char* locale;
    uint32_t number;
    uint8_t lead_byte_pairs[12];
};

SystemCodePage platform_system_code_page();

// Separator between a directory and a file name.
extern const char PLATFORM_PATH_SEPARATOR;

// Room for a path and its NUL in the programs' fixed buffers.
const uint32_t PLATFORM_PATH_BYTES = 1024;

// A directory that may hold the table, and why it is searched, for the user: head_length bytes
// at head (a directory of its own, or one of a list such as XDG_DATA_DIRS), followed by tail.
struct TablePlace {
    const char* head;
    uint32_t head_length;
    const char* tail;
    const char* origin;
};

const uint32_t TABLE_PLACES_MAX = 16;

// The directories searched for the table, in order. A directory beyond the first
// TABLE_PLACES_MAX is not searched, only counted in left_out.
struct TablePlaces {
    TablePlace place[TABLE_PLACES_MAX];
    uint32_t count;
    uint32_t left_out;
};

// Adds a directory, without a separator at its end, to places; a directory that is already there
// is searched once, in its first place.
void add_table_place(TablePlaces* places, const char* head, uint32_t head_length, const char* tail,
                     const char* origin);

// Adds the places where this system keeps the table, for a run where HANLEX_DIR names none.
void platform_table_places(TablePlaces* places);

// Writes the command that copies hanlex.tab from the current directory into directory.
void platform_copy_command(const char* directory, char* text, size_t size);

// The character set that messages are written in for the user's terminal, by name ("UTF-8",
// "GBK"): on POSIX the locale's (nl_langinfo(CODESET) where the locale is installed, else as
// the locale variables name it); on Windows UTF-8, which platform_write_error converts. Empty when
// nothing says, and then messages carry characters as they stand.
void platform_message_code_set(char* name, size_t size);

// Writes length bytes of a message to standard error, as the user's terminal reads them: the bytes
// as they are (POSIX); on Windows the text is UTF-8, written to a console as wide characters and to
// a file or pipe in the ANSI code page.
void platform_write_error(const char* text, size_t length);

// Tells the user a message that stops the program: on standard error, as "caption: text", and
// where nobody would see that, also in a window.
void platform_report(const char* caption, const char* text);

// The setting that chose the code page, for the user: "LC_CTYPE=zh_CN.GBK" or "ANSI code page 936".
void platform_code_page_setting(char* text, size_t size);

// Whether the system has iconv, to name as another way to convert text.
extern const bool PLATFORM_HAS_ICONV;

// How the user chooses a code page with double-byte characters.
extern const char PLATFORM_CODE_PAGE_ADVICE[];

// Opens the file name names for reading or writing (created, or emptied) in binary; nullptr, with
// errno set, when it cannot be opened.
FILE* platform_open_file(const char* name, bool writing);

// Standard input or standard output, made to pass bytes unchanged (Windows would otherwise turn
// LF into CR LF and stop at a byte 0x1A).
FILE* platform_standard_stream(bool output);

// Whether a lone argument asks for help: "--help", and on Windows also "/?".
bool platform_is_help_option(const char* argument);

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
