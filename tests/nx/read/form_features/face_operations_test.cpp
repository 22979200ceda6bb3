// Tapers, face offsets and hollows on a block into draft, thicken and shell primitives: the
// faces read as they stood before the feature (a taper's smart containers' faces in place of
// its references, its edges when it has no faces, each face by its ordinal among its type), an
// offset read alone, a hollow's inward thickness and what its shell cannot carry; parameters NX
// does not give, texts it leaves null, and a block without room.
#include "tests/nx/read/form_features/face_operations_fixture.h"

#include <cstdlib>
#include <memory>

#include "gco/store/csg_records.h"
#include "gco/store/sketches.h"
#include "nx/read/history/dispatch_table.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_form_reading.h"

using namespace face_operations_test;

namespace {

class Face_Operations : public Face_Operation_Test {};

void expect_location_and_direction(const GCO_Feature_Info& fi)
{
    EXPECT_EQ(fi.location.x, 1.0);
    EXPECT_EQ(fi.location.y, 2.0);
    EXPECT_EQ(fi.location.z, 3.0);
    EXPECT_EQ(fi.x_dir.x, 0.0);
    EXPECT_EQ(fi.x_dir.y, 1.0);
    EXPECT_EQ(fi.x_dir.z, 0.0);
}

} // namespace

// A taper of 5 degrees on the block's two end faces: a draft over both faces read before the
// taper (it is suppressed for the read and back after), with the angle and its expression's
// text, the driver's location and X direction; the record names the primitive.
TEST_F(Face_Operations, ATaperIsADraftOverTheFacesItTurned)
{
    const tag_t box = block();
    const tag_t end0 = face_at(0, 0), end1 = face_at(0, 100);
    const tag_t turned = taper("a=5", {end0, end1});
    std::vector<Feat_struc> feat = records({box, turned});
    const int first = m_.block.num_ents;
    std::string log;
    ASSERT_EQ(read_taper(feat, 1, &log), FEATURE_READ) << log;
    const int prim = m_.block.num_ents - 1;
    const GCO_Psol* psol = psol_at(prim, turned, PSOL_DRAFT);
    ASSERT_NE(psol, nullptr);
    const GCO_Pdrft& draft = *psol->prim.pdrft;
    EXPECT_DOUBLE_EQ(draft.taper_angle, 5.0);
    EXPECT_STREQ(draft.taper_angle_exp, "a=5");
    const GCO_Feature_Info& fi = *draft.feature_info;
    ASSERT_EQ(fi.num_faces, 2);
    expect_read_for(fi.face_ids[0], GCO_FACE, end0);
    expect_read_for(fi.face_ids[1], GCO_FACE, end1);
    EXPECT_EQ(fi.face_flags[0], 1);
    EXPECT_EQ(fi.face_flags[1], 1);
    EXPECT_EQ(fi.num_edges, 0);
    expect_location_and_direction(fi);
    EXPECT_EQ(feat[1].gco_id, prim);
    EXPECT_EQ(psols_from(first), 1);
    EXPECT_EQ(suppressed(turned), 0);
    EXPECT_EQ(feat[1].suppressed, 0);

    // Alone: no faces read, nothing suppressed, the record left alone; the draft still made.
    nx_reader_state.single_feature_mode = 1;
    int result = 0;
    const std::string journal = journal_of([&] {
        log = messages([&] {
            result = read_taper_feature(turned, LAYER, 0, nullptr, 0, X_DIR, LOCATION, m_.slots(),
                                        ROOM, &m_.block.num_ents);
        });
    });
    nx_reader_state.single_feature_mode = 0;
    EXPECT_EQ(result, FEATURE_READ) << log;
    EXPECT_EQ(calls(journal, "UF_MODL_suppress_feature"), 0);
    const GCO_Psol* alone = psol_at(m_.block.num_ents - 1, turned, PSOL_DRAFT);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->prim.pdrft->feature_info->num_faces, 0);
    expect_location_and_direction(*alone->prim.pdrft->feature_info);
    EXPECT_EQ(feat[1].gco_id, prim);
}

// A taper NX does not bring back after its faces were read: the draft is made and the read
// counts as partial (never NX's raw status); the record stays marked suppressed.
TEST_F(Face_Operations, ATaperNotBroughtBackIsReadInPart)
{
    const tag_t box = block();
    const tag_t turned = taper("5", {face_at(0, 0)});
    std::vector<Feat_struc> feat = records({box, turned});
    ASSERT_EQ(nx_inject_faults("UF_MODL_unsuppress_feature=ifail:7@1"), 0);
    std::string log;
    const int result = read_taper(feat, 1, &log);
    nx_clear_faults();
    EXPECT_EQ(result, FEATURE_READ_PARTLY) << log;
    EXPECT_TRUE(has(log, "<FEAT> - ERROR - failure unsuppressing feature 1\n")) << log;
    EXPECT_NE(psol_at(m_.block.num_ents - 1, turned, PSOL_DRAFT), nullptr);
    EXPECT_EQ(feat[1].suppressed, 1);
    set_suppressed(turned, 0);
}

// What a taper's references give: a smart face container's faces replace every reference (an
// edge beside it is not read); without faces its EDGE_REF edges; face references among others
// each read as the next of their type (an overall position would take the second face for the
// first); with neither a taper is given up, -2 without children, -99 with one.
TEST_F(Face_Operations, ATapersFacesComeFromItsContainersElseItsEdges)
{
    enum Parents { CONTAINER, EDGES, MIXED, NEITHER };
    const struct {
        const char* name;
        Parents parents;
        bool child;
        int result;
    } cases[] = {
        {"container", CONTAINER, false, FEATURE_READ},
        {"edges", EDGES, false, FEATURE_READ},
        {"mixed", MIXED, false, FEATURE_READ},
        {"neither", NEITHER, false, FEATURE_READ_FAILED},
        {"neither, a child", NEITHER, true, FEATURE_HISTORY_ABANDON},
    };
    debug_on(); // the container's traces too
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_part();
        const tag_t box = block();
        const tag_t a = face_at(1, 0), b = face_at(1, 50);
        const std::vector<tag_t> edges = top_edges(2);
        const tag_t turned = taper("5", {face_at(0, 0)});
        std::vector<tag_t> parents;
        std::vector<const char*> texts;
        std::vector<tag_t> want_faces, want_edges;
        if (c.parents == CONTAINER) {
            tag_t container = NULL_TAG;
            const tag_t members[2] = {a, b};
            ASSERT_EQ(nx_create_smart_container(NX_SMART_FACE_CONTAINER, 1, members, 2, &container),
                      0);
            parents = {container, edges[0]};
            texts = {"Face Collector", " Edge  from BLOCK(1)"};
            want_faces = {a, b};
        } else if (c.parents == EDGES) {
            parents = edges;
            texts = {" Edge  from BLOCK(1)", " Edge  from BLOCK(1)"};
            want_edges = edges;
        } else if (c.parents == MIXED) {
            parents = {edges[0], a, b};
            texts = {" Edge  from BLOCK(1)", " Face  for BLOCK(1)", " Face  for BLOCK(1)"};
            want_faces = {a, b};
        }
        references(turned, parents, texts);
        std::vector<Feat_struc> feat = records({box, turned});
        if (c.child) feat[1].child_tags = {box};
        const int first = m_.block.num_ents;
        std::string log;
        ASSERT_EQ(read_taper(feat, 1, &log), c.result) << log;
        if (c.result != FEATURE_READ) {
            EXPECT_TRUE(has(log, "<FEAT> - Error - unable to get face details for taper\n"));
            EXPECT_EQ(psols_from(first), 0);
            EXPECT_EQ(suppressed(turned), 0);
            continue;
        }
        const GCO_Psol* psol = psol_at(m_.block.num_ents - 1, turned, PSOL_DRAFT);
        ASSERT_NE(psol, nullptr);
        const GCO_Feature_Info& fi = *psol->prim.pdrft->feature_info;
        ASSERT_EQ(fi.num_faces, static_cast<int>(want_faces.size()));
        for (size_t k = 0; k < want_faces.size(); ++k)
            expect_read_for(fi.face_ids[k], GCO_FACE, want_faces[k]);
        ASSERT_EQ(fi.num_edges, static_cast<int>(want_edges.size()));
        for (size_t k = 0; k < want_edges.size(); ++k)
            expect_read_for(fi.edge_ids[k], GCO_EDGE, want_edges[k]);
    }
}

// A face offset of "o=2" on two faces: a thicken with one offset and one text per face. Read on
// its own: one face entry, gco id -1 and flag -1, nothing suppressed.
TEST_F(Face_Operations, AnOffsetIsAThickWithAnOffsetPerFace)
{
    const tag_t box = block();
    const tag_t top = face_at(2, 20), end = face_at(0, 100);
    const tag_t moved = face_feature(false, "o=2", {top, end});
    std::vector<Feat_struc> feat = records({box, moved});
    std::string log;
    ASSERT_EQ(read(read_offset_feature, feat, 1, &log), FEATURE_READ) << log;
    const int prim = m_.block.num_ents - 1;
    const GCO_Psol* psol = psol_at(prim, moved, PSOL_THICK);
    ASSERT_NE(psol, nullptr);
    const GCO_Pthck& thick = *psol->prim.pthck;
    ASSERT_EQ(thick.feature_info->num_faces, 2);
    expect_read_for(thick.feature_info->face_ids[0], GCO_FACE, top);
    expect_read_for(thick.feature_info->face_ids[1], GCO_FACE, end);
    for (int k = 0; k < 2; ++k) {
        EXPECT_DOUBLE_EQ(thick.offsets[k], 2.0);
        EXPECT_STREQ(thick.offsets_exp[k], "o=2");
    }
    EXPECT_EQ(feat[1].gco_id, prim);

    // Alone.
    const std::string journal = journal_of(
        [&] { ASSERT_EQ(read_alone(read_offset_feature, moved, &log), FEATURE_READ) << log; });
    EXPECT_EQ(calls(journal, "UF_MODL_suppress_feature"), 0);
    EXPECT_EQ(calls(journal, "UF_MODL_ask_references_of_features"), 0);
    const GCO_Psol* alone = psol_at(m_.block.num_ents - 1, moved, PSOL_THICK);
    ASSERT_NE(alone, nullptr);
    const GCO_Pthck& one = *alone->prim.pthck;
    ASSERT_EQ(one.feature_info->num_faces, 1);
    EXPECT_EQ(one.feature_info->face_ids[0], -1);
    EXPECT_EQ(one.feature_info->face_flags[0], -1);
    EXPECT_DOUBLE_EQ(one.offsets[0], 2.0);
    EXPECT_STREQ(one.offsets_exp[0], "o=2");
    EXPECT_EQ(feat[1].gco_id, prim); // the record is left alone

    // Without faces: nothing made, -2 (no children).
    references(moved, {}, {});
    const int before = m_.block.num_ents;
    EXPECT_EQ(read(read_offset_feature, feat, 1, &log), FEATURE_READ_FAILED) << log;
    EXPECT_TRUE(has(log, "<FEAT> - Error - unable to get face details for offset\n")) << log;
    EXPECT_EQ(psols_from(before), 0);
}

// A hollow of thickness "2" with its top face removed: a shell of thickness 1 -2 with the text
// multiply_expression makes of "2" and -1, thickness 2 0 with "0.0", no per-face thicknesses,
// the removed face as its one face. A named thickness alike.
TEST_F(Face_Operations, AHollowIsAShellOfTheNegatedThickness)
{
    const struct {
        const char* thickness;
        double value;
        double inward;
    } cases[] = {{"2", 2, -2}, {"t=3", 3, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.thickness);
        fresh_part();
        const tag_t box = block();
        const tag_t top = face_at(2, 20);
        const tag_t top_kernel = kernel_tag(top); // the hollow consumes the face
        const tag_t shelled = face_feature(true, c.thickness, {top});
        std::vector<Feat_struc> feat = records({box, shelled});
        std::string log;
        ASSERT_EQ(read(read_hollow_feature, feat, 1, &log), FEATURE_READ) << log;
        const GCO_Psol* psol = psol_at(m_.block.num_ents - 1, shelled, PSOL_SHELL);
        ASSERT_NE(psol, nullptr);
        const GCO_Pshll& shell = *psol->prim.pshll;
        EXPECT_DOUBLE_EQ(shell.offset1, c.inward);
        const std::unique_ptr<char, decltype(&std::free)> want(
            multiply_expression(c.thickness, c.value, -1.0), &std::free);
        EXPECT_STREQ(shell.offset1_exp, want.get());
        EXPECT_EQ(shell.offset2, 0.0);
        EXPECT_STREQ(shell.offset2_exp, "0.0");
        EXPECT_EQ(shell.num_thick, 0);
        ASSERT_EQ(shell.feature_info->num_faces, 1);
        const int face = shell.feature_info->face_ids[0];
        ASSERT_GT(face, 0);
        ASSERT_LT(face, m_.block.num_ents);
        EXPECT_EQ(m_.slot(face).header->entity_type, GCO_FACE);
        EXPECT_EQ(std::abs(m_.slot(face).he_id), static_cast<int>(top_kernel));
        EXPECT_EQ(shell.feature_info->face_flags[0], 1);
        EXPECT_EQ(run_status.read_status, 0);
    }
}

// Boundary or offset faces, which the shell cannot carry: the error lines and the read status 1,
// the shell still made (boundary faces named first when both are there). Read alone, or with
// only a tolerance, nothing is said.
TEST_F(Face_Operations, AHollowsBoundaryAndOffsetFacesAreReportedAndTheShellMade)
{
    const char* boundary_line = "ERROR : HOLLOW boundary faces not yet supported\n";
    const char* offset_line = "ERROR : HOLLOW offset faces not yet supported\n";
    const struct {
        const char* name;
        bool boundary, offset, alone;
        const char* line; // null: none
    } cases[] = {
        {"boundary", true, false, false, boundary_line},
        {"offset", false, true, false, offset_line},
        {"both", true, true, false, boundary_line},
        {"tolerance only", false, false, false, nullptr},
        {"alone", true, true, true, nullptr},
    };
    debug_on(); // the data's traces too
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_part();
        run_status = Run_Status{0, 0};
        const tag_t box = block();
        const tag_t shelled = face_feature(true, "2", {face_at(2, 20)});
        const tag_t boundary = face_at(0, 0), offset = face_at(0, 100);
        const char* thickness = "1.5";
        ASSERT_EQ(nx_set_hollow_data(shelled, 0.01, &boundary, c.boundary ? 1 : 0, &offset,
                                     &thickness, c.offset ? 1 : 0),
                  0);
        std::vector<Feat_struc> feat = records({box, shelled});
        feat[1].fname = "HOLLOW(2)";
        const int first = m_.block.num_ents;
        std::string log;
        const int result = c.alone ? read_alone(read_hollow_feature, shelled, &log)
                                   : read(read_hollow_feature, feat, 1, &log);
        EXPECT_EQ(result, FEATURE_READ) << log;
        EXPECT_EQ(psols_from(first), 1);
        EXPECT_NE(psol_at(m_.block.num_ents - 1, shelled, PSOL_SHELL), nullptr);
        if (c.line == nullptr) {
            EXPECT_FALSE(has(log, "not yet supported")) << log;
            EXPECT_EQ(run_status.read_status, 0);
            continue;
        }
        EXPECT_TRUE(has(log, c.line)) << log;
        EXPECT_TRUE(
            has(log, "<FEAT> -   No. boundary faces = " + std::to_string(c.boundary ? 1 : 0)))
            << log;
        EXPECT_EQ(occurrences(log, "not yet supported"), 1) << log;
        EXPECT_TRUE(has(log, "ERROR : feature 'HOLLOW(2)' not fully processed\n")) << log;
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    }
    // NX not giving the data: the shell is made all the same.
    fresh_part();
    run_status = Run_Status{0, 0};
    const tag_t box = block();
    const tag_t shelled = face_feature(true, "2", {face_at(2, 20)});
    std::vector<Feat_struc> feat = records({box, shelled});
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_hollow_data=ifail:7@1"), 0);
    std::string log;
    const int result = read(read_hollow_feature, feat, 1, &log);
    nx_clear_faults();
    EXPECT_EQ(result, FEATURE_READ) << log;
    EXPECT_NE(psol_at(m_.block.num_ents - 1, shelled, PSOL_SHELL), nullptr);
    EXPECT_EQ(run_status.read_status, 0);
}

namespace {

// A feature of each primitive-making reader on the block, and how it is read.
struct Made_Feature {
    const char* name;
    const char* parms_call;
    const char* error; // the trace of parameters not given
    int kind;
};

const Made_Feature MADE[] = {
    {"taper", "UF_MODL_ask_taper_parms", "<FEAT> - Error obtaining TAPER parameters for entity",
     PSOL_DRAFT},
    {"offset", "UF_MODL_ask_offset_parms", "<FEAT> - Error obtaining OFFSET parameters for entity",
     PSOL_THICK},
    {"hollow", "UF_MODL_ask_hollow_parms", "<FEAT> - Error obtaining HOLLOW parameters for entity",
     PSOL_SHELL},
};

} // namespace

// Parameters NX does not give: nothing is made, -2 without children and -99 with one.
TEST_F(Face_Operations, AFeatureWithoutItsParametersIsSkippedOrItsHistoryGivenUp)
{
    for (const Made_Feature& m : MADE)
        for (const bool child : {false, true}) {
            SCOPED_TRACE(std::string(m.name) + (child ? ", a child" : ""));
            fresh_part();
            const tag_t box = block();
            const tag_t f = m.kind == PSOL_DRAFT
                                ? taper("5", {face_at(0, 0)})
                                : face_feature(m.kind == PSOL_SHELL, "2", {face_at(2, 20)});
            std::vector<Feat_struc> feat = records({box, f});
            if (child) feat[1].child_tags = {box};
            ASSERT_EQ(nx_inject_faults((std::string(m.parms_call) + "=ifail:7@1").c_str()), 0);
            const int first = m_.block.num_ents;
            std::string log;
            const int result =
                m.kind == PSOL_DRAFT
                    ? read_taper(feat, 1, &log)
                    : read(m.kind == PSOL_THICK ? read_offset_feature : read_hollow_feature, feat,
                           1, &log);
            nx_clear_faults();
            EXPECT_EQ(result, child ? FEATURE_HISTORY_ABANDON : FEATURE_READ_FAILED) << log;
            EXPECT_TRUE(has(log, m.error)) << log;
            EXPECT_EQ(m_.block.num_ents, first);
        }
}

// Texts NX leaves null: "0.0" and 0 in the primitive, never a null text (a hollow's not "-0").
TEST_F(Face_Operations, ATextNxLeavesNullIsZero)
{
    for (const Made_Feature& m : MADE) {
        SCOPED_TRACE(m.name);
        fresh_part();
        const tag_t box = block();
        const tag_t f = m.kind == PSOL_DRAFT
                            ? taper("5", {face_at(0, 0)})
                            : face_feature(m.kind == PSOL_SHELL, "2", {face_at(2, 20)});
        std::vector<Feat_struc> feat = records({box, f});
        ASSERT_EQ(nx_inject_faults((std::string(m.parms_call) + "=answer:0@1").c_str()), 0);
        std::string log;
        const int result = m.kind == PSOL_DRAFT ? read_taper(feat, 1, &log)
                                                : read(m.kind == PSOL_THICK ? read_offset_feature
                                                                            : read_hollow_feature,
                                                       feat, 1, &log);
        nx_clear_faults();
        ASSERT_EQ(result, FEATURE_READ) << log;
        const GCO_Psol* psol = psol_at(m_.block.num_ents - 1, f, m.kind);
        ASSERT_NE(psol, nullptr);
        double value = -1;
        const char* exp = nullptr;
        if (m.kind == PSOL_DRAFT) {
            value = psol->prim.pdrft->taper_angle;
            exp = psol->prim.pdrft->taper_angle_exp;
        } else if (m.kind == PSOL_THICK) {
            value = psol->prim.pthck->offsets[0];
            exp = psol->prim.pthck->offsets_exp[0];
        } else {
            value = psol->prim.pshll->offset1;
            exp = psol->prim.pshll->offset1_exp;
        }
        EXPECT_EQ(value, 0.0);
        EXPECT_FALSE(std::signbit(value));
        EXPECT_STREQ(exp, "0.0");
    }
}

// A block with no room for the primitive fails the read and writes nothing; one with room for
// the primitive only leaves the taper no slot to read its faces into, and it is given up.
TEST_F(Face_Operations, ABlockWithoutRoomIsNeverWrittenPast)
{
    for (const Made_Feature& m : MADE) {
        SCOPED_TRACE(m.name);
        fresh_part();
        const tag_t box = block();
        const tag_t f = m.kind == PSOL_DRAFT
                            ? taper("5", {face_at(0, 0)})
                            : face_feature(m.kind == PSOL_SHELL, "2", {face_at(2, 20)});
        std::vector<Feat_struc> feat = records({box, f});
        const int full = m_.block.num_ents;
        std::string log;
        const int result = m.kind == PSOL_DRAFT ? read_taper(feat, 1, &log, full)
                                                : read(m.kind == PSOL_THICK ? read_offset_feature
                                                                            : read_hollow_feature,
                                                       feat, 1, &log, full);
        EXPECT_EQ(result, FEATURE_READ_FAILED) << log;
        EXPECT_TRUE(has(log, "no room")) << log;
        EXPECT_EQ(m_.block.num_ents, full);
        EXPECT_EQ(m_.slot(full).header, nullptr);
    }
    fresh_part();
    const tag_t box = block();
    const tag_t f = taper("5", {face_at(0, 0)});
    std::vector<Feat_struc> feat = records({box, f});
    const int one = m_.block.num_ents + 1;
    std::string log;
    EXPECT_EQ(read_taper(feat, 1, &log, one), FEATURE_READ_FAILED) << log;
    EXPECT_TRUE(has(log, "<FEAT> - Error - unable to get face details for taper\n")) << log;
    EXPECT_EQ(m_.block.num_ents, one - 1);
    EXPECT_EQ(m_.slot(one - 1).header, nullptr);
}

// Through the dispatch: each kind's reader makes its primitive, the operation code is the
// kind's (draft 12, thick 28, shell 14), and a taper gets the driver's placement.
TEST_F(Face_Operations, TheDispatchReadsEachKindWithItsOperation)
{
    const struct {
        const char* type;
        int kind;
        int oper;
    } cases[] = {{NX_FEATURE_TAPER, PSOL_DRAFT, CSG_DRAFT},
                 {NX_FEATURE_OFFSET, PSOL_THICK, CSG_THICK},
                 {NX_FEATURE_HOLLOW, PSOL_SHELL, CSG_SHELL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        fresh_part();
        const tag_t box = block();
        const tag_t f = c.kind == PSOL_DRAFT
                            ? taper("5", {face_at(0, 0)})
                            : face_feature(c.kind == PSOL_SHELL, "2", {face_at(2, 20)});
        std::vector<Feat_struc> feat = records({box, f});
        double x_dir[3] = {0, 1, 0}, y_dir[3] = {0, 0, 1}, location[3] = {1, 2, 3};
        Feature_Read_Call call;
        call.feature = f;
        call.layer = LAYER;
        call.idx = 1;
        call.feat = feat.data();
        call.count = 2;
        call.x_dir = x_dir;
        call.y_dir = y_dir;
        call.location = location;
        call.slots = m_.slots();
        call.capacity = ROOM;
        call.next_id = &m_.block.num_ents;
        int oper = -1, result = 0;
        const std::string log = messages(
            [&] { result = dispatch_feature(find_dispatch_row(c.type), call, CSG_NULL, &oper); });
        EXPECT_EQ(result, FEATURE_READ) << log;
        EXPECT_EQ(oper, c.oper);
        const GCO_Psol* psol = psol_at(m_.block.num_ents - 1, f, c.kind);
        ASSERT_NE(psol, nullptr);
        if (c.kind == PSOL_DRAFT) expect_location_and_direction(*psol->prim.pdrft->feature_info);
    }
}

// A reader given no record for the feature outside single_feature_mode, or no slots, touches
// nothing: -2 with the error.
TEST_F(Face_Operations, AReaderWithoutItsRecordOrSlotsReadsNothing)
{
    const tag_t box = block();
    const tag_t f = face_feature(false, "2", {face_at(2, 20)});
    std::vector<Feat_struc> feat = records({box, f});
    const int before = m_.block.num_ents;
    for (Reader reader : {read_offset_feature, read_hollow_feature, read_subdivide_face_feature}) {
        int result = 0;
        std::string log = messages([&] {
            result = reader(f, LAYER, 5, feat.data(), 2, m_.slots(), ROOM, &m_.block.num_ents);
        });
        EXPECT_EQ(result, FEATURE_READ_FAILED);
        EXPECT_TRUE(has(log, "read without its records")) << log;
        log = messages([&] {
            result = reader(f, LAYER, 1, feat.data(), 2, nullptr, ROOM, &m_.block.num_ents);
        });
        EXPECT_EQ(result, FEATURE_READ_FAILED);
        EXPECT_TRUE(has(log, "read without its records")) << log;
    }
    EXPECT_EQ(m_.block.num_ents, before);
}
