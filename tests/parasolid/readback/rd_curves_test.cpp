// Read_Curves, vertices and points read back from kernel geometry: each kind natively, B-curve data
// unwrapped and clamped, shared vertices, the trace line.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "parasolid/readback/rd_curves.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "tests/parasolid/readback/readback_fixture.h"
#include "tests/support/kernel/kernel_calls.h"

using namespace kernel_calls;

namespace {

using Read_Curves = Readback_Test;

TEST_F(Read_Curves, ALineOfFiveHundredthsIsAStringFiftyLong)
{
    const double a[3] = {0.1, 0.2, 0.3}, b[3] = {0.1, 0.2, 0.35};
    const int curve = segment(a, b); // parameter range [0, 0.05]
    const double direction[3] = {0, 0, 1};
    // The ends come from the curve's parameter range and not from the point and direction alone:
    // 0.3 + 0.05 = 0.35 along z. Kernel metres become millimetres, so the end lies at 350.
    ASSERT_EQ(rd_line(curve, a, direction, slots, &next), 0);
    ASSERT_EQ(next, 1);
    ASSERT_EQ(type_of(0), GCO_STRING);
    const GCO_String* s = rec<GCO_String>(0);
    ASSERT_EQ(s->nsections, 1);
    ASSERT_EQ(s->sections[0].npts, 2);
    // Two points of three coordinates each, hence the six values.
    expect_near({s->sections[0].points, s->sections[0].points + 6}, {100, 200, 300, 100, 200, 350},
                1e-9);
    EXPECT_EQ(slots[0].header->usage, 'n');
}

TEST_F(Read_Curves, ACircleIsAnArcInItsOwnFrameOverTheKernelRange)
{
    const double centre[3] = {0.01, 0.02, 0.03}, normal[3] = {0, 0, 1};
    const double radius = 0.005;
    int curve = 0, ifail = 0;
    CRCICU(centre, normal, &radius, &curve, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(rd_curve(curve, slots, &next), 0);
    ASSERT_EQ(type_of(0), GCO_CONIC);
    const GCO_Conic* c = rec<GCO_Conic>(0);
    EXPECT_EQ(c->type, 'a');
    EXPECT_NEAR(c->hmajor, 5.0, 1e-12);
    EXPECT_NEAR(c->start_angle, 0.0, 1e-12);
    EXPECT_NEAR(c->end_angle, 2 * PI, 1e-9);
    // The centre (10, 20, 30) seen in the frame, and back in the model through orient.
    double world[3];
    // The record holds the centre in the conic's own frame. The columns of orient are the frame's
    // axes, so multiplying the matrix by the stored centre brings it back to model space.
    for (int i = 0; i < 3; ++i)
        world[i] = c->orient.m[i][0] * c->vertex.x + c->orient.m[i][1] * c->vertex.y +
                   c->orient.m[i][2] * c->vertex.z;
    expect_near({world, world + 3}, {10, 20, 30}, 1e-9);
    EXPECT_NEAR(c->orient.m[2][2], 1.0, 1e-12) << "the normal is the third column";
    // The point at parameter 0 is where the kernel's circle starts.
    double p[3];
    const double t = 0;
    ASSERT_EQ(eval_curve_pts(slots, 0, 1, &t, 1, p), 0);
    double k[3];
    const int nd = 0;
    // With nd = 0 the kernel returns the position without derivatives. Parameter 0 is the start of
    // the range on both sides, so the two points can be compared directly.
    ENPOPC(&curve, &t, &nd, k, &ifail);
    expect_near({p, p + 3}, {k[0] * 1000, k[1] * 1000, k[2] * 1000}, 1e-9);
}

TEST_F(Read_Curves, AnEllipseKeepsItsRadiiScaledAndItsAxes)
{
    const double centre[3] = {0, 0, 0}, normal[3] = {0, 0, 1}, axis[3] = {0, 1, 0};
    const double major = 0.004, minor = 0.002;
    int curve = 0, ifail = 0;
    CRELCU(centre, normal, &major, axis, &minor, &curve, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(rd_curve(curve, slots, &next), 0);
    const GCO_Conic* c = rec<GCO_Conic>(0);
    EXPECT_EQ(c->type, 'e');
    EXPECT_NEAR(c->hmajor, 4.0, 1e-12);
    EXPECT_NEAR(c->hminor, 2.0, 1e-12);
    // The major axis is given along y, so the first column must be (0, 1, 0). A frame built from
    // the normal alone could pass the radius checks and still be turned by a quarter.
    EXPECT_NEAR(c->orient.m[1][0], 1.0, 1e-12) << "x axis along the major axis";
}

TEST_F(Read_Curves, ABcurveKeepsItsPolesKnotsAndIdentifier)
{
    // A quadratic of four poles with knots 0 0 0 1 2 2 2.
    const double poles[12] = {0, 0, 0, 0.001, 0.002, 0, 0.003, 0.002, 0, 0.004, 0, 0.001};
    const double knots[7] = {0, 0, 0, 1, 2, 2, 2};
    const int dimension = 3, order = 3, count = 4, nprops = 0;
    int curve = 0, ifail = 0;
    CRBSPC(&dimension, &order, &count, poles, knots, &nprops, nullptr, &curve, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(rd_curve(curve, slots, &next), 0);
    ASSERT_EQ(type_of(0), GCO_PCURVE);
    const GCO_Pcurve* pc = rec<GCO_Pcurve>(0);
    EXPECT_EQ(pc->degree, 2);
    EXPECT_EQ(pc->npoints, 4);
    // The kernel has 4 poles + order 3 = 7 knots, and the record keeps 5: the outermost knot at
    // either end is dropped, which leaves the end value repeated as often as the degree.
    expect_near({pc->knots, pc->knots + 5}, {0, 0, 1, 2, 2});
    EXPECT_EQ(slots[0].he_id, ps_identifier_of(curve));
    double ends[6];
    // Parameters 0 and 1 stand for the start and end of the curve, although its knots run from 0
    // to 2.
    const double t[2] = {0, 1};
    ASSERT_EQ(eval_curve_pts(slots, 0, 2, t, 1, ends), 0);
    expect_near({ends, ends + 6}, {0, 0, 0, 4, 0, 1}, 1e-9);
}

TEST_F(Read_Curves, PeriodicDataOfEightPolesGivesElevenClampedToOnePeriod)
{
    Ps_Bcurve_Data d;
    d.dimension = 3, d.order = 4, d.count = 8, d.periodic = true;
    for (int i = 0; i < 8; ++i) {
        const double a = 2 * PI * i / 8;
        d.vertices.insert(d.vertices.end(), {0.01 * std::cos(a), 0.01 * std::sin(a), 0});
    }
    // Nine knots bound the eight spans of one period, so the period is 8.
    for (int i = 0; i <= 8; ++i) d.knots.push_back(i);
    unwrap_periodic_bcurve(&d);
    // Unwrapping appends degree = 3 poles, 8 + 3 = 11, and needs 11 + order 4 = 15 knots, from -3
    // to 11. The added knots are existing ones shifted by the period: 5 - 8 = -3 and 3 + 8 = 11.
    ASSERT_EQ(d.count, 11);
    ASSERT_EQ(d.knots.size(), 15u);
    expect_near({d.knots.begin(), d.knots.begin() + 4}, {-3, -2, -1, 0});
    expect_near({d.knots.end() - 4, d.knots.end()}, {8, 9, 10, 11});
    // The last nine numbers are three poles of three coordinates and must repeat the first three
    // poles, so that the curve runs on smoothly over the join.
    expect_near({d.vertices.end() - 9, d.vertices.end()},
                {d.vertices[0], d.vertices[1], d.vertices[2], d.vertices[3], d.vertices[4],
                 d.vertices[5], d.vertices[6], d.vertices[7], d.vertices[8]});
    GCO_Pcurve* pc = bcurve_data_to_pcurve(d);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->npoints, 11);
    EXPECT_EQ(pc->closed, 0);
    // The record is an open curve trimmed to the one period from 0 to 8; the knots outside that
    // range serve only as support for its end spans.
    EXPECT_EQ(pc->trim, 1);
    EXPECT_DOUBLE_EQ(pc->extents[0], 0.0);
    EXPECT_DOUBLE_EQ(pc->extents[1], 8.0);
    // The converted curve was never put in a slot, so the test owns it and has to free it.
    free_pcurve(&pc);
}

TEST_F(Read_Curves, AVertexMetByTwelveEdgesListsThemAll)
{
    const int p = point(0.001, 0.002, 0.003);
    int body = 0, ifail = 0, noptions = 0, options = 0;
    CRBYGE(&p, &noptions, &options, nullptr, &body, &ifail);
    ASSERT_EQ(ifail, 0);
    int vlist = 0, n = 0;
    const int cls = KI_class_vertex;
    IDCOEN(&body, &cls, &vlist, &n, &ifail);
    ASSERT_EQ(n, 1);
    // List positions count from one, and n is the single vertex confirmed above.
    int vertex = 0, first = 1;
    GTTGLI(&vlist, &first, &n, &vertex, &ifail);
    int vid = -1;
    for (int e = 0; e < 12; ++e) {
        double at[3] = {0, 0, 0};
        // The first call makes the vertex in slot 0; the other eleven find it there and append
        // their edge, 40 to 51, without moving next. The position is handed back on a repeat as
        // well, which is why it is cleared before the call.
        ASSERT_EQ(rd_vert_ps(vertex, 40 + e, slots, &next, 0, at, &vid), 0);
        expect_near({at, at + 3}, {1, 2, 3}, 1e-9);
    }
    EXPECT_EQ(next, 1) << "one vertex slot, shared";
    const GCO_Vertex* v = rec<GCO_Vertex>(vid);
    ASSERT_EQ(v->ncurves, 12);
    for (int e = 0; e < 12; ++e) EXPECT_EQ(v->edgelist[e], 40 + e);
    EXPECT_EQ(v->solid, -1);
    // Sharing starts at the body's first slot: from slot 1 on a new vertex is made.
    double at[3] = {0, 0, 0};
    // The argument 1 is the slot where the search begins. The vertex in slot 0 lies before it and
    // is not considered, so the same kernel vertex gets a second record.
    ASSERT_EQ(rd_vert_ps(vertex, 99, slots, &next, 1, at, &vid), 0);
    EXPECT_EQ(vid, 1);
    EXPECT_EQ(rec<GCO_Vertex>(1)->ncurves, 1);
}

TEST_F(Read_Curves, APointIsScaledAndLogged)
{
    read_diags = 1;
    const int p = point(0.5, -0.25, 0.125);
    std::string log = log_of([&] { ASSERT_EQ(rd_point(p, slots, &next), 0); });
    const GCO_Point* r = rec<GCO_Point>(0);
    EXPECT_DOUBLE_EQ(r->x, 500);
    EXPECT_DOUBLE_EQ(r->y, -250);
    EXPECT_DOUBLE_EQ(r->z, 125);
    EXPECT_TRUE(has(log, "point entity  gco id 0")) << log;
    EXPECT_TRUE(has(log, "rd_point end")) << log;
}

TEST_F(Read_Curves, TheTraceAsksNothingOfTheKernelWhenDiagnosticsAreOff)
{
    const int p = point(0, 0, 0);
    journal();
    std::string log = log_of([&] { log_ps_entity_read(3, "point", p); });
    EXPECT_EQ(log, "");
    // OUIDEN asks the kernel for an identifier that only the trace line needs, so the diagnostics
    // flag has to be tested before that call is made.
    EXPECT_TRUE(calls_of(journal(), "OUIDEN").empty());
}

TEST_F(Read_Curves, FailuresAreReportedWithTheKernelCodeAndIdentifier)
{
    const double a[3] = {0, 0, 0}, b[3] = {0.001, 0, 0};
    const int curve = segment(a, b);
    // The injected code must reach the message, which shows that it reports the kernel's own
    // number. The second fault hits a later call, OUBSCU, so the curve itself is read first and
    // the message speaks of the trimmed curve.
    ASSERT_EQ(kernel_inject_faults("OUTCUR=ifail:22@1"), 0);
    std::string log = log_of([&] { EXPECT_EQ(rd_curve(curve, slots, &next), -1); });
    EXPECT_TRUE(has(log, "Error 22 in read of PS curve id")) << log;
    ASSERT_EQ(kernel_inject_faults("OUBSCU=ifail:993@1"), 0);
    log = log_of([&] { EXPECT_EQ(rd_curve(curve, slots, &next), -1); });
    EXPECT_TRUE(has(log, "Error 993 in read of trimmed curve id")) << log;
    // Neither failed read may use up a slot, as later records are placed at next.
    EXPECT_EQ(next, 0);
    const int p = point(0, 0, 0);
    ASSERT_EQ(kernel_inject_faults("OUTPOI=ifail:22@1"), 0);
    log = log_of([&] { EXPECT_EQ(rd_point(p, slots, &next), -1); });
    EXPECT_TRUE(has(log, "Error 22 in read of PS point id")) << log;
}

TEST_F(Read_Curves, ASurfaceIsAnUnsupportedCurve)
{
    const double o[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    const int surface = plane(o, n);
    // The tag is valid but is no curve, so the read has to fail with a message instead of storing
    // a record.
    std::string log = log_of([&] { EXPECT_EQ(rd_curve(surface, slots, &next), -1); });
    EXPECT_TRUE(has(log, "in read of PS curve id")) << log;
}

} // namespace

namespace {

TEST_F(Read_Curves, SlotsGivenBackAreNotFoundAgain)
{
    const int p = point(0.001, 0.002, 0.003);
    int body = 0, ifail = 0, noptions = 0, options = 0;
    CRBYGE(&p, &noptions, &options, nullptr, &body, &ifail);
    const int vertex = connected(body, KI_class_vertex)[0];
    double at[3] = {0, 0, 0};
    int vid = -1;
    ASSERT_EQ(rd_vert_ps(vertex, 7, slots, &next, 0, at, &vid), 0);
    ASSERT_EQ(rd_vert_ps(vertex, 8, slots, &next, 0, at, &vid), 0);
    EXPECT_EQ(rec<GCO_Vertex>(0)->ncurves, 2);
    // A failed read gives its slots back: the vertex is made anew, not found.
    release_readback_slot(slots, 0);
    // release_readback_slot is not given the counter, so the caller has to move it back itself for
    // slot 0 to be used again.
    next = 0;
    ASSERT_EQ(rd_vert_ps(vertex, 9, slots, &next, 0, at, &vid), 0);
    EXPECT_EQ(vid, 0);
    // One edge in the list proves a fresh record; had the old one been found, edge 9 would have
    // made it three.
    EXPECT_EQ(rec<GCO_Vertex>(0)->ncurves, 1);
}

} // namespace
