// Swept pipe geometry: a centre line of pcurves split into polynomial Bezier
// pieces, each sampled for the pipe's chordal tolerance, a section frame
// carried from sample to sample, and the half-circle sections at the samples
// interpolated along the piece by cubic B-splines. Every half tube is one
// rational psurface (u along the piece, v around the section); seams and
// section circles are pcurves. The B-rep layout is the one of pipe_brep.h.
#pragma once

#include <vector>

#include "gco/store/gco_block.h"
#include "geometry/pipes/pipe_geometry.h"

struct GCO_Pcurve;
struct GCO_Plane;
struct GCO_Ppipe;

// The Bezier segments of a B-spline. points: n triples; knots: n + p - 1
// stored values; weights read when rational. out: the segments one after
// the other, degree + 1 triples each (a segment starts where the one before
// ends); the degree is p, or 7 for a rational curve (each segment
// approximated by a polynomial). 0, or -1 (out empty) for a knot vector of
// another shape or a failed fit.
int bspline_to_bezier_segments(const double* points, int n, int p, const double* knots,
                               int rational, const double* weights, std::vector<double>* out,
                               int* segments, int* degree);

// A polynomial Bezier of degree q (q + 1 triples into out) through 15 samples
// of the rational Bezier of degree p, with its end tangents. dim must be 3.
// 0, or -1 when a sample or the fit fails.
int rational_bezier_to_polynomial(const double* points, const double* weights, int p, int dim,
                                  int q, double* out);

// The centre line as Bezier piece pcurves (kind 'n', weights 1, knots p zeros
// and p ones, the source origin). Pcurves with a trim flag are trimmed in the
// model first. 0, or -1 with its message (the pieces freed).
int split_pipe_centre_line(int count, const int* curve_ids, GCO_Data* slots, int num_slots,
                           std::vector<GCO_Pcurve*>* pieces);

// Sample parameters of one piece for the chordal tolerance: at least 4,
// increasing. 0, or -1 when the derivative vanishes at an evaluation point or
// the step counts are not finite.
int pipe_piece_sample_params(GCO_Pcurve* piece, double tol, std::vector<double>* params);

// The half circle pcurve of angles a .. b (< 2 pi) and radius r about centre
// in the plane of the unit axes U (angle 0) and V (angle pi/2): degree 2,
// spans of at most 60 degrees, knots from 0. null when it cannot be made.
GCO_Pcurve* circle_arc_pcurve(double a, double b, double r, const Vec3& centre, const Vec3& U,
                              const Vec3& V);

// A section: its frame, plane and the two half circles of radius r.
struct Pipe_Section {
    Vec3 U{}, V{};
    GCO_Plane* plane = nullptr;
    GCO_Pcurve* half[2] = {nullptr, nullptr};
};
void free_pipe_section(Pipe_Section* s);

// The first section at point P with tangent T; the next one carries U and V
// into the plane normal to T (from V when T is parallel to U). 0, or -1
// (section unchanged on -1 of the next one).
int pipe_section_start_frame(const Vec3& P, const Vec3& T, double r, Pipe_Section* s);
int pipe_section_next_frame(const Vec3& P, const Vec3& T, double r, Pipe_Section* s);

// The inverse of the n x n cubic interpolation matrix at parameters tau with
// the stored knot vector knots (n + 2 values). 0, or -1 with the matrices
// reported on the error channel.
int pipe_interpolation_matrix(int n, const double* tau, int degree, const double* knots,
                              double* inverse);

// out_i = sum_m M[i][m] point_m for n triples.
void apply_matrix_to_points(int n, const double* M, const double* points, double* out);

// One swept pass of radius r over the pieces. 0, or -1 with its message
// (pass freed).
int build_pipe_pass_swept(const GCO_Ppipe* pipe, double r, const std::vector<GCO_Pcurve*>& pieces,
                          Pipe_Pass_Geometry* pass);
