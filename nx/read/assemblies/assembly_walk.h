// The full assembly walk: an NX assembly into ZID details and dittos, each part read once per
// reference set (or, with unique_occ, per part occurrence), its components placed as dittos.
#pragma once

#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Block;

// One part of the walk: part_path the part's file name, part_occ its part occurrence (the root
// occurrence for the top part), holder the part that holds the component (the top part's own tag
// at the top), refset the reference set it is used under ("None" when none), and the arrangement
// to impose on it (none: nullptr and NULL_TAG). 0, or -1 when the walk of this part or of a
// sub-part failed.
int process_assembly_tag(const char* part_path, tag_t part_occ, tag_t holder, GCO_Block* block,
                         const char* refset, const char* arrangement_name = nullptr,
                         tag_t arrangement = NULL_TAG);

// What the walk asks of the part reading driver, which lies above it: the count of the work
// part's objects to read (count_ents_ug's form: the estimate, or -1) and the part's layer mask
// applied. The driver sets both before it walks; while the count is unset every part's count
// fails ("Error in counting UG entities") and nothing of the part is read.
struct Assembly_Walk_Services {
    int (*count_entities)(std::vector<tag_t>* tags, int* num_ents, int* num_sols) = nullptr;
    int (*apply_layer_mask)() = nullptr;
};
extern Assembly_Walk_Services assembly_walk_services;

// The failure line of a walk's part in the read log (the part, its tag and the last NX error
// with its message, when there is one); the read status set. Both walks end a failed part so.
void report_walk_part_failure(const char* part_name, tag_t part, int last_nx_error);
