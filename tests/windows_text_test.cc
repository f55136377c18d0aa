// The conversions between the programs' UTF-8 and what Windows takes and shows. What a console is
// written cannot be captured under test; these are the texts it is given.
#include "platform/windows_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/messages.h"

namespace {

const uint32_t GBK = 936;

std::wstring wide_of(const std::string& text) {
    wchar_t wide[256];
    EXPECT_TRUE(wide_of_utf8(text.c_str(), wide, 256));
    return wide;
}

std::string utf8_of(const std::wstring& wide) {
    char text[256];
    size_t length = 0;
    EXPECT_TRUE(utf8_of_wide(wide.data(), wide.size(), text, sizeof text, &length));
    return std::string(text, length);
}

// A message as a console is written it, converted in pieces of the least room allowed.
std::wstring console_message(const std::string& text, uint32_t code_page) {
    std::wstring shown;
    wchar_t wide[MESSAGE_ROOM_MIN];
    for (size_t at = 0; at < text.size();) {
        size_t units = 0;
        size_t taken = message_to_wide(text.data() + at, text.size() - at, code_page, wide,
                                       MESSAGE_ROOM_MIN, &units);
        EXPECT_GT(taken, 0u);
        if (taken == 0) {
            break;
        }
        shown.append(wide, units);
        at += taken;
    }
    return shown;
}

// A message as a file or pipe gets it, converted in pieces of the least room allowed.
std::string file_message(const std::string& text, uint32_t code_page = GBK) {
    std::string written;
    char bytes[MESSAGE_ROOM_MIN];
    for (size_t at = 0; at < text.size();) {
        size_t count = 0;
        size_t taken = message_to_ansi(text.data() + at, text.size() - at, code_page, bytes,
                                       sizeof bytes, &count);
        EXPECT_GT(taken, 0u);
        if (taken == 0) {
            break;
        }
        written.append(bytes, count);
        at += taken;
    }
    return written;
}

// The run's text as a console is written it, handed over in the pieces given: what a piece cuts
// short waits for the next, as the platform holds it.
std::wstring console_text(const std::vector<std::string>& pieces, uint32_t code_page) {
    std::wstring shown;
    std::string held;
    for (const std::string& piece : pieces) {
        std::string joined = held + piece;
        wchar_t wide[256];
        size_t units = 0;
        size_t done = text_to_wide(joined.data(), joined.size(), code_page, wide, 256, &units);
        EXPECT_LE(joined.size() - done, 3u);
        held = joined.substr(done);
        shown.append(wide, units);
    }
    EXPECT_EQ(held, "");
    return shown;
}

std::string marked(uint8_t byte) {
    char out[MESSAGE_BYTE_BYTES];
    size_t length = put_message_byte(byte, out);
    return std::string(out, length);
}

TEST(WindowsText, NamesGoToUtf16AndBackWhole) {
    EXPECT_EQ(wide_of("\xed\x95\x9c\xea\xb8\x80.txt"), L"\xd55c\xae00.txt");
    EXPECT_EQ(wide_of("Jos\xc3\xa9 \xc3\x91u\xc3\xb1"
                      "ez\\w.txt"),
              L"Jos\x00e9 \x00d1u\x00f1"
              L"ez\\w.txt");
    // Beyond the first 65536 code points a character takes a surrogate pair.
    EXPECT_EQ(wide_of("\xf0\xa0\x80\x80"), L"\xd840\xdc00");
    for (const std::wstring& name :
         {std::wstring(L"\xd55c\xae00.txt"), std::wstring(L"a\xd840\xdc00z"),
          // A surrogate standing alone, which a Windows name may hold.
          std::wstring(L"x\xd800y"), std::wstring(L"\xdc80")}) {
        EXPECT_EQ(wide_of(utf8_of(name)), name);
    }
}

TEST(WindowsText, NamesThatDoNotFitAreRefused) {
    wchar_t wide[4];
    EXPECT_FALSE(wide_of_utf8("abcd", wide, 4));
    EXPECT_TRUE(wide_of_utf8("abc", wide, 4));
    char text[4];
    size_t length = 0;
    // Three bytes of UTF-8 and the NUL fill the four; one more does not fit.
    EXPECT_FALSE(utf8_of_wide(L"a\xd55c", 2, text, sizeof text, &length));
    EXPECT_TRUE(utf8_of_wide(L"\xd55c", 1, text, sizeof text, &length));
    EXPECT_EQ(std::string(text, length), "\xed\x95\x9c");
}

TEST(WindowsText, PiecesOfUtf8) {
    struct Case {
        std::string text;
        Utf8PieceKind kind;
        uint32_t length;
    };
    const Case CASES[] = {
        {"a", PIECE_CHARACTER, 1},
        {"\xc3\xa9", PIECE_CHARACTER, 2},
        {"\xe4\xb8\xad", PIECE_CHARACTER, 3},
        {"\xf0\x9f\x98\x80", PIECE_CHARACTER, 4},
        {"\xed\xb2\x80", PIECE_CHARACTER, 3},  // a surrogate: how messages mark a byte
        {"\xe4\xb8", PIECE_CUT, 2},
        {"\xf0", PIECE_CUT, 1},
        {"\xe4z", PIECE_BYTE, 1},
        {"\x80", PIECE_BYTE, 1},
        {"\xc0\x80", PIECE_BYTE, 1},          // overlong
        {"\xe0\x80", PIECE_BYTE, 1},          // overlong, cut short
        {"\xf4\x90\x80\x80", PIECE_BYTE, 1},  // beyond U+10FFFF
        {"\xf4\x90", PIECE_BYTE, 1},
        {"\xff", PIECE_BYTE, 1},
    };
    for (const Case& c : CASES) {
        Utf8Piece piece = utf8_piece(c.text.data(), c.text.size());
        EXPECT_EQ(piece.kind, c.kind) << c.text;
        EXPECT_EQ(piece.length, c.length) << c.text;
    }
}

TEST(WindowsText, MarkedBytesAreTheSurrogatesAfterMarkedByteBase) {
    EXPECT_EQ(marked(0x80), "\xed\xb2\x80");
    EXPECT_EQ(marked(0xB0), "\xed\xb2\xb0");
    EXPECT_EQ(marked(0xFF), "\xed\xb3\xbf");
}

// The tests run with the ANSI code page 936, as the golden cases do.
TEST(WindowsText, FileOrPipeGetsTheAnsiCodePage) {
    ASSERT_EQ(GetACP(), GBK);
    // Characters of GBK as GBK; others as "?", never a look-alike (N for Ñ).
    EXPECT_EQ(file_message("in:1: \xe8\xa1\x8c has 2 syllables\n"),
              "in:1: \xd0\xd0 has 2 syllables\n");
    EXPECT_EQ(file_message("Jos\xc3\xa9 \xc3\x91u\xc3\xb1"
                           "ez"),
              "Jos\xa8\xa6 ?u?ez");
    EXPECT_EQ(file_message("\xed\x95\x9c\xea\xb8\x80.txt"), "??.txt");
}

TEST(WindowsText, FileOrPipeGetsBytesCarriedAsTheyStood) {
    // Marked bytes of the ANSI code page as they were, a pair that looks like UTF-8 (C3 A9), the
    // single bytes 80 and FF of code page 936, a lead byte alone and a pair of none included;
    // bytes that are no UTF-8 alike.
    EXPECT_EQ(file_message("\"" + marked(0xC3) + marked(0xA9) + "\""), "\"\xc3\xa9\"");
    EXPECT_EQ(file_message("x" + marked(0x80) + "\xe8\xa1\x8c" + marked(0xFF)),
              "x\x80\xd0\xd0\xff");
    EXPECT_EQ(file_message("x" + marked(0xFA) + " under"), "x\xfa under");
    EXPECT_EQ(file_message(marked(0xB0) + marked(0xFF)), "\xb0\xff");
    EXPECT_EQ(file_message("\xd6\xd0 \xe4\xb8 \xb0"), "\xd6\xd0 \xe4\xb8 \xb0");
}

TEST(WindowsText, FileOrPipeGetsTheCharactersOfAnotherCodePage) {
    // Big5's 中 (A4 A4) in a run of Big5 on a system of GBK: GBK's 中; a lead byte alone escaped.
    EXPECT_EQ(file_message(marked(0xA4) + marked(0xA4), 950), "\xd6\xd0");
    EXPECT_EQ(file_message("x" + marked(0xA4), 950), "x\\xA4");
}

TEST(WindowsText, ConsoleShowsBytesThatAreNoCharacterAsEscapes) {
    // A lead byte alone, a pair of none (no second byte is FF).
    EXPECT_EQ(console_message("x" + marked(0xFA), GBK), L"x\\xFA");
    EXPECT_EQ(console_message(marked(0xB0) + marked(0xFF) + marked(0xB0) + marked(0xA1), GBK),
              L"\\xB0\\xFF\x554a");
    EXPECT_EQ(console_message("\xb0", GBK), L"\\xB0");
}

TEST(WindowsText, LongMessagesComeOutWhole) {
    std::string text;
    std::string expected;
    for (int i = 0; i < 500; ++i) {
        text += "\xe8\xa1\x8c" + marked(0xB0) + marked(0xA1) + "a";
        expected +=
            "\xd0\xd0\xb0\xa1"
            "a";
    }
    EXPECT_EQ(file_message(text), expected);
    std::wstring wide;
    for (int i = 0; i < 500; ++i) {
        wide +=
            L"\x884c\x554a"
            L"a";
    }
    EXPECT_EQ(console_message(text, GBK), wide);
}

TEST(WindowsText, ConsoleGetsCharactersAndReadsCarriedBytesInTheCodePage) {
    EXPECT_EQ(console_message("\xed\x95\x9c\xea\xb8\x80.txt: \xe8\xa1\x8c\n", GBK),
              L"\xd55c\xae00.txt: \x884c\n");
    // B0 A1 is GBK's 啊, marked byte by byte; so is a pair of bytes that are no UTF-8.
    EXPECT_EQ(console_message("\"" + marked(0xB0) + marked(0xA1) + "\"", GBK), L"\"\x554a\"");
    EXPECT_EQ(console_message("\xb0\xa1", GBK), L"\x554a");
    // Big5's 中 (A4 A4), in a run whose code page is Big5 on a system of GBK.
    EXPECT_EQ(console_message(marked(0xA4) + marked(0xA4), 950), L"\x4e2d");
    EXPECT_EQ(console_message("\xf0\x9f\x98\x80", GBK), L"\xd83d\xde00");
}

TEST(WindowsText, ConsoleGetsTheRunsTextAsItsCharacters) {
    EXPECT_EQ(console_text({"\xb1\xb1\xbe\xa9\tbei jing\n"}, GBK), L"\x5317\x4eac\tbei jing\n");
    EXPECT_EQ(console_text({"\xe5\x8c\x97\xe4\xba\xac\n"}, CP_UTF8), L"\x5317\x4eac\n");
    // Shift_JIS: a byte of half-width katakana stands alone.
    EXPECT_EQ(console_text({"\xb1\x88\x9f\n"}, 932), L"\xff71\x4e9c\n");
}

TEST(WindowsText, ConsoleTextCutAmidACharacterWaitsForItsRest) {
    EXPECT_EQ(console_text({"a\xb1", "\xb1\xbe", "\xa9\n"}, GBK), L"a\x5317\x4eac\n");
    EXPECT_EQ(console_text({"\xe5", "\x8c", "\x97\xe4\xba", "\xac"}, CP_UTF8), L"\x5317\x4eac");
}

TEST(WindowsText, ConsoleTextKeepsTheLineEndAfterALeadByteAlone) {
    // The echo of a piece of a long line may end in a lead byte: the line end after it stays.
    std::wstring shown = console_text({"ab\xb1\n", "c\n"}, GBK);
    EXPECT_EQ(shown, L"ab\xfffd\nc\n");
    EXPECT_EQ(console_text({"\xb1 \xb1\xb1"}, GBK), L"\xfffd \x5317");
}

}  // namespace
