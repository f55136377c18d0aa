#!/usr/bin/env python3
"""Turns libime's pinyin dictionary, as `libime_pinyindict -d` writes it (UTF-8, one phrase a
line: `phrase pin'yin weight`), into a syllable listing that phrase_from_syllables compiles:
the phrase in the table's code page, a tab, and its syllables separated by blanks (ü stays
`v`, as libime writes it).

A phrase that the code page cannot hold whole, as double-byte characters only, is left out and
counted: it is never written with a character missing, replaced or cut in half. Everything else
is written; phrase_from_syllables then echoes what it cannot compile (more than 8 characters,
or a syllable that its table does not hold).

With --table FILE it also writes a hanlex.tab for trying this out: every syllable the
dictionary uses, letter by letter, each with the characters of the dictionary's
single-character entries read so (at most 472 a syllable). Syllable indices are positions in
the table, so phrase files made with it agree only with that table: use your input method's own
table for phrase files you keep.

  libime_pinyindict -d /usr/share/libime/sc.dict sc.txt
  python3 libime_listing.py --codec gbk < sc.txt > sc.lst

The counts go to standard error: phrases read, written, and left out by the code page.
"""

import argparse
import sys

ROW_SLOTS = 41  # syllables a letter
INDICES = 511  # syllable indices a phrase file can hold
LIST_CHARACTERS = 472  # 944 bytes of double-byte characters


def encode_phrase(phrase, codec):
    """The phrase's bytes when every character is one double-byte character of the code page;
    None when it cannot be held so."""
    try:
        data = phrase.encode(codec)
    except UnicodeEncodeError:
        return None
    if len(data) != 2 * len(phrase) or any(ord(c) < 0x80 for c in phrase):
        return None
    return data


def read_dictionary(stream):
    """(phrase, syllables) of every line; lines that are not `phrase pin'yin weight` are
    skipped with a note."""
    for number, line in enumerate(stream, start=1):
        fields = line.split()
        if len(fields) < 2:
            if fields:
                print("line %d: not a dictionary line, skipped" % number, file=sys.stderr)
            continue
        yield fields[0], fields[1].split("'")


def write_table(path, entries, codec):
    """A table with every syllable of entries, each with its single characters."""
    characters = {}
    for phrase, syllables in entries:
        for syllable in syllables:
            characters.setdefault(syllable, [])
        if len(phrase) == 1 and len(syllables) == 1:
            data = encode_phrase(phrase, codec)
            chars = characters[syllables[0]]
            if data is not None and data not in chars and len(chars) < LIST_CHARACTERS:
                chars.append(data)
    syllables = sorted(characters)
    rows = {}
    for syllable in syllables:
        rows[syllable[0]] = rows.get(syllable[0], 0) + 1
    if len(syllables) > INDICES or max(rows.values()) > ROW_SLOTS:
        raise SystemExit("the dictionary's syllables do not fit a table")
    with open(path, "wb") as f:
        f.write(b"# Syllables of a libime dictionary, written by libime_listing.py\n")
        f.write(b"[DICTIONARY]\n")
        for syllable in syllables:
            f.write(syllable.encode("ascii") + b" " + b"".join(characters[syllable]) + b"\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--codec", default="gbk",
                        help="Python codec of the table's code page: gbk (GB2312, GBK), cp950 "
                             "(Big5), ... (default gbk)")
    parser.add_argument("--table", metavar="FILE", help="also write a table to try it out")
    options = parser.parse_args()
    entries = list(read_dictionary(sys.stdin))
    written = left_out = 0
    out = sys.stdout.buffer
    for phrase, syllables in entries:
        data = encode_phrase(phrase, options.codec)
        if data is None:
            left_out += 1
            continue
        out.write(data + b"\t" + " ".join(syllables).encode("ascii") + b"\n")
        written += 1
    if options.table:
        write_table(options.table, entries, options.codec)
    print("%d phrases read, %d written, %d left out: not in %s"
          % (len(entries), written, left_out, options.codec), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
