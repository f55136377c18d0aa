// Each code page's double-byte characters and their Unicode forms, both ways, as Windows converts
// them (MultiByteToWideChar and WideCharToMultiByte without best fit), on every system alike.
//
// The tables come from Windows's own code page files (see text/generate_code_page_tables.py),
// user-defined areas included: Windows reads them as the Private Use Area, and so do these. Where
// Windows reads several pairs as one code point, only the pair that it writes that code point as
// is a character here; the others (ten pairs in CP950, 398 in CP932) are none. So every character
// goes to Unicode and back to the very pair it came from, and no two pairs share a code point.
//
// Single bytes are not here: a phrase's characters are all pairs.
#pragma once

#include <cstdint>

#include "text/code_page.h"

// The Unicode code point of the double-byte character lead, trail of the code page; 0 when the
// pair is no character of it (and always for CODE_PAGE_NONE and CODE_PAGE_OTHER).
uint32_t pair_to_unicode(CodePageId id, uint8_t lead, uint8_t trail);

// Prepares unicode_to_pair for the code page: call once, before the first unicode_to_pair.
void prepare_unicode_to_pair(CodePageId id);

const uint32_t CODE_POINTS = 0x10000;  // every code page's characters are in the BMP

// The pair of each code point in the prepared code page, 0 for none; filled by
// prepare_unicode_to_pair, so that a run that never writes a code page never touches it.
extern uint16_t PairOfCodePoint[CODE_POINTS];

// The double-byte character of the prepared code page whose Unicode form is code_point, as
// lead << 8 | trail; 0 when it has none.
inline uint16_t unicode_to_pair(uint32_t code_point) {
    return code_point < CODE_POINTS ? PairOfCodePoint[code_point] : 0;
}

// The pair of the code page that is the character code_point, found by a search of every pair
// (for a message, not for every line); 0 when there is none.
uint16_t find_pair_of(CodePageId id, uint32_t code_point);
