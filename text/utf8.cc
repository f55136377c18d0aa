#include "text/utf8.h"

namespace {

struct CodePointRange {
    uint32_t first;
    uint32_t last;
};

// The script's text beyond ASCII, most frequent first: the ideographs come first so that a line of
// them takes one comparison a character. Latin, Greek and Cyrillic letters and the symbols are
// there because the double-byte code pages hold them (pinyin with tone marks, the degree and
// multiplication signs, circled numbers, the degree Celsius, arrows, stars, squares, box drawing)
// and dictionaries write words with them (a Latin name, alpha before ideographs). Not there: the
// scripts written right to left, emoji, and private use, which none of the dictionaries in UTF-8
// holds and which text of a code page read as UTF-8 may well show.
const CodePointRange SCRIPT_RANGES[] = {
    {0x4E00, 0x9FFF},    // unified ideographs
    {0x3000, 0x33FF},    // punctuation, kana, bopomofo, enclosed and compatibility forms
    {0xFF00, 0xFFEF},    // full-width and half-width forms
    {0x00A0, 0x04FF},    // Latin-1, Latin extended, IPA, modifier letters, Greek, Cyrillic
    {0x2000, 0x2BFF},    // punctuation, letter-like and number forms, arrows, operators, shapes
    {0x3400, 0x4DBF},    // ideographs, extension A
    {0x1E00, 0x1EFF},    // Latin extended additional (m with acute, of pinyin)
    {0x2E80, 0x2FFF},    // radicals, ideographic description characters
    {0xF900, 0xFAFF},    // compatibility ideographs
    {0xFE10, 0xFE1F},    // vertical forms
    {0xFE30, 0xFE6F},    // compatibility and small forms
    {0xFEFF, 0xFEFF},    // byte-order mark
    {0xFFFD, 0xFFFD},    // the replacement character
    {0x20000, 0x3FFFF},  // ideographs, extensions B and on
};

// Hangul beyond the compatibility jamo (which are among the forms above).
const CodePointRange HANGUL_RANGES[] = {
    {0xAC00, 0xD7FF},  // syllables, jamo extended B
    {0x1100, 0x11FF},  // jamo
    {0xA960, 0xA97F},  // jamo extended A
};

template <size_t COUNT>
bool in_ranges(const CodePointRange (&ranges)[COUNT], uint32_t code_point) {
    for (const CodePointRange& range : ranges) {
        if (code_point >= range.first && code_point <= range.last) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool is_script_code_point(uint32_t code_point) {
    return in_ranges(SCRIPT_RANGES, code_point);
}

bool is_hangul(uint32_t code_point) {
    return in_ranges(HANGUL_RANGES, code_point);
}

Utf8Census utf8_census(const char* text, size_t length) {
    Utf8Census census = {true, 0, 0, 0, 0, 0};
    for (size_t at = 0; at < length;) {
        if (static_cast<uint8_t>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        Utf8Sequence sequence = utf8_sequence(text + at, length - at);
        if (sequence.length == 0) {
            census.well_formed = false;
            return census;
        }
        uint32_t code_point = sequence.code_point;
        bool script = is_script_code_point(code_point);
        bool hangul = !script && is_hangul(code_point);
        ++census.sequences;
        census.long_sequences += sequence.length >= 3 ? 1 : 0;
        census.foreign += script || hangul ? 0 : 1;
        census.hangul += hangul ? 1 : 0;
        census.replacements += code_point == REPLACEMENT_CHARACTER ? 1 : 0;
        at += sequence.length;
    }
    return census;
}
