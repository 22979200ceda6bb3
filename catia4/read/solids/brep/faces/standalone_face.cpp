/*
 * Reads one face into the slots after a reserved one, repairs its edges, then wraps it in an open
 * solid placed in the reserved slot. Control runs straight through read_face_gco: reserve, read,
 * repair, wrap, check, attach properties. When the read or a repair fails, what survives is the
 * geometry marked usage 'n', which keep_standalone_slots packs down from the reserved slot on. The
 * block's slots, the element-to-slot map in gco_ids and the *next counter have to change together,
 * or later reads would follow stale ids.
 */
#include "catia4/read/solids/brep/faces/standalone_face.h"

#include "catia4/read/gco_ids.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/solids/brep/brep_codes.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/face_repairs/face_split_repair.h"
#include "catia4/read/solids/brep/faces/face_reader.h"
#include "catia4/read/solids/brep/faces/surface_check_points.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/attributes/transform_settings.h"
#include "runtime/messages.h"

namespace {

enum { ONE_SHELL = 1, COMPLETE = 1 };

// The face's topology freed after a failed repair: its vertices and edges
// go, its surface and curves become standalone.
void release_face_topology(GCO_Block* block, int face_id, int end, int* gco_ids)
{
    // f and its edge list are read throughout the loop, so the face's own slot is emptied last.
    GCO_Face* f = brep_face(block, face_id);
    if (!f) return;
    set_slot_usage(block, f->surfid, 'n');
    const int total = static_cast<int>(face_entry_count(f));
    for (int k = 0; k < total && f->edgeptr; ++k) {
        const int e = f->edgeptr[k];
        const GCO_Edge* edge = e > 0 && e < end ? brep_edge(block, e) : nullptr;
        if (!edge) continue;
        if (edge->curvid > 0 && edge->curvid < end) set_slot_usage(block, edge->curvid, 'n');
        // A vertex shared by two edges is met twice; the type test passes over it once its slot
        // has been emptied.
        for (int v : edge->vertid)
            if (v > 0 && v < end && brep_slot_type(block, v) == GCO_VERTEX)
                empty_brep_slot(block->gco_data, v);
        GCO_Data& s = block->gco_data[e];
        // The element number is used before the slot is emptied, and the map entry is reset only
        // while it still names this edge.
        if (s.he_id > 0 && gco_id_of(gco_ids, s.he_id) == e) set_gco_id(gco_ids, s.he_id, -1);
        empty_brep_slot(block->gco_data, e);
        block->gco_data[e].he_id = 0;
    }
    const int element = block->gco_data[face_id].he_id;
    if (gco_id_of(gco_ids, element) == face_id) set_gco_id(gco_ids, element, -1);
    empty_brep_slot(block->gco_data, face_id);
}

bool make_open_solid(GCO_Block* block, int s, int face_id)
{
    const int32_t nfaces[1] = {1}, faces[1] = {face_id};
    GCO_Brep* b = create_bsolid(GCO_BSOLID_FULL, COMPLETE, ONE_SHELL, nfaces, faces);
    GCO_Header* h = brep_header(GCO_OPEN_SOLID, block->gco_data[face_id].header->layer_number, 'n');
    if (!b || !h) {
        free_brep(&b);
        free_entity_header(&h);
        return false;
    }
    // Both records exist by now, so a failure above leaves slot s as it was and the caller can
    // give up the whole range.
    empty_brep_slot(block->gco_data, s);
    block->gco_data[s].entity = b;
    block->gco_data[s].header = h;
    return true;
}

void validation_props(GCO_Block* block, int s, int face, double* acc)
{
    // A fresh accumulator has a weight sum of -1, so a face that added nothing gets no attribute,
    // and the division below cannot meet a zero. The sums are divided in place: with acc[1] = 4
    // and acc[2] = 10 the stored x is 2.5.
    if (!catia4_solid_settings.mprops || !(acc[1] > 0)) return;
    for (int c = 2; c < 5; ++c) acc[c] /= acc[1];
    add_named_double_array_attribute(block->gco_data, s, GCO_ATTR_MPROPS_CODE, GCO_ATTR_MPROPS_NAME,
                                     5, acc);
    print_read_message("Validation props for face catia id %d\n", face);
    print_read_message("    Surface Area %g\n", acc[1]);
    print_read_message("    X c.o.g.     %g\n", acc[2]);
    print_read_message("    Y c.o.g.     %g\n", acc[3]);
    print_read_message("    Z c.o.g.     %g\n", acc[4]);
}

int finish(int* next, int end)
{
    *next = end;
    reader_state_v4.item_start = end;
    return end;
}

} // namespace

// Packs in one upward pass, so to must not lie above from. With from 11, end 14, to 10 and a
// non-standalone entity in 12, the surface in 11 goes to 10, slot 12 is freed, the curve in 13
// goes to 11, and 12 is returned.
int keep_standalone_slots(GCO_Block* block, int from, int end, int to, int* gco_ids)
{
    for (int id = from; id < end && id < block->max_ents; ++id) {
        GCO_Data& s = block->gco_data[id];
        if (!s.header || s.header->usage != 'n' || !s.entity) {
            if (s.he_id > 0 && gco_id_of(gco_ids, s.he_id) == id) set_gco_id(gco_ids, s.he_id, -1);
            empty_brep_slot(block->gco_data, id);
            continue;
        }
        if (id != to) {
            empty_brep_slot(block->gco_data, to);
            block->gco_data[to] = s;
            // The copy above handed the pointers to the new slot; clearing the old one leaves them
            // a single owner.
            s = GCO_Data{0, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
            const int he = block->gco_data[to].he_id;
            if (he > 0) set_gco_id(gco_ids, he, to);
            print_read_message("Entity with gco_id %d moved to gco_id %d\n", id, to);
        }
        ++to;
    }
    return to;
}

int read_face_gco(int model, int face, int lmat, int layer, int* gco_ids, GCO_Block* block,
                  int* next)
{
    const int s = *next;
    reader_state_v4.item_start = s;
    if (!brep_room(block, s, 1)) return FACE_READ_ERROR;
    empty_brep_slot(block->gco_data, s);
    double acc[FACE_ACCUMULATOR_SIZE];
    start_face_accumulator(acc);
    int ngco = s + 1;
    const int status = RD_face_CATIA(model, face, lmat, layer, s, gco_ids, block, &ngco, acc);
    if (status < 0) {
        // ngco still at s + 1 means no slot was counted, so *next stays where it was and slot s
        // can be taken again.
        if (ngco == s + 1) return status;
        finish(next, keep_standalone_slots(block, s + 1, ngco, s, gco_ids));
        return status;
    }
    const int face_id = gco_id_of(gco_ids, face);
    if (!brep_face(block, face_id)) {
        abandon_slots(block, s, ngco, gco_ids);
        return FACE_READ_ERROR;
    }
    // Both repairs can move ngco, and the second is not tried once the first has failed.
    if (split_single_edge_faces(face_id, block, &ngco) != 0 ||
        rebuild_null_face_edges(face_id, block, &ngco) != 0) {
        print_error_message("Error: in face processing - geometry will be saved\n");
        release_face_topology(block, face_id, ngco, gco_ids);
        finish(next, keep_standalone_slots(block, s + 1, ngco, s, gco_ids));
        return FACE_READ_ERROR;
    }
    if (!make_open_solid(block, s, face_id)) {
        abandon_slots(block, s, ngco, gco_ids);
        return FACE_READ_ERROR;
    }
    print_read_message("  face catia id %d gco tsurf id %d\n", face, s);
    set_gco_id(gco_ids, face, s);
    block->gco_data[s].he_id = face;
    // The result of the check is not looked at: a point that cannot be projected does not fail the
    // face.
    if (surf_check) {
        // The check bounds ids by the block's count, which does not hold these slots yet.
        Counted_Slots counted(block, ngco);
        check_face_surface(nullptr, block, face_id);
    }
    validation_props(block, s, face, acc);
    finish(next, ngco);
    return BREP_OK;
}
