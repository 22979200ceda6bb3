// Dimension lines broken around the mask of an ANSI text, and the terminator
// symbols tied to the line pieces they sit on.
#include "catia4/read/dimension2/dimension_lines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/symbol_helpers.h"
#include "catia4/read/dimension2/line_components.h"
#include "catia4/read/dimension2/terminator_symbols.h"
#include "catia4/read/drafting/arrows_areas.h"
#include "gco/store/drafting_records.h"
#include "runtime/settings.h"
#include "tests/support/catia4/dimension2_test_support.h"

namespace {

constexpr double PI = 3.141592654;
constexpr int COLOUR = 0x123456;

// A distance from (x0, 0) to (x1, 0) with a value 25.4 (12.3 x 3.5 about the
// origin), geometry byte 2 `form` and the standard given.
Ann distance(int standard, double x0 = -50, double x1 = 50, int form = 1)
{
    Ann a = plain(1);
    a.general = general(1, 0, standard);
    Bytes g = model_doubles({0, x0, 0, x1, 0, 0, 0, 0, 0, 0}, WS);
    g.resize(200, 0);
    put_u8(g, 2, form);
    put_u8(g, 5, 1);
    a.geometry = g;
    Catia4AnnValue v;
    v.value = 25.4;
    v.precision = 0.1;
    a.values = catia4_ann_values({v}, {}, WS);
    return a;
}

struct Record {
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR);
    ~Record() { free_dimension2(&d); }
};

const Dim2_Line& line_of(const GCO_Dimension2* d, int k)
{
    return d->graphics[k]->dim_graphics.dim_line;
}

} // namespace

TEST(DimensionMask, StraightLinesBreakOnlyWhereTheyCrossTwoSides)
{
    // The box from (-2, -1) to (2, 1), corners upper-left, upper-right,
    // lower-right, lower-left.
    const double box[8] = {-2, 1, 2, 1, 2, -1, -2, -1};
    struct Case {
        double line[4];
        bool whole;
        int count;
        double first[4];
    };
    const Case cases[] = {
        {{-10, 0, 10, 0}, false, 2, {-10, 0, -2, 0}}, // start to the nearer crossing...
        {{10, 0, -10, 0}, false, 2, {10, 0, 2, 0}},   // ... whichever way the line runs
        {{-2, 0, 10, 0}, false, 1, {10, 0, 2, 0}},    // a crossing at the start drops that piece
        {{-10, 0, 2, 0}, false, 1, {-10, 0, -2, 0}},  // one at the end drops the other
        {{-4, -2, 4, 2}, true, 0, {}},                // through two corners: four crossings
        {{-10, 5, 10, 5}, true, 0, {}},               // misses the box

    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line[0] << "," << c.line[1] << " to " << c.line[2]);
        const Line_Pieces_V4 p = mask_straight_line_v4(c.line, box);
        EXPECT_EQ(p.whole, c.whole);
        ASSERT_EQ(p.count, c.count);
        if (c.count == 0) continue;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(p.piece[0][k], c.first[k], 1e-12);
    }
    const double line[4] = {-10, 0, 10, 0};
    const Line_Pieces_V4 p = mask_straight_line_v4(line, box);
    const double second[4] = {10, 0, 2, 0}; // from the end to the farther crossing
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(p.piece[1][k], second[k], 1e-12);
}

TEST(DimensionMask, ArcsLeaveAGapBetweenTheBoxCorners)
{
    // A half circle of radius 10 over the top, a box about its middle (0, 10).
    const double arc[6] = {10, 0, -10, 0, 0, 0};
    const double box[8] = {-2, 11, 2, 11, 2, 9, -2, 9};
    const Arc_Pieces_V4 p = mask_arc_v4(arc, box);
    ASSERT_FALSE(p.whole);
    // The gap runs from the smallest corner angle (2, 9) to the largest (-2, 9).
    const double from = std::atan2(9.0, 2.0), to = std::atan2(9.0, -2.0);
    const double first[6] = {10, 0, 10 * std::cos(from), 10 * std::sin(from), 0, 0};
    const double second[6] = {10 * std::cos(to), 10 * std::sin(to), -10, 0, 0, 0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(p.piece[0][k], first[k], 1e-9) << k;
        EXPECT_NEAR(p.piece[1][k], second[k], 1e-9) << k;
    }
    // A box away from the arc leaves it whole.
    const double far_box[8] = {-2, -9, 2, -9, 2, -11, -2, -11};
    EXPECT_TRUE(mask_arc_v4(arc, far_box).whole);
}

TEST(DimensionMask, ExpandingABoxInBothCornerOrders)
{
    const double u[2] = {1, 0};
    double across[8] = {-5, 2, 5, 2, 5, -2, -5, -2}; // UL, UR, LR, LL
    expand_text_box(2, u, CORNERS_ACROSS_FIRST, across);
    const double a[8] = {-7, 4, 7, 4, 7, -4, -7, -4};
    double down[8] = {-5, 2, -5, -2, 5, -2, 5, 2}; // UL, LL, LR, UR
    expand_text_box(2, u, CORNERS_DOWN_FIRST, down);
    const double d[8] = {-7, 4, -7, -4, 7, -4, 7, 4};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(across[k], a[k]);
        EXPECT_EQ(down[k], d[k]);
    }
}

TEST_F(Dimension2Test, AnsiLinesBreakAroundTheTextByTwoMillimetres)
{
    struct Case {
        int standard;
        double units;
        int graphics;
        double gap_end; // x of the piece's end at the mask
    };
    // The value is 12.3 wide: its mask reaches 6.15 + margin from the middle.
    const Case cases[] = {{2, 1.0, 2, 8.15}, {2, 1000.0, 2, 6.152}, {1, 1.0, 1, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units * 10 + c.standard);
        units_factor = c.units;
        cache(distance(c.standard));
        Record r;
        int masks = 0;
        ASSERT_EQ(annotation_mask_count_v4(0, &masks), 0);
        dr_cat_dim_lines_v4(0, 1, 1, 0, 0, masks, r.d, COLOUR, 1);
        ASSERT_EQ(r.d->ngraphics, c.graphics);
        EXPECT_EQ(r.d->graphics[0]->type, LINE_GRAPHICS_DIMENSION);
        EXPECT_EQ(r.d->graphics[0]->colour, COLOUR);
        EXPECT_NEAR(line_of(r.d, 0).start.x, -50, 1e-9);
        EXPECT_NEAR(std::fabs(line_of(r.d, 0).end.x), c.gap_end, 1e-6);
        if (c.graphics == 2) {
            EXPECT_NEAR(line_of(r.d, 1).start.x, 50, 1e-9);
            EXPECT_NEAR(line_of(r.d, 1).end.x, c.gap_end, 1e-6);
        }
        // The direction from the end back to the start of a left-to-right line.
        EXPECT_NEAR(r.d->dim_angle, 180.0, 1e-9);
    }
    units_factor = 1.0;
}

TEST_F(Dimension2Test, CurvedDimensionLinesAreNotDrawn)
{
    cache(distance(1, -50, 50, 3));
    Record r;
    dr_cat_dim_lines_v4(0, 1, 1, 0, 0, 0, r.d, COLOUR, 1);
    EXPECT_EQ(r.d->ngraphics, 0);
}

TEST(TerminatorSymbolAngles, StraightAndArcDirections)
{
    struct Line_Case {
        double p2[2];
        int reverse;
        double angle;
    };
    const double o[2] = {0, 0};
    const Line_Case lines[] = {{{0, -5}, 0, 270}, {{0, -5}, 1, 90},  {{-3, 0}, 0, 180},
                               {{0, 0}, 0, 90},   {{1, -1}, 0, 315}, {{2, 2}, 0, 45}};
    for (const Line_Case& c : lines) {
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(dr_cat_dim_line_symbol_angle_v4(o, c.p2, c.reverse), c.angle, 1e-7);
    }
    struct Arc_Case {
        double p1[2], p2[2], sweep, angle;
    };
    const Arc_Case arcs[] = {
        {{10, 0}, {0, 10}, PI / 2, 90},      // the tangent at P1 turns towards P2
        {{10, 0}, {0, 10}, 3 * PI / 2, 270}, // the long way round: the other way
        {{0, 10}, {10, 0}, PI / 2, 0},
    };
    for (const Arc_Case& c : arcs) {
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(dr_cat_dim_arc_symbol_angle_v4(c.p1, c.p2, o, c.sweep), c.angle, 1e-6);
    }
    // A point on the centre still gives an angle.
    EXPECT_TRUE(std::isfinite(dr_cat_dim_arc_symbol_angle_v4(o, o, o, 1.0)));
}

namespace {

// A distance from (0, 0) to (10, 0) whose symbol table holds the given entry
// kinds, its first symbol code `code`, length 3.5, vertex angle 30 degrees,
// scale 2 and width 0.35.
Ann with_symbols(std::initializer_list<int> kinds, int code = 3)
{
    Ann a = plain(1);
    Bytes g = model_doubles({0, 0, 0, 10, 0, 0, 0}, WS);
    g.resize(220, 0);
    put_u8(g, 2, 1);
    put_u8(g, 5, 1);
    put_be16(g, 2 * 68, static_cast<int>(kinds.size())); // two extension lines: table at 68
    size_t at = 2 * 72;
    for (int k : kinds) {
        put_be16(g, at, k);
        put_be16(g, at + 2, 0); // size code 0: four halfwords
        at += 8;
    }
    a.geometry = g;
    Catia4AnnDescription d;
    d.reals = {0, 0};
    d.singles.assign(40, 0.0f);
    d.singles[13] = 2.0f;                       // scale
    d.singles[24] = 3.5f;                       // length
    d.singles[25] = static_cast<float>(PI / 6); // vertex angle
    d.singles[26] = 0.35f;                      // width
    d.halves.assign(12, 0);
    d.halves[3] = code;
    d.bytes.assign(64, 0);
    a.description = catia4_ann_description(d, WS);
    return a;
}

} // namespace

TEST_F(Dimension2Test, SymbolsAtALinesEndsAreAttachedWithTheirLocation)
{
    const int member = load_annotation(with_symbols({257, 258})) / 8 + 1;
    Record r;
    const double line[6] = {0, 0, 10, 0, 0, 0};
    ASSERT_EQ(dr_cat_dim_grapics(0, 0.2, COLOUR, 1, 1, line, &r.d->ngraphics, &r.d->graphics), 0);
    dr_cat_dim_symbols_v4(0, member, 1, 2, 1, 0, r.d, COLOUR);
    dr_cat_dim_symbols_v4(0, member, 0, 2, 0, -1, r.d, COLOUR);
    ASSERT_EQ(r.d->nsymbols, 2);
    const GCO_Dim2_Term_Symbol* at_start = r.d->term_symbols[0];
    const GCO_Dim2_Term_Symbol* at_end = r.d->term_symbols[1];
    EXPECT_EQ(at_start->location, 1);
    EXPECT_EQ(at_end->location, 2);
    EXPECT_EQ(at_start->assoc_graphics, 0);
    EXPECT_EQ(r.d->graphics[0]->nsymbols, 2);
    EXPECT_EQ(at_start->type, TERM_ARROW);
    EXPECT_EQ(at_start->sub_type, TERM_FILLED);
    // The implant angle points along the line from the symbol.
    EXPECT_NEAR(at_start->angle, 0.0, 1e-9);
    EXPECT_NEAR(at_end->angle, 180.0, 1e-9);
    const double length = 3.5 * std::cos(PI / 12) * 2;
    EXPECT_NEAR(at_start->length, length, 1e-5);
    EXPECT_NEAR(at_start->diam, 2 * length * std::sin(PI / 12), 1e-5);
    EXPECT_EQ(at_start->symbol_in, 0);
    EXPECT_EQ(at_start->colour, COLOUR);
    EXPECT_NEAR(at_start->line_width, 0.35, 1e-6);
    EXPECT_EQ(at_start->visible, 'y');
}

TEST_F(Dimension2Test, SymbolsOffTheLineAreMadeUnattachedByTheFinalCall)
{
    const int member = load_annotation(with_symbols({257}, 0)) / 8 + 1;
    Record r;
    // A line 0.01 above the symbol's place: farther than 0.001.
    const double line[6] = {0, 0.01, 10, 0.01, 0, 0};
    dr_cat_dim_grapics(0, 0.2, COLOUR, 1, 1, line, &r.d->ngraphics, &r.d->graphics);
    dr_cat_dim_symbols_v4(0, member, 1, 1, 1, 0, r.d, COLOUR);
    EXPECT_EQ(r.d->nsymbols, 0);
    dr_cat_dim_symbols_v4(0, member, 0, 1, 0, -1, r.d, COLOUR);
    ASSERT_EQ(r.d->nsymbols, 1);
    const GCO_Dim2_Term_Symbol* s = r.d->term_symbols[0];
    EXPECT_EQ(s->assoc_graphics, -1);
    EXPECT_EQ(s->location, 0);
    EXPECT_EQ(s->type, TERM_NONE);
    EXPECT_EQ(r.d->graphics[0]->nsymbols, 0);
    // A symbol of type 0 takes the default length: a twentieth of the first line
    // it was measured against (10 long), and diam 2 x length x sin(15 degrees).
    EXPECT_NEAR(s->length, 0.5, 1e-12);
    EXPECT_NEAR(s->diam, 2 * 0.5 * std::sin(PI / 12), 1e-6);
    // The final call ended the bookkeeping: read again, the symbol is made
    // again, with the default length of no measured line.
    dr_cat_dim_symbols_v4(0, member, 0, 1, 0, -1, r.d, COLOUR);
    ASSERT_EQ(r.d->nsymbols, 2);
    EXPECT_NEAR(r.d->term_symbols[1]->length, 1.0, 1e-12);
}

TEST_F(Dimension2Test, DefaultSymbolLengthIsTheAnnotationsOwn)
{
    // Type 0 symbols of two annotations measured against lines of 40 and 10:
    // each takes a twentieth of its own line, not of the run's first.
    const double expected[] = {2.0, 0.5};
    const double lengths[] = {40, 10};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        Ann a = with_symbols({257}, 0);
        Bytes g = a.geometry;
        put_model_double(g, 24, lengths[k], WS);
        a.geometry = g;
        const int member = load_annotation(a) / 8 + 1;
        Record r;
        const double line[6] = {0, 0, lengths[k], 0, 0, 0};
        dr_cat_dim_grapics(0, 0.2, COLOUR, 1, 1, line, &r.d->ngraphics, &r.d->graphics);
        dr_cat_dim_symbols_v4(0, member, 1, 1, 1, 0, r.d, COLOUR);
        dr_cat_dim_symbols_v4(0, member, 0, 1, 0, -1, r.d, COLOUR);
        ASSERT_EQ(r.d->nsymbols, 1);
        EXPECT_NEAR(r.d->term_symbols[0]->length, expected[k], 1e-12);
        reset_catia4_reader_v4();
    }
}

TEST_F(Dimension2Test, OwnerSymbolOfAGroupMember)
{
    struct Case {
        int code, zero_flag, standard;
        int out_code, style;
        double opening;
    };
    const Case cases[] = {
        {20, 0, 1, 1, 2, PI / 6}, // beyond 13: code 1 at pi/6 under every standard
        {20, 0, 2, 1, 2, PI / 6},   {0, 128, 1, 1, 2, PI / 6}, // a zero code flagged 128 is code 1
        {0, 128, 2, 1, 2, PI / 10},                            // ... at pi/10 under ANSI
        {5, 0, 1, 5, 1, PI / 4},    {9, 0, 2, 9, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 1000 + c.zero_flag + c.standard);
        Catia4Builder b = planes_model();
        Ann member = plain(1);
        member.general = general(1, 0, 1, 2);
        Ann head = member;
        head.general = general(1, 0, c.standard, 2);
        head.group = geometry_bytes(32, {{4, 2}, {29, c.code}, {30, 2}, {31, c.zero_flag}});
        const std::vector<uint32_t> two_links = {catia4_link(122, 1), catia4_link(122, 1)};
        const uint32_t h = add_annotation(b, head, 3, two_links);
        Catia4Entry e = catia4_draw_entry(133, 1);
        e.links = two_links;
        const uint32_t m = catia4_add_element(b, e, member.subrecords());
        auto link = [&](uint32_t n) { return catia4_link(122, catia4_entry_of(b, n)); };
        catia4_set_link(b, h, 1, link(m));
        catia4_set_link(b, h, 2, link(m));
        catia4_set_link(b, m, 1, link(h));
        catia4_set_link(b, m, 2, link(h));
        ASSERT_EQ(load_single(b), 0);
        Owner_Symbol_V4 o;
        ASSERT_EQ(dr_cat_dim_owner_symbol_v4(static_cast<int>(m - 1) * 8, &o), 0);
        EXPECT_EQ(o.code, c.out_code);
        EXPECT_EQ(o.style, c.style);
        EXPECT_NEAR(o.opening, c.opening, 1e-6);
        // The head itself is no member.
        EXPECT_EQ(dr_cat_dim_owner_symbol_v4(static_cast<int>(h - 1) * 8, &o), -7);
        EXPECT_EQ(o.code, -1);
        reset_catia4_reader_v4();
    }
}

TEST_F(Dimension2Test, ArcSymbolParametersByTheStandard)
{
    for (int standard : {1, 2}) {
        SCOPED_TRACE(standard);
        Ann a = plain(1);
        a.general = general(1, 0, standard);
        Catia4AnnDescription d;
        d.reals = {0, 0};
        for (int k = 0; k < 40; ++k) d.singles.push_back(static_cast<float>(k));
        d.halves.assign(12, 0);
        d.bytes.assign(64, 0);
        a.description = catia4_ann_description(d, WS);
        cache(a);
        Graphics_Params_V4 p;
        ASSERT_EQ(dr_cat_dim_graphics_params_v4(0, &p), 0);
        if (standard == 2) {
            EXPECT_EQ(p.min_length, 6.096);
            EXPECT_EQ(p.max_length, 8.89);
            EXPECT_EQ(p.offset1, 8.0); // singles h + 2, h + 4 with h = 6
            EXPECT_EQ(p.offset2, 10.0);
        } else {
            EXPECT_EQ(p.min_length, 6.0);
            EXPECT_EQ(p.max_length, 8.0);
            EXPECT_EQ(p.offset1, 10.0);
            EXPECT_EQ(p.offset2, 12.0);
        }
    }
}

namespace {

// A text with leader anchored at (10, 20): a leader of three points (0, 0),
// (0, 5), (5, 5) and one of two, (20, 0) and (20, 5), with a style block of
// thickness 0.7 and colour 5; then one symbol descriptor overriding the type
// (6), the width (0.5) and the colours (3, then 7). second_count: the second
// leader's point count as stored.
Ann leader_note(int second_count = 2)
{
    Ann a = plain(15);
    Catia4AnnGeneral g;
    g.type = 15;
    g.anchor[0] = 10, g.anchor[1] = 20;
    a.general = catia4_ann_general(g, WS);
    Bytes geo(256, 0);
    put_be16(geo, 48, 2);
    auto point = [&](size_t at, double x, double y) {
        put_model_double(geo, at + 8, x, WS);
        put_model_double(geo, at + 16, y, WS);
    };
    put_u8(geo, 56 + 8, 3);
    put_u8(geo, 56 + 11, 8); // no style block
    point(72, 0, 0);
    point(96, 0, 5);
    point(120, 5, 5);
    put_u8(geo, 144 + 8, second_count);
    put_model_single(geo, 144 + 16, 0.7f, WS);
    put_be16(geo, 144 + 20, 5);
    point(168, 20, 0);
    point(192, 20, 5);
    put_be16(geo, 216, 1);   // one descriptor, 8 bytes on
    put_u8(geo, 224 + 2, 3); // width and colours
    put_u8(geo, 224 + 3, 8); // a type
    put_u8(geo, 228 + 1, 6); // circle clipped
    put_model_single(geo, 232, 0.5f, WS);
    put_be16(geo, 236, 3);
    put_be16(geo, 238, 7);
    a.geometry = geo;
    return a;
}

} // namespace

TEST_F(Dimension2Test, LeaderSegmentsOfATextWithLeader)
{
    cache(leader_note());
    struct Case {
        int n;
        double points[4];
        double thickness;
        int colour;
    };
    const Case cases[] = {
        {1, {0, 5, 0, 0}, -1, -1},   // point 2 to point 1
        {2, {5, 5, 0, 5}, -1, -1},   // point 3 to point 2
        {3, {5, 5, 10, 20}, -1, -1}, // the last point to the anchor
        {4, {20, 5, 20, 0}, 0.7, 5}, // the second leader, with its style
        {5, {20, 5, 10, 20}, 0.7, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        double g[6];
        double thickness = -1;
        int colour = -1, kind = 0;
        ASSERT_EQ(dr_cat_dim_extension_geometry_v4(0, c.n, &kind, {}, g, &thickness, &colour), 0);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(g[k], c.points[k], 1e-9);
        EXPECT_NEAR(thickness, c.thickness, 1e-6);
        EXPECT_EQ(colour, c.colour);
    }
    // A segment beyond the last gives the last one read.
    double g[6];
    double thickness = 0;
    int colour = 0, kind = 0;
    ASSERT_EQ(dr_cat_dim_extension_geometry_v4(0, 9, &kind, {}, g, &thickness, &colour), 0);
    EXPECT_EQ(g[0], 20.0);
    EXPECT_EQ(g[3], 20.0);
}

TEST_F(Dimension2Test, LeaderPointsPastTheSubRecordAreRefused)
{
    // The second leader claims 100 points: the segments that need them are
    // refused, the first leader's are still read.
    cache(leader_note(100));
    double g[6];
    double thickness = 0;
    int colour = 0, kind = 0;
    EXPECT_EQ(dr_cat_dim_extension_geometry_v4(0, 4, &kind, {}, g, &thickness, &colour), -2);
    EXPECT_EQ(dr_cat_dim_extension_geometry_v4(0, 1, &kind, {}, g, &thickness, &colour), 0);
    Symbol_Data_V4 q;
    EXPECT_EQ(symbol_data_v4(0, 1, &q), -2);
}

TEST_F(Dimension2Test, SymbolOfATextWithLeaderTakesItsDescriptorsOverrides)
{
    cache(leader_note());
    Symbol_Data_V4 q;
    ASSERT_EQ(symbol_data_v4(0, 1, &q), 0);
    // At the first leader's first point, along to the second leader's.
    EXPECT_EQ(q.x, 0.0);
    EXPECT_EQ(q.y, 0.0);
    EXPECT_NEAR(q.implant, 0.0, 1e-9);
    EXPECT_EQ(q.family, 2);
    EXPECT_EQ(q.component, 5); // the points counted
    EXPECT_EQ(q.type, 6);
    EXPECT_NEAR(q.width, 0.5, 1e-6);
    EXPECT_EQ(q.colour, 7);
    EXPECT_EQ(q.vertex, 0.0);
}
