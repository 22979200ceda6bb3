/*
 * Joins separately read faces into a connected skin by letting neighbouring faces share edges and
 * vertices. Edges are matched through the curve they lie on: gather lists up to two edges per
 * curve, pair_edges checks them and merges the second into the first, and merge_vertices then
 * joins the vertices that meet at each corner. The phases share the tables of one Stitch and must
 * run in this order, because the vertex phase expects the edge lists to name the surviving edges
 * already. Merged entities leave empty slots, so other ids never shift.
 */
#include "catia4/read/solids/brep/bodies/face_stitching.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "catia4/read/gco_ids.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/face_repairs/vertex_refit.h"
#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "geometry/curves/curve_edit.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Absolute limit on each stored number of a conic or string, applied alike to coordinates, angles
// and matrix entries.
constexpr double IDENTICAL = 1e-7;
// In millimetres and divided by units_factor before use: with a factor of 25.4 the limit becomes
// about 0.0039.
constexpr double IDENTICAL_PCURVE_MM = 0.1;
enum { PLACES = 4 };

// The work tables, indexed by curve gco id less lo: only the curves of the
// faces in hand, so that a solid read late in a large model costs no more
// than one read early.
struct Stitch {
    GCO_Block* block;
    int* gco_ids;
    int N;
    const Stitch_Options& options;
    // An entity id converts to a table index by subtracting lo; messages add lo back to show the
    // real id.
    int lo = 0, n = 0;     // the curves lo .. lo + n - 1
    int* uses = nullptr;   // 0, 1 or 2 edges
    int* edges = nullptr;  // two per curve
    // Pairs are read across the edges: places 0 and 2 are the two starts, places 1 and 3 the two
    // ends.
    int* places = nullptr; // first edge start, end; second edge start, end; -1 empty
};

// The range of curve ids the faces' edges name (ids at or past N left out).
void curve_range(Stitch& s, int nfaces, const int* faces)
{
    // hi lies one past the highest id. Curves 120 and 125 give lo 120 and n 6, with unused entries
    // between them. When no curve is found hi stays 0, and the tables are empty.
    int lo = s.N, hi = 0;
    for (int i = 0; i < nfaces; ++i) {
        const GCO_Face* f = faces[i] >= 0 ? brep_face(s.block, faces[i]) : nullptr;
        const int total = f && f->ndom > 0 ? static_cast<int>(face_entry_count(f)) : 0;
        for (int k = 0; k < total; ++k) {
            const int e = f->edgeptr[k];
            const GCO_Edge* edge = e > 0 ? brep_edge(s.block, e) : nullptr;
            if (!edge || edge->curvid < 0 || edge->curvid >= s.N) continue;
            lo = std::min(lo, static_cast<int>(edge->curvid));
            hi = std::max(hi, edge->curvid + 1);
        }
    }
    s.lo = hi > lo ? lo : 0;
    s.n = hi > lo ? hi - lo : 0;
}

int invalid_solid()
{
    print_error_message("Error: Invalid solid\n");
    return -1;
}

bool allocate(Stitch& s)
{
    const size_t n = static_cast<size_t>(s.n);
    // The requests are never for zero bytes, even with n 0, so a null pointer always means that
    // memory ran out. Each table is tried only after the one before it succeeded, and the last one
    // therefore stands for all three.
    s.uses = static_cast<int*>(std::calloc(n ? n : 1, sizeof(int)));
    if (!s.uses && !s.options.volume)
        print_error_message("Error: Memory malloc %d for ncedge failed in util_skin_sort\n",
                            static_cast<int>(4 * n));
    s.edges = s.uses ? static_cast<int*>(std::malloc(2 * n * sizeof(int) + sizeof(int))) : nullptr;
    if (s.uses && !s.edges && !s.options.volume)
        print_error_message("Error: Memory malloc %d for cedges failed in util_skin_sort\n",
                            static_cast<int>(8 * n));
    s.places =
        s.edges ? static_cast<int*>(std::malloc(PLACES * n * sizeof(int) + sizeof(int))) : nullptr;
    if (s.edges && !s.places && !s.options.volume)
        print_error_message("Error: Memory malloc %d for cverts failed in util_skin_sort\n",
                            static_cast<int>(16 * n));
    if (!s.places) return false;
    std::fill(s.edges, s.edges + 2 * n, -1);
    std::fill(s.places, s.places + PLACES * n, -1);
    return true;
}

void release(Stitch& s)
{
    // Also correct after a partial allocation, since the tables not reached are null.
    std::free(s.uses);
    std::free(s.edges);
    std::free(s.places);
}

// Phase: every edge use of the faces recorded on its curve.
int gather(Stitch& s, int nfaces, const int* faces)
{
    for (int i = 0; i < nfaces; ++i) {
        const GCO_Face* f = faces[i] >= 0 ? brep_face(s.block, faces[i]) : nullptr;
        if (!f) continue;
        const int total = static_cast<int>(face_entry_count(f));
        for (int k = 0; k < total && f->ndom > 0; ++k) {
            const int e = f->edgeptr[k];
            const GCO_Edge* edge = e > 0 ? brep_edge(s.block, e) : nullptr;
            if (!edge) continue;
            // Edges whose curve is outside the range take no part in the stitching and keep their
            // own vertices in the tables' view.
            if (edge->curvid < s.lo || edge->curvid >= s.lo + s.n) continue;
            const int c = edge->curvid - s.lo;
            // A face can list the same edge twice, as along a seam. That is one use of the curve
            // and must not count as a neighbour.
            if (s.edges[2 * c] == e || s.edges[2 * c + 1] == e) continue;
            // An edge can name two faces at most, so a third edge on one curve cannot be stitched.
            if (s.uses[c] >= 2) {
                print_error_message("Face id %d edge id %d curve id %d references", faces[i], e,
                                    edge->curvid);
                print_message_continuation(" more than 2 edges\n");
                return invalid_solid();
            }
            // The use number picks the slots: the second edge on curve c, from vertex 40 to 41,
            // puts 40 in places[4c + 2] and 41 in places[4c + 3]. A closed edge leaves its end at
            // -1, so its single vertex is entered once.
            const int u = s.uses[c]++;
            s.edges[2 * c + u] = e;
            s.places[PLACES * c + 2 * u] = edge->vertid[0];
            s.places[PLACES * c + 2 * u + 1] =
                edge->vertid[1] != edge->vertid[0] ? edge->vertid[1] : -1;
        }
    }
    return 0;
}

bool names_two_faces(const Stitch& s, int e, int c)
{
    const GCO_Edge* edge = brep_edge(s.block, e);
    // Merging writes the partner's face into the second face slot, so both edges must still have
    // that slot free.
    if (edge->nface <= 1) return false;
    print_error_message("Edge id %d referenced by curve id %d already ", e, s.lo + c);
    print_message_continuation(" references 2 faces %d %d\n", edge->faceid[0], edge->faceid[1]);
    return true;
}

void replace_in_list(int32_t* list, int n, int from, int to)
{
    // Replaces each occurrence, as a seam edge stands in its face's list twice. A null list is
    // left alone.
    for (int i = 0; list && i < n; ++i)
        if (list[i] == from) list[i] = to;
}

// e2 merged into e1: e1 names both faces, e2's face and vertices name e1.
void merge_edge(Stitch& s, int e1, int e2)
{
    // Both edges exist, because gather records only edges it could look up, and pair_edges has
    // checked that each names at most one face.
    GCO_Edge* a = brep_edge(s.block, e1);
    GCO_Edge* b = brep_edge(s.block, e2);
    a->nface = 2;
    a->faceid[1] = b->faceid[0];
    GCO_Face* f = brep_face(s.block, b->faceid[0]);
    if (f) replace_in_list(f->edgeptr, static_cast<int>(face_entry_count(f)), e2, e1);
    for (int v : b->vertid) {
        GCO_Vertex* vertex = brep_vertex(s.block, v);
        if (vertex) replace_in_list(vertex->edgelist, vertex->ncurves, e2, e1);
    }
    GCO_Data& slot = s.block->gco_data[e2];
    // The id table is cleared only when it still points at the edge being removed; an entry that
    // leads to another entity stays.
    if (slot.he_id > 0 && gco_id_of(s.gco_ids, slot.he_id) == e2)
        set_gco_id(s.gco_ids, slot.he_id, -1);
    // Last step, since the faces and vertices of b are read above. The slot stays in place as an
    // empty one with a marker in he_id.
    free_edge(reinterpret_cast<GCO_Edge**>(&slot.entity));
    slot.entity = nullptr;
    if (slot.header) slot.header->entity_type = GCO_EMPTY;
    slot.he_id = GCO_HE_ID_MERGED_EDGE;
}

// A lone edge's partner on an identical later curve, taken over by c.
bool take_identical(Stitch& s, int c)
{
    // Only later curves with a lone edge are candidates. If curve 3 finds its match in curve 7,
    // uses[3] becomes 2 and uses[7] becomes 0, so every later loop skips curve 7. The vertices of
    // the moved edge become the second pair members of curve 3, start against start, which fits
    // because identical curves run the same way.
    for (int c2 = c + 1; c2 < s.n; ++c2) {
        if (s.uses[c2] != 1 || !curves_identical(s.block, s.lo + c, s.lo + c2)) continue;
        s.uses[c2] = 0;
        s.uses[c] = 2;
        s.edges[2 * c + 1] = s.edges[2 * c2];
        s.places[PLACES * c + 2] = s.places[PLACES * c2];
        s.places[PLACES * c + 3] = s.places[PLACES * c2 + 1];
        s.places[PLACES * c2] = s.places[PLACES * c2 + 1] = -1;
        const int e1 = s.edges[2 * c], e2 = s.edges[2 * c + 1];
        print_warn_message("Warning: Merged edges (ids %d %d) on faces (ids %d %d)\n", e1, e2,
                           brep_edge(s.block, e1)->faceid[0], brep_edge(s.block, e2)->faceid[0]);
        print_warn_message("         as they reference identical curves (ids %d %d)\n", s.lo + c,
                           s.lo + c2);
        return true;
    }
    return false;
}

// Phase: the two edges of every curve made one. Every curve is checked
// before any edge is merged, so that a volume that fails leaves its faces as
// they were for the stitching that follows.
int pair_edges(Stitch& s)
{
    for (int c = 0; c < s.n; ++c) {
        // take_identical is tried first and raises uses[c] to 2 on success, so the face check
        // below also covers the new pair. A lone edge without a partner is an error only when
        // require_pairs is set. This loop changes the tables but no entity.
        if (s.uses[c] == 1 && !(s.options.merge_identical && take_identical(s, c)) &&
            s.options.require_pairs) {
            print_error_message("Curve id %d is referenced by only 1 edge (id %d)", s.lo + c,
                                s.edges[2 * c]);
            print_message_continuation(" of a volume\n");
            return invalid_solid();
        }
        if (s.uses[c] == 2 &&
            (names_two_faces(s, s.edges[2 * c], c) || names_two_faces(s, s.edges[2 * c + 1], c)))
            return invalid_solid();
    }
    // Curves with a single edge are left as open borders; their vertices still take part in the
    // corner merging.
    for (int c = 0; c < s.n; ++c)
        if (s.uses[c] == 2) merge_edge(s, s.edges[2 * c], s.edges[2 * c + 1]);
    return 0;
}

bool in_set(const std::vector<int>& set, int v)
{
    return std::find(set.begin(), set.end(), v) != set.end();
}

// Where each vertex stands in the curves' pairs: curve m and end k as
// 2m + k, in ascending order (a pair holding the vertex twice listed twice).
using Vertex_Places = std::unordered_map<int, std::vector<int>>;

Vertex_Places vertex_places(const Stitch& s)
{
    // Built once, before any corner is merged, so entries go out of date as pairs are consumed.
    // The second pair of curve 5 is coded as 11, and 11 / 2 and 11 % 2 give back 5 and 1.
    Vertex_Places at;
    for (int m = 0; m < s.n; ++m)
        for (int k = 0; k < 2; ++k)
            for (int p : {k, 2 + k})
                if (s.places[PLACES * m + p] >= 1)
                    at[s.places[PLACES * m + p]].push_back(2 * m + k);
    return at;
}

// The vertices one corner gathers: its closure over the later curves' pairs,
// each pair met consumed.
void grow_set(Stitch& s, int i, const Vertex_Places& at, std::vector<int>* set)
{
    // The set grows during the loop, so it is walked by index and newly added vertices are visited
    // too. From 10 and 20, a later pair of 20 and 30 adds 30, and then the pairs of 30 are
    // followed.
    for (size_t n = 0; n < set->size(); ++n) {
        const int member = (*set)[n];
        const auto found = at.find(member);
        if (found == at.end()) continue;
        for (int code : found->second) {
            const int m = code / 2, k = code % 2;
            // Curves before i have had their corners merged already, and the pairs of i itself
            // start their own sets. Curves with no uses were taken over by another one.
            if (m <= i || s.uses[m] == 0) continue;
            int* first = &s.places[PLACES * m + k];
            int* second = &s.places[PLACES * m + 2 + k];
            // The index may name a pair that has since been consumed, so the table itself decides.
            // Setting both members to -1 afterwards keeps the same corner from being merged again
            // when the outer loop reaches that curve.
            if (member != *first && member != *second) continue;
            // other is -1 for a curve with one edge; the pair is then consumed without adding a
            // vertex.
            const int other = member == *first ? *second : *first;
            if (other >= 1 && !in_set(*set, other)) set->push_back(other);
            *first = *second = -1;
        }
    }
}

void report_not_back(const Stitch& s, int x, int g, const GCO_Edge* edge,
                     const std::vector<int>& set)
{
    print_error_message("Vert %d edge %d does not refer back\n", x, g);
    if (s.options.volume && edge) print_edge(edge);
    print_error_message("Edge vertices %d %d\n", edge ? edge->vertid[0] : -1,
                        edge ? edge->vertid[1] : -1);
    print_error_message("Merged vertices ");
    for (int v : set) print_message_continuation("%d ", v);
    print_message_continuation(" \n");
}

// Phase: one corner's vertices merged into the first of them.
int merge_vertex_set(Stitch& s, const std::vector<int>& set)
{
    std::vector<int> edge_set;
    // The first vertex keeps its id and record; the edges of all the others are redirected to it.
    const int survivor = set[0];
    for (int x : set) {
        const GCO_Vertex* v = brep_vertex(s.block, x);
        if (!v) {
            print_error_message("Error: Vertex sort inconsistency - Invalid solid\n");
            return -1;
        }
        for (int i = 0; i < v->ncurves; ++i) {
            const int g = v->edgelist[i];
            GCO_Edge* edge = brep_edge(s.block, g);
            if (edge && !in_set(edge_set, g)) edge_set.push_back(g);
            // h is the end of the edge that lies in this corner. Ends already redirected hold the
            // survivor, which is in the set, so an edge met through two vertices passes again. An
            // edge with neither end here contradicts the vertex's own list and fails the
            // stitching.
            const int h = !edge                          ? -1
                          : in_set(set, edge->vertid[0]) ? 0
                          : in_set(set, edge->vertid[1]) ? 1
                                                         : -1;
            if (h < 0) {
                report_not_back(s, x, g, edge, set);
                return invalid_solid();
            }
            // With 10 and 20 merged into 10, an edge from 20 to 35 becomes 10 to 35. An edge that
            // begins and ends in the corner has both ends moved, so no end keeps naming a vertex
            // that is freed below.
            const int before = edge->vertid[h];
            const int other = 1 - h;
            edge->vertid[h] = survivor;
            if (edge->vertid[other] == before || (h == 0 && in_set(set, edge->vertid[other])))
                edge->vertid[other] = survivor;
        }
    }
    // A closed edge alone at its vertex is listed twice, once for each of its ends.
    if (edge_set.size() == 1) {
        const GCO_Edge* only = brep_edge(s.block, edge_set[0]);
        if (only->vertid[0] == only->vertid[1]) edge_set.push_back(edge_set[0]);
    }
    GCO_Vertex* v = brep_vertex(s.block, survivor);
    // The new list is allocated before the old one is freed, so on failure the vertex still owns a
    // valid list.
    int32_t* list =
        static_cast<int32_t*>(std::malloc(edge_set.size() * sizeof(int32_t) + sizeof(int32_t)));
    if (!list) return -1;
    std::copy(edge_set.begin(), edge_set.end(), list);
    std::free(v->edgelist);
    v->edgelist = list;
    v->ncurves = static_cast<int32_t>(edge_set.size());
    // Runs after the new list is in place, as it receives only the vertex id.
    snap_vertex_edge_ends(s.block, survivor);
    // Starts at 1 to spare the survivor. The set holds no id twice, so no vertex is freed twice.
    for (size_t k = 1; k < set.size(); ++k) {
        GCO_Data& slot = s.block->gco_data[set[k]];
        free_vertex(reinterpret_cast<GCO_Vertex**>(&slot.entity));
        slot.entity = nullptr;
        if (slot.header) slot.header->entity_type = GCO_EMPTY;
        slot.he_id = GCO_HE_ID_MERGED_VERTEX;
    }
    return 0;
}

int merge_vertices(Stitch& s)
{
    const Vertex_Places at = vertex_places(s);
    for (int i = 0; i < s.n; ++i) {
        // A curve with no uses has nothing to merge: its edge and vertices were moved to an
        // identical curve, or no listed edge lies on it.
        if (s.uses[i] == 0) continue;
        for (int j = 0; j < 2; ++j) {
            const int v = s.places[PLACES * i + j];
            // Empty for the end of a closed edge, or because an earlier corner has consumed the
            // pair.
            if (v < 1) continue;
            std::vector<int> set{v};
            const int w = s.places[PLACES * i + 2 + j];
            // A lone edge has no partner vertex. The set then starts with v alone and can still
            // grow through the other curves that meet there.
            if (w >= 1 && w != v) set.push_back(w);
            grow_set(s, i, at, &set);
            if (merge_vertex_set(s, set) != 0) return -1;
        }
    }
    return 0;
}

bool close_values(const double* a, const double* b, int n)
{
    for (int i = 0; i < n; ++i)
        if (std::fabs(a[i] - b[i]) > IDENTICAL) return false;
    return true;
}

} // namespace

int stitch_face_edges(int nfaces, const int* faces, GCO_Block* block, int N, int* gco_ids,
                      const Stitch_Options& options)
{
    // N is capped by the block's capacity, so no curve id taken into the tables can lie past the
    // slots.
    Stitch s{block, gco_ids, std::min(N, block->max_ents), options};
    curve_range(s, nfaces, faces);
    if (!allocate(s)) {
        release(s);
        return -1;
    }
    // A failure in gather or in the checks of pair_edges leaves the entities unchanged; a failure
    // in merge_vertices comes after edges have been merged. The tables are released in both cases.
    int result = gather(s, nfaces, faces);
    if (result == 0) result = pair_edges(s);
    if (result == 0) result = merge_vertices(s);
    release(s);
    return result;
}

int curves_identical(const GCO_Block* block, int a, int b)
{
    // Curves of different types never match, even when they trace the same shape.
    const int t = brep_slot_type(block, a);
    if (t != brep_slot_type(block, b) || !brep_is_curve(block, a) || !brep_is_curve(block, b))
        return 0;
    const void* ra = block->gco_data[a].entity;
    const void* rb = block->gco_data[b].entity;
    if (t == GCO_CONIC) {
        const GCO_Conic* x = static_cast<const GCO_Conic*>(ra);
        const GCO_Conic* y = static_cast<const GCO_Conic*>(rb);
        const double px[8] = {x->vertex.x, x->vertex.y, x->vertex.z,    x->theta,
                              x->hmajor,   x->hminor,   x->start_angle, x->end_angle};
        const double py[8] = {y->vertex.x, y->vertex.y, y->vertex.z,    y->theta,
                              y->hmajor,   y->hminor,   y->start_angle, y->end_angle};
        // The end angles and the orientation are part of the comparison, so two arcs of one circle
        // with different limits are different curves.
        return x->type == y->type && close_values(px, py, 8) &&
               close_values(&x->orient.m[0][0], &y->orient.m[0][0], 9);
    }
    if (t == GCO_STRING) {
        const GCO_String* x = static_cast<const GCO_String*>(ra);
        const GCO_String* y = static_cast<const GCO_String*>(rb);
        if (x->nsections != y->nsections) return 0;
        // Sections and points are compared position by position: the same path divided into other
        // sections, or with one more point, does not match.
        for (int i = 0; i < x->nsections; ++i) {
            if (x->sections[i].npts != y->sections[i].npts) return 0;
            if (!close_values(x->sections[i].points, y->sections[i].points,
                              3 * x->sections[i].npts))
                return 0;
        }
        return 1;
    }
    // Any curve that is neither a conic nor a string is handled as a parametric curve here; a new
    // curve type would need its own branch above.
    return pcurves_equal(static_cast<const GCO_Pcurve*>(ra), static_cast<const GCO_Pcurve*>(rb),
                         IDENTICAL_PCURVE_MM / units_factor) == 1;
}
