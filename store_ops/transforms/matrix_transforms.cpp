/*
 * Applies one transform in place to a run of block entities, or to a single entity through the
 * scaled variant. Both entry points split the matrix first and give up before touching any entity
 * if that fails. For a run, the matrix, its parts and the text angle are bundled once, and each
 * slot is then sent to the step for its type. Results are added up, so one failing entity does not
 * stop the rest.
 */
#include "store_ops/transforms/matrix_transforms.h"

#include <numbers>

#include "gco/store/attributes.h"
#include "gco/store/records.h"
#include "store_ops/transforms/drafting_transforms.h"
#include "store_ops/transforms/entity_transforms.h"
#include "store_ops/transforms/model_scaling.h"
#include "store_ops/transforms/psol_transform.h"
#include "store_ops/transforms/record_transforms.h"
#include "store_ops/transforms/scaled_transforms.h"
#include "geometry/curves/curve_transforms.h"

namespace {

template <class T>
T** holder_of(GCO_Data* slot)
{
    return reinterpret_cast<T**>(&slot->entity);
}

// Holds references to the caller's matrix and parts, so it must not outlive the call that built
// it.
struct Ditto_Move {
    GCO_Block* block;
    const Transform4x3& t;
    const Transform_Parts& p;
    double angle; // of the unit rotation's first row
};

int move_text(const Ditto_Move& d, GCO_Text* text)
{
    if (text == nullptr) return 0;
    // The origin goes through the whole of M as a point, and the rotation is recorded in
    // base_angle; unlike transform_text, orient is left as it is.
    GCO_Point point{GCO_POINT, text->origin.x, text->origin.y, text->origin.z};
    GCO_Point* holder = &point;
    transform_point(d.t, &holder);
    text->origin = Vec3{point.x, point.y, point.z};
    text->params.base_angle += d.angle;
    if (text->params.base_angle > std::numbers::pi) text->params.base_angle -= std::numbers::pi;
    return 0;
}

int move_fsol(const Ditto_Move& d, GCO_Data* slot)
{
    // The kind tells which point entries are positions and which are normals, so the transform and
    // the mirror step must both get the same one.
    const int kind = get_cgr_texture_flag(slot);
    int result = transform_fsol(kind, d.t, holder_of<GCO_Fsol>(slot));
    if (d.p.det < 0.0) reverse_fsol_facets(holder_of<GCO_Fsol>(slot), kind);
    return result;
}

int move_fsol2(const Ditto_Move& d, GCO_Data* slot)
{
    int result = transform_fsol2(d.t, holder_of<GCO_Fsol2>(slot));
    // The reversal takes the record itself rather than its holder, hence the null check here.
    if (d.p.det < 0.0 && slot->entity != nullptr)
        reverse_fsol2_facets(static_cast<GCO_Fsol2*>(slot->entity));
    return result;
}

// Kinds whose result does not count.
int move_uncounted(const Ditto_Move& d, int id, GCO_Data* slot, int type)
{
    switch (type) {
    case GCO_TEXT: return move_text(d, static_cast<GCO_Text*>(slot->entity));
    case GCO_DIMENSION: transform_dimension(d.t, slot, 0); return 0;
    case GCO_CSOL:
        // Only a mirror affects a csol here; without one the record is left untouched.
        if (d.p.det < 0.0) swap_csol_split_codes(static_cast<GCO_Csol*>(slot->entity));
        return 0;
    case GCO_DIMENSION2: transform_dimension2(d.t, d.block, id); return 0;
    case GCO_XHATCH: transform_xhatch(d.t, slot, 0); return 0;
    case GCO_COMP_CRV:
        // The tolerance is a length, so it follows the scale: 0.01 becomes 0.02 for s = 2.
        if (slot->entity != nullptr)
            static_cast<GCO_Comp_crv*>(slot->entity)->tolerance *= d.p.scale;
        return 0;
    default: return 0;
    }
}

int move_one(const Ditto_Move& d, int id)
{
    GCO_Data* slot = &d.block->gco_data[id];
    // An empty slot within the range is normal and counts 0.
    if (slot->header == nullptr) return 0;
    const Transform4x3& u = d.p.unit;
    const double s = d.p.scale, det = d.p.det;
    const int type = slot->header->entity_type;
    switch (type) {
    case GCO_POINT: return transform_point(d.t, holder_of<GCO_Point>(slot));
    case GCO_CONIC: return transform_conic(holder_of<GCO_Conic>(slot), d.t, u, s, det);
    case GCO_STRING: return transform_string(d.t, holder_of<GCO_String>(slot));
    case GCO_PCURVE: return transform_pcurve(d.t, holder_of<GCO_Pcurve>(slot));
    case GCO_PSURFACE: return transform_psurface(d.t, holder_of<GCO_Psurface>(slot));
    case GCO_PLANE: return transform_plane(holder_of<GCO_Plane>(slot), d.t, u, s, det);
    case GCO_VERTEX: return transform_vertex(d.t, holder_of<GCO_Vertex>(slot));
    case GCO_FACE: return transform_face(d.block, id, d.t, u, s, det);
    case GCO_FSOL: return move_fsol(d, slot);
    case GCO_PSOL: return transform_psol(d.t, transform_mat3(u), s, holder_of<GCO_Psol>(slot));
    case GCO_FSOL2: return move_fsol2(d, slot);
    // The remaining kinds are reached only with an entity present; a missing one counts 0 instead
    // of -1.
    default: return slot->entity != nullptr ? move_uncounted(d, id, slot, type) : 0;
    }
}

} // namespace

int transform_dditto(GCO_Block* block, int first, int end, const Transform4x3& t)
{
    if (block == nullptr || block->gco_data == nullptr) return -1;
    Transform_Parts p;
    if (split_transform(t, &p) != 0) return -1;
    double angle = 0.0;
    direction_angle(transform_mat3(p.unit), &angle);
    // The range is clamped to the block, and one that ends up empty returns 0.
    if (first < 0) first = 0;
    if (end > block->num_ents) end = block->num_ents;
    const Ditto_Move d{block, t, p, angle};
    int sum = 0;
    // A negative sum means at least one counted step failed, while the other entities have still
    // been moved.
    for (int id = first; id < end; ++id) sum += move_one(d, id);
    return sum;
}

int transform_entity_with_scale(GCO_Block* block, int id, const Transform4x3& t)
{
    Transform_Parts p;
    // A matrix that cannot be split returns -1 before the entity is reached; otherwise the scaled
    // variant receives both M and its parts.
    if (split_transform(t, &p) != 0) return -1;
    return transform_entity_scaled(block, id, t, p.unit, p.scale, p.det);
}
