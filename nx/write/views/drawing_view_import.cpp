// The import of a prepared modelling view into its sheet as a member view: scale, placement,
// boundary, display, layers, clipping and perspective; and the hidden-line removal a solid asks
// of a view.
#include "gco/store/attributes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "nx/write/views/view_display.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/views/drawing_view_steps.h"
#include "nx/write/views/drawing_views.h"
#include "nx/write/views/section_views.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_transforms.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// Clipping statuses of uc6436 and uc6437, and the depth beyond which a view counts as unclipped.
constexpr int NX_CLIP_OFF = 1;
// The code relies on the order of these values: a status above NX_CLIP_OFF is taken to have a
// distance worth tracing.
constexpr int NX_CLIP_SET = 2;
constexpr int NX_CLIP_AUTOMATIC = 3;
// Compared with both signs: zmax must lie above it and zmin below its negative before a view
// counts as unclipped.
constexpr double GCO_VIEW_UNCLIPPED_DEPTH = 1000000.0;

// Marks the whole run as failed and supplies the -1 of the int functions. Functions with another
// return type call it through the comma operator, as in "return failed(), false", to record the
// failure and still return their own value.
int failed()
{
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}

// The line is used as a format and must hold exactly one %s, for the name.
int failed_with_code(const char* line, const char* name, int status)
{
    print_error_message(line, name);
    print_view_error_code(status);
    return failed();
}

// The view's drawing parameters: uc6442 read, then uc6443 with the view's scale.
bool scale_view(int id, const GCO_View* v, const std::string& name)
{
    // The reference point read here is passed back unchanged, so the call below changes the scale
    // without moving the view's reference.
    double reference[2] = {0, 0}, scale = 0;
    if (const int status = uc6442(name.c_str(), reference, &scale); status != 0) {
        print_error_message("Error %d in getting view %d (%s) drawing parameters\n", status, id,
                            name.c_str());
        return failed(), false;
    }
    if (const int status = uc6443(name.c_str(), reference, v->scale.x); status != 0) {
        print_error_message("Error %d in scaling view %d (%s)\n", status, id, name.c_str());
        return failed(), false;
    }
    return true;
}

// The member view placed on the open drawing; its tag, or NULL_TAG after the error.
tag_t place_view(const GCO_View* v, const GCO_Drawing* d, const std::string& name)
{
    // Model coordinates become sheet coordinates by taking off the drawing's lower corner: an
    // origin at x = 150 on a drawing that starts at x = 20 gives a reference of 130.
    const double reference[2] = {v->model_origin.x - d->extents.min_extent.x,
                                 v->model_origin.y - d->extents.min_extent.y};
    UF_DRAW_view_info_t info;
    // Must precede the assignments below, which override some of the defaults it puts in the
    // structure.
    UF_DRAW_initialize_view_info(&info);
    info.view_status = NX_DRAW_VIEW_ACTIVE;
    info.anchor_point = NULL_TAG;
    info.view_scale = v->scale.x;
    info.use_ref_pt = info.inherit_boundary = info.model_name = true;
    tag_t drawing = NULL_TAG, view = NULL_TAG, member = NULL_TAG;
    // NX is asked for the drawing that is open, so the caller must have retrieved the right one
    // (uc6494) beforehand; d supplies just the extents and the name for messages.
    if (const int status = UF_DRAW_ask_current_drawing(&drawing); status != 0) {
        print_error_message("Error %d- Cannot get tag of UG drawing - %s\n", status,
                            nx_fail_text_or_unknown(status).c_str());
        return failed(), NULL_TAG;
    }
    if (const int status = UF_VIEW_ask_tag_of_view_name(name.c_str(), &view); status != 0)
        return failed_with_code("Error in getting view tag for view %s\n", name.c_str(), status),
               NULL_TAG;
    // The view is looked up under its prepared name and imported at the reference point. The tag
    // NX returns for the member is a different one from the view passed in.
    const int status = UF_DRAW_import_view_nocheck(drawing, view, reference, &info, &member);
    if (kwl_debug())
        print_debug_message("<DEBUG> - View '%s' ref_pt = (%f %f)\n", name.c_str(), reference[0],
                            reference[1]);
    if (status != 0) {
        print_error_message("Error %d in adding view %s to drawing %s - %s\n", status, name.c_str(),
                            d->name, nx_fail_text_or_unknown(status).c_str());
        return failed(), NULL_TAG;
    }
    return member;
}

// The member view's name: the prepared name, '@' and the member view count.
std::string member_name(const std::string& prepared)
{
    // Counted up before use, so the first member view of a pass gets 1: "TOP" as the third one
    // becomes "TOP@3". The drawing-view pass resets the count and also raises it for section
    // views, which do not come through here, so the numbers keep in step with the views placed.
    ++nx_write_run.member_view_count;
    std::string name = prepared + "@" + std::to_string(nx_write_run.member_view_count);
    // An overlong name is reported but returned whole; cutting it would break the later lookups,
    // which go by this exact string.
    if (name.size() > NX_MEMBER_VIEW_NAME_MAX)
        print_warn_message("<Warning> - Viewname %s is longer (%d) than max permitted (30)\n",
                           name.c_str(), static_cast<int>(name.size()));
    return name;
}

// Finds the member view by its new name, stores its tag in *member and gives it a rectangular
// boundary. The lookup also confirms that NX knows the view under the name member_name composed;
// if it does not, the import ends here.
bool bound_view(const GCO_View* v, const GCO_Drawing* d, const std::string& name, tag_t* member)
{
    if (const int status = UF_VIEW_ask_tag_of_view_name(name.c_str(), member); status != 0)
        return failed_with_code("Error in getting view tag for view %s\n", name.c_str(), status),
               false;
    // Left, bottom, right and top relative to the drawing's lower corner: a view from x = 120 to
    // 180 on a drawing starting at 100 gets 20 and 80.
    double rect[4] = {v->extents.min_extent.x - d->extents.min_extent.x,
                      v->extents.min_extent.y - d->extents.min_extent.y,
                      v->extents.max_extent.x - d->extents.min_extent.x,
                      v->extents.max_extent.y - d->extents.min_extent.y};
    // Corners the model gives the wrong way round still bound the same box.
    if (rect[0] > rect[2] || rect[1] > rect[3]) {
        print_warn_message("<Warning> - View %s boundary corners given the wrong way round\n",
                           name.c_str());
        // Each axis is put in order by itself, so a box reversed in x alone keeps its y values.
        if (rect[0] > rect[2]) std::swap(rect[0], rect[2]);
        if (rect[1] > rect[3]) std::swap(rect[1], rect[3]);
    }
    if (kwl_debug())
        print_debug_message("<INFO> - View extents (%f, %f) (%f, %f)\n", rect[0], rect[1], rect[2],
                            rect[3]);
    if (const int status = UF_DRAW_define_view_manual_rect(*member, rect); status != 0) {
        print_error_message("Error setting view %s, view_tag %d\n", name.c_str(),
                            static_cast<int>(*member));
        print_view_error_code(status);
        return failed(), false;
    }
    return true;
}

void report_clipping_set(const std::string& name, double front, double back)
{
    print_info_message("<INFO> - view clipping planes set on view %s\n", name.c_str());
    print_info_message("<INFO> -   front = %f, back = %f\n", front, back);
}

// Clipping set to zmax and zmin; a front behind the back swaps them once.
void clip_to_depth(const GCO_View* v, const std::string& name)
{
    // Copies are swapped, not the view's fields, so the view record stays as it was and the report
    // shows the distances NX accepted. With zmax = -5 and zmin = 10, a refusal for the order leads
    // to a second try with front 10 and back -5. Other failures are not retried.
    double front = v->zmax, back = v->zmin;
    int status = uc6437(name.c_str(), NX_CLIP_SET, NX_CLIP_SET, front, back);
    if (status == NX_VIEW_STATUS_FRONT_BEHIND_BACK) {
        print_info_message("<INFO> - front plane behind back plane - swapping & retrying\n");
        std::swap(front, back);
        status = uc6437(name.c_str(), NX_CLIP_SET, NX_CLIP_SET, front, back);
    }
    if (report_uf_failure("Failure to set view clipping planes", status) == 0)
        report_clipping_set(name, front, back);
}

// False when the clipping cannot be read (nothing changed).
bool set_clipping(const GCO_View* v, const std::string& name)
{
    // The present statuses decide what is done: both automatic may be narrowed, both off may be
    // switched on, and any other combination is left alone.
    int front_status = 0, back_status = 0;
    double front = 0, back = 0;
    if (report_uf_failure("Failure to read clipping plane settings on view",
                          uc6436(name.c_str(), &front_status, &back_status, &front, &back)) != 0)
        return false;
    if (kwl_debug()) {
        print_debug_message("Front clip status = %d, Back = %d\n", front_status, back_status);
        if (front_status > NX_CLIP_OFF)
            print_debug_message("Front clip distance settings = %f\n", front);
        if (back_status > NX_CLIP_OFF)
            print_debug_message(" Back clip distance settings = %f\n", back);
        print_view(v);
    }
    if (front_status == NX_CLIP_AUTOMATIC && back_status == NX_CLIP_AUTOMATIC) {
        // Automatic planes are replaced just when the view's range lies strictly inside them on
        // both sides. If NX reports front 50 and back -50, a view of 20 to -20 is set, while one
        // of 80 to -20 stays automatic.
        if (v->zmin > back && front > v->zmax &&
            report_uf_failure("Failure to set view clipping planes",
                              uc6437(name.c_str(), NX_CLIP_SET, NX_CLIP_SET, v->zmax, v->zmin)) ==
                0)
            report_clipping_set(name, v->zmax, v->zmin);
    } else if (front_status == NX_CLIP_OFF && back_status == NX_CLIP_OFF) {
        // Both ends must be beyond the limit: 2000000 and -2000000 switch to automatic, but
        // 2000000 and -10 still go to clip_to_depth as a real range.
        if (v->zmax > GCO_VIEW_UNCLIPPED_DEPTH && v->zmin < -GCO_VIEW_UNCLIPPED_DEPTH) {
            if (report_uf_failure(
                    "Failure to set auto view clipping planes",
                    uc6437(name.c_str(), NX_CLIP_AUTOMATIC, NX_CLIP_AUTOMATIC, front, back)) == 0)
                print_info_message("<INFO> - view clipping planes set to automatic on view %s\n",
                                   name.c_str());
        } else {
            clip_to_depth(v, name);
        }
    }
    // True says that the settings could be read. It is also the answer when setting the planes
    // failed or when there was nothing to change.
    return true;
}

// Layers, clipping and perspective of the placed member view.
bool finish_member_view(GCO_Data* slots, int id, const GCO_View* v, tag_t member)
{
    // Holds the member view's name by now, since the import replaced the prepared one before
    // calling this.
    const std::string& name = nx_write_run.current_view_name;
    int flags[NX_LAYER_MAX];
    // Fills one flag per layer from the view's slot; the next call hands the whole array to NX, so
    // it has to be complete first.
    layer_flags_of(slots, id, "View name", name, flags);
    if (const int status = uc6447(name.c_str(), flags, NX_VIEW_LAYERS_FROM_FLAGS); status != 0) {
        print_error_message("Error %d in setting Layer visibility Mask for view %d \n", status, id);
        return failed(), false;
    }
    // Perspective is restored after the clipping, and is left alone when the clipping could not be
    // read.
    if (set_clipping(v, name)) reinstate_view_perspective(name.c_str(), member);
    // Goes back from the drawing display that the import switched on. A failure marks the run as
    // failed, but the view is already in place, so the result stays true and the import still
    // answers 0.
    if (report_uf_failure("calling UF_DRAW_set_display_state",
                          UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING)) != 0)
        failed();
    return true;
}

} // namespace

// Expects current_view_name to hold the prepared view's name and leaves the member view's name
// there, which the later hidden-line and view-dependent steps use to address the view. Returns 0,
// or -1 with the run marked as failed. An early return leaves the display state on the drawing,
// since finish_member_view is what switches it back.
int import_view_to_drawing_ug(GCO_Data* slots, int count, int view_id)
{
    if (report_uf_failure("calling UF_DRAW_set_display_state",
                          UF_DRAW_set_display_state(NX_DISPLAY_STATE_DRAWING)) != 0)
        return failed();
    GCO_View* v = static_cast<GCO_View*>(slots[view_id].entity);
    // The whole block is searched, since the view refers to its drawing by id and not by slot. A
    // negative answer must stop the import here, because the result indexes slots just below.
    const int drawing_id = find_view_drawing(slots, 0, count, v->drawing_id);
    if (drawing_id < 0) {
        print_error_message("Error in finding drawing for view - %d\n", view_id);
        return failed();
    }
    const GCO_Drawing* d = static_cast<const GCO_Drawing*>(slots[drawing_id].entity);
    // A copy and not a reference: current_view_name is overwritten further down while the prepared
    // name is still needed to build the new one.
    const std::string prepared = nx_write_run.current_view_name;
    // Scaling acts on the prepared view, so it comes before the import, and place_view passes the
    // same scale again for the member.
    if (!scale_view(view_id, v, prepared)) return -1;
    // Opens the drawing that place_view then asks NX for as the current one; without it the view
    // would go onto whichever drawing happened to be open.
    if (const int status = uc6494(d->name); status != 0) {
        print_error_message("Error %d in retrieving drawing %s\n", status, d->name);
        return failed();
    }
    // The tag serves just as a sign of success; bound_view looks the member up again by name.
    if (place_view(v, d, prepared) == NULL_TAG) return -1;
    nx_write_run.current_view_name = member_name(prepared);
    tag_t member = NULL_TAG;
    if (!bound_view(v, d, nx_write_run.current_view_name, &member)) return -1;
    // Stored once the boundary is set, so an import that failed earlier leaves the slot's tag
    // untouched.
    slots[view_id].tg_id = static_cast<int32_t>(member);
    set_view_hlr_ug(nx_write_run.current_view_name.c_str(), v->parms);
    return finish_member_view(slots, view_id, v, member) ? 0 : -1;
}

namespace {

// Whether the solid's HLRERASE row names the view number: 1, 0, or -1 when it cannot be read.
int solid_asks_hlr(GCO_Data* slots, int solid_id, int view_number)
{
    int row = 0;
    // A solid without the attribute is the ordinary case and counts as "no", not as an error.
    if (find_attribute(slots, solid_id, GCO_ATTR_HLRERASE, &row) != 0) return 0;
    int code = 0, nvalues = 0;
    char value_type = 0;
    if (get_attribute_info(slots, solid_id, row, &code, &value_type, &nvalues) != 0) return -1;
    if (nvalues <= 0) return 0;
    std::vector<int32_t> values;
    try {
        // The size comes from the model's data, so a failed allocation is caught and turned into
        // -1 instead of leaving through the caller.
        values.resize(static_cast<size_t>(nvalues));
    } catch (const std::bad_alloc&) {
        print_error_message("Error - in malloc of HLRERASE attr vals\n");
        return -1;
    }
    int n = nvalues;
    if (get_int_attribute_values(slots, solid_id, row, &n, values.data()) != 0) return -1;
    // Limited by both counts, so a read that reports more values than the vector has room for
    // cannot run past its end. A row of 2, 5 and 7 matches view number 5 at the second value.
    for (int i = 0; i < n && i < nvalues; ++i)
        if (values[i] == view_number) return 1;
    return 0;
}

} // namespace

// Returns 1 when the solid asks for hidden-line removal in this view, 0 when it does not and -1 on
// failure. The pass calls it solid by solid and stops at the first 1, as the display is a property
// of the view and one request is enough.
int check_hlrerase_ug(GCO_Block* block, int view_id, int solid_id, int first_id, int end_id)
{
    GCO_Data* slots = block->gco_data;
    const GCO_View* v = static_cast<const GCO_View*>(slots[view_id].entity);
    // Checked before the solid is looked at, so a view without its drawing is an error even if the
    // solid asks for nothing.
    if (find_view_drawing(slots, first_id, end_id, v->drawing_id) < 0) {
        print_error_message("Error in finding drawing for view - %d\n", view_id);
        return failed();
    }
    const int answer = solid_asks_hlr(slots, solid_id, v->number);
    if (answer != 1) return answer;
    if (kwl_debug())
        print_info_message("<INFO> - Body '%d' has 'HLRERASE' prop in view '%d'\n", solid_id,
                           v->number);
    // Must already name the member view, or the section view made by its preparation, because the
    // tag is looked up by this name.
    const std::string& name = nx_write_run.current_view_name;
    tag_t view = NULL_TAG;
    // When the lookup fails the display stays as it is, but the answer is still 1, so the pass
    // does not try further solids.
    if (report_uf_failure("calling UF_VIEW_ask_tag_of_view_name",
                          UF_VIEW_ask_tag_of_view_name(name.c_str(), &view)) == 0)
        set_view_display_ug(view, name.c_str(), NX_VIEW_DISPLAY_HIDDEN_LINE);
    return answer;
}

namespace {

// The matrix applied to the one object; its status.
int apply_matrix(const double matrix[NX_TRANSFORM_VALUES], tag_t object)
{
    // uf5947 takes its arguments by address, so even the constants need variables. The object is
    // moved, not copied; the copy and trace group are there because the call requires somewhere to
    // put them.
    const int count = 1, move = NX_TRANSFORM_MOVE, layer = NX_TRANSFORM_KEEP_LAYER,
              trace = NX_TRANSFORM_NO_TRACE;
    tag_t copy = NULL_TAG, trace_group = NULL_TAG;
    int status = 0;
    uf5947(matrix, &object, &count, &move, &layer, &trace, &copy, &trace_group, &status);
    return status;
}

} // namespace

// Scales the object about the origin, then rotates and shifts it onto the sheet, in two separate
// moves. With scale 0.5, no rotation and an offset of 130, a point at x = 10 goes to 5 and then to
// 135. The indices and the object's tag are used unchecked, so the caller must pass live slots and
// an object that exists in NX.
int move_view_entity_to_sheet_ug(GCO_Block* block, int id, int view_id, int drawing_id)
{
    GCO_Data* slots = block->gco_data;
    const GCO_View* v = static_cast<const GCO_View*>(slots[view_id].entity);
    const GCO_Drawing* d = static_cast<const GCO_Drawing*>(slots[drawing_id].entity);
    const tag_t object = static_cast<tag_t>(slots[id].tg_id);
    double matrix[NX_TRANSFORM_VALUES];
    const int type = NX_SCALE_PER_AXIS;
    const double factors[3] = {v->scale.x, v->scale.y, v->scale.x}, origin[3] = {0, 0, 0};
    int status = 0;
    uf5944(&type, factors, origin, matrix, &status);
    // The matrix is applied just when uf5944 could build it. The placement below goes ahead either
    // way, and the first failure is kept for the result.
    int scaled = status != 0 ? status : apply_matrix(matrix, object);
    const double offset[3] = {v->model_origin.x - d->extents.min_extent.x,
                              v->model_origin.y - d->extents.min_extent.y, 0};
    // Comes before the loop, which then overwrites the 3 by 3 part: entries 0 to 2, 4 to 6 and 8
    // to 10 take model_to_draw, while 3, 7 and 11 keep what uf5943 put there. In the other order
    // the rotation would be lost.
    uf5943(offset, matrix);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) matrix[r * 4 + c] = v->model_to_draw.m[r][c];
    const int placed = apply_matrix(matrix, object);
    print_progress_text("");
    // A failed scale is not hidden by a placement that worked.
    return placed != 0 ? placed : scaled;
}
