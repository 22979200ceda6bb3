// Sewing of open bodies for the solid writers: single-face bodies (from the split of a brep into
// face bodies) sewn back into solids (type 26) or sheet bodies (type 27) inside one scratch block,
// after small features and slivers are removed, coincident vertices matched and merged, open
// edges split and merged, fans disconnected and tangent edges joined.
#pragma once

#include <vector>

#include "catia4/write/conversion/sewing/sew_records.h"
#include "maths/vecmath.h"

// The small-feature removal that the sewing runs first belongs to the B-rep preparation; the solid
// writers hand its two steps in. A missing short-edge step fails the run (-1); a missing sliver
// step removes no sliver.
struct Sew_Feature_Steps {
    // 0, non-zero on failure (block, body, tolerance).
    int (*delete_short_edges)(GCO_Block* block, int body, double tol) = nullptr;
    // 0 when the face was removed from the body (block, body, face, tolerance).
    int (*remove_sliver_face)(GCO_Block* block, int body, int face, double tol) = nullptr;
};

// Sews the listed bodies (gco ids of types 26 and 27). On 0 the first *count entries of the list
// are the sewn bodies; the listed input bodies are emptied. Otherwise a Sew_Result code (1001 and
// 1002 before anything changed) or -1 (the short-edge step failed); the block is then left
// part-way and the caller discards it.
int sew_bodies_catia(GCO_Block* block, int* bodies, int* count, double tol,
                     const Sew_Feature_Steps& steps);

// Vertex matching: for each vertex (in order) the index of the first vertex of the earlier
// position it matches (each coordinate and the distance within tol), or -1 when it opens a new
// one. The 100 x 100 x 100 grid serves unless a cell size is below 1e-5 or use_grid is false.
struct Vertex_Matches {
    std::vector<int> match;       // per vertex
    std::vector<int> first;       // per distinct position: the vertex that opened it
    std::vector<int> match_count; // per distinct position
};
Vertex_Matches match_vertex_positions(const std::vector<Vec3>& points, double tol, bool use_grid,
                                      const Sew_Run* run, const std::vector<int>* ids);

// Every vertex that matched a position is merged into the position's first vertex, which takes
// over its edges and is moved onto its edge curves; the list then loses the merged vertices.
// 0, SEW_NO_MEMORY, or SEW_VERTEX_NOT_EDGE_END when an edge listed at a vertex does not end there.
int merge_coincident_vertices(Sew_Run* run, std::vector<int>* vertices,
                              const Vertex_Matches& matches);
