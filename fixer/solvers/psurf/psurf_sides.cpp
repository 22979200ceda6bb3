/*
 * Bends a B-spline net so that its constrained boundaries lie on their target curves.
 * fix_psurf_sides carries one array of four corner points through the whole run: read from the
 * net, moved by fix_psurf_corners, pulled onto edge end points, then used by the net blend and as
 * the ends of each boundary refit. Side_State hands what the vertex pass found about a side to the
 * later passes, which pass over a side that is not ready. Poles are four doubles relative to the
 * psurface's origin, while corners and vertices are absolute.
 */
#include "fixer/solvers/psurf/psurf_sides.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "fixer/constraints/surface_comparison.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/core/surface_intersection_points.h"
#include "fixer/solvers/psurf/psurf_edge_refits.h"
#include "fixer/solvers/psurf/psurf_edge_vertices.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/settings.h"

namespace {

constexpr int kCorners = 4;
// The two sides (forms) of each corner, first tried first, with the keys of
// the corner traces.
struct Corner_Sides {
    int first, second;
    const char* first_key;
    const char* second_key;
};
// Row k belongs to corner k of the net: 0 and 1 are the first and last pole of the first row, 2
// and 3 those of the last row. Each entry must name the two sides that meet there, because
// fix_psurf_corners averages their hits.
constexpr Corner_Sides kCornerSides[kCorners] = {
    {EDGE_SIDE_VMIN, EDGE_SIDE_UMIN, "02", "10"},
    {EDGE_SIDE_VMIN, EDGE_SIDE_UMAX, "20", "13"},
    {EDGE_SIDE_VMAX, EDGE_SIDE_UMIN, "03", "10"},
    {EDGE_SIDE_UMAX, EDGE_SIDE_VMAX, "01", "13"},
};
// Walking order of the sides with their first and second corners.
struct Walk {
    int side, first, second;
};
// Runs round the boundary as a closed loop, corners 0, 1, 3, 2 and back to 0, so VMAX and UMIN go
// against their pole order here. kRefit lists the sides in pole order instead, because refit_side
// pairs the first corner with pole 0.
constexpr Walk kWalk[4] = {
    {EDGE_SIDE_VMIN, 0, 1}, {EDGE_SIDE_UMAX, 1, 3}, {EDGE_SIDE_VMAX, 3, 2}, {EDGE_SIDE_UMIN, 2, 0}};
// Refit order of the sides with the corners at the boundary's start and end.
constexpr Walk kRefit[4] = {
    {EDGE_SIDE_VMIN, 0, 1}, {EDGE_SIDE_VMAX, 2, 3}, {EDGE_SIDE_UMIN, 0, 2}, {EDGE_SIDE_UMAX, 1, 3}};
// A corner hit further than this from its target is traced.
constexpr double kCornerTrace = 0.005;
constexpr double kParallelNormals = 0.17;

Vec3 v3(const double* p)
{
    return Vec3{p[0], p[1], p[2]};
}
Vec3 sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

// The corner onto one target. 1 hit, 0 missed, -1 unknown target type.
int project_corner(void* target, int type, const Vec3& P, Vec3* foot, double* dist)
{
    const double Q[3] = {P.x, P.y, P.z};
    double F[3], u = 0;
    int rc;
    switch (type) {
    case GCO_CONIC:
        rc = project_point_to_conic_numeric(static_cast<GCO_Conic*>(target), Q, F, &u, dist);
        break;
    case GCO_STRING:
        rc = nearest_point_on_string(static_cast<GCO_String*>(target), Q, F, &u, dist);
        break;
    case GCO_PCURVE: {
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(target);
        rc = project_point_to_pcurve(pc, Q, F, &u, dist);
        double lo, hi;
        pcurve_param_range(pc, &lo, &hi);
        // With a range of 0 to 2 the slack is 0.1, so u = 2.05 still hits and u = 2.2 is a miss.
        // The -1 set for a miss becomes a return of 0 below, which keeps it apart from an unknown
        // target type.
        const double slack = (hi - lo) / 20.0;
        if (rc == 0 && (u < lo - slack || u > hi + slack)) rc = -1;
        break;
    }
    default: return -1;
    }
    if (rc != 0) return 0;
    *foot = v3(F);
    return 1;
}

// Takes the normal as the unit cross product of the two vectors that follow the foot in R. Where
// that product fails, the normal is evaluated at the projected uv instead, so a degenerate spot
// need not end in -1.
int surface_normal_at(GCO_Block* block, int surf, const Vec3& P, double x, Vec3* foot, Vec3* n)
{
    const double Q[3] = {P.x, P.y, P.z};
    double R[9], uv[2] = {0, 0};
    if (fixer_slot_type(block, surf) < 0 ||
        project_point_to_surface(Q, block->gco_data, surf, 0.01 * x, 0, 1, R, uv) != 0)
        return -1;
    *foot = v3(R);
    if (vec_cross_unit(v3(R + 3), v3(R + 6), n, x) == 0) return 0;
    double N[3];
    if (eval_surface_normal_uv(block->gco_data, surf, uv, N) != 0) return -1;
    *n = v3(N);
    return 0;
}

} // namespace

int corner_point_on_two_surfaces(GCO_Block* block, int surf_a, int surf_b, double x, Vec3* point)
{
    Vec3 A, B, na, nb, cross;
    // The second projection starts from the foot on the first surface, so both normals are taken
    // close to the same place. The caller's point is still unchanged if a projection or the angle
    // test fails.
    if (surface_normal_at(block, surf_a, *point, x, &A, &na) != 0 ||
        surface_normal_at(block, surf_b, A, x, &B, &nb) != 0)
        return -1;
    vec_cross(na, nb, &cross);
    if (vec_length(cross) < kParallelNormals) return -1;
    double uva[2] = {0, 0}, uvb[2] = {0, 0};
    return point_on_surface_intersection(block, surf_a, surf_b, x, point, nullptr, nullptr, uva,
                                         uvb, 0);
}

int fix_psurf_corners(const Fix_Context& c, const Psurf_Side_Target* sides, double* corners)
{
    for (int k = 0; k < kCorners; ++k) {
        const Corner_Sides& cs = kCornerSides[k];
        const int forms[2] = {cs.first, cs.second};
        const char* keys[2] = {cs.first_key, cs.second_key};
        Vec3 hit[2];
        bool got[2] = {false, false};
        for (int j = 0; j < 2; ++j) {
            const Psurf_Side_Target& s = sides[forms[j] - 1];
            if (!s.constrained) continue;
            double d = 0;
            const int rc =
                project_corner(s.target, s.target_type, v3(corners + 3 * k), &hit[j], &d);
            // An unsupported target ends the whole pass, and corners handled before it keep their
            // new positions.
            if (rc < 0) return -1;
            got[j] = rc == 1;
            if (got[j] && d > kCornerTrace)
                fix_message(
                    Fix_Channel::Info_Trace,
                    "Unfixed corner - in psurf corner fix point %s dist %f\n     at %f %f %f\n",
                    keys[j], d, hit[j].x, hit[j].y, hit[j].z);
        }
        Vec3 P;
        if (got[0] && got[1]) {
            P = Vec3{0.5 * (hit[0].x + hit[1].x), 0.5 * (hit[0].y + hit[1].y),
                     0.5 * (hit[0].z + hit[1].z)};
            // The intersection works on the copy Q, so the midpoint in P survives a failure. For
            // hits at z = 0 and z = 0.02 with equal x and y, it starts from z = 0.01.
            Vec3 Q = P;
            if (corner_point_on_two_surfaces(c.block, sides[forms[0] - 1].target_surf,
                                             sides[forms[1] - 1].target_surf, 0.1 * c.gap_tol,
                                             &Q) == 0)
                P = Q;
            else
                fix_message(Fix_Channel::Info_Trace,
                            "Parallel constraint surfs corner intersection calc");
        } else if (got[0] || got[1]) {
            P = got[0] ? hit[0] : hit[1];
        } else {
            continue;
        }
        corners[3 * k] = P.x;
        corners[3 * k + 1] = P.y;
        corners[3 * k + 2] = P.z;
    }
    return 0;
}

namespace {

// Cumulative chord lengths of n poles read by at(i).
template <typename F>
std::vector<double> chord(int n, F at)
{
    // Only x, y and z enter the lengths, not the weight. n must be at least 1, because fractions
    // reads the last entry as the total length.
    std::vector<double> a(n, 0.0);
    for (int i = 1; i < n; ++i) {
        const double* p = at(i - 1);
        const double* q = at(i);
        a[i] = a[i - 1] + std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                                    (q[2] - p[2]) * (q[2] - p[2]));
    }
    return a;
}

// The fractions of index i along two opposite boundaries, with the fallbacks
// of a degenerate boundary: the other one, then the index.
void fractions(const std::vector<double>& b0, const std::vector<double>& b1, int i, int n,
               double* e, double* f)
{
    const double t0 = b0.back(), t1 = b1.back();
    const double by_index = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    // A boundary collapsed to a point has no length to divide by. If both boundaries are collapsed
    // and n is 5, index 1 gives 0.25 for both fractions.
    if (t0 <= 1e-7) {
        *e = *f = t1 <= 1e-7 ? by_index : b1[i] / t1;
        return;
    }
    *e = b0[i] / t0;
    *f = t1 <= 1e-7 ? *e : b1[i] / t1;
}

} // namespace

void blend_psurf_corner_shift(GCO_Psurface* ps, const double* corners, const int* flags)
{
    const int nr = ps->nrows, nc = ps->ncols;
    const int pole_r[kCorners] = {0, 0, nr - 1, nr - 1}, pole_c[kCorners] = {0, nc - 1, 0, nc - 1};
    // An unflagged corner gets a zero shift but still takes part in the blend, which holds that
    // corner still.
    Vec3 d[kCorners];
    for (int k = 0; k < kCorners; ++k) {
        const double* P = ps->rows[pole_r[k]] + 4 * pole_c[k];
        d[k] = flags[k] ? Vec3{corners[3 * k] - (P[0] + ps->origin.x),
                               corners[3 * k + 1] - (P[1] + ps->origin.y),
                               corners[3 * k + 2] - (P[2] + ps->origin.z)}
                        : Vec3{0, 0, 0};
    }
    // All four length tables are finished before any pole moves; measured inside the loop, they
    // would change with the poles already shifted.
    const std::vector<double> a0 = chord(nc, [&](int i) { return ps->rows[0] + 4 * i; });
    const std::vector<double> a1 = chord(nc, [&](int i) { return ps->rows[nr - 1] + 4 * i; });
    const std::vector<double> b0 = chord(nr, [&](int i) { return ps->rows[i]; });
    const std::vector<double> b1 = chord(nr, [&](int i) { return ps->rows[i] + 4 * (nc - 1); });
    for (int m = 0; m < nr; ++m)
        for (int g = 0; g < nc; ++g) {
            double e, f, l, k;
            fractions(b0, b1, m, nr, &e, &f);
            fractions(a0, a1, g, nc, &l, &k);
            // e and f are row fractions along the first and last column, l and k column fractions
            // along the first and last row. Mixing them gives one (u, v) per pole even where
            // opposite boundaries are spaced differently.
            const double w = 0.5 * (k + l), v = (1 - w) * e + w * f, u = v * k + (1 - v) * l;
            // The four factors sum to 1, so equal corner shifts move the whole net without
            // distorting it. For u = 0.25 and v = 0.5 they are 0.375, 0.125, 0.375 and 0.125; at a
            // corner pole its own factor is 1 and the others are 0.
            const double c0 = (1 - u) * (1 - v), c1 = u * (1 - v), c2 = (1 - u) * v, c3 = u * v;
            double* P = ps->rows[m] + 4 * g;
            P[0] += c0 * d[0].x + c1 * d[1].x + c2 * d[2].x + c3 * d[3].x;
            P[1] += c0 * d[0].y + c1 * d[1].y + c2 * d[2].y + c3 * d[3].y;
            P[2] += c0 * d[0].z + c1 * d[1].z + c2 * d[2].z + c3 * d[3].z;
        }
    free_psurface_eval_data(&ps->eval_cache);
}

namespace {

// What the vertex stage leaves for each side: its end points and the edge's
// tangent at the first, with the sign of the target against the edge.
struct Side_State {
    Vec3 P1{0, 0, 0}, P2{0, 0, 0}, tangent{0, 0, 0};
    int sign = 1;
    // Entry 0 is for the walk's first corner, entry 1 for its second; the value tells which end
    // point lies there. An edge running against the walk therefore gives 1 and 0.
    int codes[2] = {-1, -1};
    bool ready = false;
};

// Code of a corner against the edge's end points: 0 at P1, 1 at P2, -1 neither.
int corner_code(const double* corner, const Vec3& P1, const Vec3& P2, double tol2)
{
    const Vec3 C = v3(corner);
    const Vec3 a = sub(C, P1), b = sub(C, P2);
    if (point_dot(a, a) < tol2) return 0;
    if (point_dot(b, b) < tol2) return 1;
    return -1;
}

// Step 5 for one side: vertices onto the target, corner codes, the sign.
int side_vertices(const Fix_Context& c, const Psurf_Side_Target& s, const Walk& w,
                  const double* corners, double tol2, Side_State* st)
{
    // A failure here does not stop the side, which goes on with the vertices as they stand. The
    // end points must be read after this call, since it can move them.
    if (fix_psurf_edge_vertices(c, c.edge_data[s.edge], s.target, s.target_type, s.target_surf) !=
            0 &&
        fix_solid_debug == 1)
        fix_message(Fix_Channel::Trace, "Failure in vertex constraints for edge %d",
                    c.edge_data[s.edge].edge);
    const GCO_Vertex* v1 = vertex_of_row(c, c.edge_data[s.edge].start_vertex);
    const GCO_Vertex* v2 = vertex_of_row(c, c.edge_data[s.edge].end_vertex);
    const int curve = edge_curve(c, s.edge);
    if (!v1 || !v2 || curve < 0) return -1;
    st->P1 = v1->org;
    st->P2 = v2->org;
    st->codes[0] = corner_code(corners + 3 * w.first, st->P1, st->P2, tol2);
    st->codes[1] = corner_code(corners + 3 * w.second, st->P1, st->P2, tol2);
    Vec3 foot, target_tangent;
    double u;
    if (curve_tangent_at(c.block, curve, st->P1, &foot, &u, &st->tangent) != 0 ||
        record_tangent_at(s.target, s.target_type, st->P1, &foot, &u, &target_tangent) != 0)
        return -1;
    st->sign = point_dot(st->tangent, target_tangent) < 0 ? -1 : 1;
    st->ready = true;
    return 0;
}

// The pole index of side's boundary pole i and the side's pole count.
double* side_pole(GCO_Psurface* ps, int side, int i)
{
    // Returns a pointer into the live net, so writing through it moves the pole, in coordinates
    // relative to the origin. On the V sides i counts columns, on the U sides rows.
    switch (side) {
    case EDGE_SIDE_VMIN: return ps->rows[0] + 4 * i;
    case EDGE_SIDE_VMAX: return ps->rows[ps->nrows - 1] + 4 * i;
    case EDGE_SIDE_UMIN: return ps->rows[i];
    default: return ps->rows[i] + 4 * (ps->ncols - 1);
    }
}

// Step 8 for one side: the orientation, the refit, the fallback, the edge curve.
int refit_side(const Fix_Context& c, int S, Psurf_Side_Target& s, const Walk& w,
               const Side_State& st, const double* corners)
{
    GCO_Psurface* ps = psurface_of(c.block, S);
    if (!ps) return -1;
    const double Q[3] = {st.P1.x, st.P1.y, st.P1.z};
    double R[9], uv[2] = {0, 0};
    if (project_point_to_psurface(Q, ps, 0.01, 0, 1, R, uv) != 0) return -1;
    const bool row = w.side == EDGE_SIDE_VMIN || w.side == EDGE_SIDE_VMAX;
    const Vec3 along = row ? v3(R + 3) : v3(R + 6);
    // Combines side against edge with edge against target into side against target. If the side
    // runs against the edge and the edge against the target (sign -1), the result is 1: side and
    // target agree.
    const int orientation = point_dot(along, st.tangent) < 0 ? -st.sign : st.sign;
    const int n = row ? ps->ncols : ps->nrows;
    std::vector<double> work(4 * n);
    for (int i = 0; i < n; ++i) {
        const double* P = side_pole(ps, w.side, i);
        work[4 * i] = P[0] + ps->origin.x;
        work[4 * i + 1] = P[1] + ps->origin.y;
        work[4 * i + 2] = P[2] + ps->origin.z;
        work[4 * i + 3] = P[3];
    }
    double* knots = psurface_knots_copy(ps, row);
    if (!knots) return -1;
    Psurf_Side side;
    side.psurf = S;
    side.side = w.side;
    side.orientation = orientation;
    side.gap_tol = c.gap_tol;
    side.A = v3(corners + 3 * w.first);
    side.B = v3(corners + 3 * w.second);
    side.count = n;
    side.degree = row ? ps->degree_u : ps->degree_v;
    side.knots = knots;
    side.work = work.data();
    const int rc = fix_psurf_edge(c.block, side, &s.target, &s.target_type);
    std::free(knots);
    // Looked up again, and the last pole index recomputed below, because a refit can insert knots
    // and leave the net with another pole count than n.
    ps = psurface_of(c.block, S);
    if (rc != 0 && ps) {
        const int last = (row ? ps->ncols : ps->nrows) - 1;
        double* E[2] = {side_pole(ps, w.side, 0), side_pole(ps, w.side, last)};
        const Vec3 before[2] = {v3(E[0]), v3(E[1])};
        const Vec3 to[2] = {side.A, side.B};
        // Fallback after a failed refit: just the two end poles go to the corners, so the boundary
        // still meets its neighbours there. The edge curve below is made in this case too.
        for (int e = 0; e < 2; ++e) {
            E[e][0] = to[e].x - ps->origin.x;
            E[e][1] = to[e].y - ps->origin.y;
            E[e][2] = to[e].z - ps->origin.z;
        }
        free_psurface_eval_data(&ps->eval_cache);
        fix_message(Fix_Channel::Trace, "cshift %.8f %.8f %.8f  %.8f %.8f %.8f", before[0].x,
                    before[0].y, before[0].z, before[1].x, before[1].y, before[1].z);
        fix_message(Fix_Channel::Trace, "cshift %.8f %.8f %.8f  %.8f %.8f %.8f", E[0][0], E[0][1],
                    E[0][2], E[1][0], E[1][1], E[1][2]);
    } else if (rc == 0) {
        fix_message(Fix_Channel::Trace, "psurf %d constrained to surface %d", S, s.target_surf);
    }
    if (fix_psurf_edge_curve(c, c.edge_data[s.edge], s.target, s.target_type, st.sign) != 0) {
        fix_message(Fix_Channel::Trace, "New cfix error");
        return -1;
    }
    return 0;
}

} // namespace

int fix_psurf_sides(const Fix_Context& c, int face, Psurf_Side_Target* sides)
{
    if (units_factor == 0.0) units_factor = 1.0;
    const int S = c.records[face].surf_gco_id;
    GCO_Psurface* ps = psurface_of(c.block, S);
    if (!ps) return -1;
    fix_message(Fix_Channel::Trace, "psurf %d fix", S);
    double corners[12];
    psurface_corner_points(ps, corners);
    if (fix_psurf_corners(c, sides, corners) != 0)
        fix_message(Fix_Channel::Trace, "Error in psurf corner constraints fix");
    // A squared distance that shrinks with the units: 0.01 at a units_factor of 1, 0.001 at 10.
    const double tol2 = 1e-4 / (units_factor * units_factor);
    Side_State state[4];
    // This pass gathers the corner codes before the next one changes any corner, so the codes are
    // all measured against the same corner positions.
    for (const Walk& w : kWalk) {
        const Psurf_Side_Target& s = sides[w.side - 1];
        if (!s.constrained || s.edge < 0) continue;
        if (side_vertices(c, s, w, corners, tol2, &state[w.side - 1]) != 0) return -1;
    }
    for (const Walk& w : kWalk) {
        const Side_State& st = state[w.side - 1];
        if (!st.ready) continue;
        const Vec3 P[2] = {st.P1, st.P2};
        const int at[2] = {w.first, w.second};
        // A corner shared by two ready sides can be written by both, and the later side in walk
        // order then decides. An end with code -1 writes nothing.
        for (int j = 0; j < 2; ++j)
            if (st.codes[j] >= 0) {
                corners[3 * at[j]] = P[st.codes[j]].x;
                corners[3 * at[j] + 1] = P[st.codes[j]].y;
                corners[3 * at[j] + 2] = P[st.codes[j]].z;
            }
        if (st.codes[0] < 0 || st.codes[1] < 0)
            fix_message(Fix_Channel::Trace, "Psurf edge internal vertex point calcs required");
    }
    const int all[kCorners] = {1, 1, 1, 1};
    // Must come before the refits, which read their starting poles from the net and take these
    // same corners as their ends.
    blend_psurf_corner_shift(ps, corners, all);
    for (const Walk& w : kRefit) {
        const Side_State& st = state[w.side - 1];
        if (!st.ready) continue;
        if (refit_side(c, S, sides[w.side - 1], w, st, corners) != 0) return -1;
    }
    return 0;
}
