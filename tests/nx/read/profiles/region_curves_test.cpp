#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "geometry/curves/curve_edit.h"
#include "nx/read/profiles/contour_planes.h"
#include "tests/nx/read/profiles/plane_curves_fixture.h"

namespace {

using plane_curves_test::Plane_Curves_Test;

const double kPi = 4.0 * std::atan(1.0);
const double kXyPlane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A flat corner list (x, y per corner) of a closed polygon or of the copies a region gives.
using Corners = std::vector<std::vector<double>>;

class Region_Curves_Test : public Plane_Curves_Test {
protected:
    // Lines from (x0, y0) to (x1, y1) at z 0, one per row, mapped into the plane (o, u, v).
    std::vector<int> lines(const Corners& rows, const double* plane = kXyPlane)
    {
        std::vector<int> ids;
        for (const auto& r : rows) {
            double a[3], b[3];
            map(plane, r[0], r[1], a);
            map(plane, r[2], r[3], b);
            ids.push_back(line(a[0], a[1], a[2], b[0], b[1], b[2]));
        }
        return ids;
    }
    static void map(const double* plane, double x, double y, double* out)
    {
        for (int c = 0; c < 3; ++c) out[c] = plane[c] + x * plane[3 + c] + y * plane[6 + c];
    }
    std::vector<double> points_of(int id)
    {
        const GCO_String* s = model_.record<GCO_String>(id);
        return std::vector<double>(s->sections[0].points, s->sections[0].points + 6);
    }
    // The region's copies are lines with the ends expected (in the plane's x, y).
    void expect_copies(const std::vector<int>& region, const Corners& want,
                       const double* plane = kXyPlane)
    {
        ASSERT_EQ(region.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE("copy " + std::to_string(i));
            const GCO_Data& slot = model_.slot(region[i]);
            ASSERT_NE(slot.header, nullptr);
            EXPECT_EQ(slot.header->entity_type, GCO_STRING);
            EXPECT_EQ(slot.he_id, 0);
            const std::vector<double> got = points_of(region[i]);
            double a[3], b[3];
            map(plane, want[i][0], want[i][1], a);
            map(plane, want[i][2], want[i][3], b);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(got[c], a[c], 1e-9);
                EXPECT_NEAR(got[3 + c], b[c], 1e-9);
            }
        }
    }
    std::vector<std::vector<double>> snapshot(const std::vector<int>& ids)
    {
        std::vector<std::vector<double>> out;
        for (int id : ids) out.push_back(points_of(id));
        return out;
    }
    int run(const double* plane, const double* point, const std::vector<int>& ids,
            std::vector<int>* region, int capacity = -1)
    {
        const int rc = select_region_curves(plane, point, model_.slots(),
                                            capacity < 0 ? model_.block.max_ents : capacity, &next_,
                                            static_cast<int>(ids.size()), ids.data(), region);
        // The copies are the model's from now on: freed with it.
        if (next_ > model_.block.num_ents) model_.block.num_ents = next_;
        return rc;
    }
    void start_next() { next_ = model_.block.num_ents; }

    int next_ = 0;
};

// Four long lines crossing like '#': the loop around (2, 1) is the square between them, each
// line cut at its two crossings.
const Corners kHash = {{-1, 0, 5, 0}, {4, -1, 4, 5}, {5, 4, -1, 4}, {0, 5, 0, -1}};
const Corners kHashSquare = {{0, 0, 4, 0}, {4, 0, 4, 4}, {4, 4, 0, 4}, {0, 4, 0, 0}};

TEST_F(Region_Curves_Test, CrossingLinesGiveTheLoopsTrimmedCopies)
{
    const std::vector<int> ids = lines(kHash);
    const auto before = snapshot(ids);
    start_next();
    const int first_copy = next_;
    const double point[3] = {2, 1, 0};
    std::vector<int> region;
    std::string out = messages([&] { EXPECT_EQ(run(kXyPlane, point, ids, &region), 0); });
    expect_copies(region, kHashSquare);
    EXPECT_EQ(region,
              (std::vector<int>{first_copy, first_copy + 1, first_copy + 2, first_copy + 3}));
    EXPECT_EQ(next_, first_copy + 4);
    EXPECT_EQ(snapshot(ids), before);
    // The ray from (2, 1) to (2, 201) crosses the top line 3 units up.
    EXPECT_TRUE(has(out, "<FEAT> : START Curve " + std::to_string(ids[2]) +
                             " : Nint = 1 : Ints : 0.015000 \n"))
        << out;
    EXPECT_TRUE(has(out, "<FEAT> : Start found on curve " + std::to_string(ids[2]) +
                             " : Int : 0.500000 \n"))
        << out;
    EXPECT_TRUE(has(out, "<FEAT> : Original curves : 4 Used in region 4\n")) << out;
    EXPECT_FALSE(has(out, "ERROR")) << out;
}

// A plane standing on its side: the curves are turned into its frame for the walk and back
// after it; the copies lie where the loop lies in the model. A v axis neither unit nor at right
// angles to u gives the same loop, and the curves still come back as they were.
TEST_F(Region_Curves_Test, ATiltedPlaneIsWalkedInItsFrameAndTheCurvesTurnedBack)
{
    const double planes[2][9] = {{3, 1, 2, 0, 0.6, 0.8, 0, -0.8, 0.6},
                                 {3, 1, 2, 0, 0.6, 0.8, 0, -1.3, 1.6}};
    for (const double* plane : planes) {
        const std::vector<int> ids = lines(kHash, plane);
        const auto before = snapshot(ids);
        start_next();
        double point[3];
        map(plane, 2, 1, point);
        std::vector<int> region;
        std::string out = messages([&] { EXPECT_EQ(run(plane, point, ids, &region), 0); });
        expect_copies(region, kHashSquare, plane);
        const auto after = snapshot(ids);
        for (size_t i = 0; i < ids.size(); ++i)
            for (int c = 0; c < 6; ++c) EXPECT_NEAR(after[i][c], before[i][c], 1e-12);
        EXPECT_TRUE(has(out, "<FEAT> : region point rotate : 0.000000 0.000000 1.000000\n")) << out;
        EXPECT_FALSE(has(out, "ERROR")) << out;
    }
}

// A normal along z (either way) is not turned: the ray runs up the model's y, so from (2, 1)
// it meets the top edge, although v points down.
TEST_F(Region_Curves_Test, ANormalAlongZLeavesTheCurvesWhereTheyAre)
{
    const Corners square = {{0, 0, 4, 0}, {4, 0, 4, 4}, {4, 4, 0, 4}, {0, 4, 0, 0}};
    const double planes[2][9] = {{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 1, 0, 0, 0, -1, 0}};
    for (const double* plane : planes) {
        const std::vector<int> ids = lines(square);
        const auto before = snapshot(ids);
        start_next();
        const double point[3] = {2, 1, 0};
        std::vector<int> region;
        std::string out = messages([&] { EXPECT_EQ(run(plane, point, ids, &region), 0); });
        EXPECT_TRUE(has(out, "Start found on curve " + std::to_string(ids[2]) + " :")) << out;
        EXPECT_EQ(snapshot(ids), before);
        expect_copies(region, square);
    }
}

// A C-shaped polygon: the ray from (2, 1) crosses three edges; the walk starts on the nearest.
// Its two inner corners turn right: the walk reverses on the edge after the first, and closes
// on its start edge across the second, which still keeps the whole start edge.
TEST_F(Region_Curves_Test, TheNearestCrossingStartsTheWalkAndInnerCornersKeepTheLoop)
{
    const Corners c_shape = {{0, 0, 6, 0}, {6, 0, 6, 6}, {6, 6, 0, 6}, {0, 6, 0, 4},
                             {0, 4, 4, 4}, {4, 4, 4, 2}, {4, 2, 0, 2}, {0, 2, 0, 0}};
    const std::vector<int> ids = lines(c_shape);
    start_next();
    const double point[3] = {2, 1, 0};
    std::vector<int> region;
    std::string out = messages([&] { EXPECT_EQ(run(kXyPlane, point, ids, &region), 0); });
    for (int far : {2, 4})
        EXPECT_TRUE(has(out, "<FEAT> : START Curve " + std::to_string(ids[far]) + " :")) << out;
    EXPECT_TRUE(has(out, "<FEAT> : Start found on curve " + std::to_string(ids[6]) +
                             " : Int : 0.500000 \n"))
        << out;
    expect_copies(region, c_shape);
}

// Listed clockwise: nothing ahead on the first step, so the walk turns to the previous curve.
TEST_F(Region_Curves_Test, AClockwiseListIsWalkedBackwards)
{
    const Corners cw = {{0, 0, 0, 4}, {0, 4, 4, 4}, {4, 4, 4, 0}, {4, 0, 0, 0}};
    const std::vector<int> ids = lines(cw);
    start_next();
    const double point[3] = {2, 1, 0};
    std::vector<int> region;
    EXPECT_EQ(run(kXyPlane, point, ids, &region), 0);
    expect_copies(region, cw);
}

// The ray grows by 100 a round for 100 rounds: 10100 above the point is its last reach.
TEST_F(Region_Curves_Test, NothingAboveThePointWithinTheRaysReachFails)
{
    for (double gap : {10050.0, 10150.0}) {
        SCOPED_TRACE(gap);
        const double y = 1 + gap;
        const std::vector<int> ids =
            lines({{0, y, 4, y}, {4, y, 4, y + 4}, {4, y + 4, 0, y + 4}, {0, y + 4, 0, y}});
        start_next();
        const int before = next_;
        const double point[3] = {2, 1, 0};
        std::vector<int> region = {99};
        int rc = 0;
        std::string out = messages([&] { rc = run(kXyPlane, point, ids, &region); });
        if (gap < 10100) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(region.size(), 4u);
            EXPECT_TRUE(has(out, "<FEAT> : region point line point 2 : 2.000000 10101.000000 "
                                 "0.000000\n"))
                << out;
            continue;
        }
        EXPECT_EQ(rc, -1);
        EXPECT_TRUE(region.empty());
        EXPECT_EQ(next_, before);
        EXPECT_TRUE(has(out, "ERROR : Failed to find region point start curve\n")) << out;
        EXPECT_FALSE(has(out, "line point 2 : 2.000000 10201.000000")) << out;
    }
}

// Neighbours in the list that never meet: reversing once on the curve does not help, and the
// walk gives up with nothing copied and the curves as they were.
TEST_F(Region_Curves_Test, AListWhoseNeighboursDoNotMeetFails)
{
    const Corners shuffled = {{4, 4, 0, 4}, {0, 4, 0, 0}, {4, 0, 4, 4}, {0, 0, 4, 0}};
    const double plane[9] = {0, 0, 0, 0, 0.6, 0.8, 0, -0.8, 0.6};
    const std::vector<int> ids = lines(shuffled, plane);
    const auto before = snapshot(ids);
    start_next();
    const int first = next_;
    double point[3];
    map(plane, 2, 1, point);
    std::vector<int> region;
    std::string out = messages([&] { EXPECT_EQ(run(plane, point, ids, &region), -1); });
    EXPECT_TRUE(has(out, "ERROR : Failed to correctly process region point\n")) << out;
    EXPECT_TRUE(region.empty());
    EXPECT_EQ(next_, first);
    EXPECT_EQ(model_.slot(first).header, nullptr);
    const auto after = snapshot(ids);
    for (size_t i = 0; i < ids.size(); ++i)
        for (int c = 0; c < 6; ++c) EXPECT_NEAR(after[i][c], before[i][c], 1e-12);
}

// The copies stop at the capacity: those made stay in the model, next id counts them, the
// slot at the capacity is never written and the call fails with no region listed.
TEST_F(Region_Curves_Test, CopiesNeverReachTheCapacity)
{
    const std::vector<int> ids = lines(kHash);
    start_next();
    const int first = next_;
    const double point[3] = {2, 1, 0};
    std::vector<int> region;
    std::string out =
        messages([&] { EXPECT_EQ(run(kXyPlane, point, ids, &region, first + 2), -1); });
    EXPECT_TRUE(has(out, "ERROR : in region point copy : curve " + std::to_string(ids[2]) + "\n"))
        << out;
    EXPECT_TRUE(region.empty());
    EXPECT_EQ(next_, first + 2);
    expect_copies({first, first + 1}, {kHashSquare[0], kHashSquare[1]});
    EXPECT_EQ(model_.slot(first + 2).header, nullptr);
    EXPECT_EQ(model_.slot(first + 2).entity, nullptr);
}

// A loop of 150 edges: the walk stops after 100 steps without closing. The start edge was
// entered where the ray crossed it, a parameter the walk never stores: its copy runs from the
// start of its range, the whole edge.
TEST_F(Region_Curves_Test, AWalkOfAHundredStepsKeepsTheStartCurveFromItsRangesStart)
{
    const int n = 150;
    ASSERT_EQ(expand_gco_block(&model_.block, 300), 0);
    Corners edges;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n, b = 2 * kPi * (i + 1) / n;
        edges.push_back({10 * std::cos(a), 10 * std::sin(a), 10 * std::cos(b), 10 * std::sin(b)});
    }
    const std::vector<int> ids = lines(edges);
    start_next();
    const double point[3] = {0, 0, 0};
    std::vector<int> region;
    std::string out = messages([&] { EXPECT_EQ(run(kXyPlane, point, ids, &region), 0); });
    EXPECT_TRUE(has(out, "Start found on curve " + std::to_string(ids[37]) + " :")) << out;
    const Corners used(edges.begin() + 37, edges.begin() + 137);
    expect_copies(region, used);
    EXPECT_TRUE(has(out, "<FEAT> : 137 : Curve " + std::to_string(ids[137]) + " : NOT Used\n"));
    EXPECT_TRUE(has(out, "<FEAT> : Original curves : 150 Used in region 100\n")) << out;
}

// Without KWL_DEBUG the walk's traces are silent, but the start still reaches the debug channel.
TEST_F(Region_Curves_Test, TheStartLineIsWrittenWheneverTheDebugChannelIsOn)
{
    const std::vector<int> ids = lines(kHash);
    start_next();
    nx_reader_environment.debug = false;
    const double point[3] = {2, 1, 0};
    std::vector<int> region;
    std::string out = messages([&] { EXPECT_EQ(run(kXyPlane, point, ids, &region), 0); });
    EXPECT_EQ(out,
              "<FEAT> : Start found on curve " + std::to_string(ids[2]) + " : Int : 0.500000 \n");
}

TEST_F(Region_Curves_Test, BadArgumentsFailBeforeAnythingIsTouched)
{
    const std::vector<int> ids = lines(kHash);
    start_next();
    const double point[3] = {2, 1, 0};
    std::vector<int> region;
    const std::vector<int> outside = {ids[0], ids[1], 1000000};
    std::string out = messages([&] { EXPECT_EQ(run(kXyPlane, point, outside, &region), -1); });
    EXPECT_TRUE(has(out, "ERROR : region point curve 1000000 outside the model\n")) << out;
    const std::vector<int> none;
    EXPECT_EQ(run(kXyPlane, point, none, &region), -1);
    const double flat[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    out = messages([&] { EXPECT_EQ(run(flat, point, ids, &region), -1); });
    EXPECT_TRUE(has(out, "ERROR : in region point rotate\n")) << out;
    EXPECT_EQ(select_region_curves(kXyPlane, point, model_.slots(), model_.block.max_ents, nullptr,
                                   4, ids.data(), &region),
              -1);
    EXPECT_EQ(next_, model_.block.num_ents);
}

// A listed slot that holds no curve cannot be turned: reported, the others turned and always
// turned back, and the walk cannot pass it.
TEST_F(Region_Curves_Test, ACurveThatCannotBeTurnedIsReportedAndTheRestRestored)
{
    const double plane[9] = {0, 0, 0, 0, 0.6, 0.8, 0, -0.8, 0.6};
    std::vector<int> ids = lines(kHash, plane);
    const auto before = snapshot(ids);
    const int empty = model_.add(GCO_POINT, nullptr);
    ids.push_back(empty);
    start_next();
    double point[3];
    map(plane, 2, 1, point);
    std::vector<int> region;
    std::string out = messages([&] { EXPECT_EQ(run(plane, point, ids, &region), -1); });
    EXPECT_TRUE(has(out, "ERROR : in region point rotate : curve " + std::to_string(empty) + "\n"))
        << out;
    EXPECT_FALSE(has(out, "rotate back")) << out;
    ids.pop_back();
    const auto after = snapshot(ids);
    for (size_t i = 0; i < ids.size(); ++i)
        for (int c = 0; c < 6; ++c) EXPECT_NEAR(after[i][c], before[i][c], 1e-12);
}

} // namespace

namespace {

using plane_curves_test::Plane_Curves_Test;

const double kHalfPi = 2.0 * std::atan(1.0);

class Region_Arcs_Test : public Plane_Curves_Test {
protected:
    int run(const double* point, const std::vector<int>& ids, std::vector<int>* region)
    {
        next_ = model_.block.num_ents;
        const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const int rc =
            select_region_curves(plane, point, model_.slots(), model_.block.max_ents, &next_,
                                 static_cast<int>(ids.size()), ids.data(), region);
        if (next_ > model_.block.num_ents) model_.block.num_ents = next_;
        return rc;
    }
    const GCO_Conic* conic(int id) { return model_.record<GCO_Conic>(id); }
    int next_ = 0;
};

// A half disc: the arc over a diameter. The arc is kept whole, 0 to pi.
TEST_F(Region_Arcs_Test, AHalfDiscKeepsItsArcAndDiameter)
{
    const std::vector<int> ids = {line(-2, 0, 0, 2, 0, 0), arc(0, 0, 0, 2, 0, 4 * kHalfPi / 2)};
    const double point[3] = {0, 1, 0};
    std::vector<int> region;
    std::string out = messages([&] { EXPECT_EQ(run(point, ids, &region), 0); });
    ASSERT_EQ(region.size(), 2u) << out;
    EXPECT_NEAR(conic(region[1])->start_angle, 0.0, 1e-9);
    EXPECT_NEAR(conic(region[1])->end_angle, 2 * kHalfPi, 1e-9);
    EXPECT_TRUE(has(out, "Start found on curve " + std::to_string(ids[1]) + " : Int : 1.570796"))
        << out;
}

// A full circle cut by a chord along its diameter line: the loop above the chord is the upper
// half of the circle (its crossings behind the ray's are taken one turn on) and the chord's part
// inside the circle.
TEST_F(Region_Arcs_Test, ACircleCutByAChordGivesTheHalfAboveIt)
{
    const std::vector<int> ids = {arc(0, 0, 0, 2, 0, 4 * kHalfPi), line(-3, 0, 0, 3, 0, 0)};
    const double before_start = conic(ids[0])->start_angle, before_end = conic(ids[0])->end_angle;
    const double point[3] = {0.5, 1, 0};
    std::vector<int> region;
    std::string out = messages([&] { EXPECT_EQ(run(point, ids, &region), 0); });
    ASSERT_EQ(region.size(), 2u) << out;
    // Angles 0 .. pi, or the same half one turn on.
    const double s = conic(region[0])->start_angle, e = conic(region[0])->end_angle;
    EXPECT_NEAR(e - s, 2 * kHalfPi, 1e-9) << s << " " << e;
    EXPECT_NEAR(std::remainder(s, 4 * kHalfPi), 0.0, 1e-9) << s;
    const GCO_String* chord = model_.record<GCO_String>(region[1]);
    EXPECT_NEAR(chord->sections[0].points[0], -2, 1e-9);
    EXPECT_NEAR(chord->sections[0].points[3], 2, 1e-9);
    EXPECT_EQ(conic(ids[0])->start_angle, before_start);
    EXPECT_EQ(conic(ids[0])->end_angle, before_end);
}

// The same circle running clockwise (its frame turned over): the walk goes against its
// parameter, from the ray's crossing at 2 pi - acos(0.25) back to pi, and closes one turn on
// from angle 0.
TEST_F(Region_Arcs_Test, AClockwiseCircleIsWalkedAgainstItsParameter)
{
    const std::vector<int> ids = {arc(0, 0, 0, 2, 0, 4 * kHalfPi), line(-3, 0, 0, 3, 0, 0)};
    GCO_Conic* circle = model_.record<GCO_Conic>(ids[0]);
    circle->orient.m[1][1] = -1.0;
    circle->orient.m[2][2] = -1.0;
    const double point[3] = {0.5, 1, 0};
    std::vector<int> region;
    std::string out = messages([&] { EXPECT_EQ(run(point, ids, &region), 0); });
    ASSERT_EQ(region.size(), 2u) << out;
    // 2 pi - acos(0.25) = 4.9650692, found within the intersection's tolerance.
    EXPECT_TRUE(has(out, "Start found on curve " + std::to_string(ids[0]) + " : Int : 4.96506"))
        << out;
    const double s = conic(region[0])->start_angle, e = conic(region[0])->end_angle;
    EXPECT_NEAR(s, 2 * kHalfPi, 1e-9) << out;
    EXPECT_NEAR(e, 4 * kHalfPi, 1e-9) << out;
    const GCO_String* chord = model_.record<GCO_String>(region[1]);
    EXPECT_NEAR(chord->sections[0].points[0], -2, 1e-9);
    EXPECT_NEAR(chord->sections[0].points[3], 2, 1e-9);
}

// A quarter disc whose arc is a rational B-spline: its parameters come from the spline's own
// range, and the whole quarter is kept.
TEST_F(Region_Arcs_Test, ASplineArcKeepsItsWholeRange)
{
    const int quarter = model_.add(GCO_PCURVE, geom1_test::circle_quarters(2, 1));
    const std::vector<int> ids = {quarter, line(0, 2, 0, 0, 0, 0), line(0, 0, 0, 2, 0, 0)};
    const double point[3] = {0.5, 0.5, 0};
    std::vector<int> region;
    std::string out = messages([&] { EXPECT_EQ(run(point, ids, &region), 0); });
    ASSERT_EQ(region.size(), 3u) << out;
    EXPECT_TRUE(has(out, "Start found on curve " + std::to_string(quarter) + " :")) << out;
    double ends[6];
    ASSERT_EQ(curve_end_points(model_.slots(), region[0], ends), 0);
    const double want[6] = {2, 0, 0, 0, 2, 0};
    for (int c = 0; c < 6; ++c) EXPECT_NEAR(ends[c], want[c], 1e-9) << out;
    EXPECT_EQ(model_.slot(region[0]).header->entity_type, GCO_PCURVE);
}

// One circle alone: the loop is the whole circle, not the point where it meets itself. One open
// arc alone surrounds nothing.
TEST_F(Region_Arcs_Test, ACurveAloneIsTheLoopWhenItIsClosed)
{
    const std::vector<int> ids = {arc(1, 1, 0, 2, 0, 4 * kHalfPi)};
    const double point[3] = {1, 1, 0};
    std::vector<int> region;
    std::string out = messages([&] { EXPECT_EQ(run(point, ids, &region), 0); });
    ASSERT_EQ(region.size(), 1u) << out;
    EXPECT_EQ(conic(region[0])->start_angle, 0.0);
    EXPECT_NEAR(conic(region[0])->end_angle, 4 * kHalfPi, 1e-15);
    EXPECT_EQ(model_.slot(region[0]).he_id, 0);

    const std::vector<int> open = {arc(1, 1, 0, 2, 0, 3 * kHalfPi)};
    const int before = model_.block.num_ents;
    out = messages([&] { EXPECT_EQ(run(point, open, &region), -1); });
    EXPECT_TRUE(has(out, "ERROR : Failed to correctly process region point\n")) << out;
    EXPECT_TRUE(region.empty());
    EXPECT_EQ(next_, before);
}

} // namespace
