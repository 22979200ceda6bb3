// ZID pcurves into kernel B-spline curves: the kernel's form of a pcurve in a sense (clamped
// knots, scaled control points), the smoothing of straight joints of cubics, and the build with
// its one retry without degenerate end spans.
#pragma once

#include <vector>

struct GCO_Pcurve;

// A B-spline curve as CRBSPC takes it: count points of dimension 3 (x y z) or 4 (x y z w),
// count + order knots.
struct Ps_Bspline_Data {
    int dimension = 3;
    int order = 0;
    int count = 0;
    std::vector<double> points;
    std::vector<double> knots;
};

// The kernel's form of the pcurve: kind n's stored knots with the first and last repeated once
// more (the clamped uniform ones for other kinds); sense -1 reverses the knots (knot j becomes
// K[m-1] - K[m-1-j]) and the points; points (point + origin) / scale_factor, the weight as
// fourth value when rational. 0, or -1 for a record without points, knots or degree.
int ps_bspline_data(const GCO_Pcurve* pcurve, int sense, Ps_Bspline_Data* data);

// A cubic's interior knot of full multiplicity whose joint point lies on the segment between its
// neighbours loses one copy and the joint point; the knots after it move so that the next one
// becomes H = K[B-3] + (K[B] - K[B-3]) |E-G| / |F-G| (when it differs by more than 1e-7 of the
// knot range). Knots smaller than their predecessor by less than that are then set equal to it.
// Other degrees keep their joints. One pass over the arrays.
void smooth_straight_joints(Ps_Bspline_Data* data);

// The pcurve, trimmed in place ("Error trimming gco curve \n" and the write status when that
// fails; the build goes on), as a kernel B-spline curve in the sense. A refusal with fix_degen on
// removes degenerate end spans of the record (1e-5 mm) and, when that removed any, builds once
// more. 0, or -1 after "Error %d in creation of pcurve\n".
int create_ps_bspline_curve(GCO_Pcurve* pcurve, int sense, int* tag);
