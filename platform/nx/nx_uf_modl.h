// Modelling features of the work part: primitives, revolutions, Booleans, trims and patches, the
// expressions their parameters name, the modelling angle tolerance, and the matrix helpers the
// feature writers use. Included from nx_uf.h.
//
// Every feature keeps what it was made from (kind, parameter texts as passed, points and
// directions, sign, input objects, parent features, expressions used, the labels of the faces and
// edges it made) and is replayed from them: UF_MODL_update takes the part back to the first
// feature whose expressions changed and applies it and every later one again; faces and edges
// keep their objects by label. Lengths are part units, angles degrees.
#pragma once

#include "platform/nx/nx_tokens.h"

struct uf_list_s;
using UF_FEATURE_SIGN = int; // UF_NULLSIGN, UF_POSITIVE, UF_NEGATIVE, UF_UNSIGNED

// --- Primitives. A parameter text is a number, a formula of the part's expressions, or
// "name=formula", which makes the expression `name` (a name of an expression already made is
// refused: delete it first or pass the bare name). Sign UF_NULLSIGN makes a new body; the others
// combine the primitive with the body of the part's last modelling feature (none: refused).
// The block: its corner, edges along the WCS's X, Y and Z axes with the three lengths.
int UF_MODL_create_block1(UF_FEATURE_SIGN sign, double corner[3], char* edge_len[3],
                          tag_t* feature);
// The cylinder on the axis from origin along direction (not of length 0).
int UF_MODL_create_cyl1(UF_FEATURE_SIGN sign, double origin[3], char* height, char* diameter,
                        double direction[3], tag_t* feature);
// The cone or frustum: diameters at the base (origin) and top; one of them may be 0.
int UF_MODL_create_cone1(UF_FEATURE_SIGN sign, double origin[3], char* height, char* diameters[2],
                         double direction[3], tag_t* feature);
int UF_MODL_create_sphere1(UF_FEATURE_SIGN sign, double centre[3], char* diameter, tag_t* feature);

// --- Revolution of curves about an axis between two limit angles (texts, degrees), widened by
// two offsets (texts, as an extrusion's below). A closed chain of planar curves gives a solid, an
// open one a sheet per curve (with offsets: a solid per curve). trim is not taken (null),
// region_specified neither (0), sign UF_NULLSIGN only; solid_creation 0 makes a sheet of a closed
// chain too. *features: the features made (one, named NX_REVOLUTION_NAME "(%d)"; UF_free it).
struct UF_MODL_SWEEP_TRIM_object_s;
int UF_MODL_create_revolution(uf_list_s* objects, UF_MODL_SWEEP_TRIM_object_s* trim,
                              char* limits[2], char* offsets[2], double region_point[3],
                              logical region_specified, logical solid_creation,
                              double axis_point[3], double direction[3], UF_FEATURE_SIGN sign,
                              tag_t** features, int* count);

// --- Extrusion of curves, or of a sketch (its members), along a direction between two limits
// (texts, part units, either may be negative; start above end sweeps the same span, start less
// end of 0 is refused). A closed chain of planar curves gives a solid (solid_creation 0: a
// sheet), an open one a sheet a curve. The feature (NX_FEATURE_EXTRUSION, named
// NX_EXTRUSION_NAME "(%d)") in *features (UF_free it); a script's `answer:` says how many
// features NX reports. region_specified must be 0.
// - taper_angle (text, degrees, within +-90): 0 none; else the side faces of the solid are
//   drafted about the plane of the start limit, inwards along the direction for a positive
//   angle. A sheet is not tapered (refused).
// - offsets (texts): both 0 the full profile; else a thin wall between the side faces moved
//   out by the two offsets (negative: in; their order either way, equal ones refused), open at
//   both ends; an open profile's sheets are thickened into solids between the two offsets
//   along their normals.
// - trim (null: none): faces of one solid body of the work part, each once, planar. Option
//   NX_SWEEP_TRIM_TO_FACE (one face): from the start limit along the direction up to the face's
//   plane, the end limit not used; NX_SWEEP_TRIM_BETWEEN_FACES (two faces): between their
//   planes, neither limit used; NX_SWEEP_TRIM_NONE: the limits alone, the faces only naming the
//   body. A trim whose plane the sweep does not meet, or that leaves nothing, is
//   NX_status_tool_outside; a face that is not planar, or a sheet to cut at a plane,
//   NX_status_bad_value.
// - sign: UF_NULLSIGN a new body; UF_POSITIVE, UF_NEGATIVE, UF_UNSIGNED unite with, subtract
//   from or intersect the trim faces' body (a trim with faces needed, a solid profile too), as
//   a Boolean does (NX_status_tool_outside when no volume is shared).
// Every failure makes nothing (never a plain extrusion in place of the one asked for).
int UF_MODL_create_extrusion(uf_list_s* objects, UF_MODL_SWEEP_TRIM_object_s* trim,
                             char* taper_angle, char* limits[2], char* offsets[2],
                             double region_point[3], logical region_specified,
                             logical solid_creation, double direction[3], UF_FEATURE_SIGN sign,
                             tag_t** features, int* count);

// --- Feature order. The feature made after this one in the part's history (alive ones only),
// NULL_TAG after the last.
int UF_MODL_ask_next_feature(tag_t feature, tag_t* next);
// Moves the listed features after the target (method UF_MODL_REORDER_AFTER only), keeping
// their order, and applies the history again from the first one moved;
// NX_status_reorder_refused when a moved feature is the target or a parent of a feature it
// would pass (nothing changes then).
int UF_MODL_reorder_feature(tag_t target, uf_list_s* features, int method);

// --- Edges and boxes. The kind of an edge's curve: UF_MODL_LINEAR_EDGE, UF_MODL_CIRCULAR_EDGE,
// else NX_EDGE_OTHER (ours). The box of a face or body (UF_MODL_ask_bounding_box, nx_uf_datums.h)
// is the kernel's of its face or body.
int UF_MODL_ask_edge_type(tag_t edge, int* type);

// --- Booleans of two solid bodies (or features, for their bodies), as features (NX_FEATURE_
// BOOLEAN). The target keeps its tag; the tool is consumed. NX_status_tool_outside when they
// share no volume (a union: no point either); nothing changes then. The results of an
// intersection or subtraction: every body left, the target first (UF_free the array).
int UF_MODL_unite_bodies(tag_t target, tag_t tool);
int UF_MODL_intersect_bodies(tag_t target, tag_t tool, int* count, tag_t** results);
int UF_MODL_subtract_bodies(tag_t target, tag_t tool, int* count, tag_t** results);
// The clash of the target with each tool: NX_CLASH_VOLUME sharing volume, NX_CLASH_TOUCHING
// touching only, NX_CLASH_NONE apart. *status 0, or a status (clash codes then unset).
void uf6544(const tag_t* target, const tag_t tools[], const int* count, int* status, int clash[]);
// The body to use for a Boolean operand in place of the body while the body itself takes part in
// later Booleans: a new body of the work part (not a feature) with a copy of its shape, in its
// partition, with its display attributes; the next Boolean may consume it, the body stays as it
// is. *used NULL_TAG when refused (a null argument, a dead object, no body of the work part, an
// injected failure). A replay that rolls back a copy a replayed feature takes makes it again
// where it was made, from the body as the replay has left it there.
void uf6511(const tag_t* body, tag_t* used);

// --- Trims and patches, as features. The tool of a trim: a face of a sheet body, a plane or a
// datum plane; direction NX_TRIM_KEEP_FRONT keeps the side its normal points to, NX_TRIM_KEEP_BACK
// the other. A patch cuts the body by a sheet body, which it consumes, closing it on the sheet's
// surface: reverse 0 keeps the side behind the sheet (its normal pointing out of the body),
// reverse 1 the side in front. The body keeps its tag; pieces beyond the first are new bodies of
// the feature (UF_MODL_ask_feat_object); NX_status_tool_outside when the tool misses it.
int UF_MODL_trim_body(tag_t body, tag_t tool, int direction, tag_t* feature);
int UF_MODL_patch_body(tag_t body, tag_t sheet, int reverse, tag_t* feature);

// --- Expressions of the work part.
// "name=formula", or the right side alone; *lhs and *rhs allocated (UF_free them, *lhs null for
// a bare formula), *exp the expression of that name, NULL_TAG when there is none.
int UF_MODL_dissect_exp_string(const char* string, char** lhs, char** rhs, tag_t* exp);
// Deletes the expression of the name; NX_status_expression_in_use while a feature or another
// expression uses it.
int UF_MODL_delete_exp(const char* name);
// Renames the expression; every formula and feature that used the old name uses the new one.
// A new name in use, or not a name, is refused.
int UF_MODL_rename_exp(char* old_name, char* new_name);
// Gives the expression of "name=formula" the new formula (the features using it are out of date
// until UF_MODL_update).
int UF_MODL_edit_exp(const char* string);
// Replays the features whose expressions changed, and every later feature: 0, or the status
// of the feature that failed (the part then stays as it was before the edit's replay).
int UF_MODL_update(void);
// Ours, for tests and readers: the expressions a feature uses (UF_free them) and its sign.
int nx_feature_expressions(tag_t feature, int* count, tag_t** expressions);
int nx_feature_sign(tag_t feature, UF_FEATURE_SIGN* sign);
// Ours, for tests and readers: the parent features a modelling feature applies to (UF_free).
int nx_feature_parents(tag_t feature, int* count, tag_t** parents);

// --- The modelling angle tolerance (degrees, above 0; NX_DEFAULT_ANGLE_TOLERANCE until set),
// beside the distance tolerance; ours, of the session.
int nx_ask_angle_tolerance(double* tolerance);
int nx_set_angle_tolerance(double tolerance);

// --- Vectors and matrices (rows X, Y, Z).
// The z axis (the third row) of the matrix.
int UF_MTX3_z_vec(const double matrix[9], double z_vec[3]);
// *is_equal 1 when every component differs by at most tolerance.
int UF_VEC3_is_equal(const double vec1[3], const double vec2[3], double tolerance, int* is_equal);

// --- Section cuts: the older extrusion, promotions and splits.
// Extrudes the curves (a closed planar chain: a solid) from the base point along the direction
// between the two limits (texts, part units) with the taper angle (text, degrees; "0.0" none),
// as UF_MODL_create_extrusion does; sign UF_NULLSIGN only. *features: a list of the features
// made (UF_MODL_delete_list it).
int UF_MODL_create_extruded(uf_list_s* objects, char* taper_angle, char* limits[2], double point[3],
                            double direction[3], UF_FEATURE_SIGN sign, uf_list_s** features);
// Promotes a body occurrence of a component into the work part: a "PROMOTION" feature
// (UF_feature_type) whose body (UF_MODL_ask_feat_body) is the prototype's shape under the
// occurrence's transform, a body of the work part (UF_OBJ_is_object_a_promotion). NX_status_
// wrong_type for a body that is no occurrence.
int UF_MODL_create_promotion(tag_t body, tag_t* feature);
// Splits the bodies at the tool (a datum plane or a plane): every piece in *split_bodies (UF_free
// it), a body the tool misses as itself; the first piece keeps the body's tag. The kernel's split.
int UF_MODL_split_body(int body_count, tag_t* bodies, tag_t tool, int* split_count,
                       tag_t** split_bodies);
