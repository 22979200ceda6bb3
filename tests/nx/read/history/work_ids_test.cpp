// The boolean targets and work ids of one body's features: the final target, the body tags
// handed to the primitives, the targets of operations, the primitives booleaned when made, and an
// EXTRACT_BODY parent seen through to its first parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/features/feature_suppression.h"
#include "nx/read/history/reference_replay.h"
#include "nx/read/features/create_time_booleans.h"
#include "nx/read/history/work_ids.h"
#include "platform/nx/nx_session.h"
#include "runtime/messages.h"
#include "tests/nx/read/history/history_fixture.h"

using history_test::has;
using history_test::History_Test;

namespace {

// Supplies the type string when a case gives none. Classes without their own branch, such as
// FEAT_OPER, fall to "BLEND". The strings matter beyond looks: rec() builds the record name from
// them, and expected messages further down quote names like "META(3)" and "BLOCK(1)".
const char* default_type(int cls)
{
    switch (cls) {
    case FEAT_PRIM: return "BLOCK";
    case FEAT_BOOL: return "META";
    case FEAT_PRIMBOOL: return "EXTRUDE";
    default: return "BLEND";
    }
}

// A record as the completion leaves it, built by hand: no references, work id undecided, named
// "TYPE(tag)".
Feat_struc rec(int cls, tag_t tag, std::vector<tag_t> parents = {},
               std::vector<tag_t> children = {}, const char* type = nullptr)
{
    // work_id is not set here, so it keeps the default of Feat_struc; the expected lists below
    // show that default as -1 for records no call has touched.
    Feat_struc f;
    f.ftype_id = cls;
    f.ftype = type != nullptr ? type : default_type(cls);
    // Must follow the assignment of ftype, from which the name is built: class FEAT_BOOL with tag
    // 3 gives "META(3)".
    f.fname = f.ftype + "(" + std::to_string(tag) + ")";
    f.ug_tag = tag;
    f.parent_tags = std::move(parents);
    f.child_tags = std::move(children);
    // 0 stands for no reference. In the cases below a positive value is a body tag and a negative
    // one is minus the tag of a feature record, for example -11 for the extract body with tag 11.
    f.target_ref = 0;
    f.tool_ref = 0;
    return f;
}

// Takes the record by value, like the other small modifiers below, so calls can be nested around
// rec() inside a case table and a shared constant such as p1 stays as it was.
Feat_struc with_work_id(Feat_struc f, int work_id)
{
    f.work_id = work_id;
    return f;
}

// Gathers the ids in record order, so that one comparison shows both the record that changed and
// that its neighbours did not.
std::vector<int> work_ids(const std::vector<Feat_struc>& feat)
{
    std::vector<int> ids;
    for (const Feat_struc& f : feat) ids.push_back(f.work_id);
    return ids;
}

// The functions under test take the record count as int, hence the cast from size_t.
int size_of(const std::vector<Feat_struc>& feat)
{
    return static_cast<int>(feat.size());
}

// Shared base of the suites below. Its one concern is the mirror set registry, which is global and
// would otherwise carry entries from one test into the next.
class Work_Id_Test : public History_Test {
protected:
    void SetUp() override
    {
        // The base fixture goes first here and last in TearDown, so the registry is cleared while
        // the base environment is up in both places.
        History_Test::SetUp();
        clear_mirror_set_registry();
    }
    void TearDown() override
    {
        // Drops entries a test pushed itself, as the mirror set test does.
        clear_mirror_set_registry();
        History_Test::TearDown();
    }

    // The switch is global and nothing in this class turns it off again, so a test that also needs
    // quiet output has to capture that before calling it.
    static void debug_on() { nx_reader_environment.debug = true; }

    // Records of real features of the part (so that NX answers for them), at the completion's
    // references: none.
    static std::vector<Feat_struc> live_records(const std::vector<tag_t>& features,
                                                const std::vector<int>& classes)
    {
        // Features and classes are paired by position. The loop after it overwrites both
        // references with 0 whatever records() put there, so a test starts from no reference and
        // sets the ones it is about.
        std::vector<Feat_struc> feat = records(features, classes);
        for (Feat_struc& f : feat) f.target_ref = f.tool_ref = 0;
        return feat;
    }

    // A feature whose reference parents are the objects, each with its description.
    tag_t referencing(const char* kind, const std::vector<tag_t>& parents,
                      const std::vector<const char*>& descriptions)
    {
        // Parents and descriptions are paired by position: {body_b} with {"Target Body"} describes
        // body_b. The description is what later tells a target body from a tool body.
        return Reader_Filter_Test::feature(kind, NULL_TAG, parents, descriptions);
    }

    // A feature made from the features (its inputs): they are its parents.
    static tag_t made_from(const char* kind, const std::vector<tag_t>& inputs)
    {
        Nx_Feature_Spec spec;
        spec.kind = kind;
        // The spec borrows the vector's storage, so inputs has to outlive the nx_create_feature
        // call; it does, being the caller's argument.
        spec.inputs = inputs.data();
        spec.input_count = static_cast<int>(inputs.size());
        tag_t f = NULL_TAG;
        // A failure is recorded but does not stop the function: the caller then gets f as it
        // stands, NULL_TAG unless the call wrote to it.
        EXPECT_EQ(nx_create_feature(&spec, &f), 0);
        return f;
    }
};

// --- The final target.

struct Target_Case {
    const char* what;
    std::vector<Feat_struc> feat;
    // Third argument of get_target_id. With two free primitives and one FEAT_PRIMBOOL record, 1
    // gives target 0 while 0 gives -1; where no FEAT_PRIMBOOL record is there, passing 1 changes
    // nothing.
    int prim_ops;
    // Index into feat, not a tag; -1 when no single target is left.
    int target;
    // The ids expected after the call, which writes them into the records even when it finds no
    // target.
    std::vector<int> work_ids;
};

class Final_Target_Test : public Work_Id_Test {};

// A primitive that a boolean takes is no candidate, and one candidate has to remain. With block 1,
// cylinder 2 and a subtract whose parent is 2, only the block remains: the result is index 0 and
// all three work ids become 0. If the boolean has both as parents, none remains: the result is -1,
// the two primitives are at 0 and the boolean stays at -1.
TEST_F(Final_Target_Test, ThePrimitiveNoBooleanTakesIsTheTarget)
{
    const std::vector<Target_Case> cases = {
        {"a block alone", {rec(FEAT_PRIM, 1)}, 0, 0, {0}},
        {"a block and its blend: every work id 0",
         {rec(FEAT_PRIM, 1, {}, {2}), rec(FEAT_OPER, 2, {1})},
         0,
         0,
         {0, 0}},
        {"block, cylinder and the subtract under the cylinder",
         {rec(FEAT_PRIM, 1), rec(FEAT_PRIM, 2, {}, {3}), rec(FEAT_BOOL, 3, {2})},
         0,
         0,
         {0, 0, 0}},
        {"two primitives both parents of the one boolean",
         {rec(FEAT_PRIM, 1, {}, {3}), rec(FEAT_PRIM, 2, {}, {3}), rec(FEAT_BOOL, 3, {1, 2})},
         0,
         -1,
         {0, 0, -1}},
        {"the same with booleaned primitives asked for but none there",
         {rec(FEAT_PRIM, 1, {}, {3}), rec(FEAT_PRIM, 2, {}, {3}), rec(FEAT_BOOL, 3, {1, 2})},
         1,
         -1,
         {0, 0, -1}},
        {"two free primitives, a booleaned one brings the count to one",
         {rec(FEAT_PRIM, 1), rec(FEAT_PRIM, 2), rec(FEAT_PRIMBOOL, 3)},
         1,
         0,
         {-1, -1, 0}},
        {"the same without booleaned primitives asked for",
         {rec(FEAT_PRIM, 1), rec(FEAT_PRIM, 2), rec(FEAT_PRIMBOOL, 3)},
         0,
         -1,
         {-1, -1, -1}},
        {"no primitive at all", {rec(FEAT_BOOL, 1), rec(FEAT_OPER, 2)}, 1, -1, {-1, -1}},
    };
    // Each case is copied, not bound by const reference, because the call writes work ids into its
    // records.
    for (Target_Case c : cases) {
        EXPECT_EQ(get_target_id(c.feat.data(), size_of(c.feat), c.prim_ops), c.target) << c.what;
        EXPECT_EQ(work_ids(c.feat), c.work_ids) << c.what;
    }
    // A null array is refused although the count says 3; a count of 0 is refused although the
    // array holds a record.
    EXPECT_EQ(get_target_id(nullptr, 3, 0), -1);
    std::vector<Feat_struc> one = {rec(FEAT_PRIM, 1)};
    EXPECT_EQ(get_target_id(one.data(), 0, 0), -1) << "no records";
}

TEST_F(Final_Target_Test, AMirrorSetMemberIsNoCandidate)
{
    // First the same two records without a registry entry, to show that it is the entry that
    // changes the answer from -1 to 0.
    std::vector<Feat_struc> feat = {rec(FEAT_PRIM, 1), rec(FEAT_PRIM, 2)};
    EXPECT_EQ(get_target_id(feat.data(), 2, 0), -1) << "two free primitives";
    Mirror_Set_Entry set;
    set.set = 40;
    // Tag 1 is the original and tag 2 its mirror copy. Only the member is dropped from the
    // candidates, so record 0 is the single one left.
    set.mirrored = {1};
    set.members = {2};
    mirror_set_registry.push_back(set);
    // Rebuilt because the first call may have written work ids into the records.
    feat = {rec(FEAT_PRIM, 1), rec(FEAT_PRIM, 2)};
    debug_on();
    // Neither an index nor the failure value, so a call that did not run could not pass for a
    // result.
    int target = -2;
    const std::string text = messages([&] { target = get_target_id(feat.data(), 2, 0); });
    EXPECT_EQ(target, 0) << text;
    EXPECT_TRUE(has(text, "<FEAT> - possible target (1) - feat[0]\n")) << text;
    // The dropped record must not be mentioned as a candidate at all; checking the index alone
    // would not show that.
    EXPECT_FALSE(has(text, "feat[1]")) << text;
    EXPECT_TRUE(has(text, "<FEAT> - targets_found = 1\n")) << text;
}

// --- Work ids handed to earlier records.

struct Assign_Case {
    const char* what;
    std::vector<Feat_struc> feat;
    // Index of the record on whose behalf the body tag is handed out. Records before it are the
    // ones that can receive the tag.
    int current;
    int kind;
    // Index of the record that took the tag, -1 when none did.
    int result;
    std::vector<int> work_ids;
};

// Both lists hold feature tags, not indexes: {2} names the record with tag 2, which sits at index
// 1 in the cases below.
Feat_struc listing(Feat_struc f, std::vector<int> targets, std::vector<int> tools)
{
    f.target_ref_feats = std::move(targets);
    f.tool_ref_feats = std::move(tools);
    return f;
}

class Assign_Work_Id_Test : public Work_Id_Test {};

// The choice narrows in steps. A single earlier non-boolean record at work id 0 takes the tag
// outright. Otherwise the current record's list of the asked kind decides if it names one such
// record, and failing that a list of the same kind on an earlier record. In the fourth case the
// own list {1, 2} fits two records, the boolean at index 2 lists {1}, so tag 1 at index 0 gets
// 500.
TEST_F(Assign_Work_Id_Test, TheOneRecordLeftOrTheOneListedTakesTheBodyTag)
{
    constexpr int T = 500;
    // Work id 0 means the record still waits for a body tag. A value such as 77 or 5 in the cases
    // means it already has one, and -1 that nothing was decided for it.
    const Feat_struc p1 = with_work_id(rec(FEAT_PRIM, 1), 0);
    const Feat_struc p2 = with_work_id(rec(FEAT_PRIM, 2), 0);
    const std::vector<Assign_Case> cases = {
        {"the one earlier record at 0 that is no boolean",
         {with_work_id(rec(FEAT_PRIM, 1), 77), p2, with_work_id(rec(FEAT_BOOL, 3), 0),
          rec(FEAT_BOOL, 4)},
         3,
         WORK_ID_TOOL,
         1,
         {77, T, 0, -1}},
        {"the current tool list names one at 0",
         {p1, p2, listing(rec(FEAT_BOOL, 3), {}, {2})},
         2,
         WORK_ID_TOOL,
         1,
         {0, T, -1}},
        {"the target list for a target",
         {p1, p2, listing(rec(FEAT_BOOL, 3), {1}, {2})},
         2,
         WORK_ID_TARGET,
         0,
         {T, 0, -1}},
        {"an earlier boolean's list decides when the own one names two",
         {p1, p2, with_work_id(listing(rec(FEAT_BOOL, 3), {}, {1}), 5),
          listing(rec(FEAT_BOOL, 4), {}, {1, 2})},
         3,
         WORK_ID_TOOL,
         0,
         {T, 0, 5, -1}},
        {"an earlier list of the other kind does not",
         {p1, p2, with_work_id(listing(rec(FEAT_BOOL, 3), {1}, {}), 5),
          listing(rec(FEAT_BOOL, 4), {}, {1, 2})},
         3,
         WORK_ID_TOOL,
         -1,
         {0, 0, 5, -1}},
        {"a listed tag without record is passed over",
         {p1, p2, listing(rec(FEAT_BOOL, 3), {}, {999, 2})},
         2,
         WORK_ID_TOOL,
         1,
         {0, T, -1}},
        {"nothing decides", {p1, p2, rec(FEAT_BOOL, 3)}, 2, WORK_ID_TOOL, -1, {0, 0, -1}},
        {"a record after the current one is never a match",
         {with_work_id(rec(FEAT_PRIM, 1), 77), rec(FEAT_BOOL, 2), p2},
         1,
         WORK_ID_TOOL,
         -1,
         {77, -1, 0}},
    };
    for (Assign_Case c : cases) {
        // The result and the whole list of ids are compared, so a tag written to a second record,
        // or written although -1 is returned, would show.
        EXPECT_EQ(assign_work_id(T, c.feat.data(), c.current, c.kind), c.result) << c.what;
        EXPECT_EQ(work_ids(c.feat), c.work_ids) << c.what;
    }
}

TEST_F(Assign_Work_Id_Test, TracesAndRefusals)
{
    // Same layout as the case with a listed tag that has no record, so the trace has to show the
    // miss on 999 and then the match on tag 2 at index 1.
    std::vector<Feat_struc> feat = {with_work_id(rec(FEAT_PRIM, 1), 0),
                                    with_work_id(rec(FEAT_PRIM, 2), 0),
                                    listing(rec(FEAT_BOOL, 3), {}, {999, 2})};
    debug_on();
    const std::string text = messages([&] { assign_work_id(500, feat.data(), 2, WORK_ID_TOOL); });
    EXPECT_TRUE(has(text, "<FEAT> - processing ref_id (500), tool_target = 1, current feat = 2\n"))
        << text;
    EXPECT_TRUE(has(text, "<FEAT> -   (feat_name = META(3))\n")) << text;
    // Two waiting records, so the shortcut for a single one does not apply and the lists are read.
    EXPECT_TRUE(has(text, "<FEAT> -   num_work_ids_unset = 2\n")) << text;
    EXPECT_TRUE(has(text, "<FEAT> - num_refs = 2\n")) << text;
    EXPECT_TRUE(has(text, "Ref tags :    999 2\n")) << text;
    EXPECT_TRUE(has(text, "<FEAT> -   ERROR - CAN'T find feature having ug tag = 999\n")) << text;
    // Capitals mark a match from the current record's own list. The match found through an earlier
    // record is traced further down with the same words in small letters, so the two routes can be
    // told apart in a log.
    EXPECT_TRUE(has(text, "<FEAT> -   POSSIBLE work_id match at feat pos 1\n")) << text;
    EXPECT_TRUE(has(text, "<FEAT> -   SUCCESS ref_id (500) assigned to feature at pos 1\n"))
        << text;

    // The own list {1, 2} now fits both waiting records, which forces the search through the
    // earlier boolean, whose list {1} picks index 0.
    feat = {with_work_id(rec(FEAT_PRIM, 1), 0), with_work_id(rec(FEAT_PRIM, 2), 0),
            listing(rec(FEAT_BOOL, 3), {}, {1}), listing(rec(FEAT_BOOL, 4), {}, {1, 2})};
    const std::string earlier =
        messages([&] { assign_work_id(600, feat.data(), 3, WORK_ID_TOOL); });
    EXPECT_TRUE(has(earlier, "<FEAT> -   2 possible matches for ref_id (600)\n")) << earlier;
    EXPECT_TRUE(
        has(earlier, "<FEAT> -   Processing preceding feat elements for ref_id (600) match\n"))
        << earlier;
    EXPECT_TRUE(has(earlier, "<FEAT> -   possible work_id match at feat pos 0\n")) << earlier;
    EXPECT_TRUE(has(earlier, "<FEAT> -   success ref_id (600) assigned to feature at pos 0\n"))
        << earlier;

    // Three refusals that share the return value of "no match": an unknown kind, a null array and
    // a negative index.
    EXPECT_EQ(assign_work_id(500, feat.data(), 3, 3), -1) << "no such kind";
    EXPECT_EQ(assign_work_id(500, nullptr, 3, WORK_ID_TOOL), -1);
    EXPECT_EQ(assign_work_id(500, feat.data(), -1, WORK_ID_TOOL), -1);
}

struct Unset_Case {
    const char* what;
    std::vector<Feat_struc> feat;
    // The count of waiting primitives the caller passes in. The function reads it and writes it
    // back, so unset_out is checked on the same variable.
    int unset_in;
    std::vector<int> work_ids;
    int unset_out;
    // Whether the passed count disagreed with the records, which is reported as an error message
    // and not through the return value.
    bool mismatch;
};

Feat_struc tool_of(Feat_struc f, int tool)
{
    f.tool_ref = tool;
    return f;
}

// For each boolean, the first parent that is a primitive at 0 takes the boolean's tool body,
// provided no record carries that body yet. In the first case the parents are {9, 2, 1}: 9 has no
// record, tag 2 at index 1 gets 50, tag 1 stays at 0, and the count drops from 2 to 1. Operations
// at 0 neither receive a tag nor count as unset.
TEST_F(Assign_Work_Id_Test, UnsetPrimitivesTakeTheToolOfTheirBoolean)
{
    const Feat_struc p1 = with_work_id(rec(FEAT_PRIM, 1), 0);
    const Feat_struc p2 = with_work_id(rec(FEAT_PRIM, 2), 0);
    const std::vector<Unset_Case> cases = {
        {"the first listed parent in parent order",
         {p1, p2, tool_of(rec(FEAT_BOOL, 3, {9, 2, 1}), 50)},
         2,
         {0, 50, -1},
         1,
         false},
        {"a tool body some record carries is left",
         {with_work_id(rec(FEAT_PRIM, 1), 50), p2, tool_of(rec(FEAT_BOOL, 3, {2}), 50)},
         1,
         {50, 0, -1},
         1,
         false},
        {"the second boolean of one tool finds it carried",
         {p1, p2, tool_of(rec(FEAT_BOOL, 3, {1}), 50), tool_of(rec(FEAT_BOOL, 4, {2}), 50)},
         2,
         {50, 0, -1, -1},
         1,
         false},
        {"a parent that is an operation at 0 is not listed",
         {with_work_id(rec(FEAT_OPER, 1), 0), p2, tool_of(rec(FEAT_BOOL, 3, {1}), 50)},
         1,
         {0, 0, -1},
         1,
         false},
        {"a wrong count in is corrected",
         {p1, p2, tool_of(rec(FEAT_BOOL, 3, {1}), 50)},
         5,
         {50, 0, -1},
         1,
         true},
    };
    for (Unset_Case c : cases) {
        // A local copy, since the call writes the new count through the pointer. In the last case
        // 5 comes in, two primitives are really waiting, one is settled, and 1 goes out.
        int unset = c.unset_in;
        // The test does not turn the debug switch on, so the mismatch message is expected without
        // it.
        const std::string text = messages(
            [&] { EXPECT_EQ(process_unset_work_ids(c.feat.data(), size_of(c.feat), &unset), 0); });
        EXPECT_EQ(work_ids(c.feat), c.work_ids) << c.what;
        EXPECT_EQ(unset, c.unset_out) << c.what;
        EXPECT_EQ(has(text, "<FEAT> - Error - unset work id mismatch\n"), c.mismatch)
            << c.what << ": " << text;
    }
    std::vector<Feat_struc> feat = {p1};
    // Without a place for the count the call is refused; with null records it is refused too and
    // the count keeps its value.
    EXPECT_EQ(process_unset_work_ids(feat.data(), 1, nullptr), -1);
    int unset = 1;
    EXPECT_EQ(process_unset_work_ids(nullptr, 1, &unset), -1);
    EXPECT_EQ(unset, 1);
}

TEST_F(Assign_Work_Id_Test, LookupsByWorkIdAndTag)
{
    // Work id 7 and tag 5 each occur twice on purpose, so the lookups have to show that the first
    // record in order wins. The third record keeps the undecided -1.
    const std::vector<Feat_struc> feat = {with_work_id(rec(FEAT_PRIM, 5), 7),
                                          with_work_id(rec(FEAT_BOOL, 6), 7), rec(FEAT_OPER, 5)};
    EXPECT_EQ(find_feature_by_work_id(7, feat.data(), 3), 0) << "the first";
    EXPECT_EQ(find_feature_by_work_id(-1, feat.data(), 3), 2);
    // The match sits at index 2, outside a count of 2, which shows that the count bounds the
    // search and not the vector's real size.
    EXPECT_EQ(find_feature_by_work_id(-1, feat.data(), 2), -1) << "only the first count";
    EXPECT_EQ(find_feature_by_work_id(8, nullptr, 3), -1);
    EXPECT_EQ(get_ftype_id_of_tag(6, feat.data(), 3), FEAT_BOOL);
    EXPECT_EQ(get_ftype_id_of_tag(5, feat.data(), 3), FEAT_PRIM) << "the first of the tag";
    EXPECT_EQ(get_ftype_id_of_tag(99, feat.data(), 3), -1);
    std::string name = "kept";
    get_fname_of_tag(6, feat.data(), 3, &name);
    EXPECT_EQ(name, "META(6)");
    name = "kept";
    // No value is returned for a miss: the string keeps what it held, so a caller has to set it
    // beforehand to recognise one.
    get_fname_of_tag(99, feat.data(), 3, &name);
    EXPECT_EQ(name, "kept") << "unchanged when none";
}

// --- The extract body an operation acts on.

class Extract_Target_Test : public Work_Id_Test {
protected:
    // Tag 2 is copied by extracts 10 and 11, tags 1 and 3 by one extract each, and tag 5 by
    // extract 12, which has no record in the tests of this suite.
    void SetUp() override
    {
        Work_Id_Test::SetUp();
        nx_reader_state.extract_bodies = {extract(10, {1, 2}), extract(11, {2, 3}),
                                          extract(12, {5})};
    }
    static Extract_Body extract(tag_t tag, std::vector<tag_t> copied)
    {
        Extract_Body e;
        e.extract_tag = tag;
        e.extract_name = "EXTRACT_BODY(" + std::to_string(tag) + ")";
        // Has to come before copied is moved from; after the move its size could no longer be
        // relied on.
        e.num_feat = static_cast<int>(copied.size());
        e.feat_tags = std::move(copied);
        return e;
    }
};

// Parents are tried in order until one is found in an extract's copied tags, and later parents are
// then not looked at. With parents {5, 1}, tag 5 leads to extract 12, which has no record, so the
// result is 0 even though tag 1 is copied by extract 10, which does have one.
TEST_F(Extract_Target_Test, TheFirstCopiedParentDecidesAndTheLastHolderGivesTheExtract)
{
    struct Case {
        const char* what;
        std::vector<tag_t> parents;
        int result;
        // Minus the tag of the extract found, or 0 when the call leaves the reference unset.
        int target_ref;
    };
    const std::vector<Case> cases = {
        {"held by two: the last holder", {2}, 1, -11},
        {"held by one", {1}, 1, -10},
        {"a parent no extract copies is passed over", {7, 3}, 1, -11},
        {"no parent copied", {4}, 0, 0},
        {"the first copied parent decides, its extract not read", {5, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        // Fresh records for each case, because the call stores the target in the operation.
        std::vector<Feat_struc> feat = {rec(FEAT_PRIM, 10, {}, {}, "EXTRACT_BODY"),
                                        rec(FEAT_PRIM, 11, {}, {}, "EXTRACT_BODY"),
                                        rec(FEAT_OPER, 20, c.parents)};
        EXPECT_EQ(locate_extract_body_target(feat.data(), 2), c.result) << c.what;
        EXPECT_EQ(feat[2].target_ref, c.target_ref) << c.what;
    }
    // Only records before the operation count: extract 10 copies parent 1 here as well, but its
    // record comes second.
    std::vector<Feat_struc> later = {rec(FEAT_OPER, 20, {1}),
                                     rec(FEAT_PRIM, 10, {}, {}, "EXTRACT_BODY")};
    EXPECT_EQ(locate_extract_body_target(later.data(), 0), 0) << "the extract comes later";
    EXPECT_EQ(later[0].target_ref, 0);
    // A null array gives 0, "not found", unlike the -1 that most functions in these tests return
    // for it.
    EXPECT_EQ(locate_extract_body_target(nullptr, 0), 0);
}

TEST_F(Extract_Target_Test, TheListIsPrintedWithTheCodeDebugSwitch)
{
    std::vector<Feat_struc> feat = {rec(FEAT_PRIM, 10), rec(FEAT_OPER, 20, {1})};
    // Taken before the switch is set. The listing hangs on code_debug, a separate switch from the
    // one debug_on() sets.
    const std::string quiet = messages([&] { locate_extract_body_target(feat.data(), 1); });
    EXPECT_FALSE(has(quiet, "EXTRACT_BODY info")) << quiet;
    nx_reader_environment.code_debug = true;
    const std::string text = messages([&] { locate_extract_body_target(feat.data(), 1); });
    EXPECT_TRUE(has(text, "<FEAT> - Total EXTRACT_BODY info :\n")) << text;
}

// --- Primitives booleaned when they were made.

struct Primbool_Case {
    const char* what;
    std::vector<Feat_struc> feat;
    // Index of the record being judged; the others are its surroundings.
    int idx;
    // The class expected afterwards. The call rewrites it in the record, from FEAT_PRIM to
    // FEAT_PRIMBOOL, when it takes the primitive as booleaned at creation.
    int ftype_id;
    int prim_ops;     // from 0
    const char* says; // "" nothing with "assumed"
};

Feat_struc target_of(Feat_struc f, int target)
{
    f.target_ref = target;
    return f;
}

// Replaces the name rec() built but leaves the type alone. The first instances below still have
// type BLOCK, so it is the name "INSTANCE[0](2)/BLOCK(1)" that marks them.
Feat_struc named(Feat_struc f, const char* name, int ug_boolean = FEAT_BOOLEAN_UNASKED)
{
    f.fname = name;
    f.ug_boolean = ug_boolean;
    return f;
}

class Booleaned_At_Creation_Test : public Work_Id_Test {};

// A primitive with target_ref > 0 or with parents becomes FEAT_PRIMBOOL unless a boolean later in
// the records uses it. A later boolean does not count if it is also a child of the primitive's own
// parent or was used by an earlier primitive, but one without parents does count. So tag 2 with
// target 77 and boolean 3 turns into FEAT_PRIMBOOL when 3 lists parents {1, 2} and tag 1 has it as
// child, and stays FEAT_PRIM when 3 lists none.
TEST_F(Booleaned_At_Creation_Test, APrimitiveIsBooleanedWhenMadeUnlessALaterBooleanUsesIt)
{
    const std::vector<Primbool_Case> cases = {
        {"a unite extrude (target_ref > 0)",
         {target_of(rec(FEAT_PRIM, 1, {}, {}, "EXTRUDE"), 77)},
         0,
         FEAT_PRIMBOOL,
         1,
         "<FEAT> - feat 0 'EXTRUDE(1)' assumed booleaned at create time (target_ref > 0)\n"},
        {"a later boolean uses it",
         {target_of(rec(FEAT_PRIM, 1, {}, {2}, "EXTRUDE"), 77), rec(FEAT_BOOL, 2, {1})},
         0,
         FEAT_PRIM,
         0,
         "<FEAT> - feat 0 'EXTRUDE(1)' has child META (feat 1) - assumed NOT booleaned at create "
         "time\n"},
        {"a boolean of its primitive parent is ignored",
         {rec(FEAT_PRIM, 1, {}, {2, 3}), rec(FEAT_PRIM, 2, {1}, {3}), rec(FEAT_BOOL, 3, {1, 2})},
         1,
         FEAT_PRIMBOOL,
         1,
         "<FEAT> - feat 1 'BLOCK(2)' assumed booleaned at create time (num_parents > 0)\n"},
        {"a boolean already used by an earlier primitive is ignored",
         {rec(FEAT_PRIM, 1, {}, {3}), target_of(rec(FEAT_PRIM, 2, {}, {3}), 77),
          rec(FEAT_BOOL, 3, {1, 2})},
         1,
         FEAT_PRIMBOOL,
         1,
         "(target_ref > 0)"},
        {"a boolean without parents under an earlier primitive: booleaned later",
         {rec(FEAT_PRIM, 1, {}, {3}), target_of(rec(FEAT_PRIM, 2, {}, {3}), 77), rec(FEAT_BOOL, 3)},
         1,
         FEAT_PRIM,
         0,
         "has child META (feat 2) - assumed NOT booleaned"},
        {"a boolean without parents under no earlier primitive: booleaned later",
         {rec(FEAT_PRIM, 1), target_of(rec(FEAT_PRIM, 2, {}, {3}), 77), rec(FEAT_BOOL, 3)},
         1,
         FEAT_PRIM,
         0,
         "has child META (feat 2) - assumed NOT booleaned"},
        {"a boolean child before the primitive is not looked at",
         {rec(FEAT_BOOL, 3, {2}), target_of(rec(FEAT_PRIM, 2, {}, {3}), 77)},
         1,
         FEAT_PRIMBOOL,
         1,
         "(target_ref > 0)"},
        {"an OFFSET is left alone",
         {target_of(rec(FEAT_PRIM, 1, {9}, {}, "OFFSET"), 77)},
         0,
         FEAT_PRIM,
         0,
         ""},
        {"a SEW is left alone",
         {target_of(rec(FEAT_PRIM, 1, {9}, {}, "SEW"), 77)},
         0,
         FEAT_PRIM,
         0,
         ""},
        {"no target, no parents",
         {rec(FEAT_PRIM, 1)},
         0,
         FEAT_PRIM,
         0,
         "<FEAT> - feat 0 'BLOCK(1)' - assumed NOT booleaned at create time\n"},
        {"a first instance whose ARRAY child is booleaned and has parents",
         {named(rec(FEAT_PRIM, 1, {}, {3}), "INSTANCE[0](2)/BLOCK(1)"),
          named(rec(FEAT_OPER, 3, {9}), "ARRAY(3)", NX_FEATURE_BOOLEAN_UNITE)},
         0,
         FEAT_PRIMBOOL,
         1,
         "<FEAT> - INSTANCE feat 0 'INSTANCE[0](2)/BLOCK(1)' assumed booleaned at create time "
         "(num_parents > 0)\n"},
        {"a first instance whose ARRAY child is not booleaned says nothing",
         {named(rec(FEAT_PRIM, 1, {}, {3}), "INSTANCE[0](2)/BLOCK(1)"),
          named(rec(FEAT_OPER, 3, {9}), "ARRAY(3)", NX_FEATURE_BOOLEAN_NONE)},
         0,
         FEAT_PRIM,
         0,
         ""},
        {"a first instance whose booleaned ARRAY child has no parents says nothing",
         {named(rec(FEAT_PRIM, 1, {}, {3}), "INSTANCE[0](2)/BLOCK(1)"),
          named(rec(FEAT_OPER, 3), "ARRAY(3)", NX_FEATURE_BOOLEAN_UNITE)},
         0,
         FEAT_PRIM,
         0,
         ""},
    };
    debug_on();
    for (Primbool_Case c : cases) {
        // Starts at 0 for every case, so the expected 0 or 1 is what this one call added to the
        // counter.
        int prim_ops = 0;
        const std::string text = messages([&] {
            EXPECT_EQ(
                check_booleaned_at_create_time(c.feat.data(), c.idx, size_of(c.feat), &prim_ops),
                0);
        });
        EXPECT_EQ(c.feat[c.idx].ftype_id, c.ftype_id) << c.what;
        EXPECT_EQ(prim_ops, c.prim_ops) << c.what;
        // The messages of a decision contain the word "assumed", so its absence shows that the
        // primitive was passed over in silence, as for OFFSET, SEW and the unbooleaned first
        // instances.
        if (c.says[0] != '\0')
            EXPECT_TRUE(has(text, c.says)) << c.what << ": " << text;
        else
            EXPECT_FALSE(has(text, "assumed")) << c.what << ": " << text;
    }
}

TEST_F(Booleaned_At_Creation_Test, IgnoredBooleansAreTracedAndBadArgumentsRefused)
{
    // Boolean 3 is a child of primitive 1, which is itself the parent of the judged primitive 2:
    // the first of the two reasons to ignore a boolean.
    std::vector<Feat_struc> feat = {rec(FEAT_PRIM, 1, {}, {2, 3}), rec(FEAT_PRIM, 2, {1}, {3}),
                                    rec(FEAT_BOOL, 3, {1, 2})};
    int prim_ops = 0;
    debug_on();
    std::string text =
        messages([&] { check_booleaned_at_create_time(feat.data(), 1, 3, &prim_ops); });
    EXPECT_TRUE(has(text, "<FEAT> - Boolean child tag 3 is also a child of a parent - ignored\n"))
        << text;
    // Primitive 2 now has no parent, so the same boolean is ignored for the second reason, its use
    // by the earlier primitive 1. The records are rebuilt because the call before can have changed
    // the class of record 1.
    feat = {rec(FEAT_PRIM, 1, {}, {3}), rec(FEAT_PRIM, 2, {}, {3}), rec(FEAT_BOOL, 3, {1, 2})};
    text = messages([&] { check_booleaned_at_create_time(feat.data(), 1, 3, &prim_ops); });
    EXPECT_TRUE(has(text, "<FEAT> - 'BLOCK(2)' - Boolean child tag 3 (META(3)) has already been "
                          "used by 'BLOCK(1)' - ignored\n"))
        << text;

    // Three records allow the indexes 0 to 2, so 3 is the first one refused.
    EXPECT_EQ(check_booleaned_at_create_time(feat.data(), 3, 3, &prim_ops), -1) << "past the end";
    EXPECT_EQ(check_booleaned_at_create_time(feat.data(), -1, 3, &prim_ops), -1);
    EXPECT_EQ(check_booleaned_at_create_time(feat.data(), 0, 3, nullptr), -1);
    EXPECT_EQ(check_booleaned_at_create_time(nullptr, 0, 3, &prim_ops), -1);
    // None of the refused calls changed the class of the record that two of them pointed at.
    EXPECT_EQ(feat[0].ftype_id, FEAT_PRIM);
}

// The note of a boolean without parents goes straight into the progress file: escaped there in
// XML mode, as the debug channel escapes its elements.
TEST_F(Booleaned_At_Creation_Test, TheRawProgressNoteIsEscapedInAnXmlProgressFile)
{
    // Hides the fixture's function of the same name within the test and returns a new set each
    // time, so no run sees changes from the one before. The name "A<&B(1)" carries two characters
    // that XML text cannot hold as they are.
    const auto records = [] {
        return std::vector<Feat_struc>{named(rec(FEAT_PRIM, 1, {}, {3}), "A<&B(1)"),
                                       target_of(rec(FEAT_PRIM, 2, {}, {3}), 77),
                                       rec(FEAT_BOOL, 3)};
    };
    const char* note =
        "<FEAT> - 'BLOCK(2)' - Boolean child tag 3 (META(3)) has already been used by 'A<&B(1)' - "
        "ignored\n";
    int prim_ops = 0;
    std::vector<Feat_struc> feat = records();
    // Has to run before debug_on(), as the switch stays on for the rest of the test.
    const std::string quiet =
        messages([&] { check_booleaned_at_create_time(feat.data(), 1, 3, &prim_ops); });
    EXPECT_FALSE(has(quiet, "has already been used")) << "the debug switch is off: " << quiet;
    debug_on();
    feat = records();
    const std::string plain =
        messages([&] { check_booleaned_at_create_time(feat.data(), 1, 3, &prim_ops); });
    EXPECT_TRUE(has(plain, note)) << plain;
    feat = records();
    progress_log.xml_mode = 1;
    const std::string xml =
        messages([&] { check_booleaned_at_create_time(feat.data(), 1, 3, &prim_ops); });
    // The mode is global state, so it is set back right after the capture and before the checks.
    progress_log.xml_mode = 0;
    EXPECT_TRUE(has(xml, "&lt;FEAT&gt; - &apos;BLOCK(2)&apos; - Boolean child tag 3 (META(3)) has "
                         "already been used by &apos;A&lt;&amp;B(1)&apos; - ignored\n"))
        << xml;
    // Rules out that the raw form was written in addition to the escaped one.
    EXPECT_FALSE(has(xml, "A<&B")) << xml;
    // Three calls share the counter and none raised it: a boolean without parents keeps the
    // primitive from being taken as booleaned at creation.
    EXPECT_EQ(prim_ops, 0);
}

// --- The references settled over a body's records.

class Process_References_Test : public Work_Id_Test {};

// The final target's work id is the body's own tag unless an alternative is given; -1 cast to
// tag_t stands for none. With 4711 as alternative the record gets 4711 and the body tag is not
// used.
TEST_F(Process_References_Test, ABlockAloneTakesTheBodyTagOrTheAlternative)
{
    const tag_t block = block_feature(0, 0, 0, "100", "50", "20");
    const tag_t body = body_of(block);
    struct Case {
        tag_t alternative;
        int work_id;
    };
    for (const Case& c : {Case{static_cast<tag_t>(-1), static_cast<int>(body)}, Case{4711, 4711}}) {
        // Built anew for each case, so the second one does not start with the work id the first
        // one stored.
        std::vector<Feat_struc> feat = live_records({block}, {FEAT_PRIM});
        EXPECT_EQ(process_references(body, c.alternative, feat.data(), 1, 0), 0);
        EXPECT_EQ(feat[0].work_id, c.work_id);
    }
    // The code debug switch dumps the records after the body lists.
    nx_reader_environment.code_debug = true;
    std::vector<Feat_struc> feat = live_records({block}, {FEAT_PRIM});
    const std::string text =
        messages([&] { process_references(body, static_cast<tag_t>(-1), feat.data(), 1, 0); });
    EXPECT_TRUE(has(text, "<FEAT> - feat struc after get_reference_body_lists\n")) << text;
}

TEST_F(Process_References_Test, NoFinalTargetIsOneAndAnErrorWhateverTheDebugSwitch)
{
    // Both primitives are parents of the only boolean, so get_target_id has no candidate left and
    // the whole call ends there.
    std::vector<Feat_struc> feat = {rec(FEAT_PRIM, 1, {}, {3}), rec(FEAT_PRIM, 2, {}, {3}),
                                    rec(FEAT_BOOL, 3, {1, 2})};
    int result = -1;
    const std::string text =
        messages([&] { result = process_references(90, -1, feat.data(), 3, 0); });
    // The failure is a positive 1, distinct from the -1 the helpers return.
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(has(text, "<FEAT> - Error from get_target_id\n")) << text;
    // A line the debug switch brings, as the next test shows; it is off here, yet the error above
    // still has to be printed.
    EXPECT_FALSE(has(text, "target id =")) << text;
    // Null records with a count of 0 end the same way, because they have no final target either.
    EXPECT_EQ(process_references(90, -1, nullptr, 0, 0), 1);
}

// The block is the free primitive and gets body 9001. The cylinder is used by the boolean and
// waits at 0, the only one to do so, so it takes the boolean's tool body 9002. The boolean itself
// stays at 0.
TEST_F(Process_References_Test, TheCylinderTakesTheToolBodyNoRecordCarries)
{
    const tag_t a = feature("BLOCK"), b = feature("CYLINDER"), s = feature("META");
    std::vector<Feat_struc> feat = live_records({a, b, s}, {FEAT_PRIM, FEAT_PRIM, FEAT_BOOL});
    // Made-up numbers: the expected work ids are these same values, so the test needs no real
    // bodies for them.
    constexpr int block_body = 9001, tool_body = 9002;
    // The relation is entered on both sides, as child of the cylinder and as parent of the
    // boolean, because live_records() is given no relatives.
    feat[1].child_tags = {s};
    feat[2].parent_tags = {b};
    feat[2].target_ref = block_body;
    feat[2].tool_ref = tool_body;
    debug_on();
    int result = -1;
    const std::string text =
        messages([&] { result = process_references(block_body, -1, feat.data(), 3, 0); });
    EXPECT_EQ(result, 0) << text;
    EXPECT_EQ(work_ids(feat), (std::vector<int>{block_body, tool_body, 0})) << text;
    EXPECT_TRUE(has(text, "<FEAT> - target id = 0\n")) << text;
    EXPECT_TRUE(has(text, "<FEAT> - feat[0].work_id set to 9001\n")) << text;
    EXPECT_TRUE(has(text, "<FEAT> - num_work_ids to assign = 1\n")) << text;
    EXPECT_TRUE(has(text, "<FEAT> - No of unprocessed features = 0, features read = 3\n")) << text;
    EXPECT_TRUE(has(text, "<FEAT> - final cum_work_ids_unset = 0\n")) << text;
    EXPECT_TRUE(has(text, "<FEAT> - num_prims_with_no_work_id = 0\n")) << text;
}

// An operation's target body reference gives the primitive it was made on that body's tag; a
// pass that placed one while others are unset starts again, and the tool list settles the rest.
TEST_F(Process_References_Test, AnOperationsTargetBodyNamesItsPrimitiveAndThePassStartsAgain)
{
    const tag_t body_a = solid_block(0), body_b = solid_block(0.1), body_c = solid_block(0.2);
    const tag_t a = feature("BLOCK"), b = feature("CYLINDER"), c = feature("CONE");
    // The description "Target Body" makes body_b the target of the blend, and through the blend's
    // parent it becomes the work id of the cylinder.
    const tag_t op = referencing("BLEND", {body_b}, {"Target Body"});
    const tag_t s = feature("META");
    std::vector<Feat_struc> feat =
        live_records({a, b, c, op, s}, {FEAT_PRIM, FEAT_PRIM, FEAT_PRIM, FEAT_OPER, FEAT_BOOL});
    // The cylinder and the cone both have the boolean as child, so two primitives wait and the
    // block is left as the free one. With two waiting, no tag can be placed by elimination at
    // first.
    feat[1].child_tags = {op, s};
    feat[2].child_tags = {s};
    feat[3].parent_tags = {b};
    feat[4].parent_tags = {b, c};
    feat[4].target_ref = static_cast<int>(body_a);
    feat[4].tool_ref = static_cast<int>(body_c);
    // Names the cone by its feature tag, so that tool body body_c goes to index 2.
    feat[4].tool_ref_feats = {static_cast<int>(c)};
    debug_on();
    int result = -1;
    const std::string text =
        messages([&] { result = process_references(body_a, -1, feat.data(), 5, 0); });
    EXPECT_EQ(result, 0) << text;
    EXPECT_EQ(feat[1].work_id, static_cast<int>(body_b)) << text;
    EXPECT_EQ(feat[2].work_id, static_cast<int>(body_c)) << text;
    // A positive tag: the operation acts on a body, not on a feature record.
    EXPECT_EQ(feat[3].target_ref, static_cast<int>(body_b));
    EXPECT_TRUE(
        has(text, "<FEAT> - parent_names 0 (" + std::to_string(body_b) + ") = Target Body\n"))
        << text;
    // Comes from the block, which is given no child tags here.
    EXPECT_TRUE(has(text, "<FEAT> -  ???????? - num_childs = 0 for feat 0\n")) << text;
    const std::string restart = "<FEAT> - reprocessing work_id at i = 3\n";
    // Stops the test if the line is missing. Otherwise find() would give npos, and adding the
    // length would wrap round to a small, meaningless start for the search below.
    ASSERT_TRUE(has(text, restart)) << text;
    EXPECT_FALSE(has(text.substr(text.find(restart) + restart.size()), restart))
        << "once only: " << text;
}

// What an operation acts on, from its references, its parents, the extract bodies or its instance.
enum class Expected_Target { none, parent, extract, body };

// The sources give way to one another: a "Target Body" reference wins over the parent; without
// one, an earlier parent record is taken, then an extract body that copies the parent, then the
// tool reference of an instance set. Finding nothing prints an error, but process_references still
// returns 0.
TEST_F(Process_References_Test, AnOperationFindsItsTarget)
{
    struct Case {
        const char* what;
        const char* type;
        const char* reference; // the description of its one reference parent, null for none
        int extract_solids;
        bool extract_copies; // the extract body copies the parent
        // Used by the instance set cases: a CIRCULAR_ISET with 66 here is reported as a success
        // while its target_ref stays 0, and a LINEAR_ISET with 0 is reported as an error.
        int tool_ref;
        // When false the parent's record is removed, so its tag has to be looked for among the
        // extract bodies.
        bool parent_is_record;
        Expected_Target target;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"an earlier parent", "BLEND", nullptr, 0, true, 0, true, Expected_Target::parent,
         "<FEAT> -   No of parent tags for OPER "},
        {"a tool body reference is passed over", "BLEND", "Tool Body", 0, true, 0, true,
         Expected_Target::parent, "<FEAT> - parent_names 0 ("},
        {"a target body no primitive was made on", "BLEND", "Target Body", 0, true, 0, true,
         Expected_Target::body, "<FEAT> - parent_names 0 ("},
        {"a parent an extract copies", "BLEND", nullptr, 1, true, 0, false,
         Expected_Target::extract, "<FEAT> - Success - locating EXTRACT_BODY target\n"},
        {"extract bodies, none copying the parent", "BLEND", nullptr, 1, false, 0, false,
         Expected_Target::none, "<FEAT> - Error locating EXTRACT_BODY target\n"},
        {"no extract bodies in the part", "BLEND", nullptr, 0, true, 0, false,
         Expected_Target::none, "<FEAT> - Error locating target\n"},
        {"an instance set with its instance", "CIRCULAR_ISET", nullptr, 0, true, 66, false,
         Expected_Target::none, "<FEAT> - Success - locating CIRCULAR_ISET target\n"},
        {"an instance set without", "LINEAR_ISET", nullptr, 0, true, 0, false,
         Expected_Target::none, "<FEAT> - Error locating target\n"},
    };
    for (const Case& c : cases) {
        const tag_t copied = feature("BLOCK");
        const tag_t e = feature("EXTRACT_BODY");
        const tag_t body = solid_block();
        const tag_t op =
            c.reference != nullptr ? referencing(c.type, {body}, {c.reference}) : feature(c.type);
        // The copied block is FEAT_NOPROCESS, so it is no candidate for the final target. The
        // extract body remains as the one free primitive, and the call gets past get_target_id in
        // every case.
        std::vector<Feat_struc> feat =
            live_records({copied, e, op}, {FEAT_NOPROCESS, FEAT_PRIM, FEAT_OPER});
        // Has to come before the reference to the last record is taken, because erasing the first
        // element shifts the others and invalidates references to them.
        if (!c.parent_is_record) feat.erase(feat.begin());
        Feat_struc& oper = feat.back();
        oper.parent_tags = {copied};
        oper.tool_ref = c.tool_ref;
        nx_reader_state.num_extract_body_solids = c.extract_solids;
        Extract_Body extract;
        extract.extract_tag = e;
        // 4242 is a tag that is not the parent's, for the case in which an extract body exists but
        // does not copy the parent.
        extract.feat_tags = {c.extract_copies ? copied : static_cast<tag_t>(4242)};
        nx_reader_state.extract_bodies = {extract};
        debug_on();
        int result = -1;
        const std::string text =
            messages([&] { result = process_references(99, -1, feat.data(), size_of(feat), 0); });
        EXPECT_EQ(result, 0) << c.what << ": " << text;
        // Indexed by Expected_Target, so the order has to match the enum: none, parent, extract,
        // body. Features are stored as negative tags, a body as a positive one.
        const int expected[] = {0, -static_cast<int>(copied), -static_cast<int>(e),
                                static_cast<int>(body)};
        EXPECT_EQ(oper.target_ref, expected[static_cast<int>(c.target)]) << c.what << ": " << text;
        EXPECT_TRUE(has(text, c.says)) << c.what << ": " << text;
    }
}

// A primitive booleaned when made hands its target body on; a tool body too, warned, unless it
// is a first instance's.
TEST_F(Process_References_Test, ABooleanedPrimitiveHandsOnItsBodies)
{
    // Two runs that differ in the name of the extrude, the second marking it as a first instance.
    for (const char* name : {"EXTRUDE(3)", "INSTANCE[0](3)/EXTRUDE(2)"}) {
        const tag_t a = feature("BLOCK"), b = feature("CYLINDER"), x = feature("EXTRUDE", name);
        const tag_t s = feature("META");
        std::vector<Feat_struc> feat =
            live_records({a, b, x, s}, {FEAT_PRIM, FEAT_PRIM, FEAT_PRIMBOOL, FEAT_BOOL});
        feat[1].child_tags = {s};
        feat[3].parent_tags = {b};
        // The cylinder at index 1 waits for a body and comes before the extrude, so it is the one
        // to receive 77.
        feat[2].target_ref = 77;
        feat[2].tool_ref = 55;
        debug_on();
        int result = -1;
        // The last argument is 1 for the one FEAT_PRIMBOOL record, where the other tests pass 0.
        const std::string text =
            messages([&] { result = process_references(99, -1, feat.data(), 4, 1); });
        EXPECT_EQ(result, 0) << text;
        EXPECT_EQ(feat[1].work_id, 77) << name << ": " << text;
        // Stands for "first instance": of the two names, the one that begins with I.
        const bool instance = name[0] == 'I';
        EXPECT_EQ(has(text, "<FEAT> - WARNING - tool_ref > 0 for FEAT_PRIMBOOL\n"), !instance)
            << name << ": " << text;
        // For an instance the tool body 55 is not merely left unwarned, it is not handed out at
        // all.
        EXPECT_EQ(has(text, "<FEAT> - processing ref_id (55)"), !instance) << name << ": " << text;
    }
}

TEST_F(Process_References_Test, AFailedReferenceQueryIsTheResultUnlessUnsetWorkIdsAreSettled)
{
    const tag_t a = feature("BLOCK"), b = feature("CYLINDER"), op = feature("BLEND");
    const tag_t s = feature("META");
    // Asserted because both halves of the test rest on the query failing; 947005 is the code
    // expected back below.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_references_of_features=ifail:947005@1+"), 0);
    std::vector<Feat_struc> feat = live_records({a, op}, {FEAT_PRIM, FEAT_OPER});
    int result = -1;
    std::string text = messages([&] { result = process_references(99, -1, feat.data(), 2, 0); });
    EXPECT_EQ(result, 947005) << text;
    // Printed although the debug switch is still off at this point.
    EXPECT_TRUE(has(text, "ERROR : UF_MODL_ask_references_of_features")) << text;

    // The cylinder is left without work id by the pass (it and the operation both at 0, no body
    // lists) and settled at the end.
    feat = live_records({a, b, op, s}, {FEAT_PRIM, FEAT_PRIM, FEAT_OPER, FEAT_BOOL});
    feat[1].child_tags = {s};
    feat[3].parent_tags = {b};
    // 99 is the body's own tag, already carried by the block. That leaves tool body 98, which no
    // record carries, for the cylinder when process_unset_work_ids runs.
    feat[3].target_ref = 99;
    feat[3].tool_ref = 98;
    debug_on();
    text = messages([&] { result = process_references(99, -1, feat.data(), 4, 0); });
    // The query failed again, but settling the last primitive replaces its code, so the result is
    // 0 and not 947005.
    EXPECT_EQ(result, 0) << text;
    EXPECT_EQ(feat[1].work_id, 98) << text;
    EXPECT_TRUE(has(text, "<FEAT> - num_prims_with_no_work_id = 1\n")) << text;
    EXPECT_TRUE(has(text, "<FEAT> - work_id at pos '1' set to 98\n")) << text;
    EXPECT_TRUE(
        has(text, "<FEAT> - num_prims_with_no_work_id (after process_unset_work_ids) = 0\n"))
        << text;
}

// Through the history replay: the body list of the subtract's tool, taken just before it, names
// the cylinder alone, so the cylinder takes the tool body although two primitives are unset and
// the subtract names no parent that would settle it.
TEST_F(Process_References_Test, TheReplaysToolListGivesTheCylinderItsBody)
{
    const tag_t block = block_feature(0, 0, 0, "100", "50", "20");
    // Stands apart from the subtract. It is there to be a second waiting primitive, so the
    // cylinder cannot win by being the last one left.
    const tag_t other = block_feature(300, 0, 0, "10", "10", "10");
    const tag_t cylinder = cylinder_feature(50, 25, -5, "30", "20", UF_NULLSIGN);
    const tag_t block_body = body_of(block), tool_body = body_of(cylinder);
    int n = 0;
    tag_t* results = nullptr;
    ASSERT_EQ(UF_MODL_subtract_bodies(block_body, tool_body, &n, &results), 0);
    // The list of resulting bodies is allocated by NX and has to be freed with UF_free; the test
    // does not need its contents.
    UF_free(results);
    const std::vector<tag_t> features = body_features(block_body);
    ASSERT_FALSE(features.empty());
    // The subtract was made last, so it is the last feature of the target body.
    const tag_t subtract = features.back();
    std::vector<Feat_struc> feat = live_records({block, other, cylinder, subtract},
                                                {FEAT_PRIM, FEAT_PRIM, FEAT_PRIM, FEAT_BOOL});
    if (get_name_index(feat[0].fname.c_str(), feat.data(), 4) != 0)
        GTEST_SKIP() << "the history replay is not built on this branch yet";
    // The relatives as NX gives them for a subtract: the tool's feature its parent alone.
    feat[1].child_tags = {subtract};
    // Both the other block and the cylinder have the subtract as child, which leaves the first
    // block as the only free primitive and so the final target.
    feat[2].child_tags = {subtract};
    feat[3].target_ref = static_cast<int>(block_body);
    feat[3].tool_ref = static_cast<int>(tool_body);
    int result = -1;
    const std::string text =
        messages([&] { result = process_references(block_body, -1, feat.data(), 4, 0); });
    EXPECT_EQ(result, 0) << text;
    EXPECT_EQ(feat[0].work_id, static_cast<int>(block_body)) << text;
    EXPECT_EQ(feat[2].work_id, static_cast<int>(tool_body)) << text;
    EXPECT_EQ(feat[1].work_id, 0) << "nothing names the other primitive's body: " << text;
    // The test left this list empty, so its content comes from the replay: the cylinder's feature
    // alone, which is why index 2 gets the tool body and index 1 stays at 0.
    EXPECT_EQ(feat[3].tool_ref_feats, std::vector<int>{static_cast<int>(cylinder)}) << text;
    EXPECT_EQ(suppressed(subtract), 0) << "the replay leaves the model as it was";
}

// --- An EXTRACT_BODY parent seen through.

class First_Parent_Test : public Work_Id_Test {};

// The tag is replaced in place by the first entry of the parents NX reports. Here the extract has
// two, the block and the datum plane, and the block is the first input it was made from.
TEST_F(First_Parent_Test, TheTagBecomesItsFirstParent)
{
    const tag_t block = block_feature(0, 0, 0, "10", "10", "10");
    const tag_t datum = feature("DATUM_PLANE");
    const tag_t extract = made_from("EXTRACT_BODY", {block, datum});
    tag_t tag = extract;
    debug_on();
    int result = -1;
    const std::string text = messages([&] { result = replace_by_first_parent(&tag); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(tag, block);
    EXPECT_TRUE(has(text, "<FEAT> -  No.of parents= 2 - Tags are\n")) << text;
    EXPECT_TRUE(has(text, "  " + std::to_string(block) + "  " + std::to_string(datum))) << text;
    EXPECT_TRUE(has(text, "<FEAT> -  No.of children= 0 - Tags are\n")) << text;

    // A feature without parents gives -1 and leaves the tag alone, so a caller can go on using the
    // old value.
    tag = block;
    EXPECT_EQ(replace_by_first_parent(&tag), -1) << "no parent";
    EXPECT_EQ(tag, block);
    // A tag with no feature behind it: the failing query is reported as an error, and again the
    // tag keeps its value.
    tag = 987654;
    const std::string dead = messages([&] { result = replace_by_first_parent(&tag); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(tag, 987654u);
    EXPECT_TRUE(has(dead, "ERROR : calling UF_MODL_ask_feat_relatives")) << dead;
    EXPECT_EQ(replace_by_first_parent(nullptr), -1);
}

} // namespace
