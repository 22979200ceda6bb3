// The lines, arcs and conics of a group joined into one associative composite curve feature.
#pragma once

#include "platform/nx/nx_tokens.h"

// Builder settings of the composite curve.
constexpr double NX_COMPOSITE_FIT_TOLERANCE = 0.01;
constexpr double NX_COMPOSITE_FIT_ANGLE_TOLERANCE = 0.5;
constexpr int NX_COMPOSITE_PARENT_PART = 0;
constexpr int NX_COMPOSITE_SECTION_MODE = 0;

// One composite curve of the curves among the tags (splines and other objects left out); none
// when fewer than two are curves. The number of tags whose object could not be fetched, or 1
// when the build failed and every fetch succeeded.
int create_composite_curve_ug(const tag_t* tags, int count);
