// The edge refits between two surfaces: the knot snap and the trim at an iso
// line, matched psurface sides, linear nets raised, the side coverage and
// the choice of method by tangency and forms.
#include <gtest/gtest.h>

#include <memory>

#include "fixer/repair/edge_refits.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/fixer/repair/repair_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace repair_test;

namespace {

Vec3 pole(const GCO_Psurface* ps, int r, int c)
{
    const double* P = ps->rows[r] + 4 * c;
    return Vec3{P[0] + ps->origin.x, P[1] + ps->origin.y, P[2] + ps->origin.z};
}

// A cubic net of 5 x 4 poles: u knots 0 0 0 1 2 2 2 (spans of 1), v 0 .. 1.
GCO_Psurface* two_span_net(double z = 0.0)
{
    return make_net(3, 3, {0, 0, 0, 1, 2, 2, 2}, {0, 0, 0, 1, 1, 1}, [z](int i, int j) {
        return std::vector<double>{0.5 * j, i / 3.0, z + 0.01 * i * j};
    });
}

} // namespace

TEST(SnapToPsurfaceKnot, WithinTheFractionOfItsSpan)
{
    GCO_Psurface* ps = two_span_net();
    struct Case {
        double value, expected;
        int snapped;
    };
    // f = 0.001 of a span of 1: 0.0005 below the knot 1 snaps, 0.005 below does not.
    const Case cases[] = {{0.9995, 1.0, 1}, {0.995, 0.995, 0}, {1.0004, 1.0, 1},
                          {0.0003, 0.0, 1}, {1.9992, 2.0, 1},  {1.5, 1.5, 0}};
    for (const Case& c : cases) {
        double v = c.value;
        EXPECT_EQ(snap_to_psurface_knot(ps, &v, 1, 0.001), c.snapped) << c.value;
        EXPECT_EQ(v, c.expected) << c.value;
    }
    free_psurface(&ps);
}

TEST(TrimSurfaceAtIso, ASnappedKnotReplacesTheIsoValue)
{
    // The low side kept from the value (side 1) or the high side up to it
    // (side 2); a value within 0.001 of a span of the knot 1 is trimmed there.
    struct Case {
        int side;
        double iso, umin, umax;
    };
    for (const Case c : {Case{1, 0.9995, 1.0, 2.0}, Case{1, 0.995, 0.995, 2.0},
                         Case{2, 1.0005, 0.0, 1.0}, Case{2, 1.005, 0.0, 1.005}}) {
        Model m;
        const int s = m.add(GCO_PSURFACE, two_span_net());
        const double low = c.side == 1 ? c.iso : 0.0, high = c.side == 1 ? 2.0 : c.iso;
        EXPECT_EQ(trim_surface_at_iso(&m.b, s, 1, c.side, low, high), 0);
        UvBox box;
        surface_uv_box(m.slots(), s, &box);
        EXPECT_NEAR(box.umin, c.umin, 1e-12) << c.side << " " << c.iso;
        EXPECT_NEAR(box.umax, c.umax, 1e-12) << c.side << " " << c.iso;
    }
}

TEST(MatchPsurfSides, TheSecondSideTakesTheFirstsInnerKnotsAndPoles)
{
    // P's last column (x = 2) and Q's first column share both corners; Q's
    // inner poles and knots differ. Opposite: Q's rows run the other way.
    for (const bool opposite : {false, true}) {
        Model m;
        const int P =
            m.add(GCO_PSURFACE, make_net(1, 3, {0, 1}, {0, 0, 0, 0.4, 1, 1, 1}, [](int i, int j) {
                      return std::vector<double>{2.0 * j, 0.25 * i, 0.1 * i * (4 - i)};
                  }));
        const int Q =
            m.add(GCO_PSURFACE, make_net(1, 3, {0, 1}, {0, 0, 0, 1.5, 3, 3, 3}, [&](int i, int j) {
                      const int r = opposite ? 4 - i : i;
                      return std::vector<double>{2.0 + j, 0.25 * r, 0.05 * (i % 4 ? 1 : 0)};
                  }));
        ASSERT_EQ(match_psurf_sides(&m.b, P, EDGE_SIDE_UMAX, Q, EDGE_SIDE_UMIN), 0) << opposite;
        const GCO_Psurface* p = m.rec<GCO_Psurface>(P);
        const GCO_Psurface* q = m.rec<GCO_Psurface>(Q);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(distance(pole(q, opposite ? 4 - i : i, 0), pole(p, i, 1)), 0.0, 1e-15) << i;
        EXPECT_NEAR(q->vknots[3], opposite ? 3.0 - 0.4 * 3 : 0.4 * 3, 1e-12);
    }
}

TEST(MatchPsurfSides, SidesWithoutCommonCornersOrWithOtherCountsAreNotMatched)
{
    Model m;
    const int P = m.add(GCO_PSURFACE, two_span_net());
    const int Q = m.add(GCO_PSURFACE, two_span_net(0.5));
    GCO_Psurface* q = m.rec<GCO_Psurface>(Q);
    GCO_Psurface* before = copy_psurface(&q);
    EXPECT_EQ(match_psurf_sides(&m.b, P, EDGE_SIDE_VMIN, Q, EDGE_SIDE_VMIN), -1);
    EXPECT_EQ(match_psurf_sides(&m.b, P, EDGE_SIDE_VMIN, Q, EDGE_SIDE_UMIN), -1);
    EXPECT_EQ(std::memcmp(before->rows[0], q->rows[0], sizeof(double) * 4 * 20), 0);
    free_psurface(&before);
}

TEST(RaiseLinearPsurfaceDegree, EachLinearSpanIsCutIntoEqualThirds)
{
    GCO_Psurface* lin = make_net(1, 3, {0, 1, 2}, {0, 0, 0, 1, 1, 1}, [](int i, int j) {
        return std::vector<double>{1.0 * j, 1.0 * i, 0.2 * j * j};
    });
    GCO_Psurface* raised = nullptr;
    ASSERT_EQ(raise_linear_psurface_degree(lin, 3, &raised), 0);
    EXPECT_EQ(raised->degree_u, 3);
    EXPECT_EQ(raised->degree_v, 3);
    EXPECT_EQ(raised->ncols, 7);
    EXPECT_EQ(raised->uniform_u, 0);
    EXPECT_EQ(std::vector<double>(raised->uknots, raised->uknots + 9),
              (std::vector<double>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
    EXPECT_NEAR(pole(raised, 0, 4).x, 1.0 + 1.0 / 3, 1e-15);
    EXPECT_NEAR(pole(raised, 0, 4).z, 0.2 + 0.6 / 3, 1e-15); // a third from 0.2 to 0.8
    for (double u : {0.3, 1.0, 1.7}) {
        double a[3], b[3];
        const double uv[2] = {u, 0.6};
        ASSERT_EQ(eval_psurface_pts(lin, 1, uv, a), 0);
        ASSERT_EQ(eval_psurface_pts(raised, 1, uv, b), 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 1e-12) << u;
    }
    free_psurface(&raised);
    GCO_Psurface* cubic = two_span_net();
    EXPECT_EQ(raise_linear_psurface_degree(cubic, 3, &raised), -1);
    free_psurface(&cubic);
    free_psurface(&lin);
}

TEST(EdgeSideCoverage, BitsForTheEndsOfTheSideTheEdgeReaches)
{
    struct Case {
        double y0, y1;
        int bits;
    };
    // The flat bilinear net over [0, 4]^2; the edge on its first column x = 0.
    for (const Case c : {Case{0, 4, 3}, Case{0.02, 2, 1}, Case{2, 3.99, 2}, Case{1, 3, 0}}) {
        Model m;
        const int P = m.add(GCO_PSURFACE, cubic_net(
                                              2, 4.0, [](double, double) { return 0.0; }, 1));
        const int e = m.line_edge(m.vertex(0, c.y0, 0), m.vertex(0, c.y1, 0));
        int bits = -1;
        EXPECT_EQ(
            edge_side_coverage(&m.b, P, EDGE_SIDE_UMIN, edge_entry(e, EDGE_SHARP, P, -1), &bits),
            0);
        EXPECT_EQ(bits, c.bits) << c.y0 << " " << c.y1;
    }
}

TEST(FixEdgeType0, ATangentEdgeBetweenTwoPlanesIsLeftUnfixed)
{
    Traces log;
    Model m;
    const int a = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 0, 1}));
    const int b = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 0, 1}));
    const int e = m.line_edge(m.vertex(0, 0, 0.01), m.vertex(1, 0, 0.01));
    Edge_Data entry = edge_entry(e, EDGE_TANGENT, a, b);
    entry.curve_gap1 = entry.curve_gap2 = 0.01;
    EXPECT_EQ(fix_edge_type0(Edge_Fix{&m.b, 1e-3, entry, nullptr}), 0);
    EXPECT_EQ(m.type(e - 1), GCO_STRING);
    EXPECT_TRUE(log.has("type 0 required for curve " + std::to_string(e - 1) + " on plane " +
                        std::to_string(a) + " with plane " + std::to_string(b) + "\n"));
}

TEST(FixEdgeType2, AnEdgeOnHalfAPsurfaceSideIsRefittedByIntersection)
{
    // The psurface keeps its side: the half-covered side is not moved.
    Model m;
    const int P = m.add(GCO_PSURFACE, cubic_net(4, 3.0, [](double, double) { return 0.0; }));
    const int plane = m.add(GCO_PLANE, plane_at(Vec3{0.001, 0, 0}, Vec3{1, 0, 0.1}));
    const int e = m.line_edge(m.vertex(0, 0, 0), m.vertex(0, 1.5, 0));
    m.link();
    GCO_Psurface* net = m.rec<GCO_Psurface>(P);
    GCO_Psurface* before = copy_psurface(&net);
    Edge_Data entry = edge_entry(e, EDGE_SHARP, P, plane, EDGE_SIDE_UMIN, 0);
    entry.curve_gap2 = 0.001;
    fix_edge_type2(Edge_Fix{&m.b, 1e-6, entry, nullptr});
    EXPECT_EQ(std::memcmp(before->rows[0], net->rows[0], sizeof(double) * 4 * 16), 0);
    EXPECT_EQ(m.type(e - 1), GCO_PCURVE); // the massaged intersection
    free_psurface(&before);
}

TEST(FixEdgeType2, AFailedIntersectionRefitIsReportedAsAFailure)
{
    // An edge curve that cannot become a pcurve cannot be massaged onto the
    // planes' line: the fixer says so instead of passing the edge.
    Traces log;
    Model m;
    const int a = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 0, 1}));
    const int b = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 1, 0}));
    const int e = m.line_edge(m.vertex(0, 0, 0.2), m.vertex(1, 0, 0.2));
    m.link();
    m[e - 1].header->entity_type = GCO_POINT;
    Edge_Data entry = edge_entry(e, EDGE_SHARP, a, b);
    entry.curve_gap1 = entry.curve_gap2 = 0.2;
    EXPECT_NE(fix_edge_type2(Edge_Fix{&m.b, 1e-3, entry, nullptr}), 0);
    EXPECT_TRUE(
        log.has("Error in type2 intersection calculation for edge " + std::to_string(e) + "\n"));
    m[e - 1].header->entity_type = GCO_STRING;
}

TEST(FixEdgeType0Tsur, AnIsoLineNearTheFacesStartIsTrimmedToAndFixedAsASide)
{
    // An L-shaped face on the flat bilinear net over [0, 3]^2 (u = x / 3);
    // the tangent edge x = x0 from y = 3 down to 1.5 lies on the line u =
    // x0 / 3 of a face whose u range is [0, 1]: within 1 % of its start at
    // x0 = 0.015, not at 0.06.
    struct Case {
        double x0;
        int rc;
    };
    for (const Case c : {Case{0.015, 0}, Case{0.06, -1}}) {
        Model m;
        const int P = m.add(GCO_PSURFACE, cubic_net(
                                              2, 3.0, [](double, double) { return 0.0; }, 1));
        const int O = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 0, 1}));
        const double xy[6][2] = {{0, 0}, {3, 0}, {3, 3}, {c.x0, 3}, {c.x0, 1.5}, {0, 1.5}};
        int v[6], e[6];
        for (int k = 0; k < 6; ++k) v[k] = m.vertex(xy[k][0], xy[k][1], 0);
        for (int k = 0; k < 6; ++k) e[k] = m.line_edge(v[k], v[(k + 1) % 6]);
        const int face = m.face(P, {6}, std::vector<int>(e, e + 6), std::vector<int>(6, 1));
        m.link();
        m.solid({face});
        ASSERT_EQ(generate_face_edge_data_alt(&m.b, face), 0);
        Edge_Data entry = edge_entry(e[3], EDGE_TANGENT, P, O, EDGE_SIDE_CONSTANT_U, 0);
        entry.side_value1 = c.x0 / 3;
        entry.curve_gap1 = 0.01;
        EXPECT_EQ(fix_edge_type0_tsur(Edge_Fix{&m.b, 1e-3, entry, nullptr}), c.rc) << c.x0;
        UvBox box;
        surface_uv_box(m.slots(), P, &box);
        EXPECT_NEAR(box.umin, c.rc == 0 ? 0.005 : 0.0, 1e-12) << c.x0;
    }
}

TEST(FixPsurfEdgeType0, CoincidingSidesAreMatchedAndTheEdgeTakesTheFirstsSide)
{
    // P's last column (x = 2) and Q's first share their corners and pole
    // count; Q's inner poles lie 0.005 off P's (within 0.01) and its inner
    // knot, mapped onto P's range, 0.0005 / 3 off. With the surface gap at t
    // the sides are matched: Q takes P's inner poles and P's knot spacing on
    // its own range (0.4 of 3, or 3 - 1.2 when Q's column runs the other way).
    for (const bool opposite : {false, true}) {
        Traces log;
        Model m;
        const int P =
            m.add(GCO_PSURFACE, make_net(1, 3, {0, 1}, {0, 0, 0, 0.4, 1, 1, 1}, [](int i, int j) {
                      return std::vector<double>{2.0 * j, 0.25 * i, 0.1 * i * (4 - i)};
                  }));
        const double knot = (opposite ? 1.8 : 1.2) + 0.0005;
        const int Q =
            m.add(GCO_PSURFACE, make_net(1, 3, {0, 1}, {0, 0, 0, knot, 3, 3, 3}, [&](int i, int j) {
                      const int r = opposite ? 4 - i : i;
                      const double off = j == 0 && r % 4 ? 0.005 : 0.0;
                      return std::vector<double>{2.0 + j, 0.25 * r, 0.1 * r * (4 - r) + off};
                  }));
        const int e = m.line_edge(m.vertex(2, 0, 0), m.vertex(2, 1, 0));
        m.link();
        Edge_Data entry = edge_entry(e, EDGE_TANGENT, P, Q, EDGE_SIDE_UMAX, EDGE_SIDE_UMIN);
        entry.surface_gap = entry.curve_gap2 = 1e-3;
        EXPECT_EQ(fix_psurf_edge_type0(Edge_Fix{&m.b, 1e-3, entry, nullptr}, P, EDGE_SIDE_UMAX, Q,
                                       EDGE_SIDE_UMIN),
                  0)
            << opposite;
        EXPECT_TRUE(log.has("edge matched psurfs " + std::to_string(P) + ", " + std::to_string(Q) +
                            " fixed, curve " + std::to_string(e - 1) + "\n"));
        const GCO_Psurface* p = m.rec<GCO_Psurface>(P);
        const GCO_Psurface* q = m.rec<GCO_Psurface>(Q);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(distance(pole(q, opposite ? 4 - i : i, 0), pole(p, i, 1)), 0.0, 1e-15)
                << opposite << i;
        EXPECT_NEAR(q->vknots[3], opposite ? 1.8 : 1.2, 1e-12) << opposite;
        // The edge is P's side now: its curve ends at the corners.
        ASSERT_EQ(m.type(e - 1), GCO_PCURVE);
        const GCO_Pcurve* c = m.rec<GCO_Pcurve>(e - 1);
        EXPECT_EQ(c->npoints, 5);
        EXPECT_NEAR(c->points[2] + c->origin.z, 0.0, 1e-15);
        EXPECT_NEAR(c->points[4 * 2 + 2] + c->origin.z, 0.4, 1e-15);
    }
}

TEST(FixPsurfEdgeType0, SidesSharingCornersWithOtherCountsGoToTheProjection)
{
    // P's last column and Q's first share both corners but not their pole
    // counts (4 and 5 rows): no match, the side projection runs instead.
    Traces log;
    Model m;
    const int P = m.add(GCO_PSURFACE,
                        make_net(3, 3, uniform_knots(4, 3), uniform_knots(4, 3), [](int i, int j) {
                            return std::vector<double>{j / 3.0, i / 3.0, 0.0};
                        }));
    const int Q = m.add(GCO_PSURFACE,
                        make_net(3, 3, uniform_knots(4, 3), uniform_knots(5, 3), [](int i, int j) {
                            return std::vector<double>{1.0 + j / 3.0, i / 4.0, 0.0};
                        }));
    const int e = m.line_edge(m.vertex(1, 0, 0), m.vertex(1, 1, 0));
    m.link();
    Edge_Data entry = edge_entry(e, EDGE_TANGENT, P, Q, EDGE_SIDE_UMAX, EDGE_SIDE_UMIN);
    entry.surface_gap = entry.curve_gap1 = 0.01;
    fix_psurf_edge_type0(Edge_Fix{&m.b, 1e-3, entry, nullptr}, P, EDGE_SIDE_UMAX, Q,
                         EDGE_SIDE_UMIN);
    EXPECT_FALSE(log.has("edge matched psurfs"));
    EXPECT_TRUE(
        log.has("edge pspr surface " + std::to_string(P) + " form 2 edge " + std::to_string(e)));
}

TEST(FixEdgeType0Sur, ATcylSideBecomesACubicPsurfaceSideAndIsFixedAsOne)
{
    // A flat tcyl (generator along x, directrix along y) tangent to the plane
    // z = 0 along its side u = 0.
    Model m;
    GCO_String* line = line_string(0, 0, 0, 0, 1, 0);
    GCO_String* generator = line_string(0, 0, 0, 1, 0, 0);
    const int T = m.add(
        GCO_TCYLINDER, create_tcylinder(1100, 0.0, 1.0, GCO_STRING, &line, GCO_STRING, &generator));
    free_string(&line);
    free_string(&generator);
    const int O = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 0, 1}));
    const int e = m.line_edge(m.vertex(0, 0, 0), m.vertex(0, 1, 0));
    Edge_Data entry = edge_entry(e, EDGE_TANGENT, T, O, EDGE_SIDE_UMIN, 0);
    entry.curve_gap1 = 0.01;
    EXPECT_EQ(fix_edge_type0(Edge_Fix{&m.b, 1e-3, entry, nullptr}), 0);
    ASSERT_EQ(m.type(T), GCO_PSURFACE);
    EXPECT_EQ(m.rec<GCO_Psurface>(T)->degree_u, 3);
    EXPECT_EQ(m.rec<GCO_Psurface>(T)->degree_v, 3);
    EXPECT_EQ(m.type(e - 1), GCO_PCURVE); // the side curve
}

TEST(FixEdgeType3, AFailedRefitNamesBothSurfaces)
{
    Traces log;
    Model m;
    const int a = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 0, 1}));
    const int b = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 1, 0}));
    const int e = m.line_edge(m.vertex(0, 0, 0.2), m.vertex(1, 0, 0.2));
    m[e - 1].header->entity_type = GCO_POINT; // no pcurve can be made of it
    const Edge_Data entry = edge_entry(e, EDGE_MIXED, a, b);
    EXPECT_NE(fix_edge_type3(Edge_Fix{&m.b, 1e-3, entry, nullptr}), 0);
    EXPECT_TRUE(log.has("plane " + std::to_string(a) + " with plane " + std::to_string(b) +
                        "\ntype3 edge not fixed\n"))
        << log.text();
    m[e - 1].header->entity_type = GCO_STRING;
}

namespace {

// Table rows of an edge's two vertices, each on the given surfaces (codes 0).
struct Edge_Vertices {
    std::vector<std::unique_ptr<Vertex_Entry>> entries;
    std::vector<Vertex_Data> rows;
    Edge_Vertices(Model& m, int edge, const std::vector<int>& surfaces)
    {
        const GCO_Edge* e = m.rec<GCO_Edge>(edge);
        for (int k = 0; k < 2; ++k) {
            entries.push_back(std::make_unique<Vertex_Entry>(
                e->vertid[k], surfaces, std::vector<int>(surfaces.size(), 0), std::vector<int>{}));
            rows.push_back(entries.back()->v);
        }
    }
    Edge_Fix fix(Model& m, double t, Edge_Data e)
    {
        e.start_vertex = 0;
        e.end_vertex = 1;
        return Edge_Fix{&m.b, t, e, rows.data()};
    }
};

} // namespace

TEST(FixEdgeType2Sides, ThePsurfaceWhoseSideTheEdgeCoversMoreIsAdapted)
{
    // P: the bilinear square z = 0 over [0, 1]^2, the edge its whole side
    // x = 1; Q: the bilinear wall x = 1 over 0 <= y <= 2, the edge half its
    // side z = 0. P is the target in either order: its side is raised to degree 3.
    for (const bool p_first : {true, false}) {
        Model m;
        const std::vector<double> K{0, 1};
        const int P = m.add(GCO_PSURFACE, make_net(1, 1, K, K, [](int i, int j) {
                                return std::vector<double>{1.0 * j, 1.0 * i, 0.0};
                            }));
        const int Q = m.add(GCO_PSURFACE, make_net(1, 1, K, K, [](int i, int j) {
                                return std::vector<double>{1.0, 2.0 * j, 1.0 * i};
                            }));
        const int e = m.line_edge(m.vertex(1, 0, 0), m.vertex(1, 1, 0));
        m.link();
        Edge_Vertices v(m, e, {P, Q, 999});
        const Edge_Data entry =
            p_first ? edge_entry(e, EDGE_SHARP, P, Q, EDGE_SIDE_UMAX, EDGE_SIDE_VMIN)
                    : edge_entry(e, EDGE_SHARP, Q, P, EDGE_SIDE_VMIN, EDGE_SIDE_UMAX);
        EXPECT_EQ(fix_edge_type2_sides(v.fix(m, 1e-6, entry)), 0) << p_first;
        EXPECT_EQ(m.rec<GCO_Psurface>(P)->degree_v, 3) << p_first;
        EXPECT_EQ(m.rec<GCO_Psurface>(Q)->degree_u, 1) << p_first;
        EXPECT_EQ(m.rec<GCO_Psurface>(Q)->degree_v, 1) << p_first;
    }
}

TEST(FixPsurfEdgeType0, ASideBesideASrevIsProjectedOntoIt)
{
    // The bilinear wall x = 1.0001 (u along y, v along z) beside the unit
    // cylinder about z, tangent to it along its side y = 0: the side goes
    // onto the cylinder's ruling x = 1.
    Traces log;
    Model m;
    const std::vector<double> K{0, 1};
    const int P = m.add(GCO_PSURFACE, make_net(1, 1, K, K, [](int i, int j) {
                            return std::vector<double>{1.0001, 1.0 * j, 1.0 * i};
                        }));
    const int O =
        m.add(GCO_SREVOLUTION, srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 1), 0, 2 * kPi));
    const int e = m.line_edge(m.vertex(1, 0, 0), m.vertex(1, 0, 1));
    m.link();
    Edge_Vertices v(m, e, {P, O, 999});
    Edge_Data entry = edge_entry(e, EDGE_TANGENT, P, O, EDGE_SIDE_UMIN, EDGE_SIDE_CONSTANT_V);
    entry.surface_gap = entry.curve_gap1 = 1e-4;
    EXPECT_EQ(
        fix_psurf_edge_type0(v.fix(m, 1e-6, entry), P, EDGE_SIDE_UMIN, O, EDGE_SIDE_CONSTANT_V), 0);
    EXPECT_TRUE(
        log.has("psurf " + std::to_string(P) + " -> srev " + std::to_string(O) + " successful\n"));
    const GCO_Psurface* ps = m.rec<GCO_Psurface>(P);
    for (int r = 0; r < ps->nrows; ++r) EXPECT_NEAR(pole(ps, r, 0).x, 1.0, 1e-6) << r;
    EXPECT_EQ(m.type(e - 1), GCO_PCURVE);
}

TEST(FixEdgeType0Sur, ASrevSideBecomesARationalPsurfaceAndItsFaceCurvesAreMadeAgain)
{
    // A quarter of the unit cylinder about z (angles 0 to pi / 2, heights 0
    // to 1) tangent to the plane x = 1 along its ruling at angle 0 (the
    // srev's v minimum side). The face's (u,v) curves were made on the srev.
    Model m;
    const int S = m.add(GCO_SREVOLUTION,
                        srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 1), 0, 0.5 * kPi));
    const int O = m.add(GCO_PLANE, plane_at(Vec3{1, 0, 0}, Vec3{1, 0, 0}));
    const int a = m.vertex(1, 0, 0), b = m.vertex(1, 0, 1), c = m.vertex(0, 1, 1);
    const int d = m.vertex(0, 1, 0);
    const int ruling = m.line_edge(a, b), far = m.line_edge(d, c);
    GCO_Conic* low = geom1_test::make_conic('a', 1, 0, 0, 0.5 * kPi);
    const double top_centre[3] = {0, 0, 1};
    GCO_Conic* high = geom1_test::make_conic('a', 1, 0, 0, 0.5 * kPi, top_centre);
    const int e_low = m.edge(GCO_CONIC, low, a, d), e_high = m.edge(GCO_CONIC, high, b, c);
    const int face = m.face(S, {4}, {e_low, far, e_high, ruling}, {1, 1, -1, -1});
    GCO_Face* f = m.rec<GCO_Face>(face);
    for (int k = 0; k < 4; ++k) f->edgecurve[k] = uv_line(5, 5, 6, 6);
    m.link();
    Edge_Vertices v(m, ruling, {S, O, 999});
    Edge_Data entry = edge_entry(ruling, EDGE_TANGENT, S, O, EDGE_SIDE_VMIN, 0);
    entry.curve_gap1 = 0.01;
    EXPECT_EQ(fix_edge_type0_sur(v.fix(m, 1e-3, entry)), 0);
    ASSERT_EQ(m.type(S), GCO_PSURFACE);
    EXPECT_EQ(m.rec<GCO_Psurface>(S)->rational, 1);
    UvBox fb, sb;
    ASSERT_EQ(face_uv_box(f, &fb), 0);
    surface_uv_box(m.slots(), S, &sb);
    EXPECT_GE(fb.umin, sb.umin - 1e-9);
    EXPECT_LE(fb.umax, sb.umax + 1e-9);
    EXPECT_GE(fb.vmin, sb.vmin - 1e-9);
    EXPECT_LE(fb.vmax, sb.vmax + 1e-9);
    EXPECT_EQ(m.type(ruling - 1), GCO_PCURVE); // the psurface's side
}
