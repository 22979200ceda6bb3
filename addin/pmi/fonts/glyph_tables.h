// Glyph tables in the layout of Stroke_Font_Data (stroke_fonts.h), and the built-in stroke font:
// nine fonts of 96 glyphs (codes 32 to 127), of which font 1 (letters, with the drafting signs
// at '\' plus-minus, '`' degree, '|' diameter and '!' a plain bar) and font 9 (the drafting
// symbols on lower-case letters) hold data; fonts 2 to 8 are never selected and hold empty
// glyphs. Coordinates are in character heights (0 to 1 is one character cell).
#pragma once

struct Stroke_Font_Data;

struct Glyph_Table {
    const int* index_start; // nglyphs + 1 entries
    const int* point_start; // nglyphs + 1 entries, counted in doubles
    const int* indices;
    const double* points;
    int nglyphs;
};

constexpr int BUILTIN_FONT_COUNT = 9;
constexpr int BUILTIN_GLYPHS_PER_FONT = 96;
constexpr int BUILTIN_FIRST_CODE = 32;
constexpr int BUILTIN_LAST_CODE = 127;

const Glyph_Table& builtin_stroke_font();

// The built-in glyph of a code: font 9 for font id 9, font 1 for any other id. -1 for a code
// outside 32 to 127.
int builtin_glyph_index(int font_id, int code);

Glyph_Table glyph_table_of(const Stroke_Font_Data& font);

// The glyph of a unicode in loaded font data: through symbols, or, for a table without symbols
// and a symbol_offset of 0 or more, code - symbol_offset when that lies inside the table. -1 when
// there is none.
int find_font_glyph(const Stroke_Font_Data& font, int code);
