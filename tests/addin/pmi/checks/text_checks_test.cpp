// The per-text and per-sub-text steps of the consistency check, the line-break split and the
// character counting of sub-texts.
#include "addin/pmi/checks/text_checks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "addin/pmi/checks/dim_check_state.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/store/records.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using pmi_test::add_utf8_subtext;
using quillon_test::add_block;
using quillon_test::add_graphics;
using quillon_test::add_subtext;
using quillon_test::line_of;
using quillon_test::Progress_Capture;

namespace {

// The expected report lines spell this number out as GCO_ID=42 or dim2 (42), so changing it means
// changing those strings as well.
constexpr int ID = 42;

// A dimension2 with texts of one sub-text each (height 3, width 2, spacings 1.5 / 1.4), its
// parameter table and the debug channel written.
struct Checked {
    GCO_Dimension2* d = create_dimension2(0);
    // One entry per text, indexed by text number. The checks get it as a raw pointer, so it must
    // be sized before the first call and not resized afterwards.
    std::vector<Dim2_Text_Param> table;
    Progress_Capture capture;
    // Both check steps add to this counter and nothing here resets it, so a test that makes
    // several calls compares the running total.
    int count = 0;
    explicit Checked(int ntext = 1)
    {
        // dim_check_state is a global that outlives a test. It is reset here and again in the
        // destructor, so that an angle flag or text index left by one fixture does not steer the
        // next.
        reset_dim_check_state(&dim_check_state);
        table.resize(static_cast<size_t>(ntext));
        for (int t = 0; t < ntext; ++t) {
            Gco_char_block2* b = add_block(d, 0, 0, 0);
            // The six characters are all non-empty, so an untouched text draws no report. Three of
            // them ('c', 't', 'y') also differ from the defaults 'l', 'b', 'n', which lets a test
            // tell a kept value from a defaulted one.
            b->params.justification = 'c';
            b->params.vjustification = 't';
            b->params.horiz_just = 'l';
            b->params.proportional = 'y';
            b->params.mirror = 'n';
            b->params.direction = 'l';
            GCO_Dim2_Subtext* s = add_subtext(b, {'A'});
            // These four values lie inside the accepted ranges, so a sub-text left as built passes
            // with a count of 0. A test then spoils just the field it is about.
            s->params.height = 3;
            s->params.width = 2;
            s->params.line_spacing = 1.5;
            s->params.inter_char_spacing = 1.4;
            init_text_param(table.data(), t);
        }
        progress_log.debug_on = 1;
    }
    ~Checked()
    {
        free_dimension2(&d);
        reset_dim_check_state(&dim_check_state);
    }
    Checked(const Checked&) = delete;
    Checked& operator=(const Checked&) = delete;
    // Returns a reference into the live record, so the same call plants a bad value before the
    // check and reads the repaired one after it.
    GCO_Dim2_Subtext_Params& params(int t, int s = 0) { return d->text[t]->stxt[s]->params; }
    std::string run(const std::function<void()>& call) { return capture.written(call); }
    // Runs the step on sub-text 0 of text t and returns what was written. The call also changes
    // the record, the table entry and the counter, so calling it twice is not the same as calling
    // it once.
    std::string subtext(int t = 0)
    {
        return run([&] { check_subtext_params(ID, d, table.data(), t, 0, &count); });
    }
    std::string text(int t = 0)
    {
        return run([&] { check_text_params(ID, d, table.data(), t, &count); });
    }
};

// Takes exactly nchars codes, because a code string is measured by its count and not by a
// terminator.
std::vector<int32_t> codes_of(const GCO_Dim2_Subtext* s)
{
    return std::vector<int32_t>(s->string->gco_chars, s->string->gco_chars + s->string->nchars);
}

} // namespace

TEST(CheckSubtextParams, CharacterSpacingOutsideItsBandIsSetSilentlyExactlyOneIsReported)
{
    // The results go three ways: 0.5 and 1.8 are replaced by 1.3 without a report, 1.0 is replaced
    // by 1.3 with one, and 1.6 stays as given.
    struct Case {
        double given, expected;
        bool reported;
    } cases[] = {{0.5, 1.3, false}, {1.0, 1.3, true}, {1.6, 1.6, false}, {1.8, 1.3, false}};
    for (const Case& c : cases) {
        Checked k;
        k.params(0).inter_char_spacing = c.given;
        std::string out = k.subtext();
        EXPECT_DOUBLE_EQ(k.params(0).inter_char_spacing, c.expected) << c.given;
        // The repaired value has to reach the table entry too, since later texts borrow from the
        // table and not from the spoiled input.
        EXPECT_DOUBLE_EQ(k.table[0].inter_char_spacing, c.expected) << c.given;
        EXPECT_EQ(k.count, c.reported ? 1 : 0) << c.given;
        if (c.reported) {
            EXPECT_EQ(out, "<ERR-DIM2> : GCO_ID=42, dim2->text[0]->stxt[0] - invalid "
                           "inter_char_spacing (1.000000)\n");
        }
    }
}

TEST(CheckSubtextParams, LineSpacingAtMostOneIsRaisedAndReported)
{
    // A spacing strictly between 0 and 1 has 1 added, so 0.4 becomes 1.4. The values 1.0, 0 and -2
    // become 1.5 instead, and 1.2 is already above one and stays without a report.
    struct Case {
        double given, expected;
        int reports;
    } cases[] = {{0.4, 1.4, 1}, {1.0, 1.5, 1}, {-2, 1.5, 1}, {0, 1.5, 1}, {1.2, 1.2, 0}};
    for (const Case& c : cases) {
        Checked k;
        k.params(0).line_spacing = c.given;
        k.subtext();
        EXPECT_DOUBLE_EQ(k.params(0).line_spacing, c.expected) << c.given;
        EXPECT_DOUBLE_EQ(k.table[0].line_spacing, c.expected) << c.given;
        EXPECT_EQ(k.count, c.reports) << c.given;
    }
}

TEST(CheckSubtextParams, AnOverlongFontNameIsCutTo15AndReportedOnce)
{
    Checked k;
    // 20 characters given: the 16-byte field holds the first 16 without a terminator.
    std::memcpy(k.params(0).font_name, "ABCDEFGHIJKLMNOPQRST", DIM2_FONT_NAME_SIZE);
    std::string out = k.subtext();
    // The sixteenth byte is needed for the terminator, so P is lost from the field. The report
    // still shows P because it quotes the name as it was before the cut.
    EXPECT_STREQ(k.params(0).font_name, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(k.count, 1);
    EXPECT_EQ(out, "<ERR-DIM2> : GCO_ID=42, dim2->text[0]->stxt[0]->params.font_name"
                   "(ABCDEFGHIJKLMNOP) - invalid length (max=16)\n");
    // A name of 15 characters is whole.
    k.subtext();
    EXPECT_EQ(k.count, 1);
}

TEST(CheckSubtextParams, AMissingHeightOrWidthIsBorrowedFromAnEarlierGoodText)
{
    Checked k(3);
    k.params(1).height = 0;   // borrows text 0's height
    k.params(2).width = 1e-7; // borrows text 0's width: the first entry without errors
    // Text 0 gets 2.5 in place of the fixture's 2, so that a width of 2.5 in text 2 can only have
    // come from text 0 and not from text 1.
    k.params(0).width = 2.5;
    std::string out;
    // The texts must run in ascending order: a text borrows from the entries before it, and those
    // are filled by their own call.
    for (int t = 0; t < 3; ++t) out += k.subtext(t);
    EXPECT_DOUBLE_EQ(k.params(1).height, 3);
    EXPECT_DOUBLE_EQ(k.table[1].height, 3);
    EXPECT_DOUBLE_EQ(k.params(2).width, 2.5);
    // A successful loan clears the case: a repaired entry carries no error and can itself lend to
    // later texts.
    for (int t = 0; t < 3; ++t) EXPECT_EQ(k.table[t].err_stxt, 0) << t;
    EXPECT_EQ(k.count, 2);
    // 1e-7 is not zero but counts as missing, and the six decimals of the report print it as
    // 0.000000.
    EXPECT_NE(out.find("GCO_ID=42, dim2->text[2]->stxt[0] - invalid width (0.000000)"),
              std::string::npos);

    // Text 0 has nobody to lend it a height; a later text passes an entry still in error.
    Checked alone(2);
    alone.params(0).height = 0;
    alone.params(1).height = 0;
    alone.subtext(0);
    // Entry 0 is still marked in error after its own call, so it is passed over as a lender and
    // text 1 keeps its height of 0.
    alone.subtext(1);
    EXPECT_EQ(alone.params(0).height, 0);
    EXPECT_EQ(alone.params(1).height, 0);
    EXPECT_EQ(alone.table[0].err_stxt, 1);
    EXPECT_EQ(alone.table[1].err_stxt, 1);
}

TEST(CheckSubtextParams, EntryTakesTheSubtextValuesAndCountsItsFrame)
{
    Checked k;
    k.params(0).colour = 0xABCDEF;
    // The frame is all zeros, which shows that its mere presence sets stxt_frame to 1, whatever
    // its type.
    k.d->text[0]->stxt[0]->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
    k.subtext();
    const Dim2_Text_Param& E = k.table[0];
    EXPECT_DOUBLE_EQ(E.height, 3);
    EXPECT_DOUBLE_EQ(E.width, 2);
    EXPECT_DOUBLE_EQ(E.line_spacing, 1.5);
    EXPECT_DOUBLE_EQ(E.inter_char_spacing, 1.4);
    EXPECT_EQ(E.colour, 0xABCDEF);
    EXPECT_EQ(E.stxt_frame, 1);
    EXPECT_EQ(k.count, 0);
}

TEST(CheckTextParams, AnEmptyJustificationCharacterTakesItsDefaultOrAnEarlierValue)
{
    Checked k(3);
    k.d->text[0]->params.vjustification = '\0';
    k.d->text[2]->params.vjustification = '\0';
    k.d->text[2]->params.direction = '\0';
    std::string out;
    for (int t = 0; t < 3; ++t) out += k.text(t);
    EXPECT_EQ(k.d->text[0]->params.vjustification, 'b');
    EXPECT_EQ(k.table[0].vjustification, 'b');
    // Text 1 holds a valid 't' and is nearer, yet text 2 gets 'b': the search starts at text 0 and
    // the first good entry wins.
    EXPECT_EQ(k.d->text[2]->params.vjustification, 'b'); // text 0's repaired value
    EXPECT_EQ(k.d->text[2]->params.direction, 'l');
    EXPECT_EQ(k.table[2].err_text, 0);
    // Three reports: one for text 0's vjustification, and two for text 2, whose vjustification and
    // direction were both empty.
    EXPECT_EQ(k.count, 3);
    // The empty character ends the report's text.
    EXPECT_NE(out.find("<ERR-DIM2> : GCO_ID=42, dim2->text[0] - invalid vjustification (0, '\n"),
              std::string::npos);
}

TEST(CheckTextParams, TextZeroDefaultsEveryJustificationCharacter)
{
    Checked k;
    GCO_Dim2_Block_Params& P = k.d->text[0]->params;
    // P refers to the record itself, so this assignment empties all six characters in place. Text
    // 0 has no earlier text to borrow from and must fall back on the defaults.
    P = GCO_Dim2_Block_Params{};
    k.text();
    EXPECT_EQ(std::string({P.justification, P.vjustification, P.horiz_just, P.proportional,
                           P.mirror, P.direction}),
              "lblnnl");
    EXPECT_EQ(k.count, 6);
}

TEST(CheckTextParams, ALaterTextTakesTextZerosBaseAngle)
{
    Checked k(2);
    k.d->text[0]->params.base_angle = 0.5;
    k.d->text[1]->params.base_angle = 0.2;
    // Text 0 has to be checked first, since its entry supplies the angle that text 1 is compared
    // with. Its own output is not kept.
    k.text(0);
    std::string out = k.text(1);
    EXPECT_DOUBLE_EQ(k.d->text[1]->params.base_angle, 0.5);
    EXPECT_DOUBLE_EQ(k.table[1].base_angle, 0.5);
    EXPECT_EQ(out, "<ERR-DIM2> : GCO_ID=42, dim2->text[1] - base_angle (0.200000) differs from "
                   "text[0] (0.500000)\n");
}

TEST(CheckTextParams, ARoughnessTextWithABaseAngleIsOnlyReported)
{
    Checked k;
    k.d->dim_type = DIM2_KIND_ROUGHNESS;
    // Six sub-texts join the one from the fixture, giving the seven this roughness case is tried
    // with.
    for (int s = 1; s < 7; ++s) add_subtext(k.d->text[0], {'A'});
    k.d->text[0]->params.base_angle = 0.3;
    std::string out = k.text();
    EXPECT_DOUBLE_EQ(k.d->text[0]->params.base_angle, 0.3);
    EXPECT_EQ(out, "<ERR-DIM2> : GCO_ID=42, dim2->text[0] - Roughness dim2_type base_angle "
                   "(0.300000) != 0.0 ??\n");
}

TEST(CheckTextParams, OrientationFollowsTheDimensionLineAndTheLastLineGivesTheAngle)
{
    struct Case {
        const char* name;
        int dim_type, text_orientation, relative_to;
        // The role is stored as a double beside the coordinates and cast back when the line is
        // added. In the cases below, 0 is a dimension line and 2 a leader.
        std::vector<std::array<double, 5>> lines; // role, x0, y0, x1, y1
        double angle;
        int reports;
    } cases[] = {
        {"vertical dim line", DIM2_LINEAR, 1, 1, {{{0, 0, 0, 0, 5}}}, 1.5708, 2},
        {"last line decides",
         DIM2_LINEAR,
         1,
         2,
         {{{0, 0, 0, 0, 5}}, {{2, 0, 0, 4, 4}}},
         std::atan(1.0),
         3},
        {"perpendicular", DIM2_KIND_ORDINATE, 2, 1, {{{0, 0, 0, 4, 0}}}, 1.5708, 2},
        {"leader of no length", DIM2_LINEAR, 1, 1, {{{2, 1, 1, 1, 1}}}, 0.0, 2},
        {"already on the dim line", DIM2_LINEAR, 1, 3, {{{0, 0, 0, 0, 5}}}, 0.0, 0},
        {"a text kind", DIM2_TEXT, 1, 1, {{{0, 0, 0, 0, 5}}}, 0.0, 0},
    };
    for (const Case& c : cases) {
        Checked k;
        k.d->dim_type = c.dim_type;
        k.d->text[0]->text_orientation = c.text_orientation;
        k.d->text[0]->orientation_relative_to = c.relative_to;
        for (const auto& l : c.lines)
            add_graphics(k.d, line_of(l[1], l[2], l[3], l[4], static_cast<int>(l[0])));
        k.text();
        // The expected 1.5708 is the rounded constant, not pi/2. The two differ by about 4e-6, so
        // with a tolerance of 1e-12 an exact pi/2 would fail here.
        EXPECT_NEAR(k.table[0].base_angle, c.angle, 1e-12) << c.name;
        // One report is for the changed orientation_relative_to and one for each line that sets an
        // angle. Two lines therefore give 3, and the later one, from (0,0) to (4,4), leaves
        // atan(1).
        EXPECT_EQ(k.count, c.reports) << c.name;
        if (c.reports > 0) {
            EXPECT_EQ(k.d->text[0]->orientation_relative_to, 3) << c.name;
        }
        // The flag goes up as soon as a line has been used for the angle, even the leader without
        // length, whose angle comes out as 0.
        EXPECT_EQ(dim_check_state.angle_from_graphics, c.reports > 1 ? 1 : 0) << c.name;
    }
}

TEST(CheckTextParams, AFrameCountsUnlessItOnlyUsesGraphics)
{
    struct Case {
        int type, ngraphics, characteristic, counted;
    } cases[] = {{TEXT_FRAME_USE_GRAPHICS, 0, 0, 0},
                 {TEXT_FRAME_USE_GRAPHICS, 0, 155, 1},
                 {TEXT_FRAME_USE_GRAPHICS, 2, 0, 1},
                 {TEXT_FRAME_RECTANGULAR, 0, 0, 1}};
    for (const Case& c : cases) {
        Checked k;
        k.d->text[0]->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
        k.d->text[0]->frame->type = c.type;
        k.d->text[0]->frame->ngraphics = c.ngraphics;
        // The characteristic is an input to this step: it must be in the table before the call,
        // because 155 alone makes an otherwise empty graphics frame count.
        k.table[0].characteristic = c.characteristic;
        k.text();
        EXPECT_EQ(k.table[0].text_frame, c.counted) << c.type << " " << c.ngraphics;
    }
}

TEST(SplitSubtextsAtNewlines, ALineBreakSplitsASubtextIntoConsecutiveLines)
{
    struct Case {
        // A break at either end leaves an empty part, which becomes a single blank so that no line
        // is without characters: {10} gives two lines of ' '. Code 13 splits in the same way as
        // code 10.
        std::vector<int32_t> codes;
        std::vector<std::vector<int32_t>> lines;
    } cases[] = {
        {{'A', 'B', 10, 'C'}, {{'A', 'B'}, {'C'}}},
        {{10}, {{' '}, {' '}}},
        {{'A', 13, 'B', 10, 'C'}, {{'A'}, {'B'}, {'C'}}},
        {{'A', 'B'}, {{'A', 'B'}}},
    };
    for (const Case& c : cases) {
        Checked k;
        GCO_Dim2_Subtext* s = k.d->text[0]->stxt[0];
        // The old buffer is released with free and replaced by a new heap array, because the
        // dimension owns the string and releases it at the end.
        std::free(s->string->gco_chars);
        s->string->gco_chars = quillon_test::zeroed_array<int32_t>(c.codes.size());
        std::copy(c.codes.begin(), c.codes.end(), s->string->gco_chars);
        s->string->nchars = static_cast<int32_t>(c.codes.size());
        s->nline = 1;
        k.d->text[0]->nlines = 1;
        add_subtext(k.d->text[0], {'Z'})->nline = 2; // a later line moves down
        k.d->text[0]->nlines = 2;
        EXPECT_EQ(split_subtexts_at_newlines(ID, k.d, k.table.data(), 0), 0);
        const Gco_char_block2* T = k.d->text[0];
        size_t n = c.lines.size();
        ASSERT_EQ(T->nstxt, static_cast<int>(n + 1));
        EXPECT_EQ(T->nlines, static_cast<int>(n + 1));
        for (size_t j = 0; j < n; ++j) {
            EXPECT_EQ(codes_of(T->stxt[j]), c.lines[j]) << j;
            EXPECT_EQ(T->stxt[j]->nline, static_cast<int>(j + 1));
            EXPECT_DOUBLE_EQ(T->stxt[j]->params.height, 3); // a copy of the split one
        }
        EXPECT_EQ(codes_of(T->stxt[n]), std::vector<int32_t>{'Z'});
        EXPECT_EQ(T->stxt[n]->nline, static_cast<int>(n + 1));
    }
}

TEST(SplitSubtextsAtNewlines, AUtf8SubtextAndAFailedCopyAreLeftWhole)
{
    Checked k;
    add_utf8_subtext(k.d->text[0], "A\nB");
    // The newline byte in the UTF-8 sub-text is left alone, and a call that splits nothing still
    // returns 0.
    EXPECT_EQ(split_subtexts_at_newlines(ID, k.d, k.table.data(), 0), 0);
    EXPECT_EQ(k.d->text[0]->nstxt, 2);

    Checked failing;
    failing.d->text[0]->stxt[0]->string->gco_chars[0] = 10;
    // Makes the next allocation fail. The setting is global, so it has to be switched off with -1
    // before anything else allocates.
    gco_fail_allocations_after(0);
    std::string out = failing.run(
        [&] { EXPECT_EQ(split_subtexts_at_newlines(ID, failing.d, failing.table.data(), 0), -1); });
    gco_fail_allocations_after(-1);
    EXPECT_EQ(failing.d->text[0]->nstxt, 1);
    // The code 10 is still in place: a failed split returns -1 and leaves the text as it was, not
    // half divided.
    EXPECT_EQ(codes_of(failing.d->text[0]->stxt[0]), std::vector<int32_t>{10});
    EXPECT_EQ(out, "ERROR: Out of memory splitting dim2 (42) text[0]->stxt[0]\n");
}

TEST(CountSubtextChars, EachLeadByteGivesItsStepAndItsTrace)
{
    struct Case {
        const char* name;
        // Some literals are split after a hex escape because the escape takes in every hex digit
        // that follows: "\xB0" and "5" written together would be one number.
        std::string bytes;
        int count;
        std::string trace;
    } cases[] = {
        {"ascii", "AB", 2, ""},
        {"three-byte", "\xE2\x8C\x96", 1, ""},
        {"O with stroke, 1, 0",
         "\xC3\x98"
         "10",
         3, "INFO : First byte = -61 195 (Outside 3-byte range)\n"},
        {"four-byte", "\xF0\x9F\x98\x80", 1,
         "INFO : First byte = -16 240 (Outside 3-byte range)\n"},
        {"lone degree",
         "\xB0"
         "5",
         2,
         "INFO : First byte = -80 176 (Outside 3-byte range)\n"
         "INFO : assuming ascii (1-byte) special char\n"},
        {"invalid",
         "\xF8"
         "ABC",
         2,
         "INFO : First byte = -8 248 (Outside 3-byte range)\nError - Invalid 1st byte in "
         "sequence\n"},
    };
    for (const Case& c : cases) {
        Checked k;
        GCO_Dim2_Subtext* s = add_utf8_subtext(k.d->text[0], c.bytes);
        // The count step compares the length it finds with nchars and reports a difference, which
        // would spoil the exact match of the trace below.
        s->string->nchars = static_cast<int32_t>(c.bytes.size()); // the byte length
        std::string out;
        out = k.run([&] { EXPECT_EQ(count_subtext_chars(ID, k.d, 0, 1), c.count) << c.name; });
        EXPECT_EQ(out, c.trace) << c.name;
    }
}

TEST(CountSubtextChars, ALeadByteAtTheEndNeverStepsPastTheString)
{
    Checked k;
    // One 4-byte cell filled to its end, without a terminator: "AB" and a 3-byte lead twice.
    GCO_Dim2_Subtext* s = add_utf8_subtext(k.d->text[0], "");
    std::free(s->string->gco_chars);
    s->string->gco_chars = static_cast<int32_t*>(std::malloc(4));
    std::memcpy(s->string->gco_chars, "AB\xE2\xE2", 4);
    s->string->nchars = 1;
    // 'A' and 'B' count one each. The first lead byte counts one and its step of three runs beyond
    // the fourth byte, so counting ends at 3 and the second lead is not counted separately.
    std::string out = k.run([&] { EXPECT_EQ(count_subtext_chars(ID, k.d, 0, 1), 3); });
    EXPECT_EQ(out, "ERROR_???: (gco id=42), dim2->text[0]->stxt[1]->nchars mis-match (4 1)\n");
    EXPECT_EQ(count_subtext_chars(ID, k.d, 0, 0), 1); // a code string: its nchars
    EXPECT_EQ(count_subtext_chars(ID, k.d, 0, 5), 0); // no such sub-text
}

TEST(SubtextCharacteristic, TheLastSymbolCodeOrTheDecodedFirstCharacter)
{
    Checked k;
    GCO_Dim2_Subtext* codes = k.d->text[0]->stxt[0];
    std::free(codes->string->gco_chars);
    codes->string->gco_chars = quillon_test::int_array({151, 'X', 160, 'Y'});
    codes->string->nchars = 4;
    // Both 151 and 160 are symbol codes, and the later one wins. The letters around them are
    // skipped.
    EXPECT_EQ(subtext_characteristic(ID, k.d, 0, 0), 160);
    codes->string->gco_chars[0] = codes->string->gco_chars[2] = 'A';
    EXPECT_EQ(subtext_characteristic(ID, k.d, 0, 0), 0);

    // The position symbol U+2316 as UTF-8, in a text of two sub-texts.
    GCO_Dim2_Subtext* bytes = add_utf8_subtext(k.d->text[0], "\xE2\x8C\x96");
    bytes->string->nchars = 3;
    // The three bytes decode to 2 * 4096 + 12 * 64 + 22 = 8982, which is 0x2316.
    EXPECT_EQ(subtext_characteristic(ID, k.d, 0, 1), 8982);
    // Just the length changes here, not the bytes, so the 0 comes from the length test and not
    // from the decoding.
    bytes->string->nchars = 4; // too long for a lone symbol
    EXPECT_EQ(subtext_characteristic(ID, k.d, 0, 1), 0);
}

TEST(GdtCharacteristicCode, OnlyTheFourteenSymbolsAreKnown)
{
    // The bytes E2 86 96 decode correctly to 8598, one below the accepted 8599, and still give 0:
    // a well-formed character must also be in the list of symbols.
    struct Case {
        const char* bytes;
        int code;
    } cases[] = {{"\xE2\x8F\xA4", 9188}, {"\xE2\xAB\xBD", 11005}, {"\xE2\x86\x97", 8599},
                 {"\xE2\x8C\xB0", 9008}, {"\xE2\x86\x96", 0},     {"A", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(gdt_characteristic_code(reinterpret_cast<const unsigned char*>(c.bytes),
                                          static_cast<int>(std::strlen(c.bytes))),
                  c.code)
            << c.code;
    Progress_Capture capture;
    // With a length of 0 the result is 0, although there are bytes behind the pointer.
    EXPECT_EQ(gdt_characteristic_code(reinterpret_cast<const unsigned char*>("AB"), 0), 0);
}
