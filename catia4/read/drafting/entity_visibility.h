// The display of an element as read: its whole-element visibility entry, and
// the "ENT VIS ATTR" rows of the entries that differ from the plain default.
#pragma once

struct GCO_Data;

// Reads the element's visibility onto its slot (gco id `slot`). 0, -1 when
// memory runs out, or the first failing status.
int read_entity_subparts_v4(int model, GCO_Data* slots, int num_ents, int slot, int catia_id,
                            const unsigned char* values, int ignored, int type, int drawing_count,
                            const int* drawing_ids);

// A line texture as a neutral line font: 1 solid, 5 dotted, 2 dashed, 7 dot
// dash, 3 phantom, 8 break; any other texture t gives -t.
int texture_to_line_font(int texture);
