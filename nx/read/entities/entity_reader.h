// The entity reading driver: the listed NX objects of one part into consecutive slots of the gco
// block, each by its type's reader, finished and logged, then the passes after the loop.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// Reads count objects of tags (count_ents_ug's list; the feature pre-pass may swap entries) into
// slots from *num_ents on, never past capacity, and returns the counter after the read (also left
// in *num_ents); -1 when memory runs out in the pre-pass. part_name: the file name of the part
// being read (the top part when it equals the name read_ug_part recorded).
int read_ug_gco(int capacity, GCO_Data* slots, int* num_ents, tag_t* tags, int count,
                const char* part_name);
