// Enquiries of geometry: ENCUPA ENPAPC ENPOPC ENSUPA ENPOPS ENPAPS ENBXEN OUTCUR
// OUTSUR OUTPOI OUGEEF OUTRCU.
#include "platform/kernel/check/mass.h"
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/curve_tools.h"
#include "platform/kernel/geometry/vectors.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/topology/body_edit.h"

#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>

using namespace kernel;

namespace {

// The parameter box of a surface, unbounded directions cut at +-1000.
void surface_box(const Handle(Geom_Surface) & s, double u[2], double v[2])
{
    // The cut applies to each end on its own. A plane gives -1000 to 1000 both ways; a cylinder
    // keeps 0 to 2 pi in u and is cut in v. A bounded surface that reaches beyond 1000 is cut too.
    s->Bounds(u[0], u[1], v[0], v[1]);
    u[0] = std::max(u[0], -1000.0), u[1] = std::min(u[1], 1000.0);
    v[0] = std::max(v[0], -1000.0), v[1] = std::min(v[1], 1000.0);
}

int curve_range_of(int tag, double range[2], int* periodic)
{
    int code = 0;
    const Geometry* g = need_curve(tag, &code);
    if (g == nullptr) return code;
    // A record with no 3D curve is an sp-curve, whose range and period are read from its curve in
    // the surface's parameters.
    if (!g->curve.IsNull()) {
        curve_range(g->curve, &range[0], &range[1]);
        *periodic = g->curve->IsPeriodic() ? 1 : 0;
    } else {
        curve2d_range(g->curve2d, &range[0], &range[1]);
        *periodic = g->curve2d->IsPeriodic() ? 1 : 0;
    }
    return 0;
}

// Writes the point and then the derivatives in rising order, so values needs room for 3 * (nderivs
// + 1) reals: 9 for two derivatives.
int evaluate_curve(int tag, double t, int nderivs, double* values)
{
    int code = 0;
    const Geometry* g = need_curve(tag, &code);
    if (g == nullptr) return code;
    // Both limits guard fixed sizes: d holds three vectors, and D3 gives no derivative beyond the
    // third.
    if (nderivs < 0 || nderivs > 3) return KI_wrong_number_derivs;
    const Handle(Geom_Curve) c = curve_3d(*g);
    if (c.IsNull()) return KI_missing_geom;
    if (!std::isfinite(t)) return KI_bad_argument;
    gp_Pnt p;
    gp_Vec d[3];
    // All three derivatives are computed whatever was asked; the loop below copies only the first
    // nderivs.
    c->D3(t, p, d[0], d[1], d[2]);
    put_xyz(p.XYZ(), values);
    // The offset steps over the point: i = 0 writes the first derivative to values[3] to
    // values[5], i = 1 the second to values[6] to values[8].
    for (int i = 0; i < nderivs; ++i) put_xyz(d[i].XYZ(), values + 3 * (i + 1));
    return 0;
}

int locate_on_curve(int tag, const double point[3], double* t)
{
    int code = 0;
    const Geometry* g = need_curve(tag, &code);
    if (g == nullptr) return code;
    const Handle(Geom_Curve) c = curve_3d(*g);
    if (c.IsNull()) return KI_missing_geom;
    if (!all_finite(point, 3)) return KI_bad_argument;
    double d = 0;
    if (!curve_parameter(c, to_pnt(point), t, &d)) return KI_not_on_edge;
    // Finding a parameter is not enough, the point must also lie on the curve to within 1e-6. A
    // point 0.001 away has a nearest parameter but still gives KI_not_on_edge.
    return d <= 1e-6 ? 0 : KI_not_on_edge;
}

// Gives the point, then du, dv and the mixed derivative as far as nu and nv ask for them, and the
// unit normal separately on request.
int evaluate_surface(int tag, double u, double v, int nu, int nv, int want_normal, double* out,
                     double normal[3])
{
    int code = 0;
    const Geometry* g = need_surface(tag, &code);
    if (g == nullptr) return code;
    if (nu < 0 || nu > 1 || nv < 0 || nv > 1) return KI_wrong_number_derivs;
    if (!std::isfinite(u) || !std::isfinite(v)) return KI_bad_argument;
    gp_Pnt p;
    gp_Vec du, dv, duu, dvv, duv;
    // The second-order evaluation is needed for the mixed derivative duv; duu and dvv come with it
    // and are dropped.
    g->surface->D2(u, v, p, du, dv, duu, dvv, duv);
    // Counts the vectors written so far, so the output has no gaps: with nu = 0 and nv = 1, dv
    // follows the point directly at out[3]. ENPOPS counts the same way for its journal line.
    int k = 0;
    put_xyz(p.XYZ(), out + 3 * k++);
    if (nu == 1) put_xyz(du.XYZ(), out + 3 * k++);
    if (nv == 1) put_xyz(dv.XYZ(), out + 3 * k++);
    if (nu == 1 && nv == 1) put_xyz(duv.XYZ(), out + 3 * k++);
    if (want_normal == 1) {
        // This is the surface's own normal, from du to dv; a face's sense plays no part in it.
        const gp_Vec n = du.Crossed(dv);
        // At the pole of a unit sphere du shrinks to about 6e-17, so the product has no usable
        // direction. The point and derivatives are already in out when this code is returned.
        if (n.Magnitude() < 1e-15) return KI_at_singularity;
        put_xyz(n.Normalized().XYZ(), normal);
    }
    return 0;
}

// Gives the parameters found for the point and, as foot, the surface's position there. The
// distance is not tested, so a caller that needs the point to lie on the surface must compare foot
// with it.
int parameters_at(int tag, const double point[3], double uv[2], double foot[3])
{
    int code = 0;
    const Geometry* g = need_surface(tag, &code);
    if (g == nullptr) return code;
    if (!all_finite(point, 3)) return KI_bad_argument;
    double distance = 0;
    if (!surface_parameters(g->surface, to_pnt(point), &uv[0], &uv[1], &distance))
        return KI_not_on_surface;
    put_xyz(g->surface->Value(uv[0], uv[1]).XYZ(), foot);
    return 0;
}

// The meaning of the vectors depends on the curve. For a line direction runs along it; for a
// circle direction is the axis and second the x direction; for an ellipse they are the major and
// minor axes. What does not apply stays zero.
struct Curve_Data {
    int type = 0;
    double point[3] = {0, 0, 0}, direction[3] = {0, 0, 0}, second[3] = {0, 0, 0};
    double r1 = 0, r2 = 0;
};

// The kind is found by casting the record's handle. A trimmed curve is a class of its own, so a
// trimmed circle does not match the circle case and is described by its start point and tangent.
int describe_curve(int tag, Curve_Data* d)
{
    int code = 0;
    const Geometry* g = need_curve(tag, &code);
    if (g == nullptr) return code;
    d->type = g->type;
    if (auto line = Handle(Geom_Line)::DownCast(g->curve); !line.IsNull()) {
        put_xyz(line->Lin().Location().XYZ(), d->point);
        put_xyz(line->Lin().Direction().XYZ(), d->direction);
    } else if (auto circle = Handle(Geom_Circle)::DownCast(g->curve); !circle.IsNull()) {
        put_xyz(circle->Location().XYZ(), d->point);
        put_xyz(circle->Axis().Direction().XYZ(), d->direction);
        put_xyz(circle->XAxis().Direction().XYZ(), d->second);
        d->r1 = circle->Radius();
    } else if (auto ellipse = Handle(Geom_Ellipse)::DownCast(g->curve); !ellipse.IsNull()) {
        put_xyz(ellipse->Location().XYZ(), d->point);
        // Unlike the circle, the ellipse gives no axis: its normal is the cross product of the two
        // directions.
        put_xyz(ellipse->XAxis().Direction().XYZ(), d->direction);
        put_xyz(ellipse->YAxis().Direction().XYZ(), d->second);
        d->r1 = ellipse->MajorRadius();
        d->r2 = ellipse->MinorRadius();
    } else {
        // Other curves: their start point and tangent there; an intersection curve its start
        // and end positions.
        const Handle(Geom_Curve) c = curve_3d(*g);
        // Without a 3D form only the type is known. That still counts as success, with the vectors
        // and radii left at zero.
        if (c.IsNull()) return 0;
        double first = 0, last = 0;
        curve_range(c, &first, &last);
        gp_Pnt p;
        gp_Vec t;
        c->D1(first, p, t);
        put_xyz(p.XYZ(), d->point);
        if (g->type == KI_curve_intersection)
            put_xyz(c->Value(last).XYZ(), d->direction);
        else if (t.Magnitude() > 0)
            put_xyz(t.Normalized().XYZ(), d->direction);
    }
    return 0;
}

// A value that a kind of surface does not have stays zero, such as both radii of a plane.
struct Surface_Data {
    int type = 0;
    double point[3] = {0, 0, 0}, direction[3] = {0, 0, 0};
    double r1 = 0, r2 = 0;
};

// Type is taken from the record as it stands, before any trim is removed, while the position and
// radii come from the untrimmed surface.
int describe_surface(int tag, Surface_Data* d)
{
    int code = 0;
    const Geometry* g = need_surface(tag, &code);
    if (g == nullptr) return code;
    d->type = g->type;
    // Trims may be nested, so the loop goes down to the innermost surface; otherwise a trimmed
    // cylinder would match none of the cases below.
    Handle(Geom_Surface) s = g->surface;
    while (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)) s = t->BasisSurface();
    // Planes, cylinders, cones, spheres and tori share this base class and so their location and
    // axis. Other surfaces, such as B-surfaces, skip it and keep zeros there.
    if (auto e = Handle(Geom_ElementarySurface)::DownCast(s); !e.IsNull()) {
        put_xyz(e->Location().XYZ(), d->point);
        put_xyz(e->Axis().Direction().XYZ(), d->direction);
    }
    if (auto c = Handle(Geom_CylindricalSurface)::DownCast(s)) d->r1 = c->Radius();
    // The radius is the one at the cone's location, and the sign of the angle is turned: a
    // semi-angle of 0.5 is given as -0.5.
    if (auto c = Handle(Geom_ConicalSurface)::DownCast(s))
        d->r1 = c->RefRadius(), d->r2 = -c->SemiAngle(); // the half angle as CRCOSU takes it
    if (auto c = Handle(Geom_SphericalSurface)::DownCast(s)) d->r1 = c->Radius();
    if (auto c = Handle(Geom_ToroidalSurface)::DownCast(s))
        d->r1 = c->MajorRadius(), d->r2 = c->MinorRadius();
    return 0;
}

// The default curve = 0 also serves as a mark inside describe_edge: no curve found yet. In ends
// the start point takes the first three reals and the end point the last three.
struct Edge_Geometry {
    int curve = 0, type = 0, sense = 1;
    double parameters[2] = {0, 0}, ends[6] = {0, 0, 0, 0, 0, 0};
};

// Accepts an edge or a fin. A fin is followed to its edge, which supplies the parameters and the
// end points; the fin itself supplies the sense and, when it has one, the curve.
int describe_edge(int tag, Edge_Geometry* out)
{
    const Entity* e = find_entity(tag);
    if (e == nullptr) return KI_bad_tag;
    if (e->cls != KI_class_edge && e->cls != KI_class_fin) return KI_wrong_class;
    int edge = tag;
    if (e->cls == KI_class_fin) {
        // A fin's only child is its edge, and the child's sense says how the fin runs along it.
        // The stored +1 or -1 becomes 1 or 0, the form a geometry sense already has.
        const Child& use = e->topo().children.front();
        edge = use.tag;
        out->sense = use.sense > 0 ? 1 : 0;
        out->curve = e->topo().geometry;
    }
    const Entity* edge_entity = find_entity(edge);
    // A fin without a curve of its own falls back on the edge's. For an edge this is where the
    // curve is first set.
    if (out->curve == 0) out->curve = edge_entity->topo().geometry;
    // For an edge the sense compares it with its curve; for a fin the value set above compares it
    // with the edge and must not be overwritten.
    if (e->cls == KI_class_edge) out->sense = edge_entity->topo().geom_sense;
    Handle(Geom_Curve) curve;
    if (!edge_parameters(edge, &curve, &out->parameters[0], &out->parameters[1]))
        return KI_missing_geom;
    out->type = find_entity(out->curve)->geom().type;
    // The ends are computed from the curve at the two parameters rather than read from the
    // vertices, so they lie exactly on the curve.
    put_xyz(curve->Value(out->parameters[0]).XYZ(), out->ends);
    put_xyz(curve->Value(out->parameters[1]).XYZ(), out->ends + 3);
    return 0;
}

// Gives the trim's basis, its parameters and its end points in space. For a trimmed sp-curve the
// parameters come from the 2D curve, while the ends need the 3D form.
int describe_trimmed(int tag, int* basis, double ends[6], double parameters[2])
{
    int code = 0;
    const Geometry* g = need_curve(tag, &code);
    if (g == nullptr) return code;
    if (g->type != KI_curve_trimmed) return KI_wrong_class;
    *basis = g->basis;
    if (!g->curve.IsNull()) {
        parameters[0] = g->curve->FirstParameter();
        parameters[1] = g->curve->LastParameter();
    } else {
        parameters[0] = g->curve2d->FirstParameter();
        parameters[1] = g->curve2d->LastParameter();
    }
    const Handle(Geom_Curve) c = curve_3d(*g);
    // By now basis and parameters are already set, so a caller must go by the code and not by
    // those values.
    if (c.IsNull()) return KI_missing_geom;
    // Evaluated at the 3D curve's own limits, not at the parameters given out, since for an
    // sp-curve the two curves are different objects.
    put_xyz(c->Value(c->FirstParameter()).XYZ(), ends);
    put_xyz(c->Value(c->LastParameter()).XYZ(), ends + 3);
    return 0;
}

} // namespace

void ENCUPA(const int* curve, double range[2], int* periodic, int* ifail)
{
    Call c("ENCUPA", ifail);
    if (!c.check(curve, range, periodic)) return;
    c.in("curve", *curve);
    if (!c.proceed()) return;
    // The body writes straight to the caller's arguments; range and periodic are set together or,
    // when the tag is refused, not at all.
    c.run([&]() -> int { return curve_range_of(*curve, range, periodic); });
    c.out("range", range, 2).out("periodic", *periodic);
}

void ENPAPC(const int* curve, const double point[3], double* parameter, int* ifail)
{
    Call c("ENPAPC", ifail);
    if (!c.check(curve, point, parameter)) return;
    c.in("curve", *curve).in("point", point, 3);
    if (!c.proceed()) return;
    // A parameter is an answer only when ifail reports success, as the distance is judged after it
    // has been looked for.
    c.run([&]() -> int { return locate_on_curve(*curve, point, parameter); });
    c.out("parameter", *parameter);
}

void ENPOPC(const int* curve, const double* parameter, const int* nderivs, double* values,
            int* ifail)
{
    Call c("ENPOPC", ifail);
    if (!c.check(curve, parameter, nderivs, values)) return;
    c.in("curve", *curve).in("parameter", *parameter).in("nderivs", *nderivs);
    if (!c.proceed()) return;
    c.run([&]() -> int { return evaluate_curve(*curve, *parameter, *nderivs, values); });
    // Journals exactly what evaluate_curve writes: 3 reals for nderivs = 0, 12 for 3. A count
    // outside 0 to 3 was refused before anything was written, so no reals are read.
    c.out("values", values, *nderivs >= 0 && *nderivs <= 3 ? 3 * (*nderivs + 1) : 0);
}

void ENSUPA(const int* surface, double urange[2], double vrange[2], int periodic[2], int* ifail)
{
    Call c("ENSUPA", ifail);
    if (!c.check(surface, urange, vrange, periodic)) return;
    c.in("surface", *surface);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        int code = 0;
        const Geometry* g = need_surface(*surface, &code);
        if (g == nullptr) return code;
        // The range of an unbounded surface is therefore reported as finite, and a reader cannot
        // tell a cut at 1000 from a true end there.
        surface_box(g->surface, urange, vrange);
        periodic[0] = g->surface->IsUPeriodic() ? 1 : 0;
        periodic[1] = g->surface->IsVPeriodic() ? 1 : 0;
        return 0;
    });
    c.out("urange", urange, 2).out("vrange", vrange, 2).out("periodic", periodic, 2);
}

void ENPOPS(const int* surface, const double* u, const double* v, const int* nu, const int* nv,
            const int* normal, double* values, double normal_out[3], int* ifail)
{
    Call c("ENPOPS", ifail);
    if (!c.check(surface, u, v, nu, nv, normal, values, normal_out)) return;
    c.in("surface", *surface).in("u", *u).in("v", *v).in("nu", *nu).in("nv", *nv);
    c.in("normal", *normal);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        return evaluate_surface(*surface, *u, *v, *nu, *nv, *normal, values, normal_out);
    });
    // The number of vectors evaluate_surface wrote: both derivatives bring the mixed one too, so 4
    // vectors or 12 reals; one derivative gives 2 vectors, none gives the point alone.
    const int n = (*nu == 1 && *nv == 1) ? 4 : 1 + (*nu == 1) + (*nv == 1);
    c.out("values", values, 3 * n);
}

void ENPAPS(const int* surface, const double point[3], double parameters[2], double foot[3],
            int* ifail)
{
    Call c("ENPAPS", ifail);
    if (!c.check(surface, point, parameters, foot)) return;
    c.in("surface", *surface).in("point", point, 3);
    if (!c.proceed()) return;
    c.run([&]() -> int { return parameters_at(*surface, point, parameters, foot); });
    c.out("parameters", parameters, 2).out("foot", foot, 3);
}

void ENBXEN(const int* entity, double box[6], int* ifail)
{
    Call c("ENBXEN", ifail);
    if (!c.check(entity, box)) return;
    c.in("entity", *entity);
    if (!c.proceed()) return;
    c.run([&]() -> int { return box_of(*entity, box); });
    c.out("box", box, 6);
}

void OUTCUR(const int* curve, int* type, double point[3], double direction[3], double second[3],
            double* radius1, double* radius2, int* ifail)
{
    Call c("OUTCUR", ifail);
    if (!c.check(curve, type, point, direction, second, radius1, radius2)) return;
    c.in("curve", *curve);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        // Collected in a local and copied only on success, so a refused tag leaves the caller's
        // arguments as they were. OUTSUR and OUGEEF work the same way.
        Curve_Data d;
        if (int code = describe_curve(*curve, &d)) return code;
        *type = d.type;
        std::copy(d.point, d.point + 3, point);
        std::copy(d.direction, d.direction + 3, direction);
        std::copy(d.second, d.second + 3, second);
        *radius1 = d.r1;
        *radius2 = d.r2;
        return 0;
    });
    c.out("type", *type).out("point", point, 3).out("direction", direction, 3);
    c.out("radius1", *radius1).out("radius2", *radius2);
}

void OUTSUR(const int* surface, int* type, double point[3], double direction[3], double* radius1,
            double* radius2, int* sense, int* ifail)
{
    Call c("OUTSUR", ifail);
    if (!c.check(surface, type, point, direction, radius1, radius2, sense)) return;
    c.in("surface", *surface);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        // Surface_Data has no sense member; the sense is a constant set below.
        Surface_Data d;
        if (int code = describe_surface(*surface, &d)) return code;
        *type = d.type;
        std::copy(d.point, d.point + 3, point);
        std::copy(d.direction, d.direction + 3, direction);
        *radius1 = d.r1;
        *radius2 = d.r2;
        *sense = 1; // surfaces keep their natural normal; faces carry their own sense
        return 0;
    });
    c.out("type", *type).out("point", point, 3).out("direction", direction, 3);
    c.out("radius1", *radius1).out("radius2", *radius2).out("sense", *sense);
}

void OUTPOI(const int* point, int* kind, double coordinates[3], int* ifail)
{
    Call c("OUTPOI", ifail);
    if (!c.check(point, kind, coordinates)) return;
    c.in("point", *point);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        int code = 0;
        // A tag of another class ends here, with the code need_point set.
        const Geometry* g = need_point(*point, &code);
        if (g == nullptr) return code;
        *kind = 1; // a Cartesian point
        put_xyz(g->point.XYZ(), coordinates);
        return 0;
    });
    c.out("coordinates", coordinates, 3);
}

void OUGEEF(const int* entity, int* curve, int* type, double parameters[2], double ends[6],
            int* sense, int* ifail)
{
    Call c("OUGEEF", ifail);
    if (!c.check(entity, curve, type, parameters, ends, sense)) return;
    c.in("entity", *entity);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        // Starts with sense 1 and curve 0, which describe_edge relies on when it looks for the
        // curve.
        Edge_Geometry g;
        if (int code = describe_edge(*entity, &g)) return code;
        *curve = g.curve;
        *type = g.type;
        *sense = g.sense;
        std::copy(g.parameters, g.parameters + 2, parameters);
        std::copy(g.ends, g.ends + 6, ends);
        return 0;
    });
    c.out("curve", *curve).out("type", *type).out("parameters", parameters, 2);
    c.out("ends", ends, 6).out("sense", *sense);
}

void OUTRCU(const int* curve, int* basis, double ends[6], double parameters[2], int* ifail)
{
    Call c("OUTRCU", ifail);
    if (!c.check(curve, basis, ends, parameters)) return;
    c.in("curve", *curve);
    if (!c.proceed()) return;
    // Written directly to the caller's arguments, without a local in between, so a failure late in
    // describe_trimmed can leave some of them set.
    c.run([&]() -> int { return describe_trimmed(*curve, basis, ends, parameters); });
    c.out("basis", *basis).out("ends", ends, 6).out("parameters", parameters, 2);
}
