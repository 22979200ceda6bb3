/*
 * Settles the edges shared by two faces whose records each hold one fillet constraint.
 * fix_psurf_type10 checks both records, gathers the pair's edges and picks a path: a single edge
 * goes onto an iso line or gets a cubic refit, while two edges on a closed net can split that net
 * between the faces. The iso path classifies both end vertices, moves them, then swaps the iso
 * curve into the edge's slot. The refit path samples the curve, places knots by turning angle,
 * derives the poles and hands them to the massage step.
 */
#include "fixer/solvers/psurf/psurf_type10.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "fixer/core/fixer_settings.h"
#include "fixer/core/surface_intersection_points.h"
#include "fixer/solvers/psurf/psurf_edge_refits.h"
#include "fixer/solvers/psurf/psurf_massage.h"
#include "gco/store/tables/create_modes.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/projection/iso_line_intersection.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/edits/surface_range_trims.h"
#include "geometry/topology/fixer_access.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// |nA . nB| above: the two surfaces are too near tangent for their intersection.
constexpr double kTangentNormals = 0.86;

// The angle step of the knot placement.
double angle_step(int p, int c)
{
    // A hint c below the degree p gives the finer steps and so more knots: degree 3 with hint 1
    // gives 0.2 rad, degree 6 gives 3 * 0.3 / 5 + 0.2 = 0.38.
    if (c < p) {
        if (p <= 3) return 0.2;
        if (p <= 8) return (p - 3) * 0.3 / 5.0 + 0.2;
        return 0.5;
    }
    if (p <= 3) return 0.5;
    if (p <= 8) return 0.5 + static_cast<int>((p - 3) / 5);
    return 1.57079;
}

// Angle between two tangents in radians, 0 to pi. A near-zero tangent counts as no turn, and the
// clamp keeps a rounded cosine just above 1 from making acos return NaN.
double turn(const double* t1, const double* t2)
{
    const double l = vec_length(Vec3{t1[0], t1[1], t1[2]}) * vec_length(Vec3{t2[0], t2[1], t2[2]});
    if (l <= 1e-7) return 0.0;
    const double c = (t1[0] * t2[0] + t1[1] * t2[1] + t1[2] * t2[2]) / l;
    return std::acos(std::max(-1.0, std::min(1.0, c)));
}

// The knots of the fit from the samples and their tangents (6 doubles each).
std::vector<double> place_knots(const std::vector<double>& s, const std::vector<double>& D,
                                double f)
{
    // Needs at least one sample. A knot is due whenever the tangent has turned by f since the last
    // one, so tight bends get more knots than straight runs.
    std::vector<double> g{s[0]};
    double acc = 0;
    Vec3 prev{0, 0, 0};
    const size_t last = s.size() - 1;
    for (size_t i = 1; i <= last; ++i) {
        const double* t1 = &D[6 * (i - 1) + 3];
        const double* t2 = &D[6 * i + 3];
        const double o = turn(t1, t2);
        Vec3 axis;
        vec_cross(Vec3{t1[0], t1[1], t1[2]}, Vec3{t2[0], t2[1], t2[2]}, &axis);
        // The turning axis has flipped, so the bend changes sign near s[i - 1]. A knot goes there
        // and the sum restarts, which keeps the turns on the two sides from being added together.
        if (i >= 2 && point_dot(axis, prev) < -1e-4) {
            const size_t n = g.size();
            // Avoids a short span after a long one: with knots 0 and 1 and s[i - 1] = 1.3, the gap
            // 0.3 is under half of 1, so knot 1 drops to 0.8 before 1.3 is added.
            if (n >= 2 && s[i - 1] - g[n - 1] < 0.5 * (g[n - 1] - g[n - 2]))
                g[n - 1] -= 0.2 * (g[n - 1] - g[n - 2]);
            if (s[i - 1] > g.back()) g.push_back(s[i - 1]);
            acc = 0;
        } else {
            acc += o;
        }
        prev = axis;
        if (i == last) {
            // The last knot must be the last sample. After a nearly straight final step the
            // previous knot slides to the end instead of opening one more span; the size test
            // keeps the start knot from being the one that slides.
            if (o < f / 10.0 && g.size() > 1) {
                g.back() = s[last];
            } else {
                g.push_back(s[last]);
                const size_t n = g.size();
                // Evens out a short last span: 0, 0.8, 1 becomes 0, 0.5, 1.
                if (n >= 3 && 0.5 * (g[n - 3] + g[n - 1]) < g[n - 2])
                    g[n - 2] = 0.5 * (g[n - 3] + g[n - 1]);
            }
        } else if (acc > f) {
            // With f = 0.2, acc = 0.5, last knot 0 and s[i] = 1: k = 2 and step = 1 * 0.2 / 0.5 =
            // 0.4, so 0.4 and 0.8 are added and 0.1 of turn carries over.
            const int k = static_cast<int>(acc / f);
            const double step = (s[i] - g.back()) * f / acc, from = g.back();
            for (int j = 1; j <= k; ++j) g.push_back(from + j * step);
            acc -= k * f;
        }
    }
    return g;
}

// The poles' parameters over the knots g for degree p (g may lose its
// interior knots for an even degree).
std::vector<double> pole_params(std::vector<double>* g, int p)
{
    // The result holds p + L - 1 rising values with both ends included, L being the knot count
    // after any cut of g. The caller checks its size against that number.
    std::vector<double> out;
    const int L = static_cast<int>(g->size());
    auto even = [&out](double a, double b, int n, bool with_end) {
        for (int j = 0; j < n; ++j) out.push_back(a + j * (b - a) / n);
        if (with_end) out.push_back(b);
    };
    if (p % 2 == 1) {
        const int h = (p - 1) / 2;
        if (L == 2) {
            even((*g)[0], (*g)[1], p, true);
            return out;
        }
        // An odd degree puts one value on each interior knot and h more inside the first and last
        // spans: degree 3 on knots 0, 1, 2 gives 0, 0.5, 1, 1.5, 2.
        even((*g)[0], (*g)[1], h + 1, false);
        for (int i = 1; i < L - 1; ++i) out.push_back((*g)[i]);
        for (int j = 1; j <= h; ++j)
            out.push_back((*g)[L - 2] + j * ((*g)[L - 1] - (*g)[L - 2]) / (h + 1));
        out.push_back((*g)[L - 1]);
        return out;
    }
    const int h = p / 2;
    // The even case works from the middles of inner spans, so with fewer than four knots it falls
    // back to a single span with p + 1 evenly spaced values.
    if (L < 4) {
        *g = {g->front(), g->back()};
        even(g->front(), g->back(), p, true);
        return out;
    }
    auto mid = [g](int span) { return 0.5 * ((*g)[span - 1] + (*g)[span]); }; // span 1 .. L - 1
    // Degree 2 on knots 0, 1, 2, 3: this call gives 0 and 0.75, the middle of span 2 gives 1.5,
    // and the last loop gives 2.25 and 3.
    even((*g)[0], mid(2), h + 1, false);
    for (int span = 2; span <= L - 2; ++span) out.push_back(mid(span));
    const double a = mid(L - 2), b = (*g)[L - 1];
    for (int j = 1; j <= h + 1; ++j) out.push_back(a + j * (b - a) / (h + 1));
    return out;
}

} // namespace

// Parameters at which a curve is sampled before its refit, both ends included. Other slot types
// and a pcurve without knots give an empty list, which refit_curve_as_pcurve turns into -1.
std::vector<double> refit_sample_params(GCO_Block* block, int curve_id, int degree)
{
    std::vector<double> s;
    const int type = fixer_slot_type(block, curve_id);
    if (type != GCO_CONIC && type != GCO_PCURVE) return s;
    void* rec = block->gco_data[curve_id].entity;
    if (type == GCO_CONIC) {
        const GCO_Conic* c = static_cast<GCO_Conic*>(rec);
        const double a = c->start_angle, b = c->end_angle, sweep = b - a;
        int n;
        // For these types the steps follow the sweep: 6.28 at degree 3 gives int(3.14) + 1 = 4
        // steps, so five values. The rest add a step for a range across zero and for each end
        // beyond 2 * hmajor: -5 to 5 with hmajor 1 gives 4.
        if (c->type == 'a' || c->type == 'e' || c->type == 'h')
            n = degree <= 4   ? static_cast<int>(sweep * 0.5) + 1
                : degree <= 8 ? static_cast<int>(sweep * 0.25) + 1
                              : static_cast<int>(sweep / kPi) + 1;
        else
            n = 1 + (a * b < 0) + (a < -2 * c->hmajor) + (b > 2 * c->hmajor);
        // A negative sweep can bring the count to zero or below, and the loop divides by n.
        if (n < 1) n = 1;
        for (int i = 0; i <= n; ++i) s.push_back(a + i * (b - a) / n);
    } else if (type == GCO_PCURVE) {
        const GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(rec);
        int count = 0;
        double* d = pc->knots
                        ? distinct_knot_values(pc->knots, pc->npoints + pc->degree - 1, 0, &count)
                        : nullptr;
        if (!d) return s;
        // Each span leaves its end value to the next one so that none repeats: distinct knots 0,
        // 1, 2 at degree 2 give 0, 0.5, 1, 1.5, 2.
        for (int i = 0; i + 1 < count; ++i)
            for (int j = 0; j < degree; ++j) s.push_back(d[i] + j * (d[i + 1] - d[i]) / degree);
        if (count > 0) s.push_back(d[count - 1]);
        std::free(d);
    }
    return s;
}

namespace {

// The massage mode by the normals of the two surfaces at the points (which
// become their mean points).
int massage_mode(GCO_Block* block, int a, int b, double x, std::vector<double>* pts)
{
    // Without a second surface there is nothing to average, so the points stay as sampled.
    if (b < 1) return MASSAGE_ON_INTERSECTION;
    int mode = MASSAGE_ON_INTERSECTION;
    for (size_t k = 0; 3 * k < pts->size(); ++k) {
        Vec3 P{(*pts)[3 * k], (*pts)[3 * k + 1], (*pts)[3 * k + 2]}, na, nb;
        double uva[2] = {0, 0}, uvb[2] = {0, 0};
        if (mean_point_on_two_surfaces(block, a, b, x, &P, &na, &nb, uva, uvb) != 0 ||
            std::fabs(point_dot(na, nb)) > kTangentNormals) {
            // One such point switches the whole fit to the mean point mode. It keeps its sampled
            // position, while the loop goes on and still moves the others. For unit normals 0.86
            // is an angle of about 31 degrees.
            mode = MASSAGE_ON_MEAN_POINT;
            continue;
        }
        (*pts)[3 * k] = P.x;
        (*pts)[3 * k + 1] = P.y;
        (*pts)[3 * k + 2] = P.z;
    }
    return mode;
}

// Each interior point pushed away from the chord of its neighbours.
void push_from_chords(std::vector<double>* pts)
{
    // A spline runs inside its poles on a bend, so sampled points used directly as poles would cut
    // the corner. A point 1 above the chord goes to 2 above. The work is in place and in rising
    // order, so the left neighbour has already been pushed; the two ends stay.
    const size_t n = pts->size() / 3;
    for (size_t k = 1; k + 1 < n; ++k) {
        double foot[3], t, d;
        double* P = &(*pts)[3 * k];
        project_point_to_segment(P - 3, P + 3, P, 3, foot, &t, &d);
        for (int q = 0; q < 3; ++q) P[q] = 2 * P[q] - foot[q];
    }
}

} // namespace

// Builds a new pcurve and leaves the slot alone, since the massage still needs the curve in it as
// target. When the last step fails, *out can still be set, so the caller has to free it, as
// refit_single_edge does.
int refit_curve_as_pcurve(GCO_Block* block, int curve_id, int degree, int c_hint, int surface,
                          int surface2, double gap_tol, GCO_Pcurve** out)
{
    *out = nullptr;
    const int type = fixer_slot_type(block, curve_id);
    if (degree < 1) return -1;
    if (type == GCO_STRING)
        return string_to_pcurve(static_cast<GCO_String*>(block->gco_data[curve_id].entity), out) ==
                           0 &&
                       *out
                   ? 0
                   : -1;
    std::vector<double> s = refit_sample_params(block, curve_id, degree);
    if (s.size() < 2) return -1;
    std::vector<double> D(6 * s.size());
    if (eval_curve_pts_derivs(block->gco_data, curve_id, static_cast<int>(s.size()), s.data(), 0,
                              D.data()) != 0)
        return -1;
    std::vector<double> g = place_knots(s, D, angle_step(degree, c_hint));
    const std::vector<double> u = pole_params(&g, degree);
    // Must come after pole_params, which can cut g down to its two ends.
    const int L = static_cast<int>(g.size()), n = degree + L - 1;
    if (static_cast<int>(u.size()) != n) return -1;
    // End knots are repeated degree times, which makes n + degree - 1 values: degree 3 on 0, 1, 2
    // gives 0 0 0 1 2 2 2, seven knots for five poles.
    std::vector<double> knots(degree, g.front());
    knots.insert(knots.end(), g.begin() + 1, g.end() - 1);
    knots.insert(knots.end(), degree, g.back());
    std::vector<double> pts(3 * n);
    if (eval_curve_pts(block->gco_data, curve_id, n, u.data(), 0, pts.data()) != 0) return -1;
    const int mode = massage_mode(block, surface, surface2, 0.1 * gap_tol, &pts);
    push_from_chords(&pts);
    std::vector<double> xyzw(4 * n);
    for (int i = 0; i < n; ++i) {
        // The record takes poles relative to the first point, passed as its origin; pts keeps the
        // absolute positions for the massage.
        for (int q = 0; q < 3; ++q) xyzw[4 * i + q] = pts[3 * i + q] - pts[q];
        xyzw[4 * i + 3] = 1.0;
    }
    const double origin[3] = {pts[0], pts[1], pts[2]}, range[2] = {knots.front(), knots.back()};
    *out = create_pcurve(GCO_PCURVE_NURBS, degree, n, xyzw.data(), knots.data(), origin, 1, range,
                         0, 0, 0, 0, 0);
    if (!*out) return -1;
    const std::vector<double> w(n, 1.0);
    return massage_points_to_curve(block, curve_id, surface, surface2, *out, gap_tol, n, degree,
                                   knots.data(), pts.data(), w.data(), 0, 0, mode);
}

namespace {

// Decides how an end vertex reaches the iso line: Free moves to the iso point, Held stays where it
// is, Crossing moves to where its own curve meets the line.
enum class Vertex_Class { Free, Held, Crossing };

// What classify_vertex learns about one end of the edge and place_iso_vertex acts on. K stays -1
// unless the vertex is already bound to one curve (fix state 1).
struct Iso_Vertex {
    int row = -1;
    double uv[2] = {0, 0};
    double along = 0; // position along the iso curve
    Vertex_Class cls = Vertex_Class::Free;
    int K = -1;
};

// The vertex's (u,v) on S and its class by its fix state.
int classify_vertex(const Fix_Context& c, int S, int direction, double w, int row, Iso_Vertex* iv)
{
    GCO_Vertex* V = vertex_of_row(c, row);
    if (!V) return -1;
    iv->row = row;
    const double P[3] = {V->org.x, V->org.y, V->org.z};
    double R[9];
    if (project_point_to_surface(P, c.block->gco_data, S, 1e-10, 0, 1, R, iv->uv) != 0) return -1;
    const int iso = direction == ISO_CONSTANT_U ? 0 : 1;
    iv->along = iv->uv[1 - iso];
    // One point can have two parameters, as on the seam of a closed net. If the surface point at w
    // coincides with the projection within 1e-4, the derivatives at w are used instead; uv itself
    // stays as projected.
    if (std::fabs(iv->uv[iso] - w) > 0.01) {
        double at[2] = {iv->uv[0], iv->uv[1]}, E[9];
        at[iso] = w;
        if (eval_surface_pts_derivs(c.block->gco_data, S, 1, at, E) == 0 &&
            vec_length(Vec3{E[0] - R[0], E[1] - R[1], E[2] - R[2]}) < 1e-4)
            std::copy(E + 3, E + 9, R + 3);
    }
    const Vertex_Data& vd = c.vertex_data[row];
    if (vd.fix_state == 2) {
        iv->cls = Vertex_Class::Held;
    } else if (vd.fix_state == 1) {
        // Held is the starting class here, and it remains when the tangent of K cannot be
        // evaluated or either tangent is close to zero.
        iv->cls = Vertex_Class::Held;
        iv->K = vd.fix_ref[0];
        Vec3 foot, TK;
        double t;
        // Along a line of constant u only v varies, so its tangent is the v derivative, R[6] to
        // R[8].
        const Vec3 TS =
            direction == ISO_CONSTANT_U ? Vec3{R[6], R[7], R[8]} : Vec3{R[3], R[4], R[5]};
        if (curve_tangent_at(c.block, iv->K, V->org, &foot, &t, &TK) == 0) {
            const double kk = point_dot(TK, TK), ss = point_dot(TS, TS);
            if (kk > 1e-8 && ss > 1e-9 && point_dot(TK, TS) / std::sqrt(kk * ss) > 0.1)
                iv->cls = Vertex_Class::Crossing;
        }
    }
    return 0;
}

// The vertex onto the iso line by its class. -1 when a crossing cannot be found.
int place_iso_vertex(const Fix_Context& c, int S, int direction, double w, int C, int end,
                     const Iso_Vertex& iv, bool* eval_failed)
{
    GCO_Vertex* V = vertex_of_row(c, iv.row);
    Vertex_Data& vd = c.vertex_data[iv.row];
    double at[2] = {iv.uv[0], iv.uv[1]}, E[3];
    // Only the fixed coordinate is set to w; the vertex keeps its own position along the line.
    at[direction == ISO_CONSTANT_U ? 0 : 1] = w;
    // This failure travels through the flag with a return of 0; the caller's loop stops on the
    // flag and the iso curve is freed after it.
    if (eval_surface_pts(c.block->gco_data, S, 1, at, E) != 0) {
        *eval_failed = true;
        return 0;
    }
    const Vec3 Q{E[0], E[1], E[2]};
    if (iv.cls == Vertex_Class::Crossing) {
        int type = 0;
        void* K = curve_record(c.block, iv.K, &type);
        // The vertex must end on both its own curve and the iso line, so Q alone will not do. The
        // search starts from the iso point beside the vertex.
        double uv[2] = {at[0], at[1]}, X[3] = {V->org.x, V->org.y, V->org.z}, t;
        if (!K || intersect_curve_with_iso_line(K, type, c.block->gco_data, S, direction, uv, X,
                                                1e-10, &t) != 0)
            return -1;
        fix_message(Fix_Channel::Trace, "psurf type10 vertex %d constrained to %d and %d",
                    vd.vertex, iv.K, C);
        trace_shift(Fix_Channel::Trace, "psurf type10 vertex shift ", V->org,
                    Vec3{X[0], X[1], X[2]});
        V->org = Vec3{X[0], X[1], X[2]};
        mark_crossing(vd, C, end);
    } else if (iv.cls == Vertex_Class::Held) {
        // A held vertex does not move; a gap above 1e-9 on an axis is only printed. In state 2 its
        // marks are left as they are too.
        const Vec3 d{V->org.x - Q.x, V->org.y - Q.y, V->org.z - Q.z};
        if (std::fabs(d.x) > 1e-9 || std::fabs(d.y) > 1e-9 || std::fabs(d.z) > 1e-9)
            print_debug_message("psurf type10 fixed vertex %d error %.10f %.10f %.10f\n", vd.vertex,
                                d.x, d.y, d.z);
        else
            fix_message(Fix_Channel::Trace, "psurf type10 fixed vertex %d on curves %d, %d",
                        vd.vertex, vd.fix_ref[0], vd.fix_ref[1]);
        if (vd.fix_state <= 1) mark_crossing(vd, C, end);
    } else {
        fix_message(Fix_Channel::Trace, "psurf type10 vertex %d constrained to %d", vd.vertex, C);
        trace_shift(Fix_Channel::Trace, "psurf type10 vertex shift ", V->org, Q);
        V->org = Q;
        mark_on_curve(vd, C, end);
    }
    return 0;
}

} // namespace

// Puts an edge's curve and its end vertices onto the iso line of S at the given value. The iso
// record belongs to this function until replace_slot_record takes it, so each exit in between
// frees it. On -1 the slot still holds its former curve.
int fix_psurf_type10_edge(const Fix_Context& c, int S, int edge_row, int direction, double value)
{
    const int C = edge_curve(c, edge_row);
    if (C < 0 || fixer_slot_type(c.block, S) < 0) return -1;
    int type = 0;
    void* iso = nullptr;
    if (extract_iso_curve(c.block->gco_data, S, direction, value, 0, &type, &iso) != 0 || !iso)
        return -1;
    const int rows[2] = {c.edge_data[edge_row].start_vertex, c.edge_data[edge_row].end_vertex};
    Iso_Vertex iv[2];
    bool failed = false;
    // Both ends are classified before either is placed, because placing changes the positions and
    // fix states that the classes are read from.
    for (int end = 0; end < 2 && !failed; ++end)
        failed = classify_vertex(c, S, direction, value, rows[end], &iv[end]) != 0;
    for (int end = 0; end < 2 && !failed; ++end) {
        if (place_iso_vertex(c, S, direction, value, C, end, iv[end], &failed) != 0) {
            free_curve_record(type, iso);
            return -1;
        }
    }
    if (failed) {
        free_curve_record(type, iso);
        return -1;
    }
    fix_message(Fix_Channel::Trace, "psurf type10 curve %d fix", C);
    // The edge may run against the rising parameter: a start vertex at 0.9 and an end vertex at
    // 0.2 need the iso curve reversed so that it runs from start to end.
    if (iv[0].along > iv[1].along) reverse_curve_record(iso, type);
    replace_slot_record(c.block, C, type, iso);
    return 0;
}

namespace {

// A pair face's record: one type 10 constraint and the given before count.
bool pair_record(const surface_constraints& r, int nbefore)
{
    // The before count tells the two faces apart: 1 for the face that does the work, 0 for its
    // partner, so a pair is handled from one side only.
    return r.nbefore == nbefore && r.nconstraint == 1 && r.constraints &&
           r.constraints[0].type == CONSTRAINT_FILLET;
}

// An edge row with the EDGE_SIDE_ code that later selects its iso direction and value.
struct Pair_Edge {
    int row, form;
    bool seam;
};

// The face's (u,v) box from its uv edge curves, generated first when missing.
int face_box(const Fix_Context& c, int face, UvBox* box)
{
    const int id = c.face_data[face].face;
    const GCO_Face* f = fixer_slot_type(c.block, id) == GCO_FACE
                            ? static_cast<const GCO_Face*>(c.block->gco_data[id].entity)
                            : nullptr;
    if (!f) return -1;
    if (face_uv_box(f, box) == 0) return 0;
    if (generate_face_edge_data_alt(c.block, id) != 0) return -1;
    return face_uv_box(f, box);
}

// The knot of S in the direction nearest o within 0.1% of the range.
double snap_to_knot(const GCO_Psurface* ps, bool along_u, double o)
{
    const int n = along_u ? ps->ncols : ps->nrows, p = along_u ? ps->degree_u : ps->degree_v;
    double* k = psurface_knots_copy(ps, along_u);
    if (!k) return o;
    // Cutting just beside a knot would leave a sliver span. On a range of 0 to 10 the tolerance is
    // 0.01, so 4.995 moves to a knot at 5. The first match in rising order wins, and without a
    // match o is returned unchanged.
    const double tol = 0.001 * (k[n - 1] - k[0]);
    for (int i = p; i <= n - 1; ++i)
        if (std::fabs(k[i] - o) <= tol) {
            o = k[i];
            break;
        }
    std::free(k);
    return o;
}

// The split of the closed net between the two faces in u (along_u) or v.
int split_pair(const Fix_Context& c, int face, int partner, int S, int E, const Pair_Edge& seam,
               const Pair_Edge& inner, bool along_u, const UvBox& box)
{
    UvBox mine{}, theirs{};
    if (face_box(c, face, &mine) != 0 || face_box(c, partner, &theirs) != 0) return -1;
    const double lo_m = along_u ? mine.umin : mine.vmin, lo_t = along_u ? theirs.umin : theirs.vmin;
    const double hi_m = along_u ? mine.umax : mine.vmax, hi_t = along_u ? theirs.umax : theirs.vmax;
    // The face that starts lower takes the lower part, and its upper end is the cut: faces on 0 to
    // 3 and 3 to 10 are cut at 3. Equal starts put the partner first.
    const bool mine_first = lo_t > lo_m;
    GCO_Psurface* ps = psurface_of(c.block, S);
    const double o = snap_to_knot(ps, along_u, mine_first ? hi_m : hi_t);
    const double lo = along_u ? box.umin : box.vmin, hi = along_u ? box.umax : box.vmax;
    const int dir = along_u ? ISO_CONSTANT_U : ISO_CONSTANT_V;
    // This must precede the trims: if S takes the upper part, lo lies outside it afterwards. A
    // failure is only traced and the split goes on, but a failed seam edge means the inner edge is
    // not tried.
    if (fix_psurf_type10_edge(c, S, seam.row, dir, lo) != 0 ||
        fix_psurf_type10_edge(c, S, inner.row, dir, o) != 0)
        fix_message(Fix_Channel::Trace, "Error - processing unfinished option for psurf type10");
    const int first = mine_first ? S : E, second = mine_first ? E : S;
    auto trim = along_u ? trim_surface_u_range : trim_surface_v_range;
    if (trim(c.block->gco_data, first, lo, o) != 0 || trim(c.block->gco_data, second, o, hi) != 0)
        return -1;
    // Each surface now covers only part of the closed direction and no longer meets itself, so its
    // closed flag has to go.
    for (int id : {S, E})
        if (GCO_Psurface* net = psurface_of(c.block, id))
            (along_u ? net->uclosed : net->vclosed) = 0;
    return 0;
}

// A single pair edge onto its iso line, or refitted as a cubic pcurve.
void refit_single_edge(const Fix_Context& c, int S, const Pair_Edge& e, const UvBox& box)
{
    // The table below is indexed by form, so its rows must follow the EDGE_SIDE_ codes. Boundary
    // forms take their value from the net's box, the two constant forms from this side value.
    const double iso1 = c.edge_data[e.row].side_value1;
    struct {
        int dir;
        double value;
    } const by_form[7] = {{ISO_NONE, 0},
                          {ISO_CONSTANT_U, box.umin},
                          {ISO_CONSTANT_U, box.umax},
                          {ISO_CONSTANT_V, box.vmin},
                          {ISO_CONSTANT_V, box.vmax},
                          {ISO_CONSTANT_U, iso1},
                          {ISO_CONSTANT_V, iso1}};
    if (e.form >= EDGE_SIDE_UMIN && e.form <= EDGE_SIDE_CONSTANT_V) {
        if (fix_psurf_type10_edge(c, S, e.row, by_form[e.form].dir, by_form[e.form].value) != 0)
            fix_message(Fix_Channel::Trace,
                        "Error - processing unfinished option for psurf type10");
        return;
    }
    const int C = edge_curve(c, e.row);
    GCO_Pcurve* pc = nullptr;
    // Degree 3 with hint 1 selects the 0.2 rad step, and -1 as second surface keeps massage_mode
    // from moving the points. If the refit fails, the slot keeps its curve.
    if (C >= 0 && refit_curve_as_pcurve(c.block, C, 3, 1, S, -1, c.gap_tol, &pc) == 0 && pc) {
        replace_slot_record(c.block, C, GCO_PCURVE, pc);
        return;
    }
    if (pc) free_pcurve(&pc);
    fix_message(Fix_Channel::Trace, "Error - processing unfinished option for psurf type10");
}

} // namespace

// Returns -1 when the records do not form a pair, S is no psurface, more than two edges qualify or
// the split fails. A 0 also covers edges that match no case and a single edge whose fix failed,
// which is only traced.
int fix_psurf_type10(const Fix_Context& c, int face)
{
    const surface_constraints& R = c.records[face];
    if (!pair_record(R, 1)) return -1;
    const int partner = R.constraints[0].face_id;
    if (partner < 0 || !pair_record(c.records[partner], 0)) return -1;
    const int S = R.surf_gco_id, E = c.records[partner].surf_gco_id;
    GCO_Psurface* ps = psurface_of(c.block, S);
    if (!ps) return -1;
    int rows[64];
    const int n = face_edge_rows(c, face, rows, 64);
    std::vector<Pair_Edge> pair;
    for (int i = 0; i < n; ++i) {
        const Edge_Data& e = c.edge_data[rows[i]];
        const bool seam = e.surface1 == S && e.surface2 == S;
        if (seam || edge_other_surface(e, S) == E)
            pair.push_back({rows[i], seam ? e.side1 : e.side2, seam});
    }
    if (pair.size() > 2) return -1;
    int uc = 0, vc = 0;
    UvBox box{};
    psurface_closed_flags_default(ps, &uc, &vc, &box);
    if (pair.size() == 1) refit_single_edge(c, S, pair[0], box);
    if (pair.size() != 2) return 0;
    const int m = pair[0].form, l = pair[1].form;
    auto side_u = [](int f) { return f == EDGE_SIDE_UMIN || f == EDGE_SIDE_UMAX; };
    auto side_v = [](int f) { return f == EDGE_SIDE_VMIN || f == EDGE_SIDE_VMAX; };
    // A split needs a net closed in this direction, one edge on its boundary and the other on a
    // constant line of the same direction. The boundary edge is passed as the seam whichever order
    // the two were found in.
    if (uc &&
        ((side_u(m) && l == EDGE_SIDE_CONSTANT_U) || (side_u(l) && m == EDGE_SIDE_CONSTANT_U)))
        return split_pair(c, face, partner, S, E, side_u(m) ? pair[0] : pair[1],
                          side_u(m) ? pair[1] : pair[0], true, box);
    if (vc &&
        ((side_v(m) && l == EDGE_SIDE_CONSTANT_V) || (side_v(l) && m == EDGE_SIDE_CONSTANT_V)))
        return split_pair(c, face, partner, S, E, side_v(m) ? pair[0] : pair[1],
                          side_v(m) ? pair[1] : pair[0], false, box);
    return 0;
}
