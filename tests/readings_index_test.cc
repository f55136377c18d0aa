#include "table/readings_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A line of a readings file: a phrase and as many indices as it has characters.
struct Line {
    std::string phrase;
    std::vector<uint16_t> indices;
};

class ReadingsIndexTest : public ::testing::Test {
protected:
    void TearDown() override { clear_readings(); }

    // Puts the files' lines into the text, as short as a listing's lines can be (a blank and a
    // letter for each syllable), makes the slots, and keeps every line's reading over it.
    std::vector<ReadingKept> index(const std::vector<std::vector<Line>>& files) {
        std::vector<std::vector<size_t>> places;
        size_t lines = 0;
        for (const auto& file : files) {
            begin_readings_file();
            places.emplace_back();
            for (const Line& line : file) {
                std::string text = line.phrase;
                for (size_t i = 0; i < line.indices.size(); ++i) {
                    text += " a";
                }
                text += "\n";
                EXPECT_TRUE(reserve_readings_text(text.size()));
                places.back().push_back(Readings.length);
                memcpy(Readings.text + Readings.length, text.data(), text.size());
                Readings.length += text.size();
                ++lines;
            }
        }
        EXPECT_TRUE(start_readings_slots(lines));
        std::vector<ReadingKept> kept;
        for (size_t f = 0; f < files.size(); ++f) {
            for (size_t i = 0; i < files[f].size(); ++i) {
                const Line& line = files[f][i];
                kept.push_back(keep_reading(
                    static_cast<uint32_t>(f), places[f][i], Readings.text + places[f][i],
                    static_cast<uint32_t>(line.phrase.size() / 2), line.indices.data()));
            }
        }
        return kept;
    }

    static std::vector<std::vector<uint16_t>> readings(const PhraseReadings& found,
                                                       uint32_t char_count) {
        std::vector<std::vector<uint16_t>> all;
        for (uint32_t i = 0; i < found.count; ++i) {
            all.emplace_back();
            for (uint32_t k = 0; k < char_count; ++k) {
                all.back().push_back(reading_index(found.packed[i], k));
            }
        }
        return all;
    }
};

const std::string YIN = "\xd2\xf8", HANG = "\xd0\xd0", ZHONG = "\xd6\xd0";

// The whole phrase is looked up, never a part of it; each distinct reading is kept once, in the
// order of the lines, and only from the first file that holds the phrase.
TEST_F(ReadingsIndexTest, FindsTheReadingsOfWholePhrasesInTheFirstFileThatHoldsThem) {
    std::vector<ReadingKept> kept = index({
        {{YIN + HANG, {300, 2}}, {YIN + HANG, {300, 3}}, {YIN + HANG, {300, 2}}, {HANG, {2}}},
        {{YIN + HANG, {300, 4}}, {ZHONG, {511}}, {ZHONG, {511}}},
    });
    const std::vector<ReadingKept> expected = {
        READING_KEPT,         READING_KEPT, READING_REPEATED, READING_KEPT,
        READING_HELD_ALREADY, READING_KEPT, READING_REPEATED};
    EXPECT_EQ(kept, expected);
    const struct {
        std::string phrase;
        uint32_t file;
        std::vector<std::vector<uint16_t>> readings;
    } cases[] = {
        {YIN + HANG, 0, {{300, 2}, {300, 3}}},
        {HANG, 0, {{2}}},
        {ZHONG, 1, {{511}}},
        {YIN, 0, {}},
        {YIN + HANG + YIN, 0, {}},
        {HANG + YIN, 0, {}},
    };
    for (const auto& c : cases) {
        uint32_t count = static_cast<uint32_t>(c.phrase.size() / 2);
        for (PhraseReadings found : {find_readings(c.phrase.data(), count),
                                     find_readings_direct(c.phrase.data(), count)}) {
            EXPECT_EQ(readings(found, count), c.readings) << c.phrase;
            EXPECT_EQ(found.count > 0 ? found.file : 0u, c.file) << c.phrase;
        }
    }
}

TEST_F(ReadingsIndexTest, KeepsAtMostEightReadingsOfAPhrase) {
    std::vector<Line> file;
    for (uint16_t i = 1; i <= MAX_KEPT_READINGS + 2; ++i) {
        file.push_back({YIN + HANG, {1, i}});
    }
    std::vector<ReadingKept> kept = index({file});
    EXPECT_EQ(kept[MAX_KEPT_READINGS - 1], READING_KEPT);
    EXPECT_EQ(kept[MAX_KEPT_READINGS], READING_OVER_KEPT);
    EXPECT_EQ(find_readings((YIN + HANG).data(), 2).count, MAX_KEPT_READINGS);
}

// Many phrases, many of them alike in their first bytes or their hash's slot: the slots' search
// finds what the walk over every slot finds.
TEST_F(ReadingsIndexTest, TheSlotsFindWhatTheWalkFinds) {
    std::mt19937 random(511);
    std::vector<Line> file;
    for (int i = 0; i < 3000; ++i) {
        uint32_t count = 1 + random() % MAX_PHRASE_CHARS;
        std::string phrase;
        for (uint32_t k = 0; k < count; ++k) {
            phrase += static_cast<char>(0xB0 + random() % 3);
            phrase += static_cast<char>(0xA1 + random() % 3);
        }
        file.push_back({phrase, std::vector<uint16_t>(count, 1 + random() % 3)});
    }
    index({file});
    for (const Line& line : file) {
        uint32_t count = static_cast<uint32_t>(line.phrase.size() / 2);
        PhraseReadings hashed = find_readings(line.phrase.data(), count);
        PhraseReadings walked = find_readings_direct(line.phrase.data(), count);
        ASSERT_GT(hashed.count, 0u);
        EXPECT_EQ(readings(hashed, count), readings(walked, count)) << line.phrase;
    }
}

TEST_F(ReadingsIndexTest, NothingIsFoundWithoutReadings) {
    EXPECT_FALSE(readings_indexed());
    EXPECT_EQ(find_readings(YIN.data(), 1).count, 0u);
    EXPECT_EQ(find_readings_direct(YIN.data(), 1).count, 0u);
}

}  // namespace
