// The feature route's two summary tables as the read channel gets them, line for line, from queue
// entries built by hand: the pre-pass table's three kinds of row and its warning, the closing
// table's rows of bodies read by their features and of bodies read through the kernel.
#include <gtest/gtest.h>

#include <string>

#include "nx/read/body_history/feature_preprocess.h"
#include "nx/read/features/feature_records.h"
#include "tests/support/progress_capture.h"

namespace {

using quillon_test::Progress_Capture;
using quillon_test::stdout_of;

Feature_Process_Entry entry(int body, int features, int prim, int bools, int opers,
                            int unsupported = 0, int with_children = 0)
{
    Feature_Process_Entry e;
    e.body_tag = body;
    e.num_feat = features;
    e.num_prim = prim;
    e.num_bool = bools;
    e.num_oper = opers;
    e.num_unsupported = unsupported;
    e.num_noproc_ref = with_children;
    return e;
}

Feature_Process_Entry outcome(int body, int features, int status, int unsupported = 0,
                              int failed = 0, int partial = 0, int suppressed = 0)
{
    Feature_Process_Entry e = entry(body, features, 0, 0, 0, unsupported);
    e.status = status;
    e.num_failed = failed;
    e.num_partial = partial;
    e.num_suppressed = suppressed;
    return e;
}

const std::string PRE_HEAD =
    "\n"
    "+--------------------------------+\n"
    "| Feature Pre Processing Summary |\n"
    "+--------------------------------+\n"
    "\n"
    "+-----------------------------------------------------------------+\n"
    "|         | No. of   |     Numbers of                    |Attempt |\n"
    "| Body Id | features | Prims | Bools | Opers | Noproc    | Action |\n"
    "+---------+----------+-------+-------+-------+-----------+--------+\n";
const std::string PRE_ROW_RULE =
    "+---------+----------+-------+-------+-------+-----------+--------+\n";
const std::string PRE_END = "+-----------------------------------------------------------------+\n";
const std::string ACTION_KEY = "\n"
                               "+--------------------------------+\n"
                               "|    Action Attempt - KEY        |\n"
                               "+--------------------------------+\n"
                               "| F  -  Feature processing       |\n"
                               "| FX -  Feature processing except|\n"
                               "|        unsupported features    |\n"
                               "| PS -  via Parasolid            |\n"
                               "+--------------------------------+\n"
                               "\n"
                               "+-------------------------------------------------------------+\n"
                               "| Prims       - Primitives (e.g. Cone, block, ...)            |\n"
                               "| Bools       - Booleans   (e.g. Unite, Subtract, ...)        |\n"
                               "| Opers       - Tool Operations (e.g. Chamfer, Hole, ...)     |\n";
const std::string NOPROC_KEY = "| Noproc      - Not supported, not processed                  |\n";
const std::string NOPROC_REF_KEY =
    "| Noproc(ref) - Not supported, (& referenced children) - Abort|\n";
const std::string KEY_END = "+-------------------------------------------------------------+\n"
                            "\n";

const std::string POST_HEAD = "\n"
                              "+---------------------------------+\n"
                              "| Feature Post Processing Summary |\n"
                              "+---------------------------------+\n"
                              "\n"
                              "+-----------------------------+\n"
                              "| No. of  |         |         |\n"
                              "| Bodies  | Success | Failed  |\n"
                              "+---------+---------+---------+\n";
const std::string POST_COLUMNS =
    "+---------+----------+--------+\n"
    "\n"
    "\n"
    "+------------------------------------------------------------------+\n"
    "|         | No. of   | Processing   |    No. Features processed    |\n"
    "| Body Id | features |Attempt|Actual|Success|Failed |Partial|Noproc|\n"
    "+---------+----------+-------+------+-------+-------+-------+------+\n";
const std::string POST_ROW_RULE =
    "+---------+----------+-------+------+-------+-------+-------+------+\n";
const std::string POST_END =
    "+------------------------------------------------------------------+\n"
    "\n";

class Feature_Summary_Test : public testing::Test {
protected:
    // The read channel's text and the screen's.
    std::string summary(const Feature_Process_List& list, int pass, std::string* screen = nullptr)
    {
        std::string text;
        const std::string out =
            stdout_of([&] { text = capture_.written([&] { print_feature_summary(list, pass); }); });
        if (screen != nullptr) *screen = out;
        return text;
    }
    Progress_Capture capture_;
};

// One body of each kind of row: read whole ("F", its tag made positive), read but for its
// unsupported features ("FX"), nothing left to read ("PS"). The rows line up with the head.
TEST_F(Feature_Summary_Test, PrePassTableHasOneRowOfEachKindAndWarnsOfTheUnsupportedFeatures)
{
    const Feature_Process_List list = {entry(-301, 5, 3, 1, 1), entry(42, 4, 1, 0, 1, 2),
                                       entry(7, 2, 0, 0, 0, 2)};
    std::string screen;
    const std::string text = summary(list, FEATURE_SUMMARY_PRE, &screen);
    const std::string expected =
        PRE_HEAD + "| 301     | 5        | 3     | 1     | 1     | 0         |   F    |\n" +
        PRE_ROW_RULE + "| 42      | 4        | 1     | 0     | 1     | 2         |   FX   |\n" +
        PRE_ROW_RULE + "| 7       | 2        | 0     | 0     | 0     | 2         |   PS   |\n" +
        PRE_END + ACTION_KEY + NOPROC_KEY + KEY_END + "\n" +
        "<FEAT> - Warning - 4 features unsupported - not processed\n" + "\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(screen, "\n<FEAT> - Warning - 4 features unsupported - not processed\n\n");
}

// A body whose features were all suppressed (and deleted) has nothing to count: zeros and "F".
TEST_F(Feature_Summary_Test, BodyWithEveryFeatureSuppressedShowsZerosAndF)
{
    const std::string text = summary({entry(5, 0, 0, 0, 0)}, FEATURE_SUMMARY_PRE);
    EXPECT_EQ(text, PRE_HEAD +
                        "| 5       | 0        | 0     | 0     | 0     | 0         |   F    |\n" +
                        PRE_END + ACTION_KEY + NOPROC_KEY + KEY_END);
}

// An unsupported feature with children: both numbers and "PS", the abort key, no warning; the
// body was never tried, so the closing table has nobody to show and prints nothing.
TEST_F(Feature_Summary_Test, UnsupportedFeatureWithChildrenShowsBothNumbersAndNoWarning)
{
    const Feature_Process_List list = {entry(9, 3, 1, 0, 1, 1, 1), entry(11, 4, 1, 0, 0, 3)};
    std::string screen;
    const std::string text = summary(list, FEATURE_SUMMARY_PRE, &screen);
    EXPECT_EQ(text, PRE_HEAD +
                        "| 9       | 3        | 1     | 0     | 1     | 1   (1  ) |   PS   |\n" +
                        PRE_ROW_RULE +
                        "| 11      | 4        | 1     | 0     | 0     | 3         |   FX   |\n" +
                        PRE_END + ACTION_KEY + NOPROC_REF_KEY + KEY_END);
    EXPECT_EQ(screen, "");
    Feature_Process_List refused = {entry(9, 3, 1, 0, 1, 1, 1)};
    refused[0].status = FEATURE_HISTORY_ABANDON;
    EXPECT_EQ(summary(refused, FEATURE_SUMMARY_POST), "");
}

// Three unsupported childless features over two bodies: one warning, of all three.
TEST_F(Feature_Summary_Test, WarningCountsTheUnsupportedFeaturesOfEveryBody)
{
    const Feature_Process_List list = {entry(21, 4, 1, 0, 0, 3), entry(22, 2, 2, 0, 0)};
    std::string screen;
    const std::string text = summary(list, FEATURE_SUMMARY_PRE, &screen);
    EXPECT_EQ(screen, "\n<FEAT> - Warning - 3 features unsupported - not processed\n\n");
    const std::string tail = NOPROC_KEY + KEY_END + "\n" +
                             "<FEAT> - Warning - 3 features unsupported - not processed\n" + "\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
}

// Every outcome of the feature pass: a success ("FX" for the unsupported feature, its success
// count what is left), one partly read and one with a failed feature (read by their features all
// the same), and one given up and read through the kernel ("PS", no counts, a failure).
TEST_F(Feature_Summary_Test, ClosingTableShowsEachBodysOutcome)
{
    const Feature_Process_List list = {
        outcome(-31, 6, FEATURE_READ, 1, 0, 0, 1),
        outcome(32, 3, FEATURE_READ_PARTLY, 0, 0, 1),
        outcome(33, 2, FEATURE_READ_FAILED, 0, 1),
        outcome(34, 3, FEATURE_HISTORY_ABANDON),
    };
    const std::string text = summary(list, FEATURE_SUMMARY_POST);
    const std::string expected =
        POST_HEAD + "| 4       | 1       | 3       |\n" + POST_COLUMNS +
        "| 31      | 6        |  FX   |  FX  | 4     | 0     | 0     | 1    |\n" + POST_ROW_RULE +
        "| 32      | 3        |  F    |  F   | 2     | 0     | 1     | 0    |\n" + POST_ROW_RULE +
        "| 33      | 2        |  F    |  F   | 1     | 1     | 0     | 0    |\n" + POST_ROW_RULE +
        "| 34      | 3        |  F    |  PS  | -     | -     | -     | -    |\n" + POST_END;
    EXPECT_EQ(text, expected);
}

// The table closes after its own last row even when a body that takes no part follows it.
TEST_F(Feature_Summary_Test, ClosingTableClosesAfterItsLastRowWhateverFollowsInTheList)
{
    const Feature_Process_List list = {outcome(41, 2, FEATURE_READ), entry(42, 3, 1, 0, 1, 1, 1)};
    const std::string text = summary(list, FEATURE_SUMMARY_POST);
    EXPECT_EQ(text, POST_HEAD + "| 1       | 1       | 0       |\n" + POST_COLUMNS +
                        "| 41      | 2        |  F    |  F   | 2     | 0     | 0     | 0    |\n" +
                        POST_END);
}

TEST_F(Feature_Summary_Test, UnknownPassOrEmptyListPrintsNoClosingTable)
{
    EXPECT_EQ(summary({outcome(41, 2, FEATURE_READ)}, 2), "");
    EXPECT_EQ(summary({}, FEATURE_SUMMARY_POST), "");
}

} // namespace
