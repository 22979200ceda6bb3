// Every edge of a face cut where its (u, v) curve crosses an iso line u = c (coordinate 1) or
// v = c (coordinate 2), so that the face's edges meet the line at shared points lying exactly on
// it: control points near the line snapped onto it, the crossings found on the curve's Bezier
// pieces, cleaned, cut (with the edge, its 3D curve and the face across it), and the cut pieces
// kept from straying across the line.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Pcurve;

// Cuts the face's edges at the line; new entities at *num_ents, three per cut (the block is
// grown for them). 0, or -1 when a curve cannot be broken into pieces, its crossings overflow
// their list, or the cleaning or cutting of an edge fails: the edges cut before stay cut.
int split_face_edges_at_iso_line(GCO_Block* block, int face_id, int* num_ents, int e, double c,
                                 double tol);

// Control points within tol of the line moved onto it, with the points after one that come
// nearer the line on its side (or lie within tol with a nearer one after them); a point is passed
// over when a neighbour lies nearer the line across a step that runs mainly across it.
void snap_pcurve_points_to_line(GCO_Pcurve* pcurve, double c, double tol, int e);

// *touches 1 when the control polygon reaches or crosses the line after leaving it, else 0.
void pcurve_touches_line(const GCO_Pcurve* pcurve, double c, int e, int* touches);

// The pieces at slots first .. first + a, each kept on its side of the line: control points more
// than tol across it are put 0.9 tol on its side. Always 0.
int clamp_split_pieces_to_side(GCO_Block* block, int face_id, int first, int a, int e, double c,
                               double tol);
