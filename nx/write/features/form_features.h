// Form features of a CSG solid's history on bodies already in NX: the writer of a form feature
// operation and its creators (edge blends and chamfers, placed features, drafts, shells and
// thickenings). A creator returns 0 or a failure status and writes the tag of the last NX
// feature it made (NULL_TAG when none) through its last argument; features made before a failure
// stay in the part. Primitive ids are gco ids of feature primitives of the kind the operation
// names.
#pragma once

#include "platform/nx/nx_uf.h"

struct GCO_Data;
struct Csg_Outcome;

// The form feature of operation `code` (its primitive the gco id feature_id) on the operand's
// bodies, the first made NX's active part: the feature name into feature_name
// (CSG_FEATURE_NAME_SIZE bytes; empty when none was made, left as it was when NX gives none),
// the feature into a new *feature_list (only when one was made; a list already there is added
// to), and the result bodies (a malloc'd copy of the bodies given, made or not; the caller frees
// it). A placed feature (hole to pad) is not made when its body cannot be made the target. 0, an
// NX status, -1 or a creator's failure status.
int wr_form_feature_ug(int code, GCO_Data* slots, int entity_count, int feature_id, int body_count,
                       const tag_t* bodies, Csg_Outcome* summary, char* feature_name,
                       uf_list_p_t* feature_list, int* count, tag_t** result);

// --- Edge blends and chamfers on the matched edges of each body (entity_count the slots in the
// block: the gco ids met are checked against it); the summary's fillet or chamfer counters kept
// (summary may be null); reference edges filed when the result is not 0 (a refused primitive
// files nothing). A constant blend tries all edges of a body at once, then one ribbon of
// connected parent edges at a time; a chamfer works ribbon by ribbon and is redone once with its
// offsets swapped when the orientation check asks for it. Expression texts longer than
// NX_EXPRESSION_TEXT_SIZE - 1 characters are refused (-1), never cut.
int create_blend_feature_ug(GCO_Data* slots, int entity_count, int prim_id, int body_count,
                            const tag_t* bodies, Csg_Outcome* summary, tag_t* feature);
int create_variable_blend_feature_ug(GCO_Data* slots, int entity_count, int prim_id, int body_count,
                                     const tag_t* bodies, Csg_Outcome* summary, tag_t* feature);
int create_chamfer_feature_ug(GCO_Data* slots, int entity_count, int prim_id, int body_count,
                              const tag_t* bodies, Csg_Outcome* summary, tag_t* feature);

// The chamfer orientation check's answers.
constexpr int CHAMFER_FLIP_UNDECIDED = 0;
constexpr int CHAMFER_FLIP_CORRECT = 1;
constexpr int CHAMFER_FLIP_SWAP = -1; // redo with the offsets swapped
// Whether the chamfer feature held in the primitive's slot (its tg_id) put its offsets on the
// sides the primitive's reference faces name, over the ribbon of `length` parent edges from
// `start`: *flip one of CHAMFER_FLIP_*; the last edge that has a nearest feature face decides.
// Fewer reference faces than start + length: CHAMFER_FLIP_CORRECT and 0. 0 or a failure status.
int check_chamfer_orientation_ug(GCO_Data* slots, int entity_count, int prim_id, int start,
                                 int length, int* flip);

// --- Placed features on the first body (NULL_TAG when none; the caller made it the active
// part), entity_count the slots in use: the status of the NX creation call, the face search's
// failure status when no face was obtained, or -1 for a prim_id that names no primitive of the
// kind. A feature whose placement face is missing sits on a datum plane through its location.
int create_hole_feature_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                           tag_t* feature);
int create_slot_feature_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                           tag_t* feature);
int create_groove_feature_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                             tag_t* feature);
int create_pocket_feature_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                             tag_t* feature);
int create_boss_feature_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                           tag_t* feature);
int create_pad_feature_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                          tag_t* feature);

// Subtypes of the placed primitives; any other value is made as the first kind of its record.
enum Hole_Subtype {
    HOLE_SIMPLE = 1,
    HOLE_COUNTERSUNK = 2,
    HOLE_COUNTERBORED = 3,
    HOLE_COUNTERBORED_OVER_COUNTERSUNK = 4, // a countersunk hole below the counterbore's floor
};
enum Slot_Subtype {
    SLOT_RECTANGULAR = 1,
    SLOT_BALL = 2,
    SLOT_U = 3,
    SLOT_T = 4,
    SLOT_DOVE_TAIL = 5
};
enum Groove_Subtype { GROOVE_RECTANGULAR = 1, GROOVE_BALL = 2, GROOVE_U = 3 };
enum Pocket_Subtype { POCKET_RECTANGULAR = 1, POCKET_CYLINDRICAL = 2 };
// The through flag of a hole or slot that ends on a face of the body rather than at its depth.
constexpr int PLACED_THROUGH = 1;
// The depth of a through hole that finds no face to end on, in millimetres.
constexpr double THROUGH_HOLE_DEPTH_MM = 5000.0;

// --- Drafts over every operand body, shells and thickenings of the first body (entity_count the
// slots in use, the first free slot). 0 or a failure status; -1 for a prim_id that names no
// primitive of the kind.
int create_taper_feature_ug(GCO_Data* slots, int entity_count, int prim_id, int body_count,
                            const tag_t* bodies, tag_t* feature);
int create_hollow_feature_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                             tag_t* feature);
int create_offset_face_feature_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                                  tag_t* feature);
