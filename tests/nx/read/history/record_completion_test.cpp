// Record completion: what NX says of a feature just before its reader runs, a suppressed feature
// brought back through its relatives, and the instance features.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/csg_records.h"
#include "nx/read/history/record_completion.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_face_features.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/features/suppression_fixture.h"

using suppression_test::has;
using suppression_test::Suppression_Test;

namespace {

// The outputs are members so that a test can look at them after the call. They start at 9 and -7,
// values no test here expects, so a zero or CSG_NULL found later was written by the completion.
// They are not reset between calls: a test that completes twice sees the first call's results
// until the second overwrites them.
class Record_Completion_Test : public Suppression_Test {
protected:
    // Completes record idx of the features as the dispatch does; the tag it hands back.
    tag_t complete(std::vector<Feat_struc>& feats, int idx, int gco_id = 41)
    {
        // A copy of the record's tag goes in by address, and what the call leaves there is
        // returned, so a test can tell whether the tag was changed.
        tag_t tag = feats[idx].ug_tag;
        // Success is expected here for each caller, including the test that injects failing
        // queries: a refused NX query is reported as a message and does not fail the completion.
        EXPECT_EQ(
            complete_feature_record(&tag, idx, feats.data(), gco_id, x_, y_, loc_, 0, 0, &op_), 0);
        return tag;
    }
    double x_[3] = {9, 9, 9}, y_[3] = {9, 9, 9}, loc_[3] = {9, 9, 9};
    int op_ = -7;
};

TEST_F(Record_Completion_Test, APrimitiveTakesItsRelativesReferencesAndGcoId)
{
    const tag_t target1 = solid_block(0), target2 = solid_block(1), tool = solid_block(2);
    const tag_t parent = feat("DATUM_PLANE");
    const tag_t f = feat("BLOCK", {parent});
    const tag_t child = feat("BLEND", {f});
    // The tool sits between the two targets, so the lists can only come out right if references
    // are sorted by their names and keep their order: targets {target1, target2}, tools {tool}.
    // The single target_ref then takes the last of its list, target2.
    references(f, {target1, tool, target2}, {"Target Body", "Tool Body", "Target Body"});
    std::vector<Feat_struc> feats = records({f});
    feats[0].ftype_id = FEAT_PRIM;
    // Emptied first, so the parent found below can only have been put there by the completion.
    feats[0].parent_tags.clear();
    EXPECT_EQ(complete(feats, 0), f);
    const Feat_struc& r = feats[0];
    EXPECT_EQ(r.ug_tag, f);
    EXPECT_EQ(r.gco_id, 41);
    EXPECT_EQ(r.work_id, -1);
    EXPECT_EQ(r.hist_proc_no, 1);
    EXPECT_EQ(r.parent_tags, std::vector<tag_t>{parent});
    EXPECT_EQ(r.child_tags, std::vector<tag_t>{child});
    EXPECT_EQ(r.target_ref, static_cast<int>(target2)) << "the latest target";
    EXPECT_EQ(r.tool_ref, static_cast<int>(tool));
    EXPECT_EQ(r.target_ref_feats,
              (std::vector<int>{static_cast<int>(target1), static_cast<int>(target2)}));
    EXPECT_EQ(r.tool_ref_feats, std::vector<int>{static_cast<int>(tool)});
    EXPECT_EQ(r.suppressed, 0);
    EXPECT_EQ(op_, CSG_NULL);
    // Both arrays started at 9, so zeros show that they are written even when NX has no placement
    // to give.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(x_[k], 0.0) << "a feature made without placement gives zeros";
        EXPECT_EQ(loc_[k], 0.0);
    }
}

TEST_F(Record_Completion_Test, ABlockGivesItsCornerAndTheWcsAxes)
{
    double corner[3] = {10, 20, 30};
    // The call takes writable strings, hence an array instead of a literal; one buffer serves all
    // three edges and makes a cube of side 5.
    char l[] = "5";
    char* lengths[3] = {l, l, l};
    tag_t block = NULL_TAG;
    // A block modelled by NX, unlike the features that feat() makes from data, has a placement for
    // the direction and location queries to answer.
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block), 0);
    std::vector<Feat_struc> feats = records({block});
    complete(feats, 0);
    // Expected are x = (1, 0, 0) and y = (0, 1, 0): at k = 0 only x is 1, at k = 1 only y is, at k
    // = 2 both are 0.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(loc_[k], corner[k], 1e-9) << k;
        EXPECT_NEAR(x_[k], k == 0 ? 1.0 : 0.0, 1e-9) << k;
        EXPECT_NEAR(y_[k], k == 1 ? 1.0 : 0.0, 1e-9) << k;
    }
}

TEST_F(Record_Completion_Test, AnOperationGetsNoReferenceListsAndZeroRefs)
{
    const tag_t target = solid_block(0);
    const tag_t f = feat("BLEND");
    // The feature does have a target reference, so the empty list below follows from its class
    // FEAT_OPER and not from a lack of references. The journal confirms that NX is not even asked.
    references(f, {target}, {"Target Body"});
    std::vector<Feat_struc> feats = records({f});
    feats[0].ftype_id = FEAT_OPER;
    // 5 and 77 are leftovers that belong to no feature of the test; they must be gone afterwards,
    // which shows that the lists are replaced and not appended to.
    feats[0].target_ref_feats = {5};
    feats[0].parent_tags = {77};
    const std::string journal = journal_of([&] { complete(feats, 0); });
    EXPECT_EQ(calls(journal, "UF_MODL_ask_references_of_features"), 0);
    EXPECT_TRUE(feats[0].target_ref_feats.empty()) << "what the record held before is replaced";
    EXPECT_TRUE(feats[0].parent_tags.empty());
    EXPECT_EQ(feats[0].target_ref, 0);
    EXPECT_EQ(feats[0].tool_ref, 0);
}

TEST_F(Record_Completion_Test, ARefAlreadySetIsKept)
{
    const tag_t target = solid_block(0);
    const tag_t f = feat("BLOCK");
    references(f, {target}, {"Target Body"});
    std::vector<Feat_struc> feats = records({f});
    feats[0].ftype_id = FEAT_BOOL;
    // The single references and the lists follow different rules. A value already present, here
    // 123 and 456, survives, while the target list is still filled from NX with the real body.
    feats[0].target_ref = 123;
    feats[0].tool_ref = 456;
    complete(feats, 0);
    EXPECT_EQ(feats[0].target_ref, 123);
    EXPECT_EQ(feats[0].tool_ref, 456);
    EXPECT_EQ(feats[0].target_ref_feats, std::vector<int>{static_cast<int>(target)});
}

TEST_F(Record_Completion_Test, TheOperationCodeComesFromTheTypeNameAndBoolean)
{
    struct Case {
        const char* kind;
        const char* name;
        int boolean;
        int operation;
    };
    // The first two rows leave the boolean unasked, so the code has to come from the name,
    // "SUBTRACT(3)" or "UNITE(4)". The last two carry a boolean already known, which decides
    // although the name says only CYLINDER. Neighbouring rows expect different codes: op_ keeps
    // its value from one row to the next, and a call that wrote nothing would be noticed.
    const Case cases[] = {
        {"META", "SUBTRACT(3)", FEAT_BOOLEAN_UNASKED, CSG_SUBTRACT},
        {"META", "UNITE(4)", FEAT_BOOLEAN_UNASKED, CSG_UNION},
        {"CYLINDER", "CYLINDER(5)", NX_FEATURE_BOOLEAN_INTERSECT, CSG_INTERSECT},
        {"CYLINDER", "CYLINDER(6)", NX_FEATURE_BOOLEAN_NONE, CSG_NULL},
    };
    for (const Case& c : cases) {
        const tag_t f = feat(c.kind, {}, NULL_TAG, c.name);
        std::vector<Feat_struc> feats = records({f});
        feats[0].ug_boolean = c.boolean;
        complete(feats, 0);
        EXPECT_EQ(op_, c.operation) << c.name;
    }
}

TEST_F(Record_Completion_Test, TracesNeedTheDebugSwitchAndFailuresAreReported)
{
    const tag_t f = feat("BLOCK");
    std::vector<Feat_struc> feats = records({f});
    // The silent run has to come before debug_on(), because the same completion writes traces
    // afterwards.
    std::string text = messages([&] { complete(feats, 0); });
    EXPECT_EQ(text, "") << "no placement is no failure, and traces need KWL_DEBUG";
    debug_on();
    text = messages([&] { complete(feats, 0); });
    EXPECT_TRUE(has(text, "<FEAT> - feature " + std::to_string(f) + " is NOT suppressed\n"))
        << text;
    EXPECT_TRUE(has(text, "<FEAT> -Feature 0  Tag = " + std::to_string(f) +
                              " Type = BLOCK Name = " + feats[0].fname))
        << text;
    // Each fault hits the first use of its function after this point, so a single completion meets
    // all three refusals and reports each of them.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feat_direction=ifail:947004@1;"
                               "UF_MODL_ask_feat_location=ifail:947004@1;"
                               "UF_MODL_ask_suppress_feature=ifail:947004@1"),
              0);
    text = messages([&] { complete(feats, 0); });
    EXPECT_TRUE(has(text, "calling UF_MODL_ask_feat_direction")) << text;
    EXPECT_TRUE(has(text, "calling UF_MODL_ask_feat_location")) << text;
    EXPECT_TRUE(has(text, "Failure to ask body feature suppressed")) << text;
    EXPECT_EQ(feats[0].suppressed, 0) << "a failed query counts as active";
}

TEST_F(Record_Completion_Test, BadArgumentsAreRefused)
{
    tag_t tag = NULL_TAG;
    double v[3];
    int op = 0;
    // The pointers are made null in turn: the records, the tag, the operation code. Only a nonzero
    // status is required, not a particular one.
    EXPECT_NE(complete_feature_record(&tag, 0, nullptr, 1, v, v, v, 0, 0, &op), 0);
    std::vector<Feat_struc> feats(1);
    EXPECT_NE(complete_feature_record(nullptr, 0, feats.data(), 1, v, v, v, 0, 0, &op), 0);
    EXPECT_NE(complete_feature_record(&tag, 0, feats.data(), 1, v, v, v, 0, 0, nullptr), 0);
}

// The function under test answers with the state the feature is left in: 1 still suppressed, 0
// active again. It is given the feature's parents as a count and an array, and finds the other
// relatives itself.
class Suppressed_Relatives_Test : public Suppression_Test {};

TEST_F(Suppressed_Relatives_Test, ActiveParentsLeaveTheFeatureSuppressedWithoutARetry)
{
    // Own body: nothing is asked of another body. Another body with nothing suppressed: nothing
    // comes back, so nothing counts either.
    for (const bool other_body : {false, true}) {
        const tag_t body = solid_block(0), other = solid_block(1);
        const tag_t p = feat("BLOCK", {}, other_body ? other : body, "BLOCK(1)");
        const tag_t q = feat("DATUM_PLANE", {}, body, "DATUM_PLANE(2)");
        // The last argument makes the feature suppressed from the start. Its parents are both
        // active, so there is nothing to bring back and a retry would have no reason to succeed.
        const tag_t f = feat("CHAMFER", {p, q}, body, "CHAMFER(3)", 1);
        const std::vector<tag_t> parents = {p, q};
        const std::string journal = journal_of(
            [&] { EXPECT_EQ(unsuppress_suppressed_relatives(f, 2, parents.data()), 1); });
        EXPECT_EQ(suppressed(f), 1) << other_body;
        EXPECT_EQ(calls(journal, "UF_MODL_unsuppress_feature"), 0) << journal;
        // Only p ever lies in another body, so the features of a body are asked for once in the
        // second pass and not at all in the first, where p and q share the body of f.
        EXPECT_EQ(calls(journal, "UF_MODL_ask_body_feats"), other_body ? 1 : 0) << journal;
    }
}

TEST_F(Suppressed_Relatives_Test, ASuppressedParentIsBroughtBackThenTheFeature)
{
    const tag_t body = solid_block();
    const tag_t p = feat("BLOCK", {}, body, "BLOCK(1)", 1);
    const tag_t f = feat("BLEND", {p}, body, "BLEND(2)", 1);
    debug_on();
    // The answer is checked inside the captured call, so the messages and the return value come
    // from the same run.
    const std::string text =
        messages([&] { EXPECT_EQ(unsuppress_suppressed_relatives(f, 1, &p), 0); });
    EXPECT_EQ(suppressed(p), 0);
    EXPECT_EQ(suppressed(f), 0);
    EXPECT_TRUE(has(text, "is suppressed\n")) << text;
    EXPECT_TRUE(
        has(text, "<FEAT> - parent tag " + std::to_string(p) + " successfully unsuppressed"))
        << text;
    EXPECT_TRUE(
        has(text, "<FEAT> - feature tag " + std::to_string(f) + " successfully unsuppressed"))
        << text;
    // The sequence number is the one in parentheses at the end of the name: 'BLEND(2)' gives 2.
    // The tests below rely on it to say which relatives are earlier or later than the feature.
    EXPECT_TRUE(has(text, "<FEAT> - feature name 'BLEND(2)' seq_no = 2")) << text;
}

TEST_F(Suppressed_Relatives_Test, ARefusedRetryLeavesTheFeatureSuppressed)
{
    const tag_t body = solid_block();
    const tag_t p = feat("BLOCK", {}, body, "BLOCK(1)", 1);
    const tag_t f = feat("BLEND", {p}, body, "BLEND(2)", 1);
    // The parent comes back (first use); the feature's own retry (second) is refused.
    ASSERT_EQ(nx_inject_faults("UF_MODL_unsuppress_feature=ifail:947004@2"), 0);
    const std::string text =
        messages([&] { EXPECT_EQ(unsuppress_suppressed_relatives(f, 1, &p), 1); });
    // The parent is not suppressed again when the feature's retry fails, so the model keeps a
    // partial change.
    EXPECT_EQ(suppressed(p), 0);
    EXPECT_EQ(suppressed(f), 1);
    EXPECT_TRUE(has(text, "Failure re-trying to unsuppress feature after parent unsuppression"))
        << text;
}

TEST_F(Suppressed_Relatives_Test, AnEarlierSuppressedChildOfTheParentComesBack)
{
    const tag_t body = solid_block();
    const tag_t p = feat("BLOCK", {}, body, "BLOCK(1)", 1);
    // Sequence 2 lies before the feature's 3, which makes this an earlier child. Only p is passed
    // in, so it must be found through the children of p.
    const tag_t earlier = feat("BLEND", {p}, body, "BLEND(2)", 1);
    const tag_t f = feat("CHAMFER", {p}, body, "CHAMFER(3)", 1);
    debug_on();
    const std::string text =
        messages([&] { EXPECT_EQ(unsuppress_suppressed_relatives(f, 1, &p), 0); });
    EXPECT_EQ(suppressed(earlier), 0);
    EXPECT_EQ(suppressed(f), 0);
    EXPECT_TRUE(has(text, "<FEAT> - child feature tag " + std::to_string(earlier) +
                              " name 'BLEND(2)' type 'BLEND' seq_no = 2"))
        << text;
}

TEST_F(Suppressed_Relatives_Test, AParentInAnotherBodyBringsBackEverySuppressedFeatureOfThatBody)
{
    const tag_t own = solid_block(0), other = solid_block(1);
    const tag_t o1 = feat("BLOCK", {}, other, "BLOCK(1)", 1);
    const tag_t o2 = feat("CYLINDER", {}, other, "CYLINDER(2)");
    const tag_t o3 = feat("BLEND", {}, other, "BLEND(3)", 1);
    // The one parent, o2, is active itself. What counts is that it lies in another body: o1 before
    // it and o3 after it are suppressed there, and bringing them back is what earns f its retry.
    // With nothing suppressed in that body the answer would be 1, as in the first test of this
    // group.
    const tag_t f = feat("LINKED_BODY", {o2}, own, "LINKED_BODY(4)", 1);
    EXPECT_EQ(unsuppress_suppressed_relatives(f, 1, &o2), 0);
    EXPECT_EQ(suppressed(o1), 0);
    EXPECT_EQ(suppressed(o3), 0);
    EXPECT_EQ(suppressed(f), 0) << "brought back once something counted";
}

TEST_F(Suppressed_Relatives_Test, ALaterInstanceSetChildComesBackWithItsNonInstanceChildren)
{
    const tag_t body = solid_block();
    const tag_t p = feat("BLOCK", {}, body, "BLOCK(1)", 1);
    const tag_t f = feat("BLEND", {p}, body, "BLEND(2)", 1);
    // Seen from f, number 2, both the set (3) and the hole (6) are later children of p, and only
    // the set is brought back. Its own children are then told apart by type: the chamfer (5)
    // returns, the instance (4) does not.
    const tag_t iset = feat("CIRCULAR_ISET", {p}, body, "CIRCULAR_ISET(3)", 1);
    const tag_t inst = feat("INSTANCE", {iset}, body, "INSTANCE[1](4)", 1);
    const tag_t other = feat("CHAMFER", {iset}, body, "CHAMFER(5)", 1);
    const tag_t later = feat("HOLE", {p}, body, "HOLE(6)", 1);
    EXPECT_EQ(unsuppress_suppressed_relatives(f, 1, &p), 0);
    EXPECT_EQ(suppressed(iset), 0);
    EXPECT_EQ(suppressed(other), 0);
    EXPECT_EQ(suppressed(inst), 1) << "instances stay";
    EXPECT_EQ(suppressed(later), 1) << "a later child of another kind stays";
}

TEST_F(Suppressed_Relatives_Test, NamesWithoutNumbersAreWrittenAlways)
{
    const tag_t body = solid_block();
    const tag_t p = feat("BLOCK", {}, body, "BLOCK(1)", 1);
    // Neither this child nor f has a number in its name, so their order cannot be told. The debug
    // switch stays off to show that both messages are written without it.
    const tag_t child = feat("BLEND", {p}, body, "BLEND", 1);
    const tag_t f = feat("CHAMFER", {p}, body, "CHAMFER", 1);
    const std::string text =
        messages([&] { EXPECT_EQ(unsuppress_suppressed_relatives(f, 1, &p), 0); });
    EXPECT_TRUE(has(text, "<FEAT> - Error processing suppressed relatives\n")) << text;
    EXPECT_TRUE(has(text, "<FEAT> - Error processing suppressed child relatives\n")) << text;
    EXPECT_EQ(suppressed(child), 1) << "a child without a number is left";
    EXPECT_EQ(suppressed(f), 0) << "its parent came back, so it is tried again";
}

TEST_F(Suppressed_Relatives_Test, ThePendingStateOfCompletionTakesTheAnswer)
{
    const tag_t body = solid_block();
    const tag_t p = feat("BLOCK", {}, body, "BLOCK(1)");
    const tag_t f = feat("CHAMFER", {p}, body, "CHAMFER(2)", 1);
    std::vector<Feat_struc> feats = records({f});
    tag_t tag = f;
    double v[3];
    int op = 0;
    ASSERT_EQ(complete_feature_record(&tag, 0, feats.data(), 3, v, v, v, 0, 0, &op), 0);
    EXPECT_EQ(feats[0].suppressed, 1) << "active own-body parents: still suppressed";
    // The parent is suppressed only now, so the same record goes through both outcomes: first 1,
    // with nothing to bring back, then 0, once p and after it f are active again. The second
    // completion overwrites the state left by the first.
    set_suppressed(p, 1);
    ASSERT_EQ(complete_feature_record(&tag, 0, feats.data(), 3, v, v, v, 0, 0, &op), 0);
    EXPECT_EQ(feats[0].suppressed, 0);
    EXPECT_EQ(suppressed(f), 0);
}

class Instance_Records_Test : public Suppression_Test {};

TEST_F(Instance_Records_Test, ALaterInstanceIsNotProcessedAndTraced)
{
    const tag_t master = feat("CYLINDER");
    const tag_t inst = feat("INSTANCE", {master}, NULL_TAG, "INSTANCE[1](3)/CYLINDER(1)");
    std::vector<Feat_struc> feats = records({inst});
    // Any class other than FEAT_NOPROCESS would do here; it makes the change of mark visible.
    feats[0].ftype_id = FEAT_PRIM;
    debug_on();
    const std::string text =
        messages([&] { EXPECT_EQ(read_instance_feature(inst, 1, 0, feats.data()), 0); });
    EXPECT_EQ(feats[0].ftype_id, FEAT_NOPROCESS);
    EXPECT_TRUE(has(text, "<FEAT> -   num_exps = 0\n")) << text;
    EXPECT_TRUE(has(text, "<FEAT> - num_ref_parents = 0\n")) << text;
    EXPECT_EQ(read_instance_feature(inst, 1, 0, nullptr), 0) << "no records: nothing to mark";
}

TEST_F(Instance_Records_Test, ItsExpressionsAndReferencesAreTraced)
{
    double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    char height[] = "ih=30", diameter[] = "id=10";
    tag_t cyl = NULL_TAG;
    // A real cylinder stands in for an instance because it brings two expressions, the height 30
    // and the diameter 10, which the trace prints with six decimals. A feature made from data has
    // none, as the num_exps = 0 above shows.
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, up, &cyl), 0);
    const tag_t target = solid_block(1);
    references(cyl, {target}, {"Target Body"});
    debug_on();
    // With index -1 and no records there is nothing to mark, so this call is made for its traces
    // alone.
    const std::string text = messages([&] { read_instance_feature(cyl, 1, -1, nullptr); });
    EXPECT_TRUE(has(text, "<FEAT> -   val = 10.000000\n")) << text;
    EXPECT_TRUE(has(text, "<FEAT> -   val = 30.000000\n")) << text;
    EXPECT_TRUE(has(text, "<FEAT> - Parent 0 - Tag " + std::to_string(target) + " 'Target Body'\n"))
        << text;
}

} // namespace
