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

// Per key while the lists are walked: the list (k + 1) that last held it, how many lists count
// for it, and the last of them.
struct KeyTally {
    uint16_t seen_in[KEY_COUNT];
    uint16_t counting_lists[KEY_COUNT];
    uint16_t last_counting[KEY_COUNT];
    uint32_t next_place[KEY_COUNT];  // where the next list that counts for the key goes
};

// What a walk over the lists does with each key and list that counts for it.
typedef void (*CountingList)(KeyTally* keys, uint16_t key, uint16_t list);

// The search finds a key in a list at the first position that it tries where the key's bytes
// stand: only that position is tested for evenness.
void tally(KeyTally* keys, uint16_t key, size_t position, uint16_t list, CountingList counts) {
    if (keys->seen_in[key] == list) {
        return;
    }
    keys->seen_in[key] = list;
    if (position % 2 == 0) {
        counts(keys, key, list);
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
void walk_lists(KeyTally* keys, CountingList counts, ListReading reading) {
    memset(keys->seen_in, 0, sizeof keys->seen_in);
    for (uint32_t k = 0; k < LIST_COUNT; ++k) {
        const char* list = CharacterLists[k];
        uint16_t list_number = static_cast<uint16_t>(k + 1);
        size_t length = strlen(list);
        for (size_t at = 0; at < length; at += step_of(list + at, reading)) {
            uint8_t first = static_cast<uint8_t>(list[at]);
            tally(keys, key_of(first, 0), at, list_number, counts);
            if (at + 2 <= length) {
                tally(keys, key_of(first, static_cast<uint8_t>(list[at + 1])), at, list_number,
                      counts);
            }
        }
    }
}

void count_list(KeyTally* keys, uint16_t key, uint16_t list) {
    ++keys->counting_lists[key];
    keys->last_counting[key] = list;
}

bool is_empty_key(uint32_t key) {
    return key < 0x100;
}

// The second walk puts each list in its key's place.
void place_list(KeyTally* keys, uint16_t key, uint16_t list) {
    if (!is_empty_key(key)) {
        CharacterReadings[keys->next_place[key]++] = list;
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
// as pairs: without lead bytes the two differ, and the readings are counted once more.
void index_character_lists() {
    static KeyTally keys;
    memset(&keys, 0, sizeof keys);
    walk_lists(&keys, count_list, READ_AS_SEARCH);
    for (uint32_t key = 0; key < KEY_COUNT; ++key) {
        uint16_t counting = is_empty_key(key) ? 0 : keys.counting_lists[key];
        CharacterSyllables[key] = counting == 1 ? keys.last_counting[key] : 0;
    }
    if (!has_lead_bytes()) {
        memset(keys.counting_lists, 0, sizeof keys.counting_lists);
        walk_lists(&keys, count_list, READ_AS_PAIRS);
    }
    uint32_t start = 0;
    for (uint32_t key = 0; key < KEY_COUNT; ++key) {
        uint16_t counting = is_empty_key(key) ? 0 : keys.counting_lists[key];
        ReadingsStart[key] = start;
        keys.next_place[key] = start;
        start += counting;
    }
    ReadingsStart[KEY_COUNT] = start;
    walk_lists(&keys, place_list, READ_AS_PAIRS);
}
