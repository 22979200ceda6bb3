// The edge steps of a sewing run: open edges split where another body's vertex lies on them, and
// coincident open edges between the same two vertices merged into edges of two faces (pairs,
// closed edges, groups of three or more paired by the direction into their faces), with the
// sampling and deviation measures the merges decide by.
#pragma once

#include <vector>

#include "catia4/write/conversion/sewing/sew_records.h"
#include "maths/vecmath.h"

// A sample of a curve: position and first derivative.
struct Curve_Sample {
    Vec3 point;
    Vec3 deriv;
};

// Splits every open edge of the list (and the edges the splits append to it) at each vertex of
// the vertex list that lies within the tolerance of its curve, away from its ends. 0, or
// SEW_NO_MEMORY, SEW_EVALUATION, SEW_EDGE_NOT_IN_FACE, SEW_UV_CURVE.
int split_edges_at_vertices(Sew_Run* run, std::vector<int>* open_edges,
                            const std::vector<int>& vertices);

// 1 when open edges a and b (joining the same two vertices) coincide within the tolerance, with
// the largest deviation of b from a's samples in *deviation; 0 when they do not; SEW_EVALUATION;
// SEW_NOT_MERGED when their ends or tangents rule a merge out.
int test_edge_pair_offset(Sew_Run* run, int a, int b, double* deviation);

// Edge b merged into edge a (a takes b's face; b and its curve freed). The directions are those
// of the group (+1 the way of its first edge). 0, or SEW_NOT_MERGED with nothing changed when b's
// face or a vertex does not list b.
int merge_edge_pair(Sew_Run* run, int a, int b, int dir_a, int dir_b, double deviation);

int merge_closed_edge_group(Sew_Run* run, const std::vector<int>& edges);
int merge_edge_group(Sew_Run* run, const std::vector<int>& edges, const std::vector<int>& dirs);
int merge_edge_group_by_face_direction(Sew_Run* run, std::vector<int> edges, std::vector<int> dirs);

// Samples along the curve of a slot: breakpoints by kind, a per span (see the sewing notes).
// 0, SEW_NO_MEMORY or SEW_EVALUATION (also for a curve kind without a parameter range).
int sample_curve_points(GCO_Block* block, int curve_id, std::vector<Curve_Sample>* samples);

// True when a and b point the same way within a sine of sqrt(0.008).
bool vectors_nearly_parallel(const Vec3& a, const Vec3& b);

// The largest distance of the samples from the curve (projections at tol / 100; samples that do
// not project are passed over; 0 when none does). Always 0.
int max_point_deviation(const std::vector<Curve_Sample>& samples, GCO_Block* block, int curve_id,
                        double tol, double* deviation);

// The box of a conic, string or pcurve slot; empty (min 1, max -1) for another kind.
void curve_extents_by_slot(GCO_Data* slot, Box3* box);

// Below a tenth of the tolerance: a's curve becomes the simpler of the two (string, conic, then
// the pcurve of lower degree and fewer control points), reversed into a's direction.
void keep_simpler_edge_curve(GCO_Block* block, int a, int b, int dir_a, int dir_b);

// A curve for the merged edge a (b its removed partner) on the surfaces of both faces: the string
// with its ends moved onto both, the conic of a plane through a surface of revolution, else a fit;
// an unchanged copy of a's curve when nothing better is found. Always 0; *curve is null only when
// even the copy failed.
int make_merged_edge_curve(GCO_Block* block, int a, int b, double tol, void** curve,
                           int* entity_type);
