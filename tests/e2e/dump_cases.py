"""phrase_dump: a phrase file listed as text, byte for byte."""

import golden
from golden import Case, file_failure_cases, file_safety_cases
from phrase_files import dictionary, numbered_syllables, record

# a = 1, ai = 2, ba = 3, zhong = 4
TABLE = dictionary([(b"a", b"\xb0\xa1"), (b"ai", b"\xb0\xa2"), (b"ba", b"\xb0\xcb"),
                    (b"zhong", b"\xd6\xd0")], line_end=b"\r\n")
A, AI, BA = b"\xb0\xa1", b"\xb0\xa2", b"\xb0\xcb"


def dump(name, phrases, listing, stderr=b"", status=0, table=TABLE, args=("in", "out")):
    return Case("phrase_dump " + name, "phrase_dump", args=args, table=table,
                files={"in": phrases}, outputs={"out": listing}, stderr=stderr, status=status)


def between_records(name, phrase_record, line, **kwargs):
    """A record after another and before eight more, its line among theirs."""
    around = record(A, [1])
    return dump(name + " between others", around + phrase_record + around * 8,
                A + b"\ta\r\n" + line + (A + b"\ta\r\n") * 8, **kwargs)


def unlisted(character, syllable, offset, phrases=1, unlisted_phrases=1):
    return golden.unlisted(character, syllable, b"in the record at byte %d" % offset, phrases, unlisted_phrases)


DUMP_NO_DOUBLE_BYTE = (b"in: record at byte %d: bytes of 0x80 and above, but {no_lead_setting} "
                       b"gives no double-byte characters: the phrases are read as pairs all the "
                       b"same; {code_page_advice}\n")


def missing(index, offset=0):
    return b"in: record at byte %d: syllable index %d is not in the table\n" % (offset, index)


def strangers(count, records):
    """The closing line of a dump with records whose index the table does not hold."""
    return b"in: %d of %d records %s a syllable index that the table does not hold%s\n" % (
        count, records, b"has" if count == 1 else b"have",
        b"; were they made with another table?" if 2 * count > records else b"")


CASES = [
    dump("empty file", b"", b""),
    dump("one character", record(A, [1]), A + b"\ta\r\n"),
    dump("two characters", record(A + BA, [1, 3]), A + BA + b"\ta ba\r\n"),
    dump("records follow each other",
         record(A + BA, [1, 3]) + record(b"\xd6\xd0" + AI, [4, 2], trailer=b"\x12\x34"),
         A + BA + b"\ta ba\r\n" + b"\xd6\xd0" + AI + b"\tzhong ai\r\n"),
    dump("unknown first index", record(A + BA, [9, 3]), A + BA + b"\tba\r\n",
         stderr=missing(9) + strangers(1, 1), status=1),
    dump("unknown middle index", record(A + AI + BA, [1, 0, 3]), A + AI + BA + b"\ta ba\r\n",
         stderr=missing(0) + strangers(1, 1), status=1),
    dump("unknown last index ends its line all the same",
         record(A + BA, [1, 3]) + record(A + BA + AI, [1, 3, 9]) + record(A, [1]),
         A + BA + b"\ta ba\r\n" + A + BA + AI + b"\ta ba \r\n" + A + b"\ta\r\n",
         stderr=missing(9, 10) + strangers(1, 3), status=1),
    dump("no index known", record(A + BA, [7, 8]) + record(A, [1]),
         A + BA + b"\t\r\n" + A + b"\ta\r\n", stderr=missing(7) + missing(8) + strangers(1, 2), status=1),
    dump("phrase with a NUL inside", record(b"\xb0\x00" + AI, [1, 2]), b"\xb0\ta ai\r\n"),
    # Text mode writes every line feed as CR LF, the phrase's own too.
    dump("phrase holding a line feed", record(b"\xb0\n" + AI, [1, 2]) + record(A, [1]),
         b"\xb0\r\n" + AI + b"\ta ai\r\n" + A + b"\ta\r\n",
         stderr=unlisted(b"\xb0\\x0A", b"a", 0, phrases=2)),
    dump("line feed after a NUL in the phrase", record(b"\xb0\x00\n\xa2", [1, 2]),
         b"\xb0\ta ai\r\n", stderr=unlisted(b"\\x0A\xa2", b"ai", 0)),
    dump("full row searched to its 41st slot", record(b"\xb0\xa1\xb0\xa2", [41, 42]),
         b"\xb0\xa1\xb0\xa2\ta40 b0\r\n", table=dictionary(numbered_syllables(42)),
         stderr=unlisted(b"\xb0\xa1", b"a40", 0)),
    dump("index with bit 8", record(b"\xb0\xa1\xb1\xa2", [300, 511]),
         b"\xb0\xa1\xb1\xa2\th12 m18\r\n", table=dictionary(numbered_syllables(511)),
         stderr=unlisted(b"\xb0\xa1", b"h12", 0)),
    # A count of 0 ends the records; what follows it is told unless it is all zeros (padding).
    dump("count 0 before more records",
         record(A, [1]) + b"\0" + record(A, [1]) * 2, A + b"\ta\r\n",
         stderr=b"in: a count of 0 at byte 7 ends the records: the 14 bytes after it were not "
                b"listed (they are not all 0)\n", status=1),
    dump("zero padding after the records", record(A, [1]) + b"\0" * 300, A + b"\ta\r\n"),
    dump("a file ending in 0 and another after it", record(A, [1]) + b"\0" + b"\0\x01",
         A + b"\ta\r\n",
         stderr=b"in: a count of 0 at byte 7 ends the records: the 2 bytes after it were not "
                b"listed (they are not all 0)\n", status=1),
    dump("record cut short", record(A, [1]) + record(A + BA, [1, 3], trailer=b"\0"),
         A + b"\ta\r\n", stderr=b"in: record at byte 7 is cut short by the end of the file\n",
         status=1),
    dump("count above 8", record(A, [1]) + b"\x09" + b"x" * 40, A + b"\ta\r\n",
         stderr=b"in: record at byte 7 has a count above 8: reading stops there\n", status=1),
    # A file whose first record is damaged is no phrase file (a listing given in its place):
    # nothing can be listed, so an existing output is left as it was.
    Case("phrase_dump first record cut short leaves the output", "phrase_dump", table=TABLE,
         files={"in": b"\x02\x00\x01", "out": b"kept"}, outputs={"out": b"kept"},
         stderr=b"in: record at byte 0 is cut short by the end of the file\n", status=1),
    Case("phrase_dump listing given as the phrase file", "phrase_dump", table=TABLE,
         files={"in": A + b"\ta\r\n", "out": b"kept"}, outputs={"out": b"kept"},
         stderr=b"in: record at byte 0 has a count above 8: reading stops there\n", status=1),
    dump("first count 0 before a record", b"\0" + record(A, [1]), b"",
         stderr=b"in: a count of 0 at byte 0 ends the records: the 7 bytes after it were not "
                b"listed (they are not all 0)\n", status=1),
    # Records amid others, which are listed straight from the input buffer when they are of the
    # common kind, and otherwise one by one as above.
    between_records("eight characters", record(A * 8, [1, 2, 3, 4, 4, 3, 2, 1]),
                    A * 8 + b"\ta ai ba zhong zhong ba ai a\r\n",
                    stderr=unlisted(A, b"ai", 7, phrases=10)),
    between_records("unknown index", record(A + BA + AI, [1, 9, 2]), A + BA + AI + b"\ta ai\r\n",
                    stderr=missing(9, 7) + strangers(1, 10), status=1),
    between_records("phrase with a NUL inside", record(b"\xb0\x00" + AI, [1, 2]),
                    b"\xb0\ta ai\r\n"),
    between_records("phrase holding a line feed", record(AI + b"\xb0\n", [2, 1]),
                    AI + b"\xb0\r\n\tai a\r\n", stderr=unlisted(b"\xb0\\x0A", b"a", 7, phrases=10)),
    # A table that lacks a syllable shifts every index after it: the phrases read as other
    # syllables, whose lists lack their characters.
    dump("another table", record(A + BA, [1, 3]) + record(BA, [3]) + record(A, [1]),
         A + BA + b"\ta zhong\r\n" + BA + b"\tzhong\r\n" + A + b"\ta\r\n",
         table=dictionary([(b"a", A), (b"ba", BA), (b"zhong", b"\xd6\xd0")]),
         stderr=unlisted(BA, b"zhong", 0, phrases=3, unlisted_phrases=2)),
    # Without double-byte characters in the code page, the phrases are still pairs, and the lists
    # are read as pairs to check them: 你 (C4 E3) is not taken straddling 澳 and 恪.
    Case("phrase_dump reads lists as pairs without double-byte characters", "phrase_dump",
         table=b"[DICTIONARY]\nni \xb0\xc4\xe3\xa1\xc4\xe3\n", code_page=None,
         files={"in": record(b"\xc4\xe3", [1])}, outputs={"out": b"\xc4\xe3\tni\r\n"},
         stderr=DUMP_NO_DOUBLE_BYTE % 0),
    # A table that is not the phrases' own is found out whatever the locale.
    Case("phrase_dump another table without double-byte characters", "phrase_dump",
         table=dictionary([(b"a", A), (b"ba", BA), (b"zhong", b"\xd6\xd0")]), code_page=None,
         files={"in": record(A + BA, [1, 3]) + record(BA, [3]) + record(A, [1])},
         outputs={"out": A + BA + b"\ta zhong\r\n" + BA + b"\tzhong\r\n" + A + b"\ta\r\n"},
         stderr=DUMP_NO_DOUBLE_BYTE % 0 + unlisted(BA, b"zhong", 0, phrases=3,
                                                    unlisted_phrases=2)),
    # Records of indices that the table does not hold: their messages are capped, and the
    # question is asked when they are most of the records.
    dump("mostly unknown indices", record(A, [1]) + record(A, [9]) * 150,
         A + b"\ta\r\n" + (A + b"\t\r\n") * 150,
         stderr=b"".join(missing(9, 7 + 7 * i) for i in range(100)) +
         b"in: 150 of 151 records have a syllable index that the table does not hold; the "
         b"messages of the 50 after the first 100 are not told; were they made with another "
         b"table?\n", status=1),
    Case("phrase_dump missing input", "phrase_dump", table=TABLE,
         stderr=b"phrase_dump: cannot open the input in: No such file or directory\n", status=1,
         outputs={"out": None}),
]
CASES += file_failure_cases("phrase_dump", TABLE, record(A, [1]))
CASES += file_safety_cases("phrase_dump", TABLE, record(A, [1]), A + b"\ta\r\n")

# Swapped names with an empty input: the phrase file the user keeps is not emptied.
CASES.append(Case("phrase_dump empty input, a phrase file as the output", "phrase_dump",
                  table=TABLE, args=("e.lst", "p.bin"),
                  files={"e.lst": b"", "p.bin": record(A, [1])},
                  stderr=b"p.bin: " + golden.DUMP_OUTPUT_CLASH + b"\n", status=1,
                  outputs={"p.bin": record(A, [1])}))
