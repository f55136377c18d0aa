#include "text/text_judge.h"

#include <gtest/gtest.h>

#include <string>

#include "text/code_page.h"
#include "text/utf8.h"

namespace {

// Words in UTF-8 and in the code pages (pinyin and meaning in the comments).
const std::string BA_QI_UTF8 = "\xe9\x9c\xb8\xe6\xb0\x94";  // ba qi, "domineering"
const std::string BA_QI_GBK = "\xb0\xd4\xc6\xf8";
const std::string BA_QI_BIG5 = "\xc5\x51\xc9\x61";
const std::string DING_KE_UTF8 = "\xe4\xb8\x81\xe5\x85\x8b";  // ding ke, "DINK"
const std::string NI_HAO_UTF8 = "\xe4\xbd\xa0\xe5\xa5\xbd";   // ni hao, "hello"
const std::string NI_HAO_GBK = "\xc4\xe3\xba\xc3";
const std::string NI_HAO_BIG5 = "\xa7\x41\xa6\x6e";
const std::string BA_BA_UTF8 = "\xe5\xb7\xb4\xe5\xb7\xb4";   // ba ba: reads as GB2312 and Big5
const std::string A_Q_UTF8 = "\xe9\x98\xbf\x51";             // a Q, a name, as in a dictionary
const std::string XIAO_S_UTF8 = "\xe5\xb0\x8f\x53";          // xiao S, a name
const std::string WEN_DU_UTF8 = "\xe6\xb8\xa9\xe5\xba\xa6";  // wen du, "temperature"
const std::string REPLACEMENT = "\xef\xbf\xbd";

// A few lines of a dictionary in UTF-8, "word frequency tag", as dictionaries ship them.
std::string utf8_dictionary() {
    return A_Q_UTF8 + " 3 nr\n" + XIAO_S_UTF8 + " 2 nr\n" + BA_QI_UTF8 + " 5 a\n" + DING_KE_UTF8 +
           " 4 n\n" + NI_HAO_UTF8 + " 9 l\n" + WEN_DU_UTF8 + " 7 n\n";
}

struct LineCase {
    const char* name;
    std::string bytes;
    CodePageId id;
    LineEvidence evidence;
};

TEST(TextJudge, EachLineIsJudgedByBothReadings) {
    const LineCase cases[] = {
        {"UTF-8 under GBK", BA_QI_UTF8, CODE_PAGE_GBK, EVIDENCE_UTF8},
        {"UTF-8 under Big5", BA_QI_UTF8, CODE_PAGE_BIG5, EVIDENCE_UTF8},
        {"UTF-8 after a listing's tab", DING_KE_UTF8 + "\tding ke", CODE_PAGE_GBK, EVIDENCE_UTF8},
        {"GBK", BA_QI_GBK, CODE_PAGE_GBK, EVIDENCE_CODE_PAGE},
        {"Big5", BA_QI_BIG5 + "\tba qi", CODE_PAGE_BIG5, EVIDENCE_CODE_PAGE},
        // A Latin letter after a character tells nothing: UTF-8 stays UTF-8, and Big5 whose
        // second byte is that letter stays Big5.
        {"UTF-8, a letter after a character", A_Q_UTF8, CODE_PAGE_GBK, EVIDENCE_UTF8},
        {"UTF-8, a letter after a character, Big5", XIAO_S_UTF8, CODE_PAGE_BIG5, EVIDENCE_UTF8},
        {"Big5 (xie zi) that is well-formed UTF-8", "\xe7\xb2\xa4\x6c", CODE_PAGE_BIG5,
         EVIDENCE_NONE},
        {"Big5 (jue zui) that is well-formed UTF-8", "\xe5\xb1\xbc\x4c", CODE_PAGE_BIG5,
         EVIDENCE_NONE},
        {"Big5 (fu she) that is well-formed UTF-8", "\xe7\xb8\xb3\x44", CODE_PAGE_BIG5,
         EVIDENCE_NONE},
        {"Big5 (shuo guo) that is well-formed UTF-8", "\xe3\xb7\xaa\x47", CODE_PAGE_BIG5,
         EVIDENCE_NONE},
        // GB2312 that is well-formed UTF-8 of ideographs and Greek (juan di gui gong).
        {"GBK that is well-formed UTF-8", "\xe4\xb8\xb5\xce\xb9\xe9\xb9\xab", CODE_PAGE_GBK,
         EVIDENCE_NONE},
        {"UTF-8 that is GB2312", BA_BA_UTF8, CODE_PAGE_GBK, EVIDENCE_NONE},
        // Symbols of the code pages: degree Celsius, a circled one, an arrow, a star.
        {"UTF-8 degree Celsius", WEN_DU_UTF8 + "\xe2\x84\x83", CODE_PAGE_GBK, EVIDENCE_UTF8},
        {"UTF-8 circled one", "\xe2\x91\xa0", CODE_PAGE_GBK, EVIDENCE_UTF8},
        {"UTF-8 arrow", "\xe2\x86\x92", CODE_PAGE_BIG5, EVIDENCE_UTF8},
        {"UTF-8 star", "\xe2\x98\x85", CODE_PAGE_GBK, EVIDENCE_UTF8},
        // Hangul (han guk) is text of the Korean code pages only; GBK read as UTF-8 shows it.
        {"UTF-8 Hangul under UHC", "\xed\x95\x9c\xea\xb5\xad", CODE_PAGE_UHC, EVIDENCE_UTF8},
        {"UTF-8 Hangul under GBK", "\xed\x95\x9c\xea\xb5\xad", CODE_PAGE_GBK, EVIDENCE_NONE},
        // Traditional characters in GBK (xun hao) that read as a Cyrillic letter and a mark.
        {"two-byte sequences alone", "\xd3\x8d\xcc\x96", CODE_PAGE_GBK, EVIDENCE_NONE},
        {"emoji: no text of the script", BA_QI_UTF8 + "\xf0\x9f\x98\x80", CODE_PAGE_GBK,
         EVIDENCE_NONE},
        // GBK decoded as UTF-8 and saved: every byte that was no UTF-8 is U+FFFD, which reads as
        // GB2312 (jin kao, "kun") and is the mark of a decoder all the same.
        {"U+FFFD of an editor", REPLACEMENT + REPLACEMENT + "\tba", CODE_PAGE_GBK, EVIDENCE_UTF8},
        {"a stray byte in UTF-8", BA_QI_UTF8 + "\xff", CODE_PAGE_GBK, EVIDENCE_NONE},
        {"a cut sequence", BA_QI_UTF8.substr(0, 5), CODE_PAGE_GBK, EVIDENCE_NONE},
        {"ASCII", "ni hao", CODE_PAGE_GBK, EVIDENCE_NONE},
        {"empty", "", CODE_PAGE_GBK, EVIDENCE_NONE},
        {"UTF-8 under no double-byte code page", BA_QI_UTF8, CODE_PAGE_NONE, EVIDENCE_UTF8},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(int{judge_line(c.bytes.data(), c.bytes.size(), c.id)}, int{c.evidence}) << c.name;
    }
}

struct BlockCase {
    const char* name;
    std::string bytes;
    bool more_follows;
    CodePageId id;
    TextKind kind;
};

TextKind kind_of(const std::string& bytes, bool more_follows, CodePageId id) {
    return judge_block(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), more_follows,
                       id)
        .kind;
}

TEST(TextJudge, BlocksOfUtf8AreRefusedWholeAndTextOfTheCodePageIsNot) {
    const std::string dictionary = utf8_dictionary();
    const BlockCase cases[] = {
        {"a dictionary in UTF-8", dictionary, false, CODE_PAGE_GBK, TEXT_UTF8},
        {"a dictionary in UTF-8, Big5", dictionary, false, CODE_PAGE_BIG5, TEXT_UTF8},
        {"and its words alone", A_Q_UTF8 + "\n" + XIAO_S_UTF8 + "\n" + NI_HAO_UTF8 + "\n", false,
         CODE_PAGE_GBK, TEXT_UTF8},
        {"with a line of Hangul", dictionary + "\xed\x95\x9c\xea\xb5\xad 1 n\n", false,
         CODE_PAGE_GBK, TEXT_UTF8},
        {"with a stray byte", dictionary + "\xff\n" + DING_KE_UTF8 + "\xb0\n", false, CODE_PAGE_GBK,
         TEXT_UTF8},
        // A line of GBK among them, pasted in, does not let the rest through.
        {"with a line of GBK", dictionary + NI_HAO_GBK + "\n", false, CODE_PAGE_GBK, TEXT_UTF8},
        {"one phrase", BA_QI_UTF8 + "\n", false, CODE_PAGE_GBK, TEXT_UTF8},
        {"one phrase, no line end", BA_QI_UTF8, false, CODE_PAGE_BIG5, TEXT_UTF8},
        {"two phrases", BA_QI_UTF8 + "\r\n" + DING_KE_UTF8 + "\r\n", false, CODE_PAGE_GBK,
         TEXT_UTF8},
        {"a listing saved by an editor",
         REPLACEMENT + REPLACEMENT + REPLACEMENT + "\tni hao\n" + REPLACEMENT + REPLACEMENT +
             "\ta\n",
         false, CODE_PAGE_GBK, TEXT_UTF8},
        {"a byte-order mark, then GBK", "\xef\xbb\xbf" + NI_HAO_GBK + "\n", false, CODE_PAGE_GBK,
         TEXT_UTF8},
        // Code page text is never refused for a line that tells nothing or tells otherwise.
        {"GBK", NI_HAO_GBK + "\tni hao\n" + BA_QI_GBK + "\tba qi\n", false, CODE_PAGE_GBK,
         TEXT_OF_CODE_PAGE},
        {"Big5", NI_HAO_BIG5 + "\n" + BA_QI_BIG5 + "\n", false, CODE_PAGE_BIG5, TEXT_OF_CODE_PAGE},
        {"GBK that is well-formed UTF-8, twice",
         "\xe4\xb8\xb5\xce\xb9\xe9\xb9\xab\n\xe4\xb8\xb5\xce\xb9\xe9\xb9\xab\n", false,
         CODE_PAGE_GBK, TEXT_OF_CODE_PAGE},
        {"Big5 that is well-formed UTF-8, one line", "\xe7\xb2\xa4\x6c\n", false, CODE_PAGE_BIG5,
         TEXT_OF_CODE_PAGE},
        // UTF-8 after a line of GBK: the line is refused, not the file.
        {"UTF-8 after GBK", NI_HAO_GBK + "\n" + DING_KE_UTF8 + "\n", false, CODE_PAGE_GBK,
         TEXT_OF_CODE_PAGE},
        // The last line of a block that more follows is cut off and left out.
        {"a cut last line", NI_HAO_GBK + "\n" + BA_QI_UTF8.substr(0, 4), true, CODE_PAGE_GBK,
         TEXT_OF_CODE_PAGE},
        {"a cut last line of UTF-8", BA_QI_UTF8 + "\n" + NI_HAO_GBK.substr(0, 3), true,
         CODE_PAGE_GBK, TEXT_UTF8},
        {"ASCII", "a\tb\n", false, CODE_PAGE_GBK, TEXT_OF_CODE_PAGE},
        {"empty", "", false, CODE_PAGE_GBK, TEXT_OF_CODE_PAGE},
    };
    for (const BlockCase& c : cases) {
        EXPECT_EQ(int{kind_of(c.bytes, c.more_follows, c.id)}, int{c.kind}) << c.name;
    }
    // The line of UTF-8 after GBK is told as a line.
    EXPECT_EQ(judge_line(DING_KE_UTF8.data(), DING_KE_UTF8.size(), CODE_PAGE_GBK), EVIDENCE_UTF8);
}

TEST(TextJudge, Utf16IsToldByItsMarkOrItsNulBytes) {
    // ni hao <tab> ni hao <CR LF>: with the mark (little-endian), and without it in both orders.
    const std::string marked(
        "\xff\xfe\x60\x4f\x7d\x59\x09\x00\x6e\x00\x69\x00\x20\x00\x68\x00\x61\x00\x6f\x00\x0d\x00"
        "\x0a\x00",
        24);
    const std::string little = marked.substr(2);
    const std::string big(
        "\x4f\x60\x59\x7d\x00\x09\x00\x6e\x00\x69\x00\x20\x00\x68\x00\x61\x00\x6f\x00\x0d\x00\x0a",
        22);
    // yi, U+4E00, has a NUL byte of its own, at the other offset than the line end's.
    const std::string yi("\x00\x4e\x0d\x00\x0a\x00", 6);
    const BlockCase cases[] = {
        {"marked", marked, false, CODE_PAGE_GBK, TEXT_UTF16},
        {"big-endian mark", "\xfe\xff\x4f\x60", false, CODE_PAGE_GBK, TEXT_UTF16},
        {"little-endian", little, false, CODE_PAGE_GBK, TEXT_UTF16},
        {"big-endian", big, false, CODE_PAGE_BIG5, TEXT_UTF16},
        {"an ideograph with a NUL byte", yi, false, CODE_PAGE_GBK, TEXT_UTF16},
        {"no NUL byte", NI_HAO_GBK + "\n", false, CODE_PAGE_GBK, TEXT_OF_CODE_PAGE},
    };
    for (const BlockCase& c : cases) {
        EXPECT_EQ(int{kind_of(c.bytes, c.more_follows, c.id)}, int{c.kind}) << c.name;
    }
}

TEST(TextJudge, Utf16IsToldAlikeWhetherCrLfIsReadAsLfOrNot) {
    // CR CR LF reads as CR LF: the byte before the CRs is looked at either way.
    const std::string raw("\xb0\x01\xc4\xe3\xa5\x00\x00\x00\r\r\nx", 12);
    const std::string read("\xb0\x01\xc4\xe3\xa5\x00\x00\x00\r\nx", 11);
    const uint8_t* raw_bytes = reinterpret_cast<const uint8_t*>(raw.data());
    const uint8_t* read_bytes = reinterpret_cast<const uint8_t*>(read.data());
    EXPECT_EQ(is_utf16(raw_bytes, raw.size()), is_utf16(read_bytes, read.size()));
}

TEST(CodePage, CommonSetsLeaveEmptyCellsOut) {
    struct CellCase {
        CodePageId id;
        uint8_t lead;
        uint8_t trail;
        bool common;
    };
    const CellCase cases[] = {
        {CODE_PAGE_GBK, 0xB0, 0xA1, true},   {CODE_PAGE_GBK, 0xD7, 0xF9, true},
        {CODE_PAGE_GBK, 0xD7, 0xFA, false},  {CODE_PAGE_GBK, 0xA2, 0xE4, false},
        {CODE_PAGE_GBK, 0xA2, 0xE5, true},   {CODE_PAGE_GBK, 0xA8, 0xBD, false},
        {CODE_PAGE_GBK, 0x81, 0x40, false},  {CODE_PAGE_GBK, 0xB0, 0x80, false},
        {CODE_PAGE_BIG5, 0xA4, 0x40, true},  {CODE_PAGE_BIG5, 0xA3, 0xBF, true},
        {CODE_PAGE_BIG5, 0xA3, 0xE1, true},  {CODE_PAGE_BIG5, 0xA3, 0xE4, false},
        {CODE_PAGE_BIG5, 0xA4, 0x90, false}, {CODE_PAGE_BIG5, 0x88, 0x40, false},
    };
    for (const CellCase& c : cases) {
        EXPECT_EQ(in_common_set(c.id, c.lead, c.trail), c.common)
            << c.id << " " << std::hex << int{c.lead} << int{c.trail};
    }
}

TEST(Utf8, WellFormedSequencesDecodeAndNoOtherDoes) {
    struct SequenceCase {
        std::string bytes;
        uint32_t code_point;
        uint32_t length;  // 0: not well-formed
    };
    const SequenceCase cases[] = {
        {"\xc3\xa9", 0xE9, 2},
        {"\xe4\xb8\x81", 0x4E01, 3},
        {"\xef\xbf\xbd", 0xFFFD, 3},
        {"\xf0\x9f\x98\x80", 0x1F600, 4},
        {"\xf4\x8f\xbf\xbf", 0x10FFFF, 4},
        {"\xc0\x80", 0, 0},          // overlong
        {"\xe0\x80\xaf", 0, 0},      // overlong
        {"\xed\xa0\x80", 0, 0},      // surrogate
        {"\xf4\x90\x80\x80", 0, 0},  // beyond U+10FFFF
        {"\xf5\x80\x80\x80", 0, 0},
        {"\x80", 0, 0},
        {"\xe4\xb8", 0, 0},  // cut
        {"\xe4\x41\x81", 0, 0},
    };
    for (const SequenceCase& c : cases) {
        Utf8Sequence sequence = utf8_sequence(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(sequence.length, c.length) << c.bytes;
        if (c.length != 0) {
            EXPECT_EQ(sequence.code_point, c.code_point) << c.bytes;
        }
    }
    std::string text = "a\xc3\xa9" + BA_QI_UTF8 + REPLACEMENT + "\xf0\x9f\x98\x80z";
    Utf8Census census = utf8_census(text.data(), text.size());
    EXPECT_TRUE(census.well_formed);
    EXPECT_EQ(census.sequences, 5u);
    EXPECT_EQ(census.long_sequences, 4u);
    EXPECT_EQ(census.foreign, 1u);
    EXPECT_EQ(census.replacements, 1u);
    EXPECT_FALSE(utf8_census("\xe4\xb8\x81\xff", 4).well_formed);
}

}  // namespace
