// The division of multi-valued fillets, chamfers and thicknesses of a CSG
// solid into one feature primitive per value, with the operations that apply
// each added to the solid's history.
#pragma once

#include "gco/store/gco_block.h"

// status: 0; -1 when a feature has no value record or a psol copy fails.
void split_fillet_chamfer_operations(GCO_Block* block, int csol_id, int* status);
// status: 0; the failing girsec or girseg status; -1 when a copy fails.
void split_thickness_operations(GCO_Block* block, int csol_id, int* status);

// The index of the first candidate edge, not yet attached, that shares a
// vertex with the edge (its first vertex tried against all before its
// second); that candidate is marked attached. -1 when none.
int next_tangent_edge(const GCO_Block* block, int edge, int count, const int* candidates,
                      bool* attached);
