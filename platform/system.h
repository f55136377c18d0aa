// What the programs need from the operating system. One implementation per system:
// system_posix.cc, system_windows.cc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Prepares the process before anything is read or written, and gives the command line's arguments
// as the programs hold every name: on Windows in UTF-8, taken from the wide command line (main's
// own are in the ANSI code page, which holds few of the names a user may give).
void platform_start(int* argc, char*** argv);

// The value of an environment variable as the programs hold names (UTF-8 on Windows), valid for
// the rest of the run; nullptr when it is not set.
const char* platform_environment(const char* name);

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

// A directory where this system keeps the programs' data, and why it is searched, for the user:
// head_length bytes at head (a directory of its own, or one of a list such as XDG_DATA_DIRS),
// followed by tail. A separator at the end of head may be there or not.
struct DataPlace {
    const char* head;
    uint32_t head_length;
    const char* tail;
    const char* origin;
    // The place to tell a user to put the data in, when no place holds it, and how to say where
    // it is ("in the program's directory"); nullptr for every other place.
    const char* advice;
};

// Where a walk over the data places stands; a walk begins as {}.
struct DataPlaceWalk {
    uint32_t step;     // which kind of place comes next
    const char* rest;  // what is left of a list of directories, such as XDG_DATA_DIRS
};

// The next place, in the order they are searched, into *place; false after the last. Every walk
// of a run gives the same places, a directory named twice as often as it is named, and keeps
// nothing but *walk: there is no limit to how many places there are.
bool platform_next_data_place(DataPlaceWalk* walk, DataPlace* place);

// Whether a directory on the way to name cannot be entered, so that nobody can tell whether a file
// of that name is there (for the system's reason, EACCES).
bool platform_cannot_look_for(const char* name);

// Room for a command that names a path twice, every byte of it quoted.
const uint32_t PLATFORM_COMMAND_BYTES = 8 * PLATFORM_PATH_BYTES + 256;

// Writes a command that the user can paste as it stands, and that copies file_name from the
// current directory into directory (made first where it may not exist yet): nothing of directory
// is expanded by the shell. Where the shell cannot be kept from expanding a name, the text says
// where to copy the file by hand instead.
void platform_copy_command(const char* file_name, const char* directory, char* text, size_t size);

// The character set that messages are written in for the user's terminal, by name ("UTF-8",
// "GBK"): on POSIX the locale's (nl_langinfo(CODESET) where the locale is installed, else as
// the locale variables name it); on Windows UTF-8, which platform_write_error converts. Empty when
// nothing says, and then messages carry characters as they stand.
void platform_message_code_set(char* name, size_t size);

// Whether messages mark the bytes of the run's text that they quote as they stand
// (platform/messages.h): Windows, whose messages are UTF-8. POSIX messages carry them as they are.
extern const bool PLATFORM_MARKS_BYTES;

// Tells the platform which code page the run's text is in: code_page is the number of the run's
// code page (936; 0 for the system's own), and utf8_text whether the echo and a listing on
// standard output are UTF-8 instead. Windows shows such text in a console as the characters it is
// made of, and reads the bytes that messages quote as they stand in the run's code page.
void platform_use_code_page(uint32_t code_page, bool utf8_text);

// Writes length bytes of a message to standard error, as the user's terminal reads them: the bytes
// as they are (POSIX); on Windows the text is UTF-8, written to a console as wide characters and to
// a file or pipe in the ANSI code page.
void platform_write_error(const char* text, size_t length);

// Writes length bytes of an answer to --help or --version to standard output, as
// platform_write_error writes a message.
void platform_write_answer(const char* text, size_t length);

// Writes length bytes of the run's text (the echo, a listing) to standard output: the bytes as they
// are, but to a Windows console as the characters they are in the code page that
// platform_use_code_page named. False when they could not be written.
bool platform_write_output(const char* text, size_t length);

// Tells the user a message that stops the program: on standard error, as "caption: text", and
// where nobody would see that, also in a window.
void platform_report(const char* caption, const char* text);

// Shows a message that stops the program, already written on standard error (perhaps in pieces),
// in a window where nobody would see that; text may be cut short.
void platform_show_report(const char* caption, const char* text);

// The setting that chose the code page, for the user: "LC_CTYPE=zh_CN.GBK" or "ANSI code page 936".
void platform_code_page_setting(char* text, size_t size);

// Whether the system has iconv, to name as another way to convert text.
extern const bool PLATFORM_HAS_ICONV;

// Writes where the user reads more of a program and of the table, for --help: the man pages
// (POSIX), or the manuals as text beside the program (Windows, which has no man).
void platform_manual_advice(const char* program, char* text, size_t size);

// How the user chooses a code page with double-byte characters.
extern const char PLATFORM_CODE_PAGE_ADVICE[];

// Opens the file name names for reading or writing (created, or emptied) in binary; nullptr, with
// errno set, when it cannot be opened. Names are as the programs hold them: UTF-8 on Windows,
// opened by their UTF-16 form, so that a name in any script can be.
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

// Identity of the file that name (as platform_open_file takes it) leads to, links followed;
// FILE_MISSING when there is none.
FileIdentity platform_identity_of_name(const char* name);
