// The tool of a feature that cut from or added to its body (a placed feature, a primitive made
// with a sign): made again, placed anew, for an instance set to repeat. Runs inside the
// stand-in's calls (no journal line of its own).
#pragma once

#include "platform/nx/core/store.h"

namespace nx {

// The feature's tool as a new kernel body in the current partition, placed by transform (a 3x3
// rotation by rows, then a translation; null: where the feature put it), and how the feature
// combined it with its body (UF_POSITIVE united, UF_NEGATIVE subtracted). 0; NX_status_wrong_type
// for a feature that has no tool; a kernel failure's status.
int feature_tool_body(const Part& part, const Object& feature, const double* transform, int* tool,
                      int* sign);

} // namespace nx
