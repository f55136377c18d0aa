"""phrase_from_syllables: a syllable listing compiled into a phrase file, rejected lines echoed."""

from golden import (FENG, JI, JU, JU_FENG_JI_TABLE, LOOKS_LIKE_UTF8, NO_DOUBLE_BYTE_CODE_PAGE, NOT_DOUBLE_BYTE, Case,
                    after_a_compiled_line, file_failure_cases, file_safety_cases, input_kind_cases,
                    long_line_cases)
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


def echoed(name, line, **kwargs):
    """A line that gives no record and comes back on standard output as it stood."""
    return compile_listing(name, line + b"\n", b"", echo=line + b"\n", **kwargs)


EIGHT = (A + BA) * 4
EIGHT_SYLLABLES = b" ".join([b"a", b"ba"] * 4)

CASES = [
    compile_listing("line as phrase_dump writes it", A + b"\ta\r\n", record(A, [1])),
    compile_listing("blanks and tabs anywhere", b" \t" + A + BA + b" \t a\t\tba \t\n",
                    record(A + BA, [1, 4])),
    compile_listing("eight characters", EIGHT + b"\t" + EIGHT_SYLLABLES + b"\n",
                    record(EIGHT, [1, 4] * 4)),
    echoed("nine characters", EIGHT + A + b"\t" + EIGHT_SYLLABLES + b" a"),
    echoed("fewer syllables than characters", A + BA + b"\ta"),
    echoed("more syllables than characters", A + BA + b"\ta ba a"),
    echoed("phrase alone", A + BA),
    echoed("single-byte field alone", b"x"),
    echoed("single-byte phrase with a syllable", b"x\ta"),
    compile_listing("empty and blank lines echoed unchanged", b"\n \t \n" + A + b"\ta\n",
                    record(A, [1]), echo=b"\n \t \n"),
    compile_listing("phrase of 2n+1 bytes keeps its first 2n", A + BA + b"X\ta ba\n",
                    record(A + BA, [1, 4]), stderr=NOT_DOUBLE_BYTE % (1, 2)),
    echoed("capital first letter", A + b"\tA"),
    echoed("digit first", A + b"\t1a"),
    echoed("double-byte syllable", A + b"\t" + A),
    echoed("echoed once when several syllables fail", A + BA + b"\tX Y"),
    echoed("prefix of a syllable", ZHONG + b"\tzh"),
    echoed("longer than a syllable", ZHONG + b"\tzhongg"),
    echoed("syllable of an empty row", A + b"\tca"),
    compile_listing("lower slot wins", A + b"\ta\n", record(A, [1])),
    compile_listing("stray lead byte dropped under a double-byte code page",
                    A + b"\tai\xb0\n", record(A, [2])),
    echoed("stray lead byte kept without lead bytes", A + b"\tai\xb0", code_page=None,
           stderr=NO_DOUBLE_BYTE_CODE_PAGE % 1),
    compile_listing("last line without a line feed", A + b"\tb\n" + A + b"\ta",
                    record(A, [1]), echo=A + b"\tb\n"),
    compile_listing("last line echoed with a line end", A + b"\tb", b"", echo=A + b"\tb\n"),
    compile_listing("bytes after a NUL are ignored", A + b"\ta\0 ba\n" + b"zz\0tail\n",
                    record(A, [1]), echo=b"zz\n"),
    compile_listing("long line read in pieces of 999 bytes",
                    b"x" * 1200 + b"\n" + b"y" * 999 + b"\n" + A + b"\ta\n", record(A, [1]),
                    echo=b"x" * 999 + b"\n" + b"x" * 201 + b"\n" + b"y" * 999 + b"\n\n"),
    echoed("more than 12 fields", A + b"\t" + b"a " * 12),
    echoed("field of more than 17 bytes", b"\xb0\xa1" * 9 + b"\t" + b"a " * 9),
    compile_listing("index 511 is stored", A + b"\tm18\n", record(A, [511]),
                    table=dictionary(numbered_syllables(512))),
    echoed("index above 511 cannot be stored", A + b"\tm19",
           table=dictionary(numbered_syllables(512))),
    compile_listing("no record gives an empty file", b"nothing\n", b"", echo=b"nothing\n"),
    compile_listing("empty input", b"", b""),
    compile_listing("control-Z ends the input", A + b"\ta\n\x1a" + A + b"\tba\n", record(A, [1])),
    # What the code page makes of the phrase is told, but the record stays as it always was.
    compile_listing("phrase not beginning with a double-byte character", b"1" + A + b"x\ta ba\n",
                    record(b"1" + A + b"x", [1, 4]), stderr=NOT_DOUBLE_BYTE % (1, 2)),
    compile_listing("phrase losing a single byte at its end", A + b"\ta\n" + A + b"A\ta\n",
                    record(A, [1]) * 2, stderr=NOT_DOUBLE_BYTE % (2, 1)),
    compile_listing("phrase cut in a lead byte at its end", A + b"\xb0\ta\n", record(A, [1]),
                    stderr=NOT_DOUBLE_BYTE % (1, 1)),
    compile_listing("no double-byte code page: told once, at the first such line",
                    b"x\ta\n" + A + b"\ta\n" + A + b"\tb\n", record(A, [1]),
                    echo=b"x\ta\n" + A + b"\tb\n", code_page=None,
                    stderr=NO_DOUBLE_BYTE_CODE_PAGE % 2),
    compile_listing("UTF-8 input under a double-byte code page",
                    "中国\tzhong guo\n".encode() + b"ok\tok\n", b"",
                    echo="中国\tzhong guo\n".encode() + b"ok\tok\n",
                    stderr=LOOKS_LIKE_UTF8 % 1),
    # A UTF-8 line can even compile, into a record of other characters: one warning, the hint.
    compile_listing("UTF-8 line that compiles draws one warning",
                    "中\tzhong\n".encode(), record("中".encode()[:2], [5]),
                    stderr=LOOKS_LIKE_UTF8 % 1),
    compile_listing("UTF-8 after a compiled line is not hinted at",
                    A + b"\ta\n" + "中国\tzhong guo\n".encode(), record(A, [1]),
                    echo="中国\tzhong guo\n".encode()),
    # Lines near the common kind, which the compiler reads straight off its buffer once a line
    # has compiled: fields that fill a word, or end in one, or hold other control bytes.
    compile_listing("phrase of four characters fills a word", (A + BA) * 2 + b" a ba a ba\n",
                    record((A + BA) * 2, [1, 4, 1, 4])),
    compile_listing("syllable of seven bytes", A + b"\tzhuangs\n", record(A, [7])),
    echoed("syllable of eight bytes", A + b"\tzhuangss"),
    compile_listing("blanks and tabs before the line feed", A + b"\ta \t \n", record(A, [1])),
    compile_listing("CR before a CR LF stays in the field", A + b"\ta\r\r\n", b"",
                    echo=A + b"\ta\r\n"),
    echoed("vertical tab and form feed part no fields", A + BA + b"\ta\x0bba\x0c"),
    compile_listing("line of the common kind but 1000 bytes long is read in two pieces",
                    A + b"\t" + b" " * 995 + b"a\n", record(A, [1]), echo=b"\n"),
    # The last piece of a long line keeps the CR before its CR LF, also once lines are read
    # straight off the buffer.
    compile_listing("last piece of a long line ending in CR CR LF",
                    A + b"\ta\n" + b"x" * 999 + BA + b" ba\r\r\n", record(A, [1]),
                    echo=b"x" * 999 + b"\n" + BA + b" ba\r\n"),
    compile_listing("warning after lines read straight off the buffer",
                    (A + b"\ta\n") * 20 + A + b"A\ta\n" + (A + b"\ta\n") * 8, record(A, [1]) * 29,
                    stderr=NOT_DOUBLE_BYTE % (21, 1)),
    Case("phrase_from_syllables echo on a full disk", "phrase_from_syllables", table=TABLE,
         files={"in": b"bad\n"}, stdout_file="/dev/full",
         stderr=b"standard output: write error\n", status=1, outputs={"out": b""},
         windows="skip"),
]
CASES += [after_a_compiled_line(CASES, A + b"\ta\n", record(A, [1]), line_end)
          for line_end in (b"\n", b"\r\n")]
CASES += file_failure_cases("phrase_from_syllables", TABLE, A + b"\ta\n")
CASES += file_safety_cases("phrase_from_syllables", TABLE, A + b"\ta\n", record(A, [1]))

def filler(count):
    return A * count + b"\t" + b" ".join([b"a"] * count) + b"\n"


# Long lines after a compiled line and across the start of a read: the line that compiles, the
# tail of each long line, the fillers before it, and the record of every line that compiles.
LONG_LINE_PARTS = (A + b"\ta\n", BA + b" ba", (filler(7), filler(8)),
                   {A + b"\ta": record(A, [1]), BA + b" ba": record(BA, [4]),
                    filler(7)[:-1]: record(A * 7, [1] * 7), filler(8)[:-1]: record(A * 8, [1] * 8)})
CASES += long_line_cases("phrase_from_syllables", TABLE, *LONG_LINE_PARTS)
# What begins like neither a phrase file nor UTF-8 is compiled; 飓风季 in GBK is also well-formed
# UTF-8, which the hint about UTF-8 tells.
CASES += input_kind_cases("phrase_from_syllables", TABLE, b"a listing") + [
    compile_listing("a phrase that is also well-formed UTF-8", JU + FENG + JI + b"\tju feng ji\n",
                    record(JU + FENG + JI, [3, 1, 2]), table=JU_FENG_JI_TABLE,
                    stderr=LOOKS_LIKE_UTF8 % 1),
    compile_listing("a listing beginning with a blank", b" " + A + b"\ta\n", record(A, [1])),
    compile_listing("a listing beginning with a tab", b"\t" + A + b"\ta\n", record(A, [1])),
    compile_listing("a listing beginning with CR LF", b"\r\n" + A + b"\ta\r\n", record(A, [1]),
                    echo=b"\n"),
]
