#include "geometry/face_split/split_params.h"

#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_transforms.h"
#include "geometry/curves/curve_trim.h"
#include "geometry/splines/pcurve_bezier.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "runtime/strings.h"

namespace {

constexpr int kStart = 0;
constexpr int kEnd = 1;

void remove_at(double* params, int* count, int i)
{
    for (int j = i; j + 1 < *count; ++j) params[j] = params[j + 1];
    --*count;
}

// The curve cut to start (end 0) or end (end 1) at f, its knots kept.
void trim_curve_end(GCO_Pcurve* curve, int end, double f)
{
    double a = 0.0, b = 0.0;
    pcurve_param_range(curve, &a, &b);
    curve->extents[0] = end == kStart ? f : a;
    curve->extents[1] = end == kStart ? b : f;
    curve->trim = 1;
    trim_pcurve_extent(&curve); // a failed trim is passed over: the end is still put on the line
}

// The curve's end and the touching end of its neighbour put exactly on the line.
void end_onto_line(GCO_Pcurve* curve, int end, GCO_Pcurve* neighbour, int e, double c)
{
    double ends[6];
    if (pcurve_end_points(curve, ends) != 0) return;
    double* P = ends + 3 * end;
    P[e - 1] = c;
    P[2] = 0.0;
    move_pcurve_end_point(curve, end, P);
    if (neighbour) move_pcurve_end_point(neighbour, 1 - end, P);
}

} // namespace

int move_pcurve_end_point(GCO_Pcurve* pcurve, int end, const double* point)
{
    return set_pcurve_end_point(pcurve, point, end);
}

void clean_split_params(double* params, int* count, double s0, double s1, int e, double c,
                        GCO_Pcurve* curve, GCO_Pcurve* prev, GCO_Pcurve* next)
{
    if (!params || !count || *count < 1 || !curve) return;
    sort_doubles(params, *count);
    const double g = 5e-6 * (s1 - s0);
    const double k = 1e-6 * (pcurve_knot(curve, curve->npoints - 1) - pcurve_knot(curve, 0));
    for (int i = 0; i < *count;) {
        const double f = params[i];
        if (std::fabs(f - s0) < g || std::fabs(f - s1) < g) {
            const int end = std::fabs(f - s0) < g ? kStart : kEnd;
            const double limit = end == kStart ? s0 : s1;
            if (std::fabs(f - limit) > k) trim_curve_end(curve, end, f);
            end_onto_line(curve, end, end == kStart ? prev : next, e, c);
            remove_at(params, count, i);
        } else if (i > 0 && std::fabs(f - params[i - 1]) < g) {
            remove_at(params, count, i);
        } else {
            ++i;
        }
    }
}

namespace {

// What the thinning evaluates: the face's surface, the edge's 3D curve and the entry's curve.
struct Along_Line {
    GCO_Data* slots;
    int surface;
    int curve3d;
    GCO_Pcurve* uv;
    int e;
    double c;
    double b;
};

// The (u, v) point of the curve at t and its surface point.
int uv_and_surface(const Along_Line& a, double t, double* uv, double* S)
{
    double P[3];
    if (eval_pcurve_pts(a.uv, 1, &t, 0, P) != 0) return -1;
    uv[0] = P[0];
    uv[1] = P[1];
    return eval_surface_pts(a.slots, a.surface, 1, uv, S);
}

int distance_to_edge(const Along_Line& a, const double* S, double tol, double* d)
{
    double foot[3], s = 0.0;
    return project_point_to_curve_tol(a.slots, a.curve3d, S, tol, foot, &s, d);
}

int surface_point_distance(const Along_Line& a, double t, double* d)
{
    double uv[2], S[3];
    if (uv_and_surface(a, t, uv, S) != 0) return -1;
    return distance_to_edge(a, S, 1e-6, d);
}

// Whether the stretch t0 .. t1 leaves the line at one of its quarter points (1), stays on it (0),
// or cannot be evaluated (-1). *rises tells whether the other coordinate grows along it.
int stretch_leaves_line(const Along_Line& a, double t0, double t1, double d0, double d1,
                        bool* rises)
{
    const double tau = std::fmax(1e-6, 0.05 * (d0 + d1));
    double other[4] = {0, 0, 0, 0};
    for (int k = 1; k <= 3; ++k) {
        const double q = t0 + k * (t1 - t0) / 4.0;
        double w[2], S[3], Sl[3];
        if (uv_and_surface(a, q, w, S) != 0) return -1;
        other[k] = w[2 - a.e];
        double wl[2] = {w[0], w[1]};
        wl[a.e - 1] = a.c;
        if (eval_surface_pts(a.slots, a.surface, 1, wl, Sl) != 0) return -1;
        double delta = 0.0;
        if (distance_to_edge(a, S, tau, &delta) != 0) return -1;
        const double D =
            std::sqrt((S[0] - Sl[0]) * (S[0] - Sl[0]) + (S[1] - Sl[1]) * (S[1] - Sl[1]) +
                      (S[2] - Sl[2]) * (S[2] - Sl[2]));
        if (D > delta && D > 1e-5 && std::fabs(w[a.e - 1] - a.c) > a.b) return 1;
    }
    *rises = other[3] > other[1];
    return 0;
}

// Whether a stretch along the line keeps its first parameter: walking along it, the curve's
// start lies to the right of the line.
bool kept_by_orientation(int e, int sigma, bool rises)
{
    if (e == 1) return (sigma == 1 && rises) || (sigma == -1 && !rises);
    return (sigma == -1 && rises) || (sigma == 1 && !rises);
}

} // namespace

int drop_split_params_along_line(GCO_Block* block, int face_id, int slot, int e, double c, double b,
                                 int* count, double* params)
{
    if (!count || *count <= 1 || !params) return 0;
    const GCO_Face* face = block_face(block, face_id);
    if (!face || slot < 0 || slot >= face_entry_total(face)) return -1;
    if (face->edgeptr[slot] <= 0) return 0;
    const auto* edge =
        static_cast<const GCO_Edge*>(block_record(block, face->edgeptr[slot], GCO_EDGE));
    if (!edge || !face->edgecurve || !face->edgecurve[slot]) return -1;
    const Along_Line a{block->gco_data, face->surfid, edge->curvid, face->edgecurve[slot], e, c, b};
    double prev_d = 0.0;
    if (surface_point_distance(a, params[0], &prev_d) != 0) return -1;
    double ends[6];
    if (pcurve_end_points(a.uv, ends) != 0) return -1;
    const int sigma = ends[e - 1] < c - b ? -1 : (ends[e - 1] > c + b ? 1 : 0);
    for (int i = 1; i < *count;) {
        double d = 0.0;
        if (surface_point_distance(a, params[i], &d) != 0) return -1;
        bool rises = false;
        const int leaves = stretch_leaves_line(a, params[i - 1], params[i], prev_d, d, &rises);
        if (leaves < 0) return -1;
        if (leaves == 1 || kept_by_orientation(e, sigma, rises))
            ++i;
        else
            remove_at(params, count, i - 1);
        prev_d = d;
    }
    return 0;
}
