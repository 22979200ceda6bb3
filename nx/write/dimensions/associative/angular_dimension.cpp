#include "nx/write/dimensions/associative/angular_dimension.h"

#include <cstdlib>
#include <numbers>

#include "gco/store/records.h"
#include "geometry/curves/curve_convert.h"
#include "nx/write/dimensions/associative/angular_check.h"
#include "nx/write/dimensions/associative/dimension_kinds.h"
#include "nx/write/dimensions/curve_connection.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double HALF_TURN_DEGREES = 180;

// What became of a datum object.
enum Datum_Outcome {
    DATUM_READY,      // a line or linear edge, or replaced by a construction line
    DATUM_NOT_LINEAR, // its curve is no line: the call ends quietly
    DATUM_UNUSABLE,   // no construction line could be made
};

// The dimensions made over the cycles: the one kept and its check's code.
struct Angular_Trial {
    tag_t kept = NULL_TAG;
    int code = ANGULAR_CHECK_ACCEPTED;
};

bool debug()
{
    return nx_write_environment.debug;
}

void delete_dimension(const char* context, tag_t dimension)
{
    report_uf_failure(context, UF_OBJ_delete_object(dimension));
}

// The drawing's minimum extent, which the datums' drawing positions are measured from; false when
// the id names no drawing.
bool find_drawing_offset(GCO_Data* slots, int count, int drawing, double offset[2])
{
    offset[0] = offset[1] = 0;
    if (drawing < 0) return true;
    const auto* d = slot_record<GCO_Drawing>(slots, count, drawing, GCO_DRAWING);
    if (d == nullptr) return false;
    offset[0] = d->extents.min_extent.x;
    offset[1] = d->extents.min_extent.y;
    return true;
}

// The ZID curve a construction line is built from: an edge datum hands over to its curve.
int datum_curve_id(GCO_Data* slots, int count, int datum_id)
{
    if (const auto* edge = slot_record<GCO_Edge>(slots, count, datum_id, GCO_EDGE))
        return edge->curvid;
    return datum_id;
}

// The first segment of the curve as a line; false for a curve that is no line (a pcurve not
// straight within tol) or a string without two points.
bool datum_segment(GCO_Data* slots, int count, int curve_id, double tol, UF_CURVE_line_s* line)
{
    GCO_String* temporary = nullptr;
    const GCO_String* string = slot_record<GCO_String>(slots, count, curve_id, GCO_STRING);
    if (string == nullptr) {
        auto* pcurve = slot_record<GCO_Pcurve>(slots, count, curve_id, GCO_PCURVE);
        if (pcurve == nullptr || pcurve_to_line(pcurve, tol, &temporary) != 0) return false;
        string = temporary;
    }
    // A string from the file may hold no section, or a section of one point.
    const bool usable = string != nullptr && string->nsections > 0 && string->sections != nullptr &&
                        string->sections[0].npts >= 2 && string->sections[0].points != nullptr;
    if (!usable && string != nullptr && temporary == nullptr)
        print_error_message("Error - String %d holds no line for an angular dimension datum\n",
                            curve_id);
    if (usable) {
        const double* p = string->sections[0].points;
        for (int k = 0; k < 3; ++k) {
            line->start_point[k] = p[k];
            line->end_point[k] = p[3 + k];
        }
    }
    if (temporary != nullptr) free_string(&temporary);
    return usable;
}

// The blanked, named construction line that stands for a datum; NULL_TAG when NX makes none.
tag_t create_construction_line(const UF_CURVE_line_s& line)
{
    tag_t tag = NULL_TAG;
    if (report_uf_failure("UF_CURVE_create_line", UF_CURVE_create_line(&line, &tag)) != 0 ||
        tag == NULL_TAG)
        return NULL_TAG;
    print_write_message("Line %d created for ang dim datum\n", tag);
    report_uf_failure("UF_OBJ_set_blank_status", UF_OBJ_set_blank_status(tag, UF_OBJ_BLANKED));
    assign_blanked_attr_ug(tag);
    set_ent_name_ug(tag);
    return tag;
}

// True when NX can hang an angular dimension on the object as it is: a line or a linear edge.
bool is_linear_object(int index, UF_DRF_object_s& object)
{
    int type = 0, subtype = 0;
    report_uf_failure("UF_OBJ_ask_type_and_subtype",
                      UF_OBJ_ask_type_and_subtype(object.object_tag, &type, &subtype));
    if (debug()) {
        print_debug_message("<DIM_INFO> - Datum object[%d] - type = %d, subtype = %d\n", index,
                            type, subtype);
        print_drf_object(object);
    }
    if (type == UF_line_type) return true;
    if (type != UF_solid_type || subtype != UF_solid_edge_subtype) return false;
    int edge_type = 0;
    report_uf_failure("UF_MODL_ask_edge_type",
                      UF_MODL_ask_edge_type(object.object_tag, &edge_type));
    if (debug())
        print_debug_message("<DIM_INFO> - Datum edge '%d' is of UG type '%d'\n", object.object_tag,
                            edge_type);
    return edge_type == UF_MODL_LINEAR_EDGE;
}

Datum_Outcome prepare_datum(GCO_Data* slots, int count, int index, int datum_id, double tol,
                            UF_DRF_object_s& object)
{
    if (is_linear_object(index, object)) return DATUM_READY;
    UF_CURVE_line_s line;
    if (!datum_segment(slots, count, datum_curve_id(slots, count, datum_id), tol, &line))
        return DATUM_NOT_LINEAR;
    const tag_t made = create_construction_line(line);
    if (made == NULL_TAG) return DATUM_UNUSABLE;
    object.object_tag = made;
    return DATUM_READY;
}

// Two end-point associations on the same end: object 0 takes the other end.
void separate_angular_ends(UF_DRF_object_s objects[2])
{
    UF_DRF_object_s& o = objects[0];
    if (o.object_assoc_type != NX_DRF_ASSOC_END_POINT ||
        objects[1].object_assoc_type != NX_DRF_ASSOC_END_POINT ||
        o.object_assoc_modifier != objects[1].object_assoc_modifier)
        return;
    if (o.object_assoc_modifier == NX_DRF_END_LAST)
        o.object_assoc_modifier = NX_DRF_END_FIRST;
    else if (o.object_assoc_modifier == NX_DRF_END_FIRST)
        o.object_assoc_modifier = NX_DRF_END_LAST;
    else if (debug())
        print_debug_message("<DIM_INFO> - object_assoc_modifier for angular dim is %d\n",
                            o.object_assoc_modifier);
}

// A failed check ends the trials when the cycles cannot change the outcome: objects on
// different views, or an object that is no end point.
bool cycles_cannot_help(const UF_DRF_object_s objects[2])
{
    return objects[0].object_view_tag != objects[1].object_view_tag ||
           objects[0].object_assoc_type != NX_DRF_ASSOC_END_POINT ||
           objects[1].object_assoc_type != NX_DRF_ASSOC_END_POINT;
}

// One cycle's dimension judged; true when the trials end.
bool judge_cycle(tag_t made, int code, const UF_DRF_object_s objects[2], Angular_Trial& trial)
{
    if (code == ANGULAR_CHECK_ACCEPTED) {
        if (trial.kept != NULL_TAG) delete_dimension("deleting incorrect ang_dim", trial.kept);
        trial = {made, code};
        return true;
    }
    if (cycles_cannot_help(objects)) {
        print_debug_message("<DIM_INFO> - Angular dim checking failed\n");
        print_debug_message("<DIM_INFO> - Attempting non_assoc\n");
        delete_dimension("deleting incorrect angular_dim", made);
        if (trial.kept != NULL_TAG) delete_dimension("deleting incorrect ang_dim", trial.kept);
        trial = {};
        return true;
    }
    if (code == ANGULAR_CHECK_VALUE) {
        delete_dimension("deleting incorrect angular_dim", made);
    } else if (trial.kept == NULL_TAG) {
        trial = {made, code};
    } else {
        delete_dimension("deleting incorrect ang_dim", made);
    }
    return false;
}

// The dimensions of the eight cycles, made and checked in order.
Angular_Trial try_angular_cycles(const GCO_Dimension2* dimension, int angle_kind, double origin[3],
                                 UF_DRF_text_s* text, const UF_DRF_object_s objects[2],
                                 const double offset[2])
{
    UF_DRF_object_s trial_objects[2];
    for (int k = 0; k < 2; ++k) {
        UF_DRF_init_object_structure(&trial_objects[k]);
        trial_objects[k].object_view_tag = objects[k].object_view_tag;
        trial_objects[k].object_assoc_type = objects[k].object_assoc_type;
    }
    Dim_Cycle cycles[DIM_CYCLES_MAX];
    list_angular_dim_cycles(cycles, objects);
    Angular_Trial trial;
    for (int c = 0; c < DIM_CYCLES_MAX; ++c) {
        set_cycle_objects(c, cycles, &trial_objects[0], &trial_objects[1]);
        tag_t made = NULL_TAG;
        const int status = UF_DRF_create_angular_dim(angle_kind, &trial_objects[0],
                                                     &trial_objects[1], text, origin, &made);
        if (status != 0 || made == NULL_TAG) {
            if (debug()) report_uf_failure("UF_DRF_create_angular_dim", status);
            continue;
        }
        const int code = check_created_angular_dim(dimension, made, offset);
        if (debug())
            print_debug_message("<DIM_INFO> - return code %d from check_created_angular_dim\n",
                                code);
        if (judge_cycle(made, code, trial_objects, trial)) break;
    }
    return trial;
}

// A kept dimension outside the check's limits stays only when the run asks for it.
bool accept_trial(const Angular_Trial& trial)
{
    if (trial.kept == NULL_TAG) return false;
    if (trial.code == ANGULAR_CHECK_ACCEPTED) return true;
    if (nx_write_settings.qex != 0 && nx_write_environment.ignore_angdim_tol) {
        if (debug())
            print_debug_message("<DIM_INFO> - Accepting Angular dim ENT%d outside tol\n",
                                trial.kept);
        return true;
    }
    delete_dimension("deleting incorrect ang_dim", trial.kept);
    return false;
}

// The angle the record gives, or false with an error line when it has none at the index.
bool angular_value(const GCO_Dimension2* dimension, int value_index, double* value)
{
    if (dimension->value == nullptr || value_index < 0 || value_index >= dimension->nvals) {
        print_error_message("Error - Angular dimension has no value %d\n", value_index);
        return false;
    }
    *value = dimension->value[value_index];
    return true;
}

} // namespace

void list_angular_dim_cycles(Dim_Cycle cycles[DIM_CYCLES_MAX], const UF_DRF_object_s objects[2])
{
    const auto other_end = [](int m) {
        return m == NX_DRF_END_FIRST ? NX_DRF_END_LAST : NX_DRF_END_FIRST;
    };
    const tag_t t0 = objects[0].object_tag, t1 = objects[1].object_tag;
    const int m0 = objects[0].object_assoc_modifier, m1 = objects[1].object_assoc_modifier;
    const int f0 = other_end(m0), f1 = other_end(m1);
    const Dim_Cycle table[DIM_CYCLES_MAX] = {
        {t0, m0, t1, m1}, {t1, m1, t0, m0}, {t0, m0, t1, f1}, {t0, f0, t1, m1},
        {t0, f0, t1, f1}, {t1, f1, t0, m0}, {t1, f1, t0, f0}, {t1, m1, t0, f0},
    };
    for (int c = 0; c < DIM_CYCLES_MAX; ++c) cycles[c] = table[c];
}

int create_angular_dimension2_ug(GCO_Data* slots, int count, GCO_Dimension2* dimension, int drawing,
                                 int value_index, double origin[3], UF_DRF_text_s* text,
                                 const int datum_ids[2], UF_DRF_object_s objects[2], tag_t* tag)
{
    *tag = NULL_TAG;
    double offset[2], angle = 0;
    if (!find_drawing_offset(slots, count, drawing, offset)) {
        print_error_message("Error - Cannot find Drawing %d for angular dimension\n", drawing);
        return -1;
    }
    if (!angular_value(dimension, value_index, &angle)) return -1;
    const double tol = curve_straightness_tolerance();
    // Neutral angle values are degrees, as both readers fill them: a 30 degree angle is minor.
    const int angle_kind = angle > HALF_TURN_DEGREES ? NX_ANGULAR_MAJOR : NX_ANGULAR_MINOR;

    for (int k = 0; k < 2; ++k) {
        const Datum_Outcome outcome = prepare_datum(slots, count, k, datum_ids[k], tol, objects[k]);
        if (outcome == DATUM_NOT_LINEAR) return -1;
        if (outcome == DATUM_UNUSABLE) {
            print_error_message("Error attempting to create angular dimension\n");
            print_error_message("      datums must be lines or straight solid edges\n");
            return -1;
        }
    }
    separate_angular_ends(objects);
    double text_distance = 0;
    adjust_angular_text_origin(dimension, origin, &text_distance);

    const Angular_Trial trial =
        try_angular_cycles(dimension, angle_kind, origin, text, objects, offset);
    if (!accept_trial(trial)) return -1;
    *tag = trial.kept;
    return 0;
}
