// A model view into a view_3d entity: the view made the work view, its centre, scale, matrix,
// clips and perspective asked of NX, the record and header stored at the counter, then its
// fitting, camera and sections (read_view_3d_details_ug) and its layer mask.
#include "nx/read/model_views/view_3d_reader.h"

#include <string>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/displayed_view.h"
#include "nx/read/model_views/view_slots.h"
#include "nx/read/reader_environment.h"
#include "nx/read/views/model_views.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/messages.h"

namespace {

constexpr const char* READER_NAME = "Read_view_3d_UG";
// Callers tell the outcomes apart by value: -1 for a view that could not be read, 0 for one the
// filter left out, otherwise the slot the view went into.
constexpr int READ_FAILED = -1;
constexpr int LEFT_OUT = 0;
constexpr int AUTOFIT_OFF = 0;
// Passed for every view, perspective ones included; store_view sets the distance on the finished
// record instead.
constexpr int PERSPECTIVE_OFF = 0;
constexpr int VIEW_LAYER = 0;
// The record's own limits when NX gives no XY clip (create_view_3d's defaults).
constexpr double XY_CLIP_UNKNOWN = -1000.0;
constexpr int LAYER_VALUES_PER_LINE = 10;

// What NX says of the view, as the record takes it.
struct View_Answers {
    // The defaults matter only for queries that may fail without ending the read: XY clip, Z clip
    // and perspective. Centre, scale and matrix are always filled before the record is made.
    double centre[3] = {};
    double scale = 0;
    // Three axis vectors in a row: X at 0..2, Y at 3..5, Z at 6..8.
    double matrix[9] = {};
    // The two X limits, then the two Y limits.
    double xy_clip[4] = {XY_CLIP_UNKNOWN, XY_CLIP_UNKNOWN, XY_CLIP_UNKNOWN, XY_CLIP_UNKNOWN};
    // Becomes DRAFT_ON when an answer has both planes active; it also selects which form of
    // create_view_3d store_view calls.
    int zclip = 0;
    double z_front = 0;
    double z_back = 0;
    // Stays 0 for a view that is not in perspective.
    double pdist = 0;
};

// Lets each exit of Read_view_3d_UG trace its result and return it in one statement.
int end_read(bool tracing, int result)
{
    if (tracing) print_info_message("DEBG : End Read_view_3d_UG [%d]\n", result);
    return result;
}

// The view as the work view, the displayed view tried when NX will not make it so.
bool make_work_view(tag_t view, const char* name)
{
    tag_t work = NULL_TAG;
    // A view that already is the work view needs no switch. When the work view cannot be asked,
    // the first switch is skipped and the alternative below is tried straight away.
    bool failed = report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work)) != 0;
    if (!failed && work != view) {
        if (uc6449(name) != 0) {
            print_debug_message(
                "INFO : Unable to change work view to '%s', attempting alt method\n", name);
            failed = true;
        } else {
            print_debug_message("INFO : work view set to '%s'\n", name);
        }
    }
    if (!failed) return true;
    // Its outcome is judged by the uc6449 call that follows: only if the view still cannot become
    // the work view is it given up.
    make_displayed_view(view, name);
    if (const int status = uc6449(name); status != 0) {
        print_error_message("ERROR: %d from uc6449 (changing work view after "
                            "'make_displayed_view') view [%s] will be skipped\n",
                            status, name);
        return false;
    }
    print_debug_message("INFO : Alt method worked, work view set to '%s'\n", name);
    return true;
}

// Centre, scale and matrix (without them no view), the XY clip (kept without).
bool ask_frame(tag_t view, const char* name, View_Answers* a)
{
    if (uc6430(name, a->centre, &a->scale) != 0) return false;
    if (uc6433(name, a->matrix) != 0) return false;
    // A local array, so that a failing call cannot overwrite the unknown limits already in the
    // answers.
    double clip[4] = {};
    if (const int status = UF_VIEW_ask_xy_clip(view, clip); status != 0) {
        print_debug_message("XY CLIP %s irc %d\n", name, status);
    } else {
        for (int i = 0; i < 4; ++i) a->xy_clip[i] = clip[i];
        print_debug_message("XY CLIP view %s : X %f:%f : Y %f %f : scale %f\n", name, clip[0],
                            clip[1], clip[2], clip[3], a->scale);
    }
    const double* m = a->matrix;
    print_debug_message("     origin %f, %f, %f, xvec %f, %f, %f, yvec %f, %f, %f\n", a->centre[0],
                        a->centre[1], a->centre[2], m[0], m[1], m[2], m[3], m[4], m[5]);
    return true;
}

// Answers NX gives only for the debug channel.
void trace_view_queries(tag_t view)
{
    // Nothing here reaches the record, and a failing query only leaves its own line out, so the
    // order of these queries does not matter to the view.
    double centre[3] = {};
    if (report_uf_failure("UF_VIEW_ask_center", UF_VIEW_ask_center(view, centre)) == 0)
        print_debug_message("  View Center = %f %f %f\n", centre[0], centre[1], centre[2]);
    double m[9] = {};
    if (report_uf_failure("UF_VIEW_ask_rotation", UF_VIEW_ask_rotation(view, m)) == 0) {
        print_debug_message("  View rotation matrix\n");
        print_debug_message("  X-vec = %f %f %f\n", m[0], m[1], m[2]);
        print_debug_message("  Y-vec = %f %f %f\n", m[3], m[4], m[5]);
        print_debug_message("  Z-vec = %f %f %f\n", m[6], m[7], m[8]);
    }
    logical section = false;
    if (report_uf_failure("UF_DRAW_is_sxview", UF_DRAW_is_sxview(view, &section)) == 0)
        print_debug_message("Is SX : %d\n", section ? 1 : 0);
    int type = 0, subtype = 0;
    if (report_uf_failure("UF_VIEW_ask_type", UF_VIEW_ask_type(view, &type, &subtype)) == 0)
        print_debug_message("View type : %d : %d\n", type, subtype);
}

// Only a perspective projection has a distance the record keeps.
void ask_perspective(tag_t view, View_Answers* a)
{
    int type = 0;
    double distance = 0;
    if (report_uf_failure("UF_VIEW_ask_perspective",
                          UF_VIEW_ask_perspective(view, &type, &distance)) != 0)
        return;
    print_debug_message("  View persepctive type = %d\n", type);
    // Any other projection type leaves pdist at 0, even if NX returned a distance with it.
    if (type != NX_VIEW_PERSPECTIVE) return;
    print_debug_message("  View persepctive dist = %f\n", distance);
    a->pdist = distance;
}

// One Z-clip answer: clipping active when neither plane is off; a later answer never turns it
// off, and its distances replace the earlier ones.
void take_z_clip(int front_status, int back_status, double front, double back, View_Answers* a)
{
    print_debug_message("  Z-clip status = %d %d\n", front_status, back_status);
    // The distances are taken before the status test, so they may be set with clipping off.
    // store_view passes them on only when zclip is DRAFT_ON.
    a->z_front = front;
    a->z_back = back;
    if (front_status == NX_VIEW_CLIP_OFF || back_status == NX_VIEW_CLIP_OFF) return;
    a->zclip = DRAFT_ON;
    print_debug_message("  Z-clip = %f, %f\n", front, back);
}

// The Z clip by name, then by tag.
void ask_z_clip(tag_t view, const char* name, View_Answers* a)
{
    // Both queries fill the same variables, but each set is taken only after its own call
    // succeeded. If both fail, zclip stays 0 and the view is stored without Z clipping.
    int front_status = 0, back_status = 0;
    double front = 0, back = 0;
    if (const int status = uc6436(name, &front_status, &back_status, &front, &back); status != 0)
        print_error_message("Error %d from uc6436 ( view zclip)\n", status);
    else
        take_z_clip(front_status, back_status, front, back, a);
    if (report_uf_failure("UF_VIEW_ask_Z_clip",
                          UF_VIEW_ask_Z_clip(view, &front_status, &back_status, &front, &back)) ==
        0)
        take_z_clip(front_status, back_status, front, back, a);
}

// The record and header into the slot; false (nothing stored) when either
// cannot be made.
bool store_view(tag_t view, const char* name, const View_Answers& a, GCO_Data* slot)
{
    const double* m = a.matrix;
    const double* c = a.xy_clip;
    // The two forms differ in the pair of Z distances, which goes in back first, then front. Only
    // the X and Y vectors of the matrix (m and m + 3) are handed over.
    GCO_View3d* record =
        a.zclip == DRAFT_ON
            ? create_view_3d(GCO_VIEW3D_VARIABLE, name, a.centre, m, m + 3, AUTOFIT_OFF, a.scale,
                             a.zclip, a.z_back, a.z_front, PERSPECTIVE_OFF, c[0], c[1], c[2], c[3])
            : create_view_3d(GCO_VIEW3D_VARIABLE, name, a.centre, m, m + 3, AUTOFIT_OFF, a.scale,
                             a.zclip, PERSPECTIVE_OFF, c[0], c[1], c[2], c[3]);
    // The slot has not been touched yet, so returning here leaves it as it was.
    if (record == nullptr) return false;
    record->pdist = a.pdist;
    GCO_Header* header =
        create_entity_header(GCO_HEADER_FULL, GCO_VIEW_3D, VIEW_LAYER, GCO_REALM_MODEL, DRAFT_YES,
                             DRAFT_YES, DRAFT_USAGE_NORMAL);
    // The record belongs to this function until the slot takes it, so it has to be freed when
    // there is no header to go with it.
    if (header == nullptr) {
        free_view_3d(&record);
        return false;
    }
    // The slot is filled only once both parts exist, so it never holds a record without its
    // header. he_id keeps the NX tag the view was read from.
    slot->he_id = static_cast<int32_t>(view);
    slot->tg_id = 0;
    slot->header = header;
    slot->entity = record;
    return true;
}

void print_layer_values(const int* flags)
{
    // Collected into one string and sent with a single call, so the debug channel gets the table
    // whole.
    std::string text;
    for (int i = 0; i < NX_LAYER_MAX; ++i) {
        text += std::to_string(flags[i]);
        // A line ends after every tenth value and after the last one, so the text closes with a
        // line break even when the final row is short.
        const bool line_end = (i + 1) % LAYER_VALUES_PER_LINE == 0 || i == NX_LAYER_MAX - 1;
        text += line_end ? '\n' : ' ';
    }
    print_debug_message("%s", text.c_str());
}

// The view's own layer flags as its mask.
void add_layer_mask(GCO_Data* slots, int id, const char* name)
{
    // A failed query is reported and leaves the view without a mask; the view itself is kept.
    int mode = 0;
    int flags[NX_LAYER_MAX] = {};
    if (const int status = uc6446(name, &mode, flags); status != 0) {
        print_info_message("Error %d from uc6446 (layer mask) view %s\n", status, name);
        return;
    }
    // In any other mode the flags do not decide what the view shows, so no mask is stored from
    // them.
    if (mode != NX_VIEW_LAYERS_FROM_FLAGS) return;
    add_view_3d_layer_mask(slots, id, NX_LAYER_MAX, flags);
    if (!nx_read_debugging()) return;
    print_debug_message("INFO : Layer mask added for view %d '%s'\n", id, name);
    print_layer_values(flags);
}

} // namespace

int RD_view_3d_UG(tag_t view, const char* name, GCO_Data* slots, int* counter)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_info_message("DEBG : Begin RD_view_3d_UG\n");
    // Kept when the filter turns the view away; Read_view_3d_UG is then not called, and neither
    // the work view nor the block changes.
    int result = LEFT_OUT;
    // With the filter at 0 every view is read, and the short circuit spares the question whether
    // it is published.
    if (addin_options.view.pfd_views_filter == 0 ||
        is_publish_for_disclosure(view) != NX_VIEW_NOT_PUBLISHED)
        result = Read_view_3d_UG(view, name, slots, counter);
    if (tracing) print_info_message("DEBG : End RD_view_3d_UG [0]\n");
    return result;
}

int Read_view_3d_UG(tag_t view, const char* name, GCO_Data* slots, int* counter)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_info_message("DEBG : Begin Read_view_3d_UG\n");
    // The checks run from cheap to intrusive: arguments, then room in the block, and only then the
    // change of NX's work view. A failure up to and including store_view leaves the counter where
    // it was, so the next view can use the same slot.
    if (name == nullptr || slots == nullptr || counter == nullptr)
        return end_read(tracing, READ_FAILED);
    // The block is the part reader's and is never grown here.
    if (!view_block_has_room(counter, 1, READER_NAME, *counter))
        return end_read(tracing, READ_FAILED);
    if (!make_work_view(view, name)) return end_read(tracing, READ_FAILED);
    View_Answers answers;
    if (!ask_frame(view, name, &answers)) return end_read(tracing, READ_FAILED);
    trace_view_queries(view);
    ask_perspective(view, &answers);
    ask_z_clip(view, name, &answers);
    // Saved now because reading the details can move the counter on: cut section bodies are
    // appended after the view. The later steps must keep addressing the view by this id.
    const int id = *counter;
    if (!store_view(view, name, answers, &slots[id])) return end_read(tracing, READ_FAILED);
    // The view is already stored, so the status of its details is not used: a view with incomplete
    // details is still returned.
    read_view_3d_details_ug(view, slots, counter);
    if (nx_read_debugging()) print_view_3d(static_cast<const GCO_View3d*>(slots[id].entity));
    add_layer_mask(slots, id, name);
    // Needed for a view whose details appended nothing: its slot is filled but may not be counted
    // yet, and the next entity would then overwrite it.
    commit_view_slot(slots, counter);
    return end_read(tracing, id);
}
