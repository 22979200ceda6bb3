/*
 * Tests a surface for C1 continuity and valid knot lists, and computes one-sided derivatives at
 * patch corners. The C1 test and the corner evaluation both sum knot multiplicities to find
 * control points, in a convention where a clamped end has multiplicity degree, not degree + 1.
 * Corner values need the distinct knots that check_psurface_knot_list leaves for each direction;
 * each corner then passes through basis rows, homogeneous derivatives of the weighted net and the
 * quotient rule. The C1 test stands apart and gets its own distinct knots.
 */
#include "parasolid/diagnostics/psurface_checks.h"

#include <cmath>
#include <cstdlib>

#include "gco/store/surface_records.h"
#include "maths/bspline_basis.h"
#include "runtime/messages.h"

namespace {

constexpr double CURVATURE_ZERO_CROSS = 1e-6;
constexpr double C1_RELATIVE_LIMIT = 0.001;

// Distinct knots of one direction: the cached ones when the record has them, else made here
// (owned says which, so only those made here are released).
struct Distinct_Knots {
    int count = 0;
    double* values = nullptr;
    int* mults = nullptr;
    bool owned = false;
};

Distinct_Knots distinct_of(const GCO_Psurface* s, bool u)
{
    Distinct_Knots d;
    const Psurface_Eval_Cache* c = s->eval_cache;
    // Each direction is decided by its own array, so u may come from the cache while v is made
    // here.
    if (c && (u ? c->u_knots : c->v_knots)) {
        d.count = u ? c->u_count : c->v_count;
        d.values = u ? c->u_knots : c->v_knots;
        d.mults = u ? c->u_mults : c->v_mults;
        return d;
    }
    // Five columns at degree 3 give 5 + 3 - 1 = 7 stored knots.
    int n = u ? s->ncols + s->degree_u - 1 : s->nrows + s->degree_v - 1;
    distinct_knots_with_mults(u ? s->uknots : s->vknots, n, &d.count, &d.values, &d.mults);
    d.owned = true;
    return d;
}

void release(Distinct_Knots* d)
{
    // Cached arrays belong to the surface record; freeing them would leave its cache with dangling
    // pointers.
    if (!d->owned) return;
    free(d->values);
    free(d->mults);
}

const double* net_point(const GCO_Psurface* s, int row, int col)
{
    return s->rows[row] + 4 * col;
}

// Index of the largest |component| of d; ties keep the earlier component.
int dominant_axis(const double* d)
{
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(d[i]) > std::fabs(d[k])) k = i;
    return k;
}

// Whether the three control-point lines through a, b, c (count points each, picked by at(i, line))
// are tangent-continuous at b: the step b - a scaled onto c - b within 0.1 % of the reference step.
template <typename At>
bool c1_at(int count, At at)
{
    // The first point of each line sets the reference steps; its ratio must then hold for every
    // other point along the boundary.
    double d1[3], d2[3];
    for (int k = 0; k < 3; ++k) {
        d1[k] = at(0, 1)[k] - at(0, 0)[k];
        d2[k] = at(0, 2)[k] - at(0, 1)[k];
    }
    int k = dominant_axis(d1);
    // The dominant component is zero only when all three are, so a and b coincide here: no ratio
    // exists and the knot counts as not C1.
    if (d1[k] == 0.0) return false;
    double ratio = d2[k] / d1[k];
    // The limit is absolute and shared by all points. Steps 2 then 4 give ratio 2 and limit 0.004,
    // so a point stepping 1 then 2.003 passes and 1 then 2.005 fails.
    double limit = C1_RELATIVE_LIMIT * std::fabs(d2[k]);
    for (int i = 0; i < count; ++i)
        for (int a = 0; a < 3; ++a) {
            double before = at(i, 1)[a] - at(i, 0)[a];
            double after = at(i, 2)[a] - at(i, 1)[a];
            if (std::fabs(ratio * before - after) > limit) return false;
        }
    return true;
}

// Every interior distinct knot of full multiplicity in one direction.
bool c1_direction(const GCO_Psurface* s, const Distinct_Knots& d, bool u)
{
    int degree = u ? s->degree_u : s->degree_v;
    int c = d.count > 0 ? d.mults[0] : 0;
    // The step adds mults[j] before j moves on and also runs after the continue, so c stays right
    // across skipped knots.
    for (int j = 1; j < d.count - 1; c += d.mults[j], ++j) {
        if (d.mults[j] != degree) continue;
        bool ok =
            u ? c1_at(s->nrows, [&](int row, int line) { return net_point(s, row, c - 1 + line); })
              : c1_at(s->ncols, [&](int col, int line) { return net_point(s, c - 1 + line, col); });
        if (!ok) return false;
    }
    return true;
}

const char* dirn_letter(Knot_List_Dirn dirn)
{
    return dirn == KNOT_LIST_U ? "U" : "V";
}

// What the check keeps of the passes: the last excess found.
struct Excess_Seen {
    Knot_Excess last{};
};

void warn_excess(void* context, const Knot_Excess& found)
{
    static_cast<Excess_Seen*>(context)->last = found;
    print_info_message("  Warning: Having to tighten tol to resolve multiplicity > degree\n");
}

} // namespace

// The cross product is tested before dividing, which also covers a zero d1. Lengths 2 and 4 at
// right angles give 8 / 8 = 1. The limit is absolute: perpendicular lengths 1e-3 and 1e-4 give a
// cross product of 1e-7 and so 0, although the quotient would be 100.
void curve_curvature(const Vec3& d1, const Vec3& d2, double* out)
{
    Vec3 cross;
    cross_vectors(d1, d2, &cross);
    double num = vec_length(cross);
    double len = vec_length(d1);
    *out = num <= CURVATURE_ZERO_CROSS ? 0.0 : num / (len * len * len);
}

void psurface_c1_check(const GCO_Psurface* psurface, int* out_flag)
{
    *out_flag = 1;
    if (psurface->kind != 'n') return;
    Distinct_Knots du = distinct_of(psurface, true);
    Distinct_Knots dv = distinct_of(psurface, false);
    // v is not examined once u has failed; both knot sets are released either way.
    bool ok = c1_direction(psurface, du, true) && c1_direction(psurface, dv, false);
    release(&du);
    release(&dv);
    *out_flag = ok ? 1 : 0;
}

int check_psurface_knot_list(const double* knots, int count, int degree, Knot_List_Dirn dirn,
                             Knot_List_Check* out)
{
    const char* d = dirn_letter(dirn);
    print_info_message("Checking %sknotslist:\n", d);
    const double range = count > 0 ? knots[count - 1] - knots[0] : 0.0;
    Excess_Seen seen;
    double tol = KNOT_FIRST_REL_TOL;
    const int result = tighten_knot_passes(knots, count, degree, warn_excess, &seen, out, &tol);
    if (result == KNOT_PASSES_OK) {
        print_info_message("  %sknotslist OK\n", d);
        return 1;
    }
    if (result == KNOT_PASSES_SHORT_END) {
        print_info_message("* Multiplicity < deg found at one end of %sknot vector\n", d);
        print_info_message("* Possible invalid %sknotslist:\n", d);
        return 0;
    }
    // Without distinct knots there is no breakpoint to name, so the list fails with no further
    // lines.
    if (out->count == 0) return 0;
    print_info_message("* Possible invalid %sknotslist:\n", d);
    print_info_message("    Breakpoint [%d] has multiplicity %d but deg%s = %d\n", seen.last.index,
                       seen.last.mult, dirn == KNOT_LIST_U ? "u" : "v", degree);
    // tol is relative to the knot range; 1e-11 over a range of 10 prints as 1e-10.
    print_info_message("    Tolerance checked to = %.15f\n", tol * range);
    print_info_message("    Multiple knot value = %.15f\n", seen.last.value);
    return 0;
}

namespace {

// Sizes the basis work areas, so CORNER_ORDER must not exceed it.
constexpr int MAX_CORNER_ORDER = 2;
constexpr int CORNER_ORDER = 2;

// The net with the origin added, x y z times the weight when rational, w 1 otherwise.
std::vector<double> homogeneous_net(const GCO_Psurface* s)
{
    std::vector<double> net;
    net.reserve((size_t)s->ncols * s->nrows * 4);
    for (int r = 0; r < s->nrows; ++r)
        for (int c = 0; c < s->ncols; ++c) {
            const double* p = net_point(s, r, c);
            // The origin goes in before the weight multiplies, so that dividing by the weight
            // later gives back the placed point. The stored fourth value is ignored unless the
            // surface is rational.
            double w = s->rational ? p[3] : 1.0;
            net.insert(net.end(), {(p[0] + s->origin.x) * w, (p[1] + s->origin.y) * w,
                                   (p[2] + s->origin.z) * w, w});
        }
    return net;
}

// Span (first control point) of distinct interval j in the stored-knot convention.
int patch_span(const Knot_List_Check& k, int j, int degree)
{
    // At degree 3, multiplicities 3, 1, 3 give span 0 for interval 0 and 3 + 1 - 3 = 1 for
    // interval 1, whose control points are 1 to 4.
    int sum = 0;
    for (int i = 0; i <= j; ++i) sum += k.mults[i];
    return sum - degree;
}

struct Corner_Axes {
    const double* knots;
    int degree;
    int span;
    double t;
};

int corner_values(const GCO_Psurface* s, const std::vector<double>& net, const Corner_Axes& u,
                  const Corner_Axes& v, double* out)
{
    double bu[(MAX_CORNER_ORDER + 1) * (kBsplineMaxDegree + 1)];
    double bv[(MAX_CORNER_ORDER + 1) * (kBsplineMaxDegree + 1)];
    bspline_basis_derivs_in_span(u.degree, u.knots, u.t, CORNER_ORDER, u.span, bu);
    bspline_basis_derivs_in_span(v.degree, v.knots, v.t, CORNER_ORDER, v.span, bv);
    double hom[(CORNER_ORDER + 1) * (CORNER_ORDER + 1) * 4];
    psurf_mixed_derivatives(bu, bv, net.data(), s->ncols, u.degree, v.degree, u.span, v.span,
                            CORNER_ORDER, hom);
    double cart[(CORNER_ORDER + 1) * (CORNER_ORDER + 1) * 3];
    if (rational_surface_derivs(hom, CORNER_ORDER, cart) != 0) return -1;
    // Lists (k, l) in the order of Patch_Corner_Vector. Vector 3, dv, is (0, 1): it is read from
    // cart[3..5] and written to out[9..11]. Pairs with k + l above 2 must stay out, as cart is not
    // set for them.
    const int kl[6][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 1}};
    for (int vec = 0; vec < 6; ++vec)
        for (int a = 0; a < 3; ++a)
            out[3 * vec + a] = cart[(kl[vec][0] * (CORNER_ORDER + 1) + kl[vec][1]) * 3 + a];
    return 0;
}

} // namespace

double* psurface_stored_knots(const GCO_Psurface* s, bool u)
{
    return u ? stored_or_uniform_knots(s->uknots, s->kind == 'n', s->degree_u, s->ncols)
             : stored_or_uniform_knots(s->vknots, s->kind == 'n', s->degree_v, s->nrows);
}

// Each sum covers (degu + 1) x (degv + 1) points, 16 for a bicubic. The number of rows is not
// passed, so the caller must ensure that span_v + degv stays inside the net.
void psurf_mixed_derivatives(const double* basis_u, const double* basis_v, const double* net,
                             int ncols, int degu, int degv, int span_u, int span_v, int order,
                             double* out)
{
    const int n = order + 1;
    // The sums below accumulate, and the entries they skip must read as zero.
    for (int i = 0; i < n * n * 4; ++i) out[i] = 0.0;
    for (int k = 0; k <= order; ++k)
        for (int l = 0; k + l <= order; ++l) {
            double* o = out + (k * n + l) * 4;
            for (int b = 0; b <= degv; ++b) {
                double nv = basis_v[l * (degv + 1) + b];
                for (int a = 0; a <= degu; ++a) {
                    double f = basis_u[k * (degu + 1) + a] * nv;
                    const double* p = net + ((size_t)(span_v + b) * ncols + span_u + a) * 4;
                    for (int c = 0; c < 4; ++c) o[c] += f * p[c];
                }
            }
        }
}

int rational_surface_derivs(const double* homogeneous, int order, double* out)
{
    const int n = order + 1;
    auto w = [&](int k, int l) { return homogeneous[(k * n + l) * 4 + 3]; };
    if (w(0, 0) == 0.0) return -1;
    // Ascending k and l matter: each entry subtracts terms built from lower entries already in
    // out. With weight 2, weight derivative 1, homogeneous value 6 and derivative 5, the point is
    // 3 and its derivative (5 - 1 * 3) / 2 = 1.
    for (int k = 0; k <= order; ++k)
        for (int l = 0; k + l <= order; ++l)
            for (int c = 0; c < 3; ++c) {
                double v = homogeneous[(k * n + l) * 4 + c];
                for (int j = 1; j <= l; ++j)
                    v -= binomial_coefficient(l, j) * w(0, j) * out[(k * n + l - j) * 3 + c];
                for (int i = 1; i <= k; ++i) {
                    v -= binomial_coefficient(k, i) * w(i, 0) * out[((k - i) * n + l) * 3 + c];
                    for (int j = 1; j <= l; ++j)
                        v -= binomial_coefficient(k, i) * binomial_coefficient(l, j) * w(i, j) *
                             out[((k - i) * n + l - j) * 3 + c];
                }
                out[(k * n + l) * 3 + c] = v / w(0, 0);
            }
    return 0;
}

int psurface_patch_corner_derivs(const GCO_Psurface* psurface, const Knot_List_Check& u,
                                 const Knot_List_Check& v, std::vector<double>* out)
{
    out->clear();
    double* uk = psurface_stored_knots(psurface, true);
    double* vk = psurface_stored_knots(psurface, false);
    std::vector<double> net = homogeneous_net(psurface);
    // The basis work areas are sized for the evaluators' largest degree.
    bool degrees_ok =
        psurface->degree_u <= kBsplineMaxDegree && psurface->degree_v <= kBsplineMaxDegree;
    // A failure here or at any corner stops both loops through result. The vector may then end in
    // a partly filled patch, so it is usable only when 0 is returned.
    int result = uk && vk && degrees_ok ? 0 : -1;
    for (int i = 0; result == 0 && i + 1 < v.count; ++i)
        for (int j = 0; result == 0 && j + 1 < u.count; ++j) {
            // Kept as an index because resize may move the storage; the pointer is taken afresh
            // for each corner.
            size_t base = out->size();
            out->resize(base + PATCH_CORNER_VALUES);
            for (int corner = 0; corner < 4 && result == 0; ++corner) {
                // The span comes from the patch and not from the parameter, which makes a value at
                // the patch's end belong to this side. Bit 0 of corner picks the u end and bit 1
                // the v end: corner 2 is u start, v end.
                Corner_Axes cu{uk, psurface->degree_u, patch_span(u, j, psurface->degree_u),
                               u.values[j + (corner & 1)]};
                Corner_Axes cv{vk, psurface->degree_v, patch_span(v, i, psurface->degree_v),
                               v.values[i + (corner >> 1)]};
                result = corner_values(psurface, net, cu, cv, out->data() + base + 18 * corner);
            }
        }
    free(uk);
    free(vk);
    return result;
}
