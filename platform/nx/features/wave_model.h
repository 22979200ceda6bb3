// The kernel work of linked bodies, uniform scalings, mirrored bodies and instance sets, from
// what each feature keeps, both when it is made and at a replay (model_kernel.cpp's
// apply_feature calls them). They run inside the stand-in's calls: no journal line of their own.
#pragma once

#include "platform/nx/core/store.h"

#include <vector>

namespace nx {

// What the kinds keep in Object::values (lengths in part units).
constexpr int link_value_count = 13;  // rotation by rows 9, translation 3, associative 1
constexpr int scale_value_count = 3;  // the WCS origin when made
constexpr int mirror_value_count = 6; // a point of the plane, its unit normal
// A circular set: the axis point and unit direction; a linear one: the WCS's X and Y axes when
// made. A set's inputs: its body, then the listed features.
constexpr int circular_iset_value_count = 6;
constexpr int linear_iset_value_count = 6;
// A set's member: the placement of its place, rotation by rows 9, translation 3 (part units).
constexpr int instance_placement_value_count = 12;

// A copy of the link source's body (f.link_source, a body of any loaded part) placed by the
// values, a new body of the feature in the current partition.
int apply_linked_body(Part& part, Object& f);
// The input body scaled in place about the kept origin by texts[0] (above 0).
int apply_uniform_scale(Part& part, Object& f, const std::vector<double>& texts);
// A reflected copy of the input body in the kept plane, a new body of the feature.
int apply_mirror_body(Part& part, Object& f);
// The listed features' tools made again at each place and combined with their body by their
// sign; texts: circular number, angle; linear number X, distance X, number Y, distance Y.
int apply_instance_set(Part& part, Object& f, const std::vector<double>& texts);

} // namespace nx
