// An assembly kept in CATIA V4, each step its own process: a V4 model with two details placed by
// three dittos (and a point of its own) written as an NX part by v4tohost, then written back by
// hosttov4 as a session and as a product structure. The session file holds a model block per
// placement, the structure file a node per ditto, and every detail model it names is there and
// read back by v4toneutral with its detail's entities.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "tests/programs/program_runner.h"
#include "tests/programs/v4tohost/host_solid_models.h"
#include "tests/support/catia4/catia4_model_builder.h"

using host_models::Converter_Environment;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;
using Point = std::array<double, 3>;

namespace {

Catia4Entry shown_point()
{
    Catia4Entry e = catia4_typed_entry(1);
    e.flags = 0x84; // shown, with its own attributes
    return e;
}

// A point of the master workspace at (1, 1, 1); a detail holding (7, 8, 9) placed at (100, 0, 0)
// and, turned a quarter about z, at (0, 100, 0); a detail holding (4, 5, 6) placed at the origin.
std::string write_assembly(const Scratch& s)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Catia4Flavour f = b.flavour;
    catia4_add_element(b, shown_point(), {{2, model_doubles({1, 1, 1}, f)}});
    Catia4Ring bracket = catia4_add_workspace(b);
    catia4_add_element_to(b, bracket, shown_point(), {{2, model_doubles({7, 8, 9}, f)}});
    Catia4Ring nut = catia4_add_workspace(b);
    catia4_add_element_to(b, nut, shown_point(), {{2, model_doubles({4, 5, 6}, f)}});
    catia4_add_ditto(b, nullptr, bracket.workspace, {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 0, 0});
    catia4_add_ditto(b, nullptr, bracket.workspace, {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 100, 0});
    catia4_add_ditto(b, nullptr, nut.workspace, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    const std::string path = s.path("assembly.model");
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b, "ASSEMBLY")}));
    return path;
}

struct Model {
    GCO_Block block{};
    bool read = false;
    explicit Model(const std::string& kvn) { read = get_gco(kvn.c_str(), &block) > 0; }
    ~Model() { free_gco_block(&block); }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
};

// The points of a model file, as v4toneutral reads it.
std::vector<Point> points_read_back(const Scratch& s, const std::string& model)
{
    const std::string kvn = s.path(std::filesystem::path(model).stem().string() + ".kvn");
    const auto r = run_program(s, {model, kvn, "ascii"}, s.path("back.log"));
    EXPECT_EQ(r.code, 0) << model << "\n" << read_file(s.path("back.log"));
    Model m(kvn);
    std::vector<Point> out;
    for (int id = 0; m.read && id < m.block.num_ents; ++id) {
        const GCO_Data& d = m.block.gco_data[id];
        if (d.header == nullptr || d.entity == nullptr || d.header->entity_type != GCO_POINT)
            continue;
        const auto* p = static_cast<const GCO_Point*>(d.entity);
        out.push_back({p->x, p->y, p->z});
    }
    return out;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> model_files_in(const std::string& dir)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".model") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The detail models hold one point each, the bracket's or the nut's, in the detail's own axes.
void expect_detail_points(const Scratch& s, const std::vector<std::string>& models)
{
    std::vector<Point> found;
    for (const std::string& model : models) {
        const std::vector<Point> p = points_read_back(s, model);
        EXPECT_EQ(p.size(), 1u) << model;
        found.insert(found.end(), p.begin(), p.end());
    }
    std::sort(found.begin(), found.end());
    const std::vector<Point> expected = {{4, 5, 6}, {7, 8, 9}};
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(found[i][k], expected[i][k], 1e-9);
}

class HostAssembly : public testing::Test {
protected:
    // A session's folder has at most 44 characters.
    Scratch s{Scratch::At_Path{}, "/tmp/q106_h4_" + std::to_string(getpid())};
    std::string part;

    void SetUp() override
    {
        const std::string sample = write_assembly(s);
        part = s.path("assembly.prt");
        const Converter_Environment environment(s);
        const auto r = run_program(s, {sample, part}, s.path("v4tohost.log"), V4TOHOST_PATH);
        ASSERT_EQ(r.code, 0) << read_file(s.path("v4tohost.log"));
    }
    void TearDown() override { std::filesystem::remove_all(s.dir()); }
    program_test::Run_Result hosttov4(const std::string& out, const std::string& option)
    {
        return run_program(s, {part, out, "WING", option}, s.path("hosttov4.log"), HOSTTOV4_PATH);
    }
};

} // namespace

TEST_F(HostAssembly, ASessionPlacesEveryDittosDetailModel)
{
    std::filesystem::create_directories(s.path("out"));
    const auto r = hosttov4(s.path("out/wing.model"), "session");
    const std::string log = read_file(s.path("hosttov4.log"));
    ASSERT_EQ(r.code, 0) << r.screen << log;
    const std::string session = read_file(s.path("out/WING.iuaproc"));
    ASSERT_FALSE(session.empty()) << log;
    // The top-level model, then a block per placement naming its detail model.
    int top = 0, placements = 0;
    std::vector<std::string> titles;
    const std::vector<std::string> lines = lines_of(session);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == " LET IMODE = 3") ++top;
        if (lines[i] != " LET IMODE = 1" || i + 1 >= lines.size()) continue;
        ++placements;
        const std::string& title = lines[i + 1];
        const std::string head = " LET TITLE = '";
        ASSERT_EQ(title.rfind(head, 0), 0u) << title;
        titles.push_back(title.substr(head.size(), title.size() - head.size() - 1));
    }
    EXPECT_EQ(top, 1);
    EXPECT_EQ(placements, 3) << session;
    std::vector<std::string> named;
    for (const std::string& t : titles) {
        const std::string model = s.path("out/" + t + ".model");
        EXPECT_TRUE(std::filesystem::exists(model)) << model;
        if (std::find(named.begin(), named.end(), model) == named.end()) named.push_back(model);
    }
    EXPECT_EQ(named.size(), 2u) << "one model per detail";
    expect_detail_points(s, named);
    for (const char* companion : {"KWCSAD.iuaproc", "KWCOUT.iuapanel", "SOLIDE.iuaproc"})
        EXPECT_TRUE(std::filesystem::exists(s.path(std::string("out/") + companion))) << companion;
    // The top-level model keeps the master workspace's point.
    const std::vector<Point> top_points = points_read_back(s, s.path("out/WING.model"));
    ASSERT_EQ(top_points.size(), 1u);
    EXPECT_EQ(top_points[0], (Point{1, 1, 1}));
}

TEST_F(HostAssembly, AProductStructureHasANodePerDitto)
{
    const auto r = hosttov4(s.path("wing"), "ps_assy");
    const std::string log = read_file(s.path("hosttov4.log"));
    ASSERT_EQ(r.code, 0) << r.screen << log;
    const std::string ps = read_file(s.path("wing/_ps"));
    ASSERT_FALSE(ps.empty()) << log;
    // Each node's lines share its number: its component name and its parent's.
    std::map<int, std::string> component, parent;
    for (const std::string& line : lines_of(ps)) {
        std::istringstream in(line);
        int number = 0;
        std::string key, value;
        in >> number >> key >> value;
        if (key == "COMPONENT-NAME") component[number] = value;
        if (key == "PARENT-NAME") parent[number] = value;
    }
    // The root (parent NULL), the top-level geometry's node (geom-<root>), a node per ditto.
    int ditto_nodes = 0;
    for (const auto& [number, name] : component)
        if (parent[number] != "NULL" && name.rfind("geom-", 0) != 0) ++ditto_nodes;
    const size_t nodes = component.size();
    EXPECT_EQ(nodes, 5u) << ps;
    EXPECT_EQ(ditto_nodes, 3) << ps;
    const std::vector<std::string> models = model_files_in(s.dir());
    std::vector<std::string> details;
    for (const std::string& m : models)
        if (std::filesystem::path(m).filename() != "assembly.model") details.push_back(m);
    EXPECT_EQ(details.size(), 2u) << "one model per detail, no top-level model";
    expect_detail_points(s, details);
}
