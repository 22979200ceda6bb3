// Open solids written in process through the kernel bridge: one or more bodies per open solid.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// 0, or -1 with the write status set. *tag the only or first body.
int wr_open_solid_ug(GCO_Data* slots, int count, int id, tag_t* tag);
