// hexmend381.exe, the converter double, started as the B-rep writer starts it: a neutral file of
// closed B-rep solids becomes a transmit file the kernel reads back as those solids (volumes,
// "KWL/HE_ID" on faces and edges); its progress file holds the reader's lines, the created line
// and the solid summary at the columns the writer reads; the variables of ours force its
// outputs and exit code; bad vectors, unreadable files and solids of other kinds fail as the
// writer's table of exit codes says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "gco/store/csg_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/settings.h"
#include "tests/parasolid/convert/convert_test_support.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/kernel/kernel_solid_calls.h"
#include "tests/support/store/slot_block.h"
#include "tests/tools/doubles/doubles_fixture.h"

#ifdef QUILLON_DOUBLES_EXPAT
#include <expat.h>
#endif

namespace {

using brep_fixtures::Brep_Model;
using doubles_test::has;
using doubles_test::lines_after;
using doubles_test::lines_of;
using doubles_test::number_at;
using quillon_test::read_all;

// Kernel volume of a cubic millimetre (kernel lengths are metres).
constexpr double MM3 = 1e-9;
// The summary's number columns, 0-based offsets: text, then XML.
constexpr size_t TEXT_COUNT = 1, TEXT_OK = 16, TEXT_FAILED = 35;
constexpr size_t XML_COUNT = 53, XML_OK = 54, XML_FAILED = 50;

// The writer's vector after the progress file for a B-rep under the default options.
const std::vector<std::string> DEFAULT_TAIL = {
    "nocheck",   "pstolmodel",    "3",        "brep_prep",    "psver", "381", "pssew",
    "fix_degen", "face_edge_tol", "0.000006", "no_fix_pdegen"};

std::set<int> ids_of_type(const GCO_Block& b, int type)
{
    std::set<int> ids;
    for (int id = 0; id < b.num_ents; ++id)
        if (b.gco_data[id].header != nullptr && b.gco_data[id].header->entity_type == type)
            ids.insert(id);
    return ids;
}

std::set<int> he_ids_of(int body, int cls)
{
    std::set<int> ids;
    for (int entity : kernel_calls::connected(body, cls))
        ids.insert(kernel_solid_calls::he_id_of(entity));
    return ids;
}

// The text parses as one XML document (true where no parser is built in).
bool well_formed_xml(const std::string& text)
{
#ifdef QUILLON_DOUBLES_EXPAT
    XML_Parser p = XML_ParserCreate(nullptr);
    const bool ok = XML_Parse(p, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(p);
    return ok;
#else
    return !text.empty();
#endif
}

class Hexmend : public doubles_test::Doubles_Test {
protected:
    void SetUp() override
    {
        Doubles_Test::SetUp();
        Kernel_Start_Options options;
        options.ignore_environment = true;
        ASSERT_EQ(kernel_start(&options), 0);
    }
    void TearDown() override
    {
        kernel_stop();
        Doubles_Test::TearDown();
    }
    // The converter on the neutral file with the base and progress names of the scratch folder.
    int convert(const std::string& neutral, const std::string& base,
                const std::vector<std::string>& tail = DEFAULT_TAIL)
    {
        std::vector<std::string> args = {neutral, path(base), "progress_file", progress(base)};
        args.insert(args.end(), tail.begin(), tail.end());
        return run(HEXMEND_PROGRAM_NAME, args);
    }
    std::string progress(const std::string& base) const { return path(base + ".la6"); }
    // The bodies a transmit file gives the kernel (none when it cannot be read).
    static std::vector<int> receive(const std::string& file)
    {
        int n = 0;
        int* bodies = nullptr;
        if (kernel_receive(file.c_str(), &n, &bodies) != 0) return {};
        std::vector<int> out(bodies, bodies + n);
        std::free(bodies);
        return out;
    }
    static double volume_of(int body)
    {
        double volume = 0, area = 0;
        EXPECT_EQ(kernel_bodies::volume_and_area(body, &volume, &area), 0);
        return volume;
    }
    // A cube of side 10 mm written as the writer writes a B-rep's neutral file.
    std::string cube_file(Brep_Model* cube)
    {
        EXPECT_EQ(closed_breps::build_cube(10.0, cube), 0);
        return write_neutral(&cube->block, "cube.gco");
    }
};

TEST_F(Hexmend, ACubeBecomesOneSolidOfItsVolumeWithItsHeIdsOnEveryFaceAndEdge)
{
    Brep_Model cube;
    const std::string neutral = cube_file(&cube);
    const int code = convert(neutral, "kwcug_1");
    const std::string log = read_all(progress("kwcug_1"));
    ASSERT_EQ(code, 0) << log;
    const std::vector<int> bodies = receive(path("kwcug_1.xmt_txt"));
    ASSERT_EQ(bodies.size(), 1u) << log;
    EXPECT_NEAR(volume_of(bodies[0]), 1000 * MM3, 1e-6 * 1000 * MM3);
    // The fixture's he_ids are the gco ids: the kernel's faces and edges name the model's own.
    EXPECT_EQ(he_ids_of(bodies[0], KI_class_face), ids_of_type(cube.block, GCO_FACE));
    EXPECT_EQ(he_ids_of(bodies[0], KI_class_edge), ids_of_type(cube.block, GCO_EDGE));
    EXPECT_EQ(kernel_calls::connected(bodies[0], KI_class_face).size(), 6u);
    EXPECT_EQ(kernel_calls::connected(bodies[0], KI_class_edge).size(), 12u);
    // The reader's lines (the writer drops them), the created line, then the summary.
    EXPECT_TRUE(has(log, "gco id 0 - ")) << log;
    EXPECT_TRUE(has(log, "INFO : ParaSolids file created - " + path("kwcug_1.xmt_txt") + "\n"));
    const auto summary = lines_after(log, "Solid Processing Summary", 5);
    ASSERT_EQ(summary.size(), 5u) << log;
    EXPECT_EQ(number_at(summary[3], TEXT_COUNT), 1) << summary[3];
    EXPECT_EQ(number_at(summary[3], TEXT_OK), 1) << summary[3];
    EXPECT_EQ(number_at(summary[3], TEXT_FAILED), 0) << summary[3];
    EXPECT_FALSE(has(log, "Bsol gco id")) << log;
}

// Split output: one file per body in the solids' order, numbered from 01, no single file.
TEST_F(Hexmend, SplitOutputWritesOneNumberedFilePerBodyInOrder)
{
    Brep_Model cube, cylinder;
    ASSERT_EQ(closed_breps::build_cube(10.0, &cube), 0);
    ASSERT_EQ(closed_breps::build_capped_cylinder(5.0, 10.0, &cylinder), 0);
    ASSERT_EQ(copy_gco_block(&cylinder.block, &cube.block), 0);
    const std::string neutral = write_neutral(&cube.block, "two.gco");
    set_env(HEXMEND_SPLIT_VAR, "1");
    const int code = convert(neutral, "kwcug_2");
    const std::string log = read_all(progress("kwcug_2"));
    ASSERT_EQ(code, 0) << log;
    EXPECT_FALSE(doubles_test::exists(path("kwcug_2.xmt_txt")));
    EXPECT_FALSE(doubles_test::exists(path("kwcug_2-03.xmt_txt")));
    const double volumes[] = {1000 * MM3, closed_breps::capped_cylinder_volume(5, 10) * MM3};
    for (int n = 1; n <= 2; ++n) {
        const std::string file = path("kwcug_2-0" + std::to_string(n) + ".xmt_txt");
        SCOPED_TRACE(file);
        EXPECT_TRUE(has(log, "INFO : ParaSolids file created - " + file + "\n")) << log;
        const std::vector<int> bodies = receive(file);
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_NEAR(volume_of(bodies[0]), volumes[n - 1], 1e-5 * volumes[n - 1]);
    }
    const auto summary = lines_after(log, "Solid Processing Summary", 4);
    ASSERT_EQ(summary.size(), 4u) << log;
    EXPECT_EQ(number_at(summary[3], TEXT_COUNT), 2) << summary[3];
    EXPECT_EQ(number_at(summary[3], TEXT_OK), 2) << summary[3];
}

// What the variables of ours force: the exit code as the writer sees it (modulo 256), whether
// the transmit file and its created line exist, and the summary's form.
TEST_F(Hexmend, TheVariablesForceTheExitCodeTheOutputAndTheSummary)
{
    enum class Summary { full, none, cut };
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> env;
        int code;
        bool transmit;
        Summary summary;
    };
    const Case cases[] = {
        {"write errors", {{HEXMEND_EXIT_VAR, "1"}}, 1, true, Summary::full},
        {"key in use, no file",
         {{HEXMEND_EXIT_VAR, "530"}, {HEXMEND_NO_OUTPUT_VAR, "1"}},
         530 % 256,
         false,
         Summary::full},
        {"no summary", {{HEXMEND_NO_SUMMARY_VAR, "1"}}, 0, true, Summary::none},
        {"short summary", {{HEXMEND_SHORT_SUMMARY_VAR, "1"}}, 0, true, Summary::cut},
        {"a switch of 0 is off", {{HEXMEND_NO_SUMMARY_VAR, "0"}}, 0, true, Summary::full},
    };
    Brep_Model cube;
    const std::string neutral = cube_file(&cube);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, value] : c.env) setenv(name, value, 1);
        const std::string base = "kwcug_f" + std::to_string(++n);
        const int code = convert(neutral, base);
        for (const auto& [name, value] : c.env) unsetenv(name);
        const std::string log = read_all(progress(base));
        EXPECT_EQ(code, c.code) << log;
        EXPECT_EQ(doubles_test::exists(path(base + ".xmt_txt")), c.transmit);
        EXPECT_EQ(has(log, "ParaSolids file created"), c.transmit) << log;
        const auto summary = lines_after(log, "Solid Processing Summary", 4);
        if (c.summary == Summary::none) {
            EXPECT_TRUE(summary.empty()) << log;
            continue;
        }
        ASSERT_EQ(summary.size(), 4u) << log;
        EXPECT_EQ(number_at(summary[3], TEXT_COUNT), 1) << summary[3];
        // A cut line stops before the successes' column: a reader must see no summary there.
        EXPECT_EQ(number_at(summary[3], TEXT_OK), c.summary == Summary::cut ? -1 : 1) << summary[3];
    }
}

// The XML form: a declaration, the kw_progress root, the reader's lines as elements, and the
// summary's three counts at offsets 53, 54 and 50; failed faces in either form.
TEST_F(Hexmend, TheSummaryColumnsHoldTheCountsInBothFormsWithFailedFaces)
{
    struct Case {
        const char* name;
        bool xml;
        const char* failed_faces; // null: unset
        int ok, failed;
    };
    const Case cases[] = {{"xml", true, nullptr, 1, 0},
                          {"xml, two faces failed", true, "2", 0, 1},
                          {"text, two faces failed", false, "2", 0, 1}};
    Brep_Model cube;
    const std::string neutral = cube_file(&cube);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.failed_faces != nullptr) setenv(HEXMEND_FAILED_FACES_VAR, c.failed_faces, 1);
        std::vector<std::string> tail = DEFAULT_TAIL;
        if (c.xml) tail.insert(tail.end() - 1, "progress_xml");
        const std::string base = "kwcug_x" + std::to_string(++n);
        const int code = convert(neutral, base, tail);
        unsetenv(HEXMEND_FAILED_FACES_VAR);
        const std::string log = read_all(progress(base));
        EXPECT_EQ(code, 0) << log;
        // The body is written whatever the summary says of its faces.
        EXPECT_EQ(receive(path(base + ".xmt_txt")).size(), 1u);
        if (!c.xml) {
            const auto rows = lines_after(log, "Solid Processing Summary", 8);
            ASSERT_EQ(rows.size(), 8u) << log;
            EXPECT_EQ(number_at(rows[3], TEXT_OK), c.ok) << rows[3];
            EXPECT_EQ(number_at(rows[3], TEXT_FAILED), c.failed) << rows[3];
            // The failure row: the solid's gco id, then 6 - 2 faces good and 2 failed.
            EXPECT_EQ(number_at(rows[7], TEXT_COUNT), 0) << rows[7];
            EXPECT_EQ(number_at(rows[7], TEXT_OK), 4) << rows[7];
            EXPECT_EQ(number_at(rows[7], TEXT_FAILED), 2) << rows[7];
            continue;
        }
        const auto all = lines_of(log);
        ASSERT_GE(all.size(), 3u);
        EXPECT_TRUE(has(all[0], "xml version")) << log;
        EXPECT_EQ(all[1], "<kw_progress>");
        EXPECT_EQ(all.back(), "</kw_progress>");
        EXPECT_TRUE(well_formed_xml(log)) << log;
        EXPECT_TRUE(has(log, "<kw_read> gco id 0 - ")) << log;
        const auto rows = lines_after(log, "Solid_Processing_Summary", 3);
        ASSERT_EQ(rows.size(), 3u) << log;
        EXPECT_EQ(number_at(rows[0], XML_COUNT), 1) << rows[0];
        EXPECT_EQ(number_at(rows[1], XML_OK), c.ok) << rows[1];
        EXPECT_EQ(number_at(rows[2], XML_FAILED), c.failed) << rows[2];
    }
}

TEST_F(Hexmend, AShortXmlSummaryEndsBeforeItsColumns)
{
    Brep_Model cube;
    const std::string neutral = cube_file(&cube);
    set_env(HEXMEND_SHORT_SUMMARY_VAR, "1");
    std::vector<std::string> tail = DEFAULT_TAIL;
    tail.push_back("progress_xml");
    ASSERT_EQ(convert(neutral, "kwcug_s", tail), 0);
    const auto rows = lines_after(read_all(progress("kwcug_s")), "Solid_Processing_Summary", 3);
    ASSERT_EQ(rows.size(), 3u);
    for (const std::string& row : rows) EXPECT_EQ(number_at(row, XML_FAILED), -1) << row;
}

// Every word the writer's vector can hold is taken, in either of its forms, with its values.
TEST_F(Hexmend, EveryWordOfTheWritersVectorIsTaken)
{
    const std::vector<std::vector<std::string>> tails = {
        {"nocheck",
         "filefail",
         "csg_prep",
         "-1.000000",
         "csg_shift",
         "2.000000",
         "heal",
         "pstolmodel",
         "3",
         "split_brep",
         "brep_prep",
         "create_osol_topol",
         "sew_increm",
         "5",
         "csgfix",
         "psver",
         "381",
         "pssew",
         "0.001000",
         "pssimp",
         "pstrim",
         "nomergen",
         "assoc",
         "mprops",
         "create_wire",
         "no_fsol_fix",
         "ps_fix_osol",
         "fix_degen",
         "face_edge_tol",
         "0.000006",
         "progress_xml",
         "no_fix_pdegen"},
        {"check", "heal", "0.010000", "nopstolmodel", "brep_prep", "no_sew_increm", "psver", "381",
         "nosew", "no_fix_degen", "no_face_edge_tol", "fix_pdegen"},
        {"nocheck", "psver", "381", "pssew", "fix_degen"},
    };
    Brep_Model cube;
    const std::string neutral = cube_file(&cube);
    int n = 0;
    for (const auto& tail : tails) {
        SCOPED_TRACE(tail[0] + " ... " + tail.back());
        const std::string base = "kwcug_w" + std::to_string(++n);
        const int code = convert(neutral, base, tail);
        const std::string log = read_all(progress(base));
        EXPECT_EQ(code, 0) << log;
        const std::vector<int> bodies = receive(path(base + ".xmt_txt"));
        ASSERT_EQ(bodies.size(), 1u) << log;
        EXPECT_NEAR(volume_of(bodies[0]), 1000 * MM3, 1e-6 * 1000 * MM3);
    }
}

// A vector the converter cannot take: exit 3 ("Number of Arguments"), nothing written.
TEST_F(Hexmend, ABadVectorExitsWithThreeAndWritesNothing)
{
    Brep_Model cube;
    const std::string neutral = cube_file(&cube);
    const std::string base = path("kwcug_b"), prog = path("kwcug_b.la6");
    const std::vector<std::vector<std::string>> vectors = {
        {neutral, base},
        {neutral, base, "progress", prog},
        {neutral, base, "progress_file", prog, "frobnicate"},
        {neutral, base, "progress_file", prog, "psver", "380"},
        {neutral, base, "progress_file", prog, "from", "0"},
        {neutral, base, "progress_file", prog, "from", "3", "to", "1"},
        {neutral, base, "progress_file", prog, "nocheck", "csg_prep"},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.back());
        EXPECT_EQ(run(HEXMEND_PROGRAM_NAME, v), 3);
        EXPECT_FALSE(doubles_test::exists(base + ".xmt_txt"));
        EXPECT_FALSE(doubles_test::exists(prog));
    }
}

// "from" and "to" pick a solid of the shared file; a pick of no solid it can make is exit 4.
TEST_F(Hexmend, FromAndToPickTheSolidOrFindNothingApplicable)
{
    Brep_Model cube;
    const std::string neutral = cube_file(&cube);
    const int face = cube.face_ids[0];
    struct Case {
        int from, to;
        int code;
        size_t bodies;
    };
    const Case cases[] = {{0, 0, 0, 1}, {face, face, 4, 0}, {0, cube.block.num_ents + 5, 0, 1}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        std::vector<std::string> tail = DEFAULT_TAIL;
        tail.insert(tail.begin() + 4, {"from", std::to_string(c.from), "to", std::to_string(c.to)});
        const std::string base = "kwcug_p" + std::to_string(++n);
        const int code = convert(neutral, base, tail);
        const std::string log = read_all(progress(base));
        EXPECT_EQ(code, c.code) << log;
        EXPECT_EQ(receive(path(base + ".xmt_txt")).size(), c.bodies);
        EXPECT_EQ(has(log, "No applicable entities found"), c.code == 4) << log;
    }
}

// The shared file of the other kinds: a prism (a 10 x 20 rectangle swept 30 along z, a body of
// several) and a pipe (one body) are built as the bridge builds them, and so is a CSG solid that
// is one such primitive alone; a box primitive, which the bridge does not build, a CSG solid of
// it and a CSG solid of an operation are nothing applicable.
TEST_F(Hexmend, APickedPrimitiveIsBuiltWhenTheBridgeBuildsItsKind)
{
    Slot_Block model;
    std::vector<int> sides;
    const double corners[][2] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
    for (int k = 0; k < 4; ++k) {
        const double* a = corners[k];
        const double* b = corners[(k + 1) % 4];
        sides.push_back(model.add(GCO_STRING, convert_test::line(a[0], a[1], 0, b[0], b[1], 0)));
    }
    GCO_Feature_Info info{};
    GCO_Cont_Def* profile = convert_test::contour({{sides}}, convert_test::frame({0, 0, 0}));
    const Plane_Frame bottom = convert_test::frame({0, 0, 0}),
                      top = convert_test::frame({0, 0, 30});
    const Vec3 z{0, 0, 1};
    const Plswp_Limits limits{1, {0, "0"}, {30, "30"}, &bottom, &top};
    GCO_Plswp* sweep = create_plswp(GCO_FEATURE_FULL, &info, profile, &z, &limits, {0, "0"},
                                    {0, "0"}, {0, "0"}, 1);
    free_cont_def(&profile);
    GCO_Psol* prism = create_psol(GCO_FEATURE_FULL, PSOL_PRISM);
    prism->prim.plswp = sweep;
    const int prism_id = model.add(GCO_PSOL, prism);
    GCO_Psol* box = create_psol(GCO_FEATURE_FULL, PSOL_BOX);
    const Vec3 o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0};
    const double lengths[3] = {1, 2, 3};
    const char* expressions[3] = {"a", "b", "c"};
    box->prim.ppipd =
        create_ppipd(GCO_FEATURE_FULL, &info, &o, &x, &y, &z, lengths, expressions, {0, "0"});
    const int box_id = model.add(GCO_PSOL, box);
    // A pipe of radius 5 along a 20 mm line: a solid cylinder made directly.
    const int32_t centre_line[1] = {model.add(GCO_STRING, convert_test::line(50, 0, 0, 50, 0, 20))};
    GCO_Psol* pipe = create_psol(GCO_FEATURE_FULL, PSOL_PIPE);
    pipe->prim.ppipe = create_ppipe(GCO_FEATURE_FULL, &info, 1, centre_line, {5, "5"}, {0, "0"});
    const int pipe_id = model.add(GCO_PSOL, pipe);
    // CSG solids: the prism alone is built as the prism; the box alone, and the prism united
    // with the pipe, are nothing the double builds.
    const auto csg = [&](std::vector<Csg_Operation> ops) {
        const std::vector<int32_t> values(ops.size(), 0);
        return model.add(GCO_CSOL, create_csol(GCO_CSOL_FULL, static_cast<int>(ops.size()),
                                               ops.data(), values.data()));
    };
    const int prism_alone = csg({{CSG_NULL, prism_id, 0}});
    const int box_alone = csg({{CSG_NULL, box_id, 0}});
    const int united = csg({{CSG_UNION, prism_id, pipe_id}});
    const std::string neutral = write_neutral(model.block(), "shared.gco");
    const double prism_volume = 6000 * MM3, pipe_volume = 3.14159265358979323846 * 25 * 20 * MM3;
    struct Case {
        int from, to;
        int code;
        std::vector<double> volumes; // of the bodies, in order
    };
    // The whole file: the prism and the pipe made, the box passed over.
    const Case cases[] = {{prism_id, prism_id, 0, {prism_volume}},
                          {box_id, box_id, 4, {}},
                          {pipe_id, pipe_id, 0, {pipe_volume}},
                          {0, pipe_id, 0, {prism_volume, pipe_volume}},
                          {prism_alone, prism_alone, 0, {prism_volume}},
                          {box_alone, box_alone, 4, {}},
                          {united, united, 4, {}}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        std::vector<std::string> tail = {
            "nocheck", "from", std::to_string(c.from), "to", std::to_string(c.to), "psver", "381"};
        const std::string base = "kwcug_m" + std::to_string(++n);
        const int code = convert(neutral, base, tail);
        const std::string log = read_all(progress(base));
        ASSERT_EQ(code, c.code) << log;
        const std::vector<int> bodies = receive(path(base + ".xmt_txt"));
        ASSERT_EQ(bodies.size(), c.volumes.size()) << log;
        for (size_t b = 0; b < bodies.size(); ++b) {
            // The prism's end face lies where the sweep put it, not on its profile's plane.
            if (c.volumes[b] == prism_volume) {
                EXPECT_EQ(kernel_calls::connected(bodies[b], KI_class_face).size(), 6u);
            }
            EXPECT_NEAR(volume_of(bodies[b]), c.volumes[b], 1e-6 * c.volumes[b]) << b;
        }
    }
}

// Failures of the outputs: a transmit file that cannot be made (160, cant_open_file), a
// progress file that cannot be made (255), and one solid of two refused (1, write errors: the
// other is written).
TEST_F(Hexmend, FailedOutputsAndAPartlyFailedRunHaveTheirCodes)
{
    Brep_Model cube;
    const std::string neutral = cube_file(&cube);
    const std::vector<std::string> no_folder = {neutral, path("none/kwcug_t"), "progress_file",
                                                progress("kwcug_t")};
    EXPECT_EQ(run(HEXMEND_PROGRAM_NAME, no_folder), 160);
    EXPECT_TRUE(has(read_all(progress("kwcug_t")), "writing ParaSolids file"));
    EXPECT_FALSE(has(read_all(progress("kwcug_t")), "ParaSolids file created"));
    const std::vector<std::string> no_progress = {neutral, path("kwcug_u"), "progress_file",
                                                  path("none/kwcug_u.la6")};
    EXPECT_EQ(run(HEXMEND_PROGRAM_NAME, no_progress), 255);
    EXPECT_FALSE(doubles_test::exists(path("kwcug_u.xmt_txt")));

    Brep_Model second;
    ASSERT_EQ(closed_breps::build_cube(20.0, &second), 0);
    ASSERT_EQ(copy_gco_block(&second.block, &cube.block), 0);
    const std::string two = write_neutral(&cube.block, "two.gco");
    // The first solid's build takes CRTOBY once; every later use fails.
    set_env("QUILLON_KERNEL_FAULTS", "CRTOBY=ifail:1@2+");
    const int code = convert(two, "kwcug_v");
    const std::string log = read_all(progress("kwcug_v"));
    EXPECT_EQ(code, 1) << log;
    const std::vector<int> bodies = receive(path("kwcug_v.xmt_txt"));
    ASSERT_EQ(bodies.size(), 1u) << log;
    EXPECT_NEAR(volume_of(bodies[0]), 1000 * MM3, 1e-6 * 1000 * MM3);
    const auto rows = lines_after(log, "Solid Processing Summary", 8);
    ASSERT_EQ(rows.size(), 8u) << log;
    EXPECT_EQ(number_at(rows[3], TEXT_COUNT), 2) << rows[3];
    EXPECT_EQ(number_at(rows[3], TEXT_OK), 1) << rows[3];
    EXPECT_EQ(number_at(rows[3], TEXT_FAILED), 1) << rows[3];
}

// A neutral file that does not read, and a solid the kernel refuses: the processing failure
// (255); the refused solid is in the summary as failed with all its faces.
TEST_F(Hexmend, AnUnreadableFileOrARefusedSolidIsAProcessingFailure)
{
    const std::string garbage = path("garbage.gco");
    quillon_test::write_file(garbage, "not a neutral file\n");
    EXPECT_EQ(convert(garbage, "kwcug_g"), 255);
    EXPECT_TRUE(has(read_all(progress("kwcug_g")), "ERROR : reading ZID file " + garbage));
    EXPECT_FALSE(doubles_test::exists(path("kwcug_g.xmt_txt")));

    // Units not above 0 would give the kernel no length at all.
    Brep_Model unitless;
    ASSERT_EQ(closed_breps::build_cube(10.0, &unitless), 0);
    units_factor = 0.0;
    const std::string no_units = write_neutral(&unitless.block, "no_units.gco");
    units_factor = 1.0;
    EXPECT_EQ(convert(no_units, "kwcug_n"), 255);
    EXPECT_TRUE(has(read_all(progress("kwcug_n")), "ERROR : ZID file units 0 not above 0\n"));
    EXPECT_FALSE(doubles_test::exists(path("kwcug_n.xmt_txt")));

    Brep_Model cube;
    const std::string neutral = cube_file(&cube);
    set_env("QUILLON_KERNEL_FAULTS", "CRTOBY=ifail:1@1+");
    const int code = convert(neutral, "kwcug_r");
    const std::string log = read_all(progress("kwcug_r"));
    EXPECT_EQ(code, 255) << log;
    EXPECT_FALSE(doubles_test::exists(path("kwcug_r.xmt_txt")));
    const auto rows = lines_after(log, "Solid Processing Summary", 8);
    ASSERT_EQ(rows.size(), 8u) << log;
    EXPECT_EQ(number_at(rows[3], TEXT_OK), 0) << rows[3];
    EXPECT_EQ(number_at(rows[3], TEXT_FAILED), 1) << rows[3];
    EXPECT_EQ(number_at(rows[7], TEXT_FAILED), 6) << rows[7];
}

TEST_F(Hexmend, ItLogsItsArgumentsOnePerLine)
{
    Brep_Model cube;
    const std::string neutral = cube_file(&cube);
    const std::string log = path("args.log");
    set_env(HEXMEND_ARGS_LOG_VAR, log);
    ASSERT_EQ(convert(neutral, "kwcug_a"), 0);
    std::string expected = doubles_test::double_path(HEXMEND_PROGRAM_NAME) + "\n" + neutral + "\n" +
                           path("kwcug_a") + "\nprogress_file\n" + progress("kwcug_a") + "\n";
    for (const std::string& word : DEFAULT_TAIL) expected += word + "\n";
    EXPECT_EQ(read_all(log), expected);
}

} // namespace
