// Emptying the slots a reader filled before it failed, so that the next
// element, which takes the same slots, inherits nothing of them.
#pragma once

struct GCO_Data;

// Frees record, header, attributes and relations of slots first..end-1 and
// sets them as never used.
void empty_slots_v4(GCO_Data* slots, int first, int end);
