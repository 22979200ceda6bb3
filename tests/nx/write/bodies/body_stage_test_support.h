// A fresh NX stand-in session and part for each test of the body stage, the tracking and the
// surface check: the ZID cube of side 10 at the origin (tests/support/breps), bodies made from
// kernel blocks in the part's partition, and the "KWL/HE_ID" attribute put on their faces and
// edges as the converter puts it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "nx/write/bodies/surface_check.h"
#include "nx/write/session/nx_part_setup.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/nx/write/driver/driver_test_support.h"
#include "tests/support/breps/closed_breps.h"

namespace body_test {

using driver_test::has;

class Body_Test : public driver_test::Driver_Test {
protected:
    void SetUp() override
    {
        Driver_Test::SetUp();
        reset_ps_attribute_types();
        reset_surface_check_run();
        surf_check = 0;
        mprops = 0;
        progress_log.debug_on = 1;
        cube_ptr_ = std::make_unique<closed_breps::Brep_Model>();
        ASSERT_EQ(closed_breps::build_cube(10, cube_ptr_.get()), 0);
        for (int i = 0; i < cube().block.num_ents; ++i) cube().slots()[i].tg_id = GCO_ID_NONE;
    }

    void TearDown() override
    {
        Driver_Test::TearDown();
        cube_ptr_.reset();
        reset_ps_attribute_types();
        reset_surface_check_run();
        surf_check = 0;
        mprops = 0;
    }

    // The part in millimetres, or in inches with the unit factor 25.4.
    void new_part(bool inches = false)
    {
        units_factor = inches ? 25.4 : 1.0;
        ASSERT_EQ(create_new_part_ug(path(inches ? "in" : "mm").c_str(), NX_SEED_NONE,
                                     inches ? NX_UNITS_INCHES : NX_UNITS_MILLIMETRES, 0, &part_),
                  0);
    }

    GCO_Data* slots() { return cube().slots(); }
    int count() const { return cube().block.num_ents; }

    static double metres() { return units_factor / 1000.0; }

    // A body of the work part from a kernel block (model units).
    tag_t block_body(double x, double y, double z, double lx, double ly, double lz)
    {
        const double axis_x[3] = {1, 0, 0}, axis_y[3] = {0, 1, 0};
        const double corner[3] = {x * metres(), y * metres(), z * metres()};
        const double lengths[3] = {lx * metres(), ly * metres(), lz * metres()};
        int kernel = 0;
        EXPECT_EQ(kernel_make_block(corner, axis_x, axis_y, lengths, &kernel), 0);
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel), &body), 0);
        return body;
    }
    tag_t cube_body() { return block_body(0, 0, 0, 10, 10, 10); }

    static std::vector<tag_t> entities(tag_t body, bool faces)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(faces ? UF_MODL_ask_body_faces(body, &list) : UF_MODL_ask_body_edges(body, &list),
                  0);
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        std::vector<tag_t> out(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) UF_MODL_ask_list_item(list, i, &out[static_cast<size_t>(i)]);
        UF_MODL_delete_list(&list);
        return out;
    }

    static int ps_of(tag_t object)
    {
        tag_t ps = NULL_TAG;
        EXPECT_EQ(UF_PS_ask_ps_tag_of_object(object, &ps), 0);
        return static_cast<int>(ps);
    }

    // The middle of an NX face's parameter box (model units).
    static std::vector<double> face_middle(tag_t face)
    {
        const int ps = ps_of(face);
        double box[4] = {}, values[3] = {}, normal[3] = {};
        int surface = 0, sense = 0, ifail = 0;
        const int none = 0;
        ENPBEN(&ps, box, &ifail);
        IDSOFF(&ps, &surface, &sense, &ifail);
        const double u = (box[0] + box[1]) / 2, v = (box[2] + box[3]) / 2;
        ENPOPS(&surface, &u, &v, &none, &none, &none, values, normal, &ifail);
        return {values[0] / metres(), values[1] / metres(), values[2] / metres()};
    }

    // The middle of an NX edge's ends (model units).
    static std::vector<double> edge_middle(tag_t edge)
    {
        const int ps = ps_of(edge);
        int curve = 0, type = 0, sense = 0, ifail = 0;
        double t[2] = {}, ends[6] = {};
        OUGEEF(&ps, &curve, &type, t, ends, &sense, &ifail);
        EXPECT_EQ(ifail, 0);
        return {(ends[0] + ends[3]) / 2 / metres(), (ends[1] + ends[4]) / 2 / metres(),
                (ends[2] + ends[5]) / 2 / metres()};
    }

    // The ZID face whose plane holds the point, or -1.
    int zid_face_at(const std::vector<double>& p)
    {
        for (int id : cube().face_ids) {
            const auto* f = static_cast<GCO_Face*>(slots()[id].entity);
            double result[9] = {}, uv[2] = {};
            if (project_point_to_surface(p.data(), slots(), f->surfid, 1e-9, 0, 1, result, uv) ==
                    0 &&
                std::hypot(result[0] - p[0], result[1] - p[1], result[2] - p[2]) < 1e-6)
                return id;
        }
        return -1;
    }

    // The ZID edge whose line's middle is the point, or -1.
    int zid_edge_at(const std::vector<double>& p)
    {
        for (int id = 0; id < count(); ++id) {
            if (slots()[id].header == nullptr || slots()[id].header->entity_type != GCO_EDGE)
                continue;
            const auto* e = static_cast<GCO_Edge*>(slots()[id].entity);
            const double half = 0.5;
            double m[3] = {};
            if (eval_curve_pts(slots(), e->curvid, 1, &half, 1, m) == 0 &&
                std::hypot(m[0] - p[0], m[1] - p[1], m[2] - p[2]) < 1e-6)
                return id;
        }
        return -1;
    }

    int he_id_type()
    {
        define_ps_attribute_types();
        return ps_attribute_types().he_id;
    }

    // "KWL/HE_ID" with the value on the NX face or edge.
    void set_he_id(tag_t object, int he_id)
    {
        const int entity = ps_of(object), definition = he_id_type();
        const int one = 1, zero = 0;
        int attribute = 0, ifail = 0;
        CREATT(&entity, &definition, &one, &he_id, &zero, nullptr, &zero, nullptr, &zero, nullptr,
               &attribute, &ifail);
        ASSERT_EQ(ifail, 0);
    }

    // Every face and edge of the body labelled with the he_id of the ZID face or edge it lies
    // on, as the converter labels them.
    void label_body(tag_t body)
    {
        for (tag_t f : entities(body, true)) {
            const int id = zid_face_at(face_middle(f));
            ASSERT_GE(id, 0);
            set_he_id(f, slots()[id].he_id);
        }
        for (tag_t e : entities(body, false)) {
            const int id = zid_edge_at(edge_middle(e));
            ASSERT_GE(id, 0);
            set_he_id(e, slots()[id].he_id);
        }
    }

    int lowest() const { return 0; }
    int highest() const { return cube().block.num_ents - 1; }

    std::string name_of(tag_t object)
    {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if (UF_OBJ_ask_name(object, name) != 0) return "";
        return name;
    }

    // The FACE_SPLIT_LIST of the slot.
    std::vector<int> split_list(int id)
    {
        int row = -1;
        if (find_attribute(slots(), id, GCO_ATTR_FACE_SPLIT_LIST_CODE, &row) != 0) return {};
        int n = 64;
        int32_t values[64];
        if (get_int_attribute_values(slots(), id, row, &n, values) != 0) return {};
        return std::vector<int>(values, values + n);
    }

    // A new cube for each SetUp (the case tables run SetUp again).
    std::unique_ptr<closed_breps::Brep_Model> cube_ptr_;
    closed_breps::Brep_Model& cube() const { return *cube_ptr_; }
    tag_t part_ = NULL_TAG;
};

} // namespace body_test
