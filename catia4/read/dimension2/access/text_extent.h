// The size of a dimension's whole text block before its items are placed:
// a width along and a height across the text direction, in model units.
#pragma once

#include "catia4/read/dimension2/access/text_items.h"

// The extent from gathered inputs.
void text_extent_of_v4(const Text_Inputs_V4& in, double* width, double* height);
// Value strings - 10, text parts - 20, text sizes - 30, dual query - 40, type -
// 50; neither result is written on failure.
int value_text_extent_v4(int position, double* width, double* height);
