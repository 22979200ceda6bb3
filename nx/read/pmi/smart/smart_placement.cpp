// The smart model instance reader's placing phases: display instance, text box (turned with a
// surface finish symbol), orientation to the first view that shows it, associativity and the
// text's orient, the text box attribute, the text's origin, and the note reader with a leader
// when it drew none.
#include <algorithm>
#include <utility>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "maths/vecmath.h"
#include "nx/read/pmi/dimension_associativity.h"
#include "nx/read/pmi/smart/smart_instance.h"
#include "nx/read/pmi/smart/smart_instance_steps.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "nx/read/reader_environment.h"
#include "nx/write/drafting/dim2_graphics.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_patterns.h"
#include "runtime/messages.h"

namespace {

// Corner pairs of a text box: bottom-left, bottom-right, top-left, top-right (x, y each).
constexpr int BL = 0, BR = 2, TL = 4, TR = 6;

// m p, m nine doubles by rows.
void apply(const double m[9], const double p[3], double out[3])
{
    // With rows (0,1,0), (-1,0,0), (0,0,1), the point (2,3,4) becomes (3,-2,4). out must be a
    // different array from p, since later rows still read the p values that earlier rows would
    // have overwritten.
    for (int i = 0; i < 3; ++i)
        out[i] = m[3 * i] * p[0] + m[3 * i + 1] * p[1] + m[3 * i + 2] * p[2];
}
// m transposed p.
void apply_transposed(const double m[9], const double p[3], double out[3])
{
    // For a rotation the transpose is the inverse, so this undoes apply with the same matrix:
    // (3,-2,4) goes back to (2,3,4). Here too, out and p must not be the same array.
    for (int i = 0; i < 3; ++i) out[i] = m[i] * p[0] + m[3 + i] * p[1] + m[6 + i] * p[2];
}

// Keeps the row order apply uses, so m[5] becomes r.m[1][2].
Mat3 mat3_of(const double m[9])
{
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[3 * i + j];
    return r;
}

// The annotation's matrix values; false (NX's status in *status) when NX cannot give them.
bool ask_matrix(tag_t tag, double values[9], const char* context, int* status = nullptr)
{
    tag_t matrix = NULL_TAG;
    int rc = UF_CSYS_ask_matrix_of_object(tag, &matrix);
    if (context != nullptr) report_uf_failure(context, rc);
    // Skipped when no matrix tag was found, which leaves the caller's values as they were. A
    // failure of this second call is not reported under context; it reaches the caller through the
    // result and *status.
    if (rc == 0) rc = UF_CSYS_ask_matrix_values(matrix, values);
    if (status != nullptr) *status = rc;
    return rc == 0;
}

// row is itself the format string and must take exactly three doubles, one matrix row per call.
void log_matrix_rows(const double m[9], const char* row)
{
    for (int i = 0; i < 3; ++i) print_debug_message(row, m[3 * i], m[3 * i + 1], m[3 * i + 2]);
}

// The top corners are printed first so that the log shows the box the way it stands, although the
// array stores the bottom pair first.
void log_box(const double b[TEXT_BOX_VALUES], const char* title)
{
    print_debug_message("%s", title);
    print_debug_message(" (%f %f)                         (%f %f)\n", b[TL], b[TL + 1], b[TR],
                        b[TR + 1]);
    print_debug_message("     +-------------------------+\n");
    print_debug_message("     |                         |\n");
    print_debug_message("     +-------------------------+\n");
    print_debug_message(" (%f %f)                         (%f %f)\n", b[BL], b[BL + 1], b[BR],
                        b[BR + 1]);
}

// Step 8: whether the instance displays a PMI.
void read_display_instance(Smart_Read* s)
{
    logical answer = 0;
    // A failed query counts as no display instance, and orient_to_view then leaves the annotation
    // alone.
    if (report_uf_failure("UF_DRF_is_pmi_display_instance",
                          UF_DRF_is_pmi_display_instance(s->tag, &answer)) != 0)
        answer = 0;
    s->display_instance = answer != 0;
    print_debug_message("INFO : Dim tag %d is %sa display instance\n", static_cast<int>(s->tag),
                        s->display_instance ? "" : "NOT ");
}

// Step 9: the annotation's matrix and its text box, turned with a surface finish symbol.
void read_text_box(Smart_Read* s)
{
    // Without a matrix the corners cannot be placed: box_known stays false and s->matrix keeps its
    // identity default until read_associativity asks again.
    if (!ask_matrix(s->tag, s->matrix, nullptr)) return;
    print_debug_message("Matrix values %f, %f, %f\n", s->matrix[0], s->matrix[1], s->matrix[2]);
    print_debug_message("              %f, %f, %f\n", s->matrix[3], s->matrix[4], s->matrix[5]);
    print_debug_message("              %f, %f, %f\n", s->matrix[6], s->matrix[7], s->matrix[8]);
    double u[3] = {0, 0, 0}, length = 0, height = 0;
    const int status = UF_DRF_ask_annotation_text_box(s->tag, u, &length, &height);
    // box_known staying false has effects further on: no box attribute is stored, complete_entity
    // frees the slot's attributes, and a fallback leader goes to the text's origin instead of the
    // box.
    if (status != 0) {
        if (nx_reader_environment.debug)
            report_uf_failure("calling UF_DRF_ask_annotation_text_box", status);
        return;
    }
    print_debug_message("INFO : text box origin (%f %f %f), box_height = %f, box_length = %f\n",
                        u[0], u[1], u[2], height, length);
    double angle = 0;
    if (get_pmi_surface_finish_symbol_angle(s->tag, &angle) != 0) angle = 0;
    // The result is not needed: if the turn cannot be made, the box already holds the unturned
    // corners, and those are kept as the known box.
    smart_text_box_corners(s->matrix, u, length, height, angle, s->box);
    s->box_length = length;
    s->box_height = height;
    s->box_known = true;
}

// The first view's matrix given to the annotation in NX.
bool reorient_to_view(Smart_Read* s, const PMI_view_struct& view, int count)
{
    // Several views change only the log; the caller passes the first view in either case.
    if (count >= 2) {
        print_debug_message("INFO : PMI orient does not match view orient\n");
        print_debug_message("        but PMI is displayed in %d views [NOT YET FULLY SUPPORTED]\n",
                            count);
        print_debug_message("  -- The PMI will be reoriented to that of the FIRST view only\n");
    }
    // Copied because orient_to_view frees the views before store_text_box needs this matrix.
    std::copy_n(view.matrix, 9, s->view_matrix);
    double plane[3], applied[3];
    apply(s->annotation_matrix, s->origin, plane);
    apply_transposed(s->view_matrix, plane, applied);
    print_debug_message(" Org (orig) (%f %f %f) (view applied) (%f %f %f)\n", s->origin[0],
                        s->origin[1], s->origin[2], applied[0], applied[1], applied[2]);
    // NX takes the new orientation in two steps, a matrix object and then its assignment to the
    // annotation. If either fails, the false result keeps store_text_box from moving the box into
    // a plane the annotation was not given.
    tag_t matrix = NULL_TAG;
    if (report_uf_failure("UF_CSYS_create_matrix", UF_CSYS_create_matrix(s->view_matrix, &matrix)))
        return false;
    if (report_uf_failure("UF_CSYS_edit_matrix_of_object",
                          UF_CSYS_edit_matrix_of_object(s->tag, matrix)))
        return false;
    print_debug_message("INFO : Dim (Tag %d) re-oriented\n", static_cast<int>(s->tag));
    // Read back for the log only. s->matrix still holds the old orientation until
    // read_associativity refreshes it.
    double o[3] = {0, 0, 0}, m[9] = {};
    UF_DRF_ask_origin(s->tag, o);
    if (ask_matrix(s->tag, m, nullptr)) {
        print_debug_message(" Org (%f %f %f)\nMatrix\n", o[0], o[1], o[2]);
        log_matrix_rows(m, "%f %f %f \n");
    }
    return true;
}

// Step 10: a display instance turned to the first view showing it when that view disagrees.
void orient_to_view(Smart_Read* s)
{
    if (!addin_options.view.orient_pmi_in_view || !s->display_instance) return;
    // Both the origin and the matrix are taken before any edit, because store_text_box needs the
    // old orientation to carry the box over.
    UF_DRF_ask_origin(s->tag, s->origin);
    if (!ask_matrix(s->tag, s->annotation_matrix, nullptr)) return;
    print_debug_message("INFO : ann (tag %d) matrix :\n", static_cast<int>(s->tag));
    log_matrix_rows(s->annotation_matrix, "%f %f %f\n");
    // Log output only: the transpose stands in for the inverse, and both angles are printed
    // without being kept.
    if (nx_reader_environment.debug) {
        const Mat3 a = mat3_of(s->annotation_matrix);
        Mat3 inverse;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) inverse.m[i][j] = a.m[j][i];
        double angle = 0;
        direction_angle(a, &angle);
        print_debug_message("INFO : Annot matrix rot angle = %f\n", angle);
        direction_angle(inverse, &angle);
        print_debug_message("INFO : Annot (inv) matrix rot angle = %f\n", angle);
    }
    PMI_view_struct* views = nullptr;
    int count = 0;
    check_pmi_orient_in_views(s->tag, s->annotation_matrix, &views, &count);
    // Each flipped view is logged, but only the first one decides. If view 1 of three is flipped
    // and view 0 is not, the annotation stays as it is.
    for (int k = 0; k < count; ++k)
        if (views[k].match == PMI_VIEW_FLIPPED)
            print_info_message("INFO : annotation orient differs in view (%d of %d) tag %d '%s' \n",
                               k, count, static_cast<int>(views[k].view_tag), views[k].view_name);
    if (count > 0 && views[0].match == PMI_VIEW_FLIPPED)
        s->reoriented = reorient_to_view(s, views[0], count);
    // Must follow the reorientation, which works on a reference into this array.
    free_pmi_views(&views);
}

// Step 11: datums from the associativity, the leader point, text f's orient.
void read_associativity(Smart_Read* s)
{
    // Writes into s->record, so the placement phase may run only after a record was produced.
    dr_ug_dim2_associativity(s->tag, s->record);
    int count = 0;
    UF_DRF_assoc_data_t* entries = nullptr;
    if (report_uf_failure("calling UF_DRF_ask_associativity_data",
                          UF_DRF_ask_associativity_data(s->tag, &count, &entries)) == 0 &&
        count > 0 && entries != nullptr) {
        print_debug_message("INFO : num leaders = %d\n", count);
        // However many entries NX returns, the first one's point alone serves as the leader point
        // for a fallback leader.
        std::copy_n(entries[0].assoc_point, 3, s->leader_point);
        s->leader_known = true;
    }
    UF_free(entries);
    int status = 0;
    // Asked again because orient_to_view may have given the annotation a new matrix; the text's
    // origin and the leader side are worked out with this one. On failure the text's orient is
    // left untouched, though a leader point found above still counts.
    if (!ask_matrix(s->tag, s->matrix, "calling UF_CSYS_ask_matrix_of_object", &status)) {
        print_info_message("Failure to read matrix values : ier = %d\n", status);
        return;
    }
    Gco_char_block2* f = s->record->text[s->first_text];
    // The indices are crossed on purpose: orient receives the transpose, so matrix[1] goes to
    // orient.m[1][0] and the rows of NX's matrix become its columns.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) f->orient.m[i][j] = s->matrix[3 * j + i];
    if (!s->leader_known) return;
    double p[3];
    apply(s->matrix, s->leader_point, p);
    print_debug_message("INFO : arrow pt (abs model) = %f %f %f\n", s->leader_point[0],
                        s->leader_point[1], s->leader_point[2]);
    print_debug_message("INFO : arrow pt (transformed) = %f %f %f\n", p[0], p[1], p[2]);
}

// Step 12: the text box attribute, carried into the view's plane after a reorientation.
void store_text_box(Smart_Read* s)
{
    // The box was computed before the annotation could be turned, so only a successful
    // reorientation makes the conversion below necessary.
    if (!s->box_known) return;
    double* b = s->box;
    if (s->reoriented) {
        for (int k = 0; k < TEXT_BOX_VALUES; k += 2) {
            const double corner[3] = {b[k], b[k + 1], s->origin[2]};
            double model[3], in_view[3];
            // Each corner goes out of the old plane with the transposed annotation matrix, then
            // into the view's plane. With an identity annotation matrix and view rows (-1,0,0),
            // (0,1,0), (0,0,-1), a corner at x 2, y 5 ends at x -2, y 5.
            apply_transposed(s->annotation_matrix, corner, model);
            apply(s->view_matrix, model, in_view);
            b[k] = in_view[0];
            b[k + 1] = in_view[1];
        }
        log_box(b, " Dim_extents (re-oriented)\n");
        // A view from behind mirrors the box: left and right corners at x 2 and 6 become -2 and
        // -6, so the pairs have to change places before the box is stored.
        if (smart_normalise_box(b)) log_box(b, " Dim_extents (flipped)\n");
    }
    set_dim_extents_attribute(s->slots, s->g, b);
}

} // namespace

// With an identity matrix, upper left (10,20,0), length 8 and height 4, the corners are (10,16),
// (18,16), (10,20), (18,20). A turn of 180 degrees keeps (10,20) and gives bottom-left (10,24),
// bottom-right (2,24) and top-right (2,20), up to rounding.
bool smart_text_box_corners(const double matrix[9], const double upper_left[3], double length,
                            double height, double angle_degrees, double box[TEXT_BOX_VALUES])
{
    double c[3];
    apply(matrix, upper_left, c);
    const double corners[TEXT_BOX_VALUES] = {c[0], c[1] - height, c[0] + length, c[1] - height,
                                             c[0], c[1],          c[0] + length, c[1]};
    // Written before the turn is tried, so a false return still leaves a complete, unturned box.
    std::copy_n(corners, TEXT_BOX_VALUES, box);
    if (angle_degrees == 0) return true;
    Vec3 n;
    // Down crossed with along gives (0, 0, height * length), which normalises to +z for a box with
    // positive sides. A zero length or height gives a zero axis, which the rotation refuses, and
    // the function answers false.
    vec_cross_xyz(Vec3{0, -height, 0}, Vec3{length, 0, 0}, &n);
    vec_normalise_or_zero(&n);
    const double axis[3] = {n.x, n.y, n.z};
    double r[9];
    if (rotation_about_normal_degrees(axis, angle_degrees, r) != 0) return false;
    const double along[3] = {length, 0, 0}, down[3] = {0, -height, 0};
    double x[3], y[3];
    apply(r, along, x);
    apply(r, down, y);
    // The top-left corner is the pivot and is not rewritten; the other three are that corner plus
    // the turned down edge, the turned along edge or both.
    box[BL] = box[TL] + y[0];
    box[BL + 1] = box[TL + 1] + y[1];
    box[BR] = box[TL] + y[0] + x[0];
    box[BR + 1] = box[TL + 1] + y[1] + x[1];
    box[TR] = box[TL] + x[0];
    box[TR + 1] = box[TL + 1] + x[1];
    return true;
}

// For example (10,24), (2,24), (10,20), (2,20) first trades its bottom and top pairs, then its
// left and right ones, and ends as (2,20), (10,20), (2,24), (10,24).
bool smart_normalise_box(double b[TEXT_BOX_VALUES])
{
    bool moved = false;
    // Only the left corners' heights are compared, but four doubles are swapped, so both bottom
    // corners trade with both top ones. Equal heights move nothing.
    if (b[BL + 1] > b[TL + 1]) {
        std::swap_ranges(b + BL, b + BL + 4, b + TL);
        moved = true;
    }
    // Looks at the bottom pair as the step above left it, so the two tests must keep this order.
    if (b[BL] > b[BR]) {
        std::swap(b[BL], b[BR]);
        std::swap(b[BL + 1], b[BR + 1]);
        std::swap(b[TL], b[TR]);
        std::swap(b[TL + 1], b[TR + 1]);
        moved = true;
    }
    return moved;
}

// The order is fixed by what each step leaves behind: the display flag gates the reorientation,
// the box is measured in the old orientation, the matrix is read again after the edit, and the box
// is converted and stored last.
void smart_read_placement(Smart_Read* s)
{
    read_display_instance(s);
    read_text_box(s);
    orient_to_view(s);
    read_associativity(s);
    store_text_box(s);
}

void smart_set_text_origin(Smart_Read* s)
{
    double o[3] = {0, 0, 0};
    const int status = UF_DRF_ask_origin(s->tag, o);
    report_uf_failure("calling UF_DRF_ask_origin", status);
    print_debug_message("UF_DRF_ask_origin returns %f, %f, %f\n", o[0], o[1], o[2]);
    // The origin is asked and logged in every case, but without a record there is no text to
    // receive it.
    if (!s->produced) return;
    double p[3];
    apply(s->matrix, o, p);
    // A box 10 long and 6 high moves the origin by +1.5 in x and -0.9 in y. With no known box both
    // sizes are still 0, and the origin does not move.
    if (s->record->dim_type == DIM2_KIND_BALLOON) {
        p[0] += SMART_BALLOON_ORIGIN_SHIFT * s->box_length;
        p[1] -= SMART_BALLOON_ORIGIN_SHIFT * s->box_height;
    }
    s->record->text[s->first_text]->origin = Vec3{p[0], p[1], p[2]};
}

void smart_read_note_and_leader(Smart_Read* s, int* counter)
{
    GCO_Data& slot = s->slots[s->g];
    // Set before the note reader runs; drop_record puts the entry value back if the record is lost
    // later.
    slot.he_id = static_cast<int32_t>(s->tag);
    get_pmi_note_data(s->tag, s->last_attribute, s->slots, counter);
    // Fetched again because the note reader works on the slot and may have left another record
    // there, or none. Its return value is not looked at: the slot's entity decides whether
    // something was produced.
    s->record = static_cast<GCO_Dimension2*>(slot.entity);
    if (s->record == nullptr) {
        s->produced = false;
        return;
    }
    int leaders = 0, frames = 0, lines = 0, others = 0;
    count_dim2_graphics(s->record, &leaders, &frames, &lines, &others);
    // The fallback leader needs a point to aim at and a text to start from, and is skipped when
    // the record already has a leader, which avoids a second one.
    if (!s->leader_known || leaders > 0 || s->record->ntext <= 0) return;
    print_info_message("INFO : No leaders created using OPENPP, using old method\n");
    if (!s->box_known) {
        add_dim2_leader_to_text_origin(s->record, s->leader_point, s->stub_size, s->arrow_size,
                                       s->leader_font, s->slots, s->g);
        return;
    }
    int side = s->leader_side;
    // -1 means the preferences named no side, so it comes from the annotation plane: a leader
    // point at x 12 with the text at x 10 goes right, and equal x goes left.
    if (side == -1) {
        double p[3];
        apply(s->matrix, s->leader_point, p);
        side = p[0] > s->record->text[0]->origin.x ? DRF_LEADER_RIGHT : DRF_LEADER_LEFT;
    }
    // s->box is in its final form here, carried into the view's plane by store_text_box if the
    // annotation was turned.
    add_dim2_leader_to_text_box(s->record, s->leader_point, s->stub_size, s->arrow_size,
                                s->leader_font, side, s->box, s->slots, s->g);
}
