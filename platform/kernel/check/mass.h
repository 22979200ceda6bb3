// Mass properties and boxes of bodies, solid regions and faces (density 1, kernel units).
#pragma once

#include <gp_Pnt.hxx>

namespace kernel {

struct Mass {
    double amount = 0;    // volume of a solid, area of a sheet or face, length of a wire
    double periphery = 0; // area of a solid, boundary length of a sheet or face
    gp_Pnt centre;        // centre of gravity
};

// Volumes are signed: an inside-out solid has a negative one. A solid region
// counts its shells' volumes with their signs (a void shell's cavity taken
// away) and the area of them all. 0, or the code of a failure
// (KI_missing_geom, KI_wrong_class for a void region, ...).
int mass_of(int topology, Mass* mass);

// The box of a topological entity or geometry (6 reals). 0, or the failure.
int box_of(int tag, double box[6]);

} // namespace kernel
