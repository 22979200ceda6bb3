#include "fixer/solvers/surface_solvers.h"

namespace {

// The answer of a solver that cannot act yet.
constexpr int kNotAvailable = -1;

} // namespace

int tcyl_solver(GCO_Block*, int, surface_constraints*, Face_Edge_Map*, Edge_Data*, Vertex_Data*,
                double, double)
{
    return kNotAvailable;
}

int plane_solver(GCO_Block*, int, surface_constraints*, Face_Edge_Map*, Edge_Data*, Vertex_Data*)
{
    return kNotAvailable;
}

int psurf_solver(GCO_Block*, int, surface_constraints*, Face_Edge_Map*, Edge_Data*, Vertex_Data*,
                 double)
{
    return kNotAvailable;
}

void install_surface_solvers()
{
    fix_group_solvers.psurf = psurf_solver;
    fix_group_solvers.tcyl = tcyl_solver;
    fix_group_solvers.srev = srev_solver;
    fix_group_solvers.plane = plane_solver;
}
