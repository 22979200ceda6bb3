// The entity and layer mask test of the writer passes.
#include "catia4/read/driver_settings.h"
#include "gco/store/records.h"
#include "nx/write/prep/nx_model_prep.h"

namespace {

constexpr char CONIC_ARC = 'a';
constexpr int MASK_NO_ENTRY = -1;

// The entity_mask entry of the entity's kind; MASK_NO_ENTRY for a kind without one.
int mask_entry(const GCO_Data* slot)
{
    switch (slot->header->entity_type) {
    case GCO_POINT: return MASK_POINT;
    case GCO_CONIC: {
        const auto* conic = static_cast<const GCO_Conic*>(slot->entity);
        return conic != nullptr && conic->type == CONIC_ARC ? MASK_ARC : MASK_CONIC;
    }
    case GCO_STRING: return MASK_LINE;
    case GCO_TEXT: return MASK_TEXT;
    case GCO_PCURVE: return MASK_CURVE;
    case GCO_PSURFACE:
    case GCO_TCYLINDER:
    case GCO_SREVOLUTION:
    case GCO_PLANE: return MASK_SURFACE;
    case GCO_DIMENSION:
    case GCO_DIMENSION2:
    case GCO_XHATCH: return MASK_DIMENSION;
    case GCO_ESPACE: return MASK_AXIS;
    case GCO_VERTEX:
    case GCO_EDGE:
    case GCO_FACE:
    case GCO_OPEN_SOLID: return MASK_FACE;
    case GCO_BREP: return MASK_BREP;
    case GCO_FSOL: return MASK_ISOL;
    case GCO_PSOL:
    case GCO_CSOL: return MASK_CSG;
    default: return MASK_NO_ENTRY;
    }
}

} // namespace

int entity_passes_masks(const GCO_Data* slot)
{
    if (entity_mask[MASK_FILE_READ] == 0) return 1;
    if (slot == nullptr || slot->header == nullptr) return 1;
    const int entry = mask_entry(slot);
    if (entry == MASK_NO_ENTRY) return 1;
    const int layer = slot->header->layer_number;
    // A layer the mask cannot hold has no flag to clear it.
    const int flag = layer >= 0 && layer < LAYER_MASK_ENTRIES ? layer_mask[layer] : 1;
    return entity_mask[entry] * flag;
}
