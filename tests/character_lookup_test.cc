#include "table/character_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "table/syllable_table.h"
#include "tests/test_support.h"
#include "text/multibyte.h"

namespace {

// Fills some of the 420 lists with double-byte characters from a small set, mixed with single
// bytes, so that characters stand in one list, in several, at odd distances and straddling
// character boundaries. One list is as long as a list can be.
void generate_lists(uint32_t seed) {
    clear_syllable_table();
    std::mt19937 random(seed);
    const char single[] = {'a', 'b', '\x81', '\xA1', '\xB0'};
    for (uint32_t k = 0; k < LIST_COUNT; k += 1 + random() % 6) {
        size_t length = k == 7 ? LIST_BYTES - 1 : random() % 24;
        for (size_t i = 0; i < length; ++i) {
            if (random() % 5 == 0 || i + 1 == length) {
                CharacterLists[k][i] = single[random() % sizeof single];
                continue;
            }
            CharacterLists[k][i] = static_cast<char>(0xB0 + random() % 8);
            CharacterLists[k][++i] = static_cast<char>(0xA1 + random() % 24);
        }
    }
}

TEST(CharacterLookup, IndexAnswersAsTheDirectSearchForEveryKey) {
    for (uint32_t seed = 1; seed <= 2; ++seed) {
        for (bool double_byte : {true, false}) {
            double_byte ? use_double_byte_code_page() : use_single_byte_code_page();
            generate_lists(seed);
            index_character_lists();
            uint32_t resolved = 0;
            for (uint32_t key = 0; key < (1u << 16); ++key) {
                uint8_t first = static_cast<uint8_t>(key >> 8);
                uint8_t second = static_cast<uint8_t>(key);
                uint16_t direct = lookup_character_direct(first, second);
                ASSERT_EQ(lookup_character(first, second), direct) << key << " " << double_byte;
                resolved += direct != 0;
            }
            EXPECT_GT(resolved, 100u) << "the generated lists resolve too little to compare";
        }
    }
}

// The lists that count for a key by the direct search: those whose first match lies at an even
// distance from their start.
std::vector<uint16_t> counting_lists(uint8_t first, uint8_t second) {
    const char key[3] = {static_cast<char>(first), static_cast<char>(second), '\0'};
    std::vector<uint16_t> lists;
    for (uint32_t k = 0; k < LIST_COUNT; ++k) {
        const char* found = mbs_find(CharacterLists[k], key);
        if (found != nullptr && (found - CharacterLists[k]) % 2 == 0) {
            lists.push_back(static_cast<uint16_t>(k + 1));
        }
    }
    return lists;
}

// The same, the lists read as pairs: without lead bytes, as if every byte of 0x80 and above were
// one, since the phrase file's characters are pairs whatever the code page.
std::vector<uint16_t> counting_lists_as_pairs(uint8_t first, uint8_t second, bool double_byte) {
    if (double_byte) {
        return counting_lists(first, second);
    }
    const LeadByteRange high = {0x80, 0xFF};
    set_lead_bytes(&high, 1);
    std::vector<uint16_t> lists = counting_lists(first, second);
    use_single_byte_code_page();
    return lists;
}

TEST(CharacterLookup, ReadingsAreEveryListThatCountsAsTheDirectSearchFindsThem) {
    for (bool double_byte : {true, false}) {
        double_byte ? use_double_byte_code_page() : use_single_byte_code_page();
        generate_lists(3);
        for (uint32_t k = 1; k <= LIST_COUNT; ++k) {
            ListKeptWhole[k] = true;
        }
        index_character_lists();
        uint32_t several = 0;
        for (uint32_t first = 0x01; first < 0x100; ++first) {
            for (uint32_t second : {0x00u, 0x61u, 0xA1u, 0xA5u, 0xB0u, 0xB8u}) {
                std::vector<uint16_t> expected = counting_lists_as_pairs(
                    static_cast<uint8_t>(first), static_cast<uint8_t>(second), double_byte);
                uint32_t key = (first << 8) | second;
                std::vector<uint16_t> readings(CharacterReadings + ReadingsStart[key],
                                               CharacterReadings + ReadingsStart[key + 1]);
                ASSERT_EQ(readings, expected) << first << " " << second << " " << double_byte;
                several += expected.size() > 1;
                for (uint16_t index = 1; index <= LIST_COUNT; ++index) {
                    bool listed =
                        std::find(expected.begin(), expected.end(), index) != expected.end();
                    ASSERT_EQ(character_listed(first, second, index), listed)
                        << key << " " << index;
                }
            }
        }
        EXPECT_GT(several, 10u) << "the generated lists hold too few characters in several lists";
    }
}

TEST(CharacterLookup, OnlyTheFirstMatchIsTestedForEvenness) {
    clear_syllable_table();
    strcpy(CharacterLists[0], "\xC1\xB0\xA5\xC2\xB0\xA5");  // straddling match at byte 1
    strcpy(CharacterLists[1], "q\xB0\xA6r\xB0\xA6");        // odd first match at byte 1
    strcpy(CharacterLists[2], "\xB0\xA1\xB0\xA7");
    strcpy(CharacterLists[419], "\xB0\xA7");
    use_double_byte_code_page();
    index_character_lists();
    EXPECT_EQ(lookup_character(0xB0, 0xA5), 1);
    EXPECT_EQ(lookup_character(0xB0, 0xA6), 0);
    EXPECT_EQ(lookup_character(0xB0, 0xA1), 3);
    EXPECT_EQ(lookup_character(0xB0, 0xA7), 0) << "in two lists";
    use_single_byte_code_page();
    index_character_lists();
    EXPECT_EQ(lookup_character(0xB0, 0xA5), 0);
    EXPECT_EQ(lookup_character(0xB0, 0xA6), 0);
}

}  // namespace
