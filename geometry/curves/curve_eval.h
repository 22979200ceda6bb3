// Curve evaluation by entity type: conic (2), string (3), pcurve (6) and
// composite curve (44), by gco slot or by record.
//
// Mode 1: normalised parameters (0 start, 1 end of the kind's natural range);
// any other mode: the kind's own parameter. Derivatives are with respect to
// the kind's own parameter (the member's own for a composite curve) and never
// carry the pcurve origin. Points: 3 doubles per parameter; with derivatives 6.
#pragma once

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"

// By the entity type of the slot. -1 for another type, a bad gco id, an empty
// slot, or the failure of the kind's evaluator.
int eval_curve_pts(GCO_Data* slots, int id, int count, const double* params, int mode, double* out);
int eval_curve_pts_derivs(GCO_Data* slots, int id, int count, const double* params, int mode,
                          double* out);

// Linear interpolation on the first section of a string; parameters outside
// 0 .. npts - 1 extrapolate the end segments. 0; -1 for a string without a
// section of at least two points.
int eval_string_pts(const GCO_String* string, int count, const double* params, int mode,
                    double* out);
int eval_string_pts_derivs(const GCO_String* string, int count, const double* params, int mode,
                           double* out);

// Composite curve: c = t ncurves in mode 1, member k = trunc(c) at local
// parameter c - k (the last member at 1 beyond the end), reversed members at
// 1 minus that, each evaluated in mode 1. -1 for no members, a member that
// fails, or a composite curve that holds itself (directly or through
// another composite curve).
int eval_comp_crv_pts(GCO_Data* slots, int id, int count, const double* params, int mode,
                      double* out);
int eval_comp_crv_pts_derivs(GCO_Data* slots, int id, int count, const double* params, int mode,
                             double* out);

// Halving of a curve entity: the target slot (which must be empty) receives a
// copy of the source slot (record, header, relations, attributes, he_id), then
// the source keeps the first half and the copy the second. Conic: at the
// middle of the angle range; string: at the middle of its first segment;
// pcurve (kind n only): at the interior distinct knot nearest the middle of
// the range in the product sense, or the mean of two distinct knots. 0 or -1.
int split_conic_in_two(GCO_Data* slots, int id, int target_id);
int split_string_in_two(GCO_Data* slots, int id, int target_id);
int split_pcurve_in_two(GCO_Data* slots, int id, int target_id);
