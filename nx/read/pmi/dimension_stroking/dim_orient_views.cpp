// A stroked dimension against the model views it is shown in, its base angle taken into account:
// check_pmi_orient_in_views' decisions, made with the matrix turned by the base angle once the
// first view is met, and the display part's layout given the failed view.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "maths/matrix_compare.h"
#include "maths/vecmath.h"
#include "nx/read/pmi/dimension_stroking/dim_reorient.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

namespace NXA = NXOpen::Annotations;

constexpr double kPi = std::numbers::pi;
constexpr double kBaseAngleTol = 0.001; // a smaller base angle leaves the matrix as it is
// Passes over the views with the tolerance loosened step by step, for two views or more.
constexpr int PMI_VIEW_PASSES = 3;
constexpr const char* RULE_LINE =
    "INFO : ----------------------------------------------------------\n";

// Logged once per process, apart from the plain check's line.
bool flip_tolerance_logged = false;

Mat3 to_mat3(const double m[9])
{
    return Mat3{{{m[0], m[1], m[2]}, {m[3], m[4], m[5]}, {m[6], m[7], m[8]}}};
}
Mat3 to_mat3(const NXOpen::Matrix3x3& m)
{
    return Mat3{{{m.Xx, m.Xy, m.Xz}, {m.Yx, m.Yy, m.Yz}, {m.Zx, m.Zy, m.Zz}}};
}
void store_matrix(const Mat3& m, double out[9])
{
    for (int i = 0; i < 9; ++i) out[i] = m.m[i / 3][i % 3];
}
void log_rows(const Mat3& m, const char* format)
{
    for (const auto& r : m.m) print_debug_message(format, r[0], r[1], r[2]);
}
Vec3 row_of(const Mat3& m, int r)
{
    return {m.m[r][0], m.m[r][1], m.m[r][2]};
}
Vec3 row_angles(const Mat3& a, const Mat3& b)
{
    return {vec_angle(row_of(a, 0), row_of(b, 0)), vec_angle(row_of(a, 1), row_of(b, 1)),
            vec_angle(row_of(a, 2), row_of(b, 2))};
}

// A row is oblique when one of its elements is neither about 0 nor about 1 in size.
struct Obliqueness {
    bool any = false;
    bool row[3] = {false, false, false};
};
Obliqueness obliqueness(const Mat3& m, double tol)
{
    Obliqueness o;
    for (int r = 0; r < 3; ++r) {
        for (const double x : m.m[r]) {
            const double e = std::fabs(x);
            if (e >= tol && std::fabs(1.0 - e) >= tol) o.row[r] = true;
        }
        o.any = o.any || o.row[r];
    }
    return o;
}

// What every view of one dimension is checked against. The obliqueness is the matrix's as given:
// turned by the base angle every row of it would be oblique, and no view would ever be flipped.
struct Check {
    tag_t annotation = NULL_TAG;
    double* caller_matrix = nullptr; // given the turned matrix
    Mat3 ann{};
    Obliqueness ann_iso;
    Mat3 r{}; // about Z by the base angle
    bool turn = false;
    tag_t first_work_view = NULL_TAG;
    bool single_view = false;
};

int decide_match(const Check& c, const Mat3& view, double t, const Obliqueness& v)
{
    const Obliqueness& a = c.ann_iso;
    if (!v.any && !a.any) return matrix_equal_tol(c.ann, view, t);
    if (v.any && a.any) return PMI_VIEW_OBLIQUE;
    if ((!v.row[0] && !a.row[0]) || (!v.row[1] && !a.row[1])) return PMI_VIEW_FLIPPED;
    if (v.any && c.single_view) {
        const Vec3 d = row_angles(c.ann, view);
        if (!a.row[0] && std::fabs(d.x) > kPi / 2) return PMI_VIEW_FLIPPED;
        if (!a.row[1] && std::fabs(d.y) > kPi / 2) return PMI_VIEW_FLIPPED;
    }
    return PMI_VIEW_OBLIQUE;
}

// The matrix with the rows the view turns past a right angle negated: matches when none was.
void flip_rows(const Check& c, const Mat3& view, double t, PMI_view_struct* out)
{
    const Vec3 d = row_angles(c.ann, view);
    Mat3 flipped = c.ann;
    for (int r = 0; r < 3; ++r)
        if (std::fabs(d[r]) > kPi / 2)
            for (double& e : flipped.m[r]) e = -e;
    store_matrix(flipped, out->matrix);
    out->match = matrix_equal_tol(c.ann, flipped, t);
}

NXOpen::Part* display_part()
{
    return NXOpen::Session::GetSession()->Parts()->Display();
}

void log_work_view(const char* what, NXOpen::ModelingView* view)
{
    print_debug_message("INFO : %s work view (Tag %d) is '%s'\n", what,
                        view != nullptr ? static_cast<int>(view->Tag()) : 0,
                        view != nullptr ? view->Name().c_str() : "");
}

// The failed view made the work view of the display part's current layout, so that NX draws
// the dimension as seen there.
void make_work_view(const PMI_view_struct& v)
{
    NXOpen::Part* part = display_part();
    if (part == nullptr) return;
    NXOpen::Layout* layout = part->Layouts()->Current();
    NXOpen::ModelingView* before = part->ModelingViews()->WorkView();
    print_debug_message("INFO : Current View Layout '%s'\n",
                        layout != nullptr ? layout->Name().c_str() : "");
    log_work_view("Current", before);
    if (layout == nullptr || before == nullptr) return;
    layout->ReplaceView(before, part->ModelingViews()->FindObject(v.view_name), false);
    log_work_view("New", part->ModelingViews()->WorkView());
}

// Diagnostics only: the matrix turned by the base angle on either side, against the view.
void log_turned(const Check& c, const Mat3& view)
{
    Mat3 m{};
    mat3_multiply(c.r, c.ann, &m);
    print_debug_message("INFO : base_angle x aMatrix\n");
    log_rows(m, "%f %f %f \n");
    Vec3 d = row_angles(m, view);
    print_debug_message("INFO : Rot Ann-View Vector angle diff (X Y Z) = %f %f %f\n", d.x, d.y,
                        d.z);
    mat3_multiply(c.ann, c.r, &m);
    print_debug_message("INFO : aMatrix x base_angle\n");
    log_rows(m, "%f %f %f \n");
    d = row_angles(m, view);
    print_debug_message("INFO : Ann Rot-View Vector angle diff (X Y Z) = %f %f %f\n", d.x, d.y,
                        d.z);
}

void log_view(const Check& c, const PMI_view_struct& v, const Mat3& view)
{
    print_debug_message("INFO : Ann Tag %d is in view '%s'\n", static_cast<int>(c.annotation),
                        v.view_name);
    print_debug_message("INFO : View Matrix is\n");
    log_rows(view, "%f %f %f\n");
    const Vec3 d = row_angles(c.ann, view);
    print_debug_message("%s", RULE_LINE);
    print_debug_message("INFO : Orig Ann-View '%s' Vector angle diff (X Y Z) = %f %f %f\n",
                        v.view_name, d.x, d.y, d.z);
    log_turned(c, view);
    print_debug_message("%s", RULE_LINE);
}

// From here on the turned matrix is compared, stored when flipped, and handed back.
void apply_base_angle(Check* c)
{
    print_debug_message("INFO : Applying base_angle rot to aMatrix\n");
    Mat3 turned{};
    mat3_multiply(c->r, c->ann, &turned);
    c->ann = turned;
    store_matrix(turned, c->caller_matrix);
    c->turn = false;
}

// One view at the pass's tolerance: true when it failed (a row had to be flipped).
bool check_view(Check* c, NXOpen::View* view, double t, PMI_view_struct* out)
{
    std::snprintf(out->view_name, sizeof out->view_name, "%s", view->Name().c_str());
    out->view_tag = view->Tag();
    const Mat3 m = to_mat3(view->Matrix());
    store_matrix(m, out->matrix);
    log_view(*c, *out, m);
    if (c->turn) apply_base_angle(c);
    const Obliqueness v = obliqueness(m, t);
    const Obliqueness& a = c->ann_iso;
    print_debug_message("INFO : ann_iso = %d (%d %d %d), View iso = %d (%d %d %d)\n", a.any,
                        a.row[0], a.row[1], a.row[2], v.any, v.row[0], v.row[1], v.row[2]);
    out->match = decide_match(*c, m, t, v);
    if (out->match != PMI_VIEW_FLIPPED) return false;
    flip_rows(*c, m, t, out);
    const bool failed = out->match == PMI_VIEW_FLIPPED;
    NXOpen::Part* part = display_part();
    log_work_view("Current", part != nullptr ? part->ModelingViews()->WorkView() : nullptr);
    if (failed && out->view_tag != c->first_work_view) make_work_view(*out);
    return failed;
}

Check start_check(tag_t annotation, double matrix[9], double base_angle, double tol)
{
    Check c;
    c.annotation = annotation;
    c.caller_matrix = matrix;
    c.ann = to_mat3(matrix);
    rotation_matrix_z(base_angle, &c.r);
    c.turn = std::fabs(base_angle) > kBaseAngleTol;
    report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&c.first_work_view));
    print_debug_message("INFO :  aMatrix\n");
    log_rows(c.ann, "%f %f %f \n");
    c.ann_iso = obliqueness(c.ann, tol);
    return c;
}

int orient_in_views(tag_t annotation, double matrix[9], PMI_view_struct** views, int* count,
                    double base_angle)
{
    const double tol = nx_reader_environment.view_matrix_tol;
    if (!flip_tolerance_logged) {
        print_info_message("INFO : Tol used for deciding flip = %f\n", tol);
        flip_tolerance_logged = true;
    }
    Check c = start_check(annotation, matrix, base_angle, tol);
    auto* a = dynamic_cast<NXA::Annotation*>(NXOpen::NXObjectManager::Get(annotation));
    if (a == nullptr) return 0;
    const std::vector<NXOpen::View*> shown = a->GetViews();
    if (shown.empty()) return 0;
    const int n = static_cast<int>(shown.size());
    *views = static_cast<PMI_view_struct*>(gco_calloc(shown.size(), sizeof(PMI_view_struct)));
    if (*views == nullptr) {
        print_error_message("Error: malloc'ing PMI_view_struct for PMI tag %d\n",
                            static_cast<int>(annotation));
        return -1;
    }
    c.single_view = n == 1;
    const int passes = n >= 2 ? PMI_VIEW_PASSES : 1;
    bool failed = false;
    for (int k = 1; k <= passes && !failed; ++k) {
        const double t = k * tol / passes;
        for (int i = 0; i < n; ++i) failed = check_view(&c, shown[i], t, &(*views)[i]) || failed;
    }
    // Counted only once every view is filled: an entry left zero would read as flipped.
    *count = n;
    return 0;
}

} // namespace

int check_pmi_orient_in_views2(tag_t annotation, double matrix[9], PMI_view_struct** views,
                               int* count, double base_angle)
{
    if (views == nullptr || count == nullptr) return -1;
    *views = nullptr;
    *count = 0;
    if (matrix == nullptr) return -1;
    try {
        return orient_in_views(annotation, matrix, views, count, base_angle);
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thown in 'check_pmi_orient_in_views2' for tag %d Message : "
                    "%s Code : %d\n",
                    static_cast<int>(annotation), e.Message().c_str(), e.ErrorCode());
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown for PMI Tag %d\n",
                    static_cast<int>(annotation));
    }
    free_pmi_views(views);
    *count = 0;
    return 0;
}

void reset_dim_orient_tolerance_log()
{
    flip_tolerance_logged = false;
}
