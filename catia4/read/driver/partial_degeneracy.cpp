#include "catia4/read/driver/partial_degeneracy.h"

#include "catia4/read/driver/driver_codes.h"
#include "gco/attributes.h"
#include "gco/gco_block.h"
#include "gco/gco_header.h"
#include "gco/surface_records.h"
#include "gco/topology_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

bool of_type(const GCO_Block* block, int id, int type)
{
    return id >= 0 && id < block->num_ents && block->gco_data[id].header &&
           block->gco_data[id].header->entity_type == type && block->gco_data[id].entity;
}

// The face's surface is a NURBS psurface whose PDEGEN attribute holds 6.
bool flagged(GCO_Block* block, int face)
{
    const int surface = static_cast<const GCO_Face*>(block->gco_data[face].entity)->surfid;
    if (!of_type(block, surface, GCO_PSURFACE)) return false;
    if (static_cast<const GCO_Psurface*>(block->gco_data[surface].entity)->kind != 'n')
        return false;
    int row = 0, n = 1;
    int32_t value = 0;
    return find_attribute(block->gco_data, surface, ATTR_CODE_PDEGEN, &row) == 0 &&
           get_int_attribute_values(block->gco_data, surface, row, &n, &value) == 0 && n >= 1 &&
           value == PDEGEN_CORNER;
}

} // namespace

int fix_partial_degeneracy_pending(GCO_Block* block, int* failed)
{
    for (int id = 0; id < block->num_ents; ++id) {
        if (block->gco_data[id].he_id < 0 ||
            !(of_type(block, id, GCO_BREP) || of_type(block, id, GCO_OPEN_SOLID)))
            continue;
        const GCO_Brep* brep = static_cast<const GCO_Brep*>(block->gco_data[id].entity);
        int faces = 0;
        for (int s = 0; s < brep->nshells && brep->nfaces; ++s) faces += brep->nfaces[s];
        for (int f = 0; f < faces && brep->faceid; ++f) {
            const int face = brep->faceid[f];
            if (!of_type(block, face, GCO_FACE) || !flagged(block, face)) continue;
            print_error_message("Error whilst checking Face id %d for partial degeneracy\n", face);
            ++*failed;
            run_status.read_status = 1;
        }
    }
    return 0;
}
