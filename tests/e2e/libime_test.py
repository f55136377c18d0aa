"""Runs README's libime recipes as they are written, against the real libime.

  export          the sample phrases carried to libime: the README block "libime-export", whose
                  last line checks that libime_pinyindict -d gives back what went in
  import CODEC    the whole of libime's sc.dict compiled into a phrase file for the code page
                  (gbk or cp950, for Big5) with the README block "libime-import", against a
                  table built now from the same dictionary; the phrase file is dumped and
                  compared with the dictionary's lines that went in, line for line, and taken
                  through UTF-8 and back byte for byte; then the block "libime-merge" adds it
                  to a phrase file of one's own

Skipped (exit 77) when libime-bin or libime-data is not installed. Nothing derived from the
dictionary is kept: it is LGPL data, and the project is MIT.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DICTIONARY = "/usr/share/libime/sc.dict"
LOCALES = {"gbk": "zh_CN.GBK", "cp950": "zh_TW.BIG5"}
CODE_PAGES = {"gbk": "GBK", "cp950": "BIG5"}


def readme_block(name):
    """The indented code block after the README line <!-- tested: name -->."""
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        text = f.read()
    after = text.split("<!-- tested: %s -->\n" % name, 1)[1].lstrip("\n")
    lines = []
    for line in after.split("\n"):
        if not line.startswith("    "):
            break
        lines.append(line[4:])
    return "\n".join(lines) + "\n"


def for_code_page(block, codec):
    """The GBK block as it is run for another code page."""
    return block.replace("--code-page=GBK", "--code-page=" + CODE_PAGES[codec])


def run_block(block, work, bin_dir, table_dir):
    # No locale names the code page: the recipes name it themselves.
    env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"], HANLEX_DIR=table_dir,
               LC_ALL="C.UTF-8")
    start = time.perf_counter()
    result = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", block], cwd=work, env=env,
                            capture_output=True, text=True, errors="replace")
    seconds = time.perf_counter() - start
    assert result.returncode == 0, (block, result.stdout, result.stderr)
    return result, seconds


def lines_of(path):
    with open(path, "rb") as f:
        return f.read().replace(b"\r\n", b"\n").splitlines()


def check_export(work, bin_dir):
    env = dict(os.environ, HANLEX_DIR=os.path.join(ROOT, "examples"), LC_ALL="C.UTF-8")
    subprocess.run([os.path.join(bin_dir, "phrase_from_chars"), "--code-page=GBK",
                    os.path.join(ROOT, "examples", "phrases.txt"), "phrases.bin"], cwd=work,
                   env=env, check=True, capture_output=True)
    result, _ = run_block(readme_block("libime-export"), work, bin_dir,
                          os.path.join(ROOT, "examples"))
    assert "libime holds every phrase" in result.stdout, result.stdout
    print(open(os.path.join(work, "back.txt"), encoding="utf-8").read(), end="")


def entries_of(path):
    """(phrase, reading) of each line of libime's text form, in order."""
    entries = []
    for line in lines_of(path):
        fields = line.split(b" ")
        entries.append((fields[0], fields[1]))
    return entries


def check_import(work, bin_dir, codec):
    subprocess.run(["libime_pinyindict", "-d", DICTIONARY, "sc.txt"], cwd=work, check=True)
    # A table of every syllable the dictionary uses, made now and thrown away after.
    with open(os.path.join(work, "sc.txt"), "rb") as source, \
            open(os.path.join(work, "hanlex.tab"), "wb") as table:
        subprocess.run([sys.executable, os.path.join(ROOT, "examples", "libime_table.py"),
                        "--codec", codec], stdin=source, stdout=table, cwd=work, check=True)
    result, seconds = run_block(for_code_page(readme_block("libime-import"), codec), work,
                                bin_dir, work)
    counts = re.search(r"sc.txt: ([\d,]+) of ([\d,]+) lines compiled; ([\d,]+) echoed",
                       result.stderr)
    assert counts, result.stderr
    compiled, read, echoed = (int(n.replace(",", "")) for n in counts.groups())
    assert "hanlex.tab" not in result.stderr, "the table was warned about: " + result.stderr
    rejected = lines_of(os.path.join(work, "sc.rejected"))
    assert len(rejected) == echoed and read == compiled + echoed
    env = dict(os.environ, HANLEX_DIR=work, LC_ALL=LOCALES[codec])
    unlisted_same = unlisted_phrases(bin_dir, env, work, "back.lst")
    # Every line that was not echoed is a record, and dumps back in libime's form as it went in.
    subprocess.run([os.path.join(bin_dir, "phrase_dump"), "--format=libime", "sc.bin",
                    "back.txt"], cwd=work, env=env, check=True, capture_output=True)
    echoed_lines = set(rejected)
    went_in = [entry for line, entry in zip(lines_of(os.path.join(work, "sc.txt")),
                                            entries_of(os.path.join(work, "sc.txt")))
               if line not in echoed_lines]
    assert entries_of(os.path.join(work, "back.txt")) == went_in, "the dump differs"
    check_utf8_round_trip(work, bin_dir, env)
    print("%s: %d phrases in, %d compiled, %d echoed; the README pipeline took %.2f s; through "
          "UTF-8 and back byte for byte" % (codec, read, compiled, echoed, seconds))
    dumped = lines_of(os.path.join(work, "back.lst"))
    check_merge(work, bin_dir, env, entries_of(os.path.join(work, "back.txt"))[:1000])
    check_input_kinds(work, bin_dir, env, dumped)
    check_another_table(work, bin_dir, env, unlisted_same, len(dumped))


def check_utf8_round_trip(work, bin_dir, env):
    """The whole phrase file listed in UTF-8 and compiled back gives the same bytes."""
    for program, source, target in (("phrase_dump", "sc.bin", "sc.utf8"),
                                    ("phrase_from_syllables", "sc.utf8", "sc.again.bin")):
        result = subprocess.run([os.path.join(bin_dir, program), "--encoding=UTF-8", source,
                                 target], cwd=work, env=env, capture_output=True)
        assert result.returncode == 0 and result.stdout == b"", (program, result.stderr)
    with open(os.path.join(work, "sc.bin"), "rb") as a, \
            open(os.path.join(work, "sc.again.bin"), "rb") as b:
        assert a.read() == b.read(), "the phrase file differs after its way through UTF-8"


def unlisted_phrases(bin_dir, env, work, listing, table_dir=None):
    """Dumps sc.bin into listing with the table in table_dir (default: the one in work) and
    answers how many phrases the dump found with a character not listed under its syllable."""
    env = dict(env, HANLEX_DIR=table_dir or env["HANLEX_DIR"])
    result = subprocess.run([os.path.join(bin_dir, "phrase_dump"), "sc.bin", listing], cwd=work,
                            env=env, capture_output=True)
    assert result.returncode in (0, 1), result.stderr
    found = re.search(rb"sc.bin: ([\d,]+) of ([\d,]+) phrases ha", result.stderr)
    return int(found.group(1).replace(b",", b"")) if found else 0


def check_another_table(work, bin_dir, env, unlisted_same, phrases):
    """With the table the phrases were made with, nearly every character stands in its
    syllable's list; with a table whose syllable lines are shifted by one (its first dropped),
    nearly none does, and the dump asks whether another table made them."""
    shifted = os.path.join(work, "shifted")
    os.mkdir(shifted)
    with open(os.path.join(work, "hanlex.tab"), "rb") as f:
        lines = f.read().split(b"\n")
    first_entry = lines.index(b"[DICTIONARY]") + 1
    with open(os.path.join(shifted, "hanlex.tab"), "wb") as f:
        f.write(b"\n".join(lines[:first_entry] + lines[first_entry + 1:]))
    unlisted_shifted = unlisted_phrases(bin_dir, env, work, "shifted.lst", shifted)
    assert unlisted_same < phrases // 100, unlisted_same
    assert unlisted_shifted > phrases * 95 // 100, unlisted_shifted
    print("phrases with a character not listed under its syllable: %d of %d with the same "
          "table, %d with one shifted by a line" % (unlisted_same, phrases, unlisted_shifted))


def check_merge(work, bin_dir, env, own):
    """Phrases of one's own (here the dictionary's first ones again) come first, and each phrase
    and reading is stored once."""
    with open(os.path.join(work, "own.txt"), "wb") as f:
        f.write(b"".join(phrase + b" " + reading + b" 0\n" for phrase, reading in own))
    for program, source, target in (("phrase_from_syllables", "own.txt", "mine.bin"),):
        subprocess.run([os.path.join(bin_dir, program), "--format=libime", source, target],
                       cwd=work, env=env, check=True, capture_output=True)
    block = for_code_page(readme_block("libime-merge"), codec_of(env))
    run_block(block, work, bin_dir, work)
    subprocess.run([os.path.join(bin_dir, "phrase_dump"), "--format=libime", "merged.bin",
                    "merged.txt"], cwd=work, env=env, check=True)
    merged = entries_of(os.path.join(work, "merged.txt"))
    assert merged[:len(own)] == own, "one's own phrases do not come first"
    assert len(merged) == len(set(merged)), "a phrase is stored twice"
    print("merged: %d own and the dictionary's = %d records, each once" % (len(own), len(merged)))


def codec_of(env):
    return {"zh_CN.GBK": "gbk", "zh_TW.BIG5": "cp950"}[env["LC_ALL"]]


def is_utf8(data):
    try:
        data.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def run_program(bin_dir, env, program, source, target, cwd):
    return subprocess.run([os.path.join(bin_dir, program), source, target], cwd=cwd, env=env,
                          capture_output=True)


def check_input_kinds(work, bin_dir, env, listing):
    """No phrase of the dictionary is taken for UTF-8: not in the whole phrase list, where every
    line is judged, and not as a file of one line, where the first block is; each phrase that is
    well-formed UTF-8 as a line is run as a file of its own. The list and the listing in UTF-8
    are refused, with the output left uncreated."""
    phrases = [line.split(b"\t")[0] for line in listing]
    with open(os.path.join(work, "phrases.txt"), "wb") as f:
        f.write(b"\n".join(phrases) + b"\n")
    result = run_program(bin_dir, env, "phrase_from_chars", "phrases.txt", "phrases.bin", work)
    assert result.returncode == 0 and b"nothing written" not in result.stderr, result.stderr
    assert b"UTF-8, not" not in result.stderr, result.stderr
    lone = [p for p in phrases if is_utf8(p + b"\n")]
    one_line = os.path.join(work, "one.txt")
    for phrase in lone:
        with open(one_line, "wb") as f:
            f.write(phrase + b"\n")
        result = run_program(bin_dir, env, "phrase_from_chars", one_line, "one.bin", work)
        assert result.returncode == 0 and b"nothing written" not in result.stderr, \
            (phrase, result.stderr)
        assert b"UTF-8, not" not in result.stderr, (phrase, result.stderr)
    codec = codec_of(env)
    for program, lines in (("phrase_from_chars", phrases), ("phrase_from_syllables", listing)):
        with open(os.path.join(work, "utf8.txt"), "wb") as f:
            f.write(b"".join(line.decode(codec).encode() + b"\n" for line in lines))
        result = run_program(bin_dir, env, program, "utf8.txt", "utf8.bin", work)
        assert result.returncode == 1 and b"utf8.txt: is UTF-8" in result.stderr, result.stderr
        assert not os.path.exists(os.path.join(work, "utf8.bin")), program
    print("not refused: the list of %d phrases, and each of the %d that are well-formed UTF-8 "
          "as a line; refused: the list and the listing in UTF-8" % (len(phrases), len(lone)))


def main():
    if shutil.which("libime_pinyindict") is None or not os.path.exists(DICTIONARY):
        print("skipped: needs libime_pinyindict (libime-bin) and %s (libime-data)" % DICTIONARY)
        return 77
    bin_dir = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="phrasetools_libime_")
    try:
        if sys.argv[2] == "export":
            check_export(work, bin_dir)
        else:
            check_import(work, bin_dir, sys.argv[3])
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
