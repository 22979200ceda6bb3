// The function interface of the NX stand-in, continued: the drawings of the work part
// (UF_drawing_type objects, each named, with its sheet view "<name>@0" and that view's 256
// layer flags), the current drawing, the layer visibility of views as flags (uc6446, uc6447)
// and the display settings of model views (UF_DRAW_ask_view_display, UF_DRAW_set_view_display).
// Drawings, their sheet view layers and the views' display settings are saved with the part;
// the current drawing is the session's, as the display state is. The rules of nx_uf.h's
// opening hold.
#pragma once

#include "platform/nx/nx_tokens.h"

// The display settings of a view. Integers as flags are 0 or 1; fonts 0 (the object's own) or
// NX_FONT_MIN..NX_FONT_MAX; colours 0 (the object's own) or NX_COLOR_MIN..NX_COLOR_MAX;
// widths NX_VIEW_WIDTH_ORIGINAL (the object's own), NX_WIDTH_NORMAL..NX_WIDTH_THIN or
// NX_WIDTH_NUMBERED_MIN..NX_WIDTH_NUMBERED_MAX; extracted_edges 0..NX_VIEW_EXTRACTED_EDGES_MAX;
// tolerance finite and not below 0. A new view's values are these defaults.
struct UF_DRAW_view_display_s {
    int hidden_line = 0;
    int hidden_line_font = 0;
    int hidden_line_width = NX_WIDTH_NORMAL;
    int edge_hiding_edge = 0;
    int silhouettes = 0;
    int smooth = 1;
    double tolerance = 0;
    int smooth_edge_font = 0;
    int visible_line_font = 0;
    int visible_line_color = 0;
    int visible_line_width = NX_WIDTH_NORMAL;
    int extracted_edges = 0;
    int virtual_intersections = 0;
    unsigned char auto_update = 0; // a one-byte flag, 0 or 1
    int hidden_line_color = 0;
    int smooth_edge_color = 0;
    int smooth_edge_width = NX_WIDTH_NORMAL;
    int uv_hatch = 0;
    // The numbered widths of hidden lines and smooth edges: NX_VIEW_NUMBERED_WIDTH_NONE or
    // NX_WIDTH_NUMBERED_MIN..NX_WIDTH_NUMBERED_MAX.
    int hidden_line_numbered_width = NX_VIEW_NUMBERED_WIDTH_NONE;
    int smooth_edge_numbered_width = NX_VIEW_NUMBERED_WIDTH_NONE;
};
using UF_DRAW_view_display_t = UF_DRAW_view_display_s;
using UF_DRAW_view_display_p_t = UF_DRAW_view_display_s*;

// The display settings of a model view (UF_view_type) of a loaded part: NX_status_bad_tag,
// NX_status_wrong_type (no view).
int UF_DRAW_ask_view_display(tag_t view, UF_DRAW_view_display_p_t display);
// Sets them; a value out of its range is NX_status_bad_value and changes nothing.
int UF_DRAW_set_view_display(tag_t view, const UF_DRAW_view_display_s* display);

// --- Drawings of the work part.
// The alive drawings in creation order (*drawings allocated: UF_free it; null for none).
int UF_DRAW_ask_drawings(int* count, tag_t** drawings);
// The work part's current drawing, NULL_TAG when none is open.
int UF_DRAW_ask_current_drawing(tag_t* drawing);
// Opens a drawing of the work part: it becomes the current drawing and the display state
// NX_DISPLAY_STATE_DRAWING. NX_status_bad_tag, NX_status_wrong_type (no drawing of the work part).
int UF_DRAW_open_drawing(tag_t drawing);
// Opens the work part's drawing of the name as UF_DRAW_open_drawing does; NX_status_not_found.
int uc6494(const char* drawing);

// --- Layer visibility of a view as flags: flags[i] is layer i + 1's, 1 visible, 0 not. The
// view: "<drawing>@0" (a drawing's sheet view), a model view's name, or "" (the work view
// object; NX_status_not_found when the work view is the part's own). NX_status_not_found for
// no such view of the work part.
int uc6446(const char* view, int flags[NX_LAYER_MAX]);
// mode NX_VIEW_LAYERS_FROM_PART: the view shows the layers the work part does not hold
// invisible (flags not read, may be null); NX_VIEW_LAYERS_FROM_FLAGS: the flags (each 0 or 1).
// Another mode or flag is NX_status_bad_value and changes nothing.
int uc6447(const char* view, const int flags[NX_LAYER_MAX], int mode);

// Ours, for tests and callers that need a drawing before drawings are written: a drawing of
// the work part named name (1..NX_OBJ_NAME_MAX characters, no other drawing of the work part
// so named: NX_status_bad_value), its sheet view showing every layer.
int nx_create_drawing(const char* name, tag_t* drawing);

// --- Sheets and member views (drafting/drawings.cpp, member_views.cpp).
// Makes a drawing of the work part named name (1..NX_OBJ_NAME_MAX characters, no other drawing
// so named) with its sheet data and sheet view "<name>@0" showing every layer; it becomes the
// current drawing. NX_status_bad_value for a name taken or sheet data out of range (a size state
// NX_DRAW_SIZE_*, a code NX_DRAW_SIZE_CODE_MIN..MAX or a custom height and width above 0, a
// scale above 0, units NX_DRAW_UNITS_*, a projection NX_DRAW_PROJECTION_*).
struct UF_DRAW_info_s;
int UF_DRAW_create_drawing(const char* name, UF_DRAW_info_s* info, tag_t* drawing);
// The member views of a drawing in placement order (*views allocated: UF_free it).
int UF_DRAW_ask_num_views(tag_t drawing, int* count);
// The number of member views of the work part's drawing of the name, in any case (NX keeps names
// in capitals; NX_status_not_found).
int uc6498(const char* drawing, int* view_count);
int UF_DRAW_ask_views(tag_t drawing, int* count, tag_t** views);

// How a view is imported: its status (NX_DRAW_VIEW_*), anchor point (NULL_TAG: none), scale
// (above 0) and three switches taken as given.
struct UF_DRAW_view_info_s {
    int view_status = NX_DRAW_VIEW_INACTIVE;
    tag_t anchor_point = NULL_TAG;
    double view_scale = 1;
    bool use_ref_pt = false;
    bool inherit_boundary = false;
    bool model_name = false;
};
using UF_DRAW_view_info_t = UF_DRAW_view_info_s;
using UF_DRAW_view_info_p_t = UF_DRAW_view_info_s*;
int UF_DRAW_initialize_view_info(UF_DRAW_view_info_p_t info);
// Places a modelling view of the work part on the drawing at the reference point: a member view
// named "<view>@n", n its place among the views placed in the part, keeping the model view's
// orientation, layers, display and clipping, at the info's scale.
int UF_DRAW_import_view_nocheck(tag_t drawing, tag_t view, const double reference[2],
                                const UF_DRAW_view_info_s* info, tag_t* member);
// A member view's boundary: xmin, ymin, xmax, ymax, each min below its max.
int UF_DRAW_define_view_manual_rect(tag_t view, const double rect[4]);
// A view's drawing reference point and scale (above 0); uc6443 sets both.
int uc6442(const char* view, double reference[2], double* scale);
int uc6443(const char* view, const double reference[2], double scale);
// Moves the member view's reference point on its drawing ("" : whichever drawing holds it;
// NX_status_not_found when the named drawing does not).
int uc6484(const char* drawing, const char* view, const double reference[2]);

// A drafting object's association: an object (NULL_TAG for none), its view, the association
// type (NX_DRF_ASSOC_*, nx_uf_dimensions.h) and modifier, a second object and a drawing position.
struct UF_DRF_object_s {
    tag_t object_tag = NULL_TAG;
    tag_t object_view_tag = NULL_TAG;
    int object_assoc_type = 0;
    int object_assoc_modifier = 0;
    tag_t object2_tag = NULL_TAG; // a second object (an intersection's)
    double assoc_dwg_pos[2] = {0, 0};
};
using UF_DRF_object_t = UF_DRF_object_s;
using UF_DRF_object_p_t = UF_DRF_object_s*;
int UF_DRF_init_object_structure(UF_DRF_object_p_t object);
// A simple section view of the parent member view (on the drawing), cut along the step
// direction at the section line's drawing position (association NX_DRF_ASSOC_DRAWING_POSITION),
// seen along the arrow direction (both non-zero), at the scale and reference point: a member
// view "SX@n" placed as an imported one.
int UF_DRAW_create_simple_sxview(tag_t drawing, double scale, const double step[3],
                                 const double arrow[3], tag_t parent,
                                 const UF_DRF_object_s* section_line, const double reference[2],
                                 tag_t* sxview);
// A section view's display switches (0 or 1 each).
struct UF_DRAW_sxview_display_s {
    int show_background = 1;
    int show_crosshatch = 1;
};
using UF_DRAW_sxview_display_t = UF_DRAW_sxview_display_s;
int UF_DRAW_ask_sxview_display(tag_t sxview, UF_DRAW_sxview_display_s* display);
int UF_DRAW_set_sxview_display(tag_t sxview, const UF_DRAW_sxview_display_s* display);
// A member view's angle on its sheet, degrees (finite).
int UF_DRAW_set_view_angle(tag_t view, double angle);

// Ours, for tests and readers: where a view stands on its drawing.
struct Nx_Member_View_Data {
    tag_t drawing = NULL_TAG;
    tag_t source = NULL_TAG;
    int order = 0;
    double reference[2] = {0, 0};
    double scale = 0;
    bool bounded = false;
    double rect[4] = {0, 0, 0, 0};
    double angle = 0;
    bool perspective = false;
    bool section = false;
    tag_t parent = NULL_TAG;
    double step[3] = {0, 0, 0};
    double arrow[3] = {0, 0, 0};
    double point[2] = {0, 0};
};
int nx_member_view_data(tag_t view, Nx_Member_View_Data* data);

// --- Drawings brought up to date. A drawing is out of date once what the part's views show
// changed after its views were last updated (a new drawing is up to date); the state is the
// session's. NX_status_bad_tag, NX_status_wrong_type (no drawing). Scripted by
// "UF_DRAW_is_object_out_of_date=answer:V@N" (V 0 or 1).
int UF_DRAW_is_object_out_of_date(tag_t object, logical* out_of_date);
// Updates the views of the work part's drawing of the name: it is up to date after it. option
// NX_DRF_UPDATE_ALL_VIEWS (another: NX_status_bad_value); *updated 1. NX_status_not_found for
// no such drawing.
int UF_DRF_update_views(const char* drawing, int option, int* updated);
// Whether the view (UF_view_type) is updated with the model; saved with its display settings
// (the view_display record's auto_update).
int UF_DRAW_ask_auto_update(tag_t view, logical* auto_update);
int UF_DRAW_set_auto_update(tag_t view, logical auto_update);

// --- What a drawing reader asks of a member view (drafting/member_view_queries.cpp). By the
// view's name: its reference point on the drawing ("" : whichever drawing holds it;
// NX_status_not_found when the named drawing does not), its borders xmin, ymin, xmax, ymax (a
// view never bounded: its reference point twice) and the view matrix (rows X, Y, Z; any view
// uc6430 takes); by tag its angle on the sheet, degrees. A view that is no member view:
// NX_status_wrong_type.
int uc6483(const char* drawing, const char* view, double reference[2]);
int uc6485(const char* view, double borders[4]);
int uc6433(const char* view, double matrix[9]);
int UF_DRAW_ask_view_angle(tag_t view, double* angle);
// uc6446 with the view's layer status: NX_VIEW_LAYERS_FROM_FLAGS, as every view holds flags of
// its own.
int uc6446(const char* view, int* layer_status, int flags[NX_LAYER_MAX]);
