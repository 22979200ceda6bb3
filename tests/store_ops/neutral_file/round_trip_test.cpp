// Every file the writer writes, both forms, reads back into slots equal to the ones written.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

#include "store_ops/neutral_file/neutral_bodies.h"
#include "store_ops/neutral_file/body_reader.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "tests/support/store/kvn_test_models.h"
#include "tests/store_ops/neutral_file/reader_support.h"

using namespace kvn_test;

namespace {

class ReaderRoundTrip : public Reader_Test {};

// Rows of every layout: a text with commas and blanks, doubles that sixteen digits would lose,
// the visibility mask and the positional visibility row, every letter, and one the file
// carries no values for.
GCO_Attributes* rows_of_every_layout()
{
    GCO_Attributes* list = create_attributes(
        GCO_ATTRIBUTES_VALUES, 6, 1001, 'k', "TAG", 't', 1, "a name, with commas,  and blanks ",
        80001, 'u', "MPROPS", 'd', 2, kFourThirds, DBL_MAX, 7, 'k', "CHARS", 'c', 2, 'x', 'y', 8,
        'k', "INTS", 'i', 2, -5, 70000, 9, 'u', "UNKNOWN LETTER", 'q', 0, 10, 'k', "SHORTS", 's', 1,
        -7);
    return list;
}

void add_mask_and_visibility_rows(GCO_Data& slot)
{
    GCO_Attributes* list = slot.attributes;
    GCO_Attribute* rows = static_cast<GCO_Attribute*>(
        gco_realloc(list->rows, (size_t)(list->count + 3) * sizeof(GCO_Attribute)));
    list->rows = rows;
    GCO_Attribute& mask = rows[list->count++];
    mask = GCO_Attribute{'k', 'i', 2, KVN_ATTR_MASK_CODE, "VIEW ENT VIS BITMASK", nullptr};
    mask.values = static_cast<GCO_Value_Cell*>(std::calloc(2, sizeof(GCO_Value_Cell)));
    mask.values[0].i = 12; // (12 + 8) / 8 = 2 bytes
    mask.values[1].bytes = static_cast<unsigned char*>(std::calloc(2, 1));
    mask.values[1].bytes[0] = 0xA5, mask.values[1].bytes[1] = 0x80;
    GCO_Attribute& vis = rows[list->count++];
    vis = GCO_Attribute{'k', 'i', 8, KVN_ATTR_VISIBILITY_CODE, "VISIBILITY", nullptr};
    vis.values = static_cast<GCO_Value_Cell*>(std::calloc(8, sizeof(GCO_Value_Cell)));
    vis.values[0].i = 1, vis.values[1].i = -2, vis.values[2].d = kThird, vis.values[3].i = 4;
    vis.values[4].d = -0.5, vis.values[5].i = 6, vis.values[6].i = 7, vis.values[7].i = 8;
    GCO_Attribute& floats = rows[list->count++];
    floats = GCO_Attribute{'u', 'f', 1, 11, "FLOATS", nullptr};
    floats.values = static_cast<GCO_Value_Cell*>(std::calloc(1, sizeof(GCO_Value_Cell)));
    floats.values[0].f = 0.1f;
}

// The writer's models of every kind in one block; the number of slots filled.
int every_kind(Model& m)
{
    int n = fill_drafting_and_feature_kinds(m, fill_every_kind(m));
    m.block.num_ents = n;
    // The reader takes a string of one section only (one of two sections fails the read, see
    // the string test): the writer's model string gives way to one of a single section.
    free_string(reinterpret_cast<GCO_String**>(&m.slot(2).entity));
    m.slot(2).entity = segment(0, 0, kThird, 1e-300);
    return n;
}

TEST_F(ReaderRoundTrip, EveryKindOfTheWriterComesBackEqualFromBothForms)
{
    for (int mode : {KVN_MODE_TEXT, KVN_MODE_BINARY}) {
        SCOPED_TRACE(mode == KVN_MODE_TEXT ? "text" : "binary");
        Model m(90);
        int n = every_kind(m);
        m.slot(0).attributes = rows_of_every_layout();
        add_mask_and_visibility_rows(m.slot(0));
        m.slot(1).relations = create_relations(GCO_RELATIONS_TRIPLES, 2, 1022, 'k', 5, 7, 'u', -1);
        for (int id = 0; id < n; ++id) m.slot(id).he_id = 100 + id, m.slot(id).tg_id = -id;
        m.slot(2).header->realm_id = 77;
        m.slot(3).header->layer_number = 254;
        units_factor = 25.4;
        Read_Block read;
        ASSERT_EQ(read_back(m, mode, read), n) << progress();
        EXPECT_EQ(units_factor, 25.4);
        EXPECT_EQ(read.block.num_ents, n);
        EXPECT_EQ(read.block.max_ents, 5 * n);
        for (int id = 0; id < n; ++id) {
            SCOPED_TRACE("gco id " + std::to_string(id) + " type " +
                         std::to_string(m.slot(id).header->entity_type));
            expect_same_slot(m.slot(id), read.slot(id));
        }
        for (int id = n; id < 5 * n; ++id) {
            const GCO_Data& s = read.slot(id);
            ASSERT_TRUE(s.he_id == 0 && s.tg_id == 0 && s.header == nullptr &&
                        s.entity == nullptr && s.attributes == nullptr && s.relations == nullptr);
        }
    }
}

} // namespace

namespace {

// Every step the writer lays out by hand has its reader, for every kind the file carries.
TEST_F(ReaderRoundTrip, EveryPlanOfTheWriterHasItsReader)
{
    int types = 0;
    for (int type = 0; type <= GCO_MAX_ENTITY_TYPE; ++type) {
        if (!kvn_type_has_body(type)) continue;
        SCOPED_TRACE(type);
        EXPECT_TRUE(kvn_reader_covers(kvn_plan_of_type(type)));
        ++types;
    }
    EXPECT_EQ(types, 40);
}

// Memory that runs out anywhere in a read fails the read and leaves nothing behind: every
// allocation of the model of every kind is refused in turn (the sanitizers watch the rest).
TEST_F(ReaderRoundTrip, MemoryRunningOutFailsTheReadCleanly)
{
    Model m(90);
    int n = every_kind(m);
    m.slot(0).attributes = rows_of_every_layout();
    ASSERT_EQ(put_gco(input_path().c_str(), KVN_MODE_BINARY, &m.block, n), 0);
    constexpr long kPlenty = 1L << 30;
    gco_fail_allocations_after(kPlenty);
    {
        Read_Block read;
        ASSERT_EQ(get_gco(input_path().c_str(), &read.block), n);
    }
    long used = kPlenty - gco_allocations_left;
    gco_fail_allocations_after(-1);
    ASSERT_GT(used, 100);
    int failed = 0;
    for (long k = 0; k < used; ++k) {
        Read_Block read;
        ::testing::internal::CaptureStdout(); // the store's allocation reports
        gco_fail_allocations_after(k);
        int result = get_gco(input_path().c_str(), &read.block);
        gco_fail_allocations_after(-1);
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(result == -1 || result == n) << k;
        failed += result == -1;
    }
    EXPECT_EQ(failed, used);
}

} // namespace
