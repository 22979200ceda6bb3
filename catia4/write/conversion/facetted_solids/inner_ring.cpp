#include "catia4/write/conversion/facetted_solids/inner_ring.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "catia4/write/conversion/facetted_solids/inner_ring_loops.h"
#include "catia4/write/conversion_keywords.h"
#include "geometry/surfaces/surface_eval.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

// Shorter model-space steps than this say nothing of the metric.
constexpr double METRIC_SHORTEST = 1e-5;
constexpr double METRIC_VANISHED = 1e-11;
constexpr double METRIC_SMALLEST_STEP = 1e-7;
// A degenerate side is smooth when the lengths of two tries differ by less than this factor.
constexpr double METRIC_RATIO_LOW = 0.4;
constexpr double METRIC_RATIO_HIGH = 2.5;
// The ring lies this many snap boxes inside the boundary, and a snap box at most a quarter of it.
constexpr double OFFSET_SNAP_BOXES = 10.0;
constexpr double SNAP_BOXES_PER_OFFSET = 4.0;

int surface_he_id(const GCO_Block* block, int surfid)
{
    return surfid >= 0 && surfid < block->num_ents ? block->gco_data[surfid].he_id : surfid;
}

double metric_step(double lo, double hi)
{
    const double range = hi - lo;
    return std::max(std::min(0.2 * range, 0.001), 0.01 * range);
}

// Distances from (u, v) to (u + hu, v) and to (u, v + hv) on the surface.
bool metric_try(GCO_Block* block, int surfid, double u, double v, double hu, double hv, double* r,
                double* t)
{
    const double uv[6] = {u, v, u + hu, v, u, v + hv};
    double P[9];
    if (eval_surface_pts(block->gco_data, surfid, 3, uv, P) != 0) {
        print_error_message("  Error in calculating points on surface %s %d\n",
                            catia_source_id_label(), surface_he_id(block, surfid));
        return false;
    }
    *r = distance3(P, P + 3);
    *t = distance3(P, P + 6);
    return true;
}

// The ratio of two tries' short lengths when a degenerate side behaves smoothly; 0 otherwise.
double smooth_degeneracy_ratio(double r1, double t1, double r2, double t2)
{
    if (r2 < METRIC_SHORTEST && r2 > METRIC_VANISHED && r1 > METRIC_VANISHED &&
        t2 > METRIC_SHORTEST)
        return r1 / r2;
    if (t2 < METRIC_SHORTEST && t2 > METRIC_VANISHED && t1 > METRIC_VANISHED &&
        r2 > METRIC_SHORTEST)
        return t1 / t2;
    return 0.0;
}

} // namespace

int surface_metric_at_uv(GCO_Block* block, int surfid, double u, double v, const UvBox& box,
                         double* su, double* sv)
{
    double hu = metric_step(box.umin, box.umax), hv = metric_step(box.vmin, box.vmax);
    if (hu < METRIC_SMALLEST_STEP || hv < METRIC_SMALLEST_STEP) return -1;
    if (u + hu >= box.umax) hu = -hu;
    if (v + hv >= box.vmax) hv = -hv;
    double r1 = 0.0, t1 = 0.0;
    if (!metric_try(block, surfid, u, v, hu, hv, &r1, &t1)) return -1;
    if (r1 >= METRIC_SHORTEST && t1 >= METRIC_SHORTEST) {
        *su = r1 / std::fabs(hu);
        *sv = t1 / std::fabs(hv);
        return 0;
    }
    // A degenerate side: one step inside, once.
    double r2 = 0.0, t2 = 0.0;
    if (!metric_try(block, surfid, u + hu, v + hv, hu, hv, &r2, &t2)) return -1;
    *su = r2 / std::fabs(hu);
    *sv = t2 / std::fabs(hv);
    if (r2 >= METRIC_SHORTEST && t2 >= METRIC_SHORTEST) return 0;
    const double ratio = smooth_degeneracy_ratio(r1, t1, r2, t2);
    return ratio > METRIC_RATIO_LOW && ratio < METRIC_RATIO_HIGH ? 0 : -1;
}

void miter_offset_uv_point(const double* P, const double* A, const double* C, double su, double sv,
                           double g, double* out)
{
    double a[2] = {(P[0] - A[0]) * su, (P[1] - A[1]) * sv};
    double c[2] = {(C[0] - P[0]) * su, (C[1] - P[1]) * sv};
    const double la = std::hypot(a[0], a[1]), lc = std::hypot(c[0], c[1]);
    // A neighbour on the point itself gives no direction: the other side's alone counts.
    if (la > 0.0) a[0] /= la, a[1] /= la;
    if (lc > 0.0) c[0] /= lc, c[1] /= lc;
    if (la == 0.0) a[0] = c[0], a[1] = c[1];
    if (lc == 0.0) c[0] = a[0], c[1] = a[1];
    double m[2] = {0.5 * (a[0] + c[0]), 0.5 * (a[1] + c[1])};
    double m2 = m[0] * m[0] + m[1] * m[1];
    // A point where the boundary turns straight back: offset square to the way in.
    if (m2 < 1e-12) {
        m[0] = a[0], m[1] = a[1];
        m2 = m[0] * m[0] + m[1] * m[1];
    }
    if (m2 == 0.0) {
        out[0] = P[0], out[1] = P[1];
        return;
    }
    out[0] = P[0] - g * m[1] / (m2 * su);
    out[1] = P[1] + g * m[0] / (m2 * sv);
}

namespace {

// Per edge su, sv at its first point; fixed room for small faces.
struct Metric_Factors {
    double fixed[2 * INNER_RING_FIXED_EDGES];
    std::vector<double> grown;
    double* f = fixed;
    double su_min = 0, su_max = 0, sv_min = 0, sv_max = 0;
};

UvBox uv_box_of_points(const double* p, int w)
{
    UvBox b{p[0], p[1], p[0], p[1]};
    for (int k = 1; k < w; ++k) {
        b.umin = std::min(b.umin, p[2 * k]);
        b.umax = std::max(b.umax, p[2 * k]);
        b.vmin = std::min(b.vmin, p[2 * k + 1]);
        b.vmax = std::max(b.vmax, p[2 * k + 1]);
    }
    return b;
}

int boundary_metric_factors(GCO_Block* block, int surfid, const double* p, int w,
                            const int32_t* starts, int nedges, Metric_Factors* m)
{
    if (nedges > INNER_RING_FIXED_EDGES) {
        m->grown.assign(2 * static_cast<size_t>(nedges), 0.0);
        m->f = m->grown.data();
    }
    const UvBox box = uv_box_of_points(p, w);
    for (int e = 0; e < nedges; ++e) {
        const double* q = p + 2 * std::abs(starts[e]);
        if (surface_metric_at_uv(block, surfid, q[0], q[1], box, &m->f[2 * e], &m->f[2 * e + 1]) !=
            0) {
            print_error_message("Failure to calculate u to v ratio for surface %d at %f, %f\n",
                                surfid, q[0], q[1]);
            return -1;
        }
        const double su = m->f[2 * e], sv = m->f[2 * e + 1];
        m->su_min = e == 0 ? su : std::min(m->su_min, su);
        m->su_max = e == 0 ? su : std::max(m->su_max, su);
        m->sv_min = e == 0 ? sv : std::min(m->sv_min, sv);
        m->sv_max = e == 0 ? sv : std::max(m->sv_max, sv);
    }
    return 0;
}

// The loops of the boundary from its edge starts, with the first edge of each.
struct Loop_Edges {
    std::vector<Ring_Loop> loops;
    std::vector<int> first_edge; // per loop, and the edge count after the last
};

Loop_Edges boundary_loops(const int32_t* starts, int nedges, int w)
{
    Loop_Edges le;
    for (int e = 0; e < nedges; ++e)
        if (e == 0 || starts[e] < 0) le.first_edge.push_back(e);
    le.first_edge.push_back(nedges);
    for (size_t l = 0; l + 1 < le.first_edge.size(); ++l) {
        const int first = std::abs(starts[le.first_edge[l]]);
        const int end = l + 2 < le.first_edge.size() ? std::abs(starts[le.first_edge[l + 1]]) : w;
        le.loops.push_back(Ring_Loop{first, end - first});
    }
    return le;
}

// The factors at point k of edge e, whose successor edge in the loop is n: interpolated by
// position between the edges' first points (the loop's end for the last edge).
void point_factors(const Metric_Factors& m, const int32_t* starts, int e, int n, int end, int k,
                   double* su, double* sv)
{
    const int s0 = std::abs(starts[e]);
    const int s1 = n > e ? std::abs(starts[n]) : end;
    const double f = s1 > s0 ? static_cast<double>(k - s0) / (s1 - s0) : 0.0;
    *su = m.f[2 * e] + f * (m.f[2 * n] - m.f[2 * e]);
    *sv = m.f[2 * e + 1] + f * (m.f[2 * n + 1] - m.f[2 * e + 1]);
}

void offset_loop(const Metric_Factors& m, const int32_t* starts, int e0, int e1, const Ring_Loop& l,
                 double g, Ring_State& s)
{
    const int end = l.first + l.count;
    for (int e = e0; e < e1; ++e) {
        const int n = e + 1 < e1 ? e + 1 : e0;
        const int from = std::abs(starts[e]), to = e + 1 < e1 ? std::abs(starts[e + 1]) : end;
        for (int k = from; k < to; ++k) {
            double su = 1.0, sv = 1.0;
            point_factors(m, starts, e, n, end, k, &su, &sv);
            const int a = k > l.first ? k - 1 : end - 1, c = k + 1 < end ? k + 1 : l.first;
            miter_offset_uv_point(s.b + 2 * k, s.b + 2 * a, s.b + 2 * c, su, sv, g, s.r + 2 * k);
        }
    }
}

// Snap tolerances no larger than the ring's spacing allows.
void settle_snap_tolerances(const Ring_State& s, int w, double* du, double* dv)
{
    double smallest = 1.0;
    for (int k = 0; k < w; ++k) smallest = std::min(smallest, s.kept[k]);
    if (2.0 * smallest < 0.99) {
        *du *= 2.0 * smallest;
        *dv *= 2.0 * smallest;
    }
    for (int k = 0; k + 1 < w; ++k) {
        const double eu = std::fabs(s.r[2 * k + 2] - s.r[2 * k]);
        const double ev = std::fabs(s.r[2 * k + 3] - s.r[2 * k + 1]);
        if (!(eu < *du && ev < *dv)) continue;
        if (eu > ev)
            *du = 0.4 * eu;
        else
            *dv = 0.4 * ev;
    }
}

} // namespace

int offset_face_boundary_inward(GCO_Block* block, int surfid, const double* boundary, int w,
                                const int32_t* edge_starts, int nedges, double* du, double* dv,
                                double* ring)
{
    if (w <= 0 || nedges <= 0) return -1;
    Metric_Factors m;
    if (boundary_metric_factors(block, surfid, boundary, w, edge_starts, nedges, &m) != 0)
        return -1;
    const double g = OFFSET_SNAP_BOXES * std::min(*du * m.su_min, *dv * m.sv_min);
    if (SNAP_BOXES_PER_OFFSET * *du * m.su_max > g) {
        const double f = g / (SNAP_BOXES_PER_OFFSET * *du * m.su_max);
        *du *= f, *dv *= f;
    }
    if (SNAP_BOXES_PER_OFFSET * *dv * m.sv_max > g) {
        const double f = g / (SNAP_BOXES_PER_OFFSET * *dv * m.sv_max);
        *du *= f, *dv *= f;
    }
    std::vector<double> kept(w, 1.0);
    Ring_State s{boundary, ring, kept.data(), {}};
    const Loop_Edges le = boundary_loops(edge_starts, nedges, w);
    s.loops = le.loops;
    for (size_t l = 0; l < le.loops.size(); ++l) {
        offset_loop(m, edge_starts, le.first_edge[l], le.first_edge[l + 1], le.loops[l], g, s);
        if (clean_inner_loop(s, le.loops[l]) != 0) return -1;
    }
    separate_inner_loops(s);
    settle_snap_tolerances(s, w, du, dv);
    return 0;
}
