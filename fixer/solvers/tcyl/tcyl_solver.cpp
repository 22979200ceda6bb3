// The tabulated cylinder solver: which of a face's constraints are
// dependencies (towards faces solved before it), the point constraints
// applied, and the fix chosen by the dependencies' types, followed after a
// fix that sets the direction by an echo fix for each further type 6.
#include <vector>

#include "fixer/solvers/solver_helpers.h"
#include "fixer/solvers/surface_solvers.h"
#include "fixer/solvers/tcyl/tcyl_fillet_fixes.h"
#include "fixer/solvers/tcyl/tcyl_match_fixes.h"
#include "fixer/solvers/tcyl/tcyl_ruling_fixes.h"
#include "fixer/solvers/tcyl/tcyl_srev_fixes.h"
#include "fixer/solvers/tcyl/tcyl_straight_edge_fixes.h"

namespace {

using Tcyl_Fix = int (*)(const Fix_Context&, int face, int tcyl, int index);

// The fix of a single dependency by its type.
Tcyl_Fix single_fix(int type)
{
    switch (type) {
    case CONSTRAINT_IDENTICAL: return fix_tcyl_type1;
    case CONSTRAINT_SAME_SURFACE: return fix_tcyl_type2;
    case CONSTRAINT_RELATED: return fix_tcyl_type3;
    case CONSTRAINT_PARALLEL: return fix_tcyl_type4;
    case CONSTRAINT_TOUCH: return fix_tcyl_type5;
    case CONSTRAINT_RULING: return fix_tcyl_type6;
    case CONSTRAINT_FLAT_PARALLEL: return fix_tcyl_type12;
    default: return nullptr;
    }
}

// The types that set T's direction and so lead the others.
Tcyl_Fix leading_fix(int type)
{
    if (type == CONSTRAINT_PIPE) return fix_tcyl_type7;
    return type >= CONSTRAINT_IDENTICAL && type <= CONSTRAINT_RELATED ? single_fix(type) : nullptr;
}

int one_dependency(const Fix_Context& c, int face, int tcyl)
{
    const surface_constraints& r = c.records[face];
    const int k = find_face_constraint(c.records, face, r.beforelist[0]);
    if (k < 0) return -1;
    const int type = r.constraints[k].type;
    if (Tcyl_Fix fix = single_fix(type)) return fix(c, face, tcyl, k);
    fix_trace("Tcyl solver type %d required", type);
    return -1;
}

// A type 1, 2, 3 or 7 takes the head from a head of a higher type.
bool tcyl_takes_head(int type, int head)
{
    return leading_fix(type) && type < head;
}

// The head's fix, then an echo fix for every further type 6.
int lead_and_echo(const Fix_Context& c, int face, int tcyl, const std::vector<int>& list)
{
    const constraint_item* items = c.records[face].constraints;
    int result = leading_fix(items[list[0]].type)(c, face, tcyl, list[0]);
    for (size_t j = 1; j < list.size(); ++j) {
        const int type = items[list[j]].type;
        if (type == CONSTRAINT_RULING)
            result = fix_tcyl_echo_type6(c, face, tcyl, list[j]);
        else if (type != CONSTRAINT_POINT && type != CONSTRAINT_VERTEX)
            fix_trace("Tcyl edge fixer type %d required", type);
    }
    return result;
}

// Face constraints without a head that sets the direction: the fillet
// pairs, or a single type 6 beside type 11 entries.
int wall_fixes(const Fix_Context& c, int face, int tcyl, std::vector<int>& list, int points,
               int applied)
{
    const constraint_item* items = c.records[face].constraints;
    const int m = static_cast<int>(list.size());
    if (points > 0)
        fix_trace("tcyl constraints - %d point constraint (%d others) required", points,
                  m - points);
    int a = 0, b = 0;
    for (int k : list) {
        a += items[k].type == CONSTRAINT_RULING;
        b += items[k].type == CONSTRAINT_ELBOW;
    }
    if (a > 0 && b > 0)
        for (int j = 0; j < m; ++j) {
            if (items[list[j]].type != CONSTRAINT_ELBOW) continue;
            for (int l = j + 1; l < m; ++l)
                if (items[list[l]].type == CONSTRAINT_RULING) {
                    std::swap(list[j], list[l]);
                    break;
                }
        }
    const int t0 = items[list[0]].type, t1 = m > 1 ? items[list[1]].type : 0;
    if (t0 == CONSTRAINT_RULING && t1 == CONSTRAINT_RULING)
        return fix_tcyl_2xtype6(c, face, tcyl, list.data());
    if (t0 == CONSTRAINT_PARALLEL && t1 == CONSTRAINT_PARALLEL)
        return fix_tcyl_2xtype4(c, face, tcyl, list.data());
    // A single 6 beside entries other than 11 (say a 4) has no fix: it
    // falls through to the failure below rather than passing unfixed.
    if ((a >= 2 && (b > 0 || a != m)) || (a == 1 && b > 0 && m != a + b)) {
        fix_trace("tcyl constraints - %d dependencies required - %d type 6 %d type 11", m, a, b);
        return applied;
    }
    if (a == 1 && m == b + 1) return fix_tcyl_type6(c, face, tcyl, list[0]);
    fix_trace("tcyl constraints - %d dependencies required - types %d %d ", m, t0, t1);
    return -1;
}

} // namespace

int tcyl_solver(GCO_Block* block, int face, surface_constraints* records, Face_Edge_Map* face_data,
                Edge_Data* edge_data, Vertex_Data* vertex_data, double gap_tol, double tol)
{
    const Fix_Context c{block, records, face_data, edge_data, vertex_data, gap_tol, tol};
    const surface_constraints& r = records[face];
    const int tcyl = r.surf_gco_id;
    if (r.nbefore <= 0) return 0;
    if (r.nbefore == 1) return one_dependency(c, face, tcyl);
    std::vector<int> list = face_dependencies(r, tcyl_takes_head);
    const int found = static_cast<int>(list.size());
    int points = 0;
    const int applied = point_dependencies(c, r, &list, &points);
    if (found != r.nbefore && points == 0) {
        fix_message(Fix_Channel::Debug, "tcyl constraints - error in identifying dependencies");
        return -1;
    }
    if (list.empty()) return applied;
    if (leading_fix(records[face].constraints[list[0]].type))
        return lead_and_echo(c, face, tcyl, list);
    if (found == 0) {
        if (points == 1) return fix_tcyl_type8(c, face, tcyl, list[0]);
        fix_trace("tcyl constraints - %d point constraint (%d others) required", points, 0);
        return applied;
    }
    return wall_fixes(c, face, tcyl, list, points, applied);
}
