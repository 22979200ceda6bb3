// The view-matching decisions both PMI view checks share.
#include "nx/read/pmi/stroking/view_matching.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "maths/matrix_compare.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_patterns.h"
#include "runtime/messages.h"

namespace {

// Half of this is the right angle beyond which a row counts as turned round, so the row angles are
// in radians.
constexpr double kPi = std::numbers::pi;
// Passes over the views with the tolerance loosened step by step, for two views or more.
constexpr int PMI_VIEW_PASSES = 3;
constexpr double kExtremeStart = 1e10; // the re-ordering's running extremes

Vec3 row_of(const Mat3& m, int r)
{
    return {m.m[r][0], m.m[r][1], m.m[r][2]};
}

// The match before any flip is tried (step by the two obliquenesses).
int decide_match(const Pmi_View_Match& c, const Mat3& view, double t, const Pmi_Obliqueness& v)
{
    const Pmi_Obliqueness& a = c.ann_iso;
    // With both matrices along the axes they are compared directly. Unequal gives 0, which is the
    // flipped code, so flip_rows looks at the pair next.
    if (!v.any && !a.any) return matrix_equal_tol(c.ann, view, t);
    if (v.any && a.any) return PMI_VIEW_OBLIQUE;
    // Exactly one of the two is oblique from here on. A first or second row that is straight in
    // both still lets the rows be compared: a view turned 45 degrees about x keeps row 0 straight,
    // so a straight annotation goes on to the flip test.
    if ((!v.row[0] && !a.row[0]) || (!v.row[1] && !a.row[1])) return PMI_VIEW_FLIPPED;
    // A lone view that is oblique still counts as flipped when its first or second row is more
    // than a right angle away from the annotation's, for instance 2.0 against the limit of about
    // 1.571.
    if (v.any && c.single_view) {
        const Vec3 d = pmi_row_angles(c.ann, view);
        if (!a.row[0] && std::fabs(d.x) > kPi / 2) return PMI_VIEW_FLIPPED;
        if (!a.row[1] && std::fabs(d.y) > kPi / 2) return PMI_VIEW_FLIPPED;
    }
    return PMI_VIEW_OBLIQUE;
}

// The annotation's matrix with the rows the view turns past a right angle negated: matches when
// none was.
void flip_rows(const Pmi_View_Match& c, const Mat3& view, double t, PMI_view_struct* out)
{
    // Each row is judged by itself. A row (1, 0, 0) against the view's (-1, 0, 0) is half a turn
    // away and gets negated. The result replaces the view's matrix in the entry, so callers find
    // there the orientation to give the annotation.
    const Vec3 d = pmi_row_angles(c.ann, view);
    Mat3 flipped = c.ann;
    for (int r = 0; r < 3; ++r)
        if (std::fabs(d[r]) > kPi / 2)
            for (double& e : flipped.m[r]) e = -e;
    pmi_store_matrix(flipped, out->matrix);
    // The comparison is with the annotation's own matrix, not the view's: if no row was negated
    // the two are equal and the entry becomes a match, otherwise it stays flipped.
    out->match = matrix_equal_tol(c.ann, flipped, t);
}

void log_work_view(const char* what, NXOpen::ModelingView* view)
{
    print_debug_message("INFO : %s work view (Tag %d) is '%s'\n", what,
                        view != nullptr ? static_cast<int>(view->Tag()) : 0,
                        view != nullptr ? view->Name().c_str() : "");
}

// The failed view made the current layout's work view, so that NX draws the annotation as seen
// there.
void make_work_view(NXOpen::Part* part, const PMI_view_struct& v)
{
    if (part == nullptr) return;
    NXOpen::Layout* layout = part->Layouts()->Current();
    NXOpen::ModelingView* before = part->ModelingViews()->WorkView();
    print_debug_message("INFO : Current View Layout '%s'\n",
                        layout != nullptr ? layout->Name().c_str() : "");
    log_work_view("Current", before);
    // The replacement needs a layout and a view to replace; without either, the work view stays as
    // it is.
    if (layout == nullptr || before == nullptr) return;
    // The view is looked up by name, so the entry must have been filled by pmi_take_view first.
    layout->ReplaceView(before, part->ModelingViews()->FindObject(v.view_name), false);
    log_work_view("New", part->ModelingViews()->WorkView());
}

} // namespace

Mat3 pmi_to_mat3(const double m[9])
{
    return Mat3{{{m[0], m[1], m[2]}, {m[3], m[4], m[5]}, {m[6], m[7], m[8]}}};
}

Mat3 pmi_to_mat3(const NXOpen::Matrix3x3& m)
{
    return Mat3{{{m.Xx, m.Xy, m.Xz}, {m.Yx, m.Yy, m.Yz}, {m.Zx, m.Zy, m.Zz}}};
}

void pmi_store_matrix(const Mat3& m, double out[9])
{
    // Stored row by row: index 5 is row 1, column 2.
    for (int i = 0; i < 9; ++i) out[i] = m.m[i / 3][i % 3];
}

void pmi_transpose(const double m[9], double t[9])
{
    // Index 1 takes its value from m[3]. The two arrays must be different, since in place an entry
    // would be overwritten before it is read.
    for (int i = 0; i < 9; ++i) t[i] = m[(i % 3) * 3 + i / 3];
}

Vec3 pmi_apply(const double m[9], const Vec3& p)
{
    Vec3 r;
    mat3_apply(pmi_to_mat3(m), p, &r);
    return r;
}

Vec3 pmi_row(const double m[9], int i)
{
    return {m[3 * i], m[3 * i + 1], m[3 * i + 2]};
}

void pmi_log_rows(const double m[9], const char* format)
{
    // The format must take exactly three doubles, as it is used once per row.
    for (int i = 0; i < 3; ++i) print_debug_message(format, m[3 * i], m[3 * i + 1], m[3 * i + 2]);
}

void pmi_log_box(const char* title, const double b[PMI_BOX_VALUES])
{
    print_debug_message("%s", title);
    print_debug_message(" (%f %f)                         (%f %f)\n", b[4], b[5], b[6], b[7]);
    print_debug_message("     +-------------------------+\n");
    print_debug_message("     |                         |\n");
    print_debug_message("     +-------------------------+\n");
    print_debug_message(" (%f %f)                         (%f %f)\n", b[0], b[1], b[2], b[3]);
}

void pmi_reorder_box(const double box[PMI_BOX_VALUES], double out[PMI_BOX_VALUES])
{
    // Even places are x and odd ones y, so the order of the corners coming in does not matter.
    // Corners (5, 9), (1, 9), (5, 2), (1, 2) give the lower left (1, 2) and the upper right (5,
    // 9). A tilted box becomes the upright rectangle around it.
    double lo[2] = {kExtremeStart, kExtremeStart}, hi[2] = {-kExtremeStart, -kExtremeStart};
    for (int k = 0; k < PMI_BOX_VALUES; ++k) {
        lo[k % 2] = std::fmin(lo[k % 2], box[k]);
        hi[k % 2] = std::fmax(hi[k % 2], box[k]);
    }
    // Built in full before it is copied, so out may be the same array as box.
    const double ordered[PMI_BOX_VALUES] = {lo[0], lo[1], hi[0], lo[1], lo[0], hi[1], hi[0], hi[1]};
    std::copy(ordered, ordered + PMI_BOX_VALUES, out);
}

void pmi_log_matrices(const double a[9], const double v[9])
{
    print_debug_message("INFO : Original Annotation Matrix <===> View Matrix\n");
    for (int i = 0; i < 9; i += 3)
        print_debug_message("%f %f %f             %f %f %f\n", a[i], a[i + 1], a[i + 2], v[i],
                            v[i + 1], v[i + 2]);
}

// Puts the view's matrix on the annotation for a moment, logs what NX makes of it and sets the
// annotation's own matrix again. The new matrix object's tag is returned even if NX refuses to
// apply it; NULL_TAG means that no object was made.
tag_t pmi_try_view_matrix(tag_t annotation, const double v[9], tag_t own_matrix,
                          bool log_matrix_first)
{
    tag_t object = NULL_TAG;
    if (report_uf_failure("UF_CSYS_create_matrix", UF_CSYS_create_matrix(v, &object)) != 0 ||
        object == NULL_TAG)
        return NULL_TAG;
    const int status = UF_CSYS_edit_matrix_of_object(annotation, object);
    if (status != 0) {
        if (nx_read_debugging()) report_uf_failure("UF_CSYS_edit_matrix_of_object", status);
        return object;
    }
    double origin[3] = {}, m[9] = {};
    // The origin and matrix are read while the trial matrix is in place; after the restoring call
    // below they would describe the original orientation. If the matrix cannot be asked, zeros are
    // logged.
    tag_t now = NULL_TAG;
    UF_DRF_ask_origin(annotation, origin);
    if (UF_CSYS_ask_matrix_of_object(annotation, &now) == 0) UF_CSYS_ask_matrix_values(now, m);
    if (log_matrix_first) {
        print_debug_message("INFO : ann (tag %d) matrix :\n", annotation);
        pmi_log_rows(m, "%f %f %f\n");
    }
    print_debug_message("INFO : Dim (Tag %d) re-oriented\n", annotation);
    print_debug_message(" Org (%f %f %f)\nMatrix\n", origin[0], origin[1], origin[2]);
    pmi_log_rows(m, "%f %f %f \n");
    report_uf_failure("UF_CSYS_edit_matrix_of_object",
                      UF_CSYS_edit_matrix_of_object(annotation, own_matrix));
    return object;
}

int pmi_restore_matrix(int reorient, tag_t annotation, tag_t own_matrix)
{
    // Without a re-orientation or a known matrix of its own there is nothing to put back, and that
    // counts as success.
    if (!reorient || own_matrix == NULL_TAG) return 0;
    print_debug_message("INFO : Reset dim2 orient\n");
    return report_uf_failure("UF_CSYS_edit_matrix_of_object",
                             UF_CSYS_edit_matrix_of_object(annotation, own_matrix));
}

Vec3 pmi_row_angles(const Mat3& a, const Mat3& b)
{
    return {vec_angle(row_of(a, 0), row_of(b, 0)), vec_angle(row_of(a, 1), row_of(b, 1)),
            vec_angle(row_of(a, 2), row_of(b, 2))};
}

Pmi_Obliqueness pmi_obliqueness(const Mat3& m, double tol)
{
    Pmi_Obliqueness o;
    for (int r = 0; r < 3; ++r) {
        for (const double x : m.m[r]) {
            const double e = std::fabs(x);
            // An entry is straight when its size is within tol of 0 or of 1, so -1 passes. A 45
            // degree turn gives 0.7071, far from both, and marks its row oblique.
            if (e >= tol && std::fabs(1.0 - e) >= tol) o.row[r] = true;
        }
        o.any = o.any || o.row[r];
    }
    return o;
}

int pmi_choose_flipped_view(PMI_view_struct* views, int count, bool mark_later, int* mismatch)
{
    int flipped = 0, iso = 0, ok = 0;
    for (int i = 0; i < count; ++i) {
        const int m = views[i].match;
        ++(m == PMI_VIEW_FLIPPED ? flipped : m == PMI_VIEW_OBLIQUE ? iso : ok);
    }
    print_debug_message("INFO : PMI in %d views (%d flipped, %d iso %d ok)\n", count, flipped, iso,
                        ok);
    // A flipped view is chosen only if no view matches at all; one good view is enough to leave
    // the annotation alone.
    if (flipped == 0 || ok != 0) return -1;
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
        PMI_view_struct& view = views[i];
        if (view.match != PMI_VIEW_FLIPPED) continue;
        print_info_message("INFO : annotation orient differs in view (%d of %d) tag %d '%s' \n", i,
                           count, view.view_tag, view.view_name);
        // The caller's counter decides which view is first, so it has to come in as 0 for any view
        // to be chosen. For flipped, oblique, flipped the answer is 0, the counter ends at 2, and
        // with mark_later the last view becomes oblique.
        if ((*mismatch)++ == 0)
            chosen = i;
        else if (mark_later)
            view.match = PMI_VIEW_OBLIQUE;
    }
    return chosen;
}

Mat3 pmi_take_view(NXOpen::View* view, PMI_view_struct* out)
{
    std::snprintf(out->view_name, sizeof out->view_name, "%s", view->Name().c_str());
    out->view_tag = view->Tag();
    const Mat3 m = pmi_to_mat3(view->Matrix());
    pmi_store_matrix(m, out->matrix);
    return m;
}

// True only for a view that stays flipped after the row test. The entry must already hold the
// view's tag, name and matrix, because the work view change uses the first two.
bool pmi_match_view(const Pmi_View_Match& c, const Mat3& m, double t, PMI_view_struct* out)
{
    const Pmi_Obliqueness v = pmi_obliqueness(m, t);
    const Pmi_Obliqueness& a = c.ann_iso;
    print_debug_message("INFO : ann_iso = %d (%d %d %d), View iso = %d (%d %d %d)\n", a.any,
                        a.row[0], a.row[1], a.row[2], v.any, v.row[0], v.row[1], v.row[2]);
    out->match = decide_match(c, m, t, v);
    if (out->match != PMI_VIEW_FLIPPED) return false;
    flip_rows(c, m, t, out);
    const bool failed = out->match == PMI_VIEW_FLIPPED;
    log_work_view("Current", c.part != nullptr ? c.part->ModelingViews()->WorkView() : nullptr);
    // The view that was the work view at the outset is not switched to again.
    if (failed && out->view_tag != c.first_work_view) make_work_view(c.part, *out);
    return failed;
}

int pmi_check_views_in_passes(tag_t annotation, double tol, bool* single_view,
                              const Pmi_View_Check& check_view, PMI_view_struct** views, int* count)
{
    auto* a =
        dynamic_cast<NXOpen::Annotations::Annotation*>(NXOpen::NXObjectManager::Get(annotation));
    // An object that is no annotation, or one shown in no view, gives 0 with the outputs
    // untouched, so the caller has to set them beforehand.
    if (a == nullptr) return 0;
    const std::vector<NXOpen::View*> shown = a->GetViews();
    if (shown.empty()) return 0;
    const int n = static_cast<int>(shown.size());
    *views = static_cast<PMI_view_struct*>(gco_calloc(shown.size(), sizeof(PMI_view_struct)));
    // On success the array is left to the caller, who must release it.
    if (*views == nullptr) {
        print_error_message("Error: malloc'ing PMI_view_struct for PMI tag %d\n",
                            static_cast<int>(annotation));
        return -1;
    }
    *single_view = n == 1;
    const int passes = n >= 2 ? PMI_VIEW_PASSES : 1;
    bool failed = false;
    for (int k = 1; k <= passes && !failed; ++k) {
        // For two views or more a tol of 0.03 is tried as 0.01, 0.02 and 0.03; a single view gets
        // the full value at once. A pass with a failed view is the last, and each new pass fills
        // the same entries again.
        const double t = k * tol / passes;
        // The check stands to the left of the or, so it runs for each view even after one has
        // failed. The other way round, the views after a failure would be left unfilled.
        for (int i = 0; i < n; ++i) failed = check_view(shown[i], t, &(*views)[i]) || failed;
    }
    // Counted only once every view is filled: an entry left zero would read as flipped.
    *count = n;
    return 0;
}
