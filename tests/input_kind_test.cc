#include "text/input_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

InputKind kind_of(const std::string& bytes, bool utf8_expected = false) {
    return input_kind(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false,
                      CODE_PAGE_GBK, utf8_expected);
}

// Every non-empty phrase file begins with a count of 1 to 8; no listing or phrase list does.
TEST(InputKind, APhraseFileIsToldByItsFirstByteAlone) {
    for (uint32_t first = 0; first < 256; ++first) {
        std::string bytes(1, static_cast<char>(first));
        bytes += "\x00\x01\xb0\xa1\x12\x34";
        bool count = first >= 1 && first <= 8;
        EXPECT_EQ(kind_of(bytes) == INPUT_PHRASE_FILE, count) << first;
    }
}

// What is refused depends on what the run expects: UTF-8 where the code page's text is expected,
// the code page's text where UTF-8 is; UTF-16 always.
TEST(InputKind, TextIsRefusedWhereTheOtherEncodingIsExpected) {
    const std::string NI_HAO_UTF8 = "\xe4\xbd\xa0\xe5\xa5\xbd\n";
    const std::string NI_HAO_GBK = "\xc4\xe3\xba\xc3\n";
    const std::string NI_HAO_UTF16 = "\xff\xfe\x60\x4f\x7d\x59\n\x00";
    const struct {
        const std::string& bytes;
        InputKind code_page_run;
        InputKind utf8_run;
    } cases[] = {
        {NI_HAO_UTF8, INPUT_UTF8, INPUT_TEXT},
        {NI_HAO_GBK, INPUT_TEXT, INPUT_CODE_PAGE},
        {NI_HAO_UTF16, INPUT_UTF16, INPUT_UTF16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kind_of(c.bytes, false), c.code_page_run) << c.bytes;
        EXPECT_EQ(kind_of(c.bytes, true), c.utf8_run) << c.bytes;
    }
}

bool listing(const std::string& bytes) {
    return is_listing(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false);
}

TEST(InputKind, AListingIsPhrasesWithSyllablesOnMostLines) {
    const std::string A = "\xb0\xa1";
    EXPECT_TRUE(listing(A + "\ta\r\n" + A + A + "\ta a\r\n"));
    EXPECT_TRUE(listing(A + " a 0\n" + A + A + " a'a 12\n"));  // libime's text
    EXPECT_TRUE(listing(A + "\ta\n" + A + "\n" + A + " a\n"));
    EXPECT_FALSE(listing(A + "\n" + A + A + "\n" + A + " a\n"));
    EXPECT_FALSE(listing(A + " " + A + "\n"));  // a blank between characters
    EXPECT_FALSE(listing(A + "\tA\n"));         // no syllable
    EXPECT_FALSE(listing("a b\n"));             // no phrase
    EXPECT_FALSE(listing(""));
}

TEST(InputKind, AListingIsToldAlikeWhetherCrLfIsReadAsLfOrNot) {
    // CR CR LF reads as CR LF: the line before the CRs is judged either way.
    const std::string line = "\xa1\x01 a ";
    EXPECT_EQ(listing(line + "\r\r\n"), listing(line + "\r\n"));
    EXPECT_TRUE(listing(line + "\r\r\n"));
}

}  // namespace
