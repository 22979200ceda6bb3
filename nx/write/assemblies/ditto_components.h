// Dittos written as components of the part being written.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// One ditto as a component: 0, or -1 with tag 0 on failure.
int wr_ditto_ug(const char* part_name, GCO_Data* slots, int count, int id, double scale,
                const double transform[12], tag_t* tag);
