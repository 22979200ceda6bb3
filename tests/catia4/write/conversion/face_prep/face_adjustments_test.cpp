// The face steps before output: planes moved onto their faces and their tables, small edges
// removed onto their neighbours, loops on closed surfaces brought into one period and ordered,
// and face domains repaired at degenerate sides.
#include "catia4/write/conversion/face_prep/face_adjustments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/fixer/fixer_fixtures.h"

namespace {

using namespace fixer_test;

// A straight (u,v) curve from a to b held relative to origin o.
GCO_Pcurve* uv_from(double ou, double ov, double u0, double v0, double u1, double v1)
{
    const double pts[8] = {u0 - ou, v0 - ov, 0, 1, u1 - ou, v1 - ov, 0, 1};
    const double knots[2] = {0, 1}, origin[3] = {ou, ov, 0}, ext[2] = {0, 1};
    return create_pcurve(702, 1, 2, pts, knots, origin, 0, ext, 0, 0, 0, 1, 0);
}

// The model points of every control point of the face's curves on its plane.
std::vector<double> model_points(const GCO_Plane* plane, const GCO_Face* f, int entries)
{
    std::vector<double> out;
    for (int k = 0; k < entries; ++k) {
        const GCO_Pcurve* pc = f->edgecurve[k];
        for (int i = 0; i < pc->npoints; ++i) {
            const double uv[2] = {pc->points[4 * i] + pc->origin.x,
                                  pc->points[4 * i + 1] + pc->origin.y};
            double p[3];
            eval_plane_pts(plane, 1, uv, p);
            out.insert(out.end(), p, p + 3);
        }
    }
    return out;
}

TEST(PlaneTables, ReciprocalLengthsOfTheDirections)
{
    const double O[3] = {0, 0, 0}, U[3] = {2, 0, 0}, V[3] = {0, 0.3, 0.4};
    GCO_Plane* plane = create_plane(2500, 0.0, 0.0, 1.0, 0.0, O, U, V);
    plane->uvec = Vec3{U[0], U[1], U[2]}; // the record may hold unit directions
    plane->vvec = Vec3{V[0], V[1], V[2]};
    Psurface_Refit_Tables t;
    EXPECT_EQ(plane_parameter_tables(plane, &t), 0);
    EXPECT_EQ(t.ucount, 2);
    EXPECT_EQ(t.vcount, 2);
    EXPECT_EQ(t.uold, (std::vector<double>{0, 0.5}));
    EXPECT_EQ(t.vold, (std::vector<double>{0, 2}));
    EXPECT_EQ(t.unew, (std::vector<double>{0, 1}));
    EXPECT_EQ(t.vnew, (std::vector<double>{0, 1}));
    free_plane(&plane);
}

TEST(MovePlaneToFace, FarPlaneTakesTheFirstCurveOrigin)
{
    // The plane's origin lies 1e6 away from the unit square at x 3..4, y 2..3.
    Block m(3);
    const double O[3] = {1e6, 0, 0}, U[3] = {1, 0, 0}, V[3] = {0, 1, 0};
    m.put(1, GCO_PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, O, U, V));
    GCO_Face* f = make_face(1, {4}, {11, 12, 13, 14});
    m.put(2, GCO_FACE, f);
    const double u0 = 3 - 1e6, u1 = 4 - 1e6;
    f->edgecurve[0] = uv_from(u0, 2, u0, 2, u1, 2);
    f->edgecurve[1] = uv_from(0, 0, u1, 2, u1, 3);
    f->edgecurve[2] = uv_from(u1, 1, u1, 3, u0, 3);
    f->edgecurve[3] = uv_from(-7, 5, u0, 3, u0, 2);
    const std::vector<double> before = model_points(m.rec<GCO_Plane>(1), f, 4);
    ASSERT_EQ(move_plane_to_face(&m.b, 2), 0);
    const GCO_Plane* plane = m.rec<GCO_Plane>(1);
    EXPECT_NEAR(plane->org.x, 3.0, 1e-9);
    EXPECT_NEAR(plane->org.y, 2.0, 1e-9);
    const std::vector<double> after = model_points(plane, f, 4);
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < after.size(); ++k) EXPECT_NEAR(after[k], before[k], 1e-8) << k;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(f->edgecurve[k]->points[0], 0.0);
        EXPECT_EQ(f->edgecurve[k]->points[1], 0.0);
    }
    EXPECT_NEAR(f->edgecurve[1]->origin.x, 1.0, 1e-9); // (u1, 2) less (u0, 2)
}

TEST(MovePlaneToFace, OtherSurfacesAreRefused)
{
    Block m(3);
    m.put(1, GCO_CYLINDER, cylinder(1.0));
    GCO_Face* f = make_face(1, {1}, {11});
    m.put(2, GCO_FACE, f);
    f->edgecurve[0] = uv_from(5, 5, 5, 5, 6, 5);
    EXPECT_EQ(move_plane_to_face(&m.b, 2), -1);
    EXPECT_EQ(f->edgecurve[0]->origin.x, 5.0);
    EXPECT_EQ(move_plane_to_face(&m.b, 1), -1); // no face
}

TEST(RemoveSmallEdgeOnNeighbour, FarVertexOnTheNeighbourCurve)
{
    // z runs from v1 (two edges: z and e01 along the x axis) to v1b at (1, 0, 0).
    Notched_Box on;
    EXPECT_EQ(remove_small_edge_on_neighbour(&on.m.b, on.z, 1e-3, 1e-4), 1);
    EXPECT_EQ(on.m.type(on.z), 0);

    // v1b lifted 5e-4 off the line of e01: small still, but off the neighbour's curve.
    Notched_Box off;
    off.m.rec<GCO_Vertex>(off.v1b)->org.z = 5e-4;
    EXPECT_EQ(remove_small_edge_on_neighbour(&off.m.b, off.z, 1e-3, 1e-4), 0);
    EXPECT_EQ(off.m.type(off.z), GCO_EDGE);
    // Not small at this length.
    EXPECT_EQ(remove_small_edge_on_neighbour(&off.m.b, off.z, 1e-4, 1e-3), 0);
    // Neither vertex of e13 has exactly two edges.
    EXPECT_EQ(remove_small_edge_on_neighbour(&off.m.b, off.e13, 10.0, 1e-4), 0);
}

TEST(InitBox3, EmptyThenGrownByControlPointsAndOrigin)
{
    Box3 box;
    init_box3(&box);
    EXPECT_GT(box.min[0], 1e300);
    EXPECT_LT(box.max[2], -1e300);
    GCO_Pcurve* pc = uv_from(10, 20, 10, 21, 12, 20);
    box_add_pcurve_points(pc, &box);
    EXPECT_EQ(box.min[0], 10.0);
    EXPECT_EQ(box.max[0], 12.0);
    EXPECT_EQ(box.min[1], 20.0);
    EXPECT_EQ(box.max[1], 21.0);
    free_pcurve(&pc);
}

// A rectangle loop u0..u1 x v0..v1 of four lines (counter-clockwise, or clockwise for holes).
void rectangle(GCO_Face* f, int first, double u0, double v0, double u1, double v1, bool hole)
{
    const double c[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int k = 0; k < 4; ++k) {
        const int a = hole ? (4 - k) % 4 : k, b = hole ? (3 - k) % 4 : (k + 1) % 4;
        f->edgecurve[first + k] = uv_line(c[a][0], c[a][1], c[b][0], c[b][1]);
    }
}

UvBox loop_box(GCO_Face* f, int d)
{
    UvBox b{0, 0, 0, 0};
    EXPECT_EQ(face_domain_uv_box(f, d, &b), 0);
    return b;
}

TEST(AlignFaceLoops, HolesBeyondThePeriodComeBack)
{
    // The cylinder is closed in v (0 .. 2 pi). Outer loop v 0.5 .. 5.5.
    const double P = 2 * kPi;
    Block m(3);
    m.put(1, GCO_CYLINDER, cylinder(1.0));
    std::vector<int> ids(20);
    for (int k = 0; k < 20; ++k) ids[k] = 100 + k;
    GCO_Face* f = make_face(1, {4, 4, 4, 4, 4}, ids);
    m.put(2, GCO_FACE, f);
    rectangle(f, 0, 0, 0.5, 10, 5.5, false);
    rectangle(f, 4, 2, 1.5 + P, 3, 2.5 + P, true);          // one period above
    rectangle(f, 8, 2, 5.0, 3, 6.0, true);                  // straddles the end
    rectangle(f, 12, 4, 1.5 + 2 * P, 5, 2.5 + 2 * P, true); // two periods above
    rectangle(f, 16, 6, 3.0 - P, 7, 4.0 - P, true);         // one period below
    ASSERT_EQ(align_face_loops_in_period(&m.b, 2), 0);
    const struct {
        int domain;
        double vmin;
    } want[] = {{1, 1.5}, {2, 5.0}, {3, 1.5}, {4, 3.0}};
    for (const auto& w : want) EXPECT_NEAR(loop_box(f, w.domain).vmin, w.vmin, 1e-9) << w.domain;
    EXPECT_NEAR(loop_box(f, 0).vmin, 0.5, 1e-12);
}

TEST(AlignFaceLoops, OpenSurfacesAndMissingCurvesAreLeftAlone)
{
    Block m(4);
    m.put(1, GCO_PLANE, plane_xy());
    GCO_Face* f = make_face(1, {4, 4}, {1, 2, 3, 4, 5, 6, 7, 8});
    m.put(2, GCO_FACE, f);
    rectangle(f, 0, 0, 0, 1, 1, false);
    rectangle(f, 4, 20, 20, 21, 21, true);
    EXPECT_EQ(align_face_loops_in_period(&m.b, 2), 0);
    EXPECT_NEAR(loop_box(f, 1).umin, 20.0, 1e-12);
    // A surface of a kind the closed test does not know fails.
    m.put(3, GCO_POINT, create_point(100, 0.0, 0.0, 0.0));
    f->surfid = 3;
    EXPECT_EQ(align_face_loops_in_period(&m.b, 2), -1);
    EXPECT_EQ(order_wrapping_loops(&m.b, 2), -1);
}

// A loop once round v at u = at, two lines, forward (v rising) or backward.
void round_in_v(GCO_Face* f, int first, double at, double P, bool forward)
{
    if (forward) {
        f->edgecurve[first] = uv_line(at, 0, at, P / 2);
        f->edgecurve[first + 1] = uv_line(at, P / 2, at, P);
    } else {
        f->edgecurve[first] = uv_line(at, P, at, P / 2);
        f->edgecurve[first + 1] = uv_line(at, P / 2, at, 0);
    }
}

// The same once round u at v = at over u0 .. u1.
void round_in_u(GCO_Face* f, int first, double at, double u0, double u1, bool forward)
{
    const double m = 0.5 * (u0 + u1), a = forward ? u0 : u1, b = forward ? u1 : u0;
    f->edgecurve[first] = uv_line(a, at, m, at);
    f->edgecurve[first + 1] = uv_line(m, at, b, at);
}

TEST(OrderWrappingLoops, BandOnACylinderMovesOnlyOnAClosedAcross)
{
    // Round v on a cylinder (closed in v only): the backward loop at u 0 lies below the forward
    // one at u 1; with no period in u it stays.
    const double P = 2 * kPi;
    Block m(3);
    m.put(1, GCO_CYLINDER, cylinder(1.0));
    GCO_Face* f = make_face(1, {2, 2}, {1, 2, 3, 4});
    m.put(2, GCO_FACE, f);
    round_in_v(f, 0, 1.0, P, true);
    round_in_v(f, 2, 0.0, P, false);
    EXPECT_EQ(align_face_loops_in_period(&m.b, 2), 0);
    EXPECT_NEAR(loop_box(f, 1).umin, 0.0, 1e-12);
}

struct Torus_Band {
    Block m{3};
    GCO_Face* f;
    UvBox box{};
    double Pv = 2 * kPi;
    explicit Torus_Band(int loops)
    {
        m.put(1, GCO_TORUS, torus(5.0, 1.0));
        int uc = 0, vc = 0;
        check_surface_closed(m.slots(), 1, &uc, &vc, &box);
        EXPECT_EQ(uc, 1);
        EXPECT_EQ(vc, 1);
        std::vector<int> nedges(loops, 2), ids(2 * loops);
        for (int k = 0; k < 2 * loops; ++k) ids[k] = k + 1;
        f = make_face(1, nedges, ids);
        m.put(2, GCO_FACE, f);
    }
};

TEST(OrderWrappingLoops, BackwardLoopBelowMovesUpOnATorus)
{
    // Round u: the backward loop at v 1 lies below the forward one at v 2 and moves up one v
    // period; a third loop below the forward one and a fourth above the backward one come
    // between them; a fifth, above but landing below the forward one, stays.
    Torus_Band t(5);
    round_in_u(t.f, 0, 2.0, t.box.umin, t.box.umax, true);
    round_in_u(t.f, 2, 1.0, t.box.umin, t.box.umax, false);
    const double mid = 0.5 * (t.box.umin + t.box.umax);
    t.f->edgecurve[4] = uv_line(mid, 0.2, mid + 0.1, 0.4);
    t.f->edgecurve[5] = uv_line(mid + 0.1, 0.4, mid, 0.2);
    t.f->edgecurve[6] = uv_line(mid, 10.0, mid + 0.1, 10.2);
    t.f->edgecurve[7] = uv_line(mid + 0.1, 10.2, mid, 10.0);
    t.f->edgecurve[8] = uv_line(mid, 8.0, mid + 0.1, 8.2);
    t.f->edgecurve[9] = uv_line(mid + 0.1, 8.2, mid, 8.0);
    ASSERT_EQ(align_face_loops_in_period(&t.m.b, 2), 0);
    EXPECT_NEAR(loop_box(t.f, 0).vmin, 2.0, 1e-12);
    EXPECT_NEAR(loop_box(t.f, 1).vmin, 1.0 + t.Pv, 1e-12);
    EXPECT_NEAR(loop_box(t.f, 2).vmin, 0.2 + t.Pv, 1e-12);
    EXPECT_NEAR(loop_box(t.f, 3).vmin, 10.0 - t.Pv, 1e-12);
    EXPECT_NEAR(loop_box(t.f, 4).vmin, 8.0, 1e-12);
}

TEST(OrderWrappingLoops, FailuresOfTheWrappingLoops)
{
    // One loop round u and one round v.
    Torus_Band both(2);
    round_in_u(both.f, 0, 2.0, both.box.umin, both.box.umax, true);
    round_in_v(both.f, 2, 0.5 * (both.box.umin + both.box.umax), both.Pv, true);
    EXPECT_EQ(order_wrapping_loops(&both.m.b, 2), -1);
    EXPECT_NE(align_face_loops_in_period(&both.m.b, 2), 0);
    // Two loops round u the same way.
    Torus_Band same(2);
    round_in_u(same.f, 0, 2.0, same.box.umin, same.box.umax, true);
    round_in_u(same.f, 2, 1.0, same.box.umin, same.box.umax, true);
    EXPECT_EQ(order_wrapping_loops(&same.m.b, 2), -1);
}

// ---- domain repair at degenerate sides

struct Uv_Face_Model {
    Block m{3};
    GCO_Face* f;
    Uv_Face_Model(void* surface, int type, const std::vector<int>& nedges,
                  const std::vector<std::vector<double>>& segs)
    {
        m.put(1, type, surface);
        std::vector<int> ids;
        for (size_t k = 0; k < segs.size(); ++k) ids.push_back(static_cast<int>(k) + 1);
        f = make_face(1, nedges, ids);
        m.put(2, GCO_FACE, f);
        for (size_t k = 0; k < segs.size(); ++k)
            f->edgecurve[k] = uv_line(segs[k][0], segs[k][1], segs[k][2], segs[k][3]);
    }
    int total() const { return face_entry_total_of(f); }
    // The curve of the entry without an edge that the repair added.
    const GCO_Pcurve* added_entry() const
    {
        for (int k = 0; k < total(); ++k)
            if (f->edgeptr[k] == 0) return f->edgecurve[k];
        return nullptr;
    }
    static int face_entry_total_of(const GCO_Face* f)
    {
        int n = 0;
        for (int d = 0; d < f->ndom; ++d) n += f->nedges[d];
        return n;
    }
};

// A bilinear net over the unit square with its four corners.
GCO_Psurface* bilinear(std::vector<std::vector<double>> corners)
{
    return make_net(1, 1, {0, 1}, {0, 1}, [=](int i, int j) { return corners[2 * i + j]; });
}

TEST(RepairFaceDomain, ConeLikeNetGetsAnEdgeAlongItsApex)
{
    // Row 0 collapses to the apex: the v low side. The loop reaches it at u 0 and leaves at u 1.
    Uv_Face_Model face(bilinear({{0, 0, 1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}}), GCO_PSURFACE, {3},
                       {{1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}});
    ASSERT_EQ(repair_face_domain_at_degenerate_sides(&face.m.b, 2, 1e-6), 0);
    ASSERT_EQ(face.total(), 4);
    const GCO_Pcurve* side = face.added_entry();
    ASSERT_NE(side, nullptr);
    for (int i = 0; i < side->npoints; ++i)
        EXPECT_NEAR(side->points[4 * i + 1] + side->origin.y, 0.0, 1e-12);
}

TEST(RepairFaceDomain, DegenerateBothWaysIsRepairedAlongUOnly)
{
    // Column 0 and row 0 collapse to one point. Loop 0 meets the u low side at v 0.8 and 0.2;
    // loop 1 meets the v low side at u 0.7 and 0.3 and stays open.
    Uv_Face_Model face(
        bilinear({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}), GCO_PSURFACE, {2, 2},
        {{0, 0.2, 1, 0.5}, {1, 0.5, 0, 0.8}, {0.3, 0, 0.5, 0.6}, {0.5, 0.6, 0.7, 0}});
    ASSERT_EQ(repair_face_domain_at_degenerate_sides(&face.m.b, 2, 1e-6), 0);
    EXPECT_EQ(face.f->nedges[0], 3);
    EXPECT_EQ(face.f->nedges[1], 2);
    const GCO_Pcurve* side = face.added_entry();
    ASSERT_NE(side, nullptr);
    for (int i = 0; i < side->npoints; ++i)
        EXPECT_NEAR(side->points[4 * i] + side->origin.x, 0.0, 1e-12);
}

TEST(RepairFaceDomain, SurfacesWithoutDegenerateSidesAreLeftAlone)
{
    const std::vector<std::vector<double>> square{{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 0}};
    Uv_Face_Model plane(plane_xy(), GCO_PLANE, {3}, square);
    EXPECT_EQ(repair_face_domain_at_degenerate_sides(&plane.m.b, 2, 1e-6), 0);
    EXPECT_EQ(plane.total(), 3);
    Uv_Face_Model cyl(cylinder(1.0), GCO_CYLINDER, {3}, square);
    EXPECT_EQ(repair_face_domain_at_degenerate_sides(&cyl.m.b, 2, 1e-6), 0);
    EXPECT_EQ(cyl.total(), 3);
}

TEST(RepairFaceDomain, FailedRepairWarns)
{
    // The v form fails on a junction whose v ends meet one period apart with a u gap.
    Uv_Face_Model face(bilinear({{0, 0, 1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}}), GCO_PSURFACE, {2},
                       {{0.2, 0.3, 0.0, 0.5}, {1.0, 0.5005, 0.2, 0.3}});
    Log_Capture log;
    EXPECT_EQ(repair_face_domain_at_degenerate_sides(&face.m.b, 2, 1e-6), -1);
    EXPECT_TRUE(log.has("WARN : Unable to process surface domain for surface id"));
}

} // namespace
