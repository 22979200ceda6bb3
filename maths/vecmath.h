// Vector and matrix maths on 3-vectors, 2-vectors and 3x3 matrices of doubles.
//
// Two ways of applying a Mat3 are used and each operation says which:
//   row-vector form  p' = p.M  (vec_mat3_multiply, rotate_points, Transform4x3)
//   column form      p' = M.p  (mat3_apply, mat3_apply_axes)
// A frame matrix keeps its axes as columns.
#pragma once

#include <cstdint>

struct Vec3 {
    double x, y, z;
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    const double& operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};

struct Vec2 {
    double x, y;
};

// Row-major: m[r][c].
struct Mat3 {
    double m[3][3];
};

// Rows 0..2 are the images of the unit axes (carrying any uniform scale), row 3 the offset.
// p' = p.x*R0 + p.y*R1 + p.z*R2 + T.
struct Transform4x3 {
    double m[4][3];
};

// min x, min y, min z, max x, max y, max z
struct Box3 {
    double min[3];
    double max[3];
};

struct UvBox {
    double umin, vmin, umax, vmax;
};

// The 3x3 part of a transform taken alone.
Mat3 transform_mat3(const Transform4x3& t);

// Lengths, products and distances.
double vec_length(const Vec3& v);
void vec_magnitude(const Vec3& v, double* out);
void vec_dot(const Vec3& a, const Vec3& b, double* out);
double point_dot(const Vec3& a, const Vec3& b);
double dot_point(const Vec3& a, const Vec3& b);
void vec_sub(const Vec3& a, const Vec3& b, Vec3* out);
// out must be distinct from a and b.
void vec_cross(const Vec3& a, const Vec3& b, Vec3* out);
void vec_cross_xyz(const Vec3& a, const Vec3& b, Vec3* out);
void cross_vectors(const Vec3& a, const Vec3& b, Vec3* out);
int vec_cross_unit(const Vec3& a, const Vec3& b, Vec3* out, double tol);
// The distance between two points, given as three doubles each or as vectors.
double distance3(const double* a, const double* b);
double distance3(const Vec3& a, const Vec3& b);
// The three distances differ only in their return value.
double* point_distance(const Vec3& a, const Vec3& b, double* out);
double* vec_distance(const Vec3& a, const Vec3& b, double* out);
double* pt_distance(const Vec3& a, const Vec3& b, double* out);
void swap_doubles(double* a, double* b);

// Normalising.
int vec_normalise(Vec3* v);
void vec_normalise_or_zero(Vec3* v);

// Matrices.
int mat3_identity(Mat3* m);
int mat3_equal(const Mat3& a, const Mat3& b);
void triple_product(const Mat3& m, double* out);
void mat3_multiply(const Mat3& a, const Mat3& b, Mat3* out);
void vec_mat3_multiply(Vec3* v, const Mat3& m);
int rotate_points(Vec3* pts, int n, const Mat3& m);
void mat3_apply(const Mat3& m, const Vec3& v, Vec3* out);
void mat3_apply_axes(const Vec3& p, const Mat3& m, Vec3* out, Vec3* x, Vec3* y, Vec3* z);
int frame_from_axes(const Vec3& p, Vec3* x, Vec3* y, Vec3* t, Mat3* m);
int mat3_orthonormalise(Mat3* m);
int mat_invert(const double* a, int n, double* out);

// Rotations and angles.
void rotation_matrix_z(double angle, Mat3* m);
int rotation_matrix_axis_angle(double angle, const Vec3& axis, Mat3* m);
double vec_angle(const Vec3& a, const Vec3& b);
void vec_angle_from_x_axis(const Vec3& a, const Vec3& b, double* angle, double* angle_pi);
int direction_angle(const Mat3& m, double* out);
int matrix_to_euler_angles(const Mat3& m, Vec3* angles);
void euler_angles_to_matrix(const Vec3& angles, Mat3* m);
// candidates: rx1, rx2, ry1, ry2, rz1, rz2.
void search_euler_angle_solution(const Mat3& w, const double candidates[6], Vec3* angles, Mat3* e,
                                 int* found);
int intersect_lines_2d(const Vec2& p1, const Vec2& d1, const Vec2& p2, const Vec2& d2, double* t1,
                       double* t2, Vec2* x);

// Boxes and knots.
void box_add_xyz(double x, double y, double z, Box3* box);
void box_add_point(const Vec3& p, Box3* box);
// Clamped uniform knots in the stored form: d zeros, 1, 2, ..., the last value repeated.
void make_uniform_knots(int degree, int count, double* out);
