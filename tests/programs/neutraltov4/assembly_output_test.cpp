// neutraltov4 keeps an assembly in CATIA V4, each step its own process: a neutral file with a
// detail placed at identity, at scale 2 and mirrored is written as a session and as a product
// structure. Two detail model files (scale 1, which the mirrored placement shares, and scale 2),
// three placements, exit 0; v4toneutral reads each model back with the detail scaled.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "tests/programs/program_runner.h"

using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;
using Point = std::array<double, 3>;

namespace {

// Point (1, 2, 3) the one member of detail 1 (TAG bracket: the structure file names its nodes by
// it); ditto 2 places it at identity, ditto 3 at scale 2
// moved by (100, 0, 0), ditto 4 mirrored in x and moved by (0, 100, 0).
const char* const placed_detail =
    "KWC ZID ,9,5,1\n"
    "#0,7,0,2,1,0,109,0,121,121,103,10,0,1,0\n1,1,2,3\n"
    "#1,8,0,2,35,0,109,0,121,121,103,10,0,1,1,107,1001,3,TAG,116,1,7,bracket\n3,1,0\n"
    "#2,9,0,2,36,0,109,0,121,121,110,10,0,1,0\n3,1,1,1,0,0,0,1,0,0,0,1,0,0,0\n"
    "#3,10,0,2,36,0,109,0,121,121,110,10,0,1,0\n3,1,2,1,0,0,0,1,0,0,0,1,100,0,0\n"
    "#4,11,0,2,36,0,109,0,121,121,110,10,0,1,0\n3,1,1,-1,0,0,0,1,0,0,0,1,0,100,0\n";

struct Model {
    GCO_Block block{};
    bool read = false;
    explicit Model(const std::string& kvn) { read = get_gco(kvn.c_str(), &block) > 0; }
    ~Model() { free_gco_block(&block); }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
};

std::vector<Point> points_read_back(const Scratch& s, const std::string& model)
{
    const std::string kvn = s.path(std::filesystem::path(model).stem().string() + "_back.kvn");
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

int count_lines(const std::string& text, const std::string& wanted)
{
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line == wanted) ++n;
    return n;
}

int count_keys(const std::string& text, const std::string& key)
{
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        int number = 0;
        std::string k;
        words >> number >> k;
        if (k == key) ++n;
    }
    return n;
}

} // namespace

TEST(NeutraltoV4Assembly, ADetailAtIdentityScale2AndMirroredGivesTwoModelsAndThreePlacements)
{
    // A session's folder has at most 44 characters.
    Scratch s(Scratch::At_Path{}, "/tmp/q106_kv_" + std::to_string(getpid()));
    const std::string kvn = s.path("placed.kvn");
    {
        std::FILE* f = std::fopen(kvn.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(placed_detail, f);
        std::fclose(f);
    }
    struct Case {
        const char* option;
        std::string output, folder;
    };
    const Case cases[] = {
        {"session", s.path("session/wing.model"), s.path("session")},
        {"ps_assy", s.path("structure/wing"), s.path("structure")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        std::filesystem::create_directories(c.folder);
        const auto r = run_program(s, {kvn, c.output, "WING", c.option}, "", NEUTRALTOV4_PATH);
        const std::string log = read_file(s.path("prog.log"));
        EXPECT_EQ(r.code, 0) << r.screen << log;
        std::vector<std::string> details;
        for (const auto& e : std::filesystem::directory_iterator(c.folder))
            if (e.path().extension() == ".model" && e.path().stem() != "WING")
                details.push_back(e.path().string());
        ASSERT_EQ(details.size(), 2u) << log;
        // The file of scale 1 holds the detail as the identity (the first ditto) places it.
        std::vector<Point> held;
        for (const std::string& d : details) {
            const std::vector<Point> p = points_read_back(s, d);
            ASSERT_EQ(p.size(), 1u) << d;
            held.push_back(p[0]);
        }
        std::sort(held.begin(), held.end());
        EXPECT_EQ(held, (std::vector<Point>{{1, 2, 3}, {2, 4, 6}}));
        if (std::string(c.option) == "session") {
            const std::string session = read_file(s.path("session/WING.iuaproc"));
            EXPECT_EQ(count_lines(session, " LET IMODE = 1"), 3) << session;
            EXPECT_EQ(count_lines(session, " LET IMODE = 3"), 1);
        } else {
            const std::string ps = read_file(c.output + "/_ps");
            EXPECT_EQ(count_keys(ps, "COMPONENT-NAME"), 4) << "the root and three dittos\n" << ps;
        }
        std::filesystem::remove_all(c.folder);
    }
    std::filesystem::remove_all(s.dir());
}
