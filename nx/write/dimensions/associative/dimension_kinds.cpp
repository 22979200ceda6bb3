/*
 * Validates an associative dimension's datums, ties them to NX objects and has NX create the
 * dimension by kind. The steps build on each other: count_used_datums accepts the record,
 * set_datum_association fills an object record whose tag is already known, separate_same_ends
 * compares two filled ones, and create_dimension_by_kind passes them to NX. Most kinds then go
 * through checked(), which reads the new dimension back and deletes it when its value does not
 * agree. Creation yields either 0 with a tag or a nonzero code with a null tag. Some refusals also
 * mark the shared run_status as failed, others just return.
 */
#include "nx/write/dimensions/associative/dimension_kinds.h"

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/dimensions/associative/angular_dimension.h"
#include "nx/write/dimensions/associative/datum_objects.h"
#include "nx/write/dimensions/associative/dimension_check.h"
#include "nx/write/dimensions/associative/ordinate_dimension.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/edge_sense.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The third datum of three is the only one a dimension can do without.
constexpr int THIRD_DATUM = 2;
constexpr int DATUMS_WITH_THIRD = 3;
constexpr int DATUMS_WITHOUT_THIRD = 2;
constexpr int DATUM_NO_ID = -1;
constexpr int DATUM_WHOLE = 0; // dim_point: the whole element (a tangency on an arc)

bool kwl_debug()
{
    return nx_write_environment.debug;
}

bool dim_diags()
{
    return nx_write_settings.dim_diags == NX_DIM_DIAGS_ON;
}

// Marks the whole run's write as failed but stops nothing: each caller still has to return its own
// error code.
void fail_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

// dim_point above the ends or below the centre holds parameters or a vertex id.
bool is_parameter_point(int dim_point)
{
    return dim_point > DATUM_END_2 || dim_point < DATUM_NO_POINT;
}

bool is_ordinate(const GCO_Dimension2& d)
{
    return d.dim_type == DIM2_KIND_ORDINATE;
}

bool is_variable_axis(const GCO_Dimension2& d)
{
    return d.dim_type == DIM2_LINEAR && d.sub_type == DIM2_SUB_VARIABLE_AXIS;
}

// Whether datum j may stay unused: -1 refuses the dimension.
int check_datum(const GCO_Dimension2& d, int j, int id)
{
    const GCO_Dim2_Datum& datum = *d.datum[j];
    // Both halves matter: index 2 must be the last of exactly three datums, so that dropping it
    // leaves the first two in place.
    const bool third_of_three = j == THIRD_DATUM && d.ndatum == DATUMS_WITH_THIRD;
    bool drop = false;
    if (is_parameter_point(datum.dim_point)) {
        if (kwl_debug()) print_debug_message("<DIM_INFO> - param values exist for dim '%d'\n", id);
        // Parameters are tolerated on the third datum of an ordinate or variable axis dimension;
        // any other kind or position refuses the dimension.
        if (!third_of_three || !(is_ordinate(d) || is_variable_axis(d))) return -1;
        drop = true;
    }
    if (datum.he_id == DATUM_NO_ID) {
        if (datum.type == DATUM_POINT) {
            if (kwl_debug())
                print_debug_message("<DIM_INFO> - datum_he_id = -1 for dim '%d'\n", id);
            // A point without an id can be left out of an ordinate dimension only, while another
            // datum type without an id can be left out of any kind, as long as it is the third of
            // three.
            if (!third_of_three || !is_ordinate(d)) return -1;
        } else if (!third_of_three) {
            return -1;
        }
        drop = true;
    }
    return drop ? 1 : 0;
}

// ---- association

// An NX circle makes a centre or whole datum an arc datum.
void take_nx_circle(GCO_Data* slots, int count, int slot_id, GCO_Dim2_Datum* datum,
                    int object_index, const UF_DRF_object_s& object)
{
    if (datum->type == DATUM_ARC ||
        (datum->dim_point != DATUM_NO_POINT && datum->dim_point != DATUM_WHOLE))
        return;
    int type = 0, subtype = 0;
    const int status = UF_OBJ_ask_type_and_subtype(object.object_tag, &type, &subtype);
    if (status != 0) {
        report_uf_failure("UF_OBJ_ask_type_and_subtype", status);
        return;
    }
    if (dim_diags()) {
        // The entity type serves the trace alone; the checks keep the lookup inside the slots, and
        // -1 is printed when there is no header to read.
        const bool known =
            slots != nullptr && slot_id >= 0 && slot_id < count && slots[slot_id].header != nullptr;
        const int entity_type = known ? slots[slot_id].header->entity_type : -1;
        print_debug_message("<DIM_INFO> - %d object[%d] - type = %d, subtype = %d, gco type = %d\n",
                            object_index, object_index, type, subtype, entity_type);
    }
    if (type == UF_circle_type) datum->type = DATUM_ARC;
}

// The end a datum's dim_point names on its NX object, by the object's sense against the entity.
int end_modifier(GCO_Data* slots, int count, int slot_id, const GCO_Dim2_Datum& datum,
                 int object_index, tag_t tag)
{
    // A whole datum names no end, so its position in the dimension picks one: datum 0 gets the
    // first end and later ones the last. Two whole datums on one line therefore span it from end
    // to end.
    if (datum.dim_point == DATUM_WHOLE)
        return object_index == 0 ? NX_DRF_END_FIRST : NX_DRF_END_LAST;
    const int sense = edge_sense_in_block_ug(slots, count, slot_id, tag);
    // Any sense other than 1 counts as reversed. For example, DATUM_END_1 on a reversed curve
    // becomes NX_DRF_END_LAST, because the NX object runs the other way from the entity.
    const bool forward = sense == 1;
    if (!forward && kwl_debug())
        print_debug_message("<DIM_INFO> - datum %d direction reversed\n", tag);
    if (datum.dim_point == DATUM_END_1) return forward ? NX_DRF_END_FIRST : NX_DRF_END_LAST;
    return forward ? NX_DRF_END_LAST : NX_DRF_END_FIRST;
}

} // namespace

int count_used_datums(const GCO_Dimension2* d, int id)
{
    if (d == nullptr || d->ndatum < 1 || d->datum == nullptr) {
        print_error_message("Error - No datums for associative UG dimension %d\n", id);
        fail_write();
        return -1;
    }
    // Each datum fills one of the fixed object records.
    if (d->ndatum > ASSOC_DATUMS_MAX) {
        print_error_message("Error - %d datums for associative UG dimension %d (at most %d)\n",
                            d->ndatum, id, ASSOC_DATUMS_MAX);
        fail_write();
        return -1;
    }
    // A drop can happen only at index 2 of three, the last pass of the loop, so the count is
    // either ndatum or 2.
    int used = d->ndatum;
    for (int j = 0; j < d->ndatum; ++j) {
        // Must come before check_datum, which dereferences the datum without testing it.
        if (d->datum[j] == nullptr) {
            print_error_message("Error - Datum %d missing for associative UG dimension %d\n", j,
                                id);
            fail_write();
            return -1;
        }
        const int drop = check_datum(*d, j, id);
        if (drop < 0) return -1;
        if (drop > 0) used = DATUMS_WITHOUT_THIRD;
    }
    return used;
}

int set_datum_association(GCO_Data* slots, int count, int slot_id, GCO_Dim2_Datum* datum,
                          int object_index, int id, UF_DRF_object_s* object)
{
    // Has to run before the type tests: a centre or whole datum of unknown type lying on an NX
    // circle becomes an arc here and then passes instead of being refused as DATUM_UNKNOWN.
    take_nx_circle(slots, count, slot_id, datum, object_index, *object);
    if (datum->type == DATUM_ARC && datum->dim_point == DATUM_NO_POINT) {
        object->object_assoc_type = NX_DRF_ASSOC_ARC_CENTER;
        object->object_assoc_modifier = 0;
        return 0;
    }
    if (datum->type == DATUM_ARC && datum->dim_point == DATUM_WHOLE) {
        object->object_assoc_type = NX_DRF_ASSOC_TANGENCY;
        object->object_assoc_modifier = NX_DRF_TANGENCY_MODIFIER;
        return 0;
    }
    if (datum->type == DATUM_UNKNOWN) {
        print_error_message("Error - Datum type UNKNOWN for UG dimension %d\n", id);
        fail_write();
        return -1;
    }
    // Reached by non-arc datums and also by arcs whose dim_point names an end, a vertex or
    // parameters.
    object->object_assoc_type = NX_DRF_ASSOC_END_POINT;
    // A vertex id or parameters name no end: the modifier stays as initialised.
    if (datum->dim_point == DATUM_WHOLE || datum->dim_point == DATUM_END_1 ||
        datum->dim_point == DATUM_END_2)
        object->object_assoc_modifier =
            end_modifier(slots, count, slot_id, *datum, object_index, object->object_tag);
    return 0;
}

void separate_same_ends(UF_DRF_object_s* o0, UF_DRF_object_s* o1)
{
    if (o0->object_tag != o1->object_tag || o0->object_assoc_type != NX_DRF_ASSOC_END_POINT ||
        o1->object_assoc_type != NX_DRF_ASSOC_END_POINT ||
        o0->object_assoc_modifier != o1->object_assoc_modifier)
        return;
    // Two first ends move the second object to the last end; two last ends move the first object
    // to the first end. Either way object 0 ends up at the first end and object 1 at the last.
    if (o0->object_assoc_modifier == NX_DRF_END_FIRST)
        o1->object_assoc_modifier = NX_DRF_END_LAST;
    else
        o0->object_assoc_modifier = NX_DRF_END_FIRST;
}

void print_drf_object(const UF_DRF_object_s& o)
{
    print_debug_message("<DATUM INFO> - object.object_tag = %d\n", o.object_tag);
    print_debug_message("<DATUM INFO> - object.object_view_tag = %d\n", o.object_view_tag);
    print_debug_message("<DATUM INFO> - object.object_assoc_type = %d\n", o.object_assoc_type);
    print_debug_message("<DATUM INFO> - object.object_assoc_modifier = %d\n",
                        o.object_assoc_modifier);
    print_debug_message("<DATUM INFO> - object.object2_tag = %d\n", o.object2_tag);
    if (o.object_assoc_type == NX_DRF_ASSOC_DRAWING_POSITION) {
        print_debug_message("<DATUM INFO> - object.assoc_dwg_pos[0] = %f\n", o.assoc_dwg_pos[0]);
        print_debug_message("<DATUM INFO> - object.assoc_dwg_pos[1] = %f\n", o.assoc_dwg_pos[1]);
    }
    print_debug_message("\n");
}

int check_or_delete_dimension(const GCO_Dimension2* d, const char* context, tag_t* tag)
{
    // Example: a value of 10.126 at precision 2 rounds to 10.13, so a created 10.13 passes the
    // value test. If the record's own text reads 10.12 and no tolerance value closes the gap, the
    // code is DIM_CHECK_ROUNDING and the caller gets DIM_ASSOC_REFUSED.
    const int code = check_created_dim(d, *tag);
    if (kwl_debug())
        print_debug_message("<DIM_INFO> - return code %d from check_created_dim\n", code);
    if (code == DIM_CHECK_ACCEPTED) return 0;
    // A failed deletion is reported but does not change the result; the tag is cleared regardless,
    // so callers cannot go on using a refused dimension.
    report_uf_failure(context, UF_OBJ_delete_object(*tag));
    *tag = NULL_TAG;
    return code == DIM_CHECK_ROUNDING ? DIM_ASSOC_REFUSED : -1;
}

namespace {

// A creation's status and tag as one result: a success must have made something.
int made_result(int status, tag_t* tag)
{
    if (status != 0) {
        *tag = NULL_TAG;
        return status;
    }
    // NX reporting success without a tag counts as a failure, which keeps a result of 0 tied to a
    // usable tag.
    return *tag != NULL_TAG ? 0 : -1;
}

// A kind whose created dimension is checked against the record's value.
int checked(Dim_Kind_Call& call, int status, tag_t* tag)
{
    const int result = made_result(status, tag);
    if (result != 0) return result;
    return check_or_delete_dimension(call.dimension, "deleting incorrect dim", tag);
}

int create_radial_kind(Dim_Kind_Call& call, const Dim_Kind_Options& options, tag_t* tag)
{
    UF_DRF_object_s* o = call.objects;
    switch (call.dimension->sub_type) {
    case DIM2_DIAMETER_OUTER:
    case DIM2_DIAMETER_INNER:
    case DIM2_DIAMETER_TANGENTIAL:
    case DIM2_DIAMETER_CONE:
    case DIM2_DIAMETER_EDGE:
        return checked(call, UF_DRF_create_diameter_dim(&o[0], call.text, call.origin, tag), tag);
    case DIM2_DIAMETER_HOLE:
        return checked(call, UF_DRF_create_hole_dim(&o[0], call.text, call.origin, tag), tag);
    // The concentric and cylindrical diameters take objects 0 and 1; the other diameters read
    // object 0 alone.
    case DIM2_DIAMETER_CONCENTRIC:
        return checked(call, UF_DRF_create_concir_dim(&o[0], &o[1], call.text, call.origin, tag),
                       tag);
    case DIM2_DIAMETER_CYLINDER:
        return checked(
            call, UF_DRF_create_cylindrical_dim(&o[0], &o[1], call.text, call.origin, tag), tag);
    default: break;
    }
    const int sub_type = call.dimension->sub_type;
    // Radius sub-types fall through the switch to this test, which accepts 0, 2 and 10 to 14,
    // including 11 to 13 that have no name in the enum. A sub-type of 15 ends in the error below.
    if (sub_type == DIM2_RADIAL_OUTER || sub_type == DIM2_RADIAL_INNER ||
        (sub_type >= DIM2_RADIAL_HOLE && sub_type <= DIM2_RADIAL_EDGE))
        return checked(call, create_radius_dimension(call, options, tag), tag);
    print_error_message("Error - Dim2 Rad-dia sub-type invalid for dimension %d \n", call.id);
    fail_write();
    return -1;
}

int create_angular_kind(Dim_Kind_Call& call, tag_t* tag)
{
    // Only a diagnostic: the creation is still attempted with the null second object.
    if (dim_diags() && call.objects[1].object_tag == NULL_TAG)
        print_error_message("<ERROR> - Ang Dim %d has null 2nd object\n", call.id);
    const int result = create_angular_dimension2_ug(call.slots, call.count, call.dimension,
                                                    call.drawing, call.value_index, call.origin,
                                                    call.text, call.datum_ids, call.objects, tag);
    // Uses made_result rather than checked, so an angular dimension is not compared with the
    // record's value here.
    return made_result(result, tag);
}

// On a drawing the datums get model objects first (none lies in the drawing without ids).
int create_ordinate_kind(Dim_Kind_Call& call, const Dim_Kind_Options& options, tag_t* tag)
{
    if (call.drawing >= 0) {
        const int none[ASSOC_DATUMS_MAX] = {-1, -1, -1};
        const int* draw_ids = options.draw_datum_ids != nullptr ? options.draw_datum_ids : none;
        const int status = check_datum_objects(call.slots, call.count, call.drawing, draw_ids,
                                               call.objects, call.datums_used);
        // Objects left in the drawing or views not found: no dimension on them.
        if (status != 0) return status;
    }
    const int status = create_ordinate_dimension2_ug(call.dimension, call.value_index, call.origin,
                                                     call.text, call.objects, tag);
    return checked(call, status, tag);
}

// Expects one of the three kinds that create_dimension_by_kind sends here, since anything but
// slope and chamfer is named thickness. The error is printed without touching the write status.
int refuse_kind(const Dim_Kind_Call& call)
{
    const int kind = call.dimension->dim_type;
    const char* name = kind == DIM2_KIND_SLOPE     ? "DIM2_SLOPE"
                       : kind == DIM2_KIND_CHAMFER ? "DIM2_CHAMFER"
                                                   : "DIM2_THICKNESS";
    print_error_message("Error - Cannot create associative UG dimension ");
    print_message_continuation("- type %d - %s \n", kind, name);
    return -1;
}

} // namespace

int create_dimension_by_kind(Dim_Kind_Call& call, const Dim_Kind_Options& options, tag_t* tag)
{
    *tag = NULL_TAG;
    if (call.dimension == nullptr) return -1;
    switch (call.dimension->dim_type) {
    case DIM2_LINEAR:
        // Accepts the whole range 0 to 5, so 3 passes although the enum gives it no name. The
        // result is not wrapped in checked() because the linear cycles do their own checking.
        if (call.dimension->sub_type >= DIM2_LINEAR_HORIZONTAL &&
            call.dimension->sub_type <= DIM2_LINEAR_PERPENDICULAR)
            return create_linear_by_cycles(call, options, tag);
        print_error_message("Error - Dim2 Linear sub-type undefined for dimension %d \n", call.id);
        fail_write();
        return -1;
    case DIM2_RADIAL: return create_radial_kind(call, options, tag);
    case DIM2_ANGULAR: return create_angular_kind(call, tag);
    case DIM2_ARC_LENGTH:
        return checked(
            call, UF_DRF_create_arclength_dim(&call.objects[0], call.text, call.origin, tag), tag);
    // Refused without a message, unlike the three kinds below.
    case DIM2_KIND_FOLDED: return -1;
    case DIM2_KIND_SLOPE:
    case DIM2_KIND_CHAMFER:
    case DIM2_KIND_THICKNESS: return refuse_kind(call);
    case DIM2_KIND_ORDINATE: return create_ordinate_kind(call, options, tag);
    default:
        // An unknown kind leaves only a debug line and -1; the write status is not set here.
        print_debug_message("<DIM_INFO> - Error - Cannot create associative UG dimension ");
        print_message_continuation("- type %d \n", call.dimension->dim_type);
        return -1;
    }
}
