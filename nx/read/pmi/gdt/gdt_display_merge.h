// Inside the semantic GD&T reader: what a GD&T feature record takes from the temporary record its
// display instance left (gdt_info.cpp).
#pragma once

struct GCO_Dimension2;

// Moves into the record (gco id record_id, for the log) what it lacks and the temporary one has:
// the graphics, the termination symbols (a frame's record only) and the texts; the texts also
// replace the record's when the orientation of its first text was never set (its nine values
// add up to less than 0.1 in size). What moves leaves the temporary record; the caller frees it.
// 0, or -1 for a null record.
int gdt_merge_display_record(GCO_Dimension2* record, int record_id, GCO_Dimension2* temporary,
                             bool frame);
