// Checks around a body's feature route: its mass properties onto its CSG solid, the features a
// promotion left suppressed brought back, a body no longer alive brought back by unsuppressing its
// features, convergent bodies, and a linked body's source attributes.
#pragma once

#include "nx/read/history/feature_process_list.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// "MPROPS" (80001, five doubles) of the body's queue entry on the last CSG solid of [first, end).
// 0.
int add_csol_mprops_ug(tag_t body, int first, int end, GCO_Data* slots,
                       const Feature_Process_List& list);
// 1 when the body was the parent of a flagged promote record (its features brought back), else 0.
int restore_promoted_parent_features(tag_t body);
// The body's NX status after the check (UF_OBJ_ALIVE at once for an alive body); *body_type the
// body type when it came back. list may be null (no entry: nothing unsuppressed).
int check_body_feature_suppression_ug(tag_t body, Feature_Process_List* list, int* body_type);
// 1 when one of the feature's names holds "Convergent", 0 when none does, -1 when the tag is no
// feature.
int is_convergent_body(tag_t feature);
// The user attributes of the body's one LINKED_BODY feature onto gco_id. 0.
int copy_linked_body_attributes(GCO_Data* slots, int gco_id, tag_t body);
