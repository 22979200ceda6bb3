// Every dimension preference from a dimension2: tolerance values and units, arrows, text
// orientation and justification, leader side, extension lines, arrow display, the record
// changes, and failures of the preference calls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "addin/pmi/pmi_codes.h"
#include "gco/drafting/record_frees.h"
#include "gco/store/records.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/text_prefs.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/settings.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using quillon_test::add_block;
using quillon_test::add_graphics;
using quillon_test::add_subtext;
using quillon_test::add_symbol;
using quillon_test::line_of;
using quillon_test::zeroed_array;
using writer_test::has;
using writer_test::occurrences;

// A case that expects SENTINEL says that the step must leave the preference as it was before.
constexpr int SENTINEL = 4; // a preference value no step below writes by chance
constexpr int NO_ARC = -1;
constexpr int NO_SITE = 0;

// An item's style preference: its first integer and the offset of colour, font or density.
constexpr int style_at(int item, int part)
{
    // The parts of a style lie side by side, and the item's own index is that of the colour. The
    // colour checks therefore read mpi[item] directly, and font and density go through this.
    return item + part;
}

// NX reads and sets the four arrays together, so changing one value means reading them all with
// current(), altering the one and setting them all again.
struct Prefs {
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = {};
    char diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
};

// The environment variables that steer the steps tested here. A value set in the shell, or left by
// an earlier test, would change the expected preferences.
const char* const VARIABLES[] = {"KWL_ALIGN_DIM_TEXT", "KWL_TXT_TO_DIMLIME_FAC",
                                 "KWL_USE_DIM_ANGLE", "KW_BOX_BASIC_DIMS"};

class Dimension_Prefs_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        // Done before the base SetUp, so that whatever it reads from the environment finds these
        // unset.
        for (const char* v : VARIABLES) unsetenv(v);
        Writer_Test::SetUp();
        d_ = create_dimension2(0);
        d_->dim_type = DIM2_LINEAR;
        d_->associative = DRAFT_NO;
        // From here on d_ and the slot's entity are the same record. A test that puts another
        // dimension in d_ must also put it in the slot, because set() goes through the slot.
        id_ = add(GCO_DIMENSION2, d_);
    }
    void TearDown() override
    {
        Writer_Test::TearDown();
        for (const char* v : VARIABLES) unsetenv(v);
    }

    static Prefs current()
    {
        Prefs p;
        EXPECT_EQ(UF_DRF_ask_preferences(p.mpi, p.mpr, p.radius, p.diameter), 0);
        return p;
    }
    // Every integer preference the steps may leave alone set to SENTINEL first.
    static void preset(std::initializer_list<int> indices)
    {
        // Reads first and changes only the given indices, so all other preferences keep their
        // values. A failed ASSERT here ends this helper and not the test that called it.
        Prefs p = current();
        for (int i : indices) p.mpi[i] = SENTINEL;
        ASSERT_EQ(UF_DRF_set_preferences(p.mpi, p.mpr, p.radius, p.diameter), 0);
    }

    // Both value formats (the appearance counts only with both), metric, tolerance shown.
    GCO_Dim2_Value_Format* formats()
    {
        // Frees the appearance of the last call, so it can be called again for each case; a format
        // pointer kept from before is then dangling. The standard of 1 is what the orientation
        // cases call ANSI; ISO is 0.
        free_dim2_appearance(&d_->appearance);
        auto* a = zeroed_array<GCO_Dim2_Appearance>();
        a->first_value = zeroed_array<GCO_Dim2_Value_Format>();
        a->dual_value = zeroed_array<GCO_Dim2_Value_Format>();
        std::strcpy(a->first_value->units, "MM");
        std::strcpy(a->dual_value->units, "IN");
        a->first_value->tolerance_show = DRAFT_YES;
        a->first_value->tolerance_type = 1;
        a->standard = 1;
        d_->appearance = a;
        return a->first_value;
    }
    void tolerances(double upper, double lower)
    {
        // One value, so 0 is the only index that reaches these tolerances. The old arrays are
        // freed first, which lets a loop call this repeatedly.
        d_->nvals = 1;
        std::free(d_->upper_tol_value);
        std::free(d_->lower_tol_value);
        d_->upper_tol_value = quillon_test::double_array({upper});
        d_->lower_tol_value = quillon_test::double_array({lower});
    }
    // A text of the type at (x, y) with one sub-text of height h.
    Gco_char_block2* text(int type, double x, double y, double h = 3.5)
    {
        Gco_char_block2* b = add_block(d_, x, y, 0);
        b->text_type = type;
        b->params.justification = 'c';
        b->params.vjustification = 'm';
        GCO_Dim2_Subtext* s = add_subtext(b, {'1', '0'});
        // Equal height and width give an aspect of 1. A width of 0 makes setting the text kind
        // fail, which one of the tests below relies on.
        s->params.height = h;
        s->params.width = h;
        return b;
    }
    GCO_Dim2_Graphics* graphic(double x0, double y0, double x1, double y1, int role)
    {
        GCO_Dim2_Graphics* g = line_of(x0, y0, x1, y1, role);
        add_graphics(d_, g);
        return g;
    }
    GCO_Dim2_Term_Symbol* arrow(double x, double y, int kind = TERM_ARROW,
                                int variant = TERM_FILLED)
    {
        GCO_Dim2_Term_Symbol* t = add_symbol(d_, kind, variant, x, y);
        t->length = 2.5;
        t->diam = 1.0;
        return t;
    }
    int set(int value_index = 0, int arc = NO_ARC, int site = NO_SITE)
    {
        // The closing nullptr means that no record is given, so the dimension is taken from slot
        // id_.
        return set_dimension2_text_ug(slots(), block_.num_ents, id_, value_index, arc, site,
                                      nullptr);
    }
    std::string set_logged()
    {
        // Starts at a value other than the 0 it is compared with, so the check fails if the call
        // was not made.
        int r = -2;
        std::string log = messages([&] { r = set(); });
        EXPECT_EQ(r, 0);
        return log;
    }

    GCO_Dimension2* d_ = nullptr;
    int id_ = -1;
};

// ---- tolerance values and value formats

struct Tolerance_Case {
    const char* units;
    double upper, lower;
    double inch_upper, inch_lower, metric_upper, metric_lower;
};

TEST_F(Dimension_Prefs_Test, ToleranceValuesInBothUnitSystems)
{
    // Both systems are filled from the one stored pair, at 25.4 mm to the inch: 0.254 mm is 0.01
    // inch, and -0.02 inch is -0.508 mm. The value in the record's own unit passes through
    // unchanged.
    const Tolerance_Case cases[] = {
        {"MM", 0.254, -0.127, 0.01, -0.005, 0.254, -0.127},
        {"IN", 0.01, -0.02, 0.01, -0.02, 0.254, -0.508},
    };
    for (const Tolerance_Case& c : cases) {
        SCOPED_TRACE(c.units);
        std::strcpy(formats()->units, c.units);
        tolerances(c.upper, c.lower);
        ASSERT_EQ(set(), 0);
        const Prefs p = current();
        EXPECT_NEAR(p.mpr[DRF_R_UPPER_TOLERANCE_INCH], c.inch_upper, 1e-12);
        EXPECT_NEAR(p.mpr[DRF_R_LOWER_TOLERANCE_INCH], c.inch_lower, 1e-12);
        EXPECT_NEAR(p.mpr[DRF_R_UPPER_TOLERANCE_METRIC], c.metric_upper, 1e-12);
        EXPECT_NEAR(p.mpr[DRF_R_LOWER_TOLERANCE_METRIC], c.metric_lower, 1e-12);
        EXPECT_EQ(p.mpi[DRF_I_LINEAR_UNITS], c.units[0] == 'M' ? DRF_UNITS_MM : DRF_UNITS_INCH);
    }
}

TEST_F(Dimension_Prefs_Test, UnknownUnitsLeaveUnitsAndTolerances)
{
    // "CM" is neither of the two units known to the step. Without a unit the tolerances cannot be
    // converted, so they must show up in neither system.
    std::strcpy(formats()->units, "CM");
    tolerances(0.254, -0.127);
    preset({DRF_I_LINEAR_UNITS});
    ASSERT_EQ(set(), 0);
    const Prefs p = current();
    EXPECT_EQ(p.mpi[DRF_I_LINEAR_UNITS], SENTINEL);
    EXPECT_NE(p.mpr[DRF_R_UPPER_TOLERANCE_METRIC], 0.254);
    EXPECT_NE(p.mpr[DRF_R_UPPER_TOLERANCE_INCH], 0.254);
}

TEST_F(Dimension_Prefs_Test, ValueIndexOutsideTheValuesLeavesTolerancesAlone)
{
    formats();
    tolerances(0.254, -0.127);
    Prefs before = current();
    // A marker that differs from the 0.254 in the record. The indices -1 and 1 lie on either side
    // of the only valid one, and both calls succeed without touching the tolerance.
    before.mpr[DRF_R_UPPER_TOLERANCE_METRIC] = 7.0;
    ASSERT_EQ(UF_DRF_set_preferences(before.mpi, before.mpr, before.radius, before.diameter), 0);
    for (int vi : {-1, 1}) {
        ASSERT_EQ(set(vi), 0);
        EXPECT_EQ(current().mpr[DRF_R_UPPER_TOLERANCE_METRIC], 7.0) << vi;
    }
}

// The tolerance format, the qex setting, the number of frame lines and the box variable, with the
// tolerance type they should lead to together.
struct Tolerance_Type_Case {
    char show;
    int type;
    int qex;
    int frames;
    bool box;
    int expected;
};

TEST_F(Dimension_Prefs_Test, ToleranceTypeFromShowTypeAndBoxedBasic)
{
    // With 'y' the type is translated, and the unlisted 0 and 11 become bilateral on one line.
    // With 'n' and no qex the types 3 and 9 still count and 5 gives none; with qex type 3 gives
    // none as well. The basic style from a drawn box needs the variable and exactly four frame
    // lines, so three lines are not enough. Any other letter, here 'x', leaves the preference
    // alone.
    const Tolerance_Type_Case cases[] = {
        {'y', 1, 0, 0, false, DRF_TOL_LIMIT_ONE_LINE},
        {'y', 2, 0, 0, false, DRF_TOL_LIMIT_LARGER_FIRST},
        {'y', 4, 0, 0, false, DRF_TOL_LIMIT_LARGER_BELOW},
        {'y', 5, 0, 0, false, DRF_TOL_BILATERAL_ONE_LINE},
        {'y', 9, 0, 0, false, DRF_TOL_BASIC},
        {'y', 10, 0, 0, false, DRF_TOL_REFERENCE},
        {'y', 11, 0, 0, false, DRF_TOL_BILATERAL_ONE_LINE},
        {'y', 0, 0, 0, false, DRF_TOL_BILATERAL_ONE_LINE},
        {'n', 3, 0, 0, false, DRF_TOL_LIMIT_TWO_LINES},
        {'n', 9, 0, 0, false, DRF_TOL_BASIC},
        {'n', 5, 0, 0, false, DRF_TOL_NONE},
        {'n', 3, 1, 0, false, DRF_TOL_NONE},
        {'n', 1, 1, 4, true, DRF_TOL_BASIC},
        {'n', 1, 1, 4, false, DRF_TOL_NONE},
        {'n', 1, 1, 3, true, DRF_TOL_NONE},
        {'x', 1, 0, 0, false, SENTINEL},
    };
    for (const Tolerance_Type_Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.show) + " type " + std::to_string(c.type) + " qex " +
                     std::to_string(c.qex) + " frames " + std::to_string(c.frames));
        GCO_Dimension2* d = create_dimension2(0);
        // After the swap d_ is the new dimension and d the old one, which is then freed. The slot
        // still points at the freed record until the next line but one, so nothing may use it in
        // between. A new record for each case keeps the frame lines of earlier cases from being
        // counted.
        std::swap(d, d_);
        free_dimension2(&d);
        slot(id_).entity = d_;
        GCO_Dim2_Value_Format* f = formats();
        f->tolerance_show = c.show;
        f->tolerance_type = c.type;
        // The frame lines are counted, so it does not matter here that they are parallel and form
        // no box.
        for (int k = 0; k < c.frames; ++k) graphic(0, k, 5, k, DIM2_ROLE_FRAME);
        nx_write_settings.qex = c.qex;
        if (c.box) {
            set_env("KW_BOX_BASIC_DIMS", "1");
        } else {
            unsetenv("KW_BOX_BASIC_DIMS");
            // Unsetting a variable changes only the environment; settings already read from it
            // keep their old value until they are read again.
            read_nx_write_environment();
        }
        preset({DRF_I_TOLERANCE_TYPE});
        const std::string log = set_logged();
        EXPECT_EQ(current().mpi[DRF_I_TOLERANCE_TYPE], c.expected);
        EXPECT_EQ(has(log, "<INFO> - Setting Basic dim style"), c.box && c.frames == 4);
    }
}

struct Format_Case {
    int value_show;
    char angular;
    char separator;
    int site;
    int fraction, angle, decimal, tolerance_site;
};

TEST_F(Dimension_Prefs_Test, FractionAngleDecimalPointAndToleranceSite)
{
    // Fraction types 3 and 4 pass through, while 0 and 5 fall back to decimal. Tolerance site 1 is
    // below and 3 above; 0 and 4 both give after. A separator that is neither comma nor period,
    // here ';', leaves the decimal point as it was.
    const Format_Case cases[] = {
        {3, 'd', ',', 1, 3, DRF_ANGLE_WHOLE, DRF_DECIMAL_COMMA, DRF_TOL_SITE_BELOW},
        {4, 'm', '.', 3, 4, DRF_ANGLE_MINUTES, DRF_DECIMAL_PERIOD, DRF_TOL_SITE_ABOVE},
        {0, 's', '.', 0, DRF_FRACTION_DECIMAL, DRF_ANGLE_SECONDS, DRF_DECIMAL_PERIOD,
         DRF_TOL_SITE_AFTER},
        {5, 'l', ';', 4, DRF_FRACTION_DECIMAL, DRF_ANGLE_FRACTIONAL, SENTINEL, DRF_TOL_SITE_AFTER},
    };
    for (const Format_Case& c : cases) {
        SCOPED_TRACE(c.value_show);
        GCO_Dim2_Value_Format* f = formats();
        f->value_show = c.value_show;
        f->angular_precision = c.angular;
        f->decimal_separator = c.separator;
        f->tolerance_site = c.site;
        f->linear_precision = 3;
        f->toler_precision = 2;
        f->fraction_denominator = 8;
        // Only the decimal point has a case in which it is left alone, so it is the only one
        // preset; the other preferences are written every time.
        preset({DRF_I_DECIMAL_POINT});
        ASSERT_EQ(set(), 0);
        const Prefs p = current();
        EXPECT_EQ(p.mpi[DRF_I_FRACTION_TYPE], c.fraction);
        EXPECT_EQ(p.mpi[DRF_I_ANGULAR_UNITS], c.angle);
        EXPECT_EQ(p.mpi[DRF_I_DECIMAL_POINT], c.decimal);
        EXPECT_EQ(p.mpi[DRF_I_TOLERANCE_SITE], c.tolerance_site);
        EXPECT_EQ(p.mpi[DRF_I_DECIMAL_PLACES], 3);
        EXPECT_EQ(p.mpi[DRF_I_TOLERANCE_PLACES], 2);
        EXPECT_EQ(p.mpi[DRF_I_FRACTION_DENOMINATOR], 8);
    }
}

TEST_F(Dimension_Prefs_Test, DualMethodFromDisplayAndPosition)
{
    struct Case {
        int display, position, method;
    };
    // The position decides only for displays 1 to 3: 1 is below, 2 above, 3 after and 4 before.
    // Displays 0 and 4 give no dual dimension whatever the position. The dual units, places and
    // fraction are still expected in all six cases, so they do not depend on the method.
    const Case cases[] = {{0, 1, DRF_DUAL_NONE},   {1, 1, DRF_DUAL_BELOW}, {2, 2, DRF_DUAL_ABOVE},
                          {3, 4, DRF_DUAL_BEFORE}, {1, 3, DRF_DUAL_AFTER}, {4, 1, DRF_DUAL_NONE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.display) + " " + std::to_string(c.position));
        formats();
        d_->appearance->dual_mode_display = c.display;
        d_->appearance->dual_mode_position = c.position;
        GCO_Dim2_Value_Format* dual = d_->appearance->dual_value;
        dual->value_show = 2;
        dual->linear_precision = 4;
        dual->toler_precision = 1;
        dual->fraction_denominator = 16;
        ASSERT_EQ(set(), 0);
        const Prefs p = current();
        EXPECT_EQ(p.mpi[DRF_I_DUAL_METHOD], c.method);
        EXPECT_EQ(p.mpi[DRF_I_DUAL_LINEAR_UNITS], DRF_UNITS_INCH);
        EXPECT_EQ(p.mpi[DRF_I_DUAL_FRACTION_TYPE], 2);
        EXPECT_EQ(p.mpi[DRF_I_DUAL_DECIMAL_PLACES], 4);
        EXPECT_EQ(p.mpi[DRF_I_DUAL_TOLERANCE_PLACES], 1);
        EXPECT_EQ(p.mpi[DRF_I_DUAL_FRACTION_DENOMINATOR], 16);
    }
}

TEST_F(Dimension_Prefs_Test, WithoutTheDualFormatNoValueFormatIsUsed)
{
    GCO_Dim2_Value_Format* f = formats();
    f->tolerance_show = DRAFT_YES;
    f->suppress_trailing_zeros = DRAFT_NO;
    // Only the dual format is taken away; the first one stays complete, with its tolerance shown.
    // Setting the pointer to null after the free matters, as both the step and the next free would
    // otherwise follow it.
    std::free(d_->appearance->dual_value);
    d_->appearance->dual_value = nullptr;
    tolerances(0.254, -0.127);
    preset({DRF_I_TOLERANCE_TYPE, DRF_I_LINEAR_UNITS, DRF_I_SUPPRESS_TRAILING_ZEROS});
    ASSERT_EQ(set(), 0);
    const Prefs p = current();
    EXPECT_EQ(p.mpi[DRF_I_TOLERANCE_TYPE], SENTINEL);
    EXPECT_EQ(p.mpi[DRF_I_LINEAR_UNITS], SENTINEL);
    EXPECT_EQ(p.mpi[DRF_I_SUPPRESS_TRAILING_ZEROS], SENTINEL);
    EXPECT_NE(p.mpr[DRF_R_UPPER_TOLERANCE_METRIC], 0.254);
}

TEST_F(Dimension_Prefs_Test, TextEntryAndAppendedSite)
{
    struct Case {
        int site, entry, appended;
    };
    // Any site but 0 switches the entry to appended text, but only a valid one is passed on: 6 is
    // still written, while 7 changes the entry and leaves the site alone.
    const Case cases[] = {{0, DRF_ENTRY_AUTOMATIC, SENTINEL},
                          {1, DRF_ENTRY_WITH_APPENDED, 1},
                          {6, DRF_ENTRY_WITH_APPENDED, 6},
                          {7, DRF_ENTRY_WITH_APPENDED, SENTINEL}};
    for (const Case& c : cases) {
        preset({DRF_I_APPENDED_SITE});
        ASSERT_EQ(set(0, NO_ARC, c.site), 0);
        const Prefs p = current();
        EXPECT_EQ(p.mpi[DRF_I_TEXT_ENTRY], c.entry) << c.site;
        EXPECT_EQ(p.mpi[DRF_I_APPENDED_SITE], c.appended) << c.site;
    }
}

// ---- arrows

TEST_F(Dimension_Prefs_Test, ArrowSizeAndIncludedAngle)
{
    // The arrow is 2.5 long and 1.0 wide, so half its angle is atan(0.5 / 2.5), the same as
    // atan2(1, 5), and the whole is about 22.62 degrees. A triangle has a fixed 60 degrees,
    // whatever its length and width.
    arrow(0, 0);
    ASSERT_EQ(set(), 0);
    Prefs p = current();
    EXPECT_DOUBLE_EQ(p.mpr[DRF_R_ARROW_SIZE], 2.5);
    EXPECT_NEAR(p.mpr[DRF_R_ARROW_ANGLE], 22.62, 0.005);
    EXPECT_NEAR(p.mpr[DRF_R_ARROW_ANGLE], 2 * std::atan2(1.0, 5.0) * 180 / M_PI, 1e-9);
    EXPECT_DOUBLE_EQ(p.mpr[DRF_R_DOT_DIAMETER], 1.0);

    d_->term_symbols[0]->type = TERM_TRIANGLE;
    ASSERT_EQ(set(), 0);
    EXPECT_DOUBLE_EQ(current().mpr[DRF_R_ARROW_ANGLE], 60.0);
}

TEST_F(Dimension_Prefs_Test, ZeroSizedArrowKeepsTheAngle)
{
    GCO_Dim2_Term_Symbol* t = arrow(0, 0);
    // Without length and width there is no angle to work out, so the 33 set beforehand must
    // survive. The size is written all the same and becomes 0.
    t->length = 0.0;
    t->diam = 0.0;
    Prefs before = current();
    before.mpr[DRF_R_ARROW_ANGLE] = 33.0;
    ASSERT_EQ(UF_DRF_set_preferences(before.mpi, before.mpr, before.radius, before.diameter), 0);
    ASSERT_EQ(set(), 0);
    EXPECT_EQ(current().mpr[DRF_R_ARROW_ANGLE], 33.0);
    EXPECT_EQ(current().mpr[DRF_R_ARROW_SIZE], 0.0);
}

// Type and variant of two visible symbols, the arrowhead expected for each, and the one filled
// choice they share.
struct Arrowhead_Case {
    int kind1, variant1, kind2, variant2;
    int head1, head2, filled;
};

TEST_F(Dimension_Prefs_Test, ArrowheadTypesOfTheTwoVisibleSymbols)
{
    // The filled choice goes with the variant of the second symbol: a filled first symbol followed
    // by a closed circle gives no, and a closed cross followed by a filled slash gives yes. The
    // first symbol's variant does show in its own arrowhead, as open or closed. A plus has no NX
    // arrowhead, so the second preference stays as it was.
    const Arrowhead_Case cases[] = {
        {TERM_ARROW, TERM_FILLED, TERM_TRIANGLE, TERM_FILLED, NX_ARROWHEAD_CLOSED,
         NX_ARROWHEAD_FILLED, DRF_CHOICE_YES},
        {TERM_ARROW, TERM_OPEN, TERM_DOT, TERM_CLOSED, NX_ARROWHEAD_OPEN, NX_ARROWHEAD_DOT,
         DRF_CHOICE_NO},
        {TERM_NONE, TERM_FILLED, TERM_CIRCLE, TERM_CLOSED, NX_ARROWHEAD_NONE,
         NX_ARROWHEAD_ORIGIN_SYMBOL, DRF_CHOICE_NO},
        {TERM_CROSS, TERM_CLOSED, TERM_SLASH, TERM_FILLED, NX_ARROWHEAD_ARCH_CROSS,
         NX_ARROWHEAD_ARCH_CROSS, DRF_CHOICE_YES},
        {TERM_X, TERM_CLOSED, TERM_PLUS, TERM_CLOSED, NX_ARROWHEAD_ARCH_CROSS, SENTINEL,
         DRF_CHOICE_NO},
    };
    for (const Arrowhead_Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind1) + " " + std::to_string(c.kind2));
        // The symbols of earlier cases are hidden and not removed, which leaves the new pair as
        // the only two visible ones.
        for (int i = 0; i < d_->nsymbols; ++i) d_->term_symbols[i]->visible = DRAFT_NO;
        arrow(0, 0, c.kind1, c.variant1);
        arrow(10, 0, c.kind2, c.variant2);
        preset({DRF_I_ARROWHEAD_1, DRF_I_ARROWHEAD_2});
        const std::string log = set_logged();
        const Prefs p = current();
        EXPECT_EQ(p.mpi[DRF_I_ARROWHEAD_1], c.head1);
        EXPECT_EQ(p.mpi[DRF_I_ARROWHEAD_2], c.head2);
        EXPECT_EQ(p.mpi[DRF_I_FILLED_ARROWHEAD], c.filled);
        EXPECT_EQ(p.mpi[DRF_I_VERTICAL_JUSTIFICATION], DRF_VERTICAL_TOP);
        // The two warnings differ by one blank before the dash: two blanks belong to the second
        // symbol and one to the first. Both are checked, so a change to either text shows up here.
        EXPECT_EQ(has(log, "Warning - Triangle arrow type  - check output\n"),
                  c.kind2 == TERM_TRIANGLE);
        EXPECT_FALSE(has(log, "Warning - Triangle arrow type - check output\n"));
    }
    // The last pair added is still the visible one, and the symbol two from the end is its first.
    // Turned into a triangle, it must bring the warning with the single blank.
    d_->term_symbols[d_->nsymbols - 2]->type = TERM_TRIANGLE;
    EXPECT_TRUE(has(set_logged(), "Warning - Triangle arrow type - check output\n"));
}

TEST_F(Dimension_Prefs_Test, PlacementFromArrowDirectionAndConflictWarning)
{
    preset({DRF_I_PLACEMENT});
    ASSERT_EQ(set(), 0);
    EXPECT_EQ(current().mpi[DRF_I_PLACEMENT], SENTINEL); // no arrows

    add_symbol(d_, TERM_DOT, TERM_FILLED, 0, 0)->symbol_in = TERM_POINTS_OUT; // not an arrow
    arrow(0, 0)->symbol_in = TERM_POINTS_IN;
    std::string log = set_logged();
    EXPECT_EQ(current().mpi[DRF_I_PLACEMENT], DRF_PLACEMENT_ARROWS_IN);
    EXPECT_FALSE(has(log, "Conflict"));

    // The first arrow points in and this one out. The first keeps deciding the placement, and the
    // disagreement is only reported. The dot added earlier points out as well, but it is no arrow
    // and caused no conflict.
    arrow(9, 0)->symbol_in = TERM_POINTS_OUT;
    log = set_logged();
    EXPECT_EQ(current().mpi[DRF_I_PLACEMENT], DRF_PLACEMENT_ARROWS_IN);
    EXPECT_TRUE(has(log, "Warning - Conflict in symbol direction in dimension " +
                             std::to_string(id_) + "\n"));
}

TEST_F(Dimension_Prefs_Test, InnerRadialArrowsTurnInWithQex)
{
    d_->dim_type = DIM2_RADIAL;
    d_->sub_type = DIM2_SUB_RADIAL_INNER;
    GCO_Dim2_Term_Symbol* a = arrow(0, 0);
    a->symbol_in = TERM_POINTS_OUT;
    GCO_Dim2_Term_Symbol* dot = add_symbol(d_, TERM_DOT, TERM_FILLED, 1, 0);
    dot->symbol_in = TERM_POINTS_OUT;
    ASSERT_EQ(set(), 0);
    EXPECT_EQ(a->symbol_in, TERM_POINTS_OUT); // qex off: the record stays
    EXPECT_EQ(current().mpi[DRF_I_PLACEMENT], DRF_PLACEMENT_ARROWS_OUT);

    // With qex the change is made in the record itself and not only in the preference: the arrow's
    // symbol_in is rewritten before the placement is worked out, so anyone reading the dimension
    // afterwards sees it turned.
    nx_write_settings.qex = 1;
    ASSERT_EQ(set(), 0);
    EXPECT_EQ(a->symbol_in, TERM_POINTS_IN);
    EXPECT_EQ(dot->symbol_in, TERM_POINTS_OUT); // only arrows turn
    EXPECT_EQ(current().mpi[DRF_I_PLACEMENT], DRF_PLACEMENT_ARROWS_IN);
}

// The borrowed length is written into the record, so the lengths are checked after the call as
// well as the message.
TEST_F(Dimension_Prefs_Test, ZeroArrowLengthBorrowedFromTheOtherWithQex)
{
    struct Case {
        double first, second;
        double first_after, second_after;
        const char* line;
    };
    // A length of 0 takes the other's value in either direction: 0 and 3 become 3 and 3, 2 and 0
    // become 2 and 2. If both are 0 there is nothing to borrow, and the record stays with a
    // message. Two lengths that are not 0 are left alone, without any line about arrows in the
    // log.
    const Case cases[] = {
        {0.0, 3.0, 3.0, 3.0, "<INFO> - arrow 1 length set to non-zero val\n"},
        {2.0, 0.0, 2.0, 2.0, "<INFO> - arrow 2 length set to non-zero val\n"},
        {0.0, 0.0, 0.0, 0.0, "<INFO> - Error - arrow length = 0.0 - arrow will not be displayed\n"},
        {1.0, 2.0, 1.0, 2.0, nullptr},
    };
    nx_write_settings.qex = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
        while (d_->nsymbols > 0) std::free(d_->term_symbols[--d_->nsymbols]);
        GCO_Dim2_Term_Symbol* a = arrow(0, 0);
        GCO_Dim2_Term_Symbol* b = arrow(9, 0);
        a->length = c.first;
        b->length = c.second;
        const std::string log = set_logged();
        EXPECT_EQ(a->length, c.first_after);
        EXPECT_EQ(b->length, c.second_after);
        if (c.line != nullptr) {
            EXPECT_TRUE(has(log, c.line)) << log;
        } else {
            EXPECT_FALSE(has(log, "arrow")) << log;
        }
    }
    // A symbol that is no arrow counts as of length 0, and borrows too.
    while (d_->nsymbols > 0) std::free(d_->term_symbols[--d_->nsymbols]);
    // The dot's own 5.0 is not looked at, because it is no arrow: it is taken as 0 and overwritten
    // with the arrow's 3.0.
    GCO_Dim2_Term_Symbol* dot = arrow(0, 0, TERM_DOT);
    dot->length = 5.0;
    arrow(9, 0)->length = 3.0;
    EXPECT_TRUE(has(set_logged(), "<INFO> - arrow 1 length set to non-zero val\n"));
    EXPECT_EQ(dot->length, 3.0);
    // A third visible symbol: not exactly two, nothing borrowed.
    d_->term_symbols[0]->length = 0.0;
    arrow(5, 5);
    ASSERT_EQ(set(), 0);
    EXPECT_EQ(d_->term_symbols[0]->length, 0.0);
}

// The dimension lines drawn, the visible symbols, and the line (assoc) and end (location) that
// each symbol belongs to. An assoc of -1 names no line.
struct Display_Case {
    const char* name;
    int dimension_lines;
    int visible;
    int assoc;
    int location;
    int expected;
};

TEST_F(Dimension_Prefs_Test, ArrowDisplay)
{
    const Display_Case cases[] = {
        {"no visible symbol", 1, 0, -1, 0, SENTINEL},
        {"one, start of one line", 1, 1, 0, TERM_AT_START, DRF_ARROW_SHOW_FIRST},
        {"one, end of one line", 1, 1, 0, TERM_AT_END, DRF_ARROW_SHOW_SECOND},
        {"one, on the second line", 2, 1, 1, TERM_AT_START, DRF_ARROW_SHOW_SECOND},
        {"one, first of two lines", 2, 1, 0, TERM_AT_END, DRF_ARROW_SHOW_BOTH},
        {"two symbols", 1, 2, 0, TERM_AT_END, DRF_ARROW_SHOW_BOTH},
    };
    for (const Display_Case& c : cases) {
        SCOPED_TRACE(c.name);
        GCO_Dimension2* d = create_dimension2(0);
        std::swap(d, d_);
        free_dimension2(&d);
        slot(id_).entity = d_;
        for (int k = 0; k < c.dimension_lines; ++k) graphic(0, k, 10, k, DIM2_ROLE_DIMENSION);
        for (int k = 0; k < c.visible; ++k) {
            GCO_Dim2_Term_Symbol* t = arrow(k, 0);
            t->assoc_graphics = c.assoc;
            t->location = c.location;
        }
        // A hidden symbol is added to each case, so a step that counted all symbols would find one
        // too many.
        arrow(3, 3)->visible = DRAFT_NO;
        preset({DRF_I_ARROW_DISPLAY});
        ASSERT_EQ(set(), 0);
        EXPECT_EQ(current().mpi[DRF_I_ARROW_DISPLAY], c.expected);
    }
}

// ---- text orientation and justification

struct Orientation_Case {
    const char* name;
    int orientation;
    int relative_to;
    double distance;
    double base_angle;
    int standard;
    int qex;
    int expected;
    double angle;     // mpr 3, or -1 left
    double line_dist; // mpr 6, or -1 left
    int between;      // mpi 91
};

TEST_F(Dimension_Prefs_Test, MainTextOrientation)
{
    // Angles are stored in radians and set in degrees from 0 up: -0.5236 is about -30 degrees and
    // comes out as 330. Under ISO, or with qex, angled text goes over the dimension line; where
    // the text has no distance of its own, its height over the default factor of 10 is used, and
    // 3.5 / 10 gives 0.35. A distance of 2.0 in the record leaves that preference alone.
    const Orientation_Case cases[] = {
        {"along, to the view", 1, DIM2_ORIENT_VIEW, 0, 0, 1, 0, DRF_TEXT_HORIZONTAL, -1, -1,
         SENTINEL},
        {"along the line", 1, DIM2_ORIENT_DIM_LINE, 0, 0, 1, 0, DRF_TEXT_ALIGNED, -1, -1, SENTINEL},
        {"over the line", 1, DIM2_ORIENT_DIM_LINE, 1.5, 0, 1, 0, DRF_TEXT_OVER_DIM_LINE, -1, 1.5,
         SENTINEL},
        {"across the line", 2, DIM2_ORIENT_DIM_LINE, 0, 0, 1, 0, DRF_TEXT_PERPENDICULAR, -1, -1,
         SENTINEL},
        {"upright", 2, DIM2_ORIENT_VIEW, 0, 0, 1, 0, DRF_TEXT_BY_ANGLE, 90, -1, SENTINEL},
        {"angled, ANSI", 3, DIM2_ORIENT_VIEW, 0, -0.5236, 1, 0, DRF_TEXT_BY_ANGLE, 330.0, -1,
         SENTINEL},
        {"angled, ISO", 3, DIM2_ORIENT_VIEW, 0, 0.5, 0, 0, DRF_TEXT_OVER_DIM_LINE, 0.5 * 180 / M_PI,
         0.35, DRF_LINE_BETWEEN_ARROWS_ON},
        {"angled, ISO, own distance", 3, DIM2_ORIENT_VIEW, 2.0, 0.5, 0, 0, DRF_TEXT_OVER_DIM_LINE,
         0.5 * 180 / M_PI, -1, DRF_LINE_BETWEEN_ARROWS_ON},
        {"angled, metric, qex", 3, DIM2_ORIENT_VIEW, 0, 0.5, 1, 1, DRF_TEXT_OVER_DIM_LINE,
         0.5 * 180 / M_PI, 0.35, DRF_LINE_BETWEEN_ARROWS_ON},
    };
    for (const Orientation_Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (d_->ntext > 0) remove_dimension2_text(d_, 0);
        formats();
        d_->appearance->standard = c.standard;
        Gco_char_block2* t = text(TEXT_KIND_SIMPLE, 0, 0);
        t->text_orientation = c.orientation;
        t->orientation_relative_to = c.relative_to;
        t->text_to_dim_line_dist = c.distance;
        t->params.base_angle = c.base_angle;
        nx_write_settings.qex = c.qex;
        Prefs before = current();
        // The marker 7.0 is unlike any expected value, so the cases marked -1 can show that the
        // distance to the line was not written.
        before.mpr[DRF_R_TEXT_ANGLE] = before.mpr[DRF_R_TEXT_TO_DIM_LINE] = 7.0;
        before.mpi[DRF_I_LINE_BETWEEN_ARROWS] = SENTINEL;
        ASSERT_EQ(UF_DRF_set_preferences(before.mpi, before.mpr, before.radius, before.diameter),
                  0);
        ASSERT_EQ(set(), 0);
        const Prefs p = current();
        EXPECT_EQ(p.mpi[DRF_I_TEXT_ORIENTATION], c.expected);
        EXPECT_NEAR(p.mpr[DRF_R_TEXT_TO_DIM_LINE], c.line_dist < 0 ? 7.0 : c.line_dist, 1e-9);
        EXPECT_EQ(p.mpi[DRF_I_LINE_BETWEEN_ARROWS], c.between);
        if (c.angle >= 0) {
            EXPECT_NEAR(p.mpr[DRF_R_TEXT_ANGLE], c.angle, 0.01);
        }
    }
}

TEST_F(Dimension_Prefs_Test, AngledTextVariables)
{
    Gco_char_block2* t = text(TEXT_KIND_SIMPLE, 0, 0, 5.0);
    t->text_orientation = DIM2_TEXT_AT_ANGLE;
    t->params.base_angle = 0.5;
    formats();
    d_->appearance->standard = DIM2_ISO_STANDARD;
    std::string log = set_logged();
    EXPECT_NEAR(current().mpr[DRF_R_TEXT_TO_DIM_LINE], 0.5, 1e-12); // 5 over the default 10
    EXPECT_FALSE(has(log, "text to dim line dist factor"));         // logged only when set
    // The factor divides the text height: 5 / 2.5 gives 2.0, against 5 / 10 = 0.5 by default.
    set_env("KWL_TXT_TO_DIMLIME_FAC", "2.5");
    log = set_logged();
    EXPECT_NEAR(current().mpr[DRF_R_TEXT_TO_DIM_LINE], 2.0, 1e-12);
    EXPECT_TRUE(has(log, "<DIM_INFO> - text to dim line dist factor = 2.500000\n"));
    // A factor of 0 would divide by zero: the default 10 stands.
    set_env("KWL_TXT_TO_DIMLIME_FAC", "0");
    log = set_logged();
    EXPECT_NEAR(current().mpr[DRF_R_TEXT_TO_DIM_LINE], 0.5, 1e-12);
    EXPECT_TRUE(has(log, "factor = 10.000000\n"));

    // The same ISO text went over the dimension line so far. With qex and this variable it is set
    // by its angle instead.
    nx_write_settings.qex = 1;
    set_env("KWL_USE_DIM_ANGLE", "1");
    ASSERT_EQ(set(), 0);
    EXPECT_EQ(current().mpi[DRF_I_TEXT_ORIENTATION], DRF_TEXT_BY_ANGLE);

    set_env("KWL_ALIGN_DIM_TEXT", "1");
    ASSERT_EQ(set(), 0);
    EXPECT_EQ(current().mpi[DRF_I_TEXT_ORIENTATION], DRF_TEXT_BY_ANGLE); // not an ordinate
    // The alignment variable counts for ordinate dimensions only, where it also goes before
    // KWL_USE_DIM_ANGLE, which is still set.
    d_->dim_type = DIM2_KIND_ORDINATE;
    ASSERT_EQ(set(), 0);
    EXPECT_EQ(current().mpi[DRF_I_TEXT_ORIENTATION], DRF_TEXT_ALIGNED);
}

TEST_F(Dimension_Prefs_Test, JustificationAndEntitySite)
{
    struct Case {
        char h, v;
        int horizontal, site;
    };
    // The site numbers a grid of three by three, row by row from the top left: three times the row
    // plus the column. Right and top is 3, centre and middle is 3 + 2 = 5, right and bottom is 6 +
    // 3 = 9. Letters that are not known count as centre and middle.
    const Case cases[] = {
        {'l', 't', 1, 1}, {'c', 'm', 2, 5}, {'r', 'b', 3, 9}, {'x', 'x', 2, 5}, {'r', 't', 3, 3}};
    Gco_char_block2* t = text(TEXT_KIND_VALUE, 0, 0);
    for (const Case& c : cases) {
        t->params.justification = c.h;
        t->params.vjustification = c.v;
        ASSERT_EQ(set(), 0);
        const Prefs p = current();
        EXPECT_EQ(p.mpi[DRF_I_HORIZONTAL_JUSTIFICATION], c.horizontal) << c.h << c.v;
        EXPECT_EQ(p.mpi[DRF_I_ENTITY_SITE], c.site) << c.h << c.v;
    }
}

// ---- leader side, extension lines, styles

struct Leader_Case {
    const char* name;
    double base_angle;
    bool with_text;
    double x0, y0, x1, y1;
    int role;
    int expected;
};

TEST_F(Dimension_Prefs_Test, LeaderOrientation)
{
    // Level text compares x and vertical text compares y; at any other angle the preference is
    // left alone. A leader that begins exactly at x 10 is not right of a text, but it is right of
    // a symbol, and for a dimension line reaching 10 is enough as well. A line from 0 to 30 spans
    // the anchor and gives left. Extension lines do not take part.
    const Leader_Case cases[] = {
        {"leader right of the text", 0, true, 20, 0, 30, 5, DIM2_ROLE_LEADER, DRF_LEADER_RIGHT},
        {"leader left of the text", 0, true, -20, 0, 5, 5, DIM2_ROLE_LEADER, DRF_LEADER_LEFT},
        {"touching counts only without text", 0, true, 10, 0, 30, 5, DIM2_ROLE_LEADER,
         DRF_LEADER_LEFT},
        {"vertical text: y decides", M_PI / 2, true, -50, 20, -40, 30, DIM2_ROLE_LEADER,
         DRF_LEADER_RIGHT},
        {"other angle: stays", 0.3, true, 20, 0, 30, 5, DIM2_ROLE_LEADER, SENTINEL},
        {"no text: symbol at 10, touching", 0, false, 10, 0, 30, 5, DIM2_ROLE_LEADER,
         DRF_LEADER_RIGHT},
        {"dimension line at least", 0, true, 10, 0, 30, 0, DIM2_ROLE_DIMENSION, DRF_LEADER_RIGHT},
        {"dimension line left", 0, true, 0, 0, 30, 0, DIM2_ROLE_DIMENSION, DRF_LEADER_LEFT},
        {"extension line only: stays", 0, true, 20, 0, 30, 0, DIM2_ROLE_EXTENSION, SENTINEL},
    };
    for (const Leader_Case& c : cases) {
        SCOPED_TRACE(c.name);
        GCO_Dimension2* d = create_dimension2(0);
        std::swap(d, d_);
        free_dimension2(&d);
        slot(id_).entity = d_;
        if (c.with_text) {
            text(TEXT_KIND_VALUE, 10, 10)->params.base_angle = c.base_angle;
        } else {
            arrow(10, 10);
        }
        graphic(c.x0, c.y0, c.x1, c.y1, c.role);
        preset({DRF_I_LEADER_ORIENTATION});
        ASSERT_EQ(set(), 0);
        EXPECT_EQ(current().mpi[DRF_I_LEADER_ORIENTATION], c.expected);
    }
}

TEST_F(Dimension_Prefs_Test, LeaderAnchorFurtherLeaderStubAndColour)
{
    Gco_char_block2* t = text(TEXT_KIND_VALUE, 100, 0);
    GCO_Dim2_Subtext* s = t->stxt[0];
    s->origin = {10, 0};
    // The text is at x 100 and this sub-text at x 10. The leader at 20 is right of the second but
    // left of the first, so the result shows which of the two was used as the anchor.
    s->origin_in_use = DIM2_ORIGIN_ABSOLUTE; // the sub-text's origin is the anchor
    GCO_Dim2_Graphics* leader = graphic(20, 0, 30, 0, DIM2_ROLE_LEADER);
    leader->colour = 0xFF0000;
    Prefs before = current();
    before.mpr[DRF_R_STUB_SIZE] = 4.0;
    ASSERT_EQ(UF_DRF_set_preferences(before.mpi, before.mpr, before.radius, before.diameter), 0);
    ASSERT_EQ(set(), 0);
    Prefs p = current();
    EXPECT_EQ(p.mpi[DRF_I_LEADER_ORIENTATION], DRF_LEADER_RIGHT);
    EXPECT_EQ(p.mpr[DRF_R_STUB_SIZE], 0.0); // one leader line
    int red = 0;
    // There is no extension line here, so the style of the first extension line takes its colour
    // from the leader.
    map_catia_colour(NX_COLOUR_KIND_RGB, 0xFF0000, &red);
    EXPECT_EQ(p.mpi[DRF_I_EXTENSION_1_STYLE], red);

    // The first leader spans the anchor: the further leader's start decides.
    leader->dim_graphics.dim_line = {{0, 0}, {30, 0}};
    graphic(5, 5, 8, 8, DIM2_ROLE_LEADER);
    // The anchor is at x 10. The second leader, from 5 to 8, lies left of it; this one begins at
    // 15, so a result of right must come from the start of this last leader. Its end at 0 does not
    // count, and moving the start to 5 turns the result to left.
    GCO_Dim2_Graphics* last = graphic(15, 5, 0, 8, DIM2_ROLE_LEADER);
    // The call before set the stub to 0, so the marker has to be put back to show that three
    // leaders leave it alone.
    p.mpr[DRF_R_STUB_SIZE] = 4.0;
    ASSERT_EQ(UF_DRF_set_preferences(p.mpi, p.mpr, p.radius, p.diameter), 0);
    ASSERT_EQ(set(), 0);
    p = current();
    EXPECT_EQ(p.mpi[DRF_I_LEADER_ORIENTATION], DRF_LEADER_RIGHT);
    EXPECT_EQ(p.mpr[DRF_R_STUB_SIZE], 4.0); // three leaders
    last->dim_graphics.dim_line.start = {5, 5};
    ASSERT_EQ(set(), 0);
    EXPECT_EQ(current().mpi[DRF_I_LEADER_ORIENTATION], DRF_LEADER_LEFT);

    // A leader arc gives 1 whatever its place.
    leader->sub_type = DIM2_GEOM_ARC;
    // The arc is placed at (50, 50), well to the right of the anchor, and left is still the
    // answer.
    leader->dim_graphics.dim_arc = {{50, 50}, 5, 0, 1};
    ASSERT_EQ(set(), 0);
    EXPECT_EQ(current().mpi[DRF_I_LEADER_ORIENTATION], DRF_LEADER_LEFT);
}

TEST_F(Dimension_Prefs_Test, GraphicsOfAnotherRoleCountAsTheLeader)
{
    text(TEXT_KIND_VALUE, 0, 0);
    // A frame line has none of the roles the step looks for, yet it is used for the side: it
    // begins at x 5, right of the text at 0.
    graphic(5, 0, 9, 0, DIM2_ROLE_FRAME);
    preset({DRF_I_LEADER_ORIENTATION});
    ASSERT_EQ(set(), 0);
    EXPECT_EQ(current().mpi[DRF_I_LEADER_ORIENTATION], DRF_LEADER_RIGHT);
}

struct Extension_Case {
    const char* name;
    int extension_lines;
    double first_symbol_x;
    int expected;
};

TEST_F(Dimension_Prefs_Test, ExtensionLineDisplay)
{
    // The extension lines stand at x 0, 20 and 40, and the second symbol is always at x 10. With
    // one line, the symbol nearer to it decides: a first symbol at 0 is on the line and gives
    // first, while one at 20 is farther away than the 10 of the second symbol and gives second. No
    // line, or more than two, leaves the preference alone.
    const Extension_Case cases[] = {
        {"none: stays", 0, 0, SENTINEL},
        {"one, first symbol on it", 1, 0, DRF_EXTENSION_FIRST},
        {"one, first symbol farther", 1, 20, DRF_EXTENSION_SECOND},
        {"two", 2, 20, DRF_EXTENSION_BOTH},
        {"three: stays", 3, 20, SENTINEL},
    };
    for (const Extension_Case& c : cases) {
        SCOPED_TRACE(c.name);
        GCO_Dimension2* d = create_dimension2(0);
        std::swap(d, d_);
        free_dimension2(&d);
        slot(id_).entity = d_;
        for (int k = 0; k < c.extension_lines; ++k)
            graphic(k * 20.0, 0, k * 20.0, 10, DIM2_ROLE_EXTENSION);
        arrow(c.first_symbol_x, 5);
        arrow(10, 5);
        preset({DRF_I_EXTENSION_DISPLAY});
        ASSERT_EQ(set(), 0);
        EXPECT_EQ(current().mpi[DRF_I_EXTENSION_DISPLAY], c.expected);
    }
}

TEST_F(Dimension_Prefs_Test, ColoursOfLinesAndArrowHeads)
{
    int red = 0, green = 0, blue = 0;
    map_catia_colour(NX_COLOUR_KIND_RGB, 0xFF0000, &red);
    map_catia_colour(NX_COLOUR_KIND_RGB, 0x00FF00, &green);
    map_catia_colour(NX_COLOUR_KIND_RGB, 0x0000FF, &blue);
    // If both colours were mapped to the same NX colour, the checks below could not tell which
    // item a style was taken from.
    ASSERT_NE(red, green);
    graphic(0, 0, 10, 0, DIM2_ROLE_DIMENSION)->colour = 0xFF0000;
    arrow(0, 0)->colour = 0x00FF00;
    arrow(10, 0)->colour = 0x0000FF;
    ASSERT_EQ(set(), 0);
    Prefs p = current();
    EXPECT_EQ(p.mpi[DRF_I_ARROW_LINE_1_STYLE], red);
    EXPECT_EQ(p.mpi[DRF_I_ARROW_LINE_2_STYLE], red); // no second dimension line
    EXPECT_EQ(p.mpi[DRF_I_EXTENSION_1_STYLE], red);  // no extension line
    EXPECT_EQ(p.mpi[DRF_I_ARROW_HEAD_1_STYLE], green);
    EXPECT_EQ(p.mpi[DRF_I_ARROW_HEAD_2_STYLE], blue);

    graphic(0, 5, 10, 5, DIM2_ROLE_DIMENSION)->colour = 0x0000FF;
    GCO_Dim2_Graphics* e1 = graphic(0, 0, 0, 9, DIM2_ROLE_EXTENSION);
    GCO_Dim2_Graphics* e2 = graphic(9, 0, 9, 9, DIM2_ROLE_EXTENSION);
    e1->colour = 0x00FF00;
    e2->colour = 0x0000FF;
    e1->line_font = 3;
    e2->line_font = 9; // no NX line font: solid
    d_->term_symbols[1]->line_font = 7;
    ASSERT_EQ(set(), 0);
    p = current();
    EXPECT_EQ(p.mpi[DRF_I_ARROW_LINE_2_STYLE], blue);
    EXPECT_EQ(p.mpi[DRF_I_EXTENSION_1_STYLE], green);
    EXPECT_EQ(p.mpi[DRF_I_EXTENSION_2_STYLE], blue);
    EXPECT_EQ(p.mpi[style_at(DRF_I_EXTENSION_1_STYLE, DRF_STYLE_FONT)], 3);
    EXPECT_EQ(p.mpi[style_at(DRF_I_EXTENSION_2_STYLE, DRF_STYLE_FONT)], 1);
    EXPECT_EQ(p.mpi[style_at(DRF_I_ARROW_HEAD_2_STYLE, DRF_STYLE_FONT)], 7);
}

// The line width follows the first dimension line's density (0: from its width), and each
// styled item carries its own density the same way.
TEST_F(Dimension_Prefs_Test, LineWidthAndStyleDensitiesFollowDensityOrWidth)
{
    GCO_Dim2_Graphics* line = graphic(0, 0, 10, 0, DIM2_ROLE_DIMENSION);
    GCO_Dim2_Graphics* extension = graphic(0, 0, 0, 9, DIM2_ROLE_EXTENSION);
    arrow(0, 0);
    arrow(10, 0);
    // The first three cases have density 0 and go by the width: 0.1 is thin, 0.3 normal and 0.7
    // heavy. The other three show that a density outweighs the width: 2 is heavy at 0.1, and 3 is
    // thin at 0.9. A density that is not known, here 9, gives normal and does not fall back to the
    // width, which would have been heavy.
    const struct {
        int density;
        double width;
        int nx;
    } cases[] = {{0, 0.1, DRF_DENSITY_THIN},  {0, 0.3, DRF_DENSITY_NORMAL},
                 {0, 0.7, DRF_DENSITY_HEAVY}, {2, 0.1, DRF_DENSITY_HEAVY},
                 {3, 0.9, DRF_DENSITY_THIN},  {9, 0.9, DRF_DENSITY_NORMAL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.density);
        SCOPED_TRACE(c.width);
        // Both graphics get the same values, so one expected density serves for the general line
        // width and for the two item styles.
        line->line_density = extension->line_density = c.density;
        line->line_width = extension->line_width = c.width;
        ASSERT_EQ(set(), 0);
        const Prefs p = current();
        EXPECT_EQ(p.mpi[DRF_I_LINE_WIDTH], c.nx);
        EXPECT_EQ(p.mpi[style_at(DRF_I_ARROW_LINE_1_STYLE, DRF_STYLE_DENSITY)], c.nx);
        EXPECT_EQ(p.mpi[style_at(DRF_I_EXTENSION_1_STYLE, DRF_STYLE_DENSITY)], c.nx);
    }
}

TEST_F(Dimension_Prefs_Test, TrailingZerosGdtFrameAndAngularMove)
{
    GCO_Dim2_Value_Format* f = formats();
    f->suppress_trailing_zeros = DRAFT_NO;
    d_->dim_type = DIM2_GDT;
    Gco_char_block2* t = text(TEXT_KIND_SIMPLE, 0, 0);
    // The frame preference is written only for a text that has a frame, so it must still be
    // SENTINEL after the first call. The angular move is written in any case.
    preset({DRF_I_GDT_COMPOSITE_FRAME, DRF_I_ANGULAR_MOVE});
    ASSERT_EQ(set(), 0);
    Prefs p = current();
    EXPECT_EQ(p.mpi[DRF_I_SUPPRESS_TRAILING_ZEROS], DRF_TRAILING_ZEROS_KEPT);
    EXPECT_EQ(p.mpi[DRF_I_GDT_COMPOSITE_FRAME], SENTINEL);
    EXPECT_EQ(p.mpi[DRF_I_ANGULAR_MOVE], DRF_ANGULAR_MOVE_FLIP);

    f->suppress_trailing_zeros = DRAFT_YES;
    // A zeroed frame is enough: that the text has a frame counts here, not which type it is.
    t->frame = zeroed_array<GCO_Text_Frame>();
    ASSERT_EQ(set(), 0);
    p = current();
    EXPECT_EQ(p.mpi[DRF_I_SUPPRESS_TRAILING_ZEROS], DRF_TRAILING_ZEROS_SUPPRESSED);
    EXPECT_EQ(p.mpi[DRF_I_GDT_COMPOSITE_FRAME], DRF_GDT_FRAME_SHOWN);
}

TEST_F(Dimension_Prefs_Test, InnerRadiusToCentreWhenALineSpansTheArc)
{
    auto* arc = zeroed_array<GCO_Conic>();
    arc->record_type = GCO_CONIC;
    arc->type = 'a';
    arc->hmajor = 10.0;
    const int arc_id = add(GCO_CONIC, arc);
    d_->dim_type = DIM2_RADIAL;
    d_->sub_type = DIM2_SUB_RADIAL_INNER;
    d_->associative = DRAFT_YES;
    graphic(0, 0, 6, 8, DIM2_ROLE_EXTENSION); // spans the radius, but is no dimension line
    // From (0, 0) to (6, 8) is exactly 10, the arc's hmajor. The extension line before it has the
    // same length, so the cases below, which spoil one condition each, also show that it is not
    // taken for the dimension line.
    GCO_Dim2_Graphics* g = graphic(0, 0, 6, 8, DIM2_ROLE_DIMENSION); // length 10
    ASSERT_EQ(set(0, arc_id), 0);
    EXPECT_EQ(current().mpi[DRF_I_RADIUS_TO_CENTRE], DRF_CHOICE_YES);

    struct Case {
        const char* name;
        double end_y;
        int sub_type;
        char associative;
        int arc;
    };
    // Each case breaks one condition and keeps the others. An end at y 8.002 makes the line about
    // 10.0016 long, which is already too far from the radius of 10. The last two ids point at a
    // slot that holds no arc and past the end of the slots; both must give no and leave the call
    // successful.
    const Case cases[] = {
        {"too long", 8.002, DIM2_SUB_RADIAL_INNER, DRAFT_YES, arc_id},
        {"outer", 8, DIM2_SUB_RADIAL_OUTER, DRAFT_YES, arc_id},
        {"not associative", 8, DIM2_SUB_RADIAL_INNER, DRAFT_NO, arc_id},
        {"no arc", 8, DIM2_SUB_RADIAL_INNER, DRAFT_YES, NO_ARC},
        {"arc id is the dimension", 8, DIM2_SUB_RADIAL_INNER, DRAFT_YES, id_},
        {"arc id past the slots", 8, DIM2_SUB_RADIAL_INNER, DRAFT_YES, 99},
    };
    for (const Case& c : cases) {
        g->dim_graphics.dim_line.end.y = c.end_y;
        d_->sub_type = c.sub_type;
        d_->associative = c.associative;
        ASSERT_EQ(set(0, c.arc), 0) << c.name;
        EXPECT_EQ(current().mpi[DRF_I_RADIUS_TO_CENTRE], DRF_CHOICE_NO) << c.name;
    }
}

// ---- texts, records and failures

struct Kinds_Case {
    const char* name;
    int types[3];
    double heights[3];
    double dimension, tolerance, appended, aid; // sizes after; 9 left
    int justification; // of the main text (texts justify l, c, r), SENTINEL: none
};

TEST_F(Dimension_Prefs_Test, EachTextKindIsSetOnceByTheFirstTextThatReachesIt)
{
    // The order matters. A simple text that comes first sets the aid kind to 5.0 and is the main
    // text, and the value after it sets nothing. After a value, the simple text becomes appended
    // text and takes over as main text, so the justification is that of the second text. Of two
    // tolerances the first wins, with 2.0 against 1.0, and likewise the prefix with 2.5 against
    // the later 1.0. A further simple text changes nothing.
    const Kinds_Case cases[] = {
        {"only a value", {TEXT_KIND_VALUE, -1, -1}, {3.5}, 3.5, 9, 9, 3.5, DRF_JUSTIFY_LEFT},
        {"value, upper, suffix",
         {TEXT_KIND_VALUE, TEXT_KIND_UPPER_TOL, TEXT_KIND_SUFFIX},
         {3.5, 2.0, 1.5},
         3.5,
         2.0,
         1.5,
         3.5,
         DRF_JUSTIFY_LEFT},
        {"simple first: value not used",
         {TEXT_KIND_SIMPLE, TEXT_KIND_VALUE, -1},
         {5.0, 3.5},
         9,
         9,
         9,
         5.0,
         DRF_JUSTIFY_LEFT},
        {"simple after value: appended, main",
         {TEXT_KIND_VALUE, TEXT_KIND_SIMPLE, -1},
         {3.5, 5.0},
         3.5,
         9,
         5.0,
         3.5,
         DRF_JUSTIFY_CENTRE},
        {"second tolerance and limit ignored",
         {TEXT_KIND_LOWER_TOL, TEXT_KIND_UPPER_TOL, DIM2_TEXT_UPPER_LIMIT},
         {2.0, 1.0, 1.5},
         9,
         2.0,
         1.5,
         9,
         SENTINEL},
        {"a second simple text sets nothing",
         {TEXT_KIND_SIMPLE, TEXT_KIND_UPPER_TOL, TEXT_KIND_SIMPLE},
         {5.0, 2.0, 1.0},
         9,
         2.0,
         9,
         5.0,
         DRF_JUSTIFY_LEFT},
        {"a prefix is appended text",
         {TEXT_KIND_PREFIX, TEXT_KIND_AFTER, -1},
         {2.5, 1.0},
         9,
         9,
         2.5,
         9,
         SENTINEL},
    };
    for (const Kinds_Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (d_->ntext > 0) remove_dimension2_text(d_, 0);
        // The letter follows the place in the list, so the justification found afterwards names
        // the text that was taken as the main one.
        const char just[] = {'l', 'c', 'r'};
        for (int k = 0; k < 3 && c.types[k] >= 0; ++k)
            text(c.types[k], 0, 0, c.heights[k])->params.justification = just[k];
        Prefs before = current();
        for (Drf_Text_Kind kind :
             {DRF_DIMENSION_TEXT, DRF_TOLERANCE_TEXT, DRF_APPENDED_TEXT, DRF_AID_TEXT})
            before.mpr[kind.real_base + DRF_KIND_SIZE] = 9.0;
        before.mpi[DRF_I_HORIZONTAL_JUSTIFICATION] = SENTINEL;
        ASSERT_EQ(UF_DRF_set_preferences(before.mpi, before.mpr, before.radius, before.diameter),
                  0);
        ASSERT_EQ(set(), 0);
        const Prefs p = current();
        EXPECT_DOUBLE_EQ(p.mpr[DRF_DIMENSION_TEXT.real_base], c.dimension);
        EXPECT_DOUBLE_EQ(p.mpr[DRF_TOLERANCE_TEXT.real_base], c.tolerance);
        EXPECT_DOUBLE_EQ(p.mpr[DRF_APPENDED_TEXT.real_base], c.appended);
        EXPECT_DOUBLE_EQ(p.mpr[DRF_AID_TEXT.real_base], c.aid);
        EXPECT_EQ(p.mpi[DRF_I_HORIZONTAL_JUSTIFICATION], c.justification);
    }
}

TEST_F(Dimension_Prefs_Test, RadiusTextCrGoesAndSetsTheRadiusSymbol)
{
    d_->dim_type = DIM2_RADIAL;
    d_->sub_type = DIM2_SUB_RADIAL_OUTER;
    Gco_char_block2* t = text(TEXT_KIND_VALUE, 0, 0);
    // The "CR" sub-text is turned into the radius symbol and taken out of the record, so that it
    // is not written twice. The value's own sub-text stays, which leaves one text with one
    // sub-text.
    add_subtext(t, {'C', 'R'});
    ASSERT_EQ(set(), 0);
    EXPECT_EQ(current().mpi[DRF_I_RADIUS_SYMBOL], DRF_RADIUS_SYMBOL_CR);
    ASSERT_EQ(d_->ntext, 1);
    EXPECT_EQ(d_->text[0]->nstxt, 1);
}

TEST_F(Dimension_Prefs_Test, ValueTextsWhoseAidKindFailsLeaveTheLastAsMainText)
{
    nx_write_settings.qex = 1;
    Gco_char_block2* a = text(TEXT_KIND_VALUE, 0, 0);
    Gco_char_block2* b = text(DIM2_TEXT_FAKE, 0, 0);
    // Each of the two texts fails in turn, hence two messages. The call as a whole still succeeds,
    // as set_logged() checks, and the main text is then the second one, with its 'r'.
    for (Gco_char_block2* t : {a, b}) t->stxt[0]->params.width = 0.0; // no aspect passes
    a->params.justification = 'l';
    b->params.justification = 'r';
    const std::string log = set_logged();
    EXPECT_EQ(occurrences(log, " non zero retcode ("), 2) << log;
    EXPECT_EQ(current().mpi[DRF_I_HORIZONTAL_JUSTIFICATION], DRF_JUSTIFY_RIGHT);
}

TEST_F(Dimension_Prefs_Test, RecordGivenOverridesTheSlot)
{
    GCO_Dimension2* other = create_dimension2(0);
    GCO_Dim2_Term_Symbol* t = add_symbol(other, TERM_DOT, TERM_FILLED, 0, 0);
    t->diam = 0.75;
    // The dimension in the slot has no symbols, so the dot can only come from the record given.
    // That record is not taken over: the test frees it itself.
    ASSERT_EQ(set_dimension2_text_ug(slots(), block_.num_ents, id_, 0, NO_ARC, NO_SITE, other), 0);
    EXPECT_EQ(current().mpi[DRF_I_ARROWHEAD_1], NX_ARROWHEAD_DOT);
    EXPECT_EQ(current().mpr[DRF_R_DOT_DIAMETER], 0.75);
    free_dimension2(&other);
}

TEST_F(Dimension_Prefs_Test, NoRecordIsAnError)
{
    const int point = add(GCO_CONIC, zeroed_array<GCO_Conic>());
    // An index before the slots, a slot of another type and an index past the end must all be
    // refused before anything is read as a dimension2.
    for (int id : {-1, point, 99}) {
        int r = 0;
        const std::string log = messages([&] {
            r = set_dimension2_text_ug(slots(), block_.num_ents, id, 0, NO_ARC, NO_SITE, nullptr);
        });
        EXPECT_EQ(r, -1) << id;
        EXPECT_TRUE(has(log, "Error - no dimension2 record for dimension")) << log;
    }
    EXPECT_EQ(set_dimension2_text_ug(nullptr, 0, 0, 0, NO_ARC, NO_SITE, nullptr), -1);
}

TEST_F(Dimension_Prefs_Test, PreferencesThatCannotBeReadFail)
{
    arrow(0, 0);
    // Done after the arrow was added, so the record is complete and the missing preferences are
    // the only reason for the failure.
    UF_PART_close_all(); // no work part: NX holds no preferences
    int r = 0;
    const std::string log = messages([&] { r = set(); });
    EXPECT_EQ(r, -1);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_TRUE(has(log, "Error in getting drafting parameters for dimension " +
                             std::to_string(id_) + "\n"))
        << log;
}

TEST_F(Dimension_Prefs_Test, EveryFailedPreferenceCallFails)
{
    struct Case {
        const char* fault;
        const char* line;
    };
    // Reading and setting fail with different messages, and for each of them both the named UF
    // call and its numbered one are made to fail.
    const Case cases[] = {
        {"UF_DRF_ask_preferences=ifail:947004@1", "Error in getting drafting parameters"},
        {"uf5523=ifail:947004@1", "Error in getting drafting parameters"},
        {"UF_DRF_set_preferences=ifail:947004@1", "Error in setting drafting parameters"},
        {"uf5524=ifail:947004@1", "Error in setting drafting parameters"},
    };
    arrow(0, 0); // no texts: these are the only preference calls
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Set back for each case, or the failure of the first would make the later status checks
        // pass by themselves.
        run_status.write_status = 0;
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        int r = 0;
        const std::string log = messages([&] { r = set(); });
        // Cleared at once, so a fault that was not used up cannot strike in the next case as well.
        nx_clear_faults();
        EXPECT_EQ(r, -1);
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
        EXPECT_TRUE(has(log, std::string(c.line) + " for dimension " + std::to_string(id_) + "\n"))
            << log;
    }
}

TEST_F(Dimension_Prefs_Test, DamagedCountsReadNothingPastTheArrays)
{
    text(TEXT_KIND_VALUE, 0, 0);
    graphic(0, 0, 10, 0, DIM2_ROLE_DIMENSION);
    arrow(0, 0);
    d_->graphics[0]->type = 77; // an unknown role
    // The arrays stay in place while their counts say that there is nothing, and for the symbols
    // even less than nothing. A negative count must be taken as empty.
    d_->ngraphics = 0;
    d_->nsymbols = -3;
    d_->ntext = 0;
    EXPECT_EQ(set(), 0);
    // The counts must match the arrays again before the record is freed, or what they hold would
    // be left behind.
    d_->ngraphics = 1;
    d_->nsymbols = 1;
    d_->ntext = 1;
}

} // namespace
