// Export from a master part into a drawing part holding it as a component: a drawing with its
// sheet view, member view and sheet note, a group with the members exported with it, a type
// that cannot be transferred left out with the rest exported, the checks that copy nothing, the
// export modes journalled, a scripted answer, the drawing part reopened in another process, and
// a label's builder bag and leaders and a PMI dimension's associated objects naming the copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_refsets.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/part/nx_drawing_part_fixture.h"

namespace {

using namespace nx_test;

// Every test starts with the master open and the drawing part made, then exports objects of
// master_ and checks what arrived in drawing_part_. The displayed part is session state shared by
// all calls, so a test that makes or lists objects in the drawing part switches to it first.
class Export : public Drawing_Part_Test {
protected:
    void SetUp() override
    {
        // The base class is set up before either part exists, and the master is opened before the
        // drawing part that holds it as a component.
        Drawing_Part_Test::SetUp();
        open_master();
        make_drawing_part();
    }

    // The tag is not checked here, so a misspelt name shows up only in the call that uses it.
    tag_t master(int type, const char* name) { return named(master_, type, name); }

    // The drawing's sheet view, its member views, its note, the group: the master-model list.
    std::vector<tag_t> drawing_list()
    {
        // The group comes last and callers append its lines after it, so the group is listed
        // before its members and its copy must still find theirs.
        const tag_t d1 = master(UF_drawing_type, "D1");
        tag_t sheet = NULL_TAG;
        // EXPECT and not ASSERT, because an ASSERT returns without a value and does not compile in
        // a function that returns one.
        EXPECT_EQ(UF_DRAW_ask_view_of_drawing(d1, &sheet), 0);
        return {d1, sheet, master(UF_view_type, "TOP@1"),
                objects_of_type(master_, UF_drafting_entity_type).at(0),
                master(UF_group_type, "G")};
    }

    // Options are taken by value with a default, so a test names only the fields it cares about
    // and no change leaks from one call to the next.
    int export_list(const std::vector<tag_t>& list, UF_PART_export_options_s options = {})
    {
        return UF_PART_export_with_options(drawing_part_base().c_str(),
                                           static_cast<int>(list.size()), list.data(), &options);
    }

    int count_in_drawing_part(int type) const
    {
        return static_cast<int>(own_objects(drawing_part_, type).size());
    }

    // Names are copied out before the member array is freed. If the query fails, count stays 0 and
    // the result is an empty list beside the failed expectation.
    static std::vector<std::string> member_names(tag_t group)
    {
        int count = 0;
        tag_t* members = nullptr;
        EXPECT_EQ(UF_GROUP_ask_group_data(group, &members, &count), 0);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(name_of(members[i]));
        UF_free(members);
        return names;
    }
};

TEST_F(Export, TheDrawingGoesWithItsSheetViewMemberViewNoteAndGroup)
{
    std::vector<tag_t> list = drawing_list();
    list.push_back(master(UF_line_type, "L1"));
    list.push_back(master(UF_line_type, "L2"));
    ASSERT_EQ(export_list(list), 0);

    // One drawing (the sheet view listed beside it is no second one), named as in the master.
    const std::vector<tag_t> drawings = objects_of_type(drawing_part_, UF_drawing_type);
    // ASSERT stops the test here, as drawings[0] is read next and an empty list would be read out
    // of bounds.
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(name_of(drawings[0]), "D1");
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(UF_DRAW_ask_view_of_drawing(drawings[0], &sheet), 0);
    EXPECT_EQ(name_of(sheet), "D1@0");

    // Its member view stands on the copied drawing; the note on its sheet view.
    ASSERT_EQ(UF_PART_set_display_part(drawing_part_), 0);
    int count = 0;
    tag_t* views = nullptr;
    ASSERT_EQ(UF_DRAW_ask_views(drawings[0], &count, &views), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(name_of(views[0]), "TOP@1");
    Nx_Member_View_Data data;
    ASSERT_EQ(nx_member_view_data(views[0], &data), 0);
    // Compared by tag, because the master's drawing is also named D1 and a name could not tell the
    // copy from the original.
    EXPECT_EQ(data.drawing, drawings[0]);
    EXPECT_EQ(data.reference[0], 100);
    EXPECT_EQ(data.reference[1], 50);
    UF_free(views);
    const std::vector<tag_t> notes = objects_of_type(drawing_part_, UF_drafting_entity_type);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(view_of(notes[0]), "D1@0");

    // The group holds the copies; the lines keep name, attribute and display.
    const tag_t group = named(drawing_part_, UF_group_type, "G");
    ASSERT_NE(group, NULL_TAG);
    // The comparison is by order as well as content: the copies must be listed as L1, then L2.
    EXPECT_EQ(member_names(group), (std::vector<std::string>{"L1", "L2"}));
    const tag_t l1 = named(drawing_part_, UF_line_type, "L1");
    int title_type = 0;
    // title_type starts at 0 and is filled in by the lookup, so the check below needs the
    // attribute found on the copy and of string type.
    ASSERT_EQ(UF_ATTR_find_attribute(l1, UF_ATTR_string, "MAKER", &title_type), 0);
    EXPECT_EQ(title_type, UF_ATTR_string);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(l1, &props), 0);
    EXPECT_EQ(props.color, 6);

    // The master keeps what it had.
    EXPECT_EQ(objects_of_type(master_, UF_drawing_type).size(), 2u);
    // A move instead of a copy would leave fewer than these two lines, L1 and L2.
    EXPECT_EQ(objects_of_type(master_, UF_line_type).size(), 2u);
}

TEST_F(Export, AGroupKeepsOnlyTheMembersExportedWithIt)
{
    // G holds both L1 and L2 in the master, but only L2 is listed. A group does not pull its
    // members along, so L1 stays behind and drops out of the copied group.
    ASSERT_EQ(export_list({master(UF_group_type, "G"), master(UF_line_type, "L2")}), 0);
    const tag_t group = named(drawing_part_, UF_group_type, "G");
    ASSERT_NE(group, NULL_TAG);
    EXPECT_EQ(member_names(group), std::vector<std::string>{"L2"});
    // One line in all: L1 was not copied loose beside the group either.
    EXPECT_EQ(count_in_drawing_part(UF_line_type), 1);
}

TEST_F(Export, ATypeThatCannotBeTransferredIsLeftOutAndTheRestExported)
{
    const tag_t expression = objects_of_type(master_, NX_expression_type).at(0);
    // The expression stands between two objects that can be copied, so the export has to carry on
    // past it to reach P1. The call reports partial success, not failure.
    ASSERT_EQ(export_list({master(UF_line_type, "L1"), expression, master(UF_point_type, "P1")}),
              NX_status_export_partial);
    // The number itself is pinned because the scripted answer in a later test spells it out as
    // text, "answer:641075@1".
    EXPECT_EQ(NX_status_export_partial, 641075);
    EXPECT_EQ(count_in_drawing_part(UF_line_type), 1);
    EXPECT_EQ(count_in_drawing_part(UF_point_type), 1);
    EXPECT_EQ(count_in_drawing_part(NX_expression_type), 0);
}

TEST_F(Export, TransferableTypes)
{
    struct Case {
        int type;
        bool transferable;
    };
    // Both answers are covered, and a negative code is expected to give false like any other type
    // that cannot go. The table is not the whole list: the trace line, exported in another test,
    // has no row.
    const Case cases[] = {
        {UF_point_type, true},
        {UF_line_type, true},
        {UF_circle_type, true},
        {UF_coordinate_system_type, true},
        {UF_plane_type, true},
        {UF_drawing_type, true},
        {UF_view_type, true},
        {UF_group_type, true},
        {UF_drafting_entity_type, true},
        {UF_dimension_type, true},
        {UF_pattern_type, true},
        {UF_solid_type, true},
        {NX_part_type, false},
        {UF_component_type, false},
        {NX_instance_type, false},
        {UF_reference_set_type, false},
        {UF_feature_type, false},
        {NX_expression_type, false},
        {NX_layout_type, false},
        // A tabular note's sections, rows, columns and cells are its own: never copied apart.
        {UF_tabular_note_type, false},
        // Section lines (and their segments) and kanji notes hang on their drawing's views.
        {UF_section_line_type, false},
        {NX_section_segment_type, false},
        {UF_kanji_note_type, false},
        {-7, false},
    };
    // EXPECT lets the loop run through all rows after a mismatch, and the message gives the type
    // code, since the row itself would not be named.
    for (const Case& c : cases)
        EXPECT_EQ(UF_OBJ_is_type_transferable(c.type), c.transferable) << "type " << c.type;
}

TEST_F(Export, RefusedRequestsCopyNothing)
{
    // L1 is a good object and is part of each list below, so any refused call that copied before
    // checking would raise the line count tested at the end.
    const tag_t l1 = master(UF_line_type, "L1");
    UF_PART_export_options_s options;
    // No loaded part of the name (with or without its folder).
    EXPECT_EQ(UF_PART_export_with_options(path("nowhere").c_str(), 1, &l1, &options),
              NX_status_not_found);
    // Into a new part (flag 1) is not taken; export modes beyond 2.
    options.new_part = 1;
    EXPECT_EQ(export_list({l1}, options), NX_status_bad_value);
    // Clearing the options before each new case leaves one bad field at a time, so a refusal has a
    // single cause.
    options = {};
    options.second_mode = 3;
    EXPECT_EQ(export_list({l1}, options), NX_status_bad_value);
    options = {};
    // The lower bound: with 3 refused above and 2 and 1 accepted in the journal test, this pins
    // the other end of the range.
    options.first_mode = -1;
    EXPECT_EQ(export_list({l1}, options), NX_status_bad_value);
    // An object of another part, or gone, in the list: nothing copied, not even L1.
    ASSERT_EQ(UF_PART_set_display_part(drawing_part_), 0);
    // The point is made while the drawing part is displayed, which puts it there and makes it a
    // foreign object in an export from the master.
    const tag_t seed = point(1, 1, 1);
    // The master is displayed again, so that the seed's owner is the only thing wrong with the
    // next request.
    ASSERT_EQ(UF_PART_set_display_part(master_), 0);
    // L1 is valid and comes first, so the whole list must be checked before the first object is
    // copied.
    EXPECT_EQ(export_list({l1, seed}), NX_status_bad_tag);
    // Here the second tag names no object at all, and the answer is the same as for an object of
    // another part.
    EXPECT_EQ(export_list({l1, 0xFFFFFFF0u}), NX_status_bad_tag);
    // Into the part itself.
    options = {};
    EXPECT_EQ(UF_PART_export_with_options(path("master").c_str(), 1, &l1, &options),
              NX_status_bad_value);
    EXPECT_EQ(UF_PART_export_with_options(nullptr, 1, &l1, &options), NX_status_null_argument);
    EXPECT_EQ(export_list({l1}, options), 0); // the same request, well formed, copies
    // A null options pointer is refused; it does not stand for default options.
    EXPECT_EQ(UF_PART_export_with_options(drawing_part_base().c_str(), 1, &l1, nullptr),
              NX_status_null_argument);
    EXPECT_EQ(UF_PART_export_with_options(drawing_part_base().c_str(), -1, &l1, &options),
              NX_status_bad_value);
    // The single line comes from the one well-formed call above. Two or more would mean that a
    // refused request had copied L1.
    EXPECT_EQ(count_in_drawing_part(UF_line_type), 1);
    EXPECT_EQ(count_in_drawing_part(UF_point_type), 1); // the seed point only
}

TEST_F(Export, TheModesAreJournalledAndTheAnswerCanBeScripted)
{
    const tag_t l1 = master(UF_line_type, "L1");
    // Emptied first, so the text searched below can only come from the export that follows.
    nx_journal_clear();
    UF_PART_export_options_s options;
    options.first_mode = 2;
    options.second_mode = 1;
    ASSERT_EQ(export_list({l1}, options), 0);
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("new_part=0, first_mode=2, second_mode=1"), std::string::npos)
        << journal;

    // A scripted answer: the copy is made, the status is the one given.
    ASSERT_EQ(nx_inject_faults("UF_PART_export_with_options=answer:641075@1"), 0);
    // The list holds one line, which can be transferred, so the partial status can only come from
    // the script.
    EXPECT_EQ(export_list({l1}), NX_status_export_partial);
    // Two lines: one from the journalled export and one from this scripted call, which shows that
    // the copying really ran.
    EXPECT_EQ(count_in_drawing_part(UF_line_type), 2);
    // An injected failure copies nothing.
    ASSERT_EQ(nx_inject_faults("UF_PART_export_with_options=ifail:5@1"), 0);
    // The injected code 5 reaches the caller unchanged.
    EXPECT_EQ(export_list({l1}), 5);
    EXPECT_EQ(count_in_drawing_part(UF_line_type), 2);
}

TEST_F(Export, NamesTakenInTheDrawingPartGetANumber)
{
    // The drawing part's seed drawing has the master drawing's name.
    ASSERT_EQ(UF_PART_set_display_part(drawing_part_), 0);
    // Made while the drawing part is displayed, so this D1 belongs to it and takes the name before
    // the export runs.
    tag_t seed = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("D1", &seed), 0);
    ASSERT_EQ(UF_PART_set_display_part(master_), 0);
    ASSERT_EQ(export_list({master(UF_drawing_type, "D1")}), 0);
    std::vector<std::string> names;
    for (tag_t d : objects_of_type(drawing_part_, UF_drawing_type)) names.push_back(name_of(d));
    // The seed keeps D1 and the incoming copy becomes D1_1: the object already there is never the
    // one renamed.
    EXPECT_EQ(names, (std::vector<std::string>{"D1", "D1_1"}));
}

TEST_F(Export, WhatAnObjectNeedsGoesWithIt)
{
    // The arc and csys share one matrix; the trace line needs L1.
    ASSERT_EQ(export_list({master(UF_circle_type, "A1"),
                           own_objects(master_, UF_coordinate_system_type).at(0),
                           own_objects(master_, UF_traceline_type).at(0)}),
              0);
    EXPECT_EQ(count_in_drawing_part(UF_circle_type), 1);
    EXPECT_EQ(count_in_drawing_part(UF_coordinate_system_type), 1);
    EXPECT_EQ(count_in_drawing_part(UF_traceline_type), 1);
    // L1 is not in the list. It is here because the trace line refers to it, whereas a group's
    // unlisted members stay behind.
    EXPECT_EQ(count_in_drawing_part(UF_line_type), 1);
    const tag_t arc = named(drawing_part_, UF_circle_type, "A1");
    UF_CURVE_arc_t data;
    ASSERT_EQ(UF_CURVE_ask_arc_data(arc, &data), 0);
    EXPECT_EQ(data.radius, 5);
    // The arc holds its matrix by tag. If the matrix were not copied too, the new arc would point
    // into the master, and the owner asked for here would be the wrong part.
    tag_t owner = NULL_TAG;
    ASSERT_EQ(UF_OBJ_ask_owning_part(data.matrix_tag, &owner), 0);
    EXPECT_EQ(owner, drawing_part_);
    // Saved and opened again, the drawing part holds them whole.
    ASSERT_EQ(UF_PART_set_display_part(drawing_part_), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(drawing_part_, 0, 1), 0);
    UF_PART_load_status_t status;
    // The open writes a fresh tag into drawing_part_, so the lookups and counts after it work on
    // the reopened part.
    ASSERT_EQ(UF_PART_open(path("master_dr01.prt").c_str(), &drawing_part_, &status), 0)
        << nx_last_load_error();
    UF_PART_free_load_status(&status);
    // The arc is looked up again by name, because its earlier tag belongs to the part that was
    // closed.
    ASSERT_EQ(UF_CURVE_ask_arc_data(named(drawing_part_, UF_circle_type, "A1"), &data), 0);
    EXPECT_EQ(data.arc_center[1], 2);
    EXPECT_EQ(count_in_drawing_part(UF_traceline_type), 1);
}

TEST_F(Export, ASheetOrMemberViewListedAloneBringsItsDrawing)
{
    const tag_t d1 = master(UF_drawing_type, "D1");
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(UF_DRAW_ask_view_of_drawing(d1, &sheet), 0);
    ASSERT_EQ(export_list({sheet}), 0);
    EXPECT_EQ(count_in_drawing_part(UF_drawing_type), 1);
    // The first export already left a D1 in the drawing part. It is not reused: each export brings
    // its own copy of the drawing.
    ASSERT_EQ(export_list({master(UF_view_type, "TOP@1")}), 0);
    // A second copy of D1 under a number, holding the member view.
    const tag_t again = named(drawing_part_, UF_drawing_type, "D1_1");
    ASSERT_NE(again, NULL_TAG);
    ASSERT_EQ(UF_PART_set_display_part(drawing_part_), 0);
    int count = 0;
    tag_t* views = nullptr;
    ASSERT_EQ(UF_DRAW_ask_views(again, &count, &views), 0);
    // The member view listed alone hangs on the new drawing, not on the copy made by the export
    // before it.
    EXPECT_EQ(count, 1);
    UF_free(views);
}

// A drafting aid made from pieces on D2, dependent on its sheet view.
class Export_Drafting : public Drawing_Part_Test {
protected:
    void SetUp() override
    {
        Drawing_Part_Test::SetUp();
        // The records refer to each other by id: 15 is the aid, and 10, which comes from the base
        // fixture's master, is the D2 it lies on. The name and the view dependence are records of
        // their own that point back to @15.
        open_master({"assorted_parts id=15 type=25 drawing=@10 matrix=1,0,0,0,1,0,0,0,1 "
                     "origin=0,0,0 arc_flags= arcs= arrow_types=1 arrows=5,6,0.5 segments=1 "
                     "lines=0,0,10,0 text_flags=1 texts=2,3",
                     "assorted_string of=@15 text=\"25.4\"", "name of=@15 text=\"AID\"",
                     "view_dependent of=@15 view=@10"});
        make_drawing_part();
    }
};

TEST_F(Export_Drafting, ADraftingObjectGoesWithTheDrawingItLiesOn)
{
    // Only the aid is listed, not D2. The two temporary vectors live until the end of the full
    // expression, so their data pointers stay valid during the call; the second holds one set of
    // default options.
    ASSERT_EQ(UF_PART_export_with_options(
                  drawing_part_base().c_str(), 1,
                  std::vector<tag_t>{named(master_, UF_drafting_entity_type, "AID")}.data(),
                  std::vector<UF_PART_export_options_s>(1).data()),
              0);
    const tag_t aid = named(drawing_part_, UF_drafting_entity_type, "AID");
    ASSERT_NE(aid, NULL_TAG);
    tag_t drawing = NULL_TAG;
    double matrix[9], origin[3];
    ASSERT_EQ(nx_ask_drafting_plane(aid, &drawing, matrix, origin), 0);
    // The tag must be that of the D2 in the drawing part. A copy still tied to the master's
    // drawing would fail here, though both have the same name.
    EXPECT_EQ(drawing, named(drawing_part_, UF_drawing_type, "D2"));
    EXPECT_EQ(view_of(aid), "D2@0");
    // Saved and opened again, the copy keeps its pieces on its drawing.
    ASSERT_EQ(UF_PART_set_display_part(drawing_part_), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(drawing_part_, 0, 1), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("master_dr01.prt").c_str(), &drawing_part_, &status), 0)
        << nx_last_load_error();
    UF_PART_free_load_status(&status);
    UF_DRF_assortpart_arc_t arc;
    UF_DRF_assortpart_arrow_t arrow;
    UF_DRF_assortpart_line_t line;
    UF_DRF_assortpart_text_t text;
    // A new lookup after the reopen, since aid was a tag of the closed part.
    const tag_t again = named(drawing_part_, UF_drafting_entity_type, "AID");
    ASSERT_EQ(nx_ask_assorted_parts(again, &arc, &arrow, &line, &text), 0);
    ASSERT_EQ(line.count, 1);
    // The record's segment is lines=0,0,10,0, so index 2 is its third value, 10.
    EXPECT_EQ(line.data[2], 10);
    ASSERT_EQ(text.count, 1);
    EXPECT_STREQ(text.strings[0], "25.4");
    // Released only after the text has been compared, as the strings belong to these structures.
    nx_free_assorted_parts(&arc, &arrow, &line, &text);
    ASSERT_EQ(nx_ask_drafting_plane(again, &drawing, matrix, origin), 0);
    EXPECT_EQ(drawing, named(drawing_part_, UF_drawing_type, "D2"));
}

// A label on D1 tied to point P1 in member view TOP@1.
class Export_Label : public Drawing_Part_Test {
protected:
    void SetUp() override
    {
        Drawing_Part_Test::SetUp();
        // Here @15 is the label, and @4, @9 and @6 are D1, P1 and TOP@1 in the base fixture's
        // master.
        open_master({"label id=15 drawing=@4 matrix=1,0,0,0,1,0,0,0,1 plane=0,0,0 rows=\"A\" "
                     "origin=5,6,0 attach=1 object=@9 view=@6 assoc_type=5 position=1,2 "
                     "model=0,0,0",
                     "name of=@15 text=\"LABEL\"", "view_dependent of=@15 view=@4"});
        make_drawing_part();
    }
};

TEST_F(Export_Label, WhatALeaderIsTiedToGoesWithItsLabel)
{
    // Neither the point nor the view is listed, so both can reach the drawing part only by way of
    // the label.
    ASSERT_EQ(UF_PART_export_with_options(
                  drawing_part_base().c_str(), 1,
                  std::vector<tag_t>{named(master_, UF_drafting_entity_type, "LABEL")}.data(),
                  std::vector<UF_PART_export_options_s>(1).data()),
              0);
    const tag_t label = named(drawing_part_, UF_drafting_entity_type, "LABEL");
    ASSERT_NE(label, NULL_TAG);
    Nx_Label_Data data;
    ASSERT_EQ(nx_ask_label(label, &data), 0);
    EXPECT_EQ(data.association.object_tag, named(drawing_part_, UF_point_type, "P1"));
    EXPECT_EQ(data.association.object_view_tag, named(drawing_part_, UF_view_type, "TOP@1"));
    // The lookup gives NULL_TAG when the name is missing, so two nulls would satisfy the
    // comparison with P1. This rules that out.
    EXPECT_NE(data.association.object_tag, NULL_TAG);
    EXPECT_EQ(data.attach_type, NX_LEADER_ATTACH_OBJECT);
}

// No SetUp of its own: each test hands its own extra records to open_master and must then call
// make_drawing_part itself.
class Export_Body : public Drawing_Part_Test {};

TEST_F(Export_Body, ANumberedNameStaysWithinTheLongestName)
{
    // A name that already fills the limit, so a number cannot simply be added at its end.
    const std::string longest(NX_OBJ_NAME_MAX, 'W');
    open_master({"drawing id=15 layers=1", "name of=@15 text=\"" + longest + "\""});
    make_drawing_part();
    const tag_t wide = named(master_, UF_drawing_type, longest);
    ASSERT_NE(wide, NULL_TAG);
    UF_PART_export_options_s options;
    // The first export takes the name as it is; the second finds it taken and has to number its
    // copy.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(UF_PART_export_with_options(drawing_part_base().c_str(), 1, &wide, &options), 0);
    std::vector<std::string> names;
    for (tag_t d : own_objects(drawing_part_, UF_drawing_type)) names.push_back(name_of(d));
    // The last two characters give way to "_1", so the numbered name is exactly as long as the
    // first and still within the limit.
    EXPECT_EQ(names,
              (std::vector<std::string>{longest, longest.substr(0, longest.size() - 2) + "_1"}));
}

TEST_F(Export_Body, ABodyIsCopiedIntoTheDrawingPart)
{
    std::string solid = block_solid_record(path("block.prt"));
    ASSERT_FALSE(solid.empty());
    // The swap is by position, not by search: it relies on the record beginning with "solid id=1".
    // Those ten characters become "solid id=15", the id that the extra records here start from.
    solid.replace(0, std::string("solid id=1").size(), "solid id=15");
    open_master({solid});
    make_drawing_part();
    const tag_t body = own_objects(master_, UF_solid_type).at(0);
    UF_PART_export_options_s options;
    ASSERT_EQ(UF_PART_export_with_options(drawing_part_base().c_str(), 1, &body, &options), 0);
    const std::vector<tag_t> bodies = own_objects(drawing_part_, UF_solid_type);
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_EQ(UF_PART_set_display_part(drawing_part_), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    // Closed after the save, so the open below has to read the copied body from the file.
    ASSERT_EQ(UF_PART_close(drawing_part_, 0, 1), 0);
    // The master's body is untouched; the copy reopens as a body of the drawing part.
    EXPECT_EQ(UF_OBJ_ask_status(body), UF_OBJ_ALIVE);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("master_dr01.prt").c_str(), &drawing_part_, &status), 0)
        << nx_last_load_error();
    UF_PART_free_load_status(&status);
    EXPECT_EQ(own_objects(drawing_part_, UF_solid_type).size(), 1u);
}

TEST_F(Export_Body, ABodyThatCannotBeCopiedLeavesNothingCopied)
{
    std::string solid = block_solid_record(path("block.prt"));
    ASSERT_FALSE(solid.empty());
    solid.replace(0, std::string("solid id=1").size(), "solid id=15");
    open_master({solid});
    make_drawing_part();
    // The body stands between the two lines, so the failure comes with L1 ahead of it in the list
    // and L2 still to come.
    const std::vector<tag_t> list = {named(master_, UF_line_type, "L1"),
                                     own_objects(master_, UF_solid_type).at(0),
                                     named(master_, UF_line_type, "L2")};
    // Counted beforehand, so the check does not depend on how many lines the drawing part shows at
    // the start.
    const size_t before = objects_of_type(drawing_part_, UF_line_type).size();
    // The fault is set in the kernel's own body copy, below the export call. The caller therefore
    // sees NX_status_kernel_failed, not the 5 given here.
    ASSERT_EQ(kernel_inject_faults("kernel_copy_body=ifail:5@1"), 0);
    UF_PART_export_options_s options;
    EXPECT_EQ(UF_PART_export_with_options(drawing_part_base().c_str(), 3, list.data(), &options),
              NX_status_kernel_failed);
    EXPECT_EQ(objects_of_type(drawing_part_, UF_line_type).size(), before);
    EXPECT_TRUE(own_objects(drawing_part_, UF_solid_type).empty());
    // The drawing part still saves and reopens whole, and the export goes through after.
    EXPECT_EQ(UF_PART_export_with_options(drawing_part_base().c_str(), 3, list.data(), &options),
              0);
    // Exactly L1 and L2 from the second export. An L1 left over from the failed one would make
    // three.
    EXPECT_EQ(own_objects(drawing_part_, UF_line_type).size(), 2u);
    ASSERT_EQ(UF_PART_set_display_part(drawing_part_), 0);
    EXPECT_EQ(UF_PART_save(), 0);
}

// Writes the part as text using names and no tags, so results from two processes can be compared.
// It is a free function because the child runs it without the fixture.
std::string describe_drawing_part(tag_t part)
{
    std::string out;
    for (tag_t d : objects_of_type(part, UF_drawing_type)) {
        out += "drawing " + object_name(d) + "\n";
        int count = 0;
        tag_t* views = nullptr;
        if (UF_DRAW_ask_views(d, &count, &views) == 0)
            for (int i = 0; i < count; ++i) out += " view " + object_name(views[i]) + "\n";
        // Outside the if, so it runs whether or not the query worked; a failed query leaves count
        // at 0 and adds no view lines.
        UF_free(views);
    }
    for (tag_t n : objects_of_type(part, UF_drafting_entity_type)) {
        int dependent = 0;
        // Zeroed first, so the line reads "note on " with nothing after it if the call leaves the
        // buffer alone.
        char view[UF_OBJ_NAME_BUFSIZE + 2] = {};
        uc6409(n, &dependent, view);
        out += std::string("note on ") + view + "\n";
    }
    for (tag_t g : objects_of_type(part, UF_group_type)) {
        int count = 0;
        tag_t* members = nullptr;
        UF_GROUP_ask_group_data(g, &members, &count);
        out += "group " + object_name(g) + ":";
        for (int i = 0; i < count; ++i) out += " " + object_name(members[i]);
        out += "\n";
        UF_free(members);
    }
    return out;
}

// The child's side of the next test, a plain TEST so that no master is built in that process. The
// suite name is passed there as text, and the parent test's name here, so renaming either one
// means changing its string too.
TEST(ExportChild, Describe)
{
    describe_in_child("Export.TheDrawingPartReopensInAnotherProcess", describe_drawing_part);
}

TEST_F(Export, TheDrawingPartReopensInAnotherProcess)
{
    std::vector<tag_t> list = drawing_list();
    list.push_back(master(UF_line_type, "L1"));
    list.push_back(master(UF_line_type, "L2"));
    ASSERT_EQ(export_list(list), 0);
    ASSERT_EQ(UF_PART_set_display_part(drawing_part_), 0);
    // The child reads the part from disk, so it must be saved before the child starts.
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string expected = describe_drawing_part(drawing_part_);
    // The text is pinned before the two processes are compared; otherwise two equally incomplete
    // descriptions would agree and pass.
    EXPECT_EQ(expected, "drawing D1\n view TOP@1\nnote on D1@0\ngroup G: L1 L2\n");
    EXPECT_EQ(reopened_in_child("ExportChild", path("master_dr01.prt"), path("out.txt")), expected);
}

} // namespace

namespace {

// A label's builder bag and leaders go with it, naming the copies of what was exported with it;
// what stayed behind is none in the bag and drops out of the leaders.
TEST_F(Export, ALabelsBagAndLeadersNameTheCopies)
{
    const tag_t l1 = master(UF_line_type, "L1"), l2 = master(UF_line_type, "L2");
    char rows[1][NX_NOTE_ROW_SIZE] = {"R"};
    const double at[3] = {0, 0, 0};
    UF_DRF_object_s none;
    UF_DRF_init_object_structure(&none);
    tag_t label = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_label(1, rows, at, NX_LEADER_ATTACH_POSITION, &none, at, &label), 0);
    Nx_Builder_Bag bag;
    bag.kind = NX_BUILDER_BAG_NOTE;
    // Two entries, one for the line that is exported and one for the line that stays behind.
    bag.leaders.resize(2);
    bag.leaders[0].arrow_object = l1;
    bag.leaders[1].arrow_object = l2;
    ASSERT_EQ(nx_set_builder_bag(label, bag), 0);
    Nx_Label_Leader leader;
    // L2, which stays behind, comes first, so dropping it must bring L1 forward to index 0.
    leader.objects = {{l2, NULL_TAG}, {l1, NULL_TAG}};
    ASSERT_EQ(nx_set_label_leaders(label, {leader}), 0);
    ASSERT_EQ(export_list({label, l1}), 0);

    const tag_t copy = objects_of_type(drawing_part_, UF_drafting_entity_type).at(0);
    const tag_t l1_copy = named(drawing_part_, UF_line_type, "L1");
    ASSERT_NE(l1_copy, NULL_TAG);
    Nx_Builder_Bag copied;
    ASSERT_EQ(nx_ask_builder_bag(copy, &copied), 0);
    // The bag keeps both entries and empties the second, so positions in it do not shift. The
    // leader's object list below shrinks from two to one instead.
    ASSERT_EQ(copied.leaders.size(), 2u);
    EXPECT_EQ(copied.leaders[0].arrow_object, l1_copy);
    EXPECT_EQ(copied.leaders[1].arrow_object, NULL_TAG);
    UF_DRF_label_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_label_info(copy, &info), 0);
    ASSERT_EQ(info->num_leaders, 1);
    // Checked before objects[0] is read. L2 is not brought along here, unlike the point that the
    // label in Export_Label is tied to.
    ASSERT_EQ(info->leaders[0].num_objects, 1);
    EXPECT_EQ(info->leaders[0].objects[0].object, l1_copy);
    UF_DRF_free_label(&info);
}

// A hole dimension associated with arc A1 and point P1 of the master.
class Export_Pmi_Dimension : public Drawing_Part_Test {
protected:
    void SetUp() override
    {
        Drawing_Part_Test::SetUp();
        // In objects=12,9 the ids are A1 and P1 of the base fixture's master, in that order.
        // reference=1 is what the reference flag is checked against later.
        open_master({"pmi_object id=15 type=26 subtype=0",
                     "pmi_dimension of=@15 class=1 reference=1 tolerance_type=0 method=9 "
                     "hole_style=0 objects=12,9 features= parameters=",
                     "name of=@15 text=\"HOLE\""});
        make_drawing_part();
    }

    // The names of the exported dimension's associated objects, as its builder gives them.
    std::vector<std::string> associated_names()
    {
        const tag_t copy = named(drawing_part_, UF_dimension_type, "HOLE");
        EXPECT_NE(copy, NULL_TAG);
        std::vector<std::string> names;
        auto* part = dynamic_cast<NXOpen::Part*>(NXOpen::NXObjectManager::Get(drawing_part_));
        auto* d = dynamic_cast<NXOpen::Annotations::PmiHoleDimension*>(
            NXOpen::NXObjectManager::Get(copy));
        EXPECT_NE(d, nullptr);
        // An ASSERT cannot be used in a function that returns a value, so it leaves by hand before
        // a null pointer is used. The empty list then fails the caller's comparison as well.
        if (part == nullptr || d == nullptr) return names;
        EXPECT_TRUE(d->ReferenceDimensionFlag());
        auto* b = part->Dimensions()->CreatePmiRadialDimensionBuilder(d);
        for (auto* o : b->AssociatedObjects()->Nxobjects()->GetSelectObjectArray()) {
            NXOpen::NXObject* v = o->Value();
            // An empty selection is written as "-", so an object left behind as a null entry would
            // show in the list and not pass unnoticed.
            names.push_back(v == nullptr ? "-" : name_of(v->Tag()));
        }
        // The builder only served to read the selection: it is destroyed without a commit, so the
        // dimension is not edited.
        b->Destroy();
        return names;
    }
};

TEST_F(Export_Pmi_Dimension, ItsAssociatedObjectsAreTheCopiesOfThoseExportedWithIt)
{
    const tag_t hole = named(master_, UF_dimension_type, "HOLE");
    const tag_t arc = named(master_, UF_circle_type, "A1");
    ASSERT_NE(hole, NULL_TAG);
    ASSERT_NE(arc, NULL_TAG);
    // P1 stays behind: only A1's copy is left, and it is the drawing part's own.
    ASSERT_EQ(UF_PART_export_with_options(drawing_part_base().c_str(), 2,
                                          std::vector<tag_t>{hole, arc}.data(),
                                          std::vector<UF_PART_export_options_s>(1).data()),
              0);
    // One name and no "-": P1 has dropped out of the list altogether, as in a label's leaders and
    // unlike the builder bag.
    EXPECT_EQ(associated_names(), std::vector<std::string>{"A1"});
    EXPECT_NE(named(drawing_part_, UF_circle_type, "A1"), NULL_TAG);
}

} // namespace
