// The NX ordinate dimension of a neutral ordinate dimension2: on an ordinate origin and margin
// made earlier for the same datum object, view, quadrant and direction, or on a new pair.
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_dimensions.h"

#include "nx/write/dimensions/associative_dimensions.h"

struct GCO_Dimension2;

// 0 with the new dimension in *tag, or -1. objects: 0 the origin's datum, 1 the one dimensioned,
// 2 the third datum. The value index is not used.
int create_ordinate_dimension2_ug(const GCO_Dimension2* dimension, int value_index,
                                  double origin[3], UF_DRF_text_s* text, UF_DRF_object_s objects[3],
                                  tag_t* tag);
