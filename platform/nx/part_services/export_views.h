// Member views exported into an assembly of their part: the copy shows the component's object
// occurrences as the view showed their prototypes (erased, or drawn with view-dependent edits).
#pragma once

#include "platform/nx/core/store.h"

namespace nx {

// Gives every object occurrence of the target whose prototype is an object of the view's part
// the view's erasures and edits of that prototype, for the copy of the view.
void carry_view_to_occurrences(Store& store, Part& target, const Object& view, tag_t copy);

} // namespace nx
