// The NX text of character codes, the control-code prefix of dimension sub-texts against the
// part's text preferences, and the drafting-aid text preferences set from a ZID text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/structure_records.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/text/font_table.h"
#include "nx/write/text/text_codes.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace text_codes_test {

using writer_test::has;

// The variables these tests set, cleared around each.
const char* const TEXT_VARIABLES[] = {"KW_UG_STEP_GAP_FIX", "KWL_LINE_SPACE_FAC",
                                      "KWL_NO_TXT_GAP_ADJUST", "KW_TFONT_FILE", "KW_DEFAULT_FONT"};

// Shared by the two character tests. A result of -1 does not mean that the text is empty: a
// substitute is still written, "C" for 128, "X" for 166 and the default character for codes such
// as 10 or 201.
struct Char_Case {
    int code;
    const char* text;
    int result;
};

// A plain TEST without the writer fixture, so the two globals that steer the mapping are reset by
// hand. A qex left at 1 would turn the 201 and 254 rows into plain bytes, and another default
// character would break the "$" rows.
TEST(TextCodesChars, EachCodeGivesItsNxText)
{
    nx_write_settings = Nx_Write_Settings{};
    nx_write_run = Nx_Write_Run{};
    // The codes 60, 62 and 36 come out with a $ in front, while 65 and 32 stay as they are. The
    // numbers behind 163, 164 and 165 run 13, 15, 14: the crossing is expected and must not be put
    // in order. Codes from 128 up have no common formula, so each row stands for itself.
    const Char_Case cases[] = {
        {60, "$<", 0},     {62, "$>", 0},        {36, "$$", 0},        {65, "A", 0},
        {32, " ", 0},      {127, "\x7f", 0},     {128, "C", -1},       {129, "$", -1},
        {130, "<$s>", 0},  {135, "<%CLINE>", 0}, {149, "$", -1},       {150, "<#f>", 0},
        {151, "<&1>", 0},  {160, "<&10>", 0},    {163, "<&13>", 0},    {164, "<&15>", 0},
        {165, "<&14>", 0}, {166, "X", -1},       {172, "<%MINUS>", 0}, {176, "<&E>", 0},
        {177, "\xb1", 0},  {190, "\xbe", 0},     {191, "<&C>", 0},     {196, "<&DP>", 0},
        {197, "\xc5", 0},  {199, "\xc7", 0},     {200, "<+>", 0},      {10, "$", -1},
        {0, "$", -1},      {-7, "$", -1},        {201, "$", -1},       {254, "$", -1},
        {255, "$", -1},    {300, "$", -1},
    };
    for (const Char_Case& c : cases) {
        char text[NX_CHAR_TEXT_SIZE];
        // Filled with 'z' and no terminating zero, so that a call which writes nothing, or forgets
        // the terminator, cannot pass the string compare below by luck.
        memset(text, 'z', sizeof text);
        EXPECT_EQ(map_gco_char_ug(c.code, text), c.result) << c.code;
        EXPECT_STREQ(text, c.text) << c.code;
    }
}

// Without qex, code 210 is refused and gives the default character, here '?' instead of '$'. With
// qex the same code gives its own byte and 0, which shows that the setting alone makes the
// difference.
TEST(TextCodesChars, QexKeepsTheSingleByteCharactersAndTheDefaultCharacterIsTheWriters)
{
    nx_write_settings = Nx_Write_Settings{};
    nx_write_run = Nx_Write_Run{};
    nx_write_run.invalid_char = '?';
    char text[NX_CHAR_TEXT_SIZE];
    EXPECT_EQ(map_gco_char_ug(210, text), -1);
    EXPECT_STREQ(text, "?");
    EXPECT_EQ(map_gco_char_ug(149, text), -1);
    EXPECT_STREQ(text, "?");
    nx_write_settings.qex = 1;
    // Both ends of the range that qex opens are covered: 201 and 254 pass, 255 is refused. Codes
    // such as 10 and 300 stay refused with qex too.
    const Char_Case cases[] = {{201, "\xc9", 0}, {210, "\xd2", 0}, {254, "\xfe", 0},
                               {255, "?", -1},   {300, "?", -1},   {10, "?", -1}};
    for (const Char_Case& c : cases) {
        EXPECT_EQ(map_gco_char_ug(c.code, text), c.result) << c.code;
        EXPECT_STREQ(text, c.text) << c.code;
    }
    // No fixture tears this test down, so qex and the '?' are put back here; otherwise later tests
    // in the same process would run with them.
    nx_write_settings = Nx_Write_Settings{};
    nx_write_run = Nx_Write_Run{};
}

TEST(TextCodesDensity, ZidDensitiesBecomeNxDensities)
{
    struct Case {
        int density;
        double width;
        int nx;
    };
    // Densities 1 to 3 pass through whatever the width says. Density 0 is worked out from the
    // width: 0.1 gives 3, 0.2 and 0.49 give 1, 0.5 gives 2, so a width right on a bound belongs to
    // the wider band. Values outside 0 to 3, such as 4 and -1, give 1 and ignore the width.
    const Case cases[] = {{1, 0.9, 1},  {2, 0.0, 2}, {3, 0.9, 3}, {0, 0.1, 3}, {0, 0.2, 1},
                          {0, 0.49, 1}, {0, 0.5, 2}, {4, 0.1, 1}, {-1, 0.9, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(nx_density_of(c.density, c.width), c.nx) << c.density << " " << c.width;
    }
}

TEST(TextCodesStepGapFix, TheVariableReadsAsOneOfTheRules)
{
    struct Case {
        bool set;
        const char* value;
        int mode;
    };
    // The words must match exactly, so "step" in small letters is no rule, while a number is read
    // from its leading digits, so "2abc" counts as 2. A variable set to nothing equals an unset
    // one. The long row of digits guards against overflow: it must not wrap round to 1 or 2 and
    // pick a rule.
    const Case cases[] = {
        {false, "", STEP_GAP_FIX_NONE},
        {true, "", STEP_GAP_FIX_NONE},
        {true, "STEP", STEP_GAP_FIX_STEP},
        {true, "ONE", STEP_GAP_FIX_STEP},
        {true, "1", STEP_GAP_FIX_STEP},
        {true, "2", STEP_GAP_FIX_UNIT},
        {true, "2abc", STEP_GAP_FIX_UNIT},
        {true, "3", STEP_GAP_FIX_NONE},
        {true, "step", STEP_GAP_FIX_NONE},
        {true, "0", STEP_GAP_FIX_NONE},
        {true, "99999999999999999999", STEP_GAP_FIX_NONE},
    };
    for (const Case& c : cases) {
        Nx_Env_Text v;
        v.set = c.set;
        v.value = c.value;
        EXPECT_EQ(step_gap_fix_mode(v), c.mode) << c.value;
    }
}

// A part whose drafting-aid and appended texts have known preferences, and sub-texts to compare
// with them.
class Text_Codes_Test : public writer_test::Writer_Test {
protected:
    // The variables go before the base set-up, so that nothing read from the environment during it
    // sees a value left by the shell or by an earlier test.
    void SetUp() override
    {
        for (const char* v : TEXT_VARIABLES) unsetenv(v);
        Writer_Test::SetUp();
        // The font mapping is kept outside the fixture and outlives a test, so it is reset both
        // here and in TearDown.
        reset_font_mapping();
        int mpi[NX_DRF_INTEGER_PREFERENCES];
        double mpr[NX_DRF_REAL_PREFERENCES];
        char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, radius, diameter), 0);
        // These sizes and spacings are the divisors of the expected codes below. The aid text has
        // size 2.5 and the appended text 5.0 on purpose: a height of 5.0 then gives ratio 2
        // against one and 1 against the other, which tells the two kinds apart.
        mpr[DRF_AID_TEXT.real_base + DRF_KIND_SIZE] = 2.5;
        mpr[DRF_AID_TEXT.real_base + DRF_KIND_GAP] = 1.0;
        mpr[DRF_AID_TEXT.real_base + DRF_KIND_LINE_SPACING] = 1.0;
        mpr[DRF_APPENDED_TEXT.real_base + DRF_KIND_SIZE] = 5.0;
        mpi[DRF_AID_TEXT.integer_base + DRF_KIND_DENSITY] = DRF_DENSITY_NORMAL;
        mpi[DRF_APPENDED_TEXT.integer_base + DRF_KIND_DENSITY] = DRF_DENSITY_NORMAL;
        // The sub-texts' font (number 3 in the number mode: fastfont) is the preferred one.
        const int font = fastfont_position();
        mpi[DRF_AID_TEXT.integer_base + DRF_KIND_FONT] = font;
        mpi[DRF_APPENDED_TEXT.integer_base + DRF_KIND_FONT] = font;
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, radius, diameter), 0);
    }
    void TearDown() override
    {
        // The order matters after the base teardown: the variables are unset first and the
        // environment is read afterwards, so that the settings kept from it hold no value of this
        // test.
        Writer_Test::TearDown();
        for (const char* v : TEXT_VARIABLES) unsetenv(v);
        read_nx_write_environment();
        reset_font_mapping();
    }

    // Where the part's font table holds fastfont; 1 (the codes' floor) when NX refuses it.
    static int fastfont_position()
    {
        tag_t table = NULL_TAG;
        UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table);
        int font = 0;
        // The preference holds the position that the part's font table gives back, not the font
        // number 3, so it has to be asked for in each new part.
        if (UF_UGFONT_add_font(table, "fastfont", &font) != 0 || font < 1) return 1;
        return font;
    }

    // A sub-text of n characters of font number 3, matching the preferences unless changed.
    GCO_Dim2_Subtext subtext(int n)
    {
        // The returned sub-text points at string_, which points at the data of chars_. A further
        // call refills both, so only the sub-text made last has the length it was made with.
        // Fields not set here are 0, and a zero height, spacing or slant leads to no code.
        chars_.assign(static_cast<size_t>(n), 'A');
        string_ = GCO_Char_String{n, chars_.data()};
        GCO_Dim2_Subtext s{};
        s.nline = 0;
        s.string = &string_;
        s.params.font_id = 3;
        s.params.text_density = DRF_DENSITY_NORMAL;
        return s;
    }

    static std::string codes(const GCO_Dim2_Subtext& s, int appended = 0)
    {
        // The builder has to write the terminator itself: the buffer holds nothing but 'z'
        // beforehand, so an output left untouched or unterminated would show in the compare.
        char out[TEXT_PARAM_CODES_SIZE];
        memset(out, 'z', sizeof out);
        build_text_param_codes_ug(&s, appended, out);
        return out;
    }

    // The storage behind the pointers in the sub-text. It lives in the fixture because the
    // sub-text is returned by value and owns nothing.
    std::vector<int32_t> chars_;
    GCO_Char_String string_{};
};

TEST_F(Text_Codes_Test, EachParameterThatDiffersGetsItsCode)
{
    // A 0 in height, spacing, line spacing or slant means that the text does not give it, so most
    // rows test one code alone.
    struct Case {
        const char* name;
        int chars;
        double height, spacing, line_spacing, slant;
        int density;
        const char* codes;
    };
    // Each code holds the text's value over the preferred one: 3.5 / 2.5 = 1.400. Spacing is first
    // taken over 1.333 and line spacing over 1.5, so 2.666 and 3.0 both give 2.000 against a
    // preference of 1. A height of 2.5024 has ratio 1.00096, too near 1 for a code. The slant goes
    // from radians to degrees, 0.2618 being about 15. The last row fixes the order D, Z, G, C, I.
    const Case cases[] = {
        {"same as the preferences", 4, 2.5, 1.333, 1.5, 0, 1, ""},
        {"height 3.5 over 2.5", 4, 3.5, 0, 0, 0, 1, "<C1.400>"},
        {"height within the band", 4, 2.5024, 0, 0, 0, 1, ""},
        {"slant 15 degrees", 4, 0, 0, 0, 0.2618, 1, "<I15.000>"},
        {"slant -15 degrees", 4, 0, 0, 0, -0.2618, 1, "<I-15.000>"},
        {"gap 2.666 / 1.333", 2, 0, 2.666, 0, 0, 1, "<G2.000>"},
        {"one character has no gap", 1, 0, 2.666, 0, 0, 1, ""},
        {"line spacing 3 / 1.5", 4, 0, 0, 3.0, 0, 1, "<Z2.000>"},
        {"heavy", 4, 0, 0, 0, 0, 2, "<D2>"},
        {"in their order", 3, 3.5, 2.666, 3.0, 0.2618, 3, "<D3><Z2.000><G2.000><C1.400><I15.000>"},
    };
    for (const Case& c : cases) {
        GCO_Dim2_Subtext s = subtext(c.chars);
        s.params.height = c.height;
        s.params.inter_char_spacing = c.spacing;
        s.params.line_spacing = c.line_spacing;
        s.params.slant = c.slant;
        s.params.text_density = c.density;
        EXPECT_EQ(codes(s), c.codes) << c.name;
    }
}

TEST_F(Text_Codes_Test, TheAppendedFlagComparesWithTheAppendedText)
{
    // The same height is read against both kinds: 5.0 / 5.0 = 1 needs no code, 5.0 / 2.5 gives
    // 2.000.
    GCO_Dim2_Subtext s = subtext(2);
    s.params.height = 5.0;
    EXPECT_EQ(codes(s, 1), "");
    EXPECT_EQ(codes(s, 0), "<C2.000>");
}

TEST_F(Text_Codes_Test, AnotherFontGetsTheFontCodeOfItsPosition)
{
    GCO_Dim2_Subtext s = subtext(2);
    s.params.font_id = 15; // helvet
    tag_t table = NULL_TAG;
    // The expected code carries the position of the font in this part's table, not the number 15,
    // so the test adds the font itself first and takes the position from NX.
    UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table);
    int font = 0;
    ASSERT_EQ(UF_UGFONT_add_font(table, "helvet", &font), 0);
    EXPECT_EQ(codes(s), "<F" + std::to_string(font) + ">");
}

TEST_F(Text_Codes_Test, StepGapFixRules)
{
    struct Case {
        const char* value;
        double preferred_gap;
        const char* codes;
    };
    // STEP: (1.2 - 1) x 10 over the gap; 2: the gap itself.
    const Case cases[] = {
        {"STEP", 2.0, ""}, {"STEP", 1.0, "<G2.000>"}, {"2", 0.5, ""}, {"7", 1.0, "<G0.900>"}};
    // Traced for the spacing 1.2: under STEP it counts as 2, which equals the preferred gap 2.0
    // and needs no code, but is twice the gap 1.0. The value 7 names no rule, so the usual 1.2 /
    // 1.333 = 0.900 is written against a gap of 1.0.
    for (const Case& c : cases) {
        set_env("KW_UG_STEP_GAP_FIX", c.value);
        int mpi[NX_DRF_INTEGER_PREFERENCES];
        double mpr[NX_DRF_REAL_PREFERENCES];
        char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, radius, diameter), 0);
        mpr[DRF_AID_TEXT.real_base + DRF_KIND_GAP] = c.preferred_gap;
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, radius, diameter), 0);
        GCO_Dim2_Subtext s = subtext(2);
        s.params.inter_char_spacing = 1.2;
        EXPECT_EQ(codes(s), c.codes) << c.value << " " << c.preferred_gap;
    }
}

TEST_F(Text_Codes_Test, QexTakesItsLineSpaceFactorDropsDensityAndMayDropTheGap)
{
    nx_write_settings.qex = 1;
    set_env("KWL_LINE_SPACE_FAC", "3");
    // Line spacing 3.0 over the factor 3 is 1, the preferred value, so no Z code is due. With the
    // factor 0 the usual 1.5 comes back and gives 2.000. The pieces are looked for one by one, as
    // the default font may add a code of its own.
    GCO_Dim2_Subtext s = subtext(2);
    s.params.font_id = 0; // qex: unmapped numbers take the default font
    s.params.line_spacing = 3.0;
    s.params.inter_char_spacing = 2.666;
    s.params.text_density = DRF_DENSITY_HEAVY;
    std::string c = codes(s);
    EXPECT_FALSE(has(c, "<Z")) << c;
    EXPECT_FALSE(has(c, "<D")) << c;
    EXPECT_TRUE(has(c, "<G2.000>")) << c;
    set_env("KWL_LINE_SPACE_FAC", "0");
    EXPECT_TRUE(has(codes(s), "<Z2.000>")) << "a factor of 0 counts as unset";
    set_env("KWL_NO_TXT_GAP_ADJUST", "1");
    c = codes(s);
    EXPECT_FALSE(has(c, "<G")) << c;
    // KWL_NO_TXT_GAP_ADJUST is still set at this point, so the returning gap code shows that the
    // variable counts only together with qex.
    nx_write_settings.qex = 0;
    EXPECT_EQ(codes(s).find("<G2.000>") != std::string::npos, true) << "only with qex";
}

TEST_F(Text_Codes_Test, AValueTooLongForItsPieceIsLeftOutWhole)
{
    // A piece that does not fit is dropped rather than cut, since a shortened number would be a
    // wrong scale. The angle brackets, the letter, 12 digits, the point and 3 decimals make 19
    // characters; one digit more is too long. The slant code after the dropped height must still
    // appear.
    GCO_Dim2_Subtext s = subtext(2);
    s.params.height = 2.5e11; // ratio 1e11: 19 characters
    EXPECT_EQ(codes(s), "<C100000000000.000>");
    s.params.height = 2.5e12; // ratio 1e12 would need 20
    s.params.slant = 0.2618;
    EXPECT_EQ(codes(s), "<I15.000>");
    s.params.height = 2.5e300;
    s.params.slant = 1e300;
    EXPECT_EQ(codes(s), "");
    EXPECT_EQ(codes(subtext(0)), "");
    // The buffer starts with old text, so the check proves that a null sub-text clears the output
    // instead of leaving it alone.
    char out[TEXT_PARAM_CODES_SIZE] = "junk";
    build_text_param_codes_ug(nullptr, 0, out);
    EXPECT_STREQ(out, "");
}

// The slant is kept apart from the two preference arrays because NX hands it out with another
// call; slant[0] is the angle in degrees.
struct Legacy_Prefs {
    int mpi[NX_DRF_INTEGER_PREFERENCES];
    double mpr[NX_DRF_REAL_PREFERENCES];
    double slant[NX_TEXT_PARAMETER_REALS];
};
Legacy_Prefs legacy_prefs()
{
    Legacy_Prefs p{};
    char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_EQ(uc5520(p.mpi, p.mpr, radius, diameter), 0);
    int block[NX_TEXT_PARAMETER_INTEGERS];
    uf5523(block, p.slant);
    return p;
}

GCO_Text zid_text(char justification, char vjustification)
{
    // The values give round results: width 3 over height 4 is the aspect 0.75, 0.5236 radians are
    // 30 degrees and 0.2618 are 15. The font name stays empty, so font_id 7 decides until a test
    // sets a name.
    GCO_Text t{};
    t.params.justification = justification;
    t.params.vjustification = vjustification;
    t.params.height = 4.0;
    t.params.width = 3.0;
    t.params.inter_char_spacing = 0.5;
    t.params.line_spacing = 2.0;
    t.params.base_angle = 0.5236;
    t.params.slant = 0.2618;
    t.font_id = 7;
    return t;
}

TEST_F(Text_Codes_Test, ANullTextChangesNothingAndARefusedCallIsAnError)
{
    const Drf_Text_Kind k = DRF_AID_TEXT;
    EXPECT_EQ(set_text_drafting_params_ug(nullptr, k.integer_base, k.real_base), 0);
    EXPECT_EQ(run_status.write_status, 0);
    const int site = legacy_prefs().mpi[DRF_I_ENTITY_SITE];
    // The text below asks for site 9. If the preferences held 9 already, the later check that a
    // refused call left the site alone would prove nothing.
    ASSERT_NE(site, 9);
    struct Case {
        const char* fault;
        int real_base;
        const char* error;
    };
    // The bases of a kind whose reals would run past the array are refused too.
    const Case cases[] = {
        {"uc5520=ifail:947004@1", k.real_base,
         "Error in getting drafting parameters for dimension \n"},
        {"uc5521=ifail:947004@1", k.real_base,
         "Error in setting drafting parameters for dimension \n"},
        {"", NX_DRF_REAL_PREFERENCES - 3, "Error in setting drafting parameters for dimension \n"},
    };
    const GCO_Text t = zid_text('r', 'b'); // site 9
    for (const Case& c : cases) {
        run_status.write_status = 0;
        // The row without a fault injects none: there the call has to refuse the bases by itself.
        if (c.fault[0] != '\0') {
            ASSERT_EQ(nx_inject_faults(c.fault), 0);
        }
        // Only errors are let through, because the check below wants the error at the very start
        // of the captured text: rfind with position 0 is a test for a prefix.
        progress_log.errors_on = 1;
        progress_log.warnings_on = progress_log.info_on = progress_log.debug_on = 0;
        const std::string errors = messages(
            [&] { EXPECT_EQ(set_text_drafting_params_ug(&t, k.integer_base, c.real_base), -1); });
        nx_clear_faults();
        EXPECT_EQ(errors.rfind(c.error, 0), 0u) << c.fault << ": " << errors;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << c.fault;
        // Read only after the faults are cleared, as legacy_prefs calls uc5520 itself.
        EXPECT_EQ(legacy_prefs().mpi[DRF_I_ENTITY_SITE], site) << c.fault;
    }
}

TEST_F(Text_Codes_Test, TheTextSetsTheAidTextPreferencesSiteAngleAndSlant)
{
    const Drf_Text_Kind k = DRF_AID_TEXT;
    const GCO_Text t = zid_text('c', 'm');
    ASSERT_EQ(set_text_drafting_params_ug(&t, k.integer_base, k.real_base), 0);
    Legacy_Prefs p = legacy_prefs();
    // The sites count 1 to 3 from left to right and go up by 3 for each row down, so centre and
    // middle give 2 + 3 = 5, right and bottom 3 + 6 = 9.
    EXPECT_EQ(p.mpi[DRF_I_ENTITY_SITE], 5);
    EXPECT_EQ(p.mpi[k.integer_base + DRF_KIND_FONT], 7);
    EXPECT_DOUBLE_EQ(p.mpr[k.real_base + DRF_KIND_SIZE], 4.0);
    EXPECT_DOUBLE_EQ(p.mpr[k.real_base + DRF_KIND_ASPECT], 0.75);
    // Gap and line spacing are taken over as they are, without the division by 1.333 and 1.5 that
    // the sub-text codes use.
    EXPECT_DOUBLE_EQ(p.mpr[k.real_base + DRF_KIND_GAP], 0.5);
    EXPECT_DOUBLE_EQ(p.mpr[k.real_base + DRF_KIND_LINE_SPACING], 2.0);
    EXPECT_NEAR(p.mpr[DRF_R_TEXT_ANGLE], 30.0, 1e-3);
    EXPECT_NEAR(p.slant[0], 15.0, 1e-3);

    struct Site_Case {
        char h, v;
        int site;
    };
    // 'x' for either letter leaves the site of the case before.
    const Site_Case sites[] = {{'l', 't', 1}, {'r', 'b', 9}, {'x', 'm', 9},
                               {'c', 't', 2}, {'c', 'x', 2}, {'r', 'm', 6}};
    // The order of the rows is part of the test: the rows with an 'x' expect the site set by the
    // row before, so moving or removing a row changes what they should find.
    for (const Site_Case& c : sites) {
        const GCO_Text s = zid_text(c.h, c.v);
        ASSERT_EQ(set_text_drafting_params_ug(&s, k.integer_base, k.real_base), 0);
        EXPECT_EQ(legacy_prefs().mpi[DRF_I_ENTITY_SITE], c.site) << c.h << c.v;
    }
}

TEST_F(Text_Codes_Test, TheFontNameChoosesTheCharacterFontAndNoHeightKeepsTheSize)
{
    const Drf_Text_Kind k = DRF_AID_TEXT;
    struct Case {
        const char* name;
        int font;
    };
    // The name is compared whole: "DSUS" gives 3, but "DSUSX" falls to 1 like another unknown
    // name. Only an empty name lets font_id through.
    const Case cases[] = {{"DSUS", 3}, {"DSUSX", 1}, {"KANJI", 1}, {"", 7}};
    for (const Case& c : cases) {
        GCO_Text t = zid_text('l', 't');
        snprintf(t.font_name, sizeof t.font_name, "%s", c.name);
        ASSERT_EQ(set_text_drafting_params_ug(&t, k.integer_base, k.real_base), 0);
        EXPECT_EQ(legacy_prefs().mpi[k.integer_base + DRF_KIND_FONT], c.font) << c.name;
    }
    GCO_Text t = zid_text('l', 't');
    // With height 0 there is no aspect to divide out, so size and aspect keep the 4.0 and 0.75 of
    // the last call in the loop. The width 9 would show in the aspect if it were used after all.
    t.params.height = 0;
    t.params.width = 9;
    ASSERT_EQ(set_text_drafting_params_ug(&t, k.integer_base, k.real_base), 0);
    const Legacy_Prefs p = legacy_prefs();
    EXPECT_DOUBLE_EQ(p.mpr[k.real_base + DRF_KIND_SIZE], 4.0);
    EXPECT_DOUBLE_EQ(p.mpr[k.real_base + DRF_KIND_ASPECT], 0.75);
}

} // namespace text_codes_test
