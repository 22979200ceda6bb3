// add_group_member: a gco id appended to a group detail's members once; refused for ids outside
// the block, a slot that is no group, or a member already there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/records.h"
#include "nx/read/group_members.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"
#include "tests/support/store/store_allocations.h"

namespace {

// Each test builds its own store in model_, appends through add_group_member and reads the result
// back from the stored record, so a wrong write shows even when the return value is right.
class Group_Members : public ::testing::Test {
protected:
    // Copies the ids out, so a list taken here does not follow later appends. The id must name a
    // GCO_Detail record, since d is used without a check; a null ents gives an empty list.
    std::vector<int> members(int id)
    {
        const auto* d = model_.record<GCO_Detail>(id);
        return d->ents == nullptr ? std::vector<int>{}
                                  : std::vector<int>(d->ents, d->ents + d->num_ents);
    }

    quillon_test::Model model_;
    quillon_test::Progress_Capture capture_;
};

TEST_F(Group_Members, AMemberIsAppendedOnceAndRefusedTheSecondTime)
{
    const int group = model_.add(GCO_GROUP, create_detail(GCO_GROUP_MEMBERS, 0, nullptr));
    // The tag 1234 is given so that the refusal message checked below has a known value to quote.
    const int a = model_.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 1234);
    const int b = model_.add(GCO_POINT, nullptr);
    EXPECT_EQ(add_group_member(&model_.block, group, a), 0);
    EXPECT_EQ(add_group_member(&model_.block, group, b), 0);
    EXPECT_EQ(members(group), (std::vector<int>{a, b}));
    progress_log.debug_on = 1;
    const std::string said =
        capture_.written([&] { EXPECT_EQ(add_group_member(&model_.block, group, a), -1); });
    EXPECT_EQ(members(group), (std::vector<int>{a, b}));
    // The message is matched letter for letter, spelling included, so a change to its wording has
    // to be made here as well.
    EXPECT_NE(said.find("INFO : Gco id (" + std::to_string(a) +
                        ") Tag 1234 GcoType 1 is aleady a group member"),
              std::string::npos)
        << said;
}

TEST_F(Group_Members, IdsOutsideTheBlockAndSlotsThatAreNoGroupAreRefused)
{
    const int group = model_.add(GCO_GROUP, create_detail(GCO_GROUP_MEMBERS, 0, nullptr));
    const int detail = model_.add(GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 0, nullptr));
    const int point = model_.add(GCO_POINT, nullptr);
    // Raising num_ents must come before the table below, which reads it: if bare is 3, num_ents
    // becomes 4, and 4 is the first id beyond the block.
    const int bare = model_.block.num_ents++; // a slot in use without a header
    struct Case {
        const char* what;
        int group, member;
    } cases[] = {{"group id beyond num_ents", model_.block.num_ents, point},
                 {"negative group id", -1, point},
                 {"member id beyond num_ents", group, model_.block.num_ents},
                 {"negative member id", group, -1},
                 {"a detail of type 35", detail, point},
                 {"a point", point, group},
                 {"a slot without a header", bare, point}};
    // Each row pairs one bad id with one that is acceptable in its place, so a -1 can be put down
    // to the bad one.
    for (const Case& c : cases)
        EXPECT_EQ(add_group_member(&model_.block, c.group, c.member), -1) << c.what;
    EXPECT_EQ(add_group_member(nullptr, group, point), -1);
    // A call that wrote first and refused afterwards would pass the loop; the lists still being
    // empty rules that out.
    EXPECT_EQ(members(group), std::vector<int>{});
    EXPECT_EQ(members(detail), std::vector<int>{});
}

TEST_F(Group_Members, TheAllocatedSizeRowFollowsTheMembers)
{
    const int group = model_.add(GCO_GROUP, create_detail(GCO_GROUP_MEMBERS, 0, nullptr));
    const int point = model_.add(GCO_POINT, nullptr);
    ASSERT_EQ(set_num_alloc_attribute(model_.slots(), group, 0), 0);
    ASSERT_EQ(add_group_member(&model_.block, group, point), 0);
    int allocated = 0;
    ASSERT_EQ(get_num_alloc_attribute(model_.slots(), group, &allocated), 0);
    EXPECT_EQ(allocated, 0); // a row of 0 tells nothing: left as it was

    // This group starts with one member and a row of 1, so one append has to bring both to 2. The
    // member added is itself a group, which is accepted.
    const int sized = model_.add(GCO_GROUP, create_detail(GCO_GROUP_MEMBERS, 1, &point));
    ASSERT_EQ(set_num_alloc_attribute(model_.slots(), sized, 1), 0);
    ASSERT_EQ(add_group_member(&model_.block, sized, group), 0);
    ASSERT_EQ(get_num_alloc_attribute(model_.slots(), sized, &allocated), 0);
    EXPECT_EQ(allocated, 2);
    EXPECT_EQ(members(sized), (std::vector<int>{point, group}));
}

} // namespace

namespace {

TEST(Group_Members_Memory, AMemberThatCannotBeStoredLeavesTheGroupAsItWas)
{
    quillon_test::Model model;
    const int group = model.add(GCO_GROUP, create_detail(GCO_GROUP_MEMBERS, 0, nullptr));
    const int point = model.add(GCO_POINT, nullptr);
    // With an allowance of 0 store allocations the append cannot get room for the new member.
    EXPECT_EQ(quillon_test::with_store_allocations(
                  0, [&] { return add_group_member(&model.block, group, point); }),
              -1);
    EXPECT_EQ(model.record<GCO_Detail>(group)->num_ents, 0);
    // The same append succeeds once the limit is gone. Had the failed call left the point among
    // the members, this one would be refused as a duplicate.
    EXPECT_EQ(add_group_member(&model.block, group, point), 0);
}

} // namespace
