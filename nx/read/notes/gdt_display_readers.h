// The note readers' services the GD&T readers call: a datum identifier with its datum targets, a
// display instance read into a record or rendered into new entities, and a drafting object's
// model-space origin. Until the note readers are built each reads nothing and says so where data
// is dropped (gdt_display_readers.cpp).
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// The datum identifier (with its targets) as a datum feature dimension2 from slots[*gco_id] on,
// *gco_id left past every slot used (nx/read/pmi/gdt/datum_targets.cpp): a datum target entity
// per target of a kind the model holds, with its points, then the datum naming the targets made.
// Its gco id; -1, the read status set, when NX cannot give its label or the block has no room.
int RD_GDT_datum_targets_UG(tag_t tag, GCO_Data* slots, int* gco_id);
// The display instance's texts and curves into the record: a text block per note, label, GD&T
// symbol or dimension it draws, appended after the record's own (sub_type 1 when it had none),
// its control codes parsed, with the object's lines, arcs, arrows and leaders; then the frame's
// lines and arcs. ntext counts the blocks built. What NX or memory cannot give is reported and
// the read status set; the record keeps what was read before.
void util_gdt_display_instance(tag_t instance, GCO_Dimension2* record);
// Each text of the display instance rendered into a new dimension2 from slots[*gco_id] on,
// *gco_id advanced past them, the instance's curves on the first (nx/read/pmi/gdt/gdt_render.cpp);
// the status of its last step, -1 when memory runs out or the block is full.
int util_gdt_render_display_instance(tag_t instance, GCO_Data* slots, int* gco_id);
// A 3D drafting object's model-space origin (NX's turned by the object's matrix; an occurrence's
// translation plus its prototype's text origin): 0, or the failing NX status, which callers stop
// asking at (the origin then (0, 0, 0) but for what NX gave); -1 for a null origin.
int ask_drafting_object_origin_ug(tag_t tag, double origin[3]);

// The display instance's texts' origins on the debug channel ("INFO : text %d tag %d has org (%f,
// %f %f)\n"), up to the first NX cannot give.
void log_gdt_text_origins(const tag_t* texts, int count);
