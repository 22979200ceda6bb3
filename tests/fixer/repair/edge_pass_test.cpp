// The edge pass: which edges are refitted, in which order, how their curve
// ends are fitted to their vertices, and what each reports.
#include <gtest/gtest.h>

#include "fixer/repair/edge_end_fits.h"
#include "fixer/repair/edge_pass.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "tests/fixer/repair/repair_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace repair_test;

namespace {

// Edges on the planes z = 0 and y = 0 (or the given surfaces), one table row per edge.
struct Pass_Case {
    Model m;
    // The planes z = 0 and y = 0, which meet in the x axis; an edge along that axis therefore lies
    // on both and has no real distance to either.
    int Z, Y;
    std::vector<Edge_Data> edges;
    // Held by pointer so that an entry keeps its address while the vector grows with further
    // edges.
    std::vector<std::unique_ptr<Vertex_Entry>> entries;
    // The contiguous copy of the entries' vertex data that the pass takes. It goes stale as soon
    // as another edge is added, so it has to be filled again before use.
    std::vector<Vertex_Data> rows;
    Pass_Case()
    {
        Z = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 0, 1}));
        Y = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 1, 0}));
    }
    // A row for the edge (its vertices get rows of their own).
    int add(int edge, int cls, int s1, int s2, int f1 = 0, int f2 = 0)
    {
        Edge_Data e = edge_entry(edge, cls, s1, s2, f1, f2);
        const GCO_Edge* r = m.rec<GCO_Edge>(edge);
        // Row indices follow the order of the calls: the first edge gets vertex rows 0 and 1, the
        // second 2 and 3, even if the edges share a vertex. The edge record must exist by now,
        // because its vertex ids are read here.
        for (int end = 0; end < 2; ++end) {
            entries.push_back(
                std::make_unique<Vertex_Entry>(r->vertid[end], std::vector<int>{s1, s2},
                                               std::vector<int>{0, 0}, std::vector<int>{}));
            (end == 0 ? e.start_vertex : e.end_vertex) = static_cast<int>(entries.size()) - 1;
        }
        edges.push_back(e);
        return static_cast<int>(edges.size()) - 1;
    }
    int run(double t)
    {
        // Rebuilt from the entries at each call, so a second run starts with fresh vertex rows.
        // The edge rows are handed over as they are, including gaps or classes a test has set
        // since.
        rows.clear();
        for (auto& e : entries) rows.push_back(e->v);
        return fix_solid_edge_pass(&m.b, t, static_cast<int>(edges.size()), edges.data(),
                                   rows.data());
    }
};

} // namespace

TEST(EdgePass, AnEdgeWithinToleranceWithItsVerticesOnItsCurveIsUntouched)
{
    Pass_Case c;
    const int e = c.m.line_edge(c.m.vertex(0, 0, 0), c.m.vertex(1, 0, 0));
    c.add(e, EDGE_SHARP, c.Z, c.Y);
    // An edge's curve sits in the slot just before the edge, hence e - 1 throughout. Comparing the
    // entity pointer shows whether the curve record was replaced; the coordinate checked below
    // shows that the end was not moved in place either.
    void* before = c.m[e - 1].entity;
    EXPECT_EQ(c.run(1e-3), 0);
    EXPECT_EQ(c.m[e - 1].entity, before);
    EXPECT_EQ(c.m.rec<GCO_String>(e - 1)->sections[0].points[3], 1.0);
}

TEST(EdgePass, TangencyFourIsReportedAndItsEndsStillFitted)
{
    Log_Capture log;
    Pass_Case c;
    const int a = c.m.vertex(0, 0, 0), b = c.m.vertex(1, 0, 0);
    // The string falls short of its vertices by 0.01 at x = 0 and by 0.02 at x = 1, both well
    // above the tolerance of 0.001.
    const int e = c.m.edge(GCO_STRING, line_string(0.01, 0, 0, 0.98, 0, 0), a, b);
    const int row = c.add(e, 4, c.Z, c.Y);
    c.edges[row].curve_gap1 = 0.01;
    EXPECT_EQ(c.run(1e-3), 0);
    EXPECT_TRUE(log.has("fix edge type 4 required\n"));
    // Points are stored as x, y, z triples, so p[0] and p[3] are the x values of the two ends.
    // They must equal the vertices exactly, not just within tolerance.
    const double* p = c.m.rec<GCO_String>(e - 1)->sections[0].points;
    EXPECT_EQ(p[0], 0.0);
    EXPECT_EQ(p[3], 1.0);
}

TEST(EdgePass, ATransverseEdgeWithOnlyALargeSurfaceGapIsNotRefitted)
{
    Pass_Case c;
    const int e = c.m.line_edge(c.m.vertex(0, 0, 0), c.m.vertex(1, 0, 0));
    const int row = c.add(e, EDGE_SHARP, c.Z, c.Y);
    // 500 times the tolerance, but on the surface gap alone: for a sharp edge this must not
    // trigger a refit.
    c.edges[row].surface_gap = 0.5;
    void* before = c.m[e - 1].entity;
    EXPECT_EQ(c.run(1e-3), 0);
    EXPECT_EQ(c.m[e - 1].entity, before);
    // The same gap on a tangent edge asks for a refit (two planes: left, 0).
    c.edges[row].edge_class = EDGE_TANGENT;
    // Created after the first run, so the message looked for below has to come from the tangent
    // run.
    Traces log;
    EXPECT_EQ(c.run(1e-3), 0);
    EXPECT_TRUE(log.has("fix_edge_type0 edge gco_id " + std::to_string(e)));
}

// The two rows depend on each other in a circle. Row 0 is entered first, but it reads Q, which row
// 1 adapts, so row 1 is entered before row 0 is fixed. Row 1 reads P, which row 0 adapts; row 0 is
// already under way and is not entered again. So b is fixed first, then a.
TEST(EdgePass, OfTwoEdgesAdaptingWhatTheOtherReadsTheFirstEnteredIsFixedLast)
{
    Traces log;
    Pass_Case c;
    const int P = c.m.add(GCO_PSURFACE, cubic_net(4, 1.0, [](double, double) { return 0.0; }));
    const int Q = c.m.add(GCO_PSURFACE, cubic_net(4, 1.0, [](double, double) { return 0.0; }));
    const int a = c.m.line_edge(c.m.vertex(0, 0, 0), c.m.vertex(0, 1, 0));
    const int b = c.m.line_edge(c.m.vertex(1, 0, 0), c.m.vertex(1, 1, 0));
    c.add(a, EDGE_TANGENT, P, Q, EDGE_SIDE_UMIN, 0); // adapts P, reads Q
    c.add(b, EDGE_TANGENT, Q, P, EDGE_SIDE_UMAX, 0); // adapts Q, reads P
    c.edges[0].curve_gap1 = c.edges[1].curve_gap1 = 0.01;
    // Built here only to inspect the dependencies; the run below is not given this table.
    std::vector<Edge_Fix_Deps> deps;
    build_edge_fix_deps(&c.m.b, 2, c.edges.data(), &deps);
    EXPECT_EQ(deps[0].adapted_surf, P);
    EXPECT_EQ(deps[0].read_surf1, Q);
    EXPECT_EQ(deps[1].adapted_surf, Q);
    // The result is not checked, as only the order of the messages matters here.
    c.run(1e-3);
    const std::string text = log.text();
    // The trailing space keeps an id from matching a longer one that starts with the same digits.
    const size_t first = text.find("fix_edge_type0 edge gco_id " + std::to_string(b) + " ");
    const size_t second = text.find("fix_edge_type0 edge gco_id " + std::to_string(a) + " ");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_EQ(text.find("fix_edge_type0 edge gco_id " + std::to_string(b) + " ", first + 1),
              std::string::npos); // each edge once
}

TEST(EdgePass, ATransverseEdgeOnTwoPsurfaceSidesAdaptsTheOneItCoversMore)
{
    // The edge (1, 0, 0) - (1, 1, 0) is the whole side x = 1 of the square
    // net P over [0, 1]^2 and half the side z = 0 of the net Q on x = 1 over
    // 0 <= y <= 2: Q's side covered half, P's whole: P is adapted, in either
    // order. A tangent edge takes its first psurface without the choice.
    const std::vector<double> K{0, 1};
    struct Case {
        bool p_first;
        int cls;
        bool p_adapted;
    };
    // In the third case Q comes first on a tangent edge, so Q is adapted although the edge covers
    // only u = 0 to 0.5 of its side.
    for (const Case k : {Case{true, EDGE_SHARP, true}, Case{false, EDGE_SHARP, true},
                         Case{false, EDGE_TANGENT, false}}) {
        Pass_Case c;
        const int P = c.m.add(GCO_PSURFACE, make_net(1, 1, K, K, [](int i, int j) {
                                  return std::vector<double>{1.0 * j, 1.0 * i, 0.0};
                              }));
        const int Q = c.m.add(GCO_PSURFACE, make_net(1, 1, K, K, [](int i, int j) {
                                  return std::vector<double>{1.0, 2.0 * j, 1.0 * i};
                              }));
        const int e = c.m.line_edge(c.m.vertex(1, 0, 0), c.m.vertex(1, 1, 0));
        if (k.p_first)
            c.add(e, k.cls, P, Q, EDGE_SIDE_UMAX, EDGE_SIDE_VMIN);
        else
            c.add(e, k.cls, Q, P, EDGE_SIDE_VMIN, EDGE_SIDE_UMAX);
        std::vector<Edge_Fix_Deps> deps;
        build_edge_fix_deps(&c.m.b, 1, c.edges.data(), &deps);
        EXPECT_EQ(deps[0].adapted_surf, k.p_adapted ? P : Q) << k.p_first << " " << k.cls;
        EXPECT_EQ(deps[0].read_surf1, k.p_adapted ? Q : P) << k.p_first << " " << k.cls;
        // The surface that is not adapted is the only one read, so the second read slot stays at
        // -1.
        EXPECT_EQ(deps[0].read_surf2, -1);
    }
}

TEST(EdgePass, AnEdgeWhoseDependencyFailedReportsTheFailure)
{
    Pass_Case c;
    const int P = c.m.add(GCO_PSURFACE, cubic_net(4, 1.0, [](double, double) { return 0.0; }));
    const int a = c.m.line_edge(c.m.vertex(0, 0, 0), c.m.vertex(1, 0, 0));
    const int b = c.m.line_edge(c.m.vertex(0, 0, 0), c.m.vertex(0, 1, 0));
    c.m[b - 1].header->entity_type = GCO_POINT;     // a curve the end fitting cannot take
    c.add(a, EDGE_SHARP, c.Z, P);                   // reads P, needs nothing
    c.add(b, EDGE_TANGENT, P, c.Z, EDGE_SIDE_UMIN); // adapts P, fails
    c.edges[1].curve_gap1 = 0.01;
    c.rows.clear();
    for (auto& e : c.entries) c.rows.push_back(e->v);
    // The pass state is set up by hand so that a single row can be entered and the done flags
    // examined afterwards.
    Edge_Pass p{&c.m.b, 1e-3, 2, c.rows.data(), c.edges.data(), std::vector<char>(2, 0), {}};
    build_edge_fix_deps(&c.m.b, 2, c.edges.data(), &p.deps);
    // Entering row 0 fixes row 1 first, since row 1 adapts the P that row 0 reads. Row 0 needs no
    // refit itself, so the nonzero result comes from row 1.
    EXPECT_NE(fix_edge_ordered(&p, 0), 0);
    // A failed edge is marked done as well, so it is not tried a second time.
    EXPECT_EQ(p.done, (std::vector<char>{1, 1}));
    // The slot still holds a string, so its type is put back before the model is torn down.
    c.m[b - 1].header->entity_type = GCO_STRING;
}

TEST(FitConicEdgeEnds, SmallShorteningsAndExtensionsOnly)
{
    struct Case {
        double offset; // of vertex 1 from the start angle 1.0
        double start;
    };
    // On an arc from 1.0 to 2.0, cutting 0.05 off the start is accepted and cutting 0.2 is not;
    // extending it by 0.5 is accepted and by 1.2 is not. A refused change leaves the angle at 1.0
    // and still returns 0.
    for (const Case k : {Case{0.05, 1.05}, Case{0.2, 1.0}, Case{-0.5, 0.5}, Case{-1.2, 1.0}}) {
        Model m;
        const double s = 1.0 + k.offset;
        const int v0 = m.vertex(std::cos(s), std::sin(s), 0),
                  v1 = m.vertex(std::cos(2.0), std::sin(2.0), 0);
        const int e = m.edge(GCO_CONIC, geom1_test::make_conic('a', 1.0, 0, 1.0, 2.0), v0, v1);
        EXPECT_EQ(fit_conic_edge_ends(&m.b, e - 1, edge_entry(e, EDGE_SHARP, -1, -1), nullptr), 0);
        EXPECT_NEAR(m.rec<GCO_Conic>(e - 1)->start_angle, k.start, 1e-9) << k.offset;
        EXPECT_NEAR(m.rec<GCO_Conic>(e - 1)->end_angle, 2.0, 1e-9) << k.offset;
    }
}

TEST(FitPcurveEdgeEnds, AClosedPcurveIsTrimmedAcrossItsSeam)
{
    // The unit circle as a closed pcurve; vertex 1 at 330 degrees, vertex 2
    // at 30: the edge is the short arc through angle 0.
    Model m;
    GCO_Conic* circle = geom1_test::make_conic('a', 1.0, 0, 0.0, 2 * kPi);
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(conic_to_pcurve_exact(circle, &pc), 0);
    // The circle never enters the model, so it is freed here; the pcurve made from it goes into
    // the model with the edge.
    free_conic(&circle);
    // The circle starts and ends at angle 0, so the arc from -30 to 30 degrees contains the seam
    // and cannot be had by simply cutting one parameter range.
    const double a = -kPi / 6, b = kPi / 6;
    const int v0 = m.vertex(std::cos(a), std::sin(a), 0),
              v1 = m.vertex(std::cos(b), std::sin(b), 0);
    const int e = m.edge(GCO_PCURVE, pc, v0, v1);
    Edge_Data entry = edge_entry(e, EDGE_SHARP, -1, -1);
    entry.start_vertex = 0;
    entry.end_vertex = 1;
    ASSERT_EQ(fit_pcurve_edge_ends(&m.b, e - 1, entry, nullptr), 0);
    double mid[3];
    const double half = 0.5;
    ASSERT_EQ(eval_curve_pts(m.slots(), e - 1, 1, &half, 1, mid), 0);
    // Through angle 0 (between the vertices' x = 0.866 and 1), not round the far side.
    EXPECT_GT(mid[0], 0.95);
    // The trimmed piece must still be a true circular arc, so its middle keeps radius 1.
    EXPECT_NEAR(std::hypot(mid[0], mid[1]), 1.0, 1e-9);
    double ends[6];
    ASSERT_EQ(curve_end_points(m.slots(), e - 1, ends), 0);
    // The ends are compared in order: the curve has to start at the first vertex and stop at the
    // second, which also fixes its direction.
    EXPECT_NEAR(distance(Vec3{ends[0], ends[1], ends[2]}, m.rec<GCO_Vertex>(v0)->org), 0.0, 1e-12);
    EXPECT_NEAR(distance(Vec3{ends[3], ends[4], ends[5]}, m.rec<GCO_Vertex>(v1)->org), 0.0, 1e-12);
}

TEST(CheckEdgeVerticesOnCurve, AVertexOffTheCurveOrNotProjectedFails)
{
    Traces log;
    Model m;
    const int v0 = m.vertex(0, 0, 0), v1 = m.vertex(1, 0.01, 0);
    const int e = m.line_edge(v0, m.vertex(1, 0, 0));
    // The line is built to (1, 0, 0) and the edge is then pointed at v1, which leaves the curve
    // where it was and v1 exactly 0.01 away from it. That passes a tolerance of 0.1 and fails one
    // of 0.001.
    m.rec<GCO_Edge>(e)->vertid[1] = v1;
    const Edge_Data entry = edge_entry(e, EDGE_SHARP, -1, -1);
    EXPECT_EQ(check_edge_vertices_on_curve(&m.b, entry, nullptr, 0.1), 0);
    EXPECT_EQ(check_edge_vertices_on_curve(&m.b, entry, nullptr, 1e-3), -1);
    EXPECT_TRUE(log.has("Edge gco id " + std::to_string(e) + " curve id " + std::to_string(e - 1) +
                        " vertex gco id " + std::to_string(v1) + " - dist 0.0100000000\n"));
    // A curve that cannot be projected onto is no pass.
    m.rec<GCO_String>(e - 1)->sections[0].npts = 0;
    EXPECT_EQ(check_edge_vertices_on_curve(&m.b, entry, nullptr, 0.1), -1);
    // The point count is restored so that the string is whole again when the model is torn down.
    m.rec<GCO_String>(e - 1)->sections[0].npts = 2;
}

TEST(EdgePass, RowsAndIdsOutsideTheTablesAreRefused)
{
    Pass_Case c;
    const int e = c.m.line_edge(c.m.vertex(0, 0, 0), c.m.vertex(1, 0, 0));
    // Added while the edge id is still valid, because add() reads the edge record to find its
    // vertices; the id is spoiled only afterwards.
    c.add(e, EDGE_SHARP, c.Z, c.Y);
    c.edges[0].edge = 100000; // no slot: the curve cannot be had
    // Far above the tolerance, so the row asks for a refit.
    c.edges[0].curve_gap1 = 0.5;
    c.rows.clear();
    for (auto& x : c.entries) c.rows.push_back(x->v);
    Edge_Pass p{&c.m.b, 1e-3, 1, c.rows.data(), c.edges.data(), std::vector<char>(1, 0), {}};
    build_edge_fix_deps(&c.m.b, 1, c.edges.data(), &p.deps);
    // With one row in the table, -1 and 1 are the nearest indices outside it on either side; row 0
    // is inside, but its edge id has no slot.
    EXPECT_EQ(fix_edge_ordered(&p, -1), -1);
    EXPECT_EQ(fix_edge_ordered(&p, 1), -1);
    EXPECT_NE(fix_edge_ordered(&p, 0), 0);
    EXPECT_EQ(check_edge_vertices_on_curve(&c.m.b, c.edges[0], nullptr, 1.0), -1);
}
