"""The text side in UTF-8 and in the forms of other input methods (Rime's, libime's), with the
code page named per run, and characters in messages written for the terminal that reads them."""

from golden import Case, UTF8_LINE, count_line, reason
from phrase_files import dictionary, record


def gbk(text):
    return text.encode("gbk")


def utf8(text):
    return text.encode("utf-8")


# Syllables with one character each, and hang/xing for 行, which has two: guo 1, hang 2, hao 3,
# lve 4 (libime's spelling of u-umlaut), ni 5, xing 6, yin 7, zhong 8.
TABLE = dictionary([(b"guo", gbk("国")), (b"hang", gbk("行")), (b"hao", gbk("好")),
                    (b"lve", gbk("略")), (b"ni", gbk("你")), (b"xing", gbk("行")),
                    (b"yin", gbk("银")), (b"zhong", gbk("中"))])
ZHONG_GUO = record(gbk("中国"), [8, 1])
YIN_HANG = record(gbk("银行"), [7, 2])
NI_HAO = record(gbk("你好"), [5, 3])
LVE = record(gbk("略"), [4])
PHRASES = ZHONG_GUO + YIN_HANG + LVE

# A UTF-8 terminal and no double-byte code page in the locale: the code page is named.
UTF8_TERMINAL = "UTF-8"
GBK = "--code-page=GBK"


def run(name, program, args, files, outputs=None, stdout=b"", stderr=b"", status=0,
        code_page=UTF8_TERMINAL, reasons=None, **kwargs):
    return Case(name, program, args=args, table=TABLE, files=files, outputs=outputs or {},
                stdout=stdout, stderr=stderr, status=status, code_page=code_page,
                reasons=reasons, **kwargs)


def on_windows(case, shown, written):
    """The case, with Windows' standard error as a file or pipe gets it there, shown written
    otherwise: in the ANSI code page (936 under the tests), which writes a character that it
    lacks as "?", and the code page's bytes that are no character as they stood."""
    case.windows = {"stderr": case.stderr.replace(shown, written).replace(b"\n", b"\r\n")}
    return case


def single(character, code, at):
    return (b'%s (U+%04X) at byte %d would be a single byte in the phrase: phrases are whole '
            b'double-byte characters' % (character, code, at))


CASES = [
    # The listing in UTF-8, written and read back, and the same in Rime's and libime's forms; a
    # listing already there is replaced, as in the code page.
    run("phrase_dump in UTF-8", "phrase_dump", [GBK, "--encoding=UTF-8", "in", "out"],
        {"in": PHRASES, "out": utf8("old\tlisting\n")},
        {"out": utf8("中国\tzhong guo\r\n银行\tyin hang\r\n略\tlve\r\n")}),
    run("phrase_dump for Rime's luna_pinyin", "phrase_dump", [GBK, "--format=rime", "in", "out"],
        {"in": PHRASES}, {"out": utf8("中国\tzhong guo\n银行\tyin hang\n略\tlve\n")}),
    run("phrase_dump for Rime's pinyin_simp", "phrase_dump",
        [GBK, "--format=rime:pinyin_simp", "in", "out"], {"in": PHRASES},
        {"out": utf8("中国\tzhong guo\n银行\tyin hang\n略\tlue\n")}),
    run("phrase_dump for libime", "phrase_dump", [GBK, "--format=libime", "in", "out"],
        {"in": PHRASES}, {"out": utf8("中国 zhong'guo 0\n银行 yin'hang 0\n略 lve 0\n")}),
    run("phrase_from_syllables from UTF-8, a byte-order mark read over",
        "phrase_from_syllables", [GBK, "--encoding=UTF-8", "in", "out"],
        {"in": b"\xef\xbb\xbf" + utf8("中国\tzhong guo\r\n银行 yin hang\n")},
        {"out": ZHONG_GUO + YIN_HANG}),
    run("phrase_from_syllables from Rime's export", "phrase_from_syllables",
        [GBK, "--format=rime", "in", "out"],
        {"in": utf8("# Rime user dictionary export\n#@/db_name\tluna_pinyin\n"
                    "中国\tzhong guo\t3\n银行\tyin hang\n略\tlue\t0\n")},
        {"out": ZHONG_GUO + YIN_HANG + LVE},
        stderr=b'in: 1 syllable read as the table spells u-umlaut, first "lue" as "lve" on '
               b'line 5\n'),
    run("phrase_from_syllables from a dict.yaml's body", "phrase_from_syllables",
        [GBK, "--format=rime", "in", "out"],
        {"in": utf8("---\nname: mine\nversion: \"1\"\n...\n中国\tzhong guo\t1\n")},
        {"out": ZHONG_GUO}),
    # The spelling read is quoted as the terminal shows it, ü and all.
    on_windows(run("phrase_from_syllables quotes a u-umlaut respelled for the terminal",
                   "phrase_from_syllables", [GBK, "--format=rime", "in", "out"],
                   {"in": utf8("略\tlüe\n")}, {"out": LVE},
                   stderr=utf8('in: 1 syllable read as the table spells u-umlaut, first "lüe" as '
                               '"lve" on line 1\n')), utf8("ü"), gbk("ü")),
    # A header that is never closed would hide every entry after it: the run says so.
    run("phrase_from_syllables from a dict.yaml whose header is never closed",
        "phrase_from_syllables", [GBK, "--format=rime", "in", "out"],
        {"in": utf8("---\nname: mine\n中国\tzhong guo\n")}, {"out": b""},
        stderr=b'in:1: a header opened by "---" is never closed by "...": every line after it '
               b'was read over; close it, or remove the line\n', status=1),
    run("phrase_from_syllables from libime", "phrase_from_syllables",
        [GBK, "--format=libime", "in", "out"],
        {"in": utf8("中国 zhong'guo 0\n略 lv'e 2.5\n银行 yin'hang -3.2\n")},
        {"out": ZHONG_GUO + YIN_HANG}, stdout=utf8("略 lv'e 2.5\n"),
        reasons=[(2, b"1 character but 2 syllables")]),
    # Rime deletes an entry of negative weight: it is no phrase to store.
    run("phrase_from_syllables refuses Rime's deleted entry", "phrase_from_syllables",
        [GBK, "--format=rime", "in", "out"], {"in": utf8("中国\tzhong guo\t-1\n")}, {"out": b""},
        stdout=utf8("中国\tzhong guo\t-1\n"),
        reasons=[(1, b"a negative weight: Rime's mark of an entry deleted")]),
    # What the code page cannot hold is told, by its U+ code, and echoed as it stands.
    on_windows(run(
        "phrase_from_chars from UTF-8, and what GBK cannot hold", "phrase_from_chars",
        [GBK, "--encoding=UTF-8", "in", "out"],
        {"in": utf8("中国\n㳇国\n中 国\n中国x\n") + b"\xe4\xb8\n" + utf8("你好\n")},
        {"out": ZHONG_GUO + NI_HAO},
        stdout=utf8("㳇国\n中 国\n中国x\n") + b"\xe4\xb8\n",
        reasons=[(2, utf8("㳇") + b" (U+3CC7) at byte 1 has no GBK form"),
                 (3, single(b"a blank", 0x20, 4)), (4, single(b'"x"', 0x78, 7)),
                 (5, b"\\xE4\\xB8 at byte 1 is no UTF-8 character")]), utf8("㳇"), b"?"),
    # A character of several syllables is named in UTF-8 for a UTF-8 terminal.
    run("phrase_from_chars names characters in the terminal's UTF-8", "phrase_from_chars",
        [GBK, "in", "out"], {"in": gbk("中国\n银行\n")}, {"out": ZHONG_GUO},
        stdout=gbk("银行\n"), reasons=[(2, utf8("行 has 2 syllables: hang, xing"))],
        windows="skip"),
    run("phrase_from_syllables names syllables in the terminal's UTF-8", "phrase_from_syllables",
        [GBK, "--encoding=UTF-8", "in", "out"], {"in": utf8("中国\tzhong gu\n")}, {"out": b""},
        stdout=utf8("中国\tzhong gu\n"), reasons=[(1, b'syllable "gu" is not in the table')]),
    # Where the locale is the code page, a UTF-8 run's quoted characters come in the code page.
    run("phrase_from_chars in UTF-8 on a GBK terminal", "phrase_from_chars",
        ["--encoding=UTF-8", "in", "out"], {"in": utf8("银行\n")}, {"out": b""},
        stdout=utf8("银行\n"), reasons=[(1, gbk("行 has 2 syllables: hang, xing"))],
        code_page="GBK", windows="skip"),
    # A line of UTF-8 over 999 bytes is one line: echoed whole, never cut amid a character.
    run("phrase_from_syllables takes a long UTF-8 line whole", "phrase_from_syllables",
        [GBK, "--encoding=UTF-8", "in", "out"],
        {"in": utf8("中" * 400 + "\n中国\tzhong guo\n")}, {"out": ZHONG_GUO},
        stdout=utf8("中" * 400 + "\n"),
        reasons=[(1, b"a line of more than 999 bytes, too long for a phrase and its syllables")]),
    run("phrase_from_chars drops a long UTF-8 line", "phrase_from_chars",
        [GBK, "--encoding=UTF-8", "in", "out"], {"in": utf8("中" * 400 + "\n中国\n")},
        {"out": ZHONG_GUO},
        reasons=[(1, b"dropped: a line of more than 999 bytes, too long for a phrase")]),
    # Text of the code page where UTF-8 is expected is refused whole, before the output.
    run("phrase_from_chars refuses GBK where UTF-8 is expected", "phrase_from_chars",
        [GBK, "--encoding=UTF-8", "in", "out"], {"in": gbk("中国\n银行\n"), "out": ZHONG_GUO},
        {"out": ZHONG_GUO}, status=1,
        stderr=b"in: is text of the code page GBK, not UTF-8: nothing written; leave out "
               b"--encoding=UTF-8 to compile it\n"),
    # UTF-8 needs a code page to convert to.
    run("phrase_dump in UTF-8 without a double-byte code page", "phrase_dump",
        ["--encoding=UTF-8", "in", "out"], {"in": PHRASES}, {"out": None}, status=1,
        stderr=b"phrase_dump: the text is UTF-8, but LANG=zh_CN.UTF-8 gives no double-byte "
               b"code page: name the phrase file's with --code-page (GBK, BIG5, SHIFT_JIS, UHC "
               b"or JOHAB)\n", windows="skip"),
    # A phrase that UTF-8 cannot carry back is not listed, and told.
    on_windows(run("phrase_dump leaves out a phrase with no UTF-8 form", "phrase_dump",
        [GBK, "--encoding=UTF-8", "in", "out"],
        {"in": ZHONG_GUO + record(b"x" + gbk("国")[1:] + gbk("国"), [8, 1]) +
         record(b"\x81\x7f", [1])},
        {"out": utf8("中国\tzhong guo\r\n")}, status=1,
        stderr=b"in: record at byte 10: byte 0x78 of the phrase is no double-byte character: "
               b"not listed, as UTF-8 could not carry it back\n"
               b"in: record at byte 20: 0x817F is no character of GBK: not listed\n"
               b"in: 2 of 3 records are not listed: their phrases have no form in UTF-8\n"
               b"in: 2 of 3 phrases have a character that the table does not list under its "
               b"syllable, first x\\xFA under zhong in the record at byte 10; were they made "
               b"with another table?\n"), b"x\\xFA", b"x\xfa"),
    # Rime would store a reading cut short: a record with a syllable the table lacks is left out.
    run("phrase_dump for Rime leaves out a record without every syllable", "phrase_dump",
        [GBK, "--format=rime", "in", "out"],
        {"in": ZHONG_GUO + record(gbk("中国"), [8, 99])}, {"out": utf8("中国\tzhong guo\n")},
        status=1,
        stderr=b"in: record at byte 10: syllable index 99 is not in the table\n"
               b"in: 1 of 2 records has a syllable index that the table does not hold\n"),
]

# What a user who typed another spelling meant: a full-width blank for a blank, tone marks, and
# u-umlaut where the table writes v (GBK: U+3000 is A1A1, ni with a tone mark A8AB, u-umlaut A8B9).
HINT_TABLE = dictionary([(b"lv", gbk("绿")), (b"ni", gbk("你")), (b"hao", gbk("好"))])
for name, line, told in (
        ("a full-width blank", gbk("你好　ni") + b" hao", b"4 characters but 1 syllable: a "
         b"full-width blank parts the phrase from its syllables; part them with a blank or a tab"),
        ("a tone mark", gbk("你") + b"\tn" + gbk("ǐ"),
         b'syllable "n' + gbk("ǐ") + b'" is not in the table; "ni" is'),
        ("u-umlaut", gbk("绿") + b"\tl" + gbk("ü"),
         b'syllable "l' + gbk("ü") + b'" is not in the table; "lv" is')):
    CASES.append(Case("phrase_from_syllables hints at " + name, "phrase_from_syllables",
                      table=HINT_TABLE, files={"in": line + b"\n"}, outputs={"out": b""},
                      stdout=line + b"\n", reasons=[(1, told)]))


def big5(text):
    return text.encode("big5")


# Text that is not the code page's is refused whole, or line by line; text that is, never.
UTF8_REFUSED = (b"in: is UTF-8, but phrases are stored in {code_page_name}: nothing written; "
                b"give --encoding=UTF-8 to compile it{iconv_advice}\n")
GBK_EDITED = gbk("中国\tzhong guo\n你好\tni hao\n银行\tyin hang\n").decode("utf-8", "replace")
for program, name, data in (
        # A dictionary's first column: a character before a Latin letter is no double-byte text.
        ("phrase_from_chars", "a word list with Latin letters", utf8("阿Q\n小S\n霸气\n丁克\n")),
        ("phrase_from_chars", "symbols outside the ideographs",
         utf8("℃温度\n①号\n向→东\n★星\n") + "한국\n".encode()),
        ("phrase_from_chars", "UTF-8 with one byte that is none", utf8("北京\n银行") + b"\xff\n" +
         utf8("中国\n")),
        ("phrase_from_chars", "a phrase of two characters", utf8("霸气\n")),
        # An editor that knows only UTF-8 made U+FFFD of the bytes it could not read.
        ("phrase_from_syllables", "a listing saved by an editor of UTF-8", utf8(GBK_EDITED))):
    CASES.append(Case("%s refuses %s" % (program, name), program, table=TABLE,
                      files={"in": data, "out": ZHONG_GUO}, code_page="GBK",
                      stderr=UTF8_REFUSED, status=1, outputs={"out": ZHONG_GUO}))
# GBK whose bytes are also UTF-8 (涓 is E4 B8, the start of UTF-8's 丁), and Big5 whose second
# bytes are Latin letters: text of the code page, compiled without a word.
JUAN_DI = gbk("涓滴归公")
CASES.append(Case("phrase_from_syllables compiles GBK that reads as UTF-8",
                  "phrase_from_syllables",
                  table=dictionary([(b"di", gbk("滴")), (b"gong", gbk("公")), (b"gui", gbk("归")),
                                    (b"juan", gbk("涓"))]),
                  files={"in": (JUAN_DI + b"\tjuan di gui gong\n") * 2}, code_page="GBK",
                  outputs={"out": record(JUAN_DI, [4, 1, 3, 2]) * 2}))
BIG5_WORDS = [("蝎子", b"xie zi"), ("撅嘴", b"jue zui"), ("蝮蛇", b"fu she"), ("蒴果", b"shuo guo")]
BIG5_TABLE = dictionary(sorted({(s, big5(c)) for w, r in BIG5_WORDS
                                for c, s in zip(w, r.split())}))
for word, reading in BIG5_WORDS:
    syllables = sorted({s for _, r in BIG5_WORDS for s in r.split()})
    CASES.append(Case("phrase_from_chars compiles Big5 %s alone" % reading.decode(),
                      "phrase_from_chars", table=BIG5_TABLE, files={"in": big5(word) + b"\n"},
                      code_page="BIG5",
                      outputs={"out": record(big5(word), [syllables.index(s) + 1
                                                         for s in reading.split()])}))
