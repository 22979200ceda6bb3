#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_split/degenerate_sides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/edge_curves/edge_curve_fits.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/edge_curves/surface_settings.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "runtime/settings.h"
#include "runtime/settings_tables.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

// A string of one point: no builder can make its (u, v) curve.
GCO_String* point_string()
{
    const double p[3] = {0, 0, 0};
    return create_string(GCO_STRING_POINT_ARRAY, 1, p, GCO_STRING_END);
}

// Plane 0, a string curve 1 (a segment, or a single point when no curve is
// to be made), an edge 2 on it, a vertex 3, the face in slot 4.
struct Plane_Model {
    Block m{5};
    GCO_Face* f = nullptr;
    explicit Plane_Model(const std::vector<int>& ids, bool buildable = true)
    {
        m.put(0, GCO_PLANE, plane_xy());
        m.put(1, GCO_STRING, buildable ? line_string(0, 0, 0, 1, 0, 0) : point_string());
        m.put(2, GCO_EDGE, make_edge(1));
        m.put(3, GCO_VERTEX, make_vertex(0, 0, 0));
        f = make_face(0, {static_cast<int>(ids.size())}, ids);
        m.put(4, GCO_FACE, f);
    }
};

TEST(GenerateFaceEdgeData, AnEdgeWithoutAnyCurveMarksTheFace)
{
    for (int report : {1, 0}) {
        Plane_Model p({2}, false);
        Log_Capture log;
        EXPECT_EQ(generate_face_edge_data(&p.m.b, 4, 1e-6, report), -1);
        EXPECT_EQ(p.m[4].he_id, GCO_HE_ID_FACE_FAILED);
        EXPECT_EQ(log.has("Error in generation of face 4 edge data\n"), report == 1);
    }
}

TEST(GenerateFaceEdgeData, AnOldCurveIsKeptSilently)
{
    Plane_Model p({2}, false);
    p.f->edgecurve[0] = uv_line(0, 0, 1, 0);
    GCO_Pcurve* old = p.f->edgecurve[0];
    Log_Capture log;
    EXPECT_EQ(generate_face_edge_data(&p.m.b, 4, 1e-6, 1), -1);
    EXPECT_EQ(p.f->edgecurve[0], old);
    EXPECT_EQ(p.m[4].he_id, 4);
    EXPECT_EQ(log.text(), "");
}

TEST(GenerateFaceEdgeData, BadIdsFailTheirEntry)
{
    // an "edge" id naming the vertex slot, one beyond the block, a vertex loop on a string
    for (int bad : {3, 40, -1}) {
        Plane_Model p({bad});
        Log_Capture log;
        EXPECT_EQ(generate_face_edge_data(&p.m.b, 4, 1e-6, 1), -1) << bad;
        EXPECT_EQ(p.m[4].he_id, GCO_HE_ID_FACE_FAILED) << bad;
    }
    Plane_Model p({2});
    EXPECT_EQ(generate_face_edge_data(&p.m.b, 2, 1e-6, 1), -1); // not a face
    EXPECT_EQ(generate_face_edge_data(&p.m.b, -3, 1e-6, 1), -1);
}

TEST(GenerateFaceEdgeData, VertexLoopFailureMarksEvenWithoutReport)
{
    Block m(3);
    m.put(0, GCO_SPHERE, sphere(1.0));
    m.put(1, GCO_VERTEX, make_vertex(1, 0, 0)); // on the equator, not a pole
    GCO_Face* f = make_face(0, {1}, {-1});
    m.put(2, GCO_FACE, f);
    Log_Capture log;
    EXPECT_EQ(generate_face_edge_data(&m.b, 2, 1e-6, 0), -1);
    EXPECT_EQ(m[2].he_id, GCO_HE_ID_FACE_FAILED);
    EXPECT_FALSE(log.has("vertex loop data"));
    // at the pole the loop is made
    m.rec<GCO_Vertex>(1)->org = Vec3{0, 0, 1};
    m[2].he_id = 2;
    EXPECT_EQ(generate_face_edge_data(&m.b, 2, 1e-6, 0), 0);
    ASSERT_NE(f->edgecurve[0], nullptr);
}

TEST(RegenerateFaceEdgeData, AMarkedFaceBecomesRegeneratingAndStays)
{
    // every entry anew, as the polyline through four samples per unit
    Plane_Model p({2});
    GCO_Pcurve* old = uv_line(0, 0, 1, 0);
    p.f->edgecurve[0] = old;
    p.m[4].he_id = GCO_HE_ID_FACE_FAILED;
    Log_Capture log;
    EXPECT_EQ(regenerate_face_edge_data(&p.m.b, 4), 0);
    EXPECT_EQ(p.m[4].he_id, -9998);
    ASSERT_NE(p.f->edgecurve[0], nullptr);
    EXPECT_EQ(p.f->edgecurve[0]->degree, 1);
    EXPECT_EQ(p.f->edgecurve[0]->npoints, 5);
    EXPECT_DOUBLE_EQ(p.f->edgecurve[0]->points[8], 0.5);
    // the simple form only builds what is missing: nothing here
    const GCO_Pcurve* kept = p.f->edgecurve[0];
    EXPECT_EQ(regenerate_face_simple_edge_data(&p.m.b, 4), 0);
    EXPECT_EQ(p.f->edgecurve[0], kept);
    free_pcurve(&p.f->edgecurve[0]);
    EXPECT_EQ(regenerate_face_simple_edge_data(&p.m.b, 4), 0);
    EXPECT_NE(p.f->edgecurve[0], nullptr);
    EXPECT_EQ(log.text(), "");
    // a curve that cannot be made marks the face
    Plane_Model q({2}, false);
    EXPECT_EQ(regenerate_face_simple_edge_data(&q.m.b, 4), -1);
    EXPECT_TRUE(log.has("Error in generation of face 4 simple edge data\n"));
    EXPECT_EQ(q.m[4].he_id, GCO_HE_ID_FACE_FAILED);
}

TEST(MfcltCheck, CurvesBeyondTheSurfaceBoxAreDropped)
{
    // a cylinder's v range 0 .. 2 pi; old curves kept by a failing rebuild
    struct Case {
        double over;
        bool dropped;
    };
    mfclt_check = 1;
    for (const Case c : {Case{0.02, true}, Case{0.005, false}}) {
        Block m(4);
        m.put(0, GCO_CYLINDER, cylinder(1.0));
        m.put(1, GCO_STRING, point_string());
        m.put(2, GCO_EDGE, make_edge(1));
        GCO_Face* f = make_face(0, {2}, {2, 2});
        m.put(3, GCO_FACE, f);
        const double vmax = 2 * kPi * (1.0 + c.over);
        f->edgecurve[0] = uv_line(0, 0.5, 0, vmax);
        f->edgecurve[1] = uv_line(0, vmax, 0, 0.5);
        Log_Capture log;
        EXPECT_EQ(generate_face_edge_data(&m.b, 3, 1e-6, 1), -1);
        EXPECT_EQ(f->edgecurve[0] == nullptr, c.dropped) << c.over;
        EXPECT_EQ(f->edgecurve[1] == nullptr, c.dropped) << c.over;
        EXPECT_EQ(log.has("WARNING: Special mfclt check failure for Face gco 3\n"), c.dropped);
    }
    mfclt_check = 0;
}

TEST(SurfaceSettings, KeywordsAndDefaults)
{
    const Settings_Table* table = nullptr;
    for (int i = 0; i < settings_table_count(); ++i)
        if (std::string(settings_table_at(i)->name) == "geometry surfaces")
            table = settings_table_at(i);
    ASSERT_NE(table, nullptr);
    char a[] = "MFCLT_CHECK", b[] = "make_face_force", c[] = "make_face";
    char* words[] = {a, b, c};
    int pos = 0;
    EXPECT_EQ(table->apply_keyword(3, words, &pos), 1);
    pos = 1;
    EXPECT_EQ(table->apply_keyword(3, words, &pos), 1);
    pos = 2;
    EXPECT_EQ(table->apply_keyword(3, words, &pos), 0);
    EXPECT_EQ(mfclt_check, 1);
    EXPECT_EQ(make_face_force, 1);
    // the forced retry clears its flag again
    Plane_Model p({2}, false);
    EXPECT_EQ(generate_face_edge_data(&p.m.b, 4, 1e-6, 0), -1);
    EXPECT_EQ(force_fit_now, 0);
    table->reset();
    EXPECT_EQ(mfclt_check, 0);
    EXPECT_EQ(make_face_force, 0);
}

TEST(FaceUvBox, ControlPolygonsOrEvaluatedRationalCurves)
{
    Plane_Model p({2, 2});
    UvBox b{};
    EXPECT_EQ(face_uv_box(p.f, &b), -1);
    EXPECT_EQ(face_domain_uv_box(p.f, 0, &b), -1);
    p.f->edgecurve[1] = uv_line(0, 0, 1, 2);
    ASSERT_EQ(face_uv_box(p.f, &b), 0);
    EXPECT_EQ(b.umin, 0);
    EXPECT_EQ(b.vmin, 0);
    EXPECT_EQ(b.umax, 1);
    EXPECT_EQ(b.vmax, 2);
    // a rational arc from 45 to 135 degrees: its polygon peaks at sqrt 2, the arc at 1
    const double r = std::sqrt(0.5);
    const double pts[12] = {r, r, 0, 1, 0, 2 * r, 0, r, -r, r, 0, 1};
    const double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    free_pcurve(&p.f->edgecurve[1]);
    p.f->edgecurve[1] = create_pcurve(702, 2, 3, pts, knots, origin, 0, ext, 0, 1, 0, 0, 0);
    ASSERT_EQ(face_domain_uv_box(p.f, 0, &b), 0);
    EXPECT_NEAR(b.vmax, 1.0, 1e-12);
    EXPECT_NEAR(b.umin, -r, 1e-12);
    ASSERT_EQ(face_uv_box(p.f, &b), 0);
    EXPECT_NEAR(b.vmax, 2 * r, 1e-12);
    EXPECT_EQ(face_domain_uv_box(p.f, 1, &b), -1);
}

TEST(ReverseFaceSense, TwiceRestoresTheFace)
{
    Plane_Model p({2, 2, 2});
    p.f->direction[1] = -1;
    p.f->edgecurve[0] = uv_line(0, 0, 1, 0);
    p.f->edgecurve[2] = uv_line(1, 1, 0, 0);
    GCO_Face* ref = copy_face(&p.f);
    reverse_face_sense(p.f);
    EXPECT_EQ(p.f->dirn, -1);
    EXPECT_EQ(p.f->direction[1], 1);
    EXPECT_EQ(p.f->edgecurve[1], nullptr);
    double s[2], e[2];
    ASSERT_TRUE(uv_curve_ends(p.f->edgecurve[0], s, e)); // the old last entry, reversed
    EXPECT_EQ(s[0], 0.0);
    EXPECT_EQ(e[0], 1.0);
    EXPECT_EQ(e[1], 1.0);
    reverse_face_sense(p.f);
    EXPECT_TRUE(face_equal(p.f, ref));
    free_face(&ref);
}

TEST(SplitFaceEdge, NewEdgeFollowsAlongTheLoop)
{
    for (int dir : {1, -1}) {
        Plane_Model p({2, 2});
        p.m.put(3, GCO_EDGE, make_edge(1)); // the new edge (replaces the vertex)
        p.f->direction[0] = dir;
        p.f->edgecurve[0] = uv_line(0, 0, 4, 0);
        ASSERT_EQ(split_face_edge_uv_curve(&p.m.b, 4, 0, 0, 0.25, 3), 0);
        EXPECT_EQ(p.f->nedges[0], 3);
        EXPECT_EQ(p.f->edgeptr[0], dir > 0 ? 2 : 3);
        EXPECT_EQ(p.f->edgeptr[1], dir > 0 ? 3 : 2);
        EXPECT_EQ(p.f->direction[1], dir);
        EXPECT_EQ(p.f->edgeptr[2], 2);
        double s[2], e[2];
        ASSERT_TRUE(uv_curve_ends(p.f->edgecurve[0], s, e));
        EXPECT_NEAR(e[0], 1.0, 1e-12);
        ASSERT_TRUE(uv_curve_ends(p.f->edgecurve[1], s, e));
        EXPECT_NEAR(s[0], 1.0, 1e-12);
        EXPECT_NEAR(e[0], 4.0, 1e-12);
        // a new edge id that is not an edge is refused
        EXPECT_EQ(split_face_edge_uv_curve(&p.m.b, 4, 0, 0, 0.5, 1), -1);
        EXPECT_EQ(split_face_edge_uv_curve(&p.m.b, 4, 0, 7, 0.5, 3), -1);
    }
}

TEST(ReverseFaceSurface, CurvesFollowTheReversedParameters)
{
    // a psurface over u 0 .. 2: a curve at u 0.5 lands at u 1.5
    Block m(2);
    m.put(0, GCO_PSURFACE, make_net(1, 1, {0, 2}, {0, 1}, [](int i, int j) {
              return std::vector<double>{2.0 * j, double(i), 0};
          }));
    GCO_Face* f = make_face(0, {1}, {5});
    m.put(1, GCO_FACE, f);
    f->edgecurve[0] = uv_line(0.5, 0.0, 0.5, 1.0);
    reverse_face_surface(&m.b, 1);
    EXPECT_EQ(f->dirn, -1);
    double s[2], e[2];
    ASSERT_TRUE(uv_curve_ends(f->edgecurve[0], s, e));
    EXPECT_NEAR(s[0], 1.5, 1e-12);
    EXPECT_NEAR(s[1], 1.0, 1e-12); // reversed along its own direction
    EXPECT_NEAR(e[1], 0.0, 1e-12);
    // on a plane v is negated
    Block q(2);
    q.put(0, GCO_PLANE, plane_xy());
    GCO_Face* g = make_face(0, {1}, {5});
    q.put(1, GCO_FACE, g);
    g->edgecurve[0] = uv_line(1, 2, 3, 4);
    reverse_face_surface(&q.b, 1);
    ASSERT_TRUE(uv_curve_ends(g->edgecurve[0], s, e));
    EXPECT_NEAR(s[1], -4.0, 1e-12);
    EXPECT_NEAR(e[1], -2.0, 1e-12);
}

TEST(SimplifyFaceSurfaces, CylinderOfRevolutionBecomesACylinder)
{
    Block m(3);
    GCO_Srev* s = srev_about_z(GCO_STRING, line_string(2, 0, 0, 2, 0, 3), 0.0, kPi / 2);
    GCO_Psurface* ps = nullptr;
    ASSERT_EQ(srev_to_psurface(s, 1e-7, &ps), 0);
    free_srevolution(&s);
    m.put(0, GCO_PSURFACE, ps);
    GCO_Face* f = make_face(0, {1}, {7});
    m.put(1, GCO_FACE, f);
    const int32_t nf = 1, ids[1] = {1};
    m.put(2, GCO_BREP, create_bsolid(2400, 0, 1, &nf, ids));
    Log_Capture log;
    EXPECT_EQ(simplify_face_surfaces(&m.b, 3, 1e-4), 0);
    EXPECT_EQ(m[0].header->entity_type, GCO_CYLINDER);
    EXPECT_NEAR(m.rec<GCO_Cylinder>(0)->radius, 2.0, 1e-6);
    EXPECT_EQ(log.text(), ""); // a face without curves is left without them
}

TEST(UvCurveQueries, AreaBoxVertexEdgesAndDegenerateSides)
{
    // counter-clockwise unit square as four lines: minus twice the area
    const double sq[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    double sum = 0.0;
    for (int k = 0; k < 4; ++k) {
        GCO_Pcurve* pc = uv_line(sq[k][0], sq[k][1], sq[k + 1][0], sq[k + 1][1]);
        double a = 0;
        ASSERT_EQ(pcurve_uv_area(pc, &a), 0);
        sum += a;
        free_pcurve(&pc);
    }
    EXPECT_NEAR(sum, -2.0, 1e-12);
    GCO_Pcurve* pc = uv_line(2, -1, -3, 5);
    pc->origin = Vec3{1, 1, 0};
    UvBox b{};
    pcurve_control_uv_box(pc, &b);
    EXPECT_EQ(b.umin, -2);
    EXPECT_EQ(b.vmin, 0);
    EXPECT_EQ(b.umax, 3);
    EXPECT_EQ(b.vmax, 6);
    pc->trim = 1; // sampled now: the same straight line
    double a1 = 0;
    ASSERT_EQ(pcurve_uv_area(pc, &a1), 0);
    EXPECT_NEAR(a1, (-3.0 - 2.0) * (6.0 + 0.0), 1e-12);
    free_pcurve(&pc);

    Plane_Model p({2});
    ASSERT_EQ(add_vertex_edge(&p.m.b, 3, 2), 0);
    ASSERT_EQ(add_vertex_edge(&p.m.b, 3, 2), 0);
    EXPECT_EQ(p.m.rec<GCO_Vertex>(3)->ncurves, 2);
    EXPECT_EQ(p.m.rec<GCO_Vertex>(3)->edgelist[1], 2);
    EXPECT_EQ(add_vertex_edge(&p.m.b, 2, 2), -1);

    int next = 5;
    EXPECT_EQ(process_face_degenerate_sides(p.f, 1, 0, &p.m.b, &next), 0); // a curve is missing
    p.f->edgecurve[0] = uv_line(0, 0, 1, 0);
    // Both sides run and their results add up: the lone open line closes in
    // u (its ends meet in v) but not in v, which fails with its warning.
    Log_Capture log;
    EXPECT_EQ(process_face_degenerate_sides(p.f, 1, 0, &p.m.b, &next), 0);
    EXPECT_EQ(process_face_degenerate_sides(p.f, 1, 2, &p.m.b, &next), -1);
    EXPECT_TRUE(log.has("Unable to process surface domain for surface id 0"));
    EXPECT_EQ(next, 5);
    EXPECT_EQ(p.f->ndom, 1);
}

} // namespace

namespace {

// One-entry faces: surface 0, edge curve 1, edge 2, face 3.
struct Route_Face {
    Block m{4};
    GCO_Face* f;
    Route_Face(int stype, void* surface, int ctype, void* curve, int direction)
    {
        m.put(0, stype, surface);
        m.put(1, ctype, curve);
        m.put(2, GCO_EDGE, make_edge(1));
        f = make_face(0, {1}, {2}, {direction});
        m.put(3, GCO_FACE, f);
    }
};

GCO_Psurface* flat_square()
{
    return make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
        return std::vector<double>{3.0 * j - 1.5, 3.0 * i - 1.5, 0.0};
    });
}

GCO_String* polyline(const std::vector<double>& p)
{
    return create_string(GCO_STRING_POINT_ARRAY, static_cast<int>(p.size() / 3), p.data(),
                         GCO_STRING_END);
}

// The meridian of the unit sphere at longitude 0.5 from angle a0 to a1 over
// the equator, as an exact pcurve.
GCO_Pcurve* meridian(double a0, double a1)
{
    const double c = std::cos(0.5), s = std::sin(0.5);
    const double C[3] = {0, 0, 0}, o[9] = {c, 0, s, s, 0, -c, 0, 1, 0};
    GCO_Conic* arc = create_conic(GCO_CONIC_ARC, C, 1.0, a0, a1, o);
    GCO_Pcurve* pc = nullptr;
    conic_to_pcurve_exact(arc, &pc);
    free_conic(&arc);
    return pc;
}

// A small circle of the unit sphere through the north pole, from 1.2
// radians before the pole to 0.2 after it, as two exact rational arcs
// joined at the pole: no fit takes a sample on the pole, and no iso line
// follows it, but cut at the pole (within the last sixth) it is an edge into
// the pole.
GCO_Pcurve* small_circle_over_the_pole()
{
    const double beta = 0.6, h = std::cos(beta), r = std::sin(beta);
    const double n[3] = {std::sin(beta) * std::cos(0.5), std::sin(beta) * std::sin(0.5), h};
    const double C[3] = {h * n[0], h * n[1], h * n[2]};
    const double X[3] = {-C[0] / r, -C[1] / r, (1 - C[2]) / r};
    const double Y[3] = {n[1] * X[2] - n[2] * X[1], n[2] * X[0] - n[0] * X[2],
                         n[0] * X[1] - n[1] * X[0]};
    std::vector<double> pts;
    auto at = [&](double th, double scale, double w) {
        for (int k = 0; k < 3; ++k)
            pts.push_back(C[k] + scale * r * (std::cos(th) * X[k] + std::sin(th) * Y[k]));
        pts.push_back(w);
    };
    const double a = -1.2, m = 0.0, b = 0.2;
    at(a, 1, 1);
    at(0.5 * (a + m), 1 / std::cos(0.5 * (m - a)), std::cos(0.5 * (m - a)));
    at(m, 1, 1);
    at(0.5 * (m + b), 1 / std::cos(0.5 * (b - m)), std::cos(0.5 * (b - m)));
    at(b, 1, 1);
    const double knots[6] = {a, a, m, m, b, b}, origin[3] = {0, 0, 0}, ext[2] = {a, b};
    return create_pcurve(GCO_PCURVE_NURBS, 2, 5, pts.data(), knots, origin, 0, ext, 0, 1, 0, 0, 0);
}

// The same poles but for a shift of the whole curve by whole periods of
// the surface (2 pi in v on the sphere), as the face may move its curves.
bool same_up_to_periods(const GCO_Pcurve* a, const GCO_Pcurve* b)
{
    if (!a || !b || a->degree != b->degree || a->npoints != b->npoints) return false;
    const double P = 2 * kPi;
    const double shift = (b->points[1] + b->origin.y) - (a->points[1] + a->origin.y);
    if (std::fabs(shift / P - std::round(shift / P)) > 1e-9) return false;
    for (int i = 0; i < a->npoints; ++i) {
        const double* p = a->points + 4 * i;
        const double* q = b->points + 4 * i;
        if (std::fabs(p[0] + a->origin.x - q[0] - b->origin.x) > 1e-12 ||
            std::fabs(p[1] + a->origin.y + shift - q[1] - b->origin.y) > 1e-9)
            return false;
    }
    return std::equal(a->knots, a->knots + a->npoints + a->degree - 1, b->knots);
}

} // namespace

TEST(FaceEdgeRoutes, EveryRouteOfTheFullAndTheAlternateMethod)
{
    // The face's curve is the one the expected builder makes for the edge.
    enum Expect {
        BY_SAMPLING,
        FROM_STRING,
        FROM_PCURVE,
        SNAP_RETRY,
        SAMPLING_ALT,
        FIT_ALT,
        AT_KNOTS,
        NONE
    };
    std::vector<double> arc_points, square = {1, 1, 0, -1, 1, 0, -1, -1, 0, 1, -1, 0, 1, 1, 0};
    for (int i = 0; i <= 40; ++i)
        arc_points.insert(arc_points.end(), {std::cos(0.05 * i), std::sin(0.05 * i), 0.0});
    const double C[3] = {0, 0, 0}, o[9] = {1, 0, 0, 0, 0.6, 0.8, 0, 0.8, -0.6};
    struct Case {
        const char* what;
        bool alternate;
        bool flat;
        std::function<std::pair<int, void*>()> curve;
        Expect expect;
    };
    auto conic = [&] {
        return std::pair<int, void*>{GCO_CONIC, create_conic(GCO_CONIC_ARC, C, 1.0, 0.3, 2.0, o)};
    };
    auto smooth = [&] { return std::pair<int, void*>{GCO_STRING, polyline(arc_points)}; };
    auto closed = [&] { return std::pair<int, void*>{GCO_STRING, polyline(square)}; };
    auto pcurve = [] { return std::pair<int, void*>{GCO_PCURVE, meridian(0.2, 1.2)}; };
    auto over_pole = [] { return std::pair<int, void*>{GCO_PCURVE, small_circle_over_the_pole()}; };
    // a sample right on the pole defeats every fit
    auto on_pole = [] {
        return std::pair<int, void*>{GCO_PCURVE, meridian(kPi / 2 - 0.3, kPi / 2 + 0.3)};
    };
    const Case cases[] = {
        {"conic", false, false, conic, BY_SAMPLING},
        {"string", false, true, smooth, FROM_STRING},
        {"closed string", false, true, closed, BY_SAMPLING},
        {"pcurve", false, false, pcurve, FROM_PCURVE},
        {"small circle over the pole", false, false, over_pole, SNAP_RETRY},
        {"pcurve over the pole", false, false, on_pole, NONE},
        {"conic, alternate", true, false, conic, SAMPLING_ALT},
        {"string, alternate", true, true, smooth, FROM_STRING},
        {"closed string, alternate", true, true, closed, SAMPLING_ALT},
        {"pcurve, alternate", true, false, pcurve, FIT_ALT},
        {"pcurve over the pole, alternate", true, false, on_pole, AT_KNOTS},
    };
    for (const Case& c : cases)
        for (int dir : {1, -1}) {
            const auto curve = c.curve();
            Route_Face r(c.flat ? GCO_PSURFACE : GCO_SPHERE,
                         c.flat ? static_cast<void*>(flat_square()) : sphere(1.0), curve.first,
                         curve.second, dir);
            Log_Capture log;
            const int rc = c.alternate ? generate_face_edge_data_alt(&r.m.b, 3)
                                       : generate_face_edge_data(&r.m.b, 3, 1e-5, 1);
            const std::string what = std::string(c.what) + (dir > 0 ? "" : ", reversed");
            if (c.expect == NONE) {
                EXPECT_EQ(rc, -1) << what;
                EXPECT_EQ(r.f->edgecurve[0], nullptr) << what;
                EXPECT_TRUE(log.has("Error in generation of face 3 edge data\n")) << what;
                continue;
            }
            ASSERT_EQ(rc, 0) << what;
            double ends[6];
            GCO_Pcurve* direct = nullptr;
            GCO_Block* b = &r.m.b;
            int made = -1;
            switch (c.expect) {
            case BY_SAMPLING:
                made = create_edge_curve_by_sampling(b, 0, 1, dir, 1e-5, ends, &direct);
                break;
            case FROM_STRING:
                made = create_edge_curve_from_string(b, 0, 1, dir, ends, &direct);
                break;
            case FROM_PCURVE:
                made = create_edge_curve_from_pcurve(b, 0, 1, dir, 1e-5, ends, &direct);
                break;
            case SNAP_RETRY:
                ASSERT_EQ(create_edge_curve(b, 0, 1, dir, 1e-5, ends, &direct), -1) << what;
                made = create_edge_curve_snap_degenerate(b, 0, 1, dir, 0.01, 1e-5, ends, &direct);
                break;
            case SAMPLING_ALT:
                made = create_edge_curve_by_sampling_alt(b, 0, 1, dir, ends, &direct);
                break;
            case FIT_ALT: made = fit_edge_curve_from_pcurve(b, 0, 1, dir, ends, &direct); break;
            case AT_KNOTS: made = create_edge_curve_at_knots(b, 0, 1, dir, ends, &direct); break;
            default: break;
            }
            ASSERT_EQ(made, 0) << what;
            EXPECT_TRUE(same_up_to_periods(r.f->edgecurve[0], direct)) << what;
            EXPECT_EQ(log.has("  - Alternate method OK, ignore last error(s)\n"),
                      c.expect == AT_KNOTS)
                << what;
            free_pcurve(&direct);
        }
}

TEST(FaceEdgeRoutes, TheForcedRetryAcceptsAnyFitAndClearsItsFlag)
{
    // a pcurve edge across a slit of the sphere and back: no fit converges,
    // its ends are far from the poles; with make_face_force the retry takes
    // the first fit
    Block scratch(1);
    scratch.put(0, GCO_SPHERE, sphere(1.0));
    std::vector<double> pts, knots = {0, 0, 0};
    for (int i = 0; i <= 20; ++i) {
        const double t = i / 20.0, uv[2] = {0.3 + 0.7 * t, 0.015 - 0.08 * t * (1 - t)};
        double S[9];
        eval_surface_pts_derivs(scratch.slots(), 0, 1, uv, S);
        pts.insert(pts.end(), {S[0], S[1], S[2], 1.0});
    }
    for (int i = 1; i < 19; ++i) knots.push_back(i);
    knots.insert(knots.end(), {19, 19, 19});
    const double origin[3] = {0, 0, 0}, ext[2] = {0, 19};
    for (int force : {0, 1}) {
        GCO_Srev* slit = nullptr;
        {
            GCO_String* axis = line_string(0, 0, 0, 0, 0, 1);
            const double frame[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0}, vertex[3] = {0, 0, 0};
            void* arc = create_conic(GCO_CONIC_ARC, vertex, 1.0, -kPi / 2, kPi / 2, frame);
            GCO_Generator* g = create_generator(1200, GCO_CONIC, &arc);
            free_conic(reinterpret_cast<GCO_Conic**>(&arc));
            slit = create_srevolution(1300, 0.01, 2 * kPi, &axis, &g);
            free_string(&axis);
            free_generator(&g);
        }
        Route_Face r(GCO_SREVOLUTION, slit, GCO_PCURVE,
                     create_pcurve(GCO_PCURVE_NURBS, 3, 21, pts.data(), knots.data(), origin, 0,
                                   ext, 0, 0, 0, 0, 0),
                     1);
        make_face_force = force;
        Log_Capture log;
        EXPECT_EQ(generate_face_edge_data(&r.m.b, 3, 1e-4, 1), force ? 0 : -1);
        EXPECT_EQ(r.f->edgecurve[0] != nullptr, force == 1);
        EXPECT_EQ(force_fit_now, 0);
        make_face_force = 0;
    }
}

// A degenerate entry (edge id 0) on a surface that has no degenerate side
// cannot be made: the face is marked failed, the message only with report 1.
TEST(GenerateFaceEdgeData, ADegenerateEntryOnAPlaneMarksTheFace)
{
    for (int report : {1, 0}) {
        Plane_Model p({2, 0});
        Log_Capture log;
        EXPECT_EQ(generate_face_edge_data(&p.m.b, 4, 1e-6, report), -1) << report;
        EXPECT_EQ(p.m[4].he_id, GCO_HE_ID_FACE_FAILED) << report;
        EXPECT_EQ(log.has("Error in generation of face 4 degenerate edge data\n"), report == 1)
            << log.text();
        EXPECT_NE(p.f->edgecurve[0], nullptr); // the real edge keeps the curve it got
    }
}
