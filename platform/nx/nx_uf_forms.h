// Form features of the work part on an existing solid body: the active body, face types and a
// feature's faces; blends and chamfers on edges; tapers, hollows and offsets of faces; placed
// features (holes, slots, grooves, pockets, bosses, pads) and fixed datum planes; instance sets
// of features. Each is a feature of the work part (kinds NX_FEATURE_*, nx_tokens.h) made real
// on the body through the kernel layer, kept with what it was made from and saved with its part.
// Lengths are part units, angles degrees; parameter texts are as UF_MODL_create_block1's
// ("name=formula", a bare name or formula, or a number). A failure makes nothing and leaves the
// body as it was. The rules of nx_uf.h's opening hold (journalled, injectable).
#pragma once

#include "platform/nx/nx_tokens.h"

struct uf_list_s;

// --- The body the next placed features change, face types and a feature's faces.
// body: a solid body of the work part (NX_status_wrong_type otherwise); flag NX_ACTIVE_PART_BODY
// (NX_status_bad_value otherwise). Kept for the session, not saved.
int UF_MODL_active_part(tag_t body, int flag);
// A face of a solid or sheet body, by the surface it lies on: UF_MODL_PLANAR_FACE,
// UF_MODL_CYLINDRICAL_FACE, UF_MODL_CONICAL_FACE or NX_FACE_OTHER (NX_status_wrong_type for
// another object, *type NX_FACE_OTHER then).
int UF_MODL_ask_face_type(tag_t face, int* type);
// A new list (UF_MODL_delete_list it) of the faces of its body that the feature made, in the
// body's order; an empty list when it made none (a taper and a face offset make none: the faces
// they move stay the faces they were).
int UF_MODL_ask_feat_faces(tag_t feature, uf_list_s** faces);

// --- Blends and chamfers of edges of one body (NX_FEATURE_BLEND, NX_FEATURE_CHAMFER).
// The edges, each once, are edges of one solid body of the work part (NX_status_wrong_type for
// another object, NX_status_bad_value for edges of two bodies, an edge twice or an empty list); the
// feature changes that body in place and keeps the edges by label for a replay. A size of 0 or
// below answers NX_status_bad_value; what the kernel cannot make, NX_status_form_failed.
// Deleting the feature (UF_OBJ_delete_object) takes its work off the body again, with the
// expressions its texts made that nothing else uses; refused with NX_status_in_use while a later
// feature builds on it (a reopened part's body is built again from its features for it).
// A constant radius over the listed edges; the three overflow flags and vrb_tolerance are
// journalled, not used.
int UF_MODL_create_blend(char* radius, uf_list_s* edges, int smooth_overflow, int cliff_overflow,
                         int notch_overflow, double vrb_tolerance, tag_t* feature);
// One radius point of an edge: the radius text at parameter t (0..1) along the edge.
struct UF_MODL_edge_blend_point_s {
    char radius[NX_EXPRESSION_TEXT_SIZE] = {};
    double parameter = 0;
};
// One edge of an edge blend: the edge, its cliff edge (NULL_TAG none), its radius points (none:
// the default radius along it) and two texts; the cliff edge (NULL_TAG, or an edge of the work
// part) and the two texts are kept, not used.
struct UF_MODL_edge_blend_edge_s {
    tag_t edge = NULL_TAG;
    tag_t cliff_edge = NULL_TAG;
    int point_count = 0;
    char first_text[NX_EXPRESSION_TEXT_SIZE] = {};
    char second_text[NX_EXPRESSION_TEXT_SIZE] = {};
    UF_MODL_edge_blend_point_s* points = nullptr;
};
// The data of an edge blend in its order: a flag, two one-byte options, a tolerance, the default
// radius text, three more one-byte options, and the edges. The flag, options and tolerance are
// journalled and kept, not used (UF_MODL_ask_edge_blend answers them). A text that fills its
// buffer without an end is refused (NX_status_bad_value), never read past.
struct UF_MODL_edge_blend_data_s {
    int flag = 0;
    char option_1 = 0;
    char option_2 = 0;
    double tolerance = 0;
    char default_radius[NX_EXPRESSION_TEXT_SIZE] = {};
    char option_3 = 0;
    char option_4 = 0;
    char option_5 = 0;
    int edge_count = 0;
    UF_MODL_edge_blend_edge_s* edges = nullptr;
};
// A blend whose radius varies along each edge through its points (parameters in 0..1, two at the
// same parameter refused), interpolated between them and held beyond the first and last: the
// edges without points are blended together at the default radius first, then each edge with
// points alone (NX_status_form_failed as UF_MODL_create_blend's).
int UF_MODL_create_edge_blend(const UF_MODL_edge_blend_data_s* data, tag_t* feature);
// subtype NX_CHAMFER_SINGLE_OFFSET (offset1 on both faces), NX_CHAMFER_DOUBLE_OFFSET (offset1 on
// the edge's first face, offset2 on its second), NX_CHAMFER_OFFSET_ANGLE (offset1 on the first
// face, offset1 * tan(angle) on the second; angle in (0, 90) degrees). The edge's first face is
// the face whose boundary runs along the edge in the edge's direction: with that face's outward
// normal n and the edge's direction d, the face lies on the n x d side of the edge. Texts not
// used by the subtype are still given: kept as given (UF_MODL_ask_chamfer_parms answers them),
// they make no expression. A text longer than NX_EXPRESSION_TEXT_MAX is refused
// (NX_status_bad_value).
int UF_MODL_create_chamfer(int subtype, char* offset1, char* offset2, char* angle, uf_list_s* edges,
                           tag_t* feature);

// --- Faces of one body tapered, hollowed or offset (NX_FEATURE_TAPER, _HOLLOW, _OFFSET).
// The faces, each once, are faces of one solid body of the work part, kept by label; what the
// kernel cannot make and deletion answer as the blends' above.
// The faces turned by angle (below 90 degrees either way) about their line on the plane through
// origin normal to direction (not of length 0): going along direction, a positive angle moves
// them into the body.
int UF_MODL_create_face_taper(double origin[3], double direction[3], char* angle, uf_list_s* faces,
                              tag_t* feature);
// The body shelled to a wall of thickness t (not 0), the listed faces removed (not all): the
// kernel's shell by -t, so that a negative thickness shells inward.
int UF_MODL_create_hollow(char* thickness, uf_list_s* faces, tag_t* feature);
// The listed faces moved along their outward normals by offset (inward below 0), the faces
// around them extended or trimmed to meet them.
int UF_MODL_create_face_offset(char* offset, uf_list_s* faces, tag_t* feature);

// --- Placed features on the active body (UF_MODL_active_part): a tool set at location along
// direction (the axis into the material for holes, slots, grooves and pockets; out of it for
// bosses and pads), x_dir the length direction of oriented tools. placement: a planar face of
// the body or a datum plane (NULL_TAG without a datum plane is refused, NX_status_bad_value).
// A through face (of the body) takes the place of a hole's depth: the hole runs on until it has
// passed it, without a tip. Slots, pockets and pads are centred on the location, a slot's length
// along x_dir; end faces (of the body, NULL_TAG none) take its place: the slot runs past them.
// Without an active body the last modelling feature's body is changed. A tool that misses the
// body answers NX_status_form_failed; sizes a kind cannot hold NX_status_bad_value.
int UF_MODL_create_simple_hole(double location[3], double direction[3], char* diameter, char* depth,
                               char* tip_angle, tag_t placement, tag_t through_face,
                               tag_t* feature);
int UF_MODL_create_c_sunk_hole(double location[3], double direction[3], char* diameter, char* depth,
                               char* csink_diameter, char* csink_angle, char* tip_angle,
                               tag_t placement, tag_t through_face, tag_t* feature);
int UF_MODL_create_c_bore_hole(double location[3], double direction[3], char* diameter, char* depth,
                               char* cbore_diameter, char* cbore_depth, char* tip_angle,
                               tag_t placement, tag_t through_face, tag_t* feature);
int UF_MODL_create_rect_slot(double location[3], double direction[3], double x_dir[3], char* width,
                             char* depth, char* length, tag_t placement, tag_t end_face_1,
                             tag_t end_face_2, tag_t* feature);
int UF_MODL_create_ball_slot(double location[3], double direction[3], double x_dir[3], char* width,
                             char* depth, char* length, tag_t placement, tag_t end_face_1,
                             tag_t end_face_2, tag_t* feature);
int UF_MODL_create_u_slot(double location[3], double direction[3], double x_dir[3], char* width,
                          char* depth, char* corner_radius, char* length, tag_t placement,
                          tag_t end_face_1, tag_t end_face_2, tag_t* feature);
int UF_MODL_create_t_slot(double location[3], double direction[3], double x_dir[3], char* width,
                          char* depth, char* top_width, char* top_depth, char* length,
                          tag_t placement, tag_t end_face_1, tag_t end_face_2, tag_t* feature);
int UF_MODL_create_dove_tail_slot(double location[3], double direction[3], double x_dir[3],
                                  char* width, char* depth, char* angle, char* length,
                                  tag_t placement, tag_t end_face_1, tag_t end_face_2,
                                  tag_t* feature);
// Grooves cut a ring of the cross-section revolved about the axis (location, direction) into a
// cylindrical or conical face; groove_diameter is the ring's inner (outer for an inside face).
int UF_MODL_create_rect_groove(double location[3], double direction[3], char* groove_diameter,
                               char* width, tag_t groove_face, tag_t* feature);
int UF_MODL_create_ball_groove(double location[3], double direction[3], char* groove_diameter,
                               char* ball_diameter, tag_t groove_face, tag_t* feature);
int UF_MODL_create_u_groove(double location[3], double direction[3], char* groove_diameter,
                            char* width, char* corner_radius, tag_t groove_face, tag_t* feature);
// sizes: length (along x_dir), width, depth.
int UF_MODL_create_rect_pocket(double location[3], double direction[3], double x_dir[3],
                               char* sizes[3], char* corner_radius, char* floor_radius,
                               char* taper_angle, tag_t placement, tag_t* feature);
int UF_MODL_create_cyl_pocket(double location[3], double direction[3], char* diameter, char* depth,
                              char* floor_radius, char* taper_angle, tag_t placement,
                              tag_t* feature);
int UF_MODL_create_boss(double location[3], double direction[3], char* diameter, char* height,
                        char* taper_angle, tag_t placement, tag_t* feature);
// sizes: length (along x_dir), width, height.
int UF_MODL_create_rect_pad(double location[3], double direction[3], double x_dir[3],
                            char* sizes[3], char* corner_radius, char* taper_angle, tag_t placement,
                            tag_t* feature);
// A fixed datum plane of the work part through point with normal (UF_datum_plane_type,
// NX_fixed_datum_plane_subtype), drawn as a square of half side NX_FIXED_DPLANE_DISPLAY_SIZE
// about the point; a zero normal is refused (NX_status_bad_value). No feature holds it.
constexpr double NX_FIXED_DPLANE_DISPLAY_SIZE = 50;
int UF_MODL_create_fixed_dplane(double point[3], double normal[3], tag_t* dplane);

// --- Instance sets (NX_FEATURE_CIRCULAR_ISET, NX_FEATURE_LINEAR_ISET): the listed features of
// one body made again at each place, each copy a member feature NX_FEATURE_INSTANCE whose master
// is the feature copied and whose input is the set; numbers count the original (whole, at most
// 10000 copies). Datum axes and planes in the list, and features that made one, are taken along
// (no body change). The set's body is the features' body. method NX_ISET_METHOD_GENERAL (others
// NX_status_not_built). A copy that misses the body refuses the set (NX_status_tool_outside); a
// list of two bodies' features, an instance or no feature NX_status_wrong_type; nothing made.
// number places about the axis through origin along direction, angle degrees apart.
int UF_MODL_create_circular_iset(int method, double origin[3], double direction[3], char* number,
                                 char* angle, uf_list_s* features, tag_t* feature);
// number_x by number_y places, distance_x and distance_y apart along the WCS X and Y axes (as
// they are when the set is made), along X first.
int UF_MODL_create_linear_iset(int method, char* number_x, char* distance_x, char* number_y,
                               char* distance_y, uf_list_s* features, tag_t* feature);
