// Scenes for the srev solver's tests: surfaces, edges and vertices in a block,
// with the face group's tables (faces, edges, vertices) and constraint
// records filled by hand, so that a fix sees exactly the neighbours, iso
// forms and vertex states a test sets up.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixer/solvers/fix_support.h"
#include "tests/fixer/constraints/constraint_fixtures.h"

namespace srev_test {

using namespace constraint_test;

constexpr double kGapTol = 1e-7;
constexpr double kFixTol = 1e-3;

inline Vec3 v3(const double* p)
{
    return Vec3{p[0], p[1], p[2]};
}

inline double distance(const Vec3& a, const Vec3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// The axis of the srev in slot id: its two points.
inline void axis_points(GCO_Srev* s, Vec3* a0, Vec3* a1)
{
    *a0 = v3(s->axis->sections[0].points);
    *a1 = v3(s->axis->sections[0].points + 3);
}

// A conic's world centre.
inline Vec3 centre_of(const GCO_Conic* c)
{
    Vec3 p, x, y, z;
    mat3_apply_axes(c->vertex, c->orient, &p, &x, &y, &z);
    return p;
}

inline Vec3 normal_of(const GCO_Conic* c)
{
    return Vec3{c->orient.m[0][2], c->orient.m[1][2], c->orient.m[2][2]};
}

// A scene: slots in a block, and the tables of one face group.
struct Scene {
    Model m{400};
    std::vector<Edge_Data> edges;
    std::vector<Vertex_Data> vertices;
    std::vector<std::vector<int>> face_rows;
    std::vector<Face_Edge_Map> faces;
    std::vector<std::vector<int>> vertex_surfaces;
    std::vector<std::vector<double>> vertex_gaps;
    surface_constraints* rec = nullptr;
    int nrec = 0;

    ~Scene() { release_surface_constraints(rec, nrec); }

    int surface(int type, void* record) { return m.add(type, record); }
    // A vertex at p and its table row (free, nothing held).
    int vertex(double x, double y, double z)
    {
        Vertex_Data v{};
        v.vertex = m.vertex(x, y, z);
        v.fix_ref[0] = v.fix_ref[1] = v.fix_ref[2] = -1;
        v.fix_end[0] = v.fix_end[1] = -1.0;
        vertices.push_back(v);
        return static_cast<int>(vertices.size()) - 1;
    }
    GCO_Vertex* vertex_record(int row) { return m.rec<GCO_Vertex>(vertices[row].vertex); }
    Vec3 at(int row) { return vertex_record(row)->org; }
    // An edge of the curve between two vertex rows, on surfaces s1 and s2.
    int edge(int type, void* curve, int v0, int v1, int s1, int s2, int side1 = 0, int side2 = 0,
             double iso1 = 0.0, double iso2 = 0.0)
    {
        Edge_Data e{};
        e.edge = m.edge(type, curve, vertices[v0].vertex, vertices[v1].vertex);
        e.start_vertex = v0;
        e.end_vertex = v1;
        e.surface1 = s1;
        e.surface2 = s2;
        e.edge_class = EDGE_TANGENT;
        e.side1 = side1;
        e.side2 = side2;
        e.side_value1 = iso1;
        e.side_value2 = iso2;
        edges.push_back(e);
        return static_cast<int>(edges.size()) - 1;
    }
    // A straight edge between the two vertices as they stand.
    int line(int v0, int v1, int s1, int s2)
    {
        const Vec3 a = at(v0), b = at(v1);
        return edge(GCO_STRING, line_string(a.x, a.y, a.z, b.x, b.y, b.z), v0, v1, s1, s2);
    }
    int curve_of(int edge_row) { return m.rec<GCO_Edge>(edges[edge_row].edge)->curvid; }
    int curve_type(int edge_row) { return m.type(curve_of(edge_row)); }
    template <typename T>
    T* curve(int edge_row)
    {
        return m.rec<T>(curve_of(edge_row));
    }
    // A face row of the given edge rows.
    int face(const std::vector<int>& rows)
    {
        face_rows.push_back(rows);
        return static_cast<int>(face_rows.size()) - 1;
    }
    // The surfaces a vertex lies on, with its gaps to them.
    void vertex_on(int row, const std::vector<int>& surfaces, const std::vector<double>& gaps)
    {
        if (vertex_surfaces.size() <= static_cast<size_t>(row)) {
            vertex_surfaces.resize(row + 1);
            vertex_gaps.resize(row + 1);
        }
        vertex_surfaces[row] = surfaces;
        vertex_gaps[row] = gaps;
        vertices[row].nsurfs = static_cast<int>(surfaces.size());
        vertices[row].capacity = vertices[row].nsurfs;
    }
    // The records of every face row, face f on surface surf[f].
    void records(const std::vector<int>& surf)
    {
        nrec = static_cast<int>(surf.size());
        rec = create_surface_constraints(nrec);
        for (int f = 0; f < nrec; ++f) rec[f].surf_gco_id = surf[f];
    }
    // The tables handed to a fix (the vectors must not grow afterwards).
    Fix_Context context(double gap_tol = kGapTol, double tol = kFixTol)
    {
        faces.clear();
        for (size_t f = 0; f < face_rows.size(); ++f) {
            const int n = static_cast<int>(face_rows[f].size());
            faces.push_back(Face_Edge_Map{static_cast<int>(f), n, n, face_rows[f].data()});
        }
        for (size_t k = 0; k < vertex_surfaces.size() && k < vertices.size(); ++k)
            if (!vertex_surfaces[k].empty()) {
                vertices[k].surfaces = vertex_surfaces[k].data();
                vertices[k].gaps = vertex_gaps[k].data();
            }
        return Fix_Context{&m.b, rec, faces.data(), edges.data(), vertices.data(), gap_tol, tol};
    }
};

// Constraint entry k of face f.
inline constraint_item& item(Scene& s, int f, int k)
{
    return s.rec[f].constraints[k];
}

// An item of the type towards face n on surface s with the iso type and values.
inline constraint_item towards_on(int type, int n, int s, int iso = 0, double value1 = 0.0,
                                  double value2 = 0.0)
{
    constraint_item c = towards(type, n, s, iso);
    c.value1 = value1;
    c.value2 = value2;
    return c;
}

// A srev S on face 0 and its neighbours on faces 1, 2, ...: item k of face
// 0 points at neighbour k (its face and surface filled in here); the edges S
// shares with them are added later.
struct Srev_Faces {
    Scene s;
    int S;
    std::vector<int> others;
    Srev_Faces(GCO_Srev* own, const std::vector<std::pair<int, void*>>& neighbours,
               std::vector<constraint_item> items, const std::vector<constraint_item>& points = {})
    {
        S = s.surface(GCO_SREVOLUTION, own);
        std::vector<int> ids{S};
        for (const auto& n : neighbours) {
            others.push_back(s.surface(n.first, n.second));
            ids.push_back(others.back());
        }
        s.records(ids);
        for (size_t k = 0; k < items.size() && k < others.size(); ++k) {
            items[k].face_id = static_cast<int>(k) + 1;
            items[k].surf_gco_id = others[k];
        }
        give(&s.rec[0], items, points);
        for (size_t f = 0; f <= others.size(); ++f) s.face({});
    }
    // An edge of the curve between S and neighbour k (-1: none), between new
    // vertices at a and b, with its iso value on S.
    int shared(int k, int type, void* curve, const Vec3& a, const Vec3& b, double iso = 0.0)
    {
        const int v0 = s.vertex(a.x, a.y, a.z), v1 = s.vertex(b.x, b.y, b.z);
        const int e = s.edge(type, curve, v0, v1, S, k >= 0 ? others[k] : -1, 0, 0, iso);
        s.face_rows[0].push_back(e);
        if (k >= 0) s.face_rows[k + 1].push_back(e);
        return e;
    }
    int shared_line(int k, const Vec3& a, const Vec3& b)
    {
        return shared(k, GCO_STRING, line_string(a.x, a.y, a.z, b.x, b.y, b.z), a, b);
    }
    // The arc of radius r about c in the plane of the unit axes x and y.
    int shared_arc(int k, const Vec3& c, const Vec3& x, const Vec3& y, double r, double a0,
                   double a1, double iso = 0.0)
    {
        auto at = [&](double a) {
            return Vec3{c.x + r * (std::cos(a) * x.x + std::sin(a) * y.x),
                        c.y + r * (std::cos(a) * x.y + std::sin(a) * y.y),
                        c.z + r * (std::cos(a) * x.z + std::sin(a) * y.z)};
        };
        return shared(k, GCO_CONIC, arc_in(c, x, y, r, a0, a1), at(a0), at(a1), iso);
    }
    int run(int (*fix)(const Fix_Context&, int, int, int)) { return fix(s.context(), 0, S, 0); }
    GCO_Srev* own() { return s.m.rec<GCO_Srev>(S); }
    Vec3 axis(int i) { return v3(own()->axis->sections[0].points + 3 * i); }
    Vec3 generator(int i)
    {
        return v3(static_cast<GCO_String*>(own()->generator->curve)->sections[0].points + 3 * i);
    }
    const GCO_Conic* circle() { return static_cast<GCO_Conic*>(own()->generator->curve); }
};

} // namespace srev_test
