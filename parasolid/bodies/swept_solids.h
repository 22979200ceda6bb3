// Linear and rotational sweep primitives made into kernel solids, one per contour of their
// profile: the kernel's two sweep methods first (method 2 sweeps a minimum body with the contour
// scribed on it, method 1 a planar face built from the contour's curves), and when both fail the
// primitive's B-rep conversion, each brep solid built as a body.
#pragma once

#include "gco/store/gco_block.h"

// The primitive's slot (a psol of kind 8, linear sweep, or kind 6, rotational sweep) and the
// model. *nbodies and *bodies (malloc'ed here, one entry per contour; the caller frees it) get
// the bodies made. 0, or the failure: "Error in contour curves for primitive\n" when the
// profile's pcurves cannot be separated; -1 when the conversion fails; otherwise the last
// build's result. A body beyond the number of contours is refused with "ERROR : Unexpected no of
// solids created\n" (write status 1).
int create_ps_linear_swept_solid(const GCO_Data* primitive, GCO_Block* block, int* nbodies,
                                 int** bodies);
int create_ps_rotational_swept_solid(const GCO_Data* primitive, GCO_Block* block, int* nbodies,
                                     int** bodies);

// One method (1 or 2) over every contour of the primitive; each contour's body is appended to
// bodies (room for one per contour). 0 when every contour was swept, else the first failure's
// code (the contours that failed are left out).
int sweep_ps_linear(const GCO_Data* primitive, GCO_Block* block, int method, int* nbodies,
                    int* bodies);
int sweep_ps_rotational(const GCO_Data* primitive, GCO_Block* block, int method, int* nbodies,
                        int* bodies);

// The body at the next of the capacity places of bodies. 0, or -1 when they are all taken: "ERROR
// : Unexpected no of solids created\n", write status 1, the body not stored.
int store_swept_body(int body, int capacity, int* nbodies, int* bodies);

// The pcurves among the count gco ids whose first (or last) two control points coincide within
// 1e-5 mm have the second (second-last) moved towards the third (third-last): a tenth of the way,
// or 100 x 1e-5 mm when the third lies more than 1000 x 1e-5 mm away. In place; other entities
// are passed over. 0, or -1 for such a pcurve of fewer than three points or whose third point
// lies within 10 x 1e-5 mm.
int separate_coincident_end_points(int count, const int* ids, GCO_Block* block);
