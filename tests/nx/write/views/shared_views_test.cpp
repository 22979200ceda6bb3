// Drawing views that share a view number: later views get numbers of their own and copies of the
// number's view-dependent entities, repeated names get their drawing's he_id, and view-dependent
// drafting lands on its sheet; failures cost the error budget, the last one too.
#include "nx/write/views/shared_views.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gco/store/memory/store_memory.h"
#include "tests/nx/write/driver/driver_test_support.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using driver_test::Driver_Test;

// The rotation matrix of a view that is not turned: positions on the sheet then differ from those
// in the view by the offset alone.
const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// The tests build drawings, views and view-dependent entities in the block, run the step through
// prepare and look at the slots. Copies lie behind the block's counted slots, so the fixture keeps
// their number and frees them itself.
class Shared_Views_Test : public Driver_Test {
protected:
    void SetUp() override
    {
        Driver_Test::SetUp();
        // Several tests look for the "Info -" lines, so the log is switched on for all of them.
        progress_log.info_on = 1;
        progress_log.read_ents_on = 1;
    }
    void TearDown() override
    {
        // The copies go first, while the block's array still exists; they lie beyond num_ents.
        release_extras();
        Driver_Test::TearDown();
    }

    // A drawing of the he_id and number.
    int drawing(int he_id, int number)
    {
        GCO_Drawing* d = create_drawing(-1);
        d->number = number;
        const int id = add(GCO_DRAWING, d);
        // A drawing has two identities here. Views name it by he_id, as 11, while an entity moved
        // onto it gets its number, as 7, for a realm_id.
        slot(id).he_id = he_id;
        return id;
    }
    // A view of the drawing, placed at (x_offset, 0) on its sheet, scale 1, no turn.
    int view(const char* name, int number, int drawing_he_id, double x_offset)
    {
        return add(GCO_VIEW, create_view(1601, name, number, drawing_he_id, 0.0, 0.0, 50.0, 50.0,
                                         -1.0, 1.0, 1.0, 1.0, 0.0, 0.0, kIdentity, 0, nullptr, 0,
                                         nullptr, 1, 0.0, x_offset, 0.0));
    }
    // A text in the view realm of the number.
    int text(int number, double x, double y)
    {
        GCO_Text* t = create_text(-1);
        t->origin = {x, y, 0};
        const int id = add(GCO_TEXT, t);
        // The realm names a view number, not a view. Two views with the same number therefore
        // claim the same text, which is what the step has to sort out.
        slot(id).header->realm = GCO_REALM_VIEW;
        slot(id).header->realm_id = number;
        return id;
    }
    GCO_View* view_record(int id) { return static_cast<GCO_View*>(slot(id).entity); }
    GCO_Text* text_record(int id) { return static_cast<GCO_Text*>(slot(id).entity); }

    int prepare(int* extra, std::string* said = nullptr)
    {
        int r = 0;
        const std::string text = messages([&] {
            // The block goes in as well, because its slot array may have to grow; slots should be
            // read again after the call.
            r = prepare_multiple_views_ug("p", 0, block_.num_ents, 1.0, NX_IDENTITY_TRANSFORM,
                                          extra, &block_);
        });
        // Kept for release_extras, which has no other way to know how many copies there are.
        extra_ = *extra;
        if (said != nullptr) *said = text;
        return r;
    }
    void release_extras()
    {
        for (int i = block_.num_ents; i < block_.num_ents + extra_; ++i) {
            remove_gco_entity(block_.gco_data, i);
            // An emptied slot has no pointers left that could be freed a second time.
            block_.gco_data[i] = GCO_Data{-1, -1, nullptr, nullptr, nullptr, nullptr};
        }
        // Makes a second call do nothing, which matters because some tests call TearDown
        // themselves between cases.
        extra_ = 0;
    }
    int extra_ = 0;
};

TEST_F(Shared_Views_Test, ASecondDetailOfTheSameNumberGetsItsOwnNumberNameAndEntities)
{
    // The he_ids 11 and 12 differ from the numbers 7 and 8 on purpose, so that mixing the two up
    // shows in the results.
    drawing(11, 7);
    drawing(12, 8);
    view("FRONT", 1, 11, 0);
    const int first = view("DETAIL A", 3, 11, 100);
    const int second = view("DETAIL A", 3, 12, 200);
    const int a = text(3, 1, 2);
    const int b = text(3, 5, 6);
    const int elsewhere = text(1, 0, 0);
    const int count = block_.num_ents;
    nx_write_settings.dim_diags = 1;

    int extra = -1;
    std::string said;
    ASSERT_EQ(prepare(&extra, &said), 0);
    EXPECT_EQ(extra, 2);
    // The block's count is not raised: the copies are reported through extra alone, and it is for
    // the caller to take them in.
    EXPECT_EQ(block_.num_ents, count);
    EXPECT_STREQ(view_record(first)->name, "DETAIL A");
    EXPECT_EQ(view_record(first)->number, 3);
    // The repeated name gets the he_id of the view's drawing appended, 12, not the drawing's
    // number 8.
    EXPECT_STREQ(view_record(second)->name, "DETAIL A12");
    // One above the highest view number in use, which is 3.
    EXPECT_EQ(view_record(second)->number, 4);
    // The originals stay with the first view and land on its sheet (drawing 7, offset 100).
    for (int id : {a, b}) {
        EXPECT_EQ(slot(id).header->realm, GCO_REALM_DRAWING) << id;
        EXPECT_EQ(slot(id).header->realm_id, 7) << id;
    }
    // 1 in the view plus the offset 100 of the first view; y has no offset and stays 2.
    EXPECT_DOUBLE_EQ(text_record(a)->origin.x, 101);
    EXPECT_DOUBLE_EQ(text_record(a)->origin.y, 2);
    // One copy of each, in slot order, went with number 4 onto drawing 8 (offset 200).
    const int copies[2] = {count, count + 1};
    const double x[2] = {201, 205};
    for (int i = 0; i < 2; ++i) {
        const GCO_Data& c = slot(copies[i]);
        ASSERT_NE(c.header, nullptr);
        EXPECT_EQ(c.header->entity_type, GCO_TEXT);
        // A copy keeps the he_id of the entity it came from.
        EXPECT_EQ(c.he_id, i == 0 ? a : b);
        EXPECT_EQ(c.header->realm, GCO_REALM_DRAWING);
        EXPECT_EQ(c.header->realm_id, 8);
        // The copy needs a record of its own: a shared one would be shifted for both sheets, by
        // 100 and by 200.
        EXPECT_NE(c.entity, slot(i == 0 ? a : b).entity);
        EXPECT_DOUBLE_EQ(static_cast<GCO_Text*>(c.entity)->origin.x, x[i]);
    }
    // This text belongs to the one view numbered 1. It needs no copy but is still moved onto its
    // sheet, drawing 7.
    EXPECT_EQ(slot(elsewhere).header->realm_id, 7);
    // The text also fixes the order of the work. The view is renamed before it is renumbered, so
    // the first line still says Number 3 and the second already has the new name. The last line
    // counts 2 entities for number 4, so the copies are made by then.
    EXPECT_EQ(said, "ZID VIEW 2 he_id 2 Number 1 Name FRONT View Dep Ents 1\n"
                    "ZID VIEW 3 he_id 3 Number 3 Name DETAIL A View Dep Ents 2\n"
                    "ZID VIEW 4 he_id 4 Number 3 Name DETAIL A View Dep Ents 2\n"
                    "Info - 2 extra ZID entities created for multiple views \n"
                    "ZID VIEW 2 he_id 2 Number 1 Name FRONT View Dep Ents 1\n"
                    "Altering name of ZID VIEW 4 he_id 4 Number 3 from DETAIL A to DETAIL A12\n"
                    "Altering number of ZID VIEW 4 he_id 4 Name DETAIL A12 from 3 to 4\n"
                    "ZID VIEW 3 he_id 3 Number 3 Name DETAIL A View Dep Ents 2\n"
                    "ZID VIEW 4 he_id 4 Number 4 Name DETAIL A12 View Dep Ents 2\n");
}

TEST_F(Shared_Views_Test, EachLaterViewOfANumberTakesTheNextTopNumber)
{
    drawing(11, 1);
    drawing(12, 2);
    drawing(13, 3);
    // Three views share number 5 and one text. The message counts the pairs A-B, A-C and B-C, 3 in
    // all, but only B and C need a copy, so extra is 2.
    const int v1 = view("A", 5, 11, 0);
    const int v2 = view("B", 5, 12, 0);
    const int v3 = view("C", 5, 13, 0);
    const int low = view("D", 2, 11, 0);
    const int t = text(5, 0, 0);
    int extra = 0;
    std::string said;
    ASSERT_EQ(prepare(&extra, &said), 0);
    // Three pairs counted, two copies made.
    EXPECT_NE(said.find("Info - 3 extra ZID entities created for multiple views \n"),
              std::string::npos)
        << said;
    EXPECT_EQ(extra, 2);
    EXPECT_EQ(view_record(v1)->number, 5);
    // The top number is 5, so B takes 6, which becomes the new top, and C takes 7.
    EXPECT_EQ(view_record(v2)->number, 6);
    EXPECT_EQ(view_record(v3)->number, 7);
    EXPECT_EQ(view_record(low)->number, 2);
    EXPECT_EQ(slot(t).header->realm_id, 1);
    EXPECT_EQ(slot(block_.num_ents).header->realm_id, 2);
    EXPECT_EQ(slot(block_.num_ents + 1).header->realm_id, 3);
    // The names differ from the start, so a new number alone brings no suffix.
    for (int v : {v1, v2, v3}) EXPECT_EQ(std::string(view_record(v)->name).size(), 1u);
}

TEST_F(Shared_Views_Test, RepeatedNamesAloneAreRenamedAndNothingIsCopied)
{
    drawing(11, 1);
    drawing(12, 2);
    drawing(13, 3);
    const int v1 = view("SECT", 1, 11, 0);
    const int v2 = view("SECT", 2, 12, 0);
    const int v3 = view("SECT", 3, 13, 0);
    const int lower = view("sect", 4, 13, 0);
    // A view-dependent text on a view that is renamed: were renaming to cause copies, this one
    // would be counted.
    text(2, 0, 0);
    int extra = -1;
    std::string said;
    ASSERT_EQ(prepare(&extra, &said), 0);
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(said.find("extra ZID"), std::string::npos) << said;
    EXPECT_STREQ(view_record(v1)->name, "SECT");
    EXPECT_STREQ(view_record(v2)->name, "SECT12");
    EXPECT_STREQ(view_record(v3)->name, "SECT13");
    EXPECT_STREQ(view_record(lower)->name, "sect"); // case counts
    // The three views sit in consecutive slots, so this expects 1, 2 and 3: a new name leaves the
    // number alone.
    for (int v : {v1, v2, v3}) EXPECT_EQ(view_record(v)->number, v - v1 + 1);
}

TEST_F(Shared_Views_Test, OtherCopiesAreWrittenAtOnceAndARefusedCopyLeavesNoGap)
{
    tag_t part = NULL_TAG;
    // Copied curves are written to NX within the step, so it needs an open part.
    ASSERT_EQ(UF_PART_new(path("shared.prt").c_str(), UF_PART_METRIC, &part), 0);
    drawing(11, 1);
    drawing(12, 2);
    view("A", 3, 11, 0);
    view("B", 3, 12, 0);
    // A drawing in a view's realm is no entity copy_gco_data copies.
    GCO_Drawing* odd = create_drawing(-1);
    // Added before the curve on purpose: its refused copy comes first, and a gap left by it would
    // show in the first extra slot.
    const int refused = add(GCO_DRAWING, odd);
    slot(refused).header->realm = GCO_REALM_VIEW;
    slot(refused).header->realm_id = 3;
    const double a[3] = {0, 0, 0}, b[3] = {5, 0, 0};
    const int curve = add_string(a, b, nullptr);
    slot(curve).header->realm = GCO_REALM_VIEW;
    slot(curve).header->realm_id = 3;
    // A cross hatch bounded by entities waits for the later passes.
    GCO_Xhatch* x = create_xhatch(GCO_MODE_DEFAULT);
    x->nents = 1;
    x->ent_list = static_cast<int32_t*>(gco_calloc(1, sizeof(int32_t)));
    // The hatch refers to its boundary by slot and has no graphics of its own, unlike the hatch in
    // the next test.
    x->ent_list[0] = curve;
    const int hatch = add(GCO_XHATCH, x);
    slot(hatch).header->realm = GCO_REALM_VIEW;
    slot(hatch).header->realm_id = 3;
    const int count = block_.num_ents;

    int extra = 0;
    std::string said;
    ASSERT_EQ(prepare(&extra, &said), 0);
    EXPECT_NE(said.find("Info - 3 extra ZID entities created for multiple views \n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Error in copy gco_data entity - unsupported type 14\n"), std::string::npos)
        << said;
    // Three copies were announced, but the refused one takes no slot. This has to be an ASSERT, as
    // the two slots are read next.
    ASSERT_EQ(extra, 2);
    const GCO_Data& curve_copy = slot(count);
    EXPECT_EQ(curve_copy.header->entity_type, GCO_STRING);
    EXPECT_EQ(curve_copy.header->realm_id, 4);
    // The copy has an NX object of its own, not the tag of the curve it came from.
    EXPECT_GT(curve_copy.tg_id, 0);
    EXPECT_NE(curve_copy.tg_id, slot(curve).tg_id);
    const GCO_Data& hatch_copy = slot(count + 1);
    EXPECT_EQ(hatch_copy.header->entity_type, GCO_XHATCH);
    // The hatch is left in the view's realm without a tag, and so is the one it was copied from:
    // neither is moved or written in this step.
    EXPECT_EQ(hatch_copy.header->realm, GCO_REALM_VIEW);
    EXPECT_EQ(hatch_copy.tg_id, GCO_ID_NONE);
    EXPECT_EQ(slot(hatch).header->realm, GCO_REALM_VIEW);
    // A refused copy is reported but does not count against the error budget, unlike the failed
    // moves tested below.
    EXPECT_EQ(nx_write_run.error_count, 0);
}

TEST_F(Shared_Views_Test, DimensionsAndCrossHatchesOfTheirOwnGraphicsGoOntoTheSheet)
{
    drawing(11, 1);
    drawing(12, 2);
    view("A", 3, 11, 100);
    view("B", 3, 12, 200);
    GCO_Dimension2* d = create_dimension2(-1);
    quillon_test::add_graphics(d, quillon_test::line_of(0, 1, 0, 2));
    const int dim = add(GCO_DIMENSION2, d);
    GCO_Xhatch* x = create_xhatch(-1);
    // Graphics of its own instead of a list of entities, which is what lets this hatch go onto the
    // sheet at once.
    x->ngraphics = 1;
    x->graphics = quillon_test::zeroed_array<GCO_Dim2_Graphics*>(1);
    x->graphics[0] = quillon_test::line_of(0, 0, 1, 0);
    const int hatch = add(GCO_XHATCH, x);
    for (int id : {dim, hatch}) {
        slot(id).header->realm = GCO_REALM_VIEW;
        slot(id).header->realm_id = 3;
    }
    int extra = 0;
    ASSERT_EQ(prepare(&extra), 0);
    ASSERT_EQ(extra, 2);
    // The originals onto drawing 1 (offset 100), the copies onto drawing 2 (offset 200).
    struct Case {
        // x is the end of the first line after the move. The dimension's line ends at x = 0,
        // giving 100 and 200, and the hatch's at 1, giving 101 and 201.
        int id, drawing;
        double x;
    } cases[] = {
        {dim, 1, 100}, {hatch, 1, 101}, {block_.num_ents, 2, 200}, {block_.num_ents + 1, 2, 201}};
    for (const Case& c : cases) {
        const GCO_Data& s = slot(c.id);
        EXPECT_EQ(s.header->realm, GCO_REALM_DRAWING) << c.id;
        EXPECT_EQ(s.header->realm_id, c.drawing) << c.id;
        // The header's type decides which record the slot holds, so it must be checked before the
        // cast.
        const GCO_Dim2_Graphics* g = s.header->entity_type == GCO_XHATCH
                                         ? static_cast<GCO_Xhatch*>(s.entity)->graphics[0]
                                         : static_cast<GCO_Dimension2*>(s.entity)->graphics[0];
        EXPECT_DOUBLE_EQ(g->dim_graphics.dim_line.end.x, c.x) << c.id;
    }
}

TEST_F(Shared_Views_Test, TheSlotArrayGrowsWhenTheCopiesDoNotFit)
{
    drawing(11, 1);
    drawing(12, 2);
    view("A", 3, 11, 0);
    view("A", 3, 12, 0);
    text(3, 0, 0);
    text(3, 1, 0);
    text(3, 2, 0);
    // No spare slot at all.
    block_.gco_data = static_cast<GCO_Data*>(
        std::realloc(block_.gco_data, sizeof(GCO_Data) * static_cast<size_t>(block_.num_ents)));
    // Must match the shortened array, as the step judges by it whether the copies fit.
    block_.max_ents = block_.num_ents;
    const int count = block_.num_ents;
    int extra = 0;
    ASSERT_EQ(prepare(&extra), 0);
    EXPECT_EQ(extra, 3);
    // Room for the 3 copies and 100 slots to spare.
    EXPECT_EQ(block_.max_ents, count + 3 + 100);
    EXPECT_EQ(block_.num_ents, count);
    for (int i = count; i < count + 3; ++i) EXPECT_EQ(slot(i).header->realm_id, 2) << i;
    // The spare slots are emptied too, since realloc leaves new memory undefined and a stray
    // header would look like an entity.
    for (int i = count + 3; i < block_.max_ents; ++i) EXPECT_EQ(slot(i).header, nullptr) << i;
}

TEST_F(Shared_Views_Test, EveryFailedMoveCostsAnErrorTheLastOneToo)
{
    // A text on number 99 or 98 has no view and cannot be moved. An early failure costs an error
    // but the result stays 0; a failure on the last text gives -1, and so does reaching max_nerr.
    // With a budget of 1 the first failure ends the pass before the good text is moved.
    struct Case {
        const char* what;
        int lost_first, lost_last, max_nerr;
        int errors, result;
        bool good_moved;
    } cases[] = {
        {"the last move fails", 0, 1, 10, 1, -1, true},
        {"the first move fails", 1, 0, 10, 1, 0, true},
        {"both fail", 1, 1, 10, 2, -1, true},
        {"the budget ends the pass", 1, 1, 1, 1, -1, false},
    };
    for (const Case& c : cases) {
        // Every case needs an empty block and an error count of 0, so the fixture is torn down and
        // built again by hand.
        TearDown();
        SetUp();
        // Set after SetUp, so that nothing done there can replace the case's budget.
        nx_write_settings.max_nerr = c.max_nerr;
        drawing(11, 1);
        view("A", 3, 11, 0);
        const int first = text(c.lost_first ? 99 : 3, 0, 0);
        const int good = text(3, 1, 0);
        const int last = text(c.lost_last ? 98 : 3, 2, 0);
        int extra = -1;
        std::string said;
        EXPECT_EQ(prepare(&extra, &said), c.result) << c.what;
        EXPECT_EQ(extra, 0) << c.what;
        EXPECT_EQ(nx_write_run.error_count, c.errors) << c.what << said;
        EXPECT_EQ(slot(good).header->realm == GCO_REALM_DRAWING, c.good_moved) << c.what;
        EXPECT_EQ(slot(first).header->realm, c.lost_first ? GCO_REALM_VIEW : GCO_REALM_DRAWING)
            << c.what;
        // With a budget of 1 the pass is over before it gets to the last text, so there is no move
        // to check.
        if (c.max_nerr > 1) {
            EXPECT_EQ(slot(last).header->realm, c.lost_last ? GCO_REALM_VIEW : GCO_REALM_DRAWING)
                << c.what;
        }
    }
}

TEST_F(Shared_Views_Test, CopiesAreHandedOverInANewArray)
{
    drawing(11, 1);
    drawing(12, 2);
    view("A", 3, 11, 0);
    view("B", 3, 12, 0);
    const int a = text(3, 0, 0);
    // A slot of the number with no header is no view-dependent entity.
    const int headless = add(GCO_TEXT, create_text(-1));
    gco_free(slot(headless).header);
    slot(headless).header = nullptr;
    // A pointer that is neither null nor usable, to show that the call sets it in both outcomes.
    GCO_Data* copies = reinterpret_cast<GCO_Data*>(1);
    int n = -1;
    // An ASSERT inside the lambda leaves only the lambda, so the count and the pointer are checked
    // again outside it.
    messages([&] { ASSERT_EQ(duplicate_view_dep_ents(slots(), block_.num_ents, &copies, &n), 0); });
    // Two slots carry text, but only the one with a header counts as an entity of the view.
    ASSERT_EQ(n, 1);
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(copies[0].he_id, a);
    EXPECT_EQ(copies[0].header->realm_id, 4);
    // Called directly, this step only copies and renumbers: the text is still on view number 3 and
    // the copy on 4. Moving them onto their sheets is left to prepare_multiple_views_ug.
    EXPECT_EQ(slot(a).header->realm_id, 3);
    // The array belongs to the caller. Its entities must be released before the array itself, as
    // freeing the array loses the pointers to them.
    remove_gco_entity(copies, 0);
    gco_free(copies);
    // The headless slot still owns its record: give it a header for the block's free.
    slot(headless).header =
        create_entity_header(GCO_HEADER_FULL, GCO_TEXT, 1, GCO_REALM_MODEL, 'y', 'y', 'n');

    // Nothing shared: no array.
    TearDown();
    SetUp();
    drawing(11, 1);
    view("A", 3, 11, 0);
    text(3, 0, 0);
    copies = reinterpret_cast<GCO_Data*>(1);
    // With nothing to copy the result is still 0; the null array and the count of 0 tell the
    // caller so.
    EXPECT_EQ(duplicate_view_dep_ents(slots(), block_.num_ents, &copies, &n), 0);
    EXPECT_EQ(copies, nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(duplicate_view_dep_ents(slots(), block_.num_ents, nullptr, &n), -1);
}

TEST_F(Shared_Views_Test, AFailingAllocationEndsTheStepWithNothingLeft)
{
    drawing(11, 1);
    drawing(12, 2);
    view("A", 3, 11, 0);
    const int later = view("A", 3, 12, 0);
    text(3, 0, 0);
    // Taken after the records are built, so that an equal count later proves that the failed call
    // kept nothing.
    const size_t before = gco_slab_objects();
    GCO_Data* copies = nullptr;
    int n = -1;
    // 0 makes the very next allocation fail; -1 below switches this off again, before anything
    // else needs memory.
    gco_fail_allocations_after(0);
    std::string said = messages(
        [&] { EXPECT_EQ(duplicate_view_dep_ents(slots(), block_.num_ents, &copies, &n), -1); });
    gco_fail_allocations_after(-1);
    EXPECT_EQ(copies, nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_NE(said.find("Error - no room for 1 extra ZID entities for multiple views\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(gco_slab_objects(), before);
    // The failure comes before any view is changed, so the later view keeps both its shared name
    // and its shared number.
    EXPECT_STREQ(view_record(later)->name, "A");
    EXPECT_EQ(view_record(later)->number, 3);

    // Names alone to change, and no room for the new one.
    TearDown();
    SetUp();
    drawing(11, 1);
    drawing(12, 2);
    view("A", 3, 11, 0);
    // The numbers differ this time, so there is nothing to copy and the first allocation to fail
    // is the one for the new name.
    const int renamed = view("A", 4, 12, 0);
    gco_fail_allocations_after(0);
    said = messages(
        [&] { EXPECT_EQ(duplicate_view_dep_ents(slots(), block_.num_ents, &copies, &n), -1); });
    gco_fail_allocations_after(-1);
    EXPECT_NE(said.find("Error - no room to rename the views sharing a name\n"), std::string::npos)
        << said;
    EXPECT_STREQ(view_record(renamed)->name, "A");
    EXPECT_EQ(copies, nullptr);
}

} // namespace
