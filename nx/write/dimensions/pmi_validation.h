// A created model annotation checked against its source: read back by the NX reader of drafting
// aids and its graphics length compared with the source's PMI_POLYLINE_LEN; the source's PMI
// polyline attributes copied onto it as NX attributes.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The reader of a created drafting aid (tag, drafting aid kind, slots, slot index), 0 when it
// read it into slots[*index] as a dimension2. The block it is given has that one slot: the
// reader stores nothing beside it. The NX reader registers its own; without one every read
// fails.
using Created_Pmi_Reader = int (*)(tag_t tag, int kind, GCO_Data* slots, int* index);
extern Created_Pmi_Reader created_pmi_reader;

// The read-back slot the reader is given: he_id the NX tag, tg_id PMI_READBACK_TG_ID and a
// dimension2 header of these letters on layer PMI_READBACK_LAYER; no relations or attributes.
constexpr int PMI_READBACK_TG_ID = -1;
constexpr int PMI_READBACK_LAYER = 0;
constexpr char PMI_READBACK_STATUS = 'y';
constexpr char PMI_READBACK_VISIBLE = 'y';
constexpr char PMI_READBACK_USAGE = 'n';

// Lengths differing by more than the source's length over this are reported.
constexpr double PMI_LENGTH_TOLERANCE_DIVISOR = 1000.0;

// Reads the annotation back into a scratch slot, measures its graphics and logs them beside the
// source's length and centre (a length differing by more than length / 1000 as an error line;
// the centres are not compared). 0 when the annotation was read back and measured, otherwise
// non-zero; the comparison only logs, and the run's read status is as it was before the
// read-back. The scratch slot is emptied before the return.
int validate_created_pmi_ug(tag_t tag, double length, const double centre[3]);

// The source's PMI_POLYLINE_LEN, PMI_POLYLINE_COG and PMI_POLYLINE_UNICODE attributes (in the
// order held) as NX attributes of the annotation, titled by the attribute's name: doubles as
// reals (a centre's values under the name with "_X", "_Y", "_Z"), integers, nulls, and the first
// text as a string. The number of NX attributes assigned (a refused one reported and not
// counted), or -1 when memory runs out (those assigned before stay).
int copy_pmi_attributes_ug(GCO_Data* slots, int id, tag_t tag);
