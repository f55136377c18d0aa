// What the start of a compiler's input shows it to be, read before the output is touched. A
// phrase file in its place (the two names swapped) or text in UTF-8, where phrases are stored as
// the two-byte characters of a code page, is refused: compiling it would empty the file the user
// meant to keep, or store other characters than the user wrote.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/stream.h"

// What bytes show of UTF-8.
struct Utf8Census {
    bool valid;           // every byte of 0x80 and above stands in a well-formed sequence
    uint32_t sequences;   // multi-byte sequences
    uint32_t three_byte;  // sequences of three bytes, as every character of the script takes
    uint32_t uncommon;    // of them, those outside the script's characters and punctuation
};

// Counts the UTF-8 sequences of the length bytes at text. cut_allowed: the bytes are the start of
// a longer input, so a sequence cut off by their end still counts as well-formed.
Utf8Census utf8_census(const char* text, size_t length, bool cut_allowed);

enum InputKind : uint8_t { INPUT_TEXT, INPUT_PHRASE_FILE, INPUT_UTF8, INPUT_LISTING };

// Whether the block is a listing (phrases with their syllables) rather than bare phrases: more than
// half of its whole lines that hold a byte of 0x80 or above are a phrase, blanks or tabs, and
// fields that begin with a letter a to z (syllables, perhaps with a weight after them).
bool is_listing(const uint8_t* block, size_t length, bool more_follows);

// A phrase file begins with a record's count, 1 to 8; no listing or phrase list begins with such
// a control byte. UTF-8 begins with a byte-order mark, or is a block that is well-formed UTF-8
// throughout and either holds at least three sequences of three bytes, all of them characters or
// punctuation of the script, or has a phrase (a line's first field) of an odd number of bytes all
// of 0x80 and above; and in which no run of an odd number of such bytes is followed by a byte of
// 0x40 to 0x7E, which would make up its last double-byte character. Text in a double-byte code
// page is rarely well-formed UTF-8 at all, and then nearly always in sequences of two bytes, or
// of three that are no characters of the script, or with such a second byte after them; its
// phrases of double-byte characters alone have an even number of bytes.
InputKind input_kind(const uint8_t* block, size_t length, bool more_follows);

// Reads the input's first block and tells whether it may be compiled; when it is a phrase file
// or UTF-8, or a listing where bare phrases are expected, says so on standard error, naming the
// input, and answers false. expected names what the input should be ("a listing", "a phrase
// list").
bool check_input_kind(Stream* input, const char* input_name, const char* expected,
                      bool bare_phrases);
