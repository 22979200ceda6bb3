// The built-in stroke font's rows and the glyph lookups of loaded fonts.
#include "addin/pmi/fonts/glyph_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "addin/pmi/tessellation/polyline_buffers.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "addin/pmi/tessellation/tess_frames.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using pmi_test::Clean_Fonts;
using quillon_test::Progress_Capture;

namespace {

// The points are x and y values in turn. The indices count points, not values: they start at 0 and
// each further one is the end of a stroke.
struct Glyph {
    std::vector<int> indices;
    std::vector<double> points;
};

// Entry g of a start table is where glyph g begins and entry g + 1 is where it ends, so each start
// table needs one entry more than there are glyphs.
Glyph glyph_of(const Glyph_Table& t, int g)
{
    Glyph out;
    for (int e = t.index_start[g]; e < t.index_start[g + 1]; ++e)
        out.indices.push_back(t.indices[e]);
    for (int v = t.point_start[g]; v < t.point_start[g + 1]; ++v) out.points.push_back(t.points[v]);
    return out;
}

} // namespace

TEST(BuiltInFont, HoldsTheExampleRowsExactly)
{
    const Glyph_Table& t = builtin_stroke_font();
    // Nine fonts of 96 characters each, for the codes 32 to 127.
    EXPECT_EQ(t.nglyphs, 9 * 96);
    Glyph a = glyph_of(t, builtin_glyph_index(1, 'A'));
    // Three strokes of two points each: points 0 to 1, 2 to 3 and 4 to 5, twelve values in all.
    // The '1' below is a single stroke through four points, and a blank has only the leading 0.
    EXPECT_EQ(a.indices, (std::vector<int>{0, 2, 4, 6}));
    EXPECT_EQ(a.points, (std::vector<double>{0.4545, 1.0, 0.0909, 0.0455, 0.4545, 1.0, 0.8182,
                                             0.0455, 0.2273, 0.3636, 0.6818, 0.3636}));
    Glyph one = glyph_of(t, builtin_glyph_index(1, '1'));
    EXPECT_EQ(one.indices, (std::vector<int>{0, 4}));
    EXPECT_EQ(one.points,
              (std::vector<double>{0.2727, 0.8182, 0.3636, 0.8636, 0.5, 1.0, 0.5, 0.0455}));
    Glyph blank = glyph_of(t, builtin_glyph_index(1, ' '));
    EXPECT_EQ(blank.indices, (std::vector<int>{0}));
    EXPECT_TRUE(blank.points.empty());
    // The tables end with their totals; the fonts never selected hold empty glyphs.
    EXPECT_EQ(t.index_start[0], 0);
    EXPECT_EQ(t.point_start[0], 0);
    // The row is worked out by hand, 384 + 33 = 417, because builtin_glyph_index doesn't lead to
    // every font's rows: it answers font 8 with the glyphs of font 1.
    Glyph unused = glyph_of(t, 4 * 96 + ('A' - 32));
    EXPECT_EQ(unused.indices, (std::vector<int>{0}));
}

TEST(BuiltInFont, FontNineHoldsTheSymbolsAndTheLettersOfFontOne)
{
    const Glyph_Table& t = builtin_stroke_font();
    EXPECT_EQ(glyph_of(t, builtin_glyph_index(9, 'M')).points,
              glyph_of(t, builtin_glyph_index(1, 'M')).points);
    EXPECT_EQ(glyph_of(t, builtin_glyph_index(9, 'u')).indices, (std::vector<int>{0, 2}));
    EXPECT_NE(glyph_of(t, builtin_glyph_index(9, 'u')).points,
              glyph_of(t, builtin_glyph_index(1, 'u')).points);
}

// The glyph is the font's first row plus code - 32. For 'a', code 97, in font 9 that is 768 + 65 =
// 833. Fonts 8 and -1 fall back to font 1, so 'A' gives 33, but a code out of range gives -1 and
// is not replaced.
TEST(BuiltInFont, OnlyCodesThirtyTwoToOneTwentySevenHaveGlyphs)
{
    struct Case {
        int font_id, code, glyph;
    } cases[] = {
        {1, 32, 0},    {1, 127, 95}, {9, 32, 8 * 96}, {9, 'a', 8 * 96 + 65}, {8, 'A', 33},
        {-1, 'A', 33}, {1, 31, -1},  {1, 128, -1},    {9, 200, -1},          {1, -5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(builtin_glyph_index(c.font_id, c.code), c.glyph) << c.font_id << " " << c.code;
}

// A font without symbols finds its glyphs as code - symbol_offset; an index outside its table
// named a glyph of memory that was never the font's.
TEST(LoadedFonts, AnOffsetIndexIsCheckedAgainstTheTable)
{
    // Two glyphs of one stroke each. The point starts count values, so glyph 1 owns values 4 to 7,
    // which are its two points.
    int index_start[] = {0, 2, 4}, point_start[] = {0, 4, 8}, indices[] = {0, 2, 0, 2};
    double points[] = {0, 0, 1, 0, 0, 0, 0, 1};
    Stroke_Font_Data font{};
    font.font_id = 7;
    font.symbol_offset = 60;
    font.fontPoints = points;
    font.nfontPoints = 8;
    font.fontIndices = indices;
    font.nfontIndices = 4;
    font.indexStartPerSymbol = index_start;
    font.nindexStartPerSymbol = 3;
    font.pointStartPerSymbol = point_start;
    font.npointStartPerSymbol = 3;
    struct Case {
        // With the offset 60, codes 60 and 61 give glyphs 0 and 1, while 62 would be glyph 2 of a
        // table that has only two. For the last code, code - 60 doesn't fit in an int, so it has
        // to be refused without relying on that difference.
        int code, glyph;
    } cases[] = {{60, 0}, {61, 1}, {62, -1}, {59, -1}, {-2147483647, -1}};
    for (const Case& c : cases) EXPECT_EQ(find_font_glyph(font, c.code), c.glyph) << c.code;

    Clean_Fonts clean;
    // The shared table only borrows this local font. It is detached at the end of the test, before
    // the font goes out of scope, so that no pointer to it remains.
    stroke_fonts.fonts = &font;
    stroke_fonts.nfonts = 1;
    PMIAttrNote note{};
    note.head.char_height = 1;
    note.head.width_factor = 1;
    note.justification = NOTE_JUSTIFY_LEFT;
    // These characters are the codes 60, 61 and 62: the two glyphs the font has and one it lacks.
    note.note_text = const_cast<char*>("<=>");
    PMITessNoteFrame_GCO frame(note);
    frame.setFontId(7);
    Generic_Short_Buffer ends;
    Generic_Float_Buffer coords;
    Progress_Capture capture;
    EXPECT_EQ(capture.written([&] { frame.createPolylines(ends, coords); }),
              "Error - unable to find symbol '62' in font file\n");
    // The missing symbol is reported and left out, while the other two are still drawn. The ends
    // run on across glyphs: the second stroke ends at point 4, not at 2 again.
    EXPECT_EQ(pmi_test::ends_of(ends), (std::vector<int>{0, 2, 4}));
    stroke_fonts.fonts = nullptr;
    stroke_fonts.nfonts = 0;
}
