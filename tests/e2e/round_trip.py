"""Round trips through the three programs on a generated table and phrase lists.

A listing compiled by phrase_from_syllables, dumped by phrase_dump and compiled again gives the
same phrase file byte for byte; so does a phrase list compiled by phrase_from_chars, dumped, and
compiled by phrase_from_syllables, also from a table with lines whose syllables cannot be stored.
Every double-byte character of each code page goes to UTF-8 and back to its very bytes, and the
listing in UTF-8 is the same on every system (its digest is kept here).
"""

import argparse
import hashlib
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from golden import Platform, emulator_faulted  # noqa: E402
from phrase_files import dictionary, fill, numbered_syllables, record  # noqa: E402

ENTRIES = numbered_syllables(511)  # every index a record can hold
LISTED_ENTRIES = ENTRIES[:420]  # every index that has a character list


def run_program(options, scratch, program, *args):
    """Runs the program on the arguments; answers its result, whatever its status."""
    env = dict(os.environ, LANG=options.platform.locale("GBK"))
    env.pop("HANLEX_DIR", None)
    env.update(options.platform.table_env(scratch))
    env.pop("LC_ALL", None)
    env.pop("LC_CTYPE", None)
    command = options.emulator + [options.platform.program(program)] + list(args)
    result = subprocess.run(command, cwd=scratch, env=env, capture_output=True, timeout=60)
    if emulator_faulted(options.platform, result.stderr):
        print("retry %s: the emulator faulted: %r" % (program, result.stderr))
        result = subprocess.run(command, cwd=scratch, env=env, capture_output=True, timeout=60)
    return result


def run(options, scratch, program, source, target, warnings_allowed=False, report=b""):
    """Runs the program and answers its echo; standard error must be report (the reasons and
    count of what it echoed), with any line end, unless warnings are allowed."""
    result = run_program(options, scratch, program, source, target)
    report_seen = result.stderr.replace(b"\r\n", b"\n")
    if result.returncode != 0 or (report_seen != report and not warnings_allowed):
        raise SystemExit("%s failed (%d): %r" % (program, result.returncode, result.stderr))
    return result.stdout


def read(scratch, name):
    with open(os.path.join(scratch, name), "rb") as f:
        return f.read()


def write(scratch, name, data):
    with open(os.path.join(scratch, name), "wb") as f:
        f.write(data)


def phrases(rng, count, entries):
    """count phrases of 1 to 8 of the entries."""
    return [[rng.choice(entries) for _ in range(rng.randint(1, 8))] for _ in range(count)]


def write_table(options, scratch, entries):
    with open(options.platform.table_path(scratch), "wb") as f:
        f.write(dictionary(entries))


def syllables_round_trip(options, scratch, rng):
    write_table(options, scratch, ENTRIES)
    lines = []
    for phrase in phrases(rng, 2000, ENTRIES):
        text = b"".join(characters for _, characters in phrase)
        lines.append(text + b"\t" + b" ".join(syllable for syllable, _ in phrase) + b"\n")
    lines.insert(7, b"rejected line\n")
    write(scratch, "listing.txt", b"".join(lines))
    echo = run(options, scratch, "phrase_from_syllables", "listing.txt", "first.bin",
               report=b"listing.txt:8: 4 characters but 1 syllable\n"
                      b"listing.txt: 2,000 of 2,001 lines compiled; 1 echoed\n")
    assert echo.replace(b"\r\n", b"\n") == b"rejected line\n", echo[:200]
    run(options, scratch, "phrase_dump", "first.bin", "dumped.txt")
    expected = b"".join(line.replace(b"\n", b"\r\n") for line in lines if line[0] != ord("r"))
    assert read(scratch, "dumped.txt") == expected, "the listing differs"
    run(options, scratch, "phrase_from_syllables", "dumped.txt", "second.bin")
    assert read(scratch, "first.bin") == read(scratch, "second.bin"), "phrase files differ"
    assert len(read(scratch, "first.bin")) > 0


def characters_round_trip(options, scratch, rng):
    write_table(options, scratch, LISTED_ENTRIES)
    lines = [b"".join(characters for _, characters in phrase) + b"\n"
             for phrase in phrases(rng, 2000, LISTED_ENTRIES)]
    write(scratch, "phrases.txt", b"".join(lines))
    echo = run(options, scratch, "phrase_from_chars", "phrases.txt", "first.bin")
    assert echo == b"", echo[:200]
    run(options, scratch, "phrase_dump", "first.bin", "dumped.txt")
    run(options, scratch, "phrase_from_syllables", "dumped.txt", "second.bin")
    first = read(scratch, "first.bin")
    assert len(first) > 0 and first == read(scratch, "second.bin"), "phrase files differ"


def unstorable_round_trip(options, scratch, rng):
    """The three programs agree on a table: the characters of a syllable that cannot be stored
    (not a letter, too long, a full row) find no syllable, so every record phrase_from_chars
    writes can be dumped and compiled back."""
    entries = numbered_syllables(300)
    unstorable = [(b"Qa", b"\xd0\xa1"), (b"abcdefgh", b"\xd0\xa2"), (b"a41", b"\xd0\xa3")]
    table = entries[:41] + unstorable + entries[41:]
    write_table(options, scratch, table)
    lines = []
    for phrase in phrases(rng, 2000, table):
        lines.append(b"".join(characters for _, characters in phrase) + b"\n")
    write(scratch, "phrases.txt", b"".join(lines))
    echo = run(options, scratch, "phrase_from_chars", "phrases.txt", "first.bin", True)
    lost = set(characters for _, characters in unstorable)
    expected_echo = [line for line in lines
                     if any(line[i:i + 2] in lost for i in range(0, len(line) - 1, 2))]
    assert echo.replace(b"\r\n", b"\n") == b"".join(expected_echo), echo[:200]
    run(options, scratch, "phrase_dump", "first.bin", "dumped.txt", True)
    run(options, scratch, "phrase_from_syllables", "dumped.txt", "second.bin", True)
    first = read(scratch, "first.bin")
    assert len(first) > 0 and first == read(scratch, "second.bin"), "phrase files differ"


def dump_block_edges(options, scratch, rng):
    """phrase_dump reads records straight from its buffer while they lie whole in it: a record
    of 8 characters begins at each of the 28 distances before a block's end, so that every record
    cut by the block's end is met, and every line must come out as it went in."""
    write_table(options, scratch, ENTRIES)
    block = options.block_bytes
    data, lines = [], []
    size = 0

    def add(count):
        nonlocal size
        indices = [rng.randrange(len(ENTRIES)) + 1 for _ in range(count)]
        text = b"".join(ENTRIES[i - 1][1] for i in indices)
        data.append(record(text, indices))
        lines.append(text + b"\t" + b" ".join(ENTRIES[i - 1][0] for i in indices) + b"\r\n")
        size += len(data[-1])

    for distance in range(1, 29):
        ones, twos = fill(block * distance - distance - size, 7, 10)  # records of 7 and 10 bytes
        for count in [1] * ones + [2] * twos:
            add(count)
        add(8)
        assert size == block * distance - distance + 28
    write(scratch, "edges.bin", b"".join(data))
    run(options, scratch, "phrase_dump", "edges.bin", "edges.txt")
    assert read(scratch, "edges.txt") == b"".join(lines), "the listing differs"


def compiler_block_edges(options, scratch, rng):
    """The compilers take lines of the common kind straight from their buffer while they lie
    whole in it, as they stand in the file: the longest such line, ending in LF or in CR LF,
    begins at each distance before a block's end up to its own length and beyond, amid shorter
    lines that fill the blocks, and every record must come out as from any other line."""
    write_table(options, scratch, LISTED_ENTRIES)
    block = options.block_bytes
    three_letters = [i for i, (syllable, _) in enumerate(LISTED_ENTRIES) if len(syllable) == 3]

    def line(program, indices, line_end):
        text = b"".join(LISTED_ENTRIES[i][1] for i in indices)
        if program == "phrase_from_chars":
            return text + line_end
        return text + b"\t" + b" ".join(LISTED_ENTRIES[i][0] for i in indices) + line_end

    def phrase_record(indices):
        return record(b"".join(LISTED_ENTRIES[i][1] for i in indices), [i + 1 for i in indices])

    for program in ("phrase_from_chars", "phrase_from_syllables"):
        for line_end in (b"\n", b"\r\n"):
            # Fillers one byte apart: a line of one character with an LF and with CR LF.
            fillers = [line(program, [0], b"\n"), line(program, [0], b"\r\n")]
            longest_length = len(line(program, three_letters[:8], line_end))
            lines, records, size = [], [], 0
            for distance in range(1, longest_length + 4):
                gap = block * distance - distance - size
                shorts, longs = fill(gap, len(fillers[0]), len(fillers[1]))
                longest = [rng.choice(three_letters) for _ in range(8)]
                lines += [fillers[0] * shorts, fillers[1] * longs,
                          line(program, longest, line_end)]
                records += [phrase_record([0]) * (shorts + longs), phrase_record(longest)]
                size += gap + len(lines[-1])
            write(scratch, "edges.txt", b"".join(lines))
            echo = run(options, scratch, program, "edges.txt", "edges.bin")
            assert echo == b"", echo[:200]
            assert read(scratch, "edges.bin") == b"".join(records), \
                "%s, %r: records differ" % (program, line_end)


# Per code page: its name for --code-page, how many of its pairs are characters, and the SHA-256
# of its every character listed in UTF-8 (one a line, as below), which every system must write.
CODE_PAGES = [
    ("GBK", 23940,
     "a3162204ac95dd2db7f3e1255457b79e4fb21d225a72bf67507cdb4776bb35ee"),
    ("BIG5", 19710,
     "f170852f82288fd7bacadaa52108a638cea5d19593713c1204fde2a5eb35b44c"),
    ("SHIFT_JIS", 9206,
     "9f6defb25a4a5a346dd3042d5585705bd440ed61dcceb9aae44955428d28d022"),
    ("UHC", 17236,
     "63ea2098d88a9b8d65cfcdcd6cb55f069157541786ab5995b80a556111429426"),
    ("JOHAB", 17252,
     "0091087419c4a07c6f4effc92f4bf695d40406186844b34d47aab22701a223da"),
]


def code_page_walk(options, scratch, rng):
    """Every pair of a lead byte 0x80 to 0xFF and a second byte 0x30 to 0xFF, one a record,
    listed in UTF-8: the pairs that are characters of the code page are listed, the others told
    and left out; compiled back, the listed ones are the very records they were."""
    write_table(options, scratch, [(b"a", b"\xb0\xa1")])
    pairs = [bytes([lead, trail]) for lead in range(0x80, 0x100) for trail in range(0x30, 0x100)]
    write(scratch, "pairs.bin", b"".join(record(pair, [1]) for pair in pairs))
    for name, characters, digest in CODE_PAGES:
        listed = run_program(options, scratch, "phrase_dump", "--code-page=" + name,
                             "--encoding=UTF-8", "pairs.bin", "pairs.txt")
        assert listed.returncode == 1, (name, listed.stderr[-300:])
        text = read(scratch, "pairs.txt")
        lines = text.split(b"\r\n")[:-1]
        assert len(lines) == characters, (name, len(lines), listed.stderr[:300])
        found = hashlib.sha256(text).hexdigest()
        assert found == digest, "%s: the listing in UTF-8 is %s, expected %s" % (name, found, digest)
        # Each character is one code point, and no two share one.
        code_points = [line.split(b"\t")[0].decode("utf-8") for line in lines]
        assert all(len(c) == 1 for c in code_points) and len(set(code_points)) == characters
        back = run_program(options, scratch, "phrase_from_syllables", "--code-page=" + name,
                           "--encoding=UTF-8", "pairs.txt", "back.bin")
        assert back.returncode == 0 and back.stdout == b"", (name, back.stderr[-300:])
        returned = read(scratch, "back.bin")
        kept = [returned[at + 3:at + 5] for at in range(0, len(returned), 7)]
        assert returned == b"".join(record(pair, [1]) for pair in kept), name
        assert len(kept) == characters and set(kept) <= set(pairs), name
        assert kept == sorted(kept), name  # in the order of the phrase file
        print("  %s: %d characters to UTF-8 and back" % (name, characters))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--windows", metavar="SYSTEM_DIR")
    parser.add_argument("--block-bytes", type=int, default=256 * 1024,
                        help="the size of the programs' read buffer, as the build set it")
    options = parser.parse_args()
    options.emulator = options.emulator.split() if options.emulator else []
    options.platform = Platform(os.path.abspath(options.bin), options.emulator, options.windows)
    scratch = tempfile.mkdtemp(prefix="phrasetools_round_trip_")
    try:
        os.mkdir(os.path.join(scratch, "table"))
        rng = random.Random(20261211)
        for trip in (syllables_round_trip, characters_round_trip, unstorable_round_trip,
                     dump_block_edges, compiler_block_edges, code_page_walk):
            trip(options, scratch, rng)
            print("passed: " + trip.__name__)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
