// The numbers of the free-form curve and surface readers, each named once:
// their debug levels, the fields of the B-spline block and of the NURBS
// elements, and the status of an invalid NURBS description.
#pragma once

// Debug levels: each class of lines at exactly its level.
enum Catia4_Free_Form_Debug : int {
    V4_DEBUG_CURVE_LIMITS = 8,  // the limits of every curve
    V4_DEBUG_BSPLINE_DUMP = 19, // B-spline blocks, NURBS elements and what they made
    V4_DEBUG_KEEP_PARTIAL = 200 // a partly degenerate surface does not set the read status
};

// The B-spline block (sub-record 75) of a curve or surface: a part per
// direction, each its fields then its knots when they are stored.
enum Catia4_Bspline_Block : int {
    BLOCK_LENGTH_BYTE = 0,
    BLOCK_POLES_BYTE = 2,
    BLOCK_DEGREE_BYTE = 4,
    BLOCK_RATIONAL_BYTE = 10,
    BLOCK_KNOT_TYPE_BYTE = 16,
    BLOCK_START_BYTE = 24,
    BLOCK_END_BYTE = 32,
    BLOCK_KNOTS_BYTE = 40,   // the knot vector, when stored; a part without it ends here
    BLOCK_SWAPPED_BYTES = 16 // bytes written the other way round by some writers
};
constexpr int BLOCK_POLYNOMIAL = 3; // rationality index of a polynomial
constexpr int BLOCK_UNIFORM = 1;    // knot type whose knots are not stored

// The rational index of a rational NURBS element.
constexpr int NURBS_RATIONAL = 1;

// Statuses of the NURBS readers.
enum Catia4_Free_Form_Status : int {
    V4_INVALID_DESCRIPTION = 4508, // a NURBS surface of no degree
};
