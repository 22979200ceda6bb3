// The consistency check's steps on texts: the parameter table, orientation, line order and
// agreement, absolute origins made relative.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/addin/pmi/check_fixtures.h"

using check_test::clean_block;
using check_test::clean_subtext;
using check_test::clean_text;
using check_test::has;
using check_test::reports_in;
using check_test::Step_Job;

namespace {

Dim_Check_State& S = dim_check_state;

// The report lines of the output, without the prefix, in order.
std::vector<std::string> reports(const std::string& out)
{
    std::vector<std::string> lines;
    // Lines with another prefix, such as INFO or ERROR_XXX lines, are passed over, and so are
    // reports that carry another id.
    const std::string prefix = "<ERR-DIM2> : GCO_ID=0, ";
    for (size_t at = out.find(prefix); at != std::string::npos; at = out.find(prefix, at + 1)) {
        size_t end = out.find('\n', at);
        // For a last line without a line break, end is npos; substr then cuts the overlong length
        // at the end of the output.
        lines.push_back(out.substr(at + prefix.size(), end - at - prefix.size()));
    }
    return lines;
}

// Tells the sub-texts apart by their first character, so a test can see a reordering. Each
// sub-text must hold at least one character, as element 0 is read without a look at the count.
std::vector<int> first_chars(const Gco_char_block2* b)
{
    std::vector<int> chars;
    for (int k = 0; k < b->nstxt; ++k) chars.push_back(b->stxt[k]->string->gco_chars[0]);
    return chars;
}

// A text of one-character sub-texts on the lines, absolute at the given origins.
Gco_char_block2* lines_text(GCO_Dimension2* d, std::vector<int> lines, double x = 1, double y = 1)
{
    Gco_char_block2* b = clean_block(d, TEXT_KIND_SIMPLE, x, y);
    int last = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        clean_subtext(b, {'a' + static_cast<int>(k)}, lines[k]);
        // nlines ends as the largest line, not the number of sub-texts: {3} gives 3. The text so
        // starts out in agreement with its lines, and a test that wants a mismatch overwrites
        // nlines afterwards.
        last = lines[k] > last ? lines[k] : last;
    }
    b->nlines = last;
    return b;
}

} // namespace

// Each case spoils part of a linear dimension, runs the table step alone and compares the exact
// list of reports, the show and type in the table entry and, where the format still exists, the
// same two fields in the record. Entry and record may end up different.
TEST(CheckTexts, TheToleranceEntryOfATrueDimension)
{
    enum Missing { NOTHING, APPEARANCE, FORMAT };
    struct Case {
        const char* name;
        int nvals;
        Missing missing;
        char show;
        int type;
        std::vector<std::string> reported;
        char show_after; // in the entry and the value format
        int type_after;
    } cases[] = {
        {"no appearance",
         1,
         APPEARANCE,
         'y',
         0,
         {"dim2->dim_type = 0, has NO appearance structure"},
         ' ',
         0},
        {"no value format",
         1,
         FORMAT,
         'y',
         0,
         {"dim2->dim_type = 0, has NO appearance->first_value structure"},
         ' ',
         0},
        {"no values",
         0,
         NOTHING,
         'y',
         5,
         {"dim2->nvals = 0 (should always be set for a true dim)",
          "dim2->dim_type = 0, tolerance_show=y, but no tol_values"},
         'y',
         0},
        {"bad show",
         1,
         NOTHING,
         'x',
         5,
         {"dim2->dim_type = 0, tolerance_show '120' invalid"},
         'y',
         5},
        {"bad show without values",
         0,
         NOTHING,
         'x',
         5,
         {"dim2->nvals = 0 (should always be set for a true dim)",
          "dim2->dim_type = 0, tolerance_show '120' invalid"},
         'x',
         0},
        {"bad type",
         1,
         NOTHING,
         'y',
         16,
         {"dim2->dim_type = 0, tolerance_type=16 (invalid type)"},
         'y',
         5},
        {"hidden", 1, NOTHING, 'n', 16, {}, 'n', 0},
    };
    for (const Case& c : cases) {
        Step_Job j(DIM2_LINEAR);
        clean_text(j.d, {'1'}, TEXT_KIND_VALUE, 2, 2)->orientation_relative_to =
            DIM2_ORIENT_DIM_LINE;
        j.d->nvals = c.nvals;
        // A reference to the record's own pointer: setting f to null below clears first_value in
        // the record, so no pointer to freed memory is left there.
        GCO_Dim2_Value_Format*& f = j.d->appearance->first_value;
        f->tolerance_show = c.show;
        f->tolerance_type = c.type;
        if (c.missing == FORMAT) {
            std::free(f);
            f = nullptr;
        }
        if (c.missing == APPEARANCE) free_dim2_appearance(&j.d->appearance);
        S.true_dim = 1;
        std::string out = j.step(build_text_params);
        EXPECT_EQ(reports(out), c.reported) << c.name;
        EXPECT_EQ(j.job.tparam[0].tol_show, c.show_after) << c.name;
        EXPECT_EQ(j.job.tparam[0].tol_type, c.type_after) << c.name;
        if (c.missing == NOTHING) {
            EXPECT_EQ(j.d->appearance->first_value->tolerance_show, c.show_after) << c.name;
            // Only a shown tolerance of values has its type repaired in the record.
            int type = c.show_after == 'y' && c.nvals > 0 ? c.type_after : c.type;
            // In "no values" the entry's type becomes 0 while the record keeps 5, since nvals is
            // 0. In "hidden" the entry has 0 and the record keeps 16. In "bad type" both end at 5.
            EXPECT_EQ(j.d->appearance->first_value->tolerance_type, type) << c.name;
        }
    }
}

// One sub-text of two characters gives 2, one plus three gives 4, a first sub-text with a repaired
// height gives 1 + 1 = 2, and a text without sub-texts gets is_stxt 0 and a report.
TEST(CheckTexts, EntriesSumTheSubtextsUnlessTheFirstIsFaulty)
{
    Step_Job j;
    clean_text(j.d, {'A', 'B'}, TEXT_KIND_SIMPLE, 1, 1);
    Gco_char_block2* second = clean_text(j.d, {'C'}, TEXT_KIND_SIMPLE, 1, 5);
    clean_subtext(second, {'D', 'E', 'F'});
    Gco_char_block2* faulty = clean_text(j.d, {'G'}, TEXT_KIND_SIMPLE, 1, 9);
    clean_subtext(faulty, {'H'});
    faulty->stxt[0]->params.line_spacing = 0.5; // reported, not an error of the entry
    faulty->stxt[0]->params.height = 0;         // borrowed from text 0: no error left
    clean_block(j.d, TEXT_KIND_SIMPLE, 1, 13);
    std::string out = j.step(build_text_params);
    EXPECT_EQ(j.job.tparam[0].tot_chars, 2);
    EXPECT_EQ(j.job.tparam[1].tot_chars, 4);
    EXPECT_EQ(j.job.tparam[1].tot_chars_actual, 4);
    EXPECT_EQ(j.job.tparam[2].tot_chars, 2);
    EXPECT_EQ(j.job.tparam[3].is_stxt, 0);
    EXPECT_TRUE(has(out, "<ERR-DIM2> : GCO_ID=0, dim2->text[3]->nstxt = 0\n"));
    EXPECT_FALSE(has(out, "param errors"));
}

TEST(CheckTexts, AFaultyFirstSubtextStopsTheSums)
{
    // Text 0 has no earlier text to borrow a height from: its entry keeps the error.
    Step_Job j;
    Gco_char_block2* b = clean_text(j.d, {'A'}, TEXT_KIND_SIMPLE, 1, 1);
    clean_subtext(b, {'B', 'C'});
    b->stxt[0]->params.height = 0;
    std::string out = j.step(build_text_params);
    EXPECT_TRUE(has(out, "<ERR-DIM2> : GCO_ID=0, dim2->text[0]->stxt[0]->param errors - check "
                         "stxt[1...]\n"));
    // Only 'A' is counted. With a sound first sub-text the total would be 1 + 2 = 3.
    EXPECT_EQ(j.job.tparam[0].tot_chars, 1);
    EXPECT_EQ(j.job.tparam[0].err_stxt, 0);
}

// The source may lie later in the list: text 0 takes its orientation from text 1. An all-zero
// matrix counts as unset. Text 0 is named twice in the expected list, so the number of reports is
// not the number of texts repaired.
TEST(CheckTexts, AnUnsetOrientationIsTakenFromTheFirstTextThatHasOne)
{
    Step_Job j;
    for (int t = 0; t < 3; ++t) clean_text(j.d, {'A' + t}, TEXT_KIND_SIMPLE, 1, 1 + 4 * t);
    j.d->text[0]->orient = Mat3{};
    j.d->text[2]->orient = Mat3{};
    // A mark on this matrix: finding 0.5 in texts 0 and 2 afterwards shows that they took it from
    // text 1 and not from a default.
    j.d->text[1]->orient.m[0][1] = 0.5;
    j.table();
    std::string out = j.step(normalise_texts);
    EXPECT_EQ(reports(out), (std::vector<std::string>{"dim2->text[0]->orient not set",
                                                      "dim2->text[0]->orient not set",
                                                      "dim2->text[2]->orient not set"}));
    for (int t : {0, 2}) EXPECT_DOUBLE_EQ(j.d->text[t]->orient.m[0][1], 0.5) << t;
}

// The letters follow the given order. For {3, 3, 1, 2} sub-text c climbs one place at a time, past
// b and then past a, which gives c, a, b, d and one report for each move, at index 2 and then 1.
// With characteristic 151 the order stays as given.
TEST(CheckTexts, SubtextsBelowTheFirstLineMoveAheadUnlessAControlFrameText)
{
    struct Case {
        std::vector<int> lines;
        int characteristic;
        std::vector<int> order;
        std::vector<std::string> first_reports;
    } cases[] = {
        {{2, 1, 3},
         0,
         {'b', 'a', 'c'},
         {"dim2->text[0]->stxt[1]->nline < prev stxt (should be in ascending order)"}},
        {{3, 3, 1, 2},
         0,
         {'c', 'a', 'b', 'd'},
         {"dim2->text[0]->stxt[2]->nline < prev stxt (should be in ascending order)",
          "dim2->text[0]->stxt[1]->nline < prev stxt (should be in ascending order)"}},
        {{2, 1, 3}, 151, {'a', 'b', 'c'}, {}},
    };
    for (const Case& c : cases) {
        Step_Job j;
        Gco_char_block2* b = lines_text(j.d, c.lines);
        j.table();
        j.job.tparam[0].characteristic = c.characteristic;
        std::vector<std::string> got = reports(j.step(normalise_texts));
        EXPECT_EQ(first_chars(b), c.order) << c.lines.size();
        // Keeps the leading reports, those of the moves, and drops what follows them. Too few
        // reports would still fail, because resize fills up with empty strings.
        got.resize(c.first_reports.size());
        EXPECT_EQ(got, c.first_reports) << c.lines.size();
    }
}

// Raising the first sub-text from 0 to 1 would put it on the line of the second, so the others
// move along: 0, 1, 2 become 1, 2, 3. nlines starts at 2, the largest line given, and has to grow
// to 3.
TEST(CheckTexts, LineZeroShiftsTheLaterSubtextsDown)
{
    // The whole check makes a lone line 0 a line 1 first (line numbers); here the walk alone.
    Step_Job j;
    Gco_char_block2* b = lines_text(j.d, {0, 1, 2});
    j.table();
    std::string out = j.step(normalise_texts);
    std::vector<int> lines;
    for (int k = 0; k < 3; ++k) lines.push_back(b->stxt[k]->nline);
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(reports(out)[0], "dim2->text[0]->stxt[0]->nline = 0, setting to 1");
    EXPECT_EQ(b->nlines, 3);
}

TEST(CheckTexts, LinesColoursAndOriginUseAgreeWithinAText)
{
    Step_Job j;
    clean_text(j.d, {'A'}, TEXT_KIND_SIMPLE, 1, 1)->stxt[0]->params.colour = 7;
    Gco_char_block2* b = lines_text(j.d, {2, 1}, 1, 9);
    b->stxt[0]->params.colour = 3;
    b->stxt[1]->params.colour = 5;
    b->stxt[1]->origin_in_use = DIM2_ORIGIN_UPPER;
    j.table();
    j.job.tparam[1].characteristic = 151; // no reordering
    // The colours 7, 3, 5 and 9 all differ, which shows where a repair came from: sub-text 0 ends
    // with the 7 of text 0, sub-text 1 with the 9 of this entry.
    j.job.tparam[1].colour = 9;
    std::string out = j.step(normalise_texts);
    EXPECT_EQ(reports(out), (std::vector<std::string>{
                                "dim2->text[1]->stxt[1]->nline not consecutive with prev stxt[0]",
                                "dim2->text[1]->stxt[0]->colour change from text[0]??",
                                "dim2->text[1]->stxt[1]->nline < previous",
                                "dim2->text[1]->stxt[1]->origin_in_use change",
                                "dim2->text[1]->stxt[1]->colour change from prev??",
                                "dim2->text[1]->stxt[]->nline inconsistent with nlines"}));
    EXPECT_EQ(b->stxt[0]->params.colour, 7);
    EXPECT_EQ(b->stxt[1]->params.colour, 9);
    EXPECT_EQ(b->stxt[1]->nline, 2);
    EXPECT_EQ(b->nlines, 1);
    EXPECT_DOUBLE_EQ(j.job.tparam[1].origin[1], 9.0);
}

TEST(CheckTexts, ALoneSubtextPastItsTextsLinesIsReported)
{
    Step_Job j;
    Gco_char_block2* b = lines_text(j.d, {3});
    b->nlines = 1;
    j.table();
    std::string out = j.step(normalise_texts);
    EXPECT_EQ(reports(out),
              (std::vector<std::string>{"dim2->text[0]->stxt[0]->nline inconsistent with nlines"}));
    EXPECT_EQ(b->nlines, 1);
}

// An origin of (0, 0) counts as not set, for texts and sub-texts alike. In the first case the text
// so moves to (5, 6); in the last the leading (0, 0) sub-text is skipped without a report. With
// nothing set at all there is no origin to be relative to.
TEST(CheckTexts, AbsoluteSubtextOriginsBecomeRelativeToTheTextOrigin)
{
    struct Case {
        const char* name;
        Vec2 text;
        std::vector<Vec2> subtexts;
        bool box, second_text;
        Vec2 text_after;
        std::vector<std::string> reported;
    } cases[] = {
        {"unset text origin takes the first set one",
         {0, 0},
         {{5, 6}, {4, 7}},
         false,
         false,
         {5, 6},
         {"dim2->text[0]->origin not set", "dim2->text[0]->stxt[0]->origin_in_use changed to REL",
          "dim2->text[0]->stxt[1]->origin_in_use changed to REL"}},
        {"text origin outside the box, sub-text inside",
         {1, 1},
         {{3, 3}},
         true,
         false,
         {3, 3},
         {"dim2->text[0]->origin outside dim extents box??",
          "dim2->text[0]->stxt[0]->origin_in_use changed to REL"}},
        {"both outside the box",
         {1, 1},
         {{30, 3}},
         true,
         false,
         {1, 1},
         {"(ERROR) dim2->text[0]->origin and stxt[0]->origin BOTH outside dim extents box??",
          "dim2->text[0]->stxt[0]->origin_in_use changed to REL"}},
        {"text origin inside the box",
         {4, 4},
         {{3, 3}},
         true,
         false,
         {4, 4},
         {"dim2->text[0]->stxt[0]->origin_in_use changed to REL"}},
        {"no sub-text origin, several texts",
         {4, 4},
         {{0, 0}, {0, 0}},
         false,
         true,
         {4, 4},
         {"ABS ORIGIN, dim2->text[0]->stxt[0]->origin not set?? ",
          "dim2->text[0]->stxt[0]->origin_in_use changed to REL",
          "dim2->text[0]->stxt[1]->origin_in_use changed to REL"}},
        {"no origin at all stays absolute", {0, 0}, {{0, 0}}, false, false, {0, 0}, {}},
        {"the same origin twice",
         {0, 0},
         {{0, 0}, {5, 5}, {5, 5}},
         false,
         false,
         {5, 5},
         {"dim2->text[0]->origin not set", "dim2->text[0]->stxt[1]->origin_in_use changed to REL",
          "ABS ORIGIN - no change, Overwrite of dim2->text[0]->stxt[2]->origin and prev stxt",
          "dim2->text[0]->stxt[2]->origin_in_use changed to REL"}},
    };
    for (const Case& c : cases) {
        Step_Job j;
        Gco_char_block2* b = clean_block(j.d, TEXT_KIND_SIMPLE, c.text.x, c.text.y);
        for (const Vec2& o : c.subtexts) {
            GCO_Dim2_Subtext* s = clean_subtext(b, {'x'});
            s->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
            s->origin = o;
        }
        if (c.second_text) clean_text(j.d, {'y'}, TEXT_KIND_SIMPLE, 20, 20);
        j.table();
        // The box starts at (2, 2), so a text at (1, 1) lies outside. It moves to a sub-text
        // origin inside the box, (3, 3), but not to (30, 3), which is outside as well. A text at
        // (4, 4) keeps its place.
        if (c.box) j.box(2, 2, 10, 10);
        std::string out = j.step(normalise_texts);
        EXPECT_EQ(reports(out), c.reported) << c.name;
        EXPECT_DOUBLE_EQ(b->origin.x, c.text_after.x) << c.name;
        EXPECT_DOUBLE_EQ(b->origin.y, c.text_after.y) << c.name;
        // This message has its own prefix, so reports() does not return it and it needs a separate
        // look.
        EXPECT_EQ(has(out, "ERROR_XXX: (gco id=0), dim2->text[0], abs subtext origins not set\n"),
                  c.second_text)
            << c.name;
    }
}
