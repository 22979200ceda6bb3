// NX TRIM_SHT and PATCH features: the trimming object (an open solid read through the kernel,
// or a plane) or the patch's tool sheet becomes the feature's gco_id, and the csol operation
// (a split 4/5, a sew 18/19) goes back to the driver. No primitive is made.
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

// 0, FEATURE_READ_FAILED when a kernel tag or read fails, else the status of the last step.
// *operation comes preset by the driver (4 for TRIM_SHT, 18 for PATCH) and is written only when
// the reader decides it. ps_status and colour go on to the kernel body read.
int read_trim_sheet_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                            GCO_Data* slots, int capacity, int* num_ents, int* ps_status,
                            int colour, int* operation);
int read_patch_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                       GCO_Data* slots, int capacity, int* num_ents, int* ps_status, int colour,
                       int* operation);
// The TRIM_SHT's trimming objects: *tags and *types (NX object types: feature, datum plane,
// plane) allocated with room for every entry added, free() them; *n their count.
void get_trimming_objects(tag_t trim, int idx, Feat_struc* feat, int count, int* n, tag_t** tags,
                          int** types);
