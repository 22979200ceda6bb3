// What the sketch writer, the constraint pass and the dimension writer share: the checked
// records of a slot, the on-demand write of an entity a sketch uses, and the processing line.
#pragma once

#include <string>

#include "platform/nx/nx_tokens.h"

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

// Drafting preferences a sketch dimension sets, as indexes of UF_DRF_ask_preferences' arrays
// (preference n of the dump is element n - 1), and the values it gives them.
constexpr int MPI_TEXT_ARROW_PLACEMENT = 0;   // MPI 1
constexpr int MPI_LEADER_ORIENTATION = 1;     // MPI 2
constexpr int MPI_EXTENSION_LINE_DISPLAY = 2; // MPI 3
constexpr int MPI_TEXT_ORIENTATION = 9;       // MPI 10
constexpr int MPI_LINE_WIDTH = 28;            // MPI 29
constexpr int MPI_ARROWHEAD_1_TYPE = 29;      // MPI 30
constexpr int MPI_ARROW_DISPLAY = 32;         // MPI 33
constexpr int MPI_ARROWHEAD_2_TYPE = 37;      // MPI 38
constexpr int MPI_RADIUS_TO_CENTRE = 38;      // MPI 39
constexpr int MPI_FILLED_ARROWHEAD = 39;      // MPI 40
constexpr int MPR_TEXT_ANGLE = 3;             // MPR 4, degrees
constexpr int MPR_TEXT_TO_DIM_LINE = 6;       // MPR 7
constexpr int MPR_DIMENSION_TEXT_SIZE = 32;   // MPR 33

constexpr int DRF_PLACEMENT_AUTOMATIC = 1;
constexpr int DRF_LEADER_FROM_LEFT = 1;
constexpr int DRF_EXTENSION_LINES_BOTH = 1;
constexpr int DRF_TEXT_HORIZONTAL = 1;
constexpr int DRF_TEXT_ALIGNED = 2;
constexpr int DRF_TEXT_OVER_DIM_LINE = 3;
constexpr int DRF_TEXT_BY_ANGLE = 4;
constexpr int DRF_TEXT_PERPENDICULAR = 5;
constexpr int DRF_LINE_WIDTH_NORMAL = 1;
constexpr int DRF_ARROWHEAD_OPEN = 2;
constexpr int DRF_ARROWS_BOTH = 1;
constexpr int DRF_NO = 2;

// Text orientations of a dimension2 text block (text_orientation): horizontal or aligned,
// vertical or perpendicular, by its base angle.
constexpr int DIM2_TEXT_HORIZONTAL = 1;
constexpr int DIM2_TEXT_VERTICAL = 2;
constexpr int DIM2_TEXT_BY_ANGLE = 3;
// The values change_drafting_text2_ug takes for a sketch dimension's text.
constexpr int SKETCH_TEXT_INTEGER_BASE = 78;
constexpr int SKETCH_TEXT_REAL_BASE = 32;
