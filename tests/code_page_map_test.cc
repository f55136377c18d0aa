#include "text/code_page_map.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#elif defined(__GLIBC__)
#include <iconv.h>
#endif

namespace {

const uint32_t PAIRS = 0x10000;

bool is_private_use(uint32_t code_point) {
    return code_point >= 0xE000 && code_point <= 0xF8FF;
}

std::string hex(uint32_t value) {
    char text[16];
    snprintf(text, sizeof text, "%04X", value);
    return text;
}

uint32_t ours(CodePageId id, uint32_t pair) {
    return pair_to_unicode(id, static_cast<uint8_t>(pair >> 8), static_cast<uint8_t>(pair));
}

struct MapCase {
    CodePageId id;
    const char* name;  // gives the code page's lead bytes
    uint32_t characters;
    uint32_t private_use;  // of them, read as the Private Use Area
};

// The counts are those of Windows's code page files, as Wine's MultiByteToWideChar reads them,
// less the pairs that Windows writes as another pair (CP950: 10, CP932: 398). GBK: every pair of
// leads 0x81-0xFE and trails 0x40-0x7E, 0x80-0xFE; the 21,791 of glibc's GBK and the rest in the
// Private Use Area. Big5: 13,493 besides the user-defined areas 0x8140-0xA0FE and 0xFA40-0xFEFE
// and the row 0xC6A1-0xC8FE. Shift_JIS: the user-defined 0xF040-0xF9FC. UHC: glibc's 17,048 and
// the user-defined 0xC9A1-0xC9FE and 0xFEA1-0xFEFE. Johab: the user-defined 0xD831-0xD8FE.
const MapCase MAP_CASES[] = {
    {CODE_PAGE_GBK, "GBK", 23940, 2149},       {CODE_PAGE_BIG5, "BIG5", 19710, 6217},
    {CODE_PAGE_SHIFT_JIS, "SJIS", 9206, 1880}, {CODE_PAGE_UHC, "UHC", 17236, 188},
    {CODE_PAGE_JOHAB, "JOHAB", 17252, 188},
};

bool is_lead_of(const CodePage& code_page, uint8_t byte) {
    for (uint32_t i = 0; i < code_page.range_count; ++i) {
        if (byte >= code_page.ranges[i].first && byte <= code_page.ranges[i].last) {
            return true;
        }
    }
    return false;
}

TEST(CodePageMap, EveryCharacterGoesToUnicodeAndBackAndNoTwoShareACodePoint) {
    for (const MapCase& c : MAP_CASES) {
        CodePage code_page;
        ASSERT_TRUE(code_page_of_name(c.name, strlen(c.name), &code_page));
        prepare_unicode_to_pair(c.id);
        std::bitset<PAIRS> seen;
        uint32_t characters = 0;
        uint32_t private_use = 0;
        for (uint32_t pair = 0; pair < PAIRS; ++pair) {
            uint32_t code_point = ours(c.id, pair);
            if (code_point == 0) {
                continue;
            }
            ++characters;
            private_use += is_private_use(code_point);
            ASSERT_LT(code_point, PAIRS) << c.name << " " << hex(pair);
            EXPECT_FALSE(seen[code_point]) << c.name << " " << hex(pair) << " " << hex(code_point);
            seen[code_point] = true;
            EXPECT_EQ(unicode_to_pair(code_point), pair) << c.name << " " << hex(code_point);
            EXPECT_TRUE(is_lead_of(code_page, static_cast<uint8_t>(pair >> 8)))
                << c.name << " " << hex(pair);
        }
        EXPECT_EQ(characters, c.characters) << c.name;
        EXPECT_EQ(private_use, c.private_use) << c.name;
        // Nothing else is written: no code point that no pair reads, nor one of a code page
        // prepared before.
        for (uint32_t code_point = 0; code_point < PAIRS; ++code_point) {
            EXPECT_EQ(unicode_to_pair(code_point) != 0, seen[code_point])
                << c.name << " " << hex(code_point);
        }
    }
}

TEST(CodePageMap, CodePagesWithoutTablesHaveNoCharacters) {
    for (CodePageId id : {CODE_PAGE_NONE, CODE_PAGE_OTHER}) {
        prepare_unicode_to_pair(CODE_PAGE_GBK);
        prepare_unicode_to_pair(id);
        for (uint32_t value = 0; value < PAIRS; ++value) {
            ASSERT_EQ(ours(id, value), 0u) << id << " " << hex(value);
            ASSERT_EQ(unicode_to_pair(value), 0) << id << " " << hex(value);
        }
    }
    prepare_unicode_to_pair(CODE_PAGE_GBK);
    EXPECT_EQ(unicode_to_pair(0x4F60), 0xC4E3);
    for (uint32_t code_point : {0x10000u, 0x14F60u, 0x20000u, 0x10FFFFu, 0xFFFFFFFFu}) {
        EXPECT_EQ(unicode_to_pair(code_point), 0) << hex(code_point);
    }
}

struct PairCase {
    CodePageId id;
    uint16_t pair;
    uint32_t code_point;  // 0: no character
};

// The places where the code pages' mappings are a choice: user-defined areas, pairs that Windows
// reads as another pair's code point, and where Windows differs from glibc and Python.
TEST(CodePageMap, ChosenMappings) {
    const PairCase cases[] = {
        {CODE_PAGE_GBK, 0xC4E3, 0x4F60},        // 你
        {CODE_PAGE_GBK, 0xA1AA, 0x2014},        // —, not U+2015 as in GB2312's table
        {CODE_PAGE_GBK, 0xAAA1, 0xE000},        // the user-defined areas
        {CODE_PAGE_GBK, 0xF8A1, 0xE234},        //
        {CODE_PAGE_GBK, 0xA140, 0xE4C6},        //
        {CODE_PAGE_GBK, 0xA2E3, 0xE76C},        // unassigned in GBK: private, not € (0x80)
        {CODE_PAGE_GBK, 0xA8BF, 0xE7C8},        // ǹ, private as in GBK, not U+01F9 as in GB18030
        {CODE_PAGE_GBK, 0x8140, 0x4E02},        //
        {CODE_PAGE_GBK, 0x817F, 0},             // no trail byte 0x7F
        {CODE_PAGE_GBK, 0xFF40, 0},             // no lead byte 0xFF
        {CODE_PAGE_BIG5, 0xA741, 0x4F60},       // 你
        {CODE_PAGE_BIG5, 0xA145, 0x2027},       // ‧, not U+2022 as in Python's big5
        {CODE_PAGE_BIG5, 0xA451, 0x5341},       // 十, which 0xA2CC reads as too
        {CODE_PAGE_BIG5, 0xA2CC, 0},            //
        {CODE_PAGE_BIG5, 0xF9F9, 0x2550},       // ═, which 0xA2A4 reads as too
        {CODE_PAGE_BIG5, 0xA2A4, 0},            //
        {CODE_PAGE_BIG5, 0xFA40, 0xE000},       // the user-defined areas
        {CODE_PAGE_BIG5, 0x8E40, 0xE311},       //
        {CODE_PAGE_BIG5, 0x8140, 0xEEB8},       //
        {CODE_PAGE_BIG5, 0xC6A1, 0xF6B1},       // private, not ETEN's kana ヾ as in Python's cp950
        {CODE_PAGE_SHIFT_JIS, 0x82A0, 0x3042},  // あ
        {CODE_PAGE_SHIFT_JIS, 0x8160, 0xFF5E},  // ～, not 〜 U+301C as in Shift_JIS
        {CODE_PAGE_SHIFT_JIS, 0x81E0, 0x2252},  // ≒, which NEC's 0x8790 reads as too
        {CODE_PAGE_SHIFT_JIS, 0x8790, 0},       //
        {CODE_PAGE_SHIFT_JIS, 0x8754, 0x2160},  // Ⅰ, which IBM's 0xFA4A reads as too
        {CODE_PAGE_SHIFT_JIS, 0xFA4A, 0},       //
        {CODE_PAGE_SHIFT_JIS, 0xFA5C, 0x7E8A},  // 纊, which NEC's 0xED40 reads as too
        {CODE_PAGE_SHIFT_JIS, 0xED40, 0},       //
        {CODE_PAGE_SHIFT_JIS, 0xF040, 0xE000},  // the user-defined area
        {CODE_PAGE_SHIFT_JIS, 0xF9FC, 0xE757},  //
        {CODE_PAGE_UHC, 0xB0A1, 0xAC00},        // 가
        {CODE_PAGE_UHC, 0x8141, 0xAC02},        // 갂
        {CODE_PAGE_UHC, 0xA4A1, 0x3131},        // ㄱ
        {CODE_PAGE_UHC, 0xC9A1, 0xE000},        // the user-defined areas
        {CODE_PAGE_UHC, 0xFEA1, 0xE05E},        //
        {CODE_PAGE_UHC, 0xA2E8, 0},             // ㉾ of EUC-KR in glibc
        {CODE_PAGE_JOHAB, 0x8861, 0xAC00},      // 가
        {CODE_PAGE_JOHAB, 0x8841, 0x1100},      // ㄱ as a leading consonant, not U+3131
        {CODE_PAGE_JOHAB, 0x8461, 0x1161},      // ㅏ as a vowel, not U+314F
        {CODE_PAGE_JOHAB, 0x8442, 0x11A8},      // ㄱ as a trailing consonant
        {CODE_PAGE_JOHAB, 0xDAD4, 0x115F},      // the filler of the old jamo row, not U+3164
        {CODE_PAGE_JOHAB, 0x8441, 0},           // no consonant, vowel nor trailing consonant
        {CODE_PAGE_JOHAB, 0xD831, 0xE000},      // the user-defined area
        {CODE_PAGE_JOHAB, 0xD9E8, 0},           // ㉾ of glibc's Johab
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(ours(c.id, c.pair), c.code_point) << c.id << " " << hex(c.pair);
    }
}

struct Differences {
    uint32_t only_ours;
    uint32_t only_ours_private;  // of them, in the Private Use Area
    uint32_t only_system;
    uint32_t differing;
};

bool operator==(const Differences& a, const Differences& b) {
    return a.only_ours == b.only_ours && a.only_ours_private == b.only_ours_private &&
           a.only_system == b.only_system && a.differing == b.differing;
}

std::ostream& operator<<(std::ostream& out, const Differences& d) {
    return out << "{" << d.only_ours << ", " << d.only_ours_private << ", " << d.only_system << ", "
               << d.differing << "}";
}

// How the code page's table differs from the system's reading of every pair (0 for none).
template <typename Read>
Differences differences_from(CodePageId id, Read system_read) {
    Differences differences = {0, 0, 0, 0};
    for (uint32_t pair = 0; pair < PAIRS; ++pair) {
        uint32_t mine = ours(id, pair);
        uint32_t system = system_read(static_cast<uint16_t>(pair));
        if (mine != 0 && system == 0) {
            ++differences.only_ours;
            differences.only_ours_private += is_private_use(mine);
        } else if (mine == 0 && system != 0) {
            ++differences.only_system;
        } else if (mine != system) {
            ++differences.differing;
        }
    }
    return differences;
}

#ifdef _WIN32

uint32_t windows_read(UINT number, uint16_t pair) {
    const char bytes[2] = {static_cast<char>(pair >> 8), static_cast<char>(pair)};
    wchar_t units[2];
    int count = MultiByteToWideChar(number, MB_ERR_INVALID_CHARS, bytes, 2, units, 2);
    return count == 1 ? units[0] : 0;
}

uint16_t windows_write(UINT number, uint32_t code_point) {
    const wchar_t unit = static_cast<wchar_t>(code_point);
    char bytes[2];
    BOOL defaulted = FALSE;
    int count =
        WideCharToMultiByte(number, WC_NO_BEST_FIT_CHARS, &unit, 1, bytes, 2, nullptr, &defaulted);
    return count == 2 && !defaulted ? static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 |
                                                            static_cast<uint8_t>(bytes[1]))
                                    : 0;
}

// The tables read every pair as Windows reads it, except the pairs that Windows reads as a code
// point that it writes as another pair; and they write every code point as Windows writes it.
TEST(CodePageMap, ReadsAndWritesAsWindows) {
    const struct {
        CodePageId id;
        UINT number;
        uint32_t written_as_another;
    } cases[] = {
        {CODE_PAGE_GBK, 936, 0}, {CODE_PAGE_BIG5, 950, 10},  {CODE_PAGE_SHIFT_JIS, 932, 398},
        {CODE_PAGE_UHC, 949, 0}, {CODE_PAGE_JOHAB, 1361, 0},
    };
    for (const auto& c : cases) {
        auto read = [&c](uint16_t pair) { return windows_read(c.number, pair); };
        Differences expected = {0, 0, c.written_as_another, 0};
        EXPECT_EQ(differences_from(c.id, read), expected) << c.number;
        for (uint32_t pair = 0; pair < PAIRS; ++pair) {
            uint32_t code_point = read(static_cast<uint16_t>(pair));
            if (code_point != 0 && ours(c.id, pair) == 0) {
                uint16_t written = windows_write(c.number, code_point);
                EXPECT_NE(written, pair) << c.number << " " << hex(pair);
                EXPECT_EQ(ours(c.id, written), code_point) << c.number << " " << hex(pair);
            }
        }
        prepare_unicode_to_pair(c.id);
        for (uint32_t code_point = 1; code_point < PAIRS; ++code_point) {
            if (code_point < 0xD800 || code_point > 0xDFFF) {
                ASSERT_EQ(unicode_to_pair(code_point), windows_write(c.number, code_point))
                    << c.number << " " << hex(code_point);
            }
        }
    }
}

#elif defined(__GLIBC__)

uint32_t iconv_read(iconv_t converter, uint16_t pair) {
    char bytes[2] = {static_cast<char>(pair >> 8), static_cast<char>(pair)};
    unsigned char unit[8];
    char* in = bytes;
    char* out = reinterpret_cast<char*>(unit);
    size_t in_left = sizeof bytes;
    size_t out_left = sizeof unit;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<size_t>(-1) ||
        in_left != 0 || out_left != sizeof unit - 4) {
        return 0;
    }
    return static_cast<uint32_t>(unit[0] | unit[1] << 8 | unit[2] << 16 | unit[3] << 24);
}

// glibc's iconv reads no user-defined area but CP932's (which Windows and it read as the Private
// Use Area, as both do Big5's row 0xC6A1-0xC8FE), reads the pairs that Windows writes as another
// pair as Windows reads them, and differs besides in: SJIS, six symbols (0x8160 〜 U+301C, not
// ～ U+FF5E); EUC-KR, ㉾ 0xA2E8, which UHC lacks; JOHAB, the jamo standing alone (compatibility
// jamo U+3131-U+318E where Windows reads conjoining jamo U+1100-U+11FF, and some trailing
// consonants not at all) and ㉾ 0xD9E8.
TEST(CodePageMap, DiffersFromIconvWhereDocumented) {
    const struct {
        CodePageId id;
        const char* name;
        Differences expected;
    } cases[] = {
        {CODE_PAGE_GBK, "GBK", {2149, 2149, 0, 0}},
        {CODE_PAGE_BIG5, "BIG5", {5809, 5809, 10, 0}},
        {CODE_PAGE_SHIFT_JIS, "CP932", {0, 0, 398, 0}},
        {CODE_PAGE_SHIFT_JIS, "SJIS", {2327, 1880, 0, 6}},
        {CODE_PAGE_UHC, "UHC", {188, 188, 0, 0}},
        {CODE_PAGE_UHC, "EUC-KR", {9010, 188, 1, 0}},
        {CODE_PAGE_JOHAB, "JOHAB", {204, 188, 1, 94}},
    };
    for (const auto& c : cases) {
        iconv_t converter = iconv_open("UCS-4LE", c.name);
        if (converter == reinterpret_cast<iconv_t>(-1)) {
            GTEST_SKIP() << "iconv has no " << c.name;
        }
        auto read = [converter](uint16_t pair) { return iconv_read(converter, pair); };
        EXPECT_EQ(differences_from(c.id, read), c.expected) << c.name;
        iconv_close(converter);
    }
}

#endif

}  // namespace
