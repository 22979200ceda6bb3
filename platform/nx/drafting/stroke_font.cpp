// Our stroke font, built once from a compact table: each printable glyph is a list of tokens,
// a polyline of grid points (two digits each: x 0..4 in quarters of the cell, y 0..8 with the
// baseline at 2 and the cap height at 8) or an arc "(cx,cy,r,start,end)" in cell units and
// degrees. Symbols are a circle or a box with the code's bits as ticks, so that each is told
// from the others and arcs are drawn.
#include "platform/nx/drafting/stroke_font.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <sstream>
#include <string>

namespace nx {

namespace {

constexpr double GRID_X = 4;        // grid steps across the cell
constexpr double GRID_BASELINE = 2; // grid row of the baseline
constexpr double GRID_Y = 6;        // grid steps from the baseline to the cap height
constexpr int SYMBOL_TICK_BITS = 7; // ticks for the bits of code - STROKE_SYMBOL_FIRST

// Glyphs 33..126, in order.
constexpr const char* PRINTABLE[] = {
    "0804 0302",                         // !
    "0806 2826",                         // "
    "0444 0646 1228 3248",               // #
    "4717070605354544430303 2028",       // $
    "0248 0708181707 3233434232",        // %
    "420307081827130203 1344",           // &
    "0806",                              // '
    "28060422",                          // (
    "08262402",                          // )
    "0545 1436 1634",                    // *
    "0545 2327",                         // +
    "1201",                              // ,
    "0545",                              // -
    "0302",                              // .
    "0248",                              // /
    "(0.5,0.5,0.5,0,360) 1337",          // 0
    "062822 0242",                       // 1
    "07183847460242",                    // 2
    "08482544433202",                    // 3
    "32380444",                          // 4
    "4808053544433202",                  // 5
    "380503123243443505",                // 6
    "084812",                            // 7
    "0208484202 0545",                   // 8
    "124547381807061545",                // 9
    "0605 0302",                         // :
    "0605 1201",                         // ;
    "470542",                            // <
    "0444 0646",                         // =
    "074502",                            // >
    "07183847462423 2322",               // ?
    "(0.5,0.5,0.5,0,330) 3335",          // @
    "022842 1535",                       // A
    "02083847463505 3544433202",         // B
    "(0.5,0.5,0.5,45,315)",              // C
    "02082846442202",                    // D
    "42020848 0535",                     // E
    "020848 0535",                       // F
    "(0.5,0.5,0.5,45,360) 254542",       // G
    "0208 4248 0545",                    // H
    "0208",                              // I
    "4843321203",                        // J
    "0208 480442",                       // K
    "080242",                            // L
    "0208244842",                        // M
    "02084248",                          // N
    "(0.5,0.5,0.5,0,360)",               // O
    "02083847463505",                    // P
    "(0.5,0.5,0.5,0,360) 3342",          // Q
    "02083847463505 3542",               // R
    "480805454202",                      // S
    "0848 2822",                         // T
    "080312324348",                      // U
    "082248",                            // V
    "0812253248",                        // W
    "0248 0842",                         // X
    "082548 2522",                       // Y
    "08480242",                          // Z
    "18080212",                          // [
    "0842",                              // backslash
    "08181202",                          // ]
    "062846",                            // ^
    "0141",                              // _
    "0817",                              // `
    "(0.375,0.25,0.375,0,360) 3632",     // a
    "0802 (0.375,0.25,0.375,0,360)",     // b
    "(0.375,0.25,0.375,45,315)",         // c
    "(0.375,0.25,0.375,0,360) 3832",     // d
    "(0.375,0.25,0.375,0,315) 0333",     // e
    "38281712 0626",                     // f
    "(0.375,0.25,0.375,0,360) 36312000", // g
    "0802 0516364542",                   // h
    "0602 0708",                         // i
    "161100 1718",                       // j
    "0802 3603 1532",                    // k
    "0802",                              // l
    "0602 05162522 25364542",            // m
    "0602 0516364542",                   // n
    "(0.375,0.25,0.375,0,360)",          // o
    "0600 (0.375,0.25,0.375,0,360)",     // p
    "(0.375,0.25,0.375,0,360) 3630",     // q
    "0602 051636",                       // r
    "360604343202",                      // s
    "18132232 0636",                     // t
    "0603123236",                        // u
    "062236",                            // v
    "0612243246",                        // w
    "0236 0632",                         // x
    "0624 4610",                         // y
    "06360232",                          // z
    "28171605141322",                    // {
    "0008",                              // |
    "08171625141302",                    // }
    "0516253445",                        // ~
};
static_assert(std::size(PRINTABLE) == STROKE_PRINTABLE_LAST - STROKE_BLANK);

constexpr const char* BOX = "0208484202";

// The symbols: NX text code without brackets, drafting symbol code. The GD&T and circled
// letter symbols are drawn on a circle, the others on a box.
struct Symbol_Name {
    const char* name;
    int code;
    bool circle;
};
constexpr Symbol_Name SYMBOLS[] = {
    {"$s", 130, false},     {"O", 131, true},
    {"$t", 132, false},     {"#c", 133, false},
    {"%CLINE", 135, false}, {"#b", 137, false},
    {"#d", 139, false},     {"#e", 143, false},
    {"#g", 144, false},     {"#h", 145, false},
    {"J", 146, false},      {"(", 147, false},
    {")", 148, false},      {"#f", 150, false},
    {"&1", 151, true},      {"&2", 152, true},
    {"&3", 153, true},      {"&4", 154, true},
    {"&5", 155, true},      {"&6", 156, true},
    {"&7", 157, true},      {"&8", 158, true},
    {"&9", 159, true},      {"&10", 160, true},
    {"&11", 161, true},     {"&12", 162, true},
    {"&13", 163, true},     {"&15", 164, true},
    {"&14", 165, true},     {"M", 167, true},
    {"S", 168, true},       {"E", 169, true},
    {"P", 170, true},       {"%PLUS", 171, false},
    {"%MINUS", 172, false}, {"&S", 173, false},
    {"&T", 174, false},     {"&F", 175, false},
    {"&E", 176, false},     {"&C", 191, false},
    {"&G", 192, false},     {"&N", 193, false},
    {"&X", 194, false},     {"&A", 195, false},
    {"&DP", 196, false},    {"+", STROKE_SPACER, false},
};

constexpr double degrees_to_radians(double d)
{
    return d * std::numbers::pi / 180;
}

void add_arc_token(const std::string& token, Glyph* glyph)
{
    Glyph_Stroke s;
    s.kind = Stroke_Kind::arc;
    double start = 0, end = 0;
    if (std::sscanf(token.c_str(), "(%lf,%lf,%lf,%lf,%lf)", &s.x, &s.y, &s.radius, &start, &end) !=
        5)
        return;
    s.start = degrees_to_radians(start);
    s.end = degrees_to_radians(end);
    glyph->strokes.push_back(s);
}

void add_polyline_token(const std::string& token, Glyph* glyph)
{
    for (size_t i = 0; i + 1 < token.size(); i += 2) {
        Glyph_Stroke s;
        s.kind = i == 0 ? Stroke_Kind::move : Stroke_Kind::draw;
        s.x = (token[i] - '0') / GRID_X;
        s.y = (token[i + 1] - '0' - GRID_BASELINE) / GRID_Y;
        glyph->strokes.push_back(s);
    }
}

Glyph parse_glyph(const char* text)
{
    Glyph glyph;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token[0] == '(')
            add_arc_token(token, &glyph);
        else
            add_polyline_token(token, &glyph);
    }
    return glyph;
}

Glyph blank_glyph()
{
    Glyph g;
    g.strokes.push_back({Stroke_Kind::move, 0, 0});
    g.strokes.push_back({Stroke_Kind::move, 1, 0});
    return g;
}

// A symbol: its circle or box, then a tick across the middle for each set bit of its place
// among the symbol codes, from the bottom up.
Glyph symbol_glyph(int code, bool circle)
{
    if (code == STROKE_SPACER) return blank_glyph();
    Glyph g = circle ? parse_glyph("(0.5,0.5,0.5,0,360)") : parse_glyph(BOX);
    const int bits = code - STROKE_SYMBOL_FIRST;
    for (int b = 0; b < SYMBOL_TICK_BITS; ++b) {
        if ((bits & (1 << b)) == 0) continue;
        const double y = (b + 1.0) / (SYMBOL_TICK_BITS + 1);
        g.strokes.push_back({Stroke_Kind::move, 0.25, y});
        g.strokes.push_back({Stroke_Kind::draw, 0.75, y});
    }
    return g;
}

std::array<Glyph, STROKE_GLYPH_COUNT> build_font()
{
    std::array<Glyph, STROKE_GLYPH_COUNT> font;
    const Glyph box = parse_glyph(BOX);
    font.fill(box);
    font[STROKE_BLANK] = blank_glyph();
    for (int c = STROKE_BLANK + 1; c <= STROKE_PRINTABLE_LAST; ++c)
        font[static_cast<size_t>(c)] = parse_glyph(PRINTABLE[c - STROKE_BLANK - 1]);
    for (const Symbol_Name& s : SYMBOLS)
        font[static_cast<size_t>(s.code)] = symbol_glyph(s.code, s.circle);
    return font;
}

} // namespace

const Glyph& stroke_glyph(int code)
{
    static const std::array<Glyph, STROKE_GLYPH_COUNT> font = build_font();
    if (code < 0 || code > STROKE_GLYPH_BOX) code = STROKE_GLYPH_BOX;
    return font[static_cast<size_t>(code)];
}

int stroke_byte_glyph(unsigned char byte)
{
    return byte >= STROKE_BLANK && byte <= STROKE_PRINTABLE_LAST ? byte : STROKE_GLYPH_BOX;
}

int stroke_symbol_code(std::string_view name)
{
    for (const Symbol_Name& s : SYMBOLS)
        if (name == s.name) return s.code;
    return 0;
}

} // namespace nx
