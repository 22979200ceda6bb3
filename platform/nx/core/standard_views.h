// The model views every new part holds, in their usual orientations, and its first layout.
#pragma once

#include "platform/nx/core/store.h"

#include <string>

namespace nx {

// Adds the views "Back", "Bottom", "Front", "Left", "Right", "Top", "Isometric" and
// "Trimetric" (all layers shown) and the layout NX_FIRST_LAYOUT_NAME of one view,
// NX_NEW_PART_WORK_VIEW, the part's current layout; the part's work view settings become that
// view's. 0, or NX_status_tags_exhausted.
int add_standard_views(Store& store, Part& part);

// The standard view a former name stands for ("TFR-ISO" the Isometric, "TFR-TRI" the
// Trimetric view), which callers of older releases still pass; null for any other name.
const char* standard_view_of_former_name(const std::string& name);

} // namespace nx
