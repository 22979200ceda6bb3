// The course of a master-model run: the preparation, each drawing in record order (its own
// drawing part, or its objects exported into the one part), then the end of the run.
#include <new>

#include "nx/write/master_model/master_model_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The drawing part a stop leaves open is closed (its file stays on disk).
void close_open_part(Drawing_Part& part)
{
    if (!part.open) return;
    UF_PART_close(part.tag, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED);
    part.open = false;
}

// The drawing's title-block notes and the equipment id as attributes of the master, collected.
void title_block_attributes(const Master_Run& run, Drawing_Work& w)
{
    if (!run.set.title_block) return;
    if (!run.set.noautoann) {
        int count = static_cast<int>(w.entities.size());
        check_for_autoann_ent_props(run.master, &w.entities, &count, &w.attrs);
        if (count >= 0 && count < static_cast<int>(w.entities.size())) w.entities.resize(count);
    }
    if (!run.set.equip_id.empty())
        set_equip_id_part_attrs(run.master, run.master_partname.c_str(), run.set.equip_id.c_str(),
                                &w.attrs);
}

// One drawing into its own drawing part: 0, or the status that stops the loop.
int carry_drawing(Master_Run& run, Drawing_Work& w)
{
    int s = gather_drawing(run, w);
    if (s != 0 || w.ignored) return s;
    title_block_attributes(run, w);
    s = fill_export_list(run, w);
    if (s != 0) return s;
    Drawing_Part part;
    s = make_drawing_part(run, w, part);
    if (s == 0) s = set_master_display(run);
    if (s == 0) s = export_drawing(run, w, part);
    if (s == 0) s = finish_drawing_part(run, &w, part);
    close_open_part(part);
    return s;
}

// One drawing's objects into the one drawing part, made for the first drawing carried.
int carry_into_one_part(Master_Run& run, Drawing_Work& w)
{
    int s = gather_drawing(run, w);
    if (s != 0 || w.ignored) return s;
    s = fill_export_list(run, w);
    if (s != 0) return s;
    if (!run.part.open) s = make_drawing_part(run, w, run.part);
    if (s == 0) s = set_master_display(run);
    if (s == 0) s = export_drawing(run, w, run.part);
    return s;
}

void run_drawings(Master_Run& run)
{
    for (const Drawing_Id& id : run.drawings) {
        Drawing_Work w;
        w.id = &id;
        int s = run.variant.one_part ? carry_into_one_part(run, w) : carry_drawing(run, w);
        if (s == 0) s = set_master_display(run);
        if (s != 0) {
            run.status = s;
            run.stopped = true;
            return;
        }
        run.processed.push_back(id.tag);
    }
    if (!run.variant.one_part || !run.part.open) return;
    const int s = finish_drawing_part(run, nullptr, run.part);
    if (s != 0) {
        run.status = s;
        run.stopped = true;
    }
}

} // namespace

int run_master_model(Master_Run& run, int* handled)
{
    if (handled != nullptr) *handled = 0;
    int result = -1;
    try {
        if (prepare_master_run(run) == 0) {
            run_drawings(run);
            close_open_part(run.part);
            end_master_run(run);
            result = run.stopped ? run.status : run.status != 0 ? run.status : run.failed_status;
        } else {
            run_status.write_status = RUN_STATUS_FAILED;
            set_master_display(run);
        }
    } catch (const std::bad_alloc&) {
        print_error_message("<INFO> - Error - out of memory processing master model\n");
        run_status.write_status = RUN_STATUS_FAILED;
        close_open_part(run.part);
        set_master_display(run);
        result = -1;
    }
    free_colour_table(&run.colours);
    if (handled != nullptr) *handled = static_cast<int>(run.processed.size());
    return result;
}
