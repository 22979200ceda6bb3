// The diagnostic report of the feature attributes of B-rep faces: each face of a feature-built
// solid carries attribute 88888, the gco ids of the primitives that produced it.
#pragma once

#include <string>

#include "gco/store/gco_block.h"

// Attribute code of the primitives a face came from (integer values).
constexpr int GCO_ATTR_FACE_FEATURES_CODE = 88888;

// For each brep solid of the num_slots slots (he_id not negative): each face's primitives with
// their TAG texts, then the primitives met with their faces, before and after sorting them by
// the order number of their tags; written (debug channel, errors on the error channel) when
// print is 1. Ids outside the block count as absent. The number of slots scanned.
int collect_face_feature_attributes(GCO_Data* slots, int num_slots, int print);

// The order number of a tag text: with a ")" the number after its last "(" (-1 without "("),
// else the digits that end it (0 without).
int feature_tag_order(const std::string& tag);
