/*
 * Decides whether a slot takes part in a write pass, from the mask entry of its kind and that of
 * its layer. passes_entity_mask settles the cases that need no lookup, then multiplies the two
 * entries, so a 0 in either one keeps the slot out.
 */
#include "catia4/write/entity_masks.h"

#include "catia4/write/write_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"

namespace {

constexpr char ARC_LETTER = 'a';

// The mask entry of the slot's kind, 1 for a kind the mask has no entry for.
int kind_entry(const GCO_Data* slot, const Catia_Write_Masks& m)
{
    switch (slot->header->entity_type) {
    case GCO_POINT: return m.entity[CATIA_MASK_POINT];
    case GCO_CONIC: {
        const auto* conic = static_cast<const GCO_Conic*>(slot->entity);
        // A conic slot without its entity cannot be told to be an arc and is judged by the conic
        // entry.
        const bool arc = conic != nullptr && conic->type == ARC_LETTER;
        return m.entity[arc ? CATIA_MASK_ARC : CATIA_MASK_CONIC];
    }
    // The point count is not looked at: a string of many points also goes by the line entry.
    case GCO_STRING: return m.entity[CATIA_MASK_LINE];
    case GCO_PCURVE: return m.entity[CATIA_MASK_CURVE];
    case GCO_PSURFACE:
    case GCO_TCYLINDER:
    case GCO_SREVOLUTION:
    case GCO_PLANE: return m.entity[CATIA_MASK_SURFACE];
    case GCO_VERTEX:
    case GCO_EDGE:
    case GCO_FACE:
    case GCO_OPEN_SOLID: return m.entity[CATIA_MASK_FACE];
    case GCO_BREP: return m.entity[CATIA_MASK_BREP];
    case GCO_FSOL: return m.entity[CATIA_MASK_SOLID];
    // Such a kind can still be held back by its layer, since 1 leaves the layer entry to decide.
    default: return 1;
    }
}

} // namespace

int passes_entity_mask(const GCO_Data* slot)
{
    const Catia_Write_Masks& m = catia_write_settings.masks;
    if (!m.given) return 1;
    if (slot == nullptr || slot->header == nullptr) return 1;
    const int entry = kind_entry(slot, m);
    const int layer = slot->header->layer_number;
    // The range test comes before the lookup because the layer number is used directly as an
    // index. The last usable layer is CATIA_LAYER_MASK_ENTRIES - 1.
    if (layer < 0 || layer >= CATIA_LAYER_MASK_ENTRIES) return entry;
    return entry * m.layer[layer];
}
