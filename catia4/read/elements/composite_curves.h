// Composite curves (members read one slot each) and faceted solids.
#pragma once

struct GCO_Data;
struct GCO_Fsol;

// The members of a composite curve into slots *next .. slot_end - 1, each
// with the composite's layer, colour, usage, CATIA id and name (the first
// member's TAG the name, the others "name#position"): 0 with *next past the
// slots made, or -1 with every slot it had filled emptied again.
int read_ccv_gco(int model, int catia_id, int layer, int colour, int usage, int* next,
                 GCO_Data* slots, int slot_end);
// A faceted solid's values (points, then facet blocks of point lists) into
// an fsol: 0 or -1.
int dr_cat_fsol(int model, const unsigned char* values, int count, GCO_Fsol** out);
// The edge-based form (loops of edge numbers, then the edge table) rewritten
// in place into the point-based form, then dr_cat_fsol: 0 or -1.
int dr_cat_fsol_edges(int model, unsigned char* values, int count, GCO_Fsol** out);
