// ZID conics and pcurves as NX curves: arcs, ellipses, parabolas and hyperbolas on an NX matrix
// object of the conic's orientation, and splines with a full normalised knot vector and
// homogeneous poles, trimmed in NX at both ends when the pcurve keeps a trim range. The
// creators write the normalised angles back into the conic, and trim the pcurve in place.
#pragma once

#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Conic;
struct GCO_Data;
struct GCO_Pcurve;

// By the conic's letter; -1 with no message for another letter (the tag left alone).
int create_conic_ug(GCO_Conic* conic, tag_t* tag);
// 0; -1 when the matrix fails; NX's status when the arc fails (write status 1).
int create_arc_ug(GCO_Conic* conic, tag_t* tag);
// 0 when a curve was made, else -1 (logged; the write status untouched).
int create_ellipse_ug(GCO_Conic* conic, tag_t* tag);
int create_parabola_ug(GCO_Conic* conic, tag_t* tag);
// A span of pi or more is refused.
int create_hyperbola_ug(GCO_Conic* conic, tag_t* tag);

// The range normalisations the creators apply (angles in radians).
void normalise_arc_angles(double* start, double* end);
void normalise_ellipse_angles(double* start, double* end);
// 0 with both angles shifted onto the branch NX takes; -1 for a span of pi or more.
int normalise_hyperbola_angles(double* start, double* end);

// The NX spline input of a pcurve: n + k knots from 0 to 1 and n homogeneous poles with the
// origin added. False when the record cannot give one (no poles, a degenerate knot range).
struct Nx_Spline_Data {
    int npoles = 0;
    int order = 0;
    std::vector<double> knots;
    std::vector<double> poles; // 4 per pole: w x, w y, w z, w
};
bool build_nx_spline_data(const GCO_Pcurve& pcurve, Nx_Spline_Data* out);
// The full knot vector of count + degree + 1 values from the stored knots (kind 'n') or the
// uniform ones, normalised to 0..1. False for a zero knot range.
bool full_normalised_knots(char kind, int degree, int count, const double* stored,
                           std::vector<double>* out);

// The NX spline of a pcurve whose trim flag is still on, cut back at both ends to the pcurve's
// trimmed ends through two temporary points, deleted afterwards. Each failed step is logged and
// fails the write; the spline stays, untrimmed where a step failed.
void trim_spline_in_nx(GCO_Pcurve* pcurve, tag_t spline);

// The spline of the pcurve *holder (trimmed in place first). 0 when a spline was made, else -1.
int create_spline_ug(GCO_Pcurve** holder, tag_t* tag);

// The curve of a slot whose type is 2 (conic), 3 (string) or 6 (pcurve); -1 for another type.
int create_curve_ug(GCO_Data* slot, tag_t* tag);
