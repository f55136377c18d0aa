// phrase_from_syllables: compiles a syllable listing (per line a phrase and the syllable of each
// of its characters) into a binary phrase file, and echoes every line it cannot compile.
#include <cstdio>
#include <cstring>

#include "phrase/phrase_record.h"
#include "table/syllable_table.h"
#include "tools/compile_lines.h"
#include "tools/conversions.h"
#include "tools/split_fields.h"
#include "tools/tool_main.h"

namespace {

// Enough for a phrase and its 8 syllables; a line with more fields is counted, not kept, and can
// never become a record.
const uint16_t FIELD_COUNT = 1 + MAX_PHRASE_CHARS;

// The index of a syllable field as the code page's bounded copy keeps it; 0 when the table does
// not hold it. Only a field with a byte of 0x80 or above can lose its last byte to the copy.
uint16_t syllable_index(const Field& field) {
    if (field.length >= 1 && field.length <= SYLLABLE_BYTES - 1) {
        uint64_t key = syllable_key(field.start, field.length);
        if ((key & 0x8080808080808080ull) == 0) {
            return lookup_syllable_key(key);
        }
    }
    return lookup_syllable(field.start, kept_length(field));
}

// Writes the line's record; false when the line cannot become one. A field counts as the code
// page's bounded copy keeps it, so a phrase of more than 17 bytes or a syllable of more than 7
// is never compiled.
bool compile_line(const char* line, size_t length, Stream* output, const LineSource& source) {
    Field fields[FIELD_COUNT];
    uint16_t count = split_fields(line, length, fields, FIELD_COUNT);
    if (count == 0) {
        return false;
    }
    // A phrase of whole double-byte characters, the common case, is kept whole.
    const Field& phrase = fields[0];
    bool whole = has_lead_bytes() && is_double_byte_text(phrase.start, phrase.length);
    uint32_t char_count = static_cast<uint32_t>((whole ? phrase.length : kept_length(phrase)) / 2);
    if (char_count != count - 1u || char_count > MAX_PHRASE_CHARS || char_count == 0) {
        return false;
    }
    uint16_t indices[MAX_PHRASE_CHARS];
    for (uint32_t i = 0; i < char_count; ++i) {
        indices[i] = syllable_index(fields[1 + i]);
        // A record holds 9 bits: a larger index would be written as another syllable's.
        if (indices[i] == 0 || indices[i] > MAX_STORED_INDEX) {
            return false;
        }
    }
    write_phrase_record(output, char_count, phrase.start, indices);
    if (has_lead_bytes() && !whole) {
        warn_not_double_byte(source, char_count);
    }
    return true;
}

// A line is handled without its line feed, and echoed when it gives no record.
bool handle_line(const char* line, size_t length, Stream* output, const LineSource& source) {
    if (length > 0 && line[length - 1] == '\n') {
        --length;
    }
    if (compile_line(line, length, output, source)) {
        return true;
    }
    echo_line(line, length);
    return false;
}

}  // namespace

int compile_from_syllables(const char* input_name, const char* output_name) {
    return compile_lines(input_name, output_name, handle_line);
}
