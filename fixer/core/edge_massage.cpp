/*
 * Pulls an edge's curve onto its face's surface or onto the intersection of its two surfaces, and
 * leaves it as a pcurve in the same slot. The curve is converted, trimmed to the edge, cut near
 * the vertices and given end poles on the target; massage_points then moves it, calling back into
 * this code to place points, unwrap their (u,v) states and store the converged result. The steps
 * must run in that order, since each reads the slot or the spline copy the one before left. Each
 * state holds the (u,v) on surface A first and on surface B from its third double.
 */
#include "fixer/core/edge_massage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fixer/core/fixer_settings.h"
#include "fixer/core/surface_intersection_points.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "geometry/brep/edge_params.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/uv_unwrap.h"
#include "geometry/splines/knot_insert.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/messages.h"

namespace {

// A point of the massage onto one surface, the intersection of two (mode
// 1, the mean point as fallback) or their mean point (mode 2). The state
// holds the (u,v) pairs on both surfaces.
int place_on_surfaces(GCO_Block* block, int a, int b, double x, int mode, const Vec3& from,
                      Vec3* target, double* state, Massage_Step step, int pass, int seeded)
{
    // With one surface the mode plays no part: the point is projected, with state receiving its
    // (u,v), and each try is counted in surface_point_projections. target is written only on
    // success.
    if (b < 0) {
        const double p[3] = {from.x, from.y, from.z};
        double R[9];
        ++surface_point_projections;
        if (fixer_slot_type(block, a) < 0 ||
            project_point_to_surface(p, block->gco_data, a, 0.01 * x, 0, 1, R, state) != 0) {
            if (fix_solid_debug) print_debug_message("Massage point pt to surf Error\n");
            return MASSAGE_PLACE_FAILED;
        }
        *target = Vec3{R[0], R[1], R[2]};
        return MASSAGE_PLACED;
    }
    Vec3 P = from;
    // A snap passes 0 whatever pass and seeded say. Other steps pass 1 once there has been an
    // earlier pass or a seed, and a midpoint does so even in pass 0 without one.
    const int start =
        step == Massage_Step::Snap ? 0 : (pass > 0 || seeded || step == Massage_Step::Midpoint);
    if (mode == MASSAGE_ON_INTERSECTION &&
        point_on_surface_intersection(block, a, b, x, &P, nullptr, nullptr, state, state + 2,
                                      start) == 0) {
        *target = P;
        return MASSAGE_PLACED;
    }
    // The failed intersection may have moved P, so the mean point starts again from the original
    // position.
    P = from;
    if (mean_point_on_two_surfaces(block, a, b, x, &P, nullptr, nullptr, state, state + 2) == 0) {
        *target = P;
        return MASSAGE_PLACED;
    }
    if (fix_solid_debug)
        print_debug_message(mode != MASSAGE_ON_INTERSECTION ? "Massage point pt mean Error\n"
                            : step == Massage_Step::Snap
                                ? "Massage point pt to intersection Error\n"
                                : "Massage point pt intersection Error\n");
    return MASSAGE_PLACE_FAILED;
}

} // namespace

void unwrap_massage_states(GCO_Block* block, int a, int b, std::vector<double>* states)
{
    const size_t n = states->size() / kMassageState;
    for (int which = 0; which < 2; ++which) {
        const int surf = which == 0 ? a : b;
        int uc = 0, vc = 0;
        UvBox box{};
        // A missing surface, one whose closure cannot be told, and one open in both directions
        // keep their states as they are.
        if (surf < 0 || check_surface_closed(block->gco_data, surf, &uc, &vc, &box) != 0) continue;
        if (uc + vc == 0) continue;
        // The pairs of one surface lie kMassageState doubles apart, so they are gathered into a
        // dense list for the unwrapping and then written back to the same places.
        std::vector<double> uv(2 * n);
        for (size_t k = 0; k < n; ++k)
            for (int q = 0; q < 2; ++q)
                uv[2 * k + q] = (*states)[kMassageState * k + 2 * which + q];
        unwrap_closed_uv_values(uv.data(), static_cast<int>(n), uc, vc, box);
        for (size_t k = 0; k < n; ++k)
            for (int q = 0; q < 2; ++q)
                (*states)[kMassageState * k + 2 * which + q] = uv[2 * k + q];
    }
}

int store_massaged_pcurve(const Massage_Curve& c, GCO_Pcurve* pc, int new_origin)
{
    const int nk = c.knot_count();
    // Both arrays are made and filled before the old ones are freed. Running out of memory thus
    // leaves the record unchanged, and c may point into the record's own arrays.
    double* points = static_cast<double*>(std::malloc(sizeof(double) * 4 * c.n));
    double* knots = static_cast<double*>(std::malloc(sizeof(double) * nk));
    if (!points || !knots) {
        std::free(points);
        std::free(knots);
        return -1;
    }
    // Points are stored relative to the origin, so it has to be settled before the loop. With
    // origin (10, 0, 0) a pole at (12, 0, 0) is stored as (2, 0, 0); with new_origin the first
    // point becomes zero.
    if (new_origin) pc->origin = Vec3{c.poles[0], c.poles[1], c.poles[2]};
    for (int i = 0; i < c.n; ++i) {
        points[4 * i] = c.poles[3 * i] - pc->origin.x;
        points[4 * i + 1] = c.poles[3 * i + 1] - pc->origin.y;
        points[4 * i + 2] = c.poles[3 * i + 2] - pc->origin.z;
        points[4 * i + 3] = c.rational ? c.weights[i] : 1.0;
    }
    std::copy(c.knots, c.knots + nk, knots);
    std::free(pc->points);
    std::free(pc->knots);
    pc->points = points;
    pc->knots = knots;
    pc->npoints = static_cast<int16_t>(c.n);
    pc->degree = static_cast<int16_t>(c.p);
    pc->kind = 'n';
    pc->rational = static_cast<int16_t>(c.rational);
    // The new knots cover just the curve that is kept, so the trim is dropped and the extents span
    // them all.
    pc->trim = 0;
    pc->extents[0] = knots[0];
    pc->extents[1] = knots[nk - 1];
    // The cached evaluation data belongs to the replaced points and knots and must go with them.
    free_pcurve_eval_data(&pc->eval_cache);
    return 0;
}

int massage_points_to_surfaces(GCO_Block* block, int surf_a, int surf_b, GCO_Pcurve* record,
                               double x, int K, int p, const double* knots, double* points,
                               const double* weights, int rational, int level, int mode)
{
    if (!block || !record) return -1;
    // The callbacks copy the surface ids, mode and record pointer. knots, points and weights are
    // passed on as bare pointers, so the caller's arrays must live until massage_points returns.
    Massage_Rules rules;
    rules.place = [=](const Vec3& from, Vec3* target, double* state, Massage_Step step, int pass,
                      int seeded) {
        return place_on_surfaces(block, surf_a, surf_b, x, mode, from, target, state, step, pass,
                                 seeded);
    };
    rules.spacing_floor = true;
    rules.chain_states = true;
    rules.unwrap = [=](std::vector<double>* states) {
        unwrap_massage_states(block, surf_a, surf_b, states);
    };
    rules.converged = [=](const Massage_Curve& c, int) {
        // The record changes only through this callback and keeps its origin; until then it still
        // holds the curve it came with.
        return store_massaged_pcurve(c, record, 0);
    };
    return massage_points(rules, x, Massage_Curve{K, p, rational ? 1 : 0, knots, points, weights},
                          level);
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
        // The old record is freed only once its replacement exists, so a failed conversion leaves
        // the slot with its conic; the string case below follows the same order.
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
    // Entity and type change together, since fixer_slot_type and the typed lookups go by the
    // header. The id stays, so the edge still refers to the right slot.
    slot.entity = pc;
    slot.header->entity_type = GCO_PCURVE;
    return pc;
}

// Step 2: the pcurve in the slot trimmed to the edge's range, when it has one.
int trim_to_edge(GCO_Block* block, int edge_id, int curve_id)
{
    double range[2];
    // An edge without a usable range keeps its whole curve, and that counts as success.
    if (get_edge_curve_params(block, edge_id, range) != 0 || !(range[1] > range[0])) return 0;
    // The address of the slot's own pointer is passed, so a record replaced by trim_pcurve lands
    // in the slot. Pointers taken earlier must be read again afterwards.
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
    // With two surfaces a vertex must reach their intersection, at a hundredth of x; there is no
    // fallback to the mean point, so a miss fails the whole edge.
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
    // Makes room for p more points and p more knots than the curve has: a cubic with 8 poles gets
    // 11 points and 13 knots, 10 of them filled.
    s->points.assign(3 * (s->K + s->p), 0.0);
    s->weights.assign(s->K + s->p, 1.0);
    s->knots.assign(s->K + 2 * s->p - 1, 0.0);
    for (int i = 0; i < s->K; ++i) {
        s->points[3 * i] = pc->points[4 * i] + pc->origin.x;
        s->points[3 * i + 1] = pc->points[4 * i + 1] + pc->origin.y;
        s->points[3 * i + 2] = pc->points[4 * i + 2] + pc->origin.z;
        s->weights[i] = pc->points[4 * i + 3];
        // Weights count as rational only when they differ from the first one, so equal weights
        // other than 1 still give a plain curve.
        if (std::fabs(s->weights[i] - s->weights[0]) > 1e-7) s->rational = 1;
    }
    std::copy(pc->knots, pc->knots + s->K + s->p - 1, s->knots.begin());
}

// Step 4: the curve cut at the vertices' parameters when they lie well inside.
void cut_at_vertices(GCO_Pcurve* pc, const Vec3& P0, const Vec3& P1, Edge_Spline* s)
{
    // Both parameters are found on the uncut pc before the copy is changed. If a projection fails
    // or the vertices come out in reverse order, the copy stays whole.
    double a, b;
    pcurve_param_range(pc, &a, &b);
    const double q0[3] = {P0.x, P0.y, P0.z}, q1[3] = {P1.x, P1.y, P1.z};
    double foot[3], t0, t1, d;
    if (!(b > a) || project_point_to_pcurve(pc, q0, foot, &t0, &d) != 0 ||
        project_point_to_pcurve(pc, q1, foot, &t1, &d) != 0 || !(t1 > t0))
        return;
    // The fractions decide whether a cut is worthwhile. On a range of 0 to 10, t1 = 9.7 gives 0.97
    // and is cut; t1 = 9.95 gives 0.995 and is left to the moving of the end pole. A vertex in the
    // wrong half causes no cut.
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
    // The trimming may have put another record in the slot, so the earlier pointer is not used
    // again.
    pc = static_cast<GCO_Pcurve*>(block->gco_data[e->curvid].entity);
    // copy_spline reads the knots directly and needs a record of this kind.
    if (pc->kind != 'n' || !pc->knots) return -1;
    Vec3 P0, P1;
    if (vertex_target(block, e->vertid[0], surf_a, surf_b, x, &P0) != 0 ||
        vertex_target(block, e->vertid[1], surf_a, surf_b, x, &P1) != 0)
        return -1;
    Edge_Spline s;
    copy_spline(pc, &s);
    cut_at_vertices(pc, P0, P1, &s);
    const Vec3 ends[2] = {P0, P1};
    // The end poles are set after the cuts, as these change s.K and with it which pole is last. A
    // curve whose end knots are repeated p times passes through its end poles, so it then starts
    // and ends at the carried vertices.
    for (int end = 0; end < 2; ++end) {
        double* q = &s.points[3 * (end == 0 ? 0 : s.K - 1)];
        q[0] = ends[end].x;
        q[1] = ends[end].y;
        q[2] = ends[end].z;
    }
    // pc serves only as the destination here; the curve to be moved is the copy in s.
    return massage_points_to_surfaces(block, surf_a, surf_b, pc, x, s.K, s.p, s.knots.data(),
                                      s.points.data(), s.weights.data(), s.rational, 0,
                                      MASSAGE_ON_INTERSECTION);
}
