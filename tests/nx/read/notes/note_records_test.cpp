// The note readers' steps on records built by hand: the colour packing, the lettering laid on the
// sub-texts (heights kept within 0.0001, one log line at most, a first block without sub-texts
// left alone, the balloon's height compared with the size but set to its own), the coordinate
// note's line list (grown to every line named), its value texts (whole however long) and lines
// as sub-texts, the balloon's height rule, and the locator designator's symbol from each kind of
// box.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/notes/balloon_notes.h"
#include "nx/read/notes/coordinate_notes.h"
#include "nx/read/notes/locator_designators.h"
#include "nx/read/notes/note_frame.h"
#include "runtime/messages.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::add_block;
using quillon_test::add_graphics;
using quillon_test::add_subtext;
using quillon_test::line_of;
using quillon_test::Model;

namespace {

// One colour and the integer it must pack to: red times 65536, plus green times 256, plus blue,
// with the components of rgb in that order.
struct Colour_Case {
    double rgb[3];
    int packed;
};

TEST(NoteColour, PacksEachComponentTimes255Truncated)
{
    // Truncation shows in the half values: 0.5 x 255 = 127.5 gives 127, so the grey is 127 x 65536
    // + 127 x 256 + 127 = 8355711; rounding would give 128. Likewise 0.999 x 255 = 254.745 gives
    // 254, and 0.996 x 255 = 253.98 gives 253. In the last row -0.2 and NAN both end as 0 while
    // 1.7 ends as 255, which leaves the green byte alone.
    const Colour_Case cases[] = {
        {{1.0, 0.5, 0.0}, 255 * 65536 + 127 * 256},
        {{1.0, 1.0, 1.0}, 16777215},
        {{0.5, 0.5, 0.5}, 8355711},
        {{0.0, 0.0, 0.0}, 0},
        {{0.999, 0.004, 0.996}, 254 * 65536 + 1 * 256 + 253},
        // Outside 0..1 (or not a number) a component takes its nearest bound: still 24 bits.
        {{-0.2, 1.7, NAN}, 255 * 256},
    };
    for (const Colour_Case& c : cases)
        EXPECT_EQ(pack_note_colour(c.rgb), c.packed) << c.rgb[0] << " " << c.rgb[1];
}

// Holds one hand-built record and captures the log around a call, so that a test can check both
// the changed fields and the exact lines written. Locator_Designator derives from it for the log
// capture and keeps its own records in a model instead, leaving record_ null.
class Note_Records : public testing::Test {
protected:
    void SetUp() override { progress_log.debug_on = 1; }
    ~Note_Records() override
    {
        if (record_ != nullptr) free_dimension2(&record_);
    }
    std::string messages(const std::function<void()>& call) { return capture_.written(call); }

    // A record whose blocks hold sub-texts of the heights (width 9 each, colour 5).
    GCO_Dimension2* record(const std::vector<std::vector<double>>& blocks)
    {
        // The outer list gives the blocks and each inner list the sub-text heights, so {{}} is one
        // block without sub-texts and {} is a record with no block. record_ keeps one pointer for
        // the destructor to free, so call this once per test.
        record_ = create_dimension2(0);
        for (const std::vector<double>& heights : blocks) {
            Gco_char_block2* b = add_block(record_, 0, 0, 0);
            for (double h : heights) {
                GCO_Dim2_Subtext* s = add_subtext(b, {'A'});
                s->params.height = h;
                s->params.width = 9;
                s->params.colour = 5;
            }
        }
        return record_;
    }
    // Indexes are not checked: block and k must name a sub-text that record() was asked to build.
    GCO_Dim2_Subtext* sub(int block, int k) const { return record_->text[block]->stxt[k]; }

    quillon_test::Progress_Capture capture_;
    // Owned by the fixture: the destructor frees it, so a test must not free it itself.
    GCO_Dimension2* record_ = nullptr;
};

TEST_F(Note_Records, LetteringResizesOnlyBeyondTheToleranceAndColoursEverySubtext)
{
    // Against a size of 3.5, the 3.50005 is off by 0.00005, inside the 0.0001 tolerance, and so
    // keeps its height and its width of 9. The 2.0, 5.0 and 1.0 are outside it and take 3.5 for
    // both height and width. The colour is laid on regardless of the height.
    record({{2.0, 3.50005, 5.0}, {1.0}});
    const Note_Lettering l = {8355711, 3.5};
    const std::string log = messages([&] { apply_note_lettering(record_, l, l.size); });
    // Comparing the whole log proves the single line: four sub-texts are visited and three
    // resized, but the text names the first one's old height.
    EXPECT_EQ(log, "INFO : adjusting text height from 2.000000 to 3.500000\n");
    const double heights[][2] = {{3.5, 3.5}, {3.50005, 9}, {3.5, 3.5}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(sub(0, k)->params.height, heights[k][0]) << k;
        EXPECT_DOUBLE_EQ(sub(0, k)->params.width, heights[k][1]) << k;
        EXPECT_EQ(sub(0, k)->params.colour, 8355711) << k;
    }
    EXPECT_DOUBLE_EQ(sub(1, 0)->params.height, 3.5);
    EXPECT_EQ(sub(1, 0)->params.colour, 8355711);
}

TEST_F(Note_Records, OnlyTheFirstSubtextLogsItsResize)
{
    // The first sub-text already has the size, so nothing is logged even though the 2.0 beside it
    // and the 7.0 in the next block are both resized.
    record({{3.5, 2.0}, {7.0}});
    const Note_Lettering l = {1, 3.5};
    EXPECT_EQ(messages([&] { apply_note_lettering(record_, l, l.size); }), "");
    EXPECT_DOUBLE_EQ(sub(0, 1)->params.height, 3.5);
    EXPECT_DOUBLE_EQ(sub(1, 0)->params.height, 3.5);
}

TEST_F(Note_Records, AFirstBlockWithoutSubtextsKeepsEveryText)
{
    // The empty first block stops the work before the second block is reached, so its height of
    // 2.0 and its colour of 5 both stay.
    record({{}, {2.0}});
    const Note_Lettering l = {1, 3.5};
    EXPECT_EQ(messages([&] { apply_note_lettering(record_, l, l.size); }), "");
    EXPECT_DOUBLE_EQ(sub(1, 0)->params.height, 2.0);
    EXPECT_EQ(sub(1, 0)->params.colour, 5);
    apply_note_lettering(nullptr, l, l.size); // nothing to lay it on
}

TEST_F(Note_Records, ABalloonHeightIsComparedWithTheSizeButSetToItsOwn)
{
    // 4.2 is already 1.2 x 3.5: it differs from the size, so it is set (to the same) and logs.
    record({{4.2, 3.5}});
    // The size in the lettering decides whether a sub-text is resized; the third argument is the
    // height it is then given. The two differ for balloons, here 3.5 and 1.2 x 3.5 = 4.2.
    const Note_Lettering l = {1, 3.5};
    EXPECT_EQ(messages([&] { apply_note_lettering(record_, l, 1.2 * l.size); }),
              "INFO : adjusting text height from 4.200000 to 4.200000\n");
    // The height is 4.2 before and after, so the width going from 9 to 4.2 is what shows that the
    // sub-text was really set.
    EXPECT_DOUBLE_EQ(sub(0, 0)->params.width, 4.2);
    EXPECT_DOUBLE_EQ(sub(0, 1)->params.height, 3.5); // equal to the size: kept
}

TEST(BalloonHeight, NoneInAnyCaseKeepsTheSizeElseOnePointTwo)
{
    EXPECT_DOUBLE_EQ(balloon_height_scale("NONE"), 1.0);
    EXPECT_DOUBLE_EQ(balloon_height_scale("none"), 1.0);
    EXPECT_DOUBLE_EQ(balloon_height_scale("NoNe"), 1.0);
    EXPECT_DOUBLE_EQ(balloon_height_scale(nullptr), 1.2); // unset is not "none"
    EXPECT_DOUBLE_EQ(balloon_height_scale(""), 1.2);
    EXPECT_DOUBLE_EQ(balloon_height_scale("fonts.map"), 1.2);
    // The whole string has to match, whatever its case: one trailing blank is enough to get 1.2.
    EXPECT_DOUBLE_EQ(balloon_height_scale("none "), 1.2);
}

TEST(CoordinateLines, TheListGrowsToEveryLineNamed)
{
    // The return value tells three outcomes apart: 0 when text was appended, 1 when the text is
    // empty or null and the list is left as it was, -1 for a negative line or a null list.
    Note_Lines lines;
    EXPECT_EQ(append_text_to_line(&lines, 0, ""), 1);
    EXPECT_EQ(append_text_to_line(&lines, 0, nullptr), 1);
    EXPECT_TRUE(lines.empty());
    // Line 0 first, then lines 1 and 2 beyond what the first call made room for.
    EXPECT_EQ(append_text_to_line(&lines, 0, "X="), 0);
    EXPECT_EQ(append_text_to_line(&lines, 0, "1.5000"), 0);
    EXPECT_EQ(append_text_to_line(&lines, 1, "Y="), 0);
    EXPECT_EQ(append_text_to_line(&lines, 2, "Z"), 0);
    EXPECT_EQ(append_text_to_line(&lines, 5, "far"), 0);
    EXPECT_EQ(lines, (Note_Lines{"X=1.5000", "Y=", "Z", "", "", "far"}));
    EXPECT_EQ(append_text_to_line(&lines, -1, "neg"), -1);
    EXPECT_EQ(append_text_to_line(nullptr, 0, "none"), -1);
}

TEST(CoordinateValues, ShownInTheNotesPlacesWholeHoweverLong)
{
    EXPECT_EQ(format_coordinate_value(1.5, 4), "1.5000");
    EXPECT_EQ(format_coordinate_value(-2, 4), "-2.0000");
    EXPECT_EQ(format_coordinate_value(0.0, 4), "0.0000");
    EXPECT_EQ(format_coordinate_value(2.25, 0), "2");
    // A negative number of places counts as 0, which also drops the decimal point.
    EXPECT_EQ(format_coordinate_value(2.25, -3), "2");
    // Far beyond 23 characters: nothing cut.
    const std::string big = format_coordinate_value(-1e30, 10);
    // The parts are the minus sign, the 31 digits of 1e30, the point and 10 places: 43 characters.
    // The leading digits are not compared as text, since 1e30 has no exact double; reading the
    // string back must give the same value.
    EXPECT_EQ(big.size(), 1u + 31u + 1u + 10u);
    EXPECT_EQ(big.substr(big.size() - 11), ".0000000000");
    EXPECT_DOUBLE_EQ(std::stod(big), -1e30);
    // Places above COORDINATE_PLACES_MAX are cut to it, leaving the digit 1, the point and that
    // many decimals.
    EXPECT_EQ(format_coordinate_value(1, COORDINATE_PLACES_MAX + 10).size(),
              2u + COORDINATE_PLACES_MAX);
}

// Copies the codes by nchars, not up to a terminator, so that a test can compare them as a plain
// list.
std::vector<int> codes_of(const GCO_Dim2_Subtext* s)
{
    return {s->string->gco_chars, s->string->gco_chars + s->string->nchars};
}

TEST_F(Note_Records, LinesBecomeCopiesOfTheStyleOnTheNextLines)
{
    record({{}});
    // The style never becomes part of the record: the lines get copies of it, so the test still
    // owns it and frees it at the end.
    GCO_Dim2_Subtext* style = create_dim2_subtext(0);
    style->params.height = 2.5;
    style->params.colour = 77;
    style->origin = {3, 4};
    const Note_Lines lines = {"X1", "", "\xE9z"};
    EXPECT_EQ(add_text_lines_to_dim2(record_, style, lines), 0);
    Gco_char_block2* main = record_->text[0];
    ASSERT_EQ(main->nstxt, 2);
    EXPECT_EQ(main->nlines, 2);
    EXPECT_EQ(codes_of(main->stxt[0]), (std::vector<int>{'X', '1'}));
    // Codes come from signed characters: byte 0xE9 is 233, stored as 233 - 256 = -23. Comparing
    // with 0xE9 itself would fail.
    EXPECT_EQ(codes_of(main->stxt[1]), (std::vector<int>{0xE9 - 256, 'z'}));
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(main->stxt[k]->nline, k + 1);
        EXPECT_DOUBLE_EQ(main->stxt[k]->params.height, 2.5);
        EXPECT_EQ(main->stxt[k]->params.colour, 77);
        EXPECT_DOUBLE_EQ(main->stxt[k]->origin.y, 4);
    }
    EXPECT_EQ(style->string->nchars, 0); // the style itself is left as it was
    free_dim2_subtext(&style);
}

TEST_F(Note_Records, LinesNeedAMainTextBlock)
{
    // The record exists but has no block to put lines in, which gives 1 and an error line; a null
    // record gives 1 as well.
    record({});
    GCO_Dim2_Subtext* style = create_dim2_subtext(0);
    EXPECT_EQ(messages([&] { EXPECT_EQ(add_text_lines_to_dim2(record_, style, {"A"}), 1); }),
              "ERROR: NO main text block\n");
    EXPECT_EQ(add_text_lines_to_dim2(nullptr, style, {"A"}), 1);
    free_dim2_subtext(&style);
}

// ---- locator designators

class Locator_Designator : public Note_Records {
protected:
    // Slot 17 holds a locator designator: one block at the origin with three sub-texts of height
    // h and width w.
    GCO_Dimension2* designator(double h, double w, Vec3 origin = {0, 0, 0}, int subtexts = 3,
                               int blocks = 1, int kind = DIM2_KIND_LOCATOR)
    {
        // Builds the record and puts it in slot kId. Slots below that are first filled with null
        // entities, because add() appends and the tests look the record up by its id. This works
        // once per model: call reset() before building another, or the new record would land in
        // slot 18. The defaults give a shape that is accepted; the refusal test varies subtexts,
        // blocks and kind.
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = kind;
        for (int b = 0; b < blocks; ++b) {
            Gco_char_block2* block = add_block(d, origin.x, origin.y, origin.z);
            for (int k = 0; k < subtexts; ++k) {
                GCO_Dim2_Subtext* s = add_subtext(block, {'1'});
                s->params.height = h;
                s->params.width = w;
                s->params.colour = 99;
            }
        }
        while (model().block.num_ents < kId) model().add(GCO_DIMENSION2, nullptr);
        model().add(GCO_DIMENSION2, d);
        return d;
    }
    ~Locator_Designator() override { reset(); }
    // A fresh model for the next case.
    void reset()
    {
        // The records are freed here, not left to the model. free_dimension2 gets the address of a
        // local pointer, so the slot's own pointer has to be cleared separately, before the model
        // goes, to leave nothing pointing at freed memory. The null filler slots are skipped.
        if (model_ == nullptr) return;
        for (int id = 0; id < model_->block.num_ents; ++id) {
            auto* d = model_->record<GCO_Dimension2>(id);
            if (d != nullptr) free_dimension2(&d);
            model_->slot(id).entity = nullptr;
        }
        model_.reset();
    }
    Model& model()
    {
        // Made on first use, so a call after reset() starts again with an empty model.
        if (model_ == nullptr) model_ = std::make_unique<Model>(24);
        return *model_;
    }
    GCO_Data* slots() { return model().slots(); }
    std::string name()
    {
        // The tag comes back as a copy that the caller frees with gco_free. A slot without a tag
        // reads as an empty string, which the refusal test relies on.
        char* t = dup_tag_attribute(slots(), kId);
        std::string s = t != nullptr ? t : "";
        gco_free(t);
        return s;
    }
    // The expected texts spell this id out, as in "LocDes17" and "Gco id 17", so changing it means
    // changing them too.
    static constexpr int kId = 17;
    std::unique_ptr<Model> model_;
};

void expect_point(const Vec2& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

TEST_F(Locator_Designator, FromFrameExtentsTheCircleLineAndTextsSitRoundTheLeftSide)
{
    GCO_Dimension2* d = designator(3.5, 2.0);
    // The box runs from (0, 0) to (30, 12), so the middle of its left side is (0, 6), and the
    // symbol is measured from there in text heights h = 3.5. The circle's centre is h to the right
    // with radius h, and the line runs from 2h = 7 to 9h = 31.5.
    const double frame[6] = {0, 0, 0, 30, 12, 0};
    ASSERT_EQ(add_named_double_array_attribute(slots(), kId, GCO_ATTR_FRAME_EXTENTS_CODE, "FRAME",
                                               6, frame),
              0);
    std::string log;
    log = messages([&] { EXPECT_EQ(get_locator_designator_graphics(slots(), kId), 0); });
    ASSERT_EQ(d->ngraphics, 2);
    const GCO_Dim2_Graphics& circle = *d->graphics[0];
    EXPECT_EQ(circle.type, DIM2_ROLE_SYMBOL);
    EXPECT_EQ(circle.sub_type, DIM2_GEOM_ARC);
    expect_point(circle.dim_graphics.dim_arc.origin, 3.5, 6, "centre");
    EXPECT_DOUBLE_EQ(circle.dim_graphics.dim_arc.radius, 3.5);
    EXPECT_DOUBLE_EQ(circle.dim_graphics.dim_arc.start_angle, 0);
    // This is slightly more than two pi (6.283185307), and the comparison is tight enough that two
    // pi in double precision would not pass.
    EXPECT_DOUBLE_EQ(circle.dim_graphics.dim_arc.end_angle, 6.283185958862305);
    const GCO_Dim2_Graphics& line = *d->graphics[1];
    EXPECT_EQ(line.type, DIM2_ROLE_SYMBOL);
    EXPECT_EQ(line.sub_type, DIM2_GEOM_LINE);
    expect_point(line.dim_graphics.dim_line.start, 7, 6, "line start");
    expect_point(line.dim_graphics.dim_line.end, 31.5, 6, "line end");
    GCO_Dim2_Subtext** s = d->text[0]->stxt;
    // Every text is raised by h / 1.5 = 2.3333 from its base. The bases are 6 - h/2 for the label,
    // 6 + h/2 for the text above and 6 - 3h/2 for the one below, giving 6.5833, 10.0833 and
    // 3.0833.
    expect_point(s[0]->origin, 1.75, 6 - 1.75 + 3.5 / 1.5, "label");
    expect_point(s[1]->origin, 14, 6 + 1.75 + 3.5 / 1.5, "above");
    expect_point(s[2]->origin, 14, 6 - 5.25 + 3.5 / 1.5, "below");
    EXPECT_NEAR(s[0]->origin.y, 6.583333333, 1e-8);
    EXPECT_NEAR(s[1]->origin.y, 10.083333333, 1e-8);
    EXPECT_NEAR(s[2]->origin.y, 3.083333333, 1e-8);
    EXPECT_EQ(s[0]->origin_in_use, DIM2_ORIGIN_ABSOLUTE);
    EXPECT_EQ(s[1]->origin_in_use, DIM2_ORIGIN_RELATIVE);
    // Without graphics before, the style is the first sub-text's colour.
    EXPECT_EQ(circle.colour, 99);
    EXPECT_EQ(line.colour, 99);
    EXPECT_EQ(name(), "LocDes17");
    EXPECT_NE(log.find("INFO : Frame extents supplied :-\n"
                       "     :                   (30.000000 12.000000 0.000000)\n"),
              std::string::npos)
        << log;
    // The upper corners follow the heading, left then right; the lower pair is looked for on its
    // own below, right then left.
    EXPECT_NE(log.find("INFO : Dim extents calculated from Frame extents :-\n"
                       "     : (0.000000 12.000000)\n"
                       "     :                   (30.000000 12.000000)\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("     :                   (30.000000 0.000000)\n"
                       "     : (0.000000 0.000000)\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("    Annotation Name = LocDes17\n"), std::string::npos) << log;
    // The record has no leader here, so there is no end point to compare with the box.
    EXPECT_EQ(log.find("mis-match"), std::string::npos) << log;
}

TEST_F(Locator_Designator, WithoutExtentsTheBoxIsSixWidthsByFourHeightsFromTheOrigin)
{
    // Six widths are 6 x 1.5 = 9 and four heights are 4 x 2 = 8, added to the block's origin.
    GCO_Dimension2* d = designator(2, 1.5, {100, 50, 0});
    EXPECT_EQ(get_locator_designator_graphics(slots(), kId), 0);
    ASSERT_EQ(d->ngraphics, 2);
    // Box (100, 50) - (109, 58): A = (100, 54), the circle's centre one height right of it.
    expect_point(d->graphics[0]->dim_graphics.dim_arc.origin, 102, 54, "centre");
    // The end is 100 + 9 x 2 = 118, beyond the box's right side at 109: the line's length follows
    // the text height, not the box.
    expect_point(d->graphics[1]->dim_graphics.dim_line.end, 118, 54, "line end");
}

TEST_F(Locator_Designator, DimExtentsGiveTheBoxWhenThereIsNoFrame)
{
    GCO_Dimension2* d = designator(1, 1);
    // Four corners as x, y pairs: the left side is at x = 10 and its middle at y = 25, so with a
    // height of 1 the centre is (11, 25). The box made from the texts would run from (0, 0) to (6,
    // 4) and put it at (1, 2), so the two sources can't be confused.
    const double box[GCO_DIM_EXTENTS_VALUES] = {10, 20, 40, 20, 10, 30, 40, 30};
    ASSERT_EQ(set_dim_extents_attribute(slots(), kId, box), 0);
    EXPECT_EQ(get_locator_designator_graphics(slots(), kId), 0);
    expect_point(d->graphics[0]->dim_graphics.dim_arc.origin, 11, 25, "centre");
}

TEST_F(Locator_Designator, ANamedSlotKeepsItsName)
{
    designator(1, 1);
    // The tag has to be there before the call; the made-up name LocDes17 is given when the slot
    // has none.
    ASSERT_EQ(add_tag_attribute(slots(), kId, "LD_A"), 0);
    const std::string log =
        messages([&] { EXPECT_EQ(get_locator_designator_graphics(slots(), kId), 0); });
    EXPECT_EQ(name(), "LD_A");
    EXPECT_NE(log.find("    Annotation Name = LD_A\n"), std::string::npos) << log;
}

TEST_F(Locator_Designator, ALeaderEndingAwayFromTheBoxIsReportedAndTheSymbolStillDrawn)
{
    struct Case {
        double end_x, end_y;
        bool reported;
    };
    // The box of 2 x 1.5 texts from (100, 50): A = (100, 54).
    const Case cases[] = {{100.0005, 53.9995, false}, {100.002, 54, true}, {100, 54.5, true}};
    for (const Case& c : cases) {
        GCO_Dimension2* d = designator(2, 1.5, {100, 50, 0});
        // The leader starts well away from the box at (90, 40) in every case, so it is the end
        // point that decides the report.
        GCO_Dim2_Graphics* leader = line_of(90, 40, c.end_x, c.end_y, DIM2_ROLE_LEADER);
        leader->colour = 3;
        add_graphics(d, leader);
        const std::string log =
            messages([&] { EXPECT_EQ(get_locator_designator_graphics(slots(), kId), 0); });
        EXPECT_EQ(log.find("INFO : start points for Locator Designator graphics mis-match\n") !=
                      std::string::npos,
                  c.reported)
            << c.end_x << " " << c.end_y << "\n"
            << log;
        // The leader keeps index 0 and the circle and line are appended as 1 and 2. Their colour
        // is the leader's 3, not the sub-texts' 99, so an existing graphic comes before the text
        // as the source of the style.
        ASSERT_EQ(d->ngraphics, 3);
        EXPECT_EQ(d->graphics[1]->colour, 3); // styled as the record's first graphic
        EXPECT_EQ(d->graphics[2]->colour, 3);
        reset();
    }
}

TEST_F(Locator_Designator, OtherKindsAndShapesAreRefused)
{
    struct Case {
        int kind, subtexts, blocks;
        const char* message;
    };
    // Each row breaks one condition and keeps the others right: the kind, too few sub-texts, a
    // second block, too many sub-texts.
    const Case cases[] = {
        {DIM2_TEXT, 3, 1, "INFO : Gco id 17 is not a dim2 locator designator symbol\n"},
        {DIM2_KIND_LOCATOR, 2, 1,
         "INFO : Gco id 17 (dim2 locator designator symbol) requires 1 text, 3 stxt\n"},
        {DIM2_KIND_LOCATOR, 3, 2,
         "INFO : Gco id 17 (dim2 locator designator symbol) requires 1 text, 3 stxt\n"},
        {DIM2_KIND_LOCATOR, 4, 1,
         "INFO : Gco id 17 (dim2 locator designator symbol) requires 1 text, 3 stxt\n"},
    };
    for (const Case& c : cases) {
        GCO_Dimension2* d = designator(1, 1, {0, 0, 0}, c.subtexts, c.blocks, c.kind);
        EXPECT_EQ(messages([&] { EXPECT_EQ(get_locator_designator_graphics(slots(), kId), -1); }),
                  c.message);
        // A refusal leaves the record as it was: no graphics are added and the slot gets no name.
        EXPECT_EQ(d->ngraphics, 0);
        EXPECT_EQ(name(), "");
        reset();
    }
    // An empty slot is no locator designator either.
    EXPECT_EQ(get_locator_designator_graphics(slots(), 3), -1);
}

} // namespace
