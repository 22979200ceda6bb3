// The surface check of imported bodies: each ZID face's check points (FACET_POINT) measured
// against the NX faces tracked from it, one table of errors per body.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// 0, or -1 when memory or the body's face listing fails.
int check_body_surfaces_ug(tag_t body, GCO_Data* slots, int solid_id, int count);
