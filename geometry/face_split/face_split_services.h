// The face splitters and surface-check data that the degenerate-surface repair calls: the splits
// at partly degenerate psurface sides, the copy of a face's surface into a scratch block before
// a split, and the sharing of the face's check points among the pieces after it.
#pragma once

#include "geometry/face_split/degenerate_face_split.h"
#include "geometry/face_split/surface_check_points.h"
#include "geometry/topology/entity_list_copy.h"
