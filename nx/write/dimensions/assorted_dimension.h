// A drawing-realm dimension2 as an NX assorted parts dimension: its visible graphics as lines
// and arcs, its visible termination symbols as NX arrows and its texts, in the coordinates of
// its drawing. The last resort of the dimension writer, so it takes any dimension2 record.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// 0 when NX made the dimension (its tag in *tag), -1 otherwise (*tag what NX gave, 0). Marks the
// record non-associative, also on failure. Graphics it cannot draw set the write status and are
// left out; the dimension is still made from the rest.
int create_non_associative_dimension2_ug(GCO_Data* slots, int count, int id, int drawing,
                                         tag_t* tag);
