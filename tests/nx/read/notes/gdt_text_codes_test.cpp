// The control-code parser of drafting object texts: the codes of the bracket and dollar tables
// with their warnings, segments started by parameter codes, frames, score lines, fractions and
// the origin moved for the lines a string starts, damaged and unbounded input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/notes/gdt_text_codes.h"
#include "tests/support/progress_capture.h"

namespace {

constexpr double kEps = 1e-12;

// Base values handed to the parser; the caller's sub-text differs in font and density so that a
// default taken from the base shows.
constexpr int kBaseFont = 6;
constexpr int kBaseDensity = 2;
constexpr double kBaseAngle = 30.0;
constexpr double kSize = 4.0, kWidth = 2.0, kGap = 0.5, kSpacing = 3.0;
constexpr int kColour = 7;

std::vector<int> codes_of(const GCO_Dim2_Subtext& s)
{
    if (s.string == nullptr) return {};
    return std::vector<int>(s.string->gco_chars, s.string->gco_chars + s.string->nchars);
}

std::vector<int> codes(const std::string& text)
{
    std::vector<int> c;
    for (char ch : text) c.push_back(static_cast<signed char>(ch));
    return c;
}

int occurrences(const std::string& log, const std::string& what)
{
    int n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
}

class Gdt_Text_Codes : public testing::Test {
protected:
    void SetUp() override
    {
        block_ = create_dim2_text(0);
        ASSERT_NE(block_, nullptr);
        block_->origin = {10, 20, 0};
        block_->nlines = 1;
    }
    void TearDown() override { free_dimension2_text(&block_); }

    // Appends a sub-text as the caller does before each string: line nline, height 4, width 2,
    // gap 0.5, spacing 3, colour 7, font 1, density 1.
    void append_subtext(int nline = 1, const std::string& text = "")
    {
        GCO_Dim2_Subtext* s = create_dim2_subtext(0);
        ASSERT_NE(s, nullptr);
        s->nline = nline;
        s->params = {};
        s->params.height = kSize, s->params.width = kWidth, s->params.inter_char_spacing = kGap;
        s->params.line_spacing = kSpacing, s->params.colour = kColour;
        s->params.font_id = 1, s->params.text_density = 1;
        if (!text.empty()) {
            gco_free(s->string->gco_chars);
            s->string->gco_chars = static_cast<int32_t*>(gco_calloc(text.size(), sizeof(int32_t)));
            for (size_t i = 0; i < text.size(); ++i) s->string->gco_chars[i] = text[i];
            s->string->nchars = static_cast<int32_t>(text.size());
        }
        auto* grown = static_cast<GCO_Dim2_Subtext**>(gco_realloc(
            block_->stxt, static_cast<size_t>(block_->nstxt + 1) * sizeof(*block_->stxt)));
        ASSERT_NE(grown, nullptr);
        block_->stxt = grown;
        block_->stxt[block_->nstxt++] = s;
    }

    // Parses text into a fresh sub-text (one already in the block unless the test made others);
    // the log of the call is kept in log_.
    int parse(const std::string& text)
    {
        if (block_->nstxt == 0) append_subtext();
        int rc = 0;
        log_ = capture_.written([&] {
            rc = util_gdt_parse_text(block_, text.data(), static_cast<int>(text.size()), kBaseFont,
                                     kBaseDensity, kBaseAngle, kSize, kWidth, kGap, kSpacing);
        });
        return rc;
    }

    std::vector<std::vector<int>> all_codes() const
    {
        std::vector<std::vector<int>> c;
        for (int i = 0; i < block_->nstxt; ++i) c.push_back(codes_of(*block_->stxt[i]));
        return c;
    }
    const GCO_Dim2_Subtext& sub(int i) const { return *block_->stxt[i]; }

    Gco_char_block2* block_ = nullptr;
    std::string log_;
    quillon_test::Progress_Capture capture_;
};

TEST_F(Gdt_Text_Codes, CodesOfTheTablesAndTheirWarnings)
{
    struct Case {
        std::string text;
        std::vector<int> want;
        std::string warning; // "" for a silent parse
    } cases[] = {
        {"<#b><#c><#d><#e><#f><#g><#h>", {137, 133, 139, 143, 150, 144, 145}, ""},
        {"<#z>", {'#'}, "Warning - Unknown control character <#z> found in Text\n"},
        {"<#>", {'#'}, "Warning - Unknown control character <#> found in Text\n"},
        {"$$$<$>$s", {36, 60, 62, 130}, ""},
        {"$a$b$c$d$e$f$g$h$i$j$k$l$m",
         {152, 151, 153, 154, 155, 156, 160, 159, 158, 157, 163, 161, 162},
         ""},
        {"$n$o$p$q$r$t$u", {165, 167, 170, 168, 131, 132, 135}, ""},
        {"$x", {'$', 'x'}, ""},
        {"a$", {'a', '$'}, ""},
        {"<$s><$t>", {130, 132}, ""},
        {"<$q>", {'$'}, "Warning - Unknown control character <$q> found in Text\n"},
        {"<%SYM>", {'%', 'S', 'Y', 'M'}, "Warning - UD symbol %SYM unsupported \n"},
        {"<&E><&F><&S><&T>", {176, 175, 173, 174}, ""},
        {"<&Q>", {'&'}, "Warning - Unknown control character <&Q> found in Text\n"},
        {"<&1><&7><&13><&14><&15>", {151, 157, 163, 165, 164}, ""},
        {"<&99>", {'&'}, "Warning - Unknown control character <&99> found in Text\n"},
        {"<&>", {'&'}, "Warning - Unknown control character <&0> found in Text\n"},
        {"<&000014>", {165}, ""}, // the whole number, never cut after 5 characters
        {"<&99999999999>", {'&'}, "Warning - Unknown control character <&2147483647> found"},
        {"<(>a<)>", {40, 'a', 41}, ""},
        {"<E><J><M><O><P><S>", {169, 146, 167, 131, 170, 168}, ""},
        {"a<N>b", {'a', 'b'}, ""},
        {"a<+>b", {'a', 124, 'b'}, ""}, // no frame kind: a bar
        {"<B2>", {32, 32}, ""},
        {"<B2.4>", {32, 32}, "Warning - Non integer in <B> Text\n"},
        {"<B2.6>", {32, 32, 32}, "Warning - Non integer in <B> Text\n"},
        {"<B0>", {32}, ""},
        {"<B-3>", {32}, ""},
        {"<Bnan>", {32}, ""},
        {"<Q1!2>", {'1', '/', '2'}, "Warning - Fraction via <R> or <Q> or <V> \n"},
        {"<R3!4>", {'3', '/', '4'}, "Warning - Fraction via <R> or <Q> or <V> \n"},
        {"<V!>", {'/'}, "Warning - Fraction via <R> or <Q> or <V> \n"},
        {"<K>", codes("<K>"), "Warning - Unknown control character <K> found in Text\n"},
        {"<W1>", codes("<W1>"), "Warning - Unknown control character <W> found in Text\n"},
        {"<>", codes("<>"), "Warning - Unknown control character <> found in Text\n"},
        {"x<C", {'x', '<', 'C'}, "Error - Mismatched <> in text string\n"},
        {"\xc8\x7f", {200 - 256, 127}, ""}, // a byte above 127 reads negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TearDown();
        SetUp();
        ASSERT_EQ(parse(c.text), 0);
        ASSERT_EQ(block_->nstxt, 1);
        EXPECT_EQ(codes_of(sub(0)), c.want);
        if (c.warning.empty())
            EXPECT_EQ(log_, "");
        else
            EXPECT_EQ(occurrences(log_, c.warning), 1) << log_;
        EXPECT_EQ(block_->origin.y, 20);
    }
}

TEST_F(Gdt_Text_Codes, NoFixedRoomForCodesNamesOrBlanks)
{
    const std::string name(100, 'n');
    const std::string plain(1200, 'p');
    ASSERT_EQ(parse("<%" + name + ">" + plain), 0);
    ASSERT_EQ(block_->nstxt, 1);
    EXPECT_EQ(sub(0).string->nchars, 1 + 100 + 1200);
    EXPECT_EQ(occurrences(log_, "UD symbol %" + name + " unsupported"), 1);

    TearDown();
    SetUp();
    // A hostile blank count is held rather than exhausting memory.
    ASSERT_EQ(parse("<B1e12>"), 0);
    EXPECT_EQ(sub(0).string->nchars, 4096);
}

TEST_F(Gdt_Text_Codes, ParameterCodesStartASegment)
{
    using Get = std::function<double(const GCO_Dim2_Subtext&)>;
    const Get height = [](const GCO_Dim2_Subtext& s) { return s.params.height; };
    const Get width = [](const GCO_Dim2_Subtext& s) { return s.params.width; };
    const Get density = [](const GCO_Dim2_Subtext& s) { return s.params.text_density; };
    const Get font = [](const GCO_Dim2_Subtext& s) { return s.params.font_id; };
    const Get gap = [](const GCO_Dim2_Subtext& s) { return s.params.inter_char_spacing; };
    const Get slant = [](const GCO_Dim2_Subtext& s) { return s.params.slant; };
    const Get spacing = [](const GCO_Dim2_Subtext& s) { return s.params.line_spacing; };
    struct Case {
        std::string code;
        Get field;
        double want;
    } cases[] = {
        {"<C2>", height, 8},
        {"<C2>", width, 4},
        {"<C>", height, 4},
        {"<D3>", density, 3},
        {"<D7>", density, 1},
        {"<D0>", density, 1},
        {"<D>", density, kBaseDensity},
        {"<F5>", font, 5},
        {"<F>", font, kBaseFont},
        {"<F-99999999999>", font, -2147483648.0}, // held to the int range
        {"<G2>", gap, 1.0},
        {"<G>", gap, 0.5},
        {"<H>", height, 2},
        {"<L>", width, 1},
        {"<I45>", slant, std::numbers::pi / 4},
        {"<I>", slant, std::numbers::pi / 6},
        {"<Z3>", spacing, 6}, // above 1: damped by 1.5
        {"<Z0.5>", spacing, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TearDown();
        SetUp();
        ASSERT_EQ(parse("a" + c.code + "b"), 0);
        ASSERT_EQ(block_->nstxt, 2);
        EXPECT_EQ(all_codes(), (std::vector<std::vector<int>>{{'a'}, {'b'}}));
        EXPECT_NEAR(c.field(sub(1)), c.want, kEps);
        EXPECT_EQ(sub(1).nline, 1); // the same line: the origin stays
        EXPECT_EQ(block_->origin.y, 20);
        EXPECT_EQ(log_, "");
    }
}

TEST_F(Gdt_Text_Codes, ParameterCodeOnAnEmptySubTextChangesIt)
{
    ASSERT_EQ(parse("<C2>x"), 0);
    ASSERT_EQ(block_->nstxt, 1);
    EXPECT_EQ(sub(0).params.height, 8);
    EXPECT_EQ(codes_of(sub(0)), codes("x"));
}

TEST_F(Gdt_Text_Codes, AStringOfOnlyASizeCode)
{
    // The block's only sub-text stays, without characters.
    ASSERT_EQ(parse("<C2>"), 0);
    ASSERT_EQ(block_->nstxt, 1);
    EXPECT_EQ(sub(0).string->nchars, 0);

    // With other sub-texts before it, the empty one is dropped.
    TearDown();
    SetUp();
    append_subtext(1, "q");
    append_subtext(1);
    ASSERT_EQ(parse("<C2>"), 0);
    ASSERT_EQ(block_->nstxt, 1);
    EXPECT_EQ(codes_of(sub(0)), codes("q"));
}

TEST_F(Gdt_Text_Codes, AStringOfOnlyASpacingCodeGivesOneBlank)
{
    ASSERT_EQ(parse("<Z3>"), 0);
    ASSERT_EQ(block_->nstxt, 1);
    EXPECT_EQ(codes_of(sub(0)), std::vector<int>{32});
    EXPECT_EQ(sub(0).params.line_spacing, kSpacing); // the change went to the dropped sub-text

    // Not the whole string: no blank.
    TearDown();
    SetUp();
    ASSERT_EQ(parse("<Z3>x"), 0);
    EXPECT_EQ(all_codes(), (std::vector<std::vector<int>>{{'x'}}));
    EXPECT_EQ(sub(0).params.line_spacing, 6);
}

TEST_F(Gdt_Text_Codes, SingleFramesOnePerCell)
{
    ASSERT_EQ(parse("<&70><+>A<+>B<+><&90>"), 0);
    ASSERT_EQ(block_->nstxt, 2); // the third cell is empty and dropped
    EXPECT_EQ(all_codes(), (std::vector<std::vector<int>>{{'A'}, {'B'}}));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const GCO_Text_Frame* f = sub(i).frame;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->type, TEXT_FRAME_RECTANGULAR);
        EXPECT_EQ(f->length, -1.0);
        EXPECT_EQ(f->height, -1.0);
        EXPECT_EQ(f->end_size, -1.0);
        EXPECT_EQ(f->colour, kColour);
        EXPECT_EQ(f->int_colour, kColour);
        EXPECT_EQ(f->line_font, 1);
        EXPECT_EQ(f->line_density, 1);
        EXPECT_EQ(f->line_width, 0.0);
        EXPECT_EQ(f->ngraphics, 0);
        EXPECT_EQ(f->graphics, nullptr);
        EXPECT_EQ(sub(i).params.line_spacing, kSpacing); // the first sub-text: no growth
    }
    EXPECT_NE(sub(0).frame, sub(1).frame);
    EXPECT_EQ(block_->origin.y, 20);
}

TEST_F(Gdt_Text_Codes, AFrameAfterAnUnframedSubTextGrowsBothSpacings)
{
    append_subtext(1, "q");
    append_subtext(1);
    ASSERT_EQ(parse("<&70><+>A<&90>"), 0);
    ASSERT_EQ(block_->nstxt, 2);
    EXPECT_NEAR(sub(0).params.line_spacing, 4, kEps);
    EXPECT_NEAR(sub(1).params.line_spacing, 4, kEps);
    // The frame end takes the frame off the sub-text that holds the buffered A.
    EXPECT_EQ(codes_of(sub(1)), codes("A"));
    EXPECT_EQ(sub(1).frame, nullptr);
}

TEST_F(Gdt_Text_Codes, CompositeFramesOnTwoLines)
{
    ASSERT_EQ(parse("<&60><+>A<+><&80><+>B<+><&90>"), 0);
    ASSERT_EQ(block_->nstxt, 2);
    EXPECT_EQ(all_codes(), (std::vector<std::vector<int>>{{'A'}, {'B'}}));
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(sub(i).frame, nullptr);
        EXPECT_EQ(sub(i).frame->type, TEXT_FRAME_COMPOSITE);
        EXPECT_EQ(sub(i).nline, i + 1);
    }
    EXPECT_EQ(block_->nlines, 2);
    // One new line of height 4, spacing 3: 2 x 4 + 4 x (3 - 1) = 16 down, at a base angle of 0.
    EXPECT_NEAR(block_->origin.y, 4, kEps);
    EXPECT_NEAR(block_->origin.x, 10, kEps);
}

TEST_F(Gdt_Text_Codes, NewLinesMoveTheOriginAlongTheBaseAngle)
{
    // A second string into the same block: only its own new lines move the origin.
    append_subtext(1, "q");
    append_subtext(1);
    block_->params.base_angle = std::numbers::pi / 6;
    ASSERT_EQ(parse("a<&80>b<&80><&80>c"), 0);
    ASSERT_EQ(block_->nstxt, 4);
    EXPECT_EQ(all_codes(), (std::vector<std::vector<int>>{{'q'}, {'a'}, {'b'}, {'c'}}));
    EXPECT_EQ(sub(2).nline, 2);
    EXPECT_EQ(sub(3).nline, 4); // two new lines, one sub-text
    EXPECT_EQ(block_->nlines, 4);
    // Two changes of line, 16 each.
    EXPECT_NEAR(block_->origin.x, 10 + 32 * 0.5, kEps);
    EXPECT_NEAR(block_->origin.y, 20 - 32 * std::sqrt(3.0) / 2, kEps);
}

TEST_F(Gdt_Text_Codes, ANewLineOfSpacingOneOrLessStepsTwoHeights)
{
    // Spacing 3 x 0.25 = 0.75 carried to the new line: no extra room, 2 x 4 down.
    ASSERT_EQ(parse("<Z0.25>a<&80>b"), 0);
    ASSERT_EQ(block_->nstxt, 2);
    EXPECT_NEAR(sub(1).params.line_spacing, 0.75, kEps);
    EXPECT_NEAR(block_->origin.y, 12, kEps);
}

TEST_F(Gdt_Text_Codes, ScoreLinesToggle)
{
    ASSERT_EQ(parse("<U>ab<U>c"), 0);
    ASSERT_EQ(block_->nstxt, 2);
    EXPECT_EQ(all_codes(), (std::vector<std::vector<int>>{{'a', 'b'}, {'c'}}));
    const GCO_Text_Score* s = sub(0).score;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, 0);
    EXPECT_EQ(s->colour, kColour);
    EXPECT_EQ(s->dist, 0.0);
    EXPECT_EQ(s->line_font, 1);
    EXPECT_EQ(s->line_density, 1);
    EXPECT_EQ(s->line_width, 0.0);
    EXPECT_EQ(s->graphics, -1);
    EXPECT_EQ(sub(1).score, nullptr);

    TearDown();
    SetUp();
    ASSERT_EQ(parse("x<A>y"), 0);
    ASSERT_EQ(block_->nstxt, 2);
    EXPECT_EQ(sub(0).score, nullptr);
    ASSERT_NE(sub(1).score, nullptr);
    EXPECT_EQ(sub(1).score->type, 2);
    EXPECT_EQ(codes_of(sub(1)), codes("y"));
}

TEST_F(Gdt_Text_Codes, FractionModeSplitsAtTheBang)
{
    block_->params.base_angle = std::numbers::pi / 6;
    ASSERT_EQ(parse("<T1!2>"), 0);
    ASSERT_EQ(block_->nstxt, 2);
    EXPECT_EQ(all_codes(), (std::vector<std::vector<int>>{{'1'}, {'2'}}));
    EXPECT_EQ(sub(1).nline, 2);
    EXPECT_EQ(block_->nlines, 2);
    EXPECT_NEAR(sub(0).params.line_spacing, 4.5, kEps);
    EXPECT_NEAR(sub(1).params.line_spacing, 4.5, kEps);
    // Up by 4 cos 30; then down for the new line: 2 x 4 + 4 x 3.5 = 22.
    const double c30 = std::sqrt(3.0) / 2;
    EXPECT_NEAR(block_->origin.y, 20 + 4 * c30 - 22 * c30, kEps);
    EXPECT_NEAR(block_->origin.x, 10 + 22 * 0.5, kEps);
    EXPECT_EQ(log_, "");

    // A bang with nothing before it splits nothing; '>' is dropped in fraction mode and "<T"
    // stays in force to the end of the string.
    TearDown();
    SetUp();
    ASSERT_EQ(parse("<T>!a>b"), 0);
    EXPECT_EQ(all_codes(), (std::vector<std::vector<int>>{{'a', 'b'}}));
    EXPECT_EQ(block_->nlines, 1);
}

TEST_F(Gdt_Text_Codes, MismatchedBracketIsReportedOnceAndKept)
{
    ASSERT_EQ(parse("ab<C"), 0);
    EXPECT_EQ(all_codes(), (std::vector<std::vector<int>>{codes("ab<C")}));
    EXPECT_EQ(occurrences(log_, "Error - Mismatched <> in text string\n"), 1);
    EXPECT_EQ(occurrences(log_, "Warning"), 0);
}

TEST_F(Gdt_Text_Codes, ReadsOnlyCountCharacters)
{
    append_subtext();
    const char text[] = {'a', 'b', 'c', '<', 'Z', '>'}; // no terminator
    ASSERT_EQ(util_gdt_parse_text(block_, text, 3, 1, 1, 0, 4, 2, 0.5, 3), 0);
    EXPECT_EQ(all_codes(), (std::vector<std::vector<int>>{codes("abc")}));
    ASSERT_EQ(util_gdt_parse_text(block_, nullptr, 0, 1, 1, 0, 4, 2, 0.5, 3), 0);
    EXPECT_EQ(all_codes(), (std::vector<std::vector<int>>{codes("abc")}));
}

TEST_F(Gdt_Text_Codes, BadArgumentsLeaveTheBlockAlone)
{
    EXPECT_EQ(util_gdt_parse_text(nullptr, "a", 1, 1, 1, 0, 4, 2, 0.5, 3), -1);
    EXPECT_EQ(util_gdt_parse_text(block_, "a", 1, 1, 1, 0, 4, 2, 0.5, 3), -1); // no sub-text
    EXPECT_EQ(block_->nstxt, 0);
    append_subtext();
    EXPECT_EQ(util_gdt_parse_text(block_, nullptr, 2, 1, 1, 0, 4, 2, 0.5, 3), -1);
    EXPECT_EQ(sub(0).string->nchars, 0);
}

TEST_F(Gdt_Text_Codes, ASubTextWithoutAStringGetsOne)
{
    append_subtext();
    free_dim2_subtext(&block_->stxt[0]);
    block_->stxt[0] = create_dim2_subtext(0);
    gco_free(block_->stxt[0]->string->gco_chars);
    gco_free(block_->stxt[0]->string);
    block_->stxt[0]->string = nullptr;
    ASSERT_EQ(parse("ab"), 0);
    ASSERT_NE(sub(0).string, nullptr);
    EXPECT_EQ(codes_of(sub(0)), codes("ab"));
}

TEST_F(Gdt_Text_Codes, RunningOutOfMemoryFailsAndLeavesAWholeBlock)
{
    // Every allocation in turn fails: -1, every sub-text left in the block whole (the sanitizer
    // sees nothing leaked or freed twice); enough memory parses the string.
    const std::string text = "<U>a<U>b<&70><+>c<+>d<&90><&80>e";
    int rc = -1;
    for (long k = 0; k < 200 && rc != 0; ++k) {
        SCOPED_TRACE(k);
        TearDown();
        SetUp();
        append_subtext();
        gco_fail_allocations_after(k);
        rc = parse(text);
        gco_fail_allocations_after(-1);
        if (rc != 0) {
            EXPECT_EQ(rc, -1);
        }
        for (int i = 0; i < block_->nstxt; ++i) {
            ASSERT_NE(block_->stxt[i], nullptr);
            ASSERT_NE(block_->stxt[i]->string, nullptr);
        }
    }
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(all_codes(), (std::vector<std::vector<int>>{{'a'}, {'b'}, {'c'}, {'d'}, {'e'}}));
    EXPECT_EQ(block_->nlines, 2);
}

} // namespace
