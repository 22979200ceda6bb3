// Transformation matrices and their application to objects of the work part. A matrix is 3x4,
// row-major: rows of the linear part with the translation in the fourth column (values 3, 7, 11);
// a point p goes to R p + t.
#pragma once

#include "platform/nx/nx_types.h"

constexpr int NX_TRANSFORM_VALUES = 12;
constexpr int NX_SCALE_UNIFORM = 1; // uf5944's types: one factor, or one per axis
constexpr int NX_SCALE_PER_AXIS = 2;
constexpr int NX_TRANSFORM_MOVE = 1;        // uf5947: the objects themselves are changed
constexpr int NX_TRANSFORM_KEEP_LAYER = 0;  // uf5947's destination: each object's own layer
constexpr int NX_TRANSFORM_WORK_LAYER = -1; // or the work layer, or a layer 1..256
constexpr int NX_TRANSFORM_NO_TRACE = 2;    // uf5947: no trace curves

// The matrix of a translation.
void uf5943(const double translation[3], double matrix[NX_TRANSFORM_VALUES]);
// The matrix of a scale about the origin point: type NX_SCALE_UNIFORM takes factors[0], type
// NX_SCALE_PER_AXIS factors[0..2] along X, Y and Z; every factor finite and non-zero. *status 0
// or NX_status_bad_value.
void uf5944(const int* type, const double* factors, const double origin[3],
            double matrix[NX_TRANSFORM_VALUES], int* status);
// Applies the matrix (finite, invertible) to the objects: points, lines, splines, notes, and
// arcs when the linear part is a rotation or mirror times one factor. Only moving
// (NX_TRANSFORM_MOVE) without trace curves (NX_TRANSFORM_NO_TRACE) is done; the destination layer
// NX_TRANSFORM_KEEP_LAYER, NX_TRANSFORM_WORK_LAYER or a layer. copies (count) are the objects
// themselves, *trace_group NULL_TAG. Every object is checked before any is changed: *status 0,
// NX_status_bad_tag, NX_status_wrong_type (another kind, or an arc the matrix would make an
// ellipse) or NX_status_bad_value.
void uf5947(const double matrix[NX_TRANSFORM_VALUES], const tag_t* objects, const int* count,
            const int* move, const int* layer, const int* trace, tag_t* copies, tag_t* trace_group,
            int* status);

// --- A point from one coordinate system of the work part into another: its absolute one
// (UF_CSYS_ROOT_COORDS), the WCS (UF_CSYS_ROOT_WCS_COORDS) or the work coordinates of the
// displayed part (UF_CSYS_WORK_COORDS: ours the absolute ones while no component is the work
// part). NX_status_bad_value for another code.
constexpr int UF_CSYS_ROOT_COORDS = 1;
constexpr int UF_CSYS_ROOT_WCS_COORDS = 2;
constexpr int UF_CSYS_WORK_COORDS = 3;
int UF_CSYS_map_point(int input_csys, const double input_point[3], int output_csys,
                      double output_point[3]);
