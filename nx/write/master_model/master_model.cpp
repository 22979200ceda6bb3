// The two master-model drivers: the run's settings and the master's tables read once, then each
// drawing carried into its own drawing part, or every drawing into one part.
#include "nx/write/master_model/master_model.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/master_model/master_model_steps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Eight digits and the terminator need 9 bytes. strftime returns 0 for a text that does not fit,
// and format_run_date then gives an empty string.
constexpr int RUN_DATE_BUFSIZE = 16;

const Nx_Write_Environment& env()
{
    return nx_write_environment;
}

// The unset value answers only for a variable that is not set. A set one goes through atoi, so
// "12x" gives 12, and "abc" or an empty text gives 0 rather than the unset value.
int env_int(const Nx_Env_Text& text, int unset)
{
    return text.set ? std::atoi(text.c_str()) : unset;
}

// --- Settings.

void read_view_vis_settings(const Master_Settings& set)
{
    if (!set.qex || !env().view_vis) return;
    print_warn_message("<WARNING> - View visibility control via env var 'KWL_VIEW_VIS'\n");
    print_warn_message("<WARNING> -    this functionality is NOT yet implemented\n");
    const int silhoette = env_int(env().silhoette, NX_VIEW_VIS_DEFAULT);
    const int hiddenedge = env_int(env().hiddenedge, NX_VIEW_VIS_DEFAULT);
    const int smoothedge = env_int(env().smoothedge, NX_VIEW_VIS_DEFAULT);
    if (set.debug)
        print_debug_message("<INFO> - KWL_SILHOETTE = %d, KWL_HIDDENEDGE = %d, "
                            "KWL_SMOOTHEDGE = %d\n",
                            silhoette, hiddenedge, smoothedge);
}

void read_prefix_map(Master_Run& run)
{
    if (!run.set.read_prefix_map) return;
    run.prefix_map_read =
        read_dwg_prefix_map_file(run.set.prefix_map_file.c_str(), &run.prefix_maps) == 0;
    // Entries that a failed read left behind are dropped. read_drawing_records goes by
    // prefix_map_read and then passes a null table instead of this one.
    if (!run.prefix_map_read) run.prefix_maps.clear();
}

// --- The master and its tables.

// part_fspec, top_partname (without ".prt") and master_partname (without its folder).
int master_names(Master_Run& run)
{
    char name[MAX_FSPEC_BUFSIZE] = "";
    const int s =
        report_uf_failure("UF_PART_ask_part_name", UF_PART_ask_part_name(run.master, name));
    if (s != 0) return s;
    run.part_fspec = name;
    run.top_partname = run.part_fspec;
    // The comparison is case-sensitive, and the size test keeps the subtraction from wrapping on a
    // name shorter than the extension. "/work/pump.prt" gives top_partname "/work/pump" and
    // master_partname "pump". The folder stays in top_partname because make_drawing_part builds
    // the drawing part's path from it.
    const std::string ext = NX_PART_FILE_EXTENSION;
    if (run.top_partname.size() >= ext.size() &&
        run.top_partname.compare(run.top_partname.size() - ext.size(), ext.size(), ext) == 0)
        run.top_partname.erase(run.top_partname.size() - ext.size());
    const size_t cut = run.top_partname.find_last_of("/\\");
    run.master_partname =
        cut == std::string::npos ? run.top_partname : run.top_partname.substr(cut + 1);
    if (run.set.debug)
        print_debug_message("<INFO> - part_fspec = '%s', top_partname = '%s', master_partname = "
                            "'%s'\n",
                            run.part_fspec.c_str(), run.top_partname.c_str(),
                            run.master_partname.c_str());
    // make_drawing_part creates the drawing part in these units.
    return report_uf_failure("UF_PART_ask_units", UF_PART_ask_units(run.master, &run.units));
}

void list_groups(const Master_Run& run)
{
    for (const Group_Record& g : run.groups) {
        if (run.set.debug)
            print_debug_message("<INFO> - Group '%s' (tag %d) has %d members\n", g.name.c_str(),
                                static_cast<int>(g.group), static_cast<int>(g.members.size()));
        for (size_t i = 0; run.set.debug && i < g.members.size(); ++i)
            print_debug_message("<INFO> -    member %d, tag %d\n", static_cast<int>(i + 1),
                                static_cast<int>(g.members[i]));
        // Pattern names go to the variant's message function without the debug test that guards
        // the member lists.
        for (const std::string& p : g.pattern_names)
            run.variant.pattern_name("<INFO> - Pattern name = '%s'\n", p.c_str());
    }
}

// Every group of the master dissolved; one dissolved with a group holding it is passed over.
void ungroup_master(const Master_Run& run)
{
    // Only the groups in the part go. The records in run.groups stay, and save_and_close can
    // rebuild the groups from them in the drawing part. A failed call is reported and the next
    // group is still tried.
    for (const Group_Record& g : run.groups)
        if (UF_OBJ_ask_status(g.group) == UF_OBJ_ALIVE)
            report_uf_failure("UF_GROUP_ungroup_all", UF_GROUP_ungroup_all(g.group));
}

void read_master_tables(Master_Run& run)
{
    if (run.set.lay_vis) read_layer_vis_map_file(run.set.lay_vis_file.c_str(), run.layer_vis_map);
    // Kept for finish_drawing_part, which lays the master's layer statuses on the drawing part.
    ask_layer_statuses_ug(run.layer_statuses);
}

void read_master_objects(Master_Run& run)
{
    ask_model_drafting_objects_ug(run.master, &run.model_drafting);
    ask_group_data_ug(run.master, &run.groups);
    list_groups(run);
    const int ngroups = static_cast<int>(run.groups.size());
    // The two counts part ways under the switches. With 3 groups and no switch both are 3.
    // Ungrouping leaves no group to export, so the export count is 0, while a drawing part of its
    // own still regroups 3 and the single common part regroups 0. Switching off group export alone
    // gives 0 exported and 3 regrouped. Neither count may exceed the size of run.groups, as
    // fill_export_list indexes the records by it. The groups must be read before ungroup_master
    // dissolves them.
    run.regroup_count = ngroups;
    run.export_group_count = ngroups;
    if (run.set.ungroup) {
        ungroup_master(run);
        run.export_group_count = 0;
        if (run.variant.one_part) run.regroup_count = 0;
    }
    if (run.set.no_export_groups) run.export_group_count = 0;
}

int count_drawings(tag_t part, int* count)
{
    *count = 0;
    // NX starts a cycle at NULL_TAG, goes on from the tag it is passed and gives NULL_TAG back at
    // the end. On a failure *count holds the drawings met so far, and prepare_master_run gives up
    // the run.
    tag_t t = NULL_TAG;
    int s = report_uf_failure("UF_OBJ_cycle_objs_in_part - first dwg count",
                              UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &t));
    while (s == 0 && t != NULL_TAG) {
        ++*count;
        s = report_uf_failure("UF_OBJ_cycle_objs_in_part - next dwg count",
                              UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &t));
    }
    return s;
}

// The drawing records; drawings that could not be read stay in the master, not carried.
void read_drawing_records(Master_Run& run)
{
    if (run.drawing_count == 0) return;
    // An empty table counts as not read, so that finish_drawing_part leaves the drawing part's own
    // colours alone.
    if (!run.set.no_master_col)
        run.colours_read = ask_colour_table_ug(&run.colours) == 0 && !run.colours.empty();
    const std::vector<Dwg_Prefix_Map>* maps = run.prefix_map_read ? &run.prefix_maps : nullptr;
    const char* prefix = run.set.dwg_prefix.c_str();
    const int s =
        run.variant.one_part
            ? ask_drawing_ids_ug(run.master, run.drawing_count, maps, prefix, &run.drawings)
            : assign_drawing_numbers_ug(run.master, run.drawing_count, maps, prefix, &run.drawings);
    if (s == 0) return;
    print_error_message("ERROR : Only %d of %d drawings read from the master part - the others "
                        "stay in it\n",
                        static_cast<int>(run.drawings.size()), run.drawing_count);
    // The run goes on with the records that were read: stopped is not set, so these drawings are
    // carried and may be deleted from the master. The others never reach run.processed, which is
    // the list the deletion works through. failed_status becomes the run's result if nothing else
    // fails.
    run.failed_status = s;
    run_status.write_status = RUN_STATUS_FAILED;
}

} // namespace

Master_Variant one_part_per_drawing()
{
    Master_Variant v;
    v.pattern_name = print_info_message;
    v.not_transferable = print_info_message;
    v.ignored = print_info_message;
    v.errors = print_info_message;
    v.model_state_line = "<INFO> - Error %d setting model state\n";
    return v;
}

// The steps call these function pointers instead of a fixed print function, so one code path
// serves both drivers at different message levels. model_state_line is a format that receives the
// failing status, so it must keep exactly one %d.
Master_Variant all_drawings_in_one_part()
{
    Master_Variant v;
    v.one_part = true;
    v.pattern_name = print_debug_message;
    v.not_transferable = print_debug_message;
    v.ignored = print_warn_message;
    v.errors = print_error_message;
    v.model_state_line = "<INFO> - Error %d setting model state \n";
    return v;
}

Export_Modes export_modes_of(int option)
{
    // Entry 0 is the fallback for option 0, for a negative number and for one past the table, such
    // as NX_EXPORT_OPTION_COUNT itself. Text that is no number lands there too, since env_int
    // turns it into 0.
    if (option <= 0 || option >= NX_EXPORT_OPTION_COUNT) return NX_EXPORT_OPTION_MODES[0];
    return NX_EXPORT_OPTION_MODES[option];
}

Master_Settings master_settings(const Master_Variant& variant)
{
    const Nx_Write_Environment& e = env();
    Master_Settings s;
    s.debug = e.debug;
    s.qex = nx_write_settings.qex != 0;
    s.equip_id = nx_write_settings.equip_id;
    s.dwg_prefix = drawing_prefix();
    // The map file alone is not enough: an equipment id or the qex setting must be there as well.
    s.read_prefix_map = e.dwg_prefix_map_file.set && (!s.equip_id.empty() || s.qex);
    s.prefix_map_file = e.dwg_prefix_map_file.value;
    s.delete_master_dwgs = !e.no_del_master_dwgs;
    // Stronger than delete_master_dwgs: end_master_run deletes when either is true, even after
    // export_drawing has cleared the other flag.
    s.always_delete = e.always_del_master_dwgs;
    s.no_export = e.no_export;
    s.no_export_views = e.no_export_views;
    s.no_export_view_ents = e.no_export_view_ents;
    // Honoured only when all drawings share one part; otherwise the sheet view is always in the
    // export list.
    s.no_export_draw_view = variant.one_part && e.no_export_draw_view;
    s.assy_layer = s.qex ? env_int(e.assy_layer, NX_ASSY_LAYER_DEFAULT) : NX_ASSY_LAYER_DEFAULT;
    s.export_option = env_int(e.export_option, 0);
    const Export_Modes modes = export_modes_of(s.export_option);
    s.first_mode = modes.first;
    s.second_mode = modes.second;
    s.ungroup = e.ungroup_objs;
    s.no_export_groups = e.no_export_groups;
    s.no_master_col = e.no_master_col;
    s.lay_vis = e.lay_vis_file.set;
    s.lay_vis_file = e.lay_vis_file.value;
    s.title_block = nx_mapping_tables.valid_attrs_read;
    s.noautoann = e.noautoann_props;
    s.migrate_patterns = s.qex && e.migrate_patt_map_file.set;
    s.migrate_patt_file = e.migrate_patt_map_file.value;
    s.def_model_view = e.def_model_view.set ? e.def_model_view.value : NX_DEF_MODEL_VIEW_DEFAULT;
    return s;
}

// The settings come first because the later steps read run.set. A return of -1 makes
// run_master_model mark the run failed without carrying a drawing.
int prepare_master_run(Master_Run& run)
{
    run.set = master_settings(run.variant);
    if (!run.variant.one_part && run.set.debug)
        print_debug_message("<INFO> - Date = '%s'\n", format_run_date().c_str());
    read_view_vis_settings(run.set);
    if (run.set.export_option != 0 && run.set.debug)
        print_debug_message("<INFO> - Export option %d selected\n", run.set.export_option);
    read_prefix_map(run);
    read_master_tables(run);
    // The displayed part takes the place of the tag the caller gave. This has to happen before
    // master_names, since the names, objects and drawings are asked of run.master.
    const tag_t display = UF_PART_ask_display_part();
    if (display != NULL_TAG) run.master = display;
    if (master_names(run) != 0) return -1;
    read_master_objects(run);
    if (count_drawings(run.master, &run.drawing_count) != 0) return -1;
    read_drawing_records(run);
    // Copied out of the settings because export_drawing may clear it during the run.
    run.delete_master_dwgs = run.set.delete_master_dwgs;
    try {
        // With room for each record, the push_back in run_drawings cannot run out of memory once a
        // drawing has been carried, so the list stays true to what was done.
        run.processed.reserve(run.drawings.size());
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (run.set.debug) print_debug_message("<INFO> - No of dwgs in part = %d\n", run.drawing_count);
    return 0;
}

std::string format_run_date()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[RUN_DATE_BUFSIZE] = "";
    if (localtime_r(&now, &local) == nullptr) return std::string();
    if (std::strftime(text, sizeof text, "%Y%m%d", &local) == 0) return std::string();
    return text;
}

int rename_drawing_to_sht1_ug(const char* name, tag_t drawing)
{
    // A null name is taken as unknown and the rename goes ahead; in the message it is shown as an
    // empty text.
    if (name != nullptr && std::strcmp(name, NX_KEPT_DRAWING_NAME) == 0) return 0;
    const int s = report_uf_failure("UF_DRAW_rename_drawing",
                                    UF_DRAW_rename_drawing(drawing, NX_KEPT_DRAWING_NAME));
    if (s == 0 && env().debug)
        print_info_message("<INFO> - Drawing '%s'renamed to 'SHT1'\n", name ? name : "");
    return s;
}

int process_master_model(tag_t master, int* handled)
{
    Master_Run run;
    run.variant = one_part_per_drawing();
    run.master = master;
    return run_master_model(run, handled);
}

// Differs from process_master_model only in the variant. Both start from a fresh Master_Run, so
// nothing carries over from one call to the next.
int process_master_model_one_part(tag_t master, int* handled)
{
    Master_Run run;
    run.variant = all_drawings_in_one_part();
    run.master = master;
    return run_master_model(run, handled);
}
