// Lengths of curve entities: circular arcs exactly, other conics and pcurves
// by sampling with chord-and-tangent estimates, strings segment by segment,
// composite curves as the sum of their members.
#pragma once

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"

// Arc length estimate between two samples of 6 doubles (point, tangent): the
// arc of a circle through both points tangent to the given directions.
void segment_length_from_tangents(const double* a, const double* b, double* length);

// By the entity type of the slot: 2 conic, 3 string, 6 pcurve, 44 composite.
// 0, or -1 (nothing written) for another type or a failed measurement.
int curve_length(GCO_Data* slots, int id, double* length);

// Conic length over its parameter range taken in increasing order (the
// absolute range). 0, or -1 (nothing written) for an unknown type letter, a
// range too long to sample (more than kConicLengthMaxSamples samples), a
// failed evaluation or no memory.
constexpr int kConicLengthMaxSamples = 1000000;
int get_conic_length(const GCO_Conic* conic, double* length);

// Length of the first section of a string.
void get_string_length(const GCO_String* string, double* length);

// Sum of the member lengths; -1 for no members, a member that cannot be
// measured, or a composite curve that holds itself.
int comp_crv_length(GCO_Data* slots, int id, double* length);

// Length of a pcurve from degree + 1 pieces per distinct-knot span, each
// span measured with its own derivatives at its ends (exact for degree 1). 0,
// or -1 when the pcurve cannot be evaluated (length not set).
int get_pcurve_length(GCO_Pcurve* pcurve, double* length);
// The same over the part of the curve between range[0] and range[1] (swapped when decreasing):
// degree + 1 pieces over each distinct-knot span's share of the range, every piece with the
// derivatives of its own span (a corner knot inside the range is no chord). 0, or -1 when the
// pcurve cannot be evaluated (length not set).
int pcurve_length_between(GCO_Pcurve* pcurve, const double range[2], double* length);

void copy_xyz(const double* source, double* destination);
