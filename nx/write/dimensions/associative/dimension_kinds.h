// What the two associative writers (on a drawing, in the model) share once the datum objects are
// known: datum validation and association, the same-end rule, the object dump, and the NX
// creation by kind with its checks (the linear cycles, the radius path, the other kinds).
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_dimensions.h"

struct GCO_Data;
struct GCO_Dimension2;
struct GCO_Dim2_Datum;

// The datum objects an associative dimension holds.
constexpr int ASSOC_DATUMS_MAX = 3;

// Kinds (dim_type) the associative writers refuse by name, besides DIM2_KIND_FOLDED.
constexpr int DIM2_KIND_SLOPE = 5;
constexpr int DIM2_KIND_CHAMFER = 6;
constexpr int DIM2_KIND_THICKNESS = 7;

// Sub-types of a radius / diameter dimension as the NX creation takes them.
enum Dim2_Radial_Sub_Type {
    DIM2_RADIAL_OUTER = 0,
    DIM2_DIAMETER_OUTER = 1,
    DIM2_RADIAL_INNER = 2,
    DIM2_DIAMETER_INNER = 3,
    DIM2_DIAMETER_HOLE = 4,
    DIM2_DIAMETER_CONCENTRIC = 5,
    DIM2_DIAMETER_CYLINDER = 6,
    DIM2_DIAMETER_TANGENTIAL = 7,
    DIM2_DIAMETER_CONE = 8,
    DIM2_DIAMETER_EDGE = 9,
    DIM2_RADIAL_HOLE = 10,
    DIM2_RADIAL_EDGE = 14, // radius hole ... radius edge: 10 to 14
};

// Sub-types of a linear dimension the NX creation takes (variable axis: DIM2_SUB_VARIABLE_AXIS).
enum Dim2_Linear_Sub_Type {
    DIM2_LINEAR_HORIZONTAL = 0,
    DIM2_LINEAR_VERTICAL = 1,
    DIM2_LINEAR_POINT_TO_POINT = 2,
    DIM2_LINEAR_PARALLEL = 4,      // parallel / length
    DIM2_LINEAR_PERPENDICULAR = 5, // perpendicular / distance
};

// The number of datums used (the third left out where its parameters or missing id allow), or
// -1 when the datums do not suit an associative dimension: silent for a datum of parameters or
// without id elsewhere; with an error line and the write status for none, a missing one or more
// than ASSOC_DATUMS_MAX.
int count_used_datums(const GCO_Dimension2* dimension, int id);
// The association of datum (index object_index of the dimension) on object, whose tag is set:
// 0, or -1 for an unknown datum type (the error line and the write status are set). slot_id is
// the datum entity's gco id, whose sense against the NX object sets an end's modifier. A datum
// at its centre or whole whose NX object is a circle becomes an arc datum (its type 5).
int set_datum_association(GCO_Data* slots, int count, int slot_id, GCO_Dim2_Datum* datum,
                          int object_index, int id, UF_DRF_object_s* object);
// Both ends of one curve: when both objects name the same tag, as end points with equal
// modifiers, one modifier is changed so that they name the two ends.
void separate_same_ends(UF_DRF_object_s* object0, UF_DRF_object_s* object1);
// The object record on the debug channel.
void print_drf_object(const UF_DRF_object_s& object);

// What differs between the writers' creation by kind.
struct Dim_Kind_Options {
    // A linear cycle whose check gives DIM_CHECK_ROUNDING is kept (else deleted, and the call
    // ends with it).
    bool keep_rounded_linear = true;
    // The linear dimension a cycle keeps has its preferences regenerated (the refused ones are
    // deleted).
    bool regenerate_after_cycle = false;
    // The radius text angle may differ from the default by this many degrees.
    double radius_angle_tolerance = 30;
    // Radius dimensions with a dogleg leader are refused.
    bool refuse_dogleg_radius = false;
    // The draw datum ids check_datum_objects takes for an ordinate dimension (null: none).
    const int* draw_datum_ids = nullptr;
};

// One creation: the entity, its drawing (-1 none), the record in use, the value index, the origin,
// the text record, the datum entities' gco ids and the objects.
struct Dim_Kind_Call {
    GCO_Data* slots = nullptr;
    int count = 0;
    int id = -1;
    int drawing = -1;
    GCO_Dimension2* dimension = nullptr;
    int datums_used = 0;
    int value_index = 0;
    double origin[3] = {0, 0, 0};
    UF_DRF_text_s* text = nullptr;
    int datum_ids[ASSOC_DATUMS_MAX] = {-1, -1, -1};
    UF_DRF_object_s objects[ASSOC_DATUMS_MAX];
};

// The NX dimension of the record's kind: 0 with *tag (never 0 then); DIM_ASSOC_REFUSED (-2) a
// rounding refusal (of a non-linear kind, or of a linear one unless keep_rounded_linear);
// DIM_ASSOC_NO_LINEAR (-3) no linear cycle gave one and a perpendicular one was refused for its
// first object; any other value a failure: -1, or NX's status of the creation. *tag is 0 unless
// the result is 0. Every refused dimension is deleted; nothing but the error lines of the kinds
// and sub-types sets the write status (the caller's failure step does).
int create_dimension_by_kind(Dim_Kind_Call& call, const Dim_Kind_Options& options, tag_t* tag);

// The steps of create_dimension_by_kind (results as there), for its files and tests.
// The linear cycles of a linear dimension of sub_type 0 to 5.
int create_linear_by_cycles(Dim_Kind_Call& call, const Dim_Kind_Options& options, tag_t* tag);
// The radius path: the datum made an arc, the radius dimension, its text angle against the
// default's (a dimension whose text is off by more than the tolerance, not mirrored, is deleted).
int create_radius_dimension(Dim_Kind_Call& call, const Dim_Kind_Options& options, tag_t* tag);
// 1 when the radius text angle of a created dimension (actual) fits the default's (expected):
// mirrored (their sum 360 within the tolerance) or at most the tolerance apart.
bool radius_text_angle_fits(double expected, double actual, double tolerance);
// A created dimension checked against the record: 0 kept; else deleted (the report context
// names the kind), *tag 0, and DIM_ASSOC_REFUSED for a rounding difference or -1.
int check_or_delete_dimension(const GCO_Dimension2* dimension, const char* context, tag_t* tag);
