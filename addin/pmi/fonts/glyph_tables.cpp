// The built-in stroke font is written as polylines on a grid of 22 units per character height
// (baseline at 1, capitals 22 high) and turned into constant tables when the program is compiled;
// every coordinate is the grid value / 22 rounded to four decimals.
#include "addin/pmi/fonts/glyph_tables.h"

#include <algorithm>

#include "addin/pmi/fonts/stroke_fonts.h"

namespace {

// Decodes the glyph strings in two passes over one reader, walk_glyph: table_sizes counts values
// and index entries, and build_tables then fills arrays of just that size in the same glyph order.
// Both passes take their strings from glyph_source by a running glyph number, which
// builtin_glyph_index computes again from a font id and a code at run time. builtin_stroke_font
// hands out pointers into the finished constant tables. glyph_table_of and find_font_glyph do the
// same two jobs for loaded font data, so both kinds of font are read through one Glyph_Table
// layout.
constexpr int GRID = 22;
// Coordinates are rounded as whole counts of 1/10000 and become floating point only in the last
// division of grid_coordinate.
constexpr int DECIMALS = 10000;
// 9 * 96 = 864. The empty fonts 2 to 8 are counted too, so a glyph number follows from font and
// code by arithmetic alone.
constexpr int GLYPHS = BUILTIN_FONT_COUNT * BUILTIN_GLYPHS_PER_FONT;
// Font numbers count from 1, so font f starts at glyph (f - 1) * 96: 0 for the letters, 768 for
// the symbols.
constexpr int LETTER_FONT = 1;
constexpr int SYMBOL_FONT = 9;

// A glyph: polylines separated by ';', points "x,y" separated by blanks.
constexpr const char* letter_glyphs[BUILTIN_GLYPHS_PER_FONT] = {
    "",                                        // 32 blank
    "10,24 10,-2",                             // 33 drawn as a bar
    "7,22 7,16;13,22 13,16",                   // 34 "
    "8,22 6,1;14,22 12,1;4,15 17,15;3,8 16,8", // 35 #
    "16,18 14,21 10,22 6,21 4,18 5,15 8,13 13,11 16,8 16,5 14,2 10,1 6,2 4,5;10,24 10,-1", // $
    "18,22 2,1;5,22 7,20 5,18 3,20 5,22;15,5 17,3 15,1 13,3 15,5",                         // %
    "18,1 6,16 6,19 8,22 11,21 12,18 4,9 3,5 5,2 8,1 12,2 17,8",                           // &
    "10,22 10,16",                                                                         // 39 '
    "13,24 10,20 8,14 8,9 10,3 13,-1",                                                     // 40 (
    "7,24 10,20 12,14 12,9 10,3 7,-1",                                                     // 41 )
    "10,20 10,8;5,17 15,11;15,17 5,11",                                                    // 42 *
    "10,18 10,4;3,11 17,11",                                                               // 43 +
    "10,2 10,1 8,-3",                                                                      // 44 ,
    "4,11 16,11",                                                                          // 45 -
    "10,2 10,1",                                                                           // 46 .
    "17,24 3,-2",                                                                          // 47 /
    "9,22 6,21 4,18 3,13 3,10 4,5 6,2 9,1 11,1 14,2 16,5 17,10 17,13 16,18 14,21 11,22 9,22", // 0
    "6,18 8,19 11,22 11,1",                                                                 // 49 1
    "4,17 4,18 5,20 6,21 8,22 12,22 14,21 15,20 16,18 16,16 15,14 13,11 3,1 17,1",          // 2
    "5,22 16,22 10,14 13,14 15,13 16,12 17,9 17,7 16,4 14,2 11,1 8,1 5,2 4,3 3,5",          // 3
    "13,22 3,8 18,8;13,22 13,1",                                                            // 52 4
    "15,22 5,22 4,13 5,14 8,15 11,15 14,14 16,12 17,9 17,7 16,4 14,2 11,1 8,1 5,2 4,3 3,5", // 5
    "16,19 15,21 12,22 10,22 7,21 5,18 4,13 4,8 5,4 7,2 10,1 11,1 14,2 16,4 17,7 17,8 16,11 "
    "14,13 11,14 10,14 7,13 5,11 4,8", // 54 6
    "17,22 7,1;3,22 17,22",            // 55 7
    "8,22 5,21 4,19 4,17 5,15 7,14 11,13 14,12 16,10 17,8 17,5 16,3 15,2 12,1 8,1 5,2 4,3 3,5 "
    "3,8 4,10 6,12 9,13 13,14 15,15 16,17 16,19 15,21 12,22 8,22", // 56 8
    "16,15 15,12 13,10 10,9 9,9 6,10 4,12 3,15 3,16 4,19 6,21 9,22 10,22 13,21 15,19 16,15 "
    "16,10 15,5 13,2 10,1 8,1 5,2 4,4", // 57 9
    "10,15 10,14;10,2 10,1",            // 58 :
    "10,15 10,14;10,2 10,1 8,-3",       // 59 ;
    "17,18 3,11 17,4",                  // 60 <
    "3,14 17,14;3,8 17,8",              // 61 =
    "3,18 17,11 3,4",                   // 62 >
    "4,17 4,18 5,20 6,21 8,22 12,22 14,21 15,20 16,18 16,16 15,14 14,13 10,11 10,7;10,2 10,1", // ?
    "15,9 14,13 12,14 9,13 8,10 9,7 12,6 14,7 15,9 16,6 18,7 19,11 18,16 15,20 10,22 6,20 3,16 "
    "2,11 3,6 6,2 10,1 15,2",        // 64 @
    "10,22 2,1;10,22 18,1;5,8 15,8", // 65 A
    "3,22 3,1;3,22 12,22 15,21 16,20 17,18 17,16 16,14 15,13 12,12;3,12 12,12 15,11 16,10 17,8 "
    "17,5 16,3 15,2 12,1 3,1", // 66 B
    "17,17 16,19 14,21 12,22 8,22 6,21 4,19 3,17 2,14 2,9 3,6 4,4 6,2 8,1 12,1 14,2 16,4 17,6", // C
    "3,22 3,1;3,22 10,22 13,21 15,19 16,17 17,14 17,9 16,6 15,4 13,2 10,1 3,1", // 68 D
    "3,22 3,1;3,22 16,22;3,12 11,12;3,1 16,1",                                  // 69 E
    "3,22 3,1;3,22 16,22;3,12 11,12",                                           // 70 F
    "17,17 16,19 14,21 12,22 8,22 6,21 4,19 3,17 2,14 2,9 3,6 4,4 6,2 8,1 12,1 14,2 16,4 17,6 "
    "17,9;12,9 17,9",                                // 71 G
    "3,22 3,1;17,22 17,1;3,12 17,12",                // 72 H
    "10,22 10,1;6,22 14,22;6,1 14,1",                // 73 I
    "14,22 14,6 13,3 12,2 10,1 8,1 6,2 5,3 4,6 4,8", // 74 J
    "3,22 3,1;17,22 3,8;8,13 17,1",                  // 75 K
    "3,22 3,1;3,1 15,1",                             // 76 L
    "3,22 3,1;3,22 10,1;17,22 10,1;17,22 17,1",      // 77 M
    "3,22 3,1;3,22 17,1;17,22 17,1",                 // 78 N
    "8,22 6,21 4,19 3,17 2,14 2,9 3,6 4,4 6,2 8,1 12,1 14,2 16,4 17,6 18,9 18,14 17,17 16,19 "
    "14,21 12,22 8,22",                                                   // 79 O
    "3,22 3,1;3,22 12,22 15,21 16,20 17,18 17,15 16,13 15,12 12,11 3,11", // 80 P
    "8,22 6,21 4,19 3,17 2,14 2,9 3,6 4,4 6,2 8,1 12,1 14,2 16,4 17,6 18,9 18,14 17,17 16,19 "
    "14,21 12,22 8,22;11,5 17,-1",                                                   // 81 Q
    "3,22 3,1;3,22 12,22 15,21 16,20 17,18 17,16 16,14 15,13 12,12 3,12;10,12 17,1", // 82 R
    "16,19 14,21 11,22 7,22 4,21 2,19 2,17 3,15 4,14 6,13 12,11 14,10 15,9 16,7 16,4 14,2 11,1 "
    "7,1 4,2 2,4",                                        // 83 S
    "10,22 10,1;3,22 17,22",                              // 84 T
    "3,22 3,7 4,4 6,2 9,1 11,1 14,2 16,4 17,7 17,22",     // 85 U
    "2,22 10,1;18,22 10,1",                               // 86 V
    "1,22 5,1;9,22 5,1;9,22 13,1;17,22 13,1",             // 87 W
    "3,22 17,1;17,22 3,1",                                // 88 X
    "2,22 10,12 10,1;18,22 10,12",                        // 89 Y
    "17,22 3,1;3,22 17,22;3,1 17,1",                      // 90 Z
    "13,24 8,24 8,-2 13,-2",                              // 91 [
    "10,19 10,7;4,13 16,13;4,3 16,3",                     // 92 drawn as plus-minus
    "7,24 12,24 12,-2 7,-2",                              // 93 ]
    "5,17 10,22 15,17",                                   // 94 ^
    "1,-2 19,-2",                                         // 95 _
    "10,22 8,21 7,19 8,17 10,16 12,17 13,19 12,21 10,22", // 96 drawn as degree
    "15,15 15,1;15,12 13,14 11,15 8,15 6,14 4,12 3,9 3,7 4,4 6,2 8,1 11,1 13,2 15,4",     // 97 a
    "4,22 4,1;4,12 6,14 8,15 11,15 13,14 15,12 16,9 16,7 15,4 13,2 11,1 8,1 6,2 4,4",     // 98 b
    "15,12 13,14 11,15 8,15 6,14 4,12 3,9 3,7 4,4 6,2 8,1 11,1 13,2 15,4",                // 99 c
    "15,22 15,1;15,12 13,14 11,15 8,15 6,14 4,12 3,9 3,7 4,4 6,2 8,1 11,1 13,2 15,4",     // d
    "3,9 15,9 15,11 14,13 13,14 11,15 8,15 6,14 4,12 3,9 3,7 4,4 6,2 8,1 11,1 13,2 15,4", // e
    "14,22 12,22 10,21 9,18 9,1;6,15 13,15",                                              // 102 f
    "15,15 15,-1 14,-4 13,-5 11,-6 8,-6 6,-5;15,12 13,14 11,15 8,15 6,14 4,12 3,9 3,7 4,4 6,2 "
    "8,1 11,1 13,2 15,4",                                                                  // 103 g
    "4,22 4,1;4,11 7,14 9,15 12,15 14,14 15,11 15,1",                                      // 104 h
    "10,22 10,21;10,15 10,1",                                                              // 105 i
    "11,22 11,21;11,15 11,-2 10,-5 8,-6 6,-6",                                             // 106 j
    "4,22 4,1;14,15 4,5;8,9 15,1",                                                         // 107 k
    "10,22 10,1",                                                                          // 108 l
    "2,15 2,1;2,11 5,14 7,15 9,15 11,14 11,1;11,11 14,14 16,15 18,15 19,14 19,1",          // 109 m
    "4,15 4,1;4,11 7,14 9,15 12,15 14,14 15,11 15,1",                                      // 110 n
    "8,15 6,14 4,12 3,9 3,7 4,4 6,2 8,1 11,1 13,2 15,4 16,7 16,9 15,12 13,14 11,15 8,15",  // o
    "4,15 4,-6;4,12 6,14 8,15 11,15 13,14 15,12 16,9 16,7 15,4 13,2 11,1 8,1 6,2 4,4",     // 112 p
    "15,15 15,-6;15,12 13,14 11,15 8,15 6,14 4,12 3,9 3,7 4,4 6,2 8,1 11,1 13,2 15,4",     // 113 q
    "5,15 5,1;5,9 6,12 8,14 10,15 13,15",                                                  // 114 r
    "15,12 14,14 11,15 8,15 5,14 4,12 5,10 7,9 12,8 14,7 15,5 15,4 14,2 11,1 8,1 5,2 4,4", // s
    "9,22 9,5 10,2 12,1 14,1;5,15 13,15",                                                  // 116 t
    "4,15 4,5 5,2 7,1 10,1 12,2 15,5;15,15 15,1",                                          // 117 u
    "3,15 10,1;17,15 10,1",                                                                // 118 v
    "2,15 6,1;10,15 6,1;10,15 14,1;18,15 14,1",                                            // 119 w
    "4,15 16,1;16,15 4,1",                                                                 // 120 x
    "3,15 10,1;17,15 10,1 8,-4 6,-6 4,-6",                                                 // 121 y
    "16,15 4,1;4,15 16,15;4,1 16,1",                                                       // 122 z
    "13,24 11,23 10,21 10,14 8,11 10,8 10,1 11,-1 13,-2",                                  // 123 {
    "10,16 7,15 5,13 4,10 4,8 5,5 7,3 10,2 13,3 15,5 16,8 16,10 15,13 13,15 10,16;17,19 3,-1", // |
    "7,24 9,23 10,21 10,14 12,11 10,8 10,1 9,-1 7,-2", // 125 }
    "3,10 5,12 8,12 12,10 15,10 17,12",                // 126 ~
    "",                                                // 127
};

// The drafting symbols of font 9; its other codes are the letters of font 1.
struct Symbol_Glyph {
    // Compared with slot + BUILTIN_FIRST_CODE in glyph_source, so this is the character itself and
    // not a slot number.
    char code;
    const char* strokes;
};
// A macro and not a constant, because only adjacent string literals are joined: CIRCLE_17 ";10,13
// ..." becomes one glyph string. The first point is repeated at the end, since nothing closes a
// polyline by itself.
#define CIRCLE_17 "10,17 6,16 3,13 2,9 3,5 6,2 10,1 14,2 17,5 18,9 17,13 14,16 10,17"
// Centre 10,8 and radius 6, against 10,9 and 8 for CIRCLE_17. The smaller circle leaves room for
// the cross lines of 'j', which run from 10,18 to 10,-2 and from 0,8 to 20,8.
#define CIRCLE_14 "10,14 7,13 5,11 4,8 5,5 7,3 10,2 13,3 15,5 16,8 15,11 13,13 10,14"
// The order of entries is free, as glyph_source searches by code and takes the first match. The
// codes l, m, n, p and s have no entry and so show the letter of font 1.
constexpr Symbol_Glyph symbol_glyphs[] = {
    {'a', "3,1 19,1;3,1 17,12"},                                               // angularity
    {'b', "2,1 18,1;10,1 10,17"},                                              // perpendicularity
    {'c', "2,4 14,4 18,14 6,14 2,4"},                                          // flatness
    {'d', "2,4 18,4;2,4 3,8 5,11 8,13 10,14 12,13 15,11 17,8 18,4"},           // surface profile
    {'e', CIRCLE_17},                                                          // circularity
    {'f', "4,1 10,17;10,1 16,17"},                                             // parallelism
    {'g', CIRCLE_14 ";2,1 8,17;12,1 18,17"},                                   // cylindricity
    {'h', "3,2 17,16;11,16 17,16 17,10"},                                      // circular runout
    {'i', "5,14 15,14;2,9 18,9;5,4 15,4"},                                     // symmetry
    {'j', CIRCLE_14 ";10,18 10,-2;0,8 20,8"},                                  // position
    {'k', "2,4 3,8 5,11 8,13 10,14 12,13 15,11 17,8 18,4"},                    // line profile
    {'o', "3,1 17,1 17,15 3,15 3,1"},                                          // square
    {'q', "2,15 10,1 18,15"},                                                  // countersink
    {'r', CIRCLE_17 ";10,13 8,12 6,9 8,6 10,5 12,6 14,9 12,12 10,13"},         // concentricity
    {'t', "1,1 19,1;2,2 10,16;6,16 10,16 10,12;10,2 18,16;14,16 18,16 18,12"}, // total runout
    {'u', "2,8 18,8"},                                                         // straightness
    {'v', "4,17 16,17;10,17 10,1;6,5 10,1 14,5"},                              // depth
    {'w', "2,15 2,6 6,6 6,1 14,1 14,6 18,6 18,15"},                            // counterbore
    {'x', "2,14 18,10;2,2 18,6;0,8 20,8"},                                     // conical taper
    {'y', "2,2 18,2 18,10 2,2"},                                               // slope
    {'z', "2,8 6,14 14,14 18,8"},                                              // arc
};

// Splits the running glyph number g, 0 to GLYPHS - 1, into font and slot. Glyph 833 gives font 833
// / 96 + 1 = 9 and slot 65, code 97, so it finds the symbol entry 'a'; glyph 65 has the same slot
// in font 1 and gives the letter a.
constexpr const char* glyph_source(int g)
{
    int font = g / BUILTIN_GLYPHS_PER_FONT + 1, slot = g % BUILTIN_GLYPHS_PER_FONT;
    if (font == SYMBOL_FONT)
        for (const Symbol_Glyph& s : symbol_glyphs)
            if (s.code == slot + BUILTIN_FIRST_CODE) return s.strokes;
    // Reached by font 9 only when no symbol matched. Fonts 2 to 8 get the empty string, which
    // still costs one index entry per glyph in the tables.
    return font == LETTER_FONT || font == SYMBOL_FONT ? letter_glyphs[slot] : "";
}

// The terminating zero is no digit, so a number at the very end of a glyph string stops there.
constexpr bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Takes p by reference and leaves it on the first character after the number, which is how
// walk_glyph moves on. With p at "10,-2" it returns 10 and leaves p on the comma; called again
// behind the comma it returns -2. Without a digit the value is 0.
constexpr int parse_grid_number(const char*& p)
{
    int sign = 1;
    if (*p == '-') {
        sign = -1;
        ++p;
    }
    int v = 0;
    while (is_digit(*p)) v = v * 10 + (*p++ - '0');
    return sign * v;
}

// The grid value in character heights, rounded half away from zero to four decimals.
constexpr double grid_coordinate(int v)
{
    // Adding GRID, half of the divisor 2 * GRID, before an integer division that truncates toward
    // zero gives the rounding. For v = 1: (20000 + 22) / 44 = 455, so 0.0455. The offset takes the
    // sign of v so that -1 gives -0.0455, the mirror image.
    long n = 2L * v * DECIMALS + (v >= 0 ? GRID : -GRID);
    return static_cast<double>(n / (2L * GRID)) / DECIMALS;
}

// Calls point(x, y) for every point and stroke_end() after every polyline.
template <class Point, class End>
constexpr void walk_glyph(const char* p, Point point, End stroke_end)
{
    // True while the current polyline has points but no stroke_end yet. The last polyline of a
    // glyph has no ';' behind it and is closed through this flag after the loop.
    bool open = false;
    while (*p != '\0') {
        // Blanks separate points and do not end a polyline. Where a glyph string is split over two
        // source lines, the blank at the end of the first part matters: without it "16,11" and
        // "14,13" would join and be read as 1114.
        if (*p == ' ') {
            ++p;
        } else if (*p == ';') {
            ++p;
            // Called for each ';' whether or not points came before it, so an empty polyline would
            // count as a stroke with equal start and end.
            stroke_end();
            open = false;
        } else {
            // x and y are read in separate statements because each call moves p; as arguments of
            // one call their order would not be fixed.
            int x = parse_grid_number(p);
            ++p; // the comma
            int y = parse_grid_number(p);
            point(x, y);
            open = true;
        }
    }
    // An empty string gets here with open false, so a blank glyph reports neither a point nor a
    // stroke.
    if (open) stroke_end();
}

// values counts doubles, two per point; entries counts the index entries of all glyphs together.
struct Table_Sizes {
    int values;
    int entries;
};

// The dry run of build_tables. The glyph "7,22 7,16;13,22 13,16" adds 8 values and 3 entries, one
// leading and one per stroke; an empty glyph adds 0 and 1. A change to what build_tables writes
// per glyph has to be made here as well.
constexpr Table_Sizes table_sizes()
{
    Table_Sizes s{0, 0};
    for (int g = 0; g < GLYPHS; ++g) {
        ++s.entries; // the leading 0 of every glyph
        walk_glyph(
            glyph_source(g), [&](int, int) { s.values += 2; }, [&] { ++s.entries; });
    }
    return s;
}

// Has to be a compile-time constant, since its members are the array bounds in Builtin_Tables.
constexpr Table_Sizes SIZES = table_sizes();

// The two start arrays have one element more than there are glyphs, so the extent of glyph g is
// always start[g + 1] - start[g], also for the last one.
struct Builtin_Tables {
    double points[SIZES.values];
    int indices[SIZES.entries];
    int index_start[GLYPHS + 1];
    int point_start[GLYPHS + 1];
};

// For the first glyphs, blank, '!' and '"', index_start begins 0, 1, 3, 6 and point_start 0, 0, 4,
// 12, while indices begins 0, then 0 2, then 0 2 4. The stroke count of a glyph is its number of
// index entries less one: 6 - 3 - 1 = 2 for '"'.
constexpr Builtin_Tables build_tables()
{
    // The braces zero the arrays; before C++20 a constexpr function may not define an
    // uninitialized variable.
    Builtin_Tables t{};
    int nvalues = 0, nentries = 0;
    for (int g = 0; g < GLYPHS; ++g) {
        // Both starts must be stored before anything of this glyph is appended, as the counters
        // then still stand at the end of the previous glyph.
        t.index_start[g] = nentries;
        t.point_start[g] = nvalues;
        // Index entries are relative to the glyph's own first point, so each glyph can be read
        // without knowing those before it.
        int first_value = nvalues;
        t.indices[nentries++] = 0;
        walk_glyph(
            glyph_source(g),
            [&](int x, int y) {
                t.points[nvalues++] = grid_coordinate(x);
                // x and then y, the order in which pairs lie in points; nvalues therefore stays
                // even between points.
                t.points[nvalues++] = grid_coordinate(y);
            },
            [&] { t.indices[nentries++] = (nvalues - first_value) / 2; });
    }
    // The closing totals bound the last glyph and equal SIZES.entries and SIZES.values, because
    // both passes walk the same strings.
    t.index_start[GLYPHS] = nentries;
    t.point_start[GLYPHS] = nvalues;
    return t;
}

// Being constexpr, this makes the compiler check the fill: a write past an array bound is no
// constant expression and stops the build.
constexpr Builtin_Tables BUILTIN = build_tables();

} // namespace

// The table only points into BUILTIN, which lasts as long as the program, so callers may keep the
// reference and must not free the arrays.
const Glyph_Table& builtin_stroke_font()
{
    // The values follow the member order of Glyph_Table. The first three are all int arrays, so
    // swapping two of them would still compile.
    static const Glyph_Table table = {BUILTIN.index_start, BUILTIN.point_start, BUILTIN.indices,
                                      BUILTIN.points, GLYPHS};
    return table;
}

// Code 97 gives (9 - 1) * 96 + 65 = 833 for font id 9 and 65 for any other id, including the
// negative ones. Results lie in 0 to 95 or 768 to 863.
int builtin_glyph_index(int font_id, int code)
{
    // Without this test, code 128 would run into the next font (glyph 96) or, for the symbols,
    // past the last glyph (864).
    if (code < BUILTIN_FIRST_CODE || code > BUILTIN_LAST_CODE) return -1;
    int font = font_id == FONT_ID_BUILTIN_SYMBOLS ? SYMBOL_FONT : LETTER_FONT;
    return (font - 1) * BUILTIN_GLYPHS_PER_FONT + (code - BUILTIN_FIRST_CODE);
}

// Copies pointers and not arrays: the result is usable only as long as the arrays of font exist,
// and must be fetched again when they are replaced. The glyph count is one less than the number of
// start entries, whose last one is the total.
Glyph_Table glyph_table_of(const Stroke_Font_Data& font)
{
    return {font.indexStartPerSymbol, font.pointStartPerSymbol, font.fontIndices, font.fontPoints,
            font.nindexStartPerSymbol - 1};
}

// Returns a glyph number for the table that glyph_table_of makes from the same font. Symbols win
// over the offset, and with neither of them the search below runs over an empty range and gives
// -1.
int find_font_glyph(const Stroke_Font_Data& font, int code)
{
    if (font.nSymbols == 0 && font.symbol_offset >= 0) {
        // The offset comes with the table; an index outside it is no glyph.
        long long g = static_cast<long long>(code) - font.symbol_offset;
        // With offset 32 and 97 start entries, code 65 is glyph 33, while 31 and 128 give -1 and
        // 96 and are refused. The difference is taken in long long so that it can't overflow; once
        // inside the range it fits an int.
        return g >= 0 && g < font.nindexStartPerSymbol - 1 ? static_cast<int>(g) : -1;
    }
    // The binary search relies on symbols being in ascending order; unsorted codes could be missed
    // although present.
    const int* begin = font.symbols;
    const int* end = begin + font.nSymbols;
    const int* at = std::lower_bound(begin, end, code);
    // lower_bound gives the first code not less than the one sought, so the end test must come
    // before the read, and equality must be checked. In 100, 101, 200 code 101 gives 1, while 150
    // stops at 200 and gives -1. The position in symbols is the glyph number.
    return at != end && *at == code ? static_cast<int>(at - font.symbols) : -1;
}
