// The text frame through three points, a facet of the facetted plane and its graphics entry.
#include <gtest/gtest.h>

#include "gco/store/records.h"
#include "nx/read/views/cutting_plane_frames.h"

namespace {

TEST(CuttingPlaneFrames, TheTextFrameHasRowsAlongTheFirstSideThenTowardsTheThirdPoint)
{
    const double a[3] = {1, 1, 1}, b[3] = {4, 1, 1}, c[3] = {1, 1, 7};
    double m[9] = {};
    ASSERT_EQ(text_frame_from_3_points(a, b, c, m), 1);
    // u = x, v = z, w = u x v = -y.
    const double expected[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(m[k], expected[k], 1e-12) << k;
    // Points on one line give no plane: the matrix is left.
    const double on_line[3] = {7, 1, 1};
    // No unit frame holds a 9, so the 9 still in place after the refused call shows that nothing
    // was written there.
    double kept[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(text_frame_from_3_points(a, b, on_line, kept), -1);
    EXPECT_EQ(kept[0], 9);
}

TEST(CuttingPlaneFrames, AFacetTakesItsUnitNormalAndOneLoopOfThreeAndBadOnesAreRefused)
{
    // Room for four points and two facets. The refused rows further down step just outside both
    // ranges.
    GCO_Fsol* fsol = create_fsol(GCO_FSOL_SIZES, 4, 2);
    const double corners[12] = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
    std::copy(corners, corners + 12, fsol->points);
    // Sides (2,0,0) and (2,2,0) have the cross product (0,0,4), which scales to the unit normal z
    // = 1.
    ASSERT_EQ(set_fsol_facet_normal(fsol, 0, 0, 1, 2), 0);
    EXPECT_EQ(fsol->facets[0].nloops, 1);
    EXPECT_EQ(fsol->facets[0].normal.z, 1.0);
    // A loop is stored as its point count followed by that many point indices, hence four numbers
    // for a triangle.
    const int32_t loop[4] = {3, 0, 1, 2};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(fsol->facets[0].loops[k], loop[k]) << k;
    // Clockwise the other way: the normal turns over.
    ASSERT_EQ(set_fsol_facet_normal(fsol, 1, 0, 3, 2), 0);
    EXPECT_EQ(fsol->facets[1].normal.z, -1.0);
    // In order: a repeated point, which spans no area; facet 2 of two; a negative facet; point 4
    // of four; a negative point.
    const struct {
        int facet, b, c, d;
    } bad[] = {{0, 0, 0, 2}, {2, 0, 1, 2}, {-1, 0, 1, 2}, {0, 0, 1, 4}, {0, -1, 1, 2}};
    for (const auto& k : bad) {
        EXPECT_EQ(set_fsol_facet_normal(fsol, k.facet, k.b, k.c, k.d), -1) << k.facet << k.d;
    }
    EXPECT_EQ(fsol->facets[0].loops[3], 2) << "a refused facet is left as it was";
    EXPECT_EQ(set_fsol_facet_normal(nullptr, 0, 0, 1, 2), -1);
    free_fsol(&fsol);
}

TEST(CuttingPlaneFrames, TheFacettedPlaneEntryNamesItsSolid)
{
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    ASSERT_EQ(add_fsol_graphics_to_dim2(d, 42, 0x205767), 1);
    ASSERT_EQ(d->ngraphics, 1);
    const GCO_Dim2_Graphics* g = d->graphics[0];
    EXPECT_EQ(g->type, 11);
    EXPECT_EQ(g->sub_type, 4);
    // No block is passed in, so 42 is stored as given, without a look at the slot it names.
    EXPECT_EQ(g->dim_graphics.dim_fsol, 42);
    EXPECT_EQ(g->visible, 'y');
    EXPECT_EQ(g->colour, 0x205767);
    EXPECT_EQ(g->line_font, 1);
    EXPECT_EQ(g->line_density, 1);
    EXPECT_EQ(g->line_width, -1.0);
    EXPECT_EQ(g->nsymbols, 0);
    // The result counts entries added, so a null record answers 0 and not -1.
    EXPECT_EQ(add_fsol_graphics_to_dim2(nullptr, 42, 0), 0);
    free_dimension2(&d);
}

} // namespace
