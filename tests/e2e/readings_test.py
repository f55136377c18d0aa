"""phrase_from_chars --readings on real dictionaries, against a table made from libime's sc.dict.

  readings_test.py BIN_DIR libime   the phrases of 2 to 8 characters of sc.dict compiled with
                                    sc.dict itself as the readings: as the GBK listing of what
                                    GBK holds of it, as libime's own dump and as a listing in
                                    UTF-8, which must give the same phrase file. Every phrase
                                    that the listing reads one way is compiled, record for record
                                    as phrase_from_syllables compiles the dictionary, but where
                                    the table reads it alone and otherwise, which the run counts;
                                    the rest is echoed with its reason. README's recipe runs as it
                                    is written. Files of other kinds are refused.
  readings_test.py BIN_DIR rime     the same phrases read by dictionaries made apart from
                                    libime's: Rime's luna_pinyin (traditional characters, turned
                                    into simplified ones by opencc) and pinyin_simp, as Debian
                                    installs them; the counts, the echo grouped by reason, and
                                    no stored reading that the table does not list.

Expectations are worked out here from the files themselves (the table's lists, the dictionary's
lines), not taken from the programs. Skipped (exit 77) when libime-bin and libime-data (and for
rime: rime-data-luna-pinyin, rime-data-pinyin-simp, opencc) are not installed. Nothing derived
from the dictionaries is kept: they are LGPL data, and the project is MIT.
"""

import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile

from libime_test import readme_block

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LIBIME_DICTIONARY = "/usr/share/libime/sc.dict"
RIME_DATA = "/usr/share/rime-data"
RIME_DICTIONARIES = {"luna_pinyin": "luna_pinyin.dict.yaml", "pinyin_simp": "pinyin_simp.dict.yaml"}
ENV = dict(os.environ, LC_ALL="zh_CN.GBK")
# Reasons are told for the first 100 lines; the echo is run again in pieces this long to hear
# every line's.
TOLD_REASONS = 100
COUNT_LINE = re.compile(rb"(?m)^[^:\n]+: ([\d,]+) of ([\d,]+) lines compiled(?:, ([\d,]+) of them "
                        rb"with their reading from --readings)?; ([\d,]+) echoed")
DIFFERING = re.compile(rb"(?m)^[^:\n]+: ([\d,]+) phrases? compiled as the table reads (?:it|them), "
                       rb"which --readings reads otherwise")
NO_READING = re.compile(rb": ([\d,]+) of ([\d,]+) lines give no reading\n")


def number(text):
    return int(text.replace(b",", b"")) if text else 0


class Table:
    """The table's syllables by index and the characters of each list."""

    def __init__(self, path):
        with open(path, "rb") as f:
            lines = f.read().split(b"\n")
        self.syllables = [None]
        self.lists = [None]
        for line in lines[lines.index(b"[DICTIONARY]") + 1:]:
            if not line.strip():
                break
            syllable, characters = line.split(b" ", 1)
            self.syllables.append(syllable)
            self.lists.append({characters[i:i + 2] for i in range(0, len(characters) - 1, 2)})
        self.index = {s: i for i, s in enumerate(self.syllables) if s}
        self.readings_of = collections.defaultdict(list)
        for i in range(1, len(self.lists)):
            for character in self.lists[i]:
                self.readings_of[character].append(i)

    def alone(self, phrase):
        """The table's reading of a phrase whose characters each have one syllable, or None."""
        readings = [self.readings_of.get(phrase[i:i + 2], []) for i in range(0, len(phrase), 2)]
        return tuple(r[0] for r in readings) if all(len(r) == 1 for r in readings) else None

    def lists_all(self, phrase, indices):
        return all(phrase[2 * i:2 * i + 2] in self.lists[index] for i, index in enumerate(indices))


def records(path):
    """The phrase file's records, (phrase, indices), in order."""
    with open(path, "rb") as f:
        data = f.read()
    found, at = [], 0
    while at < len(data):
        count, high = data[at], data[at + 1]
        indices = tuple(data[at + 2 + i] | ((high >> i) & 1) << 8 for i in range(count))
        found.append((data[at + 2 + count:at + 2 + 3 * count], indices))
        at += 4 + 3 * count
    return found


class Work:
    def __init__(self, bin_dir, path):
        self.bin_dir = bin_dir
        self.path = path

    def file(self, name):
        return os.path.join(self.path, name)

    def run(self, program, *args, status=0):
        env = dict(ENV, HANLEX_DIR=self.path)
        result = subprocess.run([os.path.join(self.bin_dir, program)] + list(args), cwd=self.path,
                                env=env, capture_output=True)
        assert result.returncode == status, (program, args, result.stderr[-2000:])
        return result

    def compile_phrases(self, readings, output="chars.bin", phrases="phrases.txt"):
        """Runs phrase_from_chars over the phrases; answers its echo, its standard error, and
        the counts: compiled, with their reading from --readings, echoed, and differing from the
        table."""
        result = self.run("phrase_from_chars", "--readings=" + readings, phrases, output)
        found = COUNT_LINE.search(result.stderr)
        assert found, result.stderr[-2000:]
        differing = DIFFERING.search(result.stderr)
        counts = {"compiled": number(found.group(1)), "from readings": number(found.group(3)),
                  "echoed": number(found.group(4)),
                  "differing": number(differing.group(1)) if differing else 0}
        assert counts["compiled"] + counts["echoed"] == number(found.group(2))
        return result.stdout, result.stderr, counts

    def reasons(self, readings, echo, stderr):
        """Every echoed phrase's reason: the echo is run again with the readings in pieces small
        enough that each line's reason is told after the readings' own (in stderr)."""
        own = len(re.findall(rb"(?m)^%s:\d+: " % re.escape(readings.encode()), stderr))
        size = TOLD_REASONS - own
        assert size > 0, "the readings' own reasons leave no room: %d" % own
        lines = echo.splitlines()
        reasons = {}
        for start in range(0, len(lines), size):
            piece = lines[start:start + size]
            with open(self.file("piece.txt"), "wb") as f:
                f.write(b"\n".join(piece) + b"\n")
            _, stderr, _ = self.compile_phrases(readings, "piece.bin", "piece.txt")
            told = [line for line in stderr.splitlines() if re.match(rb"piece\.txt:\d+: ", line)]
            assert len(told) == len(piece), stderr[-2000:]
            for phrase, line in zip(piece, told):
                reasons[phrase] = line.split(b": ", 1)[1]
        return reasons


def reason_kind(text):
    for pattern, kind in ((rb"no --readings file holds", "not in the readings"),
                          (rb"holds (at least )?\d+ readings of", "several readings"),
                          (rb"but the table does not list", "read under a syllable not listed"),
                          (rb"has no syllable in the table", "a character of no syllable"),
                          (rb"phrases are whole double-byte", "not double-byte characters")):
        if re.search(pattern, text):
            return kind
    return "other: " + text.decode("gbk", "replace")


def distinct_phrases(listing):
    """The phrases of 2 to 8 characters of the listing's lines, each once, in order."""
    seen = {}
    for line in listing:
        phrase = line.split(b"\t")[0]
        if 2 <= len(phrase) // 2 <= 8:
            seen.setdefault(phrase, None)
    return list(seen)


def listing_readings(listing, table):
    """Each phrase's distinct readings in the listing, in order, as the table's indices; lines
    whose syllables the table lacks or whose count is wrong give none."""
    readings = collections.defaultdict(list)
    for line in listing:
        phrase, syllables = line.split(b"\t")
        indices = tuple(table.index.get(s) for s in syllables.split())
        if len(indices) == len(phrase) // 2 <= 8 and None not in indices and \
                indices not in readings[phrase]:
            readings[phrase].append(indices)
    return readings


def prepare(work):
    """sc.dict's dump, a table of its syllables (examples/libime_table.py), the listing of what
    GBK holds of it (phrase_from_syllables --format=libime, then phrase_dump), and its phrases of
    2 to 8 characters."""
    subprocess.run(["libime_pinyindict", "-d", LIBIME_DICTIONARY, work.file("sc.txt")], check=True)
    with open(work.file("sc.txt"), "rb") as source, open(work.file("hanlex.tab"), "wb") as table:
        subprocess.run([sys.executable, os.path.join(ROOT, "examples", "libime_table.py"),
                        "--codec", "gbk"], stdin=source, stdout=table, check=True)
    work.run("phrase_from_syllables", "--format=libime", "sc.txt", "sc.bin")
    work.run("phrase_dump", "sc.bin", "sc.lst")
    with open(work.file("sc.lst"), "rb") as f:
        listing = f.read().splitlines()
    phrases = distinct_phrases(listing)
    with open(work.file("phrases.txt"), "wb") as f:
        f.write(b"\n".join(phrases) + b"\n")
    return Table(work.file("hanlex.tab")), listing, phrases


def check_stored(table, path):
    """No record holds a character under a syllable whose list lacks it."""
    stored = records(path)
    for phrase, indices in stored:
        assert table.lists_all(phrase, indices), (phrase.decode("gbk"), indices)
    return stored


def check_libime(work):
    table, listing, phrases = prepare(work)
    readings = listing_readings(listing, table)
    echo, stderr, counts = work.compile_phrases("sc.lst")
    stored = check_stored(table, work.file("chars.bin"))
    # The same dictionary in libime's own form and as a listing in UTF-8 reads alike.
    with open(work.file("sc.lst"), "rb") as f:
        utf8 = f.read().decode("gbk").encode("utf-8")
    with open(work.file("sc.utf8"), "wb") as f:
        f.write(utf8)
    for other in ("sc.txt", "sc.utf8"):
        other_echo, _, other_counts = work.compile_phrases(other, "other.bin")
        with open(work.file("other.bin"), "rb") as a, open(work.file("chars.bin"), "rb") as b:
            assert a.read() == b.read(), other
        assert (other_echo, other_counts) == (echo, counts), other
    # What the files' lines give: every line of the listing a reading; of libime's dump, every
    # line that phrase_from_syllables compiles (the rest, phrases that GBK cannot hold and those
    # over 8 characters, are told).
    _, sc_stderr, _ = work.compile_phrases("sc.txt", "other.bin")
    assert NO_READING.search(stderr) is None, stderr[-2000:]
    unused = NO_READING.search(sc_stderr)
    assert number(unused.group(2)) - number(unused.group(1)) == len(listing), sc_stderr[-2000:]
    # phrase_from_syllables compiled the dictionary: each phrase's records, to compare with.
    by_phrase = collections.defaultdict(list)
    for phrase, indices in records(work.file("sc.bin")):
        by_phrase[phrase].append(indices)
    expected, differing, from_readings, several, unlisted = [], 0, 0, 0, 0
    for phrase in phrases:
        alone = table.alone(phrase)
        if alone is not None:
            expected.append((phrase, alone))
            if readings[phrase] and alone not in readings[phrase]:
                differing += 1
            continue
        if len(readings[phrase]) != 1:
            several += len(readings[phrase]) > 1
            continue
        if not table.lists_all(phrase, readings[phrase][0]):
            unlisted += 1
            continue
        # Record for record as phrase_from_syllables compiles the dictionary.
        assert set(by_phrase[phrase]) == {readings[phrase][0]}, phrase.decode("gbk")
        expected.append((phrase, readings[phrase][0]))
        from_readings += 1
    assert stored == expected
    assert counts == {"compiled": len(expected), "from readings": from_readings,
                      "echoed": len(phrases) - len(expected), "differing": differing}, counts
    grouped = collections.Counter(reason_kind(r) for r in work.reasons("sc.lst", echo, stderr).values())
    assert grouped == {"several readings": several, "read under a syllable not listed": unlisted}, \
        grouped
    print("sc.dict's %d phrases of 2 to 8 characters, with sc.dict's listing as --readings: "
          "%d compiled, %d of them with their reading from --readings; %d read alone by the "
          "table, %d of which the listing reads otherwise; %d echoed: %s"
          % (len(phrases), counts["compiled"], from_readings, counts["compiled"] - from_readings,
             differing, counts["echoed"], dict(grouped)))
    check_readme(work, echo)
    check_refusals(work)


def check_readme(work, echo):
    """README's recipe, as it is written, over the same phrases: the same phrase file and echo."""
    shutil.copy(work.file("phrases.txt"), work.file("words.txt"))
    env = dict(os.environ, PATH=work.bin_dir + os.pathsep + os.environ["PATH"],
               HANLEX_DIR=work.path)
    env.pop("LC_ALL", None)
    result = subprocess.run(["bash", "-e", "-o", "pipefail", "-c",
                             readme_block("readings-libime")], cwd=work.path, env=env,
                            capture_output=True)
    assert result.returncode == 0, result.stderr[-2000:]
    for name, expected in (("words.bin", None), ("words.todo", echo)):
        with open(work.file(name), "rb") as f:
            data = f.read()
        if expected is None:
            with open(work.file("chars.bin"), "rb") as f:
                expected = f.read()
        assert data == expected, name


def check_refusals(work):
    """Real files that are no readings: the table, the bare phrases, a phrase file."""
    for name, words in (("hanlex.tab", b"fits no form of readings"),
                        ("phrases.txt", b"fits no form of readings"),
                        ("chars.bin", b"is a phrase file, not readings")):
        result = work.run("phrase_from_chars", "--readings=" + name, "phrases.txt", "refused.bin",
                          status=1)
        assert words in result.stderr and result.stderr.count(b"\n") == 1, result.stderr
        assert not os.path.exists(work.file("refused.bin"))


def check_rime(work):
    table, _, phrases = prepare(work)
    for schema, name in RIME_DICTIONARIES.items():
        source = os.path.join(RIME_DATA, name)
        if schema == "luna_pinyin":
            subprocess.run(["opencc", "-c", "t2s.json", "-i", source, "-o", work.file(name)],
                           check=True)
        else:
            shutil.copy(source, work.file(name))
        echo, stderr, counts = work.compile_phrases(name)
        check_stored(table, work.file("chars.bin"))
        # The same readings as phrase_from_syllables takes them from Rime's file and its dump
        # writes them: the same phrase file and counts. Few of the dump's lines draw a reason of
        # their own (a phrase whose GBK bytes read as UTF-8 too), so that each echoed phrase's
        # reason can be heard.
        rejected = work.run("phrase_from_syllables", "--format=rime", name, "rime.bin").stdout
        work.run("phrase_dump", "rime.bin", "rime.lst")
        listing_echo, listing_stderr, listing_counts = work.compile_phrases("rime.lst",
                                                                            "listing.bin")
        with open(work.file("listing.bin"), "rb") as a, open(work.file("chars.bin"), "rb") as b:
            assert a.read() == b.read(), schema
        assert (listing_echo, listing_counts) == (echo, counts), schema
        unused = number(NO_READING.search(stderr).group(1))
        assert unused == len([line for line in rejected.splitlines() if line.strip()]), schema
        grouped = collections.Counter(reason_kind(r)
                                      for r in work.reasons("rime.lst", echo, listing_stderr).values())
        assert sum(grouped.values()) == counts["echoed"]
        assert not [kind for kind in grouped if kind.startswith("other")], grouped
        print("%s (%s): %d lines give no reading; of %d phrases %d compiled, %d of them with "
              "their reading from --readings, %d read alone by the table (%d of which Rime reads "
              "otherwise); %d echoed: %s"
              % (schema, name, unused, len(phrases), counts["compiled"],
                 counts["from readings"], counts["compiled"] - counts["from readings"],
                 counts["differing"], counts["echoed"], dict(grouped.most_common())))


def main():
    bin_dir, which = os.path.abspath(sys.argv[1]), sys.argv[2]
    needs = [shutil.which("libime_pinyindict"), os.path.exists(LIBIME_DICTIONARY)]
    if which == "rime":
        needs += [shutil.which("opencc")] + [os.path.exists(os.path.join(RIME_DATA, name))
                                             for name in RIME_DICTIONARIES.values()]
    if not all(needs):
        print("skipped: needs libime-bin, libime-data%s" %
              (", rime-data-luna-pinyin, rime-data-pinyin-simp and opencc"
               if which == "rime" else ""))
        return 77
    work = Work(bin_dir, tempfile.mkdtemp(prefix="phrasetools_readings_"))
    try:
        check_libime(work) if which == "libime" else check_rime(work)
    finally:
        shutil.rmtree(work.path, ignore_errors=True)
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
