// The per-font character widths the text fitting works from: for each of the 256 character codes
// (the ZID code of a sub-text string) three widths, valid for a character of width 1.
#pragma once

#include <cstdio>

constexpr int ABC_FONT_CODES = 256;
// The code whose advance is widened (the frame compartment separator).
constexpr int ABC_WIDE_CODE = 200;
constexpr double ABC_WIDE_FACTOR = 1.2;

struct Abc_Font_Row {
    double advance;  // from one character to the next at spacing 1
    double gap;      // the blank part of the advance at spacing 1
    double gap_step; // growth of the width of two characters when the spacing goes 1 to 2
};

struct Abc_Font_Table {
    Abc_Font_Row rows[ABC_FONT_CODES];
};

// The row of the code (row 0 for a code outside 0..255) scaled by the character width: its
// advance (times ABC_WIDE_FACTOR more for ABC_WIDE_CODE), gap step and gap.
void get_abc_char_widths(int code, const Abc_Font_Table* table, double width, double* advance,
                         double* gap_step, double* gap);

// Fills all 256 rows for the font: from its ABC font file (KW_TFONT_DIR, a separator, the name,
// ".txt") when it opens and its first line reads, else from the built-in table of the name
// ("full-leroy", every other name "blockfont"'s).
void read_abc_font_file(const char* font_name, Abc_Font_Table* table);
// The rows of an open ABC font file: false, the table unchanged, when its first line cannot be
// read.
bool read_abc_font_lines(FILE* file, Abc_Font_Table* table);
// A built-in table ("full-leroy", else "blockfont").
void builtin_abc_font_table(const char* font_name, Abc_Font_Table* table);
