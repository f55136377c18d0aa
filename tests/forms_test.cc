/*
 * Checks the forms that phrase files come in. U-umlaut spellings are normalised to a v spelling
 * and spelled back by style. A FormReader turns each form's line into a listing line in the code
 * page, or marks it skipped, deleted or faulty. write_form_line builds each form's UTF-8 line from
 * code-page text, and judge_form names the form most of a file's lines fit. The reader and writer
 * tests call use_gbk first, since their expected bytes are GBK. One reader keeps state across
 * lines, so earlier lines decide how later ones are read.
 */
#include "text/forms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text/code_page.h"
#include "text/pinyin.h"
#include "text/text_convert.h"

namespace {

// One two-character phrase in UTF-8 and in GBK: the reader test expects the first, read from a
// UTF-8 line, to come out as the second.
const std::string ZHONG_GUO_UTF8 = "\xe4\xb8\xad\xe5\x9b\xbd";
const std::string ZHONG_GUO_GBK = "\xd6\xd0\xb9\xfa";

// A failed ASSERT here returns only from this helper, so the calling test goes on with the failure
// recorded.
void use_gbk() {
    CodePage gbk;
    ASSERT_TRUE(code_page_of_name("GBK", 3, &gbk));
    use_code_page(gbk);
    prepare_text_conversion(CODE_PAGE_GBK);
}

TEST(Pinyin, EverySpellingOfUUmlautIsOneSyllable) {
    const char* U_UMLAUT_GBK = "\xa8\xb9";
    const struct {
        std::string spelled;
        std::string as_v;  // "" for a syllable without u-umlaut
    } cases[] = {
        {"lv", "lv"},
        {"lve", "lve"},
        {"lue", "lve"},
        {"nue", "nve"},
        {"lu:", "lv"},
        {"lu:e", "lve"},
        {"l\xa8\xb9", "lv"},
        {"n\xa8\xb9"
         "e",
         "nve"},
        {"lu", ""},
        {"lve2", ""},
        {"le", ""},
        {"jue", ""},
        {"l", ""},
        {"xue", ""},
    };
    // umlaut_as_v gives the v spelling's length, or 0 when the syllable has no u-umlaut. lv, lue,
    // lu: and the GBK letter passed as U_UMLAUT_GBK all become v, while lu, jue, xue, le, a bare l
    // and lve2 with its trailing digit give 0.
    for (const auto& c : cases) {
        char out[SPELLING_BYTES];
        size_t length = umlaut_as_v(c.spelled.data(), c.spelled.size(), U_UMLAUT_GBK, out);
        EXPECT_EQ(std::string(out, length), c.as_v) << c.spelled;
    }
    char out[SPELLING_BYTES];
    // umlaut_spelled goes back by style: under UMLAUT_UE, lve becomes lue, and under UMLAUT_V it
    // stays; nv has no e after the v, so it stays nv even under UMLAUT_UE.
    EXPECT_EQ(std::string(out, umlaut_spelled("lve", 3, UMLAUT_UE, out)), "lue");
    EXPECT_EQ(std::string(out, umlaut_spelled("lve", 3, UMLAUT_V, out)), "lve");
    EXPECT_EQ(std::string(out, umlaut_spelled("nv", 2, UMLAUT_UE, out)), "nv");
}

// Only a FORM_LINE verdict yields text, and it is copied into the string before the local out
// buffer ends with this call.
std::string read_line(FormReader* reader, const std::string& line, FormVerdict* verdict) {
    char out[256];
    FormLine form = read_form_line(reader, line.data(), line.size(), out);
    *verdict = form.verdict;
    return form.verdict == FORM_LINE ? std::string(form.line, form.length) : "";
}

// Each form's line becomes the listing's line in the code page; what is no line of its form is
// read over.
TEST(Forms, ReadersGiveTheListingLineInTheCodePage) {
    // Each case feeds its four lines to one fresh reader. Rime's header and comments are skipped,
    // an entry's weight column is dropped from the listing line, and a negative weight gives
    // FORM_DELETED. A byte-order mark before a listing's first line is dropped.
    use_gbk();
    const TextSide RIME = {ENCODING_UTF8, FORM_RIME, UMLAUT_V};
    const TextSide LIBIME = {ENCODING_UTF8, FORM_LIBIME, UMLAUT_V};
    const TextSide LISTING = {ENCODING_UTF8, FORM_LISTING, UMLAUT_TABLE};
    const struct {
        const TextSide& side;
        std::string lines[4];  // read in turn by one reader
        FormVerdict verdicts[4];
        std::string last;  // what the last becomes
    } cases[] = {
        {RIME,
         {"---", "name: x", "...", ZHONG_GUO_UTF8 + "\tzhong guo\t12"},
         {FORM_SKIPPED, FORM_SKIPPED, FORM_SKIPPED, FORM_LINE},
         ZHONG_GUO_GBK + "\tzhong guo"},
        {RIME,
         {"# export", "#@/db_name\tx", ZHONG_GUO_UTF8 + "\tzhong guo", "x\tzhong\t-1"},
         {FORM_SKIPPED, FORM_SKIPPED, FORM_LINE, FORM_DELETED},
         ""},
        {LIBIME,
         {ZHONG_GUO_UTF8 + " zhong'guo 0", "", "", ""},
         {FORM_LINE, FORM_LINE, FORM_LINE, FORM_LINE},
         ""},
        {LISTING,
         {"\xef\xbb\xbf" + ZHONG_GUO_UTF8 + "\tzhong guo", "", "", ""},
         {FORM_LINE, FORM_LINE, FORM_LINE, FORM_LINE},
         ""},
    };
    // The libime and listing readers hand on empty lines as FORM_LINE; for them only the first
    // line's text is checked.
    for (const auto& c : cases) {
        FormReader reader = start_form_reader(c.side, false);
        for (int i = 0; i < 4; ++i) {
            FormVerdict verdict = FORM_FAULT;
            std::string read = read_line(&reader, c.lines[i], &verdict);
            EXPECT_EQ(verdict, c.verdicts[i]) << c.lines[i];
            if (i == 0 && c.side.form != FORM_RIME) {
                EXPECT_EQ(read, ZHONG_GUO_GBK + "\tzhong guo") << c.lines[i];
            }
            if (i == 3 && !c.last.empty()) {
                EXPECT_EQ(read, c.last);
            }
        }
    }
}

// A character of the phrase that the code page cannot hold, or that is single-byte, stops the
// conversion where it stands; in the syllables an ASCII byte is at home.
TEST(Forms, WhatCannotBeConvertedIsToldWhereItStands) {
    use_gbk();
    const TextSide LISTING = {ENCODING_UTF8, FORM_LISTING, UMLAUT_TABLE};
    const struct {
        std::string line;
        ConvertFault fault;
        // at is the byte offset where conversion stopped. 6 falls just past the phrase's six UTF-8
        // bytes, on the single-byte x. 9 is six phrase bytes plus the tab and zh, on the cut-off
        // \xc3; a cut-off sequence gives code point 0.
        size_t at;
        uint32_t code_point;
    } cases[] = {
        {"\xe3\xb3\x87\tx", CONVERT_NOT_IN_CODE_PAGE, 0, 0x3CC7},
        {ZHONG_GUO_UTF8 + "x\tzhong guo", CONVERT_SINGLE_BYTE, 6, 'x'},
        {"\xe4\xb8\tx", CONVERT_ILL_FORMED, 0, 0},
        {ZHONG_GUO_UTF8 + "\tzh\xc3", CONVERT_ILL_FORMED, 9, 0},
    };
    for (const auto& c : cases) {
        FormReader reader = start_form_reader(LISTING, false);
        char out[256];
        FormLine form = read_form_line(&reader, c.line.data(), c.line.size(), out);
        EXPECT_EQ(form.verdict, FORM_FAULT) << c.line;
        EXPECT_EQ(form.conversion.fault, c.fault) << c.line;
        EXPECT_EQ(form.conversion.at, c.at) << c.line;
        EXPECT_EQ(form.conversion.code_point, c.code_point) << c.line;
    }
}

TEST(Forms, WritersWriteTheirOwnLineInUtf8) {
    use_gbk();
    const char* syllables[] = {"lve", "guo"};
    const uint8_t lengths[] = {3, 3};
    // The listing form ends its line with \r\n, Rime's and libime's forms with \n. libime joins
    // the syllables with an apostrophe and adds a 0 column, and UMLAUT_UE spells lve as lue.
    const struct {
        TextSide side;
        std::string line;
    } cases[] = {
        {{ENCODING_UTF8, FORM_LISTING, UMLAUT_TABLE}, ZHONG_GUO_UTF8 + "\tlve guo\r\n"},
        {{ENCODING_UTF8, FORM_RIME, UMLAUT_V}, ZHONG_GUO_UTF8 + "\tlve guo\n"},
        {{ENCODING_UTF8, FORM_RIME, UMLAUT_UE}, ZHONG_GUO_UTF8 + "\tlue guo\n"},
        {{ENCODING_UTF8, FORM_LIBIME, UMLAUT_V}, ZHONG_GUO_UTF8 + " lve'guo 0\n"},
    };
    for (const auto& c : cases) {
        char out[FORM_LINE_BYTES];
        Conversion written = write_form_line(c.side, ZHONG_GUO_GBK.data(), ZHONG_GUO_GBK.size(),
                                             syllables, lengths, 2, out);
        ASSERT_EQ(written.fault, CONVERT_DONE);
        EXPECT_EQ(std::string(out, written.length), c.line);
    }
    char out[FORM_LINE_BYTES];
    // A GBK double-byte character followed by the single byte x: writing stops with
    // CONVERT_SINGLE_BYTE.
    const std::string half = "\xd6\xd0x";
    EXPECT_EQ(
        write_form_line(cases[0].side, half.data(), half.size(), syllables, lengths, 2, out).fault,
        CONVERT_SINGLE_BYTE);
}

// 银行 in UTF-8 and in GBK.
const std::string YIN_HANG = "\xe9\x93\xb6\xe8\xa1\x8c";
const std::string YIN_HANG_GBK = "\xd2\xf8\xd0\xd0";

FormJudgement judge(const std::string& text, TextEncoding encoding) {
    return judge_form(text.data(), text.size(), encoding);
}

// Each form's own files, as its programs write them, are judged to be of that form; text that
// fits none is judged to fit none, with the form it comes nearest to.
TEST(Forms, AFileIsJudgedByTheFormMostOfItsLinesFit) {
    // Comments and a blank line stand before the header, which ends with ...; one entry has no
    // weight and one has a percent weight.
    const std::string DICT_YAML =
        "# Rime dictionary\n# encoding: utf-8\n\n---\nname: x\n"
        "version: \"1\"\n...\n\n" +
        YIN_HANG + "\tyin hang\n" + ZHONG_GUO_UTF8 + "\tzhong guo\t99.93%\n";
    // More than half of the entry lines must fit: two fitting GBK lines of three pass, one of two
    // does not. Comments and blank lines count as no entries, and text with no entries looks like
    // a listing. libime's and Rime's lines in the code page's encoding fit nothing, though they
    // look like those forms.
    const struct {
        const char* what;
        std::string text;
        TextEncoding encoding;
        bool fits;
        TextForm form;  // the form, or the one it looks like
    } cases[] = {
        {"libime's dump", YIN_HANG + " yin'hang 0\n" + ZHONG_GUO_UTF8 + " zhong'guo -5.30103\n",
         ENCODING_UTF8, true, FORM_LIBIME},
        {"libime's line of one syllable", ZHONG_GUO_UTF8.substr(0, 3) + " zhong 2.1e-06\n",
         ENCODING_UTF8, true, FORM_LIBIME},
        {"a dict.yaml, comments before its header", DICT_YAML, ENCODING_UTF8, true, FORM_RIME},
        {"Rime's export", "# Rime user dictionary export\n" + YIN_HANG + "\tyin hang\t1\n",
         ENCODING_UTF8, true, FORM_RIME},
        {"a weight is Rime's mark", YIN_HANG + "\tyin hang\t3\n", ENCODING_UTF8, true, FORM_RIME},
        {"a listing in UTF-8", YIN_HANG + "\tyin hang\r\n" + ZHONG_GUO_UTF8 + " zhong  guo\r\n",
         ENCODING_UTF8, true, FORM_LISTING},
        {"a listing with a byte-order mark", "\xef\xbb\xbf" + YIN_HANG + "\tyin hang\n",
         ENCODING_UTF8, true, FORM_LISTING},
        {"a listing in the code page", YIN_HANG_GBK + "\tyin hang\r\n\r\n", ENCODING_CODE_PAGE,
         true, FORM_LISTING},
        {"more than half of the lines fit",
         YIN_HANG_GBK + "\tyin hang\n" + YIN_HANG_GBK + "\tyin hang\n" + YIN_HANG_GBK + "\n",
         ENCODING_CODE_PAGE, true, FORM_LISTING},
        {"half of the lines fit", YIN_HANG_GBK + "\tyin hang\n" + YIN_HANG_GBK + "\n",
         ENCODING_CODE_PAGE, false, FORM_LISTING},
        {"bare phrases", YIN_HANG + "\n" + ZHONG_GUO_UTF8 + "\n", ENCODING_UTF8, false,
         FORM_LISTING},
        {"libime's form in the code page", YIN_HANG_GBK + " yin'hang 0\n", ENCODING_CODE_PAGE,
         false, FORM_LIBIME},
        {"Rime's form in the code page", YIN_HANG_GBK + "\tyin hang\t0\n", ENCODING_CODE_PAGE,
         false, FORM_RIME},
        {"comments are no entries in the code page either",
         "# " + YIN_HANG_GBK + "\n# x\n" + YIN_HANG_GBK + "\tyin hang\n", ENCODING_CODE_PAGE, true,
         FORM_LISTING},
        {"syllables in capitals", YIN_HANG + "\tYin Hang\n", ENCODING_UTF8, false, FORM_LISTING},
        {"comments alone", "# nothing\n\n", ENCODING_UTF8, false, FORM_LISTING},
        {"nothing", "", ENCODING_UTF8, false, FORM_LISTING},
    };
    for (const auto& c : cases) {
        FormJudgement judgement = judge(c.text, c.encoding);
        EXPECT_EQ(judgement.fits, c.fits) << c.what;
        EXPECT_EQ(judgement.fits ? judgement.form : judgement.looks_like, c.form) << c.what;
    }
}

// The lines a reader of Rime's form hands on: a dict.yaml's comments and header are read over,
// also when comments stand before the header; a "---" after the first entry is an entry.
TEST(Forms, RimeHeaderIsReadOverBeforeTheFirstEntryOnly) {
    // The blank line between the leading comment and the header is handed on as a line, while ---,
    // name and ... are skipped. After an entry, a second --- is read as an entry and faults.
    use_gbk();
    FormReader reader = start_form_reader({ENCODING_UTF8, FORM_RIME, UMLAUT_V}, false);
    const std::vector<std::string> lines = {
        "# Rime dictionary", "", "---", "name: x", "...", YIN_HANG + "\tyin hang\t1", "---"};
    std::vector<FormVerdict> verdicts;
    char out[64];
    for (const std::string& line : lines) {
        verdicts.push_back(read_form_line(&reader, line.data(), line.size(), out).verdict);
    }
    const std::vector<FormVerdict> expected = {FORM_SKIPPED, FORM_LINE, FORM_SKIPPED, FORM_SKIPPED,
                                               FORM_SKIPPED, FORM_LINE, FORM_FAULT};
    EXPECT_EQ(verdicts, expected);
}

}  // namespace
