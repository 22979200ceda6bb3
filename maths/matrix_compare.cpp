/*
 * Compares two matrices by absolute entry differences, so the tolerance does not scale with their
 * size.
 */
#include "maths/matrix_compare.h"

#include <cmath>

int matrix_equal_tol(const Mat3& a, const Mat3& b, double tol)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(a.m[r][c] - b.m[r][c]) > tol) return 0;
    return 1;
}
