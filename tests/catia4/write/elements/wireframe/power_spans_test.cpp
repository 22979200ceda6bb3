// Span conversions of B-spline curves into power-basis segments, with and
// without rational fits, turning spans and tiny segments.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "catia4/write/elements/wireframe/power_spans.h"
#include "geometry/splines/pcurve_eval.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);

// Points without their weights, and poles + p - 1 knots: the end knots appear p times, so five
// cubic poles take seven knots.
struct Curve {
    std::vector<double> poles, knots, weights;
    int p = 3, dim = 3, rational = 0;
    // The result points into the vectors of the curve, so the curve must outlive it and must not
    // be changed meanwhile.
    Catia_Bspline_Input input() const
    {
        return {poles.data(), static_cast<int>(poles.size()) / dim, p,  knots.data(),
                rational,     rational ? weights.data() : nullptr,  dim};
    }
    // The point comes back through out because a fatal assertion can leave a function only if it
    // returns void. On a failure out is not written.
    void point(double t, double* out) const
    {
        double d[6];
        ASSERT_EQ(eval_bspline_curve_derivs(poles.data(), static_cast<int>(poles.size()) / dim, p,
                                            knots.data(), rational,
                                            rational ? weights.data() : nullptr, dim, 0, t, d),
                  0);
        std::memcpy(out, d, sizeof(double) * dim);
    }
};

// Segment i of the spans at local u.
void span_point(const Catia_Power_Spans& s, int i, double u, double* out)
{
    for (int d = 0; d < s.dim; ++d) {
        double v = 0.0;
        // Horner's rule from the highest power down. The coefficients are ordered by segment, then
        // by power from the constant up, then by coordinate, with q + 1 rows for a segment.
        for (int k = s.q; k >= 0; --k) v = v * u + s.coefficients[(i * (s.q + 1) + k) * s.dim + d];
        out[d] = v;
    }
}

// The largest distance between the spans and the curve at 11 local
// parameters of each span, the span's range mapped onto its breaks.
double largest_gap(const Curve& c, const Catia_Power_Spans& s)
{
    double worst = 0.0;
    for (int i = 0; i < s.m; ++i)
        for (int j = 0; j <= 10; ++j) {
            const double u = j / 10.0;
            const double t = s.breaks[i] + u * (s.breaks[i + 1] - s.breaks[i]);
            // Zeroed because a failed evaluation leaves a untouched, and the two-dimensional
            // curves never fill the third value.
            double a[3] = {}, b[3] = {};
            c.point(t, a);
            span_point(s, i, u, b);
            double d2 = 0.0;
            for (int k = 0; k < c.dim; ++k) d2 += (a[k] - b[k]) * (a[k] - b[k]);
            worst = std::fmax(worst, std::sqrt(d2));
        }
    return worst;
}

Curve cubic(const std::vector<double>& knots, int poles)
{
    Curve c;
    // x climbs evenly, y jumps between 0 and 2, and z grows as a square, so pole 3 is (3, 2, 0.9).
    // No coordinate is constant, and a mix-up between them shows in the gap.
    for (int i = 0; i < poles; ++i) {
        c.poles.push_back(i);
        c.poles.push_back((i % 2) * 2.0);
        c.poles.push_back(0.1 * i * i);
    }
    c.knots = knots;
    return c;
}

// A segment stands for an interval between distinct knots, so a repeated knot adds none: {0, 0, 0,
// 2, 2, 5, 5, 5} gives two segments with breaks 0, 2 and 5. Without weights a span already is a
// polynomial of the curve's degree, hence the bound near rounding.
TEST(PowerSpans, EveryKnotSpanBecomesOneExactSegment)
{
    struct Case {
        const char* what;
        std::vector<double> knots;
        int poles, m;
        std::vector<double> breaks;
    };
    const Case cases[] = {
        {"simple interior knots, uneven", {0, 0, 0, 0.3, 1, 1, 1}, 5, 2, {0, 0.3, 1}},
        {"a double interior knot", {0, 0, 0, 2, 2, 5, 5, 5}, 6, 2, {0, 2, 5}},
        {"three simple knots", {0, 0, 0, 1, 2, 3, 4, 4, 4}, 7, 4, {0, 1, 2, 3, 4}},
        {"one Bezier span", {0, 0, 0, 1, 1, 1}, 4, 1, {0, 1}},
    };
    for (const Case& c : cases) {
        const Curve curve = cubic(c.knots, c.poles);
        Catia_Power_Spans s;
        ASSERT_EQ(bspline_to_power_spans(curve.input(), &s), 0) << c.what;
        EXPECT_EQ(s.m, c.m) << c.what;
        EXPECT_EQ(s.q, 3) << c.what;
        for (int i = 0; i <= s.m; ++i) EXPECT_EQ(s.breaks[i], c.breaks[i]) << c.what;
        EXPECT_LT(largest_gap(curve, s), 1e-12) << c.what;
        // The spans own their arrays, so they are freed before the next case fills the struct
        // again.
        free_power_spans_catia(&s);
    }
}

Curve quarter_circles(int arcs)
{
    // Quarter circles of radius 2 joined at double knots.
    Curve c;
    c.p = 2;
    c.rational = 1;
    // The middle weight of a quadratic quarter circle, the cosine of half its 90 degrees.
    const double w = std::sqrt(0.5);
    for (int a = 0; a < arcs; ++a) {
        const double t0 = a * kPi / 2, t1 = t0 + kPi / 2;
        // Only the first arc adds its start pole; a later one starts at the end pole of the arc
        // before. Two arcs therefore have 5 poles with the weights 1, w, 1, w, 1.
        if (a == 0) {
            c.poles.insert(c.poles.end(), {2 * std::cos(t0), 2 * std::sin(t0), 0});
            c.weights.push_back(1);
        }
        // The corner where the tangents at both ends meet: (2, 2) for the first arc, which runs
        // from (2, 0) to (0, 2).
        c.poles.insert(c.poles.end(),
                       {2 * (std::cos(t0) - std::sin(t0)), 2 * (std::sin(t0) + std::cos(t0)), 0});
        c.poles.insert(c.poles.end(), {2 * std::cos(t1), 2 * std::sin(t1), 0});
        c.weights.insert(c.weights.end(), {w, 1});
    }
    c.knots.push_back(0);
    // For two arcs the knots become {0, 0, 1, 1, 2, 2}: the interior knot is doubled here, the end
    // knots by the single pushes before and after the loop.
    for (int a = 0; a <= arcs; ++a) {
        c.knots.push_back(a);
        if (a > 0 && a < arcs) c.knots.push_back(a);
    }
    c.knots.push_back(arcs);
    return c;
}

TEST(PowerSpans, RationalSpansAreFittedAtDegreeNineOrEleven)
{
    // A circular arc has no exact polynomial form, so the gap is held to a fit tolerance here and
    // not to rounding.
    const Curve arcs = quarter_circles(2);
    Catia_Power_Spans s;
    ASSERT_EQ(bspline_to_power_spans(arcs.input(), &s), 0);
    EXPECT_EQ(s.q, 9);
    EXPECT_EQ(s.m, 2);
    // The fit follows the arc's own parameter to a few parts in a million.
    EXPECT_LT(largest_gap(arcs, s), 1e-5);
    free_power_spans_catia(&s);
    // A rational cubic gets 11 and a rational quadratic 9; a curve without weights keeps its own
    // degree.
    EXPECT_EQ(power_span_degree_catia(3, 1), 11);
    EXPECT_EQ(power_span_degree_catia(2, 1), 9);
    EXPECT_EQ(power_span_degree_catia(5, 0), 5);
}

TEST(PowerSpans, TheOptimisedFitStopsAtTheToleranceWithOneDegreeForAll)
{
    const Curve arcs = quarter_circles(2);
    int previous = 0;
    // The tolerances must run from coarse to fine, because each degree is compared with the one
    // before it.
    for (const double tol : {1e-2, 1e-4, 1e-9}) {
        Catia_Power_Spans s;
        ASSERT_EQ(bspline_to_power_spans_opt(arcs.input(), tol, &s), 0);
        EXPECT_GE(s.q, std::max(3, previous)) << "a finer tolerance asks no lower degree";
        EXPECT_LE(s.q, 9);
        if (tol >= 1e-4) {
            // Twice the tolerance leaves room for the gap at these 11 parameters to differ a
            // little from the error the fit itself measured.
            EXPECT_LT(largest_gap(arcs, s), 2 * tol) << tol;
        }
        if (tol < 1e-6) {
            // At 1e-9 the search ends at the top degree without meeting the tolerance and still
            // returns 0, so success alone does not promise the tolerance. The gap is not checked
            // for this value.
            EXPECT_EQ(s.q, 9) << "not met below the top degree";
        }
        previous = s.q;
        free_power_spans_catia(&s);
    }
}

TEST(PowerSpans, SpansThatNeedDifferentDegreesAreFittedAgainAtTheHighest)
{
    // A straight quadratic span (weights 1) beside a quarter circle of radius 10.
    Curve c;
    c.p = 2;
    c.rational = 1;
    const double w = std::sqrt(0.5);
    // The first three poles are evenly spaced on y = -10, so that span is simply x = 10u. The
    // other three form the quarter circle about (10, 0) from (10, -10) to (20, 0).
    c.poles = {0, -10, 0, 5, -10, 0, 10, -10, 0, 20, -10, 0, 20, 0, 0};
    c.weights = {1, 1, 1, w, 1};
    c.knots = {0, 0, 1, 1, 2, 2};
    Catia_Power_Spans s;
    // One q applies to all spans, as the coefficient array has a single row count. The arc needs
    // more than degree 3, so the straight span has to be stored at the arc's degree too.
    ASSERT_EQ(bspline_to_power_spans_opt(c.input(), 1e-6, &s), 0);
    EXPECT_EQ(s.m, 2);
    EXPECT_GT(s.q, 3);
    EXPECT_LT(largest_gap(c, s), 1e-5);
    // The straight span at the high degree: its higher coefficients vanish.
    for (int k = 2; k <= s.q; ++k)
        for (int d = 0; d < 3; ++d) EXPECT_NEAR(s.coefficients[k * 3 + d], 0.0, 1e-7) << k;
    free_power_spans_catia(&s);
}

TEST(PowerSpans, TheOptimisedFitOfAHighDegreeCurveKeepsItsDegreeWithinItsRoom)
{
    // A rational Bezier of degree 11: the fit keeps degree 11 and needs room
    // for twelve rows per span (the sanitizer watches the room).
    Curve c;
    c.p = 11;
    c.rational = 1;
    for (int i = 0; i <= 11; ++i) {
        c.poles.insert(c.poles.end(), {static_cast<double>(i), std::sin(0.3 * i), 0.0});
        // One weight that differs from the others keeps the curve truly rational; with equal
        // weights it would be a plain polynomial.
        c.weights.push_back(i == 5 ? 2.0 : 1.0);
    }
    // Eleven zeros and eleven ones: 12 + 11 - 1 = 22 knots for a single span.
    c.knots.assign(11, 0.0);
    c.knots.insert(c.knots.end(), 11, 1.0);
    Catia_Power_Spans s;
    ASSERT_EQ(bspline_to_power_spans_opt(c.input(), 1e-3, &s), 0);
    EXPECT_EQ(s.q, 11);
    EXPECT_EQ(s.m, 1);
    double start[3], end[3];
    span_point(s, 0, 0.0, start);
    span_point(s, 0, 1.0, end);
    // At u = 0 the value is the constant coefficient alone, while at u = 1 it is the sum of all
    // twelve and collects their rounding, so the end gets a wider tolerance.
    EXPECT_NEAR(start[0], 0.0, 1e-12);
    EXPECT_NEAR(end[0], 11.0, 1e-9);
    free_power_spans_catia(&s);
}

TEST(PowerSpans, UnusableCurvesGiveNothing)
{
    // A cubic needs at least four poles. The knot count still fits the three given, 3 + 3 - 1 = 5,
    // so the pole count is what makes the curve unusable.
    Curve c = cubic({0, 0, 0, 1, 1}, 3); // fewer poles than the degree asks
    Catia_Power_Spans s;
    EXPECT_EQ(bspline_to_power_spans(c.input(), &s), -1);
    // A failed conversion leaves null coefficients, so there is nothing to free afterwards.
    EXPECT_EQ(s.coefficients, nullptr);
    EXPECT_EQ(bspline_to_power_spans_split(c.input(), &s), -1);
}

// ---------------------------------------------------------------- tiny segments

// Linear segments (q = 1) through the points, dim coordinates each.
struct Linear {
    // Two rows for a segment, the start point and the step to the next point. Segment i runs over
    // the breaks i to i + 1, so a break that disappears shows which segments were joined.
    std::vector<double> c, breaks;
    int m = 0;
    explicit Linear(const std::vector<std::vector<double>>& points)
    {
        m = static_cast<int>(points.size()) - 1;
        for (int i = 0; i < m; ++i) {
            c.insert(c.end(), points[i].begin(), points[i].end());
            for (size_t d = 0; d < points[i].size(); ++d)
                c.push_back(points[i + 1][d] - points[i][d]);
            breaks.push_back(i);
        }
        breaks.push_back(m);
    }
    double at(int i, int k, int d, int dim) const { return c[(i * 2 + k) * dim + d]; }
};

// Removal works in place: the arrays are shortened and m is lowered, while the vectors keep their
// size, so entries beyond the new m have no meaning.
TEST(TinySegments, PolySegmentsFoldIntoTheirNeighbours)
{
    const double tiny = 1e-9;
    { // a tiny middle segment goes to its predecessor, which now ends where it ended
        // Segment lengths are 1, 1e-9 and nearly 1 against a limit of 1e-7. The first one takes
        // over the end of the middle one, its step becomes 1 + tiny, and the breaks 0, 1, 2, 3
        // become 0, 2, 3.
        Linear l({{0, 0, 0}, {1, 0, 0}, {1 + tiny, 0, 0}, {2, 0, 0}});
        remove_tiny_poly_segments(l.c.data(), l.breaks.data(), &l.m, 1, 3, 1e-7);
        ASSERT_EQ(l.m, 2);
        EXPECT_DOUBLE_EQ(l.at(0, 1, 0, 3), 1 + tiny);
        EXPECT_EQ(l.at(1, 0, 0, 3), 1 + tiny);
        EXPECT_EQ(l.breaks[1], 2.0);
        EXPECT_EQ(l.breaks[2], 3.0);
    }
    { // a tiny first segment merges into the second, keeping its start
        Linear l({{0, 0, 0}, {tiny, 0, 0}, {1, 0, 0}});
        remove_tiny_poly_segments(l.c.data(), l.breaks.data(), &l.m, 1, 3, 1e-7);
        ASSERT_EQ(l.m, 1);
        EXPECT_EQ(l.at(0, 0, 0, 3), 0.0);
        EXPECT_DOUBLE_EQ(l.at(0, 1, 0, 3), 1.0);
        EXPECT_EQ(l.breaks[0], 0.0);
        EXPECT_EQ(l.breaks[1], 2.0);
    }
    { // a single tiny segment leaves nothing; a long one stays
        Linear a({{0, 0, 0}, {tiny, 0, 0}}), b({{0, 0, 0}, {1, 0, 0}});
        remove_tiny_poly_segments(a.c.data(), a.breaks.data(), &a.m, 1, 3, 1e-7);
        remove_tiny_poly_segments(b.c.data(), b.breaks.data(), &b.m, 1, 3, 1e-7);
        // With no neighbour to join, the count falls to 0, so a caller must be ready for an empty
        // curve. The uv variant keeps its last segment instead.
        EXPECT_EQ(a.m, 0);
        EXPECT_EQ(b.m, 1);
    }
}

// Cell borders lie at whole parameter values here. A tiny segment joins a neighbour in its own
// cell, since stretching one from another cell would carry it over the border; where no such
// neighbour exists at an end of the curve, the segment is dropped and the curve gets shorter by
// that much.
TEST(TinySegments, UvSegmentsStayWithinTheirPatchCells)
{
    const double tiny = 1e-7, tol = 1e-5;
    struct Case {
        const char* what;
        std::vector<std::vector<double>> points;
        int m;
        std::vector<double> breaks;
        std::vector<double> starts; // u of each segment's c0
        double end_u;               // u where the curve ends
    };
    const Case cases[] = {
        {"a tiny last segment is dropped",
         {{0.2, 0.5}, {0.8, 0.5}, {0.8 + tiny, 0.5}},
         1,
         {0, 1},
         {0.2},
         0.8},
        {"a tiny middle segment in its predecessor's cell joins it",
         {{0.2, 0.5}, {0.9, 0.5}, {0.9 + tiny, 0.5}, {1.5, 0.5}},
         2,
         {0, 2, 3},
         {0.2, 0.9 + tiny},
         1.5},
        {"a tiny middle segment across a cell border joins its successor",
         {{0.5, 0.5}, {1.05, 0.5}, {1.05 + tiny, 0.5}, {1.5, 0.5}},
         2,
         {0, 1, 3},
         {0.5, 1.05},
         1.5},
        {"a tiny first segment in the next one's cell merges into it",
         {{0.5, 0.5}, {0.5 + tiny, 0.5}, {0.9, 0.5}},
         1,
         {0, 2},
         {0.5},
         0.9},
        {"a tiny first segment across a border is dropped",
         {{0.9999999, 0.5}, {1.0000001, 0.5}, {1.6, 0.5}},
         1,
         {1, 2},
         {1.0000001},
         1.6},
        {"a curve of one tiny segment stays",
         {{0.5, 0.5}, {0.5 + tiny, 0.5}},
         1,
         {0, 1},
         {0.5},
         0.5 + tiny},
    };
    for (const Case& c : cases) {
        Linear l(c.points);
        // The dimension is fixed at 2 for uv curves, so it is not passed, unlike in the poly
        // variant.
        remove_tiny_uv_segments(l.c.data(), l.breaks.data(), &l.m, 1, tol);
        ASSERT_EQ(l.m, c.m) << c.what;
        for (int i = 0; i <= l.m; ++i) EXPECT_EQ(l.breaks[i], c.breaks[i]) << c.what;
        for (int i = 0; i < l.m; ++i) EXPECT_NEAR(l.at(i, 0, 0, 2), c.starts[i], 1e-15) << c.what;
        // Start plus step of the last segment is where the curve ends. It shows the difference
        // between dropping and joining: a dropped last segment leaves 0.8, a joined one would give
        // 0.8 + tiny.
        EXPECT_NEAR(l.at(l.m - 1, 0, 0, 2) + l.at(l.m - 1, 1, 0, 2), c.end_u, 1e-12) << c.what;
    }
}

// ---------------------------------------------------------------- turning spans

Curve uv_cubic(const std::vector<double>& poles, const std::vector<double>& knots)
{
    Curve c;
    // Two coordinates, so the conversions are also tried with a row width other than 3.
    c.dim = 2;
    c.poles = poles;
    c.knots = knots;
    return c;
}

TEST(TurningSpans, ASpanThatDoublesBackIsSplitAtItsMiddle)
{
    // One Bezier span out along u and back: its end derivative opposes its start.
    const Curve back = uv_cubic({0, 0, 3, 0, 3, 1, 0, 1}, {0, 0, 0, 2, 2, 2});
    int count = 0;
    double* turns = nullptr;
    ASSERT_EQ(find_reversing_spans(back.input(), &count, &turns), 0);
    ASSERT_EQ(count, 1);
    // The middle of the span in the curve's own parameter: the knots run from 0 to 2, so the split
    // is at 1.
    EXPECT_EQ(turns[0], 1.0);
    // The caller owns the list and releases it with free.
    std::free(turns);
    Catia_Power_Spans s;
    ASSERT_EQ(bspline_to_power_spans_split(back.input(), &s), 0);
    EXPECT_EQ(s.m, 2) << "one more segment than spans";
    EXPECT_EQ(s.breaks[1], 1.0);
    // Splitting changes the division into segments, not the shape, so the gap stays at rounding
    // level.
    EXPECT_LT(largest_gap(back, s), 1e-12);
    free_power_spans_catia(&s);
}

TEST(TurningSpans, ACurveThatGoesOnConvertsAsWithoutTheSplit)
{
    const Curve on = uv_cubic({0, 0, 1, 0.2, 2, 0.1, 3, 0.5, 4, 0.4}, {0, 0, 0, 0.4, 1, 1, 1});
    // Starts at a value that is no count, so the 0 below must have been written by the call.
    int count = -1;
    double* turns = nullptr;
    ASSERT_EQ(find_reversing_spans(on.input(), &count, &turns), 0);
    EXPECT_EQ(count, 0);
    // With no turns no list is allocated, so there is nothing to free.
    EXPECT_EQ(turns, nullptr);
    Catia_Power_Spans a, b;
    ASSERT_EQ(bspline_to_power_spans(on.input(), &a), 0);
    ASSERT_EQ(bspline_to_power_spans_split(on.input(), &b), 0);
    ASSERT_EQ(a.m, b.m);
    ASSERT_EQ(a.q, b.q);
    // Byte equality, not closeness: without a turn the split variant has to give the very same
    // numbers. The sizes come from a, which is why m and q are asserted equal first.
    EXPECT_EQ(std::memcmp(a.coefficients, b.coefficients, sizeof(double) * a.m * (a.q + 1) * 2), 0);
    EXPECT_EQ(std::memcmp(a.breaks, b.breaks, sizeof(double) * (a.m + 1)), 0);
    free_power_spans_catia(&a);
    free_power_spans_catia(&b);
}

} // namespace
