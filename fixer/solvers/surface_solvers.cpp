/*
 * Fills the four slots of the shared dispatch table; repeating it is harmless.
 */
#include "fixer/solvers/surface_solvers.h"

void install_surface_solvers()
{
    fix_group_solvers.psurf = psurf_solver;
    fix_group_solvers.tcyl = tcyl_solver;
    fix_group_solvers.srev = srev_solver;
    fix_group_solvers.plane = plane_solver;
}
