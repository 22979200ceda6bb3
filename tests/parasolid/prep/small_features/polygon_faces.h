// One-face open solids on the plane z = 0 (u = x, v = y) bounded by straight string edges round a
// polygon, for the small-feature tests.
#pragma once

#include <vector>

#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/store/slot_block.h"

namespace polygon_faces {

struct Polygon_Solid {
    Slot_Block b;
    int solid = -1, face = -1, plane = -1;
    std::vector<int> edges, vertices;

    // The corners in loop order (counter-clockwise for an outer loop).
    explicit Polygon_Solid(const std::vector<std::vector<double>>& corners)
    {
        const int n = static_cast<int>(corners.size());
        const int32_t nf[1] = {1};
        int32_t fid[1] = {1};
        solid = b.add(GCO_OPEN_SOLID, create_bsolid(GCO_BSOLID_FULL, 1, 1, nf, fid));
        face = b.add(GCO_FACE, create_face(GCO_FACE_FULL, solid, 2, 1, n, 1));
        const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        plane = b.add(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, org, u, v));
        for (int i = 0; i < n; ++i) {
            const double p[3] = {corners[i][0], corners[i][1], 0};
            vertices.push_back(
                b.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, p, solid, 0,
                                                static_cast<const int32_t*>(nullptr))));
        }
        GCO_Face* f = b.rec<GCO_Face>(face);
        f->nedges[0] = n;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const double seg[6] = {corners[i][0], corners[i][1], 0,
                                   corners[j][0], corners[j][1], 0};
            const int curve =
                b.add(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, seg, GCO_STRING_END));
            const int32_t faces[2] = {face, -1}, verts[2] = {vertices[i], vertices[j]};
            const int edge = b.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 1, faces, verts));
            edges.push_back(edge);
            f = b.rec<GCO_Face>(face);
            f->edgeptr[i] = edge;
            f->direction[i] = 1;
            f->edgecurve[i] = brep_fixtures::uv_segment(corners[i][0], corners[i][1], corners[j][0],
                                                        corners[j][1]);
        }
        for (int i = 0; i < n; ++i) {
            GCO_Vertex* v = b.rec<GCO_Vertex>(vertices[i]);
            free(v->edgelist);
            v->edgelist = static_cast<int32_t*>(malloc(2 * sizeof(int32_t)));
            v->edgelist[0] = edges[(i + n - 1) % n];
            v->edgelist[1] = edges[i];
            v->ncurves = 2;
        }
    }
    GCO_Block* block() { return b.block(); }
    const GCO_Brep* brep() { return b.rec<GCO_Brep>(solid); }
    bool face_gone() { return block()->gco_data[face].entity == nullptr; }
};

} // namespace polygon_faces
