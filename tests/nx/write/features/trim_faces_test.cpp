// Trim face selection on NX blocks of side 10 (face centres at the middles of the sides) against
// ZID squares of side 10 whose centres are placed by hand: centres closer than 0.01 mm count once,
// a face 12 mm off is far but still used, faces on two bodies are refused for one feature, too
// few faces are flagged, parent faces are preferred to reference faces, entries that are no
// faces are passed over, the tolerances follow the units, each NX failure ends the selection with
// its status and the candidate list deleted; under feat_diags the parent faces are filed through a
// scratch slot (the model's slots untouched), or as edge points when the open solid fails.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/records.h"
#include "nx/write/bodies/open_solids/open_solid_steps.h"
#include "nx/write/features/trim_faces.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_refsets.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/breps/sew_fixtures.h"

namespace {

using writer_test::has;
using writer_test::occurrences;

// What a selection gave.
struct Selected {
    int status = 0;
    int quality = -1;
    std::vector<std::vector<tag_t>> faces; // per body
    std::string log;
};

int failing_bridge(GCO_Block*, int, int*, int* ntags, int, int*, int*)
{
    *ntags = 0;
    return -1;
}

class TrimFaces : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        open_solid_bridge_override = nullptr;
    }
    void TearDown() override
    {
        open_solid_bridge_override = nullptr;
        Writer_Test::TearDown();
    }

    // A square of side 10 in the plane z, from (x, y) on; its centre is (x + 5, y + 5, z).
    int square(double x, double y, double z)
    {
        const Vec3 o{0, 0, z}, u{1, 0, 0}, v{0, 1, 0};
        return sheets_.polygon({{x, y, z}, {x + 10, y, z}, {x + 10, y + 10, z}, {x, y + 10, z}}, o,
                               u, v, sew_fixtures::Curve_Kind::string, false);
    }

    // A draft primitive naming the parent faces and the reference faces.
    int psol(const std::vector<int>& parents, const std::vector<int>& references)
    {
        std::vector<int32_t> flags(parents.size(), 0);
        GCO_Feature_Info info{};
        info.num_faces = static_cast<int32_t>(parents.size());
        info.face_ids = const_cast<int32_t*>(parents.data());
        info.face_flags = flags.data();
        info.num_feat_faces = static_cast<int32_t>(references.size());
        info.feat_face_ids = const_cast<int32_t*>(references.data());
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_DRAFT);
        psol->prim.record = create_pdrft(GCO_FEATURE_FULL, &info, Feature_Value{0.1, "0.1"});
        return sheets_.put(GCO_PSOL, psol);
    }
    // The block then holds exactly the slots in use, so that a write past them is caught.
    void close_model()
    {
        sheets_.finish();
        ASSERT_TRUE(model_.shrink_to_used());
    }
    int primitive(const std::vector<int>& parents, const std::vector<int>& references)
    {
        const int id = psol(parents, references);
        close_model();
        return id;
    }

    // An NX block of side 10 from the corner; its solid body.
    static tag_t block(double x, double y, double z)
    {
        double corner[3] = {x, y, z};
        char ten[] = "10";
        char* lengths[3] = {ten, ten, ten};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }

    // The body's face whose box centre is the point.
    static tag_t face_at(tag_t body, double x, double y, double z)
    {
        uf_list_p_t faces = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_faces(body, &faces), 0);
        int count = 0;
        UF_MODL_ask_list_count(faces, &count);
        tag_t found = NULL_TAG;
        for (int i = 0; i < count; ++i) {
            tag_t f = NULL_TAG;
            double b[6];
            UF_MODL_ask_list_item(faces, i, &f);
            if (UF_MODL_ask_bounding_box(f, b) == 0 && std::abs((b[0] + b[3]) / 2 - x) < 1e-6 &&
                std::abs((b[1] + b[4]) / 2 - y) < 1e-6 && std::abs((b[2] + b[5]) / 2 - z) < 1e-6)
                found = f;
        }
        UF_MODL_delete_list(&faces);
        return found;
    }

    Selected select(int prim, const std::vector<tag_t>& bodies)
    {
        Selected r;
        std::vector<uf_list_p_t> lists(bodies.size(), nullptr);
        r.log = messages([&] {
            r.status = select_trim_faces_ug(model_.slots(), model_.block.num_ents, prim,
                                            static_cast<int>(bodies.size()), bodies.data(),
                                            &r.quality, lists.data());
        });
        for (uf_list_p_t& list : lists) {
            std::vector<tag_t> faces;
            int count = 0;
            if (list != nullptr) UF_MODL_ask_list_count(list, &count);
            for (int i = 0; i < count; ++i) {
                tag_t f = NULL_TAG;
                UF_MODL_ask_list_item(list, i, &f);
                faces.push_back(f);
            }
            r.faces.push_back(faces);
            if (list != nullptr) {
                EXPECT_EQ(UF_MODL_delete_list(&list), 0);
            }
        }
        return r;
    }

    static tag_t named(const char* name)
    {
        tag_t object = NULL_TAG;
        UF_OBJ_cycle_by_name(name, &object);
        return object;
    }

    brep_fixtures::Brep_Model model_;
    sew_fixtures::Sheet_Builder sheets_{&model_, false};
};

// Lists made (by UF_MODL_create_list and UF_MODL_ask_body_faces) and deleted, by the journal
// since it was last cleared.
int journal_successes(const std::string& call)
{
    const std::string journal = nx_journal_text();
    int n = 0;
    size_t at = 0;
    while ((at = journal.find(call + "(", at)) != std::string::npos) {
        const size_t end = journal.find('\n', at);
        const std::string line = journal.substr(at, end - at);
        if (line.size() >= 9 && line.compare(line.size() - 9, 9, " status=0") == 0) ++n;
        at = end;
    }
    return n;
}
int lists_made()
{
    return journal_successes("UF_MODL_create_list") + journal_successes("UF_MODL_ask_body_faces");
}
int lists_deleted()
{
    return journal_successes("UF_MODL_delete_list");
}

const char* const TWO_BODIES =
    "WARNING : Trim faces belong to more than one body - not allowed in UG \n";
const char* const MISMATCH = "WARNING : Mismatch in the number of faces selected for feature \n";

// Two squares under the block's bottom face (centre (5, 5, 0)), the second shifted along x.
TEST_F(TrimFaces, CentresCloserThanTheToleranceCountOnce)
{
    struct Case {
        double shift;
        int chosen;
    };
    for (const Case c : {Case{0.005, 1}, Case{0.02, 2}}) {
        SCOPED_TRACE(c.shift);
        brep_fixtures::Brep_Model fresh;
        std::swap(model_.block, fresh.block);
        sheets_ = sew_fixtures::Sheet_Builder(&model_, false);
        const int a = square(0, 0, 0), b = square(c.shift, 0, 0);
        nx_write_settings.feat_diags = 1;
        open_solid_bridge_override = failing_bridge; // no filed faces needed here
        const int prim = primitive({a, b}, {});
        const tag_t body = block(0, 0, 0);
        const Selected r = select(prim, {body});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.quality, TRIM_FACES_CLOSE);
        ASSERT_EQ(r.faces.size(), 1u);
        ASSERT_EQ(static_cast<int>(r.faces[0].size()), c.chosen);
        EXPECT_EQ(r.faces[0][0], face_at(body, 5, 5, 0));
        EXPECT_EQ(has(r.log, "<FEAT> : Duplicate face " + std::to_string(b) + " ignored\n"),
                  c.chosen == 1);
        EXPECT_TRUE(has(r.log, "<FEAT> : No. of non-duplicate faces in input part = " +
                                   std::to_string(c.chosen) + "\n"));
    }
}

// A square below the bottom face: the bottom face is chosen at the gap's distance.
TEST_F(TrimFaces, FarFaceIsFlaggedAndStillUsed)
{
    struct Case {
        double gap;
        int quality;
    };
    for (const Case c : {Case{12, TRIM_FACES_FAR}, Case{9.9, TRIM_FACES_CLOSE}}) {
        SCOPED_TRACE(c.gap);
        brep_fixtures::Brep_Model fresh;
        std::swap(model_.block, fresh.block);
        sheets_ = sew_fixtures::Sheet_Builder(&model_, false);
        const int prim = primitive({square(0, 0, -c.gap)}, {});
        const tag_t body = block(0, 0, 0);
        const Selected r = select(prim, {body});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.quality, c.quality);
        ASSERT_EQ(r.faces[0].size(), 1u);
        EXPECT_EQ(r.faces[0][0], face_at(body, 5, 5, 0));
    }
}

// In an inch part both tolerances shrink by 25.4: 0.3 is near (below 0.394), 0.5 far; centres
// 0.005 apart are two faces (0.01 / 25.4 = 0.00039).
TEST_F(TrimFaces, TolerancesFollowTheUnits)
{
    units_factor = 25.4;
    const int prim = primitive({square(0, 0, -0.3), square(0.005, 0, -0.5)}, {});
    const tag_t body = block(0, 0, 0);
    const Selected r = select(prim, {body});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.quality, TRIM_FACES_FAR);
    ASSERT_EQ(r.faces[0].size(), 2u);
    EXPECT_EQ(r.faces[0][0], face_at(body, 5, 5, 0));
}

TEST_F(TrimFaces, FacesOnTwoBodiesAreRefusedForOneFeature)
{
    const int prim = primitive({square(100, 0, 0), square(0, 0, 0)}, {});
    const tag_t first = block(0, 0, 0), second = block(100, 0, 0);
    const Selected r = select(prim, {first, second});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.quality, TRIM_FACES_SEVERAL_BODIES);
    EXPECT_EQ(occurrences(r.log, TWO_BODIES), 1);
    ASSERT_EQ(r.faces.size(), 2u);
    EXPECT_EQ(r.faces[0], std::vector<tag_t>{face_at(first, 5, 5, 0)});
    EXPECT_EQ(r.faces[1], std::vector<tag_t>{face_at(second, 105, 5, 0)});
    EXPECT_FALSE(has(r.log, MISMATCH));
}

// A square on the plane x = 0 between two blocks: the right side of the one and the left side of
// the other are both at distance 0, and the face of the body given first is taken.
TEST_F(TrimFaces, EqualDistancesKeepBodyOrder)
{
    const Vec3 o{0, 0, 0}, u{0, 1, 0}, v{0, 0, 1};
    const int face = sheets_.polygon({{0, 0, 0}, {0, 10, 0}, {0, 10, 10}, {0, 0, 10}}, o, u, v,
                                     sew_fixtures::Curve_Kind::string, false);
    const int prim = primitive({face}, {});
    const tag_t left = block(-10, 0, 0), right = block(0, 0, 0);
    const tag_t left_side = face_at(left, 0, 5, 5), right_side = face_at(right, 0, 5, 5);
    ASSERT_NE(left_side, NULL_TAG);
    ASSERT_NE(right_side, NULL_TAG);
    const Selected first = select(prim, {left, right});
    EXPECT_EQ(first.faces[0], std::vector<tag_t>{left_side});
    EXPECT_TRUE(first.faces[1].empty());
    const Selected second = select(prim, {right, left});
    EXPECT_EQ(second.faces[0], std::vector<tag_t>{right_side});
    EXPECT_EQ(second.quality, TRIM_FACES_CLOSE);
}

// Seven distinct squares and a block of six faces: every face is taken, and the shortfall told.
TEST_F(TrimFaces, FewerFacesThanReferencePointsIsFlagged)
{
    std::vector<int> faces;
    for (int k = 0; k < 7; ++k) faces.push_back(square(20.0 * k, 0, 0));
    const int prim = primitive(faces, {});
    const Selected r = select(prim, {block(0, 0, 0)});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.quality, TRIM_FACES_TOO_FEW);
    EXPECT_EQ(r.faces[0].size(), 6u);
    EXPECT_TRUE(has(r.log, MISMATCH));
    EXPECT_TRUE(has(r.log, "WARNING : This may cause a modelling error - check output part \n"));
}

// The parent faces are used when there are any; without them the reference faces, and those
// are never filed as open solids, only their centres as points.
TEST_F(TrimFaces, ReferenceFacesServeWhenThereAreNoParentFaces)
{
    nx_write_settings.feat_diags = 1;
    const int top = square(0, 0, 10), bottom = square(0, 0, 0);
    const int with_parents = psol({top}, {bottom});
    const int without = psol({}, {bottom});
    close_model();
    const tag_t body = block(0, 0, 0);

    const Selected parents = select(with_parents, {body});
    EXPECT_EQ(parents.faces[0], std::vector<tag_t>{face_at(body, 5, 5, 10)});

    const Selected refs = select(without, {body});
    EXPECT_EQ(refs.status, 0);
    EXPECT_EQ(refs.quality, TRIM_FACES_CLOSE);
    EXPECT_EQ(refs.faces[0], std::vector<tag_t>{face_at(body, 5, 5, 0)});
    char name[32];
    std::snprintf(name, sizeof name, "F%dFACE0", without);
    EXPECT_EQ(named(name), NULL_TAG);
    EXPECT_FALSE(has(refs.log, "<FEAT> : Face tag "));
    std::snprintf(name, sizeof name, "F%dFACP0", without);
    EXPECT_NE(named(name), NULL_TAG);
}

// Ids out of the block, an edge and a missing entry are passed over; only the face counts.
TEST_F(TrimFaces, EntriesThatAreNoFacesArePassedOver)
{
    nx_write_settings.feat_diags = 1;
    open_solid_bridge_override = failing_bridge;
    const int face = square(0, 0, 0);
    const int edge = model_.rec<GCO_Face>(face)->edgeptr[0];
    const int prim = primitive({-3, 99999, edge, face, 0}, {});
    const Selected r = select(prim, {block(0, 0, 0)});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.quality, TRIM_FACES_CLOSE);
    EXPECT_EQ(r.faces[0].size(), 1u);
    EXPECT_TRUE(has(r.log, "<FEAT> : No. of parent faces in input part = 1\n"));
    EXPECT_TRUE(has(r.log, "<FEAT> : No. of faces selected for feature = 1\n"));
}

// The filed face is a one-face open solid named after the primitive and the face's position,
// written in a slot after the model's: the block keeps its size, the face its tg_id and the run
// its create_wire setting.
TEST_F(TrimFaces, ParentFaceIsFiledThroughAScratchSlot)
{
    nx_write_settings.feat_diags = 1;
    nx_write_settings.create_wire = NX_CREATE_WIRE_ON;
    const int face = square(0, 0, 0);
    const int prim = primitive({face}, {});
    const int count = model_.block.num_ents;
    const int32_t tg_id = model_.block.gco_data[face].tg_id;
    ASSERT_EQ(model_.block.max_ents, count);
    const Selected r = select(prim, {block(0, 0, 0)});
    EXPECT_EQ(r.status, 0);
    char name[32];
    std::snprintf(name, sizeof name, "F%dFACE0", prim);
    const tag_t filed = named(name);
    ASSERT_NE(filed, NULL_TAG);
    EXPECT_TRUE(has(r.log, "<FEAT> : Face tag " + std::to_string(filed) + " name " + name +
                               " stored in part\n"));
    EXPECT_EQ(model_.block.num_ents, count);
    EXPECT_EQ(model_.block.gco_data[face].tg_id, tg_id);
    EXPECT_EQ(run_status.write_status, 0);
    EXPECT_EQ(nx_write_settings.create_wire, NX_CREATE_WIRE_ON);
    EXPECT_EQ(r.faces[0].size(), 1u);
}

// When the open solid fails: the face dumped and three points on each of its four edges; the
// run's write status is not touched by a diagnostic.
TEST_F(TrimFaces, FailedFiledFaceLeavesEdgePoints)
{
    nx_write_settings.feat_diags = 1;
    open_solid_bridge_override = failing_bridge;
    const int face = square(0, 0, 0);
    const int prim = primitive({face}, {});
    const Selected r = select(prim, {block(0, 0, 0)});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(
        has(r.log, "<FEAT> : Failed to create reference face " + std::to_string(face) + "\n"));
    EXPECT_EQ(occurrences(r.log, " stored in part\n"), 12 + 1); // the edge points and the centre
    for (int e = 0; e < 4; ++e)
        for (int p = 0; p < 3; ++p) {
            char name[32];
            std::snprintf(name, sizeof name, "F%dEDGP%d_%d", prim, e, p);
            EXPECT_NE(named(name), NULL_TAG) << name;
        }
    EXPECT_EQ(run_status.write_status, 0);
}

// An edge whose curve cannot be evaluated is named, and the other edges still get their points.
TEST_F(TrimFaces, AnEdgeCurveThatCannotBeEvaluatedIsNamed)
{
    nx_write_settings.feat_diags = 1;
    open_solid_bridge_override = failing_bridge;
    const int face = square(0, 0, 0);
    const int edge = model_.rec<GCO_Face>(face)->edgeptr[1];
    model_.rec<GCO_Edge>(edge)->curvid = face; // a face, no curve
    const int prim = primitive({face}, {});
    const Selected r = select(prim, {block(0, 0, 0)});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has(r.log, "Error evaluating ZID edge " + std::to_string(edge) + " curve " +
                               std::to_string(face) + "\n"));
    EXPECT_EQ(occurrences(r.log, " stored in part\n"), 9 + 1);
    char name[32];
    std::snprintf(name, sizeof name, "F%dEDGP1_0", prim);
    EXPECT_EQ(named(name), NULL_TAG);
}

// Each NX failure ends the selection with its status, its context reported, and the candidate
// list still deleted (one list more deleted than made otherwise would leak).
TEST_F(TrimFaces, NxFailureEndsTheSelection)
{
    struct Case {
        const char* fault;
        const char* context;
    };
    const Case cases[] = {
        {"UF_MODL_create_list=ifail:947005@1", "Failure to create solids face list"},
        {"UF_MODL_ask_body_faces=ifail:947005@1", "Failure to ask body faces"},
        {"UF_MODL_put_list_item=ifail:947005@3", "Failure to add to feature face list"},
        {"UF_MODL_ask_bounding_box=ifail:947005@2", "Failure to ask body face bounding box"},
        {"UF_MODL_create_list=ifail:947005@2", "Failure to create feature face list"},
        {"UF_MODL_ask_face_body=ifail:947005@1", "Failure to ask face body"},
        {"UF_MODL_ask_list_count=ifail:947005@1", "Failure to ask body face count"},
        {"UF_MODL_ask_list_count=ifail:947005@2", "Failure to ask feature face count"},
        {"UF_MODL_put_list_item=ifail:947005@7", "Failure to add to feature face list"},
        {"UF_MODL_ask_list_count=ifail:947005@3", "Failure to ask feature face count"},
        {"UF_MODL_delete_list=ifail:947005@1", "Failure to delete to feat face list"},
    };
    const int prim = primitive({square(0, 0, 0)}, {});
    const tag_t body = block(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        nx_journal_clear();
        const Selected r = select(prim, {body});
        // A delete NX refuses leaves its list; every other path deletes what it made.
        const bool refused_delete = std::string(c.fault).rfind("UF_MODL_delete_list", 0) == 0;
        EXPECT_EQ(lists_made(), lists_deleted() + (refused_delete ? 1 : 0));
        nx_clear_faults();
        EXPECT_EQ(r.status, NX_status_wrong_type);
        EXPECT_TRUE(has(r.log, std::string("ERROR : ") + c.context + " - "));
        EXPECT_FALSE(has(r.log, TWO_BODIES));
    }
}

TEST_F(TrimFaces, ArgumentsThatNameNoPrimitiveFail)
{
    const int face = square(0, 0, 0);
    const int prim = primitive({face}, {});
    const tag_t body = block(0, 0, 0);
    for (int id : {-1, face, prim + 1}) {
        SCOPED_TRACE(id);
        const Selected r = select(id, {body});
        EXPECT_EQ(r.status, -1);
        EXPECT_TRUE(r.faces[0].empty());
        EXPECT_TRUE(has(r.log, "ERROR : trim faces of primitive "));
    }
    int quality = -1;
    EXPECT_EQ(select_trim_faces_ug(model_.slots(), model_.block.num_ents, prim, 1, &body, &quality,
                                   nullptr),
              -1);
}

} // namespace
