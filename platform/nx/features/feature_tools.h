// What the feature calls share: the tool of a feature that cut from or added to its body (a
// placed feature, a primitive made with a sign), made again and placed anew for an instance set
// to repeat; an instance member's name; a part's alive features. Runs inside the stand-in's calls
// (no journal line of its own).
#pragma once

#include "platform/nx/core/store.h"

#include <string>
#include <vector>

namespace nx {

// The feature's tool as a new kernel body in the current partition, placed by transform (a 3x3
// rotation by rows, then a translation; null: where the feature put it), and how the feature
// combined it with its body (UF_POSITIVE united, UF_NEGATIVE subtracted). 0; NX_status_wrong_type
// for a feature that has no tool; a kernel failure's status.
int feature_tool_body(const Part& part, const Object& feature, const double* transform, int* tool,
                      int* sign);

// The leading part of the name an instance set's member copy answers, "INSTANCE[k](id)/" (k its
// place among the set's alive members from 0, id its own), and its master, whose name follows.
// False for a feature that is no member of an alive set or whose master is gone.
bool instance_name_prefix(const Object& feature, std::string* prefix, const Object** master);
// A member of an alive instance set at the set's original place (the identity placement), NX's
// instance [0]: it stands for its master in the body's feature list and in suppression.
bool first_instance(const Object& feature);

// The alive features of the part, in creation order.
std::vector<const Object*> alive_features_of_part(tag_t part);

} // namespace nx
