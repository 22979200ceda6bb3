// The split of a dimension2's one multi-line text into one text per run of sub-texts of the same
// frame class.
#include "addin/pmi/postprocess/text_splitting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/addin/pmi/check_fixtures.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using check_test::Check_Model;
using check_test::clean_block;
using check_test::clean_subtext;
using check_test::has;

namespace {

GCO_Text_Frame* frame_of(int type)
{
    auto* f = quillon_test::zeroed_array<GCO_Text_Frame>();
    f->type = type;
    return f;
}

// One text at (4, 10, 3) of the sub-texts, each on its line with a frame of the type (-2: none).
Gco_char_block2* lines(GCO_Dimension2* d, std::vector<std::pair<int, int>> line_and_frame)
{
    Gco_char_block2* b = clean_block(d, TEXT_KIND_VALUE, 4, 10);
    b->origin.z = 3;
    // Values other than zero, so that a split text which failed to take them over would show up.
    b->params.base_angle = 0.5;
    b->text_to_dim_line_dist = 0.75;
    int last = 0;
    for (auto [line, frame] : line_and_frame) {
        GCO_Dim2_Subtext* s = clean_subtext(b, {'0' + line}, line);
        if (frame != -2) s->frame = frame_of(frame);
        last = line > last ? line : last;
    }
    b->nlines = last;
    return b;
}

int split(Check_Model& m)
{
    int result = -1;
    m.run([&] { result = split_dim2_texts(&m.model.block, m.id); });
    return result;
}

} // namespace

TEST(SplitDim2Texts, AFramedValueOverTwoPlainLinesGivesTwoStackedTexts)
{
    // e = 2, g = (1.5 - 1) x 2 = 1; H = 2g + 3e + g (the framed group's gap) = 9; the framed
    // line rises by H - (e + g) = 6.
    Check_Model m(DIM2_LINEAR);
    lines(m.d, {{1, TEXT_FRAME_RECTANGULAR}, {2, -2}, {3, -2}});
    m.d->nvals = 1;
    m.d->value = pmi_test::one_value(12.5);
    m.d->upper_tol_value = pmi_test::one_value(0.1);
    m.d->lower_tol_value = pmi_test::one_value(-0.2);
    GCO_Dimension2* before = copy_dimension2(&m.d);
    std::string out;
    int result = -1;
    out = m.run([&] { result = split_dim2_texts(&m.model.block, m.id); });
    EXPECT_EQ(result, 1);
    GCO_Dimension2* r = m.record();
    ASSERT_NE(r, before);
    ASSERT_EQ(r->ntext, 2);
    const Gco_char_block2* top = r->text[0];
    const Gco_char_block2* rest = r->text[1];
    EXPECT_EQ(top->nstxt, 1);
    EXPECT_EQ(top->nlines, 1);
    // The last text keeps the old origin at y 10 and the one above rises, here to 16: the 6
    // between them is two plain lines of height 2 and gap 1.
    EXPECT_DOUBLE_EQ(top->origin.y, 10 + 6.0);
    EXPECT_DOUBLE_EQ(top->origin.x, 4.0);
    EXPECT_DOUBLE_EQ(top->origin.z, 3.0);
    EXPECT_EQ(rest->nstxt, 2);
    EXPECT_EQ(rest->nlines, 2);
    EXPECT_DOUBLE_EQ(rest->origin.y, 10.0);
    EXPECT_EQ(rest->stxt[0]->nline, 1);
    EXPECT_EQ(rest->stxt[1]->nline, 2);
    EXPECT_EQ(rest->stxt[1]->string->gco_chars[0], '3');
    for (const Gco_char_block2* t : {top, rest}) {
        // The old text was of kind TEXT_KIND_VALUE, so the kind is not copied like the angle and
        // the distance. The frame stays on its sub-text and does not move up to the text.
        EXPECT_EQ(t->text_type, TEXT_KIND_SIMPLE);
        EXPECT_DOUBLE_EQ(t->params.base_angle, 0.5);
        EXPECT_DOUBLE_EQ(t->text_to_dim_line_dist, 0.75);
        EXPECT_EQ(t->frame, nullptr);
    }
    ASSERT_NE(top->stxt[0]->frame, nullptr);
    // Everything else is the old record's.
    EXPECT_EQ(r->nvals, 1);
    EXPECT_DOUBLE_EQ(r->value[0], 12.5);
    EXPECT_DOUBLE_EQ(r->upper_tol_value[0], 0.1);
    EXPECT_DOUBLE_EQ(r->lower_tol_value[0], -0.2);
    EXPECT_EQ(r->dim_type, DIM2_LINEAR);
    EXPECT_TRUE(has(out, "INFO : Creating 2 text from 3 stxt\n"));
    EXPECT_TRUE(has(out, "     : stext 0 contains 1 lines\n"));
    // The sub-text indices in the message count from 0 and include both ends.
    EXPECT_TRUE(has(out, "     : Text 1 from stxt 1 to 2\n"));
    free_dimension2(&before);
}

TEST(SplitDim2Texts, AlternatingClassesGiveATextEachEvenOnOneLine)
{
    // Classes 0, 1, 0 with the framed sub-text on the first one's line; a composite frame
    // (class 2) takes a text height below it.
    Check_Model m;
    lines(m.d, {{1, -2}, {1, TEXT_FRAME_SQUARE}, {2, TEXT_FRAME_CIRCLE}});
    EXPECT_EQ(split(m), 1);
    GCO_Dimension2* r = m.record();
    ASSERT_EQ(r->ntext, 3);
    for (int t = 0; t < 3; ++t) EXPECT_EQ(r->text[t]->nstxt, 1) << t;
    // H = g + 2e + g = 6; text 0: 6 - (2) = 4; text 1: 6 - 2 - 2 - 1 = 1.
    EXPECT_DOUBLE_EQ(r->text[0]->origin.y, 10 + 4.0);
    EXPECT_DOUBLE_EQ(r->text[1]->origin.y, 10 + 1.0);
    EXPECT_DOUBLE_EQ(r->text[2]->origin.y, 10.0);
    EXPECT_EQ(r->text[2]->stxt[0]->nline, 1);
}

TEST(SplitDim2Texts, ACompositeFrameTakesATextHeight)
{
    Check_Model m;
    lines(m.d, {{1, TEXT_FRAME_COMPOSITE}, {2, -2}});
    EXPECT_EQ(split(m), 1);
    // H = g + 2e + e = 7; the composite line rises by 7 - 2 - 2 = 3.
    EXPECT_DOUBLE_EQ(m.record()->text[0]->origin.y, 13.0);
}

TEST(SplitDim2Texts, TextsThatDoNotQualifyPassUnchanged)
{
    struct Case {
        // Each row misses a condition of the split: more than one line, both a framed and an
        // unframed sub-text, more than one sub-text, a single text, lines within DIM2_LINE_LIMIT.
        const char* name;
        std::vector<std::pair<int, int>> subtexts;
        int ntext;
    } cases[] = {
        {"one line", {{1, TEXT_FRAME_RECTANGULAR}, {1, -2}}, 1},
        {"all framed", {{1, TEXT_FRAME_RECTANGULAR}, {2, TEXT_FRAME_COMPOSITE}}, 1},
        {"none framed", {{1, -2}, {2, TEXT_FRAME_CIRCLE}}, 1},
        {"one sub-text", {{2, TEXT_FRAME_RECTANGULAR}}, 1},
        {"two texts", {{1, TEXT_FRAME_RECTANGULAR}, {2, -2}}, 2},
        {"line past the limit", {{1, TEXT_FRAME_RECTANGULAR}, {DIM2_LINE_LIMIT + 1, -2}}, 1},
    };
    for (const Case& c : cases) {
        Check_Model m;
        lines(m.d, c.subtexts);
        if (c.ntext == 2) clean_block(m.d, TEXT_KIND_SIMPLE);
        GCO_Dimension2* before = copy_dimension2(&m.d);
        EXPECT_EQ(split(m), 0) << c.name;
        // A result of 0 must mean that the slot still holds the very same record, not an equal
        // copy.
        EXPECT_EQ(m.record(), m.d) << c.name;
        EXPECT_TRUE(dimension2_equal(m.d, before)) << c.name;
        free_dimension2(&before);
    }
}

TEST(SplitDim2Texts, RunningOutOfMemoryKeepsTheOldRecord)
{
    bool split_once = false;
    // The limit grows by one per round, so the failure moves through the allocations of the split
    // until a round gets through. A fresh model per round keeps an earlier failure out of the next
    // one.
    for (long limit = 0; limit < 40 && !split_once; ++limit) {
        Check_Model m;
        lines(m.d, {{1, TEXT_FRAME_RECTANGULAR}, {2, -2}, {3, -2}});
        int result = -1;
        std::string out;
        quillon_test::stdout_of([&] {
            gco_fail_allocations_after(limit);
            out = m.run([&] { result = split_dim2_texts(&m.model.block, m.id); });
            // Lifted at once, so the checks and the model's clean-up run with unlimited
            // allocations.
            gco_fail_allocations_after(-1);
        });
        split_once = result == 1;
        if (split_once) continue;
        EXPECT_EQ(m.record(), m.d) << limit;
        EXPECT_EQ(m.d->ntext, 1);
        EXPECT_TRUE(has(out, "ERROR: Out of memory splitting the texts of dim2 id 0\n")) << limit;
    }
    // Without this, 40 failing rounds would pass and never show that the split works once memory
    // suffices.
    EXPECT_TRUE(split_once);
}
