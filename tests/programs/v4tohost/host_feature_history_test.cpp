// A V4 solid through v4tohost smart and read back through its NX feature history, end to end:
// the part is written by the program and reopened in another process, where the body pass's
// history driver reads the body as it would. A block 100 x 50 x 20 alone gives one line (none,
// its parallelepiped, none) over a primitive of those sizes. A block less a cylinder gives one
// subtract line of the parallelepiped and the cylinder, the model rolled back and replayed and
// every feature active again. hosttov4 smart mprops reads the same part in its own process:
// its summary tables say "F" and one body translated, and the CSG solid carries the body's mass
// properties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/csg_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/bodies/feature_history_calls.h"
#include "nx/read/driver/entity_count.h"
#include "nx/read/driver/read_driver.h"
#include "nx/read/history/feature_process_list.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/settings.h"
#include "tests/programs/program_runner.h"
#include "tests/support/child_suite.h"
#include "tests/programs/v4tohost/host_csg_models.h"
#include "tests/programs/v4tohost/host_csg_reading.h"
#include "tests/programs/v4tohost/host_part_lines.h"

using host_csg_reading::operand;
using host_csg_reading::reset_reader;
using program_test::Scratch;

namespace {

constexpr const char* child_part = "QUILLON_HOST_HISTORY_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_HISTORY_CHILD_OUT";
constexpr int ROOM = 64;

// A V4 model of one history solid: the block, or the block less the bracket's bore.
std::string write_model(const Scratch& s, bool with_bore)
{
    using namespace host_csg_models;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Catia4Flavour f = b.flavour;
    const std::vector<double> placement = catia4_identity_placement();
    const uint32_t block =
        catia4_add_primitive(b, CUBOID_STYPE, cuboid_fields(bracket, f), placement);
    Catia4HistorySolid solid;
    solid.ident = "BLOCK";
    if (with_bore) {
        const uint32_t bore = catia4_add_primitive(
            b, CYLINDER_STYPE,
            round_fields(96, bracket.bore_radius, bracket.bore_from, bracket.bore_to, f),
            placement);
        solid.items = {catia4_history_operator(HISTORY_SUBTRACT), 1, 2};
        solid.operand_entries = {catia4_entry_of(b, block), catia4_entry_of(b, bore)};
    } else {
        solid.items = {1};
        solid.operand_entries = {catia4_entry_of(b, block)};
    }
    catia4_add_history_solid(b, solid);
    const std::string path = s.path(with_bore ? "bored.model" : "block.model");
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

// The lines of what the driver made: the result, the CSG solid, its operations and the sizes
// and texts of each parallelepiped.
void write_csg_lines(const GCO_Data* slots, int first, int next, int result, int csg_id,
                     std::ofstream& out)
{
    out << "result " << result << "\n";
    out << "made " << next - first << "\n";
    if (result != 0) return;
    const GCO_Data& c = slots[csg_id];
    out << "csg " << csg_id - first << " type " << static_cast<int>(c.header->entity_type)
        << " usage " << c.header->usage << "\n";
    const auto* csol = static_cast<const GCO_Csol*>(c.entity);
    for (int i = 0; i < csol->num_ops; ++i)
        out << "op " << csol->ops[i].code << " " << operand(slots, csol->ops[i].left) << " "
            << operand(slots, csol->ops[i].right) << "\n";
    for (int id = csg_id + 1; id < next; ++id) {
        if (operand(slots, id) != "ppipd") continue;
        const auto* box = static_cast<const GCO_Ppipd*>(
            static_cast<const GCO_Psol*>(slots[id].entity)->prim.record);
        out << "ppipd";
        for (int k = 0; k < 3; ++k) out << " " << box->lengths[k];
        for (int k = 0; k < 3; ++k)
            out << " " << (box->lengths_exp[k] != nullptr ? box->lengths_exp[k] : "-");
        out << "\n";
    }
}

// The part's solid body through the history driver as the body pass calls it.
void read_part_history(const char* part_file, const char* out_file)
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    options.journal_in_memory = true;
    ASSERT_EQ(nx_start(&options), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(part_file, &part, &status), 0);
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state = Nx_Reader_State{};
    tag_t body = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body), 0);
    ASSERT_NE(body, NULL_TAG);
    uf_list_p_t features = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_feats(body, &features), 0);
    int count = 0;
    UF_MODL_ask_list_count(features, &count);
    GCO_Block block{nullptr, 0, 0, -1};
    ASSERT_EQ(expand_gco_block(&block, ROOM), 0);
    Feature_Process_List list(1);
    list.front().body_tag = static_cast<int>(body);
    const int first = 1;
    int next = first, merge_status = 0, csg_id = -1;
    nx_journal_clear();
    const int result = feature_history_calls.process_features_into_csg(
        body, -1, block.gco_data, block.max_ents, &next, 1, 0, count, features, &list,
        &merge_status, &csg_id);
    const std::string journal = nx_journal_text();
    std::ofstream out(out_file);
    out.precision(12);
    write_csg_lines(block.gco_data, first, next, result, csg_id, out);
    out << "suppressions " << (journal.find("UF_MODL_suppress_feature") != std::string::npos)
        << "\n";
    for (int i = 0; i < count; ++i) {
        tag_t f = NULL_TAG;
        int suppressed = -1;
        UF_MODL_ask_list_item(features, i, &f);
        UF_MODL_ask_suppress_feature(f, &suppressed);
        char* type = nullptr;
        UF_MODL_ask_feat_type(f, &type);
        out << "feature " << (type != nullptr ? type : "?") << " suppressed " << suppressed << "\n";
        UF_free(type);
    }
    for (tag_t f = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG;) {
        int suppressed = -1;
        UF_MODL_ask_suppress_feature(f, &suppressed);
        char* type = nullptr;
        UF_MODL_ask_feat_type(f, &type);
        out << "part_feature " << (type != nullptr ? type : "?") << " suppressed " << suppressed
            << "\n";
        UF_free(type);
    }
    block.num_ents = std::max(next, first);
    free_gco_block(&block);
    UF_MODL_delete_list(&features);
    UF_PART_close_all();
    nx_stop();
}

struct Read_Back {
    std::string lines, log;
};

Read_Back run_through_v4tohost(const Scratch& s, bool with_bore)
{
    const std::string model = write_model(s, with_bore);
    const auto written =
        program_test::run_program(s, {model, s.path("out.prt"), "smart"}, "", V4TOHOST_PATH);
    Read_Back r;
    r.log = quillon_test::read_file(s.path("prog.log"));
    EXPECT_EQ(written.code, 0) << written.screen << r.log;
    r.lines = child_suite::run_child_suite("FeatureHistoryChild", child_part, s.path("out.prt"),
                                          child_out, s.path("child.txt"));
    return r;
}

} // namespace

TEST(FeatureHistoryChild, ReadsThePartsBodyThroughItsHistory)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by FeatureHistory only";
    read_part_history(part_file, out_file);
}

// The block alone: the CSG solid first, one line over the parallelepiped, its sizes and NX's
// texts of them; a body of one feature is not rolled back.
TEST(FeatureHistory, AV4BlockReadsBackAsACsgSolidOverItsParallelepiped)
{
    Scratch s("host_feature_history_block");
    const Read_Back r = run_through_v4tohost(s, false);
    ASSERT_FALSE(r.lines.empty()) << "the child failed\n" << r.log;
    using host_part_lines::lines_starting;
    EXPECT_EQ(lines_starting(r.lines, "result"), std::vector<std::string>{"result 0"}) << r.lines;
    EXPECT_EQ(lines_starting(r.lines, "made"), std::vector<std::string>{"made 2"}) << r.lines;
    EXPECT_EQ(lines_starting(r.lines, "csg"), std::vector<std::string>{"csg 0 type 30 usage n"})
        << r.lines;
    EXPECT_EQ(lines_starting(r.lines, "op"), std::vector<std::string>{"op 0 ppipd 0"}) << r.lines;
    const std::vector<std::string> boxes = lines_starting(r.lines, "ppipd");
    ASSERT_EQ(boxes.size(), 1u) << r.lines;
    std::istringstream box(boxes[0].substr(6));
    double a = 0, b = 0, c = 0;
    std::string ta, tb, tc;
    box >> a >> b >> c >> ta >> tb >> tc;
    EXPECT_DOUBLE_EQ(a, 100);
    EXPECT_DOUBLE_EQ(b, 50);
    EXPECT_DOUBLE_EQ(c, 20);
    for (const std::string& t : {ta, tb, tc}) EXPECT_NE(t, "-") << boxes[0];
    EXPECT_EQ(std::stod(ta.substr(ta.find('=') + 1)), 100) << boxes[0];
    EXPECT_EQ(std::stod(tb.substr(tb.find('=') + 1)), 50) << boxes[0];
    EXPECT_EQ(std::stod(tc.substr(tc.find('=') + 1)), 20) << boxes[0];
    EXPECT_EQ(lines_starting(r.lines, "suppressions"), std::vector<std::string>{"suppressions 0"});
}

// The block less a cylinder: one subtract line (3) of the parallelepiped and the cylinder (kind 3),
// the model rolled back for the replay and every feature active again.
TEST(FeatureHistory, AV4BlockLessACylinderReadsBackAsTheBlockLessItsCylinder)
{
    Scratch s("host_feature_history_bored");
    const Read_Back r = run_through_v4tohost(s, true);
    ASSERT_FALSE(r.lines.empty()) << "the child failed\n" << r.log;
    using host_part_lines::lines_starting;
    EXPECT_EQ(lines_starting(r.lines, "result"), std::vector<std::string>{"result 0"}) << r.lines;
    EXPECT_EQ(lines_starting(r.lines, "made"), std::vector<std::string>{"made 3"}) << r.lines;
    EXPECT_EQ(lines_starting(r.lines, "csg"), std::vector<std::string>{"csg 0 type 30 usage n"});
    EXPECT_EQ(lines_starting(r.lines, "op"), std::vector<std::string>{"op 3 ppipd psol3"})
        << r.lines;
    EXPECT_EQ(lines_starting(r.lines, "suppressions"), std::vector<std::string>{"suppressions 1"})
        << r.lines;
    const std::vector<std::string> features = lines_starting(r.lines, "feature");
    ASSERT_EQ(features.size(), 3u) << r.lines;
    for (const std::string& f : features)
        EXPECT_NE(f.find(" suppressed 0"), std::string::npos) << r.lines;
}

namespace {

// The "MPROPS" values of the first CSG solid of the block with its operations; none when the
// block holds no CSG solid.
struct Csg_Read {
    int csg_id = -1;
    std::vector<std::string> ops;
    std::vector<double> mprops;
};

Csg_Read first_csg(const GCO_Block& block)
{
    Csg_Read r;
    r.csg_id = host_csg_reading::first_csg_id(block);
    if (r.csg_id < 0) return r;
    r.ops = host_csg_reading::csg_op_lines(block.gco_data, r.csg_id);
    int row = -1;
    if (find_attribute(block.gco_data, r.csg_id, GCO_ATTR_MPROPS_CODE, &row) != 0) return r;
    const GCO_Attribute& a = block.gco_data[r.csg_id].attributes->rows[row];
    for (int k = 0; k < a.nvalues; ++k) r.mprops.push_back(a.values[k].d);
    return r;
}

} // namespace

// The whole road: v4tohost smart writes the block less its bore; hosttov4 smart mprops, another
// process, reads the part through its feature history ("F" before, one body done after) and
// writes the model; the same part read here with smart and mprops holds the CSG solid of the
// subtract, carrying the body's mass properties: 100 x 50 x 20 less pi 10^2 20 mm^3.
TEST(FeatureHistory, Hosttov4SmartMpropsReadsTheBlockLessItsCylinderAsACsgSolidWithItsVolume)
{
    Scratch s("host_feature_history_hosttov4");
    const std::string model = write_model(s, true);
    const auto written =
        program_test::run_program(s, {model, s.path("out.prt"), "smart"}, "", V4TOHOST_PATH);
    ASSERT_EQ(written.code, 0) << written.screen << quillon_test::read_file(s.path("prog.log"));
    const auto read = program_test::run_program(
        s, {s.path("out.prt"), s.path("out.model"), "BORED", "smart", "mprops"}, s.path("nxv4.log"),
        HOSTTOV4_PATH);
    const std::string log = quillon_test::read_file(s.path("nxv4.log"));
    EXPECT_EQ(read.code, 0) << read.screen << log;
    EXPECT_NE(log.find("| Feature Pre Processing Summary |"), std::string::npos) << log;
    EXPECT_NE(log.find("|   F    |"), std::string::npos) << log;
    EXPECT_NE(log.find("| 1       | 1       | 0       |"), std::string::npos) << log;
    EXPECT_EQ(log.find("features unsupported"), std::string::npos) << log;

    reset_reader();
    Nx_Start_Options options;
    options.ignore_environment = true;
    options.journal_in_memory = true;
    ASSERT_EQ(nx_start(&options), 0);
    catia4_driver_settings.smart = 1;
    mprops = MPROPS_ON;
    GCO_Block block{};
    EXPECT_GT(read_ug_part(s.path("out.prt").c_str(), &block, "out"), 0);
    EXPECT_EQ(run_status.read_status, 0);
    const Csg_Read csg = first_csg(block);
    EXPECT_GE(csg.csg_id, 0);
    EXPECT_EQ(csg.ops, std::vector<std::string>{"3 ppipd psol3"});
    ASSERT_EQ(csg.mprops.size(), 5u);
    const double volume = 100.0 * 50 * 20 - M_PI * 10 * 10 * 20;
    EXPECT_NEAR(csg.mprops[0], volume, 1e-6 * volume);
    free_gco_block(&block);
    UF_PART_close_all();
    nx_stop();
    reset_reader();
}
