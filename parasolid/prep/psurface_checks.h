// Checks of a psurface run by the face structure report when a face fails in the kernel: C1
// continuity across full-multiplicity knots, and the validity of its stored knot lists. Nothing
// in the model changes; reports go to the info channel.
#pragma once

#include "geometry/maths/vecmath.h"

struct GCO_Psurface;

// Curvature from the first and second derivatives: |d1 x d2| / |d1|^3, or 0 when |d1 x d2| is
// at most 1e-6 (a straight or degenerate direction).
void curve_curvature(const Vec3& d1, const Vec3& d2, double* out);

// 1 when the surface is C1 across every interior knot of full multiplicity (or is not of kind
// n), 0 when it is not.
void psurface_c1_check(const GCO_Psurface* psurface, int* out_flag);

// Distinct knots of one direction after the knot-list check (malloc'ed, the caller's).
struct Knot_List_Check {
    int count;
    double* values;
    int* mults;
};

enum Knot_List_Dirn { KNOT_LIST_U = 0, KNOT_LIST_V = 1 };

// Validates one stored knot list (count values, ends of multiplicity degree): the ends must
// reach the degree at relative tolerance 1e-8; an interior multiplicity above the degree has the
// relative tolerance tightened by ten, down to 1e-11. Prints the check lines; 1 when the list
// passes, 0 when it fails (out keeps the distinct knots of the last pass either way, or none
// when they could not be allocated, which fails).
int check_psurface_knot_list(const double* knots, int count, int degree, Knot_List_Dirn dirn,
                             Knot_List_Check* out);

void free_knot_list_check(Knot_List_Check* check);
