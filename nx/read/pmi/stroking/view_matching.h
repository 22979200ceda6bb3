// What the view checks and the reorientations of stroked PMI share: matrices as nine doubles by
// rows (rows the X, Y and Z axes), boxes of eight doubles (corners 0 to 3 as x, y), and what
// both view checks decide alike (check_pmi_orient_in_views and its base-angle variant for
// stroked dimensions): a matrix's obliqueness, the match of the annotation's matrix against one
// view, the rows flipped, the failed view made the work view, the passes over the views with the
// tolerance loosened; the view-facing matrix object tried on the annotation and its own given
// back. Not for other callers.
#pragma once

#include "maths/vecmath.h"
#include "nx/read/pmi/stroking/view_orientation.h"

#include <functional>

namespace NXOpen {
class Part;
class View;
struct Matrix3x3;
} // namespace NXOpen

// The line that frames a view's logged angles.
constexpr const char* PMI_RULE_LINE =
    "INFO : ----------------------------------------------------------\n";

Mat3 pmi_to_mat3(const double m[9]);
Mat3 pmi_to_mat3(const NXOpen::Matrix3x3& m);
void pmi_store_matrix(const Mat3& m, double out[9]);
void pmi_transpose(const double m[9], double t[9]);
// m applied to p in column form (p' = m.p).
Vec3 pmi_apply(const double m[9], const Vec3& p);
Vec3 pmi_row(const double m[9], int i);
// The three rows, each in the format (three doubles).
void pmi_log_rows(const double m[9], const char* format);
// The box under its title as a frame, corners 2 and 3 over corners 0 and 1.
constexpr int PMI_BOX_VALUES = 8;
void pmi_log_box(const char* title, const double box[PMI_BOX_VALUES]);
// The box's corners by its extents: (xmin, ymin), (xmax, ymin), (xmin, ymax), (xmax, ymax)
// (out may be box).
void pmi_reorder_box(const double box[PMI_BOX_VALUES], double out[PMI_BOX_VALUES]);

// The annotation's matrix a and the view-facing v side by side.
void pmi_log_matrices(const double a[9], const double v[9]);
// The view-facing matrix object made from v (NULL_TAG when it cannot be made), tried on the
// annotation: when NX takes it, the origin and matrix it then has are logged (with
// log_matrix_first its matrix alone before them) and its own matrix object is given back.
// The angles between the matrices' rows x, y and z.
Vec3 pmi_row_angles(const Mat3& a, const Mat3& b);

// A row is oblique when one of its elements is neither about 0 nor about 1 in size.
struct Pmi_Obliqueness {
    bool any = false;
    bool row[3] = {false, false, false};
};
Pmi_Obliqueness pmi_obliqueness(const Mat3& m, double tol);

// What every view of one annotation is checked against; part the one whose current layout
// takes a failed view as its work view.
struct Pmi_View_Match {
    tag_t annotation = NULL_TAG;
    Mat3 ann{};
    Pmi_Obliqueness ann_iso;
    tag_t first_work_view = NULL_TAG;
    bool single_view = false;
    NXOpen::Part* part = nullptr;
};

tag_t pmi_try_view_matrix(tag_t annotation, const double v[9], tag_t own_matrix,
                          bool log_matrix_first);
// Gives a reoriented annotation its own matrix object back, "INFO : Reset dim2 orient\n" logged:
// 0 (nothing for one not reoriented or without one), the NX status, reported, when it fails.
int pmi_restore_matrix(int reorient, tag_t annotation, tag_t own_matrix);

// The views counted by their match and logged; when some draw the annotation flipped and none
// as it is, each flipped one is logged and counted in *mismatch (from what it holds), the first
// of them is the chosen view and, with mark_later, the later ones become oblique. The chosen
// view's index, -1 for none.
int pmi_choose_flipped_view(PMI_view_struct* views, int count, bool mark_later, int* mismatch);

// The view's name, tag and matrix into *out; its matrix.
Mat3 pmi_take_view(NXOpen::View* view, PMI_view_struct* out);
// The match of the annotation's matrix against the view's m at the tolerance t (its rows
// flipped when the plain match says flipped): true when the view failed, the failed view made
// the part's work view unless it was the work view when the check started.
bool pmi_match_view(const Pmi_View_Match& c, const Mat3& m, double t, PMI_view_struct* out);

// The views the annotation is shown in, each checked by check_view at a third, two thirds and
// all of tol for two views or more (at tol for one), each pass started only while no view of
// an earlier one failed. 0 with *views and *count (the count set once every entry is filled);
// 0 and none for an annotation in no view; -1 with its error line when the array cannot be had.
using Pmi_View_Check = std::function<bool(NXOpen::View* view, double t, PMI_view_struct* out)>;
int pmi_check_views_in_passes(tag_t annotation, double tol, bool* single_view,
                              const Pmi_View_Check& check_view, PMI_view_struct** views,
                              int* count);
