"""Carries phrases to Rime and back, and proves in a Rime session that Rime takes them.

  rime_test.py BIN_DIR SCHEMA [RIME_TYPEABLE]

For the schema (luna_pinyin or pinyin_simp), with HOME and TMPDIR in a scratch directory:

  1. the sample phrases, the project's examples and phrases of the ü syllables lv, nv, lve and
     nve (from a table made here: the examples' table with those syllables added), compiled into
     one phrase file with the project's programs;
  2. the phrase file written for Rime, UTF-8 lines phrase<TAB>syl syl with ü spelled as the
     schema spells it;
  3. typed in a Rime session (rime_typeable) before rime_dict_manager --import: no phrase that
     the schema's own dictionary lacks is a candidate; an import while a session holds the user
     dictionary fails on its lock; after the import every phrase is a candidate;
  4. exported with rime_dict_manager --export and compiled back: the same phrases and readings
     as went in, compared as sets (Rime sorts and merges).

An import takes any reading, typeable or not, so only typing proves anything. Skipped (exit 77)
when librime (librime-bin, librime-dev when the build was configured) or the schema's data
(rime-data-luna-pinyin, rime-data-pinyin-simp) is not installed. Nothing of Rime's dictionaries is
kept: the test reads the installed data only.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXAMPLES = os.path.join(ROOT, "examples")
SHARED_DATA = "/usr/share/rime-data"

# Added to the examples' table: each ü syllable as libime spells it, with characters that no
# other line lists.
U_SYLLABLES = [("lv", "绿"), ("lve", "略"), ("nv", "女"), ("nve", "虐")]
# Phrases of the examples' characters and those; neither schema has them as a phrase, nor makes
# them of single characters as its first sentence.
OWN_PHRASES = ["绿海", "略海", "女海", "虐海", "雪女", "音海", "美雪"]

# How each schema spells the final üe in its dictionary, and so in the readings of its user
# dictionary: a reading of the other spelling imports, but no key sequence finds it. Both schemas
# type either, and both spell ü alone as v.
UE_FINAL = {"luna_pinyin": "ve", "pinyin_simp": "ue"}


class Run:
    """The scratch directory, the environment and the log of one test run."""

    def __init__(self, bin_dir, typeable, schema, work):
        self.bin_dir = bin_dir
        self.typeable = typeable
        self.schema = schema
        self.work = work
        for name in ("home", "tmp", "table"):
            os.mkdir(os.path.join(work, name))
        # Rime's user directory, as the README's recipes name it (ibus-rime's).
        self.user = os.path.join(work, "home", ".config", "ibus", "rime")
        os.makedirs(self.user)
        # Rime's tools write logs into TMPDIR and look at HOME; the programs read the table of
        # the scratch directory and GBK.
        self.env = dict(os.environ, HOME=os.path.join(work, "home"),
                        TMPDIR=os.path.join(work, "tmp"), HANLEX_DIR=os.path.join(work, "table"),
                        LC_ALL="zh_CN.GBK",
                        PATH=bin_dir + os.pathsep + os.environ["PATH"])

    def path(self, name):
        return os.path.join(self.work, name)

    def log(self, text):
        print(text, flush=True)

    def log_lines(self, data, limit=40):
        lines = data.splitlines()
        for line in lines[:limit]:
            self.log("  " + line)
        if len(lines) > limit:
            self.log("  ... %d lines in all" % len(lines))

    def program(self, program, *args, echo_allowed=False):
        """Runs one of the project's programs in the scratch directory; it must succeed."""
        self.log("$ %s %s" % (program, " ".join(args)))
        result = subprocess.run([os.path.join(self.bin_dir, program)] + list(args),
                                cwd=self.work, env=self.env, capture_output=True)
        assert result.returncode == 0, (program, args, result.stderr)
        assert echo_allowed or result.stdout == b"", (program, result.stdout)
        return result

    def shell(self, command, cwd=None):
        """Runs a line of a README recipe with bash; it must succeed."""
        self.log("$ " + command)
        result = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", command],
                                cwd=cwd or self.work, env=self.env, capture_output=True,
                                text=True)
        assert result.returncode == 0, (command, result.stdout, result.stderr)
        self.log_lines(result.stdout + result.stderr)
        return result

    def type_phrases(self, name, when):
        """Types the phrases of the file into a session on the schema; answers the exit status
        and, per phrase and reading, rime_typeable's answer."""
        self.log("$ rime_typeable %s user %s %s    (%s)" % (SHARED_DATA, self.schema, name, when))
        result = subprocess.run([self.typeable, SHARED_DATA, self.user, self.schema,
                                 self.path(name)], cwd=self.work, env=self.env,
                                capture_output=True, text=True)
        assert result.returncode in (0, 1), result.stderr
        self.log_lines(result.stdout)
        answers = {}
        for line in result.stdout.splitlines()[:-1]:
            phrase, keys, answer = line.split("\t")
            answers[phrase, keys] = answer
        return result.returncode, answers


def read_text(path, encoding):
    with open(path, "rb") as f:
        return f.read().decode(encoding)


def write_bytes(path, data):
    with open(path, "wb") as f:
        f.write(data)


def listing_entries(text):
    """The (phrase, reading) of each line of a listing or a Rime file, in order: # lines and a
    third column (the weight) left out, a reading's syllables separated by single blanks."""
    entries = []
    for line in text.splitlines():
        if line and not line.startswith("#"):
            fields = line.split("\t")
            entries.append((fields[0], " ".join(fields[1].split())))
    return entries


def listing_pairs(text):
    return set(listing_entries(text))


def make_table(run):
    """The examples' table with the ü syllables added, each to the run of its letter's lines."""
    lines = read_text(os.path.join(EXAMPLES, "hanlex.tab"), "gbk").split("\r\n")
    start = lines.index("[DICTIONARY]") + 1
    for syllable, characters in U_SYLLABLES:
        last = max(i for i in range(start, len(lines)) if lines[i][:1] == syllable[0])
        lines.insert(last + 1, "%s %s" % (syllable, characters))
    write_bytes(os.path.join(run.work, "table", "hanlex.tab"), "\r\n".join(lines).encode("gbk"))


def compile_samples(run):
    """One phrase file of the examples' phrase list and listing and the own phrases."""
    phrases = read_text(os.path.join(EXAMPLES, "phrases.txt"), "gbk")
    phrases += "".join(phrase + "\n" for phrase in OWN_PHRASES)
    write_bytes(run.path("phrases.txt"), phrases.encode("gbk"))
    shutil.copy(os.path.join(EXAMPLES, "listing.txt"), run.path("listing.txt"))
    run.program("phrase_from_chars", "phrases.txt", "chars.bin", echo_allowed=True)
    run.program("phrase_from_syllables", "listing.txt", "listing.bin", echo_allowed=True)
    # A phrase file is its records one after the other, so two made with one table join.
    with open(run.path("phrases.bin"), "wb") as joined:
        for name in ("chars.bin", "listing.bin"):
            with open(run.path(name), "rb") as part:
                joined.write(part.read())
    run.log("$ cat chars.bin listing.bin > phrases.bin")
    run.program("phrase_dump", "phrases.bin", "phrases.lst")
    return listing_pairs(read_text(run.path("phrases.lst"), "gbk"))


def rime_syllable(syllable, schema):
    """The syllable as the schema's dictionary spells it."""
    syllable = syllable.replace("ü", "v")
    ue = re.fullmatch(r"([nl])(ve|ue)", syllable)
    return ue.group(1) + UE_FINAL[schema] if ue else syllable


def readme_block(name, schema):
    """The lines of the README's code block after <!-- tested: name -->, as run for the schema:
    luna_pinyin's recipe, with pinyin_simp's name and form where it is pinyin_simp."""
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        text = f.read()
    after = text.split("<!-- tested: %s -->\n" % name, 1)[1].lstrip("\n")
    lines = []
    for line in after.split("\n"):
        if not line.startswith("    "):
            break
        lines.append(line[4:].split("  #")[0].rstrip())
    if schema == "pinyin_simp":
        lines = [line.replace("luna_pinyin", schema).replace("--format=rime ",
                                                            "--format=rime:pinyin_simp ")
                 for line in lines]
    return lines


def home(run, name):
    return os.path.join(run.env["HOME"], name)


def dictionary_pairs(schema, pairs):
    """Those of the pairs that the schema's own dictionary holds (each schema's dictionary is
    named as the schema), as its prebuilt table lists them."""
    wanted = {phrase for phrase, _ in pairs}
    held = set()
    with open(os.path.join(SHARED_DATA, "build", schema + ".table.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] in wanted and len(fields) > 1 and (fields[0], fields[1]) in pairs:
                held.add((fields[0], fields[1]))
    return held


def check_before(run, rime_pairs):
    """No phrase that the schema's dictionary lacks is a candidate yet; the ü phrases are such."""
    held = dictionary_pairs(run.schema, rime_pairs)
    _, answers = run.type_phrases("rime.txt", "before the import")
    typed = {phrase: answer for (phrase, _), answer in answers.items()}
    for phrase, reading in rime_pairs - held:
        assert typed[phrase].startswith("not among"), (phrase, reading, typed[phrase])
    own = {pair for pair in rime_pairs if pair[0] in OWN_PHRASES}
    assert not own & held, "a sample phrase is in the schema's dictionary: %s" % (own & held)
    run.log("  not candidates: all %d that %s's dictionary lacks; its own: %s"
            % (len(rime_pairs - held), run.schema,
               " ".join(sorted(phrase for phrase, _ in held)) or "none"))


def check_lock(run, import_line):
    """An import while a session holds the user dictionary fails, naming the database's lock."""
    session = subprocess.Popen([run.typeable, SHARED_DATA, run.user, run.schema], cwd=run.work,
                               env=run.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               text=True)
    try:
        session.stdin.write("中\tzhong\n")
        session.stdin.flush()
        session.stdout.readline()  # the session has the user dictionary open once it answers
        run.log("  (a session holds the user dictionary)")
        result = subprocess.run(["bash", "-c", import_line], cwd=run.work, env=run.env,
                                capture_output=True, text=True)
        errors = [line for line in result.stderr.splitlines() if line.startswith("E")]
        run.log("  exit status %d; %s" % (result.returncode, " ".join(errors)))
        assert result.returncode != 0 and "LOCK" in result.stderr, result
    finally:
        session.stdin.close()
        session.wait()


def check_import(run, import_line, count):
    result = run.shell(import_line)
    assert "imported %d entries" % count in result.stdout, result


def check_export(run, export_line, rime_pairs):
    """The export: # lines, then a line phrase<TAB>reading<TAB>weight per phrase and reading."""
    run.shell(export_line)
    with open(home(run, "export.txt"), "rb") as f:
        exported = f.read()
    run.log_lines(exported.decode("utf-8"))
    lines = exported.decode("utf-8").split("\n")
    assert lines[0] == "# Rime user dictionary export" and lines[-1] == "", lines
    entries = [line for line in lines[:-1] if not line.startswith("#")]
    assert all(re.fullmatch(r"[^\t]+\t[a-z]+( [a-z]+)*\t-?\d+", line) for line in entries)
    assert listing_pairs(exported.decode("utf-8")) == rime_pairs, "the export differs"


def check_back(run, compile_line, pairs):
    """The export compiled back into a phrase file of the same phrases and readings."""
    os.mkdir(run.path("back"))
    run.shell(compile_line, cwd=run.path("back"))
    run.program("phrase_dump", "back/phrases.bin", "back.lst")
    back = listing_pairs(read_text(run.path("back.lst"), "gbk"))
    assert back == pairs, (back ^ pairs)
    run.log("  the same %d phrases and readings as went in" % len(back))


def check_schema(run):
    make_table(run)
    run.log("table: the examples' hanlex.tab and %s"
            % ", ".join("%s %s" % entry for entry in U_SYLLABLES))
    pairs = compile_samples(run)
    dump_line, import_line = readme_block("rime-export", run.schema)
    export_line, compile_line = readme_block("rime-import", run.schema)
    run.shell(dump_line)
    shutil.copy(home(run, "phrases.txt"), run.path("rime.txt"))
    rime_text = read_text(run.path("rime.txt"), "utf-8")
    run.log_lines(rime_text)
    rime_pairs = listing_pairs(rime_text)
    # The schema's own spelling of u-umlaut, or no key sequence would find the phrase.
    assert rime_pairs == {(phrase, " ".join(rime_syllable(s, run.schema) for s in reading.split()))
                          for phrase, reading in pairs}, rime_pairs
    check_before(run, rime_pairs)
    check_lock(run, import_line)
    check_import(run, import_line, len(rime_text.splitlines()))
    status, answers = run.type_phrases("rime.txt", "after the import")
    assert status == 0 and len(answers) == len(rime_pairs), answers
    check_export(run, export_line, rime_pairs)
    check_back(run, compile_line, pairs)


def skip_reason(schema, typeable):
    if typeable is None or not os.path.exists(typeable):
        return "rime_typeable was not built: librime-dev was not found when configuring"
    if shutil.which("rime_dict_manager") is None:
        return "needs rime_dict_manager (librime-bin)"
    if not os.path.exists(os.path.join(SHARED_DATA, "build", schema + ".table.txt")):
        return "needs the data of %s (rime-data-%s)" % (schema, schema.replace("_", "-"))
    return None


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    schema = sys.argv[2]
    typeable = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
    reason = skip_reason(schema, typeable)
    if reason:
        print("skipped: " + reason)
        return 77
    work = tempfile.mkdtemp(prefix="phrasetools_rime_")
    try:
        check_schema(Run(bin_dir, typeable, schema, work))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
