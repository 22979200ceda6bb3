/*
 * Maps the entities of a block in place. transform_entity_scaled checks the id and the nesting
 * depth, packs its arguments into a Scaled and lets dispatch choose a step by entity type. The
 * steps for solids also carry the mass property row along, the surface step can carry facet point
 * attributes, and the remaining kinds go through plain_step. A psol leads back into
 * transform_entity_scaled for the entities it names, so the depth is counted across those calls.
 * expand_group_members stands apart: it moves no geometry and only writes usage letters into
 * headers.
 */
#include "store_ops/transforms/scaled_transforms.h"

#include "gco/attributes/transform_attributes.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/records.h"
#include "store_ops/transforms/drafting_transforms.h"
#include "store_ops/transforms/entity_transforms.h"
#include "store_ops/transforms/mass_properties.h"
#include "store_ops/transforms/model_scaling.h"
#include "store_ops/transforms/psol_transform.h"
#include "store_ops/transforms/record_transforms.h"
#include "geometry/curves/curve_transforms.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/nesting_guard.h"

namespace {

// Depth of the walks through psols, composite curves and groups.
int scaled_depth = 0;
// Counted apart from scaled_depth, so a group walk and a transform do not use up each other's
// levels.
int group_depth = 0;

// Views the slot's untyped entity pointer as a typed holder. The result points into the slot, so a
// helper that replaces the record updates the slot as well. T has to match the slot's entity type;
// the cast does not check it.
template <class T>
T** holder_of(GCO_Data* slot)
{
    return reinterpret_cast<T**>(&slot->entity);
}

// The arguments of one transform, bundled for the steps. m and u are references, so a Scaled must
// not outlive the call that built it.
struct Scaled {
    GCO_Block* block;
    int id;
    const Transform4x3& m;
    const Transform4x3& u;
    double s;
    double det;
    // The id is not checked here; transform_entity_scaled does that before it builds a Scaled.
    GCO_Data* slot() const { return &block->gco_data[id]; }
};

// The MPROPS row of a solid or design mapped like the solid: 0 without one.
int rescale_mprops(const Scaled& t, bool design)
{
    double values[GCO_MPROPS_VALUES];
    GCO_Data* slots = t.block->gco_data;
    const int found = design ? get_mprops_attribute_part(slots, t.id, values)
                             : get_mprops_attribute(slots, t.id, values);
    if (found != 0) return 0;
    // The mapping works on the local copy, and the last call then writes the whole row back.
    transform_mprops_values(values, t.m, t.s);
    return scale_mass_property_attribute(slots, t.id, values, GCO_MPROPS_VALUES);
}

int design_step(const Scaled& t)
{
    GCO_Design* d = static_cast<GCO_Design*>(t.slot()->entity);
    if (d == nullptr) return -1;
    // units takes up the scale as a factor: 2.0 with s = 0.5 becomes 1.0. A second call multiplies
    // it again, so a design must be reached once per transform.
    d->units *= t.s;
    return rescale_mprops(t, true);
}

int fsol_step(const Scaled& t)
{
    GCO_Data* slot = t.slot();
    // Read once before the record changes, so the transform and the reversal below work with the
    // same kind.
    const int kind = get_cgr_texture_flag(slot);
    int result = transform_fsol(kind, t.m, holder_of<GCO_Fsol>(slot));
    if (result == 0 && scale_fsol) result = scale_fsol_points(t.s, holder_of<GCO_Fsol>(slot));
    // A mirror turns the facets inside out, so their point order has to be reversed to match;
    // other kinds are not reversed here.
    if (t.det < 0.0 && kind == FSOL_PLAIN) reverse_fsol_facets(holder_of<GCO_Fsol>(slot), kind);
    return result + rescale_mprops(t, false);
}

int fsol2_step(const Scaled& t)
{
    GCO_Data* slot = t.slot();
    int result = transform_fsol2(t.m, holder_of<GCO_Fsol2>(slot));
    if (result == 0 && scale_fsol) result = scale_fsol2_points(t.s, holder_of<GCO_Fsol2>(slot));
    // det alone decides on the reversal, whatever result holds, and the mass property row is tried
    // in either case.
    if (t.det < 0.0 && slot->entity != nullptr)
        reverse_fsol2_facets(static_cast<GCO_Fsol2*>(slot->entity));
    return result + rescale_mprops(t, false);
}

int csol_step(const Scaled& t)
{
    GCO_Csol* c = static_cast<GCO_Csol*>(t.slot()->entity);
    if (c == nullptr) return -1;
    int result = transform_csol_scaled(t.m, t.u, t.s, c, t.block);
    if (t.det < 0.0) swap_csol_split_codes(c);
    return result + rescale_mprops(t, false);
}

// The primitive, then the entities it names; their results are not added.
int psol_step(const Scaled& t)
{
    GCO_Psol** holder = holder_of<GCO_Psol>(t.slot());
    const int result = transform_psol(t.m, transform_mat3(t.u), t.s, holder);
    // Read through the holder only after the transform, because transform_psol receives the
    // holder's address and may change what it points to.
    const GCO_Psol* p = *holder;
    if (p == nullptr) return result;
    auto follow = [&](int ref) {
        // A primitive naming its own id would otherwise re-enter itself and be moved again at each
        // level; longer circles are left to the depth guard. An id outside the block just gives
        // -1, which is dropped.
        if (ref != t.id) transform_entity_scaled(t.block, ref, t.m, t.u, t.s, t.det);
    };
    const GCO_Psol_Prim& prim = p->prim;
    switch (p->prim_type) {
    case PSOL_PIPE:
        // The pointer tests sit in the loop condition, so a missing primitive or list means that
        // nothing is followed.
        for (int i = 0; prim.ppipe && prim.ppipe->curve_ids && i < prim.ppipe->num_curves; ++i)
            follow(prim.ppipe->curve_ids[i]);
        break;
    case PSOL_PYRAMID:
        for (int i = 0; prim.pprmd && prim.pprmd->curve_ids && i < prim.pprmd->num_curves; ++i)
            follow(prim.pprmd->curve_ids[i]);
        break;
    case PSOL_CLOSE:
        if (prim.pclos) follow(prim.pclos->ref_id);
        break;
    case PSOL_OFFSET:
        if (prim.pofst) follow(prim.pofst->ref_id);
        break;
    case PSOL_PROJECT:
        if (prim.pproj) follow(prim.pproj->ref_id);
        break;
    default: break;
    }
    return result;
}

// Kinds whose step is the plain entity step with the surface check after it.
int surface_step(const Scaled& t, int type)
{
    GCO_Data* slot = t.slot();
    int result = 0;
    switch (type) {
    case GCO_PSURFACE: result = transform_psurface(t.m, holder_of<GCO_Psurface>(slot)); break;
    case GCO_TCYLINDER:
        result = transform_tcyl(holder_of<GCO_Tcyl>(slot), t.m, t.u, t.s, t.det);
        break;
    case GCO_SREVOLUTION:
        result = transform_srev(holder_of<GCO_Srev>(slot), t.m, t.u, t.s, t.det);
        break;
    case GCO_RSURFACE:
        result = transform_rsurface(holder_of<GCO_Rsurface>(slot), t.m, t.u, t.s, t.det);
        break;
    case GCO_PLANE:
        result = transform_plane(holder_of<GCO_Plane>(slot), t.m, t.u, t.s, t.det);
        break;
    case GCO_FACE: result = transform_face(t.block, t.id, t.m, t.u, t.s, t.det); break;
    // Reached by the cylinder, cone, sphere and torus, the kinds that dispatch sends here without
    // a case of their own.
    default: result = transform_analytic_surface(slot, t.m, t.u, t.s); break;
    }
    // Runs whatever the result is while surf_check is set, and its own outcome does not enter the
    // return value.
    if (surf_check) transform_facet_point_attrs(t.block->gco_data, t.id, t.m);
    return result;
}

// Curves, texts, drafting and parametric kinds: mapped through m, no extras.
int plain_step(const Scaled& t, int type, bool* handled)
{
    // handled separates a type without a case from a known one whose helper failed, since both
    // give -1.
    GCO_Data* slot = t.slot();
    *handled = true;
    switch (type) {
    case GCO_POINT: return transform_point(t.m, holder_of<GCO_Point>(slot));
    case GCO_CONIC: return transform_conic(holder_of<GCO_Conic>(slot), t.m, t.u, t.s, t.det);
    case GCO_STRING: return transform_string(t.m, holder_of<GCO_String>(slot));
    case GCO_TEXT: return transform_text(t.m, holder_of<GCO_Text>(slot));
    case GCO_PCURVE: return transform_pcurve(t.m, holder_of<GCO_Pcurve>(slot));
    case GCO_DIMENSION: {
        // The helper works on a copy of the slot, so it cannot replace the slot's own entity or
        // header pointers.
        GCO_Data copy = *slot;
        return transform_dimension(t.m, &copy, 0);
    }
    case GCO_ESPACE: return transform_espace(holder_of<GCO_Espace>(slot), t.m, t.u, t.s, t.det);
    case GCO_VERTEX: return transform_vertex(t.m, holder_of<GCO_Vertex>(slot));
    case GCO_EDGE:
    case GCO_EXPRESSION: return 0;
    case GCO_DITTO:
        return transform_ditto(holder_of<GCO_Ditto>(slot), t.m, transform_mat3(t.u), t.s);
    case GCO_DIMENSION2: return transform_dimension2(t.m, t.block, t.id);
    case GCO_XHATCH: {
        GCO_Data copy = *slot;
        return transform_xhatch(t.m, &copy, 0);
    }
    case GCO_CST: return transform_cst(t.m, holder_of<GCO_Cst>(slot));
    case GCO_CONSTRAINT: return transform_constraint(t.m, holder_of<GCO_Constraint>(slot));
    case GCO_SKETCH: return transform_sketch(t.m, holder_of<GCO_Sketch>(slot));
    default: *handled = false; return -1;
    }
}

int dispatch(const Scaled& t, int type)
{
    switch (type) {
    case GCO_PSURFACE:
    case GCO_TCYLINDER:
    case GCO_SREVOLUTION:
    case GCO_RSURFACE:
    case GCO_PLANE:
    case GCO_FACE:
    case GCO_CYLINDER:
    case GCO_CONE:
    case GCO_SPHERE:
    case GCO_TORUS: return surface_step(t, type);
    case GCO_DESIGN: return design_step(t);
    case GCO_BREP:
    case GCO_OPEN_SOLID:
        // C++ does not fix which operand of + runs first, so neither call may rely on the other
        // having been made.
        return transform_brep_scaled(t.block, t.id, t.m, t.u, t.s, t.det) +
               rescale_mprops(t, false);
    case GCO_FSOL: return fsol_step(t);
    case GCO_PSOL: return psol_step(t);
    case GCO_CSOL: return csol_step(t);
    case GCO_COMP_CRV: return transform_comp_crv_scaled(t.block, t.id, t.m, t.u, t.s, t.det);
    case GCO_VIEW_3D: return transform_view_3d(t.m, t.u, t.s, t.block, t.id);
    case GCO_FSOL2: return fsol2_step(t);
    default: {
        bool handled = false;
        const int result = plain_step(t, type, &handled);
        return handled ? result : -1;
    }
    }
}

// A member that expand_group_members re-letters.
bool takes_group_letter(int type)
{
    switch (type) {
    case GCO_GROUP:
    case GCO_FACE:
    case GCO_EDGE:
    case GCO_VERTEX: return false;
    case GCO_BREP:
    case GCO_OPEN_SOLID: return !tgroup_off;
    // Types that dispatch refuses can still take the letter.
    default: return true;
    }
}

} // namespace

int transform_entity_scaled(GCO_Block* block, int id, const Transform4x3& m, const Transform4x3& u,
                            double s, double det)
{
    // Must come first: the id is used as an index right after.
    if (block == nullptr || block->gco_data == nullptr || id < 0 || id >= block->num_ents)
        return -1;
    const GCO_Data& slot = block->gco_data[id];
    if (slot.header == nullptr) return -1;
    // The guard lives until dispatch returns, so levels entered through psol references add up.
    Nesting_Guard guard(scaled_depth);
    if (!guard.ok()) return -1;
    return dispatch(Scaled{block, id, m, u, s, det}, slot.header->entity_type);
}

int expand_group_members(GCO_Block* block, int id, char letter)
{
    const GCO_Detail* group = static_cast<const GCO_Detail*>(block_record(block, id, GCO_GROUP));
    if (group == nullptr || (letter != GCO_USAGE_TOP && letter != GCO_USAGE_USED)) return -1;
    Nesting_Guard guard(group_depth);
    if (!guard.ok()) return -1;
    int sum = 0;
    for (int i = 0; group->ents != nullptr && i < group->num_ents; ++i) {
        const int member = group->ents[i];
        const int type = block_entity_type(block, member);
        // An id that gives no type is skipped without lowering the sum, and before its header is
        // touched.
        if (type < 0) continue;
        GCO_Header* h = block->gco_data[member].header;
        if (takes_group_letter(type)) h->usage = letter;
        // The member group keeps its own letter while its members get the new one. A group that
        // contains itself recurses until the guard refuses, which adds -1 to the sum.
        if (type == GCO_GROUP) sum += expand_group_members(block, member, letter);
    }
    return sum;
}
