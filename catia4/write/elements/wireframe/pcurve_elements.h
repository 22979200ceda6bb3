// ZID pcurves as curve elements: the NURBS form for a truly rational curve
// with explicit knots when the caller allows it, else the polynomial form
// from the packed curve of its kind.
#pragma once

#include <cstdint>

struct GCO_Pcurve;

// Writes the pcurve as one curve element. element[0] the ordinary copy,
// element[1] the solid copy (polynomial form in the solid-writing modes).
// 0; 100 (nothing left of the curve: "Error - curve segment length too
// small\n" in the progress file); -1 for a kind letter other than z, s, n
// (nothing written); or the status of the records' writer. The NURBS form is
// taken only for kind n with nurbs_allowed, the rational flag 1 and some
// weight other than 1; all weights 1 or a negative weight give the
// polynomial form after a warning line in the progress file.
int wr_pcurve_element_catia(GCO_Pcurve* pcurve, bool nurbs_allowed, int32_t element[2]);

// The packed curve (curve_records.h) of each kind, malloc'ed, the caller
// frees it; its first halfword is 0 when nothing is left of the curve. 0, or
// 1001 when memory runs out (no packed curve then).
// Kind z: one segment, the trim range as its local limits.
int bezier_pcurve_to_packed_catia(const GCO_Pcurve* pcurve, unsigned char** packed);
// Kind s: uniform clamped knots 0 .. N - p; limits located from the trim range.
int bspline_pcurve_to_packed_catia(const GCO_Pcurve* pcurve, unsigned char** packed);
// Kind n: rational spans fitted (within surfopt when it is on), tiny
// segments removed, a trim range beyond the curve brought onto its ends (in
// the pcurve's extents too, with a warning past 5e-7), the pending view trim
// entries mapped onto the segments.
int nurbs_pcurve_to_packed_catia(GCO_Pcurve* pcurve, unsigned char** packed);
