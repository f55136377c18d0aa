// A listing's line checked as phrase_from_syllables compiles it: a phrase, then one syllable per
// character, every syllable one the table holds at an index a record can store. The same check
// reads the lines of a readings file (phrase_from_chars --readings), so that both take the same
// lines and tell the same reasons for the others.
#pragma once

#include <cstddef>
#include <cstdint>

#include "phrase/phrase_record.h"
#include "table/syllable_table.h"
#include "tools/line_warnings.h"

// What a reader of listings keeps from line to line: the reason it tells for a phrase without
// syllables, and the syllables read in another input method's spelling of u-umlaut than the
// table's (lue for the table's lve), with the first of them. Only text of another input method
// is read so.
struct ListingCheck {
    const char* bare_phrase;
    bool respell;
    uint64_t respelled;
    uint64_t first_line;
    char first[SYLLABLE_BYTES];
    uint16_t first_index;
};

// Prepares the check of a file's lines, and the table's syllables of u-umlaut for a respelling
// one.
void start_listing_check(ListingCheck* check, const char* bare_phrase, bool respell);

// Tells how many syllables of the file were read as the table spells u-umlaut, when any were.
void tell_respelled(const ListingCheck& check, const char* name);

// A line that gives a record: its phrase (char_count characters, 2 bytes each, from phrase), and
// the index of each character's syllable. whole: the phrase is whole double-byte characters.
struct ListingLine {
    const char* phrase;
    uint32_t char_count;
    bool whole;
    uint16_t indices[MAX_PHRASE_CHARS];
};

// Reads the length bytes of a listing line in the code page (without its line feed); false, after
// telling why, when it gives no record. A field counts as the code page's bounded copy keeps it,
// so a phrase of more than 17 bytes or a syllable of more than 7 is never taken.
bool read_listing_line(const char* line, size_t length, const LineSource& source,
                       ListingCheck* check, ListingLine* read);
