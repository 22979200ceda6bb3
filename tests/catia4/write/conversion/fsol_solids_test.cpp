// Whole solids through the conversion: a closed polyhedron comes out, whatever the faces' kinds.
#include <gtest/gtest.h>

#include "gco/gco_header.h"
#include "tests/catia4/write/conversion/fsol_test_support.h"

namespace {

using namespace fsol_test;
using brep_fixtures::Brep_Model;

void expect_closed(const Facet_Set& s, double volume, double slack)
{
    const Solid_Measures m = measure(s);
    EXPECT_EQ(m.unmatched, 0);
    EXPECT_EQ(m.repeated, 0);
    EXPECT_EQ(m.V - m.E + m.F, 2);
    EXPECT_LT(m.worst_normal, 1e-9);
    EXPECT_NEAR(m.volume, volume, slack);
}

TEST(FacettedSolids, CubeBecomesSixFacets)
{
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(2.0, &m), 0);
    Conversion c;
    Results res;
    ASSERT_TRUE(convert_solid(m, 0.01, &c, &res));
    EXPECT_EQ(res.faces, 0);
    EXPECT_EQ(res.check, 0);
    ASSERT_EQ(res.fsol, 0);
    ASSERT_EQ(m.block.gco_data[m.solid_id].header->entity_type, GCO_FSOL);
    const auto* fsol = m.rec<GCO_Fsol>(m.solid_id);
    // Each side's chain of opposite edges stops at the neighbouring planes, and the estimate then
    // raises the count by the second edge's, as its rule is written: 2 + 2 points on every line
    // edge, so 8 corners and 12 x 2 edge points.
    EXPECT_EQ(fsol->npts, 32);
    EXPECT_EQ(fsol->nfac, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(fsol->facets[i].loops[0], 12);
    expect_closed(facet_set(*fsol), 8.0, 1e-12);
}

TEST(FacettedSolids, CappedCylinderIsClosedWithinTheChordBound)
{
    Brep_Model m;
    const double r = 1.0, h = 2.0, tol = 0.01;
    ASSERT_EQ(closed_breps::build_capped_cylinder(r, h, &m), 0);
    Conversion c;
    Results res;
    ASSERT_TRUE(convert_solid(m, tol, &c, &res));
    EXPECT_EQ(res.faces, 0);
    EXPECT_EQ(res.check, 0);
    ASSERT_EQ(res.fsol, 0);
    const auto* fsol = m.rec<GCO_Fsol>(m.solid_id);
    // The inscribed polygon loses at most the chord height times the perimeter, over the height.
    const double exact = closed_breps::capped_cylinder_volume(r, h);
    expect_closed(facet_set(*fsol), exact - 0.5 * 2 * M_PI * r * tol * h,
                  0.5 * 2 * M_PI * r * tol * h);
}

TEST(FacettedSolids, BsplineToppedBoxIsClosed)
{
    Brep_Model m;
    const double bump = 0.5, tol = 0.01;
    ASSERT_EQ(closed_breps::build_bspline_topped_box(bump, &m), 0);
    Conversion c;
    Results res;
    ASSERT_TRUE(convert_solid(m, tol, &c, &res));
    EXPECT_EQ(res.faces, 0);
    EXPECT_EQ(res.check, 0);
    ASSERT_EQ(res.fsol, 0);
    const auto* fsol = m.rec<GCO_Fsol>(m.solid_id);
    expect_closed(facet_set(*fsol), closed_breps::bspline_topped_box_volume(bump), 4.0 * tol);
}

} // namespace
