// The drafting driver: the two passes over the drawings, the routing of a
// drawing's contents by realm, type and symbol mode, the counts, and the
// failures of one drawing.
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/drafting_driver.h"
#include "catia4/write/drafting/text_records.h"
#include "gco/attributes/named_attributes.h"
#include "tests/catia4/write/drafting/dimension_fixture.h"
#include "tests/catia4/write/drafting/drafting_test_support.h"

namespace {

using namespace drafting_test;
using namespace dimension_fixture;

// Runs the drafting driver over a block of entities built by hand. The first pass,
// put_drafts_catia, makes the drafts and views and appends one table per drawing to the shared
// list; the second, put_draft_contents_catia, uses those tables to route dimensions, hatches and
// points to the right view and empties them. The passes must run in that order on the same block
// and list. The count of written entities runs on through both passes, and tests that run them
// again clear the list first.
class DraftingDriver : public DraftingTest {
protected:
    Block block;
    Catia_Draft_List drafts;
    uint32_t written = 0;

    void SetUp() override
    {
        DraftingTest::SetUp();
        reset_text_state_catia();
        catia_write_settings.drafting_mode = 1;
        open();
    }
    void TearDown() override
    {
        reset_text_state_catia();
        DraftingTest::TearDown();
    }

    // A drawing numbered 1 with views numbered 11, 12 ... of the scales.
    int add_drawing(std::vector<double> view_scales = {}, int number = 1, int layer = 1)
    {
        std::vector<int> ids;
        for (size_t k = 0; k < view_scales.size(); ++k) {
            const int v = block.add(GCO_VIEW,
                                    make_view("V" + std::to_string(k), 11 + int(k),
                                              {{-50, -30}, {50, 30}}, view_scales[k]),
                                    'd', number, layer);
            // The drawing refers to its views by he_id, so they have to be in the block before it.
            // With one view, the view is slot 0 and the drawing slot 1, which the failure test
            // relies on.
            ids.push_back(block.slots()[v].he_id);
        }
        return block.add(GCO_DRAWING, make_drawing("SHEET" + std::to_string(number), number, ids),
                         'd', number, layer);
    }
    int add_dimension(GCO_Dimension2* d, char realm = 'd', int realm_id = 1)
    {
        return block.add(GCO_DIMENSION2, d, realm, realm_id);
    }
    // Both passes; the result of the second.
    int run()
    {
        // A failure of the first pass is reported here with the log; the caller gets the result of
        // the second pass alone.
        EXPECT_EQ(put_drafts_catia(1, &block.block, &written, &drafts), 0) << captured();
        return put_draft_contents_catia(1, &block.block, &written, &drafts);
    }
    // The elements of a type written from the address on.
    static std::vector<int32_t> elements_of(int type, int32_t from)
    {
        std::vector<int32_t> out;
        for (const Written& w : of_type(written_from(from), type)) out.push_back(w.element);
        return out;
    }
};

TEST_F(DraftingDriver, WithoutDrawingsBothPassesGiveZero)
{
    block.add(GCO_POINT, point_record(0, 0), 'm');
    // At this debug level each pass logs a line when it completes, even with nothing to do.
    debug_level = 4;
    EXPECT_EQ(put_drafts_catia(1, &block.block, &written, &drafts), 0);
    EXPECT_EQ(put_draft_contents_catia(1, &block.block, &written, &drafts), 0);
    debug_level = 0;
    EXPECT_TRUE(drafts.empty());
    EXPECT_EQ(written, 0u);
    const std::string log = captured();
    const size_t first = log.find("DEBUG put draft complete\n");
    ASSERT_NE(first, std::string::npos);
    // Searching from just past the first match proves that there are two such lines, one for each
    // pass.
    EXPECT_NE(log.find("DEBUG put draft complete\n", first + 1), std::string::npos);
}

TEST_F(DraftingDriver, TheFirstPassKeepsOneTablePerDrawingTheSecondReleasesThem)
{
    add_drawing({1.0, 2.0}, 1);
    add_drawing({}, 2);
    ASSERT_EQ(put_drafts_catia(1, &block.block, &written, &drafts), 0);
    ASSERT_EQ(drafts.size(), 2u);
    // Entry 0 of a table stands for the draft view itself and the drawing's views follow, so two
    // views give a count of 3 and a drawing without views gives 1.
    EXPECT_EQ(drafts[0].count, 3);
    EXPECT_EQ(drafts[1].count, 1);
    EXPECT_EQ(drafts[0].table[1].number, 11);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(put_draft_contents_catia(1, &block.block, &written, &drafts), 0);
    for (const Catia_Draft_Entry& e : drafts) EXPECT_TRUE(e.table.empty());
    // Each walk counts every slot: two walks of four slots.
    EXPECT_EQ(written, 8u);
}

TEST_F(DraftingDriver, ADrawingOnAMaskedLayerIsWrittenInNeitherPass)
{
    catia_write_settings.masks.given = true;
    // A 0 in the layer table switches that layer off; the drawing below is put on layer 7.
    catia_write_settings.masks.layer[7] = 0;
    add_drawing({}, 1, 7);
    const int32_t t3 = catia_output_model.t3_counter;
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(drafts.empty());
    EXPECT_EQ(catia_output_model.t3_counter, t3);
    // No draft was kept, so the second pass has no drawing to walk the slots for and the count
    // stays 0.
    EXPECT_EQ(written, 0u);
}

TEST_F(DraftingDriver, AnEmptyDimensionIsIgnoredWithAWarning)
{
    add_drawing();
    const int id = add_dimension(dimension({}));
    ASSERT_EQ(run(), 0);
    // A negative tg_id marks the dimension as left out, while the run itself still succeeds.
    EXPECT_EQ(block.slots()[id].tg_id, -3);
    EXPECT_NE(captured().find("Warn ignoring dimension " + std::to_string(id) +
                              " as it has no graphics or text\n"),
              std::string::npos);
}

TEST_F(DraftingDriver, AFailedDimensionIsReportedAndTheWalkGoesOn)
{
    add_drawing();
    GCO_Dim2_Graphics* refused = line_graphic(0, 0, 20, 0);
    refused->colour = 200; // no such colour: the writer ends with 452
    const int bad = add_dimension(dimension({}, {refused}));
    add_dimension(dimension({}, {line_graphic(0, 5, 20, 5)}));
    const int32_t from = catia_output_model.t3_counter;
    EXPECT_EQ(run(), 0) << "one entity's failure is not the drawing's";
    // Two lines, not one: the line whose colour was refused is in the model all the same, and the
    // next dimension is written after it.
    EXPECT_EQ(elements_of(81, from).size(), 2u);
    EXPECT_NE(captured().find("Error in dimension " + std::to_string(bad) + "\n"),
              std::string::npos);
}

TEST_F(DraftingDriver, TheSymbolModeChoosesTheWriter)
{
    // Mode 0 writes dimensions as plain lines and texts as text. Mode 1 turns the dimension into a
    // symbol but leaves a text of one sub-text as text, and mode 2 makes that text a symbol too.
    struct Case {
        int mode;
        bool plain_text; // a one-sub-text text, else a linear dimension with a line
        int want_type;   // 98 a text element, 81 a line, 94 a symbol
    } cases[] = {{0, false, 81}, {1, false, 94}, {1, true, 98}, {2, true, 94}, {0, true, 98}};
    for (const Case& c : cases) {
        catia_write_settings.draw_symbols = c.mode;
        Block fresh_block;
        // Trades the block for an empty one, so that the case sees its own drawing and dimension
        // alone. It is traded back at the end of the turn, and fresh_block then releases what the
        // case added.
        std::swap(block.block, fresh_block.block);
        drafts.clear();
        add_drawing();
        if (c.plain_text)
            add_dimension(dimension({text_block({subtext("NOTE")}, 10, 10)}, {}, {}, DIM2_TEXT));
        else
            add_dimension(dimension({}, {line_graphic(0, 0, 20, 0)}));
        const int32_t from = catia_output_model.t3_counter;
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(elements_of(c.want_type, from).size(), 1u) << c.mode << " " << c.plain_text;
        // No symbol may appear beside the plain elements in the cases that do not ask for one.
        EXPECT_EQ(elements_of(94, from).size(), c.want_type == 94 ? 1u : 0u) << c.mode;
        std::swap(block.block, fresh_block.block);
    }
    catia_write_settings.draw_symbols = 0;
}

TEST_F(DraftingDriver, ModelDimensionsOnlyWithModelTextIntoADrawingOfOneView)
{
    // A model dimension is written when model text is on and the drawing has exactly one view to
    // receive it; with two views it is left out even though the option is on.
    struct Case {
        bool model_text;
        int views;
        size_t lines;
    } cases[] = {{false, 1, 0}, {true, 1, 1}, {true, 2, 0}};
    for (const Case& c : cases) {
        catia_write_settings.draw_model_text = c.model_text;
        Block fresh_block;
        std::swap(block.block, fresh_block.block);
        drafts.clear();
        add_drawing(std::vector<double>(size_t(c.views), 1.0));
        add_dimension(dimension({}, {line_graphic(0, 0, 20, 0)}), 'm', 0);
        const int32_t from = catia_output_model.t3_counter;
        run();
        EXPECT_EQ(elements_of(81, from).size(), c.lines) << c.model_text << " " << c.views;
        std::swap(block.block, fresh_block.block);
    }
    catia_write_settings.draw_model_text = false;
}

TEST_F(DraftingDriver, ViewDimensionsGoToTheirViewAtItsScale)
{
    add_drawing({1.0, 4.0});
    // View 12 is the second view, with scale 4. The arrow has the nominal length 3, so its scale
    // must come out as 4 x 3 / 3 = 4; the scale of view 11 would give 1.
    add_dimension(dimension({}, {}, {term_symbol(1, 1, 0, 0, 3.0, 0.0)}), 'v', 12);
    add_dimension(dimension({}, {line_graphic(0, 0, 5, 0)}), 'v', 99); // another drawing's view
    add_dimension(dimension({}, {line_graphic(0, 0, 5, 0)}), 'd', 2);  // another drawing
    ASSERT_EQ(put_drafts_catia(1, &block.block, &written, &drafts), 0);
    // Must be read between the passes, because the second one empties the tables. That is why this
    // test calls the passes itself instead of using run().
    const int plane = drafts[0].table[2].plane;
    const int32_t from = catia_output_model.t3_counter;
    ASSERT_EQ(put_draft_contents_catia(1, &block.block, &written, &drafts), 0);
    const std::vector<int32_t> arrows = elements_of(100, from);
    ASSERT_EQ(arrows.size(), 1u);
    // Byte 24 + 32 is the fifth double of the arrow's record, its scale.
    EXPECT_NEAR(model_double(record_at(arrows[0]), 24 + 32), 4.0, 1e-12) << "the view's scale";
    EXPECT_EQ(be16(entry_of(arrows[0]), 6), plane);
    EXPECT_TRUE(elements_of(81, from).empty());
}

TEST_F(DraftingDriver, CrossHatchIsCountedAlwaysAndWrittenOnlyAsASymbol)
{
    for (const int mode : {0, 1}) {
        catia_write_settings.draw_symbols = mode;
        Block fresh_block;
        std::swap(block.block, fresh_block.block);
        drafts.clear();
        add_drawing();
        block.add(GCO_XHATCH, xhatch({}, {{{0, 0}, {5, 0}}}), 'd', 1);
        // The log is cleared on each turn, so the count found below belongs to this mode and not
        // to the one before.
        clear_log();
        const int32_t from = catia_output_model.t3_counter;
        // The number of dimensions is logged at this debug level. The hatch is included in it in
        // mode 0 as well, where nothing is written for it.
        debug_level = 20;
        run();
        debug_level = 0;
        EXPECT_EQ(elements_of(94, from).size(), mode == 0 ? 0u : 1u) << mode;
        EXPECT_NE(captured().find("DEBUG Number of dimensions was 1\n"), std::string::npos);
        std::swap(block.block, fresh_block.block);
    }
    catia_write_settings.draw_symbols = 0;
}

TEST_F(DraftingDriver, TwoDimensionalGeometryOfTheDrawingOnly)
{
    add_drawing({1.0});
    block.add(GCO_POINT, point_record(1, 1), 'd', 1);
    block.add(GCO_POINT, point_record(2, 2), 'v', 11);
    block.add(GCO_POINT, point_record(3, 3), 'm', 0);
    int32_t from = catia_output_model.t3_counter;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(elements_of(80, from).size(), 2u) << "model points are not drafting";
    // The points take no count step, the model's either: the view and the drawing.
    EXPECT_EQ(written, 2u);
    // Points have no switch of their own here: turning off the line entry of the mask removes them
    // too.
    catia_write_settings.masks.entity[CATIA_MASK_LINE] = 0;
    // The entries of the first run hold emptied tables by now, so the list is cleared before the
    // passes run again.
    drafts.clear();
    from = catia_output_model.t3_counter;
    run();
    EXPECT_TRUE(elements_of(80, from).empty()) << "the lines entry off";
    catia_write_settings.masks.entity[CATIA_MASK_LINE] = 1;
}

TEST_F(DraftingDriver, NamedEntitiesOfTheDrawingBecomeOneSymbol)
{
    catia_write_settings.draw_nfigs = true;
    add_drawing();
    const int a = block.add(GCO_POINT, point_record(1, 1), 'd', 1);
    const int b = block.add(GCO_POINT, point_record(3, 5), 'd', 1);
    const int alone = block.add(GCO_POINT, point_record(9, 9), 'd', 1);
    // The two points share the name PAIR, which is what joins them into a single symbol.
    for (int id : {a, b}) add_named_text_attribute(block.slots(), id, 11001, "DSYM", "PAIR");
    const int32_t from = catia_output_model.t3_counter;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(elements_of(94, from).size(), 1u);
    EXPECT_EQ(elements_of(80, from).size(), 1u) << "only the unnamed point alone";
    // The members' he_id turns negative once the symbol has drawn them, and they are not written
    // again as loose points. The unnamed point keeps its own.
    EXPECT_LT(block.slots()[a].he_id, 0);
    EXPECT_LT(block.slots()[b].he_id, 0);
    EXPECT_GE(block.slots()[alone].he_id, 0);
    // The symbol, and every slot but the routed point: the drawing and both members.
    EXPECT_EQ(written, 1u + 3u);
    catia_write_settings.draw_nfigs = false;
}

TEST_F(DraftingDriver, TheFailuresOfOneDrawing)
{
    Catia_Draft_Entry none;
    none.table.resize(1);
    none.count = 1;
    add_drawing({1.0});
    // The drawing is added after its view, so it is the last slot.
    const int d = block.count() - 1;
    EXPECT_EQ(put_drawing_contents_catia(1, 0, &block.block, &written, &none), 10001)
        << "slot 0 is a view";
    // The table is released on the failing path as well, not just after a successful walk.
    EXPECT_TRUE(none.table.empty());
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_NE(captured().find("Error -1 invalid drawing id, id was 0\n"), std::string::npos);
    run_status.write_status = 0;
    ASSERT_EQ(put_drafts_catia(1, &block.block, &written, &drafts), 0);
    // The spoilt element decides at which step the walk stops: showing a view, going back to the
    // draft view, or going back to the main view at the end. The last of these also sets the write
    // status; the other two leave it at 0.
    struct Case {
        int entry; // the table entry whose element is spoilt, -1 the main view
        int result, write_status;
        const char* message;
    } cases[] = {{1, 10007, 0, "view display failed"},
                 {0, 10008, 0, "view reset to draft view failed"},
                 {-1, 10009, 1, "view reset to first draft view failed"}};
    // A call empties the table it is given, so each case works on a fresh copy of this entry.
    const Catia_Draft_Entry kept = drafts[0];
    // After the first pass the drawing's tg_id holds its main view. It is put back before each
    // case, so that just one element is wrong at a time.
    const int32_t main_view = block.slots()[d].tg_id;
    for (const Case& c : cases) {
        Catia_Draft_Entry entry = kept;
        block.slots()[d].tg_id = main_view;
        if (c.entry >= 0)
            entry.table[size_t(c.entry)].view_element = 4321;
        else
            block.slots()[d].tg_id = 4321;
        run_status.write_status = 0;
        EXPECT_EQ(put_drawing_contents_catia(1, d, &block.block, &written, &entry), c.result);
        EXPECT_EQ(run_status.write_status, c.write_status) << c.result;
        EXPECT_NE(captured().find(c.message), std::string::npos) << c.result;
    }
    block.slots()[d].tg_id = main_view;
    run_status.write_status = 0;
}

TEST_F(DraftingDriver, ViewAnnotationsAsSymbolsAtTheirViewsScale)
{
    catia_write_settings.draw_symbols = 1;
    add_drawing({2.0});
    block.add(GCO_DIMENSION2, dimension({}, {line_graphic(0, 0, 5, 0)}), 'v', 11);
    // A text of the view with several blocks still is a plain text there.
    block.add(GCO_DIMENSION2,
              dimension({text_block({subtext("A")}, 0, 0), text_block({subtext("B")}, 0, 9)}, {},
                        {}, DIM2_TEXT),
              'v', 11);
    block.add(GCO_XHATCH, xhatch({}, {{{0, 0}, {5, 0}}}), 'v', 11);
    const int32_t from = catia_output_model.t3_counter;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(elements_of(94, from).size(), 2u) << "the dimension and the hatch";
    // The text has two blocks of one sub-text each and gives two text elements, although symbols
    // are switched on for the dimension and the hatch beside it.
    EXPECT_EQ(elements_of(98, from).size(), 2u) << "the text's two runs";
    catia_write_settings.draw_symbols = 0;
}

} // namespace
