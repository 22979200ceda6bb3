// A camera's values, the rule of a valid camera and a section plane's frame.
#include "platform/nx/core/camera_values.h"

#include "platform/nx/core/rules.h"

#include <algorithm>
#include <cmath>

namespace nx {
namespace {

// Where each part of Camera_Data sits in a camera's values.
constexpr std::size_t eye_at = 0, target_at = 3, camera_matrix_at = 6, target_matrix_at = 15,
                      angle_at = 24, magnification_at = 25;
// The largest X part of a section normal whose frame takes the part's X axis.
constexpr double frame_axis_limit = 0.9;
constexpr double degrees_straight = 180;

bool finite_all(const double* v, std::size_t n)
{
    return std::all_of(v, v + n, [](double x) { return std::isfinite(x); });
}

} // namespace

// Reads 26 numbers: two points of 3, two matrices of 9, then the angle at 24 and the magnification
// at 25. set_camera_data must keep the same layout.
Camera_Data camera_data_of(const double values[camera_value_count])
{
    Camera_Data d;
    const double* v = values;
    std::copy_n(v + eye_at, 3, d.eye);
    std::copy_n(v + target_at, 3, d.target);
    std::copy_n(v + camera_matrix_at, 9, d.camera_matrix);
    std::copy_n(v + target_matrix_at, 9, d.target_matrix);
    d.angle = v[angle_at];
    d.magnification = v[magnification_at];
    return d;
}

Camera_Data camera_data(const Object& camera)
{
    // Values of another length give a default camera instead of a read past their end.
    if (camera.values.size() != camera_value_count) return Camera_Data{};
    return camera_data_of(camera.values.data());
}

void set_camera_data(Object& camera, const Camera_Data& d)
{
    // Sized before data() is taken, since the resizing may move the storage.
    camera.values.assign(camera_value_count, 0);
    double* v = camera.values.data();
    std::copy_n(d.eye, 3, v + eye_at);
    std::copy_n(d.target, 3, v + target_at);
    std::copy_n(d.camera_matrix, 9, v + camera_matrix_at);
    std::copy_n(d.target_matrix, 9, v + target_matrix_at);
    v[angle_at] = d.angle;
    v[magnification_at] = d.magnification;
}

bool valid_camera_data(const Camera_Data& d)
{
    // Comes first because a NaN coordinate would pass the test below as different.
    if (!finite_all(d.eye, 3) || !finite_all(d.target, 3) || !std::isfinite(d.angle) ||
        !std::isfinite(d.magnification))
        return false;
    // An exact comparison: the smallest difference in one coordinate is enough.
    const bool apart =
        d.eye[0] != d.target[0] || d.eye[1] != d.target[1] || d.eye[2] != d.target[2];
    return apart && d.angle > 0 && d.angle < degrees_straight && d.magnification > 0 &&
           valid_matrix(d.camera_matrix) && valid_matrix(d.target_matrix);
}

bool section_frame(const double normal[3], double rows[9])
{
    const double length =
        std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // Written as a negation so that NaN fails too. Lengths whose squares overflow or vanish are
    // refused as well, and rows stays unwritten.
    if (!(length > 0) || !std::isfinite(length)) return false;
    const double z[3] = {normal[0] / length, normal[1] / length, normal[2] / length};
    // Keeps the axis well away from the normal, so x_length cannot come near zero: at the limit of
    // 0.9 it is still about 0.44.
    const double axis[3] = {std::fabs(z[0]) > frame_axis_limit ? 0.0 : 1.0, 0.0,
                            std::fabs(z[0]) > frame_axis_limit ? 1.0 : 0.0};
    const double along = axis[0] * z[0] + axis[1] * z[1] + axis[2] * z[2];
    double x[3] = {axis[0] - along * z[0], axis[1] - along * z[1], axis[2] - along * z[2]};
    const double x_length = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    for (double& v : x) v /= x_length;
    // This is z cross x, which makes the frame right-handed. A normal of (0, 0, 2) gives the
    // identity; (1, 0, 0) gives x = (0, 1, 0) and y = (0, 0, 1).
    const double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2],
                         z[0] * x[1] - z[1] * x[0]};
    std::copy_n(x, 3, rows);
    std::copy_n(y, 3, rows + 3);
    std::copy_n(z, 3, rows + 6);
    return true;
}

} // namespace nx
