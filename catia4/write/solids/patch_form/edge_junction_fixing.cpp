#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catia4/write/conversion/face_prep/edge_curve_points.h"
#include "catia4/write/solids/patch_form/edge_segment_fixing.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/projection/iso_line_intersection.h"
#include "geometry/surfaces/surface_eval.h"

namespace {

constexpr double POINT_TOL_MM = 1e-6;
constexpr double SMALLEST_UNITS = 1e-5;
constexpr double CLOSE_FRACTION = 5e-7; // of the model dimension
constexpr double NEAR_FACTOR = 10.0;
constexpr double OFF_LINE_FACTOR = 0.2;
constexpr double SHORT_FACTOR = 10.0;
constexpr double CLEAN_SLOPE = 20.0;
constexpr double SAME_END = 1e-8;

template <typename T>
void remove_entries(T* list, int width, int n, int first, int count)
{
    std::memmove(list + width * first, list + width * (first + count),
                 sizeof(T) * width * (n - first - count));
}

double distance2(const double* a, const double* b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

double distance3_sq(const double* a, const double* b)
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

// The curve point at the iso line of parameter which (1 u, 2 v) through uv.
int iso_line_param(Segment_Fix& f, int which, double* uv, double* point, double* t)
{
    const GCO_Data& slot = f.slots[f.curve];
    if (slot.header == nullptr || slot.entity == nullptr) return -1;
    return intersect_curve_with_iso_line(slot.entity, slot.header->entity_type, f.slots, f.surface,
                                         which, uv, point, f.tau, t);
}

// ---- step 1: short segments along breakpoint lines

// The first breakpoint of direction k within tolerance of x, -1 when none.
int breakpoint_near(const Segment_Fix& f, int k, double x, int from, int to)
{
    const std::vector<double>& b = f.table[k]->index;
    for (int i = from; i <= to; ++i)
        if (std::fabs(x - b[i]) < f.tol[k][i]) return i;
    return -1;
}

// The short length of the other direction o at value x, and its patch p.
double short_length(const Segment_Fix& f, int o, double x, int* p)
{
    const std::vector<double>& b = f.table[o]->index;
    const std::vector<double>& t = f.tol[o];
    const int n = f.table[o]->patches;
    for (int q = 1; q < n; ++q)
        if (b[q] > x) {
            *p = q;
            return std::min(SHORT_FACTOR * std::max(t[q - 1], t[q]), 0.5 * (b[q] - b[q - 1]));
        }
    *p = n;
    return std::min(SHORT_FACTOR * t[n], 0.5 * (b[n] - b[n - 1]));
}

} // namespace

void absorb_along_lines(Segment_Fix& f, int k)
{
    const int o = 1 - k, d = f.c->d;
    const std::vector<double>& ob = f.table[o]->index;
    for (int I = d; I < f.c->n - d;) {
        const int line = breakpoint_near(f, k, fix_coord(f, I, k), 0, f.table[k]->patches);
        const double* b = f.table[k]->index.data();
        int p = 0;
        if (line < 0 || !(std::fabs(fix_coord(f, I + d, k) - b[line]) < f.tol[k][line]) ||
            !(std::fabs(fix_coord(f, I, o) - fix_coord(f, I + d, o)) <
              short_length(f, o, fix_coord(f, I, o), &p))) {
            I += d;
            continue;
        }
        auto on_line = [&](double x) {
            return std::fabs(x - ob[p - 1]) < f.tol[o][p - 1] || std::fabs(x - ob[p]) < f.tol[o][p];
        };
        const bool keep_next = !on_line(fix_coord(f, I, o)) && on_line(fix_coord(f, I + d, o));
        if (keep_next)
            absorb_segment(f, I + d, I);
        else if (I + d == f.c->n - 1)
            remove_fix_points(f, I + 1, (I + d) / d);
        else
            absorb_segment(f, I, I + d);
    }
}

namespace {

// ---- step 2: the work lists

bool allocate_work_lists(Segment_Fix& f)
{
    const size_t n = static_cast<size_t>(f.c->n);
    f.code = static_cast<int*>(gco_calloc(n, sizeof(int)));
    f.param = static_cast<double*>(gco_calloc(n, sizeof(double)));
    f.chord = static_cast<double*>(gco_calloc(n, sizeof(double)));
    f.loc = static_cast<double*>(gco_calloc(3 * n, sizeof(double)));
    if (f.code == nullptr || f.param == nullptr || f.chord == nullptr || f.loc == nullptr)
        return false;
    for (int i = 1; i < f.c->n; ++i) recompute_chord(f, i);
    std::memcpy(f.first, f.c->pts, sizeof f.first);
    std::memcpy(f.last, f.c->pts + 2 * (f.c->n - 1), sizeof f.last);
    return true;
}

// The surface point at junction I projected onto the curve: the parameter
// and, when nearest is set, the nearest curve point as its location (else
// the surface point). false when either step fails.
bool project_junction(Segment_Fix& f, int I, bool nearest)
{
    double S[3], pt[3], t = 0.0, dist = 0.0;
    if (eval_surface_pts(f.slots, f.surface, 1, f.c->pts + 2 * I, S) != 0) return false;
    if (!nearest) std::memcpy(f.loc + 3 * I, S, sizeof S);
    if (project_point_to_curve(f.slots, f.curve, S, pt, &t, &dist) != 0) return false;
    f.param[I] = t;
    if (nearest) std::memcpy(f.loc + 3 * I, pt, sizeof pt);
    return true;
}

// Snaps junction I onto the curve: its parameter and location (the surface point).
bool snap_junction(Segment_Fix& f, int I)
{
    double t = 0.0, C[3], S[9];
    if (snap_uv_to_edge_curve(f.slots, f.surface, f.curve, f.c->pts + 2 * I, f.tau, &t, C, S) != 0)
        return false;
    f.param[I] = t;
    std::memcpy(f.loc + 3 * I, S, 3 * sizeof(double));
    return true;
}

// A free junction (or an end): snapped, else its surface point projected.
bool place_free_junction(Segment_Fix& f, int I)
{
    return snap_junction(f, I) || project_junction(f, I, true);
}

// ---- step 3: the junctions on breakpoint lines

enum Line_Outcome { LINE_NEXT, LINE_STOP };

struct Junction_Legs {
    double Q[2], R[2]; // P[I - 1] - P[I], P[I + 1] - P[I]
};

// A clean crossing fixed on the curve: the crossing point found by the
// refinement, the junction on the line, its neighbours following it when it
// stayed in its patch. false when the evaluation or the refinement fails.
bool fix_clean_crossing(Segment_Fix& f, int I, int k, double line, const Junction_Legs& legs)
{
    const int o = 1 - k;
    const double S = fix_coord(f, I, o);
    double uv[2] = {fix_coord(f, I, 0), fix_coord(f, I, 1)}, X[3], t = 0.0;
    uv[k] = line;
    if (eval_surface_pts(f.slots, f.surface, 1, uv, X) != 0) return false;
    if (refine_curve_iso_crossing_catia(f.slots, f.surface, f.curve, k + 1, uv, X, f.tau, &t) != 0)
        return false;
    double* P = f.c->pts + 2 * I;
    std::memcpy(P, uv, sizeof uv);
    P[k] = line;
    f.param[I] = t;
    if (std::trunc(P[o]) == std::trunc(S)) {
        for (int c = 0; c < 2; ++c) {
            P[c - 2] = P[c] + legs.Q[c];
            P[c + 2] = P[c] + legs.R[c];
        }
    } else {
        P[o] = S;
    }
    std::memcpy(f.loc + 3 * I, X, sizeof X);
    return true;
}

// The crossing put on the line in place: its surface point is the location,
// the parameter from the iso-line intersection (clean crossings) or the
// projection onto the curve.
void place_crossing(Segment_Fix& f, int I, int k, double line, double S, bool clean)
{
    double* P = f.c->pts + 2 * I;
    P[k] = line;
    P[1 - k] = S;
    f.param[I] = 0.0;
    double X[3];
    if (eval_surface_pts(f.slots, f.surface, 1, P, X) != 0) return;
    std::memcpy(f.loc + 3 * I, X, sizeof X);
    double uv[2] = {P[0], P[1]}, point[3] = {X[0], X[1], X[2]}, t = 0.0, pt[3], dist = 0.0;
    if (clean && iso_line_param(f, k + 1, uv, point, &t) == 0)
        f.param[I] = t;
    else if (project_point_to_curve(f.slots, f.curve, X, pt, &t, &dist) == 0)
        f.param[I] = t;
}

// The junction runs along line k: snapped (unless it already has a code in
// v), put on the line, and its inner neighbours on the line marked.
void place_along_line(Segment_Fix& f, int I, int k, int line_index, bool with_previous, int* code)
{
    const double line = f.table[k]->index[line_index], tol = f.tol[k][line_index];
    const bool snap = k == 0 || *code == JUNCTION_FREE;
    *code = k == 0 ? JUNCTION_U_ALONG : *code + JUNCTION_V_ALONG;
    // A failed snap leaves no location of the junction's own: its surface
    // point stands in, or the merging of close junctions would compare it
    // with another junction's point.
    const bool snapped = snap && snap_junction(f, I);
    fix_coord(f, I, k) = line;
    if (snap && !snapped) project_junction(f, I, false);
    if (f.c->d == 1) return;
    auto mark = [&](int i) {
        f.code[i] = k == 0 ? JUNCTION_U_ALONG : f.code[i] + JUNCTION_V_ALONG;
        fix_coord(f, i, k) = line;
    };
    const bool next_on = std::fabs(fix_coord(f, I + 1, k) - line) <= tol;
    if (with_previous) mark(I - 1);
    if (next_on) mark(I + 1);
}

// Breakpoint line line_index of direction k at interior junction I.
Line_Outcome junction_on_line(Segment_Fix& f, int I, int k, int line_index,
                              const Junction_Legs& legs, int* code)
{
    const double line = f.table[k]->index[line_index], tol = f.tol[k][line_index];
    const double before = fix_coord(f, I - 1, k), after = fix_coord(f, I + 1, k);
    if (std::fabs(before - line) > tol && std::fabs(after - line) > tol) {
        const int o = 1 - k;
        *code += k == 0 ? JUNCTION_U_CROSSING : JUNCTION_V_CROSSING;
        f.fixed = true;
        const double S = fix_coord(f, I, o);
        const bool clean = std::fabs(fix_coord(f, I + 1, o) - fix_coord(f, I - 1, o)) <=
                               CLEAN_SLOPE * std::fabs(after - before) &&
                           (before - line) * (after - line) <= 0.0;
        if (!(clean && fix_clean_crossing(f, I, k, line, legs)))
            place_crossing(f, I, k, line, S, clean);
        return LINE_STOP;
    }
    if (std::fabs(before - line) <= tol)
        place_along_line(f, I, k, line_index, true, code);
    else
        place_along_line(f, I, k, line_index, false, code);
    return LINE_NEXT;
}

// One interior junction: its lines in u, then in v; free when on none.
bool fix_junction(Segment_Fix& f, int I)
{
    Junction_Legs legs;
    for (int c = 0; c < 2; ++c) {
        legs.Q[c] = fix_coord(f, I - 1, c) - fix_coord(f, I, c);
        legs.R[c] = fix_coord(f, I + 1, c) - fix_coord(f, I, c);
    }
    int code = JUNCTION_FREE;
    for (int k = 0; k < 2; ++k) {
        const std::vector<double>& b = f.table[k]->index;
        for (int i = 1; i < f.table[k]->patches; ++i) {
            if (!(std::fabs(fix_coord(f, I, k) - b[i]) < f.tol[k][i])) continue;
            if (junction_on_line(f, I, k, i, legs, &code) == LINE_STOP) break;
        }
    }
    if (code == JUNCTION_FREE && !place_free_junction(f, I)) return false;
    f.code[I] = code;
    return true;
}

// ---- step 5: junctions close in 3D

const double* location(const Segment_Fix& f, int i)
{
    return f.loc + 3 * i;
}

// An end junction's neighbour j (next to the end e, whose saved point is
// end) may go: free, or along a line it shares with its other neighbour o or
// with the end.
bool may_go_beside_end(const Segment_Fix& f, int j, int o, const double* end)
{
    const int cj = f.code[j], co = f.code[o];
    if (cj == JUNCTION_FREE) return true;
    if (cj == JUNCTION_U_ALONG)
        return co == JUNCTION_U_ALONG || co == JUNCTION_U_ALONG_V_CROSSING ||
               std::fabs(end[0] - f.c->pts[2 * j]) < SAME_END;
    if (cj == JUNCTION_V_ALONG)
        return co == JUNCTION_V_ALONG || co == JUNCTION_V_ALONG_U_CROSSING ||
               std::fabs(end[1] - f.c->pts[2 * j + 1]) < SAME_END;
    return false;
}

enum Close_Choice { CLOSE_NONE, CLOSE_R_GOES, CLOSE_I_GOES };

Close_Choice choose_between_interior(const Segment_Fix& f, int r, int I)
{
    const int d = f.c->d, cr = f.code[r], cI = f.code[I];
    // Alike junctions: the short segment goes into the shorter neighbour.
    if (cr == cI && (cr == JUNCTION_FREE || cr == JUNCTION_U_ALONG || cr == JUNCTION_V_ALONG))
        return distance3_sq(location(f, I), location(f, I + d)) >
                       distance3_sq(location(f, r), location(f, r - d))
                   ? CLOSE_R_GOES
                   : CLOSE_I_GOES;
    // Else the one fixed on fewer lines goes.
    if (cr == JUNCTION_FREE || (cr == JUNCTION_U_ALONG && cI == JUNCTION_U_ALONG_V_CROSSING) ||
        (cr == JUNCTION_V_ALONG && cI == JUNCTION_V_ALONG_U_CROSSING))
        return CLOSE_R_GOES;
    if (cI == JUNCTION_FREE || (cr == JUNCTION_U_ALONG_V_CROSSING && cI == JUNCTION_U_ALONG) ||
        (cr == JUNCTION_V_ALONG_U_CROSSING && cI == JUNCTION_V_ALONG))
        return CLOSE_I_GOES;
    return CLOSE_NONE;
}

Close_Choice choose_close(const Segment_Fix& f, int r, int I)
{
    const int d = f.c->d, last = f.c->n - 1;
    if (r > 0 && I < last) return choose_between_interior(f, r, I);
    if (r > 0) return may_go_beside_end(f, r, r - d, f.last) ? CLOSE_R_GOES : CLOSE_NONE;
    if (I < last) return may_go_beside_end(f, I, I + d, f.first) ? CLOSE_I_GOES : CLOSE_NONE;
    return CLOSE_NONE;
}

// A near junction goes only when it lies on the line between its neighbours.
bool lies_between(const Segment_Fix& f, int j, int a, int b)
{
    double foot[3], t = 0.0, dist = 0.0;
    project_point_to_segment(location(f, a), location(f, b), location(f, j), 3, foot, &t, &dist);
    return !(dist > OFF_LINE_FACTOR * f.delta);
}

void merge_close_junctions(Segment_Fix& f)
{
    const int d = f.c->d;
    for (int I = d; I < f.c->n;) {
        const int r = I - d;
        const double dist = std::sqrt(distance3_sq(location(f, I), location(f, r)));
        Close_Choice choice = dist < NEAR_FACTOR * f.delta ? choose_close(f, r, I) : CLOSE_NONE;
        if (choice != CLOSE_NONE && !(dist < f.delta)) {
            const bool between = choice == CLOSE_R_GOES ? lies_between(f, r, r - d, I)
                                                        : lies_between(f, I, r, I + d);
            if (!between) choice = CLOSE_NONE;
        }
        if (choice == CLOSE_NONE) {
            I += d;
            continue;
        }
        f.fixed = true;
        if (choice == CLOSE_R_GOES) {
            absorb_segment(f, I, r); // the kept junction now sits at r
            for (int i = r - 2; i <= r; ++i)
                if (i >= 1) recompute_chord(f, i);
        } else {
            absorb_segment(f, r, I);
            for (int i = r + 1; i <= r + 3; ++i)
                if (i < f.c->n) recompute_chord(f, i);
        }
    }
}

} // namespace

bool fix_junctions(Segment_Fix& f)
{
    if (!allocate_work_lists(f) || !place_free_junction(f, 0)) return false;
    const int d = f.c->d;
    for (int I = d; I < f.c->n - d; I += d)
        if (!fix_junction(f, I)) return false;
    if (!place_free_junction(f, f.c->n - 1)) return false;
    merge_close_junctions(f);
    return true;
}

void recompute_chord(Segment_Fix& f, int i)
{
    f.chord[i] = distance2(f.c->pts + 2 * i, f.c->pts + 2 * (i - 1));
}

void remove_fix_points(Segment_Fix& f, int first, int junction)
{
    const int n = f.c->n, d = f.c->d;
    if (f.code != nullptr) {
        remove_entries(f.code, 1, n, first, d);
        remove_entries(f.param, 1, n, first, d);
        remove_entries(f.chord, 1, n, first, d);
        remove_entries(f.loc, 3, n, first, d);
    }
    remove_pcurve_work_points(f.c, first, junction);
}

void absorb_segment(Segment_Fix& f, int K, int R)
{
    const int d = f.c->d, moved = d > 2 ? 2 : (d > 1 ? 1 : 0);
    const int side = R > K ? 1 : -1;
    for (int k = 1; k <= moved; ++k)
        for (int c = 0; c < 2; ++c)
            fix_coord(f, R + side * k, c) += fix_coord(f, K + side * k, c) - fix_coord(f, R, c);
    remove_fix_points(f, side > 0 ? K + 1 : R, R / d);
}

void init_segment_fix(Segment_Fix& f, GCO_Data* slots, int surface, int curve, Pcurve_Work* c,
                      const Breakpoint_Table& u, const Breakpoint_Table& v, double u_length,
                      double v_length, const Pcurve_Fix_Settings& settings)
{
    f.slots = slots;
    f.surface = surface;
    f.curve = curve;
    f.c = c;
    f.table[0] = &u;
    f.table[1] = &v;
    const bool known = u_length > 0.0 && v_length > 0.0;
    f.tol[0] = breakpoint_tolerances(u.index, u.patches, u_length, known, settings);
    f.tol[1] = breakpoint_tolerances(v.index, v.patches, v_length, known, settings);
    f.tau = settings.units_factor > SMALLEST_UNITS ? POINT_TOL_MM / settings.units_factor
                                                   : POINT_TOL_MM;
    f.delta = CLOSE_FRACTION * settings.model_dimension;
}

void free_segment_fix(Segment_Fix& f)
{
    std::free(f.code);
    std::free(f.param);
    std::free(f.chord);
    std::free(f.loc);
    f.code = nullptr;
    f.param = f.chord = f.loc = nullptr;
}

int fix_edge_segments_catia(GCO_Data* slots, int surface, int curve, Pcurve_Work* c,
                            const Breakpoint_Table& u, const Breakpoint_Table& v, double u_length,
                            double v_length, const Pcurve_Fix_Settings& settings)
{
    Segment_Fix f;
    init_segment_fix(f, slots, surface, curve, c, u, v, u_length, v_length, settings);
    // Phase 1: slivers along the breakpoint lines.
    absorb_along_lines(f, 0);
    absorb_along_lines(f, 1);
    // Phase 2: the junctions, then their order and the inner points.
    if (fix_junctions(f)) order_and_place_inner_points(f);
    free_segment_fix(f);
    return c->n;
}
