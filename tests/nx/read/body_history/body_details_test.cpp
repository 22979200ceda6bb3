// A body's history into a detail: the detail part name, the detail's members and header after
// the CSG solid and the part's expressions, its record in the part structure, promotions that get
// no detail, a copied body detailed once, and the ways out that make none. The history driver is
// stood in for through feature_history_calls: it makes the CSG solid and one primitive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "gco/store/structure_records.h"
#include "nx/read/bodies/feature_history_calls.h"
#include "nx/read/body_history/body_details.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf_refsets.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;

namespace {

// Sixteen slots are enough for each run here. One full run from id 1 fills ids 1 to 5; the longest
// test follows a promotion's two ids with a full run and ends with 8 as the next id.
constexpr int CAPACITY = 16;
// Ids start at 1 and slot 0 stays empty, so loops over the block must accept a slot without a
// header.
constexpr int FIRST_ID = 1;

struct Fake_Driver {
    int result = 0;
    int calls = 0;
    int result_body = 0; // as the driver was given it
};
Fake_Driver* driver = nullptr;

// The CSG solid (usage 'n') and one feature primitive (usage 'g') at the next ids.
int fake_history(tag_t, int result_body, GCO_Data* slots, int capacity, int* next_id, int layer,
                 int, int, uf_list_s*, Feature_Process_List*, int*, int* csg_id)
{
    // The call is counted before any early return, so an abandoned history counts as well.
    ++driver->calls;
    driver->result_body = result_body;
    if (driver->result != 0) return driver->result;
    // Both entities must fit or none is made. With next id 1 and capacity 3 the ids 1 and 2 just
    // fit, as 1 + 2 is not above 3; with capacity 2 the history would be abandoned with the block
    // untouched.
    if (*next_id + 2 > capacity) return FEATURE_HISTORY_ABANDON;
    // The id is taken from the caller's counter and advances it, which is how the caller learns
    // where its own entities may start.
    const int csg = (*next_id)++;
    slots[csg].header =
        create_entity_header(GCO_HEADER_FULL, GCO_CSOL, layer, GCO_REALM_MODEL, 'y', 'y', 'n');
    slots[csg].entity = create_csol(GCO_MODE_DEFAULT);
    slots[csg].he_id = -1;
    const int prim = (*next_id)++;
    // Usage 'g' marks the primitive as already serving the solid. That keeps it out of the
    // detail's members, which are gathered from the new entities of usage 'n'.
    slots[prim].header =
        create_entity_header(GCO_HEADER_FULL, GCO_PSOL, layer, GCO_REALM_MODEL, 'y', 'y', 'g');
    slots[prim].entity = create_psol(GCO_FEATURE_FULL, PSOL_BOX);
    *csg_id = csg;
    // The solid's id is handed out only on this path. After a nonzero result the caller's variable
    // still holds what it had before.
    return 0;
}

// Turns a body's history into a detail inside a small block and checks the entities, the log and
// the part structure. The history step is replaced by fake_history, so the ids are predictable:
// CSG solid 1, primitive 2, expressions 3 and 4, detail 5. block_.num_ents serves as the next free
// id throughout, and both bodies belong to the reference set MODEL, without which they would not
// be translated.
class Body_Details_Test : public reader_filter_test::Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        driver = &driver_;
        // The table of calls is global. TearDown has to restore it, or a later test would reach
        // fake_history with a null driver.
        feature_history_calls.process_features_into_csg = fake_history;
        ASSERT_EQ(expand_gco_block(&block_, CAPACITY), 0);
        block_.num_ents = FIRST_ID;
        // The bodies below come from another part than the one being read: recorded as they are.
        nx_reader_state.current_part_name = "assembly.prt";
        run_status.read_status = 0;
        body_ = solid_block(0);
        copied_ = solid_block(1);
        tag_t set = NULL_TAG;
        const tag_t members[2] = {body_, copied_};
        const double origin[3] = {0, 0, 0}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        // Both bodies go into one set, so that translating either is allowed; a test of the
        // refusal makes a new block that is in no set.
        ASSERT_EQ(nx_create_ref_set("MODEL", origin, matrix, members, 2, &set), 0);
        tag_t exp = NULL_TAG;
        // These two expressions become entities 3 and 4. The second refers to the first and so has
        // to be created after it.
        ASSERT_EQ(UF_MODL_create_exp_tag("len=40", &exp), 0);
        ASSERT_EQ(UF_MODL_create_exp_tag("wid=len/2", &exp), 0);
        ASSERT_EQ(UF_MODL_create_list(&features_), 0);
    }
    void TearDown() override
    {
        // The list and the block are given back before the base teardown, while the session they
        // were made in still exists.
        UF_MODL_delete_list(&features_);
        free_gco_block(&block_);
        feature_history_calls = default_feature_history_calls();
        driver = nullptr;
        run_status.read_status = 0;
        Reader_Filter_Test::TearDown();
    }

    int body_into_csg(Extract_Body* extract, const char* part = "bracket.prt",
                      std::string* log = nullptr, int capacity = CAPACITY)
    {
        // The start values are unlike any expected answer: 12345 shows a result never assigned,
        // and -7 a solid id that the call left alone.
        int result = 12345, csg = -7;
        const std::string text = messages([&] {
            result = process_body_into_csg(body_, body_, extract, block_.gco_data, capacity,
                                           &block_.num_ents, 3, 0, features_, &list_, &merge_, &csg,
                                           part);
        });
        if (log != nullptr) *log = text;
        csg_ = csg;
        return result;
    }

    // The holder is the body that owns the extract feature, and copied_ the body it was copied
    // from. The detail is made for the copied one.
    int extract_into_detail(Extract_Body* extract, tag_t holder, std::string* log = nullptr)
    {
        int result = 12345, csg = -7;
        const std::string text = messages([&] {
            result = process_extract_body_into_detail(holder, copied_, extract, block_.gco_data,
                                                      CAPACITY, &block_.num_ents, 3, 0, features_,
                                                      &list_, &merge_, &csg, "bracket.prt");
        });
        if (log != nullptr) *log = text;
        csg_ = csg;
        return result;
    }

    GCO_Header* header(int id) { return block_.gco_data[id].header; }
    std::vector<int> members(int detail)
    {
        // The cast holds only for the slot of a detail; a slot without an entity gives an empty
        // list.
        const auto* d = static_cast<const GCO_Detail*>(block_.gco_data[detail].entity);
        return d == nullptr ? std::vector<int>{} : std::vector<int>(d->ents, d->ents + d->num_ents);
    }
    std::string text_attribute(int id, int code)
    {
        // The text belongs to the caller and is freed with gco_free once it has been copied. A
        // missing attribute comes back as an empty string.
        char* value = get_text_attribute(block_.gco_data, id, code);
        const std::string text = value != nullptr ? value : "";
        gco_free(value);
        return text;
    }

    GCO_Block block_{nullptr, 0, 0, -1};
    tag_t body_ = NULL_TAG, copied_ = NULL_TAG;
    uf_list_s* features_ = nullptr;
    Feature_Process_List list_;
    int merge_ = 0, csg_ = -1;
    Fake_Driver driver_;
};

// For "bracket.prt" and tag 4711 the extension is dropped, "_4711" is added, then "_xb" for an
// extracted body, and ".prt" again. Only a lower-case ".prt" with something in front of it is
// dropped; otherwise the whole name stays in front of the tag.
TEST(Detail_Part_Name, ExtensionDroppedThenBodyTagExtractMarkAndExtension)
{
    const struct {
        const char* part;
        bool extracted;
        const char* name;
    } cases[] = {
        {"bracket.prt", false, "bracket_4711.prt"},
        {"bracket.prt", true, "bracket_4711_xb.prt"},
        {"bracket", false, "bracket_4711.prt"},                       // no ".prt": kept whole
        {"/parts/bracket.PRT", false, "/parts/bracket.PRT_4711.prt"}, // the extension exactly
        {".prt", false, ".prt_4711.prt"}, // not longer than the extension
        {"a.prt", true, "a_4711_xb.prt"},
    };
    for (const auto& c : cases) {
        std::string name = "old";
        EXPECT_EQ(body_detail_part_name(c.part, 4711, c.extracted, &name), 0) << c.part;
        EXPECT_EQ(name, c.name);
    }
}

TEST(Detail_Part_Name, ANameLongerThanTheLimitIsAnErrorAndNothingIsGiven)
{
    // base + "_4711" + ".prt": 9 characters added to the base.
    const std::string longest(DETAIL_PART_NAME_MAX - 9, 'p');
    std::string name;
    // The limit itself is allowed: the base of limit - 9, plus 5 for "_4711" and 4 for ".prt",
    // gives exactly the limit. One more character, or the 3 of "_xb", goes past it.
    EXPECT_EQ(body_detail_part_name((longest + ".prt").c_str(), 4711, false, &name), 0);
    EXPECT_EQ(name.size(), static_cast<size_t>(DETAIL_PART_NAME_MAX));
    name = "old";
    EXPECT_EQ(body_detail_part_name((longest + "p.prt").c_str(), 4711, false, &name), -1);
    // On an error the old contents are cleared, so the caller is left with neither a stale nor a
    // shortened name.
    EXPECT_TRUE(name.empty());
    // The extract mark counts too.
    EXPECT_EQ(body_detail_part_name((longest + ".prt").c_str(), 4711, true, &name), -1);
}

TEST_F(Body_Details_Test, TheDetailHoldsTheCsgSolidThenTheNewNormalEntitiesMadeServing)
{
    std::string log;
    EXPECT_EQ(body_into_csg(nullptr, "bracket.prt", &log), 0) << log;
    // CSG 1, primitive 2 (already 'g'), expressions 3 and 4, detail 5.
    EXPECT_EQ(csg_, 1);
    const int detail = 5;
    // The detail takes id 5, and the counter moves on to 6, the next free id.
    EXPECT_EQ(block_.num_ents, detail + 1);
    // The primitive 2 is missing because its usage was already 'g'. The solid comes first, then
    // the new entities of usage 'n' in id order.
    EXPECT_EQ(members(detail), (std::vector<int>{1, 3, 4}));
    for (int id : {3, 4}) EXPECT_EQ(header(id)->usage, 'g') << id;
    EXPECT_EQ(header(1)->usage, 'n'); // the body's CSG solid stays its own
    ASSERT_NE(header(detail), nullptr);
    EXPECT_EQ(header(detail)->entity_type, GCO_DETAIL);
    EXPECT_EQ(header(detail)->layer_number, 3);
    EXPECT_EQ(header(detail)->usage, 'g');
    // The detail carries the tag of its body as he_id, which ties the entity to the NX object.
    EXPECT_EQ(block_.gco_data[detail].he_id, static_cast<int>(body_));
    const std::string name = "bracket_" + std::to_string(body_) + ".prt";
    EXPECT_EQ(text_attribute(detail, STRUCT_ATTR_REFASSYNAME_CODE), name);
    EXPECT_TRUE(has(log, "<FEAT> - det_part_name = " + name)) << log;
    EXPECT_EQ(driver_.result_body, static_cast<int>(body_));
    // The part structure: the body under "None" (no valid set known), its range and detail.
    ASSERT_EQ(nx_reader_state.part_struc.size(), 1u);
    const Part_Struc& p = nx_reader_state.part_struc[0];
    EXPECT_EQ(p.part_name, "bracket.prt");
    EXPECT_EQ(p.refset_name, "None");
    EXPECT_EQ(p.body_tag, static_cast<int>(body_));
    EXPECT_EQ(p.gco_detail_id, detail);
    // The range runs from the first id of the body's entities to the detail itself, both included:
    // 1 to 5.
    EXPECT_EQ(p.start_ngco, FIRST_ID);
    EXPECT_EQ(p.end_ngco, detail);
    EXPECT_TRUE(has(log, " End Part struc")) << log;
}

// The body is a member of MODEL in either case. The entry gets that name only because the set is
// also known as valid for the same part; without it the name is "None".
TEST_F(Body_Details_Test, AValidReferenceSetNamesTheEntry)
{
    Valid_Refset v;
    v.refset_name = "MODEL";
    v.part_name = "bracket.prt";
    nx_reader_state.valid_refsets.push_back(v);
    EXPECT_EQ(body_into_csg(nullptr), 0);
    ASSERT_EQ(nx_reader_state.part_struc.size(), 1u);
    EXPECT_EQ(nx_reader_state.part_struc[0].refset_name, "MODEL");
}

TEST_F(Body_Details_Test, APromotionGetsItsCsgSolidOfUsageNormalButNoDetail)
{
    Extract_Body promotion;
    // The name of the record decides: one beginning with PROMOTION stops the work after the CSG
    // solid, whereas an EXTRACT_BODY record goes on to a detail.
    promotion.extract_name = "PROMOTION(4)";
    std::string log;
    EXPECT_EQ(body_into_csg(&promotion, "bracket.prt", &log), 0);
    EXPECT_EQ(csg_, 1);
    EXPECT_EQ(header(1)->usage, 'n');
    EXPECT_EQ(block_.num_ents, 3); // the CSG solid and its primitive: no expressions, no detail
    for (int id = 0; id < block_.num_ents; ++id) {
        if (header(id) != nullptr) {
            EXPECT_NE(header(id)->entity_type, GCO_DETAIL) << id;
        }
    }
    // A promotion leaves no trace in the part structure, so a later search there does not find
    // this body.
    EXPECT_TRUE(nx_reader_state.part_struc.empty());
    EXPECT_TRUE(has(log, "<FEAT> - Detail NOT created - PROMOTIONS/LINKED_BODY in body")) << log;
    // An EXTRACT_BODY record is no promotion.
    Extract_Body extract;
    extract.extract_name = "EXTRACT_BODY(2)";
    EXPECT_EQ(body_into_csg(&extract), 0);
    // The second run starts at id 3: solid 3, primitive 4, expressions 5 and 6, detail 7. The next
    // free id is therefore 8.
    EXPECT_EQ(block_.num_ents, 3 + 5);
}

TEST_F(Body_Details_Test, AnAbandonedHistoryMakesNoDetailAndKeepsTheNextId)
{
    driver_.result = FEATURE_HISTORY_ABANDON;
    EXPECT_EQ(body_into_csg(nullptr), FEATURE_HISTORY_ABANDON);
    EXPECT_EQ(block_.num_ents, FIRST_ID);
    // The solid's id keeps its start value, as the abandoned history never handed one out.
    EXPECT_EQ(csg_, -7);
    ASSERT_EQ(nx_reader_state.part_struc.size(), 1u); // entered before the history
    // The entry stays with detail -1. Code that finds a body in the part structure must therefore
    // look at the detail id before relying on a detail.
    EXPECT_EQ(nx_reader_state.part_struc[0].gco_detail_id, -1);
    Extract_Body extract;
    extract.extract_name = "EXTRACT_BODY(2)";
    // The extract path passes the same code on and leaves the extract without a detail, too.
    EXPECT_EQ(extract_into_detail(&extract, body_), FEATURE_HISTORY_ABANDON);
    EXPECT_EQ(extract.detail_id, -1);
    EXPECT_EQ(block_.num_ents, FIRST_ID);
}

TEST_F(Body_Details_Test, ABodyInNoReferenceSetIsNotTranslated)
{
    body_ = solid_block(2);
    std::string log;
    // A body outside the reference sets is left out on purpose: the answer is 0, the history is
    // not called, and just a warning is logged.
    EXPECT_EQ(body_into_csg(nullptr, "bracket.prt", &log), 0);
    EXPECT_EQ(driver_.calls, 0);
    EXPECT_EQ(block_.num_ents, FIRST_ID);
    EXPECT_TRUE(has(log, "<FEAT> - warning - Body Tag " + std::to_string(body_) +
                             " is NOT a refset member"))
        << log;
    // Nor an extract's copied body.
    copied_ = solid_block(3);
    Extract_Body extract;
    // The warning names the copied body and not the holder, since membership is asked for the body
    // that would be translated.
    EXPECT_EQ(extract_into_detail(&extract, solid_block(4), &log), 0);
    EXPECT_EQ(driver_.calls, 0);
    EXPECT_EQ(extract.detail_id, -1);
    EXPECT_TRUE(has(log, "<FEAT> - warning - Body tag " + std::to_string(copied_) +
                             " is NOT a refset member"))
        << log;
}

TEST_F(Body_Details_Test, ACopiedBodyIsDetailedOnceAndASecondExtractOnlyRecordsTheDetail)
{
    Extract_Body first, second;
    first.extract_name = "EXTRACT_BODY(3)";
    second.extract_name = "EXTRACT_BODY(7)";
    std::string log;
    EXPECT_EQ(extract_into_detail(&first, body_, &log), 0) << log;
    const int detail = 5;
    EXPECT_EQ(first.detail_id, detail);
    EXPECT_EQ(block_.num_ents, detail + 1);
    EXPECT_EQ(members(detail), (std::vector<int>{1, 3, 4}));
    // Here the solid is changed to 'g', unlike the solid of a body translated in its own right,
    // which keeps 'n'.
    EXPECT_EQ(header(1)->usage, 'g'); // an extracted body's CSG solid serves its detail
    EXPECT_EQ(block_.gco_data[detail].he_id, static_cast<int>(copied_));
    EXPECT_EQ(driver_.result_body, static_cast<int>(copied_));
    const std::string name = "bracket_" + std::to_string(copied_) + "_xb.prt";
    EXPECT_EQ(text_attribute(detail, STRUCT_ATTR_REFASSYNAME_CODE), name);
    EXPECT_TRUE(has(log, "<FEAT> - extract body det_part_name = " + name)) << log;
    ASSERT_EQ(nx_reader_state.part_struc.size(), 1u);
    EXPECT_EQ(nx_reader_state.part_struc[0].body_tag, static_cast<int>(copied_));
    EXPECT_EQ(nx_reader_state.part_struc[0].gco_detail_id, detail);
    EXPECT_EQ(nx_reader_state.part_struc[0].end_ngco, detail);
    // Another body extracting the same body.
    EXPECT_EQ(extract_into_detail(&second, solid_block(5), &log), 0);
    // The second extract finds the copied body in the part structure and takes over its detail id.
    // The history is not run again, and the counter stays at 6.
    EXPECT_EQ(second.detail_id, detail);
    EXPECT_EQ(driver_.calls, 1);
    EXPECT_EQ(block_.num_ents, detail + 1);
    EXPECT_TRUE(has(log, "<FEAT> - Body '" + std::to_string(copied_) +
                             "' already processed - detail = " + std::to_string(detail)))
        << log;
    // A body copying itself makes nothing.
    Extract_Body self;
    copied_ = body_;
    // Clearing the part structure rules out the "already processed" way. The unchanged call count
    // then shows that a body copying itself is turned away for its own sake.
    nx_reader_state.part_struc.clear();
    EXPECT_EQ(extract_into_detail(&self, body_), 0);
    EXPECT_EQ(driver_.calls, 1);
}

TEST_F(Body_Details_Test, ATooLongDetailNameIsAnErrorTheDetailStaysWithoutNames)
{
    // The base alone fills the limit, so any tag added to it makes the name too long.
    const std::string part = std::string(DETAIL_PART_NAME_MAX, 'q') + ".prt";
    std::string log;
    // The call still answers 0, because the detail exists and is recorded. The failure is reported
    // through the log and run_status.read_status, so a caller has to look at the status as well.
    EXPECT_EQ(body_into_csg(nullptr, part.c_str(), &log), 0);
    const int detail = 5;
    ASSERT_NE(header(detail), nullptr);
    EXPECT_EQ(header(detail)->entity_type, GCO_DETAIL);
    EXPECT_EQ(text_attribute(detail, STRUCT_ATTR_REFASSYNAME_CODE), "");
    EXPECT_TRUE(has(log, "<FEAT> - Error - detail part name of")) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    EXPECT_EQ(nx_reader_state.part_struc[0].gco_detail_id, detail);
}

TEST_F(Body_Details_Test, WithSmartSketchASketchThatCannotBeReadFailsTheRead)
{
    addin_options.body.smart_sketch = 1;
    char name[UF_OBJ_NAME_BUFSIZE] = "PROFILE";
    tag_t sketch = NULL_TAG;
    ASSERT_EQ(UF_SKET_initialize_sketch(name, &sketch), 0);
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    tag_t objects[2] = {NULL_TAG, NULL_TAG};
    int references[2] = {0, 0};
    ASSERT_EQ(UF_SKET_create_sketch(name, UF_SKET_ON_MATRIX, matrix, objects, references,
                                    NX_SKET_PLANE_AS_MATRIX, &sketch),
              0);
    ASSERT_EQ(UF_SKET_terminate_sketch(), 0);
    // The failure is injected only after the sketch has been created, so that the first query
    // meant to fail is the one made while reading.
    ASSERT_EQ(nx_inject_faults("UF_SKET_ask_sketch_info=ifail:947002@1"), 0);
    std::string log;
    EXPECT_EQ(body_into_csg(nullptr, "bracket.prt", &log), 0);
    EXPECT_TRUE(has(log, "ERROR : SKETCH PROFILE not read - status 947002\n")) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    // An unreadable sketch adds no member and does not stop the rest: the solid and the two
    // expressions still form detail 5, though the read counts as failed.
    EXPECT_EQ(members(5), (std::vector<int>{1, 3, 4})); // the expressions' detail still made
}

TEST_F(Body_Details_Test, ABlockWithoutRoomForTheDetailReportsIt)
{
    // Room for the CSG solid and its primitive only: no expression, no detail.
    std::string log;
    // With capacity 3 the last usable id is 2. The solid and its primitive take ids 1 and 2, and
    // the detail would need id 3.
    EXPECT_EQ(body_into_csg(nullptr, "bracket.prt", &log, 3), BODY_DETAIL_NO_ROOM);
    EXPECT_EQ(block_.num_ents, 3);
    EXPECT_TRUE(has(log, "<FEAT> - ERROR - no room for the detail of body")) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    // The entry was made before the history ran, so it exists even though no detail could follow.
    EXPECT_EQ(nx_reader_state.part_struc[0].gco_detail_id, -1);
    // Room for the detail but not the expressions: the detail of the CSG solid alone.
    run_status.read_status = 0;
    // The slots are filled from the first run. Freeing the block and expanding it again gives
    // empty ones, and the counter has to be set back by hand.
    free_gco_block(&block_);
    ASSERT_EQ(expand_gco_block(&block_, CAPACITY), 0);
    block_.num_ents = FIRST_ID;
    // The same body is translated again, so its old entry has to go, or the second run would meet
    // the record of the first.
    nx_reader_state.part_struc.clear();
    EXPECT_EQ(body_into_csg(nullptr, "bracket.prt", &log, 4), 0) << log;
    // With capacity 4 only id 3 is left, and the detail gets it rather than an expression. Its one
    // member is the solid; the call answers 0, yet the read is marked as failed.
    EXPECT_EQ(members(3), (std::vector<int>{1}));
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(Body_Details_Test, ThePartBeingReadRecordsOnlyABodyAnExtractCopies)
{
    const char* const sets[1] = {"MODEL"};
    // The start values tell written from untouched: the detail is set to -1 at once, while the
    // entry index stays 99 when nothing is recorded.
    int detail = 99, entry = 99;
    nx_reader_state.current_part_name = "bracket.prt";
    // A count of extracted solids alone is not enough. The body must also be named as the parent
    // in one of the extract records, and that list is still empty.
    nx_reader_state.num_extract_body_solids = 1;
    EXPECT_EQ(update_part_struc("bracket.prt", body_, 1, 1, sets, &detail, &entry), 0);
    EXPECT_EQ(detail, -1);
    EXPECT_EQ(entry, 99);
    EXPECT_TRUE(nx_reader_state.part_struc.empty());
    Extract_Body x;
    // This record names the right body but is a promotion, so it does not count; changing only its
    // name to EXTRACT_BODY below makes the body recorded.
    x.extract_name = "PROMOTION(2)";
    x.parent_body_id = static_cast<int>(body_);
    nx_reader_state.extract_bodies.push_back(x);
    EXPECT_EQ(update_part_struc("bracket.prt", body_, 1, 1, sets, &detail, &entry), 0);
    EXPECT_TRUE(nx_reader_state.part_struc.empty());
    nx_reader_state.extract_bodies[0].extract_name = "EXTRACT_BODY(2)";
    EXPECT_EQ(update_part_struc("bracket.prt", body_, 1, 1, sets, &detail, &entry), 0);
    ASSERT_EQ(nx_reader_state.part_struc.size(), 1u);
    // The index points into part_struc, so the first entry is 0.
    EXPECT_EQ(entry, 0);
    // A second call finds the entry (no second one), and its detail once it has one.
    nx_reader_state.part_struc[0].gco_detail_id = 12;
    EXPECT_EQ(update_part_struc("bracket.prt", body_, 1, 1, sets, &detail, &entry), 0);
    EXPECT_EQ(nx_reader_state.part_struc.size(), 1u);
    EXPECT_EQ(detail, 12);
}

TEST_F(Body_Details_Test, ThePartStructureListIsDumpedInOrderOrNotAtAll)
{
    // An empty list prints nothing at all, not even the heading and closing lines.
    EXPECT_EQ(messages([] { print_part_struc_ug(); }), "");
    // The numbers all differ, so each expected line can match just one field: body 71, occurrence
    // 5, detail 3, and the range 10 to 14.
    nx_reader_state.part_struc = {{"wheel.prt", "MODEL", 71, 5, 3, 10, 14},
                                  {"asm.prt", "", -1, -1, -1, -1, -1}};
    const std::string log = messages([] { print_part_struc_ug(); });
    for (const char* line :
         {" Part struc\n", " ipart->refset_name = MODEL\n", " ipart->gco_detail_id = 3\n",
          " ipart->occ_tag = 5\n", " ipart->body_tag = 71\n", " ipart->start_ngco = 10\n",
          " ipart->end_ngco = 14\n", " ipart->part_name = asm.prt\n", " End Part struc\n"})
        EXPECT_TRUE(has(log, line)) << line << log;
    // The position of each name in the log shows that the entries keep their order and that the
    // closing line comes after the last of them.
    EXPECT_LT(log.find("wheel.prt"), log.find("asm.prt"));
    EXPECT_LT(log.find("asm.prt"), log.find(" End Part struc"));
}

} // namespace
