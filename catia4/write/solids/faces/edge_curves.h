// The 3D curve of a face edge: written once per model as a curve element
// when curve elements are wanted ("create_edge_curves" or a solid-writing
// mode), else only proven writable in the polynomial curve form. Both leave
// the curve's display point total (catia_curve_display_points) for the
// edge's (u,v) curve encoding.
#pragma once

#include <cstdint>

struct GCO_Data;

// Statuses of the check beside 0.
enum Catia_Edge_Curve_Status {
    CATIA_EDGE_CURVE_BAD_KIND = -1,   // no conic, string or pcurve
    CATIA_EDGE_CURVE_NO_DISPLAY = -2, // the display data could not be made
    CATIA_EDGE_CURVE_TOO_SHORT = -3   // nothing left of the curve
};

// Writes the curve of the slot (conic, string or pcurve) as a curve element:
// element[0] the ordinary copy, element[1] the solid copy. A conic whose
// vertex lies beyond the model dimension, or any conic in a solid-writing
// mode with "no_conic_edges", goes as a pcurve (with a centre point for an
// arc when "conic_centers" names a layer); a conic or a string used reversed
// (direction below 0) is written reversed, a pcurve always in its own
// direction. The encoder's status; -1 for another curve kind.
int write_edge_curve_catia(const GCO_Data* curve_slot, int direction, int32_t element[2]);

// Proves the curve writable: its pcurve (a conic fitted, a string through its
// points; reversed when direction is below 0) in the polynomial curve form,
// with its display data. 0, or one of Catia_Edge_Curve_Status after "ERROR
// calculating edge curve " and the reason on the error channel.
int check_edge_curve_catia(const GCO_Data* curve_slot, int direction);
