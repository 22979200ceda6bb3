// Character spacing fit: the three modes on one sub-text (each branch of the gap and width
// factors), single characters, two text records, the snap of near spacings to the reference
// and the reference's spacing taken by the first sub-text, characters of no width, the font
// table loads, the read failure, the writer form's widths from a font file or the built-in
// table, and the records that cannot be fitted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/char_spacing.h"
#include "nx/write/settings/nx_write_environment.h"
#include "platform/windows/fs.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using quillon_test::add_block;
using quillon_test::add_subtext;

constexpr double TOL = 1e-9;

// Codes of the test fonts. "narrow": 'A' advance 1, trailing share 0.25, gap 0.5 (for a
// character of width 1), so that n characters of width w give Wc = w (n - 0.25) and
// Wg = 0.5 w (n - 1), and W = w (1 + (n - 1) s). "wide": 'A' advance 2, trailing 0, gap 0.5:
// Wc = 2 n w. Code 1 has no width in either (the control characters of the built-in tables).
constexpr int32_t A = 'A';
constexpr int32_t NO_WIDTH = 1;

std::vector<std::string> loads;

bool test_font(const char* name, Abc_Font_Table* table)
{
    loads.emplace_back(name);
    *table = Abc_Font_Table{};
    const bool wide = std::strcmp(name, "wide") == 0;
    table->rows[A] = wide ? Abc_Font_Row{2.0, 0.0, 0.5} : Abc_Font_Row{1.0, 0.25, 0.5};
    return std::strcmp(name, "missing") != 0;
}

const Char_Width_Source TEST_SOURCE{test_font};

class Char_Spacing_Test : public ::testing::Test {
protected:
    void SetUp() override { loads.clear(); }
    void TearDown() override
    {
        free_dimension2(&d_);
        nx_write_environment.step_gap_fix = Nx_Env_Text{};
    }

    Gco_char_block2* block() { return add_block(d_, 0, 0, 0); }
    // A sub-text of n characters of the code, its width, spacing and font.
    GCO_Dim2_Subtext* sub(Gco_char_block2* b, int n, double w, double s,
                          const char* font = "narrow", int32_t code = A)
    {
        GCO_Dim2_Subtext* t = add_subtext(b, {});
        std::free(t->string->gco_chars);
        t->string->gco_chars = quillon_test::zeroed_array<int32_t>(n > 0 ? n : 1);
        for (int k = 0; k < n; ++k) t->string->gco_chars[k] = code;
        t->string->nchars = n;
        t->params.width = w;
        t->params.inter_char_spacing = s;
        std::strncpy(t->params.font_name, font, DIM2_FONT_NAME_SIZE);
        return t;
    }
    int fit(Char_Fit_Mode mode) { return fit_dim2_char_spacing(d_, TEST_SOURCE, mode); }
    std::string messages(const std::function<void()>& call) { return capture_.written(call); }

    GCO_Dimension2* d_ = create_dimension2(GCO_DIM2_EMPTY);
    quillon_test::Progress_Capture capture_;
};

// One sub-text of the narrow font in one text record; hand-worked from W, Wc and Wg above.
struct Lone_Case {
    const char* name;
    Char_Fit_Mode mode;
    int n;
    double w, s;
    double width, spacing;
};
class Char_Spacing_Lone_Test : public Char_Spacing_Test,
                               public ::testing::WithParamInterface<Lone_Case> {};

TEST_P(Char_Spacing_Lone_Test, WidthAndSpacing)
{
    const Lone_Case& c = GetParam();
    GCO_Dim2_Subtext* t = sub(block(), c.n, c.w, c.s);
    ASSERT_EQ(fit(c.mode), 0);
    EXPECT_NEAR(t->params.width, c.width, TOL);
    EXPECT_NEAR(t->params.inter_char_spacing, c.spacing, TOL);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Char_Spacing_Lone_Test,
    ::testing::Values(
        // W 11, Wc 7.5, Wg 3: f = 1.5 / 1.333 x 2 / 3 <= 1, so q = W / (Wc + Wg) and the spacing
        // f x 1.333 = 1.
        Lone_Case{"A_GapsOf3", Char_Fit_Mode::a, 4, 2.0, 1.5, 2.0 * 11.0 / 10.5, 1.0},
        // n 2, w 3: W 6.6, Wc 5.25, Wg 1.5, f = 2.4 / 1.333, e = 0.9: f e below 2.5, q 1,
        // spacing 2.4 x 0.9.
        Lone_Case{"A_GapsStretched", Char_Fit_Mode::a, 2, 3.0, 1.2, 3.0, 2.16},
        // n 2, w 2, s 1.5: W 5, Wc 3.5, Wg 1, f = 3 / 1.333, e 1.5: f e beyond 2.5, so f 2.5
        // and q = 5 / (3.5 + 2.5 x 1.333 / 3).
        Lone_Case{"A_GapsCapped", Char_Fit_Mode::a, 2, 2.0, 1.5,
                  2.0 * 5.0 / (3.5 + 2.5 * 1.333 / 3.0), 2.5 * 1.333},
        // s 2: W 6, f = 4 / 1.333 at or beyond 2.5: q = 6 / 4.5, spacing 4.
        Lone_Case{"A_GapsBeyondCap", Char_Fit_Mode::a, 2, 2.0, 2.0, 2.0 * 6.0 / 4.5, 4.0},
        // s 0.5: W 5 below Wc 7.5, f = 0.5 / 1.333 x 2 / 3: q = 5 / 10.5, spacing 1/3.
        Lone_Case{"A_Narrower", Char_Fit_Mode::a, 4, 2.0, 0.5, 2.0 * 5.0 / 10.5, 1.0 / 3.0},
        // n 2, s 0.75: W = Wc = 3.5, f = 1.5 / 1.333 above 1: e = 1 / f, f 1,
        // q = 3.5 / (3.5 + 1.333 / 1.5).
        Lone_Case{"A_NarrowerClosesGaps", Char_Fit_Mode::a, 2, 2.0, 0.75,
                  2.0 * 3.5 / (3.5 + 1.333 / 1.5), 1.333},
        // f = 5, e = 3.5 / 3: q = 11 / 10.5, spacing 1 + 0.5.
        Lone_Case{"B_Wide", Char_Fit_Mode::b, 4, 2.0, 1.5, 2.0 * 11.0 / 10.5, 1.5},
        // s 1.2: W 9.2, f 2, e = 1.7 / 3 <= 1: f = 2 x 1.7 / 3, q 1.
        Lone_Case{"B_GapsShrunk", Char_Fit_Mode::b, 4, 2.0, 1.2, 2.0, 1.0 + 0.2 * 1.7 / 3.0},
        // n 3, s 1.3: W 7.2, Wc 5.5, Wg 2, f 3, e 0.85: f e reaches 2.5 but e <= 1, so f = 2.55
        // and q 1.
        Lone_Case{"B_GapsShrunkPastCap", Char_Fit_Mode::b, 3, 2.0, 1.3, 2.0, 1.255},
        // k = 11 / 10.5 scales w and the sums to fill W, e 1: spacing 1 + k / 10.
        Lone_Case{"C_Wider", Char_Fit_Mode::c, 4, 2.0, 1.5, 2.0 * 11.0 / 10.5,
                  1.0 + 0.1 * 11.0 / 10.5},
        // s 0.8: W 6.8, k = 6.8 / 10.5 below 1.
        Lone_Case{"C_Narrower", Char_Fit_Mode::c, 4, 2.0, 0.8, 2.0 * 6.8 / 10.5,
                  1.0 + 0.1 * 6.8 / 10.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Char_Spacing_Test, ModeCFillsTheTargetWidthExactly)
{
    for (double s : {0.8, 1.0, 1.5, 3.0}) {
        free_dimension2(&d_);
        d_ = create_dimension2(GCO_DIM2_EMPTY);
        GCO_Dim2_Subtext* t = sub(block(), 4, 2.0, s);
        ASSERT_EQ(fit(Char_Fit_Mode::c), 0);
        // The characters and gaps at the new width: w' (4 - 0.25 + 3 x 0.5) = W = 2 (1 + 3 s).
        EXPECT_NEAR(t->params.width * 5.25, 2.0 * (1.0 + 3.0 * s), TOL) << s;
    }
}

// A single character: W = w, no gaps, so f = s - 1 (s above 1) or 0.1 in mode A, 10 (s - 1) in
// mode B; its width stays. Mode C scales its width as any other: w' x 0.75 = W.
struct Single_Case {
    Char_Fit_Mode mode;
    double s;
    double width, spacing;
};
class Char_Spacing_Single_Test : public Char_Spacing_Test,
                                 public ::testing::WithParamInterface<Single_Case> {};

TEST_P(Char_Spacing_Single_Test, KeepsItsWidthOutsideModeC)
{
    const Single_Case& c = GetParam();
    GCO_Dim2_Subtext* t = sub(block(), 1, 2.0, c.s);
    ASSERT_EQ(fit(c.mode), 0);
    EXPECT_NEAR(t->params.width, c.width, TOL);
    EXPECT_NEAR(t->params.inter_char_spacing, c.spacing, TOL);
}

INSTANTIATE_TEST_SUITE_P(Modes, Char_Spacing_Single_Test,
                         ::testing::Values(Single_Case{Char_Fit_Mode::a, 1.5, 2.0, 0.5 * 1.333},
                                           Single_Case{Char_Fit_Mode::a, 0.8, 2.0, 0.1 * 1.333},
                                           Single_Case{Char_Fit_Mode::b, 1.5, 2.0, 1.5},
                                           Single_Case{Char_Fit_Mode::c, 1.5, 2.0 / 0.75,
                                                       1.0 + 0.1 / 0.75}));

TEST_F(Char_Spacing_Test, TwoTextRecordsStretchTheGapsWithoutCap)
{
    // Mode A, W 11, Wc 7.5, Wg 3: f = 1.5 / 1.333 x 2 / 3 times e = 3.5 / 3, q 1.
    GCO_Dim2_Subtext* t = sub(block(), 4, 2.0, 1.5);
    block();
    ASSERT_EQ(fit(Char_Fit_Mode::a), 0);
    EXPECT_NEAR(t->params.width, 2.0, TOL);
    EXPECT_NEAR(t->params.inter_char_spacing, 1.5 * 2.0 / 3.0 * 3.5 / 3.0, TOL);
}

// Mode B on the wide font: W <= Wc, so two characters of spacing s keep s (f = 10 (s - 1) <= 1).
// The reference is record 0's first sub-text; record 1's second is compared with it.
struct Snap_Case {
    double reference_s;
    double other_s;
    int other_index;
    double other_spacing;
};
class Char_Spacing_Snap_Test : public Char_Spacing_Test,
                               public ::testing::WithParamInterface<Snap_Case> {};

TEST_P(Char_Spacing_Snap_Test, NearSpacingsOfOtherRecordsTakeTheReference)
{
    const Snap_Case& c = GetParam();
    GCO_Dim2_Subtext* reference = sub(block(), 2, 2.0, c.reference_s, "wide");
    Gco_char_block2* second = block();
    GCO_Dim2_Subtext* other = nullptr;
    if (c.other_index == 1) sub(second, 1, 2.0, 1.3, "wide"); // spacing 1.3: never near
    other = sub(second, 2, 2.0, c.other_s, "wide");
    ASSERT_EQ(fit(Char_Fit_Mode::b), 0);
    EXPECT_NEAR(reference->params.inter_char_spacing, c.reference_s, TOL);
    EXPECT_NEAR(other->params.inter_char_spacing, c.other_spacing, TOL);
}

INSTANTIATE_TEST_SUITE_P(Ratios, Char_Spacing_Snap_Test,
                         ::testing::Values(Snap_Case{1.00, 1.02, 1, 1.00},
                                           Snap_Case{1.00, 0.99, 1, 1.00},
                                           Snap_Case{1.00, 1.049, 1, 1.00},
                                           Snap_Case{1.00, 1.06, 1, 1.06},
                                           Snap_Case{1.00, 0.97, 1, 0.97},
                                           // the same sub-text index as the reference
                                           Snap_Case{1.00, 1.02, 0, 1.02},
                                           // a reference spacing of 0 is no measure
                                           Snap_Case{0.00, 0.01, 1, 0.01}));

TEST_F(Char_Spacing_Test, TheFirstSubtextTakesALaterReferenceSpacing)
{
    // Mode B: the lone character gets 1 + 10 (1.3 - 1) / 10 = 1.3; the reference (two wide
    // characters, s 1.02) 1.02, which the first sub-text then takes; its width stays.
    Gco_char_block2* b = block();
    GCO_Dim2_Subtext* first = sub(b, 1, 2.0, 1.3, "wide");
    GCO_Dim2_Subtext* reference = sub(b, 2, 2.0, 1.02, "wide");
    ASSERT_EQ(fit(Char_Fit_Mode::b), 0);
    EXPECT_NEAR(reference->params.inter_char_spacing, 1.02, TOL);
    EXPECT_NEAR(first->params.inter_char_spacing, 1.02, TOL);
    EXPECT_NEAR(first->params.width, 2.0, TOL);
}

TEST_F(Char_Spacing_Test, AFirstSubtextWithoutStringStillTakesTheReferenceSpacing)
{
    Gco_char_block2* b = block();
    GCO_Dim2_Subtext* first = sub(b, 2, 2.0, 7.0);
    gco_free(first->string->gco_chars);
    gco_free(first->string);
    first->string = nullptr;
    sub(b, 2, 2.0, 1.02, "wide");
    ASSERT_EQ(fit(Char_Fit_Mode::b), 0);
    EXPECT_NEAR(first->params.inter_char_spacing, 1.02, TOL);
    EXPECT_EQ(first->params.width, 2.0);
}

// Characters without width (and an empty string) give Wc + Wg = 0: the factors that divide by
// it are 1, so the width stays and the spacing is the mode's gap factor; nothing infinite.
struct No_Width_Case {
    const char* name;
    Char_Fit_Mode mode;
    int n;
    double s;
    double spacing;
};
class Char_Spacing_No_Width_Test : public Char_Spacing_Test,
                                   public ::testing::WithParamInterface<No_Width_Case> {};

TEST_P(Char_Spacing_No_Width_Test, FactorsOfOne)
{
    const No_Width_Case& c = GetParam();
    GCO_Dim2_Subtext* t = sub(block(), c.n, 2.0, c.s, "narrow", NO_WIDTH);
    ASSERT_EQ(fit(c.mode), 0);
    ASSERT_TRUE(std::isfinite(t->params.width));
    ASSERT_TRUE(std::isfinite(t->params.inter_char_spacing));
    EXPECT_NEAR(t->params.width, 2.0, TOL);
    EXPECT_NEAR(t->params.inter_char_spacing, c.spacing, TOL);
}

INSTANTIATE_TEST_SUITE_P(Modes, Char_Spacing_No_Width_Test,
                         ::testing::Values(
                             // W 8 above Wc 0; f = s - 1 = 0.5 <= 1: q = W / 0.
                             No_Width_Case{"A_Wider", Char_Fit_Mode::a, 3, 1.5, 0.5 * 1.333},
                             // k = W / 0 is 1, so f 1 and q = W / 0.
                             No_Width_Case{"C_Wider", Char_Fit_Mode::c, 3, 1.5, 1.1},
                             // s -1: W -2 <= Wc 0; f -20: q = W / (0 + 0 e).
                             No_Width_Case{"B_Narrower", Char_Fit_Mode::b, 3, -1.0, -1.0},
                             // An empty string: W = w (1 - s) = -1.
                             No_Width_Case{"A_Empty", Char_Fit_Mode::a, 0, 1.5, 0.5 * 1.333},
                             No_Width_Case{"C_Empty", Char_Fit_Mode::c, 0, 1.5, 1.1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Char_Spacing_Test, ATableIsLoadedWhenTheFontChangesOrHasNoName)
{
    Gco_char_block2* b = block();
    for (const char* font : {"narrow", "narrow", "", "", "wide", "narrow"})
        sub(b, 2, 1.0, 1.0, font);
    ASSERT_EQ(fit(Char_Fit_Mode::a), 0);
    EXPECT_EQ(loads, (std::vector<std::string>{"narrow", "", "", "wide", "narrow"}));
}

TEST_F(Char_Spacing_Test, AFontNameFillingItsFieldIsReadWithoutItsEnd)
{
    GCO_Dim2_Subtext* t = sub(block(), 2, 1.0, 1.0);
    std::memset(t->params.font_name, 'x', DIM2_FONT_NAME_SIZE);
    ASSERT_EQ(fit(Char_Fit_Mode::a), 0);
    EXPECT_EQ(loads, (std::vector<std::string>{std::string(DIM2_FONT_NAME_SIZE, 'x')}));
}

TEST_F(Char_Spacing_Test, AFontThatCannotBeLoadedChangesNothing)
{
    Gco_char_block2* b = block();
    sub(b, 4, 2.0, 1.5);
    sub(b, 4, 2.0, 1.5, "missing");
    GCO_Dimension2* before = copy_dimension2(&d_);
    std::string log;
    log = messages([&] { EXPECT_EQ(fit(Char_Fit_Mode::a), -1); });
    EXPECT_TRUE(dimension2_equal(before, d_));
    EXPECT_NE(log.find("Error - unable to load the character widths of font 'missing'"),
              std::string::npos)
        << log;
    free_dimension2(&before);
}

// The writer form takes its widths from read_abc_font_file: the font's file in KW_TFONT_DIR when
// there is one (here the narrow font's widths under the name "blockfont"), else the built-in
// table. Four 'A' of width 2 at spacing 1.5 (W 11). Built-in blockfont 'A': advance 0.989584,
// trailing gap 0.197923, gap step 0.09, so Wc = 2 (4 x 0.989584 - 0.197923) = 7.520826 and
// Wg = 2 x 3 x 0.09 = 0.54. Mode A: f = 1.5 / 1.333 x 2 / 0.54 is past the cap, so the width is
// 2 x 11 / (Wc + Wg) and the spacing f x 1.333 = 3 / 0.54. Mode C: k = 11 / (Wc + Wg) fills W,
// the width 2 k and the spacing 1 + k / 10. The file's narrow widths give the lone cases above.
TEST_F(Char_Spacing_Test, TheWriterFormFitsFromTheFontFileOrTheBuiltinTable)
{
    char folder[] = "/tmp/quillon_chsp_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::ofstream(std::string(folder) + "/blockfont.txt") << "0 0 0 0\n65 1 0.25 0.5\n";
    const double builtin_sum = 7.520826 + 0.54;
    struct {
        const char* gap_fix;
        bool from_file;
        double width, spacing;
    } cases[] = {
        {"", false, 22 / builtin_sum, 3 / 0.54},
        {"STEP", false, 22 / builtin_sum, 1 + 1.1 / builtin_sum},
        {"", true, 2.0 * 11.0 / 10.5, 1.0},
        {"STEP", true, 2.0 * 11.0 / 10.5, 1.0 + 0.1 * 11.0 / 10.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gap_fix) + (c.from_file ? " file" : " built-in"));
        nx_write_environment.step_gap_fix = Nx_Env_Text{c.gap_fix[0] != '\0', c.gap_fix};
        nx_write_environment.tfont_dir = Nx_Env_Text{c.from_file, c.from_file ? folder : ""};
        free_dimension2(&d_);
        d_ = create_dimension2(GCO_DIM2_EMPTY);
        GCO_Dim2_Subtext* t = sub(block(), 4, 2.0, 1.5, "blockfont");
        EXPECT_EQ(fit_dim2_char_spacing(d_), 0);
        EXPECT_NEAR(t->params.width, c.width, TOL);
        EXPECT_NEAR(t->params.inter_char_spacing, c.spacing, TOL);
    }
    nx_write_environment.tfont_dir = Nx_Env_Text{};
    platform_remove_tree(folder);
}

TEST_F(Char_Spacing_Test, ModeByTheGapFixVariable)
{
    EXPECT_EQ(char_fit_mode(Nx_Env_Text{}), Char_Fit_Mode::a);
    EXPECT_EQ(char_fit_mode(Nx_Env_Text{true, "STEP"}), Char_Fit_Mode::c);
    EXPECT_EQ(char_fit_mode(Nx_Env_Text{true, "step"}), Char_Fit_Mode::b);
    EXPECT_EQ(char_fit_mode(Nx_Env_Text{true, ""}), Char_Fit_Mode::b);
    EXPECT_EQ(char_fit_mode(Nx_Env_Text{true, "ON"}), Char_Fit_Mode::b);
}

TEST_F(Char_Spacing_Test, WithoutTextsOrStringsNothingIsDone)
{
    EXPECT_EQ(fit(Char_Fit_Mode::a), 0);
    Gco_char_block2* b = block();
    GCO_Dim2_Subtext* t = sub(b, 2, 2.0, 1.5);
    t->params.font_id = DIM2_FONT_UTF8; // bytes, no codes of the tables
    ASSERT_EQ(fit(Char_Fit_Mode::a), 0);
    EXPECT_EQ(t->params.width, 2.0);
    EXPECT_EQ(t->params.inter_char_spacing, 1.5);
    EXPECT_TRUE(loads.empty());
}

// Records that cannot be fitted: an error line, -1, nothing changed.
struct Bad_Case {
    const char* name;
    int nchars;
    bool chars;
    double w, s;
};
class Char_Spacing_Bad_Test : public Char_Spacing_Test,
                              public ::testing::WithParamInterface<Bad_Case> {};

TEST_P(Char_Spacing_Bad_Test, RefusedUnchanged)
{
    const Bad_Case& c = GetParam();
    Gco_char_block2* b = block();
    sub(b, 2, 2.0, 1.5);
    GCO_Dim2_Subtext* t = sub(b, c.nchars > 0 ? c.nchars : 1, c.w, c.s);
    t->string->nchars = c.nchars;
    if (!c.chars) {
        std::free(t->string->gco_chars);
        t->string->gco_chars = nullptr;
    }
    GCO_Dimension2* before = copy_dimension2(&d_);
    const std::string log = messages([&] { EXPECT_EQ(fit(Char_Fit_Mode::a), -1); });
    EXPECT_TRUE(dimension2_equal(before, d_));
    EXPECT_NE(log.find("cannot be fitted"), std::string::npos) << log;
    free_dimension2(&before);
}

INSTANTIATE_TEST_SUITE_P(Records, Char_Spacing_Bad_Test,
                         ::testing::Values(Bad_Case{"NegativeCount", -3, true, 2.0, 1.5},
                                           Bad_Case{"NoCharacters", 2, false, 2.0, 1.5},
                                           Bad_Case{"WidthNotANumber", 2, true, NAN, 1.5},
                                           Bad_Case{"SpacingInfinite", 2, true, 2.0, INFINITY},
                                           Bad_Case{"SpacingOverflows", 2, true, 2.0, 1.7e308}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Char_Spacing_Test, NoRecordIsAnError)
{
    const std::string log = messages(
        [&] { EXPECT_EQ(fit_dim2_char_spacing(nullptr, TEST_SOURCE, Char_Fit_Mode::a), -1); });
    EXPECT_NE(log.find("Error - "), std::string::npos) << log;
}

} // namespace
