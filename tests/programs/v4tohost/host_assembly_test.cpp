// v4tohost end to end with an assembly: a V4 detail holding a B-rep cube, placed twice (once
// moved, once mirrored and moved), written by the program as a top part with two components of
// sub-parts and reopened here, in a process other than the writer's: the plain component's 4x4
// is its placement, and each body occurrence has the cube's volume and its centre placed as the
// source places it. The outside reference, the assembly carried through XCAF into STEP AP242 and
// read back by Open CASCADE in a child of its own, finds the same two placed solids.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/windows/process.h"
#include "tests/programs/program_runner.h"
#include "tests/programs/v4tohost/host_solid_models.h"
#include "tests/support/catia4/catia4_solid_test_support.h"
#include "tests/support/xcaf_reference/xcaf_reference.h"

using host_models::Converter_Environment;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace {

constexpr double SIDE = 10;
// Moved by (100, 0, 0); mirrored in x and moved by (0, 50, 0).
const std::vector<double> MOVED = {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 0, 0};
const std::vector<double> MIRRORED = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 50, 0};

// The cube of side 10 from the origin as the only content of a detail workspace, and the two
// dittos of it on the master workspace.
std::string write_assembly_model(const Scratch& s, const std::string& name)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring detail = catia4_add_workspace(b);
    // The solid builders append to the master ring: point them at the detail's for the cube.
    std::swap(b.ring_tail, detail.tail);
    std::swap(b.ring_end, detail.end);
    Brep_Model m(b);
    const std::vector<uint32_t> faces = cube_faces(m, SIDE);
    constexpr int VOLUME = 7;
    catia4_add_owner(b, VOLUME, 0, faces,
                     {{59, catia4_volume_faces({static_cast<int>(faces.size())},
                                               std::vector<int>(faces.size(), 1))}});
    std::swap(b.ring_tail, detail.tail);
    std::swap(b.ring_end, detail.end);
    catia4_add_ditto(b, nullptr, detail.workspace, MOVED);
    catia4_add_ditto(b, nullptr, detail.workspace, MIRRORED);
    const std::string path = s.path(name);
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

struct Placed_Body {
    double transform[4][4];
    double volume = 0, centre[3] = {0, 0, 0};
    bool found = false;
};

// Each child part occurrence of the top part: its 4x4 and its one body occurrence's mass
// properties (metres).
std::vector<Placed_Body> placed_bodies(tag_t part)
{
    std::vector<Placed_Body> out;
    const tag_t root = UF_ASSEM_ask_root_part_occ(part);
    tag_t* children = nullptr;
    const int n = root != NULL_TAG ? UF_ASSEM_ask_part_occ_children(root, &children) : 0;
    for (int i = 0; i < n; ++i) {
        Placed_Body p;
        char file[MAX_FSPEC_BUFSIZE], refset[NX_REFSET_NAME_BUFSIZE], name[UF_OBJ_NAME_BUFSIZE];
        double origin[3], matrix[9];
        EXPECT_EQ(UF_ASSEM_ask_component_data(children[i], file, refset, name, origin, matrix,
                                              p.transform),
                  0);
        for (tag_t o = UF_ASSEM_cycle_ents_in_part_occ(children[i], NULL_TAG); o != NULL_TAG;
             o = UF_ASSEM_cycle_ents_in_part_occ(children[i], o)) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
            if (type != UF_solid_type || p.found) continue;
            double props[NX_MASS_PROPS_COUNT] = {};
            const double accuracy[11] = {0.99};
            EXPECT_EQ(UF_MODL_ask_mass_props_3d(&o, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                                NX_MASS_ACCURACY_RELATIVE, accuracy, props,
                                                nullptr),
                      0);
            p.volume = props[NX_MASS_VOLUME];
            for (int k = 0; k < 3; ++k) p.centre[k] = props[NX_MASS_CENTROID + k];
            p.found = true;
        }
        out.push_back(p);
    }
    UF_free(children);
    return out;
}

constexpr const char* reference_part = "QUILLON_HOST_ASSEMBLY_XCAF_PART";
constexpr const char* reference_out = "QUILLON_HOST_ASSEMBLY_XCAF_OUT";

// The components' solid lines of the part ("part ...") and of the STEP read-back ("back ..."),
// from the reference child (this binary again, without leak detection: Open CASCADE's
// data-exchange toolkits keep allocations for the life of the process); empty when it fails.
std::string reference_lines(const std::string& part, const std::string& out)
{
    const std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv(reference_part, part.c_str(), 1);
    setenv(reference_out, out.c_str(), 1);
    setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    self[n > 0 ? n : 0] = '\0';
    const std::string filter = "--gtest_filter=V4tohostAssemblyChild.*";
    const char* argv[] = {self, filter.c_str(), nullptr};
    pid_t pid = 0;
    int code = -1;
    const int spawned = platform_spawn(argv, nullptr, &pid);
    setenv("ASAN_OPTIONS", asan.c_str(), 1);
    unsetenv(reference_part);
    unsetenv(reference_out);
    if (spawned != 0 || platform_wait(pid, &code) != 0 || code != 0) return "";
    return read_file(out);
}

class V4tohostAssembly : public ::testing::Test {
protected:
    void SetUp() override
    {
        Nx_Start_Options options;
        options.ignore_environment = true;
        options.journal_in_memory = true;
        ASSERT_EQ(nx_start(&options), 0);
    }
    void TearDown() override
    {
        if (!nx_started()) return;
        UF_PART_close_all();
        nx_stop();
    }
};

} // namespace

TEST_F(V4tohostAssembly, ASolidDetailPlacedTwiceIsTwoComponentsOfItsPlacedCube)
{
    Scratch s("host_assembly_placed");
    const Converter_Environment environment(s);
    const auto r = run_program(s, {write_assembly_model(s, "assy.model"), s.path("assy.prt")}, "",
                               V4TOHOST_PATH);
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_EQ(r.code, 0) << r.screen << log;
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(s.path("assy.prt").c_str(), &part, &status), 0) << log;
    UF_PART_free_load_status(&status);
    const std::vector<Placed_Body> bodies = placed_bodies(part);
    ASSERT_EQ(bodies.size(), 2u) << log;
    // Find the plain one by its rotation.
    const Placed_Body* plain = nullptr;
    const Placed_Body* mirrored = nullptr;
    for (const Placed_Body& b : bodies) (b.transform[1][1] > 0 ? plain : mirrored) = &b;
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(mirrored, nullptr);
    const double expected[4][4] = {{1, 0, 0, 100}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(plain->transform[i][j], expected[i][j], 1e-9) << i << " " << j;
    // The source cube's centre (5, 5, 5) placed: moved (105, 5, 5); mirrored (-5, 55, 5).
    const double centres[2][3] = {{105, 5, 5}, {-5, 55, 5}};
    const Placed_Body* each[2] = {plain, mirrored};
    for (int b = 0; b < 2; ++b) {
        ASSERT_TRUE(each[b]->found) << b << log;
        EXPECT_NEAR(each[b]->volume, SIDE * SIDE * SIDE * 1e-9, 1e-6 * 1e-6) << b;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(each[b]->centre[k], centres[b][k] * 1e-3, 1e-9) << b << " " << k;
    }
    UF_PART_close_all();
    // The reference: both placed solids, as the part holds them and as STEP gives them back.
    const std::string lines = reference_lines(s.path("assy.prt"), s.path("reference.txt"));
    for (const std::string solid :
         {" at 100 0 0 volume 1000 centre 105 5 5\n", " at 0 50 0 volume 1000 centre -5 55 5\n"}) {
        EXPECT_NE(lines.find("part" + solid), std::string::npos) << solid << lines;
        EXPECT_NE(lines.find("back" + solid), std::string::npos) << solid << lines;
    }
}

// The reference child: reopens the assembly, round-trips its components and writes both sides.
TEST(V4tohostAssemblyChild, WritesTheComponentsSolidsAndWhatTheStepReadBackHolds)
{
    const char* part_file = std::getenv(reference_part);
    const char* out_file = std::getenv(reference_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by V4tohostAssembly only";
    Nx_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(nx_start(&options), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(part_file, &part, &status), 0);
    const std::vector<xcaf_reference::Component> components = xcaf_reference::part_components(part);
    const std::vector<xcaf_reference::Component>* sides[2] = {&components, nullptr};
    std::vector<xcaf_reference::Component> back;
    sides[1] = &back;
    std::string error;
    ASSERT_TRUE(xcaf_reference::assembly_step_round_trip(
        components, std::string(out_file) + ".step", &back, &error))
        << error;
    std::ofstream out(out_file);
    for (const std::vector<xcaf_reference::Component>* side : sides)
        for (const xcaf_reference::Component& c : *side)
            for (const xcaf_reference::Item& item : c.items)
                if (item.kind == xcaf_reference::Kind::solid)
                    out << (side == &components ? "part" : "back")
                        << xcaf_reference::placed_solid_line(c, item) << "\n";
    UF_PART_close_all();
    nx_stop();
}
