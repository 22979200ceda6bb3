/*
 * Adds points and facets to a small Work and compares the stored loops, normals and log text with
 * values worked out by hand. Point ids follow the order in which corners are added, so the
 * expected loops can be written as plain numbers. The cases go from the normal alone, through
 * triangles in either sense, to quadrilaterals kept whole or split in two.
 */
#include "catia4/write/conversion/facetted_solids/facet_primitives.h"

#include <gtest/gtest.h>

#include "gco/store/memory/store_memory.h"
#include "tests/catia4/write/conversion/facetted_solids/fsol_test_support.h"

namespace {

using namespace fsol_test;

TEST(CatiaNormal, CoincidentCornersGiveTheXAxisWithThreeWarnings)
{
    Work w;
    // a and b are separate points at one position, so one side has length 0 and the other 5 - 2 =
    // 3, the two sizes in the warning.
    const int a = w.point(1, 2, 3), b = w.point(1, 2, 3), c = w.point(1, 5, 3);
    Log_Capture log;
    double n[3];
    catia_normal(&w.w, a, b, c, 1, n);
    EXPECT_EQ(n[0], 1.0);
    EXPECT_EQ(n[1], 0.0);
    EXPECT_EQ(n[2], 0.0);
    const std::string t = log.text();
    EXPECT_NE(t.find("  Warning - facet too small - size 0.000000 by 3.000000\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("        at 1.000000, 2.000000, 3.000000\n"), std::string::npos);
    EXPECT_NE(t.find("  Normal set to 1,0,0\n"), std::string::npos);
}

TEST(CatiaNormal, CollinearCornersAreScaledByTheSmallestLength)
{
    // r1 = (1, 0, 0) and r2 = (2, 1e-9, 0) / |r2|: their cross product is 5e-10 along z, below
    // 1e-7, so it is divided by 1e-7 instead of its length.
    Work w;
    const int a = w.point(0, 0, 0), b = w.point(1, 0, 0), c = w.point(2, 1e-9, 0);
    Log_Capture log;
    double n[3];
    catia_normal(&w.w, a, b, c, -1, n);
    // 5e-10 / 1e-7 = 5e-3, made negative by sense -1, so the result is far shorter than a unit
    // vector.
    EXPECT_NEAR(n[2], -5e-3, 1e-12);
    EXPECT_TRUE(log.has("  Error - catia_normal magnitude error, points 0 1 2\n"));
    EXPECT_TRUE(log.has("  X 0.000000 Y 0.000000 Z 0.000000\n"));
}

TEST(TriangleFacet, NegativeSenseStoresTheCornersBackwardsWithTheNormalNegated)
{
    Work w;
    const int a = w.point(0, 0, 0), b = w.point(2, 0, 0), c = w.point(0, 3, 0);
    add_triangle_facet_catia(&w.w, a, b, c, 1);
    add_triangle_facet_catia(&w.w, a, b, c, -1);
    ASSERT_EQ(w.w.nfacets, 2);
    EXPECT_EQ(w.loop(0), (std::vector<int>{a, b, c}));
    EXPECT_EQ(w.loop(1), (std::vector<int>{c, b, a}));
    EXPECT_EQ(w.normal(0)[2], 1.0);
    EXPECT_EQ(w.normal(1)[2], -1.0);
}

TEST(TriangleFacet, FullListThatCannotGrowDropsTheFacet)
{
    Work w(8, 1, 1);
    const int a = w.point(0, 0, 0), b = w.point(1, 0, 0), c = w.point(0, 1, 0);
    add_triangle_facet_catia(&w.w, a, b, c, 1);
    ASSERT_EQ(w.w.facet_capacity, 1);
    Log_Capture log;
    // The one place is taken, so the second triangle needs a larger list and its first allocation
    // is refused. The -1 afterwards lifts the limit again, before it can reach later allocations.
    gco_fail_allocations_after(0);
    add_triangle_facet_catia(&w.w, a, b, c, 1);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(w.w.nfacets, 1);
    EXPECT_TRUE(log.has(" for facet creation\n"));
}

struct Quad_Case {
    const char* name;
    double lift;   // z of corner c
    double dx, dy; // corner d: (0, 1) convex, (0.2, 0.1) a dart folded in at d
    int sense;
    std::vector<std::vector<int>> loops; // by corner a = 0 .. d = 3
};

class QuadFacet : public ::testing::TestWithParam<Quad_Case> {};

TEST_P(QuadFacet, OneFacetOnlyWhenPlanarAndConvex)
{
    const Quad_Case& q = GetParam();
    Work w;
    w.point(0, 0, 0);
    w.point(1, 0, 0);
    w.point(1, 1, q.lift);
    w.point(q.dx, q.dy, 0);
    add_quad_facet_catia(&w.w, 0, 1, 2, 3, q.sense);
    ASSERT_EQ(w.w.nfacets, static_cast<int>(q.loops.size()));
    for (int i = 0; i < w.w.nfacets; ++i) {
        EXPECT_EQ(w.loop(i), q.loops[i]) << q.name << " facet " << i;
        // Every facet's normal agrees with its stored circulation: +z for these corners.
        EXPECT_GT(w.normal(i)[2] * q.sense, 0.9) << q.name;
    }
}

// A lift of 8e-6 stays one facet and 1e-5 is split, so the flatness limit lies between them.
// Splits run along b-d: in the dart both triangles then turn counter-clockwise, while a cut along
// a-c would leave 0 2 3, whose cross product is 0.1 - 0.2 = -0.1, turned the other way.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuadFacet,
    ::testing::Values(Quad_Case{"flat", 0.0, 0.0, 1.0, 1, {{0, 1, 2, 3}}},
                      Quad_Case{"flat reversed", 0.0, 0.0, 1.0, -1, {{3, 2, 1, 0}}},
                      Quad_Case{"just flat", 8e-6, 0.0, 1.0, 1, {{0, 1, 2, 3}}},
                      Quad_Case{"lifted", 1e-5, 0.0, 1.0, 1, {{0, 1, 3}, {3, 1, 2}}},
                      Quad_Case{"lifted reversed", 1e-5, 0.0, 1.0, -1, {{0, 3, 1}, {1, 3, 2}}},
                      Quad_Case{"dart", 0.0, 0.2, 0.1, 1, {{0, 1, 3}, {3, 1, 2}}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "flat reversed"
        // has to become flat_reversed.
        std::string s = info.param.name;
        for (char& ch : s)
            if (ch == ' ') ch = '_';
        return s;
    });

} // namespace
