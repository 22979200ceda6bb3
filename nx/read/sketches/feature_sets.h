// NX groups and feature sets (FSET features) of a part into ZID group details (type 45) with
// their members: top-level ones of usage 'n', nested ones of usage 'g' and members of their
// owner; the master cut feature of a section view.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Block;

// The part's groups and feature sets into group details (the block grown as they need). 0.
int get_feature_set_info(GCO_Block* block, tag_t part);
// first: block->num_ents when get_feature_set_info began. -1 when the tag is not a group (a
// feature set) or the slot is not its detail, else 0.
int process_group_members_ug(GCO_Block* block, int first, tag_t group, int detail);
int process_feature_children_ug(GCO_Block* block, int first, tag_t feature_set, int n,
                                const tag_t* members, int detail);
// "MASTER_CUT(n)" into text (of size bytes; the caller empties it) for the view's master cut
// feature; left empty when none. 0.
int get_master_cut_feature_for_view(const char* view_name, char* text, int size);
