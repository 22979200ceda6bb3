// The detail listings below the rows of the list of entities (LIST_ENTITIES
// level 1: one block per row, 2 or more: one block per solid or detail).
#pragma once

#include <vector>

#include "gco/store/gco_block.h"

// What the entity summary gathers while it counts: the solids (type, gco id)
// and the dittos, highest gco id first, and the model's edges and vertices.
struct Listing_Input {
    std::vector<std::pair<int, int>> solids;
    std::vector<int> dittos;
    int edges = 0, vertices = 0;
};

void list_solid_details(GCO_Block* block, const Listing_Input& in, int type, int level);
void list_fsol_details(GCO_Block* block, const Listing_Input& in, int type, int level);
void list_primitive_details(GCO_Block* block, const Listing_Input& in);
void list_csg_details(GCO_Block* block, const Listing_Input& in, int level);
void list_ditto_details(GCO_Block* block, const Listing_Input& in, int level);
