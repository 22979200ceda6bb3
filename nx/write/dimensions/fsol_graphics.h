// Two preparations of a model annotation before it is made from assorted parts: its filled
// polygons (fsol graphics) turned into plain lines, and the drafting colour preferences taken
// from its texts, frames and graphics.
#pragma once

struct GCO_Data;

// The visible fsol graphics of the dimension2 replaced by their facets' edges as lines (per
// facet loop i1..in: i1->i2 ... i(n-1)->in of type render txt, then the closing i1->in of type
// render; the style of the first entry that is not a visible fsol), invisible graphics dropped,
// the rest copied in order; the fsol entities stay. 0, also when there is nothing to expand; -1
// when id is not a dimension2 or the annotation has no text lines (nothing changed), or when
// memory runs out (error line, write status; the graphics as they were). count bounds the fsol
// ids: an id outside the block or not an fsol skips that entry, a facet without a loop of 2 or
// more points or with a point index outside the fsol skips that facet (error line, write status).
int expand_dim2_fsol_graphics(GCO_Data* slots, int count, int id);

// MPI 79 (from the line colour) and MPI 88 (from the text colour) of the current preferences,
// colours mapped as RGB values, from the annotation's value text and frame colours, then other
// texts, leaders and the first graphics entry; they stay set for later annotations. A rendered
// annotation records its first graphics colour as its known COLOUR attribute instead (nothing
// when it has one). Nothing for an id that is not a dimension2; the preferences unread: error
// line, write status.
void set_dim2_drafting_colours_ug(GCO_Data* slots, int id);
