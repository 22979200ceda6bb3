// The estimate of a facetted solid's size, with the edge orders and point counts that let the
// face definitions join rows of facets between opposite edges.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "catia4/write/conversion/facetted_solids/fsol_building.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "gco/store/gco_header.h"
#include "geometry/facets/facet_params.h"
#include "runtime/messages.h"

#include "geometry/face_prep/facet_settings.h"
namespace {

int edge_count(const Face_Ogl_Record& f)
{
    return face_record_edge_count(&f);
}

// Solid-edge index at position k of a face's edge list.
int solid_edge(const Face_Ogl_Record& f, int k)
{
    // The edge list has two halves of equal length, and the solid-edge indices are in the second.
    // With 4 edges, position 1 is entry 5.
    return f.edge_list[edge_count(f) + k];
}

bool one_loop(const Face_Ogl_Record& f)
{
    return f.ndom == 1;
}

// The point count the face definitions will use.
int target_or_count(const Solid_Edge_Ogl_Record& e)
{
    return e.npts2 > 0 ? e.npts2 : e.npts;
}

} // namespace

// Turns the edge list so that the two edges with the closest point counts come first, because
// positions 0 and 1 are the pair treated as opposite on a three-edge face. Counts 10, 4, 9 differ
// by 6, 5 and 1, so the list starts at edge 2 and the pair becomes 9 and 10. Turning keeps the
// cyclic order of the loop.
void order_triangle_face_edges(Face_Ogl_Record* face, const Solid_Edge_Ogl_Record* edges)
{
    const int c0 = edges[solid_edge(*face, 0)].npts, c1 = edges[solid_edge(*face, 1)].npts,
              c2 = edges[solid_edge(*face, 2)].npts;
    const int d01 = std::abs(c0 - c1), d12 = std::abs(c1 - c2), d20 = std::abs(c2 - c0);
    int first = 0;
    // Strict comparisons settle ties: edge 0 stays first unless another pair is strictly closer.
    if (d20 < d01 && d20 < d12)
        first = 2;
    else if (d12 < d01)
        first = 1;
    if (first == 0) return;
    // Both halves turn by the same amount, otherwise an entry would no longer match its solid
    // edge.
    for (int half = 0; half < 2; ++half) {
        int32_t* list = face->edge_list + 3 * half;
        std::rotate(list, list + first, list + 3);
    }
}

// Gives both edges the larger count, and at least 3, and returns the number of points this adds.
// Counts 2 and 5 become 5 and 5 and return 3; counts 2 and 2 become 3 and 3 and return 2. It
// changes npts itself, so it has to run before the chains read the counts.
int match_two_edge_face_counts(const Face_Ogl_Record* face, Solid_Edge_Ogl_Record* edges)
{
    Solid_Edge_Ogl_Record& a = edges[solid_edge(*face, 0)];
    Solid_Edge_Ogl_Record& b = edges[solid_edge(*face, 1)];
    const int old = a.npts + b.npts;
    const int c = std::max({a.npts, b.npts, 3});
    a.npts = c;
    b.npts = c;
    return 2 * c - old;
}

// Positions in the face's edge list, not solid-edge indices. On a three-edge face the edge at
// position 2 has no partner. An empty result means that no rows can be joined between opposite
// edges.
std::vector<std::pair<int, int>> face_opposite_edge_pairs(const Face_Ogl_Record* face)
{
    if (!one_loop(*face)) return {};
    switch (edge_count(*face)) {
    case 2:
    case 3: return {{0, 1}};
    case 4: return {{0, 2}, {1, 3}};
    default: return {};
    }
}

// Steps from face f over edge e to the neighbour g and finds the edge facing e there. It fails,
// leaving g and opposite untouched, when there is no neighbour, or when the neighbour is planar,
// has more than one loop or has an edge count outside 2 to 4.
bool opposite_edge_across_face(const Face_Ogl_Record* faces, const Solid_Edge_Ogl_Record* edges,
                               int f, int e, int* g, int* opposite)
{
    const Solid_Edge_Ogl_Record& edge = edges[e];
    const int across = edge.face_index[0] == f ? edge.face_index[1] : edge.face_index[0];
    if (across < 0) return false;
    const Face_Ogl_Record& G = faces[across];
    const int n = edge_count(G);
    if (!one_loop(G) || G.surface_type == GCO_PLANE || n < 2 || n > 4) return false;
    int k = -1;
    for (int p = 0; p < n; ++p)
        if (solid_edge(G, p) == e) k = p;
    if (k < 0) return false;
    int o = -1;
    if (n == 4) o = k < 2 ? k + 2 : k - 2;
    // This has to agree with face_opposite_edge_pairs: positions 0 and 1 face each other and
    // position 2 ends the chain.
    if (n == 3) o = k == 2 ? -1 : 1 - k;
    if (n == 2) o = 1 - k;
    if (o < 0) return false;
    *g = across;
    *opposite = solid_edge(G, o);
    return true;
}

namespace {

enum Walk_End { WALK_NO_OPPOSITE, WALK_RING_CLOSED, WALK_LIMIT };

// Opposite edges from face f across e appended to the chain, m raised to the largest count.
Walk_End walk_chain(const Face_Ogl_Record* faces, const Solid_Edge_Ogl_Record* edges, int f, int e,
                    int stop_at, int limit, std::vector<int>* chain, int* m)
{
    // The step limit ends a walk that goes round a ring of faces without meeting stop_at.
    for (int step = 0; step < limit; ++step) {
        int g = -1, o = -1;
        if (!opposite_edge_across_face(faces, edges, f, e, &g, &o)) return WALK_NO_OPPOSITE;
        chain->push_back(o);
        *m = std::max(*m, edges[o].npts);
        if (o == stop_at) return WALK_RING_CLOSED;
        f = g;
        e = o;
    }
    return WALK_LIMIT;
}

} // namespace

// Edges that face each other across a row of faces need one common point count, so the chain is
// followed from face to face and a single target is written to npts2 of its edges. The return
// value is the sum of the differences between that target and the edges' own counts.
int equalise_edge_chain_counts(const Face_Ogl_Record* faces, Solid_Edge_Ogl_Record* edges, int f,
                               int e1, int e2, int limit)
{
    // A target already set means that an earlier chain covered this edge.
    if (edges[e1].npts2 > 0) return 0;
    std::vector<int> chain{e1};
    int m = edges[e1].npts;
    if (walk_chain(faces, edges, f, e1, e2, limit, &chain, &m) == WALK_NO_OPPOSITE) {
        chain.push_back(e2);
        m += edges[e2].npts;
        // No edge has index -1, so this second walk, away from e2, stops only at a missing
        // opposite edge or at the limit.
        walk_chain(faces, edges, f, e2, -1, limit, &chain, &m);
    }
    long added = 0;
    for (int e : chain) {
        edges[e].npts2 = m;
        added += m - edges[e].npts;
    }
    return static_cast<int>(
        std::clamp(added, static_cast<long>(INT_MIN), static_cast<long>(INT_MAX)));
}

namespace {

enum Facet_Group { GROUP_TN1, GROUP_TN2, GROUP_TN3, GROUP_TN4, GROUPS };

// Points and facets a face will add, and the group its facets count in (GROUPS for none).
void face_estimate(const Face_Ogl_Record& f, const Solid_Edge_Ogl_Record* edges, long* points,
                   long* facets, int* group)
{
    const int n = edge_count(f);
    *points = 0;
    *group = GROUPS;
    if (f.surface_type == GCO_PLANE) {
        *facets = 1;
        return;
    }
    // Rows between e and g points add the points inside the boundary and two triangles per cell.
    // With e = 5 and g = 4 that is 3 x 2 = 6 points and 2 x 4 x 3 = 24 facets.
    if (one_loop(f) && n >= 2 && n <= 4) {
        const long e = target_or_count(edges[solid_edge(f, 0)]);
        const long g = n == 2 ? e : target_or_count(edges[solid_edge(f, n == 3 ? 2 : 1)]);
        *points = (e - 2) * (g - 2);
        *facets = 2 * (e - 1) * (g - 1);
        *group = n == 2 ? GROUP_TN4 : (n == 3 ? GROUP_TN1 : GROUP_TN2);
        return;
    }
    long s = 0;
    for (int k = 0; k < n; ++k) s += edges[solid_edge(f, k)].npts - 1;
    *points = f.nuvals + f.nvvals + 2 * s - 4;
    *facets = 2L * f.nuvals * f.nvvals + 3 * s;
    *group = GROUP_TN3;
}

int clamp_int(long v)
{
    return static_cast<int>(std::clamp(v, static_cast<long>(INT_MIN), static_cast<long>(INT_MAX)));
}

} // namespace

// points is read as well as written: it comes in with a starting count, to which the added edge
// points and the face points are summed. facets is only written.
void estimate_facetted_solid_size_catia(GCO_Block* block, int nedges, int nfaces,
                                        Solid_Edge_Ogl_Record* edges, Face_Ogl_Record* faces,
                                        double tol, int* points, int* facets)
{
    // Zero marks an edge without a target. Values left from an earlier attempt would make the
    // chains skip their edges.
    for (int e = 0; e < nedges; ++e) edges[e].npts2 = 0;
    long P = *points;
    // Triangle orders and two-edge counts are settled over all faces before any chain is walked,
    // because a chain crosses into neighbouring faces and depends on both.
    for (int k = 0; k < nfaces; ++k) {
        if (!one_loop(faces[k])) continue;
        if (edge_count(faces[k]) == 3) order_triangle_face_edges(&faces[k], edges);
        if (edge_count(faces[k]) == 2) P += match_two_edge_face_counts(&faces[k], edges);
    }
    // The grid steps read the tolerance from surf_facet_tol: this attempt's, meanwhile.
    const double saved_tol = surf_facet_tol;
    surf_facet_tol = tol;
    for (int k = 0; k < nfaces; ++k) {
        const std::vector<std::pair<int, int>> pairs = face_opposite_edge_pairs(&faces[k]);
        for (const auto& [a, b] : pairs)
            P += equalise_edge_chain_counts(faces, edges, k, solid_edge(faces[k], a),
                                            solid_edge(faces[k], b), nedges);
        // Its result is not needed here: a face without a grid is given one when it is facetted.
        if (pairs.empty() && faces[k].surface_type != GCO_PLANE)
            define_curved_face_uv_grid(block, k, faces, tol);
    }
    surf_facet_tol = saved_tol;
    // The extra slot takes the facets of planar faces, which belong to no group.
    long F = 0, group[GROUPS + 1] = {};
    for (int k = 0; k < nfaces; ++k) {
        long p = 0, f = 0;
        int g = GROUPS;
        face_estimate(faces[k], edges, &p, &f, &g);
        P += p;
        F += f;
        group[g] += f;
    }
    // The cap applies only when the grid faces alone push the total over it. If the other faces
    // already reach it, the full figure is kept.
    if (F > FSOL_ESTIMATE_FACET_CAP && F - group[GROUP_TN3] < FSOL_ESTIMATE_FACET_CAP)
        F = FSOL_ESTIMATE_FACET_CAP;
    else if (F > FSOL_ESTIMATE_FACET_REPORT)
        print_info_message("tn1 %d tn2 %d tn3 %d tn4 %d - %d\n", clamp_int(group[GROUP_TN1]),
                           clamp_int(group[GROUP_TN2]), clamp_int(group[GROUP_TN3]),
                           clamp_int(group[GROUP_TN4]), clamp_int(F));
    *points = clamp_int(P);
    *facets = clamp_int(F);
}
