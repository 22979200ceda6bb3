// The sewing check and the resewing: a gap at a corner fails the check, a gap where a face goes on
// tangentially does not, a curve off a surface does; a failed solid is taken apart, sewn again and
// replaced by its sewn bodies only once they are all in the model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catia4/write/solids/preparation/brep_preparation.h"
#include "catia4/write/solids/preparation/solid_sewing.h"
#include "gco/store/curve_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "tests/catia4/write/solids/preparation/prep_test_support.h"
#include "tests/support/breps/closed_breps.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/slot_block.h"
#include "tests/support/geometry/surface_inversion_fixtures.h"

namespace {

using prep_test::Brep_Model;
using prep_test::Log_Capture;
using prep_test::open_corner;
using prep_test::Settings_Scope;

// Two triangles sharing the edge E from P0 = (0, 0, 0) to P1 = (10, 0, 0): F1 on z = 0 with its
// third corner P2, F2 on y = 0 with P3 = (0, 0, 10). Edges: E, then F1's P1-P2 and P2-P0, then
// F2's P1-P3 and P3-P0.
struct Two_Triangles {
    Slot_Block b;
    int solid, faces[2], planes[2], vertices[4], edges[5], curves[5];
    explicit Two_Triangles(const Vec3& p2)
    {
        const int32_t nf[1] = {2};
        int32_t fid[2] = {1, 2};
        solid = b.add(GCO_OPEN_SOLID, create_bsolid(GCO_BSOLID_FULL, 1, 1, nf, fid));
        faces[0] = b.add(GCO_FACE, create_face(GCO_FACE_FULL, solid, 3, 1, 3, 1));
        faces[1] = b.add(GCO_FACE, create_face(GCO_FACE_FULL, solid, 4, 1, 3, 1));
        const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};
        planes[0] = b.add(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, O, X, Y));
        planes[1] = b.add(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 1.0, 0.0, 0.0, O, X, Z));
        const Vec3 P[4] = {{0, 0, 0}, {10, 0, 0}, p2, {0, 0, 10}};
        for (int i = 0; i < 4; ++i) {
            const double at[3] = {P[i].x, P[i].y, P[i].z};
            vertices[i] = b.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, at, solid, 0,
                                                          static_cast<const int32_t*>(nullptr)));
        }
        const int ends[5][2] = {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 0}};
        const int owner[5] = {-1, 0, 0, 1, 1};
        for (int k = 0; k < 5; ++k) {
            const Vec3 &a = P[ends[k][0]], &c = P[ends[k][1]];
            const double seg[6] = {a.x, a.y, a.z, c.x, c.y, c.z};
            curves[k] =
                b.add(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, seg, GCO_STRING_END));
            const int32_t fs[2] = {owner[k] < 0 ? faces[0] : faces[owner[k]],
                                   owner[k] < 0 ? faces[1] : -1};
            const int32_t vs[2] = {vertices[ends[k][0]], vertices[ends[k][1]]};
            edges[k] = b.add(GCO_EDGE,
                             create_edge(GCO_EDGE_FULL, curves[k], owner[k] < 0 ? 2 : 1, fs, vs));
        }
        const int loops[2][3] = {{0, 1, 2}, {0, 3, 4}};
        for (int f = 0; f < 2; ++f) {
            GCO_Face* face = b.rec<GCO_Face>(faces[f]);
            face->nedges[0] = 3;
            for (int k = 0; k < 3; ++k) {
                face->edgeptr[k] = edges[loops[f][k]];
                face->direction[k] = 1;
            }
        }
    }
    // Moves the curve of edge k by d along x.
    void shift_curve(int k, double d)
    {
        GCO_String* s = b.rec<GCO_String>(curves[k]);
        for (int i = 0; i < s->sections[0].npts; ++i) s->sections[0].points[3 * i] += d;
    }
};

TEST(SewingCheck, AGapAtACornerFailsAndATangentNeighbourHidesIt)
{
    struct Case {
        const char* name;
        Vec3 p2;
        double shift; // of F2's edge P3-P0 along x: the gap at P0
        double s;
        int result;
    };
    const Case cases[] = {
        {"edges that meet", {0, 10, 0}, 0.0, 0.001, SEWING_OK},
        {"0.002 apart at a square corner", {0, 10, 0}, 0.002, 0.001, SEWING_GAP},
        {"0.0005 apart", {0, 10, 0}, 0.0005, 0.001, SEWING_OK},
        // F1's edge into P0 runs on almost straight from E: 0.05 rad off its line.
        {"a tangent neighbour", {-10, 0.5, 0}, 0.002, 0.001, SEWING_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings_Scope settings;
        Two_Triangles t(c.p2);
        t.shift_curve(4, c.shift);
        EXPECT_EQ(check_solid_sewing_catia(t.b.block(), t.solid, c.s), c.result);
    }
}

TEST(SewingCheck, AnEdgeCurveOffOneOfItsSurfacesIsAGap)
{
    Settings_Scope settings;
    Two_Triangles t({0, 10, 0});
    const double range[2] = {0.0, -1.0};
    EXPECT_EQ(
        check_edge_on_surfaces(t.b.block(), t.curves[0], t.planes[0], t.planes[1], range, 0.001),
        SEWING_OK);
    // Lifted 0.3 off z = 0 (still on y = 0): the closest points lie 0.3 apart. A tolerance of 0.1
    // must refuse it (the distance, not its square, against the tolerance).
    GCO_String* e = t.b.rec<GCO_String>(t.curves[0]);
    for (int i = 0; i < 2; ++i) e->sections[0].points[3 * i + 2] += 0.3;
    EXPECT_EQ(
        check_edge_on_surfaces(t.b.block(), t.curves[0], t.planes[0], t.planes[1], range, 0.1),
        SEWING_GAP);
    EXPECT_EQ(
        check_edge_on_surfaces(t.b.block(), t.curves[0], t.planes[0], t.planes[1], range, 0.5),
        SEWING_OK);
    EXPECT_EQ(check_edge_on_surfaces(t.b.block(), t.faces[0], t.planes[0], t.planes[1], range, 0.5),
              SEWING_NOT_CHECKED)
        << "a face is no curve";
}

// A NURBS edge curve is sampled span by span: a pole lifted off one surface shows at the
// interior knot, where its basis function peaks at 1/2.
TEST(SewingCheck, ANurbsEdgeCurveIsSampledOverItsSpans)
{
    Settings_Scope settings;
    Two_Triangles t({0, 10, 0});
    GCO_Data& curve = t.b.block()->gco_data[t.curves[0]];
    free_gco_entity(t.b.block()->gco_data, t.curves[0]);
    // Five poles along E on uniform knots 0, 0, 0, 1, 2, 2, 2: two cubic spans.
    curve.entity =
        surface_test::cubic_pcurve({{0, 0, 0}, {2.5, 0, 0}, {5, 0, 0}, {7.5, 0, 0}, {10, 0, 0}});
    curve.header->entity_type = GCO_PCURVE;
    const double range[2] = {0.0, -1.0};
    EXPECT_EQ(
        check_edge_on_surfaces(t.b.block(), t.curves[0], t.planes[0], t.planes[1], range, 0.001),
        SEWING_OK);
    // The middle pole 0.4 up z: still on y = 0, 0.2 off z = 0 at the knot 1.
    GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(curve.entity);
    pc->points[4 * 2 + 2] = 0.4;
    free_pcurve_eval_data(&pc->eval_cache);
    EXPECT_EQ(
        check_edge_on_surfaces(t.b.block(), t.curves[0], t.planes[0], t.planes[1], range, 0.15),
        SEWING_GAP);
    EXPECT_EQ(
        check_edge_on_surfaces(t.b.block(), t.curves[0], t.planes[0], t.planes[1], range, 0.25),
        SEWING_OK);
}

// A shared edge whose neighbours in its second face cannot be found stops the check: the solid is neither
// passed nor resewn, and stays as it was.
TEST(SewingCheck, AMissingNeighbourEdgeLeavesTheSolidUnchecked)
{
    Settings_Scope settings;
    Two_Triangles t({0, 10, 0});
    t.shift_curve(4, 0.002); // a gap the check would otherwise find
    // E still names F2 as its second face, but F2's loop no longer holds E: its neighbours
    // there cannot be found.
    GCO_Face* f2 = t.b.rec<GCO_Face>(t.faces[1]);
    f2->edgeptr[0] = 0;
    const int slots = t.b.block()->num_ents;
    EXPECT_EQ(check_solid_sewing_catia(t.b.block(), t.solid, 0.001), SEWING_NOT_CHECKED);
    EXPECT_EQ(resew_failed_solid_catia(t.b.block(), t.solid, 0.001), -1);
    EXPECT_EQ(t.b.block()->num_ents, slots);
    EXPECT_EQ(t.b.block()->gco_data[t.solid].header->entity_type, GCO_OPEN_SOLID);
}

TEST(SewingCheck, ASlotWithoutASolidIsNotChecked)
{
    Settings_Scope settings;
    Two_Triangles t({0, 10, 0});
    EXPECT_EQ(check_solid_sewing_catia(t.b.block(), t.faces[0], 0.001), SEWING_NOT_CHECKED);
    EXPECT_EQ(resew_failed_solid_catia(t.b.block(), t.faces[0], 0.001), -1);
}

TEST(Resew, ACubeWhoseEdgesMeetIsNotCopied)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
    const int slots = m.block.num_ents;
    EXPECT_EQ(resew_failed_solid_catia(&m.block, m.solid_id, 0.001), 0);
    EXPECT_EQ(m.block.num_ents, slots);
    EXPECT_EQ(prep_test::type_of(m, m.solid_id), GCO_BREP);
}

} // namespace

namespace {

// The tolerance the resewing sews at, and the sewing itself.
double sewn_at = -1.0;
int recording_sew(GCO_Block* block, int* bodies, int* count, double tol,
                  const Sew_Feature_Steps& steps)
{
    sewn_at = tol;
    return sew_bodies_catia(block, bodies, count, tol, steps);
}

TEST(Resew, ASolidThatFailsTheCheckIsReplacedByItsSewnBodies)
{
    Settings_Scope settings;
    Brep_Model m;
    ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
    open_corner(m, 0.002);
    ASSERT_EQ(check_solid_sewing_catia(&m.block, m.solid_id, 0.001), SEWING_GAP);
    auto* saved = resew_sew_bodies;
    resew_sew_bodies = recording_sew;
    sewn_at = -1.0;
    const int slots = m.block.num_ents;
    std::vector<int> old_edges, old_curves, old_vertices;
    for (int id = 1; id < slots; ++id) {
        const int type = prep_test::type_of(m, id);
        if (type == GCO_EDGE) old_edges.push_back(id);
        if (type == GCO_STRING) old_curves.push_back(id);
        if (type == GCO_VERTEX) old_vertices.push_back(id);
    }
    EXPECT_EQ(resew_failed_solid_catia(&m.block, m.solid_id, 0.001), 0);
    resew_sew_bodies = saved;
    EXPECT_DOUBLE_EQ(sewn_at, 0.0009) << "nine tenths of the sew tolerance";
    const GCO_Data& old = prep_test::slot(m, m.solid_id);
    EXPECT_EQ(old.header->entity_type, 0) << "the old solid's slot is emptied";
    EXPECT_EQ(old.he_id, -1);
    EXPECT_EQ(old.tg_id, -999);
    for (int f : m.face_ids) {
        EXPECT_EQ(prep_test::slot(m, f).he_id, -1);
        EXPECT_EQ(prep_test::slot(m, prep_test::face(m, f)->surfid).he_id, -1);
    }
    for (int id : old_edges) EXPECT_EQ(prep_test::slot(m, id).he_id, -1);
    for (int id : old_curves) EXPECT_EQ(prep_test::slot(m, id).he_id, -1);
    for (int id : old_vertices) EXPECT_EQ(prep_test::slot(m, id).he_id, id) << "vertices stay";
    // The sewn bodies sit after the old slots and hold the six faces.
    size_t faces = 0;
    int bodies = 0;
    for (int id = slots; id < m.block.num_ents; ++id) {
        const int type = prep_test::type_of(m, id);
        if (type != GCO_BREP && type != GCO_OPEN_SOLID) continue;
        ++bodies;
        faces += brep_face_count(m.rec<GCO_Brep>(id));
    }
    EXPECT_GE(bodies, 1);
    EXPECT_EQ(faces, 6u);
}

// Memory that runs out anywhere in the resewing never loses the solid: it is replaced whole by
// its sewn bodies, or kept whole (and a body that cannot be copied back says so).
TEST(Resew, ABodyThatCannotBeCopiedBackLeavesTheOldSolidInPlace)
{
    Settings_Scope settings;
    long total = 0;
    {
        Brep_Model m;
        ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
        open_corner(m, 0.002);
        gco_fail_allocations_after(1000000000L);
        resew_failed_solid_catia(&m.block, m.solid_id, 0.001);
        total = 1000000000L - gco_allocations_left;
        gco_fail_allocations_after(-1);
    }
    ASSERT_GT(total, 50);
    int kept_with_message = 0;
    // Every seventh allocation refused in turn, the copy back's last ones among them.
    for (long n = total - 1; n >= 0; n -= 7) {
        SCOPED_TRACE(n);
        Brep_Model m;
        ASSERT_EQ(closed_breps::build_cube(10.0, &m), 0);
        open_corner(m, 0.002);
        const int slots = m.block.num_ents;
        Log_Capture log;
        gco_fail_allocations_after(n);
        int rc = 0;
        const std::string out = quillon_test::stdout_of(
            [&] { rc = resew_failed_solid_catia(&m.block, m.solid_id, 0.001); });
        gco_fail_allocations_after(-1);
        EXPECT_FALSE(quillon_test::has_free_error(out)) << out; // only what was made is freed
        if (prep_test::type_of(m, m.solid_id) == GCO_BREP) {
            EXPECT_EQ(m.block.num_ents, slots) << "nothing of a half-done copy stays";
            for (int f : m.face_ids) EXPECT_GE(prep_test::slot(m, f).he_id, 0);
            if (rc == -1 && log.has("Error - sewn bodies of solid 0 not copied back, solid kept\n"))
                ++kept_with_message;
        } else {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(prep_test::type_of(m, m.solid_id), 0);
            size_t faces = 0;
            for (int id = slots; id < m.block.num_ents; ++id) {
                const GCO_Data& d = m.block.gco_data[id];
                EXPECT_FALSE(d.header && d.header->entity_type != 0 && !d.entity) << id;
                if (d.header &&
                    (d.header->entity_type == GCO_BREP || d.header->entity_type == GCO_OPEN_SOLID))
                    faces += brep_face_count(static_cast<GCO_Brep*>(d.entity));
            }
            EXPECT_EQ(faces, 6u) << "replaced whole";
        }
    }
    EXPECT_GT(kept_with_message, 0);
}

} // namespace
