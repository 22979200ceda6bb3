// The extrusions of a linear sweep limited by trimming surfaces or planes run past them; each
// trimming object then splits their bodies, keeping the side its trim direction names.
#include <cstdlib>

#include "gco/store/csg_records.h"
#include "nx/write/features/sweeps/linear_sweep_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"

int split_by_trim_objects(const Linear_Sweep& s)
{
    int result = 0;
    for (int end = SWEEP_START; end < SWEEP_ENDS; ++end) {
        const tag_t tool = s.trim_objects[end];
        if (tool == NULL_TAG) continue;
        const bool negative = s.trim_directions[end] < 0;
        const char side = negative ? '-' : '+';
        const int option = negative ? CSG_SPLIT_NEGATIVE : CSG_SPLIT_POSITIVE;
        if (sweep_diags())
            print_debug_message("<FEAT> : Trim extrude(s) with trim object = %d\n", tool);
        char name[CSG_FEATURE_NAME_SIZE] = "";
        int count = 0;
        tag_t* split = nullptr;
        const int status = wr_split_ug(option, tool, static_cast<int>(s.bodies.size()),
                                       s.bodies.data(), name, &count, &split);
        std::free(split);
        if (status != 0) {
            // The sweep's gco id names the extrusions: all of them are split at once.
            print_error_message("ERROR : Failure to trim extrude %d with trim object = %d\n", s.id,
                                tool);
            result = status;
            continue;
        }
        print_info_message("INFO : SPLIT%cVE Operation successful - Feature Name %s\n", side, name);
    }
    return result;
}
