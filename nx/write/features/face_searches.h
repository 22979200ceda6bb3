// The NX faces a placed feature, a shell or a thickening needs, found from the neutral model's
// geometry of the primitive (gco id prim_id of the entity_count slots in use): its location and
// directions, and its ZID faces. The first three take the body or a feature of it. Each returns
// 0 or the failing NX step's status (outputs then 0, no list), and the codes below; -1 for a
// prim_id that names no primitive of the block, or a tag that is neither a feature nor a solid.
#pragma once

#include "platform/nx/nx_uf.h"

struct GCO_Data;

// find_placement_face_ug's answer when no planar face lies near enough: place the feature on a
// datum plane instead (the face output then the nearest planar face, or 0).
constexpr int FACE_SEARCH_USE_DATUM_PLANE = -9999;

// The planar face the feature sits on.
int find_placement_face_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body_or_feature,
                           tag_t* face);
// The cylindrical or conical face a groove cuts; -1 when there is none or the groove's surface is
// neither a cylinder nor a cone.
int find_groove_face_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body_or_feature,
                        tag_t* face);
// The two faces that end a through slot (0 for those missing).
int find_slot_end_faces_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body_or_feature,
                           tag_t* first, tag_t* second);
// A new list (the caller deletes it) of the body's faces nearest the primitive's ZID faces.
int select_feature_faces_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                            uf_list_p_t* faces);
