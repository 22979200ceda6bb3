// The steps of one drawing in the master: its views and sheet-view objects gathered, the export
// list filled, its drawing part made with the master as a component, the export into it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "nx/write/master_model/master_model_steps.h"
#include "nx/write/session/nx_part_setup.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/views/part_finish.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_components.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Room for a part name and 64 bytes for the message around it; snprintf cuts what is longer.
constexpr int CONTEXT_BUFSIZE = MAX_FSPEC_BUFSIZE + 64;
// The answer for a drawing part that may not be made (a part of that name made or loaded).
constexpr int DRAWING_PART_REFUSED = -1;

// The buffer starts empty, so a failed call still leaves a terminated string to return. The status
// goes back unreported; the caller decides whether it matters.
std::string object_name(tag_t object, int* status)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    *status = UF_OBJ_ask_name(object, name);
    return name;
}

// count may be less than the number of tags but never more, as the vector is indexed without a
// check. A count of 0 prints nothing.
void list_tags(const std::vector<tag_t>& tags, int count)
{
    std::string line;
    for (int i = 0; i < count; ++i) {
        line += ' ';
        line += std::to_string(static_cast<int>(tags[i]));
        // A line goes out when it is full or when the last tag has been added. With a limit of 4,
        // ten tags would print as 4, 4 and 2.
        if ((i + 1) % NX_EXPORT_TAGS_PER_LINE == 0 || i + 1 == count) {
            print_info_message("<INFO> -%s\n", line.c_str());
            line.clear();
        }
    }
}

// --- Gathering (steps 1 to 5).

// The drawing's sheet view and its name: the variant asks it by name.
int ask_sheet_view(const Master_Run& run, Drawing_Work& w)
{
    if (run.variant.one_part) {
        // The name is composed from the drawing's name and the view's tag is looked up by it. The
        // other variant goes the opposite way, from the drawing's tag to the view and then to its
        // name. gather_drawing needs the name to list the view's objects, and fill_export_list
        // needs the tag.
        w.sheet_view_name = w.id->name + NX_SHEET_VIEW_SUFFIX;
        return report_uf_failure(
            "calling UF_VIEW_ask_tag_of_view_name for dwg view",
            UF_VIEW_ask_tag_of_view_name(w.sheet_view_name.c_str(), &w.sheet_view));
    }
    int s = report_uf_failure("calling UF_DRAW_ask_view_of_drawing\n",
                              UF_DRAW_ask_view_of_drawing(w.id->tag, &w.sheet_view));
    if (s != 0) return s;
    w.sheet_view_name = object_name(w.sheet_view, &s);
    return report_uf_failure("UF_OBJ_ask_name", s);
}

// --- The export list (steps 7 to 13).

int rewrite_member_views(Drawing_Work& w)
{
    // The status of a name that could not be read is overwritten by the display call after it, so
    // what returns is the result for the last view.
    int last = 0;
    for (size_t i = 0; i < w.views.size(); ++i) {
        const std::string name = object_name(w.views[i], &last);
        print_debug_message("<INFO> - Alternate method - view %d tag %d, name '%s'\n",
                            static_cast<int>(i), static_cast<int>(w.views[i]), name.c_str());
        last = set_view_display_ug(w.views[i], name.c_str(), NX_VIEW_DISPLAY_NORMAL);
        // Added whatever the display call returned, and in the order of w.views: export_count
        // relies on these views standing together near the front of the list.
        w.exports.push_back(w.views[i]);
    }
    return last;
}

// With no views the caller's status passes through unchanged. Otherwise each view replaces it, and
// fill_export_list stops the run when the value returned is not 0.
int list_member_views(const Master_Run& run, const Drawing_Work& w, int last)
{
    for (size_t i = 0; i < w.views.size(); ++i) {
        const std::string name = object_name(w.views[i], &last);
        print_debug_message("<INFO> - Alternate method - view %d tag %d, name '%s'\n",
                            static_cast<int>(i), static_cast<int>(w.views[i]), name.c_str());
        if (!run.set.debug) continue;
        print_info_message("<INFO> - view %d is '%s'\n", static_cast<int>(i + 1), name.c_str());
        std::vector<tag_t> shown;
        last = ask_view_dependent_objects_ug(w.id->name.c_str(), w.id->tag, name.c_str(), &shown);
    }
    return last;
}

void list_export_list(const Master_Run& run, const Drawing_Work& w)
{
    if (!run.set.debug) return;
    print_info_message("<INFO> - No of tags for export = %d\n", static_cast<int>(w.exports.size()));
    print_info_message("<INFO> - nview = %d, nents = %d, nmodl_draft_objs = %d, ngroups = %d\n",
                       static_cast<int>(w.views.size()), static_cast<int>(w.entities.size()),
                       static_cast<int>(run.model_drafting.size()), run.export_group_count);
    list_tags(w.exports, static_cast<int>(w.exports.size()));
}

// --- The drawing part (steps 14 to 20).

// A drawing part of an earlier run is deleted; one this run made, or a loaded part of that
// name, is never replaced.
int clear_part_file(const Master_Run& run, const std::string& name)
{
    const std::string file = name + NX_PART_FILE_EXTENSION;
    // parts_made holds names without the extension, so the search uses name and not file.
    const bool made =
        std::find(run.parts_made.begin(), run.parts_made.end(), name) != run.parts_made.end();
    // Refusing here returns -1, which stops the run before the file is touched. Deleting it would
    // lose drawings already carried, or take the file from under a loaded part.
    if (made || UF_PART_ask_part_tag(file.c_str()) != NULL_TAG) {
        print_error_message("ERROR : Drawing part %s already made or loaded in this run - not "
                            "replaced\n",
                            file.c_str());
        return DRAWING_PART_REFUSED;
    }
    if (!file_exists(file.c_str())) return 0;
    print_warn_message("WARNING : Deleting Existing NX part file %s \n", file.c_str());
    if (std::remove(file.c_str()) != 0) {
        print_error_message("ERROR : Error in Deleting Existing NX part file %s \n", file.c_str());
        // The run is marked as failed, yet 0 is returned: the creation that follows is still tried
        // and its own status decides whether the run stops.
        run_status.write_status = RUN_STATUS_FAILED;
    }
    return 0;
}

// This has to run before the export, while a drawing called "SHT1" can only be the seed's own.
// qualifies_as_kept needs the answer to tell it from an exported drawing of the same name.
void ask_seed_drawings(const Master_Run& run, Drawing_Part& part)
{
    int count = 0;
    tag_t* drawings = nullptr;
    if (report_uf_failure("UF_DRAW_ask_drawings", UF_DRAW_ask_drawings(&count, &drawings)) != 0)
        return;
    if (run.set.debug) print_info_message("<INFO> - Seed part contains %d drawings\n", count);
    for (int i = 0; i < count; ++i) {
        int s = 0;
        const std::string name = object_name(drawings[i], &s);
        if (name == NX_KEPT_DRAWING_NAME) part.seed_has_sht1 = true;
        if (run.set.debug)
            print_info_message("<INFO> - Draw %d, tag %d, name '%s'\n", i + 1,
                               static_cast<int>(drawings[i]), name.c_str());
    }
    UF_free(drawings);
}

int add_master_component(const Master_Run& run, const Drawing_Part& part)
{
    // A zero origin with the X axis (1,0,0) and the Y axis (0,1,0) places the master unmoved and
    // unturned, so its coordinates are the same in the drawing part.
    const double origin[3] = {0, 0, 0};
    const double axes[6] = {1, 0, 0, 0, 1, 0};
    tag_t instance = NULL_TAG;
    UF_PART_load_status_t load;
    const int s = UF_ASSEM_add_part_to_assembly(part.tag, run.part_fspec.c_str(), nullptr,
                                                run.master_partname.c_str(), origin, axes,
                                                run.set.assy_layer, &instance, &load);
    // The name and status arrays belong to the caller after the call and are released here,
    // whether or not the component was added.
    if (load.n_parts > 0) {
        UF_free_string_array(load.n_parts, load.file_names);
        UF_free(load.statuses);
    }
    return report_uf_failure("adding master part to assembly", s);
}

// --- The export (step 22).

void list_left_out(const Master_Run& run, const Drawing_Work& w, int count)
{
    for (int i = 0; i < count; ++i) {
        int type = 0, subtype = 0;
        // An object whose type cannot be read is passed over, since the transferability test needs
        // the type.
        if (UF_OBJ_ask_type_and_subtype(w.exports[i], &type, &subtype) != 0) continue;
        if (!UF_OBJ_is_type_transferable(type))
            run.variant.not_transferable(
                "<INFO> - Object '%d', type '%d' (subtype %d) is not transferable\n",
                static_cast<int>(w.exports[i]), type, subtype);
    }
}

void list_failed_export(const Master_Run& run, const Drawing_Work& w, int count)
{
    if (!run.set.debug) return;
    for (int i = 0; i < count; ++i) {
        int type = 0, subtype = 0;
        // The status is not tested, so an object that cannot be read is listed with type 0 and
        // subtype 0.
        UF_OBJ_ask_type_and_subtype(w.exports[i], &type, &subtype);
        print_info_message("<INFO> - Object[%d] '%d', type '%d' (subtype %d), status = %d\n", i,
                           static_cast<int>(w.exports[i]), type, subtype,
                           UF_OBJ_ask_status(w.exports[i]));
    }
}

// n is the number really exported, which the switches can make smaller than the list; only these
// tags are shown.
void trace_export(const Master_Run& run, const Drawing_Work& w, const Drawing_Part& part, int n)
{
    if (!run.set.debug) return;
    print_info_message("<INFO> - UF_PART_export_with_options\n");
    print_info_message("<INFO> - current display part = %d\n",
                       static_cast<int>(UF_PART_ask_display_part()));
    print_info_message("<INFO> - exporting to '%s'\n", part.name.c_str());
    print_info_message("<INFO> - num_export_tags = %d\n", n);
    list_tags(w.exports, n);
}

} // namespace

// The modelling state left for the drawing state, as views are handled in it.
int enter_drawing_state(const Master_Run& run)
{
    int state = 0;
    int s = UF_DRAW_ask_display_state(&state);
    // Any state other than modelling is left as it is, with 0 returned. A failure to read the
    // state is returned without a message, while a failure to change it is reported here.
    if (s != 0 || state != NX_DISPLAY_STATE_MODELLING) return s;
    s = report_uf_failure("UF_DRAW_set_display_state",
                          UF_DRAW_set_display_state(NX_DISPLAY_STATE_DRAWING));
    if (s != 0) run.variant.errors("INFO> - Error %d setting draw state\n", s);
    return s;
}

// The master must be on display when this starts. It fills w with the views, the sheet view and
// the sheet view's objects, which fill_export_list then puts in order.
int gather_drawing(Master_Run& run, Drawing_Work& w)
{
    const Drawing_Id& id = *w.id;
    int count = 0;
    tag_t* views = nullptr;
    int s = report_uf_failure("UF_DRAW_ask_views", UF_DRAW_ask_views(id.tag, &count, &views));
    if (s != 0) return s;
    // The tags are copied and the NX array released at once, so the returns further down have
    // nothing to free.
    w.views.assign(views, views + count);
    UF_free(views);
    if (run.variant.one_part && run.set.debug)
        print_info_message("<INFO> - dwg '%s' has %d views\n", id.name.c_str(), count);
    // Only an answer of 1 leads to a save. A failed save is reported but does not hold up the
    // drawing.
    if (update_out_of_date_drawings_ug(run.master) == 1)
        report_uf_failure("UF_PART_save main part after view update", UF_PART_save());
    s = ask_sheet_view(run, w);
    if (s != 0) return s;
    // A view whose objects cannot be listed has none.
    if (ask_view_dependent_objects_ug(id.name.c_str(), id.tag, w.sheet_view_name.c_str(),
                                      &w.entities) != 0)
        w.entities.clear();
    if (w.views.empty() && w.entities.empty()) {
        run.variant.ignored("<INFO> - Dwg '%s' has no views and no draw entities - ignored\n",
                            id.name.c_str());
        // Ignoring is no failure: the caller makes no drawing part, but the drawing still counts
        // as handled and can be deleted from the master with the others.
        w.ignored = true;
    }
    return 0;
}

// The order of the list is a contract with export_count, which cuts it from the end: the drawing,
// its sheet view, the member views, the sheet view's objects, the model's drafting objects, the
// groups. With 3 views, 5 objects, 2 drafting objects and 1 group that makes 1 + 1 + 3 + 5 + 2 + 1
// = 13 tags.
int fill_export_list(Master_Run& run, Drawing_Work& w)
{
    w.exports.clear();
    w.exports.push_back(w.id->tag);
    if (!run.set.no_export_draw_view) w.exports.push_back(w.sheet_view);
    // This status lasts only when the drawing has no views; otherwise rewrite_member_views
    // replaces it.
    int last = enter_drawing_state(run);
    if (!w.views.empty()) last = rewrite_member_views(w);
    w.exports.insert(w.exports.end(), w.entities.begin(), w.entities.end());
    last = list_member_views(run, w, last);
    // A failure returns before the drafting objects and groups are added. The list is then
    // incomplete, and the caller does not export it.
    if (last != 0) return last;
    w.exports.insert(w.exports.end(), run.model_drafting.begin(), run.model_drafting.end());
    for (int i = 0; i < run.export_group_count; ++i) w.exports.push_back(run.groups[i].group);
    list_export_list(run, w);
    return 0;
}

// Leaves the new part saved and on display, so the callers put the master back before they export.
// For the common part this runs for the first drawing that is not ignored, and later drawings
// reuse the part while it is open.
int make_drawing_part(Master_Run& run, const Drawing_Work& w, Drawing_Part& part)
{
    std::string shown = w.id->name;
    // Only the copy for the message is altered; the part name is built from the suffix, not from
    // the drawing's name.
    sanitise_part_name(shown);
    // "/work/pump" with the suffix "dr01" gives "/work/pump_dr01". The extension is left off here
    // and added where a file name is needed.
    part.name = run.top_partname + "_" + w.id->suffix;
    print_info_message("<INFO> - Dwg ('%s') => part name = %s\n", shown.c_str(), part.name.c_str());
    int s = clear_part_file(run, part.name);
    if (s != 0) return s;
    char context[CONTEXT_BUFSIZE];
    std::snprintf(context, sizeof context, "creation of new part (%s)", part.name.c_str());
    s = report_uf_failure(
        context, create_new_part_ug(part.name.c_str(), NX_SEED_DRAWING, run.units, 0, &part.tag));
    if (s != 0) {
        // What a failed creation left loaded goes, so that nothing later takes it for ours.
        const tag_t left = UF_PART_ask_part_tag((part.name + NX_PART_FILE_EXTENSION).c_str());
        // The test against the master keeps this clean-up from closing the part the whole run
        // works on.
        if (left != NULL_TAG && left != run.master)
            UF_PART_close(left, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED);
        return s;
    }
    // Set as soon as the part exists, so that the loop closes it if one of the steps below fails.
    part.open = true;
    // clear_part_file consults this list, so a later drawing of the run cannot delete the part.
    run.parts_made.push_back(part.name);
    ask_seed_drawings(run, part);
    // The save at the end takes no tag and must find this part on display, not the master.
    s = report_uf_failure("Setting dwg file to display part", UF_PART_set_display_part(part.tag));
    if (s == 0) s = add_master_component(run, part);
    if (s != 0) return s;
    blank_flagged_objects_ug(part.tag);
    std::snprintf(context, sizeof context, "saving part '%s'", part.name.c_str());
    return report_uf_failure(context, UF_PART_save());
}

int export_count(const Master_Settings& set, const Drawing_Work& w)
{
    const int all = static_cast<int>(w.exports.size());
    int n = all;
    // The first switch that is on wins. For the 13 tags above with 3 views, no_export gives 0,
    // no_export_views gives 1, the drawing alone, and no_export_view_ents gives 3 + 2 = 5, the
    // drawing, its sheet view and the three views. With no switch all 13 go.
    if (set.no_export)
        n = 0;
    else if (set.no_export_views)
        n = 1;
    else if (set.no_export_view_ents)
        n = static_cast<int>(w.views.size()) + 2;
    // Keeps the export call inside the list. A list of the drawing and 3 views without the sheet
    // view has 4 tags, while the sum gives 5.
    return std::min(n, all);
}

int export_drawing(Master_Run& run, const Drawing_Work& w, const Drawing_Part& part)
{
    const int n = export_count(run.set, w);
    // A drawing a switch exports in part is kept in the master as well: deleting it there would
    // lose what was not exported.
    if (n < static_cast<int>(w.exports.size())) {
        // The flag serves the whole run and is not set back to true, so one drawing exported in
        // part keeps all the drawings in the master unless always_delete is on.
        run.delete_master_dwgs = false;
        run.export_incomplete = true;
    }
    // Nothing to export counts as success, and the drawing part is still finished afterwards.
    if (n <= 0) return 0;
    trace_export(run, w, part, n);
    UF_PART_export_options_s options;
    // make_drawing_part has already made and saved the file, so the export goes into an existing
    // part.
    options.new_part = 0;
    options.first_mode = run.set.first_mode;
    options.second_mode = run.set.second_mode;
    const int s = report_uf_failure(
        "calling UF_PART_export_with_options",
        UF_PART_export_with_options(part.name.c_str(), n, w.exports.data(), &options));
    if (s == 0) return 0;
    // Both a partial and a failed export come here, and either one holds back the normal deletion
    // of the master's drawings.
    run.delete_master_dwgs = false;
    run.export_incomplete = true;
    // A partial export does not stop the run: objects of types that cannot be transferred are
    // listed, and the drawing counts as handled.
    if (s == NX_status_export_partial) {
        list_left_out(run, w, n);
        return 0;
    }
    list_failed_export(run, w, n);
    // For a part of its own the status goes back to the loop, which stops the whole run and closes
    // the part.
    if (!run.variant.one_part) return s;
    // The other drawings still go into the part; this one stays only in the master.
    run.failed_status = s;
    // The common part goes on with the next drawing, so the failure has to be noted here.
    // run_master_model returns failed_status when no later step fails.
    run_status.write_status = RUN_STATUS_FAILED;
    return 0;
}
