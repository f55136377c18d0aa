"""Runs golden cases against the built programs and compares every byte.

A case names a program, the files it starts with, its arguments, and what it must leave behind:
standard output, standard error, exit status, and the bytes of every file it must write (or
None for a file that must not exist). Every case also checks that the table is left as it was.
Placeholders in expected texts: {dir} the case's scratch directory ({windir} as Windows names
it), {program} the program as it was started, {table} the table's path, {beside_program} the
last place searched for the table (POSIX: share/phrasetools beside the program's directory;
Windows: the program's directory), {version} the project's version, and the
code page's words, which differ between POSIX and Windows: {no_lead_setting} the setting that
gives no double-byte characters, {code_page_advice} how to choose one, {code_page_name} the
double-byte code page's name.

Every run starts with HOME in the scratch directory and no XDG_DATA_HOME or XDG_DATA_DIRS, so that
no table of the machine's user is found; on POSIX HANLEX_DIR names the scratch directory's table.

A case with user= runs the program as that user id (OTHER_USER), with every file of the scratch
directory given to it, so that the modes a case sets bind it as they would not bind root; such
cases need root and setpriv, and are skipped with a line saying why where either is missing.

With --windows the programs are the Windows build, run through --emulator (Wine): the table
lies in the Windows system directory of WINEPREFIX (and no table in its syswow64, unless a case
puts one there in system_tables), HANLEX_DIR is not set, the code page follows LANG (zh_CN.UTF-8 gives
code page 936, whose lead bytes are those of GBK), and standard output and standard error are in
text mode, so every expected line end is CR LF. Where Windows differs by design, a case says so
in its windows argument: "skip", or the expectations that replace the POSIX ones.
"""

import argparse
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile

from phrase_files import fill, record

TIME_LIMIT_SECONDS = 60

# Wine's own report of a fault inside the emulator. It has been seen once in about a thousand
# runs, with the program's output whole after it and not again on the same run; a case that meets
# it is run once more, and fails if it meets it again.
EMULATOR_FAULT = b"wine: Unhandled page fault"


def emulator_faulted(platform, stderr):
    return platform.windows and EMULATOR_FAULT in stderr

# The compilers' warnings about what the code page makes of their input, for line n.
NOT_DOUBLE_BYTE = b"in:%d: phrase is not made of double-byte characters: stored as %d byte pairs\n"
NO_DOUBLE_BYTE_CODE_PAGE = (
    b"in:%d: bytes of 0x80 and above, but {no_lead_setting} gives no double-byte characters: "
    b"every byte is taken as a character; {code_page_advice}\n")
# The reason for a line that is UTF-8 where text of the code page is expected.
UTF8_LINE = b"UTF-8, not {code_page_name}: compile UTF-8 text with --encoding=UTF-8"
DIRECTORY = "directory"  # a table value: hanlex.tab is a directory

# The size of the programs' read buffer, a build setting; --block-bytes sets it for the case files.
BLOCK_BYTES = 256 * 1024


def reason(number, text, name=b"in"):
    """A compiler's reason for a line that gives no record."""
    return b"%s:%d: %s\n" % (name, number, text)


def grouped(number):
    return "{:,}".format(number).encode()


def count_line(compiled, echoed, dropped=0, name=b"in", untold=0, from_readings=0):
    """The line that ends a compiler's run that echoed or dropped a line, or compiled one with
    its reading from --readings."""
    line = b"%s: %s of %s lines compiled" % (name, grouped(compiled),
                                             grouped(compiled + echoed + dropped))
    if from_readings:
        line += b", %s of them with their reading from --readings" % grouped(from_readings)
    line += b"; %s echoed" % grouped(echoed)
    if dropped:
        line += b", %s dropped (over 8 characters)" % grouped(dropped)
    if untold:
        line += b"; the reasons of the %s after the first 100 are not told" % grouped(untold)
    return line + b"\n"


def unlisted(character, syllable, where, phrases=1, unlisted_phrases=1):
    """The line that ends a run in which a phrase has a character that the table does not list
    under its syllable; where is "on line 3" or "in the record at byte 7"."""
    text = b"in: %d of %d phrases %s a character that the table does not list under its " \
           b"syllable, first %s under %s %s" % (
               unlisted_phrases, phrases, b"has" if unlisted_phrases == 1 else b"have", character,
               syllable, where)
    return text + (b"; were they made with another table?\n" if 2 * unlisted_phrases > phrases
                   else b"\n")


def records_in(data):
    """How many phrase records the bytes hold, read by their counts."""
    count, at = 0, 0
    while at < len(data):
        at += 4 + 3 * data[at]
        count += 1
    return count


def report(reasons, records, echo, name=b"in"):
    """What a compiler writes on standard error after its warnings: the reason for each line
    that gave no record, (number, text), and the count, taken from the records written and the
    lines echoed; a reason that begins "dropped:" is a dropped line."""
    dropped = sum(1 for _, text in reasons if b"dropped: " in text)
    echoed = echo.count(b"\n")
    if not echoed and not dropped:
        return b""
    told = b"".join(reason(number, text, name) for number, text in reasons[:100])
    return told + count_line(records_in(records), echoed, dropped, name,
                             max(0, len(reasons) - 100))


# The places searched for the table when HANLEX_DIR names none, each (directory, why), as a case
# sees them: HOME is the scratch directory's home, XDG_DATA_HOME and XDG_DATA_DIRS are unset.
POSIX_PLACES = [(b"{dir}/home/.local/share/phrasetools", b"XDG_DATA_HOME unset, so ~/.local/share"),
                (b"/usr/local/share/phrasetools", b"XDG_DATA_DIRS unset, so its default"),
                (b"/usr/share/phrasetools", b"XDG_DATA_DIRS unset, so its default"),
                (b"{beside_program}", b"beside the program")]
WINDOWS_PLACES = [(b"C:\\windows\\system32", b"the system directory"),
                  (b"C:\\windows\\syswow64", b"the 32-bit system directory"),
                  (b"{beside_program}", b"the program's directory")]
HANLEX_DIR_STATES = {
    None: b"HANLEX_DIR is not set, so the usual places are searched.\n",
    "": b"HANLEX_DIR is set but empty, so the usual places are searched.\n",
    "set": b"HANLEX_DIR is set, so no other place is searched.\n",
}


def shell_quoted(path):
    """A path between single quotes, as a POSIX shell takes it with nothing expanded."""
    return b"'" + path.replace(b"'", b"'\\''") + b"'"


def copy_command(directory, windows=False):
    """The command that the message of a missing table gives for a copy into directory."""
    if windows:
        command = b'copy hanlex.tab "' + directory + b'\\"'
        if directory.lower().startswith(b"c:\\windows"):
            command += b"   (in a cmd run as administrator)"
        return command
    return (b"mkdir -p " + shell_quoted(directory) + b" && cp hanlex.tab " +
            shell_quoted(directory + b"/"))


PROGRAM_DIRECTORY = b"the program's directory"


def missing_table(places, hanlex_dir=None, windows=False, advised=None, command=None):
    """The message of a table found in none of places, each (directory, why it is searched).
    hanlex_dir is None when HANLEX_DIR is unset, "" when it is empty, "set" otherwise. advised
    is the place (an index) the message tells how to put a table in, "none" for none; by default
    the program's directory on Windows, where no administrator is needed, otherwise the first
    place. command replaces the copy command. The Windows message has LF line ends here, as the
    cases write every expectation."""
    if advised is None:
        origins = [why for _, why in places]
        advised = (origins.index(PROGRAM_DIRECTORY)
                   if windows and PROGRAM_DIRECTORY in origins else 0)
    if advised == "none":
        advice = b""
    else:
        directory, why = places[advised]
        where = b"in the program's directory" if why == PROGRAM_DIRECTORY else \
            b"where it is looked for first"
        advice = (b"To put the input method's hanlex.tab " + where + b":\n  " +
                  (command or copy_command(directory, windows)) + b"\nor ")
    return (b"init: hanlex.tab not found; searched, in this order:\n" +
            b"".join(b"  %s (%s)\n" % place for place in places) +
            HANLEX_DIR_STATES[hanlex_dir] + advice +
            b"set HANLEX_DIR to the directory that holds it" +
            (b", or unset it to search the usual places" if hanlex_dir == "set" else b"") + b".\n")


def table_help(path, origin, place, count):
    """The Table lines of --help for a table found in place (from 1) of count."""
    return (b"Table:     %s\n           (%s; place %d of %d in the search order)\n"
            % (path, origin, place, count))


def table_help_missing(places):
    """The Table lines of --help when no place holds a table."""
    return (b"Table:     none found; searched, in this order:\n" +
            b"".join(b"           %s (%s)\n" % place for place in places))


def crlf(text):
    return text.replace(b"\n", b"\r\n")


class Case:
    def __init__(self, name, program, args=("in", "out"), table=None, files=None,
                 code_page="GBK", env=None, stdout=b"", stderr=b"", status=0, outputs=None,
                 stdout_file=None, windows=None, links=None, unset=(), modes=None,
                 skip_as_root=False, reasons=None, program_dir=None, system_tables=None,
                 posix=None, stdin=None, user=None, closed=()):
        self.name = name
        self.program = program
        self.args = list(args)
        self.table = table          # bytes of hanlex.tab, or None for no table file
        self.files = files or {}    # name -> bytes, written before the run
        self.code_page = code_page  # character set for the locale, or None for "C"
        self.env = env or {}
        self.stdout = stdout
        self.stderr = stderr
        self.status = status
        self.outputs = outputs or {}  # name -> expected bytes, or None: must not exist
        # A path to send standard output to, such as /dev/full; {dir} is the scratch directory,
        # and a leading ">>" appends to the file as a shell's >> does.
        self.stdout_file = stdout_file
        self.closed = closed  # POSIX: descriptors (0 to 2) closed when the program starts
        self.windows = windows or {}  # "skip", or what replaces the expectations on Windows
        self.links = links or {}  # name -> ("hard" or "symbolic", target), made after the files
        self.unset = list(unset)  # environment variables removed for the run
        self.program_dir = program_dir  # run a copy of the program in this scratch directory
        self.system_tables = system_tables or {}  # Windows: "system32"/"syswow64" -> bytes
        self.posix = posix  # "skip" for a case of Windows alone
        self.stdin = stdin  # bytes for standard input, or None for none
        self.modes = modes or {}  # name -> permission bits, set after the files are made
        self.skip_as_root = skip_as_root  # permissions do not stop root: the case cannot fail
        # A user id to run the program as (OTHER_USER), so that the modes bind it.
        self.user = user
        # A compiler's reasons, (line number, text), told after the warnings in stderr and
        # followed by the count, which the expected records and echo give.
        self.reasons = reasons
        self.warnings = stderr
        if reasons is not None:
            self.stderr = stderr + report(reasons, self.outputs.get("out") or b"", stdout)

    def for_windows(self):
        """The case as the Windows build must pass it, or None when it cannot run there."""
        if self.windows == "skip":
            return None
        case = Case(self.name, self.program, self.args, self.table, self.files, self.code_page,
                    self.env, self.stdout.replace(b"\n", b"\r\n"),
                    self.stderr.replace(b"\n", b"\r\n"), self.status, self.outputs,
                    self.stdout_file, links=self.links, unset=self.unset, modes=self.modes,
                    skip_as_root=self.skip_as_root, program_dir=self.program_dir,
                    system_tables=self.system_tables, stdin=self.stdin, user=self.user,
                    closed=self.closed)
        for key, value in self.windows.items():
            setattr(case, key, value)
        return case


def cannot_open(program, role, name, reason):
    """The message of a program for a file of its own that cannot be opened."""
    return b"%s: cannot open the %s %s: %s\n" % (program.encode(), role, name, reason)


NO_SUCH_FILE = b"No such file or directory"
PERMISSION_DENIED = b"Permission denied"
IS_A_DIRECTORY = b"Is a directory"


def file_failure_cases(program, table, source):
    """The cases every program meets alike: its input or output cannot be opened (each told with
    the file's role, name and the system's reason), the output is on a full disk. source is an
    input the program would convert."""

    def failure(name, args, role, file_name, reason, files=None, **kwargs):
        files = dict({"in": source, "out": b"kept"}, **(files or {}))
        return Case("%s %s" % (program, name), program, table=table, args=args, files=files,
                    stderr=cannot_open(program, role, file_name, reason), status=1, **kwargs)

    return [
        failure("input cannot be opened", ("missing", "out"), b"input", b"missing", NO_SUCH_FILE,
                outputs={"out": b"kept"}),
        failure("input is unreadable", ("in", "out"), b"input", b"in", PERMISSION_DENIED,
                modes={"in": 0o000}, outputs={"out": b"kept"}, skip_as_root=True,
                windows="skip"),
        failure("output cannot be opened", ("in", "nowhere/out"), b"output", b"nowhere/out",
                NO_SUCH_FILE),
        failure("output is a directory", ("in", "dir"), b"output", b"dir", IS_A_DIRECTORY,
                files={"dir": None}),
        failure("output in a read-only directory", ("in", "ro/out"), b"output", b"ro/out",
                PERMISSION_DENIED, files={"ro": None}, modes={"ro": 0o555},
                outputs={"ro/out": None}, skip_as_root=True, windows="skip"),
        # Not even root may make a file there.
        failure("output in a directory of the system's own", ("in", "/sys/out"), b"output",
                b"/sys/out", PERMISSION_DENIED, windows="skip"),
        Case(program + " output on a full disk", program, table=table, args=("in", "/dev/full"),
             files={"in": source}, stderr=b"/dev/full: write error: No space left on device\n",
             status=1, windows="skip"),
    ]


PHRASE_FILE = b"in: is a phrase file, not %s: nothing written (input and output swapped?)\n"
UTF8_INPUT = (b"in: is UTF-8, but phrases are stored in {code_page_name}: nothing written; "
              b"give --encoding=UTF-8 to compile it{iconv_advice}\n")
UTF8_INPUT_NO_DOUBLE_BYTE = (
    b"in: is UTF-8, and LANG=zh_CN.UTF-8 gives no double-byte characters: nothing written; give "
    b"--encoding=UTF-8 and the phrase file's code page, as --code-page=GBK\n")
UTF16_INPUT = (b'in: is UTF-16 (what Windows calls "Unicode"), not text in {code_page_name}: '
               b"nothing written; save it as UTF-8 and give --encoding=UTF-8\n")
BYTE_ORDER_MARK = b"\xef\xbb\xbf"
# 飓风季 in GBK, which is also well-formed UTF-8 of two sequences of three bytes, and a table of
# its syllables: feng 1, ji 2, ju 3.
JU, FENG, JI = b"\xec\xab", b"\xb7\xe7", b"\xbc\xbe"
JU_FENG_JI_TABLE = b"[DICTIONARY]\nfeng " + FENG + b"\nji " + JI + b"\nju " + JU + b"\n"


def input_kind_cases(program, table, expected):
    """A phrase file (the names swapped) or UTF-8 text given as the input is refused before the
    output is touched: one line naming the input, exit status 1, and an existing output left as
    it was. expected names what the input should be."""
    phrase = b"\xb0\xa1"
    utf8 = "北京\n银行\n".encode()
    windows_gbk = {"stderr": UTF8_INPUT.replace(b"\n", b"\r\n")}
    refused = [
        ("a phrase file of one record", record(phrase, [1]), PHRASE_FILE % expected, "GBK", {}),
        ("a phrase file of many records", record(phrase * 8, [1] * 8, b"\x12\x34") +
         record(phrase, [300]) * 3, PHRASE_FILE % expected, "GBK", {}),
        ("UTF-8", utf8, UTF8_INPUT, "GBK", {}),
        ("UTF-8 with a byte-order mark", BYTE_ORDER_MARK + "你好\n".encode(), UTF8_INPUT, "GBK",
         {}),
        ("a byte-order mark before GBK", BYTE_ORDER_MARK + phrase + b"\n", UTF8_INPUT, "GBK", {}),
        # Three bytes a character: a phrase of one is of an odd number of bytes.
        ("UTF-8 phrases of one character", "你\n".encode(), UTF8_INPUT, "GBK", {}),
        # Windows has no locale: its ANSI code page stays the double-byte one.
        ("UTF-8 under a UTF-8 locale", utf8, UTF8_INPUT_NO_DOUBLE_BYTE, "UTF-8", windows_gbk),
        ("UTF-8 with a byte-order mark under a UTF-8 locale", BYTE_ORDER_MARK + b"a\n",
         UTF8_INPUT_NO_DOUBLE_BYTE, "UTF-8", windows_gbk),
        # Windows Notepad's "Unicode", with its mark and without.
        ("UTF-16", b"\xff\xfe" + "你好\r\n".encode("utf-16-le"), UTF16_INPUT, "GBK", {}),
        ("UTF-16 without its mark", "北京\tbei jing\n银行\n".encode("utf-16-le"), UTF16_INPUT,
         "GBK", {}),
    ]
    cases = [Case("%s refuses %s as its input" % (program, name), program, table=table,
                  files={"in": data, "out": b"kept"}, code_page=code_page, stderr=message,
                  status=1, outputs={"in": data, "out": b"kept"}, windows=windows)
             for name, data, message, code_page, windows in refused]
    cases.append(Case("%s refuses a phrase file before creating the output" % program, program,
                      table=table, files={"in": record(phrase, [1])},
                      stderr=PHRASE_FILE % expected, status=1, outputs={"out": None}))
    return cases


def after_a_compiled_line(cases, first_line, first_record, line_end=b"\n"):
    """The lines of the simple cases once more, all in one input after a line that compiles.

    Once a line has compiled, the compilers take the lines of the common kind straight off their
    buffer and leave every other line to the line-by-line path; each line here must come out as
    it did alone, with its reason at its new line number. The cases taken are those of the same
    program and table with one input of whole lines and no warnings; first_line (which compiles
    into first_record) also pads the end, so that every line is seen whole with room to spare.
    A NUL anywhere would send the whole input the line-by-line way, and a control-Z would end
    it. With line_end CR LF, every line ends so, which reads as LF: inputs that hold a CR of
    their own are left out."""
    model = cases[0]
    taken = [case for case in cases
             if case.program == model.program and case.table is model.table
             and case.args == ["in", "out"] and case.code_page == "GBK" and case.status == 0
             and not case.warnings and case.stdout_file is None and not case.env
             and set(case.files) == {"in"} and set(case.outputs) == {"out"}
             and case.files["in"].endswith(b"\n") and b"\x1a" not in case.files["in"]
             and b"\0" not in case.files["in"]
             and (line_end == b"\n" or b"\r" not in case.files["in"])]
    padding = 8
    source = first_line + b"".join(c.files["in"] for c in taken) + first_line * padding
    reasons, lines = [], first_line.count(b"\n")
    for case in taken:
        reasons += [(lines + number, text) for number, text in case.reasons or []]
        lines += case.files["in"].count(b"\n")
    return Case("%s the simple cases' lines after a compiled line, %s (%d cases)"
                % (model.program, "LF" if line_end == b"\n" else "CR LF", len(taken)),
                model.program, table=model.table,
                files={"in": source.replace(b"\n", line_end)},
                outputs={"out": first_record + b"".join(c.outputs["out"] for c in taken) +
                         first_record * padding},
                stdout=b"".join(c.stdout for c in taken), reasons=reasons)


LONG_LINE_ENDS = {b"\r\n": "CR LF", b"\r\r\n": "CR CR LF", b"\r\r\r\n": "CR CR CR LF"}


def long_lines(tail, line_end):
    """Lines of x's ending in tail and line_end, of exactly 999, 1000 and 1998 bytes counted with
    their line end and without it. They are read in pieces of at most 999 bytes, the last of
    which is what is left of tail and the CRs before the LF."""
    return [b"x" * (length - len(tail) - (len(line_end) if with_end else 0)) + tail + line_end
            for length in (999, 1000, 1998) for with_end in (True, False)]


def piece(at, text):
    """A reason for the piece from byte at of a line over 999 bytes."""
    return b"the piece from byte %d of a line over 999 bytes: %s" % (at, text)


def text_pieces(data):
    """The pieces in which the compilers read a text input without NUL and control-Z, each with
    its line number and the byte where it begins (0 for a line read whole): a CR before an LF
    is dropped, and each line is cut into pieces of at most 999 bytes, its LF in the last."""
    pieces = []
    lines = data.replace(b"\r\n", b"\n").split(b"\n")
    for i, line in enumerate(lines):
        line += b"\n" if i + 1 < len(lines) else b""
        whole = len(line) < 999 or (len(line) == 999 and line.endswith(b"\n"))
        pieces += [(i + 1, 0 if whole else at + 1, line[at:at + 999])
                   for at in range(0, len(line), 999)]
    return pieces


def pieces_case(name, program, table, data, known, reason_of):
    """A case whose records, echo and reasons follow piece by piece: a piece that is a key of
    known (without its LF) gives that record; phrase_from_chars drops a piece of more than 8
    byte pairs; any other piece is echoed. reason_of gives the reason for a piece, whose bytes
    before it in its line it is told, so that it can name a byte's place in the line."""
    records, echo, reasons = [], [], []
    for number, at, piece_bytes in text_pieces(data):
        text = piece_bytes[:-1] if piece_bytes.endswith(b"\n") else piece_bytes
        if text in known and (program != "phrase_from_chars" or len(piece_bytes) // 2 <= 8):
            records.append(known[text])
            continue
        why = reason_of(piece_bytes, max(at - 1, 0))
        reasons.append((number, piece(at, why) if at else why))
        if program != "phrase_from_chars" or len(piece_bytes) // 2 <= 8:
            echo.append(text + b"\n")
    return Case(name, program, table=table, files={"in": data},
                outputs={"out": b"".join(records)}, stdout=b"".join(echo), reasons=reasons)


def read_starts(data, block, beyond):
    """File offsets where the programs' reads of the text data begin, up to the first beyond the
    offset given: each read takes a block, less the CR held back from the read before it (bytes
    past the end of data count as no CR)."""
    starts = [0]
    while starts[-1] <= beyond:
        start = starts[-1]
        held = start > 0 and data[start - 1:start] == b"\r"
        starts.append(start + block - held)
    return starts


def place_at_read_start(data, line, offset, fillers, block):
    """data, then line with its byte offset at the start of a read; fillers, two lines without
    CR whose lengths have no common divisor, fill the bytes between."""
    short, long = sorted(fillers, key=len)
    least_gap = len(long) * (len(short) - 1)
    start = next(s for s in read_starts(data, block, len(data) + offset + least_gap)
                 if s - offset - len(data) >= least_gap)
    shorts, longs = fill(start - offset - len(data), len(short), len(long))
    return data + short * shorts + long * longs + line


def straddling_offsets(line, tail, line_end):
    """Where a read's start cuts a long line that matters: amid its x's, before its tail and amid
    the tail's first character, before each CR and before the LF."""
    tail_at = len(line) - len(line_end) - len(tail)
    return [500, tail_at, tail_at + 1] + list(range(len(line) - len(line_end), len(line)))


def long_line_cases(program, table, compiled, tail, fillers, known, reason_of):
    """Lines of 999 bytes and more whose last piece ends in CRs before the LF: after a compiled
    line, and cut by the start of a read at each place that matters (read_starts). compiled,
    tail and fillers are lines, known maps each that compiles (without LF) to its record, and
    reason_of gives the reason for any other piece."""
    cases = []
    for line_end, label in LONG_LINE_ENDS.items():
        lines = long_lines(tail, line_end)
        data = b"".join(compiled + line for line in lines) + compiled
        cases.append(pieces_case("%s lines of 999 bytes and more ending in %s, after a compiled "
                                 "line" % (program, label), program, table, data, known,
                                 reason_of))
        data = b""
        for line in lines:
            for offset in straddling_offsets(line, tail, line_end):
                data = place_at_read_start(data, line, offset, fillers, BLOCK_BYTES)
        cases.append(pieces_case("%s lines of 999 bytes and more ending in %s, across the start "
                                 "of a read" % (program, label), program, table, data + compiled,
                                 known, reason_of))
    return cases


COMPILER_OUTPUT_CLASH = (b"exists and is not a phrase file: nothing written (input and output "
                         b"swapped?); name another output, or remove it first")
DUMP_OUTPUT_CLASH = (b"is a phrase file: nothing written (input and output swapped?); name "
                     b"another output, or remove it first")


def compiler_stream_cases(program, table, source, result):
    """A compiler's echo goes to standard output: that may not be a file that the run reads or
    writes. A standard stream closed by the caller is no place for the output either. And an
    existing output is replaced only when it walks as records, not merely for a first byte that a
    record's count could be."""
    if program == "phrase_dump":
        return []
    echoed = source + b"\n"  # an empty line: echoed, with its reason on standard error
    # Wine gives a standard stream inherited from a POSIX file descriptor no file information,
    # so those cases cannot be checked under it; Windows itself has it for a redirected stream.
    return [
        Case(program + " refuses standard output appended to its input", program, table=table,
             files={"in": echoed}, stdout_file=">>{dir}/in",
             stderr=b"(standard output): is the input file; nothing written\n", status=1,
             outputs={"in": echoed, "out": None}, windows="skip"),
        Case(program + " refuses standard output that is its output", program, table=table,
             files={"in": echoed, "out": b""}, stdout_file=">>{dir}/out",
             stderr=b"(standard output): is the output file, where the echo would go; nothing "
                    b"written\n", status=1, outputs={"in": echoed, "out": b""}, windows="skip"),
        Case(program + " with standard input and error closed writes only records", program,
             table=table, files={"in": echoed}, closed=(0, 2), stdout=b"\n",
             outputs={"in": echoed, "out": result}, windows="skip"),
        Case(program + " refuses an output that begins with a count but holds no records",
             program, table=table, files={"in": source, "out": b"\x03 my document\n"},
             stderr=b"out: " + COMPILER_OUTPUT_CLASH + b"\n", status=1,
             outputs={"in": source, "out": b"\x03 my document\n"}),
    ]


def file_safety_cases(program, table, source, result):
    """No command line may destroy a file: an output that is the input or the table, under any
    name, is refused before anything is written, and so is a directory as input. source is an
    input the program converts into result; every case checks the bytes of each file after."""

    def refused(name, output, what, **kwargs):
        message = b"%s: is the %s; nothing written\n" % (output.encode(), what)
        files = dict({"in": source}, **kwargs.pop("files", {}))
        return Case("%s refuses %s" % (program, name), program, table=table, files=files,
                    args=("in", output), stderr=message, status=1,
                    outputs={"in": source}, **kwargs)

    def converts(name, args, **kwargs):
        files = dict({"in": source}, **kwargs.pop("files", {}))
        return Case("%s %s" % (program, name), program, table=table, files=files, args=args,
                    **kwargs)

    # A compiler replaces only a phrase file; the dump never one (input and output swapped).
    phrase_file = record(b"\xb0\xa1", [1])
    listing = b"\xb0\xa1\ta\r\n"
    if program == "phrase_dump":
        own_kind, other_kind, kind_refusal = listing, phrase_file, DUMP_OUTPUT_CLASH
    else:
        own_kind, other_kind, kind_refusal = phrase_file, listing, COMPILER_OUTPUT_CLASH
    windows_table = "C:\\windows\\system32\\hanlex.tab"
    return compiler_stream_cases(program, table, source, result) + [
        refused("the input's own name", "in", b"input file"),
        refused("another spelling of the input", "./in", b"input file"),
        refused("a path through another directory", "sub/../in", b"input file",
                files={"sub": None}),
        refused("a hard link to the input", "out", b"input file", links={"out": ("hard", "in")},
                windows="skip"),
        refused("a symbolic link to the input", "out", b"input file",
                links={"out": ("symbolic", "in")}, windows="skip"),
        refused("the table", "table/hanlex.tab", b"syllable table",
                windows={"args": ["in", windows_table],
                         "stderr": windows_table.encode() +
                         b": is the syllable table; nothing written\r\n"}),
        # Windows names are the same file whatever their letter case; POSIX names are not.
        converts("writes another letter case of the input's name", ("in", "IN"),
                 outputs={"in": source, "IN": result},
                 windows={"stderr": b"IN: is the input file; nothing written\r\n", "status": 1,
                          "outputs": {"in": source}}),
        converts("writes an output that does not exist yet", ("in", "out"),
                 outputs={"in": source, "out": result}),
        converts("replaces an existing output of its kind", ("in", "out"),
                 files={"out": own_kind}, outputs={"in": source, "out": result}),
        converts("replaces an empty output", ("in", "out"), files={"out": b""},
                 outputs={"in": source, "out": result}),
        Case("%s refuses to replace an output of another kind" % program, program, table=table,
             files={"in": source, "out": other_kind}, stderr=b"out: " + kind_refusal + b"\n",
             status=1, outputs={"in": source, "out": other_kind}),
        converts("writes to /dev/null", ("in", "/dev/null"), outputs={"in": source},
                 windows={"args": ["in", "NUL"]}),
        converts("reads and writes /dev/null", ("/dev/null", "/dev/null"), windows="skip"),
        Case(program + " input is a directory", program, table=table, args=("dir", "out"),
             files={"dir": None, "out": b"kept"},
             stderr=cannot_open(program, b"input", b"dir", IS_A_DIRECTORY), status=1,
             outputs={"out": b"kept"}),
    ]


def load_module(path):
    module_spec = importlib.util.spec_from_file_location(os.path.basename(path)[:-3], path)
    module = importlib.util.module_from_spec(module_spec)
    sys.path.insert(0, os.path.dirname(path))
    module_spec.loader.exec_module(module)
    return module


def load_cases(path):
    return load_module(path).CASES


def expand(text, values):
    for key, value in values.items():
        text = text.replace(b"{" + key.encode() + b"}", value.encode())
    return text


class Platform:
    """Where the table goes and how the programs are named and started."""

    def __init__(self, bin_dir, emulator, windows_system_dir, version=""):
        self.bin_dir = bin_dir
        self.version = version
        self.emulator = emulator
        self.windows = windows_system_dir is not None
        self.windows_system_dir = windows_system_dir

    def program(self, name, bin_dir=None):
        return os.path.join(bin_dir or self.bin_dir, name + (".exe" if self.windows else ""))

    def shown_path(self, path):
        """A path as the programs see it: Wine's drive Z: is the root."""
        return "Z:" + path.replace("/", "\\") if self.windows else path

    def beside_program(self, bin_dir):
        """The last place searched for the table, for programs in bin_dir."""
        if self.windows:
            return self.shown_path(bin_dir)
        return os.path.join(os.path.dirname(bin_dir), "share", "phrasetools")

    def table_path(self, scratch):
        if self.windows:
            return os.path.join(self.windows_system_dir, "hanlex.tab")
        return os.path.join(scratch, "table", "hanlex.tab")

    def table_env(self, scratch):
        """What points the programs at the table of table_path."""
        return {} if self.windows else {"HANLEX_DIR": os.path.join(scratch, "table")}

    def system_table_path(self, name):
        """Windows: hanlex.tab in the prefix's system32 or syswow64."""
        return os.path.join(os.path.dirname(self.windows_system_dir), name, "hanlex.tab")

    def shown_table(self, scratch):
        return "C:\\windows\\system32\\hanlex.tab" if self.windows else self.table_path(scratch)

    def code_page_words(self):
        if self.windows:
            return {"no_lead_setting": "ANSI code page 1252",
                    "code_page_advice": "name the code page with --code-page (936, say), or choose "
                                        "a double-byte one as the language for non-Unicode "
                                        "programs, such as Chinese (Simplified), code page 936",
                    "code_page_name": "CP936", "iconv_advice": ""}
        return {"no_lead_setting": "LANG=C",
                "code_page_advice": "name the code page with --code-page (GBK, say), or choose a "
                                    "double-byte one in the locale, for example LC_ALL=zh_CN.GBK",
                "code_page_name": "GBK",
                "iconv_advice": " (or convert it with iconv -f UTF-8 -t GBK)"}

    def locale(self, code_page):
        if self.windows:
            # Wine's ANSI code page follows the locale's territory: zh_TW gives 950 (Big5).
            if not code_page:
                return "C"
            return "zh_TW.UTF-8" if code_page.upper().startswith("BIG5") else "zh_CN.UTF-8"
        return "zh_CN." + code_page if code_page else "C"


# The user id that cases run as when a permission must bind the program as it would not bind root
# (65534, nobody on Debian). setpriv (util-linux) switches to it.
OTHER_USER = 65534


def as_user(user):
    return ["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups", "--"]


def user_missing(user):
    """Why a program cannot be run as user here, or None when it can."""
    if not hasattr(os, "geteuid"):
        return "no user ids on this system"
    if os.geteuid() != 0:
        return "only root can run a program as another user"
    if shutil.which("setpriv") is None:
        return "setpriv (util-linux) is not installed"
    scratch = tempfile.mkdtemp(prefix="phrasetools_")
    try:
        os.chown(scratch, user, user)
        reached = subprocess.run(as_user(user) + ["test", "-w", scratch],
                                 stdin=subprocess.DEVNULL).returncode == 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if not reached:
        return "it cannot reach a scratch directory in %s" % tempfile.gettempdir()
    return None


def give_to_user(scratch, user):
    """Every file of the scratch directory belongs to user, whom its modes then bind."""
    os.chown(scratch, user, user)
    for top, directories, files in os.walk(scratch):
        for name in directories + files:
            os.chown(os.path.join(top, name), user, user, follow_symlinks=False)


def place_table(path, table):
    if os.path.isdir(path):
        os.rmdir(path)
    elif os.path.exists(path):
        os.remove(path)
    if table == DIRECTORY:
        os.mkdir(path)
    elif table is not None:
        with open(path, "wb") as f:
            f.write(table)


def run_case(case, platform):
    scratch = tempfile.mkdtemp(prefix="phrasetools_")
    try:
        os.mkdir(os.path.join(scratch, "table"))
        os.mkdir(os.path.join(scratch, "home"))
        if platform.windows:
            place_table(platform.system_table_path("syswow64"), None)
        place_table(platform.table_path(scratch), case.table)
        for name, data in case.system_tables.items():
            place_table(platform.system_table_path(name), data)
        for name, data in case.files.items():
            path = os.path.join(scratch, name)
            if data is None:
                os.makedirs(path, exist_ok=True)
                continue
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        bin_dir = platform.bin_dir
        if case.program_dir:
            bin_dir = os.path.join(scratch, case.program_dir)
            os.makedirs(bin_dir, exist_ok=True)
            shutil.copy(platform.program(case.program), bin_dir)
        for name, (kind, target) in case.links.items():
            if kind == "hard":
                os.link(os.path.join(scratch, target), os.path.join(scratch, name))
            else:
                os.symlink(target, os.path.join(scratch, name))
        if case.user is not None:
            give_to_user(scratch, case.user)
        for name, mode in case.modes.items():
            os.chmod(os.path.join(scratch, name), mode)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("LC_") and k not in ("HANLEX_DIR", "XDG_DATA_HOME",
                                                        "XDG_DATA_DIRS")}
        env.update(platform.table_env(scratch))
        env["HOME"] = os.path.join(scratch, "home")
        env["LANG"] = platform.locale(case.code_page)
        env.update({k: v.replace("{dir}", scratch).replace("{windir}", platform.shown_path(scratch))
                    for k, v in case.env.items()})
        for name in case.unset:
            env.pop(name, None)
        command = platform.emulator + [platform.program(case.program, bin_dir)] + case.args
        if case.user is not None:
            command = as_user(case.user) + command
        stdout_target = subprocess.PIPE
        if case.stdout_file:
            path = case.stdout_file.replace("{dir}", scratch)
            appended = path.startswith(">>")
            stdout_target = open(path[2:] if appended else path, "ab" if appended else "wb")

        def close_descriptors():
            for descriptor in case.closed:
                os.close(descriptor)
        try:
            result = subprocess.run(command, cwd=scratch, env=env, stdout=stdout_target,
                                    stderr=subprocess.PIPE, input=case.stdin,
                                    stdin=subprocess.DEVNULL if case.stdin is None else None,
                                    preexec_fn=close_descriptors if case.closed else None,
                                    timeout=TIME_LIMIT_SECONDS)
        except subprocess.TimeoutExpired:
            return ["did not finish within %d seconds" % TIME_LIMIT_SECONDS]
        finally:
            if case.stdout_file:
                stdout_target.close()
        values = dict(platform.code_page_words(), dir=scratch,
                      windir=platform.shown_path(scratch),
                      program=platform.shown_path(platform.program(case.program, bin_dir)),
                      table=platform.shown_table(scratch),
                      beside_program=platform.beside_program(bin_dir), version=platform.version)
        if emulator_faulted(platform, result.stderr):
            return [EMULATOR_FAULT.decode() + ": " + result.stderr.decode(errors="replace")]
        faults = []
        if result.returncode != case.status:
            faults.append("exit status %r, expected %r" % (result.returncode, case.status))
        if not case.stdout_file and result.stdout != expand(case.stdout, values):
            faults.append("standard output %r, expected %r"
                          % (result.stdout, expand(case.stdout, values)))
        if result.stderr != expand(case.stderr, values):
            faults.append("standard error %r, expected %r"
                          % (result.stderr, expand(case.stderr, values)))
        if isinstance(case.table, bytes):
            with open(platform.table_path(scratch), "rb") as f:
                if f.read() != case.table:
                    faults.append("the table was changed")
        for name, expected in case.outputs.items():
            path = os.path.join(scratch, name)
            if expected is None:
                if os.path.exists(path):
                    faults.append("%s exists, expected none" % name)
                continue
            if not os.path.isfile(path):
                faults.append("%s missing" % name)
                continue
            os.chmod(path, 0o600)
            with open(path, "rb") as f:
                actual = f.read()
            if actual != expected:
                faults.append("%s holds %r, expected %r" % (name, actual, expected))
        return faults
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
        if platform.windows:
            for name in ("system32", "syswow64"):
                place_table(platform.system_table_path(name), None)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bin", required=True, help="directory of the built programs")
    parser.add_argument("--emulator", default="", help="command that runs the programs")
    parser.add_argument("--windows", metavar="SYSTEM_DIR",
                        help="the programs are the Windows build; SYSTEM_DIR is where the "
                             "emulator keeps C:\\windows\\system32")
    parser.add_argument("--project-version", default="", help="the version the programs show")
    parser.add_argument("--block-bytes", type=int, default=BLOCK_BYTES,
                        help="the size of the programs' read buffer, as the build set it")
    parser.add_argument("cases", nargs="+", help="case files, each defining CASES")
    options = parser.parse_args()
    # The case files import this file as the module golden: that is where they read it.
    import golden
    golden.BLOCK_BYTES = options.block_bytes
    emulator = options.emulator.split() if options.emulator else []
    platform = Platform(os.path.abspath(options.bin), emulator, options.windows,
                        options.project_version)
    if options.windows:
        os.makedirs(options.windows, exist_ok=True)
    passed = failed = skipped = 0
    users_missing = {}
    for path in options.cases:
        for case in load_cases(path):
            if options.windows:
                case = case.for_windows()
            if case is None or (not options.windows and case.posix == "skip") or (
                    case.skip_as_root and hasattr(os, "geteuid") and os.geteuid() == 0):
                skipped += 1
                continue
            if case.user is not None:
                if case.user not in users_missing:
                    users_missing[case.user] = user_missing(case.user)
                if users_missing[case.user]:
                    print("SKIP %s: cannot run as user %d: %s" % (case.name, case.user,
                                                                  users_missing[case.user]))
                    skipped += 1
                    continue
            faults = run_case(case, platform)
            if faults and faults[0].startswith(EMULATOR_FAULT.decode()):
                print("RETRY %s: the emulator faulted: %s" % (case.name, faults[0]))
                faults = run_case(case, platform)
            if faults:
                failed += 1
                print("FAIL %s" % case.name)
                for fault in faults:
                    print("    " + fault)
            else:
                passed += 1
    print("%d passed, %d failed, %d skipped" % (passed, failed, skipped))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
