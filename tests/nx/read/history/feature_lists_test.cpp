// The features of one type in a body's feature list, and the printers of the promoted and
// extracted body records in the texts the debug channel carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/history/feature_lists.h"
#include "nx/read/reader_state.h"
#include "tests/nx/read/history/history_fixture.h"

using history_test::has;
using history_test::History_Test;

namespace {

// Feeds list_body_features_ug hand-built feature lists, with faults injected into chosen NX calls,
// and checks the tags it stores, the count it returns and what it traces. The two printers are
// checked by filling nx_reader_state with records and comparing the captured messages. The trace
// appears only while nx_reader_environment.debug is on, so the first test switches it on and then
// off again.
class Feature_Lists_Test : public History_Test {};

TEST_F(Feature_Lists_Test, AFailingTypeQueryAnswersMinusOneAndTheMatchesAreTraced)
{
    const tag_t a = feature("EXTRACT_BODY"), b = feature("BLOCK"), c = feature("EXTRACT_BODY");
    // The BLOCK sits between the two matches so that a position in the list differs from a running
    // number of matches.
    uf_list_p_t list = list_of({a, b, c});
    std::vector<tag_t> tags;
    nx_reader_environment.debug = true;
    std::string log =
        messages([&] { EXPECT_EQ(list_body_features_ug(list, 3, &tags, "EXTRACT_BODY"), 2); });
    EXPECT_EQ(tags, (std::vector<tag_t>{a, c}));
    EXPECT_TRUE(has(log, "<FEAT> - 0 - tag '" + std::to_string(a) + "' type 'EXTRACT_BODY'\n"))
        << log;
    // The traced number is the position in the list: c is the second match but prints as 2, after
    // a at 0.
    EXPECT_TRUE(has(log, "<FEAT> - 2 - tag '" + std::to_string(c) + "' type 'EXTRACT_BODY'\n"))
        << log;
    EXPECT_FALSE(has(log, "type 'BLOCK'")) << "only the matches";
    // the second feature's type in the counting pass
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feat_type=ifail:947002@2"), 0);
    // The vector still holds a and c from the first call, so finding it empty afterwards shows
    // that a failure clears old results.
    log = messages([&] { EXPECT_EQ(list_body_features_ug(list, 3, &tags, "EXTRACT_BODY"), -1); });
    EXPECT_TRUE(tags.empty());
    EXPECT_TRUE(has(log, "UF_MODL_ask_feat_type")) << log;
    nx_clear_faults();
    nx_reader_environment.debug = false;
    // Result and tags do not depend on the debug switch; only the trace goes away.
    log = messages([&] { EXPECT_EQ(list_body_features_ug(list, 3, &tags, "EXTRACT_BODY"), 2); });
    EXPECT_FALSE(has(log, "<FEAT> - 0 - tag")) << "a debug trace";
}

TEST_F(Feature_Lists_Test, AListWhoseCountCannotBeHadAnswersMinusOne)
{
    uf_list_p_t list = list_of({feature("EXTRACT_BODY")});
    // The stale entry 5 must be gone after the failure, so a caller cannot take old tags for a
    // result.
    std::vector<tag_t> tags = {5};
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_list_count=ifail:947002@1"), 0);
    EXPECT_EQ(list_body_features_ug(list, 1, &tags, "EXTRACT_BODY"), -1);
    EXPECT_TRUE(tags.empty());
}

TEST_F(Feature_Lists_Test, ATypeQueryFailingInTheStoringPassKeepsTheCountToWhatWasStored)
{
    const tag_t a = feature("LINKED_BODY"), b = feature("LINKED_BODY");
    uf_list_p_t list = list_of({a, b});
    std::vector<tag_t> tags;
    // two counted, then the second's type refused while storing
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feat_type=ifail:947002@4"), 0);
    // The counting pass makes type queries 1 and 2, the storing pass 3 and 4, so the fault hits b
    // after a is stored. Unlike a failure while counting, this gives the shorter count, 1, and not
    // -1.
    EXPECT_EQ(list_body_features_ug(list, 2, &tags, "LINKED_BODY"), 1);
    EXPECT_EQ(tags, std::vector<tag_t>{a}) << "the result names only the tags given";
}

TEST_F(Feature_Lists_Test, ThePromoteRecordsPrintEveryNotedFeatureAndNoMore)
{
    Promote_Body p;
    p.body_tag = 11;
    p.parent_body_tag = 12;
    p.suppress_flag = 1;
    p.num_feat = 3; // one more than stored: never read past the arrays
    p.feature_tags = {21, 22};
    p.feature_types = {"PROMOTION", "BLEND"};
    p.feature_states = {PROMOTE_FEATURE_SUPPRESSED_HERE, PROMOTE_FEATURE_ALREADY_SUPPRESSED};
    // The default record has no features and must still print, with num_feat = 0.
    nx_reader_state.promote_bodies = {p, Promote_Body{}};
    const std::string log = messages([] { print_promote_body_info_ug(); });
    EXPECT_EQ(log.find("<FEAT> - Total PROMOTE BODY info :\n"), 0u) << log;
    // The states print as their numbers: 1 for suppressed here, 2 for already suppressed.
    for (const char* line :
         {"<FEAT> -  body tag = 11\n", "<FEAT> -  parent body tag = 12\n",
          "<FEAT> -  suppress flag = 1\n", "<FEAT> -  num_feat = 3\n",
          "<FEAT> -  feat 0 - Tag 21 'PROMOTION', suppressed = 1\n",
          "<FEAT> -  feat 1 - Tag 22 'BLEND', suppressed = 2\n", "<FEAT> -  num_feat = 0\n"})
        EXPECT_TRUE(has(log, line)) << line << log;
    EXPECT_FALSE(has(log, "feat 2 -"));
}

TEST_F(Feature_Lists_Test, AnExtractRecordPrintsItselfThenTheWholeList)
{
    Extract_Body named;
    named.extract_tag = 31;
    named.extract_name = "EXTRACT_BODY(4)";
    named.detail_id = 5;
    // Negative ids must come out with their sign, as in -6 and -32 below.
    named.ditto_id = -6;
    named.parent_body_id = -32;
    named.body_id = 33;
    named.num_feat = 1;
    named.feat_tags = {41};
    named.feat_names = {"BLOCK(1)"};
    Extract_Body unnamed;
    unnamed.extract_tag = 34;
    // The list holds copies, so the record passed to the printer is a separate object from its
    // twin in the list.
    nx_reader_state.extract_bodies = {named, unnamed};
    std::string log = messages([&] { print_extract_body_info(&unnamed); });
    // The tag line is followed directly by the detail line, so a name line printed between them
    // would break the match. The unset detail id shows as -1.
    const std::string one = "<FEAT> - EXTRACT_BODY info :\n<FEAT> -  extract tag = 34\n"
                            "<FEAT> -  detail id = -1\n";
    EXPECT_EQ(log.find(one), 0u) << "no name line for a record without a name\n" << log;
    // This offset splits the log. The searches below start from it, so text from the single
    // record's own block cannot satisfy them.
    const size_t total = log.find("<FEAT> - Total EXTRACT_BODY info :\n");
    ASSERT_NE(total, std::string::npos) << log;
    for (const char* line :
         {"<FEAT> -  extract tag = 31\n", "<FEAT> -  extract_name = EXTRACT_BODY(4)\n",
          "<FEAT> -  detail id = 5\n", "<FEAT> -  ditto id = -6\n",
          "<FEAT> -  parent_body_id = -32\n", "<FEAT> -  body_id = 33\n",
          "<FEAT> -  num_feat = 1\n", "<FEAT> -  feat 0 - Tag 41 'BLOCK(1)'\n"})
        EXPECT_NE(log.find(line, total), std::string::npos) << line << log;
    EXPECT_NE(log.find("<FEAT> -  extract tag = 34\n", total), std::string::npos)
        << "the given record again in the list";
    // With no record given, the single block is skipped and the list heading comes first.
    log = messages([] { print_extract_body_info(nullptr); });
    EXPECT_EQ(log.find("<FEAT> - Total EXTRACT_BODY info :\n"), 0u) << log;
}

} // namespace
