// An NX flange into a closed ZID brep of its faces and its attachment face (read as it stood
// before the flange), wrapped in a volume primitive (kind 14); the attachment face re-edged onto
// the flange's open edges.
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

// FEATURE_READ, or FEATURE_READ_PARTLY (not processed: no attachment face, a face not read, no
// room).
int read_flange_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                        GCO_Data* slots, int capacity, int* num_ents);
// Joins the attachment face (the first face from attachment_start) to the flange's open edges
// (slots flange_start .. attachment_start - 1): by end vertices, else by a loop rebuilt from the
// flange's open edges (the face's lists sized to the loop). 0, or -1 when the attachment face or
// its edges are missing or the starts do not lie in order within the slots in use.
int reedge_attached_face(GCO_Data* slots, int* num_ents, int flange_start, int attachment_start);
// 1 when edges a and b of the num_ents slots join the same two vertex positions (1e-6 each
// coordinate, either way round), else 0 (also for an id that names no edge or vertex there).
int match_edge_by_vertices(const GCO_Data* slots, int num_ents, int a, int b);
