// phrase_from_syllables: compiles a syllable listing (per line a phrase and the syllable of each
// of its characters) into a binary phrase file, and echoes every line it cannot compile.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "phrase/phrase_record.h"
#include "platform/messages.h"
#include "platform/word.h"
#include "table/syllable_table.h"
#include "table/umlaut_syllables.h"
#include "text/code_page_map.h"
#include "text/fields.h"
#include "text/pinyin.h"
#include "text/text_convert.h"
#include "text/text_judge.h"
#include "tools/compile_lines.h"
#include "tools/conversions.h"
#include "tools/fast_paths.h"
#include "tools/run_report.h"
#include "tools/table_check.h"
#include "tools/tool_main.h"

namespace {

// Enough for a phrase and its 8 syllables; a line with more fields is counted, not kept, and can
// never become a record.
const uint16_t FIELD_COUNT = 1 + MAX_PHRASE_CHARS;

// The general path's lookup: the row of the field's first letter scanned for a copy of the field.
// A copy of 8 bytes stands for a longer field, since neither equals a syllable of at most 7.
uint16_t syllable_index_by_scan(const Field& field) {
    char text[SYLLABLE_BYTES + 1];
    size_t length = kept_length(field);
    length = length < SYLLABLE_BYTES ? length : SYLLABLE_BYTES;
    memcpy(text, field.start, length);
    text[length] = '\0';
    return find_syllable_index(text);
}

// Syllables read in another input method's spelling of u-umlaut than the table's, and the first.
struct Respelling {
    bool allowed;  // the text side is another input method's
    uint64_t count;
    uint64_t first_line;
    char first[SYLLABLE_BYTES];
    uint16_t first_index;
};

Respelling Respelled;

// The index of a syllable field as the code page's bounded copy keeps it; 0 when the table does
// not hold it. Only a field with a byte of 0x80 or above can lose its last byte to the copy.
uint16_t syllable_index_as_written(const Field& field) {
    if (!FastPaths) {
        return syllable_index_by_scan(field);
    }
    if (field.length >= 1 && field.length <= SYLLABLE_BYTES - 1) {
        uint64_t key = syllable_key(field.start, field.length);
        if ((key & WORD_HIGHS) == 0) {
            return lookup_syllable_key(key);
        }
    }
    return lookup_syllable(field.start, kept_length(field));
}

// The index of a syllable field: as it is written or, from another input method, in the table's
// spelling of u-umlaut (lue for the table's lve), counted.
uint16_t syllable_index(const Field& field, uint64_t line) {
    uint16_t index = syllable_index_as_written(field);
    if (index != 0 || !Respelled.allowed) {
        return index;
    }
    index = lookup_umlaut_syllable(field.start, field.length);
    if (index != 0 && Respelled.count++ == 0) {
        Respelled.first_line = line;
        Respelled.first_index = index;
        snprintf(Respelled.first, sizeof Respelled.first, "%.*s", static_cast<int>(field.length),
                 field.start);
    }
    return index;
}

// The code point of the code page's pair at text (two bytes there), or 0.
uint32_t code_point_at(const char* text) {
    return pair_to_unicode(current_code_page().id, static_cast<uint8_t>(text[0]),
                           static_cast<uint8_t>(text[1]));
}

// The u-umlaut of the code page, found when first asked for: only messages need it here.
const char* code_page_u_umlaut_bytes() {
    static char bytes[3];
    static bool found = false;
    if (!found) {
        found = true;
        uint16_t pair = find_pair_of(current_code_page().id, 0x00FC);
        bytes[0] = static_cast<char>(pair >> 8);
        bytes[1] = static_cast<char>(pair & 0xFF);
        bytes[pair != 0 ? 2 : 0] = '\0';
    }
    return bytes;
}

// The syllable of the table that a field not in it was most likely meant as: the field in lower
// case without tone digits and apostrophes ("Ni3" for "ni"), without tone marks ("n\u01d0"), or
// with another spelling of u-umlaut ("l\u00fc" for "lv"); 0 when there is none.
uint16_t meant_syllable(const Field& field, char* text) {
    size_t length = 0;
    bool changed = false;
    for (size_t i = 0; i < field.length && length < SPELLING_BYTES - 1; ++i) {
        char byte = field.start[i];
        char plain = static_cast<uint8_t>(byte) >= 0x80 && i + 1 < field.length
                         ? plain_pinyin_letter(code_point_at(field.start + i))
                         : 0;
        if (static_cast<uint8_t>(byte) >= 0x80) {
            if (plain == 0) {
                return 0;
            }
            text[length++] = plain;
            changed = true;
            ++i;
            continue;
        }
        bool dropped = (byte >= '0' && byte <= '9') || byte == '\'';
        bool capital = byte >= 'A' && byte <= 'Z';
        changed = changed || dropped || capital;
        if (!dropped) {
            text[length++] = capital ? static_cast<char>(byte - 'A' + 'a') : byte;
        }
    }
    uint16_t index = changed && length < SYLLABLE_BYTES ? lookup_syllable(text, length) : 0;
    if (index == 0) {
        index_umlaut_syllables(code_page_u_umlaut_bytes());
        index = lookup_umlaut_syllable(text, length);
    }
    return index;
}

void tell_unknown_syllable(const LineSource& source, const Field& field) {
    if (!next_reason_told()) {
        count_untold_reason();
        return;
    }
    char meant[SPELLING_BYTES];
    uint16_t index = meant_syllable(field, meant);
    size_t length = 0;
    const char* text = index != 0 ? syllable_text_of(index, &length) : nullptr;
    char shown[SHOWN_TEXT_BYTES];
    shown_text(field.start, field.length, shown);
    char quoted[message_bytes_room(SYLLABLE_BYTES)];
    if (text != nullptr) {
        tell_reason(source, "syllable \"%s\" is not in the table; \"%s\" is", shown,
                    message_bytes(text, length, quoted));
    } else {
        tell_reason(source, "syllable \"%s\" is not in the table", shown);
    }
}

// A phrase and a number of syllables that do not match: both counts, and a hint where the
// syllables are joined by apostrophes as some dictionaries write them.
void tell_counts(const LineSource& source, uint32_t char_count, uint32_t syllables,
                 const Field* fields, uint16_t kept) {
    bool apostrophe = false;
    for (uint16_t j = 1; j < kept; ++j) {
        apostrophe = apostrophe || memchr(fields[j].start, '\'', fields[j].length) != nullptr;
    }
    // A full-width blank (U+3000) is a character of the code page, not a separator.
    bool wide_blank = false;
    for (size_t at = 0; at + 1 < fields[0].length && has_lead_bytes(); at += 2) {
        wide_blank = wide_blank || code_point_at(fields[0].start + at) == 0x3000;
    }
    tell_reason(source, "%u character%s but %u syllable%s%s", char_count,
                char_count == 1 ? "" : "s", syllables, syllables == 1 ? "" : "s",
                apostrophe   ? ": part syllables with blanks, not apostrophes"
                : wide_blank ? ": a full-width blank parts the phrase from its syllables; part "
                               "them with a blank or a tab"
                             : "");
}

// Tells why a line whose count of syllables fits its phrase still gives no record: the phrase
// is too long or no character, or a syllable is not one the record can hold. Returns whether
// every syllable was found, with its index in indices.
bool find_syllables(const LineSource& source, const Field* fields, uint32_t char_count,
                    uint16_t* indices) {
    if (char_count > MAX_PHRASE_CHARS) {
        tell_reason(source, "%u characters, more than the 8 of a phrase", char_count);
        return false;
    }
    char shown[SHOWN_TEXT_BYTES];
    if (char_count == 0) {
        tell_reason(source, "the phrase \"%s\" is no whole character",
                    shown_text(fields[0].start, fields[0].length, shown));
        return false;
    }
    for (uint32_t i = 0; i < char_count; ++i) {
        const Field& field = fields[1 + i];
        indices[i] = syllable_index(field, source.number);
        if (indices[i] == 0) {
            tell_unknown_syllable(source, field);
            return false;
        }
        // A record holds 9 bits: a larger index would be written as another syllable's.
        if (indices[i] > MAX_STORED_INDEX) {
            tell_reason(source, "syllable \"%s\" has index %u; a phrase file holds up to 511",
                        shown_text(field.start, field.length, shown), indices[i]);
            return false;
        }
    }
    return true;
}

// Writes the line's record, or tells why the line cannot become one. A field counts as the code
// page's bounded copy keeps it, so a phrase of more than 17 bytes or a syllable of more than 7
// is never compiled. A record's characters are checked against their syllables' lists.
LineOutcome compile_line(const char* line, size_t length, Stream* output,
                         const LineSource& source) {
    Field fields[FIELD_COUNT];
    uint16_t count = split_fields(line, length, fields, FIELD_COUNT);
    if (count == 0) {
        tell_reason(source, length == 0 ? "an empty line" : "a line of blanks and tabs");
        return LINE_ECHOED;
    }
    // A phrase of whole double-byte characters, the common case, is kept whole.
    const Field& phrase = fields[0];
    bool whole = has_lead_bytes() && is_double_byte_text(phrase.start, phrase.length);
    uint32_t char_count = static_cast<uint32_t>((whole ? phrase.length : kept_length(phrase)) / 2);
    if (char_count != count - 1u) {
        if (count == 1) {
            tell_reason(source, "a bare phrase: phrase_from_chars compiles those");
        } else {
            tell_counts(source, char_count, count - 1u, fields,
                        count < FIELD_COUNT ? count : FIELD_COUNT);
        }
        return LINE_ECHOED;
    }
    uint16_t indices[MAX_PHRASE_CHARS];
    if (!find_syllables(source, fields, char_count, indices)) {
        return LINE_ECHOED;
    }
    write_phrase_record(output, char_count, phrase.start, indices);
    check_phrase(phrase.start, char_count, indices, source.number);
    if (has_lead_bytes() && !whole) {
        warn_not_double_byte(source, char_count);
    }
    return LINE_COMPILED;
}

// A line is handled without its line feed.
LineOutcome handle_line(const char* line, size_t length, Stream* output, const LineSource& source) {
    if (length > 0 && line[length - 1] == '\n') {
        --length;
    }
    return compile_line(line, length, output, source);
}

bool is_blank(char byte) {
    return byte == ' ' || byte == '\t';
}

const size_t NO_FIELD_END = 8;  // field_bytes_in_word: the word holds no end of the field

// Bytes of the 8 at bytes before the first below 0x21 (word holds them), or NO_FIELD_END. Such a
// byte ends the field when it is a blank, a tab or the line feed; after any other, the next field
// is found empty, and the line is left to compile_line. Only the lowest byte the subtraction
// flags is sure to be below 0x21; none before it is missed.
size_t field_bytes_in_word(const char* bytes, uint64_t* word) {
    *word = load_word(bytes);
    uint64_t lows = (*word - WORD_ONES * 0x21) & ~*word & WORD_HIGHS;
    return lows != 0 ? lowest_bit(lows) / 8 : NO_FIELD_END;
}

// The phrase of a line of the common kind is found within words of 8 bytes read before its end is
// known: the longest phrase and the byte after it, which ends it, lie in them. They also hold the
// phrase's block, which is copied whatever its length.
const size_t PHRASE_WORDS = 2 * MAX_PHRASE_CHARS / 8 + 1;
const size_t CLEAN_LINE_BYTES_AHEAD = 8 * PHRASE_WORDS;
static_assert(CLEAN_LINE_BYTES_AHEAD > 2 * MAX_PHRASE_CHARS, "the byte after the phrase is ahead");
static_assert(CLEAN_LINE_BYTES_AHEAD >= PHRASE_BLOCK_BYTES, "the phrase's block is read ahead");

// A line of the common kind: a phrase of 2 to 16 bytes of whole double-byte characters, then, one
// per character, a syllable of 1 to 7 bytes below 0x80 that the table holds at an index of at
// most 511, fields parted by blanks and tabs, and an LF or CR LF. Each field is found within words,
// the syllable's in one, which also holds its text as its key. The record is made as the syllables
// are found and dropped with the line. Any other line is compile_line's.
size_t compile_clean_line(const char* bytes, size_t available, Stream* output) {
    static_assert(SYLLABLE_BYTES - 1 < 8, "a syllable and what ends it lie in one word");
    if (available < CLEAN_LINE_BYTES_AHEAD || !has_lead_bytes()) {
        return 0;
    }
    uint64_t word = 0;
    size_t pos = 0;
    for (size_t words = 0, run = NO_FIELD_END; run == NO_FIELD_END && words < PHRASE_WORDS;
         ++words) {
        run = field_bytes_in_word(bytes + pos, &word);
        pos += run;
    }
    uint32_t char_count = static_cast<uint32_t>(pos / 2);
    if (pos < 2 || pos > 2 * MAX_PHRASE_CHARS || !is_double_byte_text(bytes, pos)) {
        return 0;
    }
    RecordBuilder record = begin_phrase_record(output);
    uint32_t found = 0;
    size_t line_end = 0;  // 1 for an LF, 2 for CR LF
    for (;;) {
        // bytes[pos], below 0x21, stops the field before it.
        while (is_blank(bytes[pos])) {
            if (++pos == available) {
                return 0;
            }
        }
        line_end = raw_line_end(bytes, pos, available);
        if (line_end != 0) {
            break;
        }
        if (found == char_count) {
            return 0;
        }
        size_t length =
            available - pos >= 8 ? field_bytes_in_word(bytes + pos, &word) : NO_FIELD_END;
        if (length == 0 || length == NO_FIELD_END) {
            return 0;
        }
        uint64_t key = word & ((uint64_t{1} << (8 * length)) - 1);
        uint16_t index = (key & WORD_HIGHS) == 0 ? lookup_syllable_key(key) : 0;
        // A character not listed under its syllable is counted and told by compile_line.
        // A pair outside the common set may be UTF-8 read as the code page: such a line is
        // judged whole on the general path.
        uint8_t first = static_cast<uint8_t>(bytes[2 * found]);
        uint8_t second = static_cast<uint8_t>(bytes[2 * found + 1]);
        if (index == 0 || index > MAX_STORED_INDEX || !character_listed(first, second, index) ||
            is_suspect_pair(first, second)) {
            return 0;
        }
        set_record_index(&record, found++, index);
        pos += length;
    }
    // The line reads as its pos bytes and an LF.
    if (found != char_count || pos + 1 >= COMPILER_LINE_BYTES) {
        return 0;
    }
    memcpy(phrase_record_text(record, char_count), bytes, PHRASE_BLOCK_BYTES);
    end_phrase_record(output, record, char_count);
    return pos + line_end;
}

// Tells how many syllables were read in another spelling of u-umlaut than the table's.
void tell_respelled(const char* input_name) {
    if (Respelled.count == 0) {
        return;
    }
    size_t length = 0;
    const char* text = syllable_text_of(Respelled.first_index, &length);
    char count[NUMBER_BYTES];
    char first[message_bytes_room(sizeof Respelled.first)];
    char quoted[message_bytes_room(SYLLABLE_BYTES)];
    tell(
        "%s: %s syllable%s read as the table spells u-umlaut, first \"%s\" as \"%s\" on line "
        "%" PRIu64 "\n",
        input_name, grouped_number(Respelled.count, count), Respelled.count == 1 ? "" : "s",
        message_bytes(Respelled.first, strlen(Respelled.first), first),
        message_bytes(text, length, quoted), Respelled.first_line);
}

}  // namespace

int compile_from_syllables(const Options& options) {
    Respelled = {};
    Respelled.allowed = options.text.form != FORM_LISTING;
    if (Respelled.allowed) {
        char u_umlaut[3];
        code_page_u_umlaut(u_umlaut);
        index_umlaut_syllables(u_umlaut);
    }
    int status = compile_lines(options, "a listing", false, handle_line, compile_clean_line);
    tell_respelled(shown_file_name(options.input, false));
    return status;
}
