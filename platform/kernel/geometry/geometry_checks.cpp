/*
 * Looks for self-crossings and nearly collapsed ends or sides in curves and surfaces, and repairs
 * the collapsed ones on a copy. Crossings are found by sampling at a fixed density and comparing
 * samples that are not neighbours, so the results are approximate and detail finer than the
 * sampling can go unnoticed. Degeneracies are read directly from the control points against a
 * caller's tolerance. geometry_fails_checks turns the crossing searches into a yes or no for a
 * stored geometry, while the degeneracy functions stand apart from it.
 */
#include "platform/kernel/geometry/geometry_checks.h"

#include "platform/kernel/geometry/curve_tools.h"

#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>

namespace kernel {
namespace {

// The distance between segments ab and cd, and the fractions where it is reached.
double segment_distance(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, const gp_Pnt& d,
                        double* s, double* t)
{
    // Solves for the closest points on the two infinite lines, then limits the fractions to the
    // segments. For a (0,0), b (2,0), c (1,-1), d (1,1) the products are aa = 4, bb = 0, cc = 4,
    // dd = -2, ee = 2, which gives s = t = 0.5 and distance 0.
    const gp_Vec u(a, b), v(c, d), w(c, a);
    const double aa = u.Dot(u), bb = u.Dot(v), cc = v.Dot(v), dd = u.Dot(w), ee = v.Dot(w);
    // Close to zero when the segments are parallel or one has no length. The search then starts
    // from s = 0 instead of dividing.
    const double den = aa * cc - bb * bb;
    double sn = den > 1e-30 ? (bb * ee - cc * dd) / den : 0.0;
    sn = std::clamp(sn, 0.0, 1.0);
    double tn = cc > 1e-30 ? (bb * sn + ee) / cc : 0.0;
    tn = std::clamp(tn, 0.0, 1.0);
    // t may have been clamped since s was computed, so s is solved again for the final t. A
    // segment without length keeps fraction 0.
    sn = aa > 1e-30 ? std::clamp((bb * tn - dd) / aa, 0.0, 1.0) : 0.0;
    *s = sn;
    *t = tn;
    const gp_Pnt p = a.Translated(u * sn), q = c.Translated(v * tn);
    return p.Distance(q);
}

// Tests the curve's own type. A trimmed curve is not unwrapped, so it gives false even if its
// basis is a B-spline.
bool is_bspline(const Handle(Geom_Curve) & c)
{
    return !Handle(Geom_BSplineCurve)::DownCast(c).IsNull() ||
           !Handle(Geom_BezierCurve)::DownCast(c).IsNull();
}

} // namespace

// Replaces the curve by 256 chords and tests each pair that does not share an end, about 32,000
// distance computations per call.
std::vector<Curve_Crossing> curve_self_crossings(const Handle(Geom_Curve) & curve)
{
    std::vector<Curve_Crossing> out;
    double first = 0, last = 0;
    curve_range(curve, &first, &last);
    const int n = 256;
    std::vector<gp_Pnt> p(n + 1);
    std::vector<double> t(n + 1);
    for (int i = 0; i <= n; ++i) {
        t[i] = first + (last - first) * i / n;
        p[i] = curve->Value(t[i]);
    }
    // On a closed curve the first and last chords meet at the closure, which is no crossing.
    const bool closed = p[0].Distance(p[n]) < 1e-9;
    for (int i = 0; i < n; ++i)
        for (int j = i + 2; j < n; ++j) {
            if (closed && i == 0 && j == n - 1) continue; // neighbours across the closure
            // The threshold follows the local chord length: with a shorter chord of 2 it is about
            // 0.1. A near miss within 5 percent of a chord therefore counts as a crossing.
            const double len = std::min(p[i].Distance(p[i + 1]), p[j].Distance(p[j + 1]));
            double s = 0, u = 0;
            if (segment_distance(p[i], p[i + 1], p[j], p[j + 1], &s, &u) < 0.05 * len + 1e-12) {
                // Both parameters are interpolated along their chords, while the point given is
                // the start of the first chord and so only near the crossing.
                out.push_back({{t[i] + s * (t[i + 1] - t[i]), t[j] + u * (t[j + 1] - t[j])}, p[i]});
                // Together with the loop's own step this resumes three chords on: after a hit at j
                // = 10 the next one tested is 13.
                j += 2; // one crossing, not one per nearby segment
            }
        }
    return out;
}

// Samples a grid of 25 x 25 points and looks for two that nearly coincide in space though they are
// far apart in the grid. It stops at the first hit, so the list holds at most one entry.
std::vector<Surface_Crossing> surface_self_crossings(const Handle(Geom_Surface) & surface)
{
    std::vector<Surface_Crossing> out;
    double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
    surface->Bounds(u1, u2, v1, v2);
    if (std::isinf(u1) || std::isinf(u2) || std::isinf(v1) || std::isinf(v2)) return out;
    const int n = 24;
    std::vector<gp_Pnt> p((n + 1) * (n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            p[j * (n + 1) + i] = surface->Value(u1 + (u2 - u1) * i / n, v1 + (v2 - v1) * j / n);
    // Interior points only: seams and collapsed sides meet themselves legitimately.
    for (int a = 0; a < (n + 1) * (n + 1); ++a) {
        // Undoes the index j * (n + 1) + i: a = 57 is column 7 of row 2.
        const int ia = a % (n + 1), ja = a / (n + 1);
        if (ia == 0 || ja == 0 || ia == n || ja == n) continue;
        // Distance to the next sample in u and in v, the local scale for the test below. Both
        // neighbours exist because the border was skipped above.
        const double h = std::min(p[a].Distance(p[a + 1]), p[a].Distance(p[a + n + 1]));
        for (int b = a + 1; b < (n + 1) * (n + 1); ++b) {
            const int ib = b % (n + 1), jb = b / (n + 1);
            if (ib == 0 || jb == 0 || ib == n || jb == n) continue;
            // Samples fewer than three steps apart in both directions are close simply because the
            // surface is continuous.
            if (std::abs(ia - ib) < 3 && std::abs(ja - jb) < 3) continue;
            if (p[a].Distance(p[b]) < 0.25 * h) {
                out.push_back({{u1 + (u2 - u1) * ia / n, v1 + (v2 - v1) * ja / n,
                                u1 + (u2 - u1) * ib / n, v1 + (v2 - v1) * jb / n},
                               p[a]});
                return out;
            }
        }
    }
    return out;
}

// Reports an end whose first two poles lie closer than tol, with the parameter range of the knot
// span next to it. The codes are 1 for the start and 2 for the end.
std::vector<Curve_Degeneracy> curve_degeneracies(const Handle(Geom_BSplineCurve) & curve,
                                                 double tol)
{
    std::vector<Curve_Degeneracy> out;
    const int n = curve->NbPoles();
    if (n < 2) return out;
    if (curve->Pole(1).Distance(curve->Pole(2)) < tol)
        out.push_back({{curve->FirstParameter(), curve->Knot(curve->FirstUKnotIndex() + 1)}, 1});
    if (curve->Pole(n).Distance(curve->Pole(n - 1)) < tol)
        out.push_back({{curve->Knot(curve->LastUKnotIndex() - 1), curve->LastParameter()}, 2});
    return out;
}

// Works on a copy and moves only the second pole from an end, so the end points stay where they
// were.
Handle(Geom_BSplineCurve)
    fix_curve_degeneracies(const Handle(Geom_BSplineCurve) & curve, double tol)
{
    Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
    const int n = c->NbPoles();
    // A third pole is needed to give the direction of the move.
    if (n < 3) return c;
    auto separate = [&](int end, int next, int far) {
        const gp_Vec leg(c->Pole(end), c->Pole(far));
        // Too short a leg gives no reliable direction, so the pole stays. The limit also keeps the
        // step below to a tenth of the leg at most.
        if (leg.Magnitude() < 10 * tol) return;
        // With tol 0.001 and a leg of 5 the pole lands 0.005 from the end, towards the third pole.
        c->SetPole(next, c->Pole(end).Translated(leg.Normalized() *
                                                 std::max(tol, 1e-3 * leg.Magnitude())));
    };
    // With three poles both ends share pole 2, so the second test sees it as the first may have
    // moved it.
    if (c->Pole(1).Distance(c->Pole(2)) < tol) separate(1, 2, 3);
    if (c->Pole(n).Distance(c->Pole(n - 1)) < tol) separate(n, n - 1, n - 2);
    return c;
}

namespace {

// The poles of one side (1 u low, 2 u high, 3 v low, 4 v high).
std::vector<gp_Pnt> side_poles(const Handle(Geom_BSplineSurface) & s, int side)
{
    std::vector<gp_Pnt> out;
    const int nu = s->NbUPoles(), nv = s->NbVPoles();
    if (side <= 2)
        for (int j = 1; j <= nv; ++j) out.push_back(s->Pole(side == 1 ? 1 : nu, j));
    else
        for (int i = 1; i <= nu; ++i) out.push_back(s->Pole(i, side == 3 ? 1 : nv));
    return out;
}

// Plain average without weights. The list must not be empty, as its size is the divisor.
gp_Pnt middle(const std::vector<gp_Pnt>& points)
{
    gp_XYZ sum(0, 0, 0);
    for (const gp_Pnt& p : points) sum += p.XYZ();
    return gp_Pnt(sum / static_cast<double>(points.size()));
}

} // namespace

std::vector<Surface_Degeneracy> surface_degeneracies(const Handle(Geom_BSplineSurface) & surface,
                                                     double tol)
{
    std::vector<Surface_Degeneracy> out;
    for (int side = 1; side <= 4; ++side) {
        const std::vector<gp_Pnt> poles = side_poles(surface, side);
        const gp_Pnt m = middle(poles);
        double spread = 0;
        for (const gp_Pnt& p : poles) spread = std::max(spread, p.Distance(m));
        // A side collapsed exactly to a point has spread 0 and is not reported; only a nearly
        // collapsed one is. The spread is measured from the middle, so two poles 0.001 apart have
        // a spread of 0.0005.
        if (spread > 0 && spread < tol) out.push_back({side, m});
    }
    return out;
}

// Pulls the poles of each reported side to their middle. The sides are found on the unchanged
// input, so moving one does not affect which others are reported.
Handle(Geom_BSplineSurface)
    fix_surface_degeneracies(const Handle(Geom_BSplineSurface) & surface, double tol)
{
    Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(surface->Copy());
    const int nu = s->NbUPoles(), nv = s->NbVPoles();
    for (const Surface_Degeneracy& d : surface_degeneracies(surface, tol)) {
        if (d.side <= 2)
            for (int j = 1; j <= nv; ++j) s->SetPole(d.side == 1 ? 1 : nu, j, d.point);
        else
            for (int i = 1; i <= nu; ++i) s->SetPole(i, d.side == 3 ? 1 : nv, d.point);
    }
    return s;
}

// Only B-spline and Bezier shapes are searched for crossings; other types return false without a
// test. A B-spline or Bezier curve decides the answer before the surface is considered.
bool geometry_fails_checks(const Geometry& g)
{
    if (!g.curve.IsNull() && is_bspline(g.curve)) return !curve_self_crossings(g.curve).empty();
    if (!g.surface.IsNull() && (!Handle(Geom_BSplineSurface)::DownCast(g.surface).IsNull() ||
                                !Handle(Geom_BezierSurface)::DownCast(g.surface).IsNull()))
        return !surface_self_crossings(g.surface).empty();
    return false;
}

} // namespace kernel
