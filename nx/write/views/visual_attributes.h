// The per-view look of written curves (ENT_VIS_ATTR rows): fonts, widths and hidden stretches,
// as a change of the object or as view-dependent edits; and the helpers the drawing views share.
#pragma once

#include "platform/nx/nx_types.h"

struct GCO_Data;

// target_id -1: the model (rows for all views), a drawing's or a view's gco id. 0; 1 for a bad
// tag or a removed slot; -1 when a row cannot be read (write status 1).
int wr_visattr_ug(tag_t tag, GCO_Data* slots, int count, int id, int target_id);
// The two parameters of a row as parameters of the NX curve; 0, or -1 outside the curve.
// extents (2) out; *normalise out: whether the caller maps them onto the extents.
int vis_params_to_curve_ug(tag_t tag, int curve_type, GCO_Data* slots, int curve_id,
                           double parameters[2], double extents[2], int start_segment,
                           int end_segment, int detail, int* normalise);
// 1 when the body of the NX edge or face is erased in the named view, 0 not or unknown, -1 for a
// bad tag.
int is_parent_body_erased(GCO_Data* slots, int id, tag_t tag, const char* view_name);
// Erases a body from the view. 0.
int erase_body_in_view_ug(tag_t body, const char* view_name);
// -1 when the NX curve starts at the neutral curve's end (opposite sense), else 1.
int compare_edge_sense_ug(GCO_Data* slots, int id, tag_t tag);
