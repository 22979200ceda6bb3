// The path curves of pipes: the curves of one pipe group chained end to end,
// and the path of a CSG pipe primitive made ready (pcurves, placed, ordered
// and meeting).
#pragma once

#include <vector>

#include "maths/vecmath.h"

struct GCO_Data;

// The chains of the curves (gco ids) within 0.001 mm (in model units) of one
// another, in order, each curve turned to run along its chain; every chain
// after the first that ends while curves remain gives "Warn: Gap found in
// segment center curves > %g\n". A group that is a closed ring is opened at
// its first curve. -1 when an end point cannot be evaluated.
int chain_pipe_curves(GCO_Data* slots, const std::vector<int>& curves,
                      std::vector<std::vector<int>>* chains);

// The path curves of a pipe primitive: conics and strings made pcurves,
// carried by the first then the second transform, ordered into a chain and
// turned to run along it (ids reordered), and each joint moved to the
// midpoint of its two ends (also the closing joint when closed is 1). 0, or
// -1 when a conversion, a transform or an evaluation fails.
int build_pipe_path_gco(GCO_Data* slots, int* ids, int n, int closed, const Transform4x3& first,
                        const Transform4x3& second);
