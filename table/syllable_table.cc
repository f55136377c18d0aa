/*
 * Builds and searches the syllable table. add_dictionary_entry gives each entry line the next
 * index. store_syllable files the line's first token in its letter's row at the running slot, and
 * store_list keeps the second token as that index's character run. After loading,
 * index_syllable_texts walks the rows once to fill SyllableTexts, SyllableLengths and the probed
 * TextHash that the header's inline lookups read. next_index, row_slot and current_row are shared
 * file state that clear_syllable_table resets.
 */
#include "table/syllable_table.h"

#include <cstdio>
#include <cstring>

#include "phrase/phrase_record.h"
#include "platform/messages.h"
#include "text/multibyte.h"

SyllableEntry SyllableTable[ROW_COUNT][ROW_SLOTS];
const char* SyllableTexts[MAX_STORED_INDEX + 1];
uint8_t SyllableLengths[MAX_STORED_INDEX + 1];
// CharacterLists is indexed by index - 1 but ListKeptWhole by the index itself, so index 420 uses
// the last list row and store_list never sets ListKeptWhole[0].
char CharacterLists[LIST_COUNT][LIST_BYTES];
bool ListKeptWhole[LIST_COUNT + 1];

TextSlot TextHash[TEXT_HASH_SLOTS];

namespace {

uint32_t next_index = 0;
uint32_t row_slot = 0;
uint32_t current_row = 0;
// Copy of a slot's content from just before each store, kept for last_overwritten_entry; it holds
// an empty entry when the slot was free.
SyllableEntry overwritten_entry;

// The slot that holds key, or the free slot where it would go.
TextSlot& probe_text_hash(uint64_t key) {
    uint32_t at = text_hash_slot(key);
    // Stops at a free slot or at the key's own slot, stepping to the next slot and wrapping at the
    // end.
    for (uint32_t probes = 1; probes < TEXT_HASH_SLOTS; ++probes) {
        if (TextHash[at].index == 0 || TextHash[at].key == key) {
            break;
        }
        at = (at + 1) % TEXT_HASH_SLOTS;
    }
    return TextHash[at];
}

void add_to_text_hash(const SyllableEntry& entry) {
    uint64_t key = syllable_key(entry.text, strlen(entry.text));
    TextSlot& slot = probe_text_hash(key);
    // A key already present keeps the index it has, so the first equal text the walk meets wins.
    if (slot.index == 0) {
        slot = {key, entry.index};
    }
}

bool is_space(char byte) {
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// Finds the next whitespace-separated token from *at on; false when there is none.
bool next_token(const char** at, const char** token, size_t* length) {
    const char* p = *at;
    while (is_space(*p)) {
        ++p;
    }
    if (*p == '\0') {
        return false;
    }
    *token = p;
    while (*p != '\0' && !is_space(*p)) {
        ++p;
    }
    *length = static_cast<size_t>(p - *token);
    *at = p;
    return true;
}

uint32_t store_list(uint32_t index, const char* run, size_t length) {
    if (index > LIST_COUNT) {
        return ENTRY_NO_LIST_SLOT;
    }
    uint32_t problems = ENTRY_STORED;
    // A 950-byte run, for instance, keeps its first 944 bytes and a NUL, and the list is marked as
    // not kept whole.
    if (length > LIST_BYTES - 1) {
        length = LIST_BYTES - 1;
        problems = ENTRY_LIST_CUT;
    }
    memcpy(CharacterLists[index - 1], run, length);
    CharacterLists[index - 1][length] = '\0';
    ListKeptWhole[index] = problems == ENTRY_STORED;
    return problems;
}

// A later run of a letter that was interrupted by another letter starts again at slot 0 and
// overwrites the earlier run's entries from there on.
uint32_t store_syllable(uint32_t index, const char* syllable, size_t length) {
    // The unsigned subtraction wraps for bytes below 'a' ('A' gives 4294967264), so one comparison
    // rejects both sides of a to z.
    uint32_t row = static_cast<uint8_t>(syllable[0]) - static_cast<uint32_t>('a');
    if (row >= ROW_COUNT) {
        return ENTRY_NOT_A_LETTER;
    }
    if (length > SYLLABLE_BYTES - 1) {
        return ENTRY_TOO_LONG;
    }
    if (index > UINT16_MAX) {
        return ENTRY_INDEX_TOO_LARGE;
    }
    // Lines a, a, b, a put the last a back in slot 0 of row a, over the first a.
    if (row != current_row) {
        row_slot = 0;
    }
    current_row = row;
    // Checked after the restart, so a letter that comes back always finds slot 0 free to
    // overwrite.
    if (row_slot >= ROW_SLOTS) {
        return ENTRY_ROW_FULL;
    }
    SyllableEntry& entry = SyllableTable[row][row_slot++];
    // A nonzero index means the slot held an earlier run's entry.
    uint32_t problems = entry.index != 0 ? ENTRY_OVERWROTE : ENTRY_STORED;
    overwritten_entry = entry;
    memcpy(entry.text, syllable, length);
    entry.text[length] = '\0';
    entry.index = static_cast<uint16_t>(index);
    return problems;
}

}  // namespace

uint32_t add_dictionary_entry(const char* line, bool keep_lists) {
    uint32_t index = ++next_index;
    const char* at = line;
    const char* syllable = nullptr;
    size_t syllable_length = 0;
    if (!next_token(&at, &syllable, &syllable_length)) {
        return ENTRY_NO_TOKEN;
    }
    uint32_t problems = store_syllable(index, syllable, syllable_length);
    // Without a second token, run stays "" and the index gets an empty list, marked as kept whole.
    if (keep_lists && (problems & ENTRY_NOT_STORED) == 0) {
        const char* run = "";
        size_t run_length = 0;
        next_token(&at, &run, &run_length);
        problems |= store_list(index, run, run_length);
    }
    return problems;
}

size_t entry_syllable(const char* line, const char** syllable) {
    size_t length = 0;
    return next_token(&line, syllable, &length) ? length : 0;
}

uint32_t last_entry_index() {
    return next_index;
}

SyllableEntry last_overwritten_entry() {
    return overwritten_entry;
}

void clear_syllable_table() {
    memset(SyllableTable, 0, sizeof SyllableTable);
    memset(CharacterLists, 0, sizeof CharacterLists);
    memset(ListKeptWhole, 0, sizeof ListKeptWhole);
    memset(SyllableTexts, 0, sizeof SyllableTexts);
    memset(TextHash, 0, sizeof TextHash);
    next_index = 0;
    row_slot = 0;
    current_row = 0;
}

uint16_t find_syllable_index(const char* text) {
    // An empty text wraps the same way and gives 0.
    uint32_t row = static_cast<uint8_t>(text[0]) - static_cast<uint32_t>('a');
    if (row >= ROW_COUNT) {
        return 0;
    }
    for (const SyllableEntry& entry : SyllableTable[row]) {
        if (entry.index == 0) {
            return 0;
        }
        if (mbs_compare(entry.text, text) == 0) {
            return entry.index;
        }
    }
    return 0;
}

const char* find_syllable_text(uint16_t index) {
    for (const auto& row : SyllableTable) {
        for (const SyllableEntry& entry : row) {
            // Index 0 is never matched, since an empty slot ends its row first.
            if (entry.index == 0) {
                break;
            }
            if (entry.index == index) {
                return entry.text;
            }
        }
    }
    return nullptr;
}

// Rows are read up to their first empty slot, as every reader of the table does. An index whose
// slot a restarted run overwrote stands in no slot and stays unknown; every other index stands in
// exactly one. Of two equal texts in a row the lower slot is found first, so it is kept.
uint32_t index_syllable_texts() {
    // Both are cleared so a second call rebuilds from the table as it is now.
    memset(SyllableTexts, 0, sizeof SyllableTexts);
    memset(TextHash, 0, sizeof TextHash);
    uint32_t count = 0;
    for (const auto& row : SyllableTable) {
        for (const SyllableEntry& entry : row) {
            if (entry.index == 0) {
                break;
            }
            // Larger indices reach only TextHash: lookup_syllable finds them, syllable_text_of
            // does not, and they are still counted.
            if (entry.index <= MAX_STORED_INDEX) {
                SyllableTexts[entry.index] = entry.text;
                SyllableLengths[entry.index] = static_cast<uint8_t>(strlen(entry.text));
            }
            add_to_text_hash(entry);
            ++count;
        }
    }
    return count;
}

void syllable_names(const uint16_t* indices, uint32_t count, char* names) {
    size_t at = 0;
    names[0] = '\0';
    // snprintf answers the length it would have written, so after a cut at passes
    // TABLE_NAMES_BYTES and the loop ends before writing again.
    for (uint32_t i = 0; i < count && at < TABLE_NAMES_BYTES; ++i) {
        const char* separator = i > 0 ? ", " : "";
        size_t length = 0;
        const char* text = syllable_text_of(indices[i], &length);
        char quoted[message_bytes_room(SYLLABLE_BYTES)];
        int written = text != nullptr ? snprintf(names + at, TABLE_NAMES_BYTES - at, "%s%s",
                                                 separator, message_bytes(text, length, quoted))
                                      : snprintf(names + at, TABLE_NAMES_BYTES - at, "%s%u",
                                                 separator, indices[i]);
        // A negative answer from snprintf adds nothing, and the next name is written at the same
        // place.
        at += written > 0 ? static_cast<size_t>(written) : 0;
    }
}
