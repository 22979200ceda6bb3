// The character sets of CATIA V4 texts and the lookup of a neutral character
// code in a set. A CATIA V4 text stores one byte per character: a position in
// one named set. The table is the run's one constant table of sets, which the
// reader maps positions back through (runtime/byte_order.h); the 3D text
// writer and the drafting text writer read it here.
#pragma once

#include <cstdint>

#include "runtime/byte_order.h"

constexpr int CATIA_FONT_NAME_BYTES = 16;
constexpr int CATIA_FONT_CODES = 256;
constexpr int CATIA_FONT_KIND_DRAFTING = 6;
constexpr int32_t CATIA_FONT_TABLE_END = -1; // the number (and kind) of the entry that ends it

// One 1048-byte entry: map[p] is the neutral code that position p shows, 0
// an empty position.
using Charset_Entry = Font_Map;
static_assert(sizeof(Charset_Entry) == 1048, "character set entries are 1048 bytes");

// The table, ended by the entry of number -1 ("LAST"). Its drafting sets
// (kind 6, number 0) in the order the run splitter tries them: "DSUS",
// "DSIS", "DSFT", "DSES", "DSUK", "DSSD", "DSDT", "DSFC", "DSHB", "DSIT",
// "DSJP", "I850", "ISO1", "ISO2", "ISO5", "S932", "$$OLD"; before and after
// them the sets of kinds 4, 44 and 35.
inline const Charset_Entry* const& charset_table = font_map_table;

// The position of the code in the first candidate set that holds it from
// position 1 up: candidates are the entries of the kind, taken by number when
// number is above 0, else by name. 0 with the position; -1 with position 0
// when none holds it. A code met only at position 0 counts as found, at
// position 0. Empty positions hold 0, so code 0 is found at the first empty
// position from 1.
int map_special_char_catia(int kind, int* position, int number, const char* name, int code);
// The same over another table ended the same way; -1 for a null table.
int map_special_char_in_table(const Charset_Entry* table, int kind, int* position, int number,
                              const char* name, int code);

// The sets of that kind in table order: *numbers and *names are new arrays of
// the count returned (each name a new copy), which the caller frees (each
// name, then both arrays). 0 when no set has the kind or the arrays cannot be
// had (nothing allocated then). A name that cannot be copied is left out.
int list_fonts_of_kind_catia(int kind, int** numbers, char*** names);
// The same over another table; -1 for a null table.
int list_fonts_in_table(const Charset_Entry* table, int kind, int** numbers, char*** names);
