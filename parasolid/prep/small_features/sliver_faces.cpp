/*
 * Closes a narrow one-loop face step by step until it collapses, with the edge splitting, edge
 * merging and log tidying this needs. remove_sliver_face works in rounds: each takes the sharpest
 * corner, removes a small edge there or brings the far ends of its two edges together, and merges
 * the two. A round that does not lower the entry count ends the attempt; at two entries or fewer
 * the face goes whole. The steps edit one shared block in place and pass ids, because an edit may
 * clear the records behind earlier pointers.
 */
#include "parasolid/prep/small_features/sliver_faces.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "fixer/core/topology_edit_log.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/face_quality.h"
#include "geometry/brep/edge_collapse.h"
#include "geometry/brep/edge_params.h"
#include "geometry/brep/face_loops.h"
#include "geometry/brep/short_edges.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/solid_face_validation.h"
#include "geometry/face_split/edge_split_points.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/topology/brep_topology_check.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/fixer_access.h"
#include "geometry/topology/topology_edits.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

// Larger than a full turn (about 6.28), so a measured angle up to that replaces it in
// sharpest_corner.
constexpr double CORNER_START_BOUND = 10;
constexpr double CORNER_LIMIT = 3; // radians: a sharpest corner wider than this is no sliver

// Has to run before the slot is cleared, because he_id and the kind are read from it. An id
// outside the block is skipped without an error, and a kind that cannot be read is logged as 0.
void log_removal(GCO_Block* block, int id, int flag)
{
    if (topology_edit_log_on != 1 || id < 0 || id >= block->num_ents) return;
    const int type = fixer_slot_type(block, id);
    log_topology_edit(id, block->gco_data[id].he_id, flag, type < 0 ? 0 : type);
}

// Logs and clears an edge with its curve. 0 or -1.
int clear_edge(GCO_Block* block, int edge_id, int flag)
{
    const GCO_Edge* e = fixer_edge(block, edge_id);
    if (e == nullptr) return -1;
    const int curve = e->curvid;
    // An edge whose curve slot is empty still goes, but a curve that will not clear stops the call
    // before the edge is touched.
    if (fixer_slot_type(block, curve) > 0) {
        log_removal(block, curve, flag);
        if (clear_gco_entity(block->gco_data, curve) != 0) return -1;
    }
    log_removal(block, edge_id, flag);
    return clear_gco_entity(block->gco_data, edge_id);
}

// Logs and clears a face with its surface.
void clear_face(GCO_Block* block, int face_id, int flag)
{
    const GCO_Face* f = fixer_face(block, face_id);
    if (f == nullptr) return;
    const int surface = f->surfid;
    if (fixer_slot_type(block, surface) > 0) {
        log_removal(block, surface, flag);
        clear_gco_entity(block->gco_data, surface);
    }
    log_removal(block, face_id, flag);
    clear_gco_entity(block->gco_data, face_id);
}

bool solid_lists_face(GCO_Block* block, int solid_id, int face_id)
{
    const GCO_Brep* b = fixer_solid(block, solid_id);
    if (b == nullptr) return false;
    const int n = static_cast<int>(brep_face_count(b));
    for (int i = 0; i < n; ++i)
        if (b->faceid[i] == face_id) return true;
    return false;
}

} // namespace

int remove_small_edge(GCO_Block* block, int edge_id, double tol)
{
    return remove_short_edge(block, edge_id, tol);
}

int remove_edge_from_face(GCO_Face* face, int edge_id)
{
    int domain = -1, pos = 0, at = 0;
    if (face == nullptr || find_edge_in_face(face, edge_id, &domain, &pos, &at) != 0) return -1;
    // remove_face_entry answers 1 when the loop has lost its last entry; the empty loop is then
    // taken out too.
    if (remove_face_entry(face, domain, at) == 1) remove_face_domain(domain, face);
    return 0;
}

// Both sizes also serve as the first index of whatever is added later: with 100 slots at the
// snapshot, an id from 100 up was made by the removal.
Topology_Log_Snapshot snapshot_topology_log(const GCO_Block* block)
{
    return {block->num_ents, static_cast<int>(topology_edit_log.nodes.size())};
}

// Matches nodes to slots by he_id. With 100 slots at the snapshot and a node for slot 40 with
// he_id 7, the node goes if slot 102 now holds he_id 7. When no slot was added the log stays as it
// is, repeats included.
void prune_topology_log(const GCO_Block* block, const Topology_Log_Snapshot& snap)
{
    if (block->num_ents <= snap.num_ents) return;
    // Searches the slots from `from` up to but not including `to`. A negative type accepts every
    // kind, and a slot lacking a header or an entity does not count.
    auto live = [&](int he_id, int type, int from, int to) {
        for (int id = from; id < to && id < block->num_ents; ++id) {
            const GCO_Data& s = block->gco_data[id];
            if (s.header && s.entity && s.he_id == he_id &&
                (type < 0 || s.header->entity_type == type))
                return true;
        }
        return false;
    };
    // Walks backwards, so that dropping node i does not shift the nodes still to be visited.
    for (int i = static_cast<int>(topology_edit_log.nodes.size()) - 1; i >= snap.nodes; --i) {
        const Topology_Edit_Node n = topology_edit_log.nodes[static_cast<size_t>(i)];
        bool drop;
        if (n.gco_id < snap.num_ents)
            drop = live(n.he_id, -1, snap.num_ents, block->num_ents);
        else
            drop = n.entity_type == GCO_VERTEX || live(n.he_id, n.entity_type, 0, snap.num_ents);
        if (drop) drop_topology_edit_node(i);
    }
    // Repeats are judged against the whole log: nodes from before the snapshot enter the set but
    // stay, and a later node with an he_id already seen goes. The index moves on only when nothing
    // was dropped, since the next node has slid into place.
    std::set<int> seen;
    for (int i = 0; i < static_cast<int>(topology_edit_log.nodes.size());) {
        if (i >= snap.nodes &&
            !seen.insert(topology_edit_log.nodes[static_cast<size_t>(i)].he_id).second)
            drop_topology_edit_node(i);
        else
            ++i;
    }
}

namespace {

// Gives -1 when the face is the edge's only one. A seam, which lists the face twice, gives the
// face itself, and an edge that does not list the face gives its first one.
int other_face(const GCO_Edge* e, int face_id)
{
    if (e->faceid[0] == face_id) return e->nface > 1 ? e->faceid[1] : -1;
    return e->faceid[0];
}

// The edge drops the face: its entry in faceid goes and nface drops.
void edge_drops_face(GCO_Edge* e, int face_id)
{
    // Keeps slot 0 filled: {8, 5} without 8 becomes {5, -1}, and a seam {8, 8} keeps one use as
    // {8, -1}.
    if (e->faceid[0] == face_id) e->faceid[0] = e->faceid[1];
    e->faceid[1] = -1;
    if (e->nface > 0) --e->nface;
}

// Must run before the edge is cleared, as the vertex ids come from its record. With clear_lonely a
// vertex left without curves is logged and cleared; otherwise it stays.
void leave_vertices(GCO_Block* block, int edge_id, bool clear_lonely)
{
    const GCO_Edge* e = fixer_edge(block, edge_id);
    if (e == nullptr) return;
    for (int k = 0; k < 2; ++k) {
        const int vid = e->vertid[k];
        GCO_Vertex* v = fixer_vertex(block, vid);
        if (v == nullptr) continue;
        remove_edge_from_vertex(v, edge_id);
        if (clear_lonely && v->ncurves == 0) {
            log_removal(block, vid, TOPOLOGY_EDIT_REMOVED);
            clear_gco_entity(block->gco_data, vid);
        }
    }
}

// The whole shell is this face: its edges, vertices, surface and the face go.
void remove_last_face(GCO_Block* block, int solid_id, int face_id)
{
    const GCO_Face* f = fixer_face(block, face_id);
    const int n = static_cast<int>(face_entry_count(f));
    // The ids are gathered before anything is cleared. A seam is in the list twice; on its second
    // turn the edge is gone and both calls return early.
    std::vector<int> edges;
    for (int i = 0; i < n; ++i)
        if (f->edgeptr[i] > 0 && fixer_edge(block, f->edgeptr[i])) edges.push_back(f->edgeptr[i]);
    for (int e : edges) {
        leave_vertices(block, e, true);
        clear_edge(block, e, TOPOLOGY_EDIT_CLEARED);
    }
    clear_face(block, face_id, TOPOLOGY_EDIT_CLEARED);
    if (GCO_Brep* b = fixer_solid(block, solid_id)) b->nfaces[0] = 0;
}

} // namespace

// Returns 0 both when the face went and when it has another shape or its neighbour does not hold
// the first edge, so a caller has to look up the slot to learn whether the face is gone, as
// slivers_pass does.
int remove_two_edge_face(GCO_Block* block, int solid_id, int face_id)
{
    GCO_Face* f = fixer_face(block, face_id);
    if (f == nullptr || f->ndom > 1 || face_entry_count(f) != 2) return 0;
    const int e1 = f->edgeptr[0], e2 = f->edgeptr[1];
    GCO_Edge *E1 = fixer_edge(block, e1), *E2 = fixer_edge(block, e2);
    if (E1 == nullptr || E2 == nullptr) return -1;
    const int m = other_face(E1, face_id);
    // The first edge has no other face, so no neighbour can take the second edge. If the first
    // shell holds no other face everything goes; otherwise the second edge loses this face and is
    // cleared if that was its last.
    if (m < 0) {
        const GCO_Brep* b = fixer_solid(block, solid_id);
        if (b != nullptr && b->nshells > 0 && b->nfaces[0] < 2) {
            remove_last_face(block, solid_id, face_id);
            return 0;
        }
        edge_drops_face(E2, face_id);
        if (E2->nface == 0) {
            leave_vertices(block, e2, false);
            clear_edge(block, e2, TOPOLOGY_EDIT_CLEARED);
        }
    } else {
        GCO_Face* mf = fixer_face(block, m);
        int domain = -1, pos = 0, at = 0;
        if (mf == nullptr || find_edge_in_face(mf, e1, &domain, &pos, &at) != 0) return 0;
        mf->edgeptr[at] = e2;
        // A direction tells whether the loop runs along the edge (1) or against it (-1). With both
        // entries here at 1 the edges run opposite ways, so a neighbour that used the first at -1
        // uses the second at -(1 * -1 * 1) = 1. With entries 1 and -1 the edges run alike and the
        // neighbour's sign is kept.
        mf->direction[at] = -(f->direction[1] * mf->direction[at] * f->direction[0]);
        for (int k = 0; k < 2; ++k)
            if (E2->faceid[k] == face_id) E2->faceid[k] = m;
    }
    // Comes before clear_edge: once cleared, the edge would be skipped by leave_vertices and stay
    // in its vertices' lists.
    leave_vertices(block, e1, false);
    remove_face_from_solid_list(block, solid_id, face_id);
    clear_edge(block, e1, TOPOLOGY_EDIT_CLEARED);
    clear_face(block, face_id, TOPOLOGY_EDIT_CLEARED);
    return 0;
}

namespace {

// One use of an edge in a face: the face, the entry's domain and face-wide position, and the
// split point's parameter on its (u,v) curve (0 without one).
struct Edge_Use {
    int face, domain, at;
    double t;
};

// The entry after `after` in the face that names the edge (a seam names it twice), or -1.
int next_use_of(const GCO_Face* f, int edge_id, int after)
{
    const int n = static_cast<int>(face_entry_count(f));
    for (int k = after + 1; k < n; ++k)
        if (f->edgeptr[k] == edge_id) return k;
    return -1;
}

// Every use of the edge with its split parameter; false when one cannot be had or the point
// falls at an end of a (u,v) curve.
bool find_edge_uses(GCO_Block* block, int edge_id, const double* point, Edge_Use* uses, int* count)
{
    const GCO_Edge* e = fixer_edge(block, edge_id);
    *count = 0;
    for (int k = 0; k < 2 && k < e->nface; ++k) {
        const int face_id = e->faceid[k];
        GCO_Face* f = fixer_face(block, face_id);
        int domain = -1, pos = 0, at = 0;
        if (f == nullptr || find_edge_in_face(f, edge_id, &domain, &pos, &at) != 0) return false;
        // On a seam the second round would find the first entry again, so the other use is
        // searched for after that one.
        if (k == 1 && face_id == uses[0].face &&
            ((at = next_use_of(f, edge_id, uses[0].at)) < 0 ||
             !face_entry_domain(f, at, &domain, &pos)))
            return false;
        double tu = 0;
        if (f->edgecurve != nullptr && f->edgecurve[at] != nullptr) {
            if (eval_face_edge_points(block->gco_data, f->surfid, f->edgecurve[at], point, &tu) !=
                0)
                return false;
            double a = 0, b = 0;
            pcurve_param_range(f->edgecurve[at], &a, &b);
            // A split this near an end would leave a piece of almost no length in (u,v). On a
            // curve from 0 to 2 the point is refused within 0.000002 of either end.
            if (std::fabs(tu - a) < 1e-6 * std::fabs(b - a) ||
                std::fabs(b - tu) < 1e-6 * std::fabs(b - a))
                return false;
        }
        uses[(*count)++] = {face_id, domain, at, tu};
    }
    return true;
}

} // namespace

// The tests that can refuse the point run before the first change to the edge, so a refused point
// leaves the edge as it was.
int split_edge_at_point(GCO_Block* block, int edge_id, const double* point, double tol)
{
    const GCO_Edge* e = fixer_edge(block, edge_id);
    if (e == nullptr || !fixer_is_curve(block, e->curvid)) return -1;
    const GCO_Vertex *v0 = fixer_vertex(block, e->vertid[0]),
                     *v1 = fixer_vertex(block, e->vertid[1]);
    if (v0 == nullptr || v1 == nullptr) return -1;
    double foot[3], t = 0, d = 0, range[2];
    // The projection works at a thousandth of tol. Only the parameter t is used from it; the new
    // vertex takes the given point itself, not the foot.
    if (project_point_to_curve_tol(block->gco_data, e->curvid, point, 0.001 * tol, foot, &t, &d) !=
            0 ||
        get_edge_curve_params(block, edge_id, range) != 0)
        return -1;
    const Vec3 p{point[0], point[1], point[2]};
    // The range may run either way, hence min and max. The distance tests keep the two ends of
    // each new piece more than tol apart.
    if (t <= std::min(range[0], range[1]) || t >= std::max(range[0], range[1]) ||
        distance3(p, v0->org) <= tol || distance3(p, v1->org) <= tol)
        return -1;
    // Three slots are needed: n for the second curve, n + 1 for the vertex and n + 2 for the new
    // edge. With 98 of 100 slots in use, 2 are free and the block grows by 1.
    if (block->max_ents - block->num_ents < 3 &&
        expand_gco_block(block, 3 - (block->max_ents - block->num_ents)) != 0)
        return -1;
    Edge_Use uses[2];
    int nuses = 0;
    if (!find_edge_uses(block, edge_id, point, uses, &nuses)) return -1;
    const int n = block->num_ents;
    if (split_curve_at_param(block->gco_data, fixer_edge(block, edge_id)->curvid, n, t) != 0)
        return -1;
    block->num_ents = n + 3;
    if (split_edge_entity(block->gco_data, edge_id, n, p, n + 2, n + 1, block->num_ents) != 0)
        return -1;
    // The new piece goes into the loop of every face of the edge, with or without (u,v) curves;
    // a seam's second use stands one later once its first is split.
    for (int k = 0; k < nuses; ++k) {
        // Example: a seam at entries 1 and 3 has its second use at 4 after the first split has put
        // the new piece in.
        const int at = uses[k].at + (k == 1 && uses[1].face == uses[0].face ? 1 : 0);
        if (split_face_edge_uv_curve(block, uses[k].face, uses[k].domain, at, uses[k].t, n + 2) !=
            0)
            return -1;
    }
    return 0;
}

namespace {

// The loop positions of the face's one domain: position of the edge, or -1.
int entry_of(const GCO_Face* f, int edge_id)
{
    int domain = -1, pos = 0, at = 0;
    return find_edge_in_face(f, edge_id, &domain, &pos, &at) == 0 ? at : -1;
}

// The search stays inside the loop that holds the entry: a domain that starts at 4 with 3 edges
// spans 4 to 6.
int next_entry(const GCO_Face* f, int at)
{
    int domain = 0, pos = 0;
    if (!face_entry_domain(f, at, &domain, &pos)) return -1;
    const int first = face_domain_start(f, domain), last = first + f->nedges[domain] - 1;
    int out = -1;
    return next_loop_edge_index(f, at, domain, first, last, &out) == 0 ? out : -1;
}

int previous_entry(const GCO_Face* f, int at)
{
    int domain = 0, pos = 0;
    if (!face_entry_domain(f, at, &domain, &pos)) return -1;
    const int first = face_domain_start(f, domain), last = first + f->nedges[domain] - 1;
    int out = -1;
    return find_previous_loop_edge(f, at, domain, first, last, &out) == 0 ? out : -1;
}

// Replaces `gone` by `kept` in face m's entries; the direction negated when `negate`.
void take_place_in(GCO_Block* block, int m, int gone, int kept, bool negate)
{
    GCO_Face* mf = fixer_face(block, m);
    const int at = mf ? entry_of(mf, gone) : -1;
    if (at < 0) return;
    mf->edgeptr[at] = kept;
    if (negate) mf->direction[at] = -mf->direction[at];
}

void replace_face_of(GCO_Edge* e, int from, int to)
{
    for (int k = 0; k < 2; ++k)
        if (e->faceid[k] == from) e->faceid[k] = to;
}

} // namespace

// Puts the edges in loop order, first running into the corner and second out of it, then decides
// which survives by whether each has another face. The corner c and the far vertices d and e are
// read along the loop, whichever way the edges themselves run.
int merge_sliver_corner_edges(GCO_Block* block, int edge_t, int edge_o, int face_id, double tol)
{
    GCO_Face* f = fixer_face(block, face_id);
    if (f == nullptr) return -1;
    const int at_t = entry_of(f, edge_t), at_o = entry_of(f, edge_o);
    if (at_t < 0 || at_o < 0) return -1;
    int first = edge_t, second = edge_o, at1 = at_t, at2 = at_o;
    // close_sharpest_corner names the edge that leaves the corner first, so for its calls the test
    // fails and the swap puts the arriving edge in front.
    if (next_entry(f, at_t) != at_o) {
        if (previous_entry(f, at_t) != at_o) return -1;
        std::swap(first, second);
        std::swap(at1, at2);
    }
    GCO_Edge *E1 = fixer_edge(block, first), *E2 = fixer_edge(block, second);
    if (E1 == nullptr || E2 == nullptr) return -1;
    const int d1 = f->direction[at1], d2 = f->direction[at2];
    const int d = loop_start_vertex(E1, d1), c = loop_end_vertex(E1, d1),
              e = loop_end_vertex(E2, d2);
    const GCO_Vertex *vd = fixer_vertex(block, d), *ve = fixer_vertex(block, e);
    if (loop_start_vertex(E2, d2) != c || vd == nullptr || ve == nullptr ||
        fixer_vertex(block, c) == nullptr || distance3(vd->org, ve->org) > tol)
        return -1;
    const bool two1 = E1->nface > 1, two2 = E2->nface > 1;
    std::vector<int> going;
    int kept_vertex = d;
    // Both edges have a neighbour, and the second takes the first's place there. Equal directions,
    // such as 1 and 1, mean the edges run d to c and c to e, opposite ways once d and e are
    // joined, so the neighbour's direction is negated. With 1 and -1 they run alike and it stands.
    if (two1 && two2) {
        const int m = other_face(E1, face_id);
        take_place_in(block, m, first, second, d1 == d2);
        replace_face_of(E2, face_id, m);
        going.push_back(first);
    } else if (two1) {
        // The edge with a neighbour outlives the one without and only loses this face. kept_vertex
        // is the far vertex of the edge that goes, because that edge still has to be taken off it.
        edge_drops_face(E1, face_id);
        going.push_back(second);
        kept_vertex = e;
    } else {
        if (two2)
            edge_drops_face(E2, face_id);
        else
            going.push_back(second);
        going.push_back(first);
    }
    GCO_Vertex* corner = fixer_vertex(block, c);
    if (!two1 && !two2) {
        // A count of 2 means these two edges alone use the corner, so the vertex goes with them;
        // with more curves it only loses the two.
        if (corner->ncurves == 2) {
            log_removal(block, c, TOPOLOGY_EDIT_MERGED);
            clear_gco_entity(block->gco_data, c);
        } else {
            remove_edge_from_vertex(corner, first);
            remove_edge_from_vertex(corner, second);
        }
        remove_edge_from_vertex(fixer_vertex(block, d), first);
        remove_edge_from_vertex(fixer_vertex(block, e), second);
    } else {
        for (int g : going) {
            remove_edge_from_vertex(corner, g);
            remove_edge_from_vertex(fixer_vertex(block, kept_vertex), g);
        }
    }
    const int other = kept_vertex == d ? e : d;
    GCO_Vertex* ov = fixer_vertex(block, other);
    const GCO_Vertex* kv = fixer_vertex(block, kept_vertex);
    // The midpoint is written to `other` alone, before merge_vertices joins the two: x values of 0
    // and 0.004 give 0.002. When both far ends are one vertex the point does not move and no merge
    // is needed.
    ov->org =
        Vec3{(kv->org.x + ov->org.x) / 2, (kv->org.y + ov->org.y) / 2, (kv->org.z + ov->org.z) / 2};
    if (other != kept_vertex) merge_vertices(block, kept_vertex, other, tol);
    // Entries are found again by id, since removing the first edge shifts the positions read
    // earlier.
    remove_edge_from_face(fixer_face(block, face_id), first);
    remove_edge_from_face(fixer_face(block, face_id), second);
    for (int g : going)
        if (clear_edge(block, g, TOPOLOGY_EDIT_REMOVED) != 0) return -1;
    return 0;
}

namespace {

// The null entries of the face's one domain removed.
void drop_null_entries(GCO_Face* f)
{
    // Goes from the back, so that a removed entry does not shift those still to be tested. Domain
    // 0 is enough, as remove_sliver_face refuses a face of several loops.
    for (int i = static_cast<int>(face_entry_count(f)) - 1; i >= 0; --i)
        if (f->edgeptr[i] == 0 && remove_face_entry(f, 0, i) == 1) remove_face_domain(0, f);
}

// The sharpest corner of the face: its entry, or -1 (with *angle) on failure.
int sharpest_corner(GCO_Block* block, int face_id, double e, double* angle)
{
    const int n = static_cast<int>(face_entry_count(fixer_face(block, face_id)));
    int best = -1;
    *angle = CORNER_START_BOUND;
    // Corners that cannot be measured are passed over, and of equal angles the first is kept.
    for (int k = 0; k < n; ++k) {
        double a = 0;
        int flag = 0;
        if (eval_face_corner_angle(block, face_id, k, e, &a, &flag) == 0 && a < *angle) {
            *angle = a;
            best = k;
        }
    }
    return best;
}

// Where a projection onto an edge counts: it succeeds, lies within reach and strictly inside
// the edge's vertex parameters.
bool projection_counts(GCO_Block* block, int edge_id, const Vec3& p, double tol, double reach,
                       double* foot)
{
    const GCO_Edge* e = fixer_edge(block, edge_id);
    double t = 0, d = 0, range[2];
    const double q[3] = {p.x, p.y, p.z};
    if (e == nullptr ||
        project_point_to_curve_tol(block->gco_data, e->curvid, q, tol, foot, &t, &d) != 0 ||
        d > reach || get_edge_curve_params(block, edge_id, range) != 0)
        return false;
    // Strictly inside, because a foot at an end vertex leaves nothing to split off.
    return t > std::min(range[0], range[1]) && t < std::max(range[0], range[1]);
}

// The piece of a split edge (itself or the new edge) that meets the vertex.
int piece_at(GCO_Block* block, int edge_id, int new_edge, int vertex)
{
    // Example: edge 12 split with new edge 57 gives 12 if 12 still ends at the vertex, otherwise
    // 57.
    const GCO_Edge* e = fixer_edge(block, edge_id);
    return e && (e->vertid[0] == vertex || e->vertid[1] == vertex) ? edge_id : new_edge;
}

// AGAIN means the entry count fell and another round may run, MERGE that the far ends are close
// enough to merge the edges, DONE that the face was handed to its final removal, whose code is in
// *result.
enum Corner_Step { CORNER_AGAIN, CORNER_MERGE, CORNER_FAILED, CORNER_DONE };

// The far ends of the corner's two edges: the end of T and the start of O along the loop.
bool far_ends(GCO_Block* block, int face_id, int t, int o, const GCO_Vertex** B,
              const GCO_Vertex** D)
{
    const GCO_Face* f = fixer_face(block, face_id);
    const int at_t = f ? entry_of(f, t) : -1, at_o = f ? entry_of(f, o) : -1;
    const GCO_Edge *T = fixer_edge(block, t), *O = fixer_edge(block, o);
    if (at_t < 0 || at_o < 0 || T == nullptr || O == nullptr) return false;
    *B = fixer_vertex(block, loop_end_vertex(T, f->direction[at_t]));
    *D = fixer_vertex(block, loop_start_vertex(O, f->direction[at_o]));
    return *B != nullptr && *D != nullptr;
}

// The corner's far ends brought within e of each other by splitting one edge once (or removing
// a small one): the split's far ends that still lie apart refuse the corner. *t, *o are updated
// to the pieces at the corner.
Corner_Step meet_far_ends(GCO_Block* block, int face_id, int corner, int* t, int* o, int n_limit,
                          double x, double e)
{
    const GCO_Vertex *B = nullptr, *D = nullptr, *C = fixer_vertex(block, corner);
    if (C == nullptr || !far_ends(block, face_id, *t, *o, &B, &D)) return CORNER_FAILED;
    const double G = distance3(B->org, D->org);
    if (G < e) return CORNER_MERGE;
    print_debug_message("INFO : dist (%f) > tol (%f) - attempt to split one of the edges (%d %d)\n",
                        G, e, *t, *o);
    double foot[3];
    int split = -1;
    Vec3 far{};
    // The end of T is tried on O first, then the start of O on T; far is the outer end of the edge
    // to be split. With x = 0.01, e is 0.0101 and the foot may lie up to 0.0202 away. That only
    // admits the split: the gap measured again afterwards must be below e.
    if (projection_counts(block, *o, B->org, 0.1 * x, 2 * e, foot)) {
        split = *o;
        far = D->org;
    } else if (projection_counts(block, *t, D->org, 0.1 * x, 2 * e, foot)) {
        split = *t;
        far = B->org;
    } else {
        return CORNER_FAILED;
    }
    const Vec3 at{foot[0], foot[1], foot[2]};
    const double a = distance3(C->org, at), b = distance3(far, at);
    const int other = split == *o ? *t : *o;
    // A foot within x of the corner would cut off a tiny piece. If the other edge is small itself,
    // removing it shortens the loop without a split.
    if (a < x && is_small_edge(block, other, 1.5 * x) == 1) {
        if (remove_small_edge(block, other, 1.5 * x) != 0) return CORNER_FAILED;
        return static_cast<int>(face_entry_count(fixer_face(block, face_id))) <= n_limit
                   ? CORNER_AGAIN
                   : CORNER_FAILED;
    }
    // split_edge_at_point refuses a point within tol of a vertex, so tol is lowered when the foot
    // lies near one: x = 0.01, a = 0.5 and b = 0.004 give 0.0036, and the foot passes.
    const double tol = a < x ? 0.9 * a : (b < x ? 0.9 * b : x);
    // The id the new edge will get, worked out before the split raises num_ents by 3.
    const int made = block->num_ents + 2;
    if (split_edge_at_point(block, split, foot, tol) != 0) return CORNER_FAILED;
    (split == *o ? *o : *t) = piece_at(block, split, made, corner);
    if (!far_ends(block, face_id, *t, *o, &B, &D)) return CORNER_FAILED;
    return distance3(B->org, D->org) < e ? CORNER_MERGE : CORNER_FAILED;
}

// One round on a face of more than two entries. CORNER_AGAIN to go on, CORNER_DONE when the face
// went, CORNER_FAILED.
Corner_Step close_sharpest_corner(GCO_Block* block, int solid_id, int face_id, double x, double e,
                                  int* result)
{
    double angle = 0;
    const int k = sharpest_corner(block, face_id, e, &angle);
    if (k < 0 || angle > CORNER_LIMIT) return CORNER_FAILED;
    GCO_Face* f = fixer_face(block, face_id);
    // A round must end with fewer entries than it began with, which is what brings
    // remove_sliver_face's loop to an end. With 4 entries the limit is 3: a split makes 5, the
    // merge takes out 2, and 3 is enough.
    const int entries = static_cast<int>(face_entry_count(f)), n_limit = entries - 1;
    const int prev = previous_entry(f, k);
    if (prev < 0) return CORNER_FAILED;
    int t = f->edgeptr[k], o = f->edgeptr[prev];
    const GCO_Edge* T = fixer_edge(block, t);
    if (T == nullptr || fixer_edge(block, o) == nullptr) return CORNER_FAILED;
    // The loop arrives along o and leaves along t, so the corner is the vertex where it enters t.
    const int corner = loop_start_vertex(T, f->direction[k]);
    // One small edge is removed per round. The ids and the corner read above may be stale after
    // that, so the next round starts afresh.
    for (int small : {t, o})
        if (is_small_edge(block, small, e) == 1) {
            if (remove_small_edge(block, small, e) != 0) return CORNER_FAILED;
            return static_cast<int>(face_entry_count(fixer_face(block, face_id))) > n_limit
                       ? CORNER_FAILED
                       : CORNER_AGAIN;
        }
    const Corner_Step met = meet_far_ends(block, face_id, corner, &t, &o, n_limit, x, e);
    if (met != CORNER_MERGE) return met;
    f = fixer_face(block, face_id);
    const int now = static_cast<int>(face_entry_count(f));
    print_debug_message("INFO : dist (%f) < tol (%f) - attempt to merge the %d edges in face %d\n",
                        0.0, e, now, face_id);
    // Three entries here mean no split was made, as a split gives at least 4. The third edge then
    // joins the far ends, which are less than e apart; without it the face has two entries and can
    // go whole.
    if (now == 3) {
        const int at_o = entry_of(f, o);
        const int third = at_o >= 0 ? previous_entry(f, at_o) : -1;
        if (third < 0 || remove_small_edge(block, f->edgeptr[third], e) != 0) return CORNER_FAILED;
        *result = remove_two_edge_face(block, solid_id, face_id);
        return CORNER_DONE;
    }
    // When t == o the loop turns back along a single edge, so there is no second edge to merge
    // with.
    const int rc = t == o ? process_double_edge_vertices(block, t)
                          : merge_sliver_corner_edges(block, t, o, face_id, e);
    if (rc != 0) return CORNER_FAILED;
    // A face that is already gone counts as progress; remove_sliver_face then finds no face and
    // ends with 0.
    const GCO_Face* after = fixer_face(block, face_id);
    return after && static_cast<int>(face_entry_count(after)) > n_limit ? CORNER_FAILED
                                                                        : CORNER_AGAIN;
}

} // namespace

// A face with several loops, or one missing from the solid's list, is refused before its loop is
// touched. When a later round fails, the changes of earlier rounds stay.
int remove_sliver_face(GCO_Block* block, int solid_id, int face_id, double x)
{
    // One percent over x. slivers_pass admits widths below 1.001 times the same tolerance, so with
    // x = 0.01 a width of 0.010005 still lies under e = 0.0101.
    const double e = 1.01 * x;
    check_brep_topology(block, solid_id);
    GCO_Face* f = fixer_face(block, face_id);
    if (f == nullptr || f->ndom > 1) return -1;
    const Topology_Log_Snapshot snap = snapshot_topology_log(block);
    if (!solid_lists_face(block, solid_id, face_id)) return -1;
    drop_null_entries(f);
    int result = 0;
    for (;;) {
        f = fixer_face(block, face_id);
        if (f == nullptr) break;
        if (static_cast<int>(face_entry_count(f)) <= 2) {
            // An entry of 0 does not count against the face, and a face without entries passes as
            // small.
            bool all_small = true;
            for (int i = 0; i < static_cast<int>(face_entry_count(f)); ++i)
                if (f->edgeptr[i] > 0 && is_small_edge(block, f->edgeptr[i], e) != 1)
                    all_small = false;
            result = all_small ? remove_small_face(block, face_id, e)
                               : remove_two_edge_face(block, solid_id, face_id);
            break;
        }
        const Corner_Step step = close_sharpest_corner(block, solid_id, face_id, x, e, &result);
        if (step == CORNER_FAILED) return -1;
        if (step == CORNER_DONE) break;
    }
    if (topology_edit_log_on == 1) prune_topology_log(block, snap);
    return result;
}
