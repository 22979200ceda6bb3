// The face splitters and surface-check data that the degenerate-surface repair calls: the splits
// at partly degenerate psurface sides, the copy of a face's surface into a scratch block before
// a split, and the sharing of the face's check points among the pieces after it.
#pragma once

#include "geometry/degenerate_face_split.h"
#include "geometry/entity_list_copy.h"
#include "geometry/surface_check_points.h"
