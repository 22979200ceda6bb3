// What the drafting reader calls of readers that come later. Each answers
// with the failure its reader gives, so that an element that needs it is
// reported and the read status set; none pretends to have read anything.
#pragma once

struct GCO_Data;

// The general-data query of a dimension (type 91): until the dimension
// reader comes, no plane is confirmed for a dimension (14).
int cirdig_pending(int model, int jele);

// The dimension reader (type 91) and the dimension2 reader (type 98): the
// new entity at slot *num_ents, which is then advanced. Non-zero until those
// readers come.
int dr_cat_dimension(int model, int jele, int layer, int usage, int bpln, int colour, int* num_ents,
                     GCO_Data* slots);
int dr_cat_dim_v4(int model, int jele, int stype, int layer, int usage, int bpln, int colour,
                  int* num_ents, GCO_Data* slots);
