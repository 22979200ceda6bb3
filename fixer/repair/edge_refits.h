// The edge refits between two surfaces, by how the surfaces meet along the
// edge: fix_edge_type2 (transverse), fix_edge_type3 (tangent in part) and
// fix_edge_type0 (tangent or nearly), each choosing a method from the kinds
// of the two surfaces and the edge's forms on them. Each takes a copy of the
// edge's entry (its forms may change in the copy, never in the table) and
// returns 0 on success, non-zero on failure.
#pragma once

#include "fixer/repair/edge_intersection_refits.h"
#include "gco/store/surface_records.h"

int fix_edge_type2(const Edge_Fix& f);
int fix_edge_type3(const Edge_Fix& f);
int fix_edge_type0(const Edge_Fix& f);

// A transverse edge with side forms on both surfaces, and on one.
int fix_edge_type2_sides(const Edge_Fix& f);
int fix_edge_type2_side(const Edge_Fix& f);

// Bit 0: the edge reaches the start of surface s's side (form 1 to 4) on its
// face's box; bit 1: its end. 0, or -1 when a vertex cannot be projected.
int edge_side_coverage(GCO_Block* block, int s, int form, const Edge_Data& e, int* coverage);
// The share |t1 - t2| / range of psurface P's side (form 1 to 4) between
// the two points; 2 when the side curve or a projection fails.
double psurf_side_fraction(GCO_Psurface* P, int form, const double* V1, const double* V2,
                           double tol);

// A tangent edge on psurface P's side fP, O the other surface with form fO.
int fix_psurf_edge_type0(const Edge_Fix& f, int P, int fP, int O, int fO);
// Q's side fQ made identical to P's side fP when both corners coincide. 0, or -1 unchanged.
int match_psurf_sides(GCO_Block* block, int P, int fP, int Q, int fQ);
// A tangent edge on a tcyl or srev side: the surface becomes a psurface.
int fix_edge_type0_sur(const Edge_Fix& f);
// A tangent edge on an interior iso line near the face's box: the surface trimmed there.
int fix_edge_type0_tsur(const Edge_Fix& f);

// The directions of degree 1 raised to degree n by splitting each span into
// n equal parts. 0 with a new psurface, -1 when no direction is linear.
int raise_linear_psurface_degree(const GCO_Psurface* ps, int n, GCO_Psurface** out);
// The surface trimmed at an iso value (direction 1 u, 2 v), keeping the
// high side (side 1: [low, high] from low) or the low side (side 2); a
// psurface's value snapped to a knot within 0.001 of its span.
int trim_surface_at_iso(GCO_Block* block, int s, int direction, int side, double low, double high);
// 1 when the value was moved onto a knot of the direction within the
// fraction of its neighbouring span, else 0.
int snap_to_psurface_knot(const GCO_Psurface* ps, double* value, int direction, double fraction);
