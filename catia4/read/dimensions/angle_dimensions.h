// Angle dimensions (secondary types 64 to 66): the dimension2 record that
// dr_cat_dimension made, filled with the dimension's values, its arcs (one
// per pair of symbol points, chained), their symbols, witness lines and
// texts; under ANSI the arcs break around the texts.
#pragma once

struct Dim_Reader_Place;
struct GCO_Dimension2;
struct Dim_Table;

// 0, or -1 when its graphic tables cannot be had (with the error line).
int dr_cat_angle_dim(int model, int jdim, const Dim_Reader_Place& p, GCO_Dimension2* d);

// The arc's centre, the dimension angle (degrees) and the radius. ier 0,
// 1994 or 1998; the outputs are then 0.
void cirdan(int model, int jdim, double dimpt[2], double* dim_angle, double* radius, int* ier);

// The break angles (radians, two an arc, arc_slots of them) of the arcs of
// an ANSI angle about (cx, cy) of radius r, and the texts of the table moved
// level next to the first arc's middle. values: nvals angles in degrees.
// Returns 0.
int place_ansi_angle_text(Dim_Table& txt, int arc_slots, int nvals, const double* values,
                          double* breaks, double cx, double cy, double r, double dim_angle);
