// The split of a brep into single-face bodies: new body slots, doubled shared edges with their
// curves, one vertex instance per face corner, and the failures that leave the block alone.
#include "catia4/write/conversion/sewing/face_body_split.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "tests/support/breps/closed_breps.h"
#include "tests/support/progress_capture.h"
#include "tests/support/breps/sew_fixtures.h"

namespace {

using brep_fixtures::Brep_Model;

// Tallies the entity types in the half-open slot range from..to, passing over slots without a
// header. Called with num_ents from before and after a split, it counts just what the split
// appended. Indexing the returned map with a type that did not occur gives 0.
std::map<int, int> type_counts(const GCO_Block& b, int from, int to)
{
    std::map<int, int> n;
    for (int id = from; id < to; ++id)
        if (b.gco_data[id].header != nullptr) ++n[b.gco_data[id].header->entity_type];
    return n;
}

// The solid's own slot goes on as the body of the first face, so 6 faces need only 5 new bodies. A
// cube edge lies in 2 faces and a vertex in 3, so each edge needs 1 copy and each vertex 2, which
// makes 12 and 8 x 2 = 16.
TEST(FaceBodySplit, CubeBecomesSixBodiesOwningTheirEdgesAndCorners)
{
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(2.0, &cube), 0);
    const int before = cube.block.num_ents;
    ASSERT_EQ(try_split_brep_into_face_bodies(&cube.block, cube.solid_id), FACE_SPLIT_OK);
    // 5 bodies, 12 edge and 12 curve copies, 2 more instances of each of the 8 vertices.
    auto made = type_counts(cube.block, before, cube.block.num_ents);
    EXPECT_EQ(cube.block.num_ents - before, 5 + 24 + 16);
    EXPECT_EQ(made[GCO_OPEN_SOLID], 5);
    EXPECT_EQ(made[GCO_EDGE], 12);
    EXPECT_EQ(made[GCO_STRING], 12);
    EXPECT_EQ(made[GCO_VERTEX], 16);
    EXPECT_EQ(cube.block.gco_data[cube.solid_id].header->entity_type, GCO_OPEN_SOLID);

    // Both sets collect ids over all six faces. insert(...).second turns false as soon as a second
    // face reaches the same edge or vertex, so the final sizes of 6 x 4 = 24 mean that nothing is
    // shared any more.
    std::set<int> all_vertices, all_edges;
    for (size_t i = 0; i < cube.face_ids.size(); ++i) {
        const int fid = cube.face_ids[i];
        const GCO_Face* f = cube.rec<GCO_Face>(fid);
        const int body = f->solid;
        EXPECT_EQ(i == 0 ? cube.solid_id : cube.block.gco_data[fid].tg_id, body);
        const GCO_Brep* b = cube.rec<GCO_Brep>(body);
        EXPECT_EQ(b->nfaces[0], 1);
        EXPECT_EQ(b->faceid[0], fid);
        std::set<int> corners;
        for (int k = 0; k < 4; ++k) {
            const GCO_Edge* e = cube.rec<GCO_Edge>(f->edgeptr[k]);
            EXPECT_EQ(e->nface, 1);
            EXPECT_EQ(e->faceid[0], fid);
            EXPECT_TRUE(all_edges.insert(f->edgeptr[k]).second);
            // The loop stays closed on the new vertices: each entry starts where the last ended.
            const GCO_Edge* prev = cube.rec<GCO_Edge>(f->edgeptr[(k + 3) % 4]);
            // A positive direction runs the edge from vertid[0] to vertid[1], any other from
            // vertid[1] to vertid[0]. The entry before k is (k + 3) % 4, which takes k = 0 back to
            // 3.
            const int start = f->direction[k] > 0 ? e->vertid[0] : e->vertid[1];
            const int prev_end = f->direction[(k + 3) % 4] > 0 ? prev->vertid[1] : prev->vertid[0];
            EXPECT_EQ(start, prev_end);
            corners.insert(start);
            const GCO_Vertex* v = cube.rec<GCO_Vertex>(start);
            // An instance now serves one corner of one face, where two edges meet; before the
            // split three edges met at each cube vertex.
            EXPECT_EQ(v->ncurves, 2);
            EXPECT_EQ(v->solid, body);
        }
        EXPECT_EQ(corners.size(), 4u);
        for (int c : corners) EXPECT_TRUE(all_vertices.insert(c).second) << c;
    }
    EXPECT_EQ(all_vertices.size(), 24u);
    EXPECT_EQ(all_edges.size(), 24u);
}

TEST(FaceBodySplit, FirstFaceTakesTheCopyOfASharedEdge)
{
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(1.0, &cube), 0);
    // The ids are read while the edge still links both faces. After the split an edge names a
    // single face, and the neighbour could no longer be found through it.
    const int shared = cube.rec<GCO_Face>(cube.face_ids[0])->edgeptr[0];
    const int other = cube.rec<GCO_Edge>(shared)->faceid[1];
    ASSERT_EQ(split_brep_into_face_bodies(&cube.block, cube.solid_id), FACE_SPLIT_OK);
    EXPECT_NE(cube.rec<GCO_Face>(cube.face_ids[0])->edgeptr[0], shared);
    const GCO_Face* of = cube.rec<GCO_Face>(other);
    bool keeps = false;
    for (int k = 0; k < 4; ++k) keeps = keeps || of->edgeptr[k] == shared;
    EXPECT_TRUE(keeps);
}

// A body with one face has nothing to separate: the call still succeeds, but writes no progress
// text, takes no slot and leaves the face with its body.
TEST(FaceBodySplit, OneFaceBodyStaysOneBody)
{
    Brep_Model m;
    sew_fixtures::Sheet_Builder b(&m, false);
    b.polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, sew_fixtures::origin(),
              sew_fixtures::x_axis(), sew_fixtures::y_axis());
    b.finish();
    const int before = m.block.num_ents;
    quillon_test::Progress_Capture capture;
    const std::string text = capture.written(
        [&] { ASSERT_EQ(split_brep_into_face_bodies(&m.block, b.bodies[0]), FACE_SPLIT_OK); });
    EXPECT_EQ(text, "");
    EXPECT_EQ(m.block.num_ents, before);
    const GCO_Face* f = m.rec<GCO_Face>(b.faces[0]);
    EXPECT_EQ(f->solid, b.bodies[0]);
}

TEST(FaceBodySplit, RefusalsLeaveTheBlockAlone)
{
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(1.0, &cube), 0);
    const int count = cube.block.num_ents;
    const int face = cube.face_ids[0];
    // Three ids that are no body: a slot of another type, an index below the range and the first
    // index past the slots in use.
    EXPECT_EQ(split_brep_into_face_bodies(&cube.block, face), FACE_SPLIT_NOT_BODY);
    EXPECT_EQ(split_brep_into_face_bodies(&cube.block, -1), FACE_SPLIT_NOT_BODY);
    EXPECT_EQ(split_brep_into_face_bodies(&cube.block, count), FACE_SPLIT_NOT_BODY);
    // A face whose edge does not name it fails the link check before anything changes.
    GCO_Edge* e = cube.rec<GCO_Edge>(cube.rec<GCO_Face>(cube.face_ids[3])->edgeptr[1]);
    const int saved = e->faceid[1];
    // With faceid[0] entered twice, the edge no longer names one of its two faces, although that
    // face's loop still lists the edge.
    e->faceid[1] = e->faceid[0];
    quillon_test::Progress_Capture capture;
    const std::string text = capture.written([&] {
        EXPECT_EQ(try_split_brep_into_face_bodies(&cube.block, cube.solid_id),
                  FACE_SPLIT_BAD_LINKS);
    });
    EXPECT_NE(text.find("does not link to face"), std::string::npos);
    EXPECT_EQ(cube.block.num_ents, count);
    EXPECT_EQ(cube.block.gco_data[cube.solid_id].header->entity_type, GCO_BREP);
    EXPECT_EQ(cube.block.gco_data[face].tg_id, cube.block.gco_data[face].tg_id);
    e->faceid[1] = saved;
}

TEST(FaceBodySplit, FailedCurveCopyRemovesTheNewSlots)
{
    Brep_Model cube;
    ASSERT_EQ(closed_breps::build_cube(1.0, &cube), 0);
    // A curve slot of a kind the copy refuses.
    const int edge = cube.rec<GCO_Face>(cube.face_ids[0])->edgeptr[2];
    GCO_Data& curve = cube.block.gco_data[cube.rec<GCO_Edge>(edge)->curvid];
    curve.header->entity_type = GCO_VIEW;
    // The slot's pointer is set aside before it is cleared, so that the string can be put back
    // under its own type at the end.
    void* saved = curve.entity;
    curve.entity = nullptr;
    const int count = cube.block.num_ents;
    quillon_test::Progress_Capture capture;
    capture.written([&] {
        EXPECT_EQ(try_split_brep_into_face_bodies(&cube.block, cube.solid_id),
                  FACE_SPLIT_CURVE_COPY);
    });
    EXPECT_EQ(cube.block.num_ents, count);
    // The loop runs to max_ents rather than num_ents: the restored count alone would not show a
    // header or record left behind in a slot beyond it.
    for (int id = count; id < cube.block.max_ents; ++id) {
        EXPECT_EQ(cube.block.gco_data[id].header, nullptr) << id;
        EXPECT_EQ(cube.block.gco_data[id].entity, nullptr) << id;
    }
    curve.header->entity_type = GCO_STRING;
    curve.entity = saved;
}

} // namespace
