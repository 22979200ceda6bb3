// The extent attributes of a dimension2's slot and the rotation by the base angle.
#include "addin/pmi/checks/dim_extents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/records.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using quillon_test::add_block;
using quillon_test::add_graphics;
using quillon_test::add_subtext;
using quillon_test::add_symbol;
using quillon_test::line_of;
using quillon_test::Model;
using quillon_test::Progress_Capture;

namespace {

// Reads the d member of each value, so it is for rows whose value_type is 'd'.
std::vector<double> row_values(const GCO_Attribute& r)
{
    std::vector<double> v;
    for (int k = 0; k < r.nvalues; ++k) v.push_back(r.values[k].d);
    return v;
}

// A slot whose attribute list is null counts as 0 rows, so this can also be asked after an
// addition that failed.
int rows_with(const GCO_Data& slot, int code)
{
    int n = 0;
    for (int i = 0; slot.attributes != nullptr && i < slot.attributes->count; ++i)
        n += slot.attributes->rows[i].code == code;
    return n;
}

} // namespace

TEST(FrameExtents, FramesAppendToOneAttributeInTheirOrder)
{
    Model m;
    int id = m.add(GCO_DIMENSION2, create_dimension2(0));
    // A frame is two points of three values. Two frames make one row of 12 values, in the order of
    // the calls: a1, a2, b1, b2.
    const double a1[3] = {0, 0, 1}, a2[3] = {2, 1, 1}, b1[3] = {3, 3, 1}, b2[3] = {4, 5, 1};
    EXPECT_EQ(add_frame_extents_attribute(m.slots(), id, a1, a2), 0);
    EXPECT_EQ(add_frame_extents_attribute(m.slots(), id, b1, b2), 0);
    ASSERT_EQ(m.slot(id).attributes->count, 1);
    const GCO_Attribute& r = m.slot(id).attributes->rows[0];
    EXPECT_EQ(r.code, 30409);
    EXPECT_STREQ(r.name, "KW_ATTR_FRAME_EXTENTS");
    EXPECT_EQ(r.unknown, 'k');
    EXPECT_EQ(r.value_type, 'd');
    EXPECT_EQ(row_values(r), (std::vector<double>{0, 0, 1, 2, 1, 1, 3, 3, 1, 4, 5, 1}));
    double p1[3], p2[3];
    // The getter hands back the first frame of the row: p2[0] is 2, from a2, where the second
    // frame would give 4.
    EXPECT_EQ(get_frame_extents_attribute(m.slots(), id, p1, p2), 1);
    EXPECT_EQ(p2[0], 2);
}

TEST(FrameExtents, AFullRowOrNoMemoryLeavesTheSlotAsItWas)
{
    Model m;
    int id = m.add(GCO_DIMENSION2, create_dimension2(0));
    const double p[3] = {1, 2, 3};
    Progress_Capture capture;
    // No allocation succeeds from here on, so the addition has to report, return -1 and leave no
    // row behind.
    gco_fail_allocations_after(0);
    EXPECT_EQ(
        capture.written([&] { EXPECT_EQ(add_frame_extents_attribute(m.slots(), id, p, p), -1); }),
        "Error: in malloc/realloc for KW_ATTR_FRAME_EXTENTS attr\n");
    gco_fail_allocations_after(-1);
    EXPECT_EQ(rows_with(m.slot(id), GCO_ATTR_FRAME_EXTENTS_CODE), 0);

    // The value count is 16-bit: 5461 frames fill 32766 values; one more would wrap it.
    ASSERT_EQ(add_frame_extents_attribute(m.slots(), id, p, p), 0);
    // 5461 frames of 6 values are 32766, just under the signed 16-bit limit of 32767. Another
    // frame would need 32772.
    std::vector<double> frames(5461 * 6, 1.0);
    // Fills row 0, which the call above created, so the limit is reached without adding thousands
    // of frames one at a time.
    ASSERT_EQ(set_real_attribute_values(m.slots(), id, 0, 32766, frames.data()), 0);
    // A full row gives the same message and result as a failed allocation, and the row keeps its
    // 32766 values.
    EXPECT_EQ(
        capture.written([&] { EXPECT_EQ(add_frame_extents_attribute(m.slots(), id, p, p), -1); }),
        "Error: in malloc/realloc for KW_ATTR_FRAME_EXTENTS attr\n");
    EXPECT_EQ(m.slot(id).attributes->rows[0].nvalues, 32766);
}

TEST(RotatedExtents, StoringTwiceReplacesTheNineValues)
{
    Model m;
    int id = m.add(GCO_DIMENSION2, create_dimension2(0));
    // An unrelated attribute takes row 0 first. The extents must then be found by their code, and
    // the second store must replace row 1 without touching its neighbour.
    add_int_attribute_k_u(m.slots(), id, 5, "OTHER", 1, 'k');
    const double first[9] = {1, 2, 3, 4, 5, 6, 7, 8, 0.5}, second[9] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(set_rotated_dim_extents_attribute(m.slots(), id, first), 0);
    EXPECT_EQ(set_rotated_dim_extents_attribute(m.slots(), id, second), 0);
    EXPECT_EQ(rows_with(m.slot(id), 444446), 1);
    const GCO_Attribute& r = m.slot(id).attributes->rows[1];
    EXPECT_STREQ(r.name, "KW_ATTR_DIM_EXTENTS_ROT");
    EXPECT_EQ(row_values(r), std::vector<double>(second, second + 9));

    // A fresh slot has no attribute list yet, so storing needs the list and then the row, and the
    // failure can be placed between the two.
    int bare = m.add(GCO_DIMENSION2, create_dimension2(0));
    Progress_Capture capture;
    gco_fail_allocations_after(1); // the empty list, not the row
    EXPECT_EQ(capture.written([&] {
        EXPECT_EQ(set_rotated_dim_extents_attribute(m.slots(), bare, first), -1);
    }),
              "Error: in malloc/realloc for KW_ATTR_DIM_EXTENTS_ROT attr\n");
    gco_fail_allocations_after(-1);
}

TEST(RotatedExtents, CornersTurnAboutTheOriginAndTheTraceShowsTheTurn)
{
    Model m;
    int id = m.add(GCO_DIMENSION2, create_dimension2(0));
    Progress_Capture capture;
    progress_log.debug_on = 1;
    // Four corners as x, y pairs, (0,0), (2,0), (0,1) and (2,1), followed by the angle in the
    // ninth place.
    double extents[9] = {0, 0, 2, 0, 0, 1, 2, 1, 0};
    // An angle of 0 is not skipped: the matrix is still traced. The corners stay as they are, so
    // the next call starts from the same box.
    EXPECT_EQ(
        capture.written([&] { EXPECT_EQ(rotate_dim_extents(m.slots(), id, 0.0, extents), 0); }),
        "INFO : Rot matrix for angle 0.000000\n"
        "     : 1.000000 0.000000 0.000000\n"
        "     : 0.000000 1.000000 0.000000\n"
        "     : 0.000000 0.000000 1.000000\n");
    const double quarter = 3.141592653589793 / 2;
    // A positive angle turns counterclockwise, here taking (x, y) to (-y, x): corner (2,1) becomes
    // (-1,2). The tiny rounding error in the cosine of the quarter turn does not show in six
    // decimals.
    EXPECT_EQ(capture.written([&] { rotate_dim_extents(m.slots(), id, quarter, extents); }),
              "INFO : Rot matrix for angle 1.570796\n"
              "     : 0.000000 -1.000000 0.000000\n"
              "     : 1.000000 0.000000 0.000000\n"
              "     : 0.000000 0.000000 1.000000\n");
    const double expected[9] = {0, 0, 0, 2, -1, 0, -1, 2, quarter};
    const GCO_Attribute& r = m.slot(id).attributes->rows[0];
    for (int k = 0; k < 9; ++k) {
        EXPECT_NEAR(extents[k], expected[k], 1e-12) << k;
        // The stored row must equal the caller's array exactly, since the array is turned in place
        // and the same numbers are stored.
        EXPECT_EQ(r.values[k].d, extents[k]) << k;
    }
}

namespace {

// A dimension2 whose first text has the base angle, a second text, a line and a symbol.
struct Turned {
    // Must stay the first member: the two texts below are added to it while the members are
    // initialised in order. They belong to the dimension2 and are not freed on their own.
    GCO_Dimension2* d = create_dimension2(0);
    Gco_char_block2* t0 = add_block(d, 1, 0, 5);
    Gco_char_block2* t1 = add_block(d, 0, 2, 5);
    explicit Turned(double base)
    {
        t0->params.base_angle = base;
        t1->params.base_angle = base;
        add_graphics(d, line_of(0, 0, 1, 0));
        // The symbol sits on the end of the line at (1,0). Its angle is in degrees, while the base
        // angle is in radians.
        add_symbol(d, TERM_ARROW, TERM_FILLED, 1, 0)->angle = 90;
    }
    ~Turned() { free_dimension2(&d); }
    // A copy would hold the same pointer and free the dimension2 a second time.
    Turned(const Turned&) = delete;
    Turned& operator=(const Turned&) = delete;
};

} // namespace

TEST(DimensionRotation, TheBaseAngleIsTurnedAway)
{
    Turned t(0.5);
    // Turning by -0.5 about the origin takes (1,0) to (cos 0.5, -sin 0.5) and (0,2) to (2 sin 0.5,
    // 2 cos 0.5). The base angle ends at 0.5 - 0.5 = 0.
    EXPECT_EQ(rotate_dim2_by_angle(t.d, -0.5), 1);
    EXPECT_EQ(t.t0->params.base_angle, 0.0);
    EXPECT_EQ(t.t1->params.base_angle, 0.0);
    EXPECT_NEAR(t.t0->origin.x, std::cos(0.5), 1e-12);
    EXPECT_NEAR(t.t0->origin.y, -std::sin(0.5), 1e-12);
    // The turn is in the plane, so z keeps its value.
    EXPECT_EQ(t.t0->origin.z, 5);
    EXPECT_NEAR(t.t1->origin.x, 2 * std::sin(0.5), 1e-12);
    EXPECT_NEAR(t.t1->origin.y, 2 * std::cos(0.5), 1e-12);
    const Dim2_Line& l = t.d->graphics[0]->dim_graphics.dim_line;
    EXPECT_NEAR(l.end.x, std::cos(0.5), 1e-12);
    EXPECT_NEAR(l.end.y, -std::sin(0.5), 1e-12);
    EXPECT_NEAR(t.d->term_symbols[0]->position.y, -std::sin(0.5), 1e-12);
    // The radians are converted before they are added: 0.5 is about 28.65 degrees, which leaves
    // about 61.35.
    EXPECT_NEAR(t.d->term_symbols[0]->angle, 90 - 0.5 * 180 / 3.141592653589793, 1e-9);
}

TEST(DimensionRotation, AnAngleOfAnotherMagnitudeIsRefused)
{
    Turned t(0.5);
    Progress_Capture capture;
    // 0.5 and 0.3 are too far apart, so nothing may move. The checks below look at the text and at
    // the graphics, as a half-turned record would be worse than an unturned one.
    EXPECT_EQ(capture.written([&] { EXPECT_EQ(rotate_dim2_by_angle(t.d, -0.3), 0); }),
              "INFO : dim2->base_angle (0.500000) differs in magnitude from rotate_angle supplied "
              "(-0.300000)\n");
    EXPECT_EQ(t.t0->params.base_angle, 0.5);
    EXPECT_EQ(t.t0->origin.x, 1);
    EXPECT_EQ(t.d->graphics[0]->dim_graphics.dim_line.end.x, 1);
    // The sign is not compared, so a positive angle passes against a positive base angle: the
    // magnitudes differ by 0.0005.
    EXPECT_EQ(rotate_dim2_by_angle(t.d, 0.5005), 1); // within 0.001 in magnitude
    // Without a text there is no base angle to compare with, so even an angle of 0 gives 0.
    GCO_Dimension2* empty = create_dimension2(0);
    EXPECT_EQ(rotate_dim2_by_angle(empty, 0.0), 0);
    free_dimension2(&empty);
}

TEST(DimensionRotation, OnlyAbsoluteSubtextOriginsAwayFromZeroTurn)
{
    // A sub-text origin turns if it is absolute and at least one coordinate is clearly off zero.
    // 0.0005 counts as zero, while 0.002 in x or y is enough, with either sign.
    struct Case {
        int use;
        Vec2 origin;
        bool turns;
    } cases[] = {
        {DIM2_ORIGIN_RELATIVE, {1, 0}, false},
        {DIM2_ORIGIN_ABSOLUTE, {0.0005, 0}, false},
        {DIM2_ORIGIN_ABSOLUTE, {0, 0.002}, true},
        {DIM2_ORIGIN_ABSOLUTE, {-0.002, 0.0001}, true},
    };
    for (const Case& c : cases) {
        Turned t(0.5);
        GCO_Dim2_Subtext* s = add_subtext(t.t0, {'A'});
        s->origin_in_use = c.use;
        s->origin = c.origin;
        ASSERT_EQ(rotate_dim2_by_angle(t.d, -0.5), 1);
        // The same turn by -0.5 written out: (0, 0.002) goes to about (0.00096, 0.00176).
        double x = c.origin.x * std::cos(0.5) + c.origin.y * std::sin(0.5);
        double y = -c.origin.x * std::sin(0.5) + c.origin.y * std::cos(0.5);
        // The coordinates are a few thousandths at most, so the tolerance must be far smaller, or
        // a small origin turned by mistake would go unseen.
        EXPECT_NEAR(s->origin.x, c.turns ? x : c.origin.x, 1e-15);
        EXPECT_NEAR(s->origin.y, c.turns ? y : c.origin.y, 1e-15);
    }
}
