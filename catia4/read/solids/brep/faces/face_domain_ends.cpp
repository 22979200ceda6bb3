/*
 * Supplies the measuring and editing steps that the chaining of a face's loops is built from.
 * Curve ends are read by uv_curve_end_points, which also aligns a (u,v) curve with its 3D curve,
 * so the +1 or -1 returned by the matchers applies to both. The matchers only compare points;
 * join_uv_curve_ends, reverse_uv_curve and insert_null_edge change the curves or the face. An edit
 * of control points drops the curve's evaluation cache, since samples taken before it no longer
 * fit.
 */
#include "catia4/read/solids/brep/faces/face_domain_ends.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/faces/edge_links.h"
#include "gco/store/curve_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double TRIMMED_FRACTION = 1e-3; // of the extent: a trim that cuts something
constexpr int FIT_DEGREE_LIMIT = 5;       // from this degree on the area is taken by the fit
constexpr int SAMPLES_PER_SPAN = 4;
constexpr double CLOSED_FRACTION = 0.2; // of the single-loop gap: closed without a warning
// Normalised parameters of the two inner samples in the closure check.
constexpr double QUARTER_1 = 0.33, QUARTER_2 = 0.66;
// Least squared length of a derivative that still gives a usable direction, a length of about
// 0.03.
constexpr double TANGENT_SQUARED = 1e-3;
// Compared with squared distances, so the crossing may lie up to three times the gap away.
constexpr double CROSSING_FACTOR = 9.0;
constexpr int NULL_EDGE_IGES_TYPE = 1;

double sq(const double* a, const double* b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// Gives minus twice the area for a closed curve. The unit square (0,0), (1,0), (1,1), (0,1) gets
// -2 from its top side and 0 from the others. An open piece gives its share, so the pieces of a
// loop can be added up.
double area_term(const double* points, int stride, int n)
{
    double sum = 0.0;
    for (int i = 1; i < n; ++i) {
        const double* p = points + stride * (i - 1);
        const double* q = points + stride * i;
        sum += (q[0] - p[0]) * (p[1] + q[1]);
    }
    return sum;
}

// The knot vector holds npoints + degree - 1 values: 4 points of degree 3 have 6 knots, the last
// at index 5.
double last_knot(const GCO_Pcurve* pc)
{
    const int n = pc->npoints + pc->degree - 1;
    return n > 0 && pc->knots ? pc->knots[n - 1] : 0.0;
}

// A trim that cuts a noticeable piece from an end of the knot range.
bool really_trimmed(const GCO_Pcurve* pc)
{
    if (pc->trim != 1) return false;
    GCO_Pcurve plain = *pc;
    plain.trim = 0;
    double k0, k1;
    pcurve_param_range(&plain, &k0, &k1);
    const double span = TRIMMED_FRACTION * (pc->extents[1] - pc->extents[0]);
    return std::fabs(pc->extents[0] - k0) >= span || std::fabs(pc->extents[1] - k1) >= span;
}

} // namespace

// An untrimmed curve of degree 1 is its own control polygon, so its points are summed directly. A
// trimmed one is not, as its polygon reaches past the ends, and is sampled or fitted according to
// degree.
int uv_curve_signed_area(GCO_Pcurve* uv, double* area)
{
    *area = 0.0;
    if (!uv || uv->npoints < 1 || !uv->points) return -1;
    const bool trimmed = really_trimmed(uv);
    if (uv->degree <= 1 && !trimmed) {
        std::vector<double> p(3 * static_cast<size_t>(uv->npoints));
        for (int i = 0; i < uv->npoints; ++i) {
            // The origin must be added: the term of an open piece depends on its absolute v, and
            // the curves of one loop may have different origins.
            p[3 * i] = uv->points[4 * i] + uv->origin.x;
            p[3 * i + 1] = uv->points[4 * i + 1] + uv->origin.y;
        }
        *area = area_term(p.data(), 3, uv->npoints);
        return 0;
    }
    if (uv->degree >= FIT_DEGREE_LIMIT) return pcurve_area_xy(uv, area);
    if (uv->degree < 1) return -1;
    // Integer division estimates the spans: 7 points of degree 3 give 2, hence 8 steps and 9
    // samples. With fewer points than the degree k is 0, and the one sample gives area 0.
    const int k = (uv->npoints / uv->degree) * SAMPLES_PER_SPAN;
    double s, e;
    pcurve_param_range(uv, &s, &e);
    std::vector<double> t(static_cast<size_t>(k) + 1), p(3 * (static_cast<size_t>(k) + 1));
    for (int i = 0; i <= k; ++i) t[i] = k > 0 ? s + (e - s) * i / k : s;
    if (eval_pcurve_pts(uv, k + 1, t.data(), 0, p.data()) != 0) return -1;
    *area = area_term(p.data(), 3, k + 1);
    return 0;
}

int reverse_uv_curve(GCO_Pcurve* uv)
{
    if (!uv || !uv->points) return 0;
    // All four numbers of a control point move together, so each weight stays with its point.
    for (int i = 0, j = uv->npoints - 1; i < j; ++i, --j)
        for (int c = 0; c < 4; ++c) std::swap(uv->points[4 * i + c], uv->points[4 * j + c]);
    if (uv->kind == 'n' && uv->knots) {
        // Example: 4 points of degree 2 with knots 0 0 1 3 3 become 0 0 2 3 3, and extents 0.5 to
        // 3 become 0 to 2.5. The extents have to be mirrored with the knots, or a trimmed curve
        // would keep the wrong piece. A separate buffer is used because each new knot needs an old
        // one from the other end.
        const int n = uv->npoints + uv->degree - 1;
        const double last = last_knot(uv);
        std::vector<double> mirrored(static_cast<size_t>(std::max(n, 0)));
        for (int j = 0; j < n; ++j) mirrored[j] = last - uv->knots[n - 1 - j];
        std::copy(mirrored.begin(), mirrored.end(), uv->knots);
        const double s = uv->extents[0], e = uv->extents[1];
        uv->extents[0] = last - e;
        uv->extents[1] = last - s;
    }
    // The cached samples belong to the curve as it was.
    free_pcurve_eval_data(&uv->eval_cache);
    return 0;
}

int curve_ends_3d(GCO_Block* block, int curve_id, double* ends)
{
    if (!brep_is_curve(block, curve_id)) return -1;
    const double t[2] = {0.0, 1.0};
    return eval_curve_pts(block->gco_data, curve_id, 2, t, 1, ends) == 0 ? 0 : -1;
}

int check_single_loop_closure(GCO_Block* block, int curve_id)
{
    if (!brep_is_curve(block, curve_id)) return -1;
    const double t[4] = {0.0, QUARTER_1, QUARTER_2, 1.0};
    double P[12];
    if (eval_curve_pts(block->gco_data, curve_id, 4, t, 1, P) != 0) return -1;
    const double d1 = std::sqrt(sq(P + 3, P)), d2 = std::sqrt(sq(P + 6, P));
    const double gap = std::sqrt(sq(P + 9, P));
    // A units_factor near zero would blow up the division, so the tolerance is then used unscaled.
    const double tol =
        units_factor <= 1e-4 ? SINGLE_LOOP_GAP_MM : SINGLE_LOOP_GAP_MM / units_factor;
    // An end farther from the start than both inner samples belongs to an open curve, however
    // small the gap. With units_factor 1, a curve that passes this and the size check below is
    // accepted silently at a gap of 0.01, with a warning at 0.05, and refused at 0.2.
    if (gap > d1 && gap > d2) return -1;
    if (gap > tol) return -1;
    if (gap <= CLOSED_FRACTION * tol) return 0;
    // A curve smaller than the tolerance closes on nothing.
    if (tol > d1 && tol > d2) return -1;
    print_warn_message("Warning: single loop curve gap %f - continuing\n", gap);
    return 0;
}

int uv_curve_end_points(GCO_Pcurve* uv, GCO_Block* block, double* ends)
{
    if (!uv || pcurve_end_points(uv, ends) != 0) return -1;
    int surface = 0, curve = 0;
    util_edge_get_links(uv, &surface, &curve);
    double C[6];
    if (curve_ends_3d(block, curve, C) != 0 || !brep_is_surface(block, surface)) return -1;
    double S_s[3], S_e[3];
    const double start_uv[2] = {ends[0], ends[1]}, end_uv[2] = {ends[3], ends[4]};
    if (eval_surface_pts(block->gco_data, surface, 1, start_uv, S_s) != 0) return -1;
    // Without a surface point at the end there is nothing to compare, so the ends are returned as
    // they are and the curve is not aligned.
    if (eval_surface_pts(block->gco_data, surface, 1, end_uv, S_e) != 0) return 0;
    const double A = sq(S_s, C), B = sq(S_s, C + 3), Cd = sq(S_e, C), D = sq(S_e, C + 3);
    // A and D measure the curves as running alike, B and Cd as running opposite. The start alone
    // must favour the opposite reading, and then the end or the sum of both must agree. On a
    // closed curve the four are nearly equal, and A equal to B leaves it as it is.
    if (A > B && (D > Cd || A + D > B + Cd)) {
        reverse_pcurve(&uv);
        for (int c = 0; c < 3; ++c) std::swap(ends[c], ends[3 + c]);
    }
    return 0;
}

int match_curve_ends(const double* a, const double* b, double tol, int* da, int* db)
{
    // Indices 0 and 1 use the end of a, 2 and 3 its start; even ones use the start of b. Index 1
    // thus means +1, -1. A tie goes to the lowest index, so two curves touching at both ends come
    // out as +1, +1 when their running order fits.
    const double d[4] = {sq(a + 3, b), sq(a + 3, b + 3), sq(a, b), sq(a, b + 3)};
    const int best = static_cast<int>(std::min_element(d, d + 4) - d);
    if (!(d[best] < tol * tol)) return -1;
    *da = best < 2 ? 1 : -1;
    *db = best % 2 == 0 ? 1 : -1;
    return 0;
}

int match_point_to_curve_ends(const double* point, const double* b, double tol, int* db)
{
    const double start = sq(point, b), end = sq(point, b + 3);
    // On a tie the end wins and b is taken as running against the loop, as happens when b is a
    // closed curve.
    const bool at_end = end <= start;
    if (!((at_end ? end : start) < tol * tol)) return -1;
    *db = at_end ? -1 : 1;
    return 0;
}

int match_curves_with_next(const double* a, const double* b, const double* c, double tol, int* da,
                           int* db)
{
    auto dist = [](const double* p, const double* q) { return std::sqrt(sq(p, q)); };
    const double gap_end = std::min(dist(b + 3, c), dist(b + 3, c + 3));
    const double gap_start = std::min(dist(b, c), dist(b, c + 3));
    const double cost[4] = {dist(b, a + 3) + gap_end, dist(b + 3, a + 3) + gap_start,
                            dist(b, a) + gap_end, dist(b + 3, a) + gap_start};
    // Each cost is the gap from a to b plus the gap from b's other end to the nearer end of c. Two
    // plain distances are added, hence the limit of 2 * tol instead of a squared one.
    const int best = static_cast<int>(std::min_element(cost, cost + 4) - cost);
    if (!(cost[best] < 2 * tol)) return -1;
    *da = best < 2 ? 1 : -1;
    *db = best % 2 == 0 ? 1 : -1;
    return 0;
}

namespace {

// The meeting point and tangent of a curve at normalised t; the control point
// index that lies there.
struct Curve_End {
    double P[3] = {0, 0, 0}, T[3] = {0, 0, 0};
    bool tangent = false;
    int pole = 0;
};

// The end control point and origin serve as a fallback. If the evaluation succeeds, its point
// replaces them, and on a trimmed curve that point need not be the control point.
Curve_End curve_end(GCO_Pcurve* pc, bool at_end)
{
    Curve_End e;
    e.pole = at_end ? pc->npoints - 1 : 0;
    for (int c = 0; c < 3; ++c) e.P[c] = pc->points[4 * e.pole + c];
    e.P[0] += pc->origin.x;
    e.P[1] += pc->origin.y;
    e.P[2] += pc->origin.z;
    const double t = at_end ? 1.0 : 0.0;
    double out[6];
    if (eval_pcurve_derivs_by_kind(pc, 1, &t, 1, out) == 0) {
        std::copy(out, out + 3, e.P);
        std::copy(out + 3, out + 6, e.T);
        e.tangent = e.T[0] * e.T[0] + e.T[1] * e.T[1] + e.T[2] * e.T[2] >= TANGENT_SQUARED;
    }
    return e;
}

// Control points are stored relative to the origin, so it is taken off again. The weight is left
// alone.
void move_pole(GCO_Pcurve* pc, int pole, const double* to)
{
    pc->points[4 * pole] = to[0] - pc->origin.x;
    pc->points[4 * pole + 1] = to[1] - pc->origin.y;
    pc->points[4 * pole + 2] = to[2] - pc->origin.z;
    free_pcurve_eval_data(&pc->eval_cache);
}

} // namespace

void join_uv_curve_ends(GCO_Pcurve* a, int da, GCO_Pcurve* b, int db)
{
    if (!a || !b || a->npoints < 1 || b->npoints < 1 || !a->points || !b->points) return;
    const Curve_End ea = curve_end(a, da > 0), eb = curve_end(b, db <= 0);
    const bool a_trimmed = a->trim == 1, b_trimmed = b->trim == 1;
    // Moving the end control point of a trimmed curve would not bring its trimmed end to the
    // target, so such a curve stays put and an untrimmed partner comes to it.
    if (a_trimmed && b_trimmed) return;
    if (a_trimmed) return move_pole(b, eb.pole, ea.P);
    if (b_trimmed) return move_pole(a, ea.pole, eb.P);
    double to[3];
    for (int c = 0; c < 3; ++c) to[c] = 0.5 * (ea.P[c] + eb.P[c]);
    double s1, s2, X[3];
    // The crossing of the tangents extends both curves in their own direction. Ends (0.998, 0)
    // heading along u and (1, 0.002) heading along v meet at the corner (1, 0), where the midpoint
    // (0.999, 0.001) would bend both. Near-parallel tangents cross far away, and the distance
    // limit then keeps the midpoint.
    const double gap2 = sq(ea.P, eb.P);
    if (ea.tangent && eb.tangent && intersect_lines_3d(ea.P, ea.T, eb.P, eb.T, &s1, &s2, X) == 1 &&
        sq(X, ea.P) <= CROSSING_FACTOR * gap2 && sq(X, eb.P) <= CROSSING_FACTOR * gap2)
        std::copy(X, X + 3, to);
    move_pole(a, ea.pole, to);
    move_pole(b, eb.pole, to);
}

int insert_null_edge(GCO_Face* face, int domain, int slot, const double* p, const double* q,
                     int surface, int capacity)
{
    // Counts the slots of all domains, because they share the arrays and the domains behind this
    // one move up as well. The room is checked before the curve is made, so a refusal leaves
    // nothing to undo.
    const int total = static_cast<int>(face_entry_count(face));
    if (domain < 0 || domain >= face->ndom || slot < 0 || slot >= total || total + 1 > capacity)
        return -1;
    const double points[8] = {p[0], p[1], 0.0, 1.0, q[0], q[1], 0.0, 1.0};
    const double knots[2] = {0.0, 1.0}, origin[3] = {0.0, 0.0, 0.0}, extents[2] = {0.0, 1.0};
    GCO_Pcurve* uv = create_pcurve(GCO_PCURVE_NURBS, 1, 2, points, knots, origin, 0, extents, 0, 0,
                                   0, NULL_EDGE_IGES_TYPE, 1);
    if (!uv) return -1;
    util_edge_set_link(uv, EDGE_LINK_SURFACE, surface);
    // Runs from the top down so that no slot is overwritten before it has been copied.
    for (int k = total; k > slot + 1; --k) {
        face->edgeptr[k] = face->edgeptr[k - 1];
        face->direction[k] = face->direction[k - 1];
        face->edgecurve[k] = face->edgecurve[k - 1];
    }
    face->edgeptr[slot + 1] = 0;
    face->direction[slot + 1] = 1;
    face->edgecurve[slot + 1] = uv;
    ++face->nedges[domain];
    return 0;
}

void report_unmatched_curves(int first, int second, const double* a, const double* b)
{
    print_error_message("  Face edge curves %d & %d do not match\n", first, second);
    print_error_message("  End points of non-matching curves\n");
    print_error_message(" %f %f %f %f %f %f\n", a[0], a[1], a[2], a[3], a[4], a[5]);
    print_error_message(" %f %f %f %f %f %f\n", b[0], b[1], b[2], b[3], b[4], b[5]);
}

// Prints nothing when the id is not a curve or cannot be evaluated, which lets the trace call it
// for null edges too.
void print_edge_curve_ends(GCO_Block* block, int curve_id)
{
    double e[6];
    if (curve_ends_3d(block, curve_id, e) != 0) return;
    print_error_message(" %f %f %f %f %f %f\n", e[0], e[1], e[2], e[3], e[4], e[5]);
}
