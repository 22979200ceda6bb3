// An assorted parts dimension's text rows: the frame, score, upper/lower and size codes around
// the sub-texts, the row heights (frame factor, line gap, the sixth after a framed row, upper and
// lower texts) seen through the row origins, the row origins themselves, absolute sub-texts as
// rows of their own, the row limit with one origin a row, the narrow points of the row width;
// the graphics frame count and the limit text code.
#include "nx/write/frames/text_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/stroke_settings.h"
#include "gco/store/gco_block.h"
#include "nx/write/drafting/drf_indices.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace dimension_text_rows_test {

using writer_test::has;
using writer_test::occurrences;

constexpr double TOL = 1e-9;
// The NX font the writer gives these tests' sub-texts (font 0, no name): the aid text's
// preferred font, so that no font code is written.
constexpr int MAPPED_FONT = 2;
constexpr int NORMAL_DENSITY = 1;

// What make_dim2_text_rows gave: the rows (nullopt for a null row) and their origins.
struct Made {
    int result = 0;
    std::vector<std::optional<std::string>> rows;
    std::vector<double> origins; // x, y a row
};

struct Sub {
    const char* chars;
    int nline = 0;
    int origin_in_use = DIM2_ORIGIN_RELATIVE;
    int frame = -99; // none
    double x = 0, y = 0;
};

GCO_Text_Frame* frame_of(int type)
{
    auto* f = quillon_test::zeroed_array<GCO_Text_Frame>();
    f->type = type;
    return f;
}

GCO_Text_Score* score_of(int type)
{
    auto* s = quillon_test::zeroed_array<GCO_Text_Score>();
    s->type = type;
    return s;
}

class Dimension_Text_Rows_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        set_aid_preferences(0.0);
        dimension_ = create_dimension2(0);
        text_ = quillon_test::add_block(dimension_, 0, 0, 0);
        text_->params.justification = 'l';
        text_->params.vjustification = 'b';
        saved_stroke_ = pmi_stroke_settings;
    }
    void TearDown() override
    {
        pmi_stroke_settings = saved_stroke_;
        free_dimension2(&dimension_);
        Writer_Test::TearDown();
    }

    // The aid text's preferred size (0: no size code is ever written) and font.
    static void set_aid_preferences(double size)
    {
        int mpi[NX_DRF_INTEGER_PREFERENCES];
        double mpr[NX_DRF_REAL_PREFERENCES];
        char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, radius, diameter), 0);
        mpi[DRF_AID_TEXT.integer_base + DRF_KIND_FONT] = MAPPED_FONT;
        mpr[DRF_AID_TEXT.real_base + DRF_KIND_SIZE] = size;
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, radius, diameter), 0);
    }

    // A sub-text of height 2.5, width 2, line spacing 1 (no line gap), gap factor 0.5.
    GCO_Dim2_Subtext* sub(const Sub& s, Gco_char_block2* into = nullptr)
    {
        std::vector<int32_t> codes;
        for (const char* c = s.chars; *c != '\0'; ++c) codes.push_back(*c);
        GCO_Dim2_Subtext* st = quillon_test::add_subtext(into != nullptr ? into : text_, {});
        std::free(st->string->gco_chars);
        st->string->nchars = static_cast<int32_t>(codes.size());
        st->string->gco_chars = quillon_test::zeroed_array<int32_t>(codes.size() + 1);
        std::copy(codes.begin(), codes.end(), st->string->gco_chars);
        st->nline = s.nline;
        st->origin_in_use = s.origin_in_use;
        st->origin = {s.x, s.y};
        st->params.height = 2.5;
        st->params.width = 2.0;
        st->params.line_spacing = 1.0;
        st->params.inter_char_spacing = 0.5;
        st->params.text_density = NORMAL_DENSITY;
        if (s.frame != -99) st->frame = frame_of(s.frame);
        return st;
    }

    Made make(double ox = 0, double oy = 0, const Gco_char_block2* text = nullptr)
    {
        double* origins = nullptr;
        int count = 0;
        char** rows = nullptr;
        Made m;
        m.result =
            make_dim2_text_rows(text != nullptr ? text : text_, ox, oy, &origins, &count, &rows);
        for (int k = 0; k < count; ++k) {
            m.rows.push_back(rows[k] != nullptr ? std::optional<std::string>(rows[k])
                                                : std::nullopt);
            m.origins.push_back(origins[2 * k]);
            m.origins.push_back(origins[2 * k + 1]);
            std::free(rows[k]);
        }
        std::free(rows);
        std::free(origins);
        return m;
    }

    GCO_Dimension2* dimension_ = nullptr;
    Gco_char_block2* text_ = nullptr;
    Pmi_Stroke_Settings saved_stroke_;
};

std::vector<std::optional<std::string>> rows_of(std::initializer_list<const char*> rows)
{
    std::vector<std::optional<std::string>> v;
    for (const char* r : rows)
        v.push_back(r != nullptr ? std::optional<std::string>(r) : std::nullopt);
    return v;
}

void expect_origins(const Made& m, const std::vector<double>& expected, const char* what = "")
{
    ASSERT_EQ(m.origins.size(), expected.size()) << what;
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(m.origins[k], expected[k], TOL) << what << " value " << k;
}

// A top-justified text of one row puts the row's origin one row height (half of it for a
// composite frame's row) below the anchor: the first framed row of height 2.5 with a line gap
// of 1 (line spacing 1.4) is 2 x 2.5 + 1 high in a single frame and 4 x 2.5 + 1 in a composite
// one; a frame factor of 1.5 makes the factors 1.5 and 3.
TEST_F(Dimension_Text_Rows_Test, FirstFramedRowHeightFollowsTheFrameFactor)
{
    struct Case {
        const char* what;
        bool on_text;
        int frame;
        double factor; // 0: unset
        const char* row;
        double drop;
    } cases[] = {
        {"no frame", false, -99, 0, "AB", 3.5},
        {"text frame, single", true, TEXT_FRAME_RECTANGULAR, 0, "<&70><+>AB<+><&90>", 6.0},
        {"text frame, square", true, TEXT_FRAME_SQUARE, 0, "<&70><+>AB<+><&90>", 6.0},
        {"sub-text frame, single", false, TEXT_FRAME_RECTANGULAR, 0, "<&70><+>AB<+><&90>", 6.0},
        {"sub-text frame, composite", false, TEXT_FRAME_COMPOSITE, 0, "<&60><+>AB<+><&90>", 5.5},
        {"text frame, composite", true, TEXT_FRAME_COMPOSITE, 0, "<&60><+>AB<+><&90>", 5.5},
        {"single, factor 1.5", false, TEXT_FRAME_RECTANGULAR, 1.5, "<&70><+>AB<+><&90>", 4.75},
        {"composite, factor 1.5", false, TEXT_FRAME_COMPOSITE, 1.5, "<&60><+>AB<+><&90>", 4.25},
        {"a circle frames nothing", false, TEXT_FRAME_CIRCLE, 0, "AB", 3.5},
    };
    for (const Case& c : cases) {
        free_dimension2(&dimension_);
        dimension_ = create_dimension2(0);
        text_ = quillon_test::add_block(dimension_, 10, 20, 0);
        text_->params.vjustification = 't';
        GCO_Dim2_Subtext* s = sub({"AB", 0, DIM2_ORIGIN_RELATIVE, c.on_text ? -99 : c.frame});
        s->params.line_spacing = 1.4;
        if (c.on_text) text_->frame = frame_of(c.frame);
        pmi_stroke_settings.frame_height_factor_set = c.factor != 0;
        pmi_stroke_settings.frame_height_factor = c.factor;
        nx_write_environment.debug = true;
        const std::string out = messages([&] {
            const Made m = make();
            EXPECT_EQ(m.result, 0) << c.what;
            EXPECT_EQ(m.rows, rows_of({c.row})) << c.what;
            expect_origins(m, {10, 20 - c.drop}, c.what);
        });
        EXPECT_EQ(has(out, "INFO : Frame fac (set by env) = 1.500000\n"), c.factor != 0) << c.what;
        const char* start = c.frame == TEXT_FRAME_COMPOSITE
                                ? "<DIM_INFO> - Frame (composite) start\n"
                                : "<DIM_INFO> - Frame start\n";
        EXPECT_EQ(has(out, start), c.on_text) << c.what << out;
    }
}

// Row i sits (H - s) above the base point along the text's up direction, s the heights of rows
// 0 to i, less half of row i's for a composite frame's row and all of it for a frame's new
// line; the base point comes from the justification and angle.
TEST_F(Dimension_Text_Rows_Test, RowOriginsStackDownFromTheTopOfTheBlock)
{
    const double q = std::numbers::pi / 2;
    struct Case {
        const char* what;
        char h, v;
        double angle;
        std::vector<const char*> rows;
        std::vector<double> heights, expected;
    } cases[] = {
        {"centre, middle: W/2 left, H/2 below", 'c', 'm', 0, {"AB"}, {6}, {10 - 4, 20 - 3}},
        {"left, bottom: the anchor", 'l', 'b', 0, {"AB"}, {6}, {10, 20}},
        {"unknown letters count as left, bottom", 'x', 'q', 0, {"AB"}, {6}, {10, 20}},
        {"right, top", 'r', 't', 0, {"AB"}, {6}, {10 - 8, 20 - 6}},
        {"three plain rows", 'l', 'b', 0, {"A", "B", "C"}, {1, 2, 3}, {10, 25, 10, 23, 10, 20}},
        {"composite row: half, frame new line: none",
         'l',
         'b',
         0,
         {"<&60><+>A", "<&80>B", "C"},
         {2, 2, 2},
         {10, 25, 10, 24, 10, 20}},
        {"at 90 degrees rows step along -x", 'l', 'b', q, {"A", "B"}, {2, 4}, {10 - 4, 20, 10, 20}},
        {"right, top at 90 degrees", 'r', 't', q, {"AB"}, {6}, {10 + 6, 20 - 8}},
    };
    for (const Case& c : cases) {
        text_->params.justification = c.h;
        text_->params.vjustification = c.v;
        text_->params.base_angle = c.angle;
        double total = 0;
        for (double h : c.heights) total += h;
        std::vector<double> got(2 * c.rows.size(), -999);
        get_text_row_origins(text_, const_cast<char* const*>(c.rows.data()),
                             static_cast<int>(c.rows.size()), 11, 22, 8, c.heights.data(), total, 1,
                             2, got.data());
        for (size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], c.expected[k], TOL) << c.what << " value " << k;
    }
    double untouched[2] = {-1, -1};
    get_text_row_origins(text_, nullptr, 0, 0, 0, 1, nullptr, 1, 0, 0, untouched);
    EXPECT_EQ(untouched[0], -1) << "no row, no origin";
}

// Relative sub-texts on new lines are rows of their own, each with an origin; inside an open
// frame a new line stays in the row ("<&80><+>" single, "<&80>" composite) and the row keeps one
// origin; a framed row followed by an unframed line closes the frame, and the next row grows by
// a sixth of its text height.
TEST_F(Dimension_Text_Rows_Test, LinesFramesAndRowsPair)
{
    struct Case {
        const char* what;
        int frame0, frame1, frame2;
        std::vector<std::optional<std::string>> rows;
        std::vector<double> origins;
    } cases[] = {
        {"three plain lines", -99, -99, -99, rows_of({"A", "B", "C"}), {9, 23, 9, 20.5, 9, 18}},
        {"a single frame's new frame rows",
         TEXT_FRAME_RECTANGULAR,
         TEXT_FRAME_RECTANGULAR,
         TEXT_FRAME_RECTANGULAR,
         rows_of({"<&70><+>A<+><&80><+>B<+><&80><+>C<+><&90>"}),
         {9, 18 + 5}},
        {"a composite frame's new lines: half the row height",
         TEXT_FRAME_COMPOSITE,
         TEXT_FRAME_COMPOSITE,
         TEXT_FRAME_COMPOSITE,
         rows_of({"<&60><+>A<+><&80>B<+><&80>C<+><&90>"}),
         {9, 18 + 5}},
        {"framed then plain: the frame closes, a sixth more",
         TEXT_FRAME_RECTANGULAR,
         -99,
         -99,
         rows_of({"<&70><+>A<+><&90>", "B", "C"}),
         {9, 18 + 2.5 * 7 / 6 + 2.5, 9, 18 + 2.5, 9, 18}},
    };
    for (const Case& c : cases) {
        free_dimension2(&dimension_);
        dimension_ = create_dimension2(0);
        text_ = quillon_test::add_block(dimension_, 10, 20, 0);
        sub({"A", 0, DIM2_ORIGIN_RELATIVE, c.frame0});
        sub({"B", 1, DIM2_ORIGIN_RELATIVE, c.frame1});
        sub({"C", 2, DIM2_ORIGIN_RELATIVE, c.frame2});
        const Made m = make(1, 2);
        EXPECT_EQ(m.result, 0) << c.what;
        EXPECT_EQ(m.rows, c.rows) << c.what;
        expect_origins(m, c.origins, c.what);
    }
}

// A framed cell followed on its line by a cell without a frame of those shapes closes the frame
// first.
TEST_F(Dimension_Text_Rows_Test, AnUnframedCellClosesTheOpenFrame)
{
    struct Case {
        const char* what;
        int second;
        const char* row;
    } cases[] = {
        {"no frame", -99, "<&70><+>A<+><&90>B"},
        {"a circle", TEXT_FRAME_CIRCLE, "<&70><+>A<+><&90>B"},
        {"framed too: one more cell", TEXT_FRAME_SQUARE, "<&70><+>A<+>B<+><&90>"},
    };
    for (const Case& c : cases) {
        free_dimension2(&dimension_);
        dimension_ = create_dimension2(0);
        text_ = quillon_test::add_block(dimension_, 0, 0, 0);
        sub({"A", 0, DIM2_ORIGIN_RELATIVE, TEXT_FRAME_RECTANGULAR});
        sub({"B", 0, DIM2_ORIGIN_RELATIVE, c.second});
        EXPECT_EQ(make().rows, rows_of({c.row})) << c.what;
    }
}

// Scores wrap the text or the sub-text in "<U>" (type 0) or "<A>" (type 2); any other type is
// warned and written nowhere.
TEST_F(Dimension_Text_Rows_Test, ScoresWrapTheirText)
{
    struct Case {
        const char* what;
        int text_score, sub_score; // -1 none
        const char* row;
        bool warned;
    } cases[] = {
        {"text under", TEXT_SCORE_UNDER, -1, "<U>AB<U>", false},
        {"sub-text over", -1, TEXT_SCORE_OVER, "<A>AB<A>", false},
        {"both", TEXT_SCORE_OVER, TEXT_SCORE_UNDER, "<A><U>AB<U><A>", false},
        {"text score of another type", 5, -1, "AB", true},
        {"sub-text score of another type", -1, 1, "AB", true},
    };
    for (const Case& c : cases) {
        free_dimension2(&dimension_);
        dimension_ = create_dimension2(0);
        text_ = quillon_test::add_block(dimension_, 0, 0, 0);
        GCO_Dim2_Subtext* s = sub({"AB"});
        if (c.text_score >= 0) text_->score = score_of(c.text_score);
        if (c.sub_score >= 0) s->score = score_of(c.sub_score);
        const std::string out =
            messages([&] { EXPECT_EQ(make().rows, rows_of({c.row})) << c.what; });
        EXPECT_EQ(occurrences(out, "Warning - Score type not available \n"), c.warned ? 1 : 0)
            << c.what << out;
    }
}

// Upper and lower sub-texts stack on the row: "<T" before the upper, "!" before and ">" after
// the lower, without size codes; the row grows by the upper text's height, and the next line by
// its own height once more.
TEST_F(Dimension_Text_Rows_Test, UpperAndLowerTextsStackOnTheirRow)
{
    set_aid_preferences(2.5);
    sub({"10"});
    sub({"+1", 0, DIM2_ORIGIN_UPPER})->params.height = 1.25;
    sub({"-1", 0, DIM2_ORIGIN_LOWER})->params.height = 1.25;
    sub({"X", 1})->params.height = 5; // a size code: twice the preferred size
    const Made m = make();
    EXPECT_EQ(m.rows, rows_of({"10<T+1!-1>", "<C2.000>X"}));
    // Row 0: 2.5 + 1.25 for the upper text; row 1: 5 + 5 after the upper/lower row.
    expect_origins(m, {0, 10, 0, 0});
}

// A row that an upper text begins is twice that text's height: top justified, one row, its
// origin that far below the anchor.
TEST_F(Dimension_Text_Rows_Test, ARowBegunByAnUpperTextIsTwiceItsHeight)
{
    text_->params.vjustification = 't';
    sub({"+1", 0, DIM2_ORIGIN_UPPER});
    const Made m = make();
    EXPECT_EQ(m.rows, rows_of({"<T+1"}));
    expect_origins(m, {0, -5});
}

// Absolute sub-texts are rows of their own at their own origins (an empty one a null row);
// a text frame open at the first one closes on it.
TEST_F(Dimension_Text_Rows_Test, AbsoluteSubtextsAreRowsOfTheirOwn)
{
    text_->params.justification = 'c';
    sub({"A", 0, DIM2_ORIGIN_ABSOLUTE, -99, 10, 20});
    sub({"", 0, DIM2_ORIGIN_ABSOLUTE, -99, 30, 40});
    sub({"C", 0, DIM2_ORIGIN_ABSOLUTE, TEXT_FRAME_RECTANGULAR, 50, 60});
    text_->frame = frame_of(TEXT_FRAME_RECTANGULAR);
    const Made m = make(1, 2);
    EXPECT_EQ(m.result, 0);
    // One character is one width (2) wide: the centre is half of it right of the origin.
    EXPECT_EQ(m.rows, rows_of({"<&70><+>A<+><&90>", nullptr, "<&70><+>C<+><&90>"}));
    expect_origins(m, {10 - 1 - 1, 20 - 2, 30 - 1 - 1, 40 - 2, 50 - 1 - 1, 60 - 2});
}

// After an absolute sub-text the block starts again at row 0: a later relative sub-text on the
// same line takes row 0, the next line row 1, which holds nothing of the rows before.
TEST_F(Dimension_Text_Rows_Test, AnAbsoluteSubtextStartsTheBlockAgain)
{
    sub({"A"});
    sub({"B", 1});
    sub({"C", 1, DIM2_ORIGIN_ABSOLUTE, -99, 30, 40});
    sub({"D", 1});
    sub({"E", 2});
    const Made m = make();
    EXPECT_EQ(m.rows, rows_of({"C", "D", "E"}));
    // The absolute row at its origin; the new block's two rows of 2.5 stack from the text's.
    expect_origins(m, {30, 40, 0, 2.5, 0, 0});
}

// Rows are appended to what the caller's arrays hold already; a Kanji sub-text ends the text.
TEST_F(Dimension_Text_Rows_Test, RowsAreAppendedToTheCallersArrays)
{
    sub({"A"});
    sub({"B", 1});
    std::strcpy(sub({"K", 2})->params.font_name, "KANJI1");
    sub({"D", 3});
    double* origins = nullptr;
    int count = 0;
    char** rows = nullptr;
    ASSERT_EQ(make_dim2_text_rows(text_, 0, 0, &origins, &count, &rows), 0);
    ASSERT_EQ(make_dim2_text_rows(text_, 100, 0, &origins, &count, &rows), 0);
    ASSERT_EQ(count, 4);
    const char* expected[] = {"A", "B", "A", "B"};
    const double xy[] = {0, 2.5, 0, 0, -100, 2.5, -100, 0};
    for (int k = 0; k < count; ++k) {
        EXPECT_STREQ(rows[k], expected[k]) << k;
        EXPECT_NEAR(origins[2 * k], xy[2 * k], TOL) << k;
        EXPECT_NEAR(origins[2 * k + 1], xy[2 * k + 1], TOL) << k;
        std::free(rows[k]);
    }
    std::free(rows);
    std::free(origins);
}

// A text of more lines than the row limit keeps the first TEXT_ROW_LIMIT rows, each with its own
// origin; the rest is refused (warned) and never written past the row table.
TEST_F(Dimension_Text_Rows_Test, RowsStopAtTheRowLimitEachWithItsOrigin)
{
    const int lines = TEXT_ROW_LIMIT + 50;
    for (int k = 0; k < lines; ++k) sub({"A", k});
    text_->frame = frame_of(TEXT_FRAME_RECTANGULAR);
    Made m;
    const std::string out = messages([&] { m = make(); });
    EXPECT_EQ(m.result, 0);
    ASSERT_EQ(m.rows.size(), static_cast<size_t>(TEXT_ROW_LIMIT));
    ASSERT_EQ(m.origins.size(), static_cast<size_t>(2 * TEXT_ROW_LIMIT));
    EXPECT_EQ(m.rows[0], "<&70><+>A");
    EXPECT_EQ(m.rows[1], "A");
    EXPECT_EQ(m.rows[TEXT_ROW_LIMIT - 1], "A<+><&90>") << "the frame closes on the last row kept";
    EXPECT_TRUE(has(out, "Warning : ZID Dimension Text has too many Rows\n")) << out;
    // Row 0 is framed (2 x 2.5), row 1 a sixth more (2.5 x 7/6 x 2), the others 2 x 2.5: every
    // row of a text framed as a whole is framed.
    const double first = 5, second = 2.5 * 7 / 6 * 2, other = 2.5 * 7 / 6 * 2;
    const double total = first + second + other * (TEXT_ROW_LIMIT - 2);
    EXPECT_NEAR(m.origins[1], total - first, 1e-6);
    EXPECT_NEAR(m.origins[3], total - first - second, 1e-6);
    EXPECT_NEAR(m.origins[2 * TEXT_ROW_LIMIT - 1], 0, 1e-6);
}

// The row width: one width a visible character and a gap (gap factor x width) between them;
// control codes take none (the diameter's code does); a '.' or ',' takes none in a CATIA V4
// model or in font "DSUS", and that count runs over the whole text.
TEST_F(Dimension_Text_Rows_Test, RowWidthCountsVisibleCharactersAndNarrowPoints)
{
    struct Case {
        const char* what;
        std::vector<int32_t> codes, second;
        int source;
        const char* font;
        double width;
    } cases[] = {
        {"three characters", {'1', '.', '5'}, {}, 0, "", 2 * 1 + 2},
        {"V4 model: the point takes none", {'1', '.', '5'}, {}, GCO_BLOCK_CATIA4, "", 4 - 2},
        {"DSUS font", {'1', ',', '5'}, {}, 0, "DSUS", 4 - 2},
        {"a degree sign's code takes none", {'9', ZID_CHAR_DEGREE}, {}, 0, "", 2},
        {"the diameter's code takes three", {ZID_CHAR_DIAMETER, '9'}, {}, 0, "", 3 * 1 + 2},
        {"the point counted again for the next sub-text",
         {'1', '.', '5'},
         {'7'},
         GCO_BLOCK_CATIA4,
         "",
         (4 - 2) + (2 - 2)},
    };
    for (const Case& c : cases) {
        free_dimension2(&dimension_);
        dimension_ = create_dimension2(0);
        text_ = quillon_test::add_block(dimension_, 20, 0, 0);
        text_->params.justification = 'r';
        nx_write_run.gco_source_system = c.source;
        GCO_Dim2_Subtext* s = sub({""});
        std::free(s->string->gco_chars);
        s->string->nchars = static_cast<int32_t>(c.codes.size());
        s->string->gco_chars = quillon_test::int_array({0, 0, 0});
        std::copy(c.codes.begin(), c.codes.end(), s->string->gco_chars);
        std::strcpy(s->params.font_name, c.font);
        if (!c.second.empty()) sub({"7"});
        const Made m = make();
        ASSERT_EQ(m.origins.size(), 2u) << c.what;
        EXPECT_NEAR(m.origins[0], 20 - c.width, TOL) << c.what;
    }
}

// A text that cannot be read is refused whole, nothing appended.
TEST_F(Dimension_Text_Rows_Test, DamagedTextsAreRefused)
{
    sub({"A"});
    double* origins = nullptr;
    int count = 0;
    char** rows = nullptr;
    EXPECT_EQ(make_dim2_text_rows(nullptr, 0, 0, &origins, &count, &rows), -1);
    EXPECT_EQ(make_dim2_text_rows(text_, 0, 0, nullptr, &count, &rows), -1);
    GCO_Dim2_Subtext* kept = text_->stxt[0];
    text_->stxt[0] = nullptr;
    EXPECT_EQ(make_dim2_text_rows(text_, 0, 0, &origins, &count, &rows), -1);
    text_->stxt[0] = kept;
    text_->nstxt = -1;
    EXPECT_EQ(make_dim2_text_rows(text_, 0, 0, &origins, &count, &rows), -1);
    text_->nstxt = 1;
    EXPECT_EQ(count, 0);
    EXPECT_EQ(rows, nullptr);
    EXPECT_EQ(origins, nullptr);
    // A text without sub-texts and without frame has no rows.
    text_->nstxt = 0;
    EXPECT_EQ(make().rows.size(), 0u);
    text_->nstxt = 1;
}

TEST(Dimension_Text_Rows, GraphicsFramesAreCounted)
{
    GCO_Dimension2* d = create_dimension2(0);
    EXPECT_EQ(count_graphics_frames(d), 0);
    Gco_char_block2* a = quillon_test::add_block(d, 0, 0, 0);
    Gco_char_block2* b = quillon_test::add_block(d, 0, 0, 0);
    a->frame = frame_of(TEXT_FRAME_USE_GRAPHICS);
    quillon_test::add_subtext(a, {'1'})->frame = frame_of(TEXT_FRAME_USE_GRAPHICS);
    quillon_test::add_subtext(a, {'2'})->frame = frame_of(TEXT_FRAME_RECTANGULAR);
    quillon_test::add_subtext(b, {'3'})->frame = frame_of(TEXT_FRAME_USE_GRAPHICS);
    quillon_test::add_subtext(b, {'4'});
    b->frame = frame_of(TEXT_FRAME_COMPOSITE);
    EXPECT_EQ(count_graphics_frames(d), 3);
    EXPECT_EQ(count_graphics_frames(nullptr), 0);
    free_dimension2(&d);
}

TEST(Dimension_Text_Rows, LimitTextCodes)
{
    struct Case {
        int type;
        const char* code;
    } cases[] = {
        {DIM2_TEXT_UPPER_LIMIT, "<C1.500><H>"},
        {DIM2_TEXT_LOWER_LIMIT, "<C1.500><L>"},
        {TEXT_KIND_SUFFIX, ""},
        {TEXT_KIND_VALUE, ""},
    };
    for (const Case& c : cases) {
        char code[LIMIT_TEXT_CODE_SIZE] = "junk";
        get_limit_text_code(nullptr, c.type, code);
        EXPECT_STREQ(code, c.code) << c.type;
    }
}

} // namespace dimension_text_rows_test
