// The readers of features whose bodies the neutral model holds as they are, not as parameters:
// bodies copied from another body (EXTRACT_BODY, PROMOTION, LINKED_BODY) become a ditto of the
// copied body's detail, and sewn, through-curve, imported and skin bodies are read through the
// kernel into B-rep entities, a solid one wrapped in a volume primitive the CSG history can use.
//
// Every reader takes the feature's index in feat and feat (never null: the history walk calls
// them; a feature read on its own makes no primitive of these kinds), the slot array, the block's
// capacity and the next free gco id (in and out; nothing is written at or past the capacity).
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

// A ditto of the copied body's detail at the next free gco id (identity placement, he_id as the
// body's occurrence or solid entry says), the feature's gco_id. FEATURE_READ, or
// FEATURE_READ_PARTLY with nothing made: no extract record, no detail, no room.
int read_extract_body_feature(tag_t body, tag_t feature, int layer, int idx, Feat_struc* feat,
                              int count, GCO_Data* slots, int capacity, int* next_id);
// As read_extract_body_feature for PROMOTION and LINKED_BODY: he_id always the body tag; a
// record still without its detail takes the one found, and its ditto_id the ditto.
int read_promotion_feature(tag_t body, tag_t feature, int layer, int idx, Feat_struc* feat,
                           int count, GCO_Data* slots, int capacity, int* next_id);

// The four readers of bodies: slots, capacity, next free gco id, read status, colour index.
// FEATURE_READ, or FEATURE_READ_FAILED when the feature has no body, no B-rep of it came out of
// the read or there is no room for its volume primitive; read_thru_curve_feature gives
// FEATURE_READ_PARTLY without its references, nothing read.
// SEW: the sewn body read again, its B-rep taking the place of the bodies it was sewn from (the
// features that made those invalidated, FEAT_NOPROCESS, and the SEW a primitive).
int read_sew_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                     GCO_Data* slots, int capacity, int* next_id, int* merge_status, int colour);
int read_thru_curve_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                            GCO_Data* slots, int capacity, int* next_id, int* merge_status,
                            int colour);
int read_brep_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                      GCO_Data* slots, int capacity, int* next_id, int* merge_status, int colour);
int read_skin_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                      GCO_Data* slots, int capacity, int* next_id, int* merge_status, int colour);

// The body read through the kernel at the next free gco id; the B-rep slot the read made for it
// (source id the body, type 26 or 27) gets usage 'g' and becomes feat[idx].gco_id. 0, or -1 when
// the read made none (gco_id left as it was).
int read_feature_body_into_gco(tag_t body, int layer, int idx, Feat_struc* feat, GCO_Data* slots,
                               int capacity, int* next_id, int* merge_status, int colour);
// Source ids -1 on every face of the B-rep in slot brep_id, their surfaces, and the edges of their
// loops with their curves and vertices; the entities stay. Ids outside 0..num_slots-1 are passed
// over. 0, or -1 when slot brep_id holds no B-rep or open solid.
int invalidate_brep(GCO_Data* slots, int brep_id, int num_slots);
