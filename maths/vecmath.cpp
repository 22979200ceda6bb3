/*
 * Small-vector and 3x3 matrix arithmetic, with frames, rotations, Euler angles, a dense inverse,
 * 2D line intersection, box growth and uniform knots built on it. The functions keep no state
 * between calls; results go through the return value or output pointers, and those that can refuse
 * degenerate input mostly report it as -1. Matrices are used in two conventions: vec_mat3_multiply
 * and the Euler code treat a vector as a row on the left, while mat3_apply and the frame code
 * treat it as a column on the right. Euler extraction works by proposal and check: candidate
 * angles are computed, turned back into a matrix and accepted only if that matches.
 */
#include "maths/vecmath.h"

#include <cmath>
#include <cstring>

namespace {

double pi_value()
{
    return 4.0 * std::atan(1.0);
}

// Keeps a cosine or sine that rounding has pushed slightly past 1 inside the domain of acos and
// asin, which would otherwise return NaN. A NaN argument fails both comparisons and passes
// through.
double clamp_unit(double v)
{
    return v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v);
}

Vec3 row_of(const Mat3& m, int r)
{
    return Vec3{m.m[r][0], m.m[r][1], m.m[r][2]};
}
void set_row(Mat3* m, int r, const Vec3& v)
{
    m->m[r][0] = v.x;
    m->m[r][1] = v.y;
    m->m[r][2] = v.z;
}
Vec3 column_of(const Mat3& m, int c)
{
    return Vec3{m.m[0][c], m.m[1][c], m.m[2][c]};
}
void set_column(Mat3* m, int c, const Vec3& v)
{
    m->m[0][c] = v.x;
    m->m[1][c] = v.y;
    m->m[2][c] = v.z;
}

} // namespace

// Only the first three rows are copied; anything the transform holds beyond them is dropped.
Mat3 transform_mat3(const Transform4x3& t)
{
    Mat3 m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m.m[r][c] = t.m[r][c];
    return m;
}

double vec_length(const Vec3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

void vec_magnitude(const Vec3& v, double* out)
{
    *out = vec_length(v);
}

void vec_dot(const Vec3& a, const Vec3& b, double* out)
{
    *out = a.x * b.x + a.y * b.y + a.z * b.z;
}

double point_dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double dot_point(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void vec_sub(const Vec3& a, const Vec3& b, Vec3* out)
{
    out->x = a.x - b.x;
    out->y = a.y - b.y;
    out->z = a.z - b.z;
}

// out must not be the same object as a or b: out->x is written before a.x and b.x are read for the
// other two components.
void vec_cross(const Vec3& a, const Vec3& b, Vec3* out)
{
    out->x = a.y * b.z - a.z * b.y;
    out->y = a.z * b.x - a.x * b.z;
    out->z = a.x * b.y - a.y * b.x;
}

void vec_cross_xyz(const Vec3& a, const Vec3& b, Vec3* out)
{
    vec_cross(a, b, out);
}

void cross_vectors(const Vec3& a, const Vec3& b, Vec3* out)
{
    vec_cross(a, b, out);
}

// On success out is a unit vector perpendicular to a and b. If either input is shorter than tol,
// out is left alone; if they are too nearly parallel, it already holds the unscaled product when
// -1 is returned.
int vec_cross_unit(const Vec3& a, const Vec3& b, Vec3* out, double tol)
{
    double aa = a.x * a.x + a.y * a.y + a.z * a.z;
    double bb = b.x * b.x + b.y * b.y + b.z * b.z;
    if (aa < tol * tol || bb < tol * tol) return -1;
    vec_cross(a, b, out);
    double len = vec_length(*out);
    // The ratio is the sine of the angle between a and b, so this test does not depend on their
    // lengths.
    if (len / std::sqrt(aa * bb) < tol) return -1;
    double inv = 1.0 / len;
    out->x *= inv;
    out->y *= inv;
    out->z *= inv;
    return 0;
}

double distance3(const double* a, const double* b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double distance3(const Vec3& a, const Vec3& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double* point_distance(const Vec3& a, const Vec3& b, double* out)
{
    *out = distance3(a, b);
    return out;
}

double* vec_distance(const Vec3& a, const Vec3& b, double* out)
{
    *out = distance3(a, b);
    return out;
}

double* pt_distance(const Vec3& a, const Vec3& b, double* out)
{
    *out = distance3(a, b);
    return out;
}

void swap_doubles(double* a, double* b)
{
    double t = *a;
    *a = *b;
    *b = t;
}

// Works on the squared length, so the 1e-10 limit means a length of 1e-5. A shorter vector is left
// unchanged and reported with -1, whereas vec_normalise_or_zero sets it to zero.
int vec_normalise(Vec3* v)
{
    double sq = v->x * v->x + v->y * v->y + v->z * v->z;
    if (sq < 1e-10) return -1;
    double inv = 1.0 / std::sqrt(sq);
    v->x *= inv;
    v->y *= inv;
    v->z *= inv;
    return 0;
}

void vec_normalise_or_zero(Vec3* v)
{
    double len = vec_length(*v);
    if (len < 1e-5) {
        *v = Vec3{0.0, 0.0, 0.0};
        return;
    }
    v->x /= len;
    v->y /= len;
    v->z /= len;
}

int mat3_identity(Mat3* m)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m->m[r][c] = (r == c) ? 1.0 : 0.0;
    return 0;
}

int mat3_equal(const Mat3& a, const Mat3& b)
{
    // Written as a negated <= so that a NaN difference makes the matrices unequal; a plain > would
    // let it pass as equal.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!(std::fabs(a.m[r][c] - b.m[r][c]) <= 1e-6)) return 0;
    return 1;
}

// The determinant, expanded along the first row: row 0 dotted with the cross product of rows 1 and
// 2. The minus sign of the middle term is absorbed by swapping its two products.
void triple_product(const Mat3& m, double* out)
{
    const auto& e = m.m;
    *out = e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) +
           e[0][1] * (e[1][2] * e[2][0] - e[1][0] * e[2][2]) +
           e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

void mat3_multiply(const Mat3& a, const Mat3& b, Mat3* out)
{
    // The product is built in a temporary so that out may be the same matrix as a or b.
    Mat3 t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
    *out = t;
}

// Row vector times matrix, in place. For the same m this is the transpose of what mat3_apply does,
// so for a rotation the two turn in opposite directions.
void vec_mat3_multiply(Vec3* v, const Mat3& m)
{
    Vec3 p = *v;
    v->x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0];
    v->y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1];
    v->z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2];
}

int rotate_points(Vec3* pts, int n, const Mat3& m)
{
    for (int i = 0; i < n; ++i) vec_mat3_multiply(&pts[i], m);
    return 0;
}

void mat3_apply(const Mat3& m, const Vec3& v, Vec3* out)
{
    // The copy lets out point at v itself.
    Vec3 p = v;
    out->x = m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z;
    out->y = m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z;
    out->z = m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z;
}

// Besides the product, hands back the columns of m, which are the images of the three unit axes.
// None of the outputs may be p, because p is read after the axes are stored and again after out->x
// is written.
void mat3_apply_axes(const Vec3& p, const Mat3& m, Vec3* out, Vec3* x, Vec3* y, Vec3* z)
{
    *x = column_of(m, 0);
    *y = column_of(m, 1);
    *z = column_of(m, 2);
    out->x = m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z;
    out->y = m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z;
    out->z = m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z;
}

// Builds a right-handed orthonormal frame in which x keeps its direction and y only fixes the
// plane: z is x cross y, then y is recomputed as z cross x. Both axes are updated in place, and x
// may already be normalised when -1 is returned, but m and t are written only on success.
int frame_from_axes(const Vec3& p, Vec3* x, Vec3* y, Vec3* t, Mat3* m)
{
    if (vec_normalise(x) != 0) return -1;
    Vec3 z;
    if (vec_cross_unit(*x, *y, &z, 1e-9) != 0) return -1;
    if (vec_cross_unit(z, *x, y, 1e-9) != 0) return -1;
    set_column(m, 0, *x);
    set_column(m, 1, *y);
    set_column(m, 2, z);
    // t holds the components of p along the new axes, which is p multiplied by the transpose of m.
    t->x = point_dot(p, *x);
    t->y = point_dot(p, *y);
    t->z = point_dot(p, z);
    return 0;
}

// Column 2 keeps its direction, column 0 is made perpendicular to it, and the old column 1 is not
// read at all. The result is right-handed, and m stays unchanged on failure.
int mat3_orthonormalise(Mat3* m)
{
    Vec3 x = column_of(*m, 0);
    Vec3 z = column_of(*m, 2);
    Vec3 y, nx, nz;
    if (vec_cross_unit(z, x, &y, 1e-9) != 0) return -1;
    if (vec_cross_unit(y, z, &nx, 1e-9) != 0) return -1;
    if (vec_cross_unit(nx, y, &nz, 1e-9) != 0) return -1;
    set_column(m, 0, nx);
    set_column(m, 1, y);
    set_column(m, 2, nz);
    return 0;
}

// Gauss-Jordan elimination on the n x 2n array [a | identity]; when the left half has become the
// identity, the right half is the inverse. Rows are not exchanged, so a diagonal pivot below 1e-7
// in size gives -1. out is written only on success and may be the same array as a, which was
// copied first.
int mat_invert(const double* a, int n, double* out)
{
    if (n < 1) return -1;
    const int w = 2 * n;
    double* work = new double[(size_t)n * (size_t)w];
    auto W = [&](int r, int c) -> double& { return work[(size_t)r * (size_t)w + (size_t)c]; };
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < w; ++c)
            W(r, c) = (c < n) ? a[(size_t)r * n + c] : ((c - n == r) ? 1.0 : 0.0);
    auto scale_row = [&](int k) -> bool {
        double piv = W(k, k);
        if (std::fabs(piv) < 1e-7) return false;
        for (int c = 0; c < w; ++c) W(k, c) /= piv;
        // Stored exactly, so the diagonal carries no rounding from the division.
        W(k, k) = 1.0;
        return true;
    };
    int result = 0;
    if (!scale_row(0)) {
        result = -1;
    } else {
        for (int k = 1; k < n && result == 0; ++k) {
            for (int r = k; r < n; ++r) {
                double d = W(r, k - 1);
                if (!(std::fabs(d) > 1e-7)) break;
                for (int c = 0; c < w; ++c) W(r, c) -= d * W(k - 1, c);
                W(r, k - 1) = 0.0;
            }
            if (!scale_row(k)) result = -1;
        }
    }
    if (result == 0) {
        // Back substitution from the last column. Only the right half is updated: the entries
        // above the diagonal on the left are read once as factors and not needed again.
        for (int p = n - 1; p >= 1; --p)
            for (int r = 0; r < p; ++r) {
                double f = W(r, p);
                for (int c = n; c < w; ++c) W(r, c) -= f * W(p, c);
            }
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) out[(size_t)r * n + c] = W(r, n + c);
    }
    delete[] work;
    return result;
}

// Row-vector form: vec_mat3_multiply with this matrix takes (1, 0, 0) to (cos, sin, 0).
void rotation_matrix_z(double angle, Mat3* m)
{
    double c = std::cos(angle), s = std::sin(angle);
    *m = Mat3{{{c, s, 0.0}, {-s, c, 0.0}, {0.0, 0.0, 1.0}}};
}

int rotation_matrix_axis_angle(double angle, const Vec3& axis, Mat3* m)
{
    double x = axis.x, y = axis.y, z = axis.z;
    if (std::sqrt(x * x + y * y + z * z) != 1.0) return -1;
    // Column-vector form of the axis-angle formula, for use with mat3_apply. For the z axis it
    // gives the transpose of rotation_matrix_z at the same angle.
    double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
    m->m[0][0] = c + x * x * k;
    m->m[0][1] = x * y * k - z * s;
    m->m[0][2] = x * z * k + y * s;
    m->m[1][0] = y * x * k + z * s;
    m->m[1][1] = c + y * y * k;
    m->m[1][2] = y * z * k - x * s;
    m->m[2][0] = z * x * k - y * s;
    m->m[2][1] = z * y * k + x * s;
    m->m[2][2] = c + z * z * k;
    return 0;
}

// Angle in 0 to pi. Vectors whose length product is below 1e-6 have no usable direction and give
// 0. The cut-offs also catch a cosine rounded beyond 1 or -1 before acos sees it.
double vec_angle(const Vec3& a, const Vec3& b)
{
    double la = vec_length(a), lb = vec_length(b);
    if (la * lb < 1e-6) return 0.0;
    double k = dot_point(a, b) / (la * lb);
    if (k > 0.9999999999999999) return 0.0;
    if (k < -0.9999999999999999) return pi_value();
    if (k > -1e-16 && k < 1e-16) return pi_value() / 2.0;
    return std::acos(k);
}

void vec_angle_from_x_axis(const Vec3& a, const Vec3& b, double* angle, double* angle_pi)
{
    Vec3 d;
    vec_sub(a, b, &d);
    vec_normalise_or_zero(&d);
    double alpha = vec_angle(d, Vec3{1.0, 0.0, 0.0});
    // vec_angle cannot tell the two sides of the x axis apart, so a negative y is mapped to the
    // upper half turn. For a - b = (0, -1, 0) the angle pi/2 becomes 3pi/2. The second output adds
    // pi without wrapping, so it can exceed 2pi.
    if (d.y < 0.0) alpha = 2.0 * pi_value() - alpha;
    *angle = alpha;
    *angle_pi = alpha + pi_value();
}

int direction_angle(const Mat3& m, double* out)
{
    double x = m.m[0][0], y = m.m[0][1];
    if (y <= 0.0)
        *out = std::acos(x);
    else if (x >= 0.0)
        *out = std::asin(-y);
    else
        *out = std::asin(y);
    return 0;
}

// Equals the product of the row-vector rotations about x, y and z in that order, so a row vector
// is turned about x first and z last. With only angles.z set it reduces to rotation_matrix_z.
void euler_angles_to_matrix(const Vec3& angles, Mat3* m)
{
    double sx = std::sin(angles.x), cx = std::cos(angles.x);
    double sy = std::sin(angles.y), cy = std::cos(angles.y);
    double sz = std::sin(angles.z), cz = std::cos(angles.z);
    *m = Mat3{{{cy * cz, cy * sz, -sy},
               {sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy},
               {cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy}}};
}

// Tries the eight combinations of two candidates per axis and stops at the first that rebuilds w.
// found is only ever set to 1, so the caller must clear it. Without a match, angles and e keep the
// last combination, made of the second candidate of each axis; matrix_to_euler_angles relies on
// that e.
void search_euler_angle_solution(const Mat3& w, const double candidates[6], Vec3* angles, Mat3* e,
                                 int* found)
{
    for (int ix = 0; ix < 2; ++ix)
        for (int iy = 0; iy < 2; ++iy)
            for (int iz = 0; iz < 2; ++iz) {
                *angles = Vec3{candidates[ix], candidates[2 + iy], candidates[4 + iz]};
                euler_angles_to_matrix(*angles, e);
                if (mat3_equal(*e, w)) {
                    *found = 1;
                    return;
                }
            }
}

namespace {

// Candidate angles of one pass, in the order rx1, rx2, ry1, ry2, rz1, rz2.
void euler_candidates(const Mat3& w_in, double cand[6])
{
    Mat3 w = w_in;
    const double pi = pi_value();
    double w02 = clamp_unit(w.m[0][2]);
    double ry1 = std::asin(-w02);
    // The other angle with the same sine, kept within -pi to pi: for a sine of 0.5 the pair is
    // pi/6 and 5pi/6, for -0.5 it is -pi/6 and -5pi/6.
    double ry2 = (-w02 >= 0.0) ? pi - ry1 : -pi - ry1;
    cand[2] = ry1;
    cand[3] = ry2;
    const auto& m = w.m;
    double e = std::fabs(std::fabs(m[0][2]) - 1.0);
    double rx1, rx2, rz1, rz2;
    // With the y angle at a quarter turn, x and z turn about the same line and only their
    // combination is determined. The x angle is therefore set to 0 and the whole turn is given to
    // z.
    if (std::fabs(m[0][2]) == 1.0 || (e < 1e-4 && m[1][2] == 0.0)) {
        rx1 = rx2 = 0.0;
        double w10 = clamp_unit(m[1][0]);
        if (m[0][2] >= 0.0) {
            rz1 = std::asin(-w10);
            rz2 = (-w10 >= 0.0) ? pi - rz1 : -(pi + rz1);
        } else {
            rz1 = -std::asin(w10);
            rz2 = (w10 >= 0.0) ? -(pi + rz1) : pi - rz1;
        }
    } else if (e >= 1e-4) {
        // Away from the quarter turn, entry [1][2] is sin x cos y and [0][0] is cos z cos y, so
        // dividing by cos y isolates each. The sine and cosine leave two choices per angle, which
        // the search settles.
        double c = std::cos(ry1);
        double bq = m[1][2] / c;
        rx1 = std::asin(clamp_unit(bq));
        rx2 = (bq >= 0.0) ? pi - rx1 : -(pi + rx1);
        rz1 = std::acos(clamp_unit(m[0][0] / c));
        rz2 = -rz1;
    } else if (m[2][2] == 0.0) {
        rx1 = pi / 2.0;
        rx2 = -pi / 2.0;
        rz1 = std::asin(clamp_unit(m[2][0]));
        rz2 = (m[2][0] >= 0.0) ? pi - rz1 : -(pi + rz1);
    } else if (m[0][0] == 0.0 && m[0][1] != 0.0) {
        rx1 = std::asin(clamp_unit(m[2][0]));
        rx2 = pi - rx1;
        rz1 = pi / 2.0;
        rz2 = -pi / 2.0;
    } else if (m[0][0] != 0.0 && m[0][1] == 0.0) {
        rx1 = std::acos(clamp_unit(m[1][1]));
        rx2 = -rx1;
        rz1 = 0.0;
        rz2 = pi;
    } else {
        double y, x;
        // For a rotation, rows 1 and 2 are orthogonal and of unit length, so these expressions
        // equal [1][2] * [2][2] and the square of one of them. Either way y / x is the tangent of
        // the x angle; the branch takes the larger entry as common factor, to keep both from
        // vanishing.
        if (std::fabs(m[1][2]) <= std::fabs(m[2][2])) {
            y = -(m[1][1] * m[2][1] + m[1][0] * m[2][0]);
            x = 1.0 - m[2][0] * m[2][0] - m[2][1] * m[2][1];
        } else {
            y = 1.0 - m[1][0] * m[1][0] - m[1][1] * m[1][1];
            x = -(m[1][1] * m[2][1] + m[1][0] * m[2][0]);
        }
        rx1 = std::atan2(y, x);
        // The common factor hides its sign, so the true angle may be half a turn away.
        rx2 = (rx1 > 0.0) ? rx1 - pi : rx1 + pi;
        if (std::fabs(m[0][0]) < 1e-12) {
            rz1 = pi / 2.0;
            rz2 = -pi / 2.0;
        } else {
            if (std::fabs(m[0][1]) <= std::fabs(m[0][0])) {
                y = -(m[1][0] * m[1][1] + m[2][0] * m[2][1]);
                x = 1.0 - m[1][0] * m[1][0] - m[2][0] * m[2][0];
            } else {
                y = 1.0 - m[1][1] * m[1][1] - m[2][1] * m[2][1];
                x = -(m[1][0] * m[1][1] + m[2][0] * m[2][1]);
            }
            rz1 = std::atan2(y, x);
            rz2 = (rz1 > 0.0) ? rz1 - pi : rz1 + pi;
        }
    }
    cand[0] = rx1;
    cand[1] = rx2;
    cand[4] = rz1;
    cand[5] = rz2;
}

} // namespace

// Returns 0 with angles that rebuild m within 1e-6 per entry, or, after the repair below, that
// rebuild the orthonormalised matrix instead. On -1 angles may hold a rejected combination.
int matrix_to_euler_angles(const Mat3& m, Vec3* angles)
{
    Mat3 w = m;
    Mat3 e;
    int found = 0;
    double cand[6];
    euler_candidates(w, cand);
    search_euler_angle_solution(w, cand, angles, &e, &found);
    if (found) return 0;

    Vec3 r0 = row_of(w, 0), r1 = row_of(w, 1), r2 = row_of(w, 2);
    if (vec_normalise(&r0) != 0) return -1;
    // Rows 1 and 2 are made orthonormal to row 0 and to each other. The row with the larger last
    // entry keeps its direction as far as possible, and the other is derived from it by cross
    // products.
    if (std::fabs(w.m[1][2]) > std::fabs(w.m[2][2])) {
        if (vec_cross_unit(r0, r1, &r2, 1e-6) != 0) return -1;
        if (vec_cross_unit(r2, r0, &r1, 1e-6) != 0) return -1;
    } else {
        if (vec_cross_unit(r2, r0, &r1, 1e-6) != 0) return -1;
        if (vec_cross_unit(r0, r1, &r2, 1e-6) != 0) return -1;
    }
    set_row(&w, 0, r0);
    set_row(&w, 1, r1);
    set_row(&w, 2, r2);
    euler_candidates(w, cand);
    search_euler_angle_solution(w, cand, angles, &e, &found);
    if (found) return 0;

    // Near the quarter turn of y, small errors can spoil the split between x and z, so the z
    // candidates are corrected by the angle measured between row 1 of the last trial matrix and
    // row 1 of w.
    if (std::fabs(std::fabs(w.m[0][2]) - 1.0) < 1e-5) {
        double s = 0.0;
        for (int c = 0; c < 3; ++c) s += std::fabs(e.m[1][c] * w.m[1][c]);
        double d = std::acos(clamp_unit(s));
        double rz2 = cand[5];
        // The trial matrix was built with the second z candidate, so the correction starts from
        // there; acos gives no sign, hence both directions are tried.
        cand[4] = rz2 + d;
        cand[5] = rz2 - d;
        if (d < 0.2) {
            search_euler_angle_solution(w, cand, angles, &e, &found);
            if (found) return 0;
        }
        s = 0.0;
        for (int c = 0; c < 3; ++c) s += e.m[1][c] * w.m[1][c];
        d = std::acos(clamp_unit(s));
        rz2 = cand[5];
        cand[4] = rz2 + d;
        cand[5] = rz2 - d;
        search_euler_angle_solution(w, cand, angles, &e, &found);
        if (found) return 0;
    }
    return -1;
}

// Solves p1 + t1 * d1 = p2 + t2 * d2 for unbounded lines, returning 1, or 0 with the outputs
// untouched. With p1 (0, 0), d1 (2, 0), p2 (3, -1) and d2 (0, 1), c is 2, t1 is 1.5, t2 is 1 and
// the point is (3, 0).
int intersect_lines_2d(const Vec2& p1, const Vec2& d1, const Vec2& p2, const Vec2& d2, double* t1,
                       double* t2, Vec2* x)
{
    double l1 = std::sqrt(d1.x * d1.x + d1.y * d1.y);
    double l2 = std::sqrt(d2.x * d2.x + d2.y * d2.y);
    if (l1 < 1e-6 || l2 < 1e-6) return 0;
    double c = d1.x * d2.y - d1.y * d2.x;
    // Dividing by both lengths gives the sine of the angle between the lines, so the parallel test
    // is independent of how long the directions are.
    if (std::fabs(c / (l1 * l2)) < 1e-4) return 0;
    double px = p2.x - p1.x, py = p2.y - p1.y;
    *t1 = (px * d2.y - py * d2.x) / c;
    *t2 = (px * d1.y - py * d1.x) / c;
    x->x = p1.x + *t1 * d1.x;
    x->y = p1.y + *t1 * d1.y;
    return 1;
}

void box_add_xyz(double x, double y, double z, Box3* box)
{
    const double v[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        if (v[i] < box->min[i]) box->min[i] = v[i];
        // Tested separately from the minimum, because the first point added to an inverted box
        // (min above max) has to set both sides.
        if (v[i] > box->max[i]) box->max[i] = v[i];
    }
}

void box_add_point(const Vec3& p, Box3* box)
{
    box_add_xyz(p.x, p.y, p.z, box);
}

// Writes degree zeros, then values rising by 1, then repeats of the last value. Degree 3 and count
// 8 give 0 0 0 1 2 3 3 3. If count is too small for the rising part, as with degree 3 and count 4,
// all values are 0.
void make_uniform_knots(int degree, int count, double* out)
{
    int i = 0;
    for (; i < degree && i < count; ++i) out[i] = 0.0;
    for (; i <= count - degree && i < count; ++i) out[i] = (i == 0 ? 0.0 : out[i - 1]) + 1.0;
    for (; i < count; ++i) out[i] = (i == 0 ? 0.0 : out[i - 1]);
}
