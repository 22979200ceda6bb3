// Whole solids through the conversion: a closed polyhedron comes out, whatever the faces' kinds.
#include <gtest/gtest.h>

#include <functional>

#include "gco/store/gco_header.h"
#include "tests/catia4/write/conversion/facetted_solids/fsol_test_support.h"

namespace {

using namespace fsol_test;
using brep_fixtures::Brep_Model;

struct Solid_Case {
    const char* name;
    std::function<int(Brep_Model*)> build;
    double tol;
    double volume, below, above; // the fsol's volume lies in [volume - below, volume + above]
    int points, facets;          // -1: not fixed
};

class FacettedSolids : public ::testing::TestWithParam<Solid_Case> {};

TEST_P(FacettedSolids, ClosedOutwardPolyhedronInTheSlot)
{
    const Solid_Case& s = GetParam();
    Brep_Model m;
    ASSERT_EQ(s.build(&m), 0);
    Conversion c;
    Results res;
    ASSERT_TRUE(convert_solid(m, s.tol, &c, &res));
    EXPECT_EQ(res.faces, 0);
    EXPECT_EQ(res.check, 0);
    ASSERT_EQ(res.fsol, 0);
    ASSERT_EQ(m.block.gco_data[m.solid_id].header->entity_type, GCO_FSOL);
    const auto* fsol = m.rec<GCO_Fsol>(m.solid_id);
    if (s.points >= 0) {
        EXPECT_EQ(fsol->npts, s.points);
    }
    if (s.facets >= 0) {
        EXPECT_EQ(fsol->nfac, s.facets);
    }
    const Solid_Measures me = measure(facet_set(*fsol));
    EXPECT_EQ(me.unmatched, 0);
    EXPECT_EQ(me.repeated, 0);
    EXPECT_EQ(me.V - me.E + me.F, 2);
    EXPECT_LT(me.worst_normal, 1e-9);
    EXPECT_GE(me.volume, s.volume - s.below);
    EXPECT_LE(me.volume, s.volume + s.above);
    // The faces stay in their slots; each face's facets start where the dispatch recorded.
    for (int id : m.face_ids) EXPECT_EQ(m.block.gco_data[id].header->entity_type, GCO_FACE);
    EXPECT_EQ(c.first_facet[0], 0);
    for (size_t k = 1; k < c.first_facet.size(); ++k)
        EXPECT_GE(c.first_facet[k], c.first_facet[k - 1]);
}

// The cube: each side's chain of opposite edges stops at the neighbouring planes and the
// estimate then raises the count by the second edge's, as its rule is written: 2 + 2 points on
// every line edge, so 8 corners and 12 x 2 edge points, 6 facets.
// The cylinder: the inscribed polygon lies inside, short of the exact volume by at most the
// chord height times the side's area.
// The topped box: the facets lie within the tolerance of the top, either side.
const double kChord = 0.01;
INSTANTIATE_TEST_SUITE_P(
    Cases, FacettedSolids,
    ::testing::Values(
        Solid_Case{"cube", [](Brep_Model* m) { return closed_breps::build_cube(2.0, m); }, kChord,
                   8.0, 1e-12, 1e-12, 32, 6},
        Solid_Case{"capped_cylinder",
                   [](Brep_Model* m) { return closed_breps::build_capped_cylinder(1.0, 2.0, m); },
                   kChord, closed_breps::capped_cylinder_volume(1.0, 2.0),
                   kChord * 2 * M_PI * 1.0 * 2.0, 0.0, -1, -1},
        Solid_Case{"bspline_topped_box",
                   [](Brep_Model* m) { return closed_breps::build_bspline_topped_box(0.5, m); },
                   kChord, closed_breps::bspline_topped_box_volume(0.5), 4 * kChord, 4 * kChord, -1,
                   -1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
