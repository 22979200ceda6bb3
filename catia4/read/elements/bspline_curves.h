// B-spline curves and NURBS curve elements.
#pragma once

struct GCO_Pcurve;
struct GCO_Data;

// A curve element's values into a pcurve: 0, or -1.
int read_curve_cat(int model, int catia_id, const unsigned char* values, int count,
                   GCO_Pcurve** out);
// A NURBS curve element into the slot at *next (advanced on success): 0 or -1.
int read_nurbs_curve_cat(int model, int catia_id, int element_type, int layer, int colour, int show,
                         int* gco_ids, int* next, GCO_Data* slots);
