// NX groups into group details: top-level groups of usage 'n', a nested group a detail of its
// own (usage 'g') added by the owner that meets it first, members found by their tag and type,
// each group's own display, the block grown for the details, cycles of groups ended.
#include "tests/nx/read/sketches/group_read_fixture.h"

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/reader_state.h"
#include "runtime/settings.h"
#include "tests/support/store/store_allocations.h"

namespace {

using namespace group_read_test;

// Groups are made as NX data, slots standing for their members are put in the block by hand, the
// reader runs over the part, and the group details it adds are checked. The order matters: a
// member's slot has to exist before the read, or the member cannot be found and is left out of the
// list. Details are looked up by NX tag, and their member lists hold gco ids, so they are compared
// with the ids that slot() returned. State that one read leaves in the block or in the reader is
// set back by hand where a test reads twice.
class Group_Details : public Group_Read_Test {};

TEST_F(Group_Details, ANestedGroupIsOneDetailOfUsageGAddedByTheOwnerThatMadeIt)
{
    const tag_t p = point(0, 0, 0);
    const tag_t l = line(0, 0, 0, 1, 0, 0);
    const tag_t inner = group({p});
    const tag_t a = group({inner, l});
    const tag_t b = group({inner}); // meets inner second: reads it, does not add it
    const int p_slot = slot(GCO_POINT, p);
    const int l_slot = slot(GCO_STRING, l);
    // The gco id the next slot will get. The read appends its details, so inner's detail must lie
    // at or past this id.
    const int first = model_.block.num_ents;

    const std::string trace = read_groups();

    // Three groups give three details, although inner is reached through both a and b.
    ASSERT_EQ(details(first).size(), 3u) << trace;
    const int da = detail_of(a), db = detail_of(b), di = detail_of(inner);
    ASSERT_GE(di, first);
    EXPECT_EQ(members_of(da), (std::vector<int>{di, l_slot}));
    EXPECT_EQ(members_of(di), (std::vector<int>{p_slot}));
    // inner is a member of b as well, but its detail was made while a was read, so b's list stays
    // empty instead of naming it a second time.
    EXPECT_EQ(members_of(db), std::vector<int>{});
    EXPECT_EQ(usage(da), 'n');
    EXPECT_EQ(usage(db), 'n');
    EXPECT_EQ(usage(di), 'g');
    EXPECT_EQ(model_.record<GCO_Detail>(di)->record_type, 45); // the group form of the record
    // The usage is checked on the slots of the point and the line too: being held by a group shows
    // on the member's own header, not just in the list of the detail.
    EXPECT_EQ(usage(p_slot), 'g');
    EXPECT_EQ(usage(l_slot), 'g');
    EXPECT_TRUE(has(trace, "INFO : group tag (" + std::to_string(inner) + ") owned by Group Tag " +
                               std::to_string(a)));
    EXPECT_TRUE(has(trace, "INFO : Group tag " + std::to_string(a) + " is TOP LEVEL group tag"));
    // One line each for a and b. A third would mean that inner was taken as top level although it
    // has owners.
    EXPECT_EQ(occurrences(trace, "is TOP LEVEL group tag"), 2);
}

TEST_F(Group_Details, EachGroupHasItsOwnDisplayNameAndColour)
{
    const tag_t p = point(0, 0, 0);
    const tag_t blanked = group({p});
    const tag_t shown = group({});
    // The blank goes on the group made first, so that a visibility carried over from one group to
    // the next would show on the second.
    ASSERT_EQ(UF_OBJ_set_blank_status(blanked, UF_OBJ_BLANKED), 0);
    ASSERT_EQ(UF_OBJ_set_layer(shown, 7), 0);
    ASSERT_EQ(UF_OBJ_set_color(shown, 36), 0); // "Red" in the palette: 0xFF0000
    ASSERT_EQ(UF_OBJ_set_name(shown, "BRACKETS"), 0);
    slot(GCO_POINT, p);

    read_groups();

    const int db = detail_of(blanked), ds = detail_of(shown);
    ASSERT_GE(db, 0);
    ASSERT_GE(ds, 0);
    EXPECT_EQ(model_.slot(db).header->visible, 'n');
    EXPECT_EQ(model_.slot(ds).header->visible, 'y'); // the blank of the one before is not kept
    EXPECT_EQ(model_.slot(ds).header->layer_number, 7);
    EXPECT_EQ(model_.slot(ds).header->realm, 'm');
    EXPECT_EQ(model_.slot(ds).header->status, 'y');
    int source = 0, rgb = 0;
    ASSERT_EQ(get_colour_attribute(model_.slots(), ds, &source, &rgb), 0);
    EXPECT_EQ(source, 100);
    EXPECT_EQ(rgb, 0xFF0000);
    char* colour_name = get_text_attribute(model_.slots(), ds, 60000); // MATERIAL_NAME
    ASSERT_NE(colour_name, nullptr);
    EXPECT_STREQ(colour_name, "Red");
    // The text handed back belongs to the caller and is released with gco_free.
    gco_free(colour_name);
    char name[32] = "";
    ASSERT_EQ(get_tag_attribute(model_.slots(), ds, name, sizeof name), 0);
    EXPECT_STREQ(name, "BRACKETS");
    EXPECT_EQ(get_tag_attribute(model_.slots(), db, name, sizeof name), -1); // unnamed
}

TEST_F(Group_Details, AGroupBodyMemberIsFoundAsASolidOrASheetAndAMissingOneIsTraced)
{
    const tag_t solid = solid_block();
    const tag_t sheet_body = sheet();
    const tag_t lost = point(5, 5, 5);
    group({solid, sheet_body, lost});
    const int solid_as_sheet = slot(GCO_OPEN_SOLID, solid); // a body of either type matches
    // A second slot with the same tag and a body type. The expected list names just
    // solid_as_sheet, so the slot with the lower gco id is taken and the body is listed once.
    slot(GCO_BREP, solid);
    const int sheet_as_solid = slot(GCO_BREP, sheet_body);
    slot(GCO_POINT, sheet_body); // the tag, but not a body type

    const std::string trace = read_groups();

    ASSERT_EQ(details().size(), 1u);
    // Two ids for three members: the point without a slot is traced and skipped, and no
    // placeholder is left in the list.
    EXPECT_EQ(members_of(details()[0]), (std::vector<int>{solid_as_sheet, sheet_as_solid}));
    EXPECT_TRUE(has(trace, "INFO : Can't find entity tag " + std::to_string(lost) +
                               " '' (gcoType 1) in gco_block"))
        << trace;
}

TEST_F(Group_Details, ABodyReadAsFacetsIsFoundOnceTheReadMetConvergentBodies)
{
    const tag_t body = solid_block();
    group({body});
    const int brep = slot(GCO_BREP, NULL_TAG, -77); // the B-rep left behind names the facets
    // The lookup takes two steps. The negated body tag finds this slot, and its tg_id of -77,
    // negated, is the he_id 77 of the facet slot made next.
    model_.slot(brep).he_id = -static_cast<int>(body);
    const int facets = slot(GCO_FSOL, 77);

    read_groups();
    EXPECT_EQ(members_of(details()[0]), std::vector<int>{}); // no convergent body met

    // The first read's detail is freed and the count cut back to just past the facet slot, so the
    // second read starts from the same block. Otherwise the old detail would be counted with the
    // new one.
    for (int id : details()) free_gco_entity(model_.slots(), id);
    model_.block.num_ents = facets + 1;
    // With the count at 0 the same slots gave an empty list; one convergent body is enough for the
    // facet slot to be looked for.
    nx_reader_state.num_convergent_bodies = 1;
    read_groups();
    ASSERT_EQ(details().size(), 1u);
    EXPECT_EQ(members_of(details()[0]), std::vector<int>{facets});
}

TEST_F(Group_Details, DetailsBeyondTheSlotsAllocatedGrowTheBlock)
{
    std::vector<tag_t> groups;
    for (int i = 0; i < 6; ++i) groups.push_back(group({point(i, 0, 0)}));
    while (model_.block.num_ents < model_.block.max_ents) slot(GCO_POINT, NULL_TAG);
    // The block is full here, so even the first of the six details needs a slot that is not yet
    // allocated.
    const int full = model_.block.max_ents;

    read_groups();

    EXPECT_GT(model_.block.max_ents, full);
    ASSERT_EQ(details(full).size(), 6u);
    EXPECT_EQ(model_.block.num_ents, full + 6);
    // The details follow the order in which the groups were made, one slot after another from the
    // old end of the block.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(model_.slot(full + i).he_id, static_cast<int>(groups[i]));
}

TEST_F(Group_Details, GroupsThatHoldOneAnotherAreReadOnce)
{
    const tag_t p = point(0, 0, 0);
    const tag_t a = group({p});
    const tag_t b = group({a});
    ASSERT_EQ(UF_GROUP_add_member_to_group(b, a), 0); // a holds b, b holds a
    // a and b own each other, so neither is top level. Without top there would be no group from
    // which the read could enter the cycle.
    const tag_t top = group({a});
    const int p_slot = slot(GCO_POINT, p);

    const std::string trace = read_groups();

    const int dt = detail_of(top), da = detail_of(a), db = detail_of(b);
    ASSERT_GE(db, 0) << trace;
    EXPECT_EQ(details().size(), 3u);
    EXPECT_EQ(members_of(dt), std::vector<int>{da});
    // The path is top, a, b: a lists its point and then b, whose detail it made, and b meets a
    // again with its detail already there.
    EXPECT_EQ(members_of(da), (std::vector<int>{p_slot, db}));
    EXPECT_EQ(members_of(db), std::vector<int>{}); // a was made by top, not b
    EXPECT_EQ(occurrences(trace, "INFO : Processing members of Group Tag " + std::to_string(a)), 1);
}

TEST_F(Group_Details, TheMembersOfAGroupAreReadOnlyIntoItsOwnDetail)
{
    const tag_t p = point(0, 0, 0);
    const tag_t g = group({p});
    const tag_t other = group({});
    slot(GCO_POINT, p);
    read_groups();
    const int dg = detail_of(g), dother = detail_of(other);
    ASSERT_GE(dg, 0);
    const int first = model_.block.num_ents;
    // The detail must be the one whose slot carries the group's tag. Slot 0 is the point's, and
    // first + 5 lies past the end of the block; both are refused with -1, as is a tag that is no
    // group.
    struct Case {
        const char* what;
        tag_t group;
        int detail;
        int result;
    } cases[] = {{"its detail", g, dg, 0},
                 {"another group's detail", g, dother, -1},
                 {"a slot that is no detail", g, 0, -1},
                 {"a gco id beyond the block", g, first + 5, -1},
                 {"no group", p, dg, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(process_group_members_ug(&model_.block, 0, c.group, c.detail), c.result)
            << c.what;
    EXPECT_EQ(members_of(dg).size(), 1u); // the second read refused the member already there
}

} // namespace

namespace {

using namespace group_read_test;

class Group_Read_Failures : public Group_Read_Test {};

TEST_F(Group_Read_Failures, AGroupWhoseOwnersCannotBeAskedIsTakenAsOwned)
{
    const tag_t first = group({point(0, 0, 0)});
    const tag_t second = group({point(1, 0, 0)});
    // The fault hits the first ask alone, so one group is passed over while the next is still
    // read.
    ASSERT_EQ(nx_inject_faults("UF_GROUP_ask_all_owning_groups=ifail:947015@1"), 0);
    read_groups();
    nx_clear_faults();
    EXPECT_EQ(detail_of(first), -1);
    EXPECT_GE(detail_of(second), 0);
}

TEST_F(Group_Read_Failures, TheCycleEndsWhereItFails)
{
    group({point(0, 0, 0)});
    group({point(1, 0, 0)});
    // The first call of the cycle delivers the first group and the second call fails, so what was
    // read before the failure is kept.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_cycle_objs_in_part=ifail:947015@2"), 0);
    read_groups();
    nx_clear_faults();
    EXPECT_EQ(details().size(), 1u); // the second group is never reached
}

TEST_F(Group_Read_Failures, ADetailThatCannotBeMadeIsReportedAndFailsTheRead)
{
    const tag_t g = group({point(0, 0, 0)});
    const std::string trace = messages([&] {
        // With no store allocation allowed to succeed, the detail's record cannot be made.
        quillon_test::with_store_allocations(
            0, [&] { return get_feature_set_info(&model_.block, part_); });
    });
    EXPECT_EQ(detail_of(g), -1);
    EXPECT_EQ(model_.block.num_ents, 0); // the slot given back
    EXPECT_TRUE(has(trace, "ERROR : no memory for the group detail of tag " + std::to_string(g)))
        << trace;
    // The failure is looked for in the run status, since the lambda drops what the read returns.
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

} // namespace
