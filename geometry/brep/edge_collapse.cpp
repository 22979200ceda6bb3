#include "geometry/brep/edge_collapse.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "geometry/brep/edge_params.h"
#include "geometry/brep/short_edges.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/splines/uv_primitives.h"
#include "geometry/surfaces/edits/psurface_sides.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/fixer_access.h"
#include "geometry/topology/fixer_codes.h"
#include "geometry/topology/topology_edits.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

// One use of the edge in a face.
struct Entry_Spot {
    int face_id;
    int domain;
    int first; // face position of the domain's first entry
    int count; // entries of the domain
    int pos;   // face position of the entry
    int degenerate = 0;
    Vec3 pole{0, 0, 0};
};

// Last (from_end) or first occurrence of the edge in the face.
bool locate_entry(const GCO_Face* face, int face_id, int edge_id, bool from_end, Entry_Spot* spot)
{
    bool found = false;
    int first = 0;
    for (int d = 0; d < face->ndom; ++d) {
        for (int j = 0; j < face->nedges[d]; ++j) {
            if (face->edgeptr[first + j] != edge_id) continue;
            *spot = Entry_Spot{face_id, d, first, face->nedges[d], first + j};
            if (!from_end) return true;
            found = true;
        }
        first += face->nedges[d];
    }
    return found;
}

int cyclic_neighbour(const Entry_Spot& s, int step)
{
    return s.first + (s.pos - s.first + step + s.count) % s.count;
}

bool low_side(int code)
{
    return code == 1 || code == 3;
}
bool high_side(int code)
{
    return code == 2 || code == 3;
}

// Whether the kept vertex lies at a degenerate corner (within reach) of the
// surface: 1 at (umin, vmin), 2 at (umax, vmax), with that point in *pole.
int degenerate_corner(GCO_Block* block, int surface_id, double code_tol, double reach,
                      const Vec3& kept, Vec3* pole)
{
    if (fixer_slot_type(block, surface_id) < 0) return 0;
    int uc = 0, vc = 0;
    UvBox box;
    surface_degenerate_flags(block->gco_data, surface_id, code_tol, &uc, &vc, &box);
    const double corners[4] = {box.umin, box.vmin, box.umax, box.vmax};
    double P[6];
    if (eval_surface_pts(block->gco_data, surface_id, 2, corners, P) != 0) return 0;
    const Vec3 low{P[0], P[1], P[2]}, high{P[3], P[4], P[5]};
    if ((low_side(uc) || low_side(vc)) && distance3(low, kept) < reach) {
        *pole = low;
        return 1;
    }
    if ((high_side(uc) || high_side(vc)) && distance3(high, kept) < reach) {
        *pole = high;
        return 2;
    }
    return 0;
}

bool curve_ends(GCO_Pcurve* pc, double* ends)
{
    return pc && pcurve_end_points(pc, ends) == 0;
}

// The entry becomes a null entry; its (u,v) curve, when it had one, a straight
// line from the previous entry's curve end to the next entry's start (its own
// ends where a neighbour has no curve).
void make_null_entry(GCO_Face* face, const Entry_Spot& s)
{
    face->edgeptr[s.pos] = 0;
    if (!face->edgecurve || !face->edgecurve[s.pos]) return;
    double own[6], prev[6], next[6];
    if (!curve_ends(face->edgecurve[s.pos], own)) return;
    const double* a = curve_ends(face->edgecurve[cyclic_neighbour(s, -1)], prev) ? prev + 3 : own;
    const double* b = curve_ends(face->edgecurve[cyclic_neighbour(s, 1)], next) ? next : own + 3;
    GCO_Pcurve* line = nullptr;
    create_uv_line_pcurve(a[0], a[1], b[0], b[1], &line);
    if (!line) return;
    free_pcurve(&face->edgecurve[s.pos]);
    face->edgecurve[s.pos] = line;
}

// The entry at a pole: a null entry, or the kept vertex's loop when alone.
void make_pole_entry(GCO_Face* face, const Entry_Spot& s, int kept)
{
    if (s.count > 1)
        make_null_entry(face, s);
    else
        face->edgeptr[s.pos] = -kept;
}

// Removes the entry; a domain left empty goes too. 0, or the domain removal's result.
int drop_entry(GCO_Face* face, const Entry_Spot& s)
{
    if (remove_face_entry(face, s.domain, s.pos) == 1) return remove_face_domain(s.domain, face);
    return 0;
}

// Step 2: faces made of this edge alone are deleted. 1 when the edge went
// with them, 0 when it is still there, -1 on failure.
int delete_lone_faces(GCO_Block* block, int edge_id)
{
    for (int k = 0; k < 2; ++k) {
        const GCO_Edge* edge = fixer_edge(block, edge_id);
        if (!edge) return 1;
        if (k >= edge->nface) break;
        const int face_id = edge->faceid[k];
        const GCO_Face* face = fixer_face(block, face_id);
        if (!face || face->ndom != 1 || face->nedges[0] != 1 || face->edgeptr[0] != edge_id)
            continue;
        const int solid = face->solid;
        if (delete_face_from_solid(block, face_id) != 0) return -1;
        clear_solid_if_empty(block, solid);
        --k; // the edge's face list has moved up
    }
    return fixer_edge(block, edge_id) ? 0 : 1;
}

// Step 3: the edge's entry in each of its faces (last use in the first face,
// first use in the second). Their number, or -1.
int find_entry_spots(GCO_Block* block, int edge_id, const GCO_Edge* edge, Entry_Spot* spots)
{
    const bool seam = edge->nface == 2 && edge->faceid[0] == edge->faceid[1];
    for (int k = 0; k < edge->nface; ++k) {
        const GCO_Face* face = fixer_face(block, edge->faceid[k]);
        if (!face || !locate_entry(face, edge->faceid[k], edge_id, k == 0, &spots[k])) return -1;
        if (spots[k].domain == 0 && (seam ? spots[k].count == 2 : spots[k].count < 2)) return -1;
    }
    return edge->nface;
}

bool list_holds(const GCO_Vertex* v, int edge_id)
{
    for (int i = 0; i < v->ncurves; ++i)
        if (v->edgelist[i] == edge_id) return true;
    return false;
}

// Step 4: the kept vertex and the consistency of both vertices' lists.
int kept_vertex_of(GCO_Block* block, int edge_id, const GCO_Edge* edge, int gone)
{
    const int kept = edge->vertid[0] == gone   ? edge->vertid[1]
                     : edge->vertid[1] == gone ? edge->vertid[0]
                                               : -1;
    const GCO_Vertex* g = fixer_vertex(block, gone);
    const GCO_Vertex* k = fixer_vertex(block, kept);
    if (!g || !k || g->ncurves == 0 || !list_holds(k, edge_id)) return -1;
    for (int i = 0; i < g->ncurves; ++i) {
        if (g->edgelist[i] == edge_id) continue;
        const GCO_Edge* other = fixer_edge(block, g->edgelist[i]);
        if (!other || (other->vertid[0] != gone && other->vertid[1] != gone)) return -1;
    }
    return kept;
}

// Step 7's new list of the kept vertex: its own edges and then gone's, without this one.
int32_t* merged_edge_list(const GCO_Vertex* k, const GCO_Vertex* g, int edge_id, int* count)
{
    int32_t* list =
        static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (k->ncurves + g->ncurves + 1)));
    if (!list) return nullptr;
    int n = 0;
    for (const GCO_Vertex* v : {k, g})
        for (int i = 0; i < v->ncurves; ++i)
            if (v->edgelist[i] != edge_id) list[n++] = v->edgelist[i];
    *count = n;
    return list;
}

// Step 5: which entries lie at a degenerate corner of their face's surface.
void mark_degenerate_spots(GCO_Block* block, const Vec3& kept, Entry_Spot* spots, int n)
{
    for (int k = 0; k < n; ++k) {
        const GCO_Face* face = fixer_face(block, spots[k].face_id);
        if (face->edgeptr[cyclic_neighbour(spots[k], -1)] == 0 ||
            face->edgeptr[cyclic_neighbour(spots[k], 1)] == 0)
            continue;
        spots[k].degenerate =
            degenerate_corner(block, face->surfid, 0.001, 0.001, kept, &spots[k].pole);
    }
}

// Step 6: each entry becomes a null entry or vertex loop, or goes.
int rewrite_spots(GCO_Block* block, const Entry_Spot* spots, int n, int kept)
{
    for (int k = 0; k < n; ++k) {
        GCO_Face* face = fixer_face(block, spots[k].face_id);
        if (spots[k].degenerate) {
            make_pole_entry(face, spots[k], kept);
        } else if (drop_entry(face, spots[k]) != 0) {
            return -1;
        }
    }
    return 0;
}

// Step 7: gone's edges pass to the kept vertex.
void hand_over_edges(GCO_Block* block, int gone, int kept, int32_t* list, int count)
{
    GCO_Vertex* g = fixer_vertex(block, gone);
    GCO_Vertex* k = fixer_vertex(block, kept);
    for (int i = 0; i < g->ncurves; ++i) {
        GCO_Edge* other = fixer_edge(block, g->edgelist[i]);
        if (!other) continue;
        for (int end = 0; end < 2; ++end)
            if (other->vertid[end] == gone) other->vertid[end] = kept;
    }
    std::free(k->edgelist);
    k->edgelist = list;
    k->ncurves = count;
    release_gco_slot(block->gco_data, gone);
}

} // namespace

int collapse_edge(GCO_Block* block, int edge_id, int gone)
{
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    if (!edge || edge->nface > 2) return -1;
    const int lone = delete_lone_faces(block, edge_id);
    if (lone != 0) return lone > 0 ? 0 : -1;
    edge = fixer_edge(block, edge_id);
    Entry_Spot spots[2];
    const int nspots = find_entry_spots(block, edge_id, edge, spots);
    if (nspots < 0) return -1;
    const int kept = kept_vertex_of(block, edge_id, edge, gone);
    if (kept < 0) return -1;
    int32_t* list = nullptr;
    int count = 0;
    if (kept != gone) {
        list =
            merged_edge_list(fixer_vertex(block, kept), fixer_vertex(block, gone), edge_id, &count);
        if (!list) return -1;
    }
    mark_degenerate_spots(block, fixer_vertex(block, kept)->org, spots, nspots);
    if (rewrite_spots(block, spots, nspots, kept) != 0) {
        std::free(list);
        return -1;
    }
    if (kept == gone)
        remove_edge_from_vertex(fixer_vertex(block, kept), edge_id);
    else
        hand_over_edges(block, gone, kept, list, count);
    if (fixer_slot_type(block, edge->curvid) >= 0) clear_gco_entity(block->gco_data, edge->curvid);
    release_gco_slot(block->gco_data, edge_id);
    return 0;
}

namespace {

// Step 1: one domain of at most two entries, every one null or a short edge.
bool face_is_small(GCO_Block* block, const GCO_Face* face, double tol)
{
    if (face->ndom > 1 || (face->ndom == 1 && face->nedges[0] > 2)) return false;
    const int total = static_cast<int>(face_entry_count(face));
    for (int i = 0; i < total; ++i) {
        const int entry = face->edgeptr[i];
        if (entry < 0 || (entry > 0 && is_small_edge(block, entry, tol) != 1)) return false;
    }
    return true;
}

// Step 3: the vertices of the face's first edge merged into its start. The kept
// vertex, -1 when there is no edge, kMergeFailed when the merge fails.
constexpr int kMergeFailed = -2;

int merge_face_vertices(GCO_Block* block, const GCO_Face* face)
{
    const int total = static_cast<int>(face_entry_count(face));
    const int entry = face->edgeptr[0] != 0 || total < 2 ? face->edgeptr[0] : face->edgeptr[1];
    const GCO_Edge* edge = fixer_edge(block, entry);
    if (!edge) return -1;
    const int start = edge->vertid[0], end = edge->vertid[1];
    if (start == end) return start;
    const GCO_Vertex* a = fixer_vertex(block, start);
    const GCO_Vertex* b = fixer_vertex(block, end);
    if (!a || !b) return kMergeFailed;
    const double d = std::sqrt((a->org.x - b->org.x) * (a->org.x - b->org.x) +
                               (a->org.y - b->org.y) * (a->org.y - b->org.y) +
                               (a->org.z - b->org.z) * (a->org.z - b->org.z));
    return merge_vertices(block, start, end, 1.1 * d) == 0 ? start : kMergeFailed;
}

// Poles of the neighbour's surface drawn together before the degenerate test.
void tidy_neighbour_surface(GCO_Block* block, int surface_id, double tol)
{
    int uc = 0, vc = 0;
    UvBox box;
    const int type = fixer_slot_type(block, surface_id);
    if (type < 0) return;
    surface_degenerate_flags(block->gco_data, surface_id, tol, &uc, &vc, &box);
    if (uc == 0 && vc == 0) return;
    void* record = block->gco_data[surface_id].entity;
    if (type == GCO_PSURFACE)
        psurface_collapse_degenerate_sides(static_cast<GCO_Psurface*>(record), uc, vc);
    else if (type == GCO_SREVOLUTION)
        snap_srev_generator_to_axis(static_cast<GCO_Srev*>(record), tol, &uc, &vc, &box);
}

// Every entry of the edge leaves the neighbour face; emptied domains go, and
// the face itself when it has none left. 0 or -1.
int drop_edge_from_neighbour(GCO_Block* block, int face_id, int edge_id)
{
    GCO_Face* face = fixer_face(block, face_id);
    Entry_Spot s;
    while (locate_entry(face, face_id, edge_id, false, &s))
        if (drop_entry(face, s) < 0) return -1;
    if (face->ndom == 0 && delete_face_from_solid(block, face_id) != 0) return -1;
    return 0;
}

// Step 4 for one edge of the face. 1 when its entry in the neighbour was kept
// as a pole, 0 when it went, -1 on failure.
int treat_neighbour(GCO_Block* block, int face_id, int edge_id, int kept, double tol)
{
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    if (!edge || edge->nface != 2) return 0;
    const int other = edge->faceid[0] == face_id ? edge->faceid[1] : edge->faceid[0];
    GCO_Face* neighbour = fixer_face(block, other);
    if (!neighbour || other == face_id) return 0;
    tidy_neighbour_surface(block, neighbour->surfid, tol);
    GCO_Vertex* k = fixer_vertex(block, kept);
    Vec3 pole;
    if (k && degenerate_corner(block, neighbour->surfid, tol, 10.0 * tol, k->org, &pole)) {
        Entry_Spot s;
        if (!locate_entry(neighbour, other, edge_id, false, &s)) return 0;
        make_pole_entry(neighbour, s, kept);
        k->org = pole;
        return 1;
    }
    return drop_edge_from_neighbour(block, other, edge_id);
}

// Step 5: the face's edges leave the kept vertex and the block.
void delete_face_edges(GCO_Block* block, const std::vector<int>& edges,
                       const std::vector<int>& at_pole, int kept)
{
    for (size_t i = 0; i < edges.size(); ++i) {
        GCO_Vertex* k = fixer_vertex(block, kept);
        if (k) {
            remove_edge_from_vertex(k, edges[i]);
            if (k->ncurves == 0 && !at_pole[i]) clear_gco_entity(block->gco_data, kept);
        }
        const GCO_Edge* edge = fixer_edge(block, edges[i]);
        if (!edge) continue;
        if (fixer_slot_type(block, edge->curvid) >= 0)
            clear_gco_entity(block->gco_data, edge->curvid);
        clear_gco_entity(block->gco_data, edges[i]);
    }
}

} // namespace

int remove_small_face(GCO_Block* block, int face_id, double tol)
{
    GCO_Face* face = fixer_face(block, face_id);
    if (!face || !face_is_small(block, face, tol)) return -1;
    if (face->ndom == 0) {
        print_error_message("Error : face %d has no domain - removing\n", face_id);
    } else {
        const int kept = merge_face_vertices(block, face);
        if (kept == kMergeFailed) return -1;
        std::vector<int> edges, at_pole;
        const int total = static_cast<int>(face_entry_count(face));
        for (int i = 0; i < total; ++i) {
            if (face->edgeptr[i] <= 0) continue;
            const int pole = treat_neighbour(block, face_id, face->edgeptr[i], kept, tol);
            if (pole < 0) return -1;
            edges.push_back(face->edgeptr[i]);
            at_pole.push_back(pole);
        }
        delete_face_edges(block, edges, at_pole, kept);
    }
    const int solid = face->solid;
    remove_face_from_solid_list(block, solid, face_id);
    if (fixer_slot_type(block, face->surfid) >= 0) clear_gco_entity(block->gco_data, face->surfid);
    clear_gco_entity(block->gco_data, face_id);
    clear_solid_if_empty(block, solid);
    return 0;
}
