// The check of created dimensions: the value text NX gives back against the neutral value at its
// precision and in the value format's units, then the neutral value text's number against NX's
// line (a tolerance explaining the difference); the value text parse shared with the NX reader.
#include <cmath>
#include <cstring>
#include <string>

#include "nx/write/dimensions/associative/dimension_check.h"
#include "nx/write/dimensions/dim_value_text.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/nx/write/dimensions/associative/check_fixture.h"

namespace {

using check_test::Check_Test;
using check_test::Record;
using writer_test::has;

// --- parse_dim_value_text

TEST(Dim_Value_Text, LimitsGiveTheirMeanAndOtherTextsTheirFirstNumber)
{
    // No row in the table parses to 7, so a 7 left in the value proves that the parse did not
    // write to it.
    constexpr double UNCHANGED = 7.0;
    struct Case {
        const char* text;
        double expected;
    };
    // The pairs of numbers trace as follows. "20.1-19.9" is (20.1 + 19.9) / 2 = 20.0. In "100.5
    // 99.6" the numbers are 0.9 apart, under 1% of 100.5 (1.005), so their mean 100.05 counts. In
    // "100 98" they are 2 apart, over both 0.2 and 1, so the first number stands alone.
    const Case cases[] = {
        {"12.35", 12.35},
        {"10,5", 10.5},         // a decimal comma
        {"20.1-19.9", 20.0},    // a '-' between two numbers: limits
        {"20.1!19.5", 19.8},    // so is a '!'
        {"20.1 19.5", 20.1},    // 0.6 apart, more than 0.2 and 1% of 20.1
        {"20.1 20.0", 20.05},   // less than 0.2 apart
        {"100.5 99.6", 100.05}, // more than 0.2 but less than 1% apart
        {"100 98", 100},
        {"1,5-1,3", 1.4},       // both commas read as points
        {"R12.5 (2 PL)", 12.5}, // text before the number; 2 is too far from 12.5
        {".5", 0.5},
        {"0.00", 0.0}, // not above 0: the whole text
        {"ABC", UNCHANGED},
        {"", UNCHANGED},
        {".", UNCHANGED},
        {"X 0", UNCHANGED}, // a first number of 0, and the whole text no number
    };
    for (const Case& c : cases) {
        // The parse is handed a writable buffer, so each row gets its own copy. Comparing that
        // copy with the row afterwards shows that no edit, such as a comma turned into a point, is
        // left behind.
        std::string text = c.text;
        double value = UNCHANGED;
        parse_dim_value_text(text.data(), &value);
        EXPECT_NEAR(value, c.expected, 1e-12) << c.text;
        EXPECT_EQ(text, c.text) << "the text is given back as it was";
    }
}

TEST(Dim_Value_Text, NullTextOrValueIsLeftAlone)
{
    // Any value other than 0 will do here, because it has to show that a null text does not reset
    // the number.
    double value = 3.0;
    parse_dim_value_text(nullptr, &value);
    EXPECT_EQ(value, 3.0);
    char text[] = "12";
    parse_dim_value_text(text, nullptr);
    EXPECT_STREQ(text, "12");
}

// --- The unit helpers

TEST_F(Check_Test, ModelUnitTextAndFormatUnits)
{
    // value_of_10 is what a length of 10 in the model's units becomes in the units of the value
    // format.
    struct Case {
        double factor;
        const char* units;
        const char* model;
        double value_of_10;
    };
    // A factor of 1 stands for a millimetre model and 25.4 for an inch model; 10 and 1.001 give an
    // empty unit text and no conversion. The comparison has a tolerance, since 1.000001 still
    // counts as 1. An inch model with an MM format gives 10 * 25.4 = 254. The "in" row is
    // multiplied as well, because "in" is not the model's own "IN".
    const Case cases[] = {
        {1.0, "IN", "MM", 10 / 25.4},  {1.0 + 1e-6, "IN", "MM", 10 / 25.4},
        {1.0, "MM", "MM", 10},         {1.0, "", "MM", 10},
        {25.4, "MM", "IN", 10 * 25.4}, {25.4, "IN", "IN", 10},
        {10.0, "IN", "", 10},          {1.001, "IN", "", 10},
        {25.4, "in", "IN", 10 * 25.4}, // units compare exactly
    };
    for (const Case& c : cases) {
        // model_unit_text() takes no argument and goes by this shared factor, so it has to be set
        // before the two calls below.
        units_factor = c.factor;
        Record r;
        r.units(c.units);
        EXPECT_STREQ(model_unit_text(), c.model) << c.factor;
        EXPECT_NEAR(value_in_format_units(10, r->appearance->first_value), c.value_of_10, 1e-12)
            << c.factor << " " << c.units;
    }
    // The factor is still 25.4 from the last row, so getting 10 back means that a null format
    // stops the conversion rather than that the units happened to agree.
    EXPECT_EQ(value_in_format_units(10, nullptr), 10);
}

TEST_F(Check_Test, UnitsWithoutTheirEndAreReadNoFurtherThanTheirField)
{
    Record r;
    // The field is filled to its last byte and holds no NUL, so the comparison has to stop at
    // DIM2_UNITS_SIZE. A run of I's is not the model's "MM", which is why 10 comes back divided by
    // 25.4.
    std::memset(r->appearance->first_value->units, 'I', DIM2_UNITS_SIZE);
    EXPECT_NEAR(value_in_format_units(10, r->appearance->first_value), 10 / 25.4, 1e-12);
}

// --- check_created_dim: the value test (no neutral value text, so the text test accepts)

TEST_F(Check_Test, ValueTestAgainstRoundedConvertedAndOriginalValues)
{
    // The value, precision and units go into the neutral record, the factor describes the model,
    // and nx_text is what the created dimension shows.
    struct Case {
        const char* what;
        double value;
        int precision;
        const char* units;
        double factor;
        const char* nx_text;
        int expected;
    };
    // The tolerance follows the precision: 0.1, 0.01 and 0.001 at 1, 2 and 3 places, and 1e-4 in
    // the rows with other precisions. 12.3456 at 2 places becomes 12.35, so "12.30" is 0.05 off
    // and refused. 1.2346 at 3 places becomes 1.235: "1.2355" is 0.0005 off and passes, "1.237" is
    // 0.002 off and fails. 1.23456 at 4 places becomes 1.2346, and "1.2348" is 0.0002 off. NAN
    // compares false with every number, so its row holds only if a difference must be shown to lie
    // within the tolerance.
    const Case cases[] = {
        {"rounded to 2 places", 12.3456, 2, "MM", 1, "12.35", DIM_CHECK_ACCEPTED},
        {"beyond 0.01 at 2 places", 12.3456, 2, "MM", 1, "12.30", DIM_CHECK_MISMATCH},
        {"within 0.1 at 1 place", 12.3456, 1, "MM", 1, "12.35", DIM_CHECK_ACCEPTED},
        {"the original value itself", 12.3456, 2, "MM", 1, "12.3456", DIM_CHECK_ACCEPTED},
        {"precision 0 rounds whole", 12.3456, 0, "MM", 1, "12", DIM_CHECK_ACCEPTED},
        {"precision 0 allows 1e-4", 12.3456, 0, "MM", 1, "12.3", DIM_CHECK_MISMATCH},
        {"within 0.001 at 3 places", 1.2346, 3, "MM", 1, "1.2355", DIM_CHECK_ACCEPTED},
        {"beyond 0.001 at 3 places", 1.2346, 3, "MM", 1, "1.237", DIM_CHECK_MISMATCH},
        {"precision 4 allows 1e-4", 1.23456, 4, "MM", 1, "1.2348", DIM_CHECK_MISMATCH},
        {"a negative precision rounds whole", 12.3456, -3, "MM", 1, "12", DIM_CHECK_ACCEPTED},
        {"a decimal comma", 10.5, 1, "MM", 1, "10,5", DIM_CHECK_ACCEPTED},
        {"limits read as their mean", 20.0, 1, "MM", 1, "20.1-19.9", DIM_CHECK_ACCEPTED},
        {"two numbers far apart", 20.1, 1, "MM", 1, "20.1 19.5", DIM_CHECK_ACCEPTED},
        {"mm model, inch format", 25.4, 2, "IN", 1, "1.00", DIM_CHECK_ACCEPTED},
        {"mm model, mm format", 25.4, 2, "MM", 1, "1.00", DIM_CHECK_MISMATCH},
        {"inch model, mm format", 1.0, 2, "MM", 25.4, "25.40", DIM_CHECK_ACCEPTED},
        {"model of no unit text", 25.4, 2, "IN", 10, "1.00", DIM_CHECK_MISMATCH},
        {"no number in NX's text", 12.35, 2, "MM", 1, "ABC", DIM_CHECK_MISMATCH},
        {"a value that is no number", NAN, 2, "MM", 1, "0", DIM_CHECK_MISMATCH},
    };
    for (const Case& c : cases) {
        units_factor = c.factor;
        Record r;
        // No text() call is made here: a neutral value text would bring in the second test and
        // could turn an acceptance into DIM_CHECK_ROUNDING.
        r.value(c.value).precision(c.precision).units(c.units);
        EXPECT_EQ(check_created_dim(r.get(), note({c.nx_text})), c.expected) << c.what;
    }
}

TEST_F(Check_Test, TheLastValueTextOfNxCounts)
{
    // A number in a later text replaces the earlier one: "99" then "12.35" is compared as 12.35,
    // the reverse order as 99.
    Record r;
    r.value(12.35).precision(2);
    EXPECT_EQ(check_created_dim(r.get(), note({"99", "12.35"})), DIM_CHECK_ACCEPTED);
    EXPECT_EQ(check_created_dim(r.get(), note({"12.35", "99"})), DIM_CHECK_MISMATCH);
    // A later text without a number leaves the earlier number.
    EXPECT_EQ(check_created_dim(r.get(), note({"12.35", "ABC"})), DIM_CHECK_ACCEPTED);
}

TEST_F(Check_Test, NothingReadBackIsAMismatchUnlessThereIsNothingToCompare)
{
    // This record has both a value and a format, so there is something to compare, and a dimension
    // without texts, a null tag or a null record cannot be accepted.
    Record r;
    r.value(12.35).precision(2);
    EXPECT_EQ(check_created_dim(r.get(), note({})), DIM_CHECK_MISMATCH);
    EXPECT_EQ(check_created_dim(r.get(), NULL_TAG), DIM_CHECK_MISMATCH);
    EXPECT_EQ(check_created_dim(nullptr, note({"12.35"})), DIM_CHECK_MISMATCH);

    // Without a value the 99 that NX shows has nothing to disagree with.
    Record no_value;
    EXPECT_EQ(check_created_dim(no_value.get(), note({"99"})), DIM_CHECK_ACCEPTED);
    Record no_count;
    no_count.value(12.35);
    // The count decides, not the array: 12.35 is still stored but no longer looked at.
    no_count->nvals = 0;
    EXPECT_EQ(check_created_dim(no_count.get(), note({"99"})), DIM_CHECK_ACCEPTED);
    Record no_format;
    no_format.value(12.35);
    // Precision and units come from the format, so a value without one cannot be compared. It is
    // accepted even with NULL_TAG, which is a mismatch for the full record above.
    free_dim2_appearance(&no_format->appearance);
    EXPECT_EQ(check_created_dim(no_format.get(), NULL_TAG), DIM_CHECK_ACCEPTED);
}

// --- check_created_dim: the text test (the value test passes in every case)

TEST_F(Check_Test, TextTestComparesTheNeutralValueTextWithNxsLine)
{
    struct Case {
        const char* what;
        double value;
        const char* zid_text;
        const char* nx_text;
        double lower, upper;
        int expected;
    };
    // With a neutral text of 25.4 and NX at 25.5, an upper tolerance of 0.1 explains the
    // difference exactly (25.4 + 0.1), and a lower one of -0.1 does the same for 25.3. Tolerances
    // of -0.1 and 0.2 lead to 25.3 and 25.6, neither of them 25.5, so the result is
    // DIM_CHECK_ROUNDING. When neither text holds a number, a value of 0 counts as agreement.
    const Case cases[] = {
        {"equal", 12.35, "12.35", "12.35", 0, 0, DIM_CHECK_ACCEPTED},
        {"a rounding difference", 25.5, "25.4", "25.5", 0, 0, DIM_CHECK_ROUNDING},
        {"explained by the upper tolerance", 25.5, "25.4", "25.5", 0, 0.1, DIM_CHECK_ACCEPTED},
        {"explained by the lower tolerance", 25.3, "25.4", "25.3", -0.1, 0, DIM_CHECK_ACCEPTED},
        {"a tolerance that does not explain it", 25.5, "25.4", "25.5", -0.1, 0.2,
         DIM_CHECK_ROUNDING},
        {"a neutral decimal comma", 10.5, "10,5", "10.5", 0, 0, DIM_CHECK_ACCEPTED},
        {"an NX decimal comma", 10.5, "10.5", "10,5", 0, 0, DIM_CHECK_ACCEPTED},
        {"NX's number after a letter", 12.5, "12.5", "R12.5", 0, 0, DIM_CHECK_ACCEPTED},
        {"symbols only, NX without digits", 0, "R", "ABC", 0, 0, DIM_CHECK_ACCEPTED},
        {"letters around the neutral number", 12.35, "R12.35MM", "12.35", 0, 0, DIM_CHECK_ACCEPTED},
    };
    for (const Case& c : cases) {
        Record r;
        r.value(c.value).precision(1).tolerances(c.lower, c.upper);
        r.text(c.zid_text);
        EXPECT_EQ(check_created_dim(r.get(), note({c.nx_text})), c.expected) << c.what;
    }
}

TEST_F(Check_Test, RoundingWithoutToleranceArraysIsNotExplained)
{
    // tolerances() is not called, so the record has no arrays to read, and the 0.1 between 25.4
    // and 25.5 stays unexplained.
    Record r;
    r.value(25.5).precision(1);
    r.text("25.4");
    EXPECT_EQ(check_created_dim(r.get(), note({"25.5"})), DIM_CHECK_ROUNDING);
}

TEST_F(Check_Test, NeutralValueTextStopsAtThePlusMinusSign)
{
    Record codes;
    codes.value(25).precision(1);
    codes.codes({'2', '5', ZID_CHAR_PLUS_MINUS, '5'}); // "255" without the stop
    EXPECT_EQ(check_created_dim(codes.get(), note({"25"})), DIM_CHECK_ACCEPTED);
    Record signed_byte; // the sign stored from a signed byte
    signed_byte.value(25).precision(1);
    // The wrapped, negative code has to be recognised as the same sign. Otherwise the reading
    // would go on to the last digit and compare 255 with NX's 25.
    signed_byte.codes({'2', '5', ZID_CHAR_PLUS_MINUS - ZID_CHAR_WRAP, '5'});
    EXPECT_EQ(check_created_dim(signed_byte.get(), note({"25"})), DIM_CHECK_ACCEPTED);

    // The byte form: "25" then the sign's UTF-8 bytes, then "5".
    Record bytes;
    bytes.value(25).precision(1);
    // The literal is split because a hex escape takes in every hex digit that follows: "\xB15"
    // would be one escape and not the byte B1 followed by a 5.
    Gco_char_block2* b = bytes.text("25\xC2\xB1"
                                    "5");
    GCO_Dim2_Subtext* s = b->stxt[0];
    const char utf8[] = "25\xC2\xB1"
                        "5";
    // This font id makes the same buffer count as packed bytes instead of one code per character.
    // The five bytes do not fit into one 4-byte code, hence a count of 2.
    s->params.font_id = DIM2_FONT_UTF8;
    s->string->nchars = 2; // 8 bytes of room
    // The buffer is zeroed first so that the bytes after the copied text are NULs and not
    // leftovers of the codes stored by text().
    std::memset(s->string->gco_chars, 0, 8);
    std::memcpy(s->string->gco_chars, utf8, sizeof utf8 - 1);
    EXPECT_EQ(check_created_dim(bytes.get(), note({"25"})), DIM_CHECK_ACCEPTED);
    // 25.05 passes the value test, being within 0.1 of 25 at 1 place. The rounding result
    // therefore shows that the text was really read as 25 and not passed over as empty.
    EXPECT_EQ(check_created_dim(bytes.get(), note({"25.05"})), DIM_CHECK_ROUNDING);
    // The byte form ends at its NUL: what lies after it in the buffer is not read.
    const char ended[] = "25\0"
                         "99";
    std::memset(s->string->gco_chars, 0, 8);
    std::memcpy(s->string->gco_chars, ended, sizeof ended - 1);
    EXPECT_EQ(check_created_dim(bytes.get(), note({"25"})), DIM_CHECK_ACCEPTED);
}

TEST_F(Check_Test, TheFirstValueTextWithCharactersIsTaken)
{
    Record r;
    r.value(12.35).precision(2);
    r.text("99", TEXT_KIND_PREFIX); // not a value text
    r.text("R");                    // a value text of no number characters: passed over
    r.text("12.35");
    r.text("77");
    // Taking the 99 or the 77 would give DIM_CHECK_ROUNDING, so acceptance means that neither of
    // them was compared.
    EXPECT_EQ(check_created_dim(r.get(), note({"12.35"})), DIM_CHECK_ACCEPTED);
}

TEST_F(Check_Test, ValueTextWithoutSubTextsIsAMismatch)
{
    struct Case {
        const char* what;
        int nstxt;
        bool null_array;
        bool null_first;
    };
    const Case cases[] = {{"no sub-texts", 0, false, false},
                          {"a count and no array", 1, true, false},
                          {"a null first sub-text", 1, false, true}};
    for (const Case& c : cases) {
        Record r;
        r.value(12.35).precision(2);
        Gco_char_block2* b = r.text("12.35");
        // The sub-text is held here because two of the cases below remove the record's own way to
        // it.
        GCO_Dim2_Subtext* kept = b->stxt[0];
        if (c.nstxt == 0) b->nstxt = 0;
        if (c.null_array) {
            std::free(b->stxt);
            b->stxt = nullptr;
        }
        if (c.null_first) b->stxt[0] = nullptr;
        // The value 12.35 agrees with NX's text, so the mismatch comes from the damaged text block
        // alone.
        EXPECT_EQ(check_created_dim(r.get(), note({"12.35"})), DIM_CHECK_MISMATCH) << c.what;
        // Put back what the record frees.
        if (c.null_array) {
            b->stxt = static_cast<GCO_Dim2_Subtext**>(std::calloc(1, sizeof(GCO_Dim2_Subtext*)));
        }
        // The pointer and the count go back in every case, so the record's clean-up finds the one
        // sub-text that text() made.
        b->stxt[0] = kept;
        b->nstxt = 1;
    }
}

TEST_F(Check_Test, DamagedNeutralStringsYieldNoCharacters)
{
    Record r;
    r.value(12.35).precision(2);
    // A text of 99 would give DIM_CHECK_ROUNDING against 12.35 if any of it were read, so
    // acceptance shows that a negative count yields no characters.
    Gco_char_block2* b = r.text("99");
    b->stxt[0]->string->nchars = -4;
    EXPECT_EQ(check_created_dim(r.get(), note({"12.35"})), DIM_CHECK_ACCEPTED);
    // The buffer is freed before its pointer is cleared, as nothing else would lead to it
    // afterwards.
    std::free(b->stxt[0]->string->gco_chars);
    b->stxt[0]->string->gco_chars = nullptr;
    EXPECT_EQ(check_created_dim(r.get(), note({"12.35"})), DIM_CHECK_ACCEPTED);
}

// --- Against the stand-in's horizontal distance of two points 25.4 apart (NX's text "25.40").

TEST_F(Check_Test, CreatedHorizontalDistanceAgainstTheNeutralValue)
{
    // The points differ in X alone, so the horizontal distance is the full 25.4.
    const double a[3] = {0, 0, 0}, b[3] = {25.4, 0, 0};
    tag_t pa = NULL_TAG, pb = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(a, &pa), 0);
    ASSERT_EQ(UF_CURVE_create_point(b, &pb), 0);
    UF_DRF_object_s first = check_test::end_of(pa, NX_DRF_END_FIRST);
    UF_DRF_object_s second = check_test::end_of(pb, NX_DRF_END_FIRST);
    double origin[3] = {12, 10, 0};
    UF_DRF_text_s text; // NX's own value text
    tag_t dim = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_horizontal_dim(&first, &second, &text, origin, &dim), 0);
    struct Case {
        const char* what;
        double value;
        int precision;
        const char* zid_text;
        int expected;
    };
    // 25.43 at 1 place rounds to 25.4 and agrees with NX's 25.40. At 2 places it stays 25.43,
    // which is 0.03 off where 0.01 is allowed. In the last row the value test passes, and the
    // neutral text 25.5 against 25.4 gives the rounding result.
    const Case cases[] = {
        {"the same value", 25.4, 2, "25.40", DIM_CHECK_ACCEPTED},
        {"rounded to 1 place", 25.43, 1, "25.4", DIM_CHECK_ACCEPTED},
        {"0.03 off at 2 places", 25.43, 2, "25.43", DIM_CHECK_MISMATCH},
        {"the neutral text rounded otherwise", 25.4, 2, "25.5", DIM_CHECK_ROUNDING},
    };
    for (const Case& c : cases) {
        // One NX dimension serves all rows; just the neutral record is built anew.
        Record r;
        r.value(c.value).precision(c.precision);
        r.text(c.zid_text);
        EXPECT_EQ(check_created_dim(r.get(), dim), c.expected) << c.what;
    }
}

// --- Traces

TEST_F(Check_Test, TracesWithKwlDebug)
{
    Record r;
    r.value(25.5).precision(1);
    r.text("25.4");
    // The decimal comma shows the two forms in the trace: the text line is printed as NX gives it,
    // "25,5", while the number is printed as 25.500000.
    const tag_t n = note({"25,5"});
    const std::string quiet = messages([&] { check_created_dim(r.get(), n); });
    EXPECT_FALSE(has(quiet, "Original dim info"));
    EXPECT_FALSE(has(quiet, "Text Line"));
    // The rounding line is the debug channel's, with or without KWL_DEBUG.
    EXPECT_TRUE(has(quiet, "<DIM_INFO> - Possible rounding error - orig dim value (25.400000) "
                           "created value (25.500000)\n"));

    // The variable takes effect on the very next check, so its state is not kept from the quiet
    // call before.
    set_env("KWL_DEBUG", "1");
    const std::string traced = messages([&] { check_created_dim(r.get(), n); });
    EXPECT_TRUE(
        has(traced, "<DIM_INFO> - Original dim info\n<DIM_INFO> - Dim value = 25.500000\n"));
    EXPECT_TRUE(has(traced, "Dimension " + std::to_string(static_cast<int>(n)) +
                                " Part 1 Type 3 Modifier 1 Nlines 1\n"));
    EXPECT_TRUE(has(traced, ".............Origin X = 1, Y = 2, Angle = 0\n"));
    EXPECT_TRUE(has(traced, ".............Text Line = 25,5 (4 characters)\n"));
    EXPECT_TRUE(has(traced, ".............Dim value = 25.500000\n"));
    EXPECT_TRUE(has(traced, "<DIM_INFO> - Orig dim value text = '25.400000', created = "
                            "'25.500000'\n"));

    // KWL_DEBUG is still 1 here, so it is debug_on alone that silences the text lines and the
    // rounding line.
    progress_log.debug_on = 0;
    const std::string off = messages([&] { check_created_dim(r.get(), n); });
    EXPECT_FALSE(has(off, "Possible rounding error"));
    EXPECT_FALSE(has(off, "Text Line"));
}

TEST_F(Check_Test, ToleranceMatchIsTraced)
{
    // 25.4 plus the upper tolerance of 0.1 gives NX's 25.5, so the difference is accepted and the
    // trace names the tolerance that matched.
    Record r;
    r.value(25.5).precision(1).tolerances(0, 0.1);
    r.text("25.4");
    const tag_t n = note({"25.5"});
    EXPECT_TRUE(has(messages([&] { EXPECT_EQ(check_created_dim(r.get(), n), 0); }),
                    "<DIM_INFO> - dim value + tol value match created value\n"));
}

// NX refusing the read: the cycle ends where it was (unreported); a refused text line reads as
// no number and is reported.
TEST_F(Check_Test, RefusedReadsEndTheCycleOrGiveNoText)
{
    Record r;
    r.value(12.35).precision(2);
    // Read to its end this note would be compared as 99 and refused. The fault hits the second
    // UF_DRF_ask_ann_data call, so the cycle stops with 12.35 in hand and the record is accepted.
    const tag_t first_counts = note({"12.35", "99"});
    const std::string status = std::to_string(NX_status_bad_value);
    ASSERT_EQ(nx_inject_faults(("UF_DRF_ask_ann_data=ifail:" + status + "@2").c_str()), 0);
    std::string text;
    text =
        messages([&] { EXPECT_EQ(check_created_dim(r.get(), first_counts), DIM_CHECK_ACCEPTED); });
    EXPECT_FALSE(has(text, "UF_DRF_ask_ann_data")) << text;
    // Faults stay set until they are cleared, and the second half must meet its own fault alone.
    nx_clear_faults();

    const tag_t refused = note({"12.35"});
    ASSERT_EQ(nx_inject_faults(("uc5574=ifail:" + status + "@1").c_str()), 0);
    text = messages([&] { EXPECT_EQ(check_created_dim(r.get(), refused), DIM_CHECK_MISMATCH); });
    EXPECT_TRUE(has(text, "ERROR : uc5574 - ")) << text;
    nx_clear_faults();
}

} // namespace
