// A stroked dimension against the model views it is shown in, its base angle taken into account:
// check_pmi_orient_in_views' decisions, made with the matrix turned by the base angle once the
// first view is met, and the display part's layout given the failed view.
#include <cmath>
#include <cstdio>
#include <vector>

#include "maths/vecmath.h"
#include "nx/read/pmi/dimension_stroking/dim_reorient.h"
#include "nx/read/pmi/stroking/view_matching.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

constexpr double kBaseAngleTol = 0.001; // a smaller base angle leaves the matrix as it is

// Logged once per process, apart from the plain check's line.
bool flip_tolerance_logged = false;

void log_rows(const Mat3& m, const char* format)
{
    for (const auto& r : m.m) print_debug_message(format, r[0], r[1], r[2]);
}

// What every view of one dimension is checked against. The obliqueness is the matrix's as given:
// turned by the base angle every row of it would be oblique, and no view would ever be flipped.
struct Check {
    Pmi_View_Match match;
    double* caller_matrix = nullptr; // given the turned matrix
    Mat3 r{};                        // about Z by the base angle
    bool turn = false;
};

// Diagnostics only: the matrix turned by the base angle on either side, against the view.
void log_turned(const Check& c, const Mat3& view)
{
    Mat3 m{};
    mat3_multiply(c.r, c.match.ann, &m);
    print_debug_message("INFO : base_angle x aMatrix\n");
    log_rows(m, "%f %f %f \n");
    Vec3 d = pmi_row_angles(m, view);
    print_debug_message("INFO : Rot Ann-View Vector angle diff (X Y Z) = %f %f %f\n", d.x, d.y,
                        d.z);
    mat3_multiply(c.match.ann, c.r, &m);
    print_debug_message("INFO : aMatrix x base_angle\n");
    log_rows(m, "%f %f %f \n");
    d = pmi_row_angles(m, view);
    print_debug_message("INFO : Ann Rot-View Vector angle diff (X Y Z) = %f %f %f\n", d.x, d.y,
                        d.z);
}

void log_view(const Check& c, const PMI_view_struct& v, const Mat3& view)
{
    print_debug_message("INFO : Ann Tag %d is in view '%s'\n", static_cast<int>(c.match.annotation),
                        v.view_name);
    print_debug_message("INFO : View Matrix is\n");
    log_rows(view, "%f %f %f\n");
    const Vec3 d = pmi_row_angles(c.match.ann, view);
    print_debug_message("%s", PMI_RULE_LINE);
    print_debug_message("INFO : Orig Ann-View '%s' Vector angle diff (X Y Z) = %f %f %f\n",
                        v.view_name, d.x, d.y, d.z);
    log_turned(c, view);
    print_debug_message("%s", PMI_RULE_LINE);
}

// From here on the turned matrix is compared, stored when flipped, and handed back.
void apply_base_angle(Check* c)
{
    print_debug_message("INFO : Applying base_angle rot to aMatrix\n");
    Mat3 turned{};
    mat3_multiply(c->r, c->match.ann, &turned);
    c->match.ann = turned;
    pmi_store_matrix(turned, c->caller_matrix);
    c->turn = false;
}

// One view at the pass's tolerance: true when it failed (a row had to be flipped).
bool check_view(Check* c, NXOpen::View* view, double t, PMI_view_struct* out)
{
    const Mat3 m = pmi_take_view(view, out);
    log_view(*c, *out, m);
    if (c->turn) apply_base_angle(c);
    return pmi_match_view(c->match, m, t, out);
}

Check start_check(tag_t annotation, double matrix[9], double base_angle, double tol)
{
    Check c;
    c.match.annotation = annotation;
    c.match.ann = pmi_to_mat3(matrix);
    c.match.part = NXOpen::Session::GetSession()->Parts()->Display();
    c.caller_matrix = matrix;
    rotation_matrix_z(base_angle, &c.r);
    c.turn = std::fabs(base_angle) > kBaseAngleTol;
    report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&c.match.first_work_view));
    print_debug_message("INFO :  aMatrix\n");
    log_rows(c.match.ann, "%f %f %f \n");
    c.match.ann_iso = pmi_obliqueness(c.match.ann, tol);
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
    const auto one_view = [&c](NXOpen::View* view, double t, PMI_view_struct* out) {
        return check_view(&c, view, t, out);
    };
    return pmi_check_views_in_passes(annotation, tol, &c.match.single_view, one_view, views, count);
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
