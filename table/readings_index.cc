#include "table/readings_index.h"

#include <cstdlib>
#include <cstring>

#include "platform/word.h"

ReadingsIndex Readings;

namespace {

// The text grows by doubling from this size: a file whose size is not known beforehand (standard
// input) costs a few copies at most.
const size_t FIRST_TEXT_BYTES = size_t{1} << 20;

// A slot holds the place of a reading, from 1, above TAG_BITS of its phrase's hash: most
// phrases that share a run of slots are told apart by their tags, without a look at the text.
const uint32_t TAG_BITS = 5;

uint32_t slot_of(size_t at, uint32_t hash) {
    return static_cast<uint32_t>((at + 1) << TAG_BITS) | (hash >> (32 - TAG_BITS));
}

size_t place_of(uint32_t slot) {
    return (slot >> TAG_BITS) - 1;
}

bool tag_matches(uint32_t slot, uint32_t hash) {
    return (slot & ((1u << TAG_BITS) - 1)) == hash >> (32 - TAG_BITS);
}

// A reading is packed as its indices, two bytes each, the first holding the count of characters
// in its top bits, then the phrase.
const uint32_t COUNT_SHIFT = 12;

uint32_t count_at(size_t place) {
    return static_cast<uint8_t>(Readings.text[place + 1]) >> (COUNT_SHIFT - 8);
}

// The phrase's bytes as two words (zeros after a short one), mixed with its count.
uint32_t phrase_hash(const char* phrase, uint32_t char_count) {
    char key[PHRASE_BLOCK_BYTES] = {};
    memcpy(key, phrase, 2 * char_count);
    uint64_t hash = load_word(key) * 0x9E3779B97F4A7C15ull;
    hash ^= (load_word(key + 8) + char_count) * 0xC2B2AE3D27D4EB4Full;
    hash ^= hash >> 31;
    hash *= 0x165667B19E3779F9ull;
    return static_cast<uint32_t>(hash ^ (hash >> 29));
}

bool holds_phrase(uint32_t slot, uint32_t hash, const char* phrase, uint32_t char_count) {
    if (!tag_matches(slot, hash)) {
        return false;
    }
    size_t place = place_of(slot);
    return count_at(place) == char_count &&
           memcmp(Readings.text + place + 2 * char_count, phrase, 2 * char_count) == 0;
}

uint32_t file_of(size_t at) {
    uint32_t file = 0;
    while (file + 1 < Readings.file_count && Readings.file_start[file + 1] <= at) {
        ++file;
    }
    return file;
}

void add_found(PhraseReadings* found, uint32_t slot) {
    if (found->count < MAX_KEPT_READINGS) {
        found->packed[found->count++] = Readings.text + place_of(slot);
    }
}

// In the order of the lines; the slots find them in any order.
PhraseReadings in_line_order(PhraseReadings found) {
    for (uint32_t i = 1; i < found.count; ++i) {
        for (uint32_t j = i; j > 0 && found.packed[j] < found.packed[j - 1]; --j) {
            const char* earlier = found.packed[j - 1];
            found.packed[j - 1] = found.packed[j];
            found.packed[j] = earlier;
        }
    }
    found.file =
        found.count > 0 ? file_of(static_cast<size_t>(found.packed[0] - Readings.text)) : 0;
    return found;
}

}  // namespace

bool reserve_readings_text(size_t more) {
    if (more > MAX_READINGS_TEXT_BYTES - Readings.length) {
        return false;
    }
    size_t needed = Readings.length + more;
    if (needed <= Readings.capacity) {
        return true;
    }
    size_t capacity = Readings.capacity > 0 ? Readings.capacity : FIRST_TEXT_BYTES;
    while (capacity < needed) {
        capacity *= 2;
    }
    capacity = capacity < MAX_READINGS_TEXT_BYTES ? capacity : MAX_READINGS_TEXT_BYTES;
    char* text = static_cast<char*>(realloc(Readings.text, capacity + READINGS_TEXT_PADDING));
    if (text == nullptr) {
        return false;
    }
    Readings.text = text;
    Readings.capacity = capacity;
    return true;
}

void begin_readings_file() {
    Readings.file_start[Readings.file_count++] = Readings.length;
}

// The text is given back what it was not filled with; the slots are a power of two at least
// half again as many as the lines, so that a search meets an empty slot soon.
bool start_readings_slots(uint64_t lines) {
    char* text =
        static_cast<char*>(realloc(Readings.text, Readings.length + READINGS_TEXT_PADDING));
    if (text != nullptr) {
        Readings.text = text;
        Readings.capacity = Readings.length;
    }
    if (Readings.text == nullptr) {
        return false;
    }
    memset(Readings.text + Readings.length, 0, READINGS_TEXT_PADDING);
    uint64_t slots = 16;
    while (slots < lines + lines / 2 + 1) {
        slots *= 2;
    }
    Readings.slots = static_cast<uint32_t*>(calloc(slots, sizeof(uint32_t)));
    if (Readings.slots == nullptr) {
        return false;
    }
    Readings.slot_mask = static_cast<uint32_t>(slots - 1);
    Readings.kept = 0;
    return true;
}

bool is_reading(const char* packed, const uint16_t* indices, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        if (reading_index(packed, i) != indices[i]) {
            return false;
        }
    }
    return true;
}

ReadingKept keep_reading(uint32_t file, size_t at, const char* phrase, uint32_t char_count,
                         const uint16_t* indices) {
    size_t file_start = Readings.file_start[file];
    uint32_t hash = phrase_hash(phrase, char_count);
    uint32_t same = 0;
    uint32_t i = hash & Readings.slot_mask;
    for (; Readings.slots[i] != 0; i = (i + 1) & Readings.slot_mask) {
        uint32_t slot = Readings.slots[i];
        if (!holds_phrase(slot, hash, phrase, char_count)) {
            continue;
        }
        if (place_of(slot) < file_start) {
            return READING_HELD_ALREADY;
        }
        if (is_reading(Readings.text + place_of(slot), indices, char_count)) {
            return READING_REPEATED;
        }
        ++same;
    }
    if (same >= MAX_KEPT_READINGS) {
        return READING_OVER_KEPT;
    }
    char* packed = Readings.text + at;
    memmove(packed + 2 * char_count, phrase, 2 * char_count);
    for (uint32_t k = 0; k < char_count; ++k) {
        uint32_t stored = indices[k] | (k == 0 ? char_count << COUNT_SHIFT : 0);
        packed[2 * k] = static_cast<char>(stored & 0xFF);
        packed[2 * k + 1] = static_cast<char>(stored >> 8);
    }
    Readings.slots[i] = slot_of(at, hash);
    ++Readings.kept;
    return READING_KEPT;
}

PhraseReadings find_readings(const char* phrase, uint32_t char_count) {
    PhraseReadings found = {};
    if (!readings_indexed()) {
        return found;
    }
    uint32_t hash = phrase_hash(phrase, char_count);
    uint32_t i = hash & Readings.slot_mask;
    for (; Readings.slots[i] != 0; i = (i + 1) & Readings.slot_mask) {
        if (holds_phrase(Readings.slots[i], hash, phrase, char_count)) {
            add_found(&found, Readings.slots[i]);
        }
    }
    return in_line_order(found);
}

// The walk compares every reading's phrase, its tag aside.
PhraseReadings find_readings_direct(const char* phrase, uint32_t char_count) {
    PhraseReadings found = {};
    if (!readings_indexed()) {
        return found;
    }
    for (uint32_t i = 0; i <= Readings.slot_mask; ++i) {
        uint32_t slot = Readings.slots[i];
        size_t place = slot != 0 ? place_of(slot) : 0;
        if (slot != 0 && count_at(place) == char_count &&
            memcmp(Readings.text + place + 2 * char_count, phrase, 2 * char_count) == 0) {
            add_found(&found, slot);
        }
    }
    return in_line_order(found);
}

void clear_readings() {
    free(Readings.text);
    free(Readings.slots);
    Readings = {};
}
