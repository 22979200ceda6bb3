// What both view checks of a PMI annotation decide alike (check_pmi_orient_in_views and its
// base-angle variant for stroked dimensions): a matrix's obliqueness, the match of the
// annotation's matrix against one view, the rows flipped, the failed view made the work view,
// and the passes over the views with the tolerance loosened. Not for other callers.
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
