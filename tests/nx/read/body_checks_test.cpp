// The smart option's checks of solid bodies: WAVE linked and promoted bodies listed with their
// features suppressed, extracted bodies listed with their tool bodies, and the diagnostic line
// of a body occurrence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/driver/body_checks.h"
#include "nx/read/history/body_queries.h"
#include "nx/read/history/feature_lists.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::occurrences;
using reader_filter_test::Reader_Filter_Test;

namespace {

// Runs check_linked_body, check_promoted_body and check_extract_body on solid blocks and inspects
// what they leave behind: the return value, the entries in nx_reader_state and the calls written
// to the NX journal. The order of the feature() calls on a body is the order the expected lists
// follow. The smart setting is switched on for each test because the checks list nothing without
// it; a test of the other case clears it itself.
class Body_Checks_Test : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        // The base setup runs first so that nothing it does can override the smart setting made
        // after it.
        Reader_Filter_Test::SetUp();
        catia4_driver_settings.smart = 1;
    }

    // The journal is searched as text from the start of the session, so the count adds up over a
    // test. A second check that still finds 1 means that no call was added, not that another one
    // was made.
    int suppress_calls() const
    {
        return occurrences(nx_journal_text(), "UF_MODL_suppress_feature");
    }

    static int suppressed(tag_t feature)
    {
        // Starting from -1 keeps a failed query apart from both real states, 0 for active and 1
        // for suppressed. It also spoils the sums that some tests build from several features.
        int s = -1;
        EXPECT_EQ(UF_MODL_ask_suppress_feature(feature, &s), 0);
        return s;
    }
};

std::string text(tag_t tag)
{
    return std::to_string(tag);
}

} // namespace

// The return value counts links and not entries: two LINKED_BODY features give 2, but the body
// gets a single entry. Both links share one tool body and differ only in their source, so the
// recorded parent must come from the link source.
TEST_F(Body_Checks_Test, ABodyWithTwoLinksWarnsAndIsListedOnceFromTheFirstSource)
{
    const tag_t body = solid_block();
    const tag_t first_source = solid_block(1), second_source = solid_block(2);
    const tag_t tool = solid_block(3);
    const tag_t plain = feature("BLOCK", body);
    const tag_t first = feature("LINKED_BODY", body, {tool}, {"Tool Body"}, first_source);
    const tag_t second = feature("LINKED_BODY", body, {tool}, {"Tool Body"}, second_source);
    nx_reader_environment.debug = true;
    int result = 0;
    const std::string log = messages([&] { result = check_linked_body(NULL_TAG, body); });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(has(log, "<FEAT> - Warning -- contact Veltrano -- 2 LINKED_BODY types in sol " +
                             text(body) + "\n"));
    // The size is asserted, not merely expected, because taking element 0 of an empty vector is
    // undefined; the test has to stop here if nothing was listed.
    ASSERT_EQ(nx_reader_state.promote_bodies.size(), 1u);
    const Promote_Body& entry = nx_reader_state.promote_bodies[0];
    EXPECT_EQ(entry.body_tag, body);
    EXPECT_EQ(entry.parent_body_tag, first_source) << "the first link's source";
    // The BLOCK feature counts as well: the entry covers the whole feature list of the body, 1
    // block and 2 links, not just the links.
    EXPECT_EQ(entry.num_feat, 3);
    EXPECT_EQ(entry.feature_tags, (std::vector<tag_t>{plain, first, second}));
    EXPECT_EQ(entry.feature_types,
              (std::vector<std::string>{"BLOCK", "LINKED_BODY", "LINKED_BODY"}));
    // Tags, types and states are parallel lists. Index 0 describes the BLOCK in all three, and
    // indexes 1 and 2 the links.
    EXPECT_EQ(entry.feature_states,
              (std::vector<int>{PROMOTE_FEATURE_SUPPRESSED_HERE, PROMOTE_FEATURE_SUPPRESSED_HERE,
                                PROMOTE_FEATURE_SUPPRESSED_HERE}));
    EXPECT_EQ(entry.suppress_flag, 1);
    EXPECT_EQ(suppress_calls(), 1) << "all in one call";
    // Each suppressed feature contributes 1, so only 1 + 1 + 1 reaches 3; one feature left active
    // would give 2.
    EXPECT_EQ(suppressed(plain) + suppressed(first) + suppressed(second), 3);
    EXPECT_TRUE(has(log, "<FEAT> - BODY tag " + text(body) + " contains the following features"));
    EXPECT_TRUE(has(log, "<FEAT> - Total PROMOTE BODY info :"));
    EXPECT_EQ(nx_allocated_count(), 0u) << "every NX list and text given back";
}

TEST_F(Body_Checks_Test, AnAlreadySuppressedFeatureKeepsItsStateAndIsNotSuppressedAgain)
{
    const tag_t body = solid_block(), source = solid_block(1);
    // The last argument creates this feature suppressed, before any check has run.
    const tag_t off = feature("BLEND", body, {}, {}, NULL_TAG, 1);
    const tag_t link = feature("LINKED_BODY", body, {source}, {"Tool Body"}, source);
    EXPECT_EQ(check_linked_body(NULL_TAG, body), 1);
    ASSERT_EQ(nx_reader_state.promote_bodies.size(), 1u);
    const Promote_Body& entry = nx_reader_state.promote_bodies[0];
    // The states record what was found before the suppression. Afterwards both features answer 1
    // when asked, so this list is the only place where the two cases can still be told apart.
    EXPECT_EQ(entry.feature_states, (std::vector<int>{PROMOTE_FEATURE_ALREADY_SUPPRESSED,
                                                      PROMOTE_FEATURE_SUPPRESSED_HERE}));
    EXPECT_EQ(suppressed(off), 1);
    EXPECT_EQ(suppressed(link), 1);
    // A repeated check still answers the number of links, here 1. That the body was already listed
    // shows only in the unchanged entry count and journal.
    EXPECT_EQ(check_linked_body(NULL_TAG, body), 1) << "listed: no second entry";
    EXPECT_EQ(nx_reader_state.promote_bodies.size(), 1u);
    EXPECT_EQ(suppress_calls(), 1);
}

TEST_F(Body_Checks_Test, ALinkWithoutAToolBodyFailsWithTheFeaturesStoredSoFar)
{
    const tag_t body = solid_block(), source = solid_block(1), edge_parent = solid_block(2);
    const tag_t plain = feature("BLOCK", body);
    // The single parent is described as an edge, so the link has a valid source but no parent that
    // counts as a tool body.
    const tag_t link = feature("LINKED_BODY", body, {edge_parent}, {" Edge  from BLOCK"}, source);
    // This third feature comes after the failing link. Its absence from the entry shows that the
    // walk ends at the link.
    feature("BLEND", body);
    nx_reader_environment.debug = true;
    int result = 0;
    const std::string log = messages([&] { result = check_linked_body(NULL_TAG, body); });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(has(log, "<FEAT> - Error - Can't find tool body for solid '" + text(body) + "'"));
    ASSERT_EQ(nx_reader_state.promote_bodies.size(), 1u) << "the entry stays listed";
    const Promote_Body& entry = nx_reader_state.promote_bodies[0];
    // The link is stored before its missing tool body is noticed, so it counts too: BLOCK and
    // LINKED_BODY make 2, and BLEND is not reached.
    EXPECT_EQ(entry.num_feat, 2);
    EXPECT_EQ(entry.feature_tags, (std::vector<tag_t>{plain, link}));
    // Suppression comes after all features are stored. A failure on the way therefore leaves the
    // flag at 0 and the features of the model active.
    EXPECT_EQ(entry.suppress_flag, 0);
    EXPECT_EQ(suppress_calls(), 0);
    EXPECT_EQ(suppressed(plain), 0);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Body_Checks_Test, AFeatureQueryFailingMidwayCountsOnlyTheStoredFeatures)
{
    const tag_t body = solid_block(), source = solid_block(1);
    feature("BLOCK", body);
    feature("LINKED_BODY", body, {source}, {"Tool Body"}, source);
    feature("BLEND", body);
    // the three types counted and the two up to the link stored while the links are listed,
    // then two features stored before the third fails
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feat_type=ifail:947002@8"), 0);
    // Type queries 1 to 3 count the features, 4 and 5 run up to the link, 6 and 7 store two
    // features, and number 8 fails. The position depends on how often the code asks for a type, so
    // a change to those loops has to move it.
    EXPECT_EQ(check_linked_body(NULL_TAG, body), -1);
    ASSERT_EQ(nx_reader_state.promote_bodies.size(), 1u);
    // The count and the list must agree after a failure as well: num_feat is the number of
    // features really stored, 2, not the 3 counted beforehand.
    EXPECT_EQ(nx_reader_state.promote_bodies[0].num_feat, 2);
    EXPECT_EQ(nx_reader_state.promote_bodies[0].feature_tags.size(), 2u);
    EXPECT_EQ(suppress_calls(), 0);
}

TEST_F(Body_Checks_Test, LinksWithoutSourcesOrSmartAddNoEntry)
{
    const tag_t body = solid_block(), tool = solid_block(1);
    // Without a source the link is not counted. The answer is 0, the same as for a body without
    // links, and not the -1 of a failed check.
    feature("LINKED_BODY", body, {tool}, {"Tool Body"}, NULL_TAG);
    EXPECT_EQ(check_linked_body(NULL_TAG, body), 0) << "the source cannot be asked";
    EXPECT_TRUE(nx_reader_state.promote_bodies.empty());

    const tag_t linked = solid_block(2), source = solid_block(3);
    feature("LINKED_BODY", linked, {tool}, {"Tool Body"}, source);
    // With smart off the link is still counted, hence the answer 1 below, but no entry is made and
    // nothing is suppressed.
    catia4_driver_settings.smart = 0;
    EXPECT_EQ(check_linked_body(NULL_TAG, linked), 1);
    EXPECT_TRUE(nx_reader_state.promote_bodies.empty());
    EXPECT_EQ(check_linked_body(NULL_TAG, tool), 0) << "no LINKED_BODY feature";
    EXPECT_EQ(suppress_calls(), 0);
}

TEST_F(Body_Checks_Test, ABrokenLinkIsLoggedAndStillListed)
{
    const tag_t body = solid_block(), source = solid_block(1);
    Nx_Feature_Spec spec;
    spec.kind = "LINKED_BODY";
    spec.body = body;
    tag_t link = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &link), 0);
    const tag_t parents[1] = {source};
    const char* descriptions[1] = {"Tool Body"};
    // The data structure holds pointers to the local arrays, so these have to exist until
    // nx_set_feature_data has been called.
    Nx_Feature_Data data;
    data.parents = parents;
    data.descriptions = descriptions;
    data.parent_count = 1;
    data.link_source = source;
    data.link_broken = 1;
    ASSERT_EQ(nx_set_feature_data(link, &data), 0);
    nx_reader_environment.debug = true;
    // A broken link only adds a warning. It counts as a link like an intact one, so the answer is
    // 1 and the entry gets the link source as its parent.
    const std::string log = messages([&] { EXPECT_EQ(check_linked_body(NULL_TAG, body), 1); });
    EXPECT_TRUE(has(log, "<FEAT> - Warning BROKEN - - - LINK to LINKED_BODY tag " + text(link)));
    EXPECT_TRUE(has(log, "<FEAT> - link body src tag = " + text(source) + " for body " +
                             text(body) + "\n"));
    ASSERT_EQ(nx_reader_state.promote_bodies.size(), 1u);
    EXPECT_EQ(nx_reader_state.promote_bodies[0].parent_body_tag, source);
}

TEST_F(Body_Checks_Test, DeadBodiesFailEveryCheck)
{
    const tag_t body = solid_block();
    // Only the object is deleted; the variable keeps the old tag value, which is what the three
    // checks are given.
    ASSERT_EQ(UF_OBJ_delete_object(body), 0);
    EXPECT_EQ(check_linked_body(NULL_TAG, body), -1);
    EXPECT_EQ(check_promoted_body(body, body), -1);
    const std::string log = messages([&] { EXPECT_EQ(check_extract_body(body, body), -1); });
    EXPECT_TRUE(has(log, "<FEAT> - Body tag " + text(body) + " is not alive\n"));
    // A live object of the wrong kind is an error, too. The -1 keeps it apart from a real body
    // without links, which answers 0.
    EXPECT_EQ(check_linked_body(NULL_TAG, point(0, 0, 0)), -1) << "not a body";
}

TEST_F(Body_Checks_Test, ALinkedBodyInThePromotionCheckIsListedOnceAndAnswersZeroThenOne)
{
    const tag_t body = solid_block(), source = solid_block(1), tool = solid_block(2);
    const tag_t link = feature("LINKED_BODY", body, {tool}, {"Tool Body"}, source);
    nx_reader_environment.debug = true;
    // The start value is none of the answers expected below, so a result that was never assigned
    // shows up.
    int result = -9;
    std::string log = messages([&] { result = check_promoted_body(body, body); });
    EXPECT_EQ(result, 0) << "a linked body is no promotion";
    EXPECT_TRUE(has(log, "<FEAT> - linked solid '" + text(body) + " has LINKED_BODY tag " +
                             text(link) + "\n"));
    EXPECT_TRUE(has(log, "<FEAT> - feat_body is " + text(body) + "\n"));
    ASSERT_EQ(nx_reader_state.promote_bodies.size(), 1u);
    // This path records the tool body as the parent, although the link has a source. An entry made
    // by check_linked_body holds the link source in the same field, so the meaning of the field
    // depends on which check listed the body first.
    EXPECT_EQ(nx_reader_state.promote_bodies[0].parent_body_tag, tool)
        << "the first tool-body parent";
    EXPECT_EQ(suppress_calls(), 1);
    // The same call now answers 1 because the body is found in the list. A caller sees 0 only on
    // the call that makes the entry.
    log = messages([&] { result = check_promoted_body(body, body); });
    EXPECT_EQ(result, 1) << "already listed";
    EXPECT_EQ(nx_reader_state.promote_bodies.size(), 1u);
    EXPECT_EQ(suppress_calls(), 1) << "no second suppression";
}

TEST_F(Body_Checks_Test, ABodyThatIsNeitherAPromotionNorLinkedIsLeftAlone)
{
    const tag_t body = solid_block();
    feature("BLOCK", body);
    nx_reader_environment.debug = true;
    const std::string log = messages([&] { EXPECT_EQ(check_promoted_body(body, body), 0); });
    EXPECT_TRUE(has(log, "<FEAT> - solid '" + text(body) + "' is not a promotion\n"));
    EXPECT_TRUE(nx_reader_state.promote_bodies.empty());
    // A failing feature query answers -1, so it is not mistaken for the 0 of a body that is simply
    // no promotion.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_feats=ifail:947002@1"), 0);
    EXPECT_EQ(check_promoted_body(body, body), -1);
}

TEST_F(Body_Checks_Test, ExtractedFeaturesAreListedOnceWithTheirToolBodies)
{
    const tag_t body = solid_block(), tool = solid_block(1), other = solid_block(2);
    feature("BLOCK", body);
    const tag_t first = feature("EXTRACT_BODY", body, {other, tool}, {" target", "Tool Body"});
    const tag_t second = feature("EXTRACT_BODY", body, {other}, {" Face  from BLOCK"});
    Nx_Feature_Data named;
    named.name = "EXTRACT_BODY(7)";
    // The name, parents and descriptions are given as pointers to locals. The tool body is the
    // only parent passed here, with the matching text beside it.
    named.parents = &tool;
    const char* tool_text = "Tool Body";
    named.descriptions = &tool_text;
    named.parent_count = 1;
    ASSERT_EQ(nx_set_feature_data(first, &named), 0);
    // The occurrence tag differs from the body tag so that the log can show which is used where:
    // one line names the body, the INFO line names 77, and the entry stores the body.
    const tag_t occurrence_tag = 77;
    nx_reader_environment.debug = true;
    const std::string log =
        messages([&] { EXPECT_EQ(check_extract_body(body, occurrence_tag), 0); });
    EXPECT_TRUE(has(log, "<FEAT> - 2 EXTRACT_BODY types in sol " + text(body) + "\n"));
    EXPECT_TRUE(has(log, "<FEAT> - INFO -- 2 EXTRACT_BODY types in sol 77\n"));
    EXPECT_TRUE(has(log, "<FEAT> - Total EXTRACT_BODY info :"));
    ASSERT_EQ(nx_reader_state.extract_bodies.size(), 2u);
    const Extract_Body& a = nx_reader_state.extract_bodies[0];
    EXPECT_EQ(a.extract_tag, first);
    EXPECT_EQ(a.extract_name, "EXTRACT_BODY(7)");
    // The tool body is stored as its negated tag, so tag 52 would be kept as -52. An entry without
    // a tool body holds plain -1, as the second one shows.
    EXPECT_EQ(a.parent_body_id, -static_cast<int>(tool));
    EXPECT_EQ(a.body_id, body);
    // Listing an extract makes no detail; -1 marks that neither a detail nor a ditto is known yet.
    EXPECT_EQ(a.detail_id, -1);
    EXPECT_EQ(a.ditto_id, -1);
    EXPECT_EQ(a.num_feat, 0);
    const Extract_Body& b = nx_reader_state.extract_bodies[1];
    EXPECT_EQ(b.extract_tag, second);
    EXPECT_EQ(b.parent_body_id, -1) << "no tool-body parent";
    EXPECT_EQ(check_extract_body(body, body), 0);
    EXPECT_EQ(nx_reader_state.extract_bodies.size(), 2u) << "listed once";
    EXPECT_EQ(check_extract_body(tool, tool), 0) << "no EXTRACT_BODY feature";
    catia4_driver_settings.smart = 0;
    // The list is emptied first. Otherwise the entries from the earlier checks would remain and
    // say nothing about the smart setting.
    nx_reader_state.extract_bodies.clear();
    EXPECT_EQ(check_extract_body(body, body), 0);
    EXPECT_TRUE(nx_reader_state.extract_bodies.empty()) << "smart off lists nothing";
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Body_Checks_Test, ABodyFeatureListOfATypeCountsOnlyThatType)
{
    const tag_t body = solid_block();
    const tag_t a = feature("EXTRACT_BODY", body);
    feature("BLOCK", body);
    const tag_t b = feature("EXTRACT_BODY", body);
    uf_list_s* list = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_feats(body, &list), 0);
    // The vector starts with a foreign tag to show that the function replaces the contents and
    // does not append to them.
    std::vector<tag_t> tags = {99};
    EXPECT_EQ(list_body_features_ug(list, 3, &tags, "EXTRACT_BODY"), 2);
    EXPECT_EQ(tags, (std::vector<tag_t>{a, b}));
    // The number limits the list elements looked at, not the matches. The first two are an
    // EXTRACT_BODY and the BLOCK, so one match remains; a limit of 99 stops at the end of the
    // list.
    EXPECT_EQ(list_body_features_ug(list, 2, &tags, "EXTRACT_BODY"), 1) << "the first two only";
    EXPECT_EQ(list_body_features_ug(list, 99, &tags, "EXTRACT_BODY"), 2) << "not past the list";
    EXPECT_EQ(list_body_features_ug(list, 3, &tags, "PROMOTION"), 0);
    EXPECT_TRUE(tags.empty());
    // A missing list counts as an empty one and gives 0, while a missing result vector is an error
    // and gives -1.
    EXPECT_EQ(list_body_features_ug(nullptr, 3, &tags, "EXTRACT_BODY"), 0);
    EXPECT_EQ(list_body_features_ug(list, 3, nullptr, "EXTRACT_BODY"), -1);
    UF_MODL_delete_list(&list);
}

TEST_F(Body_Checks_Test, ABodyThatIsNoOccurrenceNamesNoComponent)
{
    const tag_t body = solid_block();
    // A nonzero start value shows that the function itself writes NULL_TAG for a body that is no
    // occurrence.
    tag_t component = 5;
    const std::string log =
        messages([&] { EXPECT_EQ(ask_component_of_body_occ(body, &component), 0); });
    EXPECT_EQ(component, NULL_TAG);
    EXPECT_FALSE(has(log, "is a Body Occurrence"));
    ASSERT_EQ(UF_OBJ_delete_object(body), 0);
    // The error text goes to standard output and not to the message log, hence the other way of
    // capturing it.
    const std::string out =
        quillon_test::stdout_of([&] { ask_component_of_body_occ(body, &component); });
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'ask_component_of_body_occ'")) << out;
    EXPECT_EQ(component, NULL_TAG);
}

TEST_F(Body_Checks_Test, APromotedBodyIsListedOnceAndAnswersOneWithoutASecondSuppression)
{
    const tag_t body = solid_block(), tool = solid_block(1), other = solid_block(2);
    // The first parent is skipped because it is described as a target. The second counts as a tool
    // body although a number follows the words, so the description need not equal "Tool Body"
    // exactly.
    const tag_t promotion = feature("PROMOTION", body, {other, tool}, {" target", "Tool Body (2)"});
    const tag_t blend = feature("BLEND", body);
    // The promotion query answers 1 from its first call onwards, so the repeated check further
    // down sees a promotion as well.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_is_object_a_promotion=answer:1@1+"), 0);
    int result = -9;
    const std::string log = messages([&] { result = check_promoted_body(body, body); });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(has(log, "<FEAT> - promoted solid '" + text(body) + " has PROMOTION tag " +
                             text(promotion) + "\n"));
    ASSERT_EQ(nx_reader_state.promote_bodies.size(), 1u);
    const Promote_Body& entry = nx_reader_state.promote_bodies[0];
    EXPECT_EQ(entry.parent_body_tag, tool) << "the first parent told a tool body";
    // The entry holds every feature of the body, not just the PROMOTION, and both are suppressed
    // in one call.
    EXPECT_EQ(entry.feature_tags, (std::vector<tag_t>{promotion, blend}));
    EXPECT_EQ(entry.suppress_flag, 1);
    EXPECT_EQ(suppressed(promotion) + suppressed(blend), 2);
    EXPECT_EQ(suppress_calls(), 1);
    EXPECT_EQ(check_promoted_body(body, body), 1) << "a listed promoted body";
    EXPECT_EQ(nx_reader_state.promote_bodies.size(), 1u);
    EXPECT_EQ(suppress_calls(), 1) << "no second suppression";
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Body_Checks_Test, APromotionWithoutSmartOrWithoutAToolBodyIsNotListed)
{
    const tag_t body = solid_block(), edge = solid_block(1);
    feature("PROMOTION", body, {edge}, {" Edge  from BLOCK"});
    ASSERT_EQ(nx_inject_faults("UF_OBJ_is_object_a_promotion=answer:1@1+"), 0);
    catia4_driver_settings.smart = 0;
    // The answer says what the body is, not whether it was listed: a promotion gives 1 even with
    // smart off, when no entry is made.
    EXPECT_EQ(check_promoted_body(body, body), 1) << "still a promotion";
    EXPECT_TRUE(nx_reader_state.promote_bodies.empty());
    catia4_driver_settings.smart = 1;
    EXPECT_EQ(check_promoted_body(body, body), -1) << "no tool body among its parents";
    // The entry is made before the parents are searched and stays after the failure, with the
    // PROMOTION as its one feature and nothing suppressed.
    ASSERT_EQ(nx_reader_state.promote_bodies.size(), 1u);
    EXPECT_EQ(nx_reader_state.promote_bodies[0].num_feat, 1);
    EXPECT_EQ(suppress_calls(), 0);
}

// The tool body of a record is the first "Tool Body" parent of its PROMOTION or LINKED_BODY
// feature, also for a linked body whose parent is its link source: the body its history names.
TEST_F(Body_Checks_Test, ARecordsToolBodyIsItsFeaturesFirstToolBodyParentForLinksToo)
{
    const tag_t linked = solid_block(), source = solid_block(1), tool = solid_block(2);
    const tag_t second_tool = solid_block(3), other = solid_block(4);
    feature("LINKED_BODY", linked, {other, tool}, {" target", "Tool Body"}, source);
    feature("LINKED_BODY", linked, {second_tool}, {"Tool Body"}, source);
    ASSERT_EQ(check_linked_body(NULL_TAG, linked), 2);
    const tag_t promoted = solid_block(5), promotion_tool = solid_block(6);
    feature("PROMOTION", promoted, {promotion_tool}, {"Tool Body"});
    // The promotion answer is injected only after the linked body has been checked, so that check
    // runs with the ordinary answers.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_is_object_a_promotion=answer:1@1+"), 0);
    ASSERT_EQ(check_promoted_body(promoted, promoted), 1);
    ASSERT_EQ(nx_reader_state.promote_bodies.size(), 2u);
    // The entry keeps two bodies: parent_body_tag is the link source, and tool_body_tag the first
    // parent described as a tool body. For the promotion the second field is its only tool parent.
    EXPECT_EQ(nx_reader_state.promote_bodies[0].parent_body_tag, source);
    EXPECT_EQ(nx_reader_state.promote_bodies[0].tool_body_tag, tool) << "the first link's";
    EXPECT_EQ(nx_reader_state.promote_bodies[1].tool_body_tag, promotion_tool);
    EXPECT_EQ(is_promotion_tool_body(tool), 1);
    EXPECT_EQ(is_promotion_tool_body(promotion_tool), 1);
    // The source is stored in an entry, but as the parent. The query looks at tool bodies alone
    // and so answers 0.
    EXPECT_EQ(is_promotion_tool_body(source), 0) << "a link source is no tool body";
    EXPECT_EQ(is_promotion_tool_body(second_tool), 0) << "only the first tool body counts";
}
