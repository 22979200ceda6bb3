// Edge-edge width spikes: the attribute rewritten, the spike threshold, and the re-trim of an edge
// curve to its vertices with its warning ladder and the cycling of closed curves.
#include "parasolid/prep/small_features/edge_spikes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/topology/brep_topology_check.h"
#include "runtime/messages.h"
#include "tests/parasolid/prep/small_features/polygon_faces.h"
#include "tests/support/kernel/zid_records.h"
#include "tests/support/progress_capture.h"

namespace {

using polygon_faces::Polygon_Solid;

// A face whose widths are all at or above the threshold must come out with no recorded width
// attribute, no spike message, and the caller's own array overwritten.
TEST(Edge_Edge_Width, NoWidthBelowTheToleranceDropsTheAttribute)
{
    Polygon_Solid m({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const double tol = 0.01;
    // Exactly 1.001 x tol is no spike.
    double widths[4] = {1.001 * tol, 1.001 * tol, 1.001 * tol, 1.001 * tol};
    // The attribute is put on the face first, so that its absence at the end proves the call
    // removed it.
    ASSERT_EQ(add_named_double_array_attribute(m.block()->gco_data, m.face,
                                               ATTR_FACE_EDGE_EDGE_WIDTH,
                                               ATTR_FACE_EDGE_EDGE_WIDTH_NAME, 4, widths),
              0);
    quillon_test::Progress_Capture capture;
    const std::string log = capture.written(
        [&] { EXPECT_EQ(fix_face_all_edge_edge_width(m.block(), m.face, 4, widths, tol), 0); });
    EXPECT_EQ(log.find("#AMSG00"), std::string::npos) << log;
    EXPECT_EQ(log.find("FACE_EDGE_EDGE_WIDTH added"), std::string::npos) << log;
    int row = -1;
    // A non-zero return is the lookup's "not found".
    EXPECT_NE(find_attribute(m.block()->gco_data, m.face, ATTR_FACE_EDGE_EDGE_WIDTH, &row), 0);
    // The call writes back into the array passed in: each 0.01001 becomes 0.02, twice the
    // tolerance. Doubling a double is exact, so plain equality holds.
    for (double w : widths) EXPECT_EQ(w, 2 * tol);
}

// An edge on a pcurve between two vertices, for the re-trims.
struct Pcurve_Edge {
    Slot_Block b;
    int curve, edge;
    Pcurve_Edge(GCO_Pcurve* pc, const double* p0, const double* p1)
    {
        curve = b.add(GCO_PCURVE, pc);
        // The vertices name their edge before it exists. Slots are handed out in order from 0, so
        // the curve takes 0, the vertices 1 and 2 and the edge 3; another record added before the
        // edge would make this id wrong.
        const int32_t edges[1] = {3};
        const int v0 = b.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, p0, -1, 1, edges));
        const int v1 = b.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, p1, -1, 1, edges));
        // The edge borders no face: its face count is 0 and both face slots hold -1.
        const int32_t faces[2] = {-1, -1}, verts[2] = {v0, v1};
        edge = b.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, verts));
    }
    // Looks the record up again by its id on each call, so a test sees what the slot holds after a
    // re-trim and not the pointer the edge was built with.
    GCO_Pcurve* pc() { return b.rec<GCO_Pcurve>(curve); }
};

TEST(Vertex_Trim, VerticesPastTheLastKnotGiveTheWarningLadderAndAClampedTrim)
{
    // A straight cubic from x 0 to x 1 over the knots 0 .. 1: x is the parameter.
    struct Case {
        const char* name;
        double past; // how far the end vertex lies beyond x 1
        int result;
        const char* ladder;
    } cases[] = {
        {"within the curve", 0.0, 0, nullptr},
        {"5 % past: severe", 0.05, 0, "   ... continuing to process - SEVERE WARNING\n"},
        {"15 % past: very severe", 0.15, 0,
         "   ... continuing to process - VERY SEVERE WARNING!!\n"},
        {"25 % past: refused", 0.25, -1, nullptr},
    };
    for (const auto& c : cases) {
        // The start vertex lies on the curve at parameter 0.2 in each case, so only the end vertex
        // can raise a warning.
        const double p0[3] = {0.2, 0, 0}, p1[3] = {1 + c.past, 0, 0};
        // Evenly spaced control points make the cubic run linearly, x(t) = t. The knot list leaves
        // out the extra knot at either end: 4 points + degree 3 - 1 = 6 knots.
        Pcurve_Edge m(zid_records::pcurve(3, {0, 0, 0, 1.0 / 3, 0, 0, 2.0 / 3, 0, 0, 1, 0, 0},
                                          {0, 0, 0, 1, 1, 1}),
                      p0, p1);
        quillon_test::Progress_Capture capture;
        int rc = 0;
        const std::string log =
            capture.written([&] { rc = vertex_trim_edge_curve(m.b.block(), m.edge); });
        EXPECT_EQ(rc, c.result) << c.name;
        // The "not on curve" line is expected for each end vertex past x 1, whether the trim then
        // goes on or is refused.
        const bool off = c.past > 0;
        EXPECT_EQ(log.find("Error in vertex trimming points on edge bcurve - not on curve\n") !=
                      std::string::npos,
                  off)
            << c.name << log;
        if (c.ladder) {
            EXPECT_NE(log.find(c.ladder), std::string::npos) << c.name << log;
        }
        if (rc == 0) {
            EXPECT_EQ(m.pc()->trim, 1) << c.name;
            EXPECT_NEAR(m.pc()->extents[0], 0.2, 1e-6) << c.name;
            // The upper extent stops at the last knot even for a vertex at x 1.05 or 1.15; the
            // curve is trimmed, not extended.
            EXPECT_NEAR(m.pc()->extents[1], 1.0, 1e-6) << c.name;
        }
    }
}

// Trimming between two equal parameters would leave nothing of the curve, so a closed curve has
// its start moved to the vertex and keeps its whole length.
TEST(Vertex_Trim, AClosedCurveWithCoincidentVerticesInsideIsCycled)
{
    GCO_Pcurve* pc =
        zid_records::pcurve(3, {1, 0, 0, 1, 1, 0, -1, 1, 0, -1, 0, 0, -1, -1, 0, 1, -1, 0, 1, 0, 0},
                            {0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1});
    double mid[3];
    const double half = 0.5;
    // The vertex position is evaluated from the curve, so it lies on it and away from the seam at
    // (1, 0, 0). At 0.5 the control points (-1, 1), (-1, 0) and (-1, -1) weigh in symmetrically,
    // which gives (-1, 0, 0).
    ASSERT_EQ(eval_pcurve_pts(pc, 1, &half, 0, mid), 0);
    // Two separate vertex records share this position; they coincide by place, not by id.
    Pcurve_Edge m(pc, mid, mid);
    quillon_test::Progress_Capture capture;
    const std::string log =
        capture.written([&] { EXPECT_EQ(vertex_trim_edge_curve(m.b.block(), m.edge), 0); });
    EXPECT_NE(log.find("Closed curve found - curve will be cycled and trimmed - WARNING only\n"),
              std::string::npos)
        << log;
    // The new curve runs one period from the vertex round to it.
    double ends[6];
    ASSERT_EQ(pcurve_end_points(m.pc(), ends), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(ends[k], mid[k], 1e-6);
        EXPECT_NEAR(ends[3 + k], mid[k], 1e-6);
    }
}

// A unit-wide slab with a slot running up from (1, 1) to (1, 1.5) and back down to (1, back).
std::vector<std::vector<double>> slotted(double back)
{
    // The corner order fixes the edge positions: edge 3 runs up the slot, edge 4 is the spike back
    // down, and edge 5 goes on from (1, back) to (0, 1).
    return {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 1.5}, {1, back}, {0, 1}};
}

TEST(Edge_Spike, ASpikeBackToTheSamePointFoldsOntoItsNeighbour)
{
    Polygon_Solid m(slotted(1.00001));
    const double tol = 0.01;
    // One width per loop position; only position 4, at 0.00001, is under the tolerance of 0.01.
    double widths[7] = {1, 1, 1, 1, 0.00001, 1, 1};
    quillon_test::Progress_Capture capture;
    const std::string log = capture.written(
        [&] { EXPECT_EQ(fix_face_all_edge_edge_width(m.block(), m.face, 7, widths, tol), 0); });
    EXPECT_NE(log.find("#AMSG00 Face " + std::to_string(m.face) + " edge " +
                       std::to_string(m.edges[4]) + " has edge-edge width value"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Edge Spike FIXED"), std::string::npos) << log;
    const GCO_Face* f = m.b.rec<GCO_Face>(m.face);
    // The spike ends 0.00001 from where edge 3 starts, within the tolerance, so both edges go: 7 -
    // 2 = 5.
    EXPECT_EQ(f->nedges[0], 5);
    for (int i = 0; i < f->nedges[0]; ++i) {
        EXPECT_NE(f->edgeptr[i], m.edges[3]);
        EXPECT_NE(f->edgeptr[i], m.edges[4]);
    }
}

TEST(Edge_Spike, ASpikeEndingShortOfItsNeighboursEndCutsTheNeighbour)
{
    Polygon_Solid m(slotted(1.2));
    // The third argument is the position in the loop, not an edge id. The spike ends 0.2 above the
    // start of edge 3, twenty times the tolerance, so that edge is shortened and not removed.
    ASSERT_EQ(fix_face_edge_spike(m.block(), m.face, 4, 0.01), 0);
    const GCO_Face* f = m.b.rec<GCO_Face>(m.face);
    // The spike left the face; the edge up the slot now ends where the spike ended.
    for (int i = 0; i < f->nedges[0]; ++i) EXPECT_NE(f->edgeptr[i], m.edges[4]);
    // Edge 3 was built upwards from (1, 1), so its second vertex is the top end, which moves from
    // y 1.5 to 1.2.
    const GCO_Edge* up = m.b.rec<GCO_Edge>(m.edges[3]);
    const GCO_Vertex* end = m.b.rec<GCO_Vertex>(up->vertid[1]);
    EXPECT_NEAR(end->org.y, 1.2, 1e-9);
}

TEST(Edge_Spike, ACutSpikeThatBordersTheNeighbourLeavesBothLoopsClosed)
{
    // Shared edges run the way of the face listed first, so the two passes give the fix Q and S
    // once along F's loop and once against it.
    for (bool f_first : {true, false}) {
        SCOPED_TRACE(f_first);
        polygon_faces::Polygon_Sheet m = polygon_faces::spur_into_neighbour(f_first);
        const int F = f_first ? 0 : 1, c = 1 - F;
        // The sheet must pass the check before the fix, so that a failure afterwards can only come
        // from the fix.
        ASSERT_EQ(check_brep_topology(m.block(), m.solid), 0);
        const int S = m.edge(4, 5), Q = m.edge(3, 4);
        // Finds the position of S in F's loop, which the fix takes in place of an id. F's cycle is
        // the same in both passes, so this is 4 each time.
        int at = -1;
        for (int k = 0; k < m.face(F)->nedges[0]; ++k)
            if (m.face(F)->edgeptr[k] == S) at = k;
        ASSERT_EQ(fix_face_edge_spike(m.block(), m.faces[F], at, 0.01), 0);
        // F: six sides, Q cut to end at Y. c: the spur's two sides gone with S (no face is
        // left to it), so Q comes straight back from Y: six sides.
        EXPECT_EQ(m.face(F)->nedges[0], 6);
        // Both loops start with seven sides, and each loses one: S leaves F and c alike, while Q
        // stays in both.
        EXPECT_EQ(m.face(c)->nedges[0], 6);
        EXPECT_EQ(m.block()->gco_data[S].entity, nullptr);
        EXPECT_EQ(m.block()->gco_data[m.vertices[4]].entity, nullptr) << "T went with S";
        const GCO_Edge* q = m.b.rec<GCO_Edge>(Q);
        EXPECT_EQ(q->nface, 2);
        // Which end of Q comes first depends on the face order, so X and Y are accepted at either
        // end.
        for (int k = 0; k < 2; ++k)
            EXPECT_TRUE(q->vertid[k] == m.vertices[3] || q->vertid[k] == m.vertices[5]);
        EXPECT_EQ(check_brep_topology(m.block(), m.solid), 0);
    }
}

TEST(Vertex_Trim, BadIdsAndCurveKindsAreRefused)
{
    Polygon_Solid m({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(vertex_trim_edge_curve(m.block(), -3), -1);
    // This id is in use but belongs to a face, so the record's type has to be checked as well as
    // its range.
    EXPECT_EQ(vertex_trim_edge_curve(m.block(), m.face), -1);
    EXPECT_EQ(vertex_trim_edge_curve(m.block(), 9999), -1);
    EXPECT_EQ(vertex_trim_edge_curve(m.block(), m.edges[0]), 0); // a string: its ends re-projected
}

} // namespace
