#include "geometry/surfaces/conversion/psurface_tcylinder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "maths/vecmath.h"
#include "geometry/surfaces/iso_curves.h"

namespace {

// The control net as the sweep test reads it: x, y, z of row r, column c.
struct Net {
    const GCO_Psurface* ps;
    Vec3 at(int r, int c) const
    {
        const double* p = ps->rows[r] + 4 * c;
        return Vec3{p[0], p[1], p[2]};
    }
};

Vec3 minus(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}
double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The largest coordinate of v - t d, in absolute value.
double off_line(const Vec3& v, double t, const Vec3& d)
{
    return std::max({std::fabs(v.x - t * d.x), std::fabs(v.y - t * d.y), std::fabs(v.z - t * d.z)});
}

// One arrangement of the test: along[i] are the lines (rows, or columns), each
// point k of a line is compared with point k of the first line. When every
// line is the first moved along d, the sweep's length and the largest
// deviation are returned.
struct Sweep {
    bool ok = false;
    bool no_direction = false;
    Vec3 d{0, 0, 0};
    double length = 0.0;
    double worst = 0.0;
};

Sweep test_sweep(const Net& net, bool rows, double limit)
{
    Sweep s;
    const int nr = net.ps->nrows, nc = net.ps->ncols;
    // Lines are rows (a line index r, points c) or columns (line c, points r).
    const int nlines = rows ? nr : nc, npts = rows ? nc : nr;
    auto pt = [&](int line, int k) { return rows ? net.at(line, k) : net.at(k, line); };
    s.d = minus(pt(nlines - 1, 0), pt(0, 0));
    if (vec_normalise(&s.d) != 0) {
        s.no_direction = true;
        return s;
    }
    std::vector<double> t(nlines, 0.0);
    for (int l = 1; l < nlines; ++l) {
        const Vec3 v = minus(pt(l, 0), pt(0, 0));
        t[l] = dot(v, s.d);
        s.worst = std::max(s.worst, off_line(v, t[l], s.d));
    }
    for (int k = 1; k < npts; ++k)
        for (int l = 1; l < nlines; ++l) {
            const Vec3 v = minus(pt(l, k), pt(0, k));
            const double tk = dot(v, s.d);
            s.worst = std::max({s.worst, off_line(v, tk, s.d), std::fabs(tk - t[l])});
        }
    s.length = t[nlines - 1];
    s.ok = s.worst <= limit;
    return s;
}

// The swept curve in its simplest exact form: line string, arc or pcurve.
void simplest_curve(GCO_Pcurve** pc, double curve_tol, double knot_tol, int* type, void** curve)
{
    GCO_String* line = nullptr;
    if (pcurve_to_line(*pc, curve_tol, &line) == 0) {
        *type = GCO_STRING;
        *curve = line;
        return;
    }
    GCO_Conic* arc = nullptr;
    if (pcurve_to_arc(*pc, curve_tol, &arc) == 0) {
        *type = GCO_CONIC;
        *curve = arc;
        return;
    }
    reduce_pcurve_knots(*pc, knot_tol);
    *type = GCO_PCURVE;
    *curve = *pc;
    *pc = nullptr;
}

void free_curve(int type, void* curve)
{
    if (type == GCO_STRING) free_string(reinterpret_cast<GCO_String**>(&curve));
    if (type == GCO_CONIC) free_conic(reinterpret_cast<GCO_Conic**>(&curve));
    if (type == GCO_PCURVE) free_pcurve(reinterpret_cast<GCO_Pcurve**>(&curve));
}

} // namespace

int psurface_to_tcylinder(GCO_Psurface* ps, GCO_Tcyl** out, double tol)
{
    *out = nullptr;
    if (!ps || !ps->rows || ps->nrows < 2 || ps->ncols < 2) return -1;
    const Net net{ps};
    const double limit = 0.9 * tol;
    Sweep s = test_sweep(net, true, limit);
    const bool rows = s.ok;
    // A first column of one repeated point has no direction: no second try.
    if (s.no_direction) return -1;
    if (!rows) s = test_sweep(net, false, limit);
    if (!s.ok) return -1;
    GCO_Pcurve* pc = nullptr;
    // Rows sweep the first row (constant v); columns the first column, reversed.
    if (extract_psurface_iso_curve(ps, rows ? 2 : 1, 0.0, 1, &pc) != 0 || !pc) return -1;
    if (!rows) reverse_pcurve(&pc);
    int type = 0;
    void* curve = nullptr;
    simplest_curve(&pc, 0.1 * tol, std::max(0.1 * tol, tol - s.worst), &type, &curve);
    // A pcurve generator has moved into curve; only a line or arc leaves the iso curve here.
    if (pc) free_pcurve(&pc);
    const double ends[6] = {0, 0, 0, s.length * s.d.x, s.length * s.d.y, s.length * s.d.z};
    GCO_String* directrix = create_string(GCO_STRING_SEGMENT_ARRAY, ends, GCO_STRING_END);
    if (directrix)
        *out = create_tcylinder(GCO_TCYLINDER_FULL, 0.0, s.length, static_cast<int>(GCO_STRING),
                                &directrix, type, &curve);
    if (directrix) free_string(&directrix);
    free_curve(type, curve);
    // The store hands back a tcylinder even when a generator copy could not be made.
    GCO_Tcyl* t = *out;
    if (t && !(t->directrix && t->directrix->curve && t->generator && t->generator->curve))
        free_tcylinder(out);
    return *out ? 0 : -1;
}

namespace {

// Removes pole i and the knot at full index r of a full knot vector.
void drop_pole_and_knot(std::vector<double>& P, std::vector<double>& U, int i, int r)
{
    P.erase(P.begin() + 4 * i, P.begin() + 4 * i + 4);
    U.erase(U.begin() + r);
}

// Distance of pole i from the C1 join of its neighbours at knot u.
double join_miss(const std::vector<double>& P, double a, double b, int i)
{
    const double alpha = a / (a + b);
    double d2 = 0.0;
    for (int c = 0; c < 3; ++c) {
        const double q = (1.0 - alpha) * P[4 * (i - 1) + c] + alpha * P[4 * (i + 1) + c];
        d2 += (P[4 * i + c] - q) * (P[4 * i + c] - q);
    }
    return std::sqrt(d2);
}

} // namespace

int reduce_pcurve_knots(GCO_Pcurve* pc, double tol)
{
    if (!pc || pc->kind != 'n' || pc->degree < 2 || pc->rational || !pc->knots || !pc->points)
        return 0;
    const int p = pc->degree;
    std::vector<double> P(pc->points, pc->points + 4 * pc->npoints);
    // The full clamped vector: the stored knots with their outermost copies.
    std::vector<double> U{pc->knots[0]};
    U.insert(U.end(), pc->knots, pc->knots + pc->npoints + p - 1);
    U.push_back(pc->knots[pc->npoints + p - 2]);
    bool removed = false;
    for (int r = p + 1; r < static_cast<int>(U.size()) - p - 1; ++r) {
        // r: the last index of a run of exactly p equal interior knots.
        if (!(U[r] == U[r - p + 1] && U[r] > U[r - p] && U[r + 1] > U[r])) continue;
        const int i = r - p; // the pole at the knot
        if (i < 1 || i + 1 >= static_cast<int>(P.size()) / 4) continue;
        if (join_miss(P, U[r] - U[i], U[r + 1] - U[r], i) > tol) continue;
        drop_pole_and_knot(P, U, i, r);
        removed = true;
    }
    if (!removed) return 0;
    const int n = static_cast<int>(P.size()) / 4;
    std::copy(P.begin(), P.end(), pc->points);
    std::copy(U.begin() + 1, U.end() - 1, pc->knots);
    pc->npoints = static_cast<int16_t>(n);
    free_pcurve_eval_data(&pc->eval_cache);
    return 0;
}
