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

std::string self_path()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

class NxXcaf : public Nx_Test {
protected:
    // The part <name>.prt, saved and closed, round-tripped by the other process: what it read
    // back, a line an item.
    std::string round_trip(const std::string& name)
    {
        const std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        setenv(xcaf_part, path(name + ".prt").c_str(), 1);
        setenv(xcaf_out, path(name + ".txt").c_str(), 1);
        setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
        const std::string self = self_path(), filter = "--gtest_filter=NxXcafChild.*";
        const char* argv[] = {self.c_str(), filter.c_str(), nullptr};
        pid_t pid = 0;
        int code = -1;
        const int spawned = platform_spawn(argv, nullptr, &pid);
        setenv("ASAN_OPTIONS", asan.c_str(), 1);
        unsetenv(xcaf_part);
        unsetenv(xcaf_out);
        EXPECT_EQ(spawned, 0);
        if (spawned != 0) return "";
        EXPECT_EQ(platform_wait(pid, &code), 0);
        EXPECT_EQ(code, 0);
        return quillon_test::read_all(path(name + ".txt"));
    }
};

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

    const std::string back = round_trip("xcaf");
    EXPECT_NE(back.find("P1 point 10 1 2 3\n"), std::string::npos) << back;
    EXPECT_NE(back.find("L1 line 20 0 0 0 100 0 0\n"), std::string::npos) << back;
}

} // namespace

// A quarter circle, a cubic and a sheet trimmed by the rectangle x 1..9, y 1..3 from the plane
// z = 0: the read-back finds the arc's radius and ends, the cubic's poles, degree and ends, and
// the sheet's area (8 x 2 = 16).
TEST_F(NxXcaf, TheStepReadBackFindsTheArcTheSplineAndTheSheetsArea)
{
    new_part("curves.prt");
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t matrix = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(identity, &matrix), 0);
    UF_CURVE_arc_t a;
    a.matrix_tag = matrix;
    a.end_angle = 1.5707963267948966;
    a.arc_center[0] = 1;
    a.arc_center[1] = 2;
    a.radius = 5;
    tag_t arc = NULL_TAG, turned = NULL_TAG, spline = NULL_TAG, surface = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_arc(&a, &arc), 0);
    // On rows X (0,1,0), Y (0,0,1), Z (1,0,0) the centre (1, 2, 3) of the matrix's frame is
    // (3, 1, 2): the quarter of radius 2 runs from (3, 3, 2) to (3, 1, 4).
    const double rows[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    ASSERT_EQ(UF_CSYS_create_matrix(rows, &a.matrix_tag), 0);
    a.arc_center[2] = 3;
    a.radius = 2;
    ASSERT_EQ(UF_CURVE_create_arc(&a, &turned), 0);
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    const double poles[16] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 1, 0, 1, 3, 3, 1, 1};
    int kf = 0, pf = 0;
    ASSERT_EQ(UF_MODL_create_spline(4, 4, knots, poles, &spline, &kf, &pf), 0);
    const double k[4] = {0, 0, 1, 1};
    const double net[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 4, 0, 1, 10, 4, 0, 1};
    ASSERT_EQ(UF_MODL_create_bsurf(2, 2, 2, 2, k, k, net, &surface, &kf, &pf), 0);
    const double corners[5][2] = {{1, 1}, {9, 1}, {9, 3}, {1, 3}, {1, 1}};
    tag_t loop[4];
    for (int i = 0; i < 4; ++i) {
        UF_CURVE_line_t l{{corners[i][0], corners[i][1], 0},
                          {corners[i + 1][0], corners[i + 1][1], 0}};
        ASSERT_EQ(UF_CURVE_create_line(&l, &loop[i]), 0);
    }
    const double tolerance = 0.01;
    const int flag = NX_TRIM_FLAG, loops = 1, count = 4, type = NX_TRIM_LOOP_BOUNDARY;
    const int senses[4] = {1, 1, 1, 1};
    int status = -1;
    uf5409(&surface, &tolerance, &flag, &loops, &count, &type, loop, senses, &status);
    ASSERT_EQ(status, 0);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(UF_OBJ_delete_object(loop[i]), 0);
    const std::pair<tag_t, int> layered[] = {{arc, 12}, {spline, 13}, {surface, 30}, {turned, 14}};
    const char* names[] = {"A1", "S1", "F1", "A2"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(UF_OBJ_set_layer(layered[i].first, layered[i].second), 0);
        ASSERT_EQ(UF_OBJ_set_name(layered[i].first, names[i]), 0);
    }
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);

    const std::string back = round_trip("curves");
    EXPECT_NE(back.find("A1 arc 12 6 2 0 1 7 0 r 5\n"), std::string::npos) << back;
    EXPECT_NE(back.find("A2 arc 14 3 3 2 3 1 4 r 2\n"), std::string::npos) << back;
    EXPECT_NE(back.find("S1 spline 13 0 0 0 3 3 1 poles 4 degree 3\n"), std::string::npos) << back;
    EXPECT_NE(back.find("F1 sheet 30 area 16\n"), std::string::npos) << back;
}
