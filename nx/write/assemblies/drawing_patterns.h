// Dittos of empty details that name outside parts, written as drawing patterns.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The patterns of one ditto: 0 with the last pattern's tag, or -1 with tag 0.
int wr_drawing_pattern_ug(GCO_Data* slots, int count, int id, double scale,
                          const double transform[12], tag_t* tag);
