// The details of a dimension's text layout that the lines, frames and
// components are built from: the boxes of the text parts, the edge lines of a
// part, frame selectors, the stacked bars and the line parameters of second
// parts and chained dimensions.
#include "catia4/read/dimension2/text_part_walk.h"

#include <gtest/gtest.h>

#include <vector>

#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/dim_text_query.h"
#include "catia4/read/dimension2/frames.h"
#include "catia4/read/dimension2/geometric_components.h"
#include "catia4/read/dimension2/line_components.h"
#include "catia4/read/dimension2/line_params.h"
#include "gco/store/drafting_records.h"
#include "tests/support/catia4/dimension2_test_support.h"

namespace {

// Checks the text layout from its smallest pieces upwards: boxes grown from hand-made elements and
// the frame choices first, then edge lines, bars and line parameters read from a cached or loaded
// annotation. The helpers make those annotations: valued gives a distance with one value, and
// numbered_description numbers the fields so that a result names the place it was read from. The
// queries go by position, so the annotation must be cached or loaded before each of them.
Text_Element_V4 element(int kind, double l, double h, P2 c = {}, int part = 0)
{
    Text_Element_V4 e;
    e.kind = kind, e.part = part, e.length = l, e.height = h, e.centre = c;
    return e;
}

void expect_p(P2 p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

} // namespace

TEST(TextPartBoxes, EachKindGrowsTheBoxItsOwnWay)
{
    struct Case {
        const char* name;
        std::vector<Text_Element_V4> e;
        P2 ur, ll;
        double length;
    };
    // The sign's own length of 1 and 2 x 0.857. The constant is taken as a float and then widened:
    // the double 0.857 differs from it by more than the 1e-9 allowed below.
    const double sign = 1 + 2 * static_cast<double>(0.857f);
    // The value of 10 x 2 alone spans (-5, -1) to (5, 1). A prefix of 2 moves the left edge to -7,
    // while an extra text of 2 also takes the gap of 1 and moves it to -8. Of the two tolerances
    // the longer, 3, counts and moves the right edge to 8. A text above widens the box only when
    // it is the longer one: 20 gives -10 to 10.
    const Case cases[] = {
        {"taller suffix", {element(1, 10, 2), element(8, 4, 3, {7, 0})}, {9, 1.5}, {-5, -1.5}, 14},
        {"prefix before", {element(1, 10, 2), element(7, 2, 2)}, {5, 1}, {-7, -1}, 12},
        {"extra text and its gap", {element(1, 10, 2), element(15, 2, 2)}, {5, 1}, {-8, -1}, 13},
        {"after with its gap", {element(1, 10, 2), element(16, 2, 2)}, {8, 1}, {-5, -1}, 13},
        {"wider text above", {element(1, 10, 2), element(9, 20, 1)}, {10, 4}, {-10, -1}, 20},
        {"text below", {element(1, 10, 2), element(10, 4, 1)}, {5, 1}, {-5, -4}, 10},
        {"tolerances",
         {element(1, 10, 2), element(2, 3, 1), element(3, 2, 1)},
         {8, 1.25},
         {-5, -1.25},
         13},
        {"fraction",
         {element(401, 2, 2, {0, 1}), element(501, 2, 2, {0, -1})},
         {1, 2},
         {-1, -2},
         2},
        {"chamfer sign",
         {element(1, 10, 2), element(117, 1, 2)},
         {5 + sign, 1},
         {-5, -1},
         10 + sign},
        {"a kind that does not start", {element(7, 10, 2)}, {0, 0}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Part_Box_V4 parts[2];
        // The null pointer takes all elements, 1.0 is the gap used by the extra texts, and the
        // flag says whether a chamfer value may start a part.
        grow_part_boxes(c.e, nullptr, 1.0, false, {1, 0}, parts);
        expect_p(parts[0].ur, c.ur.x, c.ur.y);
        expect_p(parts[0].ll, c.ll.x, c.ll.y);
        EXPECT_NEAR(parts[0].length, c.length, 1e-9);
        // No element here belongs to the second part, so its box must stay unstarted.
        EXPECT_FALSE(parts[1].started);
    }
    // The dual value grows its own part; a chamfer value starts a part only when asked.
    const std::vector<Text_Element_V4> two = {element(1, 10, 2), element(101, 6, 2, {0, -3}, 1)};
    // The same two boxes serve all three calls, so grow_part_boxes has to clear them on entry: the
    // second call starts part 1 and the third must find it unstarted again.
    Part_Box_V4 parts[2];
    grow_part_boxes(two, nullptr, 0.0, false, {1, 0}, parts);
    EXPECT_FALSE(parts[1].started);
    grow_part_boxes(two, nullptr, 0.0, true, {1, 0}, parts);
    ASSERT_TRUE(parts[1].started);
    // 6 x 2 about (0, -3) reaches from -3 to 3 across and from -4 to -2 in height.
    expect_p(parts[1].ur, 3, -2);
    expect_p(parts[1].ll, -3, -4);
    // Elements left out do not count.
    const std::vector<bool> take = {true, false};
    grow_part_boxes(two, &take, 0.0, true, {1, 0}, parts);
    EXPECT_FALSE(parts[1].started);
}

TEST(FrameSelectors, ChamferFramesPickTheirTextParts)
{
    struct Case {
        // t and p go in and are replaced; t2 and p2 are what they must become.
        int c, i, t, p, t2, p2;
    };
    // With c = 0 the part t is kept and only p may change: for t = 1 and p = 2, i = 1 gives 3 and
    // i = 2 gives 4. With c = 1 or 2 both may change, and the case with c = 3 comes back as it
    // went in.
    const Case cases[] = {
        {0, 1, 1, 2, 1, 3}, {0, 2, 1, 2, 1, 4}, {0, 1, 3, 1, 3, 1}, {1, 1, 2, 2, 6, 3},
        {1, 1, 3, 1, 5, 1}, {1, 1, 3, 2, 4, 3}, {1, 2, 3, 2, 3, 3}, {1, 2, 2, 2, 6, 4},
        {1, 2, 1, 1, 4, 1}, {1, 3, 3, 1, 4, 4}, {1, 3, 1, 2, 4, 3}, {1, 3, 1, 1, 3, 1},
        {1, 4, 3, 1, 3, 4}, {1, 4, 1, 2, 3, 3}, {1, 5, 1, 1, 4, 4}, {1, 6, 1, 1, 3, 4},
        {2, 1, 2, 2, 6, 3}, {2, 1, 1, 1, 5, 1}, {2, 2, 3, 1, 5, 4}, {2, 2, 2, 2, 5, 3},
        {2, 3, 1, 2, 5, 4}, {2, 3, 3, 2, 6, 4}, {2, 4, 2, 1, 5, 4}, {2, 5, 2, 2, 2, 2},
        {3, 1, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c << c.i << c.t << c.p);
        // Copies, because frame_selectors_v4 writes its answer over them and the table is const.
        int t = c.t, p = c.p;
        frame_selectors_v4(c.c, c.i, &t, &p);
        EXPECT_EQ(t, c.t2);
        EXPECT_EQ(p, c.p2);
    }
    struct Short {
        int kind, c, t, p, i;
        bool shortened;
    };
    // The first case, kind 2 with c = 1, t = 1, p = 3 and i = 3, is shortened; the same numbers
    // with c = 0 or with kind 1 are not.
    const Short shorts[] = {{2, 1, 1, 3, 3, true},  {2, 1, 1, 2, 4, true},  {12, 1, 2, 2, 6, true},
                            {3, 1, 1, 2, 3, false}, {3, 1, 3, 4, 2, true},  {13, 1, 3, 2, 4, true},
                            {2, 1, 3, 2, 3, false}, {2, 0, 1, 3, 3, false}, {1, 1, 1, 3, 3, false}};
    for (const Short& s : shorts) {
        SCOPED_TRACE(testing::Message() << s.kind << " " << s.t << s.p << s.i);
        EXPECT_EQ(frame_shortened_v4(s.kind, s.c, s.t, s.p, s.i), s.shortened);
    }
}

namespace {

// A distance from (-50, 0) to (50, 0) with one value.
Ann valued(int standard, Catia4AnnValue v)
{
    Ann a = plain(1);
    a.general = general(1, 0, standard);
    // The first double only fills the eight bytes before the points, which begin at byte 8 with
    // (-50, 0) and (50, 0).
    Bytes g = model_doubles({0, -50, 0, 50, 0, 0, 0, 0, 0, 0}, WS);
    g.resize(200, 0);
    // Bytes 2 and 5 lie within that first double, so they are set after the doubles have been laid
    // down.
    put_u8(g, 2, 1);
    put_u8(g, 5, 1);
    a.geometry = g;
    a.values = catia4_ann_values({v}, {}, WS);
    return a;
}

Catia4AnnValue decimal()
{
    Catia4AnnValue v;
    v.value = 25.4;
    v.precision = 0.1;
    return v;
}

} // namespace

TEST_F(Dimension2Test, EdgeLinesOfTheValueBox)
{
    cache(valued(2, decimal())); // the value's box: 12.3 x 3.5 about the origin
    struct Case {
        int placement;
        double start[2], end[2];
    };
    // Half the box is 6.15 x 1.75. The line starts at -6.15 - 1 = -7.15 and ends at 6.15 + 2 =
    // 8.15. Placement 1 lies the offset below the box, at -1.75 - 0.5 = -2.25, and 2 as far above;
    // 3 runs through the middle without the offset, and 4 gives a zero line.
    const Case cases[] = {{1, {-7.15, -2.25}, {8.15, -2.25}},
                          {2, {-7.15, 2.25}, {8.15, 2.25}},
                          {3, {-7.15, 0}, {8.15, 0}},
                          {4, {0, 0}, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        Edge_Line_V4 e;
        e.placement = c.placement, e.scope = 2;
        e.start_extension = 1, e.end_extension = 2, e.offset = 0.5;
        double g[6];
        ASSERT_EQ(text_part_edge_line_v4(0, e, g), 0);
        EXPECT_NEAR(g[0], c.start[0], 1e-6);
        EXPECT_NEAR(g[1], c.start[1], 1e-6);
        EXPECT_NEAR(g[2], c.end[0], 1e-6);
        EXPECT_NEAR(g[3], c.end[1], 1e-6);
    }
}

TEST_F(Dimension2Test, StackedBarsSitAboveTheDenominator)
{
    Catia4AnnValue v;
    // In eighths 2.375 is 2 and 3/8, so the value has a numerator and a denominator with a bar
    // between them.
    v.value = 2.375;
    v.precision = 8; // eighths
    v.mode = 2;      // a fraction
    cache(valued(1, v));
    // The denominator among the texts.
    int count = 0;
    ASSERT_EQ(annotation_text_count_v4(0, &count), 0);
    Ann_Text_V4 denominator;
    // Texts are counted from 1 up to and including count. The denominator is looked up by its
    // kind, 501, so its place among the texts does not matter.
    for (int n = 1; n <= count; ++n) {
        Ann_Text_V4 t;
        int group = 0;
        ASSERT_EQ(get_dim_text_v4(0, n, &t, &group), 0);
        if (t.kind == 501) denominator = t;
    }
    // Stops here if no denominator was found; the sums below would otherwise use an unfilled text.
    ASSERT_EQ(denominator.kind, 501);
    Geometric_Component_V4 bar;
    ASSERT_EQ(text_geometric_component_v4(0, 1, &bar), 0);
    const double x = denominator.position[0], y = denominator.position[1];
    // The bar is as long as the denominator and centred on it. It lies 0.75 of the height above
    // the denominator's middle, a quarter of a height over its top edge.
    const double half = denominator.sizes[0] / 2, lift = 0.75 * denominator.sizes[1];
    EXPECT_NEAR(bar.geometry[0], x - half, 1e-9);
    EXPECT_NEAR(bar.geometry[1], y + lift, 1e-9);
    EXPECT_NEAR(bar.geometry[2], x + half, 1e-9);
    EXPECT_NEAR(bar.geometry[3], y + lift, 1e-9);
}

namespace {

// Singles 100 + k, halfwords 200 + k, the bytes and reals given.
Bytes numbered_description(std::vector<double> reals, std::vector<int> bytes, int h1 = 0)
{
    Catia4AnnDescription d;
    // A nonzero h1 gives the description head further words, which moves the places of later
    // fields.
    d.h1 = h1;
    d.reals = std::move(reals);
    // A thickness of 127 in the tables below is therefore single 27, and a colour of 205 is
    // halfword 5.
    for (int k = 0; k < 60; ++k) d.singles.push_back(100.0f + static_cast<float>(k));
    for (int k = 0; k < 20; ++k) d.halves.push_back(200 + k);
    d.bytes = std::move(bytes);
    // Fills up with zeros to 80 bytes, so a test names only the bytes it needs.
    d.bytes.resize(80, 0);
    return catia4_ann_description(d, WS);
}

} // namespace

TEST_F(Dimension2Test, SecondPartAndChainedLineParameters)
{
    struct Case {
        const char* name;
        int type, link_mode, h1;
        std::vector<int> bytes; // (index, value) pairs
        Line_Parts_V4 parts;
        double l1, l2, a2;
        int end_mode, colour;
        double thickness;
    };
    const Case cases[] = {
        // Second part of a distance: w 9, p 16 stored, t 16 = 3 gives end mode 1
        // with A2 = real 3 negated as real 1 is below 0.
        {"second part", 1, 0, 0, {25, 1, 16, 3}, {2, 0, 1}, 109, 116, -0.3, 1, 205, 127},
        {"second part by its side", 1, 0, 0, {25, 1}, {2, 0, 1}, 109, 116, 0.3, 2, 205, 127},
        {"placeholder length", 1, 0, 0, {25, 2}, {2, 0, 0}, 109, 1, 0.3, 2, 205, 127},
        // A radius whose description head has two further words: t 15, v 24, p 21.
        {"radius, wide head", 4, 0, 2, {24, 1, 15, 3}, {2, 0, 1}, 112, 121, -0.3, 1, 206, 132},
        // A chained distance: L1 from single 30, negated; the style moves by G.
        {"chained", 1, 2, 0, {45, 1, 48, 1}, {0, 0, 1}, -130, 0, 0, 0, 207, 132},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ann a = plain(c.type);
        a.general = general(c.type, 0, 1, c.link_mode);
        std::vector<int> bytes(80, 0);
        // Spreads the pairs over the 80 zero bytes: {25, 1, 16, 3} sets byte 25 to 1 and byte 16
        // to 3.
        for (size_t k = 0; k + 1 < c.bytes.size(); k += 2) bytes[c.bytes[k]] = c.bytes[k + 1];
        // Real 3 holds the angle 0.3 and real 1 the sign: as real 1 is -1, the case with end mode
        // 1 expects -0.3, while end mode 2 keeps 0.3.
        a.description = numbered_description({0, -1, 0, 0.3}, bytes, c.h1);
        // A linked annotation is asked its place in the model.
        const int position = load_annotation(a);
        Line_Params_V4 p;
        ASSERT_EQ(dr_cat_dim_line_params_v4(position, c.parts, &p), 0);
        EXPECT_EQ(p.lengths[0], c.l1);
        EXPECT_EQ(p.lengths[1], c.l2);
        EXPECT_DOUBLE_EQ(p.angles[1], c.a2);
        EXPECT_EQ(p.end_mode, c.end_mode);
        EXPECT_EQ(p.colour, c.colour);
        EXPECT_EQ(p.thickness, c.thickness);
        // The far end is single 5 in every case, whatever moves the other fields.
        EXPECT_EQ(p.far_end, 105.0);
        // Each case loads a model of its own, so the reader's state is dropped before the next
        // one. The position belongs to the model just loaded and is of no use after this.
        reset_catia4_reader_v4();
    }
}

TEST_F(Dimension2Test, AnIsoValueLongerThanItsLineMovesAlong)
{
    struct Case {
        double half; // of the line, from (-half, 0) to (half, 0)
        double x;
    };
    // The value is 12.3 long; on a line of 4 it moves by (12.3 - 4) / 2.
    for (const Case& c : {Case{50, 0}, Case{2, 4.15}}) {
        SCOPED_TRACE(c.half);
        Ann a = valued(1, decimal());
        // Replaces the geometry that valued made, including the bytes 2 and 5, which therefore
        // have to be set again.
        Bytes g = model_doubles({0, -c.half, 0, c.half, 0, 0, 0, 0, 0, 0}, WS);
        g.resize(200, 0);
        put_u8(g, 2, 1);
        put_u8(g, 5, 1);
        a.geometry = g;
        cache(a);
        Ann_Text_V4 t;
        int group = 0;
        ASSERT_EQ(get_dim_text_v4(0, 1, &t, &group), 0);
        // The line of 100 is longer than the value and leaves it centred at 0.
        EXPECT_NEAR(t.position[0], c.x, 1e-6);
        EXPECT_NEAR(t.position[1], 1.75, 1e-6); // above the line, half a height
    }
}

TEST_F(Dimension2Test, GeometricComponentsByTheirSource)
{
    // A fraction draws its bar as component 1; past all sources a component is
    // a zero line.
    Catia4AnnValue v;
    v.value = 2.375;
    v.precision = 8;
    v.mode = 2;
    cache(valued(1, v));
    Geometric_Component_V4 c;
    // Starts as a failure, so only a 0 written by the call passes.
    int status = -1;
    read_geometric_component_v4(0, 1, 1, &c, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(c.kind, 4);
    EXPECT_GT(c.geometry[2] - c.geometry[0], 0.0);
    // A decimal value has no bar, so component 3 lies past all sources. That is no error: the
    // status is still 0.
    cache(valued(1, decimal()));
    read_geometric_component_v4(0, 1, 3, &c, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(c.plot, 1);
    for (double g : c.geometry) EXPECT_EQ(g, 0.0);
    // Stored as graphics of type 1 in the annotation's colour.
    cache(valued(1, v));
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR);
    dr_cat_dim_graphics_v4(0, 1, 1, d, 0x123456);
    // Fatal, because graphics[0] is read next.
    ASSERT_EQ(d->ngraphics, 1);
    EXPECT_EQ(d->graphics[0]->type, 1);
    // The colour is the one passed to the call, not one from the description.
    EXPECT_EQ(d->graphics[0]->colour, 0x123456);
    free_dimension2(&d);
}

TEST_F(Dimension2Test, LineStyleFieldsByTypeAndStandard)
{
    struct Case {
        int type, standard, h1;
        double thickness; // single p
        int colour;       // halfword c
    };
    // Every count 0: the far end is single 5 for every type.
    const Case cases[] = {
        {2, 1, 0, 127, 205}, {2, 2, 0, 126, 205}, {3, 1, 0, 126, 205}, {3, 2, 0, 125, 205},
        {4, 1, 0, 129, 205}, {4, 2, 0, 128, 205}, {4, 1, 2, 132, 206}, {5, 1, 0, 130, 205},
        {5, 2, 0, 129, 205}, {5, 1, 2, 133, 206}, {6, 1, 0, 129, 205}, {6, 2, 0, 128, 205},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.standard << " " << c.h1);
        Ann a = plain(c.type);
        a.general = general(c.type, 0, c.standard);
        // The results name the places read. Under standard 2 the thickness lies one single earlier
        // than under standard 1, as 126 after 127 for type 2. An h1 of 2 moves it three on for
        // types 4 and 5, 129 to 132 and 130 to 133, and the colour one halfword on.
        a.description = numbered_description({0, 0}, {}, c.h1);
        cache(a);
        Line_Params_V4 p;
        // No second part, leader or chain is asked for, so the places are the plain ones of the
        // type.
        ASSERT_EQ(dr_cat_dim_line_params_v4(0, Line_Parts_V4{0, 0, 0}, &p), 0);
        EXPECT_EQ(p.thickness, c.thickness);
        EXPECT_EQ(p.colour, c.colour);
        EXPECT_EQ(p.far_end, 105.0);
    }
}

TEST_F(Dimension2Test, LeaderPartFieldsByTypeAndStandard)
{
    struct Case {
        int type, standard;
        int t; // the byte of the first code; the second lies two on
        double thickness;
    };
    // Two leader parts, nothing measured; the style moves by J = 1.
    const Case cases[] = {{1, 1, 29, 128}, {1, 2, 22, 127}, {3, 1, 29, 127},
                          {4, 1, 27, 130}, {4, 2, 24, 129}, {5, 1, 31, 131}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.standard);
        Ann a = plain(c.type);
        a.general = general(c.type, 0, c.standard);
        std::vector<int> bytes(80, 0);
        bytes[c.t] = 2, bytes[c.t + 2] = 3; // end mode 1 at a right angle
        // Real 6 is the 0.25 expected as the first angle; the second angle is the right angle that
        // goes with code 3.
        a.description = numbered_description({0, 1, 0, 0, 0, 0, 0.25, 0.75}, bytes);
        cache(a);
        Line_Params_V4 p;
        ASSERT_EQ(dr_cat_dim_line_params_v4(0, Line_Parts_V4{0, 2, 0}, &p), 0);
        EXPECT_EQ(p.end_mode, 1);
        EXPECT_DOUBLE_EQ(p.angles[0], 0.25);
        // Half of pi to ten digits, as the reader has it; a fuller value would not compare equal.
        EXPECT_DOUBLE_EQ(p.angles[1], 1.570796327);
        EXPECT_EQ(p.lengths[1], 1.0);
        EXPECT_EQ(p.lengths[2], 1.0);
        // One single further than the same type and standard have without leader parts: type 4
        // under standard 1 goes from 129 to 130.
        EXPECT_EQ(p.thickness, c.thickness);
    }
}

TEST_F(Dimension2Test, TextOrientationFieldsByTypeAndStandard)
{
    struct Case {
        int type, sub_type, standard, h1;
        int mode_at;
        double angle;
    };
    // Every count 0: the reference byte lies four after the mode byte.
    const Case cases[] = {
        {1, 0, 1, 0, 14, 0.5},  {2, 0, 2, 0, 8, 0.5},  {3, 0, 1, 0, 14, 0.5}, {4, 0, 1, 0, 12, 0.5},
        {4, 0, 2, 0, 10, 0.5},  {4, 0, 1, 2, 13, 0.5}, {5, 0, 1, 0, 16, 0.5}, {5, 0, 2, 0, 10, 0.5},
        {5, 6, 1, 0, 17, 0.75}, {6, 0, 1, 0, 20, 0.5}, {6, 0, 2, 0, 14, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.type << " " << c.sub_type << " " << c.standard << " " << c.h1);
        Ann a = plain(c.type, c.sub_type);
        a.general = general(c.type, c.sub_type, c.standard);
        std::vector<int> bytes(80, 0);
        // Two different codes, so that mixing up the mode byte and the reference byte would show.
        bytes[c.mode_at] = 2, bytes[c.mode_at + 4] = 3;
        // Real 5 is 0.5 and real 6 is 0.75, so the angle tells which was read. A diameter with
        // sub-type 6 takes real 6, and its mode byte is 17 where sub-type 0 has 16.
        a.description = numbered_description({0, 0, 0, 0, 0, 0.5, 0.75}, bytes, c.h1);
        cache(a);
        int mode = 0, reference = 0;
        double angle = 0;
        ASSERT_EQ(dr_cat_dim_text_orientation_v4(0, &mode, &reference, &angle), 0);
        EXPECT_EQ(mode, 2);
        EXPECT_EQ(reference, 3);
        EXPECT_EQ(angle, c.angle);
    }
    // A type without a place table; a simple text is no dimension to begin with.
    Ann note = plain(15);
    cache(note);
    int mode = 0, reference = 0;
    double angle = 0;
    EXPECT_EQ(dr_cat_dim_text_orientation_v4(0, &mode, &reference, &angle), -4);
    cache(plain(9));
    EXPECT_EQ(dr_cat_dim_text_orientation_v4(0, &mode, &reference, &angle), -15);
}
