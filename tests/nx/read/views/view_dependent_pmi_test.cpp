// The view-dependent PMI check over a part opened in the stand-in: views V1 (layers 1, 2) and V2
// (layer 1), a drawing member view M, dimensions D1 (layer 1) and D2 (layer 2) and a point (layer
// 1). Each dimension shown on a visible layer is linked with the view both ways, once, however
// often the check runs; one shown on a layer the view's mask hides gets state hidden; another
// entity shown gets state view-dependent; a view with no slot is read now; a view the disclosure
// filter leaves out records nothing; a model without dimensions walks no view; a view NX will
// not make the work view ends the check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/views/model_views.h"
#include "nx/read/views/view_dependent_pmi.h"
#include "nx/read/views/view_visibility.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/settings.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using namespace reader_base_test;
using quillon_test::Model;

constexpr int LAYERS = 256;

// The values of every "view_visible_pmi" row of the slot, in order.
std::vector<int> links_of(Model& m, int id)
{
    std::vector<int> values;
    const GCO_Attributes* list = m.slot(id).attributes;
    for (int i = 0; list != nullptr && i < list->count; ++i)
        if (list->rows[i].code == GCO_ATTR_VIEW_VISIBLE_PMI_CODE)
            values.push_back(list->rows[i].values[0].i);
    return values;
}

// Every "KW_GCO_OBJ_3D_VIEW_VIS" row's view gco id on the slot.
std::vector<int> state_views_of(Model& m, int id)
{
    std::vector<int> views;
    int32_t v[VIEW_VIS_VALUE_COUNT];
    for (int row = 0; read_view_vis_row(m.slots(), id, row, v); ++row) views.push_back(v[0]);
    return views;
}

// The test's own model view reader: a view_3d slot of the view at the counter (0 and nothing
// stored for the view named left_out).
std::string left_out;
int reads = 0;
int test_view_reader(tag_t view, const char* name, GCO_Data* slots, int* counter)
{
    ++reads;
    if (left_out == name) return 0;
    const int id = (*counter)++;
    slots[id].header =
        create_entity_header(GCO_HEADER_FULL, GCO_VIEW_3D, 0, GCO_REALM_MODEL, 'y', 'y', 'n');
    slots[id].he_id = static_cast<int>(view);
    return id;
}

class ViewDependentPmi : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        using namespace nx_test;
        write_text(path("p.prt"),
                   part_file("p", 10,
                             {"modelview id=1 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1,2",
                              "name of=@1 text=\"V1\"",
                              "modelview id=2 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
                              "name of=@2 text=\"V2\"",
                              "modelview id=3 type=1 matrix=1,0,0,0,1,0,0,0,1 layers=1",
                              "name of=@3 text=\"M\"", "layout id=4 views=1,2 work=@1 current=1",
                              "name of=@4 text=\"L1\"", "pmi_object id=5 type=26 subtype=1",
                              "display of=@5 layer=1 color=1 blank=0 font=1 width=0",
                              "pmi_object id=6 type=26 subtype=1",
                              "display of=@6 layer=2 color=1 blank=0 font=1 width=0",
                              "point id=7 at=1,2,3",
                              "display of=@7 layer=1 color=1 blank=0 font=1 width=0",
                              "modelview id=8 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=3",
                              "name of=@8 text=\"Top\"", "point id=9 at=4,5,6",
                              "display of=@9 layer=3 color=1 blank=0 font=1 width=0"}));
        UF_PART_load_status_t status;
        ASSERT_EQ(UF_PART_open(path("p.prt").c_str(), &part_, &status), 0) << nx_last_load_error();
        UF_PART_free_load_status(&status);
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("V1", &v1_), 0);
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("V2", &v2_), 0);
        const std::vector<tag_t> dims = nx_test::objects_of_type(part_, UF_dimension_type);
        ASSERT_EQ(dims.size(), 2u);
        d1_ = dims[0];
        d2_ = dims[1];
        point_ = nx_test::objects_of_type(part_, UF_point_type).at(0);
        top_point_ = nx_test::objects_of_type(part_, UF_point_type).at(1);
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("Top", &top_), 0);
        progress_log.debug_on = 1;
        nx_reader_state.initial_capacity = m_.block.max_ents;
        left_out.clear();
        reads = 0;
    }
    void TearDown() override
    {
        nx_model_view_readers = default_model_view_readers();
        Reader_Base_Test::TearDown();
    }

    // A view_3d slot of the view; with hidden layers given, a layer mask row hiding them.
    int view_slot(tag_t view, const std::vector<int>& hidden = {})
    {
        const int id = m_.add(GCO_VIEW_3D, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(view));
        if (hidden.empty()) return id;
        std::vector<int32_t> flags(LAYERS, 1);
        for (int l : hidden) flags[l - 1] = 0;
        EXPECT_EQ(add_int_arr_attribute_k_u(m_.slots(), id, KW_GCO_VIEW_3D_LAYMASK,
                                            "KW_GCO_VIEW_3D_LAYMASK", LAYERS, flags.data(),
                                            ATTR_UNKNOWN),
                  0);
        return id;
    }

    int slot_of(int type, tag_t tag)
    {
        return m_.add(type, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(tag));
    }

    std::string check(int expected = 0)
    {
        return messages([&] {
            EXPECT_EQ(check_view_dependent_pmi(part_, m_.slots(), 0, &m_.block.num_ents), expected);
        });
    }

    Model m_{32};
    tag_t part_ = NULL_TAG, v1_ = NULL_TAG, v2_ = NULL_TAG;
    tag_t d1_ = NULL_TAG, d2_ = NULL_TAG, point_ = NULL_TAG;
    tag_t top_ = NULL_TAG, top_point_ = NULL_TAG; // a standard view showing no PMI, its point
};

TEST_F(ViewDependentPmi, AModelWithoutDimensionsReturnsAtOnceAndWalksNoView)
{
    m_.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    view_slot(v1_);
    slot_of(GCO_POINT, point_);
    // A dimension2 of usage 'g', or without an NX tag, is no dimension to check.
    const int geometry = slot_of(GCO_DIMENSION2, d1_);
    m_.slot(geometry).header->usage = 'g';
    slot_of(GCO_DIMENSION2, 0);
    std::string log;
    const std::string journal = journal_of([&] { log = check(); });
    EXPECT_FALSE(has(journal, "UF_OBJ_cycle_objs_in_part")) << journal;
    EXPECT_TRUE(has(log, "INFO : Checking view dependent pmi in 3D views\n")) << log;
    EXPECT_FALSE(has(log, "dimensions to check")) << log;
}

TEST_F(ViewDependentPmi, TwoViewsLinkADimensionOnceEachWayAndASecondRunAddsNothing)
{
    m_.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    const int w1 = view_slot(v1_, {2});
    const int w2 = view_slot(v2_);
    const int dim1 = slot_of(GCO_DIMENSION2, d1_);
    const int dim2 = slot_of(GCO_DIMENSION2, d2_);
    const int point = slot_of(GCO_POINT, point_);
    const std::string log = check();
    EXPECT_EQ(links_of(m_, dim1), (std::vector<int>{w1, w2}));
    EXPECT_EQ(links_of(m_, w1), std::vector<int>{dim1});
    EXPECT_EQ(links_of(m_, w2), std::vector<int>{dim1});
    // D2: shown by V1 (NX shows layer 2) on a layer V1's mask hides; V2 does not show it.
    EXPECT_TRUE(links_of(m_, dim2).empty());
    EXPECT_EQ(get_3d_view_vis_state(m_.slots(), dim2, w1), VIEW_VIS_HIDDEN);
    EXPECT_EQ(get_3d_view_vis_state(m_.slots(), dim2, w2), VIEW_VIS_NO_STATE);
    EXPECT_EQ(get_3d_view_vis_state(m_.slots(), point, w1), VIEW_VIS_VIEW_DEPENDENT);
    EXPECT_EQ(get_3d_view_vis_state(m_.slots(), point, w2), VIEW_VIS_VIEW_DEPENDENT);
    EXPECT_TRUE(has(log, "INFO : There are 2 dimensions to check for view visibility\n")) << log;
    EXPECT_TRUE(has(log, "   Object " + std::to_string(d1_) + " is dimension2 : gco id " +
                             std::to_string(dim1) + "\n"))
        << log;
    EXPECT_TRUE(has(log, "   - View VISIBLE pmi entity " + std::to_string(d1_) +
                             " for view V2, gco id " + std::to_string(w2) + "\n"))
        << log;
    EXPECT_TRUE(has(log, " Layer 2 - is NOT on a visble layer\n")) << log;
    EXPECT_TRUE(has(log, "   - View visible entity " + std::to_string(point_) + " (type " +
                             std::to_string(GCO_POINT) + ") (gco id " + std::to_string(point) +
                             ") for view V1, gco id " + std::to_string(w1) + "\n"))
        << log;
    EXPECT_TRUE(has(log, "INFO : View " +
                             std::to_string(nx_test::objects_of_type(part_, UF_view_type).at(2)) +
                             " name M is not model type (type 1)\n"))
        << log;
    check();
    EXPECT_EQ(links_of(m_, dim1), (std::vector<int>{w1, w2}));
    EXPECT_EQ(links_of(m_, w1), std::vector<int>{dim1});
    EXPECT_EQ(links_of(m_, w2), std::vector<int>{dim1});
    EXPECT_EQ(state_views_of(m_, point), (std::vector<int>{w1, w2}));
}

TEST_F(ViewDependentPmi, AViewWithoutASlotIsReadNowAndOneLeftOutByTheFilterRecordsNothing)
{
    nx_model_view_readers.view_3d = test_view_reader;
    m_.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    const int w1 = view_slot(v1_);
    const int dim1 = slot_of(GCO_DIMENSION2, d1_);
    const int point = slot_of(GCO_POINT, point_);
    const int before = m_.block.num_ents;
    check();
    // V2 and Top had no slot: read at the counter, V2's new gco id linked.
    ASSERT_EQ(m_.block.num_ents, before + 2);
    EXPECT_EQ(m_.slot(before).he_id, static_cast<int>(v2_));
    EXPECT_EQ(m_.slot(before + 1).he_id, static_cast<int>(top_));
    EXPECT_EQ(links_of(m_, dim1), (std::vector<int>{w1, before}));
    EXPECT_EQ(links_of(m_, before), std::vector<int>{dim1});
    EXPECT_EQ(reads, 2);
    // Left out by the disclosure filter (the reader answers 0): no state and no link naming
    // slot 0, nor naming any slot for that view.
    Model fresh(32);
    std::swap(m_.block, fresh.block);
    left_out = "V2";
    m_.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    const int only = view_slot(v1_);
    const int d = slot_of(GCO_DIMENSION2, d1_);
    const int p = slot_of(GCO_POINT, point_);
    const std::string journal = journal_of([&] { check(); });
    EXPECT_EQ(links_of(m_, d), std::vector<int>{only});
    EXPECT_EQ(state_views_of(m_, p), std::vector<int>{only});
    EXPECT_TRUE(links_of(m_, 0).empty());
    EXPECT_EQ(m_.block.num_ents, p + 2) << "Top read, V2 not";
    // V2 never becomes the work view.
    EXPECT_FALSE(has(journal, "uc6449 view_name=\"V2\"")) << journal;
    std::swap(m_.block, fresh.block);
    (void)point;
}

TEST_F(ViewDependentPmi, AViewNxWillNotMakeTheWorkViewEndsTheCheck)
{
    m_.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    view_slot(v1_);
    const int w2 = view_slot(v2_);
    const int dim1 = slot_of(GCO_DIMENSION2, d1_);
    // V1 is the work view; V2 asks uc6449 twice, and both fail.
    ASSERT_EQ(nx_inject_faults("uc6449=ifail:1@1+"), 0);
    const std::string log = check(-1);
    EXPECT_TRUE(has(log, "ERROR: 1 from uc6449 view [V2] will be skipped\n")) << log;
    EXPECT_TRUE(has(log, "attempting alt method\n")) << log;
    EXPECT_EQ(std::vector<int>(links_of(m_, w2)), std::vector<int>{});
    EXPECT_EQ(links_of(m_, dim1).size(), 1u) << "V1, before it, was checked";
}

TEST_F(ViewDependentPmi, TheDisplayRouteMakesTheWorkViewAndAnUnknownLayerRecordsNothing)
{
    m_.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    const int w1 = view_slot(v1_);
    const int w2 = view_slot(v2_);
    const int dim1 = slot_of(GCO_DIMENSION2, d1_);
    const int point = slot_of(GCO_POINT, point_);
    // V2's first uc6449 fails; the second, after the view is displayed, works.
    ASSERT_EQ(nx_inject_faults("uc6449=ifail:1@1;UF_OBJ_ask_display_properties=ifail:947002@1+"),
              0);
    const std::string log = check();
    EXPECT_TRUE(has(log, "INFO : Alt method worked, work view set to 'V2'\n")) << log;
    EXPECT_TRUE(has(log, "UF_OBJ_ask_display_properties")) << log;
    // No layer known: neither shown nor hidden.
    EXPECT_TRUE(links_of(m_, dim1).empty());
    EXPECT_EQ(get_3d_view_vis_state(m_.slots(), point, w1), VIEW_VIS_NO_STATE);
    EXPECT_EQ(get_3d_view_vis_state(m_.slots(), point, w2), VIEW_VIS_NO_STATE);
}

TEST_F(ViewDependentPmi, StandardViewsAreLeftOutOnRequestAndAStrokedAidIsReadWhenNotInTheModel)
{
    // A stroked drafting aid (25/6) on layer 1, not in the model: read by the test's reader.
    tag_t aid = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, 6, &aid), 0);
    nx_pmi_readers.drafting_aid2_stroke = [](tag_t, int, GCO_Data* slots, int* counter) {
        const int id = (*counter)++;
        slots[id].header = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, 1, GCO_REALM_MODEL,
                                                'y', 'y', 'n');
        slots[id].entity = quillon_test::zeroed_array<GCO_Dimension2>();
        static_cast<GCO_Dimension2*>(slots[id].entity)->record_type = GCO_DIMENSION2;
        return 0;
    };
    // V2 left out by the view reader: it gets no slot.
    nx_model_view_readers = {test_view_reader};
    left_out = "V2";
    m_.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    const int w1 = view_slot(v1_);
    const int top = view_slot(top_);
    const int dim1 = slot_of(GCO_DIMENSION2, d1_);
    const int top_point = slot_of(GCO_POINT, top_point_);
    const int before = m_.block.num_ents;
    check();
    // V1 reads the aid (V2 has no slot and is not read): one slot linked with V1 both ways.
    ASSERT_EQ(m_.block.num_ents, before + 1);
    EXPECT_EQ(links_of(m_, before), std::vector<int>{w1});
    EXPECT_EQ(links_of(m_, w1), (std::vector<int>{dim1, before}));
    EXPECT_EQ(get_3d_view_vis_state(m_.slots(), top_point, top), VIEW_VIS_VIEW_DEPENDENT);
    // With ignore_std_views a standard view that shows no PMI is not walked.
    Model fresh(32);
    std::swap(m_.block, fresh.block);
    m_.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    const int top2 = view_slot(top_);
    const int dim = slot_of(GCO_DIMENSION2, d1_);
    const int point2 = slot_of(GCO_POINT, top_point_);
    addin_options.view.ignore_std_views = 1;
    // No view without a slot is read here.
    nx_model_view_readers = {[](tag_t, const char*, GCO_Data*, int*) { return -1; }};
    check();
    nx_pmi_readers = default_pmi_readers();
    EXPECT_EQ(get_3d_view_vis_state(m_.slots(), point2, top2), VIEW_VIS_NO_STATE);
    EXPECT_EQ(links_of(m_, dim).size(), 0u) << "V1 has no slot here";
    std::swap(m_.block, fresh.block);
}

// A stroked reader as the readers are: its record in the slot at the counter, the counter left
// there, or (with a member its builders took after the record) on the member. Either way the aid
// is finished and linked, and the counter ends past all it stored; with no free slot left the
// aid is reported and the reader never called.
bool with_member = false;
int stroked_calls = 0;
int contract_reader(tag_t, int, GCO_Data* slots, int* counter)
{
    ++stroked_calls;
    slots[*counter].entity = quillon_test::zeroed_array<GCO_Dimension2>();
    static_cast<GCO_Dimension2*>(slots[*counter].entity)->record_type = GCO_DIMENSION2;
    if (!with_member) return 0;
    ++*counter;
    // A member entity of its own gco id (a point stands for a leader's pcurve).
    slots[*counter].header =
        create_entity_header(GCO_HEADER_FULL, GCO_POINT, 0, GCO_REALM_MODEL, 'y', 'y', 'g');
    slots[*counter].entity = create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0);
    slots[*counter].he_id = *counter;
    return 0;
}

TEST_F(ViewDependentPmi, AStrokedAidIsFinishedInTheSlotAtTheCounterAndItsMembersSteppedOver)
{
    tag_t aid = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, 6, &aid), 0);
    nx_pmi_readers.drafting_aid2_stroke = contract_reader;
    nx_model_view_readers = {test_view_reader};
    left_out = "V2";
    for (bool member : {false, true}) {
        SCOPED_TRACE(member);
        with_member = member;
        stroked_calls = 0;
        Model fresh(32);
        std::swap(m_.block, fresh.block);
        m_.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
        const int w1 = view_slot(v1_);
        view_slot(top_);
        const int dim1 = slot_of(GCO_DIMENSION2, d1_);
        const int before = m_.block.num_ents;
        const std::string log = check();
        EXPECT_EQ(stroked_calls, 1);
        ASSERT_EQ(m_.block.num_ents, before + (member ? 2 : 1)) << log;
        ASSERT_NE(m_.slot(before).header, nullptr) << "finished";
        EXPECT_EQ(m_.slot(before).header->entity_type, GCO_DIMENSION2);
        EXPECT_EQ(m_.slot(before).he_id, static_cast<int>(aid));
        EXPECT_EQ(links_of(m_, before), std::vector<int>{w1});
        EXPECT_EQ(links_of(m_, w1), (std::vector<int>{dim1, before}));
        if (member) {
            EXPECT_EQ(m_.slot(before + 1).he_id, before + 1) << "the member kept";
        }
        std::swap(m_.block, fresh.block);
    }
    // No free slot: reported, not read.
    stroked_calls = 0;
    Model full(32);
    std::swap(m_.block, full.block);
    m_.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, 0);
    view_slot(v1_);
    slot_of(GCO_DIMENSION2, d1_);
    nx_reader_state.initial_capacity = m_.block.num_ents;
    const std::string log = check();
    EXPECT_EQ(stroked_calls, 0);
    EXPECT_TRUE(has(log, "ERROR : no free gco id for view dependent drafting aid " +
                             std::to_string(aid) + " (view V1)\n"))
        << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    std::swap(m_.block, full.block);
    nx_pmi_readers = default_pmi_readers();
}

} // namespace
