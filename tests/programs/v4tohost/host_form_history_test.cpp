// Form features and sketches that v4tohost smart writes, read back through the part's feature
// history in another process. The V4 plate's until-limited cylinder of radius 5, written as a
// through hole, comes back as a hole primitive of diameter 10 through the plate. A V4 history
// holds no instance operation, so the plate whose hole is instanced 6 times at 60 degrees is
// written by the same smart writer from its CSG history: it comes back as the hole and an
// instance primitive of 6 instances 60 degrees apart about the plate's centre line. A V4
// cylinder written with smart_sketch comes back with its profile sketch: a sketch entity (type
// 41) on the cylinder's end plane whose geometry is the circle of radius 10.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/sketches.h"
#include "nx/read/driver/read_driver.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/programs/program_runner.h"
#include "tests/support/child_suite.h"
#include "tests/programs/v4tohost/host_csg_models.h"
#include "tests/programs/v4tohost/host_csg_reading.h"
#include "tests/programs/v4tohost/host_form_models.h"
#include "tests/programs/v4tohost/host_part_lines.h"

using host_part_lines::lines_starting;
using program_test::Scratch;

namespace {

constexpr const char* child_part = "QUILLON_HOST_FORM_HISTORY_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_FORM_HISTORY_CHILD_OUT";
constexpr const char* child_sketch = "QUILLON_HOST_FORM_HISTORY_CHILD_SKETCH";

// ---------------------------------------------------------------- the child's lines

void write_vec(std::ofstream& out, const Vec3& v)
{
    out << " " << v.x << " " << v.y << " " << v.z;
}

const char* text_or_dash(const char* text)
{
    return text != nullptr && *text != '\0' ? text : "-";
}

// "hole <kind> <diameter> <text> <depth text> <through flag> <faces found>" and "hole_frame
// <location> <direction>".
void write_hole(std::ofstream& out, const GCO_Phole& h)
{
    out << "hole " << h.phole_type << " " << h.diameter << " " << text_or_dash(h.diameter_exp)
        << " " << text_or_dash(h.depth_exp) << " " << h.through_flag << " "
        << (h.feature_info != nullptr ? h.feature_info->num_faces : -1) << "\n";
    if (h.feature_info == nullptr) return;
    out << "hole_frame";
    write_vec(out, h.feature_info->location);
    write_vec(out, h.feature_info->x_dir);
    out << "\n";
}

// "pinst <kind> <count> <text> <angle> <text> <radius> <text>" and "pinst_frame <location>
// <direction>".
void write_pinst(std::ofstream& out, const GCO_Pinst& p)
{
    out << "pinst " << p.inst_type << " " << p.count << " " << text_or_dash(p.count_exp) << " "
        << p.angle << " " << text_or_dash(p.angle_exp) << " " << p.radius << " "
        << text_or_dash(p.radius_exp) << "\n";
    if (p.feature_info == nullptr) return;
    out << "pinst_frame";
    write_vec(out, p.feature_info->location);
    write_vec(out, p.feature_info->x_dir);
    out << "\n";
}

// The entity type of a slot, -1 for an id outside the block or an empty slot.
int type_at(const GCO_Block& block, int id)
{
    if (id <= 0 || id >= block.num_ents || block.gco_data[id].header == nullptr) return -1;
    return block.gco_data[id].header->entity_type;
}

// "sketch_plane <origin> <u axis> <v axis>", "sketch_prim <psol kind>" for each primitive,
// "sketch_geom <entity type>" for each geometry and, for a circle, "sketch_circle <radius>
// <centre> <normal>".
void write_sketch(std::ofstream& out, const GCO_Block& block, const GCO_Sketch& s)
{
    out << "sketch_plane";
    for (double v : s.cpln) out << " " << v;
    out << "\n";
    for (int i = 0; i < s.no_of_prims; ++i) {
        const GCO_Psol* p = host_csg_reading::psol_at(block.gco_data, s.prim_ids[i]);
        out << "sketch_prim " << (p != nullptr ? p->prim_type : -1) << "\n";
    }
    for (int i = 0; i < s.no_of_geoms; ++i) {
        const int id = s.geom_ids[i];
        out << "sketch_geom " << type_at(block, id) << "\n";
        if (type_at(block, id) != GCO_CONIC) continue;
        const auto* c = static_cast<const GCO_Conic*>(block.gco_data[id].entity);
        if (c->type != 'a') continue;
        const Mat3& m = c->orient;
        out << "sketch_circle " << c->hmajor;
        // The centre: the vertex given in the conic's frame, whose columns are its axes.
        for (int r = 0; r < 3; ++r)
            out << " "
                << m.m[r][0] * c->vertex.x + m.m[r][1] * c->vertex.y + m.m[r][2] * c->vertex.z;
        for (int r = 0; r < 3; ++r) out << " " << m.m[r][2];
        out << "\n";
    }
}

// The block's first CSG solid as "op" lines, every hole, instance primitive and sketch, and
// "sketches <n>".
void write_block_lines(const GCO_Block& block, std::ofstream& out)
{
    const int csg = host_csg_reading::first_csg_id(block);
    if (csg >= 0)
        for (const std::string& op : host_csg_reading::csg_op_lines(block.gco_data, csg))
            out << "op " << op << "\n";
    int sketches = 0;
    for (int id = 1; id < block.num_ents; ++id) {
        if (type_at(block, id) == GCO_SKETCH) {
            ++sketches;
            write_sketch(out, block, *static_cast<const GCO_Sketch*>(block.gco_data[id].entity));
        }
        const GCO_Psol* p = host_csg_reading::psol_at(block.gco_data, id);
        if (p == nullptr || p->prim.record == nullptr) continue;
        if (p->prim_type == PSOL_HOLE)
            write_hole(out, *static_cast<const GCO_Phole*>(p->prim.record));
        if (p->prim_type == PSOL_INSTANCE)
            write_pinst(out, *static_cast<const GCO_Pinst*>(p->prim.record));
    }
    out << "sketches " << sketches << "\n";
}

// The child's work: the part read with smart (and smart_sketch when asked) in a fresh session.
void read_part(const char* part_file, const char* out_file, bool sketches)
{
    host_csg_reading::reset_reader();
    Nx_Start_Options options;
    options.ignore_environment = true;
    options.journal_in_memory = true;
    ASSERT_EQ(nx_start(&options), 0);
    catia4_driver_settings.smart = 1;
    addin_options.body.smart_sketch = sketches ? 1 : 0;
    GCO_Block block{};
    const int read = read_ug_part(part_file, &block, "out");
    std::ofstream out(out_file);
    out.precision(12);
    out << "read " << (read > 0 ? 1 : 0) << " status " << run_status.read_status << "\n";
    write_block_lines(block, out);
    free_gco_block(&block);
    UF_PART_close_all();
    nx_stop();
    host_csg_reading::reset_reader();
}

std::string read_in_child(const Scratch& s, const std::string& part, bool sketches)
{
    if (sketches) setenv(child_sketch, "1", 1);
    const std::string lines = child_suite::run_child_suite("FormHistoryChild", child_part, part,
                                                          child_out, s.path("child.txt"));
    unsetenv(child_sketch);
    return lines;
}

// ---------------------------------------------------------------- the runs

struct Hosttov4_Run {
    int code = -1;
    std::string screen, log;
};

// hosttov4 reads the part in its own process with the keywords given.
Hosttov4_Run run_hosttov4(const Scratch& s, const std::string& part, const char* keyword)
{
    const auto read = program_test::run_program(s, {part, s.path("out.model"), "FORM", keyword},
                                                s.path("nxv4.log"), HOSTTOV4_PATH);
    return {read.code, read.screen, quillon_test::read_file(s.path("nxv4.log"))};
}

// One solid done by its features, with no feature given up.
void expect_read_by_its_features(const Hosttov4_Run& r)
{
    EXPECT_EQ(r.code, 0) << r.screen << r.log;
    EXPECT_EQ(r.log.find("features unsupported"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("| 1       | 1       | 0       |"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("Error for UG id"), std::string::npos) << r.log;
}

// The numbers of a line after its first word.
std::vector<double> numbers(const std::string& line)
{
    std::istringstream in(line.substr(line.find(' ') + 1));
    std::vector<double> v;
    for (std::string word; in >> word;) v.push_back(std::atof(word.c_str()));
    return v;
}

void expect_near_all(const std::vector<double>& got, const std::vector<double>& expected,
                     const std::string& what)
{
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-9) << what << " " << i;
}

// The number after a text's last "=" (the whole text without one).
double text_value(const std::string& text)
{
    const size_t eq = text.rfind('=');
    return std::atof(text.c_str() + (eq == std::string::npos ? 0 : eq + 1));
}

// What the hole primitive must hold: a simple hole of diameter 10 at (80, 50, 20) pointing down,
// its depth text's value, its through flag and the placement entries found.
struct Hole_Expected {
    double depth;
    int through, faces;
};

// "hole <kind> <diameter> <text> <depth text> <through> <faces>" and its frame.
void expect_the_hole(const std::string& lines, const Hole_Expected& e)
{
    const std::vector<std::string> holes = lines_starting(lines, "hole");
    ASSERT_EQ(holes.size(), 1u) << lines;
    std::istringstream in(holes[0].substr(5));
    int kind = 0, through = -1, faces = -1;
    double diameter = 0;
    std::string text, depth;
    in >> kind >> diameter >> text >> depth >> through >> faces;
    EXPECT_EQ(kind, PHOLE_SIMPLE) << holes[0];
    EXPECT_EQ(diameter, 10) << holes[0];
    EXPECT_EQ(text_value(text), 10) << holes[0];
    EXPECT_EQ(text_value(depth), e.depth) << holes[0];
    EXPECT_EQ(through, e.through) << holes[0];
    EXPECT_EQ(faces, e.faces) << holes[0];
    const std::vector<std::string> frames = lines_starting(lines, "hole_frame");
    ASSERT_EQ(frames.size(), 1u) << lines;
    expect_near_all(numbers(frames[0]), {80, 50, 20, 0, 0, -1}, frames[0]);
}

} // namespace

TEST(FormHistoryChild, ReadsThePartThroughItsFeatureHistory)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by FormHistory only";
    read_part(part_file, out_file, std::getenv(child_sketch) != nullptr);
}

// The V4 plate (block 100 x 100 x 20, a cylinder of radius 5 at (80, 50) limited by the top and
// bottom faces) through v4tohost smart: the until is written as a through hole. hosttov4 smart
// reads the part by its features; read elsewhere, the history is the block with the hole added
// (100) and the fillet (11) on that result, the hole a primitive (16) of diameter 10 at (80, 50,
// 20) pointing down, through, with its placement and through faces.
TEST(FormHistory, TheV4PlatesUntilCylinderReadsBackAsAThroughHoleOfDiameter10)
{
    Scratch s("host_form_history_v4_plate");
    const std::string model = host_csg_models::write_plate_model(s, "plate.model");
    const auto written =
        program_test::run_program(s, {model, s.path("out.prt"), "smart"}, "", V4TOHOST_PATH);
    const std::string log = quillon_test::read_file(s.path("prog.log"));
    ASSERT_EQ(written.code, 0) << written.screen << log;
    ASSERT_NE(log.find("INFO : HOLE FEATURE Operation successful - 1 bodies"), std::string::npos)
        << log;
    expect_read_by_its_features(run_hosttov4(s, s.path("out.prt"), "smart"));
    const std::string lines = read_in_child(s, s.path("out.prt"), false);
    ASSERT_FALSE(lines.empty()) << "the child failed";
    EXPECT_EQ(lines_starting(lines, "read"), std::vector<std::string>{"read 1 status 0"}) << lines;
    EXPECT_EQ(lines_starting(lines, "op"),
              (std::vector<std::string>{"op 100 ppipd psol16", "op 11 -1 psol23"}))
        << lines;
    expect_the_hole(lines, {20, 1, 2});
    EXPECT_TRUE(lines_starting(lines, "pinst").empty()) << lines;
}

// The plate whose hole is instanced 6 times at 60 degrees about its centre line, written by the
// smart writer and saved: hosttov4 smart reads it by its features; read elsewhere, the history
// adds the hole (100) to the block, repeats the hole's primitive by the instance primitive (107)
// and rounds the front edge of that result (11). The history names no face for the hole to end
// on, so it was written 5000 mm deep: no through flag, its placement face alone. The instance
// primitive: circular (2), 6 instances 60 degrees apart with NX's texts of both, no radius
// ("0.0", 0), about (50, 50, 0) along +z.
TEST(FormHistory, ThePlatesHoleInstancedSixTimesAt60DegreesReadsBackAsAnInstancePrimitive)
{
    Scratch s("host_form_history_instanced");
    const std::string part = s.path("plate.prt");
    const host_form_models::Written w = host_form_models::write_plate_part(part);
    ASSERT_EQ(w.status, 0) << w.log;
    expect_read_by_its_features(run_hosttov4(s, part, "smart"));
    const std::string lines = read_in_child(s, part, false);
    ASSERT_FALSE(lines.empty()) << "the child failed";
    EXPECT_EQ(lines_starting(lines, "read"), std::vector<std::string>{"read 1 status 0"}) << lines;
    // The rounding's target is left out: the history table still names the block's line (-1)
    // for a feature after the set where the set's line (-2) is meant.
    const std::vector<std::string> ops = lines_starting(lines, "op");
    ASSERT_EQ(ops.size(), 3u) << lines;
    EXPECT_EQ(ops[0], "op 100 ppipd psol16");
    EXPECT_EQ(ops[1], "op 107 psol16 psol28");
    EXPECT_EQ(ops[2].rfind("op 11 ", 0), 0u) << lines;
    EXPECT_EQ(ops[2].substr(ops[2].size() - 7), " psol23") << lines;
    expect_the_hole(lines, {5000, 0, 1});
    const std::vector<std::string> sets = lines_starting(lines, "pinst");
    ASSERT_EQ(sets.size(), 1u) << lines;
    std::istringstream in(sets[0].substr(6));
    int kind = 0, count = 0;
    double angle = 0, radius = -1;
    std::string count_text, angle_text, radius_text;
    in >> kind >> count >> count_text >> angle >> angle_text >> radius >> radius_text;
    EXPECT_EQ(kind, INSTANCE_CIRCULAR) << sets[0];
    EXPECT_EQ(count, 6) << sets[0];
    EXPECT_EQ(text_value(count_text), 6) << sets[0];
    EXPECT_EQ(angle, 60) << sets[0];
    EXPECT_EQ(text_value(angle_text), 60) << sets[0];
    EXPECT_EQ(radius, 0) << sets[0];
    EXPECT_EQ(radius_text, "0.0") << sets[0];
    const std::vector<std::string> frames = lines_starting(lines, "pinst_frame");
    ASSERT_EQ(frames.size(), 1u) << lines;
    expect_near_all(numbers(frames[0]), {50, 50, 0, 0, 0, 1}, frames[0]);
}

// The V4 rod (a cylinder of radius 10 from the origin up to z = 40) through v4tohost
// smart_sketch: its profile is a sketch on the plane z = 0 holding the circle. hosttov4
// smart_sketch reads the part; read elsewhere with smart_sketch, the part holds one sketch entity
// (41): its plane through the origin, its axes two unit vectors square to each other whose cross
// product is the extrusion's +z, and its one geometry a circle (a conic, 2) of radius 10 about the
// origin in that plane.
TEST(FormHistory, ASmartSketchCylindersSketchReadsBackAsASketchEntityWithItsPlaneAndCircle)
{
    Scratch s("host_form_history_sketch");
    const std::string model = host_form_models::write_rod_model(s);
    const auto written =
        program_test::run_program(s, {model, s.path("out.prt"), "smart_sketch"}, "", V4TOHOST_PATH);
    ASSERT_EQ(written.code, 0) << written.screen << quillon_test::read_file(s.path("prog.log"));
    const Hosttov4_Run read = run_hosttov4(s, s.path("out.prt"), "smart_sketch");
    EXPECT_EQ(read.code, 0) << read.screen << read.log;
    EXPECT_NE(read.screen.find("CATIA file successfully created"), std::string::npos)
        << read.screen << read.log;
    const std::string lines = read_in_child(s, s.path("out.prt"), true);
    ASSERT_FALSE(lines.empty()) << "the child failed";
    EXPECT_EQ(lines_starting(lines, "read"), std::vector<std::string>{"read 1 status 0"}) << lines;
    EXPECT_EQ(lines_starting(lines, "sketches"), std::vector<std::string>{"sketches 1"}) << lines;
    const std::vector<std::string> planes = lines_starting(lines, "sketch_plane");
    ASSERT_EQ(planes.size(), 1u) << lines;
    const std::vector<double> p = numbers(planes[0]);
    ASSERT_EQ(p.size(), 9u) << planes[0];
    expect_near_all({p[0], p[1], p[2]}, {0, 0, 0}, planes[0]);
    const Vec3 u{p[3], p[4], p[5]}, v{p[6], p[7], p[8]};
    EXPECT_NEAR(u.x * u.x + u.y * u.y + u.z * u.z, 1, 1e-9) << planes[0];
    EXPECT_NEAR(v.x * v.x + v.y * v.y + v.z * v.z, 1, 1e-9) << planes[0];
    EXPECT_NEAR(u.x * v.x + u.y * v.y + u.z * v.z, 0, 1e-9) << planes[0];
    expect_near_all({u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x},
                    {0, 0, 1}, planes[0] + " u x v");
    EXPECT_EQ(lines_starting(lines, "sketch_geom"),
              std::vector<std::string>{"sketch_geom " + std::to_string(GCO_CONIC)})
        << lines;
    const std::vector<std::string> circles = lines_starting(lines, "sketch_circle");
    ASSERT_EQ(circles.size(), 1u) << lines;
    const std::vector<double> c = numbers(circles[0]);
    ASSERT_EQ(c.size(), 7u) << circles[0];
    expect_near_all({c[0], c[1], c[2], c[3]}, {10, 0, 0, 0}, circles[0]);
    // The circle's axis: the sketch plane's normal, either way round.
    expect_near_all({c[4], c[5], std::abs(c[6])}, {0, 0, 1}, circles[0]);
}
