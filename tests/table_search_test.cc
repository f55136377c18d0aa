/*
 * Checks the directory search for table files: trim_table_place and same_table_place on single
 * places, then next_table_place against a list built here. The first test trims and checks repeats
 * by hand, in the same order as the places test. The expected walk takes the system's data places,
 * trims each and drops any whose joined text was already seen.
 */
#include "table/table_search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/system.h"

namespace {

std::string directory(const DataPlace& place) {
    return std::string(place.head, place.head_length) + place.tail;
}

TEST(TableSearch, SeparatorsAtTheEndAreDroppedAndARepeatIsSearchedOnce) {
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
    std::vector<DataPlace> kept;
    for (const Case& c : cases) {
        DataPlace place = {c.head.c_str(), static_cast<uint32_t>(c.head.size()), c.tail, "why",
                           nullptr};
        // Trimming comes before the repeat check, so "/x/phrasetools" plus a separator matches the
        // earlier "/x" plus separator plus "/phrasetools".
        trim_table_place(&place);
        bool repeat = false;
        for (const DataPlace& earlier : kept) {
            // Every kept place is compared, not only the last, so a repeat of any earlier
            // directory counts.
            repeat = repeat || same_table_place(earlier, place);
        }
        EXPECT_EQ(repeat, c.added.empty()) << c.head;
        if (!repeat) {
            EXPECT_EQ(directory(place), c.added);
            kept.push_back(place);
        }
    }
}

// Whatever the environment names, the search walks every directory the system gives, each once,
// in the system's order; HANLEX_DIR, when set, is the only place.
TEST(TableSearch, EveryPlaceIsWalkedOnceInItsOrder) {
    std::vector<std::string> expected;
    const char* named = getenv("HANLEX_DIR");
    // An empty HANLEX_DIR counts as unset, so the expected list then comes from the system walk.
    if (named != nullptr && named[0] != '\0') {
        DataPlace place = {named, static_cast<uint32_t>(std::string(named).size()), "", "",
                           nullptr};
        trim_table_place(&place);
        expected.push_back(directory(place));
    } else {
        DataPlaceWalk walk = {};
        DataPlace place;
        while (platform_next_data_place(&walk, &place)) {
            trim_table_place(&place);
            std::string shown = directory(place);
            bool repeat = false;
            for (const std::string& earlier : expected) {
                repeat = repeat || earlier == shown;
            }
            if (!repeat) {
                expected.push_back(shown);
            }
        }
    }
    std::vector<std::string> walked;
    TablePlaceWalk walk = {};
    DataPlace place;
    while (next_table_place(&walk, &place)) {
        walked.push_back(directory(place));
    }
    EXPECT_EQ(walked, expected);
    // An empty walk would match an empty expected list, so at least one directory is demanded.
    EXPECT_FALSE(walked.empty());
}

}  // namespace
