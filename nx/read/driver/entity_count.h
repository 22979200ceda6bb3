// The count of a part's objects to read, in the fixed order of types and subtypes that is also
// the reading order, with the estimate of the ZID entities they make.
#pragma once

#include <vector>

#include "platform/nx/nx_tokens.h"

// The estimate, or -1 (the list as far as it got). tags: the objects to read, in order.
int count_ents_ug(std::vector<tag_t>* tags, int* num_ents, int* num_sols);
struct Next_Entity {
    tag_t tag = NULL_TAG;
    int type = 0, subtype = 0, layer = 0;
    int take_it = 0;
    int end = 0; // 1 once the table is exhausted
};
// The next candidate after previous; the cycle position persists between calls.
void next_entity_ug(tag_t previous, Next_Entity* next);
// The ZID entity type an NX object type becomes, or -1.
int gco_type_of_ug_type(int nx_type);
int estimate_body_entities_ug(tag_t body);
int estimate_surface_entities_ug(tag_t object);
// The cycle back at its first table entry (read_ug_part, tests).
void reset_next_entity_cycle();
// The most steps a count takes before it gives up.
constexpr int NX_COUNT_STEP_LIMIT = 5000000;
