// Converters of CATIA V4 points, lines, circles, conics and constraints. Each
// takes the element values and their number and gives 0 with a new record in
// *out, or -1 with nothing stored.
#pragma once

#include "maths/vecmath.h"

struct GCO_Point;
struct GCO_String;
struct GCO_Conic;
struct GCO_Cst;

// Degrees as stored to radians, with the ten-decimal constant of the format.
double degrees_to_radians_v4(double degrees);
// sinh as the converters compute it.
double conic_sinh_v4(double u);

// The conic frame of a centre and two directions: the orientation (axes as
// columns) and the centre's coordinates in it. -1 when a direction is shorter
// than 0.01 or the two are parallel.
int conic_frame_v4(const Vec3& centre, Vec3 x, Vec3 y, Mat3* orient, Vec3* vertex);

int dr_cat_point(const unsigned char* values, int count, GCO_Point** out);
int dr_cat_line(const unsigned char* values, int count, GCO_String** out);
int dr_cat_arc(const unsigned char* values, int count, GCO_Conic** out);
int dr_cat_ellipse(const unsigned char* values, int count, GCO_Conic** out);
int dr_cat_parabola(const unsigned char* values, int count, GCO_Conic** out);
int dr_cat_hyperbola(const unsigned char* values, int count, GCO_Conic** out);
int dr_cat_conic(const unsigned char* values, int count, GCO_Conic** out);
int dr_cat_cst(const unsigned char* values, int count, GCO_Cst** out);
