// A stroked PMI dimension turned to face the model view NX draws it flipped in: the choice of
// the view (with the base angle when the text angle is used), its X and Y flips, its text box in
// the view's coordinates stored as the slot's extents, the ordering of its texts, and the
// view-facing matrix object, tried on the dimension and taken back. Matrices are nine doubles by
// rows (rows the X, Y and Z axes).
#pragma once

#include "nx/read/pmi/dimension_stroking/dim_text_layout.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct PMI_view_struct;

// check_pmi_orient_in_views with the annotation's base angle (radians): in the first pass, for
// the first view, a base angle above 0.001 in size replaces matrix by R(angle) x matrix (R the
// rotation_matrix_z of the angle), used by every later comparison and flipped matrix and handed
// back; the obliqueness stays the given matrix's. Failed views replace the work view of the
// display part's current layout. Its flip tolerance line is logged once per process, apart from
// the plain check's. 0; -1 with its error line (count 0) when the array cannot be had, and for
// a null argument. An NXException or any other is written to the standard output; count 0, no
// array, 0.
int check_pmi_orient_in_views2(tag_t annotation, double matrix[9], PMI_view_struct** views,
                               int* count, double base_angle);
// Tests: the flip tolerance is logged again by the next check_pmi_orient_in_views2.
void reset_dim_orient_tolerance_log();

// What the reader has read before the stage.
struct Dim_Reorient_Input {
    tag_t tag = NULL_TAG;
    int subtype = 0;
    GCO_Data* slots = nullptr; // the extents attribute goes to slots[slot]
    int slot = 0;
    bool corner_set = false; // the reader's first text box query answered
    double corner[3] = {};   // its corner in annotation 2D space
    double base_angle = 0;   // radians
    double h = 0;            // the dimension text size
    int text_orientation = 0;
};

// What the rest of the read uses.
struct Dim_Reorient_State {
    tag_t tag = NULL_TAG;    // the dimension
    int reorient = 0;        // the dimension faces the chosen view while it is stroked
    int base_angle_flag = 0; // its graphics are turned back by the base angle at the end
    int x_flip = 0, y_flip = 0;
    int mismatch = 0;                            // views drawing it flipped
    double origin[3] = {};                       // as read again by the stage
    double a[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};   // the matrix (R x A after a re-check)
    double a_t[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // A's transpose, as first read
    double v[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};   // the chosen view's matrix
    double v_t[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t matrix_object = NULL_TAG;   // made from v; NULL_TAG when it could not be made
    tag_t previous_matrix = NULL_TAG; // the dimension's own matrix object
    bool extents_set = false;         // extents measured and stored as the slot's attribute
    double extents[TOL_FRAME_BOX_VALUES] = {};
    double box_vector_z = 0;
    double box_length = 0, box_height = 0; // the text box last read
    Dim_Text_Order order;
};

// The stage (run with the orient PMI in view setting for a PMI display instance): fills *state.
// The dimension is turned when some view draws it flipped and none as it is (the first such view
// in NX's order chosen); checked again with the base angle when that exceeds 0.001 in size and
// the text angle is used. A dimension not turned gets no extents and no matrix object. Without
// its text box the extents stay unset and box_vector_z 0. 0, also when the dimension is not
// turned; 1 after "Error - Unable to read text info from dim (tag %d, subtype %d) for
// rendering\n" when its texts cannot be read (the reader returns 1; nothing made). The
// dimension keeps its own matrix; -1 for null arguments.
int reorient_stroked_dim_to_view(const Dim_Reorient_Input& in, Dim_Reorient_State* state);
// Gives a reoriented dimension its own matrix object back: 0 (nothing for one not turned), the
// NX status, reported, when it fails.
int restore_dim_matrix(const Dim_Reorient_State& state);
