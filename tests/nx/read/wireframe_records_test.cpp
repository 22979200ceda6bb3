// The wireframe record builders from plain values: two-point strings, arcs with NX's matrix
// turned into the conic's axes, pcurves from NX's weighted poles (trimmed or not, rational or
// not), and conics and strings of the block replaced by pcurves.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/splines/pcurve_eval.h"
#include "nx/read/wireframe.h"

namespace {

// Bound for points evaluated straight from the poles; ends of cut or converted curves are compared
// to 1e-9 instead.
constexpr double TOL = 1e-12;

// Scope guard that lets the given number of store allocations succeed before they fail. The
// destructor passes -1 to lift the limit, so each use sits in its own braces and later allocations
// in the test are unaffected.
struct Allocation_Limit {
    explicit Allocation_Limit(long count) { gco_fail_allocations_after(count); }
    ~Allocation_Limit() { gco_fail_allocations_after(-1); }
};

TEST(Line_Record, OneSectionOfTheTwoEnds)
{
    const double a[3] = {1, 2, 3}, b[3] = {-4, 5.5, 6};
    void* record = nullptr;
    ASSERT_EQ(dr_ug_line(a, b, &record), 0);
    GCO_String* s = static_cast<GCO_String*>(record);
    ASSERT_EQ(s->nsections, 1);
    ASSERT_EQ(s->sections[0].npts, 2);
    const double expected[6] = {1, 2, 3, -4, 5.5, 6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s->sections[0].points[i], expected[i]);
    free_string(&s);
    // The address of a local stands in record before the failing calls, so that any write to the
    // output, even of null, shows up in the check below. From here on record owns nothing and must
    // not be freed.
    int sentinel = 0;
    record = &sentinel;
    EXPECT_EQ(dr_ug_line(nullptr, b, &record), -1);
    {
        Allocation_Limit none(0);
        EXPECT_EQ(dr_ug_line(a, b, &record), -1);
    }
    EXPECT_EQ(record, &sentinel);
}

TEST(Arc_Record, AnglesAsGivenAndNxRowsBecomeTheConicsColumns)
{
    // NX's matrix rows: X (0, 1, 0), Y (0, 0, 1), Z (1, 0, 0).
    const double matrix[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    const double centre[3] = {10, -2, 3};
    void* record = nullptr;
    ASSERT_EQ(dr_ug_arc(0.25, 4.5, centre, 7.5, matrix, &record), 0);
    GCO_Conic* c = static_cast<GCO_Conic*>(record);
    EXPECT_EQ(c->record_type, 2);
    EXPECT_EQ(c->type, 'a');
    EXPECT_EQ(c->vertex.x, 10);
    EXPECT_EQ(c->vertex.y, -2);
    EXPECT_EQ(c->vertex.z, 3);
    EXPECT_EQ(c->theta, 0);
    EXPECT_EQ(c->hmajor, 7.5);
    EXPECT_EQ(c->hminor, 0);
    EXPECT_EQ(c->start_angle, 0.25);
    EXPECT_EQ(c->end_angle, 4.5);
    // orient.m[i][j] is matrix[3 * j + i]: the Z row (1, 0, 0) becomes the third column, so
    // m[0][2] is matrix[6] = 1. The matrix is not symmetric, so rows copied without turning them
    // would fail here.
    const double orient[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(c->orient.m[i][j], orient[i][j]) << i << "," << j;
    free_conic(&c);
    int sentinel = 0;
    record = &sentinel;
    EXPECT_EQ(dr_ug_arc(0, 1, centre, 1, nullptr, &record), -1);
    {
        Allocation_Limit none(0);
        EXPECT_EQ(dr_ug_arc(0, 1, centre, 1, matrix, &record), -1);
    }
    EXPECT_EQ(record, &sentinel);
}

// NX's form of control points: each point times its weight, then the weight.
std::vector<double> weighted(const std::vector<std::array<double, 4>>& points)
{
    std::vector<double> out;
    // Four doubles go out for each pole: (1, 2, 0) of weight 0.125 becomes 0.125, 0.25, 0, 0.125.
    for (const auto& p : points)
        for (int k = 0; k < 4; ++k) out.push_back(k < 3 ? p[k] * p[3] : p[3]);
    return out;
}

// Owns the pcurve it builds. Build once per object and do not copy it: a second build would
// overwrite pc without freeing it, and a copy would free the same record again.
struct Bcurve {
    GCO_Pcurve* pc = nullptr;
    ~Bcurve() { free_pcurve(&pc); }
    int build(int order, double start, double end, const std::vector<double>& knots,
              const std::vector<double>& poles)
    {
        void* record = nullptr;
        // The pole count is the vector's length over 4, so poles must come in weighted form, as
        // weighted() makes them.
        const int r = dr_ug_bcurve(static_cast<int>(poles.size() / 4), order, start, end,
                                   knots.data(), poles.data(), &record);
        pc = static_cast<GCO_Pcurve*>(record);
        return r;
    }
    std::array<double, 3> at(double t) const
    {
        std::array<double, 3> p{};
        // ASSERT cannot be used in a function that returns a value, so a failed evaluation is
        // reported and the zeros of p go on to the caller's comparisons.
        EXPECT_EQ(eval_pcurve_n_pts(pc, 1, &t, 0, p.data()), 0);
        return p;
    }
    // The start point is in elements 0 to 2 and the end point in 3 to 5.
    std::array<double, 6> ends() const
    {
        std::array<double, 6> e{};
        EXPECT_EQ(pcurve_end_points(pc, e.data()), 0);
        return e;
    }
};

// A quadratic Bezier arch (0,0,0) (1,2,0) (2,0,0) of weight w throughout.
std::vector<double> arch(double w)
{
    return weighted({{0, 0, 0, w}, {1, 2, 0, w}, {2, 0, 0, w}});
}
// Six knots, poles plus order, for three poles of order 3; the parameter runs from 0 to 1.
const std::vector<double> BEZIER_KNOTS = {0, 0, 0, 1, 1, 1};

TEST(Bcurve_Record, RangeFromKnotOneToKnotNPlusOrderLessTwoIsUntrimmed)
{
    Bcurve b;
    ASSERT_EQ(b.build(3, 0, 1, BEZIER_KNOTS, arch(1)), 0);
    EXPECT_EQ(b.pc->record_type, 6);
    EXPECT_EQ(b.pc->kind, 'n');
    EXPECT_EQ(b.pc->degree, 2);
    EXPECT_EQ(b.pc->npoints, 3);
    EXPECT_EQ(b.pc->trim, 0);
    EXPECT_EQ(b.pc->uniform, 0);
    EXPECT_EQ(b.pc->closed, 0);
    EXPECT_EQ(b.pc->iges_type, 0);
    EXPECT_EQ(b.pc->planar, 0);
    // n + order - 2 knots from NX's second one.
    EXPECT_EQ(b.pc->knots[0], 0);
    // NX's first and last knots are dropped, so 0 0 0 1 1 1 is stored as 0 0 1 1.
    EXPECT_EQ(b.pc->knots[1], 0);
    EXPECT_EQ(b.pc->knots[2], 1);
    EXPECT_EQ(b.pc->knots[3], 1);
    const auto mid = b.at(0.5);
    EXPECT_NEAR(mid[0], 1, TOL);
    EXPECT_NEAR(mid[1], 1, TOL); // 2 t (1 - t) 2
}

TEST(Bcurve_Record, ANarrowerRangeIsCutToTheGivenParameters)
{
    Bcurve b;
    ASSERT_EQ(b.build(3, 0.25, 0.75, BEZIER_KNOTS, arch(1)), 0);
    // (1 - t)^2 P0 + 2 t (1 - t) P1 + t^2 P2 at t = 1/4 and 3/4.
    const auto e = b.ends();
    // At t = 1/4 the pole factors are 9/16, 6/16 and 1/16, so x = 6/16 + 2/16 = 0.5 and y = 12/16
    // = 0.75.
    EXPECT_NEAR(e[0], 0.5, 1e-9);
    EXPECT_NEAR(e[1], 0.75, 1e-9);
    EXPECT_NEAR(e[3], 1.5, 1e-9);
    EXPECT_NEAR(e[4], 0.75, 1e-9);
    // The start is already the curve's own, so just the end is cut; at t = 1/2 the arch is at (1,
    // 1).
    Bcurve only_end;
    ASSERT_EQ(only_end.build(3, 0, 0.5, BEZIER_KNOTS, arch(1)), 0);
    const auto f = only_end.ends();
    EXPECT_NEAR(f[3], 1, 1e-9);
    EXPECT_NEAR(f[4], 1, 1e-9);
}

TEST(Bcurve_Record, EqualWeightsAreNotRationalWhateverTheirValue)
{
    for (double w : {1.0, 2.0, 0.125}) {
        SCOPED_TRACE(w);
        Bcurve b;
        ASSERT_EQ(b.build(3, 0, 1, BEZIER_KNOTS, arch(w)), 0);
        EXPECT_EQ(b.pc->rational, 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(b.pc->points[4 * i + 3], 1);
        // The origin is the first pole as NX stores it; origin + control point is the point.
        EXPECT_EQ(b.pc->origin.x, 0);
        // The poles must be divided by the weight as well: setting the weights to 1 alone would
        // give (2, 2) here for w = 2.
        const auto mid = b.at(0.5);
        EXPECT_NEAR(mid[0], 1, TOL);
        EXPECT_NEAR(mid[1], 1, TOL);
    }
}

TEST(Bcurve_Record, UnequalWeightsMakeAnExactQuarterCircle)
{
    // The cosine of 45 degrees, the middle weight that makes a quadratic Bezier an exact quarter
    // circle.
    const double h = std::sqrt(0.5);
    Bcurve b;
    ASSERT_EQ(b.build(3, 0, 1, BEZIER_KNOTS, weighted({{3, 0, 0, 1}, {3, 1, 0, h}, {2, 1, 0, 1}})),
              0);
    EXPECT_EQ(b.pc->rational, 1);
    EXPECT_EQ(b.pc->origin.x, 3);
    EXPECT_NEAR(b.pc->points[4 + 3], h, TOL);
    // The arc of radius 1 about (2, 0, 0): its middle at 45 degrees.
    const auto mid = b.at(0.5);
    // x is (0.25 * 3 + 0.5 * h * 3 + 0.25 * 2) / (0.5 + 0.5 * h), which comes to 2 + (0.5 + h) /
    // (1 + h); as h * h = 0.5, the fraction is h itself.
    EXPECT_NEAR(mid[0], 2 + h, 1e-12);
    EXPECT_NEAR(mid[1], h, 1e-12);
}

TEST(Bcurve_Record, FirstPoleOfOtherWeightStillPlacesEveryPoint)
{
    Bcurve b;
    ASSERT_EQ(b.build(2, 0, 1, {0, 0, 1, 1}, weighted({{1, 2, 3, 4}, {5, 6, 7, 4}})), 0);
    // The origin keeps the weighted value while the curve starts at x = 1, so the first control
    // point has to be the offset -3, not 0.
    EXPECT_EQ(b.pc->origin.x, 4); // 1 x 4
    const auto e = b.ends();
    const double expected[6] = {1, 2, 3, 5, 6, 7};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(e[i], expected[i], TOL);
}

TEST(Bcurve_Record, FailuresGiveTheirCodeAndStoreNothing)
{
    int sentinel = 0;
    const std::vector<double> poles = arch(1);
    // Each call starts with the sentinel in record and checks that it is still there, so every
    // failure below is also tested for leaving the output alone.
    auto run = [&](int n, int order, double start, double end, const double* knots,
                   const double* p) {
        void* record = &sentinel;
        const int r = dr_ug_bcurve(n, order, start, end, knots, p, &record);
        EXPECT_EQ(record, &sentinel);
        return r;
    };
    const double* k = BEZIER_KNOTS.data();
    EXPECT_EQ(run(3, 3, 0.75, 0.25, k, poles.data()), -3); // a reversed range cannot be cut
    EXPECT_EQ(run(0, 3, 0, 1, k, poles.data()), -2);
    EXPECT_EQ(run(3, 0, 0, 1, k, poles.data()), -2);
    EXPECT_EQ(run(2, 3, 0, 1, k, poles.data()), -2); // an order above the poles
    EXPECT_EQ(run(3, 3, 0, 1, nullptr, poles.data()), -2);
    EXPECT_EQ(run(3, 3, 0, 1, k, nullptr), -2);
    std::vector<double> zero = poles;
    // The weight of the middle pole, by which its coordinates would have to be divided.
    zero[4 + 3] = 0;
    EXPECT_EQ(run(3, 3, 0, 1, k, zero.data()), -2);
    {
        Allocation_Limit none(0);
        EXPECT_EQ(run(3, 3, 0, 1, k, poles.data()), -1);
    }
    {
        // The first allocation succeeds and the next fails, which gives -2 where failure of the
        // first gives -1.
        Allocation_Limit work_only(1);
        EXPECT_EQ(run(3, 3, 0, 1, k, poles.data()), -2);
    }
}

// A few slots of the block, each freed with its record at the end.
struct Slots {
    GCO_Data slots[4] = {};
    ~Slots()
    {
        for (int i = 0; i < 4; ++i) {
            free_gco_entity(slots, i);
            // The header goes last because it holds the type of the entity in the slot.
            gco_free(slots[i].header);
        }
    }
    // Takes over the entity; id must be 0 to 3 and the slot still empty, as nothing here checks
    // the range or frees an earlier record. The default he_id marks a live slot, -1 a retired one.
    void put(int id, int type, void* entity, int he_id = 5)
    {
        slots[id].header = create_entity_header(GCO_HEADER_FULL, type, 1, 'm', 'y', 'y', 'g');
        slots[id].entity = entity;
        slots[id].he_id = he_id;
    }
};

// An arc of radius 2 about the origin in the XY plane, so angle t lies at (2 cos t, 2 sin t, 0).
// The caller owns it until it is put into a slot.
GCO_Conic* arc(double start, double end)
{
    const double centre[3] = {0, 0, 0};
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    void* record = nullptr;
    EXPECT_EQ(dr_ug_arc(start, end, centre, 2, identity, &record), 0);
    return static_cast<GCO_Conic*>(record);
}

TEST(Curve_To_Pcurve, ConicAndStringReplacedOthersLeft)
{
    Slots s;
    s.put(0, GCO_CONIC, arc(0, M_PI / 2));
    const double a[3] = {0, 0, 0}, b[3] = {3, 4, 0};
    void* line = nullptr;
    ASSERT_EQ(dr_ug_line(a, b, &line), 0);
    s.put(1, GCO_STRING, line);
    s.put(2, GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    // The answer is 1 for a curve replaced, 0 for an entity left as it was and -1 for a slot
    // refused. After a 1 the slot holds a pcurve, so the conic is no longer to be reached through
    // it.
    EXPECT_EQ(convert_curve_to_pcurve(s.slots, 0), 1);
    EXPECT_EQ(s.slots[0].header->entity_type, GCO_PCURVE);
    std::array<double, 6> e{};
    ASSERT_EQ(pcurve_end_points(static_cast<GCO_Pcurve*>(s.slots[0].entity), e.data()), 0);
    EXPECT_NEAR(e[0], 2, 1e-9);
    EXPECT_NEAR(e[1], 0, 1e-9);
    EXPECT_NEAR(e[3], 0, 1e-9);
    EXPECT_NEAR(e[4], 2, 1e-9);
    EXPECT_EQ(convert_curve_to_pcurve(s.slots, 1), 1);
    EXPECT_EQ(s.slots[1].header->entity_type, GCO_PCURVE);
    const GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(s.slots[1].entity);
    EXPECT_EQ(pc->degree, 1);
    ASSERT_EQ(pcurve_end_points(const_cast<GCO_Pcurve*>(pc), e.data()), 0);
    EXPECT_NEAR(e[3], 3, 1e-9);
    EXPECT_NEAR(e[4], 4, 1e-9);
    EXPECT_EQ(convert_curve_to_pcurve(s.slots, 2), 0);
    EXPECT_EQ(s.slots[2].header->entity_type, GCO_POINT);
}

TEST(Curve_To_Pcurve, ARefusedConicStaysAndRetiredSlotsAreRefused)
{
    Slots s;
    GCO_Conic* wide = arc(0, 7); // more than a full turn: no exact pcurve
    s.put(0, GCO_CONIC, wide);
    EXPECT_EQ(convert_curve_to_pcurve(s.slots, 0), 0);
    EXPECT_EQ(s.slots[0].header->entity_type, GCO_CONIC);
    // The same pointer, not just the same type, shows that the conic was neither rebuilt nor
    // swapped.
    EXPECT_EQ(s.slots[0].entity, wide);
    // This arc is within a full turn, so the he_id of -1 is what gets it refused.
    s.put(1, GCO_CONIC, arc(0, 1), -1);
    EXPECT_EQ(convert_curve_to_pcurve(s.slots, 1), -1);
    EXPECT_EQ(s.slots[1].header->entity_type, GCO_CONIC);
    // A string of one point makes no pcurve: it stays as it was.
    GCO_String* dot = create_string(GCO_STRING_POINTS, 1, 1.0, 2.0, 3.0, GCO_STRING_END);
    s.put(3, GCO_STRING, dot);
    EXPECT_EQ(convert_curve_to_pcurve(s.slots, 3), 0);
    EXPECT_EQ(s.slots[3].header->entity_type, GCO_STRING);
    EXPECT_EQ(s.slots[3].entity, dot);
    // The he_id is a live one here, which leaves the null header as the reason for the refusal.
    s.slots[2].he_id = 3; // no header
    EXPECT_EQ(convert_curve_to_pcurve(s.slots, 2), -1);
    EXPECT_EQ(convert_curve_to_pcurve(nullptr, 0), -1);
    EXPECT_EQ(convert_curve_to_pcurve(s.slots, -1), -1);
}

} // namespace
