// The trial combinations (cycles) of objects and ends the associative writers create a
// dimension for until one passes its check, and what a variable-axis dimension's datums call
// for.
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_dimensions.h"

struct GCO_Data;
struct GCO_Dimension2;

// One cycle: the first object's tag and modifier, the second's.
struct Dim_Cycle {
    tag_t tag1 = NULL_TAG;
    int modifier1 = 0;
    tag_t tag2 = NULL_TAG;
    int modifier2 = 0;
};
constexpr int DIM_CYCLES_MAX = 8;

// What the datums of a dimension call for (get_dim2_datum_type).
constexpr int DIM_DATUMS_UNHANDLED = 0;
constexpr int DIM_DATUMS_LINEAR = 1;
constexpr int DIM_DATUMS_ANGULAR = 2;
constexpr int DIM_DATUMS_PERP_FIRST = 3;  // perpendicular, the first object the line or face
constexpr int DIM_DATUMS_PARALLEL = 4;    // a variable-axis dimension made parallel
constexpr int DIM_DATUMS_PERP_SECOND = 5; // ordinate; variable axis: the second object the face

// What classify_datum_line_direction finds.
constexpr int DATUM_LINE_OBLIQUE = 0; // neither, or not a two-point line
constexpr int DATUM_LINE_PERPENDICULAR = 1;
constexpr int DATUM_LINE_PARALLEL = 2;

// The cycles of a linear dimension for objects 0 and 1, in trial order: 1 to DIM_CYCLES_MAX.
int list_linear_dim_cycles(const GCO_Dimension2* dimension, Dim_Cycle cycles[DIM_CYCLES_MAX],
                           const UF_DRF_object_s objects[2]);
// Puts cycle index's tags and modifiers into the two objects; views and association types stay.
void set_cycle_objects(int index, const Dim_Cycle cycles[], UF_DRF_object_s* object0,
                       UF_DRF_object_s* object1);
// DIM_DATUMS_* for the dimension2 of the gco id.
int get_dim2_datum_type(GCO_Data* slots, int count, int id);
// 1 when the object can be a perpendicular dimension's line or face for the code (its NX type
// in *nx_type), 0 refused.
int check_perp_datum_object(int code, tag_t object, int* nx_type);
// DATUM_LINE_* of the line of line_id against the dimension's direction in its view; -1 when the
// direction cannot be computed.
int classify_datum_line_direction(GCO_Data* slots, int count, int id, int line_id);
