// Form features and instances written as a CSG solid's NX history, end to end: a plate
// 100 x 100 x 20 with a through hole of diameter 10 at (80, 50), the hole instanced 6 times at
// 60 degrees about the plate's centre line, and a blend of radius 2 on the plate's front top
// edge. The part is saved and reopened in another process: the features in order, and one solid
// of 200000 - 6 (25 pi 20) - 2^2 (1 - pi/4) 100 mm3. The same plate built as a V4 smart solid
// goes through v4tohost smart as far as a V4 history carries it: the hole and the fillet, no
// instance set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/csg_records.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/topology_records.h"
#include "nx/write/features/csg_features.h"
#include "nx/write/features/instances.h"
#include "nx/write/settings/nx_write_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"
#include "runtime/settings.h"
#include "runtime/solid_summary.h"
#include "tests/programs/program_runner.h"
#include "tests/programs/v4tohost/host_child.h"
#include "tests/programs/v4tohost/host_csg_models.h"
#include "tests/programs/v4tohost/host_part_lines.h"
#include "tests/support/progress_capture.h"

using program_test::Scratch;

namespace {

constexpr const char* child_part = "QUILLON_HOST_FORM_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_FORM_CHILD_OUT";

const double kPi = std::acos(-1.0);
constexpr double BLEND_RADIUS = 2;
const double PLATE_VOLUME =
    100.0 * 100 * 20 - 6 * kPi * 25 * 20 - BLEND_RADIUS * BLEND_RADIUS * (1 - kPi / 4) * 100;

// The gco block of the plate's history, as the CSG reader leaves one.
class Plate_Model {
public:
    // Slot 0 stays empty: an operand 0 is no operand.
    Plate_Model()
    {
        EXPECT_EQ(expand_gco_block(&block_, 32), 0);
        block_.num_ents = 1;
    }
    ~Plate_Model() { free_gco_block(&block_); }
    Plate_Model(const Plate_Model&) = delete;
    Plate_Model& operator=(const Plate_Model&) = delete;

    int add(int type, void* record, char usage = 'g')
    {
        if (block_.num_ents >= block_.max_ents) {
            EXPECT_EQ(expand_gco_block(&block_, 16), 0);
        }
        const int id = block_.num_ents++;
        GCO_Data& s = block_.gco_data[id];
        s.header = create_entity_header(GCO_HEADER_FULL, type, 1, GCO_REALM_MODEL, 'y', 'y', usage);
        s.entity = record;
        s.he_id = 1000 + id;
        s.tg_id = GCO_ID_NONE;
        return id;
    }
    int psol(int kind, void* record)
    {
        GCO_Psol* p = create_psol(GCO_FEATURE_FULL, kind);
        p->prim.record = record;
        return add(GCO_PSOL, p);
    }
    static GCO_Feature_Info* info(const Vec3& location, const Vec3& direction, const Vec3& x_dir,
                                  const std::vector<int32_t>& edges = {})
    {
        GCO_Feature_Info fi{};
        fi.location = location;
        fi.x_dir = direction;
        fi.y_dir = x_dir;
        std::vector<int32_t> ids = edges;
        fi.num_edges = static_cast<int32_t>(ids.size());
        fi.edge_ids = ids.empty() ? nullptr : ids.data();
        return create_feature_info(GCO_FEATURE_FULL, &fi);
    }

    int plate()
    {
        const Vec3 origin{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
        const double lengths[3] = {100, 100, 20};
        const char* texts[3] = {"100", "100", "20"};
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        GCO_Ppipd* p = create_ppipd(GCO_FEATURE_FULL, fi, &origin, &x, &y, &z, lengths, texts,
                                    Feature_Value{0.0, "0.0"});
        free_feature_info(&fi);
        return psol(PSOL_BOX, p);
    }
    int hole()
    {
        GCO_Feature_Info* fi = info({80, 50, 20}, {0, 0, -1}, {1, 0, 0});
        const Feature_Value none{0, "0"};
        GCO_Phole* h = create_phole(GCO_FEATURE_FULL, fi, PHOLE_SIMPLE, Feature_Value{10, "10"},
                                    Feature_Value{20, "20"}, none, 1, none, none, none, none);
        free_feature_info(&fi);
        return psol(PSOL_HOLE, h);
    }
    int pattern()
    {
        GCO_Feature_Info* fi = info({50, 50, 0}, {0, 0, 1}, {1, 0, 0});
        const Pinst_Counts counts{6, "", 1, "", 1, ""};
        GCO_Pinst* r =
            create_pinst(GCO_FEATURE_FULL, fi, INSTANCE_CIRCULAR, &counts, Feature_Value{0, ""},
                         Feature_Value{60, ""}, Feature_Value{0, ""}, Feature_Value{0, ""});
        free_feature_info(&fi);
        return psol(PSOL_INSTANCE, r);
    }
    // The ZID edge from a to b: a line between two vertices.
    int edge(const Vec3& a, const Vec3& b)
    {
        const double points[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
        const int line =
            add(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 2, points, GCO_STRING_END));
        const double pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
        const int va = add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, pa, 0, 0, nullptr));
        const int vb = add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, pb, 0, 0, nullptr));
        const int faces[2] = {-1, -1}, vertices[2] = {va, vb};
        return add(GCO_EDGE, create_edge(GCO_EDGE_FULL, line, 0, faces, vertices));
    }
    int blend(int edge_id)
    {
        GCO_Feature_Info* fi = info({0, 0, 20}, {0, 0, 0}, {0, 0, 0}, {edge_id});
        GCO_Pfill* f = create_pfill(GCO_FEATURE_FULL, fi, Feature_Value{BLEND_RADIUS, "2"});
        free_feature_info(&fi);
        return psol(PSOL_FILLET, f);
    }
    int csol(const std::vector<Csg_Operation>& ops)
    {
        const std::vector<int32_t> values(ops.size() + 1, 0);
        return add(
            GCO_CSOL,
            create_csol(GCO_CSOL_FULL, static_cast<int>(ops.size()), ops.data(), values.data()),
            'n');
    }

    GCO_Block block_{};
};

struct Written {
    int status = -99;
    int count = 0;
    std::string log;
};

// The plate's history written into a new part, which is saved.
Written write_plate_part(const std::string& part_file)
{
    Plate_Model m;
    const int plate = m.plate(), hole = m.hole(), pattern = m.pattern();
    const int blend = m.blend(m.edge({0, 0, 20}, {100, 0, 20}));
    const int solid = m.csol({{CSG_NULL, plate, 0},
                              {CSG_ADD_HOLE, -1, hole},
                              {CSG_INSTANCE, hole, pattern},
                              {CSG_FILLET, -3, blend}});
    Written w;
    Nx_Start_Options options;
    options.ignore_environment = true;
    EXPECT_EQ(nx_start(&options), 0);
    tag_t part = NULL_TAG;
    EXPECT_EQ(UF_PART_new(part_file.c_str(), UF_PART_METRIC, &part), 0);
    reset_nx_write_settings();
    solid_outcomes = Solid_Outcomes{};
    units_factor = 1.0;
    mprops = 0;
    csgfix = 0;
    quillon_test::Progress_Capture capture;
    progress_log.debug_on = 1;
    w.log = capture.written([&] {
        tag_t* tags = nullptr;
        w.status =
            wr_csg_solid_ug("plate", m.block_.gco_data, m.block_.num_ents, solid, &w.count, &tags);
        std::free(tags);
    });
    EXPECT_EQ(UF_PART_save(), 0);
    UF_PART_close_all();
    nx_stop();
    solid_outcomes = Solid_Outcomes{};
    return w;
}

} // namespace

// The child: "feature <kind>" and "solid <mm3>" lines of the reopened part.
TEST(FormFeaturesChild, WritesThePartsFeaturesAndSolids)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by FormFeatures only";
    host_part_lines::describe_part(part_file, out_file);
}

// The history written as features, reopened elsewhere: block, hole, the instance set with its six
// members, the blend, in that order; one solid of the hand-computed volume.
TEST(FormFeatures, APlateWithAHoleInstancedSixTimesAndABlendReopensWithItsFeaturesInOrder)
{
    Scratch s("host_form_features");
    const std::string part = s.path("plate.prt");
    const Written w = write_plate_part(part);
    ASSERT_EQ(w.status, 0) << w.log;
    EXPECT_EQ(w.count, 1) << w.log;
    EXPECT_EQ(w.log.find("Operation has failed"), std::string::npos) << w.log;
    const std::string lines = host_child::run_child_suite("FormFeaturesChild", child_part, part,
                                                          child_out, s.path("child.txt"));
    ASSERT_FALSE(lines.empty()) << "the child failed";
    std::vector<std::string> kinds;
    for (const std::string& f : host_part_lines::lines_starting(lines, "feature")) {
        const std::string kind = f.substr(8);
        if (kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{NX_FEATURE_BLOCK, NX_FEATURE_SIMPLE_HOLE,
                                               NX_FEATURE_CIRCULAR_ISET, NX_FEATURE_INSTANCE,
                                               NX_FEATURE_BLEND}))
        << lines;
    const std::vector<std::string> solids = host_part_lines::lines_starting(lines, "solid");
    ASSERT_EQ(solids.size(), 1u) << lines;
    EXPECT_NEAR(std::stod(solids[0].substr(6)), PLATE_VOLUME, 1e-5 * PLATE_VOLUME) << lines;
}

// The plate as a V4 model through v4tohost smart, reopened in another process. A V4 history has
// no instance operation, so the hole stays one: the block, less a cylinder limited by the top and
// bottom faces (an "until", which the write turns into a through hole), with the fillet on the
// front top edge. The cases: the cylinder ending on the faces (the hole sits on the top face);
// reaching 5 mm past both (the hole sits on a datum plane at the cylinder's end, 5 mm above the
// plate, and still ends on the bottom face); and a solid without its ring of local solids, whose
// fillet finds no faces to search for its edge: the reader drops the whole solid and says so,
// and the part holds no solid. The features in order, and the solid's hand-computed volume:
// 200000 - 500 pi - (1 - pi/4) 2^2 100.
TEST(FormFeatures, TheV4PlateThroughV4tohostSmart)
{
    using host_csg_models::Plate;
    struct Case {
        const char* name;
        Plate plate;
        const char* said; // a line the log holds
        bool datum_plane, solid;
    };
    Plate beyond, unringed;
    beyond.hole_top[2] = 25;
    beyond.hole_bottom[2] = -5;
    unringed.local_solids = false;
    const Case cases[] = {
        {"on the faces", host_csg_models::plate, "INFO : FILLET Operation successful - 1 bodies",
         false, true},
        {"past the faces", beyond, "INFO : FILLET Operation successful - 1 bodies", true, true},
        {"no local solids", unringed, "ERROR  : Verify that solid is smart and updated\n", false,
         false},
    };
    const std::vector<std::string> features = {std::string("feature ") + NX_FEATURE_BLOCK,
                                               std::string("feature ") + NX_FEATURE_SIMPLE_HOLE,
                                               std::string("feature ") + NX_FEATURE_BLEND};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s("host_form_v4_plate");
        const std::string model = host_csg_models::write_plate_model(s, "plate.model", c.plate);
        const auto written =
            program_test::run_program(s, {model, s.path("out.prt"), "smart"}, "", V4TOHOST_PATH);
        const std::string log = quillon_test::read_file(s.path("prog.log"));
        // The solid dropped is a read error the screen names; the completion code is left open.
        if (c.solid) {
            ASSERT_EQ(written.code, 0) << written.screen << log;
        }
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        EXPECT_EQ(log.find("INFO : HOLE FEATURE Operation successful - 1 bodies") !=
                      std::string::npos,
                  c.solid)
            << log;
        EXPECT_EQ(log.find("WARNING : Face for hole feature") != std::string::npos, c.datum_plane)
            << log;
        EXPECT_EQ(log.find("Operation has failed"), std::string::npos) << log;
        EXPECT_EQ(written.screen.find("read errors in translation") != std::string::npos, !c.solid)
            << written.screen;
        const std::string lines = host_child::run_child_suite(
            "FormFeaturesChild", child_part, s.path("out.prt"), child_out, s.path("child.txt"));
        EXPECT_EQ(host_part_lines::lines_starting(lines, "feature"),
                  c.solid ? features : std::vector<std::string>{})
            << lines << log;
        const std::vector<std::string> solids = host_part_lines::lines_starting(lines, "solid");
        ASSERT_EQ(solids.size(), c.solid ? 1u : 0u) << lines << log;
        if (c.solid) {
            EXPECT_NEAR(std::stod(solids[0].substr(6)), host_csg_models::PLATE_VOLUME,
                        1e-5 * host_csg_models::PLATE_VOLUME)
                << lines << log;
        }
    }
}
