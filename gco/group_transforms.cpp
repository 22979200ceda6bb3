#include "gco/group_transforms.h"

#include "gco/records.h"
#include "gco/transform_attributes.h"
#include "geometry/entity_transforms.h"
#include "geometry/face_access.h"
#include "geometry/nesting_guard.h"
#include "geometry/scaled_transforms.h"

namespace {

int members_depth = 0;
int marks_depth = 0;

const GCO_Detail* group_of(const GCO_Block* block, int id)
{
    return static_cast<const GCO_Detail*>(block_record(block, id, GCO_GROUP));
}

int transform_members(GCO_Block* block, const GCO_Detail* group, const Transform4x3& m,
                      const Transform_Parts& p)
{
    Nesting_Guard guard(members_depth);
    if (!guard.ok()) return -1;
    int sum = 0;
    for (int i = 0; group->ents != nullptr && i < group->num_ents; ++i) {
        const int member = group->ents[i];
        const int type = block_entity_type(block, member);
        GCO_Header* h = type >= 0 ? block->gco_data[member].header : nullptr;
        if (h != nullptr && h->usage == GCO_USAGE_TRANSFORMED) continue;
        if (type == GCO_GROUP)
            sum += transform_members(block, group_of(block, member), m, p);
        else
            sum += transform_entity_scaled(block, member, m, p.unit, p.scale, p.det);
        if (h != nullptr) h->usage = GCO_USAGE_TRANSFORMED;
    }
    return sum;
}

} // namespace

int compose_transform_matrix(const Transform4x3& second, const Transform4x3& first,
                             Transform4x3* result)
{
    Transform4x3 out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            for (int k = 0; k < 3; ++k) out.m[r][c] += first.m[r][k] * second.m[k][c];
            if (r == 3) out.m[r][c] += second.m[3][c];
        }
    *result = out;
    return 0;
}

int transform_detail_members(GCO_Block* block, int id, const Transform4x3& m)
{
    const GCO_Detail* group = group_of(block, id);
    Transform_Parts p;
    if (group == nullptr || split_transform(m, &p) != 0) return -1;
    return transform_members(block, group, m, p);
}

int clear_transform_marks(GCO_Block* block, int id)
{
    const GCO_Detail* group = group_of(block, id);
    if (group == nullptr) return -1;
    Nesting_Guard guard(marks_depth);
    if (!guard.ok()) return -1;
    for (int i = 0; group->ents != nullptr && i < group->num_ents; ++i) {
        const int member = group->ents[i];
        const int type = block_entity_type(block, member);
        if (type < 0) continue;
        if (type == GCO_GROUP) clear_transform_marks(block, member);
        GCO_Header* h = block->gco_data[member].header;
        if (h->usage == GCO_USAGE_TRANSFORMED) h->usage = GCO_USAGE_MEMBER;
    }
    return 0;
}
