// The distinct values of a stored knot vector and the insertion that turns a
// B-spline into Bezier spans: shared by the two Bezier splitters
// (bezier_pieces.h and pipe_bezier.h), which differ only in what they make of
// the spans.
#pragma once

#include <vector>

// The breaks of a knot vector with their multiplicities, and the working knots
// with every knot moved onto the break of its group.
struct Knot_Groups {
    std::vector<double> breaks;
    std::vector<int> mults;
    std::vector<double> knots;
};

// knots: n + p - 1 stored values. A knot starts a new break when it exceeds the
// current one by more than 1e-7 of the knot range, or when the current one has
// already been counted p times. false for a decreasing vector or one whose
// first p knots differ.
bool group_knots(const double* knots, int n, int p, Knot_Groups* g);

// Points (3 doubles each) and weights with every inner break inserted to
// multiplicity p: m p + 1 points, span l starting at point l p (m = breaks - 1).
// Weights are all 1 unless rational. false when the count does not come out so.
bool insert_to_full_multiplicity(const double* points, const double* weights, int n, int p,
                                 int rational, Knot_Groups* g, std::vector<double>* P,
                                 std::vector<double>* W);
