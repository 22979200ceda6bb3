// Faces a feature owns and the mirror sets it belongs to: a face read into the gco block through
// the kernel (or found among the faces read before), and the mirror transform of a MIRROR_SET
// with the primitive of the feature a member mirrors.
#pragma once

#include <string>

#include "maths/vecmath.h"
#include "nx/read/features/feature_records.h"

struct GCO_Data;

// Reads the face *face into the slots at *num_ents (capacity slots in all): its alive successor
// replaces *face when the face is not alive. base > 0 shares the edges read from base on (he_ids
// as read); base 0 takes *num_ents as base; base < 0 takes it too and negates the he_ids of the
// slots the read added (0 becomes -1). The slots from the base on get usage 'g'. A face read
// before (its kernel tag, or its negation, the he_id of a face slot below *num_ents) answers that
// slot, on the read channel, and adds nothing. 0 with *gco_face_id; -1 (not a face, not alive,
// no room, read failed, slots or *num_ents not within capacity) or NX's status, *gco_face_id
// untouched but by a read that failed.
int get_feature_face_gco_id(tag_t* face, GCO_Data* slots, int* num_ents, int capacity,
                            int* gco_face_id, int base);
// The first face slot of slots[0 .. count) whose he_id is id or -id; -1 for none.
int find_face_slot(int id, const GCO_Data* slots, int count);
// The mirror transform of the set's plane (a datum plane or a datum CSYS's plane) into
// *transform (the 3x3 part row by row, then the translation) and, into *gco_id, the first feature
// primitive below *num_ents whose he_id is the mirrored feature. Always 0: what cannot be found
// is left as it was (a caller presets *gco_id to -1 and tests it).
int get_mirror_set_transform(tag_t set, tag_t mirrored, Transform4x3* transform, int* gco_id,
                             GCO_Data* slots, int* num_ents);
