// Set walking: the sets of a workspace and the members of a set.
#include "catia4/read/drafting/sets.h"
#include "tests/support/catia4/catia4_read_test_support.h"

// Walks the sets of a workspace and the members of a set one step at a time. Both walkers take the
// previous id, with 0 to begin, and hand back the next one until the end flag is set. An empty
// workspace and an empty set end at the first step with status 0, so emptiness is no error.
TEST_F(Catia4ReadTest, SetsAndTheirMembersInRingOrder)
{
    Catia4Builder none = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(none, typed(1), {{2, Bytes(24, 0)}});
    // The chain of the workspace's link 11 comes straight back to it.
    put_be32(none.index, (static_cast<size_t>(none.header.workspace) - 1) * 8 + 44,
             none.header.workspace);
    ASSERT_EQ(load_single(none), 0);
    int next = -1, end = 0, status = -1;
    next_set_v4(1, 0, &next, &end, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(end, 1); // a workspace without sets
    // Drops the first model, so that the second load starts with a fresh reader.
    reset_catia4_reader_v4();

    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    uint32_t first_id = 0, second_id = 0;
    Catia4Ring first = catia4_add_set(b, "FIRST", &first_id);
    const uint32_t a = catia4_add_element_to(b, first, typed(1), {{2, Bytes(24, 0)}});
    const uint32_t c = catia4_add_element_to(b, first, typed(1), {{2, Bytes(24, 0)}});
    catia4_add_set(b, "SECOND", &second_id);
    ASSERT_EQ(load_single(b), 0);
    std::vector<int> sets;
    int previous = 0;
    // Bounded, so that a ring that never reported its end would fail the comparison below instead
    // of looping for ever.
    for (int k = 0; k < 5; ++k) {
        next_set_v4(1, previous, &next, &end, &status);
        ASSERT_EQ(status, 0);
        if (end) break;
        sets.push_back(next);
        previous = next;
    }
    // Sets come back with the latest first, while the members of a set below keep the order in
    // which they were added.
    EXPECT_EQ(sets, (std::vector<int>{static_cast<int>(second_id), static_cast<int>(first_id)}));
    std::vector<int> members;
    int member = 0;
    for (int k = 0; k < 5; ++k) {
        next_set_member_v4(static_cast<int>(first_id), member, &next, &end, &status);
        ASSERT_EQ(status, 0);
        if (end) break;
        members.push_back(next);
        member = next;
    }
    EXPECT_EQ(members, (std::vector<int>{static_cast<int>(a), static_cast<int>(c)}));
    next_set_member_v4(static_cast<int>(second_id), 0, &next, &end, &status);
    EXPECT_EQ(end, 1); // an empty set
}
