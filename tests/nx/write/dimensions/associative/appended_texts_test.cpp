// Appended texts above and below the value retyped in horizontal and vertical text, inclined
// text left alone, the lines of multi-line appended texts that share a baseline renumbered, and
// the warning for lines that run back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/nx/write/dimensions/associative/text_preparation_fixture.h"

namespace {

using text_preparation_test::add_line;
using text_preparation_test::Text_Fixture;
using text_preparation_test::VALUE_HEIGHT;

// Twice pi/4, so pi/2: the base angle in radians at which the value text runs vertically.
const double QUARTER_TURN = 2.0 * std::atan(1.0);

class Dim2_Appended_Texts_Test : public Text_Fixture {
protected:
    // Changes d_ in place, so a test keeps the block pointers it was given and reads the retyped
    // or renumbered fields after the call.
    int run() { return adjust_appended_dim2_texts(d_); }
    // The value text 25 at the origin, height 3.5, in the direction of the base angle.
    void value(double base_angle) { text(TEXT_KIND_VALUE, "25")->params.base_angle = base_angle; }
    // An appended text of the type whose sub-texts are at the points, numbered 1, 2, ...
    Gco_char_block2* appended(int type, const std::vector<Vec2>& at)
    {
        Gco_char_block2* t = quillon_test::add_block(d_, 0, 0, 0);
        t->text_type = type;
        for (const Vec2& p : at) add_line(t, "A", p.x, p.y);
        return t;
    }
};

// One appended text beside the value, and the type it must have after the run.
struct Place_Case {
    int type;
    double across; // from the value's line; along it the text is 10 away
    int becomes;
};

TEST_F(Dim2_Appended_Texts_Test, TextsOffTheValueLineBecomeAboveAndBelow)
{
    // The distance from the value's line must exceed one text height: -3.6 retypes a prefix, while
    // exactly 3.5 leaves it. The sign has no effect, since 4.0 and -3.6 both give above. The
    // original type picks the side: prefix and before go above, suffix and after go below. The
    // simple and tolerance texts keep their type even at 5.0.
    const Place_Case cases[] = {
        {TEXT_KIND_PREFIX, 4.0, TEXT_KIND_ABOVE},
        {TEXT_KIND_PREFIX, -3.6, TEXT_KIND_ABOVE},
        {TEXT_KIND_PREFIX, VALUE_HEIGHT, TEXT_KIND_PREFIX},
        {TEXT_KIND_BEFORE, -4.0, TEXT_KIND_ABOVE},
        {TEXT_KIND_SUFFIX, -4.0, TEXT_KIND_BELOW},
        {TEXT_KIND_SUFFIX, 1.0, TEXT_KIND_SUFFIX},
        {TEXT_KIND_AFTER, 5.0, TEXT_KIND_BELOW},
        {TEXT_KIND_SIMPLE, 5.0, TEXT_KIND_SIMPLE},
        {TEXT_KIND_UPPER_TOL, 5.0, TEXT_KIND_UPPER_TOL},
    };
    // The second pass swaps the coordinates, so the distance from the value's line is then
    // measured in x.
    for (bool vertical : {false, true}) {
        fresh();
        value(vertical ? QUARTER_TURN : 0.0);
        for (const Place_Case& c : cases)
            appended(c.type, {vertical ? Vec2{c.across, 10} : Vec2{10, c.across}});
        // Five of the nine texts are retyped here and the result is still 0, so retyping alone is
        // not reported through it.
        std::string out = messages([&] { EXPECT_EQ(run(), 0); });
        // The value text is block 0, so the text of case k is block k + 1.
        for (size_t k = 0; k < std::size(cases); ++k)
            EXPECT_EQ(type_of(static_cast<int>(k) + 1), cases[k].becomes)
                << (vertical ? "vertical " : "horizontal ") << k;
        EXPECT_TRUE(has(out, "<INFO> - main_txt_xycoord (text[0]) = (0.000000,0.000000), width = "
                             "3.000000, height = 3.500000\n"))
            << out;
        EXPECT_TRUE(has(out, "<INFO> - Prefix to Above Text mod\n")) << out;
        // The two directions spell this message differently, "Text" and "text", so the expected
        // string depends on the direction.
        EXPECT_TRUE(has(out, vertical ? "<INFO> - Suffix to Below text mod\n"
                                      : "<INFO> - Suffix to Below Text mod\n"))
            << out;
    }
}

TEST_F(Dim2_Appended_Texts_Test, InclinedTextOrNoTextIsLeftAlone)
{
    // Here the record has no text yet.
    EXPECT_EQ(run(), 0);
    value(0.3);
    Gco_char_block2* t = appended(TEXT_KIND_SUFFIX, {{10, 0}, {15, 0}});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(t->stxt[1]->nline, 2);
    EXPECT_EQ(adjust_appended_dim2_texts(nullptr), 0);
}

struct Renumber_Case {
    const char* name;
    std::vector<Vec2> at; // horizontal text
    std::vector<int> lines_before;
    std::vector<int> lines_after;
    int nlines_after;
    int result;
};

TEST_F(Dim2_Appended_Texts_Test, SubTextsOnOneBaselineShareTheirLine)
{
    const Renumber_Case cases[] = {
        {"two on the first baseline", {{10, 0}, {15, 0}, {10, -4}}, {1, 2, 3}, {1, 1, 2}, 2, 1},
        {"within 0.001", {{10, 0}, {15, 0.001}}, {1, 2}, {1, 1}, 1, 1},
        {"each on its own line", {{10, 0}, {10, -4}, {10, -8}}, {1, 2, 3}, {1, 2, 3}, 3, 0},
        {"numbers at the running line kept",
         {{10, 0}, {15, 0}, {10, -4}},
         {1, 1, 2},
         {1, 1, 2},
         2,
         0},
        {"a damaged number renumbered", {{10, 0}, {10, -4}}, {1, 1000000}, {1, 2}, 2, 0},
    };
    for (const Renumber_Case& c : cases) {
        fresh();
        value(0.0);
        Gco_char_block2* t = appended(TEXT_KIND_SUFFIX, c.at);
        // Overwrites the running numbers that appended() gave the sub-texts.
        for (size_t k = 0; k < c.at.size(); ++k) t->stxt[k]->nline = c.lines_before[k];
        std::string out = messages([&] { EXPECT_EQ(run(), c.result) << c.name; });
        for (size_t k = 0; k < c.at.size(); ++k)
            EXPECT_EQ(t->stxt[k]->nline, c.lines_after[k]) << c.name << " " << k;
        // With result 0, nlines keeps the count the text was built with: the row numbered 1, 1, 2
        // stays at 3.
        EXPECT_EQ(t->nlines, c.result == 1 ? c.nlines_after : static_cast<int>(c.at.size()))
            << c.name;
        if (c.result == 1) {
            EXPECT_TRUE(has(out, "<DIAGS> - Text type '5' - nlines changed from " +
                                     std::to_string(c.at.size()) + " to " +
                                     std::to_string(c.nlines_after) + "\n"))
                << c.name << out;
        }
    }
}

// Without a value text there is nothing to be above or below; shared baselines still count.
TEST_F(Dim2_Appended_Texts_Test, WithoutAMainTextOnlyLinesAreRenumbered)
{
    text(TEXT_KIND_SIMPLE, "NOTE");
    // An empty value text does not count as a main text, so the prefix keeps its type although it
    // lies 20 from the origin.
    empty_text(TEXT_KIND_VALUE);
    Gco_char_block2* t = appended(TEXT_KIND_PREFIX, {{10, 20}, {15, 20}});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(t->text_type, TEXT_KIND_PREFIX);
    EXPECT_EQ(t->stxt[1]->nline, 1);
    EXPECT_EQ(t->nlines, 1);
}

TEST_F(Dim2_Appended_Texts_Test, VerticalTextRenumbersAcrossX)
{
    value(QUARTER_TURN);
    Gco_char_block2* t = appended(TEXT_KIND_PREFIX, {{0, -10}, {0, -15}, {4, -10}});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(t->stxt[1]->nline, 1);
    EXPECT_EQ(t->stxt[2]->nline, 2);
    EXPECT_EQ(t->nlines, 2);
    // A null sub-text is passed over.
    GCO_Dim2_Subtext* middle = t->stxt[1];
    t->stxt[1] = nullptr;
    // A wrong number behind the gap shows that the walk goes on past the null entry and sets it
    // back to 2.
    t->stxt[2]->nline = 3;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(t->stxt[2]->nline, 2);
    // Only this local pointer still holds the sub-text, so it goes back into the record.
    t->stxt[1] = middle;
}

TEST_F(Dim2_Appended_Texts_Test, LinesThatRunBackAreWarnedOf)
{
    value(0.0);
    // A second line at a greater y gives no warning.
    appended(TEXT_KIND_AFTER, {{10, 0}, {10, 4}});
    EXPECT_EQ(capture_.written([&] { run(); }), "");
    // Each step to a smaller y gives one warning: 0 to -4 and -4 to -8 make two. The text added
    // before is still in the record and adds none.
    appended(TEXT_KIND_AFTER, {{10, 0}, {10, -4}, {10, -8}});
    EXPECT_EQ(capture_.written([&] { run(); }),
              "<DIM_INFO> - Warning - multi-line appended text - check in UG\n"
              "<DIM_INFO> - Warning - multi-line appended text - check in UG\n");
}

} // namespace
