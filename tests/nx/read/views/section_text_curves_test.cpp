// A stroked text's straight strokes lifted into pcurve entities listed by the cutting plane
// symbol: lines only (arcs left), through the text's frame at its plane's height, in slots past
// those in use, the block grown when full; no text or no sub-text refused.
#include <gtest/gtest.h>

#include "gco/store/records.h"
#include "nx/read/views/section_text_curves.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using quillon_test::add_block;
using quillon_test::add_graphics;
using quillon_test::add_subtext;
using quillon_test::arc_of;
using quillon_test::line_of;

struct Records {
    GCO_Dimension2* symbol = create_dimension2(GCO_DIM2_EMPTY);
    GCO_Dimension2* text = create_dimension2(GCO_DIM2_EMPTY);
    ~Records()
    {
        free_dimension2(&symbol);
        free_dimension2(&text);
    }
};

// A text in the plane turned a quarter about z (x to y), 2 above the origin, colour 77.
void quarter_turned_text(GCO_Dimension2* text)
{
    Gco_char_block2* b = add_block(text, 0, 0, 2);
    b->orient = Mat3{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    add_subtext(b, {65})->params.colour = 77;
}

// Pole k of a pcurve, whose poles are kept relative to its origin.
void expect_point(const GCO_Pcurve* p, int k, Vec3 v)
{
    EXPECT_NEAR(p->origin.x + p->points[4 * k] / p->points[4 * k + 3], v.x, 1e-12) << k;
    EXPECT_NEAR(p->origin.y + p->points[4 * k + 1] / p->points[4 * k + 3], v.y, 1e-12) << k;
    EXPECT_NEAR(p->origin.z + p->points[4 * k + 2] / p->points[4 * k + 3], v.z, 1e-12) << k;
}

TEST(SectionTextCurves, FourLinesAndTwoArcsGiveFourPcurvesListedByTheSymbol)
{
    quillon_test::Model m(4);
    m.add(GCO_POINT, nullptr); // slot 0 in use
    Records r;
    quarter_turned_text(r.text);
    add_graphics(r.text, line_of(1, 0, 3, 0));
    add_graphics(r.text, arc_of(0, 0, 1, 0, 1));
    add_graphics(r.text, line_of(0, 1, 0, 4));
    add_graphics(r.text, line_of(2, 2, 5, 6));
    add_graphics(r.text, arc_of(1, 1, 2, 0, 2));
    add_graphics(r.text, line_of(-1, 0, 0, -1));
    add_graphics(r.symbol, line_of(0, 0, 1, 1)); // one of its own before
    int count = 0;
    ASSERT_EQ(add_text_pcurves_to_dim2(&m.block, &count, r.symbol, r.text), 0);
    EXPECT_EQ(count, 5) << "slot 0 was in use: slots 1 to 4";
    ASSERT_EQ(r.symbol->ngraphics, 5);
    for (int k = 0; k < 4; ++k) {
        const int id = 1 + k;
        const GCO_Data& s = m.block.gco_data[id];
        ASSERT_NE(s.header, nullptr);
        EXPECT_EQ(s.header->entity_type, GCO_PCURVE);
        EXPECT_EQ(s.header->layer_number, 0);
        EXPECT_EQ(s.header->realm, 'm');
        EXPECT_EQ(s.header->usage, 'g');
        EXPECT_EQ(s.he_id, id);
        const GCO_Dim2_Graphics* g = r.symbol->graphics[1 + k];
        EXPECT_EQ(g->type, DIM2_ROLE_LEADER);
        EXPECT_EQ(g->sub_type, DIM2_GEOM_PCURVE);
        EXPECT_EQ(g->dim_graphics.dim_pcurve, id);
        EXPECT_EQ(g->visible, 'y');
        EXPECT_EQ(g->colour, 77);
        EXPECT_EQ(g->line_font, 1);
        EXPECT_EQ(g->line_density, 1);
        EXPECT_EQ(g->line_width, -1.0);
        EXPECT_EQ(g->nsymbols, 0);
    }
    // (1, 0, 2) and (3, 0, 2) through the turned frame: (0, 1, 2) and (0, 3, 2).
    const auto* first = m.record<GCO_Pcurve>(1);
    EXPECT_EQ(first->degree, 1);
    expect_point(first, 0, {0, 1, 2});
    expect_point(first, first->npoints - 1, {0, 3, 2});
    expect_point(m.record<GCO_Pcurve>(4), 0, {0, -1, 2});
    m.block.num_ents = count; // freed with the model
}

TEST(SectionTextCurves, AFullBlockGrowsAndArcsAloneAddNothing)
{
    quillon_test::Model m(1);
    while (m.block.num_ents < m.block.max_ents) m.add(GCO_POINT, nullptr);
    const int full = m.block.num_ents;
    Records r;
    quarter_turned_text(r.text);
    add_graphics(r.text, arc_of(0, 0, 1, 0, 1));
    int count = full;
    ASSERT_EQ(add_text_pcurves_to_dim2(&m.block, &count, r.symbol, r.text), 0);
    EXPECT_EQ(count, full);
    EXPECT_EQ(r.symbol->ngraphics, 0);
    add_graphics(r.text, line_of(0, 0, 1, 0));
    ASSERT_EQ(add_text_pcurves_to_dim2(&m.block, &count, r.symbol, r.text), 0);
    EXPECT_GT(m.block.max_ents, full);
    EXPECT_EQ(count, full + 1);
    EXPECT_EQ(m.block.gco_data[full].header->entity_type, GCO_PCURVE);
    EXPECT_EQ(r.symbol->ngraphics, 1);
    m.block.num_ents = count; // freed with the model
}

TEST(SectionTextCurves, NoTextOrNoSubTextIsRefusedAndNothingIsMade)
{
    quillon_test::Model m(2);
    Records none;
    add_graphics(none.text, line_of(0, 0, 1, 0));
    int count = 0;
    EXPECT_EQ(add_text_pcurves_to_dim2(&m.block, &count, none.symbol, none.text), -1);
    Records bare;
    add_block(bare.text, 0, 0, 0);
    add_graphics(bare.text, line_of(0, 0, 1, 0));
    EXPECT_EQ(add_text_pcurves_to_dim2(&m.block, &count, bare.symbol, bare.text), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(none.symbol->ngraphics + bare.symbol->ngraphics, 0);
    EXPECT_EQ(m.block.gco_data[0].header, nullptr);
    EXPECT_EQ(add_text_pcurves_to_dim2(nullptr, &count, none.symbol, bare.text), -1);
}

} // namespace
