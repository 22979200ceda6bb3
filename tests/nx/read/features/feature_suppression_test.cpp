// The roll-back protocol: earlier features, parents and the feature brought back before its
// reader; the feature (or its tool feature) suppressed for its reader and brought back after;
// the raw parent traces of the progress file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/features/feature_suppression.h"
#include "platform/nx/nx_session.h"
#include "runtime/messages.h"
#include "tests/nx/read/features/suppression_fixture.h"

using suppression_test::has;
using suppression_test::Suppression_Test;

namespace {

class Roll_Back_Test : public Suppression_Test {};

// All three features start suppressed. At index 0 there is no earlier record to walk, so only the
// parent and the feature itself may come back.
TEST_F(Roll_Back_Test, TheFirstFeatureAsksNoEarlierFeatureOnlyItsParentsAndItself)
{
    const tag_t parent = feat("DATUM_PLANE", {}, NULL_TAG, nullptr, 1);
    const tag_t first = feat("BLOCK", {parent}, NULL_TAG, nullptr, 1);
    const tag_t later = feat("BLEND", {}, NULL_TAG, nullptr, 1);
    // The parent gets no record of its own, so its return shows that parents are handled apart
    // from the walk over earlier records.
    std::vector<Feat_struc> feats = records({first, later});
    uf_list_p_t list = list_of(first);
    int status = -1;
    const std::string journal =
        journal_of([&] { status = unsuppress_previous_features(feats.data(), 0, &list); });
    EXPECT_EQ(status, 0);
    // Staying suppressed is not enough for the later feature: NX must not even be asked about it,
    // which the journal shows as zero queries naming its tag.
    EXPECT_EQ(calls_naming(journal, "UF_MODL_ask_suppress_feature", later), 0) << journal;
    EXPECT_EQ(suppressed(parent), 0);
    EXPECT_EQ(suppressed(first), 0);
    EXPECT_EQ(suppressed(later), 1) << "nothing after the feature is touched";
    EXPECT_EQ(feats[0].suppressed, 0);
    EXPECT_EQ(list, nullptr) << "the list went with the feature it brought back";
}

// The earlier features alternate: a and c are suppressed, b is active, and so is d at index 3, the
// one about to be read. Only a and c need an unsuppress call.
TEST_F(Roll_Back_Test, EarlierFeaturesComeBackInOneListAndTheActiveFeatureKeepsItsList)
{
    const tag_t a = feat("BLOCK", {}, NULL_TAG, nullptr, 1);
    const tag_t b = feat("CYLINDER");
    const tag_t c = feat("CONE", {}, NULL_TAG, nullptr, 1);
    const tag_t d = feat("BLEND");
    std::vector<Feat_struc> feats = records({a, b, c, d});
    uf_list_p_t list = list_of(NULL_TAG);
    // Both switches are needed here. The "(before)" lines come with debugging alone, while the
    // "(after)" lines also need the routine tracing.
    nx_reader_environment.debug = true;
    nx_reader_environment.routine_tracing = true;
    std::string journal;
    const std::string text = messages([&] {
        journal =
            journal_of([&] { EXPECT_EQ(unsuppress_previous_features(feats.data(), 3, &list), 0); });
    });
    EXPECT_EQ(suppressed(a), 0);
    EXPECT_EQ(suppressed(c), 0);
    EXPECT_EQ(calls(journal, "UF_MODL_unsuppress_feature"), 1) << "one list for a and c";
    EXPECT_EQ(feats[3].suppressed, 0);
    ASSERT_NE(list, nullptr) << "an active feature leaves the list with its caller";
    // Ownership of the list depends on the state of the feature at the index. It was active here,
    // so the list is still the caller's to delete; had it been brought back, the pointer would
    // come back null.
    UF_MODL_delete_list(&list);
    const std::string a_before =
        "feat " + std::to_string(a) + " '" + feats[0].fname + "' is suppressed (before)";
    const std::string b_before =
        "feat " + std::to_string(b) + " '" + feats[1].fname + "' is unsuppressed (before)";
    const std::string a_after =
        "feat " + std::to_string(a) + " '" + feats[0].fname + "' is unsuppressed (after)";
    EXPECT_TRUE(has(text, a_before)) << text;
    EXPECT_TRUE(has(text, b_before)) << text;
    EXPECT_TRUE(has(text, a_after)) << text;
    EXPECT_FALSE(has(text, "still suppressed")) << text;
}

// Here a is active and b has no parents, so the only unsuppress call is the one for b itself and
// the injected fault falls on it.
TEST_F(Roll_Back_Test, AFeatureNxWillNotBringBackStaysSuppressedWithTheErrorWrittenAlways)
{
    const tag_t a = feat("BLOCK");
    const tag_t b = feat("BLEND", {}, NULL_TAG, nullptr, 1);
    std::vector<Feat_struc> feats = records({a, b});
    uf_list_p_t list = list_of(b);
    ASSERT_EQ(nx_inject_faults("UF_MODL_unsuppress_feature=ifail:947004@1"), 0);
    std::string journal;
    // Debugging is not switched on before this capture, because the point is that these errors are
    // written without it.
    const std::string text = messages([&] {
        journal = journal_of([&] { unsuppress_previous_features(feats.data(), 1, &list); });
    });
    EXPECT_EQ(suppressed(b), 1);
    // The flag has to follow the state NX is left in and not the attempt. A 0 here would have
    // later code treat b as active while the model still holds it suppressed.
    EXPECT_EQ(feats[1].suppressed, 1) << "the record says what NX reports";
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(has(text, "ERROR - unsuppressing feature 1\n")) << "without KWL_DEBUG: " << text;
    EXPECT_TRUE(has(text, "Failure to unsuppress feat")) << text;
    EXPECT_EQ(calls_naming(journal, "UF_MODL_ask_sets_of_member", b), 1) << "the mirror set repair";
}

// The fault now falls on the list of earlier features: a is suppressed, while b, the feature to be
// read, is already active.
TEST_F(Roll_Back_Test, AnEarlierFeatureNxKeepsSuppressedIsTracedAndTheStatusKept)
{
    const tag_t a = feat("BLOCK", {}, NULL_TAG, nullptr, 1);
    const tag_t b = feat("BLEND");
    std::vector<Feat_struc> feats = records({a, b});
    uf_list_p_t list = list_of(NULL_TAG);
    debug_on();
    ASSERT_EQ(nx_inject_faults("UF_MODL_unsuppress_feature=ifail:947004@1"), 0);
    int status = 0;
    const std::string text =
        messages([&] { status = unsuppress_previous_features(feats.data(), 1, &list); });
    // The failure among the earlier features must reach the caller even though b itself is fine
    // and its record says 0 below.
    EXPECT_EQ(status, NX_status_bad_value);
    EXPECT_TRUE(has(text, "Failure to Unsuppress Previous feat(s)")) << text;
    EXPECT_TRUE(has(text, "<FEAT> - feat " + std::to_string(a) + " '" + feats[0].fname +
                              "' is still suppressed (before)"))
        << text;
    EXPECT_FALSE(has(text, "(after)")) << "the after states need KWL_DEBUG 2: " << text;
    EXPECT_EQ(feats[1].suppressed, 0);
    // b was active all along, so the failed call still leaves the list with its caller.
    UF_MODL_delete_list(&list);
}

// The feature is suppressed in NX but the caller's list does not hold it, unlike the first test,
// where the list arrives with the feature in it. The call has to bring it back all the same, and
// the list pointer must be null afterwards in both rounds.
TEST_F(Roll_Back_Test, AFeatureFoundSuppressedWithAnEmptyOrNoListIsStillBroughtBack)
{
    for (const bool empty_list : {true, false}) {
        // Each round makes its own feature, since the one from the round before has already been
        // brought back.
        const tag_t a = feat("BLOCK", {}, NULL_TAG, nullptr, 1);
        std::vector<Feat_struc> feats = records({a});
        uf_list_p_t list = empty_list ? list_of(NULL_TAG) : nullptr;
        EXPECT_EQ(unsuppress_previous_features(feats.data(), 0, &list), 0) << empty_list;
        EXPECT_EQ(suppressed(a), 0) << empty_list;
        EXPECT_EQ(feats[0].suppressed, 0) << empty_list;
        EXPECT_EQ(list, nullptr) << empty_list;
    }
}

// Null records, a negative index and a null list pointer must each give a nonzero status. The
// checks are spread over the three calls of the protocol, one kind of bad argument at a time.
TEST_F(Roll_Back_Test, MissingRecordsOrListAreRefused)
{
    uf_list_p_t list = nullptr;
    std::vector<Feat_struc> feats(1);
    EXPECT_NE(unsuppress_previous_features(nullptr, 0, &list), 0);
    EXPECT_NE(unsuppress_previous_features(feats.data(), -1, &list), 0);
    EXPECT_NE(suppress_feature_for_parents(feats.data(), 0, nullptr), 0);
    EXPECT_NE(unsuppress_feature_after_read(nullptr, 0, &list), 0);
}

class Parent_Features_Test : public Suppression_Test {};

TEST_F(Parent_Features_Test, NoParentsMakeNoList)
{
    const tag_t a = feat("BLOCK");
    // A count of zero goes with a null array, so the array must not be read in that case.
    std::string journal =
        journal_of([&] { EXPECT_EQ(unsuppress_parent_features(a, 0, nullptr), 0); });
    EXPECT_EQ(calls(journal, "UF_MODL_create_list"), 0) << journal;
    const tag_t active = feat("DATUM_PLANE");
    // One parent, but an active one. The list may be created only once a suppressed parent turns
    // up, so this run must not create one either.
    journal = journal_of([&] { EXPECT_EQ(unsuppress_parent_features(a, 1, &active), 0); });
    EXPECT_EQ(calls(journal, "UF_MODL_create_list"), 0) << "no parent is suppressed: " << journal;
}

// The solid body stands second among the parents and is no feature, so NX refuses the query about
// it. p3 comes after it, and its return shows that the refusal skips one entry and does not end
// the loop.
TEST_F(Parent_Features_Test, TheSuppressedOnesComeBackTogetherAndOneNxCannotAskIsSkipped)
{
    const tag_t p1 = feat("DATUM_PLANE", {}, NULL_TAG, nullptr, 1);
    const tag_t p2 = feat("DATUM_AXIS");
    const tag_t p3 = feat("SKETCH", {}, NULL_TAG, nullptr, 1);
    const tag_t body = solid_block();
    const std::vector<tag_t> parents = {p1, body, p2, p3};
    debug_on();
    std::string journal;
    const std::string text = messages([&] {
        journal = journal_of(
            [&] { EXPECT_EQ(unsuppress_parent_features(NULL_TAG, 4, parents.data()), 0); });
    });
    EXPECT_EQ(suppressed(p1), 0);
    EXPECT_EQ(suppressed(p3), 0);
    EXPECT_EQ(calls(journal, "UF_MODL_unsuppress_feature"), 1);
    // Of the four tags only p1 and p3 go into the list: the body cannot be asked and p2 is already
    // active. Both then come back through the single unsuppress call counted above.
    EXPECT_EQ(calls(journal, "UF_MODL_put_list_item"), 2)
        << "the body and the active parent stay out";
    EXPECT_TRUE(has(text, "<FEAT> - parent tag " + std::to_string(p3) + " added to list")) << text;
    EXPECT_TRUE(has(text, "parent tag(s) successfully unsuppressed")) << text;
    EXPECT_TRUE(has(text, "ERROR : UF_MODL_ask_suppress_feature")) << "the body's query: " << text;
}

TEST_F(Parent_Features_Test, RawTracesAreEscapedInAnXmlProgressFileAndPlainOtherwise)
{
    // The two names together carry all five characters that XML escapes: < and & in the first, the
    // double quote, the apostrophe and > in the second.
    const tag_t p = feat("DATUM_PLANE", {}, NULL_TAG, "A<&B(3)", 1);
    const tag_t q = feat("DATUM_AXIS", {}, NULL_TAG, "Q\"'>(4)");
    const std::vector<tag_t> parents = {p, q};
    debug_on();
    const std::string plain =
        messages([&] { unsuppress_parent_features(NULL_TAG, 2, parents.data()); });
    EXPECT_TRUE(
        has(plain, "<FEAT> - parent feature " + std::to_string(p) + " (A<&B(3)) \nis suppressed\n"))
        << plain;
    EXPECT_TRUE(has(plain, "(Q\"'>(4)) \nis NOT suppressed\n")) << plain;
    // The first call brought p back, so it is suppressed again to give the XML run the same
    // starting state as the plain one.
    set_suppressed(p, 1);
    progress_log.xml_mode = 1;
    const std::string xml =
        messages([&] { unsuppress_parent_features(NULL_TAG, 2, parents.data()); });
    // progress_log is shared state, so the mode goes back to 0 as soon as the text is captured,
    // before the checks run.
    progress_log.xml_mode = 0;
    // The name A<&B(3) must become A&lt;&amp;B(3), each character escaped once. Escaping & after <
    // would turn the first into &amp;lt; and fail here.
    EXPECT_TRUE(
        has(xml, "&lt;FEAT&gt; - parent feature " + std::to_string(p) + " (A&lt;&amp;B(3)) \n"))
        << xml;
    EXPECT_TRUE(has(xml, "(Q&quot;&apos;&gt;(4))")) << xml;
    EXPECT_FALSE(has(xml, "A<&B")) << xml;
}

TEST_F(Parent_Features_Test, RawTracesNeedTheDebugSwitch)
{
    const tag_t p = feat("DATUM_PLANE", {}, NULL_TAG, nullptr, 1);
    // Without debug_on() the trace is missing, yet the parent must still come back: the switch
    // governs the text and not the work.
    const std::string text = messages([&] { unsuppress_parent_features(NULL_TAG, 1, &p); });
    EXPECT_FALSE(has(text, "parent feature")) << text;
    EXPECT_EQ(suppressed(p), 0);
}

class Suppress_For_Parents_Test : public Suppression_Test {};

TEST_F(Suppress_For_Parents_Test, TheFeatureIsSuppressedForItsReaderAndBroughtBackAfter)
{
    const tag_t a = feat("BLOCK");
    const tag_t b = feat("BLEND", {a});
    std::vector<Feat_struc> feats = records({a, b});
    // The list starts null, is made by the suppress call and must be passed on to the call after
    // the read, which deletes it and sets the pointer back to null. The two calls form a pair
    // around the reader.
    uf_list_p_t list = nullptr;
    EXPECT_EQ(suppress_feature_for_parents(feats.data(), 1, &list), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(suppressed(b), 1);
    EXPECT_EQ(suppressed(a), 0);
    EXPECT_EQ(feats[1].suppressed, 1);
    const std::string text =
        messages([&] { EXPECT_EQ(unsuppress_feature_after_read(feats.data(), 1, &list), 0); });
    EXPECT_EQ(suppressed(b), 0);
    EXPECT_EQ(feats[1].suppressed, 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(text, "") << "the traces need KWL_DEBUG";
}

TEST_F(Suppress_For_Parents_Test, TheSuppressedEarlierFeaturesAreTracedBeforeAndAfter)
{
    const tag_t a = feat("BLOCK", {}, NULL_TAG, nullptr, 1);
    const tag_t b = feat("CYLINDER");
    const tag_t c = feat("BLEND");
    std::vector<Feat_struc> feats = records({a, b, c});
    uf_list_p_t list = nullptr;
    debug_on();
    const std::string text =
        messages([&] { suppress_feature_for_parents(feats.data(), 2, &list); });
    // The text stops at the opening bracket so that the same start serves for both the "before"
    // and the "after" line.
    const std::string a_line =
        "<FEAT> - feat " + std::to_string(a) + " '" + feats[0].fname + "' is suppressed (";
    EXPECT_TRUE(has(text, a_line + "before)\n")) << text;
    EXPECT_TRUE(has(text, a_line + "after)\n")) << text;
    EXPECT_FALSE(has(text, "feat " + std::to_string(b) + " '"))
        << "active ones are left out: " << text;
    EXPECT_TRUE(has(text, "<FEAT> -  Suppressing previously unsuppressed feature (2)\n")) << text;
    // Closes the pair, so the list made above does not outlive the test.
    EXPECT_EQ(unsuppress_feature_after_read(feats.data(), 2, &list), 0);
}

TEST_F(Suppress_For_Parents_Test, AFeatureAlreadySuppressedIsNotSuppressedAgain)
{
    const tag_t a = feat("BLOCK", {}, NULL_TAG, nullptr, 1);
    std::vector<Feat_struc> feats = records({a});
    uf_list_p_t list = nullptr;
    debug_on();
    std::string journal;
    const std::string text = messages([&] {
        journal = journal_of([&] { suppress_feature_for_parents(feats.data(), 0, &list); });
    });
    EXPECT_EQ(calls(journal, "UF_MODL_suppress_feature"), 0) << journal;
    // The record is marked although no suppress call was made: the flag tells the state of the
    // feature, not who caused it.
    EXPECT_EQ(feats[0].suppressed, 1);
    EXPECT_TRUE(has(text, "<FEAT> -   feature " + std::to_string(a) + " is already suppressed"))
        << text;
    EXPECT_EQ(unsuppress_feature_after_read(feats.data(), 0, &list), 0);
    EXPECT_EQ(list, nullptr);
}

// The record at index 1 points to a tool feature, so the tool is suppressed in place of f. f has
// parents of its own, base and own_parent, which lets the checks tell a replaced parent list from
// a merged one.
TEST_F(Suppress_For_Parents_Test, AToolRefFeatureGoesThroughItsToolTakingItsRelatives)
{
    const tag_t base = feat("BLOCK");
    const tag_t tool_parent = feat("DATUM_PLANE");
    const tag_t tool = feat("CYLINDER", {tool_parent});
    const tag_t tool_child = feat("BLEND", {tool});
    const tag_t own_parent = feat("DATUM_AXIS");
    const tag_t f = feat("META", {base, own_parent});
    std::vector<Feat_struc> feats = records({base, f});
    // tool_ref is an int that carries the tool's tag, hence the cast.
    feats[1].tool_ref = static_cast<int>(tool);
    uf_list_p_t list = nullptr;
    EXPECT_EQ(suppress_feature_for_parents(feats.data(), 1, &list), 0);
    EXPECT_EQ(suppressed(tool), 1);
    EXPECT_EQ(suppressed(f), 0) << "the feature itself stays";
    // The flag is set although NX still reports f itself as active: it stands for the tool that
    // was suppressed on the record's behalf.
    EXPECT_EQ(feats[1].suppressed, 1);
    // The tool's parents take the place of f's own: base and own_parent are gone and only
    // tool_parent is left.
    EXPECT_EQ(feats[1].parent_tags, std::vector<tag_t>{tool_parent});
    EXPECT_EQ(feats[1].child_tags, std::vector<tag_t>{tool_child});
    EXPECT_EQ(unsuppress_feature_after_read(feats.data(), 1, &list), 0);
    EXPECT_EQ(suppressed(tool), 0);
}

TEST_F(Suppress_For_Parents_Test, AFeatureNxWillNotSuppressGetsTheMirrorSetRepair)
{
    const tag_t a = feat("BLOCK");
    std::vector<Feat_struc> feats = records({a});
    uf_list_p_t list = nullptr;
    debug_on();
    ASSERT_EQ(nx_inject_faults("UF_MODL_suppress_feature=ifail:947004@1"), 0);
    std::string journal;
    const std::string text = messages([&] {
        journal = journal_of([&] { suppress_feature_for_parents(feats.data(), 0, &list); });
    });
    // The flag stays 0 because the suppression failed. A 1 would have the reader's end bring back
    // a feature that never went away.
    EXPECT_EQ(feats[0].suppressed, 0);
    EXPECT_TRUE(has(text, "<FEAT> - ERROR - suppressing feature 0")) << text;
    EXPECT_TRUE(has(text, "Failure to suppress feature list")) << text;
    EXPECT_EQ(calls_naming(journal, "UF_MODL_ask_sets_of_member", a), 1) << journal;
    // Nothing was suppressed: the reader's end deletes the list and asks NX nothing more.
    journal =
        journal_of([&] { EXPECT_EQ(unsuppress_feature_after_read(feats.data(), 0, &list), 0); });
    EXPECT_EQ(calls(journal, "UF_MODL_unsuppress_feature"), 0);
    EXPECT_EQ(list, nullptr);
}

// The fault hits the very first step, so the status is handed on, the list pointer stays null and
// there is nothing to delete or bring back.
TEST_F(Suppress_For_Parents_Test, AListNxCannotMakeSuppressesNothing)
{
    const tag_t a = feat("BLOCK");
    std::vector<Feat_struc> feats = records({a});
    uf_list_p_t list = nullptr;
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_list=ifail:947004@1"), 0);
    const std::string text = messages([&] {
        EXPECT_EQ(suppress_feature_for_parents(feats.data(), 0, &list), NX_status_bad_value);
    });
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(suppressed(a), 0);
    EXPECT_EQ(feats[0].suppressed, 0);
    EXPECT_TRUE(has(text, "Failure 1 to create feature list")) << text;
}

TEST_F(Suppress_For_Parents_Test, AFailedBringBackIsWrittenAlwaysAndKeepsTheFeatureMarked)
{
    const tag_t a = feat("BLOCK");
    std::vector<Feat_struc> feats = records({a});
    uf_list_p_t list = nullptr;
    // Asserted, since the rest of the test needs a feature that really is suppressed. The fault is
    // set only afterwards, so that it meets the bring-back.
    ASSERT_EQ(suppress_feature_for_parents(feats.data(), 0, &list), 0);
    ASSERT_EQ(nx_inject_faults("UF_MODL_unsuppress_feature=ifail:947004@1"), 0);
    const std::string text =
        messages([&] { EXPECT_NE(unsuppress_feature_after_read(feats.data(), 0, &list), 0); });
    EXPECT_TRUE(has(text, "<FEAT> - ERROR - failure unsuppressing feature 0\n")) << text;
    EXPECT_TRUE(has(text, "Failure to unsuppress feature ")) << text;
    EXPECT_EQ(feats[0].suppressed, 1);
    // The list is deleted on failure too, so the caller never has to clean up after this call. The
    // flag above still agrees with NX, which holds the feature suppressed.
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(suppressed(a), 1);
}

class Tool_Relatives_Test : public Suppression_Test {};

// Four values that name no feature: -1 is what a fresh record holds, 0 is no tag, the body is a
// real object of another kind, and 999999 is no object at all.
TEST_F(Tool_Relatives_Test, OnlyAToolRefThatIsAFeatureCounts)
{
    const tag_t a = feat("BLOCK");
    const tag_t body = solid_block();
    struct Case {
        const char* what;
        int tool_ref;
    };
    const Case cases[] = {
        {"none", -1}, {"zero", 0}, {"a body", static_cast<int>(body)}, {"no object", 999999}};
    for (const Case& c : cases) {
        std::vector<Feat_struc> feats = records({a});
        feats[0].tool_ref = c.tool_ref;
        // A marker value: when the answer is 0 the output must be left alone, so 7 has to be there
        // after the call.
        tag_t tool = 7;
        EXPECT_EQ(get_tool_feature_relatives(a, feats.data(), 0, &tool, nullptr, nullptr, nullptr),
                  0)
            << c.what;
        EXPECT_EQ(tool, 7u) << c.what;
    }
    // Null records and null outputs together must also answer 0, without anything being read or
    // written through them.
    EXPECT_EQ(get_tool_feature_relatives(a, nullptr, 0, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(Tool_Relatives_Test, TheToolsReferencesAreHandedOutAndItsRelativesTaken)
{
    const tag_t target = solid_block(0), tool_body = solid_block(1);
    const tag_t own_parent = feat("DATUM_AXIS");
    const tag_t tool = feat("CYLINDER");
    references(tool, {target, tool_body}, {"Target Body", "Tool Body"});
    const tag_t f = feat("META", {own_parent});
    std::vector<Feat_struc> feats = records({f});
    feats[0].tool_ref = static_cast<int>(tool);
    tag_t out = NULL_TAG;
    tag_t* refs = nullptr;
    char** names = nullptr;
    int count = 0;
    EXPECT_EQ(get_tool_feature_relatives(f, feats.data(), 0, &out, &refs, &names, &count), 1);
    EXPECT_EQ(out, tool);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(refs[0], target);
    EXPECT_EQ(refs[1], tool_body);
    EXPECT_STREQ(names[0], "Target Body");
    EXPECT_STREQ(names[1], "Tool Body");
    // Both arrays belong to the caller after an answer of 1. The names are freed with the count
    // because each string is an allocation of its own.
    UF_free(refs);
    UF_free_string_array(count, names);
    EXPECT_EQ(feats[0].parent_tags, std::vector<tag_t>{own_parent})
        << "a tool without parents leaves the record's own";
    EXPECT_TRUE(feats[0].child_tags.empty());
}

// Each round makes one of the two NX queries fail. The tool has a parent and f has none, so a
// record filled before the failure would show p in parent_tags.
TEST_F(Tool_Relatives_Test, AFailedQueryAnswersNoToolAndLeavesTheRecord)
{
    const tag_t p = feat("DATUM_AXIS");
    const tag_t tool = feat("CYLINDER", {p});
    const tag_t f = feat("META");
    for (const char* fault : {"UF_MODL_ask_references_of_features=ifail:947004@1",
                              "UF_MODL_ask_feat_relatives=ifail:947004@1"}) {
        // Built anew in each round, so that nothing the first fault left in the record can hide or
        // cause a failure in the second.
        std::vector<Feat_struc> feats = records({f});
        feats[0].tool_ref = static_cast<int>(tool);
        ASSERT_EQ(nx_inject_faults(fault), 0);
        tag_t out = NULL_TAG;
        EXPECT_EQ(get_tool_feature_relatives(f, feats.data(), 0, &out, nullptr, nullptr, nullptr),
                  0)
            << fault;
        EXPECT_TRUE(feats[0].parent_tags.empty()) << fault;
        // Cleared inside the loop so that no fault from this round is still waiting when the next
        // one is set.
        nx_clear_faults();
    }
}

} // namespace
