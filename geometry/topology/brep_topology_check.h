// Consistency checks of B-rep solids, with their "#TMSG" report, and the walks over a solid's
// ids that the degenerate-surface repair uses. Every id a record names is checked against the
// block and the slot's type before it is followed.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Face;

// The whole check of a brep or open solid: entity types, back links of faces, edges and
// vertices, the use of each edge by its two faces and the continuity of every loop, one
// "#TMSG" line per defect on the info channel and a summary. 0 when nothing was found; -1 when
// there were exceptions or id is not a brep or open solid; -2 when any entity type error was
// found.
int check_brep_topology(GCO_Block* block, int id);

// 1 when the edge has not two faces; 3 when a face has no domain, is not a face or does not
// list the edge; otherwise the sum of direction x dirn of the two uses: 0 when they run
// opposite ways, 2 or -2 when the same way.
int check_edge_face_links(GCO_Block* block, int edge_id);
// 1 when vertex_id is not a vertex, 2 when its edge list does not hold edge_id, 3 when its
// solid is another, else 0.
int check_vertex_edge_link(GCO_Block* block, int vertex_id, int edge_id, int solid_id);
// Position of the edge entry after pos in the loop first .. last (skipping one separator, and
// wrapping round); 0 with it in out, or -1 when there is none.
int next_loop_edge_index(const GCO_Face* face, int pos, int dom, int first, int last, int* out);

// The largest gco id the brep or open solid id uses (itself, faces, surfaces, edges, their
// curves and vertices, vertex loops); id itself without shells. -1 when id is not a brep or
// open solid, or when it names an id outside the block.
int brep_max_gco_id(GCO_Block* block, int id);

// marks[i] = -10 for i below nmarks; then every edge of the loops of the listed faces -1, its
// vertices and those of vertex loops -2. Faces that are not faces, and ids outside the block or
// beyond nmarks, are passed over. The numbers of edges and vertices marked. 0.
int count_face_edges_vertices(GCO_Block* block, int nmarks, const int* faces, int nfaces,
                              int* marks, int* n_edges, int* n_vertices);

// The degenerate codes of a face's surface packed into one value:
// DEGENERATE_CODE_PACKING x (u code) + (v code).
constexpr int DEGENERATE_CODE_PACKING = 4;

// Moves a vertex onto the degenerate points it matches. For i < k, face_idx[i] is a face's
// position in face_ids and side_idx[i] (0 or 1) one of its two degenerate points, at
// corners[6 face + 3 side]; codes[face] packs the face surface's degenerate codes. One point: the vertex takes it (-1 for side 1 of a face with no
// code 3). Several: the vertex takes their mean P, and the poles of each psurface on the
// matched side are set to P until a match that cannot be. 0 or -1.
int snap_vertex_to_degenerate_points(GCO_Block* block, int vertex_id, int k, const int* face_idx,
                                     const int* side_idx, const double* corners, const int* codes,
                                     const int* face_ids);
