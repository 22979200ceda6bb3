#include "geometry/brep/vertex_position.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "gco/store/attributes.h"
#include "geometry/brep/curve_helpers.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/topology/fixer_access.h"
#include "geometry/topology/fixer_codes.h"

namespace {

constexpr double kRefused = std::numeric_limits<double>::infinity();

// One edge of the vertex, in edge-list order, with the vertex's foot on its curve.
struct Edge_Foot {
    int edge;
    int curve;
    bool starts; // the edge starts at the vertex
    bool ends;   // the edge ends at the vertex
    int faces[2];
    int nface;
    double t = 0;
    double d = 0;
    double F[3] = {0, 0, 0};
};

// A candidate point with its feet on every curve; spread kRefused when one
// projection failed.
struct Candidate {
    double P[3];
    std::vector<double> t;
    double spread = kRefused;
};

// Step 1: the vertex's edges, each with a curve in the block.
int collect_edges(GCO_Block* block, int vertex_id, const GCO_Vertex* v, std::vector<Edge_Foot>* out)
{
    for (int i = 0; i < v->ncurves; ++i) {
        const GCO_Edge* e = fixer_edge(block, v->edgelist[i]);
        if (!e || e->curvid < 0 || fixer_slot_type(block, e->curvid) < 0) return -1;
        Edge_Foot f{v->edgelist[i],
                    e->curvid,
                    e->vertid[0] == vertex_id,
                    e->vertid[1] == vertex_id,
                    {e->faceid[0], e->faceid[1]},
                    std::min(std::max(static_cast<int>(e->nface), 0), 2)};
        out->push_back(f);
    }
    return 0;
}

// Step 2: the vertex onto each curve, a pcurve extended when needed.
int project_vertex(GCO_Block* block, const double* P, std::vector<Edge_Foot>* feet)
{
    for (Edge_Foot& f : *feet) {
        if (project_point_to_curve(block->gco_data, f.curve, P, f.F, &f.t, &f.d) == 0) continue;
        if (extend_pcurve_to_point(block->gco_data, f.curve, P, &f.t, &f.d) != 0) return -1;
        if (eval_curve_pts(block->gco_data, f.curve, 1, &f.t, 0, f.F) != 0) return -1;
    }
    return 0;
}

void project_candidate(GCO_Block* block, const std::vector<Edge_Foot>& feet, Candidate* c)
{
    c->t.assign(feet.size(), 0.0);
    double spread = 0.0;
    for (size_t i = 0; i < feet.size(); ++i) {
        double foot[3], d;
        if (project_point_to_curve(block->gco_data, feet[i].curve, c->P, foot, &c->t[i], &d) != 0)
            return;
        spread = std::max(spread, d);
    }
    c->spread = spread;
}

void box_centre(const std::vector<const double*>& points, double* out)
{
    double lo[3], hi[3];
    for (int c = 0; c < 3; ++c) lo[c] = hi[c] = points[0][c];
    for (const double* p : points)
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], p[c]);
            hi[c] = std::max(hi[c], p[c]);
        }
    for (int c = 0; c < 3; ++c) out[c] = 0.5 * (lo[c] + hi[c]);
}

// Whether parameter s lies on the vertex's half of the edge's curve.
bool on_vertex_half(GCO_Block* block, const Edge_Foot& f, double s)
{
    double a, b;
    if (curve_param_range(block->gco_data, f.curve, &a, &b) != 0) return true;
    const double mid = 0.5 * (a + b), end = f.starts ? a : b;
    return (end - mid) * (s - mid) >= 0.0;
}

bool share_face(const Edge_Foot& a, int face)
{
    for (int k = 0; k < a.nface; ++k)
        if (a.faces[k] == face) return true;
    return false;
}

double tangent_cosine(GCO_Block* block, const Edge_Foot& a, const Edge_Foot& b)
{
    double A[6], B[6];
    if (eval_curve_pts_derivs(block->gco_data, a.curve, 1, &a.t, 0, A) != 0 ||
        eval_curve_pts_derivs(block->gco_data, b.curve, 1, &b.t, 0, B) != 0)
        return 1.0;
    const double la = A[3] * A[3] + A[4] * A[4] + A[5] * A[5];
    const double lb = B[3] * B[3] + B[4] * B[4] + B[5] * B[5];
    if (la * lb <= 1e-13) return 1.0;
    return (A[3] * B[3] + A[4] * B[4] + A[5] * B[5]) / std::sqrt(la * lb);
}

// One pair's estimate of the common point. false when the pair gives none.
bool pair_estimate(GCO_Block* block, const Edge_Foot& a, const Edge_Foot& b, double tol,
                   double* out)
{
    double m[3];
    for (int c = 0; c < 3; ++c) m[c] = out[c] = 0.5 * (a.F[c] + b.F[c]);
    if (std::fabs(tangent_cosine(block, a, b)) >= 0.999) return true;
    GCO_Data* slots = block->gco_data;
    double X[3] = {m[0], m[1], m[2]}, s;
    if (intersect_curves_from_point(slots[a.curve].entity, slots[a.curve].header->entity_type,
                                    slots[b.curve].entity, slots[b.curve].header->entity_type, X,
                                    tol, &s) != 0)
        return true;
    if (!on_vertex_half(block, a, s)) return false;
    double Y[3], sj, d;
    if (project_point_to_curve(slots, b.curve, X, Y, &sj, &d) != 0) {
        for (int c = 0; c < 3; ++c) out[c] = X[c];
    } else if (on_vertex_half(block, b, sj)) {
        for (int c = 0; c < 3; ++c) out[c] = 0.5 * (X[c] + Y[c]);
    }
    return true;
}

// Step 4, A: the mean of the pair estimates over curves sharing a face. false
// when no pair gives one.
bool mean_of_pairs(GCO_Block* block, const std::vector<Edge_Foot>& feet, double tol, double* A)
{
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (size_t i = 0; i < feet.size(); ++i)
        for (int k = 0; k < feet[i].nface; ++k)
            for (size_t j = i + 1; j < feet.size(); ++j) {
                double e[3];
                if (!share_face(feet[j], feet[i].faces[k]) ||
                    !pair_estimate(block, feet[i], feet[j], tol, e))
                    continue;
                for (int c = 0; c < 3; ++c) sum[c] += e[c];
                ++count;
            }
    if (count == 0) return false;
    for (int c = 0; c < 3; ++c) A[c] = sum[c] / count;
    return true;
}

// Step 7: each curve cut at the vertex's parameter; an edge closed at the
// vertex keeps one period starting or ending there.
int cut_one(GCO_Block* block, const Edge_Foot& f, double t)
{
    GCO_Data* slots = block->gco_data;
    if (!(f.starts && f.ends)) return cut_curve_at_param(slots, f.curve, t, f.starts ? 0 : 1);
    double a, b;
    if (curve_param_range(slots, f.curve, &a, &b) != 0) return 0;
    const double lo = t > 0.5 * (a + b) ? t - (b - a) : t;
    const double hi = lo + (b - a);
    if (fixer_slot_type(block, f.curve) == GCO_CONIC) {
        GCO_Conic* c = static_cast<GCO_Conic*>(slots[f.curve].entity);
        c->start_angle = lo;
        c->end_angle = hi;
        return 0;
    }
    return cut_curve_at_param(slots, f.curve, lo, 0) + cut_curve_at_param(slots, f.curve, hi, 1);
}

int cut_curves(GCO_Block* block, const std::vector<Edge_Foot>& feet, const std::vector<double>& t)
{
    int sum = 0;
    for (size_t i = 0; i < feet.size(); ++i) {
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j) seen = feet[j].edge == feet[i].edge;
        if (!seen) sum += cut_one(block, feet[i], t[i]);
    }
    return sum;
}

void raise_vertex_tol(GCO_Block* block, int vertex_id, double value)
{
    int row, n = 1;
    double current;
    if (find_attribute(block->gco_data, vertex_id, VERTEX_TOL_ATTRIBUTE, &row) != 0) return;
    if (get_double_attribute_values(block->gco_data, vertex_id, row, &n, &current) != 0 || n < 1 ||
        current < value)
        set_real_attribute_values(block->gco_data, vertex_id, row, 1, &value);
}

// Step 5: H, B, A in that order, each refused when it lies farther from a curve
// than M or than a later candidate. Null when all three are refused.
const Candidate* choose_candidate(const Candidate& H, const Candidate& B, const Candidate& A,
                                  double M)
{
    const bool a_ok = A.spread <= M;
    const bool b_ok = B.spread <= M && B.spread <= A.spread;
    const bool h_ok = H.spread <= M && H.spread <= A.spread && H.spread <= B.spread;
    return h_ok ? &H : b_ok ? &B : a_ok ? &A : nullptr;
}

} // namespace

int fix_vertex_position(GCO_Block* block, int vertex_id, double tol)
{
    GCO_Vertex* v = fixer_vertex(block, vertex_id);
    if (!v) return -1;
    std::vector<Edge_Foot> feet;
    if (collect_edges(block, vertex_id, v, &feet) != 0) return -1;
    const double P[3] = {v->org.x, v->org.y, v->org.z};
    if (project_vertex(block, P, &feet) != 0) return -1;
    std::vector<double> first_t;
    double M = 0.0;
    for (const Edge_Foot& f : feet) {
        first_t.push_back(f.t);
        M = std::max(M, f.d);
    }
    if (feet.empty() || M <= 0.9 * tol) return cut_curves(block, feet, first_t);
    // Phase: the three candidates.
    Candidate H, A, B;
    std::vector<const double*> points;
    for (const Edge_Foot& f : feet) points.push_back(f.F);
    box_centre(points, H.P);
    if (!mean_of_pairs(block, feet, tol, A.P)) return 0;
    project_candidate(block, feet, &H);
    project_candidate(block, feet, &A);
    std::vector<double> a_feet(3 * feet.size());
    points.assign(1, A.P);
    for (size_t i = 0; i < feet.size() && A.spread != kRefused; ++i) {
        eval_curve_pts(block->gco_data, feet[i].curve, 1, &A.t[i], 0, &a_feet[3 * i]);
        points.push_back(&a_feet[3 * i]);
    }
    box_centre(points, B.P);
    project_candidate(block, feet, &B);
    // Phase: the choice, the cuts and the attribute.
    const Candidate* chosen = choose_candidate(H, B, A, M);
    if (!chosen) {
        raise_vertex_tol(block, vertex_id, M);
        return cut_curves(block, feet, first_t);
    }
    v->org = Vec3{chosen->P[0], chosen->P[1], chosen->P[2]};
    raise_vertex_tol(block, vertex_id, chosen->spread);
    return cut_curves(block, feet, chosen->t);
}
