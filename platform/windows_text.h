// Text between the programs and Windows. The programs hold file names and messages in UTF-8;
// Windows takes names in UTF-16, a console shows UTF-16, and a file or pipe that a user reads
// holds the ANSI code page. Only system_windows.cc and the tests use this.
#pragma once

#include <cstddef>
#include <cstdint>

// What stands at a byte of the programs' UTF-8.
enum Utf8PieceKind : uint8_t {
    PIECE_CHARACTER,  // a code point in UTF-8's form, a surrogate standing alone included
    PIECE_BYTE,       // a byte that begins no such form: carried as it stands
    PIECE_CUT,        // the bytes up to the end begin a form that they do not finish
};

struct Utf8Piece {
    Utf8PieceKind kind;
    uint32_t length;  // bytes it takes: 1 for a byte, all that is left for a cut form
    uint32_t code_point;
};

// The piece at text[0], of the length bytes there (at least one). A surrogate is a character
// here, unlike in UTF-8 proper: a Windows name may hold one standing alone, and messages mark the
// bytes they carry as they stand with them.
Utf8Piece utf8_piece(const char* text, size_t length);

// Writes the UTF-16 name of length units in UTF-8, NUL-terminated, into text (size bytes), and its
// length into *written; a surrogate standing alone takes the form of a code point of its own, so
// that the name comes back whole. False when it does not fit.
bool utf8_of_wide(const wchar_t* wide, size_t length, char* text, size_t size, size_t* written);

// Writes the NUL-terminated UTF-8 name in UTF-16, NUL-terminated, into wide (room units): the way
// back of utf8_of_wide. A byte that begins no character becomes U+FFFD. False when it does not fit.
bool wide_of_utf8(const char* text, wchar_t* wide, size_t room);

// Bytes that a message carries as they stand (marked, platform/messages.h, or bytes that are no
// UTF-8) are the run's text in its code page. A console is shown each character of it as that
// character, and each byte of none as \xHH, as a terminal of UTF-8 shows such a byte on POSIX. A
// file or pipe gets them as they stood where the run's code page is the ANSI code page.

// Room that the conversions of a message need at the least: MESSAGE_RUN_BYTES bytes of a run are
// converted at a time, and each may take four units or bytes (\xHH).
const size_t MESSAGE_RUN_BYTES = 64;
const size_t MESSAGE_ROOM_MIN = 4 * MESSAGE_RUN_BYTES;

// A message as a console shows it: UTF-16 into wide (room units, MESSAGE_ROOM_MIN at the least),
// the bytes carried as they stand read in code_page. Returns the bytes of text taken, whole pieces
// up to the first that found no room; *units tells how many units were written.
size_t message_to_wide(const char* text, size_t length, uint32_t code_page, wchar_t* wide,
                       size_t room, size_t* units);

// A message as a file or pipe holds it: the ANSI code page's bytes into out (size bytes,
// MESSAGE_ROOM_MIN at the least). A character that the ANSI code page lacks becomes "?", never a
// look-alike. The bytes carried as they stand are written as they stood where code_page is the
// ANSI code page, as before messages were UTF-8; otherwise as the characters they are, where the
// ANSI code page has them, and a byte of none as \xHH. Returns the bytes of text taken; *written
// tells how many bytes were written.
size_t message_to_ansi(const char* text, size_t length, uint32_t code_page, char* out, size_t size,
                       size_t* written);

// The run's text (in code_page, which is CP_UTF8 for UTF-8) as a console shows it: the whole
// characters at its start in UTF-16 into wide (room units, length at the least). Returns the bytes
// taken; what is left, at most 3 bytes, is a character cut short by the end of the text, which
// waits for the bytes that finish it. A lead byte before a byte that can be no second byte (a
// line end, a blank) stands alone, so that the line end is not swallowed with it.
size_t text_to_wide(const char* text, size_t length, uint32_t code_page, wchar_t* wide, size_t room,
                    size_t* units);
