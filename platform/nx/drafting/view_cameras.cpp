// The camera a model view gets and the section a view shows.
#include "platform/nx/drafting/view_cameras.h"

#include "platform/nx/core/rules.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <algorithm>

namespace nx {
namespace {

// Scans the part's objects of the type and returns the first match in that order, so any further
// object linked to the same view is passed over.
Object* first_alive_linked(Part& part, int type, int subtype, tag_t view)
{
    for (tag_t t : objects_of_type(part, type, subtype, false)) {
        Object* o = alive_object(store(), t);
        if (o != nullptr && o->part == part.tag && o->reference == view) return o;
    }
    return nullptr;
}

} // namespace

Object* camera_of_view(Part& part, const Object& view)
{
    return first_alive_linked(part, UF_camera_type, NX_camera_subtype, view.tag);
}

std::string camera_name_of(const Object& view)
{
    return "CAMERA_" + std::to_string(view.id);
}

// Finds the camera by its reference, not its name, so renaming it does not lead to a second one.
Object* view_camera(Part& part, Object& view)
{
    if (Object* camera = camera_of_view(part, view); camera != nullptr) return camera;
    Object* camera = add_object(store(), part, UF_camera_type, NX_camera_subtype);
    if (camera == nullptr) return nullptr;
    Camera_Data d;
    // The size is tested first because nine values are read; without a valid matrix the camera
    // keeps Camera_Data's defaults.
    if (view.values.size() == 9 && valid_matrix(view.values.data())) {
        std::copy_n(view.values.begin(), 9, d.camera_matrix);
        std::copy_n(view.values.begin(), 9, d.target_matrix);
        // Values 6 to 8 are the matrix's third row, the Z axis: for (0, 0, 1) the eye is at (0, 0,
        // NX_DEFAULT_VIEW_SIZE).
        for (int i = 0; i < 3; ++i) d.eye[i] = NX_DEFAULT_VIEW_SIZE * view.values[6 + i];
    }
    set_camera_data(*camera, d);
    camera->name = camera_name_of(view);
    // This link is what camera_of_view matches; without it each call would add another camera.
    camera->reference = view.tag;
    return camera;
}

Object* section_of_view(Part& part, const Object& view)
{
    return first_alive_linked(part, NX_lightweight_section_type, NX_lightweight_section_subtype,
                              view.tag);
}

} // namespace nx
