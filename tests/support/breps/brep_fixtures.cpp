/*
 * Builds solid models out of parametric faces, from specs that say how to make a surface and which
 * rectangle of its u and v to keep. The spec functions only store a recipe; build_one_shell_brep
 * runs the recipes and fills one block, with the solid in slot 0 and the other records behind it.
 * Faces of the same group share a vertex or edge when their parameter values are exactly equal,
 * which the maps in Builder keep track of. Edge curves are worked out from the surface, as arcs,
 * splines or straight lines.
 */
#include "tests/support/breps/brep_fixtures.h"

#include <cstdlib>

#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/surface_eval.h"

namespace brep_fixtures {

namespace {

// The cylinders, cones, spheres and tori made below stand upright, with x as reference axis and z
// as centre axis. analytic_iso writes these directions in as constants instead of reading them
// from the record, so its curves fit upright surfaces only.
const double kX[3] = {1, 0, 0}, kZ[3] = {0, 0, 1};

Face_Spec spec(int type, std::function<void*()> make, UvBox box, int group)
{
    Face_Spec s;
    s.surface_type = type;
    s.make_surface = std::move(make);
    s.box = box;
    s.group = group;
    return s;
}

// ---- iso edge curves

// A circular arc about centre in the plane of ex, ey (unit and orthogonal), angles a0 .. a1.
GCO_Conic* arc(const Vec3& centre, const Vec3& ex, const Vec3& ey, double radius, double a0,
               double a1)
{
    Vec3 ez;
    vec_cross(ex, ey, &ez);
    // The columns are the arc's axes, and the centre is stored as its components along them. With
    // ex = (0,1,0), ey = (0,0,1) and centre (0,5,2), ez is (1,0,0) and the stored centre is
    // (5,2,0).
    const double orient[9] = {ex.x, ey.x, ez.x, ex.y, ey.y, ez.y, ex.z, ey.z, ez.z};
    const double local[3] = {point_dot(centre, ex), point_dot(centre, ey), point_dot(centre, ez)};
    return create_conic(GCO_CONIC_ARC, local, radius, a0, a1, orient);
}

GCO_String* line(const double* a, const double* b)
{
    const double p[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    return create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END);
}

Vec3 radial(double v)
{
    return Vec3{std::cos(v), std::sin(v), 0.0};
}

Vec3 add(const Vec3& a, const Vec3& b, double s = 1.0)
{
    return Vec3{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
}

const Vec3 kAxis{0, 0, 1};

// The edge curve along which `direction` (1: u held at value, 2: v held) runs from `from` to `to`
// (from < to), as a new record with its entity type.
void* analytic_iso(int type, void* surface, int direction, double value, double from, double to,
                   int* curve_type)
{
    *curve_type = GCO_CONIC;
    // On the surfaces of this switch v is the angle about z, so holding u gives a circle at one
    // height and holding v a profile. For a cylinder or cone that profile is straight, so the case
    // breaks out to the null return.
    const bool hold_u = direction == 1;
    switch (type) {
    case GCO_CYLINDER: {
        const auto* c = static_cast<GCO_Cylinder*>(surface);
        if (hold_u)
            return arc(add(c->centre_point, kAxis, value), Vec3{1, 0, 0}, Vec3{0, 1, 0}, c->radius,
                       from, to);
        break;
    }
    case GCO_CONE: {
        const auto* c = static_cast<GCO_Cone*>(surface);
        // u runs along the slanted side, so it feeds both height and radius: radius 15, angle 0.3
        // and u = 40 give a height of 38.2 and a circle of radius 26.8.
        if (hold_u)
            return arc(add(c->centre_point, kAxis, value * std::cos(c->cone_angle)), Vec3{1, 0, 0},
                       Vec3{0, 1, 0}, c->radius + value * std::sin(c->cone_angle), from, to);
        break;
    }
    case GCO_SPHERE: {
        const auto* s = static_cast<GCO_Sphere*>(surface);
        if (hold_u)
            return arc(add(s->centre_point, kAxis, s->radius * std::sin(value)), Vec3{1, 0, 0},
                       Vec3{0, 1, 0}, s->radius * std::cos(value), from, to);
        return arc(s->centre_point, radial(value), kAxis, s->radius, from, to);
    }
    case GCO_TORUS: {
        const auto* t = static_cast<GCO_Torus*>(surface);
        if (hold_u)
            return arc(add(t->centre_point, kAxis, t->minor_radius * std::sin(value)),
                       Vec3{1, 0, 0}, Vec3{0, 1, 0},
                       t->major_radius + t->minor_radius * std::cos(value), from, to);
        return arc(add(t->centre_point, radial(value), t->major_radius), radial(value), kAxis,
                   t->minor_radius, from, to);
    }
    case GCO_SREVOLUTION: {
        const auto* sr = static_cast<GCO_Srev*>(surface);
        const auto* g = static_cast<const GCO_Conic*>(sr->generator->curve);
        // Undoes what arc does to a centre: orient times the stored vertex is the place in space.
        // y is simply 0, which holds because srev_face draws its generator in the xz plane.
        const Vec3 centre{g->orient.m[0][0] * g->vertex.x + g->orient.m[0][1] * g->vertex.y +
                              g->orient.m[0][2] * g->vertex.z,
                          0.0,
                          g->orient.m[2][0] * g->vertex.x + g->orient.m[2][1] * g->vertex.y +
                              g->orient.m[2][2] * g->vertex.z};
        const double r = g->hmajor;
        if (hold_u)
            return arc(Vec3{0, 0, centre.z + r * std::sin(value)}, Vec3{1, 0, 0}, Vec3{0, 1, 0},
                       centre.x + r * std::cos(value), from, to);
        return arc(add(Vec3{0, 0, centre.z}, radial(value), centre.x), radial(value), kAxis, r,
                   from, to);
    }
    default: break;
    }
    return nullptr; // a straight line: made from the surface's points
}

void* psurface_iso(GCO_Psurface* ps, int direction, double value, double from, double to,
                   int* curve_type)
{
    *curve_type = GCO_PCURVE;
    GCO_Pcurve* pc = nullptr;
    if (extract_psurface_iso_curve(ps, direction, value, 0, &pc) != 0 || pc == nullptr)
        return nullptr;
    pc->trim = 1;
    pc->extents[0] = from;
    pc->extents[1] = to;
    // The function returns pc either way, so a failed trim reaches the caller as null only through
    // free_pcurve clearing the pointer it is handed.
    if (trim_pcurve(&pc) != 0) free_pcurve(&pc);
    return pc;
}

void* iso_curve(GCO_Data* slots, int surf_id, int direction, double value, double from, double to,
                int* curve_type)
{
    const int type = slots[surf_id].header->entity_type;
    void* surface = slots[surf_id].entity;
    if (type == GCO_PSURFACE)
        return psurface_iso(static_cast<GCO_Psurface*>(surface), direction, value, from, to,
                            curve_type);
    void* c = analytic_iso(type, surface, direction, value, from, to, curve_type);
    if (c != nullptr) return c;
    const bool hold_u = direction == 1;
    // Two u, v pairs, the start and end of the side. This path serves planes and the sides of
    // cylinders and cones with v held, where two points fix the curve.
    const double uv[4] = {hold_u ? value : from, hold_u ? from : value, hold_u ? value : to,
                          hold_u ? to : value};
    double P[6];
    if (eval_surface_pts(slots, surf_id, 2, uv, P) != 0) return nullptr;
    *curve_type = GCO_STRING;
    return line(P, P + 3);
}

// ---- the builder

struct Builder {
    Brep_Model* m;
    int next = 1;
    // Keys compare doubles exactly, so two faces meet only if their bounds come out identical to
    // the last bit. The surface is not part of the key, so one group must stand for one and the
    // same geometry.
    std::map<std::tuple<int, double, double>, int> vertices;
    std::map<std::tuple<int, int, double, double, double>, int> edges;

    // Ids are handed out in order and the block is not grown here, so build_one_shell_brep has to
    // reserve enough slots beforehand.
    int put(int type, void* record, char usage)
    {
        const int id = next++;
        GCO_Data& s = m->block.gco_data[id];
        s.header = create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', usage);
        s.entity = record;
        s.he_id = id;
        return id;
    }
    int vertex(int group, int surf_id, double u, double v);
    int edge(int group, int face_id, int surf_id, int direction, double value, double from,
             double to, int v_from, int v_to);
    bool face(const Face_Spec& spec, int index);
};

int Builder::vertex(int group, int surf_id, double u, double v)
{
    const auto key = std::make_tuple(group, u, v);
    const auto found = vertices.find(key);
    if (found != vertices.end()) return found->second;
    const double uv[2] = {u, v};
    double P[3];
    if (eval_surface_pts(m->block.gco_data, surf_id, 1, uv, P) != 0) return -1;
    const int id =
        put(GCO_VERTEX,
            create_vertex(GCO_VERTEX_FULL, P, 0, 0, static_cast<const int32_t*>(nullptr)), 'g');
    vertices[key] = id;
    return id;
}

int Builder::edge(int group, int face_id, int surf_id, int direction, double value, double from,
                  double to, int v_from, int v_to)
{
    const auto key = std::make_tuple(group, direction, value, from, to);
    const auto found = edges.find(key);
    if (found != edges.end()) {
        GCO_Edge* e = m->rec<GCO_Edge>(found->second);
        // A second face on a known edge takes the place that held -1; a grid of tiles puts at most
        // two faces on an edge. The end vertices need no update, since equal keys lead to the same
        // vertices.
        e->faceid[e->nface++] = face_id;
        return found->second;
    }
    int curve_type = 0;
    void* curve = iso_curve(m->block.gco_data, surf_id, direction, value, from, to, &curve_type);
    if (curve == nullptr) return -1;
    const int curve_id = put(curve_type, curve, 'g');
    const int32_t faces[2] = {face_id, -1}, verts[2] = {v_from, v_to};
    const int id = put(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve_id, 1, faces, verts), 'g');
    add_vertex_edge(&m->block, v_from, id);
    add_vertex_edge(&m->block, v_to, id);
    edges[key] = id;
    return id;
}

bool Builder::face(const Face_Spec& spec, int index)
{
    // The face slot is taken first, with no record, because the edges need the face's id while the
    // face record in turn needs theirs. The record goes in once all four sides exist.
    const int face_id = put(GCO_FACE, nullptr, 'g');
    const int surf_id = put(spec.surface_type, spec.make_surface(), 'g');
    if (m->block.gco_data[surf_id].entity == nullptr) return false;
    // Ungrouped faces get private negative keys, index 0 giving -1 and index 2 giving -3, so they
    // share nothing with each other or with groups from 0 up.
    const int group = spec.group >= 0 ? spec.group : -1 - index;
    const UvBox& b = spec.box;
    const double cu[4] = {b.umin, b.umax, b.umax, b.umin}, cv[4] = {b.vmin, b.vmin, b.vmax, b.vmax};
    int corner[4];
    for (int k = 0; k < 4; ++k) corner[k] = vertex(group, surf_id, cu[k], cv[k]);
    // sides in loop order: v = vmin forwards, u = umax forwards, v = vmax and u = umin backwards
    const int e0 = edge(group, face_id, surf_id, 2, b.vmin, b.umin, b.umax, corner[0], corner[1]);
    const int e1 = edge(group, face_id, surf_id, 1, b.umax, b.vmin, b.vmax, corner[1], corner[2]);
    // Sides are built from the low to the high parameter even where the loop runs the other way.
    // That gives the v = vmax side of one tile the same key as the v = vmin side of the next; the
    // -1 in dirs records the reversal.
    const int e2 = edge(group, face_id, surf_id, 2, b.vmax, b.umin, b.umax, corner[3], corner[2]);
    const int e3 = edge(group, face_id, surf_id, 1, b.umin, b.vmin, b.vmax, corner[0], corner[3]);
    if (e0 < 0 || e1 < 0 || e2 < 0 || e3 < 0) return false;
    GCO_Face* f = create_face(GCO_FACE_FULL, m->solid_id, surf_id, 1, 4, spec.dirn);
    f->nedges[0] = 4;
    const int ids[4] = {e0, e1, e2, e3}, dirs[4] = {1, 1, -1, -1};
    for (int k = 0; k < 4; ++k) {
        f->edgeptr[k] = ids[k];
        f->direction[k] = dirs[k];
        const int n = (k + 1) % 4;
        // Unlike the shared edge, the curve in u and v follows the loop: for k = 2 it runs from
        // (umax, vmax) to (umin, vmax).
        f->edgecurve[k] = uv_segment(cu[k], cv[k], cu[n], cv[n]);
    }
    m->block.gco_data[face_id].entity = f;
    m->face_ids.push_back(face_id);
    return true;
}

} // namespace

Brep_Model::~Brep_Model()
{
    free_gco_block(&block);
}

bool Brep_Model::shrink_to_used()
{
    // realloc may move the block, so pointers to its slots are stale after this. If it fails, the
    // old block remains and is still the model's to free.
    void* exact = std::realloc(block.gco_data, block.num_ents * sizeof(GCO_Data));
    if (exact == nullptr) return false;
    block.gco_data = static_cast<GCO_Data*>(exact);
    block.max_ents = block.num_ents;
    return true;
}

GCO_Pcurve* uv_segment(double ua, double va, double ub, double vb)
{
    const double pts[8] = {ua, va, 0, 1, ub, vb, 0, 1};
    const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    return create_pcurve(GCO_PCURVE_NURBS, 1, 2, pts, knots, origin, 0, ext, 0, 0, 0, 1, 0);
}

int build_one_shell_brep(const std::vector<Face_Spec>& specs, Brep_Model* model)
{
    const int F = static_cast<int>(specs.size());
    // 14 slots cover a face that shares nothing: face, surface, 4 vertices, 4 curves and 4 edges;
    // one more is for the solid. Two adjoining tiles of a group use 25 of their 29, so the count
    // is cut to the slots used after the loop.
    if (expand_gco_block(&model->block, 1 + 14 * F) != 0) return -1;
    model->block.num_ents = 1 + 14 * F;
    model->solid_id = 0;
    Builder b{model, 1, {}, {}};
    for (int i = 0; i < F; ++i)
        if (!b.face(specs[i], i)) return -1;
    model->block.num_ents = b.next;
    const int32_t nfaces[1] = {F};
    GCO_Data& s = model->block.gco_data[0];
    s.header = create_entity_header(GCO_HEADER_FULL, GCO_BREP, 0, 'm', 'y', 'y', 'n');
    s.entity = create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, model->face_ids.data());
    s.he_id = 0;
    for (int id = 1; id < b.next; ++id)
        if (model->block.gco_data[id].header->entity_type == GCO_VERTEX)
            model->rec<GCO_Vertex>(id)->solid = 0;
    return s.entity != nullptr ? 0 : -1;
}

// ---- specs

Face_Spec plane_face(const Vec3& origin, const Vec3& u_axis, const Vec3& v_axis, UvBox box,
                     int group)
{
    // Captured by value, because the recipe runs later, in Builder::face, when the arguments may
    // be gone. Each run makes a new record, so tiles copied from one spec still get separate
    // surfaces.
    return spec(
        GCO_PLANE,
        [=]() -> void* {
            Vec3 n;
            vec_cross(u_axis, v_axis, &n);
            vec_normalise(&n);
            // The fourth plane number is minus the normal times the origin: origin (0,0,-50) with
            // normal (0,0,1) gives 50. Passing &origin.x relies on Vec3 holding x, y and z side by
            // side.
            return create_plane(GCO_PLANE_FULL, n.x, n.y, n.z, -point_dot(n, origin), &origin.x,
                                &u_axis.x, &v_axis.x);
        },
        box, group);
}

Face_Spec cylinder_face(double radius, const Vec3& centre, UvBox box, int group)
{
    return spec(
        GCO_CYLINDER, [=]() -> void* { return create_cylinder(3000, radius, &centre.x, kX, kZ); },
        box, group);
}

Face_Spec cone_face(double radius, double angle, const Vec3& centre, UvBox box, int group)
{
    return spec(
        GCO_CONE, [=]() -> void* { return create_cone(3100, radius, angle, &centre.x, kX, kZ); },
        box, group);
}

Face_Spec sphere_face(double radius, const Vec3& centre, UvBox box, int group)
{
    return spec(
        GCO_SPHERE, [=]() -> void* { return create_sphere(3200, radius, &centre.x, kX, kZ); }, box,
        group);
}

Face_Spec torus_face(double major, double minor, const Vec3& centre, UvBox box, int group)
{
    return spec(
        GCO_TORUS, [=]() -> void* { return create_torus(3300, major, minor, &centre.x, kX, kZ); },
        box, group);
}

Face_Spec srev_face(double cx, double cz, double rg, double a0, double a1, double v0, double v1,
                    UvBox box, int group)
{
    return spec(
        GCO_SREVOLUTION,
        [=]() -> void* {
            GCO_String* axis = line(std::array<double, 3>{0, 0, 0}.data(), kZ);
            const Vec3 ex{1, 0, 0}, ey{0, 0, 1};
            void* curve = arc(Vec3{cx, 0, cz}, ex, ey, rg, a0, a1);
            GCO_Generator* g = create_generator(GCO_GENERATOR_COPY, GCO_CONIC, &curve);
            free_conic(reinterpret_cast<GCO_Conic**>(&curve));
            GCO_Srev* s = create_srevolution(GCO_SREVOLUTION_FULL, v0, v1, &axis, &g);
            free_string(&axis);
            free_generator(&g);
            return s;
        },
        box, group);
}

Face_Spec cubic_psurface_face(const Vec3& offset, UvBox box, int group)
{
    return spec(
        GCO_PSURFACE,
        [=]() -> void* {
            const int nc = 7, nr = 5;
            std::vector<double> poles;
            for (int i = 0; i < nr; ++i)
                for (int j = 0; j < nc; ++j) {
                    const double x = j, y = i;
                    poles.insert(poles.end(), {offset.x + x, offset.y + y,
                                               offset.z + 0.5 * std::sin(x) * std::cos(y), 1.0});
                }
            // Knot counts are poles + degree - 1: 7 + 3 - 1 = 9 and 5 + 3 - 1 = 7. The value 1
            // appears three times in U, as often as the degree, so two pieces join there at pole
            // column 3 and may form a crease.
            const double U[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2}, V[7] = {0, 0, 0, 1, 2, 2, 2};
            const double origin[3] = {0, 0, 0};
            return create_psurface(GCO_PSURFACE_NURBS, 3, 3, nc, nr, poles.data(), 0.0, U, V,
                                   origin, 0, 0, 0, 0, 0, 0, 0);
        },
        box, group);
}

std::vector<Face_Spec> tiles(const Face_Spec& whole, int nu, int nv, int group)
{
    std::vector<Face_Spec> out;
    const UvBox& b = whole.box;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            Face_Spec s = whole;
            s.group = group;
            // Neighbours must agree to the last bit, so the upper bound uses the same formula as
            // the next tile's lower one: with 0 to 100 in 10 parts, i = 3 ends and i = 4 starts at
            // 100 * 4 / 10 = 40.
            s.box = UvBox{b.umin + (b.umax - b.umin) * i / nu, b.vmin + (b.vmax - b.vmin) * j / nv,
                          b.umin + (b.umax - b.umin) * (i + 1) / nu,
                          b.vmin + (b.vmax - b.vmin) * (j + 1) / nv};
            out.push_back(s);
        }
    return out;
}

std::vector<Face_Spec> thousand_face_specs()
{
    std::vector<Face_Spec> all;
    int group = 0;
    // Copies lie on top of each other, but each takes a new group number and so shares no edges
    // with the others.
    auto append = [&](const Face_Spec& whole, int copies, int nu, int nv) {
        for (int c = 0; c < copies; ++c) {
            const std::vector<Face_Spec> t = tiles(whole, nu, nv, group++);
            all.insert(all.end(), t.begin(), t.end());
        }
    };
    const double turn = 6.0; // just under a full turn in the angle direction
    // Each append call cuts a surface into 50 tiles. Planes and cylinders come in 4 copies and the
    // other four kinds in 3, so the total is 2 * 200 + 4 * 150 = 1000.
    append(plane_face(Vec3{0, 0, -50}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, UvBox{0, 0, 100, 50}), 4, 10,
           5);
    append(cylinder_face(20.0, Vec3{100, 0, 0}, UvBox{0, 0.1, 50, 0.1 + turn}), 4, 5, 10);
    append(cone_face(15.0, 0.3, Vec3{0, 100, 0}, UvBox{0, 0.1, 40, 0.1 + turn}), 3, 5, 10);
    // Latitudes stop at 1.2, short of the poles near 1.571, where a side with u held would shrink
    // to a point.
    append(sphere_face(25.0, Vec3{-100, 0, 0}, UvBox{-1.2, 0.1, 1.2, 0.1 + turn}), 3, 5, 10);
    append(torus_face(30.0, 8.0, Vec3{0, -100, 0}, UvBox{0.1, 0.1, 0.1 + turn, 0.1 + turn}), 3, 5,
           10);
    append(cubic_psurface_face(Vec3{200, 200, 0}, UvBox{0.05, 0.05, 1.95, 1.95}), 3, 5, 10);
    return all;
}

} // namespace brep_fixtures
