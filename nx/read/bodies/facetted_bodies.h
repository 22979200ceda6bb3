// NX facet models as facetted solids: the first form (fsol, type 28) and the second (fsol2, type
// 47) with faces tied to the body read before. Each writes the record into the slot at *count and
// leaves the count.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

int read_facet_model_ug(tag_t model, int layer, GCO_Data* slots, int capacity, const int* count);
int read_facetted_body_ug(tag_t model, int layer, GCO_Data* slots, int capacity, const int* count);
