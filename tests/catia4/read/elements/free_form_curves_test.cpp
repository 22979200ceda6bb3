// Curve elements (chains of power-form segments, with or without their
// B-spline block) and NURBS curve elements as pcurves: the exact and the
// continuity conversion, limits, closed chains, the block's knots, and the
// refusals of damaged values.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/read/elements/bspline_curves.h"
#include "catia4/read/elements/curve_segments.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/memory/store_memory.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

using Segments = std::vector<Catia4Segment>;

// Segments count from 1, and an end of -1 stands for the last one, so curve(s) is the whole chain
// from parameter 0 to 1. An explicit end may pass the number of segments, as the closed chain and
// the refusal tests need.
Bytes curve(const Segments& s, int start = 1, int end = -1, double t0 = 0.0, double t1 = 1.0)
{
    const int n = static_cast<int>(s.size());
    return catia4_curve_values(
        catia4_curve_limits(start, end < 0 ? n : end, t0, t1, CATIA4_WORKSTATION),
        catia4_curve_segments(s, CATIA4_WORKSTATION));
}

// A straight segment of order 2 from (x, y) along (dx, dy).
Catia4Segment line(double x, double y, double dx, double dy)
{
    return {{x, dx}, {y, dy}, {0, 0}};
}

Catia4Entry shown_curve(int stype = 0)
{
    Catia4Entry e = typed(3, stype);
    e.flags = 0x84;
    e.colour = 3;
    return e;
}

// A pcurve leaves out the outermost knot at each end: a cubic of 4 poles has 4 + 3 - 1 = 6 knots,
// not the 8 of a full clamped vector.
std::vector<double> knots_of(const GCO_Pcurve* p)
{
    return std::vector<double>(p->knots, p->knots + p->npoints + p->degree - 1);
}

// Points are stored as x, y, z and weight, relative to the pcurve's origin; the weight is left out
// here, so tests that care about it read points directly.
std::vector<double> poles_of(const GCO_Pcurve* p)
{
    std::vector<double> v;
    for (int i = 0; i < p->npoints; ++i)
        for (int c = 0; c < 3; ++c) v.push_back(p->points[4 * i + c]);
    return v;
}

void expect_near_all(const std::vector<double>& got, const std::vector<double>& want, double tol)
{
    // Guards the indexing below. A failed ASSERT leaves this helper but not the test that called
    // it.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "at " << i;
}

} // namespace

class Catia4CurveTest : public Catia4DriverTest {
protected:
    // The result of the last convert, owned by the fixture. Curves that come from read_curve
    // belong to the global block instead and must not be stored here.
    GCO_Pcurve* pcurve = nullptr;

    void TearDown() override
    {
        if (pcurve) free_pcurve(&pcurve);
        Catia4DriverTest::TearDown();
    }

    // Calls the converter directly on raw values, without a model. The earlier result is freed
    // first, so a test can convert in a loop and still look at the last curve afterwards.
    int convert(const Bytes& values)
    {
        if (pcurve) free_pcurve(&pcurve);
        return read_curve_cat(0, 0, values.data(), static_cast<int>(values.size() / 8), &pcurve);
    }

    // The slot made for element n by a read of the model.
    const GCO_Pcurve* read_curve(Catia4Builder& b, uint32_t n)
    {
        // Null stands for a failed read, an element without a slot, or a slot of another type.
        // Otherwise the pointer leads into the block, so callers finish their checks before they
        // free the block.
        if (read_model(b) != 0) return nullptr;
        const GCO_Data* s = slot_of(n);
        return s && type_of(s) == GCO_PCURVE ? static_cast<const GCO_Pcurve*>(s->entity) : nullptr;
    }
};

TEST_F(Catia4CurveTest, AWholeCubicIsOneBezierArcOverItsChord)
{
    // x = 1 + 3t, y = 2 + 3t^2, z = 3 + t^3: poles (0,0,0), (1,0,0), (2,1,0), (3,3,1) about (1,2,3).
    ASSERT_EQ(convert(curve({{{1, 3, 0, 0}, {2, 0, 3, 0}, {3, 0, 0, 1}}})), 0);
    // The end pole lies (3, 3, 1) from the start, so the chord is the root of 9 + 9 + 1.
    const double L = std::sqrt(19.0);
    EXPECT_EQ(pcurve->kind, 'n');
    EXPECT_EQ(pcurve->degree, 3);
    // From power form to poles about the origin: a1 / 3 = (1, 0, 0), then (2 a1 + a2) / 3 = (2, 1,
    // 0), then a1 + a2 + a3 = (3, 3, 1).
    expect_near_all(poles_of(pcurve), {0, 0, 0, 1, 0, 0, 2, 1, 0, 3, 3, 1}, 1e-12);
    expect_near_all(knots_of(pcurve), {0, 0, 0, L, L, L}, 1e-12);
    EXPECT_EQ(pcurve->origin.x, 1.0);
    EXPECT_EQ(pcurve->origin.z, 3.0);
    EXPECT_EQ(pcurve->trim, 0);
    // An untrimmed curve still has its extents filled, with the full knot range.
    EXPECT_EQ(pcurve->extents[0], 0.0);
    EXPECT_NEAR(pcurve->extents[1], L, 1e-12);
    EXPECT_EQ(pcurve->rational + pcurve->closed + pcurve->uniform + pcurve->planar, 0);
    for (int i = 0; i < pcurve->npoints; ++i) EXPECT_EQ(pcurve->points[4 * i + 3], 1.0);
}

TEST_F(Catia4CurveTest, LowerOrdersArePaddedAndJoinsShareAPole)
{
    // A cubic line from 0 to 3, then a parabola x = 3 + 3t, y = 3t^2 of order 3:
    // its cubic poles (3,0), (4,0), (5,1), (6,3); its length 3 |P1 - P0| / last leg = 3.
    ASSERT_EQ(convert(curve(
                  {{{0, 3, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, {{3, 3, 0}, {0, 0, 3}, {0, 0, 0}}})),
              0);
    // Two arcs of 4 poles that share the one at the joint: 4 + 4 - 1 = 7.
    EXPECT_EQ(pcurve->npoints, 7);
    expect_near_all(poles_of(pcurve),
                    {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 1, 0, 6, 3, 0}, 1e-12);
    // The second span is scaled to keep the speed at the joint: 3 times its first leg of 1 over
    // the previous last leg of 1. Its own chord would be the root of 18, about 4.24, and would put
    // the last knots elsewhere.
    expect_near_all(knots_of(pcurve), {0, 0, 0, 3, 3, 3, 6, 6, 6}, 1e-12);
}

TEST_F(Catia4CurveTest, LimitsMapToTheKnotsAndSnapOnlyWhenTheMoveIsTooShortToSee)
{
    // Unit lines along x (their sums 1) or lines of length 3 (sums 3).
    const Segments unit = {line(0, 0, 1, 0), line(1, 0, 1, 0), line(2, 0, 1, 0)};
    const Segments long3 = {line(0, 0, 3, 0), line(3, 0, 3, 0), line(6, 0, 3, 0)};
    struct Case {
        const char* name;
        Segments s;
        int start, end;
        double t0, t1;
        int trim;
        double e0, e1;
    };
    // A limit maps to the knot where its segment starts plus the parameter times the span: 0.5 on
    // segment 3 gives 2.5. A start of 0.9995 leaves 0.0005 of a unit line, which snaps, but 0.0015
    // of a line of length 3, which does not. With start and end in one segment a snap to 3.0 would
    // leave an empty range, so 2.9995 stays.
    const Case cases[] = {
        {"whole", unit, 1, 3, 0.0, 1.0, 0, 0.0, 3.0},
        {"inside", unit, 1, 3, 0.25, 0.5, 1, 0.25, 2.5},
        {"start snaps to the next segment", unit, 1, 3, 0.9995, 1.0, 1, 1.0, 3.0},
        {"start seen on a long segment", long3, 1, 3, 0.9995, 1.0, 1, 0.9995 * 3, 9.0},
        {"end snaps to the previous segment", unit, 1, 3, 0.0, 0.0005, 1, 0.0, 2.0},
        {"no snap within one segment", unit, 3, 3, 0.9995, 1.0, 1, 2.9995, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(convert(curve(c.s, c.start, c.end, c.t0, c.t1)), 0);
        // A snapped limit still trims, because the curve then starts or ends at an inner joint and
        // not at an end of the chain.
        EXPECT_EQ(pcurve->trim, c.trim);
        EXPECT_NEAR(pcurve->extents[0], c.e0, 1e-12);
        EXPECT_NEAR(pcurve->extents[1], c.e1, 1e-12);
    }
}

TEST_F(Catia4CurveTest, AClosedChainGoneRoundPastItsEndIsRepeatedThenCut)
{
    // The unit square (0,0) (1,0) (1,1) (0,1), from the middle of its third
    // side round to the middle of its first: 3 to 5 of 4 segments.
    const Segments square = {line(0, 0, 1, 0), line(1, 0, 0, 1), line(1, 1, -1, 0),
                             line(0, 1, 0, -1)};
    // Segment 5 of 4 is the first side on the second round. The path is half of side 3, all of
    // side 4 and half of side 1, so its length is 0.5 + 1 + 0.5 = 2.
    ASSERT_EQ(convert(curve(square, 3, 5, 0.5, 0.5)), 0);
    // Start point, then end point, in model coordinates and so not relative to the origin as the
    // poles are.
    double ends[6];
    ASSERT_EQ(pcurve_end_points(pcurve, ends), 0);
    expect_near_all(std::vector<double>(ends, ends + 6), {0.5, 1, 0, 0.5, 0, 0}, 1e-12);
    EXPECT_EQ(pcurve->npoints, 4); // (0.5,1) (0,1) (0,0) (0.5,0)
    EXPECT_NEAR(pcurve->extents[1] - pcurve->extents[0], 2.0, 1e-12);
}

TEST_F(Catia4CurveTest, ATinySegmentAlongTheTangentIsDropped)
{
    const Catia4Segment first = {{0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    // Starts where the tiny segment along the tangent ends, so dropping that one leaves a gap of
    // just 1e-6.
    const Catia4Segment last = {{1 + 1e-6, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    struct Case {
        const char* name;
        Catia4Segment tiny;
        int poles;
    };
    // Three cubics that share their joints have 3 * 3 + 1 = 10 poles; with the middle one dropped
    // there are 7. Each of the last three cases departs from the first in one respect: a sideways
    // bend of 0.002, a length of about 0.03, or a linear coefficient of 0.001 in place of 1e-6.
    const Case cases[] = {
        {"along the tangent", {{1, 1e-6, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, 7},
        {"off the tangent", {{1, 1e-6, 0, 0}, {0, 0, 0.002, 0}, {0, 0, 0, 0}}, 10},
        {"long enough to see", {{1, 1e-6, 0.03, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, 10},
        {"a first leg of its own", {{1, 0.001, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(convert(curve({first, c.tiny, last})), 0);
        EXPECT_EQ(pcurve->npoints, c.poles);
    }
}

TEST_F(Catia4CurveTest, ContinuityJoinsTangentCubicsWithDoubleKnots)
{
    // Chooses the continuity fit in place of the exact conversion that the tests above rely on.
    catia4_driver_settings.cont = 1;
    catia4_driver_settings.cont_tolerance = 0.001;
    // x = t, then x = 1 + t, y = t^2: C1 at the joint, not C2.
    const Segments s = {{{0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                        {{1, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}}};
    ASSERT_EQ(convert(curve(s)), 0);
    // The inner knot is double, which leaves a cubic C1 there; the exact conversion would make it
    // triple. Eight knots with degree 3 give 8 - 3 + 1 = 6 poles, one fewer than the 7 of two
    // separate arcs.
    expect_near_all(knots_of(pcurve), {0, 0, 0, 1, 1, 2, 2, 2}, 1e-12);
    EXPECT_EQ(pcurve->npoints, 6);
    // The fit is exact: the chain lies in the spline's space.
    const double params[5] = {0.0, 0.5, 1.0, 1.5, 2.0};
    double pts[15];
    ASSERT_EQ(eval_pcurve_pts(pcurve, 5, params, 0, pts), 0);
    // Knot parameter 1.5 is t = 0.5 on the second segment: x = 1 + 0.5 and y = 0.25. The middle
    // point, at 1.0, is the joint itself.
    const double want[15] = {0, 0, 0, 0.5, 0, 0, 1, 0, 0, 1.5, 0.25, 0, 2, 1, 0};
    expect_near_all(std::vector<double>(pts, pts + 15), std::vector<double>(want, want + 15), 1e-9);
}

TEST_F(Catia4CurveTest, AFailedContinuityFitFallsBackToTheExactConversion)
{
    catia4_driver_settings.cont = 1;
    catia4_driver_settings.cont_tolerance = 0.001;
    capture_all();
    // The second segment starts without a tangent: it gets no length in the
    // fit, whose collocation matrix cannot be inverted.
    const Segments s = {{{0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                        {{1, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}};
    // The failed fit costs a warning and not the curve: the call still succeeds.
    ASSERT_EQ(convert(curve(s)), 0);
    const std::string log = take_log();
    EXPECT_NE(log.find("Warning: continuity calculation matrix inversion failed\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(pcurve->npoints, 7);
    // Triple inner knots show the exact conversion. With no first leg to scale by, the second span
    // is 1, which is also the segment's chord from x = 1 to x = 2.
    expect_near_all(knots_of(pcurve), {0, 0, 0, 1, 1, 1, 2, 2, 2}, 1e-12);
}

TEST_F(Catia4CurveTest, DamagedSegmentsAndLimitsRefuseTheCurve)
{
    const Segments two = {line(0, 0, 1, 0), line(1, 0, 1, 0)};
    struct Case {
        const char* name;
        Bytes values;
    };
    // The end may pass the last segment when a closed chain goes round again, but two segments
    // allow at most 4, so 5 is refused. A segment of order 1 is a constant and has no length to
    // run along.
    std::vector<Case> cases = {
        {"start segment 0", curve(two, 0, 2, 0.0, 1.0)},
        {"end before start", curve(two, 2, 1, 0.0, 1.0)},
        {"end past a second round", curve(two, 1, 5, 0.0, 1.0)},
        {"a point, not a curve", curve({{{0}, {0}, {0}}})},
        {"no segments", curve({})},
        {"too few values", Bytes(16, 0)},
        {"an order beyond the evaluators",
         curve({{std::vector<double>(42, 0.0), std::vector<double>(42, 0.0),
                 std::vector<double>(42, 0.0)}})},
    };
    Bytes order0 = curve(two);
    // The first segment's header is at byte 32: its length in values, then its order at byte 34.
    // The coefficients start at byte 40.
    put_be16(order0, 32 + 2, 0);
    cases.push_back({"order 0", order0});
    Bytes long_segment = curve(two);
    // A segment of order 2 takes 7 values, or 56 bytes: the header and 3 * 2 coefficients. Order
    // 30 would need 90 coefficients where 6 are left.
    put_be16(long_segment, 32 + 56 + 2, 30); // the second segment's order runs past the values
    cases.push_back({"coefficients past the values", long_segment});
    Bytes short_length = curve(two);
    // Two values leave room for one coefficient after the header, while order 2 needs six.
    put_be16(short_length, 32, 2); // a length that cannot hold its coefficients
    cases.push_back({"length short of its order", short_length});
    Bytes nan = curve(two);
    // Eight bytes of 0xFF turn the first x coefficient into a NaN, which ordinary range
    // comparisons do not catch by themselves.
    for (int i = 0; i < 8; ++i) nan[40 + i] = 0xFF;
    cases.push_back({"a coefficient that is not a number", nan});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convert(c.values), -1);
        // A refusal hands back no half-built curve, so the caller has nothing to free.
        EXPECT_EQ(pcurve, nullptr);
    }
}

TEST_F(Catia4CurveTest, MakeInnerKnotsTakesClampedVectorsOrSpacesThemEvenly)
{
    // Room for the largest result here, 4 poles of degree 3: 4 + 3 - 1 = 6 knots. The first call,
    // of degree 1, fills four.
    double out[6] = {9, 9, 9, 9, 9, 9};
    ASSERT_EQ(make_inner_knots(1, 4, 0.0, 3.0, nullptr, out), 0);
    expect_near_all(std::vector<double>(out, out + 4), {0, 1, 2, 3}, 0);
    // Four poles of degree 3 make a single span, so there are no inner knots to space and each
    // limit is repeated three times.
    ASSERT_EQ(make_inner_knots(3, 4, 2.0, 5.0, nullptr, out), 0);
    expect_near_all(std::vector<double>(out, out + 6), {2, 2, 2, 5, 5, 5}, 0);
    const double clamped[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    // With a full vector the two limits are not used: the result is the vector without its first
    // and last knot.
    ASSERT_EQ(make_inner_knots(3, 4, 0.0, 0.0, clamped, out), 0);
    expect_near_all(std::vector<double>(out, out + 6), {0, 0, 0, 1, 1, 1}, 0);
    const double loose[8] = {0, 0, 0, 0.5, 1, 1, 1, 1};
    double untouched[6] = {7, 7, 7, 7, 7, 7};
    // The fourth knot, 0.5, breaks the run of four equal knots that a clamped cubic starts with.
    // The refusal comes before anything is written, so the caller's knots survive it.
    EXPECT_EQ(make_inner_knots(3, 4, 0.0, 0.0, loose, untouched), -1);
    EXPECT_EQ(untouched[0], 7.0);
    EXPECT_EQ(make_inner_knots(3, 3, 0.0, 1.0, nullptr, untouched), -1); // fewer poles than an arc
}

// ---------------------------------------------------------------- through the read

namespace {

// A cubic (4 poles) and a block part of it.
const Segments cubic = {{{0, 3, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 1}}};

// The defaults describe the same spline as the cubic above: 4 poles of degree 3, which take 4 + 3
// + 1 = 8 knots. The limits 0.5 and 1.5 lie inside knots from 0 to 2, so a curve that took the
// block can be told by its trim.
Catia4BsplinePart cubic_part(std::vector<double> knots, int poles = 4, int type = 0)
{
    Catia4BsplinePart p;
    p.poles = poles;
    p.degree = 3;
    p.knot_type = type;
    p.start = 0.5;
    p.end = 1.5;
    p.knots = std::move(knots);
    return p;
}

} // namespace

TEST_F(Catia4CurveTest, TheCurveMaskChoosesWhetherTheBlockIsRead)
{
    const std::vector<double> T = {0, 0, 0, 0, 2, 2, 2, 2};
    // The int braces give both masks one type, which a braced list in a range-based for needs.
    for (int mask : {int{MASK_BIT_PLAIN}, MASK_BIT_PLAIN | MASK_BIT_BSPLINE}) {
        SCOPED_TRACE(mask);
        entity_mask[MASK_CURVE] = mask;
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        const Bytes segments = catia4_curve_segments(cubic, b.flavour);
        const uint32_t n =
            catia4_add_element(b, shown_curve(),
                               {{3, catia4_curve_limits(1, 1, 0.0, 1.0, b.flavour)},
                                {2, segments},
                                {75, catia4_bspline_block({cubic_part(T)}, b.flavour)}});
        const GCO_Pcurve* p = read_curve(b, n);
        ASSERT_NE(p, nullptr);
        // With the block, knots and limits are those of the part; without it the same segment runs
        // over its chord, the root of 19, and is untrimmed.
        if (mask & MASK_BIT_BSPLINE) {
            EXPECT_EQ(p->trim, 1);
            EXPECT_EQ(p->extents[0], 0.5);
            expect_near_all(knots_of(p), {0, 0, 0, 2, 2, 2}, 0);
        } else {
            EXPECT_EQ(p->trim, 0);
            expect_near_all(knots_of(p),
                            {0, 0, 0, std::sqrt(19.0), std::sqrt(19.0), std::sqrt(19.0)}, 1e-12);
        }
        // Comes after the checks, since p points into the block, and before the next round reads
        // its own model.
        free_gco_block(&block);
        close_cat_model(0);
    }
}

TEST_F(Catia4CurveTest, TheBlockGivesItsKnotsWhereItsSplineIsTheOneMade)
{
    // Three lines of degree 1 that turn at each joint: four poles either way.
    entity_mask[MASK_CURVE] = MASK_BIT_PLAIN | MASK_BIT_BSPLINE;
    const Segments bent = {line(0, 0, 1, 0), line(1, 0, 0, 1), line(1, 1, 1, 0)};
    // No knots are stored for this type: they are spaced evenly between the limits, (13 - 10) / (4
    // - 1) = 1 apart.
    Catia4BsplinePart uniform;
    uniform.poles = 4;
    uniform.degree = 1;
    uniform.knot_type = 1;
    uniform.start = 10.0;
    uniform.end = 13.0;
    struct Case {
        const char* name;
        Segments s;
        Catia4BsplinePart part;
        bool swapped;
        std::vector<double> knots; // empty: the fitted knots stay
        const char* warning;
    };
    // The block's knots are taken when the vector is clamped and the part has as many poles as the
    // converted curve. The last case is clamped and its 9 knots suit 5 poles, but the segment
    // converts to 4, so the curve keeps its own knots.
    const Case cases[] = {
        {"stored", cubic, cubic_part({0, 0, 0, 0, 2, 2, 2, 2}), false, {0, 0, 0, 2, 2, 2}, ""},
        {"stored, first bytes turned",
         cubic,
         cubic_part({0, 0, 0, 0, 2, 2, 2, 2}),
         true,
         {0, 0, 0, 2, 2, 2},
         ""},
        {"uniform", bent, uniform, false, {10, 11, 12, 13}, ""},
        {"not clamped",
         cubic,
         cubic_part({0, 0, 0, 0.5, 2, 2, 2, 2}),
         false,
         {},
         "Warning: Non standard knot sequence found for bspline curve\n"},
        {"another spline",
         cubic,
         cubic_part({0, 0, 0, 0, 1, 2, 2, 2, 2}, 5),
         false,
         {},
         "Warning: Using optimised knot sequence for control polygon\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        const uint32_t n = catia4_add_element(
            b, shown_curve(),
            {{3, catia4_curve_limits(1, static_cast<int>(c.s.size()), 0.0, 1.0, b.flavour)},
             {2, catia4_curve_segments(c.s, b.flavour)},
             {75, catia4_bspline_block({c.part}, b.flavour, c.swapped)}});
        capture_all();
        const GCO_Pcurve* p = read_curve(b, n);
        ASSERT_NE(p, nullptr);
        const std::string log = take_log();
        // A block that was not used also gives no limits: the curve stays untrimmed although the
        // part stores a start and an end.
        if (c.knots.empty()) {
            EXPECT_EQ(p->trim, 0);
            EXPECT_NE(log.find(c.warning), std::string::npos) << log;
        } else {
            expect_near_all(knots_of(p), c.knots, 1e-12);
            EXPECT_EQ(p->trim, 1);
            EXPECT_EQ(p->extents[0], c.part.start);
            EXPECT_EQ(p->extents[1], c.part.end);
            EXPECT_EQ(log.find("knot sequence"), std::string::npos) << log;
        }
        free_gco_block(&block);
        close_cat_model(0);
    }
}

TEST_F(Catia4CurveTest, ABlockWhoseKnotsDoNotFitIsDropped)
{
    entity_mask[MASK_CURVE] = MASK_BIT_PLAIN | MASK_BIT_BSPLINE;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Bytes block75 = catia4_bspline_block({cubic_part({0, 0, 0, 0, 2, 2, 2, 2})}, b.flavour);
    put_be16(block75, 2, 40); // forty poles: their knots lie far past the block
    const uint32_t n = catia4_add_element(b, shown_curve(),
                                          {{3, catia4_curve_limits(1, 1, 0.0, 1.0, b.flavour)},
                                           {2, catia4_curve_segments(cubic, b.flavour)},
                                           {75, block75}});
    // A block that cannot be read in full differs from one whose knots are merely unsuitable: the
    // latter is warned about, as in the test above, while this one leaves no trace in the log.
    capture_all();
    const GCO_Pcurve* p = read_curve(b, n);
    ASSERT_NE(p, nullptr);
    // Read as without a block: the exact conversion over the chord, no warning.
    EXPECT_EQ(p->trim, 0);
    EXPECT_NEAR(p->knots[3], std::sqrt(19.0), 1e-12);
    EXPECT_EQ(take_log().find("knot sequence"), std::string::npos);
}

// ---------------------------------------------------------------- NURBS curves

namespace {

// A rational cubic with one span. Each of the two knots has multiplicity 4, so the full vector has
// the 8 knots that 4 poles of degree 3 need. The tests below damage single fields of it.
Catia4NurbsCurve bezier_nurbs()
{
    Catia4NurbsCurve c;
    c.degree = 3;
    c.poles = {1, 1, 1, 2, 1, 1, 3, 2, 1, 4, 2, 2};
    c.multiplicities = {4, 4};
    c.knots = {0, 1};
    c.weights = {1, 0.5, 0.5, 1};
    c.start = 0.0;
    c.end = 1.0;
    return c;
}

Catia4Entry nurbs_entry(int type)
{
    Catia4Entry e = typed(type);
    e.flags = 0x84;
    e.colour = 4;
    return e;
}

} // namespace

TEST_F(Catia4CurveTest, ANurbsCurveKeepsItsPolesWeightsAndKnots)
{
    // The NURBS bit alone is not enough: the reader also wants the plain or the B-spline bit, as
    // the last test shows.
    entity_mask[MASK_CURVE] = MASK_BIT_PLAIN | MASK_BIT_NURBS;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    std::vector<Catia4SubRecord> subs = catia4_nurbs_curve(bezier_nurbs(), b.flavour);
    // The identifier goes in as a sub-record of its own, ahead of those of the curve; it comes
    // back below as the tag and in the log.
    subs.insert(subs.begin(), {1, catia4_text("SPLINE", b.flavour)});
    const uint32_t n = catia4_add_element(b, nurbs_entry(46), subs);
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const GCO_Data* s = slot_of(n);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(type_of(s), GCO_PCURVE);
    const GCO_Pcurve* p = static_cast<const GCO_Pcurve*>(s->entity);
    expect_near_all(knots_of(p), {0, 0, 0, 1, 1, 1}, 0);
    EXPECT_EQ(p->rational, 1);
    // Trimmed even though the limits 0 and 1 span all the knots, unlike a whole curve element,
    // whose trim is 0.
    EXPECT_EQ(p->trim, 1);
    EXPECT_EQ(p->origin.x, 1.0);
    // Poles are taken relative to the first one but are not multiplied by their weights: (2, 1, 1)
    // with weight 0.5 becomes (1, 0, 0) and 0.5.
    expect_near_all(std::vector<double>(p->points, p->points + 16),
                    {0, 0, 0, 1, 1, 0, 0, 0.5, 2, 1, 0, 0.5, 3, 1, 1, 1}, 0);
    EXPECT_EQ(s->tg_id, 0);
    EXPECT_EQ(s->header->visible, 'y');
    EXPECT_EQ(s->header->usage, 'n');
    char tag[16];
    // Attributes are looked up by slot index, which is the slot's distance from the start of the
    // block's array.
    ASSERT_EQ(get_tag_attribute(block.gco_data, static_cast<int>(s - block.gco_data), tag, 16), 0);
    EXPECT_STREQ(tag, "SPLINE");
    EXPECT_NE(take_log().find("nurbs curve catia id " + std::to_string(n) + " ident SPLINE"),
              std::string::npos);
}

TEST_F(Catia4CurveTest, ANurbsCurveWhoseKnotsAreNotWhatItsPolesNeedIsRefused)
{
    struct Case {
        const char* name;
        std::vector<int> mults;
        std::vector<double> knots;
    };
    // Four poles of degree 3 need multiplicities that add up to 8 with 4 at each end. The first
    // case adds up to 8 but has 3 at the ends, the next two give 9 and 7, and the last reaches 8
    // only through its -1, so the sum alone is not a sufficient test.
    const Case cases[] = {
        {"not clamped", {3, 2, 3}, {0, 0.5, 1}},
        {"one knot too many", {4, 5}, {0, 1}},
        {"one too few", {4, 3}, {0, 1}},
        {"a negative multiplicity", {4, 5, -1}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        Catia4NurbsCurve nc = bezier_nurbs();
        nc.multiplicities = c.mults;
        nc.knots = c.knots;
        const uint32_t n =
            catia4_add_element(b, nurbs_entry(46), catia4_nurbs_curve(nc, b.flavour));
        ASSERT_EQ(load_single(b), 0);
        capture_all();
        // Indexed by element number, hence n + 1 entries; an entry of -1 means that the element
        // has no slot yet.
        std::vector<int> ids(n + 1, -1);
        ids[0] = -static_cast<int>(n);
        GCO_Data slots[2] = {};
        // The next free slot. Filling starts at 1, so the two-slot array has room for one curve.
        int next = 1;
        EXPECT_EQ(read_nurbs_curve_cat(1, n, 46, 0, 4, 1, ids.data(), &next, slots), -1);
        // A refused curve takes no slot: the counter, the slot and the element's entry are as they
        // were, and the next element can use the same place.
        EXPECT_EQ(next, 1);
        EXPECT_EQ(slots[1].header, nullptr);
        EXPECT_EQ(ids[n], -1);
        EXPECT_NE(take_log().find("Error: Non standard knot sequence found for NURBS curve\n"),
                  std::string::npos);
        reset_catia4_reader_v4();
    }
}

TEST_F(Catia4CurveTest, ANurbsCurveLargerThanItsSubRecordIsRefused)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    std::vector<Catia4SubRecord> subs = catia4_nurbs_curve(bezier_nurbs(), b.flavour);
    put_be16(subs[1].data, 8, 400); // 400 poles in the room of 4
    const uint32_t n = catia4_add_element(b, nurbs_entry(46), subs);
    ASSERT_EQ(load_single(b), 0);
    Nurbs_Curve_Sizes_V4 sizes;
    int ier = 0;
    // The sizes are checked against the sub-record before any pole is read, so a caller that
    // allocates by them never gets the false count of 400 without an error code.
    read_nurbs_curve_sizes_v4(n, &sizes, &ier);
    EXPECT_EQ(ier, 1889);
    std::vector<int> ids(n + 1, -1);
    ids[0] = -static_cast<int>(n);
    GCO_Data slots[2] = {};
    int next = 1;
    EXPECT_EQ(read_nurbs_curve_cat(1, n, 46, 0, 4, 1, ids.data(), &next, slots), -1);
    EXPECT_EQ(next, 1);
}

TEST_F(Catia4CurveTest, ANurbsCurveIsReadOnlyWithThePlainOrBsplineBitToo)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t n =
        catia4_add_element(b, nurbs_entry(46), catia4_nurbs_curve(bezier_nurbs(), b.flavour));
    ASSERT_EQ(load_single(b), 0);
    std::vector<int> ids(n + 1, -1);
    ids[0] = -static_cast<int>(n);
    GCO_Data slots[2] = {};
    int next = 1;
    entity_mask[MASK_CURVE] = MASK_BIT_NURBS; // the dispatch passes it; the reader reads nothing
    // A curve left out by the mask is not a failure: the result is 0, but no slot is used.
    EXPECT_EQ(read_nurbs_curve_cat(1, n, 46, 0, 4, 1, ids.data(), &next, slots), 0);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(slots[1].header, nullptr);
    // The B-spline bit is enough here without the NURBS bit, so the reader itself does not test
    // the latter.
    entity_mask[MASK_CURVE] = MASK_BIT_BSPLINE;
    EXPECT_EQ(read_nurbs_curve_cat(1, n, 46, 0, 4, 1, ids.data(), &next, slots), 0);
    EXPECT_EQ(next, 2);
    // The element's entry now holds the index of its slot.
    EXPECT_EQ(ids[n], 1);
    // These slots are local and not part of the global block, so the test frees the entity, the
    // header and the attributes itself.
    free_gco_entity(slots, 1);
    gco_free(slots[1].header);
    free_attributes(&slots[1].attributes);
}
