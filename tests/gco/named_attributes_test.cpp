// Named attributes read by code: the part name stored on a detail.
#include <gtest/gtest.h>

#include <cstring>

#include "gco/attributes.h"
#include "gco/gco_block.h"
#include "gco/named_attributes.h"

// Hangs a hand-built attribute list on slot 1 alone and checks that get_mpartname_attribute copies
// the text of its code 21001 row, and that each refusal returns -1 with the buffer untouched.
TEST(NamedAttributes, PartNameAttribute)
{
    char part[] = "/parts/bracket.prt";
    GCO_Value_Cell cells[2];
    cells[0].t = part;
    GCO_Attribute rows[3] = {};
    rows[0].code = 21001;
    rows[0].value_type = 'i'; // wrong type: skipped
    rows[0].nvalues = 1;
    rows[0].values = &cells[1];
    rows[1].code = 21001;
    rows[1].value_type = 't';
    rows[1].nvalues = 1;
    rows[1].values = &cells[0];
    GCO_Attributes list = {2, rows};
    GCO_Data slots[2] = {};
    slots[1].attributes = &list;

    char buffer[64] = "unchanged";
    EXPECT_EQ(get_mpartname_attribute(slots, 1, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "/parts/bracket.prt");
    strcpy(buffer, "unchanged");
    EXPECT_EQ(get_mpartname_attribute(slots, 0, buffer, sizeof buffer), -1); // no list
    // The 18 characters need 19 bytes with the terminator, so 5 is refused, not filled with a cut
    // name.
    EXPECT_EQ(get_mpartname_attribute(slots, 1, buffer, 5), -1);             // does not fit
    EXPECT_STREQ(buffer, "unchanged");
    // Only the 'i' row still carries 21001 now.
    rows[1].code = 21002;
    EXPECT_EQ(get_mpartname_attribute(slots, 1, buffer, sizeof buffer), -1);
    EXPECT_STREQ(buffer, "unchanged");
}
