"""Writes the seed corpora from the golden cases' tables and inputs (run once; kept small).

The first byte of every seed chooses the code page (1: GBK) and, for the table target, bit 2
asks for the character lists. The differential targets also get the compilers' long lines, each
after a compiled line and each across the start of a read of the tiny block that the fuzz-tiny
build uses (--block-bytes).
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


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--block-bytes", type=int, default=96)
    options = parser.parse_args()
    for name in ("from_syllables", "from_chars"):
        module = golden.load_module(os.path.join(HERE, "..", "e2e", name + "_cases.py"))
        for data in long_line_seeds(module.LONG_LINE_PARTS, options.block_bytes):
            save("differential_" + name, b"\x01" + data)
    for name in ("start_up", "dump", "from_syllables", "from_chars"):
        for case in golden.load_cases(os.path.join(HERE, "..", "e2e", name + "_cases.py")):
            if isinstance(case.table, bytes):
                save("table_file", b"\x05" + case.table)
            data = case.files.get("in")
            if data is not None and case.program in TARGETS:
                save(TARGETS[case.program], b"\x01" + data)


if __name__ == "__main__":
    main()
