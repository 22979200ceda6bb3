// The entity and layer mask test of the writer: which slots a write pass
// takes when a mask file was given (catia_write_settings.masks).
#pragma once

struct GCO_Data;

// 1 when the slot passes: always without a mask file; otherwise the mask
// entry of its kind times the layer entry of its layer (a layer outside the
// mask is judged by its kind's entry alone). A slot without a header passes
// on the kind entry 1.
int passes_entity_mask(const GCO_Data* slot);
inline int entity_in_mask_catia(const GCO_Data* slot)
{
    return passes_entity_mask(slot);
}
