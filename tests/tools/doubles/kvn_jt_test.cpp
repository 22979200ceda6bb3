// kvn_jt.cmd, the JT script double, started as the JT output starts it: the solids of a neutral
// file become one facet model each in a part file the stand-in opens; the facets cover each
// solid's surface; its progress file holds the reader's "gco id " lines and a closing line; the
// variables of ours force its exit code and log its arguments; a vector not the script's fails.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/topology_records.h"
#include "runtime/settings.h"
#include "tests/support/store/slot_block.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/tools/doubles/doubles_fixture.h"

namespace {

using brep_fixtures::Brep_Model;
using doubles_test::has;
using quillon_test::read_all;

constexpr double PI = 3.14159265358979323846;

struct Facet_Model {
    int facets = 0;
    double area = 0;
    double low = 1e300, high = -1e300; // over every coordinate of every vertex
};

// The area of a polygon fanned from its first vertex.
double polygon_area(const double* v, int n)
{
    double area = 0;
    for (int k = 1; k + 1 < n; ++k) {
        const double* a = v;
        const double* b = v + 3 * k;
        const double* c = v + 3 * (k + 1);
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        area += 0.5 * std::sqrt(std::pow(u[1] * w[2] - u[2] * w[1], 2) +
                                std::pow(u[2] * w[0] - u[0] * w[2], 2) +
                                std::pow(u[0] * w[1] - u[1] * w[0], 2));
    }
    return area;
}

Facet_Model read_model(tag_t model)
{
    Facet_Model m;
    logical finished = 0;
    EXPECT_EQ(nx_facet_model_state(model, &m.facets, &finished), 0);
    EXPECT_TRUE(finished);
    for (int f = 0; f < m.facets; ++f) {
        int n = 0;
        double* vertices = nullptr;
        double* normals = nullptr;
        int* adjacencies = nullptr;
        EXPECT_EQ(nx_facet_data(model, f, &n, &vertices, &normals, &adjacencies), 0);
        m.area += polygon_area(vertices, n);
        for (int k = 0; k < 3 * n; ++k) {
            m.low = std::min(m.low, vertices[k]);
            m.high = std::max(m.high, vertices[k]);
        }
        UF_free(vertices);
        UF_free(normals);
        UF_free(adjacencies);
    }
    return m;
}

// Loops of one polygon: its vertex count, then its point indices (the store's allocation).
int32_t* polygon_loops(const std::vector<int>& loops)
{
    auto* p = static_cast<int32_t*>(std::malloc(loops.size() * sizeof(int32_t)));
    for (size_t i = 0; i < loops.size(); ++i) p[i] = loops[i];
    return p;
}

// The tetrahedron of corners (0, 0, 0), (a, 0, 0), (0, a, 0), (0, 0, a) as a facetted solid; a
// facet holding a second loop when holed (a hole the script cannot carry).
int add_tetrahedron_fsol(Slot_Block* model, double a, bool holed)
{
    GCO_Fsol* f = create_fsol(GCO_FSOL_SIZES, 4, 4);
    const double corners[4][3] = {{0, 0, 0}, {a, 0, 0}, {0, a, 0}, {0, 0, a}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) f->points[3 * i + j] = corners[i][j];
    const std::vector<std::vector<int>> faces = {
        {3, 0, 2, 1}, {3, 0, 1, 3}, {3, 0, 3, 2}, {3, 1, 2, 3}};
    for (int k = 0; k < 4; ++k) {
        std::vector<int> loops = faces[k];
        const bool hole = holed && k == 3;
        if (hole) loops.insert(loops.end(), {3, 1, 2, 3});
        f->facets[k].nloops = hole ? 2 : 1;
        f->facets[k].loops = polygon_loops(loops);
    }
    return model->add(GCO_FSOL, f);
}

class Kvn_Jt : public doubles_test::Doubles_Test {
protected:
    // The script's vector for the neutral file, with the tail given.
    int convert(const std::string& neutral, const std::vector<std::string>& tail = {})
    {
        std::vector<std::string> args = {neutral,
                                         "-o",
                                         path("wing.jt"),
                                         "-z",
                                         path("meshcfgNX.config"),
                                         "progress_file",
                                         path("run.lai"),
                                         "tess_output",
                                         "quiet"};
        args.insert(args.end(), tail.begin(), tail.end());
        return run(KVN_JT_PROGRAM_NAME, args);
    }
    // The facet models of the part file, in creation order (the part opened in a session of
    // this process).
    static std::vector<Facet_Model> open_models(const std::string& file, int* units)
    {
        Nx_Start_Options options;
        options.ignore_environment = true;
        EXPECT_EQ(nx_start(&options), 0);
        std::vector<Facet_Model> models;
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        const int opened = UF_PART_open(file.c_str(), &part, &status);
        UF_PART_free_load_status(&status);
        EXPECT_EQ(opened, 0) << nx_last_load_error();
        if (opened == 0) {
            EXPECT_EQ(UF_PART_ask_units(part, units), 0);
            tag_t model = NULL_TAG;
            while (UF_OBJ_cycle_objs_in_part(part, UF_faceted_model_type, &model) == 0 &&
                   model != NULL_TAG)
                models.push_back(read_model(model));
        }
        nx_stop();
        return models;
    }
    // A cube of side 10 and a capped cylinder of radius 5 and height 10 in one file.
    std::string two_solids()
    {
        EXPECT_EQ(closed_breps::build_cube(10.0, &cube_), 0);
        EXPECT_EQ(closed_breps::build_capped_cylinder(5.0, 10.0, &cylinder_), 0);
        EXPECT_EQ(copy_gco_block(&cylinder_.block, &cube_.block), 0);
        return write_neutral(&cube_.block, "wing.kvn");
    }

private:
    Brep_Model cube_, cylinder_;
};

TEST_F(Kvn_Jt, EachSolidBecomesAFacetModelCoveringItsSurface)
{
    const std::string neutral = two_solids();
    const int code = convert(neutral);
    const std::string log = read_all(path("run.lai"));
    ASSERT_EQ(code, 0) << log;
    int units = 0;
    const std::vector<Facet_Model> models = open_models(path("wing.jt"), &units);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(units, UF_PART_METRIC);
    // The cube's planes facet exactly: 6 faces of 100 mm2, every vertex in [0, 10].
    EXPECT_NEAR(models[0].area, 600.0, 1e-9);
    EXPECT_NEAR(models[0].low, 0.0, 1e-12);
    EXPECT_NEAR(models[0].high, 10.0, 1e-12);
    // The cylinder's chords lie inside its surface: a little less than 150 pi, never more.
    const double cylinder = 2 * PI * 5 * 10 + 2 * PI * 25;
    EXPECT_LT(models[1].area, cylinder * (1 + 1e-9));
    EXPECT_GT(models[1].area, cylinder * 0.99);
    EXPECT_TRUE(has(log, "gco id 0 - ")) << log;
    EXPECT_TRUE(has(log, "INFO : JT file created - " + path("wing.jt") + " : 2 facet models, " +
                             std::to_string(models[0].facets + models[1].facets) + " facets\n"))
        << log;
}

// The part's units follow the model's: inches stay inches, any other unit becomes millimetres.
TEST_F(Kvn_Jt, ThePartTakesInchesOrMillimetresFromTheModel)
{
    struct Case {
        double units;
        double side;
        int part_units;
    };
    const Case cases[] = {
        {1.0, 10, UF_PART_METRIC}, {25.4, 10, UF_PART_ENGLISH}, {10.0, 1, UF_PART_METRIC}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        Brep_Model cube;
        ASSERT_EQ(closed_breps::build_cube(c.side, &cube), 0);
        units_factor = c.units;
        const std::string neutral = write_neutral(&cube.block, "cube.kvn");
        units_factor = 1.0;
        std::remove(path("wing.jt").c_str());
        ASSERT_EQ(convert(neutral), 0) << read_all(path("run.lai"));
        int units = 0;
        const std::vector<Facet_Model> models = open_models(path("wing.jt"), &units);
        ASSERT_EQ(models.size(), 1u);
        EXPECT_EQ(units, c.part_units);
        EXPECT_NEAR(models[0].area, 600.0, 1e-9);
        EXPECT_NEAR(models[0].high, 10.0, 1e-12);
    }
}

// A facetted solid gives its own polygons; one whose facet holds a hole is carried in part and
// the script says so (exit 1), the JT file written all the same.
TEST_F(Kvn_Jt, FacettedSolidsGiveTheirPolygonsAndAHoleIsReported)
{
    Slot_Block model;
    add_tetrahedron_fsol(&model, 10, false);
    const int holed = add_tetrahedron_fsol(&model, 10, true);
    const std::string neutral = write_neutral(model.block(), "fsol.kvn");
    const int code = convert(neutral);
    const std::string log = read_all(path("run.lai"));
    EXPECT_EQ(code, 1) << log;
    EXPECT_TRUE(has(log, "ERROR : solid " + std::to_string(holed) +
                             " tessellated in part only (3 facets)\n"))
        << log;
    int units = 0;
    const std::vector<Facet_Model> models = open_models(path("wing.jt"), &units);
    ASSERT_EQ(models.size(), 2u);
    // Three right triangles of 50 and the equilateral one of side 10 sqrt 2.
    EXPECT_EQ(models[0].facets, 4);
    EXPECT_NEAR(models[0].area, 150 + 50 * std::sqrt(3.0), 1e-9);
    EXPECT_EQ(models[1].facets, 3);
    EXPECT_NEAR(models[1].area, 150, 1e-9);
}

TEST_F(Kvn_Jt, TheVariablesForceTheExitCodeAndLogTheArguments)
{
    const std::string neutral = two_solids();
    set_env(KVN_JT_EXIT_VAR, "7");
    set_env(KVN_JT_ARGS_LOG_VAR, path("args.log"));
    EXPECT_EQ(convert(neutral, {"sol_tol", "0.100000", "debug"}), 7);
    // The work is done all the same.
    EXPECT_TRUE(doubles_test::exists(path("wing.jt")));
    EXPECT_EQ(read_all(path("args.log")),
              doubles_test::double_path(KVN_JT_PROGRAM_NAME) + "\n" + neutral + "\n-o\n" +
                  path("wing.jt") + "\n-z\n" + path("meshcfgNX.config") + "\nprogress_file\n" +
                  path("run.lai") + "\ntess_output\nquiet\nsol_tol\n0.100000\ndebug\n");
}

TEST_F(Kvn_Jt, AVectorNotTheScriptsOrAnUnreadableFileFails)
{
    const std::string neutral = two_solids();
    const std::vector<std::vector<std::string>> tails = {
        {"sol_tol"}, {"sol_tol", "fine"}, {"debug", "sol_tol", "0.1"}, {"extra"}};
    for (const auto& tail : tails) {
        SCOPED_TRACE(tail[0] + (tail.size() > 1 ? " " + tail[1] : ""));
        EXPECT_EQ(convert(neutral, tail), 3);
    }
    EXPECT_EQ(run(KVN_JT_PROGRAM_NAME, {neutral, "-o", path("wing.jt"), "-z", "cfg",
                                        "progress_file", path("run.lai"), "tess_output"}),
              3);
    EXPECT_FALSE(doubles_test::exists(path("wing.jt")));
    const std::string garbage = path("garbage.kvn");
    quillon_test::write_file(garbage, "not a neutral file\n");
    EXPECT_EQ(convert(garbage), 255);
    EXPECT_FALSE(doubles_test::exists(path("wing.jt")));
    EXPECT_TRUE(has(read_all(path("run.lai")), "ERROR : reading ZID file " + garbage));
    // A part that cannot be saved is no JT file.
    set_env("QUILLON_NX_FAULTS", "UF_PART_save_as=ifail:7@1");
    EXPECT_EQ(convert(neutral), 255);
    EXPECT_FALSE(doubles_test::exists(path("wing.jt")));
    EXPECT_TRUE(has(read_all(path("run.lai")), "ERROR : 7 writing JT file " + path("wing.jt")));
}

} // namespace
