// Sketches found by name and by member, and their degrees of freedom.
#include "platform/nx/features/sketch_model.h"

#include "platform/nx/core/curve_rules.h"
#include "platform/nx/objects/access.h"

#include <algorithm>

using namespace nx;

namespace {

// Resolves tags through alive_object at each use, so a tag whose object is gone is skipped rather
// than counted or returned. The searches walk the part's object list, and the first match ends
// them. The freedom count adds a weight by type for each member and takes off what the constraints
// remove; member_dof serves both sides, since a fixed constraint takes away what its geometry
// brought in.
int member_dof(const Object& o)
{
    switch (o.type) {
    case UF_point_type: return NX_SKET_DOF_POINT;
    case UF_line_type: return NX_SKET_DOF_LINE;
    case UF_circle_type: return NX_SKET_DOF_ARC;
    case UF_conic_type: return NX_SKET_DOF_CONIC;
    case UF_spline_type:
        // A spline counts by its first stored value: 4 there gives four times
        // NX_SKET_DOF_PER_POLE, and no values gives 0.
        return o.values.empty() ? 0 : NX_SKET_DOF_PER_POLE * static_cast<int>(o.values[0]);
    default: return 0;
    }
}

int constraint_dof(const Object& c)
{
    // Only a fixed constraint depends on its geometry; others take the same flat amount whatever
    // they bind.
    if (c.subtype != NX_geometric_constraint_subtype || c.constraint.type != UF_SKET_fixed)
        return NX_SKET_CONSTRAINT_DOF;
    int taken = 0;
    for (const UF_SKET_con_geom_t& g : c.constraint.geoms)
        if (const Object* o = alive_object(store(), g.geom_tag)) taken += member_dof(*o);
    return taken;
}

} // namespace

Object* nx::sketch_named(const Part& part, const std::string& name)
{
    for (tag_t t : part.objects)
        if (Object* o = alive_object(store(), t);
            o != nullptr && o->type == UF_sketch_type && o->name == name)
            return o;
    return nullptr;
}

const Object* nx::sketch_of_member(const Part& part, tag_t object)
{
    for (tag_t t : part.objects) {
        const Object* o = alive_object(store(), t);
        if (o == nullptr || o->type != UF_sketch_type) continue;
        const std::vector<tag_t>& m = o->sketch.members;
        if (std::find(m.begin(), m.end(), object) != m.end()) return o;
    }
    return nullptr;
}

int nx::open_degrees_of_freedom(const Object& sketch)
{
    int open = 0;
    for (tag_t t : sketch.sketch.members)
        if (const Object* o = alive_object(store(), t)) open += member_dof(*o);
    for (tag_t t : sketch.sketch.constraints)
        if (const Object* c = alive_object(store(), t)) open -= constraint_dof(*c);
    // Not clamped: members worth 4 under constraints worth 5 give -1, which the status call needs
    // to tell over-constrained from well-constrained.
    return open;
}

std::vector<tag_t> nx::sketch_feature_curves(const Object& feature)
{
    std::vector<tag_t> curves;
    if (feature.text != NX_FEATURE_SKETCH || feature.links.empty()) return curves;
    const Object* s = alive_object(store(), feature.links[0]);
    if (s == nullptr || s->type != UF_sketch_type) return curves;
    for (tag_t t : s->sketch.members)
        if (const Object* o = alive_object(store(), t); o != nullptr && o->type != UF_point_type)
            curves.push_back(t);
    return curves;
}
