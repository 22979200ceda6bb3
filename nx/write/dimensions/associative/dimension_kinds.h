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

// The number of datums used (the third left out where its parameters or missing id allow), or
// -1 when the datums do not suit an associative dimension (more than ASSOC_DATUMS_MAX: -1 with
// an error line).
int count_used_datums(const GCO_Dimension2* dimension, int id);
// The association of datum (index object_index of the dimension) on object, whose tag is set:
// 0, or -1 for an unknown datum type (the error line and the write status are set). slot_id is
// the datum entity's gco id, whose sense against the NX object sets an end's modifier.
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
    // The created dimension's preferences are regenerated after each linear cycle.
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

// The NX dimension of the record's kind: 0 with *tag, -1 failure, DIM_ASSOC_REFUSED (-2) a
// rounding refusal of a non-linear kind, DIM_ASSOC_NO_LINEAR (-3) no linear cycle gave one and a
// perpendicular one was refused for its first object. Every refused dimension is deleted.
int create_dimension_by_kind(Dim_Kind_Call& call, const Dim_Kind_Options& options, tag_t* tag);
