// An associative dimension's appended texts: which texts count, the text position code NX
// places them by, the texts it cannot place, the appended-text preferences set once from the
// first of them, the rows (one a text, like texts sharing one, new lines by the text's axis, the
// row limit) and the origin of the dimension text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/frames/text_rows.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/font_table.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace appended_text_rows_test {

using writer_test::has;
using writer_test::occurrences;

constexpr int ROWS = 10;
constexpr double HEIGHT = 2.5;
constexpr double LINE_SPACING = 1.5;
// The sub-texts' font number (fastfont in the number mode) and another.
constexpr int FONT = 3;
constexpr int OTHER_FONT = 5;
constexpr double PI = 3.14159265358979323846;

const char* const VARIABLES[] = {"KWL_LINE_SPACE_FAC", "KWL_DEBUG"};

const char* const BEFORE_WARNING =
    "Warning BEFORE/PREFIX TEXT ignored - for associative Dimension\n";
const char* const AFTER_WARNING = "Warning AFTER/SUFFIX TEXT ignored - for associative Dimension\n";
const char* const INSERT_WARNING = "Warning INSERT TEXT ignored - for associative Dimension\n";
const char* const ABOVE_WARNING = "Warning ABOVE TEXT ignored - for associative Dimension\n";
const char* const BELOW_WARNING = "Warning BELOW TEXT ignored - for associative Dimension\n";
const char* const DUAL_BEFORE_WARNING =
    "Warning DUAL_BEFORE TEXT ignored -for associative Dimension\n";
const char* const DUAL_INSERT_WARNING =
    "Warning DUAL_INSERT TEXT ignored - for associative Dimension\n";
const char* const ROWS_FULL_WARNING = "Warning TEXT ignored - for associative Dimension\n";

// One sub-text: where it is, how its origin is meant, its characters.
struct Sub {
    double x = 0, y = 0;
    int use = DIM2_ORIGIN_ABSOLUTE;
    std::string chars = "A";
};

struct Dimension_Holder {
    GCO_Dimension2* d = create_dimension2(0);
    ~Dimension_Holder() { free_dimension2(&d); }

    // A text of the kind at (x, y) with the sub-texts (height 2.5, aspect 1, no gap, line
    // spacing 1.5, font 3).
    Gco_char_block2* text(int kind, const std::vector<Sub>& subs, double x = 0, double y = 0)
    {
        Gco_char_block2* b = quillon_test::add_block(d, x, y, 0);
        b->text_type = kind;
        b->params.justification = 'l';
        b->params.vjustification = 'b';
        for (const Sub& s : subs) {
            GCO_Dim2_Subtext* st = quillon_test::add_subtext(b, {});
            free(st->string->gco_chars);
            st->string->nchars = static_cast<int32_t>(s.chars.size());
            st->string->gco_chars =
                static_cast<int32_t*>(calloc(s.chars.size() + 1, sizeof(int32_t)));
            for (size_t k = 0; k < s.chars.size(); ++k)
                st->string->gco_chars[k] = static_cast<unsigned char>(s.chars[k]);
            st->origin_in_use = s.use;
            st->origin = Vec2{s.x, s.y};
            st->params.height = HEIGHT;
            st->params.width = HEIGHT;
            st->params.line_spacing = LINE_SPACING;
            st->params.font_id = FONT;
            st->params.text_density = DRF_DENSITY_NORMAL;
        }
        return b;
    }
    // A text of one absolute sub-text "A" at (x, y).
    Gco_char_block2* kind(int kind, double x = 0, double y = 0)
    {
        return text(kind, {Sub{x, y}}, x, y);
    }
};

struct Result {
    int status = -9, count = -1, code = -1;
    double origin[2] = {-1, -1};
    char rows[ROWS][TEXT_ROW_SIZE] = {};
    std::string row(int i) const { return rows[i]; }
};

// A part whose appended-text font and density are the sub-texts', so that a sub-text like the
// first appended one needs no size, spacing or font code.
class Appended_Rows_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        for (const char* v : VARIABLES) unsetenv(v);
        Writer_Test::SetUp();
        reset_font_mapping();
        ASSERT_EQ(UF_DRF_ask_preferences(mpi_, mpr_, radius_, diameter_), 0);
        mpi_[DRF_APPENDED_TEXT.integer_base + DRF_KIND_FONT] = fastfont_position();
        mpi_[DRF_APPENDED_TEXT.integer_base + DRF_KIND_DENSITY] = DRF_DENSITY_NORMAL;
        ASSERT_EQ(UF_DRF_set_preferences(mpi_, mpr_, radius_, diameter_), 0);
    }
    void TearDown() override
    {
        Writer_Test::TearDown();
        for (const char* v : VARIABLES) unsetenv(v);
        read_nx_write_environment();
        reset_font_mapping();
    }

    static int fastfont_position()
    {
        tag_t table = NULL_TAG;
        UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table);
        int font = 0;
        if (UF_UGFONT_add_font(table, "fastfont", &font) != 0 || font < 1) return 1;
        return font;
    }

    Result run(const GCO_Dimension2* d, int limit = ROWS, std::string* out = nullptr)
    {
        Result r;
        const std::string written = messages([&] {
            r.status = make_appended_text_rows(d, limit, &r.count, &r.code, r.rows, r.origin);
        });
        if (out != nullptr) *out = written;
        return r;
    }

    double appended_real(int offset)
    {
        EXPECT_EQ(UF_DRF_ask_preferences(mpi_, mpr_, radius_, diameter_), 0);
        return mpr_[DRF_APPENDED_TEXT.real_base + offset];
    }

    int mpi_[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr_[NX_DRF_REAL_PREFERENCES] = {};
    char radius_[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter_[NX_DRF_SYMBOL_BUFSIZE] = {};
};

TEST(AppendedTextCount, EveryAppendedKindIsCountedAndNoOther)
{
    Dimension_Holder h;
    for (int k : {static_cast<int>(TEXT_KIND_VALUE), static_cast<int>(TEXT_KIND_PREFIX),
                  static_cast<int>(TEXT_KIND_SUFFIX), static_cast<int>(TEXT_KIND_BEFORE),
                  static_cast<int>(TEXT_KIND_AFTER), static_cast<int>(TEXT_KIND_ABOVE),
                  static_cast<int>(TEXT_KIND_BELOW), static_cast<int>(TEXT_KIND_UPPER_TOL),
                  static_cast<int>(TEXT_KIND_LOWER_TOL), DIM2_TEXT_FAKE,
                  static_cast<int>(TEXT_KIND_INSERT), static_cast<int>(TEXT_KIND_DUAL_BEFORE),
                  static_cast<int>(TEXT_KIND_DUAL_BELOW), DIM2_TEXT_UPPER_LIMIT})
        h.kind(k);
    EXPECT_EQ(count_appended_texts(h.d), 6);
    free_dimension2_text(&h.d->text[1]);
    ASSERT_EQ(h.d->text[1], nullptr);
    EXPECT_EQ(count_appended_texts(h.d), 5) << "a missing text is passed over";
    EXPECT_EQ(count_appended_texts(nullptr), 0);
}

// The position code from the numbers of texts by side, and the texts each code leaves NX unable
// to place (warned, their rows built all the same).
TEST_F(Appended_Rows_Test, PositionCodeByTheSidesAndTheTextsItCannotPlace)
{
    struct Case {
        const char* name;
        std::vector<int> kinds; // after the value text
        int code;
        std::vector<const char*> warnings;
    };
    const Case cases[] = {
        {"no appended text", {}, NX_TEXT_POSITION_NONE, {}},
        {"below only", {TEXT_KIND_BELOW}, NX_TEXT_POSITION_BELOW, {}},
        {"above only", {TEXT_KIND_ABOVE}, NX_TEXT_POSITION_ABOVE, {}},
        {"above and below", {TEXT_KIND_ABOVE, TEXT_KIND_BELOW}, NX_TEXT_POSITION_BEFORE_BELOW, {}},
        {"after only", {TEXT_KIND_SUFFIX}, NX_TEXT_POSITION_AFTER, {}},
        {"before only", {TEXT_KIND_PREFIX}, NX_TEXT_POSITION_BEFORE, {}},
        {"before and after",
         {TEXT_KIND_PREFIX, TEXT_KIND_AFTER},
         NX_TEXT_POSITION_BEFORE_AFTER,
         {}},
        {"before and below",
         {TEXT_KIND_BEFORE, TEXT_KIND_BELOW},
         NX_TEXT_POSITION_BEFORE_BELOW,
         {}},
        {"before and above: above not placed",
         {TEXT_KIND_PREFIX, TEXT_KIND_ABOVE},
         NX_TEXT_POSITION_BEFORE,
         {ABOVE_WARNING}},
        {"after outnumbered by above and below: after not placed",
         {TEXT_KIND_PREFIX, TEXT_KIND_SUFFIX, TEXT_KIND_ABOVE, TEXT_KIND_BELOW, TEXT_KIND_BELOW},
         NX_TEXT_POSITION_BEFORE_BELOW,
         {AFTER_WARNING}},
        {"before and after outnumbered by below",
         {TEXT_KIND_PREFIX, TEXT_KIND_AFTER, TEXT_KIND_BELOW, TEXT_KIND_BELOW, TEXT_KIND_BELOW},
         NX_TEXT_POSITION_BELOW,
         {BEFORE_WARNING, AFTER_WARNING}},
        {"duals and limits are counted",
         {TEXT_KIND_DUAL_BEFORE, DIM2_TEXT_UPPER_LIMIT, DIM2_TEXT_LOWER_LIMIT},
         NX_TEXT_POSITION_BEFORE_AFTER,
         {}},
        {"a dual before text is not placed under code 6",
         {TEXT_KIND_DUAL_BEFORE, TEXT_KIND_DUAL_ABOVE, TEXT_KIND_DUAL_BELOW},
         NX_TEXT_POSITION_BEFORE_BELOW,
         {DUAL_BEFORE_WARNING}},
        {"insert texts are never placed, nor counted",
         {TEXT_KIND_INSERT, TEXT_KIND_DUAL_INSERT},
         NX_TEXT_POSITION_NONE,
         {INSERT_WARNING, DUAL_INSERT_WARNING}},
        {"insert under code 5",
         {TEXT_KIND_PREFIX, TEXT_KIND_SUFFIX, TEXT_KIND_INSERT},
         NX_TEXT_POSITION_BEFORE_AFTER,
         {INSERT_WARNING}},
        {"below with an after text",
         {TEXT_KIND_AFTER, TEXT_KIND_BELOW},
         NX_TEXT_POSITION_AFTER,
         {BELOW_WARNING}},
    };
    for (const Case& c : cases) {
        Dimension_Holder h;
        h.kind(TEXT_KIND_VALUE);
        for (int k : c.kinds) h.kind(k);
        std::string out;
        const Result r = run(h.d, ROWS, &out);
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(r.count, static_cast<int>(c.kinds.size()) + 1) << c.name << ": a row a text";
        for (const char* w : c.warnings) EXPECT_EQ(occurrences(out, w), 1) << c.name << "\n" << out;
        EXPECT_EQ(occurrences(out, " TEXT ignored -"), static_cast<int>(c.warnings.size()))
            << c.name << "\n"
            << out;
    }
}

TEST_F(Appended_Rows_Test, PositionCodeDebugLine)
{
    set_env("KWL_DEBUG", "1");
    Dimension_Holder h;
    h.kind(TEXT_KIND_VALUE);
    h.kind(TEXT_KIND_PREFIX);
    h.kind(TEXT_KIND_BELOW);
    std::string out;
    run(h.d, ROWS, &out);
    EXPECT_TRUE(has(out, "INFO : before/after/above/below = 1/0/0/1 (text_pos = 6)\n")) << out;
}

// The four appended-text preferences come from the first appended text's first sub-text, set
// once; the line spacing is divided by the line-space factor.
TEST_F(Appended_Rows_Test, AppendedPreferencesSetOnceFromTheFirstAppendedText)
{
    Dimension_Holder h;
    h.kind(TEXT_KIND_VALUE)->stxt[0]->params.height = 7;
    GCO_Dim2_Subtext_Params& p = h.kind(TEXT_KIND_PREFIX)->stxt[0]->params;
    p.height = 5;
    p.width = 4;
    p.inter_char_spacing = 0.2;
    p.line_spacing = 3;
    h.kind(TEXT_KIND_SUFFIX)->stxt[0]->params.height = 9;
    nx_journal_clear();
    EXPECT_EQ(run(h.d).status, 0);
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_DRF_set_preferences"), 1);
    EXPECT_DOUBLE_EQ(appended_real(DRF_KIND_SIZE), 5);
    EXPECT_DOUBLE_EQ(appended_real(DRF_KIND_ASPECT), 0.8);
    EXPECT_DOUBLE_EQ(appended_real(DRF_KIND_GAP), 0.2);
    EXPECT_DOUBLE_EQ(appended_real(DRF_KIND_LINE_SPACING), 2);

    // With qex the factor is KWL_LINE_SPACE_FAC's, shown under KWL_DEBUG.
    nx_write_settings.qex = 1;
    set_env("KWL_LINE_SPACE_FAC", "2");
    set_env("KWL_DEBUG", "1");
    std::string out;
    run(h.d, ROWS, &out);
    EXPECT_DOUBLE_EQ(appended_real(DRF_KIND_LINE_SPACING), 1.5);
    EXPECT_EQ(occurrences(out, "<DIM_INFO> - Line Space fac = 2.000000\n"), 1) << out;
}

TEST_F(Appended_Rows_Test, NoAppendedTextSetsNoPreference)
{
    Dimension_Holder h;
    h.kind(TEXT_KIND_VALUE);
    h.kind(TEXT_KIND_INSERT);
    nx_journal_clear();
    EXPECT_EQ(run(h.d).status, 0);
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_DRF_set_preferences"), 0);
}

// A first appended text of no height would divide the aspect ratio by zero: NX keeps its size
// and ratio, the gap and line spacing are still set.
TEST_F(Appended_Rows_Test, AZeroHeightLeavesSizeAndAspectAsTheyWere)
{
    const double size = appended_real(DRF_KIND_SIZE);
    const double aspect = appended_real(DRF_KIND_ASPECT);
    Dimension_Holder h;
    h.kind(TEXT_KIND_VALUE);
    GCO_Dim2_Subtext_Params& p = h.kind(TEXT_KIND_ABOVE)->stxt[0]->params;
    p.height = 0;
    p.inter_char_spacing = 0.3;
    EXPECT_EQ(run(h.d).status, 0);
    EXPECT_DOUBLE_EQ(appended_real(DRF_KIND_SIZE), size);
    EXPECT_DOUBLE_EQ(appended_real(DRF_KIND_ASPECT), aspect);
    EXPECT_DOUBLE_EQ(appended_real(DRF_KIND_GAP), 0.3);
    EXPECT_DOUBLE_EQ(appended_real(DRF_KIND_LINE_SPACING), 1.0);
}

// A failing preference call is reported and the rows, code and origin are still made; an ask
// that failed writes nothing back.
TEST_F(Appended_Rows_Test, FailingPreferenceCallsAreReportedAndTheBuilderGoesOn)
{
    Dimension_Holder h;
    h.kind(TEXT_KIND_VALUE, 3, 1);
    h.kind(TEXT_KIND_SUFFIX);
    const struct {
        const char* fault;
        const char* line;
        int sets;
    } cases[] = {
        {"UF_DRF_ask_preferences=ifail:947004@1", "ERROR : UF_DRF_ask_preferences - ", 0},
        {"UF_DRF_set_preferences=ifail:947004@1", "ERROR : UF_DRF_set_preferences - ", 1},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        nx_journal_clear();
        std::string out;
        const Result r = run(h.d, ROWS, &out);
        nx_clear_faults();
        EXPECT_TRUE(has(out, c.line)) << out;
        EXPECT_EQ(occurrences(nx_journal_text(), "UF_DRF_set_preferences"), c.sets) << c.fault;
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.code, NX_TEXT_POSITION_AFTER);
        EXPECT_EQ(r.count, 2);
        EXPECT_DOUBLE_EQ(r.origin[0], 3);
        EXPECT_DOUBLE_EQ(r.origin[1], 1);
    }
}

// A V4 radius: its value and its "R" prefix, each on its row; consecutive like texts share one,
// a text of another kind begins its own.
TEST_F(Appended_Rows_Test, ARowATextAndLikeTextsShareOne)
{
    Dimension_Holder h;
    h.text(TEXT_KIND_VALUE, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "10"}});
    h.text(TEXT_KIND_PREFIX, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "R"}});
    h.text(TEXT_KIND_PREFIX, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "X"}});
    h.text(TEXT_KIND_ABOVE, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "B"}});
    h.text(TEXT_KIND_ABOVE, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "C"}});
    const Result r = run(h.d);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.count, 4);
    EXPECT_EQ(r.row(0), "10");
    EXPECT_EQ(r.row(1), "RX") << "two prefix texts share a row";
    EXPECT_EQ(r.row(2), "B");
    EXPECT_EQ(r.row(3), "C") << "above texts do not share";
}

// A sub-text begins a new line by the text's axis: y for horizontal text, x at a right angle;
// a relative sub-text after the first always does. The bound is height x line spacing (3.75);
// the origin follows the last new line.
TEST_F(Appended_Rows_Test, NewLinesByTheTextsAxis)
{
    struct Case {
        const char* name;
        double angle;
        Sub second;
        int rows;
        double origin_x, origin_y;
    };
    const Case cases[] = {
        {"horizontal, 4 below", 0, Sub{0, -4}, 2, 0, -4},
        {"horizontal, 3.7 below", 0, Sub{0, -3.7}, 1, 0, 0},
        {"horizontal, far along x", 0, Sub{50, 0}, 1, 0, 0},
        {"horizontal, relative", 0, Sub{0, 0, DIM2_ORIGIN_RELATIVE}, 2, 100, 200},
        {"vertical, 4 along x", PI / 2, Sub{4, 0}, 2, 4, 0},
        {"vertical, far along y", PI / 2, Sub{0, 50}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Dimension_Holder h;
        Gco_char_block2* t = h.text(TEXT_KIND_VALUE, {Sub{0, 0}, c.second}, 100, 200);
        t->params.base_angle = c.angle;
        const Result r = run(h.d);
        ASSERT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(r.count, c.rows) << c.name;
        EXPECT_EQ(r.row(0), c.rows == 1 ? "AA" : "A") << c.name;
        EXPECT_DOUBLE_EQ(r.origin[0], c.origin_x) << c.name;
        EXPECT_DOUBLE_EQ(r.origin[1], c.origin_y) << c.name;
    }
}

// At any other angle a sub-text begins a line only when it moved along both axes, and then by
// the relative rule or when (last x - its x) x sin(angle), with its sign, exceeds the bound.
TEST_F(Appended_Rows_Test, NewLinesAtAnyOtherAngle)
{
    const double angle = PI / 6; // sin 0.5: 8 back in x is 4 across
    struct Case {
        const char* name;
        Sub second;
        int rows;
    };
    const Case cases[] = {
        {"moved along x only", Sub{-50, 0}, 1},
        {"moved along y only", Sub{0, -50}, 1},
        {"8 back in x: 4 across", Sub{-8, 1}, 2},
        {"7 back in x: 3.5 across", Sub{-7, 1}, 1},
        {"8 on in x: -4 across", Sub{8, 1}, 1},
        {"relative, moved along both", Sub{1, 1, DIM2_ORIGIN_RELATIVE}, 2},
        {"relative, moved along x only", Sub{1, 0, DIM2_ORIGIN_RELATIVE}, 1},
    };
    for (const Case& c : cases) {
        Dimension_Holder h;
        h.text(TEXT_KIND_VALUE, {Sub{0, 0}, c.second})->params.base_angle = angle;
        const Result r = run(h.d);
        EXPECT_EQ(r.count, c.rows) << c.name;
    }
    set_env("KWL_DEBUG", "1");
    Dimension_Holder h;
    h.text(TEXT_KIND_VALUE, {Sub{0, 0}, Sub{-8, 1}})->params.base_angle = angle;
    std::string out;
    run(h.d, ROWS, &out);
    EXPECT_TRUE(has(out, "<DIM_INFO> - last_stxt_xcoord, last_stxt_ycoord = (0.000000,0.000000)\n"))
        << out;
    EXPECT_TRUE(
        has(out, "<DIM_INFO> - subtxt->origin.x, subtxt->origin.y = (-8.000000,1.000000)\n"))
        << out;
    EXPECT_TRUE(has(out, "<DIM_INFO> - calc ldiff = 4.000000, tan(ang) = 0.577350\n")) << out;
}

// Without qex a text whose first sub-text starts a new line leaves its own row empty; with qex
// the empty row takes the line.
TEST_F(Appended_Rows_Test, UnderQexAnEmptyRowTakesTheNewLine)
{
    Dimension_Holder h;
    h.text(TEXT_KIND_VALUE, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "10"}});
    h.text(TEXT_KIND_SUFFIX, {Sub{0, -10, DIM2_ORIGIN_ABSOLUTE, "MAX"}});
    const Result plain = run(h.d);
    EXPECT_EQ(plain.count, 3);
    EXPECT_EQ(plain.row(1), "");
    EXPECT_EQ(plain.row(2), "MAX");
    nx_write_settings.qex = 1;
    const Result qex = run(h.d);
    EXPECT_EQ(qex.count, 2);
    EXPECT_TRUE(has(qex.row(1), "MAX")) << qex.row(1);
    // A line that follows a row with text still moves on.
    Dimension_Holder lines;
    lines.text(TEXT_KIND_VALUE, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "10"}, Sub{0, -10}});
    const Result two = run(lines.d);
    EXPECT_EQ(two.count, 2);
    EXPECT_TRUE(has(two.row(0), "10")) << two.row(0);
    EXPECT_TRUE(has(two.row(1), "A")) << two.row(1);
}

// A sub-text in a font other than text 0's first (17 under qex) ends with "<C><F>".
TEST_F(Appended_Rows_Test, AnotherFontIsClosed)
{
    Dimension_Holder h;
    h.text(TEXT_KIND_VALUE, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "10"}});
    h.text(TEXT_KIND_SUFFIX, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "M"}})->stxt[0]->params.font_id =
        OTHER_FONT;
    const Result r = run(h.d);
    EXPECT_EQ(r.row(0), "10");
    EXPECT_TRUE(r.row(1).ends_with("M<C><F>")) << r.row(1);

    nx_write_settings.qex = 1;
    h.d->text[1]->stxt[0]->params.font_id = 17;
    const Result qex = run(h.d);
    EXPECT_TRUE(qex.row(0).ends_with("10<C><F>")) << qex.row(0);
    EXPECT_FALSE(qex.row(1).ends_with("<C><F>")) << qex.row(1);
}

// Under qex a limit text is sized by its own code and closed by its mark.
TEST_F(Appended_Rows_Test, LimitTextsUnderQexTakeTheirCodes)
{
    nx_write_settings.qex = 1;
    Dimension_Holder h;
    h.text(TEXT_KIND_VALUE, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "10"}});
    h.text(DIM2_TEXT_UPPER_LIMIT, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "+1"}});
    h.text(DIM2_TEXT_LOWER_LIMIT, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "-1"}});
    for (int k = 0; k < 3; ++k) h.d->text[k]->stxt[0]->params.font_id = 17;
    const Result r = run(h.d);
    EXPECT_EQ(r.code, NX_TEXT_POSITION_AFTER);
    EXPECT_EQ(r.row(1), "<C1.500><H>+1<H><C>");
    EXPECT_EQ(r.row(2), "<C1.500><L>-1<L><C>");
}

// The row limit: the text that would begin a row past it is ignored with a warning, the result
// stays 0 and what was gathered stands (code, preferences, origin, rows).
TEST_F(Appended_Rows_Test, RowLimitKeepsWhatWasGathered)
{
    Dimension_Holder h;
    h.text(TEXT_KIND_VALUE, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "10"}});
    h.text(TEXT_KIND_PREFIX, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "R"}});
    h.text(TEXT_KIND_ABOVE, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "B"}});
    std::string out;
    Result r = run(h.d, 2, &out);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.code, NX_TEXT_POSITION_BEFORE);
    EXPECT_EQ(r.row(1), "R");
    EXPECT_EQ(occurrences(out, ROWS_FULL_WARNING), 1) << out;
    EXPECT_FALSE(has(out, ABOVE_WARNING)) << "the ignored text is not looked at: " << out;
    EXPECT_DOUBLE_EQ(appended_real(DRF_KIND_SIZE), HEIGHT) << "the preferences were set";

    // Exactly as many rows as texts: nothing is ignored, nothing warned.
    r = run(h.d, 3, &out);
    EXPECT_EQ(r.count, 3);
    EXPECT_FALSE(has(out, ROWS_FULL_WARNING)) << out;

    // A new line past the limit within a text: the origin is the line's that was cut.
    Dimension_Holder lines;
    lines.text(TEXT_KIND_VALUE, {Sub{0, 0}, Sub{0, -10}, Sub{0, -20}});
    r = run(lines.d, 2, &out);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(occurrences(out, ROWS_FULL_WARNING), 1) << out;
    EXPECT_DOUBLE_EQ(r.origin[1], -20);

    // No row at all: the first text is already one too many.
    r = run(h.d, 0, &out);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(occurrences(out, ROWS_FULL_WARNING), 1) << out;
}

// A row holds at most 132 characters: a longer sub-text stops at the first refused character,
// and the next text has its own row.
TEST_F(Appended_Rows_Test, ALongSubTextStopsAtTheRowsEnd)
{
    Dimension_Holder h;
    h.text(TEXT_KIND_VALUE, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, std::string(140, 'A')}});
    h.text(TEXT_KIND_SUFFIX, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "M"}});
    std::string out;
    const Result r = run(h.d, ROWS, &out);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.row(0), std::string(132, 'A'));
    EXPECT_EQ(r.row(1), "M");
    EXPECT_TRUE(has(out, "Line will be truncated\n")) << out;
}

// The dimension text's origin: text 0's first sub-text's when absolute; a relative sub-text's
// origin is no drawing position, its text's is taken.
TEST_F(Appended_Rows_Test, OriginOfTheDimensionText)
{
    Dimension_Holder h;
    h.text(TEXT_KIND_VALUE, {Sub{1, 2}}, 7, 8);
    Result r = run(h.d);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.code, NX_TEXT_POSITION_NONE);
    EXPECT_DOUBLE_EQ(r.origin[0], 1);
    EXPECT_DOUBLE_EQ(r.origin[1], 2);
    h.d->text[0]->stxt[0]->origin_in_use = DIM2_ORIGIN_RELATIVE;
    r = run(h.d);
    EXPECT_DOUBLE_EQ(r.origin[0], 7);
    EXPECT_DOUBLE_EQ(r.origin[1], 8);
}

// Records it cannot read: -1, no rows and code 0; missing texts and sub-texts after the first
// are passed over.
TEST_F(Appended_Rows_Test, RecordsItCannotRead)
{
    EXPECT_EQ(run(nullptr).status, -1);
    Dimension_Holder textless;
    EXPECT_EQ(run(textless.d).status, -1);
    Dimension_Holder empty;
    empty.text(TEXT_KIND_VALUE, {});
    const Result r = run(empty.d);
    EXPECT_EQ(r.status, -1) << "no sub-text to take the origin from";
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.code, NX_TEXT_POSITION_NONE);
    Dimension_Holder first_missing;
    first_missing.kind(TEXT_KIND_VALUE);
    first_missing.kind(TEXT_KIND_SUFFIX);
    free_dimension2_text(&first_missing.d->text[0]);
    EXPECT_EQ(run(first_missing.d).status, -1);

    Dimension_Holder gaps;
    gaps.text(TEXT_KIND_VALUE, {Sub{0, 0, DIM2_ORIGIN_ABSOLUTE, "10"}, Sub{0, 0}});
    gaps.kind(TEXT_KIND_PREFIX);
    gaps.kind(TEXT_KIND_SUFFIX);
    free_dimension2_text(&gaps.d->text[1]);
    free_dim2_subtext(&gaps.d->text[0]->stxt[1]);
    const Result g = run(gaps.d);
    EXPECT_EQ(g.status, 0);
    EXPECT_EQ(g.code, NX_TEXT_POSITION_AFTER);
    EXPECT_EQ(g.count, 2);
    EXPECT_EQ(g.row(0), "10");
}

} // namespace appended_text_rows_test
