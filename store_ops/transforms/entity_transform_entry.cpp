// The entry points of the entity transforms: one slot, a run of gco ids, and the face and
// surface-check steps that only the run handles.
#include <cmath>

#include "gco/attributes/transform_attributes.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/records.h"
#include "store_ops/transforms/drafting_transforms.h"
#include "store_ops/transforms/entity_transforms.h"
#include "store_ops/transforms/model_scaling.h"
#include "store_ops/transforms/psol_transform.h"
#include "store_ops/transforms/record_transforms.h"
#include "geometry/curves/curve_transforms.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/topology/face_access.h"

namespace {

// A scale this close to 1 leaves the (u, v) curves of a face alone.
constexpr double kUnitScaleTolerance = 1e-6;

// Gives the address of the slot's own entity pointer, so a transform that replaces the record
// updates the slot. T is not checked here: the caller must pick it from the slot's entity_type.
template <class T>
T** holder_of(GCO_Data* slot)
{
    return reinterpret_cast<T**>(&slot->entity);
}

int fsol_step(GCO_Data* slot, const Transform4x3& m, double det)
{
    // Read once so that the move and the reversal treat the facets as the same kind. A mirror
    // turns facet winding inside out, hence the second step for a negative determinant. The two
    // results are added.
    const int kind = get_cgr_texture_flag(slot);
    int result = transform_fsol(kind, m, holder_of<GCO_Fsol>(slot));
    if (det < 0.0) result += reverse_fsol_facets(holder_of<GCO_Fsol>(slot), kind);
    return result;
}

int fsol2_step(GCO_Data* slot, const Transform4x3& m, double det)
{
    int result = transform_fsol2(m, holder_of<GCO_Fsol2>(slot));
    // The pointer is fetched again after the transform, so the reversal works on whatever record
    // the slot now holds.
    if (det < 0.0) result += reverse_fsol2_facets(*holder_of<GCO_Fsol2>(slot));
    return result;
}

// The geometry kinds both entry points move alike. handled is false for a type neither moves.
int geometry_step(GCO_Data* slot, const Transform4x3& m, const Transform_Parts& p, bool* handled)
{
    // Points and point-based kinds need only m. Kinds that store directions next to lengths also
    // get the unit part and the scale, so directions can be turned without being stretched.
    const Transform4x3& u = p.unit;
    const double s = p.scale, det = p.det;
    *handled = true;
    switch (slot->header->entity_type) {
    case GCO_POINT: return transform_point(m, holder_of<GCO_Point>(slot));
    case GCO_CONIC: return transform_conic(holder_of<GCO_Conic>(slot), m, u, s, det);
    case GCO_STRING: return transform_string(m, holder_of<GCO_String>(slot));
    case GCO_PCURVE: return transform_pcurve(m, holder_of<GCO_Pcurve>(slot));
    case GCO_PSURFACE: return transform_psurface(m, holder_of<GCO_Psurface>(slot));
    case GCO_TCYLINDER: return transform_tcyl(holder_of<GCO_Tcyl>(slot), m, u, s, det);
    case GCO_SREVOLUTION: return transform_srev(holder_of<GCO_Srev>(slot), m, u, s, det);
    case GCO_RSURFACE: return transform_rsurface(holder_of<GCO_Rsurface>(slot), m, u, s, det);
    case GCO_ESPACE: return transform_espace(holder_of<GCO_Espace>(slot), m, u, s, det);
    case GCO_PLANE: return transform_plane(holder_of<GCO_Plane>(slot), m, u, s, det);
    case GCO_VERTEX: return transform_vertex(m, holder_of<GCO_Vertex>(slot));
    case GCO_FSOL: return fsol_step(slot, m, det);
    case GCO_PSOL: return transform_psol(m, transform_mat3(u), s, holder_of<GCO_Psol>(slot));
    case GCO_CSOL:
        // This case and GCO_COMP_CRV read the record directly and so test for null themselves. A
        // csol changes only under a mirror, where its split codes trade places.
        if (slot->entity == nullptr) return -1;
        if (det < 0.0) swap_csol_split_codes(static_cast<GCO_Csol*>(slot->entity));
        return 0;
    case GCO_CYLINDER:
    case GCO_CONE:
    case GCO_SPHERE:
    case GCO_TORUS: return transform_analytic_surface(slot, m, u, s);
    case GCO_CST: return transform_cst(m, holder_of<GCO_Cst>(slot));
    case GCO_COMP_CRV:
        if (slot->entity == nullptr) return -1;
        // A composite curve has only its tolerance changed here, because it is a length: 0.01 at
        // scale 2 becomes 0.02.
        static_cast<GCO_Comp_crv*>(slot->entity)->tolerance *= s;
        return 0;
    case GCO_FSOL2: return fsol2_step(slot, m, det);
    // The flag separates a type that is not moved here from one whose transform failed, as both
    // return -1.
    default: *handled = false; return -1;
    }
}

// The drafting and parametric kinds that only the single-slot transform moves.
int annotation_step(GCO_Data* slot, const Transform4x3& m, bool* handled)
{
    *handled = true;
    switch (slot->header->entity_type) {
    case GCO_TEXT: return transform_text(m, holder_of<GCO_Text>(slot));
    case GCO_DIMENSION:
    case GCO_DIMENSION2: {
        // The copy carries the same entity pointer, so the record is still edited in place; only
        // the slot's own fields are shielded.
        GCO_Data copy = *slot;
        return transform_dimension(m, &copy, 0);
    }
    case GCO_XHATCH: {
        GCO_Data copy = *slot;
        return transform_xhatch(m, &copy, 0);
    }
    case GCO_CONSTRAINT: return transform_constraint(m, holder_of<GCO_Constraint>(slot));
    case GCO_SKETCH: return transform_sketch(m, holder_of<GCO_Sketch>(slot));
    // Counts as handled with nothing to do, so an expression reports success and not an unknown
    // type.
    case GCO_EXPRESSION: return 0;
    default: *handled = false; return -1;
    }
}

bool carries_surface_check(int type)
{
    return gco_type_is_surface(type) || type == GCO_FACE;
}

// One id of a run: the result it adds to the sum.
int range_step(GCO_Block* block, int id, const Transform4x3& m, const Transform_Parts& p)
{
    GCO_Data* slot = &block->gco_data[id];
    // An empty slot adds nothing to the sum, so gaps in the id range are not errors.
    if (slot->header == nullptr) return 0;
    const int type = slot->header->entity_type;
    int result = 0;
    if (type == GCO_FACE) {
        // A face needs the block, not just its slot, because its treatment depends on the type of
        // the surface it refers to.
        result = transform_face(block, id, m, p.unit, p.scale, p.det);
    } else {
        bool handled = false;
        result = geometry_step(slot, m, p, &handled);
        // Types outside geometry_step, such as texts and dimensions, are passed over with 0
        // instead of lowering the sum.
        if (!handled) return 0;
    }
    // Depends on the global surf_check setting and runs whatever the result above was. The full m
    // is used because the attribute holds points, not directions.
    if (surf_check && carries_surface_check(type))
        transform_facet_point_attrs(block->gco_data, id, m);
    return result;
}

} // namespace

int transform_facet_point_attrs(GCO_Data* slots, int id, const Transform4x3& m)
{
    if (slots == nullptr || id < 0 || slots[id].attributes == nullptr) return 0;
    const GCO_Attributes* list = slots[id].attributes;
    int row = -1;
    // Starting from row -1, each search continues after the last match, so all matching rows are
    // visited. Rows with the wrong type or fewer than three values are skipped without ending the
    // loop.
    while (find_next_attribute(slots, id, GCO_ATTR_FACET_POINT_CODE, &row) == 0) {
        GCO_Attribute& r = list->rows[row];
        if (r.value_type != 'd' || r.nvalues < 3 || r.values == nullptr) continue;
        // All three are read before any is written, since each new coordinate depends on all the
        // old ones. Values past the third are kept.
        const double x = r.values[0].d, y = r.values[1].d, z = r.values[2].d;
        for (int j = 0; j < 3; ++j)
            r.values[j].d = x * m.m[0][j] + y * m.m[1][j] + z * m.m[2][j] + m.m[3][j];
    }
    return 0;
}

int transform_face(GCO_Block* block, int id, const Transform4x3& m, const Transform4x3& u, double s,
                   double mirror)
{
    GCO_Face* face = block_face(block, id);
    if (face == nullptr) return -1;
    // The surface itself is not moved here; it has its own slot. This step only brings the face's
    // direction, sense and edge curves in line with it.
    const int surface = block_entity_type(block, face->surfid);
    if (mirror < 0.0) {
        face->dirn = -face->dirn;
        // Relies on cylinder, cone, sphere and torus having consecutive type codes; a new code
        // placed between them would be caught by this test.
        if (surface >= GCO_CYLINDER && surface <= GCO_TORUS)
            reverse_face_sense(face);
        else if (surface == GCO_SREVOLUTION)
            reverse_face_surface(block, id);
    }
    // Comes after the mirror work, so a mirror of unit size still flips the face and only the
    // curve scaling is skipped.
    if (std::fabs(s - 1.0) <= kUnitScaleTolerance) return 0;
    if (surface == GCO_PLANE) return scale_face_edge_curves(face, s, s);
    // On a plane both parameters are lengths and take the factor s. Here one is an angle, so at s
    // = 3 a curve point (2, 1.5) becomes (6, 1.5), where a plane would give (6, 4.5).
    if (surface == GCO_CYLINDER || surface == GCO_CONE) return scale_face_edge_curves(face, s, 1.0);
    return 0;
}

int transform_entity(GCO_Data* slot, const Transform4x3& m)
{
    if (slot == nullptr || slot->header == nullptr) return -1;
    Transform_Parts p;
    // Split before anything is written, so a transform that cannot be split leaves the record
    // untouched.
    if (split_transform(m, &p) != 0) return -1;
    if (slot->header->entity_type == GCO_FACE) {
        if (slot->entity == nullptr) return -1;
        // With only a slot there is no block in which to look up the surface, so a mirror just
        // negates dirn; sense and edge curves are dealt with by transform_face in a run.
        if (p.det < 0.0) static_cast<GCO_Face*>(slot->entity)->dirn *= -1;
        return 0;
    }
    bool handled = false;
    int result = geometry_step(slot, m, p, &handled);
    // Geometry is tried first, and the annotation kinds only when it declines, so a geometry
    // failure is returned as it is.
    if (!handled) result = annotation_step(slot, m, &handled);
    return handled ? result : -1;
}

int transform_entity_range(GCO_Block* block, int first, int last, const Transform4x3& m)
{
    if (block == nullptr || block->gco_data == nullptr) return -1;
    Transform_Parts p;
    if (split_transform(m, &p) != 0) return -1;
    // The run covers first up to but not including last, clipped to the block: -5 to 10 in a block
    // of 8 visits ids 0 to 7. An empty run gives 0.
    if (first < 0) first = 0;
    if (last > block->num_ents) last = block->num_ents;
    int sum = 0;
    // A failure does not stop the run. Results add up, so two ids that fail with -1 give -2, and
    // the ids after them are still moved.
    for (int id = first; id < last; ++id) sum += range_step(block, id, m, p);
    return sum;
}
