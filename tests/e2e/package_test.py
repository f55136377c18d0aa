"""What a user gets besides the programs: man pages, sample data and the installed tree.

  man DIR VERSION   every man page in DIR renders without a warning and shows the version
  examples DIR      examples/make_examples.py writes the sample files exactly as they are kept
  install BUILD     cmake --install puts programs, man pages, README and the sample files in
                    place, and no table where a program looks for one; with the sample table put
                    in the prefix's share/phrasetools, and no HANLEX_DIR, the installed programs
                    find it and compile and dump the sample phrases
"""

import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PROGRAMS = ("phrase_dump", "phrase_from_chars", "phrase_from_syllables")


def check_man(directory, version):
    pages = sorted(f for f in os.listdir(directory) if f[-2:] in (".1", ".5"))
    assert [p[:-2] for p in pages] == sorted(PROGRAMS + ("hanlex.tab",)), pages
    for page in pages:
        path = os.path.join(directory, page)
        result = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", path],
                                capture_output=True)
        assert result.returncode == 0 and result.stderr == b"", (page, result.stderr)
        with open(path) as f:
            title = f.readline()
        assert '"phrasetools %s"' % version in title, title


def check_examples(directory):
    names = ("hanlex.tab", "phrases.txt", "listing.txt", "phrases.utf8.txt", "listing.utf8.txt")
    kept = {}
    for name in names:
        with open(os.path.join(directory, name), "rb") as f:
            kept[name] = f.read()
    scratch = tempfile.mkdtemp()
    try:
        shutil.copy(os.path.join(directory, "make_examples.py"), scratch)
        subprocess.run([sys.executable, os.path.join(scratch, "make_examples.py")], check=True)
        for name in names:
            with open(os.path.join(scratch, name), "rb") as f:
                assert f.read() == kept[name], name + " differs from what make_examples.py writes"
    finally:
        shutil.rmtree(scratch)


def check_install(build):
    prefix = tempfile.mkdtemp(prefix="phrasetools_install_")
    try:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        for program in PROGRAMS:
            assert os.access(os.path.join(prefix, "bin", program), os.X_OK), program
            assert os.path.isfile(os.path.join(prefix, "share", "man", "man1",
                                               program + ".1.gz"))
        assert os.path.isfile(os.path.join(prefix, "share", "man", "man5", "hanlex.tab.5.gz"))
        doc = os.path.join(prefix, "share", "doc", "phrasetools")
        for name in ("README.md", "copyright", "changelog.gz", "examples/hanlex.tab",
                     "examples/phrases.txt", "examples/listing.txt", "examples/phrases.utf8.txt",
                     "examples/listing.utf8.txt", "examples/libime_table.py"):
            assert os.path.isfile(os.path.join(doc, name)), name
        for top, _, files in os.walk(prefix):
            assert "hanlex.tab" not in files or top == os.path.join(doc, "examples"), \
                "a table was installed in " + top
        # The programs find the table of their own prefix, with nothing pointing at it.
        share = os.path.join(prefix, "share", "phrasetools")
        os.mkdir(share)
        shutil.copy(os.path.join(doc, "examples", "hanlex.tab"), share)
        env = {k: v for k, v in os.environ.items()
               if k not in ("HANLEX_DIR", "XDG_DATA_HOME", "LC_ALL", "LC_CTYPE")}
        env.update(LANG="zh_CN.GBK", HOME=os.path.join(prefix, "home"),
                   XDG_DATA_DIRS=os.path.join(prefix, "data"))
        bin_dir = os.path.join(prefix, "bin")
        phrases = os.path.join(ROOT, "examples", "phrases.txt")
        compiled = os.path.join(prefix, "phrases.bin")
        listing = os.path.join(prefix, "phrases.lst")
        result = subprocess.run([os.path.join(bin_dir, "phrase_from_chars"), phrases, compiled],
                                env=env, check=True, capture_output=True)
        assert result.stdout.decode("gbk") == "北京\n银行\n长大\n音乐\n白天\n", result.stdout
        # The sample data draws no warning: only the reasons for what it echoes and drops.
        assert result.stderr.decode("gbk").replace(phrases + ":", "") == (
            "7: 京 has no syllable in the table\n"
            "8: 行 has 2 syllables: hang, xing\n"
            "9: 长 has 2 syllables: chang, zhang\n"
            "10: 乐 has 2 syllables: le, yue\n"
            "11: 天 has no syllable in the table\n"
            "12: dropped: 11 characters, more than the 8 of a phrase\n"
            " 7 of 13 lines compiled; 5 echoed, 1 dropped (over 8 characters)\n"), result.stderr
        result = subprocess.run([os.path.join(bin_dir, "phrase_dump"), compiled, listing],
                                env=env, check=True, capture_output=True)
        assert result.stderr == b"", result.stderr
        listing_name = os.path.join(ROOT, "examples", "listing.txt")
        result = subprocess.run([os.path.join(bin_dir, "phrase_from_syllables"), listing_name,
                                 compiled], env=env, check=True, capture_output=True)
        assert result.stderr.decode().replace(listing_name + ":", "") == (
            '4: syllable "jing" is not in the table\n'
            "5: 2 characters but 1 syllable\n"
            '6: syllable "Xue" is not in the table; "xue" is\n'
            " 4 of 7 lines compiled; 3 echoed\n"), result.stderr
        with open(listing, "rb") as f:
            lines = f.read().decode("gbk").split("\r\n")
        assert lines[:2] == ["你好\tni hao", "中国\tzhong guo"] and len(lines) == 8, lines
    finally:
        shutil.rmtree(prefix)


def main():
    check = {"man": check_man, "examples": check_examples, "install": check_install}
    check[sys.argv[1]](*sys.argv[2:])
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
