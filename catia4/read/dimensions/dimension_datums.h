// Which part of a parent a dimension touches: the whole point or string, its
// first end or its last, judged by bringing the parent's ends into the
// dimension's plane and testing them against the lines the dimension draws.
#pragma once

struct GCO_Data;
struct GCO_Dimension2;

// The dim_point of parent jpar (an element number): DATUM_ALL 0 for a point
// or both ends of a string, 1 or 2 for one end of a string, -1 when the
// parent cannot serve (not among the first count slots, neither a point nor
// a string, in a realm that does not fit the dimension's, or on none of its
// lines). Reads the record's proj_angle and graphics only.
int check_datum_dim_catia(int model, int jdim, int count, const GCO_Data* slots, int jpar, int bpln,
                          const GCO_Dimension2* d);
// The same for the parent already found in slot `slot`.
int check_datum_dim_slot(int model, int jdim, int count, const GCO_Data* slots, int slot, int bpln,
                         const GCO_Dimension2* d);
