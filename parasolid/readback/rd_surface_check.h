// The surface check of faces read back from the kernel: check points of the ZID face moved onto
// the kernel face and stored on it as FACET_POINT rows (x, y, z, u, v), and points of every
// edge's ZID curve moved onto the kernel edge and stored on the edge (x, y, z each). Later
// stages compare the stored points with the surfaces and curves that carry them.
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/facets/ogl_fsurf.h"

// The check's facet tolerance worked out again at the next face (a new run, tests).
void reset_surface_check_settings();

// The facet tolerance, settled at the first call: the facet_tol option (readback_facet_tol),
// else KWL_SURF_FACET_TOL as the settings pass read it (below 1e-5: 0.01 / units_factor with an
// error line), else 0.01 / units_factor; the three "<SURF_CHCK>" lines say where it can be set.
double settle_surface_check_tolerance();

// One face read back (its he_id the kernel face tag): its check points, then every edge of it
// not yet checked. The status of check_face_facet_points, or 0 when the face gave no point.
int check_ps_faces_against_facets(GCO_Block* block, int face_id);

// The points of fs (at most KWL_MAX_FACETS as the settings pass read it, spread evenly) moved onto the kernel face where they
// lie more than 1e-6 from it and stored on the face. 0, the status of the last kernel step, or -1
// when the rows cannot be stored.
int check_face_facet_points(GCO_Data* slots, int face_id, const OGL_Fsurf* fs);

// The point of the kernel face nearest to point (model units): 0 with the distance and the point
// in model units, or -1.
int ps_face_min_distance(int face_tag, const double point[3], const double uv[2], double* distance,
                         double nearest[3]);

// Points of the edge's ZID curve moved onto the kernel edge (not where its two faces meet
// tangentially) and stored on the edge. The status of the last kernel step, or -1 when the curve
// cannot be sampled.
int check_edge_facet_points(GCO_Data* slots, int edge_id);

// The angle (radians) between the normals of the edge's two face surfaces at point. 0, or -1 when
// the edge has not two faces or a projection or normal fails.
int face_normals_angle_at_point(GCO_Data* slots, int edge_id, const double point[3], double* angle);

// Points along a curve record (string 3, conic 2, pcurve 6) no further apart than max_distance,
// turning at most max_angle and within chord_tol of the curve: *points newly allocated (3 doubles
// each, the caller frees it). 0, or -1 for another kind or a failed evaluation or allocation.
int sample_curve_points(void* curve, int type, double chord_tol, double max_angle,
                        double max_distance, int* count, double** points);
int sample_string_points(const void* string, double max_distance, int* count, double** points);
int sample_circle_points(const void* conic, double chord_tol, double max_angle, double max_distance,
                         int* count, double** points);
int sample_conic_points(const void* conic, double chord_tol, double max_angle, double max_distance,
                        int* count, double** points);
int sample_pcurve_points(void* pcurve, double chord_tol, double max_angle, double max_distance,
                         int* count, double** points);

// Sample k of n over count points: k x count / n, in 64 bits.
long long surface_check_sample_index(long long k, long long count, long long n);
