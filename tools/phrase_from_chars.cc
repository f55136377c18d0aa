// phrase_from_chars: compiles bare phrases into a binary phrase file, finding each character's
// syllable in the table's character lists. A phrase is compiled when every character has exactly
// one syllable, or, with --readings, when a character has several and the first readings file
// that holds the whole phrase reads it one way, each character under a syllable whose list holds
// it; phrases of more than 8 characters are dropped, the rest echoed.
#include <cstdio>
#include <cstring>

#include "phrase/phrase_record.h"
#include "platform/word.h"
#include "table/character_lookup.h"
#include "text/text_judge.h"
#include "tools/compile_lines.h"
#include "tools/conversions.h"
#include "tools/fast_paths.h"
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

// A character that several lists hold, named with their syllables: "行 has 2 syllables: hang,
// xing".
struct SeveralSyllables {
    char character[SHOWN_TEXT_BYTES];
    uint32_t count;
    char names[TABLE_NAMES_BYTES];
};

uint32_t readings_of_key(uint8_t first, uint8_t second) {
    uint32_t key = (first << 8) | second;
    return ReadingsStart[key + 1] - ReadingsStart[key];
}

void describe_several(const char* pair, SeveralSyllables* several) {
    uint32_t key = (static_cast<uint8_t>(pair[0]) << 8) | static_cast<uint8_t>(pair[1]);
    shown_text(pair, 2, several->character);
    several->count = ReadingsStart[key + 1] - ReadingsStart[key];
    syllable_names(CharacterReadings + ReadingsStart[key], several->count, several->names);
}

// Whether the pair at byte 2i is a double-byte character that several lists hold: the one kind
// of character whose phrase --readings may read.
bool has_several_syllables(const char* line, size_t i) {
    uint8_t first = static_cast<uint8_t>(line[2 * i]);
    uint8_t second = static_cast<uint8_t>(line[2 * i + 1]);
    bool pair = first >= 0x80 && (!has_lead_bytes() || is_lead_byte(first)) && second >= 0x40;
    return pair && readings_of_key(first, second) >= 2;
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

// The readings of a phrase named, parted by commas: "yin hang, yin xing".
void name_readings(const PhraseReadings& found, uint32_t char_count, char* names) {
    size_t at = 0;
    for (uint32_t i = 0; i < found.count; ++i) {
        uint16_t reading[MAX_PHRASE_CHARS];
        unpack_reading(found.packed[i], char_count, reading);
        if (i > 0) {
            memcpy(names + at, ", ", 2);
            at += 2;
        }
        name_reading(reading, char_count, names + at);
        at += strlen(names + at);
    }
    names[at] = '\0';
}

// Why the readings give the phrase no reading, after what its character of several syllables
// (at byte 2 * several_at) is: no file holds it, or the first that does holds it several ways
// (the first MAX_KEPT_READINGS named), or reads a character under a syllable whose list lacks it
// (unlisted, with the one reading in indices).
void tell_refused_reading(const LineSource& source, const char* phrase, uint32_t char_count,
                          size_t several_at, const PhraseReadings& found, uint32_t unlisted,
                          const uint16_t* indices) {
    if (!next_reason_told()) {
        count_untold_reason();
        return;
    }
    static SeveralSyllables several;
    describe_several(phrase + 2 * several_at, &several);
    char shown[SHOWN_TEXT_BYTES];
    shown_text(phrase, 2 * char_count, shown);
    const char* file = readings_file_name(found.file);
    if (found.count == 0) {
        tell_reason(source, "%s has %u syllables: %s; no --readings file holds %s",
                    several.character, several.count, several.names, shown);
    } else if (found.count > 1) {
        char names[MAX_KEPT_READINGS * (READING_NAMES_BYTES + 2)];
        name_readings(found, char_count, names);
        tell_reason(source, "%s has %u syllables: %s; %s holds %s%u readings of %s: %s",
                    several.character, several.count, several.names, file,
                    found.count == MAX_KEPT_READINGS ? "at least " : "", found.count, shown, names);
    } else {
        char reading[READING_NAMES_BYTES];
        name_reading(indices, char_count, reading);
        char character[SHOWN_TEXT_BYTES];
        shown_text(phrase + 2 * unlisted, 2, character);
        size_t length = 0;
        const char* syllable = syllable_text_of(indices[unlisted], &length);
        tell_reason(source,
                    "%s has %u syllables: %s; %s reads %s as %s, but the table does not list %s "
                    "under %.*s",
                    several.character, several.count, several.names, file, shown, reading,
                    character, static_cast<int>(length), syllable);
    }
}

// The rule of --readings for a phrase whose character at byte 2 * several_at has several
// syllables (and none has none): the one reading of the first file that holds the whole phrase,
// into indices, when the table lists each character under its syllable there.
bool take_reading(const LineSource& source, const char* phrase, uint32_t char_count,
                  size_t several_at, uint16_t* indices) {
    PhraseReadings found = readings_of_phrase(phrase, char_count);
    uint32_t unlisted = char_count;
    if (found.count == 1) {
        unpack_reading(found.packed[0], char_count, indices);
        for (uint32_t i = 0; i < char_count && unlisted == char_count; ++i) {
            if (!character_listed(static_cast<uint8_t>(phrase[2 * i]),
                                  static_cast<uint8_t>(phrase[2 * i + 1]), indices[i])) {
                unlisted = i;
            }
        }
        if (unlisted == char_count) {
            return true;
        }
    }
    tell_refused_reading(source, phrase, char_count, several_at, found, unlisted, indices);
    return false;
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
inline size_t compile_clean(const char* bytes, size_t available, Stream* output, bool readings) {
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
        if (first < ' ') {
            line_end = raw_line_end(bytes, 2 * char_count, available);
            if (line_end != 0) {
                break;
            }
            return 0;
        }
        // No list holds a byte 0x09 to 0x0D, so a pair never ends in an LF or CR that a
        // character of the table could own; any control byte there sends the line to
        // compile_line all the same.
        if (char_count == MAX_PHRASE_CHARS || !is_lead_byte(first) || second < ' ') {
            return 0;
        }
        // A pair outside the common set may be UTF-8 read as the code page: such a line is
        // judged whole on the general path.
        uint16_t index = lookup_character(first, second);
        if (index == 0 || is_suspect_pair(first, second)) {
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
