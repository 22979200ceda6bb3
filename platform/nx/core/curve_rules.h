// Arcs, conics, splines, B-surfaces and planes as the store keeps them (Object::values), the
// rules their values obey (shared by the calls and the part loader) and the evaluation of splines
// that trimming needs.
#pragma once

#include <vector>

namespace nx {

// arc (reference: its matrix): start angle, end angle, centre x y z, radius. An arc's and a
// conic's centre are coordinates in their matrix's frame (see frame_point_to_absolute).
constexpr int arc_value_count = 6;
constexpr int arc_centre_at = 2;
// conic (subtype: its conic type; reference: its matrix): rotation, start, end, centre x y z, k1,
// k2.
constexpr int conic_value_count = 8;
constexpr int conic_centre_at = 3;
// plane: origin x y z, unit normal x y z.
constexpr int plane_value_count = 6;
// datum plane: a plane's values, then its display size (the half side of the square drawn).
constexpr int datum_plane_value_count = plane_value_count + 1;
// spline: pole count, order, start and end parameters, the pole count + order knots, then four
// values a pole (x·w, y·w, z·w, w).
constexpr int spline_header_count = 4;
// B-surface: pole counts u and v, orders u and v, the knots u, the knots v, then four values a
// pole, u fastest.
constexpr int bsurf_header_count = 4;
constexpr int pole_values = 4;
// The most poles a spline or a B-surface direction takes (ours, so that counts from a caller or a
// file stay within memory).
constexpr int max_poles = 1 << 20;

// A point given in the frame of a matrix (rows X, Y, Z at the absolute origin) in absolute
// coordinates, p0 X + p1 Y + p2 Z, and back (its dot with each row).
void frame_point_to_absolute(const double matrix[9], const double frame[3], double absolute[3]);
void absolute_point_to_frame(const double matrix[9], const double absolute[3], double frame[3]);

bool valid_arc(const double values[arc_value_count]);
bool valid_conic(int conic_type, const double values[conic_value_count]);
// Finite origin, a normal of unit length.
bool valid_plane(const double values[plane_value_count]);
// A valid plane and a finite display size above 0 whose corners are finite.
bool valid_datum_plane(const double values[datum_plane_value_count]);
// The corners of the square a datum plane is drawn as, x y z each: its side 2 x the display
// size, centred on the origin, anticlockwise about the normal n. The first side runs along u, the
// unit projection onto the plane of the absolute axis least along n (X, then Y, then Z on a
// tie); the second along n x u. Corner 1 is origin - size (u + n x u).
void datum_plane_corners(const double values[datum_plane_value_count], double corners[12]);
// The datum plane's frame as a matrix, rows u, n x u and n: the sides of its square, then its
// normal (right-handed).
void datum_plane_matrix(const double values[datum_plane_value_count], double matrix[9]);
// Counts and order within range, knots finite and not decreasing with a span between
// knots[order - 1] and knots[count], poles finite with weights above 0.
bool valid_spline_input(int count, int order, const double* knots, const double* poles);
std::vector<double> spline_values(int count, int order, const double* knots, const double* poles);
// A whole spline layout: its input valid and start < end within the knots' span.
bool valid_spline_values(const std::vector<double>& values);
struct Spline_View {
    int count = 0, order = 0;
    double start = 0, end = 0;
    const double* knots = nullptr;
    const double* poles = nullptr;
};
// The parts of a spline layout (valid_spline_values first).
Spline_View spline_view(const std::vector<double>& values);
// The point at parameter t within the knots' span.
void spline_point(const Spline_View& spline, double t, double point[3]);
// The parameter within start..end of the spline point nearest to point, and its distance.
double nearest_parameter(const Spline_View& spline, const double point[3], double* distance);

bool valid_bsurf_input(int count_u, int count_v, int order_u, int order_v, const double* knots_u,
                       const double* knots_v, const double* poles);
std::vector<double> bsurf_values(int count_u, int count_v, int order_u, int order_v,
                                 const double* knots_u, const double* knots_v, const double* poles);
bool valid_bsurf_values(const std::vector<double>& values);

} // namespace nx
