// A V4 CSG solid through v4tohost smart as NX features, end to end: "BRACKET", a block
// 100 x 50 x 20 less a bore of radius 10 through its thickness, united with a sphere of radius 10
// lying apart.
// v4toneutral smart reads the model as one CSG solid of the two operations on the three analytic
// primitives; v4tohost smart writes it as modelling features, and the part reopened in another
// process lists them in order, with the two result bodies named after the solid, of the volumes
// the shapes have, as the outside reference (XCAF, STEP AP242, Open CASCADE's reader) finds too.
// The reference runs in a child of its own without leak detection: Open CASCADE's data-exchange
// toolkits keep allocations of their own for the life of the process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/csg_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_face_features.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/windows/process.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "tests/programs/program_runner.h"
#include "tests/support/child_suite.h"
#include "tests/programs/v4tohost/host_csg_models.h"
#include "tests/support/xcaf_reference/xcaf_reference.h"

using host_csg_models::bracket;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace {

// ------------------------------------------------------------ the model as v4toneutral reads it

// The entities of a neutral file read back, freed at the end.
struct Neutral_Read {
    GCO_Block block{};
    ~Neutral_Read() { free_gco_block(&block); }
    int type_at(int id) const
    {
        return id > 0 && id < block.num_ents && block.gco_data[id].header != nullptr
                   ? block.gco_data[id].header->entity_type
                   : -1;
    }
    const GCO_Psol* psol_at(int id) const
    {
        return type_at(id) == GCO_PSOL ? static_cast<const GCO_Psol*>(block.gco_data[id].entity)
                                       : nullptr;
    }
    std::vector<int> ids_of(int type) const
    {
        std::vector<int> ids;
        for (int id = 0; id < block.num_ents; ++id)
            if (type_at(id) == type && block.gco_data[id].entity != nullptr) ids.push_back(id);
        return ids;
    }
};

void expect_near3(const Vec3& v, const double* expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(v.x, expected[0], 1e-9);
    EXPECT_NEAR(v.y, expected[1], 1e-9);
    EXPECT_NEAR(v.z, expected[2], 1e-9);
}

} // namespace

// The model as built: one CSG solid tagged "BRACKET" whose history subtracts the bore from the
// block, then unites that result with the sphere; the block a parallelepiped of edges 100, 50 and
// 20 along the axes from the origin; the bore a plain cylinder of radius 10 whose axis runs
// inside the block's outline from below it to above it; the sphere of radius 10 at (200, 25, 10).
TEST(V4tohostCsgModel, ReadsAsOneCsgSolidSubtractingTheBoreThenUnitingTheSphere)
{
    Scratch s("host_csg_model");
    const std::string model = host_csg_models::write_bracket_model(s, "bracket.model");
    const auto neutral =
        run_program(s, {model, s.path("bracket.kvn"), "smart"}, s.path("neutral.log"));
    ASSERT_EQ(neutral.code, 0) << neutral.screen << read_file(s.path("neutral.log"));
    Neutral_Read read;
    read.block.block_mode = GCO_BLOCK_NEUTRAL_FILE;
    ASSERT_GT(get_gco(s.path("bracket.kvn").c_str(), &read.block), 0);

    const std::vector<int> solids = read.ids_of(GCO_CSOL);
    ASSERT_EQ(solids.size(), 1u) << read_file(s.path("neutral.log"));
    EXPECT_TRUE(read.ids_of(GCO_BREP).empty());
    char tag[64] = "";
    EXPECT_EQ(get_tag_attribute(read.block.gco_data, solids[0], tag, sizeof tag), 0);
    EXPECT_STREQ(tag, "BRACKET");
    const GCO_Csol& csol = *static_cast<const GCO_Csol*>(read.block.gco_data[solids[0]].entity);
    ASSERT_EQ(csol.num_ops, 2);
    const Csg_Operation subtract = csol.ops[0], unite = csol.ops[1];
    EXPECT_EQ(subtract.code, CSG_SUBTRACT);
    EXPECT_EQ(unite.code, CSG_UNION);
    EXPECT_EQ(unite.left, -1); // the first operation's result

    const GCO_Psol* block = read.psol_at(subtract.left);
    ASSERT_NE(block, nullptr) << subtract.left;
    ASSERT_EQ(block->prim_type, PSOL_BOX);
    const GCO_Ppipd& box = *block->prim.ppipd;
    const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    expect_near3(box.origin, origin, "block corner");
    expect_near3(box.x_dir, x, "block x");
    expect_near3(box.y_dir, y, "block y");
    expect_near3(box.z_dir, z, "block z");
    const double lengths[3] = {100, 50, 20};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(box.lengths[k], lengths[k], 1e-9) << k;

    const GCO_Psol* bore = read.psol_at(subtract.right);
    ASSERT_NE(bore, nullptr) << subtract.right;
    ASSERT_EQ(bore->prim_type, PSOL_CYLINDER);
    const GCO_Prot& cylinder = *bore->prim.prot;
    EXPECT_NEAR(cylinder.radius2, 10, 1e-9); // the radius
    EXPECT_EQ(cylinder.radius1, 0);          // no inner radius: a plain cylinder
    EXPECT_GE(cylinder.height, 20);
    expect_near3(cylinder.point1, bracket.bore_from, "bore start");
    expect_near3(cylinder.point2, bracket.bore_to, "bore end");
    // Through the thickness: it starts below the block, ends above it, and stays inside its
    // outline by more than its radius.
    EXPECT_LT(std::min(cylinder.point1.z, cylinder.point2.z), 0);
    EXPECT_GT(std::max(cylinder.point1.z, cylinder.point2.z), 20);
    EXPECT_GE(std::min(cylinder.point1.x, 100 - cylinder.point1.x), cylinder.radius2);
    EXPECT_GE(std::min(cylinder.point1.y, 50 - cylinder.point1.y), cylinder.radius2);

    const GCO_Psol* ball = read.psol_at(unite.right);
    ASSERT_NE(ball, nullptr) << unite.right;
    ASSERT_EQ(ball->prim_type, PSOL_SPHERE);
    EXPECT_NEAR(ball->prim.prot->radius2, 10, 1e-9);
    expect_near3(ball->prim.prot->point1, bracket.sphere_centre, "sphere centre");
}

// ---------------------------------------------------------------- the part reopened elsewhere

namespace {

constexpr const char* child_part = "QUILLON_HOST_CSG_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_CSG_CHILD_OUT";

// What the child writes of the part, a line each:
//   "feature <kind> boolean <NX boolean> parents <indexes of its parent features>"
//   "body <name> volume <mm3> centre <x> <y> <z>"      the solid bodies, from NX's mass properties
//   "part|back <name> volume <v> centre <x> <y> <z>"  the reference's solids, sent and read back
std::string run_child(const std::string& part, const std::string& out)
{
    return child_suite::run_child_suite("V4tohostCsgChild", child_part, part, child_out, out);
}

std::string feature_line(tag_t feature, const std::vector<tag_t>& features)
{
    char* kind = nullptr;
    int boolean = -1, count = 0;
    tag_t* parents = nullptr;
    nx_feature_kind(feature, &kind);
    UF_MODL_ask_feature_boolean(feature, &boolean);
    nx_feature_parents(feature, &count, &parents);
    std::ostringstream line;
    line << "feature " << (kind == nullptr ? "?" : kind) << " boolean " << boolean << " parents";
    for (int i = 0; i < count; ++i)
        line << " " << std::find(features.begin(), features.end(), parents[i]) - features.begin();
    UF_free(kind);
    UF_free(parents);
    return line.str();
}

// A solid body's line; empty for a sheet.
std::string body_line(tag_t body)
{
    int type = 0;
    if (UF_MODL_ask_body_type(body, &type) != 0 || type != NX_BODY_TYPE_SOLID) return "";
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(body, name);
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[11] = {0.999999};
    if (UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                  NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr) != 0)
        return std::string("body ") + name + " no mass properties";
    std::ostringstream line;
    line.precision(12);
    line << "body " << name << " volume " << props[NX_MASS_VOLUME] * 1e9 << " centre";
    for (int k = 0; k < 3; ++k) line << " " << props[NX_MASS_CENTROID + k] * 1e3;
    return line.str();
}

std::string solid_line(const char* side, const xcaf_reference::Item& item)
{
    std::ostringstream line;
    line.precision(12);
    line << side << " " << item.name << " volume " << item.volume << " centre " << item.points[0]
         << " " << item.points[1] << " " << item.points[2];
    return line.str();
}

// One body as a line gives it: its name, volume and centre.
struct Seen_Body {
    double volume = 0, centre[3] = {0, 0, 0};
};

// The lines starting with the word, by the name that follows it.
std::map<std::string, Seen_Body> bodies_of(const std::string& lines, const std::string& word)
{
    std::map<std::string, Seen_Body> out;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string first, name, volume, centre;
        Seen_Body b;
        if (fields >> first >> name >> volume >> b.volume >> centre >> b.centre[0] >> b.centre[1] >>
                b.centre[2] &&
            first == word)
            out[name] = b;
    }
    return out;
}

std::vector<std::string> lines_starting(const std::string& lines, const std::string& word)
{
    std::vector<std::string> out;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(word + " ", 0) == 0) out.push_back(line);
    return out;
}

// The child's lines of the bracket's part: the features in order, then its two solid bodies
// by NX's mass properties and on both sides of the reference.
void expect_bracket_part(const std::string& lines)
{
    constexpr double MODEL_EXTENT = 200; // mm: centres to 1e-6 of it
    const std::string none = std::to_string(NX_FEATURE_BOOLEAN_NONE);
    EXPECT_EQ(lines_starting(lines, "feature"),
              (std::vector<std::string>{
                  std::string("feature ") + NX_FEATURE_BLOCK + " boolean " + none + " parents",
                  std::string("feature ") + NX_FEATURE_CYLINDER + " boolean " + none + " parents",
                  std::string("feature ") + NX_FEATURE_BOOLEAN + " boolean " +
                      std::to_string(NX_FEATURE_BOOLEAN_SUBTRACT) + " parents 0 1",
                  std::string("feature ") + NX_FEATURE_SPHERE + " boolean " + none + " parents",
              }))
        << lines;

    struct Expected {
        const char* name;
        double volume;
        const double* centre;
    };
    const Expected expected[] = {
        {"BRACKET", host_csg_models::BRACKET_VOLUME, bracket.centre},
        {"BRACKET#1", host_csg_models::SPHERE_VOLUME, bracket.sphere_centre},
    };
    for (const char* word : {"body", "part", "back"}) {
        SCOPED_TRACE(word);
        const std::map<std::string, Seen_Body> bodies = bodies_of(lines, word);
        EXPECT_EQ(lines_starting(lines, word).size(), std::size(expected)) << lines;
        for (const Expected& x : expected) {
            const auto found = bodies.find(x.name);
            ASSERT_NE(found, bodies.end()) << x.name << "\n" << lines;
            EXPECT_NEAR(found->second.volume, x.volume, 1e-6 * x.volume) << x.name;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(found->second.centre[k], x.centre[k], 1e-6 * MODEL_EXTENT)
                    << x.name << " " << k;
        }
    }
}

} // namespace

// The child: reopens the part in a fresh session and writes its features, its solid bodies and
// what the reference sends and reads back of them.
TEST(V4tohostCsgChild, WritesThePartsFeaturesBodiesAndReference)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by V4tohostCsg only";
    Nx_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(nx_start(&options), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(part_file, &part, &status), 0);
    std::ofstream out(out_file);
    std::vector<tag_t> features;
    for (tag_t f = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG;)
        features.push_back(f);
    for (const tag_t f : features) out << feature_line(f, features) << "\n";
    for (tag_t b = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &b) == 0 && b != NULL_TAG;)
        if (const std::string line = body_line(b); !line.empty()) out << line << "\n";
    const std::vector<xcaf_reference::Item> items = xcaf_reference::part_items(part);
    std::vector<xcaf_reference::Item> back;
    std::string error;
    ASSERT_TRUE(
        xcaf_reference::step_round_trip(items, std::string(out_file) + ".step", &back, &error))
        << error;
    const std::pair<const char*, const std::vector<xcaf_reference::Item>*> sides[] = {
        {"part", &items}, {"back", &back}};
    for (const auto& [side, list] : sides)
        for (const xcaf_reference::Item& item : *list)
            if (item.kind == xcaf_reference::Kind::solid) out << solid_line(side, item) << "\n";
    UF_PART_close_all();
    nx_stop();
}

// The bracket through v4tohost smart: exit 0, the log showing the subtraction and the union
// keeping both bodies (the sphere clashes with nothing, so no pair is tried). Reopened in another
// process, the part holds the modelling features in the history's order: the block and the bore,
// each a new body, the Boolean subtracting the bore's body from the block's, then the sphere, a
// new body (the union of bodies apart makes no feature, and both bodies stay). Its two solid
// bodies are named after the solid: "BRACKET" the block less the bore, 100000 - 2000 pi mm^3
// centred as the block is (the bore at its middle), "BRACKET#1" the sphere, 4000 pi / 3 mm^3 at
// its centre; NX's mass properties and the reference's part and read-back sides alike, to 1e-6
// relative.
TEST(V4tohostCsg, TheBracketIsWrittenAsFeaturesAndReopensWithItsTwoBodies)
{
    Scratch s("host_csg_features");
    const std::string model = host_csg_models::write_bracket_model(s, "bracket.model");
    const auto written = run_program(s, {model, s.path("out.prt"), "smart"}, "", V4TOHOST_PATH);
    const std::string log = read_file(s.path("prog.log"));
    ASSERT_EQ(written.code, 0) << written.screen << log;
    // The sphere clashes with nothing: the union tries no pair and keeps both bodies.
    EXPECT_NE(log.find("INFO : Subtract "), std::string::npos) << log;
    EXPECT_NE(log.find("INFO : UNION Operation successful - 2 bodies \n"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("WARNING : Tool body completely outside target body"), std::string::npos);
    const std::string lines = run_child(s.path("out.prt"), s.path("child.txt"));
    ASSERT_FALSE(lines.empty()) << "the child failed";

    expect_bracket_part(lines);
}
