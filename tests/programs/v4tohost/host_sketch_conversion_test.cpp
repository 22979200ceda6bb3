// A V4 CSG solid of one cylinder through v4tohost smart_sketch, end to end: the cylinder becomes
// an extrusion of a profile sketch, and the part reopened in another process holds "SKETCH_1"
// of one member (the circle) and the extrusion's solid of pi r^2 h.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/windows/process.h"
#include "tests/programs/program_runner.h"
#include "tests/support/child_suite.h"
#include "tests/programs/v4tohost/host_csg_models.h"
#include "tests/programs/v4tohost/host_form_models.h"
#include "tests/programs/v4tohost/host_part_lines.h"

using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace {

constexpr const char* child_part = "QUILLON_HOST_SKETCH_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_SKETCH_CHILD_OUT";

// The child's lines of the part: "sketch <name> members <n>", "feature <kind>" in order and
// "solid <mm3>" for each solid body.
std::string run_child(const std::string& part, const std::string& out)
{
    return child_suite::run_child_suite("V4tohostSketchChild", child_part, part, child_out, out);
}

} // namespace

TEST(V4tohostSketchChild, WritesThePartsSketchesFeaturesAndSolids)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by V4tohostSketch only";
    host_part_lines::describe_part(part_file, out_file);
}

// The rod through v4tohost smart_sketch: exit 0; reopened elsewhere, the part holds one sketch,
// "SKETCH_1" with the circle as its one member, the sketch's feature and the extrusion, and one
// solid of pi 10^2 40 mm^3.
TEST(V4tohostSketch, ACylinderIsWrittenAsTheExtrusionOfItsProfileSketch)
{
    Scratch s("host_sketch_conversion");
    const std::string model = host_form_models::write_rod_model(s);
    const auto written =
        run_program(s, {model, s.path("out.prt"), "smart_sketch"}, "", V4TOHOST_PATH);
    const std::string log = read_file(s.path("prog.log"));
    ASSERT_EQ(written.code, 0) << written.screen << log;
    const std::string lines = run_child(s.path("out.prt"), s.path("child.txt"));
    ASSERT_FALSE(lines.empty()) << "the child failed";
    EXPECT_EQ(host_part_lines::lines_starting(lines, "sketch"),
              (std::vector<std::string>{"sketch SKETCH_1 members 1"}))
        << lines;
    EXPECT_EQ(host_part_lines::lines_starting(lines, "feature"),
              (std::vector<std::string>{std::string("feature ") + NX_FEATURE_SKETCH,
                                        std::string("feature ") + NX_FEATURE_EXTRUSION}))
        << lines;
    const std::vector<std::string> solids = host_part_lines::lines_starting(lines, "solid");
    ASSERT_EQ(solids.size(), 1u) << lines;
    const double volume = std::stod(solids[0].substr(6));
    using namespace host_form_models;
    const double expected =
        host_csg_models::PI * ROD_RADIUS * ROD_RADIUS * (ROD_TO[2] - ROD_FROM[2]);
    EXPECT_NEAR(volume, expected, 1e-6 * expected) << lines;
}
