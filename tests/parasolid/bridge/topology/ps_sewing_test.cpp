// The face bodies of one solid sewn: what the kernel is given, when sewing is skipped, batches,
// failures rolled back, the error callbacks and behaviour switched for the time of the sewing,
// and the problem traces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/topology/ps_sewing.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"

namespace {

using namespace kernel_bodies;

// Does nothing on purpose: the callbacks test needs a handler whose address it can register before
// the sewing and compare with the registered one afterwards.
void count_errors(const char*, PK_ERROR_code_t) {}

class Ps_Sewing_Test : public Bridge_Test {
protected:
    void SetUp() override
    {
        // The base class sets up first, then the sewing settings go back to their defaults. The
        // mode-zero test calls reset_sewing_environment again after restarting the kernel, because
        // the kind of marks the sewing uses depends on how the kernel was started.
        Bridge_Test::SetUp();
        reset_open_solid_settings();
        reset_sewing_environment();
    }
    void TearDown() override
    {
        // Environment variables and globals outlive a test. The refused-batch test sets
        // KW_SEW_CHOP and leaves its removal to this point, and several tests switch debug_on or
        // ps_kwl_debug on without switching them off.
        unsetenv("KW_SEW_DEL_DUPL");
        unsetenv("KW_SEW_CHOP");
        reset_open_solid_settings();
        progress_log.debug_on = 0;
        ps_kwl_debug = 0;
        Bridge_Test::TearDown();
    }
    static void parse(const std::vector<std::string>& given)
    {
        // Builds an argv: the program name first, then the given words. The pointers lead into the
        // strings of `given`, so they hold for the length of this call, and the count, not a
        // closing null, marks the end.
        std::vector<char*> words = {const_cast<char*>("prog")};
        for (const std::string& w : given) words.push_back(const_cast<char*>(w.c_str()));
        setup_run_settings(static_cast<int>(words.size()), words.data(), 1);
    }
    // The six faces of a 10 mm cube (kernel metres) as sheet bodies.
    static std::vector<int> cube_faces(double x = 0)
    {
        const Polyhedron box = cuboid({x, 0, 0}, 0.01, 0.01, 0.01);
        std::vector<int> sheets;
        // Each face is cut out of the cuboid on its own, so neighbouring sheets have coinciding
        // edges but share no topology. Joining them is left entirely to the sewing.
        for (size_t f = 0; f < 6; ++f) sheets.push_back(sheet_body(single_face(box, f)).body);
        return sheets;
    }
    // n squares of 1 mm, 5 mm apart: nothing joins them.
    static std::vector<int> loose_squares(int n)
    {
        std::vector<int> sheets;
        for (int i = 0; i < n; ++i) {
            // Twenty squares fill a row before the next begins: i = 25 lies at x = 0.025, y =
            // 0.005. With a 5 mm pitch and 1 mm sides, neighbours are at least 4 mm apart, far
            // beyond the 0.1 mm default tolerance. The height of 0.1 m also keeps them clear of a
            // cube at the origin.
            const Polyhedron box =
                cuboid({0.005 * (i % 20), 0.005 * (i / 20), 0.1}, 0.001, 0.001, 0.001);
            sheets.push_back(sheet_body(single_face(box, 0)).body);
        }
        return sheets;
    }
    // What one call left behind: its return value, the mode as the call changed it, the tags still
    // counted by n, the messages, and the kernel calls made meanwhile.
    struct Sewn {
        int status = 0, mode = 0;
        std::vector<int> tags;
        std::string log, journal;
    };
    // Takes the tags by value, so a test can compare its own vector with the result. n goes in as
    // the number of tags and comes back as the number left, and r.tags is cut to that length. The
    // journal is cleared first because making the sheets has already called the kernel, and those
    // calls must not be counted as sewing.
    Sewn sew(std::vector<int> tags, int mode, int kind = 0, int failed = 0)
    {
        Sewn r;
        r.mode = mode;
        int n = static_cast<int>(tags.size());
        kernel_journal_clear();
        r.log = log_of([&] {
            r.status = sew_ps_bodies(kind, &failed, tags.data(), &n, static_cast<int>(tags.size()),
                                     &r.mode);
        });
        r.journal = journal();
        r.tags.assign(tags.begin(), tags.begin() + n);
        return r;
    }
    static int body_type(int tag)
    {
        int type = 0, ifail = 0;
        ENBYTY(&tag, &type, &ifail);
        // A failed query comes back as the negated failure code, so the code itself shows in the
        // message of a failed comparison.
        return ifail == 0 ? type : -ifail;
    }
};

TEST_F(Ps_Sewing_Test, TheKernelGetsTheToleranceIterationsAndOptionsTheSettingsGive)
{
    struct Case {
        std::vector<std::string> words;
        bool delete_duplicates;
        double tolerance;
        int iterations, duplicates;
        const char* tolerance_line;
    } cases[] = {
        {{}, false, 1e-4, 5, KI_sew_keep_duplicates, "tolerance = 0.0001 metres\n"},
        {{"pssew", "0.05"}, false, 5e-5, 5, KI_sew_keep_duplicates, "tolerance = 5e-05 metres\n"},
        {{"no_sew_increm"}, false, 1e-4, 1, KI_sew_keep_duplicates, "tolerance = 0.0001 metres\n"},
        {{"SEW_INCREM", "3"}, false, 1e-4, 3, KI_sew_keep_duplicates, "0.0001 metres\n"},
        {{"sew_increm", "1"}, false, 1e-4, 1, KI_sew_keep_duplicates, "0.0001 metres\n"},
        {{"sew_increm"}, true, 1e-4, 5, KI_sew_delete_duplicates, "0.0001 metres\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.empty() ? "defaults" : c.words[0]);
        // Set before the words are parsed and removed before the first ASSERT, which would leave
        // the test at once on failure.
        if (c.delete_duplicates) setenv("KW_SEW_DEL_DUPL", "1", 1);
        parse(c.words);
        const Sewn r = sew(cube_faces(), 0);
        unsetenv("KW_SEW_DEL_DUPL");
        ASSERT_EQ(r.status, 0) << r.log;
        const auto calls = calls_of(r.journal, "PK_BODY_sew_bodies");
        ASSERT_EQ(calls.size(), 1u) << r.journal;
        EXPECT_NEAR(input_of(calls[0], "tolerance").at(0), c.tolerance, 1e-15);
        // Ten of the twelve option values are the same for all cases. Those that follow the
        // settings are the sixth, what to do with duplicates, and the seventh, the iterations.
        expect_near(input_of(calls[0], "options"),
                    {8, 0, 1, 1, KI_sew_method_default, static_cast<double>(c.duplicates),
                     static_cast<double>(c.iterations), 0, KI_sew_edge_matching, KI_sew_sheet_check,
                     KI_sew_orientation, KI_sew_result_form});
        // The table holds either the whole text or just its end. A string not starting with 't',
        // such as "0.0001 metres\n", gets "tolerance = " put in front before it is looked for.
        EXPECT_TRUE(has(r.log, std::string("INFO : Invoking Parasolid Sewing - ") +
                                   (c.tolerance_line[0] == 't' ? "" : "tolerance = ") +
                                   c.tolerance_line))
            << r.log;
        // Comparing two booleans checks both directions: the line must be there with 3 or 5
        // iterations and must be absent with 1.
        EXPECT_EQ(has(r.log, "INFO :   Incremental Parasolid Sewing -  Num iterations = " +
                                 std::to_string(c.iterations) + "\n"),
                  c.iterations > 1)
            << r.log;
    }
}

// kind chooses between the open solid and the failed brep wording, and for kind 1 the number of
// failed faces decides between ALL and NOT ALL. The sewing itself is the same in the three cases.
TEST_F(Ps_Sewing_Test, TheSixFacesOfACubeBecomeOneSolidAnnouncedByTheSourceKind)
{
    struct Case {
        int kind, failed;
        const char* line;
    } cases[] = {
        {0, 0, "INFO : Open Solid with more than one face successfully translated separately\n"},
        {1, 0, "INFO : Failed Brep Solid with ALL faces successfully translated separately\n"},
        {1, 2, "INFO : Failed Brep Solid with NOT ALL faces successfully translated separately\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Made anew for each case, since the sewing turns the sheets into one solid. That solid
        // keeps the tag of the first sheet, so six tags go in and faces[0] alone comes out.
        const std::vector<int> faces = cube_faces();
        const Sewn r = sew(faces, 0, c.kind, c.failed);
        ASSERT_EQ(r.status, 0) << r.log;
        ASSERT_EQ(r.tags, std::vector<int>{faces[0]});
        EXPECT_EQ(body_type(r.tags[0]), KI_body_solid);
        EXPECT_TRUE(has(r.log, "INFO : Entities Created : 6 Bodies\n")) << r.log;
        EXPECT_TRUE(has(r.log, c.line)) << r.log;
        EXPECT_TRUE(has(r.log, "INFO : SEWING : After: 1 Sewn ; 0 Unsewn ; 0 Problems\n")) << r.log;
        EXPECT_EQ(r.mode, 0);
    }
}

// Sewing is skipped for two reasons: fewer than two bodies to join, or a setting that forbids it.
// Either way the call succeeds, the tags keep their number and order, and mode 1 stays 1, so the
// caller sees that no batches were sewn.
TEST_F(Ps_Sewing_Test, WithoutSewingTheTagsComeBackUnchanged)
{
    struct Case {
        const char* name;
        std::vector<std::string> words;
        bool one_body_and_an_assembly;
        const char* entities;
    } cases[] = {
        {"one body and one wire assembly",
         {},
         true,
         "INFO : Entities Created : 1 Body : 1 Wire Assembly\n"},
        {"nosew", {"nosew"}, false, "INFO : Entities Created : 6 Bodies\n"},
        {"split_brep", {"split_brep"}, false, "INFO : Entities Created : 6 Bodies\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parse(c.words);
        std::vector<int> tags = cube_faces();
        if (c.one_body_and_an_assembly) {
            // One real sheet stays in front. ENENTY is asked about the tags in order, so its
            // second answer is the one for tags[1].
            tags.resize(2);
            // The second tag classifies as a wire assembly (nothing here makes one).
            ASSERT_EQ(kernel_inject_faults("ENENTY=answer:5008@2"), 0);
        }
        const Sewn r = sew(tags, 1);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.tags, tags);
        EXPECT_TRUE(has(r.log, c.entities)) << r.log;
        EXPECT_TRUE(calls_of(r.journal, "PK_BODY_sew_bodies").empty()) << r.journal;
        EXPECT_FALSE(has(r.log, "Invoking Parasolid Sewing")) << r.log;
        EXPECT_EQ(r.mode, 1);
        kernel_clear_faults();
    }
}

// The threshold is 50 times the divisor: with KW_SEW_CHOP at 4 it is 200, and 241 bodies pass it.
// 241 / 4 gives batches of 60, and the one body left over joins the last batch. Mode 1 comes back
// as 2 after sewing in batches; in the single-batch cases the mode comes back as it was given.
TEST_F(Ps_Sewing_Test, BatchesAreSewnOnlyFromFiftyTimesTheDivisorAndComeBackBackToBack)
{
    struct Case {
        const char* chop; // null: KW_SEW_CHOP not set
        int bodies, mode, calls, mode_after;
    } cases[] = {
        {nullptr, 240, 1, 1, 1}, // below 50 x 5: one batch
        {"4", 241, 1, 4, 2},     // batches of 60, the last of 61
        {"4", 241, 3, 1, 3},     // mode 3 sews in one batch whatever the count
        {"0", 49, 1, 1, 1},      // 0 counts as 1: below 50
    };
    progress_log.debug_on = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bodies);
        if (c.chop != nullptr) setenv("KW_SEW_CHOP", c.chop, 1);
        // Has to follow setenv, so that the divisor of this case is in force before the sewing
        // decides about batches.
        apply_open_solid_environment();
        std::vector<int> tags = loose_squares(c.bodies);
        const Sewn r = sew(tags, c.mode);
        unsetenv("KW_SEW_CHOP");
        ASSERT_EQ(r.status, 0) << r.log;
        const auto calls = calls_of(r.journal, "PK_BODY_sew_bodies");
        EXPECT_EQ(calls.size(), static_cast<size_t>(c.calls));
        EXPECT_EQ(r.mode, c.mode_after);
        // Nothing joins the squares: each batch's unsewn bodies in turn, none lost, no gaps.
        EXPECT_EQ(r.tags, tags);
        const std::string single =
            "INFO : Re-try sew of " + std::to_string(c.bodies) + " bodies in a single batch\n";
        // The line belongs to a mode that may use batches but ended up with one. It must be
        // missing both after four batches and in mode 3.
        EXPECT_EQ(has(r.log, single), c.calls == 1 && c.mode != 3) << r.log;
        if (c.calls == 4) {
            // The three batches before it take 3 x 60 = 180 bodies, so the last starts at index
            // 180 and holds 241 - 180 = 61.
            EXPECT_TRUE(has(r.log, "INFO : Sewing 61 ents from sew_bodies[180]\n")) << r.log;
            EXPECT_EQ(input_of(calls[3], "bodies").size(), 61u);
        }
    }
}

TEST_F(Ps_Sewing_Test, ARefusedSewRollsBackEveryBatchAndHandsBackTheInputInBatchMode)
{
    // Two batches of 50: the first sews the cube's faces into one solid, the second is refused.
    setenv("KW_SEW_CHOP", "2", 1);
    apply_open_solid_environment();
    // The six cube faces come first, so they fall into the first batch together with 44 squares. 6
    // + 94 = 100 is exactly 50 x 2, which shows that the threshold itself already counts as enough
    // for batches.
    std::vector<int> tags = cube_faces();
    const std::vector<int> squares = loose_squares(94);
    tags.insert(tags.end(), squares.begin(), squares.end());
    ASSERT_EQ(
        kernel_inject_faults(
            ("PK_BODY_sew_bodies=ifail:" + std::to_string(KI_bodies_dont_knit) + "@2").c_str()),
        0);
    const Sewn r = sew(tags, 1);
    // In batch mode a refusal is not returned as an error: the status is 0 and the whole input
    // comes back. The caller learns of it from mode, which drops from 1 to 0, and from
    // write_status.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.tags, tags);
    EXPECT_EQ(r.mode, 0);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_TRUE(has(r.log, "Error " + std::to_string(KI_bodies_dont_knit) +
                               " in attempting to sew bodies\n"))
        << r.log;
    // The first batch's sewing is undone: the cube's six sheets are there again.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(body_type(tags[i]), KI_body_sheet) << i;
}

// Unlike batch mode, mode 0 returns -1 and leaves write_status alone, since a retry may still
// succeed. It is run with both ways of going back: the session's roll marks and, when the kernel
// was started without them, PK marks.
TEST_F(Ps_Sewing_Test, ARefusedSewInModeZeroLeavesNoTagSoTheCallerCanRetry)
{
    struct Case {
        bool roll_marks;
        const char* environment;
        const char* mark_call;
        const char* roll_back_call;
    } cases[] = {
        {true, "INFO : Sewing in PS environment (0)\n", "ROLSMK", "ROLBLM"},
        {false, "Sewing in NX/JT environment (", "PK_MARK_create_2", "PK_MARK_goto_2"},
    };
    progress_log.debug_on = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark_call);
        // Whether roll marks exist is fixed when the kernel starts, so each case needs a new
        // session. The sheets are made after the start because tags belong to the session that
        // gave them.
        kernel_stop();
        Kernel_Start_Options options;
        options.ignore_environment = true;
        options.journal_in_memory = true;
        options.no_roll_marks = !c.roll_marks;
        ASSERT_EQ(kernel_start(&options), 0);
        reset_sewing_environment();
        const std::vector<int> faces = cube_faces();
        ASSERT_EQ(
            kernel_inject_faults(
                ("PK_BODY_sew_bodies=ifail:" + std::to_string(KI_bodies_dont_knit) + "@1").c_str()),
            0);
        std::vector<int> tags = faces;
        int n = 6, mode = 0, failed = 0;
        kernel_journal_clear();
        const std::string log =
            log_of([&] { EXPECT_EQ(sew_ps_bodies(0, &failed, tags.data(), &n, 6, &mode), -1); });
        const std::string j = journal();
        // The count says that nothing was produced while the array still holds the six input tags,
        // so a caller that retries must set the count again itself.
        EXPECT_EQ(n, 0);
        EXPECT_EQ(tags, faces) << "the tags stay for the caller's retry";
        EXPECT_EQ(run_status.write_status, 0);
        EXPECT_TRUE(has(log, c.environment)) << log;
        const size_t sew_at = j.find("PK_BODY_sew_bodies(");
        // Searching backwards from the sewing call finds a mark set before it, and searching
        // forwards finds the roll back after it. Together they prove the order mark, sew, roll
        // back.
        const size_t mark_at = j.rfind(std::string(c.mark_call) + "(", sew_at);
        ASSERT_NE(mark_at, std::string::npos) << j;
        EXPECT_NE(j.find(std::string(c.roll_back_call) + "(", sew_at), std::string::npos) << j;
    }
}

TEST_F(Ps_Sewing_Test, TheErrorCallbacksAndTheBehaviourAreSwitchedOnlyForTheSewing)
{
    PK_ERROR_frustrum_t mine;
    mine.handler_fn = count_errors;
    ASSERT_EQ(PK_ERROR_register_callbacks(mine), 0);
    int previous = 0;
    // 7 stands for whatever the caller had chosen. It differs from the 25841 used while sewing, so
    // a missing restore would be seen.
    ASSERT_EQ(PK_SESSION_set_behaviour(7, &previous), 0);
    const Sewn r = sew(cube_faces(), 0);
    ASSERT_EQ(r.status, 0);
    const size_t sew_at = r.journal.find("PK_BODY_sew_bodies(");
    ASSERT_NE(sew_at, std::string::npos);
    // Cutting the journal at the sewing call turns it into an order check: handler off and
    // behaviour 25841 before, behaviour 7 and the handler back after.
    const std::string before = r.journal.substr(0, sew_at), after = r.journal.substr(sew_at);
    EXPECT_TRUE(has(before, "PK_ERROR_register_callbacks(handler=0)")) << before;
    EXPECT_TRUE(has(before, "PK_SESSION_set_behaviour(behaviour=25841)")) << before;
    EXPECT_TRUE(has(after, "PK_SESSION_set_behaviour(behaviour=7)")) << after;
    EXPECT_TRUE(has(after, "PK_ERROR_register_callbacks(handler=1)")) << after;
    // The journal shows which calls were made; asking the kernel shows that the caller's own
    // handler and behaviour are really in force again.
    PK_ERROR_frustrum_t now;
    ASSERT_EQ(PK_ERROR_ask_callbacks(&now), 0);
    EXPECT_EQ(now.handler_fn, &count_errors);
    int behaviour = 0;
    ASSERT_EQ(PK_SESSION_ask_behaviour(&behaviour), 0);
    EXPECT_EQ(behaviour, 7);
}

TEST_F(Ps_Sewing_Test, UnderKwlDebugProblemGroupsAreTracedWithTheirVerticesInModelUnits)
{
    // Three 1 m sheets on the edge from the origin up the z axis.
    std::vector<int> sheets;
    for (int k = 0; k < 3; ++k) {
        // The sheets stand 120 degrees apart: for k = 1 the outer edge is at x = -0.5, y = 0.866.
        // All three have the edge from (0, 0, 0) to (0, 0, 1), and a manifold edge can join just
        // two of them, so a problem group must be reported.
        const double a = 2 * PI * k / 3, x = std::cos(a), y = std::sin(a);
        Polyhedron p;
        p.points = {{0, 0, 0}, {x, y, 0}, {x, y, 1}, {0, 0, 1}};
        p.shells.push_back({{0, 1, 2, 3}});
        sheets.push_back(sheet_body(p).body);
    }
    ps_kwl_debug = 1;
    progress_log.debug_on = 1;
    const Sewn r = sew(sheets, 0);
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_TRUE(has(r.log, "INFO : problem group 0, type = 18061 (More than 2 sheets meet along a "
                           "common edge), nedges = "))
        << r.log;
    // The kernel's 1 m along z is traced as 1000 mm.
    EXPECT_TRUE(has(r.log, "edge vertex coords (0.000000 0.000000 1000.000000)\n")) << r.log;
    EXPECT_TRUE(has(r.log, "edge vertex coords (0.000000 0.000000 0.000000)\n")) << r.log;
}

TEST_F(Ps_Sewing_Test, TagsOfOtherKindsAreDropped)
{
    std::vector<int> tags = cube_faces();
    double x = 0, y = 0, z = 0;
    int point = 0, ifail = 0;
    CRCAPO(&x, &y, &z, &point, &ifail);
    // The point goes in at index 1, so tags[0] is still a face and gives the solid its tag. The
    // log has to count 7 tags with 6 to sew and no assembly: the point is neither.
    tags.insert(tags.begin() + 1, point);
    progress_log.debug_on = 1;
    const Sewn r = sew(tags, 0);
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.tags, std::vector<int>{tags[0]}) << "the point dropped, the faces sewn";
    EXPECT_TRUE(has(r.log, "DEBUG : ENENTY on pstags[1] (" + std::to_string(point))) << r.log;
    EXPECT_TRUE(has(r.log, "INFO : ntags = 7, nsew = 6, nassm = 0\n")) << r.log;
}

TEST_F(Ps_Sewing_Test, ProblemTypesHaveTheirNames)
{
    EXPECT_STREQ(ps_sew_problem_name(KI_sew_overlapping), "Overlapping sheets");
    EXPECT_STREQ(ps_sew_problem_name(KI_sew_twisted), "Sheet body twisted");
    EXPECT_STREQ(ps_sew_problem_name(KI_sew_unspecified), "Unspecified sewing problem");
    // A number that is no known problem type gets the text with a small u, which tells it apart
    // from the kernel's own unspecified problem above.
    EXPECT_STREQ(ps_sew_problem_name(1), "unspecified sewing problem");
}

} // namespace
