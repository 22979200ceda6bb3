// The round trip through CATIA V4: a neutral file written as a model by the
// write driver in this process (so that each written slot's tg_id names its
// element), the model read back by v4toneutral, and both neutral models
// compared slot by slot, matched through the element numbers (tg_id after the
// write, he_id after the read-back). The sample model, and a small model of
// each kind the writer writes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "catia4/write/driver/write_driver.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/structure_records.h"
#include "gco/store/surface_records.h"
#include "programs/neutraltov4/kvn_mask_file.h"
#include "programs/neutraltov4/kvn_options.h"
#include "runtime/settings.h"
#include "tests/catia4/write/elements/entities/entity_test_support.h"
#include "tests/programs/program_runner.h"
#include "tools/kvn_compare/kvn_compare.h"

using program_test::run_program;
using program_test::Scratch;

namespace {

const std::string fixtures = std::string(QUILLON_FIXTURES) + "/programs/";

struct Block_Holder {
    GCO_Block block{};
    ~Block_Holder() { free_gco_block(&block); }
};

// The neutral file written as a model with the program's options; the
// element number of each slot (its tg_id after the write).
std::vector<int> write_model(const std::string& kvn, const std::string& model)
{
    std::vector<std::string> words = {"neutraltov4", kvn, model, "ROUND TRIP", "use_tag", "nurbs"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    char mask[MASK_NAME_SIZE] = "";
    testing::internal::CaptureStdout();
    EXPECT_EQ(parse_gco_to_catia_options(static_cast<int>(argv.size()), argv.data(), mask), 0);
    read_mask_file_abbreviated(mask);
    Block_Holder written;
    EXPECT_GT(get_gco(kvn.c_str(), &written.block), 0);
    std::vector<char> name(model.begin(), model.end());
    name.push_back('\0');
    const int result = write_catia_v4(name.data(), "ROUND TRIP", &written.block);
    const std::string screen = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0) << screen;
    std::vector<int> elements;
    for (int id = 0; id < written.block.num_ents; ++id)
        elements.push_back(written.block.gco_data[id].tg_id);
    char empty[] = "x";
    char* reset[] = {empty, empty, empty, empty};
    testing::internal::CaptureStdout();
    parse_gco_to_catia_options(4, reset, mask);
    testing::internal::GetCapturedStdout();
    return elements;
}

// Each slot of the first model paired with the slot of the second whose he_id
// is its element number; a slot no writer wrote (the design entity, a member
// written with its owner) keeps its gco id.
std::vector<int> pairing(const std::vector<int>& elements, const GCO_Block& second)
{
    std::vector<int> out;
    for (size_t i = 0; i < elements.size(); ++i) {
        int match = static_cast<int>(i);
        for (int j = 0; elements[i] > 0 && j < second.num_ents; ++j)
            if (second.gco_data[j].he_id == elements[i]) match = j;
        out.push_back(match);
    }
    return out;
}

// The whole trip from a neutral file; the differences found.
std::vector<std::string> round_trip(const Scratch& s, const std::string& kvn)
{
    const std::string model = s.path("trip.model");
    const std::vector<int> elements = write_model(kvn, model);
    const std::string back = s.path("back.kvn");
    const auto r =
        run_program(s, {model, back, "ascii", "mask", fixtures + "sample.msk"}, s.path("back.log"));
    EXPECT_EQ(r.code, 0) << r.screen;
    Block_Holder first, second;
    EXPECT_GT(get_gco(kvn.c_str(), &first.block), 0);
    EXPECT_GT(get_gco(back.c_str(), &second.block), 0);
    EXPECT_EQ(first.block.num_ents, second.block.num_ents);
    return compare_round_trip(first.block, second.block, pairing(elements, second.block));
}

// ---- the small models, one kind each, with names, colours and layers

using entity_test::Test_Block;

struct Kind_Model {
    Test_Block b;
    GCO_Design design{};
    char design_name[8] = "MODEL";
    std::vector<double> numbers;
    GCO_Point points[2] = {{GCO_POINT, 1, 2, 3}, {GCO_POINT, -4, 5.5, 60}};
    // Along an axis: a line element holds a unit direction and its limits, so
    // another direction comes back within a rounding of its end.
    double line_points[6] = {0, 0, 0, 0, 20, 0};
    GCO_String_Section section{2, line_points};
    GCO_String line{GCO_STRING, 1, &section};
    GCO_Conic arc{};
    GCO_Plane plane{};
    GCO_Espace axes{};
    char axes_name[8] = "FRAME";
    int32_t member = 0;
    GCO_Detail detail{};
    GCO_Ditto ditto{};
    Kind_Model()
    {
        design.record_type = GCO_DESIGN;
        design.name = design_name;
        design.units = 1.0;
        const int id = b.add(GCO_DESIGN, &design, 'm', 'n');
        // The headers as the CATIA V4 reader makes them: the design entity not
        // shown, the others shown.
        b[id].header->status = b[id].header->visible = 'n';
    }
    // colour -1: none (an axis system carries no colour in CATIA V4).
    void add(int type, void* record, const char* tag, int colour, int layer)
    {
        const int id = b.add(type, record, 'm', 'n', layer);
        b[id].header->status = 'y';
        if (tag != nullptr) b.tag(id, tag);
        if (colour >= 0) b.colour(id, 100, colour);
    }
};

void add_points(Kind_Model& m)
{
    m.add(GCO_POINT, &m.points[0], "CORNER", 0xFF0000, 3);
    m.add(GCO_POINT, &m.points[1], nullptr, 0x00FF00, 0);
}

void add_line(Kind_Model& m)
{
    m.add(GCO_STRING, &m.line, "EDGE LINE", 0x0000FF, 12);
}

void add_arc(Kind_Model& m)
{
    m.arc.record_type = GCO_CONIC;
    m.arc.type = 'a';
    m.arc.hmajor = m.arc.hminor = 5.0;
    m.arc.end_angle = 1.5;
    for (int i = 0; i < 3; ++i) m.arc.orient.m[i][i] = 1.0;
    m.add(GCO_CONIC, &m.arc, "ARC", 0xFFFFFF, 1);
}

void add_plane(Kind_Model& m)
{
    m.plane.record_type = GCO_PLANE;
    m.plane.c = 1.0;
    m.plane.d = -2.0;
    m.plane.org = {0, 0, 2};
    m.plane.uvec = {1, 0, 0};
    m.plane.vvec = {0, 1, 0};
    m.add(GCO_PLANE, &m.plane, nullptr, 0xFFFFFF, 0);
}

void add_axes(Kind_Model& m)
{
    m.axes.record_type = GCO_ESPACE;
    m.axes.name = m.axes_name;
    m.axes.offset = {5, 6, 7};
    m.axes.scale = {1, 1, 1};
    for (int i = 0; i < 3; ++i) m.axes.mapping.m[i][i] = 1.0;
    m.add(GCO_ESPACE, &m.axes, nullptr, -1, 0);
}

// A detail of one point and a ditto of it.
void add_ditto(Kind_Model& m)
{
    const int id = m.b.add(GCO_POINT, &m.points[0], 'm', 'g');
    m.b[id].header->status = 'y';
    m.b.colour(id, 100, 0xFFFFFF);
    m.member = id;
    m.detail = GCO_Detail{GCO_DETAIL, 1, &m.member};
    m.add(GCO_DETAIL, &m.detail, "STUD", -1, 0);
    // A detail is no standalone entity of the model.
    m.b[m.b.block.num_ents - 1].header->usage = 'g';
    m.ditto.record_type = GCO_DITTO;
    m.ditto.detail_id = m.b.block.num_ents - 1;
    m.ditto.scale = 1.0;
    for (int i = 0; i < 3; ++i) m.ditto.matrix.m[i][i] = 1.0;
    m.ditto.offset = {100, 0, 0};
    m.add(GCO_DITTO, &m.ditto, "BOLT", 0xFFFFFF, 0);
}

struct Kind_Case {
    const char* name;
    std::function<void(Kind_Model&)> build;
};

} // namespace

TEST(KvnRoundTrip, TheSampleComesBackTheSame)
{
    Scratch s("kvn_round_trip_sample");
    const std::string kvn = s.path("sample.kvn");
    const auto r =
        run_program(s, {fixtures + "sample.model", kvn, "ascii", "mask", fixtures + "sample.msk"},
                    s.path("v4.log"));
    ASSERT_EQ(r.code, 0) << r.screen;
    for (const std::string& d : round_trip(s, kvn)) ADD_FAILURE() << d;
}

TEST(KvnRoundTrip, AModelOfEachKindComesBackTheSame)
{
    const Kind_Case cases[] = {
        {"points", add_points}, {"line", add_line}, {"arc", add_arc},
        {"plane", add_plane},   {"axes", add_axes}, {"ditto", add_ditto},
    };
    for (const Kind_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s(std::string("kvn_round_trip_") + c.name);
        Kind_Model m;
        c.build(m);
        const std::string kvn = s.path("kind.kvn");
        ASSERT_EQ(put_gco(kvn.c_str(), KVN_FORM_TEXT, &m.b.block, m.b.block.num_ents), 0);
        for (const std::string& d : round_trip(s, kvn)) ADD_FAILURE() << d;
    }
}
