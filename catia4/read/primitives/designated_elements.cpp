// Designated elements of the surface-based primitives.
#include "catia4/read/primitives/designated_elements.h"

#include <cstdlib>

#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/element_dispatch.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/primitives/primitive_codes.h"
#include "catia4/read/primitives/primitive_support.h"
#include "catia4/read/primitives/surface_primitives.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/solids/brep/bodies/skin_reader.h"
#include "catia4/read/solids/brep/faces/standalone_face.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/edits/psurface_corner_snap.h"
#include "runtime/messages.h"

namespace {

// Counted in values of eight bytes, so the first buffer is 4000 bytes.
constexpr int VALUE_BUFFER = 500;
constexpr double CORNER_SNAP = 0.0001;
// Room made before a face or skin is read: its values and a margin.
constexpr int READER_MARGIN = 16;

// Header and entity are both tested first, so a slot that was never filled counts as no solid.
bool is_solid_slot(const GCO_Data& s)
{
    return s.header && s.entity &&
           (s.header->entity_type == GCO_BREP || s.header->entity_type == GCO_OPEN_SOLID);
}

} // namespace

// Fills in everything but `first`, which the read routines set once the element has a slot.
int designated_info_v4(int model, int element, Designated_V4* d)
{
    d->element = element;
    return entity_info(model, element, &d->ptype, &d->stype, &d->lmat, &d->layer, &d->sho,
                       &d->colour, &d->coldef);
}

int read_designated_element_v4(int model, Designated_V4* d, int usage, int* gco_ids,
                               GCO_Block* block, int* next)
{
    // The buffer comes from malloc and is passed by address with its capacity, so the callee can
    // exchange it for a larger one. It is freed with std::free on both paths below; if the
    // allocation fails, the capacity says 0.
    unsigned char* values = static_cast<unsigned char*>(std::malloc(8 * VALUE_BUFFER));
    int capacity = values ? VALUE_BUFFER : 0;
    const int status = read_element_buffer_v4(&model, &d->element, d->lmat, &values, &capacity);
    if (status != V4_OK || !primitive_room_v4(block, next, 1)) {
        std::free(values);
        return DESIGNATED_NO_VALUES;
    }
    // Taken after room was made, because growing the block may move gco_data and the address of
    // the slot is passed on below.
    const int id = *next;
    const int result = read_element_gco(model, d->element, values, d->lmat, d->ptype, d->stype,
                                        d->layer, usage, &block->gco_data[id]);
    std::free(values);
    // Leaves before *next moves and before the id is noted, so the slot can be used again and
    // gco_ids does not name it.
    if (result != 0) return DESIGNATED_REFUSED;
    set_gco_id(gco_ids, d->element, id);
    block->gco_data[id].he_id = d->element;
    d->first = id;
    ++*next;
    return DESIGNATED_READ;
}

int read_designated_face_v4(int model, Designated_V4* d, int* gco_ids, GCO_Block* block, int* next)
{
    // The sum is made in long long so that a large lmat cannot overflow an int.
    if (!primitive_room_v4(block, next, static_cast<long long>(d->lmat) + READER_MARGIN))
        return PRIMITIVE_FAILED;
    // Noted before the reader runs, because the reader moves *next past the slots it fills.
    d->first = *next;
    const int result = read_face_gco(model, d->element, d->lmat, d->layer, gco_ids, block, next);
    // Success is believed only if the first slot really holds a solid, since later steps look for
    // the faces there. Other results of the reader go back unchanged.
    if (result == 0 && !is_solid_slot(block->gco_data[d->first])) return PRIMITIVE_FAILED;
    return result;
}

int read_designated_skin_v4(int model, Designated_V4* d, int* gco_ids, GCO_Block* block, int* next)
{
    if (!primitive_room_v4(block, next, static_cast<long long>(d->lmat) + READER_MARGIN))
        return PRIMITIVE_FAILED;
    d->first = *next;
    const int result = RD_skin_CATIA(model, d->element, 0, d->colour, d->coldef, DESIGNATED_SKIN,
                                     gco_ids, block, next, nullptr);
    if (result == 0 && !is_solid_slot(block->gco_data[d->first])) return PRIMITIVE_FAILED;
    return result;
}

// Finds face k of the first shell, counted from 0. Each id on the way is checked against the block
// and each slot for its type, so a broken link gives null with face_id -1 instead of a wild read.
GCO_Face* solid_face_v4(GCO_Block* block, int solid, int k, int* face_id)
{
    *face_id = -1;
    if (solid < 0 || solid >= block->max_ents || !is_solid_slot(block->gco_data[solid]))
        return nullptr;
    const GCO_Brep* b = static_cast<const GCO_Brep*>(block->gco_data[solid].entity);
    if (!b->faceid || b->nshells < 1 || !b->nfaces || k < 0 || k >= b->nfaces[0]) return nullptr;
    const int f = b->faceid[k];
    if (f < 0 || f >= block->max_ents) return nullptr;
    const GCO_Data& s = block->gco_data[f];
    if (!s.header || s.header->entity_type != GCO_FACE || !s.entity) return nullptr;
    *face_id = f;
    return static_cast<GCO_Face*>(s.entity);
}

// The upper limit for k in solid_face_v4; a slot that is no solid counts as one without faces.
int solid_first_shell_faces_v4(GCO_Block* block, int solid)
{
    if (solid < 0 || solid >= block->max_ents || !is_solid_slot(block->gco_data[solid])) return 0;
    const GCO_Brep* b = static_cast<const GCO_Brep*>(block->gco_data[solid].entity);
    return b->nshells >= 1 && b->nfaces ? b->nfaces[0] : 0;
}

int carry_designated_v4(GCO_Block* block, const Designated_V4& d, const Transform4x3& t)
{
    if (d.first < 0 || d.first >= block->max_ents) return -1;
    GCO_Data* slot = &block->gco_data[d.first];
    // Faces and skins were read as whole solids and are carried as such. For the rest the slot
    // decides, as an element read by itself may have become a plane or a surface.
    if (d.ptype == DESIGNATED_FACE || d.ptype == DESIGNATED_SKIN)
        return carry_brep_v4(block, d.first, t);
    if (slot->header && slot->header->entity_type == GCO_PLANE) return carry_plane_v4(slot, t);
    return carry_psurface_v4(slot, t);
}

// Ids out of range and slots that hold no psurface, such as planes, are passed over without a
// message. The corners are snapped in every case, the redefinition with cu and cv depends on the
// prim_surf setting.
void simplify_prim_surface_v4(GCO_Block* block, int id, int cu, int cv)
{
    if (id < 0 || id >= block->max_ents) return;
    GCO_Data& s = block->gco_data[id];
    if (!s.header || s.header->entity_type != GCO_PSURFACE || !s.entity) return;
    snap_psurface_corners(static_cast<GCO_Psurface*>(s.entity), CORNER_SNAP);
    if (catia4_driver_settings.prim_surf) redefine_prim_surface(block->gco_data, id, cu, cv);
}

void simplify_solid_faces_v4(GCO_Block* block, int solid, int faces, const char* line, int cu,
                             int cv)
{
    for (int k = 0; k < faces; ++k) {
        int face_id = -1;
        const GCO_Face* face = solid_face_v4(block, solid, k, &face_id);
        // A face that cannot be found is skipped and the rest still go through, so `faces` may be
        // larger than the shell. A surface shared by two faces is treated twice.
        if (!face) continue;
        const int surface = face->surfid;
        // The line is a format that takes the surface id, and it is printed before the range test,
        // so an id outside the block shows up too.
        if (line) print_info_message(line, surface);
        if (surface >= 0 && surface < block->max_ents)
            simplify_prim_surface_v4(block, surface, cu, cv);
    }
}
