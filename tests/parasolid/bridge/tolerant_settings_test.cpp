// The tolerant-modelling settings of the bridge's keyword table, the kernel codes by name and
// the repair issue list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/ps_issues.h"
#include "runtime/settings.h"
#include "tests/parasolid/bridge/bridge_fixture.h"

namespace {

// Checks how command words and environment variables become the bridge's global settings, and how
// those globals steer tolerant modelling, the issue list and the option table. The tests send
// words through parse, which runs the settings pass, and then read the globals. The pass also puts
// back the defaults and empties the issue list, so one test can parse several times over. Some
// tests set a global directly and need no pass. The kernel code names are checked alone first, and
// the issue texts then contain them.
class Tolerant_Settings : public Bridge_Test {
protected:
    static void parse(const std::vector<std::string>& given)
    {
        // The pointers lead into the caller's strings, so they are good only while given lives.
        // The program name takes the first place, as in argv, and is counted in argc.
        std::vector<char*> words = {const_cast<char*>("prog")};
        for (const std::string& w : given) words.push_back(const_cast<char*>(w.c_str()));
        setup_run_settings(static_cast<int>(words.size()), words.data(), 1);
    }
};

TEST_F(Tolerant_Settings, KeywordsReachTheirSettings)
{
    // Each pass starts from the defaults, so no row depends on the one before it: the empty first
    // row gives level 3 and 5e-6. A bare pstolmodel means level 1, and the word after its number
    // is still read as a keyword. Of two opposite words the later one wins. report_issues switches
    // tolm_diags on as well.
    struct Case {
        std::vector<std::string> words;
        int level;
        double tolmin;
        int diags, issues, vcheck, repair, surface;
    } cases[] = {
        {{}, 3, 5e-6, 0, 0, 0, 1, 1},
        {{"pstolmodel"}, 1, 5e-6, 0, 0, 0, 1, 1},
        {{"pstolmodel", "7", "vertex_check"}, 7, 5e-6, 0, 0, 1, 1, 1},
        {{"PSTOLMODEL", "NOPSTOLMODEL"}, 0, 5e-6, 0, 0, 0, 1, 1},
        {{"pstolmin", "1e-5", "tolm_diags"}, 3, 1e-5, 1, 0, 0, 1, 1},
        {{"report_issues"}, 3, 5e-6, 1, 1, 0, 1, 1},
        {{"report_issues", "report_issues_off"}, 3, 5e-6, 0, 0, 0, 1, 1},
        {{"no_repair_bodies", "face_monikers"}, 3, 5e-6, 0, 0, 0, 0, 0},
        {{"NO_REPAIR_BODIES", "REPAIR_BODIES", "face_monikers", "surface_monikers"},
         3,
         5e-6,
         0,
         0,
         0,
         1,
         1},
    };
    for (const Case& c : cases) {
        parse(c.words);
        EXPECT_EQ(pstolmodel, c.level) << c.words.size();
        EXPECT_EQ(pstolmin, c.tolmin);
        EXPECT_EQ(tolm_diags, c.diags);
        EXPECT_EQ(report_issues, c.issues);
        EXPECT_EQ(vertex_check, c.vcheck);
        EXPECT_EQ(repair_bodies, c.repair);
        EXPECT_EQ(surface_monikers, c.surface);
    }
}

TEST_F(Tolerant_Settings, APstolminWithoutAPositiveValueKeepsTheDefault)
{
    for (const std::vector<std::string>& words : {std::vector<std::string>{"pstolmin"},
                                                  {"pstolmin", "-1", "vertex_check"},
                                                  {"pstolmin", "check"}}) {
        const std::string screen = quillon_test::stdout_of([&] { parse(words); });
        EXPECT_TRUE(has(screen, "pstolmin value not defined\n")) << screen;
        EXPECT_EQ(pstolmin, 5e-6);
    }
    // the word after a bad value is read as a keyword still
    EXPECT_EQ(nocheck, 0);
}

TEST_F(Tolerant_Settings, TheLevelFactorAndTheRangeOfLevels)
{
    // The factor is not simply the level: 3 gives 3.0, but 1 and 0 both give 1.5.
    EXPECT_EQ(ps_tolerance_level_factor(3), 3.0);
    EXPECT_EQ(ps_tolerance_level_factor(1), 1.5);
    EXPECT_EQ(ps_tolerance_level_factor(0), 1.5);
    // Both ends are tested from each side: 1 and 99 are on, 0 and 100 are off.
    for (const auto& [level, on] :
         std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {99, 1}, {100, 0}}) {
        pstolmodel = level;
        EXPECT_EQ(ps_tolerant_modelling_on(), on) << level;
    }
}

TEST_F(Tolerant_Settings, TheEnvironmentIsReadOnceByTheSettingsPass)
{
    setenv("KWC_PS_EDGES", "1", 1);
    setenv("DEBUG_PRINT_FACE", "", 1);
    // Removed so that a value inherited from the shell cannot switch ps_kwl_debug on.
    unsetenv("KWL_DEBUG");
    parse({});
    EXPECT_EQ(kwc_ps_edges, 1);
    EXPECT_EQ(debug_print_face, 1);
    EXPECT_EQ(ps_kwl_debug, 0);
    unsetenv("KWC_PS_EDGES");
    unsetenv("DEBUG_PRINT_FACE");
    EXPECT_EQ(kwc_ps_edges, 1); // not read again until the next pass
    parse({});
    EXPECT_EQ(kwc_ps_edges, 0);
}

TEST_F(Tolerant_Settings, KernelCodesByName)
{
    EXPECT_STREQ(ki_error_name(993), "KI_cant_make_bspline");
    EXPECT_STREQ(ki_error_name(1), "KI_bad_angle");
    EXPECT_STREQ(ki_error_name(1078), "KI_empty_body");
    // A code without a name, zero and negatives included, still gives a text, with the number in
    // it.
    EXPECT_STREQ(ki_error_name(0), "PS code 0 - needs mapping to string!");
    EXPECT_STREQ(ki_error_name(-7), "PS code -7 - needs mapping to string!");
}

TEST_F(Tolerant_Settings, TheIssueListKeeps255EntriesThenSaysItIsFull)
{
    add_ps_issue("Repair Edge Issue ", 1013, 5, 77);
    EXPECT_EQ(ps_issue_count(), 0); // the switch is off
    parse({"report_issues"});
    // An id or tag of -1 is left out of the text, so these entries show the tag alone, the id
    // alone, neither, and both.
    add_ps_issue("Repair Edge Issue ", 1013, -1, 77);
    add_ps_issue("Repair Face Issue ", 141, 12, -1);
    add_ps_issue("Repair Shell Issue ", 0, -1, -1);
    add_ps_issue("Repair Face Issue ", 141, 12, 88);
    ASSERT_EQ(ps_issue_count(), 4);
    EXPECT_STREQ(ps_issue_text(0), "Repair Edge Issue  [KI_not_on_edge] PS TAG 77");
    EXPECT_STREQ(ps_issue_text(1), "Repair Face Issue  [KI_su_self_intersect] ZID ID 12");
    EXPECT_STREQ(ps_issue_text(2), "Repair Shell Issue  [PS code 0 - needs mapping to string!]");
    EXPECT_STREQ(ps_issue_text(3), "Repair Face Issue  [KI_su_self_intersect] ZID ID 12 PS TAG 88");
    // The 4 entries above and these 296 make 300 met. Indices 0 to 254 keep their texts, index 255
    // holds the notice, and later issues are only counted. As i starts at 4, entry i carries id i.
    for (int i = 4; i < 300; ++i) add_ps_issue("Repair Edge Issue ", 1013, i, i);
    EXPECT_EQ(ps_issue_count(), 256);
    EXPECT_EQ(ps_issues_met(), 300);
    EXPECT_STREQ(ps_issue_text(254), "Repair Edge Issue  [KI_not_on_edge] ZID ID 254 PS TAG 254");
    EXPECT_STREQ(ps_issue_text(255), "Max PS Issues Found !");
    EXPECT_EQ(ps_issue_text(256), nullptr);
    const std::string log = log_of(print_ps_issues);
    EXPECT_TRUE(has(log, "PS Issues : 300\nRepair Edge Issue  [KI_not_on_edge] PS TAG 77\n"))
        << log;
    // the next run starts empty
    parse({});
    EXPECT_EQ(ps_issue_count(), 0);
    EXPECT_EQ(log_of(print_ps_issues), "");
}

TEST_F(Tolerant_Settings, TheOptionTableLineOfTheIssueList)
{
    report_issues = 1;
    // The whole log is compared, so settings left at their defaults must print no line.
    EXPECT_EQ(log_of(print_bridge_option_lines),
              "| report_issues | ON                 | Report Issues Writing Into PS    |\n");
}

} // namespace
