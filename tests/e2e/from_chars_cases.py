"""phrase_from_chars: bare phrases compiled by their characters' syllables."""

from golden import (FENG, JI, JU, JU_FENG_JI_TABLE, LOOKS_LIKE_UTF8, NO_DOUBLE_BYTE_CODE_PAGE, NOT_DOUBLE_BYTE, Case,
                    after_a_compiled_line, file_failure_cases, file_safety_cases, input_kind_cases,
                    long_line_cases)
from phrase_files import dictionary, record

A, AH, AI, BA, GE, GU, NONE = (b"\xb0\xa1", b"\xb0\xa2", b"\xb0\xa3", b"\xb0\xcb", b"\xb0\xa5",
                               b"\xb0\xa6", b"\xc4\xe3")
TABLE = dictionary([
    (b"a", A + AH),                        # 1
    (b"ai", AI + b"\xb0\xa4"),             # 2
    (b"ba", BA),                           # 3
    (b"bo", AH),                           # 4: AH stands in two lists
    # 5: GE first found at byte 1 without lead bytes (straddling two characters), but only at
    # byte 4 under a double-byte code page
    (b"ge", b"\xc1\xb0\xa5\xc2" + GE),
    (b"gu", b"q" + GU + b"r" + GU),        # 6: GU first at byte 1 under every code page
    (b"ha", b"xy"),                        # 7: a pair that is no double-byte character
])
EIGHT = (A + BA) * 4


def compile_phrases(name, phrases, records, echo=b"", code_page="GBK", table=TABLE, **kwargs):
    return Case("phrase_from_chars " + name, "phrase_from_chars", table=table,
                files={"in": phrases}, outputs={"out": records}, stdout=echo,
                code_page=code_page, **kwargs)


CASES = [
    compile_phrases("eight characters", EIGHT + b"\n", record(EIGHT, [1, 3] * 4)),
    compile_phrases("eight characters, last line without a line feed", EIGHT,
                    record(EIGHT, [1, 3] * 4)),
    compile_phrases("nine characters dropped", EIGHT + A + b"\n", b""),
    compile_phrases("eight characters and a byte dropped", EIGHT + b"x\n", b""),
    compile_phrases("empty line after a compiled one", A + b"\n\n", record(A, [1]), echo=b"\n"),
    compile_phrases("character in no list", A + NONE + b"\n", b"", echo=A + NONE + b"\n"),
    compile_phrases("character in two lists", A + AH + b"\n", b"", echo=A + AH + b"\n"),
    compile_phrases("odd number of bytes before the line feed", A + b"x\n", b"",
                    echo=A + b"x\n"),
    compile_phrases("last line without a line feed, odd length", A + BA + b"x",
                    record(A + BA, [1, 3]), stderr=NOT_DOUBLE_BYTE % (1, 2)),
    compile_phrases("last line echoed with a line end", NONE, b"", echo=NONE + b"\n"),
    compile_phrases("blank shifts the pairs", b" " + A + b"\n", b"", echo=b" " + A + b"\n"),
    compile_phrases("single-byte character shifts the pairs", b"x" + A + BA + b"\n", b"",
                    echo=b"x" + A + BA + b"\n"),
    compile_phrases("first match at an odd distance, double-byte code page", GE + b"\n",
                    record(GE, [5])),
    compile_phrases("first match at an odd distance, no lead bytes", GE + b"\n", b"",
                    echo=GE + b"\n", code_page=None, stderr=NO_DOUBLE_BYTE_CODE_PAGE % 1),
    compile_phrases("odd first match hides a later even one", GU + b"\n", b"", echo=GU + b"\n"),
    compile_phrases("CR LF line ends", A + b"\r\n" + BA + b"\r\n",
                    record(A, [1]) + record(BA, [3])),
    compile_phrases("bytes after a NUL are ignored", A + b"\0" + NONE + b"\n", record(A, [1])),
    compile_phrases("long line read in pieces",
                    b"x" * 1200 + b"\n" + b"y" * 999 + A + BA + b"\n",
                    record(A + BA, [1, 3])),
    compile_phrases("no record gives an empty file", NONE + b"\n", b"", echo=NONE + b"\n"),
    compile_phrases("empty input", b"", b""),
    compile_phrases("phrase not beginning with a double-byte character", b"\x41" + A + b"\x01\n",
                    b"", echo=b"\x41" + A + b"\x01\n"),
    compile_phrases("UTF-8 input under a double-byte code page",
                    "北京\n".encode() + A + b"\n", record(A, [1]), echo="北京\n".encode(),
                    stderr=LOOKS_LIKE_UTF8 % 1),
    compile_phrases("no double-byte code page: told once", A + b"\n" + BA + b"\n",
                    record(A, [1]) + record(BA, [3]), code_page=None,
                    stderr=NO_DOUBLE_BYTE_CODE_PAGE % 1),
    compile_phrases("lead byte before the line feed", b"\xb0\n", b"", echo=b"\xb0\n"),
    compile_phrases("CR amid the characters", A + b"\r" + BA + b"\n", b"",
                    echo=A + b"\r" + BA + b"\n"),
    compile_phrases("warning after lines read straight off the buffer",
                    (A + b"\n") * 20 + b"xy\n" + (A + b"\n") * 8,
                    record(A, [1]) * 20 + record(b"xy", [7]) + record(A, [1]) * 8,
                    stderr=NOT_DOUBLE_BYTE % (21, 1)),
    # The last piece of a long line, a character and a CR before the CR LF, is echoed as it
    # stands, also once lines are read straight off the buffer.
    compile_phrases("last piece of a long line ending in CR CR LF",
                    A + b"\n" + b"x" * 999 + BA + b"\r\r\n", record(A, [1]),
                    echo=BA + b"\r\n"),
    # An index that the table cannot store is given to no one: its characters find no syllable,
    # as the other programs find neither its text nor its index.
    Case("phrase_from_chars characters of an unstorable syllable", "phrase_from_chars",
         table=dictionary([(b"a", A), (b"Ba", BA), (b"toolongs", GE)]),
         files={"in": A + b"\n" + BA + b"\n" + GE + b"\n"}, outputs={"out": record(A, [1])},
         stdout=BA + b"\n" + GE + b"\n",
         stderr=b'{table}:3: syllable "Ba" does not begin with a letter a to z: index 2 is given '
                b"to no syllable and its characters to none\n"
                b'{table}:4: syllable "toolongs" is longer than 7 bytes: index 3 is given to no '
                b"syllable and its characters to none\n"),
]
CASES += [after_a_compiled_line(CASES, A + b"\n", record(A, [1]), line_end)
          for line_end in (b"\n", b"\r\n")]
CASES += file_failure_cases("phrase_from_chars", TABLE, A + b"\n")
CASES += file_safety_cases("phrase_from_chars", TABLE, A + b"\n", record(A, [1]))
# Long lines after a compiled line and across the start of a read: the line that compiles, the
# tail of each long line, the fillers before it, and the record of every line that compiles.
LONG_LINE_PARTS = (A + b"\n", BA, (A * 7 + b"\n", A * 8 + b"\n"),
                   {A: record(A, [1]), BA: record(BA, [3]), A * 7: record(A * 7, [1] * 7),
                    A * 8: record(A * 8, [1] * 8)})
CASES += long_line_cases("phrase_from_chars", TABLE, *LONG_LINE_PARTS)

# What begins like neither a phrase file nor UTF-8 is compiled; 飓风季 in GBK is also well-formed
# UTF-8, which the hint about UTF-8 tells.
CASES += input_kind_cases("phrase_from_chars", TABLE, b"a phrase list") + [
    compile_phrases("a phrase that is also well-formed UTF-8", JU + FENG + JI + b"\n",
                    record(JU + FENG + JI, [3, 1, 2]), table=JU_FENG_JI_TABLE,
                    stderr=LOOKS_LIKE_UTF8 % 1),
    compile_phrases("a list beginning with a blank", b" " + A + b"\n" + A + b"\n", record(A, [1]),
                    echo=b" " + A + b"\n"),
    compile_phrases("a list beginning with a tab", b"\t" + A + b"\n" + A + b"\n", record(A, [1]),
                    echo=b"\t" + A + b"\n"),
    compile_phrases("a list beginning with CR LF", b"\r\n" + A + b"\n", record(A, [1]),
                    echo=b"\n"),
]
