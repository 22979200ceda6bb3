/*
 * Decides whether a drafting aid is drawn flipped in a view and, if so, re-expresses its text box
 * and text origins in that view's axes. The entry function keeps scratch data in a Work for one
 * call and fills an Aid_Reorient_State that the layout and restore functions read later, both
 * governed by its reorient flag. Its steps depend on each other: the aid's matrix, the view
 * choice, the first line and neighbouring PMI, the view's flips, the box, then the matrix object.
 * Points go from the aid's plane to absolute space through a_t and into the view through v.
 */
#include "nx/read/pmi/stroking/aid_reorient.h"
#include "nx/read/pmi/stroking/view_matching.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gco/attributes/named_attributes_more.h"
#include "maths/vecmath.h"
#include "nx/read/pmi/stroking/text_line_box.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

// Also the slack in radians around pi for a reversed Y axis, and in the layout the size below
// which y_shift and the line step, both lengths, count as zero.
constexpr double kAngleTol = 0.001;  // an axis angle counted as turned
constexpr double kXShiftMin = 0.1;   // a smaller alignment move in x is not made
constexpr double kLineSpacing = 1.2; // a flipped text's line pitch, in text heights

// Feeds the log only: the flips come from the angles between matching rows in take_view_matrix.
double rotation_angle(const double m[9])
{
    double a = 0;
    direction_angle(pmi_to_mat3(m), &a);
    return a;
}
Vec3 euler(const double m[9])
{
    Vec3 e{0, 0, 0};
    matrix_to_euler_angles(pmi_to_mat3(m), &e);
    return e;
}
void log_angles(const double m[9], const double m_t[9], const char* const formats[4])
{
    print_debug_message(formats[0], rotation_angle(m));
    print_debug_message(formats[1], rotation_angle(m_t));
    const Vec3 e = euler(m), et = euler(m_t);
    print_debug_message(formats[2], e.x, e.y, e.z);
    print_debug_message(formats[3], et.x, et.y, et.z);
}

// What the stage works with beyond its outputs.
struct Work {
    double origin[3] = {};
    PMI_view_struct* views = nullptr;
    int count = 0;
    int chosen = -1;
    // Stays 0 when the matrix or the views cannot be read, which the entry function treats like an
    // aid that needs no turning.
    int mismatches = 0;
    // A negative length means the first line was not measured; box_in_view then keeps the length
    // of the whole text box.
    double line0_length = -1.0, line0_height = 0;
    // 1 means below the aligned PMI, the one case in which align_box runs; other values are logged
    // as above.
    int position = 0;
    double aligned_box[8] = {};
    double d[3] = {}; // angles between the rows of A and V
};

// The aid's origin and matrix read again; 0 when all three answered.
int read_annotation_matrix(tag_t tag, Aid_Reorient_State* s, Work* w)
{
    int suppress = 0;
    const int status = UF_DRF_ask_suppress_view_update(&suppress);
    report_uf_failure("UF_DRF_ask_suppress_view_update", status);
    if (status == 0) print_debug_message("UF_DRF_ask_suppress_view_update returns %d\n", suppress);
    // The first query to fail ends the chain. initial_matrix is then cleared, so the state holds
    // no matrix tag whose values were not read. The view update query before it is only logged and
    // its failure stops nothing.
    if (UF_DRF_ask_origin(tag, w->origin) != 0 ||
        UF_CSYS_ask_matrix_of_object(tag, &s->initial_matrix) != 0 ||
        UF_CSYS_ask_matrix_values(s->initial_matrix, s->a) != 0) {
        s->initial_matrix = NULL_TAG;
        return -1;
    }
    // The transpose serves as the inverse throughout, which holds only while the rows are
    // orthogonal unit vectors.
    pmi_transpose(s->a, s->a_t);
    print_debug_message("INFO : Annot origin - (orig) (%f %f %f)\n", w->origin[0], w->origin[1],
                        w->origin[2]);
    print_debug_message("INFO : ann (tag %d) matrix :\n", tag);
    pmi_log_rows(s->a, "%f %f %f\n");
    static const char* const kFormats[4] = {"INFO : Annot matrix rot angle = %f\n",
                                            "INFO : Annot (inv) matrix rot angle = %f\n",
                                            "INFO : Annot matrix rot angles = %f %f %f\n",
                                            "INFO : Annot matrix (inv) rot angles = %f %f %f\n"};
    log_angles(s->a, s->a_t, kFormats);
    return 0;
}

// The views the aid is shown in, and the first flipped one when no view shows it as it is.
void choose_view(tag_t tag, const double a[9], Work* w)
{
    if (check_pmi_orient_in_views(tag, a, &w->views, &w->count) != 0 || w->count < 1) return;
    w->chosen = pmi_choose_flipped_view(w->views, w->count, true, &w->mismatches);
}

// The first line's size and the PMI the aid is positioned against.
void measure_and_align(tag_t tag, Aid_Reorient_State* s, Work* w)
{
    if (get_text_line0_box_size(tag, &w->line0_length, &w->line0_height) == 0)
        print_debug_message("IFO : Text line 0 length = %f, height = %f\n", w->line0_length,
                            w->line0_height);
    else
        w->line0_length = -1.0;
    tag_t aligned = NULL_TAG;
    if (check_pmi_aligned_origin(tag, &aligned, &w->position, w->aligned_box) != 0 ||
        aligned == NULL_TAG)
        return;
    // Set only after the query succeeded with a tag, because a non-null aligned_pmi makes the
    // layout take every text's x from the box.
    s->aligned_pmi = aligned;
    print_debug_message("INFO : PMI tag %d is positioned ", tag);
    print_debug_message(w->position == 1 ? "below " : "above ");
    print_debug_message(" assoc PMI tag %d, with dim_extents :-\n", aligned);
    pmi_log_box(" Dim_extents\n", w->aligned_box);
}

// The chosen view's matrix, the work view (logged only) and the flips.
void take_view_matrix(Aid_Reorient_State* s, Work* w)
{
    // Copied out because the state outlives the view array, which the entry function frees before
    // it returns.
    std::copy(w->views[w->chosen].matrix, w->views[w->chosen].matrix + 9, s->v);
    pmi_transpose(s->v, s->v_t);
    print_debug_message("vMatrix before normalise\n");
    pmi_log_rows(s->v, "%f %f %f \n");
    print_debug_message("vMatrix after normalise\n");
    pmi_log_rows(s->v, "%f %f %f \n");
    char work[UF_OBJ_NAME_BUFSIZE] = {};
    uc6448(work);
    print_debug_message("INFO : Current work view = '%s'\n", work);
    tag_t view = NULL_TAG;
    report_uf_failure("UF_VIEW_ask_tag_of_view_name for current work view",
                      UF_VIEW_ask_tag_of_view_name(work, &view));
    UF_VIEW_ask_work_view(&view);
    print_debug_message("vMatrix\n");
    pmi_log_rows(s->v, "%f %f %f\n");
    print_debug_message("vMatrix Inv\n");
    pmi_log_rows(s->v_t, "%f %f %f\n");
    static const char* const kFormats[4] = {"INFO : Annot matrix View rot angle = %f\n",
                                            "INFO : Annot matrix (inv) View rot angle = %f\n",
                                            "INFO : View matrix rot angles = %f %f %f\n",
                                            "INFO : View matrix (inv) rot angles = %f %f %f\n"};
    log_angles(s->v, s->v_t, kFormats);
    for (int i = 0; i < 3; ++i) w->d[i] = vec_angle(pmi_row(s->a, i), pmi_row(s->v, i));
    const Vec3 ea = euler(s->a_t), ev = euler(s->v_t);
    print_debug_message("INFO : =====================================================\n");
    print_debug_message("INFO : Ann-View Vector angle diff (X Y Z) = %f %f %f\n", w->d[0], w->d[1],
                        w->d[2]);
    print_debug_message("INFO : =====================================================\n");
    print_debug_message("INFO : Ann-View Rot angle diff (X Y Z) = %f %f %f\n", ea.x - ev.x,
                        ea.y - ev.y, ea.z - ev.z);
    // X counts as flipped at any angle to the view's X, Y only when it points the opposite way.
    // With A the identity and V rows (-1 0 0), (0 1 0), (0 0 -1) the angles are pi, 0, pi, giving
    // x_flip 1 and y_flip 0. A quarter turn about Z gives pi/2 for X and Y and sets x_flip alone.
    s->x_flip = std::fabs(w->d[0]) > kAngleTol ? 1 : 0;
    s->y_flip = std::fabs(w->d[1] - std::numbers::pi) < kAngleTol ? 1 : 0;
    print_debug_message("INFO : xflip = %d, yflip = %d\n", s->x_flip, s->y_flip);
}

// The box's corners laid out from the plane corner c by the flips, carried into the view.
void view_box(const Vec3& c, const Vec3& b, Aid_Reorient_State* s, double base_angle)
{
    double* box = s->text_box;
    // b already carries the sign of each cosine, so for angles of 0 or pi the subtraction cancels
    // it and the box runs right and down from c. With c (10, 20), length 30 and height 5, an X
    // angle of pi gives b.x = -30 and x1 = 10 + 30 = 40; y2 is 15 whether Y is reversed or not.
    const double x1 = s->x_flip ? c.x - b.x : c.x + b.x;
    const double y2 = s->y_flip ? c.y - b.y : c.y + b.y;
    const double plane[8] = {c.x, c.y, x1, c.y, c.x, y2, x1, y2};
    pmi_log_box(" Dim_extents (vec applied)\n", plane);
    for (int k = 0; k < 4; ++k) {
        // c.z goes along with each corner: once the axes are turned, the depth can contribute to
        // the view's x and y.
        const Vec3 p = pmi_apply(s->v, pmi_apply(s->a_t, {plane[2 * k], plane[2 * k + 1], c.z}));
        box[2 * k] = p.x;
        box[2 * k + 1] = p.y;
    }
    pmi_log_box(" Dim_extents (re-oriented in View Matrix)\n", box);
    // A base angle of kAngleTol or more leaves the corners in the order laid out above, starting
    // from c.
    if (base_angle >= kAngleTol) return;
    pmi_reorder_box(box, box);
    pmi_log_box(" Dim_extents (re-ordered)\n", box);
}

// Under a PMI positioned above it: the box moved below that one's box, and to its left x.
void align_box(const Work& w, double text_height, Aid_Reorient_State* s)
{
    double* box = s->text_box;
    const double* a = w.aligned_box;
    // Compares the box's top with the other box's bottom; a box already clear of it keeps its y
    // values and a y_shift of 0.
    if (box[5] > a[1]) {
        const double upper = a[1] - text_height / 2, lower = upper - s->box_height;
        // Measured from the old top to the new bottom, so it holds the drop plus the box height.
        // With a[1] = 50, text height 4, box height 10 and an old top of 53, upper is 48, lower 38
        // and y_shift 15. It must be taken before box[5] is overwritten.
        s->y_shift = box[5] - lower;
        box[5] = box[7] = upper;
        box[1] = box[3] = lower;
        print_debug_message(" Dim_extents (after Y-shift (%f)\n", s->y_shift);
        pmi_log_box("", box);
        s->box_height = upper - lower;
    }
    s->x_shift = box[0] - a[0];
    // Cleared rather than left small, because text_shift adds x_shift to the text's move as well.
    if (std::fabs(s->x_shift) <= kXShiftMin) {
        s->x_shift = 0;
        return;
    }
    for (int k = 0; k < 8; k += 2) box[k] -= s->x_shift;
    print_debug_message(" Dim_extents (after X-shift (%f)\n", s->x_shift);
    pmi_log_box("", box);
}

void log_corner(const char* which, const Vec3& p)
{
    print_debug_message("INFO : Text box corner pt - (%s) (%f %f %f)\n", which, p.x, p.y, p.z);
}

// The text shift from the box vector of the line length and height across the flips.
void text_shift(const Work& w, double length, double h, Aid_Reorient_State* s)
{
    Vec3 g;
    // A flipped line starts at its other end in the view, so the text moves back by its length: at
    // an angle of pi, length 30 and no x_shift, g.x is 30 and the stored shift -30.
    g.x = std::fabs(w.d[0]) > kAngleTol ? std::fabs(length * std::cos(w.d[0])) + s->x_shift
                                        : s->x_shift;
    g.y = std::fabs(w.d[1]) > kAngleTol ? (s->y_shift + h) * std::cos(w.d[1]) : s->y_shift;
    g.z = w.origin[2];
    // The sign is forced negative, so a flip moves a text only left or down; an axis without a
    // flip adds nothing here.
    s->text_shift[0] = s->x_flip ? -std::fabs(g.x) : 0;
    s->text_shift[1] = s->y_flip ? -std::fabs(g.y) : 0;
    const Vec3 shifted{s->text_shift[0], s->text_shift[1], pmi_apply(s->v_t, pmi_apply(s->a, g)).z};
    print_debug_message(" Box vec (orig) (%f %f %f) re-oriented to (%f %f %f)\n", g.x, g.y, g.z,
                        shifted.x, shifted.y, shifted.z);
    print_debug_message(" Angle between vectors = %f\n", vec_angle(g, shifted));
}

// The aid's text box asked again, laid into the view, aligned and stored; the text shift.
void box_in_view(const Aid_Reorient_Input& in, Aid_Reorient_State* s, Work* w)
{
    double upper_left[3] = {}, length = 0, height = 0;
    const int status = UF_DRF_ask_annotation_text_box(in.tag, upper_left, &length, &height);
    // The box and the text shift stay zero and extents_flag 0, yet the aid still counts as
    // reoriented. The failure is reported only when debugging.
    if (status != 0) {
        if (nx_read_debugging())
            report_uf_failure("calling UF_DRF_ask_annotation_text_box", status);
        return;
    }
    Vec3 p{upper_left[0], upper_left[1], upper_left[2]};
    print_debug_message("INFO : Text box corner pt - (orig) (%f %f %f), box_length = %f, "
                        "box_height = %f\n",
                        p.x, p.y, p.z, length, height);
    s->box_height = height;
    const Vec3 c = pmi_apply(s->a, p);
    // The width comes from the first line when it was measured, and the laid-out height is one
    // text height. s->box_height keeps the height of the whole text.
    if (w->line0_length > 0) length = w->line0_length;
    const double h = in.text_height;
    const Vec3 b{length * std::cos(w->d[0]), -h * std::cos(w->d[1]), w->origin[2]};
    print_debug_message("INFO : vec = %f %f %f\n", b.x, b.y, b.z);
    log_corner("2D ann", c);
    log_corner("2D view", pmi_apply(s->v, p));
    view_box(c, b, s, in.base_angle);
    // From here p is the view box's first corner at the aid origin's z, and it is used only for
    // the log.
    p = {s->text_box[0], s->text_box[1], w->origin[2]};
    log_corner("re-oriented View-inv", pmi_apply(s->v_t, p));
    log_corner("re-oriented View", pmi_apply(s->v, p));
    log_corner("re-oriented Ann-inv", pmi_apply(s->a_t, p));
    log_corner("re-oriented Ann", pmi_apply(s->a, p));
    // Has to come before the extents are stored and before text_shift: the first saves the moved
    // box, the second reads x_shift and y_shift.
    if (s->aligned_pmi != NULL_TAG && w->position == 1) align_box(*w, h, s);
    if (set_dim_extents_attribute(in.gco_data, in.slot, s->text_box) == 0) s->extents_flag = 1;
    text_shift(*w, length, h, s);
}

// The view-facing matrix object, tried on the aid and the initial one given back.
void make_matrix_object(Aid_Reorient_State* s, const Work& w)
{
    pmi_log_matrices(s->a, s->v);
    const Vec3 o{w.origin[0], w.origin[1], w.origin[2]}, ov = pmi_apply(s->v_t, pmi_apply(s->a, o));
    print_debug_message(" Org (orig) (%f %f %f) (view applied) (%f %f %f)\n", o.x, o.y, o.z, ov.x,
                        ov.y, ov.z);
    // A NULL_TAG result does not clear reorient or change the entry function's 0, so a caller has
    // to look at matrix_object itself.
    s->matrix_object = pmi_try_view_matrix(s->tag, s->v, s->initial_matrix, true);
}

} // namespace

int reorient_stroked_aid_to_view(const Aid_Reorient_Input& in, Aid_Reorient_State* out)
{
    if (out == nullptr || in.gco_data == nullptr) return -1;
    Aid_Reorient_State& s = *out;
    // Resets everything left from an earlier aid, so one state object can be used again.
    s = Aid_Reorient_State{};
    s.tag = in.tag;
    s.text_height = in.text_height;
    s.extents_flag = in.extents_flag;
    std::copy(in.text_box, in.text_box + 8, s.text_box);
    Work w;
    if (read_annotation_matrix(in.tag, &s, &w) == 0) choose_view(in.tag, s.a, &w);
    // Also reached when the matrix or the views could not be read: the aid is then handled in its
    // own plane and the call still returns 0.
    if (w.mismatches == 0) {
        if (s.extents_flag) set_dim_extents_attribute(in.gco_data, in.slot, s.text_box);
        free_pmi_views(&w.views);
        return 0;
    }
    if (w.mismatches > 1) {
        print_debug_message("INFO : PMI orient does not match view orient\n");
        print_debug_message("        but PMI is displayed in %d views [NOT YET FULLY SUPPORTED]\n",
                            w.mismatches);
        print_debug_message("  -- The PMI will be reoriented to that of the FIRST view (%d) only\n",
                            w.chosen);
    }
    s.reorient = 1;
    s.extents_flag = 0; // the reader's box is of the aid's own plane: measured again in the view
    std::fill(s.text_box, s.text_box + 8, 0.0);
    // The order matters: box_in_view needs the line size and aligned PMI found here, and the
    // angles, flips and view matrix set by take_view_matrix.
    measure_and_align(in.tag, &s, &w);
    take_view_matrix(&s, &w);
    box_in_view(in, &s, &w);
    make_matrix_object(&s, w);
    free_pmi_views(&w.views);
    return 0;
}

int layout_reoriented_aid_texts(UF_DRF_draft_aid_text_info_s* texts, int count,
                                const Aid_Reorient_State& s)
{
    if (!s.reorient || count < 1) return 0;
    if (texts == nullptr) return -1;
    int lines = 0;
    double step = 0;
    // A non-zero y_shift shows that align_box moved the box, and only then are the lines spread
    // over its height.
    if (std::fabs(s.y_shift) > kAngleTol) {
        for (int i = 0; i < count; ++i) lines += texts[i].num_lines;
        if (lines > 1) {
            // More than one line is required, which also keeps the divisor from being zero. A box
            // height of 12 over 3 lines gives a step of 4.
            step = s.box_height / lines;
            print_debug_message("INFO : Tot nlines = %d, shiftYincr = %f\n", lines, step);
        }
    }
    int done = 0;
    for (int i = 0; i < count; ++i) {
        double* o = texts[i].origin;
        print_debug_message("INFO : (Original) text %d, org (%f %f %f), type = %d\n", i, o[0], o[1],
                            o[2], texts[i].text_type);
        const Vec3 abs = pmi_apply(s.a_t, {o[0], o[1], o[2]});
        print_debug_message("INFO : (Orig) text %d, orgAbs (%f %f %f)\n", i, abs.x, abs.y, abs.z);
        const Vec3 p = pmi_apply(s.v, abs);
        // Under an aligned PMI all texts start at the box's left edge, whatever their own x was.
        o[0] = s.aligned_pmi != NULL_TAG ? s.text_box[0] : p.x + s.text_shift[0];
        o[1] = p.y + s.text_shift[1];
        print_debug_message("INFO : (after) text %d, org (%f %f %f)\n", i, o[0], o[1], o[2]);
        if (std::fabs(step) > kAngleTol && lines > 1) {
            // Counts the lines still to come below this text's first one. With 3 lines and a step
            // of 4, a one-line text rises by 8 and the two-line text after it by 4; done therefore
            // grows only after its use.
            o[1] += (lines - done - 1) * step;
            done += texts[i].num_lines;
        } else if (s.y_flip && texts[i].num_lines > 1) {
            // Raises the origin by the pitch of all lines but one: 3 lines at height 2.5 give 2 *
            // 2.5 * 1.2 = 6. The spread above replaces this lift, so the two are not added
            // together.
            o[1] += (texts[i].num_lines - 1) * s.text_height * kLineSpacing;
        }
        const Vec3 back = pmi_apply(s.v_t, {o[0], o[1], o[2]});
        print_debug_message("INFO : (After) text %d, orgAbs (%f %f %f)\n", i, back.x, back.y,
                            back.z);
    }
    return 0;
}

int restore_aid_matrix(const Aid_Reorient_State& state)
{
    // initial_matrix is filled even for an aid that was not turned, so the reorient flag, not the
    // tag, tells whether there is anything to give back.
    return pmi_restore_matrix(state.reorient, state.tag, state.initial_matrix);
}
