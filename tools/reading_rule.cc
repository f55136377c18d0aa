/*
 * Settles phrases whose characters have several syllables by the readings files, and reports where
 * those files and the table disagree. Per-character syllable counts come from ReadingsStart
 * offsets into CharacterReadings, and a phrase's readings come from readings_of_phrase, each
 * opened with unpack_reading. take_reading accepts a phrase only when its file gives exactly one
 * reading that lists every character under its syllable; otherwise tell_refused_reading explains
 * why. note_table_reading counts phrases the table read alone but a file reads otherwise.
 * Differences keeps the first of these and must be cleared by start_reading_rule before a run and
 * reported by tell_table_over_readings after it.
 */
#include "tools/reading_rule.h"

#include <cstdio>
#include <cstring>

#include "platform/messages.h"
#include "table/character_lookup.h"
#include "table/readings_index.h"
#include "table/syllable_table.h"
#include "text/multibyte.h"
#include "tools/readings.h"
#include "tools/run_report.h"

namespace {

// A phrase that the table read alone, but the first file that holds it reads otherwise: how many,
// and the first.
struct TableOverReadings {
    // Counts every differing phrase, although only the first one's details are kept in the fields
    // below.
    uint64_t count;
    uint64_t first_line;
    uint32_t char_count;
    // Only the first 2 * char_count bytes are filled, and the phrase is shown with that length.
    char phrase[PHRASE_BLOCK_BYTES];
    // table holds the indices the table gave, and readings holds the file's first reading,
    // unpacked.
    uint16_t table[MAX_PHRASE_CHARS];
    uint16_t readings[MAX_PHRASE_CHARS];
    // An index that readings_file_name turns into a name for the report.
    uint32_t file;
};

// Cleared by start_reading_rule, filled by note_table_reading and read by
// tell_table_over_readings.
TableOverReadings Differences;

// The readings of a phrase named, parted by commas: "yin hang, yin xing".
void name_readings(const PhraseReadings& found, uint32_t char_count, char* names) {
    // Each reading is written right after the last, so at tracks the end of the text so far; the
    // caller's buffer holds MAX_KEPT_READINGS readings with their separators.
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
    // Once no further reasons are told, the refusal is only counted.
    if (!next_reason_told()) {
        count_untold_reason();
        return;
    }
    static SeveralSyllables several;
    describe_several(phrase + 2 * several_at, &several);
    char shown[SHOWN_TEXT_BYTES];
    shown_text(phrase, 2 * char_count, shown);
    const char* file = readings_file_name(found.file);
    // The number of kept readings picks the message: none held, several held, or exactly one with
    // a character unlisted under its syllable.
    if (found.count == 0) {
        tell_reason(source, "%s has %u syllables: %s; no --readings file holds %s",
                    several.character, several.count, several.names, shown);
    } else if (found.count > 1) {
        char names[MAX_KEPT_READINGS * (READING_NAMES_BYTES + 2)];
        name_readings(found, char_count, names);
        // A count equal to MAX_KEPT_READINGS may hide more readings, hence "at least".
        tell_reason(source, "%s has %u syllables: %s; %s holds %s%u readings of %s: %s",
                    several.character, several.count, several.names, file,
                    found.count == MAX_KEPT_READINGS ? "at least " : "", found.count, shown, names);
    } else {
        char reading[READING_NAMES_BYTES];
        name_reading(indices, char_count, reading);
        char character[SHOWN_TEXT_BYTES];
        shown_text(phrase + 2 * unlisted, 2, character);
        size_t length = 0;
        // The syllable's text comes with its length and is printed by it through %.*s.
        const char* syllable = syllable_text_of(indices[unlisted], &length);
        tell_reason(source,
                    "%s has %u syllables: %s; %s reads %s as %s, but the table does not list %s "
                    "under %.*s",
                    several.character, several.count, several.names, file, shown, reading,
                    character, static_cast<int>(length), syllable);
    }
}

}  // namespace

uint32_t readings_of_key(uint8_t first, uint8_t second) {
    // Consecutive offsets bound a key's syllables in CharacterReadings, so offsets 10 and 13 give
    // 3 syllables.
    uint32_t key = (first << 8) | second;
    return ReadingsStart[key + 1] - ReadingsStart[key];
}

// Fills several with the character's text, its syllable count, and the names read from the same
// CharacterReadings range that readings_of_key counts.
void describe_several(const char* pair, SeveralSyllables* several) {
    uint8_t first = static_cast<uint8_t>(pair[0]);
    uint8_t second = static_cast<uint8_t>(pair[1]);
    shown_text(pair, 2, several->character);
    several->count = readings_of_key(first, second);
    syllable_names(CharacterReadings + ReadingsStart[(first << 8) | second], several->count,
                   several->names);
}

// The pair must be a double-byte character as tell_unresolved in phrase_from_chars takes one.
bool has_several_syllables(const char* line, size_t i) {
    uint8_t first = static_cast<uint8_t>(line[2 * i]);
    uint8_t second = static_cast<uint8_t>(line[2 * i + 1]);
    // A pair that fails these tests never counts as having several syllables, so its caller tells
    // it as unresolved.
    bool pair = first >= 0x80 && (!has_lead_bytes() || is_lead_byte(first)) && second >= 0x40;
    return pair && readings_of_key(first, second) >= 2;
}

// Joins the indices' syllable names with single spaces, as in "yin hang"; each piece, with its
// space, is cut at SYLLABLE_BYTES characters.
void name_reading(const uint16_t* indices, uint32_t char_count, char* names) {
    size_t at = 0;
    for (uint32_t i = 0; i < char_count; ++i) {
        size_t length = 0;
        const char* text = syllable_text_of(indices[i], &length);
        at +=
            static_cast<size_t>(snprintf(names + at, SYLLABLE_BYTES + 1, "%s%.*s", i > 0 ? " " : "",
                                         static_cast<int>(length), text != nullptr ? text : "?"));
    }
    names[at] = '\0';
}

void unpack_reading(const char* packed, uint32_t char_count, uint16_t* indices) {
    for (uint32_t i = 0; i < char_count; ++i) {
        indices[i] = reading_index(packed, i);
    }
}

// True only when some file holds the phrase and none of its kept readings matches indices; a
// phrase that no file holds never differs.
bool readings_differ(const char* phrase, uint32_t char_count, const uint16_t* indices) {
    PhraseReadings found = readings_of_phrase(phrase, char_count);
    for (uint32_t i = 0; i < found.count; ++i) {
        if (is_reading(found.packed[i], indices, char_count)) {
            return false;
        }
    }
    return found.count > 0;
}

// Must run before a run's lines, because note_table_reading keeps details only while the count is
// zero.
void start_reading_rule() {
    Differences = {};
}

void note_table_reading(const char* phrase, uint32_t char_count, const uint16_t* indices,
                        uint64_t line) {
    // The post-increment counts each differing phrase but lets only the first through: a count of
    // 0 passes and becomes 1, and later phrases raise it and return.
    if (!readings_differ(phrase, char_count, indices) || Differences.count++ > 0) {
        return;
    }
    // The phrase is looked up again for its file and first reading, which readings_differ does not
    // hand back.
    PhraseReadings found = readings_of_phrase(phrase, char_count);
    Differences.first_line = line;
    Differences.char_count = char_count;
    Differences.file = found.file;
    memcpy(Differences.phrase, phrase, 2 * char_count);
    memcpy(Differences.table, indices, char_count * sizeof indices[0]);
    unpack_reading(found.packed[0], char_count, Differences.readings);
}

// Reports nothing when no phrase differed; otherwise it writes one line with the grouped count,
// the first phrase and its line, both readings, and the file.
void tell_table_over_readings(const char* input_name) {
    if (Differences.count == 0) {
        return;
    }
    char count[NUMBER_BYTES];
    char line[NUMBER_BYTES];
    char phrase[SHOWN_TEXT_BYTES];
    char table[READING_NAMES_BYTES];
    char readings[READING_NAMES_BYTES];
    name_reading(Differences.table, Differences.char_count, table);
    name_reading(Differences.readings, Differences.char_count, readings);
    tell(
        "%s: %s phrase%s compiled as the table reads %s, which --readings reads otherwise; "
        "first %s on line %s: %s in the table, %s in %s\n",
        input_name, grouped_number(Differences.count, count), Differences.count == 1 ? "" : "s",
        Differences.count == 1 ? "it" : "them",
        shown_text(Differences.phrase, 2 * Differences.char_count, phrase),
        grouped_number(Differences.first_line, line), table, readings,
        readings_file_name(Differences.file));
}

// A phrase that no file holds, or that the first holding it reads several ways, or under a
// syllable whose list lacks a character, is told why; any character may be the one unlisted.
bool take_reading(const LineSource& source, const char* phrase, uint32_t char_count,
                  size_t several_at, uint16_t* indices) {
    PhraseReadings found = readings_of_phrase(phrase, char_count);
    uint32_t unlisted = char_count;
    // Only a single reading can be taken; with none or several, unlisted stays char_count and
    // indices are left untouched.
    if (found.count == 1) {
        // The caller's indices are replaced by the reading even when a character then proves
        // unlisted.
        unpack_reading(found.packed[0], char_count, indices);
        // Stops at the first character whose syllable's list lacks it, which is the one the
        // message names.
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
