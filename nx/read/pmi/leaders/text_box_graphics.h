// Two small completions of a PMI annotation's dimension2 held in a slot: its text box taken from
// the text strokes it holds, and a datum feature symbol's extension line taken from NX.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The box of the record's render-text lines, in the plane's coordinates, stored as the slot's
// dimension extents attribute [xmin, ymin, xmax, ymin, xmin, ymax, xmax, ymax] (an existing one
// is replaced). -1 for a slot without a dimension2 or a record without text; -1 after
// "ERROR: no dim2 graphics - can't calc sim_extents\n" for one without graphics, and after an
// error line for one with no render-text line (no box is known then; an existing attribute is
// kept); else the attribute's store: 0, or -1 when memory runs out.
int calc_dim_extents_from_graphics(GCO_Data* gco_data, int gco_id);

// A datum feature symbol's extension line: the first of its NX line components (the display
// part's component data of the annotation of the tag) appended to the slot's record, in the
// plane's coordinates, when NX gives at least three and the first has length in the plane.
// Nothing for a record without text (or without a first sub-text for its colour), another
// annotation or fewer components. NXOpen exceptions reach the caller. 0; -1 after an error line
// when memory runs out (the record unchanged). cur_id is not used.
int get_annotation_line_component_data(tag_t tag, int gco_id, GCO_Data* gco_data, int* cur_id);
