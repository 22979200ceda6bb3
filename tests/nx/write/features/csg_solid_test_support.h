// A stand-in session with one open part and a model of CSG solids whose operands are planes
// (sheets the writer makes without the primitive writer), with a cube B-rep as a back-up solid,
// and the writer's settings at their defaults around each test. The B-rep converter is missing,
// so a back-up write fails fast but still leaves its summary record.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/csg_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "nx/write/features/csg_features.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf_modl.h"
#include "runtime/solid_summary.h"
#include "tests/nx/write/bodies/converter_test_support.h"
#include "tests/support/breps/closed_breps.h"

namespace csg_test {

using driver_test::has;
using driver_test::occurrences;

struct Written {
    int status = 0;
    std::vector<tag_t> bodies;
    std::string log;
};

class Csg_Test : public converter_test::Converter_Test {
protected:
    void SetUp() override
    {
        Converter_Test::SetUp();
        ASSERT_EQ(closed_breps::build_cube(10.0, &model_), 0);
        ASSERT_EQ(UF_PART_new(path("csg.prt").c_str(), UF_PART_METRIC, &part_), 0);
        progress_log.debug_on = 1;
        solid_outcomes = Solid_Outcomes{};
        mprops = 0;
        csgfix = 0;
    }
    void TearDown() override
    {
        solid_outcomes = Solid_Outcomes{};
        mprops = 0;
        csgfix = 0;
        if (nx_started()) nx_clear_faults();
        Converter_Test::TearDown();
    }

    // A new slot of the model (he_id 1000 + its gco id, so that the two are told apart).
    int add_slot(int type, void* record, char usage = GCO_USAGE_NORMAL)
    {
        GCO_Block& b = model_.block;
        if (b.num_ents >= b.max_ents) {
            EXPECT_EQ(expand_gco_block(&b, 16), 0);
        }
        const int id = b.num_ents++;
        GCO_Data& s = b.gco_data[id];
        s.header = create_entity_header(GCO_HEADER_FULL, type, 1, GCO_REALM_MODEL, 'y', 'y', usage);
        s.entity = record;
        s.he_id = 1000 + id;
        s.tg_id = GCO_ID_NONE;
        return id;
    }

    // The plane z = height.
    int add_plane(double height)
    {
        const double o[3] = {0, 0, height}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        return add_slot(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, height, o, u, v));
    }
    // A plane whose two directions coincide: NX refuses it.
    int add_bad_plane()
    {
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0};
        return add_slot(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, o, u, u));
    }

    // The cube's B-rep kept as a back-up: usage 'g', as the reader leaves it.
    int backup() const { return model_.solid_id; }
    void mark_backup() { model_.block.gco_data[model_.solid_id].header->usage = 'g'; }

    int add_csol(const std::vector<Csg_Operation>& ops, const std::vector<int32_t>& breps = {},
                 const char* name = nullptr)
    {
        const std::vector<int32_t> values(ops.size() + 1, 0);
        if (!breps.empty()) mark_backup();
        GCO_Csol* c = create_csol(
            GCO_CSOL_FULL, static_cast<int>(ops.size()), ops.empty() ? nullptr : ops.data(),
            values.data(), static_cast<int>(breps.size()), breps.empty() ? nullptr : breps.data());
        const int id = add_slot(GCO_CSOL, c);
        if (name != nullptr) {
            EXPECT_EQ(add_tag_attribute(model_.block.gco_data, id, name), 0);
        }
        return id;
    }

    Written write(int id)
    {
        Written w;
        int n = 0;
        tag_t* tags = nullptr;
        w.log = messages([&] {
            w.status =
                wr_csg_solid_ug("csg", model_.block.gco_data, model_.block.num_ents, id, &n, &tags);
        });
        if (tags != nullptr) w.bodies.assign(tags, tags + n);
        EXPECT_TRUE(n == 0 || tags != nullptr);
        std::free(tags);
        return w;
    }

    GCO_Data* model_slots() { return model_.block.gco_data; }

    static std::string name_of(tag_t object)
    {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(object, name);
        return name;
    }
    static int colour_of(tag_t object)
    {
        UF_OBJ_disp_props_t props;
        EXPECT_EQ(UF_OBJ_ask_display_properties(object, &props), 0);
        return props.color;
    }
    static bool alive(tag_t object) { return UF_OBJ_ask_status(object) == UF_OBJ_ALIVE; }
    // The gco ids whose B-rep writes the solid writer started, in order.
    static std::vector<int> brep_writes()
    {
        std::vector<int> ids;
        for (const Bsolid_Outcome& b : solid_outcomes.bsolids) ids.push_back(b.gco_id);
        return ids;
    }

    closed_breps::Brep_Model model_;
    tag_t part_ = NULL_TAG;
};

} // namespace csg_test
