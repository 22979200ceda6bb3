// The driver's passes over the written assembly's occurrences: re-keying, colours, blanking,
// layer states, the model reference set and instance attributes.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Block;

int reset_assembly_occ_tg_ids(tag_t part, GCO_Block* block, int n, const int* ids);
int cycle_and_colour_assembly_occs(GCO_Data* slots, const int* ids, int n);
int cycle_and_blank_assembly_occs(tag_t display_part, const int* ids, int n);
int set_layer_status_from_mask_ug(const int* states, int n);
int check_model_ref_set_ug(tag_t part);
int copy_instance_attrs_ug(GCO_Data* slots, int count, tag_t part);
