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
// The cylindrical or conical face a groove cuts, nearest the point half the groove's diameter out
// from its location; -1 when there is none, the groove's surface is neither a cylinder nor a cone,
// or its axis has length 0.
int find_groove_face_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body_or_feature,
                        tag_t* face);
// The two faces nearest the slot's base point (its location less half its depth along its
// direction) that the line through it along its x direction meets (0 for those missing); -1 for
// a primitive that is no slot, or an x direction of length 0.
int find_slot_end_faces_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body_or_feature,
                           tag_t* first, tag_t* second);
// A new list (the caller deletes it) of the body's faces nearest the primitive's ZID faces (its
// parent faces, else its reference faces; planes passed over), one per distinct face centre.
int select_feature_faces_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                            uf_list_p_t* faces);
