// The loops of a sweep's profile put with the outer loop first, as a contour definition keeps
// them.
#pragma once

#include <vector>

// curves: the loops' curves one loop after the other, counts[k] those of loop k; outer[k] true
// for a loop inside no other. With exactly one outer loop, it moves first, then the loops before
// it, then those after it, each keeping its curves' order; otherwise nothing moves. The number of
// outer loops.
int outer_loop_first(std::vector<int>* curves, std::vector<int>* counts,
                     const std::vector<bool>& outer);
