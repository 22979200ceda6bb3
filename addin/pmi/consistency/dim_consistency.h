// The dimension consistency check: one dimension2 of the model checked against the rules the
// stroking relies on, and repaired where it can be, on a working copy. Every finding is one
// report line "<ERR-DIM2> : GCO_ID=<id>, ..." on the debug channel and one modification; a copy
// with at least one modification replaces the slot's record, else it is dropped. Steps by file:
// dim_consistency.cpp (structure, extents, symbols, text roles), consistency_texts.cpp (the
// parameter table, lines, orientation, origins, character codes, tolerance text, colours),
// text_placement.h (texts placed in the extents box) and frame_normalisation.h (text frames).
#pragma once

struct GCO_Data;

// Set by the first check of the process, which writes the check's banner on the info channel.
extern bool dim_check_banner_written;

// Checks the slot's dimension2. The number of reports (modifications). A dimension without text
// is invalidated (he_id -1, a "Warning" line on the info channel) and gives 0; its record stays.
int check_dim2_consistency(GCO_Data* slots, int id);
