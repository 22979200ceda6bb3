// Boxes of details, groups and dittos, and of a range of slots.
#include <cmath>

#include "gco/attributes/transform_attributes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/records.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "geometry/analysis/entity_extents.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/splines/curve_extents.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/nesting_guard.h"

namespace {

// Half the diagonal of a ditto's detail box, times this, bounds the placed detail.
constexpr double kDittoReach = 0.7;

// Depth of the walks through groups, details and dittos.
int extents_depth = 0;

// Which walk a member box is filled for: the group walks also take dimension2 entities.
enum class Walk { detail, group };

bool has_skip_attribute(const GCO_Data& slot)
{
    // A slot without a list, or a list without rows, counts as having no skip attribute. A row
    // needs both the code and the value type 'i' to match; its value is not read, so the mere
    // presence of the row is enough.
    const GCO_Attributes* list = slot.attributes;
    for (int i = 0; list != nullptr && list->rows != nullptr && i < list->count; ++i)
        if (list->rows[i].code == GCO_ATTR_EXTENTS_SKIP_CODE && list->rows[i].value_type == 'i')
            return true;
    return false;
}

// A member that counts: a slot of the block with a header and a non-negative he_id, and in skip
// mode without the skip attribute.
bool member_counts(const GCO_Block* block, int id, int skip)
{
    // The id comes straight from a member list, so its range is tested before gco_data is indexed
    // with it.
    if (block == nullptr || id < 0 || id >= block->num_ents) return false;
    const GCO_Data& slot = block->gco_data[id];
    if (slot.header == nullptr || slot.he_id < 0) return false;
    return skip == 0 || !has_skip_attribute(slot);
}

const GCO_Detail* members_of(const GCO_Block* block, int id)
{
    // Details and groups are read through the same GCO_Detail record, so one cast serves both. The
    // walks take nullptr as nothing to measure.
    const int type = block_entity_type(block, id);
    if (type != GCO_DETAIL && type != GCO_GROUP) return nullptr;
    return static_cast<const GCO_Detail*>(block->gco_data[id].entity);
}

// The kinds every walk measures the same way; false for the others.
bool common_kind(GCO_Block* block, int id, int type, int skip, Box3* box)
{
    // True means that the type has a case here, not that the box grew. Boxes are added in the
    // record's own coordinates, so a caller with a placement has to map the result itself.
    GCO_Data* slot = &block->gco_data[id];
    switch (type) {
    case GCO_POINT: point_extents(slot, box); return true;
    case GCO_CONIC: conic_extents(slot, box); return true;
    case GCO_STRING: string_extents(slot, box); return true;
    case GCO_PCURVE: pcurve_extents(slot, box); return true;
    case GCO_PSURFACE: psurface_extents(slot, box); return true;
    case GCO_BREP:
    case GCO_OPEN_SOLID: brep_extents(block, id, box); return true;
    case GCO_FSOL: fsol_extents(slot, box); return true;
    case GCO_CST: add_cst_point_extents(slot, box); return true;
    case GCO_COMP_CRV: comp_crv_extents(block, id, box); return true;
    case GCO_GROUP: detail_member_extents(block, id, skip, box); return true;
    case GCO_FSOL2: add_point_list_extents(slot, box); return true;
    default: return false;
    }
}

// The box of one member of a group walk (dittos are handled by the walks themselves).
bool member_box(GCO_Block* block, int id, int skip, Walk walk, Box3* box)
{
    // A negative type ends here, before the id is used to index the slots in common_kind.
    const int type = block_entity_type(block, id);
    if (type < 0) return false;
    if (common_kind(block, id, type, skip, box)) return true;
    if (walk == Walk::group && type == GCO_DIMENSION2) {
        dimension2_extents(block->gco_data[id], box);
        return true;
    }
    return false;
}

// The placement of a ditto within the context m: rotation s_d R_d M_R, offset T_d M_R + M_T.
Transform4x3 ditto_context(const GCO_Ditto* d, const Transform4x3& m)
{
    // Points are row vectors: the ditto's own placement comes first and the context m after it, so
    // the product order matters. Example: scale 2, identity matrix and offset (1,0,0) inside a
    // context that only moves by (5,0,0) give 2I and offset (6,0,0); the local point (1,0,0) lands
    // at 2 + 6 = 8.
    Mat3 r{};
    mat3_multiply(d->matrix, transform_mat3(m), &r);
    Transform4x3 c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) c.m[i][j] = d->scale * r.m[i][j];
    // The offset is taken through m, and so through the scales of outer dittos, but is not
    // multiplied by this ditto's own scale.
    for (int j = 0; j < 3; ++j)
        c.m[3][j] =
            d->offset.x * m.m[0][j] + d->offset.y * m.m[1][j] + d->offset.z * m.m[2][j] + m.m[3][j];
    return c;
}

const GCO_Ditto* ditto_of(const GCO_Block* block, int id)
{
    return static_cast<const GCO_Ditto*>(block_record(block, id, GCO_DITTO));
}

} // namespace

void detail_member_extents(GCO_Block* block, int id, int mode, Box3* box)
{
    const GCO_Detail* d = members_of(block, id);
    // Details, groups and dittos call each other recursively, and the walks here share one depth
    // counter. When the guard refuses, the branch adds nothing and the box keeps what it already
    // holds.
    Nesting_Guard guard(extents_depth);
    if (d == nullptr || !guard.ok()) return;
    for (int i = 0; d->ents != nullptr && i < d->num_ents; ++i) {
        const int member = d->ents[i];
        if (!member_counts(block, member, mode)) continue;
        // Dittos are picked out first because member_box has no case for them and would leave them
        // unmeasured.
        if (block_entity_type(block, member) == GCO_DITTO)
            ditto_box_extents_default(block, member, box);
        else
            member_box(block, member, mode, Walk::detail, box);
    }
}

void detail_member_extents_default(GCO_Block* block, int id, Box3* box)
{
    // Mode 0 also measures members that carry the skip attribute; the other _default functions
    // pass the same mode.
    detail_member_extents(block, id, 0, box);
}

void ditto_box_extents(GCO_Block* block, int id, int mode, Box3* box)
{
    const GCO_Ditto* d = ditto_of(block, id);
    if (d == nullptr) return;
    // The detail is measured into a box of its own, since the caller's box may already hold other
    // entities and would spoil the centre and diagonal.
    Box3 l = box_empty();
    detail_member_extents(block, d->detail_id, mode, &l);
    // An empty box has its limits inverted, so a centre and diagonal taken from it would mean
    // nothing.
    if (box_is_empty(l)) return;
    const Vec3 c{(l.min[0] + l.max[0]) / 2, (l.min[1] + l.max[1]) / 2, (l.min[2] + l.max[2]) / 2};
    // Only the length of the half diagonal is used, so the added cube has the same size whatever
    // the rotation. Example: a detail box of 2 x 2 x 1 has diagonal 3 and half 1.5, giving a cube
    // that reaches 1.05 from the placed centre along each axis.
    const double half = std::sqrt((l.max[0] - l.min[0]) * (l.max[0] - l.min[0]) +
                                  (l.max[1] - l.min[1]) * (l.max[1] - l.min[1]) +
                                  (l.max[2] - l.min[2]) * (l.max[2] - l.min[2])) /
                        2;
    // A detail box shrunk to a single point adds nothing. Written as a negated comparison, the
    // test also stops a NaN.
    if (!(half > 0.0)) return;
    Vec3 placed = c;
    vec_mat3_multiply(&placed, d->matrix);
    placed = Vec3{placed.x + d->offset.x, placed.y + d->offset.y, placed.z + d->offset.z};
    const double m = kDittoReach * half;
    // The cube is aligned with the axes, so two opposite corners are enough to extend the box by
    // all of it.
    box_add_xyz(placed.x - m, placed.y - m, placed.z - m, box);
    box_add_xyz(placed.x + m, placed.y + m, placed.z + m, box);
}

void ditto_box_extents_default(GCO_Block* block, int id, Box3* box)
{
    ditto_box_extents(block, id, 0, box);
}

void get_entity_extents(GCO_Block* block, int id, Box3* box)
{
    if (block == nullptr || id < 0 || id >= block->num_ents) return;
    const GCO_Header* h = block->gco_data[id].header;
    // Only a ditto extends the box; for an entity of another type it stays as it was.
    if (h != nullptr && h->entity_type == GCO_DITTO) ditto_box_extents(block, id, 0, box);
}

void ditto_extents(GCO_Block* block, int id, const Transform4x3& m, int mode, Box3* box)
{
    const GCO_Ditto* d = ditto_of(block, id);
    // The placements are composed on the way down, ditto_extents and group_extents calling each
    // other, so leaf members are mapped once, straight into the coordinates of the outermost
    // context.
    if (d != nullptr) group_extents(block, d->detail_id, ditto_context(d, m), mode, box);
}

void ditto_extents_default(GCO_Block* block, int id, const Transform4x3& m, Box3* box)
{
    ditto_extents(block, id, m, 0, box);
}

int ditto_member_extents(GCO_Block* block, int id, const Transform4x3& m, int mode, Box3* box)
{
    const GCO_Ditto* d = ditto_of(block, id);
    if (d == nullptr) return 0;
    Box3 l = box_empty();
    const int counted = group_member_extents(block, d->detail_id, ditto_context(d, m), mode, &l);
    // With nothing counted l is still empty, and mapping its inverted corners would put false
    // points into the caller's box.
    if (counted == 0) return 0;
    Transform4x3 own{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) own.m[i][j] = d->matrix.m[i][j];
    own.m[3][0] = d->offset.x, own.m[3][1] = d->offset.y, own.m[3][2] = d->offset.z;
    // All eight corners: the two extreme corners alone miss the members under a rotation.
    box_add_mapped(l, own, box);
    return counted;
}

int ditto_member_extents_default(GCO_Block* block, int id, const Transform4x3& m, Box3* box)
{
    return ditto_member_extents(block, id, m, 0, box);
}

void group_extents(GCO_Block* block, int id, const Transform4x3& t, int skip, Box3* box)
{
    const GCO_Detail* d = members_of(block, id);
    Nesting_Guard guard(extents_depth);
    if (d == nullptr || !guard.ok()) return;
    for (int i = 0; d->ents != nullptr && i < d->num_ents; ++i) {
        const int member = d->ents[i];
        if (!member_counts(block, member, skip)) continue;
        if (block_entity_type(block, member) == GCO_DITTO) {
            // The ditto composes its own placement with t and extends box directly, so there is no
            // local box left to map.
            ditto_extents_default(block, member, t, box);
            continue;
        }
        // A fresh box per member keeps local coordinates apart from box, which is already in the
        // coordinates t maps to.
        Box3 one = box_empty();
        if (member_box(block, member, skip, Walk::group, &one)) box_add_mapped(one, t, box);
    }
}

void group_extents_skip(GCO_Block* block, int id, const Transform4x3& t, Box3* box)
{
    group_extents(block, id, t, 0, box);
}

int group_member_extents(GCO_Block* block, int id, const Transform4x3& t, int skip, Box3* box)
{
    const GCO_Detail* d = members_of(block, id);
    Nesting_Guard guard(extents_depth);
    if (d == nullptr || !guard.ok()) return 0;
    // A flag, not a tally: it becomes 1 with the first member measured and stays 1, so callers may
    // only test it against 0.
    int merged = 0;
    for (int i = 0; d->ents != nullptr && i < d->num_ents; ++i) {
        const int member = d->ents[i];
        if (!member_counts(block, member, skip)) continue;
        Box3 one = box_empty();
        bool counted = false;
        if (block_entity_type(block, member) == GCO_DITTO)
            counted = ditto_member_extents_default(block, member, t, &one) != 0;
        else
            counted = member_box(block, member, skip, Walk::group, &one);
        if (!counted) continue;
        box_merge(one, box);
        merged = 1;
    }
    return merged;
}

int group_extents_count(GCO_Block* block, int id, const Transform4x3& t, Box3* box)
{
    return group_member_extents(block, id, t, 0, box);
}

void entity_extents(GCO_Block* block, int first, int end, char realm, int realm_id, int skip,
                    Box3* box)
{
    *box = box_empty();
    // Without slots the result is box_default, the same as when no entity in the range adds
    // anything, so the caller does not receive the empty box.
    if (block == nullptr || block->gco_data == nullptr) {
        *box = box_default();
        return;
    }
    // The range is clipped to the slots that exist, so callers may overshoot; first at or beyond
    // end visits nothing.
    if (first < 0) first = 0;
    if (end > block->num_ents) end = block->num_ents;
    for (int id = first; id < end; ++id) {
        GCO_Data* slot = &block->gco_data[id];
        const GCO_Header* h = slot->header;
        if (slot->he_id < 0 || h == nullptr || h->usage == GCO_USAGE_USED || h->realm != realm)
            continue;
        // Within the model realm realm_id is ignored; in other realms it must match as well.
        if (realm != GCO_REALM_MODEL && h->realm_id != realm_id) continue;
        if (skip != 0 && has_skip_attribute(*slot)) continue;
        // The entity test comes first, so a slot without a record never reaches the measuring
        // functions. The switch below sees only the kinds common_kind declined.
        if (slot->entity == nullptr || common_kind(block, id, h->entity_type, skip, box)) continue;
        switch (h->entity_type) {
        case GCO_TEXT: text_extents(slot, box); break;
        case GCO_DIMENSION: dimension_extents(slot, box); break;
        case GCO_FACE: face_extents(block->gco_data, block->num_ents, id, box); break;
        case GCO_DITTO: ditto_box_extents_default(block, id, box); break;
        case GCO_DIMENSION2: dimension2_extents(*slot, box); break;
        case GCO_XHATCH: xhatch_extents(slot, box); break;
        default: break;
        }
    }
    // Testing x alone relies on points being added to all three axes together.
    if (box->min[0] > box->max[0]) *box = box_default();
}

void block_extents(GCO_Data* slots, int count, char realm, int realm_id, Box3* box)
{
    // A temporary block around the caller's array lets entity_extents look up ids in it; the slots
    // are not copied, and the view lasts only for this call.
    GCO_Block view{slots, count, count, 0};
    entity_extents(&view, 0, count, realm, realm_id, 0, box);
}
