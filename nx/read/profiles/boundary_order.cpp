// A sweep's profile curves put end to end by the boundary chain; a chain whose free ends stay
// apart is kept and said, one that cannot be built is refused.
#include "nx/read/features/suppression_queries.h"
#include "nx/read/profiles/profile_curves.h"
#include "nx/read/reader_environment.h"
#include "nx/write/dimensions/boundary_chain.h"

namespace {

// The traces of the ordering go straight into the progress file, and only with KWL_DEBUG.
void raw_trace(const char* line)
{
    write_raw_trace("%s", line);
}

} // namespace

int order_boundary_curves(GCO_Data* slots, int* ids, int count)
{
    if (ids == nullptr || count <= 0) {
        write_raw_trace("<DIM_INFO> - Error - No curves in xhatch boundary\n");
        return -1;
    }
    if (count <= 2) return 0;
    Boundary_Chain_Options options;
    options.positions_from_one = true;
    options.trace = nx_reader_environment.debug ? raw_trace : nullptr;
    double first[3], last[3];
    switch (chain_boundary_curves(slots, ids, count, options, first, last)) {
    case BOUNDARY_CHAIN_CLOSED: return 0;
    case BOUNDARY_CHAIN_OPEN:
        if (nx_reader_environment.debug) write_raw_trace("<FEAT> INFO -Contour not closed\n");
        return 0;
    case BOUNDARY_CHAIN_NO_MEMORY:
        write_raw_trace("<DIM_INFO> - Error - malloc failure on 'orig_curves'\n");
        return -1;
    default: return -1;
    }
}
