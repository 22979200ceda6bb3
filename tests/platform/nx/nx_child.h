// A part reopened in another process: the parent runs this test binary again on one child test,
// naming the part and an output file in the environment; the child starts NX without the
// environment, opens the part and writes what its test describes of it. Shows that a saved part
// carries everything itself, with no state left over in the process that wrote it.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/windows/process.h"
#include "tests/support/scratch_dir.h"

namespace nx_test {

// Only the child test the parent's filter picks sees them.
constexpr const char* CHILD_PART_VARIABLE = "QUILLON_NX_TEST_CHILD_PART";
constexpr const char* CHILD_OUT_VARIABLE = "QUILLON_NX_TEST_CHILD_OUT";

inline std::string self_path()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// The child test's body: skipped when no parent named a part, else the part opened in a fresh
// session and describe's text of it written to the output file.
inline void describe_in_child(const char* parent, const std::function<std::string(tag_t)>& describe)
{
    const char* part_file = std::getenv(CHILD_PART_VARIABLE);
    const char* out_file = std::getenv(CHILD_OUT_VARIABLE);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by " << parent << " only";
    Nx_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(nx_start(&options), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    EXPECT_EQ(UF_PART_open(part_file, &part, &status), 0);
    if (part != NULL_TAG) std::ofstream(out_file) << describe(part);
    UF_PART_close_all();
    nx_stop();
}

// The parent's side: this binary run on the child suite's tests with the part; what the child
// wrote (the placeholder of a missing file when it wrote nothing).
inline std::string reopened_in_child(const char* child_suite, const std::string& part_file,
                                     const std::string& out_file)
{
    setenv(CHILD_PART_VARIABLE, part_file.c_str(), 1);
    setenv(CHILD_OUT_VARIABLE, out_file.c_str(), 1);
    const std::string self = self_path(),
                      filter = std::string("--gtest_filter=") + child_suite + ".*";
    const char* argv[] = {self.c_str(), filter.c_str(), nullptr};
    pid_t pid = 0;
    int code = -1;
    const int spawned = platform_spawn(argv, nullptr, &pid);
    const int waited = spawned == 0 ? platform_wait(pid, &code) : -1;
    unsetenv(CHILD_PART_VARIABLE);
    unsetenv(CHILD_OUT_VARIABLE);
    EXPECT_EQ(spawned, 0);
    EXPECT_EQ(waited, 0);
    EXPECT_EQ(code, 0) << "the child test " << child_suite << " failed";
    return quillon_test::read_all(out_file);
}

} // namespace nx_test
