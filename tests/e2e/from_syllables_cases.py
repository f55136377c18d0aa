"""phrase_from_syllables: a syllable listing compiled into a phrase file, rejected lines echoed."""

import re

import golden
from golden import (FENG, JI, JU, JU_FENG_JI_TABLE, UTF8_LINE, count_line, reason, NO_DOUBLE_BYTE_CODE_PAGE, NOT_DOUBLE_BYTE, Case,
                    after_a_compiled_line, file_failure_cases, file_safety_cases, input_kind_cases,
                    long_line_cases, piece)
from phrase_files import dictionary, numbered_syllables, record

# a = 1, ai = 2, a again = 3 (the lower slot wins), ba = 4, zhong = 5, zhuang = 6, zhuangs = 7
TABLE = dictionary([(b"a", b"\xb0\xa1"), (b"ai", b"\xb0\xa2"), (b"a", b"\xb0\xa1"),
                    (b"ba", b"\xb0\xcb"), (b"zhong", b"\xd6\xd0"), (b"zhuang", b"\xd7\xb3"),
                    (b"zhuangs", b"\xd7\xb4")])
A, AI, BA, ZHONG = b"\xb0\xa1", b"\xb0\xa2", b"\xb0\xcb", b"\xd6\xd0"


def compile_listing(name, listing, phrases, echo=b"", code_page="GBK", table=TABLE, **kwargs):
    return Case("phrase_from_syllables " + name, "phrase_from_syllables", table=table,
                files={"in": listing}, outputs={"out": phrases}, stdout=echo,
                code_page=code_page, **kwargs)


def echoed(name, line, reason, **kwargs):
    """A line that gives no record, comes back on standard output as it stood, and is told why."""
    return compile_listing(name, line + b"\n", b"", echo=line + b"\n", reasons=[(1, reason)],
                           **kwargs)


# The reasons for a line that gives no record.
EMPTY = b"an empty line"
BLANKS = b"a line of blanks and tabs"
NUL = b"a NUL byte at byte %d: a line of text holds none"
BARE = b"a bare phrase: phrase_from_chars compiles those"


def counts(characters, syllables):
    return b"%d character%s but %d syllable%s" % (characters, b"" if characters == 1 else b"s",
                                                 syllables, b"" if syllables == 1 else b"s")


def over_eight(characters):
    return b"%d characters, more than the 8 of a phrase" % characters


def unknown(syllable, meant=None):
    text = b'syllable "%s" is not in the table' % syllable
    return text + (b'; "%s" is' % meant if meant else b"")


def unlisted(character, syllable, line, phrases=1, unlisted_phrases=1):
    return golden.unlisted(character, syllable, b"on line %d" % line, phrases, unlisted_phrases)


EIGHT = (A + BA) * 4
EIGHT_SYLLABLES = b" ".join([b"a", b"ba"] * 4)

CASES = [
    compile_listing("line as phrase_dump writes it", A + b"\ta\r\n", record(A, [1])),
    compile_listing("blanks and tabs anywhere", b" \t" + A + BA + b" \t a\t\tba \t\n",
                    record(A + BA, [1, 4])),
    compile_listing("eight characters", EIGHT + b"\t" + EIGHT_SYLLABLES + b"\n",
                    record(EIGHT, [1, 4] * 4)),
    echoed("nine characters", EIGHT + A + b"\t" + EIGHT_SYLLABLES + b" a", over_eight(9)),
    echoed("fewer syllables than characters", A + BA + b"\ta", counts(2, 1)),
    echoed("more syllables than characters", A + BA + b"\ta ba a", counts(2, 3)),
    echoed("syllables joined by apostrophes", A + BA + b"\ta'ba",
           counts(2, 1) + b": part syllables with blanks, not apostrophes"),
    echoed("phrase alone", A + BA, BARE),
    echoed("single-byte field alone", b"x", b'the phrase "x" is no whole character'),
    echoed("single-byte phrase with a syllable", b"x\ta", counts(0, 1)),
    compile_listing("empty and blank lines echoed unchanged", b"\n \t \n" + A + b"\ta\n",
                    record(A, [1]), echo=b"\n \t \n", reasons=[(1, EMPTY), (2, BLANKS)]),
    compile_listing("phrase of 2n+1 bytes keeps its first 2n", A + BA + b"X\ta ba\n",
                    record(A + BA, [1, 4]), stderr=NOT_DOUBLE_BYTE % (1, 2)),
    echoed("capital first letter", A + b"\tA", unknown(b"A", b"a")),
    echoed("tone digit", A + BA + b"\ta1 ba4", unknown(b"a1", b"a")),
    echoed("digit first", A + b"\t1a", unknown(b"1a", b"a")),
    echoed("apostrophe in a syllable", A + BA + b"\ta' ba", unknown(b"a'", b"a")),
    echoed("double-byte syllable", A + b"\t" + A, unknown(A)),
    echoed("echoed once when several syllables fail", A + BA + b"\tX Y", unknown(b"X")),
    echoed("prefix of a syllable", ZHONG + b"\tzh", unknown(b"zh")),
    echoed("longer than a syllable", ZHONG + b"\tzhongg", unknown(b"zhongg")),
    echoed("syllable of an empty row", A + b"\tca", unknown(b"ca")),
    compile_listing("lower slot wins", A + b"\ta\n", record(A, [1])),
    compile_listing("stray lead byte dropped under a double-byte code page",
                    A + b"\tai\xb0\n", record(A, [2]), stderr=unlisted(A, b"ai", 1)),
    echoed("stray lead byte kept without lead bytes", A + b"\tai\xb0", unknown(b"ai\xb0"),
           code_page=None, stderr=NO_DOUBLE_BYTE_CODE_PAGE % 1),
    compile_listing("last line without a line feed", A + b"\tb\n" + A + b"\ta",
                    record(A, [1]), echo=A + b"\tb\n", reasons=[(1, unknown(b"b"))]),
    compile_listing("last line echoed with a line end", A + b"\tb", b"", echo=A + b"\tb\n",
                    reasons=[(1, unknown(b"b"))]),
    # A NUL would cut the line: 银行<NUL><TAB>yin hang would lose its syllables.
    compile_listing("line holding a NUL", A + b"\ta\0 ba\n" + b"zz\0tail\n" + A + b"\0\ta\n",
                    b"", echo=A + b"\ta\0 ba\n" + b"zz\0tail\n" + A + b"\0\ta\n",
                    reasons=[(1, NUL % 5), (2, NUL % 3), (3, NUL % 3)]),
    compile_listing("long line read in pieces of 999 bytes",
                    b"x" * 1200 + b"\n" + b"y" * 999 + b"\n" + A + b"\ta\n", record(A, [1]),
                    echo=b"x" * 999 + b"\n" + b"x" * 201 + b"\n" + b"y" * 999 + b"\n\n",
                    reasons=[(1, piece(1, BARE)), (1, piece(1000, BARE)), (2, piece(1, BARE)),
                             (2, piece(1000, EMPTY))]),
    echoed("more than 12 fields", A + b"\t" + b"a " * 12, counts(1, 12)),
    echoed("field of more than 17 bytes", b"\xb0\xa1" * 9 + b"\t" + b"a " * 9, over_eight(9)),
    compile_listing("index 511 is stored", A + b"\tm18\n", record(A, [511]),
                    table=dictionary(numbered_syllables(512))),
    echoed("index above 511 cannot be stored", A + b"\tm19",
           b'syllable "m19" has index 512; a phrase file holds up to 511',
           table=dictionary(numbered_syllables(512))),
    compile_listing("no record gives an empty file", b"nothing\n", b"", echo=b"nothing\n",
                    reasons=[(1, BARE)]),
    compile_listing("empty input", b"", b""),
    compile_listing("control-Z ends the input", A + b"\ta\n\x1a" + A + b"\tba\n", record(A, [1]),
                    stderr=b"in:2: a byte 0x1A (at byte 5 of the file) ends the text: the 6 bytes "
                           b"after it were not read\n", status=1),
    # What the code page makes of the phrase is told, but the record stays as it always was.
    compile_listing("phrase not beginning with a double-byte character", b"1" + A + b"x\ta ba\n",
                    record(b"1" + A + b"x", [1, 4]),
                    stderr=NOT_DOUBLE_BYTE % (1, 2) + unlisted(b"1\xb0", b"a", 1)),
    compile_listing("phrase losing a single byte at its end", A + b"\ta\n" + A + b"A\ta\n",
                    record(A, [1]) * 2, stderr=NOT_DOUBLE_BYTE % (2, 1)),
    compile_listing("phrase cut in a lead byte at its end", A + b"\xb0\ta\n", record(A, [1]),
                    stderr=NOT_DOUBLE_BYTE % (1, 1)),
    compile_listing("no double-byte code page: told once, at the first such line",
                    b"x\ta\n" + A + b"\ta\n" + A + b"\tb\n", record(A, [1]),
                    echo=b"x\ta\n" + A + b"\tb\n", code_page=None,
                    stderr=reason(1, counts(0, 1)) + NO_DOUBLE_BYTE_CODE_PAGE % 2 +
                    reason(3, unknown(b"b")) + count_line(1, 2)),

    # A UTF-8 line would even compile, into a record of half a character: a phrase of an odd
    # number of bytes of 0x80 and above is no double-byte text.
    Case("phrase_from_syllables refuses a UTF-8 listing of one character",
         "phrase_from_syllables", table=TABLE, files={"in": "中\tzhong\n".encode()},
         stderr=golden.UTF8_INPUT,
         status=1, outputs={"out": None}),
    compile_listing("UTF-8 after a compiled line",
                    A + b"\ta\n" + "中国\tzhong guo\n".encode(), record(A, [1]),
                    echo="中国\tzhong guo\n".encode(), reasons=[(2, UTF8_LINE)]),
    # Lines near the common kind, which the compiler reads straight off its buffer once a line
    # has compiled: fields that fill a word, or end in one, or hold other control bytes.
    compile_listing("phrase of four characters fills a word", (A + BA) * 2 + b" a ba a ba\n",
                    record((A + BA) * 2, [1, 4, 1, 4])),
    compile_listing("syllable of seven bytes", A + b"\tzhuangs\n", record(A, [7]),
                    stderr=unlisted(A, b"zhuangs", 1)),
    echoed("syllable of eight bytes", A + b"\tzhuangss", unknown(b"zhuangss")),
    compile_listing("blanks and tabs before the line feed", A + b"\ta \t \n", record(A, [1])),
    compile_listing("CR before a CR LF stays in the field", A + b"\ta\r\r\n", b"",
                    echo=A + b"\ta\r\n", reasons=[(1, unknown(b"a\\x0D"))]),
    echoed("vertical tab and form feed part no fields", A + BA + b"\ta\x0bba\x0c", counts(2, 1)),
    compile_listing("line of the common kind but 1000 bytes long is read in two pieces",
                    A + b"\t" + b" " * 995 + b"a\n", record(A, [1]), echo=b"\n",
                    reasons=[(1, piece(1000, EMPTY))]),
    # The last piece of a long line keeps the CR before its CR LF, also once lines are read
    # straight off the buffer.
    compile_listing("last piece of a long line ending in CR CR LF",
                    A + b"\ta\n" + b"x" * 999 + BA + b" ba\r\r\n", record(A, [1]),
                    echo=b"x" * 999 + b"\n" + BA + b" ba\r\n",
                    reasons=[(2, piece(1, BARE)), (2, piece(1000, unknown(b"ba\\x0D")))]),
    compile_listing("warning after lines read straight off the buffer",
                    (A + b"\ta\n") * 20 + A + b"A\ta\n" + (A + b"\ta\n") * 8, record(A, [1]) * 29,
                    stderr=NOT_DOUBLE_BYTE % (21, 1)),
    # Past the first 100 reasons only the count goes on; the echo stays whole.
    compile_listing("reasons after the first 100 are counted", b"x\n" * 1200, b"",
                    echo=b"x\n" * 1200,
                    reasons=[(n, b'the phrase "x" is no whole character') for n in range(1, 1201)]),
    # Characters against the lists of their syllables: a reading of one's own is counted, and a
    # file read with another table, where most are not listed, is asked about.
    compile_listing("a character not listed under its syllable is counted",
                    A + b"\ta\n" + BA + b"\ta\n" + A + BA + b"\ta ba\n",
                    record(A, [1]) + record(BA, [1]) + record(A + BA, [1, 4]),
                    stderr=unlisted(BA, b"a", 2, phrases=3)),
    compile_listing("most characters not listed asks about the table",
                    BA + b"\ta\n" + A + b"\tba\n" + A + b"\ta\n",
                    record(BA, [1]) + record(A, [4]) + record(A, [1]),
                    stderr=unlisted(BA, b"a", 1, phrases=3, unlisted_phrases=2)),
    Case("phrase_from_syllables echo on a full disk", "phrase_from_syllables", table=TABLE,
         files={"in": b"bad\n"}, stdout_file="/dev/full",
         stderr=reason(1, BARE) + count_line(0, 1) + b"standard output: write error\n",
         status=1, outputs={"out": b""}, windows="skip"),
]
CASES += [after_a_compiled_line(CASES, A + b"\ta\n", record(A, [1]), line_end)
          for line_end in (b"\n", b"\r\n")]
CASES += file_failure_cases("phrase_from_syllables", TABLE, A + b"\ta\n")
CASES += file_safety_cases("phrase_from_syllables", TABLE, A + b"\ta\n", record(A, [1]))

def filler(count):
    return A * count + b"\t" + b" ".join([b"a"] * count) + b"\n"


def shown(field):
    return b"".join(b"\\x%02X" % byte if byte < 0x20 or byte == 0x7F else bytes([byte])
                    for byte in field[:40])


def kept_length(field):
    """The bytes of a field that the bounded copy keeps under GBK: a lead byte at its end goes."""
    at = 0
    while at < len(field):
        if 0x81 <= field[at] <= 0xFE:
            if at + 1 >= len(field):
                break
            at += 2
        else:
            at += 1
    return at


def piece_reason(piece, before):
    """The reason for a piece of the long lines below, none of whose syllables but a and ba
    the table holds."""
    text = piece[:-1] if piece.endswith(b"\n") else piece
    fields = [field for field in re.split(b"[ \t]+", text) if field]
    if not fields:
        return EMPTY if not text else BLANKS
    characters = kept_length(fields[0]) // 2
    if characters != len(fields) - 1:
        return BARE if len(fields) == 1 else counts(characters, len(fields) - 1)
    if characters > 8:
        return over_eight(characters)
    if characters == 0:
        return b'the phrase "%s" is no whole character' % shown(fields[0])
    for field in fields[1:]:
        if field not in (b"a", b"ba"):
            return unknown(shown(field))
    raise AssertionError("piece %r compiles" % piece)


# Long lines after a compiled line and across the start of a read: the line that compiles, the
# tail of each long line, the fillers before it, and the record of every line that compiles.
LONG_LINE_PARTS = (A + b"\ta\n", BA + b" ba", (filler(7), filler(8)),
                   {A + b"\ta": record(A, [1]), BA + b" ba": record(BA, [4]),
                    filler(7)[:-1]: record(A * 7, [1] * 7), filler(8)[:-1]: record(A * 8, [1] * 8)},
                   piece_reason)
CASES += long_line_cases("phrase_from_syllables", TABLE, *LONG_LINE_PARTS)
# What begins like neither a phrase file nor UTF-8 is compiled; 飓风季 in GBK is also well-formed
# UTF-8, but one of its sequences of three bytes is no character of the script.
CASES += input_kind_cases("phrase_from_syllables", TABLE, b"a listing") + [
    compile_listing("a phrase that is also well-formed UTF-8", JU + FENG + JI + b"\tju feng ji\n",
                    record(JU + FENG + JI, [3, 1, 2]), table=JU_FENG_JI_TABLE,),
    compile_listing("a listing beginning with a blank", b" " + A + b"\ta\n", record(A, [1])),
    compile_listing("a listing beginning with a tab", b"\t" + A + b"\ta\n", record(A, [1])),
    compile_listing("a listing beginning with CR LF", b"\r\n" + A + b"\ta\r\n", record(A, [1]),
                    echo=b"\n", reasons=[(1, EMPTY)]),
]

# Swapped names with an empty input: the listing the user keeps is not emptied.
CASES.append(Case("phrase_from_syllables empty input, a listing as the output",
                  "phrase_from_syllables", table=TABLE, args=("e.bin", "mine.lst"),
                  files={"e.bin": b"", "mine.lst": A + b"\ta\r\n"},
                  stderr=b"mine.lst: " + golden.COMPILER_OUTPUT_CLASH + b"\n", status=1,
                  outputs={"mine.lst": A + b"\ta\r\n"}))

# A field shown in a reason is cut after 40 bytes where a character ends, never amid one.
CASES.append(compile_listing("long syllable cut at a character's end", A + b"\tx" + A * 30 + b"\n",
                             b"", echo=A + b"\tx" + A * 30 + b"\n",
                             reasons=[(1, unknown(b"x" + A * 19 + b"..."))]))
