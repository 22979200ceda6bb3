// The sessions and assemblies read each model under a signal recovery point.
// Under the sanitizers a fault there must still be reported, not recovered.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "runtime/interrupts.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUILLON_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLON_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

[[maybe_unused]] void wild_write_under_recovery()
{
    push_signal_recovery();
    if (sigsetjmp(recovery_top->context, 1) == 0) {
        volatile int* wild = reinterpret_cast<volatile int*>(static_cast<uintptr_t>(16));
        *wild = 1;
    }
    _exit(0); // recovered: the fault was hidden
}

} // namespace

TEST(Catia4ReadRecoveryDeathTest, FaultInsideARecoveryPointReachesTheSanitizer)
{
#ifndef QUILLON_ADDRESS_SANITIZER
    GTEST_SKIP() << "without the sanitizers the recovery points catch faults by design";
#else
    const char* options = std::getenv("ASAN_OPTIONS");
    if (!options || !std::strstr(options, "allow_user_segv_handler=0"))
        GTEST_SKIP() << "run through ctest, which sets ASAN_OPTIONS";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(wild_write_under_recovery(), "SEGV");
#endif
}
