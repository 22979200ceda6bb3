// The builders of a dimension's drawn line parts from its stored points (163):
// the main line, straight or an arc, shortened or extended at its ends; its
// second part leaving one end at an angle; and the leader from the line to
// the text in one or two parts. Each fills the six component points (start,
// end, centre; centre 0, 0 for a straight part). Coincident points, a zero
// radius or a chord above the diameter give finite points, never NaN.
#pragma once

#include "catia4/read/dimension2/access/plane_vectors.h"

class Ann_Subrecord;

// The stored line of sub-record 163: side code (byte 1), P1, P2 and an arc's centre.
struct Dim_Geometry_V4 {
    int side = 0;
    P2 p1, p2, c;
};
// False when the sub-record does not hold the points.
bool read_dim_geometry_v4(const Ann_Subrecord& geometry, Dim_Geometry_V4* g);

// Q = P + a Rot(theta)(D); D is not made unit.
void offset_point_rotated(const double p[2], double a, double theta, const double d[2],
                          double q[2]);

// What the straight builders need of the annotation.
struct Line_Kind_V4 {
    int type = 0, sub_type = 0, standard = 0;
    int second_parts = 0; // C2
};

// The main line from near length a and far length b.
int dr_cat_dim_linear_line_v4(double a, double b, const Dim_Geometry_V4& g, const Line_Kind_V4& k,
                              double out[6]);
int dr_cat_dim_arc_line_v4(double a, double b, const Dim_Geometry_V4& g, double out[6]);

// The second part: length L at angle theta from one end of the main line.
struct Second_Part_V4 {
    double a = 0.0, length = 0.0, theta = 0.0;
    int end_mode = 0;
    double b = 0.0;
};
int dr_cat_dim_linear_second_v4(const Second_Part_V4& s, const Dim_Geometry_V4& g,
                                const Line_Kind_V4& k, double out[6]);
int dr_cat_dim_arc_second_v4(const Second_Part_V4& s, const Dim_Geometry_V4& g, double out[6]);

// The leader: main part of length x at angle theta, second part of length y
// at angle eta. value: an angular dimension's value (0 otherwise).
struct Leader_V4 {
    double x = 0.0, y = 0.0, theta = 0.0, eta = 0.0;
    int end_mode = 0;
    double value = 0.0;
    int type = 0;
    int measure = 1;
};
// Link place - 10, the linked line - 20.
int dr_cat_dim_linear_leader_v4(int position, const Leader_V4& l, const Dim_Geometry_V4& g,
                                double out[6]);
int dr_cat_dim_arc_leader_v4(int position, const Leader_V4& l, const Dim_Geometry_V4& g,
                             double out[6]);
// The main part's status unchanged.
int dr_cat_dim_linear_leader_second_v4(int position, const Leader_V4& l, const Dim_Geometry_V4& g,
                                       double out[6]);
int dr_cat_dim_arc_leader_second_v4(int position, const Leader_V4& l, const Dim_Geometry_V4& g,
                                    double out[6]);
