// The appearance of a dimension2 record: its dual value format, dimension
// standard and foreshortening, from the dimension-standard parameters. Every
// question has its fallback, so nothing here fails.
#pragma once

struct GCO_Dimension2;

// The record has its appearance and first value format.
void dr_cat_dim_values_v4(int model, int member, GCO_Dimension2* record);
