// A created model annotation checked against its source: read back by the NX reader of drafting
// aids and its graphics length compared with the source's PMI_POLYLINE_LEN; the source's PMI
// polyline attributes copied onto it as NX attributes.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The reader of a created drafting aid (tag, drafting aid kind, slots, slot index), 0 when it
// read it. The NX reader registers its own; without one every read fails.
using Created_Pmi_Reader = int (*)(tag_t tag, int kind, GCO_Data* slots, int* index);
extern Created_Pmi_Reader created_pmi_reader;

// 0 when the annotation was read back and measured, otherwise non-zero; the comparison only
// logs.
int validate_created_pmi_ug(tag_t tag, double length, const double centre[3]);

// The number of NX attributes assigned from the source's PMI_POLYLINE_LEN, PMI_POLYLINE_COG
// (titles "_X", "_Y", "_Z") and PMI_POLYLINE_UNICODE attributes, or -1 when memory runs out.
int copy_pmi_attributes_ug(GCO_Data* slots, int id, tag_t tag);
