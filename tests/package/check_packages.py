"""Checks a package as a user gets it: unpacked into a scratch directory and run on the sample
data (compile the phrase list, dump the phrase file, compile the listing again, and compare).

  tgz     the Linux tar archive: its files, and the round trip with the unpacked programs
  deb     the Debian package: its fields and files, the round trip with the programs unpacked by
          dpkg-deb -x, and lintian, which must report no error
  win64   the 64-bit Windows zip: its files, the version resource of each .exe, and the round
          trip with the unzipped programs under Wine
  win32   the 32-bit Windows zip: its files and version resources (32-bit programs cannot run
          on these machines)
"""

import argparse
import gzip
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile

PROGRAMS = ("phrase_dump", "phrase_from_chars", "phrase_from_syllables")
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "msvcrt.dll"}
MANUALS = ("phrase_dump.1", "phrase_from_chars.1", "phrase_from_syllables.1", "hanlex.tab.5")


def show(title, names):
    print("%s:" % title)
    for name in sorted(names):
        print("    " + name)


def expect_files(names, expected, what):
    missing = sorted(set(expected) - set(names))
    assert not missing, "%s lacks %s" % (what, missing)


def round_trip(examples, run, work):
    """The demo's round trip: phrases.txt -> phrases.bin -> phrases.lst -> again.bin."""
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


def posix_runner(bin_dir, examples, work, version):
    env = dict(os.environ, HANLEX_DIR=examples, LC_ALL="zh_CN.GBK")

    def run(program, source, target):
        result = subprocess.run([os.path.join(bin_dir, program), source, target], cwd=work,
                                env=env, capture_output=True)
        assert result.returncode == 0, (program, result)
        return result.stderr

    for program in PROGRAMS:
        out = subprocess.check_output([os.path.join(bin_dir, program), "--version"], env=env)
        assert out.startswith(("%s (phrasetools) %s\n" % (program, version)).encode()), out
    return run


def check_tgz(options, scratch):
    path = os.path.join(options.packages,
                        "phrasetools-%s-Linux-x86_64.tar.gz" % options.version)
    with tarfile.open(path) as archive:
        names = archive.getnames()
        show(os.path.basename(path), names)
        top = "phrasetools-%s-Linux-x86_64" % options.version
        expect_files(names, ["%s/bin/%s" % (top, p) for p in PROGRAMS] +
                     ["%s/share/man/man%s/%s.gz" % (top, m[-1], m) for m in MANUALS] +
                     ["%s/share/doc/phrasetools/%s" % (top, d)
                      for d in ("README.md", "copyright", "changelog.gz")], path)
        archive.extractall(scratch)
    root = os.path.join(scratch, top)
    check_manual_version(os.path.join(root, "share", "man", "man1", "phrase_dump.1.gz"),
                         options.version)
    work = os.path.join(scratch, "work")
    os.mkdir(work)
    run = posix_runner(os.path.join(root, "bin"), options.examples, work, options.version)
    round_trip(options.examples, run, work)


def check_manual_version(path, version):
    with gzip.open(path, "rt") as f:
        title = f.readline()
    assert '"phrasetools %s"' % version in title, title


def check_deb(options, scratch):
    path = os.path.join(options.packages, "phrasetools_%s_amd64.deb" % options.version)
    listing = subprocess.check_output(["dpkg-deb", "-c", path], text=True)
    print(listing)
    names = ["/" + line.split()[-1].lstrip("./") for line in listing.splitlines()]
    expect_files(names, ["/usr/bin/" + p for p in PROGRAMS] +
                 ["/usr/share/man/man%s/%s.gz" % (m[-1], m) for m in MANUALS] +
                 ["/usr/share/doc/phrasetools/" + d
                  for d in ("README.md", "copyright", "changelog.gz")], path)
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
    work = os.path.join(scratch, "work")
    os.mkdir(work)
    run = posix_runner(os.path.join(root, "usr", "bin"), options.examples, work, options.version)
    round_trip(options.examples, run, work)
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
                     [top + "manuals/%s.txt" % m for m in MANUALS], path)
        archive.extractall(scratch)
    root = os.path.join(scratch, top)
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
    with open(os.path.join(root, "manuals", "phrase_dump.1.txt"), "rb") as f:
        manual = f.read()
    assert b"\r\n" in manual and b"\x08" not in manual and b"\x1b" not in manual
    return root


def check_win64(options, scratch):
    root = check_zip(options, scratch, "win64")
    # Wine's own prefix and locale, made once in --scratch; the table goes in its system
    # directory, and zh_CN.UTF-8 gives code page 936.
    prefix = os.path.join(options.scratch, "wineprefix")
    env = dict(os.environ, WINEPREFIX=prefix, LOCPATH=os.path.join(options.scratch, "locale"),
               WINEDEBUG="-all", LANG="zh_CN.UTF-8")
    env.pop("LC_ALL", None)
    subprocess.run(["sh", options.wine_setup], env=env, check=True)
    shutil.copy(os.path.join(options.examples, "hanlex.tab"),
                os.path.join(prefix, "drive_c", "windows", "system32", "hanlex.tab"))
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
    round_trip(options.examples, run, work)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("kind", choices=("tgz", "deb", "win64", "win32"))
    parser.add_argument("--packages", required=True, help="directory cpack wrote the packages to")
    parser.add_argument("--version", required=True)
    parser.add_argument("--examples", required=True, help="the sample data")
    parser.add_argument("--wine-setup", help="script that prepares a Wine prefix (win64)")
    parser.add_argument("--scratch", help="where the Wine prefix is kept (win64)")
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
