// The forms of the text side of a run: what the listing or phrase list looks like and what
// encoding it is in. The phrase file and the table are always in the code page.
#pragma once

#include <cstdint>

enum TextEncoding : uint8_t {
    ENCODING_CODE_PAGE,  // the code page's bytes, as the phrase file holds them
    ENCODING_UTF8,
};

enum TextForm : uint8_t {
    FORM_LISTING,  // phrase, a tab, its syllables parted by blanks; CR LF (read: also LF)
    FORM_RIME,     // phrase, a tab, its syllables parted by blanks, an optional weight; UTF-8
    FORM_LIBIME,   // phrase, a blank, its syllables joined by apostrophes, a blank, a weight; UTF-8
};

// How a form spells the syllables of ü (the table's own spelling is read from the table).
enum UmlautSpelling : uint8_t {
    UMLAUT_TABLE,  // as the table spells them
    UMLAUT_V,      // lv, nv, lve, nve: libime, and Rime's luna_pinyin
    UMLAUT_UE,     // lv, nv, lue, nue: Rime's pinyin_simp
};

struct TextSide {
    TextEncoding encoding;
    TextForm form;
    UmlautSpelling spelling;
};
