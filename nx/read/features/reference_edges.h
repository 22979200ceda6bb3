// A feature's reference edges and faces into gco ids: edges and faces read through the kernel
// while the model stands before the feature (or their alive successors), datum planes as ZID
// planes, and the faces of smart containers among the references.
#pragma once

#include <string>
#include <vector>

#include "nx/read/features/feature_records.h"

struct GCO_Data;

// get_alive_edge_gco_id's answer for a smart container: the blend readers take the edges from
// the feature's own blend data instead.
constexpr int REFERENCE_SMART_CONTAINER = -99;

// The edge (or its alive successor) read into the slots at *num_ents, sharing what was read from
// *num_ents on; the slots added get usage 'g'. 0 with *gco_id; -1 (not an edge, no alive edge,
// no room, read failed, slots or *num_ents not within capacity), REFERENCE_SMART_CONTAINER
// (nothing read), or NX's status. The ERROR and INFO lines are written whatever KWL_DEBUG says.
int get_alive_edge_gco_id(tag_t edge, GCO_Data* slots, int capacity, int* num_ents, int* gco_id);
// The ordinal-th reference (from 1) of parent type among the count tags and names read: a face
// (new slots' he_ids negated, 0 becoming -1) or a datum plane (a plane read before with the
// plane's tag as he_id, else a new ZID plane with he_id -1, so that it is read again next time).
// Every matching reference that is not alive is replaced in tags by its alive successor. 0 with
// *gco_id, *found 1 and *counter + 1; a read that fails sets *gco_id and *found 0; -1 when
// nothing was read (an ordinal past the matches, no room in the block, bad arguments).
int get_ref_face_gco_id(GCO_Data* slots, int* num_ents, int capacity, int count,
                        const char* const* names, tag_t* tags, int type, int ordinal, int* counter,
                        int* gco_id, int* found);
// A smart face container's faces appended to tags and names (each named "Face_ref", names first
// made as long as tags): REFERENCE_SMART_CONTAINER when the object is a container (even an empty
// one, or one NX cannot read), else 0, nothing changed; -1 for a missing vector.
int add_smart_face_container_faces(tag_t object, std::vector<tag_t>* tags,
                                   std::vector<std::string>* names);
