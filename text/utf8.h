// UTF-8, as text of the script meets the compilers when it was saved in it by mistake: the
// sequences it is made of, and whether they are characters that the script's text holds.
#pragma once

#include <cstddef>
#include <cstdint>

const uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

// One sequence as decoded. length 0: no well-formed sequence begins here (a byte that begins
// none, a missing or wrong continuation byte, an overlong form, a surrogate, a code point beyond
// U+10FFFF, or bytes that end inside the sequence).
struct Utf8Sequence {
    uint32_t code_point;
    uint32_t length;
};

// The sequence that begins at text[0], of the length bytes there (at least one).
Utf8Sequence utf8_sequence(const char* text, size_t length);

// Whether a code point of two bytes or more in UTF-8 is a character that text of the script
// holds in every double-byte code page: the ideographs, their punctuation, radicals and forms,
// full-width forms, the symbols, Greek, Cyrillic, kana, bopomofo and Latin letters (pinyin's with
// tone marks) that the code pages hold, U+FFFD and the byte-order mark. Hangul is the script of
// the Korean code pages alone, and is told apart.
bool is_script_code_point(uint32_t code_point);
bool is_hangul(uint32_t code_point);

// What the multi-byte sequences of some bytes are.
struct Utf8Census {
    bool well_formed;         // every byte of 0x80 and above stands in a well-formed sequence
    uint32_t sequences;       // multi-byte sequences, up to the first byte that stands in none
    uint32_t long_sequences;  // of them, those of three or four bytes, as every ideograph takes
    uint32_t foreign;         // of them, neither characters of the script nor Hangul
    uint32_t hangul;          // of them, Hangul
    uint32_t replacements;    // of them, U+FFFD: a decoder met bytes that were no UTF-8
};

// The census of the length bytes at text. It stops at the first byte that stands in no
// well-formed sequence.
Utf8Census utf8_census(const char* text, size_t length);

// Room for one code point in UTF-8.
const size_t UTF8_MAX_BYTES = 4;

// Writes code_point (at most U+10FFFF, no surrogate) in UTF-8 at out; returns its length, 1 to 4.
size_t utf8_encode(uint32_t code_point, char* out);
