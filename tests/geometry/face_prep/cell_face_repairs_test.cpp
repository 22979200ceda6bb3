/*
 * Builds small planar faces with a gap between consecutive edges and checks that
 * close_face_vertex_gaps joins a gap of 1e-5 under a tolerance of 0.001, leaves one of 0.01, and
 * returns -1 for an id that is no face.
 */
#include "geometry/face_prep/cell_face_repairs.h"

#include <gtest/gtest.h>

#include "gco/store/topology_records.h"
#include "tests/support/fixer/fixer_fixtures.h"

namespace {

using namespace fixer_test;

TEST(CloseFaceVertexGaps, NearVertexOfTheNextEdgeIsMergedIntoThePreviousEnd)
{
    // A square whose second edge starts at its own vertex 1e-5 from the first edge's end.
    Model m;
    const int a = m.vertex(0, 0, 0), b = m.vertex(1, 0, 0), b2 = m.vertex(1, 1e-5, 0),
              c = m.vertex(1, 1, 0), d = m.vertex(0, 1, 0);
    const int ab = m.line_edge(a, b), bc = m.line_edge(b2, c), cd = m.line_edge(c, d),
              da = m.line_edge(d, a);
    // The loop order makes bc follow ab, so the start of bc (b2) is the vertex compared with the
    // end of ab (b).
    const int face = m.face(m.add(GCO_PLANE, surface_test::plane_xy()), {4}, {ab, bc, cd, da});
    m.solid({face});
    m.link();
    ASSERT_EQ(close_face_vertex_gaps(&m.b, face, 0.001), 0);
    EXPECT_EQ(m.rec<GCO_Edge>(bc)->vertid[0], b);
    // Only bc used b2, so after the merge its slot must no longer hold a vertex.
    EXPECT_NE(m.type(b2), GCO_VERTEX);
    // Farther apart than the tolerance: left alone.
    Model n;
    const int p = n.vertex(0, 0, 0), q = n.vertex(1, 0, 0), q2 = n.vertex(1, 0.01, 0),
              r = n.vertex(1, 1, 0);
    const int pq = n.line_edge(p, q), qr = n.line_edge(q2, r), rp = n.line_edge(r, p);
    const int g = n.face(n.add(GCO_PLANE, surface_test::plane_xy()), {3}, {pq, qr, rp});
    n.solid({g});
    n.link();
    // The result is 0 with or without a merge, so the edge's vertex id has to tell the two apart.
    ASSERT_EQ(close_face_vertex_gaps(&n.b, g, 0.001), 0);
    EXPECT_EQ(n.rec<GCO_Edge>(qr)->vertid[0], q2);
    // Not a face.
    EXPECT_EQ(close_face_vertex_gaps(&n.b, pq, 0.001), -1);
}

} // namespace
