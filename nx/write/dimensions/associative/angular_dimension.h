// The NX angular dimension of a neutral angular dimension2 once its two datum objects are known:
// datums that are no lines become blanked construction lines, and the eight combinations of
// ends and order are tried until one passes the angular check.
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_dimensions.h"

#include "nx/write/dimensions/associative/linear_cycles.h"

struct GCO_Data;
struct GCO_Dimension2;

// 0 with the kept dimension in *tag, else -1 (tag 0). drawing is the gco id of the drawing that
// holds the dimension (-1 none); origin may move towards the dimension arc; objects' tags may be
// replaced by construction lines, which stay in the part.
int create_angular_dimension2_ug(GCO_Data* slots, int count, GCO_Dimension2* dimension, int drawing,
                                 int value_index, double origin[3], UF_DRF_text_s* text,
                                 const int datum_ids[2], UF_DRF_object_s objects[2], tag_t* tag);
// The eight cycles of two objects in trial order.
void list_angular_dim_cycles(Dim_Cycle cycles[DIM_CYCLES_MAX], const UF_DRF_object_s objects[2]);
