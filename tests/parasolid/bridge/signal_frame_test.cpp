// The signal frame of kernel calls: a signal inside a call jumps back to the call's recovery
// point; the lines, KABORT and the status follow outside the handler; SIGSEGV ends the run.
#include "parasolid/bridge/signal_frame.h"

#include <gtest/gtest.h>

#include <csignal>
#include <pthread.h>
#include <string>
#include <unistd.h>

#include "parasolid/bridge/kernel_lists.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/interrupts.h"
#include "tests/parasolid/bridge/bridge_fixture.h"

namespace {

class Signal_Frame : public Bridge_Test {};

std::string signal_fault(const char* call, int signal_number)
{
    return std::string(call) + "=signal:" + std::to_string(signal_number) + "@1";
}

// raise() reaches a handler with this code.
const std::string raised_code = std::to_string(SI_TKILL);

TEST_F(Signal_Frame, AResumableSignalAbortsTheCallAndTheCallComesBackWithAnError)
{
    set_ps_signal_handlers();
    sigset_t usr2, before;
    sigemptyset(&usr2);
    sigaddset(&usr2, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &usr2, &before);
    for (int s : {SIGINT, SIGILL, SIGFPE}) {
        SCOPED_TRACE(s);
        run_status = {0, 0};
        ASSERT_EQ(kernel_inject_faults(signal_fault("CRLIST", s).c_str()), 0);
        const int entities = kernel_entity_count();
        journal();
        const int values[2] = {4, 5};
        int list = 0, result = 0;
        std::string screen;
        const std::string log = log_of([&] {
            screen =
                quillon_test::stdout_of([&] { result = create_ps_int_list(values, 2, &list); });
        });
        const std::string sig = std::to_string(s);
        const std::string lines = "SIGNAL " + sig + " CODE " + raised_code +
                                  " caught by Parasolid signal handler \n"
                                  "Error - KABORT failure 0\n"
                                  "Attempt to resume after system error code " +
                                  sig + "\n";
        EXPECT_EQ(screen, lines);
        EXPECT_EQ(log, lines + "Error 25 in opening list entity\n");
        EXPECT_EQ(result, -1);
        EXPECT_EQ(ps_ifail, KI_aborted);
        EXPECT_EQ(run_status.write_status, 1);
        EXPECT_EQ(recovery_top, nullptr) << "the frame's recovery point is gone";
        // the handler left by a jump: the signal it blocked while it ran is unblocked again,
        // and the mask is the one the call began with
        sigset_t mask;
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        EXPECT_EQ(sigismember(&mask, s), 0);
        EXPECT_EQ(sigismember(&mask, SIGUSR2), 1) << "a signal blocked before the call stays so";
        EXPECT_EQ(kernel_entity_count(), entities) << "the list made before the signal is undone";
        EXPECT_TRUE(has(journal(), "CRLIST(type=10001) -> ifail=25 (aborted)"));
        kernel_clear_faults();
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    // The frame goes on working after the signals.
    const int values[1] = {7};
    int list = 0;
    EXPECT_EQ(create_ps_int_list(values, 1, &list), 0);
}

TEST_F(Signal_Frame, WithoutASignalTheCallAnswersItsOwnIfail)
{
    set_ps_signal_handlers();
    ASSERT_EQ(kernel_inject_faults("CRLIST=ifail:23@1"), 0);
    int type = KI_list_tags, list = 0, ifail = -1;
    EXPECT_EQ(ps_call(CRLIST, &type, &list, &ifail), 23);
    EXPECT_EQ(ifail, 23);
    EXPECT_EQ(ps_call(CRLIST, &type, &list, &ifail), 0);
    EXPECT_GT(list, 0);
    EXPECT_EQ(recovery_top, nullptr);
    EXPECT_EQ(run_status.write_status, 0);
}

void segmentation_fault_in_a_call()
{
    dup2(2, 1); // the screen lines are matched on the standard error
    set_ps_signal_handlers();
    kernel_inject_faults(signal_fault("CRLIST", SIGSEGV).c_str());
    int list = 0;
    create_ps_tag_list(nullptr, 0, &list);
}

void signal_outside_kernel_work(int s)
{
    dup2(2, 1);
    set_ps_signal_handlers();
    raise(s);
}

TEST_F(Signal_Frame, SegmentationFaultAndSignalsOutsideKernelWorkEndTheRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int code = RUN_STATUS_CRASHED & 0xFF; // as the shell sees -999
    const std::string ending = "Attempt to restart after catastrophic error has failed\n"
                               "Program terminating\n";
    EXPECT_EXIT(segmentation_fault_in_a_call(), testing::ExitedWithCode(code),
                "SIGNAL 11 CODE " + raised_code + " caught by Parasolid signal handler \n" +
                    ending);
    for (int s : {SIGSEGV, SIGFPE, SIGINT}) {
        SCOPED_TRACE(s);
        EXPECT_EXIT(signal_outside_kernel_work(s), testing::ExitedWithCode(code),
                    "SIGNAL " + std::to_string(s) + " CODE " + raised_code +
                        " caught by Parasolid signal handler \n" + ending);
    }
}

} // namespace
