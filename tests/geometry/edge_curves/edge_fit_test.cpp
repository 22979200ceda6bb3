// The edge-curve fitting pipeline: every member on analytic surfaces and on
// psurfaces of the same shapes, its tolerances and sizes, the exact routes,
// the refinement steps and what happens when they run out.
#include "geometry/edge_curves/edge_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/edge_curves/edge_curve_fits.h"
#include "geometry/edge_curves/surface_settings.h"
#include "geometry/topology/face_access.h"
#include "runtime/settings.h"
#include "tests/geometry/edge_curves/edge_fit_fixtures.h"

using namespace edge_fit_test;

namespace {

const Edge_Fit_Member kMembers[] = {EDGE_FIT_BY_SAMPLING, EDGE_FIT_FROM_PCURVE,
                                    EDGE_FIT_BY_SAMPLING_ALT, EDGE_FIT_PCURVE_ALT};

bool takes_conics(Edge_Fit_Member m)
{
    return m == EDGE_FIT_BY_SAMPLING || m == EDGE_FIT_BY_SAMPLING_ALT;
}

// The tolerance of the last step run.
double final_tol(const Edge_Fit_Trace& tr)
{
    return tr.steps > 0 ? tr.step_tol[tr.steps - 1] : tr.fit_tol;
}

// An elliptic arc in (u, v) about (uc, vc) over angles a0 .. a1 as t runs 0 .. 1.
std::function<void(double, double*)> uv_arc(double uc, double vc, double a, double b, double a0,
                                            double a1)
{
    return [=](double t, double* w) {
        const double th = a0 + t * (a1 - a0);
        w[0] = uc + a * std::cos(th), w[1] = vc + b * std::sin(th);
        w[2] = -a * std::sin(th) * (a1 - a0), w[3] = b * std::cos(th) * (a1 - a0);
    };
}

struct Units {
    double saved = units_factor;
    explicit Units(double f) { units_factor = f; }
    ~Units() { units_factor = saved; }
};

// A surface in slot 0 and an edge curve in slot 1.
struct Edge_Model {
    Block m{2};
    Edge_Model(int stype, void* surface) { m.put(0, stype, surface); }
    Edge_Model& curve(int type, void* record)
    {
        m.put(1, type, record);
        return *this;
    }
    Edge_Model& uv_curve(const std::function<void(double, double*)>& path, int spans)
    {
        m.put(1, GCO_PCURVE, surface_curve(m, 0, path, 0.0, 1.0, spans));
        return *this;
    }
    int run(Edge_Fit_Member member, int sense, double tol, double* ends, GCO_Pcurve** pc,
            Edge_Fit_Trace* tr)
    {
        return run_edge_fit(&m.b, 0, 1, sense, tol, member, ends, pc, tr);
    }
};

// A pcurve edge on the unit sphere with the given (latitude, longitude) path.
GCO_Pcurve* sphere_path(const std::function<void(double, double*)>& path, int spans)
{
    Block scratch(1);
    scratch.put(0, GCO_SPHERE, sphere(1.0));
    return surface_curve(scratch, 0, path, 0.0, 1.0, spans);
}

// The unit sphere as a surface of revolution whose angle leaves out the
// wedge 0 .. 0.01: it is not closed, so an edge across the wedge jumps from
// one end of the longitude range to the other.
GCO_Srev* slit_sphere()
{
    return srev_about_z(GCO_CONIC, xz_arc(0, 0, 1, -kPi / 2, kPi / 2), 0.01, 2 * kPi);
}

// Up to the north pole from latitude 0.3, drifting across the slit: within
// 0.0042 of the meridian of its start.
void across_slit_to_pole(double t, double* w)
{
    w[0] = 0.3 + (kPi / 2 - 0.3) * t, w[1] = 0.012 - 0.014 * t;
    w[2] = kPi / 2 - 0.3, w[3] = -0.014;
}

// Across the slit and back, away from the poles.
void across_slit_twice(double t, double* w)
{
    w[0] = 0.3 + 0.7 * t, w[1] = 0.015 - 0.08 * t * (1 - t);
    w[2] = 0.7, w[3] = -0.08 * (1 - 2 * t);
}

} // namespace

TEST(EdgeFit, EveryMemberFitsOnAnalyticSurfacesAndTheirPsurfaces)
{
    struct Case {
        const char* what;
        int stype;
        std::function<void*()> surface;
        std::function<void(double, double*)> path; // for a pcurve edge
        std::function<GCO_Conic*()> conic;         // or a conic edge
    };
    const double P = 2 * kPi;
    const Case cases[] = {
        {"sphere, small circle", GCO_SPHERE, [] { return sphere(1.0); }, nullptr,
         [] {
             return sphere_circle({0.3, 0.2, 0.93}, 0.5, 0.2, 2.5);
         }},
        {"sphere net, small circle", GCO_PSURFACE, [] { return sphere_net(); }, nullptr,
         [] {
             return sphere_circle({0.3, 0.2, 0.93}, 0.5, 0.2, 2.5);
         }},
        {"cylinder, ellipse", GCO_CYLINDER, [] { return cylinder(1.0); }, nullptr,
         [] { return cylinder_ellipse(0.5, 0.3, 0.3, 2.0); }},
        {"cylinder net, ellipse over the seam", GCO_PSURFACE, [] { return cylinder_net(); },
         nullptr, [] { return cylinder_ellipse(0.5, 0.3, -1.0, 2.0); }},
        {"torus, arc across both seams", GCO_TORUS, [] { return torus(3.0, 1.0); },
         uv_arc(P, P, 0.8, 1.1, -0.3, 2.0), nullptr},
        {"sphere net, arc", GCO_PSURFACE, [] { return sphere_net(); },
         uv_arc(2.0, 1.0, 0.6, 0.4, 0.5, 3.5), nullptr},
        {"cone net, arc", GCO_PSURFACE, [] { return cone_net(); },
         uv_arc(2.0, 0.5, 1.2, 0.3, 0.0, 2.5), nullptr},
        {"bicubic net, arc", GCO_PSURFACE,
         [] {
             return make_net(3, 3, uniform_knots(6, 3), uniform_knots(6, 3), [](int i, int j) {
                 return std::vector<double>{double(j), double(i), 0.3 * std::sin(i + 2.0 * j)};
             });
         },
         uv_arc(1.5, 1.5, 1.2, 1.0, 0.3, 4.0), nullptr},
    };
    for (const Case& c : cases) {
        for (Edge_Fit_Member member : kMembers) {
            if (!c.path && !takes_conics(member)) continue;
            for (int sense : {1, -1}) {
                Edge_Model e(c.stype, c.surface());
                if (c.path)
                    e.uv_curve(c.path, 40);
                else
                    e.curve(GCO_CONIC, c.conic());
                const std::string what = std::string(c.what) + ", member " +
                                         std::to_string(member) + ", sense " +
                                         std::to_string(sense);
                Edge_Fit_Trace tr;
                double ends[6];
                GCO_Pcurve* pc = nullptr;
                ASSERT_EQ(e.run(member, sense, 1e-4, ends, &pc, &tr), 0) << what;
                EXPECT_EQ(tr.route, EDGE_FIT_SPANS) << what;
                EXPECT_GT(pc->npoints, 2) << what;
                expect_edge_curve(e.m, 0, 1, sense, pc, ends, final_tol(tr), what);
                free_pcurve(&pc);
            }
        }
    }
}

TEST(EdgeFit, TheToleranceOfEachMember)
{
    // an arc of radius 5: by sampling fits it to a tenth of its radius at
    // most; snapping and inversion follow from that (0.2 T, 0.05 T)
    Units mm(25.4);
    struct Case {
        const char* what;
        Edge_Fit_Member member;
        double tol;
        bool ellipse;
        double T, S, I;
    };
    const Case cases[] = {
        {"arc, tol 1", EDGE_FIT_BY_SAMPLING, 1.0, false, 0.5, 0.1, 0.025},
        {"arc, tol 0.01", EDGE_FIT_BY_SAMPLING, 0.01, false, 0.01, 0.002, 5e-4},
        {"ellipse, tol 1", EDGE_FIT_BY_SAMPLING, 1.0, true, 1.0, 0.2, 0.05},
        {"arc, alternate", EDGE_FIT_BY_SAMPLING_ALT, 1.0, false, 5e-5, 1e-5, 5e-6 / 25.4},
    };
    for (const Case& c : cases) {
        // a tilted great circle of the sphere of radius 5, or the ellipse of
        // a tilted plane through a cylinder of radius 5
        Edge_Model e(c.ellipse ? GCO_CYLINDER : GCO_SPHERE,
                     c.ellipse ? static_cast<void*>(cylinder(5.0)) : sphere(5.0));
        if (c.ellipse) {
            const double s = std::sqrt(1.09),
                         orient[9] = {1 / s, 0, -0.3 / s, 0, 1, 0, 0.3 / s, 0, 1 / s};
            const double vertex[3] = {0, 0, 0};
            e.curve(GCO_CONIC,
                    create_conic(GCO_CONIC_ELLIPSE, vertex, 0.0, 5 * s, 5.0, 0.3, 2.0, orient));
        } else {
            e.curve(GCO_CONIC, circle3d({0, 0, 0}, {1, 0, 0}, {0, 0.6, 0.8}, 5.0, 0.3, 2.0));
        }
        Edge_Fit_Trace tr;
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(e.run(c.member, 1, c.tol, ends, &pc, &tr), 0) << c.what;
        EXPECT_DOUBLE_EQ(tr.fit_tol, c.T) << c.what;
        EXPECT_DOUBLE_EQ(tr.snap_tol, c.S) << c.what;
        EXPECT_DOUBLE_EQ(tr.inversion_tol, c.I) << c.what;
        EXPECT_DOUBLE_EQ(tr.degenerate_tol, 0.001 / 25.4) << c.what;
        expect_edge_curve(e.m, 0, 1, 1, pc, ends, final_tol(tr), c.what);
        free_pcurve(&pc);
    }
    // the pcurve members take no cap; without a units factor nothing is divided
    Units none(0.0);
    Edge_Model e(GCO_SPHERE, sphere(1.0));
    GCO_Conic* arc = sphere_circle({0.3, 0.2, 0.93}, 0.5, 0.2, 2.5);
    GCO_Pcurve* exact = nullptr;
    ASSERT_EQ(conic_to_pcurve_exact(arc, &exact), 0);
    free_conic(&arc);
    e.curve(GCO_PCURVE, exact);
    for (Edge_Fit_Member member : {EDGE_FIT_FROM_PCURVE, EDGE_FIT_PCURVE_ALT}) {
        Edge_Fit_Trace tr;
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(e.run(member, 1, 0.3, ends, &pc, &tr), 0);
        EXPECT_EQ(tr.fit_tol, member == EDGE_FIT_FROM_PCURVE ? 0.3 : 5e-5);
        EXPECT_EQ(tr.inversion_tol, member == EDGE_FIT_FROM_PCURVE ? 0.015 : 5e-6);
        EXPECT_EQ(tr.degenerate_tol, 0.001);
        free_pcurve(&pc);
    }
}

TEST(EdgeFit, TheToleranceDoublesAtStepFourOrTen)
{
    // the slit sphere: a single failed span at the slit until step 5, when
    // the line into the pole is tried again ten times wider
    for (Edge_Fit_Member member : kMembers) {
        Edge_Model e(GCO_SREVOLUTION, slit_sphere());
        e.curve(GCO_PCURVE, sphere_path(across_slit_to_pole, 20));
        Edge_Fit_Trace tr;
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(e.run(member, 1, 1e-4, ends, &pc, &tr), 0) << member;
        ASSERT_EQ(tr.steps, 6) << member;
        const double T = tr.fit_tol, later = member == EDGE_FIT_FROM_PCURVE ? T : 2 * T;
        for (int k = 0; k < 6; ++k) EXPECT_EQ(tr.step_tol[k], k < 4 ? T : later) << member << k;
        free_pcurve(&pc);
    }
}

TEST(EdgeFit, TheDegenerateSideRetryAfterFiveStepsKeepsTheEdgeDirection)
{
    // the edge lies 0.0042 from the line into the pole: not within 0.001 at
    // the start, within 0.01 at step 5
    for (Edge_Fit_Member member : kMembers)
        for (int sense : {1, -1}) {
            Edge_Model e(GCO_SREVOLUTION, slit_sphere());
            e.curve(GCO_PCURVE, sphere_path(across_slit_to_pole, 20));
            Edge_Fit_Trace tr;
            double ends[6];
            GCO_Pcurve* pc = nullptr;
            ASSERT_EQ(e.run(member, sense, 1e-4, ends, &pc, &tr), 0);
            EXPECT_EQ(tr.route, EDGE_FIT_DEGENERATE_RETRY);
            for (int k = 0; k < 5; ++k) EXPECT_EQ(tr.step_failed_spans[k], 1) << k;
            ASSERT_EQ(pc->npoints, 2);
            expect_edge_curve(e.m, 0, 1, sense, pc, ends, 0.0043,
                              "retry, sense " + std::to_string(sense));
            // the line starts at the pole for sense -1
            double uv0[2], uv1[2];
            ASSERT_TRUE(uv_curve_ends(pc, uv0, uv1));
            EXPECT_NEAR(sense > 0 ? uv1[0] : uv0[0], kPi / 2, 1e-12);
            free_pcurve(&pc);
        }
}

TEST(EdgeFit, PcurveMembersUnwrapASeamInUFromTheFirstStep)
{
    // a pcurve over the seam of a surface closed in u (cylinder net), and of
    // one closed in v only (the analytic cylinder); four long spans need a
    // second step
    struct Case {
        const char* what;
        int stype;
        std::function<void*()> surface;
        std::function<void(double, double*)> path;
        bool closed_u;
    };
    const Case cases[] = {
        {"closed in u", GCO_PSURFACE, [] { return cylinder_net(); },
         uv_arc(3.6, 0.5, 0.8, 0.3, -0.5, 1.5), true},
        {"closed in v", GCO_CYLINDER, [] { return cylinder(1.0); },
         uv_arc(0.5, 2 * kPi - 0.2, 0.3, 0.8, -1.6, 0.5), false},
    };
    for (const Case& c : cases)
        for (Edge_Fit_Member member : kMembers) {
            Edge_Model e(c.stype, c.surface());
            e.uv_curve(c.path, 4);
            Edge_Fit_Trace tr;
            double ends[6];
            GCO_Pcurve* pc = nullptr;
            ASSERT_EQ(e.run(member, 1, 1e-6, ends, &pc, &tr), 0) << c.what << member;
            EXPECT_GE(tr.steps, 2) << c.what << member;
            const bool pcurve_member =
                member == EDGE_FIT_FROM_PCURVE || member == EDGE_FIT_PCURVE_ALT;
            EXPECT_EQ(tr.step_unwrapped[0], pcurve_member && c.closed_u ? 1 : 0)
                << c.what << member;
            EXPECT_EQ(tr.step_unwrapped[1], 1) << c.what << member;
            // within the edge's own distance from the surface (four Hermite pieces)
            expect_edge_curve(e.m, 0, 1, 1, pc, ends, 2e-3, c.what);
            free_pcurve(&pc);
        }
}

TEST(EdgeFit, SampleCountsAndCapacity)
{
    struct Factor {
        int breakpoints, factor;
    };
    for (const Factor f : {Factor{2, 256}, Factor{25, 256}, Factor{26, 247}, Factor{51, 126},
                           Factor{6400, 2}, Factor{6401, 1}})
        EXPECT_EQ(edge_fit_capacity_factor(f.breakpoints), f.factor) << f.breakpoints;
    // two breakpoints start with 5 samples; 26 with 101 and factor 247; a
    // string's breakpoints are its points. The surface: the square
    // -1.5 .. 1.5 of the plane z = 0 as a psurface, S = (3u - 1.5, 3v - 1.5, 0)
    const std::vector<double> corner = {1, 0, 0, 0, 1, 0, -1, 0.2, 0};
    struct Case {
        const char* what;
        std::function<void(Edge_Model&)> edge;
        int breakpoints, samples, factor;
    };
    const Case cases[] = {
        {"conic",
         [](Edge_Model& e) {
             e.curve(GCO_CONIC, circle3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0, 0.3, 2.0));
         },
         2, 5, 256},
        {"two-point string",
         [](Edge_Model& e) { e.curve(GCO_STRING, line_string(1, 0, 0, 0, 1, 0)); }, 2, 5, 256},
        {"three-point string",
         [&](Edge_Model& e) {
             e.curve(GCO_STRING,
                     create_string(GCO_STRING_POINT_ARRAY, 3, corner.data(), GCO_STRING_END));
         },
         3, 9, 256},
        {"one-span pcurve", [](Edge_Model& e) { e.uv_curve(uv_segment(0.2, 0.3, 0.9, 1.5), 1); }, 2,
         5, 256},
        {"25-span pcurve", [](Edge_Model& e) { e.uv_curve(uv_arc(0.5, 2.0, 0.3, 0.8, 0, 2), 25); },
         26, 101, 247},
    };
    for (const Case& c : cases) {
        Edge_Model e(GCO_PSURFACE, make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
                         return std::vector<double>{3.0 * j - 1.5, 3.0 * i - 1.5, 0.0};
                     }));
        c.edge(e);
        Edge_Fit_Trace tr;
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(e.run(EDGE_FIT_BY_SAMPLING, 1, 1e-4, ends, &pc, &tr), 0) << c.what;
        EXPECT_EQ(tr.breakpoints, c.breakpoints) << c.what;
        EXPECT_EQ(tr.samples, c.samples) << c.what;
        EXPECT_EQ(tr.capacity_factor, c.factor) << c.what;
        EXPECT_EQ(tr.span_limit, (c.breakpoints - 1) * c.factor) << c.what;
        expect_edge_curve(e.m, 0, 1, 1, pc, ends, final_tol(tr) + 1e-7, c.what);
        free_pcurve(&pc);
    }
}

TEST(EdgeFit, ATrimmedPcurveIsSampledOverItsTrimRangeOnly)
{
    // a 10-span pcurve on the sphere over t 0 .. 1, trimmed to 0.23 .. 0.71:
    // the pcurve members start at the trim start and end at the trim end
    Edge_Model e(GCO_SPHERE, sphere(1.0));
    e.uv_curve(uv_arc(0.2, 1.0, 0.5, 0.9, 0.2, 2.8), 10);
    GCO_Pcurve* edge = e.m.rec<GCO_Pcurve>(1);
    edge->trim = 1;
    edge->extents[0] = 0.23, edge->extents[1] = 0.71;
    double trim_ends[6];
    ASSERT_EQ(eval_pcurve_pts(edge, 2, edge->extents, 0, trim_ends), 0);
    for (Edge_Fit_Member member : kMembers) {
        Edge_Fit_Trace tr;
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(e.run(member, -1, 1e-5, ends, &pc, &tr), 0) << member;
        const bool trimmed = !takes_conics(member);
        // knots 0.3 .. 0.7 lie inside: 0.23, 0.3, ..., 0.7, 0.71
        EXPECT_EQ(tr.breakpoints, trimmed ? 7 : 11) << member;
        if (trimmed) {
            EXPECT_LE(dist(ends, trim_ends + 3), 1e-12) << member;
            EXPECT_LE(dist(ends + 3, trim_ends), 1e-12) << member;
            // and the edge's own distance from the sphere (ten Hermite pieces)
            expect_edge_curve(e.m, 0, 1, -1, pc, ends, final_tol(tr) + 2e-5, "trimmed");
        } else {
            double whole[6];
            const double t[2] = {0.0, 1.0};
            ASSERT_EQ(eval_pcurve_pts(edge, 2, t, 0, whole), 0);
            EXPECT_LE(dist(ends, whole + 3), 1e-12) << member;
        }
        free_pcurve(&pc);
    }
}

TEST(ClipKnotsToTrimRange, TheListIsCutToTheRange)
{
    struct Case {
        const char* what;
        double t0, t1;
        std::vector<double> expect;
    };
    const Case cases[] = {
        {"covering", -0.5, 5.5, {0, 1, 2, 3, 4, 5}},
        {"covering within 1e-7 of the span", 0.0000004, 4.9999996, {0, 1, 2, 3, 4, 5}},
        {"start inside the third span", 2.5, 5.0, {2.5, 3, 4, 5}},
        {"start inside the first span", 0.5, 5.0, {0.5, 1, 2, 3, 4, 5}},
        {"end inside the fourth span", 0.0, 3.25, {0, 1, 2, 3, 3.25}},
        {"both", 1.5, 3.5, {1.5, 2, 3, 3.5}},
        {"start on a knot", 2.0, 5.0, {2, 3, 4, 5}},
        {"end on a knot", 0.0, 4.0, {0, 1, 2, 3, 4}},
        {"start beyond the list", 6.0, 7.0, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        std::vector<double> v = {0, 1, 2, 3, 4, 5};
        int count = 6;
        const double ext[2] = {c.t0, c.t1};
        clip_knots_to_trim_range(ext, &count, v.data());
        v.resize(count);
        EXPECT_EQ(v, c.expect) << c.what;
    }
}

TEST(EdgeFit, AFailedAllocationReleasesEverything)
{
    Edge_Model e(GCO_SPHERE, sphere(1.0));
    e.curve(GCO_CONIC, sphere_circle({0.3, 0.2, 0.93}, 0.5, 0.2, 2.5));
    // the work arrays are the first allocations: each one refused in turn
    for (long allowed = 0; allowed < 16; ++allowed) {
        Log_Capture log;
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        gco_fail_allocations_after(allowed);
        const int rc = e.run(EDGE_FIT_BY_SAMPLING, 1, 1e-4, ends, &pc, nullptr);
        gco_fail_allocations_after(-1);
        EXPECT_EQ(rc, -1) << allowed;
        EXPECT_EQ(pc, nullptr) << allowed;
        EXPECT_EQ(log.text(), "could not allocate enough memory\n") << allowed;
    }
    double ends[6];
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(e.run(EDGE_FIT_BY_SAMPLING, 1, 1e-4, ends, &pc, nullptr), 0);
    free_pcurve(&pc);
}

TEST(EdgeFit, AnIsoLineNeedsNoFittingStep)
{
    // a circle at height 0.7 on the cylinder is the line u = 0.7
    const double C[3] = {0, 0, 0.7}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int sense : {1, -1})
        for (Edge_Fit_Member member : {EDGE_FIT_BY_SAMPLING, EDGE_FIT_BY_SAMPLING_ALT}) {
            Edge_Model e(GCO_CYLINDER, cylinder(1.0));
            e.curve(GCO_CONIC, create_conic(GCO_CONIC_ARC, C, 1.0, 0.4, 2.9, I));
            Edge_Fit_Trace tr;
            double ends[6];
            GCO_Pcurve* pc = nullptr;
            ASSERT_EQ(e.run(member, sense, 1e-4, ends, &pc, &tr), 0);
            EXPECT_EQ(tr.route, EDGE_FIT_ISO_LINE);
            EXPECT_EQ(tr.steps, 0);
            ASSERT_EQ(pc->npoints, 2);
            double s[2], f[2];
            ASSERT_TRUE(uv_curve_ends(pc, s, f));
            EXPECT_NEAR(s[0], 0.7, 1e-12);
            EXPECT_NEAR(f[0], 0.7, 1e-12);
            EXPECT_NEAR(s[1], sense > 0 ? 0.4 : 2.9, 1e-9);
            expect_edge_curve(e.m, 0, 1, sense, pc, ends, 1e-9, "iso line");
            free_pcurve(&pc);
        }
}

TEST(EdgeFit, SingleFailuresInARowForceTheFitsFromStepNine)
{
    // a great circle over the north pole: the span holding the pole, where
    // the longitude jumps by pi, fails in every step. Up to angle 2.0 the 3D
    // check takes it at step 8; up to 4.5 only the forced fit of step 9 does.
    const double c = std::cos(0.5), s = std::sin(0.5);
    struct Case {
        double a1;
        int steps;
    };
    for (const Case k : {Case{4.5, 10}, Case{2.0, 9}}) {
        Edge_Model e(GCO_SPHERE, sphere(1.0));
        e.curve(GCO_CONIC, circle3d({0, 0, 0}, {c, s, 0}, {0, 0, 1}, 1.0, 0.55, k.a1));
        Edge_Fit_Trace tr;
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(e.run(EDGE_FIT_BY_SAMPLING, 1, 1e-4, ends, &pc, &tr), 0) << k.a1;
        ASSERT_EQ(tr.steps, k.steps) << k.a1;
        for (int i = 0; i + 1 < tr.steps; ++i) {
            EXPECT_EQ(tr.step_failed_spans[i], 1) << i;
            EXPECT_EQ(tr.step_forced[i], 0) << i;
        }
        EXPECT_EQ(tr.step_forced[tr.steps - 1], k.steps == 10 ? 1 : 0);
        EXPECT_EQ(tr.step_tol[tr.steps - 1], k.steps == 10 ? 100000.0 : 2e-4);
        EXPECT_EQ(make_face_force, 0);
        EXPECT_EQ(force_fit_now, 0);
        free_pcurve(&pc);
    }
}

TEST(EdgeFit, AnEndSpanFailingAtAPoleIsForcedFromStepTwo)
{
    // up to the north pole, turning 3.4 radians of longitude, and across the
    // slit only in the last 0.2 % of the edge: the last span fails in every
    // step and ends on the pole; from step 2 (the edge has more than ten
    // breakpoints) it is fitted with the forced tolerance, without a report
    auto path = [](double t, double* w) {
        w[0] = 0.3 + (kPi / 2 - 0.3) * t, w[1] = 3.4 * (1 - t) - 0.001;
        w[2] = kPi / 2 - 0.3, w[3] = -3.4;
    };
    for (Edge_Fit_Member member : {EDGE_FIT_BY_SAMPLING, EDGE_FIT_FROM_PCURVE}) {
        Edge_Model e(GCO_SREVOLUTION, slit_sphere());
        e.curve(GCO_PCURVE, sphere_path(path, 20));
        Log_Capture log;
        Edge_Fit_Trace tr;
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(e.run(member, 1, 1e-5, ends, &pc, &tr), 0) << member;
        EXPECT_EQ(tr.route, EDGE_FIT_FORCED_ENDS) << member;
        EXPECT_EQ(tr.steps, 3) << member;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(tr.step_failed_spans[k], 1) << k;
        EXPECT_EQ(log.text(), "");
        EXPECT_EQ(make_face_force, 0);
        EXPECT_EQ(force_fit_now, 0);
        // the pcurve runs to the pole
        double s[2], f[2];
        ASSERT_TRUE(uv_curve_ends(pc, s, f));
        EXPECT_NEAR(f[0], kPi / 2, 1e-9);
        free_pcurve(&pc);
    }
}

TEST(EdgeFit, WhenTheStepsRunOutTheSamplesAreDumpedOrTheFitRelaxed)
{
    // across the slit and back: two spans fail in every step
    const char* saved = std::getenv("DEBUG_FIX_SOLID");
    const std::string keep = saved ? saved : "";
    for (const char* debug : {"off", static_cast<const char*>(nullptr)})
        for (Edge_Fit_Member member : kMembers) {
            if (debug)
                setenv("DEBUG_FIX_SOLID", debug, 1);
            else
                unsetenv("DEBUG_FIX_SOLID");
            Edge_Model e(GCO_SREVOLUTION, slit_sphere());
            e.curve(GCO_PCURVE, sphere_path(across_slit_twice, 20));
            Log_Capture log;
            Edge_Fit_Trace tr;
            double ends[6];
            GCO_Pcurve* pc = nullptr;
            const int rc = e.run(member, 1, 1e-4, ends, &pc, &tr);
            EXPECT_EQ(tr.steps, kEdgeFitSteps);
            for (int k = 0; k < kEdgeFitSteps; ++k) EXPECT_EQ(tr.step_failed_spans[k], 2) << k;
            const std::string text = log.text();
            if (member == EDGE_FIT_PCURVE_ALT) {
                ASSERT_EQ(rc, 0);
                EXPECT_EQ(tr.route, EDGE_FIT_RELAXED);
                EXPECT_EQ(text.rfind("dist to curve ", 0), 0u) << text;
                EXPECT_EQ(text.find("UV\n"), std::string::npos);
                free_pcurve(&pc);
                continue;
            }
            EXPECT_EQ(rc, -1) << member;
            EXPECT_EQ(pc, nullptr);
            if (debug) {
                // the samples as first inverted: 5 of them
                EXPECT_EQ(text.rfind("UV\nX 0.300000 Y 0.015000,\n", 0), 0u) << text;
                EXPECT_NE(text.find("Surface 0\n"), std::string::npos);
                EXPECT_NE(text.find("Curve 1\n"), std::string::npos);
            } else {
                EXPECT_EQ(text, "");
            }
        }
    if (saved)
        setenv("DEBUG_FIX_SOLID", keep.c_str(), 1);
    else
        unsetenv("DEBUG_FIX_SOLID");
}

TEST(EdgeFit, PlanesAndEdgesIntoADegenerateSideTakeTheirExactRoutes)
{
    // a circle on the plane z = 0: the exact curve, no sampling
    for (Edge_Fit_Member member : kMembers) {
        Edge_Model e(GCO_PLANE, plane_xy());
        GCO_Conic* arc = circle3d({0.5, 0.2, 0}, {1, 0, 0}, {0, 1, 0}, 2.0, 0.1, 3.0);
        if (takes_conics(member)) {
            e.curve(GCO_CONIC, arc);
        } else {
            GCO_Pcurve* exact = nullptr;
            ASSERT_EQ(conic_to_pcurve_exact(arc, &exact), 0);
            free_conic(&arc);
            e.curve(GCO_PCURVE, exact);
        }
        Edge_Fit_Trace tr;
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(e.run(member, -1, 1e-6, ends, &pc, &tr), 0) << member;
        EXPECT_EQ(tr.route, EDGE_FIT_PLANAR);
        EXPECT_EQ(tr.samples, 0);
        expect_edge_curve(e.m, 0, 1, -1, pc, ends, 1e-9, "plane");
        free_pcurve(&pc);
    }
    // a meridian into the north pole: the line of its longitude up to the pole
    for (Edge_Fit_Member member : kMembers) {
        Edge_Model e(GCO_SPHERE, sphere(1.0));
        e.curve(GCO_PCURVE, sphere_path(uv_segment(0.4, 1.1, kPi / 2, 1.1), 20));
        Edge_Fit_Trace tr;
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(e.run(member, 1, 1e-6, ends, &pc, &tr), 0) << member;
        EXPECT_EQ(tr.route, EDGE_FIT_DEGENERATE_SIDE);
        double s[2], f[2];
        ASSERT_TRUE(uv_curve_ends(pc, s, f));
        EXPECT_NEAR(f[0], kPi / 2, 1e-12);
        EXPECT_NEAR(s[1], 1.1, 1e-6);
        free_pcurve(&pc);
    }
}

TEST(EdgeFit, APsurfaceKeepsItsClosedFlags)
{
    Edge_Model e(GCO_PSURFACE, cylinder_net());
    e.uv_curve(uv_arc(3.6, 0.5, 0.8, 0.3, -0.5, 1.5), 20);
    GCO_Psurface* ps = e.m.rec<GCO_Psurface>(0);
    ASSERT_EQ(ps->uclosed + ps->vclosed, 0); // not known yet
    double ends[6];
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(e.run(EDGE_FIT_FROM_PCURVE, 1, 1e-4, ends, &pc, nullptr), 0);
    EXPECT_EQ(ps->uclosed, 1);
    EXPECT_EQ(ps->vclosed, 0);
    free_pcurve(&pc);
}

TEST(EdgeFit, CurveKindsAndBadIds)
{
    struct Case {
        const char* what;
        Edge_Fit_Member member;
        int type;
        std::function<void*()> curve;
        int surface_id;
    };
    const Case cases[] = {
        {"a conic for a pcurve member", EDGE_FIT_FROM_PCURVE, GCO_CONIC,
         [] { return cylinder_ellipse(0.5, 0.3, 0.3, 2.0); }, 0},
        {"a string for a pcurve member", EDGE_FIT_PCURVE_ALT, GCO_STRING,
         [] { return line_string(1, 0, 0, 0, 1, 1); }, 0},
        {"a vertex", EDGE_FIT_BY_SAMPLING, GCO_VERTEX, [] { return make_vertex(1, 0, 0); }, 0},
        {"no surface", EDGE_FIT_BY_SAMPLING, GCO_CONIC,
         [] { return cylinder_ellipse(0.5, 0.3, 0.3, 2.0); }, 7},
        {"the curve as surface", EDGE_FIT_BY_SAMPLING_ALT, GCO_CONIC,
         [] { return cylinder_ellipse(0.5, 0.3, 0.3, 2.0); }, 1},
    };
    for (const Case& c : cases) {
        Edge_Model e(GCO_CYLINDER, cylinder(1.0));
        e.curve(c.type, c.curve());
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        Log_Capture log;
        EXPECT_EQ(run_edge_fit(&e.m.b, c.surface_id, 1, 1, 1e-4, c.member, ends, &pc, nullptr), -1)
            << c.what;
        EXPECT_EQ(pc, nullptr) << c.what;
    }
}
