#include "tools/input_kind.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

InputKind kind_of(const std::string& bytes, bool more_follows = false) {
    return input_kind(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), more_follows);
}

// Every non-empty phrase file begins with a count of 1 to 8; no listing or phrase list does.
TEST(InputKind, APhraseFileIsToldByItsFirstByteAlone) {
    for (uint32_t first = 0; first < 256; ++first) {
        std::string bytes(1, static_cast<char>(first));
        bytes += "\x00\x01\xb0\xa1\x12\x34";
        bool count = first >= 1 && first <= 8;
        EXPECT_EQ(kind_of(bytes) == INPUT_PHRASE_FILE, count) << first;
        bool text = first == '\t' || first == '\n' || first == '\r' || first >= ' ';
        if (text) {
            EXPECT_NE(kind_of(bytes), INPUT_PHRASE_FILE) << first;
        }
    }
}

struct KindCase {
    const char* name;
    std::string bytes;
    bool more_follows;
    InputKind kind;
};

TEST(InputKind, Utf8NeedsTheWholeBlockWellFormedAndThreeSequencesOrAMark) {
    const std::string BEIJING = "\xe5\x8c\x97\xe4\xba\xac";  // two characters, three bytes each
    const KindCase cases[] = {
        {"three characters", BEIJING + "\n\xe9\x93\xb6\n", false, INPUT_UTF8},
        {"two characters", BEIJING + "\n", false, INPUT_TEXT},
        {"two characters after a mark", "\xef\xbb\xbf" + BEIJING + "\n", false, INPUT_UTF8},
        {"a mark and ASCII",
         "\xef\xbb\xbf"
         "a ba\n",
         false, INPUT_UTF8},
        {"a mark, then GBK", "\xef\xbb\xbf\xb0\xa1\n", false, INPUT_UTF8},
        // A phrase of one character, or of three, in three bytes each: no double-byte text.
        {"a phrase of one character", "\xe4\xbd\xa0 ni\n\xe5\xa5\xbd hao\n", false, INPUT_UTF8},
        {"a phrase list of one character", "\xe4\xbd\xa0\r\n", false, INPUT_UTF8},
        {"an odd phrase cut by the block's end", "a\n\xe4\xbd\xa0", true, INPUT_TEXT},
        // GBK and Big5 text that is well-formed UTF-8: one of its sequences of three bytes is
        // no character of the script, or it is two sequences alone, or its phrases hold a byte
        // below 0x80.
        {"GBK that is well-formed UTF-8", "\xec\xab\xb7\xe7\xbc\xbe\n", false, INPUT_TEXT},
        {"that GBK twice", "\xec\xab\xb7\xe7\xbc\xbe\n\xec\xab\xb7\xe7\xbc\xbe\n", false,
         INPUT_TEXT},
        {"Big5 that is well-formed UTF-8", "\xe7\xb8\xb3\x44\n\xe5\xb1\xb0\x5f\n\xe7\xb2\xa4\x6c\n",
         false, INPUT_TEXT},
        {"UTF-8 before a GBK line", BEIJING + BEIJING + "\n\xb0\xa1\n", false, INPUT_TEXT},
        {"a sequence cut by the block's end", BEIJING + "\xe9\x93\xb6\xe8\xa1", true, INPUT_UTF8},
        {"a sequence cut by the file's end", BEIJING + "\xe9\x93\xb6\xe8\xa1", false, INPUT_TEXT},
        {"surrogates are no UTF-8", BEIJING + "\xed\xa0\x80" + "\xe9\x93\xb6", false, INPUT_TEXT},
        {"an overlong form is no UTF-8", BEIJING + "\xe0\x80\xaf\xe9\x93\xb6", false, INPUT_TEXT},
        {"ASCII", "a\tb\n", false, INPUT_TEXT},
        {"empty", "", false, INPUT_TEXT},
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(kind_of(c.bytes, c.more_follows), c.kind) << c.name;
    }
}

TEST(InputKind, CensusCountsWellFormedSequences) {
    std::string text = "a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80z";
    Utf8Census census = utf8_census(text.data(), text.size(), false);
    EXPECT_TRUE(census.valid);
    EXPECT_EQ(census.sequences, 3u);
    EXPECT_EQ(census.three_byte, 1u);
    for (const char* bad : {"\xc0\x80", "\xc3", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\x80"}) {
        EXPECT_FALSE(utf8_census(bad, strlen(bad), false).valid) << bad;
    }
}

}  // namespace
