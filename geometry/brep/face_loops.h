// Walks along the loops of a face: the entry before a given one, the edge
// next to an edge at one of its vertices, and the nearest edge of a loop to a
// point.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Face;

// The position before `position` in the loop of `domain` whose entries run
// from first to last (face-wide positions): the entry before it when it holds
// an edge, else the one before that when still in the loop and an edge, with
// the wrap from the first entry to the last (or the one before it). 0, or -1
// when there is none.
int find_previous_loop_edge(const GCO_Face* face, int position, int domain, int first, int last,
                            int* previous);

// Walks the domain's loop backwards from start, at most its entry count of
// steps, projecting the point onto each edge whose flag (per face position)
// is not 1 and which is not on the reference position's curve. An edge whose
// foot lies strictly inside its range nearer than *best becomes the best
// (*best, *best_position); the walk ends once one is nearer than stop.
// 1 when a nearer edge was found, else 0.
int nearest_loop_edge_to_point(GCO_Block* block, int face_id, int reference, int domain, int start,
                               const double* point, const int* flags, double stop, double* best,
                               int* best_position);

// The edge next to `edge` at `vertex` in the face's loop (before it or after
// it by the entry's direction and which end the vertex is; a null entry is
// stepped over; the loop wraps round; an edge alone in its loop answers
// itself). 0, or -1 when the vertex is no end of the edge or the edge is in no
// domain.
int find_face_edge_at_vertex(GCO_Block* block, int face_id, int edge, int vertex, int* other);
