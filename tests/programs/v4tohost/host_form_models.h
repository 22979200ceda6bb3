// The models of the v4tohost tests of form features and sketches. The instanced plate: the CSG
// history of a plate 100 x 100 x 20 with a through hole of diameter 10 at (80, 50), the hole
// instanced 6 times at 60 degrees about the plate's centre line, and a blend of radius 2 on the
// front top edge, as the V4 reader leaves one in the gco block (a V4 history has no instance
// operation), written by the smart writer into a new part that is saved. The rod: a V4 model of
// one cylinder of radius 10 from the origin up to z = 40, alone in its history.
#pragma once

#include <gtest/gtest.h>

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
#include "runtime/settings.h"
#include "runtime/solid_summary.h"
#include "tests/programs/program_runner.h"
#include "tests/programs/v4tohost/host_csg_models.h"
#include "tests/support/progress_capture.h"

namespace host_form_models {

inline const double kPi = std::acos(-1.0);
constexpr double BLEND_RADIUS = 2;
inline const double PLATE_VOLUME =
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
inline Written write_plate_part(const std::string& part_file)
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

// ---------------------------------------------------------------- the rod

constexpr double ROD_RADIUS = 10, ROD_FROM[3] = {0, 0, 0}, ROD_TO[3] = {0, 0, 40};

inline std::string write_rod_model(const program_test::Scratch& s)
{
    using namespace host_csg_models;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t rod = catia4_add_primitive(
        b, CYLINDER_STYPE, round_fields(96, ROD_RADIUS, ROD_FROM, ROD_TO, b.flavour),
        catia4_identity_placement());
    Catia4HistorySolid solid;
    solid.items = {1};
    solid.operand_entries = {catia4_entry_of(b, rod)};
    solid.ident = "ROD";
    catia4_add_history_solid(b, solid);
    const std::string path = s.path("rod.model");
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

} // namespace host_form_models
