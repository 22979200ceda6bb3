/*
 * Builds flat tables of a solid's edges, vertices and faces and measures into them how far edge
 * curves, surfaces and vertices lie apart. build_vertex_edge_tables collects the ids, the edge and
 * vertex surface steps start one entry per id, and link_vertex_edges then joins the two tables by
 * index, so it has to come after both. The curve and end point steps for vertices read those
 * links. The vertex steps share one gaps list per vertex, so the meaning of a slot depends on
 * which step wrote it last. The measuring steps carry on past an element that fails and report -1
 * at the end, with the other entries filled.
 */
#include "fixer/core/tolerance_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "fixer/core/edge_deviation.h"
#include "geometry/brep/curve_helpers.h"
#include "geometry/brep/edge_params.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/projection/point_list_inversion.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Zeroed memory for n elements, to be released with free. A count of 0 still asks for one element,
// so a null result means that memory ran out and not that the list is empty.
template <typename T>
T* alloc_array(int n)
{
    return static_cast<T*>(std::calloc(n > 0 ? n : 1, sizeof(T)));
}

// Whether the edge is taken from this face: the face is its faceid[0].
const GCO_Edge* edge_of_face(GCO_Block* block, int entry, int face_id)
{
    // Entries above 0 are edge ids, and a negative entry is the negated id of a vertex loop. An
    // edge between two faces passes for just one of them, which keeps it from entering the table
    // twice.
    const GCO_Edge* e = entry > 0 ? fixer_edge(block, entry) : nullptr;
    return e && e->faceid[0] == face_id ? e : nullptr;
}

// The vertex is taken with the edge that heads its edge list.
bool heads_edge_list(GCO_Block* block, int vertex_id, int edge_id)
{
    // The vertex appears in the lists of several edges but heads with only one of them, so it is
    // added once however many edges meet there.
    const GCO_Vertex* v = fixer_vertex(block, vertex_id);
    return v && v->ncurves > 0 && v->edgelist[0] == edge_id;
}

// Working state of one table build. edge_index maps an edge id to its position in edges and must
// grow together with it, since link_face_edges resolves the remaining references through it.
struct Table_Build {
    GCO_Block* block;
    const GCO_Brep* solid;
    int nfaces;
    std::vector<int> edges, vertices;
    std::unordered_map<int, int> edge_index;
};

void add_edge_vertices(Table_Build* t, int edge_id, const GCO_Edge* e)
{
    // A closed edge has the same vertex at both ends, and the test on the second end keeps it from
    // being added twice.
    if (heads_edge_list(t->block, e->vertid[0], edge_id)) t->vertices.push_back(e->vertid[0]);
    if (e->vertid[1] != e->vertid[0] && heads_edge_list(t->block, e->vertid[1], edge_id))
        t->vertices.push_back(e->vertid[1]);
}

// One face of the second pass: its own edges enter the table, its vertex
// loops the vertex list.
void enter_face(Table_Build* t, int face_id, Face_Edge_Map* map)
{
    const GCO_Face* face = fixer_face(t->block, face_id);
    for (int i = 0; i < map->nentries; ++i) {
        const int entry = face->edgeptr[i];
        // -1 marks an entry not resolved yet. It stays for vertex loops, and link_face_edges tries
        // the edges among them again.
        map->edge_index[i] = -1;
        if (entry < 0) {
            if (fixer_vertex(t->block, -entry)) t->vertices.push_back(-entry);
            continue;
        }
        const GCO_Edge* e = edge_of_face(t->block, entry, face_id);
        if (!e) continue;
        // Counted before the seam test, so a seam used twice by the face counts as two references.
        // References to edges owned by other faces are added in link_face_edges.
        ++map->nedge_refs;
        // Only a seam, used twice by the face, can be met again.
        if (e->faceid[1] == face_id && t->edge_index.count(entry)) continue;
        // The index is the size before the push, so the first edge gets 0 and edge_index stays in
        // step with edges.
        map->edge_index[i] = static_cast<int>(t->edges.size());
        t->edge_index[entry] = map->edge_index[i];
        t->edges.push_back(entry);
        add_edge_vertices(t, entry, e);
    }
}

// Third pass: the faces' other edges found in the table.
void link_face_edges(Table_Build* t, int face_id, Face_Edge_Map* map)
{
    const GCO_Face* face = fixer_face(t->block, face_id);
    for (int i = 0; i < map->nentries; ++i) {
        const int entry = face->edgeptr[i];
        if (entry <= 0 || map->edge_index[i] >= 0) continue;
        // Edges that belong to this face were counted in enter_face, the second use of a seam
        // included, so only those of other faces are added here.
        if (!edge_of_face(t->block, entry, face_id)) ++map->nedge_refs;
        // An edge whose first face is not in this solid was never entered, and its index stays -1.
        auto found = t->edge_index.find(entry);
        if (found != t->edge_index.end()) map->edge_index[i] = found->second;
    }
}

int* copy_ids(const std::vector<int>& ids)
{
    // An empty list still gives a pointer, so the caller can take null as failure. The caller owns
    // the copy.
    int* out = alloc_array<int>(static_cast<int>(ids.size()));
    for (size_t i = 0; out && i < ids.size(); ++i) out[i] = ids[i];
    return out;
}

} // namespace

// On success the caller owns both id lists, to be released with free, and the face maps, to be
// released with free_face_edge_maps. The counts and the maps are handed over only when everything
// has been built.
int build_vertex_edge_tables(GCO_Block* block, int solid_id, int* nfaces, int* nedges,
                             int* nvertices, int** edge_ids, int** vertex_ids,
                             Face_Edge_Map** face_maps)
{
    const GCO_Brep* solid = fixer_solid(block, solid_id);
    if (!solid) return -1;
    Table_Build t{block, solid, static_cast<int>(brep_face_count(solid)), {}, {}, {}};
    Face_Edge_Map* maps = alloc_array<Face_Edge_Map>(t.nfaces);
    if (!maps) return -1;
    for (int f = 0; f < t.nfaces; ++f) {
        const int face_id = solid->faceid[f];
        const GCO_Face* face = fixer_face(block, face_id);
        maps[f].face = face_id;
        // A face that cannot be found keeps its place in the maps with no entries, so map f still
        // belongs to faceid[f] of the solid.
        maps[f].nentries = face ? static_cast<int>(face_entry_count(face)) : 0;
        maps[f].edge_index = alloc_array<int>(maps[f].nentries);
        if (!maps[f].edge_index) {
            // Only the f maps before this one hold a list, so only those are released.
            free_face_edge_maps(maps, f);
            return -1;
        }
        if (face) enter_face(&t, face_id, &maps[f]);
    }
    // This needs a loop of its own because a face may use an edge that a later face owns. If face
    // 0 uses an edge whose first face is face 3, the edge has no index until face 3 has been
    // entered.
    for (int f = 0; f < t.nfaces; ++f)
        if (maps[f].nentries > 0) link_face_edges(&t, maps[f].face, &maps[f]);
    *edge_ids = copy_ids(t.edges);
    *vertex_ids = copy_ids(t.vertices);
    if (!*edge_ids || !*vertex_ids) {
        std::free(*edge_ids);
        std::free(*vertex_ids);
        free_face_edge_maps(maps, t.nfaces);
        return -1;
    }
    *nfaces = t.nfaces;
    *nedges = static_cast<int>(t.edges.size());
    *nvertices = static_cast<int>(t.vertices.size());
    *face_maps = maps;
    return 0;
}

// Accepts null. nfaces is the number of maps whose lists have been allocated, which can be less
// than the length of the array.
void free_face_edge_maps(Face_Edge_Map* maps, int nfaces)
{
    if (!maps) return;
    for (int f = 0; f < nfaces; ++f) std::free(maps[f].edge_index);
    std::free(maps);
}

namespace {

void clear_edge_entry(Edge_Data* e, int edge_id)
{
    *e = Edge_Data{edge_id, -1, -1, -1, -1, 0, 0, 0, 0.0, 0.0, -1.0, -1.0, -1.0};
}

// The surfaces of the edge's faces; an edge of two faces whose second is -1
// becomes an edge of one face.
void edge_surfaces(GCO_Block* block, GCO_Edge* edge, Edge_Data* e)
{
    // The change of nface is made on the edge in the block, so it outlasts this analysis. surface2
    // is -1 for an edge that does not have exactly two faces.
    e->surface1 = fixer_face_surface(block, edge->faceid[0]);
    if (edge->nface == 2 && edge->faceid[1] == -1) edge->nface = 1;
    e->surface2 = edge->nface == 2 ? fixer_face_surface(block, edge->faceid[1]) : -1;
}

} // namespace

// Resets each entry completely before measuring, which also wipes the vertex indices set by
// link_vertex_edges. It therefore has to run before that step.
int eval_edge_surface_gaps(GCO_Block* block, int nedges, const int* edge_ids, Edge_Data* edge_data)
{
    int result = 0;
    for (int i = 0; i < nedges; ++i) {
        Edge_Data* e = &edge_data[i];
        clear_edge_entry(e, edge_ids[i]);
        GCO_Edge* edge = fixer_edge(block, edge_ids[i]);
        if (!edge) {
            result = -1;
            continue;
        }
        edge_surfaces(block, edge, e);
        double range[2] = {0.0, -1.0};
        if (get_edge_curve_params(block, edge_ids[i], range) != 0) {
            // The failed call may have written part of the range, so both ends go back to 0 and
            // -1, a reversed range that no real piece of curve has.
            range[0] = 0.0;
            range[1] = -1.0;
        }
        Edge_Deviation dev{};
        const int rc = sample_edge_surface_deviation(block, edge->curvid, e->surface1, e->surface2,
                                                     range, &dev);
        if (rc != 0) {
            print_error_message("Error %d in evaluation of edge for surfaces %d,%d curve %d\n", -1,
                                e->surface1, e->surface2, edge->curvid);
            result = -1;
            // The entry keeps its cleared values and its surfaces, and the remaining edges are
            // still measured.
            continue;
        }
        store_edge_deviation(dev, e);
    }
    return result;
}

// Releases the lists but not the array of entries, which stays with the caller. Pointers and
// counts are reset, so a second call does nothing more and loops over the slots find none.
void free_vertex_data_lists(Vertex_Data* vertex_data, int nvertices)
{
    for (int i = 0; vertex_data && i < nvertices; ++i) {
        Vertex_Data* v = &vertex_data[i];
        std::free(v->surfaces);
        std::free(v->gaps);
        std::free(v->uv_codes);
        std::free(v->edges);
        v->surfaces = nullptr;
        v->gaps = nullptr;
        v->uv_codes = nullptr;
        v->edges = nullptr;
        v->nsurfs = 0;
        v->capacity = 0;
    }
}

namespace {

// Gives the vertex n slots in each list, n being its number of edges. After a failure some lists
// may exist, and free_vertex_data_lists releases them.
int allocate_vertex_lists(Vertex_Data* v, int vertex_id, int n)
{
    *v = Vertex_Data{vertex_id,
                     0,
                     n,
                     alloc_array<int>(n),
                     alloc_array<double>(n),
                     alloc_array<int>(n),
                     alloc_array<int>(n),
                     0,
                     {-1, -1, -1},
                     {-1.0, -1.0}};
    if (!v->surfaces || !v->gaps || !v->uv_codes || !v->edges) return -1;
    // Free edge slots hold -1 because 0 is a valid index into the edge table.
    for (int k = 0; k < n; ++k) v->edges[k] = -1;
    return 0;
}

// 1 or 2 when the value lies within t of the low or the high end, else 0.
int end_code(double value, double lo, double hi, double t)
{
    // The low end is tested first and wins if both match. With a range of 0 to 10 and t = 0.001,
    // the value 0.0005 gives 1, 9.9995 gives 2 and 5 gives 0. A range of zero width has t = 0 and
    // matches neither end, as the comparison is strict.
    return std::fabs(value - lo) < t ? 1 : std::fabs(value - hi) < t ? 2 : 0;
}

// Turns the two end codes into one position. Corners give 1 to 4: low u with low v is 1 + 2 - 2 =
// 1, and high u with high v is 2 + 4 - 2 = 4. A point on a u end alone gives 5 or 6, on a v end
// alone 7 or 8.
int box_position(double u, double v, const UvBox& box)
{
    const int cu = end_code(u, box.umin, box.umax, 1e-4 * (box.umax - box.umin));
    const int cv = end_code(v, box.vmin, box.vmax, 1e-4 * (box.vmax - box.vmin));
    if (cu && cv) return cu + 2 * cv - 2;
    if (cu) return cu + 4;
    if (cv) return cv + 6;
    return VERTEX_INSIDE;
}

// The vertex against one more surface. -1 when its projection fails.
int measure_vertex_surface(GCO_Block* block, Vertex_Data* v, const double* P, int surface)
{
    // The slot is taken before the projection, so a surface that fails stays listed with gap -1
    // and is not tried again for the next edge.
    const int k = v->nsurfs++;
    v->surfaces[k] = surface;
    double S[9], uv[2] = {0.0, 0.0};
    if (project_point_to_surface(P, block->gco_data, surface, 1e-8, 0, 1, S, uv) != 0) {
        v->gaps[k] = -1.0;
        return -1;
    }
    const double d2 = (S[0] - P[0]) * (S[0] - P[0]) + (S[1] - P[1]) * (S[1] - P[1]) +
                      (S[2] - P[2]) * (S[2] - P[2]);
    v->gaps[k] = std::sqrt(d2);
    const double uf = units_factor > 0.0 ? units_factor : 1.0;
    if (d2 >= 0.01 / uf)
        print_debug_message("Found large vertex tolerance (%f) for vertex %d\n", d2, v->vertex);
    UvBox box;
    surface_parameter_box(block->gco_data, surface, &box);
    v->uv_codes[k] = box_position(uv[0], uv[1], box);
    return 0;
}

// Keeps the surfaces of a vertex distinct. Two edges on one face, or two faces on one surface,
// lead to a single slot.
bool holds_surface(const Vertex_Data* v, int surface)
{
    for (int k = 0; k < v->nsurfs; ++k)
        if (v->surfaces[k] == surface) return true;
    return false;
}

// Reaches the surfaces through the edges at the vertex and the first two faces of each. A failure
// on one surface does not stop the others.
int measure_vertex(GCO_Block* block, Vertex_Data* v, const GCO_Vertex* vertex)
{
    int result = 0;
    const double P[3] = {vertex->org.x, vertex->org.y, vertex->org.z};
    for (int k = 0; k < vertex->ncurves; ++k) {
        const GCO_Edge* edge =
            vertex->edgelist[k] > 0 ? fixer_edge(block, vertex->edgelist[k]) : nullptr;
        for (int f = 0; edge && f < edge->nface && f < 2; ++f) {
            if (edge->faceid[f] == -1) continue;
            const int surface = fixer_face_surface(block, edge->faceid[f]);
            if (surface < 0 || holds_surface(v, surface)) continue;
            // The lists have one slot per edge of the vertex. A vertex with a single edge between
            // faces on two different surfaces fills its one slot with the first, and the second is
            // reported here instead of being written past the end. nsurfs thus never exceeds
            // capacity.
            if (v->nsurfs == v->capacity) {
                print_error_message("Error in vertex %d surface identification\n", v->vertex);
                result = -1;
                continue;
            }
            if (measure_vertex_surface(block, v, P, surface) != 0) result = -1;
        }
    }
    return result;
}

} // namespace

// Allocates the lists that the later vertex steps index, so it runs first among them. The caller
// releases them with free_vertex_data_lists, also after -1.
int eval_vertex_surface_gaps(GCO_Block* block, int nvertices, const int* vertex_ids,
                             Vertex_Data* vertex_data)
{
    int result = 0;
    for (int i = 0; i < nvertices; ++i) {
        const GCO_Vertex* vertex = fixer_vertex(block, vertex_ids[i]);
        // A missing vertex gets an entry without slots, so positions in vertex_data still match
        // vertex_ids.
        const int n = vertex ? vertex->ncurves : 0;
        if (allocate_vertex_lists(&vertex_data[i], vertex_ids[i], n) != 0) {
            result = -1;
            continue;
        }
        if (!vertex || measure_vertex(block, &vertex_data[i], vertex) != 0) result = -1;
    }
    return result;
}

namespace {

// i into the vertex's first free edge slot, unless an earlier slot holds it;
// with `twice`, into the slot after as well (a closed edge).
void add_vertex_edge_index(Vertex_Data* v, int i, bool twice)
{
    // When every slot is taken by other edges the index is not stored. For a closed edge the two
    // slots stand for its two ends.
    for (int k = 0; k < v->capacity; ++k) {
        if (v->edges[k] == i && !twice) return;
        if (v->edges[k] != -1) continue;
        v->edges[k] = i;
        if (twice && k + 1 < v->capacity) v->edges[k + 1] = i;
        return;
    }
}

// The corner code of surface slot j from the sides of the vertex's two edges
// on that surface. -1 for an edge index out of range.
int corner_from_edges(const Vertex_Data* v, int j, int nedges, const Edge_Data* edge_data,
                      int vertex_index)
{
    // Uses the first two edge slots that lie on this surface. An edge with the surface on both
    // sides gives its side1 only.
    int sides[2], found = 0;
    for (int k = 0; k < v->capacity && found < 2; ++k) {
        const int e = v->edges[k];
        if (e >= nedges) {
            print_error_message("ERROR: vertex %d edge ref out of range (nedges=%d)\n",
                                vertex_index, nedges);
            return -1;
        }
        if (e < 0) continue;
        if (edge_data[e].surface1 == v->surfaces[j])
            sides[found++] = edge_data[e].side1;
        else if (edge_data[e].surface2 == v->surfaces[j])
            sides[found++] = edge_data[e].side2;
    }
    // With fewer than two edges on the surface no corner can be told, and 0 lets the caller keep
    // the code found from the parameter box.
    if (found != 2) return 0;
    // Sorting the two sides makes the result independent of the order of the edges: v min followed
    // by u max gives the same corner as u max followed by v min. The tests below rely on the u
    // sides being numbered lower than the v sides.
    const int a = sides[0] < sides[1] ? sides[0] : sides[1];
    const int b = sides[0] < sides[1] ? sides[1] : sides[0];
    if (a < EDGE_SIDE_UMIN || b > EDGE_SIDE_VMAX) return 0;
    if (a == EDGE_SIDE_UMIN && b == EDGE_SIDE_VMIN) return VERTEX_CORNER_UMIN_VMIN;
    if (a == EDGE_SIDE_UMIN && b == EDGE_SIDE_VMAX) return VERTEX_CORNER_UMIN_VMAX;
    if (a == EDGE_SIDE_UMAX && b == EDGE_SIDE_VMIN) return VERTEX_CORNER_UMAX_VMIN;
    if (a == EDGE_SIDE_UMAX && b == EDGE_SIDE_VMAX) return VERTEX_CORNER_UMAX_VMAX;
    return 0;
}

} // namespace

// Needs the sides in edge_data and the surface slots in vertex_data, so both surface gap steps
// must have run. The vertex references it stores are positions in vertex_data and not block ids.
int link_vertex_edges(GCO_Block* block, int nvertices, int nedges, int nfaces,
                      Vertex_Data* vertex_data, Edge_Data* edge_data)
{
    std::unordered_map<int, int> index;
    // Filled from the back so that a vertex listed twice resolves to its first position: with
    // entries at 2 and 5, 5 is written first and then replaced by 2.
    for (int i = nvertices - 1; i >= 0; --i) index[vertex_data[i].vertex] = i;
    auto find = [&](int id) {
        auto it = index.find(id);
        return it == index.end() ? -1 : it->second;
    };
    for (int i = 0; i < nedges; ++i) {
        const GCO_Edge* edge = fixer_edge(block, edge_data[i].edge);
        if (!edge) continue;
        const int s = find(edge->vertid[0]), e = find(edge->vertid[1]);
        edge_data[i].start_vertex = s;
        edge_data[i].end_vertex = e;
        // A closed edge is entered once here with both its slots, and the test on the next line
        // keeps its other end from entering it again. An end that is not in the table has index -1
        // and is passed over.
        if (s >= 0) add_vertex_edge_index(&vertex_data[s], i, s == e);
        if (e >= 0 && e != s) add_vertex_edge_index(&vertex_data[e], i, false);
    }
    // Starts after all edges are linked, since a corner needs two edges of the vertex. A code
    // found from the edges replaces the one from the parameter box, which depends on how near the
    // projected point came to the limits.
    for (int v = 0; v < nvertices; ++v)
        for (int j = 0; j < vertex_data[v].nsurfs; ++j) {
            const int code = corner_from_edges(&vertex_data[v], j, nedges, edge_data, v);
            if (code < 0) return -1;
            if (code > 0) vertex_data[v].uv_codes[j] = code;
        }
    return 0;
}

// Folds the gaps of a vertex into slot 0, which then holds the largest distance to any of its
// surfaces and no longer the one to surfaces[0]. The other slots are left as they are.
int eval_vertex_max_surface_gap(GCO_Block* block, int nvertices, Vertex_Data* vertex_data)
{
    int result = 0;
    for (int i = 0; i < nvertices; ++i) {
        Vertex_Data* v = &vertex_data[i];
        if (v->nsurfs < 1) continue;
        // Starting from 0 drops what the slot held before, including the -1 of a failed
        // projection.
        v->gaps[0] = 0.0;
        const GCO_Vertex* vertex = fixer_vertex(block, v->vertex);
        if (!vertex) {
            result = -1;
            continue;
        }
        const double P[3] = {vertex->org.x, vertex->org.y, vertex->org.z};
        for (int k = 0; k < v->nsurfs; ++k) {
            double S[9], uv[2] = {0.0, 0.0};
            if (project_point_to_surface(P, block->gco_data, v->surfaces[k], 1e-7, 0, 1, S, uv) !=
                0) {
                result = -1;
                // The surface that failed is left out, and the maximum covers the others.
                continue;
            }
            v->gaps[0] = std::max(v->gaps[0], distance3(P, S));
        }
    }
    return result;
}

namespace {

// One slot of a vertex against the curve of its edge: the distance, or 0 and
// -1 when the projection fails.
int vertex_curve_gap(GCO_Block* block, const double* P, const Edge_Data& e, double* gap)
{
    *gap = 0.0;
    const GCO_Edge* edge = fixer_edge(block, e.edge);
    if (!edge || !fixer_is_curve(block, edge->curvid)) return -1;
    double foot[3], t, d;
    if (project_point_to_curve(block->gco_data, edge->curvid, P, foot, &t, &d) != 0) return -1;
    *gap = d;
    return 0;
}

} // namespace

// Rewrites the gaps by edge slot: gaps[j] becomes the distance from the vertex to the curve of
// edges[j] and no longer belongs to surfaces[j]. It needs the links of link_vertex_edges. A slot
// without an edge keeps its earlier value.
int eval_vertex_curve_gaps(GCO_Block* block, int nvertices, int nedges, Vertex_Data* vertex_data,
                           const Edge_Data* edge_data)
{
    int result = 0;
    for (int i = 0; i < nvertices; ++i) {
        Vertex_Data* v = &vertex_data[i];
        const GCO_Vertex* vertex = fixer_vertex(block, v->vertex);
        // The bound is the number of surfaces, which is never above the capacity, so the index is
        // also valid for the edge slots.
        for (int j = 0; vertex && j < v->nsurfs; ++j) {
            const int e = v->edges[j];
            if (e < 0 || e >= nedges) continue;
            const double P[3] = {vertex->org.x, vertex->org.y, vertex->org.z};
            if (vertex_curve_gap(block, P, edge_data[e], &v->gaps[j]) != 0) result = -1;
            // The edge listed at the vertex must name this vertex as one of its ends. A mismatch
            // means the two tables do not belong together, and the gap just written stays.
            if (edge_data[e].start_vertex != i && edge_data[e].end_vertex != i) {
                print_error_message("error in vertex-edge ids\n");
                result = -1;
            }
        }
    }
    return result;
}

namespace {

// The distance from P to the end(s) of the edge's curve that lie at vertex index i.
int vertex_end_gap(GCO_Block* block, const double* P, const Edge_Data& e, int i, double* gap)
{
    const GCO_Edge* edge = fixer_edge(block, e.edge);
    // Three coordinates of the start point, followed by three of the end point.
    double ends[6];
    if (!edge || curve_end_points(block->gco_data, edge->curvid, ends) != 0) return -1;
    *gap = 0.0;
    // For a closed edge both ends lie at the vertex and the larger distance counts: ends 0.001 and
    // 0.003 away give 0.003. If neither end lies there the gap stays 0.
    for (int k = 0; k < 2; ++k) {
        if ((k == 0 ? e.start_vertex : e.end_vertex) != i) continue;
        const double d = std::sqrt((P[0] - ends[3 * k]) * (P[0] - ends[3 * k]) +
                                   (P[1] - ends[3 * k + 1]) * (P[1] - ends[3 * k + 1]) +
                                   (P[2] - ends[3 * k + 2]) * (P[2] - ends[3 * k + 2]));
        *gap = std::max(*gap, d);
    }
    return 0;
}

} // namespace

// Measures to the end points of the curve, where eval_vertex_curve_gaps takes the nearest point on
// it. A vertex may lie on the curve and still be far from its end.
int eval_vertex_edge_gaps(GCO_Block* block, int nvertices, int nedges, Vertex_Data* vertex_data,
                          Edge_Data* edge_data)
{
    int result = 0;
    for (int i = 0; i < nvertices; ++i) {
        Vertex_Data* v = &vertex_data[i];
        const GCO_Vertex* vertex = fixer_vertex(block, v->vertex);
        for (int k = 0; vertex && v->edges && k < v->capacity; ++k) {
            const int e = v->edges[k];
            if (e < 0 || e >= nedges) continue;
            const double P[3] = {vertex->org.x, vertex->org.y, vertex->org.z};
            double gap = 0.0;
            if (vertex_end_gap(block, P, edge_data[e], i, &gap) != 0) {
                print_error_message("Error in vertex %d edge %d end points\n", v->vertex,
                                    edge_data[e].edge);
                result = -1;
                continue;
            }
            // Values are only raised here, so a larger gap from an earlier step survives.
            // curve_gap1 of the edge ends up covering both its vertices, as each one visits the
            // edge in turn.
            v->gaps[k] = std::max(v->gaps[k], gap);
            edge_data[e].curve_gap1 = std::max(edge_data[e].curve_gap1, gap);
        }
    }
    return result;
}

// Length of the piece of curve between the edge's own parameters. On -1 the caller's length is
// left untouched, and a curve type other than the three below also gives -1.
int edge_curve_length(GCO_Block* block, int edge_id, double* length)
{
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    double range[2];
    if (!edge || !fixer_is_curve(block, edge->curvid) ||
        get_edge_curve_params(block, edge_id, range) != 0)
        return -1;
    void* curve = block->gco_data[edge->curvid].entity;
    // A negative start value tells a piece that was not measured from one whose length is 0.
    double measured = -1.0;
    switch (fixer_slot_type(block, edge->curvid)) {
    case GCO_CONIC:
        conic_piece_length(static_cast<const GCO_Conic*>(curve), range, &measured);
        break;
    case GCO_STRING:
        string_piece_length(static_cast<const GCO_String*>(curve), range, &measured);
        break;
    case GCO_PCURVE:
        if (pcurve_span_lengths(static_cast<GCO_Pcurve*>(curve), range, &measured) != 0) return -1;
        break;
    default: return -1;
    }
    // The conic and string lengths leave an unmeasurable piece unwritten.
    if (measured < 0.0) return -1;
    *length = measured;
    return 0;
}

namespace {

// Both parameters found again from the vertices. false when a projection failed.
bool project_edge_vertices(GCO_Block* block, const GCO_Edge* edge, double* s, double* e)
{
    // Each end is written as soon as it is found, so after false one of the two parameters may
    // already be new.
    bool ok = true;
    for (int end = 0; end < 2; ++end) {
        const GCO_Vertex* v = fixer_vertex(block, edge->vertid[end]);
        const double P[3] = {v ? v->org.x : 0.0, v ? v->org.y : 0.0, v ? v->org.z : 0.0};
        double foot[3], t, d;
        if (v && project_point_to_curve(block->gco_data, edge->curvid, P, foot, &t, &d) == 0)
            *(end == 0 ? s : e) = t;
        else
            ok = false;
    }
    return ok;
}

} // namespace

// pairs holds the start and end parameter of edge i at 2 * i and 2 * i + 1 and is corrected in
// place. The return value is -1 only for a null array, so the result for a single edge has to be
// read from its pair.
int order_edge_vertex_params(GCO_Block* block, int nedges, const Edge_Data* edges, double* pairs)
{
    if (!pairs) return -1;
    for (int i = 0; i < nedges; ++i) {
        double* s = &pairs[2 * i];
        double* e = &pairs[2 * i + 1];
        const GCO_Edge* edge = fixer_edge(block, edges[i].edge);
        if (!edge) continue;
        // One missing parameter is enough to have both found again. If a projection fails the pair
        // is left without being ordered or marked.
        if ((*s < EDGE_PARAM_UNKNOWN || *e < EDGE_PARAM_UNKNOWN) &&
            !project_edge_vertices(block, edge, s, e))
            continue;
        int rc = 0;
        switch (fixer_slot_type(block, edge->curvid)) {
        case GCO_CONIC:
            rc = order_conic_params(static_cast<GCO_Conic*>(block->gco_data[edge->curvid].entity),
                                    s, e);
            break;
        case GCO_PCURVE:
            rc = order_pcurve_params(static_cast<GCO_Pcurve*>(block->gco_data[edge->curvid].entity),
                                     s, e);
            break;
        // String parameters are only checked and not changed. Equal ones pass, while 5 and 3 count
        // as unordered.
        case GCO_STRING: rc = *e >= *s ? 0 : -1; break;
        default: break;
        }
        // Both values get the mark, so a reader can test either one.
        if (rc != 0) *s = *e = EDGE_PARAMS_UNORDERED;
    }
    return 0;
}
