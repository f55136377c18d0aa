// phrase_from_chars: compiles bare phrases into a binary phrase file, finding each character's
// syllable in the table's character lists. A phrase is compiled when every character has exactly
// one syllable, or, with --readings, when a character has several and the first readings file
// that holds the whole phrase reads it one way, each character under a syllable whose list holds
// it; phrases of more than 8 characters are dropped, the rest echoed.
#include <cstdio>
#include <cstring>

#include "phrase/phrase_record.h"
#include "platform/inlining.h"
#include "platform/word.h"
#include "table/character_lookup.h"
#include "text/text_judge.h"
#include "tools/clean_characters.h"
#include "tools/compile_lines.h"
#include "tools/conversions.h"
#include "tools/fast_paths.h"
#include "tools/reading_rule.h"
#include "tools/readings.h"
#include "tools/run_report.h"
#include "tools/tool_main.h"

namespace {

// The general path searches the 420 lists themselves.
uint16_t character_index(uint8_t first, uint8_t second) {
    return FastPaths ? lookup_character(first, second) : lookup_character_direct(first, second);
}

// Names the single-byte character at byte position (from 1) of the piece as the user sees it.
void tell_single_byte(const LineSource& source, uint8_t byte, size_t piece_position) {
    tell_reason(source, "%s at byte %zu: phrases are whole double-byte characters",
                single_byte_name(byte), line_position(source, piece_position));
}

// Tells why the pair at byte 2i of the line gives no syllable: a byte that begins no character
// of two, a character cut short by a byte that cannot end one, or a character that no list or
// several lists hold (named).
void tell_unresolved(const LineSource& source, const char* line, size_t i) {
    if (!next_reason_told()) {
        count_untold_reason();
        return;
    }
    uint8_t first = static_cast<uint8_t>(line[2 * i]);
    uint8_t second = static_cast<uint8_t>(line[2 * i + 1]);
    size_t position = 2 * i + 1;
    if (first < 0x80 || (has_lead_bytes() && !is_lead_byte(first))) {
        tell_single_byte(source, first, position);
        return;
    }
    if (second < 0x40) {
        tell_reason(source, "byte 0x%02X at byte %zu is half a character", first,
                    line_position(source, position));
        return;
    }
    // Without lead bytes the lookup and the readings read the lists differently: one reading is
    // no help there.
    if (readings_of_key(first, second) < 2) {
        char character[SHOWN_TEXT_BYTES];
        tell_reason(source, "%s has no syllable in the table",
                    shown_text(line + 2 * i, 2, character));
        return;
    }
    static SeveralSyllables several;
    describe_several(line + 2 * i, &several);
    tell_reason(source, "%s has %u syllables: %s", several.character, several.count, several.names);
}

// Characters are the byte pairs from the line's first byte on; the count includes the line feed
// in the length, so a line of k double-byte characters has k with or without it. A line that
// gives no record is told why, from the step that turned it away; the driver echoes it.
LineOutcome compile_line(const char* line, size_t length, Stream* output,
                         const LineSource& source) {
    size_t char_count = length / 2;
    if (char_count > MAX_PHRASE_CHARS) {
        tell_reason(source, "dropped: %zu characters, more than the 8 of a phrase", char_count);
        return LINE_DROPPED;
    }
    size_t text_length = length > 0 && line[length - 1] == '\n' ? length - 1 : length;
    // The loop also tells whether each pair begins with a lead byte, for the warning about a
    // phrase that is not whole double-byte characters.
    uint16_t indices[MAX_PHRASE_CHARS];
    bool lead_bytes = true;
    size_t several_at = char_count;  // the first character of several syllables
    for (size_t i = 0; i < char_count; ++i) {
        uint8_t first = static_cast<uint8_t>(line[2 * i]);
        indices[i] = character_index(first, static_cast<uint8_t>(line[2 * i + 1]));
        lead_bytes = lead_bytes && is_lead_byte(first);
        if (indices[i] != 0) {
            continue;
        }
        if (!readings_indexed() || !has_several_syllables(line, i)) {
            tell_unresolved(source, line, i);
            return LINE_ECHOED;
        }
        several_at = several_at < i ? several_at : i;
    }
    if (char_count == 0) {
        if (text_length == 0) {
            tell_reason(source, "an empty line");
        } else {
            tell_single_byte(source, static_cast<uint8_t>(line[0]), 1);
        }
        return LINE_ECHOED;
    }
    uint32_t count = static_cast<uint32_t>(char_count);
    if (several_at < char_count) {
        if (!take_reading(source, line, count, several_at, indices)) {
            return LINE_ECHOED;
        }
        ++Counts.from_readings;
    } else if (readings_indexed()) {
        note_table_reading(line, count, indices, source.number);
    }
    write_phrase_record(output, count, line, indices);
    if (has_lead_bytes() && (!lead_bytes || text_length != 2 * char_count)) {
        warn_not_double_byte(source, static_cast<uint32_t>(char_count));
    }
    return LINE_COMPILED;
}

// The bytes a line of the common kind is read from before its end is known: a pair for each of 8
// characters and the pair after them, which must begin its line end. The phrase is copied as one
// block, whatever its length.
const size_t CLEAN_LINE_BYTES_AHEAD = 2 * (MAX_PHRASE_CHARS + 1);
static_assert(CLEAN_LINE_BYTES_AHEAD >= PHRASE_BLOCK_BYTES, "the phrase's block is read ahead");

// A phrase of whole double-byte characters with one syllable each, taken pair by pair up to its
// line end: the pair that begins with the LF, or that is CR LF, ends the line. A line end can
// also stand second in a pair after a byte that is no lead byte; such a line is compile_line's,
// as is any that is not seen whole in the bytes ahead that the longest phrase and its CR LF take.
// The record is made as the characters are found; it is dropped with the line.
// With --readings, a phrase that the first file holding it reads otherwise than the table is
// compile_line's, which notes it.
ALWAYS_INLINE size_t compile_clean(const char* bytes, size_t available, Stream* output,
                                   bool readings) {
    if (available < CLEAN_LINE_BYTES_AHEAD || !has_lead_bytes()) {
        return 0;
    }
    uint16_t indices[MAX_PHRASE_CHARS];
    RecordBuilder record = begin_phrase_record(output);
    uint32_t char_count = 0;
    size_t line_end = 0;  // 1 for an LF, 2 for CR LF
    for (;; ++char_count) {
        uint8_t first = static_cast<uint8_t>(bytes[2 * char_count]);
        uint8_t second = static_cast<uint8_t>(bytes[2 * char_count + 1]);
        // A pair outside the common set may be UTF-8 read as the code page: such a line is
        // judged whole on the general path, as is one with a pair of no single list. So is a
        // pair of a first byte that is no lead byte, or of a control byte second: no list holds
        // a byte 0x09 to 0x0D, so a pair never ends in an LF or CR that a character of the table
        // could own, and any control byte there sends the line to compile_line all the same.
        // clean_character answers 0 for all of them, and for the pair of the line end.
        uint16_t index = clean_character(first, second);
        if (index == 0 || char_count == MAX_PHRASE_CHARS) {
            if (first < ' ') {
                line_end = raw_line_end(bytes, 2 * char_count, available);
                if (line_end != 0) {
                    break;
                }
            }
            return 0;
        }
        set_record_index(&record, char_count, index);
        indices[char_count] = index;
    }
    if (char_count == 0 || (readings && readings_differ(bytes, char_count, indices))) {
        return 0;
    }
    memcpy(phrase_record_text(record, char_count), bytes, PHRASE_BLOCK_BYTES);
    end_phrase_record(output, record, char_count);
    return 2 * char_count + line_end;
}

size_t compile_clean_line(const char* bytes, size_t available, Stream* output) {
    return compile_clean(bytes, available, output, false);
}

size_t compile_clean_line_or_differing(const char* bytes, size_t available, Stream* output) {
    return compile_clean(bytes, available, output, true);
}

}  // namespace

// The readings files are read, and refused when they are none, before the input is opened; their
// lines are checked once the run's report has begun, so that their reasons count among its own.
int compile_from_chars(const Options& options) {
    if (!read_readings_files(options)) {
        return 1;
    }
    start_reading_rule();
    bool readings = options.readings_count > 0;
    RunHooks hooks = {readings ? index_readings : nullptr,
                      readings ? tell_table_over_readings : nullptr};
    int status =
        compile_lines(options, "a phrase list", true, compile_line,
                      readings ? compile_clean_line_or_differing : compile_clean_line, hooks);
    status = readings_stopped() ? 1 : status;
    finish_readings();
    return status;
}
