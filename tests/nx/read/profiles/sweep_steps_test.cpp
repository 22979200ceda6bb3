// The steps the sweep readers share: the call checked, the parameter texts checked against the
// feature's expressions on either channel, and the profile step's roll-back undone on every
// path that made it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/profiles/sweep_steps.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_history.h"
#include "runtime/messages.h"
#include "tests/nx/read/profiles/sweep_fixture.h"

using namespace sweep_read_test;
using suppression_test::has;

namespace {

// Lines whose values show what was written where: the text, then the numbers.
constexpr Expression_Check_Line TEST_LINES[4] = {
    {"E0 %s %f %f\n", "M0 %s %f\n", "A0 %s %f\n"},
    {"E1 %s %f %f\n", "M1 %s %f\n", "A1 %s %f\n"},
    {"E2 %s %f %f\n", "M2 %s %f\n", "A2 %s %f\n", true},
    {"E3 %s %f %f\n", "M3 %s %f\n", "A3 %s value = 0\n"},
};

class Sweep_Steps : public Sweep_Read_Test {
protected:
    // A block whose three lengths are the expressions e1 = 10, e2 = 20, e3 = 30.
    tag_t block_of_expressions()
    {
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {text("e1=10"), text("e2=20"), text("e3=30")};
        tag_t block = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block), 0);
        return block;
    }
    std::string check(tag_t feature, const Expression_Check& c, std::string* texts,
                      const double* values, int* count)
    {
        return messages([&] { *count = check_parameter_expressions(feature, c, texts, values); });
    }
};

TEST_F(Sweep_Steps, TheCallNeedsItsSlotsAndOutsideSingleFeatureModeItsRecord)
{
    const tag_t f = feat(NX_FEATURE_EXTRUSION, {}, NULL_TAG, "REVOLVED(1)");
    std::vector<Feat_struc> feats = records({f});
    struct Case {
        const char* what;
        GCO_Data* slots;
        int idx;
        bool alone;
        bool ok;
    };
    const Case cases[] = {
        {"the record", slots_.data(), 0, false, true},
        {"no slots", nullptr, 0, false, false},
        {"an index past the records", slots_.data(), 1, false, false},
        {"a negative index", slots_.data(), -1, false, false},
        {"alone, no records", slots_.data(), 5, true, true},
    };
    for (const Case& c : cases) {
        nx_reader_state.single_feature_mode = c.alone ? 1 : 0;
        Sweep_Work w;
        bool ok = false;
        const std::string out = messages([&] {
            ok = init_sweep_work(&w, "revolved", f, LAYER, c.idx, c.alone ? nullptr : feats.data(),
                                 c.alone ? 0 : 1, c.slots, CAPACITY, &num_ents_);
        });
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(has(out, "<FEAT> - Error - revolved feature " + std::to_string(f) +
                               " read without its records\n"),
                  !c.ok)
            << c.what;
        if (ok) {
            EXPECT_EQ(w.read.rec, c.alone ? nullptr : &feats[0]) << c.what;
            EXPECT_EQ(w.count, c.alone ? 0 : 1) << c.what;
        }
    }
    nx_reader_state.single_feature_mode = 0;
}

// Three expressions for four parameters: the first matches, the second disagrees, the third
// disagrees and still traces its match, the fourth has none and takes its value as text.
TEST_F(Sweep_Steps, ExpressionTextsReplaceTheParametersAndDisagreementsAreErrors)
{
    const tag_t block = block_of_expressions();
    nx_reader_environment.debug = true;
    Expression_Check c;
    c.lines = TEST_LINES;
    c.count = 4;
    std::string texts[4] = {"10", "25", "31", "kept"};
    const double values[4] = {10, 25, 31, 0.125};
    int count = -1;
    const std::string out = check(block, c, texts, values, &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(texts[0], "e1=10");
    EXPECT_EQ(texts[1], "e2=20");
    EXPECT_EQ(texts[2], "e3=30");
    EXPECT_EQ(texts[3], "0.125");
    EXPECT_TRUE(has(out, "<FEAT> -   num_exps = 3\n")) << out;
    EXPECT_TRUE(has(out, "M0 e1=10 10.000000\n")) << out;
    EXPECT_FALSE(has(out, "E0 ")) << out;
    EXPECT_TRUE(has(out, "E1 e2=20 20.000000 25.000000\n")) << out;
    EXPECT_FALSE(has(out, "M1 ")) << out;
    EXPECT_TRUE(has(out, "E2 e3=30 30.000000 31.000000\n")) << out;
    EXPECT_TRUE(has(out, "M2 e3=30 31.000000\n")) << out;
    EXPECT_TRUE(has(out, "A3 0.125 value = 0\n")) << out;

    // Without KWL_DEBUG only the disagreements are written.
    nx_reader_environment.debug = false;
    const std::string quiet = check(block, c, texts, values, &count);
    EXPECT_TRUE(has(quiet, "E1 e2=20 20.000000 25.000000\n")) << quiet;
    EXPECT_TRUE(has(quiet, "E2 ")) << quiet;
    EXPECT_FALSE(has(quiet, "M0 ") || has(quiet, "M2 ") || has(quiet, "A3 ") ||
                 has(quiet, "num_exps"))
        << quiet;
}

// A value within 1e-5 of the expression's matches; texts "%g" of the values past the last one.
TEST_F(Sweep_Steps, ExpressionValuesMatchWithinTheToleranceAndMissingOnesAreWrittenWithG)
{
    const tag_t block = block_of_expressions();
    Expression_Check c;
    c.lines = TEST_LINES;
    c.count = 4;
    std::string texts[4];
    const double values[4] = {10 + 0.9e-5, 20 - 1.1e-5, 30, 1e-7};
    int count = 0;
    const std::string out = check(block, c, texts, values, &count);
    EXPECT_FALSE(has(out, "E0 ")) << out;
    EXPECT_TRUE(has(out, "E1 ")) << out;
    EXPECT_EQ(texts[3], "1e-07");
}

// A text NX cannot give keeps the parameter's; a value it cannot give is compared with nothing.
// Each failure names the expression's number.
TEST_F(Sweep_Steps, AnExpressionsFailedQueriesKeepTheTextAndCompareNothing)
{
    const tag_t block = block_of_expressions();
    const std::string code = std::to_string(NX_status_not_found);
    ASSERT_EQ(nx_inject_faults(("UF_MODL_ask_exp_tag_string=ifail:" + code +
                                "@1;UF_MODL_ask_exp_tag_value=ifail:" + code + "@2")
                                   .c_str()),
              0);
    nx_reader_environment.debug = true;
    Expression_Check c;
    c.lines = TEST_LINES;
    c.count = 2;
    std::string texts[2] = {"kept", "b"};
    const double values[2] = {99, 99};
    int count = 0;
    const std::string out = check(block, c, texts, values, &count);
    EXPECT_EQ(texts[0], "kept");
    EXPECT_EQ(texts[1], "e2=20");
    EXPECT_TRUE(has(out, "ERROR : Failure to ask expression 0 string")) << out;
    EXPECT_TRUE(has(out, "ERROR : Failure to ask expression 1 value")) << out;
    EXPECT_TRUE(has(out, "E0 kept 10.000000 99.000000\n")) << out;
    EXPECT_FALSE(has(out, "E1 ") || has(out, "M1 ")) << out;
}

TEST_F(Sweep_Steps, ExpressionsThatCannotBeAskedLeaveEveryParameterAssumed)
{
    const tag_t not_a_feature = line(0, 0, 0, 1, 0, 0);
    nx_reader_environment.debug = true;
    for (const char* failure : {"Failure to ask expressions of revolution", (const char*)nullptr}) {
        Expression_Check c;
        c.lines = TEST_LINES;
        c.count = 2;
        c.query_failure = failure;
        std::string texts[2] = {"a", "b"};
        const double values[2] = {90, -2.5};
        int count = -1;
        const std::string out = check(not_a_feature, c, texts, values, &count);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(texts[0], "90");
        EXPECT_EQ(texts[1], "-2.5");
        EXPECT_TRUE(has(out, "A0 90 90.000000\n")) << out;
        EXPECT_EQ(has(out, "ERROR : Failure to ask expressions of revolution"), failure != nullptr)
            << out;
    }
}

// On the progress file channel every line goes straight into the file, escaped in an XML file
// so that the document stays well formed, as it stands in a plain one.
TEST_F(Sweep_Steps, ProgressFileLinesAreEscapedInAnXmlFileAndKeptInAPlainOne)
{
    const tag_t block = block_of_expressions();
    static constexpr Expression_Check_Line lines[2] = {
        {"<ERROR> - e %s %f %f\n", "<FEAT> - m %s %f\n", "<FEAT> - a %s %f\n"},
        {"<ERROR> - e %s %f %f\n", "<FEAT> - m & %s %f\n", "<FEAT> - a %s %f\n"},
    };
    Expression_Check c;
    c.lines = lines;
    c.count = 2;
    c.channel = Check_Channel::progress_file;
    nx_reader_environment.debug = true;
    progress_log.debug_on = 0; // the lines bypass the channels
    const double values[2] = {11, 20};
    for (int xml : {1, 0}) {
        progress_log.xml_mode = xml;
        std::string texts[2];
        int count = 0;
        const std::string out = check(block, c, texts, values, &count);
        if (xml) {
            EXPECT_TRUE(has(out, "&lt;ERROR&gt; - e e1=10 10.000000 11.000000\n")) << out;
            EXPECT_TRUE(has(out, "&lt;FEAT&gt; - m &amp; e2=20 20.000000\n")) << out;
            EXPECT_FALSE(has(out, "<FEAT>") || has(out, "<ERROR>")) << out;
        } else {
            EXPECT_TRUE(has(out, "<ERROR> - e e1=10 10.000000 11.000000\n")) << out;
            EXPECT_TRUE(has(out, "<FEAT> - m & e2=20 20.000000\n")) << out;
        }
    }
    progress_log.xml_mode = 0;
}

TEST_F(Sweep_Steps, AloneTheProfileIsTheFaceReadsCurveAndNothingIsAsked)
{
    const tag_t f = feat(NX_FEATURE_EXTRUSION, {}, NULL_TAG, "SWEEP_1");
    nx_reader_state.single_feature_mode = 1;
    Sweep_Work w;
    ASSERT_TRUE(
        init_sweep_work(&w, "sweep", f, LAYER, 0, nullptr, 0, slots_.data(), CAPACITY, &num_ents_));
    nx_journal_clear();
    EXPECT_EQ(run_sweep_profile_step(&w, Profile_Step_Options{}), FEATURE_READ);
    Guide_Step_Options guides;
    guides.alone_guide = true;
    run_sweep_guide_step(&w, guides);
    finish_sweep_work(&w);
    nx_reader_state.single_feature_mode = 0;
    EXPECT_EQ(w.profile, std::vector<int>{1});
    EXPECT_EQ(w.guides, std::vector<int>{1});
    EXPECT_TRUE(w.plane_known);
    EXPECT_EQ(w.cpln[0], 1.0);
    EXPECT_EQ(w.cpln[4], 1.0);
    EXPECT_EQ(w.cpln[8], 1.0);
    EXPECT_EQ(nx_journal_text().find("UF_MODL"), std::string::npos) << nx_journal_text();
}

// NX gives no sweep curves of a feature that is no sweep: the read fails, and the feature the
// step suppressed is brought back.
TEST_F(Sweep_Steps, AFailedCurveQueryFailsTheStepAndTheFeatureComesBack)
{
    const tag_t f = feat(NX_FEATURE_EXTRUSION, {}, NULL_TAG, "REVOLVED(1)");
    std::vector<Feat_struc> feats = records({f});
    Sweep_Work w;
    ASSERT_TRUE(init_sweep_work(&w, "revolved", f, LAYER, 0, feats.data(), 1, slots_.data(),
                                CAPACITY, &num_ents_));
    std::string out = messages([&] {
        EXPECT_EQ(run_sweep_profile_step(&w, Profile_Step_Options{}), FEATURE_READ_FAILED);
    });
    EXPECT_TRUE(has(out, "ERROR : Failure from UF_MODL_ask_sweep_curves")) << out;
    EXPECT_EQ(suppressed(f), 1);
    finish_sweep_work(&w);
    EXPECT_EQ(suppressed(f), 0);
    EXPECT_EQ(w.undo, nullptr);
    EXPECT_EQ(feats[0].suppressed, 0);
    EXPECT_EQ(num_ents_, 1);
}

} // namespace
