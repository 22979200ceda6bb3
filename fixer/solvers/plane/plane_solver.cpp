// The plane solver: which of a face's constraints are dependencies (towards
// faces solved before it), the point constraints applied, and the fix chosen
// by the dependencies' types: a plane that leads (types 1, 2) with echo
// fixes for the others, the planes of a fillet block, or the vertices of the
// point constraints.
#include <vector>

#include "fixer/solvers/plane/plane_fixes.h"
#include "fixer/solvers/plane/plane_point_fixes.h"
#include "fixer/solvers/solver_helpers.h"
#include "fixer/solvers/surface_solvers.h"

namespace {

using Plane_Fix = int (*)(const Fix_Context&, int face, int plane, int index);

Plane_Fix single_fix(int type)
{
    switch (type) {
    case CONSTRAINT_IDENTICAL: return fix_plane_type1;
    case CONSTRAINT_SAME_SURFACE: return fix_plane_type2;
    case CONSTRAINT_TOUCH: return fix_plane_type5;
    case CONSTRAINT_RULING: return fix_plane_type6;
    case CONSTRAINT_FLAT_PARALLEL: return fix_plane_type12;
    case CONSTRAINT_FLAT_PERPENDICULAR: return fix_plane_type13;
    default: return nullptr;
    }
}

bool same_plane_type(int type)
{
    return type == CONSTRAINT_IDENTICAL || type == CONSTRAINT_SAME_SURFACE;
}

int one_dependency(const Fix_Context& c, int face, int plane)
{
    const surface_constraints& r = c.records[face];
    const int k = find_face_constraint(c.records, face, r.beforelist[0]);
    if (k < 0) return -1;
    const int type = r.constraints[k].type;
    if (Plane_Fix fix = single_fix(type)) return fix(c, face, plane, k);
    fix_trace("Plane solver type %d required", type);
    return -1;
}

// A type 1 or 2 takes the head from a head of a higher type.
bool plane_takes_head(int type, int head)
{
    return same_plane_type(type) && type < head;
}

// The head's fix (type 1 or 2), then an echo fix for every further entry.
int lead_and_echo(const Fix_Context& c, int face, int plane, const std::vector<int>& list)
{
    const constraint_item* items = c.records[face].constraints;
    int result = single_fix(items[list[0]].type)(c, face, plane, list[0]);
    for (size_t j = 1; j < list.size(); ++j) {
        const int type = items[list[j]].type;
        if (same_plane_type(type))
            result = fix_plane_echo_type1(c, face, plane, list[j]);
        else if (type == CONSTRAINT_RULING)
            result = fix_plane_echo_type6(c, face, plane, list[j]);
        else if (type != CONSTRAINT_POINT && type != CONSTRAINT_VERTEX)
            fix_trace("Plane edge fixer type %d required", type);
    }
    return result;
}

// No plane leads: the fillet block's two perpendicular planes, or the
// vertices of the point constraints (behind a parallel plane or alone).
int point_fixes(const Fix_Context& c, int face, int plane, const std::vector<int>& list, int found,
                int points, int multi, int applied)
{
    const constraint_item* items = c.records[face].constraints;
    const int m = static_cast<int>(list.size());
    if (m == 2 && items[list[0]].type == CONSTRAINT_FLAT_PERPENDICULAR &&
        items[list[1]].type == CONSTRAINT_FLAT_PERPENDICULAR)
        return fix_plane_2xtype13(c, face, plane, list.data());
    if (points == 0) {
        fix_trace("plane constraint - %d dependencies required", m);
        return -1;
    }
    if (found == 0 && m == 1)
        return multi >= 0 ? fix_plane_ptype_v5(c, face, plane, list[0])
                          : fix_plane_ptype1(c, face, plane, list[0]);
    if (found == 0 && m == 2) return fix_plane_ptype2(c, face, plane, list.data());
    if (found == 0 && m == 3) return fix_plane_ptype3(c, face, plane, list.data());
    if (found == 1 && items[list[0]].type == CONSTRAINT_RELATED)
        return fix_plane_type3(c, face, plane, list.data(), m);
    fix_trace("plane constraints - %d point constraint (%d others) required", points, found);
    return applied;
}

} // namespace

int plane_solver(GCO_Block* block, int face, surface_constraints* records, Face_Edge_Map* face_data,
                 Edge_Data* edge_data, Vertex_Data* vertex_data)
{
    const Fix_Context c{block, records, face_data, edge_data, vertex_data, 0.0, 0.0};
    const surface_constraints& r = records[face];
    const int plane = r.surf_gco_id;
    if (r.nbefore <= 0) return 0;
    if (r.nbefore == 1) return one_dependency(c, face, plane);
    std::vector<int> list = face_dependencies(r, plane_takes_head);
    const int found = static_cast<int>(list.size());
    int points = 0, multi = -1;
    // A vertex of three faces: placed at once (state -4), or the first one
    // kept for the point solver (state -5).
    const int applied = point_dependencies(
        c, r, &list, &points, [&](const constraint_item& item, int k, int state, int* result) {
            if (item.iso_type != POINT_MULTI) return false;
            if (state == -4)
                *result = apply_vertex_constraint_type4(c, item);
            else if (state == -5 && multi < 0)
                multi = k;
            else
                return false;
            return true;
        });
    if (found != r.nbefore && points == 0) {
        fix_message(Fix_Channel::Debug, "plane constraints - error in identifying dependencies");
        return -1;
    }
    if (list.empty()) return applied;
    if (found > 0 && same_plane_type(records[face].constraints[list[0]].type))
        return lead_and_echo(c, face, plane, list);
    return point_fixes(c, face, plane, list, found, points, multi, applied);
}
