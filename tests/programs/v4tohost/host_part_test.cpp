// v4tohost end to end: a model of a point, a circle, a polynomial curve and a planar face, each
// on a layer and in a colour of its own, and a model of a B-rep cube that goes through the outside
// converter (our double of it), written by the program and reopened here, in a process other than
// the writer's: each object of its NX type, on its layer, in its colour; and the outside
// reference, the part carried through XCAF into STEP AP242 and read back by Open CASCADE, finds
// each again. The reference runs in a child of its own without leak detection: Open CASCADE's
// data-exchange toolkits keep allocations of their own for the life of the process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/record_kinds.h"
#include "parasolid/bodies/brep_body.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/windows/process.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "tests/programs/program_runner.h"
#include "tests/support/child_suite.h"
#include "tests/programs/v4tohost/host_solid_models.h"
#include "tests/support/catia4/catia4_solid_test_support.h"
#include "tests/support/xcaf_reference/xcaf_reference.h"

using host_models::Converter_Environment;
using host_models::write_cube_model;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace {

constexpr double QUARTER_TURN = 1.5707963267948966;

struct Look {
    int layer, colour; // the colour byte, and the NX colour it becomes
    int nx_colour;
};
// Each element's own layer and colour byte. Bytes 2, 3 and 4 name the model's fixed green, blue
// and yellow (the model stores no table), whose NX entries n - 1 = 36 (5 - r) + 6 (5 - g) +
// (5 - b), levels 0..5, are 186, 211 and 6.
constexpr Look point_look{11, 3, 211}, arc_look{12, 4, 6}, spline_look{13, 2, 186},
    face_look{14, 3, 211};

Catia4Entry shown(int type, const Look& look)
{
    Catia4Entry e = catia4_typed_entry(type);
    e.flags = 0x84; // shown, with its own attributes
    e.layer = look.layer;
    e.colour = look.colour;
    return e;
}

// The point (1, 2, 3); a quarter circle of radius 5 about (1, 2, 0) on a hidden support plane
// z = 0; a cubic curve of one polynomial segment.
void add_wireframe(Catia4Builder& b)
{
    const Catia4Flavour f = b.flavour;
    catia4_add_element(b, shown(1, point_look), {{2, model_doubles({1, 2, 3}, f)}});
    const uint32_t plane = catia4_add_element(b, catia4_typed_entry(4),
                                              {{2, model_doubles({0, 1, 0, 0, 0, 1, 0, 0, 0}, f)}});
    Catia4Entry conic = shown(3, arc_look);
    conic.links = {0, 0, 0, 0, catia4_entry_of(b, plane)}; // link 14: the support plane
    // eccentricity 0 (a circle), centre (1, 2) in the plane, radius 5, from 0 to a quarter turn
    catia4_add_element(
        b, conic, {{2, model_doubles({0, 1, 2, 5, 0, 0, QUARTER_TURN}, f)}, {3, Bytes(24, 0)}});
    // x = 30t, y = 30t^2, z = 10t^3 over [0, 1]: one cubic segment
    catia4_add_element(
        b, shown(3, spline_look),
        {{3, catia4_curve_limits(1, 1, 0.0, 1.0, f)},
         {2, catia4_curve_segments({{{0, 30, 0, 0}, {0, 0, 30, 0}, {0, 0, 0, 10}}}, f)}});
}

// A 10 x 4 rectangle on the plane z = 5 (area 40): a face of four straight edges.
void add_face(Catia4Builder& b)
{
    Brep_Model m(b);
    const Frame frame{{0, 0, 5}, {1, 0, 0}, {0, 1, 0}};
    m.face(frame, {{{0, 0}, {10, 0}, {10, 4}, {0, 4}}}, shown(6, face_look));
}

std::string write_model(const Scratch& s, const std::string& name, bool with_face)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    add_wireframe(b);
    if (with_face) add_face(b);
    const std::string path = s.path(name);
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

// The number of kernel entities of the class on the body.
int kernel_count(int body, int entity_class)
{
    int list = 0, count = -1, ifail = 0;
    IDCOEN(&body, &entity_class, &list, &count, &ifail);
    if (list != 0) DELENT(&list, &ifail);
    return count;
}

struct Built_Solid {
    int faces = -1, edges = -1;
    double volume = 0;
};

// The B-rep solid of the neutral file the writer kept, built here by the brep builder in this
// process: what the outside converter should have given back.
Built_Solid built_in_process(const std::string& neutral_file)
{
    Built_Solid built;
    GCO_Block model{};
    model.block_mode = GCO_BLOCK_NEUTRAL_FILE;
    int body = 0;
    if (get_gco(neutral_file.c_str(), &model) > 0)
        for (int id = 0; id < model.num_ents && body == 0; ++id)
            if (model.gco_data[id].header != nullptr && model.gco_data[id].entity != nullptr &&
                model.gco_data[id].header->entity_type == GCO_BREP)
                brep_solid_to_ps_body(&model, id, &body);
    free_gco_block(&model);
    if (body == 0) return built;
    built.faces = kernel_count(body, KI_class_face);
    built.edges = kernel_count(body, KI_class_edge);
    const int option = KI_mass_centre;
    const double accuracy = 0.99;
    int amount = 0, mass = 0, centre = 0, inertia = 0, periphery = 0, ifail = 0, n = 1;
    MASSPR(&n, &body, &option, &accuracy, &amount, &mass, &centre, &inertia, &periphery, &ifail);
    const int first = 1, one = 1;
    if (ifail == 0) GTRLLI(&amount, &first, &one, &built.volume, &ifail);
    for (int list : {amount, mass, centre, inertia, periphery, body})
        if (list != 0) DELENT(&list, &ifail);
    return built;
}

// The neutral file the writer kept (KWC_RETAIN_GCO) in its private folder under the scratch one.
std::string kept_neutral_file(const Scratch& s)
{
    std::string found;
    DIR* top = opendir(s.dir().c_str());
    for (dirent* e = top ? readdir(top) : nullptr; e != nullptr && found.empty();
         e = readdir(top)) {
        const std::string folder = s.path(e->d_name);
        if (std::string(e->d_name).rfind("kwcug", 0) != 0) continue;
        DIR* inner = opendir(folder.c_str());
        for (dirent* f = inner ? readdir(inner) : nullptr; f != nullptr; f = readdir(inner)) {
            const std::string name = f->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".gco") == 0)
                found = folder + "/" + name;
        }
        if (inner) closedir(inner);
    }
    if (top) closedir(top);
    return found;
}

struct Seen {
    int type = 0, subtype = 0, layer = 0, colour = 0;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Seen& s)
{
    return o << s.type << "/" << s.subtype << " layer " << s.layer << " colour " << s.colour;
}

// The objects of the type in the reopened part, as type/subtype, layer and colour.
std::vector<Seen> seen_of_type(tag_t part, int type)
{
    std::vector<Seen> seen;
    tag_t o = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) {
        Seen s;
        UF_OBJ_ask_type_and_subtype(o, &s.type, &s.subtype);
        UF_OBJ_disp_props_t d;
        if (UF_OBJ_ask_display_properties(o, &d) == 0) {
            s.layer = d.layer;
            s.colour = d.color;
        }
        seen.push_back(s);
    }
    return seen;
}

constexpr const char* reference_part = "QUILLON_HOST_TEST_XCAF_PART";
constexpr const char* reference_out = "QUILLON_HOST_TEST_XCAF_OUT";

// The part's items and the STEP read-back's, a line each ("part " or "back " and its
// item_line), from the reference child; empty when the child fails.
std::string reference_lines(const std::string& part, const std::string& out)
{
    return child_suite::run_child_suite("V4tohostPartChild", reference_part, part, reference_out,
                                       out);
}

class V4tohostPart : public ::testing::Test {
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
    tag_t reopen(const std::string& path)
    {
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open(path.c_str(), &part, &status), 0) << path;
        return part;
    }
};

} // namespace

TEST_F(V4tohostPart, ThePointArcAndSplineAreReopenedWithTheirLayersAndColours)
{
    Scratch s("host_part_wire");
    const auto r =
        run_program(s, {write_model(s, "wire.model", false), s.path("out.prt")}, "", V4TOHOST_PATH);
    EXPECT_EQ(r.code, 0) << r.screen << read_file(s.path("prog.log"));
    const tag_t part = reopen(s.path("out.prt"));
    ASSERT_NE(part, NULL_TAG);
    const std::vector<Seen> points = seen_of_type(part, UF_point_type);
    const std::vector<Seen> arcs = seen_of_type(part, UF_circle_type);
    const std::vector<Seen> splines = seen_of_type(part, UF_spline_type);
    ASSERT_EQ(points.size(), 1u);
    ASSERT_EQ(arcs.size(), 1u);
    ASSERT_EQ(splines.size(), 1u);
    EXPECT_EQ(points[0], (Seen{UF_point_type, 0, point_look.layer, point_look.nx_colour}));
    EXPECT_EQ(arcs[0], (Seen{UF_circle_type, 0, arc_look.layer, arc_look.nx_colour}));
    EXPECT_EQ(splines[0], (Seen{UF_spline_type, 0, spline_look.layer, spline_look.nx_colour}));
    UF_PART_close_all();
    // The reference: the part's items and the read-back's alike, each as built: the point, the
    // quarter circle from (6, 2, 0) to (1, 7, 0), the cubic from (0, 0, 0) to (30, 30, 10).
    const std::string lines = reference_lines(s.path("out.prt"), s.path("reference.txt"));
    for (const std::string item : {" point 11 1 2 3\n", " arc 12 6 2 0 1 7 0 r 5\n",
                                   " spline 13 0 0 0 30 30 10 poles 4 degree 3\n"}) {
        const size_t at = lines.find(item), start = lines.rfind("part ", at);
        ASSERT_TRUE(at != std::string::npos && start != std::string::npos) << item << lines;
        const std::string name = lines.substr(start + 5, at - start - 5);
        EXPECT_NE(lines.find("back " + name + item), std::string::npos) << item << lines;
    }
}

// The reference child: reopens the part, round-trips its items and writes both sides.
TEST(V4tohostPartChild, WritesThePartsItemsAndWhatTheStepReadBackHolds)
{
    const char* part_file = std::getenv(reference_part);
    const char* out_file = std::getenv(reference_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by V4tohostPart only";
    Nx_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(nx_start(&options), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(part_file, &part, &status), 0);
    const std::vector<xcaf_reference::Item> items = xcaf_reference::part_items(part);
    std::vector<xcaf_reference::Item> back;
    std::string error;
    ASSERT_TRUE(
        xcaf_reference::step_round_trip(items, std::string(out_file) + ".step", &back, &error))
        << error;
    std::ofstream out(out_file);
    for (const xcaf_reference::Item& item : items)
        out << "part " << xcaf_reference::item_line(item) << "\n";
    for (const xcaf_reference::Item& item : back)
        out << "back " << xcaf_reference::item_line(item) << "\n";
    UF_PART_close_all();
    nx_stop();
}

// The V4 face is read as an open solid of that one face and written in process through the
// kernel: one sheet body on the face's layer, in its colour, reopened here; the STEP reference
// reads the sheet's area, 40, back.
TEST_F(V4tohostPart, APlanarFaceIsWrittenAsASheetOfItsOpenSolid)
{
    Scratch s("host_part_face");
    const auto r =
        run_program(s, {write_model(s, "face.model", true), s.path("out.prt")}, "", V4TOHOST_PATH);
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_EQ(r.code, 0) << r.screen << log;
    EXPECT_NE(r.screen.find("  Open solids   1        1       \n"), std::string::npos) << r.screen;
    const tag_t part = reopen(s.path("out.prt"));
    ASSERT_NE(part, NULL_TAG);
    const std::vector<Seen> bodies = seen_of_type(part, UF_solid_type);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0],
              (Seen{UF_solid_type, UF_solid_body_subtype, face_look.layer, face_look.nx_colour}));
    const std::vector<Seen> arcs = seen_of_type(part, UF_circle_type);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0], (Seen{UF_circle_type, 0, arc_look.layer, arc_look.nx_colour}));
    UF_PART_close_all();
    const std::string lines = reference_lines(s.path("out.prt"), s.path("reference.txt"));
    const std::string sheet = " sheet 14 area 40\n";
    const size_t at = lines.find(sheet), start = lines.rfind("part ", at);
    ASSERT_TRUE(at != std::string::npos && start != std::string::npos) << lines;
    EXPECT_NE(lines.find("back " + lines.substr(start + 5, at - start - 5) + sheet),
              std::string::npos)
        << lines;
}

// A B-rep solid leaves the writer for the outside converter and comes back as one solid body:
// reopened in this process, it has the cube's six faces, twelve edges, volume 1000 and centre
// (5, 5, 5), as the brep builder makes the same solid of the writer's neutral file here; the surface check, which only finds a face whose origin the tracking linked, passes;
// and the STEP reference reads the same volume and centre back.
TEST_F(V4tohostPart, ABrepCubeComesBackFromTheConverterAsOneTrackedSolid)
{
    Scratch s("host_part_cube");
    const Converter_Environment environment(s);
    setenv("KWC_RETAIN_GCO", "1", 1); // the neutral file stays for the in-process build below
    const auto r = run_program(
        s, {write_cube_model(s, "cube.model"), s.path("out.prt"), "surf_check"}, "", V4TOHOST_PATH);
    unsetenv("KWC_RETAIN_GCO");
    const std::string log = read_file(s.path("prog.log"));
    EXPECT_EQ(r.code, 0) << r.screen << log;
    EXPECT_NE(log.find("INFO : Invoking ZID->PS converter with the command :"), std::string::npos)
        << log;
    // The reader stored check points on every face, and the check of the body found them.
    EXPECT_EQ(log.find("Error in processing face"), std::string::npos) << log;
    EXPECT_NE(log.find("Surface Checking OK for body"), std::string::npos) << log;
    EXPECT_EQ(log.find("Face tracking problems"), std::string::npos) << log;
    const tag_t part = reopen(s.path("out.prt"));
    ASSERT_NE(part, NULL_TAG);
    tag_t body = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body), 0);
    ASSERT_NE(body, NULL_TAG);
    int type = 0;
    ASSERT_EQ(UF_MODL_ask_body_type(body, &type), 0);
    EXPECT_EQ(type, NX_BODY_TYPE_SOLID);
    const auto count_of = [](int (*ask)(tag_t, uf_list_p_t*), tag_t b) {
        uf_list_p_t list = nullptr;
        int n = -1;
        if (ask(b, &list) == 0) UF_MODL_ask_list_count(list, &n);
        UF_MODL_delete_list(&list);
        return n;
    };
    EXPECT_EQ(count_of(UF_MODL_ask_body_faces, body), 6);
    EXPECT_EQ(count_of(UF_MODL_ask_body_edges, body), 12);
    // What the brep builder makes of the same solid in this process.
    const Built_Solid built = built_in_process(kept_neutral_file(s));
    EXPECT_EQ(built.faces, 6);
    EXPECT_EQ(built.edges, 12);
    EXPECT_NEAR(built.volume, 1000e-9, 1e-12);
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[11] = {0.99};
    ASSERT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                        NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
              0);
    EXPECT_NEAR(props[NX_MASS_VOLUME], 1000e-9, 1e-12);
    EXPECT_NEAR(props[NX_MASS_AREA], 600e-6, 1e-9);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(props[NX_MASS_CENTROID + k], 0.005, 1e-9);
    UF_PART_close_all();
    const std::string lines = reference_lines(s.path("out.prt"), s.path("reference.txt"));
    // The part's solid and the read-back's, named and layered alike.
    const std::string solid = " volume 1000 centre 5 5 5\n";
    const size_t at = lines.find(solid), start = lines.rfind("part ", at);
    ASSERT_TRUE(at != std::string::npos && start != std::string::npos) << lines;
    const std::string item = lines.substr(start + 5, at - start - 5);
    EXPECT_NE(item.find(" solid "), std::string::npos) << lines;
    EXPECT_NE(lines.find("back " + item + solid), std::string::npos) << lines;
}
