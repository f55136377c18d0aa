// phrase_from_chars --readings=FILE: the readings of whole phrases, from dictionaries the user
// trusts, for phrases with a character of several syllables. A file may be a listing in the code
// page or in UTF-8, Rime's dictionary or export, or libime's text; its encoding and its form are
// told from its own bytes. Its lines are checked as phrase_from_syllables checks a listing: a
// line that gives no reading is told (among the run's reasons) and not used.
#pragma once

#include <cstddef>
#include <cstdint>

#include "table/readings_index.h"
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

// Whether a byte 0x1A ended a readings file before its end (told with its lines).
bool readings_stopped();

// Frees the readings; a run without them has none.
void finish_readings();

// The readings of a phrase of char_count characters (2n bytes at phrase) in the first file that
// holds it, found through the index's hash or, on the general path, by a walk over all of it.
PhraseReadings readings_of_phrase(const char* phrase, uint32_t char_count);

// The name of a readings file (from 0) as messages show it.
const char* readings_file_name(uint32_t file);
