#include "text/fields.h"

#include <cstring>

#include "platform/word.h"

namespace {

const size_t BLOCK = 64;  // bytes whose separators share one mask

// The count (0 to 7) bytes at the line's end as a word, blanks after them. A line of 8 bytes or
// more gives them by one load of its last 8 bytes.
uint64_t tail_word(const char* line, size_t length, size_t count) {
    uint64_t blanks = (WORD_ONES * ' ') << (8 * count);
    if (count == 0) {
        return blanks;
    }
    if (length >= 8) {
        return (load_word(line + length - 8) >> (8 * (8 - count))) | blanks;
    }
    return load_bytes(line + length - count, count) | blanks;
}

// Bit i set where byte i of word is a blank or a tab.
uint64_t separator_bits(uint64_t word) {
    uint64_t high = bytes_equal(word, ' ') | bytes_equal(word, '\t');
    return byte_bits(high);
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
