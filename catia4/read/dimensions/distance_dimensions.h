// Distance dimensions (secondary types 16 to 18): the dimension2 record that
// dr_cat_dimension made, filled with the dimension's values, its dimension
// lines, their extension segments and termination symbols, its witness lines,
// texts and datums.
#pragma once

struct Dim_Reader_Place;
struct GCO_Dimension2;

// 0, or -1 when its graphic tables cannot be had (with the error line).
int dr_cat_distance_dim(int model, int jdim, const Dim_Reader_Place& p, GCO_Dimension2* d);

// The dimension point, the dimension angle and the projection angle
// (degrees). ier 0, 1994 or 1998; the outputs are then 0.
void cirddl(int model, int jdim, double dimpt[2], double* dim_angle, double* proj_angle, int* ier);
