// Bodies made whole and unmade: CRMINO CRBYGE CRCYSO NEGENT DELENT.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/curve_tools.h"
#include "platform/kernel/geometry/vectors.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Precision.hxx>

#include <algorithm>
#include <cmath>

using namespace kernel;

namespace {

// A wire body of one edge along the whole curve (cut to the model space).
int wire_of_curve(int curve_tag, const Handle(Geom_Curve) & curve, int* body)
{
    double first = 0, last = 0;
    curve_range(curve, &first, &last);
    const gp_Pnt a = curve->Value(first), b = curve->Value(last);
    // A curve whose ends meet within precision closes on itself and gets one vertex: a full circle
    // starts and ends at the same point, while a line cut to the model space has two distinct ends
    // and gets two.
    const bool closed = curve->IsPeriodic() || a.Distance(b) < precision;
    *body = new_body(KI_body_wire);
    new_void_region(*body);
    new_wireframe_shell(*body);
    const int edge = new_topology(KI_class_edge, *body, *body);
    attach_record(edge, curve_tag);
    Topology& bt = edit_entity(*body)->topo();
    bt.edges.push_back(edge);
    // The start vertex goes in before the end vertex. That order carries the edge's direction,
    // since code that walks edges takes the first child as the start and the last as the end; a
    // closed edge has a single child serving as both.
    for (int i = 0; i < (closed ? 1 : 2); ++i) {
        const int v = new_topology(KI_class_vertex, *body, *body);
        attach_record(v, add_point(i == 0 ? a : b));
        edit_entity(*body)->topo().vertices.push_back(v);
        edit_entity(edge)->topo().children.push_back({v, 1});
    }
    return 0;
}

// A sheet of the whole surface; unbounded directions are cut at the model space.
int sheet_of_surface(int surface_tag, const Handle(Geom_Surface) & surface, int* body)
{
    double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
    surface->Bounds(u1, u2, v1, v2);
    const double limit = 1000.0;
    // A plane reports practically infinite bounds and is cut to -1000..1000 both ways. A cylinder
    // keeps its own u range of 0 to 2 pi and is cut in v alone.
    u1 = std::max(u1, -limit), u2 = std::min(u2, limit);
    v1 = std::max(v1, -limit), v2 = std::min(v2, limit);
    // The last argument is the tolerance under which a boundary side counts as degenerate, as at
    // the pole of a sphere.
    BRepBuilderAPI_MakeFace face(surface, u1, u2, v1, v2, Precision::Confusion());
    if (!face.IsDone()) return KI_invalid_geometry;
    Import_Sources sources;
    // Pairs the surface object with the tag it already has, so that import_shape is told which
    // entity stands for it.
    sources.known[surface.get()] = surface_tag;
    return import_shape(face.Shape(), 0, &sources, body);
}

// Picks the kind of body from the class of the geometry: a point gives a minimum body, a curve a
// wire, a surface a sheet. The geometry passed in is attached under its own tag for points and
// curves.
int body_of_geometry(int geometry, int* body)
{
    const Entity* e = find_entity(geometry);
    if (e == nullptr) return KI_bad_tag;
    if (e->cls == KI_class_point) {
        int vertex = 0;
        *body = new_minimum_body(&vertex);
        return attach_record(vertex, geometry);
    }
    // A curve entity may hold no curve in space; it then fails this test and ends at
    // KI_wrong_class.
    if (e->cls == KI_class_curve && !e->geom().curve.IsNull())
        return wire_of_curve(geometry, e->geom().curve, body);
    if (e->cls == KI_class_surface) return sheet_of_surface(geometry, e->geom().surface, body);
    return KI_wrong_class;
}

// Turns a face, or the faces of a body one by one. A body without faces passes through the loop
// untouched and still returns 0.
int negate(int entity)
{
    const Entity* e = find_entity(entity);
    if (e == nullptr) return KI_bad_tag;
    if (e->cls == KI_class_face)
        reverse_face(entity);
    else if (e->cls == KI_class_body)
        for (int face : faces_of(entity)) reverse_face(face);
    else
        return KI_wrong_class;
    touch_body(body_of(entity));
    return 0;
}

int delete_entity(int entity)
{
    const Entity* e = find_entity(entity);
    if (e == nullptr) return KI_bad_tag;
    if (e->cls == KI_class_body) {
        delete_body(entity);
        return 0;
    }
    // Bodies have returned above, so this turns away the parts of a body, such as a face or an
    // edge, which cannot be deleted on their own.
    if (e->is_topology()) return KI_wrong_class;
    // Geometry that something still refers to is kept, or its users would be left with a dead tag.
    if (e->is_geometry() && !users_of(entity).empty()) return KI_geometry_in_use;
    // The owner lists its attributes by tag, so the tag is taken off that list before the
    // attribute is erased.
    if (e->cls == KI_class_attribute && e->owner != 0) {
        std::vector<int>& list = edit_entity(e->owner)->attributes;
        list.erase(std::remove(list.begin(), list.end(), entity), list.end());
    }
    // The entity's own attributes go first, while the entity can still be found by its tag.
    delete_attributes(entity);
    erase_entity(entity);
    return 0;
}

} // namespace

void CRMINO(int* body, int* vertex, int* ifail)
{
    Call c("CRMINO", ifail);
    if (!c.check(body, vertex)) return;
    if (!c.proceed()) return;
    c.run([&]() -> int {
        *body = new_minimum_body(vertex);
        return 0;
    });
    c.out("body", *body).out("vertex", *vertex);
}

void CRBYGE(const int* geometry, const int* noptions, const int* options,
            const double* option_values, int* body, int* ifail)
{
    Call c("CRBYGE", ifail);
    if (!c.check(geometry, noptions, body)) return;
    if (*noptions > 0 && !c.check(options, option_values)) return;
    // Bounds how many array entries are handed to c.in: 3 gives 3, while -1 and 1000 both give 0,
    // so a wild count does not run through the arrays.
    const int n = *noptions > 0 && *noptions < 1000 ? *noptions : 0;
    c.in("geometry", *geometry).in("noptions", *noptions).in("options", options, n);
    c.in("option_values", option_values, n);
    if (!c.proceed()) return;
    c.run([&]() -> int { return body_of_geometry(*geometry, body); }, KI_invalid_geometry);
    c.out("body", *body);
}

void CRCYSO(const double point[3], const double direction[3], const double* radius,
            const double* height, int* body, int* ifail)
{
    Call c("CRCYSO", ifail);
    if (!c.check(point, direction, radius, height, body)) return;
    c.in("point", point, 3).in("direction", direction, 3).in("radius", *radius);
    c.in("height", *height);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        gp_Dir d;
        // Finiteness comes first, so that the range tests and the modelling library get real
        // numbers.
        if (!all_finite(point, 3) || !all_finite(direction, 3) || !std::isfinite(*radius) ||
            !std::isfinite(*height))
            return KI_bad_argument;
        if (!in_model_space(point)) return KI_bad_position;
        if (!to_dir(direction, &d)) return KI_invalid_geometry;
        // Zero, tiny and negative radii all end here; a height of that kind gives KI_bad_argument
        // instead.
        if (!(*radius > precision)) return KI_radius_eq_0;
        if (!(*height > precision)) return KI_bad_argument;
        // The point is the centre of the base, not of the solid: from (0,0,0) along (0,0,1) with
        // height 5 the cylinder fills z from 0 to 5. The length of the direction has no effect, as
        // gp_Dir holds a unit vector.
        BRepPrimAPI_MakeCylinder cylinder(gp_Ax2(to_pnt(point), d), *radius, *height);
        return import_shape(cylinder.Shape(), 0, nullptr, body);
    });
    c.out("body", *body);
}

void NEGENT(const int* entity, int* ifail)
{
    Call c("NEGENT", ifail);
    if (!c.check(entity)) return;
    c.in("entity", *entity);
    if (!c.proceed()) return;
    c.run([&]() -> int { return negate(*entity); });
}

void DELENT(const int* entity, int* ifail)
{
    Call c("DELENT", ifail);
    if (!c.check(entity)) return;
    c.in("entity", *entity);
    if (!c.proceed()) return;
    c.run([&]() -> int { return delete_entity(*entity); });
}
