// DATUM_PLANE features as ZID plane entities for the features placed on them: the plane read
// once, reused by every feature on it.
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

// The plane record into slot->entity (origin converted between part and output units); the
// header is the caller's. 0, or -1 when the plane cannot be read or built.
int read_datum_plane_feature(tag_t feature, GCO_Data* slot);
// The first DATUM_PLANE parent of feat[idx]: its plane's gco id in *gco_id and *count + 1, a
// plane already in the block reused, else read into slot *num_ents (never at or past capacity)
// with *num_ents + 1. Always 0: success shows only through *count and *gco_id.
int get_datum_plane_parent_gco_id(GCO_Data* slots, int capacity, int* num_ents, int layer,
                                  int* count, int* gco_id, Feat_struc* feat, int idx);

// What a search for a feature's DATUM_PLANE parent came to.
enum Datum_Plane_Parent : int {
    DATUM_PLANE_PARENT_FOUND = 0,      // its plane's gco id given (reused or read)
    DATUM_PLANE_PARENT_NONE = 1,       // no parent named DATUM_PLANE (or not a positive tag)
    DATUM_PLANE_PARENT_UNREADABLE = 2, // its plane could not be read into the block
};
// The steps of get_datum_plane_parent_gco_id (same lines, same slots) with what they came to;
// *gco_id is written only when found.
int find_datum_plane_parent(GCO_Data* slots, int capacity, int* num_ents, int layer, int* gco_id,
                            Feat_struc* feat, int idx);
