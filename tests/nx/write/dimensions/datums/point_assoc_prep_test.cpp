// The working copy for a dimension on created points: the value read from the value text, the
// tolerance texts read into values and a tolerance type, the sub-type of a linear dimension
// from its lines, and the handle's earlier copy replaced.
#include <gtest/gtest.h>

#include <string>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/associative/dimension_kinds.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/dimensions/datums/created_datums.h"
#include "tests/nx/write/dimensions/associative/text_preparation_fixture.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using text_preparation_test::add_line;

// Held as a string so that cases can join it to digits, as in PLUS_MINUS + "0.05".
const std::string PLUS_MINUS(1, static_cast<char>(ZID_CHAR_PLUS_MINUS));

// Tests build a dimension in model_, call prepare on its id and examine copy_, the handle that
// receives the working copy. While copy_ is null the model's record is the source; once it holds a
// copy, that copy is the source and gets replaced.
class Point_Assoc_Prep_Test : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Freeing through the handle also sets copy_ to null, so a test that has already released
        // its copy can end here as well.
        free_dimension2(&copy_);
        // The log is shared by the tests, so debug output must not stay on for the next one.
        progress_log.debug_on = 0;
    }

    // A linear dimension slot of the sub-type without values, its value text typed as given,
    // one decimal.
    int dimension(const std::string& value_text, int kind = DIM2_LINEAR, int sub_type = 0)
    {
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
        d->dim_type = kind;
        d->sub_type = sub_type;
        // These three settings are the marks the tests measure against: linear precision 1 can be
        // seen to rise, tolerance precision 3 and the basic type show whether a tolerance text
        // changed them.
        d->appearance->first_value->linear_precision = 1;
        d->appearance->first_value->toler_precision = 3;
        d->appearance->first_value->tolerance_type = TOL_TYPE_BASIC;
        add_line(quillon_test::add_block(d, 0, 0, 0), value_text)->nline = 1;
        d->text[0]->text_type = TEXT_KIND_VALUE;
        // Tests do not free a dimension after adding it to the model; they free only copy_ and
        // dimensions they never added.
        return model_.add(GCO_DIMENSION2, d);
    }
    // Gives the source record in the model, not the working copy, so tests can check what
    // preparation changes in each.
    GCO_Dimension2* record(int id) { return model_.record<GCO_Dimension2>(id); }
    // Adds a further text block holding a single sub-text. Tests that need several sub-texts call
    // add_line on the result again.
    static Gco_char_block2* text(GCO_Dimension2* d, int type, const std::string& chars)
    {
        Gco_char_block2* t = quillon_test::add_block(d, 0, 0, 0);
        t->text_type = type;
        add_line(t, chars);
        return t;
    }
    int prepare(int id)
    {
        return prepare_pt_assoc_dimension2(model_.slots(), model_.block.num_ents, id, &copy_);
    }
    std::string debug_lines(const std::function<void()>& call)
    {
        // Debug output is on only for this call, so the captured text holds nothing from the
        // test's set-up.
        progress_log.debug_on = 1;
        std::string written = capture_.written(call);
        progress_log.debug_on = 0;
        return written;
    }

    quillon_test::Model model_;
    GCO_Dimension2* copy_ = nullptr;
    quillon_test::Progress_Capture capture_;
};

struct Value_Case {
    const char* typed;
    double value;
    int precision; // the source's linear precision afterwards (1 before)
};

// The first number in the value text becomes the only value. Its decimals raise the linear
// precision but never lower it: "12,50" has two and gives 2, while "30" has none and stays at 1.
TEST_F(Point_Assoc_Prep_Test, ValueTextReadIntoOneValueAndPrecisionRaised)
{
    const Value_Case cases[] = {
        {"R 12,50", 12.5, 2},    // leading letter and blank skipped, a decimal comma
        {"12.5.3", 12.5, 1},     // the second separator ends the number
        {"30", 30.0, 1},         // no separator: the precision stays
        {"-4.125 mm", -4.125, 3} // the blank after the number ends it
    };
    for (const Value_Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const int id = dimension(c.typed);
        ASSERT_EQ(prepare(id), 0);
        ASSERT_NE(copy_, nullptr);
        // The working copy must be a separate object, or freeing it would take the model's record
        // with it.
        ASSERT_NE(copy_, record(id));
        ASSERT_EQ(copy_->nvals, 1);
        EXPECT_DOUBLE_EQ(copy_->value[0], c.value);
        EXPECT_DOUBLE_EQ(copy_->value_factor, 1.0);
        // Without tolerance texts the limits get the defaults -1 and 1.
        EXPECT_DOUBLE_EQ(copy_->lower_tol_value[0], -1.0);
        EXPECT_DOUBLE_EQ(copy_->upper_tol_value[0], 1.0);
        // The raised precision is written to the source as well as to the copy, so preparing a
        // dimension is not free of effects on the model.
        EXPECT_EQ(record(id)->appearance->first_value->linear_precision, c.precision);
        EXPECT_EQ(copy_->appearance->first_value->linear_precision, c.precision);
        // Without tolerance texts the source's tolerance type stays.
        EXPECT_EQ(copy_->appearance->first_value->tolerance_type, TOL_TYPE_BASIC);
        // The value, unlike the precision, goes to the copy alone; the source still has none.
        EXPECT_EQ(record(id)->nvals, 0);
        // Needed in each round: a copy left in the handle would be the source of the next case in
        // place of its own record.
        free_dimension2(&copy_);
    }
}

TEST_F(Point_Assoc_Prep_Test, SecondSeparatorTraced)
{
    const int id = dimension("12.5.3");
    const std::string lines = debug_lines([&] { EXPECT_EQ(prepare(id), 0); });
    // The second point is counted (nsep=2) before reading stops, so the trace reports it although
    // 12.5 is still accepted.
    EXPECT_NE(lines.find("DEBUG : multiple signs/separators in text value (nsep=2,nsign=0)"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("DEBUG : Dim value extracted from text = 12.500000"), std::string::npos);
}

TEST_F(Point_Assoc_Prep_Test, AngleKeptInDegrees)
{
    const int id = dimension("45.5", DIM2_ANGULAR);
    ASSERT_EQ(prepare(id), 0);
    // The number is taken as typed, with no conversion to radians.
    EXPECT_DOUBLE_EQ(copy_->value[0], 45.5);
}

TEST_F(Point_Assoc_Prep_Test, UnreadableValueLeavesTheHandle)
{
    const int unreadable = dimension("R ABC");
    // The earlier copy is the source here: it has no readable number either.
    GCO_Dimension2* own = record(unreadable);
    // copy_dimension2 takes the address of a pointer, hence the local variable own.
    copy_ = copy_dimension2(&own);
    GCO_Dimension2* earlier = copy_;
    EXPECT_EQ(prepare(unreadable), -1);
    // On failure the handle must still point to the earlier copy, neither freed nor replaced.
    EXPECT_EQ(copy_, earlier);
    free_dimension2(&copy_);
    // A value text without sub-texts.
    const int bare = dimension("1");
    Gco_char_block2* t = record(bare)->text[0];
    // The sub-text's contents are released before the count is set to 0, since nothing would reach
    // them afterwards.
    free_dim2_subtext(&t->stxt[0]);
    t->nstxt = 0;
    EXPECT_EQ(prepare(bare), -1);
    // The handle was emptied above, and a failed call puts nothing into it.
    EXPECT_EQ(copy_, nullptr);
    // No such dimension.
    EXPECT_EQ(prepare(model_.block.num_ents + 4), -1);
}

TEST_F(Point_Assoc_Prep_Test, EveryListHoldsTheOneValue)
{
    // A dual value's tolerance lists follow nvals too; a record without appearance has no
    // precision to raise.
    const int dual = dimension("12,5");
    GCO_Dim2_Appearance* a = record(dual)->appearance;
    // Giving the appearance a dual format is what makes the preparation create the dual tolerance
    // lists.
    a->dual_value = copy_dim2_value_format(a->first_value);
    ASSERT_EQ(prepare(dual), 0);
    ASSERT_NE(copy_->dual_lower_tol_value, nullptr);
    ASSERT_NE(copy_->dual_upper_tol_value, nullptr);
    // The dual limits start at 0, unlike the main ones, which start at -1 and 1.
    EXPECT_EQ(copy_->dual_lower_tol_value[0], 0.0);
    EXPECT_EQ(copy_->dual_upper_tol_value[0], 0.0);
    free_dimension2(&copy_);
    GCO_Dimension2* bare = create_dimension2(GCO_DIM2_LINEAR);
    add_line(quillon_test::add_block(bare, 0, 0, 0), "8.75");
    bare->text[0]->text_type = TEXT_KIND_VALUE;
    const int id = model_.add(GCO_DIMENSION2, bare);
    const std::string lines = debug_lines([&] { EXPECT_EQ(prepare(id), 0); });
    EXPECT_DOUBLE_EQ(copy_->value[0], 8.75);
    EXPECT_EQ(copy_->appearance, nullptr);
    // The text "8.75" has two decimals, yet 0 is reported, because there is no appearance to hold
    // a precision.
    EXPECT_NE(lines.find("DEBUG : Linear precision specified = 0\n"), std::string::npos) << lines;
}

TEST_F(Point_Assoc_Prep_Test, AFailedAllocationLeavesTheHandleAsItWas)
{
    // The dimension has a decimal value, a tolerance text and a line that settles its sub-type, so
    // the failing allocation can fall at different stages of the preparation.
    const int id = dimension("R 12,50", DIM2_LINEAR, DIM2_LINEAR_POINT_TO_POINT);
    text(record(id), TEXT_KIND_UPPER_TOL, "+0.1");
    quillon_test::add_graphics(record(id), quillon_test::line_of(0, 5, 30, 5));
    GCO_Dimension2* own = record(id);
    int succeeded = 0;
    // Each round lets n allocations through and fails after them, so the failure moves one step
    // further until prepare succeeds. The 400 only bounds the search.
    for (long n = 0; n < 400 && succeeded == 0; ++n) {
        SCOPED_TRACE(n);
        // The earlier copy is made before failures are armed, so only allocations inside prepare
        // are hit.
        copy_ = copy_dimension2(&own);
        GCO_Dimension2* earlier = copy_;
        gco_fail_allocations_after(n);
        const int result = prepare(id);
        // Failures are switched off before the checks and before the next round makes its copy.
        gco_fail_allocations_after(-1);
        if (result == 0) {
            ++succeeded;
            EXPECT_DOUBLE_EQ(copy_->value[0], 12.5);
            // The line from (0,5) to (30,5) is horizontal, so a complete run turns point-to-point
            // into horizontal.
            EXPECT_EQ(copy_->sub_type, DIM2_LINEAR_HORIZONTAL);
        } else {
            EXPECT_EQ(copy_, earlier);
        }
        free_dimension2(&copy_);
    }
    // Shows that the loop reached a full success; without this, 400 failures in a row would pass.
    EXPECT_EQ(succeeded, 1);
}

TEST_F(Point_Assoc_Prep_Test, EarlierCopyIsTheSourceAndIsReleased)
{
    const int id = dimension("3");
    GCO_Dimension2* own = record(id);
    copy_ = copy_dimension2(&own);
    // The earlier copy reads differently from the entity: the new one must come from it.
    Gco_char_block2* t = copy_->text[0];
    // Only the copy's text is replaced: the entity still reads "3", so 7.25 can come from nowhere
    // but the earlier copy.
    free_dim2_subtext(&t->stxt[0]);
    t->nstxt = 0;
    add_line(t, "7,25");
    GCO_Dimension2* earlier = copy_;
    ASSERT_EQ(prepare(id), 0);
    ASSERT_NE(copy_, earlier); // the earlier one is freed (a leak shows under the sanitizer)
    EXPECT_DOUBLE_EQ(copy_->value[0], 7.25);
    // "7,25" has two decimals, but the precision is raised in the source, which is the earlier
    // copy here; the entity keeps its 1.
    EXPECT_EQ(own->appearance->first_value->linear_precision, 1);
}

TEST_F(Point_Assoc_Prep_Test, ValuesKeptWhenTheRecordHasThem)
{
    const int id = dimension("99");
    GCO_Dimension2* d = record(id);
    // A count of 1 marks the record as having values, so the text "99" is not read and the three
    // lists are copied as they are.
    d->nvals = 1;
    d->value = quillon_test::double_array({20.0});
    d->lower_tol_value = quillon_test::double_array({-0.2});
    d->upper_tol_value = quillon_test::double_array({0.3});
    ASSERT_EQ(prepare(id), 0);
    EXPECT_DOUBLE_EQ(copy_->value[0], 20.0);
    EXPECT_DOUBLE_EQ(copy_->lower_tol_value[0], -0.2);
    EXPECT_DOUBLE_EQ(copy_->upper_tol_value[0], 0.3);
    // Whole records are compared, so the preparation must not alter any field covered by
    // dimension2_equal either.
    EXPECT_TRUE(dimension2_equal(copy_, d));
}

struct Tol_Case {
    const char* name;
    const char* upper; // null: no text of the kind
    const char* lower;
    // Zero stands for no type found, in which case the format keeps the one it had.
    int type;
    double upper_value;
    double lower_value;
    int precision;
};

// Each readable text sets its own limit, and a limit without one keeps its default of -1 or 1. The
// type follows from which texts count and whether their number is zero. With two readable texts
// the precision is that of the lower one: "+0.1" over "0" gives 0.
TEST_F(Point_Assoc_Prep_Test, ToleranceTextsGiveTypeAndValues)
{
    // The table keeps a pointer into this string, so it has to be a named object that outlives the
    // cases.
    const std::string pm = PLUS_MINUS + "0.05";
    const Tol_Case cases[] = {
        {"upper and lower", "+0.1", "-0.1", TOL_TYPE_UPPER_OVER_LOWER, 0.1, -0.1, 1},
        {"zero lower", "+0.1", "0", TOL_TYPE_UPPER_OVER_ZERO, 0.1, 0.0, 0},
        {"zero upper", "0", "-0,25", TOL_TYPE_ZERO_OVER_LOWER, 0.0, -0.25, 2},
        {"plus-minus", pm.c_str(), nullptr, TOL_TYPE_PLUS_MINUS, 0.05, 0.05, 2},
        {"upper alone", "+0.2", nullptr, TOL_TYPE_UPPER_OVER_ZERO, 0.2, -1.0, 1},
        {"lower alone", nullptr, "-0.2", TOL_TYPE_ZERO_OVER_LOWER, 1.0, -0.2, 1},
        // A sign after a digit: the upper text no longer counts, the lower one stands alone.
        {"invalid upper", "0.1+", "-0.3", TOL_TYPE_ZERO_OVER_LOWER, 1.0, -0.3, 1},
        {"only text invalid", "1..2", nullptr, 0, 1.0, -1.0, 3},
        {"upper alone zero", "+0", nullptr, 0, 0.0, -1.0, 0},
        // An upper text without sub-texts holds no number and sets nothing.
        {"empty upper", "", "-0.4", TOL_TYPE_ZERO_OVER_LOWER, 1.0, -0.4, 1},
    };
    for (const Tol_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = dimension("25.0");
        // An empty string here means a text block without sub-texts, whereas null means no block
        // at all.
        if (c.upper != nullptr && *c.upper == '\0') {
            quillon_test::add_block(record(id), 0, 0, 0)->text_type = TEXT_KIND_UPPER_TOL;
        } else if (c.upper != nullptr) {
            text(record(id), TEXT_KIND_UPPER_TOL, c.upper);
        }
        if (c.lower != nullptr) text(record(id), TEXT_KIND_LOWER_TOL, c.lower);
        ASSERT_EQ(prepare(id), 0);
        const GCO_Dim2_Value_Format* f = copy_->appearance->first_value;
        EXPECT_EQ(f->tolerance_type, c.type != 0 ? c.type : TOL_TYPE_BASIC);
        if (c.type != 0) {
            EXPECT_EQ(f->tolerance_site, 2);
        }
        // For plus-minus both limits are the positive number: 0.05 above and 0.05 below, not
        // -0.05.
        EXPECT_DOUBLE_EQ(copy_->upper_tol_value[0], c.upper_value);
        EXPECT_DOUBLE_EQ(copy_->lower_tol_value[0], c.lower_value);
        // A text that cannot be read leaves the precision at 3, but "+0" is read and sets it to 0,
        // even though it yields no tolerance type.
        EXPECT_EQ(f->toler_precision, c.precision);
        free_dimension2(&copy_);
    }
}

// With one upper and two lower texts there is no telling which lower one applies, so none is used:
// the type and both default limits stay.
TEST_F(Point_Assoc_Prep_Test, ThreeToleranceTextsKeepTypeAndDefaults)
{
    const int id = dimension("25.0");
    text(record(id), TEXT_KIND_UPPER_TOL, "+0.1");
    text(record(id), TEXT_KIND_LOWER_TOL, "-0.1");
    text(record(id), TEXT_KIND_LOWER_TOL, "-0.2");
    ASSERT_EQ(prepare(id), 0);
    EXPECT_EQ(copy_->appearance->first_value->tolerance_type, TOL_TYPE_BASIC);
    EXPECT_DOUBLE_EQ(copy_->lower_tol_value[0], -1.0);
    EXPECT_DOUBLE_EQ(copy_->upper_tol_value[0], 1.0);
    EXPECT_EQ(get_tol_type_from_texts(copy_), 0);
    EXPECT_EQ(get_tol_type_from_texts(nullptr), 0);
}

TEST_F(Point_Assoc_Prep_Test, ToleranceTextClasses)
{
    struct Case {
        std::string typed;
        int expected;
    };
    // A sign counts only before the first digit, and a tolerance text must hold nothing after its
    // number: "0.1 mm" is invalid, although a value text such as "-4.125 mm" is accepted. The last
    // literal is split so that \0 does not absorb the following 0 as an octal digit, and its
    // length of 5 keeps the zero byte in the string.
    const Case cases[] = {
        {"", TOL_TEXT_EMPTY},
        {"   ", TOL_TEXT_EMPTY},
        {"+0.1", TOL_TEXT_POSITIVE},
        {"0.1", TOL_TEXT_POSITIVE},
        {"-0.1", TOL_TEXT_NEGATIVE},
        {PLUS_MINUS + " 0.1", TOL_TEXT_PLUS_MINUS},
        {"-+0.1", TOL_TEXT_POSITIVE}, // the last sign before the digit wins
        {"+" + PLUS_MINUS + "1", TOL_TEXT_PLUS_MINUS},
        {"0.1.2", TOL_TEXT_INVALID},
        {"0.1-", TOL_TEXT_INVALID},
        {"0.1 mm", TOL_TEXT_INVALID},
        {std::string("-\0"
                     "0.1",
                     5),
         TOL_TEXT_NEGATIVE}, // code 0 passed over
    };
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each call adds another block to the same dimension, which does no harm because only the
        // block passed in is classified.
        EXPECT_EQ(classify_tol_text(text(d, TEXT_KIND_UPPER_TOL, c.typed)), c.expected);
    }
    // All sub-texts are one reading: a sign in the first, digits in the second.
    Gco_char_block2* two = text(d, TEXT_KIND_LOWER_TOL, "-");
    add_line(two, "0.2");
    EXPECT_EQ(classify_tol_text(two), TOL_TEXT_NEGATIVE);
    // The joined reading is now "-0.2-", with a sign after the digits.
    add_line(two, "-");
    EXPECT_EQ(classify_tol_text(two), TOL_TEXT_INVALID);
    EXPECT_EQ(classify_tol_text(nullptr), TOL_TEXT_EMPTY);
    free_dimension2(&d);
}

TEST_F(Point_Assoc_Prep_Test, ToleranceNumberAndDecimals)
{
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
    // Odd starting values show whether a call wrote to its outputs.
    double value = 7;
    int decimals = 9;
    // No sub-texts: no number, nothing set.
    Gco_char_block2* bare = quillon_test::add_block(d, 0, 0, 0);
    // Returns 0 like a successful reading, so a caller can't tell from the result alone that no
    // number was set.
    EXPECT_EQ(parse_tol_text_value(bare, &value, &decimals), 0);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(decimals, 9);
    EXPECT_EQ(parse_tol_text_value(text(d, TEXT_KIND_UPPER_TOL, "none"), &value, &decimals), -1);
    // Decimals are counted as typed, trailing zero included: "250" gives 3 although the value is
    // 0.25.
    EXPECT_EQ(parse_tol_text_value(text(d, TEXT_KIND_UPPER_TOL, "+0,250"), &value, &decimals), 0);
    EXPECT_DOUBLE_EQ(value, 0.25);
    EXPECT_EQ(decimals, 3);
    EXPECT_EQ(
        parse_tol_text_value(text(d, TEXT_KIND_UPPER_TOL, PLUS_MINUS + "0.05"), &value, &decimals),
        0);
    EXPECT_DOUBLE_EQ(value, 0.05);
    EXPECT_EQ(decimals, 2);
    // A minus sign stays in the value, while plus and plus-minus signs leave it positive.
    EXPECT_EQ(parse_tol_text_value(text(d, TEXT_KIND_LOWER_TOL, "-2"), &value, &decimals), 0);
    EXPECT_DOUBLE_EQ(value, -2.0);
    EXPECT_EQ(decimals, 0);
    free_dimension2(&d);
}

struct Line_Case {
    const char* name;
    int role;
    double x0, y0, x1, y1;
    int sub_type; // afterwards (2 before)
};

// A dimension line shows the measured direction itself; an extension line stands at right angles
// to it and gives the opposite answer. Leaders and oblique lines decide nothing.
TEST_F(Point_Assoc_Prep_Test, LinearSubTypeFromTheLines)
{
    // The first two rows are slightly off axis, by 0.0005 and 0.0009, and must still count as
    // vertical and horizontal.
    const Line_Case cases[] = {
        {"vertical dimension line", DIM2_ROLE_DIMENSION, 10, 0, 10.0005, 30, 1},
        {"horizontal dimension line", DIM2_ROLE_DIMENSION, 0, 5, 30, 5.0009, 0},
        {"vertical extension line", DIM2_ROLE_EXTENSION, 10, 0, 10, 30, 0},
        {"horizontal extension line", DIM2_ROLE_EXTENSION, 0, 5, 30, 5, 1},
        {"oblique", DIM2_ROLE_DIMENSION, 0, 0, 30, 30, 2},
        {"leader", DIM2_ROLE_LEADER, 10, 0, 10, 30, 2},
    };
    for (const Line_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = dimension("20", DIM2_LINEAR, DIM2_LINEAR_POINT_TO_POINT);
        quillon_test::add_graphics(record(id),
                                   quillon_test::line_of(c.x0, c.y0, c.x1, c.y1, c.role));
        ASSERT_EQ(prepare(id), 0);
        EXPECT_EQ(copy_->sub_type, c.sub_type);
        // The sub-type is refined in the copy only; the model's record keeps the one it had.
        EXPECT_EQ(record(id)->sub_type, DIM2_LINEAR_POINT_TO_POINT);
        free_dimension2(&copy_);
    }
    // The first line that decides wins; an oblique one before it is passed over.
    const int id = dimension("20", DIM2_LINEAR, DIM2_LINEAR_PARALLEL);
    quillon_test::add_graphics(record(id), quillon_test::line_of(0, 0, 3, 4));
    // This vertical extension line decides for horizontal. The vertical dimension line added after
    // it would say vertical, so the result shows that reading stops at the first decision.
    quillon_test::add_graphics(record(id), quillon_test::line_of(0, 9, 0, 1, DIM2_ROLE_EXTENSION));
    quillon_test::add_graphics(record(id), quillon_test::line_of(0, 9, 0, 1));
    ASSERT_EQ(prepare(id), 0);
    EXPECT_EQ(copy_->sub_type, DIM2_LINEAR_HORIZONTAL);
    free_dimension2(&copy_);
    // A vertical dimension stays vertical whatever its lines; an angular one has no axis.
    for (const int kind : {static_cast<int>(DIM2_LINEAR), static_cast<int>(DIM2_ANGULAR)}) {
        const int other = dimension("20", kind, DIM2_LINEAR_VERTICAL);
        // A horizontal dimension line, which would turn a point-to-point dimension into a
        // horizontal one, must have no effect here.
        quillon_test::add_graphics(record(other), quillon_test::line_of(0, 5, 30, 5));
        ASSERT_EQ(prepare(other), 0);
        EXPECT_EQ(copy_->sub_type, DIM2_LINEAR_VERTICAL);
        free_dimension2(&copy_);
    }
}

TEST_F(Point_Assoc_Prep_Test, ExtensionLinesAndArrowsCounted)
{
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
    // Starting at -1 shows that both counts are set to 0 for a dimension without graphics or
    // symbols.
    int extension = -1, arrows = -1;
    EXPECT_EQ(count_dim2_ext_lines_and_arrows(d, &extension, &arrows), 0);
    EXPECT_EQ(extension, 0);
    EXPECT_EQ(arrows, 0);
    quillon_test::add_graphics(d, quillon_test::line_of(0, 0, 0, 10, DIM2_ROLE_EXTENSION));
    quillon_test::add_graphics(d, quillon_test::line_of(20, 0, 20, 10, DIM2_ROLE_EXTENSION));
    GCO_Dim2_Graphics* arc = quillon_test::arc_of(0, 0, 5, 0, 1);
    // The arc has the extension role but is not a line, so of three graphics with that role only
    // two are counted.
    arc->type = DIM2_ROLE_EXTENSION;
    quillon_test::add_graphics(d, arc);
    quillon_test::add_graphics(d, quillon_test::line_of(0, 8, 20, 8));
    quillon_test::add_symbol(d, TERM_ARROW, TERM_FILLED, 0, 8);
    // A dot is a terminator but not an arrow, so three symbols give two arrows.
    quillon_test::add_symbol(d, TERM_DOT, TERM_FILLED, 10, 8);
    quillon_test::add_symbol(d, TERM_ARROW, TERM_FILLED, 20, 8);
    EXPECT_EQ(count_dim2_ext_lines_and_arrows(d, &extension, &arrows), 0);
    EXPECT_EQ(extension, 2);
    EXPECT_EQ(arrows, 2);
    free_dimension2(&d);
}

} // namespace
