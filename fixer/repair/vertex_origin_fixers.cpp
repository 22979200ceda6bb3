/*
 * Moves a badly placed vertex closer to the surfaces that should meet in it, using tangent-plane
 * steps, three-surface intersections or averaged projections. The fixers share no state except the
 * vertex position stored in the block: they read it, iterate on a local copy and write back a
 * result they accept, so a later stage starts from what an earlier one wrote. The chain for
 * tangent edges runs from fix_vertex_org2a through check_fix_vertex_org2 and fix_vertex_org2 to
 * fix_vertex_org2_retry, each step falling back on the next or guarding it. Several fixers return
 * 0 even when the vertex did not move, so 0 is no proof of a repair.
 */
#include "fixer/repair/vertex_origin_fixers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fixer/core/fixer_settings.h"
#include "fixer/repair/repair_support.h"
#include "fixer/solvers/solver_helpers.h"
#include "geometry/brep/vertex_position.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/messages.h"

namespace {

constexpr int kMaxRounds = 50;

// Caps the surface count at the entry's capacity, so that loops over surfaces, gaps and uv_codes
// stay inside the slots even when nsurfs is larger.
int nsurf(const Vertex_Data& v)
{
    return std::min(v.nsurfs, v.capacity);
}

bool is_psurface(GCO_Block* block, int s)
{
    return fixer_slot_type(block, s) == GCO_PSURFACE;
}

// The vertex's edge rows that name an entry of the table.
std::vector<const Edge_Data*> vertex_edges(const Vertex_Fix_Args& a)
{
    // Keeps the order of the vertex's slots. That order matters, because several fixers settle on
    // the first edge or pair that fits.
    std::vector<const Edge_Data*> out;
    for (int k = 0; k < a.v->capacity; ++k)
        if (const Edge_Data* e = edge_row(a.edges, a.nedges, a.v->edges[k])) out.push_back(e);
    return out;
}

bool has_side(const Edge_Data& e, int s)
{
    return e.surface1 == s || e.surface2 == s;
}
// Meant for an edge that has s on one side. If s is on neither side, the result is surface1, so
// callers test has_side first or pass one of the edge's own surfaces.
int other_side(const Edge_Data& e, int s)
{
    return e.surface1 == s ? e.surface2 : e.surface1;
}

// The surface's gap in the vertex's entry (0 when it is not one of them).
double old_gap(const Vertex_Data& v, int s)
{
    for (int k = 0; k < nsurf(v); ++k)
        if (v.surfaces[k] == s) return v.gaps[k];
    return 0.0;
}

// The common point of three surfaces, written only when it gains.
void accept_on_gain(const Vertex_Fix_Args& a, const int* s)
{
    // Each counted surface adds its old gap minus its new distance, so one may get worse if the
    // others gain more. With a.t 0.01, old gaps 0.05, 0.002, 0.002 and new distances 0.001, 0.004,
    // 0.003 give 0.049 - 0.002 - 0.001 = 0.046, and the point is written. A surface that came from
    // an edge and is not in the vertex's list has old gap 0, so it can only lower the gain.
    double p[3], dist[3];
    if (!read_vertex(a.block, a.v->vertex, p)) return;
    if (three_surface_point_tol(a.block, s[0], s[1], s[2], p, dist, a.t) != 0) return;
    double gain = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double g = old_gap(*a.v, s[k]);
        if (dist[k] < a.t || g > a.t) gain += g - dist[k];
    }
    if (gain > 0.0) write_vertex(a.block, a.v->vertex, p);
}

// The vertex's distances from its surfaces: their sum and largest. false when one fails.
bool measure_gaps(const Vertex_Fix_Args& a, const double* P, int start, std::vector<double>* uv,
                  double* sum, double* largest)
{
    *sum = *largest = 0.0;
    // uv carries the feet's parameters from one call to the next: resize keeps existing values, so
    // a second call with start set begins each projection at the foot found by the first.
    const int n = nsurf(*a.v);
    uv->resize(2 * n, 0.0);
    for (int k = 0; k < n; ++k) {
        Surface_Foot f;
        f.uv[0] = (*uv)[2 * k];
        f.uv[1] = (*uv)[2 * k + 1];
        if (surface_foot(a.block, a.v->surfaces[k], P, 0.001 * a.t, start, &f) != 0) return false;
        (*uv)[2 * k] = f.uv[0];
        (*uv)[2 * k + 1] = f.uv[1];
        *sum += f.dist;
        *largest = std::max(*largest, f.dist);
    }
    return true;
}

} // namespace

// Handles a vertex with a single surface. The position is read only after fix_vertex_position,
// which may have changed it, and the vertex then lands on its foot on surface1 of the edge in slot
// 0.
int fix_vertex_org1(const Vertex_Fix_Args& a)
{
    if (a.v->nsurfs != 1 || a.v->capacity < 1) return -1;
    const Edge_Data* e = edge_row(a.edges, a.nedges, a.v->edges[0]);
    if (!e) return -1;
    fix_vertex_position(a.block, a.v->vertex, a.t);
    double p[3];
    Surface_Foot f;
    if (!read_vertex(a.block, a.v->vertex, p) ||
        surface_foot(a.block, e->surface1, p, 1e-8, 0, &f) != 0)
        return -1;
    write_vertex(a.block, a.v->vertex, f.foot);
    return 0;
}

// Takes the common point of the first three listed surfaces without comparing it to the old
// position. A failure is only traced, and the result is 0 either way.
int fix_vertex_org3(const Vertex_Fix_Args& a)
{
    double p[3], dist[3];
    if (nsurf(*a.v) >= 3 && read_vertex(a.block, a.v->vertex, p) &&
        three_surface_point_tol(a.block, a.v->surfaces[0], a.v->surfaces[1], a.v->surfaces[2], p,
                                dist, a.t) == 0) {
        write_vertex(a.block, a.v->vertex, p);
        fixer_trace_value("fix_vertex_org3 vertex %d intersect\n", a.v->vertex);
    } else {
        fixer_trace_value("fix_vertex_org3 vertex %d failed\n", a.v->vertex);
    }
    return 0;
}

// Uses the same three surfaces as fix_vertex_org3, but writes the point only when the summed gaps
// improve.
int fix_vertex_org3b(const Vertex_Fix_Args& a)
{
    if (nsurf(*a.v) >= 3) accept_on_gain(a, a.v->surfaces);
    return 0;
}

namespace {

// Negative ids stand for no surface and are dropped, as are duplicates, since three-surface
// intersections need distinct surfaces.
void add_unique(std::vector<int>* set, int s)
{
    if (s >= 0 && std::find(set->begin(), set->end(), s) == set->end()) set->push_back(s);
}

// Completes a set of one or two surfaces from the vertex's edges.
void complete_from_edges(const std::vector<const Edge_Data*>& edges, std::vector<int>* set)
{
    // A lone surface takes its neighbours across its own edges: {5} with edges 5|8, 8|5 and 9|5
    // becomes {5, 8, 9}. A set of two takes the far side of the first edge that borders exactly
    // one of them; an edge between the two has both and adds nothing new. Sets of other sizes are
    // left alone.
    if (set->size() == 1) {
        const int S = (*set)[0];
        for (const Edge_Data* e : edges)
            if (set->size() < 3 && has_side(*e, S)) add_unique(set, other_side(*e, S));
    } else if (set->size() == 2) {
        for (const Edge_Data* e : edges) {
            const bool a = has_side(*e, (*set)[0]), b = has_side(*e, (*set)[1]);
            if (a != b) {
                add_unique(set, other_side(*e, a ? (*set)[0] : (*set)[1]));
                return;
            }
        }
    }
}

} // namespace

// Picks the three surfaces for fix_vertex_org4, and writes out only on success. Surfaces that are
// not psurfaces, or that hold the vertex inside, go in first. Those with a code from
// VERTEX_SIDE_UMIN upwards wait in reserve, and the rest are passed over.
int choose_vertex_org4_surfaces(const Vertex_Fix_Args& a, int* out)
{
    std::vector<int> set, reserve;
    for (int k = 0; k < nsurf(*a.v); ++k) {
        const int s = a.v->surfaces[k], code = a.v->uv_codes[k];
        if (!is_psurface(a.block, s) || code == VERTEX_INSIDE)
            set.push_back(s);
        else if (code >= VERTEX_SIDE_UMIN)
            reserve.push_back(s);
    }
    if (set.size() > 3) return -1;
    const std::vector<const Edge_Data*> edges = vertex_edges(a);
    // The side surfaces fill the set up to three, unless a lone inside surface has more than two
    // of them to choose from: then its edges choose.
    if (set.size() == 1 && reserve.size() > 2) {
        complete_from_edges(edges, &set);
    } else {
        for (size_t k = 0; k < reserve.size() && set.size() < 3; ++k) set.push_back(reserve[k]);
    }
    // Still short of three. An empty set falls back on the first surfaces listed, whatever their
    // codes. Otherwise the edges are asked, and a set that the lone-surface rule grew to two now
    // gets the two-surface rule.
    if (set.size() < 3) {
        if (set.empty())
            for (int k = 0; k < std::min(3, nsurf(*a.v)); ++k) set.push_back(a.v->surfaces[k]);
        else
            complete_from_edges(edges, &set);
    }
    if (set.size() != 3) return -1;
    std::copy(set.begin(), set.end(), out);
    return 0;
}

int fix_vertex_org4(const Vertex_Fix_Args& a)
{
    int s[3];
    if (choose_vertex_org4_surfaces(a, s) != 0) return -1;
    accept_on_gain(a, s);
    return 0;
}

// Tries the direct intersection of the first three surfaces, and turns to the tangent-edge
// construction only when there are fewer than three or they yield no point.
int fix_vertex_org2a(const Vertex_Fix_Args& a)
{
    double p[3];
    if (nsurf(*a.v) >= 3 && read_vertex(a.block, a.v->vertex, p) &&
        three_surface_point(a.block, a.v->surfaces[0], a.v->surfaces[1], a.v->surfaces[2], p) ==
            0) {
        write_vertex(a.block, a.v->vertex, p);
        fixer_trace_value("fix_vertex_org2a vertex %d intersect\n", a.v->vertex);
        return 0;
    }
    if (check_fix_vertex_org2(a) != 0)
        fixer_trace_value("fix_vertex_org2 vertex %d failed\n", a.v->vertex);
    return 0;
}

// Runs fix_vertex_org2 as a trial and keeps its result only if neither the sum nor the largest of
// the gaps has grown. Gaps of 0.01, 0.01, 0.01 turned into 0.015, 0.005, 0 have a smaller sum,
// 0.02 against 0.03, but a larger maximum, so the old position V is put back.
int check_fix_vertex_org2(const Vertex_Fix_Args& a)
{
    double V[3], P[3], s0, m0, s1, m1;
    std::vector<double> uv;
    if (!read_vertex(a.block, a.v->vertex, V) || !measure_gaps(a, V, 0, &uv, &s0, &m0)) return -1;
    if (fix_vertex_org2(a) != 0) {
        write_vertex(a.block, a.v->vertex, V);
        return 0;
    }
    read_vertex(a.block, a.v->vertex, P);
    if (!measure_gaps(a, P, 1, &uv, &s1, &m1)) return -1;
    if (s1 <= s0 && m1 <= m0) return 0;
    write_vertex(a.block, a.v->vertex, V);
    fixer_trace_value("check_fix_vertex_org2 vertex %d reverted as no improvement\n", a.v->vertex);
    return 0;
}

namespace {

// The curve of a tangent edge, the surface D it shares with a transverse
// edge, and that edge's other surface G.
struct Org2_Pair {
    int C = -1, D = -1, G = -1;
};

// All pairs in edge order; scored by |N . T| when score is set.
std::vector<Org2_Pair> org2_pairs(const Vertex_Fix_Args& a)
{
    // An edge that is not EDGE_SHARP gives the curve C, and each of its sides D is matched with
    // every sharp edge on D. The same curve can therefore appear in several pairs.
    std::vector<Org2_Pair> out;
    const std::vector<const Edge_Data*> edges = vertex_edges(a);
    for (const Edge_Data* e : edges) {
        if (e->edge_class == EDGE_SHARP) continue;
        const int C = edge_curve_id(a.block, e->edge);
        if (C < 0) continue;
        for (int D : {e->surface1, e->surface2})
            for (const Edge_Data* x : edges)
                if (D >= 0 && x->edge_class == EDGE_SHARP && has_side(*x, D))
                    out.push_back(Org2_Pair{C, D, other_side(*x, D)});
    }
    return out;
}

// Measures how squarely the curve's tangent crosses G's tangent plane. Near 0 the line runs almost
// along the plane and their intersection is ill-conditioned, so the highest score wins. A failed
// projection scores 0 and cannot displace the current best.
double pair_score(const Vertex_Fix_Args& a, const Org2_Pair& p, const double* V)
{
    Surface_Foot g;
    double q[3], T[3];
    if (surface_foot(a.block, p.G, V, 1e-8, 0, &g) != 0 ||
        curve_point_tangent(a.block, p.C, V, 1e-8, q, T) != 0)
        return 0.0;
    return std::fabs(dot3(g.normal, T));
}

// One construction step from V: the new point and the feet on G and D.
int org2_step(const Vertex_Fix_Args& a, const Org2_Pair& p, const double* V, Surface_Foot* g,
              Surface_Foot* d, double* out)
{
    // The line runs along the curve's tangent T but starts at the foot on D, so the curve's own
    // point q is not used. It is cut with G's tangent plane, which brings the point towards both
    // surfaces at once.
    double q[3], T[3];
    if (surface_foot(a.block, p.G, V, 1e-8, 0, g) != 0 ||
        curve_point_tangent(a.block, p.C, V, 1e-8, q, T) != 0 ||
        surface_foot(a.block, p.D, V, 1e-8, 0, d) != 0)
        return -1;
    return intersect_line_plane(d->foot, T, g->foot, g->normal, out);
}

double dist2(const double* a, const double* b)
{
    // Squared, so it must be compared with squared limits: 1e-16 here means a step of 1e-8.
    const double d = distance3(a, b);
    return d * d;
}

} // namespace

// Repeats org2_step on the best-scored pair until the point stands still. Nothing is written
// before a result is accepted, so fix_vertex_org2_retry starts again from the original position.
int fix_vertex_org2(const Vertex_Fix_Args& a)
{
    double V[3];
    if (!read_vertex(a.block, a.v->vertex, V)) return -1;
    const std::vector<Org2_Pair> pairs = org2_pairs(a);
    if (pairs.empty()) return -1;
    Org2_Pair best = pairs[0];
    double best_score = pair_score(a, best, V);
    for (size_t i = 1; i < pairs.size(); ++i) {
        const double s = pair_score(a, pairs[i], V);
        if (s > best_score) {
            best = pairs[i];
            best_score = s;
        }
    }
    Surface_Foot g, d;
    bool converged = false, stepped = false;
    for (int it = 0; it < kMaxRounds && !converged; ++it) {
        double W[3];
        if (org2_step(a, best, V, &g, &d, W) != 0) break;
        stepped = true;
        converged = dist2(W, V) < 1e-16;
        std::copy(W, W + 3, V);
    }
    if (converged) {
        write_vertex(a.block, a.v->vertex, V);
        fixer_trace_value("fix_vertex_org2 vertex %d fixed\n", a.v->vertex);
        return 0;
    }
    // Without convergence, feet on G and D closer than a tenth of the tolerance are good enough.
    // The stepped test comes first because g and d may be unfilled if no step succeeded.
    if (stepped && distance3(g.foot, d.foot) < 0.1 * a.t) {
        write_vertex(a.block, a.v->vertex, V);
        return 0;
    }
    return stepped ? fix_vertex_org2_retry(a) : -1;
}

// step takes a point and returns the next point together with the squared gap at the point it was
// given, so a step is judged one round later. V enters as the start and leaves as the result. A
// failing step ends the search with -1.
int damped_org2_search(const Org2_Step& step, double t, double* V, double* best_gap)
{
    // cut: the last step, cut again by each damping; taken: the squared length of
    // the last step taken whole, which decides convergence and acceptance.
    double best[3] = {V[0], V[1], V[2]}, cut[3] = {0, 0, 0}, B = 10000.0 * t, taken = 0.0;
    int damped = 0;
    bool converged = false;
    for (int it = 0; it < kMaxRounds && !converged; ++it) {
        double W[3], gap;
        if (step(V, W, &gap) != 0) return -1;
        // The first round is always accepted, since there is no earlier gap to compare with. After
        // that, a gap no worse than the best so far makes V the new best point and takes the whole
        // step from it.
        if (it == 0 || gap <= B) {
            for (int c = 0; c < 3; ++c) {
                best[c] = V[c];
                cut[c] = W[c] - V[c];
                V[c] = W[c];
            }
            B = gap;
            damped = 0;
            taken = dot3(cut, cut);
            converged = taken < 1e-16;
            continue;
        }
        // A worse gap: a fifth of the last step from the best point, and
        // after five of them in a row the best point itself when it is good.
        for (int c = 0; c < 3; ++c) {
            // cut shrinks cumulatively while best stays fixed: a step of length 1 is tried at 0.2,
            // 0.04, 0.008 and so on, until a gap is no worse than B.
            cut[c] *= 0.2;
            V[c] = best[c] + cut[c];
        }
        // B is a squared gap, so 0.25 * t * t means the surfaces' feet lie within t/2 of each
        // other.
        if (++damped > 4 && B < 0.25 * t * t) std::copy(best, best + 3, V);
    }
    *best_gap = B;
    // Without convergence, the result still counts when the last whole step was at most t/10 long;
    // taken is squared, hence 0.01 * t * t. Damped steps do not change taken, so shrinking alone
    // cannot pass this test.
    return converged || taken <= 0.01 * t * t ? 0 : -1;
}

// Second attempt for fix_vertex_org2, with damping. It uses the first pair in edge order instead
// of the best-scored one, and the gap it watches is the squared distance between the feet on G and
// D.
int fix_vertex_org2_retry(const Vertex_Fix_Args& a)
{
    double V[3], B = 0.0;
    if (!read_vertex(a.block, a.v->vertex, V)) return -1;
    const std::vector<Org2_Pair> pairs = org2_pairs(a);
    if (pairs.empty()) return -1;
    const Org2_Step step = [&](const double* P, double* W, double* gap) {
        Surface_Foot g, d;
        if (org2_step(a, pairs[0], P, &g, &d, W) != 0) return -1;
        *gap = dist2(g.foot, d.foot);
        return 0;
    };
    if (damped_org2_search(step, a.t, V, &B) != 0) return -1;
    write_vertex(a.block, a.v->vertex, V);
    if (fix_solid_debug)
        print_debug_message("fix_vertex_org2_retry vertex %d fixed to %f\n", a.v->vertex,
                            std::sqrt(B));
    return 0;
}

namespace {

// The first transverse edge's two surfaces and a third from the next
// transverse edge that shares exactly one of them.
bool org3a_surfaces(const Vertex_Fix_Args& a, int* s)
{
    const std::vector<const Edge_Data*> edges = vertex_edges(a);
    size_t first = edges.size();
    for (size_t i = 0; i < edges.size() && first == edges.size(); ++i)
        if (edges[i]->edge_class == EDGE_SHARP) first = i;
    if (first == edges.size()) return false;
    s[0] = edges[first]->surface1;
    s[1] = edges[first]->surface2;
    for (size_t i = first + 1; i < edges.size(); ++i) {
        const Edge_Data& e = *edges[i];
        // Equal answers mean that the edge borders both surfaces or neither, so it offers no
        // usable third one. After a first edge 4|7, an edge 7|4 is skipped and 7|9 gives the set
        // 4, 7, 9.
        if (e.edge_class != EDGE_SHARP || has_side(e, s[0]) == has_side(e, s[1])) continue;
        s[2] = other_side(e, has_side(e, s[0]) ? s[0] : s[1]);
        return true;
    }
    return false;
}

} // namespace

// Newton iteration on three surfaces: project the point on each, intersect the three tangent
// planes, and repeat from there. It stops when a step is shorter than 1e-9, and gives -1 if a
// projection fails or the rounds run out.
int fix_vertex_org3a(const Vertex_Fix_Args& a)
{
    int s[3];
    double V[3];
    if (!org3a_surfaces(a, s) || !read_vertex(a.block, a.v->vertex, V)) return -1;
    Surface_Foot f[3];
    for (int it = 0; it < kMaxRounds; ++it) {
        // The start flag is set from the second round on, when f[k] already holds the previous
        // round's foot to begin from.
        for (int k = 0; k < 3; ++k)
            if (surface_foot(a.block, s[k], V, 1e-9, it > 0, &f[k]) != 0) return -1;
        double W[3];
        if (intersect_3_planes(f[0].foot, f[0].normal, f[1].foot, f[1].normal, f[2].foot,
                               f[2].normal, W) != 0) {
            // Tangent planes without a single common point end the iteration. That still counts as
            // success if the current point is within the tolerance of all three surfaces.
            for (int k = 0; k < 3; ++k)
                if (f[k].dist > a.t) return -1;
            fixer_trace_value("fix_vertex_org3a but vertex %d fixed with surfaces parallel\n",
                              a.v->vertex);
            return 0;
        }
        const bool converged = dist2(W, V) < 1e-18;
        std::copy(W, W + 3, V);
        if (converged) {
            write_vertex(a.block, a.v->vertex, V);
            fixer_trace_value("fix_vertex_org3a vertex %d fixed\n", a.v->vertex);
            return 0;
        }
    }
    return -1;
}

namespace {

// Stage 1: the mean of the three-surface points of transverse edge pairs.
void org5_initial(const Vertex_Fix_Args& a)
{
    const std::vector<const Edge_Data*> edges = vertex_edges(a);
    double V[3], sum[3] = {0, 0, 0};
    if (!read_vertex(a.block, a.v->vertex, V)) return;
    int found = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
        if (edges[i]->edge_class != EDGE_SHARP) continue;
        const int A = edges[i]->surface1, B = edges[i]->surface2;
        // Each side X of a sharp edge is paired with the first later sharp edge on X only; the
        // break ends the search even when the intersection fails. Every intersection starts from
        // the same V, so the points do not depend on each other.
        for (int X : {A, B})
            for (size_t j = i + 1; j < edges.size(); ++j) {
                if (edges[j]->edge_class != EDGE_SHARP || !has_side(*edges[j], X)) continue;
                double p[3] = {V[0], V[1], V[2]}, dist[3];
                if (three_surface_point_tol(a.block, A, B, other_side(*edges[j], X), p, dist,
                                            a.t) == 0) {
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    ++found;
                }
                break;
            }
    }
    // With no point found, the stored vertex stays as it was and the relaxation starts from there.
    if (found == 0) return;
    for (double& c : sum) c /= found;
    write_vertex(a.block, a.v->vertex, sum);
    fixer_trace_value("fix_vertex_org5 vertex %d initial fix\n", a.v->vertex);
}

} // namespace

int fix_vertex_org5(const Vertex_Fix_Args& a)
{
    org5_initial(a);
    double V[3];
    if (!read_vertex(a.block, a.v->vertex, V)) return 0;
    const int n = nsurf(*a.v);
    std::vector<Surface_Foot> f(n);
    double first = 0.0, fifth = 0.0;
    bool fifth_seen = false, none = false;
    for (int it = 0; it < 5; ++it) {
        double move[3] = {0, 0, 0}, sum = 0.0;
        int ok = 0;
        for (int k = 0; k < n; ++k) {
            if (surface_foot(a.block, a.v->surfaces[k], V, 1e-9, it > 0, &f[k]) != 0) continue;
            for (int c = 0; c < 3; ++c) move[c] += f[k].foot[c] - V[c];
            sum += f[k].dist;
            ++ok;
        }
        none = ok == 0;
        if (none) break;
        if (it == 0) first = sum;
        // sum belongs to the point before this round's move, so fifth describes the position after
        // four moves, while the point written below has had five.
        if (it == 4) {
            fifth = sum;
            fifth_seen = true;
        }
        for (int c = 0; c < 3; ++c) V[c] += move[c] / ok;
    }
    // A relaxation cut short has no fifth distances and is not taken.
    if (fifth_seen && first > fifth) {
        write_vertex(a.block, a.v->vertex, V);
        fixer_trace_value("fix_vertex_org5 vertex %d initial fix\n", a.v->vertex);
    }
    if (none) fixer_trace_value("fix_vertex_org5 vertex %d failed\n", a.v->vertex);
    return 0;
}

// Only traces that there is no solution and leaves the vertex untouched.
int fix_vertex_org0(const Vertex_Fix_Args& a)
{
    fixer_trace_value("fix_vertex_org0 vertex %d no solution\n", a.v->vertex);
    return 0;
}
