// What the tests of feature faces and reference edges share: a stand-in part holding a block
// feature 100 x 50 x 20 (mm) with its faces and edges, a gco block the reads go into with a
// slot of someone else's first, and what the slots read hold.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/surface_records.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "nx/read/reader_environment.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace reference_test {

using reader_filter_test::has;
using reader_filter_test::occurrences;

constexpr int ROOM = 400;

class Reference_Test : public reader_filter_test::Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        nx_reader_environment.debug = true;
        saved_units_ = units_factor;
        saved_scale_ = scale_factor;
        units_factor = 1.0;
        m_.add(GCO_DETAIL, create_detail(GCO_MODE_DEFAULT)); // someone else's slot 0
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {const_cast<char*>("100"), const_cast<char*>("50"),
                            const_cast<char*>("20")};
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block_), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(block_, &body_), 0);
        faces_ = items(UF_MODL_ask_body_faces);
        edges_ = items(UF_MODL_ask_body_edges);
        ASSERT_EQ(faces_.size(), 6u);
        ASSERT_EQ(edges_.size(), 12u);
    }
    void TearDown() override
    {
        units_factor = saved_units_;
        scale_factor = saved_scale_;
        Reader_Filter_Test::TearDown();
    }

    std::vector<tag_t> items(int (*ask)(tag_t, uf_list_p_t*))
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(ask(body_, &list), 0);
        std::vector<tag_t> out;
        int count = 0;
        UF_MODL_ask_list_count(list, &count);
        for (int i = 0; i < count; ++i) {
            tag_t t = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &t);
            out.push_back(t);
        }
        UF_MODL_delete_list(&list);
        return out;
    }

    static tag_t ps_tag(tag_t object)
    {
        tag_t ps = NULL_TAG;
        EXPECT_EQ(UF_PS_ask_ps_tag_of_object(object, &ps), 0);
        return ps;
    }

    // The face of the block whose box lies in the plane of the axis (0 x, 1 y, 2 z) at value.
    tag_t face_at(int axis, double value)
    {
        for (tag_t f : faces_) {
            double box[6];
            if (UF_MODL_ask_bounding_box(f, box) != 0) continue;
            if (std::fabs(box[axis] - value) < 1e-6 && std::fabs(box[axis + 3] - value) < 1e-6)
                return f;
        }
        ADD_FAILURE() << "no face at " << axis << " = " << value;
        return NULL_TAG;
    }

    // A subtraction that cuts the whole top of the block away: the top face is consumed (not
    // alive, no successor of its own). The cut feature.
    tag_t cut_top_away()
    {
        double corner[3] = {-10, -10, 10};
        char* lengths[3] = {const_cast<char*>("120"), const_cast<char*>("70"),
                            const_cast<char*>("20")};
        tag_t cut = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NEGATIVE, corner, lengths, &cut), 0);
        return cut;
    }

    int type_of(int id) { return m_.slot(id).header->entity_type; }
    int next() const { return m_.block.num_ents; }
    int capacity() const { return m_.block.max_ents; }

    // Slots [from, to) counted by entity type.
    std::map<int, int> kinds(int from, int to)
    {
        std::map<int, int> n;
        for (int id = from; id < to; ++id)
            if (m_.slot(id).header != nullptr) ++n[type_of(id)];
        return n;
    }
    // Every slot of [from, to) has a header of usage 'g'.
    void expect_generator_usage(int from, int to)
    {
        for (int id = from; id < to; ++id) {
            ASSERT_NE(m_.slot(id).header, nullptr) << id;
            EXPECT_EQ(m_.slot(id).header->usage, 'g') << id;
        }
    }

    quillon_test::Model m_{ROOM};
    tag_t block_ = NULL_TAG, body_ = NULL_TAG;
    std::vector<tag_t> faces_, edges_;
    double saved_units_ = 1.0, saved_scale_ = 1000.0;
};

} // namespace reference_test
