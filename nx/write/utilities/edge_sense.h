// The sense of an NX curve or edge against the neutral curve or edge it was made from.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// Whether the entity type (an edge, conic, string or pcurve) has a sense to compare.
bool has_curve_sense(int entity_type);
// -1 when the NX curve starts at the neutral curve's end (opposite sense), else 1 (also for an
// entity without a sense or end points that cannot be had). The slot count bounds the ids the
// model names (an edge's vertices, the curve in the trace).
int edge_sense_in_block_ug(GCO_Data* slots, int count, int id, tag_t tag);
// The same with ids known only to be in the block when not negative.
int compare_edge_sense_ug(GCO_Data* slots, int id, tag_t tag);
