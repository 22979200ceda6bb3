// Builder bags and label leaders through the function interface: a bag set and asked back, the
// bags refused (a table), a label's one leader from what it was made with, leaders set on two
// objects in order with their views, the block freed whole, refusals that change nothing.
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_reading.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Checks two kinds of data kept with a drafting label: the builder bag, written and asked back
// through its own pair of calls, and the leaders, written by nx_set_label_leaders and read through
// UF_DRF_ask_label_info. Tests start from the same part, two points and a model view, and make
// their own label through label(). A successful label ask hands out a block that must go back
// through UF_DRF_free_label; three tests end by requiring an allocation count of zero, so a block
// not returned fails them.
class Nx_Builder_Bags_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("labels.prt");
        first_ = point(10, 0, 0);
        second_ = point(0, 10, 0);
        Nx_Model_View_Spec spec;
        spec.name = "PICKED";
        // A fatal failure here makes googletest skip the test body, so no test runs with a null
        // view_.
        ASSERT_EQ(nx_create_model_view(&spec, &view_), 0);
    }

    // The leader's end is fixed at (10, 0, 0), where first_ lies, and the origin at (1, 2, 0);
    // later expectations about segments rest on these numbers. The object and view are filled in
    // for either attach type.
    tag_t label(int attach, tag_t object)
    {
        char rows[1][NX_NOTE_ROW_SIZE] = {"L"};
        const double origin[3] = {1, 2, 0}, end[3] = {10, 0, 0};
        UF_DRF_object_s on;
        UF_DRF_init_object_structure(&on);
        on.object_tag = object;
        on.object_view_tag = view_;
        tag_t t = NULL_TAG;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failure the caller still gets t, which starts as NULL_TAG.
        EXPECT_EQ(UF_DRF_create_label(1, rows, origin, attach, &on, end, &t), 0);
        return t;
    }

    tag_t first_ = NULL_TAG, second_ = NULL_TAG, view_ = NULL_TAG;
};

TEST_F(Nx_Builder_Bags_Test, ABagIsAskedBackAsSet)
{
    const tag_t l = label(NX_LEADER_ATTACH_OBJECT, first_);
    Nx_Builder_Bag bag;
    bag.kind = NX_BUILDER_BAG_FCF;
    bag.text_size = 2.5;
    Nx_Leader_Bag leader;
    leader.arrow_object = first_;
    // One jog is given while jog_array_size is 0, so the 0 asked back below must be the stored
    // value and not a count taken from the list.
    leader.jogs = {{{1, 1, 1}}};
    leader.jog_array_size = 0;
    bag.leaders = {leader};
    ASSERT_EQ(nx_set_builder_bag(l, bag), 0);
    Nx_Builder_Bag back;
    ASSERT_EQ(nx_ask_builder_bag(l, &back), 0);
    EXPECT_EQ(back.kind, NX_BUILDER_BAG_FCF);
    EXPECT_EQ(back.text_size, 2.5);
    ASSERT_EQ(back.leaders.size(), 1u);
    EXPECT_EQ(back.leaders[0].arrow_object, first_);
    EXPECT_EQ(back.leaders[0].jog_array_size, 0);
    EXPECT_EQ(nx_ask_builder_bag(l, nullptr), NX_status_null_argument);
}

TEST_F(Nx_Builder_Bags_Test, BadBagsAreRefusedChangingNothing)
{
    const tag_t l = label(NX_LEADER_ATTACH_OBJECT, first_);
    Nx_Builder_Bag good;
    good.kind = NX_BUILDER_BAG_NOTE;
    good.text_size = 7;
    // The table below damages leaders[0] and jogs[1], so the good bag needs one leader with two
    // jogs. Two jogs also put the table's jog_array_size of 3 above the number present.
    good.leaders.resize(1);
    good.leaders[0].jogs = {{{0, 0, 0}}, {{1, 0, 0}}};
    ASSERT_EQ(nx_set_builder_bag(l, good), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        // std::function is needed because some rows capture nan, the label or the fixture, which a
        // plain function pointer cannot hold.
        std::function<void(Nx_Builder_Bag&)> damage;
    };
    const Case cases[] = {
        {"kind 0", [](Nx_Builder_Bag& b) { b.kind = NX_BUILDER_BAG_NONE; }},
        {"kind 6", [](Nx_Builder_Bag& b) { b.kind = NX_BUILDER_BAG_KIND_MAX + 1; }},
        {"colour above 1", [](Nx_Builder_Bag& b) { b.text_colour[1] = 1.5; }},
        {"colour below 0", [](Nx_Builder_Bag& b) { b.text_colour[2] = -0.1; }},
        {"size not finite", [nan](Nx_Builder_Bag& b) { b.text_size = nan; }},
        {"arrow not finite", [nan](Nx_Builder_Bag& b) { b.leaders[0].arrow[2] = nan; }},
        {"jog not finite", [nan](Nx_Builder_Bag& b) { b.leaders[0].jogs[1][0] = nan; }},
        {"jog array above", [](Nx_Builder_Bag& b) { b.leaders[0].jog_array_size = 3; }},
        {"jog array -2", [](Nx_Builder_Bag& b) { b.leaders[0].jog_array_size = -2; }},
        {"too many leaders", [](Nx_Builder_Bag& b) { b.leaders.resize(NX_BAG_LEADERS_MAX + 1); }},
        {"too many jogs", [](Nx_Builder_Bag& b) { b.leaders[0].jogs.resize(NX_BAG_JOGS_MAX + 1); }},
        {"too many lines",
         [](Nx_Builder_Bag& b) { b.line_components.resize(NX_BAG_LINE_COMPONENTS_MAX + 1); }},
        {"itself picked", [l](Nx_Builder_Bag& b) { b.leaders[0].arrow_object = l; }},
        {"a point as view", [this](Nx_Builder_Bag& b) { b.leaders[0].arrow_view = first_; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Damaging a fresh copy keeps one row's fault from carrying over into the next, so each
        // refusal has a single cause.
        Nx_Builder_Bag bad = good;
        c.damage(bad);
        EXPECT_EQ(nx_set_builder_bag(l, bad), NX_status_bad_value);
        Nx_Builder_Bag back;
        // The bag stored before the loop must still answer with its kind and size of 7 after each
        // refusal.
        ASSERT_EQ(nx_ask_builder_bag(l, &back), 0);
        EXPECT_EQ(back.kind, NX_BUILDER_BAG_NOTE);
        EXPECT_EQ(back.text_size, 7);
    }
    // The bag is valid here, so the status comes from the target: a point is the wrong type, a
    // null tag is no object at all.
    EXPECT_EQ(nx_set_builder_bag(first_, good), NX_status_wrong_type);
    EXPECT_EQ(nx_set_builder_bag(NULL_TAG, good), NX_status_bad_tag);
}

TEST_F(Nx_Builder_Bags_Test, AMadeLabelHasItsOneLeader)
{
    struct Case {
        int attach;
        tag_t object;
        int objects;
    };
    // Both rows pass first_, yet the position row expects no objects: with that attach type the
    // object given at creation is not reported.
    const Case cases[] = {{NX_LEADER_ATTACH_OBJECT, first_, 1},
                          {NX_LEADER_ATTACH_POSITION, first_, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attach);
        const tag_t l = label(c.attach, c.object);
        UF_DRF_label_info_t* info = nullptr;
        ASSERT_EQ(UF_DRF_ask_label_info(l, &info), 0);
        // Fatal, because leaders[0] is read next and must exist.
        ASSERT_EQ(info->num_leaders, 1);
        const UF_DRF_label_leader_s& leader = info->leaders[0];
        EXPECT_EQ(leader.leader_attach_type, c.attach);
        ASSERT_EQ(leader.num_objects, c.objects);
        if (c.objects == 1) {
            EXPECT_EQ(leader.objects[0].object, first_);
            EXPECT_EQ(leader.objects[0].view, view_);
        }
        // From the model position to the origin.
        ASSERT_EQ(leader.num_segments, 1);
        // A segment is six numbers, start x, y, z and then end x, y, z.
        const double segment[6] = {10, 0, 0, 1, 2, 0};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(leader.segments[i], segment[i]) << i;
        EXPECT_EQ(info->num_symbols, 0);
        // The free takes the address of the pointer and sets it to null. The reference named
        // leader points into the block, so it must not be used after this.
        EXPECT_EQ(UF_DRF_free_label(&info), 0);
        EXPECT_EQ(info, nullptr);
    }
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Nx_Builder_Bags_Test, SetLeadersComeBackInOrderWithTheirViews)
{
    const tag_t l = label(NX_LEADER_ATTACH_POSITION, NULL_TAG);
    Nx_Label_Leader on_two;
    on_two.attach_type = NX_LEADER_ATTACH_OBJECT;
    // The points are listed in the reverse of the order they were made in, so an answer in
    // creation order would fail. One entry has a view and the other none, which shows the views
    // stay with their own objects.
    on_two.objects = {{second_, view_}, {first_, NULL_TAG}};
    on_two.segments = {{{0, 0, 0, 1, 1, 0}}, {{1, 1, 0, 2, 1, 0}}};
    Nx_Label_Leader at_position;
    at_position.attach_type = NX_LEADER_ATTACH_POSITION;
    // The list replaces what was there: the label was made with one leader, and two are expected
    // afterwards, not three.
    ASSERT_EQ(nx_set_label_leaders(l, {on_two, at_position}), 0);
    UF_DRF_label_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_label_info(l, &info), 0);
    ASSERT_EQ(info->num_leaders, 2);
    const UF_DRF_label_leader_s& a = info->leaders[0];
    ASSERT_EQ(a.num_objects, 2);
    EXPECT_EQ(a.objects[0].object, second_);
    EXPECT_EQ(a.objects[0].view, view_);
    EXPECT_EQ(a.objects[1].object, first_);
    EXPECT_EQ(a.objects[1].view, NULL_TAG);
    ASSERT_EQ(a.num_segments, 2);
    // Segments lie end to end in one flat array: the second starts at index 6, and its end point
    // three further on, at 9.
    EXPECT_EQ(a.segments[9], 2); // the second segment's end x
    EXPECT_EQ(info->leaders[1].leader_attach_type, NX_LEADER_ATTACH_POSITION);
    EXPECT_EQ(info->leaders[1].num_objects, 0);
    EXPECT_EQ(info->leaders[1].objects, nullptr);
    EXPECT_EQ(info->leaders[1].num_segments, 0);
    ASSERT_EQ(UF_DRF_free_label(&info), 0);
    // A deleted object drops out of its leader; none set: no leaders at all.
    ASSERT_EQ(UF_OBJ_delete_object(second_), 0);
    ASSERT_EQ(UF_DRF_ask_label_info(l, &info), 0);
    // first_ stood at index 1 and is now at 0, so the remaining objects close up.
    ASSERT_EQ(info->leaders[0].num_objects, 1);
    EXPECT_EQ(info->leaders[0].objects[0].object, first_);
    ASSERT_EQ(UF_DRF_free_label(&info), 0);
    // An empty list is a valid value that clears the leaders, not an error.
    ASSERT_EQ(nx_set_label_leaders(l, {}), 0);
    ASSERT_EQ(UF_DRF_ask_label_info(l, &info), 0);
    EXPECT_EQ(info->num_leaders, 0);
    EXPECT_EQ(info->leaders, nullptr);
    ASSERT_EQ(UF_DRF_free_label(&info), 0);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Nx_Builder_Bags_Test, BadLeadersAndObjectsAreRefused)
{
    const tag_t l = label(NX_LEADER_ATTACH_OBJECT, first_);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Nx_Label_Leader good;
    good.objects = {{first_, NULL_TAG}};
    good.segments = {{{0, 0, 0, 1, 0, 0}}};
    struct Case {
        const char* what;
        std::function<void(Nx_Label_Leader&)> damage;
    };
    const Case cases[] = {
        {"attach 0", [](Nx_Label_Leader& x) { x.attach_type = 0; }},
        {"itself", [l](Nx_Label_Leader& x) { x.objects[0].object = l; }},
        {"no object", [](Nx_Label_Leader& x) { x.objects[0].object = NULL_TAG; }},
        {"a point as view", [this](Nx_Label_Leader& x) { x.objects[0].view = second_; }},
        {"segment not finite", [nan](Nx_Label_Leader& x) { x.segments[0][4] = nan; }},
        {"too many objects",
         [this](Nx_Label_Leader& x) {
             // Filled with a valid object instead of resized, since an entry without an object is
             // refused on its own account and would hide the check on the count.
             x.objects.assign(NX_LABEL_LEADER_OBJECTS_MAX + 1, {first_, NULL_TAG});
         }},
        {"too many segments",
         [](Nx_Label_Leader& x) { x.segments.resize(NX_LABEL_LEADER_SEGMENTS_MAX + 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Nx_Label_Leader bad = good;
        c.damage(bad);
        EXPECT_EQ(nx_set_label_leaders(l, {bad}), NX_status_bad_value);
    }
    EXPECT_EQ(nx_set_label_leaders(l, std::vector<Nx_Label_Leader>(NX_LABEL_LEADERS_MAX + 1, good)),
              NX_status_bad_value);
    // Nothing changed: the made leader still answers.
    UF_DRF_label_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_label_info(l, &info), 0);
    // The good leader starts at x = 0 and the made one at x = 10, so this value tells which of
    // them is stored.
    EXPECT_EQ(info->leaders[0].segments[0], 10);
    ASSERT_EQ(UF_DRF_free_label(&info), 0);
    // Another object, a null block, a pointer never handed out.
    char row[] = "N";
    char* lines[1] = {row};
    const double at[3] = {0, 0, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &note), 0);
    EXPECT_EQ(UF_DRF_ask_label_info(note, &info), NX_status_wrong_type);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(nx_set_label_leaders(note, {good}), NX_status_wrong_type);
    EXPECT_EQ(UF_DRF_ask_label_info(l, nullptr), NX_status_null_argument);
    // info is null at this point, and freeing a null block succeeds, so a refused ask needs no
    // special clean-up.
    EXPECT_EQ(UF_DRF_free_label(&info), 0);
    UF_DRF_label_info_t stranger;
    // The address is that of a local variable, so the call has to recognise that it never handed
    // it out before it releases anything.
    UF_DRF_label_info_t* not_ours = &stranger;
    EXPECT_EQ(UF_DRF_free_label(&not_ours), NX_status_bad_value);
}

TEST_F(Nx_Builder_Bags_Test, CallsAreJournalledAndInjectedFailuresChangeNothing)
{
    const tag_t l = label(NX_LEADER_ATTACH_OBJECT, first_);
    // Clearing after the label is made leaves only the ask and the free in the text searched
    // below.
    nx_journal_clear();
    UF_DRF_label_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_label_info(l, &info), 0);
    ASSERT_EQ(UF_DRF_free_label(&info), 0);
    const std::string journal = nx_journal_text();
    // An object and its view are written as a pair joined by a slash. Tags are known only at run
    // time, so the expected text is built from them.
    EXPECT_NE(journal.find("UF_DRF_ask_label_info(label=" + std::to_string(l) +
                           ") -> num_leaders=1, attach_type=1, objects=[" + std::to_string(first_) +
                           "/" + std::to_string(view_) +
                           "], segments=[10, 0, 0, 1, 2, 0], num_symbols=0 status=0"),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("UF_DRF_free_label() -> status=0"), std::string::npos) << journal;

    // Each entry names a function, the status to return and, after the @, which call fails. Calls
    // made before the injection do not count: the label ask above succeeded, and the next one is
    // the first to fail. The expectations below pair 947004 with bad value, 947020 with bad index
    // and 947014 with not found.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_label_info=ifail:947004@1;"
                               "nx_set_builder_bag=ifail:947020@1;"
                               "nx_set_label_leaders=ifail:947020@1;"
                               "UF_DRF_ask_annotation_text_box=ifail:947014@1"),
              0);
    EXPECT_EQ(UF_DRF_ask_label_info(l, &info), NX_status_bad_value);
    EXPECT_EQ(info, nullptr);
    Nx_Builder_Bag bag;
    bag.kind = NX_BUILDER_BAG_NOTE;
    EXPECT_EQ(nx_set_builder_bag(l, bag), NX_status_bad_index);
    // This call has no fault of its own: not found means that the failed set stored no bag.
    EXPECT_EQ(nx_ask_builder_bag(l, &bag), NX_status_not_found);
    // The empty list would clear the leaders if it took effect, so the count of 1 asked below
    // proves that it did not.
    EXPECT_EQ(nx_set_label_leaders(l, {}), NX_status_bad_index);
    double corner[3], length = 0, height = 0;
    EXPECT_EQ(UF_DRF_ask_annotation_text_box(l, corner, &length, &height), NX_status_not_found);
    // The label keeps its made leader.
    ASSERT_EQ(UF_DRF_ask_label_info(l, &info), 0);
    EXPECT_EQ(info->num_leaders, 1);
    ASSERT_EQ(UF_DRF_free_label(&info), 0);
    // A failed call is journalled too, with its arguments and a mark that the status was injected.
    EXPECT_NE(nx_journal_text().find("nx_set_builder_bag(annotation=" + std::to_string(l) +
                                     ", kind=1, leaders=0, line_components=0) -> status=947020 "
                                     "(injected)"),
              std::string::npos)
        << nx_journal_text();
    EXPECT_EQ(nx_allocated_count(), 0u);
}

} // namespace
