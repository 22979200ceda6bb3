// Points where objects meet, points and normals of faces, and planes by point and normal.
// Included from nx_uf.h; the rules of nx_uf.h's opening hold.
#pragma once

#include "platform/nx/nx_tokens.h"

// --- Intersections. One point record: its kind (NX_INTERSECT_POINT), the point and the
// parameters of the point on each object (a curve's in [0], a face's u, v).
struct UF_MODL_intersect_info_s {
    int intersect_type = NX_INTERSECT_POINT;
    double point[3] = {0, 0, 0};
    double object_1_parm[2] = {0, 0};
    double object_2_parm[2] = {0, 0};
};
using UF_MODL_intersect_info_p_t = UF_MODL_intersect_info_s*;
// The points where a point or a line meets a plane or a face of a body, within tolerance (for a
// point: the plane's or face's point nearest it):
// *count records in *intersections, each record and the array allocated (UF_free each, then the
// array; none when *count is 0).
int UF_MODL_intersect_objects(tag_t object1, tag_t object2, double tolerance, int* count,
                              UF_MODL_intersect_info_p_t** intersections);

// --- Faces of bodies. The face's point closest to reference and its parameters there.
int UF_MODL_ask_face_parm(tag_t face, const double reference[3], double parm[2],
                          double face_point[3]);
// At the parameters: the point, the first and second derivatives in u and v, the unit normal
// (out of the material; a sheet's along its face's normal) and the two principal radii (0 along
// a flat direction).
int UF_MODL_ask_face_props(tag_t face, const double parm[2], double point[3], double u1[3],
                           double v1[3], double u2[3], double v2[3], double unit_norm[3],
                           double radii[2]);

// --- The plane (UF_plane_type, 0) through origin with the normal (not of length 0).
int UF_MODL_create_plane(const double origin[3], const double normal[3], tag_t* plane);

// --- Surface evaluators of faces. The closest point of the face (within its bounds) to a
// point, its parameters and its distance.
struct UF_EVALSF_s;
using UF_EVALSF_p_t = UF_EVALSF_s*;
struct UF_EVALSF_pos3_s {
    double distance = 0;
    double uv[2] = {0, 0};
    double pnt3[3] = {0, 0, 0};
};
using UF_EVALSF_pos3_t = UF_EVALSF_pos3_s;
int UF_EVALSF_initialize(tag_t face, UF_EVALSF_p_t* evaluator);
int UF_EVALSF_find_closest_point(UF_EVALSF_p_t evaluator, const double point[3],
                                 UF_EVALSF_pos3_t* position);
int UF_EVALSF_free(UF_EVALSF_p_t* evaluator);
