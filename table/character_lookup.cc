#include "table/character_lookup.h"

#include <cstring>

#include "table/syllable_table.h"
#include "text/multibyte.h"

uint16_t CharacterSyllables[KEY_COUNT];
uint32_t ReadingsStart[KEY_COUNT + 1];
uint16_t CharacterReadings[MAX_READINGS];

namespace {

uint16_t key_of(uint8_t first, uint8_t second) {
    return static_cast<uint16_t>((first << 8) | second);
}

// The keys already met in the list being walked: the search finds a key in a list at the first
// position that it tries where the key's bytes stand, and only that position is tested for
// evenness. A bit per key, cleared after each list from the keys it set: the walk over a list
// touches a few hundred bytes, not a table per key.
uint64_t KeysSeen[KEY_COUNT / 64];
uint16_t KeysSeenInList[2 * LIST_BYTES];
uint32_t KeysSeenCount;

bool first_sight(uint16_t key) {
    uint64_t bit = uint64_t{1} << (key & 63);
    if ((KeysSeen[key >> 6] & bit) != 0) {
        return false;
    }
    KeysSeen[key >> 6] |= bit;
    KeysSeenInList[KeysSeenCount++] = key;
    return true;
}

void forget_keys_seen() {
    for (uint32_t i = 0; i < KeysSeenCount; ++i) {
        KeysSeen[KeysSeenInList[i] >> 6] = 0;
    }
    KeysSeenCount = 0;
}

// What a walk over the lists does with each key and list that counts for it.
typedef void (*CountingList)(uint16_t key, uint16_t list);

void tally(uint16_t key, size_t position, uint16_t list, CountingList counts) {
    if (first_sight(key) && position % 2 == 0) {
        counts(key, list);
    }
}

// How a walk reads a list's characters: as the code page's search does (every byte a character
// without lead bytes), or as pairs, a byte of 0x80 and above beginning a character of two where
// the code page has no lead bytes, as the phrase file's characters always are.
enum ListReading : uint8_t { READ_AS_SEARCH, READ_AS_PAIRS };

size_t step_of(const char* at, ListReading reading) {
    if (reading == READ_AS_PAIRS && !has_lead_bytes()) {
        return static_cast<uint8_t>(at[0]) >= 0x80 && at[1] != '\0' ? 2 : 1;
    }
    return character_length(at);
}

// The search tries the positions where a character begins (every position without lead bytes),
// and a key only where it lies wholly inside the list. A key ending in NUL is a one-byte key; a
// key beginning with NUL is empty and is found at the start of every list.
void walk_lists(CountingList counts, ListReading reading) {
    for (uint32_t k = 0; k < LIST_COUNT; ++k) {
        const char* list = CharacterLists[k];
        uint16_t list_number = static_cast<uint16_t>(k + 1);
        size_t length = strlen(list);
        for (size_t at = 0; at < length; at += step_of(list + at, reading)) {
            uint8_t first = static_cast<uint8_t>(list[at]);
            tally(key_of(first, 0), at, list_number, counts);
            if (at + 2 <= length) {
                tally(key_of(first, static_cast<uint8_t>(list[at + 1])), at, list_number, counts);
            }
        }
        forget_keys_seen();
    }
}

bool is_empty_key(uint32_t key) {
    return key < 0x100;
}

// While the lists are walked, a key's entry of CharacterSyllables holds the one list that counts
// for it so far, or SEVERAL_LISTS.
const uint16_t SEVERAL_LISTS = 0xFFFF;

void note_syllable(uint16_t key, uint16_t list) {
    CharacterSyllables[key] = CharacterSyllables[key] == 0 ? list : SEVERAL_LISTS;
}

// Counts the key's readings in ReadingsStart[key + 1], to be summed into where each key's begin.
void count_reading(uint16_t key, uint16_t) {
    if (!is_empty_key(key)) {
        ++ReadingsStart[key + 1];
    }
}

void note_syllable_and_reading(uint16_t key, uint16_t list) {
    note_syllable(key, list);
    count_reading(key, list);
}

// Puts each list in its key's place: ReadingsStart[key] is the key's next place meanwhile.
void place_list(uint16_t key, uint16_t list) {
    if (!is_empty_key(key)) {
        CharacterReadings[ReadingsStart[key]++] = list;
    }
}

}  // namespace

uint16_t lookup_character_direct(uint8_t first, uint8_t second) {
    const char key[3] = {static_cast<char>(first), static_cast<char>(second), '\0'};
    uint16_t index = 0;
    uint32_t matches = 0;
    for (uint32_t k = 0; k < LIST_COUNT; ++k) {
        const char* found = mbs_find(CharacterLists[k], key);
        if (found != nullptr && (found - CharacterLists[k]) % 2 == 0) {
            index = static_cast<uint16_t>(k + 1);
            ++matches;
        }
    }
    return matches == 1 ? index : 0;
}

// Empty keys (a first byte of NUL) name no character and are given no list. The lookup follows
// the code page's search; the readings, which check the phrase file's characters, read the lists
// as pairs: without lead bytes the two differ, and the readings are counted in a walk of their
// own. With lead bytes both read alike, and one walk counts both.
void index_character_lists() {
    memset(CharacterSyllables, 0, sizeof CharacterSyllables);
    memset(ReadingsStart, 0, sizeof ReadingsStart);
    walk_lists(has_lead_bytes() ? note_syllable_and_reading : note_syllable, READ_AS_SEARCH);
    for (uint32_t key = 0; key < KEY_COUNT; ++key) {
        if (is_empty_key(key) || CharacterSyllables[key] == SEVERAL_LISTS) {
            CharacterSyllables[key] = 0;
        }
    }
    if (!has_lead_bytes()) {
        walk_lists(count_reading, READ_AS_PAIRS);
    }
    for (uint32_t key = 1; key <= KEY_COUNT; ++key) {
        ReadingsStart[key] += ReadingsStart[key - 1];
    }
    walk_lists(place_list, READ_AS_PAIRS);
    // Each key's place has moved on to where the next key's begin.
    for (uint32_t key = KEY_COUNT; key > 0; --key) {
        ReadingsStart[key] = ReadingsStart[key - 1];
    }
    ReadingsStart[0] = 0;
}
