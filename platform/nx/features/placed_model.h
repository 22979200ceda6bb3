// What the placed features keep and how each kind is made: one table row a kind (its call, its
// texts in order, the faces it may take, its tool and the sign combining the tool with the
// body). A tool is built in its own frame (origin the location, X the length direction, Z the
// direction, Y = Z x X; kernel units) and then placed.
#pragma once

#include "platform/nx/core/store.h"

#include <string>
#include <vector>

namespace nx {

// Object::values of a placed feature: location (part units), unit direction, unit length
// direction square to it (for a tool without one: the first absolute axis least along the
// direction, made square).
constexpr int placed_value_count = 9;

// The faces a kind takes after its body in Object::inputs.
enum class Placed_Faces {
    through, // holes: a face the hole passes
    ends,    // slots: faces the slot runs between
    groove,  // grooves: the cylindrical or conical face cut into
    none,
};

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

using Tool_Builder = int (*)(const Tool_Shape& shape, int* body);

struct Placed_Kind {
    const char* kind;
    const char* call;
    size_t text_count;
    Placed_Faces faces;
    int sign; // UF_NEGATIVE subtracted, UF_POSITIVE united
    Tool_Builder build;
};

// The row of the kind, or null.
const Placed_Kind* placed_kind_of(const std::string& kind);

// The feature's tool as a new kernel body placed where the feature put it, then moved by the
// transform (3x3 rows and translation in part units; null none); texts from the values last
// applied with (use_applied) or from the expressions now.
int make_placed_tool(const Part& part, const Object& f, bool use_applied, const double* transform,
                     int* tool);

} // namespace nx
