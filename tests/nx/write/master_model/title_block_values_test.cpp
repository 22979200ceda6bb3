// Shortening of title-block values to the room their title has: each stage on the value it
// shortens, the stage functions on their own, the messages, and values that must not be read
// or cut past their end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "nx/write/master_model/title_block_values.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/progress.h"
#include "tests/support/progress_capture.h"

namespace {

const char* const TITLE = "JX_CDF_TITLE";

class Title_Block_Values_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("KWL_DEBUG");
        unsetenv("KW_NO_CHOP_ATTR_LEN");
        read_nx_write_environment();
        reset_nx_write_settings();
        progress_log.debug_on = 1;
    }
    void TearDown() override
    {
        unsetenv("KWL_DEBUG");
        unsetenv("KW_NO_CHOP_ATTR_LEN");
        read_nx_write_environment();
        reset_nx_write_settings();
    }
    void debug() { setenv("KWL_DEBUG", "1", 1), read_nx_write_environment(); }

    // The shortened value and what the call wrote.
    std::string shorten(const char* title, const std::string& given, int max, bool chop,
                        int* result = nullptr, std::string* out = nullptr)
    {
        std::string value = given;
        int r = 0;
        const std::string written =
            capture_.written([&] { r = shorten_attr_value(title, value, max, chop); });
        if (result != nullptr) *result = r;
        if (out != nullptr) *out = written;
        return value;
    }

    quillon_test::Progress_Capture capture_;
};

bool has(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

struct Shorten_Case {
    const char* title;
    const char* value;
    int max;
    bool chop;
    const char* expected;
    bool early; // an early stage made it fit: non-zero result
};

TEST_F(Title_Block_Values_Test, EachStageShortensOnlyAsFarAsItMust)
{
    const Shorten_Case cases[] = {
        {"JX_CDF_DOC_NUMBER", "AB 12 34 56", 8, false, "AB123456", false},
        {TITLE, "AB 12 34 56", 8, false, "AB 12 34 56",
         false}, // blanks go in document numbers only
        {TITLE, "<F2>12-34-56", 8, false, "12-34-56", false},
        {TITLE, "ABCD<C1>EFG", 8, false, "ABCDEFG", true},
        {TITLE, "AB<G7>CD<C1>EFG", 8, false, "ABCDEFG", true},
        {TITLE, "ABCDEF<F2>XY", 8, false, "ABCDEFXY", false},
        {TITLE, "ABCDEFGHIJ", 8, true, "ABCDEFGH", false},
        {TITLE, "ABCDEF<F4>XY", 8, true, "ABCDEF", false},
        {TITLE, "<F1>1<F1>2", 4, false, "12", false},
        {TITLE, "<F1>A<F1>B", 6, false, "<F1>AB", false},
        {TITLE, "<K1>ABCDE", 4, true, "ABCD", false},
        // Stage 1 alone: the trailing control goes and the value fits.
        {TITLE, "ABCDEFG<F2>", 8, false, "ABCDEFG", true},
        {TITLE, "<F1><F2><C3>", 4, false, "", true},
        // Fonts 2 and 3 become font 0 and fit at once: reported as an early fit.
        {TITLE, "AB<F3>CDE", 8, false, "AB<F>CDE", true},
        // <F23> selects font 2; it must not turn into font 3.
        {TITLE, "ABCDE<F23>X", 8, false, "ABCDEX", false},
        // Leading controls of a short field, then it fits without chopping.
        {TITLE, "<K1>AB<K2>C", 4, false, "ABC", true},
        // Without chopping a value may stay too long, untouched by the chop stage.
        {TITLE, "ABCDEFGHIJ", 8, false, "ABCDEFGHIJ", false},
        {TITLE, "ABCDEF<F4>XY", 8, false, "ABCDEF<F4>XY", false},
        // Trailing blanks go before chopping; one leading character always stays.
        {TITLE, "ABCDEFGH   ", 8, true, "ABCDEFGH", false},
        {TITLE, "ABCDEFGH   ", 8, false, "ABCDEFGH", false},
        // A font control before a digit-like run ending in text is still needed.
        {TITLE, "<F1>12 AB<F>CD", 8, true, "<F1>12 A", false},
        {TITLE, "          ", 8, true, " ", false},
        // Cosmetic controls gone but still too long: the later stages go on from there.
        {TITLE, "AB<C1>CDEFGHIJ", 8, true, "ABCDEFGH", false},
        {TITLE, "AB<C1>CDEFGH<F2", 8, false, "ABCDEFGH<F", false},
        // Not longer than the room, or no room given: nothing happens.
        {TITLE, "ABC<C1>", 7, true, "ABC<C1>", false},
        {TITLE, "ABCDEFGHIJ", NX_ATTR_LEN_NO_LIMIT, true, "ABCDEFGHIJ", false},
    };
    for (const Shorten_Case& c : cases) {
        int result = -1;
        EXPECT_EQ(shorten(c.title, c.value, c.max, c.chop, &result), c.expected)
            << c.value << " max " << c.max;
        EXPECT_EQ(result != 0, c.early) << c.value << " max " << c.max;
    }
}

TEST_F(Title_Block_Values_Test, ADocumentNumberKeepsItsBlanksRemovalAndTheEquipmentIdIsNeverCut)
{
    std::string out;
    EXPECT_EQ(shorten("JX_CDF_DOC_NUMBER", "AB 12 34 567", 8, true, nullptr, &out), "AB123456");
    EXPECT_TRUE(has(out, "<INFO> - String 'AB1234567' - space chars removed from attr "
                         "'JX_CDF_DOC_NUMBER'\n"))
        << out;
    EXPECT_TRUE(has(out, "<INFO> - Error - string too long - 'AB1234567', len = 9, max_len = 8\n"))
        << out;
    EXPECT_TRUE(has(out, "<INFO> - Error - string chopped 'AB123456' for attribute "
                         "'JX_CDF_DOC_NUMBER'\n"))
        << out;

    // Without blanks to remove it goes straight to the chop.
    EXPECT_EQ(shorten("JX_CDF_DOC_NUMBER", "AB1234567", 8, true, nullptr, &out), "AB123456");
    EXPECT_FALSE(has(out, "space chars removed")) << out;

    nx_write_settings.equip_id = "/proj/parts/pump17_main";
    EXPECT_EQ(shorten("JX_CDF_DOC_NUMBER", "AB 12 34 567", 8, true, nullptr, &out), "AB1234567");
    EXPECT_FALSE(has(out, "chopped")) << out;
    EXPECT_EQ(shorten("JX_CDF_DOC_NUMBER", "AB1234567", 8, true), "AB1234567");
    // Another title is still chopped.
    EXPECT_EQ(shorten(TITLE, "AB 12 34 567", 8, true), "AB 12 34");
}

TEST_F(Title_Block_Values_Test, ChoppingReportsTheLengthBeforeTheTrailingBlanksWent)
{
    std::string out;
    EXPECT_EQ(shorten(TITLE, "ABCDEFGHIJ  ", 8, true, nullptr, &out), "ABCDEFGH");
    EXPECT_TRUE(has(out, "<INFO> - Error - string too long - 'ABCDEFGHIJ  ', len = 12, "
                         "max_len = 8\n"))
        << out;
    EXPECT_TRUE(has(out, "<INFO> - Error - string chopped 'ABCDEFGH' for attribute "
                         "'JX_CDF_TITLE'\n"))
        << out;
}

TEST_F(Title_Block_Values_Test, AControlCutOpenByChoppingIsRemovedAndReported)
{
    std::string out;
    EXPECT_EQ(shorten(TITLE, "ABCDEF<F4>XY", 8, true, nullptr, &out), "ABCDEF");
    EXPECT_TRUE(has(out, "<INFO> - Error - string too long - 'ABCDEF<F4>XY', len = 12, "
                         "max_len = 8\n"))
        << out;
    EXPECT_TRUE(has(out, "<INFO> - Error - string chopped 'ABCDEF<F' for attribute "
                         "'JX_CDF_TITLE'\n"))
        << out;
    EXPECT_TRUE(has(out, "<INFO> - 'ABCDEF', control chars at string end removed\n")) << out;
    // A closed control at the cut stays.
    EXPECT_EQ(shorten(TITLE, "ABCD<F4>XYZ", 8, true, nullptr, &out), "ABCD<F4>");
    EXPECT_FALSE(has(out, "control chars at string end removed")) << out;
}

TEST_F(Title_Block_Values_Test, UnbalancedControlsAreReportedAndNeverReadPast)
{
    const Shorten_Case cases[] = {
        // An unclosed '<' at the end: kept by every stage, then cut off by the chop.
        {TITLE, "ABCDEFGH<F", 8, true, "ABCDEFGH", false},
        {TITLE, "ABCDEFGH<", 8, true, "ABCDEFGH", false},
        {TITLE, "ABCDEFGH<C", 8, false, "ABCDEFGH<C", false},
        {TITLE, "<F1>ABCDEFGH<F1", 8, true, "<F1>ABCD", false},
        // A '>' alone: a plain value, chopped as one.
        {TITLE, "ABCDEFGH>", 8, true, "ABCDEFGH", false},
        // Short fields: an unclosed control is left as it is.
        {TITLE, "<K1>AB<", 2, true, "AB", false},
        {TITLE, "<K1", 2, true, "", false},
    };
    for (const Shorten_Case& c : cases) {
        int result = -1;
        std::string out;
        EXPECT_EQ(shorten(c.title, c.value, c.max, c.chop, &result, &out), c.expected) << c.value;
        EXPECT_EQ(result != 0, c.early) << c.value;
        EXPECT_TRUE(has(out, "<INFO> - Warning - Mis-match between No. of start")) << c.value;
    }
    std::string out;
    shorten(TITLE, "<F2>AB<F3>CD<K1>EF", 8, false, nullptr, &out);
    EXPECT_FALSE(has(out, "Mis-match")) << out;
    shorten(TITLE, "AB<<F1>CDEFGH", 8, false, nullptr, &out);
    EXPECT_TRUE(has(out, "<INFO> - Warning - Mis-match between No. of start (2) and end (1) "
                         "control characters\n"))
        << out;
}

TEST_F(Title_Block_Values_Test, EachMessageGoesToItsChannel)
{
    struct Case {
        int Progress_Log::*channel;
        const char* value;
        const char* line;
    } const cases[] = {
        {&Progress_Log::errors_on, "ABCDEFGHIJ", "string chopped 'ABCDEFGH'"},
        {&Progress_Log::errors_on, "AB<FX>CDEFG", "Error parsing '<FX>CDEFG'"},
        {&Progress_Log::warnings_on, "AB<<F1>CDEFGH", "Mis-match between No. of start"},
        {&Progress_Log::info_on, "ABCDEF<F4>XY", "control chars at string end removed"},
    };
    for (const Case& c : cases) {
        std::string out;
        shorten(TITLE, c.value, 8, true, nullptr, &out);
        EXPECT_TRUE(has(out, c.line)) << c.value << "\n" << out;
        progress_log.*c.channel = 0;
        shorten(TITLE, c.value, 8, true, nullptr, &out);
        EXPECT_FALSE(has(out, c.line)) << c.value << "\n" << out;
        progress_log.*c.channel = 1;
    }
    std::string out;
    progress_log.info_on = 0;
    shorten("JX_CDF_DOC_NUMBER", "AB 12 34 56", 8, false, nullptr, &out);
    EXPECT_FALSE(has(out, "space chars removed")) << out;
    progress_log.info_on = 1;
}

TEST_F(Title_Block_Values_Test, AMalformedFontControlIsReportedAndKept)
{
    std::string out;
    EXPECT_EQ(shorten(TITLE, "AB<FX>CDEFG", 8, false, nullptr, &out), "AB<FX>CDEFG");
    EXPECT_TRUE(has(out, "<INFO> - Error parsing '<FX>CDEFG' for control font chars\n")) << out;
}

TEST_F(Title_Block_Values_Test, DebugLinesOnlyWithTheDebugVariable)
{
    std::string out;
    shorten(TITLE, "ABCD<C1>EFG", 8, false, nullptr, &out);
    EXPECT_FALSE(has(out, "Cosmetic")) << out;
    debug();
    shorten(TITLE, "ABCD<C1>EFG", 8, false, nullptr, &out);
    EXPECT_TRUE(has(out, "<INFO> - Cosmetic cntrl chars removed\n<INFO> - Orig string "
                         "'ABCD<C1>EFG'\n<INFO> -  New string 'ABCDEFG'\n"))
        << out;
    shorten(TITLE, "ABCDEF<F2>XY", 8, false, nullptr, &out);
    EXPECT_TRUE(has(out, "<INFO> - No cosmetic cntrl chars removed\n")) << out;
    EXPECT_TRUE(has(out, "<INFO> - ignoring font change to font id '2'\n")) << out;
    EXPECT_TRUE(has(out, "<INFO> - Fonts consolodated\n")) << out;
    EXPECT_TRUE(has(out, "<INFO> - string too long - 'ABCDEF<F>XY', len = 11, max_len = 8\n"))
        << out;
    EXPECT_TRUE(has(out, "<INFO> - curr_font = 0, last_font = 0\n")) << out;
    EXPECT_TRUE(has(out, "<INFO> - non-digit 'X' at pos 9 in str 'ABCDEF<F>XY'\n")) << out;
    shorten(TITLE, "ABCDEF<F4>XY", 8, false, nullptr, &out);
    EXPECT_TRUE(has(out, "<INFO> - No font consolodation\n")) << out;
    shorten(TITLE, "<F2>12-34-56", 8, false, nullptr, &out);
    EXPECT_TRUE(has(out, "<INFO> - '<' at Pos 0, ipos = 0, str = '<F>12-34-56'\n")) << out;
    EXPECT_TRUE(has(out, "<INFO> - char '1' at pos 3 in str '<F>12-34-56'\n")) << out;
    EXPECT_TRUE(has(out, "<INFO> - start = 3, ipos = 3\n")) << out;
    EXPECT_TRUE(has(out, "<INFO> - is_req = 0, ipos = 3\n")) << out;
    shorten(TITLE, "<K1>AB<K2>C", 4, false, nullptr, &out);
    EXPECT_TRUE(has(out, "<INFO> - Leading cntrl chars removed\n<INFO> - Old string "
                         "'<K1>AB<K2>C'\n<INFO> - New string 'ABC'\n"))
        << out;
}

TEST_F(Title_Block_Values_Test, TheStagesOnTheirOwn)
{
    std::string out = "untouched";
    // Trailing controls cut and fitting: 1 even without a cosmetic control.
    EXPECT_EQ(remove_cosmetic_controls("AB<F1><F2>", 2, out), 1);
    EXPECT_EQ(out, "AB");
    // Cut but still too long, and no cosmetic control: 0 and the caller's text stays.
    out = "untouched";
    EXPECT_EQ(remove_cosmetic_controls("ABCDEF<F1>", 2, out), 0);
    EXPECT_EQ(out, "untouched");
    // A closing '>' without its '<' ends the trailing cut.
    EXPECT_EQ(remove_cosmetic_controls("ABC>", 2, out), 0);
    EXPECT_EQ(remove_cosmetic_controls("ABC>", 4, out), 1);
    EXPECT_EQ(out, "ABC>");
    EXPECT_EQ(remove_cosmetic_controls("A<C1>B<G2>CDE<F1>", 2, out), 2);
    EXPECT_EQ(out, "ABCDE");

    EXPECT_EQ(consolidate_font_controls("<F1>A<F4>B<F>", out), 0);
    EXPECT_EQ(consolidate_font_controls("<F2>A<F3>B<F1>", out), 1);
    EXPECT_EQ(out, "<F>A<F>B<F1>");

    EXPECT_EQ(remove_leading_controls("<K1>ABC", NX_ATTR_SHORT_FIELD_MAX + 1, out), 0);
    EXPECT_EQ(remove_leading_controls("A<K1>BC", NX_ATTR_SHORT_FIELD_MAX, out), 0);
    EXPECT_EQ(remove_leading_controls("<K1>A<F2>B", NX_ATTR_SHORT_FIELD_MAX, out), 2);
    EXPECT_EQ(out, "AB");
}

TEST_F(Title_Block_Values_Test, AFontControlIsNeededUnlessOnlyDigitLikeCharactersFollowIt)
{
    struct Case {
        const char* text;
        size_t at;
        bool required;
        size_t resume;
    } const cases[] = {
        {"<F1>12", 0, false, 4},
        {"<F1>", 0, false, 4}, // the end follows: simply dropped
        {"<F1>(1,2)-3.4/5:6 <F>", 0, false, 4},
        {"<F1><F2>1", 0, true, 0}, // a control straight after
        {"<F1>1A", 0, true, 0},    // a letter after the digits
        {"<F1", 0, true, 0},       // never closed
        {"<K1>12", 0, true, 0},    // not a font control
        {"AB<F>7", 2, false, 5},
        {"<", 0, true, 0},
    };
    for (const Case& c : cases) {
        size_t pos = c.at;
        EXPECT_EQ(is_font_control_required(c.text, pos), c.required) << c.text;
        EXPECT_EQ(pos, c.resume) << c.text;
    }
}

TEST_F(Title_Block_Values_Test, TheNoChopVariableReachesItsField)
{
    EXPECT_FALSE(nx_write_environment.no_chop_attr_len);
    setenv("KW_NO_CHOP_ATTR_LEN", "", 1);
    read_nx_write_environment();
    EXPECT_TRUE(nx_write_environment.no_chop_attr_len);
}

} // namespace
