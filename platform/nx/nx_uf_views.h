// Views of the work part by name ("" the work view): saving, centre and scale, clipping, layouts,
// erasing and view-dependent edits of objects, and view objects by tag (copy, rename, delete,
// zoom). The status values a caller acts on are named in nx_tokens.h.
#pragma once

#include "platform/nx/nx_types.h"

// Saves the view (the work view for "") under new_name ("" : the view itself, in place). The two
// flags are taken as callers pass them. NX_VIEW_STATUS_EXISTS when a view of new_name exists.
int uc6450(const char* view, const char* new_name, int flag_1, int flag_2);
// The view's centre (model coordinates) and scale; uc6431 sets both.
int uc6430(const char* view, double centre[3], double* scale);
int uc6431(const char* view, const double centre[3], double scale);
// The view's clipping: status and distance of the front and the back plane. uc6437 answers
// NX_VIEW_STATUS_FRONT_BEHIND_BACK when the front plane would lie behind the back plane.
int uc6436(const char* view, int* front_status, int* back_status, double* front, double* back);
int uc6437(const char* view, int front_status, int back_status, double front, double back);
// The current layout's name and its work view's name (UF_OBJ_NAME_BUFSIZE each).
int uc6466(char* layout_name, char* work_view_name);
// Makes a layout of the arrangement holding the views (view_count names) at the scale;
// NX_VIEW_STATUS_LAYOUT_EXISTS when one of that name exists.
int uc6460(const char* layout, int arrangement, const char* const views[], int view_count,
           double scale);
// Makes the named layout the current one.
int uc6468(const char* layout, int arrangement, double scale);

// Erases the object from the view (a model view, "" the work view object, or "<drawing>@0" a
// drawing's sheet view); once is enough. NX_VIEW_STATUS_NO_VIEW, NX_VIEW_STATUS_BAD_NAME (a
// character no view name takes: one below or at a blank, '*' or ':') or
// NX_VIEW_STATUS_NOT_ERASABLE (a type nothing displays: a feature, a view, a drawing ...).
int uc6400(const char* view, tag_t object);
// Makes the object dependent on the model view (a sheet view: NX_status_wrong_type); statuses
// as uc6400's.
int uc6402(const char* view, tag_t object);
// A view-dependent edit of the stretch of a curve (line, arc, conic, spline or edge; another
// object: NX_status_wrong_type) between two normalised parameters in order within 0..1: colour,
// font and width (-1 each: unchanged; font 0 hides the stretch; out of range:
// NX_status_bad_value); views as uc6400's.
int uc6406(const char* view, tag_t object, const double parameters[2], int colour, int font,
           int width);
// The view-dependent edits of an object in views that still exist, in the order made, an
// erasure as an edit of font 0 over 0..1; *edits freed with UF_free.
struct UF_VIEW_vde_data_s {
    tag_t view_tag = NULL_TAG;
    double start_parameter = 0;
    double end_parameter = 0;
    int color = -1;
    int font = -1;
    int width = -1;
};
using UF_VIEW_vde_data_t = UF_VIEW_vde_data_s;
using UF_VIEW_vde_data_p_t = UF_VIEW_vde_data_s*;
int UF_VIEW_ask_vde_data(tag_t object, int* count, UF_VIEW_vde_data_p_t* edits);

// The objects of a view by its name (as uc6400's), one at a time in creation order: the next
// after *object (NULL_TAG: from the start) of the mode, NULL_TAG after the last.
// NX_status_bad_value for another mode, NX_status_bad_tag for an *object not of the view's part.
constexpr int NX_VIEW_OBJECTS_VISIBLE = 1;   // what the view shows
constexpr int NX_VIEW_OBJECTS_DEPENDENT = 2; // what depends on the view
constexpr int NX_VIEW_OBJECTS_ERASED = 3;    // what is erased from it
constexpr int NX_VIEW_OBJECTS_MODIFIED = 4;  // what has a view-dependent edit in it
int uc6457(const char* view, int mode, tag_t* object);

// View objects by tag.
int UF_VIEW_copy_view(tag_t view, const char* new_name, tag_t* copy);
int UF_VIEW_rename(tag_t view, const char* new_name);
int UF_VIEW_delete(tag_t view);
int UF_VIEW_ask_zoom_scale(tag_t view, double* scale);
int UF_VIEW_zoom_view(tag_t view, double factor); // multiplies the view's scale
int UF_VIEW_update_view(tag_t view);

// --- A model view's own values by tag (as the view keeps them; saved with the part).
// The XY clip: xmin, xmax, ymin, ymax in the view's plane (model units; a new view's is
// NX_VIEW_DEFAULT_XY_CLIP each way).
int UF_VIEW_ask_xy_clip(tag_t view, double xy_clip[4]);
// The Z clip, as uc6436 gives it by name (statuses NX_VIEW_CLIP_*, distances).
int UF_VIEW_ask_Z_clip(tag_t view, int* front_status, int* back_status, double* front,
                       double* back);
// The projection: NX_VIEW_PARALLEL (distance 0) or NX_VIEW_PERSPECTIVE and the eye's distance.
int UF_VIEW_ask_perspective(tag_t view, int* type, double* distance);
// The view's centre (model coordinates) and its rotation (rows X, Y, Z).
int UF_VIEW_ask_center(tag_t view, double center[3]);
int UF_VIEW_ask_rotation(tag_t view, double matrix[9]);
constexpr int NX_VIEW_PARALLEL = 1;
constexpr int NX_VIEW_PERSPECTIVE = 2;
constexpr double NX_VIEW_DEFAULT_XY_CLIP = 1000; // ours
// Ours, for tests: a model view's XY clip (xmin < xmax, ymin < ymax, finite) and projection (a
// perspective's distance finite above 0). NX_status_bad_value otherwise.
int nx_set_view_xy_clip(tag_t view, const double xy_clip[4]);
int nx_set_view_perspective(tag_t view, int type, double distance);
