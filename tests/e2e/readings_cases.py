"""phrase_from_chars --readings: phrases with a character of several syllables read by the whole
phrase in a dictionary the user trusts, in each form a readings file may take."""

from golden import Case, count_line, reason
from phrase_files import dictionary, record


def gbk(text):
    return text.encode("gbk")


def utf8(text):
    return text.encode("utf-8")


# 重 and 行 have two syllables each; 天 has none.
TABLE = dictionary([(b"chong", gbk("重")), (b"guo", gbk("国")), (b"hang", gbk("行航")),
                    (b"heng", gbk("横")), (b"lve", gbk("略")), (b"ren", gbk("人")),
                    (b"xing", gbk("行星")), (b"yao", gbk("要")), (b"yin", gbk("银")),
                    (b"zhong", gbk("中重"))])
CHONG, GUO, HANG, HENG, LVE, REN, XING, YAO, YIN, ZHONG = range(1, 11)

# The dictionary: a phrase the table reads alike, one it cannot read and the dictionary reads one
# way, one it reads two ways, one whose reading the table does not list, one the table reads
# otherwise, one in another spelling of u-umlaut, and a line given twice.
ENTRIES = [("中国", "zhong guo"), ("银行", "yin hang"), ("重要", "zhong yao"),
           ("重要", "chong yao"), ("行人", "heng ren"), ("国人", "guo yin"), ("行略", "xing lue"),
           ("银行", "yin hang")]
RESPELLED_ENTRY = 6

# The phrases compiled: after each line that matters come lines of the common kind, which the
# compiler reads straight off its buffer.
PHRASES = ["中国", "银行", "行星", "重要", "行人", "国人", "行略", "行天"] + ["中国"] * 8
RECORDS = {"中国": [ZHONG, GUO], "银行": [YIN, HANG], "国人": [GUO, REN], "行略": [XING, LVE]}
REASONS = [
    (3, "行 has 2 syllables: hang, xing; no --readings file holds 行星"),
    (4, "重 has 2 syllables: chong, zhong; dict holds 2 readings of 重要: zhong yao, chong yao"),
    (5, "行 has 2 syllables: hang, xing; dict reads 行人 as heng ren, but the table does not list "
        "行 under heng"),
    (8, "天 has no syllable in the table"),
]
DIFFERING = (b"in: 1 phrase compiled as the table reads it, which --readings reads otherwise; "
             b"first " + gbk("国人") + b" on line 6: guo ren in the table, guo yin in dict\n")


def respelled(line, name=b"dict"):
    return (b'%s: 1 syllable read as the table spells u-umlaut, first "lue" as "lve" on line %d\n'
            % (name, line))


def phrase_list(phrases):
    return b"".join(gbk(p) + b"\n" for p in phrases)


def with_readings(name, readings, phrases=PHRASES, records=RECORDS, reasons=REASONS,
                  from_readings=2, before=b"", after=DIFFERING,
                  args=("--readings=dict", "in", "out"), **kwargs):
    """A run over phrases with the readings files given: records names the phrases compiled and
    their indices; standard error holds what the readings' lines drew (before), the reasons for
    the input's lines, the count, and what follows it (after)."""
    files = dict(readings, **{"in": phrase_list(phrases)})
    echo = [p for p in phrases if p not in records]
    stderr = (before + b"".join(reason(n, gbk(text)) for n, text in reasons) +
              count_line(len(phrases) - len(echo), len(echo), from_readings=from_readings)
              if echo or from_readings else before)
    return Case("phrase_from_chars --readings " + name, "phrase_from_chars", args=args,
                table=TABLE, files=files,
                outputs=dict(readings, out=b"".join(record(gbk(p), records[p])
                                                    for p in phrases if p in records)),
                stdout=b"".join(gbk(p) + b"\n" for p in echo), stderr=stderr + after, **kwargs)


def weighted(entries, weights, line):
    return b"".join(line(p, s, weights[i % len(weights)]) for i, (p, s) in enumerate(entries))


# The same dictionary in each form a readings file may take, each with the line (from 1) of the
# entry in another spelling of u-umlaut.
RIME_HEADER = (b"# Rime dictionary\n# encoding: utf-8\n\n---\nname: test\nversion: \"0.1\"\n"
               b"sort: by_weight\n...\n\n")
FORMS = [
    ("a listing in the code page", b"".join(gbk(p) + b"\t" + s.encode() + b"\r\n"
                                            for p, s in ENTRIES), 0),
    ("a listing in UTF-8, phrases and syllables parted by blanks",
     b"".join(utf8(p) + b"  " + s.encode() + b"\n" for p, s in ENTRIES), 0),
    ("a listing in UTF-8 with a byte-order mark",
     b"\xef\xbb\xbf" + b"".join(utf8(p) + b"\t" + s.encode() + b"\n" for p, s in ENTRIES), 0),
    ("libime's text", weighted(ENTRIES, [b"0", b"-5.30103", b"2.1e-06"],
                               lambda p, s, w: utf8(p) + b" " + s.replace(" ", "'").encode() +
                               b" " + w + b"\n"), 0),
    ("Rime's dictionary, comments before its header", RIME_HEADER +
     weighted(ENTRIES, [b"100", b"99.93%", b"0"],
              lambda p, s, w: utf8(p) + b"\t" + s.encode() + b"\t" + w + b"\n"),
     RIME_HEADER.count(b"\n")),
    ("Rime's export", b"# Rime user dictionary export\n# db_name: luna_pinyin\n" +
     b"".join(utf8(p) + b"\t" + s.encode() + b"\t1\n" for p, s in ENTRIES), 2),
]


CASES = [with_readings(name, {"dict": data},
                       before=respelled(lines_before + RESPELLED_ENTRY + 1))
         for name, data, lines_before in FORMS]

# The first file that holds a phrase answers for it, however the later ones read it.
LISTING = FORMS[0][1]
AGREEING = ["中国"] * 30
DIFFERING_OFF_THE_BUFFER = ["中国"] * 10 + ["国人"] + ["中国"] * 10 + ["国人"] * 2 + ["中国"] * 10
CASES += [
    with_readings("given twice: the first file that holds a phrase answers",
                  {"dict": LISTING, "more": gbk("行星\txing xing\r\n重要\tzhong yao\r\n")},
                  args=("--readings=dict", "--readings", "more", "in", "out"),
                  phrases=["行星", "重要"], records={"行星": [XING, XING]},
                  reasons=[(2, REASONS[1][1])], from_readings=1,
                  before=respelled(RESPELLED_ENTRY + 1), after=b""),
    # Standard input may be a readings file when it is not the input.
    with_readings("from standard input", {}, args=("--readings=-", "in", "out"),
                  stdin=gbk("银行\tyin hang\n"), phrases=["银行"], reasons=[], from_readings=1,
                  after=b""),
    # Phrases that the table reads alone are compiled as before, and a readings file that agrees
    # adds nothing to say.
    with_readings("agreeing with the table says nothing", {"dict": gbk("中国\tzhong guo\n")},
                  phrases=AGREEING, reasons=[], from_readings=0, after=b""),
    # Phrases that the table reads otherwise, amid lines read straight off the buffer: counted,
    # the first named.
    with_readings("differing from the table, amid lines read off the buffer",
                  {"dict": gbk("国人\tguo yin\n")}, phrases=DIFFERING_OFF_THE_BUFFER, reasons=[],
                  from_readings=0,
                  after=b"in: 3 phrases compiled as the table reads them, which --readings reads "
                        b"otherwise; first " + gbk("国人") + b" on line 11: guo ren in the table, "
                        b"guo yin in dict\n"),
]

# Lines of a readings file that give no reading are told, with the file and line, and not used;
# empty lines are no entries.
BAD_LINES = [
    (gbk("银行\tyin hang xing"), b"2 characters but 3 syllables"),
    (gbk("行星\tqing xing"), b'syllable "qing" is not in the table'),
    (gbk("行星\tXing xing"), b'syllable "Xing" is not in the table; "xing" is'),
    (gbk("行人"), b"a phrase without its syllables"),
    (utf8("重要\tzhong yao"),
     b"UTF-8 amid text of {code_page_name}: a readings file is one or the other"),
    (gbk("行") + b"\0" + gbk("人\theng ren"), b"a NUL byte at byte 3: a line of text holds none"),
    (gbk("行人") + b"x\thang ren", b"the phrase is not whole double-byte characters"),
    (gbk("银行银行银行银行银") + b"\tyin hang yin hang yin hang yin hang yin",
     b"9 characters, more than the 8 of a phrase"),
    (b"x" * 1000, b"a line of more than 999 bytes, too long for a phrase and its syllables"),
]
BAD_READINGS = (gbk("中国\tzhong guo\n") + b"\n \t\n" +
                b"".join(line + b"\n" for line, _ in BAD_LINES) + gbk("行星\txing xing\n"))
CASES.append(with_readings(
    "lines that give no reading", {"dict": BAD_READINGS}, phrases=["行星", "银行"],
    records={"行星": [XING, XING]},
    reasons=[(2, "行 has 2 syllables: hang, xing; no --readings file holds 银行")],
    from_readings=1, after=b"",
    before=b"".join(b"dict:%d: %s\n" % (4 + i, text) for i, (_, text) in enumerate(BAD_LINES)) +
    b"dict: %d of %d lines give no reading\n" % (len(BAD_LINES), len(BAD_LINES) + 4)))

# A byte 0x1A ends a readings file's text, as it ends the input's: what follows is told, not read,
# and the run ends with status 1.
CASES.append(with_readings(
    "ended by a byte 0x1A", {"dict": gbk("银行\tyin hang\r\n") + b"\x1a" + gbk("行星\txing xing\n")},
    phrases=["银行", "行星"], records={"银行": [YIN, HANG]}, reasons=[(2, REASONS[0][1])],
    from_readings=1, after=b"", status=1,
    before=b"dict:2: a byte 0x1A (at byte 15 of the file) ends the text: the 15 bytes after it "
           b"were not read\n"))

# The readings' reasons and the input's share one cap of 100 told.
CASES.append(Case(
    "phrase_from_chars --readings reasons of the readings and of the input told up to 100",
    "phrase_from_chars", args=("--readings=dict", "in", "out"), table=TABLE,
    files={"in": phrase_list(["行星", "行星", "天"]), "dict": gbk("行星\tqing xing\n") * 99},
    outputs={"out": b""}, stdout=phrase_list(["行星", "行星", "天"]),
    stderr=b"".join(b'dict:%d: syllable "qing" is not in the table\n' % n for n in range(1, 100)) +
    b"dict: 99 of 99 lines give no reading\n" +
    reason(1, gbk("行 has 2 syllables: hang, xing; no --readings file holds 行星")) +
    count_line(0, 3, untold=2)))


# Files that are no readings are refused before anything is written, each in one line; every
# file stays as it was and the output is not made.
def refused(name, readings, message, args=("--readings=dict", "in", "out"), code_page="GBK",
            outputs=None, **kwargs):
    files = dict(readings, **{"in": phrase_list(["银行"])})
    if outputs is None:
        outputs = dict({name_: data for name_, data in files.items() if data is not None},
                       out=None)
    return Case("phrase_from_chars --readings refuses " + name, "phrase_from_chars", args=args,
                table=TABLE, files=files, outputs=outputs, stderr=message, status=1,
                code_page=code_page, **kwargs)


BARE = phrase_list(["银行", "重要"])
NO_FORM = (b"%s: fits no form of readings: of its first 2 lines, no more than half are a "
           b"listing's phrase and syllables: nothing written; give a listing, Rime's dictionary "
           b"or export, or libime's text\n")
CASES += [
    refused("a file that does not exist", {}, b"phrase_from_chars: cannot open the readings file "
            b"dict: No such file or directory\n"),
    refused("a directory", {"dict": None},
            b"phrase_from_chars: cannot open the readings file dict: Is a directory\n"),
    refused("an empty file", {"dict": b""},
            b"dict: is empty, and holds no readings: nothing written\n"),
    refused("a phrase file", {"dict": record(gbk("银行"), [YIN, HANG])},
            b"dict: is a phrase file, not readings: nothing written; give its listing "
            b"(phrase_dump) as --readings\n"),
    refused("UTF-16", {"dict": b"\xff\xfe" + "银行\tyin hang\r\n".encode("utf-16-le")},
            b'dict: is UTF-16 (what Windows calls "Unicode"), not readings: nothing written; '
            b"save it as UTF-8\n"),
    refused("bare phrases", {"dict": BARE}, NO_FORM % b"dict"),
    refused("libime's lines in the code page", {"dict": gbk("银行 yin'hang 0\n")},
            b"dict: holds libime's lines, but not in UTF-8: nothing written; give the file as "
            b"libime_pinyindict -d wrote it\n"),
    refused("comments alone", {"dict": b"# Rime user dictionary export\n\n"},
            b"dict: holds no phrase with its syllables: nothing written\n"),
    refused("UTF-8 without a double-byte code page", {"dict": utf8("银行\tyin hang\n")},
            b"dict: is UTF-8, but {no_lead_setting} gives no double-byte code page: nothing "
            b"written; name the phrase file's with --code-page (GBK, BIG5, SHIFT_JIS, UHC or "
            b"JOHAB)\n", code_page=None),
    refused("the second file when it is none", {"dict": LISTING, "more": BARE}, NO_FORM % b"more",
            args=("--readings=dict", "--readings=more", "in", "out")),
    refused("standard input as the input too", {"dict": LISTING},
            b"(standard input): is the input, and cannot be a readings file too: nothing "
            b"written; name a file for one of them\n", args=("--readings=-", "-", "out"),
            stdin=phrase_list(["银行"])),
    # The output may not be a readings file, under any of its names.
    refused("to be written as the output", {"dict": LISTING},
            b"dict: is a readings file; nothing written\n", args=("--readings=dict", "in", "dict")),
    refused("to be written as the output under another name", {"dict": LISTING},
            b"./dict: is a readings file; nothing written\n",
            args=("--readings=dict", "in", "./dict")),
    refused("to be written as the output through a link", {"dict": LISTING},
            b"out: is a readings file; nothing written\n", links={"out": ("symbolic", "dict")},
            outputs={"dict": LISTING}, windows="skip"),
]
