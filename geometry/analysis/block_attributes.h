// Attribute helpers of the block transforms and the model reports.
#pragma once

#include "gco/store/gco_block.h"

// The number of values of attribute row `row` of slots[id]: 0 with the count in out; -1 when
// the slot has no attribute list or the list has no such row.
int attribute_value_length(const GCO_Data* slots, int id, int row, int* out);
