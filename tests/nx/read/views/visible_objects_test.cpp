// What a model view shows: the work view asked as it is, another view put in its place in the
// layout first; the view-dependent PMI recorded for the view once; dittos on the "Original"
// layer given a layer the view shows (or left); the visible bodies; NX exceptions written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "nx/read/display_props.h"
#include "nx/read/views/view_visibility.h"
#include "nx/read/views/visible_objects.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using namespace reader_base_test;
using quillon_test::Model;

// Tests the listing of visible objects and bodies in a part whose layout holds two model views.
// SetUp makes mine_, which shows layers 1 and 2, finds Top, and puts both in layout L2 with mine_
// as the work view. A test adds NX objects, describes the view and its dittos as slots of a Model,
// and calls list, which gathers the result, tags and messages of one call. The checks then compare
// those with the layers and visibility states written back to the slots and with NX's journal.
class NxVisibleObjects : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        part_ = saved_part("vis.prt");
        mine_ = view("Mine", {1, 2});
        top_ = named("Top");
        const tag_t both[2] = {mine_, top_};
        // Both views must exist before the layout that holds them. mine_ goes in as the work view,
        // so listing mine_ needs no replacement while listing top_ does.
        ASSERT_EQ(nx_create_layout("L2", both, 2, mine_, &layout_), 0);
        progress_log.debug_on = 1;
    }

    tag_t view(const char* name, const std::vector<int>& layers)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        spec.layers = layers.data();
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

    static tag_t point(int layer)
    {
        const double p[3] = {1, 2, 3};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &tag), 0);
        EXPECT_EQ(UF_OBJ_set_layer(tag, layer), 0);
        return tag;
    }

    // A view_3d slot of the view with a layer mask showing the layers.
    int view_slot(Model& m, tag_t view, const std::vector<int>& layers)
    {
        const int id = m.add(GCO_VIEW_3D, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(view));
        std::vector<int32_t> flags(NX_LAYER_MAX, 0);
        // Layers count from 1 and the row from 0, so layer 2 sets flags[1]. A number outside 1 to
        // NX_LAYER_MAX would write outside the row; an empty list leaves a mask showing nothing.
        for (int l : layers) flags[l - 1] = 1;
        EXPECT_EQ(add_int_arr_attribute_k_u(m.slots(), id, KW_GCO_VIEW_3D_LAYMASK,
                                            "KW_GCO_VIEW_3D_LAYMASK", NX_LAYER_MAX, flags.data(),
                                            ATTR_UNKNOWN),
                  0);
        return id;
    }

    // A ditto slot placing a new detail of the members.
    static int ditto(Model& m, int he_id, int layer, const std::vector<int32_t>& members)
    {
        // The detail is added first because the ditto refers to it by the id that add returns.
        const int detail = m.add(
            GCO_DETAIL, create_detail(2700, static_cast<int>(members.size()), members.data()));
        const double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        const int id =
            m.add(GCO_DITTO, create_ditto(2710, detail, 1.0, placement), GCO_REALM_MODEL, 0, he_id);
        m.slot(id).header->layer_number = layer;
        return id;
    }

    // The result starts at -9, so an unset one cannot pass for the 0 that the tests expect.
    struct Listed {
        int result = -9;
        std::vector<int> tags;
        std::string text;
    };

    Listed list(Model& m, int view_id, tag_t view, const char* name)
    {
        Listed out;
        out.text = messages([&] {
            // If the call leaves its outputs alone, max turns the -1 into 0 and the null list is
            // never read.
            int count = -1;
            int* tags = nullptr;
            out.result = list_vis_objects_in_view(view_id, view, name, &count, &tags, m.slots(),
                                                  m.block.num_ents);
            out.tags.assign(tags, tags + std::max(count, 0));
            // The list belongs to the caller, so it is freed once copied; free accepts null for an
            // empty one.
            std::free(tags);
        });
        return out;
    }

    tag_t part_ = NULL_TAG, mine_ = NULL_TAG, top_ = NULL_TAG, layout_ = NULL_TAG;
};

// The lists hold tags as int, hence the cast. A count, unlike a found flag, also shows an object
// listed twice.
int count_of(const std::vector<int>& tags, tag_t tag)
{
    return static_cast<int>(std::count(tags.begin(), tags.end(), static_cast<int>(tag)));
}

// The point on layer 1 must be listed and the one on layer 3 must not. No view has to be replaced,
// yet the view is still fitted.
TEST_F(NxVisibleObjects, TheWorkViewIsUsedWithoutTouchingTheLayout)
{
    const tag_t shown = point(1), hidden = point(3);
    Model m;
    const int v = view_slot(m, mine_, {1, 2});
    // Drops what the setup journalled, so a ReplaceView found below could come only from the
    // listing.
    nx_journal_clear();
    const Listed l = list(m, v, mine_, "Mine");
    const std::string journal = nx_journal_text();
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(count_of(l.tags, shown), 1);
    EXPECT_EQ(count_of(l.tags, hidden), 0) << "layer 3 is not shown in the view";
    EXPECT_FALSE(has(journal, "ReplaceView")) << journal;
    EXPECT_TRUE(has(journal, "NXOpen::ModelingView::Fit")) << journal;
    EXPECT_TRUE(
        has(l.text, "INFO : Current work view (Tag " + std::to_string(mine_) + ") is 'Mine'\n"))
        << l.text;
    EXPECT_FALSE(has(l.text, "INFO : Current View Layout")) << l.text;
    EXPECT_EQ(work_view(), mine_);
}

// The slot's mask is empty here, yet the point is listed once, so the tags of ordinary objects
// come from NX's view and not from the mask row.
TEST_F(NxVisibleObjects, AnotherViewTakesTheWorkViewsPlaceFirst)
{
    const tag_t shown = point(3); // Top shows every layer
    Model m;
    const int v = view_slot(m, top_, {});
    nx_journal_clear();
    const Listed l = list(m, v, top_, "Top");
    EXPECT_TRUE(has(nx_journal_text(), "NXOpen::Layout::ReplaceView"));
    EXPECT_EQ(count_of(l.tags, shown), 1);
    const std::string t = std::to_string(top_), w = std::to_string(mine_);
    EXPECT_TRUE(has(l.text, "INFO : Current View Layout 'L2'\n")) << l.text;
    EXPECT_TRUE(has(l.text, "INFO : No of views in Layout 'L2' = 2\n")) << l.text;
    EXPECT_TRUE(has(l.text, "INFO : View 1, Tag " + w + ", Name 'Mine'\n")) << l.text;
    EXPECT_TRUE(has(l.text, "INFO : View 2, Tag " + t + ", Name 'Top'\n")) << l.text;
    EXPECT_TRUE(has(l.text, "INFO : New work view (Tag " + t + ") is 'Top'\n")) << l.text;
}

// The dimension's slot carries its NX tag, by which the listing finds the slot and records the
// state on it. One tag and one row are demanded, so nothing may be entered twice.
TEST_F(NxVisibleObjects, AViewDependentDimensionIsRecordedOnceAndListedOnce)
{
    tag_t dimension = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, 1, &dimension), 0);
    ASSERT_EQ(nx_set_view_dependent(dimension, mine_), 0);
    Model m;
    m.add(GCO_POINT, nullptr); // gco id 0: a view at id 0 is no view to link
    const int v = view_slot(m, mine_, {1, 2});
    const int dim = m.add(GCO_DIMENSION2, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(dimension));
    const Listed l = list(m, v, mine_, "Mine");
    EXPECT_EQ(count_of(l.tags, dimension), 1);
    EXPECT_EQ(get_3d_view_vis_state(m.slots(), dim, v), VIEW_VIS_VIEW_DEPENDENT);
    // Counts the rows from -1 onwards; find_next_attribute moves row on until it returns nonzero.
    int rows = 0, row = -1;
    while (find_next_attribute(m.slots(), dim, GCO_ATTR_3D_VIEW_VIS_CODE, &row) == 0) ++rows;
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(has(l.text, "INFO : START Cycling VIEW Dependent objects in view " +
                                std::to_string(mine_) + " (Mine)\n"))
        << l.text;
    EXPECT_TRUE(has(l.text, "   View " + std::to_string(mine_) + " dependent : object " +
                                std::to_string(dimension) + " : 26,1\n"))
        << l.text;
}

// Layer 2 is shown in both the mask and the NX view, layer 5 in neither. So takes passes over its
// member on 5 and gets layer 2 from the next, while keeps, whose one member is on 5, stays
// unlisted with no state.
TEST_F(NxVisibleObjects, OriginalLayerDittosTakeAShownLayerOfTheirMembersOrKeepTheirs)
{
    Model m;
    const int v = view_slot(m, mine_, {2});
    // Members: a ditto on hidden layer 5, then one on shown layer 2.
    const int hidden_member = ditto(m, 501, 5, {});
    const int shown_member = ditto(m, 502, 2, {});
    const int takes = ditto(m, 601, COMPONENT_ORIGINAL_LAYER, {hidden_member, shown_member});
    const int keeps = ditto(m, 602, COMPONENT_ORIGINAL_LAYER, {hidden_member});
    const Listed l = list(m, v, mine_, "Mine");
    EXPECT_EQ(m.slot(takes).header->layer_number, 2);
    // No NX object was made for 601, so this tag can come only from the ditto's slot.
    EXPECT_EQ(count_of(l.tags, 601), 1);
    EXPECT_EQ(get_3d_view_vis_state(m.slots(), takes, v), VIEW_VIS_VISIBLE);
    EXPECT_EQ(m.slot(keeps).header->layer_number, COMPONENT_ORIGINAL_LAYER);
    EXPECT_EQ(count_of(l.tags, 602), 0);
    EXPECT_EQ(get_3d_view_vis_state(m.slots(), keeps, v), VIEW_VIS_NO_STATE);
    EXPECT_TRUE(has(l.text, "INFO :  Ditto gco id " + std::to_string(takes) +
                                " (tag 601), layer 'Original'  - added to vis_tags\n"))
        << l.text;
    // Off: nothing given a layer.
    addin_options.assembly.use_assy_original_layer = 0;
    m.slot(keeps).header->layer_number = COMPONENT_ORIGINAL_LAYER;
    const Listed off = list(m, v, mine_, "Mine");
    EXPECT_FALSE(has(off.text, "layer 'Original'")) << off.text;
}

// The point lies on a shown layer too, so the exact comparison below proves that the body listing
// leaves out other kinds of object.
TEST_F(NxVisibleObjects, TheVisibleBodiesAreListed)
{
    double corner[3] = {0, 0, 0};
    char edge[] = "10";
    char* edges[3] = {edge, edge, edge};
    tag_t block = NULL_TAG;
    ASSERT_EQ(
        UF_MODL_create_block1(static_cast<UF_FEATURE_SIGN>(UF_NULLSIGN), corner, edges, &block), 0);
    tag_t body = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_feat_body(block, &body), 0);
    point(1);
    std::vector<int> bodies;
    const std::string text = messages([&] {
        int count = -1;
        int* list = nullptr;
        EXPECT_EQ(list_vis_bodies_in_view(mine_, "Mine", &count, &list), 0);
        bodies.assign(list, list + std::max(count, 0));
        std::free(list);
    });
    EXPECT_EQ(bodies, std::vector<int>{static_cast<int>(body)});
    EXPECT_TRUE(has(text, "INFO : Processing visible bodies in view 'Mine'\n")) << text;
    EXPECT_TRUE(has(text, "INFO : there are 1 visible bodies in view 'Mine'\n")) << text;
}

// Both functions turn the exception into a printed error and still return 0, so a caller sees only
// an empty list, not a failing result.
TEST_F(NxVisibleObjects, AnNxExceptionIsWrittenAndNothingHandedBack)
{
    point(1);
    Model m;
    const int v = view_slot(m, mine_, {1});
    // The plus after @1 keeps the call failing from its first use on, so one injection serves both
    // listings below.
    ASSERT_EQ(nx_inject_faults("NXOpen::ModelingView::AskVisibleObjects=ifail:947014@1+"), 0);
    Listed l;
    const std::string out = screen([&] { l = list(m, v, mine_, "Mine"); });
    EXPECT_EQ(l.result, 0);
    EXPECT_TRUE(l.tags.empty());
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'list_vis_objects_in_view' for view tag " +
                             std::to_string(mine_) + " Message : "))
        << out;
    EXPECT_TRUE(has(out, " Code : 947014\n")) << out;
    int count = -1;
    int* list = nullptr;
    const std::string bodies_out =
        screen([&] { EXPECT_EQ(list_vis_bodies_in_view(mine_, "Mine", &count, &list), 0); });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(has(bodies_out, "ERROR : Exception thrown in 'list_vis_bodies_in_view' for view "
                                "tag "))
        << bodies_out;
}

} // namespace
