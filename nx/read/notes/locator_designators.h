// A locator designator's symbol: a circle round its label at the left of its box, a line from the
// circle, one text above and one below the line. (The reader, get_pmi_locator_designator_note_data,
// is declared in pmi_note_readers.h.)
#pragma once

struct GCO_Data;

// The circle and line of the locator designator in slot gco_id, appended to its graphics in the
// style of the record's first graphic, and its three sub-texts placed round them, from the
// designator's box: the frame extents attribute, else the dimension extents attribute, else a
// box 6 widths by 4 heights of its first sub-text from the text block's origin. The slot keeps
// its TAG name, or is given "LocDes<gco id>". 0; -1, nothing changed, with "INFO : Gco id %d is
// not a dim2 locator designator symbol\n" (a record of another kind or none) or "INFO : Gco id %d
// (dim2 locator designator symbol) requires 1 text, 3 stxt\n" on the error channel.
int get_locator_designator_graphics(GCO_Data* slots, int gco_id);
