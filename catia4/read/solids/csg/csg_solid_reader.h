// The CSG solid reader: the solids of the current workspace that pass the
// masks, each through the history walk of the form csg_entity asks for, and
// the CSG solid made for each given its mass properties, TAG and COLOUR.
#pragma once

struct GCO_Block;

// CSG solids (smart solids with their history when that setting is on): 0,
// or -1 when the entity search fails.
int read_csg_gco(int model, int count, int workspace, const int* saved_mask, int* gco_ids,
                 GCO_Block* block, int* num_ents);
