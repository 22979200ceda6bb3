// Offset copies of psurfaces and planes: exact copies, exact offsets of flat nets, the common
// points of span boundaries and crossings, collapsed sides, bases out of Bezier form, and the
// failures with their messages.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "gco/store/tables/create_modes.h"
#include "gco/store/surface_records.h"
#include "parasolid/convert/offset_surfaces.h"
#include "runtime/settings.h"
#include "tests/parasolid/convert/offset_test_support.h"
#include "tests/support/progress_capture.h"

using namespace offset_test;

namespace {

struct Surfaces {
    Surfaces() { units_factor = 1.0; }
    GCO_Psurface* base = nullptr;
    GCO_Psurface *s1 = nullptr, *s2 = nullptr;
    ~Surfaces()
    {
        for (auto** s : {&base, &s1, &s2})
            if (*s) free_psurface(s);
    }
};

double dot3(const P3& a, const P3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
P3 minus(const P3& a, const P3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

TEST(OffsetSurfaces, SmallFirstDistanceCopiesTheBaseAndFlatPatchMovesExactly)
{
    Surfaces s;
    s.base = flat_patch();
    s.base->uclosed = 0, s.base->iges_type = 128, s.base->planar = 1;
    ASSERT_EQ(offset_psurface_pair(s.base, 0.0005, 2.0, &s.s1, &s.s2), 0);
    // S1: an exact copy
    EXPECT_EQ(s.s1->ncols, 2);
    EXPECT_EQ(s.s1->nrows, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < 4; ++k) EXPECT_EQ(pole(s.s1, r, c)[k], pole(s.base, r, c)[k]);
    EXPECT_EQ(s.s1->iges_type, 128);
    EXPECT_EQ(s.s1->planar, 1);
    EXPECT_EQ(s.s1->uknots[1], 1.0);
    // S2: poles exactly 2 above, origin at the offset corner (u0, v0)
    EXPECT_EQ(s.s2->origin.x, 0.0);
    EXPECT_EQ(s.s2->origin.y, 0.0);
    EXPECT_EQ(s.s2->origin.z, 2.0);
    const double xy[4][2] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    for (int k = 0; k < 4; ++k) {
        const double* P = pole(s.s2, k / 2, k % 2);
        EXPECT_EQ(P[0] + s.s2->origin.x, xy[k][0]);
        EXPECT_EQ(P[1] + s.s2->origin.y, xy[k][1]);
        EXPECT_EQ(P[2] + s.s2->origin.z, 2.0);
        EXPECT_EQ(P[3], 1.0);
    }
    EXPECT_EQ(s.s2->iges_type, 128);
}

TEST(OffsetSurfaces, SampleParametersOfTwoCubicSpans)
{
    const double knots[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    double t[8];
    offset_sample_params(knots, 2, 3, t);
    const double expect[8] = {0, 1.0 / 3, 2.0 / 3, 1, 1.00001, 1.33334, 1.66667, 2};
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(t[k], expect[k], 1e-12) << k;
}

// A tilted plane as a bicubic net of 2 x 2 spans: every normal equal, so every point (boundary
// samples and crossing included) moves by d N; the offset surface is the plane at d.
TEST(OffsetSurfaces, EqualNormalsGivePointPlusDistanceTimesNormal)
{
    std::vector<P3> pts;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) pts.push_back({1.5 * c, 2.0 * r, 0.5 * c + 0.25 * r});
    Surfaces s;
    s.base = net_surface(3, 3, 7, 7, pts, {0, 0, 0, 1, 1, 1, 2, 2, 2}, {0, 0, 0, 1, 1, 1, 2, 2, 2});
    ASSERT_EQ(offset_psurface_pair(s.base, -1.5, 3.0, &s.s1, &s.s2), 0);
    P3 Su, Sv;
    eval(s.base, 0.3, 0.3, &Su, &Sv);
    const P3 N = unit_normal(Su, Sv);
    for (double u : {0.0, 0.4, 1.0, 1.7, 2.0})
        for (double v : {0.0, 1.0, 1.3, 2.0}) {
            const P3 B = eval(s.base, u, v), A1 = eval(s.s1, u, v), A2 = eval(s.s2, u, v);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(A1[c], B[c] - 1.5 * N[c], 1e-9) << u << " " << v;
                EXPECT_NEAR(A2[c], B[c] + 3.0 * N[c], 1e-9) << u << " " << v;
            }
        }
    EXPECT_EQ(s.s1->rational, 0);
}

// Two flat spans meeting at a crease of the given angle along u = 1: the common boundary
// point lies at d from both tangent planes (at a right angle the old formula divided by 0).
TEST(OffsetSurfaces, SpanBoundaryPointLiesAtDistanceFromBothTangentPlanes)
{
    const double kPi = 4.0 * std::atan(1.0);
    for (double degrees : {0.0, 60.0, 90.0, 120.0}) {
        const double a = degrees * kPi / 180;
        // first span along +x, the second turned down by a about y
        const P3 corner2 = {10 * std::cos(a), 0, -10 * std::sin(a)};
        std::vector<P3> pts;
        for (double y : {0.0, 10.0})
            for (const P3& x : {P3{-10, 0, 0}, P3{0, 0, 0}, corner2})
                pts.push_back({x[0], y, x[2]});
        Surfaces s;
        s.base = net_surface(1, 1, 3, 2, pts, {0, 1, 2}, {0, 1});
        ASSERT_EQ(offset_psurface_pair(s.base, 1.0, 0.0, &s.s1, &s.s2), 0) << degrees;
        const P3 N1 = {0, 0, 1}, N2 = unit_normal(minus(corner2, P3{0, 0, 0}), P3{0, 1, 0});
        for (int r = 0; r < 2; ++r) {
            const double* Q = pole(s.s1, r, 1);
            const P3 A = {Q[0] + s.s1->origin.x, Q[1] + s.s1->origin.y, Q[2] + s.s1->origin.z};
            const P3 D = minus(A, P3{0, 10.0 * r, 0});
            EXPECT_TRUE(std::isfinite(A[0]) && std::isfinite(A[2])) << degrees;
            EXPECT_NEAR(dot3(D, N1), 1.0, 1e-9) << degrees;
            EXPECT_NEAR(dot3(D, N2), 1.0, 1e-9) << degrees;
            EXPECT_NEAR(D[1], 0.0, 1e-9) << degrees;
        }
        // the two sides meet: the surface is continuous across u = 1
        const P3 L = eval(s.s1, 1.0 - 1e-9, 0.5), R = eval(s.s1, 1.0 + 1e-9, 0.5);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(L[c], R[c], 1e-6) << degrees;
    }
}

// A pyramid of four bilinear patches raised at the middle: the four samples at the crossing
// share the least-squares point of their planes, on the axis of symmetry.
TEST(OffsetSurfaces, CrossingPointIsLeastSquaresPointOfFourPlanes)
{
    std::vector<P3> pts;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pts.push_back({10.0 * c, 10.0 * r, r == 1 && c == 1 ? 4.0 : 0.0});
    Surfaces s;
    s.base = net_surface(1, 1, 3, 3, pts, {0, 1, 2}, {0, 1, 2});
    ASSERT_EQ(offset_psurface_pair(s.base, 0.0, 2.0, &s.s1, &s.s2), 0);
    const double* Q = pole(s.s2, 1, 1);
    const P3 A = {Q[0] + s.s2->origin.x, Q[1] + s.s2->origin.y, Q[2] + s.s2->origin.z};
    EXPECT_NEAR(A[0], 10.0, 1e-3);
    EXPECT_NEAR(A[1], 10.0, 1e-3);
    // each patch's normal at the apex: the plane at 2 from the apex along it passes near A
    P3 Su, Sv;
    eval(s.base, 1.0, 1.0, &Su, &Sv);
    const P3 N = unit_normal(Su, Sv);
    EXPECT_NEAR(dot3(minus(A, P3{10, 10, 4}), N), 2.0, 1e-3);
    const P3 L = eval(s.s2, 1.0 - 1e-9, 1.0 - 1e-9), R = eval(s.s2, 1.0 + 1e-9, 1.0 + 1e-9);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(L[c], R[c], 1e-6);
}

TEST(OffsetSurfaces, CollapsedSideOpensBeforeSampling)
{
    units_factor = 1.0;
    // row 0 collapsed within 0.0025 onto (5, 0, 0); row 1 a line at y 10
    std::vector<P3> pts = {{5, 0, 0},  {5.001, 0, 0}, {5.002, 0, 0},
                           {0, 10, 0}, {5, 10, 0},    {10, 10, 0}};
    Surfaces s;
    s.base = net_surface(2, 1, 3, 2, pts, {0, 0, 1, 1}, {0, 1});
    ASSERT_EQ(offset_psurface_pair(s.base, 0.0, 1.0, &s.s1, &s.s2), 0);
    for (int c = 0; c < 3; ++c) {
        const P3 P = pts[c], Nb = pts[3 + c];
        const P3 D = minus(Nb, P);
        const double len = std::sqrt(dot3(D, D));
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(pole(s.base, 0, c)[k], P[k] + 0.025 * D[k] / len, 1e-12) << c;
    }
    // a side 0.003 apart is not collapsed: untouched
    Surfaces t;
    pts[1] = {5.003, 0, 0};
    t.base = net_surface(2, 1, 3, 2, pts, {0, 0, 1, 1}, {0, 1});
    ASSERT_EQ(offset_psurface_pair(t.base, 0.0, 1.0, &t.s1, &t.s2), 0);
    EXPECT_EQ(pole(t.base, 0, 0)[0], 5.0);
    EXPECT_EQ(pole(t.base, 0, 1)[0], 5.003);
}

// A flat net with an interior knot of multiplicity 1 and unevenly spaced poles: the offset
// keeps the parameterisation (a grid off the spans would put S2(u, v) elsewhere).
TEST(OffsetSurfaces, BaseOutOfBezierFormIsBroughtToItByKnotInsertion)
{
    std::vector<P3> pts;
    const double xs[5] = {0, 1, 5, 6, 10};
    for (int r = 0; r < 2; ++r)
        for (double x : xs) pts.push_back({x, 8.0 * r, 0});
    struct Case {
        const char* name;
        char kind;
        std::vector<double> uk;
        int ncols;
    };
    const Case cases[] = {{"interior knot", 'n', {0, 0, 0, 1, 2, 2, 2}, 7},
                          {"uneven interior knot", 'n', {0, 0, 0, 0.3, 2, 2, 2}, 7},
                          {"uniform kind s", 's', {0, 0, 0, 1, 2, 2, 2}, 7}};
    for (const Case& c : cases) {
        Surfaces s;
        s.base = net_surface(3, 1, 5, 2, pts, c.uk, {0, 1});
        s.base->kind = c.kind;
        EXPECT_FALSE(psurface_in_bezier_form(s.base)) << c.name;
        ASSERT_EQ(offset_psurface_pair(s.base, -1.0, 2.0, &s.s1, &s.s2), 0) << c.name;
        EXPECT_EQ(s.s1->kind, 'n') << c.name;
        EXPECT_EQ(s.s1->ncols, c.ncols) << c.name;
        EXPECT_TRUE(psurface_in_bezier_form(s.s2)) << c.name;
        s.base->kind = 'n'; // kind s is evaluated on the same uniform knots
        for (double u : {0.0, 0.25, 0.3, 0.9, 1.0, 1.6, 2.0})
            for (double v : {0.0, 0.5, 1.0}) {
                const P3 B = eval(s.base, u, v), A1 = eval(s.s1, u, v), A2 = eval(s.s2, u, v);
                EXPECT_NEAR(A1[0], B[0], 1e-9) << c.name << " " << u;
                EXPECT_NEAR(A1[1], B[1], 1e-9) << c.name << " " << u;
                EXPECT_NEAR(A1[2], -1.0, 1e-9) << c.name << " " << u;
                EXPECT_NEAR(A2[0], B[0], 1e-9) << c.name << " " << u;
                EXPECT_NEAR(A2[2], 2.0, 1e-9) << c.name << " " << u;
            }
    }
}

// The offset surfaces are polynomial: weights 1 and not marked rational, whatever the base.
TEST(OffsetSurfaces, RationalBaseGivesNonRationalOffsets)
{
    Surfaces s;
    s.base = net_surface(1, 1, 2, 2, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}}, {0, 1},
                         {0, 1}, {1, 2, 2, 1});
    ASSERT_EQ(s.base->rational, 1);
    ASSERT_EQ(offset_psurface_pair(s.base, -1.0, 1.0, &s.s1, &s.s2), 0);
    for (GCO_Psurface* o : {s.s1, s.s2}) {
        EXPECT_EQ(o->rational, 0);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) EXPECT_EQ(pole(o, r, c)[3], 1.0);
    }
    // the corners exactly 1 above the base's; inside, a polynomial patch on the plane z = 1
    for (double u : {0.0, 1.0})
        for (double v : {0.0, 1.0}) {
            const P3 B = eval(s.base, u, v), A = eval(s.s2, u, v);
            EXPECT_NEAR(A[0], B[0], 1e-12);
            EXPECT_NEAR(A[1], B[1], 1e-12);
        }
    EXPECT_NEAR(eval(s.s2, 0.3, 0.6)[2], 1.0, 1e-12);
}

TEST(OffsetSurfaces, PlanesMoveAlongTheirUnitNormal)
{
    const double org[3] = {1, 2, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    struct Case {
        double a, b, c, d, dist, z, dd;
    };
    // z = 0 with unit normal and with a normal of length 2 (2z = 0): both move to z = dist
    const Case cases[] = {{0, 0, 1, 0, 2.0, 2.0, -2.0},
                          {0, 0, 1, 0, 0.0005, 0.0, 0.0},
                          {0, 0, 2, 0, 2.0, 2.0, -4.0},
                          {0, 0, -1, 0, 3.0, -3.0, -3.0}};
    for (const Case& c : cases) {
        GCO_Plane* pl = create_plane(GCO_PLANE_FULL, c.a, c.b, c.c, c.d, org, u, v);
        GCO_Plane *p1 = nullptr, *p2 = nullptr;
        EXPECT_EQ(offset_plane_pair(pl, c.dist, 0.0, &p1, &p2), 0);
        ASSERT_TRUE(p1 && p2);
        EXPECT_EQ(p1->org.x, 1.0);
        EXPECT_EQ(p1->org.y, 2.0);
        EXPECT_DOUBLE_EQ(p1->org.z, c.z);
        EXPECT_DOUBLE_EQ(p1->d, c.dd);
        EXPECT_EQ(p1->c, c.c); // the normal as given
        // the moved origin lies on the moved plane
        EXPECT_NEAR(p1->c * p1->org.z + p1->d, 0.0, 1e-12);
        EXPECT_EQ(p2->org.z, 0.0);
        EXPECT_EQ(p2->d, c.d);
        free_plane(&p1);
        free_plane(&p2);
        free_plane(&pl);
    }
}

TEST(OffsetSurfaces, DegenerateNormalFailsWithNothingCreated)
{
    quillon_test::Progress_Capture cap;
    Surfaces s;
    // both rows the same line: no v derivative anywhere
    s.base =
        net_surface(1, 1, 2, 2, {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10, 0, 0}}, {0, 1}, {0, 1});
    int rc = 0;
    const std::string text =
        cap.written([&] { rc = offset_psurface_pair(s.base, 1.0, 2.0, &s.s1, &s.s2); });
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(s.s1, nullptr);
    EXPECT_EQ(s.s2, nullptr);
    EXPECT_NE(text.find("Error - failure to evaluate surface normal for offset -\n"
                        "surface is degenerate\n"),
              std::string::npos)
        << text;
}

TEST(OffsetSurfaces, FailedEvaluationFailsWithNothingCreated)
{
    quillon_test::Progress_Capture cap;
    Surfaces s;
    // a degree beyond what the evaluator's work areas hold
    std::vector<P3> pts;
    std::vector<double> uk(2 * 41, 0.0);
    for (int k = 41; k < 82; ++k) uk[k] = 1.0;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 42; ++c) pts.push_back({double(c), 10.0 * r, 0});
    s.base = net_surface(41, 1, 42, 2, pts, uk, {0, 1});
    int rc = 0;
    const std::string text =
        cap.written([&] { rc = offset_psurface_pair(s.base, 1.0, 2.0, &s.s1, &s.s2); });
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(s.s1, nullptr);
    EXPECT_EQ(s.s2, nullptr);
    EXPECT_NE(text.find("Error - failure to evaluate surface for offset\n"), std::string::npos)
        << text;
}

TEST(OffsetSurfaces, SingularSpanMatrixReportsBothMatrices)
{
    quillon_test::Progress_Capture cap;
    const double params[4] = {0, 0, 0.5, 1}; // two equal parameters: two equal rows
    double out[16] = {};
    int rc = 0;
    const std::string text = cap.written([&] { rc = bezier_span_inverses(1, 3, params, out); });
    EXPECT_EQ(rc, -1);
    EXPECT_NE(text.find("Offset surface primitive matrix inversion failed\ninput mat\n"
                        " 1.000000 0.000000 0.000000 0.000000 \n"
                        " 1.000000 0.000000 0.000000 0.000000 \n"
                        " 0.125000 0.375000 0.375000 0.125000 \n"
                        " 0.000000 0.000000 0.000000 1.000000 \n"
                        "output mat\n"),
              std::string::npos)
        << text;
}

TEST(OffsetSurfaces, SpanInverseReproducesTheEndSamples)
{
    const double params[4] = {1, 1.5, 2.5, 4};
    double inv[16];
    ASSERT_EQ(bezier_span_inverses(1, 3, params, inv), 0);
    // the first and last rows give the first and last samples exactly
    const double first[4] = {1, 0, 0, 0}, last[4] = {0, 0, 0, 1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(inv[k], first[k]);
        EXPECT_EQ(inv[12 + k], last[k]);
    }
}

TEST(OffsetSurfaces, InteriorKnotInVIsInsertedToo)
{
    std::vector<P3> pts;
    for (double y : {0.0, 2.0, 7.0, 10.0})
        for (double x : {0.0, 10.0}) pts.push_back({x, y, 0});
    Surfaces s;
    s.base = net_surface(1, 2, 2, 4, pts, {0, 1}, {0, 0, 0.4, 2, 2});
    ASSERT_EQ(offset_psurface_pair(s.base, 1.0, 2.0, &s.s1, &s.s2), 0);
    EXPECT_EQ(s.s2->nrows, 5);
    for (double v : {0.0, 0.2, 0.4, 1.1, 2.0}) {
        const P3 B = eval(s.base, 0.5, v), A = eval(s.s2, 0.5, v);
        EXPECT_NEAR(A[1], B[1], 1e-9) << v;
        EXPECT_NEAR(A[2], 2.0, 1e-9) << v;
    }
}

} // namespace
