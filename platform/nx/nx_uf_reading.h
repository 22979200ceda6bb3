// The function interface of the NX stand-in, continued: what the NX reader asks of a part's
// objects (cycling, displayability, translucency, promotions, view dependence, the older
// counting calls), of its model views and of its features as data. Included by nx_uf.h; the
// rules of nx_uf.h's opening hold.
#pragma once

#include "platform/nx/nx_tokens.h"

struct uf_list_s;

// --- Objects.
// The next object after object (NULL_TAG: from the start) of any type in the part's creation
// order, alive ones only, faces and edges never; NULL_TAG after the last.
tag_t UF_OBJ_cycle_all(tag_t part, tag_t object);
// The next object of the type and subtype after *object (NULL_TAG: from the start) in the work
// part, in creation order; *object NULL_TAG after the last. O(1) a step.
int UF_MODL_ask_object(int type, int subtype, tag_t* object);
// *displayable 1 for an object of a displayable type that is shown (its part's display and its
// own blank status apart).
int UF_OBJ_is_displayable(tag_t object, int* displayable);
// An object's translucency in percent (0..100; 0 until set), saved with it.
constexpr int NX_TRANSLUCENCY_MIN = 0;
constexpr int NX_TRANSLUCENCY_MAX = 100;
int UF_OBJ_ask_translucency(tag_t object, int* translucency);
int UF_OBJ_set_translucency(tag_t object, int translucency);
// 1 for a promotion: a body of an assembly part that promotes a body of a child part.
logical UF_OBJ_is_object_a_promotion(tag_t object);
// The body a promotion promotes (through every level); the object itself when it is none.
int UF_MODL_prom_map_object_down(tag_t promotion, tag_t* base);
// The view dependence of an object: *view_dependent 1 with the view's name
// (UF_OBJ_NAME_BUFSIZE), else 0 and "".
int uc6409(tag_t object, int* view_dependent, char* view_name);
// The older counting calls, answering counts of ours (faces of a body, items of a surface):
// uf6546: a body's flag (0 for a body the counts were made for) and its number of faces;
// uf5411: 0 for a surface or plane object, else a status;
// uf5363: the number of items of a surface (its trim loops) and a flag (1 when it is untrimmed);
// uf5364: the number of edges of its item-th loop (1..count).
void uf6546(const tag_t* body, int* flag, int* count);
int uf5411(tag_t object);
void uf5363(const tag_t* object, int* count, int* flag);
void uf5364(const tag_t* object, const int* item, int* count);
// Ours, for tests: makes a displayable object depend on a model view of its part (NULL_TAG: on
// none).
int nx_set_view_dependent(tag_t object, tag_t view);

// --- Colours.
// Loads the work part's palette for UF_DISP_ask_color (answers as the palette stands).
int UF_DISP_load_color_table();

// --- Model views (UF_view_type) of the work part: named views with an orientation, a type
// (NX_VIEW_TYPE_MODELING or NX_VIEW_TYPE_DRAWING_MEMBER) and the layers they show; the work view
// among them, in the part's current layout.
// The work view's name (UF_OBJ_NAME_BUFSIZE).
int uc6448(char* view_name);
// Makes the named view the work view (replacing the work view in the layout).
int uc6449(const char* view_name);
// A model view's tag, or a drawing's sheet view's for "<drawing>@0". NX_status_not_found.
int UF_VIEW_ask_tag_of_view_name(const char* view_name, tag_t* view);
int UF_VIEW_ask_type(tag_t view, int* type, int* subtype);
int UF_VIEW_ask_work_view(tag_t* view);
// The next object the view shows after *object (NULL_TAG: from the start): kind
// NX_VIEW_CYCLE_VISIBLE the objects visible in it, NX_VIEW_CYCLE_DEPENDENT those that depend on
// it; *object NULL_TAG after the last. A drawing's sheet view takes what is drawn on the sheet:
// what depends on it and the patterns placed on the drawing (visible: those the sheet shows).
int UF_VIEW_cycle_objects(tag_t view, int kind, tag_t* object);
// The subtype UF_VIEW_ask_type gives every view (ours: views have no projection kinds), but the
// model view a committed lightweight section made and shows itself in.
constexpr int NX_VIEW_SUBTYPE_ORTHOGRAPHIC = 0;
constexpr int NX_VIEW_SUBTYPE_LIGHTWEIGHT_SECTION = 17;
// Ours, for tests: a model view of the work part, its name unique among the part's views (at
// most NX_OBJ_NAME_MAX characters), its type, orientation (rows X, Y, Z, orthonormal; null:
// the identity) and the layers it shows (null with layer_count 0: every layer).
struct Nx_Model_View_Spec {
    const char* name = nullptr;
    int type = NX_VIEW_TYPE_MODELING;
    const double* matrix = nullptr;
    const int* layers = nullptr;
    int layer_count = 0;
};
int nx_create_model_view(const Nx_Model_View_Spec* spec, tag_t* view);
// Ours, for tests: a new layout of the work part of the views (in order, at least one, each
// once), work_view among them; it becomes the part's current layout and its work view the
// part's work view.
int nx_create_layout(const char* name, const tag_t* views, int view_count, tag_t work_view,
                     tag_t* layout);

// --- Features of the work part as data (nx_uf.h: UF_MODL_ask_feat_body, nx_create_feature).
// The features of a body in their order (a new list: UF_MODL_delete_list it).
int UF_MODL_ask_body_feats(tag_t body, uf_list_s** features);
// The feature's type ("LINKED_BODY", "PROMOTION", "EXTRACT_BODY", "BREP", ...) and name
// (allocated: UF_free them).
int UF_MODL_ask_feat_type(tag_t feature, char** type);
int UF_MODL_ask_feat_name(tag_t feature, char** name);
// The PROMOTION feature of a promoted body.
int UF_MODL_ask_prom_feat_of_solid(tag_t solid, tag_t* feature);
// The reference parents of the features: *count of them, each a tag and its description
// ("Tool Body", ...); UF_free the tags, UF_free_string_array the descriptions.
int UF_MODL_ask_references_of_features(const tag_t* features, int feature_count, tag_t** parents,
                                       char*** descriptions, int* count);
// *suppressed 1 for a suppressed feature.
int UF_MODL_ask_suppress_feature(tag_t feature, int* suppressed);
// Suppression of the features of a list; the part's modelling features are replayed after it.
// Suppressing takes along every feature built on a listed one, transitively (its inputs,
// parents or reference parents the feature or objects it made). Unsuppressing brings back each
// listed suppressed feature whose parents are active or come back in the same call; the others
// stay suppressed and the call answers NX_status_parent_suppressed once the rest is back, as NX
// brings back what it can. A feature already in the asked state is left alone. A bad list, an
// item that is no alive feature, or a replay that fails changes nothing (that status). A part
// whose history cannot be replayed (features as data, or bodies made by no feature) only
// records the change.
int UF_MODL_suppress_feature(uf_list_s* features);
int UF_MODL_unsuppress_feature(uf_list_s* features);
// The source body of a WAVE linked feature (allow_broken 1: also of a broken link).
int UF_WAVE_ask_link_source(tag_t feature, logical allow_broken, tag_t* source);
int UF_WAVE_is_link_broken(tag_t feature, logical* broken);
// Ours, for tests: a feature's data as a part file gives it: name (null: kept), suppression,
// reference parents (objects of its part) with their descriptions, and a WAVE link source (an
// alive body of any loaded part, or NULL_TAG) and whether the link is broken.
struct Nx_Feature_Data {
    const char* name = nullptr;
    logical suppressed = 0;
    const tag_t* parents = nullptr;
    const char* const* descriptions = nullptr; // one a parent
    int parent_count = 0;
    tag_t link_source = NULL_TAG;
    logical link_broken = 0;
};
int nx_set_feature_data(tag_t feature, const Nx_Feature_Data* data);

// --- A face's geometry as NX gives it whole: its type (UF_MODL_PLANAR_FACE,
// UF_MODL_CYLINDRICAL_FACE, UF_MODL_CONICAL_FACE of nx_tokens.h, the kinds below, else
// NX_FACE_OTHER), a point and a unit direction, its box (x, y, z low, then high; part units), a
// radius and a second datum, and norm_dir 1 when the face's normal runs along the surface's
// direction (-1 against it). By type:
//   plane: the point at the middle of the face's parameter box (a rectangle's centre), the
//          surface's unit normal; radius and rad_data 0;
//   cylinder: a point on the axis and its direction; the radius; rad_data 0;
//   cone: a point on the axis and its direction; the radius at that point; rad_data the half
//         angle (radians, above 0);
//   sphere: the centre; direction the surface's pole axis; the radius; rad_data 0;
//   torus: the centre and the axis; the major radius; rad_data the minor radius;
//   any other: the point at the middle of the face's parameter box and the surface's unit
//          normal there; radius and rad_data 0.
// NX_status_wrong_type for an object that is no face of a body.
constexpr int UF_MODL_SPHERICAL_FACE = 18;
constexpr int UF_MODL_TOROIDAL_FACE = 19;
constexpr int UF_MODL_SWEPT_FACE = 20;
constexpr int UF_MODL_BLENDING_FACE = 23;
constexpr int UF_MODL_PARAMETRIC_FACE = 43;
constexpr int UF_MODL_OFFSET_FACE = 65;
constexpr int NX_FACE_NORMAL_ALONG = 1;
constexpr int NX_FACE_NORMAL_AGAINST = -1;
int UF_MODL_ask_face_data(tag_t face, int* type, double point[3], double dir[3], double box[6],
                          double* radius, double* rad_data, int* norm_dir);
