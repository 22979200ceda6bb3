/*
 * Splits a body of several faces into open bodies of one face each, so that neighbouring faces no
 * longer share edges or vertices. Room is reserved first, then the copies are made while the old
 * topology is still intact, and only afterwards are edges and vertices handed out to the faces.
 * Between these passes tg_id is the link: it leads from a face to its body, from an edge or curve
 * to its copy and from a vertex to its next instance. The outer entry point removes the new slots
 * again when the split fails.
 */
#include "catia4/write/conversion/sewing/face_body_split.h"

#include <cstdlib>
#include <vector>

#include "gco/copy/block_copy.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/vertex_position.h"
#include "parasolid/prep/structure/face_links.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double kVertexFitMm = 0.0001; // the vertex fit tolerance, in millimetres

struct Split {
    GCO_Block* block;
    int body;
    std::vector<int> faces;
    int layer = 0;
    int next = 0;
    // Read from the block at each call, so that no table pointer has to be kept across the growth
    // in reserve_room.
    GCO_Data* slots() const { return block->gco_data; }
};

template <typename T>
T* rec(GCO_Data* slots, int id)
{
    return static_cast<T*>(slots[id].entity);
}

bool is_edge(GCO_Data* slots, int id)
{
    return id > 0 && slots[id].header != nullptr && slots[id].header->entity_type == GCO_EDGE;
}

// The slot for the next new entity; false when the room estimate fell short.
bool take(Split* s, int* slot)
{
    if (s->next >= s->block->max_ents) return false;
    *slot = s->next++;
    // Counted at once, so that the removal after a failure also reaches a slot that was only
    // partly filled.
    s->block->num_ents = s->next;
    return true;
}

// Estimates high, per edge use: three slots for each positive entry and one for each face. A cube
// of six four-edged faces asks for at least 78, while 45 are made: 5 bodies, 24 edges and curves,
// 16 vertices. The block is not expanded after this, so the later functions can hold slots across
// several calls of take.
int reserve_room(Split* s)
{
    long sum = 0;
    for (int face_id : s->faces) {
        const GCO_Face* f = rec<GCO_Face>(s->slots(), face_id);
        for (size_t k = 0; k < face_entry_count(f); ++k) {
            if (f->edgeptr[k] != 0) ++sum;
            if (f->edgeptr[k] > 0) sum += 2;
        }
        ++sum;
    }
    if (s->block->max_ents >= sum + s->block->num_ents) return FACE_SPLIT_OK;
    if (expand_gco_block(s->block, static_cast<int>(sum)) != 0 ||
        s->block->max_ents < sum + s->block->num_ents) {
        print_error_message("Error in processing - insufficient memory\n");
        return FACE_SPLIT_NO_MEMORY;
    }
    return FACE_SPLIT_OK;
}

// A leftover tg_id would pass for a finished copy or a vertex chain, so the ones the split relies
// on are reset before any copy is made.
void clear_scratch_ids(Split* s)
{
    GCO_Data* slots = s->slots();
    for (int face_id : s->faces) {
        slots[face_id].tg_id = GCO_ID_NONE;
        const GCO_Face* f = rec<GCO_Face>(slots, face_id);
        for (size_t k = 0; k < face_entry_count(f); ++k) {
            const int e = f->edgeptr[k];
            if (!is_edge(slots, e)) continue;
            const GCO_Edge* ed = rec<GCO_Edge>(slots, e);
            slots[e].tg_id = GCO_ID_NONE;
            slots[ed->curvid].tg_id = GCO_ID_NONE;
            slots[ed->vertid[0]].tg_id = GCO_ID_NONE;
            slots[ed->vertid[1]].tg_id = GCO_ID_NONE;
        }
    }
}

int new_body(Split* s, int face_id)
{
    int slot = 0;
    if (!take(s, &slot)) return FACE_SPLIT_NO_MEMORY;
    const int32_t nfaces[1] = {1};
    const int32_t faces[1] = {face_id};
    GCO_Data& d = s->slots()[slot];
    d.entity = create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, faces);
    d.header = create_entity_header(GCO_HEADER_FULL, GCO_OPEN_SOLID, s->layer, 'm', 'y', 'y', 'n');
    d.he_id = s->slots()[face_id].he_id;
    d.tg_id = GCO_ID_NONE;
    // A record without its header could not be freed by type when the slots made are removed.
    if (d.header == nullptr && d.entity != nullptr)
        free_brep(reinterpret_cast<GCO_Brep**>(&d.entity));
    if (d.entity == nullptr || d.header == nullptr) return FACE_SPLIT_NO_MEMORY;
    s->slots()[face_id].tg_id = slot;
    return FACE_SPLIT_OK;
}

// Copies edge e and its curve for the face that meets it first; the original stays for the other
// face. Both edges still name the old vertices here, until place_corner replaces them.
int copy_shared_edge(Split* s, int face_id, int e)
{
    GCO_Data* slots = s->slots();
    GCO_Edge* ed = rec<GCO_Edge>(slots, e);
    int x = 0, curve = 0;
    if (!take(s, &x) || !take(s, &curve)) return FACE_SPLIT_NO_MEMORY;
    GCO_Edge* copy = copy_edge(&ed);
    slots[x].entity = copy;
    slots[x].header = copy_entity_header(&slots[e].header);
    slots[x].he_id = slots[e].he_id;
    slots[x].tg_id = GCO_ID_NONE;
    if (slots[x].header == nullptr && copy != nullptr) {
        free_edge(&copy);
        slots[x].entity = nullptr;
    }
    if (copy == nullptr || slots[x].header == nullptr) return FACE_SPLIT_NO_MEMORY;
    copy->curvid = curve;
    copy->nface = 1;
    copy->faceid[0] = face_id;
    copy->faceid[1] = GCO_ID_NONE;
    if (copy_gco_data(slots, ed->curvid, slots, curve) != 0) return FACE_SPLIT_CURVE_COPY;
    slots[curve].he_id = slots[ed->curvid].he_id;
    slots[curve].tg_id = GCO_ID_NONE;
    // Keeps the second face from copying the edge again, and tells hand_over_shared_edges which
    // copy to use.
    slots[e].tg_id = x;
    slots[ed->curvid].tg_id = curve;
    return FACE_SPLIT_OK;
}

// A vertex with m face uses around it (m the sum of its edges' face counts) gets m / 2 - 1 further
// instances, chained through their tg_id.
int add_vertex_instances(Split* s, int v)
{
    GCO_Data* slots = s->slots();
    GCO_Vertex* vx = rec<GCO_Vertex>(slots, v);
    int m = 0;
    // At a cube corner three edges of two faces each give m = 6, so two instances are added and,
    // with v itself, each of the three faces can have its own.
    for (int k = 0; k < vx->ncurves; ++k)
        if (is_edge(slots, vx->edgelist[k])) m += rec<GCO_Edge>(slots, vx->edgelist[k])->nface;
    int link = v;
    for (int i = 0; m >= 3 && i < m / 2 - 1; ++i) {
        int slot = 0;
        if (!take(s, &slot)) return FACE_SPLIT_NO_MEMORY;
        slots[slot].entity = copy_vertex(&vx);
        slots[slot].header = copy_entity_header(&slots[v].header);
        slots[slot].he_id = slots[v].he_id;
        slots[slot].tg_id = GCO_ID_NONE;
        if (slots[slot].header == nullptr && slots[slot].entity != nullptr)
            free_vertex(reinterpret_cast<GCO_Vertex**>(&slots[slot].entity));
        if (slots[slot].entity == nullptr || slots[slot].header == nullptr)
            return FACE_SPLIT_NO_MEMORY;
        slots[link].tg_id = slot;
        link = slot;
    }
    return FACE_SPLIT_OK;
}

int make_bodies_and_copies(Split* s)
{
    for (size_t i = 0; i < s->faces.size(); ++i) {
        const int face_id = s->faces[i];
        // The first face keeps the old body, so n faces need only n - 1 new ones.
        int rc =
            i == 0 ? (s->slots()[face_id].tg_id = s->body, FACE_SPLIT_OK) : new_body(s, face_id);
        if (rc != 0) return rc;
        const GCO_Face* f = rec<GCO_Face>(s->slots(), face_id);
        for (size_t k = 0; k < face_entry_count(f); ++k) {
            const int e = f->edgeptr[k];
            if (!is_edge(s->slots(), e)) continue;
            const GCO_Edge* ed = rec<GCO_Edge>(s->slots(), e);
            if (ed->nface == 2 && s->slots()[e].tg_id == GCO_ID_NONE &&
                (rc = copy_shared_edge(s, face_id, e)) != 0)
                return rc;
            // A vertex that needed no instance still has GCO_ID_NONE and is counted again at its
            // next edge, with the same result, because the face counts of the old edges do not
            // change during this pass.
            for (int end = 0; end < 2; ++end) {
                const int v = rec<GCO_Edge>(s->slots(), e)->vertid[end];
                if (s->slots()[v].tg_id == GCO_ID_NONE && (rc = add_vertex_instances(s, v)) != 0)
                    return rc;
            }
        }
    }
    return FACE_SPLIT_OK;
}

// Takes the faces in the same order as the copying, so the face that caused a copy receives it. If
// faces 5 and 9 share edge 12 with copy 40, face 5 gets 40 and edge 12 is left to face 9 alone;
// its nface of 1 then makes face 9 pass over it.
void hand_over_shared_edges(Split* s)
{
    GCO_Data* slots = s->slots();
    for (int face_id : s->faces) {
        GCO_Face* f = rec<GCO_Face>(slots, face_id);
        f->solid = slots[face_id].tg_id;
        for (size_t k = 0; k < face_entry_count(f); ++k) {
            const int e = f->edgeptr[k];
            if (!is_edge(slots, e)) continue;
            GCO_Edge* ed = rec<GCO_Edge>(slots, e);
            if (ed->nface != 2) continue;
            f->edgeptr[k] = slots[e].tg_id;
            if (ed->faceid[0] == face_id) ed->faceid[0] = ed->faceid[1];
            ed->faceid[1] = GCO_ID_NONE;
            ed->nface = 1;
        }
    }
}

// The last instance of W's chain, unlinked; W itself when none is left.
int take_instance(GCO_Data* slots, int w)
{
    // The edge count of W bounds the walk. From a chain W, 50, 51, successive calls give 51, 50
    // and then W.
    const int steps = rec<GCO_Vertex>(slots, w)->ncurves;
    int before = w, at = w;
    for (int k = 0; k < steps && slots[at].tg_id != GCO_ID_NONE; ++k) {
        before = at;
        at = slots[at].tg_id;
    }
    if (at != w) slots[before].tg_id = GCO_ID_NONE;
    return at;
}

// Handles the corner where the loop leaves edge g and enters edge t: both edges are moved from the
// old vertex to one instance, which then lists just these two.
void place_corner(Split* s, int face_id, int t, int d, int g)
{
    GCO_Data* slots = s->slots();
    GCO_Edge* te = rec<GCO_Edge>(slots, t);
    const int entry_end = d > 0 ? 0 : 1;
    const int w = te->vertid[entry_end];
    const int c = take_instance(slots, w);
    te->vertid[entry_end] = c;
    // An edge that forms a whole loop starts and ends at the same corner, so both its ends get the
    // instance.
    if (g == t) {
        te->vertid[1 - entry_end] = c;
    } else if (is_edge(slots, g)) {
        GCO_Edge* ge = rec<GCO_Edge>(slots, g);
        // The other end of g may already hold an instance of its own, so the end to change is
        // found by comparing with w.
        if (ge->vertid[0] == w)
            ge->vertid[0] = c;
        else if (ge->vertid[1] == w)
            ge->vertid[1] = c;
    }
    GCO_Vertex* cv = rec<GCO_Vertex>(slots, c);
    int32_t* list = static_cast<int32_t*>(std::realloc(cv->edgelist, 2 * sizeof(int32_t)));
    if (list != nullptr) {
        cv->edgelist = list;
        list[0] = t;
        list[1] = g;
        cv->ncurves = 2;
    }
    cv->solid = slots[face_id].tg_id;
    // The millimetre tolerance is divided by units_factor: at 25.4 it becomes about 3.9e-6.
    fix_vertex_position(s->block, c, kVertexFitMm / units_factor);
}

void place_vertex_instances(Split* s)
{
    for (int face_id : s->faces) {
        const GCO_Face* f = rec<GCO_Face>(s->slots(), face_id);
        int first = 0;
        for (int d = 0; d < f->ndom; first += f->nedges[d], ++d) {
            const int n = f->nedges[d];
            if (n < 1) continue;
            int last = first + n - 1;
            // A closing entry that is no edge is stepped over to find the edge before the first
            // corner. Entries 7, 8, 9, 0 give the pairs (t, g) = (7, 9), (8, 7) and (9, 8).
            if (f->edgeptr[last] <= 0 && n > 1) --last;
            int g = f->edgeptr[last];
            for (int k = first; k < first + n; ++k) {
                const int t = f->edgeptr[k];
                if (!is_edge(s->slots(), t)) continue;
                place_corner(s, face_id, t, f->direction[k], g);
                g = t;
            }
        }
    }
}

} // namespace

int split_brep_into_face_bodies(GCO_Block* block, int body)
{
    if (body < 0 || body >= block->num_ents) return FACE_SPLIT_NOT_BODY;
    GCO_Data& b = block->gco_data[body];
    if (b.header == nullptr || b.entity == nullptr ||
        (b.header->entity_type != GCO_BREP && b.header->entity_type != GCO_OPEN_SOLID))
        return FACE_SPLIT_NOT_BODY;
    Split s{block, body, {}, b.header->layer_number, block->num_ents};
    const GCO_Brep* brep = static_cast<const GCO_Brep*>(b.entity);
    // The ids are copied because the body is cut down to one face below, while the later passes
    // still need the full list.
    s.faces.assign(brep->faceid, brep->faceid + brep_face_count(brep));
    for (int face_id : s.faces)
        if (check_face_links(block, face_id) != 0) return FACE_SPLIT_BAD_LINKS;
    int rc = reserve_room(&s);
    if (rc != 0) return rc;
    clear_scratch_ids(&s);
    s.next = block->num_ents;
    // This is the last step whose failure is returned. Up to here the split has changed existing
    // entities only in their tg_id, so removing the new slots is enough to leave the old topology
    // as it was.
    if ((rc = make_bodies_and_copies(&s)) != 0) return rc;
    GCO_Data& kept = block->gco_data[body];
    kept.header->entity_type = GCO_OPEN_SOLID;
    GCO_Brep* kb = static_cast<GCO_Brep*>(kept.entity);
    kb->nshells = 1;
    kb->nfaces[0] = 1;
    hand_over_shared_edges(&s);
    place_vertex_instances(&s);
    block->num_ents = s.next;
    return FACE_SPLIT_OK;
}

// After a failure the slots from entry_count up are removed and the count is restored; any extra
// room and the reset tg_id values stay.
int try_split_brep_into_face_bodies(GCO_Block* block, int body)
{
    const int entry_count = block->num_ents;
    const int rc = split_brep_into_face_bodies(block, body);
    if (rc == FACE_SPLIT_OK) return rc;
    for (int id = entry_count; id < block->num_ents; ++id) remove_gco_entity(block->gco_data, id);
    block->num_ents = entry_count;
    return rc;
}
