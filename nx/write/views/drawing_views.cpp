// Drawings as NX sheets, and the modelling view each drawing view is prepared as before its
// import: its name, orientation, display settings, fit and layers.
#include "nx/write/views/drawing_views.h"

#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/views/drawing_view_steps.h"
#include "nx/write/views/section_views.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/operations/drawing_fitting.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Marks the whole run as failed and hands the result back, so a caller can report and leave in one
// statement.
int failed(int result = -1)
{
    run_status.write_status = RUN_STATUS_FAILED;
    return result;
}

// NX units of the drawing's units, or 0 when NX has none for them.
int nx_drawing_units(double units)
{
    // The tolerance absorbs rounding in the stored value: 25.4000005 still counts as inch, while
    // 10.0 matches neither unit and gives 0, which wr_drawing_ug turns into a failure.
    if (std::fabs(units - GCO_DRAWING_UNITS_MM) <= GCO_DRAWING_UNITS_TOLERANCE)
        return NX_DRAW_UNITS_METRIC;
    if (std::fabs(units - GCO_DRAWING_UNITS_INCH) <= GCO_DRAWING_UNITS_TOLERANCE)
        return NX_DRAW_UNITS_ENGLISH;
    return 0;
}

// The sheet size: custom from the extents (filled from the drawing's views when one is 0), else
// the standard size of the units.
void sheet_size(GCO_Data* slots, int count, GCO_Drawing* d, int units, UF_DRAW_info_s* info)
{
    // Both are lambdas because fit_drawing_views may fill in the extents between the two tests; a
    // value computed once here would be stale at the second test.
    const auto height = [d] { return d->extents.max_extent.y - d->extents.min_extent.y; };
    const auto width = [d] { return d->extents.max_extent.x - d->extents.min_extent.x; };
    if (height() == 0 || width() == 0) {
        fit_drawing_views(slots, count);
        if (dim_diags_on()) print_drawing(d);
    }
    // Still no extents after the fit, so a standard size is chosen. The caller has already refused
    // unknown units, which leaves metric as the other case.
    if (height() == 0 || width() == 0) {
        const bool inch = units == NX_DRAW_UNITS_ENGLISH;
        info->size_state = inch ? NX_DRAW_SIZE_ENGLISH : NX_DRAW_SIZE_METRIC;
        info->size.metric_size_code =
            inch ? NX_DRAWING_ENGLISH_SIZE_CODE : NX_DRAWING_METRIC_SIZE_CODE;
        return;
    }
    info->size_state = NX_DRAW_SIZE_CUSTOM;
    // NX takes the height first and the length second, the reverse of the usual x, y order.
    info->size.custom_size[0] = height();
    info->size.custom_size[1] = width();
}

int projection_angle()
{
    // The run's default projection wins over the one of the seed part; third angle applies when
    // neither is set.
    if (nx_write_run.default_projection != NX_PROJECTION_NONE)
        return nx_write_run.default_projection;
    if (nx_write_run.seed_projection != NX_PROJECTION_NONE) return nx_write_run.seed_projection;
    return NX_PROJECTION_THIRD_ANGLE;
}

// The record's name cleaned as a part name and in capitals, in place.
std::string clean_drawing_name(GCO_Drawing* d)
{
    if (d->name == nullptr) return std::string();
    sanitise_part_name(d->name);
    std::string name = d->name;
    to_upper(name);
    // Upper-casing keeps the length, so the capitals fit back into the record's own buffer and its
    // terminator stays where it is. The record and the NX sheet then carry the same name.
    for (size_t i = 0; i < name.size(); ++i) d->name[i] = name[i];
    return name;
}

void debug_new_drawing(tag_t drawing)
{
    tag_t current = NULL_TAG;
    report_uf_failure("UF_DRAW_ask_current_drawing", UF_DRAW_ask_current_drawing(&current));
    print_debug_message("current dwg = '%d', (created dwg = '%d')\n", static_cast<int>(current),
                        static_cast<int>(drawing));
    UF_DRAW_info_t info;
    // Without an answer from NX the info struct holds nothing to print, so the dump ends here.
    if (report_uf_failure("UF_DRAW_ask_drawing_info", UF_DRAW_ask_drawing_info(drawing, &info)) !=
        0)
        return;
    print_debug_message("drawing_info.size_state = %d\n", info.size_state);
    print_debug_message("drawing_info.size.custom_size[0] = %f\n", info.size.custom_size[0]);
    print_debug_message("drawing_info.size.custom_size[1] = %f\n", info.size.custom_size[1]);
    print_debug_message("drawing_info.drawing_scale = %f\n", info.drawing_scale);
    print_debug_message("drawing_info.units = %d\n", info.units);
    print_debug_message("drawing_info.projection_angle = %d\n", info.projection_angle);
}

// KWL_PATTERN_LAYER with qex: the layer every sheet shows (1..256; other values ignored).
void show_pattern_layer(int flags[NX_LAYER_MAX])
{
    const Nx_Env_Text& value = nx_write_environment.pattern_layer;
    if (nx_write_settings.qex == 0 || !value.set) return;
    char* end = nullptr;
    const long layer = std::strtol(value.c_str(), &end, 10);
    // An end pointer still at the start means that no number was read. Text after a number is
    // accepted: "12abc" gives layer 12, while "0" and "300" are ignored.
    if (end == value.c_str() || layer < NX_LAYER_MIN || layer > NX_LAYER_MAX) return;
    if (flags[layer - NX_LAYER_MIN] == 0)
        print_debug_message(
            "<INFO> - Warning - Pattern layer %d invisible in drawing has been made visible\n",
            static_cast<int>(layer));
    // Layers count from NX_LAYER_MIN and the array from 0, so with a first layer of 1, layer 12 is
    // flags[11].
    flags[layer - NX_LAYER_MIN] = 1;
}

int set_sheet_layers(GCO_Data* slots, int id)
{
    // The name comes from the run state and not from a parameter, so the caller has to store the
    // sheet's view name before calling.
    const std::string& view = nx_write_run.current_view_name;
    int flags[NX_LAYER_MAX];
    layer_flags_of(slots, id, "(Drawing) View name", view, flags);
    // This comes after layer_flags_of, which fills the whole array and would otherwise overwrite
    // the pattern layer's flag.
    show_pattern_layer(flags);
    if (kwl_debug())
        print_debug_message("<INFO> - Setting Layer vis mask on view '%s'\n", view.c_str());
    const int status = uc6447(view.c_str(), flags, NX_VIEW_LAYERS_FROM_FLAGS);
    if (status != 0) {
        print_error_message("Error %d in setting Layer visibility Mask for view %s \n", status,
                            view.c_str());
        failed();
    }
    return status;
}

} // namespace

// Creates the sheet in a fixed order: the units come first because the sheet size and the info
// struct both depend on them, then size, name and projection are gathered for
// UF_DRAW_create_drawing. The result is 0, or -1 when no sheet was made, or the status of uc6447
// when only the layers failed; in that last case tag already holds the new sheet.
int wr_drawing_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    *tag = NULL_TAG;
    GCO_Drawing* d = static_cast<GCO_Drawing*>(slots[id].entity);
    if (d == nullptr) return failed();
    // These two lines appear with KWL_DEBUG alone; with dim_diags on, the record dump below stands
    // by itself.
    if (kwl_debug() && !dim_diags_on()) {
        print_debug_message("layer mask count = %d\n", d->layer_mask_count);
        print_debug_message("gco drawing id = %d\n", id);
    }
    if (dim_diags_on() || kwl_debug()) print_drawing(d);
    const int units = nx_drawing_units(d->units);
    if (units == 0) {
        print_error_message("Error - Drawing units are not handled by UG\n");
        return failed();
    }
    UF_DRAW_info_t info;
    sheet_size(slots, count, d, units, &info);
    const std::string name = clean_drawing_name(d);
    // The sheet is made at full scale.
    info.drawing_scale = 1;
    info.units = units;
    info.projection_angle = projection_angle();
    const int status = report_uf_failure("UF_DRAW_create_drawing",
                                         UF_DRAW_create_drawing(name.c_str(), &info, tag));
    if (status != 0) {
        print_error_message("Error - Cannot create UG drawing - return code %d\n", status);
        return failed();
    }
    if (kwl_debug()) debug_new_drawing(*tag);
    // set_sheet_layers reads this name, so it is stored before the call. It is the sheet's name
    // plus the suffix of the sheet's own view.
    nx_write_run.current_view_name = name + NX_SHEET_VIEW_SUFFIX;
    return set_sheet_layers(slots, id);
}

namespace {

// The prepared view's name: the view's name + "_D", cleaned, in capitals, at most 27
// characters (the first and last 13 of a longer one).
std::string prepared_view_name(const GCO_View* v)
{
    // The suffix goes on before the cleaning and the shortening. It sits at the very end of the
    // name, so it falls within the 13 characters kept from there.
    std::string name = std::string(v->name != nullptr ? v->name : "") + NX_PREPARED_VIEW_SUFFIX;
    print_debug_message("DEBUG : converting view '%s'\n", name.c_str());
    sanitise_part_name(name);
    to_upper(name);
    print_debug_message("DEBUG : converted view '%s'\n", name.c_str());
    if (name.size() > NX_PREPARED_VIEW_NAME_MAX) {
        print_info_message("INFO : view name '%s' too long\n", name.c_str());
        // A name of 28 characters becomes 13 + 13 = 26, losing the two in the middle; one of 27 is
        // kept whole.
        name = name.substr(0, NX_PREPARED_VIEW_NAME_END) +
               name.substr(name.size() - NX_PREPARED_VIEW_NAME_END);
        print_info_message("INFO : view name shortened to '%s'\n", name.c_str());
    }
    return name;
}

// One step of the preparation: a failure is its error line with the status, write status 1.
bool step(int status, const char* line)
{
    // The line is used as a format with the status as its one argument, so it must contain exactly
    // one %d.
    if (status == 0) return true;
    print_error_message(line, status);
    failed();
    return false;
}

// The view saved under its prepared name, oriented by model_to_draw and its centre and scale
// set again as read.
bool save_and_orient(const GCO_View* v, const std::string& name)
{
    // Works on whatever view is the work view at the moment: its name is read first, the display
    // is put in modelling mode, and the view is then saved under the prepared name. The steps
    // after that address the view by the new name, so a failure in between ends the preparation.
    char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
    if (!step(uc6466(layout, work), "Error in reading layout and work view names- %d\n"))
        return false;
    print_write_message("Current work view name is %s\n", work);
    if (!step(UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING),
              "Error in setting modelling mode- %d\n") ||
        !step(uc6450(work, name.c_str(), 0, 0), "Error in renaming drawing view - %d\n"))
        return false;
    // Rows 0 and 1 of model_to_draw are the X and Y axes of the view; the third axis follows from
    // these two.
    const double axes[6] = {v->model_to_draw.m[0][0], v->model_to_draw.m[0][1],
                            v->model_to_draw.m[0][2], v->model_to_draw.m[1][0],
                            v->model_to_draw.m[1][1], v->model_to_draw.m[1][2]};
    if (!step(uc6434(name.c_str(), NX_VIEW_MATRIX_BY_X_AND_Y, NULL_TAG, axes),
              "Error in defining drawing view - %d\n"))
        return false;
    double centre[3] = {0, 0, 0}, scale = 0;
    // The && chain keeps the zeroed centre and scale from being written to the view when reading
    // them fails.
    return step(uc6430(name.c_str(), centre, &scale),
                "Error in reading drawing view scale and centre - %d\n") &&
           step(uc6431(name.c_str(), centre, scale), "Error in setting drawing view scale - %d\n");
}

// Fitted, saved again, its tag read, made the work view, its layers set.
bool fit_and_finish(GCO_Data* slots, int id, const std::string& name, tag_t* tag)
{
    // The result is not looked at: display settings that could not be applied have printed their
    // own error line, and the preparation goes on without them.
    apply_view_settings_ug(name.c_str());
    if (const int status = uc6432(name.c_str(), NX_VIEW_FIT); status != 0) {
        print_error_message("Error %d in auto max/min view - %s\n", status, name.c_str());
        // The comma expression marks the run as failed and then yields false for the caller.
        return failed(), false;
    }
    if (!step(uc6450(name.c_str(), "", 0, 0), "Error in re-saving drawing view - %d\n"))
        return false;
    // From here on tag is set, so a failure in the steps below leaves the caller with a tag as
    // well as an error.
    if (const int status = UF_VIEW_ask_tag_of_view_name(name.c_str(), tag); status != 0) {
        print_error_message("Error in getting view tag for view %s\n", name.c_str());
        print_view_error_code(status);
        return failed(), false;
    }
    if (const int status = uc6449(name.c_str()); status != 0) {
        print_error_message("Error %d in setting work view %d \n", status, id);
        return failed(), false;
    }
    int flags[NX_LAYER_MAX];
    // The flags come from the view's own slot, whereas the sheet gets those of the drawing, so a
    // layer can be shown on the sheet and hidden in this view.
    layer_flags_of(slots, id, "View name", name, flags);
    if (kwl_debug())
        print_debug_message("<INFO> - Setting Layer vis Mask on view '%s'\n", name.c_str());
    if (const int status = uc6447(name.c_str(), flags, NX_VIEW_LAYERS_FROM_FLAGS); status != 0) {
        print_error_message("Error %d in setting Layer visibility Mask for view %d \n", status, id);
        return failed(), false;
    }
    return true;
}

} // namespace

// Prepares the modelling view for one drawing view and returns 0 or -1. A section view is first
// offered to wr_section_view_ug; if that does not succeed, the view goes through the normal path
// below, so a failed section still yields a plain view.
int wr_view_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    *tag = NULL_TAG;
    GCO_View* v = static_cast<GCO_View*>(slots[id].entity);
    if (v == nullptr) return failed();
    if (kwl_debug() && !dim_diags_on()) {
        print_debug_message("layer mask count = %d\n", v->layer_mask_count);
        print_debug_message("gco view id = %d\n", id);
    }
    if (dim_diags_on()) print_view(v);
    if (v->view_type == GCO_VIEW_TYPE_SECTION) {
        if (wr_section_view_ug(slots, count, id, tag) == 0) return 0;
        // The change is made in the record itself, so later readers of this view also find a
        // normal view.
        v->view_type = GCO_VIEW_TYPE_NORMAL;
    }
    const std::string name = prepared_view_name(v);
    // Stored before the view exists in NX, so the run state holds this name even when a step below
    // fails.
    nx_write_run.current_view_name = name;
    // The || stops at the first failing function, which has already printed its error and marked
    // the run, so no second report is made here.
    if (!save_and_orient(v, name) || !fit_and_finish(slots, id, name, tag)) return -1;
    return 0;
}

namespace {

// The range of display setting k (0-based) of uc6444's six.
bool setting_in_range(int k, int value)
{
    // The first setting takes 1 to 6, the sixth 1 to 3 and the others 1 or 2. A digit 0 is in no
    // range and so leaves its setting alone.
    const int max = k == 0 ? 6 : k == 5 ? 3 : 2;
    return value >= 1 && value <= max;
}

// The index is 0-based, hence 4 for the fifth setting.
constexpr int NX_VIEW_SETTING_SILHOUETTE = 4; // setting 5 of uc6444's six
constexpr int NX_VIEW_SETTING_SILHOUETTE_OFF = 2;

} // namespace

// Reads the current settings, overlays what the environment gives and writes the array back only
// if something changed. Reading first matters because uc6445 takes the settings together: the ones
// without an override must go back with their present values.
int apply_view_settings_ug(const char* view_name)
{
    int values[NX_VIEW_DISPLAY_VALUE_COUNT] = {};
    if (const int status = uc6444(view_name, values); status != 0) {
        print_error_message("Error in reading work view settings- %d\n", status);
        return status;
    }
    bool changed = false;
    const Nx_Env_Text& digits = nx_write_environment.view_settings;
    // The position of a character picks its setting, and a string that is too short leaves the
    // rest as read. With "3x2" the first setting becomes 3, the second stays and the third becomes
    // 2.
    for (int k = 0; digits.set && k < NX_VIEW_DISPLAY_VALUE_COUNT && k < (int)digits.value.size();
         ++k) {
        const char c = digits.value[k];
        if (c < '0' || c > '9') continue;
        const int value = c - '0';
        // Digits out of range are dropped without a message, and one equal to the present value
        // does not count as a change.
        if (setting_in_range(k, value) && value != values[k]) {
            values[k] = value;
            changed = true;
        }
    }
    // Runs after the digits, so it overrides a fifth digit. It also counts as a change when the
    // silhouettes were off already, so the settings are then written once more.
    if (nx_write_environment.silhouette_off) {
        values[NX_VIEW_SETTING_SILHOUETTE] = NX_VIEW_SETTING_SILHOUETTE_OFF;
        changed = true;
    }
    if (!changed) return 0;
    if (const int status = uc6445(view_name, values); status != 0) {
        print_error_message("Error in setting work view settings- %d\n", status);
        return status;
    }
    // The settings are read once more after the write; only the status of this reading reaches the
    // caller.
    if (const int status = uc6444(view_name, values); status != 0) {
        print_error_message("Error in reading new work view settings- %d\n", status);
        return status;
    }
    return 0;
}
