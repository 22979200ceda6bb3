// The part's named views walked: model views read through the reader table and made the work
// view, member views passed over, standard views left out on request (one showing PMI kept when
// PMI is read), the disclosure flag of a view, and the layers the views show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "nx/read/views/model_views.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/settings.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using namespace reader_base_test;

// One call of the walk to the reader. Kept in call order, so a test can check which views were
// offered, under which names, and which came last.
struct Read_Call {
    tag_t view;
    std::string name;
};
// At namespace scope because test_view_reader has no fixture to reach. Walks add to it, so a test
// that walks twice clears it in between when it compares the whole list.
std::vector<Read_Call> reads;
int answer = 0; // 0: the next gco id; else this

// Notes the call first, so a view it then refuses still counts as offered. With answer at 0 it
// gives out the id at the counter and steps it; a nonzero answer returns before the counter moves,
// so a refused view uses up no id.
int test_view_reader(tag_t view, const char* name, GCO_Data*, int* counter)
{
    reads.push_back({view, name});
    if (answer != 0) return answer;
    return (*counter)++;
}

class NxModelViews : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        reads.clear();
        answer = 0;
        // The reader table outlives the test, so TearDown has to put the default readers back, or
        // later tests would read through this one.
        nx_model_view_readers = {test_view_reader};
        part_ = saved_part("views.prt");
    }
    void TearDown() override
    {
        nx_model_view_readers = default_model_view_readers();
        Reader_Base_Test::TearDown();
    }

    // Makes a model view in the part. A failed creation fails the test but lets it run on, so the
    // tag returned can then be NULL_TAG.
    tag_t view(const char* name, int type = NX_VIEW_TYPE_MODELING,
               const std::vector<int>& layers = {})
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        spec.type = type;
        // The spec only borrows the layer list; the vector, even the default argument, lives until
        // the caller's full expression ends, which covers the create call below.
        spec.layers = layers.empty() ? nullptr : layers.data();
        spec.layer_count = static_cast<int>(layers.size());
        tag_t v = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &v), 0) << name;
        return v;
    }

    static tag_t named(const char* name)
    {
        tag_t v = NULL_TAG;
        EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(name, &v), 0) << name;
        return v;
    }

    static tag_t work_view()
    {
        tag_t v = NULL_TAG;
        EXPECT_EQ(UF_VIEW_ask_work_view(&v), 0);
        return v;
    }

    // The names in call order, for tests that expect an exact list rather than mere presence.
    std::vector<std::string> read_names()
    {
        std::vector<std::string> out;
        for (const Read_Call& r : reads) out.push_back(r.name);
        return out;
    }

    // Walks the part's views and returns the messages written. The walk has to return 0 even when
    // a view or a cycle call fails, so tests judge failures by the text, the reads and the work
    // view. The block passed is null, which works because test_view_reader does not touch its
    // slots.
    std::string read_views(int* counter)
    {
        return messages([&] { EXPECT_EQ(read_3d_views(part_, nullptr, counter), 0); });
    }

    tag_t part_ = NULL_TAG;
};

// An exact comparison, case included, for tests where the order of the reads does not matter.
bool read_one(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

TEST_F(NxModelViews, EveryModelViewIsReadAndBecomesTheWorkViewAMemberViewIsNot)
{
    progress_log.debug_on = 1;
    const tag_t mine = view("Mine");
    const tag_t member = view("SHEET_VIEW", NX_VIEW_TYPE_DRAWING_MEMBER);
    addin_options.run.print_routine = 1;
    int counter = 10;
    const std::string text = read_views(&counter);
    const std::vector<std::string> names = read_names();
    // The new part's eight standard views and ours, never the member view.
    EXPECT_EQ(names.size(), 9u);
    EXPECT_TRUE(read_one(names, "Mine"));
    EXPECT_TRUE(read_one(names, "Trimetric"));
    EXPECT_FALSE(read_one(names, "SHEET_VIEW"));
    // One id for each view read: 10 for the start, eight standard views and Mine give 19. The
    // member view took none.
    EXPECT_EQ(counter, 19);
    EXPECT_TRUE(has(text, "INFO : View " + std::to_string(member) +
                              " name SHEET_VIEW is not model type (type " +
                              std::to_string(NX_VIEW_TYPE_DRAWING_MEMBER) + ")\n"))
        << text;
    EXPECT_TRUE(has(text, "INFO : 3D View " + std::to_string(mine) + " name Mine, subtype 0\n"))
        << text;
    EXPECT_TRUE(has(text, "DEBG : Begin read_3d_views\n"));
    EXPECT_TRUE(has(text, "INFO : Cycling 3D views\n"));
    EXPECT_TRUE(has(text, "DEBG : End read_3d_views\n"));
    EXPECT_EQ(work_view(), reads.back().view) << "the last view read is the work view";
    // The cycle call after a member view (the part's last view here) is not reported.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_cycle_objs_in_part=ifail:947004@11"), 0);
    // The walk makes one cycle call per view: calls 1 to 10 give the eight standard views, Mine
    // and the member view, so call 11 is the one made after the member view.
    const std::string unreported = read_views(&counter);
    EXPECT_FALSE(has(unreported, "UF_OBJ_cycle_objs_in_part")) << unreported;
    nx_clear_faults();
    // Call 10 is the one made after Mine, a view that was read, and its failure is reported.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_cycle_objs_in_part=ifail:947004@10"), 0);
    const std::string reported = read_views(&counter);
    EXPECT_TRUE(has(reported, "ERROR : UF_OBJ_cycle_objs_in_part (visible ) - ")) << reported;
}

TEST_F(NxModelViews, StandardViewsLeftOutByNameInAnyCaseTrimetricOnlyAsSpelt)
{
    // The new part's standard views renamed: "front" stays standard, "trimetric" is a user view.
    ASSERT_EQ(UF_VIEW_rename(named("Front"), "front"), 0);
    ASSERT_EQ(UF_VIEW_rename(named("Trimetric"), "trimetric"), 0);
    view("Mine");
    // Of the nine views seven are now left out by name. "front" still matches its standard name in
    // another case, while "trimetric" does not and is read like Mine.
    addin_options.view.ignore_std_views = 1;
    int counter = 0;
    read_views(&counter);
    EXPECT_EQ(read_names(), (std::vector<std::string>{"trimetric", "Mine"}));
}

TEST_F(NxModelViews, AStandardViewShowingADimensionIsReadOnlyWhenPmiIsRead)
{
    tag_t dimension = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, 1, &dimension), 0);
    // Ties the dimension to Front alone, so Front is the one standard view with PMI to show; the
    // other seven stay left out.
    ASSERT_EQ(nx_set_view_dependent(dimension, named("Front")), 0);
    addin_options.view.ignore_std_views = 1;
    addin_options.view.read_pmi = PMI_READ_RENDERED;
    int counter = 0;
    read_views(&counter);
    EXPECT_EQ(read_names(), std::vector<std::string>{"Front"});
    // Without this the Front of the first walk would still be in the list and the check for no
    // reads would fail.
    reads.clear();
    addin_options.view.read_pmi = PMI_READ_NONE;
    read_views(&counter);
    EXPECT_TRUE(reads.empty()) << "by name alone every view is standard";
}

TEST_F(NxModelViews, AViewTheReaderCannotReadIsPassedOverTheWorkViewLeft)
{
    const tag_t before = work_view();
    answer = -1;
    int counter = 0;
    // Cleared before the walk, so the failed status checked below was set by this walk.
    run_status.read_status = 0;
    const std::string text = read_views(&counter);
    // One refused view does not end the walk: each of the eight standard views was still offered.
    EXPECT_EQ(reads.size(), 8u);
    EXPECT_EQ(work_view(), before);
    EXPECT_TRUE(has(text, "Error - 3D view ")) << text;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED) << "views asked for and not read";
    // The built reader without a block to store into: no view, nothing reported as read.
    nx_model_view_readers = default_model_view_readers();
    // The refusal leaves the counter at 0, so no gco id is lost to a view that was not stored.
    EXPECT_EQ(nx_model_view_readers.view_3d(before, "Top", nullptr, &counter), -1);
    EXPECT_EQ(counter, 0);
}

TEST_F(NxModelViews, AViewNxWillNotMakeTheWorkViewIsShownInstead)
{
    progress_log.debug_on = 1;
    const tag_t mine = view("Mine");
    // Leaves Mine as the only view to read, so the first uc6449 call, the one made to fail, is the
    // call for Mine.
    addin_options.view.ignore_std_views = 1;
    ASSERT_EQ(nx_inject_faults("uc6449=ifail:947014@1"), 0);
    int counter = 0;
    const std::string text = read_views(&counter);
    EXPECT_TRUE(has(text, "Error 947014 from uc6449 (changing work view [read_3d_views])\n"))
        << text;
    // Mine is the work view although uc6449 failed for it: the walk got there by showing the view.
    EXPECT_EQ(work_view(), mine);
    // The work view not to be had: shown all the same.
    ASSERT_EQ(uc6449("Top"), 0);
    nx_clear_faults();
    // Top was made the work view just before, so finding Mine below proves this second walk
    // changed it. The fault hits the first ask, made inside the walk; the ask in work_view() comes
    // later and succeeds.
    ASSERT_EQ(nx_inject_faults("UF_VIEW_ask_work_view=ifail:947014@1"), 0);
    read_views(&counter);
    EXPECT_EQ(work_view(), mine);
}

TEST_F(NxModelViews, AFailingCycleEndsTheWalkQuietly)
{
    ASSERT_EQ(nx_inject_faults("UF_OBJ_cycle_objs_in_part=ifail:947004@1"), 0);
    int counter = 0;
    const std::string text = read_views(&counter);
    EXPECT_TRUE(reads.empty());
    // The first cycle call has its own context, "view type"; the calls that follow it report
    // "visible ".
    EXPECT_TRUE(has(text, "ERROR : UF_OBJ_cycle_objs_in_part (view type) - ")) << text;
    // A later cycle call fails under its own context.
    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("UF_OBJ_cycle_objs_in_part=ifail:947004@3"), 0);
    const std::string later = read_views(&counter);
    // Calls 1 and 2 each gave a view that was read, then call 3 failed: what was read before the
    // failure is kept.
    EXPECT_EQ(reads.size(), 2u);
    EXPECT_TRUE(has(later, "ERROR : UF_OBJ_cycle_objs_in_part (visible ) - ")) << later;
    // An unnamed view is passed over.
    nx_clear_faults();
    reads.clear();
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_name=ifail:947014@1"), 0);
    read_views(&counter);
    // The first view asked for its name gave none and never reached the reader: 8 - 1 = 7.
    EXPECT_EQ(reads.size(), 7u);
}

TEST_F(NxModelViews, TheDisclosureFlagIsTheFirstNxDisclosureAttribute)
{
    const tag_t mine = view("Mine");
    EXPECT_EQ(is_publish_for_disclosure(mine), NX_VIEW_NOT_PUBLISHED) << "no attributes";
    // The attributes are set through the NXOpen object, while the function under test gets the tag
    // of the same view.
    auto* object = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(mine));
    ASSERT_NE(object, nullptr);
    // A true attribute under another title does not publish the view.
    object->SetBooleanUserAttribute("Other", true);
    EXPECT_EQ(is_publish_for_disclosure(mine), NX_VIEW_NOT_PUBLISHED);
    object->SetBooleanUserAttribute("NX_Disclosure", true);
    EXPECT_EQ(is_publish_for_disclosure(mine), NX_VIEW_PUBLISHED);
    // The title alone is not enough; with the value false the view is not published.
    object->SetBooleanUserAttribute("NX_Disclosure", false);
    EXPECT_EQ(is_publish_for_disclosure(mine), NX_VIEW_NOT_PUBLISHED);
    // No model view: not published.
    EXPECT_EQ(is_publish_for_disclosure(part_), NX_VIEW_NOT_PUBLISHED);
    // An NX exception: written, not published.
    object->SetBooleanUserAttribute("NX_Disclosure", true);
    ASSERT_EQ(nx_inject_faults("NXOpen::NXObject::GetUserAttributes=ifail:947014@1"), 0);
    // Starts at a value the check below would not accept, so the result has to come from the call.
    int result = -5;
    const std::string out = screen([&] { result = is_publish_for_disclosure(mine); });
    EXPECT_EQ(result, NX_VIEW_NOT_PUBLISHED);
    EXPECT_TRUE(has(out, "ERROR : Exception thown in 'is_publish_for_disclosure' for tag " +
                             std::to_string(mine) + " Message : "))
        << out;
    EXPECT_TRUE(has(out, " Code : 947014\n")) << out;
    // The fault was for one call only. The same view reads as published again, so the failure left
    // nothing behind.
    EXPECT_EQ(is_publish_for_disclosure(mine), NX_VIEW_PUBLISHED);
}

TEST_F(NxModelViews, LayersShownInAnyViewAreSetNoneCleared)
{
    // One entry more than there are layers, so a layer number is its own index and entry 0 stays
    // unused.
    std::vector<int> flags(NX_LAYER_MAX + 1, 0);
    // Every standard view shows every layer: all set.
    EXPECT_EQ(get_visible_layers_in_3d_views(part_, flags.data()), 0);
    for (int layer = 1; layer <= NX_LAYER_MAX; ++layer) EXPECT_EQ(flags[layer], 1) << layer;
    EXPECT_EQ(flags[0], 0) << "entry 0 is no layer";
}

TEST_F(NxModelViews, OnlyTheViewsOwnLayersAreSet)
{
    // A part whose views show few layers.
    for (const char* name : {"Back", "Bottom", "Front", "Left", "Right", "Isometric", "Trimetric"})
        ASSERT_EQ(uc6447(name, std::vector<int>(NX_LAYER_MAX, 0).data(), NX_VIEW_LAYERS_FROM_FLAGS),
                  0)
            << name;
    // The mask given to uc6447 counts from 0, unlike flags: entry 1 here is layer 2 there.
    std::vector<int> top_flags(NX_LAYER_MAX, 0);
    top_flags[1] = 1;
    ASSERT_EQ(uc6447("Top", top_flags.data(), NX_VIEW_LAYERS_FROM_FLAGS), 0);
    // Member views count in this walk, though read_3d_views passes them over: layer 7 is shown by
    // this view alone.
    view("SHEET_VIEW", NX_VIEW_TYPE_DRAWING_MEMBER, {7});
    std::vector<int> flags(NX_LAYER_MAX + 1, 0);
    flags[200] = 1; // set by an earlier caller: kept
    progress_log.debug_on = 1;
    const std::string text =
        messages([&] { EXPECT_EQ(get_visible_layers_in_3d_views(part_, flags.data()), 0); });
    EXPECT_TRUE(has(text, "INFO : Cycling 3D views for layer status\n")) << text;
    // Layer 2 comes from Top, 7 from the member view and 200 from before the call; a layer no view
    // shows is left as it was.
    for (int layer = 1; layer <= NX_LAYER_MAX; ++layer)
        EXPECT_EQ(flags[layer], layer == 2 || layer == 7 || layer == 200 ? 1 : 0) << layer;
    // A view whose mask NX will not give is passed over, named.
    ASSERT_EQ(nx_inject_faults("uc6446=ifail:947014@1"), 0);
    const std::string failed =
        messages([&] { EXPECT_EQ(get_visible_layers_in_3d_views(part_, flags.data()), 0); });
    EXPECT_TRUE(has(failed, "Error 947014 from uc6446 (layer mask) view ")) << failed;
    EXPECT_TRUE(has(failed, " (in get_visible_layers_in_3d_views)\n")) << failed;
    // Null flags are accepted and also give 0.
    EXPECT_EQ(get_visible_layers_in_3d_views(part_, nullptr), 0);
}

} // namespace
