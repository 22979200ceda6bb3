// The write wrappers behind process_entity: one per entity kind, each setting the work layer
// from the entity's layer (where its creator does not) and calling the creator of its kind.
#pragma once

#include <string>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// What a wrapper gave: the creator's result, the new tag (NULL_TAG when none), the report's
// type text (null where the dispatch has none), whether the creator gave colour and name itself,
// and an espace's own name.
struct Nx_Wrapped {
    int result = 0;
    tag_t tag = NULL_TAG;
    const char* type_text = nullptr;
    bool owns_appearance = false;
    bool has_own_name = false;
    std::string own_name;
};

// The wrapper of the slot's entity type; a type without one delivers no tag and no error.
Nx_Wrapped dispatch_entity(const char* part_name, GCO_Data* slots, int count, int id, double scale,
                           const double transform[12]);

int wr_conic_ug(GCO_Data* slots, int count, int id, tag_t* tag);
int wr_datum_axis_ug(GCO_Data* slots, int count, int id, tag_t* tag);
int wr_srev_ug(GCO_Data* slots, int count, int id, tag_t* tag);
int wr_csg_solid_entity_ug(const char* part_name, GCO_Data* slots, int count, int id, tag_t* tag);
// The sketch wrapper the drivers call in a pass of their own: the work layer, then the sketch
// writer, whose status it gives.
int wr_sketch_entity_ug(GCO_Data* slots, int count, int id);
