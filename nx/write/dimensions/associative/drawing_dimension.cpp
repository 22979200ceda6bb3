// A drawing dimension2 made an NX dimension associative to the objects its datums name: the
// record's texts prepared, each datum's object found in its view, the dimension placed and
// created by its kind, checked against the neutral value and deleted on a mismatch. What fails
// here leaves no dimension behind, so that the caller's fallbacks draw it.
#include "nx/write/dimensions/associative_dimensions.h"

#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/associative/associative_2d.h"
#include "nx/write/dimensions/associative/drawing_dimension_steps.h"
#include "nx/write/drafting/dim2_graphics.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/frames/text_rows.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/text_prefs.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The appended text rows the text preparation may hand back.
constexpr int APPENDED_ROWS_MAX = 10;
// Degrees, and used whenever qex is off or KWL_MIN_RAD_TEXT_ANGLE gives nothing. The radius check
// accepts a difference within it, or a sum that close to a full turn: expected 40 passes with
// actual 65 (25 apart) and with actual 300 (340, 20 short of 360).
constexpr double DEFAULT_RADIUS_ANGLE_TOLERANCE = 30;
// The only value the creators use: the datums are never more than ASSOC_DATUMS_MAX.
constexpr int FIRST_VALUE = 0;

const Nx_Write_Environment& env()
{
    return nx_write_environment;
}

bool qex()
{
    return nx_write_settings.qex != 0;
}

bool dim_diags()
{
    return nx_write_settings.dim_diags == NX_DIM_DIAGS_ON;
}

// Marks the whole run as failed and hands the result back, so that an error return does both in
// one statement. A plain return of a code leaves the run status as it was, so the choice between
// the two is part of what a step reports.
int failed(int result)
{
    run_status.write_status = RUN_STATUS_FAILED;
    return result;
}

// The call's record and drawing: 0, or -1 for ids that name neither.
int open_call(Drawing_Dimension& d, GCO_Data* slots, int count, int id, int drawing)
{
    d.call.slots = slots;
    d.call.count = count;
    d.call.id = id;
    d.call.drawing = drawing;
    d.call.dimension = slot_record<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
    if (d.call.dimension == nullptr) {
        print_error_message("Error - Entity %d is not a dimension2 for an associative UG "
                            "dimension\n",
                            id);
        return -1;
    }
    d.sheet = slot_record<GCO_Drawing>(slots, count, drawing, GCO_DRAWING);
    if (d.sheet == nullptr) {
        print_error_message("Error - Dimension %d has no drawing %d for an associative UG "
                            "dimension\n",
                            id, drawing);
        return -1;
    }
    // Indexing by drawing relies on the slot_record check above, which has already turned away an
    // id that names no drawing.
    d.drawing_tag = slots[drawing].tg_id;
    d.text.user_dim_text = d.empty_text;
    d.text.lines_app_text = 0;
    d.text.appended_text = nullptr;
    // The call points into d itself, so d must stay where it is until the dimension is created; a
    // copy would still refer to the text of the first one.
    d.call.text = &d.text;
    return 0;
}

// The first text's base angle and sub-texts place the dimension: one without texts cannot be.
bool has_first_text(const Drawing_Dimension& d)
{
    const GCO_Dimension2* r = d.call.dimension;
    // The count is tested first, then the array, then its first entry, so a record with a count
    // but no text behind it is turned away too.
    if (r->ntext > 0 && r->text != nullptr && r->text[0] != nullptr) return true;
    print_error_message("Error - Dimension %d has no text for an associative UG dimension\n",
                        d.call.id);
    return false;
}

void open_datum_objects(Drawing_Dimension& d)
{
    // A failure here is reported but does not end the work; check_linear later skips the view
    // check unless the count is positive.
    report_uf_failure("UF_DRAW_ask_num_views", UF_DRAW_ask_num_views(d.drawing_tag, &d.view_count));
    // This has to come before resolve_datum_objects, which writes tags, views and associations
    // into these structures; initialising them later would lose what it found.
    for (UF_DRF_object_s& object : d.call.objects) UF_DRF_init_object_structure(&object);
}

// The text position code, the value index and the origin (drawing coordinates): 0 or -1.
int place_dimension(Drawing_Dimension& d)
{
    const GCO_Dimension2* r = d.call.dimension;
    char rows[APPENDED_ROWS_MAX][TEXT_ROW_SIZE] = {};
    int row_count = 0;
    double at[2] = {0, 0};
    // Only the position code and the point in at are used further. The rows end with this
    // function, and the texts themselves are put on the finished dimension by
    // append_dimension_texts.
    if (make_appended_text_rows(r, APPENDED_ROWS_MAX, &row_count, &d.text_position, rows, at) != 0)
        return -1;
    print_debug_message("<DIM_INFO> : ug_text_pos = %d\n", d.text_position);
    d.call.value_index = FIRST_VALUE;
    // With index 0 this turns away a record without values: nvals 0 fails, nvals 1 passes.
    if (d.call.value_index >= r->nvals) {
        print_error_message("Error - Datum/Dimension inconsistency for UG dimension %d\n",
                            d.call.id);
        return failed(-1);
    }
    dimension_origin_of(at, d.sheet, d.tolerance, d.call.origin);
    return 0;
}

// Drawing display and the text preferences the dimension is made with: 0 or -1.
int set_creation_state(Drawing_Dimension& d)
{
    if (const int status = UF_DRAW_set_display_state(NX_DISPLAY_STATE_DRAWING); status != 0) {
        print_error_message("Error in setting drawing mode- %d\n", status);
        return failed(-1);
    }
    // The last datum in use, so two datums give index 1. It needs datums_used to be at least 1,
    // which the entry function checks, and datum_ids to be filled by resolve_datum_objects.
    const int datum_slot = d.call.datum_ids[d.call.datums_used - 1];
    // Unlike the display state, a failure here is only printed and the dimension is still
    // attempted.
    if (set_dimension2_text_ug(d.call.slots, d.call.count, d.call.id, d.call.value_index,
                               datum_slot, d.text_position, d.call.dimension) != 0)
        print_error_message("Error in changing drafting parameters\n");
    if (dim_diags()) {
        print_debug_message("<DIM_INFO> - new drafting parameters :-\n");
        if (print_drf_preferences(d.call.id, NULL_TAG, 0) != 0)
            print_error_message("Error in printing old drafting parameters\n");
    }
    if (env().debug)
        for (const UF_DRF_object_s& object : d.call.objects) print_drf_object(object);
    set_dimension_layer_width(d.call.slots, d.call.id);
    return 0;
}

// A linear dimension's split dimension line and datum views: 0 to go on, DIM_ASSOC_REFUSED or
// DIM_ASSOC_VIEWS_DIFFER. *views: the view check's result (0 when not made).
int check_linear(Drawing_Dimension& d, int* views)
{
    *views = 0;
    // Other kinds, and runs without qex, go on with *views at 0, so no regeneration is asked for
    // later.
    if (d.call.dimension->dim_type != DIM2_LINEAR || !qex()) return 0;
    if (env().max_num_dim_line.set) {
        // A negative limit, such as the -1 passed as default, switches the test off.
        const double most = env_number("KWL_MAX_NUM_DIM_LINE", env().max_num_dim_line, -1);
        int leaders = 0, frames = 0, lines = 0, others = 0;
        count_dim2_graphics(d.call.dimension, &leaders, &frames, &lines, &others);
        // The fraction of the limit is cut off: 1.9 counts as 1, so two lines already exceed it.
        // Exceeding it refuses the dimension only when the lines also have gaps; otherwise the
        // view check still follows.
        if (most >= 0 && lines > static_cast<int>(most)) {
            if (has_dim_line_gaps(d.call.dimension, lines) != 0) {
                print_debug_message("<DIM_INFO> - Split dim line (%d) with gaps ==> Assorted "
                                    "Part\n",
                                    lines);
                return DIM_ASSOC_REFUSED;
            }
            print_debug_message("<DIM_INFO> - Split dim line (%d) with NO gaps\n", lines);
        }
    }
    // The view check may rewrite the draw datum's view tag in objects, so it must run before the
    // dimension is created from them.
    if (d.view_count <= 0 || !env().master_model || env().allow_all_datum_views) return 0;
    *views = check_datum_views(d.call.slots, d.call.count, d.call.drawing, d.call.datum_ids,
                               d.call.datums_used, d.call.objects);
    print_debug_message("<DIM_INFO> - rc from 'check_datum_views' = %d\n", *views);
    // Results 0, 1 and 2 all let the creation go on. The raw value stays in *views because
    // kind_options needs to tell 1, a view tag changed, from 2, views already equal.
    return *views == DIM_ASSOC_VIEWS_DIFFER ? DIM_ASSOC_VIEWS_DIFFER : 0;
}

Dim_Kind_Options kind_options(const Drawing_Dimension& d, int views)
{
    Dim_Kind_Options o;
    // With this off, a linear dimension whose check gives DIM_CHECK_ROUNDING is deleted and ends
    // the cycles with DIM_ASSOC_REFUSED.
    o.keep_rounded_linear = false;
    o.regenerate_after_cycle = qex() && views == 1;
    o.radius_angle_tolerance = DEFAULT_RADIUS_ANGLE_TOLERANCE;
    if (qex())
        o.radius_angle_tolerance = env_number("KWL_MIN_RAD_TEXT_ANGLE", env().min_rad_text_angle,
                                              DEFAULT_RADIUS_ANGLE_TOLERANCE);
    o.refuse_dogleg_radius = qex() && env().no_dogleg_rdim;
    o.draw_datum_ids = d.draw_datum_ids;
    return o;
}

// The made dimension kept: 0 with *tag, or -1 (deleted) when its texts could not be set.
int on_success(const Drawing_Dimension& d, tag_t made, tag_t* tag)
{
    if (qex() && env().reapply_dim_prefs) {
        reapply_dim_prefs_ug(made);
        print_debug_message("<DIM_INFO> - Dim preferences reapplied\n");
    }
    // The frame adjustment is passed on only when frames were adjusted; otherwise the call gets
    // null.
    if (!append_dimension_texts(made, d.call.dimension, d.frames_adjusted ? d.adjustment : nullptr,
                                d.call.id))
        return -1;
    if (dim_diags()) {
        print_debug_message("<DIM_INFO> - drafting parameters of created dimension :-\n");
        if (print_drf_preferences(d.call.id, made, 0) != 0)
            print_error_message("Error in printing new drafting parameters\n");
    }
    *tag = made;
    return 0;
}

int on_failure(const Drawing_Dimension& d, int result)
{
    // -1 is this code's own result and not an NX one, so no failure text is looked up for it.
    const std::string text = result != -1 ? nx_fail_text(result) : std::string();
    print_debug_message("<DIM_INFO> - Error - Cannot create UG dimension - return code %d %s \n",
                        result, text.c_str());
    if (env().debug) print_dimension2(d.call.dimension);
    // The caller sees only DIM_ASSOC_NO_LINEAR or -1; an NX error code is printed above and then
    // becomes -1.
    return failed(result == DIM_ASSOC_NO_LINEAR ? DIM_ASSOC_NO_LINEAR : -1);
}

int create_and_keep(Drawing_Dimension& d, tag_t* tag)
{
    int views = 0;
    if (const int r = check_linear(d, &views); r != 0) return r;
    tag_t made = NULL_TAG;
    int result = create_dimension_by_kind(d.call, kind_options(d, views), &made);
    // A refusal goes back directly, past on_failure, so it neither prints the failure line nor
    // marks the run as failed here.
    if (result == DIM_ASSOC_REFUSED) return DIM_ASSOC_REFUSED;
    if (result == 0 && made != NULL_TAG) {
        // A failure to set the texts replaces the result and falls through to on_failure; *tag is
        // written only on success and otherwise keeps the NULL_TAG set on entry.
        result = on_success(d, made, tag);
        if (result == 0) return 0;
    } else if (result == 0) {
        result = -1; // a success that made nothing
    }
    return on_failure(d, result);
}

} // namespace

int create_associative_dimension2_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag,
                                     GCO_Dimension2** working_copy,
                                     Dim2_Frame_Adjustment* adjustment)
{
    if (tag == nullptr || working_copy == nullptr || adjustment == nullptr) return -1;
    *tag = NULL_TAG;
    Drawing_Dimension d;
    d.working_copy = working_copy;
    d.adjustment = adjustment;
    if (open_call(d, slots, count, id, drawing) != 0) return -1;
    // Tested once the ids are known to be good but before any text is prepared, so a listed
    // dimension costs no further work.
    if (refused_by_id_list(slots, id)) return DIM_ASSOC_REFUSED;
    if (prepare_dimension_texts(d) != 0 || !has_first_text(d)) return -1;
    d.call.datums_used = count_used_datums(d.call.dimension, id);
    if (d.call.datums_used <= 0) return -1;
    find_tolerance_shift(d);
    open_datum_objects(d);
    // The code is passed on unchanged, so DIM_ASSOC_REFUSED for a missing member view reaches the
    // caller as such and not as -1.
    if (const int r = resolve_datum_objects(d); r != 0) return r;
    separate_same_ends(&d.call.objects[0], &d.call.objects[1]);
    // The order matters: set_creation_state hands on the text position and value index that
    // place_dimension has just stored.
    if (place_dimension(d) != 0 || set_creation_state(d) != 0) return -1;
    return create_and_keep(d, tag);
}
