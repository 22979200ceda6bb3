// Helpers of the polygon triangulation of planar facets, which cuts off one
// ear after another: the snap of coinciding points, the split of the last
// four corners, the test of a corner's chord against the other edges, the
// width of a polygon, the removal of spikes and of a cut-off corner.
//
// Working arrays of a polygon of n corners (corner k is P_k, indices wrap):
//   points      2 doubles per corner, P_n = P_0 and P_n+1 = P_1 after the last
//   ids         vertex ids offset by one: ids[k + 1] is corner k's, ids[0]
//               corner n - 1's and ids[n + 1] corner 0's
//   edge dirs   2 doubles: e_k the unit direction from P_k to P_k+1; e_n = e_0
//   turns       E_k, the z of e_k-1 x e_k for a convex corner (above 1e-4), else 0
//   chords      F_k = |P_k+1 - P_k-1| of a convex corner
//   chord dirs  2 doubles: the unit direction from P_k-1 to P_k+1, (0, 0) if not convex
//   blocked     G_k = 1 when corner k's chord is crossed by another edge
#pragma once

#include <cstdint>

// A triangle written by split_quadrilateral: the vertex count 3, then three
// vertex ids.
struct Polygon_Facet {
    int32_t nverts;
    int32_t ids[3];
};

// Gives a point within a tiny tolerance of an earlier one that point's id and
// coordinates: per axis min(1e-6, a thousandth of the polygon's extent). ids
// here are plain, one per point. Nothing is removed.
void snap_close_points(int* ids, int n, double* points);

// Splits the last four corners into two triangles along the diagonal through
// the corner that turns least (a straight corner first; a rectangle from
// corner 0 to 2). n must be 4; the two facets go to facets[*count] and
// facets[*count + 1] and *count grows by 2. 0, or -1 (nothing written) for
// another n.
int split_quadrilateral(Polygon_Facet* facets, int* count, int n, const int* ids,
                        const double* edge_dirs);

// Sets blocked[k]: 1 when an edge other than the four at corners k - 1, k and
// k + 1 crosses corner k's chord (an edge that touches it only at the chord's
// own end vertex, by id, does not). A corner that is not convex is never
// blocked. Always 0.
int mark_blocked_cut(int k, const double* points, int n, const int* ids, const double* turns,
                     const double* chord_dirs, const double* chords, int* blocked);

// 1 when some point lies farther than 0.01 facet_tol from the line through the
// first point and the point farthest from it, 0 for a sliver.
int polygon_has_width(int n, const double* points);
// The same against a tolerance of the caller's (the faceting's chord tolerance).
int polygon_has_width(int n, const double* points, double tol);

// Drops each point lying within 0.01 facet_tol of the line from its next point
// towards its previous one and not beyond the previous one; *n shrinks and the
// later points and ids (offset form) move down. 1 when a point was removed.
int remove_spike_points(int* n, double* points, int* ids);
// The same against a tolerance of the caller's.
int remove_spike_points(int* n, double* points, int* ids, double tol);

// Removes cut-off corner k of n from every working array: its id, its point
// and edge direction (the wrap copies kept in step); the edge now joining its
// neighbours takes its chord direction; the entry after k is dropped from the
// turns, chords, chord directions and blocked flags, the entry at k being the
// caller's to recompute.
void remove_polygon_corner(int* ids, int n, int k, double* points, double* turns, double* chords,
                           double* edge_dirs, double* chord_dirs, int* blocked);
