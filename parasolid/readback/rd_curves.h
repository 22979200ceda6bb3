// Kernel curves, vertices and points read back into ZID slots. Every reader writes into slot
// *next (the caller has made room) and advances *next on success; lengths are multiplied by
// scale_factor, parameters are not. A failure after a record was stored leaves it in the slot
// without advancing *next.
#pragma once

#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"

// One kernel curve natively, by its kind: line (string), circle and ellipse (conics), B-curve,
// sp-curve and trimmed curve (pcurves). 0 or -1.
int rd_curve(int curve, GCO_Data* slots, int* next);
int rd_line(int curve, const double point[3], const double direction[3], GCO_Data* slots,
            int* next);
int rd_circle(int curve, const double centre[3], const double normal[3], double radius,
              GCO_Data* slots, int* next);
int rd_ellipse(int curve, const double centre[3], const double first[3], const double second[3],
               double first_radius, double second_radius, GCO_Data* slots, int* next);
int rd_bcurve(int curve, GCO_Data* slots, int* next);
int rd_trcurve(int curve, GCO_Data* slots, int* next);
int rd_spcurve(int curve, GCO_Data* slots, int* next);

// A vertex shared between edges: a vertex slot from first on with the vertex's identifier as
// he_id gets the edge appended; else a new vertex at the kernel's point (or at *point when the
// vertex has none). *point receives the vertex's position, *vertex_id its gco id. 0 or -1.
int rd_vert_ps(int vertex, int edge_id, GCO_Data* slots, int* next, int first, double point[3],
               int* vertex_id);
// A lone point. 0 or -1.
int rd_point(int point, GCO_Data* slots, int* next);

// Kernel B-curve data as the outputs give it.
struct Ps_Bcurve_Data {
    int dimension = 3;
    int order = 0;
    int count = 0;
    bool periodic = false;
    std::vector<double> vertices; // dimension x count
    std::vector<double> knots;    // count + order (count + 1 when periodic)
};

// Periodic data made clamped-looking: the first order - 1 vertices appended, the knots widened by
// a period on both sides; count grows by order - 1.
void unwrap_periodic_bcurve(Ps_Bcurve_Data* data);
// The pcurve of the data (mode 702: relative to the first vertex times scale_factor, trim flag 1
// with the valid range); null when it cannot be made.
GCO_Pcurve* bcurve_data_to_pcurve(const Ps_Bcurve_Data& data);
