// Entity visibility per model view: components hidden in the view (by their occurrence or through
// their instance), bodies kept by their TAG or blanked with their dittos, the bit mask from what
// NX lists, the per-view states, the layer mask and the PMI cross references, the disclosure
// flag, and a view NX will not make the work view ending the pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "nx/read/display_props.h"
#include "nx/read/driver/read_driver_steps.h"
#include "nx/read/views/int_attribute_rows.h"
#include "nx/read/views/view_entity_visibility.h"
#include "nx/read/views/view_visibility.h"
#include "nx/read/views/visible_objects.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/settings.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using namespace reader_base_test;
using quillon_test::Model;

// A view_3d slot (usage 'n') of the view tag, with a layer mask row when layers are given.
int view_slot(Model& m, int tag, const std::vector<int>& layers = {})
{
    // The view's NX tag goes in as the slot's he_id, the value by which the pass and the tests tie
    // a slot to its NX object. With no layers given no mask row is written, so such a view has no
    // layer restriction for the builder to apply.
    const int id = m.add(GCO_VIEW_3D, nullptr, GCO_REALM_MODEL, 0, tag);
    if (layers.empty()) return id;
    // One flag per layer, with layer l held at index l - 1: {1} sets flags[0] and leaves the rest
    // 0. The layers given must lie between 1 and NX_LAYER_MAX, since the index is not checked.
    std::vector<int32_t> flags(NX_LAYER_MAX, 0);
    for (int l : layers) flags[l - 1] = 1;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // be used in a function that returns an int.
    EXPECT_EQ(add_int_arr_attribute_k_u(m.slots(), id, KW_GCO_VIEW_3D_LAYMASK,
                                        "KW_GCO_VIEW_3D_LAYMASK", NX_LAYER_MAX, flags.data(),
                                        ATTR_UNKNOWN),
              0);
    return id;
}

// Builds a detail holding the member gco ids and a ditto that refers to it, so each call adds two
// slots and the ditto's id is the one after the detail's. Members must already be in the model,
// since they are named by id.
int ditto_of(Model& m, int he_id, int tg_id, const std::vector<int32_t>& members)
{
    const int detail =
        m.add(GCO_DETAIL, create_detail(2700, static_cast<int>(members.size()), members.data()));
    // Identity rotation in the first nine values, then a zero offset, so the placement has no
    // effect on the outcome.
    const double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const int id =
        m.add(GCO_DITTO, create_ditto(2710, detail, 1.0, placement), GCO_REALM_MODEL, 0, he_id);
    // Tests use a negated tag here to name an instance or occurrence, and 0 or -1 when the ditto
    // is to be found by its he_id alone.
    m.slot(id).tg_id = tg_id;
    return id;
}

// Reads the bit whose number is the entity's gco id. The mask is looked up afresh at each call, so
// a mask rebuilt between two checks is seen.
bool marked(Model& m, int view, int id)
{
    return view_bit_is_set(find_view_bits(m.slots(), view), id);
}

// Counts the rows of one attribute code on a slot. The search starts after row -1, so row 0 is
// included, and each hit moves row forward until the lookup returns non-zero.
int rows_of(Model& m, int id, int code)
{
    int rows = 0, row = -1;
    while (find_next_attribute(m.slots(), id, code, &row) == 0) ++rows;
    return rows;
}

// ---- the bit mask alone (no NX calls)

class ViewBitmask : public ::testing::Test {
protected:
    // The options are global to the process, so they are reset on both sides of a test:
    // read_assy_pmi set by one test must not change which entities another one marks.
    void SetUp() override { reset_addin_options(); }
    void TearDown() override { reset_addin_options(); }

    // The tag list is taken by value, so the builder works on a copy and a test can pass the same
    // list twice.
    int build(Model& m, int view, std::vector<int> visible)
    {
        return build_view_ent_vis_bitmask(m.block.num_ents, m.slots(), view, "V",
                                          static_cast<int>(visible.size()), visible.data());
    }
};

// The mask holds one bit per slot, rounded up to whole bytes: 17 slots need (17 + 7) / 8 = 3
// bytes. The third byte uses a single bit, and its seven spare bits must be clear as well.
TEST_F(ViewBitmask, SeventeenSlotsTakeThreeBytesAllClearBeforeMarking)
{
    Model m(17);
    const int v = view_slot(m, 900);
    while (m.block.num_ents < 17) m.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    // No slot carries 12345, so nothing gets marked. The list still needs an entry, because an
    // empty one builds no mask at all, as the end of this test shows.
    ASSERT_EQ(build(m, v, {12345}), 0);
    const View_Bits bits = find_view_bits(m.slots(), v);
    EXPECT_EQ(bits.nbits, 17);
    ASSERT_NE(bits.bytes, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bits.bytes[i], 0) << i;
    // An empty list builds nothing.
    Model e(4);
    const int ev = view_slot(e, 900);
    EXPECT_EQ(build_view_ent_vis_bitmask(1, e.slots(), ev, "V", 0, nullptr), 0);
    EXPECT_EQ(rows_of(e, ev, GCO_ATTR_MASK_CODE), 0);
}

// Being listed is necessary here but not sufficient: the entity must also pass the tests of layer,
// realm and usage. Each point below fails exactly one of these, so a wrong mark tells which test
// was lost.
TEST_F(ViewBitmask, ListedEntitiesOnShownLayersAreMarkedOthersNot)
{
    Model m;
    const int v = view_slot(m, 900, {1});
    const int shown = m.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 11);
    const int on_hidden_layer = m.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 12);
    m.slot(on_hidden_layer).header->layer_number = 2;
    const int unlisted = m.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 13);
    const int drawing_realm = m.add(GCO_POINT, nullptr, 'd', 0, 14);
    const int geometry_usage = m.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 15);
    // This usage keeps a listed point out of the mask with the default options. The PMI test below
    // has a dimension of the same usage that is marked once read_assy_pmi is on.
    m.slot(geometry_usage).header->usage = 'g';
    // A ditto listed by its instance (the negated tg_id), on the assembly's "Original" layer.
    const int ditto = ditto_of(m, 70, -16, {});
    // The list holds 16, which matches the ditto's tg_id of -16 and not its he_id of 70. The
    // view's mask row shows layer 1 only, so the mark also proves that layer 9999 is exempt from
    // the layer test.
    m.slot(ditto).header->layer_number = 9999;
    ASSERT_EQ(build(m, v, {11, 12, 14, 15, 16}), 0);
    EXPECT_TRUE(marked(m, v, shown));
    EXPECT_FALSE(marked(m, v, on_hidden_layer));
    EXPECT_FALSE(marked(m, v, unlisted));
    EXPECT_FALSE(marked(m, v, drawing_realm));
    EXPECT_FALSE(marked(m, v, geometry_usage));
    EXPECT_TRUE(marked(m, v, ditto));
    EXPECT_FALSE(marked(m, v, v)) << "views are never marked";
}

// Rows stored on an entity outrank the list. For this view, hidden clears 21 although it is
// listed, and visible marks 22 although it is not. For another view, only the view dependent state
// matters: it clears 23, while a plain visible row leaves 24 to the list.
TEST_F(ViewBitmask, TheViewRowsDecideBeforeTheList)
{
    Model m;
    const int v = view_slot(m, 900);
    const int other = view_slot(m, 901);
    const int hidden_here = m.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 21);
    const int shown_here = m.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 22);
    const int other_view_dependent = m.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 23);
    const int other_visible = m.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 24);
    // Taken after the last add, so that the count passed to the setter covers all the slots named
    // in the calls below.
    const int n = m.block.num_ents;
    ASSERT_EQ(set_3d_view_vis_attribute(n, m.slots(), hidden_here, v, 900, VIEW_VIS_HIDDEN), 0);
    ASSERT_EQ(set_3d_view_vis_attribute(n, m.slots(), shown_here, v, 900, VIEW_VIS_VISIBLE), 0);
    ASSERT_EQ(set_3d_view_vis_attribute(n, m.slots(), other_view_dependent, other, 901,
                                        VIEW_VIS_VIEW_DEPENDENT),
              0);
    ASSERT_EQ(set_3d_view_vis_attribute(n, m.slots(), other_visible, other, 901, VIEW_VIS_VISIBLE),
              0);
    ASSERT_EQ(build(m, v, {21, 23, 24}), 0);
    EXPECT_FALSE(marked(m, v, hidden_here)) << "listed, recorded hidden";
    EXPECT_TRUE(marked(m, v, shown_here)) << "not listed, recorded visible";
    EXPECT_FALSE(marked(m, v, other_view_dependent)) << "state 2 for another view only";
    EXPECT_TRUE(marked(m, v, other_visible));
    // A row naming a slot that is no view is passed over, written.
    Model o;
    const int ov = view_slot(o, 900);
    const int point_slot = o.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 25);
    const int misnamed = o.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 26);
    // The row names the slot of a point where a view's slot belongs. Although its state is hidden,
    // it must not count: 26 is in the list and ends up marked.
    ASSERT_EQ(set_3d_view_vis_attribute(o.block.num_ents, o.slots(), misnamed, point_slot, 25,
                                        VIEW_VIS_HIDDEN),
              0);
    quillon_test::Progress_Capture capture;
    progress_log.debug_on = 1;
    // An ASSERT that fails inside the lambda leaves the lambda only; the checks after it still
    // run.
    const std::string text = capture.written([&] { ASSERT_EQ(build(o, ov, {26}), 0); });
    EXPECT_TRUE(has(text, "INFO : KW_GCO_OBJ_3D_VIEW_VIS attr gco_id = " +
                              std::to_string(point_slot) + " is not a view\n"))
        << text;
    EXPECT_TRUE(marked(o, ov, misnamed)) << "listed: shown";
}

// A PMI entity that gets marked is also cross referenced in both directions: the entity gets a row
// naming the view, and the view a row naming the entity. One that fails the layer test gets
// neither the bit nor the rows.
TEST_F(ViewBitmask, ListedPmiIsLinkedOnceWhereItsLayerIsShown)
{
    addin_options.view.read_assy_pmi = 1;
    Model m;
    const int v = view_slot(m, 900, {1});
    const int shown = m.add(GCO_DIMENSION2, nullptr, GCO_REALM_MODEL, 0, 31);
    const int hidden = m.add(GCO_DIMENSION2, nullptr, GCO_REALM_MODEL, 0, 32);
    m.slot(hidden).header->layer_number = 2;
    const int by_occurrence = m.add(GCO_DIMENSION2, nullptr, GCO_REALM_MODEL, 0, 33);
    m.slot(by_occurrence).header->usage = 'g'; // an assembly's PMI: read with read_assy_pmi
    // Maps occurrence 133 to the object tag 33 that the slot carries. The list below holds 133 and
    // not 33, so the dimension can be found only through this pair.
    nx_reader_state.pmi_occurrences.push_back({static_cast<tag_t>(133), static_cast<tag_t>(33)});
    // The second run finds the rows of the first and must not add them again: the view ends with
    // two rows, for 31 and 33, and not four.
    for (int run = 0; run < 2; ++run) ASSERT_EQ(build(m, v, {31, 32, 133}), 0);
    EXPECT_TRUE(marked(m, v, shown));
    EXPECT_TRUE(marked(m, v, by_occurrence));
    EXPECT_FALSE(marked(m, v, hidden));
    EXPECT_EQ(rows_of(m, shown, GCO_ATTR_VIEW_VISIBLE_PMI_CODE), 1);
    EXPECT_EQ(nx_has_int_attribute_value(m.slots(), shown, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, v),
              NX_INT_ATTRIBUTE_HELD);
    EXPECT_EQ(rows_of(m, hidden, GCO_ATTR_VIEW_VISIBLE_PMI_CODE), 0) << "no cross reference";
    EXPECT_EQ(rows_of(m, v, GCO_ATTR_VIEW_VISIBLE_PMI_CODE), 2) << "one per linked entity";
    EXPECT_EQ(nx_has_int_attribute_value(m.slots(), v, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, shown),
              NX_INT_ATTRIBUTE_HELD);
    // The reader state outlives the test, so the pair is removed here; otherwise tag 133 would
    // still resolve to 33 in later tests.
    nx_reader_state.pmi_occurrences.clear();
}

// ---- the pass over the views (an NX part and assembly)

class NxViewEntityVisibility : public Reader_Base_Test {
protected:
    // a.prt: C1 of b.prt, hidden in the work view W; views W (layer 1) and X.
    void open_assembly()
    {
        using namespace nx_test;
        // Both parts must be on disk before a.prt is opened, because loading the assembly has to
        // find its component b.prt.
        write_text(path("b.prt"), part_file("b", 1, {}));
        write_text(path("a.prt"),
                   part_file("a", 5,
                             {component(1, "b.prt", "", "C1"),
                              "modelview id=2 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
                              "name of=@2 text=\"W\"",
                              "modelview id=3 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
                              "name of=@3 text=\"X\"", "layout id=4 views=2,3 work=@2 current=1",
                              "name of=@4 text=\"L1\"", "occurrence_hidden path=1 view=@2"}));
        UF_PART_load_status_t status;
        ASSERT_EQ(UF_PART_open(path("a.prt").c_str(), &part_, &status), 0) << nx_last_load_error();
        UF_PART_free_load_status(&status);
        const std::vector<tag_t> occ = children_of(UF_ASSEM_ask_root_part_occ(part_));
        // Exactly one child, so occ[0] is certain to be C1 and the tags taken from it below belong
        // to the hidden component.
        ASSERT_EQ(occ.size(), 1u);
        occurrence_ = occ[0];
        instance_ = UF_ASSEM_ask_inst_of_part_occ(occurrence_);
        // Views are looked up by name because their tags are given out at load time and cannot be
        // written into the test.
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("W", &w_), 0);
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("X", &x_), 0);
        const double p[3] = {1, 2, 3};
        // A view that lists nothing gets no mask row, and several tests count one mask row for
        // each view processed. The point keeps the lists of W and X from being empty.
        ASSERT_EQ(UF_CURVE_create_point(p, &point_), 0); // something the views show
        progress_log.debug_on = 1;
    }

    // top.prt: S1 of shape.prt (a block on layer 1), its objects on their own layers, in view W.
    void open_shape_assembly()
    {
        using namespace nx_test;
        // The record comes back empty when the block could not be made. Stopping here keeps such a
        // failure from showing up later as a missing body.
        const std::string solid = block_solid_record(path("source.prt"));
        ASSERT_FALSE(solid.empty());
        write_text(path("shape.prt"), part_file("shape", 2, {solid}));
        // layer_option=-1 keeps the component's objects on their own layers, and the log checked
        // later repeats it as LayerOption = -1. W is the only view in this part, so x_ and point_
        // stay NULL_TAG with this assembly.
        write_text(path("top.prt"),
                   part_file("top", 4,
                             {component(1, "shape.prt", "", "S1") + " layer_option=-1",
                              "modelview id=2 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
                              "name of=@2 text=\"W\"", "layout id=3 views=2 work=@2 current=1",
                              "name of=@3 text=\"L1\""}));
        UF_PART_load_status_t status;
        ASSERT_EQ(UF_PART_open(path("top.prt").c_str(), &part_, &status), 0)
            << nx_last_load_error();
        UF_PART_free_load_status(&status);
        const std::vector<tag_t> occ = children_of(UF_ASSEM_ask_root_part_occ(part_));
        ASSERT_EQ(occ.size(), 1u);
        occurrence_ = occ[0];
        instance_ = UF_ASSEM_ask_inst_of_part_occ(occurrence_);
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("W", &w_), 0);
        progress_log.debug_on = 1;
    }

    // Makes a 10 by 10 by 10 block at the origin of the work part and returns its body. The caller
    // must have set the work part it wants first.
    tag_t solid_block()
    {
        double corner[3] = {0, 0, 0};
        // A writable array, because the call takes plain char pointers and a string literal must
        // not be passed as one. All three edges share it.
        char edge[] = "10";
        char* edges[3] = {edge, edge, edge};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        // UF_NULLSIGN makes a new body instead of combining the block with one already there, so
        // two calls give two separate bodies.
        EXPECT_EQ(UF_MODL_create_block1(static_cast<UF_FEATURE_SIGN>(UF_NULLSIGN), corner, edges,
                                        &feature),
                  0);
        // The create call returns the feature, not the solid. The slots are matched by the body's
        // tag, so that is asked for separately.
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }

    // Runs the pass from slot first up to the number of entities at the time of the call, checks
    // its return value and hands back what was logged. Anything the pass must see has to be in the
    // model before this.
    std::string process(Model& m, int first = 0, int expected = 0)
    {
        return messages([&] {
            EXPECT_EQ(process_3d_view_dep_ents(m.slots(), first, m.block.num_ents), expected);
        });
    }

    tag_t part_ = NULL_TAG, occurrence_ = NULL_TAG, instance_ = NULL_TAG;
    tag_t w_ = NULL_TAG, x_ = NULL_TAG, point_ = NULL_TAG;
};

// NX reports hidden components as occurrences, while a ditto may carry either the occurrence or
// only its instance. Both forms must end hidden, and only in the view where the component is
// hidden.
TEST_F(NxViewEntityVisibility, AHiddenComponentHidesItsDittoByOccurrenceOrThroughItsInstance)
{
    open_assembly();
    // The ditto named by its instance only (its tg_id names no occurrence).
    Model m;
    m.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0); // gco id 0
    const int w = view_slot(m, static_cast<int>(w_));
    const int x = view_slot(m, static_cast<int>(x_));
    // The ids run point 0, W 1, X 2, detail 3, ditto 4. With a tg_id of 0 the occurrence matches
    // nothing on the ditto, so the pass has to ask for the occurrence's instance, which is the
    // he_id here.
    const int by_instance = ditto_of(m, static_cast<int>(instance_), 0, {});
    const std::string text = process(m);
    EXPECT_TRUE(has(text, "   - View HIDDEN entity " + std::to_string(instance_) + " (gco " +
                              std::to_string(by_instance) + " type DITTO) for view W, gco id " +
                              std::to_string(w) + "\n"))
        << text;
    EXPECT_TRUE(has(text, "INFO : inst of part occ = " + std::to_string(instance_) + " \n"))
        << text;
    EXPECT_EQ(get_3d_view_vis_state(m.slots(), by_instance, w), VIEW_VIS_HIDDEN);
    EXPECT_EQ(get_3d_view_vis_state(m.slots(), by_instance, x), VIEW_VIS_NO_STATE);
    // The ditto of the occurrence itself (unique_occ's he_id).
    Model u;
    u.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    const int uw = view_slot(u, static_cast<int>(w_));
    const int by_occurrence = ditto_of(u, static_cast<int>(occurrence_), -1, {});
    const std::string direct = process(u);
    EXPECT_TRUE(has(direct, "   - View HIDDEN entity " + std::to_string(occurrence_) + " (gco " +
                                std::to_string(by_occurrence) + " type DITTO) for view W, gco id " +
                                std::to_string(uw) + "\n"))
        << direct;
    // The he_id is the occurrence itself, so the match is direct and the step through the instance
    // must not be taken.
    EXPECT_FALSE(has(direct, "inst of part occ")) << direct;
    // NX cannot tell them: reported (debugging), nothing hidden, the view still built.
    Model f;
    const int fw = view_slot(f, static_cast<int>(w_));
    const int fd = ditto_of(f, static_cast<int>(occurrence_), -1, {});
    // Makes the first call fail with code 947014. Only the hidden components are lost: the ditto
    // gets no state, but the view still gets its mask row.
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ask_hidden_comps=ifail:947014@1"), 0);
    const std::string failed = process(f);
    EXPECT_TRUE(has(failed, "ERROR : UF_ASSEM_ask_hidden_comps - ")) << failed;
    EXPECT_EQ(get_3d_view_vis_state(f.slots(), fd, fw), VIEW_VIS_NO_STATE);
    EXPECT_EQ(rows_of(f, fw, GCO_ATTR_MASK_CODE), 1);
}

TEST_F(NxViewEntityVisibility,
       BodiesNxDoesNotShowAreBlankedWithTheirDittosUnlessTheirTagNamesTheView)
{
    open_assembly();
    // The block is created in the work part, so the assembly must be made that first for the body
    // to appear in its views.
    ASSERT_EQ(UF_ASSEM_set_work_part(part_), 0);
    const tag_t body = solid_block();
    Model m;
    m.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    const int w = view_slot(m, static_cast<int>(w_));
    const int listed = m.add(GCO_BREP, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(body));
    // NX does not list tag 777001, so without its TAG this body would be blanked just like 777002
    // below.
    const int named = m.add(GCO_BREP, nullptr, GCO_REALM_MODEL, 0, 777001);
    ASSERT_EQ(add_tag_attribute(m.slots(), named, "BODY_W_1"), 0);
    const int unlisted = m.add(GCO_BREP, nullptr, GCO_REALM_MODEL, 0, 777002);
    // Only the body inside the detail decides here: 880 and 881 are both tags that NX does not
    // list, yet just the ditto holding the blanked body is hidden.
    const int holder = ditto_of(m, 880, 0, {unlisted});
    const int other = ditto_of(m, 881, 0, {listed});
    const std::string text = process(m);
    EXPECT_EQ(get_3d_view_vis_state(m.slots(), listed, w), VIEW_VIS_NO_STATE);
    EXPECT_EQ(get_3d_view_vis_state(m.slots(), named, w), VIEW_VIS_NO_STATE);
    EXPECT_EQ(get_3d_view_vis_state(m.slots(), unlisted, w), VIEW_VIS_HIDDEN);
    EXPECT_EQ(get_3d_view_vis_state(m.slots(), holder, w), VIEW_VIS_HIDDEN);
    EXPECT_EQ(get_3d_view_vis_state(m.slots(), other, w), VIEW_VIS_NO_STATE);
    EXPECT_TRUE(has(text, "INFO : blank body gco id " + std::to_string(unlisted) +
                              " (Tag 777002) in view W\n"))
        << text;
    EXPECT_TRUE(marked(m, w, listed));
    EXPECT_FALSE(marked(m, w, unlisted));
    // Listed but recorded hidden in the view: blanked, with the ditto that holds it.
    Model h;
    h.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    const int hw = view_slot(h, static_cast<int>(w_));
    const int recorded = h.add(GCO_BREP, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(body));
    const int its_ditto = ditto_of(h, 882, 0, {recorded});
    // NX does list this body, so the hidden state comes only from this row. It has to be stored
    // before the pass, which then carries it over to the ditto holding the body.
    ASSERT_EQ(set_3d_view_vis_attribute(h.block.num_ents, h.slots(), recorded, hw,
                                        static_cast<int>(w_), VIEW_VIS_HIDDEN),
              0);
    const std::string hidden = process(h);
    EXPECT_EQ(get_3d_view_vis_state(h.slots(), its_ditto, hw), VIEW_VIS_HIDDEN);
    EXPECT_TRUE(has(hidden, "INFO : blank ditto gco id " + std::to_string(its_ditto) +
                                " (Tag 882) (blanked body " + std::to_string(recorded) +
                                ") in view W\n"))
        << hidden;
    EXPECT_FALSE(marked(h, hw, recorded));
}

TEST_F(NxViewEntityVisibility, AViewNxWillNotMakeTheWorkViewEndsThePass)
{
    open_assembly();
    Model m;
    // X has the lower slot, so it is processed first. Were W first, the pass would start on a view
    // that needs no switch and W would be finished before the failure.
    const int x = view_slot(m, static_cast<int>(x_)); // W is the work view: X must be made it
    const int w = view_slot(m, static_cast<int>(w_));
    // The trailing plus makes every call from the first onward fail, so the alternative route
    // fails too and the pass returns -1. Without the plus, as further down, only the first call
    // fails.
    ASSERT_EQ(nx_inject_faults("uc6449=ifail:947014@1+"), 0);
    addin_options.run.print_routine = 1;
    const std::string text = process(m, 0, -1);
    EXPECT_TRUE(has(text, "INFO : Unable to change work view to 'X' [in process_3d_view_dep_ents], "
                          "attempting alt method\n"))
        << text;
    EXPECT_TRUE(has(text, "ERROR: 947014 from uc6449 view [X] will be skipped\n")) << text;
    EXPECT_TRUE(has(text, "DEBG : End process_3d_view_dep_ents [-1]\n")) << text;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED) << "views left unprocessed";
    EXPECT_EQ(rows_of(m, x, GCO_ATTR_MASK_CODE), 0);
    EXPECT_EQ(rows_of(m, w, GCO_ATTR_MASK_CODE), 0) << "the views after it are not processed";
    // Once only: the display route works (X is the work view now, shown by that route: W is
    // the one made so).
    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("uc6449=ifail:947014@1"), 0);
    const std::string alt = process(m);
    EXPECT_TRUE(has(alt, "INFO : Alt method worked, work view set to 'W'\n")) << alt;
    // One refused call is not fatal once the alternative route succeeds: the pass returns 0, and
    // both views that had no mask after the first run now have one.
    EXPECT_EQ(rows_of(m, x, GCO_ATTR_MASK_CODE), 1);
    EXPECT_EQ(rows_of(m, w, GCO_ATTR_MASK_CODE), 1);
}

TEST_F(NxViewEntityVisibility, TheDisclosureFlagIsRecordedWithEitherOption)
{
    open_assembly();
    auto* view = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(w_));
    ASSERT_NE(view, nullptr);
    // Set on W only. X has no such attribute, which lets the end of the loop check what is
    // recorded for a view without it.
    view->SetBooleanUserAttribute("NX_Disclosure", true);
    for (int option = 0; option < 3; ++option) {
        SCOPED_TRACE(option);
        // Clears the option of the previous round, so round 2 runs with pfd_views_filter alone and
        // not with both options set.
        reset_addin_options();
        if (option == 1) addin_options.view.pfd_views = 1;
        if (option == 2) addin_options.view.pfd_views_filter = 1;
        Model m;
        const int w = view_slot(m, static_cast<int>(w_));
        const int x = view_slot(m, static_cast<int>(x_));
        process(m);
        EXPECT_EQ(rows_of(m, w, GCO_ATTR_PUBLISH_FOR_DISCLOSURE_CODE), option == 0 ? 0 : 1);
        if (option == 0) continue;
        int32_t values[3] = {};
        // n goes in as the room in values and is passed by address, so it is set to 3 again before
        // the second read. row starts at -1 so that the search begins at the first row.
        int n = 3, row = -1;
        ASSERT_EQ(find_next_attribute(m.slots(), w, GCO_ATTR_PUBLISH_FOR_DISCLOSURE_CODE, &row), 0);
        ASSERT_EQ(get_int_attribute_values(m.slots(), w, row, &n, values), 0);
        // The three values are the view's gco id, its NX tag and the flag.
        EXPECT_EQ(values[0], w);
        EXPECT_EQ(values[1], static_cast<int32_t>(w_));
        EXPECT_EQ(values[2], 1);
        row = -1;
        ASSERT_EQ(find_next_attribute(m.slots(), x, GCO_ATTR_PUBLISH_FOR_DISCLOSURE_CODE, &row), 0);
        n = 3;
        ASSERT_EQ(get_int_attribute_values(m.slots(), x, row, &n, values), 0);
        // X still gets a row when an option is on, with flag 0; a missing attribute is recorded as
        // not disclosed rather than left out.
        EXPECT_EQ(values[2], 0);
    }
}

TEST_F(NxViewEntityVisibility, PrintVismaskPrintsEveryViewsMask)
{
    open_assembly();
    // A plain block replaces the Model because read_nx_3d_view_passes takes the block itself. It
    // starts with no slots and must be expanded before anything is added.
    GCO_Block block{nullptr, 0, 0, GCO_BLOCK_NX};
    ASSERT_EQ(expand_gco_block(&block, 8), 0);
    // Fills the next free slot and returns its gco id. It does not check for room, so no more than
    // the 8 slots asked for above may be used.
    auto add = [&](int type, int he_id) {
        GCO_Data& s = block.gco_data[block.num_ents];
        s.header = create_entity_header(600, type, 1, 'm', 'y', 'y', 'n');
        s.he_id = he_id;
        return block.num_ents++;
    };
    // The point becomes id 0 and the view id 1, which gives the "nbits = 2" and "view 1" expected
    // in the printed line.
    add(GCO_POINT, static_cast<int>(point_));
    add(GCO_VIEW_3D, static_cast<int>(w_));
    addin_options.assembly.print_vismask = 1;
    const std::string text = messages([&] { read_nx_3d_view_passes(&block); });
    EXPECT_TRUE(has(text, "View ent vis bitmask (nbits = 2) for view 1")) << text;
    free_gco_block(&block);
}

TEST_F(NxViewEntityVisibility, AComponentOnItsObjectsLayersTakesTheLayerOfABodyItShows)
{
    open_shape_assembly();
    Model m;
    m.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    const int w = view_slot(m, static_cast<int>(w_));
    const int ditto = ditto_of(m, static_cast<int>(instance_), -static_cast<int>(occurrence_), {});
    // Stands for no real layer: listing the view's objects replaces it with the layer of a body
    // the component shows, here 1. So the listing call changes the slots as well as filling the
    // list.
    m.slot(ditto).header->layer_number = COMPONENT_ORIGINAL_LAYER;
    int count = 0;
    int* list = nullptr;
    const std::string text = messages([&] {
        EXPECT_EQ(list_vis_objects_in_view(w, w_, "W", &count, &list, m.slots(), m.block.num_ents),
                  0);
    });
    // The array belongs to the caller and is released with free. Copying it first lets it go
    // before the checks, so a failing one cannot leak it.
    const std::vector<int> tags(list, list + count);
    std::free(list);
    EXPECT_EQ(m.slot(ditto).header->layer_number, 1) << "the body's layer";
    EXPECT_NE(std::find(tags.begin(), tags.end(), static_cast<int>(occurrence_)), tags.end());
    EXPECT_TRUE(has(text, "INFO : Adding Ditto gco id " + std::to_string(ditto) + " (tag " +
                              std::to_string(instance_) + "), layer 1 to vis_tags for instance " +
                              std::to_string(instance_) + "\n"))
        << text;
    EXPECT_TRUE(has(text, "     : is a Body Occurrence - component owner = 'shape', tag " +
                              std::to_string(occurrence_) + " (63 1), inst_tag = " +
                              std::to_string(instance_) + ", LayerOption = -1\n"))
        << text;
    // The visible body is the component's body occurrence, listed as its prototype.
    count = 0;
    // The pointer still holds the freed array of the first call, so it is cleared before it is
    // handed out again.
    list = nullptr;
    const std::string bodies = messages([&] { list_vis_bodies_in_view(w_, "W", &count, &list); });
    ASSERT_EQ(count, 1) << bodies;
    // The listed tag must be the solid in shape.prt and not its occurrence in the assembly, which
    // the type and occurrence checks below confirm.
    const tag_t prototype = static_cast<tag_t>(list[0]);
    std::free(list);
    EXPECT_TRUE(has(bodies, "INFO : Body occ  tag ")) << bodies;
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(prototype, &type, &subtype), 0);
    EXPECT_EQ(type, UF_solid_type);
    EXPECT_FALSE(UF_ASSEM_is_occurrence(prototype));
}

// View W shows layer 1 only. Being dependent on the view overrides that for the point on layer 3,
// but it does not override blanking: the second point is on the shown layer 1 and is still left
// out.
TEST_F(NxViewEntityVisibility, ADependentObjectOnAHiddenLayerIsListedABlankedOneNot)
{
    open_assembly();
    const double p[3] = {4, 5, 6};
    tag_t on_hidden_layer = NULL_TAG, blanked = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(p, &on_hidden_layer), 0);
    ASSERT_EQ(UF_CURVE_create_point(p, &blanked), 0);
    ASSERT_EQ(UF_OBJ_set_layer(on_hidden_layer, 3), 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(blanked, UF_OBJ_BLANKED), 0);
    ASSERT_EQ(nx_set_view_dependent(on_hidden_layer, w_), 0);
    ASSERT_EQ(nx_set_view_dependent(blanked, w_), 0);
    Model m;
    m.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    const int w = view_slot(m, static_cast<int>(w_));
    int count = 0;
    int* list = nullptr;
    const std::string text = messages([&] {
        EXPECT_EQ(list_vis_objects_in_view(w, w_, "W", &count, &list, m.slots(), m.block.num_ents),
                  0);
    });
    const std::vector<int> tags(list, list + count);
    std::free(list);
    EXPECT_NE(std::find(tags.begin(), tags.end(), static_cast<int>(on_hidden_layer)), tags.end());
    EXPECT_EQ(std::find(tags.begin(), tags.end(), static_cast<int>(blanked)), tags.end());
    EXPECT_TRUE(has(text, "INFO : vis tag " + std::to_string(on_hidden_layer) +
                              " Type (2, 0) on layer 3, visible = 1\n"))
        << text;
    EXPECT_TRUE(has(text, "INFO : vis tag " + std::to_string(blanked) +
                              " Type (2, 0) on layer 1, visible = 0\n"))
        << text;
}

TEST_F(NxViewEntityVisibility, AViewOfASavedPartShowsTheBodyOnItsLayerOnly)
{
    // Bodies on layers 1 and 2, a model view showing layer 1: saved, closed and opened again.
    const tag_t made = [&] {
        tag_t part = NULL_TAG;
        EXPECT_EQ(UF_PART_new(path("bodies.prt").c_str(), UF_PART_METRIC, &part), 0);
        return part;
    }();
    ASSERT_NE(made, NULL_TAG);
    solid_block();
    // The first block stays on the layer it was created on, and only this second one is moved to
    // layer 2, so the view has one body to show and one to hide.
    ASSERT_EQ(UF_OBJ_set_layer(solid_block(), 2), 0);
    Nx_Model_View_Spec spec;
    spec.name = "LAYER_1";
    // The spec keeps only a pointer to this array, so the array must live until the view has been
    // created.
    const int layers[1] = {1};
    spec.layers = layers;
    spec.layer_count = 1;
    tag_t made_view = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &made_view), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    // Closing ends the life of all the tags taken so far, so the view and the bodies are looked up
    // again after the part is reopened.
    ASSERT_EQ(UF_PART_close_all(), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("bodies.prt").c_str(), &part_, &status), 0);
    UF_PART_free_load_status(&status);
    tag_t view = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("LAYER_1", &view), 0);
    const std::vector<tag_t> bodies = nx_test::objects_of_type(part_, UF_solid_type);
    ASSERT_EQ(bodies.size(), 2u);
    // The slots as the reader places them: the view with its layer mask, each body on its layer.
    Model m;
    m.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    const int v = view_slot(m, static_cast<int>(view), {1});
    std::vector<int> body_slots;
    for (tag_t b : bodies) {
        UF_OBJ_disp_props_t props;
        ASSERT_EQ(UF_OBJ_ask_display_properties(b, &props), 0);
        const int id = m.add(GCO_BREP, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(b));
        // The layer is read back from NX instead of being assumed from the order of the bodies, so
        // the test does not depend on the order in which they are returned.
        m.slot(id).header->layer_number = props.layer;
        body_slots.push_back(id);
    }
    process(m);
    for (int id : body_slots) {
        SCOPED_TRACE(m.slot(id).header->layer_number);
        // Expected true for the body on layer 1 and false for the one on layer 2, whichever comes
        // first.
        EXPECT_EQ(marked(m, v, id), m.slot(id).header->layer_number == 1);
    }
}

} // namespace
