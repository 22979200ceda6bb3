/*
 * Checks curves of constant u or v taken from surface records against the surfaces they come from.
 * Direction 1 holds u and lets v run along the curve, direction 2 holds v; the flag after the held
 * value is 1 for a fraction of the surface's range and 0 for a surface parameter. Fixture builders
 * make the surfaces, mostly into a Block whose slots the extraction and the evaluators read by
 * index. The type that comes back with a curve decides how it is evaluated and released. Further
 * tests cover the reverse question, whether a given pcurve is isoparametric, and extraction while
 * allocations fail.
 */
#include "geometry/surfaces/iso_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

// A gently curved bicubic patch over u 0..2, v 0..1 (two u spans).
GCO_Psurface* bicubic(bool rational = false)
{
    // A knot vector here holds poles + degree - 1 values: seven u knots at degree 3 give five
    // columns (j), six v knots give four rows (i).
    return make_net(
        3, 3, {0, 0, 0, 1, 2, 2, 2}, {0, 0, 0, 1, 1, 1},
        [&](int i, int j) {
            // The weights cycle through 1, 1.25 and 1.5 in the rational net, so a curve that
            // dropped them would leave the surface.
            return std::vector<double>{double(j), double(i), 0.1 * std::sin(double(i + 2 * j)),
                                       rational ? 1.0 + 0.25 * ((i + j) % 3) : 1.0};
        },
        rational);
}

// The void pointer does not tell which record it points to, so the type reported by the extraction
// must come along; any other type does nothing.
void free_curve(int type, void** c)
{
    if (type == GCO_CONIC) free_conic(reinterpret_cast<GCO_Conic**>(c));
    if (type == GCO_STRING) free_string(reinterpret_cast<GCO_String**>(c));
    if (type == GCO_PCURVE) free_pcurve(reinterpret_cast<GCO_Pcurve**>(c));
}

// Largest distance of the iso-curve, sampled at nine normalised parameters,
// from the surface: each sample projected onto the surface's own iso line.
double iso_deviation(GCO_Data* slots, int id, int type, void* curve, int direction, double held)
{
    // The worst of the nine samples counts, so one stray point is enough to fail the caller's
    // bound.
    double worst = 0.0;
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        double C[3];
        if (type == GCO_CONIC)
            eval_conic_pts(static_cast<GCO_Conic*>(curve), 1, &t, 1, C);
        else if (type == GCO_STRING)
            eval_string_pts(static_cast<GCO_String*>(curve), 1, &t, 1, C);
        else
            eval_pcurve_pts(static_cast<GCO_Pcurve*>(curve), 1, &t, 1, C);
        // nearest surface point along the iso line by dense sampling
        double best = 1e300;
        UvBox b;
        surface_uv_box(slots, id, &b);
        // The held parameter stays fixed and the other one sweeps its whole range: v for direction
        // 1, u for direction 2.
        const double lo = direction == 1 ? b.vmin : b.umin, hi = direction == 1 ? b.vmax : b.umax;
        for (int s = 0; s <= 2000; ++s) {
            // Curve sample i and line sample s = 250 i stand at the same fraction (250 / 2000 = 1
            // / 8). A curve that runs in step with the surface parameter is therefore met exactly,
            // and the spacing of the line samples adds no error.
            const double w = lo + (hi - lo) * s / 2000.0;
            const double uv[2] = {direction == 1 ? held : w, direction == 1 ? w : held};
            double S[3];
            // A sample that cannot be evaluated is passed over; if none can, best stays at 1e300
            // and the bound fails.
            if (eval_surface_pts(slots, id, 1, uv, S) == 0) best = std::min(best, dist(S, C));
        }
        worst = std::max(worst, best);
    }
    return worst;
}

TEST(PsurfaceIsoCurve, BoundaryColumnsAreCopiedAndRebased)
{
    GCO_Psurface* ps = bicubic();
    // An origin other than zero shows whether the curve takes over the surface's origin as well as
    // its poles.
    ps->origin = Vec3{10, 20, 30};
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(extract_psurface_iso_curve(ps, 1, 0.0, 1, &pc), 0);
    // Holding u leaves one pole per row, so the curve has as many poles as the net has rows.
    ASSERT_EQ(pc->npoints, ps->nrows);
    EXPECT_EQ(pc->degree, 3);
    for (int k = 0; k < pc->npoints; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(pc->points[4 * k + c], ps->rows[k][c] - ps->rows[0][c]) << k;
    // The first pole moves into the origin and is subtracted from every pole, which leaves each
    // point in place. Here that pole is (0, 0, 0), so the origin stays at 10 in x and 30 in z.
    EXPECT_EQ(pc->origin.x, 10 + ps->rows[0][0]);
    EXPECT_EQ(pc->origin.z, 30 + ps->rows[0][2]);
    // pc receives the next curve too, so the first one is released before it is overwritten.
    free_pcurve(&pc);
    // within 1e-7 of the range from the last knot: the last column exactly
    ASSERT_EQ(extract_nsurface_iso_curve(ps, 1, 2.0 - 1e-8, 0, &pc), 0);
    // Poles lie four values apart in a row: 4 * 4 + 2 is the z of column 4, the last of five.
    for (int k = 0; k < pc->npoints; ++k)
        EXPECT_EQ(pc->points[4 * k + 2], ps->rows[k][4 * 4 + 2] - ps->rows[0][4 * 4 + 2]);
    free_pcurve(&pc);
    free_psurface(&ps);
}

TEST(PsurfaceIsoCurve, InteriorCurvesLieOnTheSurfaceRationalOrNot)
{
    for (bool rational : {false, true}) {
        Block m(1);
        m.put(0, GCO_PSURFACE, bicubic(rational));
        for (int direction : {1, 2}) {
            // Neither value is a knot or a side (u knots 0, 1, 2; v knots 0, 1), so the poles have
            // to be computed and cannot be a copied column or row.
            const double held = direction == 1 ? 1.3 : 0.35;
            GCO_Pcurve* pc = nullptr;
            ASSERT_EQ(extract_psurface_iso_curve(m.rec<GCO_Psurface>(0), direction, held, 0, &pc),
                      0);
            EXPECT_EQ(pc->rational, rational ? 1 : 0);
            // the curve's own parameter is the surface's
            const double t = 0.6;
            double C[3], S[3];
            // The pair is in (u, v) order whichever is held: (1.3, 0.6) for direction 1, (0.6,
            // 0.35) for direction 2.
            const double uv[2] = {direction == 1 ? held : t, direction == 1 ? t : held};
            ASSERT_EQ(eval_pcurve_pts(pc, 1, &t, 0, C), 0);
            ASSERT_EQ(eval_surface_pts(m.slots(), 0, 1, uv, S), 0);
            EXPECT_LT(dist(C, S), 1e-12) << rational << direction;
            free_pcurve(&pc);
        }
    }
}

TEST(PsurfaceIsoCurve, UniformKindsHoldTheValueOnTheirOwnKnotsAndKeepTheOrigin)
{
    GCO_Psurface* ps = bicubic();
    ps->kind = 's'; // same poles; implied knots 0,0,0,1,2,2,2 in u and 0,0,0,1,1,1 in v
    ps->origin = Vec3{1, 1, 1};
    GCO_Pcurve* pc = nullptr;
    // This is also the inner u knot.
    ASSERT_EQ(extract_psurface_iso_curve(ps, 1, 0.5, 1, &pc), 0); // u = 0.5 x 2
    // The poles are not rebased for this kind. The first pole of the curve has x = 2, so a rebased
    // curve would have its origin at x = 3.
    EXPECT_EQ(pc->origin.x, 1.0);
    // The curve runs over the v range of the surface, 0 to 1.
    EXPECT_EQ(pc->extents[0], 0.0);
    EXPECT_EQ(pc->extents[1], 1.0);
    double C[3], S[3];
    const double t = 0.25, uv[2] = {1.0, 0.25};
    ASSERT_EQ(eval_pcurve_pts(pc, 1, &t, 0, C), 0);
    ASSERT_EQ(eval_psurface_pts(ps, 1, uv, S), 0);
    EXPECT_LT(dist(C, S), 1e-12);
    free_pcurve(&pc);
    // A kind the extraction does not know is refused, though the poles are unchanged.
    ps->kind = 'q';
    EXPECT_EQ(extract_psurface_iso_curve(ps, 1, 0.5, 1, &pc), -1);
    free_psurface(&ps);
}

TEST(PsurfaceIsoCurve, RefusedParameterReportsAndReturnsFailure)
{
    GCO_Psurface* ps = bicubic();
    // The capture has to exist before the call whose message it is to hold.
    Log_Capture log;
    GCO_Pcurve* pc = nullptr;
    // v runs over 0..1 only, so 50 has no basis values; the curve pointer must then stay null.
    EXPECT_EQ(extract_nsurface_iso_curve(ps, 2, 50.0, 0, &pc), -1);
    EXPECT_EQ(pc, nullptr);
    EXPECT_TRUE(log.has("Failure to evaluate v basis values for v = 50.000000 on nsurface\n"));
    free_psurface(&ps);
}

TEST(SphereIsoCurve, EquatorAndMeridian)
{
    Block m(1);
    m.put(0, GCO_SPHERE, sphere(2.0));
    int type = 0;
    void* c = nullptr;
    // u is the latitude, -pi / 2 to pi / 2: half of that range is 0, where the circle has the full
    // radius of the sphere.
    ASSERT_EQ(extract_iso_curve(m.slots(), 0, 1, 0.5, 1, &type, &c), 0);
    ASSERT_EQ(type, GCO_CONIC);
    GCO_Conic* eq = static_cast<GCO_Conic*>(c);
    EXPECT_DOUBLE_EQ(eq->hmajor, 2.0);
    EXPECT_NEAR(eq->end_angle - eq->start_angle, 2 * kPi, 1e-15);
    double Q[3];
    // A quarter of the full turn is the angle pi / 2, the point (0, 2, 0).
    const double quarter = 0.25;
    eval_conic_pts(eq, 1, &quarter, 1, Q);
    EXPECT_NEAR(Q[1], 2.0, 1e-12); // a quarter turn from x towards y
    EXPECT_NEAR(Q[2], 0.0, 1e-12);
    free_curve(type, &c);

    // A quarter of the v range is the longitude pi / 2; the meridian runs from pole to pole, hence
    // the half turn of angles.
    ASSERT_EQ(extract_iso_curve(m.slots(), 0, 2, 0.25, 1, &type, &c), 0);
    GCO_Conic* mer = static_cast<GCO_Conic*>(c);
    EXPECT_DOUBLE_EQ(mer->start_angle, -kPi / 2);
    EXPECT_DOUBLE_EQ(mer->end_angle, kPi / 2);
    // The helper wants the held value as a surface parameter, so the fraction 0.25 is passed as pi
    // / 2.
    EXPECT_LT(iso_deviation(m.slots(), 0, type, c, 2, kPi / 2), 1e-9);
    const double top = 1.0;
    eval_conic_pts(mer, 1, &top, 1, Q);
    EXPECT_NEAR(Q[2], 2.0, 1e-12); // ends at the north pole
    free_curve(type, &c);
}

// One row of the table below. make builds a new record for each use, and type must name the record
// it makes, since the two are stored together; held is a surface parameter, not a fraction.
struct Analytic_Case {
    const char* name;
    int type;
    void* (*make)();
    int direction;
    double held;
    int expect_type;
};

TEST(AnalyticIsoCurves, EveryCurveLiesOnItsSurface)
{
    // Both torus shapes appear: a ring with the major radius above the minor one (3 and 1), and a
    // spindle with it below (0.5 and 1), whose tube is not a full circle.
    const Analytic_Case cases[] = {
        {"cylinder circle", GCO_CYLINDER, [] { return (void*)cylinder(1.5); }, 1, 0.7, GCO_CONIC},
        {"cylinder ruling", GCO_CYLINDER, [] { return (void*)cylinder(1.5); }, 2, 1.1, GCO_STRING},
        {"cone circle", GCO_CONE, [] { return (void*)cone(1.0, 0.3); }, 1, 0.4, GCO_CONIC},
        {"cone ruling", GCO_CONE, [] { return (void*)cone(1.0, 0.3); }, 2, 2.0, GCO_STRING},
        {"sphere latitude", GCO_SPHERE, [] { return (void*)sphere(1.0); }, 1, 0.6, GCO_CONIC},
        {"ring torus circle", GCO_TORUS, [] { return (void*)torus(3.0, 1.0); }, 1, 2.0, GCO_CONIC},
        {"ring torus tube", GCO_TORUS, [] { return (void*)torus(3.0, 1.0); }, 2, 0.5, GCO_CONIC},
        {"spindle torus tube", GCO_TORUS, [] { return (void*)torus(0.5, 1.0); }, 2, 0.5, GCO_CONIC},
    };
    for (const auto& c : cases) {
        Block m(1);
        m.put(0, c.type, c.make());
        int type = 0;
        void* curve = nullptr;
        ASSERT_EQ(extract_iso_curve(m.slots(), 0, c.direction, c.held, 0, &type, &curve), 0)
            << c.name;
        // The type is still checked for the surfaces whose points are not sampled.
        EXPECT_EQ(type, c.expect_type) << c.name;
        // (the cylinder and cone boxes span +-10000 in u: too wide to sample here)
        if (c.type != GCO_CONE && c.type != GCO_CYLINDER) {
            EXPECT_LT(iso_deviation(m.slots(), 0, type, curve, c.direction, c.held), 1e-6)
                << c.name;
        }
        free_curve(type, &curve);
    }
}

TEST(AnalyticIsoCurves, RulingsAndTubeLimits)
{
    // A cylinder's ruling starts on the circle at height 0 and is one axis long.
    Block m(2);
    m.put(0, GCO_CYLINDER, cylinder(2.0));
    int type = 0;
    void* c = nullptr;
    // A quarter of the turn puts the ruling at (0, 2), as the next lines expect.
    ASSERT_EQ(extract_iso_curve(m.slots(), 0, 2, 0.25, 1, &type, &c), 0);
    // The points are stored as x, y, z in a row: p[2] is the height of the first and p[5] that of
    // the second.
    const double* p = static_cast<GCO_String*>(c)->sections[0].points;
    EXPECT_NEAR(p[0], 0.0, 1e-12);
    EXPECT_NEAR(p[1], 2.0, 1e-12);
    EXPECT_NEAR(p[2], 0.0, 1e-12);
    EXPECT_NEAR(p[5] - p[2], 1.0, 1e-12);
    free_curve(type, &c);
    // A spindle torus (R <= r) limits its tube arcs to [-m, m], m = pi - acos(R / r).
    m.put(1, GCO_TORUS, torus(0.5, 1.0));
    ASSERT_EQ(extract_iso_curve(m.slots(), 1, 2, 0.0, 1, &type, &c), 0);
    // With R / r = 0.5 the arc cosine is pi / 3, so m = pi - pi / 3 = 2 pi / 3.
    EXPECT_NEAR(static_cast<GCO_Conic*>(c)->end_angle, 2 * kPi / 3, 1e-12);
    free_curve(type, &c);
}

TEST(SweptIsoCurves, TcylAndSrevCurvesFollowTheSurface)
{
    Block m(2);
    // tcyl: a quarter arc generator swept along (0, 0, 2) over v 0..4
    GCO_Conic* arc = create_conic(-1, 0);
    arc->end_angle = kPi / 2;
    GCO_String* dir = line_string(0, 0, 0, 0, 0, 2);
    m.put(0, GCO_TCYLINDER, create_tcylinder(1100, 0.0, 4.0, GCO_STRING, &dir, GCO_CONIC, &arc));
    free_conic(&arc);
    free_string(&dir);
    // srev: a line generator about z over a half turn
    m.put(1, GCO_SREVOLUTION, srev_about_z(GCO_STRING, line_string(1, 0, 0, 2, 0, 1), 0.0, kPi));
    struct Case {
        int id, direction;
        double held;
        int type;
    };
    // The two surfaces assign u and v differently. On the tcyl u follows the arc and v the sweep,
    // so a held u gives a line; on the srev u follows the line and v the angle, so a held u gives
    // a circle.
    for (const Case c : {Case{0, 1, 0.3, GCO_STRING}, Case{0, 2, 3.0, GCO_CONIC},
                         Case{1, 1, 0.4, GCO_CONIC}, Case{1, 2, 2.0, GCO_STRING}}) {
        int type = 0;
        void* curve = nullptr;
        ASSERT_EQ(extract_iso_curve(m.slots(), c.id, c.direction, c.held, 0, &type, &curve), 0);
        EXPECT_EQ(type, c.type);
        // both ends of the curve are surface points of the iso line
        double C[6];
        // Both ends are evaluated in one call: C[0..2] is the start and C[3..5] the end.
        const double ends[2] = {0.0, 1.0};
        if (type == GCO_CONIC)
            eval_conic_pts(static_cast<GCO_Conic*>(curve), 2, ends, 1, C);
        else
            eval_string_pts(static_cast<GCO_String*>(curve), 2, ends, 1, C);
        UvBox b;
        surface_uv_box(m.slots(), c.id, &b);
        // Two (u, v) pairs, the low end of the free parameter first. Holding u = 0.4 on the srev
        // gives (0.4, vmin) and (0.4, vmax).
        const double uv[4] = {
            c.direction == 1 ? c.held : b.umin, c.direction == 1 ? b.vmin : c.held,
            c.direction == 1 ? c.held : b.umax, c.direction == 1 ? b.vmax : c.held};
        double S[6];
        ASSERT_EQ(eval_surface_pts(m.slots(), c.id, 2, uv, S), 0);
        // Start is compared with start and end with end, so a curve running backwards fails too.
        EXPECT_LT(dist(C, S), 1e-9) << c.id << c.direction;
        EXPECT_LT(dist(C + 3, S + 3), 1e-9) << c.id << c.direction;
        free_curve(type, &curve);
    }
}

TEST(RsurfaceIsoCurve, StraightRulingsComeBackAsStrings)
{
    Block m(1);
    GCO_String* a = line_string(0, 0, 0, 1, 0, 0);
    GCO_String* b = line_string(0, 1, 1, 1, 1, 2);
    GCO_Generator* ga = generator_of(GCO_STRING, a);
    GCO_Generator* gb = generator_of(GCO_STRING, b);
    GCO_String* corners = line_string(0, 0, 0, 1, 1, 2);
    m.put(0, GCO_RSURFACE, create_rsurface(1400, 0, 0, 0.0, 1.0, &corners, &ga, &gb));
    free_generator(&ga);
    free_generator(&gb);
    free_string(&corners);
    int type = 0;
    void* c = nullptr;
    ASSERT_EQ(extract_iso_curve(m.slots(), 0, 1, 0.5, 0, &type, &c), 0);
    EXPECT_EQ(type, GCO_STRING);
    free_curve(type, &c);
    ASSERT_EQ(extract_iso_curve(m.slots(), 0, 2, 0.5, 0, &type, &c), 0);
    // Across the rulings a spline comes back even though both generators are straight lines.
    EXPECT_EQ(type, GCO_PCURVE);
    free_curve(type, &c);
}

TEST(IsoCurveDispatch, PlaneAndNonSurfacesFail)
{
    Block m(2);
    m.put(0, GCO_PLANE, plane_xy());
    m.put(1, GCO_STRING, line_string(0, 0, 0, 1, 1, 1));
    int type = 0;
    void* c = nullptr;
    EXPECT_EQ(extract_iso_curve(m.slots(), 0, 1, 0.5, 1, &type, &c), -1);
    EXPECT_EQ(extract_iso_curve(m.slots(), 1, 1, 0.5, 1, &type, &c), -1);
    // Checked after both calls: neither the plane nor the string left a curve.
    EXPECT_EQ(c, nullptr);
}

TEST(CheckIsoparametricPcurve, KindFromThePolesAndTheLastPole)
{
    struct Case {
        const char* name;
        std::vector<double> uv; // (u, v) per pole
        int kind;
        double value, start, end;
    };
    // Kind 1 is constant u, kind 2 constant v, 0 neither. The origin (1, 2) is added to what is
    // reported: u = 0.5 gives 1.5, v from 0.1 to 0.9 gives 2.1 to 2.9. In the near points the
    // larger move names the free parameter; the value comes from the first pole (2.0, not
    // 2.00000001) and the end from the last.
    const Case cases[] = {
        {"constant u", {0.5, 0.1, 0.5, 0.4, 0.5, 0.9}, 1, 1.5, 2.1, 2.9},
        {"constant v", {0.1, 0.3, 0.6, 0.3}, 2, 2.3, 1.1, 1.6},
        {"near point moving in u", {0, 0, 1e-6, 0, 2e-6, 1e-8}, 2, 2.0, 1.0, 1.000002},
        {"near point moving in v", {0, 0, 1e-8, 2e-6}, 1, 1.0, 2.0, 2.000002},
        {"near point on a diagonal", {0, 0, 2e-6, 2e-6}, 0, 0, 0, 0},
        {"free", {0, 0, 1, 1}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<double> pts;
        for (size_t i = 0; i < c.uv.size(); i += 2)
            pts.insert(pts.end(), {c.uv[i], c.uv[i + 1], 0, 1});
        const int n = static_cast<int>(pts.size() / 4);
        std::vector<double> knots = uniform_knots(n, 1);
        const double origin[3] = {1, 2, 0}, ext[2] = {0, 1};
        GCO_Pcurve* pc =
            create_pcurve(702, 1, n, pts.data(), knots.data(), origin, 0, ext, 0, 0, 0, 0, 0);
        int kind = -1;
        // No case expects -7, so a value written by mistake shows.
        double value = -7, start = -7, end = -7;
        check_isoparametric_pcurve(pc, &kind, &value, &start, &end);
        EXPECT_EQ(kind, c.kind) << c.name;
        if (c.kind != 0) {
            EXPECT_NEAR(value, c.value, 1e-12) << c.name;
            EXPECT_NEAR(start, c.start, 1e-12) << c.name;
            EXPECT_NEAR(end, c.end, 1e-12) << c.name;
        } else {
            EXPECT_EQ(value, -7) << c.name; // nothing written
        }
        free_pcurve(&pc);
    }
}

} // namespace

// When the curve record cannot be made part-way, the extraction says so: a 0
// always comes with a curve, a -1 never leaves one behind, for every kind and
// direction, with the allocations cut off at each point in turn.
TEST(IsoCurveExtraction, NoRecordMeansFailureAtEveryAllocation)
{
    Block m(7);
    m.put(0, GCO_PSURFACE, bicubic());
    m.put(1, GCO_PSURFACE, bicubic(true));
    m.put(2, GCO_CYLINDER, cylinder(1.5));
    m.put(3, GCO_SPHERE, sphere(2.0));
    m.put(4, GCO_TORUS, torus(3.0, 1.0));
    m.put(5, GCO_SREVOLUTION, srev_about_z(GCO_STRING, line_string(1, 0, 0, 2, 0, 1), 0.0, kPi));
    GCO_Conic* arc = create_conic(-1, 0);
    arc->end_angle = kPi / 2;
    GCO_String* dir = line_string(0, 0, 0, 0, 0, 2);
    m.put(6, GCO_TCYLINDER, create_tcylinder(1100, 0.0, 4.0, GCO_STRING, &dir, GCO_CONIC, &arc));
    free_conic(&arc);
    free_string(&dir);
    for (int id = 0; id < 7; ++id) {
        for (int direction : {1, 2}) {
            int failures = 0;
            // The first round allows no allocation, and each later one lets the extraction get one
            // allocation further.
            for (long allowed = 0; allowed < 40; ++allowed) {
                int type = 0;
                void* curve = nullptr;
                // The limit is set just before the extraction and lifted right after it, so the
                // checks and the release run without it.
                gco_fail_allocations_after(allowed);
                const int r = extract_iso_curve(m.slots(), id, direction, 0.4, 1, &type, &curve);
                gco_fail_allocations_after(-1);
                // One comparison catches both errors: success without a curve, and failure that
                // leaves one.
                EXPECT_EQ(r == 0, curve != nullptr) << id << " " << direction << " " << allowed;
                if (r != 0) ++failures;
                free_curve(type, &curve);
            }
            EXPECT_GT(failures, 0) << id << " " << direction; // the cut-off was reached
            int type = 0;
            void* curve = nullptr;
            // Without a limit the same call must succeed, which shows that the failures above came
            // from the cut-off and not from the input, and that they left the surface usable.
            EXPECT_EQ(extract_iso_curve(m.slots(), id, direction, 0.4, 1, &type, &curve), 0)
                << id << " " << direction;
            free_curve(type, &curve);
        }
    }
}
