// A drawing dimension NX cannot make on the datums it names, made on datum points and lines
// of its own: the datums created from its extension lines, arrows, parameters or drawing
// positions, the NX dimension on them checked against the neutral values and deleted on a
// mismatch. The datums stay in the part whatever becomes of the dimension.
#include "nx/write/dimensions/datums/created_datums_driver.h"

#include <string>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/associative/angular_check.h"
#include "nx/write/dimensions/associative/dimension_check.h"
#include "nx/write/dimensions/associative/linear_cycles.h"
#include "nx/write/dimensions/associative/ordinate_dimension.h"
#include "nx/write/dimensions/datums/datum_creator_table.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// Turns a drawing dimension record into an NX dimension standing on datum objects prepared
// beforehand. One Datum_Dimension carries the record, sheet, texts, origin and datum objects
// through the whole run: it is opened from the gco ids, prepared, checked for views, placed and
// given its state, and only then is NX asked for a dimension. The kind of dimension picks the NX
// call, and what that call makes is compared with the record before texts are appended. The
// caller's tag is filled only at the very end, so an early exit leaves it NULL_TAG.
Datum_Creator_Table datum_creator_table = default_datum_creator_table();

Datum_Creator_Table default_datum_creator_table()
{
    // The creators fill the table by position. Four of the five share one signature, so swapping
    // two of those would still compile.
    return Datum_Creator_Table{create_datum_points, create_datum_lines, create_datums_for_perp_dim,
                               create_datum_param_points, create_datums_for_ordinate_dim};
}

namespace {

// Nothing was created: the status a creation starts with.
constexpr int NOTHING_CREATED = 1;
// An angle above a half turn (neutral angles are degrees) is the major one.
constexpr double HALF_TURN_DEGREES = 180;

bool kwl_debug()
{
    return nx_write_environment.debug;
}

// A failed check deletes the dimension: -1, *made 0.
int checked(int check, const char* trace, const char* context, tag_t* made)
{
    // Traced before the result is tested, so passing checks show up too; trace must hold exactly
    // one integer conversion.
    if (kwl_debug()) print_debug_message(trace, check);
    if (check == 0) return 0;
    // The deletion's own status is only reported; the result stays -1 because the check has failed
    // either way.
    report_uf_failure(context, UF_OBJ_delete_object(*made));
    *made = NULL_TAG;
    return -1;
}

// Passes a failed creation through untouched, and also a status of 0 without a tag, since there is
// no object to compare. Otherwise the result is that of the check: 0, or -1 with the tag cleared.
int check_linear(const Datum_Dimension& d, int status, tag_t* made)
{
    if (status != 0 || *made == NULL_TAG) return status;
    return checked(check_created_dim(d.record, *made),
                   "<DIM_INFO> - return code %d from check_created_dim\n",
                   "deleting incorrect linear_dim", made);
}

// From object 0's line to object 1's point, when object 0 can be that line.
int create_perpendicular(Datum_Dimension& d, tag_t* made)
{
    UF_DRF_object_s& first = d.objects[0];
    // A null first object is reported and dumped but does not end the call here; the datum check
    // that follows decides.
    if (first.object_tag == NULL_TAG) {
        print_error_message("<ERROR> - Dim %d has null 1st object\n", d.id);
        print_dimension2(d.record);
    }
    int nx_type = 0;
    if (check_perp_datum_object(d.datum_type, first.object_tag, &nx_type) == 0) {
        print_debug_message("Invalid first object (Tag %d) datum type (%d) for perp dim\n",
                            static_cast<int>(first.object_tag), nx_type);
        // A positive status with no tag, so check_linear hands it on unchanged and the driver
        // treats it as a failed creation.
        return NOTHING_CREATED;
    }
    return UF_DRF_create_perpendicular_dim(&first, &d.objects[1], &d.text, d.origin, made);
}

// Chooses the NX call by sub-type. The names cross over: the parallel sub-type is made as an NX
// perpendicular dimension, while the perpendicular one is made as an NX parallel dimension between
// the two objects. A variable axis can go either way, so its test with the datum type has to come
// before the general one. An unlisted sub-type keeps NOTHING_CREATED.
int create_linear(Datum_Dimension& d, tag_t* made)
{
    UF_DRF_object_s* o = d.objects;
    const int sub_type = d.record->sub_type;
    int status = NOTHING_CREATED;
    if (sub_type == DIM2_LINEAR_HORIZONTAL) {
        status = UF_DRF_create_horizontal_dim(&o[0], &o[1], &d.text, d.origin, made);
    } else if (sub_type == DIM2_LINEAR_VERTICAL) {
        status = UF_DRF_create_vertical_dim(&o[0], &o[1], &d.text, d.origin, made);
    } else if (sub_type == DIM2_LINEAR_PARALLEL ||
               (sub_type == DIM2_SUB_VARIABLE_AXIS && d.datum_type == DIM_DATUMS_PERP_FIRST)) {
        // A length, or a variable axis on a line and a point: measured off object 0's line.
        status = create_perpendicular(d, made);
    } else if (sub_type == DIM2_LINEAR_POINT_TO_POINT || sub_type == DIM2_LINEAR_PERPENDICULAR ||
               sub_type == DIM2_SUB_VARIABLE_AXIS) {
        status = UF_DRF_create_parallel_dim(&o[0], &o[1], &d.text, d.origin, made);
    }
    return check_linear(d, status, made);
}

int create_angular(Datum_Dimension& d, tag_t* made)
{
    const GCO_Dimension2* r = d.record;
    // The first value is read below to choose the kind of angle, so a record without one stops
    // here.
    if (r->nvals < 1 || r->value == nullptr) {
        print_error_message("Error - Angular dimension %d has no value\n", d.id);
        return -1;
    }
    // A value of 270 gives the major angle, 90 the minor; exactly 180 is still minor.
    const int kind = r->value[0] > HALF_TURN_DEGREES ? NX_ANGULAR_MAJOR : NX_ANGULAR_MINOR;
    const int status =
        UF_DRF_create_angular_dim(kind, &d.objects[0], &d.objects[1], &d.text, d.origin, made);
    if (status != 0 || *made == NULL_TAG) return status;
    // The lower corner of the sheet's extents, handed to the angular check as its offset.
    const double offset[2] = {d.sheet->extents.min_extent.x, d.sheet->extents.min_extent.y};
    return checked(check_created_angular_dim(r, *made, offset),
                   "<DIM_INFO> - return code %d from check_created_angular_dim\n",
                   "deleting incorrect ang_dim", made);
}

// Step 21: the error line and the write status.
int failed_creation(int status)
{
    // -1 is the code of this program's own errors, so no NX failure text is looked up for it.
    const std::string text = status != -1 ? nx_fail_text_or_unknown(status) : std::string();
    print_error_message("Error - Cannot create UG dimension - return code %d %s \n", status,
                        text.c_str());
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}

// Step 22: the preferences shown, the tag handed on.
int kept(const Datum_Dimension& d, tag_t made, tag_t* tag)
{
    // Diagnostics only: a failure to print the preferences is reported and the dimension is still
    // kept.
    if (nx_write_settings.dim_diags == NX_DIM_DIAGS_ON) {
        if (kwl_debug()) print_debug_message("<DIM_INFO> - new drafting parameters :-\n");
        if (print_drf_preferences(d.id, made, 0) != 0)
            print_error_message("Error in printing new drafting parameters\n");
    }
    print_debug_message("<DIM_INFO> - <PT ASSOC> - dimension created successfully using graphic "
                        "positions\n");
    *tag = made;
    // A creation can end with status 0 and no tag; that counts as a failed run here.
    if (made != NULL_TAG) return 0;
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}

// The call's entity and drawing: 0, or -1 for ids that name neither.
int open_call(Datum_Dimension& d, GCO_Data* slots, int count, int id, int drawing)
{
    d.slots = slots;
    d.count = count;
    d.id = id;
    d.drawing = drawing;
    // Both ids are looked up by the record type expected, and a null result for either one ends
    // the call.
    d.own = slot_record<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
    d.sheet = slot_record<GCO_Drawing>(slots, count, drawing, GCO_DRAWING);
    if (d.own == nullptr || d.sheet == nullptr) {
        print_error_message("Error - Entity %d (drawing %d) is no drawing dimension2 for created "
                            "datums\n",
                            id, drawing);
        return -1;
    }
    // The dimension starts with the empty user text and no appended lines; the count of 0 goes
    // with the null pointer.
    d.text.user_dim_text = d.empty_text;
    d.text.lines_app_text = 0;
    d.text.appended_text = nullptr;
    return 0;
}

} // namespace

int create_on_created_datums(Datum_Dimension& d, tag_t* made)
{
    *made = NULL_TAG;
    // Linear and ordinate results share one check, while angular ones have their own inside
    // create_angular. A type outside these three gives -1 after the error line.
    switch (d.record->dim_type) {
    case DIM2_LINEAR: return create_linear(d, made);
    case DIM2_ANGULAR: return create_angular(d, made);
    case DIM2_KIND_ORDINATE: {
        const int status =
            create_ordinate_dimension2_ug(d.record, 0, d.origin, &d.text, d.objects, made);
        return check_linear(d, status, made);
    }
    default: break;
    }
    print_error_message("Error - Cannot create pt associative UG dimension ");
    print_message_continuation("- type %d \n", d.record->dim_type);
    return -1;
}

int create_dimension2_with_created_datums_ug(GCO_Data* slots, int count, int id, int drawing,
                                             tag_t* tag, GCO_Dimension2** working_copy,
                                             Dim2_Frame_Adjustment* adjustment)
{
    if (tag == nullptr) return -1;
    *tag = NULL_TAG;
    Datum_Dimension d;
    if (open_call(d, slots, count, id, drawing) != 0) return -1;
    if (prepare_created_datums(d, working_copy, adjustment) != 0) return -1;
    // A non-zero view result goes back to the caller as it is, without the error line or failed
    // write status that failed_creation would add.
    if (const int views = check_created_datum_views(d); views != 0) return views;
    if (place_created_datum_dimension(d) != 0 || set_created_datum_state(d) != 0) return -1;
    tag_t made = NULL_TAG;
    int status = create_on_created_datums(d, &made);
    // Texts are appended only to a dimension that exists, and the frames are passed only when they
    // were adjusted. A failure here becomes -1 and takes the same path as a failed creation.
    if (status == 0 && made != NULL_TAG &&
        !append_dimension_texts(made, d.record, d.frames_adjusted ? &d.frames : nullptr, id)) {
        made = NULL_TAG;
        status = -1;
    }
    if (status != 0) return failed_creation(status);
    return kept(d, made, tag);
}
