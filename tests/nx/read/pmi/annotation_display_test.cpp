// The styles of an annotation's lines and arrows: the style each graphic takes by its place (first
// and second dimension line, first leader, first and second extension, the rest), the fonts and
// densities kept or made solid and normal, the first dimension and extension found, and the two
// arrowheads' styles; indices and bases outside the record or the preferences change nothing.
#include <gtest/gtest.h>

#include <vector>

#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/annotation_display.h"
#include "nx/read/pmi/annotation_graphics.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::Reader_Filter_Test;

namespace {

// Colours 3..8 as RGB.
constexpr int kColour[] = {0, 0, 0, 0x00FF00, 0xFF0000, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

// Holds a record and a set of integer preferences in which each of the six styles differs, so a
// graphic or symbol styled from the wrong base shows up in its colour.
class Annotation_Display : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        // The base set-up runs before the colours are defined, and the tear-down goes the other
        // way: the record is freed first, the base last.
        Reader_Filter_Test::SetUp();
        const double rgb[][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
        for (int k = 0; k < 6; ++k)
            ASSERT_EQ(UF_DISP_set_color(3 + k, NX_COLOR_MODEL_RGB, "C", rgb[k]), 0);
        d_ = create_dimension2(0);
        ASSERT_NE(d_, nullptr);
        // Extension 1: colour 3, font 2, density 2; extension 2: 4, 7, 3; arrow line 1: 5, 8, 4;
        // arrow line 2: 6, 1, 0; arrow head 1: 7, 3, 3; arrow head 2: 8, 0, 2.
        const int styles[][3] = {{3, 2, 2}, {4, 7, 3}, {5, 8, 4}, {6, 1, 0}, {7, 3, 3}, {8, 0, 2}};
        // Each style takes three neighbouring entries, colour, font and density, so the six begin
        // at 41, 44, 47, 50, 53 and 56. These are the bases the tests below pass or expect.
        for (int k = 0; k < 6; ++k)
            for (int j = 0; j < 3; ++j) mpi_[41 + 3 * k + j] = styles[k][j];
    }
    void TearDown() override
    {
        free_dimension2(&d_);
        Reader_Filter_Test::TearDown();
    }

    void add_line(int role)
    {
        // Room is made in the list before the graphic is stored; ngraphics goes up together with
        // the store, so the count matches the filled entries.
        ASSERT_TRUE(grow_dim2_graphics(d_, 1));
        auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
        g->type = role;
        // Values no style in these tests produces, so an untouched graphic can be told from a
        // styled one.
        g->line_font = 9, g->line_density = 9, g->line_width = 0.7;
        d_->graphics[d_->ngraphics++] = g;
    }
    void add_symbol()
    {
        const double mpr[NX_DRF_REAL_PREFERENCES] = {};
        add_dim2_term_symbol(d_, NX_ARROWHEAD_CLOSED, 0, -1, 0, 0, 0, mpi_, mpr);
    }

    GCO_Dimension2* d_ = nullptr;
    int mpi_[NX_DRF_INTEGER_PREFERENCES] = {};
};

// The expected result for one graphic, with the colour already as RGB, not as an NX colour number.
struct Style {
    int colour, font, density;
};
// The styles of the bases as the preferences above give them.
const Style kExt1{kColour[3], 2, 2}, kExt2{kColour[4], 7, 3}, kLine1{kColour[5], 1, 1},
    kLine2{kColour[6], 1, 1};

TEST_F(Annotation_Display, EachLineTakesTheStyleOfItsPlace)
{
    const int roles[] = {DIM2_ROLE_EXTENSION, DIM2_ROLE_LEADER,    DIM2_ROLE_DIMENSION,
                         DIM2_ROLE_EXTENSION, DIM2_ROLE_EXTENSION, DIM2_ROLE_DIMENSION,
                         DIM2_ROLE_DIMENSION, DIM2_ROLE_LEADER,    DIM2_ROLE_ADDED};
    for (const int r : roles) add_line(r);
    // Neither index can be 7 by accident: the first dimension is at 2 and the first extension at
    // 0, so both must have been written.
    int first_dimension = 7, first_extension = 7;
    set_dim2_line_display(d_, mpi_, &first_dimension, &first_extension);
    EXPECT_EQ(first_dimension, 2);
    EXPECT_EQ(first_extension, 0);
    // Extensions 41, 44, 41; dimensions 47, 50, 47; leaders and the rest 47.
    const Style expected[] = {kExt1, kLine1, kLine1, kExt2, kExt1, kLine2, kLine1, kLine1, kLine1};
    for (int k = 0; k < 9; ++k) {
        const GCO_Dim2_Graphics& g = *d_->graphics[k];
        EXPECT_EQ(g.colour, expected[k].colour) << k;
        EXPECT_EQ(g.line_font, expected[k].font) << k;
        EXPECT_EQ(g.line_density, expected[k].density) << k;
        EXPECT_EQ(g.line_width, -1.0) << k;
    }
}

TEST_F(Annotation_Display, ARecordWithoutDimensionsOrExtensionsFindsNone)
{
    int first_dimension = 7, first_extension = 7;
    set_dim2_line_display(d_, mpi_, &first_dimension, &first_extension);
    // An empty record still writes both results, -1 meaning not found.
    EXPECT_EQ(first_dimension, -1);
    EXPECT_EQ(first_extension, -1);
    add_line(DIM2_ROLE_LEADER);
    set_dim2_line_display(d_, mpi_, &first_dimension, &first_extension);
    EXPECT_EQ(first_dimension, -1);
    EXPECT_EQ(first_extension, -1);
    // A leader counts neither as a dimension nor as an extension, but it is still styled, from
    // base 47.
    EXPECT_EQ(d_->graphics[0]->colour, kLine1.colour);
    // A caller that does not need the indices may pass null for both.
    set_dim2_line_display(d_, mpi_, nullptr, nullptr);
}

TEST_F(Annotation_Display, FontsTwoToSevenAndHeavyOrThinAreKept)
{
    add_line(DIM2_ROLE_DIMENSION);
    struct Case {
        int font, density, kept_font, kept_density;
    } cases[] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {7, 3, 7, 3},
                 {8, 4, 1, 1}, {0, 0, 1, 1}, {-3, -1, 1, 1}};
    for (const Case& c : cases) {
        // Entries 48 and 49 are the font and density of base 47. Font 7 is kept and 8 becomes 1;
        // density 3 is kept and 4 becomes 1, as do 0 and negative values.
        mpi_[48] = c.font, mpi_[49] = c.density;
        set_dim2_graphic_display(d_, mpi_, 47, 0);
        EXPECT_EQ(d_->graphics[0]->line_font, c.kept_font) << c.font;
        EXPECT_EQ(d_->graphics[0]->line_density, c.kept_density) << c.density;
    }
}

TEST_F(Annotation_Display, TheTwoArrowheadsTakeTheirOwnStyles)
{
    for (int k = 0; k < 3; ++k) add_symbol();
    // The first symbol reads base 53 and the second base 56, where font 0 becomes 1 while density
    // 2 stays. The fill colour follows the line colour.
    set_dim2_arrow_display(d_, mpi_);
    const GCO_Dim2_Term_Symbol& a = *d_->term_symbols[0];
    EXPECT_EQ(a.colour, kColour[7]);
    EXPECT_EQ(a.int_colour, kColour[7]);
    EXPECT_EQ(a.line_font, 3);
    EXPECT_EQ(a.line_density, 3);
    const GCO_Dim2_Term_Symbol& b = *d_->term_symbols[1];
    EXPECT_EQ(b.colour, kColour[8]);
    EXPECT_EQ(b.int_colour, kColour[8]);
    EXPECT_EQ(b.line_font, 1);
    EXPECT_EQ(b.line_density, 2);
    // The third keeps the arrow line's colour it was made with.
    EXPECT_EQ(d_->term_symbols[2]->colour, ug_colour_to_rgb(mpi_[47]));
    // One symbol only: the first.
    free_dimension2(&d_);
    d_ = create_dimension2(0);
    add_symbol();
    set_dim2_arrow_display(d_, mpi_);
    EXPECT_EQ(d_->term_symbols[0]->colour, kColour[7]);
}

TEST_F(Annotation_Display, IndicesAndBasesOutsideChangeNothing)
{
    add_line(DIM2_ROLE_DIMENSION);
    add_symbol();
    // The record has one graphic and one symbol, so 0 is the sole valid index and 1 is just past
    // the end.
    for (const int index : {-1, 1, 5}) {
        set_dim2_graphic_display(d_, mpi_, 47, index);
        set_dim2_symbol_display(d_, mpi_, 53, index);
    }
    // A style needs three entries from its base on. From the size minus 2 the third would lie one
    // past the array, so the last usable base is the size minus 3.
    for (const int base : {-1, NX_DRF_INTEGER_PREFERENCES - 2, NX_DRF_INTEGER_PREFERENCES}) {
        set_dim2_graphic_display(d_, mpi_, base, 0);
        set_dim2_symbol_display(d_, mpi_, base, 0);
    }
    set_dim2_graphic_display(d_, nullptr, 47, 0);
    set_dim2_arrow_display(d_, nullptr);
    set_dim2_arrow_display(nullptr, mpi_);
    // The 9 and 0.7 of add_line are still there, and the symbol has the colour it was made with.
    EXPECT_EQ(d_->graphics[0]->line_font, 9);
    EXPECT_EQ(d_->graphics[0]->line_width, 0.7);
    EXPECT_EQ(d_->term_symbols[0]->colour, ug_colour_to_rgb(mpi_[47]));
}

} // namespace
