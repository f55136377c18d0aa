// Whether the table is the one the phrases were made with. Syllable indices are positions in the
// table, so another table reads the same phrase file as other syllables without a sign; but each
// character of a phrase normally stands in the character list of its syllable, and with another
// table most do not. A phrase with a character that its syllable's list lacks is no error (a
// user may give a character a reading of its own): such phrases are counted, and told at the
// end of the run with the first of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "table/character_lookup.h"

// The phrases seen so far whose characters are not all listed under their syllables, and where
// the first of them was met (a byte offset or a line number), its character and its syllable.
struct TableCheck {
    uint64_t unlisted;
    uint64_t first_where;
    char first_character[2];
    uint16_t first_index;
};

extern TableCheck Check;

void start_table_check();

// Whether character i of text (2 bytes each) is listed under indices[i], for each of the count;
// a phrase that has one that is not is counted, and remembered with where when it is the first.
bool check_phrase(const char* text, uint32_t count, const uint16_t* indices, uint64_t where);

// After a run over phrases phrases: when any had a character not listed, one line on standard
// error saying how many, the first (where_format holds where: "in the record at byte %s"), and,
// when they and the strangers (records with a syllable index the table lacks) are more than
// half, asking whether another table made them.
void tell_table_check(const char* input_name, uint64_t phrases, const char* where_format,
                      uint64_t strangers);

// The question that ends a report whose phrases are mostly not the table's: "; were they made
// with another table?", or "" when suspect is no more than half of phrases.
const char* another_table_question(uint64_t suspect, uint64_t phrases);
