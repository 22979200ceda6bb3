// One ZID curve slot (conic, string or pcurve) written as NX curves, for writers that need the
// curves of a profile rather than the entity itself.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The curve of the slot (a copy: the record it points to is the model's, and a pcurve is trimmed
// in it) into *tag, the last one made for a string. 0; -1 for a slot of another kind or without
// a record; otherwise the curve creator's failure (an NX status such as NX_status_curve_ignored
// for a curve NX refuses to make). *tag NULL_TAG unless a curve was made.
int wr_curve_entity_ug(GCO_Data slot, tag_t* tag);
