/*
 * Edits the edge, face and solid records of one gco block in place, keeping the ids that refer to
 * each other in step. Face loops and solid shells are stored alike: one flat list of ids plus a
 * count for each run, so removing an entry moves the later ones down and lowers one count. Ids are
 * looked up through the fixer_ accessors, whose null result means the slot is not of the wanted
 * type. delete_face_from_solid builds on most of the other edits: it releases the face's edges,
 * takes the face off its solid, then clears surface and face.
 */
#include "geometry/topology/topology_edits.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/relations.h"
#include "geometry/topology/fixer_access.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

void release_gco_slot(GCO_Data* slots, int id)
{
    // Only the lower bound can be tested here, since the slot array comes without its length; the
    // caller keeps id inside the block.
    if (!slots || id < 0) return;
    GCO_Data& s = slots[id];
    free_gco_entity(slots, id);
    s.entity = nullptr;
    s.he_id = GCO_ID_NONE;
    // The header outlives the record, so its type must say empty or the slot would still pass for
    // the old entity.
    if (s.header) s.header->entity_type = GCO_EMPTY;
    if (s.attributes) free_attributes(&s.attributes);
    if (s.relations) free_relations(&s.relations);
}

namespace {

// Every edge of the gone vertex must end at it; an id that is no edge is foreign too.
bool edges_end_at(GCO_Block* block, const GCO_Vertex* vertex, int vertex_id)
{
    // A vertex without edges passes, so a lone vertex can be merged away.
    for (int i = 0; i < vertex->ncurves; ++i) {
        const GCO_Edge* e = fixer_edge(block, vertex->edgelist[i]);
        if (!e || (e->vertid[0] != vertex_id && e->vertid[1] != vertex_id)) return false;
    }
    return true;
}

} // namespace

// Everything that can fail comes before the first write, which is how a refusal leaves both
// vertices and their edges unchanged. Example: kept lists 5, 7 and gone lists 7, 9; kept ends with
// 5, 7, 7, 9, and edge 7, which joined the two, now has kept at both ends.
int merge_vertices(GCO_Block* block, int kept, int gone, double tol)
{
    if (kept == gone) return 0;
    GCO_Vertex* k = fixer_vertex(block, kept);
    GCO_Vertex* g = fixer_vertex(block, gone);
    if (!k || !g || k->solid != g->solid || distance3(k->org, g->org) > tol) return -1;
    if (!edges_end_at(block, g, gone)) return -1;
    const int total = k->ncurves + g->ncurves;
    // At least one element is asked for, because malloc of zero bytes may return null and would
    // look like a lack of memory.
    int32_t* list = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (total > 0 ? total : 1)));
    if (!list) return -1;
    if (k->ncurves > 0) std::memcpy(list, k->edgelist, sizeof(int32_t) * k->ncurves);
    if (g->ncurves > 0) std::memcpy(list + k->ncurves, g->edgelist, sizeof(int32_t) * g->ncurves);
    for (int i = 0; i < g->ncurves; ++i) {
        GCO_Edge* e = fixer_edge(block, g->edgelist[i]);
        // Both ends are tested, as a closed edge can start and end at the gone vertex.
        for (int end = 0; end < 2; ++end)
            if (e->vertid[end] == gone) e->vertid[end] = kept;
    }
    std::free(k->edgelist);
    k->edgelist = list;
    k->ncurves = total;
    // Must come last: gone's edge list is read up to this point, and g is not to be used
    // afterwards.
    release_gco_slot(block->gco_data, gone);
    return 0;
}

// Compacts the list in place; kept never runs ahead of i, so no unread entry is overwritten.
// Taking 4 out of 4, 9, 4, 6 leaves 9, 6 and ncurves 2.
int remove_edge_from_vertex(GCO_Vertex* vertex, int edge)
{
    if (!vertex || !vertex->edgelist) return 0;
    int kept = 0;
    for (int i = 0; i < vertex->ncurves; ++i)
        if (vertex->edgelist[i] != edge) vertex->edgelist[kept++] = vertex->edgelist[i];
    vertex->ncurves = kept;
    return 0;
}

// A seam edge stands in the face twice and only its first place is reported. A null face falls
// through to the -1 result.
int find_edge_in_face(const GCO_Face* face, int edge, int* domain, int* position,
                      int* face_position)
{
    int first = 0;
    for (int d = 0; face && d < face->ndom; ++d) {
        for (int j = 0; j < face->nedges[d]; ++j) {
            if (face->edgeptr[first + j] != edge) continue;
            *domain = d;
            *position = j;
            *face_position = first + j;
            return 0;
        }
        first += face->nedges[d];
    }
    *domain = -1;
    return -1;
}

namespace {

// Index of the domain's first entry in the face-wide arrays: with counts 3, 2, 4, domain 2 starts
// at 5.
int domain_start(const GCO_Face* face, int domain)
{
    int first = 0;
    for (int d = 0; d < domain; ++d) first += face->nedges[d];
    return first;
}

// Moves the entries from `from` on down by `count` places.
void shift_entries_down(GCO_Face* face, int from, int count)
{
    // The total is taken from the domain counts, so callers must lower or drop a count only after
    // this call.
    const int total = static_cast<int>(face_entry_count(face));
    for (int i = from; i < total; ++i) {
        face->edgeptr[i - count] = face->edgeptr[i];
        face->direction[i - count] = face->direction[i];
        if (face->edgecurve) face->edgecurve[i - count] = face->edgecurve[i];
    }
    // The last places still hold pointers that were also moved down; nulling them leaves each
    // (u,v) curve with one owner, so it cannot be freed twice.
    if (face->edgecurve)
        for (int i = total - count; i < total; ++i) face->edgecurve[i] = nullptr;
}

// Drops an empty domain's count from the list.
void drop_domain_count(GCO_Face* face, int domain)
{
    for (int d = domain + 1; d < face->ndom; ++d) face->nedges[d - 1] = face->nedges[d];
    --face->ndom;
}

} // namespace

int remove_face_domain(int domain, GCO_Face* face)
{
    if (!face || domain < 0 || domain >= face->ndom) {
        print_error_message("Error - face domain removal is required for a non\n");
        print_error_message("existing face domain\n");
        return REMOVE_DOMAIN_MISSING;
    }
    // With counts 3, 2, 4 and domain 1, first is 3 and count 2: entries 5 to 8 move to 3 to 6,
    // places 7 and 8 lose their curve pointers, and the counts become 3, 4.
    const int first = domain_start(face, domain);
    const int count = face->nedges[domain];
    if (face->edgecurve)
        for (int i = first; i < first + count; ++i)
            if (face->edgecurve[i]) free_pcurve(&face->edgecurve[i]);
    // The counts still include the removed run while the entries move.
    shift_entries_down(face, first + count, count);
    drop_domain_count(face, domain);
    return 0;
}

// pos is face-wide, as find_edge_in_face gives it in face_position, and must lie in the given
// domain; neither is checked here.
int remove_face_entry(GCO_Face* face, int domain, int pos)
{
    if (face->edgecurve && face->edgecurve[pos]) free_pcurve(&face->edgecurve[pos]);
    shift_entries_down(face, pos + 1, 1);
    return --face->nedges[domain] == 0 ? 1 : 0;
}

int remove_face_from_solid_list(GCO_Block* block, int solid_id, int face_id)
{
    GCO_Brep* solid = fixer_solid(block, solid_id);
    if (!solid) return 0;
    // Counted before the shell's count drops, so the shift below reaches the last id of the last
    // shell.
    const int total = static_cast<int>(brep_face_count(solid));
    int first = 0;
    for (int s = 0; s < solid->nshells; ++s) {
        for (int j = 0; j < solid->nfaces[s]; ++j) {
            if (solid->faceid[first + j] != face_id) continue;
            for (int i = first + j + 1; i < total; ++i) solid->faceid[i - 1] = solid->faceid[i];
            --solid->nfaces[s];
            return 1;
        }
        first += solid->nfaces[s];
    }
    return 0;
}

// delete_face_from_solid does not call this, so a solid that lost its last face stays until the
// caller asks. A solid of several shells is kept even when they are all empty.
void clear_solid_if_empty(GCO_Block* block, int solid_id)
{
    GCO_Brep* solid = fixer_solid(block, solid_id);
    if (solid && solid->nshells == 1 && solid->nfaces[0] == 0)
        clear_gco_entity(block->gco_data, solid_id);
}

namespace {

bool solid_lists_face(const GCO_Brep* solid, int face_id)
{
    const int total = static_cast<int>(brep_face_count(solid));
    for (int i = 0; i < total; ++i)
        if (solid->faceid[i] == face_id) return true;
    return false;
}

// An edge of one face, this one: off its vertices, then gone with its curve.
void delete_lone_edge(GCO_Block* block, int edge_id, const GCO_Edge* edge)
{
    for (int end = 0; end < 2; ++end) {
        GCO_Vertex* v = fixer_vertex(block, edge->vertid[end]);
        if (!v) continue;
        // All occurrences go at once, so for a closed edge the first pass already empties the
        // vertex of it.
        remove_edge_from_vertex(v, edge_id);
        if (v->ncurves == 0) clear_gco_entity(block->gco_data, edge->vertid[end]);
    }
    if (fixer_slot_type(block, edge->curvid) >= 0) clear_gco_entity(block->gco_data, edge->curvid);
    // The edge goes last because its record supplies the vertex and curve ids used above.
    clear_gco_entity(block->gco_data, edge_id);
}

// What the face alone used goes; a shared edge keeps its other face. A seam met
// twice is dropped to one face the first time and deleted the second.
void release_face_entries(GCO_Block* block, int face_id, const GCO_Face* face)
{
    const int total = static_cast<int>(face_entry_count(face));
    for (int i = 0; i < total; ++i) {
        const int entry = face->edgeptr[i];
        // A negative entry is a vertex loop: the vertex id with its sign changed, so -12 means
        // vertex 12.
        if (entry < 0) {
            if (fixer_vertex(block, -entry)) clear_gco_entity(block->gco_data, -entry);
            continue;
        }
        GCO_Edge* edge = fixer_edge(block, entry);
        if (!edge) continue;
        if (edge->nface == 2) {
            // The remaining face must end up in faceid[0], the place read once nface is 1.
            if (edge->faceid[0] == face_id) edge->faceid[0] = edge->faceid[1];
            edge->nface = 1;
        } else if (edge->nface == 1 && edge->faceid[0] == face_id) {
            delete_lone_edge(block, entry, edge);
        }
    }
}

// Faces of one model may share a surface slot (readers keep one record for a base surface); the
// surface goes only with its last face.
bool surface_used_elsewhere(GCO_Block* block, int surface_id, int face_id)
{
    for (int id = 0; id < block->num_ents; ++id) {
        if (id == face_id) continue;
        const GCO_Face* other = fixer_face(block, id);
        if (other && other->surfid == surface_id) return true;
    }
    return false;
}

} // namespace

int delete_face_from_solid(GCO_Block* block, int face_id)
{
    GCO_Face* face = fixer_face(block, face_id);
    if (!face) return DELETE_FACE_NOT_FACE;
    const int solid_id = face->solid;
    GCO_Brep* solid = fixer_solid(block, solid_id);
    // Tested before anything is released, so a refused call leaves the block as it was.
    if (!solid || brep_face_count(solid) == 0 || !solid_lists_face(solid, face_id))
        return DELETE_FACE_BAD_SOLID;
    release_face_entries(block, face_id, face);
    remove_face_from_solid_list(block, solid_id, face_id);
    solid->complet = 1;
    block->gco_data[solid_id].header->entity_type = GCO_OPEN_SOLID;
    // The surface id is read from the face record, hence the face itself is cleared after its
    // surface.
    if (fixer_slot_type(block, face->surfid) >= 0 &&
        !surface_used_elsewhere(block, face->surfid, face_id))
        clear_gco_entity(block->gco_data, face->surfid);
    clear_gco_entity(block->gco_data, face_id);
    return 0;
}
