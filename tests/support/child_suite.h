// Tests that read a written part in another process: this test program run again
// with only a child suite, which finds the part and its output file in two variables.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/windows/process.h"
#include "tests/support/scratch_dir.h"

namespace child_suite {

inline std::string self_path()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// Runs the tests of `suite` in a child, the part and the output file named by the two variables
// (leak detection off there: the stand-in's session lives to the process end). The child's
// file, or "" when it failed.
inline std::string run_child_suite(const char* suite, const char* part_variable,
                                   const std::string& part, const char* out_variable,
                                   const std::string& out)
{
    const char* given = std::getenv("ASAN_OPTIONS");
    const std::string asan = given != nullptr ? given : "";
    setenv(part_variable, part.c_str(), 1);
    setenv(out_variable, out.c_str(), 1);
    setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    const std::string self = self_path(), filter = std::string("--gtest_filter=") + suite + ".*";
    const char* argv[] = {self.c_str(), filter.c_str(), nullptr};
    pid_t pid = 0;
    int code = -1;
    const int spawned = platform_spawn(argv, nullptr, &pid);
    setenv("ASAN_OPTIONS", asan.c_str(), 1);
    unsetenv(part_variable);
    unsetenv(out_variable);
    if (spawned != 0 || platform_wait(pid, &code) != 0 || code != 0) return "";
    return quillon_test::read_file(out);
}

} // namespace child_suite
