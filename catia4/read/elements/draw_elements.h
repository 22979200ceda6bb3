// Converters of the draw elements of a drawing, given in two dimensions: the
// records lie in z = 0; the read driver places them in their view. Each gives
// 0 with a new record in *out, or -1 with nothing stored.
#pragma once

struct GCO_Point;
struct GCO_String;
struct GCO_Conic;
struct GCO_Pcurve;

int dr_cat_dpoint(const unsigned char* values, int count, GCO_Point** out);
int dr_cat_dline(const unsigned char* values, int count, GCO_String** out);
int dr_cat_dcircle(const unsigned char* values, int count, GCO_Conic** out);
int dr_cat_dellipse(const unsigned char* values, int count, GCO_Conic** out);
int dr_cat_dparabola(const unsigned char* values, int count, GCO_Conic** out);
int dr_cat_dhyperbola(const unsigned char* values, int count, GCO_Conic** out);
// A draw curve: the limits, then its segments with x and y coefficients.
int dr_cat_dcrv(const unsigned char* values, int count, GCO_Pcurve** out);
