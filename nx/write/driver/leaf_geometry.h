// The leaf-geometry restructuring of details (leaf_geom): a detail that holds both geometry and
// child dittos gives its dittos to the detail above it, each moved by the placement it had, and
// every other instance of the detail gets its own moved copies. process_geometry_nodes itself is
// declared in subparts.h, where the driver finds it.
#pragma once

#include "maths/vecmath.h"

struct GCO_Data;
struct GCO_Ditto;

// The placement of a ditto (matrix m row by row, then offset; scale x) taken apart: T the
// placement as a row-form 4x3 (its rows x times m's rows, its offset m's; written with the axes
// as columns it is x times m's transpose), s = x |first row of m|, R = x m / s with no offset, and
// the determinant of T.
void split_ditto_transform(const double m[12], double x, Transform4x3* t, double* s, Mat3* r,
                           double* determinant);

// A ditto moved by a placement: its scale times s, its offset through T, its matrix followed by
// the rotation R. 0, or -1 for no ditto record.
int transform_object_ditto(GCO_Ditto** ditto, const Transform4x3& t, const Mat3& r, double s);

// 1 when a member of the detail is a point, conic, string, pcurve, psurface, tcylinder,
// srevolution, plane, face, brep solid, open solid, fsol, psol or csol; else 0.
int detail_has_geometry(GCO_Data* slots, int count, int detail_id);
// The first detail (type 35) in id order whose members hold the id, or -1.
int find_detail_of_member(GCO_Data* slots, int count, int gco_id);
// The first ditto in id order placing the detail, or -1.
int find_ditto_of_detail(GCO_Data* slots, int count, int detail_id);
