#include "tests/support/breps/closed_breps.h"

#include <cmath>
#include <map>
#include <utility>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/surface_eval.h"
#include "store_ops/operations/primitive_faces.h"

namespace closed_breps {

namespace {

struct Use {
    int edge;
    int direction;
    GCO_Pcurve* uv; // runs along the loop
};

struct Builder {
    Brep_Model* m;
    int next = 1;
    std::vector<std::pair<int, std::vector<std::vector<Use>>>> pending; // face slot, loops

    Builder(Brep_Model* model, int slots) : m(model)
    {
        expand_gco_block(&m->block, slots);
        m->block.num_ents = slots;
        m->solid_id = 0;
    }
    int put(int type, void* record, char usage = 'g')
    {
        const int id = next++;
        GCO_Data& s = m->block.gco_data[id];
        s.header = create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', usage);
        s.entity = record;
        s.he_id = id;
        return id;
    }
    int vertex(const Vec3& p)
    {
        return put(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, &p.x, 0, 0,
                                             static_cast<const int32_t*>(nullptr)));
    }
    const Vec3& at(int v) { return m->rec<GCO_Vertex>(v)->org; }
    int edge(int curve_type, void* curve, int v0, int v1)
    {
        const int curve_id = put(curve_type, curve);
        const int32_t faces[2] = {-1, -1}, verts[2] = {v0, v1};
        const int id = put(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve_id, 0, faces, verts));
        add_vertex_edge(&m->block, v0, id);
        add_vertex_edge(&m->block, v1, id);
        return id;
    }
    int line(int v0, int v1)
    {
        const double p[6] = {at(v0).x, at(v0).y, at(v0).z, at(v1).x, at(v1).y, at(v1).z};
        return edge(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END), v0, v1);
    }
    void face(int surf_type, void* surface, int dirn, std::vector<std::vector<Use>> loops)
    {
        const int face_id = put(GCO_FACE, nullptr);
        const int surf_id = put(surf_type, surface);
        int total = 0;
        for (const auto& l : loops) total += static_cast<int>(l.size());
        GCO_Face* f =
            create_face(GCO_FACE_FULL, 0, surf_id, static_cast<int>(loops.size()), total, dirn);
        int k = 0;
        for (size_t d = 0; d < loops.size(); ++d) {
            f->nedges[d] = static_cast<int32_t>(loops[d].size());
            for (const Use& u : loops[d]) {
                f->edgeptr[k] = u.edge;
                f->direction[k] = u.direction;
                f->edgecurve[k++] = u.uv;
                GCO_Edge* e = m->rec<GCO_Edge>(u.edge);
                e->faceid[e->nface++] = face_id;
            }
        }
        m->block.gco_data[face_id].entity = f;
        m->face_ids.push_back(face_id);
    }
    int finish()
    {
        m->block.num_ents = next;
        const int32_t nfaces[1] = {static_cast<int32_t>(m->face_ids.size())};
        GCO_Data& s = m->block.gco_data[0];
        s.header = create_entity_header(GCO_HEADER_FULL, GCO_BREP, 0, 'm', 'y', 'y', 'n');
        s.entity = create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, m->face_ids.data());
        s.he_id = 0;
        for (int id = 1; id < next; ++id)
            if (m->block.gco_data[id].header->entity_type == GCO_VERTEX)
                m->rec<GCO_Vertex>(id)->solid = 0;
        return s.entity != nullptr ? 0 : -1;
    }
};

GCO_Plane* plane(const Vec3& o, const Vec3& u, const Vec3& v)
{
    Vec3 n;
    vec_cross(u, v, &n);
    return create_plane(GCO_PLANE_FULL, n.x, n.y, n.z, -point_dot(n, o), &o.x, &u.x, &v.x);
}

// (u,v) of p in the plane through o with unit axes u, v.
std::pair<double, double> plane_uv(const Vec3& p, const Vec3& o, const Vec3& u, const Vec3& v)
{
    const Vec3 d{p.x - o.x, p.y - o.y, p.z - o.z};
    return {point_dot(d, u), point_dot(d, v)};
}

GCO_Pcurve* segment(std::pair<double, double> a, std::pair<double, double> b)
{
    return brep_fixtures::uv_segment(a.first, a.second, b.first, b.second);
}

// A plane face through the vertices in loop order (each pair joined by `edges`, used forwards
// when the edge starts at the earlier vertex).
void plane_polygon(Builder& b, const Vec3& o, const Vec3& u, const Vec3& v,
                   const std::vector<int>& verts, const std::vector<int>& edges)
{
    std::vector<Use> loop;
    const size_t n = verts.size();
    for (size_t k = 0; k < n; ++k) {
        const int a = verts[k], c = verts[(k + 1) % n];
        const GCO_Edge* e = b.m->rec<GCO_Edge>(edges[k]);
        loop.push_back(Use{edges[k], e->vertid[0] == a ? 1 : -1,
                           segment(plane_uv(b.at(a), o, u, v), plane_uv(b.at(c), o, u, v))});
    }
    b.face(GCO_PLANE, plane(o, u, v), 1, {loop});
}

} // namespace

int build_cube(double a, Brep_Model* model)
{
    Builder b(model, 64);
    int V[8];
    for (int k = 0; k < 8; ++k)
        V[k] = b.vertex(Vec3{a * (k & 1), a * ((k >> 1) & 1), a * (k >> 2)});
    std::map<std::pair<int, int>, int> lines;
    auto line = [&](int p, int q) {
        const auto key = std::minmax(p, q);
        if (!lines.count(key)) lines[key] = b.line(V[key.first], V[key.second]);
        return lines[key];
    };
    // Each face: corner indices counter-clockwise seen from outside, its frame (origin corner,
    // unit axes along the first and last sides).
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        std::vector<int> verts, edges;
        for (int k = 0; k < 4; ++k) {
            verts.push_back(V[q[k]]);
            edges.push_back(line(q[k], q[(k + 1) % 4]));
        }
        const Vec3& o = b.at(verts[0]);
        Vec3 u{b.at(verts[1]).x - o.x, b.at(verts[1]).y - o.y, b.at(verts[1]).z - o.z};
        Vec3 v{b.at(verts[3]).x - o.x, b.at(verts[3]).y - o.y, b.at(verts[3]).z - o.z};
        vec_normalise(&u);
        vec_normalise(&v);
        plane_polygon(b, o, u, v, verts, edges);
    }
    return b.finish();
}

int build_tetrahedron(double a, Brep_Model* model)
{
    Builder b(model, 32);
    const int V[4] = {b.vertex({0, 0, 0}), b.vertex({a, 0, 0}), b.vertex({0, a, 0}),
                      b.vertex({0, 0, a})};
    std::map<std::pair<int, int>, int> lines;
    auto line = [&](int p, int q) {
        const auto key = std::minmax(p, q);
        if (!lines.count(key)) lines[key] = b.line(V[key.first], V[key.second]);
        return lines[key];
    };
    // Corners counter-clockwise seen from outside; the frame's v axis is made square to u in
    // the face's plane.
    const int triangles[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    for (const auto& t : triangles) {
        std::vector<int> verts, edges;
        for (int k = 0; k < 3; ++k) {
            verts.push_back(V[t[k]]);
            edges.push_back(line(t[k], t[(k + 1) % 3]));
        }
        const Vec3 o = b.at(verts[0]);
        Vec3 u{b.at(verts[1]).x - o.x, b.at(verts[1]).y - o.y, b.at(verts[1]).z - o.z};
        vec_normalise(&u);
        const Vec3 w{b.at(verts[2]).x - o.x, b.at(verts[2]).y - o.y, b.at(verts[2]).z - o.z};
        const double along = point_dot(w, u);
        Vec3 v{w.x - along * u.x, w.y - along * u.y, w.z - along * u.z};
        vec_normalise(&v);
        plane_polygon(b, o, u, v, verts, edges);
    }
    return b.finish();
}

int move_edge_line_start(Brep_Model* model, const Vec3& p, const Vec3& q, const Vec3& from)
{
    auto same = [](const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    for (int id = 1; id < model->block.num_ents; ++id) {
        const GCO_Data& slot = model->block.gco_data[id];
        if (slot.header == nullptr || slot.header->entity_type != GCO_EDGE) continue;
        const GCO_Edge* e = model->rec<GCO_Edge>(id);
        const Vec3& a = model->rec<GCO_Vertex>(e->vertid[0])->org;
        const Vec3& b = model->rec<GCO_Vertex>(e->vertid[1])->org;
        if (!(same(a, p) && same(b, q)) && !(same(a, q) && same(b, p))) continue;
        double* line = model->rec<GCO_String>(e->curvid)->sections[0].points;
        const int start = same(a, p) ? 0 : 1; // the string runs from the edge's first vertex
        line[3 * start] = from.x;
        line[3 * start + 1] = from.y;
        line[3 * start + 2] = from.z;
        return id;
    }
    return -1;
}

int shift_cube_edge_line(Brep_Model* cube, double a, const Vec3& offset)
{
    for (int id = 1; id < cube->block.num_ents; ++id) {
        const GCO_Data& slot = cube->block.gco_data[id];
        if (slot.header == nullptr || slot.header->entity_type != GCO_EDGE) continue;
        const GCO_Edge* e = cube->rec<GCO_Edge>(id);
        const Vec3& p = cube->rec<GCO_Vertex>(e->vertid[0])->org;
        const Vec3& q = cube->rec<GCO_Vertex>(e->vertid[1])->org;
        if (p.x != 0 || p.y != 0 || p.z != 0 || q.x != 0 || q.y != a || q.z != 0) continue;
        double* line = cube->rec<GCO_String>(e->curvid)->sections[0].points;
        for (int k = 0; k < 2; ++k) {
            line[3 * k] += offset.x;
            line[3 * k + 1] += offset.y;
            line[3 * k + 2] += offset.z;
        }
        return id;
    }
    return -1;
}

namespace {

GCO_Conic* circle_arc(double r, double z, double a0, double a1)
{
    const double local[3] = {0, 0, z}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return create_conic(GCO_CONIC_ARC, local, r, a0, a1, orient);
}

// The (u,v) of an arc of the cap circle in the cap plane, as a polyline of 64 steps (the
// faceting needs its shape, not its exact parameters).
GCO_Pcurve* cap_arc_uv(double r, double a0, double a1)
{
    const int n = 65;
    std::vector<double> p;
    for (int k = 0; k < n; ++k) {
        const double t = a0 + (a1 - a0) * k / (n - 1);
        p.insert(p.end(), {r * std::cos(t), r * std::sin(t), 0.0});
    }
    GCO_String* s = create_string(GCO_STRING_POINT_ARRAY, n, p.data(), GCO_STRING_END);
    GCO_Pcurve* out = nullptr;
    string_to_plane_uv_pcurve(s, Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, &out);
    free_string(&s);
    return out;
}

} // namespace

int build_capped_cylinder(double r, double h, Brep_Model* model)
{
    Builder b(model, 64);
    const double pi = std::acos(-1.0);
    const int v00 = b.vertex({r, 0, 0}), v0p = b.vertex({-r, 0, 0});
    const int vh0 = b.vertex({r, 0, h}), vhp = b.vertex({-r, 0, h});
    const int side0 = b.line(v00, vh0), sidep = b.line(v0p, vhp);
    const int bot_a = b.edge(GCO_CONIC, circle_arc(r, 0, 0, pi), v00, v0p);
    const int bot_b = b.edge(GCO_CONIC, circle_arc(r, 0, pi, 2 * pi), v0p, v00);
    const int top_a = b.edge(GCO_CONIC, circle_arc(r, h, 0, pi), vh0, vhp);
    const int top_b = b.edge(GCO_CONIC, circle_arc(r, h, pi, 2 * pi), vhp, vh0);
    using brep_fixtures::uv_segment;
    const double c[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    // Half cylinders: (u,v) = (height, angle), loops counter-clockwise; their surface normal
    // points inwards, so dirn -1.
    for (int half = 0; half < 2; ++half) {
        const double v0 = half * pi, v1 = v0 + pi;
        const int rise = half == 0 ? side0 : sidep, fall = half == 0 ? sidep : side0;
        const int top = half == 0 ? top_a : top_b, bottom = half == 0 ? bot_a : bot_b;
        b.face(
            GCO_CYLINDER, create_cylinder(3000, r, c, x, z), -1,
            {{Use{rise, 1, uv_segment(0, v0, h, v0)}, Use{top, 1, uv_segment(h, v0, h, v1)},
              Use{fall, -1, uv_segment(h, v1, 0, v1)}, Use{bottom, -1, uv_segment(0, v1, 0, v0)}}});
    }
    // Caps in the planes' own (x, y): the top seen from above runs the arcs forwards; the bottom
    // runs them forwards too and turns its facets over with dirn -1.
    b.face(GCO_PLANE, plane(Vec3{0, 0, h}, Vec3{1, 0, 0}, Vec3{0, 1, 0}), 1,
           {{Use{top_a, 1, cap_arc_uv(r, 0, pi)}, Use{top_b, 1, cap_arc_uv(r, pi, 2 * pi)}}});
    b.face(GCO_PLANE, plane(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}), -1,
           {{Use{bot_a, 1, cap_arc_uv(r, 0, pi)}, Use{bot_b, 1, cap_arc_uv(r, pi, 2 * pi)}}});
    return b.finish();
}

double capped_cylinder_volume(double r, double h)
{
    return std::acos(-1.0) * r * r * h;
}

namespace {

// Pole heights of the top: 2 + bump times this pattern (row i along v, column j along u).
const double kBumpPattern[4][4] = {
    {0.0, 0.2, 0.1, 0.0}, {0.3, 1.0, 0.8, 0.2}, {0.1, 0.9, 1.2, 0.4}, {0.0, 0.3, 0.2, 0.1}};

GCO_Psurface* top_surface(double bump)
{
    std::vector<double> pts;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            pts.insert(pts.end(),
                       {2.0 * j / 3.0, 2.0 * i / 3.0, 2.0 + bump * kBumpPattern[i][j], 1});
    const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0};
    return create_psurface(GCO_PSURFACE_NURBS, 3, 3, 4, 4, pts.data(), 0.0, knots, knots, origin, 0,
                           0, 0, 0, 0, 0, 0);
}

// The iso curve of the top (direction 1 constant u, 2 constant v) between from and to.
GCO_Pcurve* top_iso(GCO_Psurface* ps, int direction, double value, double from, double to)
{
    GCO_Pcurve* pc = nullptr;
    extract_psurface_iso_curve(ps, direction, value, 0, &pc);
    if (pc != nullptr && (from > 0.0 || to < 1.0)) {
        pc->trim = 1;
        pc->extents[0] = from;
        pc->extents[1] = to;
        trim_pcurve(&pc);
    }
    return pc;
}

// The (u,v) of a top curve in a side plane, running along the loop.
GCO_Pcurve* side_uv(const GCO_Pcurve* curve, const Vec3& o, const Vec3& u, const Vec3& v,
                    bool reverse)
{
    GCO_Pcurve* out = nullptr;
    pcurve_to_plane_uv_pcurve(curve, o, u, v, &out);
    if (reverse && out != nullptr) reverse_pcurve(&out);
    return out;
}

} // namespace

int build_bspline_topped_box(double bump, Brep_Model* model)
{
    Builder b(model, 80);
    GCO_Psurface* ps = top_surface(bump);
    double corner[4][3];
    const double uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    eval_psurface_pts(ps, 4, uv, &corner[0][0]);
    double mid[3];
    const double mid_uv[2] = {0.5, 0};
    eval_psurface_pts(ps, 1, mid_uv, mid);
    // Top corners T0 (0,0), T1 (2,0), T2 (2,2), T3 (0,2), TM on the y = 0 side; bottom B0 .. B3.
    int T[4], B[4];
    for (int k = 0; k < 4; ++k) T[k] = b.vertex(Vec3{corner[k][0], corner[k][1], corner[k][2]});
    const int TM = b.vertex(Vec3{mid[0], mid[1], mid[2]});
    for (int k = 0; k < 4; ++k) B[k] = b.vertex(Vec3{corner[k][0], corner[k][1], -1.0});
    GCO_Pcurve* c0a = top_iso(ps, 2, 0, 0, 0.5);
    GCO_Pcurve* c0b = top_iso(ps, 2, 0, 0.5, 1);
    GCO_Pcurve* c1 = top_iso(ps, 1, 1, 0, 1);
    GCO_Pcurve* c2 = top_iso(ps, 2, 1, 0, 1);
    GCO_Pcurve* c3 = top_iso(ps, 1, 0, 0, 1);
    // The side faces' (u,v) come from copies of the top curves made before they go into slots.
    const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1}, mX{-1, 0, 0}, mY{0, -1, 0};
    const Vec3 o0{0, 0, -1}, o1{2, 0, -1}, o2{2, 2, -1}, o3{0, 2, -1};
    GCO_Pcurve* s0a = side_uv(c0a, o0, X, Z, true);
    GCO_Pcurve* s0b = side_uv(c0b, o0, X, Z, true);
    GCO_Pcurve* s1 = side_uv(c1, o1, Y, Z, true);
    GCO_Pcurve* s2 = side_uv(c2, o2, mX, Z, false);
    GCO_Pcurve* s3 = side_uv(c3, o3, mY, Z, false);
    const int e0a = b.edge(GCO_PCURVE, c0a, T[0], TM), e0b = b.edge(GCO_PCURVE, c0b, TM, T[1]);
    const int e1 = b.edge(GCO_PCURVE, c1, T[1], T[2]), e2 = b.edge(GCO_PCURVE, c2, T[3], T[2]);
    const int e3 = b.edge(GCO_PCURVE, c3, T[0], T[3]);
    int up[4], low[4];
    for (int k = 0; k < 4; ++k) up[k] = b.line(B[k], T[k]);
    for (int k = 0; k < 4; ++k) low[k] = b.line(B[k], B[(k + 1) % 4]);
    using brep_fixtures::uv_segment;
    b.face(GCO_PSURFACE, ps, 1,
           {{Use{e0a, 1, uv_segment(0, 0, 0.5, 0)}, Use{e0b, 1, uv_segment(0.5, 0, 1, 0)},
             Use{e1, 1, uv_segment(1, 0, 1, 1)}, Use{e2, -1, uv_segment(1, 1, 0, 1)},
             Use{e3, -1, uv_segment(0, 1, 0, 0)}}});
    // Sides, seen from outside counter-clockwise: bottom edge, rising line, top curve(s)
    // backwards, falling line.
    auto height = [&](int t) { return b.at(T[t]).z + 1.0; };
    b.face(
        GCO_PLANE, plane(o0, X, Z), 1,
        {{Use{low[0], 1, uv_segment(0, 0, 2, 0)}, Use{up[1], 1, uv_segment(2, 0, 2, height(1))},
          Use{e0b, -1, s0b}, Use{e0a, -1, s0a}, Use{up[0], -1, uv_segment(0, height(0), 0, 0)}}});
    b.face(GCO_PLANE, plane(o1, Y, Z), 1,
           {{Use{low[1], 1, uv_segment(0, 0, 2, 0)}, Use{up[2], 1, uv_segment(2, 0, 2, height(2))},
             Use{e1, -1, s1}, Use{up[1], -1, uv_segment(0, height(1), 0, 0)}}});
    b.face(GCO_PLANE, plane(o2, mX, Z), 1,
           {{Use{low[2], 1, uv_segment(0, 0, 2, 0)}, Use{up[3], 1, uv_segment(2, 0, 2, height(3))},
             Use{e2, 1, s2}, Use{up[2], -1, uv_segment(0, height(2), 0, 0)}}});
    b.face(GCO_PLANE, plane(o3, mY, Z), 1,
           {{Use{low[3], 1, uv_segment(0, 0, 2, 0)}, Use{up[0], 1, uv_segment(2, 0, 2, height(0))},
             Use{e3, 1, s3}, Use{up[3], -1, uv_segment(0, height(3), 0, 0)}}});
    // The bottom seen from below: B0, B3, B2, B1 in the plane's (x, y) with dirn -1.
    b.face(GCO_PLANE, plane(Vec3{0, 0, -1}, X, Y), -1,
           {{Use{low[0], 1, uv_segment(0, 0, 2, 0)}, Use{low[1], 1, uv_segment(2, 0, 2, 2)},
             Use{low[2], 1, uv_segment(2, 2, 0, 2)}, Use{low[3], 1, uv_segment(0, 2, 0, 0)}}});
    return b.finish();
}

double bspline_topped_box_volume(double bump)
{
    // Over the 2 x 2 base the Bezier's mean height is the mean of its poles (each Bernstein
    // cubic integrates to 1/4); the bottom lies at -1.
    double sum = 0.0;
    for (const auto& row : kBumpPattern)
        for (double p : row) sum += p;
    return 4.0 * (3.0 + bump * sum / 16.0);
}

} // namespace closed_breps

namespace closed_breps {

namespace {

constexpr double PI = 3.14159265358979323846;

// The full circle of radius r in a cap plane's (u,v) = (x, y): a rational quadratic of four
// quarters.
GCO_Pcurve* cap_circle_uv(double r)
{
    const double w = std::sqrt(0.5);
    const double corner[9][2] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                                 {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    std::vector<double> poles;
    for (int k = 0; k < 9; ++k)
        poles.insert(poles.end(), {r * corner[k][0], r * corner[k][1], 0, k % 2 ? w : 1});
    const double knots[10] = {0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1};
    const double origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    return create_pcurve(GCO_PCURVE_NURBS, 2, 9, poles.data(), knots, origin, 0, ext, 0, 1, 1, 1,
                         0);
}

// A circle about z at height z, as an edge of one vertex at (r, 0, z).
int circle_edge(Builder& b, double r, double z)
{
    const int v = b.vertex({r, 0, z});
    return b.edge(GCO_CONIC, circle_arc(r, z, 0, 2 * PI), v, v);
}

// The caps of a side from the circle at z = 0 (radius r0) to that at z = h (radius r1, none when
// 0): the top seen from above runs its circle forwards; the bottom too, turned over by dirn -1.
void caps(Builder& b, int bottom, double r0, int top, double r1, double h)
{
    if (top != 0)
        b.face(GCO_PLANE, plane(Vec3{0, 0, h}, Vec3{1, 0, 0}, Vec3{0, 1, 0}), 1,
               {{Use{top, 1, cap_circle_uv(r1)}}});
    b.face(GCO_PLANE, plane(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}), -1,
           {{Use{bottom, 1, cap_circle_uv(r0)}}});
}

const double C[3] = {0, 0, 0}, X[3] = {1, 0, 0}, Z[3] = {0, 0, 1};

// The analytic surfaces' (u,v) run along the axis (or over the latitude) in u and round it in v,
// their normal inwards (dirn -1 turns it out); each loop runs counter-clockwise in (u,v): a
// circle at the low u side down (-1), at the high u side up (+1).
void round_faces(Round_Solid kind, Builder& b)
{
    switch (kind) {
    case Round_Solid::cylinder:
    case Round_Solid::cylinder_with_seam: {
        const int bottom = circle_edge(b, 5, 0), top = circle_edge(b, 5, 10);
        std::vector<std::vector<Use>> loops = {{Use{bottom, -1, nullptr}}, {Use{top, 1, nullptr}}};
        if (kind == Round_Solid::cylinder_with_seam) {
            const int seam =
                b.line(b.m->rec<GCO_Edge>(bottom)->vertid[0], b.m->rec<GCO_Edge>(top)->vertid[0]);
            loops = {{Use{seam, 1, nullptr}, Use{top, 1, nullptr}, Use{seam, -1, nullptr},
                      Use{bottom, -1, nullptr}}};
        }
        b.face(GCO_CYLINDER, create_cylinder(GCO_CYLINDER_FULL, 5.0, C, X, Z), -1, loops);
        caps(b, bottom, 5, top, 5, 10);
        return;
    }
    case Round_Solid::sphere: {
        const int equator = circle_edge(b, 5, 0);
        b.face(GCO_SPHERE, create_sphere(GCO_SPHERE_FULL, 5.0, C, X, Z), -1,
               {{Use{equator, -1, nullptr}}});
        b.face(GCO_SPHERE, create_sphere(GCO_SPHERE_FULL, 5.0, C, X, Z), -1,
               {{Use{equator, 1, nullptr}}});
        return;
    }
    case Round_Solid::cone:
    case Round_Solid::frustum: {
        const double r1 = kind == Round_Solid::cone ? 0 : 2;
        const int bottom = circle_edge(b, 5, 0), top = r1 > 0 ? circle_edge(b, r1, 6) : 0;
        std::vector<std::vector<Use>> loops = {{Use{bottom, -1, nullptr}}};
        if (top != 0) loops.push_back({Use{top, 1, nullptr}});
        b.face(GCO_CONE, create_cone(GCO_CONE_FULL, 5.0, std::atan2(r1 - 5, 6), C, X, Z), -1,
               loops);
        caps(b, bottom, 5, top, r1, 6);
        return;
    }
    case Round_Solid::torus: {
        const int outer = circle_edge(b, 13, 0), inner = circle_edge(b, 7, 0);
        // u is the angle round the tube from the outer equator: the upper half runs from the
        // outer equator (u = 0) to the inner (pi), the lower from the inner on to the outer.
        b.face(GCO_TORUS, create_torus(GCO_TORUS_FULL, 10.0, 3.0, C, X, Z), -1,
               {{Use{outer, -1, nullptr}}, {Use{inner, 1, nullptr}}});
        b.face(GCO_TORUS, create_torus(GCO_TORUS_FULL, 10.0, 3.0, C, X, Z), -1,
               {{Use{inner, -1, nullptr}}, {Use{outer, 1, nullptr}}});
        return;
    }
    }
}

} // namespace

int build_round_solid(Round_Solid kind, Brep_Model* model)
{
    Builder b(model, 32);
    round_faces(kind, b);
    return b.finish();
}

const char* round_solid_name(Round_Solid kind)
{
    switch (kind) {
    case Round_Solid::cylinder: return "cylinder without seam";
    case Round_Solid::cylinder_with_seam: return "cylinder with seam";
    case Round_Solid::sphere: return "sphere of two hemispheres";
    case Round_Solid::cone: return "cone";
    case Round_Solid::frustum: return "cone frustum";
    case Round_Solid::torus: return "torus";
    }
    return "";
}

double round_solid_volume(Round_Solid kind)
{
    switch (kind) {
    case Round_Solid::cylinder:
    case Round_Solid::cylinder_with_seam: return PI * 25 * 10;
    case Round_Solid::sphere: return 4 * PI * 125 / 3;
    case Round_Solid::cone: return PI * 25 * 6 / 3;
    case Round_Solid::frustum: return PI * 6 * (25 + 10 + 4) / 3;
    case Round_Solid::torus: return 2 * PI * PI * 10 * 9;
    }
    return 0;
}

double round_solid_area(Round_Solid kind)
{
    switch (kind) {
    case Round_Solid::cylinder:
    case Round_Solid::cylinder_with_seam: return 2 * PI * 25 + 2 * PI * 5 * 10;
    case Round_Solid::sphere: return 4 * PI * 25;
    case Round_Solid::cone: return PI * 25 + PI * 5 * std::hypot(5.0, 6.0);
    case Round_Solid::frustum: return PI * (25 + 4) + PI * (5 + 2) * std::hypot(3.0, 6.0);
    case Round_Solid::torus: return 4 * PI * PI * 10 * 3;
    }
    return 0;
}

} // namespace closed_breps
