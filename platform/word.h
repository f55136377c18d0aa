// Eight bytes at a time: byte tests by word arithmetic, the same on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

const uint64_t WORD_ONES = 0x0101010101010101ull;
const uint64_t WORD_HIGHS = WORD_ONES * 0x80;  // the high bit of every byte

inline bool little_endian() {
    const uint16_t one = 1;
    uint8_t first = 0;
    memcpy(&first, &one, 1);
    return first == 1;
}

// The 8 bytes at bytes as one word, byte i in bits 8i to 8i + 7 whatever the machine's order.
inline uint64_t load_word(const char* bytes) {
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

// Stores the 8 bytes of word at bytes, byte i of word (bits 8i to 8i + 7) at bytes + i.
inline void store_word(void* bytes, uint64_t word) {
    if (little_endian()) {
        memcpy(bytes, &word, sizeof word);
        return;
    }
    uint8_t* to = static_cast<uint8_t*>(bytes);
    for (uint32_t i = 0; i < 8; ++i) {
        to[i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

// The count (0 to 8) bytes at bytes as a number, byte i in bits 8i to 8i + 7, the rest 0.
inline uint64_t load_bytes(const char* bytes, size_t count) {
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        value |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    }
    return value;
}

// High bit of every byte of word that equals byte, and of no other.
inline uint64_t bytes_equal(uint64_t word, uint8_t byte) {
    const uint64_t LOWS = ~WORD_HIGHS;
    uint64_t zeros = word ^ (WORD_ONES * byte);
    return ~(((zeros & LOWS) + LOWS) | zeros | LOWS);
}

// The high bits of the 8 bytes of high (all its other bits clear) as bits 0 to 7: bit i set where
// byte i has its high bit. One multiplication gathers them.
inline uint32_t byte_bits(uint64_t high) {
    const uint64_t GATHER = 0x0102040810204080ull;  // bit 0 of byte i to bit 56 + i
    return static_cast<uint32_t>(((high >> 7) * GATHER) >> 56);
}

// Position of the lowest set bit of a non-zero word (a de Bruijn sequence finds it).
inline uint32_t lowest_bit(uint64_t bits) {
    static const uint8_t POSITION[64] = {
        0,  1,  48, 2,  57, 49, 28, 3,  61, 58, 50, 42, 38, 29, 17, 4,  62, 55, 59, 36, 53, 51,
        43, 22, 45, 39, 33, 30, 24, 18, 12, 5,  63, 47, 56, 27, 60, 41, 37, 16, 54, 35, 52, 21,
        44, 32, 23, 11, 46, 26, 40, 15, 34, 20, 31, 10, 25, 14, 19, 9,  13, 8,  7,  6};
    return POSITION[((bits & (0 - bits)) * 0x03F79D71B4CB0A89ull) >> 58];
}
