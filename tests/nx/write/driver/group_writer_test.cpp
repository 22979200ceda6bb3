/*
 * Writes gco groups into a new metric part and checks the NX objects, the tags kept in the slots
 * and the messages. A test builds its members first, joins them with group(), runs write_group()
 * and reads the result back with members_of() and count_of(). Two tests go round that helper, one
 * through process_entity() and one by calling create_composite_curve_ug() directly. Faults are
 * injected just before the call under test and cleared after it, so that the queries that follow
 * see normal NX behaviour.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "nx/write/driver/group_writer.h"
#include "nx/write/groups/composite_curve.h"
#include "tests/nx/write/driver/driver_test_support.h"

namespace {

using driver_test::Driver_Test;
using driver_test::has;

// The part is opened after the base SetUp, which supplies the session and the folder. count_of()
// looks at the whole part, so a test that writes twice has to allow for objects left by its first
// write.
class Group_Writer_Test : public Driver_Test {
protected:
    void SetUp() override
    {
        Driver_Test::SetUp();
        ASSERT_EQ(UF_PART_new(path("group.prt").c_str(), UF_PART_METRIC, &part_), 0);
        // The tests compare INFO texts and counts of curves, so these message levels are switched
        // on.
        progress_log.info_on = 1;
        progress_log.debug_on = 1;
    }

    int line(double x)
    {
        const double a[3] = {x, 0, 0}, b[3] = {x, 1, 0};
        return add_string(a, b, nullptr);
    }
    int spline()
    {
        // Four points of four values each, the fourth being 1: (0,0,0), (1,1,0), (2,1,0) and
        // (3,0,0).
        const double p[16] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 1, 0, 1, 3, 0, 0, 1};
        return add(GCO_PCURVE, create_pcurve(701, 3, 4, p));
    }
    int group(const std::vector<int>& members, const std::string& name, char member_usage = 'g')
    {
        // Zeroed memory leaves every field not set below at 0 or null. The slot takes the pointer,
        // so the record must outlive this helper.
        auto* g = static_cast<GCO_Detail*>(std::calloc(1, sizeof(GCO_Detail)));
        g->record_type = GCO_GROUP;
        g->num_ents = static_cast<int>(members.size());
        // One element more than needed, since calloc with a count of 0 may return null, which
        // would look like a failed allocation for an empty group.
        g->ents = static_cast<int32_t*>(std::calloc(members.size() + 1, sizeof(int32_t)));
        for (size_t i = 0; i < members.size(); ++i) {
            g->ents[i] = members[i];
            // Changes the members' own headers, so one entity put into two groups keeps the usage
            // given by the later call.
            slot(members[i]).header->usage = member_usage;
        }
        const int id = add(GCO_GROUP, g, 3);
        // An empty name adds no TAG attribute at all, which is how a test gets a group without a
        // name.
        if (!name.empty()) {
            EXPECT_EQ(add_tag_attribute(slots(), id, name.c_str()), 0);
        }
        return id;
    }
    std::vector<tag_t> members_of(tag_t g)
    {
        tag_t* m = nullptr;
        int n = 0;
        EXPECT_EQ(UF_GROUP_ask_group_data(g, &m, &n), 0);
        // The array belongs to NX, so its tags are copied out before UF_free. If the query fails
        // and leaves m and n alone, the result is an empty vector.
        std::vector<tag_t> out(m, m + n);
        UF_free(m);
        return out;
    }
    int count_of(int type)
    {
        int n = 0;
        // The tag is both input and output: NULL_TAG asks for the first object, each later call
        // moves on from the last one, and NULL_TAG comes back at the end. An error also ends the
        // loop.
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part_, type, &t) == 0 && t != NULL_TAG;)
            ++n;
        return n;
    }
    int write_group(int id, tag_t* tag, std::string* out = nullptr)
    {
        int r = 0;
        const std::string text =
            messages([&] { r = wr_group_ug("group", slots(), block_.num_ents, id, tag); });
        if (out != nullptr) *out = text;
        return r;
    }
    tag_t part_ = NULL_TAG;
};

TEST_F(Group_Writer_Test, APointALineAndAnArcAreTheMembersThePlaceholderGone)
{
    const int p = add_point(5, 5, 5);
    const int l = line(0);
    const int a = add(GCO_CONIC, create_conic(-1));
    const int g = group({p, l, a}, "PARTS");
    ASSERT_EQ(add_colour_attribute(slots(), g, 5, 42), 0);
    slot(g).header->visible = 'n';
    tag_t tag = NULL_TAG;
    std::string out;
    EXPECT_EQ(write_group(g, &tag, &out), 0) << out;
    ASSERT_NE(tag, NULL_TAG);
    EXPECT_EQ(slot(g).tg_id, static_cast<int32_t>(tag));
    // Read after the write, because the slots have no tags before it. The comparison covers order
    // too: the members must come back as point, line, arc.
    const std::vector<tag_t> expected = {static_cast<tag_t>(slot(p).tg_id),
                                         static_cast<tag_t>(slot(l).tg_id),
                                         static_cast<tag_t>(slot(a).tg_id)};
    EXPECT_EQ(members_of(tag), expected);
    // The model has one point of its own, so a second one could only be the placeholder.
    EXPECT_EQ(count_of(UF_point_type), 1) << "the placeholder point is deleted";
    for (int m : {p, l, a}) EXPECT_EQ(slot(m).header->usage, 'g') << "usage restored";
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(UF_OBJ_ask_name(tag, name), 0);
    EXPECT_STREQ(name, "PARTS");
    // A group is no displayable object of the stand-in: the colour and the blanking are asked
    // of NX all the same, after the members.
    const std::string journal = nx_journal_text();
    const size_t added = journal.rfind("UF_GROUP_add_member_to_group");
    EXPECT_NE(journal.find("UF_OBJ_set_color"), std::string::npos) << journal;
    EXPECT_GT(journal.find("UF_OBJ_set_blank_status", added), added) << journal;
    EXPECT_TRUE(has(out, "INFO : Processing Group (gco id " + std::to_string(g) + ") 'PARTS'\n"))
        << out;
    EXPECT_EQ(count_of(UF_feature_type), 0) << "no composite curve unless asked";
}

TEST_F(Group_Writer_Test, ALongNameIsCutTo128)
{
    // Twelve characters over the limit, so the expected name is the first 128 of the 140.
    const std::string long_name(140, 'G');
    const int g = group({add_point(0, 0, 0)}, long_name);
    tag_t tag = NULL_TAG;
    EXPECT_EQ(write_group(g, &tag), 0);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(UF_OBJ_ask_name(tag, name), 0);
    EXPECT_EQ(std::string(name), long_name.substr(0, 128));
}

TEST_F(Group_Writer_Test, LinesAndArcsMakeOneCompositeCurveASplineIsLeftOut)
{
    // Composite curves are made on request only. The base TearDown resets the setting.
    nx_write_settings.composite_curves_from_groups = 1;
    const int g = group({line(0), add(GCO_CONIC, create_conic(-1))}, "CURVES");
    tag_t tag = NULL_TAG;
    std::string out;
    EXPECT_EQ(write_group(g, &tag, &out), 0);
    EXPECT_TRUE(has(out, "Retrieving NX curves for composite curve - 2 curve tags given\n")) << out;
    EXPECT_TRUE(has(out, "2 curve(s) found\n")) << out;
    EXPECT_EQ(count_of(UF_feature_type), 1) << out;

    // The line is the only usable curve here, and one is too few to join. The group is still
    // written with status 0, and the feature count stays at the 1 left by the first group.
    const int h = group({line(5), spline()}, "MIXED");
    EXPECT_EQ(write_group(h, &tag, &out), 0);
    EXPECT_TRUE(has(out, "1 curve(s) found\n")) << out;
    EXPECT_TRUE(has(out, "Insufficient curves - composite not created\n")) << out;
    EXPECT_EQ(count_of(UF_feature_type), 1);
}

TEST_F(Group_Writer_Test, AFeatureMemberIsItsLastObject)
{
    const double a[3] = {0, 0, 0}, b[3] = {0, 0, 10};
    const int axis = add_string(a, b, "Axis");
    const int g = group({axis}, "DATUMS");
    // The axis writer's own question for the feature's objects refused: the member's tag is the
    // feature itself, which the group replaces by the feature's last object.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feat_object=ifail:947004@1"), 0);
    tag_t tag = NULL_TAG;
    std::string out;
    EXPECT_EQ(write_group(g, &tag, &out), 0) << out;
    nx_clear_faults();
    EXPECT_TRUE(has(out, "INFO : Feat object Tag ")) << out;
    tag_t feature = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_feature_type, &feature), 0);
    ASSERT_NE(feature, NULL_TAG) << out;
    int n = 0;
    tag_t* objects = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_object(feature, &n, &objects), 0);
    ASSERT_GT(n, 0);
    // Taken before UF_free releases the array.
    const tag_t last = objects[n - 1];
    UF_free(objects);
    EXPECT_EQ(members_of(tag), std::vector<tag_t>{last});
    // The group writer also changes the member's slot, so slot and group name the same object and
    // not the feature.
    EXPECT_EQ(slot(axis).tg_id, static_cast<int32_t>(last));
}

TEST_F(Group_Writer_Test, NotAGroupOrNoNameIsRefused)
{
    const int p = add_point(0, 0, 0);
    // Starts non-null, so the check below proves that a refusal clears the tag.
    tag_t tag = 5;
    std::string out;
    EXPECT_EQ(write_group(p, &tag, &out), -1);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_TRUE(has(out, "ERROR: entity " + std::to_string(p) + " is type 1 - not a GROUP \n"))
        << out;
    const int g = group({p}, "");
    EXPECT_EQ(write_group(g, &tag, &out), -1);
    EXPECT_TRUE(has(out, "ERROR: gco GROUP (" + std::to_string(g) + ") has no name\n")) << out;
    EXPECT_EQ(count_of(UF_group_type), 0);
}

TEST_F(Group_Writer_Test, AGroupThatCannotBeMadeLeavesNoPlaceholderAndFailedMembersAreLeftOut)
{
    const int g = group({add_point(0, 0, 0)}, "NONE");
    ASSERT_EQ(nx_inject_faults("UF_GROUP_create_group=ifail:947004@1"), 0);
    tag_t tag = NULL_TAG;
    EXPECT_EQ(write_group(g, &tag), -1);
    nx_clear_faults();
    // A count of 0 covers the member as well: the group is created before its members are written,
    // so the failure comes before the member's point exists.
    EXPECT_EQ(count_of(UF_point_type), 0);

    const int ok = add_point(1, 1, 1);
    const int h = group({ok, add_point(2, 2, 2)}, "HALF");
    // Calls are counted from the injection: the first makes the placeholder, the second the point
    // (1,1,1), the third the point (2,2,2). Just the last fails, and the group keeps one member
    // with status 0.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_point=ifail:947004@3"), 0);
    EXPECT_EQ(write_group(h, &tag), 0);
    nx_clear_faults();
    EXPECT_EQ(members_of(tag), std::vector<tag_t>{static_cast<tag_t>(slot(ok).tg_id)});
}

TEST_F(Group_Writer_Test, CompositeCurveCountsTagsThatCannotBeFetched)
{
    UF_CURVE_line_t l1{{0, 0, 0}, {1, 0, 0}}, l2{{1, 0, 0}, {1, 1, 0}};
    tag_t t1 = NULL_TAG, t2 = NULL_TAG, dead = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&l1, &t1), 0);
    ASSERT_EQ(UF_CURVE_create_line(&l2, &t2), 0);
    ASSERT_EQ(UF_CURVE_create_line(&l2, &dead), 0);
    ASSERT_EQ(UF_OBJ_delete_object(dead), 0);
    // The four entries give a return value of 1: the deleted line counts as a tag that can't be
    // fetched, NULL_TAG is passed over without counting, and t1 and t2 are found. Those two meet
    // at (1,0,0), so they can be joined.
    const tag_t tags[4] = {t1, NULL_TAG, dead, t2};
    std::string out = messages([&] { EXPECT_EQ(create_composite_curve_ug(tags, 4), 1); });
    EXPECT_TRUE(has(out, "Failed to get NXOpen object for tag " + std::to_string(dead) +
                             " - exception:\n\t"))
        << out;
    EXPECT_EQ(count_of(UF_feature_type), 1) << "the two alive lines still joined";
    ASSERT_EQ(nx_inject_faults("NXOpen::Builder::Commit=ifail:947004@1"), 0);
    // Both tags are alive, so no fetch fails, and the 1 returned below comes from the failed
    // commit.
    const tag_t two[2] = {t1, t2};
    out = messages([&] { EXPECT_EQ(create_composite_curve_ug(two, 2), 1); });
    nx_clear_faults();
    EXPECT_TRUE(has(out, "Exception in creation of composite curve:\n")) << out;
}

} // namespace

namespace {

// Through the dispatch: a group and a facetted solid reach their writers and keep their tags.
TEST_F(Group_Writer_Test, TheDispatchWritesGroupsAndFacetModels)
{
    const int g = group({add_point(1, 2, 3)}, "VIA_DISPATCH");
    // Sized for three points and one facet, which matches the nine coordinates and the single loop
    // filled in below.
    GCO_Fsol* f = create_fsol(GCO_FSOL_SIZES, 3, 1);
    const double tri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 9; ++i) f->points[i] = tri[i];
    f->facets[0].nloops = 1;
    f->facets[0].loops = static_cast<int32_t*>(std::malloc(4 * sizeof(int32_t)));
    // The leading 3 is the number of corners. The indices 0, 1 and 2 follow, counted from zero
    // into the points, so four integers are needed for a triangle.
    const int32_t loop[4] = {3, 0, 1, 2};
    for (int i = 0; i < 4; ++i) f->facets[0].loops[i] = loop[i];
    const int fsol = add(GCO_FSOL, f);
    std::string out = messages([&] {
        EXPECT_EQ(process_entity("group", slots(), block_.num_ents, g, 1.0, NX_IDENTITY_TRANSFORM),
                  0);
        EXPECT_EQ(
            process_entity("group", slots(), block_.num_ents, fsol, 1.0, NX_IDENTITY_TRANSFORM), 0);
    });
    // process_entity() returns a status and no tag, so the slot is the only place to learn what
    // was made. These checks stop the test before an unset tag is used in the type queries.
    ASSERT_GT(slot(g).tg_id, 0) << out;
    ASSERT_GT(slot(fsol).tg_id, 0) << out;
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(static_cast<tag_t>(slot(g).tg_id), &type, &subtype), 0);
    EXPECT_EQ(type, UF_group_type);
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(static_cast<tag_t>(slot(fsol).tg_id), &type, &subtype),
              0);
    EXPECT_EQ(type, UF_faceted_model_type);
    EXPECT_EQ(run_status.write_status, 0) << out;
}

} // namespace

namespace {

// A group among its own members, directly or through another group, is written once.
TEST_F(Group_Writer_Test, AGroupInsideItselfIsRefusedNotWrittenForever)
{
    const int inner = group({add_point(0, 0, 0)}, "INNER");
    const int outer = group({inner}, "OUTER");
    // The loop has to be closed by hand, because group() takes ids that already exist and INNER
    // was built before OUTER. Its point is replaced and belongs to no group any more.
    auto* g = static_cast<GCO_Detail*>(slot(inner).entity);
    g->ents[0] = outer; // INNER now holds OUTER, which holds INNER
    tag_t tag = NULL_TAG;
    std::string out;
    // OUTER is begun, INNER is written as its member, and OUTER met again inside INNER is refused.
    // That gives two groups and status 0 for the outer call, while the refusal shows up in
    // run_status.write_status.
    EXPECT_EQ(write_group(outer, &tag, &out), 0) << out;
    EXPECT_TRUE(has(out, "ERROR: gco GROUP (" + std::to_string(outer) +
                             ") is a member of itself - not written again\n"))
        << out;
    EXPECT_EQ(count_of(UF_group_type), 2);
    EXPECT_EQ(run_status.write_status, 1);
}

} // namespace
