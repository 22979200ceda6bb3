/*
 * Builds surface records by hand, evaluates them and compares points, first derivatives and
 * normals with values taken from the geometry; a last test moves an axis onto the poles of a net.
 * The general entry points take a record table and an id, the kind-specific ones the record
 * itself, and both return 0 on success and -1 on refusal. Results are flat arrays: a point call
 * writes three doubles per u, v pair, a derivative call nine, in the order point, Su, Sv. A
 * psurface also carries cached evaluation data, which is released after its knots are edited.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "gco/store/surface_records.h"
#include "geometry/surfaces/edits/psurface_sides.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/geometry/geom1_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace geom1_test;

namespace {

const double kPi = 4.0 * std::atan(1.0);

// Sets just the frame fields that the four analytic records have in common. R is discarded,
// because the radius fields differ by type, so the caller must assign them afterwards or they stay
// 0 from calloc.
template <typename T>
T* analytic(int type, double R, const Vec3& C, const Vec3& A, const Vec3& X)
{
    T* s = (T*)calloc(1, sizeof(T));
    s->record_type = type;
    s->centre_point = C;
    s->centre_vector = A;
    s->reference_axis = X;
    (void)R;
    return s;
}

// A psurface of kind n from a net given row by row (v), x y z w per pole.
GCO_Psurface* make_psurface(char kind, int du, int dv, int ncols, int nrows,
                            const std::vector<double>& net, const std::vector<double>& uk = {},
                            const std::vector<double>& vk = {}, int rational = 0)
{
    // Zeroed memory matters here: origin, the closed flags, both knot pointers and the evaluation
    // cache start out empty, and a test sets just what it needs.
    GCO_Psurface* p = (GCO_Psurface*)calloc(1, sizeof(GCO_Psurface));
    p->record_type = 7;
    p->kind = kind;
    p->degree_u = (int16_t)du;
    p->degree_v = (int16_t)dv;
    p->ncols = (int16_t)ncols;
    p->nrows = (int16_t)nrows;
    p->rational = (int16_t)rational;
    double* block = (double*)malloc(sizeof(double) * net.size());
    std::memcpy(block, net.data(), sizeof(double) * net.size());
    p->rows = (double**)malloc(sizeof(double*) * nrows);
    // The rows point into one shared block, so net must hold 4 * ncols * nrows doubles. With three
    // columns, row 1 starts at double 12, and column 1 of a row at offset 4.
    for (int j = 0; j < nrows; ++j) p->rows[j] = block + 4 * ncols * j;
    // Without knots the pointer stays null, which is how the kind s nets are built. The given
    // vectors hold ncols + degree - 1 knots: three columns of degree 2 come with the four knots 0
    // 0 1 1.
    if (!uk.empty()) {
        p->uknots = (double*)malloc(sizeof(double) * uk.size());
        std::memcpy(p->uknots, uk.data(), sizeof(double) * uk.size());
    }
    if (!vk.empty()) {
        p->vknots = (double*)malloc(sizeof(double) * vk.size());
        std::memcpy(p->vknots, vk.data(), sizeof(double) * vk.size());
    }
    return p;
}

void expect_vec(const double* got, const std::vector<double>& want, double tol, const char* what)
{
    // The length of want decides how much is compared, so a three-value want checks one point or
    // one derivative out of a longer result buffer.
    for (size_t k = 0; k < want.size(); ++k)
        EXPECT_NEAR(got[k], want[k], tol) << what << " [" << k << "]";
}

} // namespace

TEST(SurfaceEval, AnalyticPointsAndDerivatives)
{
    Model m(6);
    const Vec3 O{0, 0, 0}, Z{0, 0, 1}, X{1, 0, 0};
    GCO_Cylinder* cyl = analytic<GCO_Cylinder>(31, 2, O, Z, X);
    cyl->radius = 2;
    GCO_Cone* cone = analytic<GCO_Cone>(32, 1, O, Z, X);
    cone->radius = 1;
    // At 45 degrees a slant step u adds u * sqrt(0.5) both to the radius and to the height: u =
    // sqrt(2) goes from radius 1 at height 0 to radius 2 at height 1.
    cone->cone_angle = kPi / 4;
    GCO_Sphere* sph = analytic<GCO_Sphere>(33, 3, Vec3{1, 1, 1}, Z, X);
    sph->radius = 3;
    GCO_Torus* tor = analytic<GCO_Torus>(34, 5, O, Z, X);
    tor->major_radius = 5;
    tor->minor_radius = 1;
    const double o[3] = {1, 2, 3};
    GCO_Plane* pl = (GCO_Plane*)calloc(1, sizeof(GCO_Plane));
    pl->org = Vec3{o[0], o[1], o[2]};
    pl->uvec = Vec3{0, 1, 0};
    pl->vvec = Vec3{0, 0, 2};
    m.put(1, 31, cyl);
    m.put(2, 32, cone);
    m.put(3, 33, sph);
    m.put(4, 34, tor);
    m.put(5, 22, pl);
    const double r2 = std::sqrt(0.5);
    // On the cylinder and cone u runs along the side and v is the angle about the axis. On the
    // sphere u is the latitude, so u = pi/2 gives the centre plus 3 Z and Sv vanishes there. On
    // the torus u goes round the tube and v round the axis. The plane is org + u * uvec + v *
    // vvec: (1, 2, 3) + 2 * (0, 1, 0) + 0.5 * (0, 0, 2) = (1, 4, 4).
    struct Case {
        int id;
        double u, v;
        std::vector<double> P, Su, Sv;
    } cases[] = {
        {1, 5.0, kPi / 2, {0, 2, 5}, {0, 0, 1}, {-2, 0, 0}},
        {1, 0.0, kPi / 2, {0, 2, 0}, {0, 0, 1}, {-2, 0, 0}},
        {2, std::sqrt(2.0), 0.0, {2, 0, 1}, {r2, 0, r2}, {0, 2, 0}},
        {3, kPi / 2, 0.0, {1, 1, 4}, {-3, 0, 0}, {0, 0, 0}},
        {3, 0.0, kPi / 2, {1, 4, 1}, {0, 0, 3}, {-3, 0, 0}}, // the pole: no v derivative
        {4, 0.0, 0.0, {6, 0, 0}, {0, 0, 1}, {0, 6, 0}},
        {4, kPi / 2, 0.0, {5, 0, 1}, {-1, 0, 0}, {0, 5, 0}},
        {5, 2.0, 0.5, {1, 4, 4}, {0, 1, 0}, {0, 0, 2}},
    };
    for (const Case& c : cases) {
        const double uv[2] = {c.u, c.v};
        double P[3], D[9];
        ASSERT_EQ(eval_surface_pts(m.data(), c.id, 1, uv, P), 0);
        ASSERT_EQ(eval_surface_pts_derivs(m.data(), c.id, 1, uv, D), 0);
        expect_vec(P, c.P, 1e-12, "point");
        expect_vec(D, c.P, 1e-12, "point of derivs");
        expect_vec(D + 3, c.Su, 1e-12, "Su");
        expect_vec(D + 6, c.Sv, 1e-12, "Sv");
    }
    // axis and reference parallel: no frame
    cyl->reference_axis = Z;
    const double uv[2] = {0, 0};
    // The sevens show whether a refused call writes: P[0] must still be 7 afterwards. The edit
    // made through cyl reaches the evaluator because the model holds that same record.
    double P[3] = {7, 7, 7};
    EXPECT_EQ(eval_surface_pts(m.data(), 1, 1, uv, P), -1);
    EXPECT_EQ(P[0], 7.0);
    // No record was put under id 0, so the lookup itself has to refuse.
    EXPECT_EQ(eval_surface_pts(m.data(), 0, 1, uv, P), -1);
}

TEST(SurfaceEval, SrevTcylAndRuledSurfaces)
{
    Model m(4);
    GCO_Srev* sr = (GCO_Srev*)calloc(1, sizeof(GCO_Srev));
    sr->record_type = 9;
    sr->axis = make_string({{0, 0, 0, 0, 0, 1}});
    // The generator is a line at distance 2 from the axis. u = 0.5 gives (2, 0, 2), and the
    // quarter turn v = pi/2 carries it to (0, 2, 2). Su is the whole line vector (0, 0, 4), since
    // u covers the line from 0 to 1.
    sr->generator = make_generator(3, make_string({{2, 0, 0, 2, 0, 4}}));
    m.put(1, 9, sr);
    const double uv[2] = {0.5, kPi / 2};
    double D[9];
    ASSERT_EQ(eval_surface_pts_derivs(m.data(), 1, 1, uv, D), 0);
    expect_vec(D, {0, 2, 2}, 1e-12, "srev point");
    expect_vec(D + 3, {0, 0, 4}, 1e-12, "srev Su");
    expect_vec(D + 6, {-2, 0, 0}, 1e-12, "srev Sv");
    // An axis has to be a two-point string; a third point makes the evaluator refuse, even though
    // the three lie on one line.
    GCO_String* three = make_string({{0, 0, 0, 0, 0, 1, 0, 0, 2}});
    std::swap(sr->axis, three);
    EXPECT_EQ(eval_surface_pts(m.data(), 1, 1, uv, D), -1);
    // Swapping back returns the proper axis to the record, so that free_string releases the
    // three-point string and not the one the model still uses.
    std::swap(sr->axis, three);
    free_string(&three);

    GCO_Tcyl* tc = (GCO_Tcyl*)calloc(1, sizeof(GCO_Tcyl));
    tc->record_type = 8;
    // v is measured between these bounds, so v = 1 in [0, 2] lies halfway along the directrix, and
    // Sv is the directrix vector divided by the range: (0, 0, 4) / 2 = (0, 0, 2).
    tc->low_bound = 0;
    tc->high_bound = 2;
    tc->directrix = make_generator(3, make_string({{1, 0, 0, 1, 0, 4}}));
    tc->generator = make_generator(3, make_string({{0, 0, 0, 0, 3, 0}}));
    m.put(2, 8, tc);
    // The generator point (0, 1, 0) is added to the directrix point (1, 0, 2), giving (1, 1, 2).
    // The start of the directrix therefore counts as well as its direction.
    const double tuv[2] = {1.0 / 3.0, 1.0};
    ASSERT_EQ(eval_surface_pts_derivs(m.data(), 2, 1, tuv, D), 0);
    expect_vec(D, {1, 1, 2}, 1e-12, "tcyl point");
    expect_vec(D + 3, {0, 3, 0}, 1e-12, "tcyl Su");
    expect_vec(D + 6, {0, 0, 2}, 1e-12, "tcyl Sv");

    GCO_Rsurface* rs = (GCO_Rsurface*)calloc(1, sizeof(GCO_Rsurface));
    rs->record_type = 10;
    // With jdir 1 the two rails run in opposite senses. At u = 0 the first is taken at its end (1,
    // 0, 0) and the second at its start (0, 1, 0), so the midpoint is (0.5, 0.5, 0) and Sv is (-1,
    // 1, 0). Had both started together, Sv would be (0, 1, 0).
    rs->jdir = 1;
    rs->generators = (GCO_Generator**)calloc(2, sizeof(GCO_Generator*));
    rs->generators[0] = make_generator(3, make_string({{0, 0, 0, 1, 0, 0}}));
    rs->generators[1] = make_generator(3, make_string({{0, 1, 0, 1, 1, 0}}));
    m.put(3, 10, rs);
    const double ruv[2] = {0.0, 0.5};
    ASSERT_EQ(eval_surface_pts_derivs(m.data(), 3, 1, ruv, D), 0);
    expect_vec(D, {0.5, 0.5, 0}, 1e-12, "rsurface point");
    expect_vec(D + 6, {-1, 1, 0}, 1e-12, "rsurface Sv");
    double P[3];
    ASSERT_EQ(eval_surface_pts(m.data(), 3, 1, ruv, P), 0);
    expect_vec(P, {0.5, 0.5, 0}, 1e-12, "rsurface point only");
}

TEST(SurfaceEval, PsurfaceKindsRationalAndPeriodic)
{
    // bilinear patch on [0,1]^2 with the origin added
    GCO_Psurface* n = make_psurface(
        'n', 1, 1, 2, 2, {0, 0, 0, 1, 2, 0, 0, 1, 0, 3, 0, 1, 2, 3, 1, 1}, {0, 1}, {0, 1});
    n->origin = Vec3{10, 0, 0};
    // Two pairs in one call: the second result starts at D[9]. The pair (1, 1) lies on the last
    // knot in both directions and must still be evaluated, giving the corner pole plus the origin.
    const double uv[4] = {0.5, 0.5, 1.0, 1.0};
    double D[18];
    ASSERT_EQ(eval_psurface_pts_derivs(n, 2, uv, D), 0);
    expect_vec(D, {11, 1.5, 0.25}, 1e-12, "bilinear mid");
    expect_vec(D + 3, {2, 0, 0.5}, 1e-12, "bilinear Su");
    expect_vec(D + 6, {0, 3, 0.5}, 1e-12, "bilinear Sv");
    expect_vec(D + 9, {12, 3, 1}, 1e-12, "bilinear corner");
    // a u outside two knot ranges is refused
    const double far[2] = {5.0, 0.0};
    EXPECT_EQ(eval_psurface_pts(n, 1, far, D), -1);
    // periodic in u: a whole period back gives the same point
    n->uclosed = 1;
    // The period is the knot range 1, so -0.75 wraps to 0.25. The net itself does not close up,
    // hence the comparison with the direct value at 0.25 and not across the seam.
    const double wrapped[4] = {-0.75, 0.5, 0.25, 0.5};
    double P[6];
    ASSERT_EQ(eval_psurface_pts(n, 2, wrapped, P), 0);
    expect_vec(P, {P[3], P[4], P[5]}, 1e-12, "wrapped");
    free_psurface(&n);

    // kind s: uniform knots made for the call, quadratic in u
    GCO_Psurface* s = make_psurface(
        's', 2, 1, 3, 2, {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 2, 1, 0, 1});
    const double suv[2] = {0.5, 0.5};
    // In the middle of the single span the quadratic weights are symmetric, so the evenly spaced
    // poles 0, 1, 2 give x = 1.
    ASSERT_EQ(eval_psurface_pts(s, 1, suv, P), 0);
    expect_vec(P, {1, 0.5, 0}, 1e-12, "kind s");
    free_psurface(&s);

    // rational quarter cylinder of radius 1 along z
    const double w = std::sqrt(0.5);
    // Poles are stored as plain coordinates with the weight beside them, not multiplied by it: the
    // middle one is (1, 1, 0) with weight sqrt(0.5). The evaluator has to do the weighting and the
    // division, or the points leave the circle.
    GCO_Psurface* r = make_psurface(
        'n', 2, 1, 3, 2, {1, 0, 0, 1, 1, 1, 0, w, 0, 1, 0, 1, 1, 0, 2, 1, 1, 1, 2, w, 0, 1, 2, 1},
        {0, 0, 1, 1}, {0, 1}, 1);
    for (double u : {0.1, 0.37, 0.8}) {
        const double ruv[2] = {u, 0.25};
        ASSERT_EQ(eval_psurface_pts_derivs(r, 1, ruv, D), 0);
        EXPECT_NEAR(std::hypot(D[0], D[1]), 1.0, 1e-12);
        EXPECT_NEAR(D[2], 0.5, 1e-12);
        // Su is tangent to the circle
        EXPECT_NEAR(D[0] * D[3] + D[1] * D[4], 0.0, 1e-12);
        EXPECT_NEAR(D[6], 0.0, 1e-12);
        EXPECT_NEAR(D[8], 2.0, 1e-12);
    }
    free_psurface(&r);

    // An unknown kind letter must be refused even when degrees and net size are valid.
    GCO_Psurface* bad = make_psurface('q', 1, 1, 2, 2, std::vector<double>(16, 0.0));
    EXPECT_EQ(eval_psurface_pts(bad, 1, suv, P), -1);
    free_psurface(&bad);
}

// What the evaluators keep with a record between calls (the last spans, the
// prepared and the implied knots) follows the record: calls of one pair that
// jump between spans, a record reversed (which releases its cache), knots
// edited with the cache released, and a net of kind s whose degree changes.
TEST(SurfaceEval, KeptStateFollowsTheRecord)
{
    // degree 1 in u over knots 0 1 2 3 4, heights j^2 at column j, y = v
    std::vector<double> net;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 5; ++j) net.insert(net.end(), {double(j), double(i), double(j * j), 1});
    GCO_Psurface* ps = make_psurface('n', 1, 1, 5, 2, net, {0, 1, 2, 3, 4}, {0, 1});
    struct Step {
        double u, z;
    };
    // Each call starts from whatever span the previous one kept. Going 3.5, 0.5, 3.5 jumps over
    // spans both ways, and 2.0 falls exactly on a knot. At 3.5 the height is midway between 9 and
    // 16, so 12.5.
    for (const Step& st : {Step{3.5, 12.5}, Step{0.5, 0.5}, Step{3.5, 12.5}, Step{2.0, 4.0}}) {
        const double uv[2] = {st.u, 0.25};
        double P[3];
        ASSERT_EQ(eval_psurface_pts(ps, 1, uv, P), 0);
        expect_vec(P, {st.u, 0.25, st.z}, 1e-12, "one pair per call");
    }
    // reversed in u: column j now holds (4 - j)^2
    reverse_psurface_u(ps);
    const double rev[2] = {0.5, 0.25};
    double P[3];
    ASSERT_EQ(eval_psurface_pts(ps, 1, rev, P), 0);
    EXPECT_NEAR(P[2], 12.5, 1e-12);
    // knots stretched in place, the cache released as every edit does
    for (int k = 0; k < 5; ++k) ps->uknots[k] = 2.0 * k;
    free_psurface_eval_data(&ps->eval_cache);
    // With knots 0 2 4 6 8, u = 1 is the middle of the first span, between heights 16 and 9.
    // Evaluated with the old knots it would hit column 1 and give 9.
    const double stretched[2] = {1.0, 0.25};
    ASSERT_EQ(eval_psurface_pts(ps, 1, stretched, P), 0);
    EXPECT_NEAR(P[2], 12.5, 1e-12);
    free_psurface(&ps);

    // kind s, cubic then quadratic in u over the same poles: the implied
    // knots are made again for the new degree
    std::vector<double> net4;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            net4.insert(net4.end(), {double(j), double(i), double((j - 1) * (j - 2) + i), 1});
    GCO_Psurface* s = make_psurface('s', 3, 3, 4, 4, net4);
    const double uv[2] = {0.3, 0.6};
    double before[3], after[3], fresh[3];
    ASSERT_EQ(eval_psurface_pts(s, 1, uv, before), 0);
    // The degree is changed in place without releasing the cache, so the evaluator itself must
    // notice that its implied knots belong to another degree.
    s->degree_u = 2;
    ASSERT_EQ(eval_psurface_pts(s, 1, uv, after), 0);
    GCO_Psurface* q = make_psurface('s', 2, 3, 4, 4, net4);
    ASSERT_EQ(eval_psurface_pts(q, 1, uv, fresh), 0);
    // the second pair in one span comes from the span's polynomial: equal to
    // rounding
    expect_vec(after, {fresh[0], fresh[1], fresh[2]}, 1e-14, "remade knots");
    // Guards the comparison above: if both degrees gave the same point, stale knots would go
    // unnoticed.
    EXPECT_NE(before[0], after[0]);
    free_psurface(&s);
    free_psurface(&q);
}

// Swept and ruled surfaces refuse a generator that is not a conic, string or
// pcurve, and a tabulated cylinder a directrix other than one two-point
// section: a message, -1, and nothing written.
TEST(SurfaceEval, SweptKindsRefuseOtherCurves)
{
    // Wraps a point record as a generator, a kind the swept evaluators do not accept as a curve.
    auto point = []() {
        GCO_Point* pt = (GCO_Point*)calloc(1, sizeof(GCO_Point));
        pt->record_type = GCO_POINT;
        return make_generator(GCO_POINT, pt);
    };
    GCO_Srev* sr = (GCO_Srev*)calloc(1, sizeof(GCO_Srev));
    sr->record_type = GCO_SREVOLUTION;
    sr->axis = make_string({{0, 0, 0, 0, 0, 1}});
    sr->generator = point();
    GCO_Tcyl* three = (GCO_Tcyl*)calloc(1, sizeof(GCO_Tcyl));
    three->record_type = GCO_TCYLINDER;
    three->high_bound = 1;
    three->directrix = make_generator(GCO_STRING, make_string({{0, 0, 0, 0, 0, 1, 0, 0, 2}}));
    // A valid generator, so that the three-point directrix is the sole reason for refusal.
    three->generator = make_generator(GCO_STRING, make_string({{0, 0, 0, 1, 0, 0}}));
    GCO_Tcyl* tc = (GCO_Tcyl*)calloc(1, sizeof(GCO_Tcyl));
    tc->record_type = GCO_TCYLINDER;
    tc->high_bound = 1;
    tc->directrix = make_generator(GCO_STRING, make_string({{0, 0, 0, 0, 0, 1}}));
    tc->generator = point();
    GCO_Rsurface* rs = (GCO_Rsurface*)calloc(1, sizeof(GCO_Rsurface));
    rs->record_type = GCO_RSURFACE;
    rs->generators = (GCO_Generator**)calloc(2, sizeof(GCO_Generator*));
    rs->generators[0] = make_generator(GCO_STRING, make_string({{0, 0, 0, 1, 0, 0}}));
    // The bad rail comes second, which shows that both rails are checked before anything is
    // written.
    rs->generators[1] = point();
    struct Case {
        const char* message;
        std::function<int(double*)> pts, derivs;
    };
    const double uv[2] = {0.5, 0.5};
    const Case cases[] = {
        {"  Unsupported Srevolution generator\n",
         [&](double* o) { return eval_srev_pts(sr, 1, uv, o); },
         [&](double* o) { return eval_srev_pts_derivs(sr, 1, uv, o); }},
        {"  Tcyl unsupported directrix definition nsegs 1 nlocs 3\n",
         [&](double* o) { return eval_tcyl_pts(three, 1, uv, o); },
         [&](double* o) { return eval_tcyl_pts_derivs(three, 1, uv, o); }},
        {"  Unsupported Tcylinder generator\n",
         [&](double* o) { return eval_tcyl_pts(tc, 1, uv, o); },
         [&](double* o) { return eval_tcyl_pts_derivs(tc, 1, uv, o); }},
        {"  Unsupported Rsurface generator\n",
         [&](double* o) { return eval_rsurface_pts(rs, 1, uv, o); },
         [&](double* o) { return eval_rsurface_pts_derivs(rs, 1, uv, o); }},
    };
    for (const Case& c : cases)
        for (const auto& eval : {c.pts, c.derivs}) {
            // A new capture for each call keeps a message logged by the point version from
            // satisfying the check on the derivative version.
            surface_test::Log_Capture log;
            double out[9];
            std::fill(out, out + 9, -1.5);
            EXPECT_EQ(eval(out), -1) << c.message;
            EXPECT_TRUE(log.has(c.message)) << log.text();
            // Nine values are checked for the point version too, although it would fill just three
            // on success.
            EXPECT_EQ(std::count(out, out + 9, -1.5), 9) << c.message;
        }
    free_srevolution(&sr);
    free_tcylinder(&three);
    free_tcylinder(&tc);
    free_rsurface(&rs);
}

TEST(SurfaceEval, NormalOnPlaneAndAtADegenerateSide)
{
    Model m(3);
    GCO_Plane* pl = (GCO_Plane*)calloc(1, sizeof(GCO_Plane));
    pl->uvec = Vec3{2, 0, 0};
    pl->vvec = Vec3{0, 3, 0};
    m.put(1, 22, pl);
    const double uv[2] = {0.3, 0.4};
    double N[3];
    ASSERT_EQ(eval_surface_normal_uv(m.data(), 1, uv, N), 0);
    // The cross product of the two vectors is (0, 0, 6), so this also checks that the normal is
    // scaled to unit length.
    expect_vec(N, {0, 0, 1}, 1e-12, "plane normal");
    // a cone-like bilinear patch: the u = 0 side collapses onto the apex
    GCO_Psurface* apex = make_psurface(
        'n', 1, 1, 2, 2, {0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 1, 1, 0, 1, 0, 1}, {0, 1}, {0, 1});
    m.put(2, 7, apex);
    // Sv is zero along the collapsed side, so Su x Sv gives no direction here. Slightly inside, Su
    // is (1, 0, -1) and Sv points along (-1, 1, 0), whose cross product is along (1, 1, 1).
    const double at[2] = {0.0, 0.0};
    ASSERT_EQ(eval_surface_normal_uv(m.data(), 2, at, N), 0);
    // the face through (0,0,1), (1,0,0), (0,1,0)
    const double k = 1.0 / std::sqrt(3.0);
    expect_vec(N, {k, k, k}, 1e-9, "apex normal");
}

TEST(SnapAxisToPoles, MovesOntoPolesOrRefuses)
{
    // a psurface whose u = 0 and u = 1 sides collapse onto (0,0,0) and (0,0,2)
    GCO_Psurface* ps = make_psurface(
        'n', 1, 1, 2, 2, {0, 0, 0, 1, 0, 0, 2, 1, 1, 0, 0, 1, 1, 0, 2, 1}, {0, 1}, {0, 1});
    // columns are u: pole at u = 0 is row 0 col 0 .. row 1 col 0
    ps->rows[0][4] = 0;
    ps->rows[0][5] = 0;
    ps->rows[0][6] = 2;
    ps->rows[1][0] = 0;
    ps->rows[1][1] = 0;
    ps->rows[1][2] = 0;
    ps->rows[1][4] = 0;
    ps->rows[1][5] = 0;
    ps->rows[1][6] = 2;
    ps->rows[0][0] = 0;
    ps->rows[0][1] = 0;
    ps->rows[0][2] = 0;
    // Two u, v pairs, one on each collapsed side: (0, 0.5) evaluates to (0, 0, 0) and (1, 0.5) to
    // (0, 0, 2).
    const double poles[4] = {0.0, 0.5, 1.0, 0.5};
    const double tol = 1e-3;
    // u_code picks the poles to use: 1 the first, 2 the second, 3 both, 0 none. With both, the
    // point lands on the first pole; with the second alone it moves sideways onto the axis and
    // keeps its height, 7 in the table. A refusal must leave point and direction as they were.
    struct Case {
        double point[3], dir[3];
        int u_code;
        int result;
        double want_point[3], want_dir[3];
    } cases[] = {
        {{0.0005, 0, 1}, {0, 0, 1}, 3, 0, {0, 0, 0}, {0, 0, 1}},
        {{0.0005, 0, 1}, {0, 0, -1}, 3, 0, {0, 0, 0}, {0, 0, -1}},       // keeps its sense
        {{0.002, 0, 1}, {0, 0, 1}, 1, -1, {0.002, 0, 1}, {0, 0, 1}},     // 2 tol off the axis
        {{0.0005, 0, 7}, {0, 0, 1}, 2, 0, {0, 0, 7}, {0, 0, 1}},         // end pole only
        {{0, 0, 0}, {0, 0.1, 0.995}, 3, -1, {0, 0, 0}, {0, 0.1, 0.995}}, // not parallel
        {{5, 5, 5}, {1, 0, 0}, 0, 0, {5, 5, 5}, {1, 0, 0}},              // nothing to check
    };
    for (const Case& c : cases) {
        double p[3] = {c.point[0], c.point[1], c.point[2]};
        double d[3] = {c.dir[0], c.dir[1], c.dir[2]};
        EXPECT_EQ(snap_axis_to_poles(ps, tol, c.u_code, 0, p, d, poles), c.result);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(p[k], c.want_point[k], 1e-12);
            EXPECT_NEAR(d[k], c.want_dir[k], 1e-12);
        }
    }
    free_psurface(&ps);
}
