// The solids reader is built later. Until then each phase walks the current
// workspace for the elements it would read: with none of them in the model it
// answers as the reader will (0, nothing made); each wanted one fails, is
// reported and sets the read status. No phase reports an element as read.
#include "catia4/read/solids/solid_phases.h"

#include <cstdio>
#include <initializer_list>

#include "catia4/read/driver/driver_codes.h"
#include "catia4/read/driver/element_walk.h"
#include "catia4/read/driver/gco_ids.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/reader_codes.h"
#include "gco/gco_block.h"

namespace {

FILE* surface_check_file = nullptr;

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

int read_solide_gco(int model, int* gco_ids, GCO_Block*, int, const int*)
{
    refuse_elements(model, gco_ids, {V4_CODE_POLYHEDRAL_SOLID});
    return 0;
}

int read_body_entities_cat(int, int*, GCO_Block*, int, const int*)
{
    // Volumes are no element of the search's types: the element loop never meets them.
    return 0;
}

int read_skin_entities_cat(int model, int, int* gco_ids, GCO_Block*, int, const int*)
{
    refuse_elements(model, gco_ids, {V4_CODE_SKIN, V4_CODE_SKIN_2});
    return 0;
}

int read_fac_gco_block(int model, int* gco_ids, GCO_Block*, int, const int*)
{
    refuse_elements(model, gco_ids, {V4_CODE_FACE});
    return 0;
}

int read_workspace_faces_cat(int model, int, int* gco_ids, GCO_Data*, int*)
{
    return refuse_elements(model, gco_ids, {V4_CODE_FACE}) == 0 ? 0 : -2;
}

int RD_isol_CATIA(int model, int catia_id, GCO_Data*, int*, int*)
{
    fail_entity(model, catia_id, V4_CODE_SOLID);
    return V4_ENTITY_UNSUPPORTED;
}

void close_surface_check_file()
{
    if (surface_check_file) std::fclose(surface_check_file);
    surface_check_file = nullptr;
}
