#include <gtest/gtest.h>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "nx/read/views/int_attribute_rows.h"

namespace {

constexpr int kCode = 30301;
constexpr int kOther = 30302;

// Slot 0: rows of the code with 7, then 9, then the pair (4, 5), and a row of another code with
// 11; slot 1: nothing; slot 2: a double row of the code holding 3.
class IntAttributeRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(add_named_int_attribute(slots_, 0, kCode, "a", 7), 0);
        ASSERT_EQ(add_named_int_attribute(slots_, 0, kCode, "a", 9), 0);
        const int32_t pair[] = {4, 5};
        ASSERT_EQ(add_named_int_array_attribute(slots_, 0, kCode, "a", 2, pair), 0);
        ASSERT_EQ(add_named_int_attribute(slots_, 0, kOther, "b", 11), 0);
        ASSERT_EQ(add_named_double_attribute(slots_, 2, kCode, "c", 3.0), 0);
    }
    void TearDown() override
    {
        for (GCO_Data& s : slots_) free_attributes(&s.attributes);
    }
    GCO_Data slots_[3] = {};
};

} // namespace

TEST_F(IntAttributeRows, AnyRowHoldingExactlyTheValueAnswers)
{
    struct Case {
        int id, code, value, expected;
    };
    const Case cases[] = {
        {0, kCode, 7, NX_INT_ATTRIBUTE_HELD},   // first row
        {0, kCode, 9, NX_INT_ATTRIBUTE_HELD},   // a later row, which the first-row test misses
        {0, kCode, 4, 0},                       // a row of two values is not a one-value row
        {0, kCode, 5, 0},                       //
        {0, kCode, 11, 0},                      // the value under another code
        {0, kOther, 11, NX_INT_ATTRIBUTE_HELD}, //
        {1, kCode, 7, 0},                       // no attributes
        {2, kCode, 3, 0},                       // not an integer row
        {-1, kCode, 7, 0},                      //
    };
    for (const Case& c : cases)
        EXPECT_EQ(nx_has_int_attribute_value(slots_, c.id, c.code, c.value), c.expected)
            << c.id << " " << c.code << " " << c.value;
    EXPECT_EQ(nx_has_int_attribute_value(nullptr, 0, kCode, 7), 0);
}
