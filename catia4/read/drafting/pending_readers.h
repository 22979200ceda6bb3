// What the drafting reader calls of readers that come later. Each answers
// with the failure its reader gives, so that an element that needs it is
// reported and the read status set; none pretends to have read anything.
#pragma once

struct GCO_Data;

// The dimension2 reader (type 98): the new entity at slot *num_ents, which is
// then advanced. Non-zero until that reader comes.
int dr_cat_dim_v4(int model, int jele, int stype, int layer, int usage, int bpln, int colour,
                  int* num_ents, GCO_Data* slots);

// A presentation parameter of the annotation's dimension standard by its
// 8-character key (values: count entries of the size code). Until the
// parameter service comes every key is refused: status 1994, nothing set.
void dim_std_parameter_v4(int entity, const char* key, int size, int count, void* values,
                          int* second, int* status);
