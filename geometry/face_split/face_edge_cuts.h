// Cutting one face edge at parameters of its (u, v) curve where that curve meets an iso line
// u = c (coordinate 1) or v = c (coordinate 2): the (u, v) curve in this face and in the face
// across the edge, the 3D curve, a new edge and a new vertex per cut, the new ends put exactly
// on the line. A parameter at an end of the curve is not cut: the ends are put on the line
// instead. While a partly degenerate face is split (degenerate_split_active), a piece that
// shrinks to a point becomes an entry without an edge.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Pcurve;

// Where the pieces of the cut entry lie afterwards: its first piece at slot (moved on when a
// use of the same edge before it in the face was cut too), followed by the new pieces.
struct Edge_Cut_Span {
    int slot = 0;
    int pieces = 0;
};

// Cuts entry slot (of the domain) of the face at the n parameters (ascending, inside the
// curve's range), the last first, so that the rest stay on the piece left in the slot. Each
// cut takes three new slots at *num_ents: the edge, the vertex, the 3D curve; the block is grown
// for them first. 0 with *num_ents advanced by 3 per cut, or -1 after the failure's message:
// the faces are put back as they stood after the last parameter finished, and the 3D curve and
// edge of the cut under way as they were (the cuts before it stay, counted in *num_ents).
// span (may be null) receives where the entry's pieces lie.
int cut_edge_at_split_params(GCO_Block* block, int face_id, int* num_ents, int n,
                             const double* params, int domain, int slot, int e, double c,
                             Edge_Cut_Span* span = nullptr);

// Whether the entry is cut at its parameter t: 1 cut, 0 not (the curve's end and its neighbour's
// touching end are then put on w, the cut point on the line), -1 when the 3D curve's range
// cannot be had or s lies outside it. curve3d is the edge's 3D curve (-1 for an entry without an
// edge), s the cut point's parameter on it and delta the distance of the (u, v) cut point's
// surface point from it.
int check_edge_split_param(GCO_Block* block, int face_id, int domain, int slot, double t,
                           int curve3d, double s, double delta, const double* w);

// 1 when the surface image of the (u, v) curve between t0 and t1 (five points) lies within tol
// of its first point, 0 when not, -1 when an evaluation fails. The curve form takes its range.
int uv_stretch_collapses(GCO_Block* block, int surface_id, GCO_Pcurve* uv, double t0, double t1,
                         double tol);
int uv_curve_collapses(GCO_Block* block, int surface_id, GCO_Pcurve* uv, double tol);

// On a surface closed in u or v, the pieces at slot and slot + 1 of the face whose control
// points all lie outside the surface's box in a closed direction are moved back into it by one
// period. 0, or -1 after "Error in check for closed surface for edge split".
int check_split_edge_closure(GCO_Block* block, int face_id, int slot);
