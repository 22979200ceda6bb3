// The move of a feature primitive by a similarity transform: points and frames moved, lengths
// scaled with their expression texts, and the pairs that a mirror turns round swapped.
#pragma once

#include "maths/vecmath.h"

struct GCO_Psol;

// Moves the primitive in the slot's record by M (Transform4x3: rotation rows carrying the scale
// s, then the translation row); U is M's rotation divided by s. Scaled values get their texts
// from multiply_expression; a mirror (det M < 0) swaps the pairs of a vase, prism or offset
// solid. 0, the sum of the helpers' results, or -1 for a primitive type it cannot move.
int transform_psol(const Transform4x3& M, const Mat3& U, double s, GCO_Psol** holder);
