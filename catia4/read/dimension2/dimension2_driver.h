// The dimension2 reader: one CATIA V4 annotation (type 98), single or a ring
// of linked members, into one dimension2 record at the next free gco id.
#pragma once

struct GCO_Data;

// stype: 3 a ring of linked annotations; 2 and 3 carry values and parents.
// colour: packed RGB, used when the colour visualisation mode gives none.
// 0 when a record was stored (*free_id advanced), -1 otherwise.
int dr_cat_dim_v4(int model, int entity, int stype, int layer, int usage, int picture, int colour,
                  int* free_id, GCO_Data* slots);
