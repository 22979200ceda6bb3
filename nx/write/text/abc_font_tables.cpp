/*
 * Fills an Abc_Font_Table with 256 rows, either from a font's text file or from the constants
 * below. read_abc_font_file tries the file first; if it does not open or its first line is
 * unusable, builtin_abc_font_table fills the table instead. The file path runs from open_font_file
 * through read_line and parse_row, which check a line completely before a row is stored. The
 * built-in path works in layers, later ones overwriting earlier ones, so the order of the loops in
 * fill_builtin matters.
 */
#include <cmath>
#include <cstdio>
#include <cstring>

#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/text/abc_font_widths.h"

namespace {

// The tables below initialise these four fields by position, so reordering them would silently
// swap widths between the two fonts.
struct Printable_Row {
    double block_advance, block_gap, leroy_advance, leroy_gap;
};

// Sized for the longest list in SYMBOL_ROWS, the nine codes starting at 133; a longer list needs a
// larger value here to compile.
constexpr int SYMBOL_CODES_MAX = 9;
// A line's fields: the code and the three widths.
constexpr int LINE_FIELDS = 4;
struct Symbol_Rows {
    int codes[SYMBOL_CODES_MAX];
    // Has to match the codes listed. The unused places in the array are 0, so a count too high
    // would overwrite row 0, and one too low would leave the last codes with the filler row.
    int count;
    Printable_Row values;
};

// The measured rows of the printable characters, codes ABC_FIRST_PRINTABLE..ABC_LAST_PRINTABLE:
// blockfont advance and gap, full-leroy advance and gap.
constexpr Printable_Row PRINTABLE_ROWS[ABC_LAST_PRINTABLE - ABC_FIRST_PRINTABLE + 1] = {
    {0.989584, 0.791673, 0.59375, 0.5},        // 33
    {0.989583, 0.39583, 0.604167, 0.19792},    // 34
    {0.989583, 0.39583, 0.770833, 0.05208},    // 35
    {0.989583, 0.39583, 0.604166, 0.020827},   // 36
    {0.989584, 0.197923, 0.791667, 0.000003},  // 37
    {0.989583, 0.187497, 0.604167, 0.000003},  // 38
    {0.989584, 0.791673, 0.34375, 0.34375},    // 39
    {0.989584, 0.885423, 0.59375, 0.489583},   // 40
    {0.989584, 0.885423, 0.59375, 0.489583},   // 41
    {0.989583, 0.39583, 0.614583, 0.02083},    // 42
    {0.989583, 0.39583, 0.614584, 0.010423},   // 43
    {0.989584, 0.791673, 0.375, 0.260417},     // 44
    {0.989583, 0.593747, 0.78125, 0.135417},   // 45
    {0.989584, 0.791673, 0.385417, 0.281253},  // 46
    {0.989584, 0.197923, 0.802084, 0.010423},  // 47
    {0.989583, 0.187497, 0.760417, 0.01042},   // 48
    {0.989583, 0.73958, 0.604167, 0.30417},    // 49
    {0.989583, 0.187497, 0.635417, 0.01042},   // 50
    {0.989583, 0.187497, 0.666667, 0.01042},   // 51
    {0.989584, 0.197923, 0.760417, 0.01042},   // 52
    {0.989583, 0.187497, 0.708334, 0.010423},  // 53
    {0.989584, 0.197923, 0.6875, 0.010417},    // 54
    {0.989584, 0.197923, 0.708333, -0.000003}, // 55
    {0.989583, 0.187497, 0.666667, 0.000003},  // 56
    {0.989583, 0.187497, 0.6875, 0},           // 57
    {0.989584, 0.791673, 0.34375, 0.239583},   // 58
    {0.989584, 0.791673, 0.364583, 0.249997},  // 59
    {0.989583, 0.20833, 0.791667, 0.000003},   // 60
    {0.989583, 0.58333, 0.635416, 0.052077},   // 61
    {0.989583, 0.20833, 0.802083, -0.000003},  // 62
    {0.989583, 0.187497, 0.604167, 0.187503},  // 63
    {0.989584, 0.197923, 0.802084, 0.010423},  // 64
    {0.989584, 0.197923, 0.65625, 0},          // 65
    {0.989583, 0.20833, 0.625, 0.010417},      // 66
    {0.989584, 0.197923, 0.614583, -0.000003}, // 67
    {0.989584, 0.197923, 0.666667, 0.01042},   // 68
    {0.989584, 0.197923, 0.59375, 0.010417},   // 69
    {0.989584, 0.197923, 0.604166, 0.020827},  // 70
    {0.989583, 0.187497, 0.614583, -0.000003}, // 71
    {0.989584, 0.197923, 0.625, 0.020833},     // 72
    {0.989584, 0.791673, 0.15625, 0.05625},    // 73
    {0.989584, 0.197923, 0.489584, 0.010423},  // 74
    {0.989583, 0.30208, 0.635417, 0.01042},    // 75
    {0.989584, 0.197923, 0.645833, 0.02083},   // 76
    {0.989584, 0.197923, 0.791667, 0.01042},   // 77
    {0.989584, 0.197923, 0.635417, 0.01042},   // 78
    {0.989583, 0.187497, 0.739584, 0.010423},  // 79
    {0.989584, 0.197923, 0.572917, 0.000003},  // 80
    {0.989583, 0.187497, 0.75, 0},             // 81
    {0.989584, 0.197923, 0.635417, 0.01042},   // 82
    {0.989583, 0.187497, 0.59375, 0.010417},   // 83
    {0.989584, 0.197923, 0.791667, 0.01042},   // 84
    {0.989584, 0.197923, 0.614584, 0.010423},  // 85
    {0.989584, 0.197923, 0.75, 0},             // 86
    {0.989584, 0.197923, 0.802083, -0.000003}, // 87
    {0.989584, 0.197923, 0.739584, 0.010423},  // 88
    {0.989584, 0.197923, 0.791667, 0.01042},   // 89
    {0.989584, 0.197923, 0.614584, 0.010423},  // 90
    {0.989583, 0.843747, 0.582589, 0.073662},  // 91
    {0.989584, 0.197923, 0.582589, 0.073662},  // 92
    {0.989583, 0.83333, 0.582589, 0.073662},   // 93
    {0.989584, 0.197923, 0.582589, 0.073662},  // 94
    {0.989584, 0.197923, 0.582589, 0.073662},  // 95
    {0.989583, 0.156247, 0.582589, 0.073662},  // 96
    {0.989583, 0.20833, 0.59375, 0.020833},    // 97
    {0.989583, 0.20833, 0.604167, 0.04167},    // 98
    {0.989584, 0.197923, 0.59375, 0.020833},   // 99
    {0.989583, 0.20833, 0.59375, 0.020833},    // 100
    {0.989583, 0.20833, 0.604167, 0.031253},   // 101
    {0.989584, 0.197923, 0.489583, 0.187497},  // 102
    {0.989583, 0.20833, 0.604167, 0.031253},   // 103
    {0.989583, 0.20833, 0.604167, 0.04167},    // 104
    {0.989584, 0.947923, 0.145834, 0.035423},  // 105
    {0.989583, 0.20833, 0.145833, 0.031247},   // 106
    {0.989584, 0.197923, 0.447917, 0.125003},  // 107
    {0.989583, 0.98958, 0.135417, 0.13542},    // 108
    {0.989584, 0.197923, 0.604166, 0.020827},  // 109
    {0.989583, 0.20833, 0.479167, 0.16667},    // 110
    {0.989583, 0.20833, 0.625, 0.010417},      // 111
    {0.989583, 0.20833, 0.614584, 0.072923},   // 112
    {0.989583, 0.20833, 0.604167, 0.01042},    // 113
    {0.989583, 0.20833, 0.291667, 0.093753},   // 114
    {0.989583, 0.20833, 0.479167, 0.093753},   // 115
    {0.989583, 0.20833, 0.21875, 0.0625},      // 116
    {0.989583, 0.20833, 0.375, 0.0625},        // 117
    {0.989583, 0.20833, 0.385417, 0.062503},   // 118
    {0.989583, 0.20833, 0.59375, 0},           // 119
    {0.989583, 0.20833, 0.354167, 0.04167},    // 120
    {0.989583, 0.20833, 0.364584, 0.041673},   // 121
    {0.989583, 0.20833, 0.333333, 0.031247},   // 122
    {0.989583, 0.77083, 0.582589, 0.073662},   // 123
    {0.989583, -0.000003, 0.582589, 0.073662}, // 124
    {0.989584, 0.760423, 0.582589, 0.073662},  // 125
    {0.989583, -0.000003, 0.582589, 0.073662}, // 126
};

// The symbol rows: the codes that share the values, blockfont and full-leroy as above.
constexpr Symbol_Rows SYMBOL_ROWS[] = {
    {{130}, 1, {1.089583, 0.787497, 0.701041, 0.461452}},
    {{131}, 1, {2.1, 1.1, 2.3, 1.3}},
    {{132}, 1, {1.089583, 0.58958, 1.102083, 0.706247}},
    {{133, 137, 151, 152, 154, 155, 156, 158, 162}, 9, {2.1, 0.1, 2.3, 0.3}},
    {{139, 150}, 2, {1.1, 0.1, 1.3, 0.3}},
    {{153, 161}, 2, {2.1, 0.6, 2.3, 0.8}},
    {{157, 160, 163, 164}, 4, {2.1, 0.588189, 2.3, 0.788189}},
    {{159}, 1, {2.1, 0.714173, 2.3, 0.914173}},
    {{165}, 1, {3.2, 0.588189, 3.4, 0.788189}},
    {{167, 168, 169, 170, 174, 175, 176}, 7, {2.0, 0.5, 2.2, 0.7}},
    {{171, 172}, 2, {5.11, 0, 5.11, 0}},
    {{173}, 1, {3.0, 0.5, 3.2, 0.7}},
    {{200}, 1, {0.989583, 0.98958, 0.802083, 0.80208}},
};

// What differs between the two built-in tables besides their measured rows.
struct Builtin_Font {
    const char* name;
    // A blank has no ink, so its gap equals its advance.
    Abc_Font_Row blank;
    // The measured rows hold no gap step, so every printable character of a font shares this one.
    double printable_gap_step;
    Abc_Font_Row filler;
    bool leroy; // the full-leroy columns of the measured rows
};

// The filler's advance is that of most measured characters, while its gap of 0.324598 lies between
// the narrow and wide ones.
constexpr Builtin_Font BLOCKFONT = {
    "blockfont", {0.989584, 0.989584, 0}, 0.09, {0.989583, 0.324598, 0.09}, false};
// The filler repeats the advance and gap that the measured rows give for codes 91 to 96 and 123 to
// 126.
constexpr Builtin_Font FULL_LEROY = {
    "full-leroy", {0.59375, 0.59375, 0}, 0.27, {0.582589, 0.073662, 0.27}, true};

// Picks one font's pair of columns and adds the gap step. Code 65 gives {0.989584, 0.197923, 0.09}
// for blockfont and {0.65625, 0, 0.27} for full-leroy.
Abc_Font_Row measured(const Printable_Row& r, bool leroy, double gap_step)
{
    return leroy ? Abc_Font_Row{r.leroy_advance, r.leroy_gap, gap_step}
                 : Abc_Font_Row{r.block_advance, r.block_gap, gap_step};
}

void fill_builtin(const Builtin_Font& font, Abc_Font_Table* table)
{
    *table = Abc_Font_Table{};
    // Codes 0 to 31 are not written after the reset above, so they stay zero.
    table->rows[ABC_BLANK_CODE] = font.blank;
    for (int code = ABC_FIRST_PRINTABLE; code <= ABC_LAST_PRINTABLE; ++code)
        table->rows[code] = measured(PRINTABLE_ROWS[code - ABC_FIRST_PRINTABLE], font.leroy,
                                     font.printable_gap_step);
    // Covers 127 to 255, symbol codes included, so that codes without a symbol row, such as 134,
    // still have a usable width.
    for (int code = ABC_LAST_PRINTABLE + 1; code < ABC_FONT_CODES; ++code)
        table->rows[code] = font.filler;
    // Has to follow the filler loop, which would otherwise wipe these rows out. Symbols take a gap
    // step of 0: code 133 in full-leroy ends as {2.3, 0.3, 0}.
    for (const Symbol_Rows& s : SYMBOL_ROWS)
        for (int k = 0; k < s.count; ++k)
            table->rows[s.codes[k]] = measured(s.values, font.leroy, 0);
}

// One line into the buffer, cut at its size; the rest of a longer line is passed over, so that it
// never reads as a line of its own. False at the end of the file.
bool read_line(FILE* file, char (&line)[ABC_FILE_LINE_BUFFER])
{
    // Kept as an int, since a char could not tell EOF from a valid byte.
    int c = std::getc(file);
    // Only an EOF before any character ends the reading. An empty line returns true with an empty
    // string, and a last line without a newline is still delivered.
    if (c == EOF) return false;
    int n = 0;
    // The loop runs to the newline even when the buffer is full: of a 300 character line the first
    // 255 are stored and 45 dropped.
    for (; c != EOF && c != '\n'; c = std::getc(file))
        if (n < ABC_FILE_LINE_BUFFER - 1) line[n++] = static_cast<char>(c);
    line[n] = '\0';
    return true;
}

bool sound_width(double w)
{
    // The scan in parse_row accepts "inf" and "nan", which are turned away here. Negative widths
    // pass, as the measured rows themselves contain a few slightly below zero.
    return std::isfinite(w) && std::fabs(w) <= ABC_FILE_WIDTH_LIMIT;
}

// A code and three sound widths; false, nothing written, for anything less.
bool parse_row(const char* line, int* code, Abc_Font_Row* row)
{
    // Parsed into locals, so that a line failing halfway leaves the caller's code and row as they
    // were.
    int c = 0;
    Abc_Font_Row r{};
    // Blank lines and headings yield fewer than four fields and are refused; text after the fourth
    // field is ignored.
    if (std::sscanf(line, "%d %lf %lf %lf", &c, &r.advance, &r.gap, &r.gap_step) != LINE_FIELDS)
        return false;
    if (!sound_width(r.advance) || !sound_width(r.gap) || !sound_width(r.gap_step)) return false;
    *code = c;
    *row = r;
    return true;
}

// The font's file opened, or null: no folder set, a name that would leave the folder, or a path
// too long to build.
FILE* open_font_file(const char* font_name)
{
    const Nx_Env_Text& dir = nx_write_environment.tfont_dir;
    if (!dir.set || font_name == nullptr || std::strpbrk(font_name, "/\\") != nullptr)
        return nullptr;
    // Reuses the first separator found in the folder, so "C:\fonts" is joined with a backslash,
    // while a plain "fonts" gets '/'.
    const char* first = std::strpbrk(dir.c_str(), "/\\");
    const char separator = first != nullptr ? *first : '/';
    char path[ABC_FILE_PATH_MAX];
    const int n = std::snprintf(path, sizeof path, "%s%c%s.txt", dir.c_str(), separator, font_name);
    // snprintf returns the length the full path would have had, so a result of 4096 or more means
    // it was cut; opening the cut path could hit another file.
    if (n < 0 || n >= static_cast<int>(sizeof path)) return nullptr;
    return std::fopen(path, "r");
}

} // namespace

bool read_abc_font_lines(FILE* file, Abc_Font_Table* table)
{
    if (file == nullptr || table == nullptr) return false;
    char line[ABC_FILE_LINE_BUFFER];
    int code = 0;
    Abc_Font_Row row{};
    if (!read_line(file, line) || !parse_row(line, &code, &row)) return false;
    // The first line becomes the default for every code, so a code the file does not list later
    // keeps these widths.
    for (Abc_Font_Row& r : table->rows) r = row;
    if (code != ABC_FILE_ALL_ROWS_CODE) return true;
    // The range is tested only after parse_row succeeds, because a refused line leaves the
    // previous code in place. After "0 0.6 0.1 0.2", a line "65 0.7 0.1 0.2" changes row 65 alone;
    // a code listed twice keeps its last line, and a second code 0 is skipped.
    while (read_line(file, line))
        if (parse_row(line, &code, &row) && code > ABC_FILE_ALL_ROWS_CODE && code < ABC_FONT_CODES)
            table->rows[code] = row;
    return true;
}

void builtin_abc_font_table(const char* font_name, Abc_Font_Table* table)
{
    if (table == nullptr) return;
    // The null test comes first because strcmp needs a string; a null name therefore gets
    // blockfont.
    const bool leroy = font_name != nullptr && std::strcmp(font_name, FULL_LEROY.name) == 0;
    fill_builtin(leroy ? FULL_LEROY : BLOCKFONT, table);
}

void read_abc_font_file(const char* font_name, Abc_Font_Table* table)
{
    if (table == nullptr) return;
    if (FILE* file = open_font_file(font_name)) {
        // The result is held so that the file is closed on both outcomes before the fallback is
        // considered.
        const bool read = read_abc_font_lines(file, table);
        std::fclose(file);
        if (read) return;
    }
    builtin_abc_font_table(font_name, table);
}
