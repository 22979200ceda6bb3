// The massaging of B-spline curves onto curve entities and of psurface sides
// onto target pcurves (the engine and the massage onto surfaces are
// fixer/core/point_massage.h and fixer/core/edge_massage.h).
#pragma once

#include "fixer/core/edge_massage.h"
#include "fixer/solvers/psurf/psurf_edge_refits.h"

// Massages the pcurve's B-spline (n poles of degree p, knots, absolute
// poles moved in place, weights when rational) onto the curve entity of slot
// target_curve (each point's target its projection at t / 100). A trimmed
// pcurve is cut to its trim first. When no knot had to be added it goes on
// with massage_points_to_surfaces onto surf1 (and surf2 by mode); surf1
// below 0 stores the curve into the pcurve instead. Otherwise the finer
// levels run in massage_points_to_curve_level. Knots asked per check point:
// 10, 5, 3, 2 above 5000, 500, 25, 5 t, else 1. 0 fitted, -1 otherwise.
int massage_points_to_curve(GCO_Block* block, int target_curve, int surf1, int surf2,
                            GCO_Pcurve* pcurve, double t, int n, int p, const double* knots,
                            double* poles, const double* weights, int rational, int level,
                            int mode);
// The finer levels: the converged curve is stored into the pcurve with its
// first pole as the new origin.
int massage_points_to_curve_level(GCO_Block* block, int target_curve, GCO_Pcurve* pcurve, double t,
                                  int n, int p, const double* knots, double* poles,
                                  const double* weights, int rational, int level);

// Massages a boundary of a psurface (the side's count poles of degree
// degree on its knots, absolute poles in poles, weights when rational) onto
// the target pcurve, with tolerance s.gap_tol. A target with the uv curve mark
// gives each point its projection onto the marked surface instead; the
// pcurve then only gives the parameter. Points whose parameter lies more than
// 5% of the target's range past its ends have no target; check points past
// the ends count on the first two levels only. Knots asked: 10, 5, 3, 2 above
// 1000, 100, 10, 4 t, else 1. On convergence the boundary is written with
// fix_psurf_to_points, the knots added inserted into the whole net. 0 fitted
// and written; -1 otherwise; or the write's result.
int massage_points_to_surface(GCO_Block* block, const Psurf_Side& s, GCO_Pcurve* target,
                              double* poles, const double* weights, int rational, int level);

// The knots of refined (count nr) that the net's knots of the side's
// direction (count nn) lack, walking both with tolerance 1e-9 of the range.
std::vector<double> knots_to_add(const double* refined, int nr, const double* net, int nn);
