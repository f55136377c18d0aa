// What the start of a compiler's input shows it to be, read before the output is touched: a
// phrase file in its place (the two names swapped), text in UTF-8 or UTF-16 where phrases are
// stored as the two-byte characters of a code page, or a listing given where bare phrases are
// expected. Compiling any of them would empty the file the user meant to keep, or store other
// characters than the user wrote.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/code_page.h"

enum InputKind : uint8_t {
    INPUT_TEXT,  // text as expected
    INPUT_PHRASE_FILE,
    INPUT_UTF8,  // where the code page's text is expected
    INPUT_UTF16,
    INPUT_CODE_PAGE,  // where UTF-8 is expected
    INPUT_LISTING,    // where bare phrases are expected
};

// A phrase file begins with a record's count, 1 to 8; no listing or phrase list begins with such
// a control byte. Text is judged as judge_block judges it under the code page id: where the code
// page's text is expected, UTF-8 and UTF-16 are refused; where UTF-8 is (utf8_expected), UTF-16,
// and text that has more lines of the code page than of UTF-8.
InputKind input_kind(const uint8_t* block, size_t length, bool more_follows, CodePageId id,
                     bool utf8_expected);

// Whether the block is a listing (phrases with their syllables) rather than bare phrases: more than
// half of its whole lines that hold a byte of 0x80 or above are a phrase, blanks or tabs, and
// fields that begin with a letter a to z (syllables, perhaps with a weight after them).
bool is_listing(const uint8_t* block, size_t length, bool more_follows);
