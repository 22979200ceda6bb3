/*
 * Turns the words of one G line into an Open CASCADE point, curve or surface, checking values
 * before an engine constructor sees them. Small readers for points, directions, frames and lengths
 * take words off the shared Scanner, and the readers of whole kinds are built from them;
 * read_geometry_record picks one by the kind word. Trims, bounds, offsets, sweeps and sp-curves
 * look up their basis in the vector of earlier records, so the caller must append records in file
 * order. A false result passes straight up, and the words read so far stay consumed.
 */
#include "platform/kernel/transmit/transmit_geometry.h"

#include "platform/kernel/geometry/bspline_data.h"
#include "platform/kernel/transmit/transmit_format.h"

#include <Geom2d_TrimmedCurve.hxx>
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
namespace {

// Coordinates beyond this are no model's (and would strain the engine).
constexpr double far_away = 1e6;

// The limit is inclusive: 1000000 passes and 1000000.5 fails. A NaN fails too, because its
// comparison is false.
bool coordinate(Scanner& s, double* v)
{
    return s.real(v) && (std::fabs(*v) <= far_away || s.fail("a coordinate is too far away"));
}

// Leaves *p alone unless all three coordinates were read and in range.
bool point(Scanner& s, gp_Pnt* p)
{
    double x, y, z;
    if (!coordinate(s, &x) || !coordinate(s, &y) || !coordinate(s, &z)) return false;
    *p = gp_Pnt(x, y, z);
    return true;
}

// The file's vector need not have unit length, since gp_Dir normalises it: 0 0 5 becomes 0 0 1.
// Its components go through point(), so the coordinate limit holds for them as well.
bool direction(Scanner& s, gp_Dir* d)
{
    gp_Pnt v;
    if (!point(s, &v)) return false;
    // gp_Dir throws on a vector without length, so this has to come before it is built.
    if (v.XYZ().Modulus() < 1e-12) return s.fail("a direction has no length");
    *d = gp_Dir(v.XYZ());
    return true;
}

// Reads location, axis, x direction and a handedness word of 1 or -1.
bool frame(Scanner& s, gp_Ax3* a)
{
    gp_Pnt p;
    gp_Dir n, x;
    long handed = 0;
    if (!point(s, &p) || !direction(s, &n) || !direction(s, &x) || !s.integer(&handed, -1, 1))
        return false;
    // The x direction need not be square to the axis, as gp_Ax3 keeps only its perpendicular part:
    // axis 0 0 1 with x 1 0 1 has a dot product of about 0.707 and gives x 1 0 0. When the two are
    // parallel no such part is left, so that is refused. Handedness 0 lies within the scanner's
    // range of -1 to 1 and needs its own test.
    if (handed == 0 || std::fabs(n.Dot(x)) > 1 - 1e-9) return s.fail("a frame is not one");
    *a = gp_Ax3(p, n, x);
    // gp_Ax3 is built right-handed from an axis and an x direction; turning y round makes it
    // left-handed.
    if (handed < 0) a->YReverse();
    return true;
}

bool length(Scanner& s, double* v)
{
    return s.real(v) && ((*v > 0 && *v <= far_away) || s.fail("a length is out of range"));
}

// Sizes the vector before reading a word, so n must already be bounded by the caller. The values
// get no range check here; the B-spline makers judge them.
bool reals(Scanner& s, long n, std::vector<double>* out)
{
    out->resize(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i)
        if (!s.real(&(*out)[static_cast<size_t>(i)])) return false;
    return true;
}

// dimension, orders, counts, then the points and knots, read and checked.
bool bspline_numbers(Scanner& s, int dims_lo, int dims_hi, bool surface, long sizes[5],
                     std::vector<double>* points, std::vector<double>* knots)
{
    // sizes holds dimension, order, count for a curve and dimension, order_u, order_v, count_u,
    // count_v for a surface, so the same index means different things in the two layouts.
    const int n = surface ? 5 : 3;
    for (int i = 0; i < n; ++i)
        if (!s.integer(&sizes[i], i == 0 ? dims_lo : 2, i == 0 ? dims_hi : 1000000)) return false;
    const long order_u = sizes[1], order_v = surface ? sizes[2] : 0;
    const long count_u = surface ? sizes[3] : sizes[2], count_v = surface ? sizes[4] : 1;
    // Each count was limited alone; this limits their product before it sizes the points. A net of
    // 2000 by 2000 has 4000000 points and is refused, though both counts pass.
    if (count_u * count_v > 1000000) return s.fail("too many control points");
    // Knots are written out with their repeats, count + order in each direction: order 4 with 7
    // points takes 11 knots.
    const long nknots = count_u + order_u + (surface ? count_v + order_v : 0);
    return reals(s, count_u * count_v * sizes[0], points) && reals(s, nknots, knots);
}

bool bcurve(Scanner& s, Read_Geometry* g)
{
    long sizes[5];
    std::vector<double> points, knots;
    if (!bspline_numbers(s, 3, 4, false, sizes, &points, &knots)) return false;
    Handle(Geom_BSplineCurve) c;
    // The makers return 0 on success, so a non-zero result is the failure.
    if (make_bspline_curve(int(sizes[0]), int(sizes[1]), int(sizes[2]), points.data(), knots.data(),
                           &c))
        return s.fail("a B-curve is not valid");
    g->curve = c;
    return true;
}

bool bsurface(Scanner& s, Read_Geometry* g)
{
    long sizes[5];
    std::vector<double> points, knots;
    if (!bspline_numbers(s, 3, 4, true, sizes, &points, &knots)) return false;
    Handle(Geom_BSplineSurface) b;
    // Both knot vectors share one array, v after u, so v starts at count_u + order_u: with 6
    // points and order 4 in u, at index 10.
    if (make_bspline_surface(int(sizes[0]), int(sizes[1]), int(sizes[2]), int(sizes[3]),
                             int(sizes[4]), points.data(), knots.data(),
                             knots.data() + sizes[3] + sizes[1], &b))
        return s.fail("a B-surface is not valid");
    g->surface = b;
    return true;
}

bool spcurve(Scanner& s, const std::vector<Read_Geometry>& before, Read_Geometry* g)
{
    long ref = 0, sizes[5];
    // With no earlier records the upper limit is -1, so no reference can pass and the indexing
    // below stays in range.
    if (!s.integer(&ref, 0, static_cast<long>(before.size()) - 1)) return false;
    if (before[static_cast<size_t>(ref)].surface.IsNull())
        return s.fail("an sp-curve lies in no surface");
    std::vector<double> points, knots;
    if (!bspline_numbers(s, 2, 3, false, sizes, &points, &knots)) return false;
    Handle(Geom2d_BSplineCurve) c;
    if (make_bspline_curve2d(int(sizes[0]), int(sizes[1]), int(sizes[2]), points.data(),
                             knots.data(), &c))
        return s.fail("an sp-curve is not valid");
    g->curve2d = c;
    // This is a record number, not an entity tag; the tag is found when the entities are made.
    g->surface_ref = static_cast<int>(ref);
    return true;
}

// A reference to an earlier record of the wanted sort.
bool earlier(Scanner& s, const std::vector<Read_Geometry>& before, bool surface,
             const Read_Geometry** g)
{
    long ref = 0;
    if (!s.integer(&ref, 0, static_cast<long>(before.size()) - 1)) return false;
    *g = &before[static_cast<size_t>(ref)];
    const bool fits =
        surface ? !(*g)->surface.IsNull() : (!(*g)->curve.IsNull() || !(*g)->curve2d.IsNull());
    return fits || s.fail("a reference names geometry of the wrong kind");
}

// Whether first to last is a usable part of the range lo to hi. On a periodic range only the span
// counts, since it may start anywhere: on a circle 5 to 8 passes although it runs past 6.283,
// while 0 to 7 is longer than a turn and fails. Otherwise both ends must lie inside, with a slack
// that grows with the range: 1e-9 up to length 1, 1e-6 for length 1000.
bool within(double first, double last, double lo, double hi, bool periodic)
{
    // Written as a negation so that a NaN at either end is refused along with an empty or reversed
    // range.
    if (!(first < last)) return false;
    if (periodic) return last - first <= (hi - lo) + 1e-9;
    const double slack = 1e-9 * std::max(1.0, hi - lo);
    return first >= lo - slack && last <= hi + slack;
}

bool trimmed(Scanner& s, const std::vector<Read_Geometry>& before, Read_Geometry* g)
{
    const Read_Geometry* basis = nullptr;
    double first = 0, last = 0;
    if (!earlier(s, before, false, &basis) || !s.real(&first) || !s.real(&last)) return false;
    // earlier() lets through a space curve or an sp-curve, so the result has to be of the same
    // sort as its basis.
    if (!basis->curve.IsNull()) {
        const Handle(Geom_Curve)& c = basis->curve;
        if (!within(first, last, c->FirstParameter(), c->LastParameter(), c->IsPeriodic()))
            return s.fail("a trim lies outside its curve");
        g->curve = new Geom_TrimmedCurve(c, first, last);
        return true;
    }
    const Handle(Geom2d_Curve)& c = basis->curve2d;
    if (!within(first, last, c->FirstParameter(), c->LastParameter(), c->IsPeriodic()))
        return s.fail("a trim lies outside its curve");
    g->curve2d = new Geom2d_TrimmedCurve(c, first, last);
    // A trimmed sp-curve lies in the surface of its basis; without this its surface reference
    // would stay -1.
    g->surface_ref = basis->surface_ref;
    return true;
}

bool bounded(Scanner& s, const std::vector<Read_Geometry>& before, Read_Geometry* g)
{
    const Read_Geometry* basis = nullptr;
    double u1, u2, v1, v2, a, b, c, d;
    if (!earlier(s, before, true, &basis) || !s.real(&u1) || !s.real(&u2) || !s.real(&v1) ||
        !s.real(&v2))
        return false;
    basis->surface->Bounds(a, b, c, d);
    // u and v are judged apart, each by its own periodicity: on a cylinder u may wrap past the
    // seam, while v may not.
    if (!within(u1, u2, a, b, basis->surface->IsUPeriodic()) ||
        !within(v1, v2, c, d, basis->surface->IsVPeriodic()))
        return s.fail("a bound lies outside its surface");
    g->surface = new Geom_RectangularTrimmedSurface(basis->surface, u1, u2, v1, v2);
    return true;
}

bool swept_or_swung(Scanner& s, const std::vector<Read_Geometry>& before, bool swung,
                    Read_Geometry* g)
{
    const Read_Geometry* basis = nullptr;
    if (!earlier(s, before, false, &basis)) return false;
    // earlier() also accepts sp-curves, which have no space curve to sweep, so they are turned
    // away here.
    if (basis->curve.IsNull()) return s.fail("a swept curve is no space curve");
    gp_Pnt p;
    gp_Dir d;
    if (swung) {
        if (!point(s, &p) || !direction(s, &d)) return false;
        g->surface = new Geom_SurfaceOfRevolution(basis->curve, gp_Ax1(p, d));
        return true;
    }
    if (!direction(s, &d)) return false;
    g->surface = new Geom_SurfaceOfLinearExtrusion(basis->curve, d);
    return true;
}

// The distance is read as a coordinate, so it may be zero or negative.
bool offset(Scanner& s, const std::vector<Read_Geometry>& before, Read_Geometry* g)
{
    const Read_Geometry* basis = nullptr;
    double distance = 0;
    if (!earlier(s, before, true, &basis) || !coordinate(s, &distance)) return false;
    g->surface = new Geom_OffsetSurface(basis->surface, distance);
    return true;
}

bool analytic(Scanner& s, Geom_Record kind, Read_Geometry* g)
{
    gp_Ax3 a;
    double r1 = 0, r2 = 0;
    // All the kinds handled here begin with a frame, so it is read before the kind is looked at.
    if (!frame(s, &a)) return false;
    switch (kind) {
    case Geom_Record::plane: g->surface = new Geom_Plane(a); return true;
    case Geom_Record::cylinder:
        if (!length(s, &r1)) return false;
        g->surface = new Geom_CylindricalSurface(a, r1);
        return true;
    case Geom_Record::sphere:
        if (!length(s, &r1)) return false;
        g->surface = new Geom_SphericalSurface(a, r1);
        return true;
    case Geom_Record::torus:
        if (!length(s, &r1) || !length(s, &r2)) return false;
        g->surface = new Geom_ToroidalSurface(a, r1, r2);
        return true;
    case Geom_Record::cone:
        if (!s.real(&r1) || !s.real(&r2)) return false;
        // Radius 0 is allowed and puts the apex at the location; the half angle may have either
        // sign. Angles next to 0 or a right angle would be a cylinder or a plane, which
        // Geom_ConicalSurface refuses by throwing.
        if (r1 < 0 || r1 > far_away || std::fabs(r2) < 1e-9 || std::fabs(r2) > M_PI / 2 - 1e-9)
            return s.fail("a cone is not valid");
        g->surface = new Geom_ConicalSurface(a, r2, r1);
        return true;
    case Geom_Record::circle:
        if (!length(s, &r1)) return false;
        // A gp_Ax2 is right-handed by definition. For a left-handed frame the conversion keeps x
        // and y and reverses the axis, so axis 0 0 1 with handedness -1 gives a circle about 0 0
        // -1, running the other way round.
        g->curve = new Geom_Circle(a.Ax2(), r1);
        return true;
    case Geom_Record::ellipse:
        if (!length(s, &r1) || !length(s, &r2)) return false;
        if (r2 > r1) return s.fail("an ellipse's minor radius exceeds its major");
        g->curve = new Geom_Ellipse(a.Ax2(), r1, r2);
        return true;
    default: return s.fail("an unknown geometry kind");
    }
}

} // namespace

bool read_geometry_record(Scanner& s, const std::vector<Read_Geometry>& before, Read_Geometry* g)
{
    long kind = 0;
    if (!s.integer(&kind, int(Geom_Record::point), int(Geom_Record::spcurve))) return false;
    // Points have no handle that could be tested, so later checks know them by this number alone.
    g->kind = static_cast<int>(kind);
    gp_Pnt p;
    gp_Dir d;
    switch (static_cast<Geom_Record>(kind)) {
    case Geom_Record::point: return point(s, &g->point);
    case Geom_Record::line:
        if (!point(s, &p) || !direction(s, &d)) return false;
        g->curve = new Geom_Line(p, d);
        return true;
    case Geom_Record::bcurve: return bcurve(s, g);
    case Geom_Record::trimmed: return trimmed(s, before, g);
    case Geom_Record::bsurface: return bsurface(s, g);
    case Geom_Record::swung: return swept_or_swung(s, before, true, g);
    case Geom_Record::swept: return swept_or_swung(s, before, false, g);
    case Geom_Record::bounded: return bounded(s, before, g);
    case Geom_Record::offset: return offset(s, before, g);
    case Geom_Record::spcurve: return spcurve(s, before, g);
    // The range check above leaves only the kinds that start with a frame for this branch.
    default: return analytic(s, static_cast<Geom_Record>(kind), g);
    }
}

} // namespace kernel
