"""Checks a package as a user gets it: unpacked into a scratch directory and run on the sample
data it ships (compile the phrase list, dump the phrase file, compile the listing again, and
compare), with the sample table where the unpacked programs find it by themselves: beside them,
with no HANLEX_DIR and no table in any other place they search.

  tgz     the Linux tar archive: its files, the round trip with the unpacked programs, and the
          golden cases of the table search (--search-cases) run with them
  deb     the Debian package: its fields and files, the round trip with the programs unpacked by
          dpkg-deb -x, and lintian, which must report no error
  win64   the 64-bit Windows zip: its files and documents, the version resource of each .exe, and
          the round trip with the unzipped programs under Wine
  win32   the 32-bit Windows zip: its files, documents and version resources (32-bit programs
          cannot run on these machines)

The sample files ship in the packages' examples folder, where no program looks for a table.
"""

import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile

PROGRAMS = ("phrase_dump", "phrase_from_chars", "phrase_from_syllables")
# DLLs of every Windows: shell32 splits the command line in UTF-16 (CommandLineToArgvW).
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "msvcrt.dll", "shell32.dll"}
MANUALS = ("phrase_dump.1", "phrase_from_chars.1", "phrase_from_syllables.1", "hanlex.tab.5")
SAMPLES = ("hanlex.tab", "phrases.txt", "listing.txt", "phrases.utf8.txt", "listing.utf8.txt")
POSIX_EXAMPLES = SAMPLES + ("libime_table.py",)


def show(title, names):
    print("%s:" % title)
    for name in sorted(names):
        print("    " + name)


def expect_files(names, expected, what):
    missing = sorted(set(expected) - set(names))
    assert not missing, "%s lacks %s" % (what, missing)


def expect_tables_only_in(names, examples):
    """The only table a package holds is the sample, where no program looks for one."""
    tables = [n for n in names if n.rstrip("/").endswith("hanlex.tab")]
    assert tables == [examples + "hanlex.tab"], tables


def expect_same_examples(directory, examples, names):
    """The packaged sample files are the project's, byte for byte."""
    for name in names:
        with open(os.path.join(directory, name), "rb") as f, \
                open(os.path.join(examples, name), "rb") as g:
            assert f.read() == g.read(), name + " differs from the project's sample"


def round_trip(examples, run, work):
    """The demo's round trip, on the sample phrases in examples: phrases.txt -> phrases.bin ->
    phrases.lst -> again.bin."""
    shutil.copy(os.path.join(examples, "phrases.txt"), work)
    report = run("phrase_from_chars", "phrases.txt", "phrases.bin").replace(b"\r\n", b"\n")
    assert report.endswith(b"phrases.txt: 7 of 13 lines compiled; 5 echoed, 1 dropped "
                           b"(over 8 characters)\n"), report
    assert run("phrase_dump", "phrases.bin", "phrases.lst") == b""
    assert run("phrase_from_syllables", "phrases.lst", "again.bin") == b""
    with open(os.path.join(work, "phrases.bin"), "rb") as f:
        first = f.read()
    with open(os.path.join(work, "again.bin"), "rb") as f:
        again = f.read()
    assert len(first) > 0 and first == again, "the round trip changed the phrase file"
    with open(os.path.join(work, "phrases.lst"), "rb") as f:
        listing = f.read().decode("gbk")
    assert listing.startswith("你好\tni hao\r\n中国\tzhong guo\r\n"), listing
    print("round trip: %d bytes, %d phrases, compiled again byte for byte"
          % (len(first), listing.count("\n")))


def own_environment(scratch):
    """No HANLEX_DIR, and the user's and the system's data directories empty."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("HANLEX_DIR", "XDG_DATA_HOME", "XDG_DATA_DIRS") and
           not k.startswith("LC_")}
    env.update(HOME=os.path.join(scratch, "home"), XDG_DATA_DIRS=os.path.join(scratch, "data"))
    return env


def posix_runner(bin_dir, examples, work, version):
    """Runs the programs of bin_dir with the sample table beside them, in share/phrasetools."""
    share = os.path.join(os.path.dirname(bin_dir), "share", "phrasetools")
    os.makedirs(share)
    shutil.copy(os.path.join(examples, "hanlex.tab"), share)
    env = dict(own_environment(work), LC_ALL="zh_CN.GBK")

    def run(program, source, target):
        result = subprocess.run([os.path.join(bin_dir, program), source, target], cwd=work,
                                env=env, capture_output=True)
        assert result.returncode == 0, (program, result)
        return result.stderr

    for program in PROGRAMS:
        out = subprocess.check_output([os.path.join(bin_dir, program), "--version"], env=env)
        assert out.startswith(("%s (phrasetools) %s\n" % (program, version)).encode()), out
    shown = subprocess.check_output([os.path.join(bin_dir, "phrase_dump"), "--help"], env=env)
    expected = ("Table:     %s/hanlex.tab\n           (beside the program; place 3 of 3 in the "
                "search order)\n" % share).encode()
    assert expected in shown, shown
    print("the unpacked programs find the table beside them:\n" + expected.decode())
    return run


def check_tgz(options, scratch):
    path = os.path.join(options.packages,
                        "phrasetools-%s-Linux-x86_64.tar.gz" % options.version)
    with tarfile.open(path) as archive:
        names = archive.getnames()
        show(os.path.basename(path), names)
        top = "phrasetools-%s-Linux-x86_64" % options.version
        doc = "%s/share/doc/phrasetools/" % top
        expect_files(names, ["%s/bin/%s" % (top, p) for p in PROGRAMS] +
                     ["%s/share/man/man%s/%s.gz" % (top, m[-1], m) for m in MANUALS] +
                     [doc + d for d in ("README.md", "copyright", "changelog.gz")] +
                     [doc + "examples/" + e for e in POSIX_EXAMPLES], path)
        expect_tables_only_in(names, doc + "examples/")
        archive.extractall(scratch)
    root = os.path.join(scratch, top)
    examples = os.path.join(root, "share", "doc", "phrasetools", "examples")
    expect_same_examples(examples, options.examples, POSIX_EXAMPLES)
    check_manual_version(os.path.join(root, "share", "man", "man1", "phrase_dump.1.gz"),
                         options.version)
    # The table search, case by case, with the unpacked programs.
    subprocess.run([sys.executable, os.path.join(os.path.dirname(options.search_cases),
                                                 "golden.py"),
                    "--bin", os.path.join(root, "bin"), "--project-version", options.version,
                    options.search_cases], check=True)
    work = os.path.join(scratch, "work")
    os.mkdir(work)
    run = posix_runner(os.path.join(root, "bin"), examples, work, options.version)
    round_trip(examples, run, work)


def check_manual_version(path, version):
    with gzip.open(path, "rt") as f:
        title = f.readline()
    assert '"phrasetools %s"' % version in title, title


def check_deb(options, scratch):
    path = os.path.join(options.packages, "phrasetools_%s_amd64.deb" % options.version)
    listing = subprocess.check_output(["dpkg-deb", "-c", path], text=True)
    print(listing)
    names = ["/" + line.split()[-1].lstrip("./") for line in listing.splitlines()]
    doc = "/usr/share/doc/phrasetools/"
    expect_files(names, ["/usr/bin/" + p for p in PROGRAMS] +
                 ["/usr/share/man/man%s/%s.gz" % (m[-1], m) for m in MANUALS] +
                 [doc + d for d in ("README.md", "copyright", "changelog.gz")] +
                 [doc + "examples/" + e for e in POSIX_EXAMPLES], path)
    expect_tables_only_in(names, doc + "examples/")
    fields = subprocess.check_output(["dpkg-deb", "-f", path], text=True)
    print(fields)
    assert "Section: utils" in fields and "Architecture: amd64" in fields, fields
    assert "Version: %s" % options.version in fields, fields
    assert "Depends: libc6" in fields, "the dependencies were not found: " + fields
    root = os.path.join(scratch, "root")
    subprocess.run(["dpkg-deb", "-x", path, root], check=True)
    check_manual_version(os.path.join(root, "usr", "share", "man", "man1", "phrase_dump.1.gz"),
                         options.version)
    for program in PROGRAMS:
        kind = subprocess.check_output(["file", os.path.join(root, "usr", "bin", program)],
                                       text=True)
        assert "stripped" in kind and "not stripped" not in kind, kind
    examples = os.path.join(root, "usr", "share", "doc", "phrasetools", "examples")
    expect_same_examples(examples, options.examples, POSIX_EXAMPLES)
    work = os.path.join(scratch, "work")
    os.mkdir(work)
    run = posix_runner(os.path.join(root, "usr", "bin"), examples, work, options.version)
    round_trip(examples, run, work)
    lintian = subprocess.run(["lintian", "--info", path], capture_output=True, text=True)
    print("lintian:\n" + (lintian.stdout + lintian.stderr or "(nothing to report)\n"))
    errors = [line for line in lintian.stdout.splitlines() if line.startswith("E:")]
    assert not errors and lintian.returncode in (0, 2), "lintian reports errors"


def version_strings(data):
    """The StringFileInfo values of a Windows program's version resource, by key."""
    values = {}
    for key in ("CompanyName", "FileDescription", "FileVersion", "InternalName",
                "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"):
        marker = key.encode("utf-16-le") + b"\0\0"
        at = data.find(marker)
        if at < 0:
            continue
        at += len(marker)
        while data[at:at + 2] == b"\0\0":  # padding to a 32-bit boundary
            at += 2
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        values[key] = data[at:end].decode("utf-16-le")
    return values


def check_zip(options, scratch, system):
    path = os.path.join(options.packages, "phrasetools-%s-%s.zip" % (options.version, system))
    top = "phrasetools-%s-%s/" % (options.version, system)
    with zipfile.ZipFile(path) as archive:
        names = archive.namelist()
        show(os.path.basename(path), names)
        expect_files(names, [top + p + ".exe" for p in PROGRAMS] +
                     [top + d for d in ("README.txt", "LICENSE.txt", "CHANGELOG.txt")] +
                     [top + "manuals/%s.txt" % m for m in MANUALS] +
                     [top + "examples/" + e for e in SAMPLES], path)
        expect_tables_only_in(names, top + "examples/")
        archive.extractall(scratch)
    root = os.path.join(scratch, top)
    expect_same_examples(os.path.join(root, "examples"), options.examples, SAMPLES)
    check_windows_documents(root, options.version)
    for program in PROGRAMS:
        with open(os.path.join(root, program + ".exe"), "rb") as f:
            data = f.read()
        values = version_strings(data)
        print("%s.exe: %s" % (program, values))
        assert values.get("FileVersion") == options.version, values
        assert values.get("ProductVersion") == options.version, values
        assert values.get("ProductName") == "phrasetools", values
        assert values.get("FileDescription", "").startswith(program + " - "), values
        assert "MIT" in values.get("LegalCopyright", ""), values
        machine = data[data.find(b"PE\0\0") + 4:data.find(b"PE\0\0") + 6]
        assert machine == (b"\x64\x86" if system == "win64" else b"\x4c\x01"), machine
        # Everything a program needs is inside: it imports nothing but Windows' own DLLs.
        objdump = ("x86_64" if system == "win64" else "i686") + "-w64-mingw32-objdump"
        headers = subprocess.check_output([objdump, "-p", os.path.join(root, program + ".exe")],
                                          text=True)
        dlls = {line.split()[-1].lower() for line in headers.splitlines() if "DLL Name" in line}
        assert dlls <= SYSTEM_DLLS, dlls
    return root


def check_windows_documents(root, version):
    """Every text is plain ASCII with CR LF line ends, the manuals unhyphenated, and README.txt
    is the one written for Windows users."""
    texts = ["README.txt", "LICENSE.txt", "CHANGELOG.txt"] + ["manuals/%s.txt" % m
                                                            for m in MANUALS]
    for name in texts:
        with open(os.path.join(root, name), "rb") as f:
            data = f.read()
        lines = data.split(b"\r\n")
        assert lines[-1] == b"" and all(b"\n" not in line for line in lines), name + ": line ends"
        if name != "CHANGELOG.txt":  # the changelog's own words, as they are written
            assert all(byte < 0x80 for byte in data), name + ": not plain ASCII"
        assert b"\x08" not in data and b"\x1b" not in data, name + ": overstrike or escapes"
        if name.startswith("manuals/"):
            # A word cut at the end of a line by hyphenation ("han-" / "lex.tab").
            cut = [line for line in lines if re.search(rb"[a-z]-$", line)]
            assert not cut, (name, cut)
    with open(os.path.join(root, "README.txt"), "rb") as f:
        readme = f.read().decode("ascii")
    for words in ("Version %s." % version, "HANLEX_DIR", "C:\\Windows\\System32",
                  "C:\\Windows\\SysWOW64", "Language for non-Unicode", "GBK",
                  "phrase_dump /?", "examples"):
        assert words in readme, "README.txt does not mention " + words
    with open(os.path.join(root, "manuals", "hanlex.tab.5.txt"), "rb") as f:
        assert b"a <U+554A><U+963F>\r\n" in f.read(), "hanlex.tab.5.txt: the example's characters"


def check_win64(options, scratch):
    root = check_zip(options, scratch, "win64")
    # Wine's own prefix and locale, made once in --scratch, with no table in either system
    # directory; zh_CN.UTF-8 gives code page 936. The sample table goes beside the programs.
    prefix = os.path.join(options.scratch, "wineprefix")
    env = dict(own_environment(scratch), WINEPREFIX=prefix,
               LOCPATH=os.path.join(options.scratch, "locale"), WINEDEBUG="-all",
               LANG="zh_CN.UTF-8")
    subprocess.run(["sh", options.wine_setup], env=env, check=True)
    for system in ("system32", "syswow64"):
        table = os.path.join(prefix, "drive_c", "windows", system, "hanlex.tab")
        if os.path.exists(table):
            os.remove(table)
    examples = os.path.join(root, "examples")
    shutil.copy(os.path.join(examples, "hanlex.tab"), root)
    work = os.path.join(scratch, "work")
    os.mkdir(work)

    def run(program, source, target):
        result = subprocess.run(["/usr/lib/wine/wine64", os.path.join(root, program + ".exe"),
                                 source, target], cwd=work, env=env, capture_output=True)
        assert result.returncode == 0, (program, result)
        return result.stderr

    version = subprocess.run(["/usr/lib/wine/wine64", os.path.join(root, "phrase_dump.exe"),
                              "--version"], env=env, capture_output=True).stdout
    assert version.startswith(("phrase_dump (phrasetools) %s\r\n" % options.version).encode())
    shown = subprocess.run(["/usr/lib/wine/wine64", os.path.join(root, "phrase_dump.exe"),
                            "--help"], env=env, capture_output=True).stdout
    expected = ("Table:     Z:%s\\hanlex.tab\r\n           (the program's directory; place 3 of 3 "
                "in the search order)\r\n" % root.rstrip("/").replace("/", "\\")).encode()
    assert expected in shown, shown
    round_trip(examples, run, work)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("kind", choices=("tgz", "deb", "win64", "win32"))
    parser.add_argument("--packages", required=True, help="directory cpack wrote the packages to")
    parser.add_argument("--version", required=True)
    parser.add_argument("--examples", required=True, help="the sample data")
    parser.add_argument("--wine-setup", help="script that prepares a Wine prefix (win64)")
    parser.add_argument("--scratch", help="where the Wine prefix is kept (win64)")
    parser.add_argument("--search-cases", help="the golden cases of the table search (tgz)")
    options = parser.parse_args()
    scratch = tempfile.mkdtemp(prefix="phrasetools_package_")
    try:
        check = {"tgz": check_tgz, "deb": check_deb, "win64": check_win64,
                 "win32": lambda o, s: check_zip(o, s, "win32")}[options.kind]
        check(options, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
