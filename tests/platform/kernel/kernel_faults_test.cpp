// The journal and injected faults: a call made to fail answers the code and
// changes nothing; state-answering calls answer the state given; the journal
// holds every call's inputs as passed, its outputs and its ifail.
#include <gtest/gtest.h>

#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"

using namespace kernel_bodies;

namespace {

// Arms faults by a text such as ATTGEO=ifail:999@2, which names a call, what is to happen and on
// which use, then makes the call and looks at its answer, the entity count and the journal. An
// equal entity count before and after is the sign that a failed call left nothing behind. The
// signal tests install a handler that either aborts the call and returns or jumps out of it, and
// they put the earlier handler back. The tests of the environment start and stop the kernel
// themselves, because the variables must be set before the start.
class Faults : public Kernel_Test {};

// Makes the plane z = 0 and answers its tag, for tests where the plane is only material for
// another call.
int plane()
{
    int surface = 0, ifail = 0;
    const double o[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    CRPLSU(o, n, &surface, &ifail);
    return surface;
}

TEST_F(Faults, AttachmentFailingOnItsSecondUseChangesNothingAndWorksAfter)
{
    const Polyhedron p = cuboid({0, 0, 0}, 1, 1, 1);
    // This builds topology without geometry. A face has no surface until ATTGEO gives it one,
    // which the KI_missing_geom check below relies on.
    const Built b = run_crtoby(table_of(p), KI_crtoby_solid);
    ASSERT_EQ(kernel_inject_faults("ATTGEO=ifail:999@2"), 0);
    // Both planes are made before the entities are counted, so the count can change only through
    // the attachment.
    const int first = plane(), second = plane();
    int ifail = 0, sense = 1, surface = 0, flag = 0;
    ATTGEO(&b.faces[0], &first, &sense, &ifail);
    EXPECT_EQ(ifail, 0);
    const int count = kernel_entity_count();
    ATTGEO(&b.faces[1], &second, &sense, &ifail);
    EXPECT_EQ(ifail, KI_invalid_geometry);
    EXPECT_EQ(kernel_entity_count(), count);
    IDSOFF(&b.faces[1], &surface, &flag, &ifail);
    EXPECT_EQ(ifail, KI_missing_geom) << "the failed attachment attached nothing";
    // The fault names use 2 alone, without a plus sign, so the same arguments are accepted now.
    ATTGEO(&b.faces[1], &second, &sense, &ifail);
    EXPECT_EQ(ifail, 0) << "the third use works";
    EXPECT_NE(kernel_journal_text().find("ATTGEO(entity=" + std::to_string(b.faces[1]) +
                                         ", geometry=" + std::to_string(second) +
                                         ", sense=1) -> ifail=999 (injected)"),
              std::string::npos);
}

TEST_F(Faults, EveryUseFromTheNthFails)
{
    // The plus sign stretches the fault from the second use to all later ones.
    ASSERT_EQ(kernel_inject_faults("CRLIST=ifail:30@2+"), 0);
    int type = KI_list_tags, list = 0;
    const int expected[] = {0, 30, 30, 30};
    for (int want : expected) {
        // Reset to -1 in each round, so the 0 of the first use has to come from the call and the
        // 30s cannot be left over.
        int ifail = -1;
        CRLIST(&type, &list, &ifail);
        EXPECT_EQ(ifail, want);
    }
    EXPECT_EQ(PK_MARK_create_2(nullptr, &list), 0) << "other calls are not touched";
}

TEST_F(Faults, TheJournalOfABCurveHoldsItsDataAsPassed)
{
    // Starts from an empty journal, because the text is compared whole and not searched.
    kernel_journal_clear();
    const int dimension = 3, order = 2, count = 2, nprops = 0;
    // Two poles of three coordinates make 6 numbers, and count + order makes 4 knots. The value
    // 1e-9 is there for its printing: it comes out with 17 significant digits, enough to read back
    // the same double, while 0.5 and 0.25 stay short.
    const double points[] = {0, 0, 0, 0.5, 0.25, 1e-9}, knots[] = {0, 0, 1, 1};
    int curve = 0, ifail = 0;
    CRBSPC(&dimension, &order, &count, points, knots, &nprops, nullptr, &curve, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(kernel_journal_text(), "CRBSPC(dimension=3, order=2, count=2, points=[0, 0, 0, 0.5, "
                                     "0.25, 1.0000000000000001e-09], "
                                     "knots=[0, 0, 1, 1], nprops=0, props=null) -> curve=" +
                                         std::to_string(curve) + " ifail=0\n");
}

TEST_F(Faults, TheTopologyBuilderAnswersAnInjectedStateAndMakesNothing)
{
    // The text gives a state and, after the slash, an identifier. The call itself succeeds, so
    // ifail stays 0 and the trouble shows only in the state.
    ASSERT_EQ(kernel_inject_faults("CRTOBY=state:15113/7@1"), 0);
    // Two measures are taken since they part ways: deleting the lists brings the count back, but
    // the next tag does not go back with it.
    const int count = kernel_entity_count(), next = kernel_next_tag();
    const Built b = run_crtoby(table_of(cuboid({0, 0, 0}, 1, 1, 1)), KI_crtoby_solid);
    EXPECT_EQ(b.ifail, 0);
    EXPECT_EQ(b.state, KI_crtoby_bad_loop);
    EXPECT_EQ(b.identifier, 7);
    EXPECT_EQ(b.body, 0);
    EXPECT_EQ(kernel_entity_count(), count);
    EXPECT_GT(kernel_next_tag(), next) << "the table's lists were made and deleted";
}

TEST_F(Faults, TheCheckerReportsAnInjectedFaultListOnDefaultEntities)
{
    const Built b = solid_body(cuboid({0, 0, 0}, 1, 1, 1));
    // Three fault tokens share one entity after the slash. The first two fall back on the body and
    // its first edge, and the third is reported on the face named here.
    const std::string list = "CHCKEN=faults:13801,13818,13823/" + std::to_string(b.faces[2]) + "@1";
    ASSERT_EQ(kernel_inject_faults(list.c_str()), 0);
    int ifail = 0;
    const std::vector<Fault> faults = check(b.body, &ifail);
    // Stops here unless there are three, as the lines below index them.
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0].token, KI_fault_inside_out);
    EXPECT_EQ(faults[0].entity, b.body);
    EXPECT_EQ(faults[1].token, KI_fault_vertex_not_on_curve);
    EXPECT_EQ(faults[1].entity, b.edges[0]);
    EXPECT_EQ(faults[2].entity, b.faces[2]);
    EXPECT_TRUE(check(b.body, &ifail).empty()) << "the second use checks for real";
}

TEST_F(Faults, AFaultListThatDoesNotParseAddsNothing)
{
    // Each text breaks one rule: no equals sign, no use number, a code that is not a number, a
    // code of 0, no call name, an unknown kind, and a use of 0. The last one joins a good entry to
    // a bad one, and the whole text is refused.
    for (const char* bad :
         {"ATTGEO", "ATTGEO=ifail:999", "ATTGEO=ifail:x@1", "ATTGEO=ifail:0@1", "=ifail:1@1",
          "ATTGEO=boom:1@1", "ATTGEO=ifail:999@0", "A=ifail:1@1;B"}) {
        EXPECT_EQ(kernel_inject_faults(bad), KI_bad_argument) << bad;
    }
    int type = KI_list_tags, list = 0, ifail = 0;
    CRLIST(&type, &list, &ifail);
    EXPECT_EQ(ifail, 0);
}

// Counts the KABORT calls that answered 0. It lives outside the test because a signal handler is
// passed only the signal number.
int aborts = 0;
void abort_kernel(int)
{
    int code = KI_abort_operation, ifail = -1;
    KABORT(&code, &ifail);
    aborts += ifail == 0;
}

TEST_F(Faults, ASignalRaisedInsideACallIsAbortedThroughItsHandlerAndUndone)
{
    // The earlier handling of SIGINT is kept in previous and put back as soon as the interrupted
    // call has returned.
    struct sigaction action = {}, previous = {};
    action.sa_handler = abort_kernel;
    sigaction(SIGINT, &action, &previous);
    const std::string list = "CRPLSU=signal:" + std::to_string(SIGINT) + "@1";
    ASSERT_EQ(kernel_inject_faults(list.c_str()), 0);
    const int count = kernel_entity_count();
    int surface = 0, ifail = 0;
    const double o[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    // The handler runs in the middle of this call and returns into it, so the call ends normally
    // and reports the abort through ifail.
    CRPLSU(o, n, &surface, &ifail);
    sigaction(SIGINT, &previous, nullptr);
    EXPECT_EQ(aborts, 1);
    EXPECT_EQ(ifail, KI_aborted);
    EXPECT_EQ(kernel_entity_count(), count) << "the plane made before the signal is gone";
    CRPLSU(o, n, &surface, &ifail);
    EXPECT_EQ(ifail, 0);
}

sigjmp_buf jump_back;
// The signal number is passed on as the result of sigsetjmp. It is not 0, so the test can tell the
// jump from the first pass.
void jump_out(int signal_number)
{
    siglongjmp(jump_back, signal_number);
}

// A handler that leaves the call by a jump (the caller's recovery point): the
// call stays open until the session is used again, then its work is undone and
// its line written; KABORT after the jump marks it aborted. Nothing leaks (the
// sanitizer's leak check runs over this test too).
TEST_F(Faults, ACallLeftByAJumpIsUndoneWhenTheSessionIsNextUsed)
{
    struct sigaction action = {}, previous = {};
    action.sa_handler = jump_out;
    sigaction(SIGINT, &action, &previous);
    const double o[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    // Both endings carry code 25, and the word in brackets tells whether KABORT was called after
    // the jump.
    struct Case {
        bool call_kabort;
        const char* ending;
    } cases[] = {{true, "ifail=25 (aborted)"}, {false, "ifail=25 (interrupted)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        const int count = kernel_entity_count();
        kernel_journal_clear();
        const std::string list = "CRPLSU=signal:" + std::to_string(SIGINT) + "@1";
        ASSERT_EQ(kernel_inject_faults(list.c_str()), 0);
        // A plain local changed after sigsetjmp has no reliable value once siglongjmp has come
        // back, so this one is volatile.
        volatile int surface = 0;
        int ifail = -1;
        // The 1 saves the signal mask as well. SIGINT is blocked while its handler runs, and a
        // jump that did not restore the mask would leave it blocked for the second round.
        if (sigsetjmp(jump_back, 1) == 0) {
            int made = 0;
            CRPLSU(o, n, &made, &ifail);
            surface = made;
            ADD_FAILURE() << "the call came back";
        }
        EXPECT_EQ(surface, 0);
        if (c.call_kabort) {
            int code = KI_abort_operation, abort_ifail = -1;
            KABORT(&code, &abort_ifail);
            EXPECT_EQ(abort_ifail, 0);
        }
        EXPECT_EQ(kernel_entity_count(), count) << "the plane made before the signal is gone";
        const std::string journal = kernel_journal_text();
        EXPECT_NE(
            journal.find("CRPLSU(origin=[0, 0, 0], normal=[0, 0, 1]) -> " + std::string(c.ending)),
            std::string::npos)
            << journal;
        // Clears the armed fault before the plain call, and the next round arms its own.
        kernel_clear_faults();
        // The next call runs as usual.
        int made = 0;
        CRPLSU(o, n, &made, &ifail);
        EXPECT_EQ(ifail, 0);
        // This plane stays, which is why each round takes its own count at the top.
        EXPECT_EQ(kernel_entity_count(), count + 1);
    }
    sigaction(SIGINT, &previous, nullptr);
}

// The next call closes what the jump left open, before its own work.
TEST_F(Faults, TheNextCallClosesACallLeftByAJump)
{
    struct sigaction action = {}, previous = {};
    action.sa_handler = jump_out;
    sigaction(SIGINT, &action, &previous);
    const std::string list = "CRCAPO=signal:" + std::to_string(SIGINT) + "@1";
    ASSERT_EQ(kernel_inject_faults(list.c_str()), 0);
    const int count = kernel_entity_count();
    double x = 1, y = 2, z = 3;
    int point = 0, ifail = 0;
    // After the jump sigsetjmp answers a number other than 0, so the call is skipped and control
    // goes on below.
    if (sigsetjmp(jump_back, 1) == 0) CRCAPO(&x, &y, &z, &point, &ifail);
    sigaction(SIGINT, &previous, nullptr);
    CRCAPO(&x, &y, &z, &point, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(kernel_entity_count(), count + 1) << "one point: the interrupted one is gone";
}

// Built on gtest's own Test, so that a test can set the variables before it starts the kernel.
class Faults_From_Environment : public ::testing::Test {
protected:
    void TearDown() override
    {
        kernel_stop();
        // Variables outlive the test within the process, so they are removed before another test
        // starts a kernel.
        unsetenv("QUILLON_KERNEL_FAULTS");
        unsetenv("QUILLON_KERNEL_OPTIONS");
    }
};

TEST_F(Faults_From_Environment, AreReadOnceAtStart)
{
    setenv("QUILLON_KERNEL_FAULTS", "CRLIST=ifail:25@1", 1);
    setenv("QUILLON_KERNEL_OPTIONS", "no_roll_marks", 1);
    ASSERT_EQ(kernel_start(nullptr), 0);
    // The variable is gone before the call is made, yet the fault still strikes, so it was taken
    // in at the start.
    unsetenv("QUILLON_KERNEL_FAULTS");
    int type = KI_list_tags, list = 0, ifail = 0;
    CRLIST(&type, &list, &ifail);
    EXPECT_EQ(ifail, 25);
    // With the no_roll_marks option there is no mark to roll back to, and the call says so.
    ROLSMK(&ifail);
    EXPECT_EQ(ifail, KI_no_mark);
    kernel_stop();
    setenv("QUILLON_KERNEL_FAULTS", "CRLIST", 1);
    EXPECT_EQ(kernel_start(nullptr), KI_bad_argument) << "a fault list that does not parse";
    EXPECT_FALSE(kernel_started());
}

} // namespace
