// What the tests of the curve PMI readers share: a saved part, a model block the reader sized
// (its capacity the block's), a dimension2 record with a first text in a chosen plane, and NX
// lines, arcs and sketches to draw.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sket.h"
#include "tests/nx/read/base_fixture.h"

namespace curve_pmi_test {

inline Mat3 identity_axes()
{
    return Mat3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}
// The plane's x along model y, its y along model -x (axes as columns).
inline Mat3 quarter_turn_axes()
{
    return Mat3{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
}

class Curve_Pmi_Test : public reader_base_test::Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        saved_part("curve_pmi.prt", part_units_);
        make_block(12);
        debug_was_ = progress_log.debug_on;
        progress_log.debug_on = 1;
        record_ = new_record(identity_axes());
    }
    void TearDown() override
    {
        progress_log.debug_on = debug_was_;
        free_dimension2(&record_);
        free_gco_block(&block_);
        Reader_Base_Test::TearDown();
    }

    // A block of n empty slots the reader sized.
    void make_block(int n)
    {
        free_gco_block(&block_);
        block_ = GCO_Block{};
        ASSERT_EQ(expand_gco_block(&block_, n), 0);
        block_.num_ents = block_.max_ents;
        nx_reader_state.initial_capacity = block_.max_ents;
    }
    GCO_Data* slots() { return block_.gco_data; }
    int capacity() const { return block_.max_ents; }

    // A record with a first text in the plane of the axes; without one when with_text is false.
    static GCO_Dimension2* new_record(const Mat3& axes, bool with_text = true)
    {
        GCO_Dimension2* d = create_dimension2(0);
        if (!with_text) return d;
        Gco_char_block2* text = create_dim2_text(0);
        text->orient = axes;
        d->ntext = 1;
        d->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
        d->text[0] = text;
        return d;
    }
    void use_record(GCO_Dimension2* d)
    {
        free_dimension2(&record_);
        record_ = d;
    }

    static tag_t line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        UF_CURVE_line_t l;
        const double p[6] = {x0, y0, z0, x1, y1, z1};
        std::copy(p, p + 3, l.start_point);
        std::copy(p + 3, p + 6, l.end_point);
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }
    static tag_t point(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &tag), 0);
        return tag;
    }
    // An arc of the matrix (rows X, Y, Z), its centre in the matrix's frame.
    static tag_t arc(const double centre[3], double radius, double a0, double a1,
                     const double matrix[9] = kIdentity)
    {
        UF_CURVE_arc_t a;
        EXPECT_EQ(UF_CSYS_create_matrix(matrix, &a.matrix_tag), 0);
        a.start_angle = a0;
        a.end_angle = a1;
        std::copy(centre, centre + 3, a.arc_center);
        a.radius = radius;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &tag), 0);
        return tag;
    }
    // A hyperbola whose range reaches past its asymptote's quarter: no exact pcurve is made of it.
    static tag_t wide_hyperbola()
    {
        UF_CURVE_conic_t c;
        EXPECT_EQ(UF_CSYS_create_matrix(kIdentity, &c.matrix_tag), 0);
        c.conic_type = UF_conic_hyperbola_subtype;
        c.start_param = -1;
        c.end_param = 2;
        c.k1 = 2;
        c.k2 = 1;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_conic(&c, &tag), 0);
        return tag;
    }
    static tag_t sketch(const char* name, const std::vector<tag_t>& members)
    {
        char n[UF_OBJ_NAME_BUFSIZE];
        std::snprintf(n, sizeof n, "%s", name);
        tag_t s = NULL_TAG;
        EXPECT_EQ(UF_SKET_initialize_sketch(n, &s), 0);
        double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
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

    // The slots that hold an entity.
    int used_slots()
    {
        int n = 0;
        for (int i = 0; i < capacity(); ++i) n += slots()[i].header != nullptr ? 1 : 0;
        return n;
    }

    static constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int part_units_ = UF_PART_METRIC;
    GCO_Block block_{};
    GCO_Dimension2* record_ = nullptr;
    int debug_was_ = 0;
};

} // namespace curve_pmi_test
