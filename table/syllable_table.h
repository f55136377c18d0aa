// The syllable table: every syllable of the table file's dictionary sections with its index,
// filed by first letter, and, for phrase_from_chars, each syllable's list of characters.
//
// Filled once at start-up by add_dictionary_entry, one call per entry line in file order, and
// only read afterwards. All of it is static storage of fixed size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "phrase/phrase_record.h"
#include "platform/word.h"

const uint32_t ROW_COUNT = 26;      // one row per letter a to z
const uint32_t ROW_SLOTS = 41;      // syllables per row
const uint32_t SYLLABLE_BYTES = 8;  // a syllable of at most 7 bytes and its NUL
const uint32_t LIST_COUNT = 420;    // character lists, one per index 1 to 420
const uint32_t LIST_BYTES = 945;    // a character run of at most 944 bytes and its NUL

struct SyllableEntry {
    uint16_t index;  // 0 marks an empty slot, which ends its row's entries
    char text[SYLLABLE_BYTES];
};

extern SyllableEntry SyllableTable[ROW_COUNT][ROW_SLOTS];
extern char CharacterLists[LIST_COUNT][LIST_BYTES];

// Per index (0 to 420), whether its syllable's characters were kept whole in its list: a list
// longer than 944 bytes is cut, and an index above 420 has no list at all.
extern bool ListKeptWhole[LIST_COUNT + 1];

// What add_dictionary_entry could not store; ENTRY_STORED when everything fit.
enum EntryProblem : uint32_t {
    ENTRY_STORED = 0,
    ENTRY_NO_TOKEN = 1 << 0,         // a line of whitespace: nothing to store
    ENTRY_NOT_A_LETTER = 1 << 1,     // the syllable does not begin with a to z
    ENTRY_TOO_LONG = 1 << 2,         // the syllable has more than 7 bytes
    ENTRY_ROW_FULL = 1 << 3,         // its row already holds 41 entries
    ENTRY_INDEX_TOO_LARGE = 1 << 4,  // its index does not fit 16 bits
    ENTRY_LIST_CUT = 1 << 5,         // its character run was cut to 944 bytes
    ENTRY_NO_LIST_SLOT = 1 << 6,     // its index is above 420: its characters are not kept
    ENTRY_OVERWROTE = 1 << 7,        // stored, in the slot of an earlier run of its letter
};

// A syllable that cannot be stored gives its index to no one: neither its text nor its
// characters are kept, so that all three programs agree that the index is not in the table.
const uint32_t ENTRY_NOT_STORED =
    ENTRY_NO_TOKEN | ENTRY_NOT_A_LETTER | ENTRY_TOO_LONG | ENTRY_ROW_FULL | ENTRY_INDEX_TOO_LARGE;

// Stores the entry line (at most 999 bytes) as the next syllable index. Every call takes an index,
// also when nothing can be stored, so that later entries keep the index their position gives them.
// Returns the EntryProblem bits of what was not stored.
uint32_t add_dictionary_entry(const char* line, bool keep_lists);

// The syllable of an entry line: its first token, a run of bytes other than whitespace (the blank
// and 0x09 to 0x0D). Returns its length; 0 when the line has no token.
size_t entry_syllable(const char* line, const char** syllable);

// Index that the last add_dictionary_entry gave, 0 before the first.
uint32_t last_entry_index();

// The entry that the last add_dictionary_entry overwrote, when it answered ENTRY_OVERWROTE.
SyllableEntry last_overwritten_entry();

// Empties the table and its lists, as at program start.
void clear_syllable_table();

// Index of the syllable whose text equals text (under the code page) in the row of its first
// letter; 0 when it is not found. The row is scanned from slot 0 up to its first empty slot.
uint16_t find_syllable_index(const char* text);

// Text of the entry whose index is index, by a search of every row up to its first empty slot;
// nullptr when no entry holds it.
const char* find_syllable_text(uint16_t index);

// Prepares syllable_text_of and lookup_syllable for the table as loaded; call once after loading.
// Returns the number of syllables the table holds.
uint32_t index_syllable_texts();

// A text of 1 to 7 bytes (without NUL) as a number, byte i in bits 8i to 8i + 7 and the rest 0:
// two loads that overlap where the text is shorter than eight bytes, and no branch per byte.
inline uint64_t syllable_key(const char* text, size_t length) {
    if (length >= 4) {
        return load_bytes(text, 4) | (load_bytes(text + length - 4, 4) << (8 * (length - 4)));
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    return static_cast<uint64_t>(bytes[0]) |
           static_cast<uint64_t>(bytes[length / 2]) << (8 * (length / 2)) |
           static_cast<uint64_t>(bytes[length - 1]) << (8 * (length - 1));
}

// Texts of the table to their indices, filled by index_syllable_texts. Two texts are equal under
// the code page exactly when their bytes are, so a text is keyed by its at most 7 bytes, padded
// with NUL bytes (syllable_key); a key is looked for from its hash's slot on, slot after slot.
struct TextSlot {
    uint64_t key;
    uint16_t index;  // 0: free
};
const uint32_t TEXT_HASH_SLOTS = 2048;
static_assert(TEXT_HASH_SLOTS > ROW_COUNT * ROW_SLOTS, "a free slot is left with every text in");
extern TextSlot TextHash[TEXT_HASH_SLOTS];

inline uint32_t text_hash_slot(uint64_t key) {
    return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 53) % TEXT_HASH_SLOTS;
}

// The index of the syllable whose key (syllable_key) is key; 0 when there is none. It is inline,
// for it is looked up for every syllable of a listing. A table holds at most 26 x 41 texts, so a
// free slot is always left and every search ends; the bound only makes that plain.
inline uint16_t lookup_syllable_key(uint64_t key) {
    uint32_t at = text_hash_slot(key);
    for (uint32_t probes = 1; probes < TEXT_HASH_SLOTS; ++probes) {
        const TextSlot& slot = TextHash[at];
        if (slot.key == key) {
            return slot.index;
        }
        if (slot.index == 0) {
            return 0;
        }
        at = (at + 1) % TEXT_HASH_SLOTS;
    }
    return 0;
}

// The answer of find_syllable_index for the length bytes at text (which hold no NUL), from the
// texts as index_syllable_texts found them.
inline uint16_t lookup_syllable(const char* text, size_t length) {
    return length >= 1 && length <= SYLLABLE_BYTES - 1
               ? lookup_syllable_key(syllable_key(text, length))
               : 0;
}

// Room for the names of every syllable, each with ", " before it: what syllable_names writes.
const size_t TABLE_NAMES_BYTES = LIST_COUNT * (SYLLABLE_BYTES + 2);

// Writes the texts of the count syllables of indices, parted by ", ", into names
// (TABLE_NAMES_BYTES); an index that the table does not hold is written as its number.
void syllable_names(const uint16_t* indices, uint32_t count, char* names);

// Per index (0 to 511), the text of the entry that holds it and its length, as
// index_syllable_texts found them; nullptr where no entry holds the index.
extern const char* SyllableTexts[MAX_STORED_INDEX + 1];
extern uint8_t SyllableLengths[MAX_STORED_INDEX + 1];

// Text of the entry that holds index (1 to 511), with its length; nullptr when no entry of the
// table holds it. The text lies in the entry's 8 bytes, all of which may be read.
inline const char* syllable_text_of(uint16_t index, size_t* length) {
    if (index > MAX_STORED_INDEX) {
        return nullptr;
    }
    *length = SyllableLengths[index];
    return SyllableTexts[index];
}
