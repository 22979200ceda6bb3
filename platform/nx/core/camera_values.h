// A camera's values as its object keeps them, the rule of a valid camera and the frame of a
// lightweight section's plane: shared by the calls and the part loader.
#pragma once

#include "platform/nx/core/store.h"

#include <cstddef>

namespace nx {

// A camera's values, kept in its object's values in this order.
struct Camera_Data {
    double eye[3] = {0, 0, NX_DEFAULT_VIEW_SIZE};
    double target[3] = {0, 0, 0};
    double camera_matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // rows X, Y, Z
    double target_matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double angle = NX_DEFAULT_CAMERA_ANGLE; // field of view, degrees
    double magnification = 1;
};
constexpr std::size_t camera_value_count = 26;

// The camera's values (a new camera's when it holds no full set).
Camera_Data camera_data(const Object& camera);
void set_camera_data(Object& camera, const Camera_Data& data);
Camera_Data camera_data_of(const double values[camera_value_count]);
// Eye and target apart, the angle inside (0, 180) degrees, a positive magnification, both
// matrices orthonormal, every value finite.
bool valid_camera_data(const Camera_Data& data);

// A section's origin (3) and unit normal (3).
constexpr std::size_t section_value_count = 6;
// The rows of the section plane's frame: Z the unit normal, X the part's X axis made square to
// it (its Z axis when the normal's X part is above 0.9), Y = Z x X. False for a zero or
// non-finite normal.
bool section_frame(const double normal[3], double rows[9]);

} // namespace nx
