// The objects of one drawing view: erased bodies and edited objects get "ENT VIS ATTR" rows (one
// per edit of that view), objects not yet read become view-dependent entities, and the view slot
// gets its bit mask of what the view shows (a body through its faces or edges, an edge with its
// curve); the sheet (view -1) gets none, and a view without slot answers 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "nx/read/display_props.h"
#include "nx/read/drawings/drawings.h"
#include "nx/read/drawings/view_visibility_rows.h"
#include "nx/read/views/view_visibility.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::Model;
using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// ent_vis_rows picks rows by this code, so other attributes on a slot do not enter the counts.
constexpr int ENT_VIS_CODE = 2;

// Each test makes views and objects in NX, lays out a Model by hand, runs the pass over it and
// then looks at the slots. Ids follow the order of the add calls, starting at 0, and a slot stands
// for an NX object through its he_id, which holds the object's tag as an int.
class View_Visibility_Rows_Test : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        // The base set-up comes first so that the two process-wide values below hold whatever it
        // did; read_status is cleared so that an earlier test's error is not carried in.
        Reader_Filter_Test::SetUp();
        part_units_factor = 0;
        run_status.read_status = 0;
    }

    // A failed creation is reported but does not stop the test: the caller then gets NULL_TAG.
    tag_t view(const char* name)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        tag_t v = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &v), 0);
        return v;
    }

    // The reader over the model's slots in use; the log it wrote.
    std::string run(Model& m, int view_tag, const char* name, int expected = 0)
    {
        // The pass takes the next free id by pointer and moves it on for each slot it fills. It
        // has to be written back to num_ents afterwards, or the tests would not see the new slots
        // and a second run would start on top of them.
        int next = m.block.num_ents;
        const std::string log = messages([&] {
            EXPECT_EQ(RD_view_dependent_objects_UG(&next, &m.block, view_tag, name, 0, 2),
                      expected);
        });
        m.block.num_ents = next;
        return log;
    }

    // The pointers lead into the slot's own list, in list order, so they are good only while that
    // list is unchanged. A slot without attributes gives an empty vector.
    static std::vector<const GCO_Attribute*> ent_vis_rows(Model& m, int id)
    {
        std::vector<const GCO_Attribute*> rows;
        const GCO_Attributes* list = m.slot(id).attributes;
        for (int i = 0; list != nullptr && i < list->count; ++i)
            if (list->rows[i].code == ENT_VIS_CODE) rows.push_back(&list->rows[i]);
        return rows;
    }

    // The mask hangs on the view's slot and is indexed by slot id, not by NX tag.
    static bool shown(Model& m, int view_id, int id)
    {
        return view_bit_is_set(find_view_bits(m.slots(), view_id), id);
    }
};

// The line carries two edits in V1 and one in V2, so a row too many would show that the pass did
// not filter by view.
TEST_F(View_Visibility_Rows_Test, EachEditOfTheViewIsARowAndAnErasedBodyOnlyIsErased)
{
    const tag_t v1 = view("V1");
    const tag_t v2 = view("V2");
    const tag_t l = line(0, 0, 0, 10, 0, 0);
    const tag_t erased_line = line(0, 1, 0, 10, 1, 0);
    const tag_t body = solid_block();
    const double first[2] = {0.1, 0.4}, second[2] = {0.5, 0.9};
    // The arguments after the range are colour, font and width, whereas the row stores font, width
    // and RGB; the different values 3 and 2 would show a swap.
    ASSERT_EQ(uc6406("V1", l, first, 3, 2, NX_WIDTH_THICK), 0);
    ASSERT_EQ(uc6406("V1", l, second, -1, -1, NX_WIDTH_THIN), 0);
    ASSERT_EQ(uc6406("V2", l, first, 5, 1, -1), 0); // another view's: not this pass's
    ASSERT_EQ(uc6400("V1", erased_line), 0);
    ASSERT_EQ(uc6400("V1", body), 0);
    Model m;
    // The slot has the type a line is read as and the line's tag, so the pass finds it there and
    // hangs the rows on it instead of reading the line again.
    const int line_id = m.add(GCO_STRING, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(l));
    const int erased_id =
        m.add(GCO_STRING, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(erased_line));
    const int body_id = m.add(GCO_BREP, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(body));
    const int view_id = m.add(GCO_VIEW, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(v1));
    (void)v2;

    const std::string log = run(m, static_cast<int>(v1), "V1");
    EXPECT_EQ(m.block.num_ents, 4) << "the line was read as a model string: not again\n" << log;

    const std::vector<const GCO_Attribute*> rows = ent_vis_rows(m, line_id);
    ASSERT_EQ(rows.size(), 2u) << log;
    // One entry per edit, in the order the edits were made. The second edit left font and colour
    // at -1, and the row must keep -1 for both rather than turn a missing colour into an RGB
    // value.
    const struct {
        double start, end;
        int font, width, rgb;
    } want[] = {{0.1, 0.4, 2, 4, ug_colour_to_rgb(3)}, {0.5, 0.9, -1, 1, -1}};
    for (int k = 0; k < 2; ++k) {
        const GCO_Attribute& r = *rows[k];
        EXPECT_EQ(r.unknown, 'k');
        EXPECT_EQ(r.nvalues, 8);
        // Layout of the eight values: the view's tag, 0, range start, 0, range end, font, width,
        // RGB.
        EXPECT_EQ(r.values[0].i, static_cast<int>(v1));
        EXPECT_EQ(r.values[1].i, 0);
        EXPECT_DOUBLE_EQ(r.values[2].d, want[k].start);
        EXPECT_EQ(r.values[3].i, 0);
        EXPECT_DOUBLE_EQ(r.values[4].d, want[k].end);
        EXPECT_EQ(r.values[5].i, want[k].font);
        EXPECT_EQ(r.values[6].i, want[k].width);
        EXPECT_EQ(r.values[7].i, want[k].rgb);
    }
    EXPECT_TRUE(ent_vis_rows(m, erased_id).empty()) << "an erased curve: the mask alone";
    const std::vector<const GCO_Attribute*> body_rows = ent_vis_rows(m, body_id);
    // An erased body, unlike an erased curve, gets a row of its own: it spans the whole range 0 to
    // 1 and has no colour (-1).
    ASSERT_EQ(body_rows.size(), 1u);
    EXPECT_EQ(body_rows[0]->values[0].i, static_cast<int>(v1));
    EXPECT_DOUBLE_EQ(body_rows[0]->values[2].d, 0.0);
    EXPECT_DOUBLE_EQ(body_rows[0]->values[4].d, 1.0);
    EXPECT_EQ(body_rows[0]->values[5].i, 0);
    EXPECT_EQ(body_rows[0]->values[6].i, 2);
    EXPECT_EQ(body_rows[0]->values[7].i, -1);

    const View_Bits bits = find_view_bits(m.slots(), view_id);
    // The mask has one bit more than there are slots: four slots give 5.
    EXPECT_EQ(bits.nbits, 5);
    EXPECT_TRUE(shown(m, view_id, line_id));
    EXPECT_FALSE(shown(m, view_id, erased_id));
    EXPECT_FALSE(shown(m, view_id, body_id)) << "a body only through a face or edge";
    EXPECT_TRUE(has(log, "Processing Erased Objects in View V1\n")) << log;
    // The erased count takes in the line and the body alike. The modified count is of objects, not
    // edits: the line's two edits in V1 make 1.
    EXPECT_TRUE(has(log, "No of erased objects in view V1 = 2\n")) << log;
    EXPECT_TRUE(has(log, "No of modified objects in view V1 = 1\n")) << log;
}

// The same model goes through the pass twice, first as the sheet and then as a view, so the second
// run starts from the slot the first one added.
TEST_F(View_Visibility_Rows_Test, ObjectsNotYetReadAreReadAndTheSheetGetsNoMask)
{
    const tag_t v = view("V1");
    const tag_t as_point = point(1, 2, 3);
    const tag_t other_type = point(4, 5, 6);
    Model m;
    // This point's slot has the matching type, so the point counts as read already. The other
    // point is put under a string slot on purpose: same tag, wrong type.
    const int point_id = m.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(as_point));
    const int other_id =
        m.add(GCO_STRING, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(other_type));
    const int view_id = m.add(GCO_VIEW, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(v));

    run(m, -1, "V1");
    ASSERT_EQ(m.block.num_ents, 4) << "the point whose slot is a string is read again";
    EXPECT_EQ(m.slot(3).he_id, static_cast<int>(other_type));
    EXPECT_EQ(m.slot(3).header->entity_type, GCO_POINT);
    for (int id = 0; id < m.block.num_ents; ++id)
        EXPECT_EQ(find_view_bits(m.slots(), id).nbits, 0) << "no mask for the sheet, id " << id;

    // Slot 3 now holds the point with the right type, but the search stops at the first slot with
    // that tag, the string at id 1, and its type does not match. So the point is read again, into
    // slot 4.
    run(m, static_cast<int>(v), "V1");
    // Its first slot still decides: the other point is read once more, the model point never.
    EXPECT_EQ(m.block.num_ents, 5);
    EXPECT_EQ(m.slot(4).he_id, static_cast<int>(other_type));
    // Five slots after this run, plus one.
    EXPECT_EQ(find_view_bits(m.slots(), view_id).nbits, 6);
    // Bits go by tag and not by type: the string slot and both copies of the point share one tag,
    // and all three are on.
    for (int id : {point_id, other_id, 3, 4}) EXPECT_TRUE(shown(m, view_id, id)) << id;
    EXPECT_FALSE(shown(m, view_id, view_id));
}

// One point is already in the model, a line is edited in V1 but has no slot, and a second point
// belongs to the view, so a single run passes through the matched, the modified and the
// view-dependent branch.
TEST_F(View_Visibility_Rows_Test, DimensionDiagnosticsTraceTheMatchesAndTheBits)
{
    addin_options.run.rddim_diags = 1;
    const tag_t v = view("V1");
    const tag_t p = point(1, 2, 3);
    const tag_t l = line(0, 0, 0, 1, 0, 0);
    const double range[2] = {0.0, 0.5};
    ASSERT_EQ(uc6406("V1", l, range, 2, 3, -1), 0);
    const tag_t own = point(7, 8, 9);
    // This ties the point to V1; the slot it is read into must therefore carry the view realm and
    // the view's tag as realm id.
    ASSERT_EQ(uc6402("V1", own), 0);
    Model m;
    const int point_id = m.add(GCO_POINT, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(p));
    m.add(GCO_VIEW, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(v));
    const std::string log = run(m, static_cast<int>(v), "V1");
    const std::string pid = std::to_string(p), lid = std::to_string(l);
    // The lines are looked for one by one, so their order in the log is not checked. The total of
    // 2 is the edited line and the view's own point; the matched point is not counted.
    for (const std::string& line : std::vector<std::string>{
             "<DIAGS> - Processing View Dependent Objects in View V1\n",
             "Entity " + pid + " (type 2) matches gco id " + std::to_string(point_id) +
                 " (type 1)\n",
             "object " + pid + ", type 2, (gco id 0) already processed as model entity\n",
             "Object " + lid + " is modified\n",
             "Param range 0.000000 to 0.500000\n",
             "color = 2, font = 3, width = -1\n",
             "UG entity " + pid + " ZID id 0 enabled in view V1 \n",
             "<DIAGS> - object (" + std::to_string(own) + ") is View Dependent\n",
             "<DIAGS> - type 2, subtype 0\n",
             "Total number of View Dependent objects in view V1 = 2\n",
         })
        EXPECT_TRUE(has(log, line)) << line << log;
    ASSERT_EQ(m.block.num_ents, 4) << "the line and the view's point, unread, are read";
    // Ids 0 and 1 were laid out by hand, the line takes 2 and the view's point 3.
    EXPECT_EQ(m.slot(3).he_id, static_cast<int>(own));
    EXPECT_EQ(m.slot(3).header->realm, GCO_REALM_VIEW);
    EXPECT_EQ(m.slot(3).header->realm_id, static_cast<int>(v));
}

// With only the view's slot in the model the mask has 1 + 1 bits. It must exist with its bits
// clear, so that a view showing nothing differs from one that has no mask, where nbits is 0.
TEST_F(View_Visibility_Rows_Test, AViewShowingNothingStillGetsAClearMask)
{
    const tag_t v = view("V1");
    Model m;
    const int view_id = m.add(GCO_VIEW, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(v));
    run(m, static_cast<int>(v), "V1");
    const View_Bits bits = find_view_bits(m.slots(), view_id);
    ASSERT_EQ(bits.nbits, 2);
    ASSERT_NE(bits.bytes, nullptr);
    EXPECT_EQ(bits.bytes[0], 0);
}

// Three failures with three answers: 1 when no slot holds the view, the NX status when the objects
// of the view cannot be asked for, and -1 for a null counter or block.
TEST_F(View_Visibility_Rows_Test, AViewWithoutSlotOrCycleAnswersItsFailure)
{
    const tag_t v = view("V1");
    Model m;
    std::string log = run(m, static_cast<int>(v), "V1", 1);
    EXPECT_TRUE(has(log, "Error - unable to create view visibility mask for view `V1`\n")) << log;
    // The blank makes the name invalid, and the status NX gives for it is handed on unchanged.
    log = run(m, static_cast<int>(v), "V 1", NX_VIEW_STATUS_BAD_NAME);
    EXPECT_TRUE(has(log, "Error trying to obtain object for view V 1\n")) << log;
    int next = 0;
    EXPECT_EQ(RD_view_dependent_objects_UG(&next, nullptr, 1, "V1", 0, 2), -1);
    EXPECT_EQ(RD_view_dependent_objects_UG(nullptr, &m.block, 1, "V1", 0, 2), -1);
}

// Calls create_view_vis_attr directly with chosen tag lists, so that each rule can be tried apart
// from what NX would list for a view.
TEST_F(View_Visibility_Rows_Test, ABodyShowsThroughAFaceOrAnEdgeAndAnEdgeWithItsCurve)
{
    const tag_t body = solid_block();
    uf_list_p_t faces = nullptr, edges = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_faces(body, &faces), 0);
    ASSERT_EQ(UF_MODL_ask_body_edges(body, &edges), 0);
    tag_t face = NULL_TAG, edge = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_list_item(faces, 0, &face), 0);
    ASSERT_EQ(UF_MODL_ask_list_item(edges, 0, &edge), 0);
    // The lists belong to the caller and are freed once a tag has been taken from each; the face
    // and the edge themselves stay in the part.
    UF_MODL_delete_list(&faces);
    UF_MODL_delete_list(&edges);

    // An edge or face does not show its body unless the body is listed too: the last case lists
    // the edge alone and the body stays off. A curvid of 1 is the id of the curve slot below,
    // while 99 lies beyond the 5 bits of the mask.
    const struct {
        const char* what;
        std::vector<tag_t> objects;
        int curvid;
        bool body_on, edge_on, curve_on;
    } cases[] = {
        {"body alone", {body}, 1, false, false, false},
        {"body and face", {body, face}, 1, true, false, false},
        {"body and edge", {body, edge}, 1, true, true, true},
        {"edge, curve outside", {edge}, 99, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Model m;
        const int body_id = m.add(GCO_BREP, nullptr, GCO_REALM_MODEL, 0, static_cast<int>(body));
        // The curve has no tag of its own (he_id 0), so its bit can come only from the edge's
        // curvid.
        const int curve_id = m.add(GCO_STRING, nullptr, GCO_REALM_MODEL, 0, 0);
        auto* e = quillon_test::zeroed_array<GCO_Edge>();
        e->record_type = GCO_EDGE;
        e->curvid = c.curvid;
        const int edge_id = m.add(GCO_EDGE, e, GCO_REALM_MODEL, 0, static_cast<int>(edge));
        const int view_id = m.add(GCO_VIEW, nullptr, GCO_REALM_MODEL, 0, 0);
        std::string log = messages([&] {
            EXPECT_EQ(create_view_vis_attr(m.block.num_ents + 1, m.slots(), view_id, "V",
                                           c.objects.data(), static_cast<int>(c.objects.size())),
                      0);
        });
        EXPECT_EQ(shown(m, view_id, body_id), c.body_on);
        EXPECT_EQ(shown(m, view_id, edge_id), c.edge_on);
        EXPECT_EQ(shown(m, view_id, curve_id), c.curve_on);
        // A curve id past the end is reported and skipped; the call still answers 0 and the edge's
        // own bit is set.
        if (c.curvid == 99) {
            EXPECT_TRUE(has(log, "lies outside the mask")) << log;
        }
        // Built again, the mask replaces the first.
        EXPECT_EQ(create_view_vis_attr(m.block.num_ents + 1, m.slots(), view_id, "V", nullptr, 0),
                  0);
        // A count of 1 shows that the old mask was taken out and not joined by a second; the empty
        // object list then leaves the edge's bit clear.
        EXPECT_EQ(m.slot(view_id).attributes->count, 1);
        EXPECT_FALSE(shown(m, view_id, edge_id));
    }
}

} // namespace
