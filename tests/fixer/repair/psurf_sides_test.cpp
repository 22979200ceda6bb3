// Psurface sides moved onto the other surface of their edge: the side
// projection (degree raise, knots at the ends of the edge's stretch, corners
// onto the vertices), the slide onto a plane and the limited normal move.
#include <gtest/gtest.h>

#include "fixer/repair/psurf_side_planes.h"
#include "fixer/repair/psurf_side_projection.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "tests/fixer/repair/repair_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace repair_test;

namespace {

Vec3 pole(const GCO_Psurface* ps, int r, int c)
{
    const double* P = ps->rows[r] + 4 * c;
    return Vec3{P[0] + ps->origin.x, P[1] + ps->origin.y, P[2] + ps->origin.z};
}

// A net of ncols x nrows poles in z = 0 at (x0 + sx c, sy r), degrees du, dv.
GCO_Psurface* flat(int du, int dv, int ncols, int nrows, double sx, double sy, double x0 = 0.0)
{
    return make_net(du, dv, uniform_knots(ncols, du), uniform_knots(nrows, dv), [&](int i, int j) {
        return std::vector<double>{x0 + sx * j, sy * i, 0.0};
    });
}

// An edge between two vertices on a psurface side and another surface, with
// the vertices' table rows (three surfaces each, the given corner codes on P).
struct Side_Case {
    Model m;
    int P = -1, O = -1, edge = -1, v0 = -1, v1 = -1;
    std::vector<std::unique_ptr<Vertex_Entry>> entries;
    std::vector<Vertex_Data> rows;
    void build(GCO_Psurface* net, GCO_Plane* other, const Vec3& a, const Vec3& b, int code0,
               int code1)
    {
        build(net, GCO_PLANE, other, a, b, code0, code1);
    }
    void build(GCO_Psurface* net, int other_type, void* other, const Vec3& a, const Vec3& b,
               int code0, int code1)
    {
        P = m.add(GCO_PSURFACE, net);
        O = m.add(other_type, other);
        v0 = m.vertex(a.x, a.y, a.z);
        v1 = m.vertex(b.x, b.y, b.z);
        edge = m.line_edge(v0, v1);
        m.link();
        entries.push_back(std::make_unique<Vertex_Entry>(
            v0, std::vector<int>{P, O, 999}, std::vector<int>{code0, 0, 0}, std::vector<int>{}));
        entries.push_back(std::make_unique<Vertex_Entry>(
            v1, std::vector<int>{P, O, 999}, std::vector<int>{code1, 0, 0}, std::vector<int>{}));
        rows = {entries[0]->v, entries[1]->v};
    }
    Edge_Fix fix(double t, int side, double gap = 0.0, int cls = EDGE_SHARP)
    {
        Edge_Data e = edge_entry(edge, cls, P, O, side, 0);
        e.start_vertex = 0;
        e.end_vertex = 1;
        e.curve_gap1 = gap;
        return Edge_Fix{&m.b, t, e, rows.data()};
    }
    GCO_Psurface* net() { return m.rec<GCO_Psurface>(P); }
};

} // namespace

TEST(ElevatePsurfaceDegree, TheShapeStaysAndTheDegreeGrows)
{
    GCO_Psurface* ps = make_net(1, 1, {0, 1}, {0, 2}, [](int i, int j) {
        return std::vector<double>{1.0 * j, 1.0 * i, 0.3 * i * j};
    });
    std::vector<double> uv, before(3 * 9), after(3 * 9);
    for (double u : {0.0, 0.4, 1.0})
        for (double v : {0.0, 0.7, 2.0}) uv.insert(uv.end(), {u, v});
    ASSERT_EQ(eval_psurface_pts(ps, 9, uv.data(), before.data()), 0);
    ASSERT_EQ(elevate_psurface_degree(ps, 2, 2), 0);
    EXPECT_EQ(ps->degree_v, 3);
    EXPECT_EQ(ps->nrows, 4);
    EXPECT_EQ(ps->degree_u, 1);
    ASSERT_EQ(eval_psurface_pts(ps, 9, uv.data(), after.data()), 0);
    for (int k = 0; k < 27; ++k) EXPECT_NEAR(after[k], before[k], 1e-12);
    EXPECT_EQ(elevate_psurface_degree(ps, 3, 1), -1);
    free_psurface(&ps);
}

TEST(AddPsurfaceKnots, MultiplicityAboveTheDegreeIsRefused)
{
    GCO_Psurface* ps = flat(3, 1, 4, 2, 1.0, 1.0);
    const double values[2] = {0.3, 0.6};
    const int too_many[2] = {1, 4}, ok[2] = {1, 2};
    EXPECT_EQ(add_psurface_knots_u(ps, values, too_many, 2), -1);
    EXPECT_EQ(ps->ncols, 4);
    EXPECT_EQ(add_psurface_knots_u(ps, values, ok, 2), 0);
    EXPECT_EQ(ps->ncols, 7);
    EXPECT_EQ(add_psurface_knots_v(ps, values, ok, 1), 0); // degree 1 in v: one knot, once
    EXPECT_EQ(ps->nrows, 3);
    free_psurface(&ps);
}

TEST(FixPsurfEdgeProjection, ALinearSideIsRaisedAndItsCornersBecomeTheVertices)
{
    // The bilinear unit square; its first row (y = 0) goes onto the plane
    // y = 0.001, the edge's vertices sitting at the net corners there.
    Side_Case c;
    c.build(flat(1, 1, 2, 2, 1.0, 1.0), plane_at(Vec3{0, 0.001, 0}, Vec3{0, 1, 0}),
            Vec3{0, 0.001, 0}, Vec3{1, 0.001, 0}, VERTEX_CORNER_UMIN_VMIN, VERTEX_CORNER_UMAX_VMIN);
    ASSERT_EQ(fix_psurf_edge_projection(c.fix(1e-6, EDGE_SIDE_VMIN), c.P, EDGE_SIDE_VMIN, c.O), 0);
    GCO_Psurface* ps = c.net();
    EXPECT_EQ(ps->degree_u, 3);
    EXPECT_EQ(ps->ncols, 4);
    EXPECT_EQ(distance(pole(ps, 0, 0), Vec3{0, 0.001, 0}), 0.0);
    EXPECT_EQ(distance(pole(ps, 0, 3), Vec3{1, 0.001, 0}), 0.0);
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(pole(ps, 0, j).y, 0.001, 1e-6) << j;
    const int curve = c.m.rec<GCO_Edge>(c.edge)->curvid;
    ASSERT_EQ(c.m.type(curve), GCO_PCURVE);
    double ends[6];
    ASSERT_EQ(curve_end_points(c.m.slots(), curve, ends), 0);
    EXPECT_NEAR(distance(Vec3{ends[0], ends[1], ends[2]}, Vec3{0, 0.001, 0}), 0.0, 1e-9);
    EXPECT_NEAR(distance(Vec3{ends[3], ends[4], ends[5]}, Vec3{1, 0.001, 0}), 0.0, 1e-9);
}

TEST(FixPsurfEdgeProjection, KnotsGoInAtTheEndsOfTheEdgesStretchThreeAtMost)
{
    // A quintic side (no inner knots) along x from 0 to 1; the edge covers
    // the middle third (both ends get min(5, 3) knots) or starts within 5 %
    // of the side's start (that end gets none).
    struct Case {
        double x0;
        int added;
    };
    // The side lies on the other surface already, so the massage adds none.
    for (const Case k : {Case{1.0 / 3, 6}, Case{0.02, 3}}) {
        Side_Case c;
        c.build(flat(5, 1, 6, 2, 0.2, 1.0), plane_at(Vec3{0, 0, 0}, Vec3{0, 1, 0}),
                Vec3{k.x0, 0, 0}, Vec3{2.0 / 3, 0, 0}, 0, 0);
        EXPECT_EQ(fix_psurf_edge_projection(c.fix(1e-6, EDGE_SIDE_VMIN), c.P, EDGE_SIDE_VMIN, c.O),
                  0);
        EXPECT_EQ(c.net()->ncols, 6 + k.added) << k.x0;
    }
}

TEST(ProjectPsurfSideToPlane, CornerVerticesAreTheEndsAndTheInnerPolesSlideOntoThePlane)
{
    // A 4 x 4 net in z = 0; its first row slides along +y onto y = 0.01 + 0.01 x.
    Side_Case c;
    c.build(flat(3, 3, 4, 4, 1.0, 1.0), plane_at(Vec3{0, 0.01, 0}, Vec3{-0.01, 1, 0}),
            Vec3{0, 0.0101, 0.0002}, Vec3{3, 0.0398, -0.0001}, VERTEX_CORNER_UMIN_VMIN,
            VERTEX_CORNER_UMAX_VMIN);
    ASSERT_EQ(project_psurf_side_to_plane(c.fix(1e-6, EDGE_SIDE_VMIN), c.O, c.P, EDGE_SIDE_VMIN),
              0);
    GCO_Psurface* ps = c.net();
    EXPECT_EQ(distance(pole(ps, 0, 0), Vec3{0, 0.0101, 0.0002}), 0.0);
    EXPECT_EQ(distance(pole(ps, 0, 3), Vec3{3, 0.0398, -0.0001}), 0.0);
    for (int j : {1, 2}) {
        EXPECT_NEAR(pole(ps, 0, j).y, 0.01 + 0.01 * j, 1e-14) << j;
        EXPECT_EQ(pole(ps, 0, j).x, 1.0 * j);
        EXPECT_EQ(pole(ps, 0, j).z, 0.0);
    }
    EXPECT_EQ(c.m.type(c.m.rec<GCO_Edge>(c.edge)->curvid), GCO_PCURVE);
}

TEST(MovePsurfSideToPlane, TheMoveIsLimitedToTwiceTheLargestGap)
{
    // The net's first column (x = 0) lies 0.3 from the plane x = -0.3; the
    // edge's largest gap is 0.1. The next column (0.1 away) is dragged along
    // by the same move when the net has four columns or more.
    struct Case {
        int ncols;
        double next_x;
    };
    for (const Case k : {Case{4, -0.1}, Case{3, 0.1}}) {
        Side_Case c;
        c.build(flat(k.ncols - 1, 3, k.ncols, 4, 0.1, 1.0),
                plane_at(Vec3{-0.3, 0, 0}, Vec3{1, 0, 0}), Vec3{0, 0.075, 0}, Vec3{0, 2.925, 0}, 0,
                0); // 95 % of the side
        ASSERT_EQ(
            move_psurf_side_to_plane(c.fix(1e-3, EDGE_SIDE_UMIN, 0.1), c.P, EDGE_SIDE_UMIN, c.O),
            0);
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(pole(c.net(), r, 0).x, -0.2, 1e-15) << k.ncols << " " << r;
            EXPECT_NEAR(pole(c.net(), r, 1).x, k.next_x, 1e-15) << k.ncols << " " << r;
        }
        EXPECT_EQ(c.m.type(c.m.rec<GCO_Edge>(c.edge)->curvid), GCO_PCURVE);
    }
}

TEST(MovePsurfSideToPlane, AnEdgeFromTheSideStartTapersItsFarEnd)
{
    // Seven side poles y = 0 .. 6 of degree 3 (knots 0 0 0 1 2 3 4 4 4); the
    // edge runs from v = 0 to v = 1.5, where y = 239 / 96. Poles 0 to 3 (up
    // to the span after 1.5) move, 0.2 each but tapered by
    // (1 - w) (4 - j) / 3 + w with w = 0.5 for j > 0: 1, 5/6, 2/3.
    Side_Case c;
    c.build(make_net(1, 3, {0, 1}, uniform_knots(7, 3),
                     [](int i, int j) {
                         return std::vector<double>{1.0 * j, 1.0 * i, 0.0};
                     }),
            plane_at(Vec3{-0.3, 0, 0}, Vec3{1, 0, 0}), Vec3{0, 0, 0}, Vec3{0, 239.0 / 96, 0}, 0, 0);
    ASSERT_EQ(move_psurf_side_to_plane(c.fix(1e-3, EDGE_SIDE_UMIN, 0.1), c.P, EDGE_SIDE_UMIN, c.O),
              0);
    const double want[7] = {0.2, 0.2, 0.2 * 5 / 6, 0.2 * 2 / 3, 0, 0, 0};
    for (int r = 0; r < 7; ++r) EXPECT_NEAR(-pole(c.net(), r, 0).x, want[r], 1e-9) << r;
}

TEST(FixPsurfEdgeProjection, AVertexLeftOffTheNewCurveRunsTheProjectionThreeTimesInAll)
{
    Traces log;
    Side_Case c;
    c.build(flat(3, 1, 4, 2, 1.0 / 3, 1.0), plane_at(Vec3{0, 0, 0}, Vec3{0, 1, 0}),
            Vec3{1.0 / 3, 0.01, 0}, Vec3{2.0 / 3, 0, 0}, 0, 0);
    fix_psurf_edge_projection(c.fix(1e-6, EDGE_SIDE_VMIN), c.P, EDGE_SIDE_VMIN, c.O);
    const std::string text = log.text();
    int passes = 0;
    for (size_t at = text.find("edge pspr surface"); at != std::string::npos;
         at = text.find("edge pspr surface", at + 1))
        ++passes;
    EXPECT_EQ(passes, 3);
}

namespace {

// The bicubic flat net over [0, 1]^2 (u = x, v = y) with a tangent-in-part
// edge on its side x = 0, and a second net just beside it: z = 0.002 y^2 over
// -1 <= x <= 0.5, which the side is to follow.
struct Part_Tangent_Case : Side_Case {
    Part_Tangent_Case(const Vec3& a, const Vec3& b)
    {
        build(flat(3, 3, 4, 4, 1.0 / 3, 1.0 / 3), GCO_PSURFACE,
              make_net(3, 3, uniform_knots(4, 3), uniform_knots(4, 3),
                       [](int i, int j) {
                           // z = 0.002 v^2 as a cubic Bezier in v = y: poles 0, 0, 1/3, 1 of 0.002
                           const double z[4] = {0, 0, 0.002 / 3, 0.002};
                           return std::vector<double>{-1.0 + 0.5 * j, i / 3.0, z[i]};
                       }),
              a, b, 0, 0);
    }
};

double gap_to_surface(Side_Case& c, int surface, const Vec3& p)
{
    const double P[3] = {p.x, p.y, p.z};
    double r[9], uv[2] = {0, 0};
    EXPECT_EQ(project_point_to_surface(P, c.m.slots(), surface, 1e-12, 0, 0, r, uv), 0);
    return distance(p, Vec3{r[0], r[1], r[2]});
}

} // namespace

TEST(FixPsurfEdgeType3, TheVerticesOrderDecidesTheMethod)
{
    // Vertices 0.003 from the side's corners, in the side's order or against
    // it: the side curve is fitted onto the other net. 0.02 from both: too
    // far to tell the order, the side projection runs instead.
    struct Case {
        double off;
        bool reversed;
        const char* trace;
    };
    for (const Case k :
         {Case{0.003, false, "edge 3ps surface"}, Case{0.003, true, "edge 3ps surface"},
          Case{0.02, false, "edge pspr surface"}}) {
        Traces log;
        const Vec3 a{0, k.off, 0}, b{0, 1 - k.off, 0};
        Part_Tangent_Case c(k.reversed ? b : a, k.reversed ? a : b);
        Edge_Fix f = c.fix(1e-5, EDGE_SIDE_UMIN, 0.0, EDGE_MIXED);
        f.e.surface_gap = 0.002;
        EXPECT_EQ(fix_psurf_edge_type3(f, c.P, EDGE_SIDE_UMIN, c.O, 0), 0) << k.off;
        EXPECT_TRUE(log.has(k.trace + std::string(" ") + std::to_string(c.P) + " form 1 edge " +
                            std::to_string(c.edge) + " to surface " + std::to_string(c.O) +
                            " ok\n"))
            << k.off << log.text();
        if (k.off > 0.01) continue;
        // The side now lies on the other net, the vertices too, and the edge
        // is the side's curve.
        for (int r = 0; r < 5; ++r) {
            const double uv[2] = {0.0, r / 4.0};
            double q[3];
            ASSERT_EQ(eval_psurface_pts(c.net(), 1, uv, q), 0);
            EXPECT_LT(gap_to_surface(c, c.O, Vec3{q[0], q[1], q[2]}), 1e-5) << r;
        }
        for (int v : {c.v0, c.v1})
            EXPECT_LT(gap_to_surface(c, c.O, c.m.rec<GCO_Vertex>(v)->org), 1e-5);
        EXPECT_EQ(c.m.type(c.m.rec<GCO_Edge>(c.edge)->curvid), GCO_PCURVE);
        EXPECT_TRUE(log.has("psurf type 3 edge curve "));
    }
}

TEST(FixPsurfEdgeType3, SurfacesThatAgreeOnlyGetTheSideCurveAndAPlaneTheNormalMove)
{
    {
        Traces log;
        Part_Tangent_Case c(Vec3{0, 0.003, 0}, Vec3{0, 0.997, 0});
        GCO_Psurface* net = c.net();
        GCO_Psurface* before = copy_psurface(&net);
        Edge_Fix f = c.fix(1e-5, EDGE_SIDE_UMIN, 0.0, EDGE_MIXED);
        f.e.surface_gap = 1e-6; // below t
        EXPECT_EQ(fix_psurf_edge_type3(f, c.P, EDGE_SIDE_UMIN, c.O, 0), 0);
        EXPECT_EQ(std::memcmp(before->rows[0], c.net()->rows[0], sizeof(double) * 4 * 16), 0);
        EXPECT_EQ(c.m.type(c.m.rec<GCO_Edge>(c.edge)->curvid), GCO_PCURVE);
        EXPECT_TRUE(log.has("psurf type 3 edge curve " +
                            std::to_string(c.m.rec<GCO_Edge>(c.edge)->curvid) + " fixed\n"));
        EXPECT_FALSE(log.has("edge 3ps surface"));
        free_psurface(&before);
    }
    // The first column 0.3 from the plane x = -0.3 with the largest gap 0.1:
    // moved by 0.2 along the normal, as for a tangent edge.
    Side_Case c;
    c.build(flat(3, 3, 4, 4, 0.1, 1.0), plane_at(Vec3{-0.3, 0, 0}, Vec3{1, 0, 0}),
            Vec3{0, 0.075, 0}, Vec3{0, 2.925, 0}, 0, 0);
    EXPECT_EQ(fix_psurf_edge_type3(c.fix(1e-3, EDGE_SIDE_UMIN, 0.1, EDGE_MIXED), c.P,
                                   EDGE_SIDE_UMIN, c.O, 0),
              0);
    EXPECT_NEAR(pole(c.net(), 0, 0).x, -0.2, 1e-15);
}

TEST(FixPsurfEdgeProjection, AnEdgeOverTheSeamOfAClosedSideKeepsTheShortArc)
{
    // A tube of radius 1 about z: its first row is the rational full circle
    // z = 0 with the seam at (1, 0, 0). The edge runs over the seam from
    // -30 to +30 degrees, or back from +30 to -30: either way the new edge
    // curve is the 60 degree arc through the seam, from the first vertex to
    // the second, not the 300 degree rest of the circle.
    const double w = std::sqrt(0.5);
    const double ring[9][3] = {{1, 0, 1},   {1, 1, w},  {0, 1, 1},  {-1, 1, w}, {-1, 0, 1},
                               {-1, -1, w}, {0, -1, 1}, {1, -1, w}, {1, 0, 1}};
    const double c30 = std::cos(kPi / 6), s30 = 0.5;
    for (const bool against : {false, true}) {
        Side_Case c;
        const Vec3 a{c30, against ? s30 : -s30, 0}, b{c30, against ? -s30 : s30, 0};
        c.build(make_net(
                    2, 1, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}, {0, 1},
                    [&](int i, int j) {
                        return std::vector<double>{ring[j][0], ring[j][1], 1.0 * i, ring[j][2]};
                    },
                    true),
                plane_at(Vec3{0, 0, 0}, Vec3{0, 0, 1}), a, b, 0, 0);
        // The edge's own curve: the arc from a to b the short way.
        GCO_Conic* arc = geom1_test::make_conic('a', 1, 0, -kPi / 6, kPi / 6);
        if (against) arc->orient = Mat3{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
        c.m.put(c.m.rec<GCO_Edge>(c.edge)->curvid, GCO_CONIC, arc);
        ASSERT_EQ(fix_psurf_edge_projection(c.fix(1e-6, EDGE_SIDE_VMIN), c.P, EDGE_SIDE_VMIN, c.O),
                  0)
            << against;
        const int curve = c.m.rec<GCO_Edge>(c.edge)->curvid;
        ASSERT_EQ(c.m.type(curve), GCO_PCURVE);
        double ends[6], mid[3];
        const double half = 0.5;
        ASSERT_EQ(curve_end_points(c.m.slots(), curve, ends), 0);
        ASSERT_EQ(eval_curve_pts(c.m.slots(), curve, 1, &half, 1, mid), 0);
        EXPECT_NEAR(distance(Vec3{ends[0], ends[1], ends[2]}, a), 0.0, 1e-6) << against;
        EXPECT_NEAR(distance(Vec3{ends[3], ends[4], ends[5]}, b), 0.0, 1e-6) << against;
        EXPECT_NEAR(distance(Vec3{mid[0], mid[1], mid[2]}, Vec3{1, 0, 0}), 0.0, 1e-6) << against;
    }
}
