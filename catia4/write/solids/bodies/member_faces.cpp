/*
 * Lends the shared STDFACE display settings to the faces a larger element gathers, writes such a
 * face, and checks the ids that lead to faces and B-reps. The settings row is changed in place in
 * catia_write_settings, so a caller masks it, writes its member faces and then restores it from
 * the values it was handed.
 */
#include "catia4/write/solids/bodies/member_faces.h"

#include <cstdint>

#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/solids/faces/face_writer.h"
#include "catia4/write/write_settings.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"

namespace {

int* face_row()
{
    return catia_write_settings.visu_settings_table[CATIA_VISU_STDFACE].options;
}

} // namespace

Catia_Face_Display_Kept mask_member_face_display_catia(int mask)
{
    int* row = face_row();
    // Taken before the row is overwritten; nested calls must be restored in reverse order to bring
    // back the first values.
    const Catia_Face_Display_Kept kept{row[CATIA_VISU_DISPMODE], row[CATIA_VISU_BOUNDSHO],
                                       row[CATIA_VISU_ISOSHO]};
    const int shown = mask == 0 ? 1 : 0;
    row[CATIA_VISU_DISPMODE] = 0;
    row[CATIA_VISU_BOUNDSHO] = shown;
    row[CATIA_VISU_ISOSHO] = shown;
    return kept;
}

void restore_face_display_catia(const Catia_Face_Display_Kept& kept)
{
    int* row = face_row();
    row[CATIA_VISU_DISPMODE] = kept.dispmode;
    row[CATIA_VISU_BOUNDSHO] = kept.boundsho;
    row[CATIA_VISU_ISOSHO] = kept.isosho;
}

int write_member_face_catia(int context, GCO_Block* block, int face_id, int member, int32_t face[2])
{
    // Saved before the face's own name can take its place, and put back below whatever status the
    // face write gives.
    std::optional<std::string> kept = save_pending_name_catia();
    if (catia_write_settings.use_tag) set_ident_from_name_catia(block, face_id);
    const int status = wr_face_catia(context, block, face_id, member, &face[0], &face[1]);
    if (catia_write_settings.use_tag) restore_pending_name_catia(kept);
    return status;
}

const GCO_Data* member_face_slot_catia(const GCO_Block* block, int face_id)
{
    if (face_id < 0 || face_id >= block->num_ents) return nullptr;
    // Only the header and its type are checked, so the slot's entity may still be null.
    const GCO_Data* slot = &block->gco_data[face_id];
    if (slot->header == nullptr || slot->header->entity_type != GCO_FACE) return nullptr;
    return slot;
}

GCO_Brep* solid_brep_catia(GCO_Block* block, int id, int type)
{
    if (id < 0 || id >= block->num_ents) return nullptr;
    GCO_Data& slot = block->gco_data[id];
    if (slot.header == nullptr || slot.header->entity_type != type || slot.entity == nullptr)
        return nullptr;
    auto* brep = static_cast<GCO_Brep*>(slot.entity);
    if (brep->nshells < 0 || (brep->nshells > 0 && brep->nfaces == nullptr)) return nullptr;
    // Summed in 64 bits: two shells of 2,000,000,000 faces give 4,000,000,000, which is refused
    // below instead of overflowing an int.
    long long total = 0;
    for (int s = 0; s < brep->nshells; ++s) {
        if (brep->nfaces[s] < 0) return nullptr;
        total += brep->nfaces[s];
    }
    if (total > 0 && brep->faceid == nullptr) return nullptr;
    return total <= INT32_MAX ? brep : nullptr;
}
