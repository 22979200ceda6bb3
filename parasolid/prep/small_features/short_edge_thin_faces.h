// Edges of almost no length collapsed, and faces of one loop of two edges that run along each
// other (faces of no width) merged into their neighbour, in place, with one length tolerance x.
// A brep made by offsetting a face whose base surface has a degenerate side carries both next to
// that side; they go before the brep becomes a kernel body.
#pragma once

#include <vector>

#include "gco/store/gco_block.h"

// Collapses every edge shorter than x (the distance of its vertices, then of points at a
// quarter, half and three quarters of its curve from its start) into its end vertex, moves that
// vertex to the best common point of its curves (tolerance 0.1 x; else to the middle of the two
// old positions), and hands each face the edge bounded that is left with one loop of two edges to
// remove_thin_two_edge_face. An edge between two faces is examined once, from the face that uses
// it forwards; an edge of one face always. "Error in deletion of short edge %d\n" (error
// channel) when an edge cannot be collapsed; the scan goes on. 0, also when the brep's record is
// gone.
int delete_short_edges_with_thin_check(GCO_Block* block, int brep_id, double x);

// Every face of one loop of exactly two entries goes to remove_thin_two_edge_face. The sum of
// its results (0).
int merge_thin_two_edge_faces(GCO_Block* block, int brep_id, double x);

// A face of at most one loop whose two edges lie within 1.01 x of each other at every sample
// (both ways, some samples projecting inside the other curve's range) is merged into the face
// across its first edge, whose entry then names the second edge; with no face across, the first
// edge goes with it (or, when it is the body's last face, everything of it goes). A neighbour
// that already uses the second edge, or does not use the first, leaves everything unchanged.
// Removals are logged in the topology edit log while it is on. 0.
int remove_thin_two_edge_face(GCO_Block* block, int brep_id, int face_id, double x);

// The parameters at which remove_thin_two_edge_face samples a curve slot (its own parameters): a
// pcurve's by its distinct knots with degree + 3 steps per span, any other curve's by the ends of
// its range (a string's from its first to its last point) with 10. False when the curve has no
// range.
bool thin_face_curve_samples(GCO_Block* block, int curve_id, std::vector<double>* params);

// The sample parameters of a curve for the two-edge face tests, from its n >= 2 base values
// (distinct knots or range ends) and g steps per span: g (n - 1) + 3 values, the first and the
// last pulled 1e-4 of a span inside the ends, the second a third of a step after the first, the
// last span's final step shortened to 0.666.
std::vector<double> two_edge_sample_params(const std::vector<double>& base, int g);
