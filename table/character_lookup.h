// Which syllable a double-byte character has: the one list, of all 420 character lists, that
// holds it where a character of the list begins at an even distance from the list's start.
#pragma once

#include <cstdint>

#include "table/syllable_table.h"
#include "text/multibyte.h"

// Searches every list for the character; returns the index (1 to 420) of the one list that counts
// for it, or 0 when none or several do. Only the first position where the code page's substring
// search finds the character in a list is tested for evenness.
uint16_t lookup_character_direct(uint8_t first, uint8_t second);

// Works out the answer of lookup_character_direct for every two-byte key at once, in one walk
// over the lists. Call after loading (the lists never change afterwards) and after a change of
// the code page.
void index_character_lists();

const uint32_t KEY_COUNT = 1 << 16;

// Per two-byte key (first byte high), the answer of lookup_character_direct, as
// index_character_lists found it.
extern uint16_t CharacterSyllables[KEY_COUNT];

// The answer of lookup_character_direct for the key, as index_character_lists found it.
inline uint16_t lookup_character(uint8_t first, uint8_t second) {
    return CharacterSyllables[(first << 8) | second];
}

// Per key, every list that counts for it (its index, 1 to 420), in list order: the entries of
// CharacterReadings from ReadingsStart[key] up to ReadingsStart[key + 1]. A list counts for a
// key as for lookup_character_direct, but with the list read as pairs where the code page has no
// lead bytes (a byte of 0x80 and above beginning a character of two), since the phrase file's
// characters are pairs whatever the code page. Each position of a list begins at most two keys
// (of one byte and of two), which bounds the places.
const uint32_t MAX_READINGS = 2 * LIST_COUNT * (LIST_BYTES - 1);
extern uint32_t ReadingsStart[KEY_COUNT + 1];
extern uint16_t CharacterReadings[MAX_READINGS];

// Whether the character's list of syllable index counts for it, the lists read as pairs. A
// syllable whose list is not kept whole (an index above 420, a list cut to 944 bytes) cannot
// tell, and answers true.
inline bool character_listed(uint8_t first, uint8_t second, uint16_t index) {
    uint32_t key = (first << 8) | second;
    if ((CharacterSyllables[key] == index && has_lead_bytes()) || index > LIST_COUNT ||
        !ListKeptWhole[index]) {
        return true;
    }
    for (uint32_t at = ReadingsStart[key]; at < ReadingsStart[key + 1]; ++at) {
        if (CharacterReadings[at] == index) {
            return true;
        }
    }
    return false;
}
