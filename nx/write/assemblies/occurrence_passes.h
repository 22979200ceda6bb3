// The driver's passes over the written assembly's occurrences: re-keying, colours, blanking,
// layer states, the model reference set and instance attributes. A ditto's component instance
// carries its gco id in the integer attribute "DITTO_ID", its part occurrence the negated id;
// every reader takes the absolute value.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Block;

constexpr const char* DITTO_ID_TITLE = "DITTO_ID";
// The layer states the layer pass takes: one flag per layer 1..256, 1 shown.
constexpr int LAYER_MASK_VALUES = 256;
constexpr int LAYER_FLAG_SHOWN = 1;
// check_model_ref_set_ug: no model reference set exists and none can be named.
constexpr int MODEL_REFSET_NONE = 1;

// --- The component tree walks (the displayed part's assembly, depth first). A part occurrence
// matches when its ditto id is in ids (n entries). Each returns 0; an exception of the class
// interface is reported on the standard output and ends the walk, keeping what was done.
// Re-keying: the matched ditto slot's tg_id becomes its part occurrence's tag (part: named in the
// failure line only).
int reset_assembly_occ_tg_ids(tag_t part, GCO_Block* block, int n, const int* ids);
// Colours each matched occurrence by its ditto's COLOUR attribute (set_ditto_occ_colour_ug).
int cycle_and_colour_assembly_occs(GCO_Data* slots, const int* ids, int n);
// Blanks each matched occurrence (hide_assembly_occ); its children are not visited.
int cycle_and_blank_assembly_occs(tag_t display_part, const int* ids, int n);

// The ditto gco id of a part occurrence's "DITTO_ID" (its absolute value); 0 when it has none,
// -1 when its attributes cannot be read.
int ask_occ_ditto_id(tag_t part_occ);
// The ditto's COLOUR, mapped to an NX colour, on the part occurrence: the status of
// UF_OBJ_set_color, or 0 when there is nothing to set (no ditto, no colour, a negative value) or
// the occurrence tag is 0 (only said).
int set_ditto_occ_colour_ug(GCO_Data* slots, int gco_id, tag_t part_occ);
// Blanks the part occurrence in the displayed part and fits its work view. 0.
int hide_assembly_occ(tag_t part_occ);
// Hides the part occurrence in the work view (the caller makes the view meant the work view;
// view is not used). 0.
int hide_instance_in_view(tag_t view, tag_t part_occ);

// --- The part passes.
// Layer states from n flags (flag i for layer i + 1): the first flagged layer the work layer,
// the other flagged ones selectable, the rest invisible. Only a mask of exactly
// LAYER_MASK_VALUES flags is applied (any other n: 0, nothing changed). The status of
// UF_LAYER_set_many_layers_status.
int set_layer_status_from_mask_ug(const int* states, int n);
// Makes sure the part has the model reference set (found by its subtype, else made under the
// name the customer default "Assemblies_ModelReferenceSet" gives) and that it holds every solid
// and sheet body of the part that is no occurrence, each once. 0 or an NX status; 1 when no
// model reference set exists and none can be named.
int check_model_ref_set_ug(tag_t part);
// Copies the user attributes of each component instance below the part's root to its part
// occurrence ("MATERIAL" as "MATERIAL_"; a value locked on the occurrence stays). 0, or the
// status of the last copy that failed.
int copy_instance_attrs_ug(GCO_Data* slots, int count, tag_t part);
// One instance's attributes to its part occurrence: 0, the status of the last copy, or -1 when
// the instance's attributes cannot be counted.
int copy_instance_attrs_to_occ_ug(tag_t instance, tag_t part_occ);
