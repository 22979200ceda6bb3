// The kernel's PK calls: each returns its error code (0 success, else a code of
// kernel_tokens.h, the same codes as the KI calls). Arrays they return are
// freed with PK_MEMORY_free unless a release call is named. Option records hold
// the fields their callers fill, in declaration order, each starting with its
// version number; a null option pointer takes the defaults.
#pragma once

typedef int PK_ERROR_code_t;
typedef int PK_LOGICAL_t;
typedef int PK_ENTITY_t;
typedef int PK_TOPOL_t;
typedef int PK_BODY_t;
typedef int PK_REGION_t;
typedef int PK_SHELL_t;
typedef int PK_FACE_t;
typedef int PK_EDGE_t;
typedef int PK_VERTEX_t;
typedef int PK_SURF_t;
typedef int PK_CURVE_t;
typedef int PK_POINT_t;
typedef int PK_MARK_t;

enum { PK_LOGICAL_false = 0, PK_LOGICAL_true = 1 };

struct PK_UVBOX_t {
    double param[4]; // u low, v low, u high, v high
};
struct PK_BOX_t {
    double coord[6]; // low x y z, high x y z
};
struct PK_POINT_sf_t {
    double position[3];
};

// --- Marks, errors, session, memory
struct PK_MARK_create_o_t {
    int o_t_version = 1;
};
struct PK_MARK_goto_o_t {
    int o_t_version = 1;
    int mode = 26290; // KI_mark_goto_plain
};
PK_ERROR_code_t PK_MARK_create_2(const PK_MARK_create_o_t* options, PK_MARK_t* mark);
PK_ERROR_code_t PK_MARK_goto_2(PK_MARK_t mark, const PK_MARK_goto_o_t* options);

// The handler the kernel calls when a PK call fails (function name, code).
typedef void (*PK_ERROR_handler_t)(const char* function, PK_ERROR_code_t code);
struct PK_ERROR_frustrum_t {
    PK_ERROR_handler_t handler_fn = nullptr;
};
PK_ERROR_code_t PK_ERROR_ask_callbacks(PK_ERROR_frustrum_t* callbacks);
PK_ERROR_code_t PK_ERROR_register_callbacks(PK_ERROR_frustrum_t callbacks);
// Behaviours are records read back as set; set gives the previous value.
PK_ERROR_code_t PK_SESSION_set_behaviour(int behaviour, int* previous);
PK_ERROR_code_t PK_SESSION_ask_behaviour(int* behaviour);
PK_ERROR_code_t PK_MEMORY_free(void* memory);

// --- Enquiries of bodies, regions, shells, faces
PK_ERROR_code_t PK_BODY_ask_type(PK_BODY_t body, int* type);
PK_ERROR_code_t PK_BODY_ask_shells(PK_BODY_t body, int* n_shells, PK_SHELL_t** shells);
PK_ERROR_code_t PK_BODY_ask_faces(PK_BODY_t body, int* n_faces, PK_FACE_t** faces);
// Regions: a solid body has the void outside it first, then its solid regions;
// a sheet, wire or minimum body has one void region.
PK_ERROR_code_t PK_BODY_ask_regions(PK_BODY_t body, int* n_regions, PK_REGION_t** regions);
PK_ERROR_code_t PK_REGION_is_solid(PK_REGION_t region, PK_LOGICAL_t* is_solid);
PK_ERROR_code_t PK_REGION_ask_shells(PK_REGION_t region, int* n_shells, PK_SHELL_t** shells);
PK_ERROR_code_t PK_SHELL_find_sign(PK_SHELL_t shell, int* sign);
PK_ERROR_code_t PK_SHELL_ask_oriented_faces(PK_SHELL_t shell, int* n_faces, PK_FACE_t** faces,
                                            PK_LOGICAL_t** orients);
PK_ERROR_code_t PK_FACE_find_uvbox(PK_FACE_t face, PK_UVBOX_t* uvbox);
PK_ERROR_code_t PK_SURF_ask_uvbox(PK_SURF_t surf, PK_UVBOX_t* uvbox);

struct PK_TOPOL_find_box_o_t {
    int o_t_version = 3;
};
PK_ERROR_code_t PK_TOPOL_find_box_2(PK_TOPOL_t topol, const PK_TOPOL_find_box_o_t* options,
                                    PK_BOX_t* box);

struct PK_TOPOL_eval_mass_props_o_t {
    int o_t_version = 7;
    int mass = 14003;      // KI_mass_amount, KI_mass_periphery or KI_mass_centre
    int periphery = 14006; // KI_mass_periphery_yes or KI_mass_periphery_no
    int inertia = 14007;   // KI_mass_inertia_no or KI_mass_inertia_yes
};
// Of bodies, faces and solid regions. Amount: volume of solids and solid
// regions (a region's void shells taken away), area of sheets; mass with
// density 1; periphery: area of solids and regions, perimeter of sheets.
// m_of_i: with KI_mass_inertia_yes the inertia tensor at the centre of gravity
// (row by row, the products of inertia negated), else zeros.
PK_ERROR_code_t PK_TOPOL_eval_mass_props(int n_topols, const PK_TOPOL_t* topols, double accuracy,
                                         const PK_TOPOL_eval_mass_props_o_t* options,
                                         double* amount, double* mass, double c_of_g[3],
                                         double m_of_i[9], double* periphery);

// --- Points, distances, deletion
PK_ERROR_code_t PK_POINT_create(const PK_POINT_sf_t* point_sf, PK_POINT_t* point);
PK_ERROR_code_t PK_POINT_make_minimum_body(PK_POINT_t point, PK_BODY_t* body);
struct PK_range_end_t {
    PK_ENTITY_t entity;   // the face, edge or vertex the end lies on
    double vector[3];     // the end point
    double parameters[2]; // its (u, v) on a face, t on an edge
};
struct PK_range_result_t {
    int result; // KI_range_found or KI_range_not_found
    double distance;
    PK_range_end_t end[2]; // end[0] on the first topology, end[1] on the second
};
PK_ERROR_code_t PK_TOPOL_range(PK_TOPOL_t first, PK_TOPOL_t second, PK_range_result_t* range);
PK_ERROR_code_t PK_ENTITY_delete(int n_entities, const PK_ENTITY_t* entities);

// --- Repairs of geometry
struct PK_SURF_find_self_int_o_t {
    int o_t_version = 1;
};
struct PK_SURF_self_int_t {
    double uv[4];       // the two (u, v) that meet
    double position[3]; // where they meet
};
struct PK_SURF_fix_self_int_o_t {
    int o_t_version = 1;
    int method = 0; // KI_fix_method_local
    PK_LOGICAL_t want_results = 0;
    int repair = 0; // KI_fix_surface_replace
    double tolerance = 0;
    PK_LOGICAL_t allow_split = 0;
    int reserved = 0;
};
struct PK_SURF_find_degens_o_t {
    int o_t_version = 1;
};
struct PK_SURF_degen_t {
    int side;           // 1 u low, 2 u high, 3 v low, 4 v high
    double position[3]; // the point the side collapses to
};
struct PK_SURF_fix_degens_o_t {
    int o_t_version = 1;
    double tolerance = 0;
    int reserved = 0;
};
PK_ERROR_code_t PK_SURF_find_self_int(PK_SURF_t surf, const PK_SURF_find_self_int_o_t* options,
                                      int* n_self_ints, PK_SURF_self_int_t** self_ints);
PK_ERROR_code_t PK_SURF_self_ints_f(int n_self_ints, PK_SURF_self_int_t* self_ints);
PK_ERROR_code_t PK_SURF_fix_self_int(PK_SURF_t surf, const PK_SURF_fix_self_int_o_t* options,
                                     int* n_surfs, PK_SURF_t** surfs, int* status);
PK_ERROR_code_t PK_SURF_find_degens(PK_SURF_t surf, const PK_SURF_find_degens_o_t* options,
                                    int* n_degens, PK_SURF_degen_t** degens);
PK_ERROR_code_t PK_SURF_degens_f(int n_degens, PK_SURF_degen_t* degens);
PK_ERROR_code_t PK_SURF_fix_degens(PK_SURF_t surf, const PK_SURF_fix_degens_o_t* options,
                                   PK_SURF_t* fixed);

struct PK_CURVE_find_self_int_o_t {
    int o_t_version = 1;
};
struct PK_CURVE_self_int_t {
    double t[2]; // the two parameters that meet
    double position[3];
};
struct PK_CURVE_fix_self_int_o_t {
    int o_t_version = 2;
    int method = 0; // KI_fix_method_local
    PK_LOGICAL_t want_results = 0;
    double tolerance = 0;
    PK_LOGICAL_t allow_split = 0;
    double max_deviation = 0;
    int result_form = 0; // KI_fix_curve_bspline
};
struct PK_CURVE_find_degens_o_t {
    int o_t_version = 1;
};
struct PK_CURVE_degen_t {
    double t[2]; // the parameter interval that collapses to a point
};
struct PK_CURVE_fix_degens_o_t {
    int o_t_version = 1;
    double tolerance = 0;
    int reserved = 0;
};
// The curve results are freed with PK_MEMORY_free.
PK_ERROR_code_t PK_CURVE_find_self_int(PK_CURVE_t curve, const PK_CURVE_find_self_int_o_t* options,
                                       int* n_self_ints, PK_CURVE_self_int_t** self_ints);
PK_ERROR_code_t PK_CURVE_fix_self_int(PK_CURVE_t curve, const PK_CURVE_fix_self_int_o_t* options,
                                      int* n_curves, PK_CURVE_t** curves, int* status);
PK_ERROR_code_t PK_CURVE_find_degens(PK_CURVE_t curve, const PK_CURVE_find_degens_o_t* options,
                                     int* n_degens, PK_CURVE_degen_t** degens);
PK_ERROR_code_t PK_CURVE_fix_degens(PK_CURVE_t curve, const PK_CURVE_fix_degens_o_t* options,
                                    int* n_curves, PK_CURVE_t** curves);

// --- Repairs of topology, with the tracking of what changed
struct PK_TOPOL_track_record_t {
    int track; // KI_track_modified or KI_track_deleted
    int n_original;
    PK_ENTITY_t* original;
    int n_product;
    PK_ENTITY_t* product;
};
struct PK_TOPOL_track_r_t {
    int n_track_records = 0;
    PK_TOPOL_track_record_t* track_records = nullptr;
};
PK_ERROR_code_t PK_TOPOL_track_r_f(PK_TOPOL_track_r_t* tracking);

struct PK_EDGE_repair_o_t {
    int o_t_version = 3;
    PK_LOGICAL_t repair_geometry = 1;
    double max_tolerance = 1e-5;
    PK_LOGICAL_t replace_curves = 0;
    PK_LOGICAL_t want_tracking = 1;
};
struct PK_FACE_repair_o_t {
    int o_t_version = 1;
    PK_LOGICAL_t repair_loops = 1;
    PK_LOGICAL_t want_tracking = 1;
};
struct PK_BODY_repair_shells_o_t {
    int o_t_version = 1;
    int shells = 5607;  // KI_shells_repair_all
    int method = 24590; // KI_shells_orient
};
PK_ERROR_code_t PK_EDGE_repair(int n_edges, const PK_EDGE_t* edges,
                               const PK_EDGE_repair_o_t* options, PK_TOPOL_track_r_t* tracking);
PK_ERROR_code_t PK_FACE_repair(int n_faces, const PK_FACE_t* faces,
                               const PK_FACE_repair_o_t* options, PK_TOPOL_track_r_t* tracking);
PK_ERROR_code_t PK_BODY_repair_shells(PK_BODY_t body, const PK_BODY_repair_shells_o_t* options,
                                      PK_TOPOL_track_r_t* tracking, int* status);

// --- Sewing
struct PK_BODY_sew_bodies_o_t {
    int o_t_version = 8;
    PK_LOGICAL_t allow_disjoint_result = 0; // 1: the sewn solids one body, the sheets another
    PK_LOGICAL_t check_results = 1;
    PK_LOGICAL_t report_problems = 1;
    int method = 18073;          // KI_sew_method_default
    int duplicate_faces = 18076; // KI_sew_keep_duplicates or KI_sew_delete_duplicates
    int number_of_iterations = 1;
    const double* iteration_tolerances = nullptr; // none: tolerance x k / iterations
    int edge_matching = 24190;                    // KI_sew_edge_matching
    int sheet_check = 24240;                      // KI_sew_sheet_check
    int orientation = 25500;                      // KI_sew_orientation
    int result_form = 26450;                      // KI_sew_result_form
};
struct PK_BODY_problem_group_t {
    int type; // KI_sew_* problem type
    int n_edges;
    PK_EDGE_t* edges;
};
// Sewn bodies (solid when closed), the bodies left unsewn, and the problem
// groups; sewn bodies keep the tag of their first input body, the other inputs
// sewn into them are deleted. Every array is one PK_MEMORY_free.
PK_ERROR_code_t PK_BODY_sew_bodies(int n_bodies, const PK_BODY_t* bodies, double tolerance,
                                   const PK_BODY_sew_bodies_o_t* options, int* n_sewn,
                                   PK_BODY_t** sewn, int* n_unsewn, PK_BODY_t** unsewn,
                                   int* n_problems, PK_BODY_problem_group_t** problems);
