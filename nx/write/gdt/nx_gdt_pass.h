// The GD&T pass of the NX writer: dimension2 annotations with relations to model geometry
// become NX GD&T objects; the others lose their relations to datum references, so that the
// texts-and-dimensions pass writes them as plain annotations.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// Size of the listed-annotation list and of each growth.
constexpr int NX_GDT_LIST_CHUNK = 50;

// 0, or -1 with the write status 1 when the id list cannot be had.
int wr_true_GDT_UG(GCO_Data* slots, int num_slots, tag_t part);
