#include "text/fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

struct SplitCase {
    bool double_byte;
    std::string line;
    std::vector<std::string> kept;  // each field as the code page's bounded copy keeps it
};

TEST(SplitFields, FieldsAreRunsBetweenBlanksAndTabs) {
    const SplitCase cases[] = {
        {true, "", {}},
        {true, " \t \t", {}},
        {true, "\xB0\xA1\tzhong", {"\xB0\xA1", "zhong"}},
        {true, "  \xB0\xA1 \t a\t\tb  ", {"\xB0\xA1", "a", "b"}},
        {true, "x", {"x"}},
        // Only blanks and tabs separate: other whitespace belongs to the field.
        {true, "a\rb\vc d", {"a\rb\vc", "d"}},
        // A stray lead byte at a field's end is dropped under a double-byte code page only.
        {true, "\xB0\xA1 ab\xB0", {"\xB0\xA1", "ab"}},
        {false, "\xB0\xA1 ab\xB0", {"\xB0\xA1", "ab\xB0"}},
        {true, "\xB0 a", {"", "a"}},
        {true, "a\xB0\xA1\xB0", {"a\xB0\xA1"}},
        {true, std::string(17, 'x') + "\xB0", {std::string(17, 'x')}},
        {false, std::string(17, 'x') + "\xB0", {std::string(17, 'x') + "\xB0"}},
        // A lead byte takes the byte after it, whatever that is.
        {true, "\xB0\x41\xB0", {"\xB0\x41"}},
    };
    for (const SplitCase& c : cases) {
        c.double_byte ? use_double_byte_code_page() : use_single_byte_code_page();
        Field fields[4];
        uint16_t count = split_fields(c.line.data(), c.line.size(), fields, 4);
        ASSERT_EQ(count, c.kept.size()) << c.line;
        for (size_t j = 0; j < c.kept.size(); ++j) {
            EXPECT_EQ(std::string(fields[j].start, kept_length(fields[j])), c.kept[j]) << c.line;
        }
    }
}

TEST(SplitFields, CountsEveryFieldButKeepsOnlyWhatFits) {
    use_double_byte_code_page();
    Field fields[3] = {};
    fields[2].start = nullptr;
    // One spare field after the two that may be written catches a write past them.
    EXPECT_EQ(split_fields("a b c d", 7, fields, 2), 4);
    EXPECT_EQ(std::string(fields[1].start, fields[1].length), "b");
    EXPECT_EQ(fields[2].start, nullptr);
}

// Lines longer than the 64 bytes whose separators are looked at together, with fields across
// every position, split as a byte-by-byte reading splits them.
TEST(SplitFields, LongLinesSplitAsByteByByte) {
    use_double_byte_code_page();
    uint32_t seed = 1;
    for (int round = 0; round < 2000; ++round) {
        std::string line;
        size_t length = round % 300;
        for (size_t i = 0; i < length; ++i) {
            seed = seed * 1103515245 + 12345;
            line += " \tab\xB0"[(seed >> 16) % 5];
        }
        std::vector<std::string> expected;
        std::string field;
        for (char c : line + " ") {
            if (c == ' ' || c == '\t') {
                if (!field.empty()) {
                    expected.push_back(field);
                }
                field.clear();
            } else {
                field += c;
            }
        }
        Field fields[MAX_FIELDS];
        uint16_t count = split_fields(line.data(), line.size(), fields, MAX_FIELDS);
        ASSERT_EQ(count, expected.size()) << line;
        for (size_t j = 0; j < expected.size() && j < MAX_FIELDS; ++j) {
            ASSERT_EQ(std::string(fields[j].start, fields[j].length), expected[j]) << line;
        }
    }
}

TEST(SplitFields, TheLineEndsAtItsLengthNotAtANul) {
    use_double_byte_code_page();
    const char line[] = "ab cd ef";
    Field fields[3];
    EXPECT_EQ(split_fields(line, 5, fields, 3), 2);
    EXPECT_EQ(std::string(fields[1].start, fields[1].length), "cd");
}

}  // namespace
