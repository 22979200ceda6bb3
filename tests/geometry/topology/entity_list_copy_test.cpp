// Deep copies of listed slots appended to another block.
#include "geometry/topology/entity_list_copy.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gco/store/attributes.h"
#include "gco/store/record_kinds.h"
#include "gco/store/relations.h"
#include "gco/store/memory/store_memory.h"
#include "tests/support/store/kind_catalogue.h"

using surface_test::Block;
using surface_test::Log_Capture;
using transform_test::kind_catalogue;

namespace {

// A scratch block of `capacity` slots, none used.
struct Scratch {
    GCO_Block b{};
    explicit Scratch(int capacity)
    {
        expand_gco_block(&b, capacity);
        b.max_ents = capacity; // the growth doubles a request: the rest is not the block's
    }
    ~Scratch() { free_gco_block(&b); }
};

} // namespace

TEST(CopyEntityList, EachKindOfTheTableIsCopiedTheOthersRefused)
{
    const std::set<int> taken = {GCO_POINT,    GCO_CONIC,     GCO_STRING,      GCO_PCURVE,
                                 GCO_PSURFACE, GCO_TCYLINDER, GCO_SREVOLUTION, GCO_RSURFACE,
                                 GCO_PLANE,    GCO_FSOL,      GCO_CYLINDER,    GCO_SPHERE,
                                 GCO_TORUS,    GCO_FSOL2};
    for (const auto& kind : kind_catalogue()) {
        Block src(2);
        src.put(1, kind.type, kind.make());
        src[1].tg_id = 42;
        GCO_Attributes* a = create_attributes(1900, 1, 9, 'u', "NINE", 'i', 1, 9);
        add_attribute_record(src.slots(), 1, a);
        free_attributes(&a);
        Scratch dest(4);
        const int id = 1;
        Log_Capture log;
        EXPECT_EQ(copy_entity_list(src.slots(), &id, 1, &dest.b), 0) << kind.name;
        if (!taken.count(kind.type)) {
            EXPECT_EQ(dest.b.num_ents, 0) << kind.name;
            EXPECT_EQ(dest.b.gco_data[0].header, nullptr) << kind.name;
            EXPECT_EQ(dest.b.gco_data[0].attributes, nullptr) << kind.name;
            EXPECT_EQ(log.text(), "Error in copy entity list - unsupported type " +
                                      std::to_string(kind.type) + " for this option\n");
            continue;
        }
        ASSERT_EQ(dest.b.num_ents, 1) << kind.name;
        const GCO_Data& c = dest.b.gco_data[0];
        EXPECT_EQ(c.he_id, 1);
        EXPECT_EQ(c.tg_id, 42);
        EXPECT_EQ(c.header->entity_type, kind.type);
        EXPECT_NE(c.entity, src[1].entity) << kind.name;
        EXPECT_TRUE(gco_entity_equal(kind.type, c.entity, src[1].entity)) << kind.name;
        EXPECT_TRUE(attributes_equal(c.attributes, src[1].attributes)) << kind.name;
        EXPECT_NE(c.attributes, src[1].attributes);
    }
}

TEST(CopyEntityList, AFullBlockGrowsOnceByTheCount)
{
    Block src(4);
    for (int id = 1; id < 4; ++id) src.put(id, GCO_POINT, create_point(100, 1.0 * id, 0.0, 0.0));
    Scratch dest(1);
    const int first = 1;
    EXPECT_EQ(copy_entity_list(src.slots(), &first, 1, &dest.b), 0);
    EXPECT_EQ(dest.b.max_ents, 1); // a block with room is not grown
    const int ids[3] = {1, 2, 3};
    ASSERT_EQ(copy_entity_list(src.slots(), ids, 3, &dest.b), 0);
    EXPECT_EQ(dest.b.num_ents, 4);
    EXPECT_EQ(dest.b.max_ents, 1 + 2 * 3); // one growth by 3 (a growth doubles the request)
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(static_cast<GCO_Point*>(dest.b.gco_data[k].entity)->x, 1.0 * k);
}

TEST(CopyEntityList, ARefusedSlotLeavesItsPlaceToTheNext)
{
    Block src(4);
    src.put(1, GCO_FACE, create_face(2100, 0, 0, 0, 0, 1));
    src.put(2, GCO_POINT, create_point(100, 2.0, 0.0, 0.0));
    Scratch dest(2);
    const int ids[2] = {1, 2};
    Log_Capture log;
    ASSERT_EQ(copy_entity_list(src.slots(), ids, 2, &dest.b), 0);
    EXPECT_EQ(log.text(), "Error in copy entity list - unsupported type 25 for this option\n");
    ASSERT_EQ(dest.b.num_ents, 1);
    EXPECT_EQ(dest.b.gco_data[0].header->entity_type, GCO_POINT);
    EXPECT_EQ(dest.b.gco_data[0].he_id, 2);
    EXPECT_EQ(dest.b.gco_data[1].header, nullptr);
}

TEST(CopyEntityList, ACopyThatCannotBeMadeFailsWithNothingLeft)
{
    Block src(2);
    src.put(1, GCO_POINT, create_point(100, 1.0, 0.0, 0.0));
    Scratch dest(1);
    const int id = 1;
    Log_Capture log;
    gco_fail_allocations_after(0);
    EXPECT_EQ(copy_entity_list(src.slots(), &id, 1, &dest.b), -1);
    gco_fail_allocations_after(-1);
    EXPECT_TRUE(log.has("Error - Out of Memory for gco block processing\n"));
    EXPECT_EQ(dest.b.num_ents, 0);
    EXPECT_EQ(dest.b.gco_data[0].header, nullptr);
    EXPECT_EQ(dest.b.gco_data[0].entity, nullptr);
}
