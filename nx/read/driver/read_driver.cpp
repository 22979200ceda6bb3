// read_ug_part: the phases of one part read in their order, the block's sizing and the name a
// part is opened under.
#include "nx/read/driver/read_driver.h"

#include <string>

#include "addin/options/addin_settings.h"
#include "gco/store/gco_block.h"
#include "nx/read/driver/pending_reader_parts.h"
#include "nx/read/driver/read_driver_steps.h"
#include "nx/read/sketches/feature_sets.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Estimates from `from` on take the factor, up to the next band.
struct Capacity_Band {
    long long from;
    long long factor;
};
constexpr Capacity_Band kCapacityBands[] = {
    {100000, 1}, {50000, 2}, {25000, 3}, {10000, 4}, {2000, 5}, {100, 10}, {0, 100},
};

// The early end of a read: what the read changed for a while put back, its state freed.
int end_early(Nx_Read_Run* run, GCO_Block* block)
{
    put_back_count_ditto(run);
    end_nx_read(run, block, false);
    return run->result;
}

} // namespace

long long nx_read_block_capacity(long long estimate)
{
    if (estimate < 1) estimate = 1;
    for (const Capacity_Band& band : kCapacityBands)
        if (estimate >= band.from) return estimate * band.factor;
    return estimate;
}

int read_ug_part(const char* part_path, GCO_Block* block, const char* output_name)
{
    if (part_path == nullptr || block == nullptr) {
        print_error_message("Error - no part or no gco block to read into\n");
        run_status.read_status = RUN_STATUS_FAILED;
        return -1;
    }
    Nx_Read_Run run;
    run.part_path = part_path;
    run.output_name = output_name != nullptr ? output_name : "";
    begin_nx_read(&run);
    if (!open_nx_part_to_read(&run)) return end_early(&run, block);
    set_up_nx_display_part(&run);
    if (!count_nx_part_entities(&run) || !take_nx_part_tag(&run) || !run_nx_solids_pass(&run))
        return end_early(&run, block);
    put_back_count_ditto(&run);
    if (!build_nx_read_block(&run, block) || !read_nx_structure_or_entities(&run, block) ||
        !read_nx_drafting(&run, block))
        return end_early(&run, block);
    if (addin_options.view.read_views > 0) read_nx_3d_view_passes(block);
    if (addin_options.view.read_translucency) add_nx_translucency_attributes(block);
    if (addin_options.view.read_pmi > 0) finish_nx_pmi(&run, block);
    if (!explode_nx_flat_details(&run, block)) return end_early(&run, block);
    if (addin_options.assembly.read_groups) get_feature_set_info(block, run.part);
    end_nx_read(&run, block, true);
    return block->num_ents;
}
