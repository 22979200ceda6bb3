// A psurface side moved onto the other surface of an edge that runs along
// it, and the edge curve made the new side curve: the side projection (the
// side's degree raised to 3, knots added at the ends of the edge's stretch,
// the side points blended towards the vertices and massaged onto the other
// surface), the side curve projection for edges tangent in part, and the
// refit of an edge curve from a side.
#pragma once

#include <vector>

#include "fixer/repair/edge_intersection_refits.h"
#include "gco/store/surface_records.h"

// P's side f (1 to 4) onto surface O; again while a vertex stays farther than
// t from the new curve, three passes in all. 0, or non-zero.
int fix_psurf_edge_projection(const Edge_Fix& f, int P, int side, int O, int pass = 0);
// A tangent-in-part edge on P's side f: onto a plane by the normal move,
// the side curve alone when the surfaces agree, else P's side curve
// massaged onto O with its ends on the vertices. 0, or a failure code.
int fix_psurf_edge_type3(const Edge_Fix& f, int P, int side, int O, int other_form);
// The edge curve becomes P's whole side curve, running the old curve's way.
// 0, or non-zero with nothing changed.
int refit_edge_from_psurf_side(GCO_Block* block, int P, int side, const Edge_Data& e);

// S's poles massaged onto O with its ends on A and B (both moved onto O).
struct Side_Curve_Fit {
    std::vector<double> points, weights, new_knots; // absolute points, 3 doubles each
    int count = 0;
};
int project_edge_pcurve_to_surface(GCO_Pcurve* S, double* A, double* B, GCO_Block* block, int O,
                                   double t, Side_Curve_Fit* out);

// The degree of direction 1 (u) or 2 (v) raised by amount. 0, or -1 with the
// psurface unchanged (also for a net of other than explicit knots).
int elevate_psurface_degree(GCO_Psurface* ps, int direction, int amount);
// The values inserted with their multiplicities into the u or v knots. 0,
// or -1 with the psurface unchanged (kind other than n, a multiplicity above
// the degree, a failed insertion).
int add_psurface_knots_u(GCO_Psurface* ps, const double* values, const int* mults, int count);
int add_psurface_knots_v(GCO_Psurface* ps, const double* values, const int* mults, int count);

// The side's geometry on a net: its direction (1 u, 2 v), the iso direction
// and value of its curve, its pole count, degree and knots.
struct Psurf_Side_Info {
    bool along_u = false;
    int iso_direction = 0; // 1 constant u, 2 constant v
    double iso_value = 0;  // normalised: 0 or 1
    int n = 0, degree = 0;
    const double* knots = nullptr;
};
bool psurf_side_info(const GCO_Psurface* ps, int side, Psurf_Side_Info* out);
// Pole i of the side.
double* psurf_side_pole(GCO_Psurface* ps, int side, int i);
