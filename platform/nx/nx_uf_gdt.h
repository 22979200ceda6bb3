// The function interface of the NX stand-in, continued: GD&T (tolerance features with their
// feature control frames, size tolerances, directed dimensions, datum identifiers, multiple
// datums and datum targets), their display instances, and the smart scalars and points datum
// targets are placed with. Included by its callers beside nx_uf.h, whose rules hold.
//
// The records a caller hands NX are the caller's: each is filled with defaults by UF_GDT_init of
// its kind first, then set; NX copies what it keeps and never frees or changes them. A tolerance
// feature (UF_gdt_type) lies over live faces of the work part's bodies and keeps everything it
// is made with; the part file saves it with its faces by label, so a reopened part answers the
// same. A dead or null tag, or a face that is no live solid face of the work part, is
// NX_status_bad_tag; a count or value out of its range (the bounds below) NX_status_bad_value; a
// null record or out pointer NX_status_null_argument; a text past NX_GDT_TEXT_MAX
// NX_status_name_too_long. A refused call makes nothing and sets an out tag to NULL_TAG.
// Objects that stand for a datum: a tolerance feature carrying a datum identifier, or a multiple
// datum.
#pragma once

#include "platform/nx/nx_tokens.h"

// --- Record kinds of UF_GDT_init.
constexpr int UF_GDT_FRAME_KIND = 0;
constexpr int UF_GDT_DATUM_KIND = 1;
constexpr int UF_GDT_NAME_KIND = 3;
constexpr int UF_GDT_DIRECTED_KIND = 4;
constexpr int UF_GDT_FCF_KIND = 5;
constexpr int UF_GDT_DISPLAY_KIND = 6;
constexpr int UF_GDT_MULTIPLE_KIND = 7;
constexpr int UF_GDT_SIZE_KIND = 8;
constexpr int UF_GDT_TARGET_POINT_KIND = 11;
constexpr int UF_GDT_TARGET_LINE_KIND = 12;
constexpr int UF_GDT_TOLERANCE_KIND = 15;
constexpr int UF_GDT_FEATURE_KIND = 16;
constexpr int UF_GDT_TARGET_DIA_KIND = 17;
constexpr int UF_GDT_TARGET_RECT_KIND = 18;
constexpr int UF_GDT_TARGET_CYL_KIND = 19;

// --- Tolerance feature types (the names those of NX's constants).
constexpr int UF_GDT_GENERAL_FEATURE = 0;
constexpr int UF_GDT_HOLE_FEATURE = 3;
constexpr int UF_GDT_PIN_FEATURE = 4;
constexpr int UF_GDT_SOCKET_FEATURE = 5;
constexpr int UF_GDT_BALL_FEATURE = 6;
constexpr int UF_GDT_PLANE_FEATURE = 8;
constexpr int UF_GDT_EDGE_BLEND_FEATURE = 18;
constexpr int UF_GDT_FEATURE_TYPE_MAX = 32;
// The feature option of a tolerance that applies all over the feature.
constexpr int UF_GDT_ALL_OVER_OPTION = 3;

// The tolerance types UF_GDT_ask_tolerance_types answers: what a GD&T object carries.
constexpr int UF_GDT_DATUM_TARGET_POINT_TYPE = 0;
constexpr int UF_GDT_DATUM_TARGET_LINE_TYPE = 1;
constexpr int UF_GDT_DATUM_IDENTIFIER_TYPE = 3;
constexpr int UF_GDT_DATUM_MULTIPLE_TYPE = 4;
constexpr int UF_GDT_GEOMETRIC_TOLERANCE_TYPE = 5;
constexpr int UF_GDT_SIZE_TOLERANCE_TYPE = 6;
constexpr int UF_GDT_DATUM_TARGET_DIA_TYPE = 7;
constexpr int UF_GDT_DATUM_TARGET_RECT_TYPE = 8;
constexpr int UF_GDT_DIRECTED_DIMENSION_TYPE = 9;
constexpr int UF_GDT_DATUM_TARGET_CYL_TYPE = 10;

// Display instance types callers pass (UF_GDT_create_instance).
constexpr int UF_GDT_DATUM_INSTANCE = 3;
constexpr int UF_GDT_FCF_INSTANCE = 5;

// --- Objects. GD&T objects are UF_gdt_type objects: a tolerance feature (what
// UF_GDT_create_fcf, _create_size_tolerance, _create_datum_identifier and
// _create_datum_multiple answer) of the subtype NX gives one, which the reader's object count
// cycles (no data-less PMI object takes it: nx_create_pmi_object refuses it); a feature control
// frame and a datum target of our subtypes above the PMI objects' range, which the count never
// cycles (an FCF stands for its feature: the feature is read once, through itself).
constexpr int NX_gdt_feature_subtype = 1;
constexpr int NX_gdt_fcf_subtype = NX_PMI_SUBTYPE_MAX + 12;
constexpr int NX_gdt_target_subtype = NX_PMI_SUBTYPE_MAX + 13;
// Smart scalars and points (UF_smart_object_type).
constexpr int NX_smart_scalar_subtype = NX_PMI_SUBTYPE_MAX + 14;
constexpr int NX_smart_point_subtype = NX_PMI_SUBTYPE_MAX + 15;
// Display instances: objects of type 248, their subtype the element they show.
constexpr int UF_gdt_instance_type = 248;
constexpr int NX_GDT_INSTANCE_FCF_SUBTYPE = 0;   // a feature control frame or tolerance
constexpr int NX_GDT_INSTANCE_DATUM_SUBTYPE = 1; // a datum identifier
// The subtypes of the datum targets' instances (none of ours makes them).
constexpr int NX_GDT_INSTANCE_POINT_TARGET_SUBTYPE = 2;
constexpr int NX_GDT_INSTANCE_LINE_TARGET_SUBTYPE = 3;
constexpr int NX_GDT_INSTANCE_RECT_TARGET_SUBTYPE = 5;
constexpr int NX_GDT_INSTANCE_DIA_TARGET_SUBTYPE = 6;
constexpr int NX_GDT_INSTANCE_CYL_TARGET_SUBTYPE = 7;

// --- Ranges the calls check (values outside: NX_status_bad_value).
constexpr int NX_GDT_CHARACTERISTIC_MAX = 13; // 0 straightness .. 13 total runout
constexpr int NX_GDT_ZONE_SHAPE_MAX = 2;      // 0 width, 1 diameter, 2 spherical
constexpr int NX_GDT_MODIFIER_NONE = 4;       // a tolerance without material modifier
constexpr int NX_GDT_MODIFIER_MAX = 4;        // 0 M, 1 L, 2 S, 4 none
constexpr int NX_GDT_DATUM_MODIFIERS_MAX = 4; // modifiers of one datum reference
constexpr int NX_GDT_SIZE_TYPE_MAX = 5;       // size tolerance types 0..5
constexpr int NX_GDT_DIRECTED_KIND_MAX = 1;   // 0 a distance, 1 another
constexpr int NX_GDT_APPENDED_ABOVE = 0;      // UF_GDT_set_appended_text's locations
constexpr int NX_GDT_APPENDED_BELOW = 1;
// The most frames of an FCF, faces of a feature, values of a display list, appended lines of a
// location and characters of a name, label or appended line: bounds on what a caller or a part
// file can make a GD&T object hold.
constexpr int NX_GDT_FRAMES_MAX = 16;
constexpr int NX_GDT_FACES_MAX = 100000;
constexpr int NX_GDT_DISPLAY_VALUES_MAX = 64;
constexpr int NX_GDT_APPENDED_LINES_MAX = 64;
constexpr int NX_GDT_TEXT_MAX = 1024;

// --- Records (UF_GDT_init fills each with defaults of its kind).

// Kind 3: a name and a description (the caller's strings).
struct UF_GDT_name_s {
    char* name = nullptr;
    char* description = nullptr;
};
// Kind 6: two count-and-list pairs.
struct UF_GDT_display_s {
    int count = 0;
    int* values = nullptr;
    int last_count = 0;
    int* last_values = nullptr;
};
// One set of faces of a tolerance feature.
struct UF_GDT_face_set_s {
    int count = 0;
    tag_t* faces = nullptr;
};
// Kind 16: a tolerance feature.
struct UF_GDT_feature_s {
    int face_count = 0;
    tag_t* faces = nullptr;
    UF_GDT_name_s* name = nullptr;
    int feature_type = UF_GDT_GENERAL_FEATURE;
    int option = 0; // UF_GDT_ALL_OVER_OPTION, or 0
    UF_GDT_display_s* display = nullptr;
    int face_set_count = 0;
    UF_GDT_face_set_s* face_sets = nullptr;
};
// Kind 15: the tolerance of a frame.
struct UF_GDT_tolerance_s {
    int zone_shape = 0;
    int field1 = 0;
    int field2 = 0;
    double value = 0;
    int field4 = 0;
    int material_modifier = 0;
};
// A datum reference of a frame (no kind of its own).
struct UF_GDT_datum_ref_s {
    tag_t datum = NULL_TAG;
    int* modifiers = nullptr;
    int modifier_count = 0;
};
// Kind 0: one frame.
struct UF_GDT_frame_s {
    UF_GDT_tolerance_s* tolerance = nullptr;
    UF_GDT_datum_ref_s* primary = nullptr;
    UF_GDT_datum_ref_s* secondary = nullptr;
    UF_GDT_datum_ref_s* tertiary = nullptr;
    UF_GDT_display_s* display = nullptr;
};
// Kind 5: a feature control frame.
struct UF_GDT_fcf_s {
    int characteristic = 0;
    int frame_count = 0;
    UF_GDT_frame_s* frames = nullptr;
};
// Kind 8: a size tolerance.
struct UF_GDT_size_s {
    int type = 0;
    double nominal = 0;
    int field2 = 0;
    double upper = 0;
    int field4 = 0;
    int field5 = 0;
    double lower = 0;
    int field7 = 0;
    int field8 = 0;
    UF_GDT_display_s* display = nullptr;
    int field10 = 0;
};
// Kind 4: a directed dimension of a size tolerance.
struct UF_GDT_directed_s {
    int kind = 0;
    UF_GDT_size_s size;
    int origin_count = 0;
    tag_t* origins = nullptr;
};
// Kind 1: a datum.
struct UF_GDT_datum_s {
    char* label = nullptr;
};
// Kind 7: a multiple datum of up to three members.
constexpr int UF_GDT_MULTIPLE_MAX = 3;
struct UF_GDT_multiple_s {
    int count = 0;
    tag_t datums[UF_GDT_MULTIPLE_MAX] = {NULL_TAG, NULL_TAG, NULL_TAG};
    int field2 = 0;
};
// Kind 17: a circular area target.
struct UF_GDT_target_dia_s {
    tag_t datum = NULL_TAG;
    int number = 0;
    tag_t point = NULL_TAG;
    double diameter = 0;
    int field4 = 0;
    double second = 0;
    int field6 = 0;
    char flag = 0;
    int field8 = 0;
};
// Kind 18: a rectangular area target.
struct UF_GDT_target_rect_s {
    tag_t datum = NULL_TAG;
    int number = 0;
    tag_t point = NULL_TAG;
    char flag = 0;
    int field4 = 0;
    double width = 0;
    int field6 = 0;
    double height = 0;
    int field8 = 0;
};
// Kind 12: a line target between two points.
struct UF_GDT_target_line_s {
    tag_t point1 = NULL_TAG;
    tag_t point2 = NULL_TAG;
    tag_t datum = NULL_TAG;
    int number = 0;
};
// Kind 11: a point target.
struct UF_GDT_target_point_s {
    tag_t point = NULL_TAG;
    double location[3] = {0, 0, 0};
    tag_t datum = NULL_TAG;
    int number = 0;
};

// Kind 19: a cylindrical area target (ours make none: what a reader is handed for a target whose
// first tolerance type is UF_GDT_DATUM_TARGET_CYL_TYPE).
struct UF_GDT_target_cyl_s {
    tag_t datum = NULL_TAG;
    int number = 0;
    tag_t point = NULL_TAG;
    double diameter = 0;
    double length = 0;
};

// Fills the record of the kind with its defaults; NX_status_null_argument for a null record,
// NX_status_bad_value for a kind that is none of the above.
int UF_GDT_init(int kind, void* record);

// --- Tolerance features and their frames.
// A new tolerance feature over the feature record's faces (1 or more, distinct; face sets of
// them only) with one FCF (a characteristic 0..NX_GDT_CHARACTERISTIC_MAX, 1..NX_GDT_FRAMES_MAX
// frames, each with a tolerance: zone, finite value not below 0, modifier, and datum references
// to live datums with up to NX_GDT_DATUM_MODIFIERS_MAX modifiers): its tag and the FCF's.
int UF_GDT_create_fcf(const UF_GDT_feature_s* feature, const UF_GDT_fcf_s* fcf, tag_t* feature_tag,
                      tag_t* fcf_tag);
// One more FCF on an existing tolerance feature.
int UF_GDT_add_fcf(tag_t feature, const UF_GDT_fcf_s* fcf, tag_t* fcf_tag);
// The tolerance features over a face and the faces of a feature (allocated: UF_free them; null
// for none).
int UF_GDT_ask_features_of_face(tag_t face, int* count, tag_t** features);
int UF_GDT_ask_faces(tag_t feature, int* count, tag_t** faces);
// Appended text lines of an FCF at a location (0 above, 1 below): each call adds its lines
// after those the location already holds, so that a caller setting one line at a time keeps
// them all.
int UF_GDT_set_appended_text(tag_t fcf, int location, int line_count, char** lines);

// --- Size tolerances and directed dimensions. A feature holds one size tolerance (a second is
// NX_status_bad_value); the directed dimension directs it: once, kind 0 or 1, over live origin
// faces. create answers the new tolerance feature.
int UF_GDT_create_size_tolerance(const UF_GDT_feature_s* feature, const UF_GDT_size_s* size,
                                 tag_t* tag);
int UF_GDT_add_size_tolerance(tag_t feature, const UF_GDT_size_s* size);
int UF_GDT_set_directed_dimension(tag_t tag, const UF_GDT_directed_s* directed);

// --- Datums and targets. A datum identifier is a label (not empty) on a tolerance feature, the
// tag create answers; a feature takes one label (a second, or one on a multiple datum, is
// NX_status_bad_value). A multiple datum is a tolerance feature without faces joining 1..
// UF_GDT_MULTIPLE_MAX distinct identifiers. A target hangs on a live identifier, its points live
// smart points (a line's two distinct), its number not below 0, its sizes finite and not below 0.
int UF_GDT_create_datum_identifier(const UF_GDT_feature_s* feature, const UF_GDT_datum_s* datum,
                                   tag_t* tag);
int UF_GDT_add_datum_identifier(tag_t feature, const UF_GDT_datum_s* datum);
int UF_GDT_create_datum_multiple(const UF_GDT_feature_s* feature, const UF_GDT_multiple_s* multiple,
                                 tag_t* tag);
int UF_GDT_create_target_dia_area(const UF_GDT_target_dia_s* target, tag_t* tag);
int UF_GDT_create_target_rect_area(const UF_GDT_target_rect_s* target, tag_t* tag);
int UF_GDT_create_target_line(const UF_GDT_target_line_s* target, tag_t* tag);
int UF_GDT_create_target_point(const UF_GDT_target_point_s* target, tag_t* tag);

// --- Smart scalars and points: their values kept; a point answers its coordinates
// (UF_CURVE_ask_point_data).
int UF_SO_create_scalar_double(tag_t context, int update_option, double value, tag_t* scalar);
int UF_SO_create_point_3_scalars(tag_t context, int update_option, const tag_t scalars[3],
                                 tag_t* point);

// --- What a GD&T object is, and its display instances.
// What a GD&T object carries, in creation order (allocated: UF_free it): a feature its
// identifier, multiple datum, FCFs, size and directed dimension; a target its kind; an FCF its
// geometric tolerance. Another live object is NX_status_wrong_type.
// The feature type of a tolerance feature, or of an FCF's feature.
int UF_GDT_ask_tolerance_types(tag_t object, int* count, int** types);
int UF_GDT_ask_feature_type(tag_t object, int* feature_type);
// The session's instance display setting (0 at the start; 0 or 1, kept).
int UF_GDT_ask_instance_display_information(int* value);
int UF_GDT_set_instance_display_information(int value);
// A display instance (UF_gdt_instance_type) of the object in the view (NULL_TAG: the part's own
// work view; else a live view of the part), attached to attach (a live face or edge of the part)
// at the attach point with its text at origin (model coordinates, finite), in the WCS plane (the
// WCS kept with it). Type 5 shows a feature's FCFs (subtype NX_GDT_INSTANCE_FCF_SUBTYPE), type 3
// a datum (NX_GDT_INSTANCE_DATUM_SUBTYPE); another type, or an object without what it shows, is
// NX_status_bad_value.
int UF_GDT_create_instance(int instance_type, tag_t object, tag_t view, tag_t attach,
                           const double origin[3], const double attach_point[3], tag_t* instance);

// --- Faces and matrices the GD&T writers ask.
// The (u, v) box of a face in its surface's parameters, as UF_MODL_ask_face_props takes them:
// umin, umax, vmin, vmax.
int UF_MODL_ask_face_uv_minmax(tag_t face, double uv_min_max[4]);
// The matrix (by rows) times vec: out[i] = row i · vec.
int UF_MTX3_vec_multiply(const double vec[3], const double matrix[9], double out[3]);

// --- Ours, for tests and readers: what a GD&T object keeps, read back as plain records. Lists
// are allocated (null for none) and freed by the matching nx_free_gdt_*; no journal line. Each
// answers NX_status_not_initialized without a session, NX_status_null_argument for a null
// record, NX_status_bad_tag for a tag that is no live object of its kind.

// A size tolerance as given: type, nominal, upper, lower, the six integer fields in order
// (field2, field4, field5, field7, field8, field10) and the display record's two lists.
struct Nx_Gdt_Size_Data {
    int type = 0;
    double nominal = 0, upper = 0, lower = 0;
    int fields[6] = {0, 0, 0, 0, 0, 0};
    int display_count = 0;
    int* display_values = nullptr;
    int last_count = 0;
    int* last_values = nullptr;
};

// A tolerance feature (also a datum identifier's and a multiple datum's): its record's values,
// what it carries in creation order (types), its FCFs, size tolerance and directed dimension,
// datum label, multiple datum members, the targets on it and its display instances.
struct Nx_Gdt_Feature_Data {
    char* name = nullptr;
    char* description = nullptr;
    int feature_type = 0, option = 0;
    int display_count = 0;
    int* display_values = nullptr;
    int last_count = 0;
    int* last_values = nullptr;
    int face_count = 0;
    tag_t* faces = nullptr;
    int face_set_count = 0;
    int* face_set_counts = nullptr;  // faces of each set
    tag_t* face_set_faces = nullptr; // the sets' faces one set after another
    int type_count = 0;
    int* types = nullptr;
    int fcf_count = 0;
    tag_t* fcfs = nullptr;
    int has_size = 0;
    Nx_Gdt_Size_Data size;
    int has_directed = 0;
    int directed_kind = 0;
    Nx_Gdt_Size_Data directed_size;
    int origin_count = 0;
    tag_t* origins = nullptr;
    int has_label = 0;
    char* label = nullptr;
    int member_count = 0;
    tag_t members[UF_GDT_MULTIPLE_MAX] = {NULL_TAG, NULL_TAG, NULL_TAG};
    int multiple_field2 = 0;
    int target_count = 0;
    tag_t* targets = nullptr;
    int instance_count = 0;
    tag_t* instances = nullptr;
};
int nx_ask_gdt_feature(tag_t feature, Nx_Gdt_Feature_Data* data);
void nx_free_gdt_feature(Nx_Gdt_Feature_Data* data);

// A frame: its tolerance's values, its three datum references (present 0 for an absent one;
// each a datum tag and its modifiers) and its display lists.
struct Nx_Gdt_Frame_Data {
    int zone_shape = 0, field1 = 0, field2 = 0;
    double value = 0;
    int field4 = 0, material_modifier = 0;
    int present[3] = {0, 0, 0};
    tag_t datums[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
    int modifier_counts[3] = {0, 0, 0};
    int* modifiers[3] = {nullptr, nullptr, nullptr};
    int display_count = 0;
    int* display_values = nullptr;
    int last_count = 0;
    int* last_values = nullptr;
};
// An FCF: its feature, characteristic, frames and appended lines per location (0 above, 1
// below).
struct Nx_Gdt_Fcf_Data {
    tag_t feature = NULL_TAG;
    int characteristic = 0;
    int frame_count = 0;
    Nx_Gdt_Frame_Data* frames = nullptr;
    int appended_counts[2] = {0, 0};
    char** appended[2] = {nullptr, nullptr};
};
int nx_ask_gdt_fcf(tag_t fcf, Nx_Gdt_Fcf_Data* data);
void nx_free_gdt_fcf(Nx_Gdt_Fcf_Data* data);

// A datum target: its tolerance type (UF_GDT_DATUM_TARGET_*_TYPE), datum, number, smart points (a
// line's two, else one and NULL_TAG), a point target's location, an area's sizes (diameter and
// second, or width and height) with the field after each, its byte and the field beside it.
struct Nx_Gdt_Target_Data {
    int kind = 0;
    tag_t datum = NULL_TAG;
    int number = 0;
    tag_t points[2] = {NULL_TAG, NULL_TAG};
    double location[3] = {0, 0, 0};
    double sizes[2] = {0, 0};
    int size_fields[2] = {0, 0};
    int flag = 0;
    int flag_field = 0;
};
int nx_ask_gdt_target(tag_t target, Nx_Gdt_Target_Data* data);

// A display instance: its type as asked, object, view, attach object, origin and attach point,
// and the WCS it was made in (matrix rows, origin).
struct Nx_Gdt_Instance_Data {
    int instance_type = 0;
    tag_t object = NULL_TAG, view = NULL_TAG, attach = NULL_TAG;
    double origin[3] = {0, 0, 0}, attach_point[3] = {0, 0, 0};
    double wcs_matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double wcs_origin[3] = {0, 0, 0};
};
int nx_ask_gdt_instance(tag_t instance, Nx_Gdt_Instance_Data* data);

// A smart scalar or point: its subtype (NX_smart_scalar_subtype or NX_smart_point_subtype),
// context, update option, value(s) (a scalar's one, a point's coordinates as its scalars give
// them) and a point's scalars.
struct Nx_Smart_Data {
    int subtype = 0;
    tag_t context = NULL_TAG;
    int update_option = 0;
    double values[3] = {0, 0, 0};
    tag_t scalars[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
};
int nx_ask_smart_object(tag_t object, Nx_Smart_Data* data);

// --- What readers ask of GD&T objects (annotations/gdt_queries.cpp), of any loaded part. An FCF
// stands for its feature where a feature's data is asked. Records are answered in blocks of the
// one allocator, whole (their lists, names and sub-records in blocks of their own), and go back
// whole through UF_GDT_free with the kind of the record; a list answered alone goes back through
// UF_free. A dead tag is NX_status_bad_tag, an object of another kind NX_status_wrong_type, a null
// out pointer NX_status_null_argument; a refused call answers null and count 0.

// A tolerance feature's record as it was made: faces, name, feature type (0..
// UF_GDT_FEATURE_TYPE_MAX), option, display and face sets. NX may answer a face tag signed: an
// injected answer (UF_GDT_ask_feature_parms=answer:V, V not 0) gives every face tag negated as
// an int, so that readers taking its absolute value are tried.
int UF_GDT_ask_feature_parms(tag_t object, UF_GDT_feature_s** parms);
// A tolerance feature's FCFs in creation order (null for none).
int UF_GDT_ask_fcf_tags(tag_t object, int* count, tag_t** fcfs);
// An FCF's record: characteristic and frames, each with its tolerance (value among it), the
// three datum references (null for an absent one; each its datum's tag and modifiers) and
// display record.
int UF_GDT_ask_fcf_parms(tag_t fcf, UF_GDT_fcf_s** parms);
// A tolerance feature's size tolerance, and the directed dimension over it (kind, size, origin
// faces); null when it has none (status 0).
int UF_GDT_ask_size_tolerance_parms(tag_t object, UF_GDT_size_s** size);
int UF_GDT_ask_directed_dimension(tag_t object, UF_GDT_directed_s** directed);
// A multiple datum's members (another tolerance feature is NX_status_wrong_type).
int UF_GDT_ask_datum_multiple_parms(tag_t object, UF_GDT_multiple_s** parms);
// The display instances (UF_gdt_instance_type) of a GD&T object, alive, in creation order: a
// feature's (an FCF standing for its feature), none of a target's (null for none).
int UF_GDT_ask_tol_feat_instance(tag_t object, int* count, tag_t** instances);
// The curves and texts (drafting objects) a display instance, or an FCF, draws, each list null
// for none. Ours draw nothing: every instance and FCF answers none of either, but what a test
// gave it (nx_set_gdt_drawn_objects).
int UF_GDT_ask_tags(tag_t instance, int* curve_count, tag_t** curves, int* text_count,
                    tag_t** texts);
// A datum identifier's label (a text UF_free releases) and its targets, alive, in creation order
// (null for none; UF_free).
int UF_GDT_ask_label_of_datum(tag_t datum, char** label);
int UF_GDT_ask_targets_of_datum(tag_t datum, int* count, tag_t** targets);
// A datum target's parameters as it was made (its datum, number, points and location or sizes),
// a record of the kind UF_GDT_free releases; a target of another kind NX_status_wrong_type. The
// cylindrical one answers a target whose first tolerance type was set to
// UF_GDT_DATUM_TARGET_CYL_TYPE (nx_set_gdt_tolerance_types), its point and first two sizes.
int UF_GDT_ask_target_point_parms(tag_t target, UF_GDT_target_point_s** parms);
int UF_GDT_ask_target_line_parms(tag_t target, UF_GDT_target_line_s** parms);
int UF_GDT_ask_target_dia_parms(tag_t target, UF_GDT_target_dia_s** parms);
int UF_GDT_ask_target_rect_parms(tag_t target, UF_GDT_target_rect_s** parms);
int UF_GDT_ask_target_cyl_parms(tag_t target, UF_GDT_target_cyl_s** parms);
// A target area cross hatch's (a drafting object of UF_draft_crosshatch_subtype, or a target)
// hatch distance and angle (degrees): what nx_set_gdt_target_xhatch gave it, else
// NX_status_not_found.
int UF_GDT_ask_target_area_xhatch(tag_t object, double* distance, double* angle);
// Ours, for readers' tests: the hatch of a target area cross hatch (finite, distance above 0);
// not saved with the part. NX_status_bad_tag, NX_status_wrong_type, NX_status_bad_value.
int nx_set_gdt_target_xhatch(tag_t object, double distance, double angle);

// Releases a record an ask call answered: kinds UF_GDT_FEATURE_KIND, _FCF_KIND, _SIZE_KIND,
// _DIRECTED_KIND, _MULTIPLE_KIND, the targets' _TARGET_POINT_KIND .. _TARGET_CYL_KIND. Null is
// nothing to release (0); another kind, or a block
// that is no record of the kind handed out by the ask calls, NX_status_bad_value with nothing
// freed.
int UF_GDT_free(int kind, void* record);

// --- Ours, for readers' tests: the tolerance types a tolerance feature answers
// (UF_GDT_ask_tolerance_types) replaced by the list (0..NX_GDT_TYPES_MAX entries, each
// 0..NX_GDT_TYPE_VALUE_MAX), so that lists no GD&T call of ours makes (types in another order, a
// type twice, types NX knows and ours never makes) can be read. Not saved with the part. 0;
// NX_status_not_initialized without a session, NX_status_bad_tag for a tag that is no live
// tolerance feature of the work part, NX_status_bad_value for a count or type out of range,
// NX_status_null_argument for a null list of a count above 0. No journal line. A live datum target
// takes a list too.
constexpr int NX_GDT_TYPES_MAX = 64;
constexpr int NX_GDT_TYPE_VALUE_MAX = 1000;
int nx_set_gdt_tolerance_types(tag_t feature, int count, const int* types);

// Ours, for readers' tests: the curves and texts (live objects a display draws: points, curves,
// drafting objects or dimensions; 0..NX_GDT_DRAWN_MAX of each) a display instance or FCF answers
// UF_GDT_ask_tags, replacing any before. Saved with the part (objects of another part, or
// deleted by then, left out) and checked when it is loaded. 0; NX_status_not_initialized without
// a session, NX_status_bad_tag for a tag that is no live instance or FCF or a list naming a dead
// object, NX_status_wrong_type for a list naming an object of another kind, NX_status_bad_value
// for a count out of range, NX_status_null_argument for a null list of a count above 0. No
// journal line.
constexpr int NX_GDT_DRAWN_MAX = 1000;
int nx_set_gdt_drawn_objects(tag_t object, int curve_count, const tag_t* curves, int text_count,
                             const tag_t* texts);
