// phrase_from_syllables: compiles a syllable listing (per line a phrase and the syllable of each
// of its characters) into a binary phrase file, and echoes every line it cannot compile.
#include <cstring>

#include "phrase/phrase_record.h"
#include "platform/inlining.h"
#include "platform/messages.h"
#include "platform/word.h"
#include "table/syllable_table.h"
#include "table/umlaut_syllables.h"
#include "text/fields.h"
#include "text/text_convert.h"
#include "text/text_judge.h"
#include "tools/clean_characters.h"
#include "tools/compile_lines.h"
#include "tools/conversions.h"
#include "tools/fast_paths.h"
#include "tools/listing_line.h"
#include "tools/run_report.h"
#include "tools/table_check.h"
#include "tools/tool_main.h"

namespace {

ListingCheck Listing;

// Writes the line's record, or tells why the line cannot become one. A record's characters are
// checked against their syllables' lists.
LineOutcome compile_line(const char* line, size_t length, Stream* output,
                         const LineSource& source) {
    ListingLine read;
    if (!read_listing_line(line, length, source, &Listing, &read)) {
        return LINE_ECHOED;
    }
    write_phrase_record(output, read.char_count, read.phrase, read.indices);
    check_phrase(read.phrase, read.char_count, read.indices, source.number);
    if (has_lead_bytes() && !read.whole) {
        warn_not_double_byte(source, read.char_count);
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

// Whether the pair of a phrase may stand in a clean line with the syllable of index, in full: a
// lead byte first, and a character listed under its syllable, whose index a record holds. A
// character not listed under its syllable is counted and told by compile_line. A pair outside
// the common set may be UTF-8 read as the code page: such a line is judged whole on the general
// path. Most characters are the one that a single list holds, and clean_character answers for
// them; this is for the others.
bool is_clean_pair(uint8_t first, uint8_t second, uint16_t index) {
    return is_lead_byte(first) && index <= MAX_STORED_INDEX &&
           character_listed(first, second, index) && !is_suspect_pair(first, second);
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
ALWAYS_INLINE size_t compile_clean_line(const char* bytes, size_t available, Stream* output) {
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
    // Each pair is found a lead byte with its syllable below.
    uint32_t char_count = static_cast<uint32_t>(pos / 2);
    if (pos < 2 || pos > 2 * MAX_PHRASE_CHARS || pos % 2 != 0) {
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
        uint8_t first = static_cast<uint8_t>(bytes[2 * found]);
        uint8_t second = static_cast<uint8_t>(bytes[2 * found + 1]);
        if (index == 0 ||
            (clean_character(first, second) != index && !is_clean_pair(first, second, index))) {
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

}  // namespace

int compile_from_syllables(const Options& options) {
    start_listing_check(&Listing, "a bare phrase: phrase_from_chars compiles those",
                        options.text.form != FORM_LISTING);
    if (Listing.respell) {
        char u_umlaut[3];
        code_page_u_umlaut(u_umlaut);
        index_umlaut_syllables(u_umlaut);
    }
    int status = compile_lines(options, "a listing", false, handle_line, compile_clean_line,
                               {nullptr, nullptr});
    tell_respelled(Listing, shown_file_name(options.input, false));
    return status;
}
