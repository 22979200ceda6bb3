#include "runtime/interrupts.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "runtime/messages.h"

namespace {

// One protected stretch; returns the value sigsetjmp gave back (0 when the
// work finished without a signal).
int protected_stretch(int signal_to_raise)
{
    push_signal_recovery();
    int caught = sigsetjmp(recovery_top->context, 1);
    if (caught == 0) {
        if (signal_to_raise != 0) raise(signal_to_raise);
        pop_signal_recovery();
    }
    return caught;
}

TEST(Interrupts, SignalInsideAProtectedStretchReturnsToIt)
{
    const int signals[] = {SIGSEGV, SIGFPE, SIGILL, SIGINT, SIGBUS, SIGTERM, SIGHUP, SIGQUIT};
    for (int s : signals) {
        SCOPED_TRACE(s);
        Signal_Recovery* before = recovery_top;
        last_signal = 0;
        EXPECT_EQ(protected_stretch(s), s);
        EXPECT_EQ(recovery_top, before);
        EXPECT_EQ(last_signal, s);
    }
    EXPECT_EQ(protected_stretch(0), 0);
    EXPECT_EQ(recovery_top, nullptr);
}

TEST(Interrupts, RecoveredSignalIsNotLeftBlocked)
{
    ASSERT_EQ(protected_stretch(SIGSEGV), SIGSEGV);
    sigset_t blocked;
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    EXPECT_EQ(sigismember(&blocked, SIGSEGV), 0);
    // So a second fault is caught as well.
    EXPECT_EQ(protected_stretch(SIGSEGV), SIGSEGV);
}

TEST(Interrupts, NestedStretches)
{
    push_signal_recovery();
    Signal_Recovery* outer = recovery_top;
    int outer_caught = sigsetjmp(outer->context, 1);
    int inner_caught = -1;
    if (outer_caught == 0) {
        push_signal_recovery();
        inner_caught = sigsetjmp(recovery_top->context, 1);
        if (inner_caught == 0) raise(SIGSEGV);
        // Back in the outer stretch with the inner point gone.
        EXPECT_EQ(inner_caught, SIGSEGV);
        EXPECT_EQ(recovery_top, outer);
        raise(SIGFPE);
        ADD_FAILURE() << "the second signal did not return to the outer stretch";
    }
    EXPECT_EQ(outer_caught, SIGFPE);
    EXPECT_EQ(last_signal, SIGFPE);
    EXPECT_EQ(recovery_top, nullptr);
}

// While a work defers them, the interrupt and the requests to stop are only
// noted; a fault still jumps; after the work's end they jump again.
TEST(Interrupts, DeferredStopsAreNotedUntilTheWorkTakesThem)
{
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(s);
        push_signal_recovery();
        int caught = sigsetjmp(recovery_top->context, 1);
        if (caught == 0) {
            defer_stop_requests();
            raise(s);
            EXPECT_EQ(pending_stop_request(), s) << "noted, not met";
            raise(SIGSEGV);
            ADD_FAILURE() << "a fault is met at once";
        }
        EXPECT_EQ(caught, SIGSEGV);
        end_stop_deferral();
        EXPECT_EQ(take_stop_request(), s);
        EXPECT_EQ(last_signal, s);
        EXPECT_EQ(pending_stop_request(), 0);
        EXPECT_EQ(take_stop_request(), 0);
        EXPECT_EQ(protected_stretch(s), s) << "met at once again";
    }
    EXPECT_TRUE(is_stop_request(SIGTERM) && is_stop_request(SIGHUP) && is_stop_request(SIGQUIT));
    EXPECT_FALSE(is_stop_request(SIGINT) || is_stop_request(SIGSEGV));
}

// A file created while they are held has its name recorded before a stop is met.
TEST(Interrupts, HeldStopsWaitForTheRelease)
{
    sigset_t saved;
    push_signal_recovery();
    volatile bool released = false;
    int caught = sigsetjmp(recovery_top->context, 1);
    if (caught == 0) {
        hold_stop_signals(&saved);
        raise(SIGTERM);
        released = true;
        release_stop_signals(&saved);
        ADD_FAILURE() << "the held signal is met at the release";
    }
    EXPECT_EQ(caught, SIGTERM);
    EXPECT_TRUE(released);
    sigset_t now;
    sigprocmask(SIG_BLOCK, nullptr, &now);
    EXPECT_EQ(sigismember(&now, SIGTERM), 0);
}

TEST(Interrupts, PopOnAnEmptyStackDoesNothing)
{
    pop_signal_recovery();
    EXPECT_EQ(recovery_top, nullptr);
    EXPECT_EQ(handlers_installed, 1);
}

void raise_outside(int s)
{
    dup2(2, 1); // the screen channel's text is checked on the standard error
    install_signal_handlers();
    raise(s);
}

TEST(InterruptsDeathTest, SignalOutsideEveryStretchEndsTheRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // -999 as the shell sees it: modulo 256.
    const int code = SIGNAL_EXIT_CODE & 0xFF;
    EXPECT_EXIT(raise_outside(SIGFPE), testing::ExitedWithCode(code),
                "Program terminating  due to too many floating point errors\n\n");
    EXPECT_EXIT(raise_outside(SIGSEGV), testing::ExitedWithCode(code),
                "Program terminating  due to segmentation violation\n");
    EXPECT_EXIT(raise_outside(SIGILL), testing::ExitedWithCode(code),
                "Program terminating  due to too many illegal instructions\n");
    EXPECT_EXIT(raise_outside(SIGINT), testing::ExitedWithCode(code),
                "Program terminating  due to unknown error \\(signal 2\\)\n");
    EXPECT_EXIT(
        {
            dup2(2, 1);
            handle_signal(0);
        },
        testing::ExitedWithCode(code), "Program terminating  due to unknown error\n");
}

TEST(Interrupts, CheckAlloc)
{
    reset_progress_log_switches();
    char name[] = "/tmp/quillon_alloc_XXXXXX";
    int fd = mkstemp(name);
    close(fd);
    progress_log.progress_file = fopen(name, "w");

    testing::internal::CaptureStdout();
    int value = 1;
    EXPECT_EQ(check_alloc(&value, "fine"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    EXPECT_EQ(check_alloc(nullptr, "read_thing"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "*****************************************\n"
              "* FATAL ERROR - Out of Memory in MALLOC *\n"
              "*****************************************\n");
    fclose(progress_log.progress_file);
    progress_log.progress_file = nullptr;
    FILE* f = fopen(name, "r");
    char text[256] = {};
    fread(text, 1, sizeof text - 1, f);
    fclose(f);
    unlink(name);
    EXPECT_STREQ(text, " FATAL Error - Memory Allocation Error Encountered\n"
                       "             - in Routine read_thing\n");
}

} // namespace
