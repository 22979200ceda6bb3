/*
 * Projects a point by trying the corners of a psurface's parameter box and walking from those that
 * are near but not near enough. One Search record goes through all corners with the tolerances,
 * step limits and best candidate, so a later corner competes with the earlier ones. visit_corner
 * accepts, skips or searches; boundary_walk moves along one parameter at a time, and walk_step
 * decides what happens at a degenerate, closed or open side. The corner tests read the knots in
 * the psurface projection workspace, which therefore has to be filled before the search starts.
 */
#include <cmath>

#include "gco/store/surface_records.h"
#include "geometry/surfaces/projection/psurface_inversion.h"
#include "geometry/surfaces/projection/psurface_point_eval.h"

namespace {

double dist2(const double* a, const double* P)
{
    return (a[0] - P[0]) * (a[0] - P[0]) + (a[1] - P[1]) * (a[1] - P[1]) +
           (a[2] - P[2]) * (a[2] - P[2]);
}

// Gradient of |S - P|^2 / -2 along the two tangents.
void gradients(const double* P, const double* S, double* gu, double* gv, double* su2, double* sv2)
{
    // A gradient divided by its squared tangent length is the parameter step to the foot of P on
    // that tangent, positive towards larger parameters. With d = (1,0,0) and Su = (2,0,0), gu is
    // 2, su2 is 4 and the step is 0.5.
    const double d[3] = {P[0] - S[0], P[1] - S[1], P[2] - S[2]};
    *gu = d[0] * S[3] + d[1] * S[4] + d[2] * S[5];
    *gv = d[0] * S[6] + d[1] * S[7] + d[2] * S[8];
    *su2 = S[3] * S[3] + S[4] * S[4] + S[5] * S[5];
    *sv2 = S[6] * S[6] + S[7] * S[7] + S[8] * S[8];
}

// Corner c = 2 x (u side) + (v side), side 0 low.
bool corner_degenerate_in_u(const Psurface_Sides& s, int c)
{
    // Corner 1 is thus u low and v high, corner 2 is u high and v low.
    return c / 2 == 0 ? degenerate_low(s.ucode) : degenerate_high(s.ucode);
}
bool corner_degenerate_in_v(const Psurface_Sides& s, int c)
{
    return c % 2 == 0 ? degenerate_low(s.vcode) : degenerate_high(s.vcode);
}

// Everything one call of the corner and boundary search shares.
struct Search {
    const double* P;
    const GCO_Psurface* ps;
    const Psurface_Sides& sd;
    int start_given;
    double given[2];
    // T is the squared tolerance, eps 1e-7 of each range, and L the longest single step: half the
    // range, or a quarter in a closed direction.
    double T, eps[2], L[2], centre[2], half[2];
    double best;
    bool found;
    double* S_out;
    double* uv_out;
    // One entry per side (u low, u high, v low, v high). A side's midpoint is evaluated at most
    // once in a call and shared by the walks from all corners.
    bool mid_tried[4], mid_ok[4];
    double mid[4][3], mid_q[4];
};

double lo_of(const Search& b, int d)
{
    return d == 0 ? b.sd.box.umin : b.sd.box.vmin;
}
double hi_of(const Search& b, int d)
{
    return d == 0 ? b.sd.box.umax : b.sd.box.vmax;
}
int code_of(const Search& b, int d)
{
    return d == 0 ? b.sd.ucode : b.sd.vcode;
}
int closed_of(const Search& b, int d)
{
    return d == 0 ? b.sd.closed_u : b.sd.closed_v;
}

void accept(Search* b, double H, const double* uv, const double* S)
{
    // The first candidate is taken whatever its distance, and later ones must be strictly nearer.
    // Success of the search therefore means that a candidate exists, not that it lies within the
    // tolerance.
    if (!(H < b->best) && b->found) return;
    b->found = true;
    b->best = H;
    b->uv_out[0] = uv[0];
    b->uv_out[1] = uv[1];
    for (int k = 0; k < 9; ++k) b->S_out[k] = S[k];
}

// With a given start only the corners on its side of each closed or
// degenerate direction.
void corners_to_visit(const Search& b, bool* visit)
{
    for (int c = 0; c < 4; ++c) visit[c] = true;
    if (b.start_given != 1) return;
    const double su = b.given[0], sv = b.given[1], cu = b.centre[0], cv = b.centre[1];
    auto keep_u = [&](bool high) {
        for (int c = 0; c < 4; ++c)
            if ((c / 2 == 1) != high) visit[c] = false;
    };
    auto keep_v = [&](bool high) {
        for (int c = 0; c < 4; ++c)
            if ((c % 2 == 1) != high) visit[c] = false;
    };
    const int uc = b.sd.ucode, vc = b.sd.vcode;
    // A degenerate side is a single point in space, so the start's other parameter decides which
    // of its two corners is used.
    if ((degenerate_low(uc) && su < cu) || (degenerate_high(uc) && su > cu)) keep_v(sv > cv);
    if (degenerate_low(vc) && sv < cv) keep_u(su > cu);
    if (degenerate_high(vc) && sv > cv && su != cu) keep_u(su > cu);
    // The low and high corners of a closed direction coincide in space, and the start tells which
    // end's parameter to use. With u closed on 0 to 1 and a start at 0.9, corners 0 and 1 drop
    // out. The filters add up: closed both ways can leave a single corner. A start exactly in the
    // centre drops none here.
    if (b.sd.closed_u && su != cu) keep_u(su > cu);
    if (b.sd.closed_v && sv != cv) keep_v(sv > cv);
}

// Seam test when a step leaves the box across an open direction while the
// other is closed: jump to the other half when the side's midpoint M is
// nearer to P than S is and S lies well away from M.
bool seam_jump(Search* b, int d, bool below, const double* S)
{
    // Sides are numbered by direction first, then low before high; d is the direction being left.
    const int i = 2 * d + (below ? 0 : 1);
    if (!b->mid_tried[i]) {
        b->mid_tried[i] = true;
        double uv[2];
        uv[d] = below ? lo_of(*b, d) : hi_of(*b, d);
        uv[1 - d] = b->centre[1 - d];
        double M[9];
        int hu = -1, hv = -1;
        b->mid_ok[i] = eval_psurface_point_derivs(uv, b->ps, M, &hu, &hv) == 0;
        if (b->mid_ok[i]) {
            for (int c = 0; c < 3; ++c) b->mid[i][c] = M[c];
            b->mid_q[i] = dist2(M, S);
        }
    }
    if (!b->mid_ok[i]) return false;
    const double h = dist2(S, b->P);
    // Squared form of two distance tests: P is farther from S than half the distance stored in
    // mid_q, and it is nearer to M than to S.
    return h > 0.25 * b->mid_q[i] && h > dist2(b->mid[i], b->P);
}

void other_half(const Search& b, int d, double* uv)
{
    // Half a period away and still inside the box: on 0 to 1, 0.2 becomes 0.7 and 0.8 becomes 0.3.
    uv[d] += uv[d] > b.centre[d] ? -b.half[d] : b.half[d];
}

// A walk step along direction d; true when the search ends after it.
bool walk_step(Search* b, int d, double g, double len2, int j, double* uv, const double* S,
               int* hints)
{
    const double lo = lo_of(*b, d), hi = hi_of(*b, d), L = b->L[d];
    const int code = code_of(*b, d);
    const bool closed = closed_of(*b, d), closed_other = closed_of(*b, 1 - d);
    double s = g / len2;
    // The step comes from a flat tangent, so it is capped where the surface may have curved away.
    if (s > L) s = L;
    if (s < -L) s = -L;
    double x = uv[d] + s;
    bool end = false;
    if (x < lo || x > hi) {
        const bool below = x < lo;
        const bool code_side = below ? degenerate_low(code) : degenerate_high(code);
        // The order of these cases matters, since a side can be degenerate and its direction
        // closed at once. Stepping over a side shrunk to a point comes out on the opposite half of
        // the other, closed direction; d itself stays put.
        if (code_side && closed_other) {
            other_half(*b, 1 - d, uv);
            s = 0;
        } else if (code == (kDegenerateLow | kDegenerateHigh) && closed) {
            // Enters from the opposite end, but 1e-4 of the range inside it, because that end is
            // degenerate too.
            s = (below ? hi - 1e-4 * (hi - lo) : lo + 1e-4 * (hi - lo)) - uv[d];
        } else if (code_side) {
            s = (below ? lo : hi) - uv[d];
        } else if (closed) {
            // Wraps by one period: on 0 to 1, a target of -0.1 becomes 0.9.
            s = x + (below ? hi - lo : lo - hi) - uv[d];
        } else if (closed_other) {
            // Without a jump the step stands, and the walk goes on outside the box.
            if (seam_jump(b, d, below, S)) {
                other_half(*b, 1 - d, uv);
                s = 0;
            }
        } else {
            // Open on both counts: a small overshoot may continue, as the walk can still come
            // back. On 0 to 1, L is 0.5, so a target of 1.08 goes on and 1.15 ends the search. A
            // start value in the far half ends it at any overshoot.
            const bool given_far = b->start_given == 1 && (below ? b->given[d] > b->centre[d]
                                                                 : b->given[d] < b->centre[d]);
            end = given_far || (below ? x < lo - 0.2 * L : x > hi + 0.2 * L);
        }
    } else if (std::fabs(s) < b->eps[d] && j > 0) {
        double at[2] = {uv[0], uv[1]}, E[9];
        at[d] = x;
        if (eval_psurface_point_derivs(at, b->ps, E, &hints[0], &hints[1]) == 0) {
            accept(b, dist2(E, b->P), at, E);
            end = true;
        }
    }
    uv[d] += s;
    return end;
}

// Halfway towards the far end of a direction when neither gradient can be
// used on a degenerate corner; false when there is nowhere to go.
bool half_move(double* x, double g, double lo, double hi, double h, bool closed)
{
    // On 0 to 1, x 0 with g positive moves to 0.5. At the end that g points to, a closed direction
    // goes half a period back instead, and an open one has no move left.
    if (g > 0 && *x < hi)
        *x += 0.5 * (hi - *x);
    else if (g > 0 && closed)
        *x -= h;
    else if (g < 0 && *x > lo)
        *x -= 0.5 * (*x - lo);
    else if (g < 0 && closed)
        *x += h;
    else
        return false;
    return true;
}

// The first step of a walk: settle one direction first on a surface closed
// in the other, and leave a stationary corner by 1 % towards the centre.
bool first_step_adjust(const Search& b, double* gu, double* gv, double su2, double sv2, double* uv)
{
    // Zeroing one gradient makes the caller's comparison pick the closed direction for this step.
    // It is not done when that direction's gradient is negligible beside the other or its tangent
    // too short to divide by.
    if (b.sd.closed_v && !b.sd.closed_u) {
        if (std::fabs(*gv) > 1e-4 * std::fabs(*gu) && sv2 > 1e-8) *gu = 0;
    } else if (b.sd.closed_u && !b.sd.closed_v) {
        if (std::fabs(*gu) > 1e-4 * std::fabs(*gv) && su2 > 1e-8) *gv = 0;
    }
    // With both gradients near zero a step would have no length and the walk would stay at the
    // corner. On 0 to 1 the nudge moves 0 to 0.005; a closed direction is moved alone.
    if (!(std::fabs(*gu) < 1e-9 && std::fabs(*gv) < 1e-9 && (su2 > 1e-9 || sv2 > 1e-9)))
        return false;
    if (b.sd.closed_u) {
        uv[0] += 0.01 * (b.centre[0] - uv[0]);
    } else if (b.sd.closed_v) {
        uv[1] += 0.01 * (b.centre[1] - uv[1]);
    } else {
        uv[0] += 0.01 * (b.centre[0] - uv[0]);
        uv[1] += 0.01 * (b.centre[1] - uv[1]);
    }
    return true;
}

// The search from corner c: at most 10 steps of one evaluation each.
void boundary_walk(Search* b, int c, double A, double* uv, double* S, double H, int* hints)
{
    for (int j = 0; j < 10; ++j) {
        double gu, gv, su2, sv2;
        gradients(b->P, S, &gu, &gv, &su2, &sv2);
        bool end = false;
        if (j == 0 && first_step_adjust(*b, &gu, &gv, su2, sv2, uv)) {
            // straight to the evaluation
        } else if (std::fabs(gu) > std::fabs(gv)) {
            // No check of su2 is needed: gu exceeds gv in size, so it is not zero, and neither is
            // the tangent it was formed with.
            end = walk_step(b, 0, gu, su2, j, uv, S, hints);
        } else if (sv2 > 1e-9) {
            end = walk_step(b, 1, gv, sv2, j, uv, S, hints);
        } else {
            // Neither direction gives a usable step, so the current point is offered as a
            // candidate before the walk jumps along the degenerate side or stops.
            accept(b, H, uv, S);
            const UvBox& x = b->sd.box;
            bool moved = false;
            if (corner_degenerate_in_u(b->sd, c))
                moved = half_move(&uv[1], gv, x.vmin, x.vmax, b->half[1], b->sd.closed_v);
            else if (corner_degenerate_in_v(b->sd, c))
                moved = half_move(&uv[0], gu, x.umin, x.umax, b->half[0], b->sd.closed_u);
            if (!moved) return;
        }
        double E[9];
        // Evaluated even after walk_step has ended the search, so the last position can still be
        // accepted.
        if (eval_psurface_point_derivs(uv, b->ps, E, &hints[0], &hints[1]) == 0) {
            for (int k = 0; k < 9; ++k) S[k] = E[k];
            H = dist2(S, b->P);
            if (H < A && j > 0 && (H < b->best || !b->found)) {
                accept(b, H, uv, S);
                // Being within the tolerance stops the walk from the fourth round on; earlier
                // rounds keep improving the point.
                if (b->best < b->T && j > 2) end = true;
            }
        }
        if (end) return;
    }
}

// The span hint at a corner: the end span when it is longer than 0.001.
int corner_hint(const double* K, int p, int n, bool high)
{
    // The range runs from K[p - 1] to K[n - 1] and has n - p spans counted from 0. With p 3 and n
    // 6 the last span is 2. A shorter end span gives -1 instead of an index.
    if (high) return K[n - 1] - K[n - 2] > 0.001 ? n - p - 1 : -1;
    return K[p] - K[p - 1] > 0.001 ? 0 : -1;
}

// The corner pole stands for the corner point when the knots are clamped
// there.
bool corner_is_pole(const Search& b, int c)
{
    const Psurface_Projection_Workspace& w = psurface_projection_workspace();
    const GCO_Psurface* ps = b.ps;
    // The outermost p knots must all sit at the corner's parameter; as knots do not decrease,
    // testing the first and last of them is enough. For degree 3 at the low end these are K[0] and
    // K[2].
    auto clamped = [](const double* K, int m, int p, int n, double x, double e, bool high) {
        return high ? std::fabs(x - K[n - 1]) < e && std::fabs(x - K[m - 1]) < e
                    : std::fabs(x - K[0]) < e && std::fabs(x - K[p - 1]) < e;
    };
    const bool uh = c / 2 == 1, vh = c % 2 == 1;
    const double u = uh ? b.sd.box.umax : b.sd.box.umin, v = vh ? b.sd.box.vmax : b.sd.box.vmin;
    return clamped(w.u_knots, w.u_count, ps->degree_u, ps->ncols, u, b.eps[0], uh) &&
           clamped(w.v_knots, w.v_count, ps->degree_v, ps->nrows, v, b.eps[1], vh);
}

// One corner: accepted, searched from, or skipped. False when the corner
// cannot be evaluated.
bool visit_corner(Search* b, int c)
{
    const GCO_Psurface* ps = b->ps;
    const Psurface_Projection_Workspace& w = psurface_projection_workspace();
    const bool uh = c / 2 == 1, vh = c % 2 == 1;
    double uv[2] = {uh ? b->sd.box.umax : b->sd.box.umin, vh ? b->sd.box.vmax : b->sd.box.vmin};
    int hints[2] = {corner_hint(w.u_knots, ps->degree_u, ps->ncols, uh),
                    corner_hint(w.v_knots, ps->degree_v, ps->nrows, vh)};
    const bool degenerate = corner_degenerate_in_u(b->sd, c) || corner_degenerate_in_v(b->sd, c);
    // A corner counts as reached within tol, or within 50 tol if degenerate, since A is a squared
    // distance.
    const double A = degenerate ? 2500.0 * b->T : b->T;
    double S[9], H;
    bool evaluated = false;
    if (corner_is_pole(*b, c)) {
        // Rows run in v, and a pole takes four doubles, of which three are read. Poles are stored
        // relative to the surface origin, so it is added here.
        const double* pole = ps->rows[vh ? ps->nrows - 1 : 0] + 4 * (uh ? ps->ncols - 1 : 0);
        const double Q[3] = {pole[0] + ps->origin.x, pole[1] + ps->origin.y,
                             pole[2] + ps->origin.z};
        H = dist2(Q, b->P);
    } else {
        if (eval_psurface_point_derivs(uv, ps, S, &hints[0], &hints[1]) != 0) return false;
        evaluated = true;
        H = dist2(S, b->P);
    }
    // Beyond 100 times the acceptance distance the corner is skipped. With tol 0.001 that is 0.1
    // for an ordinary corner and 5 for a degenerate one. Where the pole stood in for the corner,
    // no surface evaluation was spent.
    if (H >= 1e4 * A) return true;
    // Walking and accepting both need the tangents, which the pole did not supply.
    if (!evaluated && eval_psurface_point_derivs(uv, ps, S, &hints[0], &hints[1]) != 0)
        return false;
    if (H >= A) {
        boundary_walk(b, c, A, uv, S, H, hints);
        return true;
    }
    if (!(H < b->best) && b->found) return true;
    accept(b, H, uv, S);
    if (!degenerate) return true;
    // A degenerate corner's point belongs to a whole side, so its parameter there is still
    // arbitrary. Two single steps move towards the better place, and the result counts only if it
    // is nearer.
    double d2 = H;
    for (int k = 0; k < 2; ++k)
        psurface_single_direction_step(b->P, ps, b->sd, S, uv, b->L[0], b->L[1], &d2);
    if (d2 < b->best) accept(b, d2, uv, S);
    return true;
}

} // namespace

int psurface_single_direction_step(const double* P, const GCO_Psurface* ps,
                                   const Psurface_Sides& sides, double* S, double* uv, double Lu,
                                   double Lv, double* dist2_out)
{
    double gu, gv, su2, sv2;
    gradients(P, S, &gu, &gv, &su2, &sv2);
    const UvBox& b = sides.box;
    // Steps are cut at a side that is degenerate or belongs to a closed direction; across an open
    // side they may leave the box.
    auto step = [](double* x, double g, double len2, double L, double lo, double hi, bool keep_lo,
                   bool keep_hi) {
        double d = g / len2;
        if (d > L) d = L;
        if (d < -L) d = -L;
        if (keep_lo && *x + d < lo)
            *x = lo;
        else if (keep_hi && *x + d > hi)
            *x = hi;
        else
            *x += d;
    };
    if (std::fabs(gu) > std::fabs(gv)) {
        step(&uv[0], gu, su2, Lu, b.umin, b.umax, degenerate_low(sides.ucode) || sides.closed_u,
             degenerate_high(sides.ucode) || sides.closed_u);
    } else if (std::fabs(gv) > 1e-9) {
        step(&uv[1], gv, sv2, Lv, b.vmin, b.vmax, degenerate_low(sides.vcode) || sides.closed_v,
             degenerate_high(sides.vcode) || sides.closed_v);
    }
    // If this evaluation fails, uv has already moved while S and the distance keep their old
    // values. The return value is 0 either way, so progress shows in the distance.
    double E[9];
    int hu = -1, hv = -1;
    if (eval_psurface_point_derivs(uv, ps, E, &hu, &hv) == 0) {
        for (int k = 0; k < 9; ++k) S[k] = E[k];
        *dist2_out = dist2(S, P);
    }
    return 0;
}

int project_point_to_psurface_boundary(const double* P, const GCO_Psurface* ps, double tol,
                                       const Psurface_Sides& sides, int start_given, double* S,
                                       double* uv)
{
    const UvBox& x = sides.box;
    const double wu = x.umax - x.umin, wv = x.vmax - x.vmin;
    // The entry values of uv are copied into the record, where they matter only when start_given
    // is 1.
    Search b{P,
             ps,
             sides,
             start_given,
             {uv[0], uv[1]},
             tol * tol,
             {1e-7 * wu, 1e-7 * wv},
             {sides.closed_u ? 0.25 * wu : 0.5 * wu, sides.closed_v ? 0.25 * wv : 0.5 * wv},
             {0.5 * (x.umin + x.umax), 0.5 * (x.vmin + x.vmax)},
             {0.5 * wu, 0.5 * wv},
             1e4 * tol * tol,
             false,
             S,
             uv,
             {false, false, false, false},
             {false, false, false, false},
             {},
             {}};
    // accepted points go to a scratch copy: uv and S change only on success
    double best_S[9], best_uv[2];
    b.S_out = best_S;
    b.uv_out = best_uv;
    bool visit[4];
    corners_to_visit(b, visit);
    // One corner that cannot be evaluated fails the whole projection, even if an earlier corner
    // gave a candidate.
    for (int c = 0; c < 4; ++c)
        if (visit[c] && !visit_corner(&b, c)) return -1;
    // Nothing is found when the visited corners are all too far away or their walks accept no
    // point.
    if (!b.found) return -1;
    for (int k = 0; k < 9; ++k) S[k] = best_S[k];
    uv[0] = best_uv[0];
    uv[1] = best_uv[1];
    return 0;
}
