// Radius and diameter dimensions (secondary types 81 to 86): the dimension2
// record that dr_cat_dimension made, filled with the dimension's values, its
// leader lines with a termination symbol for each symbol point, and its
// texts; under ANSI the leaders are cut around the texts, which read level.
#pragma once

struct Dim_Reader_Place;
struct GCO_Dimension2;
struct Dim_Table;

// 0, or -1 when its graphic tables cannot be had (with the error line).
int dr_cat_radius_dim(int model, int jdim, const Dim_Reader_Place& p, GCO_Dimension2* d);

// The kind of a radius or diameter dimension and its placement.
struct Dim_Radius_Data {
    int ityprd = 0, icir = 0;
    double dimpt[2] = {0, 0};
    double dim_angle = 0, xlen1 = 0, xlen2 = 0, ang2 = 0;
};
// ier 0; 5996 for a secondary type outside 81 to 87; 1994 or 1998. On a
// failure the outputs are 0.
void cirdrd(int model, int jdim, Dim_Radius_Data* r, int* ier);

// Cuts the leader lines of ldl (which has room for more) around the texts of
// txt and moves the texts level, in the view turned by b. *leaders: the
// leader lines in the table, in and out. points: point_count symbol points.
// Returns 0.
int place_ansi_radius_text(Dim_Table& txt, int ityprd, int* leaders, int point_count,
                           const double* points, Dim_Table& ldl, double b);
