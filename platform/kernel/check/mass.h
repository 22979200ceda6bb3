// Mass properties and boxes of bodies, solid regions and faces (density 1, kernel units).
#pragma once

#include <gp_Pnt.hxx>

namespace kernel {

struct Mass {
    double amount = 0;    // volume of a solid, area of a sheet or face, length of a wire
    double periphery = 0; // area of a solid, boundary length of a sheet or face
    gp_Pnt centre;        // centre of gravity
    // The inertia tensor at the centre of gravity, row by row: the moments about the axes through
    // it on the diagonal, the products of inertia negated off it (the amount as the mass).
    double inertia[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};

// Volumes are signed: an inside-out solid has a negative one. A solid region
// counts its shells' volumes with their signs (a void shell's cavity taken
// away) and the area of them all. accuracy (0 < accuracy <= 1): down to 0.999 each face is
// integrated at fixed points (exact on planes and the analytic surfaces); above it each face's
// share is integrated to a relative error of 1 - accuracy (1: the tightest the integration
// reaches, some 1e-9 on rational B-spline faces). Lengths (a wire's, a sheet's boundary) are integrated at fixed
// points whatever is asked. 0, or the code of a failure (KI_missing_geom, KI_wrong_class for a
// void region, ...).
int mass_of(int topology, double accuracy, Mass* mass);
// The same of n entities together: their amounts and peripheries summed, the centre of them all,
// the inertia about it. 0, or the first failure.
int mass_of_all(int n, const int* topologies, double accuracy, Mass* mass);

// The box of a topological entity or geometry (6 reals). 0, or the failure.
int box_of(int tag, double box[6]);

} // namespace kernel
