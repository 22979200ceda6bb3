// The structure-only assembly walk (struct_read, upload_WQX): details and dittos from the part
// occurrences alone, no geometry read; and the names every detail of either walk gets.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Block;
struct GCO_Data;

// One part occurrence's part under refset (empty for the root): 0, or -1 when a step failed.
int process_assembly_struct(tag_t part_occ, GCO_Block* block, const char* refset);
// REFASSYNAME, MPARTNAME and TAG of the detail at detail_id: 0 or the TAG attribute's failure.
int set_detail_name_ug(const char* part_path, const char* top_part_name, GCO_Data* slots,
                       int detail_id);
// The detail's REFERENCE_SET attribute: 0 or the attribute writer's failure.
int add_reference_set_attribute(const char* refset, GCO_Data* slots, int gco_id);
