#!/usr/bin/env bash
# Builds the three programs and runs them on the sample data: compiles the phrase list, dumps the
# phrase file, compiles the listing back and shows that the two phrase files are identical.
# Needs CMake 3.25 and a C++17 compiler. The table and the phrase files are GBK, named with
# --code-page; the text side is UTF-8, as the terminal reads it (--encoding=UTF-8): the samples in
# UTF-8, phrases.utf8.txt and listing.utf8.txt, and the listings written.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/demo"

echo "Building the programs in $build ..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPHRASETOOLS_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/examples/phrases.utf8.txt "$root"/examples/listing.utf8.txt "$work"/
cd "$work"
export PATH="$build:$PATH"
export HANLEX_DIR="$root/examples"
# The terminal of the demo reads UTF-8.
export LC_ALL=C.UTF-8

show() { printf '\n$ %s\n' "$*"; "$@"; }

echo
echo "HANLEX_DIR=$HANLEX_DIR LC_ALL=$LC_ALL, in $work"
echo "(echoed on standard output: what gave no record; told on standard error: why)"

utf8=(--code-page=GBK --encoding=UTF-8)
show phrase_from_chars "${utf8[@]}" phrases.utf8.txt phrases.bin
show phrase_dump "${utf8[@]}" phrases.bin phrases.lst
show cat phrases.lst
show phrase_from_syllables "${utf8[@]}" phrases.lst again.bin
show cmp phrases.bin again.bin
echo "identical: $(wc -c <phrases.bin) bytes, $(wc -l <phrases.lst) phrases"

show phrase_from_syllables "${utf8[@]}" listing.utf8.txt listing.bin
show phrase_dump "${utf8[@]}" listing.bin -
