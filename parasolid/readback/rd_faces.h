// Kernel faces read back with their loops, edges and vertices, and finished for the neutral
// model: (u,v) edge curves, curves joined across periods, the outer domain first, and the
// boundary pieces that faces on spheres, tori and blends need at their degenerate sides.
//
// Every reader that writes slots tests the capacity before each write: a slot at or past it
// fails with "Error in entity input - %d allocated, %d input\n" (read status set).
#pragma once

#include "gco/store/gco_block.h"
#include "gco/store/topology_records.h"

// One face into the slots from *num_ents on (its surface, edges, curves, vertices, the face);
// edges and vertices are shared with the slots from first on. *face_id and *surface_type: the
// face's gco id and its kernel surface type. 0 or -1 (the slots made stay for the caller).
int rd_face(int face, GCO_Data* slots, int capacity, int* num_ents, int first, int* face_id,
            int* surface_type);
// The kernel surface type of the face (IDSOFF, OUTSUR). 0 or -1.
int read_face_surface_ps(int face, int* surface_type);
// One loop's edges into the face's entries from position on; *count may be lowered (an edge
// following itself is dropped with its twin). 0 or -1.
int read_face_loop_edges(int face, int loop, int* count, int edge_list, int position,
                         GCO_Data* slots, int capacity, int* num_ents, int first, GCO_Face* record);
// A loop without edges: 0 a vertex made at a degenerate point, -2 not at one, -3 on a plane or
// cylinder, -1 failure.
int read_vertex_loop(int face, int loop, int position, GCO_Data* slots, int capacity, int* num_ents,
                     GCO_Face* record);
// An edge (shared by its kernel tag from first on) with its curve and vertices. 0 or -1.
int rd_edge_ps(int edge, GCO_Data* slots, int capacity, int* num_ents, int first, int* edge_id);

// The face finished: (u,v) curves built, joined across periods, outer domain first, sphere,
// torus and blend treatment by the kind (a kernel surface type), the surface extended to the
// curves. New vertex slots may be added (the block may grow). 0 or -1.
int finish_read_face(GCO_Block* block, int* num_ents, int face_id, int kind);
// A torus face's psurface trimmed to the two domains that go round it. 0 or -1.
int trim_torus_face_surface(GCO_Block* block, int* num_ents, int face_id, int kind);
