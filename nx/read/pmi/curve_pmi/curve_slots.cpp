// The room check every curve PMI reader makes before it takes a slot.
#include "nx/read/pmi/curve_pmi/dim2_curve_graphics.h"

#include "nx/read/reader_state.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

bool curve_pmi_slot_in_block(int gco_id, const char* routine)
{
    if (gco_id >= 0 && gco_id < nx_reader_state.initial_capacity) return true;
    print_error_message("ERROR : No room in the entity block for %s (gco id %d)\n", routine,
                        gco_id);
    run_status.read_status = RUN_STATUS_FAILED;
    return false;
}
