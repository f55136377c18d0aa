// The rule by which phrase_from_chars --readings compiles a phrase with a character of several
// syllables: the first readings file that holds the whole phrase must read it one way, each
// character under a syllable whose list in the table holds it; anything looser would be a guess,
// and a wrong reading stored is a phrase the input method never offers, reported as a success.
// A phrase that the table reads alone keeps the table's reading; where the readings read it
// otherwise, the run says so at its end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "phrase/phrase_record.h"
#include "table/syllable_table.h"
#include "tools/line_warnings.h"
#include "tools/shown_text.h"

// Forgets what an earlier run noted.
void start_reading_rule();

// How many lists hold the character of the two bytes (the lists read as pairs).
uint32_t readings_of_key(uint8_t first, uint8_t second);

// A character that several lists hold, named with their syllables: "行 has 2 syllables: hang,
// xing".
struct SeveralSyllables {
    char character[SHOWN_TEXT_BYTES];
    uint32_t count;
    char names[TABLE_NAMES_BYTES];
};

// Names the character of the two bytes at pair, which several lists hold.
void describe_several(const char* pair, SeveralSyllables* several);

// Whether the pair at byte 2i of the line is a double-byte character that several lists hold:
// the one kind of character whose phrase --readings may read.
bool has_several_syllables(const char* line, size_t i);

// The rule for a phrase of char_count characters (2n bytes at phrase) whose character at byte
// 2 * several_at has several syllables, and none has none: true, with the reading in indices,
// when the first readings file that holds the phrase reads it one way and the table lists each
// character under its syllable there; otherwise false, after telling why.
bool take_reading(const LineSource& source, const char* phrase, uint32_t char_count,
                  size_t several_at, uint16_t* indices);

// For a phrase that the table reads alone (indices): whether the first file that holds it reads
// it otherwise, and the note of it for the end of the run, with the line it stands on.
bool readings_differ(const char* phrase, uint32_t char_count, const uint16_t* indices);
void note_table_reading(const char* phrase, uint32_t char_count, const uint16_t* indices,
                        uint64_t line);

// After the run's count: how many phrases the table read otherwise than the readings, and the
// first.
void tell_table_over_readings(const char* input_name);

// Writes the texts of the syllables of a reading, parted by blanks ("yin hang"), into names.
const size_t READING_NAMES_BYTES = MAX_PHRASE_CHARS * SYLLABLE_BYTES + 1;
void name_reading(const uint16_t* indices, uint32_t char_count, char* names);

// The indices of a reading as packed in the index.
void unpack_reading(const char* packed, uint32_t char_count, uint16_t* indices);
