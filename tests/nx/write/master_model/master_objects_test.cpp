// What a drawing part takes from its master beyond the drawing: the master's model drafting
// objects (view-dependent ones left out, entities before dimensions), its groups with their
// member names, the view-dependent objects of a drawing's sheet view (the drawing opened, the
// display state given back), the groups made again by name in the drawing part, and the blanking
// of flagged objects there.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "nx/write/entities/wireframe.h"
#include "nx/write/master_model/master_objects.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "tests/nx/write/utilities/writer_fixture.h"

using writer_test::has;
using writer_test::occurrences;
using writer_test::Writer_Test;

namespace {

// Text of a pattern part that holds no objects. pattern() writes it to valve.prt, so that uc5823
// has a file to retrieve from.
const char* const kPatternPart = "QPRT version=1\n"
                                 "part file_id=\"pat\" units=1 tolerance=0.01 modified=0 "
                                 "next_id=1 objects=0\n";
// The fault strings below spell the same number out as "ifail:947004", so the two must change
// together. The return value is then compared with this constant.
constexpr int NX_FAULT = 947004; // an NX status with a message

// The helpers create their objects in whichever part is the work part at the time. A test
// therefore builds the master first, records it, and calls drawing_part() before it makes the
// drawing part's objects with the same helpers.
class Master_Objects_Test : public Writer_Test {
protected:
    // Faults are cleared before the base class cleans up; otherwise one that a test injected and
    // never reached could strike a call made during the cleanup.
    void TearDown() override
    {
        nx_clear_faults();
        Writer_Test::TearDown();
    }

    // Makes a line of length 1 in the work part and gives its tag. A null name leaves the line
    // unnamed. The tests leave x at 0, so their lines lie on top of each other and are told apart
    // by tag and name alone.
    tag_t line(const char* name, double x = 0)
    {
        UF_CURVE_line_t l{{x, 0, 0}, {x, 1, 0}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        if (name != nullptr) {
            EXPECT_EQ(UF_OBJ_set_name(t, name), 0);
        }
        return t;
    }

    // Same contract as line(): a null name makes an unnamed point, which the blanking tests use
    // for an object whose name query has nothing to give.
    tag_t point(const char* name)
    {
        const double p[3] = {1, 2, 3};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &t), 0);
        if (name != nullptr) {
            EXPECT_EQ(UF_OBJ_set_name(t, name), 0);
        }
        return t;
    }

    // The members come by value because UF_GROUP_create_group takes a pointer to non-const tags.
    // An empty list is allowed and gives a group with 0 members; a null name gives an unnamed
    // group.
    static tag_t group(const char* name, std::vector<tag_t> members)
    {
        tag_t g = NULL_TAG;
        EXPECT_EQ(UF_GROUP_create_group(members.data(), static_cast<int>(members.size()), &g), 0);
        if (name != nullptr) {
            EXPECT_EQ(UF_OBJ_set_name(g, name), 0);
        }
        return g;
    }

    // Each call makes a new pattern object, even for a name used before, so two calls with
    // "MANU_TEXT" give two tags of one name. The name is handed to uc5823 and not set with
    // UF_OBJ_set_name.
    tag_t pattern(const char* name)
    {
        // The pattern file is written at the first call of a test and its path kept; later calls
        // retrieve from the same file, whatever name they ask for.
        if (pattern_file_.empty()) pattern_file_ = file("valve.prt", kPatternPart);
        const double p[NX_PATTERN_PARAMETER_COUNT] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
        tag_t t = NULL_TAG;
        EXPECT_EQ(uc5823(pattern_file_.c_str(), name, NX_PATTERN_AUTOSCALE_KEEP, p, &t), 0);
        return t;
    }

    // Makes an unnamed drafting object of the given UF type. It belongs to no view until a test
    // ties it to one with uc6402.
    static tag_t drafting(int type)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(type, 0, &t), 0);
        return t;
    }

    // A second part, the drawing part, made the work part.
    tag_t drawing_part()
    {
        tag_t p = NULL_TAG;
        EXPECT_EQ(UF_PART_new(path("part_dr01.prt").c_str(), UF_PART_METRIC, &p), 0);
        return p;
    }

    // Marks an object for blanking by the mere presence of an attribute titled NX_BLANKED_TITLE,
    // which carries no value. ASSERT_EQ needs a function returning void, and a failure leaves this
    // helper only, not the calling test.
    static void flag(tag_t object)
    {
        ASSERT_EQ(UF_ATTR_set_null_user_attribute(object, NX_BLANKED_TITLE, UF_ATTR_NOT_ARRAY, 0),
                  0);
    }

    // Reads the blank status back from the object's display properties, so a test checks the state
    // of the part itself and not what a message claims.
    static bool blanked(tag_t object)
    {
        UF_OBJ_disp_props_t props;
        EXPECT_EQ(UF_OBJ_ask_display_properties(object, &props), 0);
        return props.blank_status == UF_OBJ_BLANKED;
    }

    // The status is left unchecked, since having no name is an ordinary case here. The buffer
    // starts as an empty string, and that is what an unnamed object gives.
    static std::string name_of(tag_t object)
    {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(object, name);
        return name;
    }

    // The part's groups with their members, in cycling order.
    static std::vector<std::pair<std::string, std::vector<tag_t>>> groups_in(tag_t part)
    {
        std::vector<std::pair<std::string, std::vector<tag_t>>> out;
        // Cycling starts from NULL_TAG and hands the last tag back in to get the next one. It ends
        // at a non-zero status or when NULL_TAG comes back.
        for (tag_t g = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(part, UF_group_type, &g) == 0 && g != NULL_TAG;) {
            tag_t* members = nullptr;
            int n = 0;
            EXPECT_EQ(UF_GROUP_ask_group_data(g, &members, &n), 0);
            out.push_back({name_of(g), std::vector<tag_t>(members, members + n)});
            // The member array was allocated by the UF call and must be released with UF_free. Its
            // tags have been copied into the vector by then.
            UF_free(members);
        }
        return out;
    }

    // The messages print a tag as a signed int, so the expected text is built through the same
    // conversion.
    static std::string tag_text(tag_t t) { return std::to_string(static_cast<int>(t)); }

    // Path of the pattern file, empty until the first pattern() call. GoogleTest builds a new
    // fixture for each test, so no test sees another's path.
    std::string pattern_file_;
};

// --- Model drafting objects.

TEST_F(Master_Objects_Test, ModelDraftingObjectsAreEntitiesThenDimensionsNotViewDependent)
{
    tag_t d1 = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("D1", &d1), 0);
    // The dimension is created before the notes, so finding it last in the result shows an order
    // by type and not by creation.
    const tag_t dimension = drafting(UF_dimension_type);
    const tag_t note = drafting(UF_drafting_entity_type);
    const tag_t on_sheet = drafting(UF_drafting_entity_type);
    const tag_t later_note = drafting(UF_drafting_entity_type);
    // Ties this note to the sheet view of D1, which makes it view-dependent. It must be missing
    // from the list although it has the same type as the two notes that are kept.
    ASSERT_EQ(uc6402("D1@0", on_sheet), 0);
    ASSERT_EQ(UF_OBJ_set_name(note, "N1"), 0);
    line("L1"); // no drafting object

    set_env("KWL_DEBUG", "1");
    // The list starts with a stale entry. The exact comparison below then shows that the call
    // replaces the contents and does not append to them.
    std::vector<tag_t> objects{NULL_TAG};
    const std::string out =
        messages([&] { EXPECT_EQ(ask_model_drafting_objects_ug(part_, &objects), 0); });
    EXPECT_EQ(objects, (std::vector<tag_t>{note, later_note, dimension}));
    EXPECT_TRUE(has(out, "<INFO> - Object " + tag_text(note) +
                             " 'N1', (type 25, stype 0), view status = 0\n"))
        << out;
    EXPECT_TRUE(has(out, "<INFO> - Object " + tag_text(on_sheet) +
                             " '', (type 25, stype 0), view status = 1, viewname = 'D1@0'\n"))
        << out;
    // Four drafting objects were looked at: three notes, one of them left out of the list, and one
    // dimension. The plain line L1 gets no such message.
    EXPECT_EQ(occurrences(out, "<INFO> - Object "), 4);

    set_env("KWL_DEBUG", "");
    unsetenv("KWL_DEBUG");
    // unsetenv alone changes only the process environment. The writer's settings have to be read
    // again before the next call can run without debug output.
    read_nx_write_environment();
    EXPECT_EQ(messages([&] { ask_model_drafting_objects_ug(part_, &objects); }), "");
    // Still 3 and not 6 after a second call with the same vector.
    EXPECT_EQ(objects.size(), 3u);
}

TEST_F(Master_Objects_Test, ADraftingObjectWhoseViewDependencyCannotBeAskedIsLeftOut)
{
    drafting(UF_drafting_entity_type);
    const tag_t dimension = drafting(UF_dimension_type);
    // A fault reads as function, status, and after the @ which call of that function fails. Only
    // that one call fails and later ones work again. Here the first uc6409 call concerns the note,
    // because entities are asked before dimensions, so the dimension still gets through.
    ASSERT_EQ(nx_inject_faults("uc6409=ifail:947004@1"), 0);
    std::vector<tag_t> objects;
    const std::string out =
        messages([&] { EXPECT_EQ(ask_model_drafting_objects_ug(part_, &objects), 0); });
    EXPECT_EQ(objects, (std::vector<tag_t>{dimension}));
    EXPECT_TRUE(has(out, "ERROR : uc6409 - ")) << out;
}

// --- Groups of the master.

TEST_F(Master_Objects_Test, GroupsRecordMembersPatternNamesOnceAndMemberNamesOnePerMember)
{
    const tag_t l1 = line("L1"), l2 = line("L2"), unnamed = line(nullptr);
    const tag_t p1 = pattern("MANU_TEXT"), p2 = pattern("MANU_TEXT"), p3 = pattern("VALVE");
    const tag_t g1 = group("G1", {l1, l2});
    group("EMPTY", {});
    // Patterns and lines are mixed, one pattern name occurs twice and one line has no name. The
    // five members give two pattern names, as MANU_TEXT is kept once, and two object names, as the
    // unnamed line still contributes an empty string.
    const tag_t g2 = group(nullptr, {p1, l1, p2, unnamed, p3});

    set_env("KWL_DEBUG", "1");
    std::vector<Group_Record> groups;
    const std::string out = messages([&] { EXPECT_EQ(ask_group_data_ug(part_, &groups), 0); });
    ASSERT_EQ(groups.size(), 2u) << "a group without members is not recorded";
    EXPECT_EQ(groups[0].group, g1);
    EXPECT_EQ(groups[0].name, "G1");
    EXPECT_EQ(groups[0].members, (std::vector<tag_t>{l1, l2}));
    EXPECT_EQ(groups[0].object_names, (std::vector<std::string>{"L1", "L2"}));
    EXPECT_TRUE(groups[0].pattern_names.empty());
    EXPECT_EQ(groups[1].group, g2);
    EXPECT_EQ(groups[1].name, "");
    // The members keep their order in the group and both MANU_TEXT patterns. Only the list of
    // pattern names drops the repeat.
    EXPECT_EQ(groups[1].members, (std::vector<tag_t>{p1, l1, p2, unnamed, p3}));
    EXPECT_EQ(groups[1].pattern_names, (std::vector<std::string>{"MANU_TEXT", "VALVE"}));
    EXPECT_EQ(groups[1].object_names, (std::vector<std::string>{"L1", ""}));

    EXPECT_TRUE(has(out, "<INFO> - Object " + tag_text(g1) + " 'G1', (type 15, stype 0)\n"));
    EXPECT_TRUE(has(out, "<INFO> - Group 'G1' has 2 members\n"));
    EXPECT_TRUE(has(out, "<INFO> - Group 'EMPTY' has 0 members\n"));
    EXPECT_TRUE(has(out, "<INFO> - grp member 'L2' " + tag_text(l2) + " is type 3, stype 0\n"));
    EXPECT_TRUE(has(out, "<INFO> - Pattern tag '" + tag_text(p3) + "' name 'VALVE', arch_name = '" +
                             pattern_file_ + "'\n"))
        << out;
    EXPECT_TRUE(has(out, "<INFO> -    Retrieve status = 1, layer = 1, view dep status = '0'\n"));
}

TEST_F(Master_Objects_Test, AFailingMemberQueryEndsTheCycleAndKeepsTheGroupsSoFar)
{
    const tag_t l1 = line("L1");
    group("G1", {l1});
    group("G2", {l1});
    group("G3", {l1});
    // The query fails for the second group. G3 could be read but is not reached, since this
    // failure ends the cycling; G1 was complete by then and stays in the result.
    ASSERT_EQ(nx_inject_faults("UF_GROUP_ask_group_data=ifail:947004@2"), 0);
    std::vector<Group_Record> groups;
    const std::string out =
        messages([&] { EXPECT_EQ(ask_group_data_ug(part_, &groups), NX_FAULT); });
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, "G1");
    EXPECT_TRUE(has(out, "ERROR : UF_GROUP_ask_group_data - ")) << out;
}

TEST_F(Master_Objects_Test, UnreadableMembersAndPatternsAreReportedAndTheRestKept)
{
    const tag_t l1 = line("L1"), l2 = line("L2");
    const tag_t p = pattern("VALVE");
    group("LAST_FAILS", {l1, l2});
    group("PATTERN", {p, l1});
    // The second type query (L2, the first group's last member) and the pattern data fail.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_type_and_subtype=ifail:947004@2;uc5822=ifail:947004@1"),
              0);
    std::vector<Group_Record> groups;
    const std::string out =
        messages([&] { EXPECT_EQ(ask_group_data_ug(part_, &groups), NX_FAULT); });
    ASSERT_EQ(groups.size(), 1u) << "the group whose last member query failed is not recorded";
    // Unlike a failure of UF_GROUP_ask_group_data, a failing type query does not stop the cycle:
    // the next group is still read and recorded, while the call as a whole reports the failure.
    EXPECT_EQ(groups[0].name, "PATTERN");
    EXPECT_EQ(groups[0].members, (std::vector<tag_t>{p, l1}));
    // The unreadable pattern stays in the member list and only its name is missing, so the member
    // count of the record is still 2.
    EXPECT_TRUE(groups[0].pattern_names.empty());
    EXPECT_TRUE(has(out, "ERROR : UF_OBJ_ask_type_and_subtype - ")) << out;
    EXPECT_TRUE(
        has(out, "<INFO> - Error - '947004' reading pattern data for tag " + tag_text(p) + "\n"))
        << out;
}

// --- Re-creating the master's groups in the drawing part.

TEST_F(Master_Objects_Test, AMasterGroupIsMadeAgainFromTheDrawingPartObjectsOfItsNames)
{
    group("G1", {line("L1"), line("L2")});
    // The records are taken while the master is the only part made by the test. They carry the
    // names by which the drawing part's objects are matched later.
    std::vector<Group_Record> master;
    ASSERT_EQ(ask_group_data_ug(part_, &master), 0);

    const tag_t dp = drawing_part();
    // The drawing part gets its lines in the order L2, L3, L1 and one unnamed. L3 and the unnamed
    // line match no member name of G1 and must stay out of the group.
    const tag_t l2 = line("L2");
    line("L3");
    const tag_t l1 = line("L1");
    line(nullptr);
    set_env("KWL_DEBUG", "1");
    const std::string out = messages([&] { EXPECT_EQ(regroup_objects_ug(dp, master), 0); });
    const auto groups = groups_in(dp);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].first, "G1");
    EXPECT_EQ(groups[0].second, (std::vector<tag_t>{l2, l1})) << "in the drawing part's order";
    EXPECT_TRUE(has(out, "<INFO> - obj tag " + tag_text(l1) +
                             " name 'L1' (type 3, stype 0), added to group 'G1'\n"))
        << out;
    EXPECT_TRUE(has(out, "<INFO> - Object re-group named 'G1', (2 members)\n"));
}

TEST_F(Master_Objects_Test, InADrawingPartTheMasterGroupIsMadeOfTheComponentsOccurrences)
{
    const tag_t l1 = line("L1"), l2 = line("L2");
    group("G1", {l1, l2});
    std::vector<Group_Record> master;
    ASSERT_EQ(ask_group_data_ug(part_, &master), 0);
    // UF_PART_save works on the work part, so it has to come before drawing_part() changes that.
    // The component added below is loaded by file path and needs the master on disk.
    ASSERT_EQ(UF_PART_save(), 0);

    const tag_t dp = drawing_part();
    // The component sits at the origin with its axes along those of the drawing part.
    const double origin[3] = {0, 0, 0}, axes[6] = {1, 0, 0, 0, 1, 0};
    tag_t instance = NULL_TAG;
    ASSERT_EQ(UF_ASSEM_add_part_to_assembly(dp, path("part.prt").c_str(), nullptr, "part", origin,
                                            axes, -1, &instance, nullptr),
              0);
    const std::string out = messages([&] { EXPECT_EQ(regroup_objects_ug(dp, master), 0); });
    const auto groups = groups_in(dp);
    ASSERT_EQ(groups.size(), 1u) << out;
    EXPECT_EQ(groups[0].first, "G1");
    ASSERT_EQ(groups[0].second.size(), 2u) << out;
    // The new group holds tags of occurrences in the drawing part, not the master's own tags, so
    // the members are compared through their prototypes.
    EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(groups[0].second[0]), l1);
    EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(groups[0].second[1]), l2);
    EXPECT_EQ(groups_in(part_).size(), 1u) << "the master keeps its own group only";
}

TEST_F(Master_Objects_Test, AGroupThatCameWithTheExportIsCompletedNotMadeTwice)
{
    group("G1", {line("L1"), line("L2")});
    std::vector<Group_Record> master;
    ASSERT_EQ(ask_group_data_ug(part_, &master), 0);

    const tag_t dp = drawing_part();
    const tag_t l1 = line("L1"), l2 = line("L2");
    const tag_t exported = group("G1", {l1}); // the export brought the group with L1 only
    // The recorded G1 has two members and the group already present has one. Only L2 is added: L1
    // is not entered a second time and no second G1 appears.
    EXPECT_EQ(regroup_objects_ug(dp, master), 0);
    const auto groups = groups_in(dp);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], (std::pair<std::string, std::vector<tag_t>>{"G1", {l1, l2}}));
    // The one group left and the tag made above still being alive together show that the existing
    // group was extended in place, not deleted and built anew.
    EXPECT_EQ(UF_OBJ_ask_status(exported), UF_OBJ_ALIVE);
}

TEST_F(Master_Objects_Test, TwoGroupsHoldingL1BothReceiveIt)
{
    const tag_t master_l1 = line("L1");
    group("A", {master_l1});
    // X has no counterpart in the drawing part. Group B is still made, with L1 as its only member,
    // so one missing name does not hold back the rest of a group.
    group("B", {line("X"), master_l1});
    std::vector<Group_Record> master;
    ASSERT_EQ(ask_group_data_ug(part_, &master), 0);

    const tag_t dp = drawing_part(); // its standard layout is named "L1" too, and joins nothing
    const tag_t l1 = line("L1");
    EXPECT_EQ(regroup_objects_ug(dp, master), 0);
    const auto groups = groups_in(dp);
    // The single line L1 of the drawing part goes into both groups. A match in A does not use the
    // object up for B.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (std::pair<std::string, std::vector<tag_t>>{"A", {l1}}));
    EXPECT_EQ(groups[1], (std::pair<std::string, std::vector<tag_t>>{"B", {l1}}));
}

TEST_F(Master_Objects_Test, MoreObjectsOfAMemberNameThanMembersFillTheGroupAndTheRestAreErrors)
{
    group("G1", {line("L1"), line("L2")});
    std::vector<Group_Record> master;
    ASSERT_EQ(ask_group_data_ug(part_, &master), 0);

    const tag_t dp = drawing_part();
    // The master's G1 has 2 members, while the drawing part offers three lines L1 and no L2. The
    // first two L1 take both places, the one meant for L2 included, and the third gives the single
    // error line.
    const tag_t first = line("L1"), second = line("L1");
    line("L1");
    const std::string out = messages([&] { EXPECT_EQ(regroup_objects_ug(dp, master), 0); });
    const auto groups = groups_in(dp);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].second, (std::vector<tag_t>{first, second})) << "room for two";
    EXPECT_EQ(
        occurrences(out,
                    "<INFO> - Error - extra group objects found, group 'G1', ent 'L1', type=3\n"),
        1)
        << out;

    // On the error channel.
    progress_log.errors_on = 0;
    // A new part under another file name repeats the surplus from an empty start, since the first
    // drawing part already holds its full G1.
    const tag_t dp2 = [&] {
        tag_t p = NULL_TAG;
        EXPECT_EQ(UF_PART_new(path("part_dr02.prt").c_str(), UF_PART_METRIC, &p), 0);
        return p;
    }();
    line("L1");
    line("L1");
    line("L1");
    EXPECT_FALSE(has(messages([&] { regroup_objects_ug(dp2, master); }), "extra group objects"));
}

TEST_F(Master_Objects_Test, WithQexManuTextPatternsOfARegroupedGroupEndBlanked)
{
    struct Row {
        int qex;
        bool blanked;
    };
    for (const Row row : {Row{1, true}, Row{0, false}}) {
        SCOPED_TRACE(row.qex);
        // Each row builds its own master and drawing part, with the qex value in the file names so
        // that the rows do not collide. The fixture's part is closed here too, so part_ is not
        // used in this test.
        UF_PART_close_all();
        tag_t master_part = NULL_TAG;
        ASSERT_EQ(UF_PART_new(path("m" + std::to_string(row.qex) + ".prt").c_str(), UF_PART_METRIC,
                              &master_part),
                  0);
        // Four members give room for four objects. The drawing part below offers three patterns
        // with matching names and no L1, so the group never fills and blanking is tested apart
        // from the limit.
        group("NOTES", {pattern("MANU_TEXT"), pattern("MANU_TEXT"), pattern("VALVE"), line("L1")});
        std::vector<Group_Record> master;
        ASSERT_EQ(ask_group_data_ug(master_part, &master), 0);

        tag_t dp = NULL_TAG;
        ASSERT_EQ(
            UF_PART_new(path("d" + std::to_string(row.qex) + ".prt").c_str(), UF_PART_METRIC, &dp),
            0);
        const tag_t m1 = pattern("MANU_TEXT"), valve = pattern("VALVE"), m2 = pattern("MANU_TEXT");
        // A pattern whose name is not in the master's group. It must be neither grouped nor
        // blanked.
        const tag_t stray = pattern("OTHER");
        nx_write_settings.qex = row.qex;
        set_env("KWL_DEBUG", "1");
        const std::string out = messages([&] { EXPECT_EQ(regroup_objects_ug(dp, master), 0); });
        EXPECT_EQ(blanked(m1), row.blanked);
        EXPECT_EQ(blanked(m2), row.blanked);
        // VALVE joins the group just as the MANU_TEXT patterns do but stays shown, so membership
        // alone does not blank a pattern.
        EXPECT_FALSE(blanked(valve));
        EXPECT_FALSE(blanked(stray));
        const auto groups = groups_in(dp);
        ASSERT_EQ(groups.size(), 1u);
        // The group is the same for both values of qex, which decides only the blanking. The order
        // is that of creation in the drawing part.
        EXPECT_EQ(groups[0].second, (std::vector<tag_t>{m1, valve, m2}));
        EXPECT_TRUE(has(out, "<INFO> - pattern tag " + tag_text(m2) +
                                 " name 'MANU_TEXT', added to group 'NOTES'\n"))
            << out;
    }
}

TEST_F(Master_Objects_Test, AFullGroupTakesNoMorePatternsAndAnUnreadablePatternIsPassedOver)
{
    // The master's group has two members, one pattern and one line, and so two places to fill.
    group("NOTES", {pattern("MANU_TEXT"), line("L1")});
    std::vector<Group_Record> master;
    ASSERT_EQ(ask_group_data_ug(part_, &master), 0);

    const tag_t dp = drawing_part();
    // Created first, so it is the pattern that the injected uc5822 failure hits. Without a
    // readable name it matches nothing and is neither grouped nor blanked, and the call still
    // returns 0.
    const tag_t unreadable = pattern("MANU_TEXT");
    const tag_t first = pattern("MANU_TEXT"), second = pattern("MANU_TEXT");
    line("L1");
    nx_write_settings.qex = 1;
    ASSERT_EQ(nx_inject_faults("uc5822=ifail:947004@1"), 0);
    const std::string out = messages([&] { EXPECT_EQ(regroup_objects_ug(dp, master), 0); });
    const auto groups = groups_in(dp);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].second, (std::vector<tag_t>{first, second}))
        << "the room is the master's member count, whichever members fill it";
    EXPECT_FALSE(blanked(unreadable));
    EXPECT_TRUE(blanked(first));
    EXPECT_TRUE(blanked(second));
    // The two readable patterns have taken both places before L1 is tried, so the line is turned
    // away although the master's group had one.
    EXPECT_TRUE(
        has(out, "<INFO> - Error - extra group objects found, group 'NOTES', ent 'L1', type=3\n"))
        << out;
}

TEST_F(Master_Objects_Test, AManuTextPatternIsBlankedAtItsMatchEvenWhenTheGroupIsFull)
{
    // One member means one place. The second pattern of the drawing part finds the group full and
    // is blanked all the same, because blanking follows the match of the name and not the entry
    // into the group.
    group("NOTES", {pattern("MANU_TEXT")});
    std::vector<Group_Record> master;
    ASSERT_EQ(ask_group_data_ug(part_, &master), 0);
    const tag_t dp = drawing_part();
    const tag_t first = pattern("MANU_TEXT"), second = pattern("MANU_TEXT");
    nx_write_settings.qex = 1;
    EXPECT_EQ(regroup_objects_ug(dp, master), 0);
    ASSERT_EQ(groups_in(dp).size(), 1u);
    EXPECT_EQ(groups_in(dp)[0].second, (std::vector<tag_t>{first}));
    EXPECT_TRUE(blanked(second));
}

TEST_F(Master_Objects_Test, GroupsWithoutReceivedMembersOrNamesAndNoGroupsAtAll)
{
    // Two edge cases in one master: a group without a name, whose member exists in the drawing
    // part, and a named group whose only member has no counterpart there.
    group(nullptr, {line("L1")});
    group("MISSING", {line("GONE")});
    std::vector<Group_Record> master;
    ASSERT_EQ(ask_group_data_ug(part_, &master), 0);
    ASSERT_EQ(master.size(), 2u);

    const tag_t dp = drawing_part();
    const tag_t l1 = line("L1");
    EXPECT_EQ(regroup_objects_ug(dp, master), 0);
    const auto groups = groups_in(dp);
    ASSERT_EQ(groups.size(), 1u) << "a group that received nothing is not made";
    // The unnamed group is made again and stays unnamed.
    EXPECT_EQ(groups[0], (std::pair<std::string, std::vector<tag_t>>{"", {l1}}));

    // Clears what the steps before have written, so that the journal shows only what the call with
    // an empty list does.
    nx_journal_clear();
    EXPECT_EQ(regroup_objects_ug(dp, {}), 0);
    EXPECT_EQ(nx_journal_text(), "") << "no groups: nothing asked";
}

TEST_F(Master_Objects_Test, AGroupThatCannotBeMadeOrNamedGivesTheFailure)
{
    group("G1", {line("L1")});
    group("G2", {line("L2")});
    std::vector<Group_Record> master;
    ASSERT_EQ(ask_group_data_ug(part_, &master), 0);
    const tag_t dp = drawing_part();
    line("L1");
    line("L2");
    // The first creation is that of G1. Its failure becomes the return value even though G2 is
    // made afterwards.
    ASSERT_EQ(nx_inject_faults("UF_GROUP_create_group=ifail:947004@1"), 0);
    std::string out = messages([&] { EXPECT_EQ(regroup_objects_ug(dp, master), NX_FAULT); });
    EXPECT_TRUE(has(out, "ERROR : UF_GROUP_create_group - ")) << out;
    EXPECT_EQ(groups_in(dp).size(), 1u) << "the next group is still made";

    nx_clear_faults();
    // G2 is there from the first run, which leaves G1 to be made. This time its creation works and
    // its naming fails, and that too is returned as a failure.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_set_name=ifail:947004@1"), 0);
    out = messages([&] { EXPECT_EQ(regroup_objects_ug(dp, master), NX_FAULT); });
    EXPECT_TRUE(has(out, "ERROR : UF_OBJ_set_name - ")) << out;
}

// --- View-dependent objects of a drawing's sheet view.

class Master_View_Objects_Test : public Master_Objects_Test {
protected:
    // D1's sheet view gets a note and a line, D2's sheet view gets one line, and MODEL belongs to
    // no view. A correct list for D1 therefore has exactly two entries. The set-up ends with D2
    // open in the modelling display, so a call for D1 has both a drawing to open and a state to
    // give back.
    void SetUp() override
    {
        Master_Objects_Test::SetUp();
        ASSERT_EQ(nx_create_drawing("D1", &d1_), 0);
        ASSERT_EQ(nx_create_drawing("D2", &d2_), 0);
        note_ = drafting(UF_drafting_entity_type);
        ASSERT_EQ(UF_OBJ_set_name(note_, "TITLE"), 0);
        border_ = line("BORDER");
        ASSERT_EQ(uc6402("D1@0", note_), 0);
        ASSERT_EQ(uc6402("D1@0", border_), 0);
        line("MODEL");
        const tag_t elsewhere = line("OTHER");
        ASSERT_EQ(uc6402("D2@0", elsewhere), 0);
        ASSERT_EQ(UF_DRAW_open_drawing(d2_), 0);
        // The state is set after the drawing is opened, because opening a drawing switches the
        // display to the drawing state and would undo it.
        ASSERT_EQ(UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING), 0);
        // Only the messages for cycling failures need this tag, as they print it after the view's
        // name.
        ASSERT_EQ(UF_DRAW_ask_view_of_drawing(d1_, &sheet_), 0);
    }

    static int state()
    {
        int s = 0;
        EXPECT_EQ(UF_DRAW_ask_display_state(&s), 0);
        return s;
    }

    // Gives NULL_TAG while no drawing is open.
    static tag_t current()
    {
        tag_t d = NULL_TAG;
        EXPECT_EQ(UF_DRAW_ask_current_drawing(&d), 0);
        return d;
    }

    tag_t d1_ = NULL_TAG, d2_ = NULL_TAG, note_ = NULL_TAG, border_ = NULL_TAG;
    tag_t sheet_ = NULL_TAG; // D1's sheet view
};

TEST_F(Master_View_Objects_Test, TheSheetViewsDependentObjectsAreListedAndTheStateGivenBack)
{
    set_env("KWL_DEBUG", "1");
    // A stale entry again, which must be gone from the result.
    std::vector<tag_t> objects{NULL_TAG};
    const std::string out =
        messages([&] { EXPECT_EQ(ask_view_dependent_objects_ug("D1", d1_, "D1@0", &objects), 0); });
    EXPECT_EQ(objects, (std::vector<tag_t>{note_, border_}));
    EXPECT_EQ(state(), NX_DISPLAY_STATE_MODELLING) << "modelling at entry, modelling again";
    EXPECT_EQ(current(), d1_) << "the drawing stays open";
    EXPECT_TRUE(has(out, "<INFO> - State = 1\n"));
    EXPECT_TRUE(has(out, "<INFO> - Current drawing name = 'D2'\n"));
    EXPECT_TRUE(has(out, "\n Processing View Dependent Objects in View D1@0\n\n"));
    EXPECT_TRUE(has(out, "<INFO> - Object " + tag_text(note_) +
                             " (Name 'TITLE', type 25, stype 0) is View Dependent\n"))
        << out;
    EXPECT_TRUE(has(out, "No of View Dependent objects in view D1@0 = 2\n"));
    EXPECT_TRUE(has(out, "\n Processing Visible Objects in View D1@0\n\n"));
    EXPECT_TRUE(has(out, "<INFO> - Object " + tag_text(border_) +
                             " (Name 'BORDER', type 3, stype 0, layer 1) is visible in view\n"))
        << out;
    // The line MODEL is not counted among the visible objects, nor is D2's line. The count matches
    // the two view-dependent objects.
    EXPECT_TRUE(has(out, "No of visible objects in view D1@0 = 2\n"));
}

TEST_F(Master_View_Objects_Test, InDrawingDisplayWithTheDrawingOpenNothingIsSwitched)
{
    // Opening D1 sets the drawing display as well, so both conditions hold before the call. The
    // journal is cleared afterwards, since this opening would otherwise be found in it.
    ASSERT_EQ(UF_DRAW_open_drawing(d1_), 0);
    nx_journal_clear();
    std::vector<tag_t> objects;
    EXPECT_EQ(ask_view_dependent_objects_ug("D1", d1_, "D1@0", &objects), 0);
    EXPECT_EQ(objects.size(), 2u);
    EXPECT_EQ(state(), NX_DISPLAY_STATE_DRAWING);
    const std::string journal = nx_journal_text();
    EXPECT_FALSE(has(journal, "UF_DRAW_open_drawing")) << journal;
    EXPECT_FALSE(has(journal, "UF_DRAW_set_display_state")) << journal;
}

TEST_F(Master_View_Objects_Test, ACyclingFailureGivesNoListAndStillGivesTheStateBack)
{
    // The first cycling call delivers the note and the second one fails. The note already found is
    // not handed out: a failure gives an empty list, not a partial one.
    ASSERT_EQ(nx_inject_faults("UF_VIEW_cycle_objects=ifail:947004@2"), 0);
    std::vector<tag_t> objects;
    const std::string out = messages(
        [&] { EXPECT_EQ(ask_view_dependent_objects_ug("D1", d1_, "D1@0", &objects), NX_FAULT); });
    EXPECT_TRUE(objects.empty());
    EXPECT_TRUE(
        has(out, "Error trying to obtain object for view D1@0, tag " + tag_text(sheet_) + "\n"))
        << out;
    EXPECT_TRUE(has(out, "ERROR : calling UF_VIEW_cycle_objects - "));
    EXPECT_FALSE(has(out, "No of View Dependent objects"));
    EXPECT_EQ(state(), NX_DISPLAY_STATE_MODELLING);
}

TEST_F(Master_View_Objects_Test, FailuresOfTheVisiblePassOnlyEndTheCount)
{
    struct Row {
        int use; // of UF_VIEW_cycle_objects: three list the dependent ones
        const char* line;
        const char* context;
        int count;
    };
    // The dependent pass uses three cycling calls: the note, the border and the end. Call 4 is
    // thus the first of the visible pass and leaves the count at 0, and call 5 follows one counted
    // object and leaves it at 1. The texts are matched exactly, including the capital letter in
    // "View".
    const Row rows[] = {
        {4, "Error 947004 trying to obtain object for View D1@0, tag ",
         "calling UF_VIEW_cycle_objects", 0},
        {5, "Error 947004 trying to obtain object for view D1@0, tag ", "calling uc6457", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.use);
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(
                      ("UF_VIEW_cycle_objects=ifail:947004@" + std::to_string(row.use)).c_str()),
                  0);
        std::vector<tag_t> objects;
        const std::string out = messages(
            [&] { EXPECT_EQ(ask_view_dependent_objects_ug("D1", d1_, "D1@0", &objects), 0); });
        // The dependent objects were complete before the visible pass began, so its failures
        // neither shorten the list nor change the return value of 0.
        EXPECT_EQ(objects.size(), 2u);
        EXPECT_TRUE(has(out, row.line + tag_text(sheet_) + "\n")) << out;
        EXPECT_TRUE(has(out, std::string("ERROR : ") + row.context + " - ")) << out;
        EXPECT_TRUE(
            has(out, "No of visible objects in view D1@0 = " + std::to_string(row.count) + "\n"))
            << out;
    }
}

TEST_F(Master_View_Objects_Test, AnUnknownViewAndAStateThatCannotBeGivenBackAreFailures)
{
    std::vector<tag_t> objects;
    std::string out = messages([&] {
        EXPECT_EQ(ask_view_dependent_objects_ug("D1", d1_, "D9@0", &objects), NX_status_not_found);
    });
    // A failure because of an unknown view also leaves the list empty and the display in the
    // modelling state it had at entry.
    EXPECT_TRUE(objects.empty());
    EXPECT_EQ(state(), NX_DISPLAY_STATE_MODELLING);

    // The second setting of the state is the one back to modelling.
    ASSERT_EQ(nx_inject_faults("UF_DRAW_set_display_state=ifail:947004@2"), 0);
    out = messages(
        [&] { EXPECT_EQ(ask_view_dependent_objects_ug("D1", d1_, "D1@0", &objects), NX_FAULT); });
    EXPECT_TRUE(has(out, "Error 947004 from UF_DRAW_set_display_state\n")) << out;
    EXPECT_TRUE(has(out, "ERROR : UF_DRAW_set_display_state - ")) << out;
    EXPECT_EQ(objects.size(), 2u) << "the list itself is good";
}

TEST_F(Master_View_Objects_Test, AStateOrCurrentDrawingThatCannotBeAskedIsReportedAndTheListMade)
{
    struct Row {
        const char* fault;
        const char* context;
        int state_after; // a state unknown at entry is not given back (opening D1 set drawing)
        tag_t current_after;
    };
    // The two faults leave different traces. With the state unknown, D1 is opened and the drawing
    // display stays. With the current drawing unknown, D2 remains current, and the state known
    // from entry is given back. In both cases the list is complete and the call returns 0.
    const Row rows[] = {
        {"UF_DRAW_ask_display_state=ifail:947004@1", "UF_DRAW_ask_display_state",
         NX_DISPLAY_STATE_DRAWING, d1_},
        {"UF_DRAW_ask_current_drawing=ifail:947004@1", "calling UF_DRAW_ask_current_drawing",
         NX_DISPLAY_STATE_MODELLING, d2_},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.context);
        // Puts back the starting point of the fixture, as the first row leaves D1 open in the
        // drawing display. The fault is injected only after this, so that these calls cannot use
        // it up.
        ASSERT_EQ(UF_DRAW_open_drawing(d2_), 0);
        ASSERT_EQ(UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING), 0);
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(row.fault), 0);
        std::vector<tag_t> objects;
        const std::string out = messages(
            [&] { EXPECT_EQ(ask_view_dependent_objects_ug("D1", d1_, "D1@0", &objects), 0); });
        EXPECT_EQ(objects, (std::vector<tag_t>{note_, border_}));
        EXPECT_TRUE(has(out, std::string("ERROR : ") + row.context + " - ")) << out;
        EXPECT_EQ(current(), row.current_after);
        EXPECT_EQ(state(), row.state_after);
    }
}

TEST_F(Master_View_Objects_Test, NoDrawingOpenOpensTheGivenOne)
{
    // D2 is open from the set-up, so a new part is needed to have no current drawing. Creating
    // SHT1 does not open it, as the check before the call confirms.
    UF_PART_close_all();
    tag_t p = NULL_TAG, d = NULL_TAG;
    ASSERT_EQ(UF_PART_new(path("fresh.prt").c_str(), UF_PART_METRIC, &p), 0);
    ASSERT_EQ(nx_create_drawing("SHT1", &d), 0);
    ASSERT_EQ(current(), NULL_TAG);
    std::vector<tag_t> objects{NULL_TAG};
    const std::string out = messages(
        [&] { EXPECT_EQ(ask_view_dependent_objects_ug("SHT1", d, "SHT1@0", &objects), 0); });
    EXPECT_TRUE(objects.empty());
    EXPECT_EQ(current(), d);
    EXPECT_TRUE(has(out, "No of View Dependent objects in view SHT1@0 = 0\n")) << out;
    EXPECT_TRUE(has(out, "No of visible objects in view SHT1@0 = 0\n")) << out;
}

// --- Blanking of flagged objects.

class Blank_Flagged_Test : public Master_Objects_Test {
protected:
    // Makes one flagged object of each kind that is blanked, and one unflagged line. The cycling
    // tests count calls, so adding objects or changing the order here shifts their numbers.
    void SetUp() override
    {
        Master_Objects_Test::SetUp();
        pt_ = point("P1");
        line_ = line("L1");
        const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        tag_t matrix = NULL_TAG;
        // The arc and the coordinate system share this identity matrix.
        ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
        UF_CURVE_arc_t a;
        a.matrix_tag = matrix;
        a.end_angle = 1;
        a.radius = 2;
        ASSERT_EQ(UF_CURVE_create_arc(&a, &arc_), 0);
        ASSERT_EQ(UF_OBJ_set_name(arc_, "A1"), 0);
        const double p1[3] = {0, 0, 0}, p2[3] = {1, 0, 0}, p3[3] = {0, 1, 0};
        uf5374(p1, p2, p3, &plane_);
        // uf5374 is called without a status to check, so the tag itself must show that the plane
        // was made.
        ASSERT_NE(plane_, NULL_TAG);
        ASSERT_EQ(UF_OBJ_set_name(plane_, "PL"), 0);
        ASSERT_EQ(UF_CSYS_create_csys(p1, matrix, &csys_), 0);
        // Made after line_, so the lines are cycled as line_, PLAIN and the end. It carries no
        // flag and must stay shown.
        plain_ = line("PLAIN");
        for (tag_t t : flagged()) flag(t);
    }

    // The order is that in which the kinds are processed: points, lines, arcs, planes, coordinate
    // systems. Positions in this list serve as indices in the cycling test.
    std::vector<tag_t> flagged() const { return {pt_, line_, arc_, plane_, csys_}; }

    tag_t pt_ = NULL_TAG, line_ = NULL_TAG, arc_ = NULL_TAG, plane_ = NULL_TAG, csys_ = NULL_TAG;
    tag_t plain_ = NULL_TAG;
};

TEST_F(Blank_Flagged_Test, FlaggedPointsLinesArcsPlanesAndCoordinateSystemsEndBlanked)
{
    set_env("KWL_DEBUG", "1");
    const std::string out = messages([&] { EXPECT_EQ(blank_flagged_objects_ug(part_), 0); });
    for (tag_t t : flagged()) EXPECT_TRUE(blanked(t)) << t;
    EXPECT_FALSE(blanked(plain_));
    EXPECT_TRUE(has(out, "Pt tag " + tag_text(pt_) + ", name 'P1' blanked (irc = 0)\n")) << out;
    EXPECT_TRUE(has(out, "Line tag " + tag_text(line_) + ", name 'L1' blanked (irc = 0)\n"));
    EXPECT_TRUE(has(out, "Arc tag " + tag_text(arc_) + ", name 'A1' blanked (irc = 0)\n"));
    EXPECT_TRUE(has(out, "Plane tag " + tag_text(plane_) + ", name 'PL' blanked (irc = 0)\n"));
    // The coordinate system was given no name, and its message has no quoted name either.
    EXPECT_TRUE(has(out, "WCS tag " + tag_text(csys_) + ", name blanked (irc = 0)\n"));

    // The lines go to the write channel.
    progress_log.write_ents_on = 0;
    // The objects are blanked already and debug is still on. Only the channel is switched off, and
    // with it the lines are gone.
    EXPECT_FALSE(has(messages([&] { blank_flagged_objects_ug(part_); }), "blanked"));
}

TEST_F(Blank_Flagged_Test, InADrawingPartTheMastersFlaggedObjectsOccurrencesEndBlankedThereOnly)
{
    // The flags are set in the set-up and must be in the saved file, because the drawing part
    // loads the master by its path.
    ASSERT_EQ(UF_PART_save(), 0);
    const tag_t dp = drawing_part();
    const double origin[3] = {0, 0, 0}, axes[6] = {1, 0, 0, 0, 1, 0};
    tag_t instance = NULL_TAG;
    ASSERT_EQ(UF_ASSEM_add_part_to_assembly(dp, path("part.prt").c_str(), nullptr, "part", origin,
                                            axes, -1, &instance, nullptr),
              0);
    set_env("KWL_DEBUG", "1");
    const std::string out = messages([&] { EXPECT_EQ(blank_flagged_objects_ug(dp), 0); });

    // Each flagged kind's occurrence is blanked in the drawing part, the unflagged line's not.
    std::vector<tag_t> occurrences_blanked, others;
    for (const int type :
         {UF_point_type, UF_line_type, UF_circle_type, UF_plane_type, UF_coordinate_system_type})
        for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(dp, type, &o) == 0 && o != NULL_TAG;) {
            // Objects belonging to the drawing part itself are passed over; only occurrences of
            // the component's objects are sorted and judged.
            if (UF_ASSEM_is_occurrence(o) == 0) continue;
            const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(o);
            // flagged() returns a new vector at each call, so one copy is kept here. Taking
            // begin() and end() from two calls would pair iterators of different vectors.
            const std::vector<tag_t> all = flagged();
            if (std::find(all.begin(), all.end(), prototype) != all.end())
                occurrences_blanked.push_back(o);
            else
                others.push_back(o);
        }
    ASSERT_EQ(occurrences_blanked.size(), 5u) << out;
    for (tag_t o : occurrences_blanked) EXPECT_TRUE(blanked(o)) << o;
    for (tag_t o : others) EXPECT_FALSE(blanked(o)) << o;
    // Blanking an occurrence changes its display in the drawing part only, and the prototype in
    // the master is left as it was.
    for (tag_t t : flagged()) EXPECT_FALSE(blanked(t)) << "the master's own stays shown";
    EXPECT_TRUE(has(out, "name 'P1' blanked (irc = 0)\n")) << "the prototype's name";
}

TEST_F(Blank_Flagged_Test, AFirstCyclingFailureSkipsItsKindWithItsLine)
{
    struct Row {
        int use; // of UF_OBJ_cycle_objs_in_part: one call per object and one more per kind
        const char* line;
        std::vector<int> unblanked; // positions in flagged()
    };
    const Row rows[] = {
        {1, "Error trying to obtain tag of first point object\n", {0}},
        {3, "Error trying to obtain tag of first line object\n", {1}},
        {6, "Error trying to obtain tag of first arc object\n", {2}}, // two lines
        {8, nullptr, {3}},
        {10, "Error trying to obtain tag of first WCS object\n", {4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.use);
        // The row before has blanked most of these objects, so they are shown again first. Without
        // this the skipped kind could look blanked from earlier.
        for (tag_t t : flagged()) ASSERT_EQ(UF_OBJ_set_blank_status(t, UF_OBJ_NOT_BLANKED), 0);
        nx_clear_faults();
        ASSERT_EQ(
            nx_inject_faults(
                ("UF_OBJ_cycle_objs_in_part=ifail:947004@" + std::to_string(row.use)).c_str()),
            0);
        const std::string out =
            messages([&] { EXPECT_EQ(blank_flagged_objects_ug(part_), NX_FAULT); });
        if (row.line != nullptr) {
            EXPECT_TRUE(has(out, row.line)) << out;
        }
        EXPECT_EQ(occurrences(out, "Error trying to obtain tag of first"), row.line ? 1 : 0) << out;
        const std::vector<tag_t> all = flagged();
        for (int i = 0; i < static_cast<int>(all.size()); ++i) {
            // Only the kind whose first call failed stays shown. The four others are blanked,
            // although the call returns the failure.
            const bool skipped =
                std::find(row.unblanked.begin(), row.unblanked.end(), i) != row.unblanked.end();
            EXPECT_EQ(blanked(all[i]), !skipped) << i;
        }
    }
}

TEST_F(Blank_Flagged_Test, ALaterCyclingFailureEndsItsKindOnly)
{
    // The lines' second call (after line_, before PLAIN) fails: the arcs and the rest follow.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_cycle_objs_in_part=ifail:947004@4"), 0);
    const std::string out = messages([&] { EXPECT_EQ(blank_flagged_objects_ug(part_), NX_FAULT); });
    // line_ was handled before the failing call, so it is blanked as well. The object missed is
    // PLAIN, which has no flag.
    for (tag_t t : flagged()) EXPECT_TRUE(blanked(t)) << t;
    // That message is kept for the first call of a kind; a later failure shows in the return
    // value.
    EXPECT_FALSE(has(out, "Error trying to obtain tag of first")) << out;
}

TEST_F(Blank_Flagged_Test, ANameThatCannotBeAskedIsReportedAndTheObjectBlankedAllTheSame)
{
    const tag_t unnamed = point(nullptr);
    flag(unnamed);
    // pt_ is the first object whose name is asked, so the fault hits it and not the unnamed point
    // that was added after it.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_name=ifail:947004@1"), 0);
    const std::string out = messages([&] { EXPECT_EQ(blank_flagged_objects_ug(part_), 0); });
    EXPECT_TRUE(has(out, "Error 947004 trying to obtain Pt name\n")) << out;
    EXPECT_TRUE(blanked(pt_));
    EXPECT_TRUE(blanked(unnamed));
    // Exactly one line, the one for pt_. The unnamed point also yields no name but gives no
    // message.
    EXPECT_EQ(occurrences(out, "trying to obtain"), 1) << "having no name is no failure";
}

TEST_F(Blank_Flagged_Test, ABlankingFailureIsTheAnswer)
{
    // The first object to be blanked is pt_, so it alone stays shown. Its failure is returned even
    // though the later blankings succeed.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_set_blank_status=ifail:947004@1"), 0);
    const std::string out = messages([&] { EXPECT_EQ(blank_flagged_objects_ug(part_), NX_FAULT); });
    EXPECT_TRUE(has(out, "ERROR : UF_OBJ_set_blank_status - ")) << out;
    EXPECT_FALSE(blanked(pt_));
    EXPECT_TRUE(blanked(csys_)) << "the others still blanked";
}

} // namespace
