// Swept V4 CSG solids through v4tohost smart, end to end: "BAR", a 10 x 10 square on z = 0 swept
// 20 along z (2000 mm3), and "RING", the rectangle x 10..20, z 0..10 of the plane y = 0 turned a
// whole turn about z (2 pi 15 100 = 3000 pi mm3). The writer makes an extrusion and a revolution,
// each of a profile sketch; the part reopened in another process holds the two sketches of four
// members, the two sweeps and the two solids of those volumes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/programs/program_runner.h"
#include "tests/support/child_suite.h"
#include "tests/programs/v4tohost/host_csg_models.h"
#include "tests/programs/v4tohost/host_part_lines.h"
#include "tests/programs/v4tohost/host_sweep_models.h"

using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

using namespace host_sweep_models;

namespace {

constexpr const char* child_part = "QUILLON_HOST_SWEEP_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_SWEEP_CHILD_OUT";

constexpr double BAR_VOLUME = 10 * 10 * 20;
constexpr double RING_VOLUME = 3000 * host_csg_models::PI;

// Sub-record 14 of a prism: the sweep, the start plane z = 0 and end plane z = 20 (a, b, c, d of
// ax + by + cz + d = 0), the contour plane z = 0, one domain of four curves.
void add_bar(Catia4Builder& b)
{
    const std::vector<uint32_t> square =
        closed_polygon(b, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    Bytes fields = doubles_at(
        148, {{24, {0, 0, 1}}, {48, {0, 0, 1, 0}}, {80, {0, 0, 1, -20}}, {112, {0, 0, 1, 0}}},
        b.flavour);
    put_be16(fields, 144, 1);
    put_be16(fields, 146, 4);
    add_solid(b, catia4_add_primitive(b, PRISM_STYPE, fields, catia4_identity_placement(), square),
              "BAR");
}

// Sub-record 14 of a vase: axis direction and point, start and end angles (radians), the contour
// plane y = 0, closed, four curves.
void add_ring(Catia4Builder& b)
{
    const std::vector<uint32_t> rectangle =
        closed_polygon(b, {{10, 0, 0}, {20, 0, 0}, {20, 0, 10}, {10, 0, 10}});
    Bytes fields = doubles_at(
        124,
        {{24, {0, 0, 1}}, {48, {0, 0, 0}}, {72, {0, 2 * host_csg_models::PI}}, {88, {0, 1, 0, 0}}},
        b.flavour);
    put_be16(fields, 120, 1);
    put_be16(fields, 122, 4);
    add_solid(b,
              catia4_add_primitive(b, VASE_STYPE, fields, catia4_identity_placement(), rectangle),
              "RING");
}

std::string write_sweep_model(const Scratch& s)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    add_bar(b);
    add_ring(b);
    const std::string path = s.path("sweeps.model");
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

} // namespace

// The child: "sketch <name> members <n>", "feature <kind>" and "solid <mm3>" lines of the part.
TEST(V4tohostSweepChild, WritesThePartsSketchesFeaturesAndSolids)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by V4tohostSweeps only";
    host_part_lines::describe_part(part_file, out_file);
}

// The bar and the ring through v4tohost smart: exit 0, each a sweep of its profile sketch, and
// reopened elsewhere, the two solids of 2000 and 3000 pi mm3.
TEST(V4tohostSweeps, ALinearAndARotationalSweepAreSketchedSweptFeaturesOfTheirVolumes)
{
    Scratch s("host_sweep_features");
    const std::string model = write_sweep_model(s);
    const auto written = run_program(s, {model, s.path("out.prt"), "smart"}, "", V4TOHOST_PATH);
    const std::string log = read_file(s.path("prog.log"));
    ASSERT_EQ(written.code, 0) << written.screen << log;
    EXPECT_EQ(log.find("via Parasolid"), std::string::npos) << "both made as features\n" << log;
    const std::string lines = child_suite::run_child_suite(
        "V4tohostSweepChild", child_part, s.path("out.prt"), child_out, s.path("child.txt"));
    ASSERT_FALSE(lines.empty()) << "the child failed";
    std::vector<std::string> sketches = host_part_lines::lines_starting(lines, "sketch");
    std::sort(sketches.begin(), sketches.end());
    EXPECT_EQ(sketches,
              (std::vector<std::string>{"sketch SKETCH_1 members 4", "sketch SKETCH_2 members 4"}))
        << lines;
    const std::vector<std::string> features = host_part_lines::lines_starting(lines, "feature");
    EXPECT_EQ(
        std::count(features.begin(), features.end(), std::string("feature ") + NX_FEATURE_SKETCH),
        2)
        << lines;
    EXPECT_EQ(std::count(features.begin(), features.end(),
                         std::string("feature ") + NX_FEATURE_EXTRUSION),
              2)
        << "the extrusion and the revolution (one kind)\n"
        << lines;
    std::vector<double> volumes;
    for (const std::string& solid : host_part_lines::lines_starting(lines, "solid"))
        volumes.push_back(std::stod(solid.substr(6)));
    std::sort(volumes.begin(), volumes.end());
    ASSERT_EQ(volumes.size(), 2u) << lines;
    EXPECT_NEAR(volumes[0], BAR_VOLUME, 1e-6 * BAR_VOLUME) << lines;
    EXPECT_NEAR(volumes[1], RING_VOLUME, 1e-6 * RING_VOLUME) << lines;
}
