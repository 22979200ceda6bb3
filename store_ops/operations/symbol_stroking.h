// Stroking of the termination symbols of a dimension2: each symbol (arrow, double arrow, dot,
// circle, cross, plus, triangle, square) becomes line and arc graphics entries of the record
// (role "symbol", the symbol's colour and line style), and an arrow or triangle moves the end
// of the line that runs into it to its base. Geometry is 2D in the annotation's plane; symbol
// angles are degrees, arc angles radians.
//
// The strokers take the record whose graphics grow, the address of the running graphics count
// (the record's ngraphics when stroking starts; advanced past the new entries), the record whose
// symbols are read (the same record) and a symbol index. New entries are appended.
#pragma once

#include "maths/vecmath.h"

struct GCO_Dimension2;

// Strokes every symbol graphics entry g ends. 0.
int stroke_dim2_term_symbols(GCO_Dimension2* d, int* count, GCO_Dimension2* symbols, int g);

// Each: 0, or -1 (reported) for a symbol of another kind or an index outside the symbols, and
// -1 when memory runs out; nothing is added then.
int stroke_arrow_symbol(GCO_Dimension2* d, int* count, GCO_Dimension2* symbols, int s);
int stroke_circle_symbol(GCO_Dimension2* d, int* count, GCO_Dimension2* symbols, int s);
int stroke_cross_symbol(GCO_Dimension2* d, int* count, GCO_Dimension2* symbols, int s);
int stroke_plus_symbol(GCO_Dimension2* d, int* count, GCO_Dimension2* symbols, int s);
int stroke_triangle_symbol(GCO_Dimension2* d, int* count, GCO_Dimension2* symbols, int s);
int stroke_square_symbol(GCO_Dimension2* d, int* count, GCO_Dimension2* symbols, int s);

// The nine hatch lines of a filled triangle (apex triangle[0], corners triangle[1] and [2]),
// from a_k = A + t_k (T - A) to b_k = B + t_k (T - B), t = 0.1 .. 0.9, written into the record's
// graphics entries from *next on (which must exist in its array); *next is advanced.
void hatch_triangle(int* next, const Vec2* triangle, GCO_Dimension2* d, int s);

// out[k] = a + t[k] (b - a), k < n.
void interpolate_points_2d(const Vec2& a, const Vec2& b, int n, const double* t, Vec2* out);

// The point sets of the cross, plus and diameters come from arc_points_2d (conic_eval.h).
