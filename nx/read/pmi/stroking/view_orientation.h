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

// One model view an annotation is shown in, as check_pmi_orient_in_views found it.
constexpr int PMI_VIEW_NAME_SIZE = 388;
struct PMI_view_struct {
    char view_name[PMI_VIEW_NAME_SIZE]; // NUL-ended, cut to fit
    tag_t view_tag;
    double matrix[9]; // the view's matrix, or the annotation's with its flipped rows negated
    int match;        // PMI_VIEW_*
};
constexpr int PMI_VIEW_FLIPPED = 0; // drawn flipped in the view: matrix holds the flipped rows
constexpr int PMI_VIEW_MATCHES = 1; // the orientations agree within the tolerance
constexpr int PMI_VIEW_OBLIQUE = 2; // accepted as an oblique orientation

// The annotation's matrix against each model view it is shown in, in NX's order: *views a new
// array of *count entries (null and 0 for an annotation in no view; freed with free_pmi_views).
// Rows whose elements are neither about 0 nor about 1 in size make a matrix oblique; rows the
// view turns by more than pi/2 are negated. Three passes at a third, two thirds and all of the
// flip tolerance (nx_reader_environment.view_matrix_tol, logged once per process) for two
// views or more, one for a single view, each pass started only while no view of an earlier one
// failed (kept a flipped row). A failed view other than the work view at the start replaces
// the current layout's work view, and stays so. 0; -1 with its error line (count 0) when the
// array cannot be had, and for a null argument. An NXException or any other is written to the
// standard output; count 0, no array, 0.
int check_pmi_orient_in_views(tag_t annotation, const double matrix[9], PMI_view_struct** views,
                              int* count);
// Frees an array check_pmi_orient_in_views made and nulls the holder (a null one is left).
void free_pmi_views(PMI_view_struct** views);
// Tests: the flip tolerance is logged again by the next check.
void reset_pmi_flip_tolerance_log();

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
// graphics, or a range outside its graphics (nothing changed); -1 for a null matrix.
int reorient_dim2_graphics(GCO_Dimension2* dimension2, int first, int end, const double first_m[9],
                           const double second_m[9]);
// Reorients symbols first .. end - 1 alike: each position carried, the angle (degrees) of an arrow
// or double arrow rebuilt from its carried direction. 0; -1 with its error line for a record
// without text, without symbols, or a range outside its symbols; -1 for a null matrix.
int reorient_dim2_symbols(GCO_Dimension2* dimension2, int first, int end, const double first_m[9],
                          const double second_m[9]);
