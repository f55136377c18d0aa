"""Measures the judge of UTF-8 against the code page (text/text_judge.h) on real text, both ways.

    text_judge_corpora.py JUDGE [--work DIR]

JUDGE is the text_judge_corpus program. The corpora are made now from Debian's packages and
thrown away after (the dictionaries are LGPL data, the project is MIT; --work keeps them in DIR
for a look):

  libime   the phrases of libime's dictionary (libime-bin, libime-data)
  jieba    the words of python3-jieba's dict.txt
  manpages the lines of the zh_CN and zh_TW manual pages of manpages-zh

each converted to GBK and to Big5 (CP950) as far as it converts, a phrase or line at a time. Each
is judged in its code page as blocks of 256 KiB, line by line, and every phrase or line alone as
a one-line file; then the same phrases and lines in UTF-8, as a user would give them by mistake.
Asserted: no verdict against any text of the code page; of the dictionaries' words in UTF-8, each
alone as a file, at least 97% refused in either code page; every block of UTF-8 refused, with a
stray byte of 0x80 and above in every hundredth line as well, and jieba's dict.txt as it ships
and its first column; every block of libime's listing ("phrase<TAB>syl syl") as an editor
knowing only UTF-8 saves it (U+FFFD for every byte it could not read); and the start of that
listing in UTF-16, refused as UTF-16. Prints every figure, examples of what is not refused, and
what judging a line costs in the build at hand.

Skipped (exit 77) when one of the packages is not installed.
"""

import gzip
import glob
import os
import random
import subprocess
import sys
import tempfile

LIBIME_DICTIONARY = "/usr/share/libime/sc.dict"
JIEBA_DICTIONARY = "/usr/lib/python3/dist-packages/jieba/dict.txt"
MANUAL_PAGES = ["/usr/share/man/zh_CN", "/usr/share/man/zh_TW"]
# The code pages by the judge's name for them and Python's codec.
CODE_PAGES = [("GBK", "gbk"), ("BIG5", "cp950")]
WORD_REFUSAL_TARGET = 0.97
EXAMPLES = 12
UTF16_LINES = 5000
STRAY_EVERY = 100


def skip(reason):
    print("skipped: " + reason)
    sys.exit(77)


def unique(items):
    return list(dict.fromkeys(item for item in items if item))


def libime_listing(work):
    """libime's dictionary as (phrase, syllables) pairs, a phrase once."""
    if not os.path.exists(LIBIME_DICTIONARY):
        skip("libime-data is not installed")
    listing = os.path.join(work, "sc.txt")
    try:
        subprocess.run(["libime_pinyindict", "-d", LIBIME_DICTIONARY, listing], check=True,
                       capture_output=True)
    except FileNotFoundError:
        skip("libime-bin is not installed")
    pairs = {}
    with open(listing, encoding="utf-8") as f:
        for line in f:
            phrase, syllables = line.split(" ")[:2]
            pairs.setdefault(phrase, syllables.replace("'", " "))
    return list(pairs.items())


def jieba_words():
    if not os.path.exists(JIEBA_DICTIONARY):
        skip("python3-jieba is not installed")
    with open(JIEBA_DICTIONARY, encoding="utf-8") as f:
        return unique(line.split(" ", 1)[0] for line in f.read().splitlines())


def manual_page_lines():
    pages = sorted(p for d in MANUAL_PAGES for p in glob.glob(os.path.join(d, "man*", "*.gz")))
    if not pages:
        skip("manpages-zh is not installed")
    lines = []
    for page in pages:
        with gzip.open(page) as f:
            lines.extend(f.read().decode("utf-8").splitlines())
    return lines


def converted(lines, codec):
    """The lines that the code page can write, as they are in it and in UTF-8."""
    kept = []
    for line in lines:
        try:
            kept.append((line.encode(codec), line.encode("utf-8")))
        except UnicodeEncodeError:
            pass
    return kept


def write(work, name, lines):
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(b"".join(line + b"\n" for line in lines))
    return path


class Judge:
    def __init__(self, program):
        self.program = program
        self.failures = []

    def run(self, code_page, mode, paths, shown="-"):
        """The counts of the verdicts, and the lines, blocks or files of the verdict shown."""
        result = subprocess.run([self.program, code_page, mode, shown] + paths, check=True,
                                capture_output=True)
        head, _, rest = result.stdout.partition(b"\n")
        words = head.decode().split()
        counts = dict(zip(words[::2], map(float, words[1::2])))
        return counts, rest.splitlines()

    def fail(self, message):
        print("FAIL: " + message)
        self.failures.append(message)


def shown(lines):
    return ", ".join(line.decode("utf-8", "replace") for line in lines[:EXAMPLES])


def high(lines):
    return [line for line in lines if any(b >= 0x80 for b in line)]


def share(part, whole):
    return "%d of %d (%.2f%%)" % (part, whole, 100.0 * part / whole if whole else 0)


def report(code_page, name, what, text):
    print("  %-5s %-9s %-21s %s" % (code_page, name, what, text))


def check_code_page_text(judge, code_page, codec, name, path):
    """No verdict against text of the code page, as blocks, lines and one-line files."""
    for mode, what in (("blocks", "blocks"), ("lines", "lines"), ("files", "one-line files")):
        counts, wrong = judge.run(code_page, mode, [path], "utf8")
        if mode == "lines":
            report(code_page, name, what, "judged UTF-8 %d, of the code page %d, neither %d" % (
                counts["utf8"], counts["code_page"], counts["none"]))
        else:
            report(code_page, name, what, "refused " + share(counts["utf8"] + counts["utf16"],
                                                             counts["judged"]))
        if counts["utf8"] or counts["utf16"]:
            judge.fail("%s in %s as %s: %d judged UTF-8: %s" % (
                name, code_page, what, counts["utf8"] + counts["utf16"],
                ", ".join(w.decode(codec, "replace") for w in wrong[:EXAMPLES])))


def check_utf8_text(judge, code_page, name, path, lines, words):
    """UTF-8 refused: every block; words (or lines), each alone as a file, at the target."""
    counts, passed = judge.run(code_page, "blocks", [path], "text")
    report(code_page, name + " UTF-8", "blocks", "refused " + share(counts["utf8"],
                                                                    counts["judged"]))
    if passed:
        judge.fail("%s in UTF-8 under %s: blocks not refused: %s" % (
            name, code_page, b"; ".join(passed).decode()))
    counts, _ = judge.run(code_page, "lines", [path])
    report(code_page, name + " UTF-8", "lines", "judged UTF-8 %s, of the code page %d" % (
        share(counts["utf8"], len(high(lines))), counts["code_page"]))
    counts, passed = judge.run(code_page, "files", [path], "text")
    passed = high(passed)
    refused = counts["utf8"]
    whole = refused + len(passed)
    report(code_page, name + " UTF-8", "one-line files", "refused %s; not, e.g. %s" % (
        share(refused, whole), shown(passed)))
    if words and refused < WORD_REFUSAL_TARGET * whole:
        judge.fail("%s in UTF-8 under %s: one-line files refused %s, below %d%%" % (
            name, code_page, share(refused, whole), WORD_REFUSAL_TARGET * 100))


def check_stray_bytes(judge, code_page, name, work, lines):
    """UTF-8 with a stray byte of 0x80 to 0xFF in every STRAY_EVERY-th line: every block still
    refused. The lines it makes of the code page are counted."""
    chance = random.Random(name)
    strayed = list(lines)
    for at in range(0, len(strayed), STRAY_EVERY):
        line = strayed[at]
        cut = chance.randrange(len(line) + 1)
        strayed[at] = line[:cut] + bytes([chance.randrange(0x80, 0x100)]) + line[cut:]
    path = write(work, name + ".stray", strayed)
    counts, passed = judge.run(code_page, "blocks", [path], "text")
    report(code_page, name + " UTF-8", "with stray bytes", "blocks refused " + share(
        counts["utf8"], counts["judged"]))
    if passed:
        judge.fail("%s in UTF-8 with stray bytes under %s: blocks not refused: %s" % (
            name, code_page, b"; ".join(passed).decode()))
    counts, wrong = judge.run(code_page, "lines", [path], "code_page")
    report(code_page, name + " UTF-8", "with stray bytes", "lines of the code page %s" % share(
        counts["code_page"], len(range(0, len(strayed), STRAY_EVERY))))


def check_refused(judge, code_page, name, mode, paths, kind):
    """Every block (mode blocks) or every file's first block (mode first) refused as kind."""
    counts, passed = judge.run(code_page, mode, paths, "text")
    report(code_page, name, mode == "first" and "files" or "blocks",
           "refused as %s %s" % (kind, share(counts[kind], counts["judged"])))
    if counts[kind] != counts["judged"]:
        judge.fail("%s under %s: %d of %d not refused as %s: %s" % (
            name, code_page, counts["judged"] - counts[kind], counts["judged"], kind,
            b"; ".join(passed).decode()))


def check_as_shipped(judge, work):
    """jieba's dict.txt as it ships, and its first column, refused under both code pages."""
    with open(JIEBA_DICTIONARY, "rb") as f:
        lines = f.read().splitlines()
    first_column = write(work, "jieba_first_column.txt", [l.split(b" ", 1)[0] for l in lines])
    for code_page, _ in CODE_PAGES:
        for name, path in (("dict.txt", JIEBA_DICTIONARY), ("its words", first_column)):
            check_refused(judge, code_page, name, "first", [path], "utf8")
            check_refused(judge, code_page, name, "blocks", [path], "utf8")


def check_mangled(judge, work, code_page, codec, listing):
    """A listing of the code page opened and saved by an editor that knows only UTF-8, and the
    listing in UTF-16 as Windows editors save it, with and without the byte-order mark, cut into
    files of UTF16_LINES lines."""
    saved = write(work, "saved.txt", [l.decode("utf-8", "replace").encode() for l in listing])
    check_refused(judge, code_page, "saved", "blocks", [saved], "utf8")
    counts, _ = judge.run(code_page, "lines", [saved])
    report(code_page, "saved", "lines", "judged UTF-8 %s, of the code page %d" % (
        share(counts["utf8"], counts["judged"]), counts["code_page"]))
    for name in ("utf-16", "utf-16-le", "utf-16-be"):
        paths = []
        for start in range(0, len(listing), UTF16_LINES):
            lines = b"\r\n".join(listing[start:start + UTF16_LINES]) + b"\r\n"
            paths.append(os.path.join(work, "%s.%d.txt" % (name, start)))
            with open(paths[-1], "wb") as f:
                f.write(lines.decode(codec).encode(name))
        check_refused(judge, code_page, name, "first", paths, "utf16")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    judge = Judge(sys.argv[1])
    work = sys.argv[3] if len(sys.argv) > 3 and sys.argv[2] == "--work" else None
    with tempfile.TemporaryDirectory() as temporary:
        work = work or temporary
        os.makedirs(work, exist_ok=True)
        listing = libime_listing(work)
        corpora = [("libime", [phrase for phrase, _ in listing], True),
                   ("jieba", jieba_words(), True), ("manpages", manual_page_lines(), False)]
        for code_page, codec in CODE_PAGES:
            print("%s (%s):" % (code_page, codec))
            for name, lines, words in corpora:
                pairs = converted(lines, codec)
                in_code_page = write(work, "%s.%s" % (name, codec), [p[0] for p in pairs])
                in_utf8 = write(work, "%s.%s.utf8" % (name, codec), [p[1] for p in pairs])
                check_code_page_text(judge, code_page, codec, name, in_code_page)
                check_utf8_text(judge, code_page, name, in_utf8, [p[1] for p in pairs], words)
                check_stray_bytes(judge, code_page, name, work, [p[1] for p in pairs])
            lines = converted(["%s\t%s" % pair for pair in listing], codec)
            check_mangled(judge, work, code_page, codec, [p[0] for p in lines])
        print("as shipped:")
        check_as_shipped(judge, work)
        print("cost (of this build):")
        for code_page, codec in CODE_PAGES:
            for name in ("libime", "manpages"):
                counts, _ = judge.run(code_page, "time", [os.path.join(work, name + "." + codec)])
                report(code_page, name, "lines", "%.1f ns a line" % counts["ns_per_line"])
    if judge.failures:
        print("%d failed" % len(judge.failures))
        return 1
    print("all targets met")
    return 0


if __name__ == "__main__":
    sys.exit(main())
