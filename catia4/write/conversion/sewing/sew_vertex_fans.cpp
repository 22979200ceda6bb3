/*
 * Splits a vertex whose edges fall into several fans, so that each fan ends up with a vertex of
 * its own. For each listed vertex, grow_fan starts at the first edge of its list and steps from
 * edge to edge through the face loops with face_loop_neighbour_edge until no new entry turns up.
 * If entries are left over, move_fan gives the fan a new vertex and the old one keeps the rest for
 * the next round. The flags are indexed by the vertex's edge list as it stood when the fan was
 * grown, so they must be used before that list changes.
 */
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "catia4/write/conversion/sewing/sew_vertices.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"

namespace {

// Index of the loop entry before (step -1) or after (step +1) k, wrapping round the loop of n
// entries that starts at `first`, passing over one null entry.
int loop_step(const GCO_Face* f, int first, int n, int k, int step)
{
    // The remainder of a negative number is negative in C++, so n is added before the second one.
    // With first 4, n 3, k 4 and step -1, (-1 % 3 + 3) % 3 is 2 and j is 6, the last entry of the
    // loop.
    int j = first + ((k - first + step) % n + n) % n;
    if (f->edgeptr[j] == 0) j = first + ((j - first + step) % n + n) % n;
    return j;
}

GCO_Vertex* vertex_of(GCO_Data* slots, int id)
{
    return static_cast<GCO_Vertex*>(slots[id].entity);
}

// The fan that holds W's first unflagged-for-this-round entry: flags set on its entries.
int grow_fan(GCO_Block* block, int w, std::vector<int>* fan, std::vector<char>* flags)
{
    const GCO_Vertex* v = vertex_of(block->gco_data, w);
    std::fill(flags->begin(), flags->end(), 0);
    fan->assign(1, v->edgelist[0]);
    (*flags)[0] = 1;
    // The fan is its own work queue. Each append flags an entry that was unflagged, so the fan's
    // size equals the number of flags set and the loop ends after at most ncurves entries.
    for (size_t i = 0; i < fan->size(); ++i) {
        const int e = (*fan)[i];
        const GCO_Edge* ed = static_cast<const GCO_Edge*>(block->gco_data[e].entity);
        const bool closed = ed->vertid[0] == ed->vertid[1];
        for (int side = 0; side < ed->nface && side < 2; ++side) {
            // A seam has the same face on both sides, so side 1 asks for the edge's second entry
            // there instead of repeating side 0.
            const int second_use = side == 1 && ed->faceid[0] == ed->faceid[1] ? 1 : 0;
            // A closed edge touches the vertex with both ends, and each end can have a different
            // neighbour.
            for (int sel = 0; sel < (closed ? 2 : 1); ++sel) {
                int n = 0;
                if (face_loop_neighbour_edge(block, ed->faceid[side], e, w, second_use, sel, &n) !=
                    0)
                    return SEW_UV_CURVE;
                const GCO_Edge* ne = sew_slot_type(block->gco_data, n) == GCO_EDGE
                                         ? static_cast<const GCO_Edge*>(block->gco_data[n].entity)
                                         : nullptr;
                // An edge that closes at the vertex can stand twice in its list, so up to two
                // entries are tried and the first unflagged one is taken. For other edges the
                // first entry found settles it.
                const int uses =
                    n == e || (ne != nullptr && ne->vertid[0] == ne->vertid[1]) ? 2 : 1;
                int seen = 0;
                for (int k = 0; k < v->ncurves && seen < uses; ++k) {
                    if (v->edgelist[k] != n) continue;
                    ++seen;
                    if ((*flags)[k]) continue;
                    (*flags)[k] = 1;
                    fan->push_back(n);
                    break;
                }
            }
        }
    }
    return SEW_OK;
}

// The fan's edges move from W to a new vertex at the same place.
int move_fan(Sew_Run* run, int w, const std::vector<int>& fan, const std::vector<char>& flags)
{
    GCO_Block* block = run->block;
    int w2 = 0;
    if (take_sew_slot(block, &run->cursor, &block->num_ents, &w2) != 0) return SEW_NO_MEMORY;
    GCO_Data* slots = block->gco_data;
    run->print("Vertex disconnect from %d - new vertex %d \n", w, w2);
    run->print("Edges  -");
    for (int e : fan) run->print(" %d", e);
    run->print("\n");
    GCO_Vertex* v = vertex_of(slots, w);
    // The copy brings over the data of W, and its edge list is replaced by the fan's below. All
    // three allocations are checked together before any edge or the list of W is changed.
    GCO_Vertex* copy = copy_vertex(&v);
    GCO_Header* header = copy_entity_header(&slots[w].header);
    int32_t* list = static_cast<int32_t*>(std::malloc(fan.size() * sizeof(int32_t)));
    if (copy == nullptr || header == nullptr || list == nullptr) {
        free_vertex(&copy);
        if (header != nullptr) free_entity_header(&header);
        std::free(list);
        return SEW_NO_MEMORY;
    }
    std::copy(fan.begin(), fan.end(), list);
    std::free(copy->edgelist);
    copy->edgelist = list;
    copy->ncurves = static_cast<int32_t>(fan.size());
    slots[w2].entity = copy;
    slots[w2].header = header;
    slots[w2].he_id = slots[w].he_id;
    for (int e : fan) {
        // Both ends are tested, so a closed edge moves with its two ends.
        GCO_Edge* ed = static_cast<GCO_Edge*>(slots[e].entity);
        for (int end = 0; end < 2; ++end)
            if (ed->vertid[end] == w) ed->vertid[end] = w2;
    }
    // Closes the gaps in place; kept never passes k, so no entry is overwritten before it is read.
    // List 8, 9, 10, 11 with flags 1, 0, 1, 0 becomes 9, 11.
    int kept = 0;
    for (int k = 0; k < v->ncurves; ++k)
        if (!flags[static_cast<size_t>(k)]) v->edgelist[kept++] = v->edgelist[k];
    v->ncurves = kept;
    return SEW_OK;
}

} // namespace

int face_loop_neighbour_edge(GCO_Block* block, int face_id, int edge, int vertex, int second_use,
                             int end_selector, int* neighbour)
{
    GCO_Data* slots = block->gco_data;
    if (sew_slot_type(slots, edge) != GCO_EDGE || sew_slot_type(slots, face_id) != GCO_FACE)
        return -1;
    const GCO_Edge* e = static_cast<const GCO_Edge*>(slots[edge].entity);
    int at_end = 0;
    if (e->vertid[0] == vertex)
        at_end = end_selector == 1 && e->vertid[1] == vertex ? 1 : 0;
    else if (e->vertid[1] == vertex)
        at_end = 1;
    else
        return -1;
    const GCO_Face* f = static_cast<const GCO_Face*>(slots[face_id].entity);
    int first = 0, skip = second_use ? 1 : 0;
    for (int d = 0; d < f->ndom; first += f->nedges[d], ++d) {
        const int n = f->nedges[d];
        if (n < 1) return -1;
        for (int k = first; k < first + n; ++k) {
            if (f->edgeptr[k] != edge) continue;
            // The skip is counted across all loops of the face, so the second use may lie in
            // another loop than the first.
            if (skip-- > 0) continue;
            if (n == 1) {
                *neighbour = edge;
                return 0;
            }
            // True when the loop comes into the edge at this vertex: a forward entry at its start,
            // or a reversed entry at its end. The neighbour at the vertex is then the entry
            // before; otherwise it is the entry after.
            const bool enters = (f->direction[k] > 0) == (at_end == 0);
            *neighbour = f->edgeptr[loop_step(f, first, n, k, enters ? -1 : 1)];
            return 0;
        }
    }
    // The retry passes second_use 0, so it goes no deeper than one level.
    if (second_use) // a face that holds the edge once answers from that entry
        return face_loop_neighbour_edge(block, face_id, edge, vertex, 0, end_selector, neighbour);
    return -1;
}

int disconnect_vertex_fans(Sew_Run* run, const std::vector<int>& vertices)
{
    for (int w : vertices) {
        if (sew_slot_type(run->block->gco_data, w) != GCO_VERTEX) continue;
        const int m = vertex_of(run->block->gco_data, w)->ncurves;
        std::vector<char> flags;
        std::vector<int> fan;
        // Every round that goes on moves at least one entry away, so m rounds are enough. With 5
        // entries in fans of 2 and 3, starting in the fan of 2, round 0 moves 2 and round 1 finds
        // a fan covering the 3 left and stops.
        for (int round = 0; round < m; ++round) {
            const GCO_Vertex* v = vertex_of(run->block->gco_data, w);
            if (v->ncurves < 1) break;
            flags.assign(static_cast<size_t>(v->ncurves), 0);
            const int rc = grow_fan(run->block, w, &fan, &flags);
            if (rc != 0) return rc;
            if (static_cast<int>(fan.size()) >= v->ncurves) break;
            const int moved = move_fan(run, w, fan, flags);
            if (moved != 0) return moved;
        }
    }
    return SEW_OK;
}
