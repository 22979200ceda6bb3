// The parent edges of fillets and chamfers: the curves their picks name read
// as ZID edges of the feature, repaired, and chained into tangent paths.
#pragma once

#include "gco/store/gco_block.h"

struct Fillet_Chamfer_Values;

// Fills the parent edge list of the feature psol (gco id `feature`). status:
// -10 when the picks found no edge at all, else the last step's status.
int read_feature_edges_gco(int model, int feature_type, int primitive,
                           const Fillet_Chamfer_Values* values, int* gco_ids, GCO_Block* block,
                           int feature, int* status);
// Adds the curve element as parent edges (one per member of a composite
// curve), or nothing when a parent edge already runs along it.
void add_parent_edge_gco(int model, int curve, GCO_Block* block, int feature, int* status);
// Groups the parent edges into tangent paths, merges their meeting vertices
// and orders the list path by path.
void chain_parent_edges_gco(GCO_Block* block, int feature, int* status);
