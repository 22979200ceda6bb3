// Pipe elements and pipe groups. Each fills slots from *next on and advances
// it: a path curve per segment (he_id 1, usage 'g') and pipe primitives (psol
// of kind 7) on them, with a detail and a ditto when pipes are grouped.
// status: 0 when every segment was converted, -1 when one failed or the
// values are too short, or the element dispatch's result when it refused a
// path curve.
#pragma once

struct GCO_Data;

void read_pipe_cat(const unsigned char* values, int count, int catia_id, int layer, int colour,
                   GCO_Data* slots, int* next, int* status);
void read_pipe_group_cat(const unsigned char* values, int count, int catia_id, int layer,
                         int colour, GCO_Data* slots, int* next, int* status);

// The most slots either reader can fill from pipe values (count values):
// the caller makes that room before the call.
long long pipe_slot_bound(const unsigned char* values, int count);
