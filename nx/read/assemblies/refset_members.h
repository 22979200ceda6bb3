// How the full walk keeps the details of one part under several reference sets apart: repeated
// solids copied, the detail of a ditto found, members filtered by reference set, CSG generators
// marked, the REF_SET attribute, and a component's own colour and layer.
#pragma once

#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Block;
struct GCO_Data;

// 1 when the solid was read for the part under another reference set and has been copied into
// the block, else 0.
int copy_repeat_solid_ug(const char* part_name, const char* refset, tag_t entity,
                         GCO_Block* block);
// -1: no detail (detail_id not written); 0: a promotion or linked-body detail; 1: ordinary.
int find_ditto_detail_ug(const char* part_name, tag_t part_occ, const char* refset,
                         int* detail_id);
// The members cut down to the detail's reference set: 0, or the last brep invalidation's result.
int filter_ref_set_members_ug(GCO_Data* slots, int detail_id, std::vector<int>* members,
                              const char* refset);
// 1 when the list held a CSG solid (its generators kept, the rest dropped), else 0.
int mark_csg_generators_ug(GCO_Data* slots, int detail_id, std::vector<int>* members);
// 0, or -2 when the slot already has REF_SET.
int add_ref_set_attribute(GCO_Data* slots, int gco_id, const char* refset);
// Sets *specific when the component has a colour of its own; 0 always.
int ask_part_occ_colour(tag_t part_occ, bool* specific);
// The ditto's layer (in/out) through the component's listing.
int ask_ditto_layer_ug(tag_t part_occ, int* layer);
