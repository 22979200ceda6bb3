// The drawing part finished after the export (layers, colours, its drawings' views, the kept
// drawing renamed "SHT1", seed drawings deleted, attributes and groups), and the end of the run:
// the master's drawings deleted when every drawing was carried, the master saved.
#include <cstdio>
#include <string>

#include "nx/write/assemblies/occurrence_passes.h"
#include "nx/write/master_model/master_model.h"
#include "nx/write/master_model/master_model_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/views/part_finish.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Room for a part name and 64 bytes for the wording around it. snprintf cuts a longer text instead
// of writing past the end.
constexpr int CONTEXT_BUFSIZE = MAX_FSPEC_BUFSIZE + 64;

// The drawing of the drawing part that is renamed "SHT1".
struct Kept_Drawing {
    // NULL_TAG means that no drawing has qualified; rename_kept_drawing and the pattern migration
    // test for it.
    tag_t tag = NULL_TAG;
    std::string name;
};

// How the cycle over the drawing part's drawings ended: a status that stops at once, and the
// status of its last call.
struct Cycle_End {
    // handle_part_drawing starts a new record for each drawing, so after the loop last belongs to
    // the final drawing handled. finish_drawing_part heeds stop for both variants, but last only
    // for a drawing part of its own.
    int stop = 0;
    int last = 0;
};

bool begins_with(const std::string& text, const char* prefix)
{
    // compare clamps the length to the text, so a text shorter than the prefix is unequal instead
    // of an error: "SH" does not begin with "SHT1".
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool qualifies_as_kept(const std::string& name, const std::string& master_name, bool seed_sht1)
{
    // A drawing with the master drawing's name qualifies: "PLAN" for "PLAN". The exception is a
    // master drawing called "SHT1" when the seed had an "SHT1" too, because the name then cannot
    // tell the seed's drawing from the exported one. Other names are decided by the prefix.
    if (name == master_name) return master_name != NX_KEPT_DRAWING_NAME || !seed_sht1;
    return begins_with(name, NX_KEPT_DRAWING_PREFIX);
}

bool seed_drawing_to_delete(const std::string& name, const std::string& master_name)
{
    // For the master drawing "PLAN", the names "PLAN", "SHT1" and "SHT10" stay, and "SHEET2" is
    // deleted.
    return name != master_name && !begins_with(name, NX_KEPT_DRAWING_NAME);
}

// The views of one drawing of the drawing part rewritten for display. The last status.
int rewrite_drawing_views(const Master_Run& run, tag_t drawing, const std::string& name)
{
    int count = 0;
    tag_t* views = nullptr;
    // On a failure count is still 0, so the loop is passed over and this status survives unless
    // entering the drawing state fails too. With views present, each one replaces last.
    int last = report_uf_failure("UF_DRAW_ask_views", UF_DRAW_ask_views(drawing, &count, &views));
    if (run.set.debug)
        print_info_message("<INFO> - Alternate - exp dwg '%s' has %d views\n", name.c_str(), count);
    const int state = enter_drawing_state(run);
    if (state != 0) last = state;
    for (int i = 0; i < count; ++i) {
        char view_name[UF_OBJ_NAME_BUFSIZE] = "";
        last =
            report_uf_failure("UF_OBJ_ask_name for view tag", UF_OBJ_ask_name(views[i], view_name));
        print_debug_message("INFO : exp_view_name = '%s'\n", view_name);
        last = set_view_display_ug(views[i], view_name, NX_VIEW_DISPLAY_NORMAL);
    }
    // NX allocates the tag array and the caller has to release it.
    UF_free(views);
    return last;
}

// One drawing of the drawing part: its views, the kept drawing, seed drawings deleted after
// the cycle has moved past them.
Cycle_End handle_part_drawing(const Master_Run& run, const Drawing_Work* w,
                              const Drawing_Part& part, tag_t* drawing, Kept_Drawing* kept)
{
    Cycle_End end;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    // Without the name neither the kept drawing nor a seed drawing can be told, so this failure
    // ends the cycle at once.
    end.stop = report_uf_failure("UF_OBJ_ask_name", UF_OBJ_ask_name(*drawing, name));
    if (end.stop != 0) return end;
    end.last = rewrite_drawing_views(run, *drawing, name);
    // In the common part the layer map is applied for each drawing; a part of its own gets it
    // once, in finish_own_part.
    if (run.variant.one_part && run.set.lay_vis)
        end.last = set_drawing_layer_visibility_ug(run.layer_vis_map);
    // The cycle call below overwrites *drawing, and this copy is what the deletion needs.
    const tag_t current = *drawing;
    const bool own = w != nullptr;
    // A later match replaces an earlier one, so the last qualifying drawing of the cycle is
    // renamed. For the common part w is null, and nothing is kept, renamed or deleted.
    if (own && qualifies_as_kept(name, w->id->name, part.seed_has_sht1)) *kept = {current, name};
    // The step to the next drawing must come before the deletion, because NX goes on from the tag
    // it is given and that object has to exist still.
    end.last = report_uf_failure("UF_OBJ_cycle_objs_in_part - next exp drawing",
                                 UF_OBJ_cycle_objs_in_part(part.tag, UF_drawing_type, drawing));
    // Clearing the tag ends the loop in cycle_part_drawings; the failure travels in last, not in
    // stop.
    if (end.last != 0) *drawing = NULL_TAG;
    if (!own || !seed_drawing_to_delete(name, w->id->name)) return end;
    if (run.set.debug)
        print_info_message("<INFO> - deleting dwg '%s', tag %d\n", name, static_cast<int>(current));
    const int s = report_uf_failure("deleting dwg", UF_OBJ_delete_object(current));
    if (s != 0) end.last = s;
    return end;
}

Cycle_End cycle_part_drawings(const Master_Run& run, const Drawing_Work* w,
                              const Drawing_Part& part, Kept_Drawing* kept)
{
    Cycle_End end;
    tag_t drawing = NULL_TAG;
    end.stop = report_uf_failure("UF_OBJ_cycle_objs_in_part - first exp drawing",
                                 UF_OBJ_cycle_objs_in_part(part.tag, UF_drawing_type, &drawing));
    while (end.stop == 0 && drawing != NULL_TAG)
        end = handle_part_drawing(run, w, part, &drawing, kept);
    return end;
}

// The kept drawing renamed "SHT1"; with none, the part keeps its names (said, not a stop).
int rename_kept_drawing(const Drawing_Part& part, const Kept_Drawing& kept)
{
    if (kept.tag == NULL_TAG) {
        print_warn_message("<WARNING> - No drawing of part %s qualifies to be renamed 'SHT1' - "
                           "rename skipped\n",
                           part.name.c_str());
        return 0;
    }
    return rename_drawing_to_sht1_ug(kept.name.c_str(), kept.tag);
}

// What only a drawing part of its own takes: the rename, the layer map, patterns, attributes.
int finish_own_part(const Master_Run& run, Drawing_Work* w, const Drawing_Part& part,
                    const Kept_Drawing& kept)
{
    // The rename comes first, so a failure leaves the layer map, patterns and attributes undone
    // and the part unsaved by save_and_close. No qualifying drawing counts as success here.
    const int s = rename_kept_drawing(part, kept);
    if (s != 0) return s;
    if (run.set.lay_vis) set_drawing_layer_visibility_ug(run.layer_vis_map);
    if (run.set.migrate_patterns && kept.tag != NULL_TAG)
        migrate_drawing_patterns_ug(run.set.migrate_patt_file.c_str(), kept.tag);
    // These were collected while the master was being read, in title_block_attributes, and are
    // written to the drawing part only now that it holds the export. Clearing the list keeps them
    // from being written twice.
    if (!w->attrs.empty()) {
        set_part_attrs(part.tag, w->attrs, NX_PART_ATTRS_ALL);
        w->attrs.clear();
    }
    return 0;
}

// The updates and the regrouping must precede the save to reach the file. UF_PART_save takes no
// tag, so the part has to be on display already, which finish_drawing_part sees to.
int save_and_close(const Master_Run& run, Drawing_Part& part)
{
    update_out_of_date_drawings_ug(part.tag);
    if (run.regroup_count > 0) {
        if (run.set.debug) print_info_message("<INFO> - Re-grouping objects\n");
        regroup_objects_ug(part.tag, run.groups);
    }
    // Asked only for the wording of the save message.
    int state = 0;
    UF_DRAW_ask_display_state(&state);
    char context[CONTEXT_BUFSIZE];
    std::snprintf(context, sizeof context, "saving part '%s' after export (state = %d)",
                  part.name.c_str(), state);
    const int s = report_uf_failure(context, UF_PART_save());
    // The part is still marked open here, so close_open_part closes it once the failure has gone
    // back to the loop.
    if (s != 0) return s;
    report_uf_failure("UF_PART_close of dwg part", UF_PART_close(part.tag, NX_PART_CLOSE_ONLY_PART,
                                                                 NX_PART_CLOSE_EVEN_IF_MODIFIED));
    // Cleared even when the close was reported as failed, so that the loop does not try to close
    // the part a second time.
    part.open = false;
    return 0;
}

// --- The end of the run.

void delete_master_drawing(const Master_Run& run, tag_t drawing)
{
    const int s = report_uf_failure("UF_OBJ_delete_object", UF_OBJ_delete_object(drawing));
    if (s == 0) {
        if (run.set.debug)
            print_info_message("<INFO> - Drawing tag %d deleted from master part\n",
                               static_cast<int>(drawing));
        return;
    }
    // A drawing that cannot be deleted is reported and the loop goes on with the next one.
    run.variant.errors("<INFO> - Unable to delete Drawing (tag %d)\n", static_cast<int>(drawing));
    if (!run.set.debug) return;
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(drawing, &type, &subtype);
    print_info_message("<INFO> - Tag '%d' is type %d, stype %d, status '%d'\n",
                       static_cast<int>(drawing), type, subtype, UF_OBJ_ask_status(drawing));
}

void delete_master_drawings(Master_Run& run)
{
    int state = 0;
    UF_DRAW_ask_display_state(&state);
    if (run.set.debug)
        print_info_message("<INFO> - Current Part is %d, state = %d\n",
                           static_cast<int>(UF_PART_ask_display_part()), state);
    // The drawing display is left before its drawings are deleted. If that fails, the failure is
    // reported and the deletions are tried all the same.
    const int s = report_uf_failure("UF_DRAW_set_display_state to model",
                                    UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING));
    if (s != 0) run.variant.errors(run.variant.model_state_line, s);
    // The list also holds the drawings passed over as empty, since run_drawings records each one
    // that returned 0. Drawings that were never read are not in it and stay.
    for (tag_t drawing : run.processed) delete_master_drawing(run, drawing);
    // What an export left out is gone with the master's drawings.
    if (run.export_incomplete && !run.processed.empty()) {
        // Reached only through always_delete: wherever export_incomplete is set, export_drawing
        // clears delete_master_dwgs as well.
        print_error_message("<INFO> - Error - master drawings deleted after an incomplete "
                            "export\n");
        run_status.write_status = RUN_STATUS_FAILED;
    }
}

} // namespace

// Saving takes no part argument, so the saves in gather_drawing and end_master_run reach the
// master only while it is displayed. The loop therefore calls this again after each drawing.
int set_master_display(const Master_Run& run)
{
    return report_uf_failure("Setting master part to display part",
                             UF_PART_set_display_part(run.master));
}

// w is null when the common part is finished, once after the last drawing; otherwise it is the
// drawing just exported. On an early return the part stays marked open and the loop closes it.
int finish_drawing_part(Master_Run& run, Drawing_Work* w, Drawing_Part& part)
{
    int s =
        report_uf_failure("Setting dwg file to display part", UF_PART_set_display_part(part.tag));
    if (s != 0) return s;
    // The layer and colour calls name no part, so they must follow the change of display part
    // above.
    set_layer_status_from_mask_ug(run.layer_statuses, NX_DRAWING_LAYER_COUNT);
    if (run.colours_read) set_colour_table_ug(run.colours);
    Kept_Drawing kept;
    const Cycle_End end = cycle_part_drawings(run, w, part, &kept);
    if (end.stop != 0) return end.stop;
    if (!run.variant.one_part) {
        if (end.last != 0) return end.last;
        s = finish_own_part(run, w, part, kept);
        if (s != 0) return s;
    }
    s = save_and_close(run, part);
    if (s != 0) return s;
    return set_master_display(run);
}

void end_master_run(Master_Run& run)
{
    // A stopped run neither deletes drawings nor saves the master here; the master is only put
    // back on display.
    if (run.stopped) {
        run.variant.errors(
            "<INFO> - Errors processing master model - drawings NOT deleted from main part\n");
        run_status.write_status = RUN_STATUS_FAILED;
        set_master_display(run);
        return;
    }
    // By now the drawing parts have been saved by save_and_close, so a drawing leaves the master
    // only after its copy is on disk.
    if (run.delete_master_dwgs || run.set.always_delete) delete_master_drawings(run);
    if (run.set.debug)
        print_info_message("<INFO> - part mod status = %d\n", UF_PART_is_modified(run.master));
    set_iso_layout_view_ug(run.set.def_model_view.c_str());
    // An unmodified master is not written again. When it is, run_master_model returns a failing
    // save status ahead of failed_status.
    if (UF_PART_is_modified(run.master) != 1) return;
    run.status = report_uf_failure("UF_PART_save of master part", UF_PART_save());
    if (run.status != 0) run_status.write_status = RUN_STATUS_FAILED;
}
