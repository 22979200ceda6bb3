// The nearest point of a psurface to P over the whole parameter box: a
// search that bounds the distance from P to blocks of the net (the convex
// hull of their poles), then to the Bezier patches of the spans not ruled
// out and their quarters, with a Newton descent on the squared distance from
// the patches it cannot rule out. Reads the projection workspace of
// psurface_point_eval.h, which must hold the psurface.
//
// The hull bounds need positive weights; a rational net with a weight that
// is not positive (or not finite) is not searched.
#pragma once

struct GCO_Psurface;

// The search's answer: the parameters and the distance of the nearest point
// found.
struct Psurface_Nearest {
    double uv[2];
    double distance;
};

// Searches for a point nearer to P than the known one (null when none is
// known; its uv must be a refined answer, the foot of its own basin). 0 with
// the nearest point found when one is nearer than the known point by more
// than 1e-11 relative; 1 when none is (the known point stands); -1 when the
// net cannot be searched.
int search_psurface_nearest(const double* P, const GCO_Psurface* ps, const Psurface_Nearest* known,
                            Psurface_Nearest* out);

// Point, first and second derivatives at uv from the workspace: 18 doubles,
// S (origin added), Su, Sv, Suu, Suv, Svv. 0, or -1 when the workspace holds
// another surface, a basis cannot be evaluated or the weights sum to zero.
int eval_psurface_second_derivs(const double* uv, const GCO_Psurface* ps, double* out);
