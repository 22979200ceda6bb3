// The frame analysis of labels: feature control frames drawn by line graphics (one row, two rows,
// composite) turned into separator lists on the copy's texts and sub-texts, the retyping around
// the frame, the value text choice, the GD&T text put first, the kind by line counts with its
// retries, the font harmonising, and the results that send the caller to its fallback.
#include "nx/write/frames/frame_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "nx/write/frames/frame_text.h"
#include "nx/write/frames/frame_text_steps.h"
#include "nx/write/frames/label_frame_steps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace label_frames_test {
namespace {

using quillon_test::add_graphics;
using quillon_test::line_of;

constexpr int GDT_FLATNESS = 151;          // a GD&T characteristic symbol
constexpr int GDT_MODIFIER = 160;          // another GD&T character
constexpr double SUBTEXT_CHAR_WIDTH = 2.5; // every sub-text's character width
constexpr double HALF_PI = 1.570796;
constexpr int UNTOUCHED = -7; // kind and line count before a call

struct Cell {
    std::vector<int32_t> chars;
    double x = 0, y = 0;
};

std::vector<int32_t> chars_of(const char* s)
{
    std::vector<int32_t> v;
    for (; *s != '\0'; ++s) v.push_back(static_cast<unsigned char>(*s));
    return v;
}

GCO_Text_Frame* graphics_frame(const std::vector<int>& list)
{
    auto* f = quillon_test::zeroed_array<GCO_Text_Frame>();
    f->type = TEXT_FRAME_USE_GRAPHICS;
    f->height = 10;
    f->colour = 3;
    f->ngraphics = static_cast<int32_t>(list.size());
    if (!list.empty()) {
        f->graphics = quillon_test::zeroed_array<int32_t>(list.size());
        std::copy(list.begin(), list.end(), f->graphics);
    }
    return f;
}

// A label's dimension2 built line by line and text by text; with `swap` every point is mirrored
// about x = y, which turns horizontal text into vertical text.
class Label {
public:
    explicit Label(bool swap = false) : swap_(swap), d_(create_dimension2(GCO_DIM2_EMPTY)) {}
    ~Label() { free_dimension2(&d_); }
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    GCO_Dimension2* d() { return d_; }
    void free_now() { free_dimension2(&d_); }

    int line(double x0, double y0, double x1, double y1)
    {
        if (swap_)
            add_graphics(d_, line_of(y0, x0, y1, x1, DIM2_ROLE_FRAME));
        else
            add_graphics(d_, line_of(x0, y0, x1, y1, DIM2_ROLE_FRAME));
        return d_->ngraphics - 1;
    }
    Gco_char_block2* text(int type, const std::vector<Cell>& cells, int font = 0)
    {
        Gco_char_block2* b = quillon_test::add_block(d_, 0, 0, 0);
        b->text_type = type;
        b->params.base_angle = swap_ ? HALF_PI : 0.0;
        for (const Cell& c : cells) {
            GCO_Dim2_Subtext* s = create_dim2_subtext(0);
            s->string->nchars = static_cast<int32_t>(c.chars.size());
            s->string->gco_chars = quillon_test::zeroed_array<int32_t>(c.chars.size() + 1);
            std::copy(c.chars.begin(), c.chars.end(), s->string->gco_chars);
            s->origin = swap_ ? Vec2{c.y, c.x} : Vec2{c.x, c.y};
            s->params.width = SUBTEXT_CHAR_WIDTH;
            s->params.height = 3.5;
            s->params.line_spacing = 1.0;
            s->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
            s->nline = 1;
            s->params.font_id = font;
            b->stxt = static_cast<GCO_Dim2_Subtext**>(
                std::realloc(b->stxt, sizeof(GCO_Dim2_Subtext*) * (b->nstxt + 1)));
            b->stxt[b->nstxt++] = s;
        }
        return b;
    }
    // The text framed by all frame lines so far.
    void frame_all(Gco_char_block2* b)
    {
        std::vector<int> all;
        for (int g = 0; g < d_->ngraphics; ++g) all.push_back(g);
        b->frame = graphics_frame(all);
    }

private:
    bool swap_;
    GCO_Dimension2* d_;
};

// One row of three cells, x 10..40, y 0..10 (moved by left - 10): graphics 2..5 are the
// separators at x 10, 20, 30, 40; a GD&T symbol, "0.1" and "A" start 1.5 right of the first
// three. Text 0 is framed.
void single_row(Label* l, bool frame_first = true, double left = 10)
{
    const double dx = left - 10;
    l->line(10 + dx, 0, 40 + dx, 0);
    l->line(10 + dx, 10, 40 + dx, 10);
    for (double x : {10.0, 20.0, 30.0, 40.0}) l->line(x + dx, 0, x + dx, 10);
    Gco_char_block2* t0 = l->text(TEXT_KIND_VALUE, {{{GDT_FLATNESS}, 11.5 + dx, 5}});
    l->text(TEXT_KIND_VALUE, {{chars_of("0.1"), 21.5 + dx, 5}});
    l->text(TEXT_KIND_VALUE, {{chars_of("A"), 31.5 + dx, 5}});
    if (frame_first) l->frame_all(t0);
}

// Two rows, x 10..40, y 0..20. Row 0 (top): separators 3..6 at x 10, 20, 30, 40; row 1:
// separators 7..9 at x 10, 25, 40. Texts 0-2 in row 0, 3-4 in row 1.
void two_rows(Label* l)
{
    for (double y : {0.0, 10.0, 20.0}) l->line(10, y, 40, y);
    for (double x : {10.0, 20.0, 30.0, 40.0}) l->line(x, 10, x, 20);
    for (double x : {10.0, 25.0, 40.0}) l->line(x, 0, x, 10);
    Gco_char_block2* t0 = l->text(TEXT_KIND_VALUE, {{{GDT_FLATNESS}, 11.5, 15}});
    l->text(TEXT_KIND_VALUE, {{chars_of("0.1"), 21.5, 15}});
    l->text(TEXT_KIND_VALUE, {{chars_of("A"), 31.5, 15}});
    l->text(TEXT_KIND_VALUE, {{chars_of("B"), 11.5, 5}});
    l->text(TEXT_KIND_VALUE, {{chars_of("0.2"), 26.5, 5}});
    l->frame_all(t0);
}

// A composite frame, x 10..50, y 0..20: left edge 2 and the symbol cell's edge 3 span both rows
// (length 20), 4 splits the rest, 5 and 6 are the row separators at x 35, 7 the right edge.
void composite_lines(Label* l, bool split_left = false)
{
    l->line(10, 0, 50, 0);
    l->line(10, 20, 50, 20);
    if (split_left) {
        l->line(10, 0, 10, 10);
        l->line(10, 10, 10, 20);
    } else {
        l->line(10, 0, 10, 20);
    }
    l->line(20, 0, 20, 20);
    l->line(20, 10, 50, 10);
    l->line(35, 10, 35, 20);
    l->line(35, 0, 35, 10);
    l->line(50, 0, 50, 20);
}

const Cell SYMBOL{{GDT_FLATNESS, ZID_CHAR_BLANK}, 11.5, 10}; // on the middle line
const Cell TOP_TOLERANCE{chars_of("0.1"), 21.5, 15};
const Cell TOP_DATUM{chars_of("A"), 36.5, 15};
const Cell LOW_TOLERANCE{chars_of("0.05"), 21.5, 5};
const Cell LOW_DATUM{chars_of("B"), 36.5, 5};

// The composite frame's texts: the symbol (with a blank, framed), "0.1", "A" on top, "0.05",
// "B" below.
void composite(Label* l, bool split_left = false)
{
    composite_lines(l, split_left);
    Gco_char_block2* t0 = l->text(TEXT_KIND_VALUE, {SYMBOL});
    for (const Cell& c : {TOP_TOLERANCE, TOP_DATUM, LOW_TOLERANCE, LOW_DATUM})
        l->text(TEXT_KIND_VALUE, {c});
    l->frame_all(t0);
}

// A frame's list; {} for no frame (tests that tell the two apart check the pointer).
std::vector<int> list_of(const GCO_Text_Frame* f)
{
    if (f == nullptr || f->graphics == nullptr) return {};
    return std::vector<int>(f->graphics, f->graphics + f->ngraphics);
}

std::vector<int> types_of(const GCO_Dimension2* d)
{
    std::vector<int> v;
    for (int t = 0; t < d->ntext; ++t) v.push_back(d->text[t]->text_type);
    return v;
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class Label_Frames_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = nx_write_environment;
        nx_write_environment = Nx_Write_Environment{};
        progress_log.debug_on = 1;
    }
    void TearDown() override
    {
        free_dimension2(&copy_);
        nx_write_environment = saved_;
    }

    // Runs the analysis; its messages.
    std::string run(GCO_Dimension2* d, int frame_lines = 8)
    {
        free_dimension2(&copy_);
        kind_ = lines_ = UNTOUCHED;
        return log_.written(
            [&] { result_ = resolve_label_text_frames(d, &copy_, &kind_, &lines_, frame_lines); });
    }
    std::string dump(const GCO_Dimension2* d)
    {
        return log_.written([&] { print_dimension2(d); });
    }
    const GCO_Dim2_Subtext* sub(int t, int s = 0) const { return copy_->text[t]->stxt[s]; }

    quillon_test::Progress_Capture log_;
    Nx_Write_Environment saved_;
    GCO_Dimension2* copy_ = nullptr;
    int result_ = -1;
    int kind_ = UNTOUCHED;
    int lines_ = UNTOUCHED;
};

// ---- main paths

TEST_F(Label_Frames_Test, OneRowPutsEachSeparatorBeforeItsCellAndEndsTheFrameAfterTheLast)
{
    // Wherever the frame lies: a left edge at 0 keeps its separator too.
    for (const double left : {10.0, 0.0, -25.0}) {
        SCOPED_TRACE(left);
        Label l;
        single_row(&l, true, left);
        const std::string before = dump(l.d());
        run(l.d());
        ASSERT_EQ(result_, 0);
        EXPECT_EQ(kind_, FRAME_KIND_SINGLE);
        EXPECT_EQ(lines_, 1);
        EXPECT_EQ(list_of(sub(0)->frame), std::vector<int>({2}));
        EXPECT_EQ(list_of(sub(1)->frame), std::vector<int>({3}));
        EXPECT_EQ(list_of(sub(2)->frame), std::vector<int>({4}));
        EXPECT_EQ(copy_->text[0]->frame, nullptr); // its sub-text opens the frame instead
        EXPECT_EQ(copy_->text[1]->frame, nullptr);
        EXPECT_EQ(list_of(copy_->text[2]->frame), std::vector<int>({5, 5, 5}));
        // The frames given are copies of the framed text's frame.
        EXPECT_EQ(sub(1)->frame->type, TEXT_FRAME_USE_GRAPHICS);
        EXPECT_EQ(sub(1)->frame->colour, 3);
        EXPECT_EQ(dump(l.d()), before);
    }
}

TEST_F(Label_Frames_Test, TwoRowsEndTheFirstRowOnTheTextBeforeTheSecond)
{
    Label l;
    two_rows(&l);
    run(l.d(), 1); // fewer frame lines than there are: the lists grow as needed
    ASSERT_EQ(result_, 0);
    EXPECT_EQ(kind_, FRAME_KIND_SINGLE);
    EXPECT_EQ(lines_, 2);
    EXPECT_EQ(list_of(sub(0)->frame), std::vector<int>({3}));
    EXPECT_EQ(list_of(sub(2)->frame), std::vector<int>({5}));
    EXPECT_EQ(list_of(copy_->text[2]->frame), std::vector<int>({6, 6}));
    EXPECT_EQ(sub(3)->frame, nullptr); // the row end stands before it
    EXPECT_EQ(list_of(sub(4)->frame), std::vector<int>({8}));
    EXPECT_EQ(list_of(copy_->text[4]->frame), std::vector<int>({9, 9, 9}));
}

TEST_F(Label_Frames_Test, CompositeFrameOpensAtTheLeftEdgeAndKeepsBothCellsOfTheLowerRow)
{
    Label l;
    composite(&l);
    run(l.d());
    ASSERT_EQ(result_, 0);
    EXPECT_EQ(kind_, FRAME_KIND_COMPOSITE);
    EXPECT_EQ(lines_, 2);
    // The symbol lost its blank, opens at the left edge (2); the symbol cell's edge (3) follows
    // it, also when the text has a single sub-text.
    EXPECT_EQ(sub(0)->string->nchars, 1);
    EXPECT_EQ(sub(0)->string->gco_chars[0], GDT_FLATNESS);
    EXPECT_EQ(list_of(sub(0)->frame), std::vector<int>({2}));
    EXPECT_EQ(list_of(copy_->text[0]->frame), std::vector<int>({3}));
    EXPECT_EQ(sub(1)->frame, nullptr);
    EXPECT_EQ(list_of(sub(2)->frame), std::vector<int>({5}));
    EXPECT_EQ(list_of(copy_->text[2]->frame), std::vector<int>({5, 5}));
    EXPECT_EQ(sub(3)->frame, nullptr);
    // The lower row's first cell found no separator (3 is used): "B" still gets its own.
    EXPECT_EQ(list_of(sub(4)->frame), std::vector<int>({6}));
    EXPECT_EQ(list_of(copy_->text[4]->frame), std::vector<int>({7, 7, 7}));
}

TEST_F(Label_Frames_Test, BlankSubTextOfTheSymbolDisappearsInACompositeFrame)
{
    Label l;
    composite(&l);
    Gco_char_block2* t0 = l.d()->text[0];
    t0->stxt[0]->string->nchars = 1; // the symbol alone, then a sub-text of blanks
    GCO_Dim2_Subtext* blank = create_dim2_subtext(0);
    blank->string->nchars = 2;
    blank->string->gco_chars = quillon_test::int_array({ZID_CHAR_BLANK, ZID_CHAR_BLANK});
    blank->origin = {14, 10};
    t0->stxt = static_cast<GCO_Dim2_Subtext**>(std::realloc(t0->stxt, 2 * sizeof(void*)));
    t0->stxt[t0->nstxt++] = blank;
    run(l.d());
    ASSERT_EQ(result_, 0);
    ASSERT_EQ(copy_->text[0]->nstxt, 1);
    EXPECT_EQ(sub(0)->string->gco_chars[0], GDT_FLATNESS);
    EXPECT_EQ(list_of(copy_->text[0]->frame), std::vector<int>({3}));
}

TEST_F(Label_Frames_Test, CompositeWithoutASecondSeparatorOfTheFirstsLengthListsMinusOne)
{
    Label l;
    composite(&l);
    // Split the symbol cell's edge and the right edge: only the left edge is 20 long.
    GCO_Dim2_Graphics** g = l.d()->graphics;
    g[3]->dim_graphics.dim_line.end.y = 10;
    g[7]->dim_graphics.dim_line.end.y = 10;
    l.line(20, 10, 20, 20);
    l.line(50, 10, 50, 20);
    run(l.d());
    ASSERT_EQ(result_, 0);
    EXPECT_EQ(kind_, FRAME_KIND_COMPOSITE);
    EXPECT_EQ(list_of(sub(0)->frame), std::vector<int>({2}));
    EXPECT_EQ(list_of(copy_->text[0]->frame), std::vector<int>({-1}));
}

TEST_F(Label_Frames_Test, SymbolOfTwoCharactersIsWarnedAfterItsBlanksWent)
{
    Label l;
    composite(&l);
    GCO_Char_String* str = l.d()->text[0]->stxt[0]->string;
    std::free(str->gco_chars);
    str->gco_chars = quillon_test::int_array({GDT_FLATNESS, ZID_CHAR_BLANK, 'M'});
    str->nchars = 3;
    const std::string out = run(l.d());
    ASSERT_EQ(result_, 0);
    EXPECT_EQ(sub(0)->string->nchars, 2);
    EXPECT_TRUE(has(out, "Warning - No. of chars in gdt text[0] after space removal = 2\n")) << out;
}

TEST_F(Label_Frames_Test, AFramedTextThatMissedItsSeparatorTakesTheRowEndInItsOwnFrame)
{
    Label l;
    two_rows(&l);
    Gco_char_block2* a = l.d()->text[2];
    a->stxt[0]->origin.x = 34; // 4 past separator 5: further than its width
    a->frame = graphics_frame({0});
    a->frame->colour = 9;
    run(l.d());
    ASSERT_EQ(result_, 0);
    EXPECT_EQ(sub(2)->frame, nullptr);
    ASSERT_NE(copy_->text[2]->frame, nullptr);
    EXPECT_EQ(list_of(copy_->text[2]->frame), std::vector<int>({6, 6}));
    EXPECT_EQ(copy_->text[2]->frame->colour, 9); // its own frame, resized
    EXPECT_EQ(list_of(sub(4)->frame), std::vector<int>({8}));
}

TEST_F(Label_Frames_Test, WithoutGdtCharactersTheFirstFramedValueTextGoesFirst)
{
    Label l;
    single_row(&l, false);
    l.d()->text[0]->stxt[0]->string->gco_chars[0] = 'X';
    l.frame_all(l.d()->text[1]);
    run(l.d());
    ASSERT_EQ(result_, 0);
    EXPECT_EQ(sub(0)->string->nchars, 3); // "0.1"
    EXPECT_EQ(sub(1)->string->gco_chars[0], 'X');
    EXPECT_EQ(list_of(sub(0)->frame), std::vector<int>({3}));
    EXPECT_EQ(list_of(sub(1)->frame), std::vector<int>({2}));
    EXPECT_EQ(list_of(sub(2)->frame), std::vector<int>({4}));
    EXPECT_EQ(list_of(copy_->text[2]->frame), std::vector<int>({5, 5, 5}));
}

TEST_F(Label_Frames_Test, FramedPrefixOrSuffixInsideTheFrameIsWarnedAndLosesItsBlanks)
{
    for (const int kind : {TEXT_KIND_PREFIX, TEXT_KIND_SUFFIX}) {
        SCOPED_TRACE(kind);
        Label l;
        const bool prefix = kind == TEXT_KIND_PREFIX;
        Gco_char_block2* extra = nullptr;
        if (prefix) extra = l.text(kind, {{{'x', ZID_CHAR_BLANK}, 36, 5}});
        single_row(&l);
        if (!prefix) extra = l.text(kind, {{{'x', ZID_CHAR_BLANK}, 36, 5}});
        extra->frame = graphics_frame({0});
        const int e = prefix ? 0 : 3;
        const int v = prefix ? 1 : 0; // the first value text
        const std::string out = run(l.d());
        ASSERT_EQ(result_, 0);
        EXPECT_TRUE(has(out, "Warning - prefix/suffix text within frame - need to re-assign text "
                             "type\n"))
            << out;
        EXPECT_EQ(sub(e)->string->nchars, 1);
        EXPECT_EQ(list_of(copy_->text[e]->frame), std::vector<int>({0}));
        EXPECT_EQ(copy_->text[e]->text_type, kind);
        EXPECT_EQ(list_of(sub(v)->frame), std::vector<int>({2}));
        EXPECT_EQ(list_of(copy_->text[v + 2]->frame), std::vector<int>({5, 5, 5}));
    }
}

TEST_F(Label_Frames_Test, CompositeFrameWithAnOutlyingTextCountsItsRowsAsASingleFrame)
{
    nx_write_environment.debug = true;
    Label l;
    composite(&l);
    l.text(TEXT_KIND_VALUE, {{chars_of("x"), 36.5, -5}}); // below the frame
    const std::string out = run(l.d());
    ASSERT_EQ(result_, 0);
    EXPECT_EQ(copy_->text[5]->text_type, TEXT_KIND_SUFFIX);
    // The symbol's middle line is dropped: two lines for three frame coordinates.
    EXPECT_EQ(kind_, FRAME_KIND_SINGLE);
    EXPECT_EQ(lines_, 2);
    EXPECT_TRUE(has(out, "<DEBUG> -  new text pos = 5.000000 15.000000 \n")) << out;
    EXPECT_TRUE(has(out, "Warning - more than one length of separator, and non composite\n"))
        << out;
}

// ---- the text angle

struct Angle_Case {
    const char* name;
    double angle;
    bool swap; // build the frame for vertical text
    int result;
    bool copied;
};

TEST_F(Label_Frames_Test, OnlyHorizontalAndVerticalTextIsAnalysed)
{
    const Angle_Case cases[] = {
        {"horizontal", 0.0, false, 0, true},     {"nearly horizontal", 9e-6, false, 0, true},
        {"vertical", HALF_PI, true, 0, true},    {"45 degrees", 0.785398, false, 0, false},
        {"slightly off", 2e-5, false, 0, false},
    };
    for (const Angle_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label l(c.swap);
        single_row(&l);
        l.d()->text[0]->params.base_angle = c.angle;
        const std::string before = dump(l.d());
        run(l.d());
        EXPECT_EQ(result_, c.result);
        ASSERT_EQ(copy_ != nullptr, c.copied);
        EXPECT_EQ(dump(l.d()), before);
        if (!c.copied) {
            EXPECT_EQ(kind_, UNTOUCHED);
            EXPECT_EQ(lines_, UNTOUCHED);
            continue;
        }
        EXPECT_EQ(kind_, FRAME_KIND_SINGLE);
        EXPECT_EQ(list_of(sub(1)->frame), std::vector<int>({3}));
        EXPECT_EQ(list_of(copy_->text[2]->frame), std::vector<int>({5, 5, 5}));
    }
}

// ---- the caller's fallback (99)

TEST_F(Label_Frames_Test, ValueLinesTwoFewerThanFrameCoordinatesAreInconsistent)
{
    Label l;
    two_rows(&l);
    for (int t = 3; t < 5; ++t) l.d()->text[t]->stxt[0]->origin.y = 15; // all on the top row
    const std::string before = dump(l.d());
    const std::string out = run(l.d());
    EXPECT_EQ(result_, FRAME_ANALYSIS_FAILED);
    EXPECT_TRUE(has(out, "Warning - num frame lines vs num lines of text inconsistent\n")) << out;
    ASSERT_NE(copy_, nullptr); // the caller's, freed by it
    EXPECT_EQ(kind_, UNTOUCHED);
    EXPECT_EQ(dump(l.d()), before);
    // The copy lives on without the given record.
    l.free_now();
    EXPECT_EQ(copy_->ntext, 5);
    EXPECT_EQ(list_of(copy_->text[0]->frame).size(), 10u);
}

TEST_F(Label_Frames_Test, NoFrameLinesAtAllAreInconsistentToo)
{
    Label l;
    l.text(TEXT_KIND_VALUE, {{{GDT_FLATNESS}, 11.5, 5}});
    l.d()->text[0]->frame = graphics_frame({0});
    const std::string out = run(l.d());
    EXPECT_EQ(result_, FRAME_ANALYSIS_FAILED);
    EXPECT_TRUE(has(out, "Warning - num frame lines vs num lines of text inconsistent\n")) << out;
    EXPECT_NE(copy_, nullptr);
}

TEST_F(Label_Frames_Test, NoLongestSeparatorOnTheLeftEdgeOfACompositeFrame)
{
    Label l;
    composite(&l, true);
    const std::string out = run(l.d());
    EXPECT_EQ(result_, FRAME_ANALYSIS_FAILED);
    EXPECT_TRUE(has(out, "Warning - unable to determine 1st frame separator\n")) << out;
    EXPECT_NE(copy_, nullptr);
}

TEST_F(Label_Frames_Test, NoTextFrameToMakeATemplateFromSendsTheCallerToItsFallback)
{
    for (const bool symbol_second : {false, true}) {
        SCOPED_TRACE(symbol_second ? "symbol second, moved first" : "symbol first");
        Label l;
        single_row(&l, false);
        l.d()->text[0]->stxt[0]->frame = graphics_frame({2}); // sub-text frames only
        if (symbol_second) std::swap(l.d()->text[0], l.d()->text[1]);
        const std::string out = run(l.d());
        EXPECT_EQ(result_, FRAME_ANALYSIS_FAILED);
        EXPECT_NE(copy_, nullptr);
        EXPECT_TRUE(has(out, "Warning - no framed value text to take the frame from\n")) << out;
    }
}

TEST_F(Label_Frames_Test, RecordsTheAnalysisCannotWorkOnAreRefusedWithoutACopy)
{
    Label no_texts;
    no_texts.line(0, 0, 10, 0);
    Label null_string;
    single_row(&null_string);
    free_dim2_subtext(&null_string.d()->text[1]->stxt[0]);
    null_string.d()->text[1]->stxt[0] = create_dim2_subtext(0);
    std::free(null_string.d()->text[1]->stxt[0]->string);
    null_string.d()->text[1]->stxt[0]->string = nullptr;
    Label short_list;
    single_row(&short_list);
    std::free(short_list.d()->text[0]->frame->graphics);
    short_list.d()->text[0]->frame->graphics = nullptr;
    for (GCO_Dimension2* d :
         {static_cast<GCO_Dimension2*>(nullptr), no_texts.d(), null_string.d(), short_list.d()}) {
        const std::string out = run(d);
        EXPECT_EQ(result_, FRAME_ANALYSIS_FAILED);
        EXPECT_EQ(copy_, nullptr);
        EXPECT_FALSE(out.empty());
    }
    EXPECT_EQ(resolve_label_text_frames(short_list.d(), nullptr, &kind_, &lines_, 8),
              FRAME_ANALYSIS_FAILED);
}

// ---- retyping and the value texts

TEST_F(Label_Frames_Test, TextsAroundTheFrameAreRetypedWhenAFrameOutsideWasDropped)
{
    Label l;
    Gco_char_block2* outside = l.text(TEXT_KIND_SIMPLE, {{chars_of("2X"), -20, 5}});
    outside->frame = graphics_frame({0});
    single_row(&l);
    for (int t = 1; t < 4; ++t) l.d()->text[t]->text_type = TEXT_KIND_SIMPLE;
    l.text(TEXT_KIND_SIMPLE, {{chars_of("x"), 60, 5}});
    run(l.d());
    ASSERT_EQ(result_, 0);
    EXPECT_EQ(types_of(copy_), std::vector<int>({TEXT_KIND_PREFIX, TEXT_KIND_VALUE, TEXT_KIND_VALUE,
                                                 TEXT_KIND_VALUE, TEXT_KIND_SUFFIX}));
    EXPECT_EQ(copy_->text[0]->frame, nullptr);
    EXPECT_EQ(list_of(sub(1)->frame), std::vector<int>({2}));
    EXPECT_EQ(list_of(copy_->text[3]->frame), std::vector<int>({5, 5, 5}));
}

TEST_F(Label_Frames_Test, AFrameDroppedWithNoTextInsideMakesEveryTextASuffix)
{
    Label l;
    single_row(&l, false);
    for (int t = 0; t < 3; ++t) l.d()->text[t]->stxt[0]->origin.y = 30; // all above the box
    l.d()->text[1]->frame = graphics_frame({0});
    const std::string out = run(l.d());
    // Every text became a suffix, and then text 0 the value text a label needs.
    ASSERT_NE(copy_, nullptr);
    EXPECT_EQ(types_of(copy_),
              std::vector<int>({TEXT_KIND_VALUE, TEXT_KIND_SUFFIX, TEXT_KIND_SUFFIX}));
    // That line is on the debug channel whatever KWL_DEBUG says; "<DEBUG>" lines otherwise not.
    EXPECT_TRUE(has(out, "<DEBUG> - No VALUE text initially, setting text[0] to "
                         "DIM2_TEXT_VALUE\n"))
        << out;
    EXPECT_FALSE(has(out, "<DEBUG> - Frame min xy")) << out;
    // One line above one frame row still counts as a single frame's line.
    EXPECT_EQ(result_, 0);
    EXPECT_EQ(lines_, 1);
}

TEST_F(Label_Frames_Test, ValueTextsAllBeyondTheFrameLeaveNoValueLinesAndAreInconsistent)
{
    Label l;
    single_row(&l, false); // no text frame outside, so no retyping by the first pass
    l.d()->text[1]->stxt[0]->origin.y = 30; // two lines above the frame, one below
    l.d()->text[2]->stxt[0]->origin.y = 40;
    l.d()->text[0]->stxt[0]->origin.y = -5;
    const std::string out = run(l.d());
    EXPECT_EQ(result_, FRAME_ANALYSIS_FAILED);
    ASSERT_NE(copy_, nullptr);
    EXPECT_EQ(types_of(copy_),
              std::vector<int>({TEXT_KIND_SUFFIX, TEXT_KIND_SUFFIX, TEXT_KIND_SUFFIX}));
    EXPECT_TRUE(has(out, "Warning - num frame lines vs num lines of text inconsistent\n")) << out;
}

struct Value_Case {
    const char* name;
    std::vector<int> types;
    int gdt_text; // -1: none
    std::vector<int> expected;
    bool gdt_line = false; // the GD&T text's retyping is written
};

TEST_F(Label_Frames_Test, ALabelAlwaysHasAValueTextAndEveryGdtTextIsOne)
{
    nx_write_environment.debug = true;
    const Value_Case cases[] = {
        {"last prefix",
         {TEXT_KIND_PREFIX, TEXT_KIND_ABOVE, TEXT_KIND_SUFFIX},
         -1,
         {TEXT_KIND_PREFIX, TEXT_KIND_VALUE, TEXT_KIND_SUFFIX}},
        {"text 0", {TEXT_KIND_SUFFIX, TEXT_KIND_AFTER}, -1, {TEXT_KIND_VALUE, TEXT_KIND_AFTER}},
        {"value kept, GD&T made value",
         {TEXT_KIND_VALUE, TEXT_KIND_SIMPLE, TEXT_KIND_PREFIX},
         2,
         {TEXT_KIND_VALUE, TEXT_KIND_SIMPLE, TEXT_KIND_VALUE},
         true},
        {"GD&T before the chosen",
         {TEXT_KIND_SIMPLE, TEXT_KIND_BELOW},
         0,
         {TEXT_KIND_VALUE, TEXT_KIND_BELOW}},
    };
    for (const Value_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label l;
        for (size_t t = 0; t < c.types.size(); ++t) {
            const int code = static_cast<int>(t) == c.gdt_text ? GDT_MODIFIER : 'a';
            l.text(c.types[t], {{{code}, 0, 0}});
        }
        const std::string out = log_.written([&] { label_frames::choose_value_texts(l.d()); });
        EXPECT_EQ(types_of(l.d()), c.expected);
        if (!c.gdt_line) continue;
        const std::string line = "<DEBUG> - changing dim->text[" + std::to_string(c.gdt_text) +
                                 "] from type '" + std::to_string(c.types[c.gdt_text]) +
                                 "' to '1'\n";
        EXPECT_TRUE(has(out, line)) << out;
    }
}

// ---- the kind by line counts

TEST(Label_Frame_Kind, FrameCoordinatesAndValueLinesDecideTheKind)
{
    struct Case {
        int coords, value_lines;
        bool fits;
        int kind, lines;
    } const cases[] = {
        {2, 1, true, FRAME_KIND_SINGLE, 1},  {3, 2, true, FRAME_KIND_SINGLE, 2},
        {5, 4, true, FRAME_KIND_SINGLE, 4},  {3, 3, true, FRAME_KIND_COMPOSITE, 2},
        {4, 2, false, UNTOUCHED, UNTOUCHED}, {4, 4, false, UNTOUCHED, UNTOUCHED},
        {0, 0, false, UNTOUCHED, UNTOUCHED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coords) + " coordinates, " + std::to_string(c.value_lines) +
                     " lines");
        int kind = UNTOUCHED, lines = UNTOUCHED;
        EXPECT_EQ(label_frames::kind_from_line_counts(c.coords, c.value_lines, &kind, &lines),
                  c.fits);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(Label_Frames_Test, ValueTextsBeyondTheFrameBecomePrefixOrSuffix)
{
    Label l;
    l.text(TEXT_KIND_VALUE, {{chars_of("2X"), 11.5, 15}}); // above the frame, first
    single_row(&l);
    l.d()->text[2]->stxt[0]->string->gco_chars[1] = GDT_MODIFIER; // two GD&T characters
    l.text(TEXT_KIND_VALUE, {{chars_of("x"), 31.5, -5}});         // below, last
    run(l.d());
    ASSERT_EQ(result_, 0);
    EXPECT_EQ(types_of(copy_), std::vector<int>({TEXT_KIND_PREFIX, TEXT_KIND_VALUE, TEXT_KIND_VALUE,
                                                 TEXT_KIND_VALUE, TEXT_KIND_SUFFIX}));
    EXPECT_EQ(kind_, FRAME_KIND_SINGLE);
    EXPECT_EQ(lines_, 1);
}

TEST_F(Label_Frames_Test, AnEmptyValueTextOnALineOfItsOwnIsRemovedOnTheLastRetry)
{
    Label l;
    single_row(&l);
    l.text(TEXT_KIND_VALUE, {{{ZID_CHAR_BLANK}, 25, 7}}); // a line of its own, inside
    run(l.d());
    ASSERT_EQ(result_, 0);
    EXPECT_EQ(copy_->ntext, 3);
    EXPECT_EQ(lines_, 1);
    EXPECT_EQ(list_of(copy_->text[2]->frame), std::vector<int>({5, 5, 5}));
}

TEST_F(Label_Frames_Test, TheLoneGdtTextMovesFirstAfterEmptyValueTextsWent)
{
    nx_write_environment.debug = true;
    for (const bool symbol_framed : {true, false}) {
        SCOPED_TRACE(symbol_framed ? "symbol framed" : "tolerance framed");
        Label l;
        composite_lines(&l);
        // "0.1", a blank inside the frame, the symbol, then the rest of the frame.
        Gco_char_block2* first = l.text(TEXT_KIND_VALUE, {TOP_TOLERANCE});
        l.text(TEXT_KIND_VALUE, {{{ZID_CHAR_BLANK}, 30, 12}});
        Gco_char_block2* symbol = l.text(TEXT_KIND_VALUE, {SYMBOL});
        for (const Cell& c : {TOP_DATUM, LOW_TOLERANCE, LOW_DATUM}) l.text(TEXT_KIND_VALUE, {c});
        l.frame_all(symbol_framed ? symbol : first);
        const std::string out = run(l.d());
        ASSERT_EQ(result_, 0);
        EXPECT_EQ(kind_, FRAME_KIND_COMPOSITE);
        ASSERT_EQ(copy_->ntext, 5);
        EXPECT_TRUE(has(out, "<DEBUG> - removing text[1]\n<DEBUG> - removing text[5]\n")) << out;
        EXPECT_TRUE(has(out, "<DEBUG> - moving gdt char at text[1] to text[0]\n")) << out;
        EXPECT_EQ(sub(0)->string->gco_chars[0], GDT_FLATNESS);
        EXPECT_EQ(sub(1)->string->nchars, 3); // "0.1"
        ASSERT_NE(copy_->text[0]->frame, nullptr);
        EXPECT_EQ(copy_->text[0]->frame->type, TEXT_FRAME_USE_GRAPHICS);
        EXPECT_EQ(list_of(sub(0)->frame), std::vector<int>({2}));
        EXPECT_EQ(list_of(copy_->text[0]->frame), std::vector<int>({3}));
        EXPECT_EQ(list_of(copy_->text[4]->frame), std::vector<int>({7, 7, 7}));
    }
}

// ---- the fonts

TEST_F(Label_Frames_Test, FramedTextsTakeTextZerosFontWhenAsked)
{
    struct Case {
        const char* name;
        bool set;
        int text0_font;
        int framed_font, outside_font;
    } const cases[] = {
        {"unset: no change", false, -1, 3, 3},
        {"-1 taken as 1", true, -1, 1, 3},
        {"text 0's own", true, 4, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nx_write_environment.set_frame_font_to_def = c.set;
        Label l;
        single_row(&l);
        for (int t = 1; t < 3; ++t) l.d()->text[t]->stxt[0]->params.font_id = 3;
        l.d()->text[0]->stxt[0]->params.font_id = c.text0_font;
        l.text(TEXT_KIND_SUFFIX, {{chars_of("x"), 60, 5}}, 3);
        l.text(TEXT_KIND_SIMPLE, {{chars_of("y"), 70, 5}}, 3); // of no group
        run(l.d());
        ASSERT_EQ(result_, 0);
        EXPECT_EQ(sub(4)->params.font_id, 3);
        EXPECT_EQ(sub(0)->params.font_id, c.set ? c.framed_font : c.text0_font);
        EXPECT_EQ(sub(2)->params.font_id, c.framed_font);
        EXPECT_EQ(sub(3)->params.font_id, c.outside_font);
    }
}

// ---- bounds

TEST_F(Label_Frames_Test, ManyGdtCharactersAndManyTextsRunPastNoList)
{
    Label gdt; // 50 GD&T characters in a label of three texts
    single_row(&gdt);
    GCO_Char_String* str = gdt.d()->text[0]->stxt[0]->string;
    std::free(str->gco_chars);
    str->nchars = 50;
    str->gco_chars = quillon_test::zeroed_array<int32_t>(50);
    std::fill(str->gco_chars, str->gco_chars + 50, GDT_FLATNESS);
    run(gdt.d());
    EXPECT_EQ(result_, 0);
    EXPECT_EQ(list_of(sub(2)->frame), std::vector<int>({4}));
    Label texts; // 40 prefix texts before the frame
    for (int t = 0; t < 40; ++t) texts.text(TEXT_KIND_PREFIX, {{chars_of("p"), -50.0 - t, 5}});
    single_row(&texts);
    run(texts.d());
    EXPECT_EQ(result_, 0);
    EXPECT_EQ(list_of(sub(41)->frame), std::vector<int>({3}));
    EXPECT_EQ(list_of(copy_->text[42]->frame), std::vector<int>({5, 5, 5}));
}

TEST_F(Label_Frames_Test, ATextInARowAboveTheCurrentOneHoldsTheRowAtTheLast)
{
    Label l;
    two_rows(&l);
    // Row 1's texts first, then row 0's: the row would run past the last one.
    GCO_Dimension2* d = l.d();
    std::rotate(d->text, d->text + 3, d->text + 5);
    run(l.d());
    ASSERT_EQ(result_, 0);
    EXPECT_EQ(lines_, 2);
    // The symbol went first; "0.2" ends the lower row and "0.1" (back on top) the held one.
    EXPECT_EQ(list_of(copy_->text[2]->frame), std::vector<int>({9, 9}));
    EXPECT_EQ(list_of(copy_->text[3]->frame), std::vector<int>({9, 9}));
}

// The analysed copies as the label writer splits them: one row holding the frame codes NX draws
// the frame from (the symbol is "<&1>").
TEST(Label_Frames_Split, AnalysedFramesBecomeOneRowOfFrameCodes)
{
    struct Case {
        const char* name;
        void (*build)(Label*);
        const char* row;
    } const cases[] = {
        {"one row, left edge at 0", [](Label* l) { single_row(l, true, 0); },
         "<&70><+><&1><+>0.1<+>A<+><&90>"},
        {"two rows", [](Label* l) { two_rows(l); },
         "<&70><+><&1><+>0.1<+>A<+><&80><+>B<+>0.2<+><&90>"},
        {"composite", [](Label* l) { composite(l); },
         "<&60><+><&1><+>0.1<+>A<+><&80>0.05<+>B<+><&90>"},
    };
    static char rows[TEXT_ROW_LIMIT][TEXT_ROW_SIZE];
    static double origins[TEXT_ROW_LIMIT][3];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label l;
        c.build(&l);
        GCO_Dimension2* copy = nullptr;
        int kind = 0, lines = 0, last = -1;
        ASSERT_EQ(resolve_label_text_frames(l.d(), &copy, &kind, &lines, 8), 0);
        std::memset(rows, 0, sizeof rows);
        std::memset(origins, 0, sizeof origins);
        EXPECT_EQ(
            process_label_frame_text_ug(copy, TEXT_LETTER_Y, kind, lines, rows, &last, origins), 0);
        EXPECT_EQ(last, 0);
        EXPECT_STREQ(rows[0], c.row);
        free_dimension2(&copy);
    }
}

} // namespace
} // namespace label_frames_test
