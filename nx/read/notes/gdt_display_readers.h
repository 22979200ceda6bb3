// The note readers' services the GD&T readers call: a datum identifier with its datum targets, a
// display instance read into a record or rendered into new entities, and a drafting object's
// model-space origin. Until the note readers are built each reads nothing and says so where data
// is dropped (gdt_display_readers.cpp).
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// The datum identifier (with its targets) as a datum feature dimension2 from slots[*gco_id] on,
// *gco_id left past every slot used: its gco id. Not built yet: nothing stored, "ERROR :
// RD_GDT_datum_targets_UG not available - NX tag %d not read\n", the read status set, -1.
int RD_GDT_datum_targets_UG(tag_t tag, GCO_Data* slots, int* gco_id);
// The display instance's texts and curves into the record: a text block per note, label, GD&T
// symbol or dimension it draws, appended after the record's own (sub_type 1 when it had none),
// its control codes parsed, with the object's lines, arcs, arrows and leaders; then the frame's
// lines and arcs. ntext counts the blocks built. What NX or memory cannot give is reported and
// the read status set; the record keeps what was read before.
void util_gdt_display_instance(tag_t instance, GCO_Dimension2* record);
// Each text of the display instance rendered into a new dimension2 from slots[*gco_id] on,
// *gco_id advanced past them; the status of its last step, -1 when memory runs out. Not built
// yet: nothing stored, its "not available" error and the read status set, -1.
int util_gdt_render_display_instance(tag_t instance, GCO_Data* slots, int* gco_id);
// A 3D drafting object's model-space origin: 0, or the failing NX status (origin then (0, 0, 0)).
// Not built yet: (0, 0, 0) and -1, so that callers stop asking at once; it only serves their
// logs and drops nothing.
int ask_drafting_object_origin_ug(tag_t tag, double origin[3]);
