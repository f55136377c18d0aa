// phrase_from_chars --readings=FILE: the readings of whole phrases, from dictionaries the user
// trusts, for phrases with a character of several syllables. A file may be a listing in the code
// page or in UTF-8, Rime's dictionary or export, or libime's text; its encoding and its form are
// told from its own bytes. Its lines are checked as phrase_from_syllables checks a listing: a
// line that gives no reading is told (among the run's reasons) and not used.
#pragma once

#include <cstddef>
#include <cstdint>

#include "table/readings_index.h"
#include "table/syllable_table.h"
#include "tools/line_warnings.h"
#include "tools/options.h"

// Reads every readings file that the options name into memory and judges its encoding and form,
// before anything is written; a file that cannot be read, or that is no file of readings, is
// refused with one line on standard error, and the answer is false. Files that may not be
// replaced are guarded from being the output.
bool read_readings_files(const Options& options);

// Keeps the reading of every line of the files read that gives one, telling why the others give
// none. Call once the run's report has started.
void index_readings();

// Whether a byte 0x1A ended a readings file before its end (told as it was read).
bool readings_stopped();

// Frees the readings; a run without them has none.
void finish_readings();

// The readings of a phrase of char_count characters (2n bytes at phrase) in the first file that
// holds it, found through the index's hash or, on the general path, by a walk over all of it.
PhraseReadings readings_of_phrase(const char* phrase, uint32_t char_count);

// The name of a readings file (from 0) as messages show it.
const char* readings_file_name(uint32_t file);

// Writes the texts of the syllables of a reading, parted by blanks ("yin hang"), into names.
const size_t READING_NAMES_BYTES = MAX_PHRASE_CHARS * SYLLABLE_BYTES + 1;
void name_reading(const uint16_t* indices, uint32_t char_count, char* names);

// The indices of a reading as packed in the index.
void unpack_reading(const char* packed, uint32_t char_count, uint16_t* indices);

// For a phrase that the table reads alone (indices): whether the first file that holds it reads
// it otherwise, and the note of it for the end of the run, with the line it stands on.
bool readings_differ(const char* phrase, uint32_t char_count, const uint16_t* indices);
void note_table_reading(const char* phrase, uint32_t char_count, const uint16_t* indices,
                        uint64_t line);

// After the run's count: how many phrases the table read otherwise than the readings, and the
// first.
void tell_table_over_readings(const char* input_name);
