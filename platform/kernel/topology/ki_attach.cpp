// Geometry onto topology and faces out of bodies: ATTGEO DETGEO PIERCE.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/curve_tools.h"
#include "platform/kernel/geometry/geometry_checks.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/topology/body_edit.h"

#include <algorithm>
#include <set>

using namespace kernel;

namespace {

// The closest fit a vertex or edge must keep to its neighbours' geometry.
double fit_tolerance(int tag)
{
    // An entity that is missing or is not topology gets -1, which the floor below turns into 1e-7.
    // A stored tolerance of 1e-5 is kept as it is, and one of 1e-9 is raised to 1e-7.
    const Entity* e = find_entity(tag);
    const double t = e != nullptr && e->is_topology() ? e->topo().tolerance : -1;
    return std::max(t, 1e-7);
}

// Null when no geometry entity is found for the tag. The fit checks take that as nothing to
// compare and go on to the next neighbour.
const Geometry* attached(int tag)
{
    const Entity* g = find_entity(geometry_of(tag));
    return g != nullptr && g->is_geometry() ? &g->geom() : nullptr;
}

double distance_to_surface(const Handle(Geom_Surface) & s, const gp_Pnt& p)
{
    // A failed projection gives 1e100, more than a usual tolerance, so the fit checks count it as
    // a misfit and not as a distance of zero.
    double u = 0, v = 0, d = 0;
    return surface_parameters(s, p, &u, &v, &d) ? d : 1e100;
}

double distance_to_curve(const Handle(Geom_Curve) & c, const gp_Pnt& p)
{
    double t = 0, d = 1e100;
    return curve_parameter(c, p, &t, &d) ? d : 1e100;
}

// Vertices and edges of a face (through its loops and fins).
void face_parts(int face, std::set<int>* edges, std::set<int>* vertices)
{
    for (int loop : children_of(face))
        for (int child : children_of(loop)) {
            // A loop's child is either a vertex, standing alone in the loop, or a fin that leads
            // to an edge. The sets keep an edge or vertex reached through several fins down to one
            // test.
            const Entity* e = find_entity(child);
            if (e->cls == KI_class_vertex)
                vertices->insert(child);
            else if (int edge = edge_of_fin(child)) {
                edges->insert(edge);
                for (int v : children_of(edge)) vertices->insert(v);
            }
        }
}

// Points along an edge's curve between its vertices (ends included).
std::vector<gp_Pnt> edge_samples(int edge)
{
    std::vector<gp_Pnt> points;
    Handle(Geom_Curve) curve;
    double t0 = 0, t1 = 0;
    // An edge without usable parameters gives no samples, so the surface check passes over it.
    if (!edge_parameters(edge, &curve, &t0, &t1)) return points;
    // Five evenly spaced points: with t0 = 0 and t1 = 2 they lie at 0, 0.5, 1, 1.5 and 2.
    for (int i = 0; i <= 4; ++i) points.push_back(curve->Value(t0 + (t1 - t0) * i / 4));
    return points;
}

// Edges are tested at samples as well as at their vertices, because a curve can leave the surface
// between two ends that lie on it. Each part is held to its own tolerance, not the face's.
int check_surface_fit(int face, const Handle(Geom_Surface) & s)
{
    std::set<int> edges, vertices;
    face_parts(face, &edges, &vertices);
    for (int v : vertices)
        if (const Geometry* p = attached(v))
            if (distance_to_surface(s, p->point) > fit_tolerance(v)) return KI_bad_geom_topol;
    for (int e : edges)
        for (const gp_Pnt& p : edge_samples(e))
            if (distance_to_surface(s, p) > fit_tolerance(e)) return KI_bad_geom_topol;
    return 0;
}

// The faces using an edge, through its fins.
std::vector<int> faces_of_edge(int edge)
{
    std::vector<int> faces;
    for (int fin : fins_of_edge(edge)) faces.push_back(face_of(fin));
    return faces;
}

// Only the edge's end vertices are compared with the curve; the surfaces of the faces beside it
// are not consulted.
int check_curve_fit(int edge, const Handle(Geom_Curve) & c)
{
    for (int v : children_of(edge))
        if (const Geometry* p = attached(v))
            if (distance_to_curve(c, p->point) > fit_tolerance(v)) return KI_bad_geom_topol;
    return 0;
}

int check_point_fit(int vertex, const gp_Pnt& p)
{
    const int body = body_of(vertex);
    const Entity* b = find_entity(body);
    if (b == nullptr) return 0;
    const Adjacency& a = adjacency_of(body);
    const auto around = a.vertex_edges.find(vertex);
    // A vertex that no edge uses has nothing to disagree with, so any point fits it.
    if (around == a.vertex_edges.end()) return 0;
    for (int e : around->second) {
        const Geometry* g = attached(e);
        // An edge without a 3D curve is skipped here, but the faces around it are still tested
        // below.
        if (g != nullptr && !g->curve.IsNull() &&
            distance_to_curve(g->curve, p) > fit_tolerance(vertex))
            return KI_bad_geom_topol;
        for (int f : faces_of_edge(e))
            if (const Geometry* s = attached(f))
                if (distance_to_surface(s->surface, p) > fit_tolerance(vertex))
                    return KI_bad_geom_topol;
    }
    return 0;
}

// The geometry class each topology class takes.
int geometry_class_for(int cls)
{
    // Zero marks a class that cannot carry geometry; attach turns it into KI_wrong_class.
    switch (cls) {
    case KI_class_face: return KI_class_surface;
    case KI_class_edge: return KI_class_curve;
    case KI_class_fin: return KI_class_curve;
    case KI_class_vertex: return KI_class_point;
    default: return 0;
    }
}

int check_fit(const Entity& e, const Geometry& g)
{
    const Session* s = session();
    // This test comes before the lenient return, so lenient attaching skips the fit tests but not
    // the check of the geometry itself.
    if (s->interface_params.at(KI_param_self_int_check) == 1 && geometry_fails_checks(g))
        return KI_invalid_geometry;
    if (s->interface_params.at(KI_param_attach_lenient) == 1) return 0;
    if (e.cls == KI_class_face) return check_surface_fit(e.tag, g.surface);
    if (e.cls == KI_class_edge && !g.curve.IsNull()) return check_curve_fit(e.tag, g.curve);
    if (e.cls == KI_class_vertex) return check_point_fit(e.tag, g.point);
    return 0;
}

// Each refusal comes before the first edit, so a call that returns an error code from here has
// changed neither entity.
int attach(int entity, int geometry, int sense)
{
    int code = 0;
    const Entity* e = need(entity, 0, &code);
    if (e == nullptr) return code;
    const int wanted = geometry_class_for(e->cls);
    if (wanted == 0) return KI_wrong_class;
    const Entity* g = need(geometry, wanted, &code);
    if (g == nullptr) return code;
    // The curve class covers both 3D and (u,v) curves, so the class test alone is not enough: an
    // edge needs the 3D kind and a fin the 2D kind.
    if (e->cls == KI_class_edge && g->geom().curve.IsNull()) return KI_wrong_class;
    if (e->cls == KI_class_fin && g->geom().curve2d.IsNull()) return KI_wrong_class;
    if (sense != 0 && sense != 1) return KI_bad_argument;
    if (e->topo().geometry != 0) return KI_has_geometry;
    if ((code = check_fit(*e, g->geom()))) return code;
    Topology& t = edit_entity(entity)->topo();
    t.geometry = geometry;
    t.geom_sense = sense;
    // Geometry may be shared. The first entity to take it becomes its owner, and later ones refer
    // to it without changing that.
    if (g->owner == 0) edit_entity(geometry)->owner = entity;
    touch_geometry(body_of(entity));
    return 0;
}

// Works from the geometry's side: every entity that uses it loses it in one call, and the geometry
// stays as an unowned entity that can be attached again.
int detach(int geometry)
{
    int code = 0;
    const Entity* g = need(geometry, 0, &code);
    if (g == nullptr) return code;
    if (!g->is_geometry()) return KI_wrong_class;
    const std::vector<int> users = users_of(geometry);
    if (users.empty()) return KI_no_geometry;
    for (int user : users) {
        Topology& t = edit_entity(user)->topo();
        t.geometry = 0;
        t.geom_sense = 1;
        touch_geometry(t.body);
    }
    edit_entity(geometry)->owner = 0;
    return 0;
}

// A solid's material is gone once a face is: its regions become one void region.
void make_sheet(int body)
{
    const std::vector<int> regions = regions_of(body);
    // With fewer than two regions there is nothing to merge, and the body type is left alone too.
    if (regions.size() < 2) return;
    const int outside = regions.front();
    for (size_t i = 1; i < regions.size(); ++i) {
        for (int shell : children_of(regions[i])) {
            // Shells move before their region is erased, and both directions of the link change
            // together: the shell's owner and the outside region's child list. With regions 5, 8
            // and 9, the shells of 8 and 9 end up under 5.
            edit_entity(shell)->owner = outside;
            edit_entity(outside)->topo().children.push_back({shell, 1});
        }
        std::vector<Child>& c = edit_entity(body)->topo().children;
        c.erase(
            std::remove_if(c.begin(), c.end(), [&](const Child& x) { return x.tag == regions[i]; }),
            c.end());
        erase_entity(regions[i]);
    }
    edit_entity(body)->topo().body_type = KI_body_sheet;
}

int pierce(int face)
{
    int code = 0;
    const Entity* f = need(face, KI_class_face, &code);
    if (f == nullptr) return code;
    // Copied out now because the face is erased further down, while its shell, body and surface
    // are still needed after that.
    const int body = f->topo().body, shell = f->owner, surface = f->topo().geometry;
    for (int loop : children_of(face)) {
        // Only fins go with the loop. The edges stay, since neighbouring faces may still be
        // bounded by them.
        for (int child : children_of(loop))
            if (find_entity(child)->cls == KI_class_fin) erase_entity(child);
        erase_entity(loop);
    }
    std::vector<Child>& faces = edit_entity(shell)->topo().children;
    faces.erase(
        std::remove_if(faces.begin(), faces.end(), [&](const Child& c) { return c.tag == face; }),
        faces.end());
    delete_attributes(face);
    erase_entity(face);
    // Asked after the face is erased, so a surface goes only when nothing else uses it; one shared
    // with another face stays.
    if (surface != 0 && users_of(surface).empty()) erase_entity(surface);
    make_sheet(body);
    touch_body(body);
    return 0;
}

} // namespace

void ATTGEO(const int* entity, const int* geometry, const int* sense, int* ifail)
{
    Call c("ATTGEO", ifail);
    if (!c.check(entity, geometry, sense)) return;
    // The arguments are dereferenced only after check has accepted the pointers, so this line has
    // to stay below it.
    c.in("entity", *entity).in("geometry", *geometry).in("sense", *sense);
    if (!c.proceed()) return;
    c.run([&]() -> int { return attach(*entity, *geometry, *sense); }, KI_invalid_geometry);
}

void DETGEO(const int* geometry, int* ifail)
{
    Call c("DETGEO", ifail);
    if (!c.check(geometry)) return;
    c.in("geometry", *geometry);
    if (!c.proceed()) return;
    c.run([&]() -> int { return detach(*geometry); });
}

void PIERCE(const int* face, int* ifail)
{
    Call c("PIERCE", ifail);
    if (!c.check(face)) return;
    c.in("face", *face);
    if (!c.proceed()) return;
    c.run([&]() -> int { return pierce(*face); });
}
