// Plane and pyramid faces of primitive solids, (u,v) curves in a plane, and the B-rep block of a
// pyramid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "store_ops/operations/primitive_faces.h"
#include "store_ops/operations/pyramid_brep.h"
#include "gco/store/records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::Block;
using surface_test::line_string;
using surface_test::Log_Capture;

// Start and end (u, v) of a face's edge curve.
void uv_ends(const GCO_Pcurve* pc, double* out)
{
    // The curve is evaluated at 0 and 1 whatever its place on the surface, so the curves checked
    // here must run over that parameter range.
    const double t[2] = {0.0, 1.0};
    double p[6];
    // ASSERT_EQ returns from the enclosing function without a value, which is why the result goes
    // through out and the helper is void.
    ASSERT_EQ(eval_pcurve_pts(const_cast<GCO_Pcurve*>(pc), 2, t, 1, p), 0);
    // The evaluator writes three numbers per point; the third of each, p[2] and p[5], has no
    // meaning in (u, v) and is passed over.
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[3];
    out[3] = p[4];
}

// Checks that edge curve i runs from corner i to corner i + 1, so the curves join into a closed
// loop in one sense of rotation. This concerns the (u, v) curves alone; the senses of the edges
// are in direction and are checked apart.
void expect_loop(const GCO_Face* f, const std::vector<std::pair<double, double>>& corners)
{
    for (size_t i = 0; i < corners.size(); ++i) {
        SCOPED_TRACE(i);
        double e[4];
        uv_ends(f->edgecurve[i], e);
        const auto& a = corners[i];
        // The modulo lets the last curve end at the first corner.
        const auto& b = corners[(i + 1) % corners.size()];
        EXPECT_NEAR(e[0], a.first, 1e-12);
        EXPECT_NEAR(e[1], a.second, 1e-12);
        EXPECT_NEAR(e[2], b.first, 1e-12);
        EXPECT_NEAR(e[3], b.second, 1e-12);
    }
}

const double kPi = std::acos(-1.0);

// A pyramid on three base curves whose base frame is the xy plane at the origin. With these axes,
// (u, v) in the base equals model (x, y), and an apex with positive z lies on the side of the
// frame's normal.
GCO_Pprmd* triangle_pyramid(const int32_t* ids, const Vec3& apex)
{
    GCO_Feature_Info fi{};
    const Plane_Frame base{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    return create_prmd(2600, &fi, 3, ids, &apex, &base);
}

} // namespace

TEST(PrimitiveFaces, ParallelogramFaceLoopFollowsTheAngleOfItsAxes)
{
    struct Case {
        const char* what;
        Vec3 v;
        double s, c; // sine and cosine of the angle of U and V
    } cases[] = {
        {"perpendicular", {0, 1, 0}, 1.0, 0.0},
        {"sixty degrees", {0.5, std::sqrt(3.0) / 2, 0}, std::sqrt(3.0) / 2, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double Lu = 4, Lv = 2;
        // The point (1, 2, 3) lies at z = 3, which shows up in the plane's d. The ids 7 and 13 to
        // 16 and the sense -1 are arbitrary values that must come back unchanged in the face.
        Parallelogram_Face in{{1, 2, 3}, {1, 0, 0}, c.v, Lu, Lv, 0, 7, {13, 14, 15, 16}, -1};
        GCO_Plane* plane = nullptr;
        GCO_Face* face = nullptr;
        ASSERT_EQ(build_parallelogram_plane_face(in, &plane, &face), 0);
        // U x V has length sin of the angle, so c is 1 for perpendicular axes and about 0.866 at
        // sixty degrees.
        EXPECT_NEAR(plane->c, c.s, 1e-12); // the normal as computed, not normalised
        // d is minus the normal times the point: -(c * 3). It scales with the unnormalised normal,
        // so c and d must be changed together.
        EXPECT_NEAR(plane->d, -3 * c.s, 1e-12);
        EXPECT_NEAR(plane->vvec.y, 1.0, 1e-12); // V made perpendicular to U
        EXPECT_NEAR(plane->vvec.x, 0.0, 1e-12);
        EXPECT_EQ(face->surfid, 7);
        EXPECT_EQ(face->dirn, -1);
        ASSERT_EQ(face->ndom, 1);
        EXPECT_EQ(face->nedges[0], 4);
        EXPECT_EQ(face->edgeptr[3], 16);
        // The third and fourth edges are used against their own direction, as opposite sides are
        // directed alike. The (u, v) curves below still follow the loop.
        const int senses[4] = {1, 1, -1, -1};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(face->direction[i], senses[i]);
        // At sixty degrees with Lu = 4 and Lv = 2 the corners are (0, 0), (4, 0), (5, 1.732) and
        // (1, 1.732). The slant has to appear in the loop because the plane's own V was made
        // perpendicular to U.
        expect_loop(face, {{0, 0}, {Lu, 0}, {Lu + c.c * Lv, c.s * Lv}, {c.c * Lv, c.s * Lv}});
        EXPECT_EQ(face->edgecurve[2]->iges_type, 1);
        EXPECT_EQ(face->edgecurve[2]->planar, 1);
        free_plane(&plane);
        free_face(&face);
    }
}

TEST(PrimitiveFaces, ParallelAxesMakeNoFace)
{
    Log_Capture log;
    // V is twice U, so their cross product is zero and no normal exists.
    Parallelogram_Face in{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1, 1, 0, 1, {1, 2, 3, 4}, 1};
    GCO_Plane* plane = nullptr;
    GCO_Face* face = nullptr;
    EXPECT_EQ(build_parallelogram_plane_face(in, &plane, &face), -1);
    // Nothing is handed out on failure, so there is nothing for the caller to free.
    EXPECT_EQ(plane, nullptr);
    EXPECT_EQ(face, nullptr);
    EXPECT_EQ(log.text(), "  Degenerate plane defined\n"
                          "  uvec  1.000000 0.000000 0.000000\n"
                          "  vvec  2.000000 0.000000 0.000000\n"
                          "  norm  0.000000 0.000000 0.000000\n");
}

TEST(PrimitiveFaces, UvCurvesOfCurvesInAPlane)
{
    // The frame is turned and shifted: u = y - 1 and v = 1 - x. A conversion that ignored the
    // origin or mixed up the axes could not give the expected points.
    const Vec3 O{1, 1, 0}, X{0, 1, 0}, Y{-1, 0, 0};
    // The points (1, 1), (1, 3) and (-1, 3) become (0, 0), (2, 0) and (2, 2).
    GCO_String* s = create_string(300, 3, 1.0, 1.0, 0.0, 1.0, 3.0, 0.0, -1.0, 3.0, 0.0, 304);
    GCO_Pcurve* uv = nullptr;
    ASSERT_EQ(string_to_plane_uv_pcurve(s, O, X, Y, &uv), 0);
    EXPECT_EQ(uv->degree, 1);
    ASSERT_EQ(uv->npoints, 3);
    // Four numbers per control point: u, v, 0 and a weight of 1.
    const double want[12] = {0, 0, 0, 1, 2, 0, 0, 1, 2, 2, 0, 1};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(uv->points[i], want[i], 1e-12) << i;
    // The two segments have length 2, yet the last knot is 2 and not 4: the parameter counts
    // segments, not distance.
    EXPECT_EQ(uv->knots[2], 2.0);
    EXPECT_EQ(uv->extents[1], 2.0);
    free_pcurve(&uv);
    free_string(&s);
    // One point makes no segment, so the string has no curve to convert and the call fails.
    GCO_String* point = create_string(300, 1, 1.0, 1.0, 1.0, 304);
    EXPECT_EQ(string_to_plane_uv_pcurve(point, O, X, Y, &uv), -1);
    free_string(&point);

    // A rational pcurve keeps its weights, knots, trim and flags; its origin is taken in.
    const double pts[12] = {0, 0, 0, 1, 1, 0, 0, 0.5, 2, 0, 0, 1};
    // The knots start at 2 and the trim range is 3 to 4, so a conversion that restarted the
    // parameter at 0 or widened the trim would show.
    const double knots[4] = {2, 2, 5, 5}, origin[3] = {1, 1, 0}, ext[2] = {3, 4};
    GCO_Pcurve* pc = create_pcurve(702, 2, 3, pts, knots, origin, 1, ext, 0, 1, 0, 126, 1);
    ASSERT_EQ(pcurve_to_plane_uv_pcurve(pc, O, X, Y, &uv), 0);
    // The second control point (1, 0, 0) plus the origin (1, 1, 0) is (2, 1, 0), so u = 1 - 1 = 0
    // and v = 1 - 2 = -1.
    EXPECT_NEAR(uv->points[4], 0.0, 1e-12);
    EXPECT_NEAR(uv->points[5], -1.0, 1e-12);
    EXPECT_EQ(uv->points[7], 0.5);
    EXPECT_EQ(uv->knots[3], 5.0);
    EXPECT_EQ(uv->trim, 1);
    EXPECT_EQ(uv->extents[0], 3.0);
    EXPECT_EQ(uv->iges_type, 126);
    // The points already contain the old origin; keeping it as well would shift the curve twice.
    EXPECT_EQ(uv->origin.x, 0.0);
    free_pcurve(&uv);
    free_pcurve(&pc);
}

TEST(PrimitiveFaces, PyramidBaseFaceFacesAwayFromTheApex)
{
    // Four slots, with slot 0 left unfilled so that the curves sit at ids 1 to 3.
    Block b(4);
    b.put(1, GCO_STRING, line_string(0, 0, 0, 4, 0, 0));
    b.put(2, GCO_STRING, line_string(4, 0, 0, 0, 3, 0));
    b.put(3, GCO_CONIC, create_conic(-1)); // no (u,v) curve for a conic edge
    const int32_t ids[3] = {1, 2, 3};
    const int edges[3] = {9, 10, 11};
    // The apex is put on either side of the base plane, which must flip the face while the plane's
    // frame stays the same.
    for (double apex_z : {5.0, -5.0}) {
        SCOPED_TRACE(apex_z);
        GCO_Pprmd* pyramid = triangle_pyramid(ids, Vec3{1, 1, apex_z});
        int sense = 0;
        GCO_Plane* plane = nullptr;
        GCO_Face* face = nullptr;
        ASSERT_EQ(build_pyramid_base_face(pyramid, &b.b, 0, 1, edges, &sense, &plane, &face), 0);
        // The sense tells on which side of the base normal the apex lies; the face takes the
        // opposite sign so that it looks out of the solid.
        EXPECT_EQ(sense, apex_z > 0 ? 1 : -1);
        EXPECT_EQ(face->dirn, -sense);
        EXPECT_EQ(face->nedges[0], 3);
        EXPECT_EQ(face->edgeptr[2], 11);
        EXPECT_EQ(face->direction[1], 1);
        ASSERT_NE(face->edgecurve[1], nullptr);
        // The second curve ends at (0, 3) in the model, and the base frame makes that its (u, v)
        // as well.
        EXPECT_EQ(face->edgecurve[1]->points[4], 0.0);
        EXPECT_EQ(face->edgecurve[1]->points[5], 3.0);
        // The missing curve for the conic is left null and does not fail the face: the edge count
        // and the edge ids are still complete. Readers of such a face must allow for null edge
        // curves.
        EXPECT_EQ(face->edgecurve[2], nullptr);
        free_plane(&plane);
        free_face(&face);
        free_pprmd(&pyramid);
    }
}

TEST(PrimitiveFaces, PyramidSideFaceRuledToTheApex)
{
    GCO_Feature_Info fi{};
    const Plane_Frame base{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Vec3 apex{1, 1, 6};
    const int32_t ids[1] = {1};
    // One pyramid serves the three cases below and is freed after the last. Its base curve id is
    // 1, and each case puts a different kind of curve into that slot.
    GCO_Pprmd* pyramid = create_prmd(2600, &fi, 1, ids, &apex, &base);
    // The order is base edge, side edge, apex, side edge. The third id is 0 because the side v = 1
    // shrinks to the apex and has no edge there.
    const int edges[4] = {5, 6, 0, 7};
    {
        // A string of three points: the side runs over its first two only.
        Block b(2);
        b.put(1, GCO_STRING,
              create_string(300, 3, 2.0, 0.0, 0.0, 4.0, 0.0, 0.0, 4.0, 4.0, 0.0, 304));
        GCO_Psurface* s = nullptr;
        GCO_Face* f = nullptr;
        ASSERT_EQ(build_pyramid_side_face(pyramid, &b[1], 0, 3, edges, 1, &s, &f), 0);
        // Two columns along the base segment and two rows from base to apex: the string's third
        // point (4, 4, 0) adds no column.
        EXPECT_EQ(s->ncols, 2);
        EXPECT_EQ(s->nrows, 2);
        // The second pair uses u = 0.3 at v = 1, since there any u must land on the apex (1, 1,
        // 6).
        const double uv[4] = {1.0, 0.0, 0.3, 1.0};
        double p[6];
        ASSERT_EQ(eval_psurface_pts(s, 2, uv, p), 0);
        EXPECT_NEAR(p[0], 4.0, 1e-12); // the curve's second point at v = 0
        EXPECT_NEAR(p[3], 1.0, 1e-12); // the apex at v = 1
        EXPECT_NEAR(p[5], 6.0, 1e-12);
        // Only the last edge is reversed. The two side edges are met in opposite directions, one
        // towards the apex and one away from it.
        const int senses[4] = {1, 1, 1, -1};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(f->direction[i], senses[i]);
        EXPECT_EQ(f->edgeptr[2], 0);
        // The loop still has four curves, including one along v = 1 from (1, 1) to (0, 1),
        // although that side is a single point in space.
        expect_loop(f, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        free_psurface(&s);
        free_face(&f);
    }
    {
        // A pcurve with knots from 2 to 5: the side edges lie on u = 2 and u = 5.
        const double pts[12] = {0, 0, 0, 1, 1, 1, 0, 1, 3, 0, 0, 1};
        const double knots[4] = {2, 2, 5, 5}, origin[3] = {1, 0, 0}, ext[2] = {2, 5};
        Block b(2);
        b.put(1, GCO_PCURVE, create_pcurve(702, 2, 3, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0));
        GCO_Psurface* s = nullptr;
        GCO_Face* f = nullptr;
        ASSERT_EQ(build_pyramid_side_face(pyramid, &b[1], 0, 3, edges, -1, &s, &f), 0);
        // The surface takes its degree in u and its origin from the base curve, so the control
        // points can stay relative to that origin.
        EXPECT_EQ(s->degree_u, 2);
        EXPECT_EQ(s->origin.x, 1.0);
        EXPECT_EQ(f->dirn, -1);
        // u runs over the curve's own range 2 to 5, not 0 to 1; v from base to apex is 0 to 1 as
        // before.
        expect_loop(f, {{2, 0}, {5, 0}, {5, 1}, {2, 1}});
        free_psurface(&s);
        free_face(&f);
    }
    {
        Block b(2);
        b.put(1, GCO_CONIC, create_conic(-1));
        Log_Capture log;
        GCO_Psurface* s = nullptr;
        GCO_Face* f = nullptr;
        // A conic cannot be ruled to the apex, so here it is an error with both outputs left null,
        // whereas the base face accepts it without an edge curve.
        EXPECT_EQ(build_pyramid_side_face(pyramid, &b[1], 0, 3, edges, 1, &s, &f), -1);
        EXPECT_EQ(s, nullptr);
        EXPECT_EQ(f, nullptr);
        EXPECT_EQ(log.text(), "Unsupported curve type 2 for pyramid\n");
    }
    free_pprmd(&pyramid);
}

namespace {

// A model of a triangle pyramid: curves 1 to 3 around the base, the psol in slot 4.
struct Pyramid_Model {
    Block model{5};
    // By default the base is a closed triangle of lines. A given third_curve replaces the last
    // line, with third_type naming its kind; the model block then holds it like the other curves.
    Pyramid_Model(void* third_curve = nullptr, int third_type = GCO_STRING)
    {
        model.put(1, GCO_STRING, line_string(0, 0, 0, 4, 0, 0));
        model.put(2, GCO_STRING, line_string(4, 0, 0, 0, 4, 0));
        model.put(3, third_type, third_curve ? third_curve : line_string(0, 0, 0, 0, 4, 0));
        if (third_curve == nullptr) {
            // The third line runs back to the start.
            GCO_String* s = model.rec<GCO_String>(3);
            // line_string was called with (0, 0) to (0, 4); swapping the two y values makes it run
            // (0, 4) to (0, 0), so the three curves follow one another head to tail.
            s->sections[0].points[1] = 4;
            s->sections[0].points[4] = 0;
        }
        const int32_t ids[3] = {1, 2, 3};
        GCO_Psol* p = create_psol(2600, PSOL_PYRAMID);
        p->prim.pprmd = triangle_pyramid(ids, Vec3{1, 1, 6});
        model.put(4, GCO_PSOL, p);
        // Layer and realm are set on the solid to values that the built slots must take over.
        model[4].header->layer_number = 12;
        model[4].header->realm_id = 3;
    }
};

Vec3 vertex_at(const GCO_Data* slots, int id)
{
    return static_cast<const GCO_Vertex*>(slots[id].entity)->org;
}

} // namespace

// The 25 slots are 1 brep, 1 plane and 1 base face, 3 pairs of side surface and face, 6 edges, 6
// curves and 4 vertices.
TEST(PyramidBrep, TriangleGivesTwentyFiveSlotsOfConsistentTopology)
{
    Pyramid_Model m;
    GCO_Data* slots = nullptr;
    int count = 0;
    ASSERT_EQ(build_pyramid_brep(&m.model[4], &m.model.b, &slots, &count), 0);
    // Wraps the returned slots in a block so that free_gco_block can release them at the end; the
    // caller owns them.
    GCO_Block brep{slots, count, count, -1};
    ASSERT_EQ(count, 25);
    const GCO_Brep* solid = static_cast<const GCO_Brep*>(slots[0].entity);
    ASSERT_EQ(slots[0].header->entity_type, GCO_BREP);
    // Only the brep stands alone; the surface in slot 5, like other parts, is a member of it.
    EXPECT_EQ(slots[0].header->usage, 'n');
    EXPECT_EQ(slots[5].header->usage, 'g');
    EXPECT_EQ(slots[5].header->layer_number, 12);
    EXPECT_EQ(slots[5].header->realm_id, 3);
    ASSERT_EQ(solid->nshells, 1);
    ASSERT_EQ(solid->nfaces[0], 4);
    // A surface sits one slot before its face, which puts the faces at the even ids 2 to 8.
    EXPECT_EQ(std::vector<int>(solid->faceid, solid->faceid + 4), (std::vector<int>{2, 4, 6, 8}));
    // Types by the layout: planes, psurfaces, faces, edges, curves, vertices.
    const std::vector<int> types = {GCO_BREP,     GCO_PLANE, GCO_FACE,     GCO_PSURFACE, GCO_FACE,
                                    GCO_PSURFACE, GCO_FACE,  GCO_PSURFACE, GCO_FACE};
    for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(slots[i].header->entity_type, types[i]);
    for (int i = 9; i <= 14; ++i) EXPECT_EQ(slots[i].header->entity_type, GCO_EDGE) << i;
    for (int i = 15; i <= 20; ++i) EXPECT_EQ(slots[i].header->entity_type, GCO_STRING) << i;
    for (int i = 21; i <= 24; ++i) EXPECT_EQ(slots[i].header->entity_type, GCO_VERTEX) << i;
    // Every edge: its curve runs from its first vertex to its second, both its faces list it,
    // and both its vertices list it.
    for (int e = 9; e <= 14; ++e) {
        SCOPED_TRACE(e);
        const GCO_Edge* edge = static_cast<const GCO_Edge*>(slots[e].entity);
        double ends[6];
        ASSERT_EQ(curve_end_points(slots, edge->curvid, ends), 0);
        // The index k ties vertex k to curve end k, so a swapped pair of vertices fails even if
        // both points are right. For the faces k merely visits the two neighbours.
        for (int k = 0; k < 2; ++k) {
            Vec3 v = vertex_at(slots, edge->vertid[k]);
            EXPECT_NEAR(v.x, ends[3 * k], 1e-12);
            EXPECT_NEAR(v.y, ends[3 * k + 1], 1e-12);
            EXPECT_NEAR(v.z, ends[3 * k + 2], 1e-12);
            const GCO_Face* f = static_cast<const GCO_Face*>(slots[edge->faceid[k]].entity);
            // std::find returns the end of the list when the edge is absent, so the check demands
            // that the link from edge to face also exists the other way.
            EXPECT_NE(std::find(f->edgeptr, f->edgeptr + f->nedges[0], e),
                      f->edgeptr + f->nedges[0]);
            const GCO_Vertex* vx = static_cast<const GCO_Vertex*>(slots[edge->vertid[k]].entity);
            EXPECT_NE(std::find(vx->edgelist, vx->edgelist + vx->ncurves, e),
                      vx->edgelist + vx->ncurves);
        }
    }
    // The apex is the first of the vertex slots 21 to 24; the base corners follow.
    Vec3 apex = vertex_at(slots, 21);
    EXPECT_EQ(apex.z, 6.0);
    // The apex lies above the base: the base faces down and the sides out.
    EXPECT_EQ(static_cast<const GCO_Face*>(slots[2].entity)->dirn, -1);
    EXPECT_EQ(static_cast<const GCO_Face*>(slots[4].entity)->dirn, 1);
    free_gco_block(&brep);
}

TEST(PyramidBrep, FailuresHandTheirSlotsToTheCaller)
{
    {
        // A conic base curve: the side face cannot be made.
        Pyramid_Model m(create_conic(-1), GCO_CONIC);
        Log_Capture log;
        GCO_Data* slots = nullptr;
        int count = 0;
        // The build fails after the slots were laid out, so count is still 25 and slots is not
        // null. The caller must free them on failure as on success.
        EXPECT_EQ(build_pyramid_brep(&m.model[4], &m.model.b, &slots, &count), -1);
        EXPECT_EQ(count, 25);
        ASSERT_NE(slots, nullptr);
        EXPECT_EQ(slots[0].header->entity_type, GCO_BREP);
        GCO_Block partial{slots, count, count, -1};
        free_gco_block(&partial); // whatever was made goes with it
    }
    {
        // A base curve id outside the model names nothing.
        Pyramid_Model m;
        // The model has slots 0 to 4, so 77 lies past its end and must be rejected before it is
        // used as an index.
        m.model.rec<GCO_Psol>(4)->prim.pprmd->curve_ids[1] = 77;
        GCO_Data* slots = nullptr;
        int count = 0;
        EXPECT_EQ(build_pyramid_brep(&m.model[4], &m.model.b, &slots, &count), -1);
        GCO_Block partial{slots, count, count, -1};
        free_gco_block(&partial);
    }
    {
        Pyramid_Model m;
        // The outputs start with stale values that point into the model. If the call left them so,
        // a caller freeing its result would release slots that belong to the model.
        GCO_Data* slots = &m.model[0];
        int count = 9;
        EXPECT_EQ(build_pyramid_brep(&m.model[1], &m.model.b, &slots, &count), -1); // a string
        EXPECT_EQ(slots, nullptr);
        EXPECT_EQ(count, 0);
    }
}
