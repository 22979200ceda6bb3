/*
 * Refits the edges of a solid in an order that respects the surfaces they share. Each edge is
 * first given the psurface its refit may adapt and the surfaces it only reads. An edge then waits
 * until the pending edges that adapt its read surfaces are finished, so that it is fitted to their
 * final shape. Edge_Pass carries the done flags and dependencies through the whole run, and each
 * edge is handled once. A failed edge does not stop the pass, but its failure passes to the edges
 * waiting on it and into the final result.
 */
#include "fixer/repair/edge_pass.h"

#include <algorithm>

#include "fixer/core/fixer_settings.h"
#include "fixer/repair/edge_end_fits.h"
#include "fixer/repair/edge_refits.h"
#include "fixer/repair/repair_support.h"
#include "fixer/repair/two_surface_vertices.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/messages.h"

namespace {

// True when the edge runs along a boundary side of a psurface, the case in which the surface can
// be adapted. The range test relies on the four side forms being consecutive from EDGE_SIDE_UMIN
// to EDGE_SIDE_VMAX.
bool side_psurface(GCO_Block* block, int s, int form)
{
    return form >= EDGE_SIDE_UMIN && form <= EDGE_SIDE_VMAX &&
           fixer_slot_type(block, s) == GCO_PSURFACE;
}

} // namespace

void choose_edge_target_psurface(GCO_Block* block, const Edge_Data& e, int* first, int* second)
{
    const int f1 = *first == e.surface1 ? e.side1 : e.side2;
    const int f2 = *second == e.surface1 ? e.side1 : e.side2;
    if (f1 < EDGE_SIDE_UMIN || f1 > EDGE_SIDE_VMAX || f2 < EDGE_SIDE_UMIN || f2 > EDGE_SIDE_VMAX)
        return;
    const GCO_Edge* edge = fixer_edge(block, e.edge);
    double a[3], b[3];
    if (!edge || !read_vertex(block, edge->vertid[0], a) || !read_vertex(block, edge->vertid[1], b))
        return;
    const double c1 = psurf_side_fraction(fixer_record<GCO_Psurface>(block, *first, GCO_PSURFACE),
                                          f1, a, b, 1e-8);
    const double c2 = psurf_side_fraction(fixer_record<GCO_Psurface>(block, *second, GCO_PSURFACE),
                                          f2, a, b, 1e-8);
    // The surface with the larger side fraction comes first and is the one adapted: 0.4 against
    // 0.9 swaps them, and a tie keeps the given order.
    if (c1 < c2) std::swap(*first, *second);
}

int build_edge_fix_deps(GCO_Block* block, int nedges, const Edge_Data* edges,
                        std::vector<Edge_Fix_Deps>* deps)
{
    deps->assign(nedges, Edge_Fix_Deps{});
    for (int i = 0; i < nedges; ++i) {
        const Edge_Data& e = edges[i];
        Edge_Fix_Deps& d = (*deps)[i];
        bool p1 = side_psurface(block, e.surface1, e.side1);
        const bool p2 = side_psurface(block, e.surface2, e.side2);
        switch (e.edge_class) {
        case EDGE_TANGENT:
        case EDGE_NEAR_TANGENT:
        case EDGE_MIXED:
            // Smooth and mixed edges take surface1 whenever it qualifies, without comparing the
            // two. Otherwise they fall into the sharp case, where p1 is then false and only
            // surface2 or neither can be adapted.
            if (p1) {
                d.adapted_surf = e.surface1;
                d.read_surf1 = e.surface2;
                break;
            }
            [[fallthrough]];
        case EDGE_SHARP:
            if (p1 && p2) {
                int a = e.surface1, b = e.surface2;
                choose_edge_target_psurface(block, e, &a, &b);
                d.adapted_surf = a;
                d.read_surf1 = b;
            } else if (p1) {
                d.adapted_surf = e.surface1;
                d.read_surf1 = e.surface2;
            } else if (p2) {
                d.adapted_surf = e.surface2;
                d.read_surf1 = e.surface1;
            } else {
                d.read_surf1 = e.surface1;
                d.read_surf2 = e.surface2;
            }
            break;
        case EDGE_ONE_SURFACE: d.read_surf1 = e.surface1; break;
        default: break;
        }
    }
    return 0;
}

int fix_edge_type5(const Edge_Fix& f)
{
    if (fix_solid_debug)
        print_debug_message("fix_edge_type5 edge gco_id %d surf %d form %d\n", f.e.edge,
                            f.e.surface1, f.e.side1);
    return refit_edge_curve_to_vertices(f.block, f.t, f.e, f.vertices);
}

namespace {

// Steps 4 to 9 for one edge, after its dependencies; dep_failed when one of them failed.
int fix_one_edge(Edge_Pass* p, int row, bool dep_failed)
{
    const Edge_Data& e = p->edges[row];
    const double t = p->t;
    const bool curves_within = e.curve_gap1 < t && e.curve_gap2 < t;
    // The vertices are projected only when both curve gaps are already below t; otherwise the edge
    // needs a refit anyway.
    const bool vertices_off =
        curves_within && check_edge_vertices_on_curve(p->block, e, p->vertices, t) != 0;
    // A surface gap alone does not trigger a refit of a sharp edge: with t = .01, curve gaps of
    // .002 and a surface gap of .05, a tangent edge is refitted and a sharp one is left, provided
    // its vertices lie on the curve.
    const bool needs = e.curve_gap1 > t || e.curve_gap2 > t ||
                       (e.surface_gap > t && e.edge_class != EDGE_SHARP) || vertices_off;
    // Even an edge that needs no work reports the failure of an edge it waited for.
    if (!needs) return dep_failed ? -1 : 0;
    const Edge_Fix f{p->block, t, e, p->vertices};
    int fix = 0;
    switch (e.edge_class) {
    case EDGE_TANGENT:
    case EDGE_NEAR_TANGENT: fix = fix_edge_type0(f); break;
    case EDGE_SHARP: fix = fix_edge_type2(f); break;
    case EDGE_MIXED: fix = fix_edge_type3(f); break;
    case EDGE_ONE_SURFACE: fix = fix_edge_type5(f); break;
    default: print_error_message("fix edge type %d required\n", e.edge_class); break;
    }
    // The curve may have been replaced: its kind is read again.
    const int curve = edge_curve_id(p->block, e.edge);
    // A curve of a kind without a fitter keeps -1 and so counts as a failed end fit.
    int ends = -1;
    switch (fixer_slot_type(p->block, curve)) {
    case GCO_CONIC: ends = fit_conic_edge_ends(p->block, curve, e, p->vertices); break;
    case GCO_STRING: ends = fit_string_edge_ends(p->block, curve, e, p->vertices); break;
    case GCO_PCURVE: ends = fit_pcurve_edge_ends(p->block, curve, e, p->vertices); break;
    default: break;
    }
    if (vertices_off && !dep_failed) return 0;
    return fix != 0 || ends != 0 || dep_failed ? -1 : 0;
}

// One edge waiting on the path: which read surface and which table row it looks at next.
struct Ordered_Frame {
    int edge;
    int read = 0; // 0 read_surf1, 1 read_surf2, 2 done looking
    int next = 0;
    bool dep_failed = false;
};

// Keeps circular dependencies from looping. If A adapts S1 and reads S2 while B adapts S2 and
// reads S1, starting at A pushes B; B then skips A, which is already waiting, and is fixed first.
bool on_chain(const std::vector<Ordered_Frame>& chain, int edge)
{
    for (const Ordered_Frame& f : chain)
        if (f.edge == edge) return true;
    return false;
}

// The next pending edge that adapts what the frame's edge reads, -1 when none is left.
int next_dependency(const Edge_Pass* p, const std::vector<Ordered_Frame>& chain, Ordered_Frame* f)
{
    // The position is kept in the frame, so after a dependency is finished the search resumes
    // where it stopped instead of starting again.
    for (; f->read < 2; ++f->read, f->next = 0) {
        const Edge_Fix_Deps& d = p->deps[f->edge];
        const int s = f->read == 0 ? d.read_surf1 : d.read_surf2;
        // Zero or a negative id means that there is no surface to wait for.
        if (s <= 0) continue;
        for (; f->next < p->nedges; ++f->next) {
            const int i = f->next;
            if (!p->done[i] && p->deps[i].adapted_surf == s && !on_chain(chain, i)) {
                ++f->next;
                return i;
            }
        }
    }
    return -1;
}

} // namespace

int fix_edge_ordered(Edge_Pass* p, int edge)
{
    if (edge < 0 || edge >= p->nedges) return -1;
    // The path of edges waiting on their dependencies, walked without recursion.
    std::vector<Ordered_Frame> chain{Ordered_Frame{edge}};
    int result = 0;
    while (!chain.empty()) {
        // This reference is invalid once push_back grows the vector, so the loop restarts right
        // after the push.
        Ordered_Frame& top = chain.back();
        const int dep =
            static_cast<int>(chain.size()) < p->nedges ? next_dependency(p, chain, &top) : -1;
        if (dep >= 0) {
            chain.push_back(Ordered_Frame{dep});
            continue;
        }
        result = fix_one_edge(p, top.edge, top.dep_failed);
        // Set on failure too, so a failed edge is not tried again for another edge that depends on
        // it.
        p->done[top.edge] = 1;
        chain.pop_back();
        if (!chain.empty() && result != 0) chain.back().dep_failed = true;
    }
    // The requested edge is at the bottom of the chain and is finished last, so this is its own
    // result.
    return result;
}

int fix_solid_edge_pass(GCO_Block* block, double t, int nedges, const Edge_Data* edges,
                        const Vertex_Data* vertices)
{
    Edge_Pass p{block, t, nedges, vertices, edges, std::vector<char>(nedges, 0), {}};
    build_edge_fix_deps(block, nedges, edges, &p.deps);
    int rc = 0;
    // Edges already finished as dependencies are skipped without losing their failures, because a
    // failed dependency makes the waiting edge return -1 as well.
    for (int i = 0; i < nedges; ++i)
        if (!p.done[i] && fix_edge_ordered(&p, i) != 0) rc = -1;
    return rc;
}
