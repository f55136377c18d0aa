// Warnings about the compilers' input: what the code page makes of a line that the user may not
// expect. They go to standard error as "<file>:<line>: <what>", never change what is compiled or
// echoed, and leave the exit status alone.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "text/multibyte.h"

// Where a line of the input came from.
struct LineSource {
    const char* name;
    uint64_t number;    // from 1; the pieces of a line longer than 999 bytes share its number
    uint32_t piece_at;  // 0 for a line read whole; else the byte (from 1) where the piece begins
};

// Where in its line the byte at position (from 1) of the piece in hand stands.
inline size_t line_position(const LineSource& source, size_t position) {
    return source.piece_at == 0 ? position : source.piece_at - 1 + position;
}

// Writes "<name>:<number>: " and the formatted text, and a line end, to standard error; a line
// that was warned about already gets no second warning.
void warn_line(const LineSource& source, const char* format, ...);

// Writes "<name>:<number>: ", the text that format and arguments make, and a line end, to
// standard error: the form of every message about a line. A piece of a line longer than 999
// bytes, which is handled as a line of its own, is named by the byte where it begins.
void write_line_message(const LineSource& source, const char* format, va_list arguments);

// Forgets the line warned about last: a new run may warn about a line of the same number.
void start_line_warnings();

// Whether the length bytes of text are whole double-byte characters of the code page: an even
// number of bytes, each pair beginning with a lead byte.
inline bool is_double_byte_text(const char* text, size_t length) {
    if (length % 2 != 0) {
        return false;
    }
    for (size_t i = 0; i < length; i += 2) {
        if (!is_lead_byte(static_cast<uint8_t>(text[i]))) {
            return false;
        }
    }
    return true;
}

// What the checks of one run have found so far; each run-wide warning is given once.
struct InputChecks {
    bool double_byte;  // the code page has double-byte characters
    bool warned_code_page;
};

inline InputChecks start_input_checks() {
    return {has_lead_bytes(), false};
}

// Whether no later line can draw a run-wide warning, so that lines need no more checking.
inline bool input_checks_done(const InputChecks& checks) {
    return checks.double_byte || checks.warned_code_page;
}

// Checks a line as read, before it is compiled: bytes of 0x80 and above under a code page
// without double-byte characters are warned about once.
void check_input_line(InputChecks* checks, const LineSource& source, const char* line,
                      size_t length);

// Warns that a compiled phrase was taken from bytes that are not whole double-byte characters, so
// that the record holds other characters than the user wrote.
void warn_not_double_byte(const LineSource& source, uint32_t char_count);
