"""Where the programs find hanlex.tab: each place of the search, the first that holds a table
wins, and a search that finds none names every place it looked in.

Every case runs a copy of phrase_dump in {dir}/bin, so that the place beside the program is
{dir}/share/phrasetools (on Windows the program's own directory, {dir}/bin), and lists one record
of syllable index 1: the table of each place names that syllable after its place, so the listing
tells which table was loaded.
"""

import os

from golden import (OTHER_USER, POSIX_PLACES, WINDOWS_PLACES, Case, crlf, missing_table,
                    table_help, table_help_missing)
from start_up_cases import help_text

A = b"\xb0\xa1"
RECORD = b"\x01\x00\x01" + A + b"\0\0"
CODE_PAGE = b"GBK, with double-byte characters (LANG=zh_CN.GBK)"


def table(syllable):
    return b"[DICTIONARY]\n" + syllable + b" " + A + b"\n"


# Each place: the directory below {dir} that holds its table, the table's syllable, and the
# directory and the reason the programs show for it. XDG_DATA_DIRS, when set, names dirs_a and
# dirs_b, with an empty and a relative entry between them, which are passed over.
PLACES = {
    "hanlex": ("hanlex", b"hanlex", b"{dir}/hanlex", b"HANLEX_DIR"),
    "data_home": ("data/phrasetools", b"datah", b"{dir}/data/phrasetools", b"XDG_DATA_HOME"),
    "home": ("home/.local/share/phrasetools", b"home", b"{dir}/home/.local/share/phrasetools",
             b"XDG_DATA_HOME unset, so ~/.local/share"),
    "dirs_a": ("a/phrasetools", b"dirsa", b"{dir}/a/phrasetools", b"XDG_DATA_DIRS"),
    "dirs_b": ("b/phrasetools", b"dirsb", b"{dir}/b/phrasetools", b"XDG_DATA_DIRS"),
    "beside": ("share/phrasetools", b"beside", b"{dir}/share/phrasetools", b"beside the program"),
}
SET = {"HANLEX_DIR": "{dir}/hanlex", "XDG_DATA_HOME": "{dir}/data",
       "XDG_DATA_DIRS": "{dir}/a::relative:{dir}/b/"}
DEFAULT_DIRS = [(b"/usr/local/share/phrasetools", b"XDG_DATA_DIRS unset, so its default"),
                (b"/usr/share/phrasetools", b"XDG_DATA_DIRS unset, so its default")]
# The default data directories are the machine's own: cases that search them expect no table there.
MACHINE_TABLE = any(os.path.exists(d + "/hanlex.tab") for d, _ in
                    ((p.decode(), w) for p, w in DEFAULT_DIRS))


def place(name, origin=None):
    return (PLACES[name][2], origin or PLACES[name][3])


def search_case(name, settings, tables, found, places=None, hanlex_dir=None):
    """settings: each of HANLEX_DIR, XDG_DATA_HOME and XDG_DATA_DIRS "set" (to SET), "" or
    another value, or absent (unset). tables: the places that hold a table. found: the place
    whose table is loaded, or None, when places lists where the message says it looked."""
    env = {variable: SET[variable] if value == "set" else value
           for variable, value in settings.items()}
    unset = [variable for variable in SET if variable not in settings]
    files = {"in": RECORD}
    files.update({PLACES[t][0] + "/hanlex.tab": table(PLACES[t][1]) for t in tables})
    if found is None:
        return Case("search: " + name, "phrase_dump", env=env, unset=unset, files=files,
                    program_dir="bin", stderr=missing_table(places, hanlex_dir), status=1,
                    outputs={"out": None}, windows="skip")
    return Case("search: " + name, "phrase_dump", env=env, unset=unset, files=files,
                program_dir="bin", outputs={"out": A + b"\t" + PLACES[found][1] + b"\r\n"},
                windows="skip")


EVERYWHERE = list(PLACES)
CASES = [
    # HANLEX_DIR set: only there.
    search_case("HANLEX_DIR set wins over every other place", {"HANLEX_DIR": "set"}, EVERYWHERE,
                "hanlex"),
    search_case("HANLEX_DIR set and empty of a table: no other place", dict(SET),
                [p for p in EVERYWHERE if p != "hanlex"], None, [place("hanlex")], "set"),
    # HANLEX_DIR unset or empty: the XDG places in their order, then beside the program.
    search_case("HANLEX_DIR empty is passed over", {"HANLEX_DIR": "", "XDG_DATA_HOME": "set"},
                EVERYWHERE, "data_home"),
    search_case("XDG_DATA_HOME comes first", {"XDG_DATA_HOME": "set", "XDG_DATA_DIRS": "set"},
                EVERYWHERE, "data_home"),
    search_case("XDG_DATA_HOME unset: ~/.local/share", {"XDG_DATA_DIRS": "set"}, EVERYWHERE,
                "home"),
    search_case("XDG_DATA_HOME empty: ~/.local/share", {"XDG_DATA_HOME": ""}, EVERYWHERE,
                "home"),
    search_case("XDG_DATA_HOME relative: ~/.local/share", {"XDG_DATA_HOME": "data"}, EVERYWHERE,
                "home"),
    search_case("XDG_DATA_DIRS in its order", {"XDG_DATA_DIRS": "set"},
                ["dirs_a", "dirs_b", "beside"], "dirs_a"),
    search_case("XDG_DATA_DIRS past an empty and a relative entry", {"XDG_DATA_DIRS": "set"},
                ["dirs_b", "beside"], "dirs_b"),
    search_case("beside the program last", {"XDG_DATA_HOME": "set", "XDG_DATA_DIRS": "set"},
                ["beside"], "beside"),
    # None at all: every place, a line each, and how to put a table in the first.
    search_case("none with every variable set but HANLEX_DIR",
                {"XDG_DATA_HOME": "set", "XDG_DATA_DIRS": "set"}, [], None,
                [place("data_home"), place("dirs_a"), place("dirs_b"), place("beside")]),
    search_case("none with HANLEX_DIR and XDG_DATA_HOME empty",
                {"HANLEX_DIR": "", "XDG_DATA_HOME": "", "XDG_DATA_DIRS": "set"}, ["hanlex"],
                None, [place("home", b"XDG_DATA_HOME empty, so ~/.local/share"), place("dirs_a"),
                       place("dirs_b"), place("beside")], ""),
    search_case("none, and a directory named twice is searched once",
                {"XDG_DATA_HOME": "{dir}/a", "XDG_DATA_DIRS": "{dir}/a:{dir}/a/"}, [], None,
                [(b"{dir}/a/phrasetools", b"XDG_DATA_HOME"), place("beside")]),
    # A table that is there but cannot be read stops the search: a later one would give other
    # syllable indices.
    Case("search: a table that cannot be read is not passed over", "phrase_dump",
         env={"XDG_DATA_DIRS": SET["XDG_DATA_DIRS"]}, unset=["HANLEX_DIR"], program_dir="bin",
         files={"in": RECORD, PLACES["dirs_a"][0] + "/hanlex.tab": None,
                PLACES["dirs_b"][0] + "/hanlex.tab": table(b"dirsb")},
         stderr=b"init: cannot read the table {dir}/a/phrasetools/hanlex.tab: Is a directory\n",
         status=1, outputs={"out": None}, windows="skip"),
]

# No HOME: there is no place of the user's own.
CASES.append(Case("search: no HOME and no XDG_DATA_HOME", "phrase_dump",
                  env={"XDG_DATA_DIRS": SET["XDG_DATA_DIRS"]}, unset=["HANLEX_DIR", "HOME"],
                  program_dir="bin", files={"in": RECORD},
                  stderr=missing_table([place("dirs_a"), place("dirs_b"), place("beside")]),
                  status=1, windows="skip"))

# Every directory is searched, however many a system names (Nix and Flatpak name a dozen and
# more in XDG_DATA_DIRS): the place beside the program too, last. --help shows the first few and
# stays within 25 lines.
MANY = ["{dir}/m%02d" % i for i in range(20)]
MANY_PLACES = [(d.encode() + b"/phrasetools", b"XDG_DATA_DIRS") for d in MANY]
LONG_LIST = ["{dir}/n%03d" % i for i in range(300)]
CASES += [
    search_case("beside the program after 15 directories of XDG_DATA_DIRS",
                {"XDG_DATA_HOME": "set", "XDG_DATA_DIRS": ":".join(MANY[:15])}, ["beside"],
                "beside"),
    Case("search: the last of 300 directories of XDG_DATA_DIRS", "phrase_dump",
         env={"XDG_DATA_DIRS": ":".join(LONG_LIST)}, unset=["HANLEX_DIR"], program_dir="bin",
         files={"in": RECORD, "n299/phrasetools/hanlex.tab": table(b"last")},
         outputs={"out": A + b"\tlast\r\n"}, windows="skip"),
    # Directories named again, far apart, are searched and named once.
    Case("search: none among many directories, every one named", "phrase_dump",
         env={"XDG_DATA_HOME": "{dir}/data",
              "XDG_DATA_DIRS": ":".join(MANY + [MANY[0], "{dir}/data", MANY[19] + "/"])},
         unset=["HANLEX_DIR"], program_dir="bin", files={"in": RECORD}, status=1,
         stderr=missing_table([place("data_home")] + MANY_PLACES + [place("beside")]),
         outputs={"out": None}, windows="skip"),
    Case("search: --help with more places than it shows", "phrase_dump", args=["--help"],
         env={"XDG_DATA_HOME": "{dir}/data", "XDG_DATA_DIRS": ":".join(MANY)},
         unset=["HANLEX_DIR"], program_dir="bin", windows="skip",
         stdout=help_text("phrase_dump", table_help_missing([place("data_home")] +
                                                            MANY_PLACES[:8]) +
                          b"           and 13 more, which a run without a table lists\n",
                          CODE_PAGE)),
]

# A place that the user running the program may not enter (HOME of mode 700 and another user's,
# say) cannot tell whether it holds a table: it is passed over, and said so, in case the user
# keeps a table there. A table that is there but cannot be read still ends the search. These
# cases run as another user than root, whom permissions do not stop. HOME is {dir}/home, and
# XDG_DATA_DIRS names {dir}/a, whose table the run finds after the user's place.
HOME_PLACE = place("home")
CLOSED = b"; Permission denied, not searched"
CLOSED_HOME = (HOME_PLACE[0], HOME_PLACE[1] + CLOSED)
PASSED_OVER = (b"%s (%s): any table there is passed over for {dir}/a/phrasetools/hanlex.tab\n"
               % CLOSED_HOME)


def other_user_case(name, home_mode, stderr=b"", found=None, tables=("home", "dirs_a"),
                    **kwargs):
    files = {"in": RECORD}
    files.update({PLACES[t][0] + "/hanlex.tab": table(PLACES[t][1]) for t in tables})
    modes = {"home": home_mode}
    modes.update(kwargs.pop("modes", {}))
    if found is not None:
        kwargs.setdefault("outputs", {"out": A + b"\t" + PLACES[found][1] + b"\r\n"})
    return Case("search as another user: " + name, "phrase_dump", user=OTHER_USER,
                env={"XDG_DATA_DIRS": "{dir}/a"}, unset=["HANLEX_DIR", "XDG_DATA_HOME"],
                program_dir="bin", files=files, modes=modes, stderr=stderr,
                windows="skip", **kwargs)


CASES += [
    # What the user's home lets others do: nothing, read its names without entering it, or
    # enter it without reading its names, which is enough to open a table by its name.
    other_user_case("a home that cannot be entered is passed over, and told", 0o000,
                    PASSED_OVER, "dirs_a"),
    other_user_case("a home that can be read but not entered is passed over", 0o600,
                    PASSED_OVER, "dirs_a"),
    other_user_case("a home that can be entered but not read is searched", 0o111, b"", "home"),
    other_user_case("a table that cannot be read ends the search", 0o700,
                    b"init: cannot read the table {dir}/home/.local/share/phrasetools/hanlex.tab: "
                    b"Permission denied\n", status=1, outputs={"out": None},
                    modes={PLACES["home"][0] + "/hanlex.tab": 0o000}),
    other_user_case("none found, a home that cannot be entered named as such", 0o000,
                    missing_table([CLOSED_HOME, place("dirs_a"), place("beside")], advised=1),
                    status=1, outputs={"out": None}, tables=["home"]),
    other_user_case("--help names the place passed over", 0o000, args=["--help"],
                    stdout=help_text("phrase_dump",
                                     table_help(b"{dir}/a/phrasetools/hanlex.tab",
                                                b"XDG_DATA_DIRS", 2, 3) +
                                     b"           passed over: %s (%s)\n" % CLOSED_HOME,
                                     CODE_PAGE)),
    other_user_case("--help names a place that cannot be entered among those searched", 0o000,
                    args=["--help"], tables=["home"],
                    stdout=help_text("phrase_dump",
                                     table_help_missing([CLOSED_HOME, place("dirs_a"),
                                                         place("beside")]), CODE_PAGE)),
]

# Many places passed over: a run tells every one, --help the first seven and how many more.
CLOSED_DIRS = ["c%d" % i for i in range(9)]
CLOSED_PLACES = [CLOSED_HOME] + [(b"{dir}/%s/phrasetools" % d.encode(), b"XDG_DATA_DIRS" + CLOSED)
                                 for d in CLOSED_DIRS]


def many_closed_case(name, **kwargs):
    return Case("search as another user: " + name, "phrase_dump", user=OTHER_USER,
                env={"XDG_DATA_DIRS": ":".join("{dir}/" + d for d in CLOSED_DIRS + ["a"])},
                unset=["HANLEX_DIR", "XDG_DATA_HOME"], program_dir="bin",
                files=dict({"in": RECORD, PLACES["dirs_a"][0] + "/hanlex.tab": table(b"dirsa")},
                           **{d: None for d in CLOSED_DIRS}),
                modes=dict({"home": 0o000}, **{d: 0o000 for d in CLOSED_DIRS}),
                windows="skip", **kwargs)


CASES += [
    many_closed_case("every place passed over is told",
                     stderr=b"".join(b"%s (%s): any table there is passed over for "
                                     b"{dir}/a/phrasetools/hanlex.tab\n" % p
                                     for p in CLOSED_PLACES),
                     outputs={"out": A + b"\tdirsa\r\n"}),
    many_closed_case("--help with more places passed over than it shows", args=["--help"],
                     stdout=help_text("phrase_dump",
                                      table_help(b"{dir}/a/phrasetools/hanlex.tab",
                                                 b"XDG_DATA_DIRS", 11, 12) +
                                      b"".join(b"           passed over: %s (%s)\n" % p
                                               for p in CLOSED_PLACES[:7]) +
                                      b"           and 3 more places passed over\n",
                                      CODE_PAGE)),
]

# HANLEX_DIR names the directory that holds hanlex.tab: naming the table itself, or any other
# file, is told as such, with the directory to name when the file is its hanlex.tab.
NAMES_A_FILE = (b"init: HANLEX_DIR names the file %s, not a directory: set it to the directory "
                b"that holds hanlex.tab%s\n")


def named_file_case(name, hanlex_dir, windows_dir, shown, directory):
    files = {"in": RECORD, "hanlex/hanlex.tab": table(b"hanlex"), "notes.txt": b"notes\n"}
    message = NAMES_A_FILE % (shown, b", " + directory if directory else b"")
    windows_shown = shown.replace(b"{dir}/", b"{windir}\\").replace(b"/", b"\\")
    windows_directory = directory.replace(b"{dir}/", b"{windir}\\") if directory else b""
    return Case("search: HANLEX_DIR names " + name, "phrase_dump",
                env={"HANLEX_DIR": hanlex_dir}, files=files, stderr=message, status=1,
                outputs={"out": None},
                windows={"env": {"HANLEX_DIR": windows_dir},
                         "stderr": crlf(NAMES_A_FILE % (
                             windows_shown,
                             b", " + windows_directory if windows_directory else b""))})


CASES += [
    named_file_case("the table itself", "{dir}/hanlex/hanlex.tab",
                    "{windir}\\hanlex\\hanlex.tab", b"{dir}/hanlex/hanlex.tab", b"{dir}/hanlex"),
    named_file_case("the table, with a slash after it", "{dir}/hanlex/hanlex.tab/",
                    "{windir}\\hanlex\\hanlex.tab\\", b"{dir}/hanlex/hanlex.tab",
                    b"{dir}/hanlex"),
    named_file_case("another file", "{dir}/notes.txt", "{windir}\\notes.txt",
                    b"{dir}/notes.txt", None),
    Case("search: --help with HANLEX_DIR naming a file", "phrase_dump", args=["--help"],
         env={"HANLEX_DIR": "{dir}/notes.txt"}, files={"notes.txt": b"notes\n"},
         stdout=help_text("phrase_dump",
                          table_help_missing([(b"{dir}/notes.txt",
                                               b"HANLEX_DIR; a file, not a directory")]),
                          CODE_PAGE),
         windows="skip"),
]

# The advice is pasted into a shell as it stands: nothing in a directory's name may expand there.
ODD_HOME = "{dir}/it's $(touch made) `touch made` $HOME"
CASES += [
    Case("search: the advice expands nothing of HOME", "phrase_dump",
         env={"HOME": ODD_HOME, "XDG_DATA_DIRS": "{dir}/a"}, unset=["HANLEX_DIR"],
         program_dir="bin", files={"in": RECORD}, status=1, outputs={"out": None},
         stderr=missing_table(
             [(ODD_HOME.encode() + b"/.local/share/phrasetools", HOME_PLACE[1]), place("dirs_a"),
              place("beside")],
             command=b"mkdir -p '{dir}/it'\\''s $(touch made) `touch made` $HOME/.local/share/"
                     b"phrasetools' && cp hanlex.tab '{dir}/it'\\''s $(touch made) `touch made` "
                     b"$HOME/.local/share/phrasetools/'"),
         windows="skip"),
    # A directory that begins with "-" would be taken for an option.
    Case("search: the advice for a directory beginning with -", "phrase_dump",
         env={"HANLEX_DIR": "-tables"}, files={"in": RECORD}, status=1, outputs={"out": None},
         stderr=missing_table([(b"-tables", b"HANLEX_DIR")], "set",
                              command=b"mkdir -p './-tables' && cp hanlex.tab './-tables/'"),
         windows="skip"),
    # cmd expands %NAME% even between double quotes: a directory with a % is named for a copy
    # by hand.
    Case("search on Windows: the advice for a directory with a %", "phrase_dump",
         files={"in": RECORD}, program_dir="bin%OS%", status=1, outputs={"out": None},
         stderr=missing_table(WINDOWS_PLACES, windows=True,
                              command=b"copy hanlex.tab there in Explorer (cmd would expand the "
                                      b"% in the directory's name): {beside_program}"),
         posix="skip"),
]

# --help names the table a run would load and its place, or every place it looked in.
CASES += [
    Case("search: --help names the table found and its place", "phrase_dump", args=["--help"],
         env={"XDG_DATA_HOME": "{dir}/data", "XDG_DATA_DIRS": SET["XDG_DATA_DIRS"]},
         unset=["HANLEX_DIR"], program_dir="bin",
         files={PLACES["dirs_b"][0] + "/hanlex.tab": table(b"dirsb"),
                PLACES["beside"][0] + "/hanlex.tab": table(b"beside")},
         stdout=help_text("phrase_dump",
                          table_help(b"{dir}/b/phrasetools/hanlex.tab", b"XDG_DATA_DIRS", 3, 4),
                          CODE_PAGE),
         windows="skip"),
]

# The machine's own data directories, searched when XDG_DATA_DIRS is unset or empty.
if not MACHINE_TABLE:
    CASES += [
        search_case("XDG_DATA_DIRS unset: its default, then beside the program", {},
                    ["beside"], "beside"),
        search_case("XDG_DATA_DIRS empty: its default", {"XDG_DATA_DIRS": ""}, ["beside"],
                    "beside"),
        search_case("none with every variable unset", {}, [], None, POSIX_PLACES),
        search_case("none with XDG_DATA_DIRS empty", {"XDG_DATA_DIRS": ""}, [], None,
                    [POSIX_PLACES[0]] + [(d, b"XDG_DATA_DIRS empty, so its default")
                                         for d, _ in DEFAULT_DIRS] + [POSIX_PLACES[3]]),
    ]

# Windows: HANLEX_DIR, the system directory, the other system directory (syswow64 for a 64-bit
# program), the program's own directory, none. The message goes to standard error: no message
# box holds up a program started from a script.
WINDOWS_SYLLABLES = {"hanlex": b"hanlex", "system32": b"sys", "syswow64": b"wow", "bin": b"beside"}


def windows_case(name, tables, found, env=None):
    files = {"in": RECORD}
    files.update({d + "/hanlex.tab": table(WINDOWS_SYLLABLES[d]) for d in ("hanlex", "bin")
                  if d in tables})
    system = {d: table(WINDOWS_SYLLABLES[d]) for d in ("system32", "syswow64") if d in tables}
    expected = ({"stderr": missing_table(WINDOWS_PLACES, windows=True), "status": 1,
                 "outputs": {"out": None}} if found is None else
                {"outputs": {"out": A + b"\t" + WINDOWS_SYLLABLES[found] + b"\r\n"}})
    return Case("search on Windows: " + name, "phrase_dump", env=env or {}, files=files,
                system_tables=system, program_dir="bin", posix="skip", **expected)


CASES += [
    windows_case("HANLEX_DIR wins", ["hanlex", "system32", "syswow64", "bin"], "hanlex",
                 {"HANLEX_DIR": "{windir}\\hanlex"}),
    windows_case("HANLEX_DIR empty is passed over", ["system32", "bin"], "system32",
                 {"HANLEX_DIR": ""}),
    windows_case("the system directory first", ["system32", "syswow64", "bin"], "system32"),
    windows_case("then the other system directory", ["syswow64", "bin"], "syswow64"),
    windows_case("the program's directory last", ["bin"], "bin"),
    windows_case("none", [], None),
]
