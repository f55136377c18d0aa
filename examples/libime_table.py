#!/usr/bin/env python3
"""Writes a syllable table, hanlex.tab, from libime's pinyin dictionary as `libime_pinyindict -d`
writes it (UTF-8, one phrase a line: `phrase pin'yin weight`), for trying the programs out
without an input method's own table: every syllable the dictionary uses, letter by letter, each
with the characters of the dictionary's single-character entries read so (at most 472 a
syllable), in the code page given (ü stays `v`, as libime writes it).

Syllable indices are positions in the table, so phrase files made with it agree only with that
table: use your input method's own table for phrase files you keep.

  libime_pinyindict -d /usr/share/libime/sc.dict sc.txt
  python3 libime_table.py --codec gbk < sc.txt > hanlex.tab
"""

import argparse
import sys

ROW_SLOTS = 41  # syllables a letter
INDICES = 511  # syllable indices a phrase file can hold
LIST_CHARACTERS = 472  # 944 bytes of double-byte characters


def encode_character(character, codec):
    """The character's bytes when it is one double-byte character of the code page, else None."""
    try:
        data = character.encode(codec)
    except UnicodeEncodeError:
        return None
    return data if len(data) == 2 else None


def read_dictionary(stream):
    """(phrase, syllables) of every line of the form `phrase pin'yin weight`."""
    for line in stream:
        fields = line.split()
        if len(fields) >= 2:
            yield fields[0], fields[1].split("'")


def table_bytes(entries, codec):
    """A table with every syllable of entries, each with its single characters."""
    characters = {}
    for phrase, syllables in entries:
        for syllable in syllables:
            characters.setdefault(syllable, [])
        if len(phrase) == 1 and len(syllables) == 1:
            data = encode_character(phrase, codec)
            chars = characters[syllables[0]]
            if data is not None and data not in chars and len(chars) < LIST_CHARACTERS:
                chars.append(data)
    syllables = sorted(characters)
    rows = {}
    for syllable in syllables:
        rows[syllable[0]] = rows.get(syllable[0], 0) + 1
    if len(syllables) > INDICES or max(rows.values()) > ROW_SLOTS:
        raise SystemExit("the dictionary's syllables do not fit a table")
    lines = [b"# Syllables of a libime dictionary, written by libime_table.py", b"[DICTIONARY]"]
    lines += [s.encode("ascii") + b" " + b"".join(characters[s]) for s in syllables]
    return b"\n".join(lines) + b"\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--codec", default="gbk",
                        help="Python codec of the table's code page: gbk (GB2312, GBK), cp950 "
                             "(Big5), ... (default gbk)")
    options = parser.parse_args()
    sys.stdout.buffer.write(table_bytes(list(read_dictionary(sys.stdin)), options.codec))
    return 0


if __name__ == "__main__":
    sys.exit(main())
