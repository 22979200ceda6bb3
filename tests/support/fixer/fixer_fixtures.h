// Small B-rep models for the fixer tests: a block filled slot by slot, faces
// linked to their edges and edges to their vertices, and a box solid of six
// planes and twelve line edges.
#pragma once

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace fixer_test {

using namespace surface_test;

struct Model : Block {
    int next = 1;
    explicit Model(int n = 160) : Block(n) {}

    int add(int type, void* record)
    {
        put(next, type, record);
        return next++;
    }
    int vertex(double x, double y, double z) { return add(GCO_VERTEX, make_vertex(x, y, z)); }
    int edge(int curve_type, void* curve, int v0, int v1)
    {
        const int c = add(curve_type, curve);
        return add(GCO_EDGE, make_edge(c, v0, v1));
    }
    // A straight edge between two vertices, on a two-point string.
    int line_edge(int v0, int v1)
    {
        const Vec3 a = rec<GCO_Vertex>(v0)->org, b = rec<GCO_Vertex>(v1)->org;
        return edge(GCO_STRING, line_string(a.x, a.y, a.z, b.x, b.y, b.z), v0, v1);
    }
    int face(int surface, const std::vector<int>& nedges, const std::vector<int>& entries,
             const std::vector<int>& dirs = {})
    {
        GCO_Face* f = make_face(surface, nedges, entries, dirs);
        return add(GCO_FACE, f);
    }
    // A solid of one shell in slot 0; every face and vertex is given to it.
    void solid(const std::vector<int>& faces, int type = GCO_BREP)
    {
        const int32_t n = static_cast<int32_t>(faces.size());
        std::vector<int32_t> ids(faces.begin(), faces.end());
        put(0, type, create_bsolid(2400, 0, 1, &n, ids.data()));
        for (int id : faces) rec<GCO_Face>(id)->solid = 0;
        for (int id = 1; id < next; ++id)
            if (b.gco_data[id].header && b.gco_data[id].header->entity_type == GCO_VERTEX)
                rec<GCO_Vertex>(id)->solid = 0;
    }
    // Each edge takes the faces whose loops use it, each vertex the edges that end at it.
    void link()
    {
        for (int id = 1; id < next; ++id)
            if (type(id) == GCO_EDGE) rec<GCO_Edge>(id)->nface = 0;
        for (int id = 1; id < next; ++id) {
            if (type(id) != GCO_FACE) continue;
            const GCO_Face* f = rec<GCO_Face>(id);
            for (size_t k = 0; k < face_entry_count(f); ++k) {
                if (f->edgeptr[k] <= 0) continue;
                GCO_Edge* e = rec<GCO_Edge>(f->edgeptr[k]);
                if (e->nface < 2) e->faceid[e->nface++] = id;
            }
        }
        for (int id = 1; id < next; ++id) {
            if (type(id) != GCO_EDGE) continue;
            const GCO_Edge* e = rec<GCO_Edge>(id);
            append_edge(e->vertid[0], id);
            append_edge(e->vertid[1], id);
        }
    }
    void append_edge(int vertex, int edge)
    {
        GCO_Vertex* v = rec<GCO_Vertex>(vertex);
        v->edgelist =
            static_cast<int32_t*>(std::realloc(v->edgelist, sizeof(int32_t) * (v->ncurves + 1)));
        v->edgelist[v->ncurves++] = edge;
    }
    int type(int id) { return b.gco_data[id].header ? b.gco_data[id].header->entity_type : -1; }
    std::vector<int> edges_of(int vertex)
    {
        const GCO_Vertex* v = rec<GCO_Vertex>(vertex);
        return std::vector<int>(v->edgelist, v->edgelist + v->ncurves);
    }
    std::vector<int> entries_of(int face)
    {
        const GCO_Face* f = rec<GCO_Face>(face);
        return std::vector<int>(f->edgeptr, f->edgeptr + face_entry_count(f));
    }
};

// A plane through three points of a face loop, normal (b - a) x (c - b), u
// along b - a.
inline GCO_Plane* plane_through(const Vec3& a, const Vec3& b, const Vec3& c)
{
    Vec3 u{b.x - a.x, b.y - a.y, b.z - a.z}, w{c.x - b.x, c.y - b.y, c.z - b.z}, n, v;
    vec_normalise(&u);
    vec_cross_unit(u, w, &n, 1e-12);
    vec_cross(n, u, &v);
    const double O[3] = {a.x, a.y, a.z}, U[3] = {u.x, u.y, u.z}, V[3] = {v.x, v.y, v.z};
    return create_plane(2500, n.x, n.y, n.z, -(n.x * a.x + n.y * a.y + n.z * a.z), O, U, V);
}

// The box [0, s]^3: vertex k at (s (k & 1), s (k >> 1 & 1), s (k >> 2 & 1)),
// six plane faces with loops counter-clockwise about their outward normals,
// twelve line edges. Solid in slot 0.
struct Box {
    std::array<int, 8> v{};
    std::array<int, 6> faces{}, planes{};
    std::vector<int> edges;
    // bottom, top, front (y = 0), back, left (x = 0), right
    static constexpr int kLoops[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    int edge_between(Model& m, int a, int b)
    {
        for (int e : edges) {
            const GCO_Edge* r = m.rec<GCO_Edge>(e);
            if ((r->vertid[0] == v[a] && r->vertid[1] == v[b]) ||
                (r->vertid[0] == v[b] && r->vertid[1] == v[a]))
                return e;
        }
        return -1;
    }
    void build(Model& m, double s = 1.0)
    {
        for (int k = 0; k < 8; ++k)
            v[k] = m.vertex(s * (k & 1), s * (k >> 1 & 1), s * (k >> 2 & 1));
        for (int f = 0; f < 6; ++f) {
            std::vector<int> ids, dirs;
            for (int k = 0; k < 4; ++k) {
                const int a = kLoops[f][k], b = kLoops[f][(k + 1) % 4];
                int e = edge_between(m, a, b);
                if (e < 0) {
                    e = m.line_edge(v[std::min(a, b)], v[std::max(a, b)]);
                    edges.push_back(e);
                }
                ids.push_back(e);
                dirs.push_back(a < b ? 1 : -1);
            }
            const Vec3 p0 = m.rec<GCO_Vertex>(v[kLoops[f][0]])->org;
            const Vec3 p1 = m.rec<GCO_Vertex>(v[kLoops[f][1]])->org;
            const Vec3 p2 = m.rec<GCO_Vertex>(v[kLoops[f][2]])->org;
            planes[f] = m.add(GCO_PLANE, plane_through(p0, p1, p2));
            faces[f] = m.face(planes[f], {4}, ids, dirs);
        }
        m.link();
        m.solid(std::vector<int>(faces.begin(), faces.end()));
    }
};

// The unit box with vertex 1 split in two coincident vertices: 1a on the
// bottom and front faces (edges 0-1a and z), 1b on those and the right face
// (z, 1b-3, 1b-5); z runs from 1a to 1b with no length.
struct Notched_Box {
    Model m;
    int v[8], v1b, z, e01, e13, e15;
    std::array<int, 6> faces{};
    explicit Notched_Box(bool triangle_front = false)
    {
        for (int k = 0; k < 8; ++k) v[k] = m.vertex(k & 1, k >> 1 & 1, k >> 2 & 1);
        v1b = m.vertex(1, 0, 0);
        z = m.line_edge(v[1], v1b);
        e01 = m.line_edge(v[0], v[1]);
        e13 = m.line_edge(v1b, v[3]);
        e15 = m.line_edge(v1b, v[5]);
        const int e02 = m.line_edge(v[0], v[2]), e23 = m.line_edge(v[2], v[3]),
                  e45 = m.line_edge(v[4], v[5]), e04 = m.line_edge(v[0], v[4]),
                  e37 = m.line_edge(v[3], v[7]), e57 = m.line_edge(v[5], v[7]),
                  e67 = m.line_edge(v[6], v[7]), e46 = m.line_edge(v[4], v[6]),
                  e26 = m.line_edge(v[2], v[6]);
        auto plane = [&](int a, int b, int c) {
            auto o = [&](int k) { return m.rec<GCO_Vertex>(v[k])->org; };
            return m.add(GCO_PLANE, plane_through(o(a), o(b), o(c)));
        };
        faces[0] = m.face(plane(0, 2, 3), {5}, {e02, e23, e13, z, e01}, {1, 1, -1, -1, -1});
        if (triangle_front)
            faces[2] = m.face(plane(0, 1, 5), {3}, {e01, z, e04}, {1, 1, -1});
        else
            faces[2] = m.face(plane(0, 1, 5), {5}, {e01, z, e15, e45, e04}, {1, 1, 1, -1, -1});
        faces[5] = m.face(plane(1, 3, 7), {4}, {e13, e37, e57, e15}, {1, 1, -1, -1});
        faces[1] = m.face(plane(4, 5, 7), {4}, {e45, e57, e67, e46}, {1, 1, -1, -1});
        faces[3] = m.face(plane(2, 6, 7), {4}, {e26, e67, e37, e23}, {1, 1, -1, -1});
        faces[4] = m.face(plane(0, 4, 6), {4}, {e04, e46, e26, e02}, {1, 1, -1, -1});
        m.link();
        m.solid(std::vector<int>(faces.begin(), faces.end()));
    }
};

// A VERTEX_TOL attribute of one double on the slot.
inline void add_vertex_tol(Model& m, int id, double value)
{
    GCO_Attributes* a = create_attributes(1900, 1, 5002, 'u', "VERTEX_TOL", 'd', 1, value);
    add_attribute_record(m.slots(), id, a);
    free_attributes(&a);
}

inline double vertex_tol(Model& m, int id)
{
    int row = -1, n = 1;
    double value = -1.0;
    if (find_attribute(m.slots(), id, 5002, &row) != 0) return -1.0;
    get_double_attribute_values(m.slots(), id, row, &n, &value);
    return value;
}

} // namespace fixer_test
