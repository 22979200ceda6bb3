// A brep cut into one self-contained open solid per face: the layout of each piece, the private
// copies of shared edges and vertices, seams, faces left out and copy failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "parasolid/prep/structure/face_separation.h"
#include "runtime/messages.h"
#include "tests/support/progress_capture.h"
#include "tests/support/breps/sew_fixtures.h"

namespace {

using brep_fixtures::Brep_Model;
using sew_fixtures::Sheet_Builder;

// A slot without a header gives -1, which keeps it apart from a GCO_EMPTY slot: that one has a
// header and just lacks an entity. The id is not range-checked, so it must lie inside the block.
int type_of(const GCO_Block& b, int id)
{
    return b.gco_data[id].header != nullptr ? b.gco_data[id].header->entity_type : -1;
}
// The cast is unchecked. The tests assert the slot's type first where the layout itself is in
// question, because a wrong T would read another record's memory.
template <typename T>
T* rec(const GCO_Block& b, int id)
{
    return static_cast<T*>(b.gco_data[id].entity);
}

// Two unit squares side by side on z = 0, sharing the edge x = 1, in one open solid.
struct Two_Squares {
    Brep_Model m;
    int left = 0, right = 0, body = 0;
    // Entry k of a polygon runs from corner k to corner k + 1. The shared edge is therefore entry
    // 1 of the left square, (1,0,0) to (1,1,0), and entry 3 of the right one, where it is walked
    // the other way. Entry 0 is the bottom edge and belongs to one square alone.
    Two_Squares()
    {
        Sheet_Builder s(&m, true);
        const Vec3 o = sew_fixtures::origin(), u = sew_fixtures::x_axis(),
                   v = sew_fixtures::y_axis();
        left = s.polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, o, u, v,
                         sew_fixtures::Curve_Kind::string, false);
        right = s.polygon({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}, o, u, v,
                          sew_fixtures::Curve_Kind::string, false);
        body = s.body({left, right}, GCO_OPEN_SOLID);
        s.finish();
    }
};

class Face_Separation_Test : public ::testing::Test {
protected:
    // Runs after the loops below have already freed the block, and after the run that yields no
    // array, so free_separated_faces has to accept a block that holds nothing.
    void TearDown() override { free_separated_faces(&out); }
    // Returns what the call wrote to the message log and passes the status out through the
    // pointer. The result lands in the shared block `out`, so a test that runs more than once must
    // free it between runs.
    std::string run(GCO_Block* model, int brep_id, int* status)
    {
        return capture.written([&] { *status = separate_brep_faces(model, brep_id, &out); });
    }
    GCO_Block out{};
    quillon_test::Progress_Capture capture;
};

TEST_F(Face_Separation_Test, TwoSquaresSharingAnEdgeGiveTwoPiecesOfNineteenSlots)
{
    Two_Squares t;
    int status = -1;
    run(&t.m.block, t.body, &status);
    ASSERT_EQ(status, 0);
    // 2 x (4 entries + 2 x 4 edge entries + 3) per face, two faces.
    EXPECT_EQ(out.max_ents, 60);
    // max_ents is the room reserved and num_ents the slots used. One piece takes 1 solid + 1 face
    // + 1 surface + 4 curves + 4 edges + 8 vertex references = 19, and two pieces take 38 of the
    // 60.
    ASSERT_EQ(out.num_ents, 38);
    EXPECT_EQ(out.block_mode, GCO_BLOCK_BRIDGE);
    const int faces[2] = {t.left, t.right};
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        // Slots of a piece, counted from h: solid 0, face 1, surface 2, curves 3 to 6, edges 7 to
        // 10, vertex references 11 to 18. For the second piece h is 19, so its face is 20, its
        // edges 26 to 29 and its vertex slots 30 to 37.
        const int h = 19 * p;
        ASSERT_EQ(type_of(out, h), GCO_OPEN_SOLID);
        // The solid of a piece carries the he_id of the model face it was cut from, which is how a
        // piece is traced back to its face.
        EXPECT_EQ(out.gco_data[h].he_id, t.m.block.gco_data[faces[p]].he_id);
        const GCO_Brep* piece = rec<GCO_Brep>(out, h);
        ASSERT_EQ(piece->nshells, 1);
        EXPECT_EQ(piece->nfaces[0], 1);
        EXPECT_EQ(piece->faceid[0], h + 1);
        ASSERT_EQ(type_of(out, h + 1), GCO_FACE);
        const GCO_Face* f = rec<GCO_Face>(out, h + 1);
        EXPECT_EQ(f->solid, h);
        EXPECT_EQ(f->surfid, h + 2);
        EXPECT_EQ(type_of(out, h + 2), GCO_PLANE);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(type_of(out, h + 3 + k), GCO_STRING);
            EXPECT_EQ(f->edgeptr[k], h + 7 + k) << "entries name the piece's own edge copies";
            ASSERT_EQ(type_of(out, h + 7 + k), GCO_EDGE);
            const GCO_Edge* e = rec<GCO_Edge>(out, h + 7 + k);
            EXPECT_EQ(e->curvid, h + 3 + k);
            EXPECT_EQ(e->nface, 1);
            EXPECT_EQ(e->faceid[0], h + 1);
            // The unused second entry is 0, and 0 is also the slot of the first piece's solid.
            // Whether a second face exists must be read from nface, not from this value.
            EXPECT_EQ(e->faceid[1], 0);
            for (int j = 0; j < 2; ++j) {
                ASSERT_EQ(type_of(out, e->vertid[j]), GCO_VERTEX);
                EXPECT_GE(e->vertid[j], h + 11);
                EXPECT_LT(e->vertid[j], h + 19);
            }
        }
        // Vertex references: both ends of each of the four edges, the first of each a copy.
        int copies = 0, empties = 0;
        for (int k = h + 11; k < h + 19; ++k) {
            // Eight edge ends name four corners. The first reference to a corner fills its slot
            // with the copy; the repeat leaves its own slot as a GCO_EMPTY record, so the piece
            // still spans 19 slots and the next one starts where expected.
            if (type_of(out, k) == GCO_EMPTY) {
                ++empties;
                EXPECT_EQ(out.gco_data[k].entity, nullptr);
                EXPECT_EQ(out.gco_data[k].header->visible, 'n');
                EXPECT_EQ(out.gco_data[k].header->usage, 'g');
                continue;
            }
            ASSERT_EQ(type_of(out, k), GCO_VERTEX);
            ++copies;
            const GCO_Vertex* v = rec<GCO_Vertex>(out, k);
            EXPECT_EQ(v->solid, h);
            // Three edges meet at corner (1,0,0) of the model: both bottoms and the shared edge. A
            // copy that kept the model's list would point at an edge outside its piece, so the
            // list is cut to the two edges found here.
            ASSERT_EQ(v->ncurves, 2) << "only the piece's own two edges at the corner";
            for (int j = 0; j < 2; ++j) {
                EXPECT_GE(v->edgelist[j], h + 7);
                EXPECT_LT(v->edgelist[j], h + 11);
            }
        }
        EXPECT_EQ(copies, 4);
        EXPECT_EQ(empties, 4);
    }
    // The shared model edge became one private copy in each piece; the model keeps it whole.
    const GCO_Edge* model_shared = rec<GCO_Edge>(t.m.block, t.m.rec<GCO_Face>(t.left)->edgeptr[1]);
    EXPECT_EQ(model_shared->nface, 2);
}

// One face on a cylinder-like strip: a closed bottom edge, a seam used both ways, a closed top
// edge, and an inner vertex loop.
struct Seam_Face {
    Brep_Model m;
    int face = 0, body = 0, seam = 0, point = 0;
    Seam_Face()
    {
        Sheet_Builder s(&m, false);
        const int v0 = s.vertex({1, 0, 0}), v1 = s.vertex({1, 0, 1});
        point = s.vertex({0.5, 0.5, 0.5});
        const int bottom = s.edge(v0, v0, sew_fixtures::Curve_Kind::string);
        seam = s.edge(v0, v1, sew_fixtures::Curve_Kind::string);
        const int top = s.edge(v1, v1, sew_fixtures::Curve_Kind::string);
        face = s.put(GCO_FACE, nullptr);
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        const int surf =
            s.put(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, o, u, v));
        // The face has 2 loops with 5 entries in total. The entries of both loops lie in one
        // array, so the first loop takes indices 0 to 3 and the vertex loop index 4.
        GCO_Face* f = create_face(GCO_FACE_FULL, 0, surf, 2, 5, 1);
        f->nedges[0] = 4;
        f->nedges[1] = 1;
        // The first loop closes as v0-v0 along the bottom, v0-v1 up the seam, v1-v1 back along the
        // top and v1-v0 down the seam. A negative entry stands for a vertex instead of an edge,
        // which works because the vertex's slot is not 0.
        const int ids[5] = {bottom, seam, top, seam, -point}, dirs[5] = {1, 1, -1, -1, 1};
        for (int k = 0; k < 5; ++k) {
            f->edgeptr[k] = ids[k];
            f->direction[k] = dirs[k];
        }
        m.block.gco_data[face].entity = f;
        // The seam names the same face twice and counts 2 uses, while the two closed edges have
        // one use and -1 as their second face.
        for (int e : {bottom, seam, top}) {
            GCO_Edge* ed = m.rec<GCO_Edge>(e);
            ed->nface = e == seam ? 2 : 1;
            ed->faceid[0] = face;
            ed->faceid[1] = e == seam ? face : -1;
        }
        body = s.body({face}, GCO_OPEN_SOLID);
        s.finish();
    }
};

TEST_F(Face_Separation_Test, ASeamUsedTwiceIsCopiedOnceWithBothFacesNamingThePiece)
{
    Seam_Face t;
    int status = -1;
    run(&t.m.block, t.body, &status);
    ASSERT_EQ(status, 0);
    // 3 + 3 curves + 3 edges + 7 vertex references (two per edge, one for the vertex loop).
    ASSERT_EQ(out.num_ents, 16);
    const GCO_Face* f = rec<GCO_Face>(out, 1);
    // Both uses of the seam lead to one copied edge. Two copies would break the link between the
    // sides of the face and raise the slot count above 16.
    EXPECT_EQ(f->edgeptr[1], f->edgeptr[3]);
    const GCO_Edge* seam = rec<GCO_Edge>(out, f->edgeptr[1]);
    EXPECT_EQ(seam->nface, 2);
    EXPECT_EQ(seam->faceid[0], 1);
    EXPECT_EQ(seam->faceid[1], 1);
    const GCO_Edge* bottom = rec<GCO_Edge>(out, f->edgeptr[0]);
    EXPECT_EQ(bottom->nface, 1);
    // A closed edge starts and ends at one vertex, so both ends must name the same copy; the
    // second reference adds no vertex.
    EXPECT_EQ(bottom->vertid[0], bottom->vertid[1]);
    // The vertex loop keeps its sign and names the piece's copy of its vertex.
    ASSERT_LT(f->edgeptr[4], 0);
    ASSERT_EQ(type_of(out, -f->edgeptr[4]), GCO_VERTEX);
    EXPECT_EQ(out.gco_data[-f->edgeptr[4]].he_id, t.point);
    // No edge ends at the vertex of a vertex loop, so its copy lists none, even though it takes
    // one reference slot.
    EXPECT_EQ(rec<GCO_Vertex>(out, -f->edgeptr[4])->ncurves, 0);
}

TEST_F(Face_Separation_Test, UnderDebugAFaceUsingAnEdgeTwiceIsReportedWithItsVertices)
{
    Seam_Face t;
    // The flag is global to the process. It is cleared straight after the run, before the checks,
    // so that later tests do not log debug lines.
    progress_log.debug_on = 1;
    int status = -1;
    const std::string log = run(&t.m.block, t.body, &status);
    progress_log.debug_on = 0;
    EXPECT_EQ(status, 0);
    const std::string face = std::to_string(t.face), seam = std::to_string(t.seam);
    EXPECT_NE(log.find("Face " + face + " has dupicate Edge " + seam + "\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("\t Vert 1 1 [1 0 0]\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\t Vert 2 2 [1 0 1]\n"), std::string::npos) << log;
}

TEST_F(Face_Separation_Test, FacesThatAreNotUsableAreLeftOutAndTheOthersStillSeparate)
{
    struct Case {
        const char* name;
        void (*spoil)(Two_Squares&);
        const char* message; // null: none expected
    };
    // Entry 2 of the right square is its top edge, (2,1,0) to (1,1,0). With the direction flipped
    // it starts at (1,1,0) although entry 1 ended at (2,1,0), so the loop is rejected with a
    // message. The negative he_id drops the face silently.
    const Case cases[] = {
        {"a loop entry that does not start where the one before ended",
         [](Two_Squares& t) { t.m.rec<GCO_Face>(t.right)->direction[2] *= -1; },
         "to previous edge vertex linkage error\n"},
        {"a negative he_id", [](Two_Squares& t) { t.m.block.gco_data[t.right].he_id = -9999; },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Two_Squares t;
        c.spoil(t);
        int status = -1;
        const std::string log = run(&t.m.block, t.body, &status);
        // Leaving a face out is not a failure: the status stays 0, unlike the copy failures in the
        // next test, which give -1.
        EXPECT_EQ(status, 0);
        EXPECT_EQ(out.num_ents, 19) << "the left square alone";
        EXPECT_EQ(out.gco_data[0].he_id, t.m.block.gco_data[t.left].he_id);
        if (c.message != nullptr) {
            const std::string edge = std::to_string(t.m.rec<GCO_Face>(t.right)->edgeptr[2]);
            EXPECT_NE(log.find("Error - face id " + std::to_string(t.right) + " edge (id " + edge +
                               ") " + c.message),
                      std::string::npos)
                << log;
        } else {
            EXPECT_EQ(log, "");
        }
        // The next round reuses `out`, so the pieces of this case must be released before it is
        // filled again.
        free_separated_faces(&out);
    }
}

TEST_F(Face_Separation_Test, ACopyFailureEndsItsShellKeepingThePiecesBefore)
{
    struct Case {
        const char* name;
        bool spoil_left; // else the right square
        bool surface;    // else the first edge's curve
        int pieces;
    };
    const Case cases[] = {
        {"surface of the second face", false, true, 1},
        {"curve of the second face", false, false, 1},
        {"surface of the first face: the shell's second face is skipped too", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Two_Squares t;
        const int face = c.spoil_left ? t.left : t.right;
        GCO_Face* f = t.m.rec<GCO_Face>(face);
        std::string want;
        if (c.surface) {
            want = "Error trying to copy surface id 0 for face id " + std::to_string(face) + "\n";
            f->surfid = 0; // slot 0 of the fixture holds nothing
        } else {
            want =
                "Error trying to copy curve id 0 for face id " + std::to_string(face) + " edge\n";
            // An edge of the right square alone (its bottom), so the left keeps its curves.
            t.m.rec<GCO_Edge>(f->edgeptr[0])->curvid = 0;
        }
        // Starts at 0 so that the -1 expected below can come from the call alone.
        int status = 0;
        const std::string log = run(&t.m.block, t.body, &status);
        EXPECT_EQ(status, -1);
        // The count is a whole number of pieces. When the curve copy fails, the second piece has
        // been begun, yet num_ents stays at 19 and none of its slots are counted.
        EXPECT_EQ(out.num_ents, 19 * c.pieces);
        EXPECT_NE(log.find(want), std::string::npos) << log;
        free_separated_faces(&out);
    }
}

TEST_F(Face_Separation_Test, AnEntityOtherThanASolidGivesNoArray)
{
    Two_Squares t;
    int status = 0;
    run(&t.m.block, t.left, &status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(out.gco_data, nullptr);
    EXPECT_EQ(out.num_ents, 0);
}

} // namespace
