// The Boolean run shared by UNIBYS, SUBBYS and kernel_intersect_bodies.
#pragma once

namespace kernel {

enum class Boolean_Kind { unite, subtract, intersect };

// The target with the bodies of the tag list tools: the target keeps its tag (the first result),
// the tools are consumed; gives a tag list of the results and its length. An intersection that
// holds no volume answers KI_no_common_volume. Run inside a call (its failure is undone).
int run_boolean(int target, int tools, Boolean_Kind kind, int* results, int* nresults);

} // namespace kernel
