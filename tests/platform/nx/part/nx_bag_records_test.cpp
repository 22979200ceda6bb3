// Builder bags, annotation views and label leaders in the part file: a bag with its leaders
// (picks by reference, jogs, a damaged jog array, values outside the enums) and line
// components, the views an annotation is shown in, a label's leaders on two objects with their
// views come back in another process after a save; damaged records refuse the file with their
// line (a table), as the fuzz seeds show.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/platform/nx/part/record_text_edits.h"
#include "tests/support/scratch_dir.h"

namespace {

// An object without a name and NULL_TAG both give an empty string, so a missing reference shows as
// a gap in the descriptions: "on  in  stub" for a leader with neither object nor view.
std::string name_of(tag_t o)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (o != NULL_TAG) UF_OBJ_ask_name(o, name);
    return name;
}

// Adds nothing when the object has no bag to give, which is why the line of label L2 goes straight
// from its name to its leaders.
void describe_bag(std::ostringstream& out, tag_t o)
{
    Nx_Builder_Bag b;
    if (nx_ask_builder_bag(o, &b) != 0) return;
    out << " bag=" << b.kind << " colour=" << b.text_colour[0] << "," << b.text_colour[1] << ","
        << b.text_colour[2] << " size=" << b.text_size << " id=" << b.id_symbol_size
        << " x=" << b.draw_x;
    for (const Nx_Leader_Bag& l : b.leaders) {
        out << " [leader " << l.arrow[0] << "," << l.arrow[1] << "," << l.arrow[2] << " on "
            << name_of(l.arrow_object) << " in " << name_of(l.arrow_view) << " stub " << l.stub_size
            << " " << l.arrowhead << " " << l.stub_side << " " << l.terminator_type << " array "
            << l.jog_array_size << " jogs";
        // The jogs are listed from the vector whatever jog_array_size says, so a cut array stays
        // visible: the first leader of make_part reads "array 1" and is still followed by two
        // jogs.
        for (const auto& j : l.jogs) out << " " << j[0] << "," << j[1] << "," << j[2];
        out << "]";
    }
    for (const auto& line : b.line_components) {
        out << " line";
        for (double v : line) out << " " << v;
    }
}

// Adds nothing for an object that is not a label. The info comes from the call and must go back
// through UF_DRF_free_label, so a new way out of this function after the first check has to free
// it too.
void describe_label_leaders(std::ostringstream& out, tag_t o)
{
    UF_DRF_label_info_t* info = nullptr;
    if (UF_DRF_ask_label_info(o, &info) != 0) return;
    for (int k = 0; k < info->num_leaders; ++k) {
        const UF_DRF_label_leader_s& l = info->leaders[k];
        out << " {attach " << l.leader_attach_type;
        // Each object is written as name/view. An object picked without a view ends at the slash,
        // as "P1/".
        for (int j = 0; j < l.num_objects; ++j)
            out << " " << name_of(l.objects[j].object) << "/" << name_of(l.objects[j].view);
        // The segments lie in one flat array, six numbers each. The separator is a space where j
        // is a multiple of six and a comma elsewhere, so one segment reads " 3,4,0,40,30,0".
        for (int j = 0; j < 6 * l.num_segments; ++j) out << (j % 6 ? "," : " ") << l.segments[j];
        out << "}";
    }
    UF_DRF_free_label(&info);
}

// Every drafting aid of the part: its name, bag, views (by name) and label leaders.
std::string describe(tag_t part)
{
    std::ostringstream out;
    // Seventeen significant digits tell any two doubles apart, so a value changed in its last bit
    // by saving and loading changes the text. 0.1 therefore shows as 0.10000000000000001, while
    // 0.25 and 3.5 stay short.
    out.precision(17);
    tag_t o = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &o) == 0 && o != NULL_TAG) {
        out << name_of(o);
        describe_bag(out, o);
        describe_label_leaders(out, o);
        out << "\n";
    }
    return out.str();
}

// Holds one part with its two labels and the tags needed to change them. The tags belong to the
// part made in make_part: once it is closed, a test has to find its objects again by name in the
// part it loads.
class Nx_Bag_Records : public Nx_Test {
protected:
    // Label "L1" attached to point "P1", with a datum target's bag of two leaders (the first
    // picked on "P2" in view "SIDE" with two jogs and a cut jog array, the second with values
    // outside the enums) and a line component, shown in views "SIDE" then "TOP", its leaders
    // set on "P2" (in "SIDE") and "P1"; label "L2" keeps its made leader.
    void make_part()
    {
        part_ = new_part("bags.prt");
        const tag_t p1 = point(1, 2, 0), p2 = point(3, 4, 0);
        ASSERT_EQ(UF_OBJ_set_name(p1, "P1"), 0);
        ASSERT_EQ(UF_OBJ_set_name(p2, "P2"), 0);
        Nx_Model_View_Spec spec;
        spec.name = "SIDE";
        ASSERT_EQ(nx_create_model_view(&spec, &side_), 0);
        spec.name = "TOP";
        ASSERT_EQ(nx_create_model_view(&spec, &top_), 0);
        char rows[1][NX_NOTE_ROW_SIZE] = {"ROW"};
        // The leader a label is made with runs from end to at, which L2 keeps as the segment
        // 1,2,0,40,30,0.
        const double at[3] = {40, 30, 0}, end[3] = {1, 2, 0};
        UF_DRF_object_s on;
        UF_DRF_init_object_structure(&on);
        // One pick on P1, with no view, serves both labels.
        on.object_tag = p1;
        ASSERT_EQ(UF_DRF_create_label(1, rows, at, NX_LEADER_ATTACH_OBJECT, &on, end, &l1_), 0);
        ASSERT_EQ(UF_DRF_create_label(1, rows, at, NX_LEADER_ATTACH_OBJECT, &on, end, &l2_), 0);
        ASSERT_EQ(UF_OBJ_set_name(l1_, "L1"), 0);
        ASSERT_EQ(UF_OBJ_set_name(l2_, "L2"), 0);
        Nx_Builder_Bag bag;
        bag.kind = NX_BUILDER_BAG_DATUM_TARGET;
        // Component 1 is left out on purpose of the assignments here and reads back as 0, giving
        // the colour 0.25,0,1.
        bag.text_colour[0] = 0.25;
        bag.text_colour[2] = 1;
        bag.text_size = 3.5;
        bag.id_symbol_size = 0.1;
        bag.draw_x = true;
        Nx_Leader_Bag first;
        first.arrow[0] = 3;
        first.arrow[1] = 4;
        first.arrow_object = p2;
        first.arrow_view = side_;
        first.stub_size = 2.5;
        first.arrowhead = 13;
        first.stub_side = 1;
        first.terminator_type = 3;
        first.jogs = {{{10, 11, 12}}, {{13, 14, 15}}};
        // The size is one less than the two jogs given, and both facts have to survive the save.
        // The size is stored beside the jogs, not worked out from them; for two jogs the loader
        // refuses -2 and 3.
        first.jog_array_size = 1;
        // Arrow, references, stub size and jogs keep their defaults, so this leader also covers
        // null references and an empty jog list, with its jog array size at -1.
        Nx_Leader_Bag second;
        second.arrowhead = -5;
        second.stub_side = 7;
        second.terminator_type = 99;
        bag.leaders = {first, second};
        bag.line_components = {{{0, 0, 0, 5, 0, 0}}};
        ASSERT_EQ(nx_set_builder_bag(l1_, bag), 0);
        // The order counts: the views have to come back as SIDE, then TOP.
        ASSERT_EQ(nx_set_annotation_views(l1_, {side_, top_}), 0);
        // This leader takes the place of the one UF_DRF_create_label made, so L1 ends with a
        // single leader that has two objects, the second without a view.
        Nx_Label_Leader leader;
        leader.objects = {{p2, side_}, {p1, NULL_TAG}};
        leader.segments = {{{3, 4, 0, 40, 30, 0}}};
        ASSERT_EQ(nx_set_label_leaders(l1_, {leader}), 0);
    }

    // Saves and closes the part, then gives the text of its file. The checks are EXPECT because
    // ASSERT needs a function that returns void. The fixture's tags must not be used after this
    // call.
    std::string saved()
    {
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        return quillon_test::read_all(path("bags.prt"));
    }

    tag_t part_ = NULL_TAG, side_ = NULL_TAG, top_ = NULL_TAG, l1_ = NULL_TAG, l2_ = NULL_TAG;
};

// Runs in the second process started by the test below, which compares the text returned here with
// its own description of the part.
TEST(Nx_Bag_Records_Child, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("Nx_Bag_Records", [](tag_t part) {
        std::string text = describe(part);
        // The views of L1, by name, as the class interface lists them.
        tag_t l1 = NULL_TAG;
        UF_OBJ_cycle_by_name("L1", &l1);
        for (NXOpen::View* v :
             dynamic_cast<NXOpen::Annotations::Annotation*>(NXOpen::NXObjectManager::Get(l1))
                 ->GetViews())
            text += " view " + name_of(v->Tag());
        return text;
    });
}

TEST_F(Nx_Bag_Records, BagsViewsAndLabelLeadersComeBackInAnotherProcess)
{
    make_part();
    // The description is taken before the save and first checked against the literal text. A
    // failure there lies in making or describing the part; a failure in the last check lies in
    // saving or loading it.
    const std::string expected = describe(part_);
    EXPECT_EQ(
        expected,
        "L1 bag=2 colour=0.25,0,1 size=3.5 id=0.10000000000000001 x=1 [leader 3,4,0 on P2 in "
        "SIDE stub 2.5 13 1 3 array 1 jogs 10,11,12 13,14,15] [leader 0,0,0 on  in  stub 0 -5 "
        "7 99 array -1 jogs] line 0 0 0 5 0 0 {attach 1 P2/SIDE P1/ 3,4,0,40,30,0}\n"
        "L2 {attach 1 P1/ 1,2,0,40,30,0}\n");
    // The part is saved and closed here before the child process opens the same file.
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("Nx_Bag_Records_Child", path("bags.prt"), path("child.txt")),
        expected + " view SIDE view TOP");
}

// P2 is both the arrow's object and one of the label leader's objects, and TOP is one of two
// views, so the deletions touch a single reference, a list of objects and a list of views.
TEST_F(Nx_Bag_Records, DeletedObjectsAreLeftOutOfTheSavedRecords)
{
    make_part();
    tag_t p2 = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_by_name("P2", &p2), 0);
    ASSERT_EQ(UF_OBJ_delete_object(p2), 0);
    ASSERT_EQ(UF_OBJ_delete_object(top_), 0);
    const std::string text = saved();
    tag_t part = NULL_TAG;
    std::string message;
    // The saved text is loaded from memory under another name.
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "again.prt", &part, &message), 0)
        << message;
    const std::string described = describe(part);
    // The arrow keeps its point 3,4,0 and its view; the name of the deleted object is the part
    // that is gone.
    EXPECT_NE(described.find("[leader 3,4,0 on  in SIDE "), std::string::npos) << described;
    // P2 is dropped from the list and P1 moves up to first place. The segment still starts at
    // 3,4,0, where P2 was.
    EXPECT_NE(described.find("{attach 1 P1/ 3,4,0,40,30,0}"), std::string::npos) << described;
    // The record of the views is still written, since SIDE remains after TOP is deleted.
    EXPECT_NE(text.find("annotation_views of=@"), std::string::npos);
}

using record_edits::line_of;
using record_edits::replaced;

// Each row spoils one thing in a good file and expects the load to be refused for that reason. A
// new rule in the loader needs a row here, built from a record line that make_part causes to be
// written.
TEST_F(Nx_Bag_Records, DamagedRecordsRefuseTheFileWithTheirLine)
{
    make_part();
    const std::string good = saved();
    const std::string bag = line_of(good, "builder_bag ");
    // The edits below need the line of the first leader, the one with jogs, an object and a view.
    const std::string leader = line_of(good, "bag_leader ");
    const std::string views = line_of(good, "annotation_views ");
    const std::string leaders = line_of(good, "label_leaders ");
    const std::string label_leader = line_of(good, "label_leader ");
    ASSERT_FALSE(bag.empty() || leader.empty() || views.empty() || leaders.empty() ||
                 label_leader.empty())
        << good;
    // The edit is made inside the one line, which is then put back into the whole text. Fields
    // such as " leaders=" occur in both builder_bag and label_leaders, so a replacement in the
    // whole file could hit the wrong record.
    auto in = [&good](const std::string& line, const std::string& what, const std::string& with) {
        return replaced(good, line, replaced(line, what, with));
    };
    // The id a reference field of the line names.
    auto id_in = [](const std::string& line, const std::string& key) {
        // The offset skips the space, the key and "=@": for "view" that is 4 + 3 = 7 characters.
        // If the field ends the line, the second find gives npos and substr runs to the end. The
        // key has to be present in the line.
        const size_t at = line.find(" " + key + "=@") + key.size() + 3;
        return line.substr(at, line.find(' ', at) - at);
    };
    // The ids are read from the file itself, so the rows hold whatever numbers the save gave the
    // objects.
    const std::string side = id_in(leader, "view"), picked = id_in(leader, "object");
    std::string many_views;
    // One id more than the limit. The ids need not name views, as the row expects the refusal to
    // be about their number.
    for (int i = 1; i <= NX_ANNOTATION_VIEWS_MAX + 1; ++i)
        many_views += (i > 1 ? "," : "") + std::to_string(i);
    std::string many_jogs = " jogs=";
    // The loop includes the limit, which makes one jog too many. The count of numbers is still a
    // multiple of three, so the row reaches the limit and not the check for whole points.
    for (int i = 0; i <= NX_BAG_JOGS_MAX; ++i) many_jogs += (i ? "," : "") + std::string("1,2,3");
    struct Case {
        std::string text;
        const char* reason;
    };
    // The rows follow the records from bag to views to label leaders. Counts are tried over the
    // limit and one off either way: 65, then 3 and 1 for the two leaders there are. "@9" put
    // before an id makes a larger one, so @12 would become @912. Appending a copy of a record
    // gives the second one, and removing a record leaves its leaders without an owner. The nan row
    // gives no reason, so it pins no wording.
    const Case cases[] = {
        {in(bag, " kind=2", " kind=6"), "bad builder bag kind"},
        {in(bag, " kind=2", " kind=0"), "bad builder bag kind"},
        {in(bag, " colour=0.25,", " colour=1.25,"), "colour out of 0..1"},
        {in(bag, " draw_x=1", " draw_x=2"), "bad builder bag draw_x"},
        {in(bag, " leaders=2", " leaders=65"), "bad number of bag leaders"},
        {in(bag, " leaders=2", " leaders=3"), "fewer leader records than announced"},
        {in(bag, " leaders=2", " leaders=1"), "more bag_leader records than announced"},
        {in(bag, " lines=0,0,0,5,0,0", " lines=0,0,0,5,0"), "bad number of values in lines"},
        {in(bag, "builder_bag of=@", "builder_bag of=@9"), "names no annotation"},
        {good + bag + "\n", "a second builder_bag"},
        {in(leader, " jog_array=1", " jog_array=3"), "bad bag_leader jog_array"},
        {in(leader, " jog_array=1", " jog_array=-2"), "bad bag_leader jog_array"},
        {in(leader, " jogs=10,11,12,13,14,15", " jogs=10,11,12,13,14"), "values in jogs"},
        {in(leader, " jogs=10,11,12,13,14,15", many_jogs), "bad number of values in jogs"},
        {in(leader, " view=@" + side, " view=@" + picked), "names no view"},
        {in(leader, " object=@", " object=@999"), "names no object"},
        {in(leader, " arrow=3,", " arrow=nan,"), ""},
        {replaced(good, bag + "\n", ""), "a bag_leader before its builder_bag"},
        {in(views, " views=", " views=1,"), "names no model view"},
        {in(views, " views=", " views=0,"), "an id out of range"},
        {good + views + "\n", "a second annotation_views"},
        {in(leaders, " leaders=1", " leaders=65"), "bad number of label leaders"},
        {in(leaders, " leaders=1", " leaders=2"), "fewer leader records than announced"},
        {in(label_leader, " attach=1", " attach=3"), "bad label leader attach type"},
        {in(label_leader, " objects=", " objects=1,"), "bad number of label leader objects"},
        {in(label_leader, " segments=3,4,0,40,30,0", " segments=3,4,0,40,30"),
         "bad number of values in segments"},
        {replaced(good, leaders + "\n", ""), "a label_leader before its label_leaders"},
        {in(leaders, "label_leaders of=@" + id_in(label_leader, "of"),
            "label_leaders of=@" + picked),
         "names no label"},
        {in(label_leader, " objects=" + picked + ",", " objects=999,"), "@999 names no object"},
        {in(label_leader, " objects=" + picked + "," + side, " objects=" + picked + "," + picked),
         "names no view"},
        {replaced(good, views,
                  "annotation_views of=@" + id_in(views, "of") + " views=" + many_views),
         "too many annotation views"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        // An edit that found nothing to replace would leave the good text, and the row would then
        // test nothing.
        ASSERT_NE(k.text, good);
        record_edits::expect_refused(k.text, k.reason);
    }
}

// An annotation's pick points come back from its file in order; a damaged record refuses it.
TEST_F(Nx_Bag_Records, PickPointsComeBackAndDamagedOnesAreRefused)
{
    make_part();
    // The value 6.5 differs from the other numbers, so the rows below can find it by its text and
    // spoil the last coordinate alone.
    ASSERT_EQ(nx_set_annotation_pick_points(l1_, {{{1, 2, 3}}, {{4, 5, 6.5}}}), 0);
    const std::string good = saved();
    const std::string picks = line_of(good, "annotation_pick_points ");
    ASSERT_FALSE(picks.empty()) << good;
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "again.prt", &part, &message), 0)
        << message;
    // The label is found by name because l1_ belonged to the part that saved() closed.
    tag_t l1 = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_by_name("L1", &l1), 0);
    auto* a = dynamic_cast<NXOpen::Annotations::Annotation*>(NXOpen::NXObjectManager::Get(l1));
    ASSERT_NE(a, nullptr);
    // Each pick point shows as one associativity, counted from 1: number 2 is (4, 5, 6.5) and
    // number 1 is (1, 2, 3).
    ASSERT_EQ(a->NumberOfAssociativities(), 2);
    EXPECT_EQ(a->GetAssociativity(2)->PickPoint().Z, 6.5);
    EXPECT_EQ(a->GetAssociativity(1)->PickPoint().Y, 2);
    // The good part is closed before the table loads texts made from the same file.
    UF_PART_close_all();

    // The start of the record is kept up to its points, so the long version still names the right
    // label and differs in the number of points alone.
    const std::string of = picks.substr(0, picks.find(" points="));
    std::string many = of + " points=";
    for (int i = 0; i <= NX_ANNOTATION_PICK_POINTS_MAX; ++i)
        many += (i ? "," : "") + std::string("1,2,3");
    struct Case {
        std::string text;
        const char* reason;
    };
    // Taking out ",6.5" leaves five numbers, which do not make whole points. The long row has
    // whole points but one too many, and both get the same reason.
    const Case cases[] = {
        {good + picks + "\n", "a second annotation_pick_points"},
        {replaced(good, picks, replaced(picks, ",6.5", "")), "bad number of values in points"},
        {replaced(good, picks, many), "bad number of values in points"},
        {replaced(good, picks, replaced(picks, "of=@", "of=@9")), "names no annotation"},
        {replaced(good, picks, replaced(picks, "6.5", "nan")), ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        ASSERT_NE(k.text, good);
        record_edits::expect_refused(k.text, k.reason);
    }
}

// The seeds are files kept with the fixtures, so this test also shows that the loader still reads
// text it did not just write.
TEST_F(Nx_Bag_Records, TheFuzzSeedsLoadOrFailWithTheirLine)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "bags.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    const std::string described = describe(part);
    // Parts of the description are checked and not the whole, enough to show that the bag and the
    // leader with two objects were read.
    EXPECT_NE(described.find("L1 bag=2 "), std::string::npos) << described;
    EXPECT_NE(described.find("{attach 1 P2/SIDE P1/ "), std::string::npos) << described;
    UF_PART_close_all(); // the damaged seed has the same file identity
    const std::string bad = quillon_test::read_all(dir + "bags_bad_jog_array.prt");
    tag_t other = 7;
    // The message string is shared by the three failing loads, so each has to be checked before
    // the next load.
    EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "seed.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("bad bag_leader jog_array"), std::string::npos) << message;
    const std::string short_of = quillon_test::read_all(dir + "bags_bad_label_leaders.prt");
    EXPECT_EQ(nx_load_part_text(short_of.data(), short_of.size(), "seed.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("fewer leader records than announced"), std::string::npos) << message;
    const std::string short_points = quillon_test::read_all(dir + "bags_bad_pick_points.prt");
    EXPECT_EQ(
        nx_load_part_text(short_points.data(), short_points.size(), "seed.prt", &other, &message),
        NX_status_file_damaged);
    EXPECT_NE(message.find("bad number of values in points"), std::string::npos) << message;
}

} // namespace
