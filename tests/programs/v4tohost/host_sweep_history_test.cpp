// Swept V4 solids through v4tohost smart and back through the part's feature history: "PENTA", a
// pentagon of five lines on z = 0 swept 30 along z, and "QUARTER", the rectangle x 10..20,
// z 0..10 of the plane y = 0 turned a quarter turn about z. The writer makes each a sweep of its
// profile sketch; hosttov4 smart reads the part by its features, and read in another process the
// part gives a linear sweep primitive (8) and a rotational one (6) whose profile curve counts,
// sweep length (end - start) and angle span (radians) are those v4toneutral reads from the model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gco/store/contours.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/driver/read_driver.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "tests/programs/program_runner.h"
#include "tests/support/child_suite.h"
#include "tests/programs/v4tohost/host_csg_models.h"
#include "tests/programs/v4tohost/host_csg_reading.h"
#include "tests/programs/v4tohost/host_part_lines.h"
#include "tests/programs/v4tohost/host_sweep_models.h"

using host_part_lines::lines_starting;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

using namespace host_sweep_models;

namespace {

constexpr const char* child_part = "QUILLON_HOST_SWEEP_HISTORY_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_SWEEP_HISTORY_CHILD_OUT";

constexpr double PENTA_LENGTH = 30;
constexpr double QUARTER_SPAN = host_csg_models::PI / 2;

// ---------------------------------------------------------------- the V4 model

// Sub-record 14 of a prism: the sweep along z, the start plane z = 0 and the end plane
// z = PENTA_LENGTH (a, b, c, d of ax + by + cz + d = 0), the contour plane z = 0, one domain of
// five curves.
void add_pentagon_prism(Catia4Builder& b)
{
    const std::vector<uint32_t> pentagon =
        closed_polygon(b, {{0, 0, 0}, {10, 0, 0}, {13, 8, 0}, {5, 14, 0}, {-3, 8, 0}});
    Bytes fields = doubles_at(
        148,
        {{24, {0, 0, 1}}, {48, {0, 0, 1, 0}}, {80, {0, 0, 1, -PENTA_LENGTH}}, {112, {0, 0, 1, 0}}},
        b.flavour);
    put_be16(fields, 144, 1);
    put_be16(fields, 146, 5);
    add_solid(b,
              catia4_add_primitive(b, PRISM_STYPE, fields, catia4_identity_placement(), pentagon),
              "PENTA");
}

// Sub-record 14 of a vase: axis direction and point, start and end angles (radians), the contour
// plane y = 0, closed, four curves.
void add_quarter_ring(Catia4Builder& b)
{
    const std::vector<uint32_t> rectangle =
        closed_polygon(b, {{10, 0, 0}, {20, 0, 0}, {20, 0, 10}, {10, 0, 10}});
    Bytes fields = doubles_at(
        124, {{24, {0, 0, 1}}, {48, {0, 0, 0}}, {72, {0, QUARTER_SPAN}}, {88, {0, 1, 0, 0}}},
        b.flavour);
    put_be16(fields, 120, 1);
    put_be16(fields, 122, 4);
    add_solid(b,
              catia4_add_primitive(b, VASE_STYPE, fields, catia4_identity_placement(), rectangle),
              "QUARTER");
}

std::string write_sweep_model(const Scratch& s)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    add_pentagon_prism(b);
    add_quarter_ring(b);
    const std::string path = s.path("sweeps.model");
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

// ---------------------------------------------------------------- the sweeps of a block

int contour_curves(const GCO_Cont_Def* contour)
{
    int n = 0;
    for_each_contour_curve(contour, [&](int, int, int) { ++n; });
    return n;
}

// "sweep <kind> curves <n> value <v>" per linear (8: end - start distance) and rotational (6:
// end - start angle) sweep primitive of the block, in slot order.
std::vector<std::string> sweep_lines(const GCO_Block& block)
{
    std::vector<std::string> lines;
    for (int id = 1; id < block.num_ents; ++id) {
        const GCO_Psol* p = host_csg_reading::psol_at(block.gco_data, id);
        if (p == nullptr || p->prim.record == nullptr) continue;
        std::ostringstream line;
        line.precision(17);
        if (p->prim_type == PSOL_PRISM) {
            const GCO_Plswp& l = *p->prim.plswp;
            line << "sweep " << PSOL_PRISM << " curves " << contour_curves(l.contour) << " value "
                 << l.end_dist - l.start_dist;
        } else if (p->prim_type == PSOL_VASE) {
            const GCO_Prswp& r = *p->prim.prswp;
            line << "sweep " << PSOL_VASE << " curves " << contour_curves(r.contour) << " value "
                 << r.end_angle - r.start_angle;
        } else {
            continue;
        }
        lines.push_back(line.str());
    }
    return lines;
}

// The kind, curve count and value of a sweep line.
struct Sweep {
    int kind = -1, curves = -1;
    double value = 0;
};

std::map<int, Sweep> sweeps_by_kind(const std::vector<std::string>& lines)
{
    std::map<int, Sweep> out;
    for (const std::string& l : lines) {
        std::istringstream in(l);
        std::string word, curves, value;
        Sweep s;
        in >> word >> s.kind >> curves >> s.curves >> value >> s.value;
        out[s.kind] = s;
    }
    return out;
}

// The child's work: the part read with smart in a fresh session, its read status and sweeps.
void read_part(const char* part_file, const char* out_file)
{
    host_csg_reading::reset_reader();
    Nx_Start_Options options;
    options.ignore_environment = true;
    options.journal_in_memory = true;
    ASSERT_EQ(nx_start(&options), 0);
    catia4_driver_settings.smart = 1;
    GCO_Block block{};
    const int read = read_ug_part(part_file, &block, "out");
    std::ofstream out(out_file);
    out << "read " << (read > 0 ? 1 : 0) << " status " << run_status.read_status << "\n";
    for (const std::string& l : sweep_lines(block)) out << l << "\n";
    free_gco_block(&block);
    UF_PART_close_all();
    nx_stop();
    host_csg_reading::reset_reader();
}

} // namespace

TEST(SweepHistoryChild, ReadsThePartsSweepsThroughItsFeatureHistory)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by SweepHistory only";
    read_part(part_file, out_file);
}

// The model as v4toneutral smart reads it: the pentagon's linear sweep of five curves 30 long
// and the rectangle's rotational sweep of four curves over pi / 2. The same model through
// v4tohost smart: both written as sweeps of profile sketches (none through Parasolid); hosttov4
// smart reads the part by its features; read in another process, its linear and rotational sweep
// primitives hold the same curve counts, length and span.
TEST(SweepHistory, TheSketchedLinearAndRotationalSweepsReadBackAsV4toneutralReadsThem)
{
    Scratch s("host_sweep_history");
    const std::string model = write_sweep_model(s);

    const auto neutral =
        run_program(s, {model, s.path("sweeps.kvn"), "smart"}, s.path("neutral.log"));
    ASSERT_EQ(neutral.code, 0) << neutral.screen << read_file(s.path("neutral.log"));
    GCO_Block v4{};
    v4.block_mode = GCO_BLOCK_NEUTRAL_FILE;
    ASSERT_GT(get_gco(s.path("sweeps.kvn").c_str(), &v4), 0);
    const std::vector<std::string> v4_lines = sweep_lines(v4);
    free_gco_block(&v4);
    std::map<int, Sweep> from_v4 = sweeps_by_kind(v4_lines);
    ASSERT_EQ(v4_lines.size(), 2u) << ::testing::PrintToString(v4_lines);
    ASSERT_EQ(from_v4.count(PSOL_PRISM), 1u);
    ASSERT_EQ(from_v4.count(PSOL_VASE), 1u);
    EXPECT_EQ(from_v4[PSOL_PRISM].curves, 5);
    EXPECT_NEAR(from_v4[PSOL_PRISM].value, PENTA_LENGTH, 1e-9);
    EXPECT_EQ(from_v4[PSOL_VASE].curves, 4);
    EXPECT_NEAR(from_v4[PSOL_VASE].value, QUARTER_SPAN, 1e-9);

    const auto written = run_program(s, {model, s.path("out.prt"), "smart"}, "", V4TOHOST_PATH);
    const std::string log = read_file(s.path("prog.log"));
    ASSERT_EQ(written.code, 0) << written.screen << log;
    EXPECT_EQ(log.find("via Parasolid"), std::string::npos) << "both made as features\n" << log;

    const auto read = run_program(s, {s.path("out.prt"), s.path("out.model"), "FORM", "smart"},
                                  s.path("nxv4.log"), HOSTTOV4_PATH);
    const std::string read_log = read_file(s.path("nxv4.log"));
    EXPECT_EQ(read.code, 0) << read.screen << read_log;
    EXPECT_EQ(read_log.find("features unsupported"), std::string::npos) << read_log;

    const std::string lines = child_suite::run_child_suite(
        "SweepHistoryChild", child_part, s.path("out.prt"), child_out, s.path("child.txt"));
    ASSERT_FALSE(lines.empty()) << "the child failed";
    EXPECT_EQ(lines_starting(lines, "read"), std::vector<std::string>{"read 1 status 0"}) << lines;
    const std::vector<std::string> host_lines = lines_starting(lines, "sweep");
    EXPECT_EQ(host_lines.size(), 2u) << lines;
    std::map<int, Sweep> from_host = sweeps_by_kind(host_lines);
    for (const int kind : {PSOL_PRISM, PSOL_VASE}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(from_host.count(kind), 1u) << lines;
        EXPECT_EQ(from_host[kind].curves, from_v4[kind].curves) << lines;
        EXPECT_NEAR(from_host[kind].value, from_v4[kind].value, 1e-9) << lines;
    }
}
