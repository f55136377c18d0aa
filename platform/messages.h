// Messages to the user: on standard error, and the answers to --help and --version on standard
// output, in the form the user's terminal reads. On POSIX the bytes are written as they are; on
// Windows, where the programs' own texts are UTF-8, a console gets them as wide characters and a
// file or pipe as the ANSI code page's bytes. Every message of the programs goes this way.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#if defined(__MINGW_PRINTF_FORMAT)
#define PHRASETOOLS_PRINTF(text_at, first_at) \
    __attribute__((format(__MINGW_PRINTF_FORMAT, text_at, first_at)))
#elif defined(__GNUC__)
#define PHRASETOOLS_PRINTF(text_at, first_at) __attribute__((format(printf, text_at, first_at)))
#else
#define PHRASETOOLS_PRINTF(text_at, first_at)
#endif

// Writes the formatted text (a whole message, or a part of one) to standard error.
void tell(const char* format, ...) PHRASETOOLS_PRINTF(1, 2);
void vtell(const char* format, va_list arguments);

// Writes the formatted text of an answer to --help or --version to standard output.
void say(const char* format, ...) PHRASETOOLS_PRINTF(1, 2);

// Text of the run (a phrase, a syllable, a line of the table) quoted in a message as it stands.
// Where messages are the terminal's bytes (POSIX) it is its bytes. Where they are UTF-8 that the
// platform converts (Windows), each byte of 0x80 and above is marked as the lone surrogate
// MARKED_BYTE_BASE + byte in UTF-8's form, and written as the byte itself to a file or pipe, as
// before messages were UTF-8, or read in the run's code page for a console. Text shown as
// characters (tools/shown_text.h) marks only the bytes that it cannot convert.
const uint32_t MARKED_BYTE_BASE = 0xDC00;
const size_t MESSAGE_BYTE_BYTES = 3;

// Puts a byte of 0x80 and above as a message quotes it as it stands; returns its length.
size_t put_message_byte(uint8_t byte, char* out);

// Room for length bytes quoted by message_bytes, and the NUL.
constexpr size_t message_bytes_room(size_t length) {
    return MESSAGE_BYTE_BYTES * length + 1;
}

// Writes the length bytes at text as a message quotes them as they stand, NUL-terminated, into out
// (message_bytes_room(length) bytes); returns out.
const char* message_bytes(const char* text, size_t length, char* out);
