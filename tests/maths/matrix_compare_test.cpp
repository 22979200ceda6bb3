// Comparison of 3x3 matrices within a tolerance.
#include "maths/matrix_compare.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MatrixCompare, EveryEntryWithinTheToleranceInclusive)
{
    Mat3 a{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
    struct Case {
        int row, col;
        double delta;
        int equal;
    } cases[] = {
        {0, 0, 0.0, 1},
        {2, 2, 0.25, 1},       // exactly the tolerance
        {1, 2, -0.2500001, 0}, // just beyond, either sign
        {2, 1, NAN, 1},        // not a number: within
    };
    for (const Case& c : cases) {
        Mat3 b = a;
        b.m[c.row][c.col] += c.delta;
        EXPECT_EQ(matrix_equal_tol(a, b, 0.25), c.equal) << c.row << c.col;
    }
}
