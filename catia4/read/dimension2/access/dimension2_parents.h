// The parents of a dimension2 annotation: the emulated interface reports none,
// so the record keeps its datums and associativity as created.
#pragma once

struct GCO_Data;
struct GCO_Dimension2;

// Four counts and the number of parents, all 0; *status 1.
void annotation_value_count_v4(int model, int entity, int counts[4], int* parents, int* status);
// Does nothing.
void read_annotation_parents_v4(int model, int entity, int* parents, int* roles);
// The value count query's status (1).
int dr_cat_dim_par_v4(int model, int entity, int picture, int free_id, GCO_Data* slots,
                      GCO_Dimension2* record);
