#!/usr/bin/env python3
"""Builds the programs in release mode and measures them on generated data.

For each program, on 1M and 10M lines: wall time, input MB/s and peak resident memory, beside
the time of `tr -d '\\r' < input > output` on the same input (a floor: a program that only streams
the bytes) and the ratio of the two. Times are medians of 3 runs, the program's and tr's taken in
turn so that the machine's drift touches both alike. Then the character lookup benchmark: direct
search against the indexed table.
The data is generated once into a directory outside the repository (default
~/.cache/phrasetools-bench). With --smoke, tiny data in a scratch directory: checks that it all
runs, not how fast.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "release")
PROGRAMS = [("phrase_from_chars", "phrases", "txt"), ("phrase_from_syllables", "listing", "txt"),
            ("phrase_dump", "records", "bin")]
# The same with the text side in UTF-8: the compilers' inputs converted, the dump's output.
UTF8_OPTIONS = ["--encoding=UTF-8", "--code-page=GBK"]
REPEATS = 3
MAX_RATIO = 2.0
MAX_UTF8_RATIO = 2.0  # the text side in UTF-8 against the same program in the code page


def build():
    for command in (["cmake", "--preset", "release"], ["cmake", "--build", "--preset", "release"]):
        subprocess.run(command, cwd=ROOT, check=True, stdout=subprocess.DEVNULL)


def generate(directory, lines):
    stamp = os.path.join(directory, "generated.json")
    wanted = {"lines": lines, "generator": os.path.getmtime(os.path.join(ROOT, "bench", "generate.py"))}
    if os.path.exists(stamp):
        with open(stamp) as f:
            if json.load(f) == wanted:
                return
    print("generating data in %s ..." % directory, flush=True)
    subprocess.run([sys.executable, os.path.join(ROOT, "bench", "generate.py"), directory,
                    "--lines"] + [str(n) for n in lines], check=True)
    with open(stamp, "w") as f:
        json.dump(wanted, f)


def utf8_copy(path):
    """The text file at path (GBK) in UTF-8, made once beside it."""
    copy = path[:-len(".txt")] + ".utf8.txt"
    if not os.path.exists(copy) or os.path.getmtime(copy) < os.path.getmtime(path):
        with open(path, "rb") as source, open(copy + ".part", "wb") as target:
            for line in source:
                target.write(line.decode("gbk").encode("utf-8"))
        os.replace(copy + ".part", copy)
    return copy


def is_report(stderr):
    """Whether standard error is empty, or a compiler's reasons for the lines it did not compile
    (at most 100) and its count of them."""
    lines = stderr.decode("latin-1").splitlines()
    if not lines:
        return True
    warnings = ("double-byte", "looks like UTF-8", "bytes of 0x80")
    return (re.match(r"^\S+: [\d,]+ of [\d,]+ lines compiled; ", lines[-1]) is not None
            and len(lines) <= 101
            and all(re.match(r"^\S+:\d+: ", line) and not any(w in line for w in warnings)
                    for line in lines[:-1]))


def run_once(command, stdin_path=None, stdout_path=os.devnull, env=None, output_path=None):
    """Wall time and peak resident memory (KiB) of one run of the command, which writes
    output_path (besides its standard output).

    GNU time reports the memory: a child forked from this interpreter would carry the
    interpreter's own high-water mark into its count.
    """
    # Each run starts alike: no output left from the last run to be freed, and no dirty pages of
    # it still waiting to be written back, whose write-back would slow whatever runs next.
    for path in (stdout_path, output_path):
        if path not in (None, os.devnull) and os.path.exists(path):
            os.remove(path)
    os.sync()
    with tempfile.NamedTemporaryFile("r") as report:
        with open(stdout_path, "wb") as out:
            stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
            start = time.perf_counter()
            result = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command,
                                    stdin=stdin, stdout=out, stderr=subprocess.PIPE, env=env)
            elapsed = time.perf_counter() - start
            if stdin_path:
                stdin.close()
        if result.returncode != 0:
            raise SystemExit("%s failed with status %d" % (command[0], result.returncode))
        # The benchmark data draws no warning, only the compilers' report of what they echo
        # and drop: anything else means the data or a check is wrong.
        if not is_report(result.stderr):
            raise SystemExit("%s warned: %r" % (command[0], result.stderr[:500]))
        return elapsed, int(report.read().split()[-1])


def measure(program_command, source, target, env):
    """Median wall times of the program and of tr on the same input, run in turn, and the
    program's peak resident memory (KiB)."""
    times, floors, peak = [], [], 0
    for _ in range(REPEATS):
        seconds, kib = run_once(program_command, env=env, output_path=target)
        times.append(seconds)
        peak = max(peak, kib)
        floor, _ = run_once(["tr", "-d", "\\r"], stdin_path=source, stdout_path=target + ".tr")
        floors.append(floor)
    return statistics.median(times), statistics.median(floors), peak


def program_rows(directory, lines):
    env = dict(os.environ, HANLEX_DIR=os.path.join(directory, "table"), LANG="zh_CN.GBK")
    env.pop("LC_ALL", None)
    env.pop("LC_CTYPE", None)
    rows = []
    for program, kind, extension in PROGRAMS:
        for utf8 in (False, True):
            for count in lines:
                source = os.path.join(directory, "%s-%d.%s" % (kind, count, extension))
                if utf8 and extension == "txt":
                    source = utf8_copy(source)
                target = os.path.join(directory, "out-%s-%d" % (program, count))
                size = os.path.getsize(source) / 1e6
                command = ([os.path.join(BUILD, program)] + (UTF8_OPTIONS if utf8 else []) +
                           [source, target])
                seconds, floor, peak = measure(command, source, target, env)
                name = program + (" UTF-8" if utf8 else "")
                rows.append((name, count, size, seconds, size / seconds, peak / 1024.0, floor,
                             seconds / floor))
    return rows


def lookup_ratio(directory, smoke):
    env = dict(os.environ, PHRASETOOLS_BENCH_TABLE=os.path.join(directory, "table", "hanlex.tab"))
    command = [os.path.join(BUILD, "bench", "lookup_benchmark"), "--benchmark_format=json"]
    if smoke:
        command.append("--benchmark_min_time=0.01")
    result = subprocess.run(command, env=env, check=True, capture_output=True, text=True)
    times = {b["name"]: b["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
             for b in json.loads(result.stdout)["benchmarks"]}
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--smoke", action="store_true", help="tiny data: check that it runs")
    parser.add_argument("--data", help="data directory (default ~/.cache/phrasetools-bench)")
    parser.add_argument("--programs", metavar="DIR",
                        help="measure the programs in DIR (another build, as a baseline) instead "
                             "of building them; skips the lookup benchmark")
    options = parser.parse_args()
    global BUILD
    if options.programs:
        BUILD = os.path.abspath(options.programs)
    else:
        build()
    lines = [1_000, 10_000] if options.smoke else [1_000_000, 10_000_000]
    scratch = tempfile.mkdtemp(prefix="phrasetools_bench_") if options.smoke else None
    directory = scratch or options.data or os.path.join(
        os.path.expanduser("~"), ".cache", "phrasetools-bench")
    try:
        generate(directory, lines)
        rows = program_rows(directory, lines)
        times = None if options.programs else lookup_ratio(directory, options.smoke)
    finally:
        if scratch:
            shutil.rmtree(scratch, ignore_errors=True)
    print("%-28s %11s %9s %8s %7s %9s %8s %6s" % ("program", "lines", "input MB", "time s",
                                                  "MB/s", "peak MiB", "tr s", "vs tr"))
    print("(median of %d runs each, the program's and tr's in turn)" % REPEATS)
    for program, count, size, seconds, speed, peak, floor, ratio in rows:
        print("%-28s %11s %9.1f %8.3f %7.0f %9.1f %8.3f %5.1fx" % (
            program, "{:,}".format(count), size, seconds, speed, peak, floor, ratio))
    by_name = {(r[0], r[1]): r for r in rows}
    utf8_ratios = {}
    for (name, count), row in by_name.items():
        if name.endswith(" UTF-8"):
            plain = by_name[(name[:-len(" UTF-8")], count)]
            utf8_ratios[(name, count)] = row[3] / plain[3]
    print("\nthe text side in UTF-8 against the same program in the code page (time):")
    for (name, count), ratio in sorted(utf8_ratios.items()):
        print("  %-28s %11s %5.2fx" % (name, "{:,}".format(count), ratio))
    if times is None:
        return 0
    direct, indexed = times["BM_DirectLookup"], times["BM_IndexedLookup"]
    print("\ncharacter lookup: direct %.0f ns, indexed %.1f ns: %.0f times faster; "
          "indexing all lists once after loading: %.0f us"
          % (direct, indexed, direct / indexed, times["BM_IndexCharacterLists"] / 1e3))
    if options.smoke:
        print("smoke run: 1 passed, 0 failed")
        return 0
    # Targets: on the largest input at most twice the tr floor; memory at most 8 MiB and flat.
    largest = max(lines)
    misses = [r[0] for r in rows if (r[1] == largest and r[7] > MAX_RATIO and
                                     not r[0].endswith("UTF-8")) or r[5] > 8]
    misses += [name for (name, count), ratio in utf8_ratios.items()
               if count == largest and ratio > MAX_UTF8_RATIO]
    peaks = {}
    for r in rows:
        peaks.setdefault(r[0], []).append(r[5])
    misses += [p for p, values in peaks.items() if max(values) - min(values) > 0.5]
    if direct / indexed < 100:
        misses.append("character lookup")
    print("targets (10M lines <= %.1fx tr, in UTF-8 <= %.1fx the code page's, <= 8 MiB and "
          "flat, lookup >= 100x): " % (MAX_RATIO, MAX_UTF8_RATIO) +
          ("all met" if not misses else "missed by " + ", ".join(sorted(set(misses)))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
