/*
 * Checks how the (u, v) curves of a face's edges are built, and how later operations keep them in
 * step with the face: reversal, splitting, boxes, areas and surface simplification. The tests
 * typically fill a small block whose slots refer to each other by index, call one operation, and
 * look at its return code, the face's edgecurve entries, the log and the he_id of the face's slot.
 * That he_id carries state between calls: a failed build leaves a mark there, which a later
 * regeneration reads and changes. The settings mfclt_check and make_face_force are globals shared
 * by the tests, so whichever test sets them has to clear them again.
 */
#include "geometry/face_edge_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/face_access.h"
#include "geometry/surface_convert.h"
#include "geometry/surface_settings.h"
#include "runtime/settings.h"
#include "runtime/settings_tables.h"
#include "surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

// Plane 0, a string curve 1, an edge 2 on it, a vertex 3, the face in slot 4.
struct Plane_Model {
    Block m{5};
    GCO_Face* f = nullptr;
    explicit Plane_Model(const std::vector<int>& ids)
    {
        m.put(0, GCO_PLANE, plane_xy());
        m.put(1, GCO_STRING, line_string(0, 0, 0, 1, 0, 0));
        m.put(2, GCO_EDGE, make_edge(1));
        m.put(3, GCO_VERTEX, make_vertex(0, 0, 0));
        // All ids go into one loop, so {2, 2} makes two entries on the same edge. No curves are
        // attached here; a test that needs one sets edgecurve itself.
        f = make_face(0, {static_cast<int>(ids.size())}, ids);
        m.put(4, GCO_FACE, f);
    }
};

TEST(GenerateFaceEdgeData, AnEdgeWithoutAnyCurveMarksTheFace)
{
    // The report argument decides about the message alone: the return code and the mark on the
    // face are the same for 1 and 0.
    for (int report : {1, 0}) {
        Plane_Model p({2});
        Log_Capture log;
        EXPECT_EQ(generate_face_edge_data(&p.m.b, 4, 1e-6, report), -1);
        EXPECT_EQ(p.m[4].he_id, GCO_HE_ID_FACE_FAILED);
        EXPECT_EQ(log.has("Error in generation of face 4 edge data\n"), report == 1);
    }
}

TEST(GenerateFaceEdgeData, AnOldCurveIsKeptSilently)
{
    Plane_Model p({2});
    p.f->edgecurve[0] = uv_line(0, 0, 1, 0);
    GCO_Pcurve* old = p.f->edgecurve[0];
    Log_Capture log;
    // The build still returns -1, but because the entry already has a curve, the face is not
    // marked and nothing is logged, even with report 1. A caller can't tell from the return code
    // alone whether the face has lost its curves.
    EXPECT_EQ(generate_face_edge_data(&p.m.b, 4, 1e-6, 1), -1);
    EXPECT_EQ(p.f->edgecurve[0], old);
    EXPECT_EQ(p.m[4].he_id, 4);
    EXPECT_EQ(log.text(), "");
}

TEST(GenerateFaceEdgeData, BadIdsFailTheirEntry)
{
    // an "edge" id naming the vertex slot, one beyond the block, a vertex loop on a string
    for (int bad : {3, 40, -1}) {
        // A negative id names a vertex slot with its sign changed, so -1 leads to slot 1, which
        // holds the string. Id 3 exists but has the wrong type, and 40 lies beyond the five slots.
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
    // The id -1 makes a loop of a single vertex, the one in slot 1. Such a loop needs a point
    // where the surface degenerates, which the equator point (1, 0, 0) is not.
    GCO_Face* f = make_face(0, {1}, {-1});
    m.put(2, GCO_FACE, f);
    Log_Capture log;
    EXPECT_EQ(generate_face_edge_data(&m.b, 2, 1e-6, 0), -1);
    EXPECT_EQ(m[2].he_id, GCO_HE_ID_FACE_FAILED);
    EXPECT_FALSE(log.has("vertex loop data"));
    // at the pole the loop is made
    m.rec<GCO_Vertex>(1)->org = Vec3{0, 0, 1};
    // The mark left by the failed call is taken off by hand, putting back the slot's own index, so
    // that the second call starts from an unmarked face.
    m[2].he_id = 2;
    EXPECT_EQ(generate_face_edge_data(&m.b, 2, 1e-6, 0), 0);
    ASSERT_NE(f->edgecurve[0], nullptr);
}

TEST(RegenerateFaceEdgeData, AMarkedFaceBecomesRegeneratingAndStays)
{
    Plane_Model p({2});
    p.f->edgecurve[0] = uv_line(0, 0, 1, 0);
    p.m[4].he_id = GCO_HE_ID_FACE_FAILED;
    Log_Capture log;
    EXPECT_EQ(regenerate_face_edge_data(&p.m.b, 4), -1); // the simple builder is not there yet
    // A third state, distinct from both the slot index and GCO_HE_ID_FACE_FAILED. It stays after
    // the failed rebuild, and the old curve stays with it.
    EXPECT_EQ(p.m[4].he_id, -9998);
    EXPECT_NE(p.f->edgecurve[0], nullptr);
    // the simple form only builds what is missing: nothing here
    EXPECT_EQ(regenerate_face_simple_edge_data(&p.m.b, 4), 0);
    // Freeing through the entry's address leaves it empty, so the simple form now has something to
    // build. That attempt fails, logs its own message and replaces -9998 with the failure mark.
    free_pcurve(&p.f->edgecurve[0]);
    EXPECT_EQ(regenerate_face_simple_edge_data(&p.m.b, 4), -1);
    EXPECT_TRUE(log.has("Error in generation of face 4 simple edge data\n"));
    EXPECT_EQ(p.m[4].he_id, GCO_HE_ID_FACE_FAILED);
}

TEST(MfcltCheck, CurvesBeyondTheSurfaceBoxAreDropped)
{
    // a cylinder's v range 0 .. 2 pi; old curves kept by a failing rebuild
    struct Case {
        // Share of the v range by which the curves run past its upper end.
        double over;
        bool dropped;
    };
    // A global switch: it has to go back to 0 at the end, or the tests that run afterwards would
    // be checked too.
    mfclt_check = 1;
    for (const Case c : {Case{0.02, true}, Case{0.005, false}}) {
        Block m(4);
        m.put(0, GCO_CYLINDER, cylinder(1.0));
        m.put(1, GCO_STRING, line_string(1, 0, 0, 1, 0, 1));
        m.put(2, GCO_EDGE, make_edge(1));
        GCO_Face* f = make_face(0, {2}, {2, 2});
        m.put(3, GCO_FACE, f);
        // For 0.02 the curves reach about 6.409 against 2 pi = 6.283 and are dropped; for 0.005
        // they reach about 6.315 and are kept. The accepted overshoot therefore lies between the
        // two.
        const double vmax = 2 * kPi * (1.0 + c.over);
        f->edgecurve[0] = uv_line(0, 0.5, 0, vmax);
        f->edgecurve[1] = uv_line(0, vmax, 0, 0.5);
        Log_Capture log;
        // The rebuild fails in both cases, so the return code does not show whether the check
        // dropped anything; the entries and the warning do.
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
    // The table is looked up by name, so the test does not depend on the order in which tables are
    // registered.
    for (int i = 0; i < settings_table_count(); ++i)
        if (std::string(settings_table_at(i)->name) == "geometry surfaces")
            table = settings_table_at(i);
    ASSERT_NE(table, nullptr);
    // Writable arrays, because the word list is passed as char*. The upper-case word must match as
    // well as the lower-case one, while make_face, a mere beginning of a keyword, must be refused.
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
    Plane_Model p({2});
    // With make_face_force set, a failing build goes through the forced retry; force_fit_now must
    // be 0 afterwards even though the retry did not help.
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
    // Without a single curve there is nothing to bound, so both forms fail instead of returning an
    // empty box.
    EXPECT_EQ(face_uv_box(p.f, &b), -1);
    EXPECT_EQ(face_domain_uv_box(p.f, 0, &b), -1);
    // The first entry stays empty: missing curves are passed over, and the box comes from the
    // remaining one.
    p.f->edgecurve[1] = uv_line(0, 0, 1, 2);
    ASSERT_EQ(face_uv_box(p.f, &b), 0);
    EXPECT_EQ(b.umin, 0);
    EXPECT_EQ(b.vmin, 0);
    EXPECT_EQ(b.umax, 1);
    EXPECT_EQ(b.vmax, 2);
    // a rational arc from 45 to 135 degrees: its polygon peaks at sqrt 2, the arc at 1
    const double r = std::sqrt(0.5);
    // Poles are held as x, y, z, weight with the coordinates not multiplied by the weight. The
    // middle pole is (0, 2r) with weight r, so halfway along v = (0.5 r + 0.5 * r * 2r) / (0.5 +
    // 0.5 r) = 1, since 2 r * r = 1.
    const double pts[12] = {r, r, 0, 1, 0, 2 * r, 0, r, -r, r, 0, 1};
    const double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    free_pcurve(&p.f->edgecurve[1]);
    p.f->edgecurve[1] = create_pcurve(702, 2, 3, pts, knots, origin, 0, ext, 0, 1, 0, 0, 0);
    ASSERT_EQ(face_domain_uv_box(p.f, 0, &b), 0);
    EXPECT_NEAR(b.vmax, 1.0, 1e-12);
    EXPECT_NEAR(b.umin, -r, 1e-12);
    // This form takes the control polygon, which encloses the arc but is larger: 2r = 1.414
    // against the true maximum of 1. Use the per-loop form where a tight box matters.
    ASSERT_EQ(face_uv_box(p.f, &b), 0);
    EXPECT_NEAR(b.vmax, 2 * r, 1e-12);
    // The face has one loop, so loop index 1 is out of range.
    EXPECT_EQ(face_domain_uv_box(p.f, 1, &b), -1);
}

TEST(ReverseFaceSense, TwiceRestoresTheFace)
{
    Plane_Model p({2, 2, 2});
    // One differing direction and an empty middle entry make the face asymmetric, so a reversal
    // that missed the order, a direction or a null curve would show up.
    p.f->direction[1] = -1;
    p.f->edgecurve[0] = uv_line(0, 0, 1, 0);
    p.f->edgecurve[2] = uv_line(1, 1, 0, 0);
    GCO_Face* ref = copy_face(&p.f);
    reverse_face_sense(p.f);
    EXPECT_EQ(p.f->dirn, -1);
    EXPECT_EQ(p.f->direction[1], 1);
    EXPECT_EQ(p.f->edgecurve[1], nullptr);
    double s[2], e[2];
    // The last curve ran from (1, 1) to (0, 0); moved to the front and turned round, it runs from
    // (0, 0) to (1, 1).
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
        // A quarter of the way along u = 0 .. 4 is u = 1, so the pieces are 0 .. 1 and 1 .. 4.
        ASSERT_EQ(split_face_edge_uv_curve(&p.m.b, 4, 0, 0, 0.25, 3), 0);
        EXPECT_EQ(p.f->nedges[0], 3);
        // When the loop runs against the edge, the new edge comes first in the loop. The curve
        // pieces follow the loop's direction, so their order is the same for both signs.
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
        // The loop has three entries after the split, so index 7 is refused.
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
    // Id 5 names no slot of this two-slot block; the reversal succeeds without looking up the
    // edge.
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
    // Negating v turns (1, 2) to (3, 4) into (1, -2) to (3, -4). The curve is then reversed as
    // well, so it starts at v = -4 and ends at v = -2.
    EXPECT_NEAR(s[1], -4.0, 1e-12);
    EXPECT_NEAR(e[1], -2.0, 1e-12);
}

TEST(SimplifyFaceSurfaces, CylinderOfRevolutionBecomesACylinder)
{
    Block m(3);
    // A line parallel to the z axis at distance 2, turned through a quarter circle: part of a
    // cylinder of radius 2, which the conversion below hides in a general spline surface.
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
    // The cylinder takes over the slot of the spline surface, so the face's surface index stays
    // valid.
    EXPECT_EQ(m[0].header->entity_type, GCO_CYLINDER);
    EXPECT_NEAR(m.rec<GCO_Cylinder>(0)->radius, 2.0, 1e-6);
    EXPECT_EQ(log.text(), ""); // a face without curves is left without them
}

TEST(UvCurveQueries, AreaBoxVertexEdgesAndDegenerateSides)
{
    // counter-clockwise unit square as four lines: minus twice the area
    const double sq[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    // A straight piece contributes (u1 - u0) * (v0 + v1). Three sides of the square give 0 and the
    // top one gives (0 - 1) * (1 + 1) = -2; the sign tells the running direction of a loop.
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
    // The origin moves the ends to (3, 0) and (-2, 6); box and area must both include it.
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
    // Adding the same edge again is not filtered out: the vertex then lists it twice.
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
    // Neither the successful call nor the failing one used up a slot number or added a loop.
    EXPECT_EQ(next, 5);
    EXPECT_EQ(p.f->ndom, 1);
}

} // namespace
