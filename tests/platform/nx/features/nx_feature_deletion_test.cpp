// Deleting features of a block less a cylinder: a feature goes with its dependants, the model is
// replayed without them (a deleted Boolean gives its tool back as a body of its own), the records
// stay, not alive, the saved part keeps the alive objects only; what is refused changes nothing.
// Undo marks bring deleted features, suppression and bodies back.
#include "tests/platform/nx/features/nx_boolean_fixture.h"

#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_modl.h"

#include <string>
#include <vector>

using namespace nx_boolean_test;

namespace {

class NxFeatureDeletion : public Nx_Test {};

const std::string whole_block = mm3(block_volume);
const std::string one_bore = mm3(block_volume - bore_volume);
const std::string cylinder = mm3(cylinder_volume);

// The alive features of the part as places in the made features ("f<i>").
std::string alive_features(tag_t part, const std::vector<tag_t>& made)
{
    std::string out;
    for (tag_t f = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f;) {
        size_t k = 0;
        while (k < made.size() && made[k] != f) ++k;
        out += (out.empty() ? "f" : " f") + std::to_string(k);
    }
    return out;
}

TEST_F(NxFeatureDeletion, FeaturesGoWithTheirDependantsAndTheModelIsReplayedWithoutThem)
{
    struct Case {
        const char* what;
        std::vector<int> suppressed_first; // suppressed before the deletion
        std::vector<int> deleted;
        std::string features; // alive afterwards
        std::string model;
    };
    const Case cases[] = {
        {"the Boolean: its tool is a body of its own again",
         {},
         {2},
         "f0 f1",
         "block " + whole_block + " [f0] | tool " + cylinder + " [f1]"},
        {"the cylinder takes its Boolean along",
         {},
         {1},
         "f0",
         "block " + whole_block + " [f0] | tool gone"},
        {"the block takes its Boolean; the cylinder, its own body, stays",
         {},
         {0},
         "f1",
         "block gone | tool " + cylinder + " [f1]"},
        {"a suppressed Boolean, as a reader deletes it",
         {2},
         {2},
         "f0 f1",
         "block " + whole_block + " [f0] | tool " + cylinder + " [f1]"},
        {"a feature listed twice",
         {},
         {2, 2},
         "f0 f1",
         "block " + whole_block + " [f0] | tool " + cylinder + " [f1]"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tag_t part = new_part("deleted" + std::to_string(n++) + ".prt");
        const Block_Less_Cylinders m = block_less_cylinders({50});
        std::vector<tag_t> held, gone;
        for (int i : c.suppressed_first) held.push_back(m.features[static_cast<size_t>(i)]);
        for (int i : c.deleted) gone.push_back(m.features[static_cast<size_t>(i)]);
        if (!held.empty()) {
            ASSERT_EQ(suppress(held, true), 0);
        }
        ASSERT_EQ(delete_features(gone), 0);
        EXPECT_EQ(alive_features(part, m.features), c.features);
        EXPECT_EQ(model_state(m), c.model);
        // The records stay, not alive; the history walk skips them.
        for (tag_t f : gone) EXPECT_EQ(UF_OBJ_ask_status(f), NX_OBJ_DELETED);
        tag_t next = NULL_TAG;
        if (c.features == "f0 f1") {
            EXPECT_EQ(UF_MODL_ask_next_feature(m.features[1], &next), 0);
            EXPECT_EQ(next, NULL_TAG);
        }
    }
}

// The later replays build on what is left; the saved part keeps the alive features only and
// reopens to the same bodies.
TEST_F(NxFeatureDeletion, TheRemainingModelReplaysAndIsSavedWithoutTheDeleted)
{
    tag_t part = new_part("kept.prt");
    const Block_Less_Cylinders m = block_less_cylinders({50});
    ASSERT_EQ(delete_features({m.features[2]}), 0);
    ASSERT_EQ(suppress({m.features[1]}, true), 0);
    EXPECT_EQ(model_state(m), "block " + whole_block + " [f0] | tool gone");
    ASSERT_EQ(suppress({m.features[1]}, false), 0);
    EXPECT_EQ(model_state(m), "block " + whole_block + " [f0] | tool " + cylinder + " [f1]");
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("kept.prt").c_str(), &part, &status), 0);
    std::vector<tag_t> features;
    for (tag_t f = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f;)
        features.push_back(f);
    ASSERT_EQ(features.size(), 2u);
    std::vector<double> volumes;
    for (tag_t b = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &b) == 0 && b;)
        volumes.push_back(body_volume_mm3(b));
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_NEAR(volumes[0], block_volume, 1e-3);
    EXPECT_NEAR(volumes[1], cylinder_volume, 1e-3);
}

// A reopened Boolean of plain bodies cannot be built again (their shapes before it are not kept):
// its record goes, the united body stays as it is.
TEST_F(NxFeatureDeletion, AReopenedBooleanOfPlainBodiesGoesAndLeavesTheBody)
{
    tag_t part = new_part("plain.prt");
    const tag_t target =
        nx_bodies_test::body_object(nx_bodies_test::kernel_block(0, 0, 0, 0.01, 0.01, 0.01));
    const tag_t tool =
        nx_bodies_test::body_object(nx_bodies_test::kernel_block(0.005, 0, 0, 0.01, 0.01, 0.01));
    ASSERT_EQ(UF_MODL_unite_bodies(target, tool), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("plain.prt").c_str(), &part, &status), 0);
    tag_t boolean = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &boolean), 0);
    const tag_t body = body_of(boolean);
    ASSERT_EQ(delete_features({boolean}), 0);
    EXPECT_EQ(UF_OBJ_ask_status(boolean), NX_OBJ_DELETED);
    EXPECT_EQ(alive_features(part, {}), "");
    EXPECT_NEAR(body_volume_mm3(body), 1500, 1e-6);
}

// A bad list, a dead or foreign item, or a replay that fails: the status, and nothing changes.
TEST_F(NxFeatureDeletion, WhatIsRefusedChangesNothing)
{
    const tag_t part = new_part("refused.prt");
    const Block_Less_Cylinders m = block_less_cylinders({50});
    const std::string before = model_state(m);
    EXPECT_EQ(UF_MODL_delete_feature(nullptr), NX_status_null_argument);
    struct Case {
        const char* what;
        std::vector<tag_t> items;
        const char* kernel_faults;
        int status;
    };
    const Case cases[] = {
        {"a body", {m.features[2], m.body}, nullptr, NX_status_wrong_type},
        {"a replay that fails",
         {m.features[2]},
         "PK_MARK_create_2=ifail:20@1",
         NX_status_kernel_failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kernel_faults != nullptr) {
            ASSERT_EQ(kernel_inject_faults(c.kernel_faults), 0);
        }
        EXPECT_EQ(delete_features(c.items), c.status);
        kernel_inject_faults("");
        EXPECT_EQ(alive_features(part, m.features), "f0 f1 f2");
        EXPECT_EQ(model_state(m), before);
    }
    // A list holding an item deleted since: refused, the rest kept.
    uf_list_p_t stale = list_of({m.features[1], m.features[2]});
    ASSERT_EQ(delete_features({m.features[2]}), 0);
    const std::string after = model_state(m);
    EXPECT_EQ(UF_MODL_delete_feature(stale), NX_status_bad_tag);
    UF_MODL_delete_list(&stale);
    EXPECT_EQ(alive_features(part, m.features), "f0 f1");
    EXPECT_EQ(model_state(m), after);
    // The journal line gives the list's length and how many features went.
    nx_journal_clear();
    EXPECT_EQ(delete_features({m.features[1]}), 0);
    EXPECT_NE(nx_journal_text().find("UF_MODL_delete_feature(count=1) -> deleted=1 status=0"),
              std::string::npos)
        << nx_journal_text();
}

// The expressions of the part, as "name=formula" texts in creation order.
std::string expressions_of(tag_t part)
{
    int count = 0;
    tag_t* exps = nullptr;
    if (UF_MODL_ask_exps_of_part(part, &count, &exps) != 0) return "?";
    std::string out;
    for (int i = 0; i < count; ++i) {
        char* text = nullptr;
        if (UF_MODL_ask_exp_tag_string(exps[i], &text) != 0) continue;
        out += (out.empty() ? "" : " ") + std::string(text);
        UF_free(text);
    }
    UF_free(exps);
    return out;
}

// What goes with a deleted feature: the expressions its texts made that nothing else uses, and
// the objects a feature as data made; a feature as data's body stays.
TEST_F(NxFeatureDeletion, AFeatureTakesWhatItAloneMadeAlong)
{
    const tag_t part = new_part("along.prt");
    double corner[3] = {0, 0, 0}, far_corner[3] = {50, 0, 0};
    char* lengths[3] = {const_cast<char*>("a=10"), const_cast<char*>("b=10"),
                        const_cast<char*>("10")};
    char* reused[3] = {const_cast<char*>("b"), const_cast<char*>("10"), const_cast<char*>("10")};
    tag_t first = NULL_TAG, second = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &first), 0);
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, far_corner, reused, &second), 0);
    ASSERT_EQ(expressions_of(part), "a=10 b=10");
    const tag_t made = point(1, 2, 3);
    Nx_Feature_Spec spec;
    spec.kind = "DATUM_PLANE";
    spec.objects = &made;
    spec.object_count = 1;
    spec.body = body_of(second);
    tag_t datum = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &datum), 0);

    ASSERT_EQ(delete_features({first}), 0);
    EXPECT_EQ(expressions_of(part), "b=10"); // b still sizes the second block
    EXPECT_EQ(UF_OBJ_ask_status(body_of(second)), UF_OBJ_ALIVE);
    ASSERT_EQ(delete_features({datum}), 0);
    EXPECT_EQ(UF_OBJ_ask_status(made), NX_OBJ_DELETED);
    EXPECT_NEAR(body_volume_mm3(body_of(second)), 1000, 1e-6);
}

// A list over two parts: both lose their Booleans, or, when the second part's replay fails,
// neither does.
TEST_F(NxFeatureDeletion, AListOverTwoPartsDeletesInBothOrNeither)
{
    const tag_t first_part = new_part("first.prt");
    const Block_Less_Cylinders first = block_less_cylinders({50});
    const tag_t second_part = new_part("second.prt");
    const Block_Less_Cylinders second = block_less_cylinders({50});
    const std::string made = "block " + one_bore + " [f0 f1 f2] | tool gone";
    // The first part's replay takes one mark (the Boolean's, doing nothing), the second's fails.
    ASSERT_EQ(kernel_inject_faults("PK_MARK_create_2=ifail:20@2"), 0);
    EXPECT_EQ(delete_features({first.features[2], second.features[2]}), NX_status_kernel_failed);
    kernel_inject_faults("");
    EXPECT_EQ(model_state(first), made);
    EXPECT_EQ(model_state(second), made);
    EXPECT_EQ(alive_features(first_part, first.features), "f0 f1 f2");
    EXPECT_EQ(alive_features(second_part, second.features), "f0 f1 f2");
    ASSERT_EQ(delete_features({first.features[2], second.features[2]}), 0);
    const std::string apart = "block " + whole_block + " [f0] | tool " + cylinder + " [f1]";
    EXPECT_EQ(model_state(first), apart);
    EXPECT_EQ(model_state(second), apart);
}

// Through the class interface, as the add-in's in-process read does: a mark, then deletion or
// suppression, then back to the mark: the features, their suppression, the bodies with their tags
// and volumes as before; the model replays as before afterwards.
TEST_F(NxFeatureDeletion, AnUndoMarkBringsBackDeletedAndSuppressedFeaturesAndBodies)
{
    struct Case {
        const char* what;
        bool suppress_instead;
        std::vector<int> features;
        std::string changed;
    };
    const Case cases[] = {
        {"the Boolean deleted",
         false,
         {2},
         "block " + whole_block + " [f0] | tool " + cylinder + " [f1]"},
        {"the block deleted", false, {0}, "block gone | tool " + cylinder + " [f1]"},
        {"the Boolean suppressed",
         true,
         {2},
         "block " + whole_block + " [f0 f2s] | tool " + cylinder + " [f1]"},
        {"everything suppressed", true, {0, 1, 2}, "block gone | tool gone"},
    };
    NXOpen::Session* session = NXOpen::Session::GetSession();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tag_t part = new_part("undone" + std::to_string(n++) + ".prt");
        const Block_Less_Cylinders m = block_less_cylinders({50});
        const std::string made = model_state(m);
        ASSERT_EQ(made, "block " + one_bore + " [f0 f1 f2] | tool gone");
        const auto mark = session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Start");
        std::vector<tag_t> listed;
        for (int i : c.features) listed.push_back(m.features[static_cast<size_t>(i)]);
        ASSERT_EQ(c.suppress_instead ? suppress(listed, true) : delete_features(listed), 0);
        EXPECT_EQ(model_state(m), c.changed);
        ASSERT_NO_THROW(session->UndoToMark(mark, "Start"));
        EXPECT_EQ(alive_features(part, m.features), "f0 f1 f2");
        EXPECT_EQ(model_state(m), made);
        // Replays after the undo start from the model as it was.
        ASSERT_EQ(suppress({m.features[2]}, true), 0);
        EXPECT_EQ(model_state(m),
                  "block " + whole_block + " [f0 f2s] | tool " + cylinder + " [f1]");
        ASSERT_EQ(suppress({m.features[2]}, false), 0);
        EXPECT_EQ(model_state(m), made);
        session->DeleteUndoMark(mark, "Start");
    }
}

// A reorder after the mark, then back: the history in its old order, and the replays that follow
// build in it.
TEST_F(NxFeatureDeletion, AnUndoMarkBringsBackTheHistoryOrder)
{
    new_part("order.prt");
    char ten[] = "10";
    char* sides[3] = {ten, ten, ten};
    double near_corner[3] = {0, 0, 0}, far_corner[3] = {100, 0, 0};
    tag_t first = NULL_TAG, second = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, near_corner, sides, &first), 0);
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, far_corner, sides, &second), 0);
    NXOpen::Session* session = NXOpen::Session::GetSession();
    const auto mark = session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Start");
    uf_list_p_t moved = list_of({first});
    ASSERT_EQ(UF_MODL_reorder_feature(second, moved, UF_MODL_REORDER_AFTER), 0);
    UF_MODL_delete_list(&moved);
    tag_t next = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_next_feature(second, &next), 0);
    ASSERT_EQ(next, first);
    ASSERT_NO_THROW(session->UndoToMark(mark, "Start"));
    ASSERT_EQ(UF_MODL_ask_next_feature(first, &next), 0);
    EXPECT_EQ(next, second);
    ASSERT_EQ(suppress({first}, true), 0);
    EXPECT_NE(UF_OBJ_ask_status(body_of(first)), UF_OBJ_ALIVE);
    EXPECT_NEAR(body_volume_mm3(body_of(second)), 1000, 1e-6);
    ASSERT_EQ(suppress({first}, false), 0);
    EXPECT_NEAR(body_volume_mm3(body_of(first)), 1000, 1e-6);
}

// The reader's pass over a body: a mark, the suppressed features deleted and the replay's
// suppressions, then the last visible mark undone: the part as the user left it.
TEST_F(NxFeatureDeletion, UndoingTheLastVisibleMarkRestoresTheUsersSuppression)
{
    const tag_t part = new_part("reader.prt");
    const Block_Less_Cylinders m = block_less_cylinders({25, 75});
    ASSERT_EQ(suppress({m.features[4]}, true), 0); // the user's
    const std::string users = model_state(m);
    NXOpen::Session* session = NXOpen::Session::GetSession();
    session->SetUndoMark(NXOpen::Session::MarkVisibilityInvisible, "hidden before");
    session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Start");
    session->SetUndoMark(NXOpen::Session::MarkVisibilityInvisible, "hidden after");
    ASSERT_EQ(delete_features({m.features[4]}), 0);
    ASSERT_EQ(suppress({m.features[0]}, true), 0);
    ASSERT_EQ(suppress({m.features[0], m.features[1]}, false), 0);
    ASSERT_EQ(suppress({m.features[2], m.features[3]}, false), 0);
    EXPECT_EQ(alive_features(part, m.features), "f0 f1 f2 f3");
    EXPECT_EQ(session->UndoLastNVisibleMarks(1), 1);
    EXPECT_EQ(alive_features(part, m.features), "f0 f1 f2 f3 f4");
    EXPECT_EQ(model_state(m), users);
    ASSERT_EQ(suppress({m.features[4]}, false), 0);
    EXPECT_EQ(model_state(m), "block " + mm3(block_volume - 2 * bore_volume) +
                                  " [f0 f1 f2 f3 f4] | tool gone | tool gone");
}

} // namespace
