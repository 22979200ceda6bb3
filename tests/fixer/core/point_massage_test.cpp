// The massage engine with targets of the test's own: the knots asked by the
// check between poles, the level limits, the end poles and the states the
// check points are handed.
#include "fixer/core/point_massage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "fixer/core/edge_massage.h"
#include "tests/support/fixer/core2_fixtures.h"
#include "tests/support/kernel/zid_records.h"

using namespace core2_test;

namespace {

// A straight degree-p curve along x over the knots, poles at their Greville points.
struct Line_Curve {
    int p;
    std::vector<double> knots, poles;
    int n() const { return static_cast<int>(knots.size()) - p + 1; }
    Line_Curve(int degree, std::vector<double> k) : p(degree), knots(std::move(k))
    {
        for (int i = 0; i < n(); ++i) {
            double g = 0;
            for (int j = 0; j < p; ++j) {
                const int at = std::min(i + j, static_cast<int>(knots.size()) - 1);
                g += knots[at];
            }
            poles.insert(poles.end(), {g / p, 0, 0});
        }
    }
    Massage_Curve curve() { return Massage_Curve{n(), p, 0, knots.data(), poles.data(), nullptr}; }
};

// The rules of an offset target: every point on the x axis, check points of
// the chosen spans (span i holds x in (i - 1, i)) off by `off` while the level
// is at most last_level. converged records the pole count.
Massage_Rules offset_rules(const double* counts, double off, std::set<int> spans, int last_level,
                           int* level_now, int* poles_out)
{
    Massage_Rules r;
    std::copy(counts, counts + 4, r.counts_above);
    r.place = [=](const Vec3& from, Vec3* target, double*, Massage_Step step, int, int) {
        *target = Vec3{from.x, 0, 0};
        const int span = static_cast<int>(std::floor(from.x)) + 1;
        if (step == Massage_Step::Midpoint && *level_now <= last_level && spans.count(span))
            target->y = off;
        return MASSAGE_PLACED;
    };
    r.converged = [=](const Massage_Curve& c, int) {
        *poles_out = c.n;
        return 0;
    };
    return r;
}

} // namespace

TEST(PointMassage, KnotsAskedByTheCheckErrorForCurveAndSurfaceTables)
{
    // One cubic Bezier span on [0, 1]: its three check points all ask in span
    // 1, so the refined curve has 4 + asked poles. 20 t asks 2 onto a curve,
    // 3 onto a surface; 200 t asks 3 and 5.
    const double t = 1e-3;
    struct Case {
        const double* table;
        double error;
        int poles;
    } cases[] = {{kCurveMassageCounts, 20 * t, 6},
                 {kSurfaceMassageCounts, 20 * t, 7},
                 {kCurveMassageCounts, 200 * t, 7},
                 {kSurfaceMassageCounts, 200 * t, 9},
                 {kCurveMassageCounts, 0.5 * t, 4}};
    for (const Case& c : cases) {
        Line_Curve line(3, {0, 0, 0, 1, 1, 1});
        int level = 0, poles = 0;
        // The snap of the first pole counts the levels: 1 the first call,
        // 2 the refined one, where the target no longer lies off.
        Massage_Rules r = offset_rules(c.table, c.error, {1}, 1, &level, &poles);
        auto inner = r.place;
        r.place = [&](const Vec3& f, Vec3* to, double* s, Massage_Step st, int pass, int seeded) {
            if (st == Massage_Step::Snap && f.x == 0.0) ++level;
            return inner(f, to, s, st, pass, seeded);
        };
        EXPECT_EQ(massage_points(r, t, line.curve(), 0), 0) << c.error / t;
        EXPECT_EQ(poles, c.poles) << c.error / t;
    }
}

TEST(PointMassage, LevelSixRefinesOnlyWithFewNewKnots)
{
    // Degree 1 over the knots 0 .. 9: ten distinct knots, spans 1 .. 9, every
    // pole interpolated. Errors of 2 t in spans 1 and 3 ask 1, 2, 3, 4: four
    // new knots; in spans 2 and 6 they ask 1, 2, 3, 5, 6, 7: six.
    const double t = 1e-3;
    struct Case {
        std::set<int> spans;
        int rc, poles;
    } cases[] = {{{1, 3}, 0, 14}, {{2, 6}, -1, 0}};
    for (const Case& c : cases) {
        std::vector<double> k;
        for (int i = 0; i <= 9; ++i) k.push_back(i);
        Line_Curve line(1, k);
        int level = 5, poles = 0; // worked at level 6
        Massage_Rules r = offset_rules(kCurveMassageCounts, 2 * t, c.spans, 6, &level, &poles);
        auto inner = r.place;
        r.place = [&](const Vec3& f, Vec3* to, double* s, Massage_Step st, int pass, int seeded) {
            if (st == Massage_Step::Snap && f.x == 0.0) ++level;
            return inner(f, to, s, st, pass, seeded);
        };
        EXPECT_EQ(massage_points(r, t, line.curve(), 5), c.rc);
        EXPECT_EQ(poles, c.poles);
    }
}

TEST(PointMassage, EndPolesAreSnappedAndNeverMove)
{
    // The target is the line y = 1: every point's foot. The ends go there
    // before the passes; the inner poles are pulled there by the passes.
    Line_Curve line(3, {0, 0, 0, 0.5, 1, 1, 1});
    line.poles[1] = 0.3; // pole 0 at y 0.3
    int poles = 0;
    std::vector<Vec3> snapped;
    Massage_Rules r;
    r.place = [&](const Vec3& from, Vec3* target, double*, Massage_Step step, int, int) {
        *target = Vec3{from.x, 1, 0};
        if (step == Massage_Step::Snap) snapped.push_back(from);
        return MASSAGE_PLACED;
    };
    r.converged = [&](const Massage_Curve& c, int) {
        poles = c.n;
        return 0;
    };
    ASSERT_EQ(massage_points(r, 1e-6, line.curve(), 0), 0);
    ASSERT_EQ(snapped.size(), 2u);
    EXPECT_DOUBLE_EQ(snapped[0].y, 0.3);
    // Snapped once, untouched by the passes: exactly the target.
    EXPECT_EQ(line.poles[1], 1.0);
    EXPECT_EQ(line.poles[3 * (line.n() - 1) + 1], 1.0);
    EXPECT_EQ(line.poles[0], 0.0);
    for (int i = 1; i + 1 < line.n(); ++i) EXPECT_NEAR(line.poles[3 * i + 1], 1.0, 1e-6);
}

TEST(PointMassage, CheckPointsAcrossTheSeamTakeTheUnwrappedMean)
{
    // A closed cylinder psurface (u 0 .. 4 round the circle): the two poles'
    // projections lie at u = 3.9 and 0.1; the check point between them gets
    // u = 4.0 (or 0.0), not the plain mean 2.0.
    Model m;
    const int cyl = m.add(GCO_PSURFACE, zid_records::closed_cylinder_psurface(1.0, 1.0));
    Line_Curve line(1, {0, 1});
    std::vector<double> mid_u;
    Massage_Rules r;
    r.place = [&](const Vec3& from, Vec3* target, double* state, Massage_Step step, int, int) {
        *target = from;
        if (step == Massage_Step::Midpoint)
            mid_u.push_back(state[0]);
        else {
            state[0] = from.x < 0.5 ? 3.9 : 0.1;
            state[1] = 0.5;
        }
        return MASSAGE_PLACED;
    };
    r.unwrap = [&](std::vector<double>* states) { unwrap_massage_states(&m.b, cyl, -1, states); };
    r.converged = [](const Massage_Curve&, int) { return 0; };
    ASSERT_EQ(massage_points(r, 1e-3, line.curve(), 0), 0);
    ASSERT_EQ(mid_u.size(), 1u);
    EXPECT_NEAR(std::fmod(mid_u[0], 4.0), 0.0, 1e-12);
}

TEST(PointMassage, FailedPlacementAndBadCurvesReturnMinusOne)
{
    Line_Curve line(2, {0, 0, 1, 1});
    Massage_Rules r;
    r.converged = [](const Massage_Curve&, int) { return 0; };
    EXPECT_EQ(massage_points(r, 1e-3, line.curve(), 0), -1); // no place
    r.place = [](const Vec3&, Vec3*, double*, Massage_Step step, int, int) {
        return step == Massage_Step::Pass ? MASSAGE_PLACE_FAILED : MASSAGE_PLACED;
    };
    EXPECT_EQ(massage_points(r, 1e-3, line.curve(), 0), -1);
    Massage_Curve bad = line.curve();
    bad.rational = 1; // no weights
    EXPECT_EQ(massage_points(r, 1e-3, bad, 0), -1);
}
