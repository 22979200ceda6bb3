// The sliver and spike widths of a face.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "geometry/analysis/face_quality.h"
#include "geometry/brep/curve_helpers.h"
#include "geometry/brep/edge_params.h"
#include "geometry/brep/face_loops.h"
#include "geometry/brep/short_edges.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/topology/brep_topology_check.h"
#include "geometry/topology/face_positions.h"

namespace {

// Beyond this a sample count read from a curve's range is taken as hostile.
constexpr double kMaxSamples = 100000.0;

// Samples along an edge's curve between t0 and t1 (in use order), kept 0.1 %
// of the range inside both ends; three doubles per point.
struct Edge_Samples {
    int count = 0;
    std::vector<double> points;
};

// Count of samples by curve kind: a conic by `per_radian` over its range
// plus `extra` (at least `least`), a string 5, a pcurve its control points
// plus 3 (at most 100), another curve 10. 0 for an unusable range.
int sample_count(GCO_Block* block, int curve, double span, double per_radian, double extra,
                 int least)
{
    switch (fixer_slot_type(block, curve)) {
    case GCO_CONIC: {
        const double count = span * per_radian + extra;
        if (!(count < kMaxSamples)) return 0;
        return std::max(least, static_cast<int>(count));
    }
    case GCO_STRING: return 5;
    case GCO_PCURVE: {
        const auto* pc = static_cast<const GCO_Pcurve*>(block->gco_data[curve].entity);
        return std::min(pc->npoints + 3, 100);
    }
    default: return 10;
    }
}

int sample_edge(GCO_Block* block, int curve, double t0, double t1, int k, Edge_Samples* out)
{
    if (k < 2) return -1;
    const double span = t1 - t0;
    std::vector<double> params(k);
    for (int i = 0; i < k; ++i) params[i] = t0 + 0.001 * span + i * (span - 0.002 * span) / (k - 1);
    out->count = k;
    out->points.assign(3 * static_cast<size_t>(k), 0.0);
    return eval_curve_pts(block->gco_data, curve, k, params.data(), 0, out->points.data());
}

// The edge's start and end vertex parameters on its curve, as they come.
int edge_vertex_params(GCO_Block* block, int edge_id, double* t0, double* t1)
{
    double range[2];
    if (get_edge_curve_params(block, edge_id, range) != 0) return -1;
    *t0 = range[0];
    *t1 = range[1];
    return 0;
}

int edge_curve_of(GCO_Block* block, const GCO_Face* face, int position)
{
    const GCO_Edge* e = position_edge(block, face, position);
    return edge_curve_id(block, e);
}

} // namespace

namespace {

// ---- sliver width

enum Walk_State { WALK_ON, WALK_DONE, WALK_FAILED };

struct Sliver_Walk {
    GCO_Block* block;
    int face_id;
    const GCO_Face* face;
    int n;
    double a;
    std::vector<int> small; // 1 per position that is no edge or a short edge
    Loop_Bounds bounds;     // the loop the walk steps through
    int pos, other;
    double width;
    int found;
};

void mark_small_entries(Sliver_Walk* w)
{
    w->small.assign(w->n, 0);
    bool all_small_edges = true;
    for (int i = 0; i < w->n; ++i) {
        const int e = w->face->edgeptr[i];
        if (e <= 0) {
            w->small[i] = 1;
            all_small_edges = false;
            continue;
        }
        w->small[i] = is_small_edge(w->block, e, w->a) != 0 ? 1 : 0;
        all_small_edges = all_small_edges && w->small[i] == 1;
    }
    if (all_small_edges) std::fill(w->small.begin(), w->small.end(), 0);
}

// The start: the given position when it lies in the outer loop, else the
// sharpest corner of the outer loop below 1.57, else its first edge.
Walk_State choose_start(Sliver_Walk* w, int start)
{
    w->pos = start;
    if (start > 0 && w->face->ndom > 1 && start >= loop_entry_count(w->face, 0)) w->pos = -1;
    if (w->pos < 0) {
        double sharpest = 0.0;
        bool measured = false;
        for (int i = 0; i < loop_entry_count(w->face, 0); ++i) {
            double angle;
            int flag = 0;
            if (w->small[i] ||
                eval_face_corner_angle(w->block, w->face_id, i, w->a, &angle, &flag) != 0)
                continue;
            if (flag == 1) {
                w->width = 2.0 * w->a;
                return WALK_DONE;
            }
            if (angle < 1.57 && (!measured || angle < sharpest)) w->pos = i;
            sharpest = measured ? std::min(sharpest, angle) : angle;
            measured = true;
        }
    }
    if (w->pos < 0) w->pos = w->face->edgeptr[0] > 0 ? 0 : 1;
    return position_edge(w->block, w->face, w->pos) ? WALK_ON : WALK_FAILED;
}

// The edge across from pos: the one before it in the outer loop, past short
// edges.
Walk_State choose_other(Sliver_Walk* w)
{
    const Loop_Bounds& b = w->bounds;
    if (find_previous_loop_edge(w->face, w->pos, 0, b.first, b.last, &w->other) != 0)
        return WALK_FAILED;
    if (w->n > 2 && w->small[w->pos] &&
        next_loop_edge_index(w->face, w->pos, 0, b.first, b.last, &w->pos) != 0)
        return WALK_FAILED;
    if (w->n > 2 && w->small[w->other] &&
        find_previous_loop_edge(w->face, w->other, 0, b.first, b.last, &w->other) != 0)
        return WALK_FAILED;
    return WALK_ON;
}

// An outer loop of one edge: measured against the first inner loop, a
// vertex loop directly.
Walk_State one_edge_outer_loop(Sliver_Walk* w)
{
    if (w->face->ndom == 1 || w->n < 2) {
        w->width = 2.0 * w->a;
        return w->face->ndom == 1 ? WALK_DONE : WALK_FAILED;
    }
    const int32_t* e = w->face->edgeptr;
    w->other = 1;
    w->bounds = Loop_Bounds{1, 1, loop_entry_count(w->face, 1)};
    if (e[1] == 0) {
        if (loop_entry_count(w->face, 1) < 2 || w->n < 3 || e[2] <= 0) return WALK_FAILED;
        w->other = 2;
    }
    if (e[1] >= 0) return WALK_ON;
    const GCO_Vertex* v = fixer_vertex(w->block, -e[1]);
    if (!v) return WALK_FAILED;
    const double P[3] = {v->org.x, v->org.y, v->org.z};
    double foot[3], t, d;
    const int curve = edge_curve_of(w->block, w->face, w->pos);
    w->width =
        project_point_to_curve_within_arc(w->block, curve, P, foot, &t, &d) == 0 ? d : 2.0 * w->a;
    return WALK_DONE;
}

} // namespace

namespace {

// A nearer edge of the outer loop for the point than `best`; on success the
// walk's other edge becomes it. The distance found, or -1 when none.
double nearer_loop_edge(Sliver_Walk* w, const double* P, double best)
{
    int position = -1;
    if (nearest_loop_edge_to_point(w->block, w->face_id, w->pos, 0, w->other, P, w->small.data(),
                                   w->a, &best, &position) != 1)
        return -1.0;
    w->other = position;
    return best;
}

// One sample of E against the other edge O (range lo .. hi of this pass's
// first O).
Walk_State sliver_sample(Sliver_Walk* w, const double* P, double lo, double hi)
{
    double foot[3], s, dist;
    const int curve = edge_curve_of(w->block, w->face, w->other);
    const bool inside =
        project_point_to_curve_within_arc(w->block, curve, P, foot, &s, &dist) == 0 && lo < s &&
        s < hi;
    if (inside) {
        if (dist > w->a) {
            const double nearer = nearer_loop_edge(w, P, dist);
            if (nearer >= 0.0) dist = nearer;
        }
    } else {
        dist = nearer_loop_edge(w, P, 100000.0);
        if (dist < 0.0) return WALK_ON;
    }
    w->width = std::max(w->width, dist);
    if (dist > w->a) {
        w->width = 2.0 * w->a;
        return WALK_DONE;
    }
    w->found = 1;
    return WALK_ON;
}

Walk_State sliver_pass(Sliver_Walk* w)
{
    const GCO_Edge* e = position_edge(w->block, w->face, w->pos);
    double t0, t1, lo, hi;
    if (!e || !position_edge(w->block, w->face, w->other) ||
        edge_vertex_params(w->block, w->face->edgeptr[w->pos], &t0, &t1) != 0 ||
        edge_param_range(w->block, w->face->edgeptr[w->other], &lo, &hi) != 0)
        return WALK_FAILED;
    const int d = position_sign(w->face, w->pos);
    if (d < 0) std::swap(t0, t1);
    Edge_Samples samples;
    const int curve = edge_curve_id(w->block, e);
    const int k = sample_count(w->block, curve, (t1 - t0) * d, 5.0, 5.0, 2);
    if (curve < 0 || sample_edge(w->block, curve, t0, t1, k, &samples) != 0) return WALK_FAILED;
    for (int i = 0; i < samples.count; ++i) {
        const Walk_State s = sliver_sample(w, &samples.points[3 * i], lo, hi);
        if (s != WALK_ON) return s;
    }
    return WALK_ON;
}

// Moves pos on to the next edge that is not short. True when the walk has
// reached the other edge or cannot go on.
bool advance_walk(Sliver_Walk* w)
{
    const Loop_Bounds& b = w->bounds;
    const int limit = loop_entry_count(w->face, 0);
    for (int step = 0; step < limit; ++step) {
        if (next_loop_edge_index(w->face, w->pos, b.domain, b.first, b.last, &w->pos) != 0)
            return true;
        if (w->pos == w->other) return true;
        if (!w->small[w->pos]) return false;
    }
    return false;
}

} // namespace

int eval_face_sliver_width(GCO_Block* block, int face_id, int start, double a, double* width)
{
    const GCO_Face* face = fixer_face(block, face_id);
    if (!face || loop_entry_count(face, 0) < 1) return -1;
    Sliver_Walk w{block, face_id, face, face_position_count(face), a, {}, {0, 0, 0}, -1,
                  -1,    0.0,     0};
    w.bounds = Loop_Bounds{0, 0, loop_entry_count(face, 0) - 1};
    mark_small_entries(&w);
    Walk_State state = choose_start(&w, start);
    if (state == WALK_ON) state = choose_other(&w);
    if (state == WALK_ON && loop_entry_count(face, 0) == 1) state = one_edge_outer_loop(&w);
    for (int pass = 0; state == WALK_ON && pass < loop_entry_count(face, 0); ++pass) {
        state = sliver_pass(&w);
        if (state == WALK_ON && advance_walk(&w)) break;
    }
    if (state == WALK_FAILED) return -1;
    *width = state == WALK_DONE ? w.width : (w.found ? w.width : 2.0 * a);
    return 0;
}

namespace {

// ---- spike width

// The samples of E projected onto its neighbour O: each distance and foot.
struct Neighbour_Feet {
    std::vector<double> dist;
    std::vector<double> feet;
};

// Whether another edge of the face lies between a sample and its foot on
// the neighbour: nearer to the sample than the foot, and nearer than the
// foot is to it.
bool edge_between(GCO_Block* block, const GCO_Face* face, int m, int neighbour,
                  const Edge_Samples& samples, const Neighbour_Feet& f)
{
    const int n = face_position_count(face);
    for (int q = 0; q < n; ++q) {
        const GCO_Edge* eq = q == m ? nullptr : position_edge(block, face, q);
        const int curve = edge_curve_id(block, eq);
        double lq, hq;
        if (curve < 0 || face->edgeptr[q] == neighbour ||
            edge_param_range(block, face->edgeptr[q], &lq, &hq) != 0)
            continue;
        for (int j = 0; j < samples.count; ++j) {
            double G[3], sq, dq;
            if (project_point_to_curve(block->gco_data, curve, &samples.points[3 * j], G, &sq,
                                       &dq) != 0)
                continue;
            const double* F = &f.feet[3 * j];
            const double gf =
                std::sqrt((G[0] - F[0]) * (G[0] - F[0]) + (G[1] - F[1]) * (G[1] - F[1]) +
                          (G[2] - F[2]) * (G[2] - F[2]));
            if (sq >= lq && sq <= hq && f.dist[j] > dq && f.dist[j] > gf) return true;
        }
    }
    return false;
}

// The spike width at one end (vertex) of the edge at position m: how far
// its samples stay from the neighbour there, 2b when they leave it.
double spike_end_width(GCO_Block* block, int face_id, int m, int vertex,
                       const Edge_Samples& samples, double b)
{
    const GCO_Face* face = fixer_face(block, face_id);
    const int edge_id = face->edgeptr[m];
    int other = -1;
    double lo, hi;
    if (find_face_edge_at_vertex(block, face_id, edge_id, vertex, &other) != 0 ||
        other == edge_id || edge_curve_id(block, fixer_edge(block, other)) < 0 ||
        edge_param_range(block, other, &lo, &hi) != 0)
        return 2.0 * b;
    const int curve = edge_curve_id(block, fixer_edge(block, other));
    const double A = 0.001 * (hi - lo);
    double r = 0.0;
    bool inside = false;
    Neighbour_Feet f{std::vector<double>(samples.count), std::vector<double>(3 * samples.count)};
    for (int j = 0; j < samples.count; ++j) {
        double s;
        if (project_point_to_curve(block->gco_data, curve, &samples.points[3 * j], &f.feet[3 * j],
                                   &s, &f.dist[j]) != 0 ||
            f.dist[j] > b || s < lo - A || s > hi + A)
            return 2.0 * b;
        if (lo < s && s < hi) inside = true;
        r = std::max(r, f.dist[j]);
    }
    if (!inside) return 2.0 * b;
    if (r < b && edge_between(block, face, m, other, samples, f)) return 2.0 * b;
    return r;
}

} // namespace

int eval_face_edge_edge_width(GCO_Block* block, int face_id, int position, double b, double* width)
{
    *width = 0.0;
    if (position < 0) return 0;
    const GCO_Face* face = fixer_face(block, face_id);
    const GCO_Edge* e = position_edge(block, face, position);
    double t0, t1;
    if (!e || edge_vertex_params(block, face->edgeptr[position], &t0, &t1) != 0) return -1;
    const int d = position_sign(face, position);
    if (d < 0) std::swap(t0, t1);
    Edge_Samples samples;
    const int curve = edge_curve_id(block, e);
    const int k = sample_count(block, curve, (t1 - t0) * d, 10.0, 2.0, 5);
    if (curve < 0 || sample_edge(block, curve, t0, t1, k, &samples) != 0) return -1;
    const double r0 = spike_end_width(block, face_id, position, e->vertid[0], samples, b);
    const double r1 = spike_end_width(block, face_id, position, e->vertid[1], samples, b);
    *width = std::min(r0, r1);
    return 0;
}
