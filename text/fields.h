// Fields of a syllable listing line: runs of bytes other than blank and tab.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/multibyte.h"

// A field where it stands in the line.
struct Field {
    const char* start;
    size_t length;
};

// The most fields split_fields hands out; more are counted.
const uint16_t MAX_FIELDS = 16;

// Finds the fields of the length bytes at line. The first field_count of them (at most
// MAX_FIELDS) go to fields; the result counts them all.
uint16_t split_fields(const char* line, size_t length, Field* fields, uint16_t field_count);

// How many of the field's bytes the code page's bounded copy keeps: all of them, but for a lead
// byte cut off at the field's end. What is kept is always the field's first bytes. Every lead
// byte of every code page is 0x80 or above, so a field without such a byte is kept whole.
inline size_t kept_length(const Field& field) {
    return has_high_byte(field.start, field.length) ? mbs_kept_length(field.start, field.length)
                                                    : field.length;
}
