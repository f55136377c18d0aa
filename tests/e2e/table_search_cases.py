"""Where the programs find hanlex.tab: each place of the search, the first that holds a table
wins, and a search that finds none names every place it looked in.

Every case runs a copy of phrase_dump in {dir}/bin, so that the place beside the program is
{dir}/share/phrasetools (on Windows the program's own directory, {dir}/bin), and lists one record
of syllable index 1: the table of each place names that syllable after its place, so the listing
tells which table was loaded.
"""

import os

from golden import (POSIX_PLACES, WINDOWS_PLACES, Case, missing_table, table_help,
                    table_help_missing)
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

# More directories than the search takes: the message says how many were left out, and --help
# stays within 25 lines.
MANY = ["{dir}/m%02d" % i for i in range(20)]
MANY_PLACES = [(d.encode() + b"/phrasetools", b"XDG_DATA_DIRS") for d in MANY]
CASES += [
    Case("search: more directories than are searched", "phrase_dump",
         env={"XDG_DATA_HOME": "{dir}/data", "XDG_DATA_DIRS": ":".join(MANY)},
         unset=["HANLEX_DIR"], program_dir="bin", files={"in": RECORD}, status=1,
         stderr=missing_table([place("data_home")] + MANY_PLACES[:15]).replace(
             b"HANLEX_DIR is not",
             b"  and 6 more directories, not searched (at most 16 are)\nHANLEX_DIR is not"),
         windows="skip"),
    Case("search: --help with more places than it shows", "phrase_dump", args=["--help"],
         env={"XDG_DATA_HOME": "{dir}/data", "XDG_DATA_DIRS": ":".join(MANY)},
         unset=["HANLEX_DIR"], program_dir="bin", windows="skip",
         stdout=help_text("phrase_dump", table_help_missing([place("data_home")] +
                                                            MANY_PLACES[:8]) +
                          b"           and 13 more, which a run without a table lists\n",
                          CODE_PAGE)),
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
