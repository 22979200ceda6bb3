// Dimensions, texts and a named symbol written by the drafting driver in
// both flavours, the model closed and read back by the CATIA V4 reader with
// drafting on: the same texts (codes and origins), arrows, dimension lines
// and symbol members.
#include <map>

#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/reader_settings.h"
#include "catia4/write/drafting/drafting_driver.h"
#include "catia4/write/drafting/text_records.h"
#include "gco/attributes/named_attributes.h"
#include "tests/catia4/write/drafting/dimension_fixture.h"
#include "tests/catia4/write/drafting/drafting_test_support.h"

namespace {

using namespace drafting_test;
using namespace dimension_fixture;

constexpr int kArrowDimension = 21; // the reader's dimension2 of one arrow

// The bool parameter is the flavour handed to open, so the same annotations are written and read
// back in both.
class AnnotationRoundTrip : public DraftingReadBackTest,
                            public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override
    {
        // The text state outlives a single test, so it is cleared before the base fixture is taken
        // down.
        reset_text_state_catia();
        DraftingReadBackTest::TearDown();
    }
    // The symbol identifier a read member carries, empty for none.
    std::string symbol_of(GCO_Data* s)
    {
        // The slot number is found by pointer difference, so s must point into read_block's own
        // array. The returned text belongs to the caller: it is copied and then freed, and a null
        // result becomes an empty string.
        char* text = get_text_attribute(read_block.gco_data, int(s - read_block.gco_data), 11001);
        const std::string out = text != nullptr ? text : "";
        std::free(text);
        return out;
    }
};

struct Read_Text {
    std::vector<int32_t> codes;
    double x, y;
};

// Nothing here relies on the order in which the reader returns entities. Texts are found by font
// and length, arrows by their x position and lines and points by their coordinates.
TEST_P(AnnotationRoundTrip, TextsArrowsLinesAndSymbolMembersComeBack)
{
    catia_write_settings.drafting_mode = 1;
    catia_write_settings.draw_nfigs = true;
    open(GetParam());
    Block block;
    const int v = block.add(GCO_VIEW, make_view("FRONT", 11));
    // The drawing refers to the view by its he_id, so the view has to be in the block first.
    block.add(GCO_DRAWING, make_drawing("SHEET", 1, {block.slots()[v].he_id}));
    // A dimension: a 4-character text, its line and a filled arrow.
    block.add(GCO_DIMENSION2,
              dimension({text_block({subtext("ABCD")}, 10, 20, 1, 'c', 'm')},
                        {line_graphic(0, 0, 30, 0)}, {term_symbol(1, 3, 0, 0, 3, 0, {})}));
    // A 5-character text and a Kanji text of Shift-JIS bytes.
    block.add(GCO_DIMENSION2,
              dimension({text_block({subtext("ABCDE")}, 40, 20, 1, 'c', 'm')}, {}, {}, DIM2_TEXT));
    Subtext_Spec kanji;
    kanji.codes = {0x82, 0xA0, 0x82, 0xA2};
    kanji.font = "KANJ";
    block.add(GCO_DIMENSION2,
              dimension({text_block({subtext(kanji)}, 50, 60, 1, 'c', 'm')}, {}, {}, DIM2_TEXT));
    // One arrow of each kind 1 to 12, and the symbol the reader gives each
    // arrow element kind back as.
    const struct {
        // The first pair is written and the second expected back, as several kinds do not keep
        // their own numbers: 5/0 and 5/3 both return as 1/1, 3/0 as 4/3 and 2/0 as 7/0. The length
        // is the one expected after reading.
        int type, sub_type, read_type, read_sub_type;
        double length;
    } kinds[12] = {{1, 2, 1, 2, 5},    {1, 3, 1, 3, 5}, {5, 0, 1, 1, 5}, {5, 3, 1, 1, 5},
                   {1, 1, 1, 1, 5},    {1, 4, 1, 4, 5}, {4, 2, 4, 2, 5}, {4, 0, 4, 4, 5},
                   {3, 0, 4, 3, 1.25}, {4, 5, 4, 5, 5}, {6, 0, 6, 0, 5}, {2, 0, 7, 0, 5}};
    // The arrows stand at x = 10, 20 and so on up to 120, all at y = 100, so that each can be
    // recognised by its x alone after reading.
    std::vector<GCO_Dim2_Term_Symbol*> arrows;
    for (int i = 0; i < 12; ++i)
        arrows.push_back(term_symbol(kinds[i].type, kinds[i].sub_type, 10.0 * (i + 1), 100, 3, 90));
    block.add(GCO_DIMENSION2, dimension({}, {}, arrows));
    // A named symbol of a point and a line.
    GCO_Point* point = point_record(7, 8);
    GCO_String* line = string_record({1, 1, 5, 3});
    // Both members get the same attribute, which is what ties them into one symbol.
    for (void* member : {static_cast<void*>(point), static_cast<void*>(line)}) {
        const int id = block.add(member == point ? GCO_POINT : GCO_STRING, member);
        add_named_text_attribute(block.slots(), id, 11001, "DSYM", "PAIR");
    }

    Catia_Draft_List drafts;
    uint32_t written = 0;
    // The drafts list is shared by both calls, so the drafts go first and their contents second.
    // The model has to be closed before it can be read back.
    ASSERT_EQ(put_drafts_catia(1, &block.block, &written, &drafts), 0);
    ASSERT_EQ(put_draft_contents_catia(1, &block.block, &written, &drafts), 0);
    ASSERT_EQ(close_model(), 0);
    ASSERT_EQ(read_back(), 0) << captured();

    std::map<std::string, Read_Text> texts;
    std::vector<const GCO_Dim2_Term_Symbol*> read_arrows;
    // One written dimension comes back in pieces: its text and each of its arrows as dimensions of
    // their own, its line as a string.
    for (GCO_Data* s : read_of_type(GCO_DIMENSION2)) {
        const auto* d = static_cast<const GCO_Dimension2*>(s->entity);
        if (d->dim_type == DIM2_TEXT) {
            ASSERT_EQ(d->ntext, 1);
            ASSERT_EQ(d->text[0]->nstxt, 1);
            const GCO_Dim2_Subtext* st = d->text[0]->stxt[0];
            Read_Text t{{st->string->gco_chars, st->string->gco_chars + st->string->nchars},
                        st->origin.x,
                        st->origin.y};
            // The key is the font and the number of codes, such as DSUS4, DSUS5 and KANJ4. This is
            // why the two texts in the same font differ in length; equal keys would overwrite each
            // other and fail the count below.
            texts[st->params.font_name + std::to_string(t.codes.size())] = t;
        } else if (d->dim_type == kArrowDimension) {
            ASSERT_EQ(d->nsymbols, 1);
            read_arrows.push_back(d->term_symbols[0]);
        }
    }
    const struct {
        const char* key;
        std::vector<int32_t> codes;
        double x, y;
    } want_texts[] = {{"DSUS4", codes_of("ABCD"), 10, 20},
                      {"DSUS5", codes_of("ABCDE"), 40, 20},
                      {"KANJ4", {0x82, 0xA0, 0x82, 0xA2}, 50, 60}};
    ASSERT_EQ(texts.size(), 3u);
    for (const auto& w : want_texts) {
        // Asserting the key first matters because the lookup with [] would otherwise insert an
        // empty entry and hide that the text is missing.
        ASSERT_EQ(texts.count(w.key), 1u) << w.key;
        const Read_Text& t = texts[w.key];
        EXPECT_EQ(t.codes, w.codes) << w.key;
        EXPECT_NEAR(t.x, w.x, 1e-4) << w.key;
        EXPECT_NEAR(t.y, w.y, 1e-4) << w.key;
    }

    // Twelve arrows of the kinds table and one from the first dimension.
    ASSERT_EQ(read_arrows.size(), 13u);
    // Rounding gives whole keys from coordinates that may be slightly off. Two arrows at one x
    // would collapse into one entry, and another x would then be missing.
    std::map<long, const GCO_Dim2_Term_Symbol*> by_x;
    for (const GCO_Dim2_Term_Symbol* t : read_arrows) by_x[std::lround(t->position.x)] = t;
    ASSERT_EQ(by_x.count(0), 1u) << "the first dimension's arrow";
    EXPECT_EQ(by_x[0]->type, 1);
    EXPECT_EQ(by_x[0]->sub_type, 3);
    for (int i = 0; i < 12; ++i) {
        const long x = 10 * (i + 1);
        ASSERT_EQ(by_x.count(x), 1u) << i;
        const GCO_Dim2_Term_Symbol& t = *by_x[x];
        EXPECT_EQ(t.type, kinds[i].read_type) << "kind " << i + 1;
        EXPECT_EQ(t.sub_type, kinds[i].read_sub_type) << "kind " << i + 1;
        EXPECT_NEAR(t.position.y, 100, 1e-9);
        EXPECT_NEAR(t.length, kinds[i].length, 1e-9) << "kind " << i + 1;
        // Whole turns are taken off first, so 450 degrees would pass as 90.
        EXPECT_NEAR(std::fmod(t.angle, 360.0), 90.0, 1e-9) << "kind " << i + 1;
    }

    // The dimension line and the symbol's line are strings; the symbol's
    // members carry its identifier.
    bool dimension_line = false, symbol_line = false, symbol_point = false;
    // Each flag starts false and is set only from a string or point at the expected place, so the
    // checks at the end fail both for lost geometry and for a wrong identifier.
    for (GCO_Data* s : read_of_type(GCO_STRING)) {
        const auto* st = static_cast<const GCO_String*>(s->entity);
        const double* p = st->sections[0].points;
        const std::string dsym = symbol_of(s);
        // The dimension's own line belongs to no symbol and must carry no identifier.
        if (p[0] == 0 && p[1] == 0 && std::fabs(p[3] - 30) < 1e-9 && std::fabs(p[4]) < 1e-9)
            dimension_line = dsym.empty();
        if (std::fabs(p[0] - 1) < 1e-9 && std::fabs(p[1] - 1) < 1e-9 &&
            std::fabs(p[3] - 5) < 1e-9 && std::fabs(p[4] - 3) < 1e-9)
            symbol_line = dsym == "SYM1";
    }
    for (GCO_Data* s : read_of_type(GCO_POINT)) {
        const auto* p = static_cast<const GCO_Point*>(s->entity);
        const std::string dsym = symbol_of(s);
        if (std::fabs(p->x - 7) < 1e-9 && std::fabs(p->y - 8) < 1e-9) symbol_point = dsym == "SYM1";
    }
    EXPECT_TRUE(dimension_line);
    EXPECT_TRUE(symbol_line);
    EXPECT_TRUE(symbol_point);
}

// Runs the test once with false and once with true.
INSTANTIATE_TEST_SUITE_P(Flavours, AnnotationRoundTrip, ::testing::Bool());

} // namespace
