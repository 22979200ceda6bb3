/*
 * Answers -1 to both splits, clearing the face split's outputs for callers that free them.
 */
#include "geometry/face_splits.h"

int split_edges_at_degeneracy(int, GCO_Block*, int*)
{
    return -1;
}

int process_split_face(GCO_Block*, int, int*, int, double, int* n_new, int** new_ids)
{
    if (n_new) *n_new = 0;
    if (new_ids) *new_ids = nullptr;
    return -1;
}
