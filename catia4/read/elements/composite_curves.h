// Composite curves (members read one slot each) and faceted solids.
#pragma once

struct GCO_Data;
struct GCO_Fsol;

// The members of a composite curve from the slot at *next on: 0 with *next
// past the slots made, or -1.
int read_ccv_gco(int model, int catia_id, int layer, int colour, int usage, int* next,
                 GCO_Data* slots);
// A faceted solid's values into an fsol: 0 or -1.
int dr_cat_fsol(int model, const unsigned char* values, int count, GCO_Fsol** out);
// The edge-based form rewritten in place, then dr_cat_fsol: 0 or -1.
int dr_cat_fsol_edges(int model, unsigned char* values, int count, GCO_Fsol** out);
