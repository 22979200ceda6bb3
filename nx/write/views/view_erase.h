// Whether a model entity is hidden in a drawing view (entity mask, erased bits, ENT_VIS_ATTR
// rows), and its erase from the NX view current_view_name names.
#pragma once

#include "platform/nx/nx_types.h"

struct GCO_Data;
struct GCO_Block;

// 0, or the NX status of the failed query or erase.
int erase_ent_in_view_ug(GCO_Block* block, int view_id, int id, int first_id);
// 1 the type is switched off in the view's or drawing's entity mask, 0 shown, -1 not a view or
// drawing.
int is_ent_type_erased_in_view(GCO_Data* slots, int view_id, int type_number);
// 1 when a row hides the whole entity in the view number, else 0.
int is_ent_blanked_by_visattr(tag_t tag, GCO_Data* slots, int count, int id, int view_number);
// Erases a component's objects but its solid bodies from the view; 0 or the last failing status.
int erase_component_ents_in_view_ug(tag_t component, const char* view_name, int view_id);
// The same for written texts, dimensions and cross hatches in every view; the last
// visual-attribute result.
int erase_drafting_in_views_ug(int first_id, int end_id, GCO_Block* block);
