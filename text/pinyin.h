// The spellings of syllables that differ from a table's only in how they write u-umlaut or in
// tone marks: how other input methods spell them, and what a user who typed one meant.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/text_form.h"

// Room for a syllable in any of its spellings.
const size_t SPELLING_BYTES = 16;

// The syllable's u-umlaut spelled with v, as libime writes it (lv, lve, nv, nve), from any of
// lv, lve, lü, lüe, lu:, lu:e, lue (and the same with n); u_umlaut holds the code page's bytes of
// u-umlaut (empty when it has none). Writes it to out (SPELLING_BYTES) and returns its length;
// 0 when the syllable holds no u-umlaut in any spelling.
size_t umlaut_as_v(const char* syllable, size_t length, const char* u_umlaut, char* out);

// A syllable spelled with v (umlaut_as_v) as the spelling writes it: lv, nv always, and lve, nve
// as lve or lue. Writes it to out (SPELLING_BYTES) and returns its length.
size_t umlaut_spelled(const char* syllable_v, size_t length, UmlautSpelling spelling, char* out);

// The letter a to z that a letter of pinyin with a tone mark (or u-umlaut, as v) is written as
// without it; 0 for any other code point.
char plain_pinyin_letter(uint32_t code_point);
