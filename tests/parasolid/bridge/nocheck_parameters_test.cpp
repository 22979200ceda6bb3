// The switch of interface parameters 12 and 10 while geometry is attached with the checker off,
// and their old values put back.
#include <gtest/gtest.h>

#include <string>

#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/nocheck_parameters.h"
#include "platform/kernel/kernel_ki.h"
#include "tests/parasolid/bridge/bridge_fixture.h"

namespace {

// Drives the apply and restore pair against the kernel and reads parameters 12 and 10 back to see
// the effect. Apply reads both old values into the state, then sets 12 to 1 and 10 to 0; restore
// writes the old values back, but only if the state is marked as applied. Each parameter has its
// own error code, and the call returns -1 when either fails. Injected faults and the call journal
// show the order of the kernel calls.
class Nocheck : public Bridge_Test {
protected:
    static int parameter(int which)
    {
        int value = -1, ifail = 0;
        OUINTP(&which, &value, &ifail);
        // EXPECT and not ASSERT, since gtest's fatal checks need a function that returns void.
        EXPECT_EQ(ifail, 0);
        return value;
    }
    static void set(int which, int value)
    {
        int ifail = 0;
        SEINTP(&which, &value, &ifail);
        ASSERT_EQ(ifail, 0);
    }
};

TEST_F(Nocheck, SwitchesBothAndPutsBackTheValuesRead)
{
    // Values other than the kernel's defaults, so the restore shows it puts back what it read.
    set(12, 1);
    set(10, 0);
    // The first pair is changed by the switch; the second already equals the switched values, so
    // restore must leave 1 and 0 and not fall back to 0 and 1.
    for (const auto& old : {std::pair{0, 1}, std::pair{1, 0}}) {
        set(12, old.first);
        set(10, old.second);
        Nocheck_Parameters state{};
        int code12 = -1, code10 = -1;
        ASSERT_EQ(apply_nocheck_parameters(&state, &code12, &code10), 0);
        EXPECT_EQ(code12, 0);
        EXPECT_EQ(code10, 0);
        EXPECT_TRUE(state.applied);
        EXPECT_EQ(parameter(12), 1);
        EXPECT_EQ(parameter(10), 0);
        ASSERT_EQ(restore_nocheck_parameters(&state, &code12, &code10), 0);
        EXPECT_FALSE(state.applied);
        EXPECT_EQ(parameter(12), old.first);
        EXPECT_EQ(parameter(10), old.second);
    }
}

TEST_F(Nocheck, WithTheCheckerOnNothingIsCalled)
{
    nocheck = 0;
    // Taking the journal here drops the earlier calls, so the final check sees only those made by
    // apply and restore.
    journal();
    Nocheck_Parameters state{};
    int code12 = -1, code10 = -1;
    EXPECT_EQ(apply_nocheck_parameters(&state, &code12, &code10), 0);
    EXPECT_FALSE(state.applied);
    EXPECT_EQ(code12 + code10, 0);
    EXPECT_EQ(restore_nocheck_parameters(&state, &code12, &code10), 0);
    EXPECT_EQ(journal(), "");
}

TEST_F(Nocheck, AFailedReadSwitchesNothingAndGivesItsCode)
{
    struct Case {
        // The number after @ picks the call that fails: the first read is that of 12, the second
        // that of 10.
        const char* fault;
        int code12, code10;
    } cases[] = {
        {"OUINTP=ifail:20@1", 20, 0},
        {"OUINTP=ifail:24@2", 0, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        journal();
        Nocheck_Parameters state{};
        int code12 = -1, code10 = -1;
        EXPECT_EQ(apply_nocheck_parameters(&state, &code12, &code10), -1);
        EXPECT_EQ(code12, c.code12);
        EXPECT_EQ(code10, c.code10);
        EXPECT_FALSE(state.applied);
        // No set call even when the second read fails, so both reads come before the first switch.
        EXPECT_TRUE(calls_of(journal(), "SEINTP").empty());
        // Nothing was switched, so nothing is put back.
        EXPECT_EQ(restore_nocheck_parameters(&state, &code12, &code10), 0);
        EXPECT_TRUE(calls_of(journal(), "SEINTP").empty());
        // These reads use OUINTP too, and succeed because the fault struck one call only.
        EXPECT_EQ(parameter(12), 0);
        EXPECT_EQ(parameter(10), 1);
        kernel_clear_faults();
    }
}

TEST_F(Nocheck, AFailedSetGivesItsCodeAndTheOtherIsStillPutBack)
{
    ASSERT_EQ(kernel_inject_faults("SEINTP=ifail:20@1"), 0);
    Nocheck_Parameters state{};
    int code12 = -1, code10 = -1;
    EXPECT_EQ(apply_nocheck_parameters(&state, &code12, &code10), -1);
    EXPECT_EQ(code12, 20);
    EXPECT_EQ(code10, 0);
    // One set of the two succeeded, so the state must count as applied or 10 would stay at 0.
    EXPECT_TRUE(state.applied);
    EXPECT_EQ(parameter(10), 0);
    // Calls are counted afresh from each injection, so this one hits the second set of the
    // restore, the one for 10.
    ASSERT_EQ(kernel_inject_faults("SEINTP=ifail:22@2"), 0);
    EXPECT_EQ(restore_nocheck_parameters(&state, &code12, &code10), -1);
    EXPECT_EQ(code12, 0);
    EXPECT_EQ(code10, 22);
    EXPECT_EQ(parameter(12), 0);
}

} // namespace
