// Drawings: draft names, the view table, the views' boxes and filters, and
// the failures with their messages.
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/drawings.h"
#include "catia4/write/drafting/layer_filter.h"
#include "tests/catia4/write/drafting/drafting_test_support.h"

namespace {

using namespace drafting_test;

// Runs put_drawing_catia on small blocks of drawing and view slots, then checks the view table,
// the appended records, the slots' tg_id and the log. The usual path is to open a model, add the
// views, add a drawing that lists their he_ids, and call put, which fills the shared table and
// entries. Views come first because a drawing names them by he_ids that exist only once their
// slots do. Tests that loop over cases use a local Block and restart the fixture between cases, so
// that each case gets a new model and log.
class Drawings : public DraftingTest {
protected:
    Block block;
    std::vector<Drawing_View_Entry> table;
    // Starts at -1, a value no call is expected to give, so that a count of 0 after a failure
    // shows that the call wrote it.
    int entries = -1;

    int put(int drawing)
    {
        return put_drawing_catia(1, drawing, block.slots(), block.count(), 0, &entries, &table);
    }
    // The identifier of an element's record, blanks kept.
    static std::string ident_of(int32_t element)
    {
        // The word at byte 20 is the identifier's length in doublewords plus one. "FRONT" is
        // padded to 8 characters and gives 2, so 8 characters are taken from byte 24; an empty
        // identifier gives 1 and an empty string.
        const Bytes r = record_at(element);
        return text(r, 24, 8 * (be32(r, 20) - 1));
    }
};

TEST_F(Drawings, ADrawingGetsItsDraftDraftViewAndViewsInTheTable)
{
    open();
    const int v1 = block.add(GCO_VIEW, make_view("FRONT", 11, {{-50, -30}, {50, 30}}, 2.0));
    const int v2 = block.add(GCO_VIEW, make_view("", 12), 'd', 1, 1, 'n');
    // The drawing lists the second view before the first, so the check for gco-id order below
    // fails if the table follows the drawing's list instead.
    const int d = block.add(
        GCO_DRAWING, make_drawing("SHEET", 3, {block.slots()[v2].he_id, block.slots()[v1].he_id}));
    ASSERT_EQ(put(d), 0);
    // One entry for the drawing's own draft view and one for each of the two views.
    ASSERT_EQ(entries, 3);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].gco_id, d);
    EXPECT_EQ(table[0].number, 3);
    // Views in gco-id order.
    EXPECT_EQ(table[1].gco_id, v1);
    EXPECT_EQ(table[1].number, 11);
    EXPECT_EQ(table[2].gco_id, v2);
    // Planes are numbered in order of creation: the draft view first, then FRONT, then the unnamed
    // view.
    EXPECT_EQ(table[2].plane, table[1].plane + 1);
    EXPECT_EQ(table[1].plane, table[0].plane + 1);
    EXPECT_EQ(ident_of(table[1].view_element), "FRONT   ");
    EXPECT_EQ(block.slots()[v1].tg_id, table[1].view_element);
    // The view's box and scale; the hidden view's show halfword.
    const std::vector<double> p = view_parameters(record_at(table[1].view_element));
    // Index 7 is the scale; the box follows from index 9 as least x, greatest x, least y, greatest
    // y. FRONT's box thus has -50 at 9 and 30 at 12.
    EXPECT_FLOAT_EQ(p[7], 2.0f);
    EXPECT_FLOAT_EQ(p[9], -50.0f);
    EXPECT_FLOAT_EQ(p[12], 30.0f);
    // The unnamed view has an empty identifier: its parameters follow at once.
    EXPECT_EQ(be32(record_at(table[2].view_element), 20), 1u);
    // The show halfword lies 8 bytes past the identifier: at 24 + 0 + 8 = 32 for the unnamed view
    // and at 24 + 8 + 8 = 40 for FRONT.
    EXPECT_EQ(be16(record_at(table[2].view_element), 32), 0);
    EXPECT_EQ(be16(record_at(table[1].view_element), 40), CATIA_VIEW_SHOWN);
    // The draft view's box is the drawing's, its scale kept.
    const std::vector<double> q = view_parameters(record_at(table[0].view_element));
    EXPECT_FLOAT_EQ(q[7], 1.0f);
    EXPECT_FLOAT_EQ(q[10], 420.0f);
    EXPECT_FLOAT_EQ(q[12], 297.0f);
    // The last view created is current; the drawing's tg_id is the draft main view.
    EXPECT_EQ(catia_output_model.current_view_element, table[2].view_element);
    const std::string log = captured();
    EXPECT_NE(log.find("Drawing id " + std::to_string(d) + " SHEET found"), std::string::npos);
    EXPECT_NE(log.find("View create process found 2 views"), std::string::npos);
    EXPECT_NE(log.find("Drawing View 1 gco id " + std::to_string(v1) + " FRONT id is 11 bpln"),
              std::string::npos);
}

TEST_F(Drawings, DraftNamesAreCutOrMadeFromTheNumber)
{
    struct Case {
        std::string name;
        int number;
        std::string draft;
        bool warned;
    } cases[] = {{"A", 7, "d_7", true},
                 {"", 12, "d_12", true},
                 {"ABCDEFGHIJKLMNOPQRST", 1, "ABCDEFGHIJKLMNOP", false},
                 {"AB", 1, "AB", false}};
    for (const Case& c : cases) {
        open();
        Block b;
        const int d = b.add(GCO_DRAWING, make_drawing(c.name, c.number, {}));
        std::vector<Drawing_View_Entry> t;
        int n = 0;
        ASSERT_EQ(put_drawing_catia(1, d, b.slots(), b.count(), 0, &n, &t), 0);
        const int32_t main_view = b.slots()[d].tg_id;
        // The draft record precedes its main view: find it through list 3's ring start.
        const std::vector<int32_t> drafts = list_entries(CATIA_LIST_DRAFTS);
        int32_t draft_entry = 0;
        // The ring start is the entry that the list holds with a negative sign, so its address is
        // the negated value.
        for (int32_t e : drafts)
            if (e < 0) draft_entry = -e;
        const Bytes entry = entry_at(draft_entry);
        // Word 20 of the Index entry gives the element's address in T3, which is what ident_of
        // takes. The blanks that pad the name to whole doublewords are cut off before the
        // comparison.
        std::string name = ident_of(int32_t(be32(entry, 20)));
        while (!name.empty() && name.back() == ' ') name.pop_back();
        EXPECT_EQ(name, c.draft);
        EXPECT_GT(main_view, 0);
        const std::string warning =
            "Warning drawing name " + c.name + " invalid < 2 characters changed to " + c.draft;
        // Compares presence with the expected flag, so a name that is only cut to 16 characters
        // must also leave the warning out.
        EXPECT_EQ(captured().find(warning) != std::string::npos, c.warned);
        // The framework runs TearDown once more after the body, so each one made by hand is paired
        // with a SetUp.
        TearDown();
        SetUp();
    }
}

TEST_F(Drawings, ViewIdsThatMatchNoSlotLeaveOnlyTheDrawingsEntry)
{
    open();
    // Block numbers its he_ids from 100, so 900 and 901 match nothing.
    const int d = block.add(GCO_DRAWING, make_drawing("SHEET", 1, {900, 901}));
    ASSERT_EQ(put(d), 0);
    EXPECT_EQ(entries, 3);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_GT(table[0].view_element, 0);
    // The table is sized from the drawing's view count, 2 + 1 = 3, before any view is matched. An
    // unfilled entry is told by its zero view_element; gco_id 0 alone would not do, since slot 0
    // is a real slot.
    EXPECT_EQ(table[1].view_element, 0);
    EXPECT_EQ(table[2].gco_id, 0);
    EXPECT_NE(captured().find("View create process found 0 views"), std::string::npos);
}

TEST_F(Drawings, AnIdListedTwiceGivesTwoEntries)
{
    open();
    const int v = block.add(GCO_VIEW, make_view("TOP", 5));
    const int he = block.slots()[v].he_id;
    const int d = block.add(GCO_DRAWING, make_drawing("SHEET", 1, {he, he}));
    ASSERT_EQ(put(d), 0);
    EXPECT_EQ(table[1].gco_id, v);
    EXPECT_EQ(table[2].gco_id, v);
    // A view slot listed twice is written as two separate view elements.
    EXPECT_NE(table[1].view_element, table[2].view_element);
}

TEST_F(Drawings, FilterNamesComeFromTheViewNameOrItsNumber)
{
    char out[81];
    EXPECT_EQ(view_filter_name_catia("", 42, out), 12);
    // The number is set right-aligned in ten columns after "f_", which makes 12 characters with or
    // without a sign.
    EXPECT_STREQ(out, "f_        42");
    EXPECT_EQ(view_filter_name_catia(nullptr, -7, out), 12);
    EXPECT_STREQ(out, "f_        -7");
    const std::string long_name(69, 'V');
    // A name is cut to 68 characters, so the result with its prefix is at most 70 long.
    EXPECT_EQ(view_filter_name_catia(long_name.c_str(), 1, out), 70);
    EXPECT_EQ(std::string(out), "f_" + std::string(68, 'V'));
    EXPECT_EQ(view_filter_name_catia("FRONT", 1, out), 7);
}

TEST_F(Drawings, AViewsLayerMaskBecomesItsFilterAndTheViewsBits)
{
    open();
    GCO_View* view = make_view("", 9);
    view->layer_mask_count = 16;
    view->layer_mask = static_cast<uint16_t*>(std::calloc(1, sizeof(uint16_t)));
    // Layers 0-7 shown but 3; layers 8-15 hidden; beyond the mask shown.
    reinterpret_cast<unsigned char*>(view->layer_mask)[0] = 0xEF;
    reinterpret_cast<unsigned char*>(view->layer_mask)[1] = 0x00;
    const int v = block.add(GCO_VIEW, view);
    const int d = block.add(GCO_DRAWING, make_drawing("SHEET", 1, {block.slots()[v].he_id}));
    ASSERT_EQ(put(d), 0);
    const Bytes r = record_at(table[1].view_element);
    // The record ends in 32 bytes, one bit for each of 256 layers, with the sense turned round: a
    // set bit hides. The mask's 0xEF and 0x00 become 0x10 and 0xFF, and layers past the mask stay
    // 0.
    const size_t bits = r.size() - 32;
    EXPECT_EQ(r[bits], 0x10);
    EXPECT_EQ(r[bits + 1], 0xFF);
    EXPECT_EQ(r[bits + 2], 0x00);
    EXPECT_EQ(r[bits + 31], 0x00);
}

TEST_F(Drawings, ASlotThatIsNotADrawingFails10001)
{
    open();
    const int v = block.add(GCO_VIEW, make_view("X", 1));
    EXPECT_EQ(put(v), CATIA_DRAWING_INVALID);
    // Besides a slot of the wrong type, an index below zero and one past the end of the block give
    // the same code.
    EXPECT_EQ(put(-1), CATIA_DRAWING_INVALID);
    EXPECT_EQ(put(500), CATIA_DRAWING_INVALID);
    EXPECT_EQ(entries, 0);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_NE(captured().find("Error -1 invalid drawing id, id was " + std::to_string(v)),
              std::string::npos);
}

// The later failures: the n-th allocation or read of the writer refused.
// Reads: the main view's stamp (2); the draft view's stamp (2) and its
// switch from the main view (2 record words, 2 entry words); the switch that
// makes it current again (reads 9 to 12); then the clip's length word.
constexpr long READ_OF_SWITCH = 11;
// The first read after the four of the switch. Both numbers count reads over all earlier steps, so
// a step that reads more or less moves them.
constexpr long READ_OF_CLIP = 13;
TEST_F(Drawings, AFailingStepGivesItsCodeAndMarksTheRunFailed)
{
    struct Case {
        Catia_File_Op op;
        long fail_call; // the n-th call of the kind in the drawing's steps
        int code;
        const char* message;
    } cases[] = {
        {CATIA_OP_ALLOC, 1, CATIA_DRAWING_NO_DRAFT, "Error 1994 failure to create draft SHEET"},
        {CATIA_OP_ALLOC, 5, CATIA_DRAWING_NO_DRAFT_VIEW, "Error 1994 failure to create draft view"},
        {CATIA_OP_ALLOC, 10, CATIA_DRAWING_NO_VIEW, "Error 1994 unable to create view number 11"},
        {CATIA_OP_READ, READ_OF_SWITCH, CATIA_DRAWING_NO_CURRENT_VIEW,
         "Error 5014 view reset to draft view failed"},
        {CATIA_OP_READ, READ_OF_CLIP, CATIA_DRAWING_NO_DRAFT_CLIP,
         "Error 1994 unable to reset draft view parameters"},
    };
    for (const Case& c : cases) {
        open();
        Block b;
        const int v = b.add(GCO_VIEW, make_view("FRONT", 11));
        const int d = b.add(GCO_DRAWING, make_drawing("SHEET", 3, {b.slots()[v].he_id}));
        std::vector<Drawing_View_Entry> t;
        int n = 0;
        // Armed only after the model is open and the slots are built, so the count starts with the
        // drawing's own steps.
        arm_catia_file_fault(c.op, c.fail_call);
        EXPECT_EQ(put_drawing_catia(1, d, b.slots(), b.count(), 0, &n, &t), c.code) << c.fail_call;
        // Cleared before the log is read and the model torn down, so that a fault still pending
        // cannot strike there.
        reset_catia_file_faults();
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
        EXPECT_NE(captured().find(c.message), std::string::npos) << captured();
        TearDown();
        SetUp();
    }
}

} // namespace
