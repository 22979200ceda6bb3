// The "analyse" report: every brep and open solid of a model examined for what
// makes it hard to use downstream (gaps, small edges, slivers, pinches,
// spikes, small angles, loop errors, wrong orientation, voids), part totals,
// and hooked pcurve ends. Lines begin with "#AMSG<n>" on the info channel.
#pragma once

#include "gco/store/gco_block.h"

// Analyses the slot `entity`, or every slot when entity is below 0, with the
// gap and size tolerance t (model units). 0.
int analyse_model(GCO_Block* block, double tolerance, int entity);

// Splits the edges of faces on spheres and conic surfaces of revolution at the
// surface's degenerate points, for every live brep or open solid; the sum of
// the results (0 when all went well). The one-solid form: -1 for a slot that
// is no live solid.
int prepare_breps_for_analysis(GCO_Block* block);
int prepare_brep_for_analysis(GCO_Block* block, int id);

// One corner angle per entry of the face; 2 pi where there is no edge or no
// angle. 0.
int compute_face_corner_angles(GCO_Block* block, int face_id, double tolerance, double* angles);

// Points along every edge of a face, along one edge (as used), or along a
// curve between two parameters: up to count points, fewer when the curve is
// shorter than (count - 1) x length; each a line of the prefix and "%.4f, %.4f, %.4f".
void print_face_edge_points(GCO_Block* block, int face_id, int count, double length,
                            const char* prefix);
void print_edge_points(GCO_Block* block, int edge_id, int direction, int count, double length,
                       const char* prefix);
void print_curve_points(GCO_Block* block, int curve_id, const double* range, int count,
                        double length, const char* prefix);
