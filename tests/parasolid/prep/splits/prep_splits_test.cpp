// Faces on psurfaces split at C0 knots and closed directions, edge curves divided at C0 knots and
// closed ones halved, smooth C0 joints removed, and the edge-data retry tolerances.
#include "parasolid/prep/splits/prep_splits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "parasolid/bridge/bridge_settings.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/store/slot_block.h"
#include "tests/support/kernel/zid_records.h"

namespace {

using brep_fixtures::uv_segment;

// A bicubic psurface with a C0 knot line at u = 1 and at v = 1 (u, v over 0 .. 2).
brep_fixtures::Face_Spec bicubic_c0_face(UvBox box)
{
    // The surface is built only when make_surface is called; the box is just the part of it that
    // the face covers.
    brep_fixtures::Face_Spec s;
    s.surface_type = GCO_PSURFACE;
    s.box = box;
    s.make_surface = []() -> void* {
        std::vector<double> poles;
        // Seven poles each way with degree 3 take 7 + 3 - 1 = 9 knots. The value 1 stands three
        // times, as often as the degree, so the surface is only sure to be continuous there. The
        // fourth number of each pole is its weight, 1.
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j)
                poles.insert(poles.end(),
                             {double(j), double(i), 0.3 * std::sin(j) * std::cos(i), 1.0});
        return zid_records::psurface(3, 3, 7, 7, poles, {0, 0, 0, 1, 1, 1, 2, 2, 2},
                                     {0, 0, 0, 1, 1, 1, 2, 2, 2});
    };
    return s;
}

TEST(Psurface_Face_Split, OneC0KnotEachWayGivesFourFaces)
{
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep({bicubic_c0_face(UvBox{0, 0, 2, 2})}, &m), 0);
    int changed = 0;
    std::vector<int> faces;
    ASSERT_EQ(split_psurface_face(&m.block, m.face_ids[0], &changed, &faces), 0);
    // One cut each way makes 2 x 2 = 4 patches: the given face keeps one and the list names only
    // the three new faces.
    ASSERT_EQ(faces.size(), 3u);
    // The given face keeps the first patch; every face lies on one patch of its own surface.
    std::vector<int> all{m.face_ids[0]};
    all.insert(all.end(), faces.begin(), faces.end());
    double area = 0;
    for (int id : all) {
        const GCO_Face* f = m.rec<GCO_Face>(id);
        ASSERT_NE(f, nullptr);
        UvBox b;
        ASSERT_EQ(face_uv_box(f, &b), 0);
        EXPECT_NEAR(b.umax - b.umin, 1.0, 1e-6) << id;
        EXPECT_NEAR(b.vmax - b.vmin, 1.0, 1e-6) << id;
        area += (b.umax - b.umin) * (b.vmax - b.vmin);
        // The width checks hold for any of the four patches. This one fixes which of them stays
        // under the old id: the patch that starts at (0, 0).
        if (id == m.face_ids[0]) {
            EXPECT_NEAR(b.umin, 0.0, 1e-3);
            EXPECT_NEAR(b.vmin, 0.0, 1e-3);
        }
    }
    EXPECT_NEAR(area, 4.0, 1e-5);
}

TEST(Psurface_Face_Split, AFaceWithoutC0KnotsIsLeftAndANonPsurfaceRefused)
{
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(
        brep_fixtures::build_one_shell_brep(
            {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 1, 1})}, &m),
        0);
    int changed = 0;
    std::vector<int> faces;
    // A plane has no knots to split at; the wrong surface type is an error, unlike a psurface that
    // needs no split, which gives 0 below.
    EXPECT_EQ(split_psurface_face(&m.block, m.face_ids[0], &changed, &faces), -1);
    // The same unit square as a bilinear patch: two poles each way and the knots 0 and 1, with no
    // interior knot and so no C0 line.
    GCO_Psurface* ps = zid_records::psurface(
        1, 1, 2, 2, {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1}, {0, 1}, {0, 1});
    // The plane is freed while the header still gives its own type. Type and record are then
    // replaced together, because the header says how the record is to be read. The slot keeps its
    // id, so the face needs no change.
    free_gco_entity(m.block.gco_data, m.rec<GCO_Face>(m.face_ids[0])->surfid);
    m.block.gco_data[m.rec<GCO_Face>(m.face_ids[0])->surfid].header->entity_type = GCO_PSURFACE;
    m.block.gco_data[m.rec<GCO_Face>(m.face_ids[0])->surfid].entity = ps;
    EXPECT_EQ(split_psurface_face(&m.block, m.face_ids[0], &changed, &faces), 0);
    EXPECT_TRUE(faces.empty());
    EXPECT_EQ(changed, 0);
}

TEST(Closed_Psurface_Face, AFaceOnFortyPercentOfAClosedRangeTrimsTheSurface)
{
    Slot_Block b;
    const int surface = b.add(GCO_PSURFACE, zid_records::closed_cylinder_psurface(1, 1));
    const int face = b.add(GCO_FACE, create_face(GCO_FACE_FULL, -1, surface, 1, 4, 1));
    GCO_Face* f = b.rec<GCO_Face>(face);
    f->nedges[0] = 4;
    // The outline runs from 0.2 to 1.8 in u, 1.6 wide. The fifth point repeats the first, so that
    // side k can run from point k to point k + 1 and the last side closes the loop.
    const double cu[5] = {0.2, 1.8, 1.8, 0.2, 0.2}, cv[5] = {0, 0, 1, 1, 0};
    for (int k = 0; k < 4; ++k) {
        f->edgeptr[k] = 0;
        f->direction[k] = 1;
        f->edgecurve[k] = uv_segment(cu[k], cv[k], cu[k + 1], cv[k + 1]);
    }
    int changed = 0;
    std::vector<int> faces;
    ASSERT_EQ(split_closed_psurface_face(b.block(), face, &changed, &faces), 0);
    // No face is added, yet changed is 1: the surface record itself was cut, and the part left no
    // longer meets itself in u, so uclosed drops to 0.
    EXPECT_TRUE(faces.empty());
    EXPECT_EQ(changed, 1);
    const GCO_Psurface* ps = b.rec<GCO_Psurface>(surface);
    EXPECT_EQ(ps->uclosed, 0);
    UvBox r;
    psurface_uv_box(const_cast<GCO_Psurface*>(ps), &r);
    // The interior knots 0 .. 2 bracket the face: the surface is cut to them.
    EXPECT_NEAR(r.umin, 0.0, 1e-9);
    EXPECT_NEAR(r.umax, 2.0, 1e-9);
}

TEST(Smooth_Knots, ACollinearJointInTheRatioOfItsLegsLosesOneKnot)
{
    // Quadratic, double knot at 1: joint point (2,0,0) between (1,0,0) and (4,0,0).
    struct Case {
        // The legs are 1 and 2 long over knot spans of equal length, so the direction agrees at
        // the joint but the speed doubles. Stretching the second span from 1 to 2 evens the speed,
        // and one of the double knots can go along with the joint point. With joint_y at 0.5 the
        // directions differ and no stretch can help.
        const char* name;
        double joint_y;
        int npoints_after;
    } cases[] = {{"collinear in the ratio", 0.0, 4}, {"bent joint", 0.5, 5}};
    for (const auto& c : cases) {
        GCO_Pcurve* pc = zid_records::pcurve(
            2, {0, 0, 0, 1, 0, 0, 2, c.joint_y, 0, 4, 0, 0, 5, 0, 0}, {0, 0, 1, 1, 2, 2});
        remove_smooth_knots(pc, 1e-8);
        EXPECT_EQ(pc->npoints, c.npoints_after) << c.name;
        if (c.npoints_after == 4) {
            // a = 1, b = 2: the knots after the joint stretch by J = 2 (1 - 0) / (2 - 1) = 2.
            EXPECT_EQ((std::vector<double>(pc->knots, pc->knots + 5)),
                      (std::vector<double>{0, 0, 1, 3, 3}));
            // Points are stored four numbers apart, so index 8 is the x of the third point. It is
            // 4, which shows that the joint at x = 2 was the point dropped.
            EXPECT_EQ(pc->points[8], 4.0);
        }
        free_pcurve(&pc);
    }
}

TEST(Edge_Curve_Division, AClosedCubicWithoutC0KnotsIsSplitAtTheMiddleKnot)
{
    // Each interior knot is single, so the cubic is smooth throughout and the cut comes only from
    // the curve being closed.
    Slot_Block b;
    // A closed cubic through seven points, knots 0 .25 .5 .75 1.
    GCO_Pcurve* pc =
        zid_records::pcurve(3, {1, 0, 0, 1, 1, 0, -1, 1, 0, -1, 0, 0, -1, -1, 0, 1, -1, 0, 1, 0, 0},
                            {0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1});
    const int curve = b.add(GCO_PCURVE, pc);
    const double org[3] = {1, 0, 0};
    // The vertex has to name its edge before that edge exists, so the id is worked out ahead:
    // curve 0, vertex 1, edge 2. The assertion after the edge is added confirms it.
    const int32_t edges[1] = {2};
    const int vertex = b.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, org, -1, 1, edges));
    // The same vertex at both ends is what makes the edge closed.
    const int32_t faces[2] = {-1, -1}, verts[2] = {vertex, vertex};
    const int edge = b.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, verts));
    ASSERT_EQ(edge, 2);
    double mid[3];
    const double half = 0.5;
    // The point is taken before the division, while the curve is still whole.
    ASSERT_EQ(eval_pcurve_pts(pc, 1, &half, 0, mid), 0);
    int changed = 0;
    ASSERT_EQ(divide_edge_curve(b.block(), edge, &changed), 0);
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(b.block()->num_ents, 6);
    // The second half (slot 3) starts at C(0.5); the new vertex (slot 4) lies there.
    const GCO_Vertex* v = b.rec<GCO_Vertex>(4);
    EXPECT_NEAR(v->org.x, mid[0], 1e-9);
    EXPECT_NEAR(v->org.y, mid[1], 1e-9);
    // The old edge now ends at the new vertex and the new edge, slot 5, starts there, so the two
    // still form one chain around the curve.
    EXPECT_EQ(b.rec<GCO_Edge>(edge)->vertid[1], 4);
    EXPECT_EQ(b.rec<GCO_Edge>(5)->vertid[0], 4);
    EXPECT_EQ(b.rec<GCO_Edge>(5)->curvid, 3);
}

TEST(Edge_Data_Retries, TwoRetriesWithoutTolerantModellingThreeWithIt)
{
    const int old_level = pstolmodel;
    const double old_units = units_factor;
    // The tolerances are divided by the units factor; with a factor other than 1 a forgotten
    // division shows: 2e-5 becomes 1e-5 and 2e-4 becomes 1e-4.
    units_factor = 2;
    pstolmodel = 0;
    std::vector<double> t = edge_data_attempt_tolerances();
    // The list starts with the first attempt, so two retries make three entries, and three retries
    // at level 3 make four.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_DOUBLE_EQ(t[1], 2e-5 / 2);
    EXPECT_DOUBLE_EQ(t[2], 2e-4 / 2);
    pstolmodel = 3;
    EXPECT_EQ(edge_data_attempt_tolerances().size(), 4u);
    pstolmodel = old_level;
    units_factor = old_units;
}

} // namespace

namespace {

TEST(Edge_Curve_Division, AFullBlockGrowsBeforeTheSplit)
{
    // A block with no spare slot: curve, vertex, edge.
    GCO_Block block{};
    // Three slots for three records leave no room, while the split adds a curve, a vertex and an
    // edge, 3 + 3 = 6 in all.
    block.gco_data = static_cast<GCO_Data*>(malloc(3 * sizeof(GCO_Data)));
    block.max_ents = 3;
    GCO_Pcurve* pc = zid_records::pcurve(
        3, {1, 0, 0, 1, 1, 0, -1, 1, 0, -1, 0, 0, -1, -1, 0, 1, -1, 0, 1, 0, 0},
        {0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1});
    const double org[3] = {1, 0, 0};
    // These ids are the positions in the records array below: curve 0, vertex 1, edge 2. Changing
    // that order means changing the ids too.
    const int32_t edges[1] = {2}, faces[2] = {-1, -1}, verts[2] = {1, 1};
    void* records[3] = {pc, create_vertex(GCO_VERTEX_FULL, org, -1, 1, edges),
                        create_edge(GCO_EDGE_FULL, 0, 0, faces, verts)};
    const int types[3] = {GCO_PCURVE, GCO_VERTEX, GCO_EDGE};
    for (int i = 0; i < 3; ++i)
        block.gco_data[i] = GCO_Data{i, -1, create_entity_header(GCO_HEADER_FULL, types[i], 0, 'm', 'y', 'y', 'g'),
                                     nullptr, nullptr, records[i]};
    block.num_ents = 3;
    ASSERT_EQ(split_edge_at_param(&block, 2, 0.5), 0);
    EXPECT_EQ(block.num_ents, 6);
    // Growth may reserve more than is needed, so only the lower bound is checked. It may also move
    // the array, so the new edge is reached through block.gco_data afresh.
    EXPECT_GE(block.max_ents, 6);
    EXPECT_EQ(static_cast<GCO_Edge*>(block.gco_data[5].entity)->curvid, 3);
    free_gco_block(&block);
}

} // namespace
