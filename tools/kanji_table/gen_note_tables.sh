#!/bin/sh
# Regenerates nx/write/kanji/sjis_table.cpp and nx/write/kanji/chinese_table.cpp, the character
# tables of the NX writer's Kanji and Chinese notes, with the C library's iconv.
# Run from the repository root; the generated tables are committed.
set -e
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O1 -o "$work/gen_note_tables" "$here/gen_note_tables.c"
"$work/gen_note_tables" sjis | sed 's/[[:space:]]*$//' > nx/write/kanji/sjis_table.cpp
"$work/gen_note_tables" chinese | sed 's/[[:space:]]*$//' > nx/write/kanji/chinese_table.cpp
