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
// Interim until drawings hold their member views: the views placed on the drawing (*views
// allocated: UF_free it; null for none).
int UF_DRAW_ask_views(tag_t drawing, int* count, tag_t** views);
