// The vertex origin fixers and the two-surface vertex fixes, on planes and
// lines whose common points are known.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "fixer/core/fixer_tables.h"
#include "fixer/repair/two_surface_vertices.h"
#include "fixer/repair/vertex_origin_fixers.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/topology/fixer_codes.h"
#include "tests/fixer/repair/repair_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace repair_test;

namespace {

// The planes x = 0, y = 0, z = 0 (D, G, H in the curve-and-surface fix).
struct Three_Planes {
    Model m;
    int X, Y, Z;
    Three_Planes()
    {
        X = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{1, 0, 0}));
        Y = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 1, 0}));
        Z = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 0, 1}));
    }
};

} // namespace

TEST(VertexOrg2, TheMoveIsUndoneWhenTheSumOrTheLargestGapGrows)
{
    // D: z = 0 (gap 0.0004), G: x = 0 (gap 0.0002), H: y = 0 (on it). The
    // tangent edge's line runs along (1, k, 0): the fix lands at (0, -0.0002 k, 0).
    struct Case {
        double k;
        bool kept;
    };
    for (const Case c : {Case{5.0, false}, Case{2.5, false}, Case{0.5, true}}) {
        Traces log;
        Three_Planes p;
        const int v = p.m.vertex(0.0002, 0.0, 0.0004);
        const int tangent = p.m.edge(GCO_STRING, line_string(-1, -c.k, 0, 1, c.k, 0), v, v);
        const int sharp = p.m.line_edge(v, v);
        std::vector<Edge_Data> edges{edge_entry(tangent, EDGE_TANGENT, p.Z, p.Y),
                                     edge_entry(sharp, EDGE_SHARP, p.Z, p.X)};
        Vertex_Entry e(v, {p.Z, p.X, p.Y}, {0, 0, 0}, {0, 1});
        const Vertex_Fix_Args a{&p.m.b, &e.v, edges.data(), 2, 1e-3};
        EXPECT_EQ(check_fix_vertex_org2(a), 0);
        const Vec3 V = p.m.rec<GCO_Vertex>(v)->org;
        if (c.kept) {
            EXPECT_NEAR(distance(V, Vec3{0, -0.0002 * c.k, 0}), 0.0, 1e-12) << c.k;
        } else {
            EXPECT_EQ(distance(V, Vec3{0.0002, 0.0, 0.0004}), 0.0) << c.k;
            EXPECT_TRUE(log.has("check_fix_vertex_org2 vertex " + std::to_string(v) +
                                " reverted as no improvement\n"));
        }
    }
}

TEST(VertexOrg2, WithoutATangentEdgeThereIsNoPair)
{
    Three_Planes p;
    const int v = p.m.vertex(0.0002, 0.0, 0.0004);
    const int sharp = p.m.line_edge(v, v);
    std::vector<Edge_Data> edges{edge_entry(sharp, EDGE_SHARP, p.Z, p.X)};
    Vertex_Entry e(v, {p.Z, p.X, p.Y}, {0, 0, 0}, {0});
    EXPECT_EQ(fix_vertex_org2(Vertex_Fix_Args{&p.m.b, &e.v, edges.data(), 1, 1e-3}), -1);
    EXPECT_EQ(p.m.rec<GCO_Vertex>(v)->org.x, 0.0002);
}

namespace {

// The points a damped search visits on a line along x, when each step from x
// overshoots to -lambda x and the squared gap at x is x^2.
struct Overshoot {
    double lambda;
    int fail_at = -1; // the call that fails, or none
    std::vector<double> visited;
    Org2_Step step()
    {
        return [this](const double* V, double* W, double* gap) {
            if (static_cast<int>(visited.size()) == fail_at) return -1;
            visited.push_back(V[0]);
            W[0] = -lambda * V[0];
            W[1] = W[2] = 0.0;
            *gap = V[0] * V[0];
            return 0;
        };
    }
};

} // namespace

TEST(DampedOrg2Search, AWorseGapCutsTheStepToAFifthEachTime)
{
    // From 1 the step -3 lands on -2 (gap 4 > 1): a fifth of it gives 0.4,
    // which is better and taken: its step -1.2 lands on -0.8, cut to 0.16 ...
    // Every second point is 0.4 times the one before; the step taken from
    // 0.4^k is 3 0.4^k, first below 1e-8 at k = 22, the 45th call.
    Overshoot o{2.0, -1, {}};
    double V[3] = {1, 0, 0}, B = -1;
    EXPECT_EQ(damped_org2_search(o.step(), 1.0, V, &B), 0);
    ASSERT_EQ(o.visited.size(), 45u);
    for (int k = 0; k <= 22; ++k) {
        EXPECT_NEAR(o.visited[2 * k], std::pow(0.4, k), 1e-15) << k;
        if (k < 22) {
            EXPECT_NEAR(o.visited[2 * k + 1], -2 * std::pow(0.4, k), 1e-15) << k;
        }
    }
    EXPECT_NEAR(V[0], -2 * std::pow(0.4, 22), 1e-22);
    EXPECT_NEAR(B, std::pow(0.16, 22), 1e-30);
}

TEST(DampedOrg2Search, AfterFiveCutsABestGapBelowHalfTheToleranceIsTakenAgain)
{
    // From x0 = 1e-6 the step of -10001 x0 stays worse through five cuts
    // (1 - 10001 / 5^k up to k = 4, then 1 - 10001 / 5^5 = -2.20032 for the
    // sixth point). With the best gap x0^2 below t^2 / 4 the sixth point is
    // x0 again; with t^2 / 4 below x0^2 it is not.
    const double x0 = 1e-6;
    struct Case {
        double t;
        std::vector<double> first; // the first points, over x0
        int rc;
    };
    const Case cases[] = {
        {1.0, {1, -10000, -1999.2, -399.04, -79.008, -15.0016, 1, -10000}, 0},
        // No way back: the sixth cut is taken, and the cycles of seven
        // points, each 0.36 times the last, do not settle within 50 rounds.
        {1.5e-6, {1, -10000, -1999.2, -399.04, -79.008, -15.0016, -2.20032, 0.359936}, -1},
        // The last step taken, 10001 x0, longer than t / 10: not accepted.
        {1e-5, {1, -10000, -1999.2, -399.04, -79.008, -15.0016, 1, -10000}, -1},
    };
    for (const Case& c : cases) {
        Overshoot o{10000.0, -1, {}};
        double V[3] = {x0, 0, 0}, B = -1;
        EXPECT_EQ(damped_org2_search(o.step(), c.t, V, &B), c.rc) << c.t;
        ASSERT_GE(o.visited.size(), c.first.size());
        for (size_t k = 0; k < c.first.size(); ++k)
            EXPECT_NEAR(o.visited[k] / x0, c.first[k], 1e-9) << c.t << " " << k;
        if (c.t == 1.0) {
            EXPECT_EQ(o.visited.size(), 50u); // never converges: at most 50 rounds
            EXPECT_EQ(B, x0 * x0);
        }
    }
}

TEST(DampedOrg2Search, AFailedStepEndsTheSearch)
{
    Overshoot o{2.0, 3, {}};
    double V[3] = {1, 0, 0}, B = -1;
    EXPECT_EQ(damped_org2_search(o.step(), 1.0, V, &B), -1);
    EXPECT_EQ(o.visited.size(), 3u);
}

namespace {

// A vertex at (0.01, 0, 0) on D: z = 0, with a tangent edge along the x axis
// on D and a transverse edge between D and G.
struct Retry_Case {
    Three_Planes p;
    int v, G;
    std::vector<Edge_Data> edges;
    explicit Retry_Case(void* g, int type)
    {
        v = p.m.vertex(0.01, 0, 0);
        G = p.m.add(type, g);
        const int tangent = p.m.edge(GCO_STRING, line_string(-5, 0, 0, 5, 0, 0), v, v);
        const int sharp = p.m.line_edge(v, v);
        edges = {edge_entry(tangent, EDGE_TANGENT, p.Z, p.Y),
                 edge_entry(sharp, EDGE_SHARP, p.Z, G)};
    }
};

// The cylinder of radius 1 about the line x = 0, z = h.
GCO_Srev* cylinder_along_y(double h)
{
    GCO_String* axis = line_string(0, 0, h, 0, 1, h);
    GCO_Generator* g = generator_of(GCO_STRING, line_string(1, -5, h, 1, 5, h));
    GCO_Srev* s = create_srevolution(1300, 0.0, 2 * kPi, &axis, &g);
    free_string(&axis);
    free_generator(&g);
    return s;
}

} // namespace

TEST(VertexOrg2Retry, TheFirstPairIsFollowedToWhereItsLineMeetsTheOtherSurface)
{
    Traces log;
    Retry_Case c(plane_at(Vec3{0.3, 0, 0}, Vec3{1, 0, 0.2}), GCO_PLANE);
    Vertex_Entry e(c.v, {c.p.Z, c.G, c.p.Y}, {0, 0, 0}, {0, 1});
    EXPECT_EQ(fix_vertex_org2_retry(Vertex_Fix_Args{&c.p.m.b, &e.v, c.edges.data(), 2, 1e-3}), 0);
    EXPECT_NEAR(distance(c.p.m.rec<GCO_Vertex>(c.v)->org, Vec3{0.3, 0, 0}), 0.0, 1e-12);
    EXPECT_TRUE(
        log.has("fix_vertex_org2_retry vertex " + std::to_string(c.v) + " fixed to 0.000000\n"));
}

TEST(VertexOrg2Retry, ALineThatMissesTheOtherSurfaceLeavesTheVertex)
{
    // The x axis passes 3e-4 (0.3 t) below the cylinder. A step from near
    // the smallest gap jumps far out along the axis; the damped search
    // comes back to its best point after every five cuts, but the step it
    // takes from there stays long, so neither search ends on a short step.
    Retry_Case c(cylinder_along_y(1.0003), GCO_SREVOLUTION);
    Vertex_Entry e(c.v, {c.p.Z, c.G, c.p.Y}, {0, 0, 0}, {0, 1});
    const Vertex_Fix_Args a{&c.p.m.b, &e.v, c.edges.data(), 2, 1e-3};
    EXPECT_EQ(fix_vertex_org2(a), -1);
    EXPECT_EQ(fix_vertex_org2_retry(a), -1);
    EXPECT_EQ(distance(c.p.m.rec<GCO_Vertex>(c.v)->org, Vec3{0.01, 0, 0}), 0.0);
}

TEST(VertexOrg3a, ParallelChosenSurfacesAcceptTheVertexOnlyWithinTheTolerance)
{
    // The first transverse edge gives x = 0 and z = 0, the next one shares
    // x = 0 and brings x = 0.0005, parallel to it.
    for (double t : {1e-3, 1e-4}) {
        Traces log;
        Three_Planes p;
        const int X2 = p.m.add(GCO_PLANE, plane_at(Vec3{0.0005, 0, 0}, Vec3{1, 0, 0}));
        const int v = p.m.vertex(0.0002, 0.0001, 0.0003);
        std::vector<Edge_Data> edges{edge_entry(0, EDGE_SHARP, p.X, p.Z),
                                     edge_entry(0, EDGE_TANGENT, p.Y, p.Z),
                                     edge_entry(0, EDGE_SHARP, p.X, X2)};
        Vertex_Entry e(v, {p.X, p.Z, X2, p.Y}, {0, 0, 0, 0}, {0, 1, 2});
        const int rc = fix_vertex_org3a(Vertex_Fix_Args{&p.m.b, &e.v, edges.data(), 3, t});
        EXPECT_EQ(rc, t > 5e-4 ? 0 : -1) << t;
        EXPECT_EQ(p.m.rec<GCO_Vertex>(v)->org.x, 0.0002);
        EXPECT_EQ(log.has("fix_vertex_org3a but vertex " + std::to_string(v) +
                          " fixed with surfaces parallel\n"),
                  t > 5e-4);
    }
}

TEST(VertexOrg3a, ThreeTransverseEdgesPutTheVertexOnTheirPlanes)
{
    Three_Planes p;
    const int v = p.m.vertex(0.0002, 0.0001, 0.0003);
    std::vector<Edge_Data> edges{edge_entry(0, EDGE_SHARP, p.X, p.Z),
                                 edge_entry(0, EDGE_SHARP, p.Z, p.Y)};
    Vertex_Entry e(v, {p.X, p.Z, p.Y}, {0, 0, 0}, {0, 1});
    EXPECT_EQ(fix_vertex_org3a(Vertex_Fix_Args{&p.m.b, &e.v, edges.data(), 2, 1e-3}), 0);
    EXPECT_NEAR(distance(p.m.rec<GCO_Vertex>(v)->org, Vec3{0, 0, 0}), 0.0, 1e-15);
    // No second edge sharing exactly one of the first two surfaces: no choice.
    edges[1] = edge_entry(0, EDGE_SHARP, p.X, p.Z);
    EXPECT_EQ(fix_vertex_org3a(Vertex_Fix_Args{&p.m.b, &e.v, edges.data(), 2, 1e-3}), -1);
}

TEST(VertexOrg3b, TheCommonPointIsTakenOnlyForAGain)
{
    // The table's gaps decide the gain: recorded gaps give one, zero gaps none.
    for (double recorded : {0.0005, 0.0}) {
        Three_Planes p;
        const int v = p.m.vertex(0.0005, 0.0, 0.0);
        Vertex_Entry e(v, {p.X, p.Y, p.Z}, {0, 0, 0}, {}, {recorded, 0, 0});
        EXPECT_EQ(fix_vertex_org3b(Vertex_Fix_Args{&p.m.b, &e.v, nullptr, 0, 1e-3}), 0);
        EXPECT_EQ(p.m.rec<GCO_Vertex>(v)->org.x, recorded > 0 ? 0.0 : 0.0005) << recorded;
    }
}

TEST(VertexOrg4, TheThreeSurfacesAreChosenByKindAndSideCode)
{
    Three_Planes p;
    const int A = p.m.add(GCO_PSURFACE, cubic_net(4, 1.0, [](double, double) { return 0.0; }));
    const int B = p.m.add(GCO_PSURFACE, cubic_net(4, 1.0, [](double, double) { return 0.0; }));
    const int C = p.m.add(GCO_PSURFACE, cubic_net(4, 1.0, [](double, double) { return 0.0; }));
    const int Dd = p.m.add(GCO_PSURFACE, cubic_net(4, 1.0, [](double, double) { return 0.0; }));
    struct Case {
        std::vector<int> surfaces, codes;
        int rc;
        std::vector<int> chosen;
    };
    const Case cases[] = {
        {{p.X, p.Y, p.Z}, {0, 0, 0}, 0, {p.X, p.Y, p.Z}},
        {{p.X, p.Y, p.Z, A}, {0, 0, 0, 0}, -1, {}},         // four kept: too many
        {{p.X, A, B, C}, {0, 5, 6, 1}, 0, {p.X, A, B}},     // a corner psurface is out
        {{p.X, p.Y, A, B}, {0, 0, 7, 8}, 0, {p.X, p.Y, A}}, // two, the first reserve
        {{A, B, C, Dd}, {5, 6, 7, 8}, 0, {A, B, C}},        // none, three reserves
    };
    for (const Case& c : cases) {
        Vertex_Entry e(1, c.surfaces, c.codes, {});
        int out[3] = {-1, -1, -1};
        EXPECT_EQ(choose_vertex_org4_surfaces(Vertex_Fix_Args{&p.m.b, &e.v, nullptr, 0, 1e-3}, out),
                  c.rc);
        if (c.rc == 0) {
            EXPECT_EQ(std::vector<int>(out, out + 3), c.chosen);
        }
    }
}

TEST(VertexOrg4, FewerThanThreeAreCompletedFromTheEdges)
{
    // A vertex 0.0004 off x = 0 at the corner of x = 0, y = 0, z = 0, with
    // psurfaces A, B, C about it. Once chosen, the three surfaces' common
    // point is taken when it gains.
    Three_Planes p;
    const int A = p.m.add(GCO_PSURFACE, cubic_net(4, 1.0, [](double, double) { return 0.0; }));
    const int B = p.m.add(GCO_PSURFACE, cubic_net(4, 1.0, [](double, double) { return 0.0; }));
    const int C = p.m.add(GCO_PSURFACE, cubic_net(4, 1.0, [](double, double) { return 0.0; }));
    struct Case {
        const char* what;
        std::vector<int> surfaces, codes;
        std::vector<std::pair<int, int>> edges;
        std::vector<int> chosen;
    };
    const Case cases[] = {
        {"one and three reserves: the other sides of its edges",
         {p.X, A, B, C},
         {0, 5, 6, 7},
         {{A, B}, {p.X, C}, {B, p.X}, {p.X, A}},
         {p.X, C, B}},
        {"one and only corners: its edges too",
         {p.X, A, B},
         {0, 1, 2},
         {{A, B}, {p.X, p.Y}, {p.Z, p.X}},
         {p.X, p.Y, p.Z}},
        {"two: the first edge that has one of them",
         {p.X, p.Y, A},
         {0, 0, 1},
         {{p.X, p.Y}, {A, p.X}, {p.Y, p.Z}},
         {p.X, p.Y, A}},
        {"only corners: the vertex's first three", {A, B, C}, {1, 2, 3}, {{p.X, p.Y}}, {A, B, C}},
    };
    for (const Case& c : cases) {
        const int v = p.m.vertex(0.0004, 0, 0);
        std::vector<Edge_Data> edges;
        std::vector<int> rows;
        for (const auto& [s1, s2] : c.edges) {
            rows.push_back(static_cast<int>(edges.size()));
            edges.push_back(edge_entry(0, EDGE_SHARP, s1, s2));
        }
        std::vector<double> gaps(c.surfaces.size(), 0.0);
        gaps[0] = 0.0004;
        Vertex_Entry e(v, c.surfaces, c.codes, rows, gaps);
        const Vertex_Fix_Args a{&p.m.b, &e.v, edges.data(), static_cast<int>(edges.size()), 1e-3};
        int out[3] = {-1, -1, -1};
        ASSERT_EQ(choose_vertex_org4_surfaces(a, out), 0) << c.what;
        EXPECT_EQ(std::vector<int>(out, out + 3), c.chosen) << c.what;
        if (c.chosen == std::vector<int>{p.X, p.Y, p.Z}) {
            EXPECT_EQ(fix_vertex_org4(a), 0);
            EXPECT_NEAR(distance(p.m.rec<GCO_Vertex>(v)->org, Vec3{0, 0, 0}), 0.0, 1e-12);
        }
    }
}

TEST(VertexOrg2a, ThreeSurfacesThatMeetTakeTheirCommonPoint)
{
    Traces log;
    Three_Planes p;
    const int v = p.m.vertex(0.0002, 0.0001, 0.0003);
    std::vector<Edge_Data> edges{edge_entry(0, EDGE_SHARP, p.X, p.Y),
                                 edge_entry(0, EDGE_SHARP, p.Y, p.Z),
                                 edge_entry(0, EDGE_MIXED, p.Z, p.X)};
    Vertex_Entry e(v, {p.X, p.Y, p.Z}, {0, 0, 0}, {0, 1, 2});
    EXPECT_EQ(fix_vertex_org2a(Vertex_Fix_Args{&p.m.b, &e.v, edges.data(), 3, 1e-3}), 0);
    EXPECT_NEAR(distance(p.m.rec<GCO_Vertex>(v)->org, Vec3{0, 0, 0}), 0.0, 1e-12);
    EXPECT_TRUE(log.has("fix_vertex_org2a vertex " + std::to_string(v) + " intersect\n"));
}

TEST(VertexOrg2, TheTangentCurveMostAcrossTheOtherSurfaceIsFollowed)
{
    // D: z = 0, G: x = 0. Two tangent edges in D run along (1, 5, 0) (|N . T|
    // 0.196) and (1, 0.5, 0) (0.894): from (2, 3, 4) e-4 the steeper one
    // lands at (0, 3e-4 - 0.5 x 2e-4, 0), whichever edge comes first.
    for (const bool steep_first : {false, true}) {
        Three_Planes p;
        const int v = p.m.vertex(0.0002, 0.0003, 0.0004);
        const int flat = p.m.edge(GCO_STRING, line_string(-1, -5, 0, 1, 5, 0), v, v);
        const int steep = p.m.edge(GCO_STRING, line_string(-1, -0.5, 0, 1, 0.5, 0), v, v);
        const int sharp = p.m.line_edge(v, v);
        std::vector<Edge_Data> edges{edge_entry(steep_first ? steep : flat, EDGE_TANGENT, p.Z, p.Y),
                                     edge_entry(steep_first ? flat : steep, EDGE_TANGENT, p.Z, p.Y),
                                     edge_entry(sharp, EDGE_SHARP, p.Z, p.X)};
        Vertex_Entry e(v, {p.Z, p.X, p.Y}, {0, 0, 0}, {0, 1, 2});
        EXPECT_EQ(fix_vertex_org2(Vertex_Fix_Args{&p.m.b, &e.v, edges.data(), 3, 1e-3}), 0);
        EXPECT_NEAR(distance(p.m.rec<GCO_Vertex>(v)->org, Vec3{0, 0.0002, 0}), 0.0, 1e-12)
            << steep_first;
    }
}

TEST(VertexOrg5, TheMeanOfThreeSurfacePointsThenARelaxationThatMustGain)
{
    // x = 0, x = 2e, y = 0, z = 0 with transverse edges (x = 0, y = 0),
    // (x = 2e, z = 0), (y = 0, z = 0): the three-surface points are the
    // origin and (2e, 0, 0), their mean (e, 0, 0) sits midway between the
    // parallel planes, where the relaxation cannot gain: it stays.
    // Without transverse edges on x = 0, y = 0, z = 0 each relaxation step
    // moves by a third of the way to the corner: (2/3)^5 of the start after
    // five, taken as it gains.
    const double e = 1e-4;
    struct Case {
        bool transverse;
        Vec3 want;
    };
    const Vec3 start{0.3 * e, 0.2 * e, 0.1 * e};
    const double k = std::pow(2.0 / 3, 5);
    for (const Case c :
         {Case{true, Vec3{e, 0, 0}}, Case{false, Vec3{k * start.x, k * start.y, k * start.z}}}) {
        Traces log;
        Three_Planes p;
        const int X2 = p.m.add(GCO_PLANE, plane_at(Vec3{2 * e, 0, 0}, Vec3{1, 0, 0}));
        const int v = p.m.vertex(start.x, start.y, start.z);
        const int cls = c.transverse ? EDGE_SHARP : EDGE_TANGENT;
        std::vector<Edge_Data> edges{edge_entry(0, cls, p.X, p.Y), edge_entry(0, cls, X2, p.Z),
                                     edge_entry(0, cls, p.Y, p.Z)};
        std::vector<int> surfaces{p.X, p.Y, p.Z};
        if (c.transverse) surfaces.push_back(X2);
        Vertex_Entry entry(v, surfaces, std::vector<int>(surfaces.size(), 0), {0, 1, 2});
        EXPECT_EQ(fix_vertex_org5(Vertex_Fix_Args{&p.m.b, &entry.v, edges.data(), 3, 1e-3}), 0);
        const Vec3 got = p.m.rec<GCO_Vertex>(v)->org;
        EXPECT_NEAR(distance(got, c.want), 0.0, 1e-15) << c.transverse;
        EXPECT_TRUE(log.has("fix_vertex_org5 vertex " + std::to_string(v) + " initial fix\n"));
    }
}

TEST(VertexOrg1, OneSurfaceVertexGoesToItsCurvesThenOntoTheSurface)
{
    Three_Planes p;
    const int v = p.m.vertex(1.0, 1.0, 0.0003);
    const int a = p.m.vertex(0, 1, 0), b = p.m.vertex(1, 0, 0);
    const int e1 = p.m.line_edge(a, v), e2 = p.m.line_edge(b, v);
    p.m.rec<GCO_String>(e1 - 1)->sections[0].points[5] = 0.0; // both curves end at (1, 1, 0)
    p.m.rec<GCO_String>(e2 - 1)->sections[0].points[5] = 0.0;
    p.m.link();
    std::vector<Edge_Data> edges{edge_entry(e1, EDGE_ONE_SURFACE, p.Z, -1),
                                 edge_entry(e2, EDGE_ONE_SURFACE, p.Z, -1)};
    Vertex_Entry one(v, {p.Z}, {0}, {0, 1});
    EXPECT_EQ(fix_vertex_org1(Vertex_Fix_Args{&p.m.b, &one.v, edges.data(), 2, 1e-3}), 0);
    EXPECT_NEAR(distance(p.m.rec<GCO_Vertex>(v)->org, Vec3{1, 1, 0}), 0.0, 1e-12);
    Vertex_Entry two(v, {p.Z, p.X}, {0, 0}, {0, 1});
    EXPECT_EQ(fix_vertex_org1(Vertex_Fix_Args{&p.m.b, &two.v, edges.data(), 2, 1e-3}), -1);
}

TEST(VertexOrgS2Type4, NewtonStepsOnTheTwoTangentPlanes)
{
    // x = 0 and a plane at 60 degrees to it through the z axis.
    Three_Planes p;
    const int S = p.m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0.5, std::sqrt(0.75), 0}));
    const int v = p.m.vertex(0.01, 0.02, 0.5);
    Vertex_Entry e(v, {p.X, S}, {0, 0}, {});
    int flag = -1;
    EXPECT_EQ(vertex_org_s2_type4(&p.m.b, e.v, 1e-3, &flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(distance(p.m.rec<GCO_Vertex>(v)->org, Vec3{0, 0, 0.5}), 0.0, 1e-12);
    // Within t/2 of both: the flag, and no move.
    p.m.rec<GCO_Vertex>(v)->org = Vec3{0.0001, 0.0, 0.5};
    EXPECT_EQ(vertex_org_s2_type4(&p.m.b, e.v, 1e-3, &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(p.m.rec<GCO_Vertex>(v)->org.x, 0.0001);
}

TEST(VertexOrgS2Type4, NearlyParallelPlanesTakeTheFootOnTheExactKind)
{
    Three_Planes p;
    // A psurface 0.002 above z = 0 and tilted by less than 5.7 degrees from it.
    const int P =
        p.m.add(GCO_PSURFACE, cubic_net(4, 1.0, [](double x, double) { return 0.002 + 0.05 * x; }));
    const int v = p.m.vertex(0.5, 0.5, 0.01);
    Vertex_Entry e(v, {P, p.Z}, {0, 0}, {});
    int flag = 0;
    EXPECT_EQ(vertex_org_s2_type4(&p.m.b, e.v, 1e-3, &flag), 0);
    EXPECT_NEAR(distance(p.m.rec<GCO_Vertex>(v)->org, Vec3{0.5, 0.5, 0}), 0.0, 1e-9);
}

TEST(VertexOrgS2, GuardsAnswerTheirCodes)
{
    struct Case {
        const char* what;
        int nsurfs;
        int classes[3];
        int fixed_neighbours;
        int rc;
    };
    const Case cases[] = {
        {"three surfaces", 3, {5, 5, 2}, 0, VERTEX_S2_NOT_TWO_SURFACES},
        {"one boundary edge", 2, {5, 2, 2}, 0, VERTEX_S2_NOT_TWO_BOUNDARY},
        {"both neighbours fixed", 2, {5, 5, 2}, 4, VERTEX_S2_BOTH_FIXED},
    };
    for (const Case& c : cases) {
        Three_Planes p;
        const int v = p.m.vertex(0, 0, 0);
        std::vector<int> others;
        for (int k = 0; k < 3; ++k) others.push_back(p.m.vertex(k + 1.0, 0, 0));
        std::vector<Edge_Data> edges;
        for (int k = 0; k < 3; ++k) {
            const int id = p.m.line_edge(v, others[k]);
            Edge_Data e = edge_entry(id, c.classes[k], p.Z, c.classes[k] == 5 ? -1 : p.X, 3);
            e.start_vertex = 0;
            e.end_vertex = k + 1;
            edges.push_back(e);
        }
        p.m.link();
        std::vector<int> surfaces{p.Z, p.X, p.Y};
        surfaces.resize(c.nsurfs);
        Vertex_Entry centre(v, surfaces, std::vector<int>(c.nsurfs, 0), {0, 1, 2});
        std::vector<Vertex_Data> rows{centre.v};
        for (int k = 0; k < 3; ++k)
            rows.push_back(Vertex_Data{
                others[k], 1, 0, nullptr, nullptr, nullptr, nullptr, c.fixed_neighbours, {}, {}});
        Fixer_Tables t;
        t.nvertices = 4;
        t.vertex_data = rows.data();
        t.nedges = 3;
        t.edge_data = edges.data();
        EXPECT_EQ(vertex_org_s2(&p.m.b, &t, 0, 1e-3), c.rc) << c.what;
        t = Fixer_Tables{};
    }
}

namespace {

// An open strip of n unit squares along x in z = 0, each face on a plane
// record of its own; the top row's vertices (y = 1) lifted by `lift`. Every
// inner top vertex lies on two surfaces and three edges: the walk from the
// first goes along the whole row.
struct Strip {
    Model m;
    std::vector<int> top;
    Fixer_Tables t;
    Strip(int n, double lift) : m(10 * n + 16) // ten slots a square, ten more at the end
    {
        std::vector<int> bottom;
        for (int i = 0; i <= n; ++i) {
            bottom.push_back(m.vertex(i, 0, 0));
            top.push_back(m.vertex(i, 1, lift));
        }
        std::vector<int> rise;
        for (int i = 0; i <= n; ++i) rise.push_back(m.line_edge(bottom[i], top[i]));
        std::vector<int> faces;
        for (int i = 0; i < n; ++i) {
            const int low = m.line_edge(bottom[i], bottom[i + 1]);
            const int high = m.line_edge(top[i], top[i + 1]);
            const int plane = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 0, 1}));
            faces.push_back(m.face(plane, {4}, {low, rise[i + 1], high, rise[i]}, {1, 1, -1, -1}));
        }
        m.link();
        m.solid(faces, GCO_OPEN_SOLID);
    }
    // The tables as the driver measures them; unsampled, the edges only get
    // their surfaces and classes (gaps 0), which is all the walk reads.
    bool measure(bool sampled = true)
    {
        if (build_fixer_tables(&m.b, 0, &t) != 0) return false;
        if (sampled) {
            if (eval_edge_surface_gaps(&m.b, t.nedges, t.edge_list, t.edge_data) != 0) return false;
        } else {
            for (int i = 0; i < t.nedges; ++i) {
                const GCO_Edge* e = m.rec<GCO_Edge>(t.edge_list[i]);
                Edge_Data& d = t.edge_data[i];
                d.surface1 = m.rec<GCO_Face>(e->faceid[0])->surfid;
                d.surface2 = e->nface == 2 ? m.rec<GCO_Face>(e->faceid[1])->surfid : -1;
                d.edge_class = e->nface == 2 ? EDGE_TANGENT : EDGE_ONE_SURFACE;
                d.curve_gap1 = d.curve_gap2 = d.surface_gap = 0.0;
            }
        }
        return eval_vertex_surface_gaps(&m.b, t.nvertices, t.vertex_list, t.vertex_data) == 0 &&
               link_vertex_edges(&m.b, t.nvertices, t.nedges, t.nfaces, t.vertex_data,
                                 t.edge_data) == 0;
    }
    int row_of(int vertex)
    {
        if (rows.empty())
            for (int i = 0; i < t.nvertices; ++i) rows[t.vertex_list[i]] = i;
        return rows.count(vertex) ? rows[vertex] : -1;
    }
    std::map<int, int> rows;
    ~Strip() { free_fixer_tables(&t); }
};

} // namespace

TEST(VertexOrgS2, ABoundaryWalkVisitsItsVerticesInOrderAndRunsAnyLength)
{
    {
        // Four squares: from the first inner top vertex the walk goes on
        // along the row before it turns back to the vertex's other edge.
        Traces log;
        Strip s(4, 1e-4);
        ASSERT_TRUE(s.measure());
        EXPECT_EQ(vertex_org_s2(&s.m.b, &s.t, s.row_of(s.top[1]), 1e-6), 0);
        const std::string text = log.text();
        size_t at = 0;
        for (int i = 1; i <= 3; ++i) {
            const size_t next = text.find("vertex_org_s2 vertex " + std::to_string(s.top[i]) + " ");
            ASSERT_NE(next, std::string::npos) << i;
            EXPECT_GE(next, at) << i;
            at = next;
            EXPECT_EQ(s.m.rec<GCO_Vertex>(s.top[i])->org.z, 0.0) << i;
            EXPECT_EQ(s.t.vertex_data[s.row_of(s.top[i])].fix_state, VERTEX_FIX_THROUGH_SURFACES);
        }
    }
    // A row of 20,000: one call treats every inner vertex (a walk that called
    // itself per vertex would run out of stack long before).
    const int n = 20000;
    Strip s(n, 1e-4);
    ASSERT_TRUE(s.measure(false));
    EXPECT_EQ(vertex_org_s2(&s.m.b, &s.t, s.row_of(s.top[1]), 1e-6), 0);
    for (int i = 1; i < n; ++i)
        ASSERT_EQ(s.t.vertex_data[s.row_of(s.top[i])].fix_state, VERTEX_FIX_THROUGH_SURFACES) << i;
    EXPECT_EQ(s.m.rec<GCO_Vertex>(s.top[n - 1])->org.z, 0.0);
}

namespace {

// Hand-built tables of a two-surface vertex V (row 0) with three edges: the
// shared edge X (row 0, from row 3 to V) and the boundary edges A and B
// (rows 1 and 2, from V to rows 1 and 2, and from row 2 to V).
struct S2_Tables {
    std::vector<std::unique_ptr<Vertex_Entry>> entries;
    std::vector<Vertex_Data> rows;
    std::vector<Edge_Data> edges;
    Fixer_Tables t;
    S2_Tables(Model& m, const int vertices[4], int S1, int S2, const int ids[3], const int A_on[2],
              const int B_on[2], int b_from_neighbour)
    {
        entries.push_back(std::make_unique<Vertex_Entry>(vertices[0], std::vector<int>{S1, S2},
                                                         std::vector<int>{0, 0},
                                                         std::vector<int>{0, 1, 2}));
        rows.push_back(entries[0]->v);
        for (int k = 1; k < 4; ++k)
            rows.push_back(
                Vertex_Data{vertices[k], 1, 0, nullptr, nullptr, nullptr, nullptr, 0, {}, {}});
        Edge_Data X = edge_entry(ids[0], EDGE_SHARP, S1, S2);
        X.start_vertex = 3;
        X.end_vertex = 0;
        Edge_Data A = edge_entry(ids[1], EDGE_ONE_SURFACE, A_on[0], -1, A_on[1]);
        A.start_vertex = 0;
        A.end_vertex = 1;
        Edge_Data B = edge_entry(ids[2], EDGE_ONE_SURFACE, B_on[0], -1, B_on[1]);
        B.start_vertex = b_from_neighbour ? 2 : 0;
        B.end_vertex = b_from_neighbour ? 0 : 2;
        for (Edge_Data* e : {&A, &B}) e->curve_gap1 = e->curve_gap2 = e->surface_gap = 1.0;
        edges = {X, A, B};
        m.link();
        t.nvertices = 4;
        t.vertex_data = rows.data();
        t.nedges = 3;
        t.edge_data = edges.data();
    }
    ~S2_Tables() { t = Fixer_Tables{}; }
};

Vec3 curve_point(Model& m, int curve, double s)
{
    double P[3];
    EXPECT_EQ(eval_curve_pts(m.slots(), curve, 1, &s, 1, P), 0);
    return Vec3{P[0], P[1], P[2]};
}

} // namespace

TEST(VertexOrgS2, ANeighbourAlreadyFixedPutsTheVertexWhereTheSharedEdgeMeetsItsEdge)
{
    // Two flat nets folded along y = 1, z = 0: the floor (u = x, v = y) and
    // the wall y = 1 (u = x, v = z). The fold's end vertex drifted; its wall
    // edge leads to a fixed vertex, so it goes where the fold's line meets
    // that edge's line, (0, 1, 0), and only its floor edge (on the floor's
    // side u = 0) is refitted, as that side's iso curve from V to (0, 0, 0).
    Traces log;
    Model m;
    const std::vector<double> K{0, 1};
    const int floor_net = m.add(GCO_PSURFACE, make_net(1, 1, K, K, [](int i, int j) {
                                    return std::vector<double>{1.0 * j, 1.0 * i, 0.0};
                                }));
    const int wall = m.add(GCO_PSURFACE, make_net(1, 1, K, K, [](int i, int j) {
                               return std::vector<double>{1.0 * j, 1.0, 1.0 * i};
                           }));
    const int V = m.vertex(0.0003, 1.0002, 0.0004), a = m.vertex(0, 0, 0), f = m.vertex(0, 1, 1);
    const int c = m.vertex(1, 1, 0);
    const int X = m.edge(GCO_STRING, line_string(1, 1, 0, 0, 1, 0), c, V);
    const int A = m.edge(GCO_STRING, line_string(0, 1, 0.001, 0, 0, 0), V, a);
    const int B = m.edge(GCO_STRING, line_string(0, 1, 1, 0, 1, 0), f, V);
    const int vertices[4] = {V, a, f, c}, ids[3] = {X, A, B};
    const int A_on[2] = {floor_net, EDGE_SIDE_UMIN}, B_on[2] = {wall, EDGE_SIDE_UMIN};
    S2_Tables s(m, vertices, floor_net, wall, ids, A_on, B_on, 1);
    s.rows[2].fix_state = VERTEX_FIX_THROUGH_SURFACES;
    EXPECT_EQ(vertex_org_s2(&m.b, &s.t, 0, 1e-6), 0);
    EXPECT_NEAR(distance(m.rec<GCO_Vertex>(V)->org, Vec3{0, 1, 0}), 0.0, 1e-12);
    EXPECT_EQ(s.rows[0].fix_state, VERTEX_FIX_THROUGH_SURFACES);
    ASSERT_EQ(m.type(A - 1), GCO_PCURVE);
    EXPECT_NEAR(distance(curve_point(m, A - 1, 0.0), Vec3{0, 1, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(curve_point(m, A - 1, 1.0), Vec3{0, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(curve_point(m, A - 1, 0.5).x, 0.0, 1e-12);
    EXPECT_EQ(m.type(B - 1), GCO_STRING); // not refitted
    EXPECT_EQ(m.rec<GCO_String>(B - 1)->sections[0].points[5], 0.0);
    EXPECT_TRUE(log.has("vertex_org_s2 vertex " + std::to_string(V) + " surfs "));
}

TEST(VertexOrgS2, AnIsoArcAgainstTheSurfacesTurnIsReversedAndItsBoundaryEndsMove)
{
    // The unit cylinder about z (u = z along its generator, v the angle) and
    // the plane y = 0 meet along the ruling x = 1. The vertex at its top has
    // drifted by (3e-4, 2e-4, 0); its arc on the cylinder's top runs from it
    // clockwise (normal -z) to (0, -1, 1), its edge on the plane out to (2, 0, 1).
    // The vertex goes to (1, 0, 1); the arc becomes the cylinder's parallel
    // turned to the old arc's normal and trimmed from the vertex to (0, -1, 1);
    // the plane edge's end at the vertex follows it: a string's end point,
    // or a cubic pcurve's first three poles by d, d / 2 and d / 4.
    for (const int kind : {GCO_STRING, GCO_PCURVE}) {
        Model m;
        const int S = m.add(GCO_SREVOLUTION,
                            srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 1), 0, 2 * kPi));
        const int P = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 1, 0}));
        const Vec3 drift{1.0003, 0.0002, 1.0};
        const int V = m.vertex(drift.x, drift.y, drift.z), O = m.vertex(0, -1, 1);
        const int W = m.vertex(2, 0, 1), low = m.vertex(1, 0, 0);
        const int X = m.edge(GCO_STRING, line_string(1, 0, 0, 1, 0, 1), low, V);
        const double centre[3] = {0, 0, 1};
        GCO_Conic* arc = geom1_test::make_conic('a', 1, 0, 0, 0.5 * kPi, centre);
        arc->orient = Mat3{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
        const int A = m.edge(GCO_CONIC, arc, V, O);
        std::vector<double> line;
        for (int k = 0; k < 5; ++k) {
            const double s = k / 4.0;
            line.insert(line.end(), {drift.x + s * (2 - drift.x), drift.y * (1 - s), 1.0});
        }
        const int B =
            kind == GCO_STRING
                ? m.edge(GCO_STRING, line_string(drift.x, drift.y, 1, 2, 0, 1), V, W)
                : m.edge(GCO_PCURVE, geom1_test::make_pcurve('n', 3, line, {}, uniform_knots(5, 3)),
                         V, W);
        const int vertices[4] = {V, O, W, low}, ids[3] = {X, A, B};
        const int A_on[2] = {S, EDGE_SIDE_UMAX}, B_on[2] = {P, 0};
        S2_Tables s(m, vertices, S, P, ids, A_on, B_on, 0);
        EXPECT_EQ(vertex_org_s2(&m.b, &s.t, 0, 1e-6), 0) << kind;
        EXPECT_NEAR(distance(m.rec<GCO_Vertex>(V)->org, Vec3{1, 0, 1}), 0.0, 1e-12) << kind;
        ASSERT_EQ(m.type(A - 1), GCO_CONIC);
        const GCO_Conic* k = m.rec<GCO_Conic>(A - 1);
        EXPECT_NEAR(k->orient.m[2][2], -1.0, 1e-12);
        EXPECT_NEAR(k->end_angle - k->start_angle, 0.5 * kPi, 1e-9);
        const double h = std::sqrt(0.5);
        EXPECT_NEAR(distance(curve_point(m, A - 1, 0.0), Vec3{1, 0, 1}), 0.0, 1e-9);
        EXPECT_NEAR(distance(curve_point(m, A - 1, 0.5), Vec3{h, -h, 1}), 0.0, 1e-9);
        EXPECT_NEAR(distance(curve_point(m, A - 1, 1.0), Vec3{0, -1, 1}), 0.0, 1e-9);
        const Vec3 d{1 - drift.x, -drift.y, 0};
        if (kind == GCO_STRING) {
            const double* q = m.rec<GCO_String>(B - 1)->sections[0].points;
            EXPECT_NEAR(distance(Vec3{q[0], q[1], q[2]}, Vec3{1, 0, 1}), 0.0, 1e-12);
            EXPECT_EQ(q[3], 2.0);
            continue;
        }
        const GCO_Pcurve* pc = m.rec<GCO_Pcurve>(B - 1);
        const double f[5] = {1, 0.5, 0.25, 0, 0};
        for (int i = 0; i < 5; ++i) {
            const double* q = pc->points + 4 * i;
            EXPECT_NEAR(q[0] + pc->origin.x, line[3 * i] + f[i] * d.x, 1e-15) << i;
            EXPECT_NEAR(q[1] + pc->origin.y, line[3 * i + 1] + f[i] * d.y, 1e-15) << i;
        }
    }
}

TEST(RefitEdgeAsIsoCurve, AnImageTenTimesLongerInVThanInUBecomesTheMiddleIsoLine)
{
    struct Case {
        double x0, x1;
        int rc;
    };
    // On the flat net over [0, 4]^2 (u = x / 4, v = y / 4), from y = 0.5 to 3.5.
    for (const Case c : {Case{1.96, 2.04, 0}, Case{1.5, 2.5, -1}}) {
        Model m;
        const int P = m.add(GCO_PSURFACE, cubic_net(
                                              2, 4.0, [](double, double) { return 0.0; }, 1));
        const int a = m.vertex(c.x0, 0.5, 0), b = m.vertex(c.x1, 3.5, 0);
        const int e = m.line_edge(a, b);
        m.link();
        const Edge_Data entry = edge_entry(e, EDGE_ONE_SURFACE, P, -1);
        EXPECT_EQ(refit_edge_as_iso_curve(&m.b, 0.05, entry, nullptr) == 0 ? 0 : -1, c.rc) << c.x0;
        const int curve = m.rec<GCO_Edge>(e)->curvid;
        if (c.rc != 0) {
            EXPECT_EQ(m.type(curve), GCO_STRING);
            continue;
        }
        ASSERT_EQ(m.type(curve), GCO_PCURVE);
        double ends[6];
        ASSERT_EQ(curve_end_points(m.slots(), curve, ends), 0);
        EXPECT_NEAR(distance(Vec3{ends[0], ends[1], ends[2]}, Vec3{2, 0.5, 0}), 0.0, 1e-9);
        EXPECT_NEAR(distance(Vec3{ends[3], ends[4], ends[5]}, Vec3{2, 3.5, 0}), 0.0, 1e-9);
    }
}

TEST(VertexFixers, RowsAndIdsOutsideTheTablesAreRefused)
{
    Three_Planes p;
    const int v = p.m.vertex(0.0002, 0.0001, 0.0003);
    for (int k = 0; k < 3; ++k) p.m.append_edge(v, 100000 + k); // edge ids with no slot
    Vertex_Entry e(v, {p.X, p.Y}, {0, 0}, {7, -3, 99});
    std::vector<Vertex_Data> rows{e.v};
    Fixer_Tables t;
    t.nvertices = 1;
    t.vertex_data = rows.data();
    EXPECT_EQ(vertex_org_s2(&p.m.b, &t, 0, 1e-3), VERTEX_S2_NOT_TWO_BOUNDARY);
    EXPECT_EQ(vertex_org_s2(&p.m.b, &t, 5, 1e-3), VERTEX_S2_NOT_TWO_SURFACES);
    const Vertex_Fix_Args a{&p.m.b, &e.v, nullptr, 0, 1e-3};
    EXPECT_EQ(fix_vertex_org1(a), -1);
    EXPECT_EQ(fix_vertex_org2(a), -1);
    EXPECT_EQ(fix_vertex_org3a(a), -1);
    EXPECT_EQ(fix_vertex_org5(a), 0);
    Vertex_Entry bad(100000, {p.X, p.Y, 100001}, {0, 0, 0}, {});
    EXPECT_EQ(fix_vertex_org3(Vertex_Fix_Args{&p.m.b, &bad.v, nullptr, 0, 1e-3}), 0);
    t = Fixer_Tables{};
}
