// Text runs: strings of neutral codes cut into runs of one character set,
// their graphisms and widths worked out by hand from the set tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catia4/write/drafting/text_runs.h"

namespace {

struct Want {
    std::vector<int> chars;
    std::string graphism;
    double width; // in units of w x ics
};

class TextRuns : public ::testing::Test {
protected:
    Catia_Charset_List sets;
    void SetUp() override { fetch_drafting_charsets_catia(&sets); }
};

TEST_F(TextRuns, EachRunLiesInTheFirstSetThatHoldsItsFirstCharacter)
{
    ASSERT_EQ(sets.names.size(), 17u);
    EXPECT_EQ(sets.names.front(), "DSUS");
    const double w = 2.0, ics = 1.5, unit = w * ics;
    struct Case {
        const char* name;
        std::vector<int32_t> codes;
        std::vector<Want> runs;
    } cases[] = {
        {"letters", {'A', 'B'}, {{{65, 66}, "CHR_DSUS", 2}}},
        {"142 sits at 126 of DSUS", {'A', 142}, {{{65, 126}, "CHR_DSUS", 2}}},
        // 157 is not in "DSUS": the run ends before it; "DSIS" holds it at 97
        // (not among its wide positions) and then 'B' too.
        {"x then 157", {'x', 157, 'B'}, {{{120}, "CHR_DSUS", 1}, {{97, 66}, "CHR_DSIS", 2}}},
        // 178 only from "DSFT" on (position 67); its 99 holds 152 and is wide.
        {"DSFT", {178, 152}, {{{67, 99}, "CHR_DSFT", 2.25}}},
        // A code no set holds, inside a run, becomes a blank of that run.
        {"blank", {'A', 300, 'B'}, {{{65, 32, 66}, "CHR_DSUS", 3}}},
        // A first code no set holds: the whole string in "DSUS" positions.
        {"fallback", {300, 'A', 157}, {{{'*', 65, '*'}, "CHR_DSFT", 3}}},
        {"empty", {}, {{{}, "CHR_DSUS", 0}}},
    };
    for (Case& c : cases) {
        const std::vector<Catia_Text_Run> runs =
            split_text_runs(c.codes.data(), static_cast<int>(c.codes.size()), "", sets, w, ics);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        for (size_t r = 0; r < runs.size(); ++r) {
            const Want& want = c.runs[r];
            EXPECT_EQ(std::vector<int>(runs[r].chars, runs[r].chars + runs[r].length), want.chars)
                << c.name << " " << r;
            EXPECT_EQ(std::string(runs[r].graphism), want.graphism) << c.name << " " << r;
            EXPECT_DOUBLE_EQ(runs[r].width, want.width * unit) << c.name << " " << r;
        }
    }
}

TEST_F(TextRuns, TheUnheldCodeStaysABlankInTheGivenString)
{
    std::vector<int32_t> codes{'A', 300, 'B'};
    split_text_runs(codes.data(), 3, "", sets, 1, 1);
    EXPECT_EQ(codes, (std::vector<int32_t>{'A', 32, 'B'}));
    // The fallback writes nothing back.
    std::vector<int32_t> first{300, 301};
    split_text_runs(first.data(), 2, "", sets, 1, 1);
    EXPECT_EQ(first, (std::vector<int32_t>{300, 301}));
}

TEST_F(TextRuns, KanjiStringsAreOneRunOfLowBytesAndTwoBlanks)
{
    std::vector<int32_t> codes{0x1241, 0x42, 0x3343};
    const std::vector<Catia_Text_Run> runs = split_text_runs(codes.data(), 3, "KANJ", sets, 2, 2);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(std::vector<int>(runs[0].chars, runs[0].chars + runs[0].length),
              (std::vector<int>{0x41, 0x42, 0x43, 32, 32}));
    EXPECT_STREQ(runs[0].graphism, "CHR_KANJ");
    EXPECT_EQ(runs[0].width, 0.0);
}

// Every run, the Kanji one and the fallback one included, holds 132
// characters at most; the width still counts the characters cut.
TEST_F(TextRuns, RunsAreCutAt132Characters)
{
    struct Case {
        const char* font;
        int32_t code;
        int n;
        double width;
    } cases[] = {{"", 'A', 140, 140}, {"KANJ", 'A', 131, 0}, {"", 300, 200, 200}};
    for (const Case& c : cases) {
        std::vector<int32_t> codes(static_cast<size_t>(c.n), c.code);
        const std::vector<Catia_Text_Run> runs =
            split_text_runs(codes.data(), c.n, c.font, sets, 1, 1);
        ASSERT_EQ(runs.size(), 1u) << c.n;
        EXPECT_EQ(runs[0].length, 132) << c.n;
        EXPECT_DOUBLE_EQ(runs[0].width, c.width) << c.n;
    }
}

TEST(GraphismNames, SetsOutsideTheDAndKFamiliesTakeTheNlsPrefix)
{
    const std::pair<const char*, const char*> cases[] = {{"DSUS", "CHR_DSUS"},
                                                         {"KANJ", "CHR_KANJ"},
                                                         {"I850", "NLS_I850"},
                                                         {"$$OLD", "NLS_$$OLD"},
                                                         {"ISO1", "NLS_ISO1"}};
    for (const auto& [set, want] : cases) {
        char name[CATIA_GRAPHISM_NAME_BYTES];
        graphism_name_catia(set, name);
        EXPECT_STREQ(name, want);
    }
}

} // namespace
