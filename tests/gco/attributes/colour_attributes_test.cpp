// The COLOUR attribute: adding, setting, the known-or-unknown forms and reading it back.
#include <gtest/gtest.h>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"

namespace {

// One slot whose list is freed with it.
struct Colour_Slot {
    GCO_Data data{-1, -1, nullptr, nullptr, nullptr, nullptr};
    ~Colour_Slot()
    {
        if (data.attributes != nullptr) free_attributes(&data.attributes);
    }
    GCO_Data* slots() { return &data; }
    const GCO_Attribute& row(int i) const { return data.attributes->rows[i]; }
    int rows() const { return data.attributes != nullptr ? data.attributes->count : 0; }
    // A COLOUR row of one integer value, as another writer may have left it.
    void add_single_value_row()
    {
        GCO_Attributes* one = create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_COLOUR_CODE,
                                                ATTR_KNOWN, "COLOUR", 'i', 1, 7);
        add_attribute_record(slots(), 0, one);
        free_attributes(&one);
    }
};

} // namespace

TEST(ColourAttributes, AddStoresThePairOnceWithTheUnknownFlag)
{
    Colour_Slot s;
    EXPECT_EQ(add_colour_attribute(s.slots(), 0, 100, 0xFF00FF), 0);
    ASSERT_EQ(s.rows(), 1);
    EXPECT_EQ(s.row(0).code, 1002);
    EXPECT_STREQ(s.row(0).name, "COLOUR");
    EXPECT_EQ(s.row(0).unknown, 'u');
    EXPECT_EQ(s.row(0).value_type, 'i');
    EXPECT_EQ(s.row(0).nvalues, 2);
    EXPECT_EQ(add_colour_attribute(s.slots(), 0, 100, 0x00FF00), -2);
    int first = 0, colour = 0;
    EXPECT_EQ(get_colour_attribute(s.slots(), 0, &first, &colour), 0);
    EXPECT_EQ(first, 100);
    EXPECT_EQ(colour, 0xFF00FF); // the first colour stays
    EXPECT_EQ(add_colour_attribute(nullptr, 0, 100, 1), -1);
    EXPECT_EQ(add_colour_attribute(s.slots(), -1, 100, 1), -1);
}

TEST(ColourAttributes, SetReplacesThePairOrAddsARowBesideARowThatHoldsNone)
{
    Colour_Slot s;
    EXPECT_EQ(set_colour_attribute(s.slots(), 0, 100, 0x102030), 0); // none: added
    EXPECT_EQ(set_colour_attribute(s.slots(), 0, 100, 0x405060), 0);
    ASSERT_EQ(s.rows(), 1);
    EXPECT_EQ(s.row(0).values[1].i, 0x405060);

    Colour_Slot single;
    single.add_single_value_row();
    EXPECT_EQ(set_colour_attribute(single.slots(), 0, 100, 0x405060), 0);
    ASSERT_EQ(single.rows(), 2); // the one-value row cannot hold the pair
    EXPECT_EQ(single.row(0).nvalues, 1);
    EXPECT_EQ(single.row(1).values[1].i, 0x405060);
    // The first row of type 'i' decides the read: it holds too few values.
    int first = 0, colour = 0;
    EXPECT_EQ(get_colour_attribute(single.slots(), 0, &first, &colour), -1);
}

TEST(ColourAttributes, KnownOrUnknownFormsTakeOnlyTheirTwoFlags)
{
    Colour_Slot s;
    EXPECT_EQ(add_colour_attribute_k_u(s.slots(), 0, 100, 5, 'x'), 0);
    ASSERT_EQ(s.rows(), 1);
    EXPECT_EQ(s.row(0).unknown, 'k'); // any flag but 'u' is known
    EXPECT_EQ(add_colour_attribute_k_u(s.slots(), 0, 100, 9, 'u'), -2);
    EXPECT_EQ(s.row(0).unknown, 'u'); // only the flag changed
    EXPECT_EQ(s.row(0).values[1].i, 5);

    Colour_Slot two;
    EXPECT_EQ(set_colour_attribute_k_u(two.slots(), 0, 100, 1, 'k'), 0); // added
    two.add_single_value_row();
    EXPECT_EQ(add_colour_attribute(two.slots(), 0, 100, 3), -2);
    EXPECT_EQ(set_colour_attribute_k_u(two.slots(), 0, 100, 2, 'u'), 0);
    ASSERT_EQ(two.rows(), 2);
    EXPECT_EQ(two.row(0).unknown, 'u');
    EXPECT_EQ(two.row(0).values[1].i, 2);
    EXPECT_EQ(two.row(1).unknown, 'k'); // a one-value row is not a colour pair
}

TEST(ColourAttributes, GetAnswersMinusOneWithoutAPair)
{
    Colour_Slot s;
    int first = -5, colour = -5;
    EXPECT_EQ(get_colour_attribute(s.slots(), 0, &first, &colour), -1); // no list
    EXPECT_EQ(get_colour_attribute(s.slots(), -1, &first, &colour), -1);
    GCO_Attributes* other =
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, 1001, ATTR_KNOWN, "TAG", 't', 1, "A");
    add_attribute_record(s.slots(), 0, other);
    free_attributes(&other);
    EXPECT_EQ(get_colour_attribute(s.slots(), 0, &first, &colour), -1); // no COLOUR row
    EXPECT_EQ(first, -5);
}

TEST(ColourAttributes, ReplaceChangesTheFirstPairOnlyAndAddsWithMinusOneWhenThereIsNone)
{
    Colour_Slot s;
    EXPECT_EQ(replace_colour_attribute_k_u(s.slots(), 0, 100, 0x010203, 'k'), -1); // added
    ASSERT_EQ(s.rows(), 1);
    EXPECT_EQ(s.row(0).unknown, 'k');
    EXPECT_EQ(s.row(0).values[1].i, 0x010203);
    s.add_single_value_row();
    // A second pair, as another writer may have left it beside the first.
    GCO_Attributes* pair = create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_COLOUR_CODE,
                                             ATTR_KNOWN, "COLOUR", 'i', 2, 100, 0x777777);
    add_attribute_record(s.slots(), 0, pair);
    free_attributes(&pair);
    ASSERT_EQ(s.rows(), 3);
    EXPECT_EQ(replace_colour_attribute_k_u(s.slots(), 0, 100, 0xABCDEF, 'u'), 0);
    EXPECT_EQ(s.row(0).values[1].i, 0xABCDEF);
    EXPECT_EQ(s.row(0).unknown, 'u');
    EXPECT_EQ(s.row(1).nvalues, 1);            // the one-value row is no pair
    EXPECT_EQ(s.row(2).values[1].i, 0x777777); // the second pair is left
    EXPECT_EQ(replace_colour_attribute_k_u(nullptr, 0, 100, 1, 'k'), -1);
    EXPECT_EQ(replace_colour_attribute_k_u(s.slots(), -1, 100, 1, 'k'), -1);
}
