// Cutting curves and control nets to a parameter range: a psurface net at
// one u or v parameter, a pcurve to its trim range, a curve entity to a new
// range, and the signed xy area integral of a pcurve.
#pragma once

struct GCO_Data;
struct GCO_Pcurve;

// Cut a flat net (rows of ncols 3-double points, u fastest) at v (or u),
// keeping the part before it (side 1) or after it (any other side). The
// arrays are rewritten in place and never grow. 0, or -1 (arrays unchanged).
int trim_psurface_v_knots(double* net, int ncols, int* nrows, int q, double* vknots, int rational,
                          double* weights, double v, int side);
int trim_psurface_u_knots(double* net, int* ncols, int nrows, int p, double* uknots, int rational,
                          double* weights, double u, int side);

// Applies a pcurve's trim range to its poles and knots (knot values kept).
// 0, or -1 with a message (poles, count and knots as before the call).
int trim_pcurve_extent(GCO_Pcurve** pcurve);

// New parameter range of a conic, string or pcurve entity. A string keeps
// the part of its first section between the two normalised parameters.
// 0, the pcurve trim's result, or -1 for another type.
int trim_curve_entity(GCO_Data* slots, int id, double start, double end);

// Twice the signed trapezoid integral of y dx (mode 1) or x dy (mode 2) over
// the pcurve's xy projection. 0, or -1 when the evaluation fails.
int pcurve_area_integral(GCO_Pcurve* pcurve, int mode, double* area);
