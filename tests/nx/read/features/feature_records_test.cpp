// The feature record at its start, the texts it keeps, and the sequence number of a name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/features/feature_records.h"
#include "runtime/messages.h"
#include "tests/support/progress_capture.h"

namespace {

class Feature_Records_Test : public ::testing::Test {
protected:
    void SetUp() override { progress_log.debug_on = 1; }
    // Runs the call and returns the text capture_ recorded during it. The lambdas passed in hand
    // their results back through captured references, so one run gives both the answer and its
    // log.
    std::string messages(const std::function<void()>& call) { return capture_.written(call); }
    quillon_test::Progress_Capture capture_;
};

} // namespace

TEST_F(Feature_Records_Test, TheSequenceNumberIsInTheLastParentheses)
{
    // Two cases built from this tail sit on either side of the length limit. With 29 characters
    // the number reads as 7; one more leading zero leaves the value alone but must give -1.
    const std::string longest_tail = std::string(27, '0') + "7)"; // 29 characters after "("
    const struct {
        std::string name;
        int number;
    } cases[] = {
        {"X(12)", 12},
        {"BLOCK(1)", 1},
        {"INSTANCE[0](5)/CYLINDER(2)", 2},
        {"A(3)(40)", 40},
        {"X(0)", 0},
        {"X(" + longest_tail, 7},
        {"X", -1},
        {"", -1},
        {"X(", -1},
        {"X()", -1},
        {"X(abc)", -1},
        {"X(-3)", -1},
        {"X(0" + longest_tail, -1},              // 30 characters after "("
        {"X(" + std::string(20, '9') + ")", -1}, // no int holds it
    };
    for (const auto& c : cases) {
        int number = 99;
        const std::string log = messages([&] { number = feature_sequence_number(c.name.c_str()); });
        EXPECT_EQ(number, c.number) << c.name;
        const std::string error =
            "Error - determining sequence number for feature '" + c.name + "'\n";
        // Both sides are booleans, so the error line has to appear exactly when -1 is expected.
        // X(0) answers 0 and must stay silent.
        EXPECT_EQ(log.find(error) != std::string::npos, c.number == -1) << c.name << log;
    }
    // Null is checked outside the table because the table's std::string names cannot be built from
    // a null pointer.
    EXPECT_EQ(feature_sequence_number(nullptr), -1);
}

TEST_F(Feature_Records_Test, RecordsStartAtTheirInitialValues)
{
    std::vector<Feat_struc> feat(3);
    // Record 1 is filled with values that differ from the starting ones, so the checks below pass
    // only if the call really resets it, its parent list included. Record 0 stays as constructed.
    feat[1].ftype = "BLOCK";
    feat[1].ug_tag = 9;
    feat[1].hist_proc_no = -4;
    feat[1].parent_tags = {1, 2};
    feat[2].suppressed = 1;
    init_feature_records(feat.data(), 2);
    for (int i = 0; i < 2; ++i) {
        const Feat_struc& f = feat[static_cast<std::size_t>(i)];
        EXPECT_EQ(f.ftype, "");
        EXPECT_EQ(f.ug_tag, NULL_TAG);
        EXPECT_EQ(f.gco_id, 0);
        EXPECT_EQ(f.work_id, -1);
        EXPECT_TRUE(f.parent_tags.empty());
        EXPECT_EQ(f.hist_proc_no, 1);
        EXPECT_EQ(f.target_ref, -1);
        EXPECT_EQ(f.tool_ref, -1);
        EXPECT_EQ(f.ug_boolean, FEAT_BOOLEAN_UNASKED);
        EXPECT_EQ(f.suppressed, 0);
    }
    EXPECT_EQ(feat[2].suppressed, 1); // beyond the count: untouched
    // A null array with a count above zero must simply return; surviving the call is the whole
    // check.
    init_feature_records(nullptr, 3);
}

TEST_F(Feature_Records_Test, TextsAreCutToWhatARecordKeeps)
{
    // Five characters over the limit, so the result must come out at exactly FEAT_NAME_MAX
    // characters.
    const std::string long_name(FEAT_NAME_MAX + 5, 'n');
    EXPECT_EQ(feature_record_text(long_name.c_str(), FEAT_NAME_MAX).size(), FEAT_NAME_MAX);
    EXPECT_EQ(feature_record_text("BLOCK", FEAT_TYPE_MAX), "BLOCK");
    EXPECT_EQ(feature_record_text(nullptr, FEAT_TYPE_MAX), "");
}
