// A model view read into a view_3d entity (view_3d_reader.cpp; RD_view_3d_UG, declared in
// nx/read/views/model_views.h, is its entry with the disclosure filter), then completed by its
// fitting, camera and sections (model_view_camera.cpp) and its layer mask (view_3d_details.cpp).
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The view (made the work view first) into a new view_3d at slots[*counter]: centre, matrix
// rows, XY and Z clips, perspective distance, camera and sections, layer mask; *counter one past
// the view and what its sections appended. The view's gco id, or -1 (no slot used) when the view
// cannot be made the work view, its centre or matrix cannot be had, or no record or header can
// be made.
int Read_view_3d_UG(tag_t view, const char* name, GCO_Data* slots, int* counter);

// The view's fitting, camera attributes, default-view attributes and sections, on the view_3d at
// slots[*counter] (*counter equal to its slot on entry), between an undo mark and its undo. 0.
int get_pmi_model_view_data(tag_t view, GCO_Data* slots, int* counter);
// What get_pmi_model_view_data writes once a run: the customer fitting option's line and one
// fitting warning block.
struct Model_View_Run_Notes {
    bool fitting_option_written = false;
    bool fitting_warning_written = false;
};
extern Model_View_Run_Notes model_view_run_notes;
// The next object of the part after start (NULL_TAG: from the first) with the name and object
// type, occurrences included; NULL_TAG when none.
tag_t find_object_by_name_and_type(tag_t part, const char* name, int type, tag_t start);

// The view's type asked (not used), then get_pmi_model_view_data's result.
int read_view_3d_details_ug(tag_t view, GCO_Data* slots, int* counter);
// The view's layer mask as "KW_GCO_VIEW_3D_LAYMASK" (code 20141222, count values): -1 when the
// slot is no view_3d, 1 when it has one already (nothing added), -1 without values (null, or a
// count below 1: nothing added), else the attribute's add.
int add_view_3d_layer_mask(GCO_Data* slots, int gco_id, int count, const int* values);
