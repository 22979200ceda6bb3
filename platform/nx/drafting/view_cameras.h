// The camera every model view has (an object of UF_camera_type whose reference is its view) and
// the lightweight sections of a part (objects of NX_lightweight_section_type whose reference is
// the model view that shows them). Helpers inside the stand-in's calls; no journal line of their
// own.
#pragma once

#include "platform/nx/core/camera_values.h"
#include "platform/nx/core/store.h"

#include <string>

namespace nx {

// The alive camera of the view, or null.
Object* camera_of_view(Part& part, const Object& view);
// The view's camera, made when it has none (named camera_name_of, looking along the view's Z
// axis at the origin); null when no tag is left.
Object* view_camera(Part& part, Object& view);
// The name a view's own camera is given: "CAMERA_<view id>".
std::string camera_name_of(const Object& view);

// The alive section the view shows, or null.
Object* section_of_view(Part& part, const Object& view);

} // namespace nx
