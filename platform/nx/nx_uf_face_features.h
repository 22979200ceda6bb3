// The function interface of the NX stand-in, continued: what reading a face's links to its features
// asks: the features of a face, the master of an instance feature and how a feature combines with
// its body (NX_FEATURE_BOOLEAN_*, nx_tokens.h). The rules of nx_uf.h's opening hold (journalled,
// injectable).
#pragma once

#include "platform/nx/nx_uf.h"

// A new list (UF_MODL_delete_list it) of the features that made the face, in creation order: the
// alive, unsuppressed features of the face's part whose made objects hold it; an empty list for
// a face no feature made. NX_status_wrong_type for an object that is no face.
int UF_MODL_ask_face_feats(tag_t face, uf_list_p_t* features);
// The master feature an instance feature copies; NX_status_wrong_type for a feature that is no
// instance (it has no master) and for an object that is no feature.
int UF_MODL_ask_master(tag_t instance, tag_t* master);
// One of NX_FEATURE_BOOLEAN_*. NX answers it for active features only: a suppressed one is
// NX_status_wrong_type.
int UF_MODL_ask_feature_boolean(tag_t feature, int* boolean);

// Ours, for tests and the makers of features: how the feature combines with its body (one of
// NX_FEATURE_BOOLEAN_*, else NX_status_bad_value).
int nx_set_feature_boolean(tag_t feature, int boolean);
// Ours: the instance feature copies the master, another alive feature of its part that is no
// instance itself (NX_status_bad_value otherwise); NULL_TAG makes it no instance.
int nx_set_instance_master(tag_t instance, tag_t master);
