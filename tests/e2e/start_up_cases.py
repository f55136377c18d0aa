"""The start-up shared by the three programs: the command line and the table file."""

from golden import (DIRECTORY, POSIX_PLACES, WINDOWS_PLACES, Case, cannot_open, crlf,
                    missing_table, table_help, table_help_missing)

PROGRAMS = ("phrase_dump", "phrase_from_chars", "phrase_from_syllables")
USAGE = b"usage: {program} <input_name> <output_name>\n"
# A usage error adds where to read more.
TRY_HELP = b"Try '{program} --help' for more information.\n"
USAGE_ERROR = USAGE + TRY_HELP
TABLE = b"[DICTIONARY]\na \xb0\xa1\n"
A, BA = b"\xb0\xa1", b"\xb0\xcb"

# The one place searched when HANLEX_DIR is set.
HANLEX_PLACE = [(b"{dir}/table", b"HANLEX_DIR")]

SUMMARIES = {
    "phrase_dump":
        b"Lists the binary phrase file input_name as text in output_name: per phrase a line of\n"
        b"the phrase, a tab and its syllables, ended by CR LF.\n",
    "phrase_from_chars":
        b"Compiles the bare phrases of input_name, one per line, into the phrase file\n"
        b"output_name, taking each character's one syllable from the table. Phrases that\n"
        b"cannot be compiled are echoed to standard output; those over 8 characters are "
        b"dropped.\n",
    "phrase_from_syllables":
        b"Compiles the syllable listing input_name (per line a phrase, then its syllables)\n"
        b"into the phrase file output_name. Lines that cannot be compiled are echoed to\n"
        b"standard output.\n",
}
REFUSED = b", or an\ninput refused as a phrase file or as UTF-8"
FAILURES = {"phrase_dump": b", an unknown\nsyllable index or a damaged phrase file",
            "phrase_from_chars": REFUSED, "phrase_from_syllables": REFUSED}


OPTIONS = {
    "code-page": b"  --code-page=NAME   of table and phrase file: GBK, BIG5, SHIFT_JIS, UHC, JOHAB\n",
    "encoding": b"  --encoding=UTF-8   listing, phrase list and echo in UTF-8, not the code page\n",
    "format": b"  --format=FORM      listing (default), rime[:pinyin_simp], libime (in UTF-8)\n",
    "readings": b"  --readings=FILE    where phrases of characters of several syllables are read\n",
}
PROGRAM_OPTIONS = {"phrase_dump": ("code-page", "encoding", "format"),
                   "phrase_from_chars": ("code-page", "encoding", "readings"),
                   "phrase_from_syllables": ("code-page", "encoding", "format")}


def options_text(program):
    return (b"Options:\n" + b"".join(OPTIONS[name] for name in PROGRAM_OPTIONS[program]) +
            b"  -                  as a file name: standard input or output; -- ends options\n")


# Where --help sends a user for more: the man pages, or on Windows the manuals beside the program.
def more_text(program, windows):
    if windows:
        return (b"More: in the folder manuals beside the program, " + program.encode() +
                b".1.txt and\n      hanlex.tab.5.txt\n")
    return b"More: man " + program.encode() + b", man 5 hanlex.tab\n"


def help_text(program, table, code_page, windows=False):
    return (USAGE.replace(b"{program}", program.encode()) + SUMMARIES[program] + b"\n" +
            options_text(program) + b"\n" + table +
            b"Code page: " + code_page + b"\n" +
            b"           (--code-page; else POSIX: the first of LC_ALL, LC_CTYPE, LANG that\n"
            b"           is set, such as LC_ALL=zh_CN.GBK; Windows: the ANSI code page)\n\n"
            b"Exit status: 0 when the run completed with nothing to report; 1 after a usage\n"
            b"error, a missing table, a file that cannot be opened, read or written" +
            FAILURES.get(program, b"") + b".\n\n" + more_text(program, windows))




def version_text(program):
    return (program.encode() + b" (phrasetools) {version}\n"
            b"Copyright (c) 2026 the phrasetools authors\n"
            b"License: MIT; free to use, copy, change and pass on, with no warranty\n")


CASES = []
for program in PROGRAMS:
    # --help and --version answer without a table, without HANLEX_DIR, and touch no file.
    windows_help = crlf(help_text(program, table_help_missing(WINDOWS_PLACES),
                                  b"CP936, with double-byte characters (ANSI code page 936)",
                                  windows=True))
    CASES += [
        Case(program + " --help", program, args=["--help"], unset=["HANLEX_DIR"],
             stdout=help_text(program, table_help_missing(POSIX_PLACES),
                              b"GBK, with double-byte characters (LANG=zh_CN.GBK)"),
             windows={"stdout": windows_help}),
        Case(program + " --help names HANLEX_DIR", program, args=["--help"], code_page=None,
             table=TABLE,
             stdout=help_text(program, table_help(b"{dir}/table/hanlex.tab", b"HANLEX_DIR", 1, 1),
                              b"none named, no double-byte characters (LANG=C)"),
             windows={"env": {"HANLEX_DIR": "{windir}\\hanlex"},
                      "files": {"hanlex/hanlex.tab": TABLE},
                      "stdout": crlf(help_text(
                          program, table_help(b"{windir}\\hanlex\\hanlex.tab", b"HANLEX_DIR", 1, 1),
                          b"CP1252, no double-byte characters (ANSI code page 1252)",
                          windows=True))}),
        Case(program + " /? is help on Windows, a file name elsewhere", program, args=["/?"],
             stderr=USAGE_ERROR, status=1,
             windows={"stdout": windows_help, "stderr": b"", "status": 0}),
        Case(program + " --version", program, args=["--version"], unset=["HANLEX_DIR"],
             stdout=version_text(program)),
        # After "--" every argument is a file name, whatever it looks like.
        Case(program + " a file named --help after --", program, table=TABLE,
             args=["--", "--help", "out"], files={"--help": b""}, outputs={"out": b""}),
        Case(program + " a file named - reached as ./-", program, table=TABLE,
             args=["./-", "out"], files={"-": b""}, outputs={"out": b""}),
    ]
    unknown = b"{program}: unknown option %s\n" + TRY_HELP
    alone = b"{program}: %s stands alone, without other arguments\n" + TRY_HELP
    for args, message in ((["-h"], unknown % b"-h"), (["--Help"], unknown % b"--Help"),
                          (["-v"], unknown % b"-v"), (["--verbose", "in", "out"],
                                                      unknown % b"--verbose"),
                          (["--version", "extra", "more"], alone % b"--version"),
                          (["--help", "extra"], alone % b"--help"),
                          (["in", "out", "--help"], alone % b"--help"),
                          # Two values of one option: neither is quietly taken.
                          (["--code-page=GBK", "--code-page=BIG5", "in", "out"],
                           b"{program}: --code-page is given more than once; give it once\n" +
                           TRY_HELP)):
        CASES.append(Case("%s %s is a usage error" % (program, " ".join(args)), program,
                          args=args, files={"in": b"x"}, stderr=message, status=1,
                          outputs={"out": None}))
    for args in ([], ["in"], ["in", "out", "extra"]):
        # No table: the usage message comes before the table is looked for.
        CASES.append(Case("%s usage with %d arguments" % (program, len(args)), program,
                          args=args, files={"in": b"x"}, stderr=USAGE_ERROR, status=1,
                          outputs={"out": None}))
    # No table: every place searched is named, and no file is touched.
    CASES.append(Case(program + " missing table", program, table=None,
                      files={"in": b"\xb0\xa1\n", "out": b"kept"},
                      stderr=missing_table(HANLEX_PLACE, "set"), status=1,
                      outputs={"out": b"kept"},
                      windows={"stderr": crlf(missing_table(WINDOWS_PLACES, windows=True))}))
    CASES.append(Case(program + " table directory with its slash", program, table=None,
                      env={"HANLEX_DIR": "{dir}/table/"}, files={"out": b"kept"},
                      stderr=missing_table(HANLEX_PLACE, "set"), status=1,
                      outputs={"out": b"kept"},
                      windows={"env": {"HANLEX_DIR": "{windir}\\table\\"},
                               "stderr": crlf(missing_table([(b"{windir}\\table", b"HANLEX_DIR")],
                                                            "set", windows=True))}))
    long_directory = "/" + "d" * 1013  # with "/hanlex.tab" one byte over the 1024 of a path
    CASES.append(Case(program + " table directory too long", program, table=None,
                      env={"HANLEX_DIR": long_directory}, files={"out": b"kept"},
                      stderr=missing_table([(long_directory.encode(),
                                             b"HANLEX_DIR; too long, not searched")], "set",
                                           advised="none"),
                      status=1, outputs={"out": b"kept"}, windows="skip"))
    CASES.append(Case(program + " missing table without HANLEX_DIR", program, table=None,
                      unset=["HANLEX_DIR"], files={"in": b"\xb0\xa1\n", "out": b"kept"},
                      stderr=missing_table(POSIX_PLACES), status=1, outputs={"out": b"kept"},
                      windows="skip"))
    # A table that is there but cannot be read is told as such, with the system's reason.
    CASES.append(Case(program + " table that is a directory", program, table=DIRECTORY,
                      files={"out": b"kept"},
                      stderr=b"init: cannot read the table {table}: Is a directory\n",
                      status=1, outputs={"out": b"kept"}))

# A table with a line of 100,000 bytes, a NUL inside a line, and no newline at its end.
ROUGH_TABLE = (b"[DICTIONARY]\n" + b"a " + A * 50000 + b"\n" + b"b\0" + b"y" * 100000 + b"\n"
               + b"c " + BA)
# The list of b is empty (its line holds a NUL), so the dump finds A no character of it.
ROUGH_RUNS = {
    "phrase_dump": (b"\x03\x00\x01\x02\x03" + A + A + BA + b"\0\0", A + A + BA + b"\ta b c\r\n",
                    b"in: 1 of 1 phrases has a character that the table does not list under its "
                    b"syllable, first " + A + b" under b in the record at byte 0; were they made "
                    b"with another table?\n"),
    "phrase_from_syllables": (BA + b"\tc\n", b"\x01\x00\x03" + BA + b"\0\0", b""),
    "phrase_from_chars": (A + b"\n", b"\x01\x00\x01" + A + b"\0\0",
                          b'{table}:2: characters of "a" cut to 944 bytes (index 1)\n'),
}
for program, (source, result, warnings) in ROUGH_RUNS.items():
    CASES.append(Case(program + " rough table loads", program, table=ROUGH_TABLE,
                      files={"in": source}, outputs={"out": result}, stderr=warnings))

# Table mistakes that would otherwise pass without a word.
NO_SYLLABLE = (b"{table}: holds no syllable (no [DICTIONARY] section, or none of its lines could "
               b"be stored): no phrase can be compiled or listed\n")
for program in PROGRAMS:
    CASES.append(Case(program + " table without a dictionary section", program,
                      table=b"[PUNCTUATION]\n, \xa3\xac\n", files={"in": b""},
                      outputs={"out": b""}, stderr=NO_SYLLABLE))
CASES.append(Case("phrase_from_syllables table whose entries are all unstorable",
                  "phrase_from_syllables", table=b"[DICTIONARY]\nA x\n", files={"in": b""},
                  outputs={"out": b""},
                  stderr=b'{table}:2: syllable "A" does not begin with a letter a to z: index 1 is '
                         b"given to no syllable and its characters to none\n" + NO_SYLLABLE))
# A letter that comes back overwrites its earlier syllables from the first slot on; stored
# phrase files rely on the indices this gives, so it stays, and is told.
CASES.append(Case("phrase_dump letter that comes back", "phrase_dump",
                  table=b"[DICTIONARY]\na x\nai y\nb z\nan w\nao v\nau u\n",
                  files={"in": b"\x01\x00\x05" + A + b"\0\0"}, outputs={"out": A + b"\tao\r\n"},
                  stderr=b'{table}:5: syllable "an" (index 4) overwrites "a" (index 1): the lines '
                         b"of letter a came back after another letter, so index 1 is no longer in "
                         b"the table\n"
                         b'{table}:6: syllable "ao" (index 5) overwrites "ai" (index 2): the lines '
                         b"of letter a came back after another letter, so index 2 is no longer in "
                         b"the table\n"
                         b"in: 1 of 1 phrases has a character that the table does not list under "
                         b"its syllable, first " + A + b" under ao in the record at byte 0; were "
                         b"they made with another table?\n"))

# Options stand anywhere among the file names; "-" is standard input or output.
RECORD_A = b"\x01\x00\x01" + A + b"\0\0"
SOURCES = {"phrase_dump": (RECORD_A, A + b"\ta\r\n"),
           "phrase_from_chars": (A + b"\n", RECORD_A),
           "phrase_from_syllables": (A + b"\ta\n", RECORD_A)}
BAD_CODE_PAGE = (b"{program}: --code-page=LATIN1: no double-byte code page known here; name GBK, "
                 b"BIG5, SHIFT_JIS, UHC or JOHAB (or CP936, CP950, CP932, CP949, CP1361)\n")
for program, (source, result) in SOURCES.items():
    def run(name, args, **kwargs):
        kwargs.setdefault("files", {"in": source})
        return Case("%s %s" % (program, name), program, table=TABLE, args=args, **kwargs)
    CASES += [
        # Without double-byte characters in the locale, A would be two characters.
        run("--code-page=GBK under LANG=C", ["--code-page=GBK", "in", "out"], code_page=None,
            outputs={"out": result}),
        run("--code-page with its value apart, after the names", ["in", "out", "--code-page",
                                                                  "cp936"],
            code_page=None, outputs={"out": result}),
        run("--code-page of no double-byte code page", ["--code-page=LATIN1", "in", "out"],
            stderr=BAD_CODE_PAGE + TRY_HELP, status=1, outputs={"out": None}),
        run("--code-page without a value", ["in", "out", "--code-page"],
            stderr=b"{program}: --code-page needs a value, as --code-page=NAME\n" + TRY_HELP,
            status=1, outputs={"out": None}),
        run("--encoding of another name", ["--encoding=latin1", "in", "out"],
            stderr=b"{program}: --encoding=latin1: takes UTF-8 (without it the text is in the "
                   b"code page)\n" + TRY_HELP, status=1, outputs={"out": None}),
    ]
    if program == "phrase_dump":
        # The listing's own CR LF: standard output carries bytes, not text, on Windows too.
        CASES.append(run("writes to standard output", ["in", "-"], stdout=result,
                         windows={"stdout": result}))
    else:
        CASES.append(run("reads standard input", ["-", "out"], files={}, stdin=source,
                         outputs={"out": result}))
        CASES.append(run("refuses standard output for the phrase file", ["in", "-"],
                         stderr=b"(standard output): the phrase file cannot go to standard "
                                b"output, which carries the echo of the lines not compiled: "
                                b"nothing written; name a file for it\n", status=1))
CASES.append(Case("phrase_from_chars takes no --format", "phrase_from_chars", table=TABLE,
                  args=["--format=rime", "in", "out"], files={"in": A + b"\n"},
                  stderr=b"{program}: unknown option --format=rime\n" + TRY_HELP, status=1,
                  outputs={"out": None}))
CASES.append(Case("phrase_dump reads standard input", "phrase_dump", table=TABLE,
                  args=["-", "out"], stdin=RECORD_A, outputs={"out": A + b"\ta\r\n"}))
