/*
 * Checks the conversion of curve and surface records, their extents, plane comparison and edits of
 * curve ends, mostly on shapes whose answers can be worked out by hand. Spline points are four
 * doubles, x, y, z and weight, taken relative to the record's origin, and n points of degree d go
 * with n + d - 1 knots. Conversions and edits report 0 for success and -1 for refusal. Tests that
 * need linked entities put them in a Model and refer to them by slot index, so that an edge finds
 * its curve, and a composite its members, by number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_transforms.h"
#include "geometry/curves/generator_curves.h"
#include "geometry/curves/rational_approx.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/splines/curve_extents.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace geom1_test;

namespace {

const double kPi = 4.0 * std::atan(1.0);

// The caller owns the zeroed record and releases it with free_plane. No normal is stored here; it
// follows from uvec and vvec, so their order decides which way the plane faces.
GCO_Plane* make_plane(const double* org, const double* u, const double* v)
{
    GCO_Plane* p = (GCO_Plane*)calloc(1, sizeof(GCO_Plane));
    p->record_type = 22;
    p->org = Vec3{org[0], org[1], org[2]};
    p->uvec = Vec3{u[0], u[1], u[2]};
    p->vvec = Vec3{v[0], v[1], v[2]};
    return p;
}

// Largest distance of evaluated points from the unit circle about the origin in z = 0.
double circle_deviation(GCO_Pcurve* pc, int samples)
{
    // Needs at least two samples, because the step divides by samples - 1. The parameters run from
    // 0 to 1 whatever the knot range, and go with the flag 1 in the call below.
    std::vector<double> t(samples), P(3 * samples);
    for (int i = 0; i < samples; ++i) t[i] = double(i) / (samples - 1);
    // EXPECT rather than ASSERT, since the fatal form returns without a value and so cannot be
    // used in a function that returns a double.
    EXPECT_EQ(eval_pcurve_pts(pc, samples, t.data(), 1, P.data()), 0);
    double worst = 0.0;
    for (int i = 0; i < samples; ++i) {
        const double r = std::hypot(P[3 * i], P[3 * i + 1]);
        // Takes the larger of the radial error and the height off the plane, so a curve with the
        // right radius that leaves z = 0 still counts as deviating.
        worst = std::max(worst, std::max(std::fabs(r - 1.0), std::fabs(P[3 * i + 2])));
    }
    return worst;
}

// Rational quadratic quarter circles joined end to end: (1,0) to (0,1) and on.
GCO_Pcurve* rational_arcs(int quarters)
{
    // The middle weight of a rational quadratic arc is the cosine of half its sweep, here 45
    // degrees. At the middle of the first quarter x is (0.25 + 0.5 w) / (0.5 + 0.5 w) = 0.6036 /
    // 0.8536 = 0.7071, and y is the same, so the point lies on the circle.
    const double w = std::sqrt(0.5);
    // Starts with two zeros and gains two equal knots per quarter. Two quarters give 0 0 1 1 2 2,
    // six knots for five points of degree 2.
    std::vector<double> xyz, wts, knots{0.0, 0.0};
    const double corner[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    xyz.insert(xyz.end(), {1, 0, 0});
    wts.push_back(1.0);
    for (int q = 0; q < quarters; ++q) {
        const double* a = corner[q % 4];
        const double* b = corner[(q + 1) % 4];
        // The sum of two neighbouring corners is where their tangents meet: (1,0) and (0,1) give
        // (1,1). The end point of a quarter is pushed once and serves as the start of the next.
        xyz.insert(xyz.end(), {a[0] + b[0], a[1] + b[1], 0});
        xyz.insert(xyz.end(), {b[0], b[1], 0});
        wts.push_back(w);
        wts.push_back(1.0);
        knots.push_back(q + 1.0);
        knots.push_back(q + 1.0);
    }
    return make_pcurve('n', 2, xyz, wts, knots);
}

} // namespace

// A step of 1e-9 counts as a repeat, so the third row drops it. In the fourth row both 0.25 and
// the last knot 1 are passed over, so a start of 2 trims the array at both ends.
TEST(DistinctKnotValues, KeepsFirstAndEveryStepAboveTolerance)
{
    struct Case {
        std::vector<double> knots;
        int start;
        std::vector<double> expect;
    } cases[] = {
        {{0, 0, 0, 0, 1, 1, 1, 1}, 1, {0, 1}},
        {{0, 0, 0, 0.5, 1, 1, 1}, 1, {0, 0.5, 1}},
        {{0, 1e-9, 0.5, 1}, 1, {0, 0.5, 1}},
        // with a larger start the trailing knots are not looked at
        {{0, 0.25, 0.5, 0.75, 1}, 2, {0, 0.5, 0.75}},
    };
    for (const Case& c : cases) {
        // Seeded with a value that is no valid count, as is the 7 further down, so a routine that
        // forgets to write the count is caught.
        int count = -1;
        double* v = distinct_knot_values(c.knots.data(), (int)c.knots.size(), c.start, &count);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(count, (int)c.expect.size());
        for (int i = 0; i < count; ++i) EXPECT_DOUBLE_EQ(v[i], c.expect[i]);
        // The array comes from the C heap and belongs to the caller.
        std::free(v);
    }
    int count = 7;
    EXPECT_EQ(distinct_knot_values(nullptr, 0, 1, &count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(ConicToPcurve, SpanCountFollowsDegreeSizeAndRange)
{
    struct Case {
        char type;
        double hmajor, s0, s1;
        int degree;
        int spans;
    } cases[] = {
        {'a', 1.0, 0.0, 2 * kPi, 11, 2}, // whole turns for high degrees
        {'a', 1.0, 0.0, 2 * kPi, 5, 4},  // half turns below degree 9
        {'a', 1.0, 0.0, 1.001 * kPi, 11, 2},  {'a', 1.0, 0.0, 1.0009 * kPi, 11, 1},
        {'a', 2000.0, 0.0, 2 * kPi, 10, 4},   // degree 10 above 1300 takes half turns
        {'a', 500000.0, 0.0, 2 * kPi, 12, 4}, // very large radius: half turns
        {'p', 1.0, -5.0, 5.0, 5, 4},          {'p', 1.0, 0.5, 1.5, 5, 1},
    };
    for (const Case& c : cases) {
        GCO_Conic* conic = make_conic(c.type, c.hmajor, c.hmajor, c.s0, c.s1);
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(conic_to_pcurve(conic, c.degree, &pc), 0) << c.type << " " << c.degree;
        EXPECT_EQ(pc->kind, 'n');
        EXPECT_EQ(pc->degree, c.degree);
        // Inner knots are repeated degree - 1 times, so a further span adds degree - 1 points.
        // Degree 5 with four spans has 4 * 4 + 2 = 18 points.
        EXPECT_EQ(pc->npoints, (c.degree - 1) * c.spans + 2);
        EXPECT_EQ(pc->rational, 0);
        EXPECT_DOUBLE_EQ(pc->knots[0], c.s0);
        // The last index is one less than the knot count: 18 points of degree 5 have 22 knots, and
        // the end parameter sits at index 21.
        EXPECT_DOUBLE_EQ(pc->knots[pc->npoints + pc->degree - 2], c.s1);
        free_pcurve(&pc);
        free_conic(&conic);
    }
}

TEST(ConicToPcurve, CircleKnotsAndShape)
{
    GCO_Conic* conic = make_conic('a', 1.0, 1.0, 0.0, 2 * kPi);
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(conic_to_pcurve(conic, 5, &pc), 0);
    // s0 five times, each interior joint four times, s1 five times
    std::vector<double> expect;
    // The first pass pushes five zeros and the next three push four copies each of pi / 2, pi and
    // 3 pi / 2. With the five closing knots that makes 5 + 12 + 5 = 22.
    for (int l = 0; l < 4; ++l)
        for (int r = 0; r < (l == 0 ? 5 : 4); ++r) expect.push_back(l * kPi / 2);
    for (int r = 0; r < 5; ++r) expect.push_back(2 * kPi);
    ASSERT_EQ((int)expect.size(), pc->npoints + pc->degree - 1);
    for (size_t i = 0; i < expect.size(); ++i) EXPECT_NEAR(pc->knots[i], expect[i], 1e-15);
    // The origin is placed at the start of the arc, (1,0,0), and the points are stored relative to
    // it, which is why the first one is zero.
    EXPECT_DOUBLE_EQ(pc->origin.x, 1.0);
    EXPECT_DOUBLE_EQ(pc->points[0], 0.0);
    EXPECT_LT(circle_deviation(pc, 1000), 1e-4);
    free_pcurve(&pc);
    free_conic(&conic);
}

// Three separate refusals: an unknown type letter, a range that runs backwards and a degree of 2.
// The output pointer must stay null throughout, so a failed call leaves the caller nothing to
// free.
TEST(ConicToPcurve, RefusesUnknownTypesAndBadInput)
{
    GCO_Pcurve* pc = nullptr;
    GCO_Conic* x = make_conic('x', 1, 1, 0, 1);
    EXPECT_EQ(conic_to_pcurve(x, 5, &pc), -1);
    GCO_Conic* back = make_conic('a', 1, 1, 1, 0);
    EXPECT_EQ(conic_to_pcurve(back, 5, &pc), -1);
    GCO_Conic* ok = make_conic('a', 1, 1, 0, 1);
    EXPECT_EQ(conic_to_pcurve(ok, 2, &pc), -1);
    EXPECT_EQ(pc, nullptr);
    free_conic(&x);
    free_conic(&back);
    free_conic(&ok);
}

TEST(GeneratorToPcurveDirect, ByCurveType)
{
    // Four points of degree 2 make two spans, hence the five knots 0 0 1 2 2 and extents from 0 to
    // 2. The conversion writes explicit knots and leaves the points as they were.
    GCO_Pcurve* s = make_pcurve('s', 2, {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0});
    s->uniform = 1;
    GCO_Generator* g = make_generator(6, s);
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(generator_to_pcurve_direct(g, &out), 0);
    EXPECT_EQ(out->kind, 'n');
    EXPECT_EQ(out->uniform, 0);
    const double knots[5] = {0, 0, 1, 2, 2};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(out->knots[i], knots[i]);
    EXPECT_DOUBLE_EQ(out->extents[0], 0.0);
    EXPECT_DOUBLE_EQ(out->extents[1], 2.0);
    // Sixteen doubles are the four points with their weights. The comparison has to come before
    // free_generator, as s is held by the generator and the test does not free it separately.
    for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(out->points[i], s->points[i]);
    free_pcurve(&out);
    free_generator(&g);

    // A polyline becomes a degree 1 spline with one pole per vertex. A string without sections,
    // and a point used as a generator, have no curve to give and return -1.
    GCO_Generator* str = make_generator(3, make_string({{0, 0, 0, 1, 0, 0, 1, 1, 0}}));
    ASSERT_EQ(generator_to_pcurve_direct(str, &out), 0);
    EXPECT_EQ(out->degree, 1);
    EXPECT_EQ(out->npoints, 3);
    free_pcurve(&out);
    free_generator(&str);

    GCO_Generator* empty = make_generator(3, make_string({}));
    EXPECT_EQ(generator_to_pcurve_direct(empty, &out), -1);
    free_generator(&empty);

    GCO_Point* p = (GCO_Point*)calloc(1, sizeof(GCO_Point));
    p->record_type = 1;
    GCO_Generator* pt = make_generator(1, p);
    EXPECT_EQ(generator_to_pcurve_direct(pt, &out), -1);
    free_generator(&pt);
}

TEST(RsurfaceToPsurface, RulesBetweenGeneratorsHonouringJdir)
{
    for (int jdir : {0, 1}) {
        GCO_Rsurface* rs = (GCO_Rsurface*)calloc(1, sizeof(GCO_Rsurface));
        rs->record_type = 10;
        rs->jdir = jdir;
        rs->generators = (GCO_Generator**)calloc(2, sizeof(GCO_Generator*));
        rs->generators[0] = make_generator(3, make_string({{0, 0, 0, 1, 0, 0}}));
        rs->generators[1] = make_generator(3, make_string({{0, 1, 0, 1, 1, 0}}));
        GCO_Psurface* ps = nullptr;
        ASSERT_EQ(rsurface_to_psurface(rs, &ps), 0);
        // Two parameter pairs, (0,0) and (1,1), so P receives two opposite corners of the patch.
        const double uv[4] = {0.0, 0.0, 1.0, 1.0};
        double P[6];
        ASSERT_EQ(eval_psurface_pts(ps, 2, uv, P), 0);
        // jdir 1 joins the end of curve 1 to the start of curve 2
        EXPECT_NEAR(P[0], jdir ? 1.0 : 0.0, 1e-12);
        // With jdir 1 the first curve is run backwards, from (1,0) to (0,0), while the second
        // keeps its direction. The first corner therefore moves to x = 1, and the corner at (1,1)
        // is the same in both rounds.
        EXPECT_NEAR(P[1], 0.0, 1e-12);
        EXPECT_NEAR(P[3], 1.0, 1e-12);
        EXPECT_NEAR(P[4], 1.0, 1e-12);
        free_psurface(&ps);
        free_rsurface(&rs);
    }
}

// The result is 1 for the same frame, 2 for one plane described by different frames, 3 for
// parallel planes and 0 for crossing ones. In the second row (3,4,0) lies in z = 0 and (0,-1,0) x
// (1,0,0) is again (0,0,1), so only the frame differs.
TEST(ComparePlanes, SameCoincidentParallelCrossing)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    const double o1[3] = {0, 0, 1}, o2[3] = {3, 4, 0}, ym[3] = {0, -1, 0}, xm[3] = {-1, 0, 0};
    GCO_Plane* base = make_plane(o, x, y);
    struct Case {
        GCO_Plane* other;
        int expect;
    } cases[] = {
        {make_plane(o, x, y), 1},
        {make_plane(o2, ym, x), 2}, // the frame turned a quarter in its own plane
        {make_plane(o1, x, y), 3},
        {make_plane(o1, xm, y), 3}, // opposite normal, still parallel
        {make_plane(o, x, z), 0},
    };
    // Taken by non-const reference because free_plane needs the address of the stored pointer.
    for (Case& c : cases) {
        EXPECT_EQ(compare_planes(base, c.other, 0.01), c.expect);
        free_plane(&c.other);
    }
    free_plane(&base);
}

TEST(FaceExtents, GrowsByEveryEdgeCurve)
{
    // Slot 0 holds the face, 1 and 2 the curves, 3 and 4 the edges. Edge 3 uses the string and
    // edge 4 the spline, whose origin (1,1,1) shifts it to run from (1,1,1) to (2,4,1).
    Model m(5);
    m.put(1, 3, make_string({{0, 0, 0, 2, 0, -1}}));
    m.put(2, 6, make_pcurve('z', 1, {0, 0, 0, 1, 3, 0}));
    static_cast<GCO_Pcurve*>(m.slots[2].entity)->origin = Vec3{1, 1, 1};
    for (int e : {3, 4}) {
        GCO_Edge* edge = (GCO_Edge*)calloc(1, sizeof(GCO_Edge));
        edge->record_type = 24;
        edge->curvid = e == 3 ? 1 : 2;
        m.put(e, 24, edge);
    }
    GCO_Face* f = (GCO_Face*)calloc(1, sizeof(GCO_Face));
    f->record_type = 25;
    f->ndom = 2;
    // The edge lists of both loops lie one after the other in edgeptr: the first two entries
    // belong to loop 0 and the third to loop 1.
    f->nedges = (int32_t*)calloc(2, sizeof(int32_t));
    f->nedges[0] = 2;
    f->nedges[1] = 1;
    f->edgeptr = (int32_t*)calloc(3, sizeof(int32_t));
    f->direction = (int32_t*)calloc(3, sizeof(int32_t));
    f->edgecurve = (GCO_Pcurve**)calloc(3, sizeof(GCO_Pcurve*));
    f->edgeptr[0] = 3;
    f->edgeptr[1] = -2; // a vertex loop adds nothing
    f->edgeptr[2] = 4;
    m.put(0, 25, f);
    // An inside-out box, so that the first point taken in replaces both limits. One that is never
    // touched keeps 1e308, which the later checks use to show that nothing was added.
    Box3 box{{1e308, 1e308, 1e308}, {-1e308, -1e308, -1e308}};
    face_extents(m.data(), 5, 0, &box);
    EXPECT_DOUBLE_EQ(box.min[0], 0.0);
    EXPECT_DOUBLE_EQ(box.min[1], 0.0);
    EXPECT_DOUBLE_EQ(box.min[2], -1.0);
    EXPECT_DOUBLE_EQ(box.max[0], 2.0);
    EXPECT_DOUBLE_EQ(box.max[1], 4.0);
    EXPECT_DOUBLE_EQ(box.max[2], 1.0);

    // Ids from a file: an edge beyond the block, a curve slot named as an edge,
    // an edge whose curve lies beyond the block add nothing; only edge 3 counts.
    static_cast<GCO_Edge*>(m.slots[4].entity)->curvid = 100000;
    f->edgeptr[1] = 1;
    f->edgeptr[2] = 100000;
    box = Box3{{1e308, 1e308, 1e308}, {-1e308, -1e308, -1e308}};
    face_extents(m.data(), 5, 0, &box);
    EXPECT_DOUBLE_EQ(box.min[2], -1.0);
    EXPECT_DOUBLE_EQ(box.max[0], 2.0);
    EXPECT_DOUBLE_EQ(box.max[1], 0.0);
    // The one good entry is replaced by edge 4, whose curve id is now 100000, so none of the three
    // entries contributes.
    f->edgeptr[0] = 4;
    box = Box3{{1e308, 1e308, 1e308}, {-1e308, -1e308, -1e308}};
    face_extents(m.data(), 5, 0, &box);
    EXPECT_EQ(box.min[0], 1e308);
    // A face id beyond the block or naming no face: nothing read.
    face_extents(m.data(), 5, 5, &box);
    // Id 5 is the first past slots 0 to 4, and slot 3 holds an edge. The box is not reset between
    // the calls, so growth from either would show in the check below.
    face_extents(m.data(), 5, 3, &box);
    EXPECT_EQ(box.min[0], 1e308);
}

// End points alone are not enough. From 45 to 135 degrees both ends have y = 0.7071, yet the box
// must reach y = 1 because the top of the circle lies inside the sweep. The last row does the same
// for x = 1 with a range that starts at a negative angle.
TEST(ConicExtents, ArcsByTheirExtremeAngles)
{
    struct Case {
        double s0, s1;
        double min[2], max[2];
    } cases[] = {
        {0.0, 2 * kPi, {-1, -1}, {1, 1}},
        {0.0, kPi / 2, {0, 0}, {1, 1}},
        {kPi / 4, 3 * kPi / 4, {-std::sqrt(0.5), std::sqrt(0.5)}, {std::sqrt(0.5), 1}},
        {-kPi / 2, kPi / 2, {0, -1}, {1, 1}},
    };
    for (const Case& c : cases) {
        GCO_Data slot{};
        slot.entity = make_conic('a', 1.0, 1.0, c.s0, c.s1);
        Box3 box{{1e308, 1e308, 1e308}, {-1e308, -1e308, -1e308}};
        conic_extents(&slot, &box);
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(box.min[k], c.min[k], 1e-12) << c.s0 << " " << c.s1;
            EXPECT_NEAR(box.max[k], c.max[k], 1e-12) << c.s0 << " " << c.s1;
        }
        GCO_Conic* conic = static_cast<GCO_Conic*>(slot.entity);
        free_conic(&conic);
    }
}

// Sweep is shared evenly among the segments: 270 degrees in two gives 135 each, and a full turn
// gives 72 each in five or 180 each in two. Degree and segment count are both outputs, and both
// start at 0, which no row expects.
TEST(ArcOrderAndSegments, TableLookup)
{
    struct Case {
        double radius, sweep, tol;
        int degree, segments;
    } cases[] = {
        {100.0, kPi / 2, 0.001, 6, 1}, // x 0.1: row 2, column 5
        {1.0, 1.5 * kPi, 0.001, 6, 2}, // two segments of 135 degrees in row 0
        {2e7, 2 * kPi, 1e-6, 10, 5},   // row 24: 0 at column 5 -> 5 segments
        {1.0, 0.1, 1.0, 5, 1},         // below the first threshold
        {1.0, 2 * kPi, 1e-3, 7, 2},    // row 0, two half turns at column 11
    };
    for (const Case& c : cases) {
        int d = 0, g = 0;
        EXPECT_EQ(arc_pcurve_order_and_segments(c.radius, c.sweep, c.tol, &d, &g), 0);
        EXPECT_EQ(d, c.degree) << c.radius << " " << c.sweep;
        EXPECT_EQ(g, c.segments) << c.radius << " " << c.sweep;
    }
}

TEST(ArcToPcurveFitted, PolynomialArcOnTheCircle)
{
    GCO_Conic* arc = make_conic('a', 1.0, 1.0, 0.0, 1.5 * kPi);
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(arc_to_pcurve_fitted(arc, 6, 2, &pc), 0);
    // Each of the two segments brings degree - 1 = 5 points, plus two, making 12 points and 17
    // knots.
    EXPECT_EQ(pc->npoints, 2 * 5 + 2);
    EXPECT_EQ(pc->rational, 0);
    // The first 13 of the 17 knots: six at the start, five at the joint at half the sweep, and the
    // first two of those at the end.
    const double k[13] = {0,          0,          0,          0,          0,
                          0,          0.75 * kPi, 0.75 * kPi, 0.75 * kPi, 0.75 * kPi,
                          0.75 * kPi, 1.5 * kPi,  1.5 * kPi};
    for (int i = 0; i < 13; ++i) EXPECT_NEAR(pc->knots[i], k[i], 1e-15);
    // row 0 promises 1e-4 of the radius
    EXPECT_LT(circle_deviation(pc, 1000), 1e-4);
    free_pcurve(&pc);
    GCO_Conic* ellipse = make_conic('e', 2.0, 1.0, 0.0, 1.0);
    // The fit is for circular arcs; an ellipse is refused whatever degree and segment count are
    // passed with it here.
    EXPECT_EQ(arc_to_pcurve_fitted(ellipse, 6, 1, &pc), -1);
    free_conic(&ellipse);
    free_conic(&arc);
}

TEST(GeneratorToPcurveExact, ArcsAndOtherConicsNowConvert)
{
    GCO_Generator* g = make_generator(2, make_conic('a', 100.0, 100.0, 0.0, kPi / 2));
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(generator_to_pcurve_exact(g, 3, &out), 0);
    // x = 100: row 11, column 5; the degree comes from the table, not the request
    EXPECT_EQ(out->degree, 8);
    std::vector<double> t(200), P(600);
    for (int i = 0; i < 200; ++i) t[i] = i / 199.0;
    ASSERT_EQ(eval_pcurve_pts(out, 200, t.data(), 1, P.data()), 0);
    for (int i = 0; i < 200; ++i) EXPECT_NEAR(std::hypot(P[3 * i], P[3 * i + 1]), 100.0, 1e-6);
    free_pcurve(&out);
    free_generator(&g);
    GCO_Generator* e = make_generator(2, make_conic('e', 2.0, 1.0, 0.0, kPi));
    ASSERT_EQ(generator_to_pcurve_exact(e, 4, &out), 0);
    EXPECT_EQ(out->degree, 4);
    // An ellipse does keep the requested degree. Half a turn at degree 4 takes two spans, so (4 -
    // 1) * 2 + 2 = 8 points.
    EXPECT_EQ(out->npoints, 3 * 2 + 2);
    free_pcurve(&out);
    free_generator(&e);
}

// One degree is shared by all the pieces, so a piece that fits poorly raises it for the whole
// curve. The 1e-14 row shows that a return of 0 does not promise that the tolerance was met; a
// caller who depends on it has to measure the result.
TEST(ApproximateRationalPcurve, DegreeGrowsForAllPiecesUntilWithinTolerance)
{
    struct Case {
        int quarters;
        double tol;
        int min_degree, max_degree;
    } cases[] = {
        {1, 1e-2, 3, 9},
        {2, 1e-6, 4, 9},
        {3, 1e-14, 9, 9}, // nothing matches: still returned at degree 9
    };
    for (const Case& c : cases) {
        GCO_Pcurve* rat = rational_arcs(c.quarters);
        GCO_Pcurve* out = nullptr;
        ASSERT_EQ(approximate_rational_pcurve(rat, c.tol, &out), 0);
        const int d = out->degree;
        EXPECT_GE(d, c.min_degree);
        EXPECT_LE(d, c.max_degree);
        EXPECT_EQ(out->rational, 0);
        EXPECT_EQ(out->npoints, (d - 1) * c.quarters + 2);
        // every inner break d - 1 times, the ends d times
        const int nk = out->npoints + d - 1;
        for (int i = 0; i < d; ++i) {
            EXPECT_DOUBLE_EQ(out->knots[i], 0.0);
            EXPECT_DOUBLE_EQ(out->knots[nk - 1 - i], c.quarters);
        }
        if (c.quarters > 1) {
            for (int i = 0; i < d - 1; ++i) EXPECT_DOUBLE_EQ(out->knots[d + i], 1.0);
        }
        // The row whose tolerance cannot be reached is left out, since its curve is returned with
        // a larger error.
        if (c.tol > 1e-10) {
            EXPECT_LT(circle_deviation(out, 1000), c.tol);
        }
        free_pcurve(&out);
        free_pcurve(&rat);
    }
}

TEST(GeneratorToPcurve, RationalPcurveIsApproximated)
{
    GCO_Generator* g = make_generator(6, rational_arcs(2));
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(generator_to_pcurve(g, 1e-4, &out), 0);
    EXPECT_EQ(out->rational, 0);
    EXPECT_LT(circle_deviation(out, 500), 1e-3);
    free_pcurve(&out);
    free_generator(&g);
}

TEST(CurveEndSetters, StringPcurveAndConic)
{
    const double P[3] = {5, 6, 7};
    GCO_String* s = make_string({{0, 0, 0, 1, 0, 0}, {1, 0, 0, 2, 0, 0, 3, 0, 0}});
    // The last argument picks the end, 0 for the start and 1 for the end, and 2 is refused.
    EXPECT_EQ(set_string_end_point(s, P, 2), -1);
    ASSERT_EQ(set_string_end_point(s, P, 1), 0);
    // The end of a string is the last vertex of its last section, here the third vertex of section
    // 1, at offset 6. The end of section 0 must not move.
    EXPECT_DOUBLE_EQ(s->sections[1].points[6], 5.0);
    EXPECT_DOUBLE_EQ(s->sections[1].points[8], 7.0);
    EXPECT_DOUBLE_EQ(s->sections[0].points[3], 1.0);
    free_string(&s);

    GCO_Pcurve* pc = make_pcurve('n', 1, {0, 0, 0, 1, 0, 0}, {}, {0, 1});
    pc->origin = Vec3{1, 1, 1};
    ASSERT_EQ(build_pcurve_eval_cache(pc), 0);
    ASSERT_NE(pc->eval_cache, nullptr);
    ASSERT_EQ(set_pcurve_end_point(pc, P, 1), 0);
    // The target x of 5 less the origin's 1 is stored as 4, in the second point, which begins at
    // offset 4.
    EXPECT_DOUBLE_EQ(pc->points[4], 4.0);
    EXPECT_DOUBLE_EQ(pc->points[7], 1.0); // the weight stays
    ASSERT_NE(pc->eval_cache, nullptr);
    // Read from the record again after the edit, as the setter may have replaced the cache. A
    // sample takes six doubles, the position first and in absolute coordinates, so the last one
    // must begin with the new end, 5 6 7.
    const Pcurve_Eval_Cache* c = pc->eval_cache;
    const double* last = c->samples + 6 * (c->sample_count - 1);
    EXPECT_DOUBLE_EQ(last[0], 5.0);
    EXPECT_DOUBLE_EQ(last[2], 7.0);
    free_pcurve(&pc);

    GCO_Conic* arc = make_conic('a', 1.0, 1.0, 0.0, kPi / 2);
    // The point (-1,0,0) lies on the unit circle at angle pi, so the radius stays 1 and the sweep
    // grows from a quarter to a half turn.
    const double W[3] = {-1, 0, 0};
    ASSERT_EQ(set_conic_end_point(arc, W, 1), 0);
    EXPECT_NEAR(arc->hmajor, 1.0, 1e-12);
    EXPECT_NEAR(arc->end_angle - arc->start_angle, kPi, 1e-12);
    free_conic(&arc);

    // The point (5,6,7) is off the ellipse, so the call fails and must leave the record as it was,
    // byte for byte. The point accepted afterwards, (2,0,0), is where the ellipse already starts.
    GCO_Conic* ellipse = make_conic('e', 2.0, 1.0, 0.0, kPi);
    const GCO_Conic before = *ellipse;
    EXPECT_EQ(set_conic_end_point(ellipse, P, 0), -1);
    EXPECT_EQ(std::memcmp(&before, ellipse, sizeof before), 0);
    const double start[3] = {2.0, 0.0, 0.0};
    EXPECT_EQ(set_conic_end_point(ellipse, start, 0), 0);
    free_conic(&ellipse);
}

TEST(CurveEntityEdits, DispatchToTheKindRoutines)
{
    Model m(4);
    m.put(1, 2, make_conic('a', 1.0, 1.0, 0.0, kPi / 2));
    m.put(2, 6, make_pcurve('n', 1, {0, 0, 0, 1, 0, 0}, {}, {0, 1}));
    m.put(3, 1, calloc(1, sizeof(GCO_Point)));
    // a quarter turn about z, then an offset
    Transform4x3 t{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 2}}};
    ASSERT_EQ(rotate_curve(t, &m.slots[1]), 0);
    const GCO_Conic* c = static_cast<GCO_Conic*>(m.slots[1].entity);
    // The rows of t are the images of the axes, while orient holds its axes in columns. The x axis
    // turns into (0,1,0), which therefore appears down the first column.
    EXPECT_NEAR(c->orient.m[0][0], 0.0, 1e-15);
    EXPECT_NEAR(c->orient.m[1][0], 1.0, 1e-15);
    double ends[6];
    ASSERT_EQ(curve_end_points(m.data(), 1, ends), 0);
    // The arc ran from (1,0,0) to (0,1,0). Turned and lifted by 2 it runs from (0,1,2) to
    // (-1,0,2).
    EXPECT_NEAR(ends[0], 0.0, 1e-12);
    EXPECT_NEAR(ends[1], 1.0, 1e-12);
    EXPECT_NEAR(ends[2], 2.0, 1e-12);
    EXPECT_NEAR(ends[3], -1.0, 1e-12);

    GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(m.slots[2].entity);
    ASSERT_EQ(build_pcurve_eval_cache(pc), 0);
    pc->origin = Vec3{1, 0, 0};
    ASSERT_EQ(rotate_curve(t, &m.slots[2]), 0);
    // The cached samples describe the curve before the turn, so the cache is dropped, unlike the
    // end setter, which leaves one in place.
    EXPECT_EQ(pc->eval_cache, nullptr);
    // The offset goes into the points and not the origin, or it would count twice. The end was
    // (1,0,0) + (1,0,0) = (2,0,0); now it is (0,1,0) + (0,1,2) = (0,2,2), exactly the transformed
    // point.
    EXPECT_DOUBLE_EQ(pc->origin.y, 1.0); // rotated but not moved
    EXPECT_DOUBLE_EQ(pc->origin.z, 0.0);
    EXPECT_DOUBLE_EQ(pc->points[4], 0.0);
    EXPECT_DOUBLE_EQ(pc->points[5], 1.0);
    EXPECT_DOUBLE_EQ(pc->points[6], 2.0);
    EXPECT_EQ(rotate_curve(t, &m.slots[3]), -1);

    const double P[3] = {9, 9, 9};
    EXPECT_EQ(set_curve_end_point(m.data(), 2, P, 0), 0);
    EXPECT_DOUBLE_EQ(pc->points[0], 9.0);
    EXPECT_EQ(set_curve_end_point(m.data(), 3, P, 0), -1);
    EXPECT_EQ(split_curve_in_two(m.data(), 3, 0), -1);
}

TEST(CurveEntityEdits, SplitStringInTwo)
{
    // Slot 2 is left empty to receive the second half. Slot 1 keeps the first, so the line from 0
    // to 4 is cut at its middle, x = 2.
    Model m(3);
    m.put(1, 3, make_string({{0, 0, 0, 4, 0, 0}}));
    // the target slot must be empty
    ASSERT_EQ(split_curve_in_two(m.data(), 1, 2), 0);
    double a[6], b[6];
    ASSERT_EQ(curve_end_points(m.data(), 1, a), 0);
    ASSERT_EQ(curve_end_points(m.data(), 2, b), 0);
    EXPECT_DOUBLE_EQ(a[3], 2.0);
    EXPECT_DOUBLE_EQ(b[0], 2.0);
    EXPECT_DOUBLE_EQ(b[3], 4.0);
}

// The ends of a composite are the start of its first member and the end of its last, each swapped
// when that member's direction is -1. Slot 3 ends with curve 2 reversed, at that curve's start
// (5,5,0). Slot 4 begins with the same curve reversed, at its end (1,0,0).
TEST(CompCrvEndPoints, MembersUsedReversedSwapTheirEnds)
{
    Model m(6);
    m.put(1, 3, make_string({{0, 0, 0, 1, 0, 0}}));
    m.put(2, 3, make_string({{5, 5, 0, 1, 0, 0}}));
    m.put(3, 44, make_comp_crv({1, 2}, {1, -1}));
    m.put(4, 44, make_comp_crv({2, 1}, {-1, 1}));
    m.put(5, 44, make_comp_crv({5}, {1})); // refers to itself
    double e[6];
    ASSERT_EQ(curve_end_points(m.data(), 3, e), 0);
    const double x3[6] = {0, 0, 0, 5, 5, 0};
    for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(e[k], x3[k]);
    ASSERT_EQ(comp_crv_end_points(m.data(), 4, e), 0);
    const double x4[6] = {1, 0, 0, 1, 0, 0};
    for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(e[k], x4[k]);
    // A composite that lists itself must fail rather than recurse without end.
    EXPECT_EQ(curve_end_points(m.data(), 5, e), -1);
    static_cast<GCO_Comp_crv*>(m.slots[3].entity)->ncurves = 0;
    EXPECT_EQ(comp_crv_end_points(m.data(), 3, e), -1);
}

TEST(CurveIntersections, NoCrossingIsNotReportedAsSuccess)
{
    // the line passes just outside the unit circle: the alternating steps
    // never settle, and 25 rounds without convergence must give -1
    GCO_Conic* c = make_conic('a', 1.0, 1.0, 0.0, 2 * kPi);
    GCO_Pcurve* line = nullptr;
    // The line rises 0.3 per unit and crosses x = 0 at 1.05, so its distance from the centre is
    // 1.05 / sqrt(1.09) = 1.0057, a gap of under 0.006.
    ASSERT_EQ(line_pcurve_from_points(-2, 1.05 - 0.6, 0, 2, 1.05 + 0.6, 0, &line), 0);
    // The starting guess lies on the circle and close to the line, so the failure comes from the
    // missing crossing and not from a distant start.
    double X[3] = {0.0, 1.0, 0}, t = 0.0;
    EXPECT_EQ(intersect_curve_with_conic(line, 6, c, X, 1e-9, &t), -1);
    free_pcurve(&line);
    free_conic(&c);
}
