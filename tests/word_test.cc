/*
 * Tests the word helpers that treat eight bytes as one 64-bit value: bytes_equal flags each byte
 * equal to a sought byte, load and store keep memory order in the word, and lowest_bit and
 * byte_bits turn flags into positions. Each check compares the word answer with a plain
 * byte-by-byte one.
 */
#include "platform/word.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Byte tests against a byte-by-byte answer over every value next to the byte sought, so that a
// borrow or carry from one byte into the next would show.
TEST(Word, BytesEqualFlagsExactlyTheEqualBytes) {
    const uint8_t SOUGHT[] = {0x00, '\n', '\r', ' ', 0x80, 0xFF};
    for (uint8_t sought : SOUGHT) {
        for (uint32_t value = 0; value < 256; ++value) {
            // Each array puts the sought byte beside its neighbours sought-1 and sought+1, value
            // with its top bit flipped, and 0xFF-value. The sought byte itself sits at bytes 1 and
            // 6.
            const char bytes[8] = {
                static_cast<char>(value),        static_cast<char>(sought),
                static_cast<char>(value ^ 0x80), static_cast<char>(sought - 1),
                static_cast<char>(sought + 1),   static_cast<char>(value),
                static_cast<char>(sought),       static_cast<char>(0xFF - value)};
            uint64_t flags = bytes_equal(load_word(bytes), sought);
            for (uint32_t i = 0; i < 8; ++i) {
                bool equal = static_cast<uint8_t>(bytes[i]) == sought;
                // An equal byte i must raise bit 7 of that byte, which is bit 8*i+7 of the word:
                // byte 1 gives bit 15 and byte 6 gives bit 55.
                EXPECT_EQ((flags >> (8 * i + 7)) & 1, equal ? 1u : 0u)
                    << "byte " << i << " of value " << value << " seeking " << int(sought);
            }
            EXPECT_EQ(flags & ~(WORD_ONES * 0x80), 0u);
            // byte_bits turns the flag of byte 0 into bit 0.
            EXPECT_EQ(byte_bits(flags) & 1, static_cast<uint32_t>(bytes[0] == char(sought)));
        }
    }
}

TEST(Word, LoadsAndStoresKeepByteOrder) {
    const char bytes[8] = {1, 2, 3, 4, 5, 6, 7, static_cast<char>(0x88)};
    uint64_t word = load_word(bytes);
    // The first byte in memory is the lowest byte of the word, so 0x88 at byte 7 lands in the top
    // eight bits.
    EXPECT_EQ(word, 0x8807060504030201ull);
    // Only the first count bytes are read and the bits above them are zero; a count of 0 gives 0.
    EXPECT_EQ(load_bytes(bytes, 3), 0x030201ull);
    EXPECT_EQ(load_bytes(bytes, 0), 0u);
    char stored[10] = {};
    store_word(stored + 1, word);
    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(stored[1 + i], bytes[i]);
    }
    // The store writes exactly eight bytes, so the bytes on either side stay zero.
    EXPECT_EQ(stored[0], 0);
    EXPECT_EQ(stored[9], 0);
}

TEST(Word, BitPositions) {
    for (uint32_t bit = 0; bit < 64; ++bit) {
        uint64_t one = uint64_t{1} << bit;
        EXPECT_EQ(lowest_bit(one), bit);
        // Higher bits, here always bit 63, do not change the lowest one. When bit is 63, one << 1
        // is 0.
        EXPECT_EQ(lowest_bit(one | (one << 1) | 0x8000000000000000ull), bit);
    }
    // Bit 7 of byte i becomes bit i: bytes 0, 5 and 7 give 0x01 + 0x20 + 0x80 = 0xA1.
    EXPECT_EQ(byte_bits(0x8000800000000080ull), 0xA1u);
}

}  // namespace
