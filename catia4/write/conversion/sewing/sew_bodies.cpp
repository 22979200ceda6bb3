/*
 * Sews the faces of the listed bodies together along their open edges, inside one block. After the
 * checks and the removal of small features and slivers, the faces, open edges and edge ends are
 * gathered into Sew_Lists, and the later steps pass these lists on and update them. The order
 * matters: vertices merge first, then edges are split at vertices, and only then are open edges
 * paired by their two vertex ids. The old bodies are emptied just before their faces are regrouped
 * into new ones. A step that returns a failure ends the run with its code, and nothing is rolled
 * back.
 */
#include "catia4/write/conversion/sewing/sew_bodies.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "catia4/write/conversion/sewing/sew_edges.h"
#include "catia4/write/conversion/sewing/sew_vertices.h"
#include "catia4/write/write_settings.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/face_quality.h"

namespace {

// A sliver narrower than this share of the tolerance is removed before sewing.
constexpr double kSliverShare = 1.05;

// Filled once by collect, before the merging. Edges that are merged away later stay in open_edges,
// so the functions below that read it check the slot type first.
struct Sew_Lists {
    std::vector<int> faces;
    std::vector<int> open_edges;
    std::vector<int> vertices;
};

const GCO_Brep* brep_of(GCO_Data* slots, int id)
{
    return static_cast<const GCO_Brep*>(slots[id].entity);
}

// A missing record, no shells or a missing count array also count as empty, so a body that a
// removal step has emptied out is dropped instead of being read further.
bool first_shell_empty(GCO_Data* slots, int body)
{
    const GCO_Brep* b = brep_of(slots, body);
    return b == nullptr || b->nshells < 1 || b->nfaces == nullptr || b->nfaces[0] < 1;
}

// Runs before anything is changed. brep_of casts the entity without a check, so the rest of the
// file relies on each id being in range, of a body type and with a record.
int validate_list(const GCO_Block* block, const int* bodies, int count)
{
    for (int k = 0; k < count; ++k) {
        const int id = bodies[k];
        if (id < 0 || id >= block->num_ents) return SEW_BAD_ENTRY;
        const int type = sew_slot_type(block->gco_data, id);
        if ((type != GCO_BREP && type != GCO_OPEN_SOLID) || block->gco_data[id].entity == nullptr)
            return SEW_BAD_ENTRY;
    }
    return SEW_OK;
}

// The sum runs over the whole list, so two bodies of one face each are enough for the sewing.
size_t listed_face_count(GCO_Data* slots, const int* bodies, int count)
{
    size_t n = 0;
    for (int k = 0; k < count; ++k) n += brep_face_count(brep_of(slots, bodies[k]));
    return n;
}

// Takes body k out of the list and closes the gap: {4, 7, 9} with k = 1 becomes {4, 9} with a
// count of 2. Position k then holds the next body, which is why the callers do not advance k after
// a drop.
void drop_body(Sew_Run* run, int* bodies, int* count, int k, const char* what)
{
    run->print("Body id %d has had %s removed\n", bodies[k], what);
    run->print("Body has no faces left - removed from list\n");
    // The clearing must come before the copy, which overwrites bodies[k] with the id of the next
    // body.
    clear_gco_entity(run->block->gco_data, bodies[k]);
    std::copy(bodies + k + 1, bodies + *count, bodies + k);
    --*count;
}

int remove_small_features(Sew_Run* run, int* bodies, int* count, const Sew_Feature_Steps& steps)
{
    for (int k = 0; k < *count;) {
        if (steps.delete_short_edges == nullptr) {
            print_error_message("Short edge deletion not available for sewing of body %d\n",
                                bodies[k]);
            return SEW_SMALL_FEATURES_FAILED;
        }
        // The step can leave a body without faces, so the first shell is looked at again right
        // after it. Bodies handled before a failure keep their changes.
        if (steps.delete_short_edges(run->block, bodies[k], run->tol) != 0)
            return SEW_SMALL_FEATURES_FAILED;
        if (first_shell_empty(run->block->gco_data, bodies[k]))
            drop_body(run, bodies, count, k, "small face(s)");
        else
            ++k;
    }
    return SEW_OK;
}

// Visits each face position of each body and asks for the removal of faces that are too narrow. A
// face whose width can't be evaluated stays, and so does a face whose removal fails; neither ends
// the run.
void remove_slivers(Sew_Run* run, int* bodies, int* count, const Sew_Feature_Steps& steps)
{
    for (int k = 0; k < *count;) {
        const int body = bodies[k];
        size_t left = brep_face_count(brep_of(run->block->gco_data, body));
        for (size_t pos = 0; pos < left;) {
            // The record is read anew on each pass, because the removal of the previous face may
            // have changed it and its face list.
            const GCO_Brep* b = brep_of(run->block->gco_data, body);
            const int face = b->faceid[pos];
            double width = 0.0;
            // The count from before the removal is the proof that it worked: a step that reports 0
            // without lowering the count is treated as not removed. The chain below also relies on
            // its order, since width means something only after the evaluation returned 0. With a
            // tolerance of 0.01 a face is removed below a width of 0.0105.
            const size_t before = brep_face_count(b);
            const bool removed =
                eval_face_sliver_width(run->block, face, -1, run->tol, &width) == 0 &&
                width < kSliverShare * run->tol && steps.remove_sliver_face != nullptr &&
                steps.remove_sliver_face(run->block, body, face, run->tol) == 0 &&
                brep_face_count(brep_of(run->block->gco_data, body)) < before;
            if (!removed) {
                ++pos;
                continue;
            }
            print_info_message("Sliver face id %d width %f deleted from body %d for sew process\n",
                               face, width, body);
            // pos stays where it is, because the next face has moved up into the freed position.
            --left;
        }
        if (first_shell_empty(run->block->gco_data, body))
            drop_body(run, bodies, count, k, "sliver face(s)");
        else
            ++k;
    }
}

// The set decides and the vector keeps the order of first sight, so the vertex order, and with it
// the matching, does not depend on hashing.
void add_once(std::vector<int>* list, std::unordered_set<int>* seen, int id)
{
    if (seen->insert(id).second) list->push_back(id);
}

// Gathers the faces in body order, then the open edges of these faces and the distinct ends of
// those edges. A vertex that no open edge uses does not enter the list and so takes no part in the
// matching.
void collect(GCO_Data* slots, const int* bodies, int count, Sew_Lists* lists)
{
    std::unordered_set<int> seen;
    for (int k = 0; k < count; ++k) {
        const GCO_Brep* b = brep_of(slots, bodies[k]);
        for (size_t i = 0; i < brep_face_count(b); ++i) lists->faces.push_back(b->faceid[i]);
    }
    for (int face_id : lists->faces) {
        const GCO_Face* f = static_cast<const GCO_Face*>(slots[face_id].entity);
        for (size_t i = 0; i < face_entry_count(f); ++i) {
            const int e = f->edgeptr[i];
            // Entries of zero or below are no edge ids; they are passed over before the slot is
            // looked up.
            if (e <= 0 || sew_slot_type(slots, e) != GCO_EDGE) continue;
            const GCO_Edge* ed = static_cast<const GCO_Edge*>(slots[e].entity);
            // An edge with two faces is already sewn. Just the edges with a single face can still
            // take a partner.
            if (ed->nface != 1) continue;
            lists->open_edges.push_back(e);
            add_once(&lists->vertices, &seen, ed->vertid[0]);
            add_once(&lists->vertices, &seen, ed->vertid[1]);
        }
    }
}

// Reads each slot as a vertex without a check, so the list must hold live vertices only.
void dump_vertices(const Sew_Run& run, const std::vector<int>& vertices)
{
    for (int v : vertices) {
        run.print("Vertex %d\n", v);
        print_vertex(static_cast<const GCO_Vertex*>(run.block->gco_data[v].entity));
    }
}

void dump_edges(const Sew_Run& run, const std::vector<int>& edges)
{
    GCO_Data* slots = run.block->gco_data;
    for (int e : edges) {
        // Merged edges are still listed although their slots may have been released.
        if (sew_slot_type(slots, e) != GCO_EDGE) continue;
        run.print("Edge %d\n", e);
        print_edge(static_cast<const GCO_Edge*>(slots[e].entity));
        print_curve(slots, static_cast<const GCO_Edge*>(slots[e].entity)->curvid);
    }
}

void dump_faces(const Sew_Run& run, const std::vector<int>& faces)
{
    for (int f : faces) {
        run.print("FACE %d\n", f);
        print_face_short(static_cast<const GCO_Face*>(run.block->gco_data[f].entity));
    }
}

// The points are copied in list order because the matches refer to list positions, not to slot
// ids. The list must not change between the matching and the merge.
int match_and_merge_vertices(Sew_Run* run, std::vector<int>* vertices)
{
    std::vector<Vec3> points;
    points.reserve(vertices->size());
    for (int v : *vertices)
        points.push_back(static_cast<const GCO_Vertex*>(run->block->gco_data[v].entity)->org);
    const Vertex_Matches m = match_vertex_positions(points, run->tol, true, run, vertices);
    return merge_coincident_vertices(run, vertices, m);
}

// A removed slot has no header and carries GCO_ID_REMOVED. Without one the result is num_ents, one
// past the last slot.
int first_removed_slot(const GCO_Block* block)
{
    for (int id = 0; id < block->num_ents; ++id)
        if (block->gco_data[id].header == nullptr && block->gco_data[id].he_id == GCO_ID_REMOVED)
            return id;
    return block->num_ents;
}

// The open-edge list positions of the edges between each pair of vertices, in list order.
using Pair_Index = std::unordered_map<long long, std::vector<size_t>>;

// The key is the same for both directions of an edge. Edges 7 to 3 and 3 to 7 both give lo = 3 and
// hi = 7, so 3 * 2^32 + 7 = 12884901895. The mask keeps hi out of the upper half.
long long pair_key(const GCO_Edge* e)
{
    const long long lo = std::min(e->vertid[0], e->vertid[1]),
                    hi = std::max(e->vertid[0], e->vertid[1]);
    return (lo << 32) ^ (hi & 0xffffffffLL);
}

Pair_Index index_pairs(GCO_Data* slots, const std::vector<int>& open)
{
    Pair_Index index;
    for (size_t i = 0; i < open.size(); ++i)
        if (sew_slot_type(slots, open[i]) == GCO_EDGE)
            index[pair_key(static_cast<const GCO_Edge*>(slots[open[i]].entity))].push_back(i);
    return index;
}

// Open edges between the same two vertices gathered from position i on, with their directions.
void gather_group(GCO_Data* slots, const std::vector<int>& open, const Pair_Index& index, size_t i,
                  std::vector<int>* group, std::vector<int>* dirs)
{
    const GCO_Edge* a = static_cast<const GCO_Edge*>(slots[open[i]].entity);
    group->assign(1, open[i]);
    dirs->assign(1, 1);
    const auto found = index.find(pair_key(a));
    if (found == index.end()) return;
    for (size_t j : found->second) {
        // Positions up to i have had their turn as the leading edge, so looking at later ones is
        // enough to meet each pair once.
        if (j <= i) continue;
        const int e = open[j];
        if (e == open[i] || sew_slot_type(slots, e) != GCO_EDGE) continue;
        const GCO_Edge* b = static_cast<const GCO_Edge*>(slots[e].entity);
        // The index was built before the merges, so an edge may have gained its second face since
        // then. The search in the group keeps out an edge that is listed twice.
        if (b->nface != 1 || std::find(group->begin(), group->end(), e) != group->end()) continue;
        // Directions are relative to the leading edge, which has 1. A closed edge has equal ends
        // and lands here whichever way it runs; merge_closed_edge_group finds its direction from
        // the tangents.
        if (b->vertid[0] == a->vertid[0] && b->vertid[1] == a->vertid[1]) {
            group->push_back(e);
            dirs->push_back(1);
        } else if (b->vertid[0] == a->vertid[1] && b->vertid[1] == a->vertid[0]) {
            group->push_back(e);
            dirs->push_back(-1);
        }
    }
}

int merge_open_edges(Sew_Run* run, const std::vector<int>& open)
{
    std::vector<int> group, dirs;
    // The merges change no edge's vertices, so one index serves the whole walk.
    const Pair_Index index = index_pairs(run->block->gco_data, open);
    for (size_t i = 0; i < open.size(); ++i) {
        GCO_Data* slots = run->block->gco_data;
        // An earlier group may have merged this edge already, which shows as a released slot or a
        // second face.
        if (sew_slot_type(slots, open[i]) != GCO_EDGE ||
            static_cast<const GCO_Edge*>(slots[open[i]].entity)->nface != 1)
            continue;
        gather_group(slots, open, index, i, &group, &dirs);
        if (group.size() < 2) continue;
        const GCO_Edge* first = static_cast<const GCO_Edge*>(slots[group[0]].entity);
        int rc = SEW_OK;
        if (first->vertid[0] == first->vertid[1]) {
            rc = merge_closed_edge_group(run, group);
        } else if (group.size() == 2) {
            double deviation = 0.0;
            // A result of 1 sends the pair on to the merge, with the measured deviation. Other
            // results go straight to the check below.
            rc = test_edge_pair_offset(run, group[0], group[1], &deviation);
            if (rc == 1) rc = merge_edge_pair(run, group[0], group[1], dirs[0], dirs[1], deviation);
        } else {
            rc = merge_edge_group(run, group, dirs);
        }
        // SEW_NOT_MERGED leaves the group open and the walk goes on; other failure codes end the
        // sewing.
        if (rc != SEW_OK && rc != SEW_NOT_MERGED) return rc;
    }
    return SEW_OK;
}

} // namespace

int sew_regroup_faces(Sew_Run* run, const std::vector<int>& faces, int* bodies, int capacity,
                      int* made);

int sew_bodies_catia(GCO_Block* block, int* bodies, int* count, double tol,
                     const Sew_Feature_Steps& steps)
{
    // The room in the list is its length at entry. Dropped bodies lower *count but not this room,
    // and the regrouping writes its result into the same array.
    const int capacity = *count;
    if (validate_list(block, bodies, *count) != 0) return SEW_BAD_ENTRY;
    Sew_Run run;
    run.block = block;
    run.tol = tol;
    run.debug = sew_debug_switch();
    if (listed_face_count(block->gco_data, bodies, *count) < 2) return SEW_TOO_FEW_FACES;
    try {
        const int rc = remove_small_features(&run, bodies, count, steps);
        if (rc != 0) return rc;
        remove_slivers(&run, bodies, count, steps);
        if (*count == 0) {
            print_info_message("Removal of small features has left no bodies for sewing\n");
            return SEW_OK;
        }
        // Gathered only after the removals, so that the lists name no face or edge that has just
        // been deleted.
        Sew_Lists lists;
        collect(block->gco_data, bodies, *count, &lists);
        if (run.debug) {
            run.print("initial face data\n");
            dump_faces(run, lists.faces);
            run.print("initial vertex list\n");
            dump_vertices(run, lists.vertices);
            run.print("initial edge list\n");
            dump_edges(run, lists.open_edges);
        }
        // Must come before the pairing: edges of two faces that touch have vertices of their own
        // at first, so their keys in the pair index would differ.
        int step = match_and_merge_vertices(&run, &lists.vertices);
        if (step != 0) return step;
        run.cursor = first_removed_slot(block);
        // Splitting lets a long edge meet several short ones. An edge from A to B finds no partner
        // among A to C and C to B until it is itself split at C.
        step = split_edges_at_vertices(&run, &lists.open_edges, lists.vertices);
        if (step != 0) return step;
        if (run.debug) {
            run.print("sorted vertex list\n");
            dump_vertices(run, lists.vertices);
            run.print("edge list\n");
            dump_edges(run, lists.open_edges);
        }
        step = merge_open_edges(&run, lists.open_edges);
        if (step != 0) return step;
        step = disconnect_vertex_fans(&run, lists.vertices);
        if (step != 0) return step;
        if (catia_write_settings.merge_sewn_edges)
            join_tangent_edges_at_vertices(&run, lists.vertices);
        // The old ids have to be used up here, as the regrouping overwrites the array. The face
        // ids live on in lists.faces.
        for (int k = 0; k < *count; ++k) clear_gco_entity(block->gco_data, bodies[k]);
        int made = 0;
        step = sew_regroup_faces(&run, lists.faces, bodies, capacity, &made);
        if (step != 0) return step;
        if (run.debug) {
            run.print("final face data\n");
            dump_faces(run, lists.faces);
            run.print("final vertex list\n");
            // dump_vertices does not check its slots, so vertices released by the later steps are
            // filtered out first.
            std::vector<int> alive;
            for (int v : lists.vertices)
                if (sew_slot_type(block->gco_data, v) == GCO_VERTEX) alive.push_back(v);
            dump_vertices(run, alive);
            run.print("final edge list\n");
            dump_edges(run, lists.open_edges);
            run.print("\nfinal body list - %d bodies\n", made);
            // A line ends after every fifteenth id (k = 14, 29 and so on) and after the last one.
            for (int k = 0; k < made; ++k)
                run.print(k % 15 == 14 || k == made - 1 ? "%d \n" : "%d ", bodies[k]);
        }
        *count = made;
        return SEW_OK;
    } catch (const std::bad_alloc&) {
        return SEW_NO_MEMORY;
    }
}
