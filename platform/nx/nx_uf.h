// The function interface of the NX stand-in: the UF_* calls the suite makes, declared as their
// callers use them. Every call returns 0 for success or a status (nx_tokens.h), and writes one
// journal line while the journal is on. A null pointer, a stale tag or a value out of range is a
// status, never a crash; a failed call changes nothing. Memory a call hands out comes from one
// allocator and goes back through UF_free, UF_free_string_array or UF_EVAL_free.
#pragma once

#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"

// --- Session.
int UF_initialize();     // starts the session (nx_start with defaults) unless it runs
int UF_is_initialized(); // 1 only after a successful start
int UF_terminate();      // ends the session (nx_stop)
int UF_MISC_set_program_name(const char* name); // kept for the process, session or not
// Our text for each status of nx_tokens.h into message (UF_UI_MAX_STRING_BUFSIZE bytes); for
// another status an empty text and a non-zero answer.
int UF_get_fail_message(int status, char* message);

// --- Memory.
void UF_free(void* data);
void UF_free_string_array(int count, char** strings);
struct UF_EVAL_s;
using UF_EVAL_p_t = UF_EVAL_s*;
int UF_EVAL_free(UF_EVAL_p_t evaluator);

// --- Objects.
// "<part file id>:<object id>", the same after save and reopen; UF_free it. Null for no alive
// object.
char* UF_TAG_ask_handle_of_tag(tag_t object);
tag_t UF_TAG_ask_tag_of_handle(const char* handle); // NULL_TAG when no loaded object has it
// UF_OBJ_ALIVE, NX_OBJ_DELETED, NX_OBJ_CONSUMED (a face or edge, its body's objects brought up to
// date first), NX_OBJ_UNKNOWN
int UF_OBJ_ask_status(tag_t object);
// An alive object's, or a consumed face's or edge's (NX_OBJ_CONSUMED; its display properties,
// UF_MODL_ask_face_body and UF_MODL_ask_edge_body answer it too).
int UF_OBJ_ask_type_and_subtype(tag_t object, int* type, int* subtype);
int UF_OBJ_is_type_displayable(int type, int* displayable);

struct UF_OBJ_disp_props_s {
    int layer = 0;
    int color = 0;
    int blank_status = 0;
    int line_width = 0;
    int font = 0;
    logical highlight_status = 0;
};
using UF_OBJ_disp_props_t = UF_OBJ_disp_props_s;
using UF_OBJ_disp_props_p_t = UF_OBJ_disp_props_s*;
int UF_OBJ_ask_display_properties(tag_t object, UF_OBJ_disp_props_p_t properties);
int UF_OBJ_set_color(tag_t object, int color);
int UF_OBJ_set_layer(tag_t object, int layer);
int UF_OBJ_set_blank_status(tag_t object, int blank_status);
int UF_OBJ_set_font(tag_t object, int font);
int UF_OBJ_set_line_width(tag_t object, int width);
int UF_OBJ_set_name(tag_t object, const char* name); // at most NX_OBJ_NAME_MAX characters
int UF_OBJ_ask_name(tag_t object, char* name);       // UF_OBJ_NAME_BUFSIZE; NX_status_not_found
// A solid body goes with the features whose body it is; NX_status_in_use while another object
// refers to the object.
int UF_OBJ_delete_object(tag_t object);
// The next alive object of the type after *object (NULL_TAG: from the start) in creation order;
// NULL_TAG after the last.
int UF_OBJ_cycle_objs_in_part(tag_t part, int type, tag_t* object);

// --- User attributes of objects and parts, kept in the order set.
struct UF_ATTR_value_s {
    int type = 0; // UF_ATTR_integer .. UF_ATTR_string, UF_ATTR_reference
    union {
        int integer;
        double real;
        int time[2];  // date, time
        char* string; // string and reference
    } value = {0};
};
using UF_ATTR_value_t = UF_ATTR_value_s;
// index: UF_ATTR_NOT_ARRAY for one value, 0, 1 ... for an array; update is taken and unused.
int UF_ATTR_set_integer_user_attribute(tag_t object, const char* title, int index, int value,
                                       logical update);
int UF_ATTR_set_real_user_attribute(tag_t object, const char* title, int index, double value,
                                    logical update);
int UF_ATTR_set_string_user_attribute(tag_t object, const char* title, int index, const char* value,
                                      logical update);
int UF_ATTR_set_null_user_attribute(tag_t object, const char* title, int index, logical update);
int UF_ATTR_assign(tag_t object, const char* title, UF_ATTR_value_t value);
// *title_type: the type of the title's attribute (of the type asked, or NX_ATTR_any), 0 if none.
int UF_ATTR_find_attribute(tag_t object, int type, const char* title, int* title_type);
// Ours, for tests and readers: the i-th attribute (creation order). The string is the store's.
struct Nx_Attribute_View {
    const char* title = nullptr;
    int type = 0;
    int index = UF_ATTR_NOT_ARRAY;
    UF_ATTR_value_t value;
};
int nx_attribute_count(tag_t object, int* count);
int nx_attribute_at(tag_t object, int position, Nx_Attribute_View* attribute);

// --- Parts.
struct UF_PART_load_status_s {
    logical failed = 0;
    int n_parts = 0;
    char** file_names = nullptr; // n_parts, from the one allocator
    int* statuses = nullptr;
};
using UF_PART_load_status_t = UF_PART_load_status_s;
using UF_PART_load_status_p_t = UF_PART_load_status_s*;
int UF_PART_free_load_status(UF_PART_load_status_p_t status);

int UF_PART_new(const char* file_name, int units, tag_t* part);
int UF_PART_save();                         // the work part
int UF_PART_save_as(const char* file_name); // the work part, which takes the new name
int UF_PART_close(tag_t part, int scope, int mode);
int UF_PART_close_all();
int UF_PART_open(const char* file_name, tag_t* part, UF_PART_load_status_p_t status);
int UF_PART_is_modified(tag_t part); // 1 or 0
tag_t UF_PART_ask_display_part();
int UF_PART_set_display_part(tag_t part);          // also the work part
int UF_PART_ask_part_name(tag_t part, char* name); // MAX_FSPEC_BUFSIZE
int UF_PART_ask_units(tag_t part, int* units);
tag_t UF_PART_ask_part_tag(const char* file_name); // NULL_TAG when no part of that name is loaded

// --- Points, lines and coordinate systems (in the work part).
struct UF_CURVE_line_s {
    double start_point[3] = {0, 0, 0};
    double end_point[3] = {0, 0, 0};
};
using UF_CURVE_line_t = UF_CURVE_line_s;
using UF_CURVE_line_p_t = UF_CURVE_line_s*;
int UF_CURVE_create_point(const double point[3], tag_t* object);
int UF_CURVE_ask_point_data(tag_t object, double point[3]);
int UF_CURVE_create_line(const UF_CURVE_line_s* line, tag_t* object);
int UF_CURVE_ask_line_data(tag_t object, UF_CURVE_line_p_t line);
// Nine values, row-major, orthonormal and right-handed.
int UF_CSYS_create_matrix(const double values[9], tag_t* matrix);
int UF_CSYS_ask_matrix_values(tag_t matrix, double values[9]);
int UF_CSYS_create_csys(const double origin[3], tag_t matrix, tag_t* csys);
int UF_CSYS_ask_csys_info(tag_t csys, tag_t* matrix, double origin[3]);
// The orthonormal matrix (rows X, Y, Z) of the X direction and the Y direction made square to
// it; a zero or non-finite direction, or a Y along X, is refused.
int UF_MTX3_initialize(const double x_vec[3], const double y_vec[3], double matrix[9]);
// The transpose of a 3 x 3 matrix (row-major); the output may be the input.
int UF_MTX3_transpose(const double matrix[9], double transpose[9]);

// --- Arcs, conics and splines (in the work part). An arc and a conic lie in the XY plane of
// their matrix (an alive matrix of the work part); their data are kept as given.
// An arc's arc_center (and a conic's center) is in the coordinates of its matrix's frame: with
// the matrix's rows X, Y, Z (an orientation at the absolute origin), the absolute centre is
// c0 X + c1 Y + c2 Z, and the arc lies in the plane Z = c2 of that frame.
struct UF_CURVE_arc_s {
    tag_t matrix_tag = NULL_TAG;
    double start_angle = 0; // radians, start below end
    double end_angle = 0;
    double arc_center[3] = {0, 0, 0};
    double radius = 0; // above 0
};
using UF_CURVE_arc_t = UF_CURVE_arc_s;
using UF_CURVE_arc_p_t = UF_CURVE_arc_s*;
int UF_CURVE_create_arc(const UF_CURVE_arc_s* arc, tag_t* object);
int UF_CURVE_ask_arc_data(tag_t object, UF_CURVE_arc_p_t arc);

// conic_type UF_conic_ellipse_subtype, _parabola_ or _hyperbola_ (the object's subtype): k1, k2
// the semi-axes (a parabola's focal length k1); start and end parameters.
struct UF_CURVE_conic_s {
    tag_t matrix_tag = NULL_TAG;
    int conic_type = 0;
    double rotation_angle = 0;
    double start_param = 0;
    double end_param = 0;
    double center[3] = {0, 0, 0};
    double k1 = 0;
    double k2 = 0;
};
using UF_CURVE_conic_t = UF_CURVE_conic_s;
using UF_CURVE_conic_p_t = UF_CURVE_conic_s*;
int UF_CURVE_create_conic(const UF_CURVE_conic_s* conic, tag_t* object);
int UF_CURVE_ask_conic_data(tag_t object, UF_CURVE_conic_p_t conic);
// The matrix an arc, conic or coordinate system lies in; of a datum plane, its frame: rows along
// the sides of its square, the third its unit normal.
int UF_CSYS_ask_matrix_of_object(tag_t object, tag_t* matrix);
// A drafting object's or dimension's matrix is its plane's (rows X, Y, Z). A note or a dimension
// takes the values of an alive matrix as its plane's (a note's saved with it, a dimension's for
// the session only); the matrix then answers for its frame until the plane changes again.
// Another object is NX_status_wrong_type, nothing changed.
int UF_CSYS_edit_matrix_of_object(tag_t object, tag_t matrix);

// A B-spline (UF_spline_type, subtype 0) of num_poles poles of order order (2..NX_SPLINE_ORDER_MAX,
// at most num_poles): num_poles + order knots, not decreasing, and four values a pole (x·w, y·w,
// z·w, w; w above 0), kept as given. The two fix-up flags come back 0 (nothing fixed).
int UF_MODL_create_spline(int num_poles, int order, const double* knots, const double* poles,
                          tag_t* object, int* knot_fixup, int* pole_fixup);
// The spline's data: knots and poles allocated (UF_free each); start and end parameters the
// range kept after trims (at first knots[order - 1] .. knots[num_poles]).
struct UF_CURVE_spline_s {
    int num_poles = 0;
    int order = 0;
    int is_rational = 0; // 1 when a weight differs from the first
    double* knots = nullptr;
    double* poles = nullptr; // 4 a pole
    double start_param = 0;
    double end_param = 0;
};
using UF_CURVE_spline_t = UF_CURVE_spline_s;
using UF_CURVE_spline_p_t = UF_CURVE_spline_s*;
int UF_CURVE_ask_spline_data(tag_t object, UF_CURVE_spline_p_t spline);
// Trims a spline at the point object bounding_object (within the part's distance tolerance of
// the spline): the piece from the end nearer end_point up to the bounding point goes;
// help_point is taken and unused (one point bounds a spline once).
int UF_CURVE_edit_trim_curve(tag_t curve, tag_t bounding_object, const double end_point[3],
                             const double help_point[3]);

// --- Surfaces and sheets (in the work part). A B-surface (UF_bsurf_type, 0) is kept as given:
// num_poles_u x num_poles_v poles, u fastest, four values each (x·w, y·w, z·w, w), knots as for
// a spline. The fix-up flags come back 0.
int UF_MODL_create_bsurf(int num_poles_u, int num_poles_v, int order_u, int order_v,
                         const double* knots_u, const double* knots_v, const double* poles,
                         tag_t* object, int* knot_fixup, int* pole_fixup);
// Ours, for tests and readers: a B-surface's data (arrays allocated: UF_free each).
struct Nx_Bsurf_Data {
    int num_poles_u = 0, num_poles_v = 0, order_u = 0, order_v = 0;
    double* knots_u = nullptr;
    double* knots_v = nullptr;
    double* poles = nullptr;
};
int nx_bsurf_data(tag_t object, Nx_Bsurf_Data* data);

// Object lists of the session (not of a part): items from index 0, in the order put.
struct uf_list_s;
using uf_list_p_t = uf_list_s*;
int UF_MODL_create_list(uf_list_p_t* list);
int UF_MODL_put_list_item(uf_list_p_t list, tag_t object); // an alive object, once
int UF_MODL_ask_list_count(uf_list_p_t list, int* count);
int UF_MODL_ask_list_item(uf_list_p_t list, int index, tag_t* object);
int UF_MODL_delete_list_item(uf_list_p_t* list, tag_t object);
int UF_MODL_delete_list(uf_list_p_t* list); // *list becomes null

// The curves of the list revolved about the axis (point, unit direction) between the two angle
// texts (degrees, "%f"), sign NX_SIGN_NULL (a new body): a sheet body per curve and a revolved
// feature; *features a new list holding the feature.
int UF_MODL_create_revolved(uf_list_p_t objects, char* limits[2], double point[3],
                            double direction[3], int sign, uf_list_p_t* features);
// The swept sheet (a body, UF_solid_type 0, NX_BODY_TYPE_SHEET) of the generator curve along
// the unit direction, from the generator's place on it to limits[0] .. limits[1]; tag 0 on
// failure.
void uf5340(const tag_t* generator, const double limits[2], const double direction[3],
            tag_t* sheet);
// The plane (UF_plane_type, 0) through three points not in a line; tag 0 on failure.
void uf5374(const double point1[3], const double point2[3], const double point3[3], tag_t* plane);
// Trims the B-surface by loops of curves into a sheet body: *status 0 trimmed, 1..8 the argument
// refused (NX_TRIM_* in nx_tokens.h), 9 the kernel refused the loops, 13 trimmed though a curve
// lies beyond the tolerance of the surface. On 0 and 13 the surface's tag names the sheet
// (UF_solid_type 0, NX_BODY_TYPE_SHEET), in the part's kernel partition.
void uf5409(const tag_t* surface, const double* tolerance, const int* trim_flag,
            const int* loop_count, const int* curve_counts, const int* loop_types,
            const tag_t* curves, const int* senses, int* status);
// NX_BODY_TYPE_SOLID or NX_BODY_TYPE_SHEET of a body (of a body occurrence: its prototype's); a
// script's `answer:` gives the type reported.
int UF_MODL_ask_body_type(tag_t body, int* type);
// Ours, for tests and readers: a body's kernel body in its part's partition.
int nx_body_kernel_body(tag_t body, int* kernel_body);

// --- The kernel entities of objects: a body's kernel body, a face's or an edge's kernel face or
// edge; any other object answers NX_status_no_kernel_entity, as does a kernel tag of no loaded
// object.
int UF_PS_ask_ps_tag_of_object(tag_t object, tag_t* ps_tag);
int UF_PS_ask_object_of_ps_tag(tag_t ps_tag, tag_t* object);
// A body object (UF_solid_type, UF_solid_body_subtype) of the work part for a solid or sheet
// kernel body of one of the work part's partitions (else NX_status_bad_partition) that is not yet
// an object (else NX_status_in_use); a wire, minimum or unknown body is NX_status_wrong_type.
int UF_PS_create_obj_from_ps_tag(tag_t ps_tag, tag_t* object);
// Reads a transmit file (kernel_transmit's form) into the current partition: each body a body
// object of the work part, put into the list in the file's order, the attributes of its faces and
// edges ("KWL/HE_ID", "SDL/TYSA_COLOUR") kept. A file that is missing or damaged, or holds a wire
// or minimum body, imports nothing (NX_status_file_missing, NX_status_file_damaged,
// NX_status_wrong_type); so does a current partition not the work part's (NX_status_bad_partition)
// and a list the session does not know (NX_status_bad_value).
int UF_PS_import_data(const char* file_name, uf_list_p_t bodies);

// --- Faces (UF_solid_face_subtype) and edges (UF_solid_edge_subtype) of bodies: an object per
// kernel face or edge, made when first asked, in the kernel's order of the body; each is labelled
// by a kernel attribute of ours, so that the same face or edge keeps its object, name and colour
// through save and reopen. A new session list of them (UF_MODL_delete_list). They go with their
// body: UF_OBJ_cycle_objs_in_part never gives them, UF_OBJ_delete_object refuses them alone.
// The body object of a face or an edge object.
int UF_MODL_ask_face_body(tag_t face, tag_t* body);
int UF_MODL_ask_edge_body(tag_t edge, tag_t* body);
int UF_MODL_ask_body_faces(tag_t body, uf_list_p_t* faces);
int UF_MODL_ask_body_edges(tag_t body, uf_list_p_t* edges);
// *tiny 1 when the body has tiny geometry: an edge shorter, or a face whose box diagonal is
// shorter, than the tolerance (0: the part's distance tolerance); else 0.
int UF_MODL_ask_tiny_geometry(tag_t body, double tolerance, int* tiny);
// Mass properties of count bodies together: type NX_MASS_SOLID (volumes) or NX_MASS_SHEET
// (areas); units NX_MASS_UNITS_INCH (inches) or NX_MASS_UNITS_METRE (metres); density above 0, or
// 0 for 1; accuracy NX_MASS_ACCURACY_RELATIVE with accuracy_values[0] in (0, 1]. mass_props
// (NX_MASS_PROPS_COUNT): [NX_MASS_AREA] the surface area, [NX_MASS_VOLUME] the volume (0 for
// sheets), [NX_MASS_CENTROID] .. +2 the centre; statistics (NX_MASS_STATISTICS_COUNT) may be
// null.
int UF_MODL_ask_mass_props_3d(const tag_t* bodies, int count, int type, int units, double density,
                              int accuracy, const double* accuracy_values, double* mass_props,
                              double* statistics);
// The kernel checker's faults of the body: *count of them, the objects at fault (the body, or a
// face or edge object of it) and our codes for them (NX_CONSISTENCY_*); UF_free both arrays.
int UF_MODL_ask_body_consistency(tag_t body, int* count, tag_t** objects, int** codes);
// One state of a healed body: its code (NX_HEAL_STATE_FIRST .. NX_HEAL_STATE_LAST), then a byte
// of flags, bit 0 (NX_HEAL_STATE_FIXED) set when the kernel's repairs cleared that fault.
struct UF_BREP_state_s {
    int code = 0;
    unsigned char flags = 0;
};
using UF_BREP_state_t = UF_BREP_state_s;
// Heals the body with the kernel's repairs within tolerance (part units): *count states, one per
// fault the checker found before, each marked fixed when the check after no longer has it; the
// body is changed only when a repair succeeded. option is NX_HEAL_OPTION_ALL. UF_free the states.
int UF_BREP_heal_body(tag_t body, int option, double tolerance, int* count,
                      UF_BREP_state_t** states);
// The body's density (above 0) in units NX_DENSITY_UNITS_INCH (lb/in3) or NX_DENSITY_UNITS_METRE
// (kg/m3), saved with it; *status 0 or a status.
void uf6548(const tag_t* body, const double* density, const int* units, int* status);
// Ours, for tests and readers: a body's density and its units (0, 0 when never set).
int nx_body_density(tag_t body, double* density, int* units);
// An evaluator of an edge, line, arc or spline object; UF_EVAL_free it. Its parameter: an edge's
// and a line's the fraction of the way from start to end (0..1), an arc's its angle in radians,
// a spline's its own.
int UF_EVAL_initialize(tag_t object, UF_EVAL_p_t* evaluator);
// The lowest and highest parameter of the evaluator's curve.
int UF_EVAL_ask_limits(UF_EVAL_p_t evaluator, double limits[2]);
// The point at the parameter (within the limits) and the first derivatives (0..
// NX_EVAL_DERIVATIVES_MAX, 3 values each, per unit of the parameter), in part units.
int UF_EVAL_evaluate(UF_EVAL_p_t evaluator, int derivatives, double parameter, double point[3],
                     double* values);
// The point of the evaluator's curve (an edge bounded by its vertices) closest to point, in part
// units, and its parameter.
int UF_EVAL_evaluate_closest_point(UF_EVAL_p_t evaluator, const double point[3], double* parameter,
                                   double closest[3]);

// --- Part settings of the work part, saved with it: distance tolerance, display system
// parameters, GD&T settings, the work coordinate system, the work layer and layer statuses,
// the object creation defaults, the palette, the work view and the drafting preferences.
int UF_MODL_ask_distance_tolerance(double* tolerance);
int UF_MODL_set_distance_tolerance(double tolerance); // finite, above 0
struct UF_DISP_system_params_s {
    int parameters[NX_DISP_SYSTEM_PARAMETER_COUNT] = {}; // each 0..NX_DISP_PARAMETER_MAX
};
using UF_DISP_system_params_t = UF_DISP_system_params_s;
using UF_DISP_system_params_p_t = UF_DISP_system_params_s*;
int UF_DISP_ask_system_parameters(UF_DISP_system_params_p_t parameters);
int UF_DISP_set_system_parameters(const UF_DISP_system_params_s* parameters);
int UF_GDT_set_tolerancing_standard(int standard); // NX_GDT_STANDARD_MIN..MAX
int UF_GDT_set_non_feature_edge_selection(int selection);
// Ours, for tests and readers: the part's two GD&T settings (0 until set).
int nx_gdt_settings(tag_t part, int* standard, int* edge_selection);

// The work coordinate system: a coordinate system of the work part, at first the part's own
// (subtype NX_csys_wcs_subtype: absolute, never cycled nor deleted). The one that is the WCS
// cannot be deleted.
int UF_CSYS_ask_wcs(tag_t* wcs);
int UF_CSYS_set_wcs(tag_t csys);

// Layers 1..256 of the work part: status NX_LAYER_STATUS_WORK makes the layer the work layer
// (the one before becomes selectable), on which new objects are made; the work layer takes no
// other status. A layer outside 1..256 or another status is refused.
int UF_LAYER_set_status(int layer, int status);
int UF_LAYER_ask_status(int layer, int* status);

// The creation defaults of the work part, stamped on every new displayable object: colour,
// line font and width, and widths set per type (a subtype's beats NX_ANY_SUBTYPE's).
int UF_OBJ_ask_def_cre_settings(int* color, int* font, int* width);
int UF_OBJ_set_def_cre_width(int width);
int UF_OBJ_set_def_cre_line_font(int font);
// mode: NX_CRE_WIDTH_MODE; subtype NX_ANY_SUBTYPE for every subtype of the type.
int UF_OBJ_set_cre_width(int type, int subtype, int mode, int width);

// The palette of the work part: colours 0 (background) .. 216, each named (our table).
// The nearest of 1..216 to the RGB values (each 0..1), by least distance, the lowest on a tie;
// model NX_COLOR_MODEL_RGB, method NX_COLOR_MATCH_RGB_DISTANCE.
int UF_DISP_ask_closest_color(int model, const double rgb[3], int method, int* color);
// The colour's name (allocated: UF_free it) and values; name or rgb may be null.
int UF_DISP_ask_color(int color, int model, char** name, double rgb[3]);

// A fixed datum axis (UF_datum_axis_type, NX_fixed_datum_axis_subtype) of the work part from
// point to point (distinct, finite), on the work layer with the creation defaults.
int UF_MODL_create_fixed_daxis(const double from[3], const double to[3], tag_t* axis);
// Ours, for tests and readers: the two points of a fixed datum axis.
int nx_datum_axis_points(tag_t axis, double from[3], double to[3]);

// The attributes of a part in creation order, one entry each (an array's elements apart):
// *attributes is one block (UF_free it), its strings inside it; null for none.
struct UF_ATTR_part_attr_s {
    char title[UF_ATTR_MAX_TITLE_BUFSIZE] = {};
    UF_ATTR_value_t value;
};
using UF_ATTR_part_attr_t = UF_ATTR_part_attr_s;
using UF_ATTR_part_attr_p_t = UF_ATTR_part_attr_s*;
int UF_ATTR_ask_part_attrs(tag_t part, int* count, UF_ATTR_part_attr_p_t* attributes);

// --- Views and drawings of the work part. View "" is the work view (NX_WORK_VIEW_NAME); other
// names are the part's model views, NX_VIEW_STATUS_NO_VIEW for a name no view has.
// option NX_VIEW_MATRIX_BY_X_AND_Y, tag NULL_TAG: values X then Y (Y made square to X, both
// unit; parallel or zero refused).
int uc6434(const char* view, int option, tag_t tag, const double values[6]);
// NX_VIEW_FIT: centre and size from the absolute box of the geometry: points, line and axis
// ends, csys and plane origins, arcs and ellipses as whole turns, the centre of a parabola or
// hyperbola, spline and B-surface poles (bodies and annotations count for nothing).
int uc6432(const char* view, int option);
// The six display values: the first 1..6, the second to fifth 1..2, the sixth 1..3.
int uc6444(const char* view, int values[NX_VIEW_DISPLAY_VALUE_COUNT]);
int uc6445(const char* view, const int values[NX_VIEW_DISPLAY_VALUE_COUNT]);
int uc6454(const char* view); // deletes a view; the work view, and a view a layout holds, stay
// Ours, for tests and readers: the work view's orientation (rows X, Y, Z), centre and size.
struct Nx_View_State {
    double matrix[9] = {};
    double centre[3] = {};
    double size = 0;
};
int nx_work_view_state(tag_t part, Nx_View_State* state);

int UF_DRAW_set_display_state(int state); // NX_DISPLAY_STATE_MODELLING or _DRAWING
int UF_DRAW_ask_display_state(int* state);
struct UF_DRAW_info_s {
    int size_state = 0;
    union {
        int metric_size_code;
        int english_size_code;
        double custom_size[2];
    } size = {0};
    double drawing_scale = 0;
    int units = 0;
    int projection_angle = 0;
};
using UF_DRAW_info_t = UF_DRAW_info_s;
using UF_DRAW_info_p_t = UF_DRAW_info_s*;
// A drawing's sheet data: NX_status_not_found for a drawing (not held yet).
int UF_DRAW_ask_drawing_info(tag_t drawing, UF_DRAW_info_p_t info);

// Drafting preferences of the work part: 100 integers, 70 reals (indexed from 0), the radius
// and diameter symbols (NX_DRF_SYMBOL_BUFSIZE each); defaults ours.
int UF_DRF_ask_preferences(int integers[NX_DRF_INTEGER_PREFERENCES],
                           double reals[NX_DRF_REAL_PREFERENCES], char* radius_symbol,
                           char* diameter_symbol);
int UF_DRF_set_preferences(const int integers[NX_DRF_INTEGER_PREFERENCES],
                           const double reals[NX_DRF_REAL_PREFERENCES], const char* radius_symbol,
                           const char* diameter_symbol);
// The text parameter block: its first real the character slant in degrees.
int uf5523(int integers[NX_TEXT_PARAMETER_INTEGERS], double reals[NX_TEXT_PARAMETER_REALS]);

// --- Session: the system log (the journal's file; allocated, UF_free it; NX_status_not_found
// while the journal goes to no file).
int UF_ask_syslog_filename(char** name);

// --- Message boxes. The box is journalled (title, type, texts, buttons); the response is the
// fault list's answer:V@N for UF_UI_message_dialog, else the first shown button's response (1
// without buttons). NX_status_bad_value for a null title, a type outside the four, a count below
// 0 or a null text array with a count above 0; NX_status_null_argument for a null response. A
// refused or failed call shows no box and leaves the response as it was.
enum UF_UI_MESSAGE_DIALOG_TYPE : int {
    UF_UI_MESSAGE_ERROR = 0,
    UF_UI_MESSAGE_WARNING = 1,
    UF_UI_MESSAGE_INFORMATION = 2,
    UF_UI_MESSAGE_QUESTION = 3
};
// Up to three buttons; a button is shown when its flag is set, with its label and response.
struct UF_UI_message_buttons_s {
    logical button1 = 0;
    logical button2 = 0;
    logical button3 = 0;
    const char* label1 = nullptr;
    const char* label2 = nullptr;
    const char* label3 = nullptr;
    int response1 = 0;
    int response2 = 0;
    int response3 = 0;
};
using UF_UI_message_buttons_t = UF_UI_message_buttons_s;
// translate_messages is journalled and otherwise ignored (the stand-in has no translations);
// buttons may be null (one OK button).
int UF_UI_message_dialog(const char* title, UF_UI_MESSAGE_DIALOG_TYPE type, char** messages,
                         int num_messages, logical translate_messages,
                         UF_UI_message_buttons_t* buttons, int* response);
// Ours, for tests: the boxes shown in this process since the last clear, oldest first (a null
// text kept as "(null)"; buttons by label). The record outlives nx_stop and nx_start, so that a
// test which restarts the session keeps the boxes shown before; only the clear empties it.
struct Nx_Message_Box {
    std::string title;
    int type = 0;
    std::vector<std::string> texts;
    std::vector<std::string> buttons;
    int response = 0;
};
std::vector<Nx_Message_Box> nx_message_boxes();
void nx_clear_message_boxes();

// --- NX Manager. Off unless a test registers parts (nx_ugmgr_register_part). A database tag
// is the tag of the registered part when its file is loaded, else one of ours that no loaded part
// has (UF_PART_ask_part_name of it fails). Every output is a room of MAX_FSPEC_BUFSIZE bytes;
// NX_status_not_found for a name, number or tag not registered, NX_status_null_argument for a
// null argument, NX_status_not_initialized while the manager is off (UF_is_ugmanager_active
// answers 0 then; the outputs are left untouched whenever a call fails).
using UF_UGMGR_tag_t = tag_t;
int UF_is_ugmanager_active(logical* active);
int UF_UGMGR_convert_name_to_cli(const char* encoded_name, char* cli_name);
int UF_UGMGR_decode_part_filename(const char* encoded_name, char* part_number, char* part_revision,
                                  char* part_file_type, char* part_file_name);
int UF_UGMGR_ask_part_tag(const char* part_number, UF_UGMGR_tag_t* database_tag);
// Of a database tag, or of a loaded part whose file a registered part names.
int UF_UGMGR_ask_part_name_desc(UF_UGMGR_tag_t database_tag, char* part_name, char* part_desc);
// Ours, for tests: one part of the manager's database (registering one turns the manager on).
// The registry belongs to the session: nx_start begins with the manager off and no parts.
struct Nx_Manager_Part {
    const char* encoded_name = ""; // "@DB/<number>/<revision>" or the '%' form NX hands out
    const char* cli_name = "";     // the command-line name
    const char* number = "";
    const char* revision = "";
    const char* file_type = "";
    const char* file_name = ""; // the decoded part file name
    const char* part_name = ""; // what UF_UGMGR_ask_part_name_desc gives
    const char* description = "";
};
// 0; NX_status_not_initialized with no session; NX_status_bad_value for a null part or text,
// an empty or already registered encoded name, or a text longer than NX_FILE_NAME_MAX (it would
// not fit an output room).
int nx_ugmgr_register_part(const Nx_Manager_Part* part);
void nx_ugmgr_clear(); // the manager off, no parts

// --- Kernel partitions. Each part has one, made at new or open and dropped at close with all
// the part made; UF_PS_create_partition makes another of the work part, current at once.
int UF_PS_create_partition(tag_t* partition);
int UF_PS_set_current_partition(tag_t partition); // a partition of a loaded part
// Ours, for tests: the partition made with the part.
int nx_part_partition(tag_t part, tag_t* partition);

// --- Assemblies: the session's load options, and instances (none until assemblies).
struct UF_ASSEM_options_s {
    int load_options = 1; // 1..3
    int option_2 = 0;     // all 0 or 1 but load_options, option_15; their meaning is NX's
    int option_3 = 0;
    int option_4 = 0;
    int option_5 = 0;
    int option_6 = 0;
    int option_7 = 0;
    int option_8 = 0;
    int load_components = 1; // the ninth
    int load_fully = 1;      // the tenth
    int apply_to_all_levels = 0;
    int load_wave_data = 1;
    int option_13 = 0;
    int option_14 = 0;
    int option_15 = 0; // 0..2
};
using UF_ASSEM_options_t = UF_ASSEM_options_s;
using UF_ASSEM_options_p_t = UF_ASSEM_options_s*;
int UF_ASSEM_ask_assem_options(UF_ASSEM_options_p_t options);
int UF_ASSEM_set_assem_options(const UF_ASSEM_options_s* options);
// Sets the options from our load options file: 0, NX_LOAD_OPTIONS_MISSING,
// NX_LOAD_OPTIONS_INVALID (nothing changed; the message in nx_last_load_error).
int UF_ASSEM_restore_load_options(const char* file_name);
tag_t UF_ASSEM_cycle_inst_of_part(tag_t part, tag_t instance); // the next; NULL_TAG after
int UF_ASSEM_remove_instance(tag_t instance);

// --- Features of the work part (UF_feature_type): a kind, the objects a feature was made from,
// its parameters, the objects it made and its body. Replay is not built: a feature keeps what
// it was made with.
// The objects the feature made, in order (*objects allocated: UF_free it; null for none).
int UF_MODL_ask_feat_object(tag_t feature, int* count, tag_t** objects);
// The body the feature made or changed; NULL_TAG when it has none.
int UF_MODL_ask_feat_body(tag_t feature, tag_t* body);
// Ours, for the makers of features: a new feature of the work part (kind non-empty; every tag
// an alive object of the work part, the body one of UF_solid_type or NULL_TAG).
struct Nx_Feature_Spec {
    const char* kind = nullptr; // "DATUM_AXIS", "DATUM_CSYS", "COMPOSITE_CURVE", "REVOLVED" ...
    const tag_t* inputs = nullptr;
    int input_count = 0;
    const double* parameters = nullptr;
    int parameter_count = 0;
    const tag_t* objects = nullptr;
    int object_count = 0;
    tag_t body = NULL_TAG;
};
int nx_create_feature(const Nx_Feature_Spec* spec, tag_t* feature);
// Ours, for tests and readers: the kind (allocated: UF_free it) and inputs (UF_free) of a feature.
int nx_feature_kind(tag_t feature, char** kind);
int nx_feature_inputs(tag_t feature, int* count, tag_t** inputs);

// --- Facet models (UF_faceted_model_type) of a part: polygons of vertices with optional
// normals. A model is unfinished until UF_FACET_model_edits_done; an unfinished one reloads
// unfinished.
int UF_FACET_create_model(tag_t part, tag_t* model);
// vertex_count NX_FACET_VERTICES_MIN or more, finite vertices; normals null or one per vertex
// (each of length above 0); adjacencies null or one per edge (NX_FACET_NO_ADJACENCY or a facet
// of the model). *facet_id: the facet's id, 0, 1 ... in the order added.
int UF_FACET_add_facet_to_model(tag_t model, int vertex_count, const double vertices[][3],
                                const double normals[][3], const int adjacencies[], int* facet_id);
int UF_FACET_rebuild_adjacencies(tag_t model); // facets sharing an edge become adjacent
int UF_FACET_model_edits_done(tag_t model);    // the model is finished
// Ours, for tests and readers: the number of facets and whether the model is finished.
int nx_facet_model_state(tag_t model, int* facet_count, logical* finished);
// A facet's vertices and normals (allocated, 3 doubles a vertex: UF_free them; *normals null
// when it has none) and its adjacencies (allocated, one per edge: UF_free it).
int nx_facet_data(tag_t model, int facet_id, int* vertex_count, double** vertices, double** normals,
                  int** adjacencies);

// --- Groups (UF_group_type) of the work part: members in the order added, each once.
// count 0 makes an empty group (members may be null then).
int UF_GROUP_create_group(const tag_t members[], int count, tag_t* group);
int UF_GROUP_add_member_to_group(tag_t member, tag_t group);   // a member already in: no change
int UF_GROUP_del_member_from_group(tag_t member, tag_t group); // not a member: NX_status_not_found
// The alive members in order (*members allocated: UF_free it; null for none).
int UF_GROUP_ask_group_data(tag_t group, tag_t** members, int* count);
// The first alive group (in creation order) of the object's part that holds it; NULL_TAG when
// none does.
int UF_GROUP_ask_group_of_tag(tag_t object, tag_t* group);
// Every alive group of the object's part that holds it, in creation order (*groups allocated:
// UF_free it; null for none).
int UF_GROUP_ask_all_owning_groups(tag_t object, int* count, tag_t** groups);

// --- The palette of the work part (see UF_DISP_ask_closest_color): an entry set here is saved
// with the part. color 1..216, model NX_COLOR_MODEL_RGB, name 1..NX_COLOR_NAME_MAX characters,
// values 0..1.
int UF_DISP_set_color(int color, int model, const char* name, const double rgb[3]);
int UF_DISP_ask_color_count(int* count); // NX_COLOR_COUNT

// --- Expressions of the work part (NX_expression_type): "name=formula", the formula of numbers,
// names of the part's expressions, + - * / ( ) and unary minus. A name already given, a name
// unknown, a bad formula or a division by zero is refused (NX_status_bad_value).
int UF_MODL_create_exp_tag(const char* expression, tag_t* exp);
int UF_MODL_ask_exp_tag_value(tag_t exp, double* value);
// "name=formula" as given, blanks removed (allocated: UF_free it).
int UF_MODL_ask_exp_tag_string(tag_t exp, char** string);

// --- Font tables (UF_font_table_type) and notes (UF_drafting_entity_type,
// UF_draft_note_subtype), loaded from part files.
int UF_UGFONT_ask_number_of_fonts(tag_t font_table, int* count);
// The name of the font at position 1..count (allocated: UF_free it).
int UF_UGFONT_ask_font_name(tag_t font_table, int font, char** name);
struct UF_DRF_draft_aid_text_line_s {
    char* string = nullptr; // the line whole, within the info's block
    int num_chars = 0;
    char full_string[NX_DRF_TEXT_LINE_BUFSIZE] = {}; // the first NX_DRF_TEXT_LINE_MAX characters
    int full_num_chars = 0;
};
struct UF_DRF_draft_aid_text_info_s {
    int text_type = 0;
    int text_font = 0; // the font's position in the part's font table
    double origin[3] = {0, 0, 0};
    double size = 0;
    double length = 0; // the longest line's characters times the size
    double height = 0;
    double aspect_ratio = 0; // character width over height
    double gap = 0;
    double line_spacing = 0;
    int num_lines = 0;
    UF_DRF_draft_aid_text_line_s* text = nullptr;
    double angle = 0; // radians: the baseline's angle, counter-clockwise from the plane's X axis
};
using UF_DRF_draft_aid_text_info_t = UF_DRF_draft_aid_text_info_s;
// A note's texts, or a label's or GD&T symbol's rows as one text with its drafting aid text
// preferences (as its text box lays them out), or a dimension's text records
// (nx_uf_dimensions.h: text_type its NX_DIM_TEXT_* type, angle the value text's, length the
// widest line's strokes and height its glyphs' tops to its lowest baseline as the text box lays
// them out; none when its preferences hold no text values, nor for an assorted parts
// dimension); *info allocated with its lines: UF_DRF_free_text it. NX_status_wrong_type for
// another object.
int UF_DRF_ask_draft_aid_text_info(tag_t note, int* count, UF_DRF_draft_aid_text_info_t** info);
int UF_DRF_free_text(int count, UF_DRF_draft_aid_text_info_t** info);

// --- Reading parts and assemblies, objects, model views and features as data.
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_attributes.h"
#include "platform/nx/nx_uf_components.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_face_queries.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket.h"
#include "platform/nx/nx_uf_sweeps.h"
