// A PMI annotation against the model views it is shown in (flipped where its plane is turned
// against a view, as NX draws it), the annotation its origin is aligned with, and the 2D graphics
// and termination symbols of a dimension2 carried into another plane.
//
// Matrices are nine doubles by rows. A point (x, y) of a record is carried as (x, y, z0), z0 the
// origin z of its text 0: the first matrix applied (column form), then the second, the new x and
// y kept. A direction (cos a, sin a, 0) is carried alike and its angle rebuilt by quadrant from
// atan(Y / X), in [0, 2 pi).
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Dimension2;

// The alignment value of an associative origin placed aligned with another annotation.
constexpr int PMI_ORIGIN_ALIGNED = 1;

// The annotation whose origin is placed at a point aligned (PMI_ORIGIN_ALIGNED) with another
// drafting aid or dimension: that one read by its stroked reader (nx_pmi_readers) with the PMI
// pcurves setting off for the time, into a scratch slot freed again. 0 with its tag, the
// alignment value and the eight text box extents its record holds; -1 otherwise (another origin
// type or alignment, another kind of annotation, a read that fails or stores no extents). An
// NXException or any other is written to the standard output; -1.
int check_pmi_aligned_origin(tag_t annotation, tag_t* offset_annotation, int* alignment,
                             double extents[8]);

// Reorients graphics first .. end - 1 of the record. Lines: both ends carried. Arcs: both angles
// first snapped to 0, pi/2, pi, 3 pi/2 or 2 pi when within 1e-4 of one (the sign kept), the
// origin carried, the angles rebuilt from their carried directions; where the two matrices
// mirror the plane the arc runs the other way, so its ends swap; the end is then raised by 2 pi
// where the arc crosses angle 0, and a full circle stays one. Any other geometry: an error line,
// the graphic kept as it is. 0; -1 with its error line for a record without text, without
// graphics, or a range outside its graphics (nothing changed).
int reorient_dim2_graphics(GCO_Dimension2* dimension2, int first, int end, const double first_m[9],
                           const double second_m[9]);
// Reorients symbols first .. end - 1 alike: each position carried, the angle (degrees) of an arrow
// or double arrow rebuilt from its carried direction. 0; -1 with its error line for a record
// without text, without symbols, or a range outside its symbols.
int reorient_dim2_symbols(GCO_Dimension2* dimension2, int first, int end, const double first_m[9],
                          const double second_m[9]);
