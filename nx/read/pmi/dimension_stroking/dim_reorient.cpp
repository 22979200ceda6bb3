// A stroked PMI dimension turned to face the view that draws it flipped: the view chosen (again
// with the base angle when the text angle is used), the flips, the texts ordered, the text box in
// the view's coordinates stored as the slot's extents, and the view-facing matrix object tried.
#include "nx/read/pmi/dimension_stroking/dim_reorient.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "maths/vecmath.h"
#include "nx/read/pmi/stroking/view_matching.h"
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

constexpr double kAngleTol = 0.001;      // an axis angle counted as turned; a base angle as used
constexpr double kCornerAngleTol = 0.01; // a base angle that moves the text box corner
// The 'Text Orientation' that sets the text over the dimension line.
constexpr int TEXT_ORIENT_OVER_DIM_LINE = 3;
// Moves of the text box corner of a flipped dimension, in text heights.
constexpr double kXFlipTurnedUp = 1.0, kXFlipTurnedAlong = 2.0, kXFlipSine = 2.0;
constexpr double kYFlipDualDown = 3.5, kYFlipTurnedDown = 5.5, kYFlipTurnedBack = 4.0;
constexpr double kYFlipSine = 2.0, kYFlipDown = 1.0;

bool base_angle_used(double base_angle)
{
    return std::fabs(base_angle) > kAngleTol && addin_options.view.use_pmi_text_angle != 0;
}

// What the stage works with beyond its outputs.
struct Work {
    PMI_view_struct* views = nullptr;
    int count = 0;
    int chosen = -1;
    double d[3] = {}; // angles between the rows of A and V
    Vec3 corner{};    // the text box corner, absolute
};

// The dimension's origin and matrix read again; false when one cannot be had.
bool read_annotation_matrix(tag_t tag, Dim_Reorient_State* s)
{
    if (UF_DRF_ask_origin(tag, s->origin) != 0 ||
        UF_CSYS_ask_matrix_of_object(tag, &s->previous_matrix) != 0 ||
        UF_CSYS_ask_matrix_values(s->previous_matrix, s->a) != 0) {
        s->previous_matrix = NULL_TAG;
        return false;
    }
    pmi_transpose(s->a, s->a_t);
    print_debug_message("INFO : Annot origin - (orig) (%f %f %f)\n", s->origin[0], s->origin[1],
                        s->origin[2]);
    print_debug_message("INFO : ann (tag %d) matrix :\n", tag);
    pmi_log_rows(s->a, "%f %f %f\n");
    print_debug_message("INFO : ann (tag %d) matrix (inv) :\n", tag);
    pmi_log_rows(s->a_t, "%f %f %f\n");
    return true;
}

// The views the dimension is flipped in, checked again with the base angle when it is used
// (the matrix then turned by it).
void choose_view(const Dim_Reorient_Input& in, Dim_Reorient_State* s, Work* w)
{
    print_debug_message("INFO : checking PMI orient in view(s)\n");
    if (check_pmi_orient_in_views(in.tag, s->a, &w->views, &w->count) == 0 && w->count > 0)
        w->chosen = pmi_choose_flipped_view(w->views, w->count, true, &s->mismatch);
    print_debug_message("INFO : orient_status_in_view = %d\n", s->mismatch);
    if (s->mismatch == 0 || !base_angle_used(in.base_angle)) return;
    print_debug_message("INFO : Re-checking PMI orient in view(s) for base_angle %f\n",
                        in.base_angle);
    free_pmi_views(&w->views);
    w->count = 0;
    s->mismatch = 0;
    w->chosen = -1;
    if (check_pmi_orient_in_views2(in.tag, s->a, &w->views, &w->count, in.base_angle) == 0 &&
        w->count > 0)
        w->chosen = pmi_choose_flipped_view(w->views, w->count, false, &s->mismatch);
}

// The texts as NX gives them in the dimension's own orientation, ordered for their layout.
// False when they cannot be read.
bool order_texts(const Dim_Reorient_Input& in, Dim_Reorient_State* s)
{
    int n = 0;
    UF_DRF_draft_aid_text_info_t* texts = nullptr;
    if (UF_DRF_ask_draft_aid_text_info(in.tag, &n, &texts) != 0) {
        print_error_message(
            "Error - Unable to read text info from dim (tag %d, subtype %d) for rendering\n",
            in.tag, in.subtype);
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const double* o = texts[i].origin;
        const Vec3 abs = pmi_apply(s->a_t, {o[0], o[1], o[2]});
        print_debug_message("INFO : text %d, org (%f %f %f), type = %d\n", i, o[0], o[1], o[2],
                            texts[i].text_type);
        print_debug_message("INFO : text %d, orgAbs (%f %f %f)\n", i, abs.x, abs.y, abs.z);
    }
    if (n < 1) {
        print_error_message(
            "Error - No text info read from dim (tag %d, subtype = %d) for rendering\n", in.tag,
            in.subtype);
        print_info_message(
            "please check output - continuing with graphic data (lines/arrows/etc)\n");
    } else {
        order_dim_texts(texts, n, in.corner, in.h, &s->order);
    }
    UF_DRF_free_text(n, &texts);
    return true;
}

// The annotation the dimension's origin is aligned with: logged only.
void log_aligned(tag_t tag)
{
    tag_t other = NULL_TAG;
    int alignment = 0;
    double extents[GCO_DIM_EXTENTS_VALUES] = {};
    if (check_pmi_aligned_origin(tag, &other, &alignment, extents) != 0) return;
    print_debug_message("INFO : PMI tag %d is positioned ", tag);
    print_debug_message(alignment == PMI_ORIGIN_ALIGNED ? "below " : "above ");
    print_debug_message(" Assoc PMI tag %d, with dim_extents :-\n", other);
    pmi_log_box(" Dim_extents\n", extents);
}

// The chosen view's matrix (the work view asked, logged only) and the flips.
void take_view_matrix(Dim_Reorient_State* s, Work* w)
{
    char work[UF_OBJ_NAME_BUFSIZE] = {};
    uc6448(work);
    print_debug_message("INFO : Current work view = '%s'\n", work);
    tag_t view = NULL_TAG;
    report_uf_failure("UF_VIEW_ask_tag_of_view_name for current work view",
                      UF_VIEW_ask_tag_of_view_name(work, &view));
    UF_VIEW_ask_work_view(&view);
    std::copy(w->views[w->chosen].matrix, w->views[w->chosen].matrix + 9, s->v);
    pmi_transpose(s->v, s->v_t);
    print_debug_message("vMatrix\n");
    pmi_log_rows(s->v, "%f %f %f\n");
    print_debug_message("vMatrix Inv\n");
    pmi_log_rows(s->v_t, "%f %f %f\n");
    for (int i = 0; i < 3; ++i) w->d[i] = vec_angle(pmi_row(s->a, i), pmi_row(s->v, i));
    print_debug_message("INFO : Ann-View Vector angle diff (X Y Z) = %f %f %f\n", w->d[0], w->d[1],
                        w->d[2]);
    s->x_flip = w->d[0] > kAngleTol ? 1 : 0;
    s->y_flip = std::fabs(w->d[1] - std::numbers::pi) < kAngleTol ? 1 : 0;
    if (!s->y_flip) w->d[1] = 0;
    print_debug_message("INFO : xflip = %d, yflip = %d\n", s->x_flip, s->y_flip);
}

// The text box corner c (annotation 2D space) moved where NX draws a flipped dimension's text.
void move_corner(const Dim_Reorient_Input& in, const Dim_Reorient_State& s, Vec3* c)
{
    const double h = in.h, sine = std::sin(in.base_angle);
    const bool turned = std::fabs(in.base_angle) > kCornerAngleTol &&
                        in.text_orientation == TEXT_ORIENT_OVER_DIM_LINE;
    if (s.x_flip && turned) {
        if (s.base_angle_flag) {
            c->y += kXFlipTurnedUp * h;
            c->x += kXFlipTurnedAlong * h;
        } else {
            c->y += kXFlipSine * h * sine;
            c->x -= kXFlipSine * h * sine;
        }
        print_debug_message("INFO : Text box corner pt (xflip) - (2D ann) (%f %f %f)\n", c->x, c->y,
                            c->z);
    }
    if (!s.y_flip) return;
    if (s.order.dual_text >= 0) {
        c->y -= kYFlipDualDown * h;
    } else if (turned) {
        if (s.base_angle_flag) {
            c->y -= kYFlipTurnedDown * h;
            c->x -= kYFlipTurnedBack * h;
        } else {
            c->y += kYFlipSine * h * sine;
        }
    } else {
        c->y -= kYFlipDown * h;
    }
    print_debug_message("INFO : Text box corner pt (yflip) - (2D ann) (%f %f %f)\n", c->x, c->y,
                        c->z);
}

// The box laid out from the corner c by the flips, carried into the view, re-ordered and stored.
void box_in_view(const Dim_Reorient_Input& in, const Vec3& c, const Work& w, Dim_Reorient_State* s)
{
    const double bx = s->box_length * std::cos(w.d[0]);
    const double by = std::fabs(s->box_height * std::cos(w.d[1]));
    const double x3 = s->x_flip ? c.x - bx : c.x + bx;
    const double y0 = s->y_flip ? c.y + by : c.y - by;
    const double plane[TOL_FRAME_BOX_VALUES] = {c.x, y0, x3, y0, c.x, c.y, x3, c.y};
    pmi_log_box(" Dim_extents (vec applied)\n", plane);
    double view[TOL_FRAME_BOX_VALUES] = {};
    for (int k = 0; k < 4; ++k) {
        const Vec3 p = pmi_apply(s->v, pmi_apply(s->a_t, {plane[2 * k], plane[2 * k + 1], c.z}));
        view[2 * k] = p.x;
        view[2 * k + 1] = p.y;
    }
    pmi_log_box(" Dim_extents (re-oriented in View Matrix)\n", view);
    pmi_reorder_box(view, s->extents);
    pmi_log_box(" Dim_extents (re-ordered)\n", s->extents);
    s->extents_set = set_dim_extents_attribute(in.slots, in.slot, s->extents) == 0;
}

// The corner's offset from the extents' upper left, turned into the view-facing plane: its z.
void box_vector(const Work& w, Dim_Reorient_State* s)
{
    const Vec3 view = pmi_apply(s->v, w.corner);
    const Vec3 b{view.x - s->extents[0], view.y - s->extents[7], 0};
    const Vec3 turned = pmi_apply(s->v_t, pmi_apply(s->a, b));
    s->box_vector_z = turned.z;
    print_debug_message(" Box vec (orig) (%f %f %f) re-oriented to (%f %f %f)\n", b.x, b.y, b.z,
                        turned.x, turned.y, turned.z);
    print_debug_message(" Distance between vectors = %f, angle = %f\n", distance3(b, turned),
                        vec_angle(b, turned));
}

// The text box asked again, its corner moved for the flips, measured in the view.
void measure_box(const Dim_Reorient_Input& in, Dim_Reorient_State* s, Work* w)
{
    double p[3] = {}, length = 0, height = 0;
    const int status = UF_DRF_ask_annotation_text_box(in.tag, p, &length, &height);
    if (status != 0) {
        if (nx_read_debugging())
            report_uf_failure("calling UF_DRF_ask_annotation_text_box", status);
        return;
    }
    print_debug_message("INFO : Text box corner pt - (orig) (%f %f %f), box_length = %f, "
                        "box_height = %f\n",
                        p[0], p[1], p[2], length, height);
    s->box_length = length;
    s->box_height = height;
    Vec3 c = pmi_apply(s->a, {p[0], p[1], p[2]});
    print_debug_message("INFO : Text box corner pt - (2D ann) (%f %f %f)\n", c.x, c.y, c.z);
    move_corner(in, *s, &c);
    w->corner = pmi_apply(s->a_t, c);
    box_in_view(in, c, *w, s);
    box_vector(*w, s);
}

// The view-facing matrix object, tried on the dimension and its own given back.
void make_matrix_object(tag_t tag, Dim_Reorient_State* s)
{
    pmi_log_matrices(s->a, s->v);
    s->matrix_object = pmi_try_view_matrix(tag, s->v, s->previous_matrix, false);
}

// The dimension turned to face the chosen view: 1 when its texts cannot be read.
int turn_to_view(const Dim_Reorient_Input& in, Dim_Reorient_State* s, Work* w)
{
    if (s->mismatch > 1) {
        print_debug_message("INFO : PMI orient does not match view orient\n");
        print_debug_message("        but PMI is displayed in %d views [NOT YET FULLY SUPPORTED]\n",
                            s->mismatch);
        print_debug_message("  -- The PMI will be reoriented to that of the FIRST view only\n");
    }
    s->reorient = 1;
    s->base_angle_flag = base_angle_used(in.base_angle) ? 1 : 0;
    if (!order_texts(in, s)) return 1;
    log_aligned(in.tag);
    take_view_matrix(s, w);
    measure_box(in, s, w);
    make_matrix_object(in.tag, s);
    return 0;
}

} // namespace

int reorient_stroked_dim_to_view(const Dim_Reorient_Input& in, Dim_Reorient_State* state)
{
    if (state == nullptr || in.slots == nullptr) return -1;
    Dim_Reorient_State& s = *state;
    s = Dim_Reorient_State{};
    s.tag = in.tag;
    Work w;
    if (read_annotation_matrix(in.tag, &s)) choose_view(in, &s, &w);
    const int result = s.mismatch == 0 ? 0 : turn_to_view(in, &s, &w);
    free_pmi_views(&w.views);
    return result;
}

int restore_dim_matrix(const Dim_Reorient_State& state)
{
    return pmi_restore_matrix(state.reorient, state.tag, state.previous_matrix);
}
