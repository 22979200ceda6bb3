/*
 * Answers tag lookups with a record or a failure code, and wraps lists, geometry and transforms as
 * new entities. The lookups rest on find_entity: check_tag picks the code, need adds the entity,
 * and need_geometry goes on to its record. The makers fill a local record, copy it into a fresh
 * entity and return its tag. Creation needs a running session, since create_entity uses the
 * current partition untested; without one the lookups simply answer KI_bad_tag.
 */
#include "platform/kernel/core/access.h"

#include "platform/kernel/kernel_tokens.h"

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>

#include <cmath>

namespace kernel {

int check_tag(int tag, int cls)
{
    const Entity* e = find_entity(tag);
    if (e == nullptr) return KI_bad_tag;
    return cls == 0 || e->cls == cls ? 0 : KI_wrong_class;
}

int check_topology(int tag)
{
    const Entity* e = find_entity(tag);
    if (e == nullptr) return KI_bad_tag;
    return e->is_topology() ? 0 : KI_wrong_class;
}

// Writes *code on success too (0), so a caller may test either the code or the pointer.
const Entity* need(int tag, int cls, int* code)
{
    *code = check_tag(tag, cls);
    return *code == 0 ? find_entity(tag) : nullptr;
}

int make_list(int type)
{
    Entity& e = create_entity(KI_class_list);
    List list;
    list.type = type;
    e.data = list;
    return e.tag;
}

int make_int_list(const std::vector<int>& values)
{
    const int tag = make_list(KI_list_integers);
    // The list is filled after it is made, through its tag; make_list has just put it in the
    // current partition, which partition_of searches first.
    edit_entity(tag)->list().ints = values;
    return tag;
}

int make_tag_list(const std::vector<int>& tags)
{
    const int tag = make_list(KI_list_tags);
    // Tags share the ints array with plain integers; only the list's type tells the two apart.
    edit_entity(tag)->list().ints = tags;
    return tag;
}

int make_real_list(const std::vector<double>& values)
{
    const int tag = make_list(KI_list_reals);
    edit_entity(tag)->list().reals = values;
    return tag;
}

int make_string_list(const std::vector<std::string>& values)
{
    const int tag = make_list(KI_list_strings);
    edit_entity(tag)->list().strings = values;
    return tag;
}

// Null stands for both an unknown tag and an entity of another class, and the list's type is not
// tested; need_list tells these cases apart.
const List* find_list(int tag)
{
    const Entity* e = find_entity(tag);
    return e != nullptr && e->cls == KI_class_list ? &e->list() : nullptr;
}

int need_list(int tag, int type, const List** list)
{
    const Entity* e = find_entity(tag);
    if (e == nullptr) return KI_bad_tag;
    // The class is tested first, so list() is read only on an entity that holds one.
    if (e->cls != KI_class_list || e->list().type != type) return KI_wrong_class;
    *list = &e->list();
    return 0;
}

int curve_type(const Handle(Geom_Curve) & curve)
{
    if (curve->IsKind(STANDARD_TYPE(Geom_Line))) return KI_curve_line;
    if (curve->IsKind(STANDARD_TYPE(Geom_Circle))) return KI_curve_circle;
    if (curve->IsKind(STANDARD_TYPE(Geom_Ellipse))) return KI_curve_ellipse;
    if (curve->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) return KI_curve_trimmed;
    // Whatever is not named above counts as a B-curve, a Bezier curve included.
    return KI_curve_bcurve;
}

int surface_type(const Handle(Geom_Surface) & surface)
{
    Handle(Geom_Surface) s = surface;
    // Trims may be nested, so they are peeled until a real surface is left: a trimmed plane
    // answers KI_surface_plane. Curves differ, as curve_type reports a trimmed curve as trimmed.
    while (s->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
        s = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)->BasisSurface();
    if (s->IsKind(STANDARD_TYPE(Geom_Plane))) return KI_surface_plane;
    if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) return KI_surface_cylinder;
    if (s->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) return KI_surface_cone;
    if (s->IsKind(STANDARD_TYPE(Geom_SphericalSurface))) return KI_surface_sphere;
    if (s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface))) return KI_surface_torus;
    if (s->IsKind(STANDARD_TYPE(Geom_OffsetSurface))) return KI_surface_offset;
    if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion))) return KI_surface_swept;
    if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution))) return KI_surface_swung;
    return KI_surface_bsurface;
}

int add_point(const gp_Pnt& point)
{
    Entity& e = create_entity(KI_class_point);
    Geometry g;
    g.point = point;
    e.data = g;
    return e.tag;
}

int add_curve(const Handle(Geom_Curve) & curve)
{
    Entity& e = create_entity(KI_class_curve);
    Geometry g;
    g.curve = curve;
    g.type = curve_type(curve);
    e.data = g;
    return e.tag;
}

int add_surface(const Handle(Geom_Surface) & surface)
{
    Entity& e = create_entity(KI_class_surface);
    Geometry g;
    // The surface is stored as given, trims included, although the type beside it is that of the
    // basis surface.
    g.surface = surface;
    g.type = surface_type(surface);
    e.data = g;
    return e.tag;
}

// The record holds a 2D curve and the tag of its surface, which is not checked here. The class is
// still KI_class_curve, so need_curve accepts such a tag; look at the type before using the 3D
// curve.
int add_spcurve(int surface_tag, const Handle(Geom2d_Curve) & curve)
{
    Entity& e = create_entity(KI_class_curve);
    Geometry g;
    g.curve2d = curve;
    g.surface_tag = surface_tag;
    g.type = KI_curve_spcurve;
    e.data = g;
    return e.tag;
}

int add_transform(const gp_Trsf& trsf)
{
    Entity& e = create_entity(KI_class_transform);
    Transform t;
    t.trsf = trsf;
    e.data = t;
    return e.tag;
}

namespace {

const Geometry* need_geometry(int tag, int cls, int* code)
{
    const Entity* e = need(tag, cls, code);
    return e == nullptr ? nullptr : &e->geom();
}

} // namespace

const Geometry* need_curve(int tag, int* code)
{
    return need_geometry(tag, KI_class_curve, code);
}
const Geometry* need_surface(int tag, int* code)
{
    return need_geometry(tag, KI_class_surface, code);
}
const Geometry* need_point(int tag, int* code)
{
    return need_geometry(tag, KI_class_point, code);
}

bool all_finite(const double* values, long count)
{
    for (long i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

bool in_model_space(const double point[3])
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(point[i]) <= 500.0)) return false;
    return true;
}

} // namespace kernel
