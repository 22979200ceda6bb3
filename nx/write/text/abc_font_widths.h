// The per-font character widths the text fitting works from: for each of the 256 character codes
// (the ZID code of a sub-text string) three widths, valid for a character of width 1.
#pragma once

#include <cstdio>

constexpr int ABC_FONT_CODES = 256;
// The code whose advance is widened (the frame compartment separator).
constexpr int ABC_WIDE_CODE = 200;
constexpr double ABC_WIDE_FACTOR = 1.2;
// The built-in tables: codes below the blank are all zero, the printable characters measured,
// the codes above them a filler row but for the symbols.
constexpr int ABC_BLANK_CODE = 32;
constexpr int ABC_FIRST_PRINTABLE = 33;
constexpr int ABC_LAST_PRINTABLE = 126;
// An ABC font file: lines of a code and the three widths, read into a buffer of this size (a
// longer line is cut there). A first line with another code than this fills every row alone.
constexpr int ABC_FILE_LINE_BUFFER = 256;
constexpr int ABC_FILE_ALL_ROWS_CODE = 0;
// The largest width a file may give, in character widths: beyond it a line reads as damaged
// (a measured font has a few; a huge one would overflow once scaled).
constexpr double ABC_FILE_WIDTH_LIMIT = 1000.0;
// The longest path of an ABC font file tried (a longer one reads the built-in table).
constexpr int ABC_FILE_PATH_MAX = 4096;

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
// ("full-leroy", every other name "blockfont"'s). A name with a '/' or '\\' opens no file.
void read_abc_font_file(const char* font_name, Abc_Font_Table* table);
// The rows of an open ABC font file: false, the table unchanged, when its first line cannot be
// read or gives no code and three widths within ABC_FILE_WIDTH_LIMIT. Later lines that give none change nothing.
bool read_abc_font_lines(FILE* file, Abc_Font_Table* table);
// A built-in table ("full-leroy", else "blockfont").
void builtin_abc_font_table(const char* font_name, Abc_Font_Table* table);
