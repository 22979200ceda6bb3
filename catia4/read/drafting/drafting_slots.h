// The slots the readers fill: room in the block before they are written (the
// visibility masks of the drawings' views grow with it), and slots given back
// when what was written there is withdrawn.
#pragma once

struct GCO_Block;
struct GCO_Data;

// Room for `needed` slots in all. The block grows to at least three times the
// slots in use, so that growing slot by slot stays cheap; the visibility
// masks of the views of its drawings grow with it. false when it cannot grow
// (reported).
bool ensure_slots(GCO_Block* block, long long needed);

// Frees what the slots from first to end (not included) hold and empties them.
void empty_slots(GCO_Data* slots, int first, int end);

// Grows the block to n slots (new slots empty) and the views' visibility masks
// with it; nothing when it already holds n. 0, or -1 when it could not grow.
int realloc_gco_data(GCO_Block* block, int n, int drawing_count, const int* drawing_ids);
