// A stroked drafting aid turned to face the model view NX draws it flipped in: the choice of the
// view, the aid's first text line box in the view's coordinates (aligned under another PMI it is
// positioned against, stored as its extents), the shift its texts need, the view-facing matrix
// object, and the texts laid out in the view-facing plane.
//
// Matrices are nine doubles by rows (rows the X, Y and Z axes), applied in column form
// (p' = M.p). Boxes are eight doubles, corners 0 to 3 as (x, y): lower left, lower right, upper
// left, upper right.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct UF_DRF_draft_aid_text_info_s;

// What the stroked reader has read of the aid before the stage.
struct Aid_Reorient_Input {
    tag_t tag = NULL_TAG;
    GCO_Data* gco_data = nullptr; // the slots; the extents attribute goes to gco_data[slot]
    int slot = 0;
    double base_angle = 0;  // radians
    double text_height = 0; // the aid's text size
    int extents_flag = 0;   // text_box holds the box the reader measured
    double text_box[8] = {};
};

// What the rest of the read uses.
struct Aid_Reorient_State {
    tag_t tag = NULL_TAG;
    int reorient = 0;                // the aid faces the chosen view while it is stroked
    double a[9] = {}, a_t[9] = {};   // the annotation matrix and its transpose
    double v[9] = {}, v_t[9] = {};   // the chosen view's (view-facing) matrix and its transpose
    int x_flip = 0, y_flip = 0;      // X axis differs from the view's; Y reversed against it
    int extents_flag = 0;            // text_box is stored as the slot's extents
    double text_box[8] = {};         // in view coordinates when reoriented
    double text_shift[2] = {};       // added to every text origin in the view-facing plane
    double x_shift = 0, y_shift = 0; // the moves that align the box under another PMI
    double box_height = 0;
    double text_height = 0;
    tag_t aligned_pmi = NULL_TAG;    // the PMI the aid is positioned against
    tag_t matrix_object = NULL_TAG;  // made from v; NULL_TAG when it could not be made
    tag_t initial_matrix = NULL_TAG; // the aid's own matrix object, given back by restore
};

// Decides whether the aid must face one of the views it is shown in (the first in NX's order that
// draws it flipped, when none draws it as it is; later flipped views are marked oblique), and if
// so fills the rest of *out. The aid keeps its initial matrix. Without a reorientation the
// reader's box, when it has one, is stored unchanged. 0; -1 for a null argument or slots.
int reorient_stroked_aid_to_view(const Aid_Reorient_Input& in, Aid_Reorient_State* out);

// Moves the origins of texts[0 .. count - 1] (NX's text order) into the view-facing plane of a
// reoriented aid, spreads them over an aligned box's height and lifts the lines of a flipped
// multi-line text. Nothing for an aid not reoriented or no texts. 0; -1 for null texts.
int layout_reoriented_aid_texts(UF_DRF_draft_aid_text_info_s* texts, int count,
                                const Aid_Reorient_State& state);

// Gives a reoriented aid its initial matrix object back (the reader calls it on every way out,
// so the user's part never keeps the view-facing one). 0 (nothing to do for an aid not
// reoriented); the NX status, reported, when it fails.
int restore_aid_matrix(const Aid_Reorient_State& state);
