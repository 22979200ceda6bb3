#include "fixer/core/edge_massage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fixer/core/surface_intersection_points.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "geometry/brep/edge_params.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/uv_unwrap.h"
#include "geometry/maths/bspline_basis.h"
#include "geometry/splines/knot_insert.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/fixer_access.h"

Massage_Counts massage_counts;

namespace {

constexpr int kMaxSweeps = 100;
constexpr int kMaxLevels = 10;
constexpr int kFreeLevels = 6;
// Above this many control points the first sweep starts each placement from
// the point before it.
constexpr int kChainedStarts = 20;

Vec3 sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

// The curve as the massage holds it.
struct Spline {
    int K = 0, p = 0, rational = 0;
    const double* knots = nullptr;
    double* points = nullptr;
    const double* weights = nullptr;
    int knot_count() const { return K + p - 1; }
    Vec3 pole(int i) const { return Vec3{points[3 * i], points[3 * i + 1], points[3 * i + 2]}; }
};

// Per control point: its node (where its basis function is largest), the
// basis row there, its target's (u,v) on each surface and the last sweep's
// distance and direction.
struct Node {
    double param = 0, max_basis = 0;
    int span = 0;
    double uva[2] = {0, 0}, uvb[2] = {0, 0};
    double e = 0, sum = 0;
    Vec3 dir{0, 0, 0};
};

struct Massage {
    GCO_Block* block = nullptr;
    int a = -1, b = -1;
    double x = 0;
    Spline s;
    std::vector<double> distinct;
    std::vector<int> mults;
    std::vector<Node> nodes;
    std::vector<double> rows; // K x (p + 1) basis values at the nodes
    std::vector<int> asked;   // knots asked per span, index i for [K_(i-1), K_i]
    double floor = 0;
};

// The curve point from a basis row of a span.
Vec3 curve_point(const Spline& s, const double* row, int span)
{
    Vec3 P{0, 0, 0};
    double wsum = 0.0;
    for (int c = 0; c <= s.p; ++c) {
        const int i = span + c;
        const double w = s.rational ? s.weights[i] * row[c] : row[c];
        P.x += w * s.points[3 * i];
        P.y += w * s.points[3 * i + 1];
        P.z += w * s.points[3 * i + 2];
        wsum += w;
    }
    if (s.rational && wsum != 0.0) P = Vec3{P.x / wsum, P.y / wsum, P.z / wsum};
    return P;
}

int basis_at(const Spline& s, double t, double* row, int* span)
{
    return eval_bspline_basis(s.knot_count(), s.p, s.knots, t, 0, row, span);
}

// Step 1: the distinct knots and the refinement floor.
int list_distinct(Massage* m)
{
    int h = 0;
    double* values = nullptr;
    int* mults = nullptr;
    distinct_knots_with_mults(m->s.knots, m->s.knot_count(), &h, &values, &mults);
    if (h > 0) {
        m->distinct.assign(values, values + h);
        m->mults.assign(mults, mults + h);
    }
    std::free(values);
    std::free(mults);
    if (h < 2) return -1;
    m->floor = 1e-7 * (m->distinct.back() - m->distinct.front());
    m->asked.assign(h, 0);
    return 0;
}

// Step 2: each control point's node, the sample of largest basis value.
int find_nodes(Massage* m)
{
    const Spline& s = m->s;
    m->nodes.assign(s.K, Node{});
    std::vector<double> row(s.p + 1);
    for (size_t i = 1; i < m->distinct.size(); ++i) {
        const double k0 = m->distinct[i - 1], k1 = m->distinct[i];
        for (int j = 1; j <= 9; ++j) {
            const double t = k0 + j * (k1 - k0) / 10.0;
            int span = 0;
            if (basis_at(s, t, row.data(), &span) != 0) return -1;
            for (int c = 0; c <= s.p; ++c) {
                Node& n = m->nodes[span + c];
                if (row[c] > n.max_basis) {
                    n.max_basis = row[c];
                    n.param = t;
                }
            }
        }
    }
    return 0;
}

// The target of a point; the node's (u,v) pairs are its in/out guesses.
int place(Massage* m, const Vec3& from, Vec3* target, Node* n, int start)
{
    ++massage_counts.placements;
    return place_point_on_target(m->block, m->a, m->b, m->x, from, target, n->uva, n->uvb, start);
}

// Step 3: control points at knots of full multiplicity (the ends and C0
// joints) lie on the curve: they are put onto the target and held there.
int fix_corner_points(Massage* m)
{
    int g = 0;
    for (size_t i = 0; i < m->distinct.size(); ++i) {
        if (m->mults[i] == m->s.p && g < m->s.K) {
            Node& n = m->nodes[g];
            n.param = m->distinct[i];
            n.max_basis = 1.0;
            Vec3 T;
            if (place(m, m->s.pole(g), &T, &n, 0) != 0) return -1;
            m->s.points[3 * g] = T.x;
            m->s.points[3 * g + 1] = T.y;
            m->s.points[3 * g + 2] = T.z;
        }
        g += m->mults[i];
    }
    return 0;
}

// Step 4: the basis row and span of every node, evaluated once.
int node_rows(Massage* m)
{
    const int w = m->s.p + 1;
    m->rows.assign(static_cast<size_t>(m->s.K) * w, 0.0);
    for (int k = 0; k < m->s.K; ++k)
        if (basis_at(m->s, m->nodes[k].param, &m->rows[static_cast<size_t>(k) * w],
                     &m->nodes[k].span) != 0)
            return -1;
    return 0;
}

// Step 5.1 to 5.3: every node's curve point placed on the target.
int measure_nodes(Massage* m, int sweep)
{
    const int w = m->s.p + 1;
    for (int k = 0; k < m->s.K; ++k) {
        Node& n = m->nodes[k];
        int start = sweep > 0 ? 1 : 0;
        if (sweep == 0 && m->s.K > kChainedStarts && k > 0) {
            for (int q = 0; q < 2; ++q) {
                n.uva[q] = m->nodes[k - 1].uva[q];
                n.uvb[q] = m->nodes[k - 1].uvb[q];
            }
            start = 1;
        }
        const Vec3 C = curve_point(m->s, &m->rows[static_cast<size_t>(k) * w], n.span);
        Vec3 T;
        if (place(m, C, &T, &n, start) != 0) return -1;
        n.dir = sub(C, T);
        n.e = vec_length(n.dir);
        if (n.e > 0.001 * m->x) n.dir = Vec3{n.dir.x / n.e, n.dir.y / n.e, n.dir.z / n.e};
    }
    return 0;
}

// The entry of a node's basis row that carries its correction: the largest
// value, leaving out the curve's first and last control points.
int correction_entry(const Massage& m, int k)
{
    const int p = m.s.p, v = m.nodes[k].span;
    const double* row = &m.rows[static_cast<size_t>(k) * (p + 1)];
    const int lo = v == 0 ? 1 : 0, hi = v + p == m.s.K - 1 ? p - 1 : p;
    int E = -1;
    for (int c = lo; c <= hi; ++c)
        if (E < 0 || row[c] > row[E]) E = c;
    return E;
}

// Step 5.4: the corrections of one sweep. true when another sweep follows.
bool correct_poles(Massage* m)
{
    bool again = false;
    const int p = m->s.p;
    for (int k = 0; k < m->s.K; ++k) {
        Node& n = m->nodes[k];
        if (!(n.max_basis > 1e-4 && n.max_basis < 0.9999) || !(n.e > 1e-4 * m->x)) continue;
        const int E = correction_entry(*m, k);
        if (E < 0) continue;
        const double* row = &m->rows[static_cast<size_t>(k) * (p + 1)];
        double F = row[E];
        if (E > 0 && k > 0 && point_dot(m->nodes[k - 1].dir, n.dir) > 0.1)
            F += m->nodes[k - 1].e / n.e * row[E - 1];
        if (E < p && k + 1 < m->s.K && point_dot(n.dir, m->nodes[k + 1].dir) > 0.1)
            F += m->nodes[k + 1].e / n.e * row[E + 1];
        const double c = n.e / F;
        n.sum += c;
        double* P = m->s.points + 3 * (n.span + E);
        P[0] -= c * n.dir.x;
        P[1] -= c * n.dir.y;
        P[2] -= c * n.dir.z;
        if (c > 0.1 * m->x) again = true;
    }
    return again;
}

// Step 6: the nodes' (u,v) lists made continuous across the seams.
void unwrap_node_uv(Massage* m)
{
    for (int which = 0; which < 2; ++which) {
        const int surf = which == 0 ? m->a : m->b;
        int uc = 0, vc = 0;
        UvBox box{};
        if (surf < 0 || check_surface_closed(m->block->gco_data, surf, &uc, &vc, &box) != 0)
            continue;
        if (uc + vc == 0) continue;
        std::vector<double> uv(2 * m->nodes.size());
        for (size_t k = 0; k < m->nodes.size(); ++k)
            for (int q = 0; q < 2; ++q)
                uv[2 * k + q] = which == 0 ? m->nodes[k].uva[q] : m->nodes[k].uvb[q];
        unwrap_closed_uv_values(uv.data(), static_cast<int>(m->nodes.size()), uc, vc, box);
        for (size_t k = 0; k < m->nodes.size(); ++k)
            for (int q = 0; q < 2; ++q)
                (which == 0 ? m->nodes[k].uva[q] : m->nodes[k].uvb[q]) = uv[2 * k + q];
    }
}

// Step 7: the curve between neighbouring nodes against the target. 0 when
// every midpoint lies within x, 1 when some does not, -1 when a point cannot
// be placed.
int test_midpoints(Massage* m)
{
    int result = 0;
    std::vector<double> row(m->s.p + 1);
    const int last = static_cast<int>(m->distinct.size()) - 1;
    for (int k = 1; k < m->s.K; ++k) {
        const Node &n0 = m->nodes[k - 1], &n1 = m->nodes[k];
        const double t = 0.5 * (n0.param + n1.param);
        int span = 0;
        if (basis_at(m->s, t, row.data(), &span) != 0) return -1;
        const Vec3 C = curve_point(m->s, row.data(), span);
        Node mid;
        for (int q = 0; q < 2; ++q) {
            mid.uva[q] = 0.5 * (n0.uva[q] + n1.uva[q]);
            mid.uvb[q] = 0.5 * (n0.uvb[q] + n1.uvb[q]);
        }
        Vec3 T;
        if (place(m, C, &T, &mid, 1) != 0) return -1;
        const double w = vec_length(sub(C, T));
        if (w <= m->x) continue;
        result = 1;
        int i = 1;
        while (i < last && !(t < m->distinct[i])) ++i;
        ask_span_knots(m->asked.data(), last + 1, i, midpoint_error_knots(w, m->x));
    }
    return result;
}

// Step 9: the refined copy of the curve, massaged one level deeper. Copies are
// sized for every knot inserted.
int refine_and_recurse(Massage* m, const std::vector<double>& inserts, GCO_Pcurve* record,
                       int level)
{
    const Spline& s = m->s;
    const size_t extra = inserts.size();
    std::vector<double> P(3 * (s.K + extra)), W(s.K + extra, 1.0), T(s.knot_count() + extra);
    std::copy(s.points, s.points + 3 * s.K, P.begin());
    if (s.rational) std::copy(s.weights, s.weights + s.K, W.begin());
    std::copy(s.knots, s.knots + s.knot_count(), T.begin());
    int K = s.K, codes = 0;
    for (double u : inserts)
        codes += insert_knot(P.data(), &K, s.p, T.data(), s.rational, W.data(), 3, u, 1);
    if (codes != 0) return codes;
    return massage_pcurve_to_intersection(m->block, m->a, m->b, record, m->x, K, s.p, T.data(),
                                          P.data(), W.data(), s.rational, level);
}

// Step 10: the massaged curve into the record.
int write_record(const Spline& s, GCO_Pcurve* pc)
{
    const int nk = s.knot_count();
    double* points = static_cast<double*>(std::malloc(sizeof(double) * 4 * s.K));
    double* knots = static_cast<double*>(std::malloc(sizeof(double) * nk));
    if (!points || !knots) {
        std::free(points);
        std::free(knots);
        return -1;
    }
    for (int i = 0; i < s.K; ++i) {
        points[4 * i] = s.points[3 * i] - pc->origin.x;
        points[4 * i + 1] = s.points[3 * i + 1] - pc->origin.y;
        points[4 * i + 2] = s.points[3 * i + 2] - pc->origin.z;
        points[4 * i + 3] = s.rational ? s.weights[i] : 1.0;
    }
    std::copy(s.knots, s.knots + nk, knots);
    std::free(pc->points);
    std::free(pc->knots);
    pc->points = points;
    pc->knots = knots;
    pc->npoints = static_cast<int16_t>(s.K);
    pc->degree = static_cast<int16_t>(s.p);
    pc->kind = 'n';
    pc->rational = static_cast<int16_t>(s.rational);
    pc->trim = 0;
    pc->extents[0] = knots[0];
    pc->extents[1] = knots[nk - 1];
    free_pcurve_eval_data(&pc->eval_cache);
    return 0;
}

// Steps 1 to 4.
int prepare(Massage* m)
{
    if (list_distinct(m) != 0 || find_nodes(m) != 0 || fix_corner_points(m) != 0) return -1;
    return node_rows(m);
}

} // namespace

int midpoint_error_knots(double w, double x)
{
    if (w > 1000.0 * x) return 10;
    if (w > 100.0 * x) return 5;
    if (w > 10.0 * x) return 3;
    if (w > 4.0 * x) return 2;
    return 1;
}

void ask_span_knots(int* asked, int h, int span, int n)
{
    if (span < 1 || span >= h || n <= asked[span]) return;
    asked[span] = n;
    if (span > 1 && asked[span - 1] < 1) asked[span - 1] = 1;
    if (span < h - 1 && asked[span + 1] < 1) asked[span + 1] = 1;
}

std::vector<double> span_knot_insertions(const double* distinct, int h, const int* asked,
                                         double floor)
{
    std::vector<double> out;
    const double least = 10.0 * floor;
    for (int i = 1; i < h; ++i) {
        int n = asked[i];
        if (n <= 0) continue;
        const double L = distinct[i] - distinct[i - 1];
        if (L / (n + 1) < least) n = L > least ? static_cast<int>(L / least) : 0;
        for (int j = 1; j <= n; ++j) out.push_back(distinct[i - 1] + j * L / (n + 1));
    }
    return out;
}

int massage_pcurve_to_intersection(GCO_Block* block, int surf_a, int surf_b, GCO_Pcurve* record,
                                   double x, int K, int p, const double* knots, double* points,
                                   const double* weights, int rational, int depth)
{
    if (!block || !record || !knots || !points || K < 2 || p < 1 || K + p - 1 < 2 * p ||
        K > INT16_MAX || (rational && !weights))
        return -1;
    Massage m;
    m.block = block;
    m.a = surf_a;
    m.b = surf_b;
    m.x = x;
    m.s = Spline{K, p, rational ? 1 : 0, knots, points, weights};
    if (prepare(&m) != 0) return -1;
    ++massage_counts.levels;
    bool again = true;
    for (int sweep = 0; sweep < kMaxSweeps && again; ++sweep) {
        ++massage_counts.sweeps;
        if (measure_nodes(&m, sweep) != 0) return -1;
        again = correct_poles(&m);
    }
    unwrap_node_uv(&m);
    const int mid = test_midpoints(&m);
    if (mid < 0) return -1;
    const int result = mid == 0 ? 0 : -1;
    const std::vector<double> inserts = span_knot_insertions(
        m.distinct.data(), static_cast<int>(m.distinct.size()), m.asked.data(), m.floor);
    const int level = depth + 1;
    if (inserts.empty()) return write_record(m.s, record) == 0 ? result : -1;
    const bool go_on =
        level < kFreeLevels || (level < kMaxLevels && 2 * inserts.size() < m.distinct.size());
    if (!go_on || K + inserts.size() > static_cast<size_t>(INT16_MAX)) return result;
    return refine_and_recurse(&m, inserts, record, level);
}

namespace {

// Step 1: the edge's curve as a pcurve in its slot.
GCO_Pcurve* edge_pcurve(GCO_Block* block, int curve_id)
{
    GCO_Data& slot = block->gco_data[curve_id];
    GCO_Pcurve* pc = nullptr;
    switch (fixer_slot_type(block, curve_id)) {
    case GCO_PCURVE: return static_cast<GCO_Pcurve*>(slot.entity);
    case GCO_CONIC: {
        GCO_Conic* conic = static_cast<GCO_Conic*>(slot.entity);
        if (conic_to_pcurve_exact(conic, &pc) != 0 || !pc) return nullptr;
        free_conic(&conic);
        break;
    }
    case GCO_STRING: {
        GCO_String* string = static_cast<GCO_String*>(slot.entity);
        if (string_to_pcurve(string, &pc) != 0 || !pc) return nullptr;
        if (elevate_pcurve_degree(pc, 2) != 0) {
            free_pcurve(&pc);
            return nullptr;
        }
        free_string(&string);
        break;
    }
    default: return nullptr;
    }
    slot.entity = pc;
    slot.header->entity_type = GCO_PCURVE;
    return pc;
}

// Step 2: the pcurve in the slot trimmed to the edge's range, when it has one.
int trim_to_edge(GCO_Block* block, int edge_id, int curve_id)
{
    double range[2];
    if (get_edge_curve_params(block, edge_id, range) != 0 || !(range[1] > range[0])) return 0;
    GCO_Pcurve** holder = reinterpret_cast<GCO_Pcurve**>(&block->gco_data[curve_id].entity);
    (*holder)->trim = 1;
    (*holder)->extents[0] = range[0];
    (*holder)->extents[1] = range[1];
    return trim_pcurve(holder) == 0 ? 0 : -1;
}

// Step 3: a vertex's point carried onto the target.
int vertex_target(GCO_Block* block, int vertex_id, int a, int b, double x, Vec3* out)
{
    const GCO_Vertex* v = fixer_vertex(block, vertex_id);
    if (!v) return -1;
    *out = v->org;
    double uva[2] = {0, 0}, uvb[2] = {0, 0};
    if (b < 0) return place_point_on_target(block, a, b, x, v->org, out, uva, uvb, 0);
    return point_on_surface_intersection(block, a, b, 0.01 * x, out, nullptr, nullptr, uva, uvb, 0);
}

// The curve copied as absolute points, room left for the two cuts.
struct Edge_Spline {
    int K = 0, p = 0, rational = 0;
    std::vector<double> points, weights, knots;
};

void copy_spline(const GCO_Pcurve* pc, Edge_Spline* s)
{
    s->K = pc->npoints;
    s->p = pc->degree;
    s->points.assign(3 * (s->K + s->p), 0.0);
    s->weights.assign(s->K + s->p, 1.0);
    s->knots.assign(s->K + 2 * s->p - 1, 0.0);
    for (int i = 0; i < s->K; ++i) {
        s->points[3 * i] = pc->points[4 * i] + pc->origin.x;
        s->points[3 * i + 1] = pc->points[4 * i + 1] + pc->origin.y;
        s->points[3 * i + 2] = pc->points[4 * i + 2] + pc->origin.z;
        s->weights[i] = pc->points[4 * i + 3];
        if (std::fabs(s->weights[i] - s->weights[0]) > 1e-7) s->rational = 1;
    }
    std::copy(pc->knots, pc->knots + s->K + s->p - 1, s->knots.begin());
}

// Step 4: the curve cut at the vertices' parameters when they lie well inside.
void cut_at_vertices(GCO_Pcurve* pc, const Vec3& P0, const Vec3& P1, Edge_Spline* s)
{
    double a, b;
    pcurve_param_range(pc, &a, &b);
    const double q0[3] = {P0.x, P0.y, P0.z}, q1[3] = {P1.x, P1.y, P1.z};
    double foot[3], t0, t1, d;
    if (!(b > a) || project_point_to_pcurve(pc, q0, foot, &t0, &d) != 0 ||
        project_point_to_pcurve(pc, q1, foot, &t1, &d) != 0 || !(t1 > t0))
        return;
    const double f1 = (t1 - a) / (b - a), f0 = (t0 - a) / (b - a);
    if (f1 > 0.5 && f1 < 0.99)
        insert_knot_curve(s->points.data(), &s->K, s->p, s->knots.data(), s->rational,
                          s->weights.data(), 3, t1, 1);
    if (f0 > 0.01 && f0 < 0.5)
        insert_knot_curve(s->points.data(), &s->K, s->p, s->knots.data(), s->rational,
                          s->weights.data(), 3, t0, 2);
}

} // namespace

int edge_curve_to_trimmed_pcurve(GCO_Block* block, int edge_id, int surf_a, int surf_b, double x)
{
    const GCO_Edge* e = fixer_edge(block, edge_id);
    if (!e || fixer_slot_type(block, e->curvid) < 0) return -1;
    GCO_Pcurve* pc = edge_pcurve(block, e->curvid);
    if (!pc || !pc->points || pc->npoints < 2 || trim_to_edge(block, edge_id, e->curvid) != 0)
        return -1;
    pc = static_cast<GCO_Pcurve*>(block->gco_data[e->curvid].entity);
    if (pc->kind != 'n' || !pc->knots) return -1;
    Vec3 P0, P1;
    if (vertex_target(block, e->vertid[0], surf_a, surf_b, x, &P0) != 0 ||
        vertex_target(block, e->vertid[1], surf_a, surf_b, x, &P1) != 0)
        return -1;
    Edge_Spline s;
    copy_spline(pc, &s);
    cut_at_vertices(pc, P0, P1, &s);
    const Vec3 ends[2] = {P0, P1};
    for (int end = 0; end < 2; ++end) {
        double* q = &s.points[3 * (end == 0 ? 0 : s.K - 1)];
        q[0] = ends[end].x;
        q[1] = ends[end].y;
        q[2] = ends[end].z;
    }
    return massage_pcurve_to_intersection(block, surf_a, surf_b, pc, x, s.K, s.p, s.knots.data(),
                                          s.points.data(), s.weights.data(), s.rational, 0);
}
