#include "geometry/surfaces/surface_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/messages.h"
#include "tests/support/geometry/geom1_fixtures.h"

#include <cstdio>
#include <string>

using namespace geom1_test;

namespace {

const double kPi = 4.0 * std::atan(1.0);

template <typename T>
T* make_surface(int type)
{
    T* r = (T*)calloc(1, sizeof(T));
    r->record_type = type;
    return r;
}

// A psurface of kind s from a net given row by row (x, y, z per point).
GCO_Psurface* make_psurface(int du, int dv, int ncols, int nrows, const std::vector<double>& xyz)
{
    GCO_Psurface* ps = make_surface<GCO_Psurface>(7);
    ps->kind = 's';
    ps->degree_u = (int16_t)du;
    ps->degree_v = (int16_t)dv;
    ps->ncols = (int16_t)ncols;
    ps->nrows = (int16_t)nrows;
    ps->rows = (double**)malloc(sizeof(double*) * nrows);
    double* block = (double*)malloc(sizeof(double) * 4 * ncols * nrows);
    for (int i = 0; i < nrows; ++i) {
        ps->rows[i] = block + 4 * ncols * i;
        for (int j = 0; j < ncols; ++j) {
            for (int c = 0; c < 3; ++c) ps->rows[i][4 * j + c] = xyz[3 * (i * ncols + j) + c];
            ps->rows[i][4 * j + 3] = 1.0;
        }
    }
    return ps;
}

struct DegenerateCase {
    const char* name;
    int type;
    double radius, angle; // cone
    int ucode, vcode;
    double umin, umax;
};

TEST(SurfaceBox, AnalyticCodesAndBoxes)
{
    const DegenerateCase cases[] = {
        {"sphere", GCO_SPHERE, 1, 0, 3, 0, -kPi / 2, kPi / 2},
        {"cylinder", GCO_CYLINDER, 1, 0, 0, 0, -10000, 10000},
        {"cone apex at 0, negative angle", GCO_CONE, 0, -0.3, 2, 0, -10000, 0},
        {"cone apex at 0, positive angle", GCO_CONE, 0, 0.3, 1, 0, 0, 10000},
        {"cone nearly a cylinder", GCO_CONE, 2, 5e-8, 0, 0, -10000, 10000},
        {"cone apex below", GCO_CONE, 1, kPi / 6, 1, 0, -2, 10000},
        {"cone apex above", GCO_CONE, 1, -kPi / 6, 2, 0, -10000, 2},
    };
    for (const auto& c : cases) {
        Model m(1);
        if (c.type == GCO_CONE) {
            GCO_Cone* cone = make_surface<GCO_Cone>(32);
            cone->radius = c.radius;
            cone->cone_angle = c.angle;
            m.put(0, GCO_CONE, cone);
        } else if (c.type == GCO_SPHERE) {
            m.put(0, c.type, make_surface<GCO_Sphere>(33));
        } else {
            m.put(0, c.type, make_surface<GCO_Cylinder>(31));
        }
        int u = -1, v = -1, uc = -1, vc = -1;
        UvBox box{};
        surface_degenerate_flags_default(m.data(), 0, &u, &v, &box);
        EXPECT_EQ(u, c.ucode) << c.name;
        EXPECT_EQ(v, c.vcode) << c.name;
        EXPECT_NEAR(box.umin, c.umin, 1e-12) << c.name;
        EXPECT_NEAR(box.umax, c.umax, 1e-12) << c.name;
        EXPECT_NEAR(box.vmax, 2 * kPi, 1e-15) << c.name;
        ASSERT_EQ(check_surface_closed(m.data(), 0, &uc, &vc, &box), 0);
        EXPECT_EQ(uc, 0) << c.name;
        EXPECT_EQ(vc, 1) << c.name;
    }
}

TEST(SurfaceBox, UnknownKindFailsClosureButGetsUnitBox)
{
    Model m(1);
    m.put(0, GCO_POINT, calloc(1, sizeof(GCO_Point)));
    int u = 7, v = 7;
    UvBox box{9, 9, 9, 9};
    reset_progress_log_switches();
    FILE* log = std::tmpfile();
    progress_log.progress_file = log;
    EXPECT_EQ(check_surface_closed(m.data(), 0, &u, &v, &box), -1);
    progress_log.progress_file = nullptr;
    std::rewind(log);
    char buf[512] = {0};
    const size_t got = std::fread(buf, 1, sizeof buf - 1, log);
    std::fclose(log);
    EXPECT_NE(std::string(buf, got).find("Error in checking of surface for closed condition\n"),
              std::string::npos);
    EXPECT_EQ(u, 7);
    EXPECT_EQ(box.umin, 9);
    surface_uv_box(m.data(), 0, &box);
    EXPECT_EQ(box.umin, 0);
    EXPECT_EQ(box.vmax, 1);
}

TEST(SurfaceBox, TorusRanges)
{
    GCO_Torus* t = make_surface<GCO_Torus>(34);
    int uc, vc, ud, vd;
    UvBox box;
    t->major_radius = 5;
    t->minor_radius = 5 * (1 + 5e-7); // horn torus within 1e-6
    torus_closed_flags(t, &uc, &vc, &box);
    EXPECT_EQ(uc, 1);
    EXPECT_NEAR(box.umin, -kPi, 1e-15);
    torus_degenerate_flags(t, 1e-6, &ud, &vd, &box);
    EXPECT_EQ(ud, 3);
    t->minor_radius = 10; // spindle: u within +-(pi - acos(1/2))
    torus_closed_flags(t, &uc, &vc, &box);
    EXPECT_EQ(uc, 0);
    EXPECT_NEAR(box.umax, 2 * kPi / 3, 1e-14);
    t->minor_radius = 2; // ring
    torus_degenerate_flags(t, 1e-6, &ud, &vd, &box);
    EXPECT_EQ(ud, 0);
    EXPECT_NEAR(box.umax, 2 * kPi, 1e-15);
    free(t);
}

// Rows are circles of 5 points whose first and last points meet.
TEST(SurfaceBox, PsurfaceClosureAndDegenerateSides)
{
    std::vector<double> net;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 5; ++j) {
            const double a = j * kPi / 2;
            net.insert(net.end(), {std::cos(a), std::sin(a), (double)i});
        }
    GCO_Psurface* ps = make_psurface(2, 2, 5, 3, net);
    int uc, vc;
    UvBox box;
    psurface_closed_flags_default(ps, &uc, &vc, &box);
    EXPECT_EQ(uc, 1);
    EXPECT_EQ(vc, 0);
    EXPECT_EQ(ps->uclosed, 1);
    EXPECT_EQ(box.umax, 3);
    EXPECT_EQ(box.vmax, 1);
    // Stored flags are returned without looking at the net.
    ps->rows[0][0] = 100;
    psurface_closed_flags_default(ps, &uc, &vc, &box);
    EXPECT_EQ(uc, 1);
    free_psurface(&ps);

    // Every row shrunk to a point: first and last agree, yet not closed.
    std::vector<double> pts;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 5; ++j) pts.insert(pts.end(), {0, 0, (double)i});
    GCO_Psurface* flat = make_psurface(2, 2, 5, 3, pts);
    psurface_closed_flags_default(flat, &uc, &vc, &box);
    EXPECT_EQ(uc, 0);
    free_psurface(&flat);

    // A cone-like net: row 0 collapsed to the apex gives v code 1, cached.
    std::vector<double> cone;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            cone.insert(cone.end(), {i * (double)j, (double)i * i, (double)i});
    GCO_Psurface* cps = make_psurface(2, 2, 4, 3, cone);
    int ud, vd;
    psurface_degenerate_flags_default(cps, &ud, &vd, &box);
    EXPECT_EQ(ud, 0);
    EXPECT_EQ(vd, 1);
    EXPECT_EQ(cps->degenerate_code, 4 * 1 + 0 + 1);
    free_psurface(&cps);
}

TEST(SurfaceBox, SweptSurfaceClosureTolerances)
{
    // A full turn short by 5e-4: closes a tcyl (0.001) but not a srev (1e-4).
    GCO_Conic* c1 = make_conic('a', 1, 0, 0, 2 * kPi - 5e-4);
    GCO_Conic* c2 = make_conic('a', 1, 0, 0, 2 * kPi - 5e-4);
    GCO_Tcyl* tc = make_surface<GCO_Tcyl>(8);
    GCO_Srev* sr = make_surface<GCO_Srev>(9);
    tc->generator = (GCO_Generator*)calloc(1, sizeof(GCO_Generator));
    tc->generator->record_type = 20;
    tc->generator->curve_type = GCO_CONIC;
    tc->generator->curve = c1;
    tc->low_bound = -1;
    tc->high_bound = 2;
    sr->generator = (GCO_Generator*)calloc(1, sizeof(GCO_Generator));
    sr->generator->record_type = 20;
    sr->generator->curve_type = GCO_CONIC;
    sr->generator->curve = c2;
    sr->start_angle = 0;
    sr->end_angle = 2 * kPi;
    int uc = -1, vc = -1;
    UvBox box;
    tcyl_closed_flags(tc, &uc, &box);
    EXPECT_EQ(uc, 1);
    EXPECT_EQ(box.vmin, -1);
    srev_closed_flags(sr, &uc, &vc, &box);
    EXPECT_EQ(uc, 0);
    EXPECT_EQ(vc, 1);
    free_tcylinder(&tc);
    free_srevolution(&sr);
}

TEST(SurfaceBox, WrapPeriodicParam)
{
    double w;
    wrap_periodic_param(123.0, 1.0, 1.0 + 5e-5, &w);
    EXPECT_DOUBLE_EQ(w, 1.0 + 2.5e-5);
    wrap_periodic_param(-0.5, 0.0, 2.0, &w);
    EXPECT_DOUBLE_EQ(w, 1.5);
    wrap_periodic_param(4.5, 0.0, 2.0, &w);
    EXPECT_DOUBLE_EQ(w, 0.5);
}

// Ruled surface between a segment and a point-like segment: the v code marks
// the collapsed curve, the u code the rulings of zero length.
TEST(SurfaceBox, RsurfaceDegenerateSides)
{
    GCO_Rsurface* rs = make_surface<GCO_Rsurface>(10);
    rs->generators = (GCO_Generator**)calloc(2, sizeof(GCO_Generator*));
    for (int i = 0; i < 2; ++i) {
        rs->generators[i] = (GCO_Generator*)calloc(1, sizeof(GCO_Generator));
        rs->generators[i]->record_type = 20;
        rs->generators[i]->curve_type = GCO_STRING;
    }
    rs->generators[0]->curve = make_string({{0, 0, 0, 4, 0, 0}});
    rs->generators[1]->curve = make_string({{0, 0, 0, 0, 0, 1e-5}});
    int u, v;
    UvBox box;
    rsurface_degenerate_flags(rs, 1e-3, &u, &v, &box);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(u, 1);
    rsurface_degenerate_flags_default(rs, &u, &v, &box);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(u, 1);
    rs->jdir = 1; // curve 1 runs backwards: its end meets curve 2's start
    rsurface_degenerate_flags_default(rs, &u, &v, &box);
    EXPECT_EQ(u, 2);
    free_rsurface(&rs);
}

GCO_Generator* generator_of(int type, void* curve)
{
    GCO_Generator* g = (GCO_Generator*)calloc(1, sizeof(GCO_Generator));
    g->record_type = 20;
    g->curve_type = (char)type;
    g->curve = curve;
    return g;
}

struct Range_Case {
    const char* what;
    int type;
    void* curve;
    double lo, hi;
};

// The generator rule of the swept boxes: a conic's angles, a trimmed kind n
// pcurve's extents, an untrimmed one's knots, another kind's 0 .. n - p, a
// string's 0 .. 1. The tcyl's v runs over its bounds, the srev's over its
// angles; both boxes come through surface_uv_box as well.
TEST(SurfaceBox, SweptSurfaceBoxesFollowTheGenerator)
{
    GCO_Pcurve* trimmed =
        make_pcurve('n', 2, {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0}, {}, {0, 0, 1, 3, 3});
    trimmed->trim = 1;
    trimmed->extents[0] = 0.2;
    trimmed->extents[1] = 0.7;
    const Range_Case cases[] = {
        {"conic", GCO_CONIC, make_conic('a', 1, 0, 0.5, 2.0), 0.5, 2.0},
        {"trimmed pcurve", GCO_PCURVE, trimmed, 0.2, 0.7},
        {"pcurve", GCO_PCURVE,
         make_pcurve('n', 2, {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0}, {}, {0, 0, 1, 3, 3}), 0, 3},
        {"uniform pcurve", GCO_PCURVE,
         make_pcurve('s', 2, {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0, 4, 0, 0}), 0, 3},
        {"string", GCO_STRING, make_string({{0, 0, 0, 5, 0, 0}}), 0, 1},
    };
    for (const auto& c : cases) {
        GCO_Tcyl* tc = make_surface<GCO_Tcyl>(GCO_TCYLINDER);
        tc->generator = generator_of(c.type, c.curve);
        tc->low_bound = -1;
        tc->high_bound = 3;
        GCO_Srev* sr = make_surface<GCO_Srev>(GCO_SREVOLUTION);
        sr->generator = generator_of(c.type, nullptr);
        sr->generator->curve = c.curve; // shared for the test, detached before the free
        sr->start_angle = 0.25;
        sr->end_angle = 1.5;
        Model m(2);
        m.put(0, GCO_TCYLINDER, tc);
        m.put(1, GCO_SREVOLUTION, sr);
        UvBox box;
        surface_uv_box(m.data(), 0, &box);
        EXPECT_EQ(box.umin, c.lo) << c.what;
        EXPECT_EQ(box.umax, c.hi) << c.what;
        EXPECT_EQ(box.vmin, -1) << c.what;
        EXPECT_EQ(box.vmax, 3) << c.what;
        surface_uv_box(m.data(), 1, &box);
        EXPECT_EQ(box.umin, c.lo) << c.what;
        EXPECT_EQ(box.umax, c.hi) << c.what;
        EXPECT_EQ(box.vmin, 0.25) << c.what;
        EXPECT_EQ(box.vmax, 1.5) << c.what;
        sr->generator->curve = nullptr;
    }
}

// The four torus cases: ring, horn, spindle, and a major radius not above
// zero (u within +-acos(-R / rho)), through the boxes and the codes.
TEST(SurfaceBox, TorusBoxesAllCases)
{
    struct {
        const char* what;
        double R, rho, umin, umax;
        int ucode, uclosed;
    } cases[] = {
        {"ring", 5, 2, 0, 2 * kPi, 0, 1},
        {"horn", 5, 5, -kPi, kPi, 3, 1},
        {"spindle", 5, 10, -2 * kPi / 3, 2 * kPi / 3, 3, 0},
        {"centre outside the tube", -1, 2, -kPi / 3, kPi / 3, 3, 0},
    };
    for (const auto& c : cases) {
        GCO_Torus* t = make_surface<GCO_Torus>(GCO_TORUS);
        t->major_radius = c.R;
        t->minor_radius = c.rho;
        Model m(1);
        m.put(0, GCO_TORUS, t);
        UvBox box;
        torus_uv_box(t, &box);
        EXPECT_NEAR(box.umin, c.umin, 1e-14) << c.what;
        EXPECT_NEAR(box.umax, c.umax, 1e-14) << c.what;
        EXPECT_NEAR(box.vmax, 2 * kPi, 1e-15) << c.what;
        int u = -1, v = -1;
        surface_degenerate_flags(m.data(), 0, 1e-6, &u, &v, &box);
        EXPECT_EQ(u, c.ucode) << c.what;
        EXPECT_EQ(v, 0) << c.what;
        surface_degenerate_flags_default(m.data(), 0, &u, &v, &box);
        EXPECT_EQ(u, c.ucode) << c.what;
        ASSERT_EQ(check_surface_closed(m.data(), 0, &u, &v, &box), 0) << c.what;
        EXPECT_EQ(u, c.uclosed) << c.what;
        EXPECT_EQ(v, 1) << c.what;
        EXPECT_NEAR(box.umax, c.umax, 1e-14) << c.what;
    }
}

// An srev whose generator touches its axis (the z axis) at its start, end
// or along its whole length; the codes are u codes, the box the srev's.
TEST(SurfaceBox, SrevDegenerateSides)
{
    struct {
        const char* what;
        std::vector<double> gen;
        int ucode;
    } cases[] = {
        {"start on the axis", {0, 0, 2, 1, 0, 2}, 1},
        {"end on the axis", {1, 0, 2, 0, 0, 3}, 2},
        {"along the axis", {0, 0, 2, 0, 0, 3}, 3},
        {"off the axis", {1, 0, 2, 2, 0, 3}, 0},
    };
    for (const auto& c : cases) {
        GCO_Srev* sr = make_surface<GCO_Srev>(GCO_SREVOLUTION);
        sr->axis = make_string({{0, 0, 0, 0, 0, 1}});
        sr->generator = generator_of(GCO_STRING, make_string({c.gen}));
        sr->start_angle = 0;
        sr->end_angle = kPi;
        Model m(1);
        m.put(0, GCO_SREVOLUTION, sr);
        int u = -1, v = -1;
        UvBox box;
        surface_degenerate_flags(m.data(), 0, 1e-6, &u, &v, &box);
        EXPECT_EQ(u, c.ucode) << c.what;
        EXPECT_EQ(v, 0) << c.what;
        EXPECT_EQ(box.umax, 1.0) << c.what;
        EXPECT_EQ(box.vmax, kPi) << c.what;
        surface_degenerate_flags_default(m.data(), 0, &u, &v, &box);
        EXPECT_EQ(u, c.ucode) << c.what;
        // Not closed in u (a string generator) nor in v (half a turn).
        ASSERT_EQ(check_surface_closed(m.data(), 0, &u, &v, &box), 0);
        EXPECT_EQ(u, 0) << c.what;
        EXPECT_EQ(v, 0) << c.what;
    }
}

GCO_Rsurface* rsurface_of(GCO_Generator* a, GCO_Generator* b)
{
    GCO_Rsurface* rs = make_surface<GCO_Rsurface>(GCO_RSURFACE);
    rs->generators = (GCO_Generator**)calloc(2, sizeof(GCO_Generator*));
    rs->generators[0] = a;
    rs->generators[1] = b;
    return rs;
}

// A ruled surface is closed in u when both generators close (0.001), never
// in v; its box is the unit box. Generators measured by their own lengths.
TEST(SurfaceBox, RsurfaceClosureAndShortGenerators)
{
    struct {
        const char* what;
        GCO_Generator *a, *b;
        int uclosed;
    } cases[] = {
        {"two circles", generator_of(GCO_PCURVE, circle_quarters(1.0, 4)),
         generator_of(GCO_CONIC, make_conic('a', 2, 0, 0, 2 * kPi)), 1},
        {"a circle and an arc", generator_of(GCO_PCURVE, circle_quarters(1.0, 4)),
         generator_of(GCO_PCURVE, circle_quarters(2.0, 3)), 0},
        {"a trimmed circle", generator_of(GCO_PCURVE, circle_quarters(1.0, 4)),
         generator_of(GCO_CONIC, make_conic('a', 2, 0, 0, kPi)), 0},
    };
    for (auto& c : cases) {
        Model m(1);
        m.put(0, GCO_RSURFACE, rsurface_of(c.a, c.b));
        int u = -1, v = -1;
        UvBox box{7, 7, 7, 7};
        ASSERT_EQ(check_surface_closed(m.data(), 0, &u, &v, &box), 0) << c.what;
        EXPECT_EQ(u, c.uclosed) << c.what;
        EXPECT_EQ(v, 0) << c.what;
        EXPECT_EQ(box.umin, 0) << c.what;
        EXPECT_EQ(box.vmax, 1) << c.what;
    }
    // A tiny arc and a tiny pcurve as the two curves: both shorter than the
    // tolerance (v codes 1 + 2); every ruling joins two points 1 apart.
    GCO_Pcurve* dot = make_pcurve('n', 1, {0, 0, 1, 1e-6, 0, 1}, {}, {0, 1});
    Model m(1);
    m.put(0, GCO_RSURFACE,
          rsurface_of(generator_of(GCO_CONIC, make_conic('a', 1e-6, 0, 0, 1)),
                      generator_of(GCO_PCURVE, dot)));
    int u = -1, v = -1;
    UvBox box;
    surface_degenerate_flags(m.data(), 0, 1e-4, &u, &v, &box);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(u, 0);
    EXPECT_EQ(box.umax, 1);
    surface_degenerate_flags_default(m.data(), 0, &u, &v, &box);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(u, 0);
}

// The remaining kinds of the dispatchers: a psurface of kind n through its
// knots, a tcyl (codes 0, never closed in v), a plane (boxes +-10000 for the
// closure and the codes, the unit box otherwise).
TEST(SurfaceBox, DispatchOfTheRemainingKinds)
{
    std::vector<double> net;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) net.insert(net.end(), {(double)j, (double)i, 0});
    GCO_Psurface* ps = make_psurface(2, 2, 3, 3, net);
    ps->kind = 'n';
    ps->uknots = (double*)malloc(sizeof(double) * 4);
    ps->vknots = (double*)malloc(sizeof(double) * 4);
    const double uk[4] = {1, 1, 4, 4}, vk[4] = {-2, -2, 0, 0};
    for (int k = 0; k < 4; ++k) ps->uknots[k] = uk[k], ps->vknots[k] = vk[k];
    GCO_Tcyl* tc = make_surface<GCO_Tcyl>(GCO_TCYLINDER);
    tc->generator = generator_of(GCO_PCURVE, circle_quarters(1.0, 4));
    tc->low_bound = 0;
    tc->high_bound = 5;
    Model m(3);
    m.put(0, GCO_PSURFACE, ps);
    m.put(1, GCO_TCYLINDER, tc);
    m.put(2, GCO_PLANE, make_surface<GCO_Plane>(GCO_PLANE));
    int u = -1, v = -1;
    UvBox box;
    ASSERT_EQ(check_surface_closed(m.data(), 0, &u, &v, &box), 0);
    EXPECT_EQ(u, 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(box.umin, 1);
    EXPECT_EQ(box.umax, 4);
    EXPECT_EQ(box.vmin, -2);
    EXPECT_EQ(box.vmax, 0);
    surface_uv_box(m.data(), 0, &box);
    EXPECT_EQ(box.umax, 4);
    ASSERT_EQ(check_surface_closed(m.data(), 1, &u, &v, &box), 0);
    EXPECT_EQ(u, 1);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(box.umax, 4);
    EXPECT_EQ(box.vmax, 5);
    surface_degenerate_flags(m.data(), 1, 1e-3, &u, &v, &box);
    EXPECT_EQ(u, 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(box.vmax, 5);
    ASSERT_EQ(check_surface_closed(m.data(), 2, &u, &v, &box), 0);
    EXPECT_EQ(u + v, 0);
    EXPECT_EQ(box.umin, -10000);
    EXPECT_EQ(box.vmax, 10000);
    surface_degenerate_flags_default(m.data(), 2, &u, &v, &box);
    EXPECT_EQ(box.umax, 10000);
    surface_uv_box(m.data(), 2, &box);
    EXPECT_EQ(box.umax, 1);
}

} // namespace
