// The surface of revolution solver: which of a face's constraints are
// dependencies (towards faces solved before it), the point constraints
// applied, and the fix of the leading dependency followed by an echo fix for
// each further one.
#include <vector>

#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/solver_helpers.h"
#include "fixer/solvers/srev/srev_axis_fixes.h"
#include "fixer/solvers/srev/srev_elbow_fixes.h"
#include "fixer/solvers/srev/srev_fillet_fixes.h"
#include "fixer/solvers/srev/srev_pipe_fixes.h"
#include "fixer/solvers/srev/srev_tangent_fixes.h"
#include "fixer/solvers/srev/srev_two_walls.h"
#include "fixer/solvers/srev/srev_type4_fixes.h"
#include "fixer/solvers/surface_solvers.h"

namespace {

using Srev_Fix = int (*)(const Fix_Context&, int face, int srev, int index);

// The fix of a leading dependency by its type (types 10 and 11 take lists).
Srev_Fix leading_fix(int type)
{
    switch (type) {
    case CONSTRAINT_IDENTICAL: return fix_srev_type1;
    case CONSTRAINT_SAME_SURFACE: return fix_srev_type2;
    case CONSTRAINT_RELATED: return fix_srev_type3;
    case CONSTRAINT_PARALLEL: return fix_srev_type4;
    case CONSTRAINT_TOUCH: return fix_srev_type5;
    case CONSTRAINT_RULING: return fix_srev_type6;
    case CONSTRAINT_PIPE: return fix_srev_type7;
    case CONSTRAINT_SAME_PROFILE: return fix_srev_type14;
    default: return nullptr;
    }
}

// The echo fix of a further dependency by its type.
Srev_Fix echo_fix(int type)
{
    switch (type) {
    case CONSTRAINT_IDENTICAL:
    case CONSTRAINT_SAME_SURFACE:
    case CONSTRAINT_RELATED: return fix_srev_echo_type3;
    case CONSTRAINT_PARALLEL: return fix_srev_echo_type4;
    case CONSTRAINT_TOUCH: return fix_srev_echo_type5;
    case CONSTRAINT_RULING: return fix_srev_echo_type6;
    case CONSTRAINT_PIPE: return fix_srev_echo_type7;
    case CONSTRAINT_FILLET: return fix_srev_echo_type10;
    default: return nullptr;
    }
}

// A single dependency: the first face constraint towards the before-face.
int one_dependency(const Fix_Context& c, int face, int srev)
{
    const surface_constraints& r = c.records[face];
    const int k = find_face_constraint(c.records, face, r.beforelist[0]);
    if (k < 0) return -1;
    const int type = r.constraints[k].type;
    int result = -1;
    if (type == CONSTRAINT_FILLET) {
        result = fix_srev_type10(c, face, srev, 1, &k);
    } else if (Srev_Fix fix = leading_fix(type)) {
        result = fix(c, face, srev, k);
        if (type == CONSTRAINT_RELATED) fix_trace("New srev solver type %d", type);
        if (type == CONSTRAINT_SAME_PROFILE)
            fix_trace("srev solver type %d used  returns %d", type, result);
    } else {
        fix_trace("Srev solver type %d required", type);
    }
    if (result != 0) fix_trace("Srev solver type %d Error", type);
    return result;
}

bool coaxial_type(int type)
{
    return type >= CONSTRAINT_IDENTICAL && type <= CONSTRAINT_RELATED;
}

// The lowest coaxial type takes the head, else the last type 7 or 14 from a
// head that is not coaxial, else the first found stays.
bool srev_takes_head(int type, int head)
{
    return (coaxial_type(type) && type < head) ||
           ((type == CONSTRAINT_PIPE || type == CONSTRAINT_SAME_PROFILE) &&
            head > CONSTRAINT_RELATED);
}

// The head's fix, then an echo fix for every further dependency.
int lead_and_echo(const Fix_Context& c, int face, int srev, const std::vector<int>& list)
{
    const constraint_item* items = c.records[face].constraints;
    const int head = items[list[0]].type;
    int result = leading_fix(head)(c, face, srev, list[0]);
    if (head == CONSTRAINT_RELATED || head == CONSTRAINT_SAME_PROFILE)
        fix_trace("srev solver type %d used  returns %d", head, result);
    for (size_t j = 1; j < list.size(); ++j) {
        const int type = items[list[j]].type;
        if (type == CONSTRAINT_POINT || type == CONSTRAINT_VERTEX) continue;
        if (Srev_Fix echo = echo_fix(type)) {
            result = echo(c, face, srev, list[j]);
        } else if (fix_solid_debug) {
            fix_trace("Srev edge fixer type %d required", type);
            report_missing_constraint(c, face, srev, list[j]);
        }
    }
    return result;
}

// A head that leads no fix of its own: the pair of walls or the fillet and
// elbow blocks.
int block_fix(const Fix_Context& c, int face, int srev, const std::vector<int>& list, int points,
              int applied)
{
    const constraint_item* items = c.records[face].constraints;
    const int n = static_cast<int>(list.size());
    if (points > 0) {
        fix_trace("srev constraints - %d point constraint (%d others) required", points, n);
        return applied;
    }
    if (n >= 2 && items[list[0]].type == CONSTRAINT_TOUCH &&
        items[list[1]].type == CONSTRAINT_TOUCH)
        return fix_srev_2xtype5(c, face, srev, list.data());
    for (int k : list) {
        if (items[k].type == CONSTRAINT_FILLET)
            return fix_srev_type10(c, face, srev, n, list.data());
        if (items[k].type == CONSTRAINT_ELBOW)
            return fix_srev_type11(c, face, srev, n, list.data());
    }
    fix_trace("srev constraints - %d dependencies required - types %d %d", n, items[list[0]].type,
              n > 1 ? items[list[1]].type : 0);
    return -1;
}

} // namespace

int srev_solver(GCO_Block* block, int face, surface_constraints* records, Face_Edge_Map* face_data,
                Edge_Data* edge_data, Vertex_Data* vertex_data, double gap_tol, double tol)
{
    const Fix_Context c{block, records, face_data, edge_data, vertex_data, gap_tol, tol};
    const surface_constraints& r = records[face];
    const int srev = r.surf_gco_id;
    if (r.nbefore <= 0) return 0;
    if (r.nbefore == 1) return one_dependency(c, face, srev);
    std::vector<int> list = face_dependencies(r, srev_takes_head);
    const int found = static_cast<int>(list.size());
    int points = 0;
    const int applied = point_dependencies(c, r, &list, &points);
    if (found != r.nbefore && points == 0) {
        fix_message(Fix_Channel::Error, "srev constraints - error in identifying dependencies");
        return -1;
    }
    if (list.empty()) return applied;
    const int head = c.records[face].constraints[list[0]].type;
    if (coaxial_type(head) || head == CONSTRAINT_PIPE || head == CONSTRAINT_SAME_PROFILE)
        return lead_and_echo(c, face, srev, list);
    return block_fix(c, face, srev, list, points, applied);
}
