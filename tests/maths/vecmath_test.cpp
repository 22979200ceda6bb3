#include <gtest/gtest.h>

#include <cmath>

#include "maths/vecmath.h"

namespace {
const double kPi = 4.0 * std::atan(1.0);
}

TEST(Vecmath, NormaliseThresholds)
{
    struct Case {
        double x;
        int result;
        double after;
    } cases[] = {{1e-5, 0, 1.0}, {0.99e-5, -1, 0.99e-5}, {3.0, 0, 1.0}};
    for (const Case& c : cases) {
        Vec3 v{c.x, 0, 0};
        EXPECT_EQ(vec_normalise(&v), c.result) << c.x;
        EXPECT_DOUBLE_EQ(v.x, c.after);
    }
    Vec3 a{1e-5, 0, 0}, b{0.9e-5, 0, 0};
    vec_normalise_or_zero(&a);
    vec_normalise_or_zero(&b);
    EXPECT_DOUBLE_EQ(a.x, 1.0);
    EXPECT_EQ(b.x, 0.0);
}

TEST(Vecmath, CrossUnit)
{
    Vec3 out{9, 9, 9};
    EXPECT_EQ(vec_cross_unit(Vec3{0, 0, 0}, Vec3{1, 0, 0}, &out, 1e-9), -1);
    EXPECT_EQ(out.x, 9.0);
    EXPECT_EQ(vec_cross_unit(Vec3{1, 0, 0}, Vec3{2, 0, 0}, &out, 1e-9), -1);
    EXPECT_EQ(out.z, 0.0);
    EXPECT_EQ(vec_cross_unit(Vec3{2, 0, 0}, Vec3{0, 3, 0}, &out, 1e-9), 0);
    EXPECT_DOUBLE_EQ(out.z, 1.0);
}

TEST(Vecmath, AnglesExact)
{
    EXPECT_EQ(vec_angle(Vec3{1, 2, 3}, Vec3{1, 2, 3}), 0.0);
    EXPECT_EQ(vec_angle(Vec3{1, 2, 3}, Vec3{-1, -2, -3}), kPi);
    EXPECT_EQ(vec_angle(Vec3{1, 0, 0}, Vec3{0, 5, 0}), kPi / 2);
    EXPECT_EQ(vec_angle(Vec3{0, 0, 0}, Vec3{0, 5, 0}), 0.0);
    double a, b;
    vec_angle_from_x_axis(Vec3{0, -1, 0}, Vec3{0, 0, 0}, &a, &b);
    EXPECT_DOUBLE_EQ(a, 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(b, 5 * kPi / 2);
}

TEST(Vecmath, MatricesAndFrames)
{
    Mat3 r;
    EXPECT_EQ(rotation_matrix_axis_angle(0.5, Vec3{0, 0, 1.0000000001}, &r), -1);
    Mat3 a{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, b = a;
    b.m[0][1] = 1e-6;
    EXPECT_EQ(mat3_equal(a, b), 1);
    b.m[0][1] = 2e-6;
    EXPECT_EQ(mat3_equal(a, b), 0);
    // Sheared frame: z column keeps its direction.
    Mat3 s{{{1, 0, 0}, {0, 1, 0}, {0.5, 0, 2}}};
    ASSERT_EQ(mat3_orthonormalise(&s), 0);
    EXPECT_DOUBLE_EQ(s.m[2][2], 1.0);
    EXPECT_NEAR(s.m[2][0], 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(s.m[0][0], 1.0);
    EXPECT_DOUBLE_EQ(s.m[1][1], 1.0);
    Vec3 x{2, 0, 0}, y{4, 0, 0}, t;
    Mat3 f;
    EXPECT_EQ(frame_from_axes(Vec3{1, 1, 1}, &x, &y, &t, &f), -1);
    EXPECT_DOUBLE_EQ(x.x, 1.0);
    double det;
    triple_product(Mat3{{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}, &det);
    EXPECT_EQ(det, -1.0);
    Vec3 p{1, 2, 3};
    vec_mat3_multiply(&p, Mat3{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}});
    EXPECT_EQ(p.x, -2.0);
    EXPECT_EQ(p.y, 1.0);
}

TEST(Vecmath, EulerRoundTrip)
{
    Mat3 id;
    mat3_identity(&id);
    Vec3 angles{9, 9, 9};
    ASSERT_EQ(matrix_to_euler_angles(id, &angles), 0);
    EXPECT_EQ(angles.x, 0.0);
    EXPECT_EQ(angles.y, 0.0);
    EXPECT_EQ(angles.z, 0.0);
    for (Vec3 in : {Vec3{0.3, -0.7, 1.1}, Vec3{2.5, 0.2, -2.9}, Vec3{0.0, kPi / 2, 0.4}}) {
        Mat3 m, back;
        euler_angles_to_matrix(in, &m);
        ASSERT_EQ(matrix_to_euler_angles(m, &angles), 0);
        euler_angles_to_matrix(angles, &back);
        EXPECT_EQ(mat3_equal(m, back), 1);
    }
    Mat3 m02{{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    ASSERT_EQ(matrix_to_euler_angles(m02, &angles), 0);
    EXPECT_EQ(angles.x, 0.0);
}

TEST(Vecmath, InvertAndLines)
{
    const double tri[9] = {2, -1, 0, -1, 2, -1, 0, -1, 2};
    double inv[9];
    ASSERT_EQ(mat_invert(tri, 3, inv), 0);
    const double want[9] = {0.75, 0.5, 0.25, 0.5, 1.0, 0.5, 0.25, 0.5, 0.75};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(inv[i], want[i], 1e-12);
    const double swapped[4] = {0, 1, 1, 0};
    EXPECT_EQ(mat_invert(swapped, 2, inv), -1);
    double t1, t2;
    Vec2 x;
    EXPECT_EQ(intersect_lines_2d(Vec2{0, 0}, Vec2{1, 0}, Vec2{1, -1}, Vec2{0, 2}, &t1, &t2, &x), 1);
    EXPECT_DOUBLE_EQ(x.x, 1.0);
    EXPECT_DOUBLE_EQ(t2, 0.5);
    EXPECT_EQ(
        intersect_lines_2d(Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 0.99e-4}, &t1, &t2, &x), 0);
}

TEST(Vecmath, UniformKnots)
{
    double k[8];
    make_uniform_knots(3, 8, k);
    const double want[8] = {0, 0, 0, 1, 2, 3, 3, 3};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(k[i], want[i]);
    Box3 box{{1, 1, 1}, {1, 1, 1}};
    box_add_xyz(-1, 2, 1, &box);
    EXPECT_EQ(box.min[0], -1.0);
    EXPECT_EQ(box.max[1], 2.0);
}

// The z rotation turns a row vector counter-clockwise (p' = p.M), and the
// direction angle read from a first row (c, s) by quadrant: -a in the first,
// pi - a in the second, a where s <= 0.
TEST(Vecmath, RotationAboutZAndDirectionAngle)
{
    const double pi = 4.0 * std::atan(1.0);
    Mat3 m;
    rotation_matrix_z(pi / 2, &m);
    Vec3 p{1, 0, 5};
    vec_mat3_multiply(&p, m);
    EXPECT_NEAR(p.x, 0.0, 1e-15);
    EXPECT_NEAR(p.y, 1.0, 1e-15);
    EXPECT_EQ(p.z, 5.0);
    const struct {
        double a, expected;
    } cases[] = {{0.5, -0.5}, {-0.5, 0.5}, {2.5, pi - 2.5}, {-2.5, 2.5}, {0.0, 0.0}, {-pi, pi}};
    for (const auto& c : cases) {
        rotation_matrix_z(c.a, &m);
        double angle = 99;
        EXPECT_EQ(direction_angle(m, &angle), 0);
        EXPECT_NEAR(angle, c.expected, 1e-12) << c.a;
    }
}

// Angles from a rotation matrix give the matrix back, also at gimbal lock
// (ry = +-pi/2) and for a matrix slightly off orthonormal; a matrix with a
// zero first row has no angles.
TEST(Vecmath, EulerAnglesRoundTrip)
{
    const double pi = 4.0 * std::atan(1.0);
    const Vec3 cases[] = {{0.1, 0.2, 0.3},    {-1.2, 0.7, 2.9},     {3.0, -1.4, -0.2},
                          {0.4, pi / 2, 1.1}, {0.4, -pi / 2, -2.0}, {0, 0, 0}};
    for (const Vec3& a : cases) {
        Mat3 m, back;
        euler_angles_to_matrix(a, &m);
        Vec3 got{9, 9, 9};
        ASSERT_EQ(matrix_to_euler_angles(m, &got), 0) << a.x << " " << a.y << " " << a.z;
        euler_angles_to_matrix(got, &back);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(back.m[r][c], m.m[r][c], 1e-9) << a.x;
    }
    Mat3 skewed;
    euler_angles_to_matrix(Vec3{0.3, 0.2, 0.1}, &skewed);
    skewed.m[1][0] += 1e-4; // no longer exactly a rotation
    Vec3 got;
    EXPECT_EQ(matrix_to_euler_angles(skewed, &got), 0);
    Mat3 zero{};
    EXPECT_EQ(matrix_to_euler_angles(zero, &got), -1);
}

// A rotation about a unit axis, in the column-vector form: about z it is
// the transpose of the row-vector z rotation; a non-unit axis is refused.
TEST(Vecmath, AxisAngleRotation)
{
    Mat3 a, z;
    ASSERT_EQ(rotation_matrix_axis_angle(0.7, Vec3{0, 0, 1}, &a), 0);
    rotation_matrix_z(0.7, &z);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(a.m[r][c], z.m[c][r], 1e-15);
    // a quarter turn about y takes x to -z (the first column)
    Mat3 y;
    ASSERT_EQ(rotation_matrix_axis_angle(2.0 * std::atan(1.0), Vec3{0, 1, 0}, &y), 0);
    EXPECT_NEAR(y.m[0][0], 0.0, 1e-15);
    EXPECT_NEAR(y.m[2][0], -1.0, 1e-15);
    EXPECT_NEAR(y.m[1][1], 1.0, 1e-15);
    EXPECT_EQ(rotation_matrix_axis_angle(0.7, Vec3{0, 0, 2}, &a), -1);
}

// Whole lengths where the squares sum to a square, so the root is exact; either order, and the
// vector form agrees with the array form to the bit.
TEST(Vecmath, Distance3OfPointsAndVectors)
{
    struct Case {
        double a[3], b[3];
        double expected;
    } cases[] = {
        {{0, 0, 0}, {3, 4, 0}, 5.0},
        {{1, 2, 3}, {1, 2, 3}, 0.0},
        {{-1, -2, -2}, {0, 0, 0}, 3.0},
        {{1, 1, 1}, {3, 4, 7}, 7.0}, // 2, 3, 6
        {{0.5, 0, 0}, {0, 0, 1.5}, std::sqrt(2.5)},
        {{-4, 0, 0}, {4, 0, 0}, 8.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(distance3(c.a, c.b), c.expected);
        EXPECT_EQ(distance3(c.b, c.a), c.expected);
        const Vec3 va{c.a[0], c.a[1], c.a[2]}, vb{c.b[0], c.b[1], c.b[2]};
        EXPECT_EQ(distance3(va, vb), c.expected);
    }
}
