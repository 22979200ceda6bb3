// Tidying the faces a face on a closed surface was cut into: gaps between the end of one use and
// the start of the next closed, and boundary edges that only one face took and that shrank to a
// point removed.
#pragma once

#include <vector>

#include "geometry/face_prep/split_face_entities.h"

// For each use whose start vertex differs from the previous use's end vertex but lies within tol
// of it: a short edge joining the two collapsed onto the end vertex, else the start vertex
// merged into it. 0, or -1 when the slot is not a face, a use's edge is no edge, or a collapse or
// merge fails.
int close_face_vertex_gaps(GCO_Block* block, int face_id, double tol);

// Every record taken by one face only whose edge starts and ends at one vertex and is shorter
// than 0.01 / units_factor (0.1 when units_factor is not positive) is removed.
void remove_small_free_edges(std::vector<Free_Edge_Record>* records, GCO_Block* block);
