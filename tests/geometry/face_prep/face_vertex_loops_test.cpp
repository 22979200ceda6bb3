#include "geometry/face_prep/face_vertex_loops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/face_split/face_loop_checks.h"
#include "geometry/surfaces/surface_box.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"
#include "tests/support/store/store_allocations.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::uv_line;

// A face record of (u,v) loops given by their corners; edge ids 1, 2, ... in order.
GCO_Face* loops_face(const std::vector<std::vector<std::pair<double, double>>>& loops)
{
    std::vector<int> nedges, ids;
    for (const auto& l : loops) {
        nedges.push_back(static_cast<int>(l.size()));
        for (size_t k = 0; k < l.size(); ++k) ids.push_back(static_cast<int>(ids.size()) + 1);
    }
    GCO_Face* f = surface_test::make_face(1, nedges, ids);
    int k = 0;
    for (const auto& l : loops)
        for (size_t i = 0; i < l.size(); ++i, ++k) {
            const auto a = l[i], b = l[(i + 1) % l.size()];
            f->edgecurve[k] = uv_line(a.first, a.second, b.first, b.second);
        }
    return f;
}

TEST(FaceVertexLoops, OuterDomainMovedFirst)
{
    // A clockwise hole listed before the counter-clockwise outer square.
    GCO_Face* f = loops_face({{{1, 1}, {1, 2}, {2, 2}, {2, 1}}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}});
    const UvBox box{0, 0, 4, 4};
    ASSERT_EQ(move_outer_domain_first(f, 0, 0, box), 0);
    EXPECT_EQ(std::vector<int>(f->edgeptr, f->edgeptr + 8),
              (std::vector<int>{5, 6, 7, 8, 1, 2, 3, 4}));
    EXPECT_EQ(f->nedges[0], 4);
    EXPECT_NEAR(f->edgecurve[0]->points[0] + f->edgecurve[0]->origin.x, 0.0, 1e-12);
    // Already first: nothing changes.
    ASSERT_EQ(move_outer_domain_first(f, 0, 0, box), 0);
    EXPECT_EQ(f->edgeptr[0], 5);
    free_face(&f);
}

TEST(FaceVertexLoops, CurvesJoinedAcrossTheSeamOrReported)
{
    // Closed in u with period 4: the second curve starts a period away from where the first ends.
    GCO_Face* f = loops_face({{{1, 0}, {3, 0}}});
    GCO_Pcurve* second = f->edgecurve[1];
    second->origin.x -= 4.0; // now runs (-1, 0) to (-3, 0)
    const UvBox box{0, 0, 4, 1};
    ASSERT_EQ(join_face_curves_across_seams(f, 1, 0, box), 0);
    EXPECT_NEAR(second->points[0] + second->origin.x, 3.0, 1e-12);
    free_face(&f);
    // A loop that still wraps once round the period.
    GCO_Face* g = loops_face({{{0, 0.5}, {2, 0.5}}});
    free_pcurve(&g->edgecurve[1]);
    g->edgecurve[1] = uv_line(2, 0.5, 4, 0.5);
    surface_test::Log_Capture log;
    EXPECT_EQ(join_face_curves_across_seams(g, 1, 0, box), -1);
    EXPECT_EQ(log.text(), "Error - disconnected face edges\n");
    free_face(&g);
}

TEST(FaceVertexLoops, CylinderBandIsSplitAtTheSeamAndHalfLineIntoTwoFaces)
{
    // A band round a cylinder of radius 2 (u the height, v the angle) between heights 1 and 3,
    // bounded by two whole circles, each one edge, counter-clockwise in (u,v). Either circle may
    // come first: the band measures as correctly oriented both ways and is split the same.
    for (bool upper_first : {true, false}) {
        SCOPED_TRACE(upper_first);
        fixer_test::Model m;
        const int cyl = m.add(GCO_CYLINDER, surface_test::cylinder(2.0));
        const int vb = m.vertex(2, 0, 1), vt = m.vertex(2, 0, 3);
        const double zb[3] = {0, 0, 1}, zt[3] = {0, 0, 3};
        const int bottom =
            m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, 0, 2 * M_PI, zb), vb, vb);
        const int top =
            m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, 0, 2 * M_PI, zt), vt, vt);
        GCO_Pcurve* top_uv = uv_line(3, 0, 3, 2 * M_PI);
        GCO_Pcurve* bottom_uv = uv_line(1, 2 * M_PI, 1, 0);
        const int face = upper_first ? m.face(cyl, {1, 1}, {top, bottom}, {1, -1})
                                     : m.face(cyl, {1, 1}, {bottom, top}, {-1, 1});
        GCO_Face* f = m.rec<GCO_Face>(face);
        f->edgecurve[0] = upper_first ? top_uv : bottom_uv;
        f->edgecurve[1] = upper_first ? bottom_uv : top_uv;
        m.solid({face});
        m.link();
        int search = m.next, count = m.next, n_new = 0;
        int* ids = nullptr;
        ASSERT_EQ(process_face_vertex_loops(&m.b, face, &search, &count, &n_new, &ids), 0);
        ASSERT_EQ(n_new, 1);
        const int faces[2] = {face, ids[0]};
        std::free(ids);
        for (int id : faces) {
            SCOPED_TRACE(id);
            const GCO_Face* g = m.rec<GCO_Face>(id);
            ASSERT_EQ(g->ndom, 1);
            EXPECT_EQ(g->nedges[0], 4);
            EXPECT_EQ(m.type(g->surfid), GCO_CYLINDER);
            EXPECT_NE(g->surfid, cyl);
            // Neither piece was left turned over: each still measures negative.
            double area = 0.0;
            ASSERT_EQ(compute_face_uv_area(&m.b, id, &area), 0);
            EXPECT_LT(area, 0.0);
        }
        // Each circle was split once, at the half line (the seam is its own end).
        EXPECT_NEAR(m.rec<GCO_Conic>(m.rec<GCO_Edge>(bottom)->curvid)->end_angle -
                        m.rec<GCO_Conic>(m.rec<GCO_Edge>(bottom)->curvid)->start_angle,
                    M_PI, 1e-9);
    }
}

TEST(SeamEdgeSplits, CircleAcrossSeamAndHalfLineIsSplitTwice)
{
    // One circle at height 1 running from angle -pi/2 round to 3 pi/2: its (u,v) curve crosses
    // the seam v = 0 and the half line v = pi inside it.
    fixer_test::Model m;
    const int cyl = m.add(GCO_CYLINDER, surface_test::cylinder(2.0));
    const int v0 = m.vertex(0, -2, 1);
    const double z1[3] = {0, 0, 1};
    const int circle =
        m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, -M_PI / 2, 1.5 * M_PI, z1), v0, v0);
    const int face = m.face(cyl, {1}, {circle}, {1});
    m.rec<GCO_Face>(face)->edgecurve[0] = uv_line(1, -M_PI / 2, 1, 1.5 * M_PI);
    m.solid({face});
    m.link();
    UvBox box{};
    surface_uv_box(m.slots(), cyl, &box);
    int count = m.next;
    const int before = count;
    ASSERT_EQ(split_face_edges_at_seam_lines(&m.b, face, &count, 2, box), 0);
    EXPECT_EQ(count, before + 6);
    const GCO_Face* f = m.rec<GCO_Face>(face);
    ASSERT_EQ(f->nedges[0], 3);
    // The pieces run -pi/2 .. 0, 0 .. pi and pi .. 3 pi/2, each inside the period 0 .. 2 pi.
    for (int k = 0; k < 3; ++k) {
        const GCO_Pcurve* pc = f->edgecurve[k];
        for (int i = 0; i < pc->npoints; ++i) {
            const double v = pc->points[4 * i + 1] + pc->origin.y;
            EXPECT_GE(v, -1e-9) << k;
            EXPECT_LE(v, 2 * M_PI + 1e-9) << k;
        }
    }
    // The new vertices lie where the circle meets the seam and the half line.
    EXPECT_NEAR(m.rec<GCO_Vertex>(before + 1)->org.x, -2.0, 1e-9);
    EXPECT_NEAR(m.rec<GCO_Vertex>(before + 4)->org.x, 2.0, 1e-9);
}

TEST(SeamEdgeSplits, MemoryRunningOutLeavesNoRecordPastTheCount)
{
    // The circle across the seam and the half line, split with the store's allocations cut off
    // at every point: whatever the outcome, no record lies past the slots counted in (the
    // block's free would never reach it; the sanitizer sees it).
    // allowed < 0: no limit of its own (the count of a whole run is taken around it)
    const auto split = [](long allowed) {
        fixer_test::Model m;
        const int cyl = m.add(GCO_CYLINDER, surface_test::cylinder(2.0));
        const int v0 = m.vertex(0, -2, 1);
        const double z1[3] = {0, 0, 1};
        const int circle =
            m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, -M_PI / 2, 1.5 * M_PI, z1), v0, v0);
        const int face = m.face(cyl, {1}, {circle}, {1});
        m.rec<GCO_Face>(face)->edgecurve[0] = uv_line(1, -M_PI / 2, 1, 1.5 * M_PI);
        m.solid({face});
        m.link();
        m.b.num_ents = m.next; // the block holds the model and nothing more
        UvBox box{};
        surface_uv_box(m.slots(), cyl, &box);
        int count = m.next;
        surface_test::Log_Capture log;
        const auto run = [&] { return split_face_edges_at_seam_lines(&m.b, face, &count, 2, box); };
        const int rc = allowed < 0 ? run() : quillon_test::with_store_allocations(allowed, run);
        EXPECT_EQ(m.b.num_ents, count);
        for (int id = count; id < m.b.max_ents; ++id) {
            EXPECT_EQ(m.b.gco_data[id].header, nullptr) << id;
            EXPECT_EQ(m.b.gco_data[id].entity, nullptr) << id;
        }
        // and every edge, split or not, still runs from its first vertex to its second on its
        // curve: a failed split puts the curve back whole
        for (int id = 1; id < count; ++id) {
            if (m.type(id) != GCO_EDGE) continue;
            const GCO_Edge* e = m.rec<GCO_Edge>(id);
            const double ends[2] = {0.0, 1.0};
            double P[6];
            const int evaluated = eval_curve_pts(m.slots(), e->curvid, 2, ends, 1, P);
            EXPECT_EQ(evaluated, 0) << id;
            if (evaluated != 0) continue;
            for (int k = 0; k < 2; ++k) {
                const Vec3 v = m.rec<GCO_Vertex>(e->vertid[k])->org;
                EXPECT_NEAR(std::hypot(P[3 * k] - v.x, P[3 * k + 1] - v.y, P[3 * k + 2] - v.z), 0,
                            1e-9)
                    << "edge " << id << " end " << k;
            }
        }
        return rc;
    };
    int whole = -1;
    const long used = quillon_test::store_allocations_made([&] { whole = split(-1); });
    ASSERT_EQ(whole, 0);
    ASSERT_GT(used, 6);
    for (long k = 0; k < used; ++k) {
        SCOPED_TRACE(k);
        split(k);
    }
}

TEST(SeamEdgeSplits, SharedCircleIsSplitInBothFaces)
{
    // The circle of the test above shared by a second face that uses it the other way.
    fixer_test::Model m;
    const int cyl = m.add(GCO_CYLINDER, surface_test::cylinder(2.0));
    const int v0 = m.vertex(0, -2, 1);
    const double z1[3] = {0, 0, 1};
    const int circle =
        m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, -M_PI / 2, 1.5 * M_PI, z1), v0, v0);
    const int face = m.face(cyl, {1}, {circle}, {1});
    const int other = m.face(cyl, {1}, {circle}, {-1});
    m.rec<GCO_Face>(face)->edgecurve[0] = uv_line(1, -M_PI / 2, 1, 1.5 * M_PI);
    m.rec<GCO_Face>(other)->edgecurve[0] = uv_line(1, 1.5 * M_PI, 1, -M_PI / 2);
    m.solid({face, other});
    m.link();
    UvBox box{};
    surface_uv_box(m.slots(), cyl, &box);
    int count = m.next;
    const int before = count;
    ASSERT_EQ(split_face_edges_at_seam_lines(&m.b, face, &count, 2, box), 0);
    EXPECT_EQ(count, before + 6);
    EXPECT_EQ(m.rec<GCO_Face>(face)->nedges[0], 3);
    EXPECT_EQ(m.rec<GCO_Face>(other)->nedges[0], 3);
    // The other face's uses name the same three edges, in its own order.
    std::vector<int> mine = m.entries_of(face), theirs = m.entries_of(other);
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    EXPECT_EQ(mine, theirs);
}

TEST(SeamEdgeSplits, SeamEdgeUsedTwiceByOneFaceIsSplitInBothUses)
{
    // The circle of the tests above used by one face forwards in one loop and backwards in
    // another: each use is split where its own (u,v) curve crosses the seam and the half line.
    fixer_test::Model m;
    const int cyl = m.add(GCO_CYLINDER, surface_test::cylinder(2.0));
    const int v0 = m.vertex(0, -2, 1);
    const double z1[3] = {0, 0, 1};
    const int circle =
        m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, -M_PI / 2, 1.5 * M_PI, z1), v0, v0);
    const int face = m.face(cyl, {1, 1}, {circle, circle}, {1, -1});
    GCO_Face* f = m.rec<GCO_Face>(face);
    f->edgecurve[0] = uv_line(1, -M_PI / 2, 1, 1.5 * M_PI);
    f->edgecurve[1] = uv_line(1, 1.5 * M_PI, 1, -M_PI / 2);
    m.solid({face});
    m.link();
    ASSERT_EQ(m.rec<GCO_Edge>(circle)->faceid[1], face);
    UvBox box{};
    surface_uv_box(m.slots(), cyl, &box);
    int count = m.next;
    const int before = count;
    ASSERT_EQ(split_face_edges_at_seam_lines(&m.b, face, &count, 2, box), 0);
    EXPECT_EQ(count, before + 6);
    f = m.rec<GCO_Face>(face);
    ASSERT_EQ(f->ndom, 2);
    ASSERT_EQ(f->nedges[0], 3);
    ASSERT_EQ(f->nedges[1], 3);
    // Both loops name the same three edges, the second in the opposite order.
    EXPECT_EQ(std::vector<int>(f->edgeptr, f->edgeptr + 3),
              (std::vector<int>{circle, before + 3, before}));
    EXPECT_EQ(std::vector<int>(f->edgeptr + 3, f->edgeptr + 6),
              (std::vector<int>{before, before + 3, circle}));
    // Each piece of the second loop runs back over the matching piece of the first.
    for (int k = 0; k < 3; ++k) {
        const GCO_Pcurve* a = f->edgecurve[k];
        const GCO_Pcurve* b = f->edgecurve[5 - k];
        EXPECT_NEAR(a->points[1] + a->origin.y, b->points[4 * (b->npoints - 1) + 1] + b->origin.y,
                    1e-9)
            << k;
    }
}

TEST(SeamEdgeSplits, BreakpointWithinTheToleranceOfALineGivesOneSplit)
{
    // A quadratic (u,v) curve of two pieces from v = pi/2 to 3 pi/2 whose breakpoint lies 1e-5
    // past the half line v = pi (the tolerance is 5e-6 x 2 pi), its control points either side
    // 0.3 away. The breakpoint is the one split: the root of the first piece, 1.7e-5 before it
    // in parameter, is not a second one.
    fixer_test::Model m;
    const int cyl = m.add(GCO_CYLINDER, surface_test::cylinder(2.0));
    const double d = 1e-5;
    GCO_Pcurve* pc = geom1_test::make_pcurve(
        'n', 2, {1, M_PI / 2, 0, 1, M_PI - 0.3, 0, 1, M_PI + 0.3 + 2 * d, 0, 1, 1.5 * M_PI, 0}, {},
        {0, 0, 1, 2, 2});
    const int face = m.face(cyl, {1}, {0}, {1});
    m.rec<GCO_Face>(face)->edgecurve[0] = pc;
    m.solid({face});
    UvBox box{};
    surface_uv_box(m.slots(), cyl, &box);
    int count = m.next;
    const int before = count;
    ASSERT_EQ(split_face_edges_at_seam_lines(&m.b, face, &count, 2, box), 0);
    EXPECT_EQ(count, before); // no edge to split
    const GCO_Face* f = m.rec<GCO_Face>(face);
    ASSERT_EQ(f->nedges[0], 2);
    // The pieces meet at the breakpoint.
    const GCO_Pcurve* first = f->edgecurve[0];
    const GCO_Pcurve* second = f->edgecurve[1];
    EXPECT_NEAR(first->points[4 * (first->npoints - 1) + 1] + first->origin.y, M_PI + d, 1e-12);
    EXPECT_NEAR(second->points[1] + second->origin.y, M_PI + d, 1e-12);
}

TEST(SeamEdgeSplits, ClosedCurveSplitBelowItsStartAngleIsBroughtIntoItsRange)
{
    // A circle at height 1 running from angle pi/2 round to 5 pi/2, its (u,v) curve the same:
    // the seam crossing at v = 2 pi projects onto the circle at angle 0, below its range, and
    // is taken a turn on, at 2 pi. Splits at 2 pi, then pi: the circle keeps pi/2 .. pi, the
    // new curves run 2 pi .. 5 pi/2 and pi .. 2 pi.
    fixer_test::Model m;
    const int cyl = m.add(GCO_CYLINDER, surface_test::cylinder(2.0));
    const int v0 = m.vertex(0, 2, 1);
    const double z1[3] = {0, 0, 1};
    const int circle =
        m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, M_PI / 2, 2.5 * M_PI, z1), v0, v0);
    const int curve = m.rec<GCO_Edge>(circle)->curvid;
    const int face = m.face(cyl, {1}, {circle}, {1});
    m.rec<GCO_Face>(face)->edgecurve[0] = uv_line(1, M_PI / 2, 1, 2.5 * M_PI);
    m.solid({face});
    m.link();
    UvBox box{};
    surface_uv_box(m.slots(), cyl, &box);
    int count = m.next;
    const int N = count;
    ASSERT_EQ(split_face_edges_at_seam_lines(&m.b, face, &count, 2, box), 0);
    ASSERT_EQ(count, N + 6);
    struct Arc {
        int curve;
        double from, to;
    } arcs[] = {{curve, M_PI / 2, M_PI}, {N + 2, 2 * M_PI, 2.5 * M_PI}, {N + 5, M_PI, 2 * M_PI}};
    for (const Arc& a : arcs) {
        SCOPED_TRACE(a.curve);
        ASSERT_EQ(m.type(a.curve), GCO_CONIC);
        EXPECT_NEAR(m.rec<GCO_Conic>(a.curve)->start_angle, a.from, 1e-9);
        EXPECT_NEAR(m.rec<GCO_Conic>(a.curve)->end_angle, a.to, 1e-9);
    }
    EXPECT_NEAR(m.rec<GCO_Vertex>(N + 1)->org.x, 2.0, 1e-9);
    EXPECT_NEAR(m.rec<GCO_Vertex>(N + 4)->org.x, -2.0, 1e-9);
}

TEST(SeamEdgeSplits, CrossingAtTheEdgeEndInSpaceMovesTheCurveEndsOntoTheLine)
{
    // Two arcs from angle 0.5 to 1e-7 past the half line, their (u,v) curves overshooting it by
    // 2e-4: the (u,v) crossing lies inside the curves, but in space it falls at the edges' end.
    // No split; both curves are made to end on the line.
    fixer_test::Model m;
    const int cyl = m.add(GCO_CYLINDER, surface_test::cylinder(2.0));
    const double z1[3] = {0, 0, 1}, meet = M_PI + 1e-7, over = M_PI + 2e-4;
    const int va = m.vertex(2 * std::cos(0.5), 2 * std::sin(0.5), 1),
              vb = m.vertex(2 * std::cos(meet), 2 * std::sin(meet), 1);
    const int a = m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, 0.5, meet, z1), va, vb);
    const int b = m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, 0.5, meet, z1), va, vb);
    const int face = m.face(cyl, {2}, {a, b}, {1, -1});
    GCO_Face* f = m.rec<GCO_Face>(face);
    f->edgecurve[0] = uv_line(1, 0.5, 1, over);
    f->edgecurve[1] = uv_line(1, over, 1, 0.5);
    m.solid({face});
    m.link();
    UvBox box{};
    surface_uv_box(m.slots(), cyl, &box);
    int count = m.next;
    const int before = count;
    ASSERT_EQ(split_face_edges_at_seam_lines(&m.b, face, &count, 2, box), 0);
    EXPECT_EQ(count, before);
    ASSERT_EQ(f->nedges[0], 2);
    const GCO_Pcurve* first = f->edgecurve[0];
    const GCO_Pcurve* second = f->edgecurve[1];
    EXPECT_NEAR(first->points[4 * (first->npoints - 1) + 1] + first->origin.y, M_PI, 1e-12);
    EXPECT_NEAR(second->points[1] + second->origin.y, M_PI, 1e-12);
    EXPECT_NEAR(first->points[1] + first->origin.y, 0.5, 1e-12); // the other ends stay
}

TEST(SeamEdgeSplits, EdgeWhoseSecondFaceDoesNotUseItFailsTheSplit)
{
    // The circle across the seam and the half line names a second face that has no use of it:
    // a face of another edge, or a slot that is no face at all (its vertex).
    enum Other { FACE_WITHOUT_IT, NOT_A_FACE };
    for (Other other : {FACE_WITHOUT_IT, NOT_A_FACE}) {
        SCOPED_TRACE(other);
        fixer_test::Model m;
        const int cyl = m.add(GCO_CYLINDER, surface_test::cylinder(2.0));
        const int v0 = m.vertex(0, -2, 1);
        const double z1[3] = {0, 0, 1};
        const int circle =
            m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, -M_PI / 2, 1.5 * M_PI, z1), v0, v0);
        const int face = m.face(cyl, {1}, {circle}, {1});
        const int stranger = m.face(cyl, {1}, {0}, {1});
        m.rec<GCO_Face>(face)->edgecurve[0] = uv_line(1, -M_PI / 2, 1, 1.5 * M_PI);
        m.rec<GCO_Face>(stranger)->edgecurve[0] = uv_line(2, 0, 2, 1);
        m.solid({face, stranger});
        m.link();
        GCO_Edge* e = m.rec<GCO_Edge>(circle);
        e->nface = 2;
        e->faceid[1] = other == FACE_WITHOUT_IT ? stranger : v0;
        UvBox box{};
        surface_uv_box(m.slots(), cyl, &box);
        int count = m.next;
        surface_test::Log_Capture log;
        EXPECT_EQ(split_face_edges_at_seam_lines(&m.b, face, &count, 2, box), -1);
        EXPECT_TRUE(log.has("Failure to identify matching edgelist edge in split process\n"))
            << log.text();
    }
}

TEST(SeamEdgeSplits, DiagnosticsNameThePointsAndTheNewEntities)
{
    // The circle across the seam and the half line: the split at the half line comes first.
    fixer_test::Model m;
    const int cyl = m.add(GCO_CYLINDER, surface_test::cylinder(2.0));
    const int v0 = m.vertex(0, -2, 1);
    const double z1[3] = {0, 0, 1};
    const int circle =
        m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, -M_PI / 2, 1.5 * M_PI, z1), v0, v0);
    const int curve = m.rec<GCO_Edge>(circle)->curvid;
    const int face = m.face(cyl, {1}, {circle}, {1});
    m.rec<GCO_Face>(face)->edgecurve[0] = uv_line(1, -M_PI / 2, 1, 1.5 * M_PI);
    m.solid({face});
    m.link();
    UvBox box{};
    surface_uv_box(m.slots(), cyl, &box);
    int count = m.next;
    const int N = count;
    surface_test::Log_Capture log;
    face_split_diags = 1;
    const int rc = split_face_edges_at_seam_lines(&m.b, face, &count, 2, box);
    face_split_diags = 0;
    ASSERT_EQ(rc, 0);
    const std::string text = log.text();
    char expected[200];
    std::snprintf(expected, sizeof expected,
                  "xyz -2.000000 0.000000 1.000000\ncp 3.141593 dist 0.000000 nxyz -2.000000 "
                  "0.000000 1.000000\nSplit geometry curve %d, new curve %d\nSplit edge entity "
                  "%d, new edge %d, new vert %d\n",
                  curve, N + 2, circle, N, N + 1);
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    std::snprintf(expected, sizeof expected, "Split edge entity %d, new edge %d, new vert %d\n",
                  circle, N + 3, N + 4);
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

TEST(SeamEdgeSplits, CrossingAtAnEdgeEndMovesTheEndsOntoTheLine)
{
    // Two arcs meeting 1e-5 past the half line v = pi: no split, both ends moved onto it.
    fixer_test::Model m;
    const int cyl = m.add(GCO_CYLINDER, surface_test::cylinder(2.0));
    const double z1[3] = {0, 0, 1}, meet = M_PI + 1e-5;
    const int va = m.vertex(2 * std::cos(0.5), 2 * std::sin(0.5), 1),
              vb = m.vertex(2 * std::cos(meet), 2 * std::sin(meet), 1);
    const int a = m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, 0.5, meet, z1), va, vb);
    const int b = m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 2, 0.5, meet, z1), va, vb);
    const int face = m.face(cyl, {2}, {a, b}, {1, -1});
    GCO_Face* f = m.rec<GCO_Face>(face);
    f->edgecurve[0] = uv_line(1, 0.5, 1, meet);
    f->edgecurve[1] = uv_line(1, meet, 1, 0.5);
    m.solid({face});
    m.link();
    UvBox box{};
    surface_uv_box(m.slots(), cyl, &box);
    int count = m.next;
    const int before = count;
    ASSERT_EQ(split_face_edges_at_seam_lines(&m.b, face, &count, 2, box), 0);
    EXPECT_EQ(count, before);
    EXPECT_EQ(f->nedges[0], 2);
    const GCO_Pcurve* first = f->edgecurve[0];
    const GCO_Pcurve* second = f->edgecurve[1];
    EXPECT_NEAR(first->points[4 * (first->npoints - 1) + 1] + first->origin.y, M_PI, 1e-12);
    EXPECT_NEAR(second->points[1] + second->origin.y, M_PI, 1e-12);
}

} // namespace
