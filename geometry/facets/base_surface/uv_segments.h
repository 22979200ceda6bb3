// Two (u,v) segments against each other.
#pragma once

// Segments a0 a1 and b0 b1: the parameters s along the first and t along the second of the point
// where their lines meet, and the sign of the cross product (a1 - a0) x (b1 - b0). 0, or -1 for
// parallel segments or one of zero length (s and t -1, sign 0).
int intersect_segments_2d(const double* a0, const double* a1, const double* b0, const double* b1,
                          double* s, double* t, int* sign);
