// UF_GROUP_ungroup_all: the group and every group nested among its members are deleted, the
// other members stay; what is no group is refused; the dissolving is kept by save and reopen.
#include <string>
#include <vector>

#include "platform/nx/nx_uf_drawing_parts.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Builds nested groups of points, dissolves the outermost and asks the status of each object
// afterwards. group_of makes a group from tags and groups_in lists the groups a part still has, so
// a test can check both the deleted tags and what remains. Refusals and an injected failure are
// checked against a group that must stay alive.
class Nx_Ungroup : public Nx_Test {
protected:
    static tag_t group_of(std::vector<tag_t> members)
    {
        tag_t g = NULL_TAG;
        EXPECT_EQ(UF_GROUP_create_group(members.data(), static_cast<int>(members.size()), &g), 0);
        return g;
    }

    // The cycle call takes the previous tag and replaces it with the next one; NULL_TAG both
    // starts the walk and ends it.
    static std::vector<tag_t> groups_in(tag_t part)
    {
        std::vector<tag_t> out;
        for (tag_t t = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(part, UF_group_type, &t) == 0 && t != NULL_TAG;)
            out.push_back(t);
        return out;
    }
};

TEST_F(Nx_Ungroup, NestedGroupsGoWithTheGroupAndTheOtherMembersStay)
{
    const tag_t part = new_part("master.prt");
    const tag_t a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 0, 0);
    const tag_t inner = group_of({b});
    const tag_t innermost = group_of({c});
    // Nests a second level, outer holding inner holding innermost, so that dissolving only direct
    // members would leave a group behind.
    ASSERT_EQ(UF_GROUP_add_member_to_group(innermost, inner), 0);
    const tag_t outer = group_of({a, inner});
    const tag_t apart = group_of({a}); // holds a member of the dissolved group: stays

    ASSERT_EQ(UF_GROUP_ungroup_all(outer), 0);
    EXPECT_EQ(UF_OBJ_ask_status(outer), NX_OBJ_DELETED);
    EXPECT_EQ(UF_OBJ_ask_status(inner), NX_OBJ_DELETED);
    EXPECT_EQ(UF_OBJ_ask_status(innermost), NX_OBJ_DELETED);
    for (tag_t p : {a, b, c}) EXPECT_EQ(UF_OBJ_ask_status(p), UF_OBJ_ALIVE);
    EXPECT_EQ(groups_in(part), (std::vector<tag_t>{apart}));

    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t reopened = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("master.prt").c_str(), &reopened, &status), 0);
    // The reopened part is checked by the number of groups, without relying on tags from before it
    // was closed.
    EXPECT_EQ(groups_in(reopened).size(), 1u);
}

TEST_F(Nx_Ungroup, WhatIsNoGroupIsRefusedAndAnInjectedFailureChangesNothing)
{
    new_part("master.prt");
    const tag_t a = point(0, 0, 0);
    const tag_t g = group_of({a});
    EXPECT_EQ(UF_GROUP_ungroup_all(a), NX_status_wrong_type);
    EXPECT_EQ(UF_GROUP_ungroup_all(NULL_TAG), NX_status_bad_tag);
    ASSERT_EQ(nx_inject_faults("UF_GROUP_ungroup_all=ifail:947004@1"), 0);
    EXPECT_EQ(UF_GROUP_ungroup_all(g), 947004);
    nx_clear_faults();
    EXPECT_EQ(UF_OBJ_ask_status(g), UF_OBJ_ALIVE);
    ASSERT_EQ(UF_GROUP_ungroup_all(g), 0);
    // The tag now names a deleted object, so it is refused as a bad tag and not as a wrong type.
    EXPECT_EQ(UF_GROUP_ungroup_all(g), NX_status_bad_tag) << "dissolved once";
}

} // namespace
