// A drawing-realm dimension2 as an NX assorted parts dimension: its visible graphics as lines
// and arcs, its visible termination symbols as NX arrows and its texts, in the coordinates of
// its drawing. The last resort of the dimension writer, so it takes any dimension2 record.
#pragma once

#include "maths/vecmath.h"
#include "platform/nx/nx_tokens.h"

struct Assorted_Sets;
struct GCO_Data;
struct GCO_Dimension2;

// 0 when NX made the dimension (its tag in *tag), -1 otherwise (*tag what NX gave, 0). Marks the
// record non-associative, also on failure. Graphics it cannot draw, entries whose values are not
// finite, symbols' graphics lists that name no graphics entry and texts whose rows cannot be made
// set the write status and are left out; the dimension is still made from the rest. A gco id that is not a dimension2, or a
// drawing id that is not a drawing, is -1 with an error line and the write status set.
int create_non_associative_dimension2_ug(GCO_Data* slots, int count, int id, int drawing,
                                         tag_t* tag);

// The NX arrowhead type (NX_ARROWHEAD_*) a termination symbol of a drawing dimension is drawn
// with, by its type and variant; NX_ARROWHEAD_AS_GRAPHICS when it has none.
int drawing_arrowhead_type(int symbol_type, int symbol_variant);

// The visible termination symbols of dimension id (a dimension2 record) as NX arrows, and its
// visible graphics entries no arrow drew as lines and arcs, all less the drawing corner; with
// skip_frames its frame graphics are left out (NX draws those frames from the texts' codes).
// Symbols without an arrowhead keep their graphics (a warning); what cannot be drawn is left
// out with an error line and the write status set.
void add_dim2_arrows_and_graphics(GCO_Dimension2* dimension, int id, Vec2 corner, bool skip_frames,
                                  Assorted_Sets& sets);
