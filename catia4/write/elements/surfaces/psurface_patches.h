// B-spline control nets split into Bezier patches at their knots and turned
// into power basis, as the patchwork form of surface elements stores them;
// rational patches replaced by polynomial ones (rational_patches.h), at
// fixed degrees or within a tolerance at degrees common to all patches.
//
// Net: ncols x nrows points of 3 doubles, u index fastest ((row ncols + col)
// -th), with as many weights when rational. Knots in the stored form: ncols
// + du - 1 values in u (the clamped vector without its outermost knots), the
// same in v.
#pragma once

#include <vector>

struct Catia_Patch_Net {
    const double* points = nullptr;
    int ncols = 0, nrows = 0;
    int du = 0, dv = 0;
    const double* uknots = nullptr;
    const double* vknots = nullptr;
    int rational = 0;
    const double* weights = nullptr;
};

// a x b patches, u index major, each (du + 1) (dv + 1) points of power-basis
// coefficients (the coefficient of u^i v^k at k (du + 1) + i).
struct Catia_Power_Patches {
    std::vector<double> coefficients;
    int a = 0, b = 0;
    int du = 0, dv = 0; // the patches' degrees
};

// Power-basis coefficients of a Bezier patch of (du + 1) (dv + 1) points (u
// fastest): a(i, k) = C(du, i) C(dv, k) sum over j <= i, l <= k of C(i, j)
// (-1)^(i - j) C(k, l) (-1)^(k - l) P(j, l).
void bezier_patch_to_monomial(const double* points, int du, int dv, double* coefficients);

// Splits the net at its knots (a knot above multiplicity du in u is dropped
// with a column; one above dv in v refuses the net), every interior knot
// raised to full multiplicity; rational patches approximated at degrees 9
// (or as the net's degrees and shape decide). 0, or -1 after an error line
// for a net that cannot be split or a fit that fails.
int bspline_net_to_power_patches(const Catia_Patch_Net& net, Catia_Power_Patches* out);

// The same for a rational net within the tolerance: every patch from the
// degrees the one before reached (at least 3), all of them again at the
// final degrees when a later patch needed more; the error and the degrees
// reported. A non-rational net goes to bspline_net_to_power_patches. 0 or -1.
int bspline_net_to_power_patches_opt(const Catia_Patch_Net& net, int highest, double tolerance,
                                     Catia_Power_Patches* out);
