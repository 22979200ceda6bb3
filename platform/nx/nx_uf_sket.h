// Sketches of the work part: a named sketch placed by a matrix, its preferences, the curves and
// points added to it, its geometric and dimensional constraints and its status. Included from
// nx_uf.h.
//
// A sketch is an object of UF_sketch_type with a feature of its own (NX_FEATURE_SKETCH) in the
// part's history. One sketch at a time is current: UF_SKET_initialize_sketch makes it current
// (a new name makes a sketch to be placed by UF_SKET_create_sketch, an existing name reopens that
// sketch), UF_SKET_terminate_sketch ends it. Our sketches are not solved: an update checks the
// members and counts the degrees of freedom still open, and curves keep their geometry.
#pragma once

#include "platform/nx/nx_tokens.h"

// --- Statuses (UF_SKET_ask_sketch_status); NX's own numbers.
using UF_SKET_status_t = int;
constexpr UF_SKET_status_t UF_SKET_not_evaluated = 1; // not updated since it was made
constexpr UF_SKET_status_t UF_SKET_under_constrained = 2;
constexpr UF_SKET_status_t UF_SKET_well_constrained = 3;
constexpr UF_SKET_status_t UF_SKET_over_constrained = 4;
constexpr UF_SKET_status_t UF_SKET_inconsistent = 5;

// --- Constraint types (UF_SKET_con_type_t); NX's own numbers. Geometric 1-16 and 30-35,
// dimensional 17-23 and 36; none 0, the last number NX gives 37.
using UF_SKET_con_type_t = int;
constexpr UF_SKET_con_type_t UF_SKET_no_con = 0;
constexpr UF_SKET_con_type_t UF_SKET_fixed = 1;
constexpr UF_SKET_con_type_t UF_SKET_horizontal = 2;
constexpr UF_SKET_con_type_t UF_SKET_vertical = 3;
constexpr UF_SKET_con_type_t UF_SKET_parallel = 4;
constexpr UF_SKET_con_type_t UF_SKET_perpendicular = 5;
constexpr UF_SKET_con_type_t UF_SKET_collinear = 6;
constexpr UF_SKET_con_type_t UF_SKET_equal_length = 7;
constexpr UF_SKET_con_type_t UF_SKET_equal_radius = 8;
constexpr UF_SKET_con_type_t UF_SKET_constant_length = 9;
constexpr UF_SKET_con_type_t UF_SKET_constant_angle = 10;
constexpr UF_SKET_con_type_t UF_SKET_coincident = 11;
constexpr UF_SKET_con_type_t UF_SKET_concentric = 12;
constexpr UF_SKET_con_type_t UF_SKET_mirror = 13;
constexpr UF_SKET_con_type_t UF_SKET_point_on_curve = 14;
constexpr UF_SKET_con_type_t UF_SKET_midpoint = 15;
constexpr UF_SKET_con_type_t UF_SKET_tangent = 16;
constexpr UF_SKET_con_type_t UF_SKET_radius_dim = 17;
constexpr UF_SKET_con_type_t UF_SKET_diameter_dim = 18;
constexpr UF_SKET_con_type_t UF_SKET_horizontal_dim = 19;
constexpr UF_SKET_con_type_t UF_SKET_vertical_dim = 20;
constexpr UF_SKET_con_type_t UF_SKET_parallel_dim = 21;
constexpr UF_SKET_con_type_t UF_SKET_perpendicular_dim = 22;
constexpr UF_SKET_con_type_t UF_SKET_angular_dim = 23;
constexpr UF_SKET_con_type_t UF_SKET_point_on_string = 30;
constexpr UF_SKET_con_type_t UF_SKET_slope = 31;
constexpr UF_SKET_con_type_t UF_SKET_uniform_scaled = 32;
constexpr UF_SKET_con_type_t UF_SKET_non_uniform_scaled = 33;
constexpr UF_SKET_con_type_t UF_SKET_assoc_trim = 34;
constexpr UF_SKET_con_type_t UF_SKET_assoc_offset = 35;
constexpr UF_SKET_con_type_t UF_SKET_perimeter_dim = 36; // arc length
constexpr UF_SKET_con_type_t UF_SKET_last_con_type = 37;

// --- Vertices of a constrained curve (UF_SKET_con_geom_t.vertex_type): NX's 0-5.
using UF_SKET_vertex_type_t = int;
constexpr UF_SKET_vertex_type_t UF_SKET_no_vertex = 0; // the whole curve
constexpr UF_SKET_vertex_type_t UF_SKET_start_vertex = 1;
constexpr UF_SKET_vertex_type_t UF_SKET_end_vertex = 2;
constexpr UF_SKET_vertex_type_t UF_SKET_center_vertex = 3;
constexpr UF_SKET_vertex_type_t UF_SKET_spline_defining_point = 4; // vertex_index'th one
constexpr UF_SKET_vertex_type_t UF_SKET_indexed_vertex = UF_SKET_spline_defining_point;
constexpr UF_SKET_vertex_type_t UF_SKET_anchor_vertex = 5;
constexpr UF_SKET_vertex_type_t NX_SKET_VERTEX_TYPE_MAX = UF_SKET_anchor_vertex;

// --- The help a constraint geometry gives (use_help): none, a point near it, a parameter on it.
using UF_SKET_help_type_t = int;
constexpr UF_SKET_help_type_t UF_SKET_no_help = 0;
constexpr UF_SKET_help_type_t UF_SKET_help_point = 1;
constexpr UF_SKET_help_type_t UF_SKET_help_parameter = 2;

// --- Associations of a dimension's object (UF_SKET_dim_object_t.assoc_type) and modifiers.
// Dimensions are made on the end point, centre and tangency ones; none answers an object a
// dimension does not have (the second of a radius).
constexpr int UF_SKET_assoc_type_none = 0;
constexpr int UF_SKET_end_point = 1;  // modifier UF_SKET_first_end or UF_SKET_last_end
constexpr int UF_SKET_arc_center = 2; // modifier 0
constexpr int UF_SKET_tangency = 3;   // modifier the tangency parameter, 0 to 100
constexpr int UF_SKET_curve_point = 4;
constexpr int UF_SKET_anchor_point = 5;
constexpr int UF_SKET_first_end = 0;
constexpr int UF_SKET_last_end = 1;
constexpr int UF_SKET_first_end_point = UF_SKET_first_end;
constexpr int UF_SKET_last_end_point = UF_SKET_last_end;
constexpr int NX_SKET_TANGENCY_PERCENT_MAX = 100;

// --- UF_SKET_create_sketch's options and plane directions.
constexpr int UF_SKET_ON_MATRIX = 2;       // placed by the matrix (rows x axis, y axis, origin)
constexpr int NX_SKET_PLANE_AS_MATRIX = 0; // the plane's normal x cross y
constexpr int NX_SKET_PLANE_REVERSED = 1;  // taken as given (NX's flip is not ours)

// --- Preferences: nine values, each set only where its switch is 1.
constexpr int NX_SKET_PREFERENCES = 9;
constexpr int NX_SKET_PREF_TEXT_HEIGHT = 7; // the eighth: the text height of dimensions
constexpr double NX_SKET_DEFAULT_TEXT_HEIGHT = 3.5;

// --- Ours: the objects of sketches and their constraints.
constexpr int NX_sketch_constraint_type = 219;
constexpr int NX_geometric_constraint_subtype = 0;
constexpr int NX_dimensional_constraint_subtype = 1;
constexpr const char* NX_FEATURE_SKETCH = "SKETCH";
// Ours: the names members take when added (sketch name, then the member's count from 1).
constexpr const char* NX_SKET_MEMBER_NAME = "%s_CURVE_%d";
// Ours: the degrees of freedom a member brings and a constraint takes (a fixed constraint
// takes all of its members'; any other, and every dimension, one).
constexpr int NX_SKET_DOF_POINT = 2;
constexpr int NX_SKET_DOF_LINE = 4;
constexpr int NX_SKET_DOF_ARC = 5;
constexpr int NX_SKET_DOF_CONIC = 7;
constexpr int NX_SKET_DOF_PER_POLE = 2;
constexpr int NX_SKET_CONSTRAINT_DOF = 1;

struct UF_SKET_con_geom_s {
    tag_t geom_tag = NULL_TAG;
    UF_SKET_vertex_type_t vertex_type = UF_SKET_no_vertex;
    int vertex_index = 0;
    UF_SKET_help_type_t use_help = UF_SKET_no_help;
    double help_point[3] = {0, 0, 0};
    double help_param = 0;
};
using UF_SKET_con_geom_t = UF_SKET_con_geom_s;

struct UF_SKET_dim_object_s {
    tag_t object_tag = NULL_TAG;
    int object_assoc_type = UF_SKET_end_point;
    int object_assoc_modifier = 0;
};
using UF_SKET_dim_object_t = UF_SKET_dim_object_s;

// Makes the sketch of the name current: a new name makes a sketch (placed only by
// UF_SKET_create_sketch), the name of a sketch of the work part reopens it. One at a time:
// NX_status_sketch_active while another is current.
int UF_SKET_initialize_sketch(char name[UF_OBJ_NAME_BUFSIZE], tag_t* sketch);
// Places the current sketch of that name: option UF_SKET_ON_MATRIX only, matrix rows x axis,
// y axis (made orthonormal; parallel axes refused), origin; objects and references unused.
int UF_SKET_create_sketch(char name[UF_OBJ_NAME_BUFSIZE], int option, double matrix[9],
                          tag_t objects[2], int references[2], int plane_dir, tag_t* sketch);
// The nine preference values of the sketch; set takes those whose switch is 1 (a text
// height must be above 0).
int UF_SKET_ask_preferences(tag_t sketch, double values[NX_SKET_PREFERENCES]);
int UF_SKET_set_preferences(tag_t sketch, const int switches[NX_SKET_PREFERENCES],
                            const double values[NX_SKET_PREFERENCES]);
// Adds points and curves of the work part to the current sketch; each one taken is renamed
// NX_SKET_MEMBER_NAME. An object it refuses (not a point or curve, in another sketch, or
// refused by a script's `answer:` naming its position from 1) keeps its name; the status is 0
// when at least one was taken.
int UF_SKET_add_objects(tag_t sketch, int count, tag_t objects[]);
// Checks the members (alive) and leaves the sketch evaluated (see UF_SKET_ask_sketch_status).
int UF_SKET_update_sketch(tag_t sketch);
// Ends the current sketch (NX_status_no_active_sketch when none is).
int UF_SKET_terminate_sketch(void);
// UF_SKET_not_evaluated before the first update; then by the degrees of freedom left open:
// the members' own (NX_SKET_DOF_*) less the constraints' (NX_SKET_CONSTRAINT_DOF, a fixed one
// its members' all): above 0 under-constrained, 0 well, below 0 over-constrained. *dof never below 0. A script's `answer:` gives the status.
int UF_SKET_ask_sketch_status(tag_t sketch, UF_SKET_status_t* status, int* dof);
// A geometric constraint (types 1-16, 30-35) of members of the sketch; stored, not solved.
int UF_SKET_create_geometric_constraint(tag_t sketch, UF_SKET_con_type_t type, int count,
                                        UF_SKET_con_geom_t geoms[], tag_t* constraint);
// A dimension (types 17-23, 36) of points, curves and edges of bodies of the sketch's part,
// with a new expression "p%d" holding the value measured from the objects, and its origin.
int UF_SKET_create_dimensional_constraint(tag_t sketch, UF_SKET_con_type_t type, int count,
                                          UF_SKET_dim_object_t objects[], double origin[3],
                                          tag_t* constraint);
// The dimension's expression, its object (ours: the constraint itself, no drafting dimension
// is drawn) and its objects (allocated; UF_free them).
int UF_SKET_read_dimensional_constraint(tag_t sketch, tag_t constraint, tag_t* expression,
                                        tag_t* object, int* count, UF_SKET_dim_object_t** objects);
// Ours, for tests and readers: the members of a sketch in the order added, and its
// constraints in creation order (UF_free both).
int nx_sketch_members(tag_t sketch, int* count, tag_t** members);
int nx_sketch_constraints(tag_t sketch, int* count, tag_t** constraints);
// Ours: a geometric constraint's records as stored (UF_free them), a dimension's origin.
int nx_sketch_constraint_geoms(tag_t constraint, int* count, UF_SKET_con_geom_t** geoms);
int nx_sketch_dimension_origin(tag_t constraint, double origin[3]);
// Ours: a constraint's type and the sketch feature of a sketch.
int nx_sketch_constraint_type(tag_t constraint, UF_SKET_con_type_t* type);
int nx_sketch_feature(tag_t sketch, tag_t* feature);
