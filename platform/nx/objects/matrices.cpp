// The matrix arithmetic of the function interface: an orthonormal matrix from two directions, a
// transpose, a matrix's Z axis and vector comparison.
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf.h"

#include <algorithm>
#include <cmath>

using namespace nx;

namespace {

// Directions shorter than this, or a Y this close to X, give no matrix.
constexpr double DIRECTION_MIN = 1e-12;

double length(const double v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Callers need this before comparing: every ordered comparison with a NaN is false, so a NaN would
// slip past the limits below.
bool finite3(const double v[3])
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

} // namespace

int UF_MTX3_initialize(const double x_vec[3], const double y_vec[3], double matrix[9])
{
    Call c("UF_MTX3_initialize");
    if (x_vec != nullptr) c.in("x_vec", x_vec, 3);
    if (y_vec != nullptr) c.in("y_vec", y_vec, 3);
    if (!c.proceed()) return c.status();
    if (x_vec == nullptr || y_vec == nullptr || matrix == nullptr)
        return c.finish(NX_status_null_argument);
    if (!finite3(x_vec) || !finite3(y_vec)) return c.finish(NX_status_bad_value);
    // X keeps its direction and Y gives way: Y loses its part along X, and Z is their cross
    // product. For X (2, 0, 0) and Y (1, 3, 0), the rows become (1, 0, 0), (0, 1, 0) and (0, 0,
    // 1).
    const double lx = length(x_vec);
    if (lx < DIRECTION_MIN) return c.finish(NX_status_bad_value);
    double x[3], y[3], z[3];
    for (int i = 0; i < 3; ++i) x[i] = x_vec[i] / lx;
    // d is the length of Y along the unit X, 1 in that example, which leaves (0, 3, 0).
    const double d = x[0] * y_vec[0] + x[1] * y_vec[1] + x[2] * y_vec[2];
    for (int i = 0; i < 3; ++i) y[i] = y_vec[i] - d * x[i];
    const double ly = length(y);
    // The limit grows with Y, because the rounding error of the subtraction does too: for a Y of
    // length 1e6 it is about 1e-6. A zero Y is refused here as well.
    if (ly < DIRECTION_MIN * (1 + length(y_vec))) return c.finish(NX_status_bad_value);
    for (int i = 0; i < 3; ++i) y[i] /= ly;
    // X and Y are perpendicular unit vectors by now, so Z has unit length without being
    // normalized.
    z[0] = x[1] * y[2] - x[2] * y[1];
    z[1] = x[2] * y[0] - x[0] * y[2];
    z[2] = x[0] * y[1] - x[1] * y[0];
    // The axes are stored as rows, Z in elements 6 to 8, where UF_MTX3_z_vec reads it.
    for (int i = 0; i < 3; ++i) {
        matrix[i] = x[i];
        matrix[3 + i] = y[i];
        matrix[6 + i] = z[i];
    }
    c.out("matrix", matrix, 9);
    return c.finish(0);
}

int UF_MTX3_transpose(const double matrix[9], double transpose[9])
{
    Call c("UF_MTX3_transpose");
    if (matrix != nullptr) c.in("matrix", matrix, 9);
    if (!c.proceed()) return c.status();
    if (matrix == nullptr || transpose == nullptr) return c.finish(NX_status_null_argument);
    // Through a copy, so that a matrix transposed onto itself reads its own values.
    double t[9];
    // Row r, column k moves to row k, column r: element 5 goes to 7, and the diagonal 0, 4, 8
    // stays.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) t[3 * k + r] = matrix[3 * r + k];
    std::copy_n(t, 9, transpose);
    c.out("transpose", transpose, 9);
    return c.finish(0);
}

int UF_MTX3_z_vec(const double matrix[9], double z_vec[3])
{
    Call c("UF_MTX3_z_vec");
    if (matrix != nullptr) c.in("matrix", matrix, 9);
    if (!c.proceed()) return c.status();
    if (matrix == nullptr || z_vec == nullptr) return c.finish(NX_status_null_argument);
    for (int i = 0; i < 3; ++i) z_vec[i] = matrix[6 + i];
    c.out("z_vec", z_vec, 3);
    return c.finish(0);
}

int UF_VEC3_is_equal(const double vec1[3], const double vec2[3], double tolerance, int* is_equal)
{
    Call c("UF_VEC3_is_equal");
    if (vec1 != nullptr) c.in("vec1", vec1, 3);
    if (vec2 != nullptr) c.in("vec2", vec2, 3);
    c.in("tolerance", tolerance);
    if (!c.proceed()) return c.status();
    if (vec1 == nullptr || vec2 == nullptr || is_equal == nullptr)
        return c.finish(NX_status_null_argument);
    // Written as a negation so that a NaN tolerance is refused along with negative ones.
    if (!finite3(vec1) || !finite3(vec2) || !(tolerance >= 0)) return c.finish(NX_status_bad_value);
    *is_equal = 1;
    // Each component is compared by itself, not the distance: with a tolerance of 0.1, differences
    // of 0.09 on all three axes are equal although the points lie about 0.156 apart. A difference
    // of exactly the tolerance still counts as equal.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(vec1[i] - vec2[i]) > tolerance) *is_equal = 0;
    c.out("is_equal", *is_equal);
    return c.finish(0);
}
