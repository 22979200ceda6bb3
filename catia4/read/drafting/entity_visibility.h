// The display of an element per view: its whole-element entry, the pieces a
// view shows differently, the "ENT VIS ATTR" rows of the entries that differ
// from the plain default, and the element's bit in the "VIEW ENT VIS BITMASK"
// of every view that hides it.
#pragma once

struct GCO_Attributes;
struct GCO_Data;

// Reads the element's visibility onto its slot (gco id `slot`). num_ents
// bounds the slots where its views are looked for. data holds the element's
// values (a line's parameter range), or null. 0, -1 when memory runs out or
// a view of a drawing is not in the block, or the first failing status.
int read_entity_subparts_v4(int model, GCO_Data* slots, int num_ents, int slot, int entity,
                            const unsigned char* data, int ignored, int type, int drawing_count,
                            const int* drawing_list);

// The sub-part after `previous` (0 for the first) of a curve in the current
// plane: its number, or *end 1. A curve without a visibility record has none.
void next_vis_subpart_v4(int entity, int previous, int* number, int* end, int* status);
// The range and the display attributes of the sub-part found last.
void vis_subpart_range_v4(int entity, int* start_arc, double* start_param, int* end_arc,
                          double* end_param);
void vis_subpart_attributes_v4(int entity, int* isho, int* pick, int* icol, int* flag4, int* ithk,
                               int* iltp);
// A segment and parameter of the model element as the segment and parameter
// of its record in slots[slot]; an unbounded end (segment -1) is the record's
// own end.
void subpart_to_gco_param(const GCO_Data* slots, int slot, const unsigned char* data, int type,
                          int arc, double param, int is_start, int* seg, double* param_out);
// Clears the bit of gco id `slot` in the view's bitmap rows.
void clear_view_entity_bit(GCO_Attributes* view_attributes, int slot);
// The show and pick flags of a non-curve element in the current plane; -1
// when it has none there. The read status (a missing record is none).
int element_vis_flags_v4(int entity, int* isho, int* pick);
// A line type as a neutral line font: the type below 7, else 1.
int line_type_to_ilnt(int type);
