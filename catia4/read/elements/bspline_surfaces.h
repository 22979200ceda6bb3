// B-spline surfaces, NURBS surface elements and edge curves.
#pragma once

struct GCO_Psurface;
struct GCO_Pcurve;
struct GCO_Data;

// A surface element's values into a psurface: 0, or -1.
int read_surface_cat(int model, int catia_id, const unsigned char* values, int count,
                     GCO_Psurface** out);
// An edge's values into a pcurve: 0, or -1.
int read_edge_curve_cat(const unsigned char* values, int count, GCO_Pcurve** out);
// A NURBS surface element into the slot at *next (advanced on success): 0 or -1.
int read_nurbs_surface_cat(int model, int catia_id, int element_type, int layer, int colour,
                           int show, int* gco_ids, int* next, GCO_Data* slots);
