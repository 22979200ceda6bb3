// Our stroke font: one table of glyphs, each in a unit cell (width 1, height 1, the baseline at
// y = 0, descenders below it). Every glyph's leftmost ink lies at x = 0 of its cell and none
// beyond x = 1, so that the x extents of laid-out glyphs add up exactly (a text's width is the
// sum of its advances less the last glyph's blank part). The blank spans its cell with two moves.
#pragma once

#include <string_view>
#include <vector>

namespace nx {

enum class Stroke_Kind { move, draw, arc };

// A move or draw to (x, y), or an arc about (x, y) of the radius from start to end (radians,
// counter-clockwise), all in the unit cell.
struct Glyph_Stroke {
    Stroke_Kind kind = Stroke_Kind::move;
    double x = 0, y = 0;
    double radius = 0, start = 0, end = 0;
};

struct Glyph {
    std::vector<Glyph_Stroke> strokes;
};

// Glyph codes: 32..126 the printable characters, the symbol codes of the drafting texts
// (STROKE_SYMBOL_FIRST..STROKE_SYMBOL_LAST, those with an NX text code of their own), and the
// box that stands for every other byte (Kanji and further single-byte characters among them).
constexpr int STROKE_BLANK = 32;
constexpr int STROKE_PRINTABLE_LAST = 126;
constexpr int STROKE_SYMBOL_FIRST = 128;
constexpr int STROKE_SYMBOL_LAST = 200;
constexpr int STROKE_SPACER = 200; // "<+>" outside a frame: blank space as wide as a cell
constexpr int STROKE_GLYPH_BOX = 256;
constexpr int STROKE_GLYPH_COUNT = STROKE_GLYPH_BOX + 1;

// The glyph of a code; a code without a glyph of its own (outside 0..STROKE_GLYPH_BOX, a byte
// below the blank, a symbol code without an NX text code) gets the box.
const Glyph& stroke_glyph(int code);

// The glyph code of a byte of a line: the byte for 32..126, else the box.
int stroke_byte_glyph(unsigned char byte);

// The symbol code of an NX text code given without its brackets ("$s" for "<$s>", "&10" for
// "<&10>"), or 0 when it is none of the drafting symbols.
int stroke_symbol_code(std::string_view name);

} // namespace nx
