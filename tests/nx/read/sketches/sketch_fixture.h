// What the tests of the sketch readers share: a saved metric part, points, lines and arcs made
// in it, sketches placed on a matrix with those members, and a block of exactly the capacity
// asked for (a write past it is the sanitizer's to catch).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/sketches.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/sketches/sketches.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/nx/read/base_fixture.h"

namespace sketch_cycle_test {

using reader_base_test::has;
using reader_base_test::occurrences;

// The XY plane at the origin: rows x axis, y axis, origin.
constexpr double XY_PLANE[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};

class Sketch_Cycle_Test : public reader_base_test::Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        part_ = saved_part("sketch.prt");
    }

    void TearDown() override
    {
        progress_log.debug_on = 0;
        free_block();
        Reader_Base_Test::TearDown();
    }

    // The debug channel on; with trace, the KWL_DEBUG traces too.
    static void debug(bool trace)
    {
        progress_log.debug_on = 1;
        nx_reader_environment.debug = trace;
    }

    // The block freed; a sketch record read alone still waits for the header its caller gives.
    void free_block()
    {
        for (int id = 0; id < block_.num_ents; ++id) {
            GCO_Data& s = block_.gco_data[id];
            if (s.entity != nullptr && s.header == nullptr)
                s.header = create_entity_header(GCO_HEADER_FULL, GCO_SKETCH, 0, GCO_REALM_MODEL,
                                                DRAFT_YES, DRAFT_YES, DRAFT_USAGE_NORMAL);
        }
        free_gco_block(&block_);
    }

    // A block of exactly n slots, none in use.
    void make_block(int n)
    {
        free_block();
        block_.gco_data =
            static_cast<GCO_Data*>(std::calloc(static_cast<size_t>(n), sizeof(GCO_Data)));
        block_.max_ents = n;
        block_.num_ents = 0;
    }
    GCO_Data* slots() { return block_.gco_data; }
    int* count() { return &block_.num_ents; }
    int capacity() const { return block_.max_ents; }

    // A slot in use of the entity type standing for the NX tag (a he_id), with no record.
    int add_slot(int entity_type, int he_id, void* entity = nullptr)
    {
        const int id = block_.num_ents++;
        GCO_Data& s = block_.gco_data[id];
        s.header = create_entity_header(GCO_HEADER_FULL, entity_type, 1, GCO_REALM_MODEL, DRAFT_YES,
                                        DRAFT_YES, DRAFT_USAGE_NORMAL);
        s.he_id = he_id;
        s.entity = entity;
        return id;
    }

    static tag_t point(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &t), 0);
        return t;
    }
    static tag_t line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_t l;
        l.start_point[0] = x0, l.start_point[1] = y0, l.start_point[2] = 0;
        l.end_point[0] = x1, l.end_point[1] = y1, l.end_point[2] = 0;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }
    // A full circle of the radius about (cx, cy) in the XY plane.
    static tag_t circle(double cx, double cy, double radius)
    {
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_t a;
        EXPECT_EQ(UF_CSYS_create_matrix(identity, &a.matrix_tag), 0);
        a.start_angle = 0;
        a.end_angle = 2 * M_PI;
        a.arc_center[0] = cx, a.arc_center[1] = cy;
        a.radius = radius;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &t), 0);
        return t;
    }

    // A sketch of the name placed on the plane (rows x axis, y axis, origin) with the members,
    // closed again.
    static tag_t sketch(const char* name, const std::vector<tag_t>& members,
                        const double* plane = XY_PLANE)
    {
        char n[UF_OBJ_NAME_BUFSIZE];
        std::snprintf(n, sizeof n, "%s", name);
        tag_t s = NULL_TAG;
        EXPECT_EQ(UF_SKET_initialize_sketch(n, &s), 0);
        double matrix[9];
        std::copy(plane, plane + 9, matrix);
        tag_t objects[2] = {NULL_TAG, NULL_TAG};
        int references[2] = {0, 0};
        EXPECT_EQ(UF_SKET_create_sketch(n, UF_SKET_ON_MATRIX, matrix, objects, references,
                                        NX_SKET_PLANE_AS_MATRIX, &s),
                  0);
        std::vector<tag_t> m = members;
        if (!m.empty()) {
            EXPECT_EQ(UF_SKET_add_objects(s, static_cast<int>(m.size()), m.data()), 0);
        }
        EXPECT_EQ(UF_SKET_terminate_sketch(), 0);
        return s;
    }

    // The sketch's extrusion by 5 along z; its feature.
    static tag_t extrude(tag_t sketch)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        EXPECT_EQ(UF_MODL_put_list_item(list, sketch), 0);
        char* limits[2] = {const_cast<char*>("0.0"), const_cast<char*>("5")};
        char* offsets[2] = {const_cast<char*>("0.0"), const_cast<char*>("0.0")};
        char taper[] = "0.0";
        double at[3] = {0, 0, 0}, direction[3] = {0, 0, 1};
        tag_t* features = nullptr;
        int n = 0;
        EXPECT_EQ(UF_MODL_create_extrusion(list, nullptr, taper, limits, offsets, at, false, true,
                                           direction, UF_NULLSIGN, &features, &n),
                  0);
        UF_MODL_delete_list(&list);
        const tag_t made = n > 0 ? features[0] : NULL_TAG;
        UF_free(features);
        return made;
    }

    // The lines of the journal naming the call.
    static int calls_of(const std::string& journal, const std::string& call)
    {
        return occurrences(journal, call + "(");
    }

    tag_t part_ = NULL_TAG;
    GCO_Block block_{};
};

} // namespace sketch_cycle_test
