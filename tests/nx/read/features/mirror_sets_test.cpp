// The mirror set registry: one entry per MIRROR_SET, its lists in sequence order, and the repairs
// that bring back (or suppress) the mirrored features a member stands on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/features/feature_suppression.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_history.h"
#include "tests/nx/read/features/suppression_fixture.h"

using suppression_test::has;
using suppression_test::Suppression_Test;

namespace {

// For tests that work on hand-made entries and need no features, hence the plain base class
// instead of Suppression_Test.
class Mirror_Set_Sort_Test : public ::testing::Test {};

// Tags and numbers are parallel lists: a tag has to move together with its number. The pairs of
// mirrored features and members are sorted separately, and both get the same input here so that
// neither can be forgotten.
TEST_F(Mirror_Set_Sort_Test, TheLastEntryIsSortedByNumberKeepingEqualNumbersInOrder)
{
    struct Case {
        const char* what;
        std::vector<int> numbers;
        std::vector<tag_t> tags;
        std::vector<int> sorted_numbers;
        std::vector<tag_t> sorted_tags;
    };
    // In the first case the number 1 stands at tags 11 and 13. They come out as 11, 13, in their
    // old order, which a sort that is not stable need not give.
    const Case cases[] = {
        {"equal numbers keep their order",
         {3, 1, 2, 1},
         {10, 11, 12, 13},
         {1, 1, 2, 3},
         {11, 13, 12, 10}},
        {"reversed", {9, 5, 2}, {1, 2, 3}, {2, 5, 9}, {3, 2, 1}},
        {"no numbers (-1) first", {4, -1, 4}, {7, 8, 9}, {-1, 4, 4}, {8, 7, 9}},
        {"one", {6}, {5}, {6}, {5}},
        {"none", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // An entry in falling order placed in front. If the sort touched more than the last entry,
        // its tags would come out as 1, 2, 3.
        Mirror_Set_Entry untouched;
        untouched.mirrored = {3, 2, 1};
        untouched.mirrored_numbers = {3, 2, 1};
        Mirror_Set_Entry last;
        last.mirrored = c.tags;
        last.mirrored_numbers = c.numbers;
        last.members = c.tags;
        last.member_numbers = c.numbers;
        std::vector<Mirror_Set_Entry> entries = {untouched, last};
        EXPECT_EQ(sort_mirror_set_entry(2, entries.data()), 0) << c.what;
        EXPECT_EQ(entries[1].mirrored, c.sorted_tags) << c.what;
        EXPECT_EQ(entries[1].mirrored_numbers, c.sorted_numbers) << c.what;
        EXPECT_EQ(entries[1].members, c.sorted_tags) << c.what;
        EXPECT_EQ(entries[1].member_numbers, c.sorted_numbers) << c.what;
        EXPECT_EQ(entries[0].mirrored, (std::vector<tag_t>{3, 2, 1}))
            << "only the last: " << c.what;
    }
    // With a count of 0 there is no last entry, and the null pointer must not be read.
    EXPECT_EQ(sort_mirror_set_entry(0, nullptr), 0);
}

// Three tags but two numbers: only the first two pairs take part, so 5, 4 becomes 4, 5 and tags 1,
// 2 become 2, 1. Tag 3 has no number and keeps its place.
TEST_F(Mirror_Set_Sort_Test, ListsOfUnequalLengthsAreSortedWithinTheShorter)
{
    Mirror_Set_Entry e;
    e.mirrored = {1, 2, 3};
    e.mirrored_numbers = {5, 4};
    EXPECT_EQ(sort_mirror_set_entry(1, &e), 0);
    EXPECT_EQ(e.mirrored, (std::vector<tag_t>{2, 1, 3}));
    EXPECT_EQ(e.mirrored_numbers, (std::vector<int>{4, 5}));
}

// Builds on Suppression_Test for its helpers that make features and bodies and collect messages,
// as registration asks NX about the tag it is given.
class Mirror_Set_Registry_Test : public Suppression_Test {};

// A member answers its set and the mirrored feature at its position, the first entry holding it
// deciding; a feature of no set, and a member past the set's mirrored features, answer 0 and
// leave the mirrored feature 0.
TEST_F(Mirror_Set_Sort_Test, AMemberAnswersItsSetAndTheMirroredFeatureAtItsPosition)
{
    // Each entry reads: set, mirrored features, their numbers, members, their numbers. Feature 22
    // is a member of both sets, so the order of the entries decides between 11's neighbour 12 and
    // 31. Member 23 stands at position 2, where set 100 has only two mirrored features.
    mirror_set_registry = {{100, {11, 12}, {1, 2}, {21, 22, 23}, {3, 4, 5}},
                           {200, {31}, {1}, {22}, {2}}};
    struct Case {
        tag_t feature, set, mirrored;
        const char* why;
    } cases[] = {
        {21, 100, 11, "the first member"},
        {22, 100, 12, "the first entry holding it"},
        {23, 0, 0, "past the mirrored features"},
        {11, 0, 0, "a mirrored feature is no member"},
        {99, 0, 0, "in no set"},
    };
    for (const Case& c : cases) {
        // Preset to a tag that occurs nowhere, so that the expected 0 proves the lookup wrote it
        // even when nothing was found.
        tag_t mirrored = 77;
        EXPECT_EQ(find_mirror_set_of_member(c.feature, &mirrored), c.set) << c.why;
        EXPECT_EQ(mirrored, c.mirrored) << c.why;
    }
    clear_mirror_set_registry();
    tag_t mirrored = 77;
    EXPECT_EQ(find_mirror_set_of_member(21, &mirrored), 0u) << "an empty registry";
    EXPECT_EQ(mirrored, 0u);
}

// A feature of another type is passed over with status 0, so a caller may offer any feature
// without testing its type first. A body, which is no feature, likewise leaves the registry empty.
TEST_F(Mirror_Set_Registry_Test, OnlyMirrorSetFeaturesAreRegistered)
{
    const tag_t block = feat("BLOCK");
    EXPECT_EQ(register_mirror_set(block), 0);
    EXPECT_TRUE(mirror_set_registry.empty());
    const tag_t body = solid_block();
    register_mirror_set(body);
    EXPECT_TRUE(mirror_set_registry.empty()) << "no feature at all";
}

// Both list queries fail on their first call. The status tells of the failure, but the entry stays
// with empty lists, so the set counts as met. Both messages are expected, which shows that the
// second query is still made after the first has failed.
TEST_F(Mirror_Set_Registry_Test, ASetWhoseListsNxCannotGiveHoldsItsTagAlone)
{
    const tag_t set = feat("MIRROR_SET");
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_features_of_mirror_set=ifail:947004@1;"
                               "UF_MODL_ask_all_members_of_set=ifail:947004@1"),
              0);
    const std::string text = messages([&] { EXPECT_NE(register_mirror_set(set), 0); });
    ASSERT_EQ(mirror_set_registry.size(), 1u);
    EXPECT_EQ(mirror_set_registry[0].set, set);
    EXPECT_TRUE(mirror_set_registry[0].mirrored.empty());
    EXPECT_TRUE(mirror_set_registry[0].members.empty());
    EXPECT_TRUE(has(text, "Failure from UF_MODL_ask_features_of_mirror_set")) << text;
    EXPECT_TRUE(has(text, "Failure from UF_MODL_ask_all_members_of_set")) << text;
}

// A body's features with one mirror set: a and b mirrored into a2 and b2, named so that the
// sequence numbers stand against creation order.
class Mirror_Set_Test : public Suppression_Test {
protected:
    void SetUp() override
    {
        // The base class has to be set up first, since the features below are made with its
        // helpers.
        Suppression_Test::SetUp();
        body_ = solid_block();
        b_ = feat("BLOCK", {}, body_, "BLOCK(5)");
        a_ = feat("CYLINDER", {}, body_, "CYLINDER(2)");
        b2_ = feat("BLOCK", {}, body_, "BLOCK(9)");
        a2_ = feat("CYLINDER", {}, body_, "CYLINDER(7)");
        // Handed over in creation order, which is the reverse of the sequence order: numbers 5, 2
        // for the mirrored features and 9, 7 for the members. Sorting by number must turn both
        // lists round, and then a stands at the same position as a2, and b as b2.
        const tag_t mirrored[] = {b_, a_};
        const tag_t members[] = {b2_, a2_};
        // A fatal check in SetUp keeps the test body from running, so no test goes on with a null
        // set tag.
        ASSERT_EQ(nx_create_mirror_set(mirrored, 2, members, 2, &set_), 0);
    }
    tag_t body_ = NULL_TAG, a_ = NULL_TAG, b_ = NULL_TAG, a2_ = NULL_TAG, b2_ = NULL_TAG;
    tag_t set_ = NULL_TAG;
};

// The second registration answers 0 as well but adds nothing, which the single "Adding MIRROR_SET"
// line confirms. Both lists end in number order, 2, 5 and 7, 9, and the repairs rely on that order
// to pair a member with its mirrored feature by position.
TEST_F(Mirror_Set_Test, ASetMetTwiceIsOneEntryWithItsListsInSequenceOrder)
{
    debug_on();
    const std::string text = messages([&] {
        EXPECT_EQ(register_mirror_set(set_), 0);
        EXPECT_EQ(register_mirror_set(set_), 0);
    });
    ASSERT_EQ(mirror_set_registry.size(), 1u);
    const Mirror_Set_Entry& e = mirror_set_registry[0];
    EXPECT_EQ(e.set, set_);
    EXPECT_EQ(e.mirrored, (std::vector<tag_t>{a_, b_}));
    EXPECT_EQ(e.mirrored_numbers, (std::vector<int>{2, 5}));
    EXPECT_EQ(e.members, (std::vector<tag_t>{a2_, b2_}));
    EXPECT_EQ(e.member_numbers, (std::vector<int>{7, 9}));
    EXPECT_EQ(reader_filter_test::occurrences(text, "Adding MIRROR_SET"), 1) << text;
    EXPECT_TRUE(has(text, "<FEAT> - 2 features in MIRROR_SET " + std::to_string(set_))) << text;
    EXPECT_TRUE(has(text, "<FEAT> - 2 child features in MIRROR_SET ")) << text;
    EXPECT_TRUE(has(text, "name = 'CYLINDER(2)', seq_no = 2")) << text;
    clear_mirror_set_registry();
    EXPECT_TRUE(mirror_set_registry.empty());
}

TEST_F(Mirror_Set_Test, AMemberBringsBackTheMirroredFeaturesUpToItsPlace)
{
    ASSERT_EQ(register_mirror_set(set_), 0);
    set_suppressed(a_, 1);
    set_suppressed(b_, 1);
    // a2 stands first among the members (7 < 9): only a, the first mirrored feature, comes back.
    EXPECT_EQ(unsuppress_mirror_set_of_member(a2_), 0);
    EXPECT_EQ(suppressed(a_), 0);
    EXPECT_EQ(suppressed(b_), 1);
    // b2 stands second, so its range covers a and b; a is already back and only b changes.
    EXPECT_EQ(unsuppress_mirror_set_of_member(b2_), 0);
    EXPECT_EQ(suppressed(b_), 0);
}

// The counterpart of bringing back, with the range running the other way: from the member's place
// to the end. For b2, at position 1, that is b alone; for a2, at position 0, it begins with a.
TEST_F(Mirror_Set_Test, AMemberSuppressesTheMirroredFeaturesFromItsPlaceOn)
{
    ASSERT_EQ(register_mirror_set(set_), 0);
    EXPECT_EQ(suppress_mirror_set_parents(b2_), 0);
    EXPECT_EQ(suppressed(a_), 0);
    EXPECT_EQ(suppressed(b_), 1);
    EXPECT_EQ(suppress_mirror_set_parents(a2_), 0);
    EXPECT_EQ(suppressed(a_), 1);
}

// NX knows the set but the registry does not, and the repair answers -1 instead of registering the
// set itself. A set has to be registered before its members can be repaired. The messages are
// expected without debug_on, so they do not depend on debugging.
TEST_F(Mirror_Set_Test, AnUnregisteredSetOrAFeatureNoMemberEndsTheRepairAlways)
{
    std::string text = messages([&] { EXPECT_EQ(unsuppress_mirror_set_of_member(a2_), -1); });
    EXPECT_TRUE(has(text, "<FEAT> - Error - MIRROR_SET tag (" + std::to_string(set_) +
                              ") is not in mirror set structure\n"))
        << text;
    text = messages([&] { EXPECT_EQ(suppress_mirror_set_parents(a2_), -1); });
    EXPECT_TRUE(has(text, "is not in mirror set structure")) << text;
    // Registered, but the entry's members lost: the feature is no member the registry knows.
    ASSERT_EQ(register_mirror_set(set_), 0);
    // Emptied by hand, so that NX still names the set and the entry is found, but the search for
    // the feature within it fails. This gives a warning about the feature, not the error about the
    // set.
    mirror_set_registry[0].members.clear();
    text = messages([&] { EXPECT_EQ(unsuppress_mirror_set_of_member(a2_), -1); });
    EXPECT_TRUE(has(text, "<FEAT> - Warning - feature tag (" + std::to_string(a2_) +
                              ") is not a mirror set child\n"))
        << text;
}

TEST_F(Mirror_Set_Test, AFailedBringBackIsWrittenAlways)
{
    ASSERT_EQ(register_mirror_set(set_), 0);
    set_suppressed(a_, 1);
    // The set feature, which went with a, is tried first; the mirrored features' list fails.
    ASSERT_EQ(nx_inject_faults("UF_MODL_unsuppress_feature=ifail:947004@2"), 0);
    const std::string text = messages([&] { EXPECT_NE(unsuppress_mirror_set_of_member(a2_), 0); });
    EXPECT_TRUE(has(text, "<FEAT> - ERROR - unsuppressing MIRROR_SET parent feature(s) " +
                              std::to_string(a_)))
        << text;
    // After the failure the mirrored feature is still suppressed, so the state agrees with the
    // status that was returned.
    EXPECT_EQ(suppressed(a_), 1);
}

// Seen from b2 the list to suppress is b alone, so the message holds a single tag followed
// directly by the line end. The failing call leaves b as it was, not suppressed.
TEST_F(Mirror_Set_Test, AFailedSuppressionIsWrittenAlways)
{
    ASSERT_EQ(register_mirror_set(set_), 0);
    ASSERT_EQ(nx_inject_faults("UF_MODL_suppress_feature=ifail:947004@1"), 0);
    const std::string text = messages([&] { EXPECT_NE(suppress_mirror_set_parents(b2_), 0); });
    EXPECT_TRUE(has(text, "<FEAT> - ERROR - suppressing MIRROR_SET parent features " +
                              std::to_string(b_) + "\n"))
        << text;
    EXPECT_TRUE(has(text, "Failure to suppress MIRROR_SET parent feats")) << text;
    EXPECT_EQ(suppressed(b_), 0);
}

// Being in no set is the normal case for a feature and answers 0, as opposed to the -1 for a
// member whose set is not registered. Nothing needs to be registered for this answer.
TEST_F(Mirror_Set_Test, AFeatureInNoSetIsLeftAlone)
{
    const tag_t lone = feat("BLEND", {}, body_);
    EXPECT_EQ(unsuppress_mirror_set_of_member(lone), 0);
    EXPECT_EQ(suppress_mirror_set_parents(lone), 0);
}

} // namespace
