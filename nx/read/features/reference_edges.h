// A feature's reference edges and faces into gco ids: edges and faces read through the kernel
// while the model stands before the feature (or their alive successors), datum planes as ZID
// planes, and the faces of smart containers among the references.
#pragma once

#include <string>
#include <vector>

#include "nx/read/features/feature_records.h"

struct GCO_Data;

// The edge (or its alive successor) read into the slots at *num_ents. 0 with *gco_id; -1 (no
// alive edge, no room, read failed), -99 for a smart container (nothing read), or NX's status.
int get_alive_edge_gco_id(tag_t edge, GCO_Data* slots, int capacity, int* num_ents, int* gco_id);
// The ordinal-th reference (from 1) of parent type among the count tags and names read: a face
// (new slots' he_ids negated) or a datum plane (a ZID plane, he_id -1). Dead references are
// replaced in tags by their alive successors. 0 with *gco_id, *found 1 and *counter + 1; -1 when
// nothing was read, or NX's status.
int get_ref_face_gco_id(GCO_Data* slots, int* num_ents, int capacity, int count,
                        const char* const* names, tag_t* tags, int type, int ordinal, int* counter,
                        int* gco_id, int* found);
// A smart face container's faces appended to tags and names (each named "Face_ref"): -99 when
// the object is a container (even an empty one, or one NX cannot read), else 0, nothing changed.
int add_smart_face_container_faces(tag_t object, std::vector<tag_t>* tags,
                                   std::vector<std::string>* names);
