// The text side of a run in UTF-8: lines converted between UTF-8 and the code page that the phrase
// file and the table are in, character by character, losing nothing. A character that cannot be
// converted is told, never replaced, never cut in half.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/code_page.h"

// Prepares both ways for the code page: call once, before the first conversion, in a run whose
// text side is UTF-8.
void prepare_text_conversion(CodePageId id);

// What stopped a conversion, and where.
enum ConvertFault : uint8_t {
    CONVERT_DONE,
    CONVERT_ILL_FORMED,        // UTF-8: bytes that are no character; code page: a pair that is none
    CONVERT_NOT_IN_CODE_PAGE,  // UTF-8: a character that the code page cannot hold
    CONVERT_SINGLE_BYTE,       // a character that would be a single byte in a phrase
};

struct Conversion {
    ConvertFault fault;
    size_t length;        // CONVERT_DONE: bytes written
    size_t at;            // otherwise: where in the source the character begins (from 0)
    size_t bytes;         // and its length there (ill-formed UTF-8: the bytes that are none)
    uint32_t code_point;  // the character, where it is one
    uint32_t character;   // which character of the source it is, from 1
};

// Converts the length bytes of UTF-8 at text into the code page at out (room for length bytes:
// no character grows). ASCII stays as it is, but for the phrase: the bytes from phrase_from (after
// blanks and tabs) up to phrase_to hold double-byte characters alone. phrase_to: where the
// phrase ends; for a line that is all phrase, its length, and for a listing, the first blank or
// tab after it is found (pass PHRASE_FIRST_FIELD).
const size_t PHRASE_FIRST_FIELD = SIZE_MAX;
Conversion utf8_to_code_page(const char* text, size_t length, size_t phrase_to, char* out);

// Converts the length bytes of code page text at text into UTF-8 at out (room for 3 / 2 of
// length, and 1 more). Bytes below 0x80 stay as they are, but in a phrase, which holds
// double-byte characters alone; a pair that is no character of the code page, and a single byte
// of 0x80 and above, stop it.
Conversion code_page_to_utf8(const char* text, size_t length, bool phrase, char* out);

// Writes the prepared code page's bytes of u-umlaut, NUL-terminated, into out (3 bytes): empty
// when it has none.
void code_page_u_umlaut(char* out);

const uint32_t HIGH_PAIRS = 0x8000;  // every lead byte is 0x80 or above

// The code point of each pair with a lead byte of 0x80 and above, looked up once for the run: a
// listing of many lines converts each character by one load.
extern uint16_t UnicodeOfPair[HIGH_PAIRS];

// The code point of a pair, from the prepared code page; 0 when it is no character.
inline uint32_t unicode_of_pair(uint8_t lead, uint8_t trail) {
    return lead >= 0x80 ? UnicodeOfPair[((lead & 0x7F) << 8) | trail] : 0;
}
