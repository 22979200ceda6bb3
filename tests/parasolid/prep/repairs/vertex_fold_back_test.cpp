// A vertex where the loop's edges fold back on each other is moved to where they part.
#include "parasolid/prep/repairs/vertex_fold_back.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "runtime/settings.h"
#include "tests/support/store/slot_block.h"
#include "tests/support/kernel/zid_records.h"

namespace {

// A loop of three edges: the line from A (10, 0) into V (0, 0), the quadratic from V out again
// along +x (its start 0.002 off the line, dipping towards it, then rising to B (2, 1)), and the
// way back from B to A. At V the loop turns back on itself.
struct Fold_Back_Loop {
    Slot_Block slots;
    int v = 0, a = 0, b = 0, line = 0, quadratic = 0, face = 0, line_edge = 0, quad_edge = 0;

    Fold_Back_Loop()
    {
        slots.add(GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0)); // no id 0
        const double origin[3] = {0, 0, 0}, far[3] = {10, 0, 0}, top[3] = {2, 1, 0};
        const double into[6] = {10, 0, 0, 0, 0, 0}, back[6] = {2, 1, 0, 10, 0, 0};
        line = slots.add(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, into, GCO_STRING_END));
        quadratic = slots.add(
            GCO_PCURVE, zid_records::pcurve(2, {0, 0.002, 0, 1, -0.002, 0, 2, 1, 0}, {0, 0, 1, 1}));
        const int way_back =
            slots.add(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, back, GCO_STRING_END));
        // Ids as they will be given: vertices 4, 5, 6; edges 7, 8, 9; surface 10; face 11.
        const int32_t v_edges[2] = {7, 8}, a_edges[2] = {9, 7}, b_edges[2] = {8, 9};
        v = slots.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, origin, 0, 2, v_edges));
        a = slots.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, far, 0, 2, a_edges));
        b = slots.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, top, 0, 2, b_edges));
        const int32_t faces[2] = {11, -1};
        const int32_t e1[2] = {a, v}, e2[2] = {v, b}, e3[2] = {b, a};
        line_edge = slots.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, line, 1, faces, e1));
        quad_edge = slots.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, quadratic, 1, faces, e2));
        slots.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, way_back, 1, faces, e3));
        const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        const int plane =
            slots.add(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, origin, x, y));
        GCO_Face* f = create_face(GCO_FACE_FULL, 0, plane, 1, 3, 1);
        f->nedges[0] = 3;
        const int ids[3] = {line_edge, quad_edge, line_edge + 2};
        for (int k = 0; k < 3; ++k) {
            f->edgeptr[k] = ids[k];
            f->direction[k] = 1;
        }
        face = slots.add(GCO_FACE, f);
    }
};

TEST(Vertex_Fold_Back, TheVertexMovesToWhereTheEdgesPart)
{
    units_factor = 1.0;
    Fold_Back_Loop loop;
    ASSERT_EQ(loop.face, 11);
    GCO_Vertex* v = loop.slots.rec<GCO_Vertex>(loop.v);
    const int result = fix_vertex_fold_back(loop.slots.block(), loop.face, loop.v);
    EXPECT_GE(result, 0);
    EXPECT_GT(v->org.x, 0.0) << "moved along the edges, away from the fold";
    EXPECT_LT(v->org.x, 0.1) << "to where they part, a few walk steps on";
    EXPECT_LT(std::fabs(v->org.y), 0.002);
    // Both curves now end where the vertex is.
    double ends[6];
    ASSERT_EQ(curve_end_points(loop.slots.block()->gco_data, loop.line, ends), 0);
    EXPECT_NEAR(ends[3], v->org.x, 1e-3);
    ASSERT_EQ(curve_end_points(loop.slots.block()->gco_data, loop.quadratic, ends), 0);
    EXPECT_NEAR(ends[0], v->org.x, 1e-3);
    EXPECT_NEAR(ends[1], v->org.y, 1e-3);
}

} // namespace
