// The kernel work of each kind of modelling feature, from what the feature keeps: primitives
// (values: corner or origin, axes or direction; texts: lengths, diameters), Booleans (inputs:
// target, tool; boolean: the kind), trims and patches (inputs: body, tool; values: the side) and
// revolutions (inputs: curves or a sketch feature; texts: limits, offsets; values: axis point,
// direction, solid), extrusions (inputs as revolutions', then the trim faces' body; texts:
// limits, offsets, taper; values: direction, solid; the trim in Feature_Model) and thickened
// sheets (inputs: the sheet; texts: the two offsets).
// A feature's bodies are its reference (the body it made or changed) and links (bodies it made
// besides); at replay the same objects are given their new kernel bodies.
#pragma once

#include "platform/nx/core/store.h"

#include <cstddef>
#include <vector>

namespace nx {

// The feature's work on the kernel and its body objects; use_applied evaluates its texts with
// the expression values it was last applied with. 0 or a status; on failure the caller rolls
// the kernel and the body objects back.
int apply_feature(Part& part, Object& f, bool replay, bool use_applied);

// The kernel body of a primitive feature's shape as its values and the text values place it
// (the tool of a signed primitive), in the current partition. 0 or a status.
int primitive_tool_body(const Part& part, const Object& f, const std::vector<double>& texts,
                        int* body);

// The tool (a kernel body, used up) combined with the target as a signed feature combines its
// tool (UF_POSITIVE unite, UF_NEGATIVE subtract, else intersect): NX_status_tool_outside when
// no volume is shared; pieces beyond the first become the feature's bodies from its links'
// index first_link on. 0 or a status; on failure the caller rolls the kernel back.
int combine_tool_body(Part& part, Object& f, Object& target, int tool, int sign, size_t first_link);

// The value counts the kinds keep in Object::values.
constexpr int block_value_count = 9;      // corner, WCS X axis, WCS Y axis
constexpr int axis_value_count = 6;       // cylinder, cone: origin, unit direction
constexpr int sphere_value_count = 3;     // centre
constexpr int revolution_value_count = 7; // axis point, unit direction, solid creation
constexpr int extrusion_value_count = 4;  // unit direction, solid creation

} // namespace nx
