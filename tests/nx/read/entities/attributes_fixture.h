// What the tests of the part and entity attribute readers share: a session with a saved part, a
// small gco block whose slots the tests fill, and the rows of a slot's attribute list as plain
// values to compare.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "tests/nx/read/base_fixture.h"

namespace attributes_test {

using namespace reader_base_test;

// One row as values: integers and reals as they are, texts as strings.
struct Row {
    int code = 0;
    char flag = 0;
    char letter = 0;
    std::string name;
    int nvalues = 0;
    std::vector<int> ints;
    std::vector<double> reals;
    std::vector<std::string> texts;
};

inline std::vector<Row> rows_of(const GCO_Data& slot)
{
    std::vector<Row> out;
    if (slot.attributes == nullptr) return out;
    for (int r = 0; r < slot.attributes->count; ++r) {
        const GCO_Attribute& a = slot.attributes->rows[r];
        Row row;
        row.code = a.code;
        row.flag = a.unknown;
        row.letter = a.value_type;
        row.name = a.name != nullptr ? a.name : "";
        row.nvalues = a.nvalues;
        for (int v = 0; v < a.nvalues; ++v) {
            if (a.value_type == 'i') row.ints.push_back(a.values[v].i);
            if (a.value_type == 'd') row.reals.push_back(a.values[v].d);
            if (a.value_type == 't') row.texts.push_back(a.values[v].t ? a.values[v].t : "");
        }
        out.push_back(row);
    }
    return out;
}

// The rows of the code.
inline std::vector<Row> rows_with(const GCO_Data& slot, int code)
{
    std::vector<Row> out;
    for (const Row& r : rows_of(slot))
        if (r.code == code) out.push_back(r);
    return out;
}

class Attributes_Test : public Reader_Base_Test {
protected:
    static constexpr int kSlots = 8;

    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        part_ = saved_part("attrs.prt");
        ASSERT_EQ(expand_gco_block(&block_, kSlots), 0);
        block_.num_ents = kSlots;
        slots_ = block_.gco_data;
    }

    void TearDown() override
    {
        gco_fail_allocations_after(-1);
        free_gco_block(&block_);
        Reader_Base_Test::TearDown();
    }

    // A header of the ZID type on the slot (layer 1, model realm, shown, usage 'n').
    void give_header(int id, int zid_type, char usage = 'n')
    {
        slots_[id].header =
            create_entity_header(GCO_HEADER_FULL, zid_type, 1, 'm', 'y', 'y', usage);
        ASSERT_NE(slots_[id].header, nullptr);
    }

    // n rows of code 7 on the slot, made in one copy.
    void fill_rows(int id, int n)
    {
        std::vector<GCO_Attribute> rows(static_cast<size_t>(n));
        for (GCO_Attribute& r : rows) {
            r.unknown = 'u';
            r.value_type = 'n';
            r.nvalues = 0;
            r.code = 7;
            r.name = "";
            r.values = nullptr;
        }
        slots_[id].attributes = create_attributes(GCO_ATTRIBUTES_COPY, n, rows.data());
        ASSERT_NE(slots_[id].attributes, nullptr);
        ASSERT_EQ(slots_[id].attributes->count, n);
    }

    tag_t point(double x)
    {
        const double p[3] = {x, 0, 0};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &tag), 0);
        return tag;
    }

    tag_t line()
    {
        UF_CURVE_line_t l;
        l.end_point[0] = 10;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }

    tag_t part_ = NULL_TAG;
    GCO_Block block_{};
    GCO_Data* slots_ = nullptr;
};

} // namespace attributes_test
