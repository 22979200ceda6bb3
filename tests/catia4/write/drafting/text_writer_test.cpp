// The text writer: dimension texts as standalone text elements and as
// symbol sub-elements, their placement (lines, pitches, absolute sub-texts),
// justification, writing rule, layers, frames, scores and the merging of
// sub-texts in symbols, worked out by hand.
#include <cstdlib>

#include "catia4/write/drafting/symbol_elements.h"
#include "catia4/write/drafting/text_records.h"
#include "catia4/write/drafting/text_writer.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/write_keywords.h"
#include "gco/attributes/colour_attributes.h"
#include "tests/catia4/write/drafting/annotation_test_support.h"

namespace {

using namespace drafting_test;
using namespace dimension_fixture;

const double kPi = 3.141592653589793;

// One text as the tests read it back: position, angle, characters and the
// fields of its layout and string.
struct Text_Read {
    double x = 0, y = 0, radians = 0;
    std::string chars;
    int justification = 0, direction = 0, font = 0;
    double height_ratio = 0, width_ratio = 0;
};

// Standalone tests note the element counter, call wr_dim_txt_catia and read back what was written
// from that number on. Symbol tests call wr_sym_txt_catia and walk the buffer instead. Both ways
// end in Text_Read, so the same expectations on position, characters and justification serve for
// either.
class TextWriter : public AnnotationTest {
protected:
    // Sub-elements pile up here from one wr_sym_txt_catia call to the next, so a test that writes
    // in a loop frees the buffer before each call; otherwise buffer_texts would also return the
    // texts of the earlier cases.
    Catia_Symbol_Buffer buffer;

    void TearDown() override
    {
        free_symbol_buffer_catia(&buffer);
        // The run environment is a global, and some tests switch on dont_concat_stxt or
        // no_cum_width_calc. Without this reset, later tests would find merging or the cumulative
        // width still switched off.
        catia_write_run_environment = Catia_Write_Run_Environment{};
        AnnotationTest::TearDown();
    }

    // The returned index is the slot of the dimension in the block, the number that both writers
    // and dim() take.
    int add(GCO_Dimension2* d, int layer = 1, char visible = 'y')
    {
        return block.add(GCO_DIMENSION2, d, 'd', 1, layer, visible);
    }

    static Text_Read read_text(const Bytes& r)
    {
        Text_Read t;
        // The record needs at least five sub-records: the position is read from the first, the
        // angle and the two layout codes from the second, the string with its font and ratios from
        // the fifth. Offsets count from the data of the sub-record, not from the start of the
        // record.
        const std::vector<Subrecord> s = subrecords(r);
        t.x = model_double(r, s[0].data + 32);
        t.y = model_double(r, s[0].data + 40);
        t.radians = model_double(r, s[1].data + 64);
        t.justification = r[s[1].data + 111];
        t.direction = r[s[1].data + 115];
        const size_t str = s[4].data;
        t.chars = text(r, str + 44, size_t(be16(r, str + 24)));
        t.font = r[str + 27];
        t.height_ratio = model_single(r, str + 16);
        t.width_ratio = model_single(r, str + 20);
        return t;
    }
    static std::vector<Text_Read> texts_of(const std::vector<Written>& all)
    {
        std::vector<Text_Read> out;
        for (const Written& w : of_type(all, 98)) out.push_back(read_text(w.record));
        return out;
    }
    // The signed distance (value 3) and the limits of a 2D line record.
    static std::vector<double> line_values(const Bytes& r)
    {
        // The first two values are the normal (a, b) of the line and the third its distance d, so
        // that a x + b y = d. For example (0, 1, 2.5) is the horizontal y = 2.5, and (-1, 0, -2)
        // is the vertical x = 2.
        std::vector<double> v;
        for (int i = 0; i < 5; ++i) v.push_back(model_double(r, 24 + 8 * size_t(i)));
        return v;
    }

    // Text sub-elements of the symbol buffer, read back the same way.
    std::vector<Text_Read> buffer_texts() const
    {
        // A sub-element starts with its length in doublewords (two bytes) and its type (third
        // byte), so the walk moves on by 8 x units. A length of zero ends it, as the loop would
        // otherwise never advance.
        std::vector<Text_Read> out;
        for (int at = 0; at < buffer.length;) {
            const Bytes h(buffer.data + at, buffer.data + buffer.length);
            const int units = be16(h, 0);
            if (units <= 0) break;
            if (h[2] == 98) {
                const Bytes all(buffer.data, buffer.data + buffer.length);
                // The three pointers count doublewords from the start of the whole buffer, not
                // from their sub-element. That is why the fields below are read from all and not
                // from h. The direction and the width ratio are not read here and stay 0 in the
                // result.
                const size_t p160 = 8 * size_t(be32(h, 8)), p161 = 8 * size_t(be32(h, 16)),
                             p165 = 8 * size_t(be32(h, 48));
                Text_Read t;
                t.x = model_double(all, p160 + 32);
                t.y = model_double(all, p160 + 40);
                t.radians = model_double(all, p161 + 64);
                t.justification = all[p161 + 111];
                t.chars = text(all, p165 + 44, size_t(be16(all, p165 + 24)));
                t.font = all[p165 + 27];
                t.height_ratio = model_single(all, p165 + 16);
                out.push_back(t);
            }
            at += 8 * units;
        }
        return out;
    }
    int buffer_count(int type) const
    {
        int n = 0;
        for (int at = 0; at < buffer.length;) {
            // The same walk as in buffer_texts, with the big-endian length put together by hand.
            // It takes a type so that the lines (81) of frames and scores can be counted as well
            // as the texts (98).
            const int units = (buffer.data[at] << 8) | buffer.data[at + 1];
            if (units <= 0) break;
            if (buffer.data[at + 2] == type) ++n;
            at += 8 * units;
        }
        return n;
    }
};

// ---------------------------------------------------------------- standalone texts

TEST_F(TextWriter, RunsOfOneLineFollowEachOtherWithTheirFonts)
{
    // "x" and 157 are two runs: "x" in "CHR_DSUS" (font 1), 157 in "CHR_DSIS" (font 10).
    Subtext_Spec s;
    s.codes = {'x', 157};
    s.height = 2.0;
    s.width = 1.25;
    s.line_spacing = 1.5;
    const int id = add(dimension({text_block({subtext(s)}, 10, 20)}));
    std::vector<int> flags;
    // The counter must be taken before the call: written_from(from) then returns the elements of
    // this call alone, not those of the set-up or of earlier cases.
    const int32_t from = catia_output_model.t3_counter;
    ASSERT_EQ(wr_dim_txt_catia(0, block.slots(), id, &flags, 2.0), 0);
    const std::vector<Text_Read> t = texts_of(written_from(from));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].chars, "x");
    EXPECT_EQ(t[0].x, 10.0);
    EXPECT_EQ(t[0].y, 20.0);
    EXPECT_EQ(t[0].font, 1);
    EXPECT_EQ(t[1].chars, "a"); // position 97
    EXPECT_EQ(t[1].x, 11.25) << "one character of width 1.25 further";
    EXPECT_EQ(t[1].font, 10);
    // The height ratio: the text's own height 2 over the base height 3.5,
    // whatever the scale of its view (2 here), as a reader takes it back.
    EXPECT_NEAR(t[1].height_ratio, 2.0 / 3.5, 1e-6);
    EXPECT_NEAR(t[1].width_ratio, 1.25 / 2.375, 1e-6);
    EXPECT_EQ(t[0].justification, 3) << "'l' with 'b'";
    EXPECT_EQ(t[0].direction, 2) << "the default writing rule";
    // Without the element map the slot keeps the last element number.
    const std::vector<Written> w = of_type(written_from(from), 98);
    // of_type still holds the two text elements here, so back() is the second run; a slot left
    // with the number of the first run would fail.
    EXPECT_EQ(block.slots()[id].tg_id, w.back().element);
}

TEST_F(TextWriter, JustificationLettersMakeTheCode)
{
    // The codes follow 3 x column + row, with l, c, r as 0, 1, 2 and t, m, b as 1, 2, 3: 'c' with
    // 'm' is 3 + 2 = 5, 'r' with 'b' is 6 + 3 = 9. An unknown horizontal letter counts as 'l' (0 +
    // 1 = 1) and an unknown vertical one as 'b' (3 + 3 = 6).
    struct Case {
        char h, v;
        int code;
        const char* error;
    } cases[] = {{'c', 'm', 5, nullptr},
                 {'r', 'b', 9, nullptr},
                 {'l', 't', 1, nullptr},
                 {'x', 't', 1, "Error with Horizontal justification\n"},
                 {'c', '?', 6, "Error with Vertical justification\n"}};
    for (const Case& c : cases) {
        // Without this, the message of an earlier case could satisfy the search of a later one.
        clear_log();
        const int id = add(dimension({text_block({subtext("A")}, 0, 0, 1, c.h, c.v)}));
        std::vector<int> flags;
        const int32_t from = catia_output_model.t3_counter;
        wr_dim_txt_catia(0, block.slots(), id, &flags, 1.0);
        const std::vector<Text_Read> t = texts_of(written_from(from));
        ASSERT_EQ(t.size(), 1u) << c.h << c.v << ": written anyway";
        EXPECT_EQ(t[0].justification, c.code) << c.h << c.v;
        if (c.error != nullptr) {
            EXPECT_NE(captured().find(c.error), std::string::npos) << c.h;
        }
    }
}

TEST_F(TextWriter, TextsWithoutLinesAndEmptySubtexts)
{
    // nlines 0: nothing, even with sub-texts.
    const int none = add(dimension({text_block({subtext("AB")}, 0, 0, 0)}));
    std::vector<int> flags;
    int32_t from = catia_output_model.t3_counter;
    wr_dim_txt_catia(0, block.slots(), none, &flags, 1.0);
    EXPECT_EQ(catia_output_model.t3_counter, from);
    // No characters: one element holding one blank, in "CHR_DSUS".
    const int empty = add(dimension({text_block({subtext("")}, 0, 0)}));
    // The graphism message is looked for in the log, so the debug level is raised for this one
    // call and put back at once, as it is a global.
    debug_level = 20;
    wr_dim_txt_catia(0, block.slots(), empty, &flags, 1.0);
    debug_level = 0;
    // from still dates from before the first call, so the single text found here also confirms
    // that the dimension without lines wrote none.
    const std::vector<Text_Read> t = texts_of(written_from(from));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].chars, " ");
    EXPECT_NE(captured().find("Using graphism CHR_DSUS\n"), std::string::npos);
}

TEST_F(TextWriter, AMirroredTextIsTurnedHalfWayWithTheFirstRule)
{
    Gco_char_block2* mirrored = text_block({subtext("A")}, 0, 0);
    // The mirror flag has two effects: half a turn is added to the base angle, and the text is
    // written with direction 1 in place of the option's 2.
    mirrored->params.mirror = 'b';
    mirrored->params.base_angle = 0.25;
    const int first = add(dimension({mirrored}));
    // A plain text follows the mirrored one because the writing rule is a global setting. If the
    // writer left it at 1 after the first text, this one would come out with direction 1 too.
    const int second = add(dimension({text_block({subtext("B")}, 0, 0)}));
    std::vector<int> flags;
    const int32_t from = catia_output_model.t3_counter;
    wr_dim_txt_catia(0, block.slots(), first, &flags, 1.0);
    wr_dim_txt_catia(0, block.slots(), second, &flags, 1.0);
    const std::vector<Text_Read> t = texts_of(written_from(from));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].direction, 1);
    // The expected angle goes to degrees with the full pi and back with a pi of ten digits, which
    // moves it by about 4.4e-10. The tolerance has to stay above that.
    EXPECT_NEAR(t[0].radians, (0.25 + kPi) * 180 / kPi * 3.141592654 / 180, 1e-9);
    EXPECT_DOUBLE_EQ(dim(first)->text[0]->params.base_angle, 0.25 + kPi) << "kept in the model";
    EXPECT_EQ(t[1].direction, 2) << "the option's rule again";
    EXPECT_EQ(catia_write_settings.text_direction_mode, 2);
}

TEST_F(TextWriter, LinesLieOnePitchApartWhateverTheirNumbers)
{
    // h 2 and line spacing 1.5: pitch 3. Three lines: the first run sits
    // two pitches above the origin (angle 0: along +y).
    const int id = add(dimension({text_block(
        {subtext("AB", 0, 0, 1), subtext("C", 0, 0, 1), subtext("D", 0, 0, 3)}, 5, 1, 3)}));
    std::vector<int> flags;
    const int32_t from = catia_output_model.t3_counter;
    wr_dim_txt_catia(0, block.slots(), id, &flags, 1.0);
    const std::vector<Text_Read> t = texts_of(written_from(from));
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].x, 5.0);
    EXPECT_EQ(t[0].y, 7.0);
    EXPECT_EQ(t[1].x, 7.0) << "where the first ended: two characters of width 1";
    EXPECT_EQ(t[1].y, 7.0);
    EXPECT_EQ(t[2].x, 5.0) << "line 3 after line 1: one pitch lower only";
    EXPECT_EQ(t[2].y, 4.0);
}

TEST_F(TextWriter, AnAbsoluteSubtextStartsEveryRunAtItsOrigin)
{
    Subtext_Spec s;
    s.codes = {'x', 157};
    // With an absolute origin the standalone writer does not add the width of "x" before the
    // second run, so both runs share one position. In a symbol the second run does move on, unless
    // no_cum_width_calc is set.
    s.origin_use = DIM2_ORIGIN_ABSOLUTE;
    s.x = 30;
    s.y = 40;
    const int id = add(dimension({text_block({subtext(s)}, 0, 0)}));
    std::vector<int> flags;
    const int32_t from = catia_output_model.t3_counter;
    wr_dim_txt_catia(0, block.slots(), id, &flags, 1.0);
    const std::vector<Text_Read> t = texts_of(written_from(from));
    ASSERT_EQ(t.size(), 2u);
    for (const Text_Read& r : t) {
        EXPECT_EQ(r.x, 30.0);
        EXPECT_EQ(r.y, 40.0);
    }
}

TEST_F(TextWriter, LayersOfTheTexts)
{
    // An option of -1 leaves the dimension's own layer in force, while any other value in the
    // table replaces it. Layer 255 writes nothing by itself, yet 255 with option 12 is written on
    // 12, so the option is applied before the layer is judged. Layer 256 is still written and
    // shows 0 in the entry.
    struct Case {
        int layer, option;
        int texts, entry_layer;
    } cases[] = {
        {7, -1, 1, 7}, {255, -1, 0, 0}, {256, -1, 1, 0}, {255, 12, 1, 12}, {7, 254, 1, 254}};
    for (const Case& c : cases) {
        catia_write_settings.draw_layer = c.option;
        // Going back to layer 0 keeps a layer left by the case before from passing for the one
        // expected now.
        catia_output_model.current_layer = 0;
        const int id = add(dimension({text_block({subtext("A")}, 0, 0)}), c.layer);
        std::vector<int> flags;
        const int32_t from = catia_output_model.t3_counter;
        wr_dim_txt_catia(0, block.slots(), id, &flags, 1.0);
        const std::vector<Written> t = of_type(written_from(from), 98);
        ASSERT_EQ(int(t.size()), c.texts) << c.layer << " " << c.option;
        if (c.texts > 0) {
            EXPECT_EQ(t[0].entry[10], c.entry_layer) << c.layer << " " << c.option;
        }
    }
    // The option is a global setting that TextWriter::TearDown does not itself put back.
    catia_write_settings.draw_layer = -1;
}

TEST_F(TextWriter, ScoresLieBelowThroughOrAboveTheBaseLine)
{
    // h 2, line spacing 1.5: pitch 3, dy / 2 = 0.5 below the run's position.
    const struct {
        int type;
        double y;
    } cases[] = {{0, 9.5}, {1, 11.0}, {2, 12.5}};
    for (const auto& c : cases) {
        GCO_Dim2_Subtext* st = subtext("AB");
        st->score = score(c.type);
        const int id = add(dimension({text_block({st}, 0, 10)}));
        std::vector<int> flags;
        const int32_t from = catia_output_model.t3_counter;
        wr_dim_txt_catia(0, block.slots(), id, &flags, 1.0);
        const std::vector<Written> lines = of_type(written_from(from), 81);
        ASSERT_EQ(lines.size(), 1u) << c.type;
        // The height follows 10 - 0.5 + type x 1.5, where 1.5 is half the pitch: 9.5 for type 0,
        // 11 for type 1 and 12.5 for type 2. The line is 2 long because the run has two characters
        // of width 1.
        const std::vector<double> v = line_values(lines[0].record);
        EXPECT_NEAR(v[2], c.y, 1e-12) << c.type;
        EXPECT_NEAR(v[4] - v[3], 2.0, 1e-12) << "as long as the run";
    }
}

TEST_F(TextWriter, FramesAreFourLinesOrTheirOwnGraphics)
{
    // A frame without graphic indices is drawn by the writer as a box, here in colour 3. The
    // second sub-text names graphics of the dimension instead, for its frame and for its score,
    // and adds no line of its own.
    GCO_Dim2_Subtext* boxed = subtext("AB");
    boxed->frame = frame({}, 3);
    GCO_Dim2_Subtext* drawn = subtext("CD", 0, 0, 2);
    // Index 7 is no graphic of the dimension: left alone.
    drawn->frame = frame({1, 7, -2});
    drawn->score = score(0, 0);
    const int id = add(
        dimension({text_block({boxed, drawn}, 0, 0, 2)},
                  {line_graphic(0, 0, 1, 0), line_graphic(0, 1, 1, 1), line_graphic(0, 2, 1, 2)}));
    // There is one flag for each graphic of the dimension. The score names graphic 0 and the frame
    // names graphic 1, so those two flags are cleared. Neither 7 nor -2 touches the vector, and
    // the third flag stays 1.
    std::vector<int> flags{1, 1, 1};
    const int32_t from = catia_output_model.t3_counter;
    wr_dim_txt_catia(0, block.slots(), id, &flags, 1.0);
    EXPECT_EQ(flags, (std::vector<int>{0, 0, 1}));
    const std::vector<Written> lines = of_type(written_from(from), 81);
    ASSERT_EQ(lines.size(), 4u);
    // The framed pitch: h (1 + 1.5 (ls - 1)) = 3.5; the run at two lines up
    // from the origin, one framed pitch: (0, 3.5); dx 0, dy 1 below it.
    const double want[4][3] = {{0, 1, 2.5}, {-1, 0, -2}, {0, 1, 6}, {-1, 0, 0}};
    // The box reaches from x = 0 to 2, two characters of width 1, and from y = 3.5 - 1 = 2.5 up by
    // one framed pitch to 6. The order is bottom, right, top, left. The vertical lines have the
    // normal (-1, 0), hence the distance -2 for x = 2.
    for (int k = 0; k < 4; ++k) {
        const std::vector<double> v = line_values(lines[size_t(k)].record);
        EXPECT_NEAR(v[0], want[k][0], 1e-12) << k;
        EXPECT_NEAR(v[1], want[k][1], 1e-12) << k;
        EXPECT_NEAR(v[2], want[k][2], 1e-12) << k;
        // Entry byte 13 holds the colour less one, as for the colour of a text.
        EXPECT_EQ(lines[size_t(k)].entry[13], 2) << "the frame's colour 3";
    }
}

TEST_F(TextWriter, EveryTextElementOfAHiddenDimensionIsHidden)
{
    // Two runs make two elements, so hiding just the element whose number ends up in the slot
    // would not be enough.
    const int id = add(dimension({text_block({subtext(Subtext_Spec{{'x', 157}})}, 0, 0)}), 1, 'n');
    std::vector<int> flags;
    const int32_t from = catia_output_model.t3_counter;
    wr_dim_txt_catia(0, block.slots(), id, &flags, 1.0);
    const std::vector<Written> t = of_type(written_from(from), 98);
    ASSERT_EQ(t.size(), 2u);
    // An element is hidden when both bits of 0x44 are clear in byte 12 of its Index entry.
    for (const Written& w : t) EXPECT_EQ(entry_of(w.element)[12] & 0x44, 0) << w.element;
}

// A font amendment that fails stops the writer: the runs after it are not
// written, and the text written so far is still hidden. The reads of one
// run are counted on a text of one run first; the last is the font word's.
TEST_F(TextWriter, AFailedFontAmendmentStopsTheTextsButStillHidesThem)
{
    const int one = add(dimension({text_block({subtext("A")}, 0, 0)}));
    std::vector<int> flags;
    // The call counters start from zero here, so the number taken below holds the reads of this
    // one call and nothing from the set-up.
    reset_catia_file_faults();
    wr_dim_txt_catia(0, block.slots(), one, &flags, 1.0);
    const long reads = catia_file_faults.calls[CATIA_OP_READ];
    ASSERT_GT(reads, 0);
    // Three runs in two texts tell the outcomes apart: skipping just the failed run would leave
    // three elements, and leaving just the first text would leave two. One element means that both
    // loops stopped.
    const int id = add(dimension({text_block({subtext(Subtext_Spec{{'x', 157}})}, 0, 0),
                                  text_block({subtext("B")}, 0, 9)}),
                       1, 'n');
    clear_log();
    const int32_t from = catia_output_model.t3_counter;
    arm_catia_file_fault(CATIA_OP_READ, reads);
    wr_dim_txt_catia(0, block.slots(), id, &flags, 1.0);
    // The fault is cleared before the elements are read back, so that the checks below do not run
    // with it armed.
    reset_catia_file_faults();
    const std::vector<Written> t = of_type(written_from(from), 98);
    ASSERT_EQ(t.size(), 1u) << "neither the second run nor the second text";
    // The amendment comes after the element has been written, so the run whose font word failed is
    // still in the model and has to be hidden like any other.
    EXPECT_EQ(read_text(t[0].record).chars, "x");
    EXPECT_EQ(entry_of(t[0].element)[12] & 0x44, 0) << "hidden all the same";
    EXPECT_NE(captured().find("Error text amend failed\n"), std::string::npos);
}

TEST_F(TextWriter, TheTextTakesItsColour)
{
    Subtext_Spec s;
    s.codes = {'A'};
    s.colour = 6;
    const int id = add(dimension({text_block({subtext(s)}, 0, 0)}));
    std::vector<int> flags;
    const int32_t from = catia_output_model.t3_counter;
    debug_level = 20;
    wr_dim_txt_catia(0, block.slots(), id, &flags, 1.0);
    debug_level = 0;
    const std::vector<Written> t = of_type(written_from(from), 98);
    ASSERT_EQ(t.size(), 1u);
    const Bytes e = entry_of(t[0].element);
    // Bit 0x80 of byte 12 is set together with the colour in byte 13, which is one less than the
    // sub-text's: 6 becomes 5.
    EXPECT_EQ(e[12] & 0x80, 0x80);
    EXPECT_EQ(e[13], 5);
    EXPECT_NE(captured().find("DEBUG Colour = 6\n"), std::string::npos);
}

// ---------------------------------------------------------------- texts in symbols

TEST_F(TextWriter, SubtextsOfOneLineMergeInASymbol)
{
    // A blank is put between two parts unless the first already ends in one. The blank counts
    // towards the limit: 65 + 1 + 66 = 132 still fits in one text, while 66 + 1 + 66 = 133 does
    // not, and the parts stay separate.
    struct Case {
        std::vector<std::string> parts;
        bool dont_concat;
        std::vector<std::string> texts;
    } cases[] = {
        {{"AB", "CD"}, false, {"AB CD"}},
        {{"AB ", "CD"}, false, {"AB CD"}},
        {{"AB", "CD"}, true, {"AB", "CD"}},
        // 66 + 1 + 66 would pass 132: merging stops before the second.
        {{std::string(66, 'A'), std::string(66, 'B')},
         false,
         {std::string(66, 'A'), std::string(66, 'B')}},
        {{std::string(65, 'A'), std::string(66, 'B')},
         false,
         {std::string(65, 'A') + " " + std::string(66, 'B')}},
    };
    for (const Case& c : cases) {
        // The switch is set in each pass, so the case that forbids merging does not affect the
        // cases after it.
        catia_write_run_environment.dont_concat_stxt = c.dont_concat;
        std::vector<GCO_Dim2_Subtext*> subs;
        for (const std::string& p : c.parts) subs.push_back(subtext(p, 0, 0, 1));
        const int id = add(dimension({text_block(subs, 0, 0)}));
        free_symbol_buffer_catia(&buffer);
        std::vector<int> flags;
        double x = 0, y = 0, size = 0;
        ASSERT_EQ(wr_sym_txt_catia(block.slots(), id, &flags, 1.0, &x, &y, &size, &buffer), 0);
        std::vector<std::string> got;
        for (const Text_Read& t : buffer_texts()) got.push_back(t.chars);
        EXPECT_EQ(got, c.texts) << c.parts[0].size() << " " << c.dont_concat;
        for (const Text_Read& t : buffer_texts()) EXPECT_EQ(t.justification, 3);
    }
}

TEST_F(TextWriter, AnAbsoluteSubtextInASymbolMovesOnByTheCumulativeWidth)
{
    // w 2, ics 1.5: the second run ("a", position 97 of "DSIS") starts one
    // character in: 1 x 2 x 1.2 x 1.5 = 3.6 along the angle.
    for (const bool cumulative : {true, false}) {
        catia_write_run_environment.no_cum_width_calc = !cumulative;
        Subtext_Spec s;
        s.codes = {'x', 157};
        s.origin_use = DIM2_ORIGIN_ABSOLUTE;
        s.x = 10;
        s.y = 5;
        s.width = 2.0;
        s.spacing = 1.5;
        // The quarter turn sends the advance along +y: x stays 10 for both runs and the 3.6 shows
        // up in y alone. An advance that ignored the angle would move x.
        const int id = add(dimension({text_block({subtext(s)}, 0, 0, 1, 'l', 'b', kPi / 2)}));
        free_symbol_buffer_catia(&buffer);
        // The first pass logs the adjustment, and the second must find no such message.
        clear_log();
        std::vector<int> flags;
        double x = 0, y = 0, size = 0;
        wr_sym_txt_catia(block.slots(), id, &flags, 1.0, &x, &y, &size, &buffer);
        const std::vector<Text_Read> t = buffer_texts();
        ASSERT_EQ(t.size(), 2u);
        EXPECT_NEAR(t[0].x, 10, 1e-12);
        EXPECT_NEAR(t[1].x, 10, 1e-12);
        EXPECT_NEAR(t[1].y, cumulative ? 5 + 3.6 : 5, 1e-12) << cumulative;
        EXPECT_EQ(captured().find("INFO : cumulative text adjustment applied\n") !=
                      std::string::npos,
                  cumulative);
        // The mean of both positions; the size from the wider run.
        EXPECT_NEAR(x, 10, 1e-12);
        // With the adjustment the mean is (5 + 8.6) / 2 = 6.8, which is 5 + 1.8; without it both
        // runs lie at 5.
        EXPECT_NEAR(y, cumulative ? 5 + 1.8 : 5, 1e-12);
        // The width used is that of one run, 1 x 2 x 1.5 = 3, so the size is (3 + 3) / 4 = 1.5.
        // Adding up the widths of both runs would give 2.25.
        EXPECT_NEAR(size, (3.0 + 3.0) / 4.0, 1e-12) << "W 2 x 1.5, pitch 2 x 1.5";
    }
}

TEST_F(TextWriter, ASymbolTextTakesTheOverrideColourAndTheRecordSizes)
{
    Subtext_Spec s;
    s.codes = {'A'};
    s.colour = 4;
    s.height = 2.0;
    const int plain = add(dimension({text_block({subtext(s)}, 0, 0)}));
    const int coloured = add(dimension({text_block({subtext(s)}, 0, 0)}));
    // The sub-text's own colour is 4 in both dimensions; the attribute with colour 9 on the second
    // one takes precedence over it.
    add_colour_attribute(block.slots(), coloured, 1, 9);
    for (const auto& [id, byte] : {std::pair{plain, 0x83}, std::pair{coloured, 0x88}}) {
        free_symbol_buffer_catia(&buffer);
        std::vector<int> flags;
        double x = 0, y = 0, size = 0;
        wr_sym_txt_catia(block.slots(), id, &flags, 0.5, &x, &y, &size, &buffer);
        ASSERT_GT(buffer.length, 0);
        // Byte 5 of the sub-element holds the colour less one with bit 0x80 set: 4 gives 0x83 and
        // 9 gives 0x88.
        EXPECT_EQ(buffer.data[5], byte);
        // Record height 2 x 0.5 over 3.5.
        EXPECT_NEAR(buffer_texts()[0].height_ratio, 1.0 / 3.5, 1e-6);
        // A text inside a symbol is no element of its own, so the slot gets this fixed mark where
        // a standalone text leaves its element number.
        EXPECT_EQ(block.slots()[id].tg_id, -9999);
    }
}

TEST_F(TextWriter, FramesAndScoresOfSymbolTextsAreLineSubElements)
{
    GCO_Dim2_Subtext* st = subtext("AB");
    st->frame = frame();
    st->score = score(2);
    const int id = add(dimension({text_block({st}, 0, 0)}));
    std::vector<int> flags;
    double x = 0, y = 0, size = 0;
    wr_sym_txt_catia(block.slots(), id, &flags, 1.0, &x, &y, &size, &buffer);
    EXPECT_EQ(buffer_count(98), 1);
    // Four lines for the frame and one for the score.
    EXPECT_EQ(buffer_count(81), 5);
}

TEST_F(TextWriter, AFailedSymbolAppendEndsTheSymbolTexts)
{
    const int id =
        add(dimension({text_block({subtext("AB", 0, 0, 1), subtext("CD", 0, 0, 2)}, 0, 0, 2)}));
    catia_output_model.current_view_number = 4321; // no frame: no line sub-element
    // The frame belongs to the first sub-text, so the failure comes after that text is already in
    // the buffer and before the second line is begun. That is why one text is expected, not none.
    GCO_Dim2_Subtext* st = dim(id)->text[0]->stxt[0];
    st->frame = frame();
    std::vector<int> flags;
    double x = 0, y = 0, size = 0;
    wr_sym_txt_catia(block.slots(), id, &flags, 1.0, &x, &y, &size, &buffer);
    EXPECT_EQ(buffer_count(98), 1) << "the second line is not written";
}

TEST_F(TextWriter, AMergedAbsoluteTextMovesByItsAddedLength)
{
    // Two absolute sub-texts of one line merged into "AB CD": justified 'r'
    // the run moves right by (5 - 2) x w x 0.9, 'c' half that, 'l' not.
    for (const auto& [just, shift] :
         {std::pair{'r', 2.7}, std::pair{'c', 1.35}, std::pair{'l', 0.0}}) {
        std::vector<GCO_Dim2_Subtext*> subs;
        for (const char* t : {"AB", "CD"}) {
            Subtext_Spec s;
            s.codes = codes_of(t);
            s.origin_use = DIM2_ORIGIN_ABSOLUTE;
            s.x = 10;
            s.y = 5;
            subs.push_back(subtext(s));
        }
        const int id = block.add(GCO_DIMENSION2, dimension({text_block(subs, 0, 0, 1, just, 'b')}));
        free_symbol_buffer_catia(&buffer);
        std::vector<int> flags;
        double x = 0, y = 0, size = 0;
        wr_sym_txt_catia(block.slots(), id, &flags, 1.0, &x, &y, &size, &buffer);
        const std::vector<Text_Read> t = buffer_texts();
        ASSERT_EQ(t.size(), 1u) << just;
        EXPECT_EQ(t[0].chars, "AB CD");
        // Three characters are added to "AB", the blank and "CD", so with width 1 the shift is 3 x
        // 0.9 = 2.7 for 'r' and 1.35 for 'c'.
        EXPECT_NEAR(t[0].x, 10 + shift, 1e-12) << just;
    }
}

TEST_F(TextWriter, FramesAndScoresKeepSubtextsApart)
{
    // The three passes put the obstacle on the first sub-text (a frame), on the second (a score)
    // and on the whole text block (a frame). Any one of them is enough to stop the merging, even
    // though dont_concat_stxt is not set.
    for (const int which : {0, 1, 2}) {
        GCO_Dim2_Subtext* a = subtext("AB");
        GCO_Dim2_Subtext* b = subtext("CD");
        if (which == 0) a->frame = frame({0});
        if (which == 1) b->score = score(0, 0);
        Gco_char_block2* block_text = text_block({a, b}, 0, 0);
        if (which == 2) block_text->frame = frame();
        const int id =
            block.add(GCO_DIMENSION2, dimension({block_text}, {line_graphic(0, 0, 1, 0)}));
        free_symbol_buffer_catia(&buffer);
        // The dimension has one graphic, which the frame or the score names by index 0 in the
        // first two passes, so the vector needs one entry.
        std::vector<int> flags{1};
        double x = 0, y = 0, size = 0;
        wr_sym_txt_catia(block.slots(), id, &flags, 1.0, &x, &y, &size, &buffer);
        EXPECT_EQ(buffer_texts().size(), 2u) << which;
    }
}

} // namespace
