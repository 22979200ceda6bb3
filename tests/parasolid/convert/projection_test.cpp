// Projection primitives into B-rep: the straight rectangle, the tilted face with an edge in the
// target plane, curved and reversed edges, a face with a hole, the caps' senses, the projected
// curves, and the failures.
#include "parasolid/convert/projection.h"

#include <cmath>

#include "gco/store/feature_records.h"
#include "runtime/settings.h"
#include "tests/parasolid/convert/projection_test_support.h"

using namespace convert_test;
using namespace projection_test;

namespace {

const double kS5 = std::sqrt(500.0);

int convert(Proj_Model& m, Result* r)
{
    units_factor = 1.0;
    GCO_Block* b = m.model.block();
    return projection_to_brep(&b->gco_data[m.prim], b->gco_data, b->num_ents, &r->slots, &r->count);
}

TEST(Projection, RectangleProjectedStraightDown)
{
    // edges as lines, one stored reversed, and as a reversed rational curve lying straight
    struct Case {
        const char* name;
        std::vector<Edge_Spec> specs;
    };
    Edge_Spec line, reversed_line, reversed_straight_curve;
    reversed_line.reversed = true;
    reversed_straight_curve = {true, {10, 10, 10}, true, 0.5};
    const Case cases[] = {{"lines", {line, line, line, line}},
                          {"reversed line", {line, reversed_line, line, line}},
                          {"reversed rational", {line, reversed_straight_curve, line, line}}};
    for (const Case& c : cases) {
        Proj_Model m({0, 0, 10}, {1, 0, 0}, {0, 1, 0});
        m.build({rectangle(10)}, {c.specs});
        m.model.block()->gco_data[m.face].he_id = 0;
        m.add_primitive(m.face, {0, 0, -1}, kGround);
        m.model.block()->gco_data[m.prim].he_id = 4711;
        Result r;
        ASSERT_EQ(convert(m, &r), 0) << c.name;
        EXPECT_EQ(r.count, 45) << c.name;
        conversion_check::Counts counts;
        EXPECT_EQ(joined(conversion_check::check_brep(r.slots, r.count, 0, 0, 1e-6, &counts)), "")
            << c.name;
        EXPECT_EQ(counts.faces, 6);
        EXPECT_EQ(counts.edges, 12);
        EXPECT_EQ(counts.vertices, 8);
        EXPECT_EQ(r.slots[0].he_id, 4711);
        EXPECT_EQ(r.slots[2].he_id, 0);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(r.type(5 + 2 * s), GCO_PLANE) << c.name << s;
        // top face up (+1), base face down (-1), sides -top
        EXPECT_EQ(r.rec<GCO_Face>(2)->dirn, 1);
        EXPECT_EQ(r.rec<GCO_Face>(4)->dirn, -1);
        // P = C + T + F + V = (13 + 12) + 12 = 37: top vertices, then base vertices 10 below
        for (int k = 0; k < 4; ++k) {
            const Vec3 top = r.rec<GCO_Vertex>(37 + k)->org, base = r.rec<GCO_Vertex>(41 + k)->org;
            EXPECT_EQ(top.z, 10.0);
            EXPECT_EQ(base.z, 0.0);
            EXPECT_EQ(base.x, top.x);
            EXPECT_EQ(base.y, top.y);
            EXPECT_EQ(r.rec<GCO_Vertex>(37 + k)->ncurves, 3);
        }
    }
}

// The face tilted about its edge along x, which lies in the target plane: no side face for it,
// no vertical edges at its ends.
TEST(Projection, TiltedFaceWithAnEdgeInTheTargetPlane)
{
    struct Case {
        const char* name;
        Edge_Spec side;
        int side_type;
    };
    // the right edge as a line, or bulging out of the plane x = 10 (a ruled side whose start,
    // in the target plane, is a null entry)
    const Case cases[] = {{"line", {}, GCO_PLANE},
                          {"curved", {true, {12, 10, 5}, false, 1.0}, GCO_PSURFACE},
                          {"curved reversed", {true, {12, 10, 5}, true, 1.0}, GCO_PSURFACE}};
    for (const Case& c : cases) {
        Proj_Model m({0, 0, 0}, {1, 0, 0}, {0, 20 / kS5, 10 / kS5});
        m.build({{{0, 0, 0}, {10, 0, 0}, {10, 20, 10}, {0, 20, 10}}}, {{{}, c.side, {}, {}}});
        m.add_primitive(m.face, {0, 0, -1}, kGround);
        Result r;
        ASSERT_EQ(convert(m, &r), 0) << c.name;
        EXPECT_EQ(r.count, 35) << c.name;
        EXPECT_EQ(joined(r.check(0, 0, 1e-6)), "") << c.name;
        // sides 0 (the right edge) and 2 (the left edge) have three edges, or a null entry
        const GCO_Face* right = r.rec<GCO_Face>(6);
        const GCO_Face* left = r.rec<GCO_Face>(10);
        EXPECT_EQ(r.type(5), c.side_type) << c.name;
        if (c.side_type == GCO_PLANE) {
            EXPECT_EQ(right->nedges[0], 3);
        } else {
            EXPECT_EQ(right->nedges[0], 4);
            EXPECT_EQ(right->edgeptr[3], 0);
        }
        EXPECT_EQ(left->nedges[0], 3);
        // the first top edge (slot E = 11) joins the top and base faces
        const GCO_Edge* e = r.rec<GCO_Edge>(11);
        EXPECT_EQ(e->faceid[0], 2);
        EXPECT_EQ(e->faceid[1], 4);
    }
}

TEST(Projection, FaceWithAHole)
{
    Proj_Model m({0, 0, 10}, {1, 0, 0}, {0, 1, 0});
    m.build({rectangle(10), {{3, 5, 10}, {3, 15, 10}, {7, 15, 10}, {7, 5, 10}}});
    m.add_primitive(m.face, {0, 0, -1}, kGround);
    Result r;
    ASSERT_EQ(convert(m, &r), 0);
    EXPECT_EQ(r.count, 3 * 8 + 4 * 8 + 3 * 8 + 5);
    EXPECT_EQ(joined(r.check(0, 1, 1e-6)), "");
    // the inner loop's first vertical edge joins inner side faces only
    const int E = 2 * 8 + 5, vertical4 = E + 8 + 8 + 4;
    const GCO_Edge* v = r.rec<GCO_Edge>(vertical4);
    EXPECT_EQ(v->faceid[0], 6 + 2 * 4);
    EXPECT_EQ(v->faceid[1], 6 + 2 * 7);
}

TEST(Projection, FaceInTheTargetPlaneTakesItsSideFromTheSurface)
{
    Proj_Model m({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    m.build({rectangle(0)});
    m.add_primitive(m.face, {0, 0, -1}, kGround);
    Result r;
    ASSERT_EQ(convert(m, &r), 0);
    EXPECT_EQ(r.count, 17);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r.rec<GCO_Face>(4)->edgeptr[k], 5 + k);
}

TEST(Projection, CapsSensesFollowTheSide)
{
    // face normal along W, target plane above: side +1, top -1, base +1
    Proj_Model m({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    m.build({rectangle(0)});
    m.add_primitive(m.face, {0, 0, 1}, {{0, 0, 10}, {1, 0, 0}, {0, 1, 0}});
    Result r;
    ASSERT_EQ(convert(m, &r), 0);
    EXPECT_EQ(r.rec<GCO_Face>(2)->dirn, -1);
    EXPECT_EQ(r.rec<GCO_Face>(4)->dirn, 1);
    EXPECT_EQ(r.rec<GCO_Face>(6)->dirn, 1);
    EXPECT_EQ(joined(r.check()), "");
}

// A curved edge of the rectangle bulging in the xy plane: its projection is not in one plane
// with it, so its side is a ruled psurface; a slanted vector and a skewed target frame still
// give a clean solid.
TEST(Projection, CurvedEdgeGetsARuledSide)
{
    Proj_Model m({0, 0, 10}, {1, 0, 0}, {0, 1, 0});
    m.build({rectangle(10)}, {{{true, {5, -3, 10}, false, 1.0}, {}, {}, {}}});
    // the target plane's axes need not be orthogonal nor unit
    m.add_primitive(m.face, {0.2, 0.1, -1}, {{0, 0, -2}, {2, 0, 0}, {1, 1, 0}});
    Result r;
    ASSERT_EQ(convert(m, &r), 0);
    EXPECT_EQ(r.type(5), GCO_PSURFACE);
    EXPECT_EQ(r.type(7), GCO_PLANE);
    EXPECT_EQ(joined(r.check(0, 0, 1e-6)), "");
}

TEST(Projection, ReversedRationalCurveProjectsInEdgeOrderWithItsWeights)
{
    GCO_Pcurve* pc = nurbs(2, {1, 0, 5, 1, 1, 1, 5, 0.5, 0, 1, 5, 2}, {0, 0, 1, 1}, 1);
    const Vec3 O{0, 0, 0}, A{1, 0, 0}, B{0, 1, 0}, N{0, 0, 1}, W{0, 0, -1};
    GCO_Pcurve *uv = nullptr, *q = nullptr;
    ASSERT_EQ(project_pcurve_to_plane(pc, -1, O, A, B, N, W, true, &uv, &q), 0);
    ASSERT_TRUE(uv && q);
    const double expect[3][3] = {{0, 1, 2}, {1, 1, 0.5}, {1, 0, 1}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(uv->points[4 * k], expect[k][0]);
        EXPECT_EQ(uv->points[4 * k + 1], expect[k][1]);
        EXPECT_EQ(uv->points[4 * k + 3], expect[k][2]);
        EXPECT_EQ(q->points[4 * k + 2], 0.0);
        EXPECT_EQ(q->points[4 * k + 3], expect[k][2]);
    }
    EXPECT_EQ(uv->rational, 1);
    EXPECT_EQ(uv->planar, 1);
    // knots reflected: the curve runs the same range the other way
    EXPECT_EQ(uv->knots[0], 1.0);
    EXPECT_EQ(uv->knots[3], 2.0);
    free_pcurve(&uv);
    free_pcurve(&q);
    free_pcurve(&pc);
}

TEST(Projection, StringProjectionIsAPolylinePcurve)
{
    GCO_String* s = line(1, 2, 5, 4, 6, 7);
    const Vec3 O{0, 0, 0}, A{1, 0, 0}, B{0, 1, 0}, N{0, 0, 1}, W{0, 0, -1};
    GCO_Pcurve* uv = nullptr;
    GCO_String* q = nullptr;
    ASSERT_EQ(project_string_to_plane(s, 1, O, A, B, N, W, true, &uv, &q), 0);
    ASSERT_TRUE(uv && q);
    EXPECT_EQ(uv->degree, 1);
    EXPECT_EQ(uv->npoints, 2);
    EXPECT_EQ(uv->iges_type, 1);
    EXPECT_EQ(uv->points[4], 4.0);
    EXPECT_EQ(uv->points[5], 6.0);
    EXPECT_EQ(q->sections[0].points[2], 0.0);
    EXPECT_EQ(q->sections[0].points[5], 0.0);
    free_pcurve(&uv);
    free_string(&q);
    free_string(&s);
}

TEST(Projection, FailuresAreReportedAndHandBackNothing)
{
    quillon_test::Progress_Capture cap;
    struct Case {
        const char* name;
        int ref; // -1: the face, -2: a psurface, -3: a point
        Vec3 W;
        Plane_Frame target;
        double lift; // face height; 0 with tilt: crosses the plane
        const char* message;
    };
    const Case cases[] = {
        {"psurface",
         -2,
         {0, 0, -1},
         kGround,
         10,
         "Project primitive - surface not yet supported\n"},
        {"point",
         -3,
         {0, 0, -1},
         kGround,
         10,
         "Project primitive - unsupported projection entity type 1\n"},
        {"out of range",
         999,
         {0, 0, -1},
         kGround,
         10,
         "Project primitive - unsupported projection entity type 0\n"},
        {"parallel", -1, {1, 0, 0.005}, kGround, 10, "Projection vector and plane are parallel\n"},
        {"crossing",
         -1,
         {0, 0, -1},
         {{0, 0, 10}, {1, 0, 0}, {0, 1, 0}},
         -1,
         "Projection direction altered sides - invalid projection\n"},
    };
    for (const Case& c : cases) {
        Proj_Model m({0, 0, 0}, {1, 0, 0}, {0, 20 / kS5, 10 / kS5});
        m.build({{{0, 0, 0}, {10, 0, 0}, {10, 20, 10}, {0, 20, 10}}});
        int ref = c.ref;
        if (ref == -1) ref = m.face;
        if (ref == -2) ref = m.model.add(GCO_PSURFACE, create_psurface(-1));
        if (ref == -3) ref = m.model.add(GCO_POINT, create_point(100, 1.0, 2.0, 3.0));
        Plane_Frame t = c.target;
        if (c.lift < 0) t.origin = {0, 0, 5}; // the face runs from z 0 to z 10
        m.add_primitive(ref, c.W, t);
        Result r;
        int rc = 0;
        const std::string text = cap.written([&] { rc = convert(m, &r); });
        EXPECT_EQ(rc, -1) << c.name;
        EXPECT_EQ(r.slots, nullptr) << c.name;
        EXPECT_NE(text.find(c.message), std::string::npos) << c.name << ": " << text;
    }
}

TEST(Projection, FaceIdsOutsideTheModelAreRefused)
{
    quillon_test::Progress_Capture cap;
    for (int which = 0; which < 3; ++which) {
        Proj_Model m({0, 0, 10}, {1, 0, 0}, {0, 1, 0});
        m.build({rectangle(10)});
        GCO_Block* b = m.model.block();
        GCO_Edge* e = m.model.rec<GCO_Edge>(m.edges[1]);
        if (which == 0) m.model.rec<GCO_Face>(m.face)->surfid = 500;
        if (which == 1) e->curvid = 600;
        if (which == 2) e->vertid[1] = m.surface; // not a vertex
        m.add_primitive(m.face, {0, 0, -1}, kGround);
        Result r;
        int rc = 0;
        cap.written([&] { rc = convert(m, &r); });
        EXPECT_EQ(rc, -1) << which;
        EXPECT_EQ(r.slots, nullptr);
        (void)b;
    }
}

// A triangle on a psurface whose v-max side is a pole: the pole's entry has no geometry; the
// top face keeps it, the base face holds the three real edges only.
TEST(Projection, FaceOnAPsurfaceWithANullEdge)
{
    units_factor = 1.0;
    Slot_Block model;
    const double net[16] = {0, 0, 0, 1, 10, 0, 0, 1, 5, 10, 0, 1, 5, 10, 0, 1};
    const double k[2] = {0, 1}, o[3] = {0, 0, 0};
    const int surf = model.add(GCO_PSURFACE, create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, net,
                                                             0.0, k, k, o, 0, 0, 0, 0, 0, 0, 0));
    const Vec3 P[3] = {{0, 0, 0}, {10, 0, 0}, {5, 10, 0}};
    int v[3], e[3];
    for (int i = 0; i < 3; ++i) {
        const double p3[3] = {P[i].x, P[i].y, P[i].z};
        v[i] = model.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, p3, 0, 0, nullptr));
    }
    for (int i = 0; i < 3; ++i) {
        const Vec3 a = P[i], b = P[(i + 1) % 3];
        const int c = model.add(GCO_STRING, line(a.x, a.y, a.z, b.x, b.y, b.z));
        const int32_t faces[2] = {0, 0}, verts[2] = {v[i], v[(i + 1) % 3]};
        e[i] = model.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, c, 2, faces, verts));
    }
    GCO_Face* f = create_face(GCO_FACE_FULL, 0, surf, 1, 4, 1);
    f->nedges[0] = 4;
    const int ids[4] = {e[0], e[1], 0, e[2]};
    const double uv[4][4] = {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        f->edgeptr[i] = ids[i];
        f->direction[i] = 1;
        f->edgecurve[i] = nurbs(1, {uv[i][0], uv[i][1], 0, 1, uv[i][2], uv[i][3], 0, 1}, {0, 1});
    }
    const int face = model.add(GCO_FACE, f);
    GCO_Pproj* rec = create_pproj(GCO_MODE_EMPTY);
    rec->ref_id = face;
    rec->proj_dir = {0, 0, -1};
    rec->proj_plane = {{0, 0, -5}, {1, 0, 0}, {0, 1, 0}};
    GCO_Psol* ps = create_psol(GCO_FEATURE_FULL, PSOL_PROJECT);
    ps->prim.pproj = rec;
    const int prim = model.add(GCO_PSOL, ps);
    Result r;
    GCO_Block* b = model.block();
    ASSERT_EQ(projection_to_brep(&b->gco_data[prim], b->gco_data, b->num_ents, &r.slots, &r.count),
              0);
    EXPECT_EQ(r.count, 3 * 3 + 4 * 3 + 3 * 3 + 5);
    EXPECT_EQ(r.type(1), GCO_PSURFACE);
    const GCO_Face* top = r.rec<GCO_Face>(2);
    EXPECT_EQ(top->nedges[0], 4);
    EXPECT_EQ(top->edgeptr[2], 0);
    const GCO_Face* base = r.rec<GCO_Face>(4);
    EXPECT_EQ(base->nedges[0], 3);
    EXPECT_EQ(joined(r.check(0, 0, 1e-6)), "");
}

TEST(Projection, UnsupportedCurvesAndSurfacesAreReported)
{
    quillon_test::Progress_Capture cap;
    const double kPi = 4.0 * std::atan(1.0);
    for (int which = 0; which < 2; ++which) {
        Proj_Model m({0, 0, 0}, {1, 0, 0}, {0, 20 / kS5, 10 / kS5});
        m.build({{{0, 0, 0}, {10, 0, 0}, {10, 20, 10}, {0, 20, 10}}});
        GCO_Data& s =
            m.model.block()
                ->gco_data[which == 0 ? m.model.rec<GCO_Edge>(m.edges[0])->curvid : m.surface];
        if (which == 0) { // the edge in the target plane as a conic
            GCO_String* old = static_cast<GCO_String*>(s.entity);
            free_string(&old);
            const double c[3] = {5, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            s.entity = create_conic(GCO_CONIC_ARC, c, 5.0, kPi, 2 * kPi, orient);
            s.header->entity_type = GCO_CONIC;
        } else { // the face on a cylinder
            GCO_Plane* old = static_cast<GCO_Plane*>(s.entity);
            free_plane(&old);
            const double c[3] = {0, 0, 0}, ax[3] = {1, 0, 0}, z[3] = {0, 0, 1};
            s.entity = create_cylinder(GCO_CYLINDER_FULL, 5.0, c, ax, z);
            s.header->entity_type = GCO_CYLINDER;
        }
        m.add_primitive(m.face, {0, 0, -1}, kGround);
        Result r;
        int rc = 0;
        const std::string text = cap.written([&] { rc = convert(m, &r); });
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(r.slots, nullptr);
        const char* expect = which == 0 ? "Unsupported face edge curve for project\n- type 2\n"
                                        : " unsupported face type 31\n";
        EXPECT_NE(text.find(expect), std::string::npos) << text;
        if (which == 0) {
            EXPECT_NE(text.find("Unsupported face edge geometry curve \n type 2 curve"),
                      std::string::npos)
                << text;
        }
    }
}

TEST(Projection, StringSideAsARuledPsurface)
{
    GCO_String* edge = line(0, 0, 10, 10, 0, 10);
    GCO_String* proj = line(0, 0, 0, 10, 0, 0);
    Side_Face_Request r;
    r.a = -1;
    r.surface_slot = 5;
    r.q[0] = 11, r.q[1] = 0, r.q[2] = 15, r.q[3] = 19;
    GCO_Psurface* s = nullptr;
    GCO_Face* f = nullptr;
    ASSERT_EQ(make_side_psurface_string(edge, proj, r, &s, &f), 0);
    // rows in edge order: the reversed edge starts at its second stored point
    EXPECT_EQ(s->origin.x, 10.0);
    EXPECT_EQ(s->origin.z, 10.0);
    EXPECT_EQ(s->rows[0][4], -10.0);
    EXPECT_EQ(s->rows[1][2], -10.0);
    EXPECT_EQ(f->nedges[0], 4);
    EXPECT_EQ(f->edgeptr[1], 0);
    EXPECT_EQ(f->direction[0], -1);
    EXPECT_EQ(f->direction[2], 1);
    free_psurface(&s);
    free_face(&f);
    free_string(&edge);
    free_string(&proj);
}

// An edge pcurve running past its edge, trimmed by its extents: cut in place in the model before
// the analysis reads it.
TEST(Projection, TrimmedEdgeCurveIsCutInPlace)
{
    Proj_Model m({0, 0, 10}, {1, 0, 0}, {0, 1, 0});
    m.build({rectangle(10)});
    GCO_Data& slot = m.model.block()->gco_data[m.model.rec<GCO_Edge>(m.edges[0])->curvid];
    GCO_String* old = static_cast<GCO_String*>(slot.entity);
    free_string(&old);
    GCO_Pcurve* pc = nurbs(1, {0, 0, 10, 1, 20, 0, 10, 1}, {0, 1});
    pc->trim = 1;
    pc->extents[1] = 0.5;
    slot.entity = pc;
    slot.header->entity_type = GCO_PCURVE;
    m.add_primitive(m.face, {0, 0, -1}, kGround);
    Result r;
    ASSERT_EQ(convert(m, &r), 0);
    const GCO_Pcurve* cut = static_cast<const GCO_Pcurve*>(slot.entity);
    EXPECT_NEAR(cut->origin.x + cut->points[4], 10.0, 1e-12);
    EXPECT_EQ(joined(r.check(0, 0, 1e-6)), "");
}

TEST(Projection, OtherPrimitivesAreRefused)
{
    quillon_test::Progress_Capture cap;
    Slot_Block model;
    const int prim = model.add(GCO_PSOL, create_psol(GCO_FEATURE_FULL, PSOL_OFFSET));
    Result r;
    GCO_Block* b = model.block();
    int rc = 0;
    const std::string text = cap.written([&] {
        rc = projection_to_brep(&b->gco_data[prim], b->gco_data, b->num_ents, &r.slots, &r.count);
    });
    EXPECT_EQ(rc, -1);
    EXPECT_NE(text.find("Error in conversion - not a projection primitive\n"), std::string::npos);
}

} // namespace
