/*
 * Works on the list of edges stored with a vertex, in two passes. refit_vertex_position turns that
 * list into Vertex_Edge records, puts the vertex onto each curve and, if some gap is too wide,
 * tries two new positions built from pairs of curves that share a face; parameters are found on
 * the uncut curves and the cuts come last. snap_vertex_edge_ends runs the refit first, then builds
 * its own list, because the cuts can change where the curves end, and shifts the ends onto their
 * mean. Both passes edit the block's records in place.
 */
#include "catia4/read/solids/brep/face_repairs/vertex_refit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "catia4/read/solids/brep/brep_slots.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"

namespace {

constexpr int VERTEX_TOL_CODE = 5002;
constexpr double CLOSE_FRACTION = 0.9; // of the tolerance: the vertex is on its curves
constexpr double TANGENT_COSINE = 0.9; // curves this parallel give their midpoint
constexpr double SNAP_TOLERANCE = 1e-4;
enum { CUT_BEFORE = 0, CUT_AFTER = 1 };

// One entry per edge in the vertex's list. t and d are the parameter and distance of the vertex's
// foot on the curve; P and T hold the point and tangent there and count only when evaluated is
// set. A closed edge has both starts and ends set.
struct Vertex_Edge {
    int curve = -1;
    bool starts = false, ends = false;
    int faces[2] = {-1, -1};
    int nface = 0;
    double t = 0.0, d = 0.0;
    bool evaluated = false;
    double P[3] = {0, 0, 0}, T[3] = {0, 0, 0};
};

// t and ok run parallel to the edge list. A curve the point cannot be projected onto has ok false
// and affects neither worst nor worse.
struct Projection {
    std::vector<double> t;
    std::vector<bool> ok;
    double worst = 0.0;
    bool worse = false;
};

// Phase: the vertex's edges, each with a curve in the block.
bool collect_edges(GCO_Block* block, int vertex_id, const GCO_Vertex* v,
                   std::vector<Vertex_Edge>* out)
{
    if (v->ncurves < 0 || (v->ncurves > 0 && !v->edgelist)) return false;
    for (int i = 0; i < v->ncurves; ++i) {
        const GCO_Edge* e = brep_edge(block, v->edgelist[i]);
        if (!e || !brep_is_curve(block, e->curvid)) return false;
        Vertex_Edge ve;
        ve.curve = e->curvid;
        ve.starts = e->vertid[0] == vertex_id;
        ve.ends = e->vertid[1] == vertex_id;
        ve.nface = std::clamp(static_cast<int>(e->nface), 0, 2);
        ve.faces[0] = e->faceid[0];
        ve.faces[1] = e->faceid[1];
        out->push_back(ve);
    }
    return true;
}

// Phase: the vertex onto every curve, a pcurve extended past its end when needed.
bool project_vertex(GCO_Block* block, const double* org, std::vector<Vertex_Edge>* edges)
{
    for (Vertex_Edge& e : *edges) {
        double foot[3];
        // Zero means the foot was found and t and d are set; only a failed projection leads to the
        // extension.
        if (project_point_to_curve(block->gco_data, e.curve, org, foot, &e.t, &e.d) == 0) continue;
        if (extend_pcurve_to_point(block->gco_data, e.curve, org, &e.t, &e.d) != 0) return false;
    }
    return true;
}

// The side to cut follows from which end of the edge is at the vertex. A closed edge is cut on
// both sides, and an edge whose vertex ids do not name this vertex is left alone.
int cut_edge(GCO_Block* block, const Vertex_Edge& e, double t)
{
    int sum = 0;
    if (e.starts) sum += cut_curve_at_param(block->gco_data, e.curve, t, CUT_BEFORE);
    if (e.ends) sum += cut_curve_at_param(block->gco_data, e.curve, t, CUT_AFTER);
    return sum;
}

// With at null the cuts use the feet of the vertex's old position, stored in the edges. Otherwise
// they use those of the new point, and curves it could not be projected onto stay uncut.
int cut_all(GCO_Block* block, const std::vector<Vertex_Edge>& edges, const Projection* at)
{
    int sum = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
        if (at && !at->ok[i]) continue;
        sum += cut_edge(block, edges[i], at ? at->t[i] : edges[i].t);
    }
    return sum;
}

// Phase: points and tangents at the feet; the largest distance among them.
double evaluate_feet(GCO_Block* block, std::vector<Vertex_Edge>* edges)
{
    double d_max = 0.0;
    for (Vertex_Edge& e : *edges) {
        double out[6];
        // out receives the point in its first three values and the tangent in the next three. A
        // curve that fails here gives no estimate, and its distance is left out of the limit that
        // new positions must meet.
        if (eval_curve_pts_derivs(block->gco_data, e.curve, 1, &e.t, 0, out) != 0) continue;
        e.evaluated = true;
        std::copy(out, out + 3, e.P);
        std::copy(out + 3, out + 6, e.T);
        d_max = std::max(d_max, e.d);
    }
    return d_max;
}

bool names_face(const Vertex_Edge& e, int face)
{
    for (int k = 0; k < e.nface; ++k)
        if (e.faces[k] == face) return true;
    return false;
}

// The estimate of two curves that share a face: their crossing (averaged
// with its foot on the second) or the midpoint of their feet.
void pair_candidate(GCO_Block* block, const Vertex_Edge& a, const Vertex_Edge& b, double tol,
                    double* out)
{
    double mid[3];
    for (int c = 0; c < 3; ++c) out[c] = mid[c] = 0.5 * (a.P[c] + b.P[c]);
    const double la = a.T[0] * a.T[0] + a.T[1] * a.T[1] + a.T[2] * a.T[2];
    const double lb = b.T[0] * b.T[0] + b.T[1] * b.T[1] + b.T[2] * b.T[2];
    if (la * lb <= 0.0) return;
    const double cosine =
        (a.T[0] * b.T[0] + a.T[1] * b.T[1] + a.T[2] * b.T[2]) / std::sqrt(la * lb);
    // Nearly parallel curves have no well-defined crossing, so from a cosine of 0.9, an angle of
    // about 26 degrees or less, the midpoint already in out stands. fabs makes opposite directions
    // count as parallel too.
    if (std::fabs(cosine) >= TANGENT_COSINE) return;
    GCO_Data* s = block->gco_data;
    double X[3] = {mid[0], mid[1], mid[2]}, t;
    if (intersect_curves_near_point(s[a.curve].entity, s[a.curve].header->entity_type,
                                    s[b.curve].entity, s[b.curve].header->entity_type, X, tol,
                                    &t) != 0)
        return;
    double Y[3], tb, d;
    const bool projected = project_point_to_curve(s, b.curve, X, Y, &tb, &d) == 0;
    for (int c = 0; c < 3; ++c) out[c] = projected ? 0.5 * (X[c] + Y[c]) : X[c];
}

// Phase: the mean of the estimates of the curves that share a face; false
// when there is none.
bool candidate_mean(GCO_Block* block, const std::vector<Vertex_Edge>& edges, double tol, double* C)
{
    double sum[3] = {0, 0, 0};
    int k = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
        if (!edges[i].evaluated) continue;
        for (int f = 0; f < edges[i].nface; ++f) {
            const int face = edges[i].faces[f];
            if (face < 0) continue;
            // Searching only later edges, and stopping at the first that names the face, avoids
            // counting a pair from both sides. Edges with faces (1,2), (2,3) and (3,1) give the
            // pairs 0-2 through face 1, 0-1 through face 2 and 1-2 through face 3, so k is 3.
            size_t m = i + 1;
            while (m < edges.size() && !names_face(edges[m], face)) ++m;
            if (m >= edges.size() || !edges[m].evaluated) continue;
            double e[3];
            pair_candidate(block, edges[i], edges[m], tol, e);
            for (int c = 0; c < 3; ++c) sum[c] += e[c];
            ++k;
        }
    }
    if (k == 0) return false;
    for (int c = 0; c < 3; ++c) C[c] = sum[c] / k;
    return true;
}

// A point onto every curve: the feet's parameters, the largest distance, and
// whether some curve lies farther than limit. box grows by the feet.
Projection project_candidate(GCO_Block* block, const std::vector<Vertex_Edge>& edges,
                             const double* P, double limit, double* lo, double* hi)
{
    Projection p;
    p.t.assign(edges.size(), 0.0);
    p.ok.assign(edges.size(), false);
    for (size_t i = 0; i < edges.size(); ++i) {
        double foot[3], d;
        if (project_point_to_curve(block->gco_data, edges[i].curve, P, foot, &p.t[i], &d) != 0)
            continue;
        p.ok[i] = true;
        p.worst = std::max(p.worst, d);
        if (d > limit) p.worse = true;
        for (int c = 0; lo && c < 3; ++c) {
            lo[c] = std::min(lo[c], foot[c]);
            hi[c] = std::max(hi[c], foot[c]);
        }
    }
    return p;
}

void raise_vertex_tol(GCO_Block* block, int vertex_id, double value)
{
    GCO_Attributes* list = block->gco_data[vertex_id].attributes;
    for (int r = 0; list && r < list->count; ++r) {
        GCO_Attribute& row = list->rows[r];
        if (row.code != VERTEX_TOL_CODE || row.value_type != 'd' || row.nvalues < 1 || !row.values)
            continue;
        if (row.values[0].d < value) row.values[0].d = value;
    }
}

} // namespace

int refit_vertex_position(GCO_Block* block, int vertex_id, double tol)
{
    GCO_Vertex* v = brep_vertex(block, vertex_id);
    std::vector<Vertex_Edge> edges;
    if (!v || !collect_edges(block, vertex_id, v, &edges)) return -1;
    const double org[3] = {v->org.x, v->org.y, v->org.z};
    if (!project_vertex(block, org, &edges)) return -1;
    bool close = true;
    // With tol 1e-4 a distance up to 9e-5 passes. An empty edge list leaves close true, and
    // cut_all then returns 0.
    for (const Vertex_Edge& e : edges) close = close && e.d <= CLOSE_FRACTION * tol;
    if (close) return cut_all(block, edges, nullptr);
    // Phase: the better meeting point.
    const double d_max = evaluate_feet(block, &edges);
    double C[3];
    if (!candidate_mean(block, edges, tol, C)) return 0;
    // The box starts at C itself, so D is defined even when no foot is found.
    double lo[3] = {C[0], C[1], C[2]}, hi[3] = {C[0], C[1], C[2]};
    const Projection at_c = project_candidate(block, edges, C, d_max, lo, hi);
    const double D[3] = {0.5 * (lo[0] + hi[0]), 0.5 * (lo[1] + hi[1]), 0.5 * (lo[2] + hi[2])};
    // D has to do at least as well as both C and the old position. With d_max 0.01 and a worst
    // distance of 0.006 from C, D is refused if a curve lies farther than 0.006; had C given 0.02,
    // the limit would be 0.01.
    const Projection at_d =
        project_candidate(block, edges, D, std::min(at_c.worst, d_max), nullptr, nullptr);
    // Phase: the outcome.
    double kept = d_max;
    int result = 0;
    if (!at_d.worse) {
        v->org = Vec3{D[0], D[1], D[2]};
        result = cut_all(block, edges, &at_d);
        kept = at_d.worst;
    } else if (!at_c.worse) {
        v->org = Vec3{C[0], C[1], C[2]};
        result = cut_all(block, edges, &at_c);
        kept = at_c.worst;
    } else {
        result = cut_all(block, edges, nullptr);
    }
    raise_vertex_tol(block, vertex_id, kept);
    return result;
}

namespace {

// The end point at the vertex of each edge's curve; false when an edge does
// not meet the vertex or a curve cannot be evaluated.
bool curve_ends_at_vertex(GCO_Block* block, int vertex_id, const GCO_Vertex* v,
                          std::vector<Vertex_Edge>* edges, std::vector<double>* ends)
{
    bool complete = true;
    for (int i = 0; i < v->ncurves; ++i) {
        const GCO_Edge* e = brep_edge(block, v->edgelist[i]);
        if (!e || !brep_is_curve(block, e->curvid)) return false;
        Vertex_Edge ve;
        ve.curve = e->curvid;
        ve.starts = e->vertid[0] == vertex_id;
        if (!ve.starts && e->vertid[1] != vertex_id) {
            complete = false;
            continue;
        }
        GCO_Data& s = block->gco_data[ve.curve];
        if (s.header->entity_type == GCO_PCURVE) {
            GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(s.entity);
            // move_curve_end shifts the first or last stored control point, so the trim is applied
            // before the end is evaluated.
            if (pc->trim == 1) trim_pcurve(&pc);
        }
        const double at = ve.starts ? 0.0 : 1.0;
        double P[3];
        if (eval_curve_pts(block->gco_data, ve.curve, 1, &at, 1, P) != 0) return false;
        ends->insert(ends->end(), P, P + 3);
        edges->push_back(ve);
    }
    return complete;
}

void move_curve_end(GCO_Data& s, bool start, const double* by)
{
    if (s.header->entity_type == GCO_STRING) {
        GCO_String* str = static_cast<GCO_String*>(s.entity);
        if (str->nsections < 1 || !str->sections || str->sections[0].npts < 2) return;
        double* p = str->sections[0].points + (start ? 0 : 3);
        for (int c = 0; c < 3; ++c) p[c] += by[c];
        return;
    }
    if (s.header->entity_type != GCO_PCURVE) return;
    GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(s.entity);
    const int n = pc->npoints;
    if (n < 1 || !pc->points) return;
    const int end = start ? 0 : n - 1, next = start ? 1 : n - 2;
    for (int c = 0; c < 3; ++c) pc->points[4 * end + c] += by[c];
    // With two points the neighbour is the curve's other end, which must not move along with this
    // one.
    if (n > 2)
        for (int c = 0; c < 3; ++c) pc->points[4 * next + c] += by[c];
    free_pcurve_eval_data(&pc->eval_cache); // its samples no longer lie on the curve
}

} // namespace

void snap_vertex_edge_ends(GCO_Block* block, int vertex_id)
{
    // The result is ignored: the ends are averaged even when the refit failed, so the vertex and
    // its edge list are checked again below.
    refit_vertex_position(block, vertex_id, SNAP_TOLERANCE);
    const GCO_Vertex* v = brep_vertex(block, vertex_id);
    if (!v || v->ncurves < 1 || !v->edgelist) return;
    std::vector<Vertex_Edge> edges;
    std::vector<double> ends;
    // Nothing moves unless each listed edge meets the vertex; the empty test also keeps the
    // division by n below valid.
    if (!curve_ends_at_vertex(block, vertex_id, v, &edges, &ends) || edges.empty()) return;
    double A[3] = {0, 0, 0};
    const double n = static_cast<double>(edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        for (int c = 0; c < 3; ++c) A[c] += ends[3 * i + c] / n;
    for (size_t i = 0; i < edges.size(); ++i) {
        // Ends at x = 0, 0.003 and 0.006 have the mean 0.003 and move by 0.003, 0 and -0.003.
        const double by[3] = {A[0] - ends[3 * i], A[1] - ends[3 * i + 1], A[2] - ends[3 * i + 2]};
        move_curve_end(block->gco_data[edges[i].curve], edges[i].starts, by);
    }
}
