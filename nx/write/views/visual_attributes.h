// The per-view look of written curves (ENT_VIS_ATTR rows): fonts, widths and hidden stretches,
// as a change of the object or as view-dependent edits; and the helpers the drawing views share.
#pragma once

#include "gco/attributes/named_attributes.h"
#include "platform/nx/nx_types.h"

struct GCO_Data;

// The ZID attribute of a per-view look (GCO_ATTR_ENT_VIS_CODE, its cells named with it).

// One ENT_VIS_ATTR row as stored.
struct Ent_Vis_Row {
    int view = ENT_VIS_ALL_VIEWS;
    int start_segment = 0;
    double start = 0;
    int end_segment = 0;
    double end = 0;
    int font = -1;
    int thickness = -1; // tenths of a millimetre
    int colour = -1;
};

// The row of the slot's attribute list; false when it is no whole ENT_VIS_ATTR row.
bool read_ent_vis_row(const GCO_Data* slots, int id, int row, Ent_Vis_Row* out);
// The NX width of a thickness: 0.2 mm thin, 0.6 mm normal, any other thick; below 1 -1
// (unchanged).
int nx_width_of_thickness(int thickness);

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
