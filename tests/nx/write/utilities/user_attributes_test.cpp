/*
 * Writes the attribute rows of one point slot onto one NX point and checks what the object then
 * carries. The fixture makes that pair: id_ is the slot the rows are added to and tag_ is the
 * object that receives them. A case adds its rows first, then sets a mode, a scripted fault or an
 * allocation limit, and calls write_user_attributes_ug last. The result is judged by the returned
 * status, by reading the object back through attributes_of and, where reporting matters, by the
 * captured messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/memory/store_memory.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/platform/nx/nx_attribute_list.h"

using writer_test::has;
using writer_test::Writer_Test;

namespace {

// One value as read back from the object. For an array element, index is its position; for a
// single value it is UF_ATTR_NOT_ARRAY.
struct Seen {
    std::string title;
    int type, index;
    std::string value;
};

// Keeps the order of the listing, and the tests rely on it when they check seen[0] and seen[1].
std::vector<Seen> attributes_of(tag_t object)
{
    std::vector<Seen> seen;
    for (const auto& a : nx_test::list_attributes(object))
        seen.push_back({a.title, a.type, a.index, a.value});
    return seen;
}

class User_Attributes_Test : public Writer_Test {
protected:
    void SetUp() override
    {
        // The base must run first: it starts the session and opens the part in which the point is
        // created.
        Writer_Test::SetUp();
        const double p[3] = {0, 0, 0};
        ASSERT_EQ(UF_CURVE_create_point(p, &tag_), 0);
        // The slot's tg_id stays GCO_ID_NONE; the writer gets the target object through its third
        // argument instead.
        id_ = add(GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
    }
    tag_t tag_ = NULL_TAG;
    int id_ = -1;
};

} // namespace

TEST_F(User_Attributes_Test, ARefusedValueLeavesNoGapInTheIndices)
{
    const int32_t values[3] = {10, 20, 30};
    ASSERT_EQ(add_named_int_array_attribute(slots(), id_, 0, "COUNTS", 3, values), 0);
    // The fault meets the second call, the one for 20. So 10 is stored at index 0, and 30 moves up
    // to index 1 instead of keeping its source position 2.
    ASSERT_EQ(nx_inject_faults("UF_ATTR_set_integer_user_attribute=ifail:947004@2"), 0);
    // One refused element does not show in the result: the write goes on to the next element and
    // returns 0.
    EXPECT_EQ(write_user_attributes_ug(&block_, id_, &tag_), 0);
    const std::vector<Seen> seen = attributes_of(tag_);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].index, 0);
    EXPECT_EQ(seen[0].value, "10");
    EXPECT_EQ(seen[1].index, 1);
    EXPECT_EQ(seen[1].value, "30");
}

TEST_F(User_Attributes_Test, SingleValuesByTypeWithIndexMinusThree)
{
    ASSERT_EQ(add_named_double_attribute(slots(), id_, 0, "MASS", 2.5), 0);
    ASSERT_EQ(add_named_text_attribute(slots(), id_, 0, "OWNER", "me"), 0);
    EXPECT_EQ(write_user_attributes_ug(&block_, id_, &tag_), 0);
    const std::vector<Seen> seen = attributes_of(tag_);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, "MASS");
    EXPECT_EQ(seen[0].type, UF_ATTR_real);
    EXPECT_EQ(seen[0].index, UF_ATTR_NOT_ARRAY);
    EXPECT_EQ(seen[1].title, "OWNER");
    EXPECT_EQ(seen[1].value, "me");
}

TEST_F(User_Attributes_Test, ParameterNameAndValueMakeOneAttribute)
{
    ASSERT_EQ(add_named_text_attribute(slots(), id_, 44448, "PARAMETER_NAME", "LENGTH"), 0);
    ASSERT_EQ(add_named_text_attribute(slots(), id_, 44449, "PARAMETER_VALUE", "12 mm"), 0);
    // This second name has no value row after it. It must give one message and no attribute, and
    // must not disturb the LENGTH pair before it.
    ASSERT_EQ(add_named_text_attribute(slots(), id_, 44448, "PARAMETER_NAME", "LONE"), 0);
    nx_write_settings.write_attrs = NX_WRITE_ATTRS_ALL;
    std::string out;
    out = messages([&] { EXPECT_EQ(write_user_attributes_ug(&block_, id_, &tag_), 0); });
    const std::vector<Seen> seen = attributes_of(tag_);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "LENGTH");
    EXPECT_EQ(seen[0].value, "12 mm");
    EXPECT_EQ(writer_test::occurrences(out, "PARAMETER_NAME attribute found without "
                                            "PARAMETER_VALUE\n"),
              1);
}

TEST_F(User_Attributes_Test, TheModeChoosesTheRows)
{
    // 'k' rows with a code are system attributes: only write_attrs_all takes them.
    ASSERT_EQ(add_text_attribute_k_u(slots(), id_, 5000, "SYSTEM", "s", ATTR_KNOWN), 0);
    ASSERT_EQ(add_text_attribute_k_u(slots(), id_, 5001, "USER", "u", ATTR_UNKNOWN), 0);
    ASSERT_EQ(add_text_attribute_k_u(slots(), id_, 0, "PLAIN", "p", ATTR_KNOWN), 0);
    const struct {
        int mode;
        std::vector<std::string> titles;
    } cases[] = {{NX_WRITE_ATTRS_NONE, {}},
                 {NX_WRITE_ATTRS_ON, {"USER", "PLAIN"}},
                 {NX_WRITE_ATTRS_ALL, {"SYSTEM", "USER", "PLAIN"}}};
    // Every mode writes to a point of its own; on a shared object the titles from an earlier mode
    // would be listed again.
    for (const auto& c : cases) {
        tag_t object = NULL_TAG;
        const double p[3] = {1, 1, 1};
        ASSERT_EQ(UF_CURVE_create_point(p, &object), 0);
        nx_write_settings.write_attrs = c.mode;
        EXPECT_EQ(write_user_attributes_ug(&block_, id_, &object), 0);
        std::vector<std::string> titles;
        for (const Seen& s : attributes_of(object)) titles.push_back(s.title);
        // Comparing whole vectors checks the order as well: titles come out in the order the rows
        // were added.
        EXPECT_EQ(titles, c.titles) << c.mode;
    }
}

TEST_F(User_Attributes_Test, AFailedCallIsReportedAndItsStatusReturned)
{
    ASSERT_EQ(add_named_text_attribute(slots(), id_, 0, "OWNER", "me"), 0);
    ASSERT_EQ(nx_inject_faults("UF_ATTR_set_string_user_attribute=ifail:947004@1"), 0);
    std::string out;
    // The sole row is the one refused, so the NX status itself comes back, unlike the array case
    // where a later element succeeds.
    out = messages([&] { EXPECT_EQ(write_user_attributes_ug(&block_, id_, &tag_), 947004); });
    EXPECT_TRUE(has(out, "ERROR : UF_ATTR_set_string_user_attribute for string  - ")) << out;
}

TEST_F(User_Attributes_Test, NullAttributesCarryNoValue)
{
    GCO_Attributes* list = create_attributes(1900, 1, 0, 'u', "MARK", 'n', 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(add_attribute_record(slots(), id_, list), 0);
    free_attributes(&list);
    // The <ATTR> lines checked below are debug output, so the variable has to be set before the
    // write.
    set_env("KWL_DEBUG", "1");
    const std::string out =
        messages([&] { EXPECT_EQ(write_user_attributes_ug(&block_, id_, &tag_), 0); });
    const std::vector<Seen> seen = attributes_of(tag_);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "MARK");
    EXPECT_EQ(seen[0].type, UF_ATTR_null);
    EXPECT_TRUE(has(out, "<ATTR> - <NULL>\n<ATTR> - null attr successfully assigned\n")) << out;
}

TEST_F(User_Attributes_Test, NoMemoryForValuesEndsTheWriteAndKeepsWhatWasWritten)
{
    ASSERT_EQ(add_named_text_attribute(slots(), id_, 0, "OWNER", "me"), 0);
    const int32_t values[2] = {1, 2};
    ASSERT_EQ(add_named_int_array_attribute(slots(), id_, 0, "COUNTS", 2, values), 0);
    // The text row's list and copy succeed; the integers' buffer is refused.
    gco_fail_allocations_after(2);
    const int result = write_user_attributes_ug(&block_, id_, &tag_);
    // Lifted before the checks, so that reading the object back and the teardown do not run under
    // the limit.
    gco_fail_allocations_after(-1);
    // Running out of memory gives -1, not an NX status. OWNER was already on the object by then
    // and is not taken back.
    EXPECT_EQ(result, -1);
    const std::vector<Seen> seen = attributes_of(tag_);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "OWNER");
}
