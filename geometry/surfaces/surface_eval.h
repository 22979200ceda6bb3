// Points, first partial derivatives and normals of surface records at (u, v)
// pairs, 2 doubles per pair. Points take 3 doubles per pair, derivative
// evaluations 9 (point, dP/du, dP/dv). Results: 0, or -1 when the record
// cannot be evaluated (messages on the error channel where there is one);
// points of earlier pairs may already be written.
//
// Nothing is allocated per call: work areas are fixed (degrees up to
// kBsplineMaxDegree; swept kinds take their curves a chunk of pairs at a
// time). A psurface keeps in its evaluation cache, made on its first
// evaluation and released with the record (or by any change to it), the
// knots that kinds s and z imply, its knots prepared for span searches and
// the spans of the last pair, where the next call's searches start. None of
// this changes a value: each one is what a fresh evaluation gives.
#pragma once

#include "gco/store/gco_block.h"
#include "gco/store/surface_records.h"

// Dispatch on the entity type of the slot (7, 8, 9, 10, 22, 31, 32, 33, 34);
// -1 for any other type.
int eval_surface_pts(GCO_Data* slots, int id, int n, const double* uv, double* out);
int eval_surface_pts_derivs(GCO_Data* slots, int id, int n, const double* uv, double* out);
// Unit normal at one pair, from neighbouring pairs on a degenerate side.
int eval_surface_normal_uv(GCO_Data* slots, int id, const double* uv, double* normal);

int eval_plane_pts(const GCO_Plane* plane, int n, const double* uv, double* out);
int eval_cylinder_pts(const GCO_Cylinder* cyl, int n, const double* uv, double* out);
int eval_cone_pts(const GCO_Cone* cone, int n, const double* uv, double* out);
int eval_sphere_pts(const GCO_Sphere* sphere, int n, const double* uv, double* out);
int eval_torus_pts(const GCO_Torus* torus, int n, const double* uv, double* out);
int eval_srev_pts(const GCO_Srev* srev, int n, const double* uv, double* out);
int eval_tcyl_pts(const GCO_Tcyl* tcyl, int n, const double* uv, double* out);
int eval_psurface_pts(const GCO_Psurface* ps, int n, const double* uv, double* out);

int eval_plane_pts_derivs(const GCO_Plane* plane, int n, const double* uv, double* out);
int eval_cylinder_pts_derivs(const GCO_Cylinder* cyl, int n, const double* uv, double* out);
int eval_cone_pts_derivs(const GCO_Cone* cone, int n, const double* uv, double* out);
int eval_sphere_pts_derivs(const GCO_Sphere* sphere, int n, const double* uv, double* out);
int eval_torus_pts_derivs(const GCO_Torus* torus, int n, const double* uv, double* out);
int eval_srev_pts_derivs(const GCO_Srev* srev, int n, const double* uv, double* out);
int eval_tcyl_pts_derivs(const GCO_Tcyl* tcyl, int n, const double* uv, double* out);
int eval_rsurface_pts_derivs(const GCO_Rsurface* rs, int n, const double* uv, double* out);
int eval_psurface_pts_derivs(const GCO_Psurface* ps, int n, const double* uv, double* out);
