// Graphics and symbols of a dimension2 carried into another plane: the refused records and
// ranges, lines carried at the text's depth, arcs (snapped angles, a mirrored plane swapping the
// ends, arcs over angle 0 and full circles kept whole), unsupported geometry kept, and the
// quadrant rule against atan2 over random rotations.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "maths/vecmath.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "runtime/messages.h"
#include "tests/support/progress_capture.h"

namespace {

// Carries the flat lines, arcs and symbols of a dimension record into another plane and checks the
// new coordinates, angles and log. Each test fills d_ through the add helpers, then calls graphics
// or symbols with a half-open index range and two matrices. A point takes the z of the first
// text's origin as its depth, goes through the first matrix and then the second, and keeps only x
// and y. The record therefore needs a text before anything can be carried.
constexpr double kPi = std::numbers::pi;
// The nine numbers run row by row and multiply a column vector: kQuarterTurn takes (1, 0, 0) to
// (0, 1, 0).
const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// This and kHalfTurn both reverse x, but only the mirror changes the sense of rotation, so only
// the mirror makes an arc swap its ends.
const double kMirrorX[9] = {-1, 0, 0, 0, 1, 0, 0, 0, 1};
const double kHalfTurn[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
const double kQuarterTurn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1}; // +90 degrees about z
// +90 degrees about y: (x, y, z) -> (z, y, -x).
const double kAboutY[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};

bool has(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

// Everything hung on d_ comes from the gco_ allocators, because free_dimension2 releases the whole
// record in TearDown. The pointers the helpers return stay the record's own.
class Dim2_Reorient : public ::testing::Test {
protected:
    void SetUp() override
    {
        progress_log.debug_on = 1;
        d_ = create_dimension2(0);
        ASSERT_NE(d_, nullptr);
    }
    void TearDown() override { free_dimension2(&d_); }

    // Sets the list rather than growing it, so call it at most once per test. Only z0 matters to
    // the carried geometry: it is the depth that the two-dimensional points lack.
    void add_text(double z0)
    {
        Gco_char_block2* block = create_dim2_text(0);
        ASSERT_NE(block, nullptr);
        block->origin = {0, 0, z0};
        d_->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
        d_->text[0] = block;
        d_->ntext = 1;
    }
    GCO_Dim2_Graphics* add_graphic(int sub_type)
    {
        // Growing only makes room; the count goes up below, once the entry is stored. Fields not
        // set here stay zero from gco_calloc.
        EXPECT_TRUE(grow_dim2_graphics(d_, 1));
        auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
        g->sub_type = sub_type;
        d_->graphics[d_->ngraphics++] = g;
        return g;
    }
    void add_line(double x1, double y1, double x2, double y2)
    {
        add_graphic(DIM2_GEOM_LINE)->dim_graphics.dim_line = {{x1, y1}, {x2, y2}};
    }
    // Arc angles are in radians, unlike those of add_symbol, which are in degrees.
    void add_arc(double cx, double cy, double r, double start, double end)
    {
        add_graphic(DIM2_GEOM_ARC)->dim_graphics.dim_arc = {{cx, cy}, r, start, end};
    }
    GCO_Dim2_Term_Symbol* add_symbol(int type, double x, double y, double degrees)
    {
        // The list may move as it grows, but each symbol is a block of its own, so pointers
        // returned earlier stay good.
        d_->term_symbols = static_cast<GCO_Dim2_Term_Symbol**>(
            gco_realloc(d_->term_symbols, (d_->nsymbols + 1) * sizeof(GCO_Dim2_Term_Symbol*)));
        auto* s = static_cast<GCO_Dim2_Term_Symbol*>(gco_calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
        s->type = type;
        s->position = {x, y};
        s->angle = degrees;
        d_->term_symbols[d_->nsymbols++] = s;
        return s;
    }
    // Neither accessor looks at sub_type; the caller must pass the index of a graphic of the
    // matching kind.
    const Dim2_Arc& arc(int i) const { return d_->graphics[i]->dim_graphics.dim_arc; }
    const Dim2_Line& line(int i) const { return d_->graphics[i]->dim_graphics.dim_line; }

    // a is applied before b. The log is returned and the answer goes to result, so a test can
    // check both from one call.
    std::string graphics(int first, int end, const double* a, const double* b, int* result)
    {
        return capture_.written([&] { *result = reorient_dim2_graphics(d_, first, end, a, b); });
    }
    std::string symbols(int first, int end, const double* a, const double* b, int* result)
    {
        return capture_.written([&] { *result = reorient_dim2_symbols(d_, first, end, a, b); });
    }

    GCO_Dimension2* d_ = nullptr;
    quillon_test::Progress_Capture capture_;
};

TEST_F(Dim2_Reorient, RefusedRecordsAndRangesChangeNothing)
{
    int result = 0;
    add_line(1, 2, 3, 4);
    std::string out = graphics(0, 1, kMirrorX, kIdentity, &result);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(has(out, "ERROR: Can't reorient dim2 graphics - no text (origin)\n"));
    // The record has neither text nor symbols here, and the message shows that the text is checked
    // first.
    out = symbols(0, 0, kMirrorX, kIdentity, &result);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(has(out, "ERROR: Can't reorient dim2 graphics - no text (origin)\n"));
    EXPECT_EQ(reorient_dim2_graphics(nullptr, 0, 0, kMirrorX, kIdentity), -1);
    EXPECT_EQ(reorient_dim2_graphics(d_, 0, 1, nullptr, kIdentity), -1);
    EXPECT_EQ(reorient_dim2_symbols(d_, 0, 1, kIdentity, nullptr), -1);

    // With a text in place the calls get past that check and reach the ones on counts and ranges.
    add_text(0);
    out = symbols(0, 0, kMirrorX, kIdentity, &result);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(has(out, "ERROR: Can't reorient dim2 symbols - nsymbols = 0\n"));
    add_symbol(TERM_ARROW, 1, 1, 0);
    struct Range {
        int first, end;
    };
    // There is one graphic and one symbol, so the valid range is 0 to 1. The four cases are an end
    // past the count, a start past the end, a negative start and a negative end.
    for (const Range r : {Range{0, 2}, Range{2, 1}, Range{-1, 1}, Range{0, -1}}) {
        out = graphics(r.first, r.end, kMirrorX, kIdentity, &result);
        EXPECT_EQ(result, -1) << r.first << " " << r.end;
        EXPECT_TRUE(has(out, "ERROR: Can't reorient dim2 graphics - mis-match in ngraphics\n"));
        out = symbols(r.first, r.end, kMirrorX, kIdentity, &result);
        EXPECT_EQ(result, -1);
        EXPECT_TRUE(has(out, "ERROR: Can't reorient dim2 symbols - mis-match in ngraphics\n"));
    }
    // kMirrorX would have made either x -1, so 1 shows that no refused call had begun to move
    // anything.
    EXPECT_EQ(line(0).start.x, 1);
    EXPECT_EQ(d_->term_symbols[0]->position.x, 1);

    // The entry is freed by hand before the count drops to 0, since afterwards the record no
    // longer accounts for it.
    free_dim2_graphics(&d_->graphics[0]);
    d_->ngraphics = 0;
    out = graphics(0, 0, kMirrorX, kIdentity, &result);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(has(out, "ERROR: Can't reorient dim2 graphics - ngraphics = 0\n"));
}

TEST_F(Dim2_Reorient, LinesAreCarriedAtTheTextDepthInTheGivenRange)
{
    // The depth is what gives the carried line its x: at depth 0, kAboutY would send both ends to
    // x = 0 instead of 5.
    add_text(5);
    add_line(2, 3, -1, 0);
    add_line(7, 7, 8, 8);
    int result = -1;
    // (2, 3, 5) about y -> (5, 3, -2), mirrored -> (-5, 3); (-1, 0, 5) -> (5, 0, 1) -> (-5, 0).
    graphics(0, 1, kAboutY, kMirrorX, &result);
    EXPECT_EQ(result, 0);
    EXPECT_DOUBLE_EQ(line(0).start.x, -5);
    EXPECT_DOUBLE_EQ(line(0).start.y, 3);
    EXPECT_DOUBLE_EQ(line(0).end.x, -5);
    EXPECT_DOUBLE_EQ(line(0).end.y, 0);
    EXPECT_EQ(line(1).start.x, 7); // past the range's end
    EXPECT_EQ(line(1).end.y, 8);
}

TEST_F(Dim2_Reorient, ArcsKeepTheirSweepUnderTurnsAndMirrors)
{
    add_text(0);
    struct Case {
        const double* first;
        double start, end;         // radians, before
        double new_start, new_end; // after
        double ox, oy;             // the origin (1, 2) after
        bool flipped;
    };
    const double deg = kPi / 180;
    // A mirror in x takes an angle a to pi - a and reverses the arc, so the new start is pi minus
    // the old end: -30 to 30 degrees becomes 150 to 210. A turn adds its angle to both ends. The
    // start is then brought into 0 to 2 pi and the end kept above it, which is why an end may read
    // 390 degrees. A mirrored full circle has coinciding ends, so no swap is logged for it.
    const Case cases[] = {
        // A mirror runs the arc the other way: its ends swap.
        {kMirrorX, 0, kPi / 2, kPi / 2, kPi, -1, 2, true},
        {kMirrorX, -30 * deg, 30 * deg, 150 * deg, 210 * deg, -1, 2, true},
        // Mirrored over angle 0: from 330 on to 390, not the other 300 degrees of the circle.
        {kMirrorX, 150 * deg, 210 * deg, 330 * deg, 390 * deg, -1, 2, true},
        {kHalfTurn, 150 * deg, 210 * deg, 330 * deg, 390 * deg, -1, -2, false},
        {kQuarterTurn, 0, kPi / 2, kPi / 2, kPi, -2, 1, false},
        // Unturned, an arc over angle 0 (snapped to -pi/2 and pi/2) stays the right half.
        {kIdentity, -kPi / 2 + 5e-5, kPi / 2 - 5e-5, 3 * kPi / 2, 5 * kPi / 2, 1, 2, false},
        // A full circle stays a full circle.
        {kQuarterTurn, 0, 2 * kPi, kPi / 2, 5 * kPi / 2, -2, 1, false},
        {kMirrorX, 1, 1 + 2 * kPi, kPi - 1, 3 * kPi - 1, -1, 2, false},
    };
    // All arcs are in the record before the first is carried, so a call that strayed past its
    // one-entry range would spoil a later arc's check.
    for (const Case& c : cases) add_arc(1, 2, 4, c.start, c.end);
    int i = 0;
    for (const Case& c : cases) {
        int result = -1;
        const std::string out = graphics(i, i + 1, c.first, kIdentity, &result);
        EXPECT_EQ(result, 0);
        EXPECT_NEAR(arc(i).start_angle, c.new_start, 1e-9) << i;
        EXPECT_NEAR(arc(i).end_angle, c.new_end, 1e-9) << i;
        EXPECT_NEAR(arc(i).origin.x, c.ox, 1e-12) << i;
        EXPECT_NEAR(arc(i).origin.y, c.oy, 1e-12) << i;
        EXPECT_EQ(arc(i).radius, 4);
        // Compared for equality, so the line must be missing where no swap is expected as well as
        // present where one is.
        EXPECT_EQ(has(out, "INFO : start and end angles flipped\n"), c.flipped) << i;
        ++i;
    }
}

TEST_F(Dim2_Reorient, SnappedAnglesAreLoggedAsTheyAreUsed)
{
    add_text(0);
    // Both ends lie a few 1e-5 off an axis, near enough to be snapped to 0 and pi.
    add_arc(0, 0, 1, 3e-5, kPi - 2e-5);
    int result = -1;
    const std::string out = graphics(0, 1, kIdentity, kIdentity, &result);
    EXPECT_EQ(result, 0);
    // Exact, because a snapped angle is replaced and not just rounded for the log. The difference
    // logged below agrees: without snapping it would read 3.141543.
    EXPECT_EQ(arc(0).start_angle, 0.0);
    EXPECT_NEAR(arc(0).end_angle, kPi, 1e-15);
    EXPECT_TRUE(has(out, "INFO : (igra=0) Diff between end and start angles = 3.141593 - "
                         "0.000000 = 3.141593\n"))
        << out;
    EXPECT_TRUE(has(out, "INFO : start angle pt (1.000000 0.000000 0.000000) transformed to "
                         "(1.000000 0.000000 0.000000)\n"));
    // An end exactly on the x axis still gets a quadrant: 1 on the positive side, 2 on the
    // negative.
    EXPECT_TRUE(has(out, "INFO :  final new start angle = 0.000000 (quad = 1)\n"));
    EXPECT_TRUE(has(out, "INFO :  final new end angle = 3.141593 (quad = 2)\n"));
}

TEST_F(Dim2_Reorient, UnsupportedGeometryIsReportedAndKept)
{
    add_text(0);
    // Three different values, so that overwriting or mixing up the entries would show in the
    // comparisons below.
    add_graphic(DIM2_GEOM_CONIC)->dim_graphics.dim_conic = 17;
    add_graphic(DIM2_GEOM_PCURVE)->dim_graphics.dim_pcurve = 18;
    add_graphic(DIM2_GEOM_FSOL)->dim_graphics.dim_fsol = 19;
    add_line(1, 0, 2, 0);
    int result = -1;
    const std::string out = graphics(0, 4, kMirrorX, kIdentity, &result);
    // Geometry that can't be carried is logged but doesn't make the call fail.
    EXPECT_EQ(result, 0);
    for (int sub_type : {2, 3, 4})
        EXPECT_TRUE(has(out, "Error : unsupported graphics subtype (" + std::to_string(sub_type) +
                                 ") for reorientation\n"));
    EXPECT_EQ(d_->graphics[0]->dim_graphics.dim_conic, 17);
    EXPECT_EQ(d_->graphics[1]->dim_graphics.dim_pcurve, 18);
    EXPECT_EQ(d_->graphics[2]->dim_graphics.dim_fsol, 19);
    EXPECT_EQ(line(3).end.x, -2); // the loop goes on past them
}

// A rotation from three random angles (Euler, any orientation).
void random_rotation(std::mt19937& random, double m[9])
{
    std::uniform_real_distribution<double> angle(-kPi, kPi);
    Mat3 r{};
    euler_angles_to_matrix({angle(random), angle(random), angle(random)}, &r);
    // i / 3 is the row and i % 3 the column, so i = 5 reads m[1][2], matching the row order of the
    // constants above.
    for (int i = 0; i < 9; ++i) m[i] = r.m[i / 3][i % 3];
}

TEST_F(Dim2_Reorient, SymbolAnglesFollowTheQuadrantRuleOverRandomRotations)
{
    add_text(2);
    // A fixed seed repeats the same rotations from run to run, so a failing trial number can be
    // looked up again.
    std::mt19937 random(126);
    std::uniform_real_distribution<double> degrees(0, 360);
    int checked = 0;
    for (int trial = 0; trial < 200; ++trial) {
        double first[9], second[9];
        random_rotation(random, first);
        random_rotation(random, second);
        const double a = degrees(random);
        // One symbol is added per trial, even in those skipped below, so the trial number is also
        // its index. The two types alternate because both kinds of arrow turn.
        GCO_Dim2_Term_Symbol* s = add_symbol(trial % 2 ? TERM_ARROW : TERM_DOUBLE_ARROW, 1, -1, a);
        int result = -1;
        symbols(trial, trial + 1, first, second, &result);
        ASSERT_EQ(result, 0);
        // The expected direction carried by hand: second * (first * (cos a, sin a, 0)).
        double v[3] = {std::cos(a * kPi / 180), std::sin(a * kPi / 180), 0}, w[3], u[3];
        for (int r = 0; r < 3; ++r)
            w[r] = first[3 * r] * v[0] + first[3 * r + 1] * v[1] + first[3 * r + 2] * v[2];
        for (int r = 0; r < 3; ++r)
            u[r] = second[3 * r] * w[0] + second[3 * r + 1] * w[1] + second[3 * r + 2] * w[2];
        // A direction with almost no x component is left out of the comparison; checked counts
        // those that remain.
        if (std::fabs(u[0]) < 1e-9) continue;
        // atan2 answers between -pi and pi; adding a turn and taking the remainder gives 0 to 2
        // pi, so -pi/2 becomes 3 pi/2. u[2] is dropped, as the angle is that of the direction's
        // projection into the plane.
        const double expected = std::fmod(std::atan2(u[1], u[0]) + 2 * kPi, 2 * kPi);
        // Near 0 and 2 pi both are the same direction.
        double diff = std::fabs(s->angle * kPi / 180 - expected);
        diff = std::min(diff, 2 * kPi - diff);
        EXPECT_LT(diff, 1e-9) << trial;
        EXPECT_GE(s->angle, 0.0);
        EXPECT_LT(s->angle, 360.0);
        ++checked;
    }
    // Keeps the test from passing on skipped trials: more than 190 of the 200 must have been
    // compared.
    EXPECT_GT(checked, 190);
}

TEST_F(Dim2_Reorient, ArcStartsFollowTheQuadrantRuleOverRandomTurnsInThePlane)
{
    add_text(0);
    std::mt19937 random(27);
    // The sweep stays below 2 pi, so no arc here is a full circle, but start plus sweep may well
    // run over angle 0.
    std::uniform_real_distribution<double> angle(-kPi, kPi), sweep(0.01, 6);
    for (int trial = 0; trial < 100; ++trial) {
        const double turn = angle(random), start = angle(random), span = sweep(random);
        const double c = std::cos(turn), s = std::sin(turn);
        // A turn about z only. A tilt would foreshorten the arc, and the sweep could not be
        // expected to stay the same.
        const double rotation[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
        add_arc(0, 0, 1, start, start + span);
        int result = -1;
        graphics(trial, trial + 1, rotation, kIdentity, &result);
        ASSERT_EQ(result, 0);
        const double x = std::cos(start + turn), y = std::sin(start + turn);
        if (std::fabs(x) < 1e-9) continue;
        const double expected = std::fmod(std::atan2(y, x) + 2 * kPi, 2 * kPi);
        double diff = std::fabs(arc(trial).start_angle - expected);
        diff = std::min(diff, 2 * kPi - diff);
        EXPECT_LT(diff, 1e-9) << trial;
        // A turn keeps the sweep.
        EXPECT_NEAR(arc(trial).end_angle - arc(trial).start_angle, span, 1e-9) << trial;
    }
}

TEST_F(Dim2_Reorient, SymbolsMoveAndOnlyArrowsTurn)
{
    add_text(5);
    add_symbol(TERM_ARROW, 2, 3, 90);
    add_symbol(TERM_DOT, 2, 3, 90);
    // Its direction (1, 0) mirrors to (-1, 0), so 0 becomes 180, while the arrow at 90 degrees
    // points along y and keeps its angle.
    add_symbol(TERM_DOUBLE_ARROW, 0, 0, 0);
    // About y the x axis points out of the plane: no angle, 0 rather than not-a-number.
    add_symbol(TERM_ARROW, 0, 0, 0);
    int result = -1;
    std::string out = symbols(0, 3, kMirrorX, kIdentity, &result);
    EXPECT_EQ(result, 0);
    EXPECT_DOUBLE_EQ(d_->term_symbols[0]->position.x, -2);
    EXPECT_DOUBLE_EQ(d_->term_symbols[0]->position.y, 3);
    EXPECT_NEAR(d_->term_symbols[0]->angle, 90, 1e-9);
    EXPECT_DOUBLE_EQ(d_->term_symbols[1]->position.x, -2);
    EXPECT_EQ(d_->term_symbols[1]->angle, 90);
    EXPECT_NEAR(d_->term_symbols[2]->angle, 180, 1e-9);
    EXPECT_TRUE(has(out, "INFO : symbol angle pt (1.000000 0.000000 0.000000) transformed to "
                         "(-1.000000 0.000000 0.000000)\n"));
    // The minus zero is the arctangent of 0 / -1, before the quadrant is considered; quadrant 2
    // then adds pi, giving the 180 logged next.
    EXPECT_TRUE(has(out, "INFO : old symbol angle 0.000000 (0.000000) - new start angle "
                         "(-0.000000)\n"))
        << out;
    EXPECT_TRUE(has(out, "INFO :  final new start angle = 180.000000 (3.141593) (quad = 2)\n"));
    // Only the fourth symbol is in this range, so the three already mirrored are not carried
    // again.
    out = symbols(3, 4, kAboutY, kIdentity, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(d_->term_symbols[3]->angle, 0.0);
    // The position moves even though the angle is undefined: (0, 0, 5) goes to (5, 0, 0).
    EXPECT_DOUBLE_EQ(d_->term_symbols[3]->position.x, 5);
}

} // namespace
