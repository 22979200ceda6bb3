// Curve connection: the four end-to-end distances and the first smallest, the intersection test
// only for ends apart (the limit scaled by the unit), crossing curves leaving the free ends
// unwritten, the free ends of a boundary's first and last curve, and the bad inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "gco/store/topology_records.h"
#include "nx/read/wireframe.h"
#include "nx/write/dimensions/curve_connection.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/nx/read/profiles/curve_list_fixture.h"

namespace {

constexpr double TOL = 1e-12;
constexpr double UNWRITTEN = -777;

using curve_list_test::has;

class Curve_Connection_Test : public curve_list_test::Curve_List_Test {
protected:
    struct Outcome {
        int result = 0;
        double distances[CURVE_END_PAIRS] = {UNWRITTEN, UNWRITTEN, UNWRITTEN, UNWRITTEN};
        double smallest = UNWRITTEN;
        int pair = -1;
        double first[3] = {UNWRITTEN, UNWRITTEN, UNWRITTEN};
        double last[3] = {UNWRITTEN, UNWRITTEN, UNWRITTEN};
        std::string text;
    };
    Outcome connect(const std::vector<int>& ids, int i, int j, bool debug = false)
    {
        Outcome o;
        progress_log.debug_on = debug ? 1 : 0;
        o.text = capture_.written([&] {
            o.result =
                find_curve_connection(m_.slots(), ids.data(), static_cast<int>(ids.size()), i, j,
                                      o.distances, &o.smallest, &o.pair, o.first, o.last);
        });
        progress_log.debug_on = 0;
        return o;
    }

    static void expect_point(const double* p, double x, double y, const char* what)
    {
        EXPECT_NEAR(p[0], x, TOL) << what;
        EXPECT_NEAR(p[1], y, TOL) << what;
        EXPECT_NEAR(p[2], 0, TOL) << what;
    }
    static bool unwritten(const double* p)
    {
        return p[0] == UNWRITTEN && p[1] == UNWRITTEN && p[2] == UNWRITTEN;
    }
};

// A from (0,0) to (10,0) and B meeting it at each pair of ends in turn (lines, and an arc): the
// index names the joined ends, the free ends are the others, and the distances follow the table.
TEST_F(Curve_Connection_Test, TheJoinedEndsAreNamedAndTheFreeEndsAreTheOthers)
{
    const double half_pi = 2 * std::atan(1.0);
    struct Case {
        const char* what;
        int b;
        int pair;
        double first[2], last[2];
        double distances[4];
    };
    const int a = line(0, 0, 10, 0);
    const double r5 = 5, d = std::sqrt(125.0);
    const Case cases[] = {
        {"start to start",
         line(0, 0, 0, 5),
         CURVE_ENDS_START_START,
         {10, 0},
         {0, 5},
         {0, r5, 10, d}},
        {"start to end", line(0, 5, 0, 0), CURVE_ENDS_START_END, {10, 0}, {0, 5}, {r5, 0, d, 10}},
        {"end to start", line(10, 0, 10, 5), CURVE_ENDS_END_START, {0, 0}, {10, 5}, {10, d, 0, r5}},
        {"end to end", line(10, 5, 10, 0), CURVE_ENDS_END_END, {0, 0}, {10, 5}, {d, 10, r5, 0}},
        // The quarter circle about (10,5) from (10,0) up to (15,5).
        {"an arc from the end",
         arc(10, 5, 5, -half_pi, 0),
         CURVE_ENDS_END_START,
         {0, 0},
         {15, 5},
         {10, std::sqrt(250.0), 0, std::sqrt(50.0)}},
    };
    for (const Case& c : cases) {
        const Outcome o = connect({a, c.b}, 0, 1, true);
        EXPECT_EQ(o.result, CURVE_CONNECTION_MEASURED) << c.what;
        EXPECT_EQ(o.pair, c.pair) << c.what;
        EXPECT_NEAR(o.smallest, 0, 1e-9) << c.what;
        for (int k = 0; k < CURVE_END_PAIRS; ++k)
            EXPECT_NEAR(o.distances[k], c.distances[k], 1e-9) << c.what << " pair " << k;
        expect_point(o.first, c.first[0], c.first[1], c.what);
        EXPECT_NEAR(o.last[0], c.last[0], 1e-9) << c.what;
        EXPECT_NEAR(o.last[1], c.last[1], 1e-9) << c.what;
        EXPECT_FALSE(has(o.text, "<INFO>")) << "joined ends are not intersected: " << o.text;
    }
}

// Ends 0.003 apart of two lines that also cross there: within the limit of an inch or mm model
// they are joined and never intersected; for a metre model (limit 0.0001) they cross.
TEST_F(Curve_Connection_Test, TheJointLimitIsATenthOfAMillimetreInModelUnits)
{
    const int a = line(0, 0, 10, 0), b = line(10, 0.003, 10, -5);
    struct Case {
        double units;
        int result;
    } cases[] = {{1, CURVE_CONNECTION_MEASURED},
                 {25.4, CURVE_CONNECTION_MEASURED},
                 {1000, CURVE_CONNECTION_CROSSING}};
    for (const Case& c : cases) {
        units_factor = c.units;
        EXPECT_NEAR(curve_joint_limit(), 0.1 / c.units, TOL);
        const Outcome o = connect({a, b}, 0, 1);
        EXPECT_EQ(o.result, c.result) << "units " << c.units;
        EXPECT_NEAR(o.smallest, 0.003, 1e-12) << "units " << c.units;
        EXPECT_EQ(o.pair, CURVE_ENDS_END_START) << "units " << c.units;
    }
}

// Nearest ends 1 apart of lines that do not cross: measured, the smallest 1, the intersection
// test said only with the debug channel on.
TEST_F(Curve_Connection_Test, EndsOneApartOfCurvesThatDoNotCrossAreMeasured)
{
    const int a = line(0, 0, 10, 0), b = line(11, 0, 20, 5);
    const Outcome quiet = connect({a, b}, 0, 1);
    EXPECT_EQ(quiet.result, CURVE_CONNECTION_MEASURED);
    EXPECT_NEAR(quiet.smallest, 1, TOL);
    EXPECT_EQ(quiet.pair, CURVE_ENDS_END_START);
    EXPECT_NEAR(quiet.distances[CURVE_ENDS_START_START], 11, TOL);
    EXPECT_NEAR(quiet.distances[CURVE_ENDS_START_END], std::sqrt(425.0), TOL);
    EXPECT_NEAR(quiet.distances[CURVE_ENDS_END_END], std::sqrt(125.0), TOL);
    expect_point(quiet.first, 0, 0, "A's start is free");
    expect_point(quiet.last, 20, 5, "B's end is free");
    EXPECT_EQ(quiet.text, "");

    // Parallel lines cannot be intersected at all: said, and still measured.
    const int c = line(0, 1, 10, 1);
    const Outcome parallel = connect({a, c}, 0, 1, true);
    EXPECT_EQ(parallel.result, CURVE_CONNECTION_MEASURED);
    EXPECT_NEAR(parallel.smallest, 1, TOL);
    EXPECT_TRUE(has(parallel.text, "<INFO> - curves 0 and 1 are not connected/intersected\n"))
        << parallel.text;
}

// A cross whose four ends are all 50^0.5 from each other's: the first pair wins the tie, the
// curves cross (-1) and neither free end is written; with the debug channel the intersection
// is said with its parameters and points.
TEST_F(Curve_Connection_Test, CrossingCurvesAreReportedAndLeaveTheFreeEndsUnwritten)
{
    const int a = line(0, 0, 10, 0), b = line(5, -5, 5, 5);
    const Outcome o = connect({a, b}, 0, 1, true);
    EXPECT_EQ(o.result, CURVE_CONNECTION_CROSSING);
    EXPECT_EQ(o.pair, CURVE_ENDS_START_START) << "a tie goes to the lower index";
    EXPECT_NEAR(o.smallest, std::sqrt(50.0), TOL);
    EXPECT_TRUE(unwritten(o.first));
    EXPECT_TRUE(unwritten(o.last));
    EXPECT_TRUE(has(o.text, "<INFO> - Curves intersect 0, params 0.500000 0.500000\n")) << o.text;
    EXPECT_TRUE(has(o.text, "<INFO> - intersection pt 1 = 5.000000 0.000000 0.000000\n")) << o.text;
    EXPECT_TRUE(has(o.text, "<INFO> - intersection pt 2 = 5.000000 0.000000 0.000000\n")) << o.text;
    EXPECT_EQ(connect({a, b}, 0, 1).text, "") << "the lines need the debug channel";
}

// B the reverse of A: pairs 1 and 2 are both 0 apart; the lower index wins.
TEST_F(Curve_Connection_Test, EqualDistancesGoToTheLowerIndex)
{
    const int a = line(0, 0, 10, 0), b = line(10, 0, 0, 0);
    const Outcome o = connect({a, b}, 0, 1);
    EXPECT_EQ(o.result, CURVE_CONNECTION_MEASURED);
    EXPECT_EQ(o.pair, CURVE_ENDS_START_END);
    EXPECT_NEAR(o.distances[CURVE_ENDS_END_START], 0, TOL);
}

// Only position 0 writes the first point and only position count - 1 the last: the closing
// pair (count - 1, 0) writes neither, a middle pair neither.
TEST_F(Curve_Connection_Test, OnlyTheListsFirstAndLastPositionsWriteTheFreeEnds)
{
    const std::vector<int> ids = {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 0)};
    struct Case {
        int i, j;
        bool first, last;
    } cases[] = {
        {2, 0, false, false}, {0, 1, true, false}, {1, 2, false, true}, {0, 2, true, true}};
    for (const Case& c : cases) {
        const Outcome o = connect(ids, c.i, c.j);
        EXPECT_EQ(o.result, CURVE_CONNECTION_MEASURED) << c.i << "," << c.j;
        EXPECT_NE(unwritten(o.first), c.first) << c.i << "," << c.j;
        EXPECT_NE(unwritten(o.last), c.last) << c.i << "," << c.j;
        EXPECT_NEAR(o.smallest, 0, TOL) << c.i << "," << c.j;
    }
}

// Positions outside the list, missing outputs and a slot that is no curve: an error line, no
// output written, never a read past the list.
TEST_F(Curve_Connection_Test, BadPositionsAndCurvesWithoutEndsAreRefused)
{
    const int a = line(0, 0, 10, 0);
    const int32_t faces[2] = {-1, -1}, verts[2] = {-1, -1};
    const int edge = m_.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, a, 0, faces, verts));
    struct Case {
        const char* what;
        std::vector<int> ids;
        int i, j;
        std::string line;
    } cases[] = {
        {"j past the list", {a, a}, 0, 2, "positions 0 and 2 of a list of 2 curves"},
        {"a negative i", {a, a}, -1, 1, "positions -1 and 1 of a list of 2 curves"},
        {"an empty list", {}, 0, 0, "positions 0 and 0 of a list of 0 curves"},
        {"an edge", {a, edge}, 0, 1, "no end points for curve (gco id " + std::to_string(edge)},
        {"a negative id", {-4, a}, 0, 1, "no end points for curve (gco id -4)"},
    };
    for (const Case& c : cases) {
        const Outcome o = connect(c.ids, c.i, c.j);
        EXPECT_EQ(o.result, CURVE_CONNECTION_BAD_INPUT) << c.what;
        EXPECT_TRUE(has(o.text, c.line)) << c.what << ": " << o.text;
        EXPECT_EQ(o.smallest, UNWRITTEN) << c.what;
        EXPECT_EQ(o.distances[0], UNWRITTEN) << c.what;
        EXPECT_TRUE(unwritten(o.first) && unwritten(o.last)) << c.what;
    }
    const std::vector<int> ids = {a, a};
    double distances[CURVE_END_PAIRS];
    int pair = 0;
    EXPECT_EQ(find_curve_connection(m_.slots(), ids.data(), 2, 0, 1, distances, nullptr, &pair,
                                    nullptr, nullptr),
              CURVE_CONNECTION_BAD_INPUT);
    double smallest = UNWRITTEN;
    EXPECT_EQ(find_curve_connection(m_.slots(), ids.data(), 2, 0, 1, distances, &smallest, &pair,
                                    nullptr, nullptr),
              CURVE_CONNECTION_MEASURED)
        << "free ends not asked for";
    EXPECT_NEAR(smallest, 0, TOL) << "a line meets itself";
}

} // namespace
