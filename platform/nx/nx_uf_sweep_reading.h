// What a history reader asks of sweeps: the curves, limits, offsets, region and direction of the
// sweeps made by UF_MODL_create_extrusion, _create_revolution, _create_tube and _create_sweep
// (NX_FEATURE_EXTRUSION, named "EXTRUDED", "REVOLVED", "CABLE", "SWEEP"), answered from what they
// were made from; the newer extrude feature ("EXTRUDE", features as data) with its section and
// direction objects; a section's rules and output curves. The rules of nx_uf.h's opening hold
// (journalled, injectable); texts and arrays handed out come from the one allocator (UF_free).
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_sweeps.h"

// --- Sweeps as made, or as data given their sweep by nx_set_sweep_data below. An SWP104 feature
// (NX_FEATURE_EXTRUSION) tells its kind by what its creator kept (UF_MODL_create_extrusion: an
// extrusion, _create_revolution: a revolution, _create_extrusion_path1 and _create_sweep: a
// sweep, _create_tube: a cable), one as data by its data; its name plays no part. A made
// feature's texts answer as the "name=formula" of the expressions they name, as they read now (a
// plain formula as given), one as data's as given (null where it has none). NX_status_wrong_type
// for another feature (or a sweep kind the query does not answer), NX_status_not_found for an
// SWP104 feature as data never given its sweep, NX_status_bad_tag for no alive feature. Nothing
// is handed out on a failure.
// The profile (section) curves and the guide curves, new arrays (UF_free them; null with count
// 0 when there are none): an extrusion's or revolution's curves (a sketch's alive curves in the
// order added for a sketch it was made from), a sweep's section and guide curves, a cable's
// path as its guides (no profile).
int UF_MODL_ask_sweep_curves(tag_t feature, int* n_profile, tag_t** profile, int* n_guide,
                             tag_t** guide);
// An extrusion ("EXTRUDED"): its objects (its profile curves, a new array), its trim (a new
// record, UF_free its trim_objects and it; null when it has none: a made one's faces found again
// by label on the body it runs to, alive or consumed, NULL_TAG for one that body never had), the
// taper, two limit and two offset texts (new texts), the region point and flag (a made one's
// 0, 0, 0 and 0), the solid-creation flag and the unit direction.
int UF_MODL_ask_extrusion(tag_t feature, int* num_objects, tag_t** objects,
                          UF_MODL_SWEEP_TRIM_object_p_t* trim_ptr, char** taper_angle,
                          char* limits[2], char* offsets[2], double region_point[3],
                          logical* region_specified, logical* solid_creation, double direction[3]);
// A revolution ("REVOLVED"): as an extrusion's, without taper (a made one has no trim); the
// axis point and unit direction.
int UF_MODL_ask_revolution(tag_t feature, int* num_objects, tag_t** objects,
                           UF_MODL_SWEEP_TRIM_object_p_t* trim_ptr, char* limits[2],
                           char* offsets[2], double region_point[3], logical* region_specified,
                           logical* solid_creation, double axis_point[3], double direction[3]);
// The point and direction of a sweep: a revolution's axis, an extrusion's direction (its first
// profile curve's start as the point).
int UF_MODL_ask_sweep_direction(tag_t feature, double point[3], double direction[3]);
// A cable's ("CABLE") or sweep's ("SWEEP") parameters: the taper text ("0" for a made one) and
// two limit texts (a cable's outer and inner diameters; a sweep's two offsets, a made free-form
// sweep's "0" and "0"). edit must be NX_PARMS_EDIT (NX_status_bad_value otherwise).
int UF_MODL_ask_sweep_parms(tag_t feature, int edit, char** taper_angle, char** limit1,
                            char** limit2);

// Ours, for tests: the sweep an SWP104 feature as data (nx_create_feature of kind
// NX_FEATURE_EXTRUSION; its name from nx_set_feature_data) answers the queries above, kept as
// given and saved with its part; the sweeps the creators cannot make among them (a region, a
// revolution's trim, edges and datum axes among the curves). kind NX_SWEEP_DATA_*; texts as
// sweep_data_texts (core/rules.h) gives them by kind: an extrusion all five, a revolution its
// limits and offsets, a sweep or cable its taper and two limits; null for a text it has none for.
struct Nx_Sweep_Data {
    int kind = NX_SWEEP_DATA_EXTRUDED;
    const tag_t* profile = nullptr; // lines, arcs, conics, splines, edges, datum axes
    int profile_count = 0;
    const tag_t* guides = nullptr; // likewise
    int guide_count = 0;
    const char* texts[NX_SWEEP_TEXT_COUNT] = {}; // taper, limit 1, limit 2, offset 1, offset 2
    // The trim (trimmed 0: none): the faces, bodies, datum planes or planes it runs to and the
    // option (NX_SWEEP_TRIM_TO_FACE one, _BETWEEN_FACES two, _NONE any).
    logical trimmed = 0;
    const tag_t* trim_objects = nullptr;
    int trim_count = 0;
    int trim_option = NX_SWEEP_TRIM_NONE;
    double region_point[3] = {0, 0, 0};
    logical region_specified = 0;
    logical solid_creation = 1;
    // An extrusion's or revolution's (not kept for the others): the point
    // UF_MODL_ask_sweep_direction answers (a revolution's axis point) and the direction (not zero;
    // answered unit).
    double point[3] = {0, 0, 0};
    double direction[3] = {0, 0, 1};
};
// NX_status_wrong_type for a made feature, another kind, or a curve or trim object of another
// type; NX_status_bad_tag for an object that is neither alive nor a consumed face or edge;
// NX_status_bad_value for a bad kind, count, text (a text the kind has none for, one longer than
// NX_EXPRESSION_TEXT_MAX), trim option (trim objects without a trim among them), unfinite value
// or zero direction, an object of another part or one twice in its list;
// NX_status_null_argument for no data. A true flag is kept as 1. Nothing changed on a failure.
int nx_set_sweep_data(tag_t feature, const Nx_Sweep_Data* data);

// --- The extrude feature ("EXTRUDE", NX_FEATURE_EXTRUDE; features as data, given their data by
// the fixtures at the end of this header). A limit: its type (NX_EXTRUDE_LIMIT_VALUE: a distance,
// the text its value; others run to objects) and text.
struct UF_MODL_mswp_limit_s {
    int limit_type = NX_EXTRUDE_LIMIT_VALUE;
    char* value = nullptr;
};
struct UF_MODL_mswp_extrude_s {
    tag_t section = NULL_TAG;   // a section (NX_section_type), NULL_TAG when it has none
    tag_t direction = NULL_TAG; // a direction object (UF_SO_ask_direction_of_dirr)
    UF_MODL_mswp_limit_s start_limit;
    UF_MODL_mswp_limit_s end_limit;
    logical offset_flag = false;
    char* start_offset = nullptr;
    char* end_offset = nullptr;
    int taper_type = NX_EXTRUDE_TAPER_NONE;
    char* taper_angle = nullptr;
};
// Empties the record (no texts; it frees nothing).
int UF_MODL_mswp_init_extrude_data(UF_MODL_mswp_extrude_s* data);
// The feature's data as its fixture gave it, each text new (UF_free each; null for a text it was
// given none for). NX_status_wrong_type for a feature of another kind or a made one,
// NX_status_not_found for an EXTRUDE never given its data (the record emptied then).
int UF_MODL_mswp_ask_extrude(tag_t feature, UF_MODL_mswp_extrude_s* data);
// A direction object's unit vector; NX_status_wrong_type for another object.
int UF_SO_ask_direction_of_dirr(tag_t direction, double vector[3]);

// --- Sections: selection rules and the curves they resolve to. A rule's inputs by its type
// (UF_SC_*; the members of the other types stay empty).
struct UF_SC_input_data_s;
struct UF_SC_edge_dumb_s {
    int num_edges = 0;
    tag_t* edges = nullptr;
};
struct UF_SC_edge_chain_s {
    tag_t start_edge = NULL_TAG;
    tag_t end_edge = NULL_TAG;
    logical from_start = false;
};
struct UF_SC_edge_tangent_s {
    tag_t start_edge = NULL_TAG;
    tag_t end_edge = NULL_TAG;
    logical from_start = false;
    double angle_tol = 0;
    logical same_convexity = false;
};
struct UF_SC_faces_s {
    int num_faces = 0;
    tag_t* faces = nullptr;
};
struct UF_SC_body_s {
    tag_t body = NULL_TAG;
};
struct UF_SC_features_s {
    int num_features = 0;
    tag_t* features = nullptr;
};
struct UF_SC_sheet_s {
    tag_t sheet = NULL_TAG;
};
struct UF_SC_faces_n_features_s {
    int num_faces_n_features = 0;
    tag_t* faces_n_features = nullptr;
};
struct UF_SC_edge_vertex_s {
    tag_t start_edge = NULL_TAG;
    logical from_start = false;
};
struct UF_SC_edge_vertex_tangent_s {
    tag_t start_edge = NULL_TAG;
    logical from_start = false;
    double angle_tol = 0;
    logical same_convexity = false;
};
struct UF_SC_edge_intersect_s {
    int num_faces_n_features1 = 0;
    tag_t* faces_n_features1 = nullptr;
    int num_faces_n_features2 = 0;
    tag_t* faces_n_features2 = nullptr;
};
struct UF_SC_edge_mseedtan_s {
    int num_seed_edges = 0;
    tag_t* seed_edges = nullptr;
    double angle_tol = 0;
    logical same_convexity = false;
};
// Region and tangent faces carry nested rules of their own.
struct UF_SC_face_region_s {
    tag_t seed_face = NULL_TAG;
    int num_bndary_faces = 0;
    tag_t* bndary_faces = nullptr;
    int num_rules = 0;
    int* rule_types = nullptr;
    UF_SC_input_data_s* rules = nullptr;
};
struct UF_SC_face_tangent_s {
    tag_t seed_face = NULL_TAG;
    int num_bndary_faces = 0;
    tag_t* bndary_faces = nullptr;
    double angle_tol = 0;
    int num_rules = 0;
    int* rule_types = nullptr;
    UF_SC_input_data_s* rules = nullptr;
};
struct UF_SC_face_adjacent_s {
    tag_t seed = NULL_TAG;
};
struct UF_SC_curves_s {
    int num_curves = 0;
    tag_t* curves = nullptr;
};
struct UF_SC_curve_feat_chain_s {
    int num_features = 0;
    tag_t* features = nullptr;
    tag_t seed_curve = NULL_TAG;
    tag_t end_curve = NULL_TAG;
    logical from_seed_start = false;
    double gap_tol = 0;
};
struct UF_SC_curve_feat_tangent_s {
    int num_features = 0;
    tag_t* features = nullptr;
    tag_t seed_curve = NULL_TAG;
    tag_t end_curve = NULL_TAG;
    double gap_angle_tols[2] = {0, 0};
};
struct UF_SC_bodies_s {
    int num_bodies = 0;
    tag_t* bodies = nullptr;
};
struct UF_SC_input_data_s {
    UF_SC_edge_dumb_s edge_dumb_input;
    UF_SC_edge_chain_s edge_chain_input;
    UF_SC_edge_tangent_s edge_tangent_input;
    UF_SC_faces_s edge_face_input;
    UF_SC_body_s edge_body_input;
    UF_SC_features_s edge_feature_input;
    UF_SC_sheet_s edge_shbndary_input;
    UF_SC_faces_n_features_s edge_boundary_input;
    UF_SC_edge_vertex_s edge_vertex_input;
    UF_SC_edge_vertex_tangent_s edge_vertex_tangent_input;
    UF_SC_edge_intersect_s edge_intersect_input;
    UF_SC_edge_mseedtan_s edge_mseedtan_input;
    UF_SC_faces_s face_dumb_input;
    UF_SC_face_region_s face_region_input;
    UF_SC_face_tangent_s face_tangent_input;
    UF_SC_features_s face_feature_input;
    UF_SC_body_s face_body_input;
    UF_SC_face_adjacent_s face_adjacent_input;
    UF_SC_curves_s curve_dumb_input;
    UF_SC_features_s curve_feature_input;
    UF_SC_curve_feat_chain_s curve_feat_chain_input;
    UF_SC_curve_feat_tangent_s curve_feat_tangent_input;
    UF_SC_bodies_s body_dumb_input;
};
// One object a rule resolved to, with the objects it connects to at its ends.
struct UF_MODL_output_object_s {
    tag_t output_object = NULL_TAG;
    tag_t start_connected_object = NULL_TAG;
    double start_point[3] = {0, 0, 0};
    tag_t end_connected_object = NULL_TAG;
    double end_point[3] = {0, 0, 0};
};
// One rule of a section: its rules and inputs, tolerances, connectors, points, output objects.
struct UF_MODL_section_rule_s {
    int num_rules = 0;
    int* rule_types = nullptr;
    UF_SC_input_data_s* rules = nullptr;
    double chaining_tolerance = 0;
    double distance_tolerance = 0;
    tag_t start_connector = NULL_TAG;
    tag_t end_connector = NULL_TAG;
    double help_point[3] = {0, 0, 0};
    double intersection_point_1[3] = {0, 0, 0};
    double intersection_point_2[3] = {0, 0, 0};
    int n_output_objects = 0;
    UF_MODL_output_object_s* output_objects = nullptr;
};
// The section's (NX_section_type) rules (a new array, UF_free it after freeing each rule's data
// with UF_MODL_free_section_data; null with *n_rules 0 when it has none), its starting object,
// point and direction, as its fixture gave them. Every array inside a rule is new too (an input's
// lists, nested rules, output objects). NX_status_wrong_type for another object.
int UF_MODL_ask_section(tag_t section, int* n_rules, UF_MODL_section_rule_s** rules,
                        tag_t* starting_object, double starting_point[3], double direction[3]);
// Frees what one rule holds (its inputs with their lists and nested rules, its output objects)
// and empties it; arrays the allocator never gave are left alone.
int UF_MODL_free_section_data(UF_MODL_section_rule_s* rule);
// The curves the section resolves to: one a rule's output object that is a point, line, arc,
// conic or spline (an edge among them has none), in rule order; indices[k] the place of curve
// k's output object among all the section's output objects (from 0, rule after rule). Both
// arrays new (null with *n_curves 0 for none); the structures live in the curve_structs block,
// so UF_free(*curve_structs) frees them with it (UF_free of one alone is refused, harmlessly).
struct UF_CURVE_struct_s;
using UF_CURVE_struct_p_t = UF_CURVE_struct_s*;
int UF_MODL_ask_output_curves_from_section(tag_t section, int* n_curves, int** indices,
                                           UF_CURVE_struct_p_t** curve_structs);
// A curve structure's type (UF_point_type, _line_type, _circle_type, _conic_type,
// _spline_type) and its data (a new array, UF_free it) in absolute coordinates: a point at
// [0..2] (3 values; [0..2] are 0 in the other types); a line's start at [3..5], end at [6..8]
// (9); an arc's start and end angles (radians) at [3], [4], radius [5], centre [6..8], X and Y
// axes of its plane [9..11], [12..14] (15); a conic's type (its subtype) [3], start and end
// parameters [4], [5], semi-axes (a parabola's focal length) [6], [7], centre [8..10], axes
// [11..13], [14..16] (its plane's X and Y turned by its rotation angle; 17); a spline's pole
// count [3], order [4], knots from [5] (poles + order), then 4 values a pole (x·w, y·w, z·w,
// w), then its start and end parameters. The data are the curve's when the section was asked;
// a structure that is none of ours NX_status_bad_value.
int UF_CURVE_ask_curve_struct_data(UF_CURVE_struct_p_t curve_struct, int* type,
                                   double** curve_data);

// --- Ours, for tests: direction objects, sections and the data of an extrude feature as data;
// each of the work part (an extrude's of its feature's part), saved with it. The rules of
// nx_uf.h's opening hold; nothing is made or changed on a refusal.
// A direction object (UF_smart_object_type, subtype NX_direction_subtype) along the vector, made
// unit (a zero or unfinite vector NX_status_bad_value).
int nx_create_direction(const double vector[3], tag_t* direction);
// A section (NX_section_type, NX_section_subtype) of n_rules rules (0..NX_SECTION_ITEMS_MAX), each
// copied whole: its inputs by rule type (UF_SC_*; a type the listing does not name keeps no
// inputs), nested rules at most NX_SECTION_NESTING_MAX deep; every object named an object of the
// work part of the kind its field takes (edges, faces, features, bodies, curves or edges, faces or
// features; a face or an edge alive or consumed by a feature; NULL_TAG for a single object it
// has none for); counts 0..NX_SECTION_ITEMS_MAX with their lists, logicals 0 or 1, tolerances
// finite and not below 0, points and directions finite. Output objects: points, lines, arcs,
// conics, splines of the part or edges of its bodies, each connected object NULL_TAG or one of
// those. The starting object NULL_TAG or one of those. NX_status_bad_value,
// NX_status_bad_tag or NX_status_wrong_type otherwise.
struct Nx_Section_Spec {
    int n_rules = 0;
    const UF_MODL_section_rule_s* rules = nullptr;
    tag_t starting_object = NULL_TAG;
    double starting_point[3] = {0, 0, 0};
    double direction[3] = {0, 0, 0};
};
int nx_create_section(const Nx_Section_Spec* spec, tag_t* section);
// The data of an EXTRUDE feature as data (nx_create_feature of NX_FEATURE_EXTRUDE, with the body
// it made; a made feature or another kind NX_status_wrong_type), kept as given: its section
// (NULL_TAG or a section of its part) and direction object (NULL_TAG or one of its part), limit
// types NX_EXTRUDE_LIMIT_VALUE..NX_EXTRUDE_LIMIT_TYPE_MAX, taper type NX_EXTRUDE_TAPER_NONE..
// NX_EXTRUDE_TAPER_TYPE_MAX, offset flag 0 or 1, each text null (none, answered null) or at most
// NX_EXPRESSION_TEXT_MAX characters; and the faces it made (UF_MODL_ask_feat_faces): alive faces
// of its body, each once (none without a body). Set again, the data and faces are replaced.
int nx_set_extrude_data(tag_t feature, const UF_MODL_mswp_extrude_s* data, const tag_t* faces,
                        int face_count);
