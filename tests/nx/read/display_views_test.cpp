// Views in the set-up: a model view made the displayed work view (and nothing done for the work
// view itself), its failures written and never thrown, the work view's name and tag, standard
// views told from user views by name and by what they show, and the count of section views.
#include <gtest/gtest.h>

#include "nx/read/displayed_view.h"
#include "nx/read/driver/display_setup.h"
#include "nx/read/views/std_views.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using namespace reader_base_test;

// Runs the view functions of the reader against a saved part with two model views, "Mine" and the
// part's own "Top", both in layout "L2" with "Mine" as work view. The tests call
// make_displayed_view, ask_work_view_ug, is_a_std_view and count_section_views_ug directly, and
// check the return value together with the text caught by the fixture's messages, screen or
// journal_of. NX failures and odd answers come from nx_inject_faults, which has to be set before
// the call under test. Debug and print switches are likewise set ahead of the capture that relies
// on them.
class NxDisplayViews : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        part_ = saved_part("views.prt");
        mine_ = view("Mine");
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("Top", &top_), 0); // a new part's
        // The array order is the order in which the log later numbers the views: "Mine" is View 1
        // and "Top" is View 2. mine_ is also passed on its own, and is the work view when a test
        // begins.
        const tag_t both[2] = {mine_, top_};
        ASSERT_EQ(nx_create_layout("L2", both, 2, mine_, &layout_), 0);
    }

    // The helper returns a value, so it has to use EXPECT: the ASSERT macros of GoogleTest return
    // without one and don't compile here. A failed creation is recorded and the test runs on.
    tag_t view(const char* name)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        tag_t v = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &v), 0) << name;
        return v;
    }

    static tag_t work_view()
    {
        tag_t v = NULL_TAG;
        EXPECT_EQ(UF_VIEW_ask_work_view(&v), 0);
        return v;
    }

    // Gives the views something to show. Without an object the contents check of is_a_std_view
    // would have no type to ask for, and a fault set on that question would not fire.
    tag_t point()
    {
        const double p[3] = {1, 2, 3};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &tag), 0);
        return tag;
    }

    tag_t part_ = NULL_TAG, mine_ = NULL_TAG, top_ = NULL_TAG, layout_ = NULL_TAG;
};

TEST_F(NxDisplayViews, AnotherViewTakesTheWorkViewsPlaceInTheLayout)
{
    progress_log.debug_on = 1;
    ASSERT_EQ(work_view(), mine_);
    const std::string text = messages([&] { EXPECT_EQ(make_displayed_view(top_, "Top"), 0); });
    EXPECT_EQ(work_view(), top_);
    const std::string t = std::to_string(top_), m = std::to_string(mine_);
    EXPECT_TRUE(has(text, "INFO : Current work view (Tag " + t + ") is 'Mine'\n")) << text;
    EXPECT_TRUE(has(text, "INFO : Current View Layout 'L2'\n")) << text;
    EXPECT_TRUE(has(text, "INFO : No of views in Layout 'L2' = 2\n")) << text;
    EXPECT_TRUE(has(text, "INFO : View 1, Tag " + m + ", Name 'Mine'\n")) << text;
    EXPECT_TRUE(has(text, "INFO : View 2, Tag " + t + ", Name 'Top'\n")) << text;
    EXPECT_TRUE(has(text, "INFO : New work view (Tag " + t + ") is 'Top'\n")) << text;
}

TEST_F(NxDisplayViews, TheWorkViewItselfChangesNothing)
{
    // The work view's tag can't prove that nothing was done, since replacing "Mine" by itself
    // would end with the same tag. The journal shows whether a replacement was recorded.
    const std::string journal =
        journal_of([&] { EXPECT_EQ(make_displayed_view(mine_, "Mine"), 0); });
    EXPECT_FALSE(has(journal, "ReplaceView")) << journal;
    EXPECT_EQ(work_view(), mine_);
}

TEST_F(NxDisplayViews, AViewNxCannotFindIsMinusOneWrittenOnlyWhenDebugging)
{
    // An offset of 100 from a real tag gives one that NX answers as not found. Debugging is still
    // off, so the -1 is the caller's sole sign of failure here.
    std::string out = screen([&] { EXPECT_EQ(make_displayed_view(top_ + 100, "Nope"), -1); });
    EXPECT_TRUE(out.empty()) << out;
    EXPECT_EQ(work_view(), mine_);
    progress_log.debug_on = 1;
    addin_options.run.print_routine = 1;
    std::string text;
    // One call writes to two places: the exception goes to the screen and the begin, error and end
    // lines go to the messages. Nesting the captures collects both from a single run.
    out = screen(
        [&] { text = messages([&] { EXPECT_EQ(make_displayed_view(top_ + 100, "Nope"), -1); }); });
    const std::string tag = std::to_string(top_ + 100);
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'make_displayed_view' for tag " + tag +
                             " Message : "))
        << out;
    EXPECT_TRUE(has(out, " Code : " + std::to_string(NX_status_not_found) + "\n")) << out;
    EXPECT_TRUE(has(text, "DEBG : Begin make_displayed_view\n")) << text;
    EXPECT_TRUE(has(text, "ERROR : Activiating view tag " + tag + "\n")) << text;
    EXPECT_TRUE(has(text, "DEBG : End make_displayed_view [-1]\n")) << text;
    // No display part at all: the same answer, no crash.
    ASSERT_EQ(UF_PART_close_all(), 0);
    out = screen([&] { EXPECT_EQ(make_displayed_view(top_, "Top"), -1); });
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'make_displayed_view'")) << out;
}

TEST_F(NxDisplayViews, TheWorkViewsNameAndTagAreWrittenOnlyWhenFound)
{
    std::string name;
    tag_t tag = NULL_TAG;
    EXPECT_EQ(ask_work_view_ug(&name, &tag), 0);
    EXPECT_EQ(name, "Mine");
    EXPECT_EQ(tag, mine_);
    // The fault hits the step from name to tag. Both outputs are filled beforehand with "kept" and
    // 7, so the checks show that a failure leaves the name untouched as well as the tag.
    ASSERT_EQ(nx_inject_faults("UF_VIEW_ask_tag_of_view_name=ifail:947014@1"), 0);
    name = "kept";
    tag = 7;
    EXPECT_EQ(ask_work_view_ug(&name, &tag), 947014);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(tag, 7u);
}

struct Name_Case {
    const char* name;
    int standard;
};

TEST_F(NxDisplayViews, StandardViewsByNameInAnyCaseButTrimetricAsSpelt)
{
    const Name_Case cases[] = {
        {"Back", 1}, {"bottom", 1},    {"FRONT", 1},     {"left", 1},      {"Right", 1},
        {"top", 1},  {"ISOMETRIC", 1}, {"Trimetric", 1}, {"TRIMETRIC", 0}, {"trimetric", 0},
        {"Mine", 0}, {"", 0},          {"Top1", 0},      {"Iso", 0},
    };
    // Both calls must agree: the first asks for the contents check but has no view to look into,
    // the second has a view but the check turned off. Either way the name alone decides.
    for (const Name_Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_a_std_view(NULL_TAG, c.name, 1), c.standard);
        EXPECT_EQ(is_a_std_view(top_, c.name, 0), c.standard);
    }
    // A null name is accepted and counts as not standard, even with a real view and the contents
    // check on.
    EXPECT_EQ(is_a_std_view(top_, nullptr, 1), 0);
}

TEST_F(NxDisplayViews, AStandardViewShowingPmiIsAUserView)
{
    point();
    addin_options.run.print_routine = 1;
    std::string text = messages([&] { EXPECT_EQ(is_a_std_view(top_, "Top", 1), 1); });
    EXPECT_TRUE(has(text, "DEBG : Begin is_a_std_view\n")) << text;
    EXPECT_TRUE(has(text, "DEBG : End is_a_std_view [1]\n")) << text;
    EXPECT_EQ(work_view(), top_); // shown to look at what it holds
    // The first object visible in it answered as a drafting entity, then as a dimension.
    for (const char* fault :
         {"UF_OBJ_ask_type_and_subtype=answer:25@1", "UF_OBJ_ask_type_and_subtype=answer:26@1"}) {
        SCOPED_TRACE(fault);
        ASSERT_EQ(nx_inject_faults(fault), 0);
        text = messages([&] { EXPECT_EQ(is_a_std_view(top_, "Top", 1), 0); });
        EXPECT_TRUE(has(text, "DEBG : End is_a_std_view [0]\n")) << text;
        // Cleared so that the next pass runs with its own fault alone.
        nx_clear_faults();
    }
    // Without the contents check the name decides.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_type_and_subtype=answer:25@1+"), 0);
    // The fault holds from the first call on, so any look at the contents would have turned the
    // answer to 0.
    EXPECT_EQ(is_a_std_view(top_, "Top", 0), 1);
}

TEST_F(NxDisplayViews, BothWalksOfTheViewAreAsked)
{
    point();
    const std::string journal = journal_of([&] { EXPECT_EQ(is_a_std_view(top_, "Top", 1), 1); });
    // Three is the least that two walks can need: with the point in one of them, that walk takes
    // one call to get it and one to learn that it was the last, and the other walk takes at least
    // one.
    EXPECT_GE(occurrences(journal, "UF_VIEW_cycle_objects"), 3) << journal;
    // A walk that fails ends, reported under its context.
    ASSERT_EQ(nx_inject_faults("UF_VIEW_cycle_objects=ifail:947004@1+"), 0);
    const std::string text = messages([&] { EXPECT_EQ(is_a_std_view(top_, "Top", 1), 1); });
    EXPECT_TRUE(has(text, "ERROR : UF_VIEW_cycle_objects (Visible) - ")) << text;
    EXPECT_TRUE(has(text, "ERROR : UF_VIEW_cycle_objects (Dependent) - ")) << text;
}

TEST_F(NxDisplayViews, SectionViewsAreCountedAmongNamedUserModelViews)
{
    progress_log.debug_on = 1;
    // Starts at -1 so that the 0 checked below must have been written by the call.
    int count = -1;
    const std::string text =
        messages([&] { EXPECT_EQ(count_section_views_ug(path("views.prt").c_str(), &count), 0); });
    // No view holds a section until the view readers tell one (none here either way).
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(has(text, "2 - hostaddin = 0\n")) << text;
    EXPECT_TRUE(has(text, "INFO : Cycling 3D views\n")) << text;
    const std::string none =
        messages([&] { EXPECT_EQ(count_section_views_ug(path("other.prt").c_str(), &count), 0); });
    EXPECT_TRUE(has(none, "ERROR: NULL part tag from UF_PART_ask_part_tag for part '" +
                              path("other.prt") + "'\n"))
        << none;
    EXPECT_EQ(count, 0);
    // Internal mode counts in the displayed part; with none, the driver's message.
    addin_options.run.internal_mode = 1;
    ASSERT_EQ(UF_PART_close_all(), 0);
    const std::string shown = messages([&] { EXPECT_EQ(count_section_views_ug("", &count), 0); });
    EXPECT_TRUE(has(shown, "ERROR: NULL part tag from UF_PART_ask_display_part in internal mode\n"))
        << shown;
    EXPECT_EQ(count, 0);
}

} // namespace
