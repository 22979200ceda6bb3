#include "geometry/curves/curve_length.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/geometry/geom1_fixtures.h"

using namespace geom1_test;

namespace {

const double kPi = 4.0 * std::atan(1.0);

TEST(SegmentLength, ChordAndTangents)
{
    // Quarter circle of radius 1: both ends at 45 degrees, length pi/2.
    const double a[6] = {1, 0, 0, 0, 1, 0}, b[6] = {0, 1, 0, -1, 0, 0};
    double len = 0;
    segment_length_from_tangents(a, b, &len);
    EXPECT_NEAR(len, kPi / 2, 1e-12);
    // Tangents along the chord give the chord; a point pair closer than 1e-6 gives 0.
    const double c[6] = {0, 0, 0, 1, 0, 0}, d[6] = {3, 0, 0, 5, 0, 0};
    segment_length_from_tangents(c, d, &len);
    EXPECT_EQ(len, 3.0);
    const double e[6] = {0, 0, 0, 0, 1, 0}, f[6] = {5e-7, 0, 0, 0, 1, 0};
    segment_length_from_tangents(e, f, &len);
    EXPECT_EQ(len, 0.0);
    // No usable tangent: the chord.
    const double g[6] = {0, 0, 0, 0, 0, 0}, h[6] = {0, 2, 0, 0, 0, 0};
    segment_length_from_tangents(g, h, &len);
    EXPECT_EQ(len, 2.0);
}

TEST(ConicLength, ArcsAndSampledConics)
{
    GCO_Conic* circle_as_ellipse = make_conic('e', 3, 3, 0, 2 * kPi);
    double len = 0;
    ASSERT_EQ(get_conic_length(circle_as_ellipse, &len), 0);
    EXPECT_NEAR(len, 2 * kPi * 3, 1e-9);
    // Ellipse with semi-axes 2 and 1: circumference 9.688448220547675...
    GCO_Conic* e = make_conic('e', 2, 1, 0, 2 * kPi);
    ASSERT_EQ(get_conic_length(e, &len), 0);
    EXPECT_NEAR(len, 9.688448220547675, 1e-3);
    // A reversed range measures the same as the forward one.
    GCO_Conic* arc = make_conic('a', 2, 0, kPi, 0);
    ASSERT_EQ(get_conic_length(arc, &len), 0);
    EXPECT_NEAR(len, 2 * kPi, 1e-12);
    e->start_angle = kPi;
    e->end_angle = 0;
    ASSERT_EQ(get_conic_length(e, &len), 0);
    EXPECT_NEAR(len, 9.688448220547675 / 2, 1e-3);
    // A tiny reversed range is no error either.
    e->end_angle = kPi - 0.05;
    ASSERT_EQ(get_conic_length(e, &len), 0);
    EXPECT_NEAR(len, 0.05, 1e-3); // speed b = 1 near t = pi
    free_conic(&circle_as_ellipse);
    free_conic(&e);
    free_conic(&arc);
}

// A range whose sample count cannot be formed fails instead of sampling
// nothing or allocating without bound.
TEST(ConicLength, UnmeasurableRangesFail)
{
    GCO_Conic* p = make_conic('p', 1, 0, -1e300, 1e300);
    double len = -3;
    EXPECT_EQ(get_conic_length(p, &len), -1);
    p->end_angle = NAN;
    EXPECT_EQ(get_conic_length(p, &len), -1);
    p->type = 'x';
    p->start_angle = 0;
    p->end_angle = 1;
    EXPECT_EQ(get_conic_length(p, &len), -1);
    EXPECT_EQ(len, -3);
    free_conic(&p);
}

TEST(CurveLength, DispatchAndComposite)
{
    Model m(5);
    m.put(0, GCO_CONIC, make_conic('a', 5.0 / kPi, 0, 0, kPi));                    // length 5
    m.put(1, GCO_STRING, make_string({{0, 0, 0, 0, 3, 0}, {0, 0, 0, 100, 0, 0}})); // 3
    m.put(2, GCO_COMP_CRV, make_comp_crv({0, 1}, {1, -1}));
    m.put(3, GCO_PSURFACE, calloc(1, sizeof(GCO_Psurface)));
    m.put(4, GCO_COMP_CRV, make_comp_crv({0, 3}, {1, 1}));
    double len = 0;
    ASSERT_EQ(curve_length(m.data(), 2, &len), 0);
    EXPECT_NEAR(len, 8.0, 1e-12);
    len = -1;
    EXPECT_EQ(curve_length(m.data(), 4, &len), -1);
    EXPECT_EQ(len, -1);
    EXPECT_EQ(curve_length(m.data(), 3, &len), -1);
    GCO_Comp_crv* empty = make_comp_crv({}, {});
    Model e(1);
    e.put(0, GCO_COMP_CRV, empty);
    EXPECT_EQ(comp_crv_length(e.data(), 0, &len), -1);
}

TEST(CurveLength, StringsAndPcurves)
{
    GCO_String* s = make_string({{1, 1, 1}});
    double len = 9;
    get_string_length(s, &len);
    EXPECT_EQ(len, 0.0);
    free_string(&s);
    // Straight cubic from 0 to 6 along x with uneven control points.
    GCO_Pcurve* pc =
        make_pcurve('n', 3, {0, 0, 0, 1, 0, 0, 5, 0, 0, 6, 0, 0}, {}, {0, 0, 0, 1, 1, 1});
    ASSERT_EQ(get_pcurve_length(pc, &len), 0);
    EXPECT_NEAR(len, 6.0, 1e-12);
    // Rational quarter circle of radius 2 (kind z): estimate from 3 pieces.
    const double w = std::sqrt(0.5);
    GCO_Pcurve* q = make_pcurve('z', 2, {2, 0, 0, 2, 2, 0, 0, 2, 0}, {1, w, 1});
    ASSERT_EQ(get_pcurve_length(q, &len), 0);
    EXPECT_NEAR(len, kPi, 1e-9);
    free_pcurve(&pc);
    free_pcurve(&q);
}

// Polylines and straight pieces meeting at corners measure exactly: each
// piece takes the tangent of its own span at its ends (the piece after a
// corner used to take the one before it, 1.0 to 1.4 % too long for degree 1).
TEST(CurveLength, PiecesUseTheirOwnSpansTangents)
{
    struct Case {
        const char* what;
        GCO_Pcurve* pc;
        double length;
    } cases[] = {
        {"polyline 3 + 4 + 5",
         make_pcurve('n', 1, {0, 0, 0, 3, 0, 0, 3, 4, 0, 0, 8, 0}, {}, {0, 1, 2, 3}), 12.0},
        {"polyline on uneven knots",
         make_pcurve('n', 1, {0, 0, 0, 1, 0, 0, 1, 1, 1}, {}, {0, 0.25, 2}), 1.0 + std::sqrt(2.0)},
        {"uniform polyline", make_pcurve('s', 1, {0, 0, 0, 0, 2, 0, 2, 2, 0}), 4.0},
        // two straight cubic pieces, (0,1) to (1,0) and on to (4,1)
        {"cubic corner",
         make_pcurve('n', 3, {0, 1, 0,       1.0 / 3, 2.0 / 3, 0,       2.0 / 3, 1.0 / 3, 0, 1, 0,
                              0, 2, 1.0 / 3, 0,       3,       2.0 / 3, 0,       4,       1, 0},
                     {}, {0, 0, 0, 1, 1, 1, 2, 2, 2}),
         std::sqrt(2.0) + std::sqrt(10.0)},
    };
    for (auto& c : cases) {
        double len = -1;
        ASSERT_EQ(get_pcurve_length(c.pc, &len), 0) << c.what;
        EXPECT_NEAR(len, c.length, 1e-13) << c.what;
        free_pcurve(&c.pc);
    }
    // Two rational quarter circles of radius 2 joined at a corner-free knot:
    // half the circle.
    GCO_Pcurve* half = circle_quarters(2.0, 2);
    double len = 0;
    ASSERT_EQ(get_pcurve_length(half, &len), 0);
    EXPECT_NEAR(len, 2 * kPi, 1e-9);
    free_pcurve(&half);
}

// The length between two parameters: each span measures its own share, so a range across a
// corner knot is the two straight parts, not a chord; a decreasing range is the same range.
TEST(CurveLength, BetweenTwoParametersEachSpanMeasuresItsShare)
{
    GCO_Pcurve* poly = make_pcurve('n', 1, {0, 0, 0, 3, 0, 0, 3, 4, 0, 0, 8, 0}, {}, {0, 1, 2, 3});
    const double w = std::sqrt(0.5);
    GCO_Pcurve* quarter = make_pcurve('z', 2, {2, 0, 0, 2, 2, 0, 0, 2, 0}, {1, w, 1});
    struct Case {
        const char* what;
        GCO_Pcurve* pc;
        double range[2];
        double length;
    } cases[] = {
        {"inside one span", poly, {1.25, 1.75}, 2.0},
        {"across the corner at 1", poly, {0.5, 1.5}, 1.5 + 2.0},
        {"decreasing, over three spans", poly, {2.5, 0.5}, 1.5 + 4.0 + 2.5},
        {"the whole curve", poly, {0, 3}, 12.0},
        {"an empty range", poly, {2, 2}, 0.0},
        {"beyond the knots: the part on the curve", poly, {-1, 0.5}, 1.5},
        {"a rational Bezier, the whole quarter", quarter, {0, 1}, kPi},
    };
    for (const Case& c : cases) {
        double len = -1;
        ASSERT_EQ(pcurve_length_between(c.pc, c.range, &len), 0) << c.what;
        EXPECT_NEAR(len, c.length, 1e-9) << c.what;
    }
    // A record without enough control points for its degree cannot be measured.
    poly->npoints = 1;
    double len = 7;
    const double all[2] = {0, 3};
    EXPECT_EQ(pcurve_length_between(poly, all, &len), -1);
    EXPECT_EQ(len, 7);
    poly->npoints = 4;
    free_pcurve(&poly);
    free_pcurve(&quarter);
}

} // namespace
