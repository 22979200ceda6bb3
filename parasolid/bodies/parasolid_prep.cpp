/*
 * Rewrites in place the curves that the solids of a gco block rest on, then passes the block to
 * two fixer steps. Control runs from a solid to its faces, and from a face to its surface's
 * generator and its edges' curves; a changed curve keeps its slot, so the ids that refer to it
 * stay valid. The curve pass adds no slots and must come first, as the later steps work on the
 * curves it leaves. A failing step ends the run, and what was changed before it stays changed.
 */
#include "parasolid/bodies/parasolid_prep.h"

#include <cstdlib>

#include "fixer/core/bridge_face_prep.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_convert.h"
#include "maths/vecmath.h"
#include "geometry/surfaces/conversion/ruled_surfaces.h"
#include "geometry/topology/brep_access.h"
#include "parasolid/bridge/bridge_settings.h"
#include "runtime/messages.h"

namespace {

constexpr double STRAIGHT_MM = 1e-5;

bool implied_knots(const GCO_Pcurve* pc)
{
    return pc->kind == 's' || pc->kind == 'z';
}

// Explicit clamped uniform knots for a pcurve of kind s or z: kind n over 0 to its last knot.
void give_explicit_knots(GCO_Pcurve* pc)
{
    // Two fewer than the npoints + degree + 1 of the common convention: 4 poles of degree 3 give n
    // = 6. The new array is filled before the old one is freed, so a failed allocation leaves the
    // pcurve as it was.
    const int n = pc->npoints + pc->degree - 1;
    if (n < 1) return;
    auto* knots = static_cast<double*>(std::malloc(sizeof(double) * static_cast<size_t>(n)));
    if (knots == nullptr) return;
    make_uniform_knots(pc->degree, n, knots);
    std::free(pc->knots);
    pc->knots = knots;
    pc->kind = 'n';
    pc->extents[0] = 0.0;
    pc->extents[1] = knots[n - 1];
    // Evaluation data worked out from the old knots must not outlive them.
    free_pcurve_eval_data(&pc->eval_cache);
}

void prepare_generator(GCO_Generator* g)
{
    if (g == nullptr || g->curve_type != GCO_PCURVE || g->curve == nullptr) return;
    auto* pc = static_cast<GCO_Pcurve*>(g->curve);
    if (implied_knots(pc)) give_explicit_knots(pc);
    refine_negative_weight_pcurve(pc);
}

void prepare_face_surface(GCO_Block* block, const GCO_Face* face)
{
    const int type = block_entity_type(block, face->surfid);
    void* record = type > 0 ? block->gco_data[face->surfid].entity : nullptr;
    if (type == GCO_SREVOLUTION) prepare_generator(static_cast<GCO_Srev*>(record)->generator);
    if (type == GCO_TCYLINDER) prepare_generator(static_cast<GCO_Tcyl*>(record)->generator);
}

// A straight pcurve gives its slot a one-segment string in its place.
void prepare_edge_curve(GCO_Block* block, int edge_id)
{
    const auto* edge = static_cast<const GCO_Edge*>(block_record(block, edge_id, GCO_EDGE));
    if (edge == nullptr || block_entity_type(block, edge->curvid) != GCO_PCURVE) return;
    GCO_Data& slot = block->gco_data[edge->curvid];
    auto* pc = static_cast<GCO_Pcurve*>(slot.entity);
    GCO_String* line = nullptr;
    if (pcurve_to_line(pc, model_tolerance(STRAIGHT_MM), &line) == 0) {
        // Entity and entity_type have to change together, because readers cast the record by its
        // type. Other edges that share this curve id find the string too.
        free_pcurve(&pc);
        slot.entity = line;
        slot.header->entity_type = GCO_STRING;
        return;
    }
    // Kind is 'n' after the first branch, so a curve met again through a second face takes the
    // other one.
    if (implied_knots(pc))
        give_explicit_knots(pc);
    else
        refine_negative_weight_pcurve(pc);
}

void prepare_solid(GCO_Block* block, int id)
{
    const GCO_Brep* brep = block_brep(block, id);
    const int faces = brep_face_total(brep);
    for (int f = 0; f < faces; ++f) {
        const GCO_Face* face = block_face(block, brep->faceid[f]);
        if (face == nullptr) continue;
        prepare_face_surface(block, face);
        const int entries = face_entry_total(face);
        // Entries of zero or less name no edge and are passed over.
        for (int k = 0; k < entries; ++k)
            if (face->edgeptr[k] > 0) prepare_edge_curve(block, face->edgeptr[k]);
    }
}

} // namespace

int prepare_curves_for_parasolid(GCO_Block* block, int count)
{
    for (int id = 0; id < count && id < block->num_ents; ++id) {
        const int type = block_entity_type(block, id);
        if ((type == GCO_BREP || type == GCO_OPEN_SOLID) && block->gco_data[id].he_id >= 0)
            prepare_solid(block, id);
    }
    return 0;
}

int prepare_for_parasolid(GCO_Block* block, int* count)
{
    int code = prepare_curves_for_parasolid(block, *count);
    if (code != 0) {
        print_error_message("ERROR : while processing curves for Parasolid\n");
        return code;
    }
    if ((code = fix_solid_ps(block, count)) != 0) {
        print_error_message("ERROR : while processing solids for Parasolid\n");
        return code;
    }
    // Reads *count afresh, since fix_solid_ps may have raised it.
    if ((code = fix_small_patches(block, *count)) != 0) {
        print_error_message("ERROR : while processing faces for Parasolid\n");
        return code;
    }
    return 0;
}
