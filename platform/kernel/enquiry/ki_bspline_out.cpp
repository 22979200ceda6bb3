// B-spline data out: OUBSCU OUBSED OUBSPC OUBSFA OUBSSU OUBSPS OUSPCU, and points
// along a curve: OUCOCU.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/bspline_data.h"
#include "platform/kernel/geometry/curve_tools.h"
#include "platform/kernel/geometry/vectors.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepTools.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

using namespace kernel;

namespace {

// The B-spline form of a curve on [t0, t1]: exact where the engine can, else
// approximated within tol.
int curve_bspline(const Handle(Geom_Curve) & c, double t0, double t1, double tol,
                  Handle(Geom_BSplineCurve) * out)
{
    // Written as a negated comparison so that a NaN tolerance is refused along with zero and
    // negative ones.
    if (!(tol > 0) || !std::isfinite(tol)) return KI_bad_tolerance;
    Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(c);
    // A curve that is already a B-spline over its whole range is handed on as it stands. The
    // handle is the one passed in, not a copy, so nothing downstream may change it. With any other
    // range the curve goes through the trim below.
    if (!b.IsNull() && std::fabs(t0 - b->FirstParameter()) < 1e-12 &&
        std::fabs(t1 - b->LastParameter()) < 1e-12) {
        *out = b;
        return 0;
    }
    const Handle(Geom_Curve) part = new Geom_TrimmedCurve(c, t0, t1);
    try {
        *out = GeomConvert::CurveToBSplineCurve(part);
        // A null result and an exception both fall through to the approximation; neither ends the
        // call.
        if (!out->IsNull()) return 0;
    } catch (...) {}
    // The limits are C2 continuity, at most 200 segments and at most degree 8.
    GeomConvert_ApproxCurve approx(part, tol, GeomAbs_C2, 200, 8);
    if (!approx.HasResult()) return KI_cant_make_bspline;
    *out = approx.Curve();
    return 0;
}

// The box [lo, hi] kept within a bounded, non-periodic side's range [first, last]: a face's (u,v)
// box may run a little past its surface (its pcurves are the engine's approximations), and the
// trim cannot reach past the surface's own end.
void clamp_to_range(bool periodic, double first, double last, double box[2])
{
    // A periodic side may run past its nominal range, since the surface repeats there. A bounded
    // one is cut: with the range [0, 10] a box of [-0.001, 9] becomes [0, 9].
    if (periodic) return;
    if (!Precision::IsInfinite(first)) box[0] = std::max(box[0], first);
    if (!Precision::IsInfinite(last)) box[1] = std::min(box[1], last);
}

// Takes the same road as curve_bspline, but over a box: clamp it to the surface, trim the surface
// to it, convert exactly, and approximate only when the exact conversion gives nothing. The
// caller's box is left alone, as the clamping works on the copies u and v.
int surface_bspline(const Handle(Geom_Surface) & s, const double u_box[2], const double v_box[2],
                    double tol, Handle(Geom_BSplineSurface) * out)
{
    if (!(tol > 0) || !std::isfinite(tol)) return KI_bad_tolerance;
    if (!all_finite(u_box, 2) || !all_finite(v_box, 2)) return KI_bad_parameter;
    double u[2] = {u_box[0], u_box[1]}, v[2] = {v_box[0], v_box[1]};
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    clamp_to_range(s->IsUPeriodic(), u0, u1, u);
    clamp_to_range(s->IsVPeriodic(), v0, v1, v);
    // Tested after the clamping, so this also catches a box wholly outside the surface: with the
    // range [0, 1] a box of [2, 3] has become [2, 1]. A box of no width is refused as well.
    if (!(u[1] > u[0]) || !(v[1] > v[0])) return KI_bad_parameter;
    // Declared outside the try block so that the code after it can tell the two failures apart:
    // still null means the trim itself failed (a bad box), set means only the conversion did and
    // the approximation can use it.
    Handle(Geom_Surface) part;
    try {
        part = new Geom_RectangularTrimmedSurface(s, u[0], u[1], v[0], v[1]);
        *out = GeomConvert::SurfaceToBSplineSurface(part);
        if (!out->IsNull()) return 0;
    } catch (...) {}
    if (part.IsNull()) return KI_bad_parameter;
    // The limits are C1 in both directions, degree 14 in u and in v, and 64 patches.
    GeomConvert_ApproxSurface approx(part, tol, GeomAbs_C1, GeomAbs_C1, 14, 14, 64, 0);
    if (!approx.HasResult()) return KI_cant_make_bspline;
    *out = approx.Surface();
    return 0;
}

// The lists and counts every B-spline output gives.
struct Out_Lists {
    // The vertices and knots slots receive the tags of new real lists, not the numbers themselves.
    // The struct is filled by position, so the order of its members must match every initialiser
    // below.
    int* vertices;
    int* dimension;
    int* order_u;
    int* order_v;
    int* count_u;
    int* count_v;
    int* knots_u;
    int* knots_v;
    // give_lists accepts null for props and for nprops, each on its own, and then leaves that
    // output out.
    int* props;
    int* nprops;
};

// Turns the flat form into list entities and counts. The three v slots are written only for a
// surface, which lets the curve functions point all of them at one dummy variable.
void give_lists(const Bspline_Out& b, bool surface, const Out_Lists& o)
{
    *o.vertices = make_real_list(b.vertices);
    *o.dimension = b.dimension;
    *o.order_u = b.order_u;
    *o.count_u = b.count_u;
    *o.knots_u = make_real_list(b.knots_u);
    // A curve has one property code for being periodic, a surface one for each direction. A
    // surface closed in both gives two entries, u before v, and nprops = 2; a curve gives at most
    // one.
    std::vector<int> props;
    if (!surface && b.periodic_u) props.push_back(KI_prop_periodic);
    if (surface) {
        *o.order_v = b.order_v;
        *o.count_v = b.count_v;
        *o.knots_v = make_real_list(b.knots_v);
        if (b.periodic_u) props.push_back(KI_prop_periodic_u);
        if (b.periodic_v) props.push_back(KI_prop_periodic_v);
    }
    if (o.props != nullptr) *o.props = make_int_list(props);
    if (o.nprops != nullptr) *o.nprops = static_cast<int>(props.size());
}

// Returns 0 so that the callers can end with it directly; the same holds for give_surface.
int give_curve(const Handle(Geom_BSplineCurve) & c, const Out_Lists& o)
{
    Bspline_Out b;
    curve_to_flat(c, &b);
    give_lists(b, false, o);
    return 0;
}

// The record's curve goes through curve_3d, is taken over its whole range and converted. Each step
// that fails returns its own code before any output is written, because give_curve comes last.
int curve_out(int tag, double tol, const Out_Lists& o)
{
    int code = 0;
    const Geometry* g = need_curve(tag, &code);
    if (g == nullptr) return code;
    // Refused by type before any conversion is tried, so an intersection curve is not approximated
    // here; edge_out does the same.
    if (g->type == KI_curve_intersection) return KI_cant_make_bspline;
    const Handle(Geom_Curve) c = curve_3d(*g);
    if (c.IsNull()) return KI_missing_geom;
    double t0 = 0, t1 = 0;
    curve_range(c, &t0, &t1);
    Handle(Geom_BSplineCurve) b;
    // The assignment inside the condition is meant: a code other than 0 is kept and returned.
    if ((code = curve_bspline(c, t0, t1, tol, &b))) return code;
    return give_curve(b, o);
}

// An edge without a curve of its own has no B-spline form: its fins' curves
// are the caller's next road.
int edge_out(int edge, double tol, const Out_Lists& o)
{
    int code = 0;
    if (need(edge, KI_class_edge, &code) == nullptr) return code;
    if (geometry_of(edge) == 0) return KI_not_approximated;
    // The record is fetched only for its type. The curve to convert comes from edge_parameters,
    // together with the edge's own range on it, so the result covers the edge and not the whole
    // attached curve.
    const Geometry* g = need_curve(geometry_of(edge), &code);
    if (g == nullptr) return code;
    if (g->type == KI_curve_intersection) return KI_cant_make_bspline;
    Handle(Geom_Curve) c;
    double t0 = 0, t1 = 0;
    if (!edge_parameters(edge, &c, &t0, &t1)) return KI_missing_geom;
    Handle(Geom_BSplineCurve) b;
    if ((code = curve_bspline(c, t0, t1, tol, &b))) return code;
    return give_curve(b, o);
}

int give_surface(const Handle(Geom_BSplineSurface) & s, const Out_Lists& o)
{
    Bspline_Out b;
    surface_to_flat(s, &b);
    give_lists(b, true, o);
    return 0;
}

// The B-surface of the surface (over the box u x v, or whole when u is null); turned in u
// when `against` (a face's surface seen from the face that runs against it).
int surface_out(int tag, const double* u, const double* v, double tol, const Out_Lists& o,
                bool against = false)
{
    int code = 0;
    const Geometry* g = need_surface(tag, &code);
    if (g == nullptr) return code;
    double box_u[2], box_v[2];
    // These bounds matter only when no box is given. Only u is tested for null, so a caller must
    // pass both ranges or neither.
    g->surface->Bounds(box_u[0], box_u[1], box_v[0], box_v[1]);
    if (u == nullptr) {
        Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(g->surface);
        // The whole B-surface goes out with its own poles and knots, whatever the tolerance. The
        // flag `against` is not looked at on this way out; face_out, the one caller that sets it,
        // always gives a box and so never comes here.
        if (!b.IsNull()) return give_surface(b, o);
        // A plane comes out as the square from -1000 to 1000 in u and v. A cylinder keeps its u
        // range of 0 to 2 pi and is cut in v only.
        box_u[0] = std::max(box_u[0], -1000.0), box_u[1] = std::min(box_u[1], 1000.0);
        box_v[0] = std::max(box_v[0], -1000.0), box_v[1] = std::min(box_v[1], 1000.0);
        u = box_u, v = box_v;
    }
    Handle(Geom_BSplineSurface) b;
    if ((code = surface_bspline(g->surface, u, v, tol, &b))) return code;
    // Turned on a copy of its own (the conversion may hand back the surface itself); the turn
    // keeps the box: u runs from the same first to the same last knot.
    if (against) {
        // Without the copy, UReverse could turn the surface held by the record, and with it every
        // other user of that handle.
        b = Handle(Geom_BSplineSurface)::DownCast(b->Copy());
        b->UReverse();
    }
    return give_surface(b, o);
}

// The box is not stored with the face: it is measured on the face's shape in the body's built
// form, and the face's surface is then converted over that box. The result is therefore a
// rectangular patch around the face's loops, not cut along them.
int face_out(int face, double tol, const Out_Lists& o)
{
    int code = 0;
    if (need(face, KI_class_face, &code) == nullptr) return code;
    const int surface = geometry_of(face);
    if (surface == 0) return KI_missing_geom;
    // Holds a share of the built shape for as long as f is in use.
    std::shared_ptr<const Shape_Cache> cache;
    if ((code = body_shape(body_of(face), &cache))) return code;
    const TopoDS_Shape f = part_shape(*cache, face);
    // A face without a sub-shape in the built body ends here, before TopoDS::Face is applied to
    // it.
    if (f.IsNull()) return KI_missing_geom;
    double u[2], v[2];
    BRepTools::UVBounds(TopoDS::Face(f), u[0], u[1], v[0], v[1]);
    // The B-surface of a face has the face's normal: a face against its surface has it turned,
    // as the surface's own B-surface (OUBSSU) is turned by its reader.
    return surface_out(surface, u, v, tol, o, find_entity(face)->topo().geom_sense != 1);
}

int spcurve_out(int tag, int* surface, const Out_Lists& o)
{
    int code = 0;
    const Geometry* g = need_curve(tag, &code);
    if (g == nullptr) return code;
    // Only a curve in a surface's parameters can be given here; a record with nothing but a 3D
    // curve is of the wrong kind.
    if (g->curve2d.IsNull()) return KI_wrong_class;
    // The basis curve where it has a B-spline form of its own; an unbounded one (a line) as
    // far as it is trimmed.
    Handle(Geom2d_BSplineCurve) b;
    Handle(Geom2d_Curve) c = g->curve2d;
    if (auto t = Handle(Geom2d_TrimmedCurve)::DownCast(c)) {
        const Handle(Geom2d_Curve) basis = t->BasisCurve();
        // For a circle trimmed to a quarter the basis has the finite range 0 to 2 pi, so the whole
        // circle is given. For a line trimmed to [0, 5] the basis has no ends, so the piece from 0
        // to 5 is given.
        if (Precision::IsInfinite(basis->FirstParameter()) ||
            Precision::IsInfinite(basis->LastParameter()))
            c = t;
        else
            c = basis;
    }
    try {
        b = Geom2dConvert::CurveToBSplineCurve(c);
    } catch (const Standard_Failure&) {
        // Leaves b null whichever way the conversion fails, so that the one test below covers an
        // exception and an empty result.
        b.Nullify();
    }
    if (b.IsNull()) return KI_cant_make_bspline;
    Bspline_Out flat;
    curve2d_to_flat(b, &flat);
    // Given as a curve, not as a surface: the vertices lie in (u, v), but there is a single
    // parameter and so a single knot list.
    give_lists(flat, false, o);
    *surface = g->surface_tag;
    return 0;
}

// Points from start to end along the curve: within tol of it (chord), turning
// at most `angle` between points, at most `length` apart.
int points_along(int tag, const double start[3], const double end[3], double tol, double angle,
                 double length, int* list, int* count)
{
    // Both ends are turned into parameters on the curve, the sampler places points between them by
    // turn and chord, and the loop then divides the steps that are too long.
    int code = 0;
    const Geometry* g = need_curve(tag, &code);
    if (g == nullptr) return code;
    const Handle(Geom_Curve) c = curve_3d(*g);
    if (c.IsNull()) return KI_missing_geom;
    if (!all_finite(start, 3) || !all_finite(end, 3)) return KI_bad_argument;
    // The negated tests refuse NaN as well. An infinite length passes and simply means no limit on
    // the spacing, as every step then needs 0 parts.
    if (!(tol > 0) || !(angle > 0) || !(length > 0)) return KI_bad_tolerance;
    double t0 = 0, t1 = 0, d0 = 0, d1 = 0;
    if (!curve_parameter(c, to_pnt(start), &t0, &d0) || !curve_parameter(c, to_pnt(end), &t1, &d1))
        return KI_not_on_edge;
    // On a closed curve the end is moved on by whole periods until it lies after the start. On a
    // circle with the start at 1.5 pi and the end at 0.5 pi, the end becomes 2.5 pi. Equal ends
    // give one full turn, because the test is <= and not <.
    if (c->IsPeriodic()) {
        while (t1 <= t0) t1 += c->Period();
    } else if (t1 < t0) {
        // An open curve cannot be run backwards, so an end before the start is an error of its
        // own.
        return KI_ends_reversed;
    }
    GeomAdaptor_Curve adaptor(c);
    // The sampler takes the angle before the chord tolerance; both are plain doubles, so swapping
    // them would still compile. Its points are numbered from 1.
    GCPnts_TangentialDeflection sampler(adaptor, t0, t1, angle, tol);
    // More points than the caller can want: the tolerances were too tight.
    if (sampler.NbPoints() > 20000) return KI_tolerances_too_tight;
    // Holds x, y, z in a row for each point, so the count given out is the number of reals: 4
    // points give 12.
    std::vector<double> values;
    for (int i = 1; i <= sampler.NbPoints(); ++i) {
        if (i > 1) { // no two points farther apart than length
            // A step 2.5 long with length 1 needs parts = 3, so k = 1 and k = 2 add points at one
            // third and two thirds of the way from a to b in parameter. Points that coincide give
            // parts = 0 and add nothing.
            const double a = sampler.Parameter(i - 1), b = sampler.Parameter(i);
            const int parts = static_cast<int>(
                std::ceil(sampler.Value(i - 1).Distance(sampler.Value(i)) / length));
            // Tested before the points are added, against the total so far, so that a tiny length
            // ends the call instead of filling memory. The division by 3 turns reals back into
            // points.
            if (parts > 20000 || values.size() / 3 + static_cast<size_t>(parts) > 20000)
                return KI_tolerances_too_tight;
            for (int k = 1; k < parts; ++k) {
                // Evaluated on the curve rather than on the chord, so the added points lie on the
                // curve as the sampler's own do.
                const gp_Pnt p = c->Value(a + (b - a) * k / parts);
                values.insert(values.end(), {p.X(), p.Y(), p.Z()});
            }
        }
        const gp_Pnt p = sampler.Value(i);
        values.insert(values.end(), {p.X(), p.Y(), p.Z()});
    }
    *list = make_real_list(values);
    *count = static_cast<int>(values.size());
    return 0;
}

// Reads the results back through the same slots the call filled. The v entries are written for
// surfaces only, since for curves those slots are one shared dummy. The property list is
// represented by its count alone.
void journal_bspline(Call& c, const Out_Lists& o, bool surface)
{
    c.out("vertices", *o.vertices).out("dimension", *o.dimension).out("order_u", *o.order_u);
    c.out("count_u", *o.count_u).out("knots_u", *o.knots_u);
    if (surface) c.out("order_v", *o.order_v).out("count_v", *o.count_v).out("knots_v", *o.knots_v);
    if (o.nprops != nullptr) c.out("nprops", *o.nprops);
}

} // namespace

// The order of steps is the same in all the entry points here: check the pointers, note the
// inputs, ask to proceed, run the body, journal the outputs. The inputs are dereferenced only once
// check has passed.
void OUBSCU(const int* curve, const double* tolerance, const int* noptions, const int* options,
            int* vertices, int* dimension, int* order, int* count, int* knots, int* props,
            int* nprops, int* ifail)
{
    Call c("OUBSCU", ifail);
    if (!c.check(curve, tolerance, noptions, vertices, dimension, order, count, knots, props,
                 nprops))
        return;
    c.in("curve", *curve).in("tolerance", *tolerance).in("noptions", *noptions);
    if (!c.proceed()) return;
    int unused = 0;
    // The dummy stands in for order_v, count_v and knots_v, which give_lists leaves alone for a
    // curve.
    const Out_Lists o{vertices, dimension, order,   &unused, count,
                      &unused,  knots,     &unused, props,   nprops};
    c.run([&]() -> int { return curve_out(*curve, *tolerance, o); }, KI_cant_make_bspline);
    journal_bspline(c, o, false);
}

void OUBSED(const int* edge, const double* tolerance, const int* noptions, const int* options,
            int* vertices, int* dimension, int* order, int* count, int* knots, int* props,
            int* nprops, int* ifail)
{
    Call c("OUBSED", ifail);
    if (!c.check(edge, tolerance, noptions, vertices, dimension, order, count, knots, props,
                 nprops))
        return;
    c.in("edge", *edge).in("tolerance", *tolerance).in("noptions", *noptions);
    if (!c.proceed()) return;
    int unused = 0;
    const Out_Lists o{vertices, dimension, order,   &unused, count,
                      &unused,  knots,     &unused, props,   nprops};
    // An edge with no curve attached gives KI_not_approximated, so the caller can tell it from a
    // conversion that failed.
    c.run([&]() -> int { return edge_out(*edge, *tolerance, o); }, KI_cant_make_bspline);
    journal_bspline(c, o, false);
}

void OUBSPC(const int* curve, int* vertices, int* dimension, int* order, int* count, int* knots,
            int* props, int* nprops, int* ifail)
{
    Call c("OUBSPC", ifail);
    if (!c.check(curve, vertices, dimension, order, count, knots, props, nprops)) return;
    c.in("curve", *curve);
    if (!c.proceed()) return;
    int unused = 0;
    const Out_Lists o{vertices, dimension, order,   &unused, count,
                      &unused,  knots,     &unused, props,   nprops};
    // The caller gives no tolerance here. The fixed 1e-7 matters only when the curve has no exact
    // B-spline form and must be approximated.
    c.run([&]() -> int { return curve_out(*curve, 1e-7, o); }, KI_cant_make_bspline);
    journal_bspline(c, o, false);
}

void OUBSFA(const int* face, const double* tolerance, const int* noptions, const int* options,
            int* vertices, int* dimension, int* order_u, int* order_v, int* count_u, int* count_v,
            int* knots_u, int* knots_v, int* props, int* nprops, int* ifail)
{
    Call c("OUBSFA", ifail);
    if (!c.check(face, tolerance, noptions, vertices, dimension, order_u, order_v, count_u, count_v,
                 knots_u, knots_v, props, nprops))
        return;
    c.in("face", *face).in("tolerance", *tolerance).in("noptions", *noptions);
    if (!c.proceed()) return;
    const Out_Lists o{vertices, dimension, order_u, order_v, count_u,
                      count_v,  knots_u,   knots_v, props,   nprops};
    // The orientation is settled inside face_out: for a face against its surface, u runs the other
    // way in the vertices given.
    c.run([&]() -> int { return face_out(*face, *tolerance, o); }, KI_cant_make_bspline);
    journal_bspline(c, o, true);
}

void OUBSSU(const int* surface, const double urange[2], const double vrange[2],
            const double* tolerance, const int* noptions, const int* options, int* vertices,
            int* dimension, int* order_u, int* order_v, int* count_u, int* count_v, int* knots_u,
            int* knots_v, int* props, int* nprops, int* ifail)
{
    Call c("OUBSSU", ifail);
    if (!c.check(surface, urange, vrange, tolerance, noptions, vertices, dimension, order_u,
                 order_v, count_u, count_v, knots_u, knots_v, props, nprops))
        return;
    c.in("surface", *surface).in("urange", urange, 2).in("vrange", vrange, 2);
    c.in("tolerance", *tolerance).in("noptions", *noptions);
    if (!c.proceed()) return;
    const Out_Lists o{vertices, dimension, order_u, order_v, count_u,
                      count_v,  knots_u,   knots_v, props,   nprops};
    // The caller's ranges go in as a box, so even a surface that is already a B-surface passes
    // through the trim, and ranges reaching past a bounded surface are cut to it.
    c.run([&]() -> int { return surface_out(*surface, urange, vrange, *tolerance, o); },
          KI_cant_make_bspline);
    journal_bspline(c, o, true);
}

void OUBSPS(const int* surface, int* vertices, int* dimension, int* order_u, int* order_v,
            int* count_u, int* count_v, int* knots_u, int* knots_v, int* props, int* nprops,
            int* rational, int* ifail)
{
    Call c("OUBSPS", ifail);
    if (!c.check(surface, vertices, dimension, order_u, order_v, count_u, count_v, knots_u, knots_v,
                 props, nprops, rational))
        return;
    c.in("surface", *surface);
    if (!c.proceed()) return;
    const Out_Lists o{vertices, dimension, order_u, order_v, count_u,
                      count_v,  knots_u,   knots_v, props,   nprops};
    c.run(
        [&]() -> int {
            // Null ranges ask for the whole surface. The dimension must be read after this call,
            // which sets it: 4 gives rational = 1, and 3 gives 0.
            if (int code = surface_out(*surface, nullptr, nullptr, 1e-7, o)) return code;
            *rational = *dimension == 4 ? 1 : 0;
            return 0;
        },
        KI_cant_make_bspline);
    journal_bspline(c, o, true);
}

void OUSPCU(const int* curve, int* surface, int* vertices, int* dimension, int* order, int* count,
            int* knots, int* periodic, int* ifail)
{
    Call c("OUSPCU", ifail);
    if (!c.check(curve, surface, vertices, dimension, order, count, knots, periodic)) return;
    c.in("curve", *curve);
    if (!c.proceed()) return;
    // The property list and its count go into locals because the caller of this function gets a
    // periodic flag in their place.
    int unused = 0, props = 0, nprops = 0;
    const Out_Lists o{vertices, dimension, order,   &unused, count,
                      &unused,  knots,     &unused, &props,  &nprops};
    c.run([&]() -> int {
        // The only property give_lists can add for a curve is the periodic one, so a count above 0
        // is enough to set the flag.
        if (int code = spcurve_out(*curve, surface, o)) return code;
        *periodic = nprops > 0 ? 1 : 0;
        if (props != 0) erase_entity(props); // the property list is not given out here
        return 0;
    });
    c.out("surface", *surface);
    journal_bspline(c, o, false);
}

void OUCOCU(const int* curve, const double start[3], const double end[3], const double* tolerance,
            const double* chord, const double* length, int* points, int* count, int* ifail)
{
    Call c("OUCOCU", ifail);
    if (!c.check(curve, start, end, tolerance, chord, length, points, count)) return;
    c.in("curve", *curve).in("start", start, 3).in("end", end, 3).in("tolerance", *tolerance);
    c.in("chord", *chord).in("length", *length);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        // The argument called chord arrives as the angle, the largest turn between neighbouring
        // points; the chord distance from the curve is governed by tolerance.
        return points_along(*curve, start, end, *tolerance, *chord, *length, points, count);
    });
    c.out("points", *points).out("count", *count);
}
