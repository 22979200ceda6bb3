// The texts of type-91 dimensions: numbers formatted as dimension text, the
// list of values, tolerances and free texts with their kinds, the joining of
// a multiplier or prefix to the value, and where the text table puts them.
#include <cmath>
#include <cstring>

#include "catia4/read/dimensions/dimension_texts.h"
#include "catia4/read/model/reader_state.h"
#include "tests/support/catia4/catia4_dimension_test_support.h"

namespace {

constexpr int DISTANCE = 1, ANGLE = 4, RADIUS = 5;
const std::string DEG = "\xEF";

std::string formatted(int cls, double value, int precision, int slot = 1)
{
    std::string text;
    int length = -1;
    EXPECT_EQ(format_dim_value(cls, value, precision, slot, 1, &length, &text), 0);
    EXPECT_EQ(length, static_cast<int>(text.size()));
    return text;
}

// The texts of a list, each with its kind.
std::vector<std::pair<int, std::string>> texts_of(const Dim_Text_List& l)
{
    std::vector<std::pair<int, std::string>> out;
    size_t at = 0;
    for (int k = 0; k < l.nbtxt; ++k) {
        const size_t n = static_cast<size_t>(l.lengths[k]);
        out.push_back({l.kinds[k], std::string(l.chars.begin() + at, l.chars.begin() + at + n)});
        at += n;
    }
    return out;
}

Dim_Text_List listed(const Catia4DimBlock& d, int cls, int subkind, int W = 0,
                     Catia4Flavour f = CATIA4_WORKSTATION)
{
    Dim_Block b;
    b.bytes = catia4_dimension_block(d, f);
    Dim_Text_List l;
    EXPECT_EQ(list_dim_texts(cls, subkind, W, 1, b, &l), 0);
    return l;
}

using Texts = std::vector<std::pair<int, std::string>>;

} // namespace

TEST(Catia4DimensionTextFormat, NumbersAsDimensionText)
{
    read_run_state_v4.decimal_separator = 1;
    units_factor = 1.0;
    struct Case {
        int cls;
        double value;
        int precision;
        std::string text;
    };
    const Case cases[] = {
        {DISTANCE, 25.4, 2, "25.4"},                  // a trailing zero dropped
        {DISTANCE, 25, 2, "25"},                      // no decimals left
        {DISTANCE, 2.25, 1, "2.2"},                   // an exact half goes down
        {DISTANCE, 2.26, 1, "2.3"},                   //
        {DISTANCE, -3.5, 1, "3.5"},                   // the magnitude
        {DISTANCE, 0.05, 2, "0.05"},                  //
        {ANGLE, 12.5, 1, "12.5" + DEG},               // decimal degrees
        {ANGLE, 30.5, -2, "30" + DEG + "30'"},        // degrees and minutes
        {ANGLE, 30.5, -3, "30" + DEG + "30'0\""},     // and seconds
        {ANGLE, 10.25, -2, "10" + DEG + "15'"},       //
        {ANGLE, 5.1, -2, "5" + DEG + "06'"},          // two digits of minutes
        {ANGLE, 29.9999, -2, "30" + DEG + "0'"},      // 60 minutes carry
        {ANGLE, 30.0, -2, "30" + DEG + "0'"},         // as 30 does
        {ANGLE, 10.999999, -3, "11" + DEG + "0'0\""}, // 60 seconds carry twice
        {DISTANCE, std::nan(""), 2, "0"},             // no number: 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatted(c.cls, c.value, c.precision), c.text) << c.value;
    // Decimals that would carry a number past the doubles: it is shown whole.
    const std::string huge = formatted(DISTANCE, 1e300, 15);
    EXPECT_EQ(huge.size(), 301u);
    EXPECT_EQ(huge.find('.'), std::string::npos);
    read_run_state_v4.decimal_separator = 2;
    EXPECT_EQ(formatted(DISTANCE, 12.5, 1), "12,5");
    read_run_state_v4.decimal_separator = 0;
    // The second value of a dual pair in the other unit.
    EXPECT_EQ(formatted(DISTANCE, 25.4, 1, 2), "1");
    units_factor = 25.4;
    EXPECT_EQ(formatted(DISTANCE, 1, 1, 2), "25.4");
    EXPECT_EQ(formatted(DISTANCE, 1, 1, 1), "1");
    units_factor = 1.0;
    int length = 0;
    EXPECT_EQ(format_dim_value(DISTANCE, 123.25, 2, 1, 0, &length, nullptr), 0);
    EXPECT_EQ(length, 6);
}

TEST(Catia4DimensionTextList, ValuesTolerancesAndPrefixes)
{
    read_run_state_v4.decimal_separator = 1;
    units_factor = 1.0;
    Catia4DimBlock dia;
    dia.stype = 81;
    dia.format = 1;
    dia.values = {20};
    dia.tolerance = 1;
    dia.upper = {0.1};
    dia.lower = {-0.1};
    EXPECT_EQ(texts_of(listed(dia, RADIUS, 1)),
              (Texts{{1, "  20"}, {51, "\xF5"}, {4, "\xF0"}, {4, " 0.1"}}));
    Catia4DimBlock rad = dia;
    rad.stype = 85;
    rad.upper = {0.2};
    EXPECT_EQ(texts_of(listed(rad, RADIUS, 5)),
              (Texts{{1, " 20"}, {51, "R"}, {2, "+0.2"}, {3, "-0.1"}}));
    // One value between its limits; its one free text is dropped.
    Catia4DimBlock limits;
    limits.stype = 16;
    limits.format = 1;
    limits.values = {10};
    limits.tolerance = 2;
    limits.upper = {0.1};
    limits.lower = {-0.2};
    limits.free_texts = {"X"};
    limits.text_cells = {{1, 5}, {1, 0}};
    EXPECT_EQ(texts_of(listed(limits, DISTANCE, 0)), (Texts{{1, "10"}, {2, " 10.1"}, {3, " 9.8"}}));
    // A value set below its line, and its tolerances with it.
    Catia4DimBlock below;
    below.stype = 16;
    below.format = 1;
    below.values = {10};
    below.tolerance = 1;
    below.upper = {0.3};
    below.lower = {-0.3};
    below.text_cells = {{-1, 5}};
    EXPECT_EQ(texts_of(listed(below, DISTANCE, 0)),
              (Texts{{11, "10"}, {14, "\xF0"}, {14, " 0.3"}}));
    below.upper = {0.5};
    EXPECT_EQ(texts_of(listed(below, DISTANCE, 0)),
              (Texts{{11, "10"}, {12, "+0.5"}, {13, "-0.3"}}));
}

TEST(Catia4DimensionTextList, FreeTextsByTheirPlacement)
{
    Catia4DimBlock d;
    d.stype = 16;
    d.values = {10, 20};
    d.free_texts = {"B", "A", "M", "U", "O", "Z"};
    d.text_cells = {{1, 5}, {1, 20}, {1, 1}, {1, 30}, {1, 10}, {-1, 0}, {3, 0}, {7, 0}};
    for (Catia4Flavour f : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        mainframe_model = f == CATIA4_MAINFRAME ? 1 : 0;
        const Texts t = texts_of(listed(d, DISTANCE, 0, 0, f));
        EXPECT_EQ(t, (Texts{{1, "10"},
                            {1, "20"},
                            {5, "B"},
                            {6, "A"},
                            {-9, "M"},
                            {71, "U"},
                            {72, "O"},
                            {-9, "Z"}}));
    }
    mainframe_model = 0;
    const Dim_Text_List l = listed(d, DISTANCE, 0);
    EXPECT_FLOAT_EQ(l.positions[1], 20.0f);
    EXPECT_FLOAT_EQ(l.positions[3], 30.0f); // a free text's own cell
    Catia4DimBlock r;
    r.stype = 84;
    r.values = {3};
    r.free_texts = {"P", "Q", "S"};
    r.places[0] = 2;
    r.places[1] = 1;
    EXPECT_EQ(texts_of(listed(r, RADIUS, 4)),
              (Texts{{1, " 3"}, {51, "R"}, {6, "P"}, {5, "Q"}, {5, "S"}}));
    // A radius's only free text placed nowhere goes after the value when the
    // second byte says before.
    r.free_texts = {"P"};
    r.places[0] = 0;
    EXPECT_EQ(texts_of(listed(r, RADIUS, 4)), (Texts{{1, " 3"}, {51, "R"}, {6, "P"}}));
    Catia4DimBlock a;
    a.stype = 64;
    a.format = 0;
    a.values = {3.1415927 / 2};
    a.free_texts = {"P"};
    a.places[0] = 7;
    EXPECT_EQ(texts_of(listed(a, ANGLE, 64)), (Texts{{1, "90" + DEG}, {-9, "P"}}));
}

TEST(Catia4DimensionTextList, MultipliersAndPrefixesJoinTheValue)
{
    Catia4DimBlock d;
    d.stype = 16;
    d.values = {25};
    d.free_texts = {"2X"};
    d.text_cells = {{1, 12}, {1, 3}};
    Dim_Text_List l = listed(d, DISTANCE, 0);
    merge_dim_value_texts(DISTANCE, &l);
    EXPECT_EQ(texts_of(l), (Texts{{1, "2X25"}, {-9, ""}}));
    EXPECT_FLOAT_EQ(l.positions[0], 3.0f); // where the multiplier stood
    d.free_texts = {"X2"};                 // not a number: nothing joins
    l = listed(d, DISTANCE, 0);
    merge_dim_value_texts(DISTANCE, &l);
    EXPECT_EQ(texts_of(l), (Texts{{1, "25"}, {5, "X2"}}));
    Catia4DimBlock r;
    r.stype = 85;
    r.values = {25};
    r.free_texts = {"4"};
    r.places[0] = 1;
    l = listed(r, RADIUS, 5);
    merge_dim_value_texts(RADIUS, &l);
    EXPECT_EQ(texts_of(l), (Texts{{1, "4R 25"}, {-9, ""}, {-9, ""}}));
}

namespace {

// Word k of the text table as its x, y, height, width and angle.
struct Text_Entry {
    int code, words;
    double x, y, h, w, angle;
    std::string chars;
};
std::vector<Text_Entry> entries(const std::vector<double>& t)
{
    std::vector<Text_Entry> out;
    const int n = table_first(t[0]);
    size_t k = 1;
    for (int i = 0; i < n; ++i) {
        Text_Entry e{table_first(t[k]), table_second(t[k]), t[k + 1], t[k + 2],
                     t[k + 3],          t[k + 4],           t[k + 5], ""};
        const int chars = table_first(t[k + 9]);
        e.chars.assign(reinterpret_cast<const char*>(&t[k + 10]), static_cast<size_t>(chars));
        char font[9] = {};
        std::memcpy(font, &t[k + 8], 8);
        EXPECT_STREQ(font, "DSUS    ");
        EXPECT_EQ(t[k + 7], 1.25);
        out.push_back(e);
        k += static_cast<size_t>(e.words);
    }
    return out;
}

} // namespace

TEST_F(Catia4DimensionTest, DistanceTextsAlongTheLine)
{
    Catia4DimDefaults defaults; // height 2.5, width 2 for size 0
    Catia4Builder b = dim_model(CATIA4_WORKSTATION, defaults);
    Catia4DimBlock d;
    d.stype = 16;
    d.format = 1;
    d.values = {25};
    d.text_cells = {{1, 12.5}};
    d.tolerance = 1;
    d.upper = {0.1};
    d.lower = {-0.2};
    const int iso = add_dim(b, d);
    d.ansi = true;
    const int ansi = add_dim(b, d);
    Catia4DimBlock far = d;
    far.ansi = false;
    far.tolerance = 0;
    far.values = {10};
    far.text_cells = {{1, 12}}; // past the line's end
    const int beyond = add_dim(b, far);
    load_on_plane(b);
    Dim_Graphic_Counts c;
    int ier = -1;
    Dim_Table_Store t = tables_of(iso, &c, &ier);
    ASSERT_EQ(ier, 0);
    std::vector<Text_Entry> e = entries(t.txt);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].chars, "25");
    EXPECT_EQ(e[0].code, 1);
    EXPECT_EQ(e[0].words, 11);
    EXPECT_NEAR(e[0].x, 12.5, 1e-5);
    EXPECT_NEAR(e[0].y, 1.0, 1e-5); // one unit to the left of the line
    EXPECT_NEAR(e[0].h, 2.5, 1e-6);
    // The upper tolerance after the value's 2 x 1.2 x 2 and a blank, raised;
    // smaller by 0.625.
    EXPECT_EQ(e[1].chars, "+0.1");
    EXPECT_NEAR(e[1].x, 12.5 + 4.8 + 1.25, 1e-5);
    EXPECT_NEAR(e[1].y, 1.0 + 0.625 * 2.5, 1e-5);
    EXPECT_NEAR(e[1].w, 1.25, 1e-6);
    EXPECT_NEAR(e[2].y, 1.0, 1e-5);
    t = tables_of(ansi, &c, &ier);
    e = entries(t.txt);
    EXPECT_NEAR(e[2].y, 1.0 - 0.25 * 0.625 * 2.5, 1e-5); // an ANSI lower tolerance drops
    t = tables_of(beyond, &c, &ier);
    ASSERT_EQ(ier, 0);
    // The line grows to carry its text: 12 + 2 x 1.2 x 2.
    EXPECT_NEAR(t.ldl[4], 16.8, 1e-5);
}

TEST_F(Catia4DimensionTest, AngleAndRadiusTexts)
{
    Catia4Builder b = dim_model();
    Catia4DimBlock a;
    a.stype = 64;
    a.format = 0;
    a.radius = 10;
    a.values = {3.1415927 / 2};
    const int angle = add_dim(b, a);
    Catia4DimBlock r;
    r.stype = 84;
    r.values = {10};
    const int radius = add_dim(b, r);
    load_on_plane(b);
    Dim_Graphic_Counts c;
    int ier = -1;
    Dim_Table_Store t = tables_of(angle, &c, &ier);
    ASSERT_EQ(ier, 0);
    std::vector<Text_Entry> e = entries(t.txt);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].chars, "90" + DEG);
    // Centred on the arc's middle, along its tangent, one unit outside.
    const double s = std::sqrt(0.5), half = 3 * 1.2 * 2 / 2;
    EXPECT_NEAR(e[0].x, 10 * s - half * s + s, 1e-4);
    EXPECT_NEAR(e[0].y, 10 * s + half * s + s, 1e-4);
    EXPECT_NEAR(e[0].angle, 315.0, 1e-4);
    t = tables_of(radius, &c, &ier);
    ASSERT_EQ(ier, 0);
    e = entries(t.txt);
    ASSERT_EQ(e.size(), 2u);
    // " 10" centred on the leader from the centre to the circle.
    EXPECT_EQ(e[0].chars, " 10");
    EXPECT_NEAR(e[0].x, (10 - 7.2) / 2, 1e-5);
    EXPECT_NEAR(e[0].y, 1.0, 1e-5);
    EXPECT_EQ(e[1].code, 5); // the prefix, at the value's place
    EXPECT_EQ(e[1].chars, "R");
    EXPECT_NEAR(e[1].x, e[0].x, 1e-9);
}

TEST_F(Catia4DimensionTest, TextsWithoutCharacters)
{
    // An angle of no values whose one free text is empty: its entry is written
    // with no characters, and nothing is copied from the empty list.
    Catia4Builder b = dim_model();
    Catia4DimBlock a;
    a.stype = 64;
    a.radius = 10;
    a.free_texts = {""};
    const int angle = add_dim(b, a);
    load_on_plane(b);
    Dim_Graphic_Counts c;
    int ier = -1;
    Dim_Table_Store t = tables_of(angle, &c, &ier);
    ASSERT_EQ(ier, 0);
    const std::vector<Text_Entry> e = entries(t.txt);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].chars, "");
}
