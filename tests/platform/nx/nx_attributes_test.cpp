// User attributes: kept in the order set, arrays by index, the reserved titles and the index -3
// of a title holding an array refused without a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_attribute_list.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Each test puts attributes on a point of a new part and compares the outcome as the text lines of
// listing(), so one comparison covers titles, types, indexes, values and order together. The tests
// take in turn what setting and replacing leave behind, what refused calls must leave untouched,
// and what a lookup by title and type answers. The refusal test depends on its order: the listing
// is taken and the part saved before the refused calls run, and both are checked afterwards.
class NxAttributes : public Nx_Test {};

// "title/type/index=value" for each attribute, in order.
std::vector<std::string> listing(tag_t object)
{
    std::vector<std::string> out;
    for (const auto& a : nx_test::list_attributes(object))
        out.push_back(a.title + "/" + std::to_string(a.type) + "/" + std::to_string(a.index) + "=" +
                      a.value);
    return out;
}

TEST_F(NxAttributes, AttributesKeepTheOrderSetAndReplaceInPlace)
{
    const tag_t part = new_part("attributes.prt");
    const tag_t p = point(0, 0, 0);
    EXPECT_EQ(UF_ATTR_set_integer_user_attribute(p, "COUNT", UF_ATTR_NOT_ARRAY, 7, 1), 0);
    EXPECT_EQ(UF_ATTR_set_real_user_attribute(p, "SIZES", 0, 1.5, 1), 0);
    EXPECT_EQ(UF_ATTR_set_real_user_attribute(p, "SIZES", 1, 2.5, 1), 0);
    EXPECT_EQ(UF_ATTR_set_string_user_attribute(p, "KIND", UF_ATTR_NOT_ARRAY, "BOLT", 1), 0);
    EXPECT_EQ(UF_ATTR_set_null_user_attribute(p, "KW_BLANKED", UF_ATTR_NOT_ARRAY, 1), 0);
    // The second COUNT must not move to the end: the listing below still has it first, now with 8
    // in place of 7.
    EXPECT_EQ(UF_ATTR_set_integer_user_attribute(p, "COUNT", UF_ATTR_NOT_ARRAY, 8, 1), 0);
    UF_ATTR_value_t value;
    // The type says which member of the value is set, so the two must agree; the cast is needed
    // because that member is a pointer to non-const char.
    value.type = UF_ATTR_string;
    value.value.string = const_cast<char*>("NUT");
    EXPECT_EQ(UF_ATTR_assign(p, "KIND", value), 0);
    // An entry set with UF_ATTR_NOT_ARRAY lists index -3, while the two SIZES entries list 0 and
    // 1. A null attribute has no value, so its line ends at the '='.
    EXPECT_EQ(listing(p),
              (std::vector<std::string>{"COUNT/1/-3=8", "SIZES/2/0=1.500000", "SIZES/2/1=2.500000",
                                        "KIND/5/-3=NUT", "KW_BLANKED/4/-3="}));
    EXPECT_EQ(UF_ATTR_set_string_user_attribute(part, "MATERIAL", UF_ATTR_NOT_ARRAY, "steel", 1), 0)
        << "parts carry attributes too";
    EXPECT_EQ(listing(part), (std::vector<std::string>{"MATERIAL/5/-3=steel"}));
}

TEST_F(NxAttributes, RefusedAttributesChangeNothing)
{
    new_part("refused.prt");
    const tag_t p = point(0, 0, 0);
    ASSERT_EQ(UF_ATTR_set_real_user_attribute(p, "SIZES", 0, 1.5, 1), 0);
    ASSERT_EQ(UF_ATTR_set_real_user_attribute(p, "SIZES", 1, 2.5, 1), 0);
    const std::vector<std::string> before = listing(p);
    // Saving resets the modified state that the setup calls left, so the last check of this test
    // can only see a change made by the refused calls.
    ASSERT_EQ(UF_PART_save(), 0);
    UF_ATTR_value_t seven;
    seven.type = UF_ATTR_integer;
    seven.value.integer = 7;
    struct Case {
        const char* what;
        int status, expected;
    };
    // The calls run while this array is initialised, from top to bottom, so all of them are over
    // before the first status is compared. SIZES holds 0 and 1 here, which makes index 3 a gap
    // because 2 is unset. UF_ATTR_assign takes no index and is refused on an array with the same
    // status as index -3.
    const Case cases[] = {
        {"a reserved title",
         UF_ATTR_set_string_user_attribute(p, "DB_PART_NAME", UF_ATTR_NOT_ARRAY, "x", 1),
         UF_ATTR_reserved_title},
        {"a reserved title assigned", UF_ATTR_assign(p, "DB_PART_REV", seven),
         UF_ATTR_reserved_title},
        {"index -3 on an array", UF_ATTR_set_real_user_attribute(p, "SIZES", -3, 9.0, 1),
         UF_ATTR_several_values},
        {"assign on an array", UF_ATTR_assign(p, "SIZES", seven), UF_ATTR_several_values},
        {"a gap in the array", UF_ATTR_set_real_user_attribute(p, "SIZES", 3, 9.0, 1),
         NX_status_bad_index},
        {"index -1", UF_ATTR_set_real_user_attribute(p, "SIZES", -1, 9.0, 1), NX_status_bad_index},
        {"an empty title", UF_ATTR_set_integer_user_attribute(p, "", -3, 1, 1),
         NX_status_bad_value},
        {"a null title", UF_ATTR_set_integer_user_attribute(p, nullptr, -3, 1, 1),
         NX_status_null_argument},
        {"a null text", UF_ATTR_set_string_user_attribute(p, "S", -3, nullptr, 1),
         NX_status_null_argument},
        {"a title too long",
         UF_ATTR_set_integer_user_attribute(p, std::string(129, 'T').c_str(), -3, 1, 1),
         NX_status_name_too_long},
    };
    for (const Case& c : cases) EXPECT_EQ(c.status, c.expected) << c.what;
    EXPECT_EQ(listing(p), before);
    EXPECT_EQ(UF_PART_is_modified(UF_PART_ask_display_part()), 0) << "no refusal modified the part";
}

TEST_F(NxAttributes, FindAnswersTheTypeOfTheTitle)
{
    new_part("find.prt");
    const tag_t p = point(0, 0, 0);
    ASSERT_EQ(UF_ATTR_set_null_user_attribute(p, "KW_PT_ASSOC", UF_ATTR_NOT_ARRAY, 1), 0);
    // Starts at a value that no check expects, so a call that returned 0 without writing the type
    // would be noticed.
    int type = -1;
    EXPECT_EQ(UF_ATTR_find_attribute(p, UF_ATTR_null, "KW_PT_ASSOC", &type), 0);
    EXPECT_EQ(type, UF_ATTR_null);
    EXPECT_EQ(UF_ATTR_find_attribute(p, NX_ATTR_any, "KW_PT_ASSOC", &type), 0);
    EXPECT_EQ(type, UF_ATTR_null);
    // A title held with another type is no error: the status stays 0 and the type comes back as 0,
    // the same answer as for a title the object lacks.
    EXPECT_EQ(UF_ATTR_find_attribute(p, UF_ATTR_string, "KW_PT_ASSOC", &type), 0);
    EXPECT_EQ(type, 0) << "not of the type asked";
    EXPECT_EQ(UF_ATTR_find_attribute(p, UF_ATTR_null, "OTHER", &type), 0);
    EXPECT_EQ(type, 0);
    // A number that is no attribute type is refused by status, unlike a valid type that merely
    // does not match.
    EXPECT_EQ(UF_ATTR_find_attribute(p, 42, "KW_PT_ASSOC", &type), NX_status_bad_value);
}

} // namespace
