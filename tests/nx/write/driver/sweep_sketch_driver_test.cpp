// A linear sweep profiled by a ZID sketch and a rotational sweep, CSG solids of a model written
// through put_UG_gco_block with `smart`: "BAR", the square x 40..50, y 0..10 of z = 0 swept 20
// along z (2000 mm3), its contour curves the sketch BAR_PROFILE's geometry, and "RING", the
// rectangle x 10..20, z 0..10 of y = 0 turned a whole turn about z (pi (20^2 - 10^2) 10 =
// 3000 pi mm3). The part is reopened in another process for its sketches, lines and solids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/contours.h"
#include "gco/store/csg_records.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/records.h"
#include "gco/store/sketches.h"
#include "gco/store/tables/create_modes.h"
#include "nx/write/driver/nx_write_driver.h"
#include "nx/write/features/profile_sketch.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_sket.h"
#include "tests/nx/write/driver/driver_test_support.h"
#include "tests/platform/nx/nx_child.h"

namespace {

using driver_test::has;
using driver_test::occurrences;

const double kPi = std::acos(-1.0);
constexpr double BAR_VOLUME = 10 * 10 * 20;
const double RING_VOLUME = kPi * (20 * 20 - 10 * 10) * 10;
// The prism's limits from its limit elements; it has none, so its lengths hold.
constexpr int LIMITS_BY_ELEMENTS = 1;
// A profile of four free lines: two end points of two degrees each per line.
constexpr int PROFILE_DOF = 4 * NX_SKET_DOF_LINE;

struct Point3 {
    double x, y, z;
};

double solid_volume(tag_t body)
{
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[11] = {0.99};
    if (UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                  NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr) != 0)
        return -1;
    return props[NX_MASS_VOLUME] * 1e9;
}

// The other process: "sketch <name> members <n>" per sketch, "lines <n>" and "solid <mm3>" per
// solid body of the part.
std::string describe_sweeps(tag_t part)
{
    std::ostringstream out;
    for (tag_t s = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_sketch_type, &s) == 0 && s != NULL_TAG;) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(s, name);
        int n = -1;
        tag_t* members = nullptr;
        nx_sketch_members(s, &n, &members);
        UF_free(members);
        out << "sketch " << name << " members " << n << "\n";
    }
    int lines = 0;
    for (tag_t l = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_line_type, &l) == 0 && l != NULL_TAG;)
        ++lines;
    out << "lines " << lines << "\n";
    out.precision(12);
    for (tag_t b = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &b) == 0 && b != NULL_TAG;) {
        int type = 0;
        if (UF_MODL_ask_body_type(b, &type) == 0 && type == NX_BODY_TYPE_SOLID)
            out << "solid " << solid_volume(b) << "\n";
    }
    return out.str();
}

TEST(SweepSketchDriverChild, DescribesTheSketchesLinesAndSolids)
{
    nx_test::describe_in_child("SweepSketchDriver", describe_sweeps);
}

std::vector<std::string> lines_starting(const std::string& text, const std::string& word)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(word, 0) == 0) out.push_back(line);
    return out;
}

// The log's error lines but the part's two on its unset model reference set default, which
// have nothing to do with the sweeps.
std::vector<std::string> error_lines(const std::string& log)
{
    std::vector<std::string> out;
    for (const std::string& line : lines_starting(log, "ERROR"))
        if (line.find("Model Reference Set") == std::string::npos &&
            line.find("Model reference set") == std::string::npos)
            out.push_back(line);
    return out;
}

std::vector<double> sorted_volumes(const std::string& text)
{
    std::vector<double> volumes;
    for (const std::string& line : lines_starting(text, "solid "))
        volumes.push_back(std::stod(line.substr(6)));
    std::sort(volumes.begin(), volumes.end());
    return volumes;
}

class SweepSketchDriver : public driver_test::Driver_Test {
protected:
    void SetUp() override
    {
        Driver_Test::SetUp();
        profile_sketch_names = Profile_Sketch_Names{};
        catia4_driver_settings.smart = 1;
    }
    void TearDown() override
    {
        if (nx_started()) nx_clear_faults();
        profile_sketch_names = Profile_Sketch_Names{};
        Driver_Test::TearDown();
    }

    // The closed polygon's lines, left as the reader leaves a primitive's contour curves.
    std::vector<int32_t> polygon(const std::vector<Point3>& p)
    {
        std::vector<int32_t> ids;
        for (size_t i = 0; i < p.size(); ++i) {
            const Point3& a = p[i];
            const Point3& b = p[(i + 1) % p.size()];
            const double xyz[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
            ids.push_back(add(GCO_STRING,
                              create_string(GCO_STRING_POINT_ARRAY, 2, xyz, GCO_STRING_END), 1,
                              GCO_USAGE_GENERATOR));
        }
        return ids;
    }

    static GCO_Cont_Def* contour(const std::vector<int32_t>& ids, const Plane_Frame& plane)
    {
        const int32_t counts[1] = {static_cast<int32_t>(ids.size())};
        return build_cont_def(1, counts, ids.data(), 1, &plane);
    }

    int add_psol(int kind, void* prim)
    {
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, kind);
        psol->prim.record = prim;
        return add(GCO_PSOL, psol, 1, GCO_USAGE_GENERATOR);
    }

    // The solid of the one primitive, named.
    int add_solid_of(int primitive, const char* name)
    {
        const Csg_Operation ops[1] = {{CSG_NULL, primitive, 0}};
        const int32_t values[2] = {0, 0};
        const int id = add(GCO_CSOL, create_csol(GCO_CSOL_FULL, 1, ops, values, 0, nullptr));
        EXPECT_EQ(add_tag_attribute(slots(), id, name), 0);
        return id;
    }

    // The bar's prism over the lines: lengths 0 and 20 along z, planes at its ends.
    int add_bar_prism(const std::vector<int32_t>& lines)
    {
        const Plane_Frame z0{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        const Plane_Frame z20{{0, 0, 20}, {1, 0, 0}, {0, 1, 0}};
        const Vec3 up{0, 0, 1};
        const Plswp_Limits limits{LIMITS_BY_ELEMENTS, Feature_Value{0.0, "0.0"},
                                  Feature_Value{20.0, "20.0"}, &z0, &z20};
        GCO_Cont_Def* profile = contour(lines, z0);
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        GCO_Plswp* prism =
            create_plswp(GCO_FEATURE_FULL, fi, profile, &up, &limits, Feature_Value{0.0, "0.0"},
                         Feature_Value{0.0, "0.0"}, Feature_Value{0.0, "0.0"});
        free_feature_info(&fi);
        free_cont_def(&profile);
        return add_psol(PSOL_PRISM, prism);
    }

    // The ZID sketch on the plane (origin, x axis, y axis) whose geometry is the lines, profiling
    // the primitive.
    int add_profile_sketch(int primitive, const std::vector<int32_t>& lines, const char* name,
                           const double (&plane)[9])
    {
        const int32_t prims[1] = {primitive};
        const Sketch_Lists lists{
            1, prims,  static_cast<int>(lines.size()), lines.data(), 0, nullptr, nullptr,
            0, nullptr};
        const int id = add(GCO_SKETCH, create_sketch(GCO_SKETCH_FULL, plane, &lists));
        EXPECT_EQ(add_tag_attribute(slots(), id, name), 0);
        return id;
    }

    // The ring: a whole turn about z of the rectangle on y = 0 (its angles in radians, their
    // texts in degrees).
    int add_ring_vase(const std::vector<int32_t>& lines)
    {
        const Plane_Frame y0{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        const Vec3 origin{0, 0, 0}, axis{0, 0, 1};
        GCO_Cont_Def* profile = contour(lines, y0);
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        GCO_Prswp* vase = create_prswp(GCO_FEATURE_FULL, fi, profile, &origin, &axis,
                                       Feature_Value{0.0, "0"}, Feature_Value{2 * kPi, "360"},
                                       Feature_Value{0.0, "0"}, Feature_Value{0.0, "0"});
        free_feature_info(&fi);
        free_cont_def(&profile);
        return add_psol(PSOL_VASE, vase);
    }

    struct Model {
        int sketch = -1, ring_sketch = -1, bar = -1, ring = -1;
    };
    // The bar with its ZID sketch; the ring with one when asked.
    Model build_model(bool ring_sketched = false)
    {
        static const double z0[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        static const double y0[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
        Model m;
        add_design();
        const std::vector<int32_t> square =
            polygon({{40, 0, 0}, {50, 0, 0}, {50, 10, 0}, {40, 10, 0}});
        const int prism = add_bar_prism(square);
        m.sketch = add_profile_sketch(prism, square, "BAR_PROFILE", z0);
        m.bar = add_solid_of(prism, "BAR");
        const std::vector<int32_t> rectangle =
            polygon({{10, 0, 0}, {20, 0, 0}, {20, 0, 10}, {10, 0, 10}});
        const int vase = add_ring_vase(rectangle);
        if (ring_sketched) m.ring_sketch = add_profile_sketch(vase, rectangle, "RING_PROFILE", y0);
        m.ring = add_solid_of(vase, "RING");
        return m;
    }

    std::string put(const std::string& name, int* result)
    {
        return messages([&] { *result = put_UG_gco_block(name.c_str(), &block_); });
    }

    std::string reopened_elsewhere(const std::string& file)
    {
        return nx_test::reopened_in_child("SweepSketchDriverChild", file, path("child.txt"));
    }
};

// The bar alone profiled by a ZID sketch, then the ring too: each ZID sketch is constrained once
// its primitive is swept (its line in the log, its tag set), its lines are the profile (eight
// lines in all, no profile sketch for it), and the solids reopen with their volumes.
struct Sketched_Case {
    const char* name;
    bool ring_sketched;
    std::vector<std::string> constrained; // the ZID sketches' names
    std::vector<std::string> sketches;    // the reopened part's, sorted
};

class SweepSketchDriverCases : public SweepSketchDriver,
                               public ::testing::WithParamInterface<Sketched_Case> {};

TEST_P(SweepSketchDriverCases, ZIDSketchesAreConstrainedAndTheSolidsReopenWithTheirVolumes)
{
    const Sketched_Case& c = GetParam();
    const Model m = build_model(c.ring_sketched);
    int result = -1;
    const std::string log = put(path("sweeps"), &result);
    ASSERT_EQ(result, 0) << log;
    EXPECT_EQ(run_status.write_status, 0) << log;
    for (const std::string& name : c.constrained) {
        char line[128];
        std::snprintf(line, sizeof line, "SKETCH %s STATUS (2) : Under constrained - %d %s",
                      name.c_str(), PROFILE_DOF, "constraints required\n");
        EXPECT_EQ(occurrences(log, line), 1) << line << log;
    }
    EXPECT_EQ(occurrences(log, "STATUS (2)"), static_cast<int>(c.constrained.size())) << log;
    EXPECT_GT(slot(m.sketch).tg_id, 0) << "the sketch constrained with the prism keeps its tag";
    if (c.ring_sketched) {
        EXPECT_GT(slot(m.ring_sketch).tg_id, 0);
    }
    EXPECT_GT(slot(m.bar).tg_id, 0) << log;
    EXPECT_GT(slot(m.ring).tg_id, 0) << log;
    EXPECT_EQ(error_lines(log), std::vector<std::string>{}) << log;
    EXPECT_FALSE(has(log, "via Parasolid")) << "both made as features\n" << log;

    const std::string child = reopened_elsewhere(path("sweeps.prt"));
    std::vector<std::string> sketches = lines_starting(child, "sketch ");
    std::sort(sketches.begin(), sketches.end());
    EXPECT_EQ(sketches, c.sketches) << child;
    EXPECT_EQ(lines_starting(child, "lines "), std::vector<std::string>{"lines 8"})
        << "a ZID sketch's lines are its primitive's profile, not written again\n"
        << child;
    const std::vector<double> volumes = sorted_volumes(child);
    ASSERT_EQ(volumes.size(), 2u) << child;
    EXPECT_NEAR(volumes[0], BAR_VOLUME, 1e-6 * BAR_VOLUME) << child;
    EXPECT_NEAR(volumes[1], RING_VOLUME, 1e-6 * RING_VOLUME) << child;
}

INSTANTIATE_TEST_SUITE_P(
    Sketched, SweepSketchDriverCases,
    ::testing::Values(Sketched_Case{"BarOnly",
                                    false,
                                    {"BAR_PROFILE"},
                                    {"sketch BAR_PROFILE members 4", "sketch SKETCH_1 members 4"}},
                      Sketched_Case{
                          "BarAndRing",
                          true,
                          {"BAR_PROFILE", "RING_PROFILE"},
                          {"sketch BAR_PROFILE members 4", "sketch RING_PROFILE members 4"}}),
    [](const ::testing::TestParamInfo<Sketched_Case>& i) { return std::string(i.param.name); });

// NX refuses the ZID sketch: the run says it failed, the prism is not constrained into a sketch
// the part lacks, and both solids are still made, the bar from a profile sketch of its own.
TEST_F(SweepSketchDriver, ARefusedSketchFailsTheRunButTheBarIsSweptFromItsBareCurves)
{
    const Model m = build_model();
    // The first sketch made is the model's own: the driver writes sketches before solids.
    ASSERT_EQ(nx_inject_faults("UF_SKET_create_sketch=ifail:947011@1"), 0);
    int result = -1;
    const std::string log = put(path("refused"), &result);
    EXPECT_EQ(result, 0) << "the part is still made\n" << log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << log;
    EXPECT_FALSE(has(log, "SKETCH BAR_PROFILE STATUS (2)")) << log;
    const std::string id = std::to_string(m.sketch);
    // NX's refusal, the sketch's failed write, and the prism's sketch not found: nothing else.
    const std::vector<std::string> errors = error_lines(log);
    ASSERT_EQ(errors.size(), 3u) << log;
    EXPECT_EQ(errors[0].rfind("ERROR : Failure to create sketch - ", 0), 0u) << log;
    EXPECT_EQ(errors[1], "ERROR : Error in NX write on gco id " + id + "   type Sketch") << log;
    EXPECT_EQ(errors[2],
              "ERROR : Sketch BAR_PROFILE of gco id " + id + " not found - not constrained")
        << log;
    EXPECT_LE(slot(m.sketch).tg_id, 0) << "no sketch, no tag";
    EXPECT_GT(slot(m.bar).tg_id, 0) << log;
    EXPECT_GT(slot(m.ring).tg_id, 0) << log;

    const std::string child = reopened_elsewhere(path("refused.prt"));
    std::vector<std::string> sketches = lines_starting(child, "sketch ");
    std::sort(sketches.begin(), sketches.end());
    EXPECT_EQ(sketches,
              (std::vector<std::string>{"sketch SKETCH_1 members 4", "sketch SKETCH_2 members 4"}))
        << child;
    EXPECT_EQ(lines_starting(child, "lines "), std::vector<std::string>{"lines 8"}) << child;
    const std::vector<double> volumes = sorted_volumes(child);
    ASSERT_EQ(volumes.size(), 2u) << child;
    EXPECT_NEAR(volumes[0], BAR_VOLUME, 1e-6 * BAR_VOLUME) << child;
    EXPECT_NEAR(volumes[1], RING_VOLUME, 1e-6 * RING_VOLUME) << child;
}

// NX fails the ZID sketch once it is reopened to be constrained with the prism (its first
// initialise, update and terminate are the sketch pass's): the sketch's write fails the run, its
// status is claimed only when it was solved, and the bar is still extruded from its lines.
struct Unsolved_Case {
    const char* fault;
    bool solved;
};

class SweepSketchDriverUnsolved : public SweepSketchDriver,
                                  public ::testing::WithParamInterface<Unsolved_Case> {};

TEST_P(SweepSketchDriverUnsolved, ASketchNXFailsToConstrainFailsTheRun)
{
    const Model m = build_model();
    ASSERT_EQ(nx_inject_faults(GetParam().fault), 0);
    int result = -1;
    const std::string log = put(path("unsolved"), &result);
    EXPECT_EQ(result, 0) << log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << log;
    EXPECT_EQ(occurrences(log, "ERROR : Error in NX write on gco id " + std::to_string(m.sketch) +
                                   "   type Sketch\n"),
              1)
        << log;
    EXPECT_EQ(has(log, "SKETCH BAR_PROFILE STATUS (2) : "), GetParam().solved) << log;
    EXPECT_GT(slot(m.bar).tg_id, 0) << log;
    EXPECT_GT(slot(m.ring).tg_id, 0) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SweepSketchDriverUnsolved,
    ::testing::Values(Unsolved_Case{"UF_SKET_initialize_sketch=ifail:947011@2", false},
                      Unsolved_Case{"UF_SKET_update_sketch=ifail:947011@2", false},
                      Unsolved_Case{"UF_SKET_terminate_sketch=ifail:947011@2", true}));

} // namespace
