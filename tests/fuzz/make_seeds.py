"""Writes the seed corpora from the golden cases' tables and inputs (run once; kept small).

The first byte of every seed chooses the code page (1: GBK) and, for the table target, bit 2
asks for the character lists. The differential targets also get the compilers' long lines, each
after a compiled line and each across the start of a read of the tiny block that the fuzz-tiny
build uses (--block-bytes), and phrase_from_chars gets phrases of the fixed table's characters
with each choice of readings files (bits 4 to 6 of the first byte; see fuzz_support.h).
"""

import argparse
import hashlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import golden  # noqa: E402

TARGETS = {"phrase_dump": "dump", "phrase_from_syllables": "from_syllables",
           "phrase_from_chars": "from_chars"}
MAX_SEED_BYTES = 4096


def save(target, data):
    if len(data) > MAX_SEED_BYTES:
        return
    directory = os.path.join(HERE, "corpus", target)
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, hashlib.sha1(data).hexdigest()[:16]), "wb") as f:
        f.write(data)


def long_line_seeds(parts, block):
    """The long lines of a compiler's cases one by one: after a compiled line, and across the
    start of a read."""
    compiled, tail, fillers = parts[:3]
    for line_end in golden.LONG_LINE_ENDS:
        for line in golden.long_lines(tail, line_end):
            yield compiled + line + compiled
            for offset in golden.straddling_offsets(line, tail, line_end):
                yield golden.place_at_read_start(compiled, line, offset, fillers, block) + compiled


# Phrases of the fixed table's characters (fuzz_support.cc) that its readings files read in each
# way, some amid lines of the common kind, and lines that a listing would hold, for a run whose
# input is its own readings file.
READINGS_PHRASES = [b"\xb0\xa1\xb0\xa2", b"\xb0\xa2\xb0\xcb", b"\xb0\xa2\xb0\xa2",
                    b"\xb0\xa3\xb0\xa2", b"\xb0\xa1", b"\xd6\xd0\xb0\xa2",
                    b"\xb0\xcb\xb0\xa2", b"\xb0\xa2"]
COMMON = b"\xb0\xa1\xb0\xcb\n" * 10


def readings_seeds():
    phrases = b"".join(p + b"\n" for p in READINGS_PHRASES)
    mixed = COMMON + b"".join(p + b"\n" + COMMON for p in READINGS_PHRASES)
    own = phrases + b"\xb0\xa2\xb0\xa2\ta bo\n\xb0\xa1\xb0\xcb\tba ba\r\n"
    for choice in range(1, 6):
        for code_page in (0, 1, 2):
            for data in (phrases, mixed, own):
                yield bytes([code_page | choice << 4]) + data


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--block-bytes", type=int, default=96)
    options = parser.parse_args()
    for name in ("from_syllables", "from_chars"):
        module = golden.load_module(os.path.join(HERE, "..", "e2e", name + "_cases.py"))
        for data in long_line_seeds(module.LONG_LINE_PARTS, options.block_bytes):
            save("differential_" + name, b"\x01" + data)
    for data in readings_seeds():
        save("differential_from_chars", data)
    for name in ("start_up", "dump", "from_syllables", "from_chars"):
        for case in golden.load_cases(os.path.join(HERE, "..", "e2e", name + "_cases.py")):
            if isinstance(case.table, bytes):
                save("table_file", b"\x05" + case.table)
            data = case.files.get("in")
            if data is not None and case.program in TARGETS:
                save(TARGETS[case.program], b"\x01" + data)


if __name__ == "__main__":
    main()
