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
#include <string>
#include <vector>

namespace nx {

// The feature's work on the kernel and its body objects; use_applied evaluates its texts with
// the expression values it was last applied with. 0 or a status; on failure the caller rolls
// the kernel and the body objects back.
int apply_feature(Part& part, Object& f, bool replay, bool use_applied);

// The kernel tool body (consumed) combined with the target body object by the feature's sign
// (UF_POSITIVE united, UF_NEGATIVE subtracted, UF_UNSIGNED intersected); the target becomes the
// feature's reference. NX_status_tool_outside when the tool misses the target.
int combine_tool(Part& part, Object& f, Object& target, int tool, int sign);

// Kernel bodies united or subtracted into the target (the tool consumed); one body must result.
// 0 or NX_status_kernel_failed.
int unite_kernel_bodies(int target, int tool);
int subtract_kernel_bodies(int target, int tool);

// A primitive feature's body made again from the values it was last applied with (kernel units,
// where the feature made it). 0 or a status.
int primitive_tool(const Part& part, const Object& f, int* body);

// Placed features (placed_tools.cpp): whether the kind is one, and its work: the tool made from
// the feature's values and texts and combined with its body.
bool placed_kind(const std::string& kind);
int apply_placed(Part& part, Object& f, const std::vector<double>& texts);

// Whether the feature is a form feature on edges or faces of its body (blend, chamfer, taper,
// hollow, face offset, flange), and its kernel work (form_kernel.cpp): inputs its body, the
// labels of its edges or faces in Feature_Model::form_labels; texts and values by kind: blend the
// radius; edge blend the default radius then each point's radius, values per edge its point
// count then the points' parameters; chamfer its used texts, value the subtype; taper the angle,
// values origin and unit direction; hollow the thickness; face offset the offset; flange the
// height (its one label the attachment face, swept out along its outward normal and united).
bool is_form_feature(const Object& f);
int apply_form_feature(Part& part, Object& f, const std::vector<double>& texts);

// As combine_tool, for a feature that combines many tools (an instance set): the target's
// object is left its reference or not by the caller, and pieces beyond the first become the
// feature's bodies from its links' index first_link on.
int combine_tool_body(Part& part, Object& f, Object& target, int tool, int sign, size_t first_link);

// The value counts the kinds keep in Object::values.
constexpr int block_value_count = 9;      // corner, WCS X axis, WCS Y axis
constexpr int axis_value_count = 6;       // cylinder, cone: origin, unit direction
constexpr int sphere_value_count = 3;     // centre
constexpr int revolution_value_count = 7; // axis point, unit direction, solid creation
constexpr int extrusion_value_count = 4;  // unit direction, solid creation

} // namespace nx
