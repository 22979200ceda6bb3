// The history map of a smart solid: which local solid holds each step's
// result and stands for each operand, and the primitives met on the way.
#pragma once

#include "catia4/read/solids/csg/history_records.h"

// Builds the map of the solid (an element number) for the current workspace.
// *slot_map: the entry's own slot map (the map keeps it). *updated: 0 when
// sub-record 202 is present (or cannot be read), 1 when it is absent.
// *status: 0, or 2001 when the solid is not a smart solid (the entry stays
// empty), or the status of an unreadable solid history.
void build_history_map(int model, int solid, int** slot_map, int* updated, int* status,
                       History_Source_V4 source = read_history_v4);
void free_history_map();

// The debug print of a history: n steps of (code, operand 1, operand 2), and
// the slot map or null.
void print_history_table(int model, int solid, int n, const int* history, const int* slot_map,
                         Primitive_Kind_Source_V4 kinds = read_primitive_kind_v4);
