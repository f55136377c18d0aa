"""Writes text/code_page_tables.cc: each code page's double-byte characters and their Unicode forms.

The mapping is Windows's own, read from the code page files that Windows converts with
(MultiByteToWideChar, WideCharToMultiByte): c_936.nls, c_950.nls, c_932.nls, c_949.nls and
c_1361.nls. Wine ships them (/usr/share/wine/nls, Debian's libwine), and a Windows system has them
in its System32 directory (C_936.NLS, ...); either directory will do, nothing is fetched.

A pair is a character when Windows reads it as a code point and writes that code point back as the
same pair. Where Windows reads two or more pairs as one code point it writes the code point as one
of them, and only that one is a character here (the others are ten pairs in CP950 and 398 in
CP932), so that every character goes to Unicode and back to the pair it came from. Best-fit
mappings are not taken either: a code point goes only to the pair that reads as it.

Each lead byte's row is cut into spans of trail bytes: a run (code points that follow one another,
stored as the first one) or a list (stored cell by cell in the code page's listed cells, 0 where a
pair is no character). Runs shorter than MIN_RUN stay in the lists, where they cost less.

    python3 text/generate_code_page_tables.py [--nls-dir DIR] [--output FILE]
"""

import argparse
import hashlib
import os
import struct

# (the table's name in C++, Windows code page number, the names it goes by)
CODE_PAGES = [
    ("GBK", 936, "CP936 (GBK)"),
    ("BIG5", 950, "CP950 (Big5)"),
    ("SHIFT_JIS", 932, "CP932 (Shift_JIS)"),
    ("UHC", 949, "CP949 (UHC)"),
    ("JOHAB", 1361, "CP1361 (Johab)"),
]
MIN_RUN = 8
FIRST_LEAD = 0x80
CELLS_PER_LINE = 12
DEFAULT_NLS_DIR = "/usr/share/wine/nls"


def find_nls(directory, number):
    """The code page file of the number in directory, as Wine (c_936.nls) or Windows names it."""
    wanted = f"c_{number}.nls"
    for name in os.listdir(directory):
        if name.lower() == wanted:
            return os.path.join(directory, name)
    raise SystemExit(f"{wanted}: not in {directory}; give --nls-dir")


def read_nls(path):
    """Returns (pair -> code point of every pair Windows reads, code point -> what Windows writes).

    The file is 16-bit words: a header (its size first), the distance to the writing table, the
    single-byte table, an optional glyph table, the lead bytes' offsets to their 256-word rows,
    the rows, and then the writing table: what each UTF-16 unit is written as.
    """
    with open(path, "rb") as file:
        data = file.read()
    words = struct.unpack(f"<{len(data) // 2}H", data[: len(data) // 2 * 2])
    header = words[0]
    unicode_default, pair_of_default = words[4], words[6]
    at = header
    written = words[at + words[at] + 1 :][:0x10000]
    at += 1 + 256
    at += 1 + (256 if words[at] else 0)
    if words[at] == 0:
        raise SystemExit(f"{path}: no double-byte characters")
    offsets = at + 1
    read = {}
    for lead in range(0x80, 0x100):
        row = words[offsets + lead]
        if row == 0:
            continue
        for trail in range(0x100):
            pair = lead << 8 | trail
            code_point = words[offsets + row + trail]
            # A pair that is no character reads as the default, unless it is the default's own.
            if code_point != unicode_default or pair == pair_of_default:
                read[pair] = code_point
    return read, written


def characters_of(path):
    read, written = read_nls(path)
    return {pair: code_point for pair, code_point in read.items() if written[code_point] == pair}


def spans_of_row(characters, lead):
    """The row's spans as [first pair, last pair, code point of a run or None for a list]."""
    runs = []
    for pair in range(lead << 8, (lead + 1) << 8):
        code_point = characters.get(pair)
        if code_point is None:
            continue
        last = runs[-1] if runs else None
        if last and last[1] == pair - 1 and last[2] + pair - last[0] == code_point:
            last[1] = pair
        else:
            runs.append([pair, pair, code_point])
    spans = []
    for first, last, code_point in runs:
        if last - first + 1 >= MIN_RUN:
            spans.append([first, last, code_point])
        elif spans and spans[-1][2] is None:
            spans[-1][1] = last
        else:
            spans.append([first, last, None])
    return spans


def layout(characters):
    """Returns the code page's rows, spans (first, last, kind, value) and lists of cells."""
    rows, spans, lists = [], [], []
    cell_count = 0
    for lead in range(FIRST_LEAD, 0x100):
        rows.append(len(spans))
        for first, last, code_point in spans_of_row(characters, lead):
            if code_point is None:
                spans.append((first, last, "SPAN_LISTED", str(cell_count)))
                lists.append((first, last, [characters.get(p, 0) for p in range(first, last + 1)]))
                cell_count += last - first + 1
            else:
                spans.append((first, last, "SPAN_RUN", f"0x{code_point:04X}"))
    rows.append(len(spans))
    assert max(characters.values()) <= 0xFFFF and len(spans) <= 0xFFFF and cell_count <= 0xFFFF
    return rows, spans, lists


def table_source(name, title, characters):
    rows, spans, lists = layout(characters)
    lines = [f"// {title}: {len(characters)} characters."]
    lines.append(f"const uint16_t {name}_ROWS[LEAD_ROWS + 1] = {{")
    for at in range(0, len(rows), 16):
        line = "    " + ", ".join(str(row) for row in rows[at : at + 16]) + ","
        lines.append(f"{line}  // 0x{FIRST_LEAD + at:02X}" if at < len(rows) - 1 else line)
    lines.append("};")
    lines.append(f"const TrailSpan {name}_SPANS[] = {{")
    for first, last, kind, value in spans:
        lines.append(f"    {{0x{first:04X}, 0x{last:04X}, {kind}, {value}}},")
    lines.append("};")
    lines.append(f"const uint16_t {name}_LISTED[] = {{")
    for first, last, cells in lists:
        lines.append(f"    // {first:04X}-{last:04X}" if first != last else f"    // {first:04X}")
        lines += [
            "    " + ", ".join(f"0x{cell:04X}" for cell in cells[at : at + CELLS_PER_LINE]) + ","
            for at in range(0, len(cells), CELLS_PER_LINE)
        ]
    lines.append("};")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--nls-dir", default=DEFAULT_NLS_DIR,
                        help="directory of c_936.nls ... (default %(default)s)")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--output", default=os.path.join(here, "code_page_tables.cc"))
    arguments = parser.parse_args()

    head = [
        "// Generated by text/generate_code_page_tables.py; do not edit. Each code page's",
        "// double-byte characters and their Unicode forms, as Windows converts them, from its",
        "// code page files:",
    ]
    body = []
    for name, number, title in CODE_PAGES:
        path = find_nls(arguments.nls_dir, number)
        with open(path, "rb") as file:
            digest = hashlib.sha256(file.read()).hexdigest()[:16]
        head.append(f"//   {os.path.basename(path).lower()}  sha256 {digest}...")
        body += [""] + table_source(name, title, characters_of(path))
    head += ["", "// Laid out by its generator, not by clang-format.", "// clang-format off",
             '#include "text/code_page_tables.h"', "", "namespace {"]
    tail = ["", "}  // namespace", ""]
    for name, _, _ in CODE_PAGES:
        parts = f"{name}_ROWS, {name}_SPANS, {name}_LISTED"
        tail.append(f"const CodePageTable {name}_TABLE = {{{parts}}};")
    with open(arguments.output, "w", newline="\n") as out:
        out.write("\n".join(head + body + tail) + "\n")


if __name__ == "__main__":
    main()
