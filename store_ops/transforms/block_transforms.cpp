/*
 * Transforms or scales the entities of a block in place: it chooses which entities take part and
 * in what order, and leaves the geometry of each to transform_entity_scaled. The two whole-block
 * functions first list groups, details and placed entities, then give group members the top-level
 * usage so that a single walk over the ids meets them, and give them the used letter again
 * afterwards. Placement rows are changed last, apart from the geometry. The returned sums add up
 * the results of the calls and do not tell which entity gave which result.
 */
#include "store_ops/transforms/block_transforms.h"

#include <cmath>
#include <vector>

#include "gco/attributes/output_prep.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/records.h"
#include "store_ops/transforms/entity_transforms.h"
#include "store_ops/transforms/mass_properties.h"
#include "store_ops/transforms/output_prep_moves.h"
#include "store_ops/transforms/scaled_transforms.h"
#include "geometry/topology/face_access.h"

namespace {

// Entity type of a live slot (header and record present, he_id not negative), else -1.
int live_type(const GCO_Block* block, int id)
{
    const int type = block_entity_type(block, id);
    // The type is tested first, so an id refused by block_entity_type is not used as an index.
    return type >= 0 && block->gco_data[id].he_id >= 0 ? type : -1;
}

// Reads the header without a test, so it is meant for ids that live_type has accepted.
char usage_of(const GCO_Block* block, int id)
{
    return block->gco_data[id].header->usage;
}

const GCO_Detail* detail_of(const GCO_Block* block, int id)
{
    return static_cast<const GCO_Detail*>(block->gco_data[id].entity);
}

// The live groups, details, dittos and designs of the block, found in one pass.
struct Block_Kinds {
    std::vector<int> groups, details, placed; // placed: designs and dittos
};

// Usage is not looked at here, so the lists also hold entities below top level. They keep ids in
// ascending order and stay valid while the usage letters change.
Block_Kinds live_kinds(const GCO_Block* block)
{
    Block_Kinds k;
    for (int id = 0; id < block->num_ents; ++id) {
        switch (live_type(block, id)) {
        case GCO_GROUP: k.groups.push_back(id); break;
        case GCO_DETAIL: k.details.push_back(id); break;
        case GCO_DESIGN:
        case GCO_DITTO: k.placed.push_back(id); break;
        default: break;
        }
    }
    return k;
}

// expand_group_members with letter on every live top-level group.
int mark_top_groups(GCO_Block* block, const Block_Kinds& k, char letter)
{
    int sum = 0;
    // The group's own usage is read afresh on each call, so the call that sets members back works
    // on the groups that are top-level at that moment.
    for (int id : k.groups)
        if (usage_of(block, id) == GCO_USAGE_TOP) sum += expand_group_members(block, id, letter);
    return sum;
}

// expand_group_members with letter on every live group member of a live detail.
int mark_detail_groups(GCO_Block* block, const Block_Kinds& k, char letter)
{
    int sum = 0;
    for (int id : k.details) {
        const GCO_Detail* d = detail_of(block, id);
        for (int i = 0; d->ents != nullptr && i < d->num_ents; ++i)
            if (live_type(block, d->ents[i]) == GCO_GROUP)
                sum += expand_group_members(block, d->ents[i], letter);
    }
    return sum;
}

// The placement rows (code 44445, 13 doubles) of every live design and ditto, each row handed
// to change (the values 1 to 12 as a Transform4x3).
template <class Change>
void change_placements(GCO_Block* block, const Block_Kinds& k, Change&& change)
{
    for (int id : k.placed) {
        GCO_Attributes* list = block->gco_data[id].attributes;
        for (int i = 0; list != nullptr && list->rows != nullptr && i < list->count; ++i) {
            GCO_Attribute& r = list->rows[i];
            // Code, type and length must all agree before the values are read as doubles; other
            // rows of the entity are left as they are.
            if (r.code != GCO_ATTR_PLACEMENT_CODE || r.value_type != 'd' ||
                r.nvalues != GCO_PLACEMENT_VALUES || r.values == nullptr)
                continue;
            Transform4x3 a;
            // Twelve values fill four rows of three: j = 7 goes to m[2][1], and j = 9 to 11 fill
            // row 3, the offset. Writing back uses the same mapping, so the remaining value of the
            // 13 is not touched.
            for (int j = 0; j < 12; ++j) a.m[j / 3][j % 3] = r.values[GCO_PLACEMENT_FIRST + j].d;
            change(&a);
            for (int j = 0; j < 12; ++j) r.values[GCO_PLACEMENT_FIRST + j].d = a.m[j / 3][j % 3];
        }
    }
}

struct Scale_Step {
    GCO_Block* block;
    Transform4x3 s_matrix;
    Transform4x3 identity;
    double x;
    int apply(int id) const
    {
        // The matrix of a factor x splits into the identity and x. The determinant argument is
        // fixed at 1.0, which keeps a negative x from being handled as a mirror.
        return transform_entity_scaled(block, id, s_matrix, identity, x, 1.0);
    }
};

int scale_top_level(const Scale_Step& st)
{
    int sum = 0;
    for (int id = 0; id < st.block->num_ents; ++id) {
        const int type = live_type(st.block, id);
        // Groups, dittos and details are passed over because their content is reached another way:
        // group members through their lifted usage, detail members by scale_detail_members, ditto
        // offsets by scale_placed_parts.
        if (type < 0 || type == GCO_GROUP || type == GCO_DITTO || type == GCO_DETAIL) continue;
        if (usage_of(st.block, id) == GCO_USAGE_TOP) sum += st.apply(id);
    }
    return sum;
}

int scale_detail_members(const Scale_Step& st, const Block_Kinds& k)
{
    int sum = 0;
    for (int id : k.details) {
        const GCO_Detail* d = detail_of(st.block, id);
        for (int i = 0; d->ents != nullptr && i < d->num_ents; ++i) {
            const int type = live_type(st.block, d->ents[i]);
            // Members are taken whatever their usage. A group listed in a detail is skipped, since
            // its members were lifted and scaled in the top-level walk.
            if (type >= 0 && type != GCO_GROUP && type != GCO_DITTO) sum += st.apply(d->ents[i]);
        }
    }
    return sum;
}

// Ditto offsets and detail mass properties.
int scale_placed_parts(GCO_Block* block, const Block_Kinds& k, double x)
{
    for (int id : k.placed) {
        if (live_type(block, id) != GCO_DITTO) continue;
        GCO_Ditto* d = static_cast<GCO_Ditto*>(block->gco_data[id].entity);
        d->offset = Vec3{d->offset.x * x, d->offset.y * x, d->offset.z * x};
    }
    int sum = 0;
    // The values scale by different powers: x = 2 multiplies the first by 8, the second by 4 and
    // the other three by 2.
    const double factors[GCO_MPROPS_VALUES] = {x * x * x, x * x, x, x, x};
    for (int id : k.details) {
        double values[GCO_MPROPS_VALUES];
        // A detail whose values cannot be fetched is skipped and adds nothing to the sum.
        if (get_mprops_attribute_part(block->gco_data, id, values) != 0) continue;
        for (int j = 0; j < GCO_MPROPS_VALUES; ++j) values[j] *= factors[j];
        sum += scale_mass_property_attribute(block->gco_data, id, values, GCO_MPROPS_VALUES);
    }
    return sum;
}

} // namespace

int transform_block(GCO_Block* block, const Transform4x3& m)
{
    Transform_Parts p;
    // All refusals come before the first change, so -1 leaves the block untouched.
    if (block == nullptr || block->gco_data == nullptr || split_transform(m, &p) != 0) return -1;
    const Block_Kinds k = live_kinds(block);
    int sum = mark_top_groups(block, k, GCO_USAGE_TOP);
    for (int id = 0; id < block->num_ents; ++id) {
        const int type = live_type(block, id);
        // Groups are left out because their members, lifted just before, are met by this same walk
        // under their own ids.
        if (type >= 0 && type != GCO_GROUP && usage_of(block, id) == GCO_USAGE_TOP)
            sum += transform_entity_scaled(block, id, m, p.unit, p.scale, p.det);
    }
    sum += mark_top_groups(block, k, GCO_USAGE_USED);
    // The result is written into the matrix that is also the second operand, so
    // compose_transform_matrix must allow that overlap.
    change_placements(block, k, [&](Transform4x3* a) { compose_transform_matrix(m, *a, a); });
    return sum;
}

int transform_detail(GCO_Block* block, int id, const Transform4x3& m)
{
    const auto* detail = static_cast<const GCO_Detail*>(block_record(block, id, GCO_DETAIL));
    Transform_Parts p;
    if (detail == nullptr || split_transform(m, &p) != 0) return -1;
    int sum = 0;
    bool had_group = false;
    for (int i = 0; detail->ents != nullptr && i < detail->num_ents; ++i) {
        const int member = detail->ents[i];
        if (block_entity_type(block, member) == GCO_GROUP) {
            had_group = true;
            sum += transform_detail_members(block, member, m);
        } else {
            sum += transform_entity_scaled(block, member, m, p.unit, p.scale, p.det);
        }
    }
    // Marks are cleared in a second pass, after the last group has moved. Clearing them group by
    // group would let a member shared by two groups move twice. had_group is set only when ents
    // exists, so no null test is needed here.
    for (int i = 0; had_group && i < detail->num_ents; ++i)
        if (block_entity_type(block, detail->ents[i]) == GCO_GROUP)
            sum += clear_transform_marks(block, detail->ents[i]);
    return sum;
}

int scale_gco_block(GCO_Block* block, double x)
{
    if (block == nullptr || block->gco_data == nullptr || x == 0.0 || !std::isfinite(x)) return -1;
    Scale_Step st{block, {}, {}, x};
    // Only the diagonals are set; the offset row stays zero, which keeps the origin fixed.
    for (int k = 0; k < 3; ++k) {
        st.s_matrix.m[k][k] = x;
        st.identity.m[k][k] = 1.0;
    }
    const Block_Kinds k = live_kinds(block);
    int sum =
        mark_top_groups(block, k, GCO_USAGE_TOP) + mark_detail_groups(block, k, GCO_USAGE_TOP);
    // Has to run between the two markings, as it selects by top-level usage and would otherwise
    // miss group members.
    sum += scale_top_level(st);
    sum += mark_top_groups(block, k, GCO_USAGE_USED) + mark_detail_groups(block, k, GCO_USAGE_USED);
    sum += scale_detail_members(st, k);
    sum += scale_placed_parts(block, k, x);
    change_placements(block, k, [&](Transform4x3* a) {
        // Only the offset row is scaled: with the part's geometry already multiplied by x, R(xp) +
        // xT equals x(Rp + T). Scaling the other rows too would apply x twice.
        for (int c = 0; c < 3; ++c) a->m[3][c] *= x;
    });
    return sum;
}
