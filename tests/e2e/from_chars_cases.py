"""phrase_from_chars: bare phrases compiled by their characters' syllables."""

from golden import (FENG, JI, JU, JU_FENG_JI_TABLE, UTF8_LINE, NO_DOUBLE_BYTE_CODE_PAGE, NOT_DOUBLE_BYTE, Case,
                    after_a_compiled_line, file_failure_cases, file_safety_cases, input_kind_cases,
                    long_line_cases, piece)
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


# The reasons for a line that gives no record.
def dropped(count):
    return b"dropped: %d characters, more than the 8 of a phrase" % count


def single(name, position):
    return b"%s at byte %d: phrases are whole double-byte characters" % (name, position)


def no_syllable(character):
    return character + b" has no syllable in the table"


def half(byte, position):
    return b"byte 0x%02X at byte %d is half a character" % (byte, position)


EMPTY = b"an empty line"
NUL = b"a NUL byte at byte %d: a line of text holds none"


def byte_name(byte):
    names = {0x20: b"a blank", 0x09: b"a tab", 0x0D: b"a CR"}
    if byte in names:
        return names[byte]
    return b'"%c"' % byte if 0x20 < byte < 0x7F else b"byte 0x%02X" % byte


def piece_reason(piece, before):
    """The reason for a piece of the long lines below, none of whose characters but A and BA
    the table holds whole; before bytes of its line stand before it."""
    count = len(piece) // 2
    if count > 8:
        return dropped(count)
    if count == 0:
        return EMPTY if piece in (b"", b"\n") else single(byte_name(piece[0]), before + 1)
    for i in range(count):
        first, second = piece[2 * i], piece[2 * i + 1]
        if piece[2 * i:2 * i + 2] in (A, BA):
            continue
        if first < 0x80:
            return single(byte_name(first), before + 2 * i + 1)
        if second < 0x40:
            return half(first, before + 2 * i + 1)
        return no_syllable(bytes([first, second]))
    raise AssertionError("piece %r compiles" % piece)

CASES = [
    compile_phrases("eight characters", EIGHT + b"\n", record(EIGHT, [1, 3] * 4)),
    compile_phrases("eight characters, last line without a line feed", EIGHT,
                    record(EIGHT, [1, 3] * 4)),
    compile_phrases("nine characters dropped", EIGHT + A + b"\n", b"", reasons=[(1, dropped(9))]),
    compile_phrases("eight characters and a byte dropped", EIGHT + b"x\n", b"",
                    reasons=[(1, dropped(9))]),
    compile_phrases("empty line after a compiled one", A + b"\n\n", record(A, [1]), echo=b"\n",
                    reasons=[(2, EMPTY)]),
    compile_phrases("character in no list", A + NONE + b"\n", b"", echo=A + NONE + b"\n",
                    reasons=[(1, no_syllable(NONE))]),
    compile_phrases("character in two lists", A + AH + b"\n", b"", echo=A + AH + b"\n",
                    reasons=[(1, AH + b" has 2 syllables: a, bo")]),
    compile_phrases("odd number of bytes before the line feed", A + b"x\n", b"",
                    echo=A + b"x\n", reasons=[(1, single(b'"x"', 3))]),
    compile_phrases("last line without a line feed, odd length", A + BA + b"x",
                    record(A + BA, [1, 3]), stderr=NOT_DOUBLE_BYTE % (1, 2)),
    compile_phrases("last line echoed with a line end", NONE, b"", echo=NONE + b"\n",
                    reasons=[(1, no_syllable(NONE))]),
    compile_phrases("blank shifts the pairs", b" " + A + b"\n", b"", echo=b" " + A + b"\n",
                    reasons=[(1, single(b"a blank", 1))]),
    compile_phrases("single-byte character shifts the pairs", b"x" + A + BA + b"\n", b"",
                    echo=b"x" + A + BA + b"\n", reasons=[(1, single(b'"x"', 1))]),
    compile_phrases("first match at an odd distance, double-byte code page", GE + b"\n",
                    record(GE, [5])),
    compile_phrases("first match at an odd distance, no lead bytes", GE + b"\n", b"",
                    echo=GE + b"\n", code_page=None, stderr=NO_DOUBLE_BYTE_CODE_PAGE % 1,
                    reasons=[(1, no_syllable(GE))]),
    compile_phrases("odd first match hides a later even one", GU + b"\n", b"", echo=GU + b"\n",
                    reasons=[(1, no_syllable(GU))]),
    compile_phrases("CR LF line ends", A + b"\r\n" + BA + b"\r\n",
                    record(A, [1]) + record(BA, [3])),
    # A NUL would cut the line: it is echoed whole, never compiled in part.
    compile_phrases("line holding a NUL", A + b"\0" + NONE + b"\n" + A + b"\n", record(A, [1]),
                    echo=A + b"\0" + NONE + b"\n", reasons=[(1, NUL % 3)]),
    compile_phrases("long line read in pieces",
                    b"x" * 1200 + b"\n" + b"y" * 999 + A + BA + b"\n",
                    record(A + BA, [1, 3]),
                    reasons=[(1, piece(1, dropped(499))), (1, piece(1000, dropped(101))),
                             (2, piece(1, dropped(499)))]),
    compile_phrases("no record gives an empty file", NONE + b"\n", b"", echo=NONE + b"\n",
                    reasons=[(1, no_syllable(NONE))]),
    compile_phrases("empty input", b"", b""),
    # A byte 0x1A ends the text, as the Windows run-time's text mode has it; what follows it
    # is told, not read.
    compile_phrases("control-Z before more lines", A + b"\n" + BA + b"\x1a\n" + A + b"\n",
                    record(A, [1]) + record(BA, [3]), status=1,
                    stderr=b"in:2: a byte 0x1A (at byte 5 of the file) ends the text: the 4 bytes "
                           b"after it were not read\n"),
    compile_phrases("control-Z at the end", A + b"\n\x1a", record(A, [1])),
    compile_phrases("phrase not beginning with a double-byte character", b"\x41" + A + b"\x01\n",
                    b"", echo=b"\x41" + A + b"\x01\n", reasons=[(1, single(b'"A"', 1))]),
    # A UTF-8 line amid text of the code page is never compiled: 丁克 reads as 涓佸厠 in GBK,
    # whose characters a table may well hold.
    compile_phrases("UTF-8 line after a line of the code page",
                    A + b"\n" + "丁克\n".encode(), record(A, [1]), echo="丁克\n".encode(),
                    table=dictionary([(b"a", A), (b"ce", b"\x85\x8b"), (b"huo", b"\x81\xe5"),
                                      (b"juan", b"\xe4\xb8")]),
                    reasons=[(2, UTF8_LINE)]),
    compile_phrases("no double-byte code page: told once", A + b"\n" + BA + b"\n",
                    record(A, [1]) + record(BA, [3]), code_page=None,
                    stderr=NO_DOUBLE_BYTE_CODE_PAGE % 1),
    compile_phrases("lead byte before the line feed", b"\xb0\n", b"", echo=b"\xb0\n",
                    reasons=[(1, half(0xB0, 1))]),
    compile_phrases("CR amid the characters", A + b"\r" + BA + b"\n", b"",
                    echo=A + b"\r" + BA + b"\n", reasons=[(1, single(b"a CR", 3))]),
    compile_phrases("tab amid the characters", A + b"\t" + BA + b"\n", b"",
                    echo=A + b"\t" + BA + b"\n", reasons=[(1, single(b"a tab", 3))]),
    compile_phrases("control byte amid the characters", A + b"\x05" + BA + b"\n", b"",
                    echo=A + b"\x05" + BA + b"\n",
                    reasons=[(1, single(b"byte 0x05", 3))]),
    compile_phrases("control byte second in a character", A + b"\xb0\x7f\n", b"",
                    echo=A + b"\xb0\x7f\n", reasons=[(1, no_syllable(b"\xb0\\x7F"))]),
    compile_phrases("warning after lines read straight off the buffer",
                    (A + b"\n") * 20 + b"xy\n" + (A + b"\n") * 8,
                    record(A, [1]) * 20 + record(b"xy", [7]) + record(A, [1]) * 8,
                    stderr=NOT_DOUBLE_BYTE % (21, 1)),
    # The last piece of a long line, a character and a CR before the CR LF, is echoed as it
    # stands, also once lines are read straight off the buffer.
    compile_phrases("last piece of a long line ending in CR CR LF",
                    A + b"\n" + b"x" * 999 + BA + b"\r\r\n", record(A, [1]),
                    echo=BA + b"\r\n", reasons=[(2, piece(1, dropped(499))),
                                                (2, piece(1000, single(b"a CR", 1002)))]),
    # An index that the table cannot store is given to no one: its characters find no syllable,
    # as the other programs find neither its text nor its index.
    Case("phrase_from_chars characters of an unstorable syllable", "phrase_from_chars",
         table=dictionary([(b"a", A), (b"Ba", BA), (b"toolongs", GE)]),
         files={"in": A + b"\n" + BA + b"\n" + GE + b"\n"}, outputs={"out": record(A, [1])},
         stdout=BA + b"\n" + GE + b"\n",
         stderr=b'{table}:3: syllable "Ba" does not begin with a letter a to z: index 2 is given '
                b"to no syllable and its characters to none\n"
                b'{table}:4: syllable "toolongs" is longer than 7 bytes: index 3 is given to no '
                b"syllable and its characters to none\n",
         reasons=[(2, no_syllable(BA)), (3, no_syllable(GE))]),
]
CASES += [after_a_compiled_line(CASES, A + b"\n", record(A, [1]), line_end)
          for line_end in (b"\n", b"\r\n")]
CASES += file_failure_cases("phrase_from_chars", TABLE, A + b"\n")
CASES += file_safety_cases("phrase_from_chars", TABLE, A + b"\n", record(A, [1]))
# Long lines after a compiled line and across the start of a read: the line that compiles, the
# tail of each long line, the fillers before it, and the record of every line that compiles.
LONG_LINE_PARTS = (A + b"\n", BA, (A * 7 + b"\n", A * 8 + b"\n"),
                   {A: record(A, [1]), BA: record(BA, [3]), A * 7: record(A * 7, [1] * 7),
                    A * 8: record(A * 8, [1] * 8)}, piece_reason)
CASES += long_line_cases("phrase_from_chars", TABLE, *LONG_LINE_PARTS)

# What begins like neither a phrase file nor UTF-8 is compiled; 飓风季 in GBK is also well-formed
# UTF-8, but one of its sequences of three bytes is no character of the script.
CASES += input_kind_cases("phrase_from_chars", TABLE, b"a phrase list") + [
    compile_phrases("a phrase that is also well-formed UTF-8", JU + FENG + JI + b"\n",
                    record(JU + FENG + JI, [3, 1, 2]), table=JU_FENG_JI_TABLE,),
    compile_phrases("a list beginning with a blank", b" " + A + b"\n" + A + b"\n", record(A, [1]),
                    echo=b" " + A + b"\n", reasons=[(1, single(b"a blank", 1))]),
    compile_phrases("a list beginning with a tab", b"\t" + A + b"\n" + A + b"\n", record(A, [1]),
                    echo=b"\t" + A + b"\n", reasons=[(1, single(b"a tab", 1))]),
    compile_phrases("a list beginning with CR LF", b"\r\n" + A + b"\n", record(A, [1]),
                    echo=b"\n", reasons=[(1, EMPTY)]),
]

# A listing given to the wrong compiler would be echoed line by line and its output emptied.
LISTING_REFUSED = (b"in: is a listing (phrases with their syllables), not a phrase list: nothing "
                   b"written; phrase_from_syllables compiles listings\n")
for name, listing in (("a listing", A + b"\ta\r\n" + A + BA + b"\ta ba\r\n"),
                      ("a listing with a weight", A + b" a 0\n" + A + BA + b" a'ba 12\n"),
                      ("mostly a listing", A + b"\ta\n" + NONE + b"\n" + A + BA + b"  a  ba\n")):
    CASES.append(Case("phrase_from_chars refuses %s" % name, "phrase_from_chars", table=TABLE,
                      files={"in": listing, "out": record(A, [1])}, stderr=LISTING_REFUSED,
                      status=1, outputs={"in": listing, "out": record(A, [1])}))
CASES.append(compile_phrases("a list with a line that looks like a listing's",
                             A + b"\n" + BA + b"\n" + A + b" a\n", record(A, [1]) + record(BA, [3]),
                             echo=A + b" a\n", reasons=[(3, single(b"a blank", 3))]))
