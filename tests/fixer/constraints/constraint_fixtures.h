// Models for the tests of the face groups' constraints: the swept surfaces
// and planes of the relation tests, and a solid whose faces are joined by
// line edges, with its fixer tables filled by hand (which edges are tangent,
// their forms and gaps, each vertex's surfaces) instead of being measured.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "fixer/core/fixer_tables.h"
#include "fixer/constraints/surface_constraints.h"
#include "tests/support/fixer/core2_fixtures.h"

namespace constraint_test {

using namespace core2_test;

// An arc of radius r about centre c in the plane of the unit axes x and y,
// over the angles a0 .. a1.
inline GCO_Conic* arc_in(const Vec3& c, const Vec3& x, const Vec3& y, double r, double a0,
                         double a1)
{
    Vec3 n;
    vec_cross(x, y, &n);
    const double m[9] = {x.x, y.x, n.x, x.y, y.y, n.y, x.z, y.z, n.z};
    // vertex: the centre in the conic's own frame
    const double v[3] = {point_dot(x, c), point_dot(y, c), point_dot(n, c)};
    return create_conic(200, v, r, a0, a1, m);
}

// A srev about the axis a0 -> a1 of the given generator over the angles.
inline GCO_Srev* srev_on(const Vec3& a0, const Vec3& a1, int type, void* curve, double s0 = 0.0,
                         double s1 = 2.0 * kPi)
{
    GCO_String* axis = line_string(a0.x, a0.y, a0.z, a1.x, a1.y, a1.z);
    GCO_Generator* g = generator_of(type, curve);
    GCO_Srev* s = create_srevolution(1300, s0, s1, &axis, &g);
    free_string(&axis);
    free_generator(&g);
    return s;
}

// The cylinder of radius r about the z axis from z = 0 to h, generator at angle 0.
inline GCO_Srev* cylinder_srev(double r, double h = 10.0)
{
    return srev_on({0, 0, 0}, {0, 0, h}, GCO_STRING, line_string(r, 0, 0, r, 0, h));
}

// A tcyl sweeping the generator from d0 to d1 over v in [0, 1].
inline GCO_Tcyl* tcyl_on(const Vec3& d0, const Vec3& d1, int type, void* curve)
{
    GCO_String* dir = line_string(d0.x, d0.y, d0.z, d1.x, d1.y, d1.z);
    GCO_Tcyl* t = create_tcylinder(1100, 0.0, 1.0, GCO_STRING, &dir, type, &curve);
    free_string(&dir);
    switch (type) {
    case GCO_CONIC: free_conic(reinterpret_cast<GCO_Conic**>(&curve)); break;
    case GCO_STRING: free_string(reinterpret_cast<GCO_String**>(&curve)); break;
    default: free_pcurve(reinterpret_cast<GCO_Pcurve**>(&curve)); break;
    }
    return t;
}

// The circular tcyl of radius r about the z axis (generator in z = 0), 10 long.
inline GCO_Tcyl* circle_tcyl(double r, double a0 = 0.0, double a1 = 2.0 * kPi)
{
    return tcyl_on({0, 0, 0}, {0, 0, 10}, GCO_CONIC,
                   arc_in({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, r, a0, a1));
}

// A solid of faces joined by line edges, its tables filled by hand.
struct Face_Set {
    Model m{600};
    std::vector<int> faces;
    Fixer_Tables t{};

    ~Face_Set() { free_fixer_tables(&t); }

    int surface(int type, void* record) { return m.add(type, record); }
    int vertex(double x, double y, double z) { return m.vertex(x, y, z); }
    int edge(int v0, int v1) { return m.line_edge(v0, v1); }
    int face(int surface, const std::vector<int>& edges, const std::vector<int>& dirs = {})
    {
        faces.push_back(m.face(surface, {static_cast<int>(edges.size())}, edges, dirs));
        return faces.back();
    }

    // Links the topology, builds the tables and fills them: every edge sharp
    // with zero gaps, every vertex with its edges and their faces' surfaces.
    void finish()
    {
        m.link();
        m.solid(faces);
        build_fixer_tables(&m.b, 0, &t);
        for (int i = 0; i < t.nedges; ++i) fill_edge(i);
        for (int i = 0; i < t.nvertices; ++i) fill_vertex(i);
    }
    int row_of_vertex(int id) const
    {
        for (int i = 0; i < t.nvertices; ++i)
            if (t.vertex_list[i] == id) return i;
        return -1;
    }
    int row_of_edge(int id) const
    {
        for (int i = 0; i < t.nedges; ++i)
            if (t.edge_list[i] == id) return i;
        return -1;
    }
    int row_of_face(int id) const
    {
        for (int i = 0; i < t.nfaces; ++i)
            if (t.face_data[i].face == id) return i;
        return -1;
    }
    Edge_Data& edge_data(int id) { return t.edge_data[row_of_edge(id)]; }
    Vertex_Data& vertex_data(int id) { return t.vertex_data[row_of_vertex(id)]; }
    // The edge made tangent with the given forms and iso values on its first
    // and second face's surfaces.
    void tangent(int id, int side1 = 0, int side2 = 0, double iso1 = 0.0, double iso2 = 0.0,
                 int edge_class = EDGE_TANGENT)
    {
        Edge_Data& e = edge_data(id);
        e.edge_class = edge_class;
        e.side1 = side1;
        e.side2 = side2;
        e.side_value1 = iso1;
        e.side_value2 = iso2;
    }

    void fill_edge(int i)
    {
        const GCO_Edge* e = m.rec<GCO_Edge>(t.edge_list[i]);
        Edge_Data& d = t.edge_data[i];
        d.start_vertex = row_of_vertex(e->vertid[0]);
        d.end_vertex = row_of_vertex(e->vertid[1]);
        d.surface1 = e->nface > 0 ? m.rec<GCO_Face>(e->faceid[0])->surfid : -1;
        d.surface2 = e->nface > 1 ? m.rec<GCO_Face>(e->faceid[1])->surfid : -1;
        d.edge_class = d.surface2 < 0 ? EDGE_ONE_SURFACE : EDGE_SHARP;
        d.curve_gap1 = d.curve_gap2 = d.surface_gap = 0.0;
    }
    void fill_vertex(int i)
    {
        Vertex_Data& v = t.vertex_data[i];
        const GCO_Vertex* g = m.rec<GCO_Vertex>(v.vertex);
        const int n = g->ncurves;
        v.capacity = n;
        v.surfaces = static_cast<int*>(std::calloc(n + 1, sizeof(int)));
        v.gaps = static_cast<double*>(std::calloc(n + 1, sizeof(double)));
        v.uv_codes = static_cast<int*>(std::calloc(n + 1, sizeof(int)));
        v.edges = static_cast<int*>(std::calloc(n + 1, sizeof(int)));
        v.nsurfs = 0;
        for (int k = 0; k < n; ++k) {
            const int row = row_of_edge(g->edgelist[k]);
            v.edges[k] = row;
            if (row < 0) continue;
            for (int s : {t.edge_data[row].surface1, t.edge_data[row].surface2})
                if (s >= 0 &&
                    std::find(v.surfaces, v.surfaces + v.nsurfs, s) == v.surfaces + v.nsurfs &&
                    v.nsurfs < n)
                    v.surfaces[v.nsurfs++] = s;
        }
        v.fix_ref[0] = v.fix_ref[1] = v.fix_ref[2] = -1;
        v.fix_end[0] = v.fix_end[1] = -1.0;
    }
};

// Records of n faces, released with the holder.
struct Records {
    surface_constraints* r;
    int n;
    explicit Records(int count) : r(create_surface_constraints(count)), n(count) {}
    ~Records() { release_surface_constraints(r, n); }
    surface_constraints& operator[](int i) { return r[i]; }
};

// A face constraint of the given type towards face n on surface s.
inline constraint_item towards(int type, int n, int s = 0, int iso = 0)
{
    constraint_item c{};
    c.type = type;
    c.face_id = n;
    c.surf_gco_id = s;
    c.iso_type = iso;
    return c;
}

// Fills a record's face constraints (and point constraints after them).
inline void give(surface_constraints* r, const std::vector<constraint_item>& faces,
                 const std::vector<constraint_item>& points = {})
{
    allocate_constraint_arrays(r, 1, 1);
    for (const constraint_item& c : faces) *append_constraint(r) = c;
    r->fconstraint = static_cast<int>(faces.size());
    for (const constraint_item& c : points) *append_constraint(r) = c;
    r->pconstraint = static_cast<int>(points.size());
}

} // namespace constraint_test
