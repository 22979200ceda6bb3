// The helpers of a dimension's terminator symbols: the direction of a symbol
// along a straight line or an arc, the symbol a linked dimension takes from
// the annotation that owns its group, and the line style and length bounds of
// the arc-length symbol.
#pragma once

// Direction from p1 to p2 (p2 to p1 when reverse) in degrees, in [0, 360).
double dr_cat_dim_line_symbol_angle_v4(const double p1[2], const double p2[2], int reverse);
// The tangent at p1 of the arc about c sweeping sweep from p1 towards p2, in
// degrees in [0, 360). A p1 on the centre gives a finite angle.
double dr_cat_dim_arc_symbol_angle_v4(const double p1[2], const double p2[2], const double c[2],
                                      double sweep);

struct Owner_Symbol_V4 {
    int code = -1;
    int style = 0;
    float opening = 0.0f; // radians
};
// -2 no Index entry, -3 a broken chain, -4 not ending at an annotation, -5 no
// owner slot, -6 no sub-record 167, -7 not a group member, -8 the standard.
int dr_cat_dim_owner_symbol_v4(int position, Owner_Symbol_V4* out);

struct Graphics_Params_V4 {
    double thickness = 0.0;
    int colour = 0;
    double offset1 = 0.0, offset2 = 0.0; // arc height and gap
    double min_length = 0.0, max_length = 0.0;
};
// -10 standard, -2 no sub-record 161 or a field outside it, counts - 20, line
// style - 30.
int dr_cat_dim_graphics_params_v4(int position, Graphics_Params_V4* out);
