// The element writers of strings and conics for the 2D geometry writer, and
// the 2D ellipse (86), parabola (87) and hyperbola (88) elements. Records
// arrive already in the drawing's or view's plane. Each writer gives a
// status (0; 100 too small; 1994 a record not built or appended; a called
// writer's status) and an element number (-2 nothing, -4 too small).
#pragma once

#include <cstdint>

struct GCO_Conic;
struct GCO_String;

// Two-point sections become 2D lines (their ends moved to the range when it
// lies in 0..1), others 2D curves through their points; the last section's
// element is given back. A failed section stops the rest.
void wr_2d_string_catia(const GCO_String* string, double start, double end, int32_t* element,
                        int* status);
void wr_2d_circle_catia(const GCO_Conic* conic, int32_t* element, int* status);
void wr_2d_ellipse_catia(const GCO_Conic* conic, int32_t* element, int* status);
void wr_2d_parabola_catia(const GCO_Conic* conic, int32_t* element, int* status);
void wr_2d_hyperbola_catia(const GCO_Conic* conic, int32_t* element, int* status);

// Angles in degrees; parameters as the record holds them (the parabola's
// negated). An ellipse whose b exceeds a is written with the axes swapped,
// turned back by 90 degrees and its angles moved by 90, the same curve.
void put_2d_ellipse_catia(double cx, double cy, double a, double b, double rotation, double start,
                          double end, int32_t* element, int* status);
void put_2d_parabola_catia(double cx, double cy, double a, double rotation, double start,
                           double end, int32_t* element, int* status);
void put_2d_hyperbola_catia(double cx, double cy, double a, double asymptote, double rotation,
                            double start, double end, int32_t* element, int* status);

// The 80-byte conic record: e, centre, a, rotation (radians), start, end.
// Null when memory runs out.
unsigned char* build_2d_conic_data_record_catia(double e, double cx, double cy, double a,
                                                double rotation, double start, double end);

// The view angle a conic's angles turn by in a view of this matrix: acos of
// an entry picked by the largest-index row-2 term above 0.001.
double conic_view_angle_catia(const double m[3][3]);
