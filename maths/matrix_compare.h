// Entry-by-entry comparison of two 3x3 matrices within a tolerance.
#pragma once

#include "maths/vecmath.h"

// 1 when every entry of a differs from the same entry of b by at most tol (a difference that is
// not a number counts as within), 0 at the first larger difference, row by row.
int matrix_equal_tol(const Mat3& a, const Mat3& b, double tol);
