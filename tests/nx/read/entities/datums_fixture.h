// What the tests of the trace-line, datum and surface readers share: the reader's base fixture
// (session, settings and state fresh, messages captured) with a part to make objects in, a gco
// block of empty slots, the debug channel on, and the rows and records of a slot.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "nx/read/entities/datums.h"
#include "runtime/messages.h"
#include "tests/nx/read/base_fixture.h"

namespace datums_test {

using reader_base_test::has;
using reader_base_test::occurrences;

// Part and output units, and the factor lengths take between them.
struct Units_Case {
    const char* name;
    double part_units_factor;
    double units_factor;
    double factor;
};
inline const Units_Case kUnitsCases[] = {
    {"metric_into_mm", 1.0, 1.0, 1.0}, {"metric_into_inch", 1.0, 25.4, 1.0 / 25.4},
    {"inch_into_mm", 25.4, 1.0, 25.4}, {"inch_into_inch", 25.4, 25.4, 1.0},
    {"not_set", 0.0, 25.4, 1.0},
};

class Datums_Test : public reader_base_test::Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        part_ = saved_part("datums.prt");
        progress_log.debug_on = 1;
        ASSERT_EQ(expand_gco_block(&block_, kSlots / 2), 0);
        slots_ = block_.gco_data;
    }
    void TearDown() override
    {
        block_.num_ents = block_.max_ents; // every slot a test filled is freed
        free_gco_block(&block_);
        Reader_Base_Test::TearDown();
    }

    // The first row of the code on the slot, or null.
    const GCO_Attribute* row(int id, int code) const
    {
        const GCO_Attributes* list = slots_[id].attributes;
        if (list == nullptr) return nullptr;
        for (int r = 0; r < list->count; ++r)
            if (list->rows[r].code == code) return &list->rows[r];
        return nullptr;
    }
    // The text of the first row of the code, "<none>" without one.
    std::string text(int id, int code) const
    {
        const GCO_Attribute* a = row(id, code);
        if (a == nullptr || a->value_type != 't' || a->nvalues < 1) return "<none>";
        return a->values[0].t != nullptr ? a->values[0].t : "";
    }
    // The second value of the slot's COLOUR row (the RGB), -1 without one; its flag in *flag.
    int colour(int id, char* flag = nullptr) const
    {
        const GCO_Attribute* a = row(id, 1002);
        if (a == nullptr || a->value_type != 'i' || a->nvalues < 2) return -1;
        if (flag != nullptr) *flag = a->unknown;
        return a->values[1].i;
    }
    int type_of(int id) const
    {
        return slots_[id].header != nullptr ? slots_[id].header->entity_type : -1;
    }
    // The slot's string as its one segment's two points.
    void segment(int id, double a[3], double b[3]) const
    {
        const auto* s = static_cast<const GCO_String*>(slots_[id].entity);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->nsections, 1);
        ASSERT_EQ(s->sections[0].npts, 2);
        for (int i = 0; i < 3; ++i) {
            a[i] = s->sections[0].points[i];
            b[i] = s->sections[0].points[3 + i];
        }
    }

    tag_t point(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &tag), 0);
        return tag;
    }

    void set_units(const Units_Case& u)
    {
        part_units_factor = u.part_units_factor;
        units_factor = u.units_factor;
    }

    static constexpr int kSlots = 40;
    tag_t part_ = NULL_TAG;
    GCO_Block block_{};
    GCO_Data* slots_ = nullptr;
};

} // namespace datums_test
