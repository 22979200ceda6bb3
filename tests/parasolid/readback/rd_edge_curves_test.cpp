// Edge curves read back: the kernel's approximation of an edge, the fall-backs to the fins'
// sp-curves and to the edge's own curve, intersection curves rebuilt from points, the cubic
// polyline fit and the trim to the vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "parasolid/readback/rd_edge_curves.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "tests/parasolid/readback/readback_fixture.h"
#include "tests/support/kernel/kernel_calls.h"

using namespace kernel_calls;

namespace {

// Runs rd_edge_curve_ps on edges of small kernel bodies and checks the record it leaves in slots,
// with next as the first free slot. The fixtures build the edge, several tests then make a named
// kernel call fail so that a fall-back has to deliver the curve, and ends_of evaluates the result
// at both ends. A successful read moves next on by one; the failing reads tested here leave it
// where it was. Kernel lengths are a thousandth of the stored ones, so 0.001 comes back as 1. The
// polyline fit and the trim to the vertices are called directly, without a kernel edge.
class Edge_Curves : public Readback_Test {
protected:
    // The one edge of a wire body of the curve.
    int wire_edge(int curve)
    {
        int body = 0, ifail = 0, noptions = 0, options = 0;
        CRBYGE(&curve, &noptions, &options, nullptr, &body, &ifail);
        EXPECT_EQ(ifail, 0);
        return only(body, KI_class_edge);
    }
    // Takes the first entity of class cls connected to the given one. The check asks for at least
    // one, so a caller must pass an entity whose first match is the one wanted. Positions in a
    // kernel list count from 1, which is why first serves as both position and count.
    int only(int entity, int cls)
    {
        int list = 0, n = 0, ifail = 0, tag = 0, first = 1;
        IDCOEN(&entity, &cls, &list, &n, &ifail);
        EXPECT_GE(n, 1);
        GTTGLI(&list, &first, &first, &tag, &ifail);
        return tag;
    }
    // Poles are flat x, y, z triples without weights, so the count is a third of the array. The
    // knots must come with their full multiplicity, count + order values: 4 poles of order 2 need
    // 6.
    int bcurve(int order, const std::vector<double>& poles, const std::vector<double>& knots)
    {
        const int dimension = 3, count = static_cast<int>(poles.size() / 3), nprops = 0;
        int curve = 0, ifail = 0;
        CRBSPC(&dimension, &order, &count, poles.data(), knots.data(), &nprops, nullptr, &curve,
               &ifail);
        EXPECT_EQ(ifail, 0);
        return curve;
    }
    // Start in elements 0 to 2, end in 3 to 5. The flag 1 makes t a fraction of the curve's range,
    // so 0 and 1 are the ends whatever the knots are.
    std::vector<double> ends_of(int id)
    {
        double e[6];
        const double t[2] = {0, 1};
        EXPECT_EQ(eval_curve_pts(slots, id, 2, t, 1, e), 0);
        return {e, e + 6};
    }
};

TEST_F(Edge_Curves, ApproximationKnotsAreDividedByTheirRange)
{
    // The knots run from 2 to 6, a range of 4. Division gives 2/4 = 0.5, 4/4 = 1, 5/4 = 1.25 and
    // 6/4 = 1.5; the start is not shifted to 0.
    const int curve =
        bcurve(2, {0, 0, 0, 0.001, 0, 0, 0.002, 0.001, 0, 0.003, 0.001, 0}, {2, 2, 4, 5, 6, 6});
    const int edge = wire_edge(curve);
    ASSERT_EQ(rd_edge_curve_ps(edge, slots, &next, 0), 0);
    ASSERT_EQ(next, 1);
    const GCO_Pcurve* pc = rec<GCO_Pcurve>(0);
    // Four knots are stored for the kernel's six: the repeated first and last ones are left out,
    // so a record holds npoints + degree - 1 knots, here 4 + 1 - 1.
    expect_near({pc->knots, pc->knots + 4}, {0.5, 1.0, 1.25, 1.5});
    EXPECT_EQ(slots[0].header->usage, 'g');
    EXPECT_EQ(slots[0].he_id, 0);
    expect_near(ends_of(0), {0, 0, 0, 3, 1, 0}, 1e-9);
}

TEST_F(Edge_Curves, MoreThan32760ControlPointsAreRefused)
{
    // One more than the largest count accepted. The loop and the two outer knots give 32761 + 2
    // knots, as order 2 requires.
    const int count = 32761;
    std::vector<double> poles, knots = {0};
    for (int i = 0; i < count; ++i) {
        // The alternating y keeps neighbouring spans out of line with each other, so the curve is
        // a genuine zigzag and not a straight line with spare poles.
        poles.insert(poles.end(), {i * 1e-4, (i % 2) * 1e-4, 0});
        knots.push_back(i);
    }
    knots.push_back(count - 1);
    const int edge = wire_edge(bcurve(2, poles, knots));
    std::string log;
    log = log_of([&] { EXPECT_EQ(rd_edge_curve_ps(edge, slots, &next, 0), -1); });
    EXPECT_TRUE(has(log, "Error reading edge curve id " + std::to_string(ps_identifier_of(edge)) +
                             " - 32761 control points"))
        << log;
    EXPECT_EQ(next, 0);
}

TEST_F(Edge_Curves, VerticesCloserThan5e6MakeAStraightPcurveWithoutALogLine)
{
    // Diagnostics are on so that the missing "entity  gco id" line means something: the other
    // diagnostic line, checked last, shows that logging did work.
    read_diags = 1;
    // The points are 4e-6 apart in kernel units, just under the 5e-6 limit. In stored units the
    // ends are 3 and 3.004, and they must stay distinct in the straight curve.
    const double a[3] = {0.001, 0.002, 0.003}, b[3] = {0.001, 0.002, 0.003 + 4e-6};
    const int edge = wire_edge(segment(a, b));
    ASSERT_EQ(kernel_inject_faults("OUBSED=ifail:993@1"), 0);
    std::string log = log_of([&] { ASSERT_EQ(rd_edge_curve_ps(edge, slots, &next, 0), 0); });
    ASSERT_EQ(next, 1);
    const GCO_Pcurve* pc = rec<GCO_Pcurve>(0);
    EXPECT_EQ(pc->degree, 1);
    EXPECT_EQ(pc->npoints, 2);
    expect_near(ends_of(0), {1, 2, 3, 1, 2, 3.004}, 1e-9);
    EXPECT_FALSE(has(log, "entity  gco id")) << log;
    EXPECT_TRUE(has(log, "rd_create_curve_ps id")) << log;
}

TEST_F(Edge_Curves, AnEdgesOwnCurveIsTrimmedToItsVerticesWhenTheApproximationFails)
{
    const double a[3] = {0, 0, 0}, b[3] = {0.01, 0, 0};
    const int edge = wire_edge(segment(a, b));
    // Failing the first OUBSED call takes away the kernel's approximation, which leaves the edge's
    // own line as the source. That line is unbounded by itself, so the ends at 0 and 10 can come
    // only from the trim to the vertices.
    ASSERT_EQ(kernel_inject_faults("OUBSED=ifail:993@1"), 0);
    ASSERT_EQ(rd_edge_curve_ps(edge, slots, &next, 0), 0);
    ASSERT_EQ(next, 1);
    EXPECT_EQ(type_of(0), GCO_PCURVE) << "a trimmed line is read as a B-curve";
    expect_near(ends_of(0), {0, 0, 0, 10, 0, 0}, 1e-7);
}

// The line x = 0, y = 0.5 where a plane meets a cylinder, cut to the model space: an open
// intersection curve with two vertices.
class Intersection_Edges : public Edge_Curves {
protected:
    int edge = 0;
    double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
    void SetUp() override
    {
        Edge_Curves::SetUp();
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
        const double radius = 0.5;
        int cylinder = 0, ncurves = 0, curves = 0, ifail = 0;
        CRCYSU(o, z, &radius, &cylinder, &ifail);
        // The plane x = 0 contains the cylinder's axis and cuts it in two lines parallel to z, at
        // y = 0.5 and y = -0.5. Hence two curves are expected, of which the first in the list is
        // used.
        const int flat = plane(o, x);
        INSUSU(&flat, &cylinder, &ncurves, &curves, &ifail);
        ASSERT_EQ(ifail, 0);
        ASSERT_EQ(ncurves, 2);
        int curve = 0, first = 1;
        GTTGLI(&curves, &first, &first, &curve, &ifail);
        edge = wire_edge(curve);
        double params[2], ends[6];
        int sense = 0, type = 0, own = 0;
        // The tests compare with the ends the kernel reports for the edge, start first, so they
        // don't depend on which way the intersection curve runs. The type check makes sure that
        // the edge really carries an intersection curve; another type would take a different path
        // through the reader.
        OUGEEF(&edge, &own, &type, params, ends, &sense, &ifail);
        ASSERT_EQ(type, KI_curve_intersection);
        std::copy(ends, ends + 3, start);
        std::copy(ends + 3, ends + 6, end);
    }
};

TEST_F(Intersection_Edges, AreFittedFromPointsAlongThemBetweenTheVertices)
{
    // The returned text is dropped here. The assertions look at the journal fetched after the
    // read, where the first OUCOCU call has to be the one made for this edge.
    journal();
    ASSERT_EQ(rd_edge_curve_ps(edge, slots, &next, 0), 0);
    ASSERT_EQ(next, 1);
    const std::vector<double> e = ends_of(0);
    expect_near(e,
                {start[0] * 1000, start[1] * 1000, start[2] * 1000, end[0] * 1000, end[1] * 1000,
                 end[2] * 1000},
                1e-6);
    const std::vector<std::string> calls = calls_of(journal(), "OUCOCU");
    ASSERT_FALSE(calls.empty());
    // One pass over a length of 1000: steps of 10, tolerance the double below 1e-5.
    expect_near(input_of(calls[0], "length"), {10.0}, 1e-9);
    EXPECT_LT(input_of(calls[0], "tolerance")[0], 1e-5);
}

TEST_F(Intersection_Edges, Answer961IsSampledBackwardsAndTheFitReversed)
{
    // Just the first OUCOCU call answers 961, so the second attempt can succeed. It has to ask for
    // the same stretch with start and end exchanged.
    ASSERT_EQ(kernel_inject_faults("OUCOCU=ifail:961@1"), 0);
    journal();
    ASSERT_EQ(rd_edge_curve_ps(edge, slots, &next, 0), 0);
    const std::vector<std::string> calls = calls_of(journal(), "OUCOCU");
    ASSERT_GE(calls.size(), 2u);
    expect_near(input_of(calls[1], "start"), {end[0], end[1], end[2]}, 1e-9);
    expect_near(input_of(calls[1], "end"), {start[0], start[1], start[2]}, 1e-9);
    // Reversed after the fit: it runs from the first vertex to the second again.
    const std::vector<double> e = ends_of(0);
    // The line runs along z, so x and y are equal at both ends and z alone tells the direction.
    // Without the reversal after the fit these two values would be exchanged.
    EXPECT_NEAR(e[2], start[2] * 1000, 1e-6);
    EXPECT_NEAR(e[5], end[2] * 1000, 1e-6);
}

TEST_F(Intersection_Edges, TooFewPointsFailTheEdge)
{
    // The + makes the fault hold from the first call onwards, so a repeated attempt fails as well
    // and no points are ever collected.
    ASSERT_EQ(kernel_inject_faults("OUCOCU=ifail:26@1+"), 0);
    std::string log = log_of([&] { EXPECT_EQ(rd_edge_curve_ps(edge, slots, &next, 0), -1); });
    EXPECT_TRUE(has(log, "Error 26 in read for curve points for edge id")) << log;
    EXPECT_EQ(next, 0);
}

// A sheet of one square face whose edges carry no curve, only their fins' sp-curves on the
// plane z = 0.
class Fin_Edges : public Edge_Curves {
protected:
    // Filled by SetUp: the plane, the face made on it and the face's edges in the order the kernel
    // lists them. That order need not follow the corners in c, so a test should ask the kernel for
    // the ends of edges[0] and not assume a side of the square.
    int surface = 0, face = 0;
    std::vector<int> edges;
    void SetUp() override
    {
        Edge_Curves::SetUp();
        const double o[3] = {0, 0, 0}, up[3] = {0, 0, 1};
        surface = plane(o, up);
        const double c[4][3] = {{0, 0, 0}, {0.002, 0, 0}, {0.002, 0.001, 0}, {0, 0.001, 0}};
        std::vector<int> curves;
        // Each side becomes an sp-curve on the plane within tol, from corner i to corner (i + 1) %
        // 4. The last side, from corner 3 back to corner 0, closes the loop.
        for (int i = 0; i < 4; ++i) {
            int n = 0, list = 0, ifail = 0, flag = 1, seg = segment(c[i], c[(i + 1) % 4]);
            const double tol = 1e-6;
            CRSPTC(&surface, &seg, &tol, &flag, &n, &list, &ifail);
            ASSERT_EQ(ifail, 0);
            int tag = 0, first = 1;
            GTTGLI(&list, &first, &first, &tag, &ifail);
            curves.push_back(tag);
        }
        // CRTSFA takes a list of loops, each itself a list of curves, so the one loop is wrapped
        // in a second list.
        const int loops = tag_list({tag_list(curves)});
        int body = 0, state = 0, ifail = 0;
        const int flag = 1, check = 1, option = KI_crtsfa_repair;
        const double etol = 1e-7;
        CRTSFA(&surface, &flag, &loops, &etol, &etol, &check, &option, &body, &face, &state,
               &ifail);
        ASSERT_EQ(ifail, 0);
        int list = 0, n = 0;
        const int cls = KI_class_edge;
        IDCOEN(&face, &cls, &list, &n, &ifail);
        // The vector must have its full size before GTTGLI writes n tags straight into its
        // storage.
        edges.resize(n);
        int first = 1;
        GTTGLI(&list, &first, &n, edges.data(), &ifail);
    }
    // The plane z = 0 in the kernel's parametrisation, with the surface's identifier.
    void add_plane_slot(int id)
    {
        const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        GCO_Plane* p = create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, org, u, v);
        ASSERT_EQ(place_readback_slot(slots, id, GCO_PLANE, p, 'g', ps_identifier_of(surface)), 0);
    }
};

TEST_F(Fin_Edges, AnEdgeWithoutCurveTakesItsFinsSpcurveOnTheSurfaceRead)
{
    add_plane_slot(0);
    // Slot 0 holds the plane, so the edge's curve has to go into slot 1 and next has to end at 2.
    next = 1;
    ASSERT_EQ(kernel_inject_faults("OUBSED=ifail:914@1"), 0);
    ASSERT_EQ(rd_edge_curve_ps(edges[0], slots, &next, 0), 0);
    ASSERT_EQ(next, 2);
    ASSERT_EQ(type_of(1), GCO_PCURVE);
    // The sp-curve's (u, v) on the plane, as the ZID plane maps them.
    double params[2], ends[6];
    int own = 0, type = 0, sense = 0, ifail = 0;
    OUGEEF(&edges[0], &own, &type, params, ends, &sense, &ifail);
    const std::vector<double> e = ends_of(1);
    // No factor of 1000 here: the curve lies in the plane's (u, v), which keeps kernel units. With
    // the origin at zero and u, v along x, y, a corner at x = 0.002 has u = 0.002.
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(e[i], ends[i], 1e-9);
        EXPECT_NEAR(e[3 + i], ends[3 + i], 1e-9);
    }
}

TEST_F(Fin_Edges, WithoutTheSurfaceTheSlotIsGivenBackAndTheEdgeFails)
{
    // No plane slot is added this time, so there is no surface record for the sp-curve to refer
    // to. A curve slot taken along the way must be empty again afterwards, or the next read would
    // find it occupied.
    ASSERT_EQ(kernel_inject_faults("OUBSED=ifail:914@1"), 0);
    std::string log = log_of([&] { EXPECT_EQ(rd_edge_curve_ps(edges[0], slots, &next, 0), -1); });
    EXPECT_TRUE(has(log, "Error in definition of geometry curve for SP curve id")) << log;
    EXPECT_EQ(next, 0);
    EXPECT_EQ(slots[0].header, nullptr);
}

TEST(Polyline_Fit, ThreePointsOnALineGiveTheC1CubicWithDoubledKnots)
{
    const double q[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(fit_polyline_cubic_pcurve(q, 3, 0.1, &pc), 0);
    ASSERT_EQ(pc->degree, 3);
    ASSERT_EQ(pc->npoints, 6);
    // Chord lengths give the knots 0, 1, 2. The first cubic piece has the poles 0, 1/6, 2/3, 1 and
    // the second 1, 4/3, 11/6, 2. The shared pole 1 is the midpoint of 2/3 and 4/3, so the double
    // knot makes it implicit and six poles remain.
    const double want[6] = {0, 1.0 / 6, 2.0 / 3, 4.0 / 3, 11.0 / 6, 2};
    for (int i = 0; i < 6; ++i) {
        // Points are stored as x, y, z, weight relative to the origin, so the origin has to be
        // added before comparing.
        EXPECT_NEAR(pc->points[4 * i] + pc->origin.x, want[i], 1e-12) << i;
        EXPECT_DOUBLE_EQ(pc->points[4 * i + 3], 1.0);
    }
    expect_near({pc->knots, pc->knots + 8}, {0, 0, 0, 1, 1, 2, 2, 2});
    free_pcurve(&pc);
}

TEST(Polyline_Fit, PointsThatNeverLeaveTheEndsGiveNoCurve)
{
    struct Case {
        std::vector<double> points;
        double tol;
    } cases[] = {
        {{0, 0, 0, 1, 0, 0}, 0.1},                         // two points
        {{0, 0, 0, 0.05, 0, 0, 0.02, 0, 0, 3, 0, 0}, 0.1}, // interior within e of the first
        {{0, 0, 0, 2.95, 0, 0, 2.98, 0, 0, 3, 0, 0}, 0.1}, // ... of the last
    };
    // In the second and third case the interior points are dropped for lying too near an end,
    // which leaves two points, as in the first case. The output must stay null, so there is
    // nothing to free.
    for (const Case& c : cases) {
        GCO_Pcurve* pc = nullptr;
        EXPECT_EQ(fit_polyline_cubic_pcurve(c.points.data(), static_cast<int>(c.points.size() / 3),
                                            c.tol, &pc),
                  -1);
        EXPECT_EQ(pc, nullptr);
    }
}

TEST(Polyline_Fit, PointsCloserThanTheToleranceAreSkippedAndTheCurvePassesTheKeptOnes)
{
    // A right angle with a crowded run on its first leg.
    const double q[] = {0, 0, 0, 1, 0, 0, 1.01, 0, 0, 1.02, 0, 0, 2, 0, 0, 2, 1, 0, 2, 2, 0};
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(fit_polyline_cubic_pcurve(q, 7, 0.1, &pc), 0);
    // Kept: the first, (1,0,0), (2,0,0), (2,1,0), the last: 5 points, 10 control points.
    EXPECT_EQ(pc->npoints, 10);
    double at[6];
    // The kept points are 1 apart, so their parameters are 0, 1, 2, 3, 4. Flag 0 in the next call
    // takes these knot values as they are, where ends_of passes fractions.
    const double knots[2] = {1.0, 3.0}; // chord lengths of (1,0,0) and (2,1,0)
    ASSERT_EQ(eval_pcurve_pts(pc, 2, knots, 0, at), 0);
    expect_near({at, at + 6}, {1, 0, 0, 2, 1, 0}, 1e-12);
    free_pcurve(&pc);
}

TEST_F(Edge_Curves, AnArcWhoseSecondVertexProjectsLowerRunsOnPastTwoPi)
{
    Mat3 identity{};
    for (int i = 0; i < 3; ++i) identity.m[i][i] = 1;
    const double vertex[3] = {0, 0, 0};
    GCO_Conic* arc = create_conic(GCO_CONIC_ARC, vertex, 10.0, 0.0, 2 * PI, &identity.m[0][0]);
    ASSERT_EQ(place_readback_slot(slots, 0, GCO_CONIC, arc, 'g', 0), 0);
    const double pts[6] = {0, -10, 0, 0, 10, 0}; // at 3 pi / 2, then at pi / 2
    // The vertices project to 3 pi / 2 and pi / 2. As the end may not lie below the start, it
    // becomes 5 pi / 2, and both are then lowered by 2 pi to give -pi / 2 and pi / 2. Merely
    // exchanging the angles would keep the other half of the circle.
    ASSERT_EQ(trim_edge_curve_to_vertices(slots, 0, pts, 7), 0);
    EXPECT_NEAR(rec<GCO_Conic>(0)->start_angle, -PI / 2, 1e-9);
    EXPECT_NEAR(rec<GCO_Conic>(0)->end_angle, PI / 2, 1e-9);
    expect_near(ends_of(0), {0, -10, 0, 0, 10, 0}, 1e-9);

    // Any other curve is trimmed the other way round and reversed.
    const double line[6] = {0, 0, 0, 10, 0, 0};
    GCO_String* s = create_string(GCO_STRING_SEGMENT_ARRAY, line, GCO_STRING_END);
    ASSERT_EQ(place_readback_slot(slots, 1, GCO_STRING, s, 'g', 0), 0);
    // The vertices lie at 8 and 2 on a line from 0 to 10. The piece from 2 to 8 is kept and turned
    // round, so it starts at 8.
    const double back[6] = {8, 0, 0, 2, 0, 0};
    ASSERT_EQ(trim_edge_curve_to_vertices(slots, 1, back, 7), 0);
    expect_near(ends_of(1), {8, 0, 0, 2, 0, 0}, 1e-9);
}

} // namespace
