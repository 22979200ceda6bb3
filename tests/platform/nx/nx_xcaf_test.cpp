// The outside reference: a part reopened in another process, carried through XCAF into STEP
// AP242 and read back by Open CASCADE, keeps its points' and lines' names, layers and
// coordinates. The other process runs without leak detection: Open CASCADE's data-exchange
// toolkits keep allocations of their own for the life of the process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/nx/nx_uf.h"
#include "platform/windows/process.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/xcaf_reference/xcaf_reference.h"

namespace {

constexpr const char* xcaf_part = "QUILLON_NX_TEST_XCAF_PART";
constexpr const char* xcaf_out = "QUILLON_NX_TEST_XCAF_OUT";

class NxXcaf : public Nx_Test {};

std::string self_path()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// The other process: reopens the part, round-trips it and writes one line per item read back:
// its item_line.
TEST(NxXcafChild, WritesWhatTheStepReadBackHolds)
{
    const char* part_file = std::getenv(xcaf_part);
    const char* out_file = std::getenv(xcaf_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by NxXcaf only";
    Nx_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(nx_start(&options), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(part_file, &part, &status), 0);
    std::vector<xcaf_reference::Item> back;
    std::string error;
    const std::string step = std::string(out_file) + ".step";
    ASSERT_TRUE(
        xcaf_reference::step_round_trip(xcaf_reference::part_items(part), step, &back, &error))
        << error;
    std::ofstream out(out_file);
    for (const xcaf_reference::Item& item : back) out << xcaf_reference::item_line(item) << "\n";
    nx_stop();
}

TEST_F(NxXcaf, TheStepReadBackFindsThePointAndTheLineWithTheirNamesAndLayers)
{
    new_part("xcaf.prt");
    const tag_t p = point(1, 2, 3);
    ASSERT_EQ(UF_OBJ_set_layer(p, 10), 0);
    ASSERT_EQ(UF_OBJ_set_name(p, "P1"), 0);
    UF_CURVE_line_t l{{0, 0, 0}, {100, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    ASSERT_EQ(UF_OBJ_set_layer(line, 20), 0);
    ASSERT_EQ(UF_OBJ_set_name(line, "L1"), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);

    const std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv(xcaf_part, path("xcaf.prt").c_str(), 1);
    setenv(xcaf_out, path("xcaf.txt").c_str(), 1);
    setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    const std::string self = self_path(), filter = "--gtest_filter=NxXcafChild.*";
    const char* argv[] = {self.c_str(), filter.c_str(), nullptr};
    pid_t pid = 0;
    int code = -1;
    const int spawned = platform_spawn(argv, nullptr, &pid);
    setenv("ASAN_OPTIONS", asan.c_str(), 1);
    unsetenv(xcaf_part);
    unsetenv(xcaf_out);
    ASSERT_EQ(spawned, 0);
    ASSERT_EQ(platform_wait(pid, &code), 0);
    EXPECT_EQ(code, 0);
    const std::string back = quillon_test::read_all(path("xcaf.txt"));
    EXPECT_NE(back.find("P1 point 10 1 2 3\n"), std::string::npos) << back;
    EXPECT_NE(back.find("L1 line 20 0 0 0 100 0 0\n"), std::string::npos) << back;
}

} // namespace
