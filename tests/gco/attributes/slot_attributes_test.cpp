// The slot attribute shortcuts: TAG replacement, integer values copied out, packed colours.
#include "gco/attributes/slot_attributes.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "tests/support/store/kvn_test_support.h"

using kvn_test::Model;

// Three starting states are covered: no list at all, matching rows on either side of an unrelated
// one, and a matching row without a value.
TEST(SlotAttributes, TagTextReplaced)
{
    Model m(1);
    GCO_Data* s = m.slots();
    // Without a list: added.
    EXPECT_EQ(set_tag_attribute(s, 0, "first"), 0);
    EXPECT_STREQ(s[0].attributes->rows[0].values[0].t, "first");
    // Two TAG rows of type 't': both replaced, by a longer text.
    GCO_Attributes* second = create_attributes(GCO_ATTRIBUTES_VALUES, 2, 5, 'u', "OTHER", 't', 1,
                                               "x", 1001, 'k', "TAG", 't', 1, "b");
    // The source list is freed straight after the add, yet its texts are read below, so the add
    // has to store copies of its rows.
    add_attribute_record(s, 0, second);
    free_attributes(&second);
    EXPECT_EQ(set_tag_attribute(s, 0, "a much longer name"), 0);
    EXPECT_STREQ(s[0].attributes->rows[0].values[0].t, "a much longer name");
    // This row is also of type 't' but has code 5: the code decides, not the type alone.
    EXPECT_STREQ(s[0].attributes->rows[1].values[0].t, "x");
    EXPECT_STREQ(s[0].attributes->rows[2].values[0].t, "a much longer name");
    // A TAG row of no value gets one.
    Model empty(1);
    empty.slot(0).attributes =
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, 1001, 'k', "TAG", 't', 0);
    EXPECT_EQ(set_tag_attribute(empty.slots(), 0, "n"), 0);
    EXPECT_EQ(empty.slot(0).attributes->rows[0].nvalues, 1);
    EXPECT_STREQ(empty.slot(0).attributes->rows[0].values[0].t, "n");
}

// The 'i' row comes first and the text row behind it also keeps its value, so a refusal leaves no
// row half updated.
TEST(SlotAttributes, TagOfAnotherTypeRefusesTheText)
{
    Model m(1);
    GCO_Data* s = m.slots();
    s[0].attributes = create_attributes(GCO_ATTRIBUTES_VALUES, 2, 1001, 'k', "TAG", 'i', 1, 7, 1001,
                                        'k', "TAG", 't', 1, "kept");
    EXPECT_EQ(set_tag_attribute(s, 0, "new"), GCO_TAG_NOT_TEXT);
    EXPECT_EQ(s[0].attributes->rows[0].values[0].i, 7);
    EXPECT_STREQ(s[0].attributes->rows[1].values[0].t, "kept");
    EXPECT_EQ(set_tag_attribute(nullptr, 0, "new"), -1);
    // Memory running out leaves the row as it was.
    Model t(1);
    set_tag_attribute(t.slots(), 0, "old");
    // A budget of 0 refuses the first store allocation. The old text must still be readable
    // afterwards, so it cannot be released before its replacement exists.
    gco_fail_allocations_after(0);
    EXPECT_EQ(set_tag_attribute(t.slots(), 0, "newer"), -1);
    // -1 lifts the limit, which would otherwise outlast this call.
    gco_fail_allocations_after(-1);
    EXPECT_STREQ(t.slot(0).attributes->rows[0].values[0].t, "old");
}

TEST(SlotAttributes, IntegerValuesCopiedOut)
{
    Model m(1);
    GCO_Data* s = m.slots();
    // A marker address, compared but never dereferenced: it shows that the output pointer is not
    // written when the slot has no list.
    int32_t* values = reinterpret_cast<int32_t*>(0x1);
    EXPECT_EQ(get_int_attribute_array(s, 0, 1002, &values), 0); // no list
    EXPECT_EQ(values, reinterpret_cast<int32_t*>(0x1));
    const int32_t three[3] = {4, -5, 6};
    s[0].attributes =
        create_attributes(GCO_ATTRIBUTES_ARRAYS, 3, 1002, 'k', "COLOUR", 'd', 1, nullptr, 1002, 'k',
                          "COLOUR", 'i', 3, three, 9, 'k', "E", 'i', 0, nullptr);
    // The first row of the code and type 'i'.
    EXPECT_EQ(get_int_attribute_array(s, 0, 1002, &values), 3);
    EXPECT_EQ(values[0], 4);
    EXPECT_EQ(values[1], -5);
    EXPECT_EQ(values[2], 6);
    // The caller owns the returned array. Clearing the pointer lets the next check tell a fresh
    // allocation from a leftover.
    std::free(values);
    values = nullptr;
    // No values: 0 and an allocation of its own.
    EXPECT_EQ(get_int_attribute_array(s, 0, 9, &values), 0);
    EXPECT_NE(values, nullptr);
    std::free(values);
    values = nullptr;
    // An absent code also returns 0, like the empty row above; only the untouched pointer tells
    // them apart.
    EXPECT_EQ(get_int_attribute_array(s, 0, 77, &values), 0);
    EXPECT_EQ(values, nullptr);
}

TEST(SlotAttributes, PackedColours)
{
    // Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7. 0x01000000 sets only bit 24, so
    // every channel is 0; -1 sets all bits, and each channel is still cut to 255.
    struct Case {
        int32_t packed;
        int32_t r, g, b;
    } cases[] = {{0x123456, 0x12, 0x34, 0x56},
                 {0x01000000, 0, 0, 0},
                 {0xFFFFFF, 255, 255, 255},
                 {-1, 255, 255, 255}};
    for (const Case& c : cases) {
        int32_t rgb[3];
        unpack_rgb(c.packed, rgb);
        EXPECT_EQ(rgb[0], c.r);
        EXPECT_EQ(rgb[1], c.g);
        EXPECT_EQ(rgb[2], c.b);
    }
}
