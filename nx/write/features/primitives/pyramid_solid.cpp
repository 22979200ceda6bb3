// The pyramid primitive, which NX has no feature for: its B-rep built in a block of its own and
// written through the solid writer, the block freed after.
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/bodies/solid_writer.h"
#include "nx/write/features/primitives.h"
#include "parasolid/bodies/swept_solids.h"
#include "runtime/messages.h"
#include "store_ops/operations/pyramid_brep.h"

namespace {

// The B-rep solid's gco id in the pyramid's block.
constexpr int PYRAMID_SOLID_ID = 0;

const GCO_Pprmd* pyramid_of(const GCO_Data& slot)
{
    if (slot.header == nullptr || slot.header->entity_type != GCO_PSOL || slot.entity == nullptr)
        return nullptr;
    const auto* psol = static_cast<const GCO_Psol*>(slot.entity);
    return psol->prim_type == PSOL_PYRAMID ? psol->prim.pprmd : nullptr;
}

} // namespace

int create_pyramid_solid_ug(GCO_Data slot, GCO_Data* slots, int entity_count, tag_t* tag)
{
    *tag = NULL_TAG;
    const GCO_Pprmd* pyramid = pyramid_of(slot);
    if (pyramid == nullptr || slots == nullptr || pyramid->num_curves <= 0 ||
        pyramid->curve_ids == nullptr) {
        print_error_message("ERROR : pyramid primitive has no base contour\n");
        return -1;
    }
    GCO_Block model{slots, entity_count, entity_count, 0, 0};
    if (separate_coincident_end_points(pyramid->num_curves, pyramid->curve_ids, &model) != 0) {
        print_error_message("ERROR : in contour curves for pyramid primitive\n");
        return -1;
    }

    GCO_Block brep{};
    if (build_pyramid_brep(&slot, &model, &brep.gco_data, &brep.num_ents) != 0) {
        print_error_message("ERROR : building the B-rep of the pyramid primitive\n");
        brep.max_ents = brep.num_ents;
        free_gco_block(&brep); // what was built of it
        return -1;
    }
    brep.max_ents = brep.num_ents;
    const int status = wr_solid_ug(brep.gco_data, brep.num_ents, PYRAMID_SOLID_ID, tag);
    if (status == 0)
        print_info_message("INFO : Pyramid solid successfully created via Parasolid\n");
    free_gco_block(&brep);
    return status;
}
