// The table's syllables of u-umlaut (lv, lve, nv, nve as libime spells them; lue, lü, lu:e as
// others do), found by any of their spellings. Readers of another input method's text match its
// spelling to the table's, and a user who typed another spelling is told the table's.
#pragma once

#include <cstddef>
#include <cstdint>

// Notes every syllable of the table that holds u-umlaut in some spelling, by its spelling with
// v; u_umlaut: the code page's bytes of u-umlaut (empty when it has none). Call after loading.
void index_umlaut_syllables(const char* u_umlaut);

// The index of the table's syllable that is the same syllable of u-umlaut as the length bytes at
// text, spelled another way (the table's "lve" for "lue"); 0 when there is none.
uint16_t lookup_umlaut_syllable(const char* text, size_t length);
