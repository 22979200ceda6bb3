#!/bin/sh
# Regenerates catia4/read/drafting/kanji_table.cpp with the C library's iconv.
# Run from the repository root; the generated table is committed.
set -e
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O1 -o "$work/gen_kanji_table" "$here/gen_kanji_table.c"
"$work/gen_kanji_table" > catia4/read/drafting/kanji_table.cpp
