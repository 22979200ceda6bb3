// The sign of a chained dimension's value against the first of its chain.
#include "catia4/read/dimension2/access/value_sign.h"

#include "catia4/read/model/reader_state.h"
#include "tests/support/catia4/dimension2_test_support.h"

namespace {

// Sub-record 163 with the side code and the points P1 and P2.
Bytes points(double x1, double y1, double x2, double y2, int side = 0)
{
    Bytes g(200, 0);
    put_u8(g, 1, side);
    const double v[4] = {x1, y1, x2, y2};
    for (int i = 0; i < 4; ++i) put_model_double(g, 8 + 8 * static_cast<size_t>(i), v[i], WS);
    return g;
}

} // namespace

TEST_F(Dimension2Test, ChainMembersAreSignedAgainstTheFirst)
{
    // A head and three members: the first (its first link holds the head), a
    // middle one and the last (its second link holds the head).
    Catia4Builder b = planes_model();
    Ann member = plain(1);
    member.general = general(1, 0, 1, 2);
    Ann head = member;
    const std::vector<uint32_t> two = {catia4_link(122, 1), catia4_link(122, 1)};
    const uint32_t h = add_annotation(b, head, 3, two);
    Catia4Entry e = catia4_draw_entry(133, 1);
    e.links = two;
    member.geometry = points(10, 0, 0, 0);
    const uint32_t first = catia4_add_element(b, e, member.subrecords());
    member.geometry = points(0, 0, 5, 0);
    const uint32_t opposite = catia4_add_element(b, e, member.subrecords());
    member.geometry = points(0, 0, 0, 5);
    const uint32_t across = catia4_add_element(b, e, member.subrecords());
    auto link = [&](uint32_t n) { return catia4_link(122, catia4_entry_of(b, n)); };
    catia4_set_link(b, first, 1, link(h));
    catia4_set_link(b, first, 2, link(opposite));
    catia4_set_link(b, opposite, 1, link(first));
    catia4_set_link(b, opposite, 2, link(across));
    catia4_set_link(b, across, 1, link(opposite));
    catia4_set_link(b, across, 2, link(h));
    ASSERT_EQ(load_single(b), 0);
    auto pos = [](uint32_t n) { return static_cast<int>(n - 1) * 8; };
    int sign = -1;
    // Before any first member there is nothing to compare with.
    EXPECT_EQ(linked_dimension_direction_v4(pos(opposite), &sign), -3);
    EXPECT_EQ(sign, 0);
    ASSERT_EQ(linked_dimension_direction_v4(pos(h), &sign), 0);
    EXPECT_EQ(sign, 2); // the group's own element
    ASSERT_EQ(linked_dimension_direction_v4(pos(first), &sign), 0);
    EXPECT_EQ(sign, 2);
    ASSERT_EQ(linked_dimension_direction_v4(pos(opposite), &sign), 0);
    EXPECT_EQ(sign, 1);
    EXPECT_EQ(linked_dimension_direction_v4(pos(across), &sign), -3);
    EXPECT_EQ(sign, 0);
    // The chain's direction goes with its model.
    drop_model_tables_v4();
    EXPECT_EQ(linked_dimension_direction_v4(pos(opposite), &sign), -3);
}
