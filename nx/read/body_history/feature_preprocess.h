// The feature pre-pass of a body queued for the feature route, and the two summary tables of the
// queue: what will be (pass 0) and what was (pass 1) translated as features ("F"), as features
// except unsupported ones ("FX") or through the kernel ("PS").
#pragma once

#include "nx/read/history/feature_process_list.h"

enum Feature_Summary_Pass : int {
    FEATURE_SUMMARY_PRE = 0,
    FEATURE_SUMMARY_POST = 1,
};

// The entry's feature tags and counts, the features the user suppressed deleted from the part in
// the session. -1 when the feature list, its count or the tag array cannot be had, else the
// status of the last NX query of the classification (0 when all went well).
int RD_preprocess_features_UG(Feature_Process_Entry* entry);
// One table on the read channel (the unsupported-features warning on the screen as well).
void print_feature_summary(const Feature_Process_List& list, int pass);
