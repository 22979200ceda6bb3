// What the sketch writer, the constraint pass and the dimension writer share: the checked
// records of a slot, the on-demand write of an entity a sketch uses, and the processing line.
#pragma once

#include <string>

#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_drafting_objects.h"

struct GCO_Data;
struct GCO_Sketch;
struct GCO_Constraint;
struct GCO_Dimension2;
struct GCO_Expression;

// The slot's record when id is inside the block, the slot has a header of that entity type and a
// record; else null.
GCO_Sketch* sketch_of(GCO_Data* slots, int count, int id);
GCO_Constraint* constraint_of(GCO_Data* slots, int count, int id);
GCO_Dimension2* dimension2_of(GCO_Data* slots, int count, int id);
GCO_Expression* expression_of(GCO_Data* slots, int count, int id);
// True when id is inside the block and the slot has a header.
bool slot_in_block(const GCO_Data* slots, int count, int id);

// The entity written into NX now (usage 'n' for the write, 'g' after), so that a sketch can use
// it; a slot outside the block is left alone.
void write_entity_on_demand(GCO_Data* slots, int count, int id);

// The sketch of the name in the work part, NULL_TAG when there is none.
tag_t sketch_of_name(const std::string& name);

// "INFO : Processing Gco id ..." of a constraint or dimension on the write channel.
void print_sketch_member_line(const GCO_Data* slots, int id);

// The entity's NX tag for a sketch member: an edge looked up on the bodies first, an entity
// without a tag written on demand. NULL_TAG when it still has none.
tag_t sketch_member_tag(GCO_Data* slots, int count, int id, int owner_id, int body_count,
                        const tag_t* bodies);

// The drafting preferences a sketch dimension sets are named in nx/write/drafting/drf_indices.h.

// A sketch dimension's text sets the dimension text kind (DRF_DIMENSION_TEXT).
