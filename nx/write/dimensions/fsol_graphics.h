// Two preparations of a model annotation before it is made from assorted parts: its filled
// polygons (fsol graphics) turned into plain lines, and the drafting colour preferences taken
// from its texts, frames and graphics.
#pragma once

struct GCO_Data;

// The visible fsol graphics of the dimension2 replaced by their facets' edges as lines (per
// facet i1->i2 ... i(n-1)->in of type render txt, the closing in->i1 of type render), invisible
// graphics dropped, the rest kept in order. 0, also when there is nothing to expand; -1 when the
// annotation has no text lines or memory runs out (the graphics as they were). An fsol id or a
// facet's point index out of its range skips that fsol or facet (error line, write status).
int expand_dim2_fsol_graphics(GCO_Data* slots, int count, int id);

// MPI 79 (from the line colour) and MPI 88 (from the text colour) of the current preferences
// from the annotation's colours; a rendered annotation records its graphics colour as its COLOUR
// attribute instead.
void set_dim2_drafting_colours_ug(GCO_Data* slots, int id);
