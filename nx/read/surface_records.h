// Plane and psurface records from NX data, for the part reader's surface entities and the feature
// readers' datum planes. They fill only the record; the caller gives the slot its header.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// A unit vector normal to the normal: the component of least magnitude dropped (x when |x| < |y|
// and |x| < |z|; y when |y| <= |x| and |y| < |z|; else z), the other two swapped with one negated.
// 0, or -1 when the result is shorter than 1e-10.
int plane_x_axis_from_normal(const double normal[3], double axis[3]);
// A plane (type 22): a, b, c the normal as given (not normalised), d = -(normal . origin), org the
// origin, uvec from plane_x_axis_from_normal, vvec = normal x uvec. 0; -1 no memory; -2 no axis
// (nothing stored).
int build_plane_record_ug(const double origin[3], const double normal[3], void** record);
// A psurface (type 7, mode 802) from NX poles (four values each, x·w, y·w, z·w, w, u fastest)
// and knot vectors of order + poles values: poles relative to the first pole, weights relative to
// its weight, knots from their second value on; a closed direction trimmed from knot order - 1 to
// knot poles. 0; -1 no memory; -2 the psurface could not be made; -3 a closed direction could not
// be trimmed.
int build_bsurface_record_ug(int poles_u, int poles_v, int order_u, int order_v, int closed_u,
                             int closed_v, const double* knots_u, const double* knots_v,
                             const double* poles, void** record);
// The plane of an NX plane or datum plane (uf5375; its failure reported) as the slot's record,
// its origin in output units (nx_length_factor). 0, or -1 with the slot left as it was.
int ask_plane_data_ug(tag_t tag, GCO_Data* slot);
