// Occurrences of a component's points, lines, arcs, planes and coordinate systems in the
// assembly: cycled there by type, placed by the component, answering their prototype's name and
// attributes, blanked there only and saved by instance path and prototype handle; damaged
// records refused; member views exported into the assembly show the occurrences as they showed
// the prototypes. Several parts at once: a loaded part added as it is, the drawing part closed
// alone, part names as full paths.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_arrangements.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_refsets.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/part/nx_drawing_part_fixture.h"

namespace {

using namespace nx_test;

// c.prt: one object of each kind that has occurrences, and a line that depends on a view (none).
std::string component_text()
{
    // The file id "comp" and an object's id make the handle by which the assembly's records name a
    // prototype, such as "comp:1" for the point. The second argument is the next free id, one
    // above the last used here. Changing an id means changing the handles in the tests below.
    return part_file("comp", 10,
                     {"point id=1 at=1,2,3", "name of=@1 text=\"P\"",
                      "attribute of=@1 title=\"KW_BLANKED\" type=4 index=-3 value=null",
                      "line id=2 start=0,0,0 end=5,0,0", "name of=@2 text=\"L\"",
                      "matrix id=3 values=1,0,0,0,1,0,0,0,1",
                      "arc id=4 matrix=@3 angles=0,3 centre=0,0,0 radius=5",
                      "plane id=5 origin=0,0,1 normal=0,0,1",
                      "dplane id=6 origin=0,0,2 normal=0,1,0 size=50",
                      "csys id=7 origin=0,0,3 matrix=@3", "line id=8 start=0,0,0 end=0,5,0",
                      "modelview id=9 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
                      "name of=@9 text=\"V\"", "view_dependent of=@8 view=@9"});
}

// The base fixture supplies the master and drawing parts; this class adds a small assembly with
// one component. Tags belong to the loaded parts, so after reopen() a test has to look its objects
// up again, which is why occurrences() is called anew each time.
class Object_Occurrences : public Drawing_Part_Test {
protected:
    // a.prt holding c.prt as C1 at (10, 0, 0), opened.
    void open_assembly(const std::vector<std::string>& extra = {})
    {
        write_text(path("c.prt"), component_text());
        std::vector<std::string> records = {component(1, "c.prt", "", "C1", "10,0,0")};
        records.insert(records.end(), extra.begin(), extra.end());
        write_text(path("a.prt"), part_file("a", 2, records));
        reopen();
    }

    void reopen()
    {
        // With all parts closed first, the open reads a.prt and its component from disk, and what
        // is then found must have come from the files.
        UF_PART_close_all();
        UF_PART_load_status_t status;
        ASSERT_EQ(UF_PART_open(path("a.prt").c_str(), &assembly_, &status), 0)
            << nx_last_load_error();
        UF_PART_free_load_status(&status);
    }

    // The assembly's occurrences of the type.
    std::vector<tag_t> occurrences(int type) const
    {
        // Cycling the assembly by type gives its own objects and the occurrences alike, so the own
        // ones are filtered out here.
        std::vector<tag_t> out;
        for (tag_t t : objects_of_type(assembly_, type))
            if (UF_ASSEM_is_occurrence(t)) out.push_back(t);
        return out;
    }

    static int blank_of(tag_t object)
    {
        UF_OBJ_disp_props_t props;
        EXPECT_EQ(UF_OBJ_ask_display_properties(object, &props), 0);
        return props.blank_status;
    }

    tag_t assembly_ = NULL_TAG;
};

TEST_F(Object_Occurrences, EachKindHasOneOccurrencePlacedByTheComponent)
{
    open_assembly();
    struct Case {
        int type;
        double x, y, z; // the first three values placed by (10, 0, 0)
    };
    const Case cases[] = {
        {UF_point_type, 11, 2, 3},       {UF_line_type, 10, 0, 0},
        {UF_circle_type, 0, 0, 0},       {UF_plane_type, 10, 0, 1},
        {UF_datum_plane_type, 10, 0, 2}, {UF_coordinate_system_type, 10, 0, 3},
    };
    // Checks both directions of the link: the prototype has the type asked for, and the occurrence
    // belongs to the assembly's single component.
    for (const Case& c : cases) {
        const std::vector<tag_t> occs = occurrences(c.type);
        ASSERT_EQ(occs.size(), 1u) << "type " << c.type; // the view-dependent line has none
        const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(occs[0]);
        int type = 0, subtype = 0;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(prototype, &type, &subtype), 0);
        EXPECT_EQ(type, c.type);
        const tag_t part_occ = UF_ASSEM_ask_part_occurrence(occs[0]);
        EXPECT_EQ(part_occ, children_of(UF_ASSEM_ask_root_part_occ(assembly_)).at(0));
    }
    // The component stands at (10, 0, 0), so the point (1, 2, 3) is answered as (11, 2, 3) through
    // the ordinary curve call, with no transformation by the caller.
    double at[3] = {};
    ASSERT_EQ(UF_CURVE_ask_point_data(occurrences(UF_point_type)[0], at), 0);
    EXPECT_EQ(at[0], 11);
    EXPECT_EQ(at[1], 2);
    EXPECT_EQ(at[2], 3);
    UF_CURVE_line_t line;
    ASSERT_EQ(UF_CURVE_ask_line_data(occurrences(UF_line_type)[0], &line), 0);
    EXPECT_EQ(line.start_point[0], 10);
    // Both ends are moved: 0 + 10 and 5 + 10.
    EXPECT_EQ(line.end_point[0], 15);
    // The assembly's own objects are none of them.
    EXPECT_TRUE(own_objects(assembly_, UF_point_type).empty());
}

TEST_F(Object_Occurrences, OccurrencesFollowTheirComponentToAnotherArrangement)
{
    open_assembly();
    tag_t arrangement = NULL_TAG;
    ASSERT_EQ(nx_create_arrangement(assembly_, "MOVED", &arrangement), 0);
    // NULL_TAG starts the cycle. The assembly has one component, so the first instance is the one
    // wanted.
    const tag_t instance = UF_ASSEM_cycle_inst_of_part(assembly_, NULL_TAG);
    // A quarter turn about Z and (0, 20, 0): the point (1, 2, 3) goes to (-2, 21, 3).
    const double origin[3] = {0, 20, 0}, turn[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    // Rows of the matrix are the images of the axes: 1 * (0, 1, 0) + 2 * (-1, 0, 0) + 3 * (0, 0,
    // 1) is (-2, 1, 3), and the origin adds 20 to Y. The position replaces the component's (10, 0,
    // 0) and is not added to it, or X would come out as 8. It takes effect once the arrangement is
    // active, so the points are asked after the next call.
    ASSERT_EQ(nx_set_arrangement_position(arrangement, instance, origin, turn), 0);
    ASSERT_EQ(UF_ASSEM_set_active_arrangement(arrangement), 0);
    double at[3] = {};
    ASSERT_EQ(UF_CURVE_ask_point_data(occurrences(UF_point_type).at(0), at), 0);
    EXPECT_NEAR(at[0], -2, 1e-12);
    EXPECT_NEAR(at[1], 21, 1e-12);
    EXPECT_NEAR(at[2], 3, 1e-12);
    // The line's far end (5, 0, 0) goes to (0, 25, 0).
    UF_CURVE_line_t line;
    ASSERT_EQ(UF_CURVE_ask_line_data(occurrences(UF_line_type).at(0), &line), 0);
    EXPECT_NEAR(line.end_point[0], 0, 1e-12);
    EXPECT_NEAR(line.end_point[1], 25, 1e-12);
}

TEST_F(Object_Occurrences, AnOccurrenceAnswersItsPrototypesNameAndAttributes)
{
    open_assembly();
    const tag_t point = occurrences(UF_point_type).at(0);
    EXPECT_EQ(name_of(point), "P");
    int title_type = 0;
    ASSERT_EQ(UF_ATTR_find_attribute(point, UF_ATTR_null, "KW_BLANKED", &title_type), 0);
    EXPECT_EQ(title_type, UF_ATTR_null);
    // The line has no such attribute. The call still returns 0 and reports the absence as type 0,
    // so the type must be checked and not the return value. The variable holds UF_ATTR_null from
    // the call before, which shows that it is reset.
    ASSERT_EQ(UF_ATTR_find_attribute(occurrences(UF_line_type).at(0), UF_ATTR_null, "KW_BLANKED",
                                     &title_type),
              0);
    EXPECT_EQ(title_type, 0);
}

TEST_F(Object_Occurrences, BlankingAnOccurrenceBlanksItThereOnlyAndIsSaved)
{
    open_assembly();
    const tag_t point = occurrences(UF_point_type).at(0);
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(point);
    ASSERT_EQ(UF_OBJ_set_blank_status(point, UF_OBJ_BLANKED), 0);
    EXPECT_EQ(blank_of(point), UF_OBJ_BLANKED);
    // The blank status belongs to the occurrence, so neither the prototype nor the other
    // occurrences of the same component change.
    EXPECT_EQ(blank_of(prototype), UF_OBJ_NOT_BLANKED);
    EXPECT_EQ(blank_of(occurrences(UF_line_type).at(0)), UF_OBJ_NOT_BLANKED);
    // UF_PART_save takes no part, so the assembly is made the display part first.
    ASSERT_EQ(UF_PART_set_display_part(assembly_), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string text = quillon_test::read_all(path("a.prt"));
    // The path gives the component's id in the assembly, 1, and the object is the handle of the
    // point inside the component's own file.
    EXPECT_NE(text.find("object_occurrence path=1 object=\"comp:1\" blank=1"), std::string::npos)
        << text;
    reopen();
    // The tags from before the reopen are not used again. The same three checks are repeated on
    // freshly found objects, so the record must have been matched to the right occurrence and to
    // nothing else.
    EXPECT_EQ(blank_of(occurrences(UF_point_type).at(0)), UF_OBJ_BLANKED);
    EXPECT_EQ(blank_of(UF_ASSEM_ask_prototype_of_occ(occurrences(UF_point_type).at(0))),
              UF_OBJ_NOT_BLANKED);
    EXPECT_EQ(blank_of(occurrences(UF_line_type).at(0)), UF_OBJ_NOT_BLANKED);
}

TEST_F(Object_Occurrences, AGroupKeepsItsOccurrenceMembersAcrossASave)
{
    open_assembly();
    // Creating the point and the group and saving all take no part argument, so the display part
    // has to be set before them.
    ASSERT_EQ(UF_PART_set_display_part(assembly_), 0);
    const tag_t part_occ = children_of(UF_ASSEM_ask_root_part_occ(assembly_)).at(0);
    const tag_t own = point(7, 7, 7);
    // An own object is placed between occurrences on purpose, and the component itself is a member
    // too. The file keeps own members in the group's record and the others in group_occurrence
    // records, so this order is not the one read back.
    const tag_t members[] = {occurrences(UF_point_type).at(0), own, occurrences(UF_line_type).at(0),
                             part_occ};
    tag_t group = NULL_TAG;
    ASSERT_EQ(UF_GROUP_create_group(members, 4, &group), 0);
    ASSERT_EQ(UF_OBJ_set_name(group, "G"), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string text = quillon_test::read_all(path("a.prt"));
    for (const char* line : {"group_occurrence of=@", " path=1 object=\"comp:1\"\n",
                             " path=1 object=\"comp:2\"\n", " path=1 object=\"\"\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    reopen();
    const tag_t again = named(assembly_, UF_group_type, "G");
    int count = 0;
    tag_t* list = nullptr;
    ASSERT_EQ(UF_GROUP_ask_group_data(again, &list, &count), 0);
    // Copied out before the list, which the caller must free, is released.
    std::vector<tag_t> got(list, list + count);
    UF_free(list);
    // The own member first (as its record gives it), then the occurrences as they are built.
    ASSERT_EQ(got.size(), 4u);
    // Just the first place is fixed. The other three are looked up by count, and with the size of
    // 4 this proves that each is there once, whatever their order.
    EXPECT_FALSE(UF_ASSEM_is_occurrence(got[0]));
    for (tag_t expected : {occurrences(UF_point_type).at(0), occurrences(UF_line_type).at(0),
                           children_of(UF_ASSEM_ask_root_part_occ(assembly_)).at(0)})
        EXPECT_EQ(std::count(got.begin(), got.end(), expected), 1);
}

TEST_F(Object_Occurrences, DamagedRecordsRefuseTheFile)
{
    struct Case {
        const char* record;
        const char* message;
    };
    // In the assembly written below, @1 is the component, @2 an empty group and @9 nothing. The
    // edits with view=@1 therefore name no view either, yet the range and flag messages are
    // expected: these fields are checked before the view is looked up. A path is a list of ids,
    // all above 0, so "1,0" fails like "0".
    const Case cases[] = {
        {"object_occurrence path=1 object=\"comp1\" blank=1", "bad object occurrence handle"},
        {"object_occurrence path=1 object=\"\" blank=1", "bad object occurrence handle"},
        {"object_occurrence path=0 object=\"comp:1\" blank=1", "id must be above 0"},
        {"object_occurrence path=1 object=\"comp:1\" blank=7", "bad object occurrence blank"},
        {"object_occurrence_view path=1 object=\"comp:2\" view=@9 range=0,1 color=-1 font=0 "
         "width=-1 erased=1",
         "names no model view or drawing"},
        {"object_occurrence_view path=1 object=\"comp:2\" view=@1 range=0.5,0.2 color=-1 font=1 "
         "width=-1 erased=0",
         "bad object occurrence edit"},
        {"object_occurrence_view path=1 object=\"comp:2\" view=@1 range=0,0.5 color=-1 font=0 "
         "width=-1 erased=1",
         "an erasure covers 0..1"},
        {"object_occurrence_view path=1 object=\"comp:2\" view=@1 range=0,1 color=-1 font=0 "
         "width=-1 erased=2",
         "bad erased flag"},
        {"group_occurrence of=@1 path=1 object=\"comp:1\"", "names no group"},
        {"group_occurrence of=@2 path=1 object=\"comp1\"", "bad object occurrence handle"},
        {"group_occurrence of=@2 path=1,0 object=\"\"", "id must be above 0"},
    };
    write_text(path("c.prt"), component_text());
    for (const Case& c : cases) {
        write_text(
            path("a.prt"),
            part_file("a", 3, {component(1, "c.prt", "", "C1"), "group id=2 members=", c.record}));
        UF_PART_load_status_t status;
        tag_t part = NULL_TAG;
        EXPECT_NE(UF_PART_open_quiet(path("a.prt").c_str(), &part, &status), 0) << c.record;
        UF_PART_free_load_status(&status);
        EXPECT_NE(nx_last_load_error().find(c.message), std::string::npos)
            << c.record << ": " << nx_last_load_error();
        EXPECT_NE(nx_last_load_error().find("a.prt: line 5:"), std::string::npos)
            << nx_last_load_error();
    }
    // A well-formed pair loads; the erasure names a view of the assembly (its component @1
    // names none: a view is needed).
    write_text(path("a.prt"),
               part_file("a", 3,
                         {component(1, "c.prt", "", "C1"),
                          "modelview id=2 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
                          "name of=@2 text=\"W\"",
                          "object_occurrence_view path=1 object=\"comp:2\" view=@2 range=0,1 "
                          "color=-1 font=0 width=-1 erased=1"}));
    reopen();
    const tag_t view = named(assembly_, UF_view_type, "W");
    const tag_t line = occurrences(UF_line_type).at(0);
    tag_t o = NULL_TAG;
    std::vector<tag_t> shown;
    // The cycle starts from NULL_TAG and ends when it gives NULL_TAG back or returns an error.
    // Without the reset of o just before, it would not start at the first object.
    while (UF_VIEW_cycle_objects(view, NX_VIEW_CYCLE_VISIBLE, &o) == 0 && o != NULL_TAG)
        shown.push_back(o);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), line), 0);
    // The point is still shown, so the line is missing because of the erasure and not because the
    // view is empty.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), occurrences(UF_point_type).at(0)), 1);
}

// --- Member views exported into the drawing part: master.prt's TOP@1 has L2 erased.

std::string shown_in_member_view(tag_t part)
{
    // Gives the names of the lines visible in the view TOP@1, one to a line, marked when they are
    // occurrences. The same function serves the master, the drawing part and the child process, so
    // the mark is what tells a copied line from an occurrence.
    std::string out;
    for (tag_t v : objects_of_type(part, UF_view_type)) {
        if (object_name(v) != "TOP@1") continue;
        tag_t o = NULL_TAG;
        while (UF_VIEW_cycle_objects(v, NX_VIEW_CYCLE_VISIBLE, &o) == 0 && o != NULL_TAG) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
            if (type == UF_line_type)
                out += object_name(o) + (UF_ASSEM_is_occurrence(o) ? " (occurrence)\n" : "\n");
        }
    }
    return out;
}

// The first argument is the full name of the parent test, and the parent names this suite in turn,
// so both strings must follow when either test is renamed.
TEST(ObjectOccurrencesChild, Describe)
{
    describe_in_child("Object_Occurrences.AMemberViewShowsTheOccurrencesOfWhatItShowed",
                      shown_in_member_view);
}

TEST_F(Object_Occurrences, AMemberViewShowsTheOccurrencesOfWhatItShowed)
{
    // The master must be open before the drawing part is made, since the drawing part takes it as
    // its component.
    open_master();
    make_drawing_part();
    const tag_t d1 = named(master_, UF_drawing_type, "D1");
    // The drawing and its member view go out together, and the count passed to the export must
    // match this list.
    const std::vector<tag_t> list = {d1, named(master_, UF_view_type, "TOP@1")};
    UF_PART_export_options_s options;
    ASSERT_EQ(UF_PART_export_with_options(drawing_part_base().c_str(), 2, list.data(), &options),
              0);
    // L2 is erased in the master's view and must stay away in both parts. The master still shows
    // its own line, so the export left its view as it was.
    EXPECT_EQ(shown_in_member_view(master_), "L1\n");
    EXPECT_EQ(shown_in_member_view(drawing_part_), "L1 (occurrence)\n");
    ASSERT_EQ(UF_PART_set_display_part(drawing_part_), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    // The child sees only what was saved, so this checks that the view's link to the occurrences
    // is in the file and not just in memory.
    EXPECT_EQ(reopened_in_child("ObjectOccurrencesChild", path("master_dr01.prt"), path("o.txt")),
              "L1 (occurrence)\n");
}

TEST_F(Object_Occurrences, ALoadedPartIsAddedAsItIsAndTheDrawingPartClosesAlone)
{
    open_master();
    // An unsaved line of the master: the component shows it, so the master was not read again.
    const double ends[6] = {0, 0, 0, 0, 0, 9};
    UF_CURVE_line_t unsaved;
    std::copy(ends, ends + 3, unsaved.start_point);
    std::copy(ends + 3, ends + 6, unsaved.end_point);
    tag_t line = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&unsaved, &line), 0);
    ASSERT_EQ(UF_OBJ_set_name(line, "NEW"), 0);
    // Opened under a relative name, the master reports its full path; added by the full path.
    char cwd[4096] = {};
    // The working directory is shared by the whole process. It is remembered here and put back
    // once the drawing part is made, because later tests may depend on it.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    char name[MAX_FSPEC_BUFSIZE] = {};
    ASSERT_EQ(UF_PART_ask_part_name(master_, name), 0);
    EXPECT_EQ(std::string(name), path("master.prt"));
    // The relative name is resolved against the current directory and leads to the part already
    // loaded, not to a second one.
    EXPECT_EQ(UF_PART_ask_part_tag("master.prt"), master_);
    make_drawing_part();
    ASSERT_EQ(chdir(cwd), 0);
    // Added on layer -1: the component's objects keep their own layers.
    const tag_t occ = children_of(UF_ASSEM_ask_root_part_occ(drawing_part_)).at(0);
    const auto* component =
        dynamic_cast<NXOpen::Assemblies::Component*>(NXOpen::NXObjectManager::Get(occ));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetLayerOption(), NXOpen::NX_COMPONENT_LAYER_ORIGINAL);
    // L2 is listed although TOP@1 has it erased: an erasure acts in its view, while this cycles
    // the part. NEW was never saved, so it can only come from the master in memory. The comparison
    // also fixes the order.
    std::vector<std::string> names;
    for (tag_t t : objects_of_type(drawing_part_, UF_line_type))
        if (UF_ASSEM_is_occurrence(t)) names.push_back(object_name(t));
    EXPECT_EQ(names, (std::vector<std::string>{"L1", "L2", "NEW"}));
    // The drawing part saved and closed alone: the master stays, with its unsaved line.
    ASSERT_EQ(UF_PART_set_display_part(drawing_part_), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    // The 0 closes the named part without its components; the 1 used for the same argument
    // elsewhere would take them along.
    ASSERT_EQ(UF_PART_close(drawing_part_, 0, 1), 0);
    EXPECT_EQ(UF_PART_is_loaded(path("master_dr01.prt").c_str()), NX_PART_NOT_LOADED);
    EXPECT_EQ(UF_PART_is_loaded(path("master.prt").c_str()), NX_PART_FULLY_LOADED);
    // This is the tag from before the drawing part existed. That it is still alive shows the
    // master was neither closed nor read again.
    EXPECT_EQ(UF_OBJ_ask_status(line), UF_OBJ_ALIVE);
}

} // namespace
