// The face splitters and surface-check data of the edge-curve code that the degenerate-surface
// repair calls, with the signatures it calls them by.
#pragma once

#include "gco/gco_block.h"

// Splits the face at the v (or u) parameters where its psurface is degenerate, appending the
// new faces to the block and their ids to *list (room for *count ids, grown as needed; *nnew
// counts them). 0 when nothing is to be split or on success, -1 on failure.
int split_face_degenerate_v(GCO_Block* block, int face_id, double tol, int* count, int* nnew,
                            int** list);
int split_face_degenerate_u(GCO_Block* block, int face_id, double tol, int* count, int* nnew,
                            int** list);
// Deep copies of the listed slots appended to dest. 0 or -1.
int copy_entity_list(GCO_Data* source, const int* ids, int count, GCO_Block* dest);
// The face's surface-check points projected again. 0 at once when surf_check is off; -1 for a
// slot that is not a face.
int update_face_surface_check_data(GCO_Block* block, int face_id);
// The split face's surface-check data shared among the listed faces (the split face first).
int apportion_surface_check_data(GCO_Block* block, const int* faces, int count, GCO_Block* before,
                                 int flag);
