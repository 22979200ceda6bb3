// The figures of NX's ID symbols (balloons) and user-defined symbols in a dimension2: an ID
// symbol frames the record's first text in its shape and adds the outline as frame graphics; a
// user-defined symbol is stroked from its symbol font into line graphics.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Dimension2;

// The ID symbol's frame on text 0 (a text made when the record has none; any frame it had
// replaced): the shape's frame type, length, height and end size, MPI[59..61]'s colour, font and
// density; its outline appended as frame graphics, listed in the frame. 0; the NX status of a
// failed query ("Error %d asking ID symbol information for tag", read status 1, nothing added);
// -1 for a null record or argument, or when memory runs out (read status 1, nothing added).
int dr_ug_dim2_id_symbol(GCO_Dimension2* dimension2, const int* mpi, const double* mpr, tag_t tag);

// The user-defined symbol's font entries stroked into line graphics: every drawing point a line
// from the pen, each offset turned by the symbol's angle from the anchor (itself turned into the
// annotation plane: the first text's orient, else the object's matrix). MPI and MPR are not
// used. 0; the NX status when the font (an INFO line) or the symbol data (read status 1) cannot
// be had; -1 for a null record or when memory runs out (read status 1; the entries stroked
// before it kept).
int dr_ug_dim2_ud_symbol(GCO_Dimension2* dimension2, const int* mpi, const double* mpr, tag_t tag);
