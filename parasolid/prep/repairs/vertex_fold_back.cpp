#include "parasolid/prep/repairs/vertex_fold_back.h"

#include <cmath>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/topology/fixer_access.h"
#include "parasolid/bridge/bridge_settings.h"

namespace {

constexpr double TANGENT_TOLERANCE = 1e-10;
constexpr double FOLD_COSINE = 0.0025;   // |cos + 1| of a fold-back
constexpr double NEAR_FOLD_COSINE = 0.1; // ... of a near fold-back when the curves touch
constexpr double TOUCH_MM = 0.005;       // the curves touch
constexpr double PART_MM = 0.01;         // the curves have parted
constexpr double STEP_FRACTION = 0.002;  // walk step, of the range towards the far end
constexpr int FIRST_WALK_STEPS = 100;
constexpr int SECOND_WALK_END = 200;

double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// One curve entry of the loop: its curve and the sense it is used in.
struct Loop_Curve {
    int edge = 0;
    int curve = 0;
    int sense = 0;
};

// The entry at the vertex and its loop neighbour (the previous entry for an edge starting at
// the vertex, the next for one ending there, entries without an edge passed over). role: +1
// the found edge ends at the vertex, -1 it starts there. False when there is none.
bool find_fold_pair(GCO_Block* block, const GCO_Face* face, int vertex_id, Loop_Curve* found,
                    Loop_Curve* partner, int* role)
{
    int first = 0;
    for (int d = 0; d < face->ndom; first += face->nedges[d], ++d) {
        const int n = face->nedges[d];
        for (int k = 0; k < n; ++k) {
            const int e = face->edgeptr[first + k], dir = face->direction[first + k];
            const GCO_Edge* edge = e > 0 ? fixer_edge(block, e) : nullptr;
            if (edge == nullptr) continue;
            const bool at_start = edge->vertid[dir > 0 ? 0 : 1] == vertex_id;
            const bool at_end = edge->vertid[dir > 0 ? 1 : 0] == vertex_id;
            if (!at_start && !at_end) continue;
            *role = at_start ? -1 : 1;
            const int step = at_start ? -1 : 1;
            int j = k;
            do j = (j + step + n) % n;
            while (j != k && face->edgeptr[first + j] <= 0);
            const GCO_Edge* other = fixer_edge(block, face->edgeptr[first + j]);
            if (j == k || other == nullptr) return false;
            *found = {e, edge->curvid, dir};
            *partner = {face->edgeptr[first + j], other->curvid, face->direction[first + j]};
            return true;
        }
    }
    return false;
}

void midpoint(const Curve_Tangent_Compare& c, double* m)
{
    for (int i = 0; i < 3; ++i) m[i] = 0.5 * (c.pa[i] + c.pb[i]);
}

// Where the walk along l stopped: the step, the midpoint between the curves and h's parameter.
struct Parting {
    int k = -1;
    double point[3] = {0, 0, 0};
    double th = 0.0;
    double distance = 0.0;
    bool fell = false; // the distance fell somewhere during the walks
};

struct Walk {
    GCO_Block* block;
    Loop_Curve l, h;
    double t0, w, hlo, hhi, d0;
};

// First walk: steps of w from t0 until the cosine starts to move away from -1 (the parting).
// -1 on a failed evaluation, 0 when no parting was found, 1 when it was.
int first_walk(const Walk& walk, double cos0, Parting* part)
{
    double previous_cos = cos0, previous_d = walk.d0;
    for (int k = 0; k < FIRST_WALK_STEPS; ++k) {
        Curve_Tangent_Compare c;
        const double t = walk.t0 + (k + 0.1) * walk.w;
        if (compare_curve_tangents(walk.block, walk.l.curve, walk.h.curve, t, walk.l.sense,
                                   walk.h.sense, &c) != 0)
            return -1;
        if (c.tb < walk.hlo || c.tb > walk.hhi) return 0;
        if (c.distance < previous_d) part->fell = true;
        const double off = std::fabs(c.cosine + 1);
        if (off > previous_cos) {
            part->k = k;
            midpoint(c, part->point);
            part->th = c.tb;
            part->distance = c.distance;
            return k == 0 && c.distance > walk.d0 ? 0 : 1;
        }
        if (previous_cos > NEAR_FOLD_COSINE && c.distance > walk.d0 &&
            c.distance > model_tolerance(PART_MM))
            return 0;
        previous_cos = off;
        previous_d = c.distance;
    }
    return 0;
}

// Second walk: on from the parting while the distance keeps falling. -1 on a failed
// evaluation, 0 when it ran to its end without stopping, 1 when it stopped.
int second_walk(const Walk& walk, Parting* part)
{
    for (int k = part->k + 1; k < SECOND_WALK_END; ++k) {
        Curve_Tangent_Compare c;
        if (compare_curve_tangents(walk.block, walk.l.curve, walk.h.curve, walk.t0 + k * walk.w,
                                   walk.l.sense, walk.h.sense, &c) != 0)
            return -1;
        if (!(c.distance < part->distance)) return 1;
        part->k = k;
        midpoint(c, part->point);
        part->th = c.tb;
        part->distance = c.distance;
        part->fell = true;
    }
    return 0;
}

// The part of an edge's curve on the vertex's side goes: the part before the parameter when the
// vertex is the edge's start, else the part after it.
int cut_at_vertex(GCO_Block* block, const Loop_Curve& c, int vertex_id, double t)
{
    const GCO_Edge* edge = fixer_edge(block, c.edge);
    return cut_curve_at_param(block->gco_data, c.curve, t, edge->vertid[0] == vertex_id ? 0 : 1);
}

// The fold-back test at the vertex and the two walks; 0 with the parting, or the result to
// give back (-1 or 0).
int find_parting(const Walk& base, const Curve_Tangent_Compare& at_vertex, int role, Walk* walk,
                 Parting* part)
{
    *walk = base;
    double lo = 0, hi = 0, hlo = 0, hhi = 0;
    GCO_Data* slots = base.block->gco_data;
    if (curve_param_range(slots, base.l.curve, &lo, &hi) != 0 ||
        curve_param_range(slots, base.h.curve, &hlo, &hhi) != 0)
        return -1;
    walk->w = STEP_FRACTION * (base.l.sense * role > 0 ? hi - base.t0 : lo - base.t0);
    walk->hlo = hlo;
    walk->hhi = hhi;
    walk->d0 = at_vertex.distance;
    midpoint(at_vertex, part->point);
    const int first = first_walk(*walk, std::fabs(at_vertex.cosine + 1), part);
    if (first != 1) return first;
    const int second = second_walk(*walk, part);
    if (second < 0) return -1;
    return second == 0 || !part->fell ? 0 : 1;
}

} // namespace

int compare_curve_tangents(GCO_Block* block, int curve_a, int curve_b, double t, int sense_a,
                           int sense_b, Curve_Tangent_Compare* out)
{
    double a[6], b[6], foot[3], d = 0;
    GCO_Data* slots = block->gco_data;
    if (eval_curve_pts_derivs(slots, curve_a, 1, &t, 0, a) != 0) return -1;
    if (project_point_to_curve(slots, curve_b, a, foot, &out->tb, &d) != 0) return -1;
    if (eval_curve_pts_derivs(slots, curve_b, 1, &out->tb, 0, b) != 0) return -1;
    const double la = dot3(a + 3, a + 3), lb = dot3(b + 3, b + 3);
    if (la < TANGENT_TOLERANCE || lb < TANGENT_TOLERANCE) return -1;
    out->cosine = sense_a * sense_b * dot3(a + 3, b + 3) / std::sqrt(la * lb);
    double gap[3];
    for (int i = 0; i < 3; ++i) {
        out->pa[i] = a[i];
        out->pb[i] = b[i];
        gap[i] = a[i] - b[i];
    }
    out->distance = std::sqrt(dot3(gap, gap));
    return 0;
}

int fix_vertex_fold_back(GCO_Block* block, int face_id, int vertex_id)
{
    GCO_Vertex* vertex = fixer_vertex(block, vertex_id);
    if (vertex == nullptr) return -1;
    if (vertex->ncurves != 2) return 0;
    const GCO_Face* face = fixer_face(block, face_id);
    if (face == nullptr || face->ndom < 1 || face->nedges == nullptr) return -1;
    Walk base{block, {}, {}, 0, 0, 0, 0, 0};
    int role = 0;
    if (!find_fold_pair(block, face, vertex_id, &base.h, &base.l, &role)) return -1;
    double foot[3], d = 0;
    const double org[3] = {vertex->org.x, vertex->org.y, vertex->org.z};
    if (project_point_to_curve(block->gco_data, base.l.curve, org, foot, &base.t0, &d) != 0)
        return -1;
    Curve_Tangent_Compare at;
    if (compare_curve_tangents(block, base.l.curve, base.h.curve, base.t0, base.l.sense,
                               base.h.sense, &at) != 0)
        return -1;
    const double off = std::fabs(at.cosine + 1);
    if (!(off < FOLD_COSINE || (off < NEAR_FOLD_COSINE && at.distance < model_tolerance(TOUCH_MM))))
        return 0;
    Walk walk = base;
    Parting part;
    const int parted = find_parting(base, at, role, &walk, &part);
    if (parted != 1) return parted;
    vertex->org = Vec3{part.point[0], part.point[1], part.point[2]};
    return cut_at_vertex(block, walk.h, vertex_id, part.th) +
           cut_at_vertex(block, walk.l, vertex_id, walk.t0 + part.k * walk.w);
}
