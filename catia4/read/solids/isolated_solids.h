// CATIA V4 isolated solids (faceted solids without a history) read into
// facetted solids, one per body, with the solid's colour, tag and mass
// properties.
#pragma once

struct GCO_Block;

// The solid's bodies into slots from *num_ents on (room made before each).
// 0; the entity_info status when the solid cannot be queried; -1 on the
// other failures (bodies made before a failing one stay).
int RD_isol_CATIA(int model, int catia_id, GCO_Block* block, int* gco_ids, int* num_ents);
