#include "tools/split_fields.h"

#include <cstring>

namespace {

const uint64_t ONES = 0x0101010101010101ull;
const uint64_t LOWS = 0x7F7F7F7F7F7F7F7Full;
const uint64_t GATHER = 0x0102040810204080ull;  // bit 0 of byte i to bit 56 + i
const size_t BLOCK = 64;                        // bytes whose separators share one mask

bool little_endian() {
    const uint16_t one = 1;
    uint8_t first = 0;
    memcpy(&first, &one, 1);
    return first == 1;
}

// The 8 bytes at bytes as one word, byte i in bits 8i to 8i + 7 whatever the machine's order.
uint64_t load_word(const char* bytes) {
    uint64_t word = 0;
    memcpy(&word, bytes, sizeof word);
    if (!little_endian()) {
        uint64_t swapped = 0;
        for (uint32_t i = 0; i < 8; ++i) {
            swapped = (swapped << 8) | ((word >> (8 * i)) & 0xFF);
        }
        word = swapped;
    }
    return word;
}

// The count (0 to 7) bytes at the line's end as a word, blanks after them. A line of 8 bytes or
// more gives them by one load of its last 8 bytes.
uint64_t tail_word(const char* line, size_t length, size_t count) {
    uint64_t blanks = (ONES * ' ') << (8 * count);
    if (count == 0) {
        return blanks;
    }
    if (length >= 8) {
        return (load_word(line + length - 8) >> (8 * (8 - count))) | blanks;
    }
    uint64_t word = 0;
    for (size_t i = 0; i < count; ++i) {
        word |= static_cast<uint64_t>(static_cast<uint8_t>(line[length - count + i])) << (8 * i);
    }
    return word | blanks;
}

// High bit of every byte of word that is zero, and of no other.
uint64_t zero_bytes(uint64_t word) {
    return ~(((word & LOWS) + LOWS) | word | LOWS);
}

// Bit i set where byte i of word is a blank or a tab.
uint64_t separator_bits(uint64_t word) {
    uint64_t high = zero_bytes(word ^ (ONES * ' ')) | zero_bytes(word ^ (ONES * '\t'));
    return ((high >> 7) * GATHER) >> 56;
}

// Position of the lowest set bit of a non-zero word (a de Bruijn sequence finds it).
uint32_t lowest_bit(uint64_t bits) {
    static const uint8_t POSITION[64] = {
        0,  1,  48, 2,  57, 49, 28, 3,  61, 58, 50, 42, 38, 29, 17, 4,  62, 55, 59, 36, 53, 51,
        43, 22, 45, 39, 33, 30, 24, 18, 12, 5,  63, 47, 56, 27, 60, 41, 37, 16, 54, 35, 52, 21,
        44, 32, 23, 11, 46, 26, 40, 15, 34, 20, 31, 10, 25, 14, 19, 9,  13, 8,  7,  6};
    return POSITION[((bits & (0 - bits)) * 0x03F79D71B4CB0A89ull) >> 58];
}

// Separators of the bytes from block on, up to the line's end and one byte past it, which counts
// as a separator; so do the bits past that.
uint64_t block_separators(const char* line, size_t length, size_t block) {
    uint64_t separators = 0;
    size_t base = block;
    for (; base <= length && base < block + BLOCK; base += 8) {
        uint64_t word =
            length - base >= 8 ? load_word(line + base) : tail_word(line, length, length - base);
        separators |= separator_bits(word) << (base - block);
    }
    return base - block < BLOCK ? separators | (~0ull << (base - block)) : separators;
}

}  // namespace

// Fields begin where a byte that is no separator follows a separator (or the line's start), and
// end where a separator follows such a byte: both are bits of a mask of up to 64 bytes, taken in
// order, so that a line costs a few words' arithmetic and a jump per boundary.
uint16_t split_fields(const char* line, size_t length, Field* fields, uint16_t field_count) {
    size_t kept = field_count < MAX_FIELDS ? field_count : MAX_FIELDS;
    size_t boundary = 0;  // begins and ends alternate: boundary 2j begins field j
    uint64_t after_separator = 1;
    for (size_t block = 0; block <= length; block += BLOCK) {
        uint64_t separators = block_separators(line, length, block);
        uint64_t others = ~separators;
        uint64_t boundaries = (others & ((separators << 1) | after_separator)) |
                              (separators & ((others << 1) | (after_separator ^ 1)));
        after_separator = separators >> 63;
        for (; boundaries != 0; boundaries &= boundaries - 1, ++boundary) {
            size_t field = boundary / 2;
            if (field >= kept) {
                continue;
            }
            const char* at = line + block + lowest_bit(boundaries);
            if (boundary % 2 == 0) {
                fields[field].start = at;
            } else {
                fields[field].length = static_cast<size_t>(at - fields[field].start);
            }
        }
    }
    size_t count = boundary / 2;
    return count < UINT16_MAX ? static_cast<uint16_t>(count) : UINT16_MAX;
}
