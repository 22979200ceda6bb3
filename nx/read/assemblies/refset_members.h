// How the full walk keeps the details of one part under several reference sets apart: repeated
// solids copied, the detail of a ditto found, members filtered by reference set, CSG generators
// marked, the REF_SET attribute, and a component's own colour and layer.
#pragma once

#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Block;
struct GCO_Data;

// REF_SET: the reference set of a detail, a known text attribute.
constexpr int REF_SET_ATTRIBUTE_CODE = 20160309;
constexpr const char* REF_SET_ATTRIBUTE_NAME = "REF_SET";
// add_ref_set_attribute's answer for a slot that already has REF_SET.
constexpr int REF_SET_ALREADY_THERE = -2;

// find_ditto_detail_ug's answers.
enum Ditto_Detail_Kind : int {
    DITTO_DETAIL_NONE = -1,    // no detail; *detail_id not written
    DITTO_DETAIL_PROMOTED = 0, // a promotion or linked-body detail
    DITTO_DETAIL_ORDINARY = 1,
};

// 1 when a brep solid of the entity was read for the part under another reference set and a
// copy of it (usage 'n', with everything it uses) has been appended to the block (its slot array,
// num_ents and max_ents may change), else 0; a failed copy is reported and leaves the block.
int copy_repeat_solid_ug(const char* part_name, const char* refset, tag_t entity, GCO_Block* block);
// The detail of the last matching part structure entry (part name; with unique_occ the
// occurrence; with ref_set the reference set) that has one, and its kind (Ditto_Detail_Kind).
int find_ditto_detail_ug(const char* part_name, tag_t part_occ, const char* refset, int* detail_id);
// The members (gco ids below num_slots) cut down to the detail's reference set, the list
// rewritten in place: 0, or the last brep invalidation's result.
int filter_ref_set_members_ug(GCO_Data* slots, int num_slots, int detail_id,
                              std::vector<int>* members, const char* refset);
// 1 when the list held a CSG solid (he_id 0 or more): it, the dittos and the normal members with
// he_id 0 or more become generators ('g') and stay, the rest leave the list; else 0, unchanged.
int mark_csg_generators_ug(GCO_Data* slots, int detail_id, std::vector<int>* members);
// 0, REF_SET_ALREADY_THERE (nothing added), or -1 when it cannot be added.
int add_ref_set_attribute(GCO_Data* slots, int gco_id, const char* refset);
// 0 always. *specific is set false before anything is asked, then to whether the component has a
// colour of its own; a question that throws (reported on the standard output) leaves it false,
// never the previous component's answer.
int ask_part_occ_colour(tag_t part_occ, bool* specific);
// The ditto's layer (in/out) through the component's listing (get_component_layer).
int ask_ditto_layer_ug(tag_t part_occ, int* layer);
