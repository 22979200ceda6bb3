/*
 * Writes solids to a binary neutral file for the converter, in one of two ways. A B-rep goes
 * through copy_brep_solid and then file_brep_solid, which consumes the compact block; other kinds
 * go through file_shared_solids, which writes the whole model once and hands out the held names
 * afterwards.
 */
#include "nx/write/bodies/converter/solid_neutral_file.h"

#include <unistd.h>

#include "gco/copy/block_copy.h"
#include "gco/store/gco_block.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/neutral_writer.h"

namespace {

bool filed(GCO_Block* block, const Solid_Temp_Names& names)
{
    return put_gco(neutral_file_of(names.base).c_str(), KVN_MODE_BINARY, block, block->num_ents) ==
           0;
}

// The file has to go before the folder, because rmdir removes only an empty one.
void forget_names(Solid_Temp_Names* names)
{
    unlink(neutral_file_of(names->base).c_str());
    remove_solid_temp_folder(*names);
    *names = Solid_Temp_Names{};
}

} // namespace

bool copy_brep_solid(GCO_Data* slots, int count, int id, GCO_Block* compact)
{
    const GCO_Block source{slots, count, count, 0};
    if (copy_brep_block(&source, id, compact) == 0) return true;
    print_error_message("ERROR : in copying of brep solid for UG\n");
    run_status.write_status = RUN_STATUS_FAILED;
    return false;
}

bool file_brep_solid(GCO_Block* compact, Solid_Temp_Names* names)
{
    const bool made = make_solid_temp_names(names);
    const bool ok = made && filed(compact, *names);
    // The block is freed whether or not the filing worked, so the caller must not use it again. A
    // failed free is reported but does not change the result.
    if (free_gco_block(compact) != 0)
        print_error_message("ERROR : in freeing brep solid block for NX \n");
    if (ok) return true;
    if (made) forget_names(names);
    print_error_message("ERROR : in filing of brep solid for NX in ZID format\n");
    run_status.write_status = RUN_STATUS_FAILED;
    return false;
}

bool file_shared_solids(GCO_Data* slots, int count, const char* kind_word, Solid_Temp_Names* names)
{
    if (const Solid_Temp_Names* shared = shared_solid_base()) {
        *names = *shared;
        return true;
    }
    GCO_Block model{slots, count, count, 0};
    const bool made = make_solid_temp_names(names);
    if (made && filed(&model, *names)) {
        // The names are held only after the file is written; after a failure the next solid starts
        // again with a new folder.
        hold_shared_solid_base(*names);
        return true;
    }
    if (made) forget_names(names);
    print_error_message("ERROR : in filing of %s solid for UG in ZID format\n", kind_word);
    run_status.write_status = RUN_STATUS_FAILED;
    return false;
}
