// In-place moves of the curve records: rotation and translation of conics,
// strings and pcurves by a Transform4x3 (row vectors, p' = p.R + T), and the
// moving of one end of a curve onto a given point. Every operation takes the
// address of the record's holder and returns 0, or -1 when it is empty.
#pragma once

#include "maths/vecmath.h"

struct GCO_Conic;
struct GCO_Pcurve;
struct GCO_String;

// orient becomes R^T.orient, then the vertex moves by the offset row taken
// along the conic's new axes.
int rotate_conic(const Transform4x3& t, GCO_Conic** conic);
int rotate_conic_orient(const Transform4x3& t, GCO_Conic** conic);
int translate_conic(const double* offset, GCO_Conic** conic);

// Adds the translation to each of n consecutive points; 0.
int translate_point_array(Vec3* points, int n, const Vec3& translation);

int rotate_string(const Transform4x3& t, GCO_String** string);
int translate_string(const double* offset, GCO_String** string);
int transform_string(const Transform4x3& t, GCO_String** string);

// Poles and origin rotated; the evaluation cache dropped.
int transform_pcurve_poles(const Transform4x3& t, GCO_Pcurve** pcurve);
// Poles moved, origin kept; the evaluation cache dropped.
int translate_pcurve(const double* offset, GCO_Pcurve** pcurve);
int transform_pcurve(const Transform4x3& t, GCO_Pcurve** pcurve);
// Moves the origin onto the first pole (origin + pole 0) and makes every pole relative to it:
// the first pole becomes (0, 0, 0), weights and the curve in space stay; the evaluation cache
// is dropped. Nothing for a null pcurve or one without poles.
void rebase_point_list(GCO_Pcurve* pcurve);

// Move the start (which 0) or end (which 1) onto point; -1 for another which.
// An arc is rebuilt through its other end and middle; another conic only
// accepts a point already at that end.
int set_conic_end_point(GCO_Conic* conic, const double* point, int which);
int set_string_end_point(GCO_String* string, const double* point, int which);
int set_pcurve_end_point(GCO_Pcurve* pcurve, const double* point, int which);
