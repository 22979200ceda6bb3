// Swept profile elements: the str element (type 18), a polygon in a plane
// extruded along a vector, and the element of type 165, a rectangle extruded
// along its plane's normal (form 1) or turned about an axis in its plane
// (form 2). Each fills slots from *next on with one pcurve per profile edge
// and the sweep primitive (psol of kind 8 or 6) last, and advances *next.
// status: 0, the status of reading the element's identifier for its TAG, or
// -1 when nothing could be made (too few values, a degenerate frame, no edge).
#pragma once

struct GCO_Data;

void read_str_gco(const unsigned char* values, int count, int catia_id, int layer, int colour,
                  GCO_Data* slots, int* next, int* status);
void read_gpr_gco(const unsigned char* values, int count, int catia_id, int layer, int colour,
                  GCO_Data* slots, int* next, int* status);

// The most slots each reader fills from its values: the caller makes that room.
long long str_slot_bound(const unsigned char* values, int count);
long long gpr_slot_bound(const unsigned char* values, int count);
