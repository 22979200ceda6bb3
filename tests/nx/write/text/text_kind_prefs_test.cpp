// One text kind's preferences from a dimension2 text, a dimension item's line style and the "CR"
// radius text, against the stand-in's preferences.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/text/text_prefs.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using quillon_test::add_block;
using quillon_test::add_subtext;

// ---- line styles

struct Line_Style_Case {
    // The first three values go into the call; the last two are what the font and density slots of
    // the style must hold afterwards.
    int line_font, density;
    double width;
    int nx_font, nx_density;
};

TEST(Text_Kind_Prefs_Line_Style, FontAndDensityAsNxTakesThem)
{
    // Line fonts 1 to 7 are taken as they are, and 0, 8 and -3 fall back to 1. The density follows
    // the rule of densities elsewhere: 1 to 3 stay, 0 is read from the width with 0.2 and 0.5 as
    // the bounds, and anything else gives 1.
    const Line_Style_Case cases[] = {
        {1, 1, 0, 1, 1},    {2, 2, 0, 2, 2},   {7, 3, 0, 7, 3},    {0, 1, 0, 1, 1},
        {8, 1, 0, 1, 1},    {-3, 1, 0, 1, 1},  {4, 0, 0.19, 4, 3}, {4, 0, 0.2, 4, 1},
        {4, 0, 0.49, 4, 1}, {4, 0, 0.5, 4, 2}, {4, 4, 0.1, 4, 1},  {4, -1, 0.9, 4, 1},
    };
    const int style = DRF_I_EXTENSION_2_STYLE;
    for (const Line_Style_Case& c : cases) {
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        // The index passed is that of the font; the density goes into the slot right after it. The
        // checks on the colour and on the slot after the density make sure that no more than this
        // pair is written.
        set_line_font_density_ug(mpi, style + DRF_STYLE_FONT, c.line_font, c.density, c.width);
        const std::string label = "font " + std::to_string(c.line_font) + " density " +
                                  std::to_string(c.density) + " width " + std::to_string(c.width);
        EXPECT_EQ(mpi[style + DRF_STYLE_FONT], c.nx_font) << label;
        EXPECT_EQ(mpi[style + DRF_STYLE_DENSITY], c.nx_density) << label;
        EXPECT_EQ(mpi[style + DRF_STYLE_COLOUR], 0) << "the colour is not touched";
        EXPECT_EQ(mpi[style + DRF_STYLE_DENSITY + 1], 0) << label;
    }
}

TEST(Text_Kind_Prefs_Line_Style, AnIndexOutsideTheArrayWritesNothing)
{
    // The two guards lie directly beside the array, so a write at index -1 or one past the end
    // would hit a -7 and show.
    struct Guarded {
        int before = -7;
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        int after = -7;
    } g;
    // The last index is refused as well, although the font would still fit there, because the
    // density would land one past the end. Nothing of the pair may be written then, which the loop
    // over the array checks.
    for (int index : {-1, NX_DRF_INTEGER_PREFERENCES - 1, NX_DRF_INTEGER_PREFERENCES}) {
        set_line_font_density_ug(g.mpi, index, 3, 2, 0);
        EXPECT_EQ(g.before, -7) << index;
        EXPECT_EQ(g.after, -7) << index;
    }
    for (int v : g.mpi) EXPECT_EQ(v, 0);
    set_line_font_density_ug(g.mpi, NX_DRF_INTEGER_PREFERENCES - 2, 3, 2, 0);
    EXPECT_EQ(g.mpi[NX_DRF_INTEGER_PREFERENCES - 2], 3) << "the last pair inside is written";
    EXPECT_EQ(g.mpi[NX_DRF_INTEGER_PREFERENCES - 1], 2);
    // A null array with a good index must simply return; reaching the end of the test is the
    // check.
    set_line_font_density_ug(nullptr, 0, 3, 2, 0);
}

// ---- the "CR" radius text

struct Dimension {
    // The holder owns the dimension with all texts added to it and frees them however the test
    // ends. It must not be copied, since both copies would free the same record.
    GCO_Dimension2* d = create_dimension2(0);
    ~Dimension() { free_dimension2(&d); }
};

// The dimension's texts, each as its sub-texts' strings joined by '|'.
std::vector<std::string> texts_of(const GCO_Dimension2* d)
{
    // Follows each text, sub-text and string pointer without a test for null, so it is only for
    // dimensions whose lists are whole. The damaged dimension further down is checked by its count
    // of texts instead.
    std::vector<std::string> out;
    for (int i = 0; i < d->ntext; ++i) {
        std::string t;
        for (int j = 0; j < d->text[i]->nstxt; ++j) {
            if (j > 0) t += '|';
            const GCO_Char_String* s = d->text[i]->stxt[j]->string;
            for (int k = 0; k < s->nchars; ++k) t += static_cast<char>(s->gco_chars[k]);
        }
        out.push_back(t);
    }
    return out;
}

void add_text(GCO_Dimension2* d, const std::vector<std::string>& subtexts)
{
    Gco_char_block2* b = add_block(d, 0, 0, 0);
    for (const std::string& s : subtexts) {
        GCO_Dim2_Subtext* st = add_subtext(b, {});
        // The characters that add_subtext made are replaced by those of the test, so the old array
        // is freed first. The new one has one zero cell more than nchars counts, which also gives
        // an empty string an array of its own.
        std::free(st->string->gco_chars);
        st->string->nchars = static_cast<int32_t>(s.size());
        st->string->gco_chars = static_cast<int32_t*>(std::calloc(s.size() + 1, sizeof(int32_t)));
        for (size_t k = 0; k < s.size(); ++k) st->string->gco_chars[k] = s[k];
    }
}

// The strings left are in the form texts_of gives, sub-texts joined by '|', so "5|X" is one text
// with two sub-texts and {"CR", "CR"} is two texts.
struct Cr_Case {
    const char* name;
    int dim_type, sub_type;
    std::vector<std::vector<std::string>> texts;
    std::vector<std::string> left;
    bool symbol;
};

TEST(Text_Kind_Prefs_Cr, TheFirstCrOfARadiusDimensionBecomesTheRadiusSymbol)
{
    // Just one sub-text goes, and its text goes with it only when nothing else is in it: {"CR"},
    // {"12.5"} leaves one text, {"CR", "5"} keeps its "5". In the row with three of them the first
    // is taken out and two remain. The string has to be exactly "CR", in capitals, and the
    // dimension radial of the inner or outer variant.
    const std::vector<Cr_Case> cases = {
        {"alone in its text",
         DIM2_RADIAL,
         DIM2_SUB_RADIAL_OUTER,
         {{"CR"}, {"12.5"}},
         {"12.5"},
         true},
        {"beside a value",
         DIM2_RADIAL,
         DIM2_SUB_RADIAL_INNER,
         {{"12.5"}, {"CR", "5"}},
         {"12.5", "5"},
         true},
        {"the last sub-text",
         DIM2_RADIAL,
         DIM2_SUB_RADIAL_OUTER,
         {{"5", "X", "CR"}},
         {"5|X"},
         true},
        {"only the first",
         DIM2_RADIAL,
         DIM2_SUB_RADIAL_OUTER,
         {{"CR", "CR"}, {"CR"}},
         {"CR", "CR"},
         true},
        {"not exactly CR",
         DIM2_RADIAL,
         DIM2_SUB_RADIAL_OUTER,
         {{"CRR", "C", "cr", "R"}},
         {"CRR|C|cr|R"},
         false},
        {"a linear dimension", DIM2_LINEAR, DIM2_SUB_RADIAL_OUTER, {{"CR"}}, {"CR"}, false},
        {"a radius of another variant", DIM2_RADIAL, 1, {{"CR"}}, {"CR"}, false},
        {"no texts", DIM2_RADIAL, DIM2_SUB_RADIAL_OUTER, {}, {}, false},
    };
    for (const Cr_Case& c : cases) {
        Dimension h;
        h.d->dim_type = c.dim_type;
        h.d->sub_type = c.sub_type;
        for (const auto& t : c.texts) add_text(h.d, t);
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        // Starts from 1 so that the rows which must leave the radius symbol alone have a value to
        // find again. The return value is 0 whether or not something was taken out.
        mpi[DRF_I_RADIUS_SYMBOL] = 1;
        EXPECT_EQ(strip_cr_radius_text(h.d, mpi), 0) << c.name;
        EXPECT_EQ(texts_of(h.d), c.left) << c.name;
        EXPECT_EQ(mpi[DRF_I_RADIUS_SYMBOL], c.symbol ? DRF_RADIUS_SYMBOL_CR : 1) << c.name;
    }
}

TEST(Text_Kind_Prefs_Cr, DamagedListsAndUtf8Strings)
{
    Dimension h;
    h.d->dim_type = DIM2_RADIAL;
    h.d->sub_type = DIM2_SUB_RADIAL_OUTER;
    add_text(h.d, {"5"});
    add_text(h.d, {"CR"});
    // A null sub-text entry and a null text are passed over; the UTF-8 form reads as its bytes.
    free_dim2_subtext(&h.d->text[0]->stxt[0]);
    GCO_Dim2_Subtext* s = h.d->text[1]->stxt[0];
    s->params.font_id = DIM2_FONT_UTF8;
    // The two cells are cleared and then only their first bytes are written. The string still
    // counts 2, now meaning two bytes: read as whole cells, the first would hold both letters at
    // once and the second nothing, and "CR" would not be found.
    std::memset(s->string->gco_chars, 0, 2 * sizeof(int32_t));
    std::memcpy(s->string->gco_chars, "CR", 2);
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    EXPECT_EQ(strip_cr_radius_text(h.d, mpi), 0);
    // The text with the emptied entry is the one that stays; the "CR" text was its only sub-text
    // and is gone.
    EXPECT_EQ(h.d->ntext, 1);
    EXPECT_EQ(mpi[DRF_I_RADIUS_SYMBOL], DRF_RADIUS_SYMBOL_CR);
    EXPECT_EQ(strip_cr_radius_text(nullptr, mpi), 0);
    add_text(h.d, {"CR"});
    EXPECT_EQ(strip_cr_radius_text(h.d, nullptr), 0) << "without preferences the text still goes";
    EXPECT_EQ(h.d->ntext, 1);
}

// ---- one text kind

using writer_test::has;

// Every variable the kind's preferences read.
const char* const KIND_VARIABLES[] = {
    "KWL_TOL_TEXT_SIZE_FAC",  "KWL_MIN_TEXT0_ASPECT",   "KWL_1LINE_APPTEXT_SIZE_FAC",
    "KWL_NO_TXT_GAP_ADJUST",  "KWL_TXT_GAP_ASPECT_FAC", "KWL_TXT_ASPECT_FAC",
    "KW_DEFAULT_FONT_ID",     "KW_UG_STEP_GAP_FIX",     "KWL_LINE_SPACE_FAC",
    "KWL_APP_LINE_SPACE_FAC", "KWL_TOL_LINE_SPACE"};

struct Sub {
    double height = 3.5, width = 2.8, spacing = 1.333, line_spacing = 0, slant = 0;
    int colour = 0xFF0000, font = 3, density = 1;
    double text_width = 0.3;
    std::string chars = "10";
};

class Text_Kind_Prefs : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        // Unset before the base set-up, so that a variable from the shell cannot reach settings
        // read during it.
        for (const char* v : KIND_VARIABLES) unsetenv(v);
        Writer_Test::SetUp();
    }
    void TearDown() override
    {
        // The texts made by text_of are freed here, while the session of the fixture is still up.
        // The reference lets the free function work on the pointer kept in the list and not on a
        // copy.
        for (Gco_char_block2*& b : blocks_) free_dimension2_text(&b);
        Writer_Test::TearDown();
        for (const char* v : KIND_VARIABLES) unsetenv(v);
        // Comes last, after the variables are gone, so that the settings read from them return to
        // their unset state for the next test.
        read_nx_write_environment();
    }

    // A text of the type whose sub-texts are as given (one line each).
    Gco_char_block2* text_of(const std::vector<Sub>& subs, int type = TEXT_KIND_VALUE,
                             double base_angle = 0)
    {
        // Builds a text with one line whatever the number of sub-texts; a test that needs two
        // lines changes nlines afterwards.
        Gco_char_block2* b = create_dim2_text(0);
        b->text_type = type;
        b->nlines = 1;
        b->params.base_angle = base_angle;
        for (const Sub& u : subs) {
            GCO_Dim2_Subtext* s = add_subtext(b, {});
            std::free(s->string->gco_chars);
            s->string->nchars = static_cast<int32_t>(u.chars.size());
            s->string->gco_chars =
                static_cast<int32_t*>(std::calloc(u.chars.size() + 1, sizeof(int32_t)));
            for (size_t k = 0; k < u.chars.size(); ++k) s->string->gco_chars[k] = u.chars[k];
            s->params.height = u.height, s->params.width = u.width;
            s->params.inter_char_spacing = u.spacing, s->params.line_spacing = u.line_spacing;
            s->params.slant = u.slant, s->params.colour = u.colour, s->params.font_id = u.font;
            s->params.text_density = u.density, s->params.text_width = u.text_width;
        }
        // The fixture keeps the text and frees it in TearDown. Callers may change it or free a
        // sub-text in it, but must not free the text itself.
        blocks_.push_back(b);
        return b;
    }

    static Drf_Preference_Arrays prefs()
    {
        Drf_Preference_Arrays p;
        EXPECT_EQ(ask_drf_preferences(NULL_TAG, &p), 0);
        return p;
    }
    // Puts markers into the preferences, so that a value the call leaves shows.
    static void mark(double size_marker)
    {
        Drf_Preference_Arrays p = prefs();
        // Only the reals are marked; colours, fonts and densities keep their values. After the
        // call a real that still reads as the marker was not written.
        for (int r = 0; r < NX_DRF_REAL_PREFERENCES; ++r) p.reals[r] = size_marker;
        ASSERT_EQ(set_drf_preferences(NULL_TAG, p), 0);
    }
    static double slant()
    {
        // The slant is not among the drafting preferences but in the text parameter block, so it
        // is read with a call of its own and a marker set by mark does not touch it.
        int integers[NX_TEXT_PARAMETER_INTEGERS] = {};
        double reals[NX_TEXT_PARAMETER_REALS] = {};
        EXPECT_EQ(uf5523(integers, reals), 0);
        return reals[DRF_TEXT_BLOCK_SLANT];
    }
    // These turn an offset within a kind into the index for the dimension text; the bases for
    // integers and reals differ, so the two must not be mixed.
    static int dim(int offset) { return DRF_DIMENSION_TEXT.integer_base + offset; }
    static int dim_r(int offset) { return DRF_DIMENSION_TEXT.real_base + offset; }

    std::vector<Gco_char_block2*> blocks_;
};

TEST_F(Text_Kind_Prefs, OneSubTextSetsItsKindAngleAndSlant)
{
    mark(-5);
    Sub u;
    u.slant = 0.2618;
    const Gco_char_block2* t = text_of({u}, TEXT_KIND_VALUE, -0.5236);
    ASSERT_EQ(change_drafting_text2_ug(t, DRF_DIMENSION_TEXT.integer_base,
                                       DRF_DIMENSION_TEXT.real_base, 0, -1),
              0);
    const Drf_Preference_Arrays p = prefs();
    int red = 0;
    // The expected colour comes from the same mapping function, so the test holds no colour number
    // and checks only that the sub-text's colour went through it.
    map_catia_colour(NX_COLOUR_KIND_RGB, 0xFF0000, &red);
    EXPECT_EQ(p.integers[dim(DRF_KIND_COLOUR)], red);
    EXPECT_GE(p.integers[dim(DRF_KIND_FONT)], 1) << "a font position counts from 1";
    EXPECT_DOUBLE_EQ(p.reals[dim_r(DRF_KIND_SIZE)], 3.5);
    // Width 2.8 over height 3.5. The angle further down is brought into the range of a full turn,
    // so -30 degrees is stored as 330.
    EXPECT_DOUBLE_EQ(p.reals[dim_r(DRF_KIND_ASPECT)], 0.8);
    EXPECT_NEAR(p.reals[dim_r(DRF_KIND_GAP)], 1.0, 1e-12) << "spacing 1.333 over 1.333";
    EXPECT_DOUBLE_EQ(p.reals[dim_r(DRF_KIND_LINE_SPACING)], 1.0) << "line spacing 0 reads as 1";
    EXPECT_NEAR(p.reals[DRF_R_TEXT_ANGLE], 330.0, 1e-3) << "-0.5236 rad is -30 degrees";
    EXPECT_NEAR(slant(), 15.0, 1e-3) << "0.2618 rad";
    // Nothing of another kind moves.
    for (int r :
         {DRF_TOLERANCE_TEXT.real_base, DRF_APPENDED_TEXT.real_base, DRF_AID_TEXT.real_base})
        for (int o = 0; o <= DRF_KIND_LINE_SPACING; ++o) EXPECT_EQ(p.reals[r + o], -5) << r + o;
    EXPECT_EQ(p.reals[DRF_R_TOLERANCE_LINE_SPACE], -5);
}

TEST_F(Text_Kind_Prefs, DensityFromTheSubTextOnlyWithoutQex)
{
    struct Case {
        int qex, density;
        double width;
        int expected;
    };
    // A density of 0 is read from the text width: 0.1 is thin, 0.3 normal, 0.7 heavy. A given 2
    // wins over the width, and an unknown 9 gives normal. In the last row qex is on and the -4 put
    // in beforehand has to survive.
    const Case cases[] = {{0, 0, 0.1, DRF_DENSITY_THIN},   {0, 0, 0.3, DRF_DENSITY_NORMAL},
                          {0, 0, 0.7, DRF_DENSITY_HEAVY},  {0, 2, 0.1, DRF_DENSITY_HEAVY},
                          {0, 9, 0.1, DRF_DENSITY_NORMAL}, {2, 0, 0.1, -4}};
    for (const Case& c : cases) {
        Drf_Preference_Arrays p = prefs();
        p.integers[DRF_AID_TEXT.integer_base + DRF_KIND_DENSITY] = -4;
        ASSERT_EQ(set_drf_preferences(NULL_TAG, p), 0);
        nx_write_settings.qex = c.qex;
        Sub u;
        u.density = c.density, u.text_width = c.width;
        EXPECT_EQ(change_drafting_text2_ug(text_of({u}), DRF_AID_TEXT.integer_base,
                                           DRF_AID_TEXT.real_base, 0, -1),
                  0);
        EXPECT_EQ(prefs().integers[DRF_AID_TEXT.integer_base + DRF_KIND_DENSITY], c.expected)
            << "qex " << c.qex << " density " << c.density << " width " << c.width;
    }
}

// Null and "" are different here: null leaves the variable unset, while an empty
// KWL_NO_TXT_GAP_ADJUST still counts as set.
struct Gap_Case {
    const char* gap_fix;   // null: unset
    const char* no_adjust; // KWL_NO_TXT_GAP_ADJUST, null: unset
    const char* aspect_fac;
    int qex;
    double spacing, width, gap;
};

TEST_F(Text_Kind_Prefs, GapFactorByTheFittingRule)
{
    // Without a rule the gap is the spacing over 1.333. Under "2" a spacing close to a whole
    // number gives that number less 1, so 3.0 gives 2 and 1.0005 gives 0, while 2.5 falls back to
    // the division. Under "1", "STEP" and "ONE" it is the part above 1 times 10: 1.2 gives 2, 1.5
    // gives 5.
    const Gap_Case cases[] = {
        {nullptr, nullptr, nullptr, 0, 1.333, 2.8, 1.0},
        {nullptr, nullptr, nullptr, 0, 2.666, 2.8, 2.0},
        {"2", nullptr, nullptr, 0, 2.0, 2.8, 1.0},
        {"2", nullptr, nullptr, 0, 1.0005, 2.8, 0.0},
        {"2", nullptr, nullptr, 0, 3.0, 2.8, 2.0},
        {"2", nullptr, nullptr, 0, 2.5, 2.8, 2.5 / 1.333},
        {"1", nullptr, nullptr, 0, 1.2, 2.8, 2.0},
        {"STEP", nullptr, nullptr, 0, 1.2, 2.8, 2.0},
        {"ONE", nullptr, nullptr, 0, 1.5, 2.8, 5.0},
        {"0", nullptr, nullptr, 0, 1.333, 2.8, 1.0},
        {"step", nullptr, nullptr, 0, 1.333, 2.8, 1.0},
        {"2", "", nullptr, 2, 2.0, 2.8, 2.0 * 0.8},
        {nullptr, "", "3", 2, 1.5, 2.8, 1.5 * 0.8 * 3},
        {nullptr, "", "3", 2, 1.5, 3.5, 1.5},
        {nullptr, "", "3", 0, 1.333, 2.8, 1.0},
        {nullptr, nullptr, "3", 2, 1.333, 2.8, 1.0},
    };
    // With qex and KWL_NO_TXT_GAP_ADJUST set, the fix rules are passed over and the gap is spacing
    // times aspect: 2.0 x 0.8 = 1.6. The extra factor joins in for the aspect 0.8, 1.5 x 0.8 x 3 =
    // 3.6, but not for the aspect 1 of width 3.5. Without qex, or with the factor alone, the usual
    // division holds.
    for (const Gap_Case& c : cases) {
        for (const char* v :
             {"KW_UG_STEP_GAP_FIX", "KWL_NO_TXT_GAP_ADJUST", "KWL_TXT_GAP_ASPECT_FAC"})
            unsetenv(v);
        if (c.gap_fix != nullptr) setenv("KW_UG_STEP_GAP_FIX", c.gap_fix, 1);
        if (c.no_adjust != nullptr) setenv("KWL_NO_TXT_GAP_ADJUST", c.no_adjust, 1);
        if (c.aspect_fac != nullptr) setenv("KWL_TXT_GAP_ASPECT_FAC", c.aspect_fac, 1);
        // Read again for each row, after the variables are set and before the call, so that the
        // call works with the values of this row.
        read_nx_write_environment();
        nx_write_settings.qex = c.qex;
        Sub u;
        u.spacing = c.spacing, u.width = c.width;
        EXPECT_EQ(change_drafting_text2_ug(text_of({u}), DRF_DIMENSION_TEXT.integer_base,
                                           DRF_DIMENSION_TEXT.real_base, 0, -1),
                  0);
        EXPECT_NEAR(prefs().reals[dim_r(DRF_KIND_GAP)], c.gap, 1e-9)
            << "fix " << (c.gap_fix ? c.gap_fix : "-") << " adjust " << (c.no_adjust != nullptr)
            << " qex " << c.qex << " spacing " << c.spacing << " width " << c.width;
    }
}

// The dimension size is written into the preferences of the dimension text before the call, since
// the one-line rules compare the text's height with it. A tolerance type of -1 is passed where the
// text belongs to no tolerance.
struct Size_Case {
    const char* name;
    int qex;
    const char *tol_fac, *one_line_fac;
    Drf_Text_Kind kind;
    int text_type, nlines, tolerance_type;
    double dimension_size;
    std::string chars;
    double size;
    const char* line; // a debug line the call writes, or ""
};

TEST_F(Text_Kind_Prefs, TwoLineToleranceAndToleranceLikeSuffixSizes)
{
    const Drf_Text_Kind tol = DRF_TOLERANCE_TEXT, app = DRF_APPENDED_TEXT;
    // The height is 2.5 throughout. Types 6 and 15 divide it by the two-line factor, 2.5 / 1.25 =
    // 2.0, and type 5 does not. The one-line factor gives 2.5 / 2 = 1.25, but only when the height
    // equals the dimension size, so 3.5 leaves it. A suffix counts as a tolerance when it holds a
    // sign, as in "A+0.1", or is just a number, brackets and blanks included; the letter in "0.5
    // A" rules it out.
    const Size_Case cases[] = {
        {"two-line type 6", 2, "1.25", nullptr, tol, TEXT_KIND_UPPER_TOL, 1, 6, 5, "1", 2.0,
         "tol text height adjusted"},
        {"two-line type 15", 2, "1.25", nullptr, tol, TEXT_KIND_UPPER_TOL, 1, 15, 5, "1", 2.0,
         "tolerance type = 15"},
        {"one-line type under the two-line factor", 2, "1.25", nullptr, tol, TEXT_KIND_UPPER_TOL, 1,
         5, 2.5, "1", 2.5, "tolerance type = 5"},
        {"without qex", 0, "1.25", nullptr, tol, TEXT_KIND_UPPER_TOL, 1, 6, 5, "1", 2.5, ""},
        {"a factor of 0 is none", 2, "0", nullptr, tol, TEXT_KIND_UPPER_TOL, 1, 6, 5, "1", 2.5, ""},
        {"one-line type 2 on the value's line", 2, nullptr, "2", tol, TEXT_KIND_UPPER_TOL, 1, 2,
         2.5, "1", 1.25, "1 line tol text height adjusted"},
        {"one-line type 2 smaller than the value", 2, nullptr, "2", tol, TEXT_KIND_UPPER_TOL, 1, 2,
         3.5, "1", 2.5, "tolerance type = 2"},
        {"a signed suffix", 2, nullptr, "2", app, TEXT_KIND_SUFFIX, 1, -1, 2.5, "A+0.1", 1.25,
         "suffix text height adjusted"},
        {"a plus-minus after", 2, nullptr, "2", app, TEXT_KIND_AFTER, 1, -1, 2.5,
         std::string(1, static_cast<char>(ZID_CHAR_PLUS_MINUS)) + "X", 1.25,
         "suffix text height adjusted"},
        {"a number in brackets", 2, nullptr, "2", app, TEXT_KIND_SUFFIX, 1, -1, 2.5, "(0,5) ", 1.25,
         "suffix text height adjusted"},
        {"a word", 2, nullptr, "2", app, TEXT_KIND_SUFFIX, 1, -1, 2.5, "0.5 A", 2.5,
         "Suffix text contains char 'A'(65), non tolerance type assumed"},
        {"two lines", 2, nullptr, "2", app, TEXT_KIND_SUFFIX, 2, -1, 2.5, "+0.1", 2.5, ""},
        {"a prefix", 2, nullptr, "2", app, TEXT_KIND_PREFIX, 1, -1, 2.5, "+0.1", 2.5, ""},
        {"another height", 2, nullptr, "2", app, TEXT_KIND_SUFFIX, 1, -1, 3.5, "+0.1", 2.5, ""},
    };
    for (const Size_Case& c : cases) {
        unsetenv("KWL_TOL_TEXT_SIZE_FAC");
        unsetenv("KWL_1LINE_APPTEXT_SIZE_FAC");
        if (c.tol_fac != nullptr) setenv("KWL_TOL_TEXT_SIZE_FAC", c.tol_fac, 1);
        if (c.one_line_fac != nullptr) setenv("KWL_1LINE_APPTEXT_SIZE_FAC", c.one_line_fac, 1);
        read_nx_write_environment();
        nx_write_settings.qex = c.qex;
        Drf_Preference_Arrays p = prefs();
        // The dimension text's size is written in every row, because the rows differ in it and one
        // left over from the row before could switch the one-line rule on or off.
        p.reals[dim_r(DRF_KIND_SIZE)] = c.dimension_size;
        ASSERT_EQ(set_drf_preferences(NULL_TAG, p), 0);
        Sub u;
        u.height = 2.5, u.chars = c.chars;
        Gco_char_block2* t = text_of({u}, c.text_type);
        t->nlines = c.nlines;
        const std::string text = messages([&] {
            EXPECT_EQ(change_drafting_text2_ug(t, c.kind.integer_base, c.kind.real_base, 0,
                                               c.tolerance_type),
                      0)
                << c.name;
        });
        EXPECT_NEAR(prefs().reals[c.kind.real_base + DRF_KIND_SIZE], c.size, 1e-12) << c.name;
        // An empty line in a row asks for the opposite: no message about an adjusted height may
        // appear. Rows that keep the height but name a line still expect that line.
        const bool logged = *c.line != '\0' ? has(text, c.line) : !has(text, "height adjusted");
        EXPECT_TRUE(logged) << c.name << ": " << text;
    }
}

TEST_F(Text_Kind_Prefs, WithQexTheFirstWideSubTextGivesTheLook)
{
    nx_write_settings.qex = 2;
    // The three look different to the rule: flat has height 0 and so no aspect, narrow has 0.2 / 4
    // = 0.05, which is too small, and wide has 1.5 / 2 = 0.75. The search passes two and takes the
    // third, which the message calls 2 because it counts from 0.
    Sub narrow, wide, flat;
    narrow.height = 4, narrow.width = 0.2; // aspect 0.05
    flat.height = 0, flat.width = 3;
    wide.height = 2, wide.width = 1.5;
    Gco_char_block2* t = text_of({flat, narrow, wide});
    std::string text = messages([&] {
        EXPECT_EQ(change_drafting_text2_ug(t, DRF_DIMENSION_TEXT.integer_base,
                                           DRF_DIMENSION_TEXT.real_base, 0, -1),
                  0);
    });
    EXPECT_TRUE(has(text, "INFO : subtxt 2 used to specify def char height, width, aspect etc\n"))
        << text;
    EXPECT_DOUBLE_EQ(prefs().reals[dim_r(DRF_KIND_SIZE)], 2.0);
    EXPECT_DOUBLE_EQ(prefs().reals[dim_r(DRF_KIND_ASPECT)], 0.75);

    // None wide enough: the first one, and -99 with everything set.
    mark(-5);
    Gco_char_block2* none = text_of({narrow, flat});
    // The special return value is no failure: the first sub-text is used and everything is set, as
    // the checks below show, with size 4.0 and aspect 0.05. A caller that takes any value but 0
    // for an error would be wrong here.
    EXPECT_EQ(change_drafting_text2_ug(none, DRF_DIMENSION_TEXT.integer_base,
                                       DRF_DIMENSION_TEXT.real_base, 0, -1),
              TEXT_PREFS_FIRST_SUBTEXT_USED);
    const Drf_Preference_Arrays p = prefs();
    EXPECT_DOUBLE_EQ(p.reals[dim_r(DRF_KIND_SIZE)], 4.0);
    EXPECT_DOUBLE_EQ(p.reals[dim_r(DRF_KIND_ASPECT)], 0.05);
    EXPECT_NEAR(p.reals[dim_r(DRF_KIND_GAP)], 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(p.reals[dim_r(DRF_KIND_LINE_SPACING)], 1.0);
    EXPECT_DOUBLE_EQ(p.reals[DRF_R_TEXT_ANGLE], 0.0);

    // A lower threshold lets the narrow one pass; without qex the first always gives the look.
    set_env("KWL_MIN_TEXT0_ASPECT", "0.01");
    EXPECT_EQ(change_drafting_text2_ug(none, DRF_DIMENSION_TEXT.integer_base,
                                       DRF_DIMENSION_TEXT.real_base, 0, -1),
              0);
    // Without qex the search is not made, so the first sub-text of t decides, the one with height
    // 0. Its height is not written, which leaves the 4.0 of the call before, and the aspect
    // becomes 1 instead of a division by 0.
    nx_write_settings.qex = 0;
    text = messages([&] {
        EXPECT_EQ(change_drafting_text2_ug(t, DRF_DIMENSION_TEXT.integer_base,
                                           DRF_DIMENSION_TEXT.real_base, 0, -1),
                  0);
    });
    EXPECT_FALSE(has(text, "subtxt")) << text;
    EXPECT_DOUBLE_EQ(prefs().reals[dim_r(DRF_KIND_SIZE)], 4.0) << "height 0 leaves the size";
    EXPECT_DOUBLE_EQ(prefs().reals[dim_r(DRF_KIND_ASPECT)], 1.0) << "no aspect computed";
}

TEST_F(Text_Kind_Prefs, FontAspectTableScalesTheAspectWithQex)
{
    // The matching row is the second, so a lookup that took the first row would double the aspect
    // instead. With qex the result is 0.8 x 1.5 = 1.2; without it the table is ignored and 0.8
    // stays.
    nx_mapping_tables.font_aspects = {{7, 2.0}, {3, 1.5}};
    Sub u; // font 3, aspect 0.8
    for (int qex : {2, 0}) {
        nx_write_settings.qex = qex;
        const std::string text = messages([&] {
            EXPECT_EQ(change_drafting_text2_ug(text_of({u}), DRF_DIMENSION_TEXT.integer_base,
                                               DRF_DIMENSION_TEXT.real_base, 0, -1),
                      0);
        });
        EXPECT_NEAR(prefs().reals[dim_r(DRF_KIND_ASPECT)], qex != 0 ? 1.2 : 0.8, 1e-12);
        EXPECT_EQ(has(text, "Aspect ratio for font_id 3 set to 1.200000"), qex != 0) << text;
    }
}

// Null leaves a variable unset. The last value is the slot for the line space of tolerances, which
// has to keep the -5 marker unless the tolerance kind itself is written.
struct Spacing_Case {
    int qex;
    const char *line_fac, *app_fac, *tol_space;
    Drf_Text_Kind kind;
    double line_spacing, expected;
    double tol_line_space; // the tolerance kind's line spacing is MPR 39
};

TEST_F(Text_Kind_Prefs, LineSpacingOverItsFactor)
{
    const Drf_Text_Kind d = DRF_DIMENSION_TEXT, a = DRF_APPENDED_TEXT, t = DRF_TOLERANCE_TEXT;
    // The usual factor is 1.5, so 3.0 gives 2. Spacings next to 0, on either side, read as 1. With
    // qex the factor 2 gives 1.5, and the appended text takes its own factor instead, 3.0 / 3 = 1.
    // A factor that is no number falls back to 1.5. The 0.7 is no divisor: it replaces the result,
    // for the tolerance kind only. Without qex the variables have no effect.
    const Spacing_Case cases[] = {
        {0, nullptr, nullptr, nullptr, d, 3.0, 2.0, -5},
        {0, nullptr, nullptr, nullptr, d, 0.0001, 1.0, -5},
        {0, nullptr, nullptr, nullptr, d, -0.00014, 1.0, -5},
        {0, "2", "3", "0.7", d, 3.0, 2.0, -5},
        {2, "2", nullptr, nullptr, d, 3.0, 1.5, -5},
        {2, "2", "3", nullptr, a, 3.0, 1.0, -5},
        {2, nullptr, "3", nullptr, d, 3.0, 2.0, -5},
        {2, "junk", nullptr, nullptr, d, 3.0, 2.0, -5},
        {2, nullptr, nullptr, "0.7", t, 3.0, 0.7, 0.7},
        {2, nullptr, nullptr, "0.7", d, 3.0, 2.0, -5},
        {0, nullptr, nullptr, "0.7", t, 3.0, 2.0, 2.0},
    };
    for (const Spacing_Case& c : cases) {
        for (const char* v : {"KWL_LINE_SPACE_FAC", "KWL_APP_LINE_SPACE_FAC", "KWL_TOL_LINE_SPACE"})
            unsetenv(v);
        if (c.line_fac != nullptr) setenv("KWL_LINE_SPACE_FAC", c.line_fac, 1);
        if (c.app_fac != nullptr) setenv("KWL_APP_LINE_SPACE_FAC", c.app_fac, 1);
        if (c.tol_space != nullptr) setenv("KWL_TOL_LINE_SPACE", c.tol_space, 1);
        read_nx_write_environment();
        nx_write_settings.qex = c.qex;
        mark(-5);
        Sub u;
        u.line_spacing = c.line_spacing;
        const std::string text = messages([&] {
            EXPECT_EQ(change_drafting_text2_ug(text_of({u}), c.kind.integer_base, c.kind.real_base,
                                               0, -1),
                      0);
        });
        // The loop variable is a reference into the array, so the difference of the addresses is
        // the number of the row.
        const std::string label = "case " + std::to_string(&c - cases);
        EXPECT_NEAR(prefs().reals[c.kind.real_base + DRF_KIND_LINE_SPACING], c.expected, 1e-12)
            << label;
        EXPECT_DOUBLE_EQ(prefs().reals[DRF_R_TOLERANCE_LINE_SPACE], c.tol_line_space) << label;
        EXPECT_EQ(has(text, "<DIM_INFO> - Tol line space set to = 0.7\n"), c.tol_line_space == 0.7)
            << label << ": " << text;
    }
}

TEST_F(Text_Kind_Prefs, QexFontsAreAddedOnceAtTheFirstCall)
{
    // The setting doubles as the memory of this step: the first call finds it pending, adds the
    // fonts and moves it to added, so the second call has nothing to add and writes no font line.
    nx_write_settings.qex = QEX_FONTS_PENDING;
    std::string text = messages([&] {
        change_drafting_text2_ug(text_of({Sub{}}), DRF_AID_TEXT.integer_base,
                                 DRF_AID_TEXT.real_base, 0, -1);
    });
    EXPECT_EQ(nx_write_settings.qex, QEX_FONTS_ADDED);
    size_t at = 0;
    for (int font : QEX_FONTS) {
        const std::string line = "<FONT> - Font " + std::to_string(font) + " (";
        // The search starts where the last font was found, so a font reported out of order is
        // missed and fails. The position moves only on a hit, which keeps one missing font from
        // spoiling the search for the others.
        const size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in order in " << text;
        if (found != std::string::npos) at = found;
    }
    text = messages([&] {
        change_drafting_text2_ug(text_of({Sub{}}), DRF_AID_TEXT.integer_base,
                                 DRF_AID_TEXT.real_base, 0, -1);
    });
    EXPECT_FALSE(has(text, "<FONT> - Font")) << text;
}

TEST_F(Text_Kind_Prefs, FailuresAndTextsWithoutSubTexts)
{
    mark(-5);
    EXPECT_EQ(change_drafting_text2_ug(nullptr, DRF_DIMENSION_TEXT.integer_base,
                                       DRF_DIMENSION_TEXT.real_base, 0, -1),
              0);
    // Three outcomes are kept apart: a null text is nothing to do and gives 0, a text with no
    // usable sub-text gives -1 without a message or a failed status, and a refusal by NX gives -1
    // with both. A caller cannot tell the last two apart by the return value alone.
    Gco_char_block2* empty = text_of({});
    std::string text = messages([&] {
        EXPECT_EQ(change_drafting_text2_ug(empty, DRF_DIMENSION_TEXT.integer_base,
                                           DRF_DIMENSION_TEXT.real_base, 0, -1),
                  -1);
    });
    EXPECT_EQ(text, "") << "a text without sub-texts is no error";
    Gco_char_block2* nulls = text_of({Sub{}});
    free_dim2_subtext(&nulls->stxt[0]);
    EXPECT_EQ(change_drafting_text2_ug(nulls, DRF_DIMENSION_TEXT.integer_base,
                                       DRF_DIMENSION_TEXT.real_base, 0, -1),
              -1);
    EXPECT_EQ(run_status.write_status, 0);
    // The marker is still there, so none of the three calls above wrote the size.
    EXPECT_EQ(prefs().reals[dim_r(DRF_KIND_SIZE)], -5);

    struct Failure {
        const char* fault;
        const char* line;
    };
    // The call reads and writes twice, once for the preferences and once for the text block that
    // holds the slant. All four steps can fail, and the message tells only reading from writing,
    // not which of the two was meant.
    const Failure failures[] = {
        {"UF_DRF_ask_preferences=ifail:947095@1",
         "Error in getting drafting parameters for dimension \n"},
        {"UF_DRF_set_preferences=ifail:947095@1",
         "Error in setting drafting parameters for dimension \n"},
        {"uf5523=ifail:947095@1", "Error in getting drafting parameters for dimension \n"},
        {"uf5524=ifail:947095@1", "Error in setting drafting parameters for dimension \n"},
    };
    for (const Failure& f : failures) {
        ASSERT_EQ(nx_inject_faults(f.fault), 0);
        // Set back in each round, or the failed status of one fault would make the check of the
        // next pass by itself.
        run_status.write_status = 0;
        text = messages([&] {
            EXPECT_EQ(change_drafting_text2_ug(text_of({Sub{}}), DRF_DIMENSION_TEXT.integer_base,
                                               DRF_DIMENSION_TEXT.real_base, 0, -1),
                      -1)
                << f.fault;
        });
        nx_clear_faults();
        EXPECT_TRUE(has(text, f.line)) << f.fault << ": " << text;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << f.fault;
    }
    // A value NX cannot hold is refused as a whole; bases outside the arrays are refused before
    // anything is read.
    mark(-5);
    run_status.write_status = 0;
    text = messages([&] {
        // The NAN is only the base angle, yet the size must not be written either: the preferences
        // go in as one set or not at all.
        EXPECT_EQ(change_drafting_text2_ug(text_of({Sub{}}, TEXT_KIND_VALUE, NAN),
                                           DRF_DIMENSION_TEXT.integer_base,
                                           DRF_DIMENSION_TEXT.real_base, 0, -1),
                  -1);
        // With this base the kind's integers would run past the end of the array, and the base -1
        // in the next call would start in front of the reals. Both are reported with the message
        // for setting, although nothing was read or set.
        EXPECT_EQ(change_drafting_text2_ug(text_of({Sub{}}), NX_DRF_INTEGER_PREFERENCES - 2,
                                           DRF_DIMENSION_TEXT.real_base, 0, -1),
                  -1);
        EXPECT_EQ(
            change_drafting_text2_ug(text_of({Sub{}}), DRF_DIMENSION_TEXT.integer_base, -1, 0, -1),
            -1);
    });
    // One message for each of the three calls above, so no failure is silent and none is reported
    // twice. The size marker below then shows that no call wrote a part of its values.
    EXPECT_EQ(
        writer_test::occurrences(text, "Error in setting drafting parameters for dimension \n"), 3)
        << text;
    EXPECT_EQ(prefs().reals[dim_r(DRF_KIND_SIZE)], -5);
}

} // namespace
