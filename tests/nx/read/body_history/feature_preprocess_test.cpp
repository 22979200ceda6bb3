// The feature pre-pass of one queued body over stand-in features: the classes counted, the
// extract check, the prototype of an occurrence whose list NX refuses, the suppressed features
// deleted from the session's part, and the failures that end the pass or only a feature's part.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "nx/read/body_history/feature_preprocess.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_components.h"
#include "tests/nx/read/history/history_fixture.h"

namespace {

using history_test::History_Test;
using reader_filter_test::has;

constexpr int INJECTED = 947014;

class Preprocess_Test : public History_Test {
protected:
    // A data feature of the kind on the body, taking the inputs.
    static tag_t add(const char* kind, tag_t body, const std::vector<tag_t>& inputs = {},
                     logical suppressed = 0)
    {
        Nx_Feature_Spec spec;
        spec.kind = kind;
        spec.body = body;
        spec.inputs = inputs.empty() ? nullptr : inputs.data();
        spec.input_count = static_cast<int>(inputs.size());
        tag_t f = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &f), 0) << kind;
        if (suppressed != 0) {
            Nx_Feature_Data data;
            data.suppressed = 1;
            EXPECT_EQ(nx_set_feature_data(f, &data), 0);
        }
        return f;
    }
    static Feature_Process_Entry entry_of(tag_t body)
    {
        Feature_Process_Entry e;
        e.body_tag = static_cast<int>(body);
        return e;
    }
    static std::vector<int> ints(const std::vector<tag_t>& tags)
    {
        return std::vector<int>(tags.begin(), tags.end());
    }
    static std::string str(tag_t t) { return std::to_string(static_cast<int>(t)); }
};

// Each class counted once for each of its features, the tags kept in history order. An
// unsupported feature counts as one with children only when a feature builds on it; a feature
// not processed counts among the primitives.
TEST_F(Preprocess_Test, EveryFeatureIsClassedAndCounted)
{
    const tag_t body = solid_block();
    const tag_t block = add("BLOCK", body);
    const tag_t meta = add("META", body);
    const tag_t blend = add("BLEND", body);
    const tag_t widget = add("WIDGET", body);
    const tag_t gadget = add("GADGET", body);
    const tag_t on_gadget = add("BLEND", body, {gadget});
    const tag_t subdivide = add("SUBDIVIDE_FACE", body);
    Feature_Process_Entry e = entry_of(body);
    EXPECT_EQ(RD_preprocess_features_UG(&e), 0);
    EXPECT_EQ(e.num_feat, 7);
    EXPECT_EQ(e.feat_tags, ints({block, meta, blend, widget, gadget, on_gadget, subdivide}));
    EXPECT_EQ(e.num_prim, 2);
    EXPECT_EQ(e.num_bool, 1);
    EXPECT_EQ(e.num_oper, 2);
    EXPECT_EQ(e.num_unsupported, 2);
    EXPECT_EQ(e.num_noproc_ref, 1);
    EXPECT_EQ(e.num_suppressed, 0);
    EXPECT_EQ(e.body_tag, static_cast<int>(body));
}

struct Extract_Case {
    const char* type;
    bool off_extract_body;
    bool negated;
};

// A feature that copies a body makes the tag negative, unless KWL_OFF_EXTRACT_BODY is set.
TEST_F(Preprocess_Test, BodyCopyingAnotherBodyIsToldApartUnlessTheCheckIsOff)
{
    const Extract_Case cases[] = {
        {"EXTRACT_BODY", false, true}, {"PROMOTION", false, true}, {"LINKED_BODY", false, true},
        {"EXTRACT_BODY", true, false}, {"PROMOTION", true, false}, {"LINKED_BODY", true, false},
        {"BLOCK", false, false},
    };
    for (const Extract_Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.off_extract_body ? " off" : ""));
        nx_reader_environment.off_extract_body = c.off_extract_body;
        const tag_t body = solid_block();
        add("BLOCK", body);
        add(c.type, body);
        Feature_Process_Entry e = entry_of(body);
        EXPECT_EQ(RD_preprocess_features_UG(&e), 0);
        EXPECT_EQ(e.body_tag, c.negated ? -static_cast<int>(body) : static_cast<int>(body));
        EXPECT_EQ(e.num_feat, 2);
    }
}

// A feature question NX refuses is logged and the loop goes on; the pass answers the status of
// its last question.
TEST_F(Preprocess_Test, FeatureQuestionsThatFailLeaveTheRestRead)
{
    struct Case {
        const char* fault;
        const char* second; // the second feature's kind (the first a BLOCK)
        int expected;
        int unsupported, with_children;
        const char* error;
    };
    const Case cases[] = {
        // The first: no type, so unsupported.
        {"UF_MODL_ask_feat_type=ifail:947014@1", "BLEND", 0, 1, 0, "Failure to ask feature type"},
        // The last question of the pass: the third feature's name.
        {"UF_MODL_ask_feat_name=ifail:947014@3", "BLEND", INJECTED, 0, 0,
         "Failure to ask feature name"},
        {"UF_MODL_ask_suppress_feature=ifail:947014@1", "BLEND", 0, 0, 0,
         "Failure to ask suppress"},
        // Children not known: the unsupported feature is not counted as one with children.
        {"UF_MODL_ask_feat_relatives=ifail:947014@1", "WIDGET", 0, 1, 0,
         "UF_MODL_ask_feat_relatives"},
        {"", "WIDGET", 0, 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const tag_t body = solid_block();
        const tag_t block = add("BLOCK", body), second = add(c.second, body);
        add("BLEND", body, {second}); // a child of the second
        if (c.fault[0] != '\0') {
            ASSERT_EQ(nx_inject_faults(c.fault), 0);
        }
        Feature_Process_Entry e = entry_of(body);
        std::string log;
        log = messages([&] { EXPECT_EQ(RD_preprocess_features_UG(&e), c.expected); });
        nx_clear_faults();
        EXPECT_EQ(e.num_feat, 3);
        EXPECT_EQ(e.feat_tags.size(), 3u);
        EXPECT_EQ(e.feat_tags[0], static_cast<int>(block));
        EXPECT_EQ(e.num_unsupported, c.unsupported);
        EXPECT_EQ(e.num_noproc_ref, c.with_children);
        EXPECT_EQ(e.num_suppressed, 0);
        if (c.error != nullptr) {
            EXPECT_TRUE(has(log, "ERROR : " + std::string(c.error) + " - ")) << log;
        } else {
            EXPECT_FALSE(has(log, "ERROR : ")) << log;
        }
    }
}

// The list or its count refused: -1, nothing counted.
TEST_F(Preprocess_Test, BodyWhoseListOrCountCannotBeHadFails)
{
    for (const char* fault :
         {"UF_MODL_ask_body_feats=ifail:947014@1", "UF_MODL_ask_list_count=ifail:947014@1"}) {
        SCOPED_TRACE(fault);
        const tag_t body = solid_block();
        add("BLOCK", body);
        ASSERT_EQ(nx_inject_faults(fault), 0);
        Feature_Process_Entry e = entry_of(body);
        std::string journal;
        const std::string log = messages(
            [&] { journal = journal_of([&] { EXPECT_EQ(RD_preprocess_features_UG(&e), -1); }); });
        nx_clear_faults();
        EXPECT_EQ(e.num_prim, 0);
        EXPECT_TRUE(e.feat_tags.empty());
        // A body that is no occurrence has no prototype to ask instead.
        EXPECT_FALSE(has(journal, "UF_ASSEM_ask_prototype_of_occ")) << journal;
        EXPECT_TRUE(has(log, "ERROR : Failure to ")) << log;
    }
    EXPECT_EQ(RD_preprocess_features_UG(nullptr), -1);
}

// ---- an occurrence whose feature list NX does not give

class Occurrence_Preprocess_Test : public Preprocess_Test {
protected:
    void SetUp() override
    {
        Preprocess_Test::SetUp();
        tag_t child = NULL_TAG;
        child_path_ = path("wheel.prt");
        ASSERT_EQ(UF_PART_new(child_path_.c_str(), UF_PART_METRIC, &child), 0);
        child_ = child;
        block_ = block_feature(0, 0, 0, "10", "20", "30");
        prototype_ = body_of(block_);
        ASSERT_EQ(UF_PART_save(), 0);
        top_ = new_part("asm.prt");
        const double origin[3] = {0, 0, 0}, axes[6] = {1, 0, 0, 0, 1, 0};
        tag_t instance = NULL_TAG;
        ASSERT_EQ(UF_ASSEM_add_part_to_assembly(top_, child_path_.c_str(), nullptr, nullptr, origin,
                                                axes, 0, &instance, nullptr),
                  0);
        part_occ_ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, instance);
        if (part_occ_ == NULL_TAG) {
            tag_t* children = nullptr;
            ASSERT_EQ(UF_ASSEM_ask_part_occ_children(UF_ASSEM_ask_root_part_occ(top_), &children),
                      1);
            part_occ_ = children[0];
            UF_free(children);
        }
        for (tag_t o = UF_ASSEM_cycle_ents_in_part_occ(part_occ_, NULL_TAG); o != NULL_TAG;
             o = UF_ASSEM_cycle_ents_in_part_occ(part_occ_, o))
            if (UF_ASSEM_ask_prototype_of_occ(o) == prototype_) occurrence_ = o;
        ASSERT_NE(occurrence_, NULL_TAG);
    }
    std::string child_path_;
    tag_t child_ = NULL_TAG, block_ = NULL_TAG, prototype_ = NULL_TAG, top_ = NULL_TAG;
    tag_t part_occ_ = NULL_TAG, occurrence_ = NULL_TAG;
};

// The occurrence's features are its prototype's; the entry keeps the occurrence's tag.
TEST_F(Occurrence_Preprocess_Test, OccurrenceRefusedItsListIsReadThroughItsPrototype)
{
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_feats=ifail:947014@1"), 0);
    Feature_Process_Entry e = entry_of(occurrence_);
    std::string log;
    log = messages([&] { EXPECT_EQ(RD_preprocess_features_UG(&e), 0); });
    EXPECT_EQ(e.body_tag, static_cast<int>(occurrence_));
    EXPECT_EQ(e.num_feat, 1);
    EXPECT_EQ(e.feat_tags, ints({block_}));
    EXPECT_EQ(e.num_prim, 1);
    EXPECT_TRUE(has(log, "ERROR : Failure to get body feature list - ")) << log;
    EXPECT_TRUE(has(log, "<FEAT> - display part = " + str(UF_PART_ask_display_part()) + "\n"))
        << log;
    EXPECT_TRUE(has(log, "<FEAT> - load status = 1, jadf = " + str(occurrence_) + "\n")) << log;
    EXPECT_TRUE(
        has(log, "<FEAT> - body_proto from 'UF_ASSEM_ask_prototype_of_occ' = " + str(prototype_) +
                     "\n"
                     "<FEAT> - part occ = " +
                     str(part_occ_) + "\n<FEAT> - part tag = " + str(child_) +
                     "\n<FEAT> - part_fspec of occurence = " + child_path_ +
                     "\n<FEAT> - load status = 1\n"))
        << log;
}

// A part loaded only in part is opened fully first; a prototype that refuses too fails the pass.
TEST_F(Occurrence_Preprocess_Test, PrototypeOfAPartlyLoadedPartIsOpenedAndMayFailToo)
{
    ASSERT_EQ(
        nx_inject_faults("UF_MODL_ask_body_feats=ifail:947014@1;UF_PART_is_loaded=answer:2@1+"), 0);
    Feature_Process_Entry e = entry_of(occurrence_);
    std::string journal = journal_of([&] { EXPECT_EQ(RD_preprocess_features_UG(&e), 0); });
    EXPECT_TRUE(has(journal, "UF_PART_open_quiet")) << journal;
    EXPECT_EQ(e.feat_tags, ints({block_}));
    nx_clear_faults();

    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_feats=ifail:947014@1+"), 0);
    Feature_Process_Entry refused = entry_of(occurrence_);
    journal = journal_of([&] { EXPECT_EQ(RD_preprocess_features_UG(&refused), -1); });
    EXPECT_FALSE(has(journal, "UF_PART_open_quiet")) << journal;
    EXPECT_TRUE(refused.feat_tags.empty());
}

// ---- the features the user suppressed

// NX refuses the deletion: the features stay in the part and in the list, still counted as
// suppressed, so that the counts the tables compute from agree with the tags.
TEST_F(Preprocess_Test, SuppressedFeaturesNxWillNotDeleteAreKeptAndCounted)
{
    const tag_t body = solid_block();
    const tag_t block = add("BLOCK", body), a = add("BLEND", body, {}, 1),
                b = add("BLEND", body, {}, 1);
    ASSERT_EQ(nx_inject_faults("UF_MODL_delete_feature=ifail:947014@1"), 0);
    Feature_Process_Entry e = entry_of(body);
    std::string log;
    log = messages([&] { EXPECT_EQ(RD_preprocess_features_UG(&e), 0); });
    EXPECT_TRUE(has(log, "ERROR : UF_MODL_delete_feature - ")) << log;
    for (const tag_t f : {a, b})
        EXPECT_TRUE(has(log, "<FEAT> - Feature '" + str(f) + "' ('BLEND(")) << log;
    EXPECT_TRUE(has(log, "') suppressed at read time - deleting\n")) << log;
    EXPECT_EQ(e.num_feat, 3);
    EXPECT_EQ(e.num_suppressed, 2);
    EXPECT_EQ(e.feat_tags, ints({block, a, b}));
    EXPECT_EQ(body_features(body), (std::vector<tag_t>{block, a, b}));
    EXPECT_EQ(UF_OBJ_ask_status(a), UF_OBJ_ALIVE);
}

// The features the user suppressed leave the session's part with one deletion: out of the list,
// the counts and the part (not alive), a feature built on one of them with it; an undo mark set
// before brings them back as they were.
TEST_F(Preprocess_Test, SuppressedFeaturesAreDeletedFromTheSessionsPartUntilAnUndo)
{
    const tag_t body = solid_block();
    const tag_t block = add("BLOCK", body), a = add("BLEND", body, {}, 1),
                blend = add("BLEND", body), b = add("CHAMFER", body, {}, 1),
                on_b = add("BLEND", body, {b});
    NXOpen::Session* session = NXOpen::Session::GetSession();
    const NXOpen::Session::UndoMarkId mark =
        session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "before the read");
    Feature_Process_Entry e = entry_of(body);
    std::string journal;
    journal = journal_of([&] { EXPECT_EQ(RD_preprocess_features_UG(&e), 0); });
    size_t deletions = 0;
    for (size_t at = journal.find("UF_MODL_delete_feature"); at != std::string::npos;
         at = journal.find("UF_MODL_delete_feature", at + 1))
        ++deletions;
    EXPECT_EQ(deletions, 1u) << journal;
    EXPECT_EQ(e.num_feat, 2);
    EXPECT_EQ(e.num_suppressed, 0);
    EXPECT_EQ(e.feat_tags, ints({block, blend}));
    EXPECT_EQ(e.num_prim, 1);
    EXPECT_EQ(e.num_oper, 1);
    EXPECT_EQ(body_features(body), (std::vector<tag_t>{block, blend}));
    for (const tag_t f : {a, b, on_b}) EXPECT_NE(UF_OBJ_ask_status(f), UF_OBJ_ALIVE) << f;

    session->UndoToMark(mark, "before the read");
    EXPECT_EQ(body_features(body), (std::vector<tag_t>{block, a, blend, b, on_b}));
    EXPECT_EQ(suppressed(a), 1);
    EXPECT_EQ(suppressed(b), 1);
    EXPECT_EQ(suppressed(on_b), 0);
}

// Every feature suppressed: nothing left to count, and the table's row says zeros and "F".
TEST_F(Preprocess_Test, BodyWithEveryFeatureSuppressedEndsWithNoFeatures)
{
    const tag_t body = solid_block();
    add("BLOCK", body, {}, 1);
    add("BLEND", body, {}, 1);
    Feature_Process_Entry e = entry_of(body);
    EXPECT_EQ(RD_preprocess_features_UG(&e), 0);
    EXPECT_EQ(e.num_feat, 0);
    EXPECT_EQ(e.num_suppressed, 0);
    EXPECT_TRUE(e.feat_tags.empty());
    EXPECT_TRUE(body_features(body).empty());
    const std::string table = messages([&] { print_feature_summary({e}, FEATURE_SUMMARY_PRE); });
    std::string id = str(body);
    id.resize(std::max<size_t>(id.size(), 7), ' ');
    EXPECT_TRUE(
        has(table, "| " + id + " | 0        | 0     | 0     | 0     | 0         |   F    |\n"))
        << table;
}

} // namespace
