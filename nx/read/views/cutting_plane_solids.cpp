/*
 * Builds a section's cutting plane as real entities in the block, either as a bounded face with
 * full topology or as two triangles. Both ways reserve slots first, fill them past the current end
 * of the block, and raise num_ents only when the records are in place, so a failure leaves nothing
 * counted. Colour, opacity, label and view state follow once the entities count. The face version
 * also redirects the symbol's tg_id to the new group, while the facetted version lists its solid
 * in the symbol's graphics.
 */
#include "nx/read/views/cutting_plane_solids.h"

#include <algorithm>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "nx/read/views/cutting_plane_frames.h"
#include "nx/read/views/view_visibility.h"

namespace {

constexpr int CORNERS = 4;
constexpr int FACE_SLOTS = 16; // plane, 4 vertices, 4 strings, 4 edges, face, solid, detail
constexpr int OPEN_SOLID_COMPLETE = 1;
constexpr int ONE_SHELL = 1;
constexpr int ONE_LOOP = 1;
constexpr int PLANE_OPACITY = 100;
constexpr int FSOL_POINTS = 4;
constexpr int FSOL_FACETS = 2;

// Slot offsets of the face's entities from its first slot.
enum Face_Slot : int {
    // The records refer to one another by these offsets, some before the target slot is filled, so
    // the offsets and FACE_SLOTS have to change together.
    PLANE_SLOT = 0,
    VERTEX_SLOT = 1,
    STRING_SLOT = 5,
    EDGE_SLOT = 9,
    FACE_SLOT = 13,
    SOLID_SLOT = 14,
    DETAIL_SLOT = 15,
};

// Grows the block by just the shortfall: with 95 of 100 slots used and 16 wanted, need is 111 and
// 11 are added. The sum is done in long long so that it can't overflow an int.
bool room_for(GCO_Block* block, int n)
{
    const long long need = static_cast<long long>(block->num_ents) + n;
    return need <= block->max_ents ||
           expand_gco_block(block, static_cast<int>(need - block->max_ents)) == 0;
}

// The record in the slot with its header; false (the record freed) when either is missing.
template <class T>
bool put(GCO_Block* block, int id, int type, int layer, char usage, T* record,
         void (*free_record)(T**), int tg_id)
{
    GCO_Data& s = block->gco_data[id];
    // A null record means its create call failed; it passes through here so that callers have a
    // single result to test.
    s.header = record == nullptr
                   ? nullptr
                   : create_entity_header(GCO_HEADER_FULL, type, layer, GCO_REALM_MODEL, DRAFT_YES,
                                          DRAFT_YES, usage);
    // The record belongs to this function from the moment of the call, so callers never free it,
    // whether or not it was stored.
    if (s.header == nullptr) {
        if (record != nullptr) free_record(&record);
        return false;
    }
    s.entity = record;
    s.he_id = 0;
    s.tg_id = tg_id;
    return true;
}

// The slots from..to-1 emptied again, as a new block has them.
void empty_slots(GCO_Block* block, int from, int to)
{
    // Undoes a partly built face. Slots that were never reached have no header or entity, hence
    // the test before the entity is freed; the header goes after it.
    for (int id = from; id < to; ++id) {
        GCO_Data& s = block->gco_data[id];
        if (s.header != nullptr && s.entity != nullptr) free_gco_entity(block->gco_data, id);
        free_attributes(&s.attributes);
        gco_free(s.header);
        s = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    }
}

bool plane_and_vertices(GCO_Block* block, int e, const Cutting_Plane_Place& p, int tg,
                        const double o[3], const double x[3], const double y[3], const double z[3],
                        const double corners[4][3])
{
    // The plane's equation is z . p + d = 0: with z = (0, 0, 1) and the origin at height 5, d is
    // -5.
    const double d = -(z[0] * o[0] + z[1] * o[1] + z[2] * o[2]);
    if (!put(block, e + PLANE_SLOT, GCO_PLANE, p.layer, DRAFT_USAGE_SERVING,
             create_plane(GCO_PLANE_FULL, z[0], z[1], z[2], d, o, x, y), free_plane, tg))
        return false;
    for (int k = 0; k < CORNERS; ++k) {
        // Corner k starts side k and ends side k - 1.
        const int edges[2] = {e + EDGE_SLOT + k, e + EDGE_SLOT + (k + CORNERS - 1) % CORNERS};
        if (!put(block, e + VERTEX_SLOT + k, GCO_VERTEX, p.layer, DRAFT_USAGE_SERVING,
                 create_vertex(GCO_VERTEX_FULL, corners[k], e + SOLID_SLOT, 2, edges), free_vertex,
                 tg))
            return false;
    }
    return true;
}

// Each side is a straight string plus the edge that lies on it. The remainder closes the outline:
// with e = 100, side 3 is string 108 and edge 112, running from vertex 104 back to vertex 101.
bool sides(GCO_Block* block, int e, const Cutting_Plane_Place& p, int tg,
           const double corners[4][3])
{
    for (int k = 0; k < CORNERS; ++k) {
        const double* a = corners[k];
        const double* b = corners[(k + 1) % CORNERS];
        if (!put(block, e + STRING_SLOT + k, GCO_STRING, p.layer, DRAFT_USAGE_SERVING,
                 create_string(GCO_STRING_SEGMENT, a[0], a[1], a[2], b[0], b[1], b[2],
                               GCO_STRING_END),
                 free_string, tg))
            return false;
        // The sheet has a single face, so each edge has nothing on its other side.
        const int faces[2] = {e + FACE_SLOT, GCO_ID_NONE};
        const int ends[2] = {e + VERTEX_SLOT + k, e + VERTEX_SLOT + (k + 1) % CORNERS};
        if (!put(block, e + EDGE_SLOT + k, GCO_EDGE, p.layer, DRAFT_USAGE_SERVING,
                 create_edge(GCO_EDGE_FULL, e + STRING_SLOT + k, 1, faces, ends), free_edge, tg))
            return false;
    }
    return true;
}

bool face_solid_detail(GCO_Block* block, int e, const Cutting_Plane_Place& p, int tg)
{
    GCO_Face* face =
        create_face(GCO_FACE_FULL, e + SOLID_SLOT, e + PLANE_SLOT, ONE_LOOP, CORNERS, 1);
    // The edge list is filled before put takes the face over, because put may free it. The edges
    // are listed in corner order, so the loop runs round the outline.
    if (face != nullptr) {
        face->nedges[0] = CORNERS;
        for (int k = 0; k < CORNERS; ++k) face->edgeptr[k] = e + EDGE_SLOT + k;
    }
    if (!put(block, e + FACE_SLOT, GCO_FACE, p.layer, DRAFT_USAGE_SERVING, face, free_face, tg))
        return false;
    const int nfaces[1] = {1}, faceids[1] = {e + FACE_SLOT};
    if (!put(block, e + SOLID_SLOT, GCO_OPEN_SOLID, p.layer, GCO_USAGE_TOP,
             create_bsolid(GCO_BSOLID_FULL, OPEN_SOLID_COMPLETE, ONE_SHELL, nfaces, faceids),
             free_brep, tg))
        return false;
    const int members[1] = {e + SOLID_SLOT};
    return put(block, e + DETAIL_SLOT, GCO_GROUP, p.layer, GCO_USAGE_TOP,
               create_detail(GCO_GROUP_MEMBERS, 1, members), free_detail, tg);
}

// COLOUR and OPACITY, TAG, and the view state, as the entity's part takes them.
void mark_made(GCO_Block* block, int id, const Cutting_Plane_Place& p, bool coloured, bool named)
{
    // The detail gets no colour or opacity, and the face no label. A negative colour skips the
    // colour attribute alone; opacity is still set. num_ents is handed on to the view call, so it
    // has to count the entity already.
    GCO_Data* slots = block->gco_data;
    if (coloured && p.colour >= 0) add_colour_attribute(slots, id, GCO_COLOUR_SOURCE_RGB, p.colour);
    if (coloured) add_opacity_attribute(slots, id, PLANE_OPACITY);
    if (named && p.label != nullptr && p.label[0] != '\0') add_tag_attribute(slots, id, p.label);
    set_3d_view_vis_attribute(block->num_ents, slots, id, p.view_id, p.view_tag,
                              VIEW_VIS_VIEW_DEPENDENT);
}

} // namespace

int make_cutting_plane_face_ug(GCO_Block* block, const Cutting_Plane_Place& place,
                               const double origin[3], const double x[3], const double y[3],
                               const double z[3], const double corners[4][3])
{
    // room_for comes last so that a bad argument is refused before the block grows.
    if (block == nullptr || origin == nullptr || x == nullptr || y == nullptr || z == nullptr ||
        corners == nullptr || place.symbol_id < 0 || place.symbol_id >= block->num_ents ||
        !room_for(block, FACE_SLOTS))
        return -1;
    const int e = block->num_ents;
    // Read before the symbol's tg_id is changed below: all sixteen entities, the detail included,
    // take the old value. If that was 40 and e is 100, they get 40 and the symbol then gets 115.
    const int tg = block->gco_data[place.symbol_id].tg_id;
    if (!plane_and_vertices(block, e, place, tg, origin, x, y, z, corners) ||
        !sides(block, e, place, tg, corners) || !face_solid_detail(block, e, place, tg)) {
        // num_ents still equals e here, so clearing the slots is enough to undo the attempt; any
        // added capacity stays.
        empty_slots(block, e, e + FACE_SLOTS);
        return -1;
    }
    block->num_ents = e + FACE_SLOTS;
    generate_face_edge_data_alt(block, e + FACE_SLOT);
    // The solid was stored as a top-level entity; now that the detail holds it, it becomes a
    // serving one and the detail alone stays on top.
    block->gco_data[e + SOLID_SLOT].header->usage = DRAFT_USAGE_SERVING;
    block->gco_data[place.symbol_id].tg_id = e + DETAIL_SLOT;
    mark_made(block, e + FACE_SLOT, place, true, false);
    mark_made(block, e + SOLID_SLOT, place, true, true);
    mark_made(block, e + DETAIL_SLOT, place, false, true);
    return e + SOLID_SLOT;
}

int make_cutting_plane_fsol_ug(GCO_Block* block, GCO_Dimension2* symbol,
                               const Cutting_Plane_Place& place, const double corners[4][3])
{
    if (block == nullptr || symbol == nullptr || corners == nullptr || place.symbol_id < 0 ||
        place.symbol_id >= block->num_ents || !room_for(block, 1))
        return -1;
    GCO_Fsol* fsol = create_fsol(GCO_FSOL_SIZES, FSOL_POINTS, FSOL_FACETS);
    if (fsol == nullptr) return -1;
    // Points are packed three doubles each, so corner 2 fills places 6 to 8.
    for (int k = 0; k < CORNERS; ++k) std::copy(corners[k], corners[k] + 3, fsol->points + 3 * k);
    // The two triangles share the diagonal from corner 0 to corner 2. made doubles as the next
    // facet index, so a degenerate first triangle leaves no gap.
    int made = set_fsol_facet_normal(fsol, 0, 0, 1, 2) == 0 ? 1 : 0;
    if (set_fsol_facet_normal(fsol, made, 0, 2, 3) == 0) ++made;
    // Set after both calls, since set_fsol_facet_normal checks the facet index against nfac:
    // lowering it to 1 earlier would have the second triangle refused.
    fsol->nfac = made;
    const int id = block->num_ents;
    // On failure put has already freed the solid, and num_ents has not moved.
    if (!put(block, id, GCO_FSOL, place.layer, DRAFT_USAGE_SERVING, fsol, free_fsol,
             block->gco_data[place.symbol_id].tg_id))
        return -1;
    block->num_ents = id + 1;
    GCO_Data* slots = block->gco_data;
    if (place.colour >= 0) add_colour_attribute(slots, id, GCO_COLOUR_SOURCE_RGB, place.colour);
    add_opacity_attribute(slots, id, PLANE_OPACITY);
    if (place.label != nullptr && place.label[0] != '\0') add_tag_attribute(slots, id, place.label);
    set_3d_view_vis_attribute(block->num_ents, slots, id, place.view_id, place.view_tag,
                              VIEW_VIS_VIEW_DEPENDENT);
    // A colour of -1 gives the solid no colour attribute, but its graphics entry holds 0.
    add_fsol_graphics_to_dim2(symbol, id, std::max(place.colour, 0));
    return id;
}
