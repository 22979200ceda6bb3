// What the sketch calls share: finding sketches and their members, the degrees of freedom
// they leave open, and the members a sketch gives a sweep.
#pragma once

#include "platform/nx/core/store.h"

#include <string>
#include <vector>

namespace nx {

// The alive sketch of the part with the name, or null.
Object* sketch_named(const Part& part, const std::string& name);
// The alive sketch of the part that holds the object as a member, or null.
const Object* sketch_of_member(const Part& part, tag_t object);
// The members' degrees of freedom less the constraints' (below 0: over-constrained).
int open_degrees_of_freedom(const Object& sketch);
// The alive curves of the sketch whose feature this is (empty for another feature).
std::vector<tag_t> sketch_feature_curves(const Object& feature);

} // namespace nx
