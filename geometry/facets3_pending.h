// Stand-ins for face validation and single-edge splits, which come with the
// face validation work built beside this one. Each answers the failure its
// real function gives; the merge replaces the calls by the real names.
#pragma once

#include "gco/gco_block.h"

// 0 when KWC_VALIDATE holds exactly "OFF" (the real function touches nothing
// then), else -1.
int validate_solid_faces_block_pending(GCO_Block* block, int solid_id);
// -1: the pair is left as it is.
int process_double_edge_vertices_pending(GCO_Block* block, int edge_id);
// -1: the face is left as it is.
int split_single_edge_face_pending(GCO_Block* block, int face_id, int* num_ents);
