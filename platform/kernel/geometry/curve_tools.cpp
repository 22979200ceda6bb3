/*
 * Finds parameters on curves and surfaces and uses them to place edges and create trimmed curves.
 * curve_range supplies finite ends, and curve_parameter builds on it to project a point.
 * surface_parameters, curve_span and bound_curve_between in turn rely on curve_parameter. Entities
 * are looked up by tag in the shared store, and the trimming calls add new entities to it. A
 * trimmed entity records the tag of its basis curve, so trimming it again starts from that basis
 * and not from the shorter piece.
 */
#include "platform/kernel/geometry/curve_tools.h"

#include "platform/kernel/core/access.h"
#include "platform/kernel/kernel_tokens.h"

#include <Adaptor3d_CurveOnSurface.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomLib.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>

#include <algorithm>
#include <cmath>

namespace kernel {
namespace {

// The model space is a cube from -500 to 500 on each axis.
constexpr double model_half_size = 500.0;

// The parameters where a line leaves the model space (slab clipping).
void clip_line(const gp_Lin& line, double* first, double* last)
{
    // Starts wider than the model space and narrows with each axis. A direction has unit length,
    // so at least one axis passes the test below and sets real limits.
    double lo = -1e100, hi = 1e100;
    const double p[3] = {line.Location().X(), line.Location().Y(), line.Location().Z()};
    const double d[3] = {line.Direction().X(), line.Direction().Y(), line.Direction().Z()};
    for (int i = 0; i < 3; ++i) {
        // A line parallel to this pair of planes never crosses them, and the division below would
        // blow up.
        if (std::fabs(d[i]) < 1e-15) continue;
        // Parameters at the two planes: a start at x = 100 with direction +1 gives -600 and 400. A
        // negative direction component gives them in reverse, so they are swapped before they
        // narrow the interval.
        double a = (-model_half_size - p[i]) / d[i], b = (model_half_size - p[i]) / d[i];
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    }
    // The intervals do not overlap when the line passes beside the cube. A short piece around the
    // line's location keeps first below last for the callers.
    if (!(lo < hi)) lo = -1, hi = 1;
    *first = lo;
    *last = hi;
}

} // namespace

// Returns the curve's own ends when both are finite. A line is clipped against the cube; another
// unbounded curve, such as a parabola, is cut at -1000 and 1000, which are parameter values and
// not lengths.
void curve_range(const Handle(Geom_Curve) & curve, double* first, double* last)
{
    *first = curve->FirstParameter();
    *last = curve->LastParameter();
    if (Precision::IsInfinite(*first) || Precision::IsInfinite(*last)) {
        Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(curve);
        if (!line.IsNull())
            clip_line(line->Lin(), first, last);
        else {
            *first = std::max(*first, -1000.0);
            *last = std::min(*last, 1000.0);
        }
    }
}

// Unlike the 3D version this clamps to a fixed interval, since the parameters of a 2D curve say
// nothing by themselves about the model space.
void curve2d_range(const Handle(Geom2d_Curve) & curve, double* first, double* last)
{
    *first = std::max(curve->FirstParameter(), -1e6);
    *last = std::min(curve->LastParameter(), 1e6);
}

bool curve_periodic(const Handle(Geom_Curve) & curve)
{
    return curve->IsPeriodic();
}

// Projects p perpendicularly onto the curve and compares the result with the ends. The distance
// may be large: a caller that needs p to lie on the curve must test it, as bound_curve_between
// does.
bool curve_parameter(const Handle(Geom_Curve) & curve, const gp_Pnt& p, double* t, double* distance)
{
    double first = 0, last = 0;
    curve_range(curve, &first, &last);
    // An unbounded curve is projected whole: its clipped range would cut edges short.
    const bool unbounded = Precision::IsInfinite(curve->FirstParameter()) ||
                           Precision::IsInfinite(curve->LastParameter());
    GeomAPI_ProjectPointOnCurve projection;
    if (unbounded)
        projection.Init(p, curve);
    else
        projection.Init(p, curve, first, last);
    // No perpendicular exists, for instance, when p lies beyond the end of a straight segment. The
    // nearer end is then the answer.
    if (projection.NbPoints() == 0) {
        // The ends are candidates too: the nearest point may be an end.
        const double d0 = curve->Value(first).Distance(p), d1 = curve->Value(last).Distance(p);
        *t = d0 <= d1 ? first : last;
        *distance = std::min(d0, d1);
        return true;
    }
    *t = projection.LowerDistanceParameter();
    *distance = projection.LowerDistance();
    const double d0 = curve->Value(first).Distance(p), d1 = curve->Value(last).Distance(p);
    // The ends of a periodic curve are only its seam, and those of an unbounded curve are an
    // artificial cut, so neither competes with a projection that was found.
    const bool ends = !curve->IsPeriodic() && !unbounded;
    if (ends && d0 < *distance) *t = first, *distance = d0;
    if (ends && d1 < *distance) *t = last, *distance = d1;
    return true;
}

// Takes the best of the perpendicular projections and the nearest points on the finite sides. u
// and v are written only when a candidate is found, so read them only on a true result.
bool surface_parameters(const Handle(Geom_Surface) & surface, const gp_Pnt& p, double* u, double* v,
                        double* distance)
{
    bool found = false;
    *distance = 1e100;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    surface->Bounds(u0, u1, v0, v1);
    // Within the surface's own bounds when it has them: the unbounded search can settle on
    // the far side of a trimmed surface of revolution and miss a point that lies on it.
    const bool bounded = !Precision::IsInfinite(u0) && !Precision::IsInfinite(u1) &&
                         !Precision::IsInfinite(v0) && !Precision::IsInfinite(v1);
    GeomAPI_ProjectPointOnSurf projection;
    if (bounded)
        projection.Init(p, surface, u0, u1, v0, v1);
    else
        projection.Init(p, surface);
    if (projection.NbPoints() > 0) {
        projection.LowerDistanceParameters(*u, *v);
        *distance = projection.LowerDistance();
        found = true;
    }
    // Each bounded side: the iso curve at a u bound runs in v, the one at a v bound in u.
    const struct {
        bool at_u;
        double value;
    } sides[] = {{true, u0}, {true, u1}, {false, v0}, {false, v1}};
    for (const auto& side : sides) {
        // A half-open surface, such as one bounded in v alone, still gets its finite sides tested.
        if (Precision::IsInfinite(side.value)) continue;
        const Handle(Geom_Curve) iso =
            side.at_u ? surface->UIso(side.value) : surface->VIso(side.value);
        double t = 0, d = 0;
        // The distance is compared last because d is set by the call before it. On a tie the
        // earlier candidate stays, so an interior projection wins over a side.
        if (iso.IsNull() || !curve_parameter(iso, p, &t, &d) || d >= *distance) continue;
        *distance = d;
        *u = side.at_u ? side.value : t;
        *v = side.at_u ? t : side.value;
        found = true;
    }
    return found;
}

// Returns a null handle when the entity has neither a curve nor a usable surface with a 2D curve.
// A stored 3D curve is returned as the shared object itself, so changing it in place would change
// the entity.
Handle(Geom_Curve) curve_3d(const Geometry& geometry)
{
    if (!geometry.curve.IsNull()) return geometry.curve;
    const Entity* surface = find_entity(geometry.surface_tag);
    if (surface == nullptr || !surface->is_geometry() || geometry.curve2d.IsNull()) return {};
    const Handle(Geom_Surface)& s = surface->geom().surface;
    if (s.IsNull()) return {};
    Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(s);
    // On a plane the conversion is exact, so no approximation is needed.
    if (!plane.IsNull()) return GeomAPI::To3d(geometry.curve2d, plane->Pln());
    double first = 0, last = 0;
    curve2d_range(geometry.curve2d, &first, &last);
    Adaptor3d_CurveOnSurface on_surface(new Geom2dAdaptor_Curve(geometry.curve2d),
                                        new GeomAdaptor_Surface(s));
    Handle(Geom_Curve) result;
    double max_deviation = 0, average_deviation = 0;
    // On other surfaces the curve is approximated with tolerance 1e-7 over the clamped 2D range.
    // The reported deviations are not passed on.
    GeomLib::BuildCurve3d(1e-7, on_surface, first, last, result, max_deviation, average_deviation);
    return result;
}

// Places start first and then puts end after it. With period 6.28, a start at 5 and an end at 1
// give the span 5 to 7.28, so t1 may lie beyond the curve's nominal range.
bool curve_span(const Handle(Geom_Curve) & curve, const gp_Pnt& start, const gp_Pnt& end,
                bool closed, double* t0, double* t1)
{
    double d = 0;
    if (!curve_parameter(curve, start, t0, &d)) return false;
    // For a closed span the end point is ignored. A periodic curve runs one period from the start
    // point; another one uses its full range, which replaces the projected t0.
    if (closed) {
        if (curve->IsPeriodic())
            *t1 = *t0 + curve->Period();
        else
            *t0 = curve->FirstParameter(), *t1 = curve->LastParameter();
        return true;
    }
    if (!curve_parameter(curve, end, t1, &d)) return false;
    if (curve->IsPeriodic()) {
        while (*t1 <= *t0 + 1e-12) *t1 += curve->Period();
        while (*t1 - *t0 > curve->Period()) *t1 -= curve->Period();
    }
    // A non-periodic curve cannot wrap, so an end that lies before the start is reported as
    // failure.
    return *t1 > *t0;
}

bool edge_parameters(int edge, Handle(Geom_Curve) * curve, double* t0, double* t1)
{
    const Entity* e = find_entity(edge);
    // The children must not be empty, as the first and last are read below.
    if (e == nullptr || !e->is_topology() || e->topo().children.empty()) return false;
    const Entity* g = find_entity(e->topo().geometry);
    if (g == nullptr || !g->is_geometry()) return false;
    *curve = curve_3d(g->geom());
    if (curve->IsNull()) return false;
    // Reversing changes the parameters, so it must happen before the range and the vertex
    // parameters are computed. Reversed returns a new curve and leaves the stored one alone.
    if (e->topo().geom_sense == 0) *curve = (*curve)->Reversed();
    // An edge with a single vertex has the same front and back, which makes it closed in the
    // curve_span call.
    const int v0 = e->topo().children.front().tag, v1 = e->topo().children.back().tag;
    double first = 0, last = 0;
    curve_range(*curve, &first, &last);
    auto point = [&](int v, double t) {
        const Entity* ve = find_entity(v);
        const Entity* p = ve == nullptr ? nullptr : find_entity(ve->topo().geometry);
        return p != nullptr && p->cls == KI_class_point ? p->geom().point : (*curve)->Value(t);
    };
    return curve_span(*curve, point(v0, first), point(v1, last), v0 == v1, t0, t1);
}

namespace {

// Bounds for a trim: inside the range, or anywhere within one period.
int check_trim(bool periodic, double period, double first, double last, double start, double end)
{
    if (!std::isfinite(start) || !std::isfinite(end)) return KI_bad_argument;
    // Refuses reversed and zero-length trims alike.
    if (!(end - start > precision)) return KI_bad_parameter;
    // On a periodic curve only the length counts, not the position: with period 6.28, a trim from
    // 5 to 7 is accepted although it crosses the seam.
    if (periodic) return end - start <= period + 1e-9 ? 0 : KI_bad_parameter;
    // The slack grows with the range to absorb rounding: a range of 1000 allows 1e-6, and ranges
    // up to 1 allow 1e-9.
    const double slack = 1e-9 * std::max(1.0, last - first);
    return start >= first - slack && end <= last + slack ? 0 : KI_bad_parameter;
}

int trim_3d(const Entity& e, double start, double end, int* trimmed)
{
    const Geometry& g = e.geom();
    Handle(Geom_Curve) basis = g.curve;
    int basis_tag = e.tag;
    Handle(Geom_TrimmedCurve) old = Handle(Geom_TrimmedCurve)::DownCast(basis);
    // A trimmed curve is replaced by its basis, so the new limits may reach outside the old ones.
    // A piece 2 to 4 of a curve running 0 to 10 can be trimmed to 1 to 6.
    if (!old.IsNull()) {
        basis = old->BasisCurve();
        basis_tag = g.basis != 0 ? g.basis : e.tag;
    }
    double first = 0, last = 0;
    curve_range(basis, &first, &last);
    const bool periodic = basis->IsPeriodic();
    if (int code = check_trim(periodic, periodic ? basis->Period() : 0, first, last, start, end))
        return code;
    *trimmed = add_curve(new Geom_TrimmedCurve(basis, start, end));
    // Keeps the link to the basis entity, which the next trim of this result reads.
    edit_entity(*trimmed)->geom().basis = basis_tag;
    return 0;
}

// The counterpart of trim_3d for curves in a surface's parameter plane. The new entity lies on the
// same surface as the old one.
int trim_2d(const Entity& e, double start, double end, int* trimmed)
{
    const Geometry& g = e.geom();
    Handle(Geom2d_Curve) basis = g.curve2d;
    int basis_tag = e.tag;
    Handle(Geom2d_TrimmedCurve) old = Handle(Geom2d_TrimmedCurve)::DownCast(basis);
    if (!old.IsNull()) {
        basis = old->BasisCurve();
        basis_tag = g.basis != 0 ? g.basis : e.tag;
    }
    double first = 0, last = 0;
    curve2d_range(basis, &first, &last);
    const bool periodic = basis->IsPeriodic();
    if (int code = check_trim(periodic, periodic ? basis->Period() : 0, first, last, start, end))
        return code;
    *trimmed = add_spcurve(g.surface_tag, new Geom2d_TrimmedCurve(basis, start, end));
    Geometry& out = edit_entity(*trimmed)->geom();
    // The entity is added as an sp-curve and then marked as trimmed, with its basis recorded.
    out.type = KI_curve_trimmed;
    out.basis = basis_tag;
    return 0;
}

} // namespace

// An entity without a 3D curve is treated as an sp-curve. Both paths share check_trim and write
// the new tag only on success.
int trim_curve_entity(int curve, double start, double end, int* trimmed)
{
    int code = 0;
    const Entity* e = need(curve, KI_class_curve, &code);
    if (e == nullptr) return code;
    return e->geom().curve.IsNull() ? trim_2d(*e, start, end, trimmed)
                                    : trim_3d(*e, start, end, trimmed);
}

int bound_curve_between(int curve, const gp_Pnt& from, const gp_Pnt& to, int* bounded)
{
    int code = 0;
    const Geometry* g = need_curve(curve, &code);
    if (g == nullptr) return code;
    if (g->curve.IsNull()) return KI_not_supported;
    double t0 = 0, t1 = 0, d0 = 0, d1 = 0;
    if (!curve_parameter(g->curve, from, &t0, &d0) || !curve_parameter(g->curve, to, &t1, &d1))
        return KI_bad_end_points;
    // The projection also succeeds for points far away, so the distances decide whether both
    // points lie on the curve.
    if (d0 > 1e-6 || d1 > 1e-6) return KI_bad_end_points;
    // Moves t1 into the turn after t0. Equal points give t1 = t0 + period, a full turn, and the
    // margin of precision keeps the span above the minimum length that check_trim demands.
    if (g->curve->IsPeriodic()) {
        const double period = g->curve->Period();
        while (t1 <= t0 + precision) t1 += period;
        while (t1 - t0 > period + precision) t1 -= period;
    } else if (t1 <= t0) {
        return KI_bad_end_points;
    }
    return trim_curve_entity(curve, t0, t1, bounded);
}

} // namespace kernel
