#include <cmath>
#include <cstring>

#include "catia4/write/conversion/face_prep/edge_curve_points.h"
#include "catia4/write/solids/patch_form/edge_segment_fixing.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"

namespace {

constexpr double LAST_TENTH = 0.1;
constexpr double ALONG_STEP = 0.1;
constexpr double SHORTEST_DIRECTION_SQ = 1e-10;
constexpr int CHORD_LINE_DEGREE = 3; // the chord-line placement needs two inner points

// +1 when the edge curve's parameter grows along the pcurve: between the
// first and last interior junctions, else from the first point to junction d.
int curve_direction(const Segment_Fix& f)
{
    const int d = f.c->d, n = f.c->n;
    if (n - 1 - d > d) return f.param[n - 1 - d] > f.param[d] ? 1 : -1;
    return f.param[d] > f.param[0] ? 1 : -1;
}

// A free junction next to fixed junction I goes when it lies beyond it along
// the edge curve, or within the last tenth of the interval before it.
void remove_free_junctions_out_of_order(Segment_Fix& f)
{
    const int d = f.c->d;
    const double s = f.dir;
    for (int I = d; I < f.c->n;) {
        const double* t = f.param;
        if (f.code[I] <= JUNCTION_FREE) {
            I += d;
            continue;
        }
        if (I >= 2 * d && f.code[I - d] == JUNCTION_FREE &&
            (s * t[I - d] > s * t[I] ||
             LAST_TENTH * s * (t[I] - t[I - 2 * d]) > s * (t[I] - t[I - d]))) {
            remove_fix_points(f, I - d, (I - d) / d);
            I -= d;
            recompute_chord(f, I);
            continue;
        }
        if (I + 2 * d <= f.c->n - 1 && f.code[I + d] == JUNCTION_FREE &&
            (s * t[I] > s * t[I + d] ||
             LAST_TENTH * s * (t[I + 2 * d] - t[I]) > s * (t[I + d] - t[I]))) {
            remove_fix_points(f, I + 1, (I + d) / d);
            recompute_chord(f, I + 1);
            continue;
        }
        I += d;
    }
}

// The free inner points beside each fixed junction on the line to their
// neighbour, in the ratio of the chords.
void place_on_chord_lines(Segment_Fix& f)
{
    const int d = f.c->d;
    double* P = f.c->pts;
    auto place = [&](int I, int near, int far, double f_near, double f_far) {
        if (f.code[near] != JUNCTION_FREE || !(f_near + f_far > 0.0)) return;
        const double r = f_near / (f_near + f_far);
        for (int c = 0; c < 2; ++c)
            P[2 * near + c] = P[2 * I + c] + r * (P[2 * far + c] - P[2 * I + c]);
    };
    for (int I = d; I < f.c->n - 1; I += d) {
        if (f.code[I] <= JUNCTION_FREE) continue;
        place(I, I - 1, I - 2, f.chord[I], f.chord[I - 1]);
        place(I, I + 1, I + 2, f.chord[I + 1], f.chord[I + 2]);
    }
}

bool same_patch(const double* a, const double* b)
{
    return std::trunc(a[0]) == std::trunc(b[0]) && std::trunc(a[1]) == std::trunc(b[1]);
}

// Inner point E beside junction I (side -1 before it, +1 after), with its
// leg L from the junction: snapped onto the edge curve, then set along the
// direction in which the curve leaves the junction on the surface.
void align_inner_point(Segment_Fix& f, int I, int side, const double* L)
{
    const int E = I + side;
    double* P = f.c->pts;
    double uv[2] = {P[2 * E], P[2 * E + 1]}, tp = 0.0, C[3], S[9];
    if (f.code[E] != JUNCTION_FREE) return;
    if (snap_uv_to_edge_curve(f.slots, f.surface, f.curve, uv, f.tau, &tp, C, S) != 0) return;
    if (!same_patch(uv, P + 2 * E)) return; // it left its patch
    std::memcpy(P + 2 * E, uv, sizeof uv);
    // Phase 2: a start on the surface and a parameter a step along the curve.
    const double tI = f.param[I], start_side = (tI - f.param[0]) * (tp - tI);
    const bool first_form =
        f.code[I] == JUNCTION_FREE || (side < 0 ? start_side < 0.0 : start_side > 0.0);
    double G[2] = {P[2 * I], P[2 * I + 1]}, tg = 0.0;
    if (first_form) {
        for (int c = 0; c < 2; ++c) G[c] += ALONG_STEP * (P[2 * E + c] - P[2 * I + c]);
        tg = tI + ALONG_STEP * (tp - tI);
    } else {
        tg = tI + side * ALONG_STEP * f.dir * std::fabs(tp - tI);
    }
    // Phase 3: the leg projected onto the direction towards that point.
    double X[3], R9[9];
    if (eval_curve_pts(f.slots, f.curve, 1, &tg, 0, X) != 0 ||
        project_point_to_surface(X, f.slots, f.surface, f.tau, 1, 0, R9, G) != 0)
        return;
    const double T[2] = {G[0] - P[2 * I], G[1] - P[2 * I + 1]};
    const double TT = T[0] * T[0] + T[1] * T[1];
    if (!(TT > SHORTEST_DIRECTION_SQ)) return;
    const double a = (L[0] * T[0] + L[1] * T[1]) / TT;
    const double N[2] = {P[2 * I] + a * T[0], P[2 * I + 1] + a * T[1]};
    if (same_patch(N, P + 2 * E)) std::memcpy(P + 2 * E, N, sizeof N);
}

void align_tangents(Segment_Fix& f)
{
    const int d = f.c->d;
    double* P = f.c->pts;
    for (int I = d; I < f.c->n - d; I += d) {
        if (!(f.code[I] > JUNCTION_FREE || (f.code[I] == JUNCTION_FREE && d > 1))) continue;
        const double Q[2] = {P[2 * (I - 1)] - P[2 * I], P[2 * (I - 1) + 1] - P[2 * I + 1]};
        const double R[2] = {P[2 * (I + 1)] - P[2 * I], P[2 * (I + 1) + 1] - P[2 * I + 1]};
        align_inner_point(f, I, -1, Q);
        align_inner_point(f, I, 1, R);
    }
}

} // namespace

void order_and_place_inner_points(Segment_Fix& f)
{
    if (f.fixed) {
        f.dir = curve_direction(f);
        remove_free_junctions_out_of_order(f);
        if (f.c->d >= CHORD_LINE_DEGREE) place_on_chord_lines(f);
        align_tangents(f);
    }
    std::memcpy(f.c->pts, f.first, sizeof f.first);
    std::memcpy(f.c->pts + 2 * (f.c->n - 1), f.last, sizeof f.last);
}
