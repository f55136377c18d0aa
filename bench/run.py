#!/usr/bin/env python3
"""Builds the programs in release mode and measures them on generated data.

For each program, on 1M and 10M lines: wall time, input MB/s and peak resident memory, beside
the time of `tr -d '\\r' < input > output` on the same input (a floor: a program that only streams
the bytes) and the ratio of the two. Times are medians of 5 runs, the program's and tr's taken in
turn so that the machine's drift touches both alike. Then the character lookup benchmark: direct
search against the indexed table. Then phrase_from_chars --readings with a readings file of the
size of libime's dictionary (175,000 lines, about 3 MB): its rows beside the program's own, the
load of the file (Google Benchmark, as a listing in GBK and as libime's text in UTF-8), and the
memory the readings take, against the file's size.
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
REPEATS = 5
MAX_RATIO = 1.5
MAX_UTF8_RATIO = 2.0  # the text side in UTF-8 against the same program in the code page
MAX_MIB = 4  # peak resident memory, whatever the input's size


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
    (at most 100) and its count of them (and of those it read by --readings)."""
    lines = stderr.decode("latin-1").splitlines()
    if not lines:
        return True
    warnings = ("double-byte", "looks like UTF-8", "bytes of 0x80")
    count = r"^\S+: [\d,]+ of [\d,]+ lines compiled(, [\d,]+ of them with their reading from --readings)?; "
    return (re.match(count, lines[-1]) is not None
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


READINGS = {"listing": "readings-listing.txt", "libime": "readings-libime.txt"}
# The readings take at most this many times their file's size in memory, and load in this time.
MAX_READINGS_MEMORY = 2.0
MAX_READINGS_LOAD_MS = 100.0


def program_env(directory):
    env = dict(os.environ, HANLEX_DIR=os.path.join(directory, "table"), LANG="zh_CN.GBK")
    env.pop("LC_ALL", None)
    env.pop("LC_CTYPE", None)
    return env


def program_rows(directory, lines):
    env = program_env(directory)
    readings = ["--readings=" + os.path.join(directory, READINGS["listing"])]
    runs = [(program, kind, extension, []) for program, kind, extension in PROGRAMS]
    runs.append(("phrase_from_chars", "phrases", "txt", readings))
    rows = []
    for program, kind, extension, options in runs:
        for utf8 in (False, True) if not options else (False,):
            for count in lines:
                source = os.path.join(directory, "%s-%d.%s" % (kind, count, extension))
                if utf8 and extension == "txt":
                    source = utf8_copy(source)
                target = os.path.join(directory, "out-%s-%d" % (program, count))
                size = os.path.getsize(source) / 1e6
                command = ([os.path.join(BUILD, program)] + (UTF8_OPTIONS if utf8 else []) +
                           options + [source, target])
                seconds, floor, peak = measure(command, source, target, env)
                name = program + (" UTF-8" if utf8 else "") + (" --readings" if options else "")
                rows.append((name, count, size, seconds, size / seconds, peak / 1024.0, floor,
                             seconds / floor))
    return rows


def readings_memory(directory, smallest):
    """What each readings file adds to phrase_from_chars's peak memory on the smallest input,
    in MB, and the file's size in MB."""
    env = program_env(directory)
    source = os.path.join(directory, "phrases-%d.txt" % smallest)
    target = os.path.join(directory, "out-readings")
    command = [os.path.join(BUILD, "phrase_from_chars"), source, target]
    _, without = run_once(command, env=env, output_path=target)
    added = {}
    for form, name in READINGS.items():
        path = os.path.join(directory, name)
        _, peak = run_once(command[:1] + ["--readings=" + path] + command[1:], env=env,
                           output_path=target)
        added[form] = ((peak - without) * 1024 / 1e6, os.path.getsize(path) / 1e6)
    return added


def readings_load(directory, smooth):
    """Median wall and CPU milliseconds of each readings file's load."""
    env = dict(os.environ, PHRASETOOLS_BENCH_TABLE=os.path.join(directory, "table", "hanlex.tab"),
               PHRASETOOLS_BENCH_READINGS_DIR=directory)
    command = [os.path.join(BUILD, "bench", "readings_benchmark"), "--benchmark_format=json",
               "--benchmark_repetitions=%d" % (1 if smooth else 5),
               "--benchmark_report_aggregates_only=true"]
    result = subprocess.run(command, env=env, check=True, capture_output=True, text=True)
    times = {}
    for b in json.loads(result.stdout)["benchmarks"]:
        if b.get("aggregate_name", "median") == "median":
            form = "listing" if "Listing" in b["run_name"] else "libime"
            times[form] = (b["real_time"], b["cpu_time"])
    return times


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
        memory = readings_memory(directory, min(lines))
        load = None if options.programs else readings_load(directory, options.smoke)
    finally:
        if scratch:
            shutil.rmtree(scratch, ignore_errors=True)
    print("%-32s %11s %9s %8s %7s %9s %8s %6s" % ("program", "lines", "input MB", "time s",
                                                  "MB/s", "peak MiB", "tr s", "vs tr"))
    print("(median of %d runs each, the program's and tr's in turn)" % REPEATS)
    for program, count, size, seconds, speed, peak, floor, ratio in rows:
        print("%-32s %11s %9.1f %8.3f %7.0f %9.1f %8.3f %5.1fx" % (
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
    print()
    for form, (added, size) in memory.items():
        print("readings as %s: %.1f MB of file, %.1f MB of memory (%.2f times its size)%s"
              % (form, size, added, added / size,
                 ", loaded in %.1f ms (%.1f ms of CPU)" % load[form] if load else ""))
    if times is None:
        return 0
    direct, indexed = times["BM_DirectLookup"], times["BM_IndexedLookup"]
    print("\ncharacter lookup: direct %.0f ns, indexed %.1f ns: %.0f times faster; "
          "indexing all lists once after loading: %.0f us"
          % (direct, indexed, direct / indexed, times["BM_IndexCharacterLists"] / 1e3))
    if options.smoke:
        print("smoke run: 1 passed, 0 failed")
        return 0
    # Targets: on the largest input at most 1.5 times the tr floor; memory at most 4 MiB and flat;
    # the readings have targets of their own.
    largest = max(lines)
    misses = [r[0] for r in rows if "--readings" not in r[0] and
              ((r[1] == largest and r[7] > MAX_RATIO and not r[0].endswith("UTF-8")) or
               r[5] > MAX_MIB)]
    misses += [name for (name, count), ratio in utf8_ratios.items()
               if count == largest and ratio > MAX_UTF8_RATIO]
    peaks = {}
    for r in rows:
        peaks.setdefault(r[0], []).append(r[5])
    misses += [p for p, values in peaks.items() if max(values) - min(values) > 0.5]
    if direct / indexed < 100:
        misses.append("character lookup")
    misses += ["readings' memory as " + form for form, (added, size) in memory.items()
               if added > MAX_READINGS_MEMORY * size]
    misses += ["readings' load as " + form for form, (wall, _) in load.items()
               if wall > MAX_READINGS_LOAD_MS]
    print("targets (10M lines <= %.1fx tr, in UTF-8 <= %.1fx the code page's, <= %d MiB and "
          "flat, lookup >= 100x, readings <= %.0fx their size and <= %.0f ms): "
          % (MAX_RATIO, MAX_UTF8_RATIO, MAX_MIB, MAX_READINGS_MEMORY, MAX_READINGS_LOAD_MS) +
          ("all met" if not misses else "missed by " + ", ".join(sorted(set(misses)))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
