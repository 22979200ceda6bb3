// The dimension text preprocessing: the value factor, the fake texts of labels, fake texts over
// dimensions matched to the measured value (the QEX gating of KWL_IGNORE_FAKE, the decimals,
// degrees, long and damaged texts), typed tolerances, prefixes and suffixes typed into the value
// text, tolerance text sizes, and the plain number test.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/nx/write/dimensions/associative/text_preparation_fixture.h"

namespace {

using text_preparation_test::add_line;
using text_preparation_test::env_set;
using text_preparation_test::SMALL_HEIGHT;
using text_preparation_test::Text_Fixture;
using text_preparation_test::VALUE_HEIGHT;
using text_preparation_test::VALUE_WIDTH;

// Each test builds its record in d_ text by text, so the order of the text() calls is the index
// that type_of() is asked for later. The tests change the record and the global settings between
// runs, and a second run() works on what the first one left behind.
class Dim2_Text_Preprocess_Test : public Text_Fixture {
protected:
    int run() { return preprocess_dim2_text(d_); }
    // This sets the flag alone. The fake text rules also need nx_write_settings.qex, so a test
    // that calls just this relies on the fixture for a nonzero qex.
    void ignore_fakes() { nx_write_environment.ignore_fake = true; }
};

// ---- value factor

struct Factor_Case {
    const char* name;
    double factor;
    // Goes into ignore_value_factor, which lets a factor other than 1 pass.
    bool ignored;
    int result;
};

TEST_F(Dim2_Text_Preprocess_Test, ValueFactorRefusesUnlessIgnored)
{
    // The limit is 1e-7 on the distance from 1: 5e-8 passes and 2e-7 is refused. The row that is
    // not a number guards the form of the comparison, since a test like "distance > limit" is
    // false for it and would let it through.
    const Factor_Case cases[] = {
        {"factor 2", 2.0, false, DIM2_TEXT_REFUSED},
        {"factor 2 with KWL_IGNORE_VALUE_FACTOR", 2.0, true, DIM2_TEXT_UNCHANGED},
        {"within 1e-7 of 1", 1.0 + 5e-8, false, DIM2_TEXT_UNCHANGED},
        {"just beyond", 1.0 + 2e-7, false, DIM2_TEXT_REFUSED},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), false, DIM2_TEXT_REFUSED},
    };
    // A value text that begins with a digit meets the need for a value text and is left alone by
    // the prefix rule, so the result hangs on the factor.
    text(TEXT_KIND_VALUE, "25.00");
    for (const Factor_Case& c : cases) {
        // The record is shared by the rows, which works because neither expected result alters its
        // text. Both settings must be written in each row or the previous row's would stay.
        d_->value_factor = c.factor;
        nx_write_environment.ignore_value_factor = c.ignored;
        std::string out = messages([&] { EXPECT_EQ(run(), c.result) << c.name; });
        // Two truth values are compared, so this also checks that a passed or ignored factor
        // prints no warning.
        EXPECT_EQ(has(out, "<DIM_INFO> - Warning - dim has value factor = '"),
                  c.result == DIM2_TEXT_REFUSED)
            << c.name << out;
    }
    d_->value_factor = 2.0;
    nx_write_environment.ignore_value_factor = false;
    EXPECT_TRUE(has(messages([&] { run(); }), "dim has value factor = '2.000000'\n"));
}

// ---- labels

TEST_F(Dim2_Text_Preprocess_Test, LabelKindsTurnEveryFakeIntoAValueText)
{
    // These three kinds take the label path: fakes are turned into value texts without being
    // compared with a measured value, so "APPROX" is turned as well.
    for (int kind : {DIM2_TEXT, DIM2_GDT, DIM2_UNDEFINED}) {
        fresh(GCO_DIM2_EMPTY);
        d_->dim_type = kind;
        text(DIM2_TEXT_FAKE, "APPROX");
        text(TEXT_KIND_SIMPLE, "NOTE");
        text(DIM2_TEXT_DUAL_FAKE, "X");
        // The run is refused although it has just changed two texts, so this result does not mean
        // an untouched record. The second run finds no fake and returns unchanged.
        EXPECT_EQ(run(), DIM2_TEXT_REFUSED) << kind;
        EXPECT_EQ(type_of(0), TEXT_KIND_VALUE);
        EXPECT_EQ(type_of(1), TEXT_KIND_SIMPLE);
        EXPECT_EQ(type_of(2), TEXT_KIND_VALUE);
        // Nothing left to turn; the prefix rule is not for labels ("NOTE" stays as it is).
        EXPECT_EQ(run(), DIM2_TEXT_UNCHANGED) << kind;
        EXPECT_EQ(type_of(0), TEXT_KIND_VALUE);
    }
}

// ---- fake texts

TEST_F(Dim2_Text_Preprocess_Test, IgnoreFakeCountsOnlyWithQex)
{
    // The typed comma is read as a decimal point, so this is 25.00 and matches the fixture's
    // measured value.
    text(DIM2_TEXT_FAKE, "25,00");
    ignore_fakes();
    nx_write_settings.qex = 0;
    // Left a fake, there is no value text.
    EXPECT_EQ(run(), DIM2_TEXT_REFUSED);
    EXPECT_EQ(type_of(0), DIM2_TEXT_FAKE);
    // The same record can be tried again because the refused run left its text a fake.
    nx_write_settings.qex = 1;
    EXPECT_EQ(run(), DIM2_TEXT_RETYPED);
    EXPECT_EQ(type_of(0), TEXT_KIND_VALUE);
}

struct Fake_Case {
    const char* name;
    int dim_type;
    // The measured value; an angle is given here in degrees.
    double value;
    // Decimals the measured value is rounded to before the comparison; a negative number counts as
    // 0.
    int precision;
    const char* typed;
    int result;
    // A part of the expected output, not the whole of it. Rows with an empty one check just the
    // result and the type.
    const char* message; // on the debug channel
};

// Measured values are shown with the format's decimals before they are compared.
TEST_F(Dim2_Text_Preprocess_Test, FakeTextMatchedToTheShownValue)
{
    // With 2 decimals 12.3456 is shown as 12.35, so the typed 12.35 matches; with none 12.6
    // becomes 13. A precision of 1000 must neither overrun nor spoil the match with 12.6. For the
    // 45 degree angle, 0.7854 is the same angle in radians and must be refused. A measured value
    // that is not a number equals nothing, so even a typed 0 is refused.
    const Fake_Case cases[] = {
        {"25,00 over 25.0", DIM2_LINEAR, 25.0, 2, "25,00", DIM2_TEXT_RETYPED,
         "<DIM_INFO> - string dim ('25.00') value = 25.000000\n"},
        {"25,01 over 25.0", DIM2_LINEAR, 25.0, 2, "25,01", DIM2_TEXT_REFUSED,
         "<DIM_INFO> - Error - User keyed string '25.01' value '25.010000' does not match dim "
         "value '25.000000'\n"},
        {"rounded shown value", DIM2_LINEAR, 12.3456, 2, "12.35", DIM2_TEXT_RETYPED,
         "<DIM_INFO> - Orig dim value = 12.350000\n"},
        {"no decimals", DIM2_LINEAR, 12.6, 0, "13", DIM2_TEXT_RETYPED, "value = 13.000000"},
        {"negative precision as none", DIM2_LINEAR, 12.6, -3, "13", DIM2_TEXT_RETYPED, ""},
        {"huge precision", DIM2_LINEAR, 12.6, 1000, "12.6", DIM2_TEXT_RETYPED, ""},
        {"an angle in degrees", DIM2_ANGULAR, 45.0, 1, "45", DIM2_TEXT_RETYPED,
         "<DIM_INFO> - Orig dim value = 45.000000\n"},
        {"an angle's radians are no match", DIM2_ANGULAR, 45.0, 4, "0.7854", DIM2_TEXT_REFUSED,
         "does not match"},
        {"sign and blanks", DIM2_LINEAR, -3.5, 1, " -3.5 ", DIM2_TEXT_RETYPED, ""},
        {"a measured value that is not a number", DIM2_LINEAR,
         std::numeric_limits<double>::quiet_NaN(), 2, "0", DIM2_TEXT_REFUSED, "does not match"},
    };
    ignore_fakes();
    for (const Fake_Case& c : cases) {
        fresh();
        d_->dim_type = c.dim_type;
        d_->value[0] = c.value;
        format()->linear_precision = c.precision;
        // Needed after fresh(), which clears the environment settings along with the record.
        ignore_fakes();
        text(DIM2_TEXT_FAKE, c.typed);
        std::string out = messages([&] { EXPECT_EQ(run(), c.result) << c.name; });
        EXPECT_TRUE(has(out, c.message)) << c.name << "\n" << out;
        // A refused fake must keep its type: the comparison comes before the retyping.
        EXPECT_EQ(type_of(0), c.result == DIM2_TEXT_RETYPED ? TEXT_KIND_VALUE : DIM2_TEXT_FAKE)
            << c.name;
    }
}

TEST_F(Dim2_Text_Preprocess_Test, FakeTextThatIsNoNumberIsRefused)
{
    ignore_fakes();
    text(DIM2_TEXT_FAKE, "APPROX");
    std::string out = messages([&] { EXPECT_EQ(run(), DIM2_TEXT_REFUSED); });
    EXPECT_TRUE(has(out, "<DIM_INFO> - User keyed string 'APPROX' is not a valid dimension "
                         "value\n"))
        << out;
    // The refusal leaves the text a fake, which the next step builds on: the record then holds
    // "APPROX" at 0 and "25,00" at 1, both fakes.
    EXPECT_EQ(type_of(0), DIM2_TEXT_FAKE);

    // Before a plain fake that matches, the retyping pass meets it first.
    text(DIM2_TEXT_FAKE, "25,00");
    // The output is compared whole, so this line must be the sole one. A matching number later in
    // the list does not rescue a record whose first fake is no number.
    out = capture_.written([&] { EXPECT_EQ(run(), DIM2_TEXT_REFUSED); });
    EXPECT_EQ(out, "<INFO> - Non-value text implies truely FAKE\n");
}

// The counterpart of the refusal above: here the number comes first. Text 1 matches and becomes
// the value, and the fakes after it become suffixes whatever they hold, "APPROX" and the dual
// "1.0" alike. The real prefix at 0 is passed over.
TEST_F(Dim2_Text_Preprocess_Test, LaterFakesBecomeSuffixes)
{
    ignore_fakes();
    text(TEXT_KIND_PREFIX, "M");
    text(DIM2_TEXT_FAKE, "25,00");
    text(DIM2_TEXT_FAKE, "APPROX");
    text(DIM2_TEXT_DUAL_FAKE, "1.0");
    std::string out = capture_.written([&] { EXPECT_EQ(run(), DIM2_TEXT_RETYPED); });
    EXPECT_EQ(type_of(0), TEXT_KIND_PREFIX);
    EXPECT_EQ(type_of(1), TEXT_KIND_VALUE);
    EXPECT_EQ(type_of(2), TEXT_KIND_SUFFIX);
    EXPECT_EQ(type_of(3), TEXT_KIND_SUFFIX);
    EXPECT_EQ(out, "");
    nx_write_environment.debug = true;
    // The first run retyped texts 1 to 3, so they are made fakes again for the second; text 3 is
    // now a plain fake instead of a dual one. Three texts are retyped, but the line below is
    // expected once.
    for (int i = 1; i < 4; ++i) d_->text[i]->text_type = DIM2_TEXT_FAKE;
    out = capture_.written([&] { EXPECT_EQ(run(), DIM2_TEXT_RETYPED); });
    EXPECT_EQ(out, "<INFO> - FAKE text reverted to type\n");
}

// A value longer than 99 characters is read whole: cut at 99 these blanks would leave "2".
TEST_F(Dim2_Text_Preprocess_Test, LongFakeTextIsReadWhole)
{
    ignore_fakes();
    // 98 blanks and two digits make 100 characters, one more than a cut at 99 would keep.
    text(DIM2_TEXT_FAKE, std::string(98, ' ') + "25");
    EXPECT_EQ(run(), DIM2_TEXT_RETYPED);
    EXPECT_EQ(type_of(0), TEXT_KIND_VALUE);
    d_->text[0]->text_type = DIM2_TEXT_FAKE;
    // The match with 25 could not tell a cut text by itself, so the measured value is now 2, which
    // the cut text would match. The whole text still reads 25 and is refused.
    d_->value[0] = 2.0;
    EXPECT_EQ(run(), DIM2_TEXT_REFUSED);
}

struct Damaged_Case {
    const char* name;
    // Runs on a finished record with the fake at 0 and a simple text at 1. It has to free what it
    // detaches and clear the pointer or the count, because the fixture still owns the rest of the
    // record.
    std::function<void(GCO_Dimension2*)> damage;
    int result;
};

// Records from files: nothing is read past a list, a missing value refuses.
TEST_F(Dim2_Text_Preprocess_Test, DamagedRecordsAreRefusedOrPassedOver)
{
    const Damaged_Case cases[] = {
        {"plain fake without a sub-text",
         [](GCO_Dimension2* d) {
             free_dim2_subtext(&d->text[0]->stxt[0]);
             d->text[0]->nstxt = 0;
         },
         DIM2_TEXT_REFUSED},
        {"null sub-text list with a count",
         [](GCO_Dimension2* d) {
             // The count stays at 1 while the list is gone, so a reader that trusts nstxt alone
             // would follow a null pointer.
             free_dim2_subtext(&d->text[0]->stxt[0]);
             gco_free(d->text[0]->stxt);
             d->text[0]->stxt = nullptr;
         },
         DIM2_TEXT_REFUSED},
        {"null string",
         [](GCO_Dimension2* d) {
             GCO_Dim2_Subtext* s = d->text[0]->stxt[0];
             // The characters are a separate allocation and go before the string that points to
             // them.
             gco_free(s->string->gco_chars);
             gco_free(s->string);
             s->string = nullptr;
         },
         DIM2_TEXT_REFUSED},
        {"characters counted but missing",
         [](GCO_Dimension2* d) {
             // The string keeps its character count, so the count cannot stand in for a check of
             // the pointer.
             gco_free(d->text[0]->stxt[0]->string->gco_chars);
             d->text[0]->stxt[0]->string->gco_chars = nullptr;
         },
         DIM2_TEXT_REFUSED},
        {"no measured value", [](GCO_Dimension2* d) { d->nvals = 0; }, DIM2_TEXT_REFUSED},
        {"no value list",
         [](GCO_Dimension2* d) {
             gco_free(d->value);
             d->value = nullptr;
         },
         DIM2_TEXT_REFUSED},
        {"no value format", [](GCO_Dimension2* d) { free_dim2_appearance(&d->appearance); },
         DIM2_TEXT_REFUSED},
        {"a null text before it",
         [](GCO_Dimension2* d) {
             // The simple text is freed first to make room, then the fake moves from 0 to 1 and
             // leaves a null entry before it. This is the one row expected to succeed: the null
             // entry is passed over and the fake is still found.
             free_dimension2_text(&d->text[1]);
             d->text[1] = d->text[0];
             d->text[0] = nullptr;
         },
         DIM2_TEXT_RETYPED},
        {"a negative text count", [](GCO_Dimension2* d) { d->ntext = -4; }, DIM2_TEXT_REFUSED},
    };
    for (const Damaged_Case& c : cases) {
        fresh();
        ignore_fakes();
        text(DIM2_TEXT_FAKE, "25,00");
        // Gives the list a second entry, which the null text row replaces. Its kind plays no part
        // in the fake rules.
        text(TEXT_KIND_SIMPLE, "X");
        c.damage(d_);
        EXPECT_EQ(run(), c.result) << c.name;
        // Both texts are still in the list behind the negative count. The count is put back so
        // that it covers them again before the record is released.
        if (d_->ntext < 0) d_->ntext = 2;
    }
    EXPECT_EQ(preprocess_dim2_text(nullptr), DIM2_TEXT_REFUSED);
}

// ---- typed tolerances

TEST_F(Dim2_Text_Preprocess_Test, TypedTolerancesReplaceDifferingValues)
{
    ignore_fakes();
    d_->upper_tol_value[0] = 0.1;
    d_->lower_tol_value[0] = -0.2;
    format()->tolerance_type = TOL_TYPE_PLUS_MINUS;
    text(DIM2_TEXT_FAKE, "25,00");
    // Reads as 0.100005, which is 5e-6 from the stored 0.1 and so inside the 1e-5 limit.
    text(TEXT_KIND_UPPER_TOL, "+0,100005");
    // The plus-minus character and the blank are skipped and -0.3 is read, against a stored -0.2.
    // The message shows the text without them too.
    text(TEXT_KIND_LOWER_TOL, {static_cast<char>(ZID_CHAR_PLUS_MINUS), ' ', '-', '0', '.', '3'});
    std::string out = messages([&] { EXPECT_EQ(run(), DIM2_TEXT_RETYPED); });
    // The upper one is within 1e-5: kept; the lower one is replaced.
    EXPECT_DOUBLE_EQ(d_->upper_tol_value[0], 0.1);
    EXPECT_DOUBLE_EQ(d_->lower_tol_value[0], -0.3);
    // The stored values are now 0.1 and -0.3, which a single plus-minus figure cannot show; the
    // format has to change with them.
    EXPECT_EQ(format()->tolerance_type, TOL_TYPE_UPPER_OVER_LOWER);
    EXPECT_FALSE(has(out, "Upper tol text")) << out;
    EXPECT_TRUE(has(out, "<DIM_INFO> - Warning - lower tol text '-0.3' does not match dim lower "
                         "tol value '-0.200000'\n"
                         "<DIM_INFO> - dim lower tol value reset to match user keyed text\n"))
        << out;

    // The first run made this text a value, so it must be a fake again for the second run to
    // report a retyping.
    d_->text[0]->text_type = DIM2_TEXT_FAKE;
    // Index 7 is the last zero of "+0,100005", which becomes "+0,100025". That is 2.5e-5 from 0.1,
    // beyond the 1e-5 limit, so the upper value is now replaced.
    d_->text[1]->stxt[0]->string->gco_chars[7] = '2';
    out = messages([&] { EXPECT_EQ(run(), DIM2_TEXT_RETYPED); });
    EXPECT_DOUBLE_EQ(d_->upper_tol_value[0], 0.100025);
    EXPECT_TRUE(has(out, "<DIM_INFO> - Warning - Upper tol text '+0.100025' does not match dim "
                         "upper tol value '0.100000'\n"
                         "<DIM_INFO> - dim upper tol value reset to match user keyed text\n"))
        << out;
}

// A tolerance text with nothing to read gives the turned fake its own type back.
TEST_F(Dim2_Text_Preprocess_Test, EmptyToleranceTextRestoresTheFake)
{
    ignore_fakes();
    // Both fake types are tried because the old type has to be remembered: putting back a plain
    // fake in each case would fail for the dual one.
    for (int fake : {DIM2_TEXT_FAKE, DIM2_TEXT_DUAL_FAKE}) {
        fresh();
        ignore_fakes();
        text(fake, "25,00");
        text(DIM2_TEXT_FAKE, "1");
        text(TEXT_KIND_UPPER_TOL, {' ', static_cast<char>(ZID_CHAR_PLUS_MINUS)});
        // The order inside the run shows here. Text 0 is turned into the value and text 1 into a
        // suffix before the tolerance text is reached; the refusal then takes back the first
        // change and not the second.
        EXPECT_EQ(run(), DIM2_TEXT_REFUSED) << fake;
        EXPECT_EQ(type_of(0), fake);
        // Changes before the refusal stay.
        EXPECT_EQ(type_of(1), TEXT_KIND_SUFFIX);
    }
    // Without a fake turned, and for a tolerance text without sub-texts.
    fresh();
    ignore_fakes();
    text(TEXT_KIND_VALUE, "25");
    empty_text(TEXT_KIND_LOWER_TOL);
    EXPECT_EQ(run(), DIM2_TEXT_REFUSED);
    // With no fake turned there is nothing to give back, so a text that was a value from the start
    // must not become a fake.
    EXPECT_EQ(type_of(0), TEXT_KIND_VALUE);
}

TEST_F(Dim2_Text_Preprocess_Test, TypedToleranceWithoutToleranceValuesIsRefused)
{
    ignore_fakes();
    text(TEXT_KIND_VALUE, "25");
    text(TEXT_KIND_UPPER_TOL, "0.1");
    // The pointer is cleared after the free, so the run sees a dimension without upper tolerance
    // values and the fixture does not free them twice.
    gco_free(d_->upper_tol_value);
    d_->upper_tol_value = nullptr;
    std::string out = messages([&] { EXPECT_EQ(run(), DIM2_TEXT_REFUSED); });
    EXPECT_TRUE(has(out, "tol text '0.1' has no dim tol value")) << out;
    // Nor is a number beyond a double's range taken over.
    d_->upper_tol_value = quillon_test::double_array({0.1});
    // Takes the upper tolerance text out again and lowers the count to match, so that the next
    // text() call adds the lower one at index 1.
    free_dimension2_text(&d_->text[1]);
    d_->ntext = 1;
    // A number this large overflows to infinity when read as a double. It differs from the stored
    // 0.0, so without a range check it would be written into the record.
    text(TEXT_KIND_LOWER_TOL, "1e999");
    EXPECT_EQ(run(), DIM2_TEXT_REFUSED);
    EXPECT_DOUBLE_EQ(d_->lower_tol_value[0], 0.0);
}

// ---- prefixes and suffixes typed into the value text

struct Affix_Case {
    const char* name;
    int dim_type;
    std::vector<std::string> values; // value texts in order
    int result;
    // Expected type of each text, by the same index as values.
    std::vector<int> types;
};

TEST_F(Dim2_Text_Preprocess_Test, ValueTextsBeginningWithALetterAreRetyped)
{
    const std::string diameter(1, static_cast<char>(ZID_CHAR_DIAMETER));
    // A letter makes the first value text a prefix and a later one a suffix. The scan ends at the
    // first text it retypes, which is why "B" after "A" stays a value, and also at a diameter sign
    // or R that belongs to a radial dimension, which is why "X" after "R5" stays. An empty text
    // neither counts as a letter nor ends the scan.
    const Affix_Case cases[] = {
        {"M20 a prefix", DIM2_LINEAR, {"M20"}, DIM2_TEXT_RETYPED, {TEXT_KIND_PREFIX}},
        {"numbers stay",
         DIM2_LINEAR,
         {"20", "-5", " 3", ".5", "+1"},
         DIM2_TEXT_UNCHANGED,
         {1, 1, 1, 1, 1}},
        {"a later one a suffix",
         DIM2_LINEAR,
         {"20", "H7"},
         DIM2_TEXT_RETYPED,
         {TEXT_KIND_VALUE, TEXT_KIND_SUFFIX}},
        {"diameter sign on a diameter",
         DIM2_RADIAL,
         {diameter + "20"},
         DIM2_TEXT_UNCHANGED,
         {TEXT_KIND_VALUE}},
        {"R on a radius", DIM2_RADIAL, {"R5"}, DIM2_TEXT_UNCHANGED, {TEXT_KIND_VALUE}},
        {"R on a linear dimension", DIM2_LINEAR, {"R5"}, DIM2_TEXT_RETYPED, {TEXT_KIND_PREFIX}},
        {"the scan stops at R",
         DIM2_RADIAL,
         {"R5", "X"},
         DIM2_TEXT_UNCHANGED,
         {TEXT_KIND_VALUE, TEXT_KIND_VALUE}},
        {"the scan stops at the first retyped",
         DIM2_LINEAR,
         {"A", "B"},
         DIM2_TEXT_RETYPED,
         {TEXT_KIND_PREFIX, TEXT_KIND_VALUE}},
        {"empty value texts are passed",
         DIM2_LINEAR,
         {"", "20", "B"},
         DIM2_TEXT_RETYPED,
         {TEXT_KIND_VALUE, TEXT_KIND_VALUE, TEXT_KIND_SUFFIX}},
    };
    for (const Affix_Case& c : cases) {
        fresh();
        d_->dim_type = c.dim_type;
        for (const std::string& v : c.values) text(TEXT_KIND_VALUE, v);
        EXPECT_EQ(run(), c.result) << c.name;
        for (size_t i = 0; i < c.types.size(); ++i)
            EXPECT_EQ(type_of(static_cast<int>(i)), c.types[i]) << c.name << " text " << i;
    }
}

TEST_F(Dim2_Text_Preprocess_Test, WithoutAValueTextItIsRefused)
{
    // Neither kind counts as a value text, though the second one holds a number.
    text(TEXT_KIND_PREFIX, "M");
    text(TEXT_KIND_SIMPLE, "20");
    EXPECT_EQ(run(), DIM2_TEXT_REFUSED);
    // A value text without lines or characters still is one.
    empty_text(TEXT_KIND_VALUE);
    // Having a text of the value kind is enough; its content is not asked for, and nothing is
    // retyped.
    EXPECT_EQ(run(), DIM2_TEXT_UNCHANGED);
}

struct Origin_Case {
    const char* name;
    // The setting as text; null leaves it unset, and text that is no number gives no move.
    const char* factor;
    double angle;
    // The first text's origin after the run; it starts at 10, 5.
    double x, y;
    bool bare = false; // the first text without its sub-text
};

// Back along the first text's base angle by the retyped text's height (2) times the factor.
TEST_F(Dim2_Text_Preprocess_Test, PrefixMovesTheFirstTextOrigin)
{
    const double half_turn = 4.0 * std::atan(1.0);
    // At factor 0.5 the distance is 2 * 0.5 = 1, so x goes from 10 to 9 at angle 0 and y from 5 to
    // 4 at a quarter turn. At 30 degrees with factor 1 it is 2: x loses 2 * cos 30 = sqrt 3 and y
    // loses 2 * sin 30 = 1.
    const Origin_Case cases[] = {
        {"unset", nullptr, 0.0, 10.0, 5.0},
        {"horizontal", "0.5", 0.0, 9.0, 5.0},
        {"vertical", "0.5", half_turn / 2, 10.0, 4.0},
        {"30 degrees", "1", half_turn / 6, 10.0 - std::sqrt(3.0), 4.0},
        {"not a number", "abc", 0.0, 10.0, 5.0},
        {"first text without a sub-text", "0.5", 0.0, 10.0, 5.0, true},
    };
    for (const Origin_Case& c : cases) {
        fresh();
        if (c.factor != nullptr) nx_write_environment.adjust_prefix_origin = env_set(c.factor);
        Gco_char_block2* first = text(TEXT_KIND_PREFIX, "X", 10.0, 5.0);
        first->params.base_angle = c.angle;
        // The text that sets off the move: "M20" begins with a letter, is retyped to a prefix, and
        // its height of 2 gives the distance. The text that moves is the other one, at index 0.
        text(TEXT_KIND_VALUE, "M20", 20.0, 5.0, 2.0);
        // Held apart because the bare row sets the count to 0 and the origin is still to be read
        // afterwards. The sub-text itself stays in the list, so setting the count back to 1 makes
        // the record whole again.
        GCO_Dim2_Subtext* kept = first->stxt[0];
        if (c.bare) first->nstxt = 0;
        std::string out = messages([&] { EXPECT_EQ(run(), DIM2_TEXT_RETYPED) << c.name; });
        first->nstxt = 1;
        EXPECT_NEAR(kept->origin.x, c.x, 1e-12) << c.name;
        EXPECT_NEAR(kept->origin.y, c.y, 1e-12) << c.name;
        // The trace is expected just in the rows where the origin moves.
        EXPECT_EQ(has(out, "<DIM_INFO> - dim txt origin before change = 10.000000 5.000000\n"),
                  c.x != 10.0 || c.y != 5.0)
            << c.name << out;
    }
}

// ---- the prefix origin of a linear dimension

// The first sub-text of font 9 moved back along the base angle by its own height (3.5) times
// the factor; anything else leaves it.
TEST_F(Dim2_Text_Preprocess_Test, AdjustPrefixOriginMovesAFont9FirstSubText)
{
    // Pi / 2, as the base angle is in radians.
    const double quarter_turn = 2.0 * std::atan(1.0);
    struct Case {
        const char* name;
        const char* factor;
        int dim_type;
        int font;
        int nlines;
        double angle;
        // 1 when the origin was moved, 0 when it was left.
        int result;
        double x, y;
    } cases[] = {
        {"0.5, 3.5 high, 0 degrees", "0.5", DIM2_LINEAR, 9, 1, 0.0, 1, 10.0 - 1.75, 5.0},
        {"at 90 degrees", "0.5", DIM2_LINEAR, 9, 1, quarter_turn, 1, 10.0, 5.0 - 1.75},
        {"font 2", "0.5", DIM2_LINEAR, 2, 1, 0.0, 0, 10.0, 5.0},
        {"unset", nullptr, DIM2_LINEAR, 9, 1, 0.0, 0, 10.0, 5.0},
        {"not linear", "0.5", DIM2_TEXT, 9, 1, 0.0, 0, 10.0, 5.0},
        {"a text of no line", "0.5", DIM2_LINEAR, 9, 0, 0.0, 0, 10.0, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.factor != nullptr) nx_write_environment.adjust_prefix_origin = env_set(c.factor);
        d_->dim_type = c.dim_type;
        Gco_char_block2* first = text(TEXT_KIND_PREFIX, "X", 10.0, 5.0, 3.5);
        first->params.base_angle = c.angle;
        // The sub-text stays in place even when this is 0, so that row shows the line count alone
        // stopping the move.
        first->nlines = c.nlines;
        GCO_Dim2_Subtext* s = first->stxt[0];
        // The font is looked up on the sub-text, while the angle comes from the text that holds
        // it.
        s->params.font_id = c.font;
        EXPECT_EQ(adjust_prefix_origin(d_), c.result);
        EXPECT_NEAR(s->origin.x, c.x, 1e-12);
        EXPECT_NEAR(s->origin.y, c.y, 1e-12);
    }
    fresh();
    EXPECT_EQ(adjust_prefix_origin(d_), 0) << "no text";
    EXPECT_EQ(adjust_prefix_origin(nullptr), 0);
}

// Its two lines come under KWL_DEBUG only.
TEST_F(Dim2_Text_Preprocess_Test, AdjustPrefixOriginTracesUnderKwlDebug)
{
    // The move is the same either way, 10 - 2 * 1 = 8 with a height of 2 and factor 1; debug
    // decides just whether the two lines appear.
    for (bool debug : {false, true}) {
        fresh();
        nx_write_environment.adjust_prefix_origin = env_set("1");
        nx_write_environment.debug = debug;
        Gco_char_block2* first = text(TEXT_KIND_PREFIX, "X", 10.0, 5.0, 2.0);
        first->nlines = 1;
        first->stxt[0]->params.font_id = 9;
        const std::string out = messages([&] { EXPECT_EQ(adjust_prefix_origin(d_), 1); });
        EXPECT_EQ(has(out, "<DIM_INFO> - dim txt origin before change = 10.000000 5.000000\n"),
                  debug)
            << out;
        EXPECT_EQ(has(out, "<DIM_INFO> - dim origin changed to 8.000000 5.000000\n"), debug)
            << out;
    }
}

// ---- tolerance text sizes

struct Size_Case {
    const char* name;
    char show;
    int tolerance_type;
    const char* one_line;
    const char* two_lines;
    double height; // of the tolerance texts afterwards
};

TEST_F(Dim2_Text_Preprocess_Test, ToleranceTextsSizedToTheFirstText)
{
    // The first text is 3.5 high, so 0.5 gives 1.75 and 0.8 gives 2.8. When the factor for the
    // format's own layout is unset but the other is set, the tolerance texts still take the full
    // 3.5. With neither set, or a lone factor of 0, they keep SMALL_HEIGHT.
    const Size_Case cases[] = {
        {"plus-minus, one-line factor", DRAFT_YES, TOL_TYPE_PLUS_MINUS, "0.5", "0.8", 1.75},
        {"two lines, two-line factor", DRAFT_YES, TOL_TYPE_UPPER_OVER_LOWER, "0.5", "0.8", 2.8},
        {"plus-minus, one-line unset", DRAFT_YES, TOL_TYPE_PLUS_MINUS, nullptr, "0.8", 3.5},
        {"two lines, two-line unset", DRAFT_YES, TOL_TYPE_UPPER_OVER_LOWER, "0.5", nullptr, 3.5},
        {"neither set", DRAFT_YES, TOL_TYPE_PLUS_MINUS, nullptr, nullptr, SMALL_HEIGHT},
        {"tolerances not shown", DRAFT_NO, TOL_TYPE_PLUS_MINUS, "0.5", "0.8", SMALL_HEIGHT},
        {"a zero factor is none", DRAFT_YES, TOL_TYPE_PLUS_MINUS, "0", nullptr, SMALL_HEIGHT},
    };
    for (const Size_Case& c : cases) {
        // Also clears the two factors, which the rows with a null factor depend on: the third row
        // would otherwise still have the 0.5 of the second.
        fresh();
        format()->tolerance_show = c.show;
        format()->tolerance_type = c.tolerance_type;
        if (c.one_line != nullptr) nx_write_environment.suffix_1line_tol_hgt = env_set(c.one_line);
        if (c.two_lines != nullptr)
            nx_write_environment.suffix_2line_tol_hgt = env_set(c.two_lines);
        text(TEXT_KIND_VALUE, "25");
        text(TEXT_KIND_UPPER_TOL, "+0.1", 0, 0, SMALL_HEIGHT);
        text(TEXT_KIND_LOWER_TOL, "-0.1", 0, 0, SMALL_HEIGHT);
        // A tolerance text without sub-texts has nothing to size and must be passed over; the loop
        // below therefore stops before index 3.
        empty_text(TEXT_KIND_LOWER_TOL);
        // Sizing does not count as a change in the result, even in the rows where height and width
        // are altered.
        EXPECT_EQ(run(), DIM2_TEXT_UNCHANGED) << c.name;
        for (int i = 1; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(d_->text[i]->stxt[0]->params.height, c.height) << c.name;
            // The width follows the height in proportion: at 1.75 of 3.5 it is half of
            // VALUE_WIDTH. Texts that are not sized keep their width.
            EXPECT_DOUBLE_EQ(d_->text[i]->stxt[0]->params.width,
                             c.height == SMALL_HEIGHT ? VALUE_WIDTH
                                                      : VALUE_WIDTH * c.height / VALUE_HEIGHT)
                << c.name;
        }
    }
}

// ---- the plain number test

struct Plain_Case {
    const char* name;
    std::vector<std::string> lines;
    int plain;
};

TEST(Dim2_Plain_Number_Text, DigitsBlanksOneSeparatorAndLeadingSigns)
{
    // The state runs on across the lines of a text: "2,5" and "0.1" would each pass alone but have
    // two separators together, and the sign of "-1" comes after the digits of "25". Texts with no
    // characters count as plain, so a caller that needs a number must check for that itself.
    const Plain_Case cases[] = {
        {"decimal comma", {"25,00"}, 1},
        {"leading sign", {"+25"}, 1},
        {"signs before the first digit", {"+-2"}, 1},
        {"blanks", {" 2 5 "}, 1},
        {"colon counts as a digit", {"1:2"}, 1},
        {"no sub-text", {}, 1},
        {"empty sub-text", {""}, 1},
        {"sign after a digit", {"2+5"}, 0},
        {"two separators", {"2.5.0"}, 0},
        {"a separator in each line", {"2,5", "0.1"}, 0},
        {"a sign after the first line's digit", {"25", "-1"}, 0},
        {"a letter", {"25A"}, 0},
        {"a slash", {"1/2"}, 0},
        {"plus-minus", {std::string(1, static_cast<char>(ZID_CHAR_PLUS_MINUS)) + "1"}, 0},
    };
    for (const Plain_Case& c : cases) {
        // The text starts without sub-texts and each add_line() appends one, so the row with no
        // lines tests a text that has none.
        Gco_char_block2* t = create_dim2_text(0);
        for (const std::string& l : c.lines) add_line(t, l);
        EXPECT_EQ(is_plain_number_text(t), c.plain) << c.name;
        free_dimension2_text(&t);
    }
    EXPECT_EQ(is_plain_number_text(nullptr), 1);
}

// A UTF-8 sub-text is read as its bytes, up to its end.
TEST(Dim2_Plain_Number_Text, Utf8SubTextsAreReadAsBytes)
{
    Gco_char_block2* t = create_dim2_text(0);
    GCO_Dim2_Subtext* s = add_line(t, "abc");
    // Three cells are allocated for "abc" and two are declared. A cell holds 4 bytes, so the
    // reader may use 8 bytes, and the third cell can be filled safely to catch reading too far.
    s->string->nchars = 2;
    s->params.font_id = DIM2_FONT_UTF8;
    char* bytes = dim2_string_chars(s->string);
    // Twelve bytes fill the three cells: the number, its end and padding, then letters in the
    // undeclared cell. Reading past the end of the text would meet the letters and give 0.
    std::memcpy(bytes, "25.5\0\0\0\0AAAA", 12);
    EXPECT_EQ(is_plain_number_text(t), 1);
    // The letter now stands before the end of the text, so it counts.
    std::memcpy(bytes, "25.5A\0\0\0", 8);
    EXPECT_EQ(is_plain_number_text(t), 0);
    // No end within its cells: the 8 bytes and no more (the cell after them holds letters).
    std::memcpy(bytes, "12345678", 8);
    EXPECT_EQ(is_plain_number_text(t), 1);
    // The plus-minus byte reads as the sign, which is no plain number character.
    std::memcpy(bytes,
                "\xB1"
                "1\0\0",
                4);
    // The literal above is in two pieces because a hex escape takes in the hex digits that follow
    // it, so the 1 would otherwise join the B1. With the closing null it makes the 4 bytes copied;
    // the older digits in the second cell lie past the end.
    EXPECT_EQ(is_plain_number_text(t), 0);
    free_dimension2_text(&t);
}

TEST_F(Dim2_Text_Preprocess_Test, RestoreFakeTextSetsTheFakeType)
{
    text(TEXT_KIND_VALUE, "25");
    // The result is 0 for an index below or past the list, for a null record and for a text that
    // was set, so it does not tell whether anything changed; the type has to be looked at.
    EXPECT_EQ(restore_fake_text(d_, -1), 0);
    EXPECT_EQ(type_of(0), TEXT_KIND_VALUE);
    EXPECT_EQ(restore_fake_text(d_, 1), 0);
    EXPECT_EQ(restore_fake_text(nullptr, 0), 0);
    EXPECT_EQ(restore_fake_text(d_, 0), 0);
    // The text began as a value and was never a fake: the call sets the plain fake type without
    // regard to the earlier one.
    EXPECT_EQ(type_of(0), DIM2_TEXT_FAKE);
}

} // namespace
