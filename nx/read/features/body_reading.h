// What the readers of features read as bodies share: the feature's body and its type, the B-rep
// slot a body was read into, and the volume primitive that stands for a solid's B-rep in the CSG
// history.
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

struct Feature_Body {
    tag_t body = NULL_TAG; // NULL_TAG: NX gave none
    int type = 0;          // NX_BODY_TYPE_SOLID, NX_BODY_TYPE_SHEET, or what NX gave (0: none)
};

// The body the feature made or changed and its type (traced with KWL_DEBUG set).
Feature_Body ask_feature_body(tag_t feature);
// The record of the index, or null outside the records.
Feat_struc* feature_record_at(Feat_struc* feat, int idx, int count);
// The first slot of from..to-1 that holds a B-rep or open solid of the source id; -1 without.
int find_brep_slot(const GCO_Data* slots, int from, int to, int source);
// The volume primitive of rec's B-rep (rec->gco_id) at the next free gco id, its source id given;
// rec->gco_id becomes the primitive. False with nothing made (no room, no memory).
bool add_volume_primitive(int source, int layer, Feat_struc* rec, GCO_Data* slots, int capacity,
                          int* next_id);
