/*
 * Runs the solvers over a group of faces in a given order and tests whether the group's
 * constraints still have gaps above a tolerance. The solvers are reached through the global table
 * fix_group_solvers, which has to be filled before solve_fix_group is called. The gap test is
 * independent of that table and only reads the records and the edge and vertex data.
 */
#include "fixer/constraints/fix_group_dispatch.h"

#include "geometry/topology/fixer_access.h"
#include "fixer/core/fixer_settings.h"
#include "runtime/messages.h"

// Members may stay empty: run_solver tests each one and answers kNoSolver for a face whose kind
// has none.
Fix_Group_Solvers fix_group_solvers;

namespace {

// The answer for a face whose kind's solver is not installed.
constexpr int kNoSolver = -1;

// Checks the vertex's gaps to all its surfaces. A negative row means no vertex and so no gap. The
// scan stops at the smaller of nsurfs and capacity, and a gap equal to the tolerance still passes.
bool vertex_gap_exceeds(const Vertex_Data* vertex_data, int row, double gap_tol)
{
    if (row < 0) return false;
    const Vertex_Data& v = vertex_data[row];
    for (int k = 0; k < v.nsurfs && k < v.capacity; ++k)
        if (v.gaps[k] > gap_tol) return true;
    return false;
}

// The vertex's gaps to surfaces s and c only.
bool vertex_gap_to_exceeds(const Vertex_Data* vertex_data, int row, int s, int c, double gap_tol)
{
    if (row < 0) return false;
    const Vertex_Data& v = vertex_data[row];
    for (int k = 0; k < v.nsurfs && k < v.capacity; ++k)
        if ((v.surfaces[k] == s || v.surfaces[k] == c) && v.gaps[k] > gap_tol) return true;
    return false;
}

// The first edge of the face towards surface c decides; later edges towards
// the same surface are not looked at.
bool face_constraint_gap_exceeds(const Face_Edge_Map& face, const Edge_Data* edge_data,
                                 const Vertex_Data* vertex_data, int s, int c, double gap_tol)
{
    for (int i = 0; i < face.nentries; ++i) {
        const int row = face.edge_index[i];
        if (row < 0) continue;
        const Edge_Data& e = edge_data[row];
        // The edge may list the face's surface s on either side, so the neighbour is whichever of
        // the two is not s.
        const int other = e.surface1 == s ? e.surface2 : e.surface1;
        if (other != c) continue;
        // The edge's own gaps come first; if they hold, its two end vertices decide, looking only
        // at their gaps to s and c. A face with no edge towards c counts as within tolerance.
        if (e.curve_gap1 > gap_tol || e.curve_gap2 > gap_tol || e.surface_gap > gap_tol)
            return true;
        return vertex_gap_to_exceeds(vertex_data, e.start_vertex, s, c, gap_tol) ||
               vertex_gap_to_exceeds(vertex_data, e.end_vertex, s, c, gap_tol);
    }
    return false;
}

} // namespace

// Returns 1 at the first constraint with too large a gap and 0 when there is none, also for an
// empty group.
int constraint_gaps_exceed_tol(const surface_constraints* records, const Face_Edge_Map* face_data,
                               const Edge_Data* edge_data, const Vertex_Data* vertex_data, int n,
                               const int* group, double gap_tol)
{
    for (int k = 0; k < n; ++k) {
        const int f = group[k];
        const surface_constraints& r = records[f];
        for (int j = 0; j < r.nconstraint; ++j) {
            const constraint_item& c = r.constraints[j];
            // For these two types face_id is used as a row of vertex_data and not as a face, so
            // they must not reach the edge test.
            const bool point = c.type == CONSTRAINT_POINT || c.type == CONSTRAINT_VERTEX;
            if (point ? vertex_gap_exceeds(vertex_data, c.face_id, gap_tol)
                      : face_constraint_gap_exceeds(face_data[f], edge_data, vertex_data,
                                                    r.surf_gco_id, c.surf_gco_id, gap_tol))
                return 1;
        }
    }
    return 0;
}

namespace {

int run_solver(GCO_Block* block, int type, int f, surface_constraints* records,
               Face_Edge_Map* face_data, Edge_Data* edge_data, Vertex_Data* vertex_data,
               double gap_tol, double tol)
{
    const Fix_Group_Solvers& s = fix_group_solvers;
    switch (type) {
    case GCO_PSURFACE:
        return s.psurf ? s.psurf(block, f, records, face_data, edge_data, vertex_data, gap_tol)
                       : kNoSolver;
    case GCO_TCYLINDER:
        return s.tcyl ? s.tcyl(block, f, records, face_data, edge_data, vertex_data, gap_tol, tol)
                      : kNoSolver;
    case GCO_SREVOLUTION:
        return s.srev ? s.srev(block, f, records, face_data, edge_data, vertex_data, gap_tol, tol)
                      : kNoSolver;
    case GCO_PLANE:
        return s.plane ? s.plane(block, f, records, face_data, edge_data, vertex_data) : kNoSolver;
    default: return 0; // a kind without a solver stays as it is
    }
}

} // namespace

// Follows order as given, so the caller must list faces after those they depend on. A psurface is
// solved even when nothing comes before it. A failing face does not stop the rest, and the results
// are added up: two faces without an installed solver alone give -2.
int solve_fix_group(GCO_Block* block, surface_constraints* records, Face_Edge_Map* face_data,
                    Edge_Data* edge_data, Vertex_Data* vertex_data, int n, const int* order,
                    double gap_tol, double tol)
{
    int sum = 0;
    for (int k = 0; k < n; ++k) {
        const int f = order[k];
        const int surface = records[f].surf_gco_id;
        const int type = fixer_slot_type(block, surface);
        // Nothing comes before such a face: it stays where it is.
        if (records[f].nbefore <= 0 && type != GCO_PSURFACE) continue;
        if (fix_solid_debug) print_debug_message("Constrain surface %d\n", surface);
        sum += run_solver(block, type, f, records, face_data, edge_data, vertex_data, gap_tol, tol);
    }
    return sum;
}
