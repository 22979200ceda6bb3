// One NX curve read into a model slot as a ZID curve entity (the first step of a curve's pcurve
// form; the region readers and the model-view section curves use it).
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The curve into slots[*index] (get_curve_data's record and type, he_id the tag, the curve's
// layer, visible 'n' when blanked, usage 'n', its colour and colour name): 0 and *index one past
// it; -1 with *index unchanged when its display or its data cannot be read.
int add_ug_curve_entity(tag_t curve, GCO_Data* slots, int* index);
