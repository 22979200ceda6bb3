// Drafts into drawings and views: selection and names, numbering across
// models, the view's transform, masks and bitmap, the equivalent view, and
// drafts that fail.
#include <cstdlib>
#include <cstring>

#include "catia4/read/dimensions/drawing_planes.h"
#include "catia4/read/drafting/draft_views.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/drafting/drafts.h"
#include "catia4/read/model/index_entries.h"
#include "gco/store/gco_header.h"
#include "maths/vecmath.h"
#include "runtime/settings_tables.h"
#include "tests/support/catia4/catia4_drafting_test_support.h"

namespace {

// Casts the slot's entity without looking at its type, so it may be given just slots that
// slots_of_type found for GCO_DRAWING. The name is copied into the string and therefore outlives
// free_gco_block.
std::string drawing_name(const GCO_Data& s)
{
    return static_cast<const GCO_Drawing*>(s.entity)->name;
}

} // namespace

TEST_F(Catia4DraftingTest, DrawingsAreNumberedAcrossTheModelsOfARun)
{
    Catia4Builder b = planes_model();
    Catia4Draft first = catia4_add_draft(b, "FIRST");
    // Each draft gets one view, which fixes the slot layout checked below: drawing, view, drawing,
    // view.
    catia4_add_view(b, first, Catia4View{});
    Catia4Draft second = catia4_add_draft(b, "SECOND");
    catia4_add_view(b, second, Catia4View{});
    ASSERT_EQ(read_model(b), 0);
    const std::vector<int> drawings = slots_of_type(GCO_DRAWING);
    ASSERT_EQ(drawings.size(), 2u);
    // Numbers run downwards from -2, which keeps them apart from the positive numbers of planes; a
    // drawing that is replaced by its equivalent view takes a plane's number instead.
    EXPECT_EQ(record<GCO_Drawing>(drawings[0])->number, -2);
    EXPECT_EQ(record<GCO_Drawing>(drawings[1])->number, -3);
    EXPECT_EQ(drawings[1], drawings[0] + 2); // the drawing, then its one view
    EXPECT_EQ(block.gco_data[drawings[0]].he_id, static_cast<int>(first.id));
    // Freeing the block and closing the model do not restart the numbering. The first read used -2
    // and -3, so the first drawing of the second read has to be -4.
    free_gco_block(&block);
    close_cat_model(0);
    Catia4Builder again = b;
    ASSERT_EQ(read_model(again), 0);
    EXPECT_EQ(record<GCO_Drawing>(slots_of_type(GCO_DRAWING)[0])->number, -4);
}

TEST_F(Catia4DraftingTest, DraftsSelectedBySetDraftAndTheDraftList)
{
    Catia4Builder b = planes_model();
    // The last two names test the trimming of blanks: "ABC" loses its trailing ones, while a name
    // made of blanks alone keeps a single one.
    for (const char* name : {"SHEET1", "OTHER", "SHEET2", "ABC  ", "   "}) {
        // A draft lies in the workspace its views lie in: each has one.
        Catia4Draft d = catia4_add_draft(b, name);
        catia4_add_view(b, d, Catia4View{});
    }
    struct Case {
        int set_draft;
        std::vector<std::string> list; // names, each on; "" none
        std::vector<std::string> read;
    };
    // Levels 0 and -1 read nothing, level 1 asks the list and level 2 passes it by. The names come
    // out in the order of the model, not of the list: asking for ABC and OTHER gives OTHER first.
    const Case cases[] = {
        {0, {}, {}},
        {-1, {}, {}},
        {2, {"SHEET%"}, {"SHEET1", "OTHER", "SHEET2", "ABC", " "}}, // 2 reads every draft
        {1, {}, {"SHEET1", "OTHER", "SHEET2", "ABC", " "}},         // an empty list passes all
        {1, {"SHEET%"}, {"SHEET1", "SHEET2"}},
        {1, {"ABC", "OTHER"}, {"OTHER", "ABC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set_draft);
        // Entries pile up in the shared list, so without the reset the SHEET% of one case would
        // still be selecting drafts in the next.
        reset_catia4_drafting_settings();
        for (const std::string& n : c.list) add_draft_mask_entry(n.c_str(), 1);
        catia4_driver_settings.drafting_level = c.set_draft;
        Catia4Builder copy = b;
        ASSERT_EQ(read_model(copy), 0);
        std::vector<std::string> names;
        // The names are copied out while the block is alive; it is freed a few lines further down.
        for (int id : slots_of_type(GCO_DRAWING)) names.push_back(drawing_name(block.gco_data[id]));
        EXPECT_EQ(names, c.read);
        free_gco_block(&block);
        close_cat_model(0);
    }
}

TEST(Catia4DraftMask, PrefixExactAndDefault)
{
    reset_catia4_drafting_settings();
    // With no entries the mask passes any name, which is why level 1 with an empty list reads
    // every draft.
    EXPECT_EQ(check_draft_mask("ANY"), 1);
    // The closing % makes this a prefix entry. Entries are tried in the order they were added and
    // the first match decides, so a narrower exception has to be added before the prefix that
    // covers it.
    add_draft_mask_entry("SHEET%", 1);
    add_draft_mask_entry("SHEETX", 0); // after the prefix entry: never reached
    add_draft_mask_entry("PLAN", 0);
    EXPECT_EQ(check_draft_mask("SHEETX"), 1);
    // A prefix also matches a name that ends right where the prefix does.
    EXPECT_EQ(check_draft_mask("SHEET"), 1);
    // An entry without % has to match the whole name, and its 0 switches that name off; PLANS
    // below is thus no match for PLAN.
    EXPECT_EQ(check_draft_mask("PLAN"), 0);
    EXPECT_EQ(check_draft_mask("PLANS"), 0); // not listed: the default
    // The default answers for names that match no entry. It is 0 after a reset, so a list that has
    // entries shuts out whatever it does not mention until this call.
    set_draft_mask_default(1);
    EXPECT_EQ(check_draft_mask("PLANS"), 1);
    // The settings are global and this test runs without the fixture, so it clears them itself.
    reset_catia4_drafting_settings();
}

TEST(Catia4DraftingSettings, RealmKeywordsAndTheEquivalentViewSwitch)
{
    reset_catia4_drafting_settings();
    EXPECT_EQ(catia4_drafting_settings.dim_realm, 231097);
    struct Case {
        const char* word;
        int realm;
    };
    // The realms alternate between 0 and 231097, starting with the one that differs from the reset
    // value. Each keyword therefore has to change the setting, and one that was accepted but not
    // applied would leave the previous realm and fail.
    for (const Case& c : {Case{"dim_draw_realm", 0}, Case{"DIM_VIEW_REALM", 231097},
                          Case{"DIM_DRAW_REALM", 0}, Case{"dim_view_realm", 231097}}) {
        char* words[] = {const_cast<char*>(c.word)};
        int position = 0;
        EXPECT_EQ(apply_catia4_drafting_keyword(1, words, &position), 1) << c.word;
        EXPECT_EQ(catia4_drafting_settings.dim_realm, c.realm) << c.word;
    }
    // A keyword is taken in all lower or all upper case; mixed case is answered with 0, meaning
    // not recognised.
    char other[] = "Dim_Draw_Realm";
    char* words[] = {other};
    int position = 0;
    EXPECT_EQ(apply_catia4_drafting_keyword(1, words, &position), 0);
    // Changing the variable does nothing by itself; the switch follows it when the environment is
    // applied.
    setenv("KWC_DEV", "", 1);
    apply_catia4_drafting_environment();
    EXPECT_TRUE(catia4_drafting_settings.equivalent_view);
    // Applying the environment again with the variable gone has to clear the switch, so the
    // function writes the setting both ways and does not just turn it on.
    unsetenv("KWC_DEV");
    apply_catia4_drafting_environment();
    EXPECT_FALSE(catia4_drafting_settings.equivalent_view);
    reset_catia4_drafting_settings();
}

TEST_F(Catia4DraftingTest, ViewTransformMasksAndBitmap)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    Catia4Plane plane;
    // An origin away from zero lets the test tell the plane's share of the view origin from the
    // view's own shift.
    plane.number = 2;
    plane.origin[0] = 10;
    plane.origin[1] = 20;
    catia4_add_planes(b, {plane});
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    Catia4View v;
    v.plane = 2;
    v.scale = 0.5;
    v.angle_degrees = 90;
    v.tr[0] = 100;
    v.tr[1] = 50;
    // The first two clip values bound x, the last two bound y, each pair with the lower bound
    // first.
    v.clip[0] = -5;
    v.clip[1] = 5;
    v.clip[2] = -7;
    v.clip[3] = 7;
    v.name = "FRONT  ";
    const uint32_t shown = catia4_add_view(b, d, v);
    // The second view differs from the first in this flag alone, so the difference between the two
    // bitmaps can come from nothing else.
    v.ishow = 0;
    const uint32_t empty = catia4_add_view(b, d, v);
    ASSERT_EQ(read_model(b), 0);
    const std::vector<int> views = slots_of_type(GCO_VIEW);
    ASSERT_EQ(views.size(), 2u);
    const GCO_View* w = record<GCO_View>(views[0]);
    // The blanks that pad the name in the model are cut off.
    EXPECT_STREQ(w->name, "FRONT");
    // A view is numbered by its plane; that number is what is_required_bpln compares with.
    EXPECT_EQ(w->number, 2);
    EXPECT_EQ(w->drawing_id, static_cast<int>(d.id));
    EXPECT_EQ(block.gco_data[views[0]].he_id, static_cast<int>(shown));
    EXPECT_EQ(block.gco_data[views[1]].he_id, static_cast<int>(empty));
    // A quarter turn: cos 90 = 0 and sin 90 = 1. The scale of 0.5 is not multiplied into the
    // matrix but kept in the view's own scale field.
    const double m[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(w->model_to_draw.m[r][c], m[r][c], 1e-6) << r << c;
    // The plane's origin (10, 20), scaled by 0.5 and turned by the quarter, adds (10, -5) to the
    // view's shift (100, 50), which gives (110, 45).
    EXPECT_NEAR(w->model_origin.x, 110.0, 1e-5);
    EXPECT_NEAR(w->model_origin.y, 45.0, 1e-5);
    EXPECT_DOUBLE_EQ(w->scale.x, 0.5);
    EXPECT_DOUBLE_EQ(w->extents.min_extent.y, -7.0);
    EXPECT_DOUBLE_EQ(w->extents.max_extent.y, 7.0);
    EXPECT_DOUBLE_EQ(w->zmin, -1000000.0);
    // The model is built with the angle in degrees, the view holds it in radians: 90 becomes half
    // of pi.
    EXPECT_NEAR(w->draw_angle, 3.141592653589793 / 2, 1e-6);
    EXPECT_DOUBLE_EQ(w->draw_tr[0], 100.0);
    EXPECT_EQ(w->draw_data, 1);
    // The mask has one bit for each of 256 layers in words of 16, so word 0 covers layers 0 to 15
    // and word 15 ends with layer 255.
    EXPECT_EQ(w->layer_mask_count, 256);
    EXPECT_EQ(w->layer_mask[0], 0xFFFF);
    for (int k = 0; k < 2; ++k) {
        const GCO_Attribute* row = bitmap_row(views[k]);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, "VIEW ENT VIS BITMASK");
        EXPECT_EQ(row->unknown, 'k');
        // The row's first value is the number of bits, its second the bytes that hold them. There
        // has to be a bit for each slot in use, or an entity read later would have no visibility
        // in the view.
        const int bits = row->values[0].i;
        EXPECT_GE(bits, block.num_ents);
        // Adding 8 before dividing covers bit number bits as well: 8 bits take 16 / 8 = 2 bytes,
        // 10 bits take 18 / 8 = 2. The spare bits are checked too, so the array has to be filled
        // to its end.
        for (int i = 0; i < (bits + 8) / 8; ++i)
            ASSERT_EQ(row->values[1].bytes[i], k == 0 ? 0xFF : 0x00) << i;
    }
    const GCO_Drawing* drawing = record<GCO_Drawing>(slots_of_type(GCO_DRAWING)[0]);
    EXPECT_DOUBLE_EQ(drawing->units, 1.0);
    EXPECT_DOUBLE_EQ(drawing->scale, 1.0);
    ASSERT_EQ(drawing->view_count, 2);
    // The drawing lists its views by element id, the same number the view's slot carries in he_id,
    // and not by slot.
    EXPECT_EQ(drawing->view_ids[1], static_cast<int>(empty));
}

TEST_F(Catia4DraftingTest, ViewLayerMaskKeepsTheCurrentLayerAndLayer255)
{
    Catia4Builder b = planes_model();
    b.header.current_layer = 3;
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    Catia4View v;
    v.plane = 1;
    // 32 bytes give one bit for each of 256 layers, and a set bit filters its layer out. The high
    // bit comes first: byte 1 begins with layer 8 at 0x80, so 0x40 is layer 9, and 0x01 in byte 31
    // is layer 255.
    v.layer_filter = Bytes(32, 0);
    // Filtered out: layers 9 and 255. The current layer 3 is shown, though the
    // filter query hides it on a plane that is not current.
    v.layer_filter[1] = 0x40;
    v.layer_filter[31] = 0x01;
    catia4_add_view(b, d, v);
    ASSERT_EQ(read_model(b), 0);
    const GCO_View* w = record<GCO_View>(slots_of_type(GCO_VIEW)[0]);
    // Byte 1 of the mask is the upper half of this 16-bit word and byte 0 the lower, so 0xFF
    // without 0x40 gives 0xBF in front and 0xFF behind.
    EXPECT_EQ(w->layer_mask[0], 0xBFFF); // byte 1 lost layer 9's bit; byte 0 kept layer 3
    // Layer 255 was filtered out in the model, yet its word is still full: the view shows that
    // layer regardless.
    EXPECT_EQ(w->layer_mask[15], 0xFFFF);
}

TEST_F(Catia4DraftingTest, PlaneGroupsOfTheWorkspace)
{
    Catia4Builder b = catia4_builder(CATIA4_MAINFRAME);
    catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    Catia4Plane p;
    p.number = 2;
    // Origin and axes are all moved off their usual place, so a group that was read from the wrong
    // position, or an identity returned in its stead, cannot pass.
    p.origin[2] = 5;
    p.v1[0] = 0;
    p.v1[1] = 1;
    p.v2[1] = 0;
    p.v2[2] = 1;
    catia4_add_planes(b, {p});
    ASSERT_EQ(load_single(b), 0);
    Vec3 pt{}, v1{}, v2{};
    int ier = -1;
    ccrbpl(1, 2, &pt, &v1, &v2, &ier);
    ASSERT_EQ(ier, 0);
    EXPECT_DOUBLE_EQ(pt.z, 5.0);
    EXPECT_DOUBLE_EQ(v1.y, 1.0);
    EXPECT_DOUBLE_EQ(v2.z, 1.0);
    Transform4x3 t;
    EXPECT_EQ(get_bpln_transform(1, 2, &t), 0);
    // The rows of the transform are v1, v2, their cross product and the origin. The x part of the
    // product is 1 * 1 - 0 * 0 = 1.
    EXPECT_DOUBLE_EQ(t.m[2][0], 1.0); // (0, 1, 0) x (0, 0, 1)
    EXPECT_DOUBLE_EQ(t.m[3][2], 5.0);
    // A plane beyond the table reads the group at real 0: its first real is not a plane's.
    ccrbpl(1, 7, &pt, &v1, &v2, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_DOUBLE_EQ(pt.x, 0.0);
}

TEST_F(Catia4DraftingTest, AWorkspaceWithoutPlanesGivesTheIdentity)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    ASSERT_EQ(load_single(b), 0);
    Transform4x3 t;
    // Spoils the matrix first, to show that the identity is really written when the call fails; a
    // caller that ignores the status still gets a usable transform.
    t.m[0][0] = 7;
    EXPECT_EQ(get_bpln_transform(1, 1, &t), 1994);
    EXPECT_DOUBLE_EQ(t.m[0][0], 1.0);
    EXPECT_DOUBLE_EQ(t.m[1][1], 1.0);
    EXPECT_DOUBLE_EQ(t.m[3][0], 0.0);
}

namespace {

// A drawing whose third view holds the other two, shows no model space and
// has scale 1: its equivalent view.
Catia4Builder equivalent_view_model(double big_scale)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    std::vector<Catia4Plane> planes(3);
    // Planes 1 to 3, one for each view. The number of the holding view's plane, 3, later becomes
    // the number of the drawing.
    for (int n = 0; n < 3; ++n) planes[n].number = n + 1;
    catia4_add_planes(b, planes);
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    Catia4View small;
    small.plane = 1;
    small.clip[0] = 10;
    small.clip[1] = 20;
    small.clip[2] = 10;
    small.clip[3] = 20;
    catia4_add_view(b, d, small);
    // The same view is reused with another plane and other x bounds; its y bounds stay 10 to 20.
    // Both boxes, x 10 to 20 and x 30 to 40, lie inside the big one of 200 by 100.
    small.plane = 2;
    small.clip[0] = 30;
    small.clip[1] = 40;
    catia4_add_view(b, d, small);
    Catia4View big;
    big.plane = 3;
    // No model space shown is one of the conditions for a holding view, together with the scale of
    // 1 that the parameter can break.
    big.ishow = 0;
    big.scale = big_scale;
    // A shift other than zero, so that moving the small views into the frame of the big one
    // changes their numbers.
    big.tr[0] = 5;
    big.tr[1] = 6;
    big.clip[0] = 0;
    big.clip[1] = 200;
    big.clip[2] = 0;
    big.clip[3] = 100;
    catia4_add_view(b, d, big);
    return b;
}

} // namespace

TEST_F(Catia4DraftingTest, TheEquivalentViewBecomesTheDrawing)
{
    catia4_drafting_settings.equivalent_view = true;
    Catia4Builder b = equivalent_view_model(1.0);
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const int drawing_id = slots_of_type(GCO_DRAWING)[0];
    const GCO_Drawing* d = record<GCO_Drawing>(drawing_id);
    // The drawing takes over the number of the holding view's plane in place of the running number
    // -2.
    EXPECT_EQ(d->number, 3);
    EXPECT_EQ(d->view_count, 2);
    const std::vector<int> views = slots_of_type(GCO_VIEW);
    // The drawing counts two views but the block still has three view slots: the holding view
    // stays where it is, so later slot numbers do not move.
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(block.gco_data[views[2]].he_id, -1); // kept, unnamed
    EXPECT_EQ(d->view_ids[1], block.gco_data[views[1]].he_id);
    const GCO_View* second = record<GCO_View>(views[1]);
    // The holding view's shift (5, 6) is taken off the second view: 30 - 5 = 25 for the lower x
    // bound, 20 - 6 = 14 for the upper y bound and 0 - 5 = -5 for the origin.
    EXPECT_DOUBLE_EQ(second->extents.min_extent.x, 25.0);
    EXPECT_DOUBLE_EQ(second->extents.max_extent.y, 14.0);
    EXPECT_DOUBLE_EQ(second->model_origin.x, -5.0);
    // The new number has to be found by searches over the block as well, since the plane checks
    // look drawings up by it.
    EXPECT_EQ(drawing_exists_gco(block.gco_data, block.num_ents, 3), 1);
    const std::string log = take_log();
    EXPECT_TRUE(log_has(log, "Info: Drawing equivalent view check requested\n"));
}

TEST_F(Catia4DraftingTest, WithoutAnEquivalentViewTheDrawingKeepsItsViews)
{
    catia4_drafting_settings.equivalent_view = true;
    Catia4Builder b = equivalent_view_model(2.0); // the holding view is scaled
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const GCO_Drawing* d = record<GCO_Drawing>(slots_of_type(GCO_DRAWING)[0]);
    // The failed check changes nothing: the running number stays and all three views remain
    // listed. The warning is the sole sign that an equivalent view was asked for.
    EXPECT_EQ(d->number, -2);
    EXPECT_EQ(d->view_count, 3);
    EXPECT_TRUE(
        log_has(take_log(), "Warning: A drawing equivalent view could not be identified\n"));
}

TEST_F(Catia4DraftingTest, AFailedViewWithdrawsItsDraft)
{
    Catia4Builder b = planes_model();
    Catia4Draft bad = catia4_add_draft(b, "BAD");
    catia4_add_view(b, bad, Catia4View{});
    Catia4View broken;
    const uint32_t v = catia4_add_view(b, bad, broken);
    Catia4Draft good = catia4_add_draft(b, "GOOD");
    catia4_add_view(b, good, Catia4View{});
    // The second view's placement is cut short: its sub-record 6 loses its type.
    const size_t record = (static_cast<size_t>(v) - 1) * 8;
    const size_t second_sub = record + 16 + 8 * (1 + 1); // after the name sub-record of 8 bytes
    // Overwrites the 16-bit type of the sub-record, two bytes into its head, and leaves its length
    // intact, so the rest of the record can still be walked.
    put_be16(b.data, second_sub + 2, 99);
    capture_all();
    // A draft that fails does not fail the model: the call returns 0 and the drafts after it are
    // still read. The failure is reported through read_status and the log.
    ASSERT_EQ(read_model(b), 0);
    EXPECT_EQ(run_status.read_status, 1);
    const std::vector<int> drawings = slots_of_type(GCO_DRAWING);
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(drawing_name(block.gco_data[drawings[0]]), "GOOD");
    EXPECT_EQ(drawings[0], 1); // the failed draft's slots were given back
    // The first view of the failed draft had been read without trouble, and it goes too; a draft
    // is kept whole or not at all.
    EXPECT_EQ(slots_of_type(GCO_VIEW).size(), 1u);
    EXPECT_TRUE(log_has(take_log(), "Error: reading view information\n"));
}

TEST_F(Catia4DraftingTest, ADraftOfManyViewsInASmallBlock)
{
    Catia4Builder b = planes_model();
    Catia4Draft d = catia4_add_draft(b, "MANY");
    Catia4View v;
    // Many more views than the block has slots, so the block has to grow while the draft is being
    // read.
    for (int i = 0; i < 130; ++i) catia4_add_view(b, d, v);
    ASSERT_EQ(load_single(b), 0);
    ASSERT_EQ(expand_gco_block(&block, 1), 0); // 2 slots
    // Slot 0 counts as taken, so the drawing has to land in slot 1 and its views in the slots
    // after it.
    block.num_ents = 1;
    std::vector<int> drawings;
    EXPECT_EQ(read_drafts_gco(1, &block, &drawings), 0);
    // The slot in use before, the drawing and 130 views: 1 + 1 + 130 = 132, which puts the last
    // view in slot 131.
    EXPECT_EQ(block.num_ents, 132);
    ASSERT_EQ(drawings, std::vector<int>{1});
    // Records are looked up afresh after the call, because growing the block may move its slots
    // and leave older pointers dangling.
    EXPECT_EQ(record<GCO_Drawing>(1)->view_count, 130);
    EXPECT_EQ(type_of(&block.gco_data[131]), GCO_VIEW);
    // Every view's bitmap covers the block it was made in.
    EXPECT_GE(bitmap_row(131)->values[0].i, 132);
}

TEST_F(Catia4DraftingTest, ADraftWithoutViewsIsADrawingAlone)
{
    Catia4Builder b = planes_model();
    const Catia4Draft d = catia4_add_draft(b, "EMPTY");
    ASSERT_EQ(load_single(b), 0);
    ASSERT_EQ(expand_gco_block(&block, 1), 0);
    block.num_ents = 1;
    std::vector<int> drawings;
    // Reads a single draft by its element id, past the selection by level and list that read_model
    // goes through.
    EXPECT_EQ(RD_draft_CATIA(1, static_cast<int>(d.id), &block, &drawings), 0);
    EXPECT_EQ(block.num_ents, 2);
    // Having no views is no error: the drawing is made, named and reported with an empty list.
    EXPECT_EQ(record<GCO_Drawing>(1)->view_count, 0);
    EXPECT_STREQ(record<GCO_Drawing>(1)->name, "EMPTY");
    EXPECT_EQ(drawings, std::vector<int>{1});
}

TEST_F(Catia4DraftingTest, AViewSearchThatKeepsFailingEndsTheDraft)
{
    Catia4Builder b = planes_model();
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    catia4_add_view(b, d, Catia4View{});
    const uint32_t other = catia4_add_view(b, d, Catia4View{});
    // Its views lie in two workspaces: the draft table cannot be built, and
    // the view search answers 1994 each time it is asked.
    put_be32(b.index, (static_cast<size_t>(catia4_entry_of(b, other)) - 1) * 8 + 40,
             catia4_link(80, 1));
    ASSERT_EQ(load_single(b), 0);
    ASSERT_EQ(expand_gco_block(&block, 1), 0);
    block.num_ents = 1;
    capture_all();
    std::vector<int> drawings;
    // Unlike a draft without views, this one has to leave nothing behind: no drawing is reported
    // and the count of slots is back at 1.
    EXPECT_EQ(RD_draft_CATIA(1, static_cast<int>(d.id), &block, &drawings), -1);
    EXPECT_TRUE(drawings.empty());
    EXPECT_EQ(block.num_ents, 1);
    const std::string log = take_log();
    size_t count = 0;
    // Steps from one message to the next, starting one character after the last hit so that the
    // same one is not counted again.
    for (size_t at = log.find("Error: cisvi1 ier="); at != std::string::npos;
         at = log.find("Error: cisvi1 ier=", at + 1))
        ++count;
    // The search is tried four times and then given up. Without that limit the reading would not
    // end, since each try gives the same error.
    EXPECT_EQ(count, 4u) << log;
}

TEST_F(Catia4DraftingTest, DraftTracesAtLevelFour)
{
    Catia4Builder b = planes_model();
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    catia4_add_view(b, d, Catia4View{});
    debug_level = 4;
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const std::string log = take_log();
    // The lines are looked for one by one, so their order and whatever is logged between them are
    // left open. The first shows level 2, at which drafts are read without asking the list.
    for (const char* line :
         {"Debug: set_draft = 2 dname >SHEET<\n", "Debug: in RD_draft_CATIA dname SHEET",
          "Debug: gco_id_visible[0] = -1\n", "Debug: bpln pt in draft space is",
          "Debug: DRAWING ZID CREATED ngco 1\n"})
        EXPECT_TRUE(log_has(log, line)) << line;
    debug_level = 0;
}
