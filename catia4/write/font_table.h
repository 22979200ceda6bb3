// The character sets of drafting texts as the writer's font table holds
// them, and the lookup of a neutral character code in a set. The table is
// loaded by the drafting writer; until then it is absent and every lookup
// fails (texts then show '?').
#pragma once

#include <cstdint>

constexpr int CATIA_FONT_NAME_BYTES = 16;
constexpr int CATIA_FONT_CODES = 256;
constexpr int CATIA_FONT_KIND_DRAFTING = 6;
constexpr int32_t CATIA_FONT_TABLE_END = -1; // the number of the entry that ends the table

// One 1048-byte entry: codes[p] is the code that position p shows, 0 empty.
struct Catia_Font_Entry {
    int32_t kind;
    int32_t number;
    char name[CATIA_FONT_NAME_BYTES]; // NUL-terminated
    int32_t codes[CATIA_FONT_CODES];
};
static_assert(sizeof(Catia_Font_Entry) == 1048, "font table entries are 1048 bytes");

// The loaded table, ended by an entry of number -1; null while absent. Not owned here.
extern const Catia_Font_Entry* catia_font_table;

// The position of the code in the first set of the kind that holds it at a
// position from 1 up: sets are taken by number when number is above 0, else
// by name. 0 with the position; -1 with position 0 when no set holds it. A
// code met only at position 0 counts as found, at position 0.
int map_special_char_catia(int kind, int* position, int number, const char* name, int code);
