// The CSG solid reader is built later. Until then its phase walks the current
// workspace for the CSG solids it would read: with none of them in the model
// it answers as the reader will (0, nothing made); each wanted one fails, is
// reported and sets the read status. No solid is reported as read.
#include "catia4/read/solids/solid_phases.h"

#include <initializer_list>

#include "catia4/read/driver/driver_codes.h"
#include "catia4/read/driver/element_walk.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/reader_codes.h"

namespace {

// Reports every wanted element of the types that has not been read; the walk's
// status (0, or the element search's).
int refuse_elements(int model, const int* gco_ids, std::initializer_list<int> types)
{
    Element_V4 e;
    const int n = static_cast<int>(types.size());
    for (int step = 0; step < reader_state_v4.index_count; ++step) {
        const int status = next_entity_of(model, types.begin(), n, &e);
        if (status != V4_OK) return status;
        if (e.jent < 0) return 0;
        if (element_wanted(model, gco_ids, &e)) fail_entity(model, e.jent, e.ptype);
    }
    return 0;
}

} // namespace

int read_csg_gco(int model, int, int, const int*, int* gco_ids, GCO_Block*, int*)
{
    refuse_elements(model, gco_ids, {V4_CODE_CSG_SOLID});
    return 0;
}
