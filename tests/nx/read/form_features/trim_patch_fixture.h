// What the tests of the trim body and patch readers share: a work part of blocks and the sheets
// cut from their faces, trimmed sheets as data over them, the records of a history, a gco block
// the reads go into (slot 0 someone else's), and ps_read_mode watched over every read.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_brep.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_face_queries.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/settings.h"
#include "tests/nx/read/features/suppression_fixture.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

namespace trim_patch_test {

using reader_filter_test::has;
using reader_filter_test::occurrences;

constexpr int LAYER = 4;
constexpr int CAPACITY = 300;
constexpr int READ_MODE_SENTINEL = 7;
// What the driver presets.
constexpr int TRIM_PRESET = 4;
constexpr int PATCH_PRESET = 18;

inline char* text(const char* s)
{
    return const_cast<char*>(s);
}

inline std::vector<tag_t> items_of(uf_list_p_t list)
{
    std::vector<tag_t> items;
    int n = 0;
    if (list == nullptr || UF_MODL_ask_list_count(list, &n) != 0) return items;
    for (int i = 0; i < n; ++i) {
        tag_t t = NULL_TAG;
        if (UF_MODL_ask_list_item(list, i, &t) == 0) items.push_back(t);
    }
    UF_MODL_delete_list(&list);
    return items;
}

class Trim_Patch_Test : public suppression_test::Suppression_Test {
protected:
    void SetUp() override
    {
        Suppression_Test::SetUp();
        nx_reader_environment.debug = true;
        saved_units_ = units_factor;
        saved_scale_ = scale_factor;
        saved_mode_ = ps_read_mode;
        units_factor = 1.0;
        slots_.assign(CAPACITY, GCO_Data{});
    }
    void TearDown() override
    {
        for (int id = 0; id < CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
        units_factor = saved_units_;
        scale_factor = saved_scale_;
        ps_read_mode = saved_mode_;
        Suppression_Test::TearDown();
    }

    // A block from the corner with the three lengths: its feature; *body its body.
    static tag_t block(double x, double y, double z, const char* lx, const char* ly, const char* lz,
                       tag_t* body)
    {
        double corner[3] = {x, y, z};
        char* lengths[3] = {text(lx), text(ly), text(lz)};
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &f), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(f, body), 0);
        return f;
    }
    static std::vector<tag_t> faces_of(tag_t body)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
        return items_of(list);
    }
    // The body's face lying in the plane axis (0 x, 1 y, 2 z) = at.
    static tag_t face_at(tag_t body, int axis, double at)
    {
        for (tag_t f : faces_of(body)) {
            double box[6];
            if (UF_MODL_ask_bounding_box(f, box) == 0 && std::fabs(box[axis] - at) < 1e-6 &&
                std::fabs(box[axis + 3] - at) < 1e-6)
                return f;
        }
        ADD_FAILURE() << "no face at " << axis << " = " << at;
        return NULL_TAG;
    }
    // A sheet body of the face alone.
    static tag_t sheet_of(tag_t face)
    {
        tag_t sheet = NULL_TAG;
        EXPECT_EQ(UF_MODL_extract_face(face, NX_EXTRACT_FACE_SHEET, &sheet), 0);
        return sheet;
    }
    // An unbounded sheet of the plane z = at (mm) with its normal up.
    static tag_t plane_sheet(double at)
    {
        const double origin[3] = {0, 0, at / 1000}, normal[3] = {0, 0, 1};
        int surface = 0, body = 0, ifail = 0;
        CRPLSU(origin, normal, &surface, &ifail);
        const int noptions = 0;
        if (ifail == 0) CRBYGE(&surface, &noptions, nullptr, nullptr, &body, &ifail);
        EXPECT_EQ(ifail, 0);
        return nx_bodies_test::body_object(body);
    }
    static int norm_dir_of(tag_t face)
    {
        int type = 0, flag = 0;
        double point[3], dir[3], box[6], radius = 0, rad_data = 0;
        EXPECT_EQ(UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &flag),
                  0);
        return flag;
    }
    // A DATUM_PLANE feature over a fixed datum plane z = at; *plane the plane.
    tag_t datum_plane_feature(double at, tag_t* plane)
    {
        const double origin[3] = {0, 0, at}, normal[3] = {0, 0, 1};
        EXPECT_EQ(nx_create_datum_plane(origin, normal, 25, plane), 0);
        Nx_Feature_Spec spec;
        spec.kind = NX_FEATURE_DATUM_PLANE;
        spec.objects = plane;
        spec.object_count = 1;
        tag_t f = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &f), 0);
        return f;
    }

    int type_of(int id) const
    {
        const GCO_Data& s = slots_[static_cast<size_t>(id)];
        return s.header != nullptr ? s.header->entity_type : -1;
    }
    const GCO_Face* face_record(int id) const
    {
        return type_of(id) == GCO_FACE
                   ? static_cast<const GCO_Face*>(slots_[static_cast<size_t>(id)].entity)
                   : nullptr;
    }
    // The slots of [from, to) of the entity type.
    std::vector<int> slots_of_type(int from, int to, int type) const
    {
        std::vector<int> ids;
        for (int id = from; id < to; ++id)
            if (type_of(id) == type) ids.push_back(id);
        return ids;
    }
    int index_of(const std::vector<Feat_struc>& feats, tag_t feature) const
    {
        for (size_t k = 0; k < feats.size(); ++k)
            if (feats[k].ug_tag == feature) return static_cast<int>(k);
        return -1;
    }

    // What one read gave: its result, operation code and messages; ps_read_mode is back at
    // its value before the read, whichever way the reader left.
    struct Read {
        int result = 0;
        int operation = 0;
        std::string log;
    };
    template <typename Reader>
    Read run(Reader reader, std::vector<Feat_struc>* feats, tag_t feature, int preset, int capacity)
    {
        Read r;
        r.operation = preset;
        ps_read_mode = READ_MODE_SENTINEL;
        int ps_status = 0;
        r.log = messages([&] {
            r.result = reader(feature, LAYER, index_of(*feats, feature), feats->data(),
                              static_cast<int>(feats->size()), slots_.data(), capacity, &num_ents_,
                              &ps_status, 0, &r.operation);
        });
        EXPECT_EQ(ps_read_mode, READ_MODE_SENTINEL) << "ps_read_mode given back";
        return r;
    }

    std::vector<GCO_Data> slots_;
    int num_ents_ = 1; // slot 0 stands for the body's CSG solid
    double saved_units_ = 1.0, saved_scale_ = 1000.0;
    int saved_mode_ = 0;
};

} // namespace trim_patch_test
