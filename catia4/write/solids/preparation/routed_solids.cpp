// Routed primitives (pipes and swept solids) written as solids: each converted into a B-rep solid
// in a block of its own, prepared there as the model is, and written from slot 0 of it.
#include <cstdlib>

#include "catia4/write/elements/entities/solid_entity_writers.h"
#include "catia4/write/solids/preparation/brep_preparation.h"
#include "catia4/write/write_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/relations.h"
#include "geometry/pipes/pipe_brep.h"
#include "parasolid/convert/linear_sweep.h"
#include "parasolid/convert/rotational_sweep.h"
#include "parasolid/prep/structure/brep_validator.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PIPE_SAMPLING_MIN = 0.001; // a pipe sampled finer than this ...
constexpr double PIPE_SAMPLING = 0.1;       // ... is sampled at this
constexpr int32_t ROUTED_WORK_TG_ID = -3;
constexpr int DEBUG_ROUTED = 4;

// The primitive as a B-rep in a new array; false for a kind that is not routed (reported) or a
// conversion that fails.
bool convert_primitive(GCO_Block* model, int gco_id, GCO_Data** out, int* count)
{
    GCO_Data& slot = model->gco_data[gco_id];
    GCO_Psol* psol = static_cast<GCO_Psol*>(slot.entity);
    const GCO_Data copy = slot;
    switch (psol->prim_type) {
    case PSOL_VASE:
        return rotational_sweep_to_brep(&copy, model->gco_data, model->num_ents, out, count) == 0;
    case PSOL_PIPE: {
        // The two adjustments stay with the primitive in the model.
        GCO_Ppipe* pipe = psol->prim.ppipe;
        if (pipe && pipe->tolerance < PIPE_SAMPLING_MIN) pipe->tolerance = PIPE_SAMPLING;
        if (pipe && catia_write_settings.routed == CATIA_ROUTED_NO_INNER_RADIUS)
            pipe->inner_radius = 0.0;
        return pipe &&
               convert_pipe_to_brep(&copy, model->gco_data, model->num_ents, out, count) == 0;
    }
    case PSOL_PRISM:
        return linear_sweep_to_brep(&copy, model->gco_data, model->num_ents, out, count) == 0;
    default:
        print_info_message("PRIM SOLID : gco sub type [%d] not supported\n", psol->prim_type);
        return false;
    }
}

// Every slot marked as the routed solid's work and without references; slot 0 takes the
// primitive's attributes.
void prepare_work_slots(GCO_Block* block, const GCO_Data& primitive)
{
    for (int id = 0; id < block->num_ents; ++id) {
        GCO_Data& s = block->gco_data[id];
        s.tg_id = ROUTED_WORK_TG_ID;
        if (s.relations) free_relations(&s.relations);
        if (s.attributes) free_attributes(&s.attributes);
    }
    if (primitive.attributes)
        block->gco_data[0].attributes = copy_attributes(&primitive.attributes);
}

// The passes of the preparation, each report going on to the next.
void prepare_routed_block(GCO_Block* block)
{
    int failures = 0;
    if (grow_block_for_catia_writers(block, expand_gco_block) != 0)
        print_error_message("Error in processing - insufficient memory\n");
    trim_face_surfaces_catia(block, &failures); // what it lost is not written: no more to do
    if (fix_edge_face_tolerances_catia(block, &failures) == -1)
        print_error_message("Error: Converting curves for routed geometry\n");
    if (refit_face_surfaces_catia(block, &failures) == -1)
        print_error_message("Error: Converting face for routed geometry\n");
    if (apply_planar_solid_fix_catia(block, &failures) == -1)
        print_error_message("Error: Converting planar solid for routed geometry\n");
    fix_solide_catia(block);
    if (convert_surfaces_to_psurfaces_catia(block, &failures) == -1)
        print_error_message("Error: Converting surface for routed geometry\n");
}

} // namespace

void write_routed_solid_catia(int context, GCO_Block* model, int gco_id, int32_t* element)
{
    if (catia_write_settings.routed == CATIA_ROUTED_OFF) return;
    if (!model || gco_id < 0 || gco_id >= model->num_ents) return;
    const GCO_Data& slot = model->gco_data[gco_id];
    if (!slot.header || slot.header->entity_type != GCO_PSOL || !slot.entity) return;
    GCO_Data* slots = nullptr;
    int count = 0;
    if (!convert_primitive(model, gco_id, &slots, &count) || !slots || count < 1) {
        GCO_Block none{slots, count, count, 0};
        free_gco_block(&none);
        return;
    }
    GCO_Block block{slots, count, count, 0};
    if (validate_brep_default_tol(&block, 0) == 0) {
        prepare_work_slots(&block, model->gco_data[gco_id]);
        prepare_routed_block(&block);
        // The planar fix may have made the solid a facetted one: that has its own writer.
        const int type = block.gco_data[0].header ? block.gco_data[0].header->entity_type : 0;
        const int status = type == GCO_FSOL
                               ? catia_solid_writers.fsol(context, &block.gco_data[0], element)
                               : catia_solid_writers.solide(context, &block, 0, element);
        if (debug_level == DEBUG_ROUTED)
            print_debug_message("DEBUG primsol %d %d\n", element ? *element : 0, status);
    }
    free_gco_block(&block);
}
