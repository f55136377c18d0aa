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
LOOKS_LIKE_UTF8 = (b"in:%d: looks like UTF-8, not {code_page_name}: convert the file with "
                   b"iconv -f UTF-8 -t {code_page_name}\n")
DIRECTORY = "directory"  # a table value: hanlex.tab is a directory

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


def missing_table(places, hanlex_dir=None, windows=False):
    """The message of a table found in none of places, each (directory, why it is searched).
    hanlex_dir is None when HANLEX_DIR is unset, "" when it is empty, "set" otherwise. The
    Windows message has LF line ends here, as the cases write every expectation."""
    first = places[0][0]
    if windows:
        command = b'copy hanlex.tab "' + first + b'\\"'
        if first.lower().startswith(b"c:\\windows"):
            command += b"   (in a cmd run as administrator)"
    else:
        command = b'mkdir -p "' + first + b'" && cp hanlex.tab "' + first + b'/"'
    return (b"init: hanlex.tab not found; searched, in this order:\n" +
            b"".join(b"  %s (%s)\n" % place for place in places) +
            HANLEX_DIR_STATES[hanlex_dir] +
            b"To put the input method's hanlex.tab where it is looked for first:\n  " + command +
            b"\nor set HANLEX_DIR to the directory that holds it" +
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
                 stdout_file=None, windows=None, links=None, unset=(), program_dir=None,
                 system_tables=None, posix=None):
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
        self.stdout_file = stdout_file  # a path to send standard output to, such as /dev/full
        self.windows = windows or {}  # "skip", or what replaces the expectations on Windows
        self.links = links or {}  # name -> ("hard" or "symbolic", target), made after the files
        self.unset = list(unset)  # environment variables removed for the run
        self.program_dir = program_dir  # run a copy of the program in this scratch directory
        self.system_tables = system_tables or {}  # Windows: "system32"/"syswow64" -> bytes
        self.posix = posix  # "skip" for a case of Windows alone

    def for_windows(self):
        """The case as the Windows build must pass it, or None when it cannot run there."""
        if self.windows == "skip":
            return None
        case = Case(self.name, self.program, self.args, self.table, self.files, self.code_page,
                    self.env, self.stdout.replace(b"\n", b"\r\n"),
                    self.stderr.replace(b"\n", b"\r\n"), self.status, self.outputs,
                    self.stdout_file, links=self.links, unset=self.unset,
                    program_dir=self.program_dir, system_tables=self.system_tables)
        for key, value in self.windows.items():
            setattr(case, key, value)
        return case


def file_failure_cases(program, table, source, cannot_open):
    """The cases every program meets alike: its input or output cannot be opened, the output is
    on a full disk. cannot_open is the program's message for a file it
    cannot open, with %s for the file's name; source is an input it would convert."""

    def message(name):
        return cannot_open.replace(b"%s", name)

    return [
        Case(program + " input cannot be opened", program, table=table, files={"out": b"kept"},
             stderr=message(b"in"), status=1, outputs={"out": b"kept"}),
        Case(program + " output cannot be opened", program, table=table,
             args=("in", "nowhere/out"), files={"in": source}, stderr=message(b"nowhere/out"),
             status=1),
        Case(program + " output on a full disk", program, table=table, args=("in", "/dev/full"),
             files={"in": source}, stderr=b"/dev/full: write error: No space left on device\n",
             status=1, windows="skip"),
    ]


def after_a_compiled_line(cases, first_line, first_record, line_end=b"\n"):
    """The lines of the simple cases once more, all in one input after a line that compiles.

    Once a line has compiled, the compilers take the lines of the common kind straight off their
    buffer and leave every other line to the line-by-line path; each line here must come out as
    it did alone. The cases taken are those of the same program and table with one input of
    whole lines and nothing on standard error; first_line (which compiles into first_record)
    also pads the end, so that every line is seen whole with room to spare. A NUL anywhere would
    send the whole input the line-by-line way, and a control-Z would end it. With line_end CR LF,
    every line ends so, which reads as LF: inputs that hold a CR of their own are left out."""
    model = cases[0]
    taken = [case for case in cases
             if case.program == model.program and case.table is model.table
             and case.args == ["in", "out"] and case.code_page == "GBK" and case.status == 0
             and not case.stderr and case.stdout_file is None and not case.env
             and set(case.files) == {"in"} and set(case.outputs) == {"out"}
             and case.files["in"].endswith(b"\n") and b"\x1a" not in case.files["in"]
             and b"\0" not in case.files["in"]
             and (line_end == b"\n" or b"\r" not in case.files["in"])]
    padding = 8
    source = first_line + b"".join(c.files["in"] for c in taken) + first_line * padding
    return Case("%s the simple cases' lines after a compiled line, %s (%d cases)"
                % (model.program, "LF" if line_end == b"\n" else "CR LF", len(taken)),
                model.program, table=model.table,
                files={"in": source.replace(b"\n", line_end)},
                outputs={"out": first_record + b"".join(c.outputs["out"] for c in taken) +
                         first_record * padding},
                stdout=b"".join(c.stdout for c in taken))


def file_safety_cases(program, table, source, result, cannot_open):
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

    windows_table = "C:\\windows\\system32\\hanlex.tab"
    return [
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
        converts("replaces an existing output", ("in", "out"), files={"out": b"old"},
                 outputs={"in": source, "out": result}),
        converts("writes to /dev/null", ("in", "/dev/null"), outputs={"in": source},
                 windows={"args": ["in", "NUL"]}),
        converts("reads and writes /dev/null", ("/dev/null", "/dev/null"), windows="skip"),
        Case(program + " input is a directory", program, table=table, args=("dir", "out"),
             files={"dir": None, "out": b"kept"},
             stderr=cannot_open.replace(b"%s", b"dir"), status=1, outputs={"out": b"kept"}),
    ]


def load_cases(path):
    module_spec = importlib.util.spec_from_file_location(os.path.basename(path)[:-3], path)
    module = importlib.util.module_from_spec(module_spec)
    sys.path.insert(0, os.path.dirname(path))
    module_spec.loader.exec_module(module)
    return module.CASES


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
                    "code_page_advice": "choose a double-byte one as the language for non-Unicode "
                                        "programs, such as Chinese (Simplified), code page 936",
                    "code_page_name": "CP936"}
        return {"no_lead_setting": "LANG=C",
                "code_page_advice": "choose a double-byte one in the locale, for example "
                                    "LC_ALL=zh_CN.GBK",
                "code_page_name": "GBK"}

    def locale(self, code_page):
        if self.windows:
            return "zh_CN.UTF-8" if code_page else "C"
        return "zh_CN." + code_page if code_page else "C"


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
        stdout_target = open(case.stdout_file, "wb") if case.stdout_file else subprocess.PIPE
        try:
            result = subprocess.run(command, cwd=scratch, env=env, stdout=stdout_target,
                                    stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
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
    parser.add_argument("cases", nargs="+", help="case files, each defining CASES")
    options = parser.parse_args()
    emulator = options.emulator.split() if options.emulator else []
    platform = Platform(os.path.abspath(options.bin), emulator, options.windows,
                        options.project_version)
    if options.windows:
        os.makedirs(options.windows, exist_ok=True)
    passed = failed = skipped = 0
    for path in options.cases:
        for case in load_cases(path):
            if options.windows:
                case = case.for_windows()
            if case is None or (not options.windows and case.posix == "skip"):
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
