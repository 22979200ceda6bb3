// One per-feature reader's call as the readers that share it keep it (blends, face operations,
// placed form features), and the psol they place.
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

struct Feature_Read {
    tag_t feature = NULL_TAG;
    int layer = 0;
    int idx = 0;
    Feat_struc* feats = nullptr; // the body's records; null when read alone
    Feat_struc* rec = nullptr;   // feats[idx]
    GCO_Data* slots = nullptr;
    int capacity = 0;
    int* num_ents = nullptr;
    bool alone = false; // single_feature_mode: no suppression, no references, no record
};

// The call's values into r (alone: single_feature_mode, no record; else feat[idx] of count).
// False with "<FEAT> - Error - <what> feature %d read without its records" when the slots or the
// count are missing, or the record outside single_feature_mode.
bool init_feature_read(Feature_Read* r, const char* what, tag_t feature, int layer, int idx,
                       Feat_struc* feat, int count, GCO_Data* slots, int capacity, int* num_ents);
// Room for one primitive at *num_ents (below the block's capacity).
bool room_for_read_primitive(const Feature_Read& r);
// The psol of the kind holding record into slots[*num_ents] with its header (the feature's layer,
// realm model, usage serving), he_id the feature, rec->gco_id that slot unless read alone or
// keep_gco_id; *num_ents + 1. False with "<FEAT> - Error - the <what> primitive of feature %d
// not made" when there is no room, no record or no memory: the record freed, nothing placed.
struct Primitive_Placing {
    int kind = 0;
    const char* what = "";
    bool keep_gco_id = false;
};
bool place_read_primitive(const Feature_Read& r, const Primitive_Placing& p, void* record,
                          void (*free_record)(void* record));
