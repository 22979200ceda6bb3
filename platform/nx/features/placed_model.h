// How each kind of placed feature is made (the kinds and what they keep: core/placed_rules.h). A
// tool is built in its own frame (origin the location, X the length direction, Z the direction,
// Y = Z x X; kernel units) and then placed.
#pragma once

#include "platform/nx/core/placed_rules.h"
#include "platform/nx/core/store.h"

#include <string>
#include <vector>

namespace nx {

// The tool's dimensions: the texts' values (lengths in part units, angles in degrees) with the
// part's kernel scale, and what the faces gave.
struct Tool_Shape {
    std::vector<double> texts;
    double scale = 1;
    double through = 0;      // holes: the depth that passes the through face (kernel), 0 none
    double span[2] = {0, 0}; // slots: from and to along X (kernel)
    bool inside = false;     // grooves: the face bounds a hole (the ring is cut inwards)
    double outer = 0;        // grooves on an outside face: a radius past the face (kernel)
};

// The feature's tool as a new kernel body placed where the feature put it, then moved by the
// transform (3x3 rows and translation in part units; null none); texts from the values last
// applied with (use_applied) or from the expressions now.
int make_placed_tool(const Part& part, const Object& f, bool use_applied, const double* transform,
                     int* tool);

} // namespace nx
