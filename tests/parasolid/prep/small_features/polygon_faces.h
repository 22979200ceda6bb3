// Open solids on the plane z = 0 (u = x, v = y) bounded by straight string edges round polygons,
// for the small-feature tests: one face, or several sharing their edges.
#pragma once

#include <array>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/topology/face_access.h"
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

namespace polygon_faces {

// An open solid of several faces on the plane z = 0 (u = x, v = y) sharing their straight edges:
// `points` the vertices, each face a cycle of point indices (counter-clockwise for an outer
// loop). An edge is made once per pair of points and runs from the face that uses it first; the
// faces have (u,v) curves only when asked.
struct Polygon_Sheet {
    Slot_Block b;
    int solid = -1, plane = -1;
    std::vector<int> faces, vertices;
    std::vector<std::array<int, 2>> edge_points; // per edge, its two point indices
    std::vector<int> edges;

    Polygon_Sheet(const std::vector<std::array<double, 2>>& points,
                  const std::vector<std::vector<int>>& cycles, bool uv_curves)
    {
        const int nf = static_cast<int>(cycles.size());
        std::vector<int32_t> ids(static_cast<size_t>(nf));
        for (int i = 0; i < nf; ++i)
            ids[static_cast<size_t>(i)] = 1 + i; // the faces follow the solid
        const int32_t counts[1] = {nf};
        solid = b.add(GCO_OPEN_SOLID, create_bsolid(GCO_BSOLID_FULL, 1, 1, counts, ids.data()));
        for (const auto& cycle : cycles) {
            faces.push_back(b.add(GCO_FACE, create_face(GCO_FACE_FULL, solid, 0, 1,
                                                        static_cast<int>(cycle.size()), 1)));
        }
        const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        plane = b.add(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, org, u, v));
        for (const auto& p : points) {
            const double xyz[3] = {p[0], p[1], 0};
            vertices.push_back(
                b.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, xyz, solid, 0,
                                                static_cast<const int32_t*>(nullptr))));
        }
        for (size_t fi = 0; fi < cycles.size(); ++fi) {
            const auto& cycle = cycles[fi];
            GCO_Face* f = b.rec<GCO_Face>(faces[fi]);
            f->surfid = plane;
            f->nedges[0] = static_cast<int>(cycle.size());
            for (size_t k = 0; k < cycle.size(); ++k) {
                const int i = cycle[k], j = cycle[(k + 1) % cycle.size()];
                int edge = -1, sense = 1;
                for (size_t e = 0; e < edge_points.size(); ++e) {
                    if (edge_points[e][0] == i && edge_points[e][1] == j) edge = edges[e];
                    if (edge_points[e][0] == j && edge_points[e][1] == i)
                        edge = edges[e], sense = -1;
                }
                if (edge < 0) edge = new_edge(i, j, points);
                GCO_Edge* e = b.rec<GCO_Edge>(edge);
                e->faceid[e->nface++] = faces[fi];
                f = b.rec<GCO_Face>(faces[fi]);
                f->edgeptr[k] = edge;
                f->direction[k] = sense;
                f->edgecurve[k] = uv_curves
                                      ? brep_fixtures::uv_segment(points[static_cast<size_t>(i)][0],
                                                                  points[static_cast<size_t>(i)][1],
                                                                  points[static_cast<size_t>(j)][0],
                                                                  points[static_cast<size_t>(j)][1])
                                      : nullptr;
            }
        }
    }
    GCO_Block* block() { return b.block(); }
    const GCO_Brep* brep() { return b.rec<GCO_Brep>(solid); }
    const GCO_Face* face(int k) { return b.rec<GCO_Face>(faces[static_cast<size_t>(k)]); }
    // The face left without (u,v) curves, as a plane face of a read model may be.
    void drop_uv_curves(int k)
    {
        free_face_uv_curves(b.rec<GCO_Face>(faces[static_cast<size_t>(k)]));
    }
    // The edge between two points (either way), or -1.
    int edge(int i, int j) const
    {
        for (size_t e = 0; e < edge_points.size(); ++e)
            if ((edge_points[e][0] == i && edge_points[e][1] == j) ||
                (edge_points[e][0] == j && edge_points[e][1] == i))
                return edges[e];
        return -1;
    }

private:
    int new_edge(int i, int j, const std::vector<std::array<double, 2>>& points)
    {
        const auto& p = points[static_cast<size_t>(i)];
        const auto& q = points[static_cast<size_t>(j)];
        const double seg[6] = {p[0], p[1], 0, q[0], q[1], 0};
        const int curve =
            b.add(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, seg, GCO_STRING_END));
        const int32_t no_faces[2] = {-1, -1}, verts[2] = {vertices[static_cast<size_t>(i)],
                                                          vertices[static_cast<size_t>(j)]};
        const int edge = b.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, no_faces, verts));
        add_vertex_edge(b.block(), verts[0], edge);
        add_vertex_edge(b.block(), verts[1], edge);
        edges.push_back(edge);
        edge_points.push_back({i, j});
        return edge;
    }
};

// F, the slab [0, 2] x [0, 1] with a spur of no width up into c, the slab [0, 2] x [1, 3] above:
// Q runs up from X (1, 1) to T (1, 1.5), the spike S back down to Y (1, 1.2). Both border F and
// c. The edges run the way of the face listed first.
inline Polygon_Sheet spur_into_neighbour(bool f_first)
{
    const std::vector<std::array<double, 2>> points = {{0, 0},   {2, 0}, {2, 1}, {1, 1}, {1, 1.5},
                                                       {1, 1.2}, {0, 1}, {2, 3}, {0, 3}};
    const std::vector<int> F = {0, 1, 2, 3, 4, 5, 6}, c = {6, 5, 4, 3, 2, 7, 8};
    return f_first ? Polygon_Sheet(points, {F, c}, true) : Polygon_Sheet(points, {c, F}, true);
}

} // namespace polygon_faces
