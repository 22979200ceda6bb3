// The walk of an opened model's main workspace, phase by phase, that turns
// every wanted element into neutral-model entities, and the sets.
#pragma once

struct GCO_Block;

// Reads the model into the block from block->num_ents on. count is the
// entity estimate. 0, or -1 after a fatal phase error.
int read_cat_gco(int model, int* gco_ids, GCO_Block* block, int count);
// Every slot of a set's member gets the SET attribute with the set's name. 0.
int read_sets_cat(int model, GCO_Block* block, int member_limit);
