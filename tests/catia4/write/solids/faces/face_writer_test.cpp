// The face writer over small models: the face element's records, loops,
// identifiers and edge references, sharing of edges and curves, the solid
// modes, the failures and their messages, the surface-check entry.
#include <gtest/gtest.h>

#include <cstdlib>

#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/elements/entities/entity_dispatch.h"
#include "catia4/write/elements/simple/plane_elements.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/solids/faces/edge_elements.h"
#include "catia4/write/solids/faces/face_elements.h"
#include "catia4/write/solids/faces/written_curves.h"
#include "catia4/write/write_keywords.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/catia4/write/solids/faces/face_test_support.h"

namespace {

using namespace face_test;

// The sub-record kinds of a record in order.
std::vector<int> kinds_of(const Bytes& record)
{
    std::vector<int> kinds;
    for (const Subrecord& s : subrecords(record)) kinds.push_back(s.kind);
    return kinds;
}

// Gives the first sub-record of the kind, or null when there is none. The result points into the
// caller's list, so the list has to be a named variable that outlives it; the deleted overload
// below turns a call on a temporary into a compile error.
const Subrecord* find_kind(const std::vector<Subrecord>& subs, int kind)
{
    for (const Subrecord& s : subs)
        if (s.kind == kind) return &s;
    return nullptr;
}
// Not for a temporary list.
const Subrecord* find_kind(const std::vector<Subrecord>&& subs, int kind) = delete;

// A clockwise square (an inner loop).
std::vector<Face_Edge> clockwise(Face_Model& m, double x, double y, double s)
{
    // Goes up the left side first, then right, down and back. The fifth point repeats the first so
    // that edge k can run from c[k] to c[k + 1].
    const Point2 c[5] = {{x, y}, {x, y + s}, {x + s, y + s}, {x + s, y}, {x, y}};
    std::vector<Face_Edge> loop;
    for (int k = 0; k < 4; ++k)
        loop.push_back({m.straight_edge(c[k], c[k + 1]), 1, c[k], c[k + 1]});
    return loop;
}

class FaceWriter : public FaceTest {
protected:
    // out[0] receives the number of the ordinary face element and out[1] that of its solid copy;
    // which of them are set depends on solid_mode. The return value is 0 or the failure code of
    // the face.
    int write(Face_Model& m, int face, int32_t out[2], int member = 0)
    {
        return wr_face_catia(0, &m.b, face, member, &out[0], &out[1]);
    }
    // The edges a face entry references, as entry addresses.
    static std::vector<int> references(const Bytes& entry)
    {
        std::vector<int> out;
        for (int i = 0; i < be16(entry, 32); ++i)
            out.push_back(static_cast<int>(be32(entry, 40 + 4 * i)));
        return out;
    }
    // Gives the entry addresses of the face's own edge elements in loop order, the order in which
    // the face entry is expected to reference them, so the two lists can be compared directly.
    std::vector<int> edge_entries(Face_Model& m, int face)
    {
        std::vector<int> out;
        const GCO_Face* f = m.rec<GCO_Face>(face);
        int i = 0;
        for (int l = 0; l < f->ndom; ++l)
            for (int k = 0; k < f->nedges[l]; ++k, ++i) {
                // The index counts through all loops, as edgeptr is one flat array; it is advanced
                // in the loop header so that an edge without geometry is skipped without shifting
                // those after it.
                if (f->edgeptr[i] <= 0) continue;
                const GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[i]);
                // An edge shared by two faces has one element for each, held at the same position
                // as the face in faceid.
                const int side = e->faceid[0] == face ? 0 : 1;
                out.push_back(entry_address_of(e->catia_edge[side]));
            }
        return out;
    }
};

TEST_F(FaceWriter, ASquareOnAPlaneGivesTheFaceElementOverItsFourEdges)
{
    open();
    Face_Model m;
    const int plane = m.plane();
    const int face = m.face(plane, {m.square(0, 0, 10)});
    // Starts at values no write would leave, so the 0 expected in out[1] shows that the writer
    // sets it even without a solid copy.
    int32_t out[2] = {-5, -5};
    ASSERT_EQ(write(m, face, out), 0) << log_text();
    ASSERT_GT(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(m[face].tg_id, out[0]);
    const Bytes r = record_at(out[0]);
    EXPECT_EQ(kinds_of(r), (std::vector<int>{1, 2, 32, 173}));
    const std::vector<Subrecord> subs = subrecords(r);
    EXPECT_EQ(std::string(r.begin() + 24, r.begin() + 32), "*FAC1   ");
    const Subrecord* loops = find_kind(subs, 2);
    ASSERT_NE(loops, nullptr);
    EXPECT_EQ(loops->units, 2);
    // The table is a run of halfwords: the number of loops, then the edges of each loop, filled
    // with zeros up to a doubleword. One loop of four edges is 1, 4, 0, 0.
    EXPECT_EQ(be16(r, loops->data), 1);
    EXPECT_EQ(be16(r, loops->data + 2), 4);
    EXPECT_EQ(be16(r, loops->data + 4), 0);
    EXPECT_EQ(be16(r, loops->data + 6), 0);
    const Subrecord* display = find_kind(subs, 173);
    EXPECT_DOUBLE_EQ(be_double(r, display->data + 8), 0.2);
    EXPECT_DOUBLE_EQ(be_double(r, display->data + 16), 100000.0);
    EXPECT_EQ(be32(r, display->data + 32), 129u);
    const Bytes e = entry_of(out[0]);
    EXPECT_EQ(be16(e, 0), 7); // 40 + 4 x 4 bytes
    EXPECT_EQ(e[4], 6);
    EXPECT_EQ(e[5], 1);
    EXPECT_EQ(be16(e, 32), 4);
    // The entry holds its own address at 36 and the element it belongs to at 20, while the
    // element's record leads back to the entry, so the link is checked in both directions.
    EXPECT_EQ(static_cast<int>(be32(e, 36)), entry_address_of(out[0]));
    EXPECT_EQ(static_cast<int32_t>(be32(e, 20)), out[0]);
    EXPECT_EQ(references(e), edge_entries(m, face));
    // Each edge element here belongs to one face, and the halfword at 34 of its entry is 1 once
    // that face is written.
    for (int a : references(e)) EXPECT_EQ(be16(entry_at(a), 34), 1) << a;
    // The next face is *FAC2.
    const int second = m.face(plane, {m.square(20, 0, 10)});
    ASSERT_EQ(write(m, second, out), 0);
    const Bytes r2 = record_at(out[0]);
    EXPECT_EQ(std::string(r2.begin() + 24, r2.begin() + 32), "*FAC2   ");
}

TEST_F(FaceWriter, LoopTablesAndOddEdgeTotals)
{
    open();
    Face_Model m(128);
    const int plane = m.plane();
    // The outer square runs counter-clockwise and the three inner ones clockwise, which is why no
    // message about circulation may appear below.
    const int four = m.face(plane, {m.square(0, 0, 40), clockwise(m, 3, 3, 5),
                                    clockwise(m, 12, 3, 5), clockwise(m, 30, 3, 5)});
    int32_t out[2] = {0, 0};
    ASSERT_EQ(write(m, four, out), 0) << log_text();
    const Bytes r = record_at(out[0]);
    const std::vector<Subrecord> subs_r_2 = subrecords(r);
    const Subrecord* loops = find_kind(subs_r_2, 2);
    // Five halfwords, the loop count and four edge counts, take 10 bytes and round up to two
    // doublewords; the sub-record's own head is the third unit.
    ASSERT_EQ(loops->units, 3); // L = 2
    const int expected[8] = {4, 4, 4, 4, 4, 0, 0, 0};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(be16(r, loops->data + 2 * k), expected[k]) << k;
    EXPECT_EQ(be16(entry_of(out[0]), 0), 13); // 40 + 4 x 16 bytes
    EXPECT_EQ(log_text().find("circulation"), std::string::npos) << log_text();

    const Point2 a{50, 0}, b{60, 0}, c{50, 10};
    const int triangle = m.face(plane, {{{m.straight_edge(a, b), 1, a, b},
                                         {m.straight_edge(b, c), 1, b, c},
                                         {m.straight_edge(c, a), 1, c, a}}});
    ASSERT_EQ(write(m, triangle, out), 0) << log_text();
    const Bytes e = entry_of(out[0]);
    EXPECT_EQ(be16(e, 0), 7); // three references and one zero word
    EXPECT_EQ(be16(e, 32), 3);
    // The references start at 40, so three of them end at 52; the zero word there fills the entry
    // up to 56 bytes, 7 doublewords.
    EXPECT_EQ(be32(e, 52), 0u);
}

TEST_F(FaceWriter, FromCounter10000TheIdentifierTakesSixteenCharacters)
{
    open();
    // The counter holds the number the next face takes, so presetting it reaches five digits
    // without writing thousands of faces.
    catia_output_model.kind_counters[CATIA_FACES] = 10000;
    Face_Model m;
    const int face = m.face(m.plane(), {m.square(0, 0, 10)});
    int32_t out[2] = {0, 0};
    ASSERT_EQ(write(m, face, out), 0);
    const Bytes r = record_at(out[0]);
    // \"*FAC10000\" has nine characters and no longer fits in one doubleword; it takes two, padded
    // with blanks, after the one-unit head.
    EXPECT_EQ(subrecords(r)[0].units, 3);
    EXPECT_EQ(std::string(r.begin() + 24, r.begin() + 40), "*FAC10000       ");
}

TEST_F(FaceWriter, AFaceWithoutEdgesToWriteFailsAfterItsSurface)
{
    open();
    Face_Model m;
    const int plane = m.plane();
    const int none = m.face(plane, {});
    int32_t out[2] = {0, 0};
    // Remembered to show how far the writer gets: the count grows although the face fails, so a
    // caller must expect the surface element to stay behind.
    const int32_t t3 = catia_output_model.t3_counter;
    EXPECT_EQ(write(m, none, out), CATIA_FACE_NO_EDGES);
    EXPECT_EQ(out[0], 0);
    EXPECT_GT(catia_output_model.t3_counter, t3); // the plane is there
    EXPECT_NE(log_text().find("Error: failed to create face as it had 0 edges\n"),
              std::string::npos);
    // A first loop of one edge without geometry.
    const int null_loop = m.face(plane, {{{0, 1, {0, 0}, {0, 0}}}});
    // An edge id of 0 means no geometry. The loop has an entry but nothing that can be written, so
    // it ends with the same code as a face without loops.
    EXPECT_EQ(write(m, null_loop, out), CATIA_FACE_NO_EDGES);
}

TEST_F(FaceWriter, IdsOutsideTheModelOrOfAnotherKindFailTheFace)
{
    open();
    Face_Model m;
    const int plane = m.plane();
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture anything; what they need comes
        // in as arguments, the plane's id included.
        void (*spoil)(Face_Model&, GCO_Face*, int plane);
    } cases[] = {
        {"surface beyond the block", [](Face_Model&, GCO_Face* f, int) { f->surfid = 1000; }},
        {"surface an edge", [](Face_Model&, GCO_Face* f, int) { f->surfid = f->edgeptr[0]; }},
        {"edge beyond the block", [](Face_Model&, GCO_Face* f, int) { f->edgeptr[1] = 64; }},
        {"edge a plane", [](Face_Model&, GCO_Face* f, int p) { f->edgeptr[2] = p; }},
        {"curve beyond the block",
         [](Face_Model& m, GCO_Face* f, int) { m.rec<GCO_Edge>(f->edgeptr[0])->curvid = -4; }},
        {"vertex beyond the block",
         [](Face_Model& m, GCO_Face* f, int) { m.rec<GCO_Edge>(f->edgeptr[0])->vertid[1] = 99; }},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh face. A face takes 9 slots (four curves, four edges, the face
        // itself), so six cases and the plane use 55 of the model's 64, and 64 is the first id
        // beyond it.
        const int face = m.face(plane, {m.square(0, 0, 10)});
        c.spoil(m, m.rec<GCO_Face>(face), plane);
        clear_log();
        const int32_t t3 = catia_output_model.t3_counter;
        int32_t out[2] = {0, 0};
        EXPECT_EQ(write(m, face, out), -1) << c.what;
        // The counter must not move: the ids are checked before anything is written, so not even
        // the surface is left behind by these failures.
        EXPECT_EQ(catia_output_model.t3_counter, t3) << c.what;
        EXPECT_NE(log_text().find("not in the model or of another kind"), std::string::npos)
            << c.what;
    }
    int32_t out[2] = {0, 0};
    // The face id itself is held to the same limits as the ids inside its record.
    EXPECT_EQ(write(m, 500, out), -1);
}

TEST_F(FaceWriter, TwoFacesOnOneEdgeShareItsCurveOrTakeEachOtherAsMates)
{
    for (const bool curves : {true, false}) {
        SCOPED_TRACE(curves);
        open();
        catia_write_settings.create_edge_curves = curves;
        Face_Model m;
        const int plane = m.plane();
        const int left = m.face(plane, {m.square(0, 0, 10)});
        // Edge 1 of the left square is its side at x = 10, running up from (10,0) to (10,10).
        const int shared = m.rec<GCO_Face>(left)->edgeptr[1];
        // The shared edge becomes the fourth side of the right square, which runs down the line x
        // = 10. The opposite sense is why square() gives a supplied edge direction -1.
        const int right = m.face(plane, {m.square(10, 0, 10, {0, 0, 0, shared})});
        int32_t a[2] = {0, 0}, b[2] = {0, 0};
        ASSERT_EQ(write(m, left, a), 0) << log_text();
        const int curves_after_first = written_curve_count_catia();
        ASSERT_EQ(write(m, right, b), 0) << log_text();
        const GCO_Edge* e = m.rec<GCO_Edge>(shared);
        const int e1 = entry_address_of(e->catia_edge[0]), e2 = entry_address_of(e->catia_edge[1]);
        // Sharing concerns the geometry, not the element: the two faces still have different edge
        // elements, each with its own use count of 1.
        ASSERT_NE(e1, e2);
        EXPECT_EQ(be16(entry_at(e1), 34), 1);
        EXPECT_EQ(be16(entry_at(e2), 34), 1);
        if (curves) {
            EXPECT_EQ(curves_after_first, 4);
            // Four curves for the first face and three new ones for the second, as its fourth side
            // finds the curve already written.
            EXPECT_EQ(written_curve_count_catia(), 7); // the shared curve written once
            EXPECT_EQ(e->catia_curve[0], e->catia_curve[1]);
            // The curve's entry leads at 44 to a further entry that holds the two edges using the
            // curve, the first face's at 48 and the second's at 52.
            const int ring = link_address(entry_of(e->catia_curve[0]), 44);
            EXPECT_EQ(link_address(entry_at(ring), 48), e1);
            EXPECT_EQ(link_address(entry_at(ring), 52), e2);
            EXPECT_EQ(link_address(entry_at(e2), 44), e1);
        } else {
            EXPECT_EQ(written_curve_count_catia(), 0);
            // Without a curve element to meet on, the two edges point straight at each other,
            // through both link words.
            for (int at : {40, 44}) {
                EXPECT_EQ(link_address(entry_at(e1), at), e2);
                EXPECT_EQ(link_address(entry_at(e2), at), e1);
            }
        }
        // Each pass opens a model of its own, so the streams, the model state and the file are
        // released here before the next open(). The pointer is cleared so that a closed file is
        // not used again.
        close_temp_streams_catia();
        free_model_state_catia();
        std::fclose(catia_output_model.model_file);
        catia_output_model.model_file = nullptr;
    }
}

TEST_F(FaceWriter, AnEdgeWithoutGeometryIsLeftOutAndSolidCopiesMoveDown)
{
    open();
    // Mode 2 writes both forms of the face, so out[0] and out[1] are both set and can be compared.
    catia_write_settings.solid_mode = 2;
    Face_Model m;
    const int plane = m.plane();
    const Point2 c[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The third edge has id 0 but still has its (u,v) ends, so the loop stays closed in (u,v)
    // while just three edges are written.
    const int face = m.face(plane, {{{m.straight_edge(c[0], c[1]), 1, c[0], c[1]},
                                     {m.straight_edge(c[1], c[2]), 1, c[1], c[2]},
                                     {0, 1, c[2], c[3]},
                                     {m.straight_edge(c[3], c[0]), 1, c[3], c[0]}}});
    int32_t out[2] = {0, 0};
    ASSERT_EQ(write(m, face, out), 0) << log_text();
    ASSERT_GT(out[0], 0);
    ASSERT_GT(out[1], 0);
    const Bytes normal = entry_of(out[0]), solid = entry_of(out[1]);
    EXPECT_EQ(be16(normal, 32), 3);
    EXPECT_EQ(be16(solid, 32), 3);
    // The ordinary face has 1 in this byte, as the first test shows; the solid copy is told apart
    // by the 0.
    EXPECT_EQ(solid[5], 0);
    EXPECT_EQ(solid[13], 127);
    // The solid copy references the edges' solid copies, in loop order.
    for (int a : references(solid)) EXPECT_EQ(entry_at(a)[12], 103) << a; // solid edge copies
    for (int a : references(normal)) EXPECT_NE(entry_at(a)[12], 103) << a;
    const Bytes r = record_at(out[1]);
    EXPECT_EQ(kinds_of(r), (std::vector<int>{2, 180, 32}));
    const std::vector<Subrecord> subs_r_2 = subrecords(r);
    const Subrecord* loops = find_kind(subs_r_2, 2);
    // The loop table counts the edges written, not the four in the face record, and so agrees with
    // the three references in the entry.
    EXPECT_EQ(be16(r, loops->data + 2), 3);
    // The box widened by 0.02: x from -0.02 to 10.02.
    const std::vector<Subrecord> subs_r_180 = subrecords(r);
    const Subrecord* box = find_kind(subs_r_180, 180);
    EXPECT_FLOAT_EQ(be_single(r, box->data + 8), -0.02f);
    EXPECT_FLOAT_EQ(be_single(r, box->data + 12), 10.02f);
    // The ordinary copy is hidden in the solid modes.
    EXPECT_EQ(entry_of(out[0])[12] & 0x44, 0);
}

TEST_F(FaceWriter, SolideModeThreeLeavesTheOrdinaryNumberZero)
{
    open();
    catia_write_settings.solid_mode = 3;
    Face_Model m;
    const int face = m.face(m.plane(), {m.square(0, 0, 10)});
    int32_t out[2] = {0, 0};
    ASSERT_EQ(write(m, face, out), 0) << log_text();
    EXPECT_EQ(out[0], 0);
    ASSERT_GT(out[1], 0);
    // With no ordinary element the face's slot takes the number of the solid one, so later
    // references to the slot still lead to an element.
    EXPECT_EQ(m[face].tg_id, out[1]);
    const GCO_Edge* e = m.rec<GCO_Edge>(m.rec<GCO_Face>(face)->edgeptr[0]);
    // The edges exist in their solid form as well, and catia_edge then holds that form's number.
    EXPECT_EQ(entry_at(entry_address_of(e->catia_edge[0]))[12], 103);
}

TEST_F(FaceWriter, UvGapsPastPointThreeAreComparedInSpace)
{
    struct Case {
        double gap;   // between the first edge's (u,v) end and the second's start
        double shift; // of the second edge's 3D curve
        int result;
    } cases[] = {{0.09, 5.0, 0}, {0.11, 0.05, 0}, {0.11, 0.2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        SCOPED_TRACE(c.shift);
        open();
        Face_Model m;
        const int plane = m.plane();
        std::vector<Face_Edge> loop = m.square(0, 0, 10);
        // The first edge ends at u = 10, so moving the second one's start to 10 + gap opens the
        // loop by exactly the gap.
        loop[1].from[0] += c.gap;
        const int curve = m.rec<GCO_Edge>(loop[1].edge)->curvid;
        GCO_String* s = m.rec<GCO_String>(curve);
        // Moves the x of the first point of the second edge's 3D curve, so that the ends in space
        // are shift apart, independently of the gap in (u,v).
        s->sections[0].points[0] += c.shift;
        const int face = m.face(plane, {loop});
        int32_t out[2] = {0, 0};
        EXPECT_EQ(write(m, face, out), c.result) << log_text();
        // The place named is where the first edge ends in space, (10, 0, 0), which no case moves.
        const bool failed = log_text().find("Error in face edge continuity at 10.000000 0.000000 "
                                            "0.000000\n") != std::string::npos;
        EXPECT_EQ(failed, c.result != 0) << log_text();
        close_temp_streams_catia();
        free_model_state_catia();
        std::fclose(catia_output_model.model_file);
        catia_output_model.model_file = nullptr;
    }
}

TEST_F(FaceWriter, AReversedOuterLoopIsReportedAndWritten)
{
    open();
    Face_Model m;
    // The same clockwise order that is right for an inner loop is wrong for an outer one. It is
    // reported but does not stop the face, unlike a gap between edges.
    const int face = m.face(m.plane(), {clockwise(m, 0, 0, 10)});
    int32_t out[2] = {0, 0};
    EXPECT_EQ(write(m, face, out), 0);
    EXPECT_GT(out[0], 0);
    EXPECT_NE(log_text().find("face definition error - boundary may have incorrect circulation\n"),
              std::string::npos);
}

TEST_F(FaceWriter, NoLinesAndNoDisplayGiveNoScanDataNorDoesTheEnvironmentSwitch)
{
    open();
    Catia_Visu_Settings& f = catia_write_settings.visu_settings_table[CATIA_VISU_STDFACE];
    // Kind 32, the scan data, is left out when there are neither iso-lines nor a boundary display
    // to record; the other sub-records stay in their order.
    f.options[CATIA_VISU_NU] = f.options[CATIA_VISU_NV] = 0;
    f.options[CATIA_VISU_BOUNDSHO] = f.options[CATIA_VISU_ISOSHO] = 0;
    Face_Model m;
    const int plane = m.plane();
    int32_t out[2] = {0, 0};
    ASSERT_EQ(write(m, m.face(plane, {m.square(0, 0, 10)}), out), 0);
    EXPECT_EQ(kinds_of(record_at(out[0])), (std::vector<int>{1, 2, 173}));
    // Lines again, but QOV_DONT_INCLUDE_SR32: dropped from both copies.
    reset_catia_write_settings();
    catia_write_settings.solid_mode = 2;
    // This switch lives in the run environment and not in the write settings reset above. It is
    // cleared right after the write so that later tests get their scan data again.
    catia_write_run_environment.dont_include_sr32 = true;
    ASSERT_EQ(write(m, m.face(plane, {m.square(20, 0, 10)}), out), 0);
    catia_write_run_environment.dont_include_sr32 = false;
    EXPECT_EQ(kinds_of(record_at(out[0])), (std::vector<int>{1, 2, 173}));
    EXPECT_EQ(kinds_of(record_at(out[1])), (std::vector<int>{2, 180}));
}

TEST_F(FaceWriter, DisplayOptionsAddTheIdentifierDisplayAndShading)
{
    open();
    Catia_Visu_Settings& f = catia_write_settings.visu_settings_table[CATIA_VISU_STDFACE];
    f.options[CATIA_VISU_AUTOID] = 1;
    f.options[CATIA_VISU_DISPMODE] = 1;
    f.reals[CATIA_VISU_SAG] = 0.5;
    Face_Model m;
    int32_t out[2] = {0, 0};
    ASSERT_EQ(write(m, m.face(m.plane(), {m.square(0, 0, 10)}), out), 0);
    const Bytes r = record_at(out[0]);
    // The identifier display (4) and the shading (177) come between the scan data and the final
    // 173; the comparison covers the order as well as the presence.
    EXPECT_EQ(kinds_of(r), (std::vector<int>{1, 2, 32, 4, 177, 173}));
    const std::vector<Subrecord> subs = subrecords(r);
    const Subrecord* id = find_kind(subs, 4);
    EXPECT_EQ(be16(r, id->data + 4), 0x6700);
    EXPECT_DOUBLE_EQ(be_double(r, id->data + 8), 5.0); // the face centre
    EXPECT_DOUBLE_EQ(be_double(r, id->data + 16), 5.0);
    const Subrecord* shading = find_kind(subs, 177);
    EXPECT_EQ(r[shading->data + 4], 1 + 0x22 + 0x44);
    // The sag set above arrives unchanged in the shading record.
    EXPECT_DOUBLE_EQ(be_double(r, shading->data + 8), 0.5);
    EXPECT_EQ(be32(r, find_kind(subs, 173)->data + 32), 65u); // a free face, DISPMODE set
}

TEST_F(FaceWriter, AnInvisibleFaceIsHiddenAndAPsurfaceMasked)
{
    open();
    Face_Model m;
    // One patch of size 10, so (u,v) from 0 to 1 covers x and y from 0 to 10.
    const int surface = m.grid_psurface(1, 1, 10);
    const int face = m.face(surface, {m.square(0, 0, 1)});
    // (u,v) in patch units, 3D in millimetres: the edge curves are 10 long.
    for (int k = 0; k < 4; ++k) {
        // square() made the 3D curves with the (u,v) numbers, so both end points are scaled in
        // place; otherwise the edges would be 1 long on a surface 10 wide.
        GCO_String* s =
            m.rec<GCO_String>(m.rec<GCO_Edge>(m.rec<GCO_Face>(face)->edgeptr[k])->curvid);
        for (int p = 0; p < 6; ++p) s->sections[0].points[p] *= 10;
    }
    m[face].header->visible = 'n';
    int32_t out[2] = {0, 0};
    // The counter holds the number of the next element. The surface is written before the edges
    // and the face, so it gets this number.
    const int32_t surface_element = catia_output_model.t3_counter; // written first
    ASSERT_EQ(write(m, face, out), 0) << log_text();
    EXPECT_EQ(entry_of(out[0])[12] & 0x44, 0);
    EXPECT_EQ(entry_of(surface_element)[12] & 0x44, 0) << "the surface is masked";
}

TEST_F(FaceWriter, TheSurfaceCheckEntry)
{
    open();
    // The test owns this stream: the setting is cleared before the file is read and closed, so the
    // writer is not left with a closed stream.
    FILE* check = std::tmpfile();
    catia_write_settings.surf_check_file = check;
    Face_Model m;
    const int plane = m.plane();
    int32_t out[2] = {0, 0};
    // An identifier of blanks.
    std::memset(catia_output_model.pending_name, ' ', 8);
    catia_output_model.pending_name[8] = '\0';
    catia_output_model.pending_name_length = 8;
    ASSERT_EQ(write(m, m.face(plane, {m.square(0, 0, 10)}), out), 0);
    catia_output_model.pending_name_length = 0;
    // A named face without points.
    ASSERT_EQ(write(m, m.face(plane, {m.square(20, 0, 10)}), out), 0);
    // The solid form.
    catia_write_settings.solid_mode = 2;
    ASSERT_EQ(write(m, m.face(plane, {m.square(40, 0, 10)}), out), 0);
    catia_write_settings.surf_check_file = nullptr;
    std::fflush(check);
    std::rewind(check);
    std::string text;
    char buffer[1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, check)) > 0) text.append(buffer, n);
    std::fclose(check);
    char expected[512];
    // The first two faces leave one newline each before FACE. The solid one gives its loop count,
    // edge count and a point inside, (45, 5, 0), the middle of the square from 40 to 50, then the
    // lower and upper corners of its box, widened by 0.02 on each side.
    std::snprintf(expected, sizeof expected,
                  "\n\nFACE\n1 4 0 %15.10g %15.10g %g\n%15.10g %15.10g %15.10g %15.10g %15.10g "
                  "%g\n\n",
                  45.0, 5.0, 0.0, 39.98, -0.02, -0.02, 50.02, 10.02, 0.02);
    EXPECT_EQ(text, expected);
}

} // namespace

namespace {

using namespace face_test;

class FaceWriterMore : public FaceTest {};
const double kOrigin[3] = {0, 0, 0};

TEST_F(FaceWriterMore, TheMainframeFlavourTakesIbmNumbersAndEbcdic)
{
    open(true);
    Face_Model m;
    const int face = m.face(m.plane(), {m.square(0, 0, 10)});
    int32_t out[2] = {0, 0};
    ASSERT_EQ(wr_face_catia(0, &m.b, face, 0, &out[0], &out[1]), 0) << log_text();
    const Bytes r = record_at(out[0]);
    const std::vector<Subrecord> subs = subrecords(r);
    ASSERT_EQ(subs.size(), 4u);
    // The identifier must be converted to EBCDIC, whereas the numbers below are the same values as
    // in the IEEE form, in another encoding.
    EXPECT_EQ(r[24], 0x5C); // '*' in EBCDIC
    EXPECT_EQ(r[25], 0xC6); // 'F'
    const Subrecord& display = subs[3];
    EXPECT_DOUBLE_EQ(ibm_double(r, display.data + 8), 0.2);
    EXPECT_DOUBLE_EQ(ibm_double(r, display.data + 16), 100000.0);
    // The header item is display bytes only; the values' fractions are IBM singles.
    const Subrecord& scan = subs[2];
    // These are single bytes and must not be treated as numbers, so they equal those of the IEEE
    // form.
    EXPECT_EQ(r[scan.data], 1 + 0x22 + 0x44);
    EXPECT_EQ(r[scan.data + 2], 2);
    EXPECT_EQ(r[scan.data + 3], 16);
    // On a plane the u line at 5 keeps its value (IBM 0x41500000) in patch 1; its exit at
    // v = 10 is 0.5 + 10 x 0.05 / D.
    EXPECT_EQ(be16(r, scan.data + 10), 1);
    // The first byte 0x41 is the exponent for a factor of 16 and the mantissa 0x500000 is 5/16, so
    // the value is 5.
    EXPECT_EQ(be32(r, scan.data + 12), 0x41500000u);
    unsigned char exit[4];
    // The expected value is encoded the same way and compared bit by bit, so no tolerance hides a
    // wrong conversion.
    put_single_at(exit, 0, 0.5 + 10 * 0.05 / 10000.0, true);
    EXPECT_EQ(be32(r, scan.data + 28), be32(Bytes(exit, exit + 4), 0));
}

TEST_F(FaceWriterMore, ValidateRecordsWhatWasWrittenForEachSlot)
{
    open();
    catia_write_settings.validate = true;
    catia_write_settings.create_edge_curves = true;
    Face_Model m;
    const int plane = m.plane();
    std::vector<Face_Edge> loop = m.square(0, 0, 10);
    const int vertex = m.put(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, kOrigin, 0, 0, nullptr));
    // One edge gets a real vertex; the others keep -1, so the test also covers edges without
    // vertices.
    m.rec<GCO_Edge>(loop[0].edge)->vertid[0] = vertex;
    const int face = m.face(plane, {loop});
    // Every used slot starts at -1, so any other value found later was put there by the writer.
    for (int id = 1; id < m.next; ++id) m[id].tg_id = -1;
    int32_t out[2] = {0, 0};
    ASSERT_EQ(wr_face_catia(0, &m.b, face, 0, &out[0], &out[1]), 0) << log_text();
    EXPECT_GE(m[plane].tg_id, 0);
    EXPECT_GE(m[face].tg_id, 0);
    // A vertex has no element of its own here; -3 marks it as written through the edge that uses
    // it, in contrast to an element number of 0 or more.
    EXPECT_EQ(m[vertex].tg_id, -3);
    for (const Face_Edge& e : loop) {
        EXPECT_GE(m[e.edge].tg_id, 0);
        EXPECT_GE(m[m.rec<GCO_Edge>(e.edge)->curvid].tg_id, 0);
    }
    // Without curve elements the curves are marked as written through their edges.
    catia_write_settings.create_edge_curves = false;
    const int second = m.face(plane, {m.square(20, 0, 10)});
    ASSERT_EQ(wr_face_catia(0, &m.b, second, 0, &out[0], &out[1]), 0);
    // With curve elements off, the same kind of slot that held a number for the first face now
    // holds the mark -3.
    EXPECT_EQ(m[m.rec<GCO_Edge>(m.rec<GCO_Face>(second)->edgeptr[0])->curvid].tg_id, -3);
}

TEST_F(FaceWriterMore, AMemberWithEdgeCurvesIsHiddenAndTheSurfaceDisplayPutBack)
{
    open();
    catia_write_settings.create_edge_curves = true;
    int* surface = catia_write_settings.visu_settings_table[CATIA_VISU_STDSURF].options;
    // Changed from the start so that the check after the write can see whether the writer put back
    // what it found.
    surface[CATIA_VISU_DISPMODE] = 1;
    Face_Model m;
    int32_t out[2] = {0, 0};
    // The 1 is the member flag. Together with edge curves it hides the face, while the second face
    // below, written with 0, keeps its display bits.
    ASSERT_EQ(wr_face_catia(0, &m.b, m.face(m.plane(), {m.square(0, 0, 10)}), 1, &out[0], &out[1]),
              0);
    EXPECT_EQ(entry_of(out[0])[12] & 0x44, 0);
    EXPECT_EQ(surface[CATIA_VISU_DISPMODE], 1);
    // The face's layer is made current.
    const int face = m.face(m.plane(), {m.square(20, 0, 10)});
    m[face].header->layer_number = 33;
    ASSERT_EQ(wr_face_catia(0, &m.b, face, 0, &out[0], &out[1]), 0);
    // The layer of the face's header arrives in byte 10 of the Index entry.
    EXPECT_EQ(entry_of(out[0])[10], 33);
    EXPECT_EQ(entry_of(out[0])[12] & 0x44, 0x44);
}

TEST_F(FaceWriterMore, ARationalArcOnAPlaneBecomesItsExactForm)
{
    open();
    Face_Model m;
    const int plane = m.plane();
    // A quarter circle of radius 10 about the origin from (10,0) to (0,10), rational degree 2,
    // closed by two lines through the origin.
    const double w = std::sqrt(0.5);
    // Three poles as x, y, z, weight. The middle one, at the corner (10,10), has the weight cos 45
    // degrees = sqrt(0.5), which makes the curve an exact quarter circle; the coordinates are not
    // multiplied by it.
    const double arc_points[12] = {10, 0, 0, 1, 10, 10, 0, w, 0, 10, 0, 1};
    const double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0}, extents[2] = {0, 1};
    GCO_Pcurve* arc =
        create_pcurve(GCO_PCURVE_NURBS, 2, 3, arc_points, knots, origin, 0, extents, 0, 1, 0, 0, 0);
    const double conic_vertex[3] = {0, 0, 0};
    const double orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The 3D curve of the same edge is a true arc of radius 10 from angle 0 to 90 degrees, so its
    // ends match those of the (u,v) curve.
    const int arc_curve =
        m.put(GCO_CONIC, create_conic(GCO_CONIC_ARC, conic_vertex, 10.0, 0.0, M_PI / 2, orient));
    const int face = m.face(plane, {{{m.straight_edge({0, 0}, {10, 0}), 1, {0, 0}, {10, 0}},
                                     {m.edge(arc_curve), 1, {10, 0}, {0, 10}},
                                     {m.straight_edge({0, 10}, {0, 0}), 1, {0, 10}, {0, 0}}}});
    GCO_Face* f = m.rec<GCO_Face>(face);
    // face() gave every edge a straight (u,v) curve. The record owns it, so it is freed before the
    // arc takes its place, and from then on the arc belongs to the record.
    free_pcurve(&f->edgecurve[1]);
    f->edgecurve[1] = arc;
    int32_t out[2] = {0, 0};
    ASSERT_EQ(wr_face_catia(0, &m.b, face, 0, &out[0], &out[1]), 0) << log_text();
    ASSERT_NE(f->edgecurve[1], nullptr);
    // The writer may exchange a (u,v) curve in the record, so a pointer taken before the write
    // must not be followed afterwards; arc serves for the comparison alone, and the curve is read
    // anew below.
    EXPECT_NE(f->edgecurve[1], arc) << "replaced in the face record";
    const double t = 0.5;
    double p[3];
    ASSERT_EQ(eval_pcurve_pts(f->edgecurve[1], 1, &t, 1, p), 0);
    // The middle of the curve must still be 10 from the origin; the chord between its ends would
    // pass at about 7.07.
    EXPECT_NEAR(std::hypot(p[0], p[1]), 10.0, 1e-6);
}

TEST(PendingName, SavedAroundASubElementAndPutBack)
{
    // This test has no fixture, so it resets the global settings itself, here and at the end.
    reset_catia_write_settings();
    Catia_Output_Model& m = catia_output_model;
    // Nine bytes take the terminating zero along, while the length counts the eight characters
    // without it.
    std::memcpy(m.pending_name, "FACE_ONE", 9);
    m.pending_name_length = 8;
    std::optional<std::string> saved = save_pending_name_catia();
    ASSERT_TRUE(saved.has_value());
    // Empties the name as writing a sub-element might, so that a correct value after the restore
    // can come only from the saved copy.
    m.pending_name_length = 0;
    m.pending_name[0] = '\0';
    restore_pending_name_catia(saved);
    // Restoring uses up the copy, which is why the second call below finds none.
    EXPECT_FALSE(saved.has_value());
    EXPECT_EQ(m.pending_name_length, 8);
    EXPECT_STREQ(m.pending_name, "FACE_ONE");
    // No copy: the pending name is emptied. Tag names off: nothing is saved.
    restore_pending_name_catia(saved);
    EXPECT_EQ(m.pending_name_length, 0);
    catia_write_settings.use_tag = false;
    m.pending_name_length = 8;
    EXPECT_FALSE(save_pending_name_catia().has_value());
    m.pending_name_length = 0;
    reset_catia_write_settings();
}

} // namespace

namespace {

using namespace face_test;

class FaceChecks : public FaceTest {};

TEST_F(FaceChecks, AGapBesideEdgesWithoutGeometryOrAMissingCurveFails)
{
    open();
    Face_Model m;
    const int plane = m.plane();
    // A gap before two edges without geometry: nothing to compare in space.
    const int gap = m.face(plane, {{{m.straight_edge({0, 0}, {10, 0}), 1, {0, 0}, {10, 0}},
                                    {0, 1, {10, 0.5}, {5, 10}},
                                    {0, 1, {5, 10}, {0, 0}}}});
    int32_t out[2] = {0, 0};
    EXPECT_EQ(wr_face_catia(0, &m.b, gap, 0, &out[0], &out[1]), -1);
    EXPECT_NE(log_text().find("Error in face edge continuity\n"), std::string::npos);
    // Slots are taken in order: plane 1, curve 2, edge 3, face 4, and the identifier is 1000 plus
    // the slot. The edge number counts from 1 and names the one the gap leads to.
    EXPECT_NE(log_text().find("  Face NX id 1004, edge number 2\n"), std::string::npos)
        << log_text();
    // A face edge without its (u,v) curve.
    clear_log();
    const int missing = m.face(plane, {m.square(0, 0, 10)});
    // Index 2 is reported as edge number 3, as the messages count from 1.
    free_pcurve(&m.rec<GCO_Face>(missing)->edgecurve[2]);
    EXPECT_EQ(wr_face_catia(0, &m.b, missing, 0, &out[0], &out[1]), -1);
    EXPECT_NE(log_text().find("edge number 3 has null curvelist\n"), std::string::npos);
}

TEST_F(FaceChecks, TheInsidePointIsTriedAtTheQuartersOfTheFacesOwnBox)
{
    // A psurface z = 4 (u - 1.25), x = 10 u, y = 10 v, over (u,v) in [0,2]; the face's (u,v)
    // box is [1,2] x [1,2] with its edges at z = 0: the middle (z = 1) lies above the face
    // box, the first quarter point (u = v = 1.25, z = 0) inside it.
    open();
    // The face entry with its inside point is written for the solid form.
    catia_write_settings.solid_mode = 2;
    FILE* check = std::tmpfile();
    catia_write_settings.surf_check_file = check;
    Face_Model m;
    // The four corners over (u,v) in [0,2]: z is -5 at u = 0 and 3 at u = 2, so it rises by 4 for
    // each unit of u and is 0 at u = 1.25.
    const double points[16] = {0, 0, -5, 1, 20, 0, 3, 1, 0, 20, -5, 1, 20, 20, 3, 1};
    const double knots[2] = {0, 2}, origin[3] = {0, 0, 0};
    const int surface = m.put(GCO_PSURFACE, create_psurface(802, 1, 1, 2, 2, points, 0.0, knots,
                                                            knots, origin, 0, 0, 0, 0, 0, 0, 0));
    std::vector<Face_Edge> loop;
    const Point2 c[5] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}};
    for (int k = 0; k < 4; ++k)
        loop.push_back({m.edge(m.segment({10 * c[k][0], 10 * c[k][1], 0},
                                         {10 * c[k + 1][0], 10 * c[k + 1][1], 0})),
                        1, c[k], c[k + 1]});
    const int face = m.face(surface, {loop});
    int32_t out[2] = {0, 0};
    ASSERT_EQ(wr_face_catia(0, &m.b, face, 0, &out[0], &out[1]), 0) << log_text();
    catia_write_settings.surf_check_file = nullptr;
    std::fflush(check);
    std::rewind(check);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, check), nullptr);
    EXPECT_STREQ(line, "FACE\n");
    ASSERT_NE(std::fgets(line, sizeof line, check), nullptr);
    char expected[256];
    // u = v = 1.25 gives x = y = 12.5 and z = 0. The middle, u = v = 1.5, would have given 15, 15,
    // 1.
    std::snprintf(expected, sizeof expected, "1 4 0 %15.10g %15.10g %g\n", 12.5, 12.5, 0.0);
    EXPECT_STREQ(line, expected);
    std::fclose(check);
}

} // namespace

namespace {

using namespace face_test;

class FreeFaceDispatch : public FaceTest {};

TEST_F(FreeFaceDispatch, TheEntityPassWritesAFreeFaceThroughTheFaceWriter)
{
    open();
    Face_Model m;
    const int face = m.face(m.plane(), {m.square(0, 0, 10)});
    // Puts all slots in the same state before the pass, so that the positive number found in the
    // face's slot afterwards must come from it.
    for (int id = 1; id < m.next; ++id) m[id].tg_id = -1;
    Catia_Write_Pass pass;
    pass.block = &m.b;
    int written = 0, errors = 0;
    wr_gco_entities_catia(pass, &written, &errors);
    EXPECT_EQ(errors, 0) << log_text();
    ASSERT_GT(m[face].tg_id, 0) << log_text();
    // The same type byte as in a face written directly through wr_face_catia.
    EXPECT_EQ(entry_of(m[face].tg_id)[4], 6);
    EXPECT_NE(log_text().find("ent type face"), std::string::npos);
}

} // namespace

namespace {

using namespace face_test;

class FaceFailures : public FaceTest {};

TEST_F(FaceFailures, AThirdFaceOnOneCurveStopsAtItsEdge)
{
    open();
    catia_write_settings.create_edge_curves = true;
    Face_Model m;
    const int plane = m.plane();
    const int first = m.face(plane, {m.square(0, 0, 10)});
    const int shared = m.rec<GCO_Face>(first)->edgeptr[1];
    const int second = m.face(plane, {m.square(10, 0, 10, {0, 0, 0, shared})});
    // An edge record has room for two faces, so face() lets this third one take the second's place
    // in faceid. What stops the write is the curve, which already has two edges.
    const int third = m.face(plane, {m.square(10, 0, 10, {0, 0, 0, shared})});
    int32_t out[2] = {0, 0};
    ASSERT_EQ(wr_face_catia(0, &m.b, first, 0, &out[0], &out[1]), 0);
    ASSERT_EQ(wr_face_catia(0, &m.b, second, 0, &out[0], &out[1]), 0);
    clear_log();
    EXPECT_EQ(wr_face_catia(0, &m.b, third, 0, &out[0], &out[1]), 980);
    EXPECT_EQ(out[0], 0);
    EXPECT_NE(log_text().find("  Face creation - edge write error\n"), std::string::npos);
    // The identifier is 1000 plus the slot, so the prefix 10 fits whichever slot of this small
    // model the face got.
    EXPECT_NE(log_text().find("  Face NX id 10"), std::string::npos);
}

TEST_F(FaceFailures, StreamFailuresGiveTheirCodes)
{
    struct Case {
        const char* what;
        Catia_File_Op op;
        long at; // the n-th call of the kind once the surface is written
        int result;
    } cases[] = {
        {"the edge's surface entry address", CATIA_OP_READ, 1, 967},
        {"the surface's use count written back", CATIA_OP_WRITE, 1, 974},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        Face_Model m;
        const int plane = m.plane();
        int32_t surface[2] = {-1, 0};
        int status = 0;
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        // The surface is written directly and before the fault is armed, so that the calls counted
        // are those of the edge alone.
        wr_plane_element_catia(o, u, v, surface, &status);
        ASSERT_EQ(status, 0);
        (void)plane;
        GCO_Pcurve* uv = uv_segment({0, 0}, {1, 0});
        int32_t edge[2] = {0, 0};
        const int32_t curve[2] = {0, 0};
        arm_catia_file_fault(c.op, c.at);
        EXPECT_EQ(wr_edg_catia(0, surface, uv, 1, edge, curve, 1, 1), c.result);
        // Disarmed before the streams are closed, as the cleanup must not meet the fault.
        reset_catia_file_faults();
        free_pcurve(&uv);
        close_temp_streams_catia();
        free_model_state_catia();
        std::fclose(catia_output_model.model_file);
        catia_output_model.model_file = nullptr;
    }
    // The face element: an edge's entry address cannot be read.
    open();
    Face_Model m;
    const int face = m.face(m.plane(), {m.square(0, 0, 10)});
    Catia_Face_Element_Input in;
    const int loops[1] = {1};
    // Far beyond the elements written, so looking up its entry address fails; the face element is
    // built by hand here because wr_face_catia would supply real edge numbers.
    const int32_t edges[2] = {0x7FFFFF, 0};
    std::vector<Catia_Scan_Item> scan;
    in.loops = 1;
    in.loop_edges = loops;
    in.edges = edges;
    in.scan = &scan;
    int32_t out[2] = {0, 0};
    EXPECT_EQ(put_face_element_catia(in, out), 951);
    (void)face;
}

TEST_F(FaceFailures, DebugLevelsListTheLoopsAndTheEdges)
{
    // Each listing belongs to one level and not to those above it: 6 shows the xmat but not the
    // edges, 15 the edges but not the xmat.
    for (const int level : {6, 15}) {
        open();
        debug_level = level;
        Face_Model m;
        int32_t out[2] = {0, 0};
        ASSERT_EQ(
            wr_face_catia(0, &m.b, m.face(m.plane(), {m.square(0, 0, 10)}), 0, &out[0], &out[1]),
            0);
        const std::string text = log_text();
        EXPECT_EQ(text.find("DEBUG wr_edg_catia xmat:") != std::string::npos, level == 6);
        EXPECT_EQ(text.find("Edge 1 0 0 0 - 10 0 0") != std::string::npos, level == 15) << text;
        // debug_level is global, so it is put back before the cleanup and the next pass.
        debug_level = 0;
        close_temp_streams_catia();
        free_model_state_catia();
        std::fclose(catia_output_model.model_file);
        catia_output_model.model_file = nullptr;
    }
}

} // namespace
