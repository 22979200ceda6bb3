// A part's objects by type and subtype (Part::type_index): each list in creation order, deleted
// objects kept in their places, extended over the objects made since it was last asked. Faces and
// edges are never listed. Helpers inside the stand-in's calls; no journal line of their own.
#pragma once

#include "platform/nx/core/store.h"

#include <vector>

namespace nx {

// The part's list of the type and subtype, brought up to date (with settle, surfaces that a trim
// made sheets since move to the bodies' list: a walk of bodies asks it as it starts). Members may
// have been deleted or made sheets since: callers check each one.
const std::vector<tag_t>& objects_of_type(Part& part, int type, int subtype, bool settle);

// Whether the view is the one a committed lightweight section of its part shows itself in (its
// subtype then NX_VIEW_SUBTYPE_LIGHTWEIGHT_SECTION, as UF_VIEW_ask_type and
// UF_OBJ_ask_type_and_subtype answer it).
bool shows_lightweight_section(const Object& view);

// Whether an object of the type may display a PMI: an annotation (pmi_annotation_type) or a PMI
// region.
bool pmi_display_type(int type);
// The alive PMI of the annotation's part that lists the annotation among its display instances,
// or null (also for an object that cannot display one). Kept in an index of the part's PMIs,
// made again when a PMI was made since.
const Object* pmi_displayed_by(Store& store, const Object& annotation);

} // namespace nx
