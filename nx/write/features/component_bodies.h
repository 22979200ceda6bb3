// Operands of a CSG solid made of whole assembly components: a ditto's detail added to the work
// part as a component and its solids WAVE-linked into it, and the transform operation's
// patterns, scalings and mirror images of them.
#pragma once

#include "platform/nx/nx_uf.h"

struct GCO_Data;

// The bodies of the ditto's detail linked into the work part part_name: *count and *tags
// (malloc'd, the caller's). 0 or the status of the last failing step; -1 with no bodies for a
// work part not loaded, a transform that cannot be made orthonormal, a ditto not in the
// component part list or a component that brings no solid.
int wr_macroprimitive_ug(const char* part_name, GCO_Data* slots, int entity_count, int ditto_id,
                         int* count, tag_t** tags);

// The ditto's bodies repeated, scaled or mirrored by the transform primitive: *count and *tags
// (malloc'd, the caller's). 0, -1 when no body is left, or the status of the last failing step.
int wr_transform_ug(const char* part_name, GCO_Data* slots, int entity_count, int ditto_id,
                    int transform_id, int* count, tag_t** tags);
