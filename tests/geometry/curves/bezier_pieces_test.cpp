// Bezier pieces of pcurves: exact spans of non-rational curves by knot
// insertion, polynomial stand-ins of one degree for rational ones.
#include "geometry/curves/bezier_pieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "geometry/curves/rational_approx.h"
#include "geometry/splines/pcurve_eval.h"

namespace {

const double kR = std::sqrt(0.5);

// The result of one call, freed with it.
struct Pieces {
    double* pts = nullptr;
    double* breaks = nullptr;
    int m = 0, d = 0;
    ~Pieces()
    {
        std::free(pts);
        std::free(breaks);
    }
    const double* piece(int l) const { return pts + 3 * (d + 1) * l; }
};

// Point of a polynomial Bezier of degree d at s (de Casteljau).
std::vector<double> bezier_point(const double* P, int d, double s)
{
    std::vector<double> q(P, P + 3 * (d + 1));
    for (int r = 1; r <= d; ++r)
        for (int i = 0; i <= d - r; ++i)
            for (int c = 0; c < 3; ++c)
                q[3 * i + c] = (1 - s) * q[3 * i + c] + s * q[3 * i + 3 + c];
    return {q[0], q[1], q[2]};
}

// Within the tolerance of 1e-5 at the 15 fitted parameters i / 14, and
// near it between them.
void expect_on_unit_circle(const double* P, int d)
{
    for (int i = 0; i <= 28; ++i) {
        const std::vector<double> q = bezier_point(P, d, i / 28.0);
        EXPECT_NEAR(std::hypot(q[0], q[1]), 1.0, i % 2 == 0 ? 1e-5 : 5e-5) << i;
    }
}

GCO_Pcurve* nurbs(int p, const std::vector<double>& poles4, const std::vector<double>& knots,
                  const double* origin = nullptr, int rational = 0)
{
    const double O[3] = {0, 0, 0}, ext[2] = {knots.front(), knots.back()};
    return create_pcurve(GCO_PCURVE_NURBS, p, static_cast<int>(poles4.size() / 4), poles4.data(),
                         knots.data(), origin ? origin : O, 0, ext, 0, rational, 0, 0, 0);
}

} // namespace

TEST(PcurveToBezierPieces, SingleSpanCubicIsItsOwnPiece)
{
    const double origin[3] = {10, 20, 0};
    GCO_Pcurve* pc =
        nurbs(3, {0, 0, 0, 1, 1, 2, 0, 1, 3, 2, 0, 1, 4, 0, 0, 1}, {0, 0, 0, 1, 1, 1}, origin);
    Pieces r;
    ASSERT_EQ(pcurve_to_bezier_pieces(pc, &r.pts, &r.breaks, &r.m, &r.d), 0);
    EXPECT_EQ(r.m, 1);
    EXPECT_EQ(r.d, 3);
    EXPECT_EQ(r.breaks[0], 0.0);
    EXPECT_EQ(r.breaks[1], 1.0);
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(r.pts[3 * i + c], pc->points[4 * i + c] + origin[c]) << i << " " << c;
    free_pcurve(&pc);
}

TEST(PcurveToBezierPieces, InnerKnotsAreInsertedToFullMultiplicity)
{
    const std::vector<double> poles{0, 0, 0, 1, 1, 2, 0, 1, 2, -1, 0, 1, 3, 1, 0, 1, 4, 0, 0, 1};
    struct Case {
        const char* what;
        std::vector<double> poles, knots, breaks;
        double tol; // the merged knots move the curve by about their gap
    };
    const std::vector<double> six{0, 0, 0, 1, 1, 2, 0, 1, 2, -1, 0, 1,
                                  3, 1, 0, 1, 4, 0, 0, 1, 5, 1,  0, 1};
    const Case cases[] = {
        // a simple knot: inserted twice, two pieces sharing the joint
        {"simple knot", poles, {0, 0, 0, 0.5, 1, 1, 1}, {0, 0.5, 1}, 1e-12},
        // two knots 1e-9 apart count as one break of multiplicity 2
        {"close knots", six, {0, 0, 0, 0.5, 0.5 + 1e-9, 1, 1, 1}, {0, 0.5, 1}, 1e-8},
        {"two spans", six, {0, 0, 0, 0.25, 0.75, 1, 1, 1}, {0, 0.25, 0.75, 1}, 1e-12},
    };
    for (const Case& c : cases) {
        GCO_Pcurve* pc = nurbs(3, c.poles, c.knots);
        Pieces r;
        ASSERT_EQ(pcurve_to_bezier_pieces(pc, &r.pts, &r.breaks, &r.m, &r.d), 0) << c.what;
        ASSERT_EQ(r.m + 1, static_cast<int>(c.breaks.size())) << c.what;
        EXPECT_EQ(r.d, 3);
        for (int l = 0; l <= r.m; ++l) EXPECT_EQ(r.breaks[l], c.breaks[l]) << c.what << " " << l;
        // every piece follows the curve over its break range
        for (int l = 0; l < r.m; ++l)
            for (double s : {0.0, 0.3, 0.7, 1.0}) {
                const double t = r.breaks[l] + s * (r.breaks[l + 1] - r.breaks[l]);
                double want[3];
                ASSERT_EQ(eval_pcurve_pts(pc, 1, &t, 0, want), 0);
                const std::vector<double> got = bezier_point(r.piece(l), 3, s);
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(got[k], want[k], c.tol) << c.what << " piece " << l << " s " << s;
            }
        free_pcurve(&pc);
    }
}

TEST(PcurveToBezierPieces, RationalArcBecomesPolynomialPiecesWithItsEnds)
{
    // a rational quarter circle: poles (1,0), (1,1) weight sqrt(1/2), (0,1)
    GCO_Pcurve* pc = nurbs(2, {1, 0, 0, 1, 1, 1, 0, kR, 0, 1, 0, 1}, {0, 0, 1, 1}, nullptr, 1);
    Pieces r;
    ASSERT_EQ(pcurve_to_bezier_pieces(pc, &r.pts, &r.breaks, &r.m, &r.d), 0);
    EXPECT_EQ(r.m, 1);
    EXPECT_GE(r.d, 3);
    EXPECT_LE(r.d, 9);
    const double* P = r.piece(0);
    EXPECT_NEAR(P[0], 1.0, 1e-15);
    EXPECT_NEAR(P[1], 0.0, 1e-15);
    EXPECT_NEAR(P[3 * r.d], 0.0, 1e-15);
    EXPECT_NEAR(P[3 * r.d + 1], 1.0, 1e-15);
    // end tangents: 2 w1 / w0 (P1 - P0) = sqrt(2) (0, 1), and sqrt(2) (-1, 0)
    EXPECT_NEAR(r.d * (P[3] - P[0]), 0.0, 1e-14);
    EXPECT_NEAR(r.d * (P[4] - P[1]), std::sqrt(2.0), 1e-14);
    EXPECT_NEAR(r.d * (P[3 * r.d] - P[3 * r.d - 3]), -std::sqrt(2.0), 1e-14);
    expect_on_unit_circle(P, r.d);
    free_pcurve(&pc);
}

TEST(PcurveToBezierPieces, PiecesAreMadeAgainAtTheDegreeALaterOneNeeded)
{
    // span 1: a straight quadratic (a cubic fits it exactly); span 2: a
    // quarter circle that needs more
    GCO_Pcurve* pc = nurbs(2, {1, -2, 0, 1, 1, -1, 0, 1, 1, 0, 0, 1, 1, 1, 0, kR, 0, 1, 0, 1},
                           {0, 0, 1, 1, 2, 2}, nullptr, 1);
    Pieces r;
    ASSERT_EQ(pcurve_to_bezier_pieces(pc, &r.pts, &r.breaks, &r.m, &r.d), 0);
    ASSERT_EQ(r.m, 2);
    EXPECT_GT(r.d, 3);
    // the straight piece at the arc's degree, still on x = 1
    for (int i = 0; i <= r.d; ++i) EXPECT_NEAR(r.piece(0)[3 * i], 1.0, 1e-10) << i;
    EXPECT_NEAR(r.piece(0)[1], -2.0, 1e-15);
    EXPECT_NEAR(r.piece(0)[3 * r.d + 1], 0.0, 1e-15);
    expect_on_unit_circle(r.piece(1), r.d);
    free_pcurve(&pc);
}

TEST(BsplineToBezierPieces, RefusedShapesGiveNoPieces)
{
    const std::vector<double> pts(3 * 12, 1.0), w(12, 1.0);
    struct Case {
        const char* what;
        int n, p;
        std::vector<double> knots;
        int rational;
    };
    const Case cases[] = {
        {"rational of degree 9", 10, 9, std::vector<double>(18, 0.0), 1},
        {"knots going down", 5, 3, {0, 0, 0, 0.7, 0.3, 1, 1}, 0},
        {"end not clamped", 5, 3, {0, 0, 0, 0.5, 1, 1, 2}, 0},
        {"start not clamped", 5, 3, {0, 0.1, 0.2, 0.5, 1, 1, 1}, 0},
        {"too few poles", 3, 3, {0, 0, 0, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        std::vector<double> knots = c.knots;
        if (c.p == 9) // a clamped single span
            for (int i = 9; i < 18; ++i) knots[i] = 1.0;
        Pieces r;
        r.m = r.d = -1;
        EXPECT_EQ(bspline_to_bezier_pieces(pts.data(), c.n, c.p, knots.data(), c.rational, w.data(),
                                           1e-5, &r.pts, &r.breaks, &r.m, &r.d),
                  -1)
            << c.what;
        EXPECT_EQ(r.pts, nullptr) << c.what;
        EXPECT_EQ(r.breaks, nullptr) << c.what;
        EXPECT_EQ(r.m, 0) << c.what;
    }
    // a non-rational curve keeps its degree, however high
    std::vector<double> line(3 * 31, 0.0), knots(60, 0.0);
    for (int i = 0; i <= 30; ++i) line[3 * i] = i / 30.0;
    for (int i = 30; i < 60; ++i) knots[i] = 1.0;
    Pieces r;
    ASSERT_EQ(bspline_to_bezier_pieces(line.data(), 31, 30, knots.data(), 0, nullptr, 1e-5, &r.pts,
                                       &r.breaks, &r.m, &r.d),
              0);
    EXPECT_EQ(r.m, 1);
    EXPECT_EQ(r.d, 30);
}

TEST(ApproximateRationalBezier, DegreeRisesUntilTheFitHoldsOrTheLimit)
{
    const double arc[9] = {1, 0, 0, 1, 1, 0, 0, 1, 0}, arc_w[3] = {1, kR, 1};
    const double parabola[9] = {0, 0, 0, 1, 2, 0, 2, 0, 0}, unit_w[3] = {1, 1, 1};
    double out[3 * 10];
    int d = 3;
    // a polynomial quadratic is met exactly at the first degree
    ASSERT_EQ(approximate_rational_bezier(parabola, unit_w, 2, 1e-9, 9, 3, &d, out), 0);
    EXPECT_EQ(d, 3);
    EXPECT_NEAR(bezier_point(out, 3, 0.5)[1], 1.0, 1e-12);
    // the arc stops at the largest degree given, whatever its deviation
    d = 3;
    ASSERT_EQ(approximate_rational_bezier(arc, arc_w, 2, 1e-9, 5, 3, &d, out), 0);
    EXPECT_EQ(d, 5);
    // a first degree outside 3 .. largest fits nothing
    for (int bad : {2, 6}) {
        d = bad;
        EXPECT_EQ(approximate_rational_bezier(arc, arc_w, 2, 1e-5, 5, 3, &d, out), -1) << bad;
    }
    // at one degree: the ends and the end tangents of the arc, no check
    ASSERT_EQ(approximate_rational_bezier_at_degree(arc, arc_w, 2, 3, 4, out), 0);
    EXPECT_NEAR(out[0], 1.0, 1e-15);
    EXPECT_NEAR(out[13], 1.0, 1e-15);
    EXPECT_NEAR(4 * (out[4] - out[1]), std::sqrt(2.0), 1e-14);
    EXPECT_NEAR(4 * (out[12] - out[9]), -std::sqrt(2.0), 1e-14);
}

TEST(ApproximateRationalBezier, RationalPcurveRefitsEarlierPiecesAtTheFinalDegree)
{
    // the shared piece fit behind the rational pcurve approximation: a
    // straight span fits at degree 3, the quarter circle after it needs more,
    // and the straight span is fitted again at that degree
    GCO_Pcurve* pc = nurbs(2, {1, -2, 0, 1, 1, -1, 0, 1, 1, 0, 0, 1, 1, 1, 0, kR, 0, 1, 0, 1},
                           {0, 0, 1, 1, 2, 2}, nullptr, 1);
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(approximate_rational_pcurve(pc, 1e-5, &out), 0);
    const int d = out->degree;
    EXPECT_GT(d, 3);
    EXPECT_EQ(out->npoints, 2 * (d - 1) + 2);
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        double p[3];
        ASSERT_EQ(eval_pcurve_pts(out, 1, &t, 0, p), 0);
        EXPECT_NEAR(p[0], 1.0, 1e-10) << t;
        EXPECT_NEAR(p[1], -2.0 + 2.0 * t, 1e-10) << t;
    }
    free_pcurve(&out);
    free_pcurve(&pc);
}
