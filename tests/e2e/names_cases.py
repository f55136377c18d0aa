"""File names of any script, and messages that quote names and the run's characters.

On Windows the programs take their command line and HANLEX_DIR in UTF-16, hold names in UTF-8,
and open, compare and search files by their UTF-16 names: a name that the ANSI code page (936
here) cannot hold, in Hangul or with an Ñ, is a file like any other. Messages are UTF-8 inside;
a file or pipe gets them in the ANSI code page, a name's characters that it lacks as "?", and every
character of the run's text that they quote as the bytes it was, as before. What a console is
written (wide characters) cannot be captured here; tests/windows_text_test.cc converts it. On
POSIX the same runs take and write the names' bytes as they are.
"""

from golden import NO_DOUBLE_BYTE_CODE_PAGE, Case, cannot_open, missing_table
from phrase_files import dictionary, record
from start_up_cases import help_text

HANGUL = "한글"
LATIN = "José Ñuñez"


def gbk(text):
    return text.encode("gbk")


def posix(name):
    return name.encode("utf-8")


def windows(name):
    """A name as a file or pipe gets it on Windows: the ANSI code page 936, "?" for what it lacks
    (and never a look-alike: N for Ñ)."""
    return name.encode("gbk", "replace")


TABLE = dictionary([(b"a", gbk("啊")), (b"hang", gbk("行")), (b"xing", gbk("行")),
                    (b"yin", gbk("银"))])
A = gbk("啊")
RECORD_A = record(A, [1])

# Each program reads a file and writes one, both named beyond the ANSI code page.
CONVERSIONS = [
    ("phrase_from_chars", HANGUL + ".txt", A + b"\n", LATIN + "/w.bin", RECORD_A),
    ("phrase_from_syllables", LATIN + "/w.lst", A + b"\ta\n", HANGUL + "/목록.bin", RECORD_A),
    ("phrase_dump", HANGUL + "/목록.bin", RECORD_A, LATIN + ".lst", A + b"\ta\r\n"),
]


def directories(*names):
    """The directories that the names lie in, made before the run."""
    return {name.rsplit("/", 1)[0]: None for name in names if "/" in name}


CASES = []
for program, input_name, source, output_name, result in CONVERSIONS:
    CASES.append(Case("%s reads %s and writes %s" % (program, input_name, output_name), program,
                      table=TABLE, args=[input_name, output_name],
                      files=dict(directories(input_name, output_name), **{input_name: source}),
                      outputs={input_name: source, output_name: result}))


def refusal(shown, what=b"input file"):
    return {"stderr": b"%s: is the %s; nothing written\n" % (shown, what), "status": 1}


def names_case(name, args, files, outputs, stderr=b"", status=0, windows=None, **kwargs):
    """A case whose messages name files: stderr holds {name0}, {name1}, ... for the arguments as
    each system writes them; windows holds what differs there besides."""
    def messages(text, form):
        for i, argument in enumerate(args):
            text = text.replace(b"{name%d}" % i, form(argument))
        return text
    windows = dict(windows or {})
    windows["stderr"] = messages(windows.get("stderr", stderr), windows_form).replace(
        b"\n", b"\r\n")
    return Case(name, kwargs.pop("program", "phrase_from_chars"), table=TABLE, args=args,
                files=files, outputs=outputs, stderr=messages(stderr, posix), status=status,
                windows=windows, **kwargs)


def windows_form(name):
    return windows(name)


SOURCE = A + b"\n"
CASES += [
    # No spelling of the input, in whatever script, is an output.
    names_case("the input under another spelling, named in Hangul", [HANGUL + ".txt",
                                                                    "./" + HANGUL + ".txt"],
               {HANGUL + ".txt": SOURCE}, {HANGUL + ".txt": SOURCE},
               **refusal(b"{name1}")),
    names_case("the input through its directory, named with accents",
               [LATIN + "/w.txt", LATIN + "/../" + LATIN + "/w.txt"],
               {LATIN: None, LATIN + "/w.txt": SOURCE}, {LATIN + "/w.txt": SOURCE},
               **refusal(b"{name1}")),
    # Windows names are one file whatever their letter case, accented letters' too.
    names_case("another letter case of a name with accents", [LATIN + ".txt",
                                                              LATIN.upper() + ".TXT"],
               {LATIN + ".txt": SOURCE},
               {LATIN + ".txt": SOURCE, LATIN.upper() + ".TXT": RECORD_A},
               windows=dict(refusal(b"{name1}"), outputs={LATIN + ".txt": SOURCE})),
    # A name that cannot be opened is told as the user gave it.
    names_case("an input that is not there, named in Hangul", [HANGUL + "/없음.txt", "out"],
               {}, {"out": None},
               stderr=cannot_open("phrase_from_chars", b"input", b"{name0}",
                                  b"No such file or directory"), status=1),
    names_case("an output in a directory that is not there, named with accents",
               ["in", LATIN + "/w.bin"], {"in": SOURCE}, {"in": SOURCE},
               stderr=cannot_open("phrase_from_chars", b"output", b"{name1}",
                                  b"No such file or directory"), status=1),
]

# The table in a directory named beyond the ANSI code page, through HANLEX_DIR.
TABLE_DIR = HANGUL + " " + LATIN
POSIX_TABLE_DIR = b"{dir}/" + posix(TABLE_DIR)
WINDOWS_TABLE_DIR = b"{windir}\\" + windows(TABLE_DIR)
TABLE_ENV = {"env": {"HANLEX_DIR": "{dir}/" + TABLE_DIR}}
WINDOWS_TABLE_ENV = {"HANLEX_DIR": "{windir}\\" + TABLE_DIR}
for program, source, result in (("phrase_from_chars", SOURCE, RECORD_A),
                                ("phrase_from_syllables", A + b"\ta\n", RECORD_A),
                                ("phrase_dump", RECORD_A, A + b"\ta\r\n")):
    CASES.append(Case("%s loads the table from a directory in Hangul and with accents" % program,
                      program, files={TABLE_DIR + "/hanlex.tab": TABLE, "in": source},
                      outputs={"out": result, TABLE_DIR + "/hanlex.tab": TABLE},
                      windows={"env": WINDOWS_TABLE_ENV}, **TABLE_ENV))
CASES += [
    names_case("the table under its own name, in Hangul and with accents",
               ["in", TABLE_DIR + "/hanlex.tab"], {TABLE_DIR + "/hanlex.tab": TABLE, "in": SOURCE},
               {TABLE_DIR + "/hanlex.tab": TABLE, "in": SOURCE},
               windows={"env": WINDOWS_TABLE_ENV}, **refusal(b"{name1}", b"syllable table"),
               **TABLE_ENV),
    Case("a missing table in a directory in Hangul and with accents", "phrase_from_chars",
         files={"in": SOURCE, TABLE_DIR: None}, outputs={"in": SOURCE, "out": None},
         stderr=missing_table([(POSIX_TABLE_DIR, b"HANLEX_DIR")], "set"), status=1,
         windows={"env": WINDOWS_TABLE_ENV,
                  "stderr": missing_table([(WINDOWS_TABLE_DIR, b"HANLEX_DIR")], "set",
                                          windows=True).replace(b"\n", b"\r\n")},
         **TABLE_ENV),
    # --help writes the table's place as messages are written.
    Case("--help names a table in a directory in Hangul and with accents", "phrase_dump",
         args=["--help"], files={TABLE_DIR + "/hanlex.tab": TABLE},
         stdout=help_text("phrase_dump", b"Table:     " + POSIX_TABLE_DIR + b"/hanlex.tab\n"
                          b"           (HANLEX_DIR; place 1 of 1 in the search order)\n",
                          b"GBK, with double-byte characters (LANG=zh_CN.GBK)"),
         windows={"env": WINDOWS_TABLE_ENV,
                  "stdout": help_text("phrase_dump",
                                      b"Table:     " + WINDOWS_TABLE_DIR + b"\\hanlex.tab\n"
                                      b"           (HANLEX_DIR; place 1 of 1 in the search "
                                      b"order)\n",
                                      b"CP936, with double-byte characters (ANSI code page 936)",
                                      windows=True).replace(b"\n", b"\r\n")},
         **TABLE_ENV),
]


def quoting(name, program, source, reasons, table=TABLE, stdout=None, windows=None,
            code_page="GBK", stderr=b""):
    """A compiler's run whose reasons quote characters of the code page: a file or pipe gets them
    as the bytes they are in the input, on Windows as before its messages were UTF-8."""
    return Case(name, program, table=table, files={"in": source}, code_page=code_page,
                stdout=source if stdout is None else stdout, stderr=stderr,
                outputs={"out": b""}, reasons=reasons, windows=windows)


CASES += [
    quoting("phrase_from_chars quotes a character of several syllables",
            "phrase_from_chars", gbk("行") + b"\n",
            [(1, gbk("行") + b" has 2 syllables: hang, xing")]),
    # Code page 936's single bytes 80 (the euro sign) and FF are characters of it too.
    quoting("phrase_from_syllables quotes single-byte characters of the code page",
            "phrase_from_syllables", A + b"\t\x80\xff\n",
            [(1, b'syllable "\x80\xff" is not in the table')]),
    # C3 A9 is a character of GBK that reads as UTF-8's é: it stays GBK.
    quoting("phrase_from_syllables quotes a character of GBK that looks like UTF-8",
            "phrase_from_syllables", gbk("行") + b"\tx\xc3\xa9\n",
            [(1, b'syllable "x\xc3\xa9" is not in the table')]),
    # Without double-byte characters (LANG=C, code page 1252) every byte is one, as it stands.
    quoting("phrase_from_syllables quotes bytes that look like UTF-8 under LANG=C",
            "phrase_from_syllables", A + b"\t\xc3\xa9\n",
            [(1, b'syllable "\xc3\xa9" is not in the table')], code_page=None,
            stderr=NO_DOUBLE_BYTE_CODE_PAGE % 1),
    # Bytes that are no character go as they stood too (a control byte as \xHH, as ever).
    quoting("phrase_from_chars quotes a pair that is no character", "phrase_from_chars",
            b"\x81\x7f\n", [(1, b"\x81\\x7F has no syllable in the table")]),
]

# The table's own lines are quoted as they stand, whatever bytes they hold.
STRANGE_TABLE = b"[DICTIONARY]\n\xc3\xa9 " + A + b"\na " + A + b"\n"
CASES.append(Case("a table's line quoted as it stands", "phrase_from_chars",
                  table=STRANGE_TABLE, files={"in": A + b"\n"}, outputs={"out": record(A, [2])},
                  stderr=b'{table}:2: syllable "\xc3\xa9" does not begin with a letter a to z: '
                         b"index 1 is given to no syllable and its characters to none\n"))
