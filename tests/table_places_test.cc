/*
 * Checks add_table_place, which appends a directory given as a counted head plus a tail to a
 * TablePlaces list. The first test feeds its cases into one list in order, so each repeat case is
 * judged against the places kept before it; the second fills the list past its limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/system.h"

namespace {

// Only head_length bytes of head are taken, so a head need not end where the directory does.
std::string directory(const TablePlace& place) {
    return std::string(place.head, place.head_length) + place.tail;
}

TEST(TablePlaces, SeparatorsAtTheEndAreDroppedAndARepeatIsSearchedOnce) {
    const std::string sep(1, PLATFORM_PATH_SEPARATOR);
    struct Case {
        std::string head;
        const char* tail;
        std::string added;  // the directory as searched, or "" when it is a repeat
    };
    const Case cases[] = {
        {"/data" + sep + sep, "", "/data"},
        {sep, "", sep},
        {sep, "/phrasetools", "/phrasetools"},
        {"/x" + sep, "/phrasetools", "/x/phrasetools"},
        {"/data", "", ""},
        {"/x/phrasetools" + sep, "", ""},
        {"/x/phrasetoolsy", "", "/x/phrasetoolsy"},
    };
    TablePlaces places = {};
    for (const Case& c : cases) {
        uint32_t count = places.count;
        add_table_place(&places, c.head.c_str(), static_cast<uint32_t>(c.head.size()), c.tail,
                        "why");
        if (c.added.empty()) {
            EXPECT_EQ(places.count, count) << c.head;
        } else {
            ASSERT_EQ(places.count, count + 1) << c.head;
            EXPECT_EQ(directory(places.place[count]), c.added);
            EXPECT_STREQ(places.place[count].origin, "why");
        }
    }
}

TEST(TablePlaces, PlacesBeyondTheLastAreCountedNotKept) {
    TablePlaces places = {};
    static const char* const NAMES = "abcdefghijklmnopqrst";  // 20 one-letter directories
    for (uint32_t i = 0; i < 20; ++i) {
        // Each call passes a one-byte head inside this string, so the 20 letters stand for 20
        // distinct directories.
        add_table_place(&places, NAMES + i, 1, "", "why");
    }
    EXPECT_EQ(places.count, TABLE_PLACES_MAX);
    EXPECT_EQ(places.left_out, 20 - TABLE_PLACES_MAX);
    // The expected letter 'a' + 15 ties this check to a limit of 16 kept places; the later letters
    // are only counted in left_out.
    EXPECT_EQ(directory(places.place[TABLE_PLACES_MAX - 1]), std::string(1, 'a' + 15));
}

}  // namespace
