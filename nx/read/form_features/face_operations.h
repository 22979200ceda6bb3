// NX features acting on a body's faces into ZID feature primitives: TAPER (a draft, kind 24),
// OFFSET (a thicken, kind 31), HOLLOW (a shell, kind 26), THICKEN_SHEET (an offset of the sheet
// body it thickens, kind 12); SUBDIVIDE_FACE reads its faces and makes no primitive. Faces and
// edges are read as they stood before the feature (the roll-back of feature_suppression.h).
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

// Results: FEATURE_READ (0) or the status of the last step before the primitive; for a
// feature not read FEATURE_READ_FAILED, or FEATURE_HISTORY_ABANDON when it has children (never
// in single_feature_mode). num_ents is the next free gco id, capacity the slots allocated: a
// reader never writes at or past capacity. x_dir and location are the driver's (three each).
int read_taper_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                       const double x_dir[3], const double location[3], GCO_Data* slots,
                       int capacity, int* num_ents);
int read_offset_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                        GCO_Data* slots, int capacity, int* num_ents);
int read_hollow_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                        GCO_Data* slots, int capacity, int* num_ents);
// ps_status and colour go on to the kernel read of the sheet body (RD_ps_solid_UG).
int read_thicken_sheet_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                               GCO_Data* slots, int capacity, int* num_ents, int* ps_status,
                               int colour);
int read_subdivide_face_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                                GCO_Data* slots, int capacity, int* num_ents);
